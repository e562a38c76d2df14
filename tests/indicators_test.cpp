// Schedule indicators on small hand-built schedules.
#include <gtest/gtest.h>

#include "knowledge_test_model.h"

namespace zorv {
namespace {

using testmodel::M;
using testmodel::KnowledgeFixture;
using testmodel::Op;
using testmodel::Pole;
using testmodel::Uloz;

// Fixture helper that fills the test production program and builds a schedule from it; the
// workstation `st` is shared by every call in one test.
class Indicators : public KnowledgeFixture {
   protected:
    // n orders, each one operation of t = 10 on one workstation, released at `rel`
    // and due at `due`.
    std::unique_ptr<THarm_RS> Zlecenia(int n, int32_t rel, int32_t due, char status = 'p') {
        // The workstation is created only on the first call, so later calls in the same test, such
        // as each row of the first test, put their orders on that same station.
        if (!st) st = m->Stanowisko();
        // Each call adds a new one-operation process (time 10 on `st`), even when the station is
        // reused.
        TProcesTech* pt = m->Proces({{st, 10}});
        for (int i = 0; i < n; ++i) m->Zlecenie({pt}, rel, due, status);
        // The schedule is built after the orders are added, so it holds one order entry per order
        // in the program, including any left from earlier calls unless the program was cleared.
        return NowyHarmonogram();
    }
    TStanowisko* st = nullptr;
};

TEST_F(Indicators, OrderMeasuresAroundTheDueDate) {
    struct Case {
        int32_t rel, due, koniec;
        // Expected columns: Fj is completion minus release, Lj is the distance from the due date
        // on either side, Tj is lateness above 0, Ej is earliness above 0, and Uj is 1 only when
        // late.
        int32_t Fj, Opoznienie, Lj, Tj, Ej, Uj;
    };
    // Trace of the fourth row: release 50, end 60 gives Fj 10; due 100 is 40 after the end, so Lj
    // = Ej = 40 and Tj = Uj = 0.
    static const Case cases[] = {
        {0, 100, 100, 100, 0, 0, 0, 0, 0},     // on time
        {0, 100, 95, 95, 5, 5, 0, 5, 0},       // 5 early
        {0, 100, 101, 101, 1, 1, 1, 0, 1},     // 1 late
        {50, 100, 60, 10, -40, 40, 0, 40, 0},  // released at 50
        {200, 100, 150, -50, 50, 50, 50, 0, 1},  // completion before release
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "rel " << c.rel << " due " << c.due << " end " << c.koniec);
        // Clearing the program before each row leaves the new schedule with only this row's order
        // at index 0.
        ProgramProdukcji().ListaZlecenP.clear();
        auto wh = Zlecenia(1, c.rel, c.due);
        THZlecenie* z = wh->ListaHZlecen[0].get();
        // The box is placed as [koniec - 10, koniec), so its length equals the operation time and
        // Fs_e is 10 in every row.
        Uloz(*wh, Pole(z), c.koniec - 10, c.koniec);
        EXPECT_EQ(z->Cj(), c.koniec);
        EXPECT_EQ(Fj(*z), c.Fj);
        // Signed lateness is taken from the row itself: negative when early, positive when late.
        EXPECT_EQ(Opoznienie(*z), c.koniec - c.due);
        EXPECT_EQ(Lj(*z), c.Lj);
        EXPECT_EQ(Tj(*z), c.Tj);
        EXPECT_EQ(Ej(*z), c.Ej);
        EXPECT_EQ(Uj(*z), c.Uj);
        EXPECT_EQ(Fs_e(*z), 10);
    }
}

TEST_F(Indicators, OnTimeAndFiveEarlyOrders) {
    auto wh = Zlecenia(2, 0, 100);
    Uloz(*wh, Pole(wh->ListaHZlecen[0].get()), 90, 100);  // exactly on its due date
    Uloz(*wh, Pole(wh->ListaHZlecen[1].get()), 85, 95);   // 5 units early
    const auto& l = wh->ListaHZlecen;
    // With both flags false, Cmax is the latest completion among non-blocked orders in their
    // criteria groups, here 100.
    EXPECT_EQ(M().Cmax(l, false, false), 100);
    // Lmax is 5 even though no order is late, because Lj counts the early order's distance too.
    EXPECT_EQ(M().Lmax(l), 5);
    EXPECT_EQ(M().LSum(l), 5);
    EXPECT_FLOAT_EQ(M().LSr(l), 2.5f);
    EXPECT_EQ(M().Tmax(l), 0);
    EXPECT_EQ(M().TSum(l), 0);
    EXPECT_FLOAT_EQ(M().TSr(l), 0.0f);
    EXPECT_EQ(M().Emax(l), 5);
    EXPECT_EQ(M().ESum(l), 5);
    EXPECT_FLOAT_EQ(M().ESr(l), 2.5f);
    EXPECT_EQ(M().U(l), 0);
    // Mean completion (100 + 95) / 2; FSr matches it because both releases are 0.
    EXPECT_FLOAT_EQ(M().CSr(l), 97.5f);
    EXPECT_EQ(M().Csum(l), 195);
    EXPECT_EQ(M().Fmax(l), 100);
    EXPECT_EQ(M().Fsum(l), 195);
    EXPECT_FLOAT_EQ(M().FSr(l), 97.5f);
}

TEST_F(Indicators, AllBlockedOrdersGiveZeros) {
    // Status 'b' marks all three orders as blocked.
    auto wh = Zlecenia(3, 0, 10, 'b');
    // Boxes [0, 50), [10, 60) and [20, 70), so the latest end is 70.
    for (size_t i = 0; i < 3; ++i) Uloz(*wh, Pole(wh->ListaHZlecen[i].get()), 10 * int32_t(i), 10 * int32_t(i) + 50);
    const auto& l = wh->ListaHZlecen;
    // Blocked orders are left out with either value of the second flag.
    EXPECT_EQ(M().Cmax(l, false, false), 0);
    EXPECT_EQ(M().Cmax(l, false, true), 0);
    EXPECT_EQ(M().CSr(l), 0.0f);
    EXPECT_EQ(M().Csum(l), 0);
    EXPECT_EQ(M().Fmax(l), 0);
    EXPECT_EQ(M().FSr(l), 0.0f);
    EXPECT_EQ(M().Fsum(l), 0);
    EXPECT_EQ(M().Fs_eMax(l), 0);
    EXPECT_EQ(Fs_eSum(l), 0);
    EXPECT_EQ(M().Fs_esr(l), 0.0f);
    EXPECT_EQ(M().Lmax(l), 0);
    EXPECT_EQ(M().LSr(l), 0.0f);
    EXPECT_EQ(M().LSum(l), 0);
    EXPECT_EQ(M().Tmax(l), 0);
    EXPECT_EQ(M().TSr(l), 0.0f);
    EXPECT_EQ(M().TSum(l), 0);
    EXPECT_EQ(M().Emax(l), 0);
    EXPECT_EQ(M().ESr(l), 0.0f);
    EXPECT_EQ(M().ESum(l), 0);
    EXPECT_EQ(M().U(l), 0);
    // Blocked orders count for Cmax only when asked for.
    EXPECT_EQ(M().Cmax(l, true, false), 70);
}

TEST_F(Indicators, PartlyPlacedOrderIsLeftOutOfEveryIndicator) {
    TStanowisko* s = m->Stanowisko();
    // Two operations on one station; the fourth value of each is its cost, which Ksum adds up
    // later.
    TProcesTech* pt = m->Proces({{s, 10, 0, 7}, {s, 10, 0, 9}});
    // Due 5 with penalty rate 3, so once completed at 20 the order is 15 late.
    TZlecenieProd* zp = m->Zlecenie({pt}, 0, 5);
    zp->Kara = 3;
    auto wh = NowyHarmonogram();
    THZlecenie* z = wh->ListaHZlecen[0].get();
    Uloz(*wh, Pole(z, 0), 0, 10);  // the second box stays unplaced
    // With one of its two boxes unplaced, the order counts as not fully placed.
    ASSERT_FALSE(z->Ustawione());
    const auto& l = wh->ListaHZlecen;
    // Even with both flags true, Cmax takes only fully placed orders.
    EXPECT_EQ(M().Cmax(l, false, true), 0);
    EXPECT_EQ(M().Cmax(l, true, true), 0);
    EXPECT_EQ(M().Tmax(l), 0);
    EXPECT_EQ(M().U(l), 0);
    EXPECT_EQ(M().Ksum(l), 0);
    EXPECT_EQ(M().KLat(l), 0);
    EXPECT_EQ(M().KTar(l), 0);
    EXPECT_EQ(M().KEar(l), 0);
    // The cycle count and the start-to-end flow also skip the partly placed order.
    EXPECT_EQ(MZ_LPC(*wh, l), 0);
    EXPECT_EQ(Fs_eSum(l), 0);

    // Once it is fully placed the same order counts.
    Uloz(*wh, Pole(z, 1), 10, 20);
    // After the second box ends at 20, the order counts and its completion is 20.
    EXPECT_EQ(M().Cmax(l, false, true), 20);
    EXPECT_EQ(M().Ksum(l), 16);      // 7 + 9 on the one process
    EXPECT_EQ(M().KLat(l), 15 * 3);  // 15 late x penalty 3
    EXPECT_EQ(M().KTar(l), 15 * 3);
    EXPECT_EQ(M().KEar(l), 0);
}

TEST_F(Indicators, FmaxStaysZeroForNegativeFlows) {
    // Released at 500 but placed to end at 10 and 20, so the flows are -490 and -480.
    auto wh = Zlecenia(2, 500, 1000);
    Uloz(*wh, Pole(wh->ListaHZlecen[0].get()), 0, 10);
    Uloz(*wh, Pole(wh->ListaHZlecen[1].get()), 10, 20);
    const auto& l = wh->ListaHZlecen;
    EXPECT_EQ(Fj(*(wh->ListaHZlecen[0])), -490);
    // Fmax does not go below 0, while Fsum and FSr keep the negative values.
    EXPECT_EQ(M().Fmax(l), 0);
    EXPECT_EQ(M().Fsum(l), -490 - 480);
    EXPECT_FLOAT_EQ(M().FSr(l), -485.0f);
}

TEST_F(Indicators, MeansAccumulateInSinglePrecisionOneOrderAtATime) {
    // Due at MaxInt so no order is late; only completion times matter here.
    auto wh = Zlecenia(3, 0, MaxInt);
    Uloz(*wh, Pole(wh->ListaHZlecen[0].get()), 0, 16777216);  // 2^24
    Uloz(*wh, Pole(wh->ListaHZlecen[1].get()), 0, 1);
    Uloz(*wh, Pole(wh->ListaHZlecen[2].get()), 0, 1);
    const auto& l = wh->ListaHZlecen;
    // 2^24 + 1 is not a float: both additions of 1 are lost; a double mean would be
    // 5592406, the single-precision one is 2^24 / 3 rounded to a float.
    EXPECT_EQ(M().CSr(l), static_cast<float>(16777216.0 / 3.0));
    EXPECT_NE(M().CSr(l), 5592406.0f);
    // The integer sum stays exact: 16777216 + 1 + 1.
    EXPECT_EQ(M().Csum(l), 16777218);
}

TEST_F(Indicators, TardinessMeanDividesTheSumByTheCount) {
    auto wh = Zlecenia(3, 0, 10);
    Uloz(*wh, Pole(wh->ListaHZlecen[0].get()), 0, 10);   // on time
    Uloz(*wh, Pole(wh->ListaHZlecen[1].get()), 0, 11);   // 1 late
    Uloz(*wh, Pole(wh->ListaHZlecen[2].get()), 10, 20);  // 10 late
    const auto& l = wh->ListaHZlecen;
    EXPECT_EQ(M().TSum(l), 11);
    EXPECT_FLOAT_EQ(M().TSr(l), 11.0f / 3.0f);
    EXPECT_EQ(M().Tmax(l), 10);
    // Orders 1 and 2 are late; the on-time order is not counted.
    EXPECT_EQ(M().U(l), 2);
}

TEST_F(Indicators, CriteriaGroupsDecideWhichOrdersTakePart) {
    auto wh = Zlecenia(4, 0, 10);
    // Group 0 takes part in nothing, group 3 (backward) not in Cmax and CSr, group 42
    // does not exist and falls back to the second group (all criteria).
    ProgramProdukcji().ListaZlecenP[0]->IdGrupyKryteriowOceny = 0;
    ProgramProdukcji().ListaZlecenP[1]->IdGrupyKryteriowOceny = 3;
    ProgramProdukcji().ListaZlecenP[2]->IdGrupyKryteriowOceny = 42;
    ProgramProdukcji().ListaZlecenP[3]->IdGrupyKryteriowOceny = 1;
    Uloz(*wh, Pole(wh->ListaHZlecen[0].get()), 0, 100);
    Uloz(*wh, Pole(wh->ListaHZlecen[1].get()), 0, 50);
    Uloz(*wh, Pole(wh->ListaHZlecen[2].get()), 0, 20);
    Uloz(*wh, Pole(wh->ListaHZlecen[3].get()), 0, 30);
    const auto& l = wh->ListaHZlecen;
    // Group 0 and group 3 orders are left out, so the max is over ends 20 and 30.
    EXPECT_EQ(M().Cmax(l, false, false), 30);  // groups 42 -> 1, and 1
    // Second flag true ignores the groups and takes the order ending at 100.
    EXPECT_EQ(M().Cmax(l, false, true), 100);  // every fully placed order
    // Csum follows the same participation as CSr: 20 + 30, without group 3's 50.
    EXPECT_EQ(M().Csum(l), 50);
    // Order 1 (group 3) ends at 50 with due 10: lateness 40.
    EXPECT_EQ(M().Tmax(l), 40);  // group 3 takes part
    // Orders 1, 2 and 3 are late; order 0 is in group 0 and is left out.
    EXPECT_EQ(M().U(l), 3);
    EXPECT_EQ(M().Ksum(l), 0);  // no costs
}

TEST_F(Indicators, CostsFollowTheGroupFlags) {
    TStanowisko* s = m->Stanowisko();
    // Process p1 has operations costing 4 and 5; p2 has one operation costing 20.
    TProcesTech* p1 = m->Proces({{s, 10, 0, 4}, {s, 10, 0, 5}});
    TProcesTech* p2 = m->Proces({{s, 10, 0, 20}});
    TZlecenieProd* zp = m->Zlecenie({p1, p2}, 0, 40);
    zp->Kara = 2;
    auto wh = NowyHarmonogram();
    THZlecenie* z = wh->ListaHZlecen[0].get();
    // Pole(z, operation, process): operations 0 and 1 of process 0, then operation 0 of process 1.
    Uloz(*wh, Pole(z, 0, 0), 0, 10);
    Uloz(*wh, Pole(z, 1, 0), 10, 20);
    Uloz(*wh, Pole(z, 0, 1), 20, 30);
    // A process cost is the sum of its operations' costs: 4 + 5.
    EXPECT_EQ(Koszt(*(z->ListaHProcesow[0])), 9);
    EXPECT_EQ(M().Kj(*z), 20);  // the largest process cost
    // Completion 30 against due 40 is 10 early, times penalty 2.
    EXPECT_EQ(M().KEj(*z), 10 * 2);
    // KLj counts the distance on either side like Lj, so earliness adds to it too.
    EXPECT_EQ(M().KLj(*z), 10 * 2);
    EXPECT_EQ(M().KTj(*z), 0);
    // Group 0 sets no criteria flags, so every cost measure drops to 0.
    zp->IdGrupyKryteriowOceny = 0;  // no flags at all
    EXPECT_EQ(M().Kj(*z), 0);
    EXPECT_EQ(M().KEj(*z), 0);
    EXPECT_EQ(M().Ksum(wh->ListaHZlecen), 0);
}

TEST_F(Indicators, ActualStartFlowAndScheduleStart) {
    auto wh = Zlecenia(2, 0, 1000);
    Uloz(*wh, Pole(wh->ListaHZlecen[0].get()), 30, 40);
    // This box is 20 long, twice the operation time, so its flow from actual start is 20.
    Uloz(*wh, Pole(wh->ListaHZlecen[1].get()), 5, 25);
    const auto& l = wh->ListaHZlecen;
    EXPECT_EQ(wh->ListaHZlecen[0]->TerminRozpoczeciaReczywisty(), 30);
    // Largest end minus actual start: 25 - 5.
    EXPECT_EQ(M().Fs_eMax(l), 20);
    // 10 for the first order plus 20 for the second.
    EXPECT_EQ(Fs_eSum(l), 30);
    EXPECT_FLOAT_EQ(M().Fs_esr(l), 15.0f);
    // Earliest actual start over the list.
    EXPECT_EQ(TRozpoczeciaHarmonogramu(l), 5);
    std::vector<THZlecenie*> zadne;
    // An empty list yields MaxInt, not 0.
    EXPECT_EQ(TRozpoczeciaHarmonogramu(zadne), MaxInt);
    EXPECT_EQ(MeanIddleTime(*wh), 0.0f);
}

TEST_F(Indicators, ViewOverAReferencingList) {
    auto wh = Zlecenia(2, 0, 10);
    Uloz(*wh, Pole(wh->ListaHZlecen[0].get()), 0, 30);
    Uloz(*wh, Pole(wh->ListaHZlecen[1].get()), 0, 20);
    // A non-owning list of raw pointers holding only the second order.
    std::vector<THZlecenie*> tylkoDrugie{wh->ListaHZlecen[1].get()};
    EXPECT_EQ(M().Cmax(tylkoDrugie, false, false), 20);
    // Only the second order: end 20 minus due 10.
    EXPECT_EQ(M().TSum(tylkoDrugie), 10);
}

TEST_F(Indicators, CycleMeasuresAndTheCycleScore) {
    TStanowisko* s = m->Stanowisko();
    // Two operations on the same station, so each order has two boxes.
    TProcesTech* pt = m->Proces({{s, 10}, {s, 10}});
    m->Zlecenie({pt}, 0, 1000);
    m->Zlecenie({pt}, 0, 1000);
    auto wh = NowyHarmonogram();
    THZlecenie* z0 = wh->ListaHZlecen[0].get();
    THZlecenie* z1 = wh->ListaHZlecen[1].get();
    // Cycle 100: slots of order 0 are [0,100) and [100,200), of order 1 [100,200) and [200,300).
    OS().UstawieniaINI_MZ.MZCykl = 100;
    // This box ends at 90, inside its slot [0, 100).
    Uloz(*wh, Pole(z0, 0), 0, 90);
    // This box ends exactly at its slot end 200, which does not count as overrunning.
    Uloz(*wh, Pole(z0, 1), 90, 200);
    Uloz(*wh, Pole(z1, 0), 100, 200);
    Uloz(*wh, Pole(z1, 1), 200, 300);
    EXPECT_EQ(MZ_LPC(*wh, wh->ListaHZlecen), 0);
    EXPECT_EQ(MZ_SCP(*wh, wh->ListaHZlecen), 0);
    // Without a box ending after its slot the score is the total overrun: 0.
    EXPECT_EQ(MZ_Ocena(*wh), 0.0);

    // Now two boxes overrun: order 0's first by 15, order 1's second by 5.
    Pole(z0, 0)->ListaUzupelnien[0]->ListaZajmowanychTerminow[0].Tzak = 115;
    Pole(z1, 1)->ListaUzupelnien[0]->ListaZajmowanychTerminow[0].Tzak = 305;
    // 115 is 15 past the slot end 100; z0's second box still ends at 200 and is not counted.
    EXPECT_EQ(MZ_LPC(*z0, 100), 1);
    EXPECT_EQ(MZ_SumCP(*z0, 100), 15);
    EXPECT_EQ(MZ_LPC(*z1, 100), 1);
    EXPECT_EQ(MZ_SumCP(*z1, 100), 5);
    EXPECT_EQ(MZ_LPC(*wh, wh->ListaHZlecen), 2);
    EXPECT_EQ(MZ_SCP(*wh, wh->ListaHZlecen), 20);
    // Score weights: 0.4 per overrunning box, 0.4 per unit of total overrun, 0.2 on the mean
    // overrun (20 / 2): 0.8 + 8 + 2 = 10.8.
    EXPECT_DOUBLE_EQ(MZ_Ocena(*wh), 0.4 * 2 + 0.4 * 20 + 0.2 * 20 / 2);

    // A cycle length below 1 puts every slot at 0 with length L.
    EXPECT_EQ(MZ_LPC(*z1, 0), 2);
    EXPECT_EQ(MZ_SumCP(*z1, 0), 305 + 200);
}

TEST_F(Indicators, DeviationFromAReferenceSchedule) {
    TStanowisko* s1 = m->Stanowisko();
    TStanowisko* s2 = m->Stanowisko();
    // Two stations, so the two operations of each order run on different stations.
    TProcesTech* pt = m->Proces({{s1, 10}, {s2, 10}});
    m->Zlecenie({pt}, 0, 1000);
    m->Zlecenie({pt}, 0, 1000);
    // Both schedules come from the same two orders; wh0 serves as the reference.
    auto wh0 = NowyHarmonogram();
    auto wh = NowyHarmonogram();
    for (int i = 0; i < 2; ++i) {
        // Reference layout: order 0 at [0, 10), [10, 20); order 1 at [20, 30), [30, 40).
        Uloz(*wh0, Pole(wh0->ListaHZlecen[i].get(), 0), 20 * i, 20 * i + 10);
        Uloz(*wh0, Pole(wh0->ListaHZlecen[i].get(), 1), 20 * i + 10, 20 * i + 20);
    }
    Uloz(*wh, Pole(wh->ListaHZlecen[0].get(), 0), 0, 10);   // same
    Uloz(*wh, Pole(wh->ListaHZlecen[0].get(), 1), 15, 25);  // moved by 5
    Uloz(*wh, Pole(wh->ListaHZlecen[1].get(), 0), 50, 60);  // moved by 30
    Uloz(*wh, Pole(wh->ListaHZlecen[1].get(), 1), 30, 40);  // same
    // Start differences 5 (10 -> 15) and 30 (20 -> 50).
    EXPECT_EQ(TotalStartingTimeDeviation(*wh, wh0.get()), 35);
    // Two boxes start at a different time than in the reference.
    EXPECT_EQ(TheNumberOfMovedOperations(*wh, wh0.get()), 2);
    // With no reference schedule, both measures are 0.
    EXPECT_EQ(TotalStartingTimeDeviation(*wh, nullptr), 0);
    EXPECT_EQ(TheNumberOfMovedOperations(*wh, nullptr), 0);
    // Compared with itself, the schedule has no deviation.
    EXPECT_EQ(TotalStartingTimeDeviation(*wh, wh.get()), 0);
}

TEST_F(Indicators, CriticalOperationsFollowEachOtherWithoutAGap) {
    TStanowisko* s = m->Stanowisko();
    TProcesTech* pt = m->Proces({{s, 10}});
    // Four single-operation orders on one station.
    for (int i = 0; i < 4; ++i) m->Zlecenie({pt}, 0, 1000);
    auto wh = NowyHarmonogram();
    Uloz(*wh, Pole(wh->ListaHZlecen[0].get()), 0, 10);
    Uloz(*wh, Pole(wh->ListaHZlecen[1].get()), 10, 20);  // touches the first
    Uloz(*wh, Pole(wh->ListaHZlecen[2].get()), 25, 35);  // gap
    Uloz(*wh, Pole(wh->ListaHZlecen[3].get()), 35, 45);  // touches the third
    // Boxes 2 and 4 each start exactly where the box before them ends; the count expected is 2.
    EXPECT_EQ(TheNumberOfCriticalOperations(*wh), 2);
}

}  // namespace
}  // namespace zorv
