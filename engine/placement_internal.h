// Helpers shared by the placement files: the box level (engine/placement_forward.cpp,
// engine/placement_backward.cpp, engine/placement_box.cpp), the resource level
// (engine/placement_resource.cpp and the allocation stages, engine/allocation_internal.h),
// the constraints (engine/constraints.cpp), pauses (engine/pauses.cpp), the free-slot
// search and the durations. Not part of the engine's interface.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/coverage.h"
#include "engine/faults.h"
#include "engine/harm.h"
#include "engine/insert_positions.h"
#include "engine/resources.h"
#include "model/calendars.h"
#include "model/production_program.h"
#include "model/production_system.h"

namespace zorv::placement {

inline const TOperacjaTech* OpTech(const THPole* whpo) {
    return (whpo && whpo->wOperacjiZ) ? whpo->wOperacjiZ->wOperacjiTech : nullptr;
}

// A pinned box: its order operation allows exactly one start.
inline bool Przypieta(const THPole* p) { return p->wOperacjiZ && p->wOperacjiZ->DStMin == p->wOperacjiZ->DataStartMax; }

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

// Work still missing after a resource-level result that allocated `c` before it: the
// work the result did not cover, or what a competence group still lacks.
inline int64_t PracaBrakujaca(int64_t c, const ResultOf_whpo_tTrwania& r) {
    return std::max<int64_t>(c - PracaPrzydzielona(r), r.tjBrakGrup);
}

// Slots of a box per resource, for the pause check of resumable operations.
using SlotyZasobow = std::vector<std::pair<const THZasob*, std::vector<std::pair<int32_t, int32_t>>>>;
// The first pause (forwards: the earliest; backwards: the latest) of one resource's slots
// in which no resource of `zasoby` has a calendar break all along; sorts the slots.
std::optional<std::pair<int32_t, int32_t>> PierwszaPauza(SlotyZasobow& zasoby, bool fwd);
// The same for the committed slots of every part of the box's operation.
std::optional<std::pair<int32_t, int32_t>> PauzaOperacji(const THPole* whpo, bool fwd);

// Writes the times of a committing assignment into a box and marks it placed by the step
// with code `pozWstaw` (engine/insert_positions.h) and description `opis`.
inline void ZapiszUstawienie(THPole* b, const ResultOf_whpo_tTrwania& rc, int32_t pozWstaw, const std::string& opis) {
    b->SettRozp(rc.PoczatekTpz);
    b->tZak = rc.koniec;
    b->tjZuzyty = rc.tjZuzyty;
    b->tpzZuzyty = rc.tpzZuzyty;
    b->PozWstaw = pozWstaw;
    b->PozOdniesienia = opis;
    b->Ustawione = true;
}

// A stamped run-log line; the text is not even made into a string while the log is off.
inline void Log(const KontekstPlanowania& k, const char* s) {
    if (k.LogWlaczony()) k.LogCzas(s);
}

// The context of the schedule a resource or a box belongs to. A resource or box made
// outside any schedule reads what a schedule without a context of its own reads.
inline const KontekstPlanowania& KontekstDla(const THarm_RS* wh) {
    if (wh) return wh->Kontekst();
    if (THarm_RS::KontekstZastepczy) return THarm_RS::KontekstZastepczy();
    static const KontekstPlanowania pusty;
    return pusty;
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

namespace zorv::placement {

// Bound of the loops that walk constraints: 10 + twice the intervals of every list they
// come from (the workstation group's and the selected competence groups', as read when
// the bound is taken). Counting the intervals of a view means walking it, so only a
// cheap lower bound is taken at first and the exact count only once a loop gets there.
class LimitOgraniczen {
   public:
    explicit LimitOgraniczen(const THarm_RS& wh) {
        widoki_.push_back(wh.WidokGrupyStanowiskDoOdczytu());
        for (const TKompetencja* k : wh.ListaWybranychKompetencji)
            if (THGrupaKompetencji* g = k ? wh.HGrupaKompetencjiZIndeksu(k->wGrupyKompetencji) : nullptr)
                widoki_.push_back(g->WidokDoOdczytu());
        dolny_ = 10;
        bool dokladne = true;
        for (const WidokZajetosci& w : widoki_) {
            dolny_ += 2 * w.RozmiarCoNajmniej();
            dokladne = dokladne && w.Gotowa();
        }
        if (dokladne) dokladny_ = dolny_;
    }
    // k < the bound.
    bool Ponizej(int64_t k) {
        if (k < dolny_) return true;
        if (!dokladny_) {
            int64_t n = 10;
            for (const WidokZajetosci& w : widoki_) n += 2 * w.Rozmiar();
            dokladny_ = n;
        }
        return k < *dokladny_;
    }

   private:
    std::vector<WidokZajetosci> widoki_;
    int64_t dolny_ = 10;
    std::optional<int64_t> dokladny_;
};

}  // namespace zorv::placement

namespace zorv::placement {

// The nearest-constraint search of one box (WyznaczNajblizszeOgraniczenieDlaHPola...)
// with what the box still needs of each group taken once and a cursor kept per group,
// so that a loop asking for the constraint from times that move on step by step walks
// each list once instead of searching it again each time. It gives what the search
// gives as long as nothing that search reads changes: the box level makes a new one
// after every resource-level call, split and join.
class SzukaczOgraniczen {
   public:
    SzukaczOgraniczen(const THarm_RS& wh, THPole* whpo);
    std::optional<THPole_B> Forward(int32_t od);
    std::optional<THPole_B> Backward(int32_t przed);
    // Where a walk over constraints that start at or before the current time stops
    // (od := end of the constraint found from od, while it starts at or before od):
    // the first time from od on at which no group's interval is short of capacity.
    // Found by jumping over the busy intervals of the members' lists (their index of
    // free intervals); nullopt when a group does not allow that (then walk).
    std::optional<int32_t> KoniecBlokadForward(int32_t od);

   private:
    struct Grupa {
        WidokZajetosci widok;
        int64_t reszta = 0, P = 0;
        int32_t Lmin = 0;
        std::optional<KursorWidoku> k;
    };
    static bool Ustaw(Grupa& g, int32_t t);
    static bool MoznaSkakac(const Grupa& g);
    static int32_t KoniecBlokady(Grupa& g, int32_t t);
    static std::optional<THPole_B> Forward(Grupa& g, int32_t od);
    static std::optional<THPole_B> Backward(Grupa& g, int32_t przed);
    std::vector<Grupa> g_;
};

}  // namespace zorv::placement

namespace zorv::placement {

// ---- steps the forward and backward box-level placements share (engine/placement_box.cpp) ----

// Host-planned operations keep the host's times, zero operations take no time at `t` (the
// earliest start forwards, the latest end backwards): such a box is placed at once
// (when committing) and meets its times. False for any other box.
bool UstawStaleCzasy(THarm_RS& wh, THPole* whpo, bool test, int32_t t, DWIE_LICZBY& r, bool fwd);
// 4.-6. The candidates of the box: every variant and every worker of the required groups
// selected with their occupancy lists, the nearest constraint from `t` (forwards at or
// after it, backwards before it), and the narrowing: a correcting test allocation drops
// the candidates that cannot take part (not for a blocked order), and the constraint is
// sought again.
std::optional<THPole_B> PrzygotujKandydatow(THarm_RS& wh, THPole* whpo, bool test, int32_t t, bool fwd);
// A part split off at a constraint takes the times of its committing allocation and the
// step that placed it; it counts as placed when that allocation succeeded.
void ZapiszCzesc(THPole* nowe, const ResultOf_whpo_tTrwania& rc, const THPole* whpo, int32_t pozWstaw,
                 const std::string& opis);
// After a split that went wrong the parts of the operation become one box again (the last
// part forwards, the first backwards); only when committing.
void PolaczCzesci(THarm_RS& wh, THPole* whpo, bool test, bool fwd);
// Whether the passes of a divisible operation over the constraints end after a pass.
bool KoniecPrzejsc(const TOperacjaTech* op, const THPole* whpo, bool jestOgraniczenie, int64_t c, bool done,
                   bool podzialOK, bool cokolwiek, bool limitWyczerpany);

}  // namespace zorv::placement
