// Settings records and the settings file "ZoRV.ini": the load-time read of section Main,
// the full read and write of the interactive mode with their two key quirks, and the
// rule that a settings file changes nothing in library mode.
#include "util/settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "control/controller.h"
#include "control/globals.h"
#include "util/inifile.h"
#include "util/text.h"

namespace fs = std::filesystem;

namespace zorv {
namespace {

// A fresh folder under the system temp folder, removed with everything in it.
class TempDir {
   public:
    // mkdtemp fills in the XXXXXX of the template in place, so it needs the writable buffer of
    // tmpl. If it fails, p is null and path_ stays empty, and File() then gives bare names that
    // resolve against the working folder.
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "zorv_settings_XXXXXX").string();
        char* p = mkdtemp(tmpl.data());
        if (p) path_ = p;
    }
    // The error_code overload keeps a failed removal from throwing out of a destructor. The empty
    // check stops a TempDir whose creation failed from removing anything.
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    // Only builds the path; nothing is created on disk until a test writes to it.
    std::string File(const std::string& name) const { return (fs::path(path_) / name).string(); }
    const std::string& Path() const { return path_; }

   private:
    std::string path_;
};

// Binary mode writes "\r\n" and the byte order mark exactly as given, and trunc replaces any
// earlier content. This matters because several tests rewrite the same path in a loop.
void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << text;
}

// Returns the raw bytes, so the tests can compare the saved text exactly, including its line ends
// and blank lines.
std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// The lines of one section of an INI text ("key=value" each), in file order.
std::vector<std::string> SectionLines(const std::string& text, const std::string& section) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    bool inside = false;
    // Any line starting with '[' switches sections, and the match is exact and case sensitive with
    // no trimming. So "[main]" or "[ Main ]" does not count as Main here. Lines before the first
    // header are never collected, and a section that appears twice has its lines joined in file
    // order.
    while (std::getline(in, line)) {
        if (!line.empty() && line.front() == '[') {
            inside = line == "[" + section + "]";
            continue;
        }
        if (inside && !line.empty()) out.push_back(line);
    }
    return out;
}

// Whole-line equality: "Test=1" does not match "Test=10" or " Test=1".
bool HasLine(const std::vector<std::string>& lines, const std::string& l) {
    for (const auto& x : lines)
        if (x == l) return true;
    return false;
}

// First n characters (not bytes) of a UTF-8 text.
std::string FirstChars(const std::string& s, size_t n) {
    // Counts UTF-16 units, so a two-byte UTF-8 letter such as "ł" is one unit and the cut never
    // splits it. This is the same measure the tests below use to check the cut of Zakladka to 40
    // characters.
    std::u16string w = Utf8ToUtf16(s);
    return Utf16ToUtf8(w.substr(0, n));
}

// ---------------------------------------------------------------- records

TEST(SettingsRecords, CreationValues) {
    // A default-constructed generator record; the expected values below are the record's own,
    // before any settings file is read.
    const Ustawienia_Generator g;
    const int32_t ints[] = {g.Tmin,        g.Tmax,           g.TpzMin,        g.TpzMax,
                            g.KosztOpMin,  g.KosztOpMax,     g.ProcentZasAlternatywnych, g.MnoznikT,
                            g.ParallelOpMin, g.ParallelOpMax, g.DueDatePercent, g.ReschedulingOffset};
    // Listed in the same order as ints, so index i pairs the two arrays. The streamed i names the
    // field that fails.
    const int32_t want[] = {1, 10, 1, 10, 1, 10, 40, 10, 100, 100, 50, 0};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(ints[i], want[i]) << i;
    EXPECT_FALSE(g.OperacjePodzielne);
    EXPECT_FALSE(g.OperacjePrzerywalne);
    EXPECT_TRUE(g.KosztyOdwrProporcjonalneDoTj);

    const Ustawienia_PlikZDanymi p;
    const bool wyb[] = {p.wybCmax, p.wybCsr,  p.wybFmax,  p.wybFsr,   p.wybFsum,  p.wybLmax,   p.wybLsr,
                        p.wybTmax, p.wybTsr,  p.wybTsum,  p.wybEmax,  p.wybEsr,   p.wybU,      p.wybTSTD,
                        p.wybMovOp, p.wybCrOp, p.wybmIddle, p.wybKsum, p.wybKLat, p.wybKTar,  p.wybKEar,
                        p.wybMZLPC, p.wybMZSumPC, p.wybMZSrPC, p.wybMZOC};
    // The first 21 selection flags (wybCmax through wybKEar) are on and the four MZ flags (indices
    // 21 to 24) are off.
    for (int i = 0; i < 25; ++i) EXPECT_EQ(wyb[i], i < 21) << i;
    const Currency wagi[] = {p.wagaCmax, p.wagaCsr, p.wagaFmax, p.wagaFsr, p.wagaFsum, p.wagaLmax, p.wagaLsr,
                             p.wagaTmax, p.wagaTsr, p.wagaTsum, p.wagaEmax, p.wagaEsr, p.wagaU, p.wagaTSTD,
                             p.wagaMovOp, p.wagaCrOp, p.wagamIddle, p.wagaKsum, p.wagaKLat, p.wagaKTar,
                             p.wagaKEar, p.wagaMZLPC, p.wagaMZSumPC, p.wagaMZSrPC, p.wagaMZOC};
    // Every weight is a Currency with raw value 0.
    for (const auto& w : wagi) EXPECT_EQ(w.raw, 0);

    // These record defaults are not the full-read defaults. For example, Gantt_ShowTitle and
    // OpisPrzerw are false here but true after INI_Open reads no file.
    const Ustawienia_INI_wykresy w;
    EXPECT_TRUE(w.KoloryPol);
    EXPECT_TRUE(w.KoloryOperacjiWgZlecen);
    EXPECT_TRUE(w.DrawTimeLine);
    EXPECT_FALSE(w.Gantt_ShowTitle);
    EXPECT_FALSE(w.OpisPrzerw);
    EXPECT_EQ(w.WysokoscBara, 0);
    EXPECT_EQ(w.Edit_SelectionPenWidth, 3);
    EXPECT_EQ(w.Edit_OperationDescription, "0.1.38");
    EXPECT_EQ(w.Edit_SetupTimePrefix, "tpz");

    const Ustawienia_INI_MZ mz;
    EXPECT_FALSE(mz.UstalonyCyklRozpOperacji);
    EXPECT_FALSE(mz.Algorithm_MZ);
    EXPECT_FALSE(mz.InterfejsMZ);
    EXPECT_EQ(mz.MZCykl, 0);

    // Every algorithm switch is off in the bare record, whereas INI_Open with no file turns all
    // twelve on.
    const Ustawienia_INI u;
    EXPECT_FALSE(u.Algorithm_List);
    EXPECT_FALSE(u.Algorithm_Random);
    EXPECT_FALSE(u.Random_Operacje);
    EXPECT_FALSE(u.Algorithm_Mrowkowy);
    EXPECT_EQ(u.RandomLiczbaIteracji, 0);
    EXPECT_TRUE(u.MetodaSortowaniaProcesowPoprzednikow.empty());
}

