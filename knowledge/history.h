// The schedule history: owns every schedule a generation produces and keeps
// the current list that the output returns, the working lists of the algorithms and the
// sequence of schedules put into force. It also tells identical schedules apart by
// their digests (THarm_RS::SetMD5).
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace zorv {

struct KontekstPlanowania;
class THistoriaRS;

class THarm_RS;
class BUFOR;

// The context of the history's running generation, or, without one, the context a
// schedule without its own reads.
const KontekstPlanowania& KontekstHistorii(const THistoriaRS& h);

class THistoriaRS {
   public:
    THistoriaRS();
    ~THistoriaRS();
    THistoriaRS(const THistoriaRS&) = delete;
    THistoriaRS& operator=(const THistoriaRS&) = delete;

    // Schedules put into force one after another (rescheduling); empty in library mode.
    std::vector<std::unique_ptr<THarm_RS>> HistoriaZmianHarmonogramu;
    // Working list of the algorithm base; references into the other lists.
    std::vector<THarm_RS*> ListaHarmonogramowTymczasowa2;
    // Candidate schedules of the randomised algorithms.
    std::vector<std::unique_ptr<THarm_RS>> ListaHarmonogramowTymczasowaRandom;
    // The chosen schedule; not owned here (it is one of BLH's in library mode).
    THarm_RS* WyswietlanyHarmonogram = nullptr;
    // The current list of schedules: exactly what the output returns.
    std::vector<std::unique_ptr<THarm_RS>> BLH;
    // The planning context of the running generation: every schedule made from the
    // program gets it (a copy gets its source's). Without one, schedules read the
    // library's current state.
    std::shared_ptr<const KontekstPlanowania> Kontekst;
    // Called on every schedule an algorithm keeps, once the algorithm has finished with it,
    // on the thread that built it (so concurrently for different schedules): the output
    // path sets it to keep of each schedule only what it writes (THarm_RS::ZachowajTylko),
    // so that a generation holds its schedules in a compact form. Nothing by default.
    std::function<void(THarm_RS&)> PoZachowaniu;
    // Where the randomised algorithms record their progress (iteration, score); none: nowhere.
    BUFOR* Postep = nullptr;

    // Forgets the chosen schedule, clears the working list and frees the schedules of
    // the random list, the history of changes and BLH, each from the last.
    void Czyszczenie();

    // A new schedule laid out in the history's context (zrodlo nullptr; see
    // THarm_RS::ZProgramu) or a copy of `zrodlo`. The caller decides in which list it goes.
    std::unique_ptr<THarm_RS> UtworzHarmonogramRS(const THarm_RS* zrodlo);

    // True when the two schedules carry the same digest (MD5str).
    static bool IdentyczneHarmonogramy(const THarm_RS& a, const THarm_RS& b);
    // Adds to wh one schedule order per batch of every production order (status not
    // 'n') that has none in wh yet; batch numbers are left at 1. Returns true.
    bool KorektaListyHZlecen(THarm_RS& wh);
    // The last schedule put into force, or nullptr.
    THarm_RS* HarmonogramOdniesienia() const;
    // Makes `lista` the current list BLH and hands the previous current list back to
    // the caller, who owns it from then on.
    std::vector<std::unique_ptr<THarm_RS>> SetBiezacaListaHarmonogramow(std::vector<std::unique_ptr<THarm_RS>> lista);
};

}  // namespace zorv
