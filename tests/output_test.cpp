// Result output: output records filled from the schedules of the current list, the
// notes and flags, and the control check of planned times against the input.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "control/controller.h"
#include "control/globals.h"
#include "engine/harm.h"
#include "engine/resources.h"
#include "engine/schedule.h"
#include "control/intake.h"
#include "exchange/feasibility.h"
#include "exchange/json_form.h"
#include "control/output.h"
#include "exchange/records.h"
#include "knowledge/events.h"
#include "knowledge/history.h"
#include "knowledge_test_model.h"
#include "model/calendars.h"
#include "model/production_program.h"
#include "model/production_system.h"

namespace zorv {
namespace {

// ------------------------------------------------------------------ input records

struct ZasobDef {
    // A resource of a group in the input: `czas` becomes the resource's Czas and `tpz` its
    // CzasTpz. A setup time of 0 means the placed box gets no setup slot.
    int32_t id;
    int32_t czas;
    int32_t tpz = 0;
};
// A resource group of an operation. `min` and `max` default to 1, so a group works on one resource
// unless a case widens it. `wydajnoscAuto` is copied to TGrupa::WydajnoscAuto.
struct GrupaDef {
    int32_t id;
    std::vector<ZasobDef> zasoby;
    int32_t min = 1, max = 1;
    bool wydajnoscAuto = false;
};
// An operation and its groups. `grupaWiodaca` is compared with the group ids. In the control
// cases, a value that names no group (0 or -1) makes the processing time of every group count.
struct OperacjaDef {
    int32_t id;
    std::vector<GrupaDef> grupy;
    int32_t grupaWiodaca = 0;
};
// An order with its due date `dataStopMax` and its operations, in input order.
struct ZlecenieDef {
    int32_t id;
    int32_t dataStopMax;
    std::vector<OperacjaDef> operacje;
};

// An input record: the orders, and one calendar [0, kal) at full efficiency for every
// listed calendar resource.
// Relations are (predecessor, successor) pairs.
std::unique_ptr<TDaneWejsciowe> Wejscie(const std::vector<ZlecenieDef>& zlecenia, const std::vector<int32_t>& kalendarze,
                                        const std::vector<std::pair<int32_t, int32_t>>& relacje = {},
                                        int32_t dataStop = 10000, int32_t kal = 5000) {
    // The record is built in the nesting of the input: relations, then orders with operations,
    // groups and resources, then calendars. Each list is created even when its definition vector
    // is empty, so the code reading it finds an empty list rather than a null one.
    auto d = std::make_unique<TDaneWejsciowe>();
    d->DataStop = dataStop;
    d->Relacje = std::make_unique<TSTObjectList<TRelacja>>();
    for (auto [pod, nad] : relacje) {
        TRelacja* r = d->Relacje->Add();
        r->OperacjaPod = pod;
        r->OperacjaNad = nad;
        // Each relation links the whole of the predecessor, at a percentage of 100, to its
        // successor.
        r->Procent = Currency::FromInt(100);
    }
    d->ZleceniaDoPlan = std::make_unique<TSTObjectList<TZlecenie>>();
    for (const auto& zd : zlecenia) {
        TZlecenie* z = d->ZleceniaDoPlan->Add();
        z->Id = zd.id;
        // Every order is planned forwards, so the placement in Ustaw (which inserts forwards)
        // matches the strategy.
        z->Strategia = "Forward";
        z->DataStopMax = zd.dataStopMax;
        z->OperacjeDoPlanowania = std::make_unique<TSTObjectList<TOperacja>>();
        for (const auto& od : zd.operacje) {
            TOperacja* o = z->OperacjeDoPlanowania->Add();
            o->Id = od.id;
            // The per-operation start and stop limits are set to MaxInt so they never constrain a
            // placement. Only the order's DataStopMax and the record's DataStop matter.
            o->DataStartMax = MaxInt;
            o->DataStopMax = MaxInt;
            o->Id_GrupaWiodaca = od.grupaWiodaca;
            o->GrupyZasobow = std::make_unique<TSTObjectList<TGrupa>>();
            for (const auto& gd : od.grupy) {
                TGrupa* g = o->GrupyZasobow->Add();
                g->Id = gd.id;
                g->Min = gd.min;
                g->Max = gd.max;
                g->WydajnoscAuto = gd.wydajnoscAuto;
                g->Zasoby = std::make_unique<TSTObjectList<TZasob>>();
                for (const auto& r : gd.zasoby) {
                    TZasob* zs = g->Zasoby->Add();
                    zs->Id = r.id;
                    zs->Czas = r.czas;
                    zs->CzasTpz = r.tpz;
                }
            }
        }
    }
    // One calendar per listed resource id. The control tests pass an empty list: the calendar list
    // then exists but holds no entries.
    d->Kalendarz = std::make_unique<TSTObjectList<TZasobKal>>();
    for (int32_t id : kalendarze) {
        TZasobKal* k = d->Kalendarz->Add();
        k->Id = id;
        // Capacity 1 and a single free period [0, kal) at efficiency 100. With the default kal of
        // 5000, every example here fits well inside the calendar.
        k->Pojemnosc = 1;
        k->ZasobCzasyWolne = std::make_unique<TSTObjectList<TZasobCzasWolny>>();
        TZasobCzasWolny* w = k->ZasobCzasyWolne->Add();
        w->Wydajnosc = Currency::FromInt(100);
        w->CzasOd = 0;
        w->CzasDo = kal;
    }
    return d;
}

// A copy of an input record through its text form (the controller keeps the original).
std::unique_ptr<TDaneWejsciowe> Kopia(const TDaneWejsciowe& d) {
    // The round trip through json::Zapisz and json::CzytajDaneWejsciowe gives an independent
    // record. DaneWejscioweJSON_Przetworz takes ownership of what it is given, so the test can
    // feed the same definition twice.
    auto r = json::CzytajDaneWejsciowe(json::Zapisz(d));
    return r;
}

// ------------------------------------------------------------------ fixture

class Output : public ::testing::Test {
   protected:
    // InitLibrary and ShutdownLibrary bracket each test, so the globals reached through OS(),
    // Historia(), BazaKalendarzy() and SystemProdukcyjny() start empty for every test.
    void SetUp() override { InitLibrary(); }
    void TearDown() override { ShutdownLibrary(); }

    // Takes the input in and prepares the model as a generation does before its first
    // schedule.
    void Wczytaj(std::unique_ptr<TDaneWejsciowe> d) {
        // The input is handed over first. Then resources are checked, the minimal indicators are
        // derived, and the calendar break lists are built before the production system builds its
        // own from them. Schedules made afterwards see the same model a generation sees.
        DaneWejscioweJSON_Przetworz(std::move(d));
        ProgramProdukcji().SprawdzanieZasobow();
        ProgramProdukcji().WyznMinimalnychWskaznikow();
        BazaKalendarzy().TworzenieListyPrzerw(OS().UstawieniaINI, &OS());
        SystemProdukcyjny().TworzenieListyPrzerw(&OS());
    }

    // A new schedule in the current list.
    THarm_RS* Harmonogram(const std::string& nazwa = "test") {
        // The schedule is appended to BLH, the list the output reads, and stays owned there. The
        // returned pointer is valid while BLH keeps the entry.
        Historia().BLH.push_back(Historia().UtworzHarmonogramRS(nullptr));
        THarm_RS* wh = Historia().BLH.back().get();
        wh->NazwaAlgorytmu = nazwa;
        return wh;
    }

