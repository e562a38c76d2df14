// Coverage lists: lists of TTermin slots with a capacity, a free part and a part
// reserved for the box being placed. While one box is placed, a coverage map holds one
// coverage group per resource group the operation needs (first the group of
// alternative workstations, then one per required competence group), and every group
// one coverage list per candidate resource. The operations on the lists themselves are
// in engine/slot_lists.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/schedule.h"
#include "engine/slot_lists.h"
#include "util/settings.h"

namespace zorv {

class THStanowisko;
class THPracownik;
class THGrupaKompetencji;
class TKompetencja;
class TPTGrupy;
class ListaZajetosci;

// ---- coverage classes ----

class TElementListyPokrycia {
   public:
    virtual ~TElementListyPokrycia() = default;
    int32_t StopienPokryciaterminow = 0;
    ListaTerminow ListaPokryciaTerminow;
    ListaTerminow KopiaListyPokryciaTerminow;
    // Scratch list of the schedule that builds this coverage (the map's, handed to its
    // groups and their resources as they are added); nullptr: the list operations
    // allocate their own.
    ListaTerminow* Bufor = nullptr;

    void UtworzKopieListyPokryciaTerminow() { KopiaListyPokryciaTerminow = ListaPokryciaTerminow; }
};

// Coverage of one candidate resource.
class TPTZasobu : public TElementListyPokrycia {
   public:
    int32_t WDSort1 = 0;
    int32_t WDSort2 = 0;
    int32_t pojemnosc = 0;
    int32_t t_doZrobienia = 0;
    int32_t tpz_doZrobienia = 0;
    int32_t tj_ZuzytyTemp = 0, tpz_ZuzytyTemp = 0;
    int32_t koszt = 0;
    double WDSort3 = 0;
    double Kr1 = 0, Kr2 = 0, Kr3 = 0;
    std::string IdZasobu;
    THStanowisko* wHStanowiska = nullptr;
    THPracownik* whPracownika = nullptr;
    TPTGrupy* wPTGrupy = nullptr;
    TPTGrupy* wPTGrupyZaleznej = nullptr;
    std::vector<TPTZasobu*> ListaDuplikatow;

    THZasob* Zasob() const;
    // Sort value 1: estimated completion of `zadany` work on this resource's slots
    // (forwards) or the negated latest start (backwards).
    // With `tylkoPrzerwy` (the resource's occupancy list, for an operation that may pause
    // only over calendar breaks) the work must run in slots whose gaps are breaks of that
    // list: a gap where the resource works for others starts the count again.
    void ObliczWskaznik1(int32_t zadany, bool fwd, const ListaZajetosci* tylkoPrzerwy = nullptr);
    // Sort value 3: the weighted sum of the work, cost and setup by the variant-choice
    // weights of the settings, each normalised by the group's maximum when they say so.
    void ObliczWskaznik3(const Ustawienia_INI& u);
    // Intersects own list with `lista`; returns the total length.
    int64_t WyznaczCzescWspolna(const ListaTerminow& lista);
    // In every duplicate: cut at wt0's bounds and lower the free part of every
    // overlapping slot by `pojemnoscDoZajecia`.
    void AktualizacjaTerminu_NaZasobachDublowanych(const TTermin& wt0, int32_t pojemnoscDoZajecia);
};

struct TPTRezerwacjaTerminu {
    TPTGrupy* wPTGrupy = nullptr;
    TPTZasobu* wPTZasobu = nullptr;
    ListaTerminow ListaZarezerwowanychTerminow;
};

// Coverage of one resource group.
class TPTGrupy : public TElementListyPokrycia {
   public:
    int32_t tj_Zuzyty = 0, tj_ZuzytyKopia = 0;
    int32_t tpz_Zuzyty = 0, tpz_ZuzytyKopia = 0;
    int32_t tj_BiezacyZuzyty = 0, tj_BiezacyZuzytyKopia = 0;
    int32_t tpz_BiezacyZuzyty = 0, tpz_BiezacyZuzytyKopia = 0;
    int32_t KoniecOp = 0, KoniecTpz = 0;
    int32_t PoczatekOp = 0, PoczatekTpz = 0;
    int32_t indeksKolejnosciGrupy = 0;
    int32_t maxT = 0, maxTpz = 0, maxKoszt = 0;
    long double Nadwyzka = 0;
    bool OK = false;
    bool Zalezna = false;
    THGrupaKompetencji* wHGrupyK = nullptr;  // nullptr: the workstation group
    TKompetencja* wk = nullptr;
    std::vector<std::unique_ptr<TPTRezerwacjaTerminu>> ListaRezerwacjiTerminow;
    std::vector<std::unique_ptr<TPTZasobu>> ListaPTZasobow;

    TPTZasobu* DodajPTZasobu(THStanowisko* whs, THPracownik* whp);
    TPTZasobu* wPTZasobu(const std::string& id) const;
    // The group's list := capacity join over [od, ddo) of its resources' lists (a
    // resource with a dependent group first takes that group's list into its own).
    void WyznaczZbiorczaListePokryciaTerminow(int32_t od, int32_t ddo);
    int64_t WyznaczListePokryciaTerminow(const ListaTerminow& ltWzorcowa);
    void WyznaczNadwyzkePonadWymaganaPojemnosc();
    void UsunTerminyPrzedOd(int32_t od);
    void UsunTerminyPoDdo(int32_t ddo);
    void LuzujListePokryciaTerminowWPrzedziale(int32_t a, int32_t b);
    void ObliczMaxT();
    void UsunPTzasob(TPTZasobu* wptz);
    void DodajPTRezerwacje(TPTZasobu* wptz, const TTermin& wt0);
    void UsunPTRezerwacjeTerminow() { ListaRezerwacjiTerminow.clear(); }
    // Backup of the group list, its four current counters and every resource list (the
    // placement restores it with PrzywrocZKopii, which keeps the backup).
    void TworzenieKopii();
};

// The coverage map of the box being placed.
class TMapaTerminow : public TElementListyPokrycia {
   public:
    std::vector<std::unique_ptr<TPTGrupy>> ListaPTGrup;

    TPTGrupy* DodajPTGrupy(THGrupaKompetencji* whgk, TKompetencja* wk);
    TPTZasobu* wPTZasobu(const std::string& id) const;
    void WyznaczZbiorczeListyPokryciaTerminow_wPTGrupach();
    // Map list := the first group's list intersected with every other group's list;
    // returns its total length (only groups not OK with the NOK form).
    int64_t WyznaczZbiorczaMapePokryciaTerminow();
    int64_t WyznaczZbiorczaMapePokryciaTerminowWGrupachNOK();
    void UsunTerminyPrzedOd(int32_t od);
    void UsunTerminyPoDdo(int32_t ddo);
    void UzupelnijListyDuplikatownaPTZasobach();
    void UsunPTGrupyZalezneOdUsunietychPTZasobow(std::vector<TKompetencja*>& lwk);
    void UsunPTRezerwacjeTerminow(bool tylkoWGrupachNOK);
    void CofnijPrzydzieloneTerminyWGrupieIWZasobachSkojarzonych(TPTGrupy* wptg);
    void TworzenieKopiiListPokryciaTerminow(bool tylkoGrupNOK);
    // Orders the groups: in a test run by Nadwyzka (tightest first, stable) storing
    // each group's position; in the committing run by the stored positions.
    void SortujWgNadwyzki(THarm_RS* wh, bool test);
};

}  // namespace zorv