// ---------------------------------------------------------------- the file

TEST(SettingsFile, IsZoRVIniInTheFolderOfTheExecutable) {
    // The folder ends in '/', so the file name is appended with no separator of its own. The test
    // program itself, named zorv_tests, must be found there.
    const std::string folder = HostExecutableFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    EXPECT_TRUE(fs::exists(folder + "zorv_tests"));  // this program
    EXPECT_EQ(SettingsFilePath(), folder + "ZoRV.ini");
}

// A path that does not exist is not an error: every read returns the default passed in.
TEST(SettingsFile, MissingFileSectionOrKeyGivesTheDefault) {
    TempDir dir;
    IniFile none(dir.File("none.ini"));
    EXPECT_EQ(none.ReadString("Main", "Owner", "d"), "d");
    EXPECT_EQ(none.ReadInteger("Main", "X", -7), -7);
    EXPECT_TRUE(none.ReadBool("Main", "X", true));

    // A key is found only inside its own section: Owner under Other or X under Main falls back to
    // the default.
    WriteFile(dir.File("a.ini"), "[Main]\nOwner=ACME\n\n[Other]\nX=5\n");
    IniFile a(dir.File("a.ini"));
    EXPECT_EQ(a.ReadString("Main", "Owner", "d"), "ACME");
    EXPECT_EQ(a.ReadString("Main", "Missing", "d"), "d");
    EXPECT_EQ(a.ReadString("Missing", "Owner", "d"), "d");
    EXPECT_EQ(a.ReadInteger("Other", "X", 0), 5);
    EXPECT_EQ(a.ReadInteger("Main", "X", 9), 9);
}

// CRLF line ends, letter case in section and key names, and spaces around '=' all have to be
// tolerated. The value keeps its inner spaces.
TEST(SettingsFile, SectionsAndKeysIgnoreLetterCaseAndBlanksAroundValues) {
    TempDir dir;
    WriteFile(dir.File("a.ini"), "[main]\r\nOWNER = Firma Sp. z o.o.\r\n[Scheduling Options]\r\nUseCalendars=0\r\n");
    IniFile a(dir.File("a.ini"));
    EXPECT_EQ(a.ReadString("Main", "Owner", "d"), "Firma Sp. z o.o.");
    EXPECT_FALSE(a.ReadBool("scheduling options", "usecalendars", true));
}

// Builds "K0", "K1" and so on, one key per entry of values.
std::string Key(int i) {
    std::string k = "K";
    k += std::to_string(i);
    return k;
}

// Whatever the writer stores reads back unchanged: no inline comments, no other
// delimiter than the first '=', no line length limit.
TEST(SettingsFile, WrittenValuesReadBackUnchanged) {
    // The last entry is empty, and its read default is "<default>". Reading it back as "" proves
    // that an empty value counts as present, not as a missing key.
    const std::string values[] = {
        "Firma ; Oddział Północ", "a;b", "x = y = z", "key: value", "#not a comment", "; neither",
        "[not a section]", "\"quoted\"", "'single'", "C:\\ZoRV\\dane", std::string(5000, 'w'),
        "Zażółć gęślą jaźń", "tab\tinside", "",
    };
    TempDir dir;
    const std::string path = dir.File("v.ini");
    {
        IniFile w(path);
        int i = 0;
        for (const auto& v : values) w.WriteString("Main", Key(i++), v);
        ASSERT_TRUE(w.Save());
    }
    IniFile r(path);
    int i = 0;
    for (const auto& v : values) {
        // Only the first 40 bytes go into the trace, so a failure of the 5000-character entry
        // stays readable.
        SCOPED_TRACE(v.substr(0, 40));
        EXPECT_EQ(r.ReadString("Main", Key(i++), "<default>"), v);
    }
}

// Covers a byte order mark, a key before any section, comment lines, a padded header, a line
// without '=', a repeated key, an empty key, a ':' line and a second [Main] header.
TEST(SettingsFile, CommentsBlankLinesAndOddLines) {
    TempDir dir;
    const std::string path = dir.File("c.ini");
    WriteFile(path,
              "\xEF\xBB\xBF"  // byte order mark
              "Lone=before any section\n"
              "; comment line\n"
              "# another comment\n"
              "\n"
              "  [ Main ]  \n"
              "   Owner   =   ACME   \n"
              "no delimiter here\n"
              "Owner=second occurrence\n"
              "=value without key\n"
              "Klucz:dwukropek\n"
              "[Main]\n"
              "Test=1\n");
    IniFile r(path);
    // The padded "   Owner   =   ACME   " is trimmed on both sides, and the later "Owner=second
    // occurrence" does not replace it.
    EXPECT_EQ(r.ReadString("Main", "Owner", "d"), "ACME");  // the first occurrence wins
    EXPECT_TRUE(r.ReadBool("Main", "Test", false));      // a section may appear twice
    // ':' is no delimiter, and a line without '=' defines no key, so neither "Klucz" nor the whole
    // line is found.
    EXPECT_EQ(r.ReadString("Main", "Klucz", "d"), "d");
    EXPECT_EQ(r.ReadString("Main", "Klucz:dwukropek", "d"), "d");
    // A key before any header belongs to the section with the empty name.
    EXPECT_EQ(r.ReadString("", "Lone", "d"), "before any section");
    // A line starting with ';' is skipped, not stored as a key.
    EXPECT_EQ(r.ReadString("Main", "; comment line", "d"), "d");
}