    // Places the first `ile` boxes (all when negative) of each process of the order
    // forwards, one after another.
    static void Ustaw(THarm_RS* wh, THZlecenie* z, int ile = -1) {
        // Within each process, `od` starts at 0 and moves to the end time of the last placed box.
        // Example: two boxes of 30 on a free resource land at [0, 30) and [30, 60).
        for (auto& p : z->ListaHProcesow) {
            int32_t od = 0;
            int n = 0;
            for (auto& b : p->ListaHPol) {
                // `n++` counts the boxes already taken. With `ile` = 1, the first box passes (n
                // becomes 1) and the second breaks at 1 >= 1. A negative `ile` skips the test, so
                // all boxes are placed.
                if (ile >= 0 && n++ >= ile) break;
                DWIE_LICZBY r = wh->WstawHPoleWPrzodDoGrupyZasobow(b.get(), false, od, 0);
                // ASSERT_TRUE in a void helper returns only from Ustaw, not from the test. The
                // failure, with the engine's description `opis`, is still recorded.
                ASSERT_TRUE(r.CzasyOK) << r.opis;
                od = r.TEnd;
            }
        }
    }
    // Places every box of every order of the schedule, each process from time 0.
    static void UstawWszystko(THarm_RS* wh) {
        for (auto& z : wh->ListaHZlecen) Ustaw(wh, z.get());
    }

    // The schedule order of input order `id`.
    static THZlecenie* Zl(THarm_RS* wh, int32_t id) { return wh->HZlecenieByIdZlecenia(std::to_string(id)); }

    // Fills a fresh output record from the current global state. EXPECT rather than ASSERT lets
    // the caller still inspect whatever was written when the call reports failure.
    TDaneWyjsciowe Wynik() {
        TDaneWyjsciowe wy;
        EXPECT_TRUE(ZapisDanychDoStruktury_CorvaneJSON(wy));
        return wy;
    }

    // `.at` throws on a missing schedule instead of reading past the list. Index 0 is the first
    // schedule in BLH, or the placeholder when there is none.
    static const THarmonogram& H(const TDaneWyjsciowe& wy, size_t i = 0) { return *wy.Harmonogramy->Items.at(i); }
    // Linear search that returns the first output operation with the id, or nullptr when none was
    // written.
    static const TOperacjaWy* Op(const THarmonogram& h, int32_t id) {
        for (const auto& o : h.Operacje->Items)
            if (o->Id == id) return o.get();
        return nullptr;
    }
    // Ids in the order the output wrote them. Tests that do not fix that order sort the result
    // first.
    static std::vector<int32_t> IdOperacji(const THarmonogram& h) {
        std::vector<int32_t> w;
        for (const auto& o : h.Operacje->Items) w.push_back(o->Id);
        return w;
    }
};

// One output occupation flattened: resource id, group id, [start, stop), consumed processing `tj`
// and consumed setup `tpz`. The defaulted == compares all six fields, so whole vectors can be
// compared with EXPECT_EQ.
struct Zaj {
    int32_t id, grupa, start, stop, tj, tpz;
    bool operator==(const Zaj&) const = default;
};
// Lets gtest print a mismatched occupation readably, e.g. {5,7,[0,15),tj 0,tpz 15}.
std::ostream& operator<<(std::ostream& os, const Zaj& z) {
    return os << "{" << z.id << "," << z.grupa << ",[" << z.start << "," << z.stop << "),tj " << z.tj << ",tpz "
              << z.tpz << "}";
}
// Keeps the order of the output's resource list, so expectations list occupations in the order the
// output writes them.
std::vector<Zaj> Zajetosci(const TOperacjaWy& o) {
    std::vector<Zaj> w;
    for (const auto& z : o.Zasoby->Items)
        w.push_back({z->Id, z->IdGrupy, z->DataStart, z->DataStop, z->TjZuzyty, z->TpzZuzyty});
    return w;
}

// ------------------------------------------------------------------ workstation occupations

TEST_F(Output, SetupAndProcessingSlotsOfOneWorkstation) {
    // One order (due 1000), operation 101, group 7, resource 5 with processing 60 and setup 15.
    // Placed from 0, setup takes [0, 15) and processing [15, 75), so Cmax is 15 + 60 = 75.
    Wczytaj(Wejscie({{10, 1000, {{101, {{7, {{5, 60, 15}}}}}}}}, {5}));
    THarm_RS* wh = Harmonogram("EDD");
    UstawWszystko(wh);
    TDaneWyjsciowe wy = Wynik();
    const THarmonogram& h = H(wy);
    EXPECT_EQ(h.Nazwa, "EDD");
    ASSERT_EQ(h.Operacje->Items.size(), 1u);
    const TOperacjaWy& o = *h.Operacje->Items[0];
    EXPECT_EQ(o.Id, 101);
    EXPECT_TRUE(o.Poprawnosc);
    // The setup slot comes first and reports only tpz 15. The processing slot reports only tj 60,
    // even though both belong to the same operation and resource.
    EXPECT_EQ(Zajetosci(o), (std::vector<Zaj>{{5, 7, 0, 15, 0, 15}, {5, 7, 15, 75, 60, 0}}));
    for (const auto& z : o.Zasoby->Items) {
        EXPECT_TRUE(z->Poprawnosc);
        EXPECT_EQ(z->Uwagi, "");
    }
    EXPECT_TRUE(h.Poprawnosc);
    EXPECT_FALSE(h.Czesciowy);
    EXPECT_EQ(h.Uwagi, "");
    ASSERT_TRUE(h.Wskazniki);
    EXPECT_EQ(h.Wskazniki->Cmax, 75);
    // The planned times agree with the input.
    EXPECT_TRUE(KontrolaUstawieniaOperacji(*OS().wDaneWejsciowe, wy));
}

TEST_F(Output, OperationOnTwoResourcesOfItsGroupIsOneEntry) {
    // Group 7 with min = max = 2 puts both resources 5 and 6 to work. The output still writes one
    // entry for operation 101, with one occupation per resource.
    Wczytaj(Wejscie({{10, 1000, {{101, {{7, {{5, 40}, {6, 40}}, 2, 2}}}}}}, {5, 6}));
    THarm_RS* wh = Harmonogram();
    UstawWszystko(wh);
    TDaneWyjsciowe wy = Wynik();
    const THarmonogram& h = H(wy);
    ASSERT_EQ(IdOperacji(h), (std::vector<int32_t>{101}));
    std::vector<Zaj> z = Zajetosci(*h.Operacje->Items[0]);
    ASSERT_EQ(z.size(), 2u);
    EXPECT_EQ(z[0].id, 5);
    EXPECT_EQ(z[1].id, 6);
    for (const Zaj& x : z) {
        EXPECT_EQ(x.grupa, 7);
        EXPECT_EQ(x.tpz, 0);
        // How the processing time is shared between the two resources is not fixed here, only that
        // each reports some processing and no setup.
        EXPECT_GT(x.tj, 0);
    }
}

// Slot types map to consumed times differently on workstations and on workers.
TEST_F(Output, SlotTypesGiveConsumedTimes) {
    // One case: the slot type and consumed time written into every supplement, and the tj/tpz
    // expected on the workstation row and on the worker row.
    struct Przypadek {
        uint16_t typ;
        int32_t tjZuzyty;
        int32_t tjStanowisko, tpzStanowisko;
        int32_t tjPracownik, tpzPracownik;
    } przypadki[] = {
        {2, 0, 0, 15, 0, 15},   // setup: its length
        {1, 12, 12, 0, 12, 0},  // processing: the consumed time, not the length
        {2, 9, 0, 15, 9, 15},   // setup with consumed processing: a worker still reports it
        {0, 7, 0, 0, 7, 0},     // unspecified type: nothing on a workstation
    };
    // Each case calls InitLibrary again and reloads the model, so the terms written by the
    // previous case are gone.
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.typ);
        InitLibrary();
        // Operation 101 has a workstation group 7 (resource 5) and a worker group 20 (resource 8),
        // so the placed box carries occupations for both.
        Wczytaj(Wejscie({{10, 1000, {{101, {{7, {{5, 60}}}, {20, {{8, 60}}}}}}}}, {5, 8}));
        THarm_RS* wh = Harmonogram();
        UstawWszystko(wh);
        // The first box of the only process of order 10, which holds operation 101.
        THPole* box = Zl(wh, 10)->ListaHProcesow[0]->ListaHPol[0].get();
        for (TUzupelnienieHPola* u : box->ListaUzupelnien) {
            TTermin t;
            t.Trozp = 100;
            t.Tzak = 115;
            t.Typ = p.typ;
            t.tjZuzyty = p.tjZuzyty;
            // `assign(1, t)` replaces the terms recorded during placement with the single term
            // [100, 115). Start and stop in the output therefore come from that term.
            u->ListaZajmowanychTerminow.assign(1, t);
        }
        TDaneWyjsciowe wy = Wynik();
        const TOperacjaWy* o = Op(H(wy), 101);
        ASSERT_NE(o, nullptr);
        // Trace of the third case: type 2 with tjZuzyty 9. The workstation reports setup only (tj
        // 0, tpz 15 = 115 - 100), while the worker reports tj 9 and tpz 15.
        EXPECT_EQ(Zajetosci(*o), (std::vector<Zaj>{{5, 7, 100, 115, p.tjStanowisko, p.tpzStanowisko},
                                                   {8, 20, 100, 115, p.tjPracownik, p.tpzPracownik}}));
    }
}

