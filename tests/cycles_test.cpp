// Cycle search over the input relations: the fast search against a plain recursive
// depth-first search written out as a reference, the edge cases that matter, and the
// running time on long chains and wide acyclic lattices.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "control/intake.h"
#include "exchange/records.h"

namespace zorv {
namespace {

using Petle = std::vector<std::vector<const TRelacja*>>;

// ---------------------------------------------------------------------------------
// The literal procedure, transcribed as written (recursive; exponential on branching
// acyclic groups, so only for small inputs).

class Literalnie {
   public:
    // Keeps only a reference to the data set, so the data must outlive this object; all search
    // state lives in the three vectors at the end of the class.
    explicit Literalnie(const TDaneWejsciowe& dane) : dane_(dane) {}

    // Splits the relations into connected groups. W_ starts as all relations in input order. Each
    // round takes the first remaining relation as the seed, and Link moves every relation
    // reachable through shared operations from W_ into G_. Every relation leaves W_ exactly once,
    // so each ends up in exactly one group, with the seed first.
    std::vector<std::vector<const TRelacja*>> Grupy() {
        W_.clear();
        for (const auto& r : ItemsOf(dane_.Relacje)) W_.push_back(r.get());
        std::vector<std::vector<const TRelacja*>> grupy;
        while (!W_.empty()) {
            const TRelacja* r = W_.front();
            W_.erase(W_.begin());
            // G_ is reset for each group while W_ carries over, so relations already grouped never
            // become seeds.
            G_.clear();
            G_.push_back(r);
            Link(r);
            grupy.push_back(G_);
        }
        return grupy;
    }

    // Reports at most one cycle per group. Groups are visited from the last formed to the first,
    // and groups of one relation are skipped. Within a group, each relation in group order is
    // tried as the start until Podazaj closes a cycle.
    Petle Szukaj() {
        Petle wynik;
        if (!dane_.Relacje) return wynik;
        auto grupy = Grupy();
        // The index is signed so the count-down ends after group 0; with no groups it starts at -1
        // and the body never runs.
        for (int g = static_cast<int>(grupy.size()) - 1; g >= 0; --g) {
            const auto& grupa = grupy[g];
            // A lone relation, even a self-relation such as 5>5, is never reported; only inside a
            // larger group does it count as a cycle.
            if (grupa.size() == 1) continue;
            for (const TRelacja* s : grupa) {
                // The path always begins with the start relation; Podazaj then looks for relations
                // whose predecessor is that relation's successor.
                sciezka_.assign(1, s);
                if (Podazaj(grupa, s->OperacjaNad)) {
                    wynik.push_back(sciezka_);
                    break;
                }
            }
        }
        return wynik;
    }

   private:
    enum Rodzaj { kLink, kAfter, kBefore };

    // For p = 1>2, the relation 2>5 matches kLink and kAfter, 0>1 matches kLink and kBefore, and
    // 1>3 matches neither. This is why relations sharing only a predecessor stay in separate
    // groups.
    static bool Pasuje(Rodzaj rodzaj, const TRelacja* p, const TRelacja* x) {
        if (x == p) return false;
        switch (rodzaj) {
            case kLink: return x->OperacjaPod == p->OperacjaNad || x->OperacjaNad == p->OperacjaPod;
            case kAfter: return x->OperacjaPod == p->OperacjaNad;
            case kBefore: return x->OperacjaNad == p->OperacjaPod;
        }
        return false;
    }