// Writes through one IniFile and saves once, so the exact text shows the writer's format: header,
// then key=value lines in write order.
TEST(SettingsFile, BooleansAreWrittenAsOneAndZero) {
    TempDir dir;
    const std::string path = dir.File("b.ini");
    IniFile w(path);
    w.WriteBool("S", "Tak", true);
    w.WriteBool("S", "Nie", false);
    w.WriteInteger("S", "Liczba", -12);
    w.WriteString("S", "Tekst", "Zakładka");
    ASSERT_TRUE(w.Save());
    // With a single section the file has no blank line; booleans come out as 1 and 0 and negative
    // integers keep their sign.
    EXPECT_EQ(ReadFile(path), "[S]\nTak=1\nNie=0\nLiczba=-12\nTekst=Zakładka\n");

    IniFile r(path);
    EXPECT_TRUE(r.ReadBool("S", "Tak", false));
    EXPECT_FALSE(r.ReadBool("S", "Nie", true));
    EXPECT_EQ(r.ReadInteger("S", "Liczba", 0), -12);
    EXPECT_EQ(r.ReadString("S", "Tekst", ""), "Zakładka");
}

// ReadBool parses the value as an integer and answers value != 0. Text that does not parse returns
// the default: "1.5" and "true" give def, and so does "99999999999", which is beyond the int32
// range. "00" parses as zero and gives false.
TEST(SettingsFile, AnyNonZeroIntegerReadsAsTrue) {
    struct Case { const char* value; bool def; bool want; };
    static const Case cases[] = {
        {"1", false, true},   {"0", true, false},  {"7", false, true},     {"-1", false, true},
        {"+2", false, true},  {"00", true, false}, {"2147483647", false, true},
        // Not integers: the default.
        {"", false, false},   {"", true, true},    {"true", false, false}, {"yes", true, true},
        {"1.5", false, false}, {"99999999999", true, true},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << c.value << "' default " << c.def);
        // The same file is rewritten for every case, and a fresh IniFile reads it each time, so no
        // case sees an earlier one.
        const std::string path = dir.File("c.ini");
        WriteFile(path, std::string("[Main]\nTest=") + c.value + "\n");
        EXPECT_EQ(IniFile(path).ReadBool("Main", "Test", c.def), c.want);
    }
}

// Writing to "main"/"test" updates the existing Main/Test entry in place and keeps the file's own
// spelling of the names. A key in an unknown section appends that section at the end.
TEST(SettingsFile, WriteKeepsOtherEntriesAndUpdatesInPlace) {
    TempDir dir;
    const std::string path = dir.File("d.ini");
    WriteFile(path, "[Main]\nOwner=ACME\nTest=0\n[X]\nA=1\n");
    IniFile w(path);
    w.WriteBool("main", "test", true);
    w.WriteString("New", "K", "v");
    ASSERT_TRUE(w.Save());
    // Sections are separated by one blank line on save and the last one has none; Owner and the
    // whole [X] section are kept unchanged.
    EXPECT_EQ(ReadFile(path), "[Main]\nOwner=ACME\nTest=1\n\n[X]\nA=1\n\n[New]\nK=v\n");
}

// The folder does not exist, so the save cannot create the file and reports false instead of
// throwing.
TEST(SettingsFile, SaveReportsAFileThatCannotBeWritten) {
    IniFile w("/nonexistent-folder-zorv/ZoRV.ini");
    w.WriteString("Main", "Owner", "x");
    EXPECT_FALSE(w.Save());
    // INI_Save reports the same failure with a default O_S and its own Ogolne record.
    O_S os;
    EXPECT_FALSE(INI_Save(os, os.Ogolne, "/nonexistent-folder-zorv/ZoRV.ini"));
}

// ---------------------------------------------------------------- load-time read

TEST(SettingsLoad, NoFileGivesOwnerZorvAndTestOff) {
    // With no file, the load-time read gives the same three values as the record defaults checked
    // just below.
    UstawieniaWlasciciela w = OpenINI_0("/nonexistent-folder-zorv/ZoRV.ini");
    EXPECT_EQ(w.Owner, "zorv");
    EXPECT_FALSE(w.Test);
    EXPECT_EQ(w.Zakladka, "Zakładka");

    // The record's own defaults agree.
    UstawieniaWlasciciela d;
    EXPECT_EQ(d.Owner, "zorv");
    EXPECT_FALSE(d.Test);
    EXPECT_EQ(d.Zakladka, "Zakładka");
}

TEST(SettingsLoad, ReadsTheThreeKeysOfMain) {
    TempDir dir;
    const std::string path = dir.File("ZoRV.ini");
    // Owner, Test and Zakladka are all read from Main, and Test=1 reads as true.
    WriteFile(path, "[Main]\nOwner=Huta Łabędy\nTest=1\nZakladka=Plan tygodniowy\n");
    UstawieniaWlasciciela w = OpenINI_0(path);
    EXPECT_EQ(w.Owner, "Huta Łabędy");
    EXPECT_TRUE(w.Test);
    EXPECT_EQ(w.Zakladka, "Plan tygodniowy");

    // Keys of other sections are not the owner keys.
    WriteFile(path, "[Other]\nOwner=X\nTest=1\nZakladka=Y\n");
    w = OpenINI_0(path);
    EXPECT_EQ(w.Owner, "zorv");
    EXPECT_FALSE(w.Test);
    EXPECT_EQ(w.Zakladka, "Zakładka");
}

TEST(SettingsLoad, ZakladkaIsCutToFortyCharacters) {
    // The string has more than 40 characters, so the cut lands inside its Polish letters.
    const std::string polish = "Zażółć gęślą jaźń ŻÓŁW ĄĘĆŃŚŹ ąęćńśź óÓ łŁ 1234567890";  // > 40 characters
    ASSERT_GT(Utf8ToUtf16(polish).size(), 40u);
    struct Case { std::string value; std::string want; };
    // Cases around the limit of 40. The next-to-last one has 20 'x', 18 Polish letters and "xyz",
    // 41 characters in all, so only the final 'z' is dropped. The empty value stays empty rather
    // than taking the default.
    const Case cases[] = {
        {"", ""},
        {std::string(39, 'a'), std::string(39, 'a')},
        {std::string(40, 'b'), std::string(40, 'b')},
        {std::string(41, 'c'), std::string(40, 'c')},
        {std::string(100, 'd'), std::string(40, 'd')},
        {polish, FirstChars(polish, 40)},
        {std::string(20, 'x') + "ąęćńśźżółĄĘĆŃŚŹŻÓŁxyz", std::string(20, 'x') + "ąęćńśźżółĄĘĆŃŚŹŻÓŁxy"},
        {"ł", "ł"},
    };
    TempDir dir;
    const std::string path = dir.File("ZoRV.ini");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        WriteFile(path, "[Main]\nZakladka=" + c.value + "\n");
        std::string got = OpenINI_0(path).Zakladka;
        EXPECT_EQ(got, c.want);
        // Whatever the input, the result never exceeds 40 UTF-16 units.
        EXPECT_LE(Utf8ToUtf16(got).size(), 40u);
    }
    // Polish letters are one character each: 40 of them stay whole (80 bytes).
    std::string ll;
    // 45 two-byte letters are 90 bytes. A cut by characters keeps 40 letters, which is 80 bytes; a
    // cut by bytes would keep only 20.
    for (int i = 0; i < 45; ++i) ll += "ł";
    WriteFile(path, "[Main]\nZakladka=" + ll + "\n");
    std::string got = OpenINI_0(path).Zakladka;
    EXPECT_EQ(Utf8ToUtf16(got).size(), 40u);
    EXPECT_EQ(got.size(), 80u);
}

