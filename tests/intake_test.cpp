// Intake of input data, parameters and criteria.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "control/controller.h"
#include "control/globals.h"
#include "control/intake.h"
#include "exchange/json_form.h"
#include "exchange/records.h"
#include "knowledge/criteria.h"
#include "knowledge/history.h"
#include "model/calendars.h"
#include "model/production_program.h"
#include "model/production_system.h"

namespace zorv {
namespace {

// The fixed heading that every cycle report in Uwagi starts with; the expected reports append,
// after it, a "<br>Zbiór relacji nr N" line for each set and one "<br>OperacjaPod ... OperacjaNad
// ..." line for each relation in that set.
const std::string kNaglowek =
    "Harmonogram nie został utworzony ze względu na zapętlenia występujące w relacjach między operacjami: ";

// Builds the smallest input the model can plan: one Forward order (Id 1000) with operation 5000,
// whose group 1 holds resource 77. Each pair in rel becomes one relation, as (OperacjaPod,
// OperacjaNad), kept in the given order. The relation list is always created, so an empty rel
// gives a present but empty list. Callers move the record into the intake, which takes ownership.
std::unique_ptr<TDaneWejsciowe> Dane(const std::vector<std::pair<int32_t, int32_t>>& rel, int32_t dataStop = 600) {
    auto d = std::make_unique<TDaneWejsciowe>();
    d->DataStop = dataStop;
    // One order with one operation on one resource: the model needs something to plan.
    d->ZleceniaDoPlan = std::make_unique<TSTObjectList<TZlecenie>>();
    // Add returns a pointer to the new item, which stays in the list's Items, so the pointer can
    // be filled in place.
    TZlecenie* z = d->ZleceniaDoPlan->Add();
    z->Id = 1000;
    z->Strategia = "Forward";
    z->OperacjeDoPlanowania = std::make_unique<TSTObjectList<TOperacja>>();
    TOperacja* op = z->OperacjeDoPlanowania->Add();
    op->Id = 5000;
    op->GrupyZasobow = std::make_unique<TSTObjectList<TGrupa>>();
    TGrupa* g = op->GrupyZasobow->Add();
    g->Id = 1;
    g->Zasoby = std::make_unique<TSTObjectList<TZasob>>();
    g->Zasoby->Add()->Id = 77;
    d->Relacje = std::make_unique<TSTObjectList<TRelacja>>();
    // Relation order matters: the expected reports list relations in input order, and later code
    // checks a cycle by its position in Items.
    for (auto [pod, nad] : rel) {
        TRelacja* r = d->Relacje->Add();
        r->OperacjaPod = pod;
        r->OperacjaNad = nad;
    }
    return d;
}

// 2024-03-05 12:34:56.789 as a date-time.
DateTime Chwila() {
    // The 789 milliseconds are there because the tests expect czas_zero to equal
    // DropMilliseconds(Chwila()), so a nonzero ms part shows that the intake drops it.
    DateParts p;
    p.year = 2024;
    p.month = 3;
    p.day = 5;
    p.hour = 12;
    p.minute = 34;
    p.second = 56;
    p.ms = 789;
    return EncodeDateTime(p);
}

// Each test starts from InitLibrary with the clock pinned to Chwila, so czas_zero is predictable.
// TearDown calls ShutdownLibrary, so the global state behind OS(), the bases and the history does
// not carry over into the next test.
class Intake : public ::testing::Test {
   protected:
    void SetUp() override {
        InitLibrary();
        // Replacing the clock after InitLibrary matters: anything that reads OS().Clock later sees
        // the pinned instant, not the real time.
        OS().Clock = [] { return Chwila(); };
    }
    void TearDown() override { ShutdownLibrary(); }

    // A previous state that an intake must either replace or keep.
    void StanPoprzedni() {
        // Every value here differs from what an intake sets, so each later check can tell whether
        // a step replaced it or kept it: czas_zero 1000.25, jedn_czasu {3,2}, CorvaneDataStop 77,
        // TrybJSON false and Stop true are all inverted or unusual.
        O_S& os = OS();
        os.Uwagi = "stare uwagi";
        os.czas_zero = 1000.25;
        os.jedn_czasu = J_C{3, 2};
        os.CorvaneDataStop = 77;
        os.TrybJSON = false;
        os.Stop = true;
        // One extra calendar and two workstations on it, plus one extra expert; the later counts
        // of 3 calendars, 3 workstations and 2 experts are these additions on top of what the
        // earlier accepted intake left.
        TKalendarz* k = BazaKalendarzy().DodajKalendarz(nullptr);
        SystemProdukcyjny().DodajStanowisko(nullptr, k);
        SystemProdukcyjny().DodajStanowisko(nullptr, k);
        BazaKryteriow().DodajEksperta();
        BazaKalendarzy().LiczbaTygodni = 9;
    }

    // The skeleton a rejected input leaves: one calendar, one expert with four criteria groups,
    // and nothing else in the production system, the program or the history. The ASSERT on the
    // four groups stops the test there, because later checks rely on that shape.
    static void PustySzkielet() {
        EXPECT_EQ(BazaKalendarzy().ListaKalendarzy.size(), 1u);
        EXPECT_TRUE(SystemProdukcyjny().ListaStanowisk.empty());
        EXPECT_TRUE(SystemProdukcyjny().ListaPracownikow.empty());
        EXPECT_TRUE(SystemProdukcyjny().ListaGrupKompetencji.empty());
        EXPECT_TRUE(ProgramProdukcji().ListaZlecenP.empty());
        EXPECT_TRUE(ProgramProdukcji().ListaProcesowT.empty());
        EXPECT_EQ(BazaKryteriow().ListaEkspertow.size(), 1u);
        ASSERT_EQ(BazaKryteriow().ListaGrupKryteriowOceny.size(), 4u);
        EXPECT_TRUE(Historia().HistoriaZmianHarmonogramu.empty());
    }

