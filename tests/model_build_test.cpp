// The production model built from exchange records, step by step as the
// intake runs it (calendars, resources and operations, processes, joining processes,
// orders, dates).
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <random>
#include <sstream>
#include <tuple>

#include "control/controller.h"
#include "control/globals.h"
#include "exchange/json_form.h"
#include "exchange/records.h"
#include "model/calendars.h"
#include "model/production_program.h"
#include "model/production_system.h"

namespace zorv {
namespace {

// ---------------------------------------------------------------- building input records

struct Wejscie {
    // The record tree the build steps read; each helper below appends to one of its lists and
    // returns the new record so a test can set further fields on it.
    TDaneWejsciowe d;

    // All four top-level lists start empty but present, because the build steps read them. A test
    // that wants a section absent resets the pointer itself, as CalendarEdgeCases does with
    // Kalendarz.
    Wejscie() {
        d.DataStop = MaxInt;
        d.ZleceniaDoPlan = std::make_unique<TSTObjectList<TZlecenie>>();
        d.OperacjeZaplanowane = std::make_unique<TSTObjectList<TOperacjaZaplanowana>>();
        d.Relacje = std::make_unique<TSTObjectList<TRelacja>>();
        d.Kalendarz = std::make_unique<TSTObjectList<TZasobKal>>();
    }

    // Appends an order with an empty operation list. The defaults are due 5000, strategy "Forward"
    // and priority 1. The build copies the Id, due date, strategy and priority onto the production
    // order, as the order tests check.
    TZlecenie* Zlecenie(int32_t id, int32_t due = 5000, const std::string& strategia = "Forward",
                        int32_t priorytet = 1) {
        TZlecenie* z = d.ZleceniaDoPlan->Add();
        z->Id = id;
        z->Strategia = strategia;
        z->DataStopMax = due;
        z->Priorytet = priorytet;
        z->OperacjeDoPlanowania = std::make_unique<TSTObjectList<TOperacja>>();
        return z;
    }
    // Static because it touches only the given order. MaxInt for both limits and -1 for
    // PunktKontrolny serve as the defaults. The new operation has no groups until Grupa is called.
    static TOperacja* Operacja(TZlecenie* z, int32_t id) {
        TOperacja* o = z->OperacjeDoPlanowania->Add();
        o->Id = id;
        o->DataStartMax = MaxInt;
        o->DataStopMax = MaxInt;
        o->PunktKontrolny = -1;
        o->GrupyZasobow = std::make_unique<TSTObjectList<TGrupa>>();
        return o;
    }
    // Min and Max default to 1. OperationFieldsFromTheInput passes 0 and 0 and expects the
    // operation to read 1 and 1 from them.
    static TGrupa* Grupa(TOperacja* o, int32_t id, int32_t min = 1, int32_t max = 1) {
        TGrupa* g = o->GrupyZasobow->Add();
        g->Id = id;
        g->Min = min;
        g->Max = max;
        g->Zasoby = std::make_unique<TSTObjectList<TZasob>>();
        return g;
    }
    // Czas becomes the variant's t and CzasTpz its tpz. For example, Zasob(g, 1, 30, 5) gives a
    // variant with t 30 and tpz 5.
    static TZasob* Zasob(TGrupa* g, int32_t id, int32_t czas, int32_t tpz = 0) {
        TZasob* z = g->Zasoby->Add();
        z->Id = id;
        z->Czas = czas;
        z->CzasTpz = tpz;
        return z;
    }
    // Assigning the unique_ptr drops any dependent group the resource already had. Min and Max are
    // fixed at 1, and the nested test chains these calls to build thousands of levels.
    static TGrupa* GrupaZalezna(TZasob* z, int32_t id) {
        z->GrupaZalezna = std::make_unique<TGrupa>();
        z->GrupaZalezna->Id = id;
        z->GrupaZalezna->Min = 1;
        z->GrupaZalezna->Max = 1;
        z->GrupaZalezna->Zasoby = std::make_unique<TSTObjectList<TZasob>>();
        return z->GrupaZalezna.get();
    }
    // An operation with one main group of one resource.
    TOperacja* Op(TZlecenie* z, int32_t id, int32_t zasob = 1, int32_t czas = 10) {
        // The shortcut most tests use: main group Id 1 holding one resource with tpz 0.
        TOperacja* o = Operacja(z, id);
        Zasob(Grupa(o, 1), zasob, czas);
        return o;
    }
    // pod is the predecessor and nad the successor, so Relacja(1, 2) chains operation 1 before 2.
    // The percent is stored as Currency, and the rounding test reads it back rounded half to even.
    void Relacja(int32_t pod, int32_t nad, double procent = 100, int32_t opoznienie = 0, int32_t typ = 0) {
        TRelacja* r = d.Relacje->Add();
        r->OperacjaPod = pod;
        r->OperacjaNad = nad;
        r->Procent = Currency::FromDouble(procent);
        r->Opoznienie = opoznienie;
        r->Typ = typ;
    }
    // Each tuple is (start, end, efficiency percent) of one free time. An empty vector gives a
    // calendar that is never available: a single break from 0 to MaxInt.
    TZasobKal* Kalendarz(int32_t id, int32_t pojemnosc, std::vector<std::tuple<int32_t, int32_t, double>> wolne) {
        TZasobKal* k = d.Kalendarz->Add();
        k->Id = id;
        k->Pojemnosc = pojemnosc;
        k->ZasobCzasyWolne = std::make_unique<TSTObjectList<TZasobCzasWolny>>();
        for (auto [od, doCzasu, wyd] : wolne) {
            TZasobCzasWolny* w = k->ZasobCzasyWolne->Add();
            w->CzasOd = od;
            w->CzasDo = doCzasu;
            w->Wydajnosc = Currency::FromDouble(wyd);
        }
        return k;
    }
    // Each tuple is (resource Id, start, stop). Every resource listed gives its own blocked order
    // and process, and an empty list makes the build leave the operation out.
    void Zaplanowana(int32_t id, std::vector<std::tuple<int32_t, int32_t, int32_t>> zasoby) {
        TOperacjaZaplanowana* o = d.OperacjeZaplanowane->Add();
        o->Id = id;
        o->ZasobyZaplanowane = std::make_unique<TSTObjectList<TZasobZaplanowany>>();
        for (auto [zid, start, stop] : zasoby) {
            TZasobZaplanowany* z = o->ZasobyZaplanowane->Add();
            z->Id = zid;
            z->DataStart = start;
            z->DataStop = stop;
        }
    }
};

// ---------------------------------------------------------------- fixture

class ModelBuild : public ::testing::Test {
   protected:
    // Every fixture test starts from a library set up here, with its time zero and time unit set,
    // the object structures torn down and created afresh. After this the calendar base already
    // holds one default calendar at index 0, which is why a test's first calendar record lands at
    // index 1.
    void SetUp() override {
        InitLibrary();
        OS().SetCzasZero(EncodeDateTime(DateParts{2024, 1, 8, 0, 0, 0, 0}));
        OS().SetJednostkaCzasu(J_C{2, 1});
        OS().QMX_LikwidacjaStrukturObiektowych();
        OS().QMX_TworzenieNowejStrukturyObiektowej(1, 0, 0, 0, 0, 0, 0, 0);
    }
    // Pairs with InitLibrary in SetUp, so no library state carries over to the next test.
    void TearDown() override { ShutdownLibrary(); }

    // The six steps in the intake's order; steps 3 and 4 may throw.
    static SkladnikiModelu Model() { return {BazaKalendarzy(), SystemProdukcyjny(), ProgramProdukcji(), nullptr}; }

    // The order matters. Step 1 makes a calendar and a workstation for each calendar record. Step
    // 2 looks those workstations up and creates any missing ones. Step 3 needs the operations step
    // 2 made and throws on an empty program. The process, order and date steps then work on the
    // processes step 3 built.
    static void Zbuduj(const TDaneWejsciowe& d) {
        BazaKalendarzy().DaneZ_JSON_Corvane(d, Model());
        SystemProdukcyjny().DaneZ_JSON_Corvane(d, Model());
        ProgramProdukcji().ProcesyT_JSON_Corvane(d);
        ProgramProdukcji().ProcesyT_Corvane_UzupelnianieStruktur(d, Model());
        ProgramProdukcji().ZleceniaP_JSON_Corvane(d, Model());
        ProgramProdukcji().PrzeliczDaty();
    }

    // Short names for the library-wide containers the fixture builds into.
    static TProgramProdukcji& prog() { return ProgramProdukcji(); }
    static TSystemProdukcyjny& sys() { return SystemProdukcyjny(); }