// ---------------------------------------------------------------- full read and write

TEST(SettingsFull, ReadWithoutFileGivesTheTableDefaults) {
    // The folder is empty, so every value below is the default that the full read's own table
    // supplies.
    TempDir dir;
    O_S os;
    UstawieniaOgolne og;
    INI_Open(os, og, dir.File("ZoRV.ini"));
    const auto& u = os.UstawieniaINI;
    const auto& w = os.UstawieniaINI_wykresy;
    EXPECT_EQ(og.SymbolPakietu, "QMX");
    EXPECT_EQ(og.Language, "ENG");
    EXPECT_EQ(og.Zakladka, "def");
    EXPECT_EQ(og.Owner, "zorv");
    EXPECT_EQ(og.NavigationActivePageIndex, 0);
    EXPECT_EQ(u.Results_ActivePageIndex, 0);
    EXPECT_EQ(os.UstGenDanych.ParallelOpMin, 100);
    EXPECT_EQ(os.UstGenDanych.ParallelOpMax, 100);
    // All twelve algorithm switches default to on in the full read, unlike the record defaults
    // checked earlier.
    for (bool b : {u.Algorithm_List, u.Algorithm_List_OP, u.Algorithm_revList, u.Algorithm_minPR, u.Algorithm_maxPR,
                   u.Algorithm_EDD, u.Algorithm_LDD, u.Algorithm_LPT, u.Algorithm_SPT, u.Algorithm_Gupta,
                   u.Algorithm_Palmer, u.Algorithm_Random})
        EXPECT_TRUE(b);
    EXPECT_TRUE(u.RandomUsunIdentyczneRozwiazania);
    EXPECT_EQ(u.RandomLiczbaIteracji, 0);
    EXPECT_FALSE(u.Random_Operacje);
    EXPECT_FALSE(u.Algorithm_Mrowkowy);
    EXPECT_FALSE(os.Force_backward);
    EXPECT_FALSE(u.CzasProporcjonalnyDoLiczbyZasobow_ObcinanieCzasowDoNajszybszejGrupy);
    EXPECT_EQ(u.SposobWyboruWariantuOperacji, 1);
    EXPECT_EQ(u.OpcjaPriorytetuZasobuKtoryByl, 1);
    EXPECT_EQ(u.WyborWariantu_t, 1);
    EXPECT_EQ(u.WyborWariantu_tpz, 0);
    EXPECT_EQ(u.WyborWariantu_koszt, 1);
    EXPECT_TRUE(u.WyborWariantow_Normalizacja);
    EXPECT_TRUE(u.PokazOknoPrzeszukiwania);
    EXPECT_EQ(w.Edit_OperationDescription, "0.1.38");
    EXPECT_TRUE(w.Gantt_ShowTitle);
    EXPECT_FALSE(w.WykresGantta_PokazZleceniaTylkoZeStatusemP);
    EXPECT_TRUE(w.KoloryOperacjiWgZlecen);
    EXPECT_FALSE(w.KoloryOperacjiPracWgGrupKompetencji);
    EXPECT_TRUE(w.KoloryTPZ);
    EXPECT_FALSE(w.WykresGantta_ZleceniaBjakPrzerwy);
    EXPECT_TRUE(w.ZaznaczajObramowaniePol);
    EXPECT_TRUE(w.ZaznaczajPolaczeniaPol);
    EXPECT_TRUE(w.ZaznaczajPoleElipsa);
    EXPECT_TRUE(w.OpisPrzerw);
    EXPECT_TRUE(w.OpisTpz);
    EXPECT_TRUE(w.OdZera);
    EXPECT_FALSE(u.UseSetupTimes);
    EXPECT_TRUE(u.UseHRPlanning);
    EXPECT_TRUE(u.UseCalendars);
    EXPECT_TRUE(u.UseWydajnoscWgKalendarza);
    EXPECT_EQ(u.MetodaSortowaniaProcesowPoprzednikow, "MaxTOstOp");
    EXPECT_TRUE(u.OkresPozytywnyZaKalendarzem);
    EXPECT_EQ(u.NiezgodnoscPokryciaTerminowWGrupachZasobow, 100);
    EXPECT_FALSE(os.UstawieniaINI_MZ.Algorithm_MZ);
    EXPECT_FALSE(os.UstawieniaINI_MZ.UstalonyCyklRozpOperacji);
    EXPECT_EQ(os.UstawieniaINI_MZ.MZCykl, 0);
    EXPECT_FALSE(os.UstawieniaINI_MZ.InterfejsMZ);
    EXPECT_TRUE(u.ShedulingStrategyEnabled);
    for (int32_t v : {u.iWybranejNazwyZleceniaP, u.iWybranejNazwyPracownika, u.iWybranejNazwyProcesuT,
                      u.iWybranejNazwyStanowiska, u.iWybranejNazwyStanowiska_Operacje_TjTpzKoszt,
                      u.iWybranejNazwyStanowiska_WykresGantta, u.iWybranejNazwyZleceniaDH, u.iWybranejNazwyOperacji,
                      u.iWybranejNazwyProcesow_StrukturyProcesow})
        EXPECT_EQ(v, 0);

    // The read ends by writing the user name and the test switch back into Main.
    const auto mainSec = SectionLines(ReadFile(dir.File("ZoRV.ini")), "Main");
    EXPECT_TRUE(HasLine(mainSec, "User="));
    EXPECT_TRUE(HasLine(mainSec, "Test=0"));
}

