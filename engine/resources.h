// Schedule resources: a schedule's own workstations, workers and competence groups.
// Each records the boxes it carries, their supplements, and its occupancy list.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/occupancy.h"
#include "engine/schedule.h"
#include "model/bazowa.h"

namespace zorv {

class TStanowisko;
class TPracownik;
class TGrupaKompetencji;
class TKompetencja;
class TKalendarz;

class THZasob : public TBazowa {
   public:
    ~THZasob() override;

    THarm_RS* wh = nullptr;
    // Boxes on this resource (references; break boxes are owned by PolaPrzerw).
    std::vector<THPole*> ListaHPol;
    std::vector<std::unique_ptr<TUzupelnienieHPola>> ListaUzupelnienHPol;
    ListaZajetosci ListaZajetosci_Wzorcowa;
    ListaZajetosci Zajetosc;  // ListaZajetosci
    bool Obciazony = false;
    // Break boxes this resource carries in its schedule (copies of the static ones).
    std::vector<std::unique_ptr<THPole>> PolaPrzerw;

    // Capacity of the resource (the static resource's Pojemnosc; 1 for groups).
    virtual int32_t Pojemnosc() const = 0;
    // Calendar whose efficiency periods stretch work on this resource (may be nullptr).
    virtual TKalendarz* Kalendarz() const = 0;

    // The box's supplement on this resource, or nullptr.
    TUzupelnienieHPola* ZnajdzUzupelnienieHPola(const THPole* whpo) const;
    // New supplement of box whpo on this resource (through group whgk, nullptr on a
    // workstation) with its default slot; see the placement rules.
    TUzupelnienieHPola* DodajUzupelnienie(THPole* whpo, TKompetencja* wk, THGrupaKompetencji* whgk);
    // Removes and frees the box's supplement here (also from the box's list).
    void UsunUzupelnienie(THPole* whpo);

    // Marks the box's slots (its supplement here, or without one the box's own
    // [start, tZak)) busy on the list with `ile` units.
    void DodajDoListyZajetosci(const THPole* whpo, const TUzupelnienieHPola* wUzupHPola, ListaZajetosci& lista,
                               int32_t ile) const;
    // Rebuilds Zajetosc from the boxes of ListaHPol (a break takes the whole capacity).
    virtual void BudujListeZajetosci();
    // Takes one not-placed box off this resource (UsunHPoleZlist).
    void UsunHPoleZlist(THPole* whpo);
    // Takes every not-placed box off this resource (UsunNieUstawioneHPola); the
    // occupancy list is not rebuilt here.
    void UsunNieUstawioneHPola();

    // Work already done on this resource for the operation of whpo (same order
    // operation and process; with whgk the same competence group).
    int32_t CzasTrwaniaWykorzystany(const THPole* whpo, const THGrupaKompetencji* whgk) const;
    int32_t CzasTpzWykorzystany(const THPole* whpo) const;

    // Free-slot search: appends to `wynik` the slots of this resource inside [od, ddo)
    // in which the box could run with `pojemnoscDoZajecia` units, collecting
    // NiezgodnoscPokryciaTerminowWGrupachZasobow extra slots (with worker planning on)
    // after the work is covered. Forwards scans from the first interval, backwards from
    // the last; neighbouring slots that touch with equal capacity are merged.
    void WyznaczSameTerminyDostepnosci_wPrzedziale_dlaOperacji_Forward(ListaTerminow& wynik, const THPole* whpo,
                                                                       int32_t od, int32_t ddo,
                                                                       int32_t tj_doPrzydzielenia,
                                                                       int32_t tpz_doPrzydzielenia,
                                                                       int32_t pojemnoscDoZajecia) const;
    void WyznaczSameTerminyDostepnosci_wPrzedziale_dlaOperacji_Backward(ListaTerminow& wynik, const THPole* whpo,
                                                                        int32_t od, int32_t ddo,
                                                                        int32_t tj_doPrzydzielenia,
                                                                        int32_t tpz_doPrzydzielenia,
                                                                        int32_t pojemnoscDoZajecia) const;
    // Efficiency-stretched processing of the box on this resource.
    ResultOf_whpo_tTrwania CzasTrwaniaNaZasobie(const THPole* whpo, bool w_przod, int32_t tj, int32_t od,
                                                int32_t ddo) const;

    // Joins touching slots of the same type in every supplement.
    void ZlaczTerminyStykajaceSie();
};

class THStanowisko : public THZasob {
   public:
    explicit THStanowisko(TStanowisko* ws);
    THStanowisko(const THStanowisko& wzor, int);  // copy from another schedule
    bool Wstrzymane = false;
    int32_t WstrzymaneDo = 0;
    TStanowisko* wStanowiska = nullptr;
    int32_t cecha1 = 0, cecha2 = 0, cecha3 = 0;

    int32_t Pojemnosc() const override;
    TKalendarz* Kalendarz() const override;
    // Takes one not-placed box off and rebuilds the occupancy list (UsunHPoleZlisty).
    void UsunHPoleZlisty(THPole* whpo);
};

class THPracownik : public THZasob {
   public:
    explicit THPracownik(TPracownik* wp);
    TPracownik* wPracownika = nullptr;
    int32_t Pojemnosc() const override;
    TKalendarz* Kalendarz() const override;
};

class THGrupaKompetencji : public THZasob {
   public:
    explicit THGrupaKompetencji(TGrupaKompetencji* wgk);
    int32_t koniecOp = 0;
    int32_t indeksKolejnosciGrupy = 0;
    std::vector<THPracownik*> ListaHPracownikow;
    std::vector<THPracownik*> ListaWybranychHPracownikow;
    TGrupaKompetencji* wGrupyKompetencji = nullptr;

    int32_t Pojemnosc() const override { return 1; }
    TKalendarz* Kalendarz() const override { return nullptr; }
    // Occupancy of the group: every box of every worker of the group, one unit per slot
    // (breaks count as calendar).
    void BudujListeZajetosci() override;
};

}  // namespace zorv
