// Schedule indicators: measures of the orders of a schedule, of lists of orders and of whole
// schedules, and the list view they take.
//
// Conventions of every indicator:
// - An order *qualifies* for a flagged indicator when it is fully placed (Ustawione), its
//   production status is not 'b' and the flag is set in its criteria group. The criteria
//   groups come from the criteria base a `Wskazniki` is made with (Wskazniki(nullptr):
//   no order is in a group, so flagged indicators count nothing).
// - Means add the order values one at a time into a single-precision accumulator (each
//   addition rounded to single precision, so the values match stored results) and
//   divide by the number of orders added; 0 when none was added.
// - Sums are 64-bit; integer results are saturated into 32 bits.
// - Maxima start from 0, so a maximum is never negative.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace zorv {

class THZlecenie;
class THProces;
class THarm_RS;
class TGrupaKryteriowOceny;
class TBaza_Kryteriow;

// A non-owning, read-only view of a list of objects held either by an owning list
// (vector of unique_ptr, such as THarm_RS::ListaHZlecen or THistoriaRS::BLH) or by a
// referencing list (vector of raw pointers, such as a criteria group's ListaZlecen).
// The viewed vector must outlive the view and must not change while it is used.
template <class T>
class WidokListy {
   public:
    WidokListy(const std::vector<std::unique_ptr<T>>& v) : u_(v.data()), n_(v.size()) {}  // NOLINT: implicit
    WidokListy(const std::vector<T*>& v) : p_(v.data()), n_(v.size()) {}                  // NOLINT: implicit

    size_t size() const { return n_; }
    bool empty() const { return n_ == 0; }
    T* operator[](size_t i) const { return u_ ? u_[i].get() : p_[i]; }

    class iterator {
       public:
        iterator(const WidokListy* w, size_t i) : w_(w), i_(i) {}
        T* operator*() const { return (*w_)[i_]; }
        iterator& operator++() { ++i_; return *this; }
        bool operator!=(const iterator& o) const { return i_ != o.i_; }

       private:
        const WidokListy* w_;
        size_t i_;
    };
    iterator begin() const { return iterator(this, 0); }
    iterator end() const { return iterator(this, n_); }

   private:
    const std::unique_ptr<T>* u_ = nullptr;
    T* const* p_ = nullptr;
    size_t n_ = 0;
};

using ListaHZlecenWidok = WidokListy<THZlecenie>;
using ListaHarmonogramowWidok = WidokListy<THarm_RS>;

// ---- measures of one order (no criteria group needed) ----
int32_t Fj(const THZlecenie& z);          // Cj - RelDate (flow time)
int32_t Fs_e(const THZlecenie& z);        // Cj - actual start
int32_t Opoznienie(const THZlecenie& z);  // Cj - DDate
int32_t Lj(const THZlecenie& z);          // |Opoznienie|
int32_t Tj(const THZlecenie& z);          // tardiness
int32_t Ej(const THZlecenie& z);          // earliness
int32_t Uj(const THZlecenie& z);          // 1 when late
// Boxes of the order ending after their slot of a cycle of length dlgCyklu, and the total
// overrun past the slots (the order's slot follows its position in its schedule).
int32_t MZ_LPC(const THZlecenie& z, int32_t dlgCyklu);
int32_t MZ_SumCP(const THZlecenie& z, int32_t dlgCyklu);
// Sum of the cost (Koszt) of the chosen variants of the process's boxes.
int32_t Koszt(const THProces& p);

// ---- measures of whole schedules ----
// Cycle measures over the orders of `l` with the cycle length MZCykl of the schedule's
// context, and the cycle score over the schedule's own orders.
int32_t MZ_LPC(const THarm_RS& wh, const ListaHZlecenWidok& l);
int32_t MZ_SCP(const THarm_RS& wh, const ListaHZlecenWidok& l);
double MZ_Ocena(const THarm_RS& wh);
// Deviation of the box starts from a reference schedule (nullptr gives 0).
int32_t TotalStartingTimeDeviation(const THarm_RS& wh, const THarm_RS* wh0);
int32_t TheNumberOfMovedOperations(const THarm_RS& wh, const THarm_RS* wh0);
// Neighbouring operation boxes on a workstation that follow each other without a gap.
int32_t TheNumberOfCriticalOperations(const THarm_RS& wh);
float MeanIddleTime(const THarm_RS& wh);  // always 0
// Smallest actual start over all orders of `l`; MaxInt without orders.
int32_t TRozpoczeciaHarmonogramu(const ListaHZlecenWidok& l);
// Sum of Fs_e over the placed orders of `l` that are not blocked.
int64_t Fs_eSum(const ListaHZlecenWidok& l);