TEST_F(Output, WorkerOccupationsCarryTheCompetenceGroup) {
    // The worker occupation of group 20 on resource 8 spans the same [0, 60) as the workstation,
    // keeps its own group id 20 and consumes the full 60.
    Wczytaj(Wejscie({{10, 1000, {{101, {{7, {{5, 60}}}, {20, {{8, 60}}}}}}}}, {5, 8}));
    THarm_RS* wh = Harmonogram();
    UstawWszystko(wh);
    TDaneWyjsciowe wy = Wynik();
    const THarmonogram& h = H(wy);
    ASSERT_EQ(IdOperacji(h), (std::vector<int32_t>{101}));
    EXPECT_EQ(Zajetosci(*h.Operacje->Items[0]),
              (std::vector<Zaj>{{5, 7, 0, 60, 60, 0}, {8, 20, 0, 60, 60, 0}}));
    EXPECT_TRUE(KontrolaUstawieniaOperacji(*OS().wDaneWejsciowe, wy));
}

TEST_F(Output, VirtualWorkstationAloneGivesNoOperation) {
    // Two operations without a relation end in two processes: the order is joined by a
    // zero operation on the virtual workstation.
    Wczytaj(Wejscie({{10, 1000, {{101, {{7, {{5, 30}}}}}, {102, {{7, {{5, 30}}}}}}}}, {5}));
    // After loading, the last workstation has symbol "w". The zero joining operation is placed on
    // it.
    ASSERT_EQ(SystemProdukcyjny().ListaStanowisk.back()->Symbol, "w");
    THarm_RS* wh = Harmonogram();
    UstawWszystko(wh);
    THZlecenie* z = Zl(wh, 10);
    ASSERT_TRUE(z->Ustawione());
    // Two unrelated operations give two processes plus the joining one. The output lists only 101
    // and 102, so the joining operation on "w" contributes no entry.
    ASSERT_EQ(z->ListaHProcesow.size(), 3u);
    TDaneWyjsciowe wy = Wynik();
    std::vector<int32_t> ids = IdOperacji(H(wy));
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int32_t>{101, 102}));
}

// ------------------------------------------------------------------ completed orders only

TEST_F(Output, OrderWithAnUnplacedBoxContributesNothing) {
    // Order 10 holds operation 101 on resource 5. Order 11 holds 111 and 112 on resource 6, linked
    // by the relation 111 -> 112, so they share one process.
    Wczytaj(Wejscie({{10, 1000, {{101, {{7, {{5, 30}}}}}}},
                     {11, 1000, {{111, {{7, {{6, 30}}}}}, {112, {{7, {{6, 30}}}}}}}},
                    {5, 6}, {{111, 112}}));
    // A reference to the input record kept by the controller after Wczytaj. The control check
    // compares the output against it.
    auto& rel = OS().wDaneWejsciowe;
    ASSERT_TRUE(rel);
    THarm_RS* wh = Harmonogram();
    Ustaw(wh, Zl(wh, 10));
    // Order 11 is one process [111, 112]; only its first box is placed.
    ASSERT_EQ(Zl(wh, 11)->ListaHProcesow.size(), 1u);
    Ustaw(wh, Zl(wh, 11), 1);
    ASSERT_FALSE(Zl(wh, 11)->Ustawione());

    // With only completed orders written, order 11 contributes nothing. The control check then
    // misses 111 and 112, names both in the schedule notes and clears the schedule's correctness
    // flag.
    OS().JsonWy_TylkoSkonczoneZlecenia = true;
    TDaneWyjsciowe wy = Wynik();
    EXPECT_EQ(IdOperacji(H(wy)), (std::vector<int32_t>{101}));
    EXPECT_FALSE(KontrolaUstawieniaOperacji(*rel, wy));
    EXPECT_FALSE(H(wy).Poprawnosc);
    EXPECT_EQ(H(wy).Uwagi,
              "<br>Nie zostały zaplanowane następujące operacje:<br> Operacja <op>111<br> Operacja <op>112<br>");

    // Without the flag, the placed box of 111 is written while the unplaced 112 is not.
    OS().JsonWy_TylkoSkonczoneZlecenia = false;
    TDaneWyjsciowe wszystkie = Wynik();
    EXPECT_EQ(IdOperacji(H(wszystkie)), (std::vector<int32_t>{101, 111}));
}

TEST_F(Output, WorkerBoxesOfUnfinishedOrdersAreLeftOut) {
    // Operation 101 uses workstation 5 and worker 8. Operation 102 follows it through the
    // relation, so both sit in one process and placing only the first box leaves the order
    // incomplete.
    Wczytaj(Wejscie({{10, 1000, {{101, {{7, {{5, 30}}}, {20, {{8, 30}}}}}, {102, {{7, {{5, 30}}}}}}}}, {5, 8},
                    {{101, 102}}));
    THarm_RS* wh = Harmonogram();
    ASSERT_EQ(Zl(wh, 10)->ListaHProcesow.size(), 1u);
    Ustaw(wh, Zl(wh, 10), 1);
    OS().JsonWy_TylkoSkonczoneZlecenia = true;
    // With the flag on, the incomplete order writes neither its workstation nor its worker
    // occupations.
    EXPECT_TRUE(H(Wynik()).Operacje->Items.empty());
    OS().JsonWy_TylkoSkonczoneZlecenia = false;
    TDaneWyjsciowe wy = Wynik();
    ASSERT_EQ(IdOperacji(H(wy)), (std::vector<int32_t>{101}));
    EXPECT_EQ(Zajetosci(*H(wy).Operacje->Items[0]),
              (std::vector<Zaj>{{5, 7, 0, 30, 30, 0}, {8, 20, 0, 30, 30, 0}}));
}