// Every field the full write covers, set away from its read default.
void SetEverythingAway(O_S& os, UstawieniaOgolne& og) {
    // Each value differs from what INI_Open gives without a file. A value read back after a save
    // therefore proves the key was found, rather than repeating a default.
    auto& u = os.UstawieniaINI;
    auto& w = os.UstawieniaINI_wykresy;
    og.SymbolPakietu = "APS";
    og.Language = "POL";
    og.User = "operator";
    og.Zakladka = "Zlecenia pilne";
    og.NavigationActivePageIndex = 3;
    og.NumberOfResources = 11;
    og.NumberOfProcesses = 12;
    og.NumberOfOrders = 13;
    og.NumberOfOperationsMin = 2;
    og.NumberOfOperations = 9;
    og.NumberOfWorkersGroups = 4;
    og.NumberOfWorkers = 8;
    // Test is written from the owner record into Main, not from og.
    os.Wlasciciel.Test = true;
    os.UstGenDanych.ParallelOpMin = 50;
    os.UstGenDanych.ParallelOpMax = 75;
    u.UseSetupTimes = true;
    u.UseHRPlanning = false;
    u.UseCalendars = false;
    u.UseWydajnoscWgKalendarza = false;
    u.OkresPozytywnyZaKalendarzem = false;
    u.NiezgodnoscPokryciaTerminowWGrupachZasobow = 25;
    os.Force_backward = true;
    u.CzasProporcjonalnyDoLiczbyZasobow_ObcinanieCzasowDoNajszybszejGrupy = true;
    os.UstawieniaINI_MZ.UstalonyCyklRozpOperacji = true;
    os.UstawieniaINI_MZ.MZCykl = 45;
    os.UstawieniaINI_MZ.InterfejsMZ = true;
    os.UstawieniaINI_MZ.Algorithm_MZ = true;
    w.Edit_OperationDescription = "1.2.3";
    u.MetodaSortowaniaProcesowPoprzednikow = "MinTOstOp";
    u.PokazOknoPrzeszukiwania = false;
    u.SposobWyboruWariantuOperacji = 3;
    u.OpcjaPriorytetuZasobuKtoryByl = 0;
    u.WyborWariantu_t = 4;
    u.WyborWariantu_tpz = 5;
    u.WyborWariantu_koszt = 6;
    u.WyborWariantow_Normalizacja = false;
    u.Algorithm_List = false;
    u.Algorithm_List_OP = false;
    u.Algorithm_revList = false;
    u.Algorithm_minPR = false;
    u.Algorithm_maxPR = false;
    u.Algorithm_EDD = false;
    u.Algorithm_LDD = false;
    u.Algorithm_LPT = false;
    u.Algorithm_SPT = false;
    u.Algorithm_Gupta = false;
    u.Algorithm_Palmer = false;
    u.Algorithm_Random = false;
    u.RandomUsunIdentyczneRozwiazania = false;
    u.Random_Operacje = true;
    // 37 is nonzero, so losing the iteration count shows up as a read-back of 0.
    u.RandomLiczbaIteracji = 37;
    u.Algorithm_Mrowkowy = true;
    w.KoloryOperacjiWgZlecen = false;
    w.KoloryOperacjiPracWgGrupKompetencji = true;
    w.KoloryTPZ = false;
    // OpisPrzerw and OpisTpz are set to false because their read default is true, which lets the
    // round trip expose how they come back.
    w.OpisPrzerw = false;
    w.OpisTpz = false;
    w.OdZera = false;
    u.iWybranejNazwyZleceniaP = 1;
    u.iWybranejNazwyPracownika = 2;
    u.iWybranejNazwyProcesuT = 3;
    u.iWybranejNazwyStanowiska = 4;
    u.iWybranejNazwyStanowiska_Operacje_TjTpzKoszt = 5;
    u.iWybranejNazwyStanowiska_WykresGantta = 6;
    u.iWybranejNazwyZleceniaDH = 7;
    u.iWybranejNazwyOperacji = 8;
    u.iWybranejNazwyProcesow_StrukturyProcesow = 9;
}

TEST(SettingsFull, WriteUsesTheKeysAndSectionsOfTheWritingTable) {
    TempDir dir;
    const std::string path = dir.File("ZoRV.ini");
    O_S os;
    UstawieniaOgolne og;
    SetEverythingAway(os, og);
    // Saves into an empty folder, so the file holds only what INI_Save writes.
    ASSERT_TRUE(INI_Save(os, og, path));
    const std::string text = ReadFile(path);

    const auto mainSec = SectionLines(text, "Main");
    // Language is stored under the key "Default Language", not under its field name.
    for (const char* l : {"SymbolPakietu=APS", "Default Language=POL", "User=operator", "Zakladka=Zlecenia pilne",
                          "Test=1"})
        EXPECT_TRUE(HasLine(mainSec, l)) << l;
    const auto gen = SectionLines(text, "Generator");
    // The parallel limits sit in Generator as ParallelMin and ParallelMax, beside the og counts.
    for (const char* l : {"NumberOfResources=11", "NumberOfProcesses=12", "NumberOfOrders=13",
                          "NumberOfOperationsMin=2", "NumberOfOperations=9", "NumberOfWorkersGroups=4",
                          "NumberOfWorkers=8", "ParallelMin=50", "ParallelMax=75"})
        EXPECT_TRUE(HasLine(gen, l)) << l;
    const auto so = SectionLines(text, "Scheduling Options");
    // Force_backward is stored as 2_przejscie_backward, and the operation description lives here
    // in Scheduling Options, not in Gantt Options.
    for (const char* l :
         {"UseSetupTimes=1", "UseHRPlanning=0", "UseCalendars=0", "UseWydajnoscWgKalendarza=0",
          "OkresPozytywnyZaKalendarzem=0", "NiezgodnoscPokryciaTerminowWGrupachZasobow=25", "2_przejscie_backward=1",
          "CzasProporcjonalnyDoLiczbyZasobow_ObcinanieCzasowDoNajszybszejGrupy=1", "UstalonyCyklRozpOperacji=1",
          "MZCyklRozpOperacji=45", "Interfejs_MZ=1", "Operation Description=1.2.3",
          "MetodaSortowaniaProcesowPoprzednikow=MinTOstOp"})
        EXPECT_TRUE(HasLine(so, l)) << l;
    // PokazOknoPrzeszukiwania goes to Opcje and NavigationActivePageIndex to Navigation Panel.
    EXPECT_TRUE(HasLine(SectionLines(text, "Opcje"), "Okno_Przeszukiwania=0"));
    EXPECT_TRUE(HasLine(SectionLines(text, "Navigation Panel"), "ActivePageIndex=3"));
    const auto al = SectionLines(text, "Algorithms");
    // Algorithm_Mrowkowy is stored as Algorithm_MR, Algorithm_List_OP as Algorithm_ListOP, and the
    // iteration count under a key with spaces.
    for (const char* l :
         {"SposobWyboruWariantuOperacji=3", "OpcjaPriorytetuZasobuKtoryByl=0", "WyborWariantu_t=4",
          "WyborWariantu_tpz=5", "WyborWariantu_koszt=6", "WyborWariantow_Normalizacja=0", "Algorithm_List=0",
          "Algorithm_ListOP=0", "Algorithm_revList=0", "Algorithm_minPR=0", "Algorithm_maxPR=0", "Algorithm_EDD=0",
          "Algorithm_LDD=0", "Algorithm_LPT=0", "Algorithm_SPT=0", "Algorithm_Gupta=0", "Algorithm_Palmer=0",
          "Algorithm_Random=0", "Algorithm_Random_UsunIdentyczneRozwiazania=0", "Random_Operacje=1",
          "Algorithm_Random Liczba iteracji=37", "Algorithm_MZ=1", "Algorithm_MR=1"})
        EXPECT_TRUE(HasLine(al, l)) << l;
    const auto go = SectionLines(text, "Gantt Options");
    for (const char* l : {"KoloryOperacjiWGZlecen=0", "KoloryOperacjiPracWgGrupKompetencji=1", "KoloryTpz=0",
                          "OpisPrzerw=0", "OpisTpz=0", "WykresOdZera=0"})
        EXPECT_TRUE(HasLine(go, l)) << l;
    // No Gantt Options key starting with "Opisy" is written, so the keys the reader looks up for
    // the two description switches never appear in a saved file.
    for (const auto& l : go) EXPECT_EQ(l.rfind("Opisy", 0), std::string::npos) << l;
    const auto wy = SectionLines(text, "Wyswietlanie");
    // Exactly nine lines, one for each iWybranejNazwy field.
    EXPECT_EQ(wy.size(), 9u);
    EXPECT_TRUE(HasLine(wy, "iWybranejNazwyZleceniaP=1"));
    EXPECT_TRUE(HasLine(wy, "iWybranejNazwyProcesow_StrukturyProcesow=9"));
}

