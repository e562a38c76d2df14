// Schedule structures: boxes (THPole), their supplements on resources
// (TUzupelnienieHPola) with time slots (TTermin), schedule processes (THProces) and
// schedule orders (THZlecenie), and the result records of the placement.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "util/arith.h"
#include "model/bazowa.h"

namespace zorv {

struct TPrzerwa;
class TWariantOperacji;
class TOperacjaZlec;
class TWariantOperacjiZlec;
class TProcesZlec;
class TZlecenieProd;
class TRelacjaOperacji;
class THProces;
class THPole;
class THZlecenie;
class THZasob;
class THStanowisko;
class THGrupaKompetencji;
class THarm_RS;
class TZdarzenie;
struct ResultOf_whpo_tTrwania;

// A time slot [Trozp, Tzak). In coverage lists Pojemnosc is the capacity available,
// Poj_Wolna the part not yet reserved, Poj_Zajeta the part reserved for the box being
// placed; Typ is 1 for processing, 2 for setup, 0 unspecified.
struct TTermin {
    int32_t Trozp = 0;
    int32_t Tzak = 0;
    int32_t tjZuzyty = 0;
    int32_t IdNaGancie = 0;
    int32_t Pojemnosc = 0;
    int32_t Poj_Wolna = 0;
    int32_t Poj_Zajeta = 0;
    uint16_t Typ = 0;
    // Bounds of the occupancy interval the slot was cut from (kept for descriptions).
    int32_t HPoleB_tRozp = 0, HPoleB_tZak = 0;
    bool Flaga = true;

    int64_t Dlugosc() const { return int64_t(Tzak) - Trozp; }
    // "[Trozp-Tzak,tjZuzyty]"
    std::string Tekst() const;
    // "[Trozp-Tzak,work,type,Id..q..w..z..]"
    std::string TekstDlugi() const;
    bool operator==(const TTermin&) const = default;
};

using ListaTerminow = std::vector<TTermin>;

// The slots one box takes on one resource. A kept schedule holds a few per box, so it
// carries only what the placement and the output read (no names or instance number).
class TUzupelnienieHPola {
   public:
    TUzupelnienieHPola() = default;
    TUzupelnienieHPola(const TUzupelnienieHPola&) = delete;
    TUzupelnienieHPola& operator=(const TUzupelnienieHPola&) = delete;

    ListaTerminow ListaZajmowanychTerminow;
    THPole* whPole = nullptr;
    THZasob* wHZasob = nullptr;
    THGrupaKompetencji* whGrupyKompetencji = nullptr;  // nullptr on a workstation
    int32_t IdGrupyZasobowCorvane = 0;
};

// A schedule box: one operation, one part of a split operation, or one calendar break.
class THPole : public TBazowa {
   public:
    // Operation box with variant ww and order variant wwz (Create).
    THPole(TWariantOperacji* ww, TWariantOperacjiZlec* wwz);
    // Copy of another box (CreateK): the caller sets process, workstation and schedule.
    static std::unique_ptr<THPole> CreateK(const THPole& whpo);
    // Break box of break wp (CreateP): placed over the break's time [tRozp, tZak).
    static std::unique_ptr<THPole> CreateP(TPrzerwa* wp);
    ~THPole() override;

    int32_t tjRed = 0;
    int32_t tpzRed = 0;
    int32_t skorygowanyTRozp = 0;
    int32_t tjZuzyty = 0, tpzZuzyty = 0;
    int32_t tZak = 0;
    char MetodaHarm = '-';
    int32_t indeksGlobalny = 0;
    int32_t PozWstaw = 0;  // which placement step placed the box (engine/insert_positions.h)
    int32_t NajwczesniejszeRozpoczecieHPolNastepnych_przyBWD = MaxInt;
    int32_t IdNaGancie = 0;
    int32_t PrzesunieteNaStanowisku = 0;
    int32_t WstrzymaneDo = 0;
    TWariantOperacji* wWariantu = nullptr;
    TWariantOperacji* wWariantuWymuszonego = nullptr;
    TOperacjaZlec* wOperacjiZ = nullptr;
    TWariantOperacjiZlec* wWariantuOperacjiZ = nullptr;
    THProces* wHProcesu = nullptr;
    THStanowisko* wHStanowiska = nullptr;
    TPrzerwa* wPrzerwy = nullptr;
    THarm_RS* wh = nullptr;
    TZdarzenie* wZaklocenia = nullptr;
    bool MozliwaZmianaWariantu = true;
    bool Zakonczone = false;
    bool Wstrzymane = false;
    bool Ustawione = false;
    bool Zablokowane = false;
    bool pierwszaCzescOperacji = true;
    std::vector<TUzupelnienieHPola*> ListaUzupelnien;  // references; resources own them
    // Every workstation and worker whose box list this box was put on (THZasob::DodajHPole,
    // ZarejestrujHPole); it may name a resource that has taken the box off since. With it
    // the removal of not-placed boxes and the forgetting of a freed box visit the box's
    // resources instead of every resource of the schedule.
    std::vector<THZasob*> ZasobyListujace;
    // In the schedule's register of boxes that may be listed while not placed.
    bool WRejestrzeNieustawionych = false;
    // How many times the box stands in its schedule's ListaHPolwgKolejnosciWstawiania: a freed
    // box is looked for there from the end, only until all its entries are gone.
    mutable int32_t WpisyWKolejnosciWstawiania = 0;
    TekstRzadki RUW;
    std::string PozOdniesienia;
    int32_t ustalonyTRozp = 0;

