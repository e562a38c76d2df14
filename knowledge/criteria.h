// Criteria base: evaluating experts with weighted criteria, and the criteria groups
// that decide which orders take part in each indicator.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/bazowa.h"

namespace zorv {

struct TKryteriaOcen;

struct OCENA_H {
    float Czastkowa = 0;
    float CzastkowaWazona = 0;
};

struct FT_PARAM {
    float a = 0, b = 0, g1 = 0, g2 = 0;
};

// Criterion kinds, in the fixed order of an expert's criteria list.
enum class RodzajKryterium : uint8_t {
    C_MAX, C_SR, F_MAX, F_SR, L_MAX, L_SR, T_MAX, T_SR, E_MAX, E_SR, U, K_SUM, K_LAT, K_TAR, K_EAR, MZ_LPC
};

class TKryterium_Oceny {
   public:
    explicit TKryterium_Oceny(RodzajKryterium r);
    RodzajKryterium Rodzaj;
    FT_PARAM ParametryFT;
    std::vector<float> StopnieWaznosci;  // 16 importance degrees, 0.5 each
    double Waga = 0;
    std::vector<OCENA_H> OcenaH;
    std::string Nazwa, Symbol;
};

class TEkspert {
   public:
    explicit TEkspert(int numer);
    float Waga = 1;
    std::string Nazwa;
    std::vector<std::unique_ptr<TKryterium_Oceny>> ListaWszystkichKryteriow;
    std::vector<TKryterium_Oceny*> ListaWybranychKryteriow;
    std::vector<OCENA_H> OcenaHZagrE;
};

class TGrupaKryteriowOceny : public TBazowa {
   public:
    int32_t Idi = 0;
    std::vector<void*> ListaZlecen;  // schedule orders registered in the group
    bool bCmax = false, bCsr = false, bFmax = false, bFsr = false, bLmax = false, bLsr = false, bTmax = false,
         bTsr = false, bEmax = false, bEsr = false, bU = false, bKsum = false, bKlat = false, bKtar = false,
         bKear = false, bMzLpc = false;
    int32_t Cmax = 0, Csr = 0, Fmax = 0, Fsr = 0, Lmax = 0, Lsr = 0, Tmax = 0, Tsr = 0, Emax = 0, Esr = 0, U = 0,
            Ksum = 0, Klat = 0, Ktar = 0, Kear = 0, MzLpc = 0;
};

class TBaza_Kryteriow {
   public:
    TBaza_Kryteriow();
    ~TBaza_Kryteriow();

    std::vector<std::unique_ptr<TEkspert>> ListaEkspertow;
    std::vector<std::unique_ptr<TGrupaKryteriowOceny>> ListaGrupKryteriowOceny;
    std::vector<OCENA_H> OcenaHZagr;
    int32_t KolumnaSortowanie = 0;
    bool topMax = false, OcenyWyznaczone = false, PCompareCriteria = false;

    void Czyszczenie();
    TEkspert* DodajEksperta();
    TGrupaKryteriowOceny* DodajGrupeKryteriowOceny(const std::string& nazwa, int32_t idi, bool Cmax, bool Csr,
                                                   bool Fmax, bool Fsr, bool Lmax, bool Lsr, bool Tmax, bool Tsr,
                                                   bool Emax, bool Esr, bool U, bool Ksum, bool Klat, bool Ktar,
                                                   bool Kear, bool MzLpc);
    // The four default groups of a new model structure.
    void DodajDomyslneGrupyKryteriow();
    void PrzywrocDomyslneGrupyKryteriow();
    // First group with that number, else the group at position 1 (nullptr when absent).
    TGrupaKryteriowOceny* GrupaKryteriowOceny(int32_t idi) const;
    bool Ekspert_WczytajDaneCorvane(const TKryteriaOcen& k);
    float SumaWagEkspertow() const;
};

}  // namespace zorv
