// A schedule (THarm_RS): a dynamic copy of the production program laid onto the
// production system. It owns its orders (with their processes and boxes) and its own
// resource objects, which point into the static model and never change it.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/occupancy.h"
#include "engine/planning_context.h"
#include "engine/resources.h"
#include "engine/schedule.h"
#include "engine/slot_lists.h"
#include "model/bazowa.h"

namespace zorv {

class TWariantOperacji;
class TKompetencja;
class TZlecenieProd;
class TStanowisko;
class TPracownik;
class TGrupaKompetencji;
class TMapaTerminow;

class TKalendarz;

// The working periods of one calendar in time order with their efficiencies (raw
// currency units), for bounds on how much work a stretch of free time holds;
// `uporzadkowany` false when the periods overlap or are out of order.
struct ProfilWydajnosci {
    struct Okres {
        int64_t poczatek, koniec, wydajnosc;
    };
    std::vector<Okres> okresy;
    size_t liczbaOkresow = 0;
    bool uporzadkowany = true;
};

class THarm_RS : public TBazowa {
   public:
    THarm_RS();
    ~THarm_RS() override;

    // ---- planning context ----
    // The context the schedule is built in (settings, time, stop token, log, the static
    // model); the schedule keeps it alive. Without one set, the context of the
    // library's current state is read (KontekstZastepczy).
    const KontekstPlanowania& Kontekst() const;
    void UstawKontekst(std::shared_ptr<const KontekstPlanowania> k) { kontekst_ = std::move(k); }
    const std::shared_ptr<const KontekstPlanowania>& WspoldzielonyKontekst() const { return kontekst_; }
    // Source of the context for a schedule without one: set by the layer that owns the
    // library's state; nullptr leaves an empty context (no model, default settings).
    using DostawcaKontekstu = const KontekstPlanowania& (*)();
    static DostawcaKontekstu KontekstZastepczy;

    std::vector<std::unique_ptr<THStanowisko>> ListaHStanowisk;
    std::vector<std::unique_ptr<THPracownik>> ListaHPracownikow;
    std::vector<std::unique_ptr<THGrupaKompetencji>> ListaHGrupKompetencji;
    std::vector<std::unique_ptr<THZlecenie>> ListaHZlecen;
    // Boxes in the order they were placed; entries are added by DopiszDoKolejnosciWstawiania
    // (which counts them on the box) and go when the box is freed (ZapomnijHPole).
    std::vector<THPole*> ListaHPolwgKolejnosciWstawiania;
    void DopiszDoKolejnosciWstawiania(THPole* whpo) {
        ListaHPolwgKolejnosciWstawiania.push_back(whpo);
        ++whpo->WpisyWKolejnosciWstawiania;
    }
    ListaZajetosci ListaZajetosciGrupyHStanowisk_Wzorcowa;
    ListaZajetosci ListaZajetosciGrupyHStanowisk;
    std::vector<TWariantOperacji*> ListaWybranychWariantow;
    std::vector<TKompetencja*> ListaWybranychKompetencji;
    std::unique_ptr<TMapaTerminow> MapaTerminow;
    // Set by an algorithm that inserts operation by operation: the build pass then runs
    // the operation-level insertion (WstawianieOperacjiFazy) in each phase instead of
    // inserting order by order, with the options below.
    bool WstawianieOperacjami = false;
    struct OpcjeWstawianiaOperacji {
        // Forward insertions may choose another variant (alternative resources).
        bool zmianaWariantuWPrzod = true;
        // The next ready box is drawn by roulette over Feromony (by indeksGlobalny) in
        // list order, instead of taken first by its keys; each choice is written to
        // SekwencjaOperacji.
        bool ruletka = false;
        // After the lists, the second backward pass with pushing (when Force_backward is on).
        bool drugiPrzebieg = false;
    } OpcjeOperacji;
    // Keys a ready list ranks its boxes by (forwards the start, backwards the end, and a
    // second key for ties); empty: the start or the end alone. Forwards the smallest first
    // key goes first, backwards the largest; ties by the second key ascending, then by
    // arrival in the list.
    std::function<void(const THPole& b, bool wPrzod, int64_t& k1, int64_t& k2)> KluczeOperacji;
    // Weights of the roulette, by the boxes' indeksGlobalny (missing ones weigh 1).
    const std::vector<double>* Feromony = nullptr;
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
    // Phase of the build pass: pinned operations are being placed (host-planned
    // operations first), or the operations of blocked orders.
    bool PlanowanieOperacjiPrzypietych = false;
    bool PlanowanieOperacjiZablokowanych = false;
    // The strategy ("Forward", "Backward") by which the build pass takes production order z:
    // its own, except for the order that the pinned phase is placing, which is taken
    // forwards. The model's order is never changed for it: schedules on other threads read
    // the same model.
    const std::string& StrategiaZlecenia(const TZlecenieProd& z) const;