    // Writes the start: an operation box with a non-zero corrected start takes that.
    void SettRozp(int32_t v);
    // Copies the features of another box (without order operation and used times) and
    // appends that box's supplements to this box's list.
    void KopiujCechy(const THPole& whpo);

    bool JestPrzerwa() const { return wPrzerwy != nullptr; }
    // The box's supplement on resource z, or nullptr.
    TUzupelnienieHPola* UzupelnienieNa(const THZasob* z) const;

    // ---- time queries ----
    int32_t tZakonczenia() const;  // latest Tzak over all slots of all supplements; 0 without
    int32_t tTrwania(bool ZTpz) const;
    int32_t tTrwaniaNormatywny(bool ZTpz) const;
    int32_t tTrwaniaRzeczywisty() const;
    int32_t tRozpoczeciaTpz() const;
    int32_t tTrwaniaLotSizeNormatywny() const;
    int32_t tTrwaniaZaZ() const;
    int32_t tzGupt() const;
    // Setup time of the variant counted by scheduling (0 without setup times).
    int32_t EwentualnyTpz() const;
    int32_t LiczbaSztuk() const;

    // Efficiency-stretched duration of this box's work on a calendar: forwards from
    // CzasRozp (w_przod) or backwards from CzasZak, stretched over the calendar's
    // working periods with efficiency while calendars are in use; see the .cpp.
    ResultOf_whpo_tTrwania CzasTrwaniaWydajnoscNaKalendarzu(const class TKalendarz* k, bool ZTpz, bool w_przod,
                                                         int32_t tjDoWykonania, int32_t CzasRozp, int32_t CzasZak,
                                                         int32_t tjDoZuzyciaZamiastCzasRozp,
                                                         int32_t tjDoZuzyciaZamiastCzasZak) const;
    // The same on a schedule workstation's calendar, or a worker's when whs is nullptr.
    ResultOf_whpo_tTrwania CzasTrwaniaWydajnoscNaZasobie_Stanow_lub_Prac(
        const THStanowisko* whs, const class THPracownik* whprac, bool ZTpz, bool w_przod, int32_t tjDoWykonania,
        int32_t CzasRozp, int32_t CzasZak, int32_t tjDoZuzyciaZamiastCzasRozp, int32_t tjDoZuzyciaZamiastCzasZak,
        bool RaportWyjatkowy = false) const;
    // The same for the box's own work on its variant workstation's calendar; setup is
    // added forwards only for the first part of an operation.
    ResultOf_whpo_tTrwania CzasTrwaniaWydajnosc(bool ZTpz, bool w_przod, int32_t CzasRozp, int32_t CzasZak,
                                               int32_t tjDoZuzyciaZamiastCzasRozp,
                                               int32_t tjDoZuzyciaZamiastCzasZak,
                                               bool RaportWyjatkowy = false) const;

    // Realisation at time czas: -1 finished, -2 waiting, else percent done.
    int32_t StanRealizacji(int32_t czas) const;
    std::string StanRealizacjiToSTR(int32_t czas) const;

    // Resetting for re-placement; true when the box is not placed afterwards.
    bool UstawioneFalseJesliMozliwe(int32_t OdChwili);

    // Short description used by the schedule digest.
    std::string OpisShort(int32_t czas) const;

   private:
    THPole() = default;
};

class THProces {
   public:
    THProces();
    ~THProces();
    int32_t NajpozniejszaDataZakonczenia = 0;
    int32_t NajwczesniejszaDataRozpoczecia = 0;
    std::vector<THProces*> ListaPoprzednikowHProcesu;
    std::vector<THProces*> ListaNastepnikowHProcesu;
    TProcesZlec* wProcesuZ = nullptr;
    THZlecenie* wHZlecenia = nullptr;
    bool HwPrzod = false;
    std::vector<std::unique_ptr<THPole>> ListaHPol;  // technological order; owned
    THarm_RS* wh = nullptr;

