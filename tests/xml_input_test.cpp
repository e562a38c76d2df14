// Reading the host's XML exchange file into records: what is read, what is ignored, and
// the errors that name where the document is wrong.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "exchange/xml_input.h"

namespace zorv {
namespace {

// The sample mixes elements that are read with ones that must be skipped: an unknown element with
// a child, a Zasob with no children, an empty DataStartMin, an Operacja with no Zasob, and a
// Pojemnosc padded with spaces.
const char* kPlik = R"(<?xml version="1.0" encoding="UTF-8"?>
<Dane>
  <DataStart>2026-12-01 06:00</DataStart>
  <Nieznany><Cokolwiek/></Nieznany>
  <Kalendarz>
    <Zasob ID="M1"><Rodzaj>Tokarka</Rodzaj><Pojemnosc> 1 </Pojemnosc><Wydajnosc>50</Wydajnosc>
      <CzasWolny Od="0" Do="100"/><CzasWolny Od="150" Do="200"/></Zasob>
    <Zasob ID="pusty"/>
    <Zasob ID="M2"><Pojemnosc>2</Pojemnosc></Zasob>
  </Kalendarz>
  <ZleceniaDoPlanowania>
    <Zlecenie ID="Z1"><Strategia>Backward</Strategia><DataStartMin/><DataStopMax>900</DataStopMax>
      <Operacja ID="101">
        <Grupa ID="1"><Zasob ID="M1"><Czas>10</Czas></Zasob><Zasob ID="M2"><Czas>12</Czas></Zasob></Grupa>
        <Grupa ID="2"><Zasob ID="P1"/></Grupa>
      </Operacja>
    </Zlecenie>
  </ZleceniaDoPlanowania>
  <OperacjeZaplanowane>
    <Operacja ID="900"><Zasob ID="M2"><DataStart>30</DataStart><DataStop>60</DataStop></Zasob></Operacja>
    <Operacja ID="901"><Inny/></Operacja>
  </OperacjeZaplanowane>
  <Relacje><Relacja><OperacjaNad>102</OperacjaNad><OperacjaPod>101</OperacjaPod><Procent>50</Procent></Relacja></Relacje>
</Dane>)";

TEST(XmlInput, ReadsTheNamedElementsAndIgnoresTheRest) {
    auto w = CzytajDaneXML(kPlik);
    // The streamed message is evaluated only when the assertion fails, so std::get<BladXML> runs
    // only when the variant really holds an error.
    ASSERT_TRUE(std::holds_alternative<TDaneXML>(w)) << std::get<BladXML>(w).Tekst();
    const TDaneXML& d = std::get<TDaneXML>(w);
    EXPECT_EQ(d.DataStart, "2026-12-01 06:00");
    ASSERT_EQ(d.Zasoby.size(), 2u);  // the one without children is not read
    EXPECT_EQ(d.Zasoby[0].Id, "M1");
    EXPECT_EQ(d.Zasoby[0].Rodzaj, "Tokarka");
    // The text " 1 " must read as 1, so spaces around a number are expected to be trimmed.
    EXPECT_EQ(d.Zasoby[0].Pojemnosc, 1);
    EXPECT_EQ(d.Zasoby[0].Wydajnosc, 50);
    ASSERT_EQ(d.Zasoby[0].Wolne.size(), 2u);
    EXPECT_EQ(d.Zasoby[0].Wolne[1].Od, 150);
    EXPECT_EQ(d.Zasoby[0].Wolne[1].Do, 200);
    // M2 has no Wydajnosc element, so the optional stays empty rather than defaulting to 0.
    EXPECT_FALSE(d.Zasoby[1].Wydajnosc.has_value());
    ASSERT_EQ(d.Zlecenia.size(), 1u);
    const auto& z = d.Zlecenia[0];
    EXPECT_EQ(z.Strategia, "Backward");
    EXPECT_FALSE(z.DataStartMin.has_value());  // empty element
    EXPECT_EQ(z.DataStopMax, 900);
    ASSERT_EQ(z.Operacje.size(), 1u);
    EXPECT_EQ(z.Operacje[0].Id, 101);
    ASSERT_EQ(z.Operacje[0].Grupy.size(), 2u);
    // Index 1 in group 1 is M2, whose Czas is 12.
    EXPECT_EQ(z.Operacje[0].Grupy[0].Zasoby[1].Czas, 12);
    EXPECT_FALSE(z.Operacje[0].Grupy[1].Zasoby[0].Czas.has_value());  // a worker group has no times
    ASSERT_EQ(d.Zaplanowane.size(), 2u);
    EXPECT_EQ(d.Zaplanowane[0].Zasob, "M2");
    EXPECT_EQ(d.Zaplanowane[0].DataStop, 60);
    EXPECT_FALSE(d.Zaplanowane[1].Zasob.has_value());  // goes to the unknown workstation
    ASSERT_EQ(d.Relacje.size(), 1u);
    // Operation 102 appears in no Zlecenie, yet the Relacja is still kept, so relations are not
    // checked against the orders here.
    EXPECT_EQ(d.Relacje[0].Nad, 102);
    EXPECT_EQ(d.Relacje[0].Pod, 101);
    EXPECT_EQ(d.Relacje[0].Procent, 50);
}

// Each bad document fails with the place and the fault named; none crashes or hangs.
TEST(XmlInput, BadDocumentsNameTheFault) {
    struct Przypadek {
        std::string tekst;
        std::string oczekiwane;  // a piece of the message
    };
    // The DataStart text "x" is not a number but still passes, which lets each later case get past
    // the DataStart check and fail in the section it tests.
    const std::string glowa = "<D><DataStart>x</DataStart>";
    // The expected pieces name the failing path with its ID, or a 1-based index as in Relacja[1],
    // plus the bad value. A document declaring a DOCTYPE is refused outright. A Do of 9999999999
    // does not fit 32 bits. The unsupported encoding is reported in lower case.
    const Przypadek przypadki[] = {
        {"to nie XML", "nie jest poprawny XML"},
        {"<D><DataStart>1</DataStart>", "nie jest poprawny XML"},
        {"<D><Kalendarz/></D>", "brak elementu DataStart"},
        {R"(<!DOCTYPE D [<!ENTITY a "aaaa"><!ENTITY b "&a;&a;&a;">]><D><DataStart>&b;</DataStart></D>)",
         "DOCTYPE"},
        {glowa + "<Kalendarz><Zasob ID=\"M1\"><Pojemnosc>dwa</Pojemnosc></Zasob></Kalendarz></D>",
         "Kalendarz/Zasob[ID=M1]/Pojemnosc: \"dwa\" nie jest liczbą całkowitą"},
        {glowa + "<Kalendarz><Zasob ID=\"M1\"><Rodzaj/></Zasob></Kalendarz></D>", "brak elementu Pojemnosc"},
        {glowa + "<Kalendarz><Zasob ID=\"M1\"><Pojemnosc>1</Pojemnosc><CzasWolny Od=\"0\" Do=\"9999999999\"/>"
                 "</Zasob></Kalendarz></D>",
         "Od i Do"},
        {glowa + "<ZleceniaDoPlanowania><Zlecenie ID=\"Z\"><Operacja ID=\"a1\"><Grupa/></Operacja></Zlecenie>"
                 "</ZleceniaDoPlanowania></D>",
         "ID operacji \"a1\""},
        {glowa + "<ZleceniaDoPlanowania><Zlecenie ID=\"Z\"><Operacja ID=\"1\"><Grupa ID=\"1\"><Zasob ID=\"M\"/>"
                 "</Grupa></Operacja></Zlecenie></ZleceniaDoPlanowania></D>",
         "Zasob[ID=M]: brak elementu Czas"},
        {glowa + "<Relacje><Relacja><OperacjaNad>1</OperacjaNad><OperacjaPod>2</OperacjaPod></Relacja></Relacje></D>",
         "Relacje/Relacja[1]: brak elementu Procent"},
        {"<?xml version='1.0' encoding='KOI8-R'?>" + glowa + "</D>", "kodowanie \"koi8-r\" nie jest obsługiwane"},
    };
    // A match is a substring search, so a message may carry more text around the expected piece.
    for (const Przypadek& c : przypadki) {
        // The trace attaches the failing input to every assertion message inside this iteration.
        SCOPED_TRACE(c.tekst);
        auto w = CzytajDaneXML(c.tekst);
        ASSERT_TRUE(std::holds_alternative<BladXML>(w));
        EXPECT_NE(std::get<BladXML>(w).Tekst().find(c.oczekiwane), std::string::npos) << std::get<BladXML>(w).Tekst();
    }
}

// The encodings hosts write: the Polish code pages are read by their declaration, the
// others by the parser (ISO-8859-1 here), all into UTF-8.
TEST(XmlInput, DeclaredEncodingsAreRead) {
    struct Przypadek {
        const char* kodowanie;
        std::string bajty;
        const char* utf8;
    };
    // Each case pairs raw bytes in the declared encoding with the UTF-8 text they must become.
    const Przypadek przypadki[] = {
        {"windows-1250", "\xA5\xB9\xC6\xE6\xCA\xEA\xA3\xB3\xD1\xF1\xD3\xF3\x8C\x9C\x8F\x9F\xAF\xBF", "ĄąĆćĘęŁłŃńÓóŚśŹźŻż"},
        {"ISO-8859-2", "\xA1\xB1\xC6\xE6\xCA\xEA\xA3\xB3\xD1\xF1\xD3\xF3\xA6\xB6\xAC\xBC\xAF\xBF", "ĄąĆćĘęŁłŃńÓóŚśŹźŻż"},
        {"ISO-8859-1", "\xC4\xF6\xFC", "Äöü"},
        {"UTF-8", "Łódź", "Łódź"},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.kodowanie);
        // The bytes go into the ID attribute, so the decoded text comes back through Zasoby[0].Id.
        const std::string tekst = std::string("<?xml version=\"1.0\" encoding=\"") + c.kodowanie +
                                  "\"?><D><DataStart>2026-03-02</DataStart><Kalendarz><Zasob ID=\"" + c.bajty +
                                  "\"><Pojemnosc>1</Pojemnosc></Zasob></Kalendarz></D>";
        auto w = CzytajDaneXML(tekst);
        ASSERT_TRUE(std::holds_alternative<TDaneXML>(w));
        ASSERT_EQ(std::get<TDaneXML>(w).Zasoby.size(), 1u);
        EXPECT_EQ(std::get<TDaneXML>(w).Zasoby[0].Id, c.utf8);
    }
}