    // Operation Ids in the process's list order, which is the order the chain was followed.
    static std::vector<std::string> Ids(const TProcesTech* p) {
        std::vector<std::string> v;
        for (const auto& op : p->ListaOperacjiTechnol) v.push_back(op->Id);
        return v;
    }
    // The process holding operation `id`.
    static TProcesTech* ProcesOp(const std::string& id) {
        // Returns null when no operation has that Id, instead of dereferencing the lookup result.
        TOperacjaTech* op = prog().OpTechById(id);
        return op ? op->wProcesuT : nullptr;
    }
    // The order's processes in ListaProcesowZ order. In every case checked here the first entry is
    // the process the order is placed on, for example c in the shortcut case and the joining
    // process in the fork case.
    static std::vector<TProcesTech*> ProcesyT(const TZlecenieProd* z) {
        std::vector<TProcesTech*> v;
        for (const auto& pz : z->ListaProcesowZ) v.push_back(pz->wProcesuT);
        return v;
    }
    // The program's processes in list order, so tests can check where split-off pieces and
    // planned-operation processes were inserted.
    static std::vector<TProcesTech*> Procesy() {
        std::vector<TProcesTech*> v;
        for (const auto& p : prog().ListaProcesowT) v.push_back(p.get());
        return v;
    }
};

using VS = std::vector<std::string>;
using VP = std::vector<TProcesTech*>;

// CPU time of the process in milliseconds, printed by the scale cases (no timing is
// asserted: a loaded or instrumented machine says nothing about the code).
double CzasCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    // Seconds scaled to milliseconds plus nanoseconds scaled down. For example, 2 s and 500000 ns
    // gives 2000.5 ms.
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// ---------------------------------------------------------------- containers of the caller

// A run log that keeps its lines.
class LogZapamietany : public ObslugaBezHosta {
   public:
    // Collects every line the build logs, in call order.
    std::vector<std::string> linie;
    // Logging must report as switched on, otherwise the build would write nothing and the
    // first-line check below would fail.
    bool LogWlaczony() const override { return true; }
    void LogCzas(const std::string& s) override { linie.push_back(s); }
};

// The model goes into the containers it is given, with their time base, and needs no
// library state: nothing here is loaded.
TEST(ModelBuildAlone, BuildsIntoTheGivenContainersWithTheirTimeBase) {
    // This test uses no fixture, so the library must still be uninitialised here and again at the
    // end, proving the build and the derived lists never initialise it.
    ASSERT_FALSE(LibraryInitialised());
    TBazaKalendarzy kal;
    TSystemProdukcyjny sys;
    TProgramProdukcji prog;
    LogZapamietany log;
    // The containers and the log pointer are passed to every step, so all five calls below write
    // into these local objects instead of the library-wide ones.
    const SkladnikiModelu m{kal, sys, prog, &log};
    PodstawaCzasu godziny;
    godziny.czas_zero = EncodeDateTime(DateParts{2024, 1, 8, 6, 0, 0, 0});
    godziny.jedn_czasu = J_C{3, 1};
    // The time base belongs to the containers in m. The free time 2..5 is then read against 06:00
    // with this unit, not against the fixture's base.
    m.UstawPodstaweCzasu(godziny);

    Wejscie w;
    // Calendar 7 has capacity 1 and one free time from 2 to 5 at 100 percent.
    w.Kalendarz(7, 1, {{2, 5, 100}});
    // Order 1 is due at 30 and holds operation 11 on resource 7 with time 2.
    w.Op(w.Zlecenie(1, 30), 11, 7, 2);
    kal.DaneZ_JSON_Corvane(w.d, m);
    sys.DaneZ_JSON_Corvane(w.d, m);
    prog.ProcesyT_JSON_Corvane(w.d);
    prog.ProcesyT_Corvane_UzupelnianieStruktur(w.d, m);
    prog.ZleceniaP_JSON_Corvane(w.d, m);

    ASSERT_EQ(kal.ListaKalendarzy.size(), 1u);
    const TOkres& okres = *kal.ListaKalendarzy[0]->ListaOkresowPozytywnych_Wydajnosci.at(0);
    EXPECT_EQ(DecodeDateTime(okres.BgnDateDT).hour, 8);  // 06:00 plus two hours
    EXPECT_EQ(DecodeDateTime(okres.EndDateDT).hour, 11);
    // The cycle end reads 168 units (7 * 24) in this base.
    EXPECT_EQ(kal.ListaKalendarzy[0]->KoniecCyklu(), 7 * 24);
    ASSERT_NE(sys.StanowiskoById("7"), nullptr);
    ASSERT_EQ(prog.ListaZlecenP.size(), 1u);
    const TZlecenieProd& z = *prog.ListaZlecenP[0];
    EXPECT_EQ(z.DDate, 30);
    EXPECT_EQ(DecodeDateTime(z.DDateDT).day, 9);  // 30 hours after Monday 06:00
    EXPECT_EQ(DecodeDateTime(z.DDateDT).hour, 12);
    // Only the first logged line is checked. It comes from step 2, not from the calendar step.
    ASSERT_FALSE(log.linie.empty());
    EXPECT_EQ(log.linie[0], "/TSystemProdukcyjny.DaneZ_JSON_Corvane");

    // the derived calendar lists use the same base
    Ustawienia_INI u;
    u.UseCalendars = true;
    // Derived breaks are built from the calendar's free times. The first break ends where the free
    // time starts, at 2, which converts to 08:00 in this base.
    EXPECT_TRUE(kal.TworzenieListyPrzerw(u, nullptr));
    const auto& neg = kal.ListaKalendarzy[0]->ListaOkresowNegatywnych;
    ASSERT_FALSE(neg.empty());
    EXPECT_EQ(neg[0]->EndDate, 2);
    EXPECT_EQ(DecodeDateTime(neg[0]->EndDateDT).hour, 8);
    EXPECT_FALSE(LibraryInitialised());
}

// ---------------------------------------------------------------- step 1

TEST_F(ModelBuild, FreeTimesBecomeWorkingPeriodsAndTheGapsBreaks) {
    Wejscie w;
    w.Kalendarz(5, 2, {{480, 960, 100}, {1440, 1920, 80}});
    // Only step 1 runs, yet the workstation checks at the end pass, so the calendar step alone
    // creates the workstation.
    BazaKalendarzy().DaneZ_JSON_Corvane(w.d, Model());

    // Index 0 is the default calendar from SetUp; record 5 is the second entry.
    ASSERT_EQ(BazaKalendarzy().ListaKalendarzy.size(), 2u);
    TKalendarz* k = BazaKalendarzy().ListaKalendarzy[1].get();
    EXPECT_EQ(k->Id, "5");
    EXPECT_EQ(k->Nazwa, "Kalendarz zasobu 5");
    const auto& poz = k->ListaOkresowPozytywnych_Wydajnosci;
    ASSERT_EQ(poz.size(), 2u);
    // Free times are numbered from 1 in input order, in both the Id and the name.
    EXPECT_EQ(poz[0]->Id, "OPN1");
    EXPECT_EQ(poz[0]->Nazwa, "OkresPNc_1");
    EXPECT_EQ(poz[1]->Id, "OPN2");
    EXPECT_EQ(poz[1]->Nazwa, "OkresPNc_2");
    EXPECT_EQ(poz[0]->BgnDate, 480);
    EXPECT_EQ(poz[0]->EndDate, 960);
    EXPECT_EQ(poz[0]->Wydajnosc, Currency::FromInt(100));
    EXPECT_EQ(poz[1]->BgnDate, 1440);
    EXPECT_EQ(poz[1]->EndDate, 1920);
    EXPECT_EQ(poz[1]->Wydajnosc, Currency::FromInt(80));
    EXPECT_TRUE(poz[1]->Pozytywny);
    EXPECT_FALSE(poz[1]->Cykliczny);
    // Conversion to date and time uses the fixture's time base through OS().
    EXPECT_EQ(poz[1]->BgnDateDT, OS().IntToDT(1440));

    struct Okr {
        int32_t od, doCzasu;
        const char* nazwa;
    };
    // The breaks are the gap before the first free time, the gap between the two, and the time
    // after the last free time up to MaxInt. Each break's name embeds its bounds.
    static const Okr przerwy[] = {{0, 480, "Przerwa(0-480)"},
                                  {960, 1440, "Przerwa(960-1440)"},
                                  {1920, MaxInt, "Przerwa(1920-2147483647)"}};
    const auto& neg = k->ListaOkresowNiecykl;
    ASSERT_EQ(neg.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(neg[i]->BgnDate, przerwy[i].od);
        EXPECT_EQ(neg[i]->EndDate, przerwy[i].doCzasu);
        EXPECT_EQ(neg[i]->Nazwa, przerwy[i].nazwa);
        EXPECT_FALSE(neg[i]->Pozytywny);
        EXPECT_FALSE(neg[i]->Cykliczny);
        EXPECT_EQ(neg[i]->Wydajnosc, Currency::FromInt(0));
    }
    // koniec is at least the last free time's end, here 1920.
    EXPECT_GE(BazaKalendarzy().koniec, 1920);

    TStanowisko* ws = sys().StanowiskoById("5");
    ASSERT_NE(ws, nullptr);
    // The workstation is named after the record Id and takes its capacity and calendar from the
    // record.
    EXPECT_EQ(ws->Nazwa, "5");
    EXPECT_EQ(ws->Pojemnosc, 2);
    EXPECT_EQ(ws->wKalendarza, k);
}

TEST_F(ModelBuild, CalendarEdgeCases) {
    Wejscie w;
    w.Kalendarz(1, 1, {});                                // never available
    w.Kalendarz(2, 1, {{0, 100, 100}, {50, 300, 90}});    // overlapping: no gap, closing at the last end
    w.Kalendarz(1, 3, {{0, 10, 100}});                    // same Id again: re-points the workstation
    // koniec is preset above every end in this input (the largest is 300), so it must stay at
    // 5000.
    BazaKalendarzy().koniec = 5000;                       // koniec only rises
    BazaKalendarzy().DaneZ_JSON_Corvane(w.d, Model());
    const auto& kal = BazaKalendarzy().ListaKalendarzy;
    // Four entries: the default calendar plus one per record, because the repeated Id 1 still adds
    // a calendar.
    ASSERT_EQ(kal.size(), 4u);
    ASSERT_EQ(kal[1]->ListaOkresowNiecykl.size(), 1u);
    // The record with no free times yields a single break covering all time, and no working
    // periods.
    EXPECT_EQ(kal[1]->ListaOkresowNiecykl[0]->BgnDate, 0);
    EXPECT_EQ(kal[1]->ListaOkresowNiecykl[0]->EndDate, MaxInt);
    EXPECT_TRUE(kal[1]->ListaOkresowPozytywnych_Wydajnosci.empty());
    ASSERT_EQ(kal[2]->ListaOkresowNiecykl.size(), 1u);
    // Free times 0..100 and 50..300 overlap, so there is no gap between them and the only break
    // starts at 300.
    EXPECT_EQ(kal[2]->ListaOkresowNiecykl[0]->BgnDate, 300);
    EXPECT_EQ(BazaKalendarzy().koniec, 5000);
    // Only two workstations exist because the second record with Id 1 re-uses the first one.
    ASSERT_EQ(sys().ListaStanowisk.size(), 2u);
    EXPECT_EQ(sys().StanowiskoById("1")->wKalendarza, kal[3].get());
    EXPECT_EQ(sys().StanowiskoById("1")->Pojemnosc, 3);

    // no calendar section: nothing happens
    Wejscie bez;
    // With the section pointer null, step 1 adds nothing to the four calendars already built.
    bez.d.Kalendarz.reset();
    BazaKalendarzy().DaneZ_JSON_Corvane(bez.d, Model());
    EXPECT_EQ(BazaKalendarzy().ListaKalendarzy.size(), 4u);
}

// ---------------------------------------------------------------- step 2

TEST_F(ModelBuild, OperationFieldsFromTheInput) {
    Wejscie w;
    w.Kalendarz(1, 1, {{0, 10000, 100}});
    // The order Id reaches the operation as the string "1234567".
    TZlecenie* z = w.Zlecenie(1234567);
    TOperacja* o = w.Operacja(z, 11);
    o->DataStartMin = 5;
    o->DataStartMax = 50;
    o->DataStopMax = 500;
    o->Krytyczna = true;
    o->PunktKontrolny = 70;
    o->Id_GrupaWiodaca = 4;
    o->Podzielnosc = true;
    // Group 4 is given Min 0 and Max 0, which the operation reads back as 1.
    TGrupa* g = w.Grupa(o, 4, 0, 0);
    g->Zamienne = true;
    g->WydajnoscAuto = true;
    TZasob* r = w.Zasob(g, 1, 30, 5);
    r->BuforPrzed = 7;
    r->BuforPo = 8;
    w.Zasob(g, 2, 40, 6);
    TOperacja* o2 = w.Op(z, 12, 3);
    // Podzielnosc maps onto two flags: true gives Preemption without Resumability, and false gives
    // the reverse, as op2 shows below.
    o2->Podzielnosc = false;
    Zbuduj(w.d);

    TOperacjaTech* op = prog().OpTechById("11");
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->Kod, "11");
    EXPECT_EQ(op->Nazwa, "Operacja11");
    EXPECT_TRUE(op->Preemption);
    EXPECT_FALSE(op->Resumability);
    EXPECT_TRUE(op->CorvaneKrytyczna);
    EXPECT_EQ(op->CorvanePunktKontrolny, 70);
    EXPECT_EQ(op->CorvaneId_GrupaWiodaca, 4);
    EXPECT_EQ(op->CorvaneDataStartMin, 5);
    EXPECT_EQ(op->CorvaneDataStartMax, 50);
    EXPECT_EQ(op->CorvaneDataStopMax, 500);
    EXPECT_FALSE(op->CorvaneZaplanowana);
    EXPECT_EQ(op->CorvaneZlecenie, "1234567");
    EXPECT_EQ(op->LiczbaZasobowMin, 1);  // Min/Max 0 become 1
    EXPECT_EQ(op->LiczbaZasobowMax, 1);
    EXPECT_TRUE(op->ZamianaZasobow);
    EXPECT_TRUE(op->WydajnoscAuto);
    // One variant per resource of the group, in input order: resource 1 first, then 2.
    ASSERT_EQ(op->ListaWariantow.size(), 2u);
    TWariantOperacji* v = op->ListaWariantow[0].get();
    EXPECT_EQ(v->wStanowiska, sys().StanowiskoById("1"));
    EXPECT_EQ(v->t, 30);
    EXPECT_EQ(v->tpz, 5);
    // The variant's external Id is the group Id, 4, and the workstation's Kod takes the same
    // value.
    EXPECT_EQ(v->ID_zewnetrzny, 4.0);
    EXPECT_EQ(v->wStanowiska->Kod, "4");
    // The resource record's buffers before and after are written onto the workstation, not onto
    // the variant.
    EXPECT_EQ(v->wStanowiska->BuforCzasowyPrzed, 7);
    EXPECT_EQ(v->wStanowiska->BuforCzasowyPo, 8);