TEST(SettingsFull, WriteThenReadRoundTripsExceptTheTwoKeyQuirks) {
    TempDir dir;
    const std::string path = dir.File("ZoRV.ini");
    O_S os;
    UstawieniaOgolne og;
    SetEverythingAway(os, og);
    ASSERT_TRUE(INI_Save(os, og, path));

    O_S back;
    UstawieniaOgolne bog;
    // The read writes Test back from this record. Setting it to true keeps the saved Test=1, which
    // the final check of this test expects.
    back.Wlasciciel.Test = true;  // as the load-time read of this file would give
    INI_Open(back, bog, path);
    const auto& u = back.UstawieniaINI;
    const auto& w = back.UstawieniaINI_wykresy;

    // Quirk 1: the iteration count is written under "Algorithm_Random Liczba iteracji" and
    // read under "Algorithm_Random_Liczba_iteracji": it comes back as 0.
    EXPECT_EQ(u.RandomLiczbaIteracji, 0);
    // Quirk 2: the break and setup description switches are written as OpisPrzerw/OpisTpz
    // and read as OpisyPrzerw/OpisyTpz: they come back as the read default, true.
    EXPECT_TRUE(w.OpisPrzerw);
    EXPECT_TRUE(w.OpisTpz);

    // Everything else that is both written and read comes back.
    EXPECT_EQ(bog.SymbolPakietu, "APS");
    EXPECT_EQ(bog.Language, "POL");
    EXPECT_EQ(bog.Zakladka, "Zlecenia pilne");
    EXPECT_EQ(bog.NavigationActivePageIndex, 3);
    EXPECT_EQ(back.UstGenDanych.ParallelOpMin, 50);
    EXPECT_EQ(back.UstGenDanych.ParallelOpMax, 75);
    EXPECT_TRUE(u.UseSetupTimes);
    EXPECT_FALSE(u.UseHRPlanning);
    EXPECT_FALSE(u.UseCalendars);
    EXPECT_FALSE(u.UseWydajnoscWgKalendarza);
    EXPECT_FALSE(u.OkresPozytywnyZaKalendarzem);
    EXPECT_EQ(u.NiezgodnoscPokryciaTerminowWGrupachZasobow, 25);
    EXPECT_TRUE(back.Force_backward);
    // The backward switch lands in both O_S and og.
    EXPECT_TRUE(bog.Force_backward);
    EXPECT_TRUE(u.CzasProporcjonalnyDoLiczbyZasobow_ObcinanieCzasowDoNajszybszejGrupy);
    EXPECT_TRUE(back.UstawieniaINI_MZ.UstalonyCyklRozpOperacji);
    EXPECT_EQ(back.UstawieniaINI_MZ.MZCykl, 45);
    EXPECT_TRUE(back.UstawieniaINI_MZ.InterfejsMZ);
    EXPECT_TRUE(back.UstawieniaINI_MZ.Algorithm_MZ);
    EXPECT_EQ(w.Edit_OperationDescription, "1.2.3");
    EXPECT_EQ(u.MetodaSortowaniaProcesowPoprzednikow, "MinTOstOp");
    EXPECT_FALSE(u.PokazOknoPrzeszukiwania);
    EXPECT_EQ(u.SposobWyboruWariantuOperacji, 3);
    EXPECT_EQ(u.OpcjaPriorytetuZasobuKtoryByl, 0);
    EXPECT_EQ(u.WyborWariantu_t, 4);
    EXPECT_EQ(u.WyborWariantu_tpz, 5);
    EXPECT_EQ(u.WyborWariantu_koszt, 6);
    EXPECT_FALSE(u.WyborWariantow_Normalizacja);
    // All twelve switches and the duplicate-removal flag were saved as 0, so each must read back
    // false.
    for (bool b : {u.Algorithm_List, u.Algorithm_List_OP, u.Algorithm_revList, u.Algorithm_minPR, u.Algorithm_maxPR,
                   u.Algorithm_EDD, u.Algorithm_LDD, u.Algorithm_LPT, u.Algorithm_SPT, u.Algorithm_Gupta,
                   u.Algorithm_Palmer, u.Algorithm_Random, u.RandomUsunIdentyczneRozwiazania})
        EXPECT_FALSE(b);
    EXPECT_TRUE(u.Random_Operacje);
    EXPECT_TRUE(u.Algorithm_Mrowkowy);
    EXPECT_FALSE(w.KoloryOperacjiWgZlecen);
    EXPECT_TRUE(w.KoloryOperacjiPracWgGrupKompetencji);
    EXPECT_FALSE(w.KoloryTPZ);
    EXPECT_FALSE(w.OdZera);
    EXPECT_EQ(u.iWybranejNazwyZleceniaP, 1);
    EXPECT_EQ(u.iWybranejNazwyPracownika, 2);
    EXPECT_EQ(u.iWybranejNazwyProcesuT, 3);
    EXPECT_EQ(u.iWybranejNazwyStanowiska, 4);
    EXPECT_EQ(u.iWybranejNazwyStanowiska_Operacje_TjTpzKoszt, 5);
    EXPECT_EQ(u.iWybranejNazwyStanowiska_WykresGantta, 6);
    EXPECT_EQ(u.iWybranejNazwyZleceniaDH, 7);
    EXPECT_EQ(u.iWybranejNazwyOperacji, 8);
    EXPECT_EQ(u.iWybranejNazwyProcesow_StrukturyProcesow, 9);

    // The read's write-back keeps the file's test switch on.
    EXPECT_TRUE(HasLine(SectionLines(ReadFile(path), "Main"), "Test=1"));
}