    // ---- laying out (engine/schedule_layout.cpp) ----
    // A new schedule laid out from the production program and system of the context:
    // one schedule order per batch of every production order whose status is not 'n',
    // every workstation, competence group and worker, and the resources' own break boxes.
    // A null context reads the library's current state (KontekstZastepczy); a context
    // without a model gives a schedule without orders or resources.
    static std::unique_ptr<THarm_RS> ZProgramu(std::shared_ptr<const KontekstPlanowania> kontekst);
    // A copy of `zrodlo` in the same context, with its own break boxes. A box keeps its times
    // and flags; its slots on its workstation and workers are copied too, so a copy of a
    // placed schedule holds its resources as the source does (a box the source holds
    // nowhere occupies its workstation from its start to its end).
    static std::unique_ptr<THarm_RS> Kopia(const THarm_RS& zrodlo);
    // Gives every schedule resource its own copies of its static resource's break boxes.
    void DodajPolaPrzerw();

    // ---- creation ----
    THStanowisko* DodajHStanowisko(TStanowisko* ws, const THStanowisko* wzor);
    THGrupaKompetencji* DodajHGrupeKompetencji(TGrupaKompetencji* wgk, const THGrupaKompetencji* whgk0);
    THPracownik* DodajHPracownika(TPracownik* wpr, const THPracownik* whpr0);
    THZlecenie* DodajHZlecenie(TZlecenieProd* wz, const THZlecenie* whz, int32_t liczbaSztuk);

    // ---- lookups (first match in list order) ----
    // The first workstation / worker whose static resource has that Id (through an index of
    // the Ids, checked on every hit; a miss looks through the list).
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

    // ---- rework from a moment (engine/rework.cpp) ----
    // Splits a placed operation box that holds some resource before `chwila` and after it:
    // the box keeps the slots before the moment (cut there) with the work and setup done in
    // them, and ends at the latest of them; the returned box, after it in its process, is
    // not placed and carries the rest of the work. nullptr (nothing changes) for a box that
    // is not placed, is a break, or holds nothing on both sides of the moment.
    THPole* PodzielHPoleWChwili(THPole* HPole, int32_t chwila);
    // Marks every placed operation box finished (Zakonczone) exactly when it ends by
    // `teraz` (and a box not placed not finished); returns the number finished. A finished
    // box keeps its place through every later pass.
    int32_t ZakanczanieHPol(int32_t teraz);
    // Every placed operation box that holds workstation `idStanowiska` at `chwila`
    // (start <= chwila < end), in the workstation's order.
    std::vector<THPole*> HPolaWChwiliNaStanowisku(const std::string& idStanowiska, int32_t chwila) const;
    // Gives this schedule's boxes the slots of the matching boxes of `zrodlo` (of which this
    // is a copy: the same orders, processes, boxes and resources in the same order), on the
    // matching resources and competence groups, in each resource's order.
    void KopiujUzupelnienia(const THarm_RS& zrodlo);