// ---- indicators that depend on the orders' criteria groups ----
class Wskazniki {
   public:
    explicit Wskazniki(const TBaza_Kryteriow* kryteria) : kryteria_(kryteria) {}

    // The criteria group of the order's production order; nullptr when the order has no
    // production order or the criteria base has no such group.
    const TGrupaKryteriowOceny* Grupa(const THZlecenie& z) const;
    bool Kwalifikuje(const THZlecenie& z, bool TGrupaKryteriowOceny::*flaga) const;

    // Order measures, 0 unless the group flag is set.
    int32_t Kj(const THZlecenie& z) const;   // largest process cost (bKsum)
    int32_t KLj(const THZlecenie& z) const;  // Lj x Kara (bKlat)
    int32_t KTj(const THZlecenie& z) const;  // Tj x Kara (bKtar)
    int32_t KEj(const THZlecenie& z) const;  // Ej x Kara (bKear)

    // Each measures the orders of `l` (normally a schedule's ListaHZlecen).
    // Cmax: fully placed orders; status 'b' ones only with ZleceniaBlokowane; the group
    // flag bCmax is required unless WszystkiePlanowane.
    int32_t Cmax(const ListaHZlecenWidok& l, bool ZleceniaBlokowane, bool WszystkiePlanowane) const;
    float CSr(const ListaHZlecenWidok& l) const;
    int64_t Csum(const ListaHZlecenWidok& l) const;
    int32_t Fmax(const ListaHZlecenWidok& l) const;
    float FSr(const ListaHZlecenWidok& l) const;
    int64_t Fsum(const ListaHZlecenWidok& l) const;
    int32_t Fs_eMax(const ListaHZlecenWidok& l) const;
    float Fs_esr(const ListaHZlecenWidok& l) const;
    int32_t Lmax(const ListaHZlecenWidok& l) const;
    float LSr(const ListaHZlecenWidok& l) const;
    int64_t LSum(const ListaHZlecenWidok& l) const;
    int32_t Tmax(const ListaHZlecenWidok& l) const;
    float TSr(const ListaHZlecenWidok& l) const;
    int64_t TSum(const ListaHZlecenWidok& l) const;
    int32_t Emax(const ListaHZlecenWidok& l) const;
    float ESr(const ListaHZlecenWidok& l) const;
    int64_t ESum(const ListaHZlecenWidok& l) const;
    int32_t U(const ListaHZlecenWidok& l) const;
    int64_t Ksum(const ListaHZlecenWidok& l) const;
    int32_t KLat(const ListaHZlecenWidok& l) const;
    int32_t KTar(const ListaHZlecenWidok& l) const;
    int32_t KEar(const ListaHZlecenWidok& l) const;

   private:
    template <class F>
    void DlaKwalifikujacych(const ListaHZlecenWidok& l, bool TGrupaKryteriowOceny::*flaga, F f) const;
    template <class M>
    int32_t MaxOd0(const ListaHZlecenWidok& l, bool TGrupaKryteriowOceny::*flaga, M miara) const;
    template <class M>
    float SredniaKw(const ListaHZlecenWidok& l, bool TGrupaKryteriowOceny::*flaga, M miara) const;
    template <class M>
    int64_t SumaKw(const ListaHZlecenWidok& l, bool TGrupaKryteriowOceny::*flaga, M miara) const;
    int32_t LiczbaKw(const ListaHZlecenWidok& l, bool TGrupaKryteriowOceny::*flaga) const;

    const TBaza_Kryteriow* kryteria_;
};

// Position of a technological operation in its process's operation list, from 0
// (0 when it has no process or is not listed).
int32_t PozycjaOperacjiWProcesie(const class TOperacjaTech* op);

}  // namespace zorv
