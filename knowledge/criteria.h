// Criteria base: evaluating experts with weighted criteria, and the criteria groups
// that decide which orders take part in each indicator.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "knowledge/indicators.h"
#include "model/bazowa.h"

namespace zorv {

class TBaza_Kryteriow;

class THistoriaRS;

struct TKryteriaOcen;
class THarm_RS;
class THZlecenie;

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

// One criterion of an expert. The sixteen kinds (TK_C_MAX ... TK_MZ_LPC) differ only in
// the indicator they rate, so one class serves them all and the kind selects it.
class TKryterium_Oceny {
   public:
    // `baza`: the criteria base the criterion belongs to (the criteria groups of the orders
    // and the history the ratings compare with); nullptr rates alone.
    explicit TKryterium_Oceny(RodzajKryterium r, const TBaza_Kryteriow* baza = nullptr);
    virtual ~TKryterium_Oceny() = default;
    RodzajKryterium Rodzaj;
    const TBaza_Kryteriow* Baza = nullptr;
    FT_PARAM ParametryFT;
    std::vector<float> StopnieWaznosci;  // 16 importance degrees, 0.5 each
    double Waga = 0;
    std::vector<OCENA_H> OcenaH;
    std::string Nazwa, Symbol;

    // Class name of the criterion ("TK_C_MAX" ...), as stored files name it.
    const char* NazwaKlasy() const;
    // The criterion's indicator of schedule wh over its own orders; TK_MZ_LPC
    // takes U. Cmax is taken with blocked orders excluded and group switches honoured.
    double Wskaznik(const THarm_RS& wh) const;
    // Rating of wh, against the last accepted schedule of the
    // history (SDN false and a history present) or the best of the current list BLH.
    virtual float WskaznikOceny(const THarm_RS& wh, bool SDN) const;
    // The rating clamped to [0, 1], except for Cmax and the four cost criteria.
    virtual float WyznaczanieOcenyCzastkowej(const THarm_RS& wh, bool SDN) const;
};

class TEkspert {
   public:
    explicit TEkspert(int numer, const TBaza_Kryteriow* baza = nullptr);
    const TBaza_Kryteriow* Baza = nullptr;
    float Waga = 1;
    std::string Nazwa;
    std::vector<std::unique_ptr<TKryterium_Oceny>> ListaWszystkichKryteriow;
    std::vector<TKryterium_Oceny*> ListaWybranychKryteriow;
    std::vector<OCENA_H> OcenaHZagrE;

    // Expert score of one schedule, single precision.
    float OcenianieJednegoHarmonogramu(const THarm_RS& wh) const;
};

class TGrupaKryteriowOceny : public TBazowa {
   public:
    int32_t Idi = 0;
    std::vector<THZlecenie*> ListaZlecen;  // schedule orders registered in the group (references)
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

    // The history the ratings compare with (the last accepted schedule, the current list);
    // the layer that owns the library's state connects it once.
    void Polacz(const THistoriaRS& historia) { historia_ = &historia; }
    const THistoriaRS* Historia() const { return historia_; }
    // The indicators with this base's criteria groups.
    Wskazniki Miary() const { return Wskazniki(this); }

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

    // Single-schedule score: sum over experts of (expert score x expert Waga) divided by
    // the number of experts; 0 without experts. Never throws: an error returns the sum
    // reached so far.
    float OcenianieJednegoHarmonogramu(const THarm_RS& wh) const;
    // Set comparison for the interactive window: fills every
    // selected criterion's OcenaH, every expert's OcenaHZagrE and OcenaHZagr, one entry
    // per schedule of the list. An error ends it silently.
    void OcenianieZbioruHarmonogramow(const ListaHarmonogramowWidok& lista);
    // Clears every group's order list and registers each order of wh in the group of
    // its IdGrupyKryteriowOceny (orders without a group are not registered).
    void RejestracjaZlecenWGrupachKryteriow(const THarm_RS& wh);

    // Smallest value of an indicator over the schedules of TL (0 for an empty list).
    int32_t minCmax(const ListaHarmonogramowWidok& TL) const;
    float minCSr(const ListaHarmonogramowWidok& TL) const;
    int32_t minFmax(const ListaHarmonogramowWidok& TL) const;
    float minFSr(const ListaHarmonogramowWidok& TL) const;
    int32_t minLmax(const ListaHarmonogramowWidok& TL) const;
    float minLSr(const ListaHarmonogramowWidok& TL) const;
    int32_t minTmax(const ListaHarmonogramowWidok& TL) const;
    float minTSr(const ListaHarmonogramowWidok& TL) const;
    int32_t minEmax(const ListaHarmonogramowWidok& TL) const;
    float minESr(const ListaHarmonogramowWidok& TL) const;
    float minU(const ListaHarmonogramowWidok& TL) const;
    int64_t minKsum(const ListaHarmonogramowWidok& TL) const;
    int32_t minKLat(const ListaHarmonogramowWidok& TL) const;
    int32_t minKTar(const ListaHarmonogramowWidok& TL) const;
    int32_t minKEar(const ListaHarmonogramowWidok& TL) const;

   private:
    const THistoriaRS* historia_ = nullptr;
};

}  // namespace zorv
