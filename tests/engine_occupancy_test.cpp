#include "engine/occupancy.h"
#include "engine/pointer_counts.h"
#include "engine/resources.h"

#include <gtest/gtest.h>

#include <random>
#include <tuple>

namespace zorv {
namespace {

struct Slot {
    int32_t a, b, ile;
    bool kal;
};

ListaZajetosci Zbuduj(const std::vector<Slot>& sloty) {
    ListaZajetosci l;
    for (const auto& s : sloty) l.DodajSlot(s.a, s.b, s.ile, s.kal);
    return l;
}

TEST(Occupancy, ClearedListCoversTheWholeAxis) {
    ListaZajetosci l;
    ASSERT_EQ(l.Rozmiar(), 1u);
    EXPECT_EQ(l[0], THPole_B(0, MaxInt, 0, 0, true, false));
    EXPECT_TRUE(l.SprawdzNiezmienniki());
}

TEST(Occupancy, SlotAtAnExistingBoundaryCutsNothingThere) {
    ListaZajetosci l;
    l.DodajSlot(10, 20, 1, false);
    ASSERT_EQ(l.Rozmiar(), 3u);
    l.DodajSlot(20, 30, 1, false);  // starts exactly at a boundary: only 30 is new
    ASSERT_EQ(l.Rozmiar(), 4u);
    EXPECT_EQ(l[1], THPole_B(10, 20, 1, 0, false, false));
    EXPECT_EQ(l[2], THPole_B(20, 30, 1, 0, false, false));
    EXPECT_EQ(l[3], THPole_B(30, MaxInt, 0, 0, true, false));
    l.DodajSlot(0, 5, 1, false);  // at the start of the axis: only 5 is new
    EXPECT_EQ(l.Rozmiar(), 5u);
    EXPECT_TRUE(l.SprawdzNiezmienniki());
}

TEST(Occupancy, BreakTakesTheWholeCapacityAsCalendarUnits) {
    ListaZajetosci l;
    l.DodajSlot(100, 200, 3, true);   // a break on a workstation of capacity 3
    l.DodajSlot(150, 250, 1, false);  // an operation
    ASSERT_EQ(l.Rozmiar(), 5u);
    EXPECT_EQ(l[1], THPole_B(100, 150, 0, 3, true, false));
    EXPECT_EQ(l[2], THPole_B(150, 200, 1, 3, false, false));
    EXPECT_EQ(l[3], THPole_B(200, 250, 1, 0, false, false));
}

TEST(Occupancy, EmptyAndOutOfRangeSlotsOnlyCut) {
    ListaZajetosci l;
    l.DodajSlot(50, 50, 1, false);
    EXPECT_EQ(l.Rozmiar(), 2u);
    l.DodajSlot(-10, 0, 1, false);
    l.DodajSlot(MaxInt, MaxInt, 1, false);
    EXPECT_EQ(l.Rozmiar(), 2u);
    EXPECT_EQ(l[0].LiczbaZajPrzezOp, 0);
    EXPECT_TRUE(l.SprawdzNiezmienniki());
}

// Taking slots off keeps the list exactly equal to a list built from the remaining
// slots only, whatever the order of additions and removals.
TEST(Occupancy, RemovingSlotsEqualsRebuildingFromTheRest) {
    std::mt19937 rng(7);
    for (int proba = 0; proba < 500; ++proba) {
        std::vector<Slot> sloty;
        int n = 1 + static_cast<int>(rng() % 12);
        for (int i = 0; i < n; ++i) {
            int32_t a = static_cast<int32_t>(rng() % 40);
            int32_t b = static_cast<int32_t>(rng() % 40);
            if (rng() % 5 == 0) b = a;  // empty slot
            if (rng() % 7 == 0) std::swap(a, b);
            sloty.push_back({a, b, 1 + static_cast<int32_t>(rng() % 3), rng() % 3 == 0});
        }
        ListaZajetosci l = Zbuduj(sloty);
        std::vector<Slot> reszta = sloty;
        while (!reszta.empty()) {
            size_t k = rng() % reszta.size();
            l.UsunSlot(reszta[k].a, reszta[k].b, reszta[k].ile, reszta[k].kal);
            reszta.erase(reszta.begin() + static_cast<std::ptrdiff_t>(k));
            ListaZajetosci wzor = Zbuduj(reszta);
            ASSERT_EQ(l, wzor) << "trial " << proba;
            ASSERT_TRUE(l.SprawdzNiezmienniki());
        }
    }
}

// A walk forwards that keeps its place in the index of free intervals finds the same
// next free interval as a search over the whole index, whether it visits every busy
// interval or jumps ahead.
TEST(Occupancy, WalkingToTheNextFreeIntervalFindsWhatTheSearchFinds) {
    std::mt19937 rng(5);
    for (int proba = 0; proba < 300; ++proba) {
        std::vector<Slot> sloty;
        for (int i = 0, n = static_cast<int>(rng() % 60); i < n; ++i) {
            int32_t a = static_cast<int32_t>(rng() % 400);
            sloty.push_back({a, a + 1 + static_cast<int32_t>(rng() % 30), 1 + static_cast<int32_t>(rng() % 2), rng() % 4 == 0});
        }
        ListaZajetosci l = Zbuduj(sloty);
        l.UstawProgWolnych(static_cast<int32_t>(rng() % 3));
        size_t kursor = 0;
        for (size_t i = rng() % 3; i < l.Rozmiar(); i += 1 + rng() % 4) {
            size_t n = l.NastepnyWolny(i);
            ASSERT_EQ(l.NastepnyWolnyOd(i, kursor), n) << "trial " << proba << ", interval " << i;
            if (rng() % 2 && n > i) i = n - 1;
        }
    }
}

TEST(Occupancy, LookupsByBinarySearch) {
    ListaZajetosci l;
    l.DodajSlot(10, 20, 1, false);
    l.DodajSlot(30, 40, 1, false);
    EXPECT_EQ(l.Indeks(0), 0u);
    EXPECT_EQ(l.Indeks(10), 1u);
    EXPECT_EQ(l.Indeks(19), 1u);
    EXPECT_EQ(l.Indeks(35), 3u);
    EXPECT_EQ(l.Indeks(-1), l.Rozmiar());
    EXPECT_EQ(l.PierwszyKonczacySiePo(20), 2u);
    EXPECT_EQ(l.PierwszyKonczacySiePo(19), 1u);
}

}  // namespace
}  // namespace zorv

