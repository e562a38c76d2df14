// Counts kept per object address in one open-addressed table.
//
// A resource counts the boxes and the order operations it carries; those run into the
// thousands on a busy resource and grow by one with every box placed. One flat table
// needs no allocation per entry and is rebuilt in one pass when it grows, where a
// node-based hash map allocates a node for every box and relinks them all on growth.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace zorv {

template <typename K>
class LicznikWskaznikow {
   public:
    // Adds one to the count of k (a null k is not counted).
    void Dodaj(const K* k) {
        if (!k) return;
        if (2 * (n_ + 1) > t_.size()) Powieksz();
        size_t i = Miejsce(k);
        if (!t_[i].first) {
            t_[i].first = k;
            ++n_;
        }
        ++t_[i].second;
    }
    // Takes one off the count of k (nothing when k is not counted). The entry stays with
    // its count at 0, so the table needs no deletion; Ile and Zawiera read it as absent.
    void Odejmij(const K* k) {
        if (!k || t_.empty()) return;
        std::pair<const K*, int>& e = t_[Miejsce(k)];
        if (e.first == k && e.second > 0) --e.second;
    }
    // The count of k; 0 when it was never added.
    int Ile(const K* k) const {
        if (!k || t_.empty()) return 0;
        const std::pair<const K*, int>& e = t_[Miejsce(k)];
        return e.first == k ? e.second : 0;
    }
    bool Zawiera(const K* k) const { return Ile(k) > 0; }
    // Entries made so far (keys whose count went back to 0 included).
    size_t Rozmiar() const { return n_; }
    void Wyczysc() {
        t_.clear();
        n_ = 0;
        bity_ = 0;
    }

   private:
    // Slot of k, or the empty slot where it would go (the table is never full).
    size_t Miejsce(const K* k) const {
        const size_t maska = t_.size() - 1;
        // Multiplicative hashing: the top bits of the product mix all bits of the address.
        const uint64_t h = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(k)) * 0x9E3779B97F4A7C15ull;
        size_t i = static_cast<size_t>(h >> (64 - bity_));
        while (t_[i].first && t_[i].first != k) i = (i + 1) & maska;
        return i;
    }
    void Powieksz() {
        std::vector<std::pair<const K*, int>> stare;
        stare.swap(t_);
        t_.assign(stare.empty() ? 16 : 2 * stare.size(), {nullptr, 0});
        bity_ = 0;
        while ((size_t(1) << bity_) < t_.size()) ++bity_;
        for (const auto& e : stare)
            if (e.first) t_[Miejsce(e.first)] = e;
    }

    std::vector<std::pair<const K*, int>> t_;  // size 2^bity_, at most half full
    size_t n_ = 0;
    int bity_ = 0;
};

}  // namespace zorv
