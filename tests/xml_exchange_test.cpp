// The XML exchange path end to end: the model built from the host's file, the load's
// failures, the planned-times file and where it goes, and a plant planned through the file
// interface checked against its input and against the same plant given as JSON.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "control/controller.h"
#include "control/file_interface.h"
#include "control/globals.h"
#include "control/intake.h"
#include "control/output.h"
#include "exchange/feasibility.h"
#include "exchange/json_form.h"
#include "exchange/xml_check.h"
#include "exchange/xml_output.h"
#include "knowledge/history.h"
#include "model/calendars.h"
#include "model/production_program.h"
#include "model/production_system.h"
#include "util/timebase.h"

namespace zorv {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// A folder of its own per test, removed afterwards.
class XmlExchange : public ::testing::Test {
   protected:
    void SetUp() override {
        char tmpl[] = "/tmp/zorv-xml-test-XXXXXX";
        dir_ = mkdtemp(tmpl);
        InitLibrary();
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string Path(const std::string& name) const { return dir_ + "/" + name; }
    // Loads a document (root, DataStart and the given sections) without generating.
    bool Load(const std::string& sections, const std::string& name = "plant.xml") {
        WriteFile(Path(name), "<?xml version=\"1.0\"?><Plant><DataStart>2026-03-02T06:00</DataStart>" + sections +
                                  "</Plant>");
        return WczytajPlikXML(Path(name));
    }
    std::string dir_;
};

// "Przerwa(a-b)" names of a workstation calendar's non-working periods, in order.
std::vector<std::string> Przerwy(const std::string& idStanowiska) {
    std::vector<std::string> v;
    const TStanowisko* ws = SystemProdukcyjny().StanowiskoById(idStanowiska);
    if (!ws || !ws->wKalendarza) return v;
    for (const auto& o : ws->wKalendarza->ListaOkresowNiecykl) {
        EXPECT_FALSE(o->Pozytywny);
        v.push_back(o->Nazwa);
    }
    return v;
}

// Operation Ids of every process, in process order.
std::vector<std::vector<std::string>> Procesy() {
    std::vector<std::vector<std::string>> v;
    for (const auto& p : ProgramProdukcji().ListaProcesowT) {
        v.emplace_back();
        for (const auto& op : p->ListaOperacjiTechnol) v.back().push_back(op->Id);
    }
    return v;
}

const char* kOneOperation =
    "<ZleceniaDoPlanowania><Zlecenie ID='Z'><Strategia>Forward</Strategia>"
    "<Operacja ID='1'><Grupa ID='1'><Zasob ID='M'><Czas>5</Czas></Zasob></Grupa></Operacja>"
    "</Zlecenie></ZleceniaDoPlanowania>";

TEST_F(XmlExchange, FreeIntervalsLeaveTheirGapsAsBreaks) {
    struct Case {
        const char* wolne;
        std::vector<std::string> przerwy;
    };
    const Case cases[] = {
        {"", {"Przerwa(0-2147483647)"}},  // no free time: blocked for the whole horizon
        {"<CzasWolny Od='0' Do='100'/><CzasWolny Od='100' Do='200'/>", {"Przerwa(200-2147483647)"}},
        {"<CzasWolny Od='0' Do='100'/><CzasWolny Od='150' Do='200'/>",
         {"Przerwa(100-150)", "Przerwa(200-2147483647)"}},
        {"<CzasWolny Od='30' Do='100'/>", {"Przerwa(0-30)", "Przerwa(100-2147483647)"}},
        // an interval inside the previous one moves the running end back
        {"<CzasWolny Od='0' Do='100'/><CzasWolny Od='20' Do='50'/>", {"Przerwa(50-2147483647)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wolne);
        InitLibrary();
        ASSERT_TRUE(Load(std::string("<Kalendarz><Zasob ID='M'><Rodzaj>R</Rodzaj><Pojemnosc>1</Pojemnosc>") + c.wolne +
                         "</Zasob></Kalendarz>" + kOneOperation));
        EXPECT_EQ(Przerwy("M"), c.przerwy);
    }
}

TEST_F(XmlExchange, WorkstationsVariantsWorkersAndPlannedOperations) {
    ASSERT_TRUE(Load(
        "<Kalendarz><Zasob ID='A'><Rodzaj>Toczenie</Rodzaj><Pojemnosc>0</Pojemnosc><CzasWolny Od='0' Do='99'/></Zasob>"
        "<Zasob ID='B'><Pojemnosc>2</Pojemnosc><Wydajnosc>50</Wydajnosc><CzasWolny Od='0' Do='99'/></Zasob>"
        "<Zasob ID='C'><Pojemnosc>1</Pojemnosc><Wydajnosc>125</Wydajnosc><CzasWolny Od='0' Do='99'/></Zasob>"
        "</Kalendarz><ZleceniaDoPlanowania><Zlecenie ID='Z'><Strategia>Forward</Strategia>"
        "<Operacja ID='1'><Grupa ID='1'><Zasob ID='A'><Czas>10</Czas></Zasob><Zasob ID='B'><Czas>10</Czas></Zasob>"
        "<Zasob ID='C'><Czas>10</Czas></Zasob></Grupa><Grupa ID='g'><Zasob ID='B'/><Zasob ID='nowy'/></Grupa></Operacja>"
        "<Operacja ID='2'><Grupa ID='1'><Zasob ID='A'><Czas>7</Czas></Zasob></Grupa><Grupa ID='h'><Zasob ID='B'/></Grupa>"
        "</Operacja></Zlecenie></ZleceniaDoPlanowania>"
        "<OperacjeZaplanowane><Operacja ID='90'><Zasob ID='B'><DataStart>40</DataStart><DataStop>70</DataStop></Zasob>"
        "</Operacja><Operacja ID='91'><Uwaga/></Operacja></OperacjeZaplanowane>"));
    const TSystemProdukcyjny& sys = SystemProdukcyjny();
    EXPECT_EQ(sys.StanowiskoById("A")->Workcenter, "Toczenie");
    EXPECT_EQ(sys.StanowiskoById("A")->Pojemnosc, 1);  // a capacity below 1 counts as 1
    EXPECT_EQ(sys.StanowiskoById("B")->Pojemnosc, 2);
    EXPECT_EQ(sys.DaneZ, "XML-Corvane ver. ze zleceniami");

    const TOperacjaTech* op1 = ProgramProdukcji().OpTechById("1");
    ASSERT_NE(op1, nullptr);
    ASSERT_EQ(op1->ListaWariantow.size(), 3u);
    EXPECT_EQ(op1->ListaWariantow[0]->t, 10);  // efficiency 100
    EXPECT_EQ(op1->ListaWariantow[1]->t, 5);   // 50
    EXPECT_EQ(op1->ListaWariantow[2]->t, 12);  // 125: 12.5, half to even
    EXPECT_TRUE(op1->Preemption);

    // worker groups: a competence group per operation and group, one worker per workstation
    ASSERT_EQ(op1->ListaKompetencji.size(), 1u);
    EXPECT_EQ(op1->ListaKompetencji[0]->wGrupyKompetencji->Id, "1_g");
    EXPECT_EQ(op1->ListaKompetencji[0]->wGrupyKompetencji->ListaKompetencji.size(), 2u);
    EXPECT_EQ(op1->ListaKompetencji[0]->tWlasny, -1);
    const TOperacjaTech* op2 = ProgramProdukcji().OpTechById("2");
    EXPECT_EQ(op2->ListaKompetencji[0]->wPracownika, op1->ListaKompetencji[0]->wPracownika);
    EXPECT_EQ(sys.ListaPracownikow.size(), 2u);  // B and the workstation made for "nowy"
    ASSERT_NE(sys.StanowiskoById("nowy"), nullptr);

    const TOperacjaTech* planowana = ProgramProdukcji().OpTechById("90");
    ASSERT_TRUE(planowana->CorvaneZaplanowana);
    EXPECT_EQ(planowana->ListaWariantow[0]->wStanowiska->Id, "B");
    EXPECT_EQ(planowana->ListaWariantow[0]->t, 30);
    const TOperacjaTech* bezZasobu = ProgramProdukcji().OpTechById("91");
    ASSERT_NE(bezZasobu, nullptr);
    EXPECT_EQ(bezZasobu->ListaWariantow[0]->wStanowiska->Id, "00000");
    EXPECT_EQ(bezZasobu->ListaWariantow[0]->wStanowiska->Nazwa, "00000zasób nieznany");
}

std::string Relacja(const char* nad, const char* pod, const char* procent = "100") {
    return std::string("<Relacja><OperacjaNad>") + nad + "</OperacjaNad><OperacjaPod>" + pod +
           "</OperacjaPod><Procent>" + procent + "</Procent></Relacja>";
}

std::string Operacje(std::initializer_list<const char*> ids) {
    std::string s = "<ZleceniaDoPlanowania><Zlecenie ID='Z'><Strategia>Forward</Strategia>";
    for (const char* id : ids)
        s += std::string("<Operacja ID='") + id + "'><Grupa ID='1'><Zasob ID='M'><Czas>5</Czas></Zasob></Grupa></Operacja>";
    return s + "</Zlecenie></ZleceniaDoPlanowania>";
}

TEST_F(XmlExchange, RelationsCutTheOperationsIntoNumberedChains) {
    // A -> B -> C given in the order C, A, B: one process A, B, C numbered 10, 20, 30
    std::string rel = "<Relacje>";
    rel += Relacja("2", "1", "50");
    rel += Relacja("3", "2");
    ASSERT_TRUE(Load(Operacje({"3", "1", "2"}) + rel + "</Relacje>"));
    ASSERT_EQ(Procesy(), (std::vector<std::vector<std::string>>{{"1", "2", "3"}}));
    const TProcesTech* p = ProgramProdukcji().ListaProcesowT[0].get();
    EXPECT_EQ(p->Id, "P1");
    for (size_t k = 0; k < 3; ++k) EXPECT_EQ(p->ListaOperacjiTechnol[k]->NrOperacji, int32_t(10 * (k + 1)));
    EXPECT_EQ(p->ListaOperacjiTechnol[0]->ListaWariantow[0]->NastepnaPoProcentach, 50);
    ASSERT_EQ(ProgramProdukcji().ListaZlecenP.size(), 1u);

    // 1 precedes 2 and 3: its process ends after it, and both successors wait for it
    InitLibrary();
    rel = "<Relacje>";
    rel += Relacja("2", "1");
    rel += Relacja("3", "1");
    rel += Relacja("4", "2");
    ASSERT_TRUE(Load(Operacje({"1", "2", "3", "4"}) + rel + "</Relacje>"));
    const auto procesy = Procesy();
    ASSERT_EQ(procesy, (std::vector<std::vector<std::string>>{{"1"}, {"3"}, {"2", "4"}}));
    const auto& lista = ProgramProdukcji().ListaProcesowT;
    EXPECT_EQ(lista[0]->ListaNastepnikowProcesu.size(), 2u);
    for (size_t i : {1u, 2u}) {
        ASSERT_EQ(lista[i]->ListaPoprzednikowProcesu.size(), 1u);
        EXPECT_EQ(lista[i]->ListaPoprzednikowProcesu[0], lista[0].get());
    }
    EXPECT_EQ(ProgramProdukcji().ListaZlecenP.size(), 2u);  // one per process without successors
}

TEST_F(XmlExchange, OrdersTakeTheirZlecenieEvenWithoutAMatchByShortId) {
    const std::string dlugie = "ZLECENIE-O-BARDZO-DLUGIM-NUMERZE-1";  // more than 20 characters
    ASSERT_TRUE(Load("<ZleceniaDoPlanowania>"
                     "<Zlecenie ID='" + dlugie + "'><Strategia>Backward</Strategia><DataStopMax>900</DataStopMax>"
                     "<Operacja ID='1'><Grupa ID='1'><Zasob ID='M'><Czas>5</Czas></Zasob></Grupa></Operacja></Zlecenie>"
                     "<Zlecenie ID='Z2'><Strategia>Forward</Strategia><DataStartMin>40</DataStartMin>"
                     "<Operacja ID='2'><Grupa ID='1'><Zasob ID='M'><Czas>5</Czas></Zasob></Grupa></Operacja></Zlecenie>"
                     "</ZleceniaDoPlanowania><OperacjeZaplanowane><Operacja ID='9'><Zasob ID='M'>"
                     "<DataStart>100</DataStart><DataStop>130</DataStop></Zasob></Operacja></OperacjeZaplanowane>"));
    std::map<std::string, const TZlecenieProd*> zlecenia;
    for (const auto& z : ProgramProdukcji().ListaZlecenP) zlecenia[z->Id] = z.get();
    ASSERT_EQ(zlecenia.size(), 3u);
    ASSERT_TRUE(zlecenia.count(dlugie));
    EXPECT_EQ(zlecenia[dlugie]->StrategiaHarm, "Backward");
    EXPECT_EQ(zlecenia[dlugie]->DDate, 900);
    EXPECT_EQ(zlecenia["Z2"]->StrategiaHarm, "Forward");
    EXPECT_EQ(zlecenia["Z2"]->RelDate, 40);
    // a process of planned operations only: its own order, fixed at the planned times
    ASSERT_TRUE(zlecenia.count("9"));
    EXPECT_EQ(zlecenia["9"]->Status, 'b');
    EXPECT_EQ(zlecenia["9"]->RelDate, 100);
    EXPECT_EQ(zlecenia["9"]->DDate, 130);
}

TEST_F(XmlExchange, AFileThatCannotBeUsedIsRejectedWithItsReason) {
    struct Case {
        const char* nazwa;
        std::string tekst;
        const char* wPowodzie;
    };
    const Case cases[] = {
        {"a.xml", "to nie jest XML", "XML"},
        {"b.xml", "<Plant><Kalendarz/></Plant>", "DataStart"},
        {"c.xml", "<Plant><DataStart>2026/03/02 6.00</DataStart></Plant>", "DataStart"},
        {"d.xml", "<Plant><DataStart>02.03.2026 06:00</DataStart><Kalendarz><Zasob ID='M'><Pojemnosc>dwa</Pojemnosc>"
                  "</Zasob></Kalendarz></Plant>", "Kalendarz/Zasob[ID=M]/Pojemnosc"},
        {"e.xml", "<!DOCTYPE P [<!ENTITY a 'aaaa'>]><Plant><DataStart>&a;</DataStart></Plant>", "DOCTYPE"},
        // the own data file whose number file ends early, and the own XML without its time base
        {"f.mro", "49\n", "the number file ends early"},
        {"g.xml", "<?xml version='1.0'?><ZORV_XML_dane_we><Wersja>1</Wersja></ZORV_XML_dane_we>", "sekcji 1"},
        // relations in a cycle: the JSON input's report
        {"h.xml", "<Plant><DataStart>2026-03-02</DataStart>" + Operacje({"1", "2"}) + "<Relacje>" +
                      Relacja("2", "1") + Relacja("1", "2") + "</Relacje></Plant>",
         "zapętlenia"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nazwa);
        InitLibrary();
        WriteFile(Path(c.nazwa), c.tekst);
        if (std::string(c.nazwa).ends_with(".mro")) WriteFile(Path(c.nazwa) + "!", std::string("\x31\0\0", 3));
        OS().PlikIn = Path(c.nazwa);
        OS().PlikOut = Path("out.xml");
        EXPECT_FALSE(PobierzDaneZPliku());
        EXPECT_NE(OS().Uwagi.find(c.wPowodzie), std::string::npos) << OS().Uwagi;
        EXPECT_TRUE(ProgramProdukcji().ListaZlecenP.empty());
        EXPECT_FALSE(fs::exists(Path("out.xml")));  // nothing generated, nothing written
    }
    // a missing file: the dialog of the headless library picks nothing
    InitLibrary();
    OS().PlikIn = Path("brak.xml");
    EXPECT_FALSE(PobierzDaneZPliku());
    EXPECT_TRUE(OS().PlikIn.empty());
}

TEST(XmlDates, DataStartFormats) {
    const DateTime rano = EncodeDateTime({2026, 3, 2, 6, 0, 0, 0});
    for (const char* t : {"2026-03-02T06:00", "2026-03-02 06:00", "2026-03-02T06:00:00Z", " 2026-03-02T06:00:00.000 ",
                          "02.03.2026 06:00", "2.3.2026 6:00", "02/03/2026 06:00:00", "02-03-2026 06:00"}) {
        SCOPED_TRACE(t);
        ASSERT_TRUE(CzytajDateCzasu(t).has_value());
        EXPECT_EQ(DateTimeToMs(*CzytajDateCzasu(t)), DateTimeToMs(rano));
    }
    EXPECT_EQ(DateTimeToMs(*CzytajDateCzasu("2024-02-29")), DateTimeToMs(EncodeDateTime({2024, 2, 29, 0, 0, 0, 0})));
    for (const char* t : {"", "jutro", "2026-02-30", "2025-02-29", "31.04.2026", "2026-03-02T24:00", "2026-03-02T06:00+01:00",
                          "03/02/26", "2026-3-2", "02.03.2026T06:00", "2026-03-02 06", "2026-03-02 06:00:00 x"}) {
        SCOPED_TRACE(t);
        EXPECT_FALSE(CzytajDateCzasu(t).has_value());
    }
}

TEST(XmlOutputFile, ProposedNameAndDocumentForm) {
    EXPECT_EQ(ProponowanaNazwaWyjscia("/d/plant.xml"), "/d/plant_out.xml");
    EXPECT_EQ(ProponowanaNazwaWyjscia("/d/plant.data"), "/d/plant_out.data");
    EXPECT_EQ(ProponowanaNazwaWyjscia("/d.x/plant"), "/d.x/plant_out");
    EXPECT_EQ(ProponowanaNazwaWyjscia("/d/.plant"), "/d/.plant_out");

    const std::string doc = ZapiszWynikXML({{"10", "M&\"1<", 5, 9}});
    EXPECT_EQ(doc,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<APS>\n<NumerWersjiXML>1</NumerWersjiXML>\n"
              "<Operacja ID=\"10\">\n<Zasob ID=\"M&amp;&quot;1&lt;\">\n<DataStart>5</DataStart>\n"
              "<DataStop>9</DataStop>\n</Zasob>\n</Operacja>\n</APS>\n");
    auto back = CzytajWynikXML(doc);
    ASSERT_TRUE(std::holds_alternative<std::vector<WpisWynikuXML>>(back));
    const auto& w = std::get<0>(back);
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0].Zasob, "M&\"1<");
    EXPECT_EQ(w[0].DataStop, 9);
    EXPECT_EQ(ZapiszWynikXML({}), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<APS>\n<NumerWersjiXML>1</NumerWersjiXML>\n</APS>\n");
}

// The test plant (tests/data/xml-plant.xml) through the file interface: the planned
// operations as the library wrote them.
std::vector<WpisWynikuXML> Zaplanuj(const std::string& plikIn, const std::string& plikOut) {
    ParametryHarmJSON_Wczytaj(R"({"type":"uStrukturaAPS.TParametryHarmonogramu","id":1,"fields":{"WgListy":true}})");
    OS().PlikIn = plikIn;
    OS().PlikOut = plikOut;
    EXPECT_TRUE(PobierzDaneZPliku()) << OS().Uwagi;
    auto wynik = CzytajWynikXML(ReadFile(plikOut));
    if (auto* b = std::get_if<BladXML>(&wynik)) {
        ADD_FAILURE() << b->Tekst();
        return {};
    }
    return std::get<0>(wynik);
}

// The planned times of the file `plik` checked against it as `zorv check` does: every
// violation is a failure.
void BezNaruszen(const std::string& plik, const std::vector<WpisWynikuXML>& wpisy) {
    auto dane = CzytajDaneXML(ReadFile(plik));
    ASSERT_TRUE(std::holds_alternative<TDaneXML>(dane));
    const RekordyXML r = RekordyZXML(std::get<TDaneXML>(dane), &wpisy);
    const auto raport = feasibility::Check(*r.Wejscie, *r.Wyjscie);
    ASSERT_EQ(raport.size(), 1u);
    for (const auto& v : raport[0].violations) ADD_FAILURE() << feasibility::KindName(v.kind) << ": " << r.Nazwij(v.text);
}

// Per operation and resource, the merged stretches it occupies.
using Zajetosci = std::map<std::pair<std::string, std::string>, std::vector<std::pair<int32_t, int32_t>>>;
void Dodaj(Zajetosci& z, const std::string& op, const std::string& zasob, int32_t od, int32_t doCzasu) {
    auto& v = z[{op, zasob}];
    v.push_back({od, doCzasu});
    std::sort(v.begin(), v.end());
    std::vector<std::pair<int32_t, int32_t>> m;
    for (const auto& p : v)
        if (!m.empty() && p.first <= m.back().second) m.back().second = std::max(m.back().second, p.second);
        else m.push_back(p);
    v = m;
}

TEST_F(XmlExchange, PlantPlannedThroughTheFileInterfaceKeepsItsInput) {
    const std::string plik = std::string(ZORV_TEST_DATA) + "/xml-plant.xml";
    const auto wpisy = Zaplanuj(plik, Path("planned.xml"));
    ASSERT_FALSE(wpisy.empty());
    EXPECT_TRUE(OS().UwagiPlikuWyjsciowego.empty());

    // capacity, free time, relations, release dates and processing against the input
    BezNaruszen(plik, wpisy);

    Zajetosci z;
    for (const auto& w : wpisy) Dodaj(z, w.Operacja, w.Zasob, w.DataStart, w.DataStop);
    for (const auto& [klucz, v] : z) EXPECT_NE(klucz.first, "90") << "a planned operation is not written";
    // the fitter works with operation 13 on its machine, at the same times
    using Klucz = std::pair<std::string, std::string>;
    const Klucz op13W{"13", "W"}, op13M1{"13", "M1"}, op32{"32", "M3"}, op12{"12", "M3"};
    ASSERT_TRUE(z.count(op13W) && z.count(op13M1) && z.count(op32) && z.count(op12));
    EXPECT_EQ(z[op13W], z[op13M1]);
    // the backward order ends by its due date, close to it
    EXPECT_EQ(z[op32].back().second, 2400);
    // 12 -> 13 at 50 %: 13 starts when half of 12 is done
    const auto& p12 = z[op12];
    EXPECT_GE(z[op13M1].front().first, p12.front().first + (p12.back().second - p12.front().first) / 2);
}

// Operation 1001 holds workstation 21 and fitter 5007 in one box whose work stops while
// operation 704 has the fitter, and goes on after: the file shows the two stretches, so no
// resource is busy twice and no operation works longer than its time.
TEST_F(XmlExchange, AnInterruptedBoxIsWrittenAsItsStretches) {
    const std::string plik = std::string(ZORV_TEST_DATA) + "/xml-interrupted.xml";
    const auto wpisy = Zaplanuj(plik, Path("planned.xml"));
    BezNaruszen(plik, wpisy);
    Zajetosci z;
    for (const auto& w : wpisy) Dodaj(z, w.Operacja, w.Zasob, w.DataStart, w.DataStop);
    EXPECT_EQ(z[std::make_pair(std::string("1001"), std::string("21"))],
              (std::vector<std::pair<int32_t, int32_t>>{{360, 432}, {494, 551}}));
}

TEST_F(XmlExchange, PlantGivenAsJsonIsPlannedAlike) {
    const std::string plik = std::string(ZORV_TEST_DATA) + "/xml-plant.xml";
    const auto wpisy = Zaplanuj(plik, Path("planned.xml"));
    Zajetosci zXml;
    for (const auto& w : wpisy) Dodaj(zXml, w.Operacja, w.Zasob, w.DataStart, w.DataStop);

    // The same plant as the JSON input: the converted records with the due dates restored.
    auto dane = CzytajDaneXML(ReadFile(plik));
    const TDaneXML& x = std::get<TDaneXML>(dane);
    RekordyXML r = RekordyZXML(x, nullptr);
    auto& zlecenia = r.Wejscie->ZleceniaDoPlan->Items;
    for (size_t i = 0; i < zlecenia.size(); ++i)
        if (x.Zlecenia[i].DataStopMax) zlecenia[i]->DataStopMax = *x.Zlecenia[i].DataStopMax;
    InitLibrary();
    DaneWejscioweJSON_Wczytaj(json::Zapisz(*r.Wejscie));
    ASSERT_TRUE(OS().Uwagi.empty()) << OS().Uwagi;
    ParametryHarmJSON_Wczytaj(R"({"type":"uStrukturaAPS.TParametryHarmonogramu","id":1,"fields":{"WgListy":true}})");
    auto wy = json::CzytajDaneWyjsciowe(GenerujIWypisz(false));
    ASSERT_TRUE(wy);
    const THarmonogram& h = *ItemsOf(wy->Harmonogramy).front();
    Zajetosci zJson;
    for (const auto& op : ItemsOf(h.Operacje))
        for (const auto& zw : ItemsOf(op->Zasoby)) {
            auto n = r.Nazwy.find(zw->Id);
            Dodaj(zJson, std::to_string(op->Id), n != r.Nazwy.end() ? n->second : std::to_string(zw->Id), zw->DataStart,
                  zw->DataStop);
        }
    // The paths differ only where the files differ in meaning (none in this plant): the
    // workstations' occupations agree, and so do the fitter's.
    EXPECT_EQ(zJson, zXml);
}

TEST_F(XmlExchange, ThePlannedTimesGoWhereTheHostSaidOrToANewOutFile) {
    const std::string plant = Path("plant.xml");
    fs::copy_file(std::string(ZORV_TEST_DATA) + "/xml-plant.xml", plant);
    ParametryHarmJSON_Wczytaj(R"({"type":"uStrukturaAPS.TParametryHarmonogramu","id":1,"fields":{"WgListy":true}})");

    // without PlikOut: the "_out" name next to the input, written when it does not exist
    OS().PlikIn = plant;
    ASSERT_TRUE(PobierzDaneZPliku());
    const std::string out = Path("plant_out.xml");
    const std::string pierwszy = ReadFile(out);
    EXPECT_NE(pierwszy.find("<NumerWersjiXML>1</NumerWersjiXML>"), std::string::npos);
    // ... and never replaced: no one is there to confirm
    WriteFile(out, "host's own file");
    ASSERT_TRUE(PobierzDaneZPliku());
    EXPECT_EQ(ReadFile(out), "host's own file");
    EXPECT_NE(OS().UwagiPlikuWyjsciowego.find("plant_out.xml"), std::string::npos);
    // ... nor followed through a symbolic link in its place
    fs::remove(out);
    fs::create_symlink(Path("elsewhere.xml"), out);
    ASSERT_TRUE(PobierzDaneZPliku());
    EXPECT_FALSE(fs::exists(Path("elsewhere.xml")));

    // PlikOut given: written there, replacing what was there
    OS().PlikOut = Path("given.xml");
    WriteFile(OS().PlikOut, "old");
    ASSERT_TRUE(PobierzDaneZPliku());
    EXPECT_EQ(ReadFile(OS().PlikOut), pierwszy);
    EXPECT_TRUE(OS().UwagiPlikuWyjsciowego.empty());
    // a PlikOut that cannot be written: noted, the run still returns normally
    OS().PlikOut = Path("no-such-folder/given.xml");
    ASSERT_TRUE(PobierzDaneZPliku());
    EXPECT_NE(OS().UwagiPlikuWyjsciowego.find("no-such-folder"), std::string::npos);
}

}  // namespace
}  // namespace zorv
