// Rescheduling after a disturbance: an event enters the plant, the reactions that apply to
// it change the model, and the schedule in force is reworked from "now" into variant
// schedules; the host (or the planner) adopts one of them into the history of changes.
// Everything runs on the state handed over in SrodowiskoPrzeplanowania, not on globals.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "util/run_control.h"
#include "util/settings.h"

namespace zorv {

class THarm_RS;
class THistoriaRS;
class TBazaAlgorytmow;
class TBazaReakcji;
class TTablicaZdarzen;
class TSystemProdukcyjny;
class TZdarzenie;
struct KontekstPlanowania;

struct SrodowiskoPrzeplanowania {
    THistoriaRS& Historia;
    TBazaAlgorytmow& Algorytmy;
    TBazaReakcji& Reakcje;
    TTablicaZdarzen& Zdarzenia;
    TSystemProdukcyjny& System;
    Ustawienia_INI Ini;
    Ustawienia_INI_MZ Mz;
    // The planning context of the current state with "now" at the given time.
    std::function<std::shared_ptr<const KontekstPlanowania>(int32_t teraz)> Kontekst;
    ObslugaObliczen* Obsluga = nullptr;
};

// Reworks a schedule from "now" (the event table's time): the production system's breaks
// are rebuilt (a reaction may have changed a calendar), a copy of the schedule gets the
// context of "now"; with preemption of processes allowed the boxes under way are split at
// "now"; every box that ends by "now" is finished (it keeps its place in every variant)
// and every other box that starts from "now" on is unplaced; then every algorithm runs
// again on copies of the copy, and their schedules become the history's current list
// (returned; the caller makes them the history's current list). The schedule reworked is
// valid until "now" and the copy from "now".
std::vector<std::unique_ptr<THarm_RS>> Reharmonogramowanie(SrodowiskoPrzeplanowania& s, THarm_RS& doPrzerobienia,
                                                           bool wywlaszczanieProcesow = false);

// What the intake made of the first event not handled.
enum class WynikZdarzenia {
    Brak,       // no event waiting
    Odrzucone,  // rejected (and marked handled)
    Warianty,   // accepted: its variants are the history's current list
};

// Takes the first event not handled: an "Operation dist." is accepted when the displayed
// schedule has a box of the event's order, process and operation on its workstation at
// the event's time; a "Machine Breakdown" always; anything else is rejected. An accepted
// event gets its variants (TworzenieListyWariantowH).
WynikZdarzenia ZdarzenieDoSystemu(SrodowiskoPrzeplanowania& s);

// The variants for an event: a copy of the last schedule of the history of changes, valid
// from "now", unplaced from the occurrence; the box it interrupts (on the workstation for
// a breakdown, of the named operation for an operation disturbance) split there; then for
// every reaction that applies: the reaction's change of the model and the rework. The event
// is marked handled; the variants are the history's current list. A failing reaction is
// skipped (its note goes to the run log).
void TworzenieListyWariantowH(SrodowiskoPrzeplanowania& s, TZdarzenie& z);

// Adopts a variant: a copy valid from "now" appended to the history of changes (the event
// was marked handled when its variants were built). The plan in force before any event is
// adopted the same way.
bool ModyfikacjaH(SrodowiskoPrzeplanowania& s, const THarm_RS& wybrany);

}  // namespace zorv