// ------------------------------------------------------------------ schedule flags and notes

TEST_F(Output, MakespanBeyondTheStopDateFailsTheSchedule) {
    // Shared tail of both schedule-level notes about overrunning the stop date.
    const std::string powod = " Możliwy powód to zbyt ograniczony lub niespójny kalendarz czasu pracy zasobów. ";
    struct Przypadek {
        int32_t dataStop;
        int32_t koniec;
        bool poprawny;
        std::string uwagi;
    } przypadki[] = {
        {75, 5000, true, ""},
        {74, 5000, false,
         "<br>Ułożony harmonogram kończy się w <data>75 - później niż przewidziana data zakończenia (<data>74)." +
             powod},
        {74, 75, false,
         "<br>Terminy kalendarza kończą się w <data>75 - do tego czasu nie udało się zaplanować wszystkich zleceń." +
             powod},
    };
    // The same placed schedule (setup [0, 15), processing [15, 75), makespan 75) is exported once
    // per case. A stop date of 75 passes. With 74, a calendar end of 5000 gives the stop-date
    // note, while a calendar end equal to 75 gives the calendar note instead.
    Wczytaj(Wejscie({{10, 1000, {{101, {{7, {{5, 60, 15}}}}}}}}, {5}));
    THarm_RS* wh = Harmonogram();
    UstawWszystko(wh);
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.dataStop);
        // The stop date and the calendar end are read at export time, so setting them between
        // exports changes only the flags and notes.
        OS().CorvaneDataStop = p.dataStop;
        BazaKalendarzy().koniec = p.koniec;
        TDaneWyjsciowe wy = Wynik();
        EXPECT_EQ(H(wy).Poprawnosc, p.poprawny);  // the order itself is on time
        EXPECT_EQ(H(wy).Uwagi, p.uwagi);
        // The slot ending after the stop date carries its own note.
        const auto& zs = Op(H(wy), 101)->Zasoby->Items;
        // The setup slot ends at 15 and stays correct in every case. Only the processing slot
        // ending at 75 can carry the overrun note.
        ASSERT_EQ(zs.size(), 2u);
        EXPECT_TRUE(zs[0]->Poprawnosc);
        EXPECT_EQ(zs[1]->Poprawnosc, p.poprawny);
        EXPECT_EQ(zs[1]->Uwagi, p.poprawny ? ""
                                           : "Przekroczenie spodziewanego terminu zakończenia harmonogramu. Operacja "
                                             "<op>101 na zasobie 5 kończy się w <data>75 i przekracza przyjętą datę "
                                             "zakończenia harmonogramu: <data>74. ");
    }
}

TEST_F(Output, ScheduleNotesAndNotesOfACorrectSchedule) {
    // One case: the schedule's notes, its notes for a correct schedule, the controller's notes,
    // and the expected flag and combined text.
    struct Przypadek {
        std::string uwagi, uwagiPoprawnego, uwagiSterownika;
        bool poprawny;
        std::string wynik;
    } przypadki[] = {
        {"", "", "", true, ""},
        {"<br>kolizja", "", "", false, "<br>kolizja"},
        {"", "Uwaga. ", "", true, "Uwaga. "},
        {"<br>kolizja", "Uwaga. ", "", false, "Uwaga. <br>kolizja"},
        {"", "", "z wejścia", false, "<br>z wejścia"},
    };
    // Trace of the table: notes for a correct schedule come before the schedule's own notes and do
    // not fail it. Controller notes get a "<br>" prefix and fail the schedule.
    Wczytaj(Wejscie({{10, 1000, {{101, {{7, {{5, 60}}}}}}}}, {5}));
    THarm_RS* wh = Harmonogram();
    UstawWszystko(wh);
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.wynik);
        // The three note sources are overwritten before each export. The schedule and its
        // placements stay the same.
        wh->Uwagi = p.uwagi;
        wh->UwagiHarmPoprawnego = p.uwagiPoprawnego;
        OS().Uwagi = p.uwagiSterownika;
        TDaneWyjsciowe wy = Wynik();
        EXPECT_EQ(H(wy).Poprawnosc, p.poprawny);
        EXPECT_EQ(H(wy).Uwagi, p.wynik);
    }
}

// Late orders: notes by status, with hand-placed boxes on a hand-built model.
class OutputOrders : public testmodel::KnowledgeFixture {};

TEST_F(OutputOrders, LateOrderNotesByStatus) {
    // Four single-operation processes of 30 on one workstation, each in its own order with the due
    // dates given.
    TStanowisko* s = m->Stanowisko();
    TProcesTech* p1 = m->Proces({{s, 30}});
    TProcesTech* p2 = m->Proces({{s, 30}});
    TProcesTech* p3 = m->Proces({{s, 30}});
    TProcesTech* p4 = m->Proces({{s, 30}});
    m->Zlecenie({p1}, 0, 100);         // on time
    m->Zlecenie({p2}, 0, 50);          // late
    m->Zlecenie({p3}, 10, 50, 'b');    // planned by the host, late
    m->Zlecenie({p4}, 0, 50);          // ends after the calendars
    // With the stop date at MaxInt, no stop-date note can appear. The calendar end of 1000 makes
    // the fourth order, placed at [1000, 1030), overrun the calendar.
    BazaKalendarzy().koniec = 1000;
    OS().CorvaneDataStop = MaxInt;
    auto wh = NowyHarmonogram();
    // Order 1 ends at 30, within due 100. Order 2 ends at 60, after due 50. Order 3 is moved to
    // [40, 70) from its planned (10 - 50). Order 4 starts at the calendar end.
    testmodel::Uloz(*wh, testmodel::Pole(wh->ListaHZlecen[0].get()), 0, 30);
    testmodel::Uloz(*wh, testmodel::Pole(wh->ListaHZlecen[1].get()), 30, 60);
    testmodel::Uloz(*wh, testmodel::Pole(wh->ListaHZlecen[2].get()), 40, 70);
    testmodel::Uloz(*wh, testmodel::Pole(wh->ListaHZlecen[3].get()), 1000, 1030);
    // The hand-built schedule becomes visible to the output only once it is moved into BLH.
    Historia().BLH.push_back(std::move(wh));
    TDaneWyjsciowe wy;
    ZapisDanychDoStruktury_CorvaneJSON(wy);
    const THarmonogram& h = *wy.Harmonogramy->Items[0];
    EXPECT_FALSE(h.Poprawnosc);
    EXPECT_EQ(h.Uwagi,
              "<br>Zlecenie <zl>Z2 kończy się w <data>60 i przekroczyło termin dyrektywny <data>50"
              "<br>Operacja zaplanowana <op>Z3 planowana na (<data>10 - <data>50) została ustawiona w przedziale "
              "(<data>40 - <data>70)"
              "<br>Zlecenia <zl>Z4 nie udało się zaplanować w przyjętym kalendarzu czasu pracy. Terminy kalendarza "
              "kończą się w <data>1000 ");
    // Identifiers that are not integers take the defaults; the variant's external
    // identifier (12 by default) is the group. The blocked order writes no operations.
    // An identifier that is not an integer is searched for as 3333 and written as 1111,
    // so every 'p' order opens its own entry.
    ASSERT_EQ(h.Operacje->Items.size(), 3u);
    // The three written entries belong to orders 1, 2 and 4, in schedule order, and keep the
    // starts at which their boxes were placed.
    const int32_t starty[] = {0, 30, 1000};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(h.Operacje->Items[i]->Id, 1111);
        EXPECT_EQ(Zajetosci(*h.Operacje->Items[i]),
                  (std::vector<Zaj>{{2222, 12, starty[i], starty[i] + 30, 0, 0}}));
    }
}