    // Checks that the settings an accepted intake forces were not applied. The two true flags come
    // from UstawieniaDoWymuszenia, not from the intake: an accepted input turns both to false (see
    // AcceptedInputForcesTheLibrarySettings). So seeing them true proves forcing was skipped.
    static void UstawieniaNieWymuszone() {
        const O_S& os = OS();
        const Ustawienia_INI& ini = os.UstawieniaINI;
        EXPECT_FALSE(ini.UseHRPlanning);
        EXPECT_FALSE(ini.UseCalendars);
        EXPECT_FALSE(ini.UseSetupTimes);
        EXPECT_TRUE(ini.OkresPozytywnyZaKalendarzem);  // set so by the test beforehand
        EXPECT_EQ(ini.MetodaSortowaniaProcesowPoprzednikow, "");
        EXPECT_EQ(ini.SposobWyboruWariantuOperacji, 0);
        EXPECT_EQ(ini.OpcjaPriorytetuZasobuKtoryByl, 0);
        EXPECT_TRUE(ini.CzasProporcjonalnyDoLiczbyZasobow_ObcinanieCzasowDoNajszybszejGrupy);
        EXPECT_EQ(os.RozmiarListyH, 0);
        EXPECT_FALSE(os.Force_backward);
    }

    // Sets the opposite of each forced value: both flags true where acceptance sets false, and
    // LiczbaTygodni 9 where acceptance sets 5. A test can then see from one field whether forcing
    // ran.
    static void UstawieniaDoWymuszenia() {
        OS().UstawieniaINI.OkresPozytywnyZaKalendarzem = true;
        OS().UstawieniaINI.CzasProporcjonalnyDoLiczbyZasobow_ObcinanieCzasowDoNajszybszejGrupy = true;
        BazaKalendarzy().LiczbaTygodni = 9;
    }
};

// ---------------------------------------------------------------- rejection

TEST_F(Intake, RejectionReportTextForOneCycle) {
    // The old Uwagi and the non-forced settings are set first, so the check shows the report text
    // fully replaces the previous remarks.
    StanPoprzedni();
    UstawieniaDoWymuszenia();
    // The relations 1->2 and 2->1 form one cycle; DataStop 480 also lets StateAfterARejectedInput
    // check that the stored record keeps it.
    DaneWejscioweJSON_Przetworz(Dane({{1, 2}, {2, 1}}, 480));
    EXPECT_EQ(OS().Uwagi, kNaglowek +
                              "<br>Zbiór relacji nr 1"
                              "<br>OperacjaPod (poprzednik) = <op>1, OperacjaNad (następnik) = <op>2"
                              "<br>OperacjaPod (poprzednik) = <op>2, OperacjaNad (następnik) = <op>1");
}

TEST_F(Intake, RejectionReportNumbersTheSetsGroupFormedLastFirst) {
    // The input holds a two-cycle 1,2, a three-cycle 10,11,12, self-relations on -5 and 20, and
    // 20->21. The expected text numbers the self-relation on 20 as set 1, the three-cycle as set 2
    // and the pair 1,2 as set 3, the reverse of their order in the input. Neither the
    // self-relation on -5 nor 20->21 appears in it.
    DaneWejscioweJSON_Przetworz(Dane({{1, 2}, {2, 1}, {10, 11}, {11, 12}, {12, 10}, {-5, -5}, {20, 20}, {20, 21}}));
    EXPECT_EQ(OS().Uwagi, kNaglowek +
                              "<br>Zbiór relacji nr 1"
                              "<br>OperacjaPod (poprzednik) = <op>20, OperacjaNad (następnik) = <op>20"
                              "<br>Zbiór relacji nr 2"
                              "<br>OperacjaPod (poprzednik) = <op>10, OperacjaNad (następnik) = <op>11"
                              "<br>OperacjaPod (poprzednik) = <op>11, OperacjaNad (następnik) = <op>12"
                              "<br>OperacjaPod (poprzednik) = <op>12, OperacjaNad (następnik) = <op>10"
                              "<br>Zbiór relacji nr 3"
                              "<br>OperacjaPod (poprzednik) = <op>1, OperacjaNad (następnik) = <op>2"
                              "<br>OperacjaPod (poprzednik) = <op>2, OperacjaNad (następnik) = <op>1");
}

// An empty list of cycles gives an empty report, which is why Uwagi == "" is read as "accepted"
// throughout.
TEST_F(Intake, RaportZapetlenIsEmptyWithoutCycles) { EXPECT_EQ(RaportZapetlen({}), ""); }

// A rejection still keeps the record and redoes the time set-up. TrybJSON, Stop, CorvaneDataStop,
// czas_zero and jedn_czasu {2,1} are all set anew. The model is cut back to the empty skeleton and
// no setting is forced.
TEST_F(Intake, StateAfterARejectedInput) {
    StanPoprzedni();
    UstawieniaDoWymuszenia();
    DaneWejscioweJSON_Przetworz(Dane({{1, 2}, {2, 1}}, 480));
    const O_S& os = OS();
    EXPECT_TRUE(os.TrybJSON);
    EXPECT_FALSE(os.Stop);
    EXPECT_FALSE(os.Uwagi.empty());
    ASSERT_TRUE(os.wDaneWejsciowe);
    EXPECT_EQ(os.wDaneWejsciowe->DataStop, 480);
    EXPECT_EQ(os.CorvaneDataStop, 480);
    // czas_zero is taken from the pinned clock with milliseconds dropped, not kept from the
    // 1000.25 set in StanPoprzedni.
    EXPECT_EQ(os.czas_zero, DropMilliseconds(Chwila()));
    EXPECT_EQ(os.jedn_czasu.Podstawowa, 2);
    EXPECT_EQ(os.jedn_czasu.Krotnosc, 1);
    PustySzkielet();
    UstawieniaNieWymuszone();
    EXPECT_TRUE(os.Log.empty());

    // Generation does nothing after a rejected input.
    OS().GenerujHarmonogramy();
    // With a rejected input, GenerujHarmonogramy adds no entry to the schedule history.
    EXPECT_TRUE(Historia().HistoriaZmianHarmonogramu.empty());
}

// A self-relation on its own (3->3 beside an unrelated 4->5) raises no report; Force_backward
// being true is the sign that the acceptance path ran.
TEST_F(Intake, SelfRelationAloneDoesNotReject) {
    DaneWejscioweJSON_Przetworz(Dane({{3, 3}, {4, 5}}));
    EXPECT_EQ(OS().Uwagi, "");
    EXPECT_TRUE(OS().Force_backward);
}

// ---------------------------------------------------------------- acceptance

TEST_F(Intake, AcceptedInputForcesTheLibrarySettings) {
    // The old state and the opposite settings are set first, so every check below shows a value
    // the intake wrote, not one that was already there.
    StanPoprzedni();
    UstawieniaDoWymuszenia();
    DaneWejscioweJSON_Przetworz(Dane({{1, 2}, {2, 3}}, 1234));
    const O_S& os = OS();
    EXPECT_EQ(os.Uwagi, "");
    EXPECT_TRUE(os.TrybJSON);
    EXPECT_FALSE(os.Stop);
    ASSERT_TRUE(os.wDaneWejsciowe);
    EXPECT_EQ(os.CorvaneDataStop, 1234);
    EXPECT_EQ(os.czas_zero, DropMilliseconds(Chwila()));
    EXPECT_EQ(os.jedn_czasu.Podstawowa, 2);
    EXPECT_EQ(os.jedn_czasu.Krotnosc, 1);
    const Ustawienia_INI& ini = os.UstawieniaINI;
    // The forced set: HR planning, calendars and setup times on; OkresPozytywnyZaKalendarzem and
    // the proportional-time flag off; MaxTOstOp sorting; variant choice 1; resource priority
    // option 1; list size 100; Force_backward on; five weeks.
    EXPECT_TRUE(ini.UseHRPlanning);
    EXPECT_TRUE(ini.UseCalendars);
    EXPECT_TRUE(ini.UseSetupTimes);
    EXPECT_FALSE(ini.OkresPozytywnyZaKalendarzem);
    EXPECT_EQ(ini.MetodaSortowaniaProcesowPoprzednikow, "MaxTOstOp");
    EXPECT_EQ(ini.SposobWyboruWariantuOperacji, 1);
    EXPECT_EQ(ini.OpcjaPriorytetuZasobuKtoryByl, 1);
    EXPECT_FALSE(ini.CzasProporcjonalnyDoLiczbyZasobow_ObcinanieCzasowDoNajszybszejGrupy);
    EXPECT_EQ(os.RozmiarListyH, 100);
    EXPECT_TRUE(os.Force_backward);
    // 5 replaces the 9 set by both helpers, so this shows the calendar base was reset or forced,
    // not left as it was.
    EXPECT_EQ(BazaKalendarzy().LiczbaTygodni, 5);
    // The criteria base was recreated with one fresh expert and the four groups.
    EXPECT_EQ(BazaKryteriow().ListaEkspertow.size(), 1u);
    EXPECT_EQ(BazaKryteriow().ListaGrupKryteriowOceny.size(), 4u);
    // The log stays empty on an accepted input as well as on a rejected one.
    EXPECT_TRUE(os.Log.empty());
}

// A record with no relation list at all is accepted like one with an empty list. The old "stare"
// remark is cleared and RozmiarListyH becomes 100, so the acceptance path ran even with DataStop
// as small as 5.
TEST_F(Intake, InputWithoutRelationListIsAccepted) {
    auto d = Dane({});
    d->Relacje.reset();
    d->DataStop = 5;
    OS().Uwagi = "stare";
    DaneWejscioweJSON_Przetworz(std::move(d));
    EXPECT_EQ(OS().Uwagi, "");
    EXPECT_EQ(OS().RozmiarListyH, 100);
    // Dane({}) gives a present, empty relation list: the second way of having no relations.
    DaneWejscioweJSON_Przetworz(Dane({}));
    EXPECT_EQ(OS().Uwagi, "");
}

// Force_backward works as a marker here: false after the rejected input, true after the accepted
// one, and the accepted input also empties Uwagi.
TEST_F(Intake, AcceptedInputAfterARejectedOneClearsTheReport) {
    DaneWejscioweJSON_Przetworz(Dane({{1, 2}, {2, 1}}));
    EXPECT_FALSE(OS().Uwagi.empty());
    EXPECT_FALSE(OS().Force_backward);
    DaneWejscioweJSON_Przetworz(Dane({{1, 2}}));
    EXPECT_EQ(OS().Uwagi, "");
    EXPECT_TRUE(OS().Force_backward);
}

// Parameters and criteria set before the input intake survive it. The input intake does not reset
// Algorithm_EDD, RandomLiczbaIteracji or wagaCmax, so the three intakes can come in any order.
TEST_F(Intake, ParametersAndWeightsPersistAcrossIntakes) {
    TParametryHarmonogramu p;
    p.EDD = true;
    p.LiczbaIteracjiLos = 7;
    ParametryHarmJSON_Przetworz(p);
    TKryteriaOcen k;
    // Currency::FromInt(3) is the whole number 3; wagaCmax must compare equal to it exactly.
    k.Cmax = Currency::FromInt(3);
    KryteriaHarmJSON_Przetworz(k);
    DaneWejscioweJSON_Przetworz(Dane({{1, 2}}));
    EXPECT_TRUE(OS().UstawieniaINI.Algorithm_EDD);
    EXPECT_EQ(OS().UstawieniaINI.RandomLiczbaIteracji, 7);
    EXPECT_EQ(OS().UstawieniaPlikZDanymi.wagaCmax, Currency::FromInt(3));
}

// ---------------------------------------------------------------- unreadable input

TEST_F(Intake, NullRecordLeavesNoRecordAndKeepsEverythingElse) {
    // An accepted intake first leaves a record in wDaneWejsciowe, so releasing it in step 2 can be
    // seen.
    DaneWejscioweJSON_Przetworz(Dane({{1, 2}}));
    ASSERT_TRUE(OS().wDaneWejsciowe);
    StanPoprzedni();
    UstawieniaDoWymuszenia();
    // A null record runs only the first two steps. TrybJSON and Stop are set and the old record is
    // dropped; remarks, time fields, calendars, workstations, experts and weeks stay exactly as
    // StanPoprzedni left them.
    DaneWejscioweJSON_Przetworz(nullptr);
    const O_S& os = OS();
    EXPECT_FALSE(os.wDaneWejsciowe);  // released in step 2
    EXPECT_TRUE(os.TrybJSON);          // step 1 ran
    EXPECT_FALSE(os.Stop);
    EXPECT_EQ(os.Uwagi, "stare uwagi");
    EXPECT_EQ(os.czas_zero, 1000.25);
    EXPECT_EQ(os.jedn_czasu.Podstawowa, 3);
    EXPECT_EQ(os.jedn_czasu.Krotnosc, 2);
    EXPECT_EQ(os.CorvaneDataStop, 77);
    EXPECT_EQ(BazaKalendarzy().ListaKalendarzy.size(), 3u);
    EXPECT_EQ(SystemProdukcyjny().ListaStanowisk.size(), 3u);
    EXPECT_EQ(BazaKryteriow().ListaEkspertow.size(), 2u);
    EXPECT_EQ(BazaKalendarzy().LiczbaTygodni, 9);
}

// Six texts that cannot be read as an input record: empty, not JSON, unclosed, an array, another
// top-level record, and an unknown field. Each must release the record and leave the rest of the
// state alone.
TEST_F(Intake, UnreadableTextKeepsThePreviousState) {
    DaneWejscioweJSON_Przetworz(Dane({{1, 2}}));
    StanPoprzedni();
    // The texts are plain C strings; an empty text is one of them, so reading must fail cleanly on
    // zero bytes.
    const char* const teksty[] = {
        "", "nie JSON", "{", "[]",
        // Another top-level record.
        "{\"type\":\"uStrukturaAPS.TKryteriaOcen\",\"id\":1,\"fields\":{\"Cmax\":1}}",
        // An unknown field.
        "{\"type\":\"uStrukturaAPS.TDaneWejsciowe\",\"id\":1,\"fields\":{\"Nieznane\":1}}",
    };
    for (const char* t : teksty) {
        SCOPED_TRACE(t);
        // Each pass puts back a record, TrybJSON false and Stop true, because the previous pass
        // released the record and set both flags; without this the checks would only see the first
        // text's effect.
        OS().wDaneWejsciowe = Dane({{1, 2}});
        OS().TrybJSON = false;
        OS().Stop = true;
        DaneWejscioweJSON_Wczytaj(t);
        const O_S& os = OS();
        EXPECT_FALSE(os.wDaneWejsciowe);
        EXPECT_TRUE(os.TrybJSON);
        EXPECT_FALSE(os.Stop);
        EXPECT_EQ(os.Uwagi, "stare uwagi");
        EXPECT_EQ(os.czas_zero, 1000.25);
        EXPECT_EQ(os.CorvaneDataStop, 77);
        EXPECT_EQ(SystemProdukcyjny().ListaStanowisk.size(), 3u);
        EXPECT_EQ(BazaKryteriow().ListaEkspertow.size(), 2u);
    }
}

// ---------------------------------------------------------------- the text path

TEST_F(Intake, ReadableTextGoesThroughTheSameSteps) {
    // Relations 1->2 and 2->1 with no orders: the text is valid, so the rejection checked below
    // comes from the cycle, not from reading.
    const std::string tekst =
        "{\"type\":\"uStrukturaAPS.TDaneWejsciowe\",\"id\":1,\"fields\":{\"DataStop\":600,"
        "\"Relacje\":{\"type\":\"JSONSerializer.TSTObjectList\",\"id\":2,\"fields\":{\"OwnsObject\":true,\"Items\":["
        "{\"type\":\"uStrukturaAPS.TRelacja\",\"id\":3,\"fields\":{\"OperacjaNad\":2,\"OperacjaPod\":1,\"Procent\":0,"
        "\"Opoznienie\":0,\"Typ\":0}},"
        "{\"type\":\"uStrukturaAPS.TRelacja\",\"id\":4,\"fields\":{\"OperacjaNad\":1,\"OperacjaPod\":2,\"Procent\":0,"
        "\"Opoznienie\":0,\"Typ\":0}}]}}}}";
    // Reading the text directly first proves it is readable; a failure here would otherwise look
    // like a wrong report.
    ASSERT_TRUE(json::CzytajDaneWejsciowe(tekst));
    UstawieniaDoWymuszenia();
    DaneWejscioweJSON_Wczytaj(tekst);
    ASSERT_TRUE(OS().wDaneWejsciowe);
    EXPECT_EQ(OS().CorvaneDataStop, 600);
    EXPECT_EQ(OS().Uwagi, kNaglowek +
                              "<br>Zbiór relacji nr 1"
                              "<br>OperacjaPod (poprzednik) = <op>1, OperacjaNad (następnik) = <op>2"
                              "<br>OperacjaPod (poprzednik) = <op>2, OperacjaNad (następnik) = <op>1");
    // After a rejected text the model is the same skeleton as after a rejected record: the text
    // path and the record path share their steps.
    PustySzkielet();

    // Without the second relation the input is accepted.
    const std::string bezPetli = json::Zapisz(*Dane({}, 60));
    DaneWejscioweJSON_Wczytaj(bezPetli);
    ASSERT_TRUE(OS().wDaneWejsciowe);
    EXPECT_EQ(OS().Uwagi, "");
    EXPECT_EQ(OS().CorvaneDataStop, 60);
    EXPECT_TRUE(OS().Force_backward);
    EXPECT_EQ(OS().RozmiarListyH, 100);
}

TEST_F(Intake, WrittenDocumentRoundTripsThroughTheIntake) {
    // A document written by the library's own writer, with a cycle 5 -> 6 -> 5 next to
    // a chain, a duplicate and a lone self-relation: the report refers to the stored
    // record's relations in cycle order.
    auto d = Dane({{1, 2}, {2, 3}, {2, 3}, {9, 9}, {6, 5}, {5, 6}}, 321);
    // Writing and then reading the text checks the text form end to end, not just a record handed
    // over in memory.
    const std::string tekst = json::Zapisz(*d);
    StanPoprzedni();
    UstawieniaDoWymuszenia();
    DaneWejscioweJSON_Wczytaj(tekst);
    const O_S& os = OS();
    ASSERT_TRUE(os.wDaneWejsciowe);
    // All six relations are kept in the stored record, the duplicate and the self-relation
    // included; the intake does not filter them.
    ASSERT_EQ(ItemsOf(os.wDaneWejsciowe->Relacje).size(), 6u);
    EXPECT_EQ(os.CorvaneDataStop, 321);
    EXPECT_EQ(os.czas_zero, DropMilliseconds(Chwila()));
    EXPECT_EQ(os.Uwagi, kNaglowek +
                            "<br>Zbiór relacji nr 1"
                            "<br>OperacjaPod (poprzednik) = <op>6, OperacjaNad (następnik) = <op>5"
                            "<br>OperacjaPod (poprzednik) = <op>5, OperacjaNad (następnik) = <op>6");
    // Searching the stored record again gives one cycle whose first entry is the very relation
    // object at Items[4] (6->5). The cycle therefore points into the stored record, not into a
    // copy.
    auto petle = SzukaniePetliWRelacjach_V2(*os.wDaneWejsciowe);
    ASSERT_EQ(petle.size(), 1u);
    EXPECT_EQ(petle[0][0], os.wDaneWejsciowe->Relacje->Items[4].get());
    PustySzkielet();
    UstawieniaNieWymuszone();
}

// A hand-written minimal document: one order with operation 101 in group 1 on resource 5 (60 time
// units, 10 setup), empty planned and relation lists, and a calendar for resource 5 that is free
// from 0 to 600 at 100.
TEST_F(Intake, WorkedExampleOfThePartIsAccepted) {
    // The smallest useful input, written by hand.
    const std::string tekst =
        "{\"type\":\"uStrukturaAPS.TDaneWejsciowe\",\"id\":1,\"fields\":{\"DataStop\":600,"
        "\"ZleceniaDoPlan\":{\"type\":\"JSONSerializer.TSTObjectList\",\"id\":2,\"fields\":{\"OwnsObject\":true,"
        "\"Items\":[{\"type\":\"uStrukturaAPS.TZlecenie\",\"id\":3,\"fields\":{\"Id\":10,\"Strategia\":\"Forward\","
        "\"DataStopMax\":480,\"Priorytet\":1,\"OperacjeDoPlanowania\":{\"type\":\"JSONSerializer.TSTObjectList\","
        "\"id\":4,\"fields\":{\"OwnsObject\":true,\"Items\":[{\"type\":\"uStrukturaAPS.TOperacja\",\"id\":5,"
        "\"fields\":{\"Id\":101,\"DataStartMin\":0,\"DataStartMax\":420,\"DataStopMax\":480,\"Podzielnosc\":false,"
        "\"GrupyZasobow\":{\"type\":\"JSONSerializer.TSTObjectList\",\"id\":6,\"fields\":{\"OwnsObject\":true,"
        "\"Items\":[{\"type\":\"uStrukturaAPS.TGrupa\",\"id\":7,\"fields\":{\"Id\":1,\"Min\":1,\"Max\":1,"
        "\"Zamienne\":false,\"WydajnoscAuto\":false,\"Zasoby\":{\"type\":\"JSONSerializer.TSTObjectList\","
        "\"id\":71,\"fields\":{\"OwnsObject\":true,\"Items\":[{\"type\":\"uStrukturaAPS.TZasob\",\"id\":72,"
        "\"fields\":{\"Id\":5,\"Czas\":60,\"CzasTpz\":10,\"BuforPrzed\":0,\"BuforPo\":0}}]}}}}]}},"
        "\"Krytyczna\":false,\"PunktKontrolny\":0,\"Id_GrupaWiodaca\":0}}]}}}}]}},"
        "\"OperacjeZaplanowane\":{\"type\":\"JSONSerializer.TSTObjectList\",\"id\":8,\"fields\":{\"OwnsObject\":true,"
        "\"Items\":[]}},"
        "\"Relacje\":{\"type\":\"JSONSerializer.TSTObjectList\",\"id\":9,\"fields\":{\"OwnsObject\":true,"
        "\"Items\":[]}},"
        "\"Kalendarz\":{\"type\":\"JSONSerializer.TSTObjectList\",\"id\":10,\"fields\":{\"OwnsObject\":true,"
        "\"Items\":[{\"type\":\"uStrukturaAPS.TZasobKal\",\"id\":11,\"fields\":{\"Id\":5,\"Pojemnosc\":1,"
        "\"ZasobCzasyWolne\":{\"type\":\"JSONSerializer.TSTObjectList\",\"id\":12,\"fields\":{\"OwnsObject\":true,"
        "\"Items\":[{\"type\":\"uStrukturaAPS.TZasobCzasWolny\",\"id\":13,\"fields\":{\"Wydajnosc\":100,"
        "\"CzasOd\":0,\"CzasDo\":600}}]}}}}]}}}}";
    // A stale remark is set so that clearing it on acceptance can be seen.
    OS().Uwagi = "stare";
    DaneWejscioweJSON_Wczytaj(tekst);
    const O_S& os = OS();
    ASSERT_TRUE(os.wDaneWejsciowe);
    ASSERT_EQ(ItemsOf(os.wDaneWejsciowe->ZleceniaDoPlan).size(), 1u);
    EXPECT_EQ(os.Uwagi, "");
    EXPECT_EQ(os.CorvaneDataStop, 600);
    EXPECT_TRUE(os.Force_backward);
    EXPECT_EQ(os.RozmiarListyH, 100);
    EXPECT_TRUE(os.UstawieniaINI.UseHRPlanning);
}

// Documents written for the output, the parameters and the criteria are each refused by the input
// reader. The refusal keeps remarks, czas_zero and the workstations, and releases the record as
// any unreadable text does.
TEST_F(Intake, OtherTopLevelRecordsAreUnreadableInput) {
    DaneWejscioweJSON_Przetworz(Dane({{1, 2}}));
    StanPoprzedni();
    TDaneWyjsciowe wy;
    TParametryHarmonogramu par;
    TKryteriaOcen kr;
    // Default records are enough: only their top-level type matters for the refusal.
    for (const std::string& t : {json::Zapisz(wy), json::Zapisz(par), json::Zapisz(kr)}) {
        SCOPED_TRACE(t);
        OS().wDaneWejsciowe = Dane({{1, 2}});
        DaneWejscioweJSON_Wczytaj(t);
        EXPECT_FALSE(OS().wDaneWejsciowe);
        EXPECT_EQ(OS().Uwagi, "stare uwagi");
        EXPECT_EQ(OS().czas_zero, 1000.25);
        EXPECT_EQ(SystemProdukcyjny().ListaStanowisk.size(), 3u);
    }
    // The readers of parameters and criteria refuse the other documents too.
    auto d = Dane({});
    // The parameters and criteria readers return false for an input document and for each other's
    // documents, so no reader takes a record of another kind.
    EXPECT_FALSE(ParametryHarmJSON_Wczytaj(json::Zapisz(*d)));
    EXPECT_FALSE(ParametryHarmJSON_Wczytaj(json::Zapisz(kr)));
    EXPECT_FALSE(KryteriaHarmJSON_Wczytaj(json::Zapisz(*d)));
    EXPECT_FALSE(KryteriaHarmJSON_Wczytaj(json::Zapisz(par)));
}

TEST_F(Intake, UnreadableTextAfterARejectedInputKeepsTheReport) {
    // A written document with the cycle 1->2->1 is first rejected, leaving a report and the
    // skeleton.
    DaneWejscioweJSON_Wczytaj(json::Zapisz(*Dane({{1, 2}, {2, 1}})));
    const std::string raport = OS().Uwagi;
    ASSERT_FALSE(raport.empty());
    // The text stops after the type member and never closes. The unreadable text must not
    // overwrite the earlier report, and it must not rebuild the model.
    DaneWejscioweJSON_Wczytaj("{\"type\":\"uStrukturaAPS.TDaneWejsciowe\"");
    EXPECT_FALSE(OS().wDaneWejsciowe);
    EXPECT_EQ(OS().Uwagi, raport);
    PustySzkielet();
}

// ---------------------------------------------------------------- parameters

TEST_F(Intake, ParametersAllRulesFalseSelectNothing) {
    // Every rule switch is set true first and WyszukiwanieWariantow 0, so the default parameters
    // must actively clear each switch, Algorithm_List_OP included although no parameter maps to
    // it. The same call sets calendars, setup times, HR planning, duplicate removal, coverage 100
    // and WyszukiwanieWariantow 2.
    Ustawienia_INI& ini = OS().UstawieniaINI;
    ini.Algorithm_List = ini.Algorithm_List_OP = ini.Algorithm_revList = ini.Algorithm_minPR = true;
    ini.Algorithm_maxPR = ini.Algorithm_EDD = ini.Algorithm_LDD = ini.Algorithm_LPT = ini.Algorithm_SPT = true;
    ini.Algorithm_Gupta = ini.Algorithm_Palmer = ini.Algorithm_Random = true;
    OS().WyszukiwanieWariantow = 0;
    TParametryHarmonogramu p;
    ParametryHarmJSON_Przetworz(p);
    EXPECT_FALSE(ini.Algorithm_List);
    EXPECT_FALSE(ini.Algorithm_List_OP);
    EXPECT_FALSE(ini.Algorithm_revList);
    EXPECT_FALSE(ini.Algorithm_minPR);
    EXPECT_FALSE(ini.Algorithm_maxPR);
    EXPECT_FALSE(ini.Algorithm_EDD);
    EXPECT_FALSE(ini.Algorithm_LDD);
    EXPECT_FALSE(ini.Algorithm_LPT);
    EXPECT_FALSE(ini.Algorithm_SPT);
    EXPECT_FALSE(ini.Algorithm_Gupta);
    EXPECT_FALSE(ini.Algorithm_Palmer);
    EXPECT_FALSE(ini.Algorithm_Random);
    EXPECT_EQ(ini.RandomLiczbaIteracji, 0);
    EXPECT_TRUE(ini.RandomUsunIdentyczneRozwiazania);
    EXPECT_TRUE(ini.UseCalendars);
    EXPECT_TRUE(ini.UseSetupTimes);
    EXPECT_TRUE(ini.UseHRPlanning);
    EXPECT_EQ(ini.NiezgodnoscPokryciaTerminowWGrupachZasobow, 100);
    EXPECT_EQ(OS().WyszukiwanieWariantow, 2);
}

// Member pointers pair each of the eleven parameter fields with the switch it drives, so one loop
// checks every rule. For i = 4, EDD alone is set: only Algorithm_EDD must be on, and
// RandomLiczbaIteracji must be 44.
TEST_F(Intake, ParametersMapEachRuleToItsSwitch) {
    struct Regula {
        bool TParametryHarmonogramu::*pole;
        bool Ustawienia_INI::*przelacznik;
    };
    const Regula reguly[] = {
        {&TParametryHarmonogramu::WgListy, &Ustawienia_INI::Algorithm_List},
        {&TParametryHarmonogramu::WgListyOdKonca, &Ustawienia_INI::Algorithm_revList},
        {&TParametryHarmonogramu::MinPriorytetu, &Ustawienia_INI::Algorithm_minPR},
        {&TParametryHarmonogramu::MaxPriorytetu, &Ustawienia_INI::Algorithm_maxPR},
        {&TParametryHarmonogramu::EDD, &Ustawienia_INI::Algorithm_EDD},
        {&TParametryHarmonogramu::LDD, &Ustawienia_INI::Algorithm_LDD},
        {&TParametryHarmonogramu::LPT, &Ustawienia_INI::Algorithm_LPT},
        {&TParametryHarmonogramu::SPT, &Ustawienia_INI::Algorithm_SPT},
        {&TParametryHarmonogramu::RegGupty, &Ustawienia_INI::Algorithm_Gupta},
        {&TParametryHarmonogramu::RegPalmera, &Ustawienia_INI::Algorithm_Palmer},
        {&TParametryHarmonogramu::Losowe, &Ustawienia_INI::Algorithm_Random},
    };
    for (size_t i = 0; i < std::size(reguly); ++i) {
        SCOPED_TRACE(i);
        TParametryHarmonogramu p;
        p.*(reguly[i].pole) = true;
        p.LiczbaIteracjiLos = 40 + static_cast<int32_t>(i);
        // Algorithm_List_OP is set true on every pass to show that each parameter intake turns it
        // off, whichever rule is chosen.
        OS().UstawieniaINI.Algorithm_List_OP = true;
        ParametryHarmJSON_Przetworz(p);
        const Ustawienia_INI& ini = OS().UstawieniaINI;
        // The switch with index j must be on exactly when j is the rule set in this pass.
        for (size_t j = 0; j < std::size(reguly); ++j) EXPECT_EQ(ini.*(reguly[j].przelacznik), i == j) << j;
        EXPECT_FALSE(ini.Algorithm_List_OP);
        EXPECT_EQ(ini.RandomLiczbaIteracji, 40 + static_cast<int32_t>(i));
    }
}

// Switches that no parameter field names stay as they were: Random_Operacje, the Mrowkowy
// algorithm and the MZ settings.
TEST_F(Intake, ParametersLeaveTheOtherSwitchesAlone) {
    Ustawienia_INI& ini = OS().UstawieniaINI;
    ini.Random_Operacje = true;
    ini.Algorithm_Mrowkowy = true;
    OS().UstawieniaINI_MZ.Algorithm_MZ = true;
    OS().UstawieniaINI_MZ.MZCykl = 5;
    ParametryHarmJSON_Przetworz(TParametryHarmonogramu{});
    EXPECT_TRUE(ini.Random_Operacje);
    EXPECT_TRUE(ini.Algorithm_Mrowkowy);
    EXPECT_TRUE(OS().UstawieniaINI_MZ.Algorithm_MZ);
    EXPECT_EQ(OS().UstawieniaINI_MZ.MZCykl, 5);
}

// These values differ from what a successful parameter intake writes. A failed read must return
// false and leave every one of them unchanged, including WyszukiwanieWariantow 0 and calendars
// off.
TEST_F(Intake, UnreadableParametersKeepTheSettings) {
    Ustawienia_INI& ini = OS().UstawieniaINI;
    ini.Algorithm_EDD = true;
    ini.Algorithm_List_OP = true;
    ini.RandomLiczbaIteracji = 13;
    ini.UseCalendars = false;
    OS().WyszukiwanieWariantow = 0;
    EXPECT_FALSE(ParametryHarmJSON_Wczytaj("nie JSON"));
    EXPECT_FALSE(ParametryHarmJSON_Wczytaj(""));
    EXPECT_FALSE(ParametryHarmJSON_Wczytaj(
        "{\"type\":\"uStrukturaAPS.TKryteriaOcen\",\"id\":1,\"fields\":{\"Cmax\":1}}"));
    EXPECT_TRUE(ini.Algorithm_EDD);
    EXPECT_TRUE(ini.Algorithm_List_OP);
    EXPECT_EQ(ini.RandomLiczbaIteracji, 13);
    EXPECT_FALSE(ini.UseCalendars);
    EXPECT_EQ(OS().WyszukiwanieWariantow, 0);
}

// Fields missing from the text read as false, so SPT, set true beforehand, is turned off while
// List and EDD come on.
TEST_F(Intake, ReadableParametersText) {
    const std::string tekst =
        "{\"type\":\"uStrukturaAPS.TParametryHarmonogramu\",\"id\":1,\"fields\":{\"WgListy\":true,\"EDD\":true,"
        "\"LiczbaIteracjiLos\":25}}";
    ASSERT_TRUE(json::CzytajParametry(tekst));
    OS().UstawieniaINI.Algorithm_SPT = true;
    EXPECT_TRUE(ParametryHarmJSON_Wczytaj(tekst));
    const Ustawienia_INI& ini = OS().UstawieniaINI;
    EXPECT_TRUE(ini.Algorithm_List);
    EXPECT_TRUE(ini.Algorithm_EDD);
    EXPECT_FALSE(ini.Algorithm_SPT);
    EXPECT_EQ(ini.RandomLiczbaIteracji, 25);
}

// ---------------------------------------------------------------- criteria

TEST_F(Intake, CriteriaWeightsGoToSettingsAndTheFirstExpert) {
    // The input intake creates the expert whose criteria weights the later loop checks.
    DaneWejscioweJSON_Przetworz(Dane({}));  // creates the expert
    Ustawienia_PlikZDanymi& u = OS().UstawieniaPlikZDanymi;
    // The three sum weights have no field in TKryteriaOcen; setting them to 99, 98 and 97 shows
    // that the criteria intake leaves them alone.
    u.wagaFsum = Currency::FromInt(99);
    u.wagaTsum = Currency::FromInt(98);
    u.wagaKsum = Currency::FromInt(97);
    TKryteriaOcen k;
    // The order of pola matches the criterion kinds 0 to 10 used by the expert check below, so
    // pola[i] is the field for Rodzaj i.
    Currency TKryteriaOcen::*pola[] = {&TKryteriaOcen::Cmax, &TKryteriaOcen::Csr,  &TKryteriaOcen::Fmax,
                                       &TKryteriaOcen::Fsr,  &TKryteriaOcen::Lmax, &TKryteriaOcen::Lsr,
                                       &TKryteriaOcen::Tmax, &TKryteriaOcen::Tsr,  &TKryteriaOcen::Emax,
                                       &TKryteriaOcen::Esr,  &TKryteriaOcen::U};
    // Raw values are in ten-thousandths: for i = 2 (Fmax) the raw value is 30005, that is 3.0005.
    // The trailing 5 makes each weight carry a fraction, so a lost decimal would show.
    for (int i = 0; i < 11; ++i) k.*pola[i] = Currency::FromRaw(10000 * (i + 1) + 5);
    KryteriaHarmJSON_Przetworz(k);
    EXPECT_EQ(u.wagaCmax, k.Cmax);
    EXPECT_EQ(u.wagaCsr, k.Csr);
    EXPECT_EQ(u.wagaFmax, k.Fmax);
    EXPECT_EQ(u.wagaFsr, k.Fsr);
    EXPECT_EQ(u.wagaLmax, k.Lmax);
    EXPECT_EQ(u.wagaLsr, k.Lsr);
    EXPECT_EQ(u.wagaTmax, k.Tmax);
    EXPECT_EQ(u.wagaTsr, k.Tsr);
    EXPECT_EQ(u.wagaEmax, k.Emax);
    EXPECT_EQ(u.wagaEsr, k.Esr);
    EXPECT_EQ(u.wagaU, k.U);
    EXPECT_EQ(u.wagaFsum, Currency::FromInt(99));
    EXPECT_EQ(u.wagaTsum, Currency::FromInt(98));
    EXPECT_EQ(u.wagaKsum, Currency::FromInt(97));

    ASSERT_EQ(BazaKryteriow().ListaEkspertow.size(), 1u);
    const auto& kr = BazaKryteriow().ListaEkspertow.front()->ListaWszystkichKryteriow;
    // Criteria of kind 11 or above have no matching field and are skipped. For the rest, the
    // stored double weight must equal the Currency field; for Fmax that is 3.0005.
    for (const auto& c : kr) {
        int i = static_cast<int>(c->Rodzaj);
        if (i < 11) {
            EXPECT_DOUBLE_EQ(c->Waga, (k.*pola[i]).ToDouble()) << i;
        }
    }
}

// With the criteria base emptied there is no expert. The intake still sets the weights in the
// settings and does not create an expert to hold them.
TEST_F(Intake, CriteriaWithoutExpertOnlySetTheWeights) {
    BazaKryteriow().Czyszczenie();
    TKryteriaOcen k;
    k.U = Currency::FromInt(4);
    KryteriaHarmJSON_Przetworz(k);
    EXPECT_EQ(OS().UstawieniaPlikZDanymi.wagaU, Currency::FromInt(4));
    EXPECT_TRUE(BazaKryteriow().ListaEkspertow.empty());
}

// The expert and a Cmax weight of 2 are set first; two failed reads (bad JSON, a parameters
// document) must leave both the setting and the expert's first criterion at 2.0.
TEST_F(Intake, UnreadableCriteriaKeepTheWeights) {
    DaneWejscioweJSON_Przetworz(Dane({}));
    TKryteriaOcen k;
    k.Cmax = Currency::FromInt(2);
    KryteriaHarmJSON_Przetworz(k);
    EXPECT_FALSE(KryteriaHarmJSON_Wczytaj("{nie JSON"));
    EXPECT_FALSE(KryteriaHarmJSON_Wczytaj(
        "{\"type\":\"uStrukturaAPS.TParametryHarmonogramu\",\"id\":1,\"fields\":{\"EDD\":true}}"));
    EXPECT_EQ(OS().UstawieniaPlikZDanymi.wagaCmax, Currency::FromInt(2));
    const auto& kr = BazaKryteriow().ListaEkspertow.front()->ListaWszystkichKryteriow;
    EXPECT_DOUBLE_EQ(kr.front()->Waga, 2.0);
}

// Text decimals convert exactly to raw units of 1/10000: 1.5 becomes 15000 and 0.25 becomes 2500.
TEST_F(Intake, ReadableCriteriaText) {
    const std::string tekst =
        "{\"type\":\"uStrukturaAPS.TKryteriaOcen\",\"id\":1,\"fields\":{\"Cmax\":1.5,\"U\":0.25}}";
    ASSERT_TRUE(json::CzytajKryteria(tekst));
    EXPECT_TRUE(KryteriaHarmJSON_Wczytaj(tekst));
    EXPECT_EQ(OS().UstawieniaPlikZDanymi.wagaCmax, Currency::FromRaw(15000));
    EXPECT_EQ(OS().UstawieniaPlikZDanymi.wagaU, Currency::FromRaw(2500));
}

}  // namespace
}  // namespace zorv