// The per-resource counts of boxes and operations: every count survives the table
// growing many times, addresses never added count 0, and clearing forgets them all.
TEST(LicznikWskaznikow, CountsSurviveGrowthTakingOffAndClearing) {
    std::vector<int> obiekty(5000);
    zorv::LicznikWskaznikow<int> l;
    for (size_t i = 0; i < obiekty.size(); ++i)
        for (size_t k = 0; k <= i % 3; ++k) l.Dodaj(&obiekty[i]);
    l.Dodaj(nullptr);
    EXPECT_EQ(l.Rozmiar(), obiekty.size());
    for (size_t i = 0; i < obiekty.size(); ++i) ASSERT_EQ(l.Ile(&obiekty[i]), int(i % 3) + 1) << i;
    int poza = 0;
    EXPECT_EQ(l.Ile(&poza), 0);
    EXPECT_FALSE(l.Zawiera(nullptr));
    // Taking counts off: to zero the key reads as absent, the others keep theirs, and a
    // key never added stays absent.
    for (size_t i = 0; i < obiekty.size(); i += 2)
        for (size_t k = 0; k <= i % 3; ++k) l.Odejmij(&obiekty[i]);
    l.Odejmij(&poza);
    for (size_t i = 0; i < obiekty.size(); ++i)
        ASSERT_EQ(l.Ile(&obiekty[i]), i % 2 == 0 ? 0 : int(i % 3) + 1) << i;
    EXPECT_FALSE(l.Zawiera(&obiekty[0]));
    EXPECT_EQ(l.Ile(&poza), 0);
    l.Odejmij(&obiekty[0]);  // not below zero
    l.Dodaj(&obiekty[0]);
    EXPECT_EQ(l.Ile(&obiekty[0]), 1);
    l.Wyczysc();
    EXPECT_EQ(l.Rozmiar(), 0u);
    EXPECT_FALSE(l.Zawiera(&obiekty[0]));
    l.Dodaj(&obiekty[7]);
    EXPECT_EQ(l.Ile(&obiekty[7]), 1);
}

namespace zorv {
namespace {

// A resource's template list is the occupancy as it was when the template was last taken,
// whatever happened to the working list since (slots added or taken off, the list rebuilt)
// and whenever it is read.
TEST(TemplateList, ReadsBackTheOccupancyOfTheLastTemplate) {
    std::mt19937 rng(11);
    for (int proba = 0; proba < 200; ++proba) {
        THStanowisko r(nullptr);
        r.Zajetosc.Czysc(true, true);
        r.Zajetosc.UstawProgWolnych(0);
        std::vector<Slot> sloty;
        ListaZajetosci oczekiwana = r.Zajetosc;
        r.ZapamietajWzorzec();
        for (int krok = 0; krok < 40; ++krok) {
            const unsigned co = rng() % 10;
            if (co < 5 || sloty.empty()) {
                Slot s{static_cast<int32_t>(rng() % 50), 0, 1, rng() % 4 == 0};
                s.b = s.a + 1 + static_cast<int32_t>(rng() % 10);
                r.Zajetosc.DodajSlot(s.a, s.b, s.ile, s.kal);
                sloty.push_back(s);
            } else if (co < 7) {
                const size_t k = rng() % sloty.size();
                r.Zajetosc.UsunSlot(sloty[k].a, sloty[k].b, sloty[k].ile, sloty[k].kal);
                sloty.erase(sloty.begin() + static_cast<std::ptrdiff_t>(k));
            } else if (co < 8) {
                // rebuilt from its slots: a new lineage with the same intervals
                r.Zajetosc.Czysc(true, true);
                r.Zajetosc.UstawProgWolnych(0);
                for (const Slot& s : sloty) r.Zajetosc.DodajSlot(s.a, s.b, s.ile, s.kal);
            } else if (co < 9) {
                r.ZapamietajWzorzec();
                oczekiwana = r.Zajetosc;
            } else {
                ASSERT_EQ(r.ListaZajetosciWzorcowa(), oczekiwana) << "trial " << proba << " step " << krok;
            }
        }
        r.ZapamietajWzorzec();
        ASSERT_EQ(r.ListaZajetosciWzorcowa(), r.Zajetosc) << "trial " << proba;
    }
}

}  // namespace
}  // namespace zorv