TEST_F(OutputOrders, NonNumericIdentifiersTakeTheDefaults) {
    TStanowisko* s = m->Stanowisko();
    TProcesTech* p = m->Proces({{s, 30}});
    // A non-integer external identifier on the operation's variant, so the group written for the
    // occupation falls back to a default.
    p->ListaOperacjiTechnol[0]->ListaWariantow[0]->ID_zewnetrzny = 2.5;
    m->Zlecenie({p}, 0, 100);
    // A competence group with a non-numeric id "brygada" and a worker on the model's calendar,
    // both added to the production system before the schedule is made.
    TGrupaKompetencji* g = SystemProdukcyjny().DodajGrupeKompetencji(nullptr);
    TPracownik* pr = SystemProdukcyjny().DodajPracownika(nullptr, m->kal);
    g->Id = "brygada";
    auto wh = NowyHarmonogram();
    THPole* box = testmodel::Pole(wh->ListaHZlecen[0].get());
    testmodel::Uloz(*wh, box, 0, 30);
    THPracownik* hp = wh->HPracownikByIDPracownika(pr->Id);
    // The box is pushed into the worker's list, and a supplement for the competence group is
    // added. Its first term is given tjZuzyty 30, which the worker row reports as its tj.
    hp->ListaHPol.push_back(box);
    TUzupelnienieHPola* u = hp->DodajUzupelnienie(box, nullptr, wh->HGrupaKompetencji(g));
    u->ListaZajmowanychTerminow[0].tjZuzyty = 30;
    OS().CorvaneDataStop = MaxInt;
    Historia().BLH.push_back(std::move(wh));
    TDaneWyjsciowe wy;
    ZapisDanychDoStruktury_CorvaneJSON(wy);
    const THarmonogram& h = *wy.Harmonogramy->Items[0];
    // The workstation entry is found by its default 1111, never by the search default
    // 3333, so the worker's occupation opens an entry of its own.
    ASSERT_EQ(h.Operacje->Items.size(), 2u);
    // The first entry is the workstation's and stays correct. The worker's occupation, not joined
    // to it, opens a second entry that is marked incorrect and carries the expected default
    // values.
    EXPECT_EQ(h.Operacje->Items[0]->Id, 1111);
    EXPECT_TRUE(h.Operacje->Items[0]->Poprawnosc);
    EXPECT_EQ(Zajetosci(*h.Operacje->Items[0]), (std::vector<Zaj>{{2222, 2, 0, 30, 0, 0}}));
    EXPECT_EQ(h.Operacje->Items[1]->Id, 4444);
    EXPECT_FALSE(h.Operacje->Items[1]->Poprawnosc);
    EXPECT_EQ(Zajetosci(*h.Operacje->Items[1]), (std::vector<Zaj>{{5555, 9999, 0, 30, 30, 0}}));
}

TEST_F(OutputOrders, IndicatorsRoundToFourPlacesAndKeepLow32BitsOfSums) {
    TStanowisko* s = m->Stanowisko();
    // Completion times of the six orders. Each order has one process of 10, release 0 and due 0,
    // so its flow time and tardiness equal its completion.
    std::vector<int32_t> konce = {10, 20, 20, 2000000000, 2100000000, 2100000000};
    for (size_t i = 0; i < konce.size(); ++i) m->Zlecenie({m->Proces({{s, 10}})}, 0, 0);
    auto wh = NowyHarmonogram();
    // Three small orders in the first measured list...
    for (size_t i = 0; i < 3; ++i) testmodel::Uloz(*wh, testmodel::Pole(wh->ListaHZlecen[i].get()), 0, konce[i]);
    auto wh2 = NowyHarmonogram();
    // ...and three huge ones in the second.
    for (size_t i = 3; i < 6; ++i) testmodel::Uloz(*wh2, testmodel::Pole(wh2->ListaHZlecen[i].get()), 0, konce[i]);
    Historia().BLH.push_back(std::move(wh));
    Historia().BLH.push_back(std::move(wh2));
    TDaneWyjsciowe wy;
    ZapisDanychDoStruktury_CorvaneJSON(wy);
    ASSERT_EQ(wy.Harmonogramy->Items.size(), 2u);
    const TWskazniki& a = *wy.Harmonogramy->Items[0]->Wskazniki;
    EXPECT_EQ(a.Cmax, 20);
    EXPECT_EQ(a.Csr, Currency::FromRaw(166667));  // 50 / 3
    EXPECT_EQ(a.Fsum, 50);
    EXPECT_EQ(a.Tsum, 50);
    EXPECT_EQ(a.Tmax, 20);
    EXPECT_EQ(a.U, 3);
    const TWskazniki& b = *wy.Harmonogramy->Items[1]->Wskazniki;
    // 2000000000 + 2 x 2100000000 = 6200000000, which exceeds int32. Its low 32 bits, 6200000000 -
    // 4294967296 = 1905032704, are the expected Fsum.
    const int64_t suma = 2000000000LL + 2100000000LL + 2100000000LL;
    EXPECT_EQ(b.Fsum, static_cast<int32_t>(static_cast<uint32_t>(suma)));
    EXPECT_EQ(b.Tsum, b.Fsum);
    EXPECT_EQ(b.Cmax, 2100000000);
}

// ------------------------------------------------------------------ placeholder

TEST_F(Output, PlaceholderWithoutSchedules) {
    // With BLH empty, the output writes one placeholder schedule. Its notes join the comment and
    // the controller notes with " <br> ".
    OS().Komentarz = "komentarz";
    OS().Uwagi = "uwagi";
    TDaneWyjsciowe wy = Wynik();
    ASSERT_EQ(wy.Harmonogramy->Items.size(), 1u);
    const THarmonogram& h = H(wy);
    EXPECT_EQ(h.Nazwa, "nie wygenerowany");
    EXPECT_TRUE(h.Operacje->Items.empty());
    EXPECT_FALSE(h.Wskazniki);
    EXPECT_FALSE(h.Poprawnosc);
    EXPECT_FALSE(h.Czesciowy);
    EXPECT_EQ(h.Uwagi, "komentarz <br> uwagi");
}

TEST_F(Output, RejectedInputGivesThePlaceholderWithTheReportInEveryExport) {
    // The relations 101 -> 102 and 102 -> 101 form a cycle, so processing rejects the input and
    // leaves a non-empty report in OS().Uwagi.
    auto d = Wejscie({{10, 1000, {{101, {{7, {{5, 60}}}}}, {102, {{7, {{5, 60}}}}}}}}, {5}, {{101, 102}, {102, 101}});
    DaneWejscioweJSON_Przetworz(Kopia(*d));
    const std::string raport = OS().Uwagi;
    ASSERT_NE(raport, "");
    // Uncontrolled export first, then controlled. The controlled pass hands over a fresh copy of
    // the input before exporting.
    for (bool kontrola : {false, true}) {
        SCOPED_TRACE(kontrola);
        if (kontrola) DaneWejscioweJSON_Przetworz(Kopia(*d));
        auto wy = json::CzytajDaneWyjsciowe(GenerujIWypisz(kontrola));
        ASSERT_TRUE(wy);
        ASSERT_EQ(ItemsOf(wy->Harmonogramy).size(), 1u);
        const THarmonogram& h = *wy->Harmonogramy->Items[0];
        EXPECT_EQ(h.Nazwa, "nie wygenerowany");
        // The comment is empty here, so the placeholder notes start with the separator " <br> ".
        // The controlled pass also lists both operations as unplanned.
        std::string oczekiwane = " <br> " + raport;
        if (kontrola)
            oczekiwane += "<br>Nie zostały zaplanowane następujące operacje:<br> Operacja <op>101<br> Operacja "
                          "<op>102<br>";
        EXPECT_EQ(h.Uwagi, oczekiwane);
        EXPECT_FALSE(h.Poprawnosc);
        // The control check releases the input record.
        EXPECT_EQ(OS().wDaneWejsciowe == nullptr, kontrola);
    }
}

