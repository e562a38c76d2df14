// The resource-level allocation of one box (THarm_RS::PrzydzielHPoleDoHStanowisk...),
// in stages:
//   1. the coverage map (engine/allocation_map.cpp): the workstation group, the
//      competence groups and the dependent groups with the free slots of every candidate
//      resource, ordered, narrowed to the common window, and cut down by the
//      one-resource rule;
//   2. the setup and processing allocation into the map, forwards
//      (engine/allocation_forward.cpp: setup as early as possible, processing after it)
//      or backwards (engine/allocation_backward.cpp: processing as late as possible,
//      setup before it), with the steps both share in engine/allocation_steps.cpp;
//   3. the capacity guard and the reading back into the box and its supplements
//      (engine/allocation_readback.cpp);
// and the pauses of resumable operations (engine/pauses.cpp). engine/placement_resource.cpp
// runs the stages.
//
// Bounds that keep every loop finite:
// - every repetition of the setup and processing allocations is bounded by
//   LimitPowtorzen (10 + 4 x the number of slots of the map, its groups and resources
//   + 4 x the number of groups): a failing repetition removes at least one base slot
//   for good and a successful one makes at least one group OK, so no valid input needs
//   more; when the bound is reached the allocation gives up with OK false.
// - no box is ever committed onto a resource beyond its capacity: before reading back,
//   every slot that would be committed is checked against the resource's occupancy
//   list (PojemnoscWystarcza); a slot that does not fit makes the result not OK in test
//   and commit alike, and nothing is committed.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/placement_internal.h"

