// Schedule indicators: the list view the indicators take, and the helpers
// shared by the indicators, the criteria and the algorithms.
//
// The indicators themselves are members of THarm_RS and THZlecenie (declared in
// engine/harm.h and engine/schedule.h, defined in knowledge/indicators.cpp). A caller
// that passes a list to them includes this header, which makes the view complete:
//   wh.Cmax(wh.ListaHZlecen, false, false)
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace zorv {

class THZlecenie;
class THarm_RS;
class TGrupaKryteriowOceny;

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

// The criteria group of the order's production order (BazaKryteriow().GrupaKryteriowOceny
// of its IdGrupyKryteriowOceny); nullptr when the order has no production order or the
// criteria base has no such group (then the order takes part in no flagged indicator).
const TGrupaKryteriowOceny* GrupaKryteriowZlecenia(const THZlecenie& z);

// An order qualifies for a flagged indicator when it is fully placed, its production
// status is not 'b' and the flag is set in its criteria group.
bool ZlecenieKwalifikuje(const THZlecenie& z, bool TGrupaKryteriowOceny::*flaga);

// Position of a technological operation in its process's operation list, from 0
// (0 when it has no process or is not listed).
int32_t PozycjaOperacjiWProcesie(const class TOperacjaTech* op);

}  // namespace zorv