// ------------------------------------------------------------------ control check

// One output operation 101 with the given occupations, against one input operation.
TDaneWyjsciowe WyjscieZ(const std::vector<Zaj>& zajetosci) {
    // Builds an output with one schedule and one operation 101, both marked correct, with only
    // resource, group and consumed times filled. The control check reads nothing else.
    TDaneWyjsciowe wy;
    wy.Harmonogramy = std::make_unique<TSTObjectList<THarmonogram>>();
    THarmonogram* h = wy.Harmonogramy->Add();
    h->Poprawnosc = true;
    h->Operacje = std::make_unique<TSTObjectList<TOperacjaWy>>();
    TOperacjaWy* o = h->Operacje->Add();
    o->Id = 101;
    o->Poprawnosc = true;
    o->Zasoby = std::make_unique<TSTObjectList<TZasobWy>>();
    for (const Zaj& z : zajetosci) {
        TZasobWy* w = o->Zasoby->Add();
        w->Id = z.id;
        w->IdGrupy = z.grupa;
        w->TjZuzyty = z.tj;
        w->TpzZuzyty = z.tpz;
    }
    return wy;
}

TEST(OutputControl, PlannedTimesAgainstTheInputGroups) {
    // The note added once per group whose planned times fall outside the input bounds.
    const std::string niezgodnosc = "<br>Niezgodność zaplanowanych czasów operacji <op>101 ";
    struct Przypadek {
        const char* opis;
        std::vector<GrupaDef> grupy;
        int32_t wiodaca;
        std::vector<Zaj> zajetosci;
        int bledy;
    } przypadki[] = {
        {"within the bounds", {{7, {{5, 60, 10}, {6, 80, 20}}}}, 0, {{5, 7, 0, 0, 70, 15}}, 0},
        {"processing below the least", {{7, {{5, 60, 10}}}}, 0, {{5, 7, 0, 0, 59, 10}}, 1},
        {"setup above the greatest", {{7, {{5, 60, 10}}}}, 0, {{5, 7, 0, 0, 60, 11}}, 1},
        {"sums over the group's occupations", {{7, {{5, 60, 10}}}}, 0, {{5, 7, 0, 0, 30, 10}, {6, 7, 0, 0, 30, 0}}, 0},
        {"occupations of other groups do not count", {{7, {{5, 60}}}}, 0, {{5, 8, 0, 0, 60, 0}}, 1},
        {"processing of a group that does not lead", {{7, {{5, 60}}}, {20, {{8, 60}}}}, 7,
         {{5, 7, 0, 0, 60, 0}, {8, 20, 0, 0, 10, 0}}, 0},
        {"processing of the leading group", {{7, {{5, 60}}}, {20, {{8, 60}}}}, 20,
         {{5, 7, 0, 0, 60, 0}, {8, 20, 0, 0, 10, 0}}, 1},
        {"without a leading group every group leads", {{7, {{5, 60}}}, {20, {{8, 60}}}}, -1,
         {{5, 7, 0, 0, 60, 0}, {8, 20, 0, 0, 10, 0}}, 1},
        {"two failing groups, two notes", {{7, {{5, 60}}}, {20, {{8, 60}}}}, 0,
         {{5, 7, 0, 0, 50, 0}, {8, 20, 0, 0, 10, 0}}, 2},
        {"minimum and maximum multiply the bounds", {{7, {{5, 60, 10}, {6, 60, 10}, {9, 60, 10}}, 2, 3}}, 0, {{5, 7, 0, 0, 180, 20}}, 0},
        {"above the maximum times", {{7, {{5, 60, 10}, {6, 60, 10}, {9, 60, 10}}, 2, 3}}, 0, {{5, 7, 0, 0, 181, 20}}, 1},
        {"below the minimum times", {{7, {{5, 60, 10}, {6, 60, 10}, {9, 60, 10}}, 2, 3}}, 0, {{5, 7, 0, 0, 119, 20}}, 1},
        {"automatic efficiency drops the minimum factor", {{7, {{5, 60, 10}}, 2, 3, true}}, 0,
         {{5, 7, 0, 0, 60, 10}}, 0},
        {"a group without resources never agrees", {{7, {{5, 60}}}, {20, {}}}, 7, {{5, 7, 0, 0, 60, 0}}, 1},
        // Values the engine takes otherwise than sent are judged as it takes them.
        {"a negative time in the first group does no work", {{7, {{5, -5, 10}}}}, 0, {{5, 7, 0, 0, 0, 10}}, 0},
        {"a worker's negative time takes the workstation's", {{7, {{5, 60}}}, {20, {{8, -1}}}}, -1,
         {{5, 7, 0, 0, 60, 0}, {8, 20, 0, 0, 60, 0}}, 0},
        {"Min above the group's resources counts them all", {{7, {{5, 60}, {6, 60}}, 5, 5}}, 0,
         {{5, 7, 0, 0, 60, 0}, {6, 7, 0, 0, 60, 0}}, 0},
        {"Max 0 counts as 1", {{7, {{5, 60}}, 1, 0}}, 0, {{5, 7, 0, 0, 60, 0}}, 0},
        {"Min above Max sets Min resources to work", {{7, {{5, 60}, {6, 60}, {9, 60}}, 3, 2}}, 0,
         {{5, 7, 0, 0, 60, 0}, {6, 7, 0, 0, 60, 0}, {9, 7, 0, 0, 60, 0}}, 0},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // No calendars are listed: the control check compares times and never needs them.
        auto we = Wejscie({{10, 1000, {{101, p.grupy, p.wiodaca}}}}, {});
        TDaneWyjsciowe wy = WyjscieZ(p.zajetosci);
        // The check returns true exactly when no note is added. Each failing group adds one note
        // and clears both the schedule and operation flags.
        EXPECT_EQ(KontrolaUstawieniaOperacji(*we, wy), p.bledy == 0);
        const THarmonogram& h = *wy.Harmonogramy->Items[0];
        std::string uwagi;
        for (int i = 0; i < p.bledy; ++i) uwagi += niezgodnosc;
        EXPECT_EQ(h.Uwagi, uwagi);
        EXPECT_EQ(h.Poprawnosc, p.bledy == 0);
        EXPECT_EQ(h.Operacje->Items[0]->Poprawnosc, p.bledy == 0);
    }
}

