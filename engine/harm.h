// A schedule (THarm_RS): a dynamic copy of the production program laid onto the
// production system. It owns its orders (with their processes and boxes) and its own
// resource objects, which point into the static model and never change it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/occupancy.h"
#include "engine/resources.h"
#include "engine/schedule.h"
#include "model/bazowa.h"

namespace zorv {

class TAlgorytm;
class TWariantOperacji;
class TKompetencja;
class TZlecenieProd;
class TStanowisko;
class TPracownik;
class TGrupaKompetencji;
class TMapaTerminow;
template <class T>
class WidokListy;  // knowledge/indicators.h: include it to pass a list to the indicators
using ListaHZlecenWidok = WidokListy<THZlecenie>;

class THarm_RS : public TBazowa {
   public:
    THarm_RS();
    ~THarm_RS() override;

    std::vector<std::unique_ptr<THStanowisko>> ListaHStanowisk;
    std::vector<std::unique_ptr<THPracownik>> ListaHPracownikow;
    std::vector<std::unique_ptr<THGrupaKompetencji>> ListaHGrupKompetencji;
    std::vector<std::unique_ptr<THZlecenie>> ListaHZlecen;
    std::vector<THPole*> ListaHPolwgKolejnosciWstawiania;
    ListaZajetosci ListaZajetosciGrupyHStanowisk_Wzorcowa;
    ListaZajetosci ListaZajetosciGrupyHStanowisk;
    std::vector<TWariantOperacji*> ListaWybranychWariantow;
    std::vector<TKompetencja*> ListaWybranychKompetencji;
    std::unique_ptr<TMapaTerminow> MapaTerminow;
    TAlgorytm* Algorytm = nullptr;
    float OcenaPorownawcza = 0, OcenaZagregowana = 0;
    std::vector<float> OcenaCzastkowa, OcenaCzastkowaWazona;
    std::vector<int32_t> SekwencjaOperacji;
    int32_t PojemnoscZbiorczaGrupyHStanowisk = 0;
    int32_t indeksKolejnosciGrupy = 0;
    int32_t ObowiazujeOd = 0, ObowiazujeDo = 0;
    int32_t Nr = 0, NrHist = 0;
    THPole* HPoleOddzielonePoprzedniaLista = nullptr;
    THPole* HPoleOddzielone = nullptr;
    THPole* HPoleZmieniane = nullptr;
    TZdarzenie* wZdarzeniaKonczacego = nullptr;
    std::string NazwaAlgorytmu;
    std::string Uwagi;
    std::string UwagiHarmPoprawnego;
    std::string KomentarzH;        // the schedule's own comment ("schedule", "ERR! ")
    std::string KomentarzKrotki;
    std::string MD5str;
    std::vector<std::string> ZapisUkladaniaHarmonogramu;
    bool CzesciowoUlozony = false;

    // ---- creation ----
    THStanowisko* DodajHStanowisko(TStanowisko* ws, const THStanowisko* wzor);
    THGrupaKompetencji* DodajHGrupeKompetencji(TGrupaKompetencji* wgk, const THGrupaKompetencji* whgk0);
    THPracownik* DodajHPracownika(TPracownik* wpr, const THPracownik* whpr0);
    THZlecenie* DodajHZlecenie(TZlecenieProd* wz, const THZlecenie* whz, int32_t liczbaSztuk);

    // ---- lookups (first match in list order) ----
    THStanowisko* HStanowiskoByIDStanowiska(const std::string& id) const;
    THPracownik* HPracownikByIDPracownika(const std::string& id) const;
    THGrupaKompetencji* HGrupaKompetencji(const TGrupaKompetencji* wgk) const;
    THZlecenie* HZlecenieByIdZlecenia(const std::string& id) const;
    THProces* HProcesByIdProcesuIZlecenia(const std::string& idZlecenia, const std::string& idProcesu) const;
    TUzupelnienieHPola* ZnajdzUzupelnienieHPola(const THPole* whpo) const;

    // ---- navigation over boxes ----
    THPole* HPolePoprzednie(THPole* whpo, int32_t* tZakZaz) const;
    THPole* HPoleNastepne(THPole* whpo) const;
    std::vector<THPole*> ListaHPolPoprzednich(THPole* whpo) const;
    std::vector<THPole*> ListaHPolNastepnych(THPole* whpo) const;
    TRelacjaOperacji* RelacjaOperacji(const THPole* whpoP, const THPole* whpoN) const;
    int32_t NadajIndeksyGlobalneOperacjom(int32_t odIndeksu);