// Hostile shapes: nesting far deeper than any call stack could follow, and a huge attribute
// value; the reader neither crashes nor keeps more than its text limit.
TEST(XmlInput, DeepNestingAndHugeValuesAreSafe) {
    std::string gleboki = "<D><DataStart>0</DataStart><Nieznany>";
    // With 200000 levels of <a> inside an unknown element, the test expects plain success, so
    // skipping an ignored subtree must not depend on the nesting depth.
    for (int i = 0; i < 200000; ++i) gleboki += "<a>";
    for (int i = 0; i < 200000; ++i) gleboki += "</a>";
    gleboki += "</Nieznany></D>";
    auto w = CzytajDaneXML(gleboki);
    EXPECT_TRUE(std::holds_alternative<TDaneXML>(w));

    // The value has 1 << 20 = 1048576 characters, far above the text limit.
    const std::string dlugi(1 << 20, 'x');
    auto w2 = CzytajDaneXML("<D><DataStart>0</DataStart><Kalendarz><Zasob ID=\"" + dlugi +
                            "\"><Pojemnosc>1</Pojemnosc></Zasob></Kalendarz></D>");
    ASSERT_TRUE(std::holds_alternative<TDaneXML>(w2));
    // The document is still accepted, and the ID is cut to exactly kNajdluzszyTekst characters
    // instead of producing an error.
    EXPECT_EQ(std::get<TDaneXML>(w2).Zasoby.at(0).Id.size(), kNajdluzszyTekst);
}

}  // namespace
}  // namespace zorv