    int IndeksHPola(const THPole* p) const;
    THPole* HPole(const std::string& idStanowiska) const;  // last box on that workstation
    bool Ustawiony() const;
    bool Zakonczony() const;
    int32_t Cj() const;
    int32_t CzasRozpoczecia(bool uwzglTpzPierwszejOperacji) const;
    int32_t StanRealizacji(int32_t czas) const;
    THPole* HPoleOstatnieWOperacji(THPole* whpo) const;
    // Release time of successor box N after predecessor box P: the overlap rule of the
    // relation between their operations (percentage and delay), or of P's variant.
    static int32_t TZakonczeniaZazOperacji(const THPole* P, const THPole* N);
    // Joins the parts of technological operation wo before it is placed again: into its
    // last box (byloForward) or its first, which is returned; the other parts that can be
    // reset are freed. A caller that goes on with a box of wo names it in `zachowaj`: a join
    // that would free that box throws BladWewnetrzny (engine/faults.h) instead.
    THPole* PolaczHPolaDlaOperacji(const class TOperacjaTech* wo, bool byloForward,
                                   const THPole* zachowaj = nullptr);
    // The box of operation wo that a join in that direction keeps (nullptr without one).
    THPole* HPoleZostajacePoPolaczeniu(const class TOperacjaTech* wo, bool byloForward) const;
    // Over the parts of whpo's operation in process order: the time at
    // which IleTj units of processing are done (-1 without parts), and the processing
    // done before DoTerminu. (engine/placement_backward.cpp)
    int32_t TerminWkonaniaWartosciTj(const THPole* whpo, int32_t IleTj) const;
    int32_t TjZuzytyDo(const THPole* whpo, int32_t DoTerminu) const;
};

class THZlecenie {
   public:
    THZlecenie();
    ~THZlecenie();
    int32_t Priorytet = 0;
    int32_t NrPartiiTr = 1;
    int32_t LiczbaSztuk = 1;
    char MetodaHarm = '-';
    TZlecenieProd* wZleceniaP = nullptr;
    THProces* wHProcesuGlownego = nullptr;
    THarm_RS* wh = nullptr;
    bool HwPrzod = false;
    std::vector<std::unique_ptr<THProces>> ListaHProcesow;
    bool Blokada = false;

    void KopiujZ(const THZlecenie& whz);
    void SetZablokowane(bool v);
    THProces* HProcesByIdProcesuT(const std::string& id) const;
    THProces* HProcesByWProcesuT(const class TProcesTech* p) const;
    THProces* HProcesByWProcesuZ(const TProcesZlec* p) const;
    THPole* HPoleById(const std::string& kod) const;
    THPole* HPoleByHStanowisko(const THStanowisko* whs) const;
    THPole* HPole_Krytyczna() const;
    bool Ustawione() const;
    bool Zakonczone() const;
    int32_t Cj() const;
    int32_t TerminRozpoczeciaReczywisty() const;
    int32_t StanRealizacji(int32_t czas) const;
    // Unplaces what may be unplaced among the order's boxes, from a moment on.
    void HPolaNieUstawione(int32_t OdChwili);
    // Merges neighbouring unplaced parts of the same operation and order variant.
    void PolaczHPolaOperacjiTech();
    // Earliest start of a process after the release of its predecessor processes.
    int32_t UstalMinTRozpoczeciaHProcesu(THProces* whp);
    // True when some box of the orders of `wz` starts before czas; with
    // usunNiewykonane the boxes starting at or after czas are taken out of their process.
    static bool SprawdzanieRozpoczeciaZlecenia(const std::vector<THZlecenie*>& wz, int32_t czas,
                                               bool usunNiewykonane);
};

// Box-level result of a placement.
struct DWIE_LICZBY {
    int32_t TBegin = 0;
    int32_t TEnd = 0;
    bool CzasyOK = false;
    std::string opis;
};

// Resource-level result of a placement.
struct ResultOf_whpo_tTrwania {
    int32_t poczatekTj = 0;
    int32_t PoczatekTpz = 0;
    int32_t koniec = 0;
    int32_t tjZuzyty = 0;
    int32_t tpzZuzyty = 0;
    // The largest processing allocated within one group (workers of a competence
    // group may need longer than the workstation): what a box's remaining work counts.
    int32_t tjZuzytyGrup = 0;
    // Processing a competence group with its own time still lacks after the call (the
    // workstation may finish inside a window in which the workers do not).
    int32_t tjBrakGrup = 0;
    // For an operation that may pause only over calendar breaks (resumable, not
    // preemptive): the first pause of its slots on one resource that no break of the
    // resources it uses covers, [PauzaOd, PauzaDo); equal when there is none. Forwards
    // the earliest such pause, backwards the latest.
    int32_t PauzaOd = 0, PauzaDo = 0;
    bool MaPauze() const { return PauzaDo > PauzaOd; }
    int32_t czasTrwania = 0;
    int32_t czasTrwaniaZTpz = 0;
    bool OK = false;
};

struct Piec_Liczb {
    int32_t i = 0, poczatek = 0, wartosc = 0, koniec = 0, preferencja = 0;
};

}  // namespace zorv