    // Visit the indices of W from the last down to the first; after each visited index,
    // if W has become shorter than the current index, continue from the new end of W;
    // stop after index 0 or when W is empty.
    void Skanuj(Rodzaj rodzaj, const TRelacja* p) {
        // The scan runs from the back, so erasing a matched entry does not shift the entries still
        // to be visited below it.
        int i = static_cast<int>(W_.size()) - 1;
        while (i >= 0 && !W_.empty()) {
            const TRelacja* x = W_[i];
            if (Pasuje(rodzaj, p, x)) {
                G_.push_back(x);
                W_.erase(W_.begin() + i);
                // A relation found by kLink is extended both forwards and backwards. One found by
                // kAfter or kBefore gets a full kLink scan of its own. This recursion is what
                // gathers the whole group in a single call to Link.
                if (rodzaj == kLink) {
                    Skanuj(kAfter, x);
                    Skanuj(kBefore, x);
                } else {
                    Skanuj(kLink, x);
                }
            }
            // Nested scans may have erased entries at and below i. With 5 entries and a match at i
            // = 3 whose nested scans remove two more, 2 entries are left and the scan resumes at
            // index 1. If only the match was removed, 4 remain and the scan goes on at index 2,
            // since the entry that slid into index 3 was already visited at index 4.
            if (static_cast<int>(W_.size()) < i)
                i = static_cast<int>(W_.size()) - 1;
            else
                i = i - 1;
        }
    }
    void Link(const TRelacja* p) { Skanuj(kLink, p); }

    // A linear search over the path, so each step of Podazaj costs the current path length.
    bool NaSciezce(const TRelacja* r) const {
        for (const TRelacja* q : sciezka_)
            if (q == r) return true;
        return false;
    }

    // Depth-first walk from operation b. Every relation of the group whose predecessor is b is
    // tried in group order. Meeting one already on the path closes a cycle; otherwise it is
    // pushed, followed from its successor, and popped if that fails. Only the path is remembered,
    // so acyclic branches are re-explored from every route into them.
    bool Podazaj(const std::vector<const TRelacja*>& grupa, int32_t b) {
        for (const TRelacja* R : grupa) {
            if (R->OperacjaPod != b) continue;
            if (NaSciezce(R)) {
                // k is R's position on the path, and dropping the first k entries leaves the cycle
                // starting at R. For input 1>2, 2>3, 3>2 the path [1>2, 2>3, 3>2] meets 2>3 again
                // at k = 1, giving [2>3, 3>2].
                size_t k = 0;
                while (sciezka_[k] != R) ++k;
                sciezka_.erase(sciezka_.begin(), sciezka_.begin() + static_cast<long>(k));
                return true;
            }
            sciezka_.push_back(R);
            if (Podazaj(grupa, R->OperacjaNad)) return true;
            sciezka_.pop_back();
        }
        return false;
    }

