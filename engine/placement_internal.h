// Helpers shared by the placement files (engine/constraints.cpp,
// engine/placement_resource.cpp, engine/placement_forward.cpp,
// engine/placement_backward.cpp). Not part of the engine's interface.
#pragma once

#include <cstdint>
#include <string>

#include "control/controller.h"
#include "control/globals.h"
#include "engine/coverage.h"
#include "engine/harm.h"
#include "engine/resources.h"
#include "model/production_program.h"
#include "model/production_system.h"

namespace zorv::placement {

inline const TOperacjaTech* OpTech(const THPole* whpo) {
    return (whpo && whpo->wOperacjiZ) ? whpo->wOperacjiZ->wOperacjiTech : nullptr;
}

inline bool Podzielna(const TOperacjaTech* op) { return op && (op->Preemption || op->Resumability); }

// Setup of the box's variant counted by scheduling (0 without setup times).
inline int32_t Setup(const THPole* whpo) { return whpo ? whpo->EwentualnyTpz() : 0; }

// A zero operation: its variant has t 0 and no setup.
inline bool OperacjaZerowa(const THPole* whpo) {
    return whpo && whpo->wWariantu && whpo->wWariantu->t == 0 && Setup(whpo) == 0;
}

// Sets the box's variant together with its order-variant record.
inline void UstawWariant(THPole* whpo, TWariantOperacji* w) {
    whpo->wWariantu = w;
    if (whpo->wOperacjiZ) {
        if (TWariantOperacjiZlec* wz = whpo->wOperacjiZ->WariantZ(w)) whpo->wWariantuOperacjiZ = wz;
    }
}

// Largest variant t of the operation (NajdluzszyMozliwyCzasOperacji): 0
// without variants.
inline int32_t NajdluzszyCzasOperacji(const TOperacjaTech* op) {
    int32_t m = 0;
    if (op)
        for (const auto& w : op->ListaWariantow) m = std::max(m, w->t);
    return m;
}

// A worker's own competence in a competence group.
inline TKompetencja* KompetencjaPracownika(const TPracownik* p, const TGrupaKompetencji* g) {
    if (!p) return nullptr;
    for (const auto& k : p->ListaKompetencji)
        if (k->wGrupyKompetencji == g) return k.get();
    return nullptr;
}

// Lmin, Lmax, WydajnoscAuto, ZamianaZasobow of a coverage group: from the competence
// requirement, or from the operation for the workstation group.
struct ParametryGrupy {
    int32_t Lmin = 1, Lmax = 1;
    bool WydajnoscAuto = false, ZamianaZasobow = false;
};
inline ParametryGrupy Parametry(const TPTGrupy* g, const TOperacjaTech* op) {
    ParametryGrupy p;
    if (g->wk) {
        p.Lmin = g->wk->LiczbaLubPriorytetMin;
        p.Lmax = g->wk->LiczbaLubPriorytetMax;
        p.WydajnoscAuto = g->wk->WydajnoscAuto;
        p.ZamianaZasobow = g->wk->ZamianaZasobow;
    } else if (op) {
        p.Lmin = op->LiczbaZasobowMin;
        p.Lmax = op->LiczbaZasobowMax;
        p.WydajnoscAuto = op->WydajnoscAuto;
        p.ZamianaZasobow = op->ZamianaZasobow;
    }
    return p;
}

// Work of a resource-level result as the box's remaining work counts it: the
// processing of the group that took longest, plus the setup.
inline int64_t PracaPrzydzielona(const ResultOf_whpo_tTrwania& r) {
    return int64_t(std::max(r.tjZuzyty, r.tjZuzytyGrup)) + r.tpzZuzyty;
}

// Run-log helpers: nothing is built while the log is off.
inline bool LogWlaczony() { return OS().Log_Rejestracja; }
inline void Log(const char* s) {
    if (LogWlaczony()) OS().LogAddTime(s);
}

}  // namespace zorv::placement

namespace zorv::placement {

// Non-destructive restore of a group from its backup (list, four counters, every
// resource list). The backup stays, so that a group restored twice within one
// allocation (a failed repetition after a rework) gets its backup both times.
inline void PrzywrocZKopii(TPTGrupy* g) {
    g->ListaPokryciaTerminow = g->KopiaListyPokryciaTerminow;
    g->tj_Zuzyty = g->tj_ZuzytyKopia;
    g->tpz_Zuzyty = g->tpz_ZuzytyKopia;
    g->tj_BiezacyZuzyty = g->tj_BiezacyZuzytyKopia;
    g->tpz_BiezacyZuzyty = g->tpz_BiezacyZuzytyKopia;
    for (auto& z : g->ListaPTZasobow) z->ListaPokryciaTerminow = z->KopiaListyPokryciaTerminow;
}

}  // namespace zorv::placement

namespace zorv::placement {

// The resources that carry parts of whpo's operation (collected before the parts are
// joined and taken off, so that their occupancy lists can be refreshed afterwards).
inline std::vector<THZasob*> ZasobyOperacji(const THPole* whpo) {
    std::vector<THZasob*> zasoby;
    if (whpo && whpo->wHProcesu)
        for (const auto& p : whpo->wHProcesu->ListaHPol)
            if (p->wOperacjiZ == whpo->wOperacjiZ)
                for (const TUzupelnienieHPola* u : p->ListaUzupelnien)
                    if (u->wHZasob && std::find(zasoby.begin(), zasoby.end(), u->wHZasob) == zasoby.end())
                        zasoby.push_back(u->wHZasob);
    return zasoby;
}

}  // namespace zorv::placement
