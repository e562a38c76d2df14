// The improving search ("Poprawa"): a local search over the order in which the
// operation-level insertion takes the ready operations, with the engine's own placement as
// the decoder, so every schedule it returns keeps every rule the placement keeps.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "knowledge/algorithms.h"

namespace zorv {

// A solution is a key per operation (by the boxes' indeksGlobalny): the forward ready list
// takes the operation with the smallest key first. Decoding a schedule's own start times
// gives that schedule again or an earlier one, so the keys of the best schedule are the point
// the search moves from.
//
// The search starts from the best of kKandydaci operation-level builds: one taking the
// operations of orders due earlier first, one in the order of the order list, the others in
// a random order of orders (in each the earliest ready operation first). Each step
// makes kKandydaci neighbours of the current keys: one to three moves, each putting an
// operation just before another one, chosen mostly among the pairs of the current
// schedule's critical chain (a box that waits for the box before it on its workstation, on
// the longest chain of such waits and process links that ends at the makespan), otherwise
// at random. The best neighbour (by the criteria score) becomes the current solution when
// it scores at least as well; after kStagnacja steps without a new best the search restarts
// from the best with a larger perturbation. Every complete schedule built is ranked as the
// other searches rank theirs; the ranked schedules are the result.
//
// The neighbours of a step are built at once on the generation's threads; each draws from
// a stream seeded by the step and its number, so a seeded run gives the same result on any
// thread count. The iterations (RandomLiczbaIteracji, builds) end the search, as do a stop
// and the algorithm's share of a time limit; with neither a count nor a time limit it makes
// kDomyslnaLiczbaBudow builds.
class A_POPR : public TAlgorytm {
   public:
    A_POPR();
    const char* NazwaKlasy() const override { return "A_POPR"; }
    bool Harmonogramowanie(std::unique_ptr<THarm_RS>& wh, std::vector<std::unique_ptr<THarm_RS>>& tl) override;
    bool NaLiscieRoboczej() const override { return false; }

    static constexpr size_t kKandydaci = 8;
    static constexpr int64_t kDomyslnaLiczbaBudow = 800;
    static constexpr int64_t kStagnacja = 40;

    // The pairs (a, b) of boxes (by indeksGlobalny) on the critical chain of a built schedule
    // where a waits for b, the box before it on its workstation: moving a before b may shorten
    // the chain. Exposed for tests.
    static std::vector<std::pair<int32_t, int32_t>> ParyKrytyczne(const THarm_RS& h);
    // The keys a schedule gives: each operation's start (its first part's), by indeksGlobalny;
    // operations not placed after all the placed ones.
    static std::vector<int64_t> KluczeZHarmonogramu(const THarm_RS& h, size_t n);
};

}  // namespace zorv
