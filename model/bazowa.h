// TBazowa: the common base of the model and schedule classes (identifier, names,
// comment and an instance number unique within the owning list).
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zorv {

// A text that most objects leave empty (names, symbols, comments of boxes and supplements,
// of which a kept schedule holds hundreds of thousands): 8 bytes until it is set, and it
// reads as a std::string.
class TekstRzadki {
   public:
    TekstRzadki() = default;
    TekstRzadki(const std::string& s) { Ustaw(s); }
    TekstRzadki(std::string&& s) { Ustaw(std::move(s)); }
    TekstRzadki(const char* s) { Ustaw(std::string(s ? s : "")); }
    TekstRzadki(const TekstRzadki& o) { Ustaw(o.str()); }
    TekstRzadki(TekstRzadki&&) noexcept = default;
    TekstRzadki& operator=(const TekstRzadki& o) {
        if (this != &o) Ustaw(o.str());
        return *this;
    }
    TekstRzadki& operator=(TekstRzadki&&) noexcept = default;
    TekstRzadki& operator=(std::string s) {
        Ustaw(std::move(s));
        return *this;
    }
    TekstRzadki& operator=(const char* s) { return *this = std::string(s ? s : ""); }

    const std::string& str() const { return t_ ? *t_ : Pusty(); }
    operator const std::string&() const { return str(); }
    bool empty() const { return !t_; }
    size_t size() const { return str().size(); }
    const char* c_str() const { return str().c_str(); }
    void clear() { t_.reset(); }
    TekstRzadki& operator+=(const std::string& s) { return *this = str() + s; }

    friend bool operator==(const TekstRzadki& a, const TekstRzadki& b) { return a.str() == b.str(); }
    friend bool operator==(const TekstRzadki& a, const std::string& b) { return a.str() == b; }
    friend bool operator==(const TekstRzadki& a, const char* b) { return a.str() == b; }
    friend std::string operator+(const TekstRzadki& a, const std::string& b) { return a.str() + b; }
    friend std::string operator+(const std::string& a, const TekstRzadki& b) { return a + b.str(); }
    friend std::string operator+(const TekstRzadki& a, const char* b) { return a.str() + b; }
    friend std::string operator+(const char* a, const TekstRzadki& b) { return a + b.str(); }

   private:
    void Ustaw(std::string s) {
        if (s.empty()) t_.reset();
        else t_ = std::make_unique<std::string>(std::move(s));
    }
    static const std::string& Pusty() {
        static const std::string pusty;
        return pusty;
    }
    std::unique_ptr<std::string> t_;
};

class TBazowa {
   public:
    TBazowa() = default;
    virtual ~TBazowa() = default;
    TBazowa(const TBazowa&) = delete;
    TBazowa& operator=(const TBazowa&) = delete;

    std::string Id;
    TekstRzadki Nazwa;
    TekstRzadki Symbol;
    TekstRzadki Komentarz;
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