    // ---- occupancy ----
    void BudujListyZajetosciZasobow_i_Grup();
    void BudujListeZajetosci_GrupyStanowisk();
    int32_t WyznaczZbiorczaPojemnoscGrupyHStanowisk();
    // Takes the template lists of every workstation and worker and of the competence
    // groups whose list changed since (ZmianaZajetosciGrupy): there are few workstations
    // and workers, and a group's list changes only when it is rebuilt.
    void AktualizujListyWzorcoweZajetosciZasobow_i_Grup_Z_ListZajetosci();
    // A finished schedule keeps its boxes, supplements and results, and frees the working
    // lists of its build (occupancy lists of resources, groups and the workstation group,
    // templates, indexes, scratch lists): a kept schedule then costs what the output and
    // the ranking read. A later build on it rebuilds them (every pass starts so).
    void ZwolnijStrukturyRobocze();
    // What a finished schedule keeps of its orders, resources and boxes once only its output
    // and its results are read: made by the layer that writes the output (which alone knows
    // its form), see ZachowajTylko.
    struct TrescZachowana {
        virtual ~TrescZachowana() = default;
    };
    // Frees the schedule's orders, processes, boxes, workstations, workers and competence
    // groups and keeps `tresc` in their place; its name, notes, flags, scores, digest and
    // numbers stay. From then on the schedule is empty to everything that walks its lists:
    // only the output reads it, through Zachowana(). A schedule kept so cannot be built on
    // or copied.
    void ZachowajTylko(std::unique_ptr<TrescZachowana> tresc);
    const TrescZachowana* Zachowana() const { return zachowana_.get(); }
    // A group's list was rebuilt or replaced: its template is taken at the next
    // AktualizujListyWzorcowe... Every change of a group's Zajetosc reports here.
    void ZmianaZajetosciGrupy(THGrupaKompetencji* g);
    // Removes every not-placed box from every workstation and worker. Only the resources
    // of the boxes in the register (MozeNieustawione) are visited: a box that is listed on a
    // resource while not placed was put there or unplaced since the last removal.
    void UsunNieUstawioneHPola();
    // Registers a box that was put on a resource's list or marked not placed: the next
    // UsunNieUstawioneHPola looks at it.
    void MozeNieustawione(THPole* whpo);
    // Test hook: when set, every UsunNieUstawioneHPola also looks at every workstation and
    // worker and counts here the not-placed boxes it left on them.
    static std::atomic<size_t>* PominieteNieustawione;

    // Drops every reference the schedule keeps to a box that is about to be freed.
    void ZapomnijHPole(const THPole* whpo);


    // ---- placement of one box (engine/constraints.cpp,
    //      engine/placement_*.cpp) ----

    // Nearest blocking interval for box whpo at or after `od` (forwards) or before
    // `przed` (backwards), from the workstation-group occupancy list and the occupancy
    // lists of the selected competence groups; nullopt when there is none.
    std::optional<THPole_B> WyznaczNajblizszeOgraniczenieDlaHPolaForward(THPole* whpo, THStanowisko* whs,
                                                                        int32_t od) const;
    std::optional<THPole_B> WyznaczNajblizszeOgraniczenieDlaHPolaBackward(THPole* whpo, THStanowisko* whs,
                                                                         int32_t przed, bool test = false) const;
    // The workstations of the box's operation: every variant's, then any selected one the
    // operation does not name (each once).
    std::vector<const THStanowisko*> HStanowiskaOperacji(const THPole* whpo) const;
    // Work already allocated to the box's operation on its workstations (selected for this
    // box or not): the sum of the processing values, or the largest setup value (TpzNieTj).
    int32_t CzasTrwaniaLacznieWykorzystanyNaHStanowiskach(const THPole* whpo, bool TpzNieTj) const;
    // The same for a whole group (the workers of whgk, or the operation's workstations
    // when whgk is nullptr), with parallel slots capacity-joined.
    int32_t CzasTrwaniaLacznieWykorzystanyNaHStanowiskach_2(const THGrupaKompetencji* whgk, const THPole* whpo,
                                                            bool TpzNieTj) const;
    // Remaining work c of a box: MaksymalnyTjWGrupach + setup.
    int32_t MaksymalnyTjWGrupach(const THPole* whpo) const;
    int32_t PozostalaPracaHPola(const THPole* whpo) const;

