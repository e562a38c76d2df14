// The own XML dialect: a plant written and read back, names that need escaping, the
// experts, the date-time that decides a period's start, sections that fail alone, and
// documents that are not of the dialect at all.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "control/controller.h"
#include "control/globals.h"
#include "control/intake.h"
#include "control/own_xml.h"
#include "exchange/records.h"
#include "knowledge/criteria.h"
#include "knowledge/history.h"
#include "model/calendars.h"
#include "model/production_program.h"
#include "model/production_system.h"
#include "test_documents.h"
#include "util/timebase.h"

namespace zorv {
namespace {

namespace fs = std::filesystem;
using test_documents::Group;
using test_documents::L;

using Komunikaty = std::vector<std::string>;

// A document of the dialect: the time base (time zero 2026-03-02 06:00, minutes) and `tresc`.
std::string Dokument(const std::string& tresc, const std::string& jednostka = "min (minuta)",
                     const std::string& krotnosc = "1") {
    // The root element and DaneOgolne carry the time base, and `tresc` follows DaneOgolne as
    // sibling sections. The unit and its multiple go into attributes unescaped, and the tests pass
    // either a unit name or a bare index there. Passing "" gives a document with only the time
    // base, which the reader accepts.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ZORV_XML_dane_we><Wersja>1</Wersja>"
           "<DaneOgolne Wersja=\"21\" JednostkaCzasuPodstawowa=\"" +
           jednostka + "\" JednostkaCzasuKrotnosc=\"" + krotnosc + "\" CzasZero=\"2026-03-02 06:00:00\"/>" + tresc +
           "</ZORV_XML_dane_we>";
}

// One calendar "K1" with one non-cyclic period, from the given attributes on.
std::string Kalendarz(const std::string& poczatek = "PoczatekInt=\"0\" PoczatekDT=\"\"") {
    // Only the start attributes vary, so a test can put a bad start or date-time here and make
    // just the calendar section fail. The period is non-cyclic, not positive, at efficiency 0, and
    // it ends at KoniecInt 600 base units after time zero.
    return "<BazaKalendarzy LiczbaTygodni=\"5\"><Kalendarz Id=\"K1\" Nazwa=\"k\" Kod=\"\" DniWOkresie=\"7\">"
           "<OkresyCykliczne/><OkresyNiecykliczne><OkresNiecykliczny Id=\"ON1\" Nazwa=\"n\" Pozytywny=\"0\" "
           "Cykliczny=\"0\" " +
           poczatek +
           " KoniecInt=\"600\" KoniecDT=\"\" DzienTygodniaPocz=\"0\" DzienTygodniaKon=\"0\" Wydajnosc=\"0\"/>"
           "</OkresyNiecykliczne></Kalendarz></BazaKalendarzy>";
}

// A plant through the JSON intake: workstations 1 and 2 (2 at 80 % efficiency), a worker
// resource 3; order 10 (operations 101 and 102, 101 on 1 or 2 with worker 3), order 20
// (operation 201); 101 and 201 both precede 102. Then what the intake does not make: a
// cyclic working period at 87.5 %, an own period of workstation 1, a second expert and a
// few settings.
void ZbudujZaklad() {
    // The input is handed to the intake by move at the end of the first part, so everything it
    // needs is set before that call.
    auto we = std::make_unique<TDaneWejsciowe>();
    we->DataStop = 100000;
    // Resources 1, 2 and 3 each get a calendar of capacity 1 with one free-time span from 60*id to
    // 10000. That gives starts of 60, 120 and 180, and only resource 2 runs at 80 instead of 100.
    for (int32_t id = 1; id <= 3; ++id) {
        TZasobKal* k = L(we->Kalendarz).Add();
        k->Id = id;
        k->Pojemnosc = 1;
        TZasobCzasWolny* w = L(k->ZasobCzasyWolne).Add();
        w->CzasOd = 60 * id;
        w->CzasDo = 10000;
        w->Wydajnosc = Currency::FromInt(id == 2 ? 80 : 100);
    }
    // The lambda captures `we` by reference and derives the due date and priority from the order
    // id. Order 10 gets DataStopMax 5010 and priority 10, and order 20 gets 5020 and 20.
    auto zlecenie = [&](int32_t id, std::initializer_list<int32_t> operacje) {
        TZlecenie* z = L(we->ZleceniaDoPlan).Add();
        z->Id = id;
        z->Strategia = "Forward";
        z->DataStopMax = 5000 + id;
        z->Priorytet = id;
        for (int32_t o : operacje) {
            TOperacja* op = L(z->OperacjeDoPlanowania).Add();
            op->Id = o;
            op->DataStartMax = MaxInt;
            op->DataStopMax = MaxInt;
            // Only operation 102 is marked divisible. Fakty later prints that as "dzielona", so a
            // round trip that drops the flag changes the facts.
            op->Podzielnosc = o == 102;
            if (o == 101) {
                // Operation 101 gets group 1 with resources 1 and 2, at 30 and 40 plus an extra
                // argument 5, and group 7 with resource 3 at 30. Every other operation gets one
                // group 1 entry: 102 on resource 2 and 201 on resource 1, both at 20.
                Group(op, 1, {{1, 30}, {2, 40}}, 5);
                Group(op, 7, {{3, 30}});
            } else {
                Group(op, 1, {{o == 102 ? 2 : 1, 20}});
            }
        }
    };
    zlecenie(10, {101, 102});
    zlecenie(20, {201});
    // Each pair is (pod, nad). Operations 101 and 201 both sit under 102 at 100 percent, so 102
    // has predecessors from two different orders.
    for (auto [pod, nad] : {std::pair{101, 102}, std::pair{201, 102}}) {
        TRelacja* r = L(we->Relacje).Add();
        r->OperacjaPod = pod;
        r->OperacjaNad = nad;
        r->Procent = Currency::FromInt(100);
    }
    // From here the global model holds the plant. The following lines edit it directly to add what
    // the intake does not produce, so this function must run after InitLibrary.
    DaneWejscioweJSON_Przetworz(std::move(we));

    // The cyclic period 0..480 at 87.5 is what the round trip test later finds in the saved text
    // as Wydajnosc="87.5".
    TKalendarz* k = BazaKalendarzy().ListaKalendarzy.front().get();
    TOkres* c = k->DodajNowyOkres("", true, 0, 480, k->ListaOkresowCyklicznych);
    c->Wydajnosc = Currency::FromDouble(87.5);
    TStanowisko* ws = SystemProdukcyjny().StanowiskoById("1");
    // The own period spans 100..160 on workstation 1 and has a colour. Fakty prints the colour, so
    // a lost or altered colour shows up as a changed fact.
    TOkres* o = ws->DodajOkres(nullptr, ws->ListaOkresowN);
    o->SetPoczatekInt(100, SystemProdukcyjny().Podstawa);
    o->SetKoniecInt(160, SystemProdukcyjny().Podstawa);
    o->KolorNaGancie = 0x12AB34;
    // A second expert at 0.75 with criterion index 3 set to 2.5 means the round trip must carry
    // more than the default expert and a non-default criterion weight. The list needs at least
    // four criteria for this index.
    TEkspert* e = BazaKryteriow().DodajEksperta();
    e->Waga = 0.75f;
    e->ListaWszystkichKryteriow[3]->Waga = 2.5;
    // Both settings appear on the last line of Fakty.
    OS().UstawieniaINI.Algorithm_EDD = true;
    OS().UstawieniaINI.RandomLiczbaIteracji = 33;
}

// What the dialect carries of the model, one line per fact, in list order.
std::vector<std::string> Fakty() {
    // The result is compared as an ordered vector. A reader that keeps every object but reorders a
    // list therefore fails just as one that loses data.
    std::vector<std::string> f;
    const O_S& os = OS();
    // DateTimeToMs turns time zero into a plain number, so the string comparison is exact.
    f.push_back("czas " + std::to_string(DateTimeToMs(os.czas_zero)) + " " + std::to_string(os.jedn_czasu.Podstawowa) +
                "x" + std::to_string(os.jedn_czasu.Krotnosc));
    for (const auto& k : BazaKalendarzy().ListaKalendarzy)
        for (const ListaOkresow* l : {&k->ListaOkresowCyklicznych, &k->ListaOkresowNiecykl})
            for (const auto& o : *l)
                f.push_back("okres " + k->Id + " " + o->Nazwa.str() + " " + o->Opis());
    for (const auto& s : SystemProdukcyjny().ListaStanowisk) {
        f.push_back("stanowisko " + s->Opis());
        for (const auto& o : s->ListaOkresowN) f.push_back("  przerwa " + o->Opis() + " " + std::to_string(o->KolorNaGancie));
    }
    for (const auto& p : SystemProdukcyjny().ListaPracownikow)
        for (const auto& k : p->ListaKompetencji)
            f.push_back("pracownik " + p->Id + " " + p->Kalendarz()->Id + " grupa " + k->wGrupyKompetencji->Id + " " +
                        std::to_string(k->LiczbaLubPriorytet));
    for (const auto& g : SystemProdukcyjny().ListaGrupKompetencji)
        f.push_back("grupa " + g->Id + " " + g->Nazwa.str() + " członków " + std::to_string(g->ListaKompetencji.size()));
    for (const auto& p : ProgramProdukcji().ListaProcesowT) {
        std::string s = "proces " + p->Id + " <-";
        for (const TProcesTech* q : p->ListaPoprzednikowProcesu) s += " " + q->Id;
        s += " ->";
        for (const TProcesTech* q : p->ListaNastepnikowProcesu) s += " " + q->Id;
        f.push_back(s);
        for (const auto& op : p->ListaOperacjiTechnol) {
            f.push_back("  " + op->Id + " nr " + std::to_string(op->NrOperacji) + (op->Preemption ? " dzielona" : ""));
            for (const auto& w : op->ListaWariantow) f.push_back("    " + w->Opis());
            for (const auto& k : op->ListaKompetencji)
                f.push_back("    wymaga " + k->wGrupyKompetencji->Id + " " + std::to_string(k->tWlasny));
        }
    }
    for (const auto& z : ProgramProdukcji().ListaZlecenP)
        f.push_back(z->Opis() + " proces " + z->wProcesuZ->wProcesuT->Id + " procesów " +
                    std::to_string(z->ListaProcesowZ.size()));
    for (const auto& e : BazaKryteriow().ListaEkspertow) {
        std::string s = "ekspert " + e->Nazwa + " " + std::to_string(e->Waga);
        for (const auto& k : e->ListaWszystkichKryteriow) s += " " + std::to_string(k->Waga);
        f.push_back(s);
    }
    const Ustawienia_INI& u = OS().UstawieniaINI;
    // std::to_string prints the Booleans as 0 or 1, so EDD and Random together read as two digits,
    // e.g. "10".
    f.push_back("ustawienia " + std::to_string(u.Algorithm_EDD) + std::to_string(u.Algorithm_Random) + " " +
                std::to_string(u.RandomLiczbaIteracji) + " " + std::to_string(OS().Force_backward));
    return f;
}

// Each test gets its own temporary directory and a freshly initialised global model.
class OwnXml : public ::testing::Test {
   protected:
    void SetUp() override {
        // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array. Its
        // result is copied into dir_ before the array goes out of scope.
        char wzor[] = "/tmp/zorv-own-xml-XXXXXX";
        dir_ = mkdtemp(wzor);
        // InitLibrary resets the global model, so no test sees the plant of an earlier one.
        InitLibrary();
    }
    void TearDown() override {
        // The error_code overload keeps TearDown from throwing if the directory cannot be removed.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string dir_;
};

std::string CzytajPlik(const std::string& sciezka) {
    // Binary mode keeps the bytes exact, line ends included, for the comparison with
    // TekstDanychXMLWlasnych. A missing file yields an empty string.
    std::ifstream f(sciezka, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

TEST_F(OwnXml, APlantWrittenAndReadBackWritesTheSameDocumentAndHoldsTheSameModel) {
    ZbudujZaklad();
    // The plant shows what the round trip must carry: calendars of both kinds of period,
    // an own period, a worker in a competence group, alternatives and a requirement, process
    // links, an order over three processes, two experts.
    ASSERT_EQ(SystemProdukcyjny().ListaPracownikow.size(), 1u);
    ASSERT_EQ(ProgramProdukcji().ListaProcesowT.size(), 3u);
    ASSERT_EQ(ProgramProdukcji().ListaZlecenP.size(), 1u);
    ASSERT_EQ(ProgramProdukcji().ListaZlecenP[0]->ListaProcesowZ.size(), 3u);
    ASSERT_FALSE(BazaKalendarzy().KalendarzById("1")->ListaOkresowPozytywnych_Wydajnosci.empty());
    const std::vector<std::string> przed = Fakty();

    const std::string plik = dir_ + "/zaklad.xml";
    std::string blad;
    // On failure the message in `blad` is streamed into the assertion output.
    ASSERT_TRUE(ZapiszDaneXMLWlasne(plik, &blad)) << blad;
    const std::string zapisany = CzytajPlik(plik);
    // rfind with position 0 is a prefix test: the declaration is followed by a newline and the
    // root element.
    EXPECT_EQ(zapisany.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ZORV_XML_dane_we>\n", 0), 0u);
    EXPECT_NE(zapisany.find("JednostkaCzasuPodstawowa=\"min (minuta)\""), std::string::npos);
    EXPECT_NE(zapisany.find("Wydajnosc=\"87.5\""), std::string::npos);

    Komunikaty k;
    // An empty message list means no section complained.
    ASSERT_TRUE(WczytajDaneXMLWlasne(plik, &k));
    EXPECT_TRUE(k.empty());
    // Writing the read-back model gives the saved file byte for byte, so writing is stable across
    // a round trip.
    EXPECT_EQ(TekstDanychXMLWlasnych(), zapisany);
    EXPECT_EQ(Fakty(), przed);
    // Not carried: the calendars' efficiency periods (a generation derives them again).
    EXPECT_TRUE(BazaKalendarzy().KalendarzById("1")->ListaOkresowPozytywnych_Wydajnosci.empty());

    // The plant read back is one the engine schedules.
    OS().GenerujHarmonogramy();
    EXPECT_NE(Historia().WyswietlanyHarmonogram, nullptr);
}

TEST_F(OwnXml, AnyNameGivesAWellFormedDocumentAndReadsBack) {
    // Each case pairs a name with what reading gives back. The first two hold quotes, markup
    // characters and whitespace that must survive unchanged. The last three hold bytes that cannot
    // be carried as they are, and the second column gives the bytes that replace them.
    static const struct {
        const char* nazwa;
        const char* odczytana;
    } przypadki[] = {
        {"Tokarka \"Ś<&>\" żółć 'x'", "Tokarka \"Ś<&>\" żółć 'x'"},
        {"tab\tlinia\nkoniec\r", "tab\tlinia\nkoniec\r"},
        {"ster\x01ujący", "ster\xEF\xBF\xBDujący"},   // a control character XML cannot hold
        {"zły \xC3 bajt", "zły \xEF\xBF\xBD bajt"},  // not UTF-8
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        // The model is reset and rebuilt for each case, so every case renames the same fresh plant
        // and not the previous case's renamed one.
        InitLibrary();
        ZbudujZaklad();
        // The name of a workstation and the identifier its calendar is referred to by.
        TStanowisko* ws = SystemProdukcyjny().StanowiskoById("1");
        ws->Nazwa = p.nazwa;
        ws->wKalendarza->Id = p.nazwa;
        const std::string dokument = TekstDanychXMLWlasnych();
        Komunikaty k;
        // The document is read from the string, with no file involved.
        ASSERT_TRUE(CzytajDaneXMLWlasne(dokument, &k));
        EXPECT_TRUE(k.empty());
        const TStanowisko* odczytane = SystemProdukcyjny().ListaStanowisk.front().get();
        EXPECT_EQ(odczytane->Nazwa.str(), p.odczytana);
        ASSERT_NE(odczytane->wKalendarza, nullptr);
        EXPECT_EQ(odczytane->wKalendarza->Id, p.odczytana);
    }
}

TEST_F(OwnXml, ExpertsOfADocumentFillTheDefaultExpertFirst) {
    // Expert A gives one criterion and a weight of 0.5, while expert B gives no criteria.
    const std::string dwaj = "<Ocena><Ekspert Nazwa=\"A\" Waga=\"0.5\"><Kryterium Nazwa=\"c\" Waga=\"3\"/></Ekspert>"
                             "<Ekspert Nazwa=\"B\" Waga=\"2\"/></Ocena>";
    static const struct {
        const char* opis;
        bool zOcena;
        std::vector<std::string> nazwy;
    } przypadki[] = {
        {"no Ocena: the default expert", false, {"Ekspert 1"}},
        {"two experts: the default one and one added", true, {"A", "B"}},
    };
    // Each case reads a fresh document. Without Ocena only the default expert remains. With two
    // experts, the first takes over the default one and the second is added, giving two experts
    // and not three.
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        ASSERT_TRUE(CzytajDaneXMLWlasne(Dokument(p.zOcena ? dwaj : "")));
        std::vector<std::string> nazwy;
        for (const auto& e : BazaKryteriow().ListaEkspertow) nazwy.push_back(e->Nazwa);
        EXPECT_EQ(nazwy, p.nazwy);
    }
    // These checks use the state left by the last case, the two-expert document.
    const TEkspert& a = *BazaKryteriow().ListaEkspertow[0];
    EXPECT_EQ(a.Waga, 0.5f);
    // The document's single criterion lands at index 0, so the given criteria fill the list from
    // the front and overwrite the defaults there.
    EXPECT_EQ(a.ListaWszystkichKryteriow[0]->Nazwa, "c");
    EXPECT_EQ(a.ListaWszystkichKryteriow[0]->Waga, 3.0);
    // Criteria the document does not give keep their defaults.
    EXPECT_EQ(a.ListaWszystkichKryteriow[1]->Nazwa, "średni cykl produkcyjny (CSr)");
}

TEST_F(OwnXml, APeriodTakesItsStartFromTheDateTimeWhenTheTwoDisagree) {
    static const struct {
        const char* jednostka;
        const char* krotnosc;
        const char* poczatekDT;
        int32_t poczatek;
    } przypadki[] = {
        {"min (minuta)", "1", "2026-03-02 07:00:00", 60},
        {"2", "1", "2026-03-02 07:00:00", 60},  // the unit by its index
        {"h (godzina)", "1", "2026-03-02 09:00:00", 3},
        {"3", "2", "2026-03-02 10:00:00", 2},
        {"min (minuta)", "1", "", 0},  // no date-time: the integer decides
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(std::string(p.jednostka) + " x" + p.krotnosc + " " + p.poczatekDT);
        const std::string okres = std::string("PoczatekInt=\"0\" PoczatekDT=\"") + p.poczatekDT + "\"";
        Komunikaty k;
        ASSERT_TRUE(CzytajDaneXMLWlasne(Dokument(Kalendarz(okres), p.jednostka, p.krotnosc), &k));
        // This is the one non-cyclic period of the one calendar that Kalendarz builds.
        const TOkres& o = *BazaKalendarzy().ListaKalendarzy.front()->ListaOkresowNiecykl.front();
        EXPECT_EQ(o.BgnDate, p.poczatek);
        // The date-time form must match the integer start converted back through the time base, so
        // the two forms agree after reading.
        EXPECT_EQ(DateTimeToMs(o.BgnDateDT), DateTimeToMs(OS().IntToDT(p.poczatek)));
    }
}

TEST_F(OwnXml, AFailingSectionLetsTheLaterSectionsRead) {
    // The calendar is valid. The workstation refers to a missing calendar "brak", which makes its
    // section fail. Groups, the worker, the order, the expert and the settings follow and must
    // still be read. The order's DueDateDT "x" is no date, yet it is expected to raise no message.
    const std::string dokument = Dokument(
        Kalendarz() +
        "<SystemProdukcyjny><Stanowiska><Stanowisko Id=\"M1\" Nazwa=\"\" Kod=\"\" Workcenter=\"\" IdKalendarza=\"brak\" "
        "Pojemnosc=\"1\"/></Stanowiska>"
        "<GrupyKompetencji><GrupaKompetencji Id=\"G1\" Nazwa=\"spawacze\" Kod=\"\"/></GrupyKompetencji>"
        "<Pracownicy><Pracownik Id=\"W1\" Nazwa=\"\" Kod=\"\" IdKalendarza=\"K1\"><Kompetencja Id=\"Kp1\" Nazwa=\"\" "
        "NazwaGrupyKompetencji=\"spawacze\" LiczbaLubPriorytet=\"2\"/></Pracownik></Pracownicy></SystemProdukcyjny>"
        "<Technologia><Proces Id=\"P1\" Nazwa=\"\" Symbol=\"\" KolorNaGancie=\"#000000\"/></Technologia>"
        "<Zlecenia><Zlecenie Id=\"Z1\" Nazwa=\"\" ProcesGl=\"P1\" Priorytet=\"1\" BatchSize=\"1\" LotSize=\"1\" "
        "ReleaseDate=\"0\" DueDate=\"100\" ReleaseDateDT=\"\" DueDateDT=\"x\" Kara=\"1\" KolorNaGancie=\"255\" "
        "StrategiaHarm=\"Backward\" RodzajPrzeplywu=\"1\" Status=\"b\"/></Zlecenia>"
        "<Ocena><Ekspert Nazwa=\"E\" Waga=\"1\"/></Ocena>"
        "<Ustawienia><Opcje ZasobyDodatkowe=\"true\" Tpz=\"0\" Kalendarze=\"1\" PoprawaTerminow=\"-1\"/></Ustawienia>");
    // These switches are set opposite to what reading must leave, so the final checks show that
    // reading forces them.
    OS().AltMach = false;
    OS().FlSh = true;
    OS().UstawieniaINI_MZ.InterfejsMZ = true;
    Komunikaty k;
    // The read reports failure because one section failed, with exactly one message for the whole
    // document.
    EXPECT_FALSE(CzytajDaneXMLWlasne(dokument, &k));
    EXPECT_EQ(k, Komunikaty{kBladSekcji3});

    // The failing section leaves no workstations at all, not a partial list.
    EXPECT_TRUE(SystemProdukcyjny().ListaStanowisk.empty());
    ASSERT_EQ(SystemProdukcyjny().ListaPracownikow.size(), 1u);
    const TKompetencja& komp = *SystemProdukcyjny().ListaPracownikow[0]->ListaKompetencji.at(0);
    // The competence names its group by the name "spawacze", and reading resolves that to group G1
    // and adds the competence to the group's list.
    EXPECT_EQ(komp.wGrupyKompetencji->Id, "G1");
    EXPECT_EQ(komp.LiczbaLubPriorytet, 2);
    EXPECT_EQ(komp.wGrupyKompetencji->ListaKompetencji, std::vector<TKompetencja*>{const_cast<TKompetencja*>(&komp)});
    ASSERT_EQ(ProgramProdukcji().ListaZlecenP.size(), 1u);
    const TZlecenieProd& z = *ProgramProdukcji().ListaZlecenP[0];
    EXPECT_EQ(z.wProcesuZ->wProcesuT->Id, "P1");
    EXPECT_EQ(z.Status, 'b');
    // This colour is written in decimal while the process uses the "#RRGGBB" form, and both forms
    // are read.
    EXPECT_EQ(z.KolorNaGancie, 255u);
    // A due date whose date form is no date: time zero advanced by the integer date.
    EXPECT_EQ(DateTimeToMs(z.DDateDT), DateTimeToMs(OS().IntToDT(100)));
    EXPECT_EQ(BazaKryteriow().ListaEkspertow.at(0)->Nazwa, "E");
    // Both settings come from the Ustawienia section, which follows the failed one.
    EXPECT_TRUE(OS().UstawieniaINI.UseHRPlanning);
    EXPECT_FALSE(OS().UstawieniaINI.UseSetupTimes);
    // The controller switches, whatever the sections gave.
    EXPECT_TRUE(OS().AltMach);
    EXPECT_FALSE(OS().FlSh);
    EXPECT_FALSE(OS().UstawieniaINI_MZ.InterfejsMZ);
}

TEST_F(OwnXml, BrokenDocumentsGiveTheirMessageAndNeverCrash) {
    const std::string stanowisko = "<SystemProdukcyjny><Stanowiska><Stanowisko Id=\"M1\" Nazwa=\"\" Kod=\"\" "
                                   "Workcenter=\"\" IdKalendarza=\"K1\" ";
    const std::string proces = "<Technologia><Proces Id=\"P1\" Nazwa=\"\" Symbol=\"\" KolorNaGancie=\"#000000\">";
    const std::string zlecenie = "<Zlecenia><Zlecenie Id=\"Z1\" Nazwa=\"\" Priorytet=\"1\" BatchSize=\"1\" "
                                 "LotSize=\"1\" ReleaseDate=\"0\" DueDate=\"100\" ReleaseDateDT=\"\" DueDateDT=\"\" "
                                 "KolorNaGancie=\"#000000\" StrategiaHarm=\"\" RodzajPrzeplywu=\"1\" Status=\"p\" ";
    // The text nests 100000 unknown elements. The case expects success with no message, so unknown
    // elements are skipped however deep they go.
    std::string gleboki;
    for (int i = 0; i < 100000; ++i) gleboki += "<a>";
    for (int i = 0; i < 100000; ++i) gleboki += "</a>";
    // This is the message list for text that is not a document of the dialect at all.
    const Komunikaty dokumentu{kBladDokumentuXMLWlasnego};

    // The text is built once and shared by the cases that need a valid calendar before a failing
    // section.
    static const std::string kal = Kalendarz();
    const struct {
        const char* opis;
        std::string tekst;
        Komunikaty komunikaty;
    } przypadki[] = {
        {"not XML", "to nie jest XML", dokumentu},
        {"a document type declaration",
         "<?xml version=\"1.0\"?><!DOCTYPE ZORV_XML_dane_we [<!ENTITY a \"aaaa\">]><ZORV_XML_dane_we/>", dokumentu},
        {"no root element", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", dokumentu},
        {"a root of another name", "<Plant><DataStart>2026-03-02</DataStart></Plant>", dokumentu},
        {"an encoding it cannot read", "<?xml version=\"1.0\" encoding=\"ISO-8859-5\"?><ZORV_XML_dane_we/>", dokumentu},
        {"no time base", "<ZORV_XML_dane_we/>", {kBladSekcji1}},
        {"a time unit of no base units", Dokument("", "min (minuta)", "0"), {kBladSekcji1}},
        {"a unit of no name", Dokument("", "fortnight"), {kBladSekcji1}},
        {"a unit index out of the table", Dokument("", "8"), {kBladSekcji1}},
        {"a time unit too long for the arithmetic", Dokument("", "tydzień", "1000"), {kBladSekcji1}},
        {"a period start that is no number", Dokument(Kalendarz("PoczatekInt=\"abc\" PoczatekDT=\"\"")), {kBladSekcji2}},
        {"a period date-time that is no date", Dokument(Kalendarz("PoczatekInt=\"0\" PoczatekDT=\"jutro\"")),
         {kBladSekcji2}},
        {"a horizon beyond the bound",
         Dokument("<BazaKalendarzy LiczbaTygodni=\"100000\"/>"), {kBladSekcji2}},
        {"a capacity beyond 32 bits", Dokument(kal + stanowisko + "Pojemnosc=\"99999999999\"/></Stanowiska></SystemProdukcyjny>"),
         {kBladSekcji3}},
        {"a capacity left out", Dokument(kal + stanowisko + "/></Stanowiska></SystemProdukcyjny>"), {kBladSekcji3}},
        {"a colour of no form",
         Dokument(kal + stanowisko +
                  "Pojemnosc=\"1\"><Przerwy><Przerwa Id=\"\" Nazwa=\"\" Pozytywny=\"0\" Cykliczny=\"0\" PoczatekInt=\"0\" "
                  "PoczatekDT=\"\" KoniecInt=\"1\" KoniecDT=\"\" KolorNaGancie=\"czerwony\"/></Przerwy></Stanowisko>"
                  "</Stanowiska></SystemProdukcyjny>"),
         {kBladSekcji3}},
        {"a competence of an unknown group",
         Dokument("<SystemProdukcyjny><Pracownicy><Pracownik Id=\"W1\" Nazwa=\"\" Kod=\"\" IdKalendarza=\"\">"
                  "<Kompetencja Id=\"\" Nazwa=\"\" NazwaGrupyKompetencji=\"nikt\" LiczbaLubPriorytet=\"1\"/>"
                  "</Pracownik></Pracownicy></SystemProdukcyjny>"),
         {kBladSekcji4}},
        {"a variant on an unknown workstation",
         Dokument(proces + "<Operacja Id=\"O1\" Nazwa=\"\" Kod=\"\" NrOperacji=\"10\" Wywłaszczalna=\"0\">"
                           "<Wariant Id=\"M9\" t=\"1\" tpz=\"0\" koszt=\"0\" NastepnaPoProcentach=\"100\"/>"
                           "</Operacja></Proces></Technologia>"),
         {kBladSekcji5}},
        {"a relation to an unknown process",
         Dokument(proces + "</Proces><Relacja Poprzednik_Id=\"P1\" Nastepnik_Id=\"P7\"/></Technologia>"), {kBladSekcji5}},
        {"an order of an unknown process",
         Dokument(zlecenie + "ProcesGl=\"P7\" Kara=\"1\"/></Zlecenia>"), {kBladSekcji6}},
        {"a penalty that is no number", Dokument(zlecenie + "ProcesGl=\"\" Kara=\"dużo\"/></Zlecenia>"), {kBladSekcji6}},
        {"an expert weight that is no number", Dokument("<Ocena><Ekspert Nazwa=\"E\" Waga=\"x\"/></Ocena>"),
         {kBladSekcji7}},
        {"a switch that is no Boolean",
         Dokument("<Ustawienia><Algorytmy wgListy=\"0\" WgListyOdKonca=\"0\" MinPriorytetu=\"0\" MaxPriorytetu=\"0\" "
                  "EDD=\"może\"/></Ustawienia>"),
         {kBladSekcji8}},
        {"deep nesting of unknown elements", Dokument(gleboki), {}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // A marker calendar "stary" is loaded before each case. Whether it survives tells if the
        // case's text replaced the model.
        ASSERT_TRUE(CzytajDaneXMLWlasne(
            Dokument("<BazaKalendarzy LiczbaTygodni=\"5\"><Kalendarz Id=\"stary\"/></BazaKalendarzy>")));
        Komunikaty k;
        // The read returns true exactly when no message was produced.
        EXPECT_EQ(CzytajDaneXMLWlasne(p.tekst, &k), p.komunikaty.empty());
        EXPECT_EQ(k, p.komunikaty);
        // A text that is no document of the dialect changes nothing; any other one is read
        // into a fresh structure.
        const bool staryKalendarz = BazaKalendarzy().KalendarzById("stary") != nullptr;
        // The marker survives only when the messages equal the whole-document rejection.
        EXPECT_EQ(staryKalendarz, p.komunikaty == dokumentu);
    }
}

// The file is in Windows-1250 with a decimal comma and a unit given by index. Writing it again
// produces UTF-8 with the unit named.
TEST_F(OwnXml, ADocumentInWindows1250WithAUnitIndexReads) {
    Komunikaty k;
    ASSERT_TRUE(WczytajDaneXMLWlasne(std::string(ZORV_TEST_DATA) + "/own-xml-cp1250.xml", &k));
    EXPECT_TRUE(k.empty());
    const TKalendarz& kal = *BazaKalendarzy().ListaKalendarzy.at(0);
    EXPECT_EQ(kal.Nazwa.str(), "Zmiana ranna – Łódź");
    EXPECT_EQ(kal.ListaOkresowCyklicznych.at(0)->Wydajnosc, Currency::FromDouble(87.5));  // written "87,5"
    const TStanowisko& ws = *SystemProdukcyjny().ListaStanowisk.at(0);
    EXPECT_EQ(ws.Nazwa.str(), "Wiertarka żółta");
    EXPECT_EQ(ws.Workcenter, "Gniazdo Ś");
    // Pointer equality shows the workstation refers to the calendar object that was read.
    EXPECT_EQ(ws.wKalendarza, &kal);
    EXPECT_EQ(ws.Pojemnosc, 2);
    // Written again, it is UTF-8 and names its unit.
    const std::string dokument = TekstDanychXMLWlasnych();
    EXPECT_EQ(dokument.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
    EXPECT_NE(dokument.find("JednostkaCzasuPodstawowa=\"min (minuta)\""), std::string::npos);
    EXPECT_NE(dokument.find("Nazwa=\"Zmiana ranna – Łódź\""), std::string::npos);
}

TEST_F(OwnXml, TheFileFunctionsReportWhatFails) {
    Komunikaty k;
    // A missing file gives the same message as text that is not XML.
    EXPECT_FALSE(WczytajDaneXMLWlasne(dir_ + "/brak.xml", &k));
    EXPECT_EQ(k, Komunikaty{kBladDokumentuXMLWlasnego});
    std::string blad;
    // The directory "brak" does not exist, so the save fails and leaves a message.
    EXPECT_FALSE(ZapiszDaneXMLWlasne(dir_ + "/brak/zaklad.xml", &blad));
    EXPECT_FALSE(blad.empty());
    // A save that replaces a file leaves nothing else behind.
    ASSERT_TRUE(CzytajDaneXMLWlasne(Dokument(Kalendarz())));
    ASSERT_TRUE(ZapiszDaneXMLWlasne(dir_ + "/zaklad.xml"));
    // The second save replaces an existing file. The directory must then hold one entry, so no
    // temporary or backup file is left behind.
    ASSERT_TRUE(ZapiszDaneXMLWlasne(dir_ + "/zaklad.xml"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
    // The replaced file holds exactly the current model's text.
    EXPECT_EQ(CzytajPlik(dir_ + "/zaklad.xml"), TekstDanychXMLWlasnych());
}

}  // namespace
}  // namespace zorv
