// Placement of one box forwards and backwards on small models
// built by hand.
#include <gtest/gtest.h>

#include <random>

#include <memory>
#include <string>
#include <vector>

#include "control/controller.h"
#include "control/globals.h"
#include "engine/coverage.h"
#include "engine/harm.h"
#include "knowledge/history.h"
#include "model/calendars.h"
#include "model/production_program.h"
#include "model/production_system.h"

namespace zorv {
namespace {

// One variant of a test operation: the workstation it runs on, its processing time t and its setup
// time tpz, which stays zero when a test gives only two values. Zlecenie turns each entry into a
// TWariantOperacji and a matching order variant.
struct WariantDef {
    TStanowisko* ws;
    int32_t t;
    int32_t tpz = 0;
};

// Each test builds a small model with the helpers, then calls Harmonogram to create the schedule
// wh from it, and only then uses the schedule helpers (HS, HP, Pole, Proces, Zajmij), which all
// read wh. The model fixes what the schedule starts from; busy time added through Zajmij exists
// only in the schedule.
class PlacementTest : public ::testing::Test {
   protected:
    // Every test starts from a freshly initialised library with calendars, setup times and worker
    // planning switched on, so no model or schedule state is carried over from an earlier test.
    void SetUp() override {
        InitLibrary();
        OS().SetJednostkaCzasu({2, 1});
        auto& u = OS().UstawieniaINI;
        u.UseCalendars = true;
        u.UseSetupTimes = true;
        u.UseHRPlanning = true;
        u.SposobWyboruWariantuOperacji = 1;
        u.OpcjaPriorytetuZasobuKtoryByl = 1;
        u.NiezgodnoscPokryciaTerminowWGrupachZasobow = 100;
        // The default calendar: Stanowisko uses it when no calendar is passed, and every worker
        // made by Pracownik runs on it.
        kal = BazaKalendarzy().DodajKalendarz(nullptr);
    }
    // The schedule goes first, while the dummy boxes its resources point to still exist. The
    // library is shut down last.
    void TearDown() override {
        wh.reset();
        atrapy.clear();
        ShutdownLibrary();
    }

    // Adds a workstation with poj units of capacity on calendar k, or on the fixture's default
    // calendar when k is null.
    TStanowisko* Stanowisko(int32_t poj = 1, TKalendarz* k = nullptr) {
        TStanowisko* s = SystemProdukcyjny().DodajStanowisko(nullptr, k ? k : kal);
        s->Pojemnosc = poj;
        return s;
    }
    // Adds a worker on the default calendar with one competence in group g. The worker owns the
    // competence, and the group keeps only a raw pointer to it. That pointer is taken before the
    // move, and it stays valid because moving a unique_ptr does not move the object it holds.
    TPracownik* Pracownik(TGrupaKompetencji* g) {
        TPracownik* p = SystemProdukcyjny().DodajPracownika(nullptr, kal);
        auto k = std::make_unique<TKompetencja>(&SystemProdukcyjny());
        k->wPracownika = p;
        k->wGrupyKompetencji = g;
        k->LiczbaLubPriorytet = 1;
        g->ListaKompetencji.push_back(k.get());
        p->ListaKompetencji.push_back(std::move(k));
        return p;
    }
    // A new competence group. It has no workers until Pracownik is called with it.
    TGrupaKompetencji* Grupa() { return SystemProdukcyjny().DodajGrupeKompetencji(nullptr); }
    // Appends the working period [a, b) at `proc` percent to calendar k.
    static void Okres(TKalendarz* k, int32_t a, int32_t b, int64_t proc) {
        // Each call appends one period and sorts nothing. The tests add the periods of a calendar
        // in time order.
        auto o = std::make_unique<TOkres>();
        o->Pozytywny = true;
        o->BgnDate = a;
        o->EndDate = b;
        // The efficiency is a whole percent: at 50 a unit of work takes two minutes.
        // EfficiencyPeriodsStretchTheBox relies on this for its 10 units over [10,30).
        o->Wydajnosc = Currency::FromInt(proc);
        k->ListaOkresowPozytywnych_Wydajnosci.push_back(std::move(o));
    }
    // A new calendar working throughout at `proc` percent.
    static TKalendarz* KalendarzStaly(int64_t proc) {
        // The single period [0, 100000) covers every time the tests place boxes at.
        TKalendarz* k = BazaKalendarzy().DodajKalendarz(nullptr);
        Okres(k, 0, 100000, proc);
        return k;
    }
    // A requirement of one worker of group g for operation op.
    TKompetencja* Wymaganie(TOperacjaTech* op, TGrupaKompetencji* g) {
        // The minimum and maximum are both 1, so exactly one worker of g is needed. The operation
        // owns the requirement. The returned pointer lets a test change the requirement
        // afterwards, as CorrectionKeepsTheLastWorkerOfAGroup does with tWlasny.
        auto k = std::make_unique<TKompetencja>(&SystemProdukcyjny());
        k->wGrupyKompetencji = g;
        k->LiczbaLubPriorytetMin = 1;
        k->LiczbaLubPriorytetMax = 1;
        op->ListaKompetencji.push_back(std::move(k));
        return op->ListaKompetencji.back().get();
    }

    // A preemptive operation of t on workstation ws that needs one worker of a group of its
    // own; returns that worker.
    TPracownik* PrzerywalnaZPracownikiem(TStanowisko* ws, int32_t t) {
        // Because the group is new and holds only this worker, the operation can be served by no
        // other worker.
        TGrupaKompetencji* g = Grupa();
        TPracownik* p = Pracownik(g);
        TOperacjaTech* op = Operacja({{ws, t}});
        op->Preemption = true;
        Wymaganie(op, g);
        return p;
    }

    // One order with one process holding one operation per entry of `ops`.
    std::vector<TOperacjaTech*> Zlecenie(const std::vector<std::vector<WariantDef>>& ops) {
        // Builds both sides of the model. The technological process holds operations and variants,
        // and the order holds an order process, order operations and order variants that point
        // back to them. Ids are numbered from the current list sizes, so successive calls give
        // PT1, PT2 and Z1, Z2 as long as nothing is removed from those lists.
        auto pt = std::make_unique<TProcesTech>();
        pt->Id = "PT" + std::to_string(ProgramProdukcji().ListaProcesowT.size() + 1);
        std::vector<TOperacjaTech*> wynik;
        for (size_t i = 0; i < ops.size(); ++i) {
            auto op = std::make_unique<TOperacjaTech>();
            op->wProcesuT = pt.get();
            op->Id = pt->Id + "_op" + std::to_string(i + 1);
            op->Kod = op->Id;
            for (const auto& d : ops[i]) {
                auto w = std::make_unique<TWariantOperacji>();
                w->wOpTech = op.get();
                w->wStanowiska = d.ws;
                w->t = d.t;
                w->tpz = d.tpz;
                op->ListaWariantow.push_back(std::move(w));
            }
            // The raw pointer is taken before the move into the process list. The operation object
            // itself stays where it is, so the pointer remains valid.
            wynik.push_back(op.get());
            pt->ListaOperacjiTechnol.push_back(std::move(op));
        }
        auto z = std::make_unique<TZlecenieProd>();
        z->Id = "Z" + std::to_string(ProgramProdukcji().ListaZlecenP.size() + 1);
        auto pz = std::make_unique<TProcesZlec>();
        pz->wProcesuT = pt.get();
        pz->wZleceniaP = z.get();
        // There is one order operation per technological operation, in the same order, and each
        // has one order variant per technological variant. Pole(zl, i) therefore starts from the
        // i-th entry of ops, until a split adds parts.
        for (const auto& op : pt->ListaOperacjiTechnol) {
            auto oz = std::make_unique<TOperacjaZlec>();
            oz->wOperacjiTech = op.get();
            oz->wProcesZlec = pz.get();
            // No upper bound on the start is set on the order side. Tests that need a start window
            // set CorvaneDataStartMax on the technological operation instead.
            oz->DataStartMax = MaxInt;
            for (const auto& w : op->ListaWariantow) {
                auto wz = std::make_unique<TWariantOperacjiZlec>();
                wz->wOperacjiZlec = oz.get();
                wz->wWariantuOperacji = w.get();
                oz->ListaWariantowOZ.push_back(std::move(wz));
            }
            pz->ListaOperacjiZ.push_back(std::move(oz));
        }
        z->wProcesuZ = pz.get();
        z->ListaProcesowZ.push_back(std::move(pz));
        // The order and its process go to the production program, where Harmonogram reads them.
        // Tests set order fields such as RelDate or StrategiaHarm on ListaZlecenP.back() before
        // calling Harmonogram.
        ProgramProdukcji().ListaZlecenP.push_back(std::move(z));
        ProgramProdukcji().ListaProcesowT.push_back(std::move(pt));
        return wynik;
    }

    // A one-operation order. Its only operation is returned.
    TOperacjaTech* Operacja(const std::vector<WariantDef>& warianty) { return Zlecenie({warianty})[0]; }

    // A calendar break [a, b) of a workstation, as a break box of the production system.
    void Przerwa(TStanowisko* ws, int32_t a, int32_t b) {
        // The break is kept twice: owned in ListaPrzerw and listed in PrzerwyWgStartu. Both lists
        // are appended without sorting, so tests add the breaks of one workstation at increasing
        // starts. The break must exist before Harmonogram. ConstraintOfACalendarBreakIsResumable
        // shows that it then acts as calendar time, reported with OdKalendarza set.
        auto p = std::make_unique<TPrzerwa>();
        p->wStanowiska = ws;
        p->t = b - a;
        p->tRozp = a;
        p->tZak = b;
        ws->PrzerwyWgStartu.push_back(p.get());
        ws->ListaPrzerw.push_back(std::move(p));
    }