    // Resource level. whpoB_ogr: the nearest constraint (nullptr: no
    // bound). listaWszOgr is accepted for the interface and not read (the free-slot
    // search does not limit by it), so the box level never materialises that list.
    ResultOf_whpo_tTrwania PrzydzielHPoleDoHStanowiskForward(THPole* whpo, bool test,
                                                             bool KorygujListeWybranychWariantow, int32_t od,
                                                             const THPole_B* whpoB_ogr,
                                                             const std::vector<THPole_B>* listaWszOgr = nullptr);
    ResultOf_whpo_tTrwania PrzydzielHPoleDoHStanowiskBackward(THPole* whpo, bool test,
                                                              bool KorygujListeWybranychWariantow,
                                                              bool aktywacjaR2Domemo, int32_t ddo,
                                                              const THPole_B* whpoB_ogr,
                                                              const std::vector<THPole_B>* listaWszOgr = nullptr);
    // Box level.
    DWIE_LICZBY WstawHPoleWPrzodDoGrupyZasobow(THPole* whpo, bool test, int32_t minTRozp, int32_t minTZak);
    // Whether no allocation within `dlugosc` minutes can give `praca` units of work: even at
    // the largest efficiency of any calendar, with a margin for rounding per period.
    bool ZaKrotkoNaPrace(int64_t dlugosc, int64_t praca);
    // The largest efficiency of any calendar period (ten-thousandths of a percent; at
    // least 100 %), computed once per schedule.
    int64_t NajwiekszaWydajnosc();
    // The working periods of calendar k for bounds on work (nullptr when calendars are not
    // in use or k has no periods: a minute then holds a unit of work).
    const ProfilWydajnosci* Profil(const TKalendarz* k);
    // The earliest start at or after `od` at which every group of the box's operation has a
    // candidate free long enough without other work in between (calendar breaks may
    // interrupt): no resumable placement can start earlier. `od` when not known.
    int32_t NajwczesniejszyCiaglyStart(THPole* whpo, int32_t od);
    // Takes every part of the box's operation off its resources, joins the parts into the
    // box (forwards: into the last part) and marks it not placed from `czas` on, for a
    // placement again.
    void ZdejmijOperacje(THPole* whpo, bool wPrzod, int32_t czas);
    // Moves a resumable operation's start `od` past pauses of its test assignment `res`.
    void PominPauzy(THPole* whpo, ResultOf_whpo_tTrwania& res, int32_t& od);
    DWIE_LICZBY WstawHPoleWsteczDoGrupyZasobow(THPole* whpo, bool test, bool zkorektaListyZasobow,
                                               int32_t maxTZak);
    // Host-planned operation.
    void UstawOperacjeZaplanowana(THPole* whpo);
    // Largest end of CzasTrwaniaWydajnosc over every variant of the box's operation.
    int32_t CzasTrwaniaWydajnosc_wGrupie(THPole* whpo, bool ZTpz, bool w_przod, int32_t CzasRozp, int32_t CzasZak,
                                         int32_t tjDoZuzyciaZamiastCzasRozp, int32_t tjDoZuzyciaZamiastCzasZak);
    // Preparation of the candidate lists before a box is placed: every
    // variant selected, every worker of the required groups selected, occupancy lists
    // of those resources and of the workstation group rebuilt.
    void PrzygotujListyWybranychZasobow(THPole* whpo);
    // Rebuilds the occupancy lists of the selected workstations, the selected workers,
    // the required competence groups and the workstation group.
    void BudujListyZajetosciWybranychZasobow(THPole* whpo);

    // ---- occupancy lists kept up to date instead of rebuilt (engine/occupancy_cache.cpp) ----
    // A workstation's or worker's list is kept up to date box by box: the placement adds
    // the slots it commits (and records that with ZapiszWkladZajetosci), and any other
    // change of the resource's boxes or supplements marks the list for a rebuild
    // (THZasob::ZmianaHPol). The refresh rebuilds only such a list: it always leaves
    // the list that BudujListeZajetosci would give.
    void OdswiezZajetosc(THZasob* r);
    // Records that the placement added the slots of supplement u of box whpo to r's
    // list (after pushing whpo onto r, DodajUzupelnienie and DodajDoListyZajetosci).
    void ZapiszWkladZajetosci(THZasob* r, const THPole* whpo, const TUzupelnienieHPola* u);
    // The lists of the workstation group and of a competence group are not built for
    // the placement: it reads them as views, the sum of the member lists as they were
    // when the view was taken (OdswiezWidokGrupy...). The view always shows the list
    // that the group's own rebuild would have given at that moment.
    void OdswiezWidokGrupyStanowisk();
    void OdswiezWidokGrupy(THGrupaKompetencji* g);
    std::optional<WidokZajetosci> WidokGrupyStanowisk;  // without it: ListaZajetosciGrupyHStanowisk
    const WidokZajetosci& WidokGrupyStanowiskDoOdczytu() const;
    // Builds ListaZajetosciGrupyHStanowisk from a fresh view (the list that
    // BudujListeZajetosci_GrupyStanowisk gives).
    void OdswiezZajetoscGrupyStanowisk();
    // Reference mode: every occupancy list the placement reads is rebuilt from all the
    // boxes of its resources for every box, as the plain procedure does.
    bool PelnaOdbudowaZajetosci = false;
    // HGrupaKompetencji through an index kept alongside ListaHGrupKompetencji (rebuilt
    // when the list changes size); the same result.
    THGrupaKompetencji* HGrupaKompetencjiZIndeksu(const TGrupaKompetencji* wgk) const;
    // A worker's first competence in a group (as TPracownik::KompetencjaByWGrupyKompetencji
    // finds it) through an index per worker: a worker has a competence in many groups,
    // and the placement asks for one group at a time. A worker whose list changed
    // (size, storage, first or last competence) gets a fresh index.
    TKompetencja* KompetencjaPracownikaZIndeksu(const TPracownik* p, const TGrupaKompetencji* wgk) const;