    const TDaneWejsciowe& dane_;
    // Relations not yet placed in any group, in input order.
    std::vector<const TRelacja*> W_;
    // The group under construction, in the order its relations were found.
    std::vector<const TRelacja*> G_;
    // The current search path; after a successful Podazaj it holds only the cycle.
    std::vector<const TRelacja*> sciezka_;
};

// ---------------------------------------------------------------------------------

TDaneWejsciowe Dane(const std::vector<std::pair<int32_t, int32_t>>& rel) {
    // Relations are added in the order given, so pair i becomes relation i for R and Opis.
    TDaneWejsciowe d;
    d.Relacje = std::make_unique<TSTObjectList<TRelacja>>();
    for (auto [pod, nad] : rel) {
        TRelacja* r = d.Relacje->Add();
        r->OperacjaPod = pod;
        r->OperacjaNad = nad;
    }
    return d;
}

const TRelacja* R(const TDaneWejsciowe& d, size_t i) { return d.Relacje->Items[i].get(); }

// Lists the relations as predecessor>successor to show the failing input; {1,2},{2,1} gives "1>2
// 2>1 ".
std::string Opis(const TDaneWejsciowe& d) {
    std::string s;
    for (const auto& r : ItemsOf(d.Relacje)) {
        s += std::to_string(r->OperacjaPod);
        s += '>';
        s += std::to_string(r->OperacjaNad);
        s += ' ';
    }
    return s;
}

// Writes each cycle as the input positions of its relations, such as "[#0 #1 ]". Each position is
// found by searching from 0, so every pointer must come from d.
std::string Opis(const TDaneWejsciowe& d, const Petle& p) {
    std::string s;
    for (const auto& c : p) {
        s += "[";
        for (const TRelacja* r : c) {
            size_t i = 0;
            while (R(d, i) != r) ++i;
            s += '#';
            s += std::to_string(i);
            s += ' ';
        }
        s += "]";
    }
    return s;
}

// ---------------------------------------------------------------------------------
// Equality with the literal procedure.

void PorownajZLiteralna(const TDaneWejsciowe& d) {
    // Groups are compared first because the literal cycle search works group by group. An ASSERT
    // here returns only from this helper, so callers check HasFatalFailure.
    Literalnie lit(d);
    auto grupyLit = lit.Grupy();
    auto grupy = GrupyRelacji(d);
    ASSERT_EQ(grupy, grupyLit) << Opis(d);
    Literalnie lit2(d);
    auto oczekiwane = lit2.Szukaj();
    auto wynik = SzukaniePetliWRelacjach_V2(d);
    ASSERT_EQ(wynik, oczekiwane) << Opis(d) << " fast " << Opis(d, wynik) << " literal " << Opis(d, oczekiwane);
}

// Draws sets of 1 to 12 relations over 1 to 6 operations. About one relation in ten copies an
// earlier one, about one in ten is a self-relation, and the rest are random pairs.
TEST(Cycles, EqualsLiteralProcedureOnRandomSmallSets) {
    std::mt19937 rng(12345);
    int zPetlami = 0, wieleGrup = 0;
    for (int t = 0; t < 20000; ++t) {
        int n = 1 + static_cast<int>(rng() % 12);
        int ops = 1 + static_cast<int>(rng() % 6);
        std::vector<std::pair<int32_t, int32_t>> rel;
        for (int i = 0; i < n; ++i) {
            int kind = static_cast<int>(rng() % 10);
            if (kind == 0 && !rel.empty()) {
                rel.push_back(rel[rng() % rel.size()]);  // duplicate
            } else if (kind == 1) {
                int32_t p = static_cast<int32_t>(rng() % ops);
                rel.push_back({p, p});  // self-relation
            } else {
                rel.push_back({static_cast<int32_t>(rng() % ops), static_cast<int32_t>(rng() % ops)});
            }
        }
        TDaneWejsciowe d = Dane(rel);
        PorownajZLiteralna(d);
        // Stops at the first failing set instead of repeating the failure for every remaining one.
        if (HasFatalFailure()) return;
        auto w = SzukaniePetliWRelacjach_V2(d);
        if (!w.empty()) ++zPetlami;
        if (w.size() > 1) ++wieleGrup;
    }
    // These counts show the random sets really produce cycles, and results with cycles from
    // several groups, rather than passing on trivial inputs.
    EXPECT_GT(zPetlami, 1000);
    EXPECT_GT(wieleGrup, 50);
}

TEST(Cycles, EqualsLiteralProcedureOnRandomAcyclicOrderedSets) {
    // Mostly acyclic (predecessor below successor) with a few back edges: the literal
    // search explores many paths here before it finds or excludes a cycle.
    std::mt19937 rng(777);
    for (int t = 0; t < 3000; ++t) {
        int n = 1 + static_cast<int>(rng() % 22);
        int ops = 2 + static_cast<int>(rng() % 8);
        std::vector<std::pair<int32_t, int32_t>> rel;
        for (int i = 0; i < n; ++i) {
            int32_t a = static_cast<int32_t>(rng() % ops), b = static_cast<int32_t>(rng() % ops);
            if (a > b) std::swap(a, b);
            // Equal ends are pushed apart so edges point forward; a + 1 can be ops, one past the
            // drawn range.
            if (a == b) b = a + 1;
            if (rng() % 25 == 0) std::swap(a, b);
            rel.push_back({a, b});
        }
        TDaneWejsciowe d = Dane(rel);
        PorownajZLiteralna(d);
        if (HasFatalFailure()) return;
    }
}

TEST(Cycles, EqualsLiteralProcedureOnScatteredOperationIds) {
    std::mt19937 rng(4242);
    // Mixes negative ids, zero and both int32 extremes; the minimum is written as -2147483647 - 1
    // because 2147483648 is not an int literal.
    const int32_t ids[] = {-7, 0, 3, 2147483647, -2147483647 - 1, 42};
    for (int t = 0; t < 3000; ++t) {
        int n = 1 + static_cast<int>(rng() % 10);
        std::vector<std::pair<int32_t, int32_t>> rel;
        for (int i = 0; i < n; ++i) rel.push_back({ids[rng() % 6], ids[rng() % 6]});
        TDaneWejsciowe d = Dane(rel);
        PorownajZLiteralna(d);
        if (HasFatalFailure()) return;
    }
}

// ---------------------------------------------------------------------------------
// Edge cases.

TEST(Cycles, NoRelationListOrEmptyListGivesNothing) {
    // A default data set has no relation list at all, unlike the empty list built below.
    TDaneWejsciowe bez;
    EXPECT_TRUE(SzukaniePetliWRelacjach_V2(bez).empty());
    EXPECT_TRUE(GrupyRelacji(bez).empty());
    TDaneWejsciowe pusta = Dane({});
    EXPECT_TRUE(SzukaniePetliWRelacjach_V2(pusta).empty());
}

TEST(Cycles, SelfRelationAloneIsNotReported) {
    TDaneWejsciowe d = Dane({{5, 5}});
    EXPECT_TRUE(SzukaniePetliWRelacjach_V2(d).empty());
    // Alone in its group next to an unrelated chain.
    TDaneWejsciowe d2 = Dane({{1, 2}, {7, 7}, {2, 3}});
    // 7>7 shares no operation with 1>2 or 2>3, so it forms its own one-relation group, which is
    // skipped.
    EXPECT_EQ(GrupyRelacji(d2).size(), 2u);
    EXPECT_TRUE(SzukaniePetliWRelacjach_V2(d2).empty());
}

TEST(Cycles, SelfRelationInALargerGroupIsAOneRelationCycle) {
    // From 1>2 the walk tries 2>3, a dead end, then 2>2, whose successor leads back to 2>2 itself,
    // so the path [1>2, 2>2] is trimmed to [2>2].
    TDaneWejsciowe d = Dane({{1, 2}, {2, 2}, {2, 3}});
    auto w = SzukaniePetliWRelacjach_V2(d);
    ASSERT_EQ(w.size(), 1u);
    ASSERT_EQ(w[0].size(), 1u);
    EXPECT_EQ(w[0][0], R(d, 1));
}

TEST(Cycles, TwoOpposedRelationsListTheFirstFirst) {
    // 1>2 leads through operation 2 to 2>1, which returns to 1>2 at k = 0, so nothing is trimmed
    // and input order is kept.
    TDaneWejsciowe d = Dane({{1, 2}, {2, 1}});
    auto w = SzukaniePetliWRelacjach_V2(d);
    ASSERT_EQ(w.size(), 1u);
    ASSERT_EQ(w[0].size(), 2u);
    EXPECT_EQ(w[0][0], R(d, 0));
    EXPECT_EQ(w[0][1], R(d, 1));
}

TEST(Cycles, TwoSeparateCyclesTheGroupFormedLastComesFirst) {
    // Groups form in input order, {#0,#1} then {#2,#3}, and cycles come out from the last group
    // first.
    TDaneWejsciowe d = Dane({{1, 2}, {2, 1}, {10, 11}, {11, 10}});
    auto grupy = GrupyRelacji(d);
    ASSERT_EQ(grupy.size(), 2u);
    EXPECT_EQ(grupy[0][0], R(d, 0));
    auto w = SzukaniePetliWRelacjach_V2(d);
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0], (std::vector<const TRelacja*>{R(d, 2), R(d, 3)}));
    EXPECT_EQ(w[1], (std::vector<const TRelacja*>{R(d, 0), R(d, 1)}));
}

