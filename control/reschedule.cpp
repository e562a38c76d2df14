/*
 * Drives rescheduling through the library's global state. It generates schedules, takes the
 * highest OcenaPorownawcza as the plan in force and checks every disturbance against that plan. It
 * then enters the disturbances one at a time through the event table and the reaction base.
 * Srodowisko bundles the global bases for the reaction code, and PoleOperacji finds the box that a
 * disturbance hits. Zmierz measures makespan and tardiness before the events and after them, and
 * the result goes into a note on each schedule of the final current list.
 */
#include "control/reschedule.h"

#include <algorithm>
#include <memory>

#include "control/controller.h"
#include "control/globals.h"
#include "engine/harm.h"
#include "engine/planning_context.h"
#include "engine/schedule.h"
#include "knowledge/algorithms.h"
#include "knowledge/events.h"
#include "knowledge/history.h"
#include "knowledge/rescheduling.h"
#include "model/calendars.h"
#include "model/production_program.h"
#include "model/production_system.h"

namespace zorv {

namespace {

// Each call builds a fresh bundle of references to the global bases. Its lambda returns a library
// context with Teraz set to the time it is given, so reactions plan from that moment.
SrodowiskoPrzeplanowania Srodowisko() {
    O_S& os = OS();
    return {Historia(),
            BazaAlgorytmow(),
            BazaReakcji(),
            TablicaZdarzen(),
            SystemProdukcyjny(),
            os.UstawieniaINI,
            os.UstawieniaINI_MZ,
            [](int32_t teraz) -> std::shared_ptr<const KontekstPlanowania> {
                auto k = KontekstBiblioteki();
                k->Teraz = teraz;
                return k;
            },
            &os};
}

// Makespan and total tardiness of a schedule, from its boxes' slots.
struct Miary {
    int64_t cmax = 0, tsum = 0;
};
// An order's completion is the latest end among its non-break boxes, or 0 if it has none.
// Tardiness counts only orders with Status 'p': an end of 120 against a DDate of 100 adds 20,
// while an end of 90 adds 0.
Miary Zmierz(const THarm_RS& wh) {
    Miary m;
    for (const auto& z : wh.ListaHZlecen) {
        int64_t cj = 0;
        for (const auto& p : z->ListaHProcesow)
            for (const auto& b : p->ListaHPol)
                if (!b->JestPrzerwa()) cj = std::max<int64_t>(cj, b->tZakonczenia());
        m.cmax = std::max(m.cmax, cj);
        if (z->wZleceniaP && z->wZleceniaP->Status == 'p') m.tsum += std::max<int64_t>(0, cj - z->wZleceniaP->DDate);
    }
    return m;
}

// The strict ">" keeps the first of equal scores and null entries are skipped. An empty list gives
// nullptr.
THarm_RS* Najlepszy(const std::vector<THarm_RS*>& lista) {
    THarm_RS* n = nullptr;
    for (THarm_RS* h : lista)
        if (h && (!n || h->OcenaPorownawcza > n->OcenaPorownawcza)) n = h;
    return n;
}

// The pointers point into Historia().BLH and last only until that list is replaced.
std::vector<THarm_RS*> Biezace() {
    std::vector<THarm_RS*> v;
    for (auto& h : Historia().BLH) v.push_back(h.get());
    return v;
}

// The box of an operation (its first part placed), or nullptr.
const THPole* PoleOperacji(const THarm_RS& wh, const std::string& id, int32_t czas, bool* wTrakcie) {
    // Unplaced boxes are ignored. If a box runs at czas, it is returned with *wTrakcie true.
    // Otherwise the first placed box is returned with *wTrakcie false, or nullptr if the operation
    // has no placed box.
    const THPole* pierwsze = nullptr;
    for (const auto& z : wh.ListaHZlecen)
        for (const auto& p : z->ListaHProcesow)
            for (const auto& b : p->ListaHPol) {
                const TOperacjaTech* op = b->wOperacjiZ ? b->wOperacjiZ->wOperacjiTech : nullptr;
                if (!op || op->Id != id || !b->Ustawione) continue;
                if (!pierwsze) pierwsze = b.get();
                // A box runs from its setup start up to, but not including, its end: a box [50,
                // 80) covers 79 but not 80.
                if (b->tRozpoczeciaTpz() <= czas && czas < b->tZakonczenia()) {
                    *wTrakcie = true;
                    return b.get();
                }
            }
    *wTrakcie = false;
    return pierwsze;
}

}  // namespace

std::string Przeplanuj(const std::vector<Zaklocenie>& zdarzenia, std::optional<int32_t> przyjmij) {
    O_S& os = OS();
    os.GenerujHarmonogramy();
    THistoriaRS& hist = Historia();
    THarm_RS* plan = Najlepszy(Biezace());
    if (!plan) return os.Uwagi.empty() ? "no schedule was generated" : "no schedule was generated: " + os.Uwagi;
    hist.WyswietlanyHarmonogram = plan;
    const Miary przed = Zmierz(*plan);
    // The horizon is the later of the makespan and CorvaneDataStop. An event at exactly the
    // horizon is accepted.
    const int64_t horyzont = std::max<int64_t>(przed.cmax, os.CorvaneDataStop);

    // the events, checked against the plan in force
    std::vector<Zaklocenie> lista = zdarzenia;
    // Because the sort is stable, events with equal times keep the order in which they were given.
    std::stable_sort(lista.begin(), lista.end(), [](const Zaklocenie& a, const Zaklocenie& b) { return a.czas < b.czas; });
    std::vector<std::unique_ptr<TZdarzenie>> wejscie;
    // Every event is checked before any goes into the event table, so an invalid one returns an
    // error while the table is still unchanged.
    for (const Zaklocenie& e : lista) {
        const std::string co = e.awaria ? "--breakdown " + e.stanowisko : "--disturb " + e.operacja;
        if (e.czas < 0 || e.czas > horyzont)
            return co + ": time " + std::to_string(e.czas) + " is outside the plan [0, " + std::to_string(horyzont) + "]";
        if (e.trwanie < 0) return co + ": the duration " + std::to_string(e.trwanie) + " is negative";
        auto z = std::make_unique<TZdarzenie>();
        z->CzasWystapienia = e.czas;
        z->PrzewCzasTrwZakl = e.trwanie;
        if (e.awaria) {
            if (!SystemProdukcyjny().StanowiskoById(e.stanowisko)) return co + ": no such workstation";
            z->TypZaklocenia = kAwariaMaszyny;
            z->IdHStanowiska = e.stanowisko;
            z->Opis = "awaria stanowiska " + e.stanowisko;
        } else {
            if (!ProgramProdukcji().OpTechById(e.operacja)) return co + ": no such operation";
            bool wTrakcie = false;
            const THPole* b = PoleOperacji(*plan, e.operacja, e.czas, &wTrakcie);
            if (!b) return co + ": the operation is not planned";
            if (!wTrakcie)
                return co + ": the operation is not under way at " + std::to_string(e.czas) + " (it starts at " +
                       std::to_string(b->tRozpoczeciaTpz()) + ")";
            const THZlecenie* hz = b->wHProcesu ? b->wHProcesu->wHZlecenia : nullptr;
            const TProcesTech* pt = b->wHProcesu && b->wHProcesu->wProcesuZ ? b->wHProcesu->wProcesuZ->wProcesuT : nullptr;
            z->TypZaklocenia = kZaklocenieOperacji;
            z->IdOperacji = e.operacja;
            z->IdHZlecenia = hz && hz->wZleceniaP ? hz->wZleceniaP->Id : std::string();
            z->IdHProcesu = pt ? pt->Id : std::string();
            z->IdHStanowiska = b->wHStanowiska && b->wHStanowiska->wStanowiska ? b->wHStanowiska->wStanowiska->Id : "";
            z->Opis = "zakłócenie operacji " + e.operacja;
        }
        wejscie.push_back(std::move(z));
    }

    SrodowiskoPrzeplanowania s = Srodowisko();
    // The plan is registered before the loop, so the first event is applied to it.
    ModyfikacjaH(s, *plan);  // the plan in force, valid from 0
    std::string notatki;
    for (size_t i = 0; i < wejscie.size(); ++i) {
        TZdarzenie* z = TablicaZdarzen().DodajZdarzenie(std::move(wejscie[i]));
        // "Now" moves to the event's time before ZdarzenieDoSystemu builds the variants from it.
        TablicaZdarzen().SetCzas(z->CzasWystapienia, os);
        const WynikZdarzenia w = ZdarzenieDoSystemu(s);
        std::string nota = "Zdarzenie " + z->IdZakl + " (" + z->TypZaklocenia + ", " + z->Opis + ", od <data>" +
                           std::to_string(z->CzasWystapienia) + " przez " + std::to_string(z->PrzewCzasTrwZakl) +
                           " min): ";
        // Any other result only adds a note and adopts nothing, so the next event still works
        // against the same plan.
        if (w != WynikZdarzenia::Warianty) {
            notatki += "<br>" + nota + "nie zostało uwzględnione";
            continue;
        }
        const TReakcja* r = nullptr;
        // If several reactions share the code, the last one wins. If none matches, the note
        // carries only the code.
        for (const auto& x : BazaReakcji().ListaReakcji)
            if (x->kod == z->KodReakcji) r = x.get();
        nota += "reakcja " + z->KodReakcji + (r ? " \"" + r->Nazwa + "\"" : std::string());
        notatki += "<br>" + nota;
        const bool ostatnie = i + 1 == wejscie.size();
        // After every event but the last, a variant is adopted (przyjmij, or else the best-scored)
        // so the next event works against it. After the last event a variant is adopted only when
        // przyjmij is given, and otherwise all the variants stay.
        if (!ostatnie || przyjmij) {
            const std::vector<THarm_RS*> warianty = Biezace();
            THarm_RS* wybrany = Najlepszy(warianty);
            if (przyjmij) {
                // przyjmij is checked against each event's own variant list. An error here returns
                // after the earlier events have already been entered.
                if (*przyjmij < 1 || size_t(*przyjmij) > warianty.size())
                    return "--adopt " + std::to_string(*przyjmij) + ": there are " + std::to_string(warianty.size()) +
                           " variants";
                wybrany = warianty[size_t(*przyjmij) - 1];
            }
            if (!wybrany) continue;
            ModyfikacjaH(s, *wybrany);
            if (ostatnie) {
                // only the adopted schedule stays
                std::vector<std::unique_ptr<THarm_RS>> jeden;
                // A copy of the newest entry of the history of changes becomes the only schedule
                // of the current list.
                jeden.push_back(THarm_RS::Kopia(*hist.HistoriaZmianHarmonogramu.back()));
                hist.ListaHarmonogramowTymczasowa2.clear();
                hist.SetBiezacaListaHarmonogramow(std::move(jeden));
                hist.WyswietlanyHarmonogram = hist.BLH.front().get();
            }
        }
    }
    // The notes go with those of a correct schedule: they say what happened, not that
    // anything is wrong with the variant.
    for (auto& h : hist.BLH) {
        // Every schedule is compared with the measures the plan in force had before any event.
        const Miary po = Zmierz(*h);
        h->UwagiHarmPoprawnego += notatki + "<br>Względem planu: Cmax " + std::to_string(przed.cmax) + " -> " + std::to_string(po.cmax) +
                    ", Tsum " + std::to_string(przed.tsum) + " -> " + std::to_string(po.tsum);
    }
    return {};
}

}  // namespace zorv