    // Validity check; writes "ERR! " into KomentarzH when invalid.
    bool SprawdzPoprawnoscRozstawieniaHPol(std::vector<std::string>* teksty = nullptr);

    // ---- build pass (engine/build_pass.cpp) ----
    // Places every box of the sorted order list: pinned operations first, then blocked
    // orders, then the rest; each order backwards or forwards by its strategy.
    void ReHarmonogramowanie(bool ZmianaWariantu);
    // Inserts one order (backwards with fallback to forwards, then the second
    // backward pass when it is switched on).
    void ReHarmonogramowanieHZlecenia2(THZlecenie* whz, bool ZmianaWariantu);
    // Inserts one order in the build pass: two-sided when its production order names a
    // critical operation, otherwise ReHarmonogramowanieHZlecenia2.
    void WstawHZlecenie(THZlecenie* whz, bool ZmianaWariantu);
    bool WstawHZlecenieForward(THZlecenie* whz, bool ZmianaWariantu);
    // True when the backward walk placed every box it reached.
    bool WstawHZlecenieBackward(THZlecenie* whz, int32_t DataBackward, bool ZmianaWariantu);
    // Walks of the process graph: predecessors first (forwards), or from the
    // process towards its predecessors (backwards); each process at most once a walk.
    bool WstawHProcesForward(THProces* whp, bool ZmianaWariantu);
    bool WstawHProcesBackward(THProces* whp, int32_t DataZakonczenia, bool ZmianaWariantu);
    // One box, when it belongs to the running phase and is not placed or held yet;
    // the result is whether it met its time window. whpo comes back as the box that
    // stands for it (see WstawDoHarmonogramu).
    bool WstawHPoleForward(THPole*& whpo, bool ZmianaWariantu);
    bool WstawHPoleBackward(THPole*& whpo, bool ZmianaWariantu);
    // Bounds the box by its time window and hands it to the box-level placement
    // (forwards falling back to backwards when the window is missed). Placing may join
    // the parts of the box's operation into another box and free whpo: whpo comes back as
    // the box that was placed in its stead.
    DWIE_LICZBY WstawDoHarmonogramu(THPole*& whpo, bool test, bool HarmWPrzod, bool zkorektaListyZasobow);
    // The box-level placement joins the parts of an operation into the last part
    // (forwards) or the first (backwards) whenever it takes them off again, and goes on
    // with the box it was given: that box must be the part a join keeps. A box that is not
    // (an unplaced part with other parts of its operation that can be reset) is joined with
    // them now; the result is the box to place, whpo itself when no join was needed.
    THPole* HPoleDoUstawienia(THPole* whpo, bool wPrzod);
    // Earliest start (TBegin) and latest end of the predecessors (TEnd) of a box.
    void UstalMinTRozp(THPole* whpo, bool test, DWIE_LICZBY& w);
    // Latest end of a box allowed by the boxes after it and the due dates.
    int32_t UstalMaxTZak(THPole* whpo, bool test);
    // Second backward pass: pushes the order's boxes towards their successors.
    bool PrzesunHPolaNaBackward_WgCzasowZak(THZlecenie* whz);

