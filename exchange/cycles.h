// Cycles in the relations of an input document.
#pragma once

#include <vector>

namespace zorv {

struct TDaneWejsciowe;
struct TRelacja;

// Cycle search over the relations of the input: at most one cycle per group of linked
// relations, in the order the groups are visited (last formed first). Each cycle lists
// the relations (pointers into the input record) in cycle order. The search is
// iterative and runs in near-linear time (see exchange/cycles.cpp).
std::vector<std::vector<const TRelacja*>> SzukaniePetliWRelacjach_V2(const TDaneWejsciowe& dane);

// The groups that the cycle search forms (in the order formed, relations in the order
// found); exposed for tests.
std::vector<std::vector<const TRelacja*>> GrupyRelacji(const TDaneWejsciowe& dane);

}  // namespace zorv