    // Replaces any earlier schedule with one built from the current model.
    void Harmonogram() { wh = Historia().UtworzHarmonogramRS(nullptr); }

    // The i-th box of the first process of order zl. When a divisible operation is split, the
    // parts enter the same list, so indexes after the split no longer match the operation indexes.
    THPole* Pole(size_t zl = 0, size_t i = 0) { return wh->ListaHZlecen[zl]->ListaHProcesow[0]->ListaHPol[i].get(); }
    THProces* Proces(size_t zl = 0) { return wh->ListaHZlecen[zl]->ListaHProcesow[0].get(); }
    // Looks up the schedule counterpart of a model workstation by its Id.
    THStanowisko* HS(TStanowisko* s) { return wh->HStanowiskoByIDStanowiska(s->Id); }
    THPracownik* HP(TPracownik* p) { return wh->HPracownikByIDPracownika(p->Id); }

    // Another box occupying [a, b) on a schedule resource with one unit.
    void Zajmij(THZasob* r, int32_t a, int32_t b) {
        // A dummy box with no order or operation, marked as placed. It gets one supplement on r,
        // whose first slot takes type 1, the processing type in the expected slot lists. The box
        // is added both to r's box list and, with one unit, to r's occupancy list, so a rebuild
        // from the boxes in SprawdzPojemnosci gives the same list. The fixture owns the box in
        // atrapy.
        auto box = std::make_unique<THPole>(nullptr, nullptr);
        box->SettRozp(a);
        box->tZak = b;
        box->Ustawione = true;
        box->wh = wh.get();
        r->ListaHPol.push_back(box.get());
        TUzupelnienieHPola* u = r->DodajUzupelnienie(box.get(), nullptr, nullptr);
        u->ListaZajmowanychTerminow[0].Typ = 1;
        r->DodajDoListyZajetosci(box.get(), u, r->Zajetosc, 1);
        atrapy.push_back(std::move(box));
    }

    // No resource carries more than its capacity, and every occupancy list kept up to
    // date box by box equals the one rebuilt from the resource's boxes.
    void SprawdzPojemnosci() {
        // For each interval, the units taken by operations plus those taken by calendars must not
        // exceed the capacity. Then the kept list is copied, rebuilt and compared. The rebuilt
        // list stays in place, which changes nothing when the two are equal.
        auto sprawdz = [](THZasob& r) {
            for (const auto& b : r.Zajetosc.Przedzialy())
                EXPECT_LE(b.LiczbaZajPrzezOp + b.LiczbaZajPrzezKal, r.Pojemnosc())
                    << r.Id << " over capacity in [" << b.tRozp << "," << b.tZak << ")";
            ListaZajetosci kopia = r.Zajetosc;
            r.BudujListeZajetosci();
            EXPECT_TRUE(kopia == r.Zajetosc) << r.Id << ": occupancy list not up to date";
        };
        // Only workstations and workers are checked here. Group lists are compared separately in
        // ListsKeptBetweenBoxesEqualTheRebuiltOnes.
        for (auto& s : wh->ListaHStanowisk) sprawdz(*s);
        for (auto& p : wh->ListaHPracownikow) sprawdz(*p);
    }

    // Slots of a box on a resource as (start, end, type).
    std::vector<std::tuple<int32_t, int32_t, int>> Sloty(THPole* box, THZasob* r) {
        // The list stays empty when the box has no supplement on r, for example a resource the
        // allocation did not choose.
        std::vector<std::tuple<int32_t, int32_t, int>> w;
        if (TUzupelnienieHPola* u = r->ZnajdzUzupelnienieHPola(box))
            for (const auto& t : u->ListaZajmowanychTerminow) w.emplace_back(t.Trozp, t.Tzak, t.Typ);
        return w;
    }