    TOperacjaTech* op2 = prog().OpTechById("12");
    EXPECT_FALSE(op2->Preemption);
    EXPECT_TRUE(op2->Resumability);
}

TEST_F(ModelBuild, ResourceMissingFromTheCalendarSectionIsNeverAvailable) {
    Wejscie w;
    // Resource 77 has no calendar record and time 25.
    w.Op(w.Zlecenie(1), 11, 77, 25);
    Zbuduj(w.d);
    TStanowisko* ws = sys().StanowiskoById("77");
    ASSERT_NE(ws, nullptr);
    EXPECT_EQ(ws->Nazwa, "77");
    // A resource missing from the calendar section gets capacity 1 and a calendar of its own named
    // after it, with one break covering all time. A planned operation's unknown resource goes onto
    // the default calendar instead (see PlannedOperationOnTwoResourcesGivesTwoBlockedOrders).
    EXPECT_EQ(ws->Pojemnosc, 1);
    ASSERT_NE(ws->wKalendarza, nullptr);
    EXPECT_EQ(ws->wKalendarza->Id, "77");
    EXPECT_EQ(ws->wKalendarza->Nazwa, "77- brak wolnych terminów");
    ASSERT_EQ(ws->wKalendarza->ListaOkresowNiecykl.size(), 1u);
    const TOkres* o = ws->wKalendarza->ListaOkresowNiecykl[0].get();
    EXPECT_FALSE(o->Pozytywny);
    EXPECT_EQ(o->BgnDate, 0);
    EXPECT_EQ(o->EndDate, MaxInt);
    EXPECT_EQ(prog().OpTechById("11")->ListaWariantow[0]->t, 25);
}

TEST_F(ModelBuild, SameResourceInAMainAndAnAdditionalGroupIsWorkstationAndWorker) {
    Wejscie w;
    w.Kalendarz(5, 3, {{0, 1000, 100}});
    TOperacja* o = w.Operacja(w.Zlecenie(1), 11);
    w.Zasob(w.Grupa(o, 1), 5, 30);
    // The additional group 2 has Min 2 and Max 3, and its resources are interchangeable.
    TGrupa* dod = w.Grupa(o, 2, 2, 3);
    dod->Zamienne = true;
    w.Zasob(dod, 5, 20, 4);
    w.Zasob(dod, 6, 25);  // not in the calendar section: an unavailable workstation + worker
    Zbuduj(w.d);

    TStanowisko* ws = sys().StanowiskoById("5");
    TPracownik* pr = sys().PracownikById("5");
    ASSERT_NE(ws, nullptr);
    ASSERT_NE(pr, nullptr);
    // The worker made for resource 5 shares the workstation's calendar and takes its capacity, 3.
    EXPECT_EQ(pr->wKalendarza, ws->wKalendarza);
    EXPECT_EQ(pr->Pojemnosc, 3);
    EXPECT_EQ(pr->Nazwa, "5");
    EXPECT_EQ(ws->Kod, "2");  // the additional group's Id, written when the worker was made

    TStanowisko* ws6 = sys().StanowiskoById("6");
    TPracownik* pr6 = sys().PracownikById("6");
    ASSERT_NE(ws6, nullptr);
    ASSERT_NE(pr6, nullptr);
    // Resource 6 has no calendar record and is met only in the additional group, so both its
    // workstation and its worker get the " dodatkowy" name.
    EXPECT_EQ(ws6->Nazwa, "6 dodatkowy");
    EXPECT_EQ(pr6->Nazwa, "6 dodatkowy");
    EXPECT_EQ(ws6->wKalendarza->Nazwa, "6- brak wolnych terminów");

    // One competence group per additional group. Its Id is the group Id and its name is operation
    // Id, underscore, group Id.
    ASSERT_EQ(sys().ListaGrupKompetencji.size(), 1u);
    TGrupaKompetencji* gk = sys().ListaGrupKompetencji[0].get();
    EXPECT_EQ(gk->Id, "2");
    EXPECT_EQ(gk->Nazwa, "11_2");
    EXPECT_FALSE(gk->Zalezna);
    EXPECT_EQ(gk->ZasobNadrzedny, ws);  // the first resource's worker was made here
    ASSERT_EQ(gk->ListaKompetencji.size(), 2u);
    TKompetencja* c = gk->ListaKompetencji[0];
    EXPECT_EQ(c->wPracownika, pr);
    // LiczbaLubPriorytet stays 1 while Min and Max come from the group, 2 and 3. The resource's
    // own time and tpz are kept on the competence.
    EXPECT_EQ(c->LiczbaLubPriorytet, 1);
    EXPECT_EQ(c->LiczbaLubPriorytetMin, 2);
    EXPECT_EQ(c->LiczbaLubPriorytetMax, 3);
    EXPECT_TRUE(c->ZamianaZasobow);
    EXPECT_EQ(c->tWlasny, 20);
    EXPECT_EQ(c->tpzWlasny, 4);
    EXPECT_EQ(gk->ListaKompetencji[1]->wPracownika, pr6);

    TOperacjaTech* op = prog().OpTechById("11");
    // The operation requires the group once, through a requirement pointing at the first
    // resource's worker. The main group still gives the single variant.
    ASSERT_EQ(op->ListaKompetencji.size(), 1u);
    TKompetencja* wym = op->ListaKompetencji[0].get();
    EXPECT_EQ(wym->wGrupyKompetencji, gk);
    EXPECT_EQ(wym->wPracownika, pr);
    EXPECT_EQ(wym->LiczbaLubPriorytet, 1);
    EXPECT_EQ(wym->LiczbaLubPriorytetMin, 2);
    EXPECT_EQ(wym->LiczbaLubPriorytetMax, 3);
    EXPECT_EQ(wym->tWlasny, 20);
    EXPECT_EQ(wym->tpzWlasny, 4);
    EXPECT_EQ(wym->korektaRozpoczecia, 0);
    EXPECT_TRUE(wym->ZamianaZasobow);
    ASSERT_EQ(op->ListaWariantow.size(), 1u);
    EXPECT_EQ(op->ListaWariantow[0]->wStanowiska, ws);
}

TEST_F(ModelBuild, ExistingWorkerLeavesTheGroupWithoutAMaster) {
    Wejscie w;
    w.Kalendarz(5, 1, {{0, 1000, 100}});
    TZlecenie* z = w.Zlecenie(1);
    TOperacja* a = w.Op(z, 11);
    w.Zasob(w.Grupa(a, 2), 5, 20);
    TOperacja* b = w.Op(z, 12);
    // Resource 5 already became a worker in operation 11's group, so this group is made without a
    // master.
    w.Zasob(w.Grupa(b, 3), 5, 20);  // the worker exists by now
    Zbuduj(w.d);
    ASSERT_EQ(sys().ListaGrupKompetencji.size(), 2u);
    EXPECT_NE(sys().ListaGrupKompetencji[0]->ZasobNadrzedny, nullptr);
    EXPECT_EQ(sys().ListaGrupKompetencji[1]->ZasobNadrzedny, nullptr);
    // Still one worker, now holding one competence per group.
    EXPECT_EQ(sys().ListaPracownikow.size(), 1u);
    EXPECT_EQ(sys().PracownikById("5")->ListaKompetencji.size(), 2u);
}

TEST_F(ModelBuild, DependentGroupsBelongToTheirMasterWorkstation) {
    Wejscie w;
    w.Kalendarz(1, 1, {{0, 1000, 100}});
    w.Kalendarz(8, 1, {{0, 1000, 100}});
    TOperacja* o = w.Operacja(w.Zlecenie(1), 11);
    TZasob* r = w.Zasob(w.Grupa(o, 1), 1, 30);
    TGrupa* dep = w.GrupaZalezna(r, 9);
    w.Zasob(dep, 8, 15);
    // Resource 99 has no calendar record.
    w.Zasob(dep, 99, 15);  // unknown: created as an unavailable workstation with a worker
    Zbuduj(w.d);

    TOperacjaTech* op = prog().OpTechById("11");
    ASSERT_EQ(op->ListaWariantow.size(), 1u);
    TWariantOperacji* v = op->ListaWariantow[0].get();
    // the variant lists the dependent resources as they were before the import: 8 as a
    // workstation, 99 not at all
    ASSERT_EQ(v->ListaZasobowZaleznych.size(), 1u);
    // Only resource 8 is listed, as the workstation it was before the import.
    EXPECT_EQ(v->ListaZasobowZaleznych[0], sys().StanowiskoById("8"));
    ASSERT_EQ(sys().ListaGrupKompetencji.size(), 1u);
    TGrupaKompetencji* gk = sys().ListaGrupKompetencji[0].get();
    // The dependent group is marked dependent and takes the main resource's workstation as its
    // master.
    EXPECT_TRUE(gk->Zalezna);
    EXPECT_EQ(gk->ZasobNadrzedny, sys().StanowiskoById("1"));
    EXPECT_EQ(gk->Id, "9");
    // Both 8 and 99 have competences in the dependent group.
    EXPECT_EQ(gk->ListaKompetencji.size(), 2u);
    // The dependent group adds one requirement to operation 11.
    ASSERT_EQ(op->ListaKompetencji.size(), 1u);
    EXPECT_NE(sys().PracownikById("99"), nullptr);
}

TEST_F(ModelBuild, DependentGroupOfAnAdditionalResourceHasTheCurrentMaster) {
    Wejscie w;
    w.Kalendarz(5, 1, {{0, 1000, 100}});
    w.Kalendarz(6, 1, {{0, 1000, 100}});
    TOperacja* o = w.Op(w.Zlecenie(1), 11);
    TGrupa* dod = w.Grupa(o, 2);
    TZasob* r5 = w.Zasob(dod, 5, 20);
    // Resource 5 carries dependent group 9 holding resource 6.
    w.Zasob(w.GrupaZalezna(r5, 9), 6, 10);
    TZasob* r7 = w.Zasob(dod, 7, 20);  // second resource: its dependents go to its competence
    // Resource 7 carries dependent group 10 holding resource 5.
    w.Zasob(w.GrupaZalezna(r7, 10), 5, 10);
    Zbuduj(w.d);
    TStanowisko* ws5 = sys().StanowiskoById("5");
    TStanowisko* ws7 = sys().StanowiskoById("7");
    // Three groups in the order they were met: 2, then 9 under resource 5, then 10 under resource
    // 7.
    ASSERT_EQ(sys().ListaGrupKompetencji.size(), 3u);
    TGrupaKompetencji* g2 = sys().ListaGrupKompetencji[0].get();
    TGrupaKompetencji* g9 = sys().ListaGrupKompetencji[1].get();
    TGrupaKompetencji* g10 = sys().ListaGrupKompetencji[2].get();
    EXPECT_EQ(g2->Id, "2");
    EXPECT_EQ(g2->ZasobNadrzedny, ws5);
    EXPECT_EQ(g9->Id, "9");
    EXPECT_TRUE(g9->Zalezna);
    EXPECT_EQ(g9->ZasobNadrzedny, ws5);  // the current master when 5 was met
    EXPECT_EQ(g10->ZasobNadrzedny, ws7);  // 7's worker was made here: it became the master
    // every group, dependent ones too, is required by the operation; the first
    // resource's dependents are listed on the operation's requirement
    TOperacjaTech* op = prog().OpTechById("11");
    ASSERT_EQ(op->ListaKompetencji.size(), 3u);
    EXPECT_EQ(op->ListaKompetencji[0]->wGrupyKompetencji, g2);
    EXPECT_EQ(op->ListaKompetencji[1]->wGrupyKompetencji, g9);
    EXPECT_EQ(op->ListaKompetencji[2]->wGrupyKompetencji, g10);
    ASSERT_EQ(op->ListaKompetencji[0]->ListaZasobowZaleznych.size(), 1u);
    EXPECT_EQ(op->ListaKompetencji[0]->ListaZasobowZaleznych[0], sys().StanowiskoById("6"));
    // the second's on the worker's competence (5 is a worker by then)
    TKompetencja* k7 = sys().PracownikById("7")->KompetencjaByWGrupyKompetencji(g2);
    // Resource 7's competence in group 2 holds its dependents, because 7 is not the group's first
    // resource.
    ASSERT_NE(k7, nullptr);
    ASSERT_EQ(k7->ListaZasobowZaleznych.size(), 1u);
    EXPECT_EQ(k7->ListaZasobowZaleznych[0], sys().PracownikById("5"));
}

TEST_F(ModelBuild, DeeplyNestedDependentGroupsAreImportedWithoutRecursion) {
    Wejscie w;
    TOperacja* o = w.Operacja(w.Zlecenie(1), 11);
    TZasob* r = w.Zasob(w.Grupa(o, 1), 1, 30);
    // Each level's resource carries the next level's group, 3000 deep.
    const int glebokosc = 3000;
    for (int i = 0; i < glebokosc; ++i) {
        TGrupa* g = w.GrupaZalezna(r, 100 + i);
        r = w.Zasob(g, 1000 + i, 5);
    }
    Zbuduj(w.d);
    // Each level yields exactly one dependent group and one worker.
    EXPECT_EQ(sys().ListaGrupKompetencji.size(), static_cast<size_t>(glebokosc));
    EXPECT_EQ(sys().ListaPracownikow.size(), static_cast<size_t>(glebokosc));
    // every level's master is the main workstation (dependent mode keeps the master)
    for (const auto& g : sys().ListaGrupKompetencji) {
        ASSERT_TRUE(g->Zalezna);
        ASSERT_EQ(g->ZasobNadrzedny, sys().StanowiskoById("1"));
    }
    // free the nested records level by level (their destructors recurse)
    TZasob* z = ItemsOf(ItemsOf(ItemsOf(w.d.ZleceniaDoPlan)[0]->OperacjeDoPlanowania)[0]->GrupyZasobow)[0]->Zasoby->Items[0].get();
    std::vector<std::unique_ptr<TGrupa>> poziomy;
    // Each level's group is moved out of its parent before the parent is destroyed. Every group in
    // poziomy then holds a resource whose own group is already detached, so destroying them never
    // nests deeper than one level.
    while (z->GrupaZalezna) {
        TZasob* dalej = z->GrupaZalezna->Zasoby->Items[0].get();
        poziomy.push_back(std::move(z->GrupaZalezna));
        z = dalej;
    }
    while (!poziomy.empty()) poziomy.pop_back();
}

// ---------------------------------------------------------------- step 3

TEST_F(ModelBuild, ChainABCIsOneProcessNumbered10_20_30) {
    Wejscie w;
    TZlecenie* z = w.Zlecenie(7, 900);
    w.Op(z, 1);
    w.Op(z, 2);
    w.Op(z, 3);
    // Two relations form a plain chain, and no operation has more than one predecessor or
    // successor.
    w.Relacja(1, 2);
    w.Relacja(2, 3);
    Zbuduj(w.d);
    ASSERT_EQ(prog().ListaProcesowT.size(), 1u);
    TProcesTech* p = prog().ListaProcesowT[0].get();
    EXPECT_EQ(p->Id, "P1");
    EXPECT_EQ(Ids(p), (VS{"1", "2", "3"}));
    // Operations are numbered in steps of 10 in chain order.
    EXPECT_EQ(p->ListaOperacjiTechnol[0]->NrOperacji, 10);
    EXPECT_EQ(p->ListaOperacjiTechnol[1]->NrOperacji, 20);
    EXPECT_EQ(p->ListaOperacjiTechnol[2]->NrOperacji, 30);
    EXPECT_EQ(p->ListaOperacjiTechnol[1]->wProcesuT, p);
    // Each input relation becomes one relation between operations, linked on both ends.
    ASSERT_EQ(prog().ListaRelacjiMiedzyOperacjami.size(), 2u);
    EXPECT_EQ(p->ListaOperacjiTechnol[0]->ListaRelacji_Nastepniki.size(), 1u);
    EXPECT_EQ(p->ListaOperacjiTechnol[1]->ListaRelacji_Poprzedniki.size(), 1u);

    ASSERT_EQ(prog().ListaZlecenP.size(), 1u);
    TZlecenieProd* zl = prog().ListaZlecenP[0].get();
    EXPECT_EQ(zl->Id, "7");
    EXPECT_EQ(zl->Nazwa, "7");
    // An order to plan has status 'p', release 0, and the due date and priority from the record.
    EXPECT_EQ(zl->Status, 'p');
    EXPECT_EQ(zl->DDate, 900);
    EXPECT_EQ(zl->DDateDT, OS().IntToDT(900));
    EXPECT_EQ(zl->RelDate, 0);
    EXPECT_EQ(zl->Priorytet, 1);
    EXPECT_EQ(ProcesyT(zl), (VP{p}));
}

TEST_F(ModelBuild, ChainWithAShortcutIsCutIntoThreeLinkedProcesses) {
    Wejscie w;
    TZlecenie* z = w.Zlecenie(7);
    w.Op(z, 1);
    w.Op(z, 2);
    w.Op(z, 3);
    w.Relacja(1, 2);
    w.Relacja(2, 3);
    // The extra relation 1 -> 3 gives 3 two predecessors and 1 two successors, so the chain is cut
    // at every operation.
    w.Relacja(1, 3);
    Zbuduj(w.d);
    ASSERT_EQ(prog().ListaProcesowT.size(), 3u);
    TProcesTech* a = ProcesOp("1");
    TProcesTech* b = ProcesOp("2");
    TProcesTech* c = ProcesOp("3");
    EXPECT_EQ(Ids(a), (VS{"1"}));
    EXPECT_EQ(Ids(b), (VS{"2"}));
    EXPECT_EQ(Ids(c), (VS{"3"}));
    // the chain keeps its place, the pieces follow in the order they were split off
    EXPECT_EQ(Procesy(), (VP{a, c, b}));
    EXPECT_EQ(a->Id, "P1");
    EXPECT_EQ(c->Id, "P2");
    EXPECT_EQ(b->Id, "P3");
    // Process links follow the relations: 1 precedes both pieces, and 2 precedes 3.
    EXPECT_EQ(a->ListaNastepnikowProcesu, (VP{b, c}));
    EXPECT_EQ(b->ListaPoprzednikowProcesu, (VP{a}));
    EXPECT_EQ(b->ListaNastepnikowProcesu, (VP{c}));
    EXPECT_EQ(c->ListaPoprzednikowProcesu, (VP{a, b}));
    // Numbering restarts at 10 in every process.
    EXPECT_EQ(c->ListaOperacjiTechnol[0]->NrOperacji, 10);
    // one order, on the last process, holding all three
    ASSERT_EQ(prog().ListaZlecenP.size(), 1u);
    EXPECT_EQ(ProcesyT(prog().ListaZlecenP[0].get()), (VP{c, a, b}));
}

TEST_F(ModelBuild, RelationPercentIsRoundedHalfToEvenOntoThePredecessor) {
    Wejscie w;
    TZlecenie* z = w.Zlecenie(7);
    for (int32_t id : {1, 2, 3, 4, 5, 6}) w.Op(z, id);
    // chains 1 -> 2 and 3 -> 4 are followed forwards, 6 -> 5 backwards from 5
    w.Relacja(1, 2, 50.5, 3, 1);
    w.Relacja(3, 4, 51.5, 4, 2);
    w.Relacja(6, 5, 49.5, 0, 0);
    Zbuduj(w.d);
    auto v = [](const char* id) { return prog().OpTechById(id)->ListaWariantow[0].get(); };
    // Half to even: 50.5 becomes 50 and 51.5 becomes 52, while 49.5 on 6 -> 5 becomes 50 as well.
    EXPECT_EQ(v("1")->NastepnaPoProcentach, 50);
    EXPECT_EQ(v("1")->NastepnaOpoznienie, 3);
    EXPECT_EQ(prog().OpTechById("1")->Nastepna_TypRelacji, 1);
    EXPECT_EQ(v("3")->NastepnaPoProcentach, 52);
    EXPECT_EQ(v("3")->NastepnaOpoznienie, 4);
    EXPECT_EQ(prog().OpTechById("3")->Nastepna_TypRelacji, 2);
    // 5 is reached from 6 going backwards: the data lands on the inserted predecessor 6
    EXPECT_EQ(Ids(ProcesOp("5")), (VS{"6", "5"}));
    EXPECT_EQ(v("6")->NastepnaPoProcentach, 50);
    // last operations of the chains keep the construction values
    EXPECT_EQ(v("2")->NastepnaPoProcentach, 100);
    EXPECT_EQ(v("4")->NastepnaPoProcentach, 100);
    EXPECT_EQ(prog().OpTechById("2")->Nastepna_TypRelacji, 0);
}

TEST_F(ModelBuild, OnlyTheFirstRelationRecordOfAnOperationIsFollowed) {
    Wejscie w;
    TZlecenie* z = w.Zlecenie(7);
    w.Op(z, 1);
    w.Op(z, 2);
    w.Op(z, 3);
    w.Relacja(1, 99);  // successor unknown: the chain ends at 1 although 1 -> 2 follows
    w.Relacja(1, 2);
    w.Relacja(2, 3);
    Zbuduj(w.d);
    EXPECT_EQ(Ids(ProcesOp("1")), (VS{"1"}));
    // 2 starts its own chain, and 1 -> 2 from its predecessor side is the first record
    // naming 2 as successor, but 1 is gone from the base process by then
    EXPECT_EQ(Ids(ProcesOp("2")), (VS{"2", "3"}));
    EXPECT_EQ(prog().ListaRelacjiMiedzyOperacjami.size(), 2u);  // 1 -> 99 is ignored
    // process links use every record: 1 -> 2 links the processes, 1 -> 99 finds nothing
    EXPECT_EQ(ProcesOp("1")->ListaNastepnikowProcesu, (VP{ProcesOp("2")}));
    // i(1) = 2, but 1 closes its process already
    EXPECT_EQ(prog().ListaProcesowT.size(), 2u);
}

TEST_F(ModelBuild, AnInputWithoutAnyOperationToPlanFailsInStep3WithADataError) {
    Wejscie w;
    w.Kalendarz(1, 1, {{0, 100, 100}});
    // Only a planned operation is given, with no order to plan.
    w.Zaplanowana(900, {{1, 10, 20}});
    BazaKalendarzy().DaneZ_JSON_Corvane(w.d, Model());
    SystemProdukcyjny().DaneZ_JSON_Corvane(w.d, Model());
    // Steps 1 and 2 pass on this input; the process step rejects it with a data error.
    EXPECT_THROW(ProgramProdukcji().ProcesyT_JSON_Corvane(w.d), BladDanych);

    // an empty program (step 2 never ran) fails the same way
    OS().QMX_LikwidacjaStrukturObiektowych();
    Wejscie pusty;
    // Checks only for std::runtime_error, not for the data error type above.
    EXPECT_THROW(ProgramProdukcji().ProcesyT_JSON_Corvane(pusty.d), std::runtime_error);
}

// ---------------------------------------------------------------- planned operations

TEST_F(ModelBuild, PlannedOperationOnTwoResourcesGivesTwoBlockedOrders) {
    Wejscie w;
    w.Kalendarz(1, 1, {{0, 10000, 100}});
    w.Op(w.Zlecenie(7), 11);
    // Operation 900 ran on resource 1 from 40 to 130 and on resource 2 from 50 to 140.
    w.Zaplanowana(900, {{1, 40, 130}, {2, 50, 140}});
    Zbuduj(w.d);

    // Two processes for the planned operation, one per resource, both placed before the order's
    // process, and both named "z".
    ASSERT_EQ(prog().ListaProcesowT.size(), 3u);
    TProcesTech* z1 = prog().ListaProcesowT[0].get();
    TProcesTech* z2 = prog().ListaProcesowT[1].get();
    EXPECT_EQ(z1->Nazwa, "z");
    EXPECT_EQ(z2->Nazwa, "z");
    ASSERT_EQ(z1->ListaOperacjiTechnol.size(), 1u);
    TOperacjaTech* o1 = z1->ListaOperacjiTechnol[0].get();
    TOperacjaTech* o2 = z2->ListaOperacjiTechnol[0].get();
    EXPECT_EQ(o1->Id, "900");
    EXPECT_EQ(o2->Id, "900");
    EXPECT_EQ(o1->Kod, "900");
    EXPECT_EQ(o1->Nazwa, "Operacja zaplanowana 900");
    EXPECT_TRUE(o1->CorvaneZaplanowana);
    EXPECT_FALSE(o1->Preemption);
    // A planned operation belongs to order "b", keeps its start and stop, and gets t equal to stop
    // minus start: 130 - 40 = 90.
    EXPECT_EQ(o1->CorvaneZlecenie, "b");
    EXPECT_EQ(o1->CorvaneDataStart, 40);
    EXPECT_EQ(o1->CorvaneDataStop, 130);
    ASSERT_EQ(o1->ListaWariantow.size(), 1u);
    EXPECT_EQ(o1->ListaWariantow[0]->t, 90);
    EXPECT_EQ(o1->ListaWariantow[0]->wStanowiska, sys().StanowiskoById("1"));
    // resource 2 has no calendar record: created on the default calendar
    TStanowisko* ws2 = sys().StanowiskoById("2");
    ASSERT_NE(ws2, nullptr);
    EXPECT_EQ(ws2->Nazwa, "2");
    EXPECT_EQ(ws2->wKalendarza, BazaKalendarzy().ListaKalendarzy[0].get());
    EXPECT_EQ(o2->ListaWariantow[0]->wStanowiska, ws2);

    // The order to plan comes first here, although its process comes after the planned ones. The
    // blocked orders follow with status 'b', release and due taken from the resource times, and
    // names P1 and P2.
    ASSERT_EQ(prog().ListaZlecenP.size(), 3u);
    TZlecenieProd* p = prog().ListaZlecenP[0].get();
    EXPECT_EQ(p->Id, "7");
    EXPECT_EQ(p->Status, 'p');
    TZlecenieProd* b1 = prog().ListaZlecenP[1].get();
    TZlecenieProd* b2 = prog().ListaZlecenP[2].get();
    EXPECT_EQ(b1->Id, "900");
    EXPECT_EQ(b2->Id, "900");
    EXPECT_EQ(b1->Status, 'b');
    EXPECT_EQ(b2->Status, 'b');
    EXPECT_EQ(b1->StrategiaHarm, "Forward");
    EXPECT_EQ(b1->RelDate, 40);
    EXPECT_EQ(b1->DDate, 130);
    EXPECT_EQ(b2->RelDate, 50);
    EXPECT_EQ(b1->Nazwa, "P1");
    EXPECT_EQ(b2->Nazwa, "P2");
    EXPECT_EQ(ProcesyT(b1), (VP{z1}));
}

// A relation to an operation the host planned links nothing: the planned operation sits in a
// blocked order, which is never inserted, so a process linked to it would never be planned.
// The process to plan keeps an order of its own.
TEST_F(ModelBuild, RelationToAPlannedOperationIsIgnored) {
    Wejscie w;
    w.Kalendarz(1, 1, {{0, 10000, 100}});
    w.Op(w.Zlecenie(7), 11);
    w.Zaplanowana(900, {{1, 400, 430}});
    // Operation 11 is given as the predecessor of the planned operation 900.
    w.Relacja(11, 900);
    Zbuduj(w.d);
    EXPECT_TRUE(prog().ListaRelacjiMiedzyOperacjami.empty());
    TProcesTech* z = ProcesOp("900");
    TProcesTech* p = ProcesOp("11");
    // The processes stay unlinked, and the planned process still comes first.
    EXPECT_EQ(Procesy(), (VP{z, p}));
    EXPECT_TRUE(z->ListaPoprzednikowProcesu.empty());
    EXPECT_TRUE(p->ListaNastepnikowProcesu.empty());
    ASSERT_EQ(prog().ListaZlecenP.size(), 2u);
    EXPECT_EQ(prog().ListaZlecenP[0]->Id, "7");
    EXPECT_EQ(prog().ListaZlecenP[0]->Status, 'p');
    EXPECT_EQ(ProcesyT(prog().ListaZlecenP[0].get()), (VP{p}));
    EXPECT_EQ(prog().ListaZlecenP[1]->Status, 'b');
    EXPECT_EQ(ProcesyT(prog().ListaZlecenP[1].get()), (VP{z}));
}

TEST_F(ModelBuild, PlannedOperationWithoutResourcesIsLeftOut) {
    Wejscie w;
    w.Op(w.Zlecenie(7), 11);
    // An empty resource list yields no process and no order for 900, while 901 on resource 3
    // yields one of each.
    w.Zaplanowana(900, {});
    w.Zaplanowana(901, {{3, 0, 10}});
    Zbuduj(w.d);
    EXPECT_EQ(prog().ListaProcesowT.size(), 2u);
    // No workstation is created under Id "0" for the planned operation without resources.
    EXPECT_EQ(sys().StanowiskoById("0"), nullptr);
    ASSERT_EQ(prog().ListaZlecenP.size(), 2u);
    EXPECT_EQ(prog().ListaZlecenP[1]->Id, "901");
}

// ---------------------------------------------------------------- step 4 and 5

TEST_F(ModelBuild, OrderEndingInTwoProcessesGetsAJoiningProcessAndOneOrder) {
    Wejscie w;
    w.Kalendarz(1, 1, {{0, 10000, 100}});
    TZlecenie* z = w.Zlecenie(7, 777, "Backward", 3);
    w.Op(z, 1);
    w.Op(z, 2);
    w.Op(z, 3);
    w.Relacja(1, 2);
    // Operation 1 forks into 2 and 3, so the order ends in two processes and needs a joining one.
    w.Relacja(1, 3);
    Zbuduj(w.d);

    ASSERT_EQ(prog().ListaProcesowT.size(), 4u);
    // The joining process is appended last. Its Id "4xP" carries the process count at the time it
    // was made.
    TProcesTech* j = prog().ListaProcesowT[3].get();
    EXPECT_EQ(j->Id, "4xP");
    ASSERT_EQ(j->ListaOperacjiTechnol.size(), 1u);
    TOperacjaTech* op = j->ListaOperacjiTechnol[0].get();
    EXPECT_EQ(op->Id, "Op1");
    EXPECT_EQ(op->Kod, "Op1");
    EXPECT_EQ(op->Nazwa, "Operacja 1");
    // The joining operation takes the order's Id and due date.
    EXPECT_EQ(op->CorvaneZlecenie, "7");
    EXPECT_EQ(op->CorvaneDataStopMax, 777);
    ASSERT_EQ(op->ListaWariantow.size(), 1u);
    TWariantOperacji* v = op->ListaWariantow[0].get();
    // Zero time, setup and cost: the joining operation only gathers its predecessors.
    EXPECT_EQ(v->t, 0);
    EXPECT_EQ(v->tpz, 0);
    EXPECT_EQ(v->Koszt, 0);
    TStanowisko* wirt = v->wStanowiska;
    // The virtual workstation has capacity 65535, an Id built from its instance number and the
    // default calendar, and is appended last to the workstation list.
    EXPECT_EQ(wirt->Pojemnosc, 65535);
    EXPECT_EQ(wirt->Nazwa, "wirtualny");
    EXPECT_EQ(wirt->Symbol, "w");
    EXPECT_EQ(wirt->Id, "M" + std::to_string(wirt->NrInstancji));
    EXPECT_EQ(wirt->wKalendarza, BazaKalendarzy().ListaKalendarzy[0].get());
    EXPECT_EQ(sys().ListaStanowisk.back().get(), wirt);

    TProcesTech* p12 = ProcesOp("2");
    TProcesTech* p13 = ProcesOp("3");
    EXPECT_EQ(j->ListaPoprzednikowProcesu, (VP{p13, p12}));  // list order: the split piece [2] is last
    EXPECT_EQ(p12->ListaNastepnikowProcesu, (VP{j}));
    EXPECT_EQ(p13->ListaNastepnikowProcesu, (VP{j}));

    ASSERT_EQ(prog().ListaZlecenP.size(), 1u);
    TZlecenieProd* zl = prog().ListaZlecenP[0].get();
    // The order is placed on the joining process and lists all four processes, with strategy,
    // priority and due date from the order record.
    EXPECT_EQ(zl->wProcesuZ->wProcesuT, j);
    EXPECT_EQ(zl->Id, "7");
    EXPECT_EQ(zl->StrategiaHarm, "Backward");
    EXPECT_EQ(zl->Priorytet, 3);
    EXPECT_EQ(zl->DDate, 777);
    EXPECT_EQ(zl->ListaProcesowZ.size(), 4u);
}

TEST_F(ModelBuild, TwoSeparateChainsOfOneOrderAreJoined) {
    Wejscie w;
    TZlecenie* z = w.Zlecenie(7);
    w.Op(z, 1);
    w.Op(z, 2);
    TZlecenie* z8 = w.Zlecenie(8);
    w.Op(z8, 3);
    // Order 7 has two unrelated operations, hence two processes; order 8 has one.
    Zbuduj(w.d);
    ASSERT_EQ(prog().ListaProcesowT.size(), 4u);
    EXPECT_EQ(prog().ListaProcesowT[3]->Id, "4xP");
    ASSERT_EQ(prog().ListaZlecenP.size(), 2u);
    // Orders follow their processes' list order: 8's process is third, before the joining process
    // made for 7.
    EXPECT_EQ(prog().ListaZlecenP[0]->Id, "8");  // [3] comes before the joining process
    EXPECT_EQ(prog().ListaZlecenP[1]->Id, "7");
    // one virtual workstation only
    size_t wirtualne = 0;
    // Virtual workstations are counted by their symbol "w".
    for (const auto& s : sys().ListaStanowisk) wirtualne += s->Symbol == "w";
    EXPECT_EQ(wirtualne, 1u);
}

TEST_F(ModelBuild, OrderWhoseProcessesPrecedeAnotherOrderGetsNoOrderOfItsOwn) {
    // 1 (order 7) and 2 (order 8) both precede 3 (order 8): 3 opens a process of its own
    Wejscie w;
    TZlecenie* z7 = w.Zlecenie(7);
    w.Op(z7, 1);
    TZlecenie* z8 = w.Zlecenie(8);
    w.Op(z8, 2);
    w.Op(z8, 3);
    w.Relacja(2, 3);
    w.Relacja(1, 3);
    Zbuduj(w.d);
    TProcesTech* p1 = ProcesOp("1");
    TProcesTech* p2 = ProcesOp("2");
    TProcesTech* p3 = ProcesOp("3");
    // No joining process is added: order 8 ends in process 3 alone, with 1 and 2 before it.
    EXPECT_EQ(Procesy(), (VP{p1, p2, p3}));
    ASSERT_EQ(prog().ListaZlecenP.size(), 1u);
    EXPECT_EQ(prog().ListaZlecenP[0]->Id, "8");
    // Process 1 of order 7 is gathered into order 8 because it precedes 3, and order 7 gets no
    // order of its own.
    EXPECT_EQ(ProcesyT(prog().ListaZlecenP[0].get()), (VP{p3, p1, p2}));
}

TEST_F(ModelBuild, AChainTakesTheOrderOfItsFirstOperation) {
    // operations of two orders chained into one process: the process belongs to the
    // order of its first operation, and the other order gets no production order
    Wejscie w;
    w.Op(w.Zlecenie(7), 1);
    w.Op(w.Zlecenie(8), 2);
    w.Relacja(1, 2);
    Zbuduj(w.d);
    ASSERT_EQ(prog().ListaProcesowT.size(), 1u);
    // A single process holds both operations in chain order.
    EXPECT_EQ(Ids(prog().ListaProcesowT[0].get()), (VS{"1", "2"}));
    ASSERT_EQ(prog().ListaZlecenP.size(), 1u);
    EXPECT_EQ(prog().ListaZlecenP[0]->Id, "7");
}

TEST_F(ModelBuild, ForksAndJoinsOverAWideGraph) {
    // 1 -> {2, 3, 4} -> 5 -> 6: 1 closes, 5 opens; 2, 3, 4 stand alone
    Wejscie w;
    TZlecenie* z = w.Zlecenie(7);
    for (int32_t id = 1; id <= 6; ++id) w.Op(z, id);
    for (int32_t id : {2, 3, 4}) w.Relacja(1, id);
    for (int32_t id : {2, 3, 4}) w.Relacja(id, 5);
    w.Relacja(5, 6);
    Zbuduj(w.d);
    EXPECT_EQ(Ids(ProcesOp("1")), (VS{"1"}));
    EXPECT_EQ(Ids(ProcesOp("5")), (VS{"5", "6"}));
    // Process 5 has the three middle processes as predecessors, and process 1 has them as
    // successors.
    EXPECT_EQ(ProcesOp("5")->ListaPoprzednikowProcesu.size(), 3u);
    EXPECT_EQ(ProcesOp("1")->ListaNastepnikowProcesu.size(), 3u);
    ASSERT_EQ(prog().ListaZlecenP.size(), 1u);
    // Five processes in one order: process 1, the three middle ones and the 5-6 process the order
    // is placed on.
    EXPECT_EQ(prog().ListaZlecenP[0]->ListaProcesowZ.size(), 5u);
    EXPECT_EQ(prog().ListaZlecenP[0]->wProcesuZ->wProcesuT, ProcesOp("5"));
}

// ---------------------------------------------------------------- scale

// A synthetic plant like the bench's make_input.py "plant": orders of chained operations
// with 1..alternatives workstations, an additional crew of two workers on half of them,
// two shifts a working day, planned operations.
void Zaklad(Wejscie& w, int zlecenia, int operacje, int maszyny, int pracownicy, int zaplanowane, unsigned seed) {
    // A fixed seed gives the same plant on every run, so the exact counts in the scale case hold.
    std::mt19937 rng(seed);
    // Inclusive range by modulo: los(1, 5) returns 1 to 5.
    auto los = [&](int a, int b) { return a + static_cast<int>(rng() % static_cast<unsigned>(b - a + 1)); };
    // The day count grows with the workload. For example, 2000 orders, 8 operations and 50
    // machines give 3 * 2000 * 8 * 60 / (50 * 960) + 14 = 60 + 14 = 74 days.
    int dni = std::max(14, 3 * zlecenia * operacje * 60 / (maszyny * 960) + 14);
    // Days 5 and 6 of each week are skipped. A working day gets free times 360..840 and 840..1320.
    // Machines get a random efficiency of 80 to 120 in steps of 10; workers get 100.
    auto zmiany = [&](int efekt) {
        std::vector<std::tuple<int32_t, int32_t, double>> v;
        for (int d = 0; d < dni; ++d) {
            if (d % 7 >= 5) continue;
            v.emplace_back(d * 1440 + 360, d * 1440 + 840, efekt ? 80 + 10 * los(0, 4) : 100);
            v.emplace_back(d * 1440 + 840, d * 1440 + 1320, efekt ? 80 + 10 * los(0, 4) : 100);
        }
        return v;
    };
    for (int m = 1; m <= maszyny; ++m) w.Kalendarz(m, 1, zmiany(1));
    // Workers get calendar Ids from 5001 upwards, so they never collide with machine Ids
    // 1..maszyny.
    for (int p = 0; p < pracownicy; ++p) w.Kalendarz(5001 + p, 1, zmiany(0));
    for (int j = 0; j < zlecenia; ++j) {
        // Due dates fall on a whole day between day 2 and half the horizon; priorities run from 1
        // to 5.
        TZlecenie* z = w.Zlecenie(j + 1, los(2, dni / 2) * 1440, "Forward", los(1, 5));
        // Between operacje - 2 and operacje + 2 operations per order, but never fewer than 1.
        int n = los(std::max(1, operacje - 2), operacje + 2);
        for (int k = 0; k < n; ++k) {
            // Unique per order while an order has fewer than 100 operations. With operacje 8 an
            // order has at most 10.
            int32_t id = (j + 1) * 100 + k + 1;
            TOperacja* o = Wejscie::Operacja(z, id);
            TGrupa* g = Wejscie::Grupa(o, 1);
            int alt = los(1, 2);
            // One or two alternative machines per operation, chosen independently, so both may be
            // the same machine.
            for (int a = 0; a < alt; ++a) Wejscie::Zasob(g, los(1, maszyny), los(10, 120), 10 * los(0, 3));
            // About half the operations get additional group 2 with two worker entries, which may
            // name the same worker.
            if (pracownicy > 0 && rng() % 2 == 0) {
                TGrupa* e = Wejscie::Grupa(o, 2);
                Wejscie::Zasob(e, 5001 + los(0, pracownicy - 1), 30);
                Wejscie::Zasob(e, 5001 + los(0, pracownicy - 1), 30);
            }
            // Each operation follows the previous one of its order, giving one chain per order.
            if (k) w.Relacja(id - 1, id);
        }
    }
    for (int p = 0; p < zaplanowane; ++p) {
        // A 90-unit planned operation on one random machine, starting at 360 on a random day of
        // the horizon.
        int start = los(0, dni - 1) * 1440 + 360;
        w.Zaplanowana(900000 + p, {{los(1, maszyny), start, start + 90}});
    }
}

TEST_F(ModelBuild, PlantOf2000Orders) {
    Wejscie w;
    Zaklad(w, 2000, 8, 50, 20, 50, 1);
    size_t operacji = 0;
    // Counts the operations actually generated, since each order's count is random.
    for (const auto& z : w.d.ZleceniaDoPlan->Items) operacji += z->OperacjeDoPlanowania->Items.size();
    auto t0 = std::chrono::steady_clock::now();
    double c0 = CzasCpuMs();
    Zbuduj(w.d);
    double cpu = CzasCpuMs() - c0;
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    std::printf("[ timing ] model of 2000 orders, %zu operations built in %.1f ms CPU (%.1f ms wall)\n", operacji,
                cpu, ms);
    // The CPU time is recorded as a test property.
    RecordProperty("build_cpu_ms", std::to_string(cpu));
    // one chain process per order plus one process per planned operation
    EXPECT_EQ(prog().ListaProcesowT.size(), 2000u + 50u);
    EXPECT_EQ(prog().ListaZlecenP.size(), 2000u + 50u);
    // An order with n operations contributes n - 1 relations, so the total is operations minus the
    // 2000 orders.
    EXPECT_EQ(prog().ListaRelacjiMiedzyOperacjami.size(), operacji - 2000);
    // 50 machines plus the 20 workers' calendar records, each of which gives a workstation in step
    // 1. Every planned operation's resource is one of those machines.
    EXPECT_EQ(sys().ListaStanowisk.size(), 70u);
    // Only the 20 worker calendar Ids appear in additional groups.
    EXPECT_EQ(sys().ListaPracownikow.size(), 20u);
}

TEST_F(ModelBuild, LongChainOfJoinsGives100000Processes) {
    // Every relation is given twice, so every operation but the first has two predecessor
    // records and opens a process of its own: a chain of 100,000 processes in one order.
    Wejscie w;
    TZlecenie* z = w.Zlecenie(1);
    const int n = 100000;
    for (int i = 1; i <= n; ++i) {
        TOperacja* o = Wejscie::Operacja(z, i);
        Wejscie::Zasob(Wejscie::Grupa(o, 1), 1, 1);
        if (i > 1) {
            w.Relacja(i - 1, i);
            // The duplicate record gives the operation a second predecessor record, which is what
            // opens a new process for it.
            w.Relacja(i - 1, i);
        }
    }
    double c0 = CzasCpuMs();
    Zbuduj(w.d);
    double cpu = CzasCpuMs() - c0;
    std::printf("[ timing ] chain of %d processes built in %.1f ms CPU\n", n, cpu);
    ASSERT_EQ(prog().ListaProcesowT.size(), static_cast<size_t>(n));
    // Each process holds one operation; the second process is named P2.
    EXPECT_EQ(Ids(prog().ListaProcesowT[0].get()), (VS{"1"}));
    EXPECT_EQ(Ids(prog().ListaProcesowT[1].get()), (VS{"2"}));
    EXPECT_EQ(prog().ListaProcesowT[1]->Id, "P2");
    ASSERT_EQ(prog().ListaZlecenP.size(), 1u);
    // All 100000 processes end up in the single order.
    EXPECT_EQ(prog().ListaZlecenP[0]->ListaProcesowZ.size(), static_cast<size_t>(n));
}

// The committed plant document (make_input.py plant --orders 200 ...) read through the
// JSON form, once that reader is in place.
TEST_F(ModelBuild, PlantDocumentFromJson) {
    // ZORV_TEST_DATA must name the test data directory at build time; the file is read as raw
    // bytes.
    std::ifstream f(std::string(ZORV_TEST_DATA) + "/model_plant_200.json", std::ios::binary);
    ASSERT_TRUE(f.good());
    std::stringstream ss;
    ss << f.rdbuf();
    json::Blad blad;
    std::unique_ptr<TDaneWejsciowe> d = json::CzytajDaneWejsciowe(ss.str(), &blad);
    // Null with an empty description means the reader returned nothing at all, and the test is
    // skipped. Null with a description fails the next assertion and shows the description.
    if (!d && blad.opis.empty()) GTEST_SKIP() << "JSON reader not available yet";
    ASSERT_TRUE(d) << blad.opis;
    Zbuduj(*d);
    size_t operacji = 0;
    for (const auto& z : ItemsOf(d->ZleceniaDoPlan)) operacji += ItemsOf(z->OperacjeDoPlanowania).size();
    // Expects one production order per order record plus one per planned-operation record.
    EXPECT_EQ(prog().ListaZlecenP.size(), ItemsOf(d->ZleceniaDoPlan).size() + ItemsOf(d->OperacjeZaplanowane).size());
    size_t wszystkie = 0;
    for (const auto& p : prog().ListaProcesowT) wszystkie += p->ListaOperacjiTechnol.size();
    // Expects every input operation, planned ones included, in exactly one process, so a joining
    // process's extra operation in this document would break the equality.
    EXPECT_EQ(wszystkie, operacji + ItemsOf(d->OperacjeZaplanowane).size());
    // Every production order holds at least one process.
    for (const auto& z : prog().ListaZlecenP) EXPECT_FALSE(z->ListaProcesowZ.empty());
}

}  // namespace
}  // namespace zorv