// Each key is present in both spellings with different values, so the values that come back show
// which spelling the read uses.
TEST(SettingsFull, ReadFindsTheKeysItLooksFor) {
    TempDir dir;
    const std::string path = dir.File("ZoRV.ini");
    WriteFile(path,
              "[Algorithms]\nAlgorithm_Random_Liczba_iteracji=250\nAlgorithm_Random Liczba iteracji=5\n"
              "[Gantt Options]\nOpisyPrzerw=0\nOpisyTpz=0\nOpisPrzerw=1\nOpisTpz=1\n");
    O_S os;
    UstawieniaOgolne og;
    INI_Open(os, og, path);
    // 250 comes from the underscore key; the spaced key's 5 is ignored.
    EXPECT_EQ(os.UstawieniaINI.RandomLiczbaIteracji, 250);
    // Both switches come from the Opisy keys (0), not from the OpisPrzerw/OpisTpz keys (1).
    EXPECT_FALSE(os.UstawieniaINI_wykresy.OpisPrzerw);
    EXPECT_FALSE(os.UstawieniaINI_wykresy.OpisTpz);
}

// ---------------------------------------------------------------- library mode

// The load of the library runs in a child process: this same test program, linked into
// a folder of its own and started with ZORV_SETTINGS_PROBE naming a file, loads the
// library state (InitLibrary, which reads "ZoRV.ini" next to the executable), writes
// what it got there and exits before any test runs.
void DumpLoadedState(const std::string& out) {
    // Loads the library state the way a host would. The settings file it reads is the one in this
    // executable's folder, which Probe has chosen.
    InitLibrary();
    O_S& os = OS();
    // The owner record is kept aside and then reset to its defaults, so that INI_Save writes the
    // same Main section with and without a file. The loaded owner keys go to Probe instead, where
    // the comparison can strip them.
    const UstawieniaWlasciciela owner = os.Wlasciciel;
    os.Wlasciciel = UstawieniaWlasciciela{};
    // Dumps every field the full write covers. The result is kept in ok and the run goes on, so a
    // failed save still produces the Probe section.
    bool ok = INI_Save(os, os.Ogolne, out);
    // Opened after INI_Save, so it loads the dumped sections and adds Probe to them. Opening it
    // earlier would make its Save drop them.
    IniFile f(out);
    const auto& p = os.UstawieniaPlikZDanymi;
    const auto& w = os.UstawieniaINI_wykresy;
    const auto& g = os.UstGenDanych;
    // Each field is written as an int, with bools becoming 0 or 1.
    auto put = [&](const char* k, long long v) { f.WriteInteger("Probe", k, static_cast<int>(v)); };
    put("RozmiarListyH", os.RozmiarListyH);
    put("WyszukiwanieWariantow", os.WyszukiwanieWariantow);
    put("MaxCzas", os.MaxCzasTworzeniaRozwiazania);
    put("JsonWy", os.JsonWy_TylkoSkonczoneZlecenia);
    put("Log", os.Log_Rejestracja);
    put("ShedulingStrategyEnabled", os.UstawieniaINI.ShedulingStrategyEnabled);
    put("Results_ActivePageIndex", os.UstawieniaINI.Results_ActivePageIndex);
    // Four generator fields are packed into one number. With the record's creation values (1, 10,
    // 0, 50) this is 1 + 100 + 0 + 50000 = 50101.
    put("Gen", g.Tmin + 10 * g.Tmax + 100 * g.ReschedulingOffset + 1000 * g.DueDatePercent);
    // With the record defaults (wybCmax on, both MZ flags off) this is 1.
    put("Wyb", p.wybCmax + 2 * p.wybMZLPC + 4 * p.wybMZOC);
    put("Waga", p.wagaCmax.raw + p.wagaU.raw);
    // Four chart flags become bits. With the record defaults (title off, KoloryPol and
    // DrawTimeLine on, OpisPrzerw off) this is 2 + 4 = 6.
    put("Wykresy", w.Gantt_ShowTitle + 2 * w.KoloryPol + 4 * w.DrawTimeLine + 8 * w.OpisPrzerw);
    f.WriteString("Probe", "Owner", owner.Owner);
    f.WriteBool("Probe", "Test", owner.Test);
    f.WriteString("Probe", "Zakladka", owner.Zakladka);
    ok = f.Save() && ok;
    ShutdownLibrary();
    // Ends the process before any test body runs. Exit code 3 reports a failed save, which Probe
    // turns into an error text.
    std::exit(ok ? 0 : 3);
}

// Runs before the first test, after every static object of the program exists.
class ProbeEnvironment : public testing::Environment {
   public:
    // The variable is set only in the child started by Probe; in a normal run SetUp does nothing.
    void SetUp() override {
        if (const char* out = std::getenv("ZORV_SETTINGS_PROBE")) DumpLoadedState(out);
    }
};

// Registers the environment during static initialization, before the tests start; gtest owns and
// deletes the object. Referencing kProbe in the test keeps the variable in use.
const bool kProbe = [] {
    testing::AddGlobalTestEnvironment(new ProbeEnvironment);
    return true;
}();

