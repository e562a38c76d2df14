// Records exchanged with the host: the input, parameter, criteria and output documents.
// Fields are in declaration order, which is also the order in which they are written.
// A List field is absent (null pointer) or an owning list envelope; readers of the
// input treat an absent list like an empty one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "util/arith.h"

namespace zorv {

// List envelope ("JSONSerializer.TSTObjectList").
template <typename T>
struct TSTObjectList {
    bool OwnsObject = true;
    std::vector<std::unique_ptr<T>> Items;

    T* Add() { Items.push_back(std::make_unique<T>()); return Items.back().get(); }
};

template <typename T>
using List = std::unique_ptr<TSTObjectList<T>>;

// Items of a possibly absent list (empty when absent).
template <typename T>
const std::vector<std::unique_ptr<T>>& ItemsOf(const List<T>& l) {
    static const std::vector<std::unique_ptr<T>> kEmpty;
    return l ? l->Items : kEmpty;
}

// ---- input document ----

struct TGrupa;

struct TZasob {
    int32_t Id = 0;
    int32_t Czas = 0;
    int32_t CzasTpz = 0;
    std::unique_ptr<TGrupa> GrupaZalezna;
    int32_t BuforPrzed = 0;
    int32_t BuforPo = 0;
};

struct TGrupa {
    int32_t Id = 0;
    int32_t Min = 0;
    int32_t Max = 0;
    bool Zamienne = false;
    bool WydajnoscAuto = false;
    List<TZasob> Zasoby;
};

struct TOperacja {
    int32_t Id = 0;
    int32_t DataStartMin = 0;
    int32_t DataStartMax = 0;
    int32_t DataStopMax = 0;
    bool Podzielnosc = false;
    List<TGrupa> GrupyZasobow;
    bool Krytyczna = false;
    int32_t PunktKontrolny = 0;
    int32_t Id_GrupaWiodaca = 0;
};

struct TZlecenie {
    int32_t Id = 0;
    std::string Strategia;
    int32_t DataStopMax = 0;
    int32_t Priorytet = 0;
    List<TOperacja> OperacjeDoPlanowania;
};

struct TZasobZaplanowany {
    int32_t Id = 0;
    int32_t DataStart = 0;
    int32_t DataStop = 0;
};

struct TOperacjaZaplanowana {
    int32_t Id = 0;
    List<TZasobZaplanowany> ZasobyZaplanowane;
};

struct TRelacja {
    int32_t OperacjaNad = 0;  // successor
    int32_t OperacjaPod = 0;  // predecessor
    Currency Procent;
    int32_t Opoznienie = 0;
    int32_t Typ = 0;
};

struct TZasobCzasWolny {
    Currency Wydajnosc;
    int32_t CzasOd = 0;
    int32_t CzasDo = 0;
};

struct TZasobKal {
    int32_t Id = 0;
    int32_t Pojemnosc = 0;
    List<TZasobCzasWolny> ZasobCzasyWolne;
};

struct TDaneWejsciowe {
    int32_t DataStop = 0;
    List<TZlecenie> ZleceniaDoPlan;
    List<TOperacjaZaplanowana> OperacjeZaplanowane;
    List<TRelacja> Relacje;
    List<TZasobKal> Kalendarz;
};

// ---- parameter and criteria documents ----

struct TParametryHarmonogramu {
    bool WgListy = false;
    bool WgListyOdKonca = false;
    bool MinPriorytetu = false;
    bool MaxPriorytetu = false;
    bool EDD = false;
    bool LDD = false;
    bool LPT = false;
    bool SPT = false;
    bool RegGupty = false;
    bool RegPalmera = false;
    bool Losowe = false;
    int32_t LiczbaIteracjiLos = 0;
};

struct TKryteriaOcen {
    Currency Cmax, Csr, Fmax, Fsr, Lmax, Lsr, Tmax, Tsr, Emax, Esr, U;
};

// ---- output document ----

struct TZasobWy {
    int32_t Id = 0;
    int32_t IdGrupy = 0;
    int32_t DataStart = 0;
    int32_t DataStop = 0;
    int32_t TjZuzyty = 0;
    int32_t TpzZuzyty = 0;
    bool Poprawnosc = false;
    std::string Uwagi;
};

struct TOperacjaWy {
    int32_t Id = 0;
    List<TZasobWy> Zasoby;
    bool Poprawnosc = false;
    std::string Uwagi;
};

struct TWskazniki {
    int32_t Cmax = 0;
    Currency Csr;
    int32_t Fmax = 0;
    Currency Fsr;
    int32_t Fsum = 0;
    int32_t Lmax = 0;
    Currency Lsr;
    int32_t Tmax = 0;
    Currency Tsr;
    int32_t Tsum = 0;
    int32_t Emax = 0;
    Currency Esr;
    int32_t U = 0;
};

struct THarmonogram {
    std::string Nazwa;
    List<TOperacjaWy> Operacje;
    bool Poprawnosc = false;
    bool Czesciowy = false;
    std::string Uwagi;
    std::unique_ptr<TWskazniki> Wskazniki;
};

struct TDaneWyjsciowe {
    List<THarmonogram> Harmonogramy;
};

}  // namespace zorv