TEST(OutputControl, MissingOperationsAndAbsentLists) {
    // An input group without a resource list counts as having no resources.
    auto we = Wejscie({{10, 1000, {{101, {{7, {{5, 60}}}}}, {102, {}}}}, {11, 1000, {}}}, {});
    // The added group 30 gets no resource list, so like an empty group it can never agree.
    // Operation 101 therefore fails even though group 7 matches.
    we->ZleceniaDoPlan->Items[0]->OperacjeDoPlanowania->Items[0]->GrupyZasobow->Add()->Id = 30;
    // Order 11 loses its operation list entirely and is skipped rather than reported.
    we->ZleceniaDoPlan->Items[1]->OperacjeDoPlanowania.reset();
    TDaneWyjsciowe wy = WyjscieZ({{5, 7, 0, 0, 60, 0}});
    // The mismatch note for 101 comes before the list of unplanned operations, which names only
    // 102, the one absent from the output.
    EXPECT_FALSE(KontrolaUstawieniaOperacji(*we, wy));
    EXPECT_EQ(wy.Harmonogramy->Items[0]->Uwagi,
              "<br>Niezgodność zaplanowanych czasów operacji <op>101 "
              "<br>Nie zostały zaplanowane następujące operacje:<br> Operacja <op>102<br>");

    // No input orders: nothing to compare. No output list: nothing to annotate.
    TDaneWejsciowe pusty;
    // An empty default input record has no orders, so a schedule whose operation has no
    // occupations stays correct.
    TDaneWyjsciowe wy2 = WyjscieZ({});
    EXPECT_TRUE(KontrolaUstawieniaOperacji(pusty, wy2));
    EXPECT_TRUE(wy2.Harmonogramy->Items[0]->Poprawnosc);
    // An output with no schedule list gives nothing to annotate, so the check returns true.
    TDaneWyjsciowe brak;
    EXPECT_TRUE(KontrolaUstawieniaOperacji(*we, brak));
}

// ------------------------------------------------------------------ end to end