    // ---- splitting ----
    THPole* PodzielHPole2(THPole* HPole, int32_t CzasPodzialu, int32_t LubIleZostawic, int32_t ct, int32_t ctpz,
                          int32_t tpzDoZostawienia, int32_t tjDoZostawienia, bool wPrzod);
    THPole* PodzielHPole(THPole* HPole, int32_t CzasPodzialu, int32_t LubIleZostawic, bool wPrzod);

    // ---- occupancy ----
    void BudujListyZajetosciZasobow_i_Grup();
    void BudujListeZajetosci_GrupyStanowisk();
    int32_t WyznaczZbiorczaPojemnoscGrupyHStanowisk();
    void AktualizujListyWzorcoweZajetosciZasobow_i_Grup_Z_ListZajetosci();
    // Removes every not-placed box from every workstation and worker.
    void UsunNieUstawioneHPola();

    // Drops every reference the schedule keeps to a box that is about to be freed.
    void ZapomnijHPole(const THPole* whpo);

    // Validity check; writes "ERR! " into KomentarzH when invalid.
    bool SprawdzPoprawnoscRozstawieniaHPol(std::vector<std::string>* teksty = nullptr);

    // ---- build pass ----
    // Places every box of the sorted order list. Declared here; until it is
    // implemented the algorithms call the settable hook BudowaHarmonogramu instead.
    void ReHarmonogramowanie(bool ZmianaWariantu);
    // Hook through which the rule algorithms run the build pass on a sorted
    // schedule; the default does nothing (no box is placed). Defined in
    // knowledge/algorithms.cpp; the build pass sets it to call ReHarmonogramowanie.
    using FunkcjaBudowy = void (*)(THarm_RS& wh, bool ZmianaWariantu);
    static FunkcjaBudowy BudowaHarmonogramu;

    // ---- indicators (knowledge/indicators.cpp) ----
    // Each measures the orders of `l` (normally ListaHZlecen). Means are single
    // precision, accumulated one order at a time; sums are 64-bit; maxima start at 0.
    // Cmax: fully placed orders; status 'b' ones only with ZleceniaBlokowane; the group
    // flag bCmax is required unless WszystkiePlanowane.
    int32_t Cmax(const ListaHZlecenWidok& l, bool ZleceniaBlokowane, bool WszystkiePlanowane) const;
    float CSr(const ListaHZlecenWidok& l) const;
    int64_t Csum(const ListaHZlecenWidok& l) const;
    int32_t Fmax(const ListaHZlecenWidok& l) const;
    float FSr(const ListaHZlecenWidok& l) const;
    int64_t Fsum(const ListaHZlecenWidok& l) const;
    int32_t Fs_eMax(const ListaHZlecenWidok& l) const;
    int64_t Fs_eSum(const ListaHZlecenWidok& l) const;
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
    // Cycle measures with the cycle length MZCykl of UstawieniaINI_MZ.
    int32_t MZ_LPC(const ListaHZlecenWidok& l) const;
    int32_t MZ_SCP(const ListaHZlecenWidok& l) const;
    // Cycle score over the schedule's own orders.
    double MZ_Ocena() const;
    // Deviation of the box starts from a reference schedule (nullptr gives 0).
    int32_t TotalStartingTimeDeviation(const THarm_RS* wh0) const;
    int32_t TheNumberOfMovedOperations(const THarm_RS* wh0) const;
    // Neighbouring operation boxes on a workstation that follow each other without a gap.
    int32_t TheNumberOfCriticalOperations() const;
    float MeanIddleTime() const;  // always 0
    // Smallest actual start over all orders of `l`; MaxInt without orders.
    int32_t TRozpoczeciaHarmonogramu(const ListaHZlecenWidok& l) const;

    // ---- digest (knowledge/history.cpp) ----
    // The concatenated short descriptions of every box of every process of every order.
    std::string OpisDoMD5() const;
    // MD5str := MD5 of OpisDoMD5 as 32 upper-case hexadecimal digits.
    void SetMD5();
};

}  // namespace zorv
