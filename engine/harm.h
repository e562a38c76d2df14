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
};

}  // namespace zorv
