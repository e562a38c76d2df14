// Criteria and the single-schedule score on small hand-built schedules.
#include <gtest/gtest.h>

#include <array>

#include "exchange/records.h"
#include "knowledge_test_model.h"

namespace zorv {
namespace {

using testmodel::M;
using testmodel::KnowledgeFixture;
using testmodel::Pole;
using testmodel::Uloz;

class Criteria : public KnowledgeFixture {
   protected:
    void SetUp() override {
        KnowledgeFixture::SetUp();
        st = m->Stanowisko();
        pt = m->Proces({{st, 10}});
    }
    // A schedule of orders with the given due dates, each placed at [start, end).
    // The production orders of earlier calls are kept alive (schedules point to them)
    // but leave the program.
    std::unique_ptr<THarm_RS> Harmonogram(const std::vector<std::array<int32_t, 3>>& zlecenia) {
        for (auto& z : ProgramProdukcji().ListaZlecenP) stare.push_back(std::move(z));
        ProgramProdukcji().ListaZlecenP.clear();
        for (const auto& z : zlecenia) m->Zlecenie({pt}, 0, z[0]);
        auto wh = NowyHarmonogram();
        for (size_t i = 0; i < zlecenia.size(); ++i)
            Uloz(*wh, Pole(wh->ListaHZlecen[i].get()), zlecenia[i][1], zlecenia[i][2]);
        return wh;
    }
    TEkspert& Ekspert(size_t i = 0) { return *BazaKryteriow().ListaEkspertow[i]; }
    static void Wagi(TEkspert& e, std::initializer_list<std::pair<RodzajKryterium, double>> wagi) {
        for (auto& k : e.ListaWszystkichKryteriow) k->Waga = 0;
        for (const auto& [r, w] : wagi) e.ListaWszystkichKryteriow[static_cast<int>(r)]->Waga = w;
    }
    TStanowisko* st = nullptr;
    TProcesTech* pt = nullptr;
    std::vector<std::unique_ptr<TZlecenieProd>> stare;
};

TEST_F(Criteria, DefaultWeightsAndClassNames) {
    const auto& k = Ekspert().ListaWszystkichKryteriow;
    ASSERT_EQ(k.size(), 16u);
    EXPECT_EQ(Ekspert().Nazwa, "Ekspert 1");
    EXPECT_EQ(Ekspert().Waga, 1.0f);
    const double wagi[16] = {1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(k[i]->Waga, wagi[i]) << i;
    EXPECT_STREQ(k[0]->NazwaKlasy(), "TK_C_MAX");
    EXPECT_STREQ(k[15]->NazwaKlasy(), "TK_MZ_LPC");
    EXPECT_EQ(k[15]->Symbol, "TK_MZ_LPC");
}

TEST_F(Criteria, DefaultWeightsWithoutLateOrdersAddOneForTSrAndU) {
    auto wh = Harmonogram({{100, 0, 40}, {100, 40, 60}});
    // Minimum possible indicators all 0: the Cmax and FSr terms give 0, TSr and U (both
    // 0) give their full weight 1 each; n = 4 weights above 0.
    EXPECT_FLOAT_EQ(Ekspert().OcenianieJednegoHarmonogramu(*wh), 2.0f / 4.0f);
    EXPECT_FLOAT_EQ(BazaKryteriow().OcenianieJednegoHarmonogramu(*wh), 0.5f);

    // With the program's minimum possible Cmax and FSr equal to the schedule's the
    // score reaches 1.
    WSK_MINIMALNE& wm = ProgramProdukcji().WskMinMozliwe;
    wm.Cmax = 60;
    wm.FSr = 50;
    EXPECT_FLOAT_EQ(M().FSr(wh->ListaHZlecen), 50.0f);
    EXPECT_FLOAT_EQ(BazaKryteriow().OcenianieJednegoHarmonogramu(*wh), 1.0f);
    wm.Cmax = 30;  // half of the makespan: that term gives 0.5
    EXPECT_FLOAT_EQ(BazaKryteriow().OcenianieJednegoHarmonogramu(*wh), 3.5f / 4.0f);
}

TEST_F(Criteria, NothingPlacedScoresOnlyFromTheLatenessTerms) {
    m->Zlecenie({pt}, 0, 100);
    auto wh = NowyHarmonogram();
    ASSERT_EQ(M().Cmax(wh->ListaHZlecen, false, false), 0);
    ProgramProdukcji().WskMinMozliwe.Cmax = 60;
    ProgramProdukcji().WskMinMozliwe.FSr = 60;
    Wagi(Ekspert(), {{RodzajKryterium::C_MAX, 1},
                     {RodzajKryterium::F_SR, 1},
                     {RodzajKryterium::L_MAX, 2},
                     {RodzajKryterium::E_SR, 0.25},
                     {RodzajKryterium::T_SR, 0.5},
                     {RodzajKryterium::U, 1}});
    // Only Lmax, ESr, TSr and U contribute, each its full weight; n = 6.
    EXPECT_FLOAT_EQ(Ekspert().OcenianieJednegoHarmonogramu(*wh), 3.75f / 6.0f);
}

TEST_F(Criteria, CostAndCycleWeightsCountOnlyInN) {
    auto wh = Harmonogram({{100, 0, 40}});
    Wagi(Ekspert(), {{RodzajKryterium::U, 1}, {RodzajKryterium::K_SUM, 1}, {RodzajKryterium::MZ_LPC, 3}});
    EXPECT_FLOAT_EQ(Ekspert().OcenianieJednegoHarmonogramu(*wh), 1.0f / 3.0f);
    Wagi(Ekspert(), {});
    EXPECT_EQ(Ekspert().OcenianieJednegoHarmonogramu(*wh), 0.0f);  // n = 0
}

TEST_F(Criteria, LateOrdersScoreAgainstTheMinimumPossible) {
    auto wh = Harmonogram({{10, 0, 15}, {100, 15, 25}});  // one order 5 late
    WSK_MINIMALNE& wm = ProgramProdukcji().WskMinMozliwe;
    wm.TSr = 1.25f;  // TSr = 5 / 2 = 2.5
    wm.U = 0.5f;     // U = 1
    Wagi(Ekspert(), {{RodzajKryterium::T_SR, 1}, {RodzajKryterium::U, 2}});
    EXPECT_FLOAT_EQ(Ekspert().OcenianieJednegoHarmonogramu(*wh), (0.5f + 2 * 0.5f) / 2.0f);
}

TEST_F(Criteria, TwoExpertsScoreByWeightOverTheirNumber) {
    auto wh = Harmonogram({{10, 0, 15}});  // one order, 5 late: U = 1, TSr = 5
    WSK_MINIMALNE& wm = ProgramProdukcji().WskMinMozliwe;
    wm.U = 0.8f;
    wm.TSr = 2.0f;
    Wagi(Ekspert(0), {{RodzajKryterium::U, 1}});  // scores 0.8 / 1
    TEkspert* e2 = BazaKryteriow().DodajEksperta();
    EXPECT_EQ(e2->Nazwa, "Ekspert 2");
    Wagi(*e2, {{RodzajKryterium::T_SR, 1}});  // scores 2 / 5 = 0.4
    e2->Waga = 3;
    EXPECT_FLOAT_EQ(Ekspert(0).OcenianieJednegoHarmonogramu(*wh), 0.8f);
    EXPECT_FLOAT_EQ(e2->OcenianieJednegoHarmonogramu(*wh), 0.4f);
    EXPECT_FLOAT_EQ(BazaKryteriow().OcenianieJednegoHarmonogramu(*wh), 1.0f);  // (0.8 + 3 x 0.4) / 2
    EXPECT_FLOAT_EQ(BazaKryteriow().SumaWagEkspertow(), 4.0f);
}

TEST_F(Criteria, NoExpertScoresZero) {
    auto wh = Harmonogram({{100, 0, 40}});
    BazaKryteriow().ListaEkspertow.clear();
    EXPECT_EQ(BazaKryteriow().OcenianieJednegoHarmonogramu(*wh), 0.0f);
}

TEST_F(Criteria, WeightsFromTheCriteriaRecord) {
    TKryteriaOcen k;
    k.Cmax = Currency::FromInt(2);
    k.Lsr = Currency::FromDouble(0.5);
    k.U = Currency::FromRaw(1234);  // 0.1234
    auto& kr = Ekspert().ListaWszystkichKryteriow;
    kr[11]->Waga = 7;  // cost criteria keep their weights
    EXPECT_TRUE(BazaKryteriow().Ekspert_WczytajDaneCorvane(k));
    EXPECT_EQ(kr[0]->Waga, 2.0);
    EXPECT_EQ(kr[3]->Waga, 0.0);  // FSr: 0 in the record
    EXPECT_EQ(kr[5]->Waga, 0.5);
    EXPECT_DOUBLE_EQ(kr[10]->Waga, 0.1234);
    EXPECT_EQ(kr[11]->Waga, 7.0);
    BazaKryteriow().ListaEkspertow.clear();
    EXPECT_TRUE(BazaKryteriow().Ekspert_WczytajDaneCorvane(k));  // nothing to change
}

TEST_F(Criteria, GroupLookupFallsBackToTheSecondGroup) {
    TBaza_Kryteriow& b = BazaKryteriow();
    ASSERT_EQ(b.ListaGrupKryteriowOceny.size(), 4u);
    EXPECT_EQ(b.GrupaKryteriowOceny(3)->Nazwa, "Zlecenia backward");
    EXPECT_FALSE(b.GrupaKryteriowOceny(3)->bCmax);
    EXPECT_EQ(b.GrupaKryteriowOceny(99)->Idi, 1);
    EXPECT_EQ(b.GrupaKryteriowOceny(-1)->Idi, 1);
}

TEST_F(Criteria, OrdersAreRegisteredInTheirGroups) {
    auto wh = Harmonogram({{100, 0, 10}, {100, 10, 20}, {100, 20, 30}});
    ProgramProdukcji().ListaZlecenP[0]->IdGrupyKryteriowOceny = 2;
    ProgramProdukcji().ListaZlecenP[2]->IdGrupyKryteriowOceny = 77;
    TBaza_Kryteriow& b = BazaKryteriow();
    b.GrupaKryteriowOceny(0)->ListaZlecen.push_back(nullptr);  // cleared first
    b.RejestracjaZlecenWGrupachKryteriow(*wh);
    EXPECT_TRUE(b.GrupaKryteriowOceny(0)->ListaZlecen.empty());
    EXPECT_EQ(b.GrupaKryteriowOceny(1)->ListaZlecen,
              (std::vector<THZlecenie*>{wh->ListaHZlecen[1].get(), wh->ListaHZlecen[2].get()}));
    EXPECT_EQ(b.GrupaKryteriowOceny(2)->ListaZlecen, (std::vector<THZlecenie*>{wh->ListaHZlecen[0].get()}));
    // A group's list measures through the same indicators.
    EXPECT_EQ(M().Cmax(b.GrupaKryteriowOceny(1)->ListaZlecen, false, false), 30);
}

TEST_F(Criteria, MinimumOverAListOfSchedules) {
    auto a = Harmonogram({{100, 0, 40}, {10, 40, 60}});
    auto b = Harmonogram({{100, 0, 30}, {10, 30, 50}});
    std::vector<THarm_RS*> l{a.get(), b.get()};
    EXPECT_EQ(BazaKryteriow().minCmax(l), 50);
    EXPECT_EQ(BazaKryteriow().minTmax(l), 40);
    EXPECT_FLOAT_EQ(BazaKryteriow().minCSr(l), 40.0f);
    EXPECT_FLOAT_EQ(BazaKryteriow().minU(l), 1.0f);
    EXPECT_EQ(BazaKryteriow().minEmax(l), 60);
    EXPECT_EQ(BazaKryteriow().minKsum(l), 0);
    std::vector<THarm_RS*> pusta;
    EXPECT_EQ(BazaKryteriow().minCmax(pusta), 0);
}

TEST_F(Criteria, RatingAgainstTheCurrentList) {
    auto a = Harmonogram({{100, 0, 40}, {10, 40, 60}});  // Cmax 60, Tmax 50
    auto b = Harmonogram({{100, 0, 30}, {10, 30, 50}});  // Cmax 50, Tmax 40
    THarm_RS* pa = a.get();
    THarm_RS* pb = b.get();
    Historia().BLH.push_back(std::move(a));
    Historia().BLH.push_back(std::move(b));
    const auto& kr = Ekspert().ListaWszystkichKryteriow;
    const TKryterium_Oceny& cmax = *kr[0];
    EXPECT_FLOAT_EQ(cmax.WskaznikOceny(*pa, false), 50.0f / 60.0f);
    EXPECT_FLOAT_EQ(cmax.WskaznikOceny(*pb, false), 1.0f);
    EXPECT_FLOAT_EQ(kr[6]->WskaznikOceny(*pa, true), 40.0f / 50.0f);
    // Emax 60 and 70: the smallest over the list rates the other.
    EXPECT_FLOAT_EQ(kr[8]->WskaznikOceny(*pa, false), 1.0f);
    EXPECT_FLOAT_EQ(kr[8]->WskaznikOceny(*pb, false), 60.0f / 70.0f);
    // An indicator at 0 rates 0.
    auto zero = Harmonogram({{100, 0, 40}});
    EXPECT_EQ(kr[6]->WskaznikOceny(*zero, false), 0.0f);
    // U: both have one late order.
    EXPECT_FLOAT_EQ(kr[10]->WskaznikOceny(*pa, false), 1.0f);
    EXPECT_FLOAT_EQ(kr[15]->WskaznikOceny(*pa, false), 1.0f);
}

TEST_F(Criteria, RatingAgainstTheLastAcceptedSchedule) {
    auto r = Harmonogram({{10, 0, 40}, {10, 40, 60}});    // Cmax 60, Tmax 50, Emax 0, U 2
    auto wh = Harmonogram({{100, 0, 45}, {10, 45, 75}});  // Cmax 75, Tmax 65, Emax 55, U 1
    Historia().HistoriaZmianHarmonogramu.push_back(std::move(r));
    const auto& kr = Ekspert().ListaWszystkichKryteriow;
    // 2 - 75 / 60: below 1 for a worse schedule; clamped to [0, 1] except for Cmax.
    EXPECT_FLOAT_EQ(kr[0]->WskaznikOceny(*wh, false), 2.0f - 75.0f / 60.0f);
    EXPECT_FLOAT_EQ(kr[0]->WyznaczanieOcenyCzastkowej(*wh, false), 2.0f - 75.0f / 60.0f);
    // Tmax 65 against 50.
    EXPECT_FLOAT_EQ(kr[6]->WskaznikOceny(*wh, false), 2.0f - 65.0f / 50.0f);
    // Earliness 0 in the reference: rating 0.
    EXPECT_EQ(kr[8]->WskaznikOceny(*wh, false), 0.0f);
    // U gives U of wh, MZ_LPC gives U of the reference.
    EXPECT_EQ(kr[10]->WskaznikOceny(*wh, false), 1.0f);
    EXPECT_EQ(kr[15]->WskaznikOceny(*wh, false), 2.0f);
    // With SDN the history is ignored: the current list is empty, so wh rates itself.
    EXPECT_FLOAT_EQ(kr[0]->WskaznikOceny(*wh, true), 1.0f);

    // An improvement rates above 1; only Cmax and the costs stay unclamped.
    auto lepszy = Harmonogram({{100, 0, 30}, {10, 30, 40}});  // Cmax 40, Tmax 30
    EXPECT_FLOAT_EQ(kr[0]->WyznaczanieOcenyCzastkowej(*lepszy, false), 2.0f - 40.0f / 60.0f);
    EXPECT_FLOAT_EQ(kr[6]->WyznaczanieOcenyCzastkowej(*lepszy, false), 1.0f);
}

TEST_F(Criteria, SetComparisonAggregatesExperts) {
    auto a = Harmonogram({{100, 0, 40}, {10, 40, 60}});
    auto b = Harmonogram({{100, 0, 30}, {10, 30, 50}});
    Historia().BLH.push_back(std::move(a));
    Historia().BLH.push_back(std::move(b));
    TEkspert& e = Ekspert();
    auto& kr = e.ListaWszystkichKryteriow;
    e.ListaWybranychKryteriow = {kr[0].get(), kr[6].get()};  // Cmax (weight 1), Tmax (weight 0 -> 2)
    kr[6]->Waga = 2;
    TBaza_Kryteriow& base = BazaKryteriow();
    base.OcenianieZbioruHarmonogramow(Historia().BLH);
    ASSERT_EQ(base.OcenaHZagr.size(), 2u);
    const float ca = 50.0f / 60.0f, ta = 40.0f / 50.0f;
    EXPECT_FLOAT_EQ(kr[0]->OcenaH[0].Czastkowa, ca);
    EXPECT_FLOAT_EQ(kr[6]->OcenaH[0].CzastkowaWazona, 2 * ta);
    EXPECT_FLOAT_EQ(e.OcenaHZagrE[0].Czastkowa, (ca + ta) / 2);
    EXPECT_FLOAT_EQ(e.OcenaHZagrE[0].CzastkowaWazona, ca + 2 * ta);
    EXPECT_FLOAT_EQ(base.OcenaHZagr[0].Czastkowa, (ca + ta) / 2);
    EXPECT_FLOAT_EQ(base.OcenaHZagr[0].CzastkowaWazona, ca + 2 * ta);
    EXPECT_FLOAT_EQ(base.OcenaHZagr[1].Czastkowa, 1.0f);
    EXPECT_FLOAT_EQ(base.OcenaHZagr[1].CzastkowaWazona, 3.0f);
}

}  // namespace
}  // namespace zorv