// Runs the probe in `folder` (with or without a ZoRV.ini there); returns the dump text.
std::string Probe(const std::string& folder) {
    // The copy keeps the name zorv_tests. The child then finds itself in folder, and its host
    // folder and ZoRV.ini are the ones under test.
    const fs::path exe = fs::path(folder) / "zorv_tests";
    std::error_code ec;
    // Linux resolves /proc/self/exe to this running program.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return "cannot find this program: " + ec.message();
    // A hard link is tried first; if it fails, for example across file systems, a full copy is
    // made instead.
    fs::create_hard_link(self, exe, ec);
    if (ec) {
        ec.clear();
        fs::copy_file(self, exe, ec);
    }
    if (ec) return "cannot place the probe: " + ec.message();
    const std::string out = (fs::path(folder) / "dump.ini").string();
    // The dump path goes in through the environment and both paths are single-quoted for the
    // shell. The child's output is discarded, so only dump.ini carries results.
    const std::string cmd = "ZORV_SETTINGS_PROBE='" + out + "' '" + exe.string() + "' >/dev/null 2>&1";
    int rc = std::system(cmd.c_str());
    // Any nonzero status, including exit code 3 from a failed save, returns an error text. The
    // ASSERT on "[Probe]" then shows that text.
    if (rc != 0) return "probe failed: " + std::to_string(rc);
    return ReadFile(out);
}

TEST(SettingsLibraryMode, AFileNextToTheHostOnlyChangesTheOwnerKeysAndTheThreadCount) {
    ASSERT_TRUE(kProbe);
    // Folders next to this program: the probe's executable must be able to run there.
    const std::string base = HostExecutableFolder() + "settings_probe_" + std::to_string(getpid());
    // Removes the whole probe tree when the test ends, even when an ASSERT returns early.
    struct Cleanup {
        std::string p;
        ~Cleanup() { std::error_code ec; fs::remove_all(p, ec); }
    } cleanup{base};
    const std::string with = base + "/with", without = base + "/without";
    fs::create_directories(with);
    fs::create_directories(without);

    // A settings file that switches every algorithm and option away from the creation
    // values, with owner keys of its own.
    {
        O_S os;
        UstawieniaOgolne og;
        SetEverythingAway(os, og);
        // These four fields, switched back from the SetEverythingAway values, make the file differ
        // from the creation state in both directions (on where the record is off and off where it
        // is on).
        os.UstawieniaINI.Algorithm_List = true;
        os.UstawieniaINI.Algorithm_Random = true;
        os.UstawieniaINI.RandomLiczbaIteracji = 500;
        os.UstawieniaINI.UseCalendars = true;
        ASSERT_TRUE(INI_Save(os, og, with + "/ZoRV.ini"));
        IniFile f(with + "/ZoRV.ini");
        f.WriteString("Main", "Owner", "Odlewnia Żelaza");
        f.WriteString("Main", "Zakladka", "Zakładka bardzo długa, dłuższa niż czterdzieści znaków");
        // The underscore spelling is also written, so even the read's own iteration key holds 500.
        // The same goes for OpisyPrzerw=0.
        f.WriteInteger("Algorithms", "Algorithm_Random_Liczba_iteracji", 500);
        f.WriteBool("Gantt Options", "OpisyPrzerw", false);
        // Threads is the one scheduling key the loaded state is expected to take from the file.
        f.WriteInteger("Scheduling Options", "Threads", 3);
        ASSERT_TRUE(f.Save());
    }

    // The same program is run twice, once beside a settings file and once beside none.
    const std::string a = Probe(with);
    const std::string b = Probe(without);
    ASSERT_NE(a.find("[Probe]"), std::string::npos) << a;
    ASSERT_NE(b.find("[Probe]"), std::string::npos) << b;

    const auto pa = SectionLines(a, "Probe");
    const auto pb = SectionLines(b, "Probe");
    EXPECT_TRUE(HasLine(pa, "Owner=Odlewnia Żelaza"));
    EXPECT_TRUE(HasLine(pa, "Test=1"));
    // The long tab name arrives cut to 40 characters, as in the load-time read.
    EXPECT_TRUE(HasLine(pa, "Zakladka=" + FirstChars("Zakładka bardzo długa, dłuższa niż czterdzieści znaków", 40)));
    EXPECT_TRUE(HasLine(pb, "Owner=zorv"));
    EXPECT_TRUE(HasLine(pb, "Test=0"));
    EXPECT_TRUE(HasLine(pb, "Zakladka=Zakładka"));
    // The dump's Scheduling Options has Threads=3 with the file and Threads=0 without it.
    EXPECT_TRUE(HasLine(SectionLines(a, "Scheduling Options"), "Threads=3"));
    EXPECT_TRUE(HasLine(SectionLines(b, "Scheduling Options"), "Threads=0"));

    // Apart from the owner keys and the thread count, the loaded state is the same with and
    // without the file.
    auto strip = [](const std::string& text) {
        // Owner, Test and Zakladka lines are dropped only inside Probe, while Threads lines are
        // dropped in every section. Main's Test and Zakladka therefore stay in the comparison.
        std::string out;
        std::istringstream in(text);
        std::string line;
        bool probe = false;
        while (std::getline(in, line)) {
            if (!line.empty() && line.front() == '[') probe = line == "[Probe]";
            if (probe && (line.rfind("Owner=", 0) == 0 || line.rfind("Test=", 0) == 0 ||
                          line.rfind("Zakladka=", 0) == 0) || line.rfind("Threads=", 0) == 0)
                continue;
            out += line + "\n";
        }
        return out;
    };
    // After stripping, both dumps must match line for line, so no other setting in the file
    // reached the library state.
    EXPECT_EQ(strip(a), strip(b));
    // And it is the creation state: the file's switches did not reach the records.
    EXPECT_TRUE(HasLine(SectionLines(a, "Algorithms"), "Algorithm_List=0"));
    EXPECT_TRUE(HasLine(SectionLines(a, "Algorithms"), "Algorithm_Random Liczba iteracji=0"));
    EXPECT_TRUE(HasLine(SectionLines(a, "Scheduling Options"), "UseCalendars=0"));
    // Force_backward keeps its creation value false, though the file set it.
    EXPECT_TRUE(HasLine(SectionLines(a, "Scheduling Options"), "2_przejscie_backward=0"));
}

}  // namespace
}  // namespace zorv