std::string PlikDanych(const std::string& nazwa) {
    // Reads the whole file byte for byte from the test data directory. A missing file leaves the
    // stream failed, and the result is an empty string.
    std::ifstream f(std::string(ZORV_TEST_DATA) + "/" + nazwa, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

class OutputEndToEnd : public ::testing::Test {
   protected:
    void SetUp() override { InitLibrary(); }
    void TearDown() override { ShutdownLibrary(); }
    // Loads input and parameters from files, asserting that the input was accepted with no notes
    // before the parameters are read.
    void Wczytaj(const std::string& wejscie, const std::string& parametry) {
        DaneWejscioweJSON_Wczytaj(PlikDanych(wejscie));
        ASSERT_TRUE(OS().wDaneWejsciowe);
        ASSERT_EQ(OS().Uwagi, "");
        ASSERT_TRUE(ParametryHarmJSON_Wczytaj(PlikDanych(parametry)));
    }
};

// One operation with setup on one resource, every priority rule: each schedule places
// setup [0, 10) and processing [10, 70), within the due date 480 and the stop date 600.
// The golden text was checked field by field: occupations, group 1 of resource 5, the
// indicators (Lmax = Emax = 480 - 70) and no notes.
TEST_F(OutputEndToEnd, WorkedExampleThroughTheControlledExport) {
    // The controlled export must equal the stored document byte for byte and then release the
    // input record.
    Wczytaj("json_worked_example.json", "params_all_rules.json");
    EXPECT_EQ(GenerujIWypisz(true), PlikDanych("json_worked_example_output.json"));
    EXPECT_FALSE(OS().wDaneWejsciowe);
    // The model stays: the other exports regenerate the same schedules.
    EXPECT_EQ(GenerujIWypisz(false), PlikDanych("json_worked_example_output.json"));
}

// The document handed out in pieces as it is written is the document written whole, also
// when it is several pieces long; the record handed over with it is the one it was written
// from, and a sink that refuses a piece is reported.
TEST_F(OutputEndToEnd, DocumentInPiecesIsTheWholeDocument) {
    // A plant large enough that its document exceeds 3 << 20 = 3145728 bytes, so the export is
    // handed out in several pieces.
    Wczytaj("model_plant_200.json", "params_all_rules.json");
    const std::string caly = GenerujIWypisz(false);
    ASSERT_GT(caly.size(), size_t(3) << 20);  // several pieces of about a megabyte
    std::string zlozony;
    size_t kawalki = 0;
    std::unique_ptr<TDaneWyjsciowe> rekord;
    // The sink appends each piece and accepts it. The record pointer receives the record the
    // document was written from.
    EXPECT_TRUE(GenerujIPrzekaz(false, [&](std::string_view k) {
        zlozony += k;
        ++kawalki;
        return true;
    }, &rekord));
    EXPECT_GT(kawalki, 2u);
    EXPECT_TRUE(zlozony == caly);
    ASSERT_TRUE(rekord);
    EXPECT_TRUE(json::Zapisz(*rekord) == caly);
    // A sink that refuses its first piece makes GenerujIPrzekaz return false. A null record
    // pointer is accepted.
    EXPECT_FALSE(GenerujIPrzekaz(false, [](std::string_view) { return false; }, nullptr));
}

// A generation keeps each schedule only in the compact form the output reads: the document
// is byte for byte the one written from the whole schedules, on plants with workers, split
// boxes and late orders, and with a stop date that the schedules overrun (occupations and
// schedules then carry notes).
TEST_F(OutputEndToEnd, CompactSchedulesGiveTheDocumentOfWholeOnes) {
    // Each plant is run with its own stop date and with an early stop date of 200, once with whole
    // schedules and once with compact ones.
    for (const char* plik : {"plant25_s11.json", "plant25_s12.json", "plant30.json"})
        for (bool krotkiTermin : {false, true}) {
            SCOPED_TRACE(std::string(plik) + (krotkiTermin ? " (early stop date)" : ""));
            auto we = json::CzytajDaneWejsciowe(PlikDanych(plik));
            ASSERT_TRUE(we);
            if (krotkiTermin) we->DataStop = 200;
            const std::string wejscie = json::Zapisz(*we);
            std::string dokumenty[2];
            for (bool zwarte : {false, true}) {
                // TearDown then SetUp reset the globals, so the whole and compact runs start from
                // the same empty state.
                TearDown();
                SetUp();
                OS().ZwarteHarmonogramy = zwarte;
                DaneWejscioweJSON_Wczytaj(wejscie);
                ASSERT_EQ(OS().Uwagi, "");
                ASSERT_TRUE(ParametryHarmJSON_Wczytaj(PlikDanych("params_all_rules.json")));
                // The bool indexes the array: 0 holds the whole-schedule document, 1 the compact
                // one.
                dokumenty[zwarte] = GenerujIWypisz(true);
                // With these parameters, each generation leaves 10 schedules. In compact mode,
                // each keeps its Zachowana form and empties ListaHZlecen.
                ASSERT_EQ(Historia().BLH.size(), 10u);
                for (const auto& wh : Historia().BLH) {
                    EXPECT_EQ(wh->Zachowana() != nullptr, zwarte);
                    EXPECT_EQ(wh->ListaHZlecen.empty(), zwarte);
                }
            }
            EXPECT_TRUE(dokumenty[0] == dokumenty[1]);
            // An early stop date of 200 must surface the per-occupation overrun note in the
            // compact document.
            if (krotkiTermin) EXPECT_NE(dokumenty[1].find("Przekroczenie spodziewanego terminu"), std::string::npos);
        }
}

// The pseudo-random algorithm through the export, next to two rules: with the same start
// seed the document is the same on one thread and on two, another seed gives other
// schedules, and every schedule holds every operation of the input feasibly.
TEST_F(OutputEndToEnd, SeededRandomRunReplaysOnAnyThreadCount) {
    // Inline parameters: list order, EDD, and the random algorithm with 6 iterations.
    const std::string parametry =
        R"({"type":"uStrukturaAPS.TParametryHarmonogramu","id":1,"fields":{"WgListy":true,"EDD":true,)"
        R"("Losowe":true,"LiczbaIteracjiLos":6}})";
    struct Przebieg {
        unsigned long long ziarno;
        int32_t watki;
    };
    std::string dokumenty[3];
    // Seed 7 on one and on two threads should give the same document. Seed 8 on two threads should
    // give another.
    const Przebieg przebiegi[3] = {{7, 1}, {7, 2}, {8, 2}};
    for (int k = 0; k < 3; ++k) {
        // Seed and thread count are set before the reset and reload, so they apply to the
        // generation that follows.
        SetStartSeed(przebiegi[k].ziarno);
        SetThreadCount(przebiegi[k].watki);
        TearDown();
        SetUp();
        // Wczytaj loads the shared parameter file, then the inline parameters are read over it.
        Wczytaj("plant25_s11.json", "params_all_rules.json");
        ASSERT_TRUE(ParametryHarmJSON_Wczytaj(parametry));
        dokumenty[k] = GenerujIWypisz(true);
    }
    // Both settings return to their defaults so later tests run unseeded on the default thread
    // count.
    SetStartSeed(std::nullopt);
    SetThreadCount(std::nullopt);
    // The progress buffer has a point per scored iteration, in iteration order, and its best
    // points rise.
    const BUFOR& postep = Bufor();
    ASSERT_EQ(postep.Lista.size(), 6u);
    for (size_t i = 0; i < postep.Lista.size(); ++i) EXPECT_EQ(postep.Lista[i].x, static_cast<long double>(i + 1));
    for (size_t i = 1; i < postep.ListaMax.size(); ++i) EXPECT_GE(postep.ListaMax[i].y, postep.ListaMax[i - 1].y);
    EXPECT_FALSE(postep.ListaMax.empty());
    EXPECT_TRUE(dokumenty[0] == dokumenty[1]);
    EXPECT_FALSE(dokumenty[0] == dokumenty[2]);
    auto we = json::CzytajDaneWejsciowe(PlikDanych("plant25_s11.json"));
    auto wy = json::CzytajDaneWyjsciowe(dokumenty[0]);
    ASSERT_TRUE(we && wy);
    size_t losowe = 0;
    // The name comparison adds 1 per schedule named "Random". At least two such schedules must be
    // written.
    for (const auto& h : ItemsOf(wy->Harmonogramy)) losowe += h->Nazwa == "Random";
    EXPECT_GE(losowe, 2u);
    // Each feasibility report is checked against the input read from file. Every violation listed
    // becomes a test failure carrying its text.
    for (const auto& raport : feasibility::Check(*we, *wy)) {
        SCOPED_TRACE(raport.name);
        for (const auto& n : raport.violations) ADD_FAILURE() << n.text;
    }
}

// A 6 x 6 job shop: the output document, read back, accounts for every input operation
// on its machine with its group, keeps machines and job order free of overlaps, and
// its indicators agree with the occupations.
TEST_F(OutputEndToEnd, JobShopOutputAgreesWithItsInput) {
    // ft06 with list and SPT parameters yields exactly two schedules, "List" then "SPT".
    Wczytaj("ft06.json", "params_list_spt.json");
    auto we = json::CzytajDaneWejsciowe(PlikDanych("ft06.json"));
    ASSERT_TRUE(we);
    auto wy = json::CzytajDaneWyjsciowe(GenerujIWypisz(true));
    ASSERT_TRUE(wy);
    ASSERT_EQ(ItemsOf(wy->Harmonogramy).size(), 2u);
    EXPECT_EQ(wy->Harmonogramy->Items[0]->Nazwa, "List");
    EXPECT_EQ(wy->Harmonogramy->Items[1]->Nazwa, "SPT");
    for (const auto& h : wy->Harmonogramy->Items) {
        SCOPED_TRACE(h->Nazwa);
        EXPECT_TRUE(h->Poprawnosc);
        EXPECT_EQ(h->Uwagi, "");
        std::map<int32_t, const TOperacjaWy*> wyjscie;
        // emplace fails on a repeated id, so each output operation must appear once.
        for (const auto& o : ItemsOf(h->Operacje)) EXPECT_TRUE(wyjscie.emplace(o->Id, o.get()).second) << o->Id;
        std::map<int32_t, std::vector<std::pair<int32_t, int32_t>>> maszyny;
        std::map<int32_t, std::pair<int32_t, int32_t>> okno;  // operation: first start, last end
        std::map<int32_t, int32_t> cj;
        size_t liczba = 0;
        for (const auto& z : ItemsOf(we->ZleceniaDoPlan))
            for (const auto& o : ItemsOf(z->OperacjeDoPlanowania)) {
                ++liczba;
                // Every ft06 operation has one group with one machine. Each occupation must name
                // that machine and group, with no setup.
                const TGrupa& g = *o->GrupyZasobow->Items.at(0);
                const TZasob& r = *g.Zasoby->Items.at(0);
                auto it = wyjscie.find(o->Id);
                ASSERT_NE(it, wyjscie.end()) << o->Id;
                int64_t tj = 0;
                okno[o->Id] = {MaxInt, 0};
                for (const auto& zw : ItemsOf(it->second->Zasoby)) {
                    EXPECT_EQ(zw->Id, r.Id);
                    EXPECT_EQ(zw->IdGrupy, g.Id);
                    EXPECT_EQ(zw->TpzZuzyty, 0);
                    // A machine reports exactly the length of each slot as consumed processing, so
                    // split slots still add up.
                    EXPECT_EQ(zw->TjZuzyty, zw->DataStop - zw->DataStart);
                    tj += zw->TjZuzyty;
                    maszyny[zw->Id].emplace_back(zw->DataStart, zw->DataStop);
                    okno[o->Id].first = std::min(okno[o->Id].first, zw->DataStart);
                    okno[o->Id].second = std::max(okno[o->Id].second, zw->DataStop);
                }
                // The consumed processing summed over all slots must equal the input processing
                // time.
                EXPECT_EQ(tj, r.Czas) << o->Id;
                // A job's completion is the latest end among its operations.
                cj[z->Id] = std::max(cj[z->Id], okno[o->Id].second);
            }
        EXPECT_EQ(wyjscie.size(), liczba);
        for (auto& [m, l] : maszyny) {
            std::sort(l.begin(), l.end());
            // After sorting by start, each slot on a machine must end no later than the next one
            // starts.
            for (size_t i = 1; i < l.size(); ++i) EXPECT_LE(l[i - 1].second, l[i].first) << "machine " << m;
        }
        // For each relation, the predecessor's last end must not pass the successor's first start.
        for (const auto& r : ItemsOf(we->Relacje))
            EXPECT_LE(okno[r->OperacjaPod].second, okno[r->OperacjaNad].first)
                << r->OperacjaPod << " -> " << r->OperacjaNad;
        int32_t cmax = 0;
        int64_t suma = 0;
        for (auto [id, c] : cj) {
            cmax = std::max(cmax, c);
            suma += c;
        }
        ASSERT_TRUE(h->Wskazniki);
        EXPECT_EQ(h->Wskazniki->Cmax, cmax);
        EXPECT_EQ(h->Wskazniki->Fmax, cmax);  // every job is released at 0
        EXPECT_EQ(h->Wskazniki->Fsum, suma);
        // Csr is the mean completion over all jobs, converted the same way as the output converts
        // it.
        EXPECT_EQ(h->Wskazniki->Csr, Currency::FromDouble(static_cast<double>(suma) / cj.size()));
        // No job here is counted as late, so U must be 0.
        EXPECT_EQ(h->Wskazniki->U, 0);
    }
}

}  // namespace
}  // namespace zorv