TEST(Cycles, AGroupWithTwoCyclesReportsOnlyTheFirstFound) {
    // 1->2->1 and 2->3->2 share operation 2: one group, two cycles.
    TDaneWejsciowe d = Dane({{1, 2}, {2, 1}, {2, 3}, {3, 2}});
    EXPECT_EQ(GrupyRelacji(d).size(), 1u);
    auto w = SzukaniePetliWRelacjach_V2(d);
    ASSERT_EQ(w.size(), 1u);
    // The literal grouping orders this group as 1>2, 2>3, 3>2, 2>1, so the walk from operation 2
    // reaches 2>3 before 2>1 and reports 2>3, 3>2.
    Literalnie lit(d);
    EXPECT_EQ(w, lit.Szukaj());
    EXPECT_EQ(w[0].size(), 2u);
}

TEST(Cycles, TheCycleIsTrimmedToStartAtTheRelationMetAgain) {
    // Start 1->2, then 2->3, 3->2: the path [1->2, 2->3, 3->2] is trimmed to the cycle.
    TDaneWejsciowe d = Dane({{1, 2}, {2, 3}, {3, 2}});
    auto w = SzukaniePetliWRelacjach_V2(d);
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0], (std::vector<const TRelacja*>{R(d, 1), R(d, 2)}));
}

