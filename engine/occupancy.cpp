#include "engine/occupancy.h"

#include <algorithm>

namespace zorv {

ListaZajetosci::ListaZajetosci() { Czysc(true, true); }

void ListaZajetosci::Czysc(bool pelnaDostepnosc, bool odKalendarza) {
    p_.clear();
    odwolania_.clear();
    if (pelnaDostepnosc) {
        p_.emplace_back(0, MaxInt, 0, 0, odKalendarza, false);
        odwolania_.push_back(0);
    }
}

size_t ListaZajetosci::Indeks(int32_t t) const {
    if (p_.empty() || t < p_.front().tRozp || t >= p_.back().tZak) return p_.size();
    // Last interval with tRozp <= t.
    auto it = std::upper_bound(p_.begin(), p_.end(), t, [](int32_t v, const THPole_B& b) { return v < b.tRozp; });
    return static_cast<size_t>(it - p_.begin()) - 1;
}

size_t ListaZajetosci::PierwszyKonczacySiePo(int32_t t) const {
    auto it = std::upper_bound(p_.begin(), p_.end(), t, [](int32_t v, const THPole_B& b) { return v < b.tZak; });
    return static_cast<size_t>(it - p_.begin());
}

void ListaZajetosci::Tnij(int32_t t) {
    size_t i = Indeks(t);
    if (i == p_.size()) return;
    if (p_[i].tRozp == t) {
        if (i > 0) ++odwolania_[i];
        return;
    }
    // t lies strictly inside interval i: the right part copies counts and flags.
    THPole_B prawa = p_[i];
    prawa.tRozp = t;
    p_[i].tZak = t;
    p_.insert(p_.begin() + static_cast<std::ptrdiff_t>(i) + 1, prawa);
    odwolania_.insert(odwolania_.begin() + static_cast<std::ptrdiff_t>(i) + 1, 1);
}

void ListaZajetosci::DodajSlot(int32_t a, int32_t b, int32_t ile, bool kalendarz) {
    if (p_.empty()) return;
    Tnij(a);
    Tnij(b);
    if (a >= b) return;
    size_t i = PierwszyKonczacySiePo(a);
    for (; i < p_.size() && p_[i].tRozp < b; ++i) {
        if (p_[i].tRozp < a) continue;  // cannot happen after the cut; kept for safety
        if (kalendarz) {
            p_[i].LiczbaZajPrzezKal = SatAdd(p_[i].LiczbaZajPrzezKal, ile);
        } else {
            p_[i].LiczbaZajPrzezOp = SatAdd(p_[i].LiczbaZajPrzezOp, ile);
            p_[i].OdKalendarza = false;
        }
    }
}

void ListaZajetosci::ZwolnijGranice(int32_t t) {
    size_t i = Indeks(t);
    if (i == p_.size() || i == 0 || p_[i].tRozp != t) return;
    if (--odwolania_[i] > 0) return;
    // No slot bound is left at t: join the two intervals again.
    p_[i - 1].tZak = p_[i].tZak;
    p_.erase(p_.begin() + static_cast<std::ptrdiff_t>(i));
    odwolania_.erase(odwolania_.begin() + static_cast<std::ptrdiff_t>(i));
}

void ListaZajetosci::UsunSlot(int32_t a, int32_t b, int32_t ile, bool kalendarz) {
    if (p_.empty()) return;
    if (a < b) {
        size_t i = PierwszyKonczacySiePo(a);
        for (; i < p_.size() && p_[i].tRozp < b; ++i) {
            if (kalendarz) {
                p_[i].LiczbaZajPrzezKal = SatSub(p_[i].LiczbaZajPrzezKal, ile);
            } else {
                p_[i].LiczbaZajPrzezOp = SatSub(p_[i].LiczbaZajPrzezOp, ile);
                if (p_[i].LiczbaZajPrzezOp <= 0) p_[i].OdKalendarza = true;
            }
        }
    }
    ZwolnijGranice(b);
    ZwolnijGranice(a);
}

bool ListaZajetosci::SprawdzNiezmienniki(std::string* blad) const {
    auto zle = [&](const std::string& s) {
        if (blad) *blad = s;
        return false;
    };
    if (p_.empty()) return zle("empty list");
    if (p_.front().tRozp != 0) return zle("first interval does not start at 0");
    if (p_.back().tZak != MaxInt) return zle("last interval does not end at MaxInt");
    for (size_t i = 0; i < p_.size(); ++i) {
        if (p_[i].tRozp >= p_[i].tZak) return zle("empty interval at " + std::to_string(i));
        if (i > 0 && p_[i - 1].tZak != p_[i].tRozp) return zle("gap or overlap at " + std::to_string(i));
    }
    return true;
}

}  // namespace zorv
