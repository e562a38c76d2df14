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
//
// A list also records the slots added to it since it was last cleared (its journal):
// a reader that noted the journal's length at some moment can still see the list as
// it was then, by leaving out the slots added since (WidokZajetosci). Clearing the list,
// taking a slot off or assigning another list starts a new lineage with an empty
// journal; such a reader then sees the list as it is.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "util/arith.h"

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

    bool operator==(const THPole_B&) const = default;
};

// One slot added to a list (DodajSlot's arguments).
struct TWpisZajetosci {
    int32_t a = 0, b = 0, ile = 0;
    bool kalendarz = false;
};

class ListaZajetosci {
   public:
    // A cleared list with full availability.
    ListaZajetosci();
    // A copy has the intervals of its source and a lineage of its own.
    ListaZajetosci(const ListaZajetosci& o);
    ListaZajetosci& operator=(const ListaZajetosci& o);
    ListaZajetosci(ListaZajetosci&& o) noexcept;
    ListaZajetosci& operator=(ListaZajetosci&& o) noexcept;

    // CzyszczenieListyHPolB: empties the list; with pelnaDostepnosc it becomes the one
    // interval [0, MaxInt) with counts 0 (OdKalendarza as given).
    void Czysc(bool pelnaDostepnosc = true, bool odKalendarza = true);
    // Gives all the memory back: the list is left empty (no interval) with a new lineage,
    // for a kept schedule whose lists are rebuilt before they are read again.
    void Zwolnij();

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

    // Index of free intervals: with a threshold set, the starts of the intervals with
    // op + kal <= prog (for a resource of capacity prog + 1: the intervals with a unit
    // free) are kept in order, so that the next or the previous free interval is found
    // by a binary search instead of a walk over busy ones. Kept by every change of the
    // list; a copy keeps it too.
    void UstawProgWolnych(int32_t prog);
    const std::optional<int32_t>& ProgWolnych() const { return prog_; }
    // First free interval at or after i / last at or before i; Rozmiar() when none
    // (only with a threshold set).
    size_t NastepnyWolny(size_t i) const;
    size_t PoprzedniWolny(size_t i) const;
    // NastepnyWolny for a walk forwards over an unchanged list: `kursor` (0 when the walk
    // begins) keeps the place in the index of free intervals that the previous call
    // reached, so that both lists are searched from where the walk is (by doubling
    // steps) rather than over their whole length. Calls must come with intervals i
    // whose starts do not decrease.
    size_t NastepnyWolnyOd(size_t i, size_t& kursor) const;

    // Lineage: changes whenever the list changes other than by DodajSlot.
    uint64_t Rodowod() const { return rodowod_; }
    // Slots added since the lineage began, in the order added.
    const std::vector<TWpisZajetosci>& Dziennik() const { return dziennik_; }
    // How many added slots start or end exactly at the start of interval i (i > 0).
    int32_t Odwolania(size_t i) const { return odwolania_[i]; }
    // OdKalendarza of the cleared list the lineage began with.
    bool PoczatkowoOdKalendarza() const { return odKalendarza0_; }

   private:
    friend class WidokZajetosci;
    void NowyRodowod();
    // Cuts at t when t lies strictly inside an interval; returns the index of the
    // interval starting at t (or of the interval containing t when t is not inside).
    void Tnij(int32_t t);
    void ZwolnijGranice(int32_t t);
    std::vector<THPole_B> p_;
    std::vector<int32_t> odwolania_;  // per interval: slot bounds equal to its tRozp
    std::vector<TWpisZajetosci> dziennik_;
    uint64_t rodowod_ = 0;
    bool odKalendarza0_ = true;
    std::optional<int32_t> prog_;
    std::vector<int32_t> wolne_;  // starts of the free intervals, in order
    bool Wolny(const THPole_B& b) const { return int64_t(b.LiczbaZajPrzezOp) + b.LiczbaZajPrzezKal <= *prog_; }
    void Oznacz(int32_t t, bool wolny);
};

// An occupancy list seen as the sum of other lists (the members of a resource group),
// each as it was when the view was taken: the intervals are those of the list that
// adding all the members' slots of that moment to one cleared list would give, with
// summed counts. Nothing is built: searches walk the members side by side from the
// time they start at, so finding the interval at t costs O(m log n) and each further
// interval O(m + e) (m members, e slots added to them since the view was taken).
//
// A member whose lineage changed since the view was taken is seen as it is now. With
// `gotowa` set the view is that one list as it is (a list built the plain way).
class WidokZajetosci {
   public:
    struct Skladnik {
        const ListaZajetosci* lista = nullptr;
        uint64_t rodowod = 0;
        size_t dlugosc = 0;  // journal length when the view was taken
    };
    WidokZajetosci() = default;
    explicit WidokZajetosci(const ListaZajetosci* gotowa) : gotowa_(gotowa) {}
    // The sum of the members (in this order) as they are now.
    static WidokZajetosci Suma(const std::vector<const ListaZajetosci*>& listy);

    const ListaZajetosci* Gotowa() const { return gotowa_; }
    const std::vector<Skladnik>& Skladniki() const { return skladniki_; }
    // A number of intervals that the view has at least (cheap), and the exact number
    // (walks the whole view).
    int64_t RozmiarCoNajmniej() const;
    int64_t Rozmiar() const;
    // The list the view stands for, built (cut points with their slot counts).
    ListaZajetosci Zbuduj() const;

   private:
    const ListaZajetosci* gotowa_ = nullptr;
    std::vector<Skladnik> skladniki_;
};

// Walks the intervals of a view. Ustaw places it on the interval containing t
// (0 <= t < MaxInt); Nastepny / Poprzedni move to the next / previous interval and
// return false at the ends.
class KursorWidoku {
   public:
    explicit KursorWidoku(const WidokZajetosci& w);
    bool Ustaw(int32_t t);
    bool Nastepny();
    bool Poprzedni();
    const THPole_B& Biezacy() const { return b_; }

   private:
    struct Czlon {
        const std::vector<THPole_B>* p = nullptr;
        const ListaZajetosci* l = nullptr;
        const TWpisZajetosci* wykl = nullptr;  // slots left out (added after the view)
        size_t nWykl = 0;
        size_t jS = 0, jE = 0;  // member intervals at the start and at the end of b_
    };
    bool Zywa(int32_t t, bool odKonca) const;
    void WydluzDoKonca();
    void WydluzDoPoczatku();
    void Policz();
    std::vector<Czlon> c_;
    THPole_B b_;
    bool ok_ = false;
};

}  // namespace zorv