namespace zorv {
namespace {

// Nothing to plan: the process step fails on the empty base process; the intake catches
// it, keeps the calendars and workstations read before, and skips the forced settings.
TEST(IntakeModel, InputWithoutOperationsStopsAtTheProcessStep) {
    // This test has no fixture, so it calls InitLibrary itself and must shut the library down at
    // the end; the clock is not pinned because no time value is checked.
    InitLibrary();
    auto d = std::make_unique<TDaneWejsciowe>();
    d->Kalendarz = std::make_unique<TSTObjectList<TZasobKal>>();
    // A calendar entry for resource 7 with capacity 2 and no orders: the calendar step can build
    // one workstation before the process step fails.
    TZasobKal* k = d->Kalendarz->Add();
    k->Id = 7;
    k->Pojemnosc = 2;
    DaneWejscioweJSON_Przetworz(std::move(d));
    EXPECT_EQ(OS().Uwagi, "");
    EXPECT_TRUE(OS().wDaneWejsciowe);
    EXPECT_EQ(SystemProdukcyjny().ListaStanowisk.size(), 1u);  // from the calendar section
    EXPECT_TRUE(ProgramProdukcji().ListaZlecenP.empty());
    // RozmiarListyH at 0 and Force_backward false show that the forcing step, which comes after
    // the process step, was skipped.
    EXPECT_EQ(OS().RozmiarListyH, 0);  // settings not forced
    EXPECT_FALSE(OS().Force_backward);
    // Generation still runs and returns the placeholder.
    OS().GenerujHarmonogramy();
    // Shutting down explicitly keeps this state from reaching later tests, since there is no
    // TearDown here.
    ShutdownLibrary();
}

}  // namespace
}  // namespace zorv
