// Occupancy lists: for a resource (or a group of resources) the time axis [0, MaxInt)
// cut into consecutive half-open intervals [tRozp, tZak), each counting the capacity
// units taken by operations and by calendar breaks.
//
// Invariant (checked by SprawdzNiezmienniki): the intervals are sorted, consecutive,
// non-empty and together cover exactly [0, MaxInt). A cleared list is one interval
// [0, MaxInt) with both counts 0.
//
// The cut points of a list are exactly the slot bounds that ever fell strictly inside
// it; the list keeps, per cut point, how many added slots end or start there, so that a
// slot can be taken off again (UsunSlot) and the list is then exactly the one that
// adding the remaining slots to a cleared list would give. This lets a resource keep
// its list up to date box by box instead of rebuilding it from all its boxes.
//
// Costs: locating a time is a binary search, O(log n); adding or removing a slot costs
// O(log n + k) plus the shift of the vector tail when a cut point is inserted or
// removed (n intervals, k intervals inside the slot).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "control/arith.h"

namespace zorv {

// One occupancy interval; also the form of a constraint returned by the
// nearest-constraint searches.
struct THPole_B {
    int32_t tRozp = 0;
    int32_t tZak = 0;
    int32_t LiczbaZajPrzezOp = 0;   // capacity units taken by operations
    int32_t LiczbaZajPrzezKal = 0;  // capacity units taken by calendar breaks
    int32_t IloscWsaduLacznie = 0;
    bool OperacjaMiedzyPoprzednimWolnym = false;
    bool OperacjaMiedzyNastepnymWolnym = false;
    bool ResumPossible = false;  // constraint: only the calendar blocks it
    bool OdKalendarza = true;    // no operation occupies the interval

    THPole_B() = default;
    THPole_B(int32_t tRozpoczecia, int32_t tZakonczenia, int32_t liczbaOperacji, int32_t liczbaPrzerw,
             bool czyPochodziOdKalendarza, bool czyResumPossible)
        : tRozp(tRozpoczecia), tZak(tZakonczenia), LiczbaZajPrzezOp(liczbaOperacji),
          LiczbaZajPrzezKal(liczbaPrzerw), ResumPossible(czyResumPossible), OdKalendarza(czyPochodziOdKalendarza) {}

    int64_t CzasTrwania() const { return int64_t(tZak) - tRozp; }
    bool operator==(const THPole_B&) const = default;
};

class ListaZajetosci {
   public:
    // A cleared list with full availability.
    ListaZajetosci();

    // CzyszczenieListyHPolB: empties the list; with pelnaDostepnosc it becomes the one
    // interval [0, MaxInt) with counts 0 (OdKalendarza as given).
    void Czysc(bool pelnaDostepnosc = true, bool odKalendarza = true);

    // Marks the slot [a, b) busy with `ile` units: cuts the interval strictly containing
    // a and the one strictly containing b, then adds `ile` to every interval inside
    // [a, b): to LiczbaZajPrzezKal for a break (kalendarz), else to LiczbaZajPrzezOp
    // (and clears OdKalendarza). A slot with a >= b only cuts.
    void DodajSlot(int32_t a, int32_t b, int32_t ile, bool kalendarz);
    // Takes a slot added earlier off again (same arguments).
    void UsunSlot(int32_t a, int32_t b, int32_t ile, bool kalendarz);

    const std::vector<THPole_B>& Przedzialy() const { return p_; }
    size_t Rozmiar() const { return p_.size(); }
    bool Pusta() const { return p_.empty(); }
    const THPole_B& operator[](size_t i) const { return p_[i]; }
    // Index of the interval containing t (t in [0, MaxInt)), or Rozmiar() when none.
    size_t Indeks(int32_t t) const;
    // Index of the first interval with tZak > t.
    size_t PierwszyKonczacySiePo(int32_t t) const;

    bool SprawdzNiezmienniki(std::string* blad = nullptr) const;
    bool operator==(const ListaZajetosci& o) const { return p_ == o.p_; }

   private:
    // Cuts at t when t lies strictly inside an interval; returns the index of the
    // interval starting at t (or of the interval containing t when t is not inside).
    void Tnij(int32_t t);
    void ZwolnijGranice(int32_t t);
    std::vector<THPole_B> p_;
    std::vector<int32_t> odwolania_;  // per interval: slot bounds equal to its tRozp
};

}  // namespace zorv