namespace zorv::placement {

// The state of one resource-level allocation: the box, its bounds [od, ddo) (narrowed
// as the map is built), the coverage map and whether the allocation still succeeds.
struct StanPrzydzialu {
    THarm_RS* wh = nullptr;
    const KontekstPlanowania* k = nullptr;  // the schedule's context
    THPole* whpo = nullptr;
    const TOperacjaTech* op = nullptr;
    TMapaTerminow* mapa = nullptr;
    bool test = false, koryguj = false, fwd = true;
    int32_t od = 0, ddo = MaxInt;
    bool OK = true;
    // The groups' lists had no time in common (the map came out empty).
    bool mapaPusta = false;
    // The leading group's bound cut processing away from another group.
    bool przycieta = false;
    // Competence requirements whose groups were removed from the map while not
    // correcting (the schedule's list is changed only when correcting).
    std::vector<TKompetencja*> lwkLokalna;
    std::vector<TKompetencja*>& Lwk() { return koryguj ? wh->ListaWybranychKompetencji : lwkLokalna; }
};

inline bool JestGrupaStanowisk(const TPTGrupy* g) { return g->wHGrupyK == nullptr; }

// ---- stage 1: the coverage map (engine/allocation_map.cpp) ----

// The selected variant of the operation on workstation hs (else the operation's own).
TWariantOperacji* WariantStanowiska(const StanPrzydzialu& c, const THStanowisko* hs);
// Removes a resource coverage from its group (and from the selected lists when
// correcting); a dependent group attached to it loses its master link.
void UsunZasob(StanPrzydzialu& c, TPTZasobu* z);
// Group lists over [od, ddo) (dependent groups first), then the map; the map's length.
int64_t PrzeliczListyIMape(StanPrzydzialu& c, int32_t od, int32_t ddo);
// Removes every resource coverage with an empty list; true when one was removed.
bool UsunPusteZasoby(StanPrzydzialu& c);
// The workstation group: every selected variant whose workstation is in the schedule,
// with the work it still needs and its free slots in [od, ddo), the candidates ordered.
// Its first slot narrows od forwards, its last ddo backwards; without slots the
// allocation fails.
TPTGrupy* BudujGrupeStanowisk(StanPrzydzialu& c);
// A group per selected competence requirement, with the selected workers of its group
// and their free slots; workers without slots leave it, and a group left without slots
// fails the allocation.
void BudujGrupyKompetencji(StanPrzydzialu& c);
// Ties every dependent group to the master workstations in g0, drops dependent groups
// whose master is no candidate, and groups that have nothing left to do.
void PowiazGrupyZalezne(StanPrzydzialu& c, TPTGrupy* g0);
// Narrows the window to where every group has slots: od up to the latest first slot
// forwards, ddo down to the earliest last slot backwards; then the lists and the map.
void ZawezDoWspolnegoOkna(StanPrzydzialu& c);
// Duplicates of one resource in several groups, the surplus of every group and the
// order of the groups by it, resources without slots removed; without a common slot the
// allocation fails. The competence groups' maxT then follows the workstation group.
void UporzadkujMape(StanPrzydzialu& c);
// The one-resource rule: a group that takes a single resource and may not swap it keeps
// only its first candidate (and no duplicates of it).
void ZostawJedenZasob(StanPrzydzialu& c);
// Every group's maxT and maxTpz from its remaining resources: a maximum left from a
// removed resource would ask the remaining ones for work they do not have and fail
// every base slot.
void PrzeliczMaksimaGrup(StanPrzydzialu& c);
// The clean-up before reading back: empty resources out, only reserved slots kept.
void UsunNiezarezerwowane(StanPrzydzialu& c);

// ---- stage 2: setup and processing (engine/allocation_steps.cpp and the directions) ----

int64_t LimitPowtorzen(const StanPrzydzialu& c);
bool SaNieOK(const StanPrzydzialu& c);
std::vector<TPTGrupy*> GrupyNieOK(const StanPrzydzialu& c);
// Every slot of the group and its resources free again to its full capacity.
void ResetujWolne(TPTGrupy* g);
// The base list of a group: its resources' lists cut to the map, then the group's list
// over [od, ddo). With `zSetupem` the setup slots already taken stay whole: they belong
// to the setup allocation that precedes the processing forwards, and the processing's
// map (which holds groups that take no part in the setup, e.g. workers needed only for
// the processing) must not cut them, or reading back would commit a shorter setup and
// leave the rest of it to other operations.
void ListaBazowa(StanPrzydzialu& c, TPTGrupy* g, int32_t od, int32_t ddo, bool zSetupem = false);
// The group's list over [od, ddo) again, cut to the map.
void OdbudujIPrzytnijDoMapy(StanPrzydzialu& c, TPTGrupy* g, int32_t od, int32_t ddo);
// Reserves `jednostki` of slot S of resource z and of base slot W (and of z's duplicates),
// recording the reservation in the group when `zapisz`.
void Zarezerwuj(TPTGrupy* g, TPTZasobu* z, TTermin& S, TTermin& W, int32_t jednostki, bool zapisz);
// Base slots in which a group found too few resources leave every group not OK.
void UsunNieudaneTerminy(StanPrzydzialu& c, const ListaTerminow& nieudane);
// The efficiency-stretched duration of `tj` work in [a, b) on z's resource.
ResultOf_whpo_tTrwania CzasNaZasobie(const StanPrzydzialu& c, const TPTZasobu* z, bool wPrzod, int32_t tj, int32_t a,
                                     int32_t b);
// The leading group of the operation, if it has one in the map.
TPTGrupy* GrupaWiodaca(const StanPrzydzialu& c);
// A group's maximum processing time for the whole box.
int32_t MaksymalnyCzasGrupy(const StanPrzydzialu& c, const TPTGrupy* g);
// The trimming by the leading group after the processing allocation: every group whose
// processing reaches beyond the leading group's (forwards past its end, backwards before
// its start) is cut to that bound and is OK. True when something reserved was cut away.
bool PrzytnijDoLidera(StanPrzydzialu& c, const TPTGrupy* lider);
// The processing allocated to the box after the processing allocation.
int32_t WybierzTjZuzyty(StanPrzydzialu& c, bool zLiderem, bool przycinane);

// ---- the repetitions of the setup and processing allocations, in either direction ----
// The bound a group's allocation reached: forwards the end of its setup (KoniecTpz) or
// processing (KoniecOp), backwards their start (PoczatekTpz, PoczatekOp).
int32_t GranicaGrupy(const TPTGrupy* g, bool fwd, bool tpz);
// Opens the groups for an allocation of setup (`tpz`) or processing: a group with none of
// it to do is OK; every other group is not and gets all its slots free, with its bound
// reset (forwards to MaxInt, backwards to 0; forwards every group's end of processing).
// True when some group has something to do.
bool OtworzGrupy(StanPrzydzialu& c, bool tpz);
// Counts one repetition: past the repetition bound, or once the run is stopped, the
// allocation fails (false).
bool KolejnePowtorzenie(StanPrzydzialu& c, int64_t& n, int64_t limit);
// Pass `pass` (1 .. groups) of the processing allocation opens group pass - 1 again when
// it may take more resources than its minimum, for a try with more of them.
void OtworzGrupePonownie(StanPrzydzialu& c, size_t pass);
// The processing resource z is asked for in base slot W: what is left of the group's
// work F that z can do, or with automatic efficiency F shared among the units (the
// minimum in the first pass, the slot's capacity afterwards), at least 1.
int64_t PracaDlaZasobu(const ParametryGrupy& P, int64_t F, const TPTZasobu* z, size_t pass, const TTermin& W);
// Ends one repetition. When every group found enough resources in every base slot, the
// groups that reached the nearest bound `granica` (the earliest end forwards, the latest
// start backwards; every group when the leading group reached it) are OK and their list
// beyond that bound is free again; a group that went further gets its lists back to try
// again, and the processing gives back what it reserved on other groups' resources.
// Otherwise every group not OK gets its lists back, the failed base slots leave them
// for good and the lists and the map are made again over [od, ddo).
void ZakonczPowtorzenie(StanPrzydzialu& c, bool tpz, const ListaTerminow& nieudane, int32_t granica,
                        bool liderNaGranicy, int32_t od, int32_t ddo);

// Forwards: the setup of every group into [od, ddo) as early as possible, returning the
// common end of setup; the processing from odP as early as possible, returning the
// processing allocated.
int32_t PrzydzialTpzForward(StanPrzydzialu& c);
int32_t PrzydzialTjForward(StanPrzydzialu& c, int32_t odP);
// Backwards: the processing into [od, ddo) as late as possible, returning the processing
// allocated, its start and whether every group got all of its work; the setup into
// [od, poczatekTj) as late as possible, returning the setup start.
int32_t PrzydzialTjBackward(StanPrzydzialu& c, int32_t& poczatekTj, bool& wszystkoPrzydzielone);
int32_t PrzydzialTpzBackward(StanPrzydzialu& c, int32_t poczatekTj);

// ---- stage 3: capacity guard and reading back (engine/allocation_readback.cpp) ----

// True when the slots that reading back would commit fit into the occupancy lists of
// their resources.
bool PojemnoscWystarcza(const StanPrzydzialu& c);

// What the reading back gives and gathers.
struct OdczytPrzydzialu {
    ResultOf_whpo_tTrwania wynik;
    int32_t tjWynik = 0;  // the processing stage 2 allocated
    // The processing the used workstations still lack (when it counts).
    std::optional<int64_t> brakStanowisk;
    // An operation that may pause only over calendar breaks: the slots read back per
    // resource (test reading only), for the pause check.
    bool tylkoPrzerwy = false;
    SlotyZasobow odczytane;
    // The bounds of the committed slots.
    int32_t boxStart = MaxInt, boxEnd = 0;
    bool cos = false;
};
// Reads the reserved slots back into the result; when committing (`test` false) also
// into a supplement of the box on every resource and into the resources' occupancy.
void OdczytajPrzydzial(StanPrzydzialu& c, bool test, OdczytPrzydzialu& o);
// The work the groups still lack and the first pause, after the test reading.
void UstalBrakiIPauze(StanPrzydzialu& c, OdczytPrzydzialu& o);

}  // namespace zorv::placement
