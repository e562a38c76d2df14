// Schedule resources: a schedule's own workstations, workers and competence groups.
// Each records the boxes it carries, their supplements, and its occupancy list.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/occupancy.h"
#include "engine/pointer_counts.h"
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
    ListaZajetosci Zajetosc;  // ListaZajetosci
    bool Obciazony = false;

    // The template occupancy list: Zajetosc as it was when the schedule last took its
    // templates (THarm_RS::AktualizujListyWzorcowe..., after every box that met its
    // window). Taking a template is cheap: while Zajetosc only gains slots, the template
    // keeps the slots added since its last copy and replays them when it is read; only a
    // list that lost slots or was rebuilt since is copied whole.
    virtual const ListaZajetosci& ListaZajetosciWzorcowa() const;
    void ZapamietajWzorzec();
    // Frees the working lists (occupancy, template, index of boxes) of a finished
    // schedule: each is marked out of date, and a later build rebuilds it before reading.
    virtual void ZwolnijListyRobocze();

    // Whether Zajetosc still reflects the boxes: every engine operation that changes
    // the boxes of this resource, their supplements here or the supplements' slots
    // counts one in WersjaHPol (ZmianaHPol); together with the sizes of ListaHPol and
    // ListaUzupelnienHPol that gives the state of the boxes. ZajetoscDla is the state
    // Zajetosc was last rebuilt for by the schedule's refresh (THarm_RS::OdswiezZajetosc)
    // or kept up to date with by the placement; a rebuild is needed when it differs
    // from the current one.
    struct StanHPol {
        uint64_t wersja = 0;
        size_t hpol = 0, uzupelnien = 0;
        bool operator==(const StanHPol&) const = default;
    };
    uint64_t WersjaHPol = 1;
    StanHPol ZajetoscDla;
    StanHPol Stan() const { return {WersjaHPol, ListaHPol.size(), ListaUzupelnienHPol.size()}; }
    bool ZajetoscAktualna() const { return ZajetoscDla == Stan(); }
    void ZmianaHPol() { ++WersjaHPol; }

    // The operation boxes on this resource (how many times each is listed) and their
    // order operations, for questions like "does this resource carry a box of that
    // operation": built from ListaHPol when the state of the boxes changed, and kept up
    // to date by the placement's commits (DopiszDoIndeksu).
    struct IndeksHPol {
        StanHPol dla;
        LicznikWskaznikow<THPole> pola;
        LicznikWskaznikow<TOperacjaZlec> operacje;
    };
    const IndeksHPol& IndeksPol() const;
    // Box whpo was just pushed onto ListaHPol with one supplement (the state before was
    // `przed`): an index that was up to date then takes it in.
    void DopiszDoIndeksu(const THPole* whpo, const StanHPol& przed) const;
    // One entry of whpo leaves ListaHPol: the index (when up to date) counts it no more.
    void OdejmijZIndeksu(const THPole* whpo) const;
    bool IndeksAktualny() const { return indeks_ && indeks_->dla == Stan(); }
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
    // Takes the box's slots (as DodajDoListyZajetosci added them, with its supplement here)
    // off Zajetosc.
    void UsunZListyZajetosci(const THPole* whpo);
    // Takes every entry of the box off ListaHPol with its supplement here (a box about to
    // be freed); a Zajetosc that was up to date stays so.
    void UsunWpisyHPola(THPole* whpo);
    // Test hook: when set, every list kept up to date by taking boxes off is compared with
    // a rebuild, and the lists that differ are counted here.
    static std::atomic<size_t>* NiezgodneListyPoUsunieciu;
    // Takes one not-placed box off this resource (UsunHPoleZlist).
    void UsunHPoleZlist(THPole* whpo);
    // Puts whpo on this resource's box list (at the end) and registers it: every list entry
    // goes through here or ZarejestrujHPole, so that the schedule knows which resources
    // may hold a box that is not placed (THarm_RS::UsunNieUstawioneHPola).
    void DodajHPole(THPole* whpo);
    // Registers a box put on ListaHPol some other way (an entry replaced by another box).
    void ZarejestrujHPole(THPole* whpo);
    // Marked while THarm_RS::UsunNieUstawioneHPola collects the resources to clean, with
    // the number of not-placed entries it found listed here (SIZE_MAX: not known).
    bool DoCzyszczenia = false;
    size_t NieustawioneWpisy = 0;
    // Takes every not-placed box off this resource (UsunNieUstawioneHPola); the
    // occupancy list is not rebuilt here. With `ile`, the number of not-placed entries,
    // they are looked for from the end of the list (where boxes just put on it stand) only
    // until all are found, so the cost follows what is removed, not the list.
    void UsunNieUstawioneHPola(size_t ile = SIZE_MAX);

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

   private:
    // Takes every entry from place `od` on for which usunac(box) holds off ListaHPol with the
    // box's supplement here; a Zajetosc and an index that were up to date stay so.
    template <class Usunac>
    void UsunWpisy(Usunac usunac, size_t od = 0);
    // Working structures, made when first needed and freed with the working lists (a kept
    // schedule holds many resources that no pass reads any more).
    mutable std::unique_ptr<IndeksHPol> indeks_;
    // The template: a copy of Zajetosc at some earlier state of it, the slots Zajetosc
    // gained after that copy up to the template's state (replayed on the first read),
    // and that state (lineage, journal length) of Zajetosc. None: no template was taken
    // (it reads as a cleared list).
    struct Wzorzec {
        ListaZajetosci lista;
        std::vector<TWpisZajetosci> zaleglosci;
        uint64_t rodowod = 0;
        size_t dlugosc = SIZE_MAX;  // no journal is that long: the next template is a copy
    };
    mutable std::unique_ptr<Wzorzec> wzorzec_;

   protected:
    // Forgets the template copy: the next ZapamietajWzorzec copies Zajetosc whole.
    void ZapomnijWzorzec();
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
    // The group's occupancy as the placement reads it: the sum of its workers' lists as
    // they were at the last refresh (engine/occupancy_cache.cpp); without it, Zajetosc.
    std::optional<WidokZajetosci> Widok;

    // Listed with the schedule for its next template (THarm_RS::ZmianaZajetosciGrupy).
    bool WzorzecDoAktualizacji = false;

    // A group whose workers all have capacity 1 has as its list the sum of their lists,
    // and the placement reads it as such a view. Such a group's list is not built at the
    // start of a pass (ListaOdlozona): a plant has a group per operation's set of workers
    // and the workers' calendar breaks span the whole horizon, so building them all costs
    // groups x breaks in time and memory while a box reads only its own groups. The list
    // is built (BudujListeZajetosci, OdswiezZajetosc) only when something needs it whole.
    bool ListaOdlozona = false;
    // Whether the group's list may stand unbuilt: every worker counts one unit per slot.
    bool ListaJestSumaPracownikow() const;
    // Leaves the list unbuilt (frees it) for the start of a pass.
    void OdlozListe();
    // Takes the group's template. The template of a group whose list is not built is the
    // sum of its workers' templates: taken at the same moments, they hold the workers'
    // lists of that moment, so nothing is copied.
    void ZapamietajWzorzecGrupy();
    const ListaZajetosci& ListaZajetosciWzorcowa() const override;
    void ZwolnijListyRobocze() override;

    int32_t Pojemnosc() const override { return 1; }
    TKalendarz* Kalendarz() const override { return nullptr; }
    // Occupancy of the group: every box of every worker of the group, one unit per slot
    // (breaks count as calendar). The placement reads Zajetosc from then on.
    void BudujListeZajetosci() override;
    // What the placement reads as the group's occupancy (a list not built is taken as a
    // fresh view of the workers' lists).
    WidokZajetosci WidokDoOdczytu();

   private:
    bool wzorzecZPracownikow_ = false;
    mutable std::unique_ptr<ListaZajetosci> wzorzecSumy_;
};

}  // namespace zorv
