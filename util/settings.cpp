/*
 * Reads and writes the program's settings in an INI file through IniFile, whose section and key
 * lookups ignore letter case. Small readers pull single values (owner settings, thread count,
 * seed), each by opening the file afresh. INI_Open fills the two settings structures key by key,
 * with a default for every missing entry, and then writes User and Test back. INI_Save loads the
 * existing file, overwrites the keys it owns and saves, so entries it does not write survive. The
 * settings file is looked up next to the running executable, found through /proc/self/exe.
 */
#include "util/settings.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <climits>

#include "util/inifile.h"

namespace zorv {

// Returns the folder with its trailing slash, so a file name can be appended directly:
// "/opt/z/bin/app" gives "/opt/z/bin/". Any failure gives "".
std::string HostExecutableFolder() {
    char buf[PATH_MAX];
    // readlink writes no terminating NUL, so the string is built from the returned length; an
    // error (-1) or an empty result gives "".
    ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    if (n <= 0) return "";
    std::string p(buf, static_cast<size_t>(n));
    size_t slash = p.rfind('/');
    return slash == std::string::npos ? "" : p.substr(0, slash + 1);
}

// When the folder is unknown the bare name remains and is resolved against the working directory.
std::string SettingsFilePath() { return HostExecutableFolder() + "ZoRV.ini"; }

namespace {
// Cuts a UTF-8 text to at most n characters.
std::string CutChars(const std::string& s, size_t n) {
    // Counts characters by their lead bytes: below 0x80 is one byte, 110xxxxx starts two, 1110xxxx
    // three and 11110xxx four; any other byte, such as a stray continuation byte, counts as one
    // character of one byte.
    size_t chars = 0, i = 0;
    while (i < s.size()) {
        // The check comes before each character, so a text of exactly n characters is returned
        // whole. For "łx" with n = 1, 'ł' is two bytes (lead 110xxxxx), so i becomes 2 and chars
        // 1, and the next pass returns the first two bytes.
        if (chars == n) return s.substr(0, i);
        unsigned char c = static_cast<unsigned char>(s[i]);
        i += (c < 0x80) ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        ++chars;
    }
    // Also reached when a sequence cut short at the end pushes i past the size; the text is then
    // returned as it is.
    return s;
}
}  // namespace

// Reads the owner, the test switch and the tab name from [Main]; a missing or non-integer Test
// reads as false.
UstawieniaWlasciciela OpenINI_0(const std::string& path) {
    IniFile ini(path);
    UstawieniaWlasciciela w;
    w.Owner = ini.ReadString("Main", "Owner", "zorv");
    w.Test = ini.ReadBool("Main", "Test", false);
    // The tab name is limited to 40 characters, not bytes, so a multi-byte letter is never split.
    w.Zakladka = CutChars(ini.ReadString("Main", "Zakladka", "Zakładka"), 40);
    return w;
}

int32_t CzytajLiczbeWatkow(const std::string& path) {
    IniFile ini(path);
    // A missing or non-integer value gives 0, and a negative one is raised to 0.
    return std::max(0, ini.ReadInteger("Scheduling Options", "Threads", 0));
}

std::optional<unsigned long long> CzytajZiarno(const std::string& path) {
    IniFile ini(path);
    const std::string v = ini.ReadString("Scheduling Options", "Seed", "");
    // Only 1 to 20 plain decimal digits are accepted, with no sign. Twenty digits can still exceed
    // the unsigned long long range, for example 99999999999999999999; that case is caught through
    // errno below.
    if (v.empty() || v.size() > 20 || v.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    // strtoull sets errno only on failure, so it is cleared first to tell ERANGE from a stale
    // value.
    errno = 0;
    char* end = nullptr;
    const unsigned long long z = std::strtoull(v.c_str(), &end, 10);
    // end must stand on the terminating NUL, so the whole text was consumed; the digit check above
    // already makes this hold for a parsed value.
    if (errno != 0 || !end || *end != 0) return std::nullopt;
    return z;
}

// Fills os and og from one reading of the file, giving every absent key the default written beside
// it. Values are taken as stored; apart from the clamps noted below, no range checks are made
// here.
void INI_Open(UstawieniaZPliku& os, UstawieniaOgolne& og, const std::string& path) {
    IniFile ini(path);
    auto& u = os.UstawieniaINI;
    auto& w = os.UstawieniaINI_wykresy;
    og.SymbolPakietu = ini.ReadString("Main", "SymbolPakietu", "QMX");
    og.Language = ini.ReadString("Main", "Default Language", "ENG");
    og.Zakladka = ini.ReadString("Main", "Zakladka", "def");
    u.Results_ActivePageIndex = ini.ReadInteger("Results", "ActivePageIndex", 0);
    og.NavigationActivePageIndex = ini.ReadInteger("Navigation Panel", "ActivePageIndex", 0);
    og.Owner = ini.ReadString("Main", "Owner", "zorv");
    // Both limits are read independently, and nothing here makes the minimum at most the maximum.
    os.UstGenDanych.ParallelOpMin = ini.ReadInteger("Generator", "ParallelMin", 100);
    os.UstGenDanych.ParallelOpMax = ini.ReadInteger("Generator", "ParallelMax", 100);
    u.Algorithm_List = ini.ReadBool("Algorithms", "Algorithm_List", true);
    u.Algorithm_List_OP = ini.ReadBool("Algorithms", "Algorithm_ListOP", true);
    u.Algorithm_revList = ini.ReadBool("Algorithms", "Algorithm_revList", true);
    u.Algorithm_minPR = ini.ReadBool("Algorithms", "Algorithm_minPR", true);
    u.Algorithm_maxPR = ini.ReadBool("Algorithms", "Algorithm_maxPR", true);
    u.Algorithm_EDD = ini.ReadBool("Algorithms", "Algorithm_EDD", true);
    u.Algorithm_LDD = ini.ReadBool("Algorithms", "Algorithm_LDD", true);
    u.Algorithm_LPT = ini.ReadBool("Algorithms", "Algorithm_LPT", true);
    u.Algorithm_SPT = ini.ReadBool("Algorithms", "Algorithm_SPT", true);
    u.Algorithm_Gupta = ini.ReadBool("Algorithms", "Algorithm_Gupta", true);
    u.Algorithm_Palmer = ini.ReadBool("Algorithms", "Algorithm_Palmer", true);
    u.Algorithm_Random = ini.ReadBool("Algorithms", "Algorithm_Random", true);
    u.RandomUsunIdentyczneRozwiazania = ini.ReadBool("Algorithms", "Algorithm_Random_UsunIdentyczneRozwiazania", true);
    // The full write stores the iteration count under "Algorithm_Random Liczba iteracji";
    // this key differs, so a written value is not found here.
    u.RandomLiczbaIteracji = ini.ReadInteger("Algorithms", "Algorithm_Random_Liczba_iteracji", 0);
    u.Random_Operacje = ini.ReadBool("Algorithms", "Random_Operacje", false);
    u.Algorithm_Mrowkowy = ini.ReadBool("Algorithms", "Algorithm_MR", false);
    u.Algorithm_Poprawa = ini.ReadBool("Algorithms", "Algorithm_Poprawa", false);
    og.Force_backward = ini.ReadBool("Scheduling Options", "2_przejscie_backward", false);
    // The same stored value is kept in both structures, so each reads the file's choice.
    os.Force_backward = og.Force_backward;
    u.CzasProporcjonalnyDoLiczbyZasobow_ObcinanieCzasowDoNajszybszejGrupy = ini.ReadBool(
        "Scheduling Options", "CzasProporcjonalnyDoLiczbyZasobow_ObcinanieCzasowDoNajszybszejGrupy", false);
    u.SposobWyboruWariantuOperacji = ini.ReadInteger("Algorithms", "SposobWyboruWariantuOperacji", 1);
    u.OpcjaPriorytetuZasobuKtoryByl = ini.ReadInteger("Algorithms", "OpcjaPriorytetuZasobuKtoryByl", 1);
    u.WyborWariantu_t = ini.ReadInteger("Algorithms", "WyborWariantu_t", 1);
    u.WyborWariantu_tpz = ini.ReadInteger("Algorithms", "WyborWariantu_tpz", 0);
    u.WyborWariantu_koszt = ini.ReadInteger("Algorithms", "WyborWariantu_koszt", 1);
    u.WyborWariantow_Normalizacja = ini.ReadBool("Algorithms", "WyborWariantow_Normalizacja", true);
    u.PokazOknoPrzeszukiwania = ini.ReadBool("Opcje", "Okno_Przeszukiwania", true);
    w.Edit_OperationDescription = ini.ReadString("Scheduling Options", "Operation Description", "0.1.38");
    w.Gantt_ShowTitle = ini.ReadBool("Gantt Options", "Show_title", true);
    w.WykresGantta_PokazZleceniaTylkoZeStatusemP = ini.ReadBool("Gantt Options", "PokazZleceniaTylkoZeStatusemP", false);
    w.KoloryOperacjiWgZlecen = ini.ReadBool("Gantt Options", "KoloryOperacjiWGZlecen", true);
    w.KoloryOperacjiPracWgGrupKompetencji = ini.ReadBool("Gantt Options", "KoloryOperacjiPracWgGrupKompetencji", false);
    w.KoloryTPZ = ini.ReadBool("Gantt Options", "KoloryTpz", true);
    w.WykresGantta_ZleceniaBjakPrzerwy = ini.ReadBool("Gantt Options", "ZleceniaBjakPrzerwy", false);
    w.ZaznaczajObramowaniePol = ini.ReadBool("Gantt Options", "ZaznaczajObramowaniePol", true);
    w.ZaznaczajPolaczeniaPol = ini.ReadBool("Gantt Options", "ZaznaczajPolaczeniaPol", true);
    w.ZaznaczajPoleElipsa = ini.ReadBool("Gantt Options", "ZaznaczajPoleElipsa", true);
    // The full write uses OpisPrzerw/OpisTpz; the read looks for OpisyPrzerw/OpisyTpz.
    w.OpisPrzerw = ini.ReadBool("Gantt Options", "OpisyPrzerw", true);
    w.OpisTpz = ini.ReadBool("Gantt Options", "OpisyTpz", true);
    w.OdZera = ini.ReadBool("Gantt Options", "WykresOdZera", true);
    u.UseSetupTimes = ini.ReadBool("Scheduling Options", "UseSetupTimes", false);
    u.UseHRPlanning = ini.ReadBool("Scheduling Options", "UseHRPlanning", true);
    u.UseCalendars = ini.ReadBool("Scheduling Options", "UseCalendars", true);
    u.UseWydajnoscWgKalendarza = ini.ReadBool("Scheduling Options", "UseWydajnoscWgKalendarza", true);
    u.MetodaSortowaniaProcesowPoprzednikow =
        ini.ReadString("Scheduling Options", "MetodaSortowaniaProcesowPoprzednikow", "MaxTOstOp");
    u.OkresPozytywnyZaKalendarzem = ini.ReadBool("Scheduling Options", "OkresPozytywnyZaKalendarzem", true);
    u.NiezgodnoscPokryciaTerminowWGrupachZasobow =
        ini.ReadInteger("Scheduling Options", "NiezgodnoscPokryciaTerminowWGrupachZasobow", 100);
    // Same rule as CzytajLiczbeWatkow: missing or non-integer gives 0, and negative gives 0.
    u.LiczbaWatkow = std::max(0, ini.ReadInteger("Scheduling Options", "Threads", 0));
    os.UstawieniaINI_MZ.Algorithm_MZ = ini.ReadBool("Algorithms", "Algorithm_MZ", false);
    os.UstawieniaINI_MZ.UstalonyCyklRozpOperacji = ini.ReadBool("Scheduling Options", "UstalonyCyklRozpOperacji", false);
    // The cycle value is taken as stored, with no clamp.
    os.UstawieniaINI_MZ.MZCykl = ini.ReadInteger("Scheduling Options", "MZCyklRozpOperacji", 0);
    os.UstawieniaINI_MZ.InterfejsMZ = ini.ReadBool("Scheduling Options", "Interfejs_MZ", false);
    {
        Ustawienia_INI_MZ& mz = os.UstawieniaINI_MZ;
        // A default-constructed Ustawienia_INI_MZ supplies the defaults of the MZ section, so they
        // follow the struct's own initialisers.
        const Ustawienia_INI_MZ d;
        // Only the exact text "dowolne" (compared with case) turns fixed threads off; a missing
        // key or any other spelling keeps them fixed.
        mz.NitkiUstalone = ini.ReadString("MZ", "UkladNitek", "ustalone") != "dowolne";
        // Out-of-range counts are pulled to the nearest bound: 20000 gives 10000, -5 gives 0.
        mz.LiczbaNitek = std::clamp(ini.ReadInteger("MZ", "LiczbaNitek", d.LiczbaNitek), 0, 10000);
        // An unreadable capacity is 24.
        mz.PojemnoscNitki = ini.ReadInteger("MZ", "PojemnoscNitki", 24);
        // A missing key or one with an empty value falls back to the struct's default rather than
        // to 24. Only a present, non-empty text that is not an integer keeps the 24 from the line
        // before.
        if (ini.ReadString("MZ", "PojemnoscNitki", "").empty()) mz.PojemnoscNitki = d.PojemnoscNitki;
        // A missing or empty weight gives the default. Otherwise strtod must consume the whole
        // text and give a finite number: "0.5" gives 0.5, while "0.5x", "inf" or "nan" give the
        // default.
        auto waga = [&](const char* klucz, double dom) {
            const std::string t = ini.ReadString("MZ", klucz, "");
            char* koniec = nullptr;
            const double v = t.empty() ? dom : std::strtod(t.c_str(), &koniec);
            // When t is empty, v already holds dom, so the first test returns it unchanged.
            return (t.empty() || (koniec && *koniec == 0 && std::isfinite(v))) ? v : dom;
        };
        mz.WagaSumWZ = waga("SumWZ", d.WagaSumWZ);
        mz.WagaRozNor = waga("RozNor", d.WagaRozNor);
        mz.WagaMaxZloz = waga("MaxZloz", d.WagaMaxZloz);
        mz.WagaMeanW = waga("MeanW", d.WagaMeanW);
        mz.ProceduraKlasyfikatora = ini.ReadString("MZ", "Procedura", d.ProceduraKlasyfikatora);
        // A negative iteration count becomes 0.
        mz.LiczbaIteracji = std::max(0, ini.ReadInteger("MZ", "LiczbaIteracji", 0));
        mz.UsuwajIdentyczne = ini.ReadBool("MZ", "UsuwajIdentyczne", d.UsuwajIdentyczne);
    }
    // The key is looked up with exactly this spelling, including the spaces.
    u.ShedulingStrategyEnabled = ini.ReadBool("Scheduling Options", "Sheduling Strategy Enabled", true);
    u.iWybranejNazwyZleceniaP = ini.ReadInteger("Wyswietlanie", "iWybranejNazwyZleceniaP", 0);
    u.iWybranejNazwyPracownika = ini.ReadInteger("Wyswietlanie", "iWybranejNazwyPracownika", 0);
    u.iWybranejNazwyProcesuT = ini.ReadInteger("Wyswietlanie", "iWybranejNazwyProcesuT", 0);
    u.iWybranejNazwyStanowiska = ini.ReadInteger("Wyswietlanie", "iWybranejNazwyStanowiska", 0);
    u.iWybranejNazwyStanowiska_Operacje_TjTpzKoszt =
        ini.ReadInteger("Wyswietlanie", "iWybranejNazwyStanowiska_Operacje_TjTpzKoszt", 0);
    u.iWybranejNazwyStanowiska_WykresGantta = ini.ReadInteger("Wyswietlanie", "iWybranejNazwyStanowiska_WykresGantta", 0);
    u.iWybranejNazwyZleceniaDH = ini.ReadInteger("Wyswietlanie", "iWybranejNazwyZleceniaDH", 0);
    u.iWybranejNazwyOperacji = ini.ReadInteger("Wyswietlanie", "iWybranejNazwyOperacji", 0);
    u.iWybranejNazwyProcesow_StrukturyProcesow =
        ini.ReadInteger("Wyswietlanie", "iWybranejNazwyProcesow_StrukturyProcesow", 0);
    // The full read writes the user name and the test switch back. The test switch is the
    // one the load-time read took from this file, so a file saying Test=1 keeps it.
    IniFile out(path);
    // og.User is not read by this function; whatever the caller holds is what gets stored.
    out.WriteString("Main", "User", og.User);
    out.WriteBool("Main", "Test", os.Wlasciciel.Test);
    // The result of Save is not checked, so a file that cannot be written does not change anything
    // this function filled in.
    out.Save();
}

// Starts from the file's current content, so entries this function does not write, such as Owner,
// [Results], [MZ] and several Gantt keys, keep their stored values. It returns Save's result.
bool INI_Save(const UstawieniaZPliku& os, const UstawieniaOgolne& og, const std::string& path) {
    IniFile ini(path);
    const auto& u = os.UstawieniaINI;
    const auto& w = os.UstawieniaINI_wykresy;
    const auto& g = os.UstGenDanych;
    ini.WriteString("Main", "SymbolPakietu", og.SymbolPakietu);
    ini.WriteString("Main", "Default Language", og.Language);
    ini.WriteString("Main", "User", og.User);
    ini.WriteString("Main", "Zakladka", og.Zakladka);
    // The test switch comes from os.Wlasciciel, the same source INI_Open writes back.
    ini.WriteBool("Main", "Test", os.Wlasciciel.Test);
    // The generator counts are written here, but INI_Open reads only the two parallel limits of
    // [Generator].
    ini.WriteInteger("Generator", "NumberOfResources", og.NumberOfResources);
    ini.WriteInteger("Generator", "NumberOfProcesses", og.NumberOfProcesses);
    ini.WriteInteger("Generator", "NumberOfOrders", og.NumberOfOrders);
    ini.WriteInteger("Generator", "NumberOfOperationsMin", og.NumberOfOperationsMin);
    ini.WriteInteger("Generator", "NumberOfOperations", og.NumberOfOperations);
    ini.WriteInteger("Generator", "NumberOfWorkersGroups", og.NumberOfWorkersGroups);
    ini.WriteInteger("Generator", "NumberOfWorkers", og.NumberOfWorkers);
    ini.WriteInteger("Generator", "ParallelMin", g.ParallelOpMin);
    ini.WriteInteger("Generator", "ParallelMax", g.ParallelOpMax);
    // Section names are kept in locals so each block writes into one section; IniFile creates a
    // section the first time a key is written to it.
    const char* so = "Scheduling Options";
    ini.WriteBool(so, "UseSetupTimes", u.UseSetupTimes);
    ini.WriteBool(so, "UseHRPlanning", u.UseHRPlanning);
    ini.WriteBool(so, "UseCalendars", u.UseCalendars);
    ini.WriteBool(so, "UseWydajnoscWgKalendarza", u.UseWydajnoscWgKalendarza);
    ini.WriteBool(so, "OkresPozytywnyZaKalendarzem", u.OkresPozytywnyZaKalendarzem);
    ini.WriteInteger(so, "NiezgodnoscPokryciaTerminowWGrupachZasobow", u.NiezgodnoscPokryciaTerminowWGrupachZasobow);
    ini.WriteInteger(so, "Threads", u.LiczbaWatkow);
    ini.WriteBool(so, "2_przejscie_backward", os.Force_backward);
    ini.WriteBool(so, "CzasProporcjonalnyDoLiczbyZasobow_ObcinanieCzasowDoNajszybszejGrupy",
                  u.CzasProporcjonalnyDoLiczbyZasobow_ObcinanieCzasowDoNajszybszejGrupy);
    ini.WriteBool(so, "UstalonyCyklRozpOperacji", os.UstawieniaINI_MZ.UstalonyCyklRozpOperacji);
    ini.WriteInteger(so, "MZCyklRozpOperacji", os.UstawieniaINI_MZ.MZCykl);
    ini.WriteBool(so, "Interfejs_MZ", os.UstawieniaINI_MZ.InterfejsMZ);
    ini.WriteString(so, "Operation Description", w.Edit_OperationDescription);
    ini.WriteString(so, "MetodaSortowaniaProcesowPoprzednikow", u.MetodaSortowaniaProcesowPoprzednikow);
    ini.WriteBool("Opcje", "Okno_Przeszukiwania", u.PokazOknoPrzeszukiwania);
    ini.WriteInteger("Navigation Panel", "ActivePageIndex", og.NavigationActivePageIndex);
    const char* al = "Algorithms";
    ini.WriteInteger(al, "SposobWyboruWariantuOperacji", u.SposobWyboruWariantuOperacji);
    ini.WriteInteger(al, "OpcjaPriorytetuZasobuKtoryByl", u.OpcjaPriorytetuZasobuKtoryByl);
    ini.WriteInteger(al, "WyborWariantu_t", u.WyborWariantu_t);
    ini.WriteInteger(al, "WyborWariantu_tpz", u.WyborWariantu_tpz);
    ini.WriteInteger(al, "WyborWariantu_koszt", u.WyborWariantu_koszt);
    ini.WriteBool(al, "WyborWariantow_Normalizacja", u.WyborWariantow_Normalizacja);
    ini.WriteBool(al, "Algorithm_List", u.Algorithm_List);
    ini.WriteBool(al, "Algorithm_ListOP", u.Algorithm_List_OP);
    ini.WriteBool(al, "Algorithm_revList", u.Algorithm_revList);
    ini.WriteBool(al, "Algorithm_minPR", u.Algorithm_minPR);
    ini.WriteBool(al, "Algorithm_maxPR", u.Algorithm_maxPR);
    ini.WriteBool(al, "Algorithm_EDD", u.Algorithm_EDD);
    ini.WriteBool(al, "Algorithm_LDD", u.Algorithm_LDD);
    ini.WriteBool(al, "Algorithm_LPT", u.Algorithm_LPT);
    ini.WriteBool(al, "Algorithm_SPT", u.Algorithm_SPT);
    ini.WriteBool(al, "Algorithm_Gupta", u.Algorithm_Gupta);
    ini.WriteBool(al, "Algorithm_Palmer", u.Algorithm_Palmer);
    ini.WriteBool(al, "Algorithm_Random", u.Algorithm_Random);
    ini.WriteBool(al, "Algorithm_Random_UsunIdentyczneRozwiazania", u.RandomUsunIdentyczneRozwiazania);
    ini.WriteBool(al, "Random_Operacje", u.Random_Operacje);
    // The key contains spaces; IniFile keeps them, because only blanks around the key and the
    // value are trimmed.
    ini.WriteInteger(al, "Algorithm_Random Liczba iteracji", u.RandomLiczbaIteracji);
    ini.WriteBool(al, "Algorithm_MZ", os.UstawieniaINI_MZ.Algorithm_MZ);
    ini.WriteBool(al, "Algorithm_MR", u.Algorithm_Mrowkowy);
    ini.WriteBool(al, "Algorithm_Poprawa", u.Algorithm_Poprawa);
    const char* go = "Gantt Options";
    ini.WriteBool(go, "KoloryOperacjiWGZlecen", w.KoloryOperacjiWgZlecen);
    ini.WriteBool(go, "KoloryOperacjiPracWgGrupKompetencji", w.KoloryOperacjiPracWgGrupKompetencji);
    ini.WriteBool(go, "KoloryTpz", w.KoloryTPZ);
    ini.WriteBool(go, "OpisPrzerw", w.OpisPrzerw);
    ini.WriteBool(go, "OpisTpz", w.OpisTpz);
    ini.WriteBool(go, "WykresOdZera", w.OdZera);
    const char* wy = "Wyswietlanie";
    ini.WriteInteger(wy, "iWybranejNazwyZleceniaP", u.iWybranejNazwyZleceniaP);
    ini.WriteInteger(wy, "iWybranejNazwyPracownika", u.iWybranejNazwyPracownika);
    ini.WriteInteger(wy, "iWybranejNazwyProcesuT", u.iWybranejNazwyProcesuT);
    ini.WriteInteger(wy, "iWybranejNazwyStanowiska", u.iWybranejNazwyStanowiska);
    ini.WriteInteger(wy, "iWybranejNazwyStanowiska_Operacje_TjTpzKoszt", u.iWybranejNazwyStanowiska_Operacje_TjTpzKoszt);
    ini.WriteInteger(wy, "iWybranejNazwyStanowiska_WykresGantta", u.iWybranejNazwyStanowiska_WykresGantta);
    ini.WriteInteger(wy, "iWybranejNazwyZleceniaDH", u.iWybranejNazwyZleceniaDH);
    ini.WriteInteger(wy, "iWybranejNazwyOperacji", u.iWybranejNazwyOperacji);
    ini.WriteInteger(wy, "iWybranejNazwyProcesow_StrukturyProcesow", u.iWybranejNazwyProcesow_StrukturyProcesow);
    // True only when the file opened and the stream was still good after every line was written.
    return ini.Save();
}

}  // namespace zorv
