/*
 * Tests the coverage routines that work on lists of time slots: joins that add capacities into a
 * step function, intersections that clip slots, cuts and updates of free and taken capacity,
 * trimming before a time, group surplus and ordering, and completion estimates. Small hand-built
 * lists check exact slots. Randomized cases with fixed seeds compare the merge join with the
 * general join, and the intersection with a pairwise definition. T builds one slot, and Kroki
 * reduces a list to start, end and capacity so that expectations compare only those three fields.
 */
#include "engine/coverage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace zorv {
namespace {

// Builds the slot [a,b) of capacity poj. A negative wolna means fully free, so T(0,10,2) has
// Poj_Wolna 2 and Poj_Zajeta 0.
TTermin T(int32_t a, int32_t b, int32_t poj, int32_t wolna = -1, int32_t zajeta = 0) {
    TTermin t;
    t.Trozp = a;
    t.Tzak = b;
    t.Pojemnosc = poj;
    t.Poj_Wolna = wolna < 0 ? poj : wolna;
    t.Poj_Zajeta = zajeta;
    return t;
}

std::vector<std::tuple<int32_t, int32_t, int32_t>> Kroki(const ListaTerminow& l) {
    std::vector<std::tuple<int32_t, int32_t, int32_t>> r;
    for (const auto& t : l) r.emplace_back(t.Trozp, t.Tzak, t.Pojemnosc);
    return r;
}

TEST(Coverage, CapacityJoinGivesTheStepFunction) {
    ListaTerminow baza;
    DolaczListeTerminow_do_Listy_V2({T(0, 10, 1)}, baza, 0, MaxInt);
    DolaczListeTerminow_do_Listy_V2({T(5, 15, 1)}, baza, 0, MaxInt);
    using K = std::tuple<int32_t, int32_t, int32_t>;
    // [0,10) and [5,15), each of capacity 1, overlap on [5,10), where the capacities add to 2, so
    // the join gives three steps.
    EXPECT_EQ(Kroki(baza), (std::vector<K>{{0, 5, 1}, {5, 10, 2}, {10, 15, 1}}));
    // Free capacity adds over the overlap too: 1 + 1.
    EXPECT_EQ(baza[1].Poj_Wolna, 2);
}

TEST(Coverage, CapacityJoinOfSeveralListsAndTheWindow) {
    ListaTerminow baza;
    DolaczListeTerminow_do_Listy_V2({T(0, 10, 2), T(20, 30, 1)}, baza, 0, MaxInt);
    DolaczListeTerminow_do_Listy_V2({T(5, 25, 1), T(40, 50, 1)}, baza, 0, 35);  // [40,50) is outside
    using K = std::tuple<int32_t, int32_t, int32_t>;
    // Tracing the second join against the window [0,35): [0,5) keeps 2, [5,10) gets 2+1, [10,20)
    // has only the new slot, [20,25) gets 1+1 and [25,30) keeps 1.
    EXPECT_EQ(Kroki(baza), (std::vector<K>{{0, 5, 2}, {5, 10, 3}, {10, 20, 1}, {20, 25, 2}, {25, 30, 1}}));
}

// Sorted, disjoint lists (touching slots, shared bounds, saturating capacities, taken
// parts and work) joined by the merge must give exactly the slots the general
// slot-by-slot join gives, field by field.
TEST(Coverage, MergeJoinMatchesTheGeneralJoin) {
    // The fixed seed makes the 3000 cases the same on every run, so a failing case is found again
    // by its number.
    std::mt19937 los(7);
    auto lista = [&](int ile) {
        ListaTerminow l;
        int32_t t = static_cast<int32_t>(los() % 4);
        for (int k = 0; k < ile; ++k) {
            t += static_cast<int32_t>(los() % 3) * 2;  // often touching the previous slot
            int32_t dl = 1 + static_cast<int32_t>(los() % 6);
            // About one slot in nine gets capacity MaxInt, so the joins meet saturating sums. The
            // free capacity is poj or poj minus 1.
            int32_t poj = los() % 9 == 0 ? MaxInt : 1 + static_cast<int32_t>(los() % 3);
            TTermin s = T(t, t + dl, poj, poj - static_cast<int32_t>(los() % 2), static_cast<int32_t>(los() % 2));
            s.tjZuzyty = static_cast<int32_t>(los() % 5);
            s.Typ = static_cast<uint16_t>(los() % 3);
            s.HPoleB_tRozp = t - 1;
            l.push_back(s);
            t += dl;
        }
        return l;
    };
    for (int przypadek = 0; przypadek < 3000; ++przypadek) {
        ListaTerminow baza = lista(static_cast<int>(los() % 7));
        ListaTerminow nowa = lista(static_cast<int>(los() % 7));
        // In about a third of the cases the window starts after 0, and in about a third it ends
        // before MaxInt. ddo may equal od.
        int32_t od = los() % 3 == 0 ? static_cast<int32_t>(los() % 20) : 0;
        int32_t ddo = los() % 3 == 0 ? od + static_cast<int32_t>(los() % 30) : MaxInt;
        // The general join runs on a copy, so both joins start from the same base list.
        ListaTerminow ogolnie = baza;
        DolaczListeTerminow_Ogolnie(nowa, ogolnie, od, ddo);
        DolaczListeTerminow_do_Listy_V2(nowa, baza, od, ddo);
        ASSERT_EQ(baza, ogolnie) << "case " << przypadek;
    }
}

TEST(Coverage, SaturatingJoinOpensAWindow) {
    TPTGrupy g;
    g.ListaPokryciaTerminow = {T(0, 10, 1)};
    g.LuzujListePokryciaTerminowWPrzedziale(5, 20);
    // Opening [5,20) over [0,10) of capacity 1 gives [0,5), the saturated [5,10) and [10,20).
    ASSERT_EQ(g.ListaPokryciaTerminow.size(), 3u);
    EXPECT_EQ(g.ListaPokryciaTerminow[1].Pojemnosc, MaxInt);  // 1 + MaxInt saturates
    EXPECT_EQ(g.ListaPokryciaTerminow[2].Trozp, 10);
}

TEST(Coverage, IntersectionClipsOwnSlots) {
    ListaTerminow a = {T(0, 10, 2), T(20, 30, 3)};
    IloczynList(a, {T(5, 25, 1)});
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(Kroki(a), (std::vector<std::tuple<int32_t, int32_t, int32_t>>{{5, 10, 2}, {20, 25, 3}}));
}

// The intersection is, for each own slot in turn, a clipped copy for every slot of the
// other list it overlaps, the whole sorted stably by start: own lists in and out of
// order against sorted disjoint lists give exactly that.
TEST(Coverage, IntersectionMatchesThePairwiseDefinition) {
    std::mt19937 los(11);
    for (int przypadek = 0; przypadek < 2000; ++przypadek) {
        ListaTerminow wlasna, inna;
        for (int k = static_cast<int>(los() % 6); k > 0; --k) {
            int32_t a = static_cast<int32_t>(los() % 40);
            TTermin t = T(a, a + 1 + static_cast<int32_t>(los() % 12), 1 + static_cast<int32_t>(los() % 3));
            t.tjZuzyty = static_cast<int32_t>(los() % 7);
            wlasna.push_back(t);
        }
        // Half the cases keep the own list in random order, with overlaps allowed. The other half
        // sort it stably by start.
        if (los() % 2) std::stable_sort(wlasna.begin(), wlasna.end(), [](auto& x, auto& y) { return x.Trozp < y.Trozp; });
        // The other list is sorted and disjoint: each slot starts after the previous end, plus a
        // gap of 0 to 3.
        for (int32_t t = static_cast<int32_t>(los() % 5), k = static_cast<int32_t>(los() % 6); k > 0; --k) {
            int32_t dl = 1 + static_cast<int32_t>(los() % 8);
            inna.push_back(T(t, t + dl, 1));
            t += dl + static_cast<int32_t>(los() % 4);
        }
        // The expected result is built straight from the definition: a clipped copy of each own
        // slot for each overlapping slot, keeping the own slot's other fields.
        ListaTerminow oczekiwana;
        for (const auto& a : wlasna)
            for (const auto& b : inna)
                if (std::max(a.Trozp, b.Trozp) < std::min(a.Tzak, b.Tzak)) {
                    TTermin c = a;
                    c.Trozp = std::max(a.Trozp, b.Trozp);
                    c.Tzak = std::min(a.Tzak, b.Tzak);
                    oczekiwana.push_back(c);
                }
        std::stable_sort(oczekiwana.begin(), oczekiwana.end(), [](auto& x, auto& y) { return x.Trozp < y.Trozp; });
        IloczynList(wlasna, inna);
        ASSERT_EQ(wlasna, oczekiwana) << "case " << przypadek;
    }
}

TEST(Coverage, CutsAndUpdates) {
    ListaTerminow l = {T(0, 10, 2), T(10, 20, 2)};
    // Cutting at 5 and 15 splits the two slots into [0,5), [5,10), [10,15) and [15,20).
    PodzielTerminyWgAB(l, 5, 15);
    EXPECT_EQ(l.size(), 4u);
    AktualizacjaListy(l, T(3, 12, 0), 1, true);
    // [0,3) untouched, [3,5) [5,10) [10,12) lose one free unit, [12,15) [15,20) untouched
    ASSERT_EQ(l.size(), 6u);
    EXPECT_EQ(l[0].Poj_Wolna, 2);
    EXPECT_EQ(l[1].Poj_Wolna, 1);
    EXPECT_EQ(l[1].Poj_Zajeta, 1);
    EXPECT_EQ(l[3].Tzak, 12);
    EXPECT_EQ(l[4].Poj_Wolna, 2);
    // Removing [4,11) cuts at 4 and 11 and drops what lies inside: [3,5) becomes [3,4), [5,10)
    // goes, and [10,12) becomes [11,12).
    UsunTerminZlisty(l, T(4, 11, 0));
    EXPECT_EQ(Kroki(l), (std::vector<std::tuple<int32_t, int32_t, int32_t>>{{0, 3, 2}, {3, 4, 2}, {11, 12, 2}, {12, 15, 2}, {15, 20, 2}}));
}

TEST(Coverage, TrimmingBeforeOdKeepsTheShareOfWork) {
    TPTGrupy g;
    TPTZasobu* z = g.DodajPTZasobu(nullptr, nullptr);
    TTermin a = T(0, 10, 1);
    a.tjZuzyty = 10;
    TTermin b = T(10, 20, 1);
    b.tjZuzyty = 5;
    z->ListaPokryciaTerminow = {a, b};
    // [0,10) ends before 15 and is dropped. [10,20) is cut to [15,20) and keeps its share of the
    // work for the remaining length.
    g.UsunTerminyPrzedOd(15);
    ASSERT_EQ(z->ListaPokryciaTerminow.size(), 1u);
    EXPECT_EQ(z->ListaPokryciaTerminow[0].Trozp, 15);
    EXPECT_EQ(z->ListaPokryciaTerminow[0].tjZuzyty, 2);  // Round(5 * 5 / 10) = Round(2.5) = 2
}

TEST(Coverage, SurplusAndGroupOrdering) {
    TMapaTerminow m;
    TPTGrupy* g1 = m.DodajPTGrupy(nullptr, nullptr);
    TPTGrupy* g2 = m.DodajPTGrupy(nullptr, nullptr);
    g1->ListaPokryciaTerminow = {T(0, 10, 3), T(10, 30, 1)};
    g2->ListaPokryciaTerminow = {};
    // The surplus is the capacity weighted by time over the covered span: 10/30*3 + 20/30*1 = 5/3.
    // An empty list gives -1.
    g1->WyznaczNadwyzkePonadWymaganaPojemnosc();
    g2->WyznaczNadwyzkePonadWymaganaPojemnosc();
    EXPECT_NEAR(static_cast<double>(g1->Nadwyzka), 10.0 / 30 * 3 + 20.0 / 30 * 1, 1e-12);
    EXPECT_EQ(g2->Nadwyzka, -1);
    // Sorting by surplus puts g2, with -1, before g1, with 5/3.
    m.SortujWgNadwyzki(nullptr, true);
    EXPECT_EQ(m.ListaPTGrup.front().get(), g2);
    EXPECT_EQ(m.WyznaczZbiorczaMapePokryciaTerminow(), 0);  // intersection with an empty group
}

TEST(Coverage, CompletionEstimateForwardsAndBackwards) {
    TPTZasobu z;
    z.ListaPokryciaTerminow = {T(0, 10, 1), T(20, 30, 1)};
    // Forwards, 15 units take all of [0,10) and then 5 units of [20,30), so the estimate ends at
    // 25.
    z.ObliczWskaznik1(15, true);
    EXPECT_EQ(z.WDSort1, 25);
    z.ObliczWskaznik1(25, true);
    EXPECT_EQ(z.WDSort1, 35);  // slots do not suffice: last end + what remains
    // Backwards from the end, 10 units come from [20,30) and 5 from [0,10), so the latest start is
    // 5.
    z.ObliczWskaznik1(15, false);
    EXPECT_EQ(z.WDSort1, -5);  // latest start 5, negated
}

}  // namespace
}  // namespace zorv
