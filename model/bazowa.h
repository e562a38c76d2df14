// TBazowa: the common base of the model and schedule classes (identifier, names,
// comment and an instance number unique within the owning list).
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zorv {

class TBazowa {
   public:
    TBazowa() = default;
    virtual ~TBazowa() = default;
    TBazowa(const TBazowa&) = delete;
    TBazowa& operator=(const TBazowa&) = delete;

    std::string Id;
    std::string Nazwa;
    std::string Symbol;
    std::string Komentarz;
    int32_t NrInstancji = 0;

    // The smallest positive integer that no object of the list carries as NrInstancji
    // (1 for an empty list).
    template <typename List>
    static int32_t NadajNrInstancji(const List& lista);

    template <typename List>
    void NadajNrInstancjiObiektowi(const List& lista) { NrInstancji = NadajNrInstancji(lista); }
};

namespace detail {
template <typename T>
const TBazowa* AsBazowa(const T& p) { return &*p; }
}  // namespace detail

// Linear in the list size: a sorted copy of the used numbers is scanned once.
template <typename List>
int32_t TBazowa::NadajNrInstancji(const List& lista) {
    std::vector<int32_t> used;
    used.reserve(lista.size());
    for (const auto& p : lista) {
        if (p) used.push_back(detail::AsBazowa(p)->NrInstancji);
    }
    std::sort(used.begin(), used.end());
    int32_t n = 1;
    for (int32_t u : used) {
        if (u == n) ++n;
        else if (u > n) break;
    }
    return n;
}

// Moves the last element of an owning or referencing list to the position right after
// `after` (used when a copy is placed next to its template).
template <typename Vec, typename Ptr>
void MoveLastAfter(Vec& v, const Ptr* after) {
    if (v.empty() || !after) return;
    for (size_t i = 0; i + 1 < v.size(); ++i) {
        if (&*v[i] == after) {
            auto last = std::move(v.back());
            v.pop_back();
            v.insert(v.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(last));
            return;
        }
    }
}

}  // namespace zorv