TEST(Cycles, RelationsSharingOnlyAPredecessorFormSeparateGroups) {
    // Link pairs a successor only with a predecessor, so two relations leaving operation 1 stay
    // apart until 0>1 joins them.
    TDaneWejsciowe d = Dane({{1, 2}, {1, 3}});
    EXPECT_EQ(GrupyRelacji(d).size(), 2u);
    TDaneWejsciowe d2 = Dane({{1, 2}, {1, 3}, {0, 1}});
    auto g = GrupyRelacji(d2);
    ASSERT_EQ(g.size(), 1u);
    // Link(1->2) finds 0->1 (successor 1 = predecessor 1), whose LinkAfter finds 1->3.
    EXPECT_EQ(g[0], (std::vector<const TRelacja*>{R(d2, 0), R(d2, 2), R(d2, 1)}));
}

// ---------------------------------------------------------------------------------
// Running time.

TEST(Cycles, LongChainIsFastAndAcyclic) {
    const int n = 200000;
    for (int wariant = 0; wariant < 2; ++wariant) {
        std::vector<std::pair<int32_t, int32_t>> rel;
        for (int i = 0; i < n; ++i) rel.push_back({i, i + 1});
        // Forward and reversed input orders give the same single acyclic group, built starting
        // from either end of the chain.
        if (wariant == 1) std::reverse(rel.begin(), rel.end());
        TDaneWejsciowe d = Dane(rel);
        auto w = SzukaniePetliWRelacjach_V2(d);
        EXPECT_TRUE(w.empty());
        auto g = GrupyRelacji(d);
        ASSERT_EQ(g.size(), 1u);
        EXPECT_EQ(g[0].size(), static_cast<size_t>(n));
    }
}

TEST(Cycles, LongClosedChainIsOneCycle) {
    const int n = 200000;
    std::vector<std::pair<int32_t, int32_t>> rel;
    // The last relation is n-1>0, which closes the ring.
    for (int i = 0; i < n; ++i) rel.push_back({i, (i + 1) % n});
    TDaneWejsciowe d = Dane(rel);
    auto w = SzukaniePetliWRelacjach_V2(d);
    ASSERT_EQ(w.size(), 1u);
    ASSERT_EQ(w[0].size(), static_cast<size_t>(n));
    // The search starts at 0->1 and closes the ring at it: the cycle is the input order.
    for (int i = 0; i < n; ++i) ASSERT_EQ(w[0][i], R(d, i)) << i;
}