    // Default calendar, set in SetUp.
    TKalendarz* kal = nullptr;
    // The schedule under test. It is null until Harmonogram is called.
    std::unique_ptr<THarm_RS> wh;
    // Owns the dummy boxes made by Zajmij, whose raw pointers sit in resource box lists.
    std::vector<std::unique_ptr<THPole>> atrapy;
};

using Slot = std::tuple<int32_t, int32_t, int>;

// ------------------------------------------------------------------ forward worked example

TEST_F(PlacementTest, ForwardIndivisibleGoesAfterTheBusyInterval) {
    // Busy [5,8) leaves only 5 free units before it, too few for 10 units of indivisible work. The
    // box therefore starts at the end of the busy interval: 8 plus 10 gives 18.
    TStanowisko* ws = Stanowisko();
    Operacja({{ws, 10}});
    Harmonogram();
    Zajmij(HS(ws), 5, 8);
    THPole* box = Pole();
    // The arguments are: not test mode, earliest start 0, and no minimum end (0).
    DWIE_LICZBY r = wh->WstawHPoleWPrzodDoGrupyZasobow(box, false, 0, 0);
    EXPECT_TRUE(r.CzasyOK);
    EXPECT_EQ(r.TBegin, 8);
    EXPECT_EQ(r.TEnd, 18);
    EXPECT_TRUE(box->Ustawione);
    EXPECT_EQ(box->ustalonyTRozp, 8);
    EXPECT_EQ(box->tZak, 18);
    // PozWstaw and PozOdniesienia record which placement branch put the box. The test pins both
    // values.
    EXPECT_EQ(box->PozWstaw, 13);
    EXPECT_EQ(box->PozOdniesienia, "1.3.1 na koniec, niepodzielna");
    EXPECT_EQ(box->tjZuzyty, 10);
    EXPECT_EQ(Sloty(box, HS(ws)), (std::vector<Slot>{{8, 18, 1}}));
    SprawdzPojemnosci();
}

// The same busy [5,8), but the work may be split. The first 5 units fill [0,5), and the other 5 go
// after the busy interval, ending at 8 plus 5, which is 13.
TEST_F(PlacementTest, ForwardPreemptiveIsSplitAroundTheBusyInterval) {
    TStanowisko* ws = Stanowisko();
    Operacja({{ws, 10}})->Preemption = true;
    Harmonogram();
    Zajmij(HS(ws), 5, 8);
    THPole* box = Pole();
    DWIE_LICZBY r = wh->WstawHPoleWPrzodDoGrupyZasobow(box, false, 0, 0);
    EXPECT_TRUE(r.CzasyOK);
    EXPECT_EQ(r.TBegin, 0);
    EXPECT_EQ(r.TEnd, 13);
    // The new part is inserted before the original box in the process list. The original box keeps
    // the later remainder.
    ASSERT_EQ(Proces()->ListaHPol.size(), 2u);
    THPole* czesc = Proces()->ListaHPol[0].get();
    EXPECT_EQ(Proces()->ListaHPol[1].get(), box);
    EXPECT_TRUE(czesc->Ustawione);
    EXPECT_EQ(czesc->ustalonyTRozp, 0);
    EXPECT_EQ(czesc->tZak, 5);
    EXPECT_EQ(czesc->PozWstaw, 15);
    EXPECT_EQ(czesc->tjZuzyty, 5);
    // Only the earlier part carries the first-part flag.
    EXPECT_TRUE(czesc->pierwszaCzescOperacji);
    EXPECT_TRUE(box->Ustawione);
    EXPECT_EQ(box->ustalonyTRozp, 8);
    EXPECT_EQ(box->tZak, 13);
    EXPECT_EQ(box->PozWstaw, 17);
    EXPECT_EQ(box->tjZuzyty, 5);
    EXPECT_FALSE(box->pierwszaCzescOperacji);
    EXPECT_EQ(Sloty(czesc, HS(ws)), (std::vector<Slot>{{0, 5, 1}}));
    EXPECT_EQ(Sloty(box, HS(ws)), (std::vector<Slot>{{8, 13, 1}}));
    SprawdzPojemnosci();
}

// In test mode the call returns the same times a real placement would give, 8 to 18, but leaves
// the box unplaced, without supplements, and the occupancy list unchanged.
TEST_F(PlacementTest, ForwardTestModeChangesNothing) {
    TStanowisko* ws = Stanowisko();
    Operacja({{ws, 10}});
    Harmonogram();
    Zajmij(HS(ws), 5, 8);
    THPole* box = Pole();
    // The list is copied before the call so that it can be compared after it.
    ListaZajetosci przed = HS(ws)->Zajetosc;
    DWIE_LICZBY r = wh->WstawHPoleWPrzodDoGrupyZasobow(box, true, 0, 0);
    EXPECT_TRUE(r.CzasyOK);
    EXPECT_EQ(r.TBegin, 8);
    EXPECT_EQ(r.TEnd, 18);
    EXPECT_FALSE(box->Ustawione);
    EXPECT_TRUE(box->ListaUzupelnien.empty());
    EXPECT_TRUE(przed == HS(ws)->Zajetosc);
}

// A box of 10 from 0 would end at 10, before the minimum end of 25. It is moved so that it ends at
// exactly 25, which puts its start at 25 minus 10, or 15.
TEST_F(PlacementTest, ForwardBoxEndingBeforeMinTZakIsMovedLater) {
    TStanowisko* ws = Stanowisko();
    Operacja({{ws, 10}});
    Harmonogram();
    THPole* box = Pole();
    DWIE_LICZBY r = wh->WstawHPoleWPrzodDoGrupyZasobow(box, false, 0, 25);
    EXPECT_TRUE(r.CzasyOK);
    EXPECT_EQ(r.TBegin, 15);
    EXPECT_EQ(r.TEnd, 25);
    EXPECT_EQ(Sloty(box, HS(ws)), (std::vector<Slot>{{15, 25, 1}}));
    SprawdzPojemnosci();
}

// ------------------------------------------------------------------ backward worked example

struct BwdPrzypadek {
    // maxTZak is the latest end allowed, ok is whether placement succeeds, and start and koniec
    // are the expected times when it does.
    int32_t maxTZak;
    bool ok;
    int32_t start, koniec;
};

// Fixture that runs IndivisibleBeforeMaxTZak once for each BwdPrzypadek.
class PlacementBackwardExample : public PlacementTest, public ::testing::WithParamInterface<BwdPrzypadek> {};

TEST_P(PlacementBackwardExample, IndivisibleBeforeMaxTZak) {
    const BwdPrzypadek p = GetParam();
    TStanowisko* ws = Stanowisko();
    Operacja({{ws, 10}});
    Harmonogram();
    Zajmij(HS(ws), 5, 8);
    THPole* box = Pole();
    // The fourth argument is the latest end, taken from the case.
    DWIE_LICZBY r = wh->WstawHPoleWsteczDoGrupyZasobow(box, false, false, p.maxTZak);
    EXPECT_EQ(r.CzasyOK, p.ok);
    EXPECT_EQ(box->Ustawione, p.ok);
    if (p.ok) {
        EXPECT_EQ(r.TBegin, p.start);
        EXPECT_EQ(r.TEnd, p.koniec);
        EXPECT_EQ(box->ustalonyTRozp, p.start);
        EXPECT_EQ(box->tZak, p.koniec);
        // Each successful case here is placed by the same branch.
        EXPECT_EQ(box->PozWstaw, 24);
        EXPECT_EQ(box->PozOdniesienia, "2.4. pierwsze. whpoB_ogr = nil");
    } else {
        // A failed backward placement leaves no slot of the box on the workstation.
        EXPECT_TRUE(Sloty(box, HS(ws)).empty());
    }
    SprawdzPojemnosci();
}

// The cases, traced against busy [5,8). With latest end 30, [20,30) is free. With 12, the box
// would need [2,12), which crosses the busy interval, and before 5 there are only 5 units. With
// 18, [8,18) starts right after the busy interval. With 5, only [0,5) fits, which is half the
// work.
INSTANTIATE_TEST_SUITE_P(PlacementBackward, PlacementBackwardExample,
                         ::testing::Values(BwdPrzypadek{30, true, 20, 30}, BwdPrzypadek{12, false, 0, 0},
                                           BwdPrzypadek{18, true, 8, 18}, BwdPrzypadek{5, false, 0, 0}));

// Backwards from 13, [8,13) gives the last 5 units and [0,5) the first 5. This mirrors the forward
// split: here the original box keeps the earlier part, and the new part is appended after it.
TEST_F(PlacementTest, BackwardPreemptiveIsSplitAfterTheConstraint) {
    TStanowisko* ws = Stanowisko();
    Operacja({{ws, 10}})->Preemption = true;
    Harmonogram();
    Zajmij(HS(ws), 5, 8);
    THPole* box = Pole();
    DWIE_LICZBY r = wh->WstawHPoleWsteczDoGrupyZasobow(box, false, false, 13);
    EXPECT_TRUE(r.CzasyOK);
    EXPECT_EQ(r.TBegin, 0);
    EXPECT_EQ(r.TEnd, 13);
    ASSERT_EQ(Proces()->ListaHPol.size(), 2u);
    EXPECT_EQ(Proces()->ListaHPol[0].get(), box);
    THPole* czesc = Proces()->ListaHPol[1].get();
    EXPECT_EQ(czesc->PozWstaw, 221);
    EXPECT_EQ(Sloty(czesc, HS(ws)), (std::vector<Slot>{{8, 13, 1}}));
    EXPECT_EQ(box->PozWstaw, 24);
    EXPECT_EQ(Sloty(box, HS(ws)), (std::vector<Slot>{{0, 5, 1}}));
    SprawdzPojemnosci();
}

// With 9 units of room, even a split cannot hold 10 units. The lists must still pass the capacity
// and rebuild check after the failure.
TEST_F(PlacementTest, BackwardPreemptiveWithoutEnoughRoomFails) {
    TStanowisko* ws = Stanowisko();
    Operacja({{ws, 10}})->Preemption = true;
    Harmonogram();
    Zajmij(HS(ws), 5, 8);
    DWIE_LICZBY r = wh->WstawHPoleWsteczDoGrupyZasobow(Pole(), false, false, 12);  // 9 free units only
    EXPECT_FALSE(r.CzasyOK);
    SprawdzPojemnosci();
}

// ------------------------------------------------------------------ special operations

TEST_F(PlacementTest, ZeroOperationForwardsAndBackwards) {
    TStanowisko* ws = Stanowisko();
    Zlecenie({{{ws, 0}}});
    Zlecenie({{{ws, 0}}});
    Harmonogram();
    DWIE_LICZBY r = wh->WstawHPoleWPrzodDoGrupyZasobow(Pole(0), false, 7, 0);
    EXPECT_TRUE(r.CzasyOK);
    EXPECT_EQ(r.TBegin, 7);
    EXPECT_EQ(r.TEnd, 7);
    EXPECT_TRUE(Pole(0)->Ustawione);
    EXPECT_EQ(Pole(0)->ustalonyTRozp, 7);
    EXPECT_EQ(Pole(0)->tZak, 7);
    EXPECT_TRUE(Pole(0)->ListaUzupelnien.empty());
    r = wh->WstawHPoleWsteczDoGrupyZasobow(Pole(1), false, false, 40);
    EXPECT_TRUE(r.CzasyOK);
    EXPECT_EQ(r.TBegin, 40);
    EXPECT_EQ(r.TEnd, 40);
    EXPECT_EQ(Pole(1)->ustalonyTRozp, 40);
    SprawdzPojemnosci();
}

// A host-planned operation is placed at its given start and stop, 3 to 9. It ignores the earliest
// start of 50 and its own 10-unit time.
TEST_F(PlacementTest, HostPlannedOperationKeepsItsTimes) {
    TStanowisko* ws = Stanowisko();
    TOperacjaTech* op = Operacja({{ws, 10}});
    op->CorvaneZaplanowana = true;
    op->CorvaneDataStart = 3;
    op->CorvaneDataStop = 9;
    Harmonogram();
    THPole* box = Pole();
    DWIE_LICZBY r = wh->WstawHPoleWPrzodDoGrupyZasobow(box, false, 50, 0);
    EXPECT_TRUE(r.CzasyOK);
    EXPECT_EQ(r.TBegin, 3);
    EXPECT_EQ(r.TEnd, 9);
    EXPECT_TRUE(box->Ustawione);
    EXPECT_EQ(box->ustalonyTRozp, 3);
    EXPECT_EQ(box->tZak, 9);
    EXPECT_EQ(Sloty(box, HS(ws)), (std::vector<Slot>{{3, 9, 1}}));
    // The slot still counts on the workstation: the interval that Indeks finds for time 5 holds
    // one unit taken by an operation.
    EXPECT_EQ(HS(ws)->Zajetosc[HS(ws)->Zajetosc.Indeks(5)].LiczbaZajPrzezOp, 1);
    SprawdzPojemnosci();
}

// Backwards, the latest end of 10 is ignored as well, and the given times 30 to 44 are kept.
TEST_F(PlacementTest, HostPlannedOperationBackwardsToo) {
    TStanowisko* ws = Stanowisko();
    TOperacjaTech* op = Operacja({{ws, 10}});
    op->CorvaneZaplanowana = true;
    op->CorvaneDataStart = 30;
    op->CorvaneDataStop = 44;
    Harmonogram();
    DWIE_LICZBY r = wh->WstawHPoleWsteczDoGrupyZasobow(Pole(), false, false, 10);
    EXPECT_TRUE(r.CzasyOK);
    EXPECT_EQ(r.TBegin, 30);
    EXPECT_EQ(r.TEnd, 44);
    EXPECT_EQ(Pole()->tZak, 44);
}

// The start may be no later than 4, but with busy [2,8) the first start with room for 10 units is
// 8. The construction stops through the global OS().Stop flag, and a remark naming the operation
// is added to Uwagi.
TEST_F(PlacementTest, StartOutsideTheWindowStopsTheConstructionWithARemark) {
    TStanowisko* ws = Stanowisko();
    TOperacjaTech* op = Operacja({{ws, 10}});
    op->CorvaneDataStartMax = 4;
    Harmonogram();
    Zajmij(HS(ws), 2, 8);
    DWIE_LICZBY r = wh->WstawHPoleWPrzodDoGrupyZasobow(Pole(), false, 0, 0);
    EXPECT_FALSE(r.CzasyOK);
    EXPECT_TRUE(OS().Stop);
    EXPECT_NE(wh->Uwagi.find("Nie udało się ustalić terminu rozpoczęcia operacji <op>" + op->Id), std::string::npos);
    // Stop is global state, so it is cleared before the test ends.
    OS().Stop = false;
}

// The same failure in test mode only returns CzasyOK false. It neither stops the construction nor
// writes a remark.
TEST_F(PlacementTest, StartOutsideTheWindowInTestModeEndsWithoutStop) {
    TStanowisko* ws = Stanowisko();
    TOperacjaTech* op = Operacja({{ws, 10}});
    op->CorvaneDataStartMax = 4;
    Harmonogram();
    Zajmij(HS(ws), 2, 8);
    DWIE_LICZBY r = wh->WstawHPoleWPrzodDoGrupyZasobow(Pole(), true, 0, 0);
    EXPECT_FALSE(r.CzasyOK);
    EXPECT_FALSE(OS().Stop);
    EXPECT_TRUE(wh->Uwagi.empty());
}

// The follower runs on workstation b and op 0 on a, so the two never compete for a resource.
TEST_F(PlacementTest, BackwardBoxIsMovedEarlierUntilItsFollowerMayStart) {
    // The follower needs 50 % of this operation's processing done before it starts.
    TStanowisko* a = Stanowisko();
    TStanowisko* b = Stanowisko();
    std::vector<TOperacjaTech*> ops = Zlecenie({{{a, 10}}, {{b, 10}}});
    ops[0]->ListaWariantow[0]->NastepnaPoProcentach = 50;
    Harmonogram();
    THPole* nast = Pole(0, 1);
    // The follower is placed first, backwards to 40, so it starts at 30.
    DWIE_LICZBY r = wh->WstawHPoleWsteczDoGrupyZasobow(nast, false, false, 40);
    ASSERT_TRUE(r.CzasyOK);
    EXPECT_EQ(nast->ustalonyTRozp, 30);
    THPole* box = Pole(0, 0);
    // Op 0 must have 5 of its 10 units done by the follower's start at 30. A start s reaches 5
    // units at s plus 5, so s can be at most 25, which gives [25,35) even though 40 is allowed as
    // its end.
    r = wh->WstawHPoleWsteczDoGrupyZasobow(box, false, false, 40);
    EXPECT_TRUE(r.CzasyOK);
    EXPECT_EQ(r.TBegin, 25);
    EXPECT_EQ(r.TEnd, 35);
    EXPECT_EQ(Sloty(box, HS(a)), (std::vector<Slot>{{25, 35, 1}}));
    EXPECT_TRUE(wh->UwagiHarmPoprawnego.empty());
    SprawdzPojemnosci();
}

// The release date is 25 and the latest end 30, so the box would have to start at 20, before its
// release. Only orders with the Backward strategy get the remark in UwagiHarmPoprawnego, and the
// construction is not stopped.
TEST_F(PlacementTest, BackwardBoxBeforeTheReleaseDateFailsWithARemarkForBackwardOrders) {
    TStanowisko* ws = Stanowisko();
    TOperacjaTech* op = Operacja({{ws, 10}});
    ProgramProdukcji().ListaZlecenP.back()->RelDate = 25;
    ProgramProdukcji().ListaZlecenP.back()->StrategiaHarm = "Backward";
    Harmonogram();
    DWIE_LICZBY r = wh->WstawHPoleWsteczDoGrupyZasobow(Pole(), false, false, 30);
    EXPECT_FALSE(r.CzasyOK);
    EXPECT_NE(wh->UwagiHarmPoprawnego.find("metodą wstecz <op>" + op->Id), std::string::npos);
    EXPECT_FALSE(OS().Stop);
}

// ------------------------------------------------------------------ resources

TEST_F(PlacementTest, EarlierFinishingAlternativeWorkstationWins) {
    // On a the box would run [20,30), and on b it would run [5,15). The variant that finishes
    // earlier wins, and the box's variant and schedule workstation both switch to b.
    TStanowisko* a = Stanowisko();
    TStanowisko* b = Stanowisko();
    Operacja({{a, 10}, {b, 10}});
    Harmonogram();
    Zajmij(HS(a), 0, 20);
    Zajmij(HS(b), 0, 5);
    THPole* box = Pole();
    DWIE_LICZBY r = wh->WstawHPoleWPrzodDoGrupyZasobow(box, false, 0, 0);
    EXPECT_TRUE(r.CzasyOK);
    EXPECT_EQ(r.TBegin, 5);
    EXPECT_EQ(r.TEnd, 15);
    EXPECT_EQ(box->wWariantu->wStanowiska, b);
    EXPECT_EQ(box->wHStanowiska, HS(b));
    EXPECT_EQ(Sloty(box, HS(b)), (std::vector<Slot>{{5, 15, 1}}));
    EXPECT_TRUE(Sloty(box, HS(a)).empty());
    // The correcting call kept only the best workstation (ZamianaZasobow false, Lmax 1).
    ASSERT_EQ(wh->ListaWybranychWariantow.size(), 1u);
    EXPECT_EQ(wh->ListaWybranychWariantow[0]->wStanowiska, b);
    SprawdzPojemnosci();
}

// Exactly two of the three workstations are needed. a is busy over [0,10), so b and c take the box
// together over the same slot.
TEST_F(PlacementTest, TwoWorkstationsAtOnceOutOfThree) {
    TStanowisko* a = Stanowisko();
    TStanowisko* b = Stanowisko();
    TStanowisko* c = Stanowisko();
    TOperacjaTech* op = Operacja({{a, 10}, {b, 10}, {c, 10}});
    op->LiczbaZasobowMin = 2;
    op->LiczbaZasobowMax = 2;
    Harmonogram();
    Zajmij(HS(a), 0, 10);
    THPole* box = Pole();
    DWIE_LICZBY r = wh->WstawHPoleWPrzodDoGrupyZasobow(box, false, 0, 0);
    EXPECT_TRUE(r.CzasyOK);
    EXPECT_EQ(r.TBegin, 0);
    EXPECT_EQ(r.TEnd, 10);
    EXPECT_TRUE(Sloty(box, HS(a)).empty());
    EXPECT_EQ(Sloty(box, HS(b)), (std::vector<Slot>{{0, 10, 1}}));
    EXPECT_EQ(Sloty(box, HS(c)), (std::vector<Slot>{{0, 10, 1}}));
    SprawdzPojemnosci();
}

// PrzygotujListyWybranychZasobow fills the candidate lists that the direct allocation call reads,
// so it must come first. The same order appears in every test that calls an allocation or query
// directly.
TEST_F(PlacementTest, BaseSlotWithTooFewUnitsIsRemovedAndTheAllocationRestarts) {
    TStanowisko* a = Stanowisko();
    TStanowisko* b = Stanowisko();
    TStanowisko* c = Stanowisko();
    TOperacjaTech* op = Operacja({{a, 10}, {b, 10}, {c, 10}});
    op->LiczbaZasobowMin = 2;
    op->LiczbaZasobowMax = 2;
    Harmonogram();
    Zajmij(HS(a), 0, 10);
    Zajmij(HS(b), 3, 5);
    THPole* box = Pole();
    wh->PrzygotujListyWybranychZasobow(box);
    // Only workstation c is free over [0, 5): that base slot fails and is removed.
    ResultOf_whpo_tTrwania res = wh->PrzydzielHPoleDoHStanowiskForward(box, false, false, 0, nullptr);
    EXPECT_TRUE(res.OK);
    // PoczatekTpz is where the setup starts. Without a setup, that is also the start of the work.
    EXPECT_EQ(res.PoczatekTpz, 5);
    EXPECT_EQ(res.koniec, 15);
    EXPECT_EQ(res.tjZuzyty, 10);
    // a is free from 10 on but not at 5, when the box starts, so it gets no slot.
    EXPECT_TRUE(Sloty(box, HS(a)).empty());
    // The supplement keeps the base slots [5,10) and [10,15) apart.
    EXPECT_EQ(Sloty(box, HS(b)), (std::vector<Slot>{{5, 10, 1}, {10, 15, 1}}));
    EXPECT_EQ(Sloty(box, HS(c)), (std::vector<Slot>{{5, 10, 1}, {10, 15, 1}}));
    SprawdzPojemnosci();
}

// A workstation and one worker of g are needed together. The worker is busy over [0,10), so both
// slots start at 10.
TEST_F(PlacementTest, WorkerOfACompetenceGroupMustBeFreeWithTheWorkstation) {
    TStanowisko* ws = Stanowisko();
    TGrupaKompetencji* g = Grupa();
    TPracownik* p = Pracownik(g);
    TOperacjaTech* op = Operacja({{ws, 10}});
    Wymaganie(op, g);
    Harmonogram();
    Zajmij(HP(p), 0, 10);
    THPole* box = Pole();
    DWIE_LICZBY r = wh->WstawHPoleWPrzodDoGrupyZasobow(box, false, 0, 0);
    EXPECT_TRUE(r.CzasyOK);
    EXPECT_EQ(r.TBegin, 10);
    EXPECT_EQ(r.TEnd, 20);
    EXPECT_EQ(Sloty(box, HS(ws)), (std::vector<Slot>{{10, 20, 1}}));
    EXPECT_EQ(Sloty(box, HP(p)), (std::vector<Slot>{{10, 20, 1}}));
    TUzupelnienieHPola* u = HP(p)->ZnajdzUzupelnienieHPola(box);
    ASSERT_NE(u, nullptr);
    // The worker's supplement records the schedule group through which the worker was taken.
    EXPECT_EQ(u->whGrupyKompetencji, wh->HGrupaKompetencji(g));
    SprawdzPojemnosci();
}

// A divisible operation needs a workstation and a worker that are free together only from
// minute 2,000 (and, in the second case, once before, for 5 minutes at 1,000): until then
// each is busy in the other's free half of every ten minutes. Each resource's free-slot
// search stops a hundred slots after its own work is covered, long before 2,000; an
// allocation with no end bound must then look further, instead of failing or placing the
// box with part of its work missing.
struct SpotkanieZasobow {
    // razWczesniej adds the one early common window, and sloty holds the slots expected on both
    // resources.
    bool razWczesniej;
    std::vector<Slot> sloty;
};
// Fixture that runs the late-meeting test once for each SpotkanieZasobow.
class PlacementLateMeeting : public PlacementTest, public ::testing::WithParamInterface<SpotkanieZasobow> {};

TEST_P(PlacementLateMeeting, WorkstationAndWorkerStillGetAllTheWork) {
    const SpotkanieZasobow& c = GetParam();
    TStanowisko* ws = Stanowisko();
    TPracownik* p = PrzerywalnaZPracownikiem(ws, 20);
    Harmonogram();
    // For each ten minutes t, the workstation is busy over [t+5,t+10) and the worker over [t,t+5),
    // so the two have no free time in common before 2000.
    for (int32_t t = 0; t < 2000; t += 10) {
        Zajmij(HS(ws), t + 5, t + 10);
        // At t equal to 1000 the worker is instead busy over the same half as the workstation,
        // which leaves [1000,1005) free for both.
        if (c.razWczesniej && t == 1000) Zajmij(HP(p), t + 5, t + 10);
        else Zajmij(HP(p), t, t + 5);
    }
    THPole* box = Pole();
    wh->PrzygotujListyWybranychZasobow(box);
    ResultOf_whpo_tTrwania res = wh->PrzydzielHPoleDoHStanowiskForward(box, false, false, 0, nullptr);
    ASSERT_TRUE(res.OK);
    EXPECT_EQ(res.PoczatekTpz, std::get<0>(c.sloty.front()));
    EXPECT_EQ(res.koniec, std::get<1>(c.sloty.back()));
    // All 20 units are placed. In the second case that is 5 in [1000,1005) and 15 in [2000,2015).
    EXPECT_EQ(res.tjZuzyty, 20);
    EXPECT_EQ(Sloty(box, HP(p)), c.sloty);
    EXPECT_EQ(Sloty(box, HS(ws)), c.sloty);
    SprawdzPojemnosci();
}

INSTANTIATE_TEST_SUITE_P(Placement, PlacementLateMeeting,
                         ::testing::Values(SpotkanieZasobow{false, {{2000, 2020, 1}}},
                                           SpotkanieZasobow{true, {{1000, 1005, 1}, {2000, 2015, 1}}}));

// Either worker of g will do. p1 is busy until 30 and p2 until 4, so p2 is taken and the box
// starts at 4.
TEST_F(PlacementTest, OneOfTwoWorkersIsTaken) {
    TStanowisko* ws = Stanowisko();
    TGrupaKompetencji* g = Grupa();
    TPracownik* p1 = Pracownik(g);
    TPracownik* p2 = Pracownik(g);
    TOperacjaTech* op = Operacja({{ws, 10}});
    Wymaganie(op, g);
    Harmonogram();
    Zajmij(HP(p1), 0, 30);
    Zajmij(HP(p2), 0, 4);
    THPole* box = Pole();
    DWIE_LICZBY r = wh->WstawHPoleWPrzodDoGrupyZasobow(box, false, 0, 0);
    EXPECT_TRUE(r.CzasyOK);
    EXPECT_EQ(r.TBegin, 4);
    EXPECT_EQ(r.TEnd, 14);
    EXPECT_TRUE(Sloty(box, HP(p1)).empty());
    EXPECT_EQ(Sloty(box, HP(p2)), (std::vector<Slot>{{4, 14, 1}}));
    SprawdzPojemnosci();
}

// A worker that is also a workstation (same Id) gets a copy of the box's slots on that
// workstation. Unplacing the box takes it off both; the copy's workstation is no
// candidate of the box, so placing the box again must not read its list as it was
// before the unplacing.
TEST_F(PlacementTest, BoxUnplacedFromAWorkerAndItsWorkstationCopyGoesBackAtTheSameTime) {
    // kopia and p share an Id, which is how the worker's slots get copied onto kopia. kopia is not
    // a variant of the operation.
    TStanowisko* ws = Stanowisko();
    TStanowisko* kopia = Stanowisko();
    TGrupaKompetencji* g = Grupa();
    TPracownik* p = Pracownik(g);
    p->Id = kopia->Id;
    TOperacjaTech* op = Operacja({{ws, 10}});
    Wymaganie(op, g);
    Harmonogram();
    THPole* box = Pole();
    for (int raz = 0; raz < 2; ++raz) {
        SCOPED_TRACE(raz);
        DWIE_LICZBY r = wh->WstawHPoleWPrzodDoGrupyZasobow(box, false, 0, 0);
        EXPECT_TRUE(r.CzasyOK);
        EXPECT_EQ(r.TBegin, 0);
        EXPECT_EQ(Sloty(box, HP(p)), (std::vector<Slot>{{0, 10, 1}}));
        EXPECT_EQ(Sloty(box, HS(kopia)), (std::vector<Slot>{{0, 10, 1}}));
        SprawdzPojemnosci();
        // Clearing Ustawione marks the box for UsunNieUstawioneHPola, which takes its slots off.
        // In the second round both lists are therefore empty again, and the box must start at 0
        // once more.
        box->Ustawione = false;
        wh->UsunNieUstawioneHPola();
    }
}

// A worker who takes no part in the setup may be busy during it: the setup keeps the
// workstation for its whole time and the worker joins for the processing.
TEST_F(PlacementTest, SetupIsNotCutWhereAWorkerNeededOnlyForProcessingIsBusy) {
    // The operation has 10 of setup and 10 of work on ws, and it is preemptive. Both workers have
    // their own setup time set to 0.
    TStanowisko* ws = Stanowisko();
    TGrupaKompetencji* g = Grupa();
    TPracownik* pr = Pracownik(g);
    TPracownik* drugi = Pracownik(g);
    pr->ListaKompetencji[0]->tpzWlasny = 0;
    drugi->ListaKompetencji[0]->tpzWlasny = 0;
    TOperacjaTech* op = Operacja({{ws, 10, 10}});
    op->Preemption = true;
    Wymaganie(op, g);
    Harmonogram();
    // The group as a whole is never busy; the one worker free for the processing is
    // busy during the setup.
    Zajmij(HP(pr), 4, 7);
    Zajmij(HP(drugi), 8, 30);
    THPole* box = Pole();
    DWIE_LICZBY r = wh->WstawHPoleWPrzodDoGrupyZasobow(box, false, 0, 0);
    EXPECT_TRUE(r.CzasyOK);
    // The setup holds ws over [0,10) as one type-2 slot despite pr being busy over [4,7). The work
    // then runs over [10,20) on ws and pr, since drugi is busy until 30.
    EXPECT_EQ(Sloty(box, HS(ws)), (std::vector<Slot>{{0, 10, 2}, {10, 20, 1}}));
    EXPECT_EQ(Sloty(box, HP(pr)), (std::vector<Slot>{{10, 20, 1}}));
    SprawdzPojemnosci();
}

// The group is made dependent on ws as its master resource.
TEST_F(PlacementTest, DependentGroupFollowsItsMasterWorkstation) {
    TStanowisko* ws = Stanowisko();
    TGrupaKompetencji* g = Grupa();
    g->Zalezna = true;
    g->ZasobNadrzedny = ws;
    TPracownik* p = Pracownik(g);
    TOperacjaTech* op = Operacja({{ws, 10}});
    Wymaganie(op, g);
    Harmonogram();
    // The dependent worker is busy over [0,10), so the master workstation and the worker both
    // start at 10.
    Zajmij(HP(p), 0, 10);
    THPole* box = Pole();
    DWIE_LICZBY r = wh->WstawHPoleWPrzodDoGrupyZasobow(box, false, 0, 0);
    EXPECT_TRUE(r.CzasyOK);
    EXPECT_EQ(r.TBegin, 10);
    EXPECT_EQ(r.TEnd, 20);
    EXPECT_EQ(Sloty(box, HS(ws)), (std::vector<Slot>{{10, 20, 1}}));
    EXPECT_EQ(Sloty(box, HP(p)), (std::vector<Slot>{{10, 20, 1}}));
    SprawdzPojemnosci();
}

TEST_F(PlacementTest, DependentGroupNeverOvercommitsTheMaster) {
    // The master is busy where the dependent worker is free: whatever the capacity
    // join of the dependent group gives, nothing goes onto the busy master.
    TStanowisko* ws = Stanowisko();
    TGrupaKompetencji* g = Grupa();
    g->Zalezna = true;
    g->ZasobNadrzedny = ws;
    TPracownik* p = Pracownik(g);
    TOperacjaTech* op = Operacja({{ws, 10}});
    Wymaganie(op, g);
    Harmonogram();
    Zajmij(HS(ws), 0, 10);
    (void)p;
    // Whatever the result, the only check is that no list goes over capacity.
    wh->WstawHPoleWPrzodDoGrupyZasobow(Pole(), false, 0, 0);
    SprawdzPojemnosci();
}

// Busy [0,2) pushes the box back. The 3 units of setup fill [2,5) as a type-2 slot, and the 10
// units of work fill [5,15) as a type-1 slot.
TEST_F(PlacementTest, SetupIsPlacedBeforeProcessingInTheSameSlots) {
    TStanowisko* ws = Stanowisko();
    Operacja({{ws, 10, 3}});
    Harmonogram();
    Zajmij(HS(ws), 0, 2);
    THPole* box = Pole();
    DWIE_LICZBY r = wh->WstawHPoleWPrzodDoGrupyZasobow(box, false, 0, 0);
    EXPECT_TRUE(r.CzasyOK);
    EXPECT_EQ(r.TEnd, 15);
    EXPECT_EQ(box->ustalonyTRozp, 2);
    EXPECT_EQ(box->tZak, 15);
    EXPECT_EQ(box->tpzZuzyty, 3);
    EXPECT_EQ(box->tjZuzyty, 10);
    EXPECT_EQ(Sloty(box, HS(ws)), (std::vector<Slot>{{2, 5, 2}, {5, 15, 1}}));
    SprawdzPojemnosci();
}

// Backwards from 40, the work takes [30,40) and the setup the 3 units just before it, [27,30).
TEST_F(PlacementTest, SetupBackwardsGoesBeforeTheProcessing) {
    TStanowisko* ws = Stanowisko();
    Operacja({{ws, 10, 3}});
    Harmonogram();
    THPole* box = Pole();
    ResultOf_whpo_tTrwania res;
    wh->PrzygotujListyWybranychZasobow(box);
    res = wh->PrzydzielHPoleDoHStanowiskBackward(box, false, false, false, 40, nullptr);
    EXPECT_TRUE(res.OK);
    EXPECT_EQ(res.PoczatekTpz, 27);
    EXPECT_EQ(res.poczatekTj, 30);
    EXPECT_EQ(res.koniec, 40);
    EXPECT_EQ(Sloty(box, HS(ws)), (std::vector<Slot>{{27, 30, 2}, {30, 40, 1}}));
    SprawdzPojemnosci();
}

// Flags of the operation and of where the blocked time [5,8) comes from, and the expected placed
// parts.
struct PrzerwaPrzypadek {
    bool preemption, resumability, przerwaKalendarza;
    std::vector<std::pair<int32_t, int32_t>> czesci;  // placed parts in process order
};

// Fixture that runs the blocked-interval test once for each PrzerwaPrzypadek.
class PlacementBreaks : public PlacementTest, public ::testing::WithParamInterface<PrzerwaPrzypadek> {};

TEST_P(PlacementBreaks, DivisibleOperationAroundABlockedInterval) {
    const PrzerwaPrzypadek p = GetParam();
    TStanowisko* ws = Stanowisko();
    TOperacjaTech* op = Operacja({{ws, 10}});
    op->Preemption = p.preemption;
    op->Resumability = p.resumability;
    // A calendar break is part of the model, so it must exist before Harmonogram. Another
    // operation's time is added to the schedule afterwards.
    if (p.przerwaKalendarza) Przerwa(ws, 5, 8);
    Harmonogram();
    if (!p.przerwaKalendarza) Zajmij(HS(ws), 5, 8);
    DWIE_LICZBY r = wh->WstawHPoleWPrzodDoGrupyZasobow(Pole(), false, 0, 0);
    EXPECT_TRUE(r.CzasyOK);
    std::vector<std::pair<int32_t, int32_t>> czesci;
    for (const auto& b : Proces()->ListaHPol) {
        EXPECT_TRUE(b->Ustawione);
        czesci.emplace_back(b->ustalonyTRozp, b->tZak);
    }
    // Each placed part is a box of its own in the process list, so a split gives two pairs.
    EXPECT_EQ(czesci, p.czesci);
    EXPECT_EQ(r.TBegin, p.czesci.front().first);
    EXPECT_EQ(r.TEnd, p.czesci.back().second);
    SprawdzPojemnosci();
}

// Work of 10 around [5,8) either splits into [0,5) and [8,13) or waits and runs as one box [8,18).
// TBegin and TEnd span all the parts.
INSTANTIATE_TEST_SUITE_P(
    Placement, PlacementBreaks,
    ::testing::Values(PrzerwaPrzypadek{false, true, true, {{0, 5}, {8, 13}}},   // resumable over a calendar break
                      PrzerwaPrzypadek{true, false, true, {{0, 5}, {8, 13}}},   // preemptive over a calendar break
                      PrzerwaPrzypadek{false, true, false, {{8, 18}}},          // resumable, blocked by an operation
                      PrzerwaPrzypadek{false, false, true, {{8, 18}}}));        // indivisible over a break

// A resumable operation pauses only over calendar breaks. Neither the workstation nor the
// competence group is ever busy as a whole, but the worker that would finish first is busy
// in the middle: the operation is not spread around that work.
class PlacementResumable : public PlacementTest, public ::testing::WithParamInterface<bool> {};

// One worker is needed with the workstation, and the operation may pause only over calendar
// breaks.
TEST_P(PlacementResumable, NotSpreadAroundAnotherOperationOfItsWorker) {
    const bool wstecz = GetParam();
    TStanowisko* ws = Stanowisko();
    TGrupaKompetencji* g = Grupa();
    TPracownik* p1 = Pracownik(g);
    TPracownik* p2 = Pracownik(g);
    TOperacjaTech* op = Operacja({{ws, 10}});
    op->Resumability = true;
    Wymaganie(op, g);
    Harmonogram();
    if (!wstecz) {
        Zajmij(HP(p1), 4, 6);  // p1 would work [0,4) and [6,12), p2 [3,13)
        Zajmij(HP(p2), 0, 3);
    } else {
        Zajmij(HP(p1), 94, 96);  // p1 would work [88,94) and [96,100), p2 [87,97)
        Zajmij(HP(p2), 97, 100);
    }
    THPole* box = Pole();
    DWIE_LICZBY r = wstecz ? wh->WstawHPoleWsteczDoGrupyZasobow(box, false, false, 100)
                           : wh->WstawHPoleWPrzodDoGrupyZasobow(box, false, 0, 0);
    EXPECT_TRUE(r.CzasyOK);
    // The operation is not split, although p1 alone could finish sooner by pausing around its own
    // busy time.
    ASSERT_EQ(Proces()->ListaHPol.size(), 1u);
    auto slotyWs = Sloty(box, HS(ws));
    ASSERT_EQ(slotyWs.size(), 1u);
    // The workstation slot is one unbroken slot of the full 10 units.
    EXPECT_EQ(std::get<1>(slotyWs[0]) - std::get<0>(slotyWs[0]), 10);
    auto slotyPr = Sloty(box, HP(p1));
    // Whichever worker was taken, its slots must equal the workstation's.
    if (slotyPr.empty()) slotyPr = Sloty(box, HP(p2));
    EXPECT_EQ(slotyPr, slotyWs);
    SprawdzPojemnosci();
}

INSTANTIATE_TEST_SUITE_P(Placement, PlacementResumable, ::testing::Values(false, true));

// The earliest start of a resumable operation that every group allows is where the
// placement then puts it: the bound counts the setup, the efficiency of the resource's
// own calendar (a faster calendar elsewhere does not matter), and repeats until the
// workstation and the worker agree.
struct CiaglyPrzypadek {
    // Names the instantiated test.
    const char* nazwa;
    int64_t wydajnosc;  // of the workstation's calendar, percent
    // t and tpz are the variant's processing and setup times.
    int32_t t, tpz;
    // Busy intervals added to the workstation and, when pracownik is set, to the worker.
    std::vector<std::pair<int32_t, int32_t>> zajeteStanowisko, zajetyPracownik;
    // When set, the operation also needs one worker of a new group.
    bool pracownik;
    // The start both the bound and the placement must give.
    int32_t start;
};

// Fixture that runs the contiguous-start test once for each CiaglyPrzypadek.
class PlacementContiguousStart : public PlacementTest, public ::testing::WithParamInterface<CiaglyPrzypadek> {};

TEST_P(PlacementContiguousStart, BoundIsWhereThePlacementStarts) {
    const CiaglyPrzypadek& c = GetParam();
    KalendarzStaly(300);  // a fast calendar no resource of the operation uses
    TStanowisko* ws = Stanowisko(1, KalendarzStaly(c.wydajnosc));
    TOperacjaTech* op = Operacja({{ws, c.t, c.tpz}});
    op->Resumability = true;
    TPracownik* p = nullptr;
    if (c.pracownik) {
        TGrupaKompetencji* g = Grupa();
        p = Pracownik(g);
        Wymaganie(op, g);
    }
    Harmonogram();
    for (auto [a, b] : c.zajeteStanowisko) Zajmij(HS(ws), a, b);
    for (auto [a, b] : c.zajetyPracownik) Zajmij(HP(p), a, b);
    THPole* box = Pole();
    wh->PrzygotujListyWybranychZasobow(box);
    // The bound is asked with a lower limit of 0 and must equal the start the forward placement
    // then chooses.
    EXPECT_EQ(wh->NajwczesniejszyCiaglyStart(box, 0), c.start);
    DWIE_LICZBY r = wh->WstawHPoleWPrzodDoGrupyZasobow(box, false, 0, 0);
    EXPECT_TRUE(r.CzasyOK);
    EXPECT_TRUE(box->Ustawione);
    EXPECT_EQ(r.TBegin, c.start);
    SprawdzPojemnosci();
}

// In WorkstationAndWorkerAgree, [0,20) is too short for 50 units, so the workstation first offers
// 110. The worker is busy until 130, and at 130 the workstation is still free, so both agree on
// 130.
INSTANTIATE_TEST_SUITE_P(
    Placement, PlacementContiguousStart,
    ::testing::Values(
        // 10 minutes of setup and 45 of work do not fit in [0, 50).
        CiaglyPrzypadek{"SetupCounts", 100, 45, 10, {{50, 60}}, {}, false, 60},
        // 60 units at 100 % do not fit in [0, 50); at 150 % they take 40 minutes.
        CiaglyPrzypadek{"OwnCalendarAtFullSpeed", 100, 60, 0, {{50, 60}}, {}, false, 60},
        CiaglyPrzypadek{"OwnCalendarFaster", 150, 60, 0, {{50, 60}}, {}, false, 0},
        // The workstation is free from 110, its worker only from 130.
        CiaglyPrzypadek{"WorkstationAndWorkerAgree", 100, 50, 0, {{20, 110}}, {{100, 130}}, true, 130}),
    [](const ::testing::TestParamInfo<CiaglyPrzypadek>& i) { return std::string(i.param.nazwa); });

// A preemptive operation whose workstation works at half speed while its worker works
// at full speed: in the window before a busy interval the worker finishes its part but the
// workstation does not, so the box is split again rather than counted complete.
TEST_F(PlacementTest, SlowWorkstationGetsAllItsWorkWhenItsWorkerIsDone) {
    // The workstation runs at 50 % while its worker uses the default calendar, and the operation
    // needs both, made preemptive by PrzerywalnaZPracownikiem.
    TStanowisko* ws = Stanowisko(1, KalendarzStaly(50));
    TPracownik* p = PrzerywalnaZPracownikiem(ws, 20);
    Harmonogram();
    Zajmij(HS(ws), 10, 15);
    Zajmij(HS(ws), 25, 100);
    DWIE_LICZBY r = wh->WstawHPoleWPrzodDoGrupyZasobow(Pole(), false, 0, 0);
    EXPECT_TRUE(r.CzasyOK);
    // Work is summed over the slots of every part. The worker may record more than 20 units, since
    // it works faster in the same windows.
    int32_t tjStanowiska = 0, tjPracownika = 0;
    for (const auto& b : Proces()->ListaHPol) {
        EXPECT_TRUE(b->Ustawione);
        if (auto* u = HS(ws)->ZnajdzUzupelnienieHPola(b.get()))
            for (const auto& t : u->ListaZajmowanychTerminow) tjStanowiska += t.tjZuzyty;
        if (auto* u = HP(p)->ZnajdzUzupelnienieHPola(b.get()))
            for (const auto& t : u->ListaZajmowanychTerminow) tjPracownika += t.tjZuzyty;
    }
    EXPECT_EQ(tjStanowiska, 20);
    EXPECT_GE(tjPracownika, 20);
    EXPECT_GT(r.TEnd, 100);  // the workstation's last 10 units only fit after [25, 100)
    SprawdzPojemnosci();
}

// An order of three pieces: the workstation and a worker following the variant time
// (no own time) both work three times the unit time.
TEST_F(PlacementTest, WorkerWithoutOwnTimeWorksEveryPieceOfTheOrder) {
    TStanowisko* ws = Stanowisko();
    TGrupaKompetencji* g = Grupa();
    TPracownik* p = Pracownik(g);
    TOperacjaTech* op = Operacja({{ws, 5}});
    Wymaganie(op, g);
    Harmonogram();
    // The piece count is set on the schedule's order after Harmonogram, so the 5 units per piece
    // become 15 for the workstation and for the worker alike.
    wh->ListaHZlecen[0]->LiczbaSztuk = 3;
    THPole* box = Pole();
    DWIE_LICZBY r = wh->WstawHPoleWPrzodDoGrupyZasobow(box, false, 0, 0);
    EXPECT_TRUE(r.CzasyOK);
    EXPECT_EQ(r.TEnd, 15);
    EXPECT_EQ(Sloty(box, HS(ws)), (std::vector<Slot>{{0, 15, 1}}));
    EXPECT_EQ(Sloty(box, HP(p)), (std::vector<Slot>{{0, 15, 1}}));
    SprawdzPojemnosci();
}

// A requirement whose own time is zero reserves nothing for its workers; the correcting
// test assignment must still leave the group a worker, or no later assignment could
// place the operation at all.
TEST_F(PlacementTest, CorrectionKeepsTheLastWorkerOfAGroup) {
    // The requirement's own time is set to 0, and the operation is resumable.
    TStanowisko* ws = Stanowisko();
    TGrupaKompetencji* g = Grupa();
    TPracownik* p = Pracownik(g);
    TOperacjaTech* op = Operacja({{ws, 10}});
    TKompetencja* k = Wymaganie(op, g);
    k->tWlasny = 0;
    op->Resumability = true;
    Harmonogram();
    Zajmij(HS(ws), 5, 8);
    THPole* box = Pole();
    DWIE_LICZBY r = wh->WstawHPoleWPrzodDoGrupyZasobow(box, false, 0, 0);
    EXPECT_TRUE(r.CzasyOK);
    EXPECT_TRUE(box->Ustawione);
    // Busy [5,8) sends the whole resumable box to [8,18).
    EXPECT_EQ(Sloty(box, HS(ws)), (std::vector<Slot>{{8, 18, 1}}));
    // After placement the group's list of chosen workers still holds its only worker.
    EXPECT_EQ(wh->HGrupaKompetencjiZIndeksu(g)->ListaWybranychHPracownikow, std::vector<THPracownik*>{HP(p)});
    SprawdzPojemnosci();
}

TEST_F(PlacementTest, EfficiencyPeriodsStretchTheBox) {
    TKalendarz* k = BazaKalendarzy().DodajKalendarz(nullptr);
    Okres(k, 0, 10, 100);
    // At 50 % a unit takes two minutes, so the box stretches past 20.
    Okres(k, 10, 1000, 50);
    TStanowisko* ws = Stanowisko(1, k);
    Operacja({{ws, 20}});
    Harmonogram();
    THPole* box = Pole();
    DWIE_LICZBY r = wh->WstawHPoleWPrzodDoGrupyZasobow(box, false, 0, 0);
    EXPECT_TRUE(r.CzasyOK);
    EXPECT_EQ(r.TBegin, 0);
    EXPECT_EQ(r.TEnd, 30);  // 10 units in [0,10) at 100 %, 10 units in [10,30) at 50 %
    EXPECT_EQ(box->tjZuzyty, 20);
    EXPECT_EQ(Sloty(box, HS(ws)), (std::vector<Slot>{{0, 30, 1}}));
    SprawdzPojemnosci();
}

// Six orders cycle through indivisible, preemptive and resumable operations. Each can run on a,
// where its time is 7 plus i and its setup i mod 3, or on b, where both are fixed.
TEST_F(PlacementTest, SuccessiveBoxesNeverExceedCapacity) {
    // Several orders of mixed kinds on two workstations of capacity 2 and 1.
    TStanowisko* a = Stanowisko(2);
    TStanowisko* b = Stanowisko(1);
    Przerwa(a, 30, 40);
    for (int i = 0; i < 6; ++i) {
        TOperacjaTech* op = Operacja({{a, 7 + i, i % 3}, {b, 9, 1}});
        op->Preemption = (i % 3 == 1);
        op->Resumability = (i % 3 == 2);
    }
    Harmonogram();
    for (size_t i = 0; i < 6; ++i) {
        // Even orders go forwards from 3 times i, and odd orders backwards to 80. Capacity and
        // lists are checked after every box.
        DWIE_LICZBY r = (i % 2 == 0) ? wh->WstawHPoleWPrzodDoGrupyZasobow(Pole(i), false, int32_t(3 * i), 0)
                                     : wh->WstawHPoleWsteczDoGrupyZasobow(Pole(i), false, false, 80);
        EXPECT_TRUE(r.CzasyOK) << i;
        SprawdzPojemnosci();
    }
}

// Sixty orders with three alternatives each, and every third one also needs a worker of g.
// Workstation b has a break over [50,60).
TEST_F(PlacementTest, ListsKeptBetweenBoxesEqualTheRebuiltOnes) {
    // Many boxes of mixed kinds, forwards and backwards, with workers: after every box
    // the lists the placement kept are the lists a rebuild gives.
    TStanowisko* a = Stanowisko(2);
    TStanowisko* b = Stanowisko(1);
    TStanowisko* c = Stanowisko(1);
    Przerwa(b, 50, 60);
    TGrupaKompetencji* g = Grupa();
    Pracownik(g);
    Pracownik(g);
    const int n = 60;
    for (int i = 0; i < n; ++i) {
        TOperacjaTech* op = Operacja({{a, 4 + i % 7, i % 2}, {b, 5 + i % 5, 1}, {c, 6, 0}});
        op->Preemption = (i % 5 == 1);
        op->Resumability = (i % 5 == 2);
        if (i % 3 == 0) {
            Wymaganie(op, g);
        }
    }
    Harmonogram();
    THGrupaKompetencji* hg = wh->HGrupaKompetencji(g);
    for (int i = 0; i < n; ++i) {
        DWIE_LICZBY r = (i % 4 == 3) ? wh->WstawHPoleWsteczDoGrupyZasobow(Pole(i), false, false, 400)
                                     : wh->WstawHPoleWPrzodDoGrupyZasobow(Pole(i), false, (7 * i) % 90, 0);
        EXPECT_TRUE(r.CzasyOK) << i;
        SprawdzPojemnosci();
        // The group lists: refreshed == rebuilt.
        wh->OdswiezZajetosc(hg);
        ListaZajetosci odswiezona = hg->Zajetosc;
        hg->BudujListeZajetosci();
        EXPECT_TRUE(odswiezona == hg->Zajetosc) << i;
        wh->OdswiezZajetoscGrupyStanowisk();
        odswiezona = wh->ListaZajetosciGrupyHStanowisk;
        wh->BudujListeZajetosci_GrupyStanowisk();
        EXPECT_TRUE(odswiezona == wh->ListaZajetosciGrupyHStanowisk) << i;
    }
}

// Fixture that runs the random model once for each seed.
class PlacementRandom : public PlacementTest, public ::testing::WithParamInterface<int> {};

TEST_P(PlacementRandom, RandomModelsTerminateAndNeverExceedCapacity) {
    std::mt19937 rng(static_cast<unsigned>(GetParam()));
    auto los = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    // Each seed also draws the scheduling settings, so all 60 seeds cover different option mixes.
    OS().UstawieniaINI.UseSetupTimes = los(0, 1) == 1;
    OS().UstawieniaINI.SposobWyboruWariantuOperacji = los(0, 3);
    OS().UstawieniaINI.OpcjaPriorytetuZasobuKtoryByl = los(0, 2);
    OS().UstawieniaINI.NiezgodnoscPokryciaTerminowWGrupachZasobow = los(0, 5);
    // Efficiency calendar.
    TKalendarz* kw = BazaKalendarzy().DodajKalendarz(nullptr);
    // Ten periods of 40 minutes each, at either 100 % or a rate from 50 to 100 in steps of 10.
    for (int t = 0; t < 400; t += 40) Okres(kw, t, t + 40, los(0, 1) ? 100 : 50 + 10 * los(0, 5));
    std::vector<TStanowisko*> st;
    for (int i = 0; i < 4; ++i) {
        // Four workstations of capacity 1 to 3. About a third of them use the efficiency calendar,
        // and the rest the default one.
        st.push_back(Stanowisko(los(1, 3), los(0, 2) == 0 ? kw : nullptr));
        // Breaks of one resource never overlap (the model merges its periods).
        for (int a = los(0, 150), k = los(0, 2); k > 0; --k, a += los(40, 150)) Przerwa(st.back(), a, a + los(1, 30));
    }
    TGrupaKompetencji* g = Grupa();
    // In about a third of the models the group depends on the first workstation as its master.
    if (los(0, 2) == 0) {
        g->Zalezna = true;
        g->ZasobNadrzedny = st[0];
    }
    for (int k = los(1, 3); k > 0; --k) Pracownik(g);
    const int n = 25;
    for (int i = 0; i < n; ++i) {
        std::vector<WariantDef> w;
        // The first operation gets 1 to 3 variants on random workstations. The second gets a
        // single variant with a setup time of 0.
        for (int k = los(1, 3); k > 0; --k) w.push_back({st[los(0, 3)], los(0, 15), los(0, 3)});
        std::vector<TOperacjaTech*> ops = Zlecenie({w, {{st[los(0, 3)], los(1, 12), 0}}});
        for (TOperacjaTech* op : ops) {
            op->Preemption = los(0, 3) == 0;
            op->Resumability = los(0, 3) == 0;
            op->LiczbaZasobowMin = los(1, 2);
            op->LiczbaZasobowMax = op->LiczbaZasobowMin + los(0, 1);
            op->ZamianaZasobow = los(0, 1) == 1;
            op->WydajnoscAuto = los(0, 4) == 0;
            op->CorvaneId_GrupaWiodaca = los(-1, 0);
            if (los(0, 3) == 0) {
                auto k = std::make_unique<TKompetencja>(&SystemProdukcyjny());
                k->wGrupyKompetencji = g;
                k->LiczbaLubPriorytetMin = los(0, 2);
                // The maximum is raised to at least 1 even when the drawn minimum is 0.
                k->LiczbaLubPriorytetMax = std::max(1, k->LiczbaLubPriorytetMin + los(0, 1));
                k->tWlasny = los(0, 1) ? -1 : los(1, 10);
                k->WydajnoscAuto = los(0, 4) == 0;
                op->ListaKompetencji.push_back(std::move(k));
            }
            // About one operation in ten gets a latest start from 0 to 200.
            if (los(0, 9) == 0) op->CorvaneDataStartMax = los(0, 200);
        }
        if (los(0, 1)) ProgramProdukcji().ListaZlecenP.back()->StrategiaHarm = "Backward";
    }
    Harmonogram();
    for (int i = 0; i < n; ++i) {
        for (size_t j = 0; j < 2; ++j) {
            THProces* pr = Proces(static_cast<size_t>(i));
            THPole* box = nullptr;
            // Parts of a split operation share its order operation, so each box is found by that
            // pointer, not by its index. When several parts match, the last one in the list is
            // used.
            for (const auto& b : pr->ListaHPol)
                if (b->wOperacjiZ == pr->wProcesuZ->ListaOperacjiZ[j].get()) box = b.get();
            ASSERT_NE(box, nullptr);
            bool test = los(0, 5) == 0;
            // About one call in six runs in test mode. Forward calls take a random minimum end
            // half of the time.
            if (los(0, 1))
                wh->WstawHPoleWPrzodDoGrupyZasobow(box, test, los(0, 300), los(0, 1) ? 0 : los(0, 400));
            else
                wh->WstawHPoleWsteczDoGrupyZasobow(box, test, false, los(20, 600));
            // A failed placement may set the global Stop flag, as
            // StartOutsideTheWindowStopsTheConstructionWithARemark shows, so it is cleared before
            // the next call.
            OS().Stop = false;
            // Every box on every resource, counted as a rebuild counts it, fits.
            for (auto& s : wh->ListaHStanowisk) {
                ListaZajetosci kept = s->Zajetosc;
                s->BudujListeZajetosci();
                for (const auto& b : s->Zajetosc.Przedzialy())
                    ASSERT_LE(b.LiczbaZajPrzezOp + b.LiczbaZajPrzezKal, s->Pojemnosc()) << s->Id << " " << b.tRozp;
                // The kept list is put back, so the placement continues from its own list. This
                // test checks the capacity of both lists and does not require them to be equal.
                s->Zajetosc = kept;
            }
            for (auto& s : wh->ListaHStanowisk)
                for (const auto& b : s->Zajetosc.Przedzialy())
                    ASSERT_LE(b.LiczbaZajPrzezOp + b.LiczbaZajPrzezKal, s->Pojemnosc()) << s->Id << " " << b.tRozp;
            for (auto& s : wh->ListaHPracownikow)
                for (const auto& b : s->Zajetosc.Przedzialy())
                    ASSERT_LE(b.LiczbaZajPrzezOp + b.LiczbaZajPrzezKal, s->Pojemnosc()) << s->Id << " " << b.tRozp;
        }
    }
    // Whatever the lists kept, the boxes on the resources never exceed the capacity.
    for (auto& s : wh->ListaHStanowisk) {
        // A final rebuild from the boxes on every workstation and worker, checked once more
        // against capacity.
        s->BudujListeZajetosci();
        for (const auto& b : s->Zajetosc.Przedzialy()) EXPECT_LE(b.LiczbaZajPrzezOp + b.LiczbaZajPrzezKal, s->Pojemnosc());
    }
    for (auto& s : wh->ListaHPracownikow) {
        s->BudujListeZajetosci();
        for (const auto& b : s->Zajetosc.Przedzialy()) EXPECT_LE(b.LiczbaZajPrzezOp + b.LiczbaZajPrzezKal, s->Pojemnosc());
    }
}

// Seeds 1 to 60.
INSTANTIATE_TEST_SUITE_P(Placement, PlacementRandom, ::testing::Range(1, 61));

// ------------------------------------------------------------------ constraints and queries

TEST_F(PlacementTest, NearestConstraintsForwardsAndBackwards) {
    // The workstation is busy over [5,8) and [30,31), and the box has 10 units of work.
    TStanowisko* ws = Stanowisko();
    Operacja({{ws, 10}});
    Harmonogram();
    Zajmij(HS(ws), 5, 8);
    Zajmij(HS(ws), 30, 31);
    THPole* box = Pole();
    wh->PrzygotujListyWybranychZasobow(box);
    // The third argument is where the search starts. From 0 the 10 units reach 10, so [5,8) is the
    // nearest constraint. It comes from another operation, not a calendar, so the work cannot
    // resume across it.
    auto f = wh->WyznaczNajblizszeOgraniczenieDlaHPolaForward(box, nullptr, 0);
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->tRozp, 5);
    EXPECT_EQ(f->tZak, 8);
    EXPECT_FALSE(f->ResumPossible);
    // Beyond the reach of the remaining work (10) nothing is returned.
    EXPECT_FALSE(wh->WyznaczNajblizszeOgraniczenieDlaHPolaForward(box, nullptr, 8).has_value());
    EXPECT_TRUE(wh->WyznaczNajblizszeOgraniczenieDlaHPolaForward(box, nullptr, 21).has_value());
    // Backwards from 12 the work reaches 2, which covers [5,8). From 30 it reaches only 20, after
    // 8, so nothing is returned.
    auto b = wh->WyznaczNajblizszeOgraniczenieDlaHPolaBackward(box, nullptr, 12);
    ASSERT_TRUE(b.has_value());
    EXPECT_EQ(b->tZak, 8);
    EXPECT_FALSE(wh->WyznaczNajblizszeOgraniczenieDlaHPolaBackward(box, nullptr, 30).has_value());
}

// A calendar break as the nearest constraint is marked both as resumable and as coming from the
// calendar.
TEST_F(PlacementTest, ConstraintOfACalendarBreakIsResumable) {
    TStanowisko* ws = Stanowisko();
    Przerwa(ws, 5, 8);
    Operacja({{ws, 10}});
    Harmonogram();
    THPole* box = Pole();
    wh->PrzygotujListyWybranychZasobow(box);
    auto f = wh->WyznaczNajblizszeOgraniczenieDlaHPolaForward(box, nullptr, 0);
    ASSERT_TRUE(f.has_value());
    EXPECT_TRUE(f->ResumPossible);
    EXPECT_TRUE(f->OdKalendarza);
}

TEST_F(PlacementTest, ProcessTimeQueriesOverTheParts) {
    TStanowisko* ws = Stanowisko();
    Operacja({{ws, 10}})->Preemption = true;
    Harmonogram();
    Zajmij(HS(ws), 5, 8);
    THPole* box = Pole();
    wh->WstawHPoleWPrzodDoGrupyZasobow(box, false, 0, 0);  // parts [0,5) and [8,13)
    THProces* p = Proces();
    // Times by which a given amount of work is done: 3 units by 3; 7 units by 10, with 5 in [0,5)
    // and 2 more from 8; all 10 by 13.
    EXPECT_EQ(p->TerminWkonaniaWartosciTj(box, 3), 3);
    EXPECT_EQ(p->TerminWkonaniaWartosciTj(box, 7), 10);
    EXPECT_EQ(p->TerminWkonaniaWartosciTj(box, 10), 13);
    // Work done by a given time: 4 units by 4; by 9 the 5 of the first part plus 1 from 8, which
    // makes 6; and all 10 by any time after the second part ends.
    EXPECT_EQ(p->TjZuzytyDo(box, 4), 4);
    EXPECT_EQ(p->TjZuzytyDo(box, 9), 6);
    EXPECT_EQ(p->TjZuzytyDo(box, 20), 10);
}

}  // namespace
}  // namespace zorv