    // ---- operation-level insertion (engine/operation_insertion.cpp) ----
    // Inserts every order taking part in the running phase operation by operation, from
    // ready lists: a backward list (orders with the "Backward" strategy, from the main
    // process's last box towards the predecessors; an order whose backward insertion fails
    // is taken off again and goes to the forward list whole) and then a forward list (the
    // other orders, from the first boxes of their processes). A box becomes ready when
    // every process before it (forwards) or after it (backwards) that takes part in the
    // phase has been walked, so precedence holds for every box and no box is offered twice.
    // With OpcjeOperacji.drugiPrzebieg, orders taken forwards get the second backward pass.
    // A data error ends the insertion silently.
    void WstawianieOperacjiFazy(bool ZmianaWariantu);
    // Two-sided insertion of an order with a critical operation: the critical box forwards,
    // then its predecessors backwards towards it, its successors forwards after it, and its
    // predecessors backwards once more; whatever the lists did not reach (branches off the
    // critical box's path, boxes whose backward insertion failed) is inserted forwards
    // afterwards. False when the order has no critical box (nothing is done then).
    bool ReHarmonogramowanieHZlecenia_Dwustronne_BWD_FWD(THZlecenie* whz, bool ZmianaWariantu);
    // Unplaces what may be unplaced, from a moment on, in every order.
    void HPolaNieUstawione(int32_t OdChwili);
    // Takes one box off every workstation and worker.
    void UsunHPoleZlistOgraniczen(THPole* whpo);
    // Holds the box, the later boxes of its process and every box of the processes
    // after it.
    void WstrzymajWznowHPolaOd(THPole* whpo);
    // Hook through which the rule algorithms run the build pass on a sorted
    // schedule; by default it calls ReHarmonogramowanie. Tests may replace it.
    using FunkcjaBudowy = void (*)(THarm_RS& wh, bool ZmianaWariantu);
    static FunkcjaBudowy BudowaHarmonogramu;
    // Test seam: when set, called at the start of every resource-level allocation of a
    // box (PrzydzielHPoleDoHStanowisk...), inside its error handling, so that a test can
    // raise a fault there. Never set outside tests.
    using FunkcjaPrzydzialu = void (*)(const THarm_RS& wh, const THPole& whpo);
    static FunkcjaPrzydzialu PrzedPrzydzialem;
    // The schedule's scratch lists for the list operations of its placement (one
    // schedule is built by one thread at a time).
    BuforyListTerminow& Bufory() const { return bufory_; }
    // While set, the free-slot searches of this schedule's resources collect every free slot
    // up to the window's end instead of stopping a set number of slots after the box's work
    // (see PrzydzielHPoleDoHStanowiskForward: an allocation without an end bound whose slots
    // did not hold the work of every group is made again with this set).
    bool PelnePokrycieSlotow = false;
    // An internal fault stopped the build of this schedule: it is marked not correct (a
    // note naming the fault goes into Uwagi) and partial, and its comment is "ERR! ".
    void ZapiszBladWewnetrzny(const std::string& opis);

   private:
    std::unique_ptr<TrescZachowana> zachowana_;
    // Boxes that may be on a resource's list while not placed (MozeNieustawione).
    std::vector<THPole*> mozeNieustawione_;
    // Groups whose list changed since their template was last taken.
    std::vector<THGrupaKompetencji*> grupyDoWzorca_;
    // The order the pinned phase is placing forwards (see StrategiaZlecenia).
    const TZlecenieProd* zlecenieWPrzod_ = nullptr;
    static std::unique_ptr<THarm_RS> Utworz(std::shared_ptr<const KontekstPlanowania> kontekst,
                                            const THarm_RS* zrodlo);
    std::shared_ptr<const KontekstPlanowania> kontekst_;
    // Index of a resource list by the Ids of its static resources (the first one stays),
    // made anew when the list changes size.
    struct IndeksIdZasobow {
        size_t rozmiar = SIZE_MAX;
        std::unordered_map<std::string, size_t> wgId;
    };
    mutable IndeksIdZasobow indeksStanowisk_, indeksPracownikow_;
    mutable std::unordered_map<const TGrupaKompetencji*, size_t> indeksGrup_;
    mutable size_t indeksGrupRozmiar_ = SIZE_MAX;
    struct IndeksKompetencji {
        size_t rozmiar = 0;
        const void* dane = nullptr;
        const TKompetencja* pierwsza = nullptr;
        const TKompetencja* ostatnia = nullptr;
        std::unordered_map<const TGrupaKompetencji*, TKompetencja*> wgGrupy;
    };
    mutable std::unordered_map<const TPracownik*, IndeksKompetencji> indeksKompetencji_;
    mutable WidokZajetosci widokGotowy_;
    std::optional<int64_t> najwiekszaWydajnosc_;  // in ten-thousandths of a percent
    std::unordered_map<const TKalendarz*, ProfilWydajnosci> profile_;
    mutable BuforyListTerminow bufory_;

   public:
    // ---- digest ----
    // The concatenated short descriptions of every box of every process of every order.
    std::string OpisDoMD5() const;
    // MD5str := MD5 of OpisDoMD5 as 32 upper-case hexadecimal digits.
    void SetMD5();
};

}  // namespace zorv