TEST(Cycles, WideAcyclicLatticeIsFast) {
    // 300 layers of 3 operations, every operation of a layer before every operation of
    // the next: 3^299 paths for the literal search.
    const int warstwy = 300, szer = 3;
    std::vector<std::pair<int32_t, int32_t>> rel;
    for (int l = 0; l + 1 < warstwy; ++l)
        for (int a = 0; a < szer; ++a)
            for (int b = 0; b < szer; ++b) rel.push_back({l * szer + a, (l + 1) * szer + b});
    TDaneWejsciowe d = Dane(rel);
    auto w = SzukaniePetliWRelacjach_V2(d);
    EXPECT_TRUE(w.empty());

    // The same lattice with one back edge at the very end: found, and quickly.
    rel.push_back({(warstwy - 1) * szer + 2, 1});
    // The added relation runs from operation 899, the last of the last layer, back to operation 1
    // in the first layer.
    TDaneWejsciowe d2 = Dane(rel);
    auto w2 = SzukaniePetliWRelacjach_V2(d2);
    ASSERT_EQ(w2.size(), 1u);
    const auto& c = w2[0];
    // Which relations form the cycle is not fixed here, only that it closes: each successor is the
    // next relation's predecessor, wrapping from the last back to the first.
    for (size_t i = 0; i < c.size(); ++i) EXPECT_EQ(c[i]->OperacjaNad, c[(i + 1) % c.size()]->OperacjaPod);
}

TEST(Cycles, MixedLatticesWithTwoAndThreeWideLayers) {
    std::mt19937 rng(99);
    std::vector<std::pair<int32_t, int32_t>> rel;
    int32_t base = 0;
    std::vector<int32_t> prev;
    for (int l = 0; l < 300; ++l) {
        int w = 2 + static_cast<int>(rng() % 2);
        std::vector<int32_t> cur;
        // Each layer takes 2 or 3 fresh consecutive ids, and every operation of the previous layer
        // is joined to every one of the current layer.
        for (int i = 0; i < w; ++i) cur.push_back(base++);
        for (int32_t a : prev)
            for (int32_t b : cur) rel.push_back({a, b});
        prev = cur;
    }
    // Shuffling removes any hint of the layering from the input order.
    std::shuffle(rel.begin(), rel.end(), rng);
    TDaneWejsciowe d = Dane(rel);
    auto w = SzukaniePetliWRelacjach_V2(d);
    EXPECT_TRUE(w.empty());
}

TEST(Cycles, WideStarsAndManyDuplicatesAreFast) {
    // Many relations with the same predecessor and successor, and a hub: no quadratic
    // rescanning in the grouping.
    std::vector<std::pair<int32_t, int32_t>> rel;
    // 100000 identical 1>2 relations, 50000 distinct relations into operation 1 and 50000 out of
    // operation 2 all form one group without a cycle.
    for (int i = 0; i < 100000; ++i) rel.push_back({1, 2});
    for (int i = 0; i < 50000; ++i) rel.push_back({3 + i, 1});
    for (int i = 0; i < 50000; ++i) rel.push_back({2, 100000 + i});
    TDaneWejsciowe d = Dane(rel);
    auto w = SzukaniePetliWRelacjach_V2(d);
    EXPECT_TRUE(w.empty());

    // All 100000 self-relations share operation 7, so they form one group, and the result is a
    // single one-relation cycle.
    TDaneWejsciowe selfs = Dane(std::vector<std::pair<int32_t, int32_t>>(100000, {7, 7}));
    auto w2 = SzukaniePetliWRelacjach_V2(selfs);
    ASSERT_EQ(w2.size(), 1u);
    EXPECT_EQ(w2[0].size(), 1u);
}

}  // namespace
}  // namespace zorv
