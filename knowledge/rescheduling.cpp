/*
 * Handles a disturbance. ZdarzenieDoSystemu takes the next unhandled event and accepts or rejects
 * it. For an accepted event, TworzenieListyWariantowH copies the history's reference schedule and
 * splits the boxes the event interrupts. Then, for each reaction that applies, it runs the
 * reaction and calls Reharmonogramowanie, whose algorithm outputs become the variants.
 * ModyfikacjaH files a copy of the chosen variant. "Now" is always the event table's time; the
 * reaction base owns the schedule being reworked and the history owns the variants.
 */
#include "knowledge/rescheduling.h"

#include <exception>

#include "engine/harm.h"
#include "engine/planning_context.h"
#include "engine/schedule.h"
#include "knowledge/algorithms.h"
#include "knowledge/events.h"
#include "knowledge/history.h"
#include "model/production_program.h"
#include "model/production_system.h"

namespace zorv {

namespace {

int32_t Teraz(const SrodowiskoPrzeplanowania& s) { return s.Zdarzenia.czas_; }

void Log(const SrodowiskoPrzeplanowania& s, const std::string& t) {
    if (s.Obsluga) s.Obsluga->LogCzas(t);
}

}  // namespace

std::vector<std::unique_ptr<THarm_RS>> Reharmonogramowanie(SrodowiskoPrzeplanowania& s, THarm_RS& doPrzerobienia,
                                                           bool wywlaszczanieProcesow) {
    const int32_t teraz = Teraz(s);
    s.System.TworzenieListyPrzerw(s.Obsluga);
    std::shared_ptr<const KontekstPlanowania> kontekst = s.Kontekst(teraz);
    s.Historia.Kontekst = kontekst;

    std::unique_ptr<THarm_RS> kopia = THarm_RS::Kopia(doPrzerobienia);
    kopia->UstawKontekst(kontekst);
    kopia->wZdarzeniaKonczacego = nullptr;
    if (wywlaszczanieProcesow) {
        for (auto& hs : kopia->ListaHStanowisk) {
            // A snapshot of the workstation's boxes is walked, so the loop never iterates
            // ListaHPol while splitting changes it, and a remainder box created here is not split
            // again.
            std::vector<THPole*> pola(hs->ListaHPol.begin(), hs->ListaHPol.end());
            for (THPole* b : pola) kopia->PodzielHPoleWChwili(b, teraz);
        }
    }
    kopia->ZakanczanieHPol(teraz);
    kopia->HPolaNieUstawione(teraz);
    s.Historia.KorektaListyHZlecen(*kopia);
    // The two validity bounds meet at now: with now at 480 the reworked schedule is valid until
    // 480 and its copy from 480.
    doPrzerobienia.ObowiazujeDo = teraz;
    kopia->ObowiazujeOd = teraz;

    s.Algorytmy.TworzenieListyAlgorytmow(s.Ini, s.Mz);
    std::vector<std::unique_ptr<THarm_RS>> wynik = s.Algorytmy.Harmonogramowanie({kopia.get()}, true);
    for (auto& h : wynik) h->ObowiazujeOd = teraz;
    return wynik;
}

void TworzenieListyWariantowH(SrodowiskoPrzeplanowania& s, TZdarzenie& z) {
    THistoriaRS& hist = s.Historia;
    TBazaReakcji& baza = s.Reakcje;
    // Cleared first, so an early return without a reference schedule leaves no variants while the
    // event is still marked handled.
    baza.ListaHarmonogramow.clear();
    const THarm_RS* ostatni = hist.HarmonogramOdniesienia();
    if (!ostatni) {
        z.Zalatwione = true;
        return;
    }
    baza.wh = THarm_RS::Kopia(*ostatni);
    THarm_RS& wh = *baza.wh;
    wh.UstawKontekst(s.Kontekst(Teraz(s)));
    wh.ObowiazujeOd = Teraz(s);
    wh.wZdarzeniaKonczacego = &z;
    // Boxes are unplaced from the occurrence time, while the context and validity use now.
    wh.HPolaNieUstawione(z.CzasWystapienia);

    // The boxes the event interrupts, split at the occurrence: every box on the broken-down
    // workstation at that moment (a workstation of capacity above 1 may run several), or
    // the disturbed operation's box.
    std::vector<THPole*> przerwane;
    if (z.TypZaklocenia == kAwariaMaszyny) {
        przerwane = wh.HPolaWChwiliNaStanowisku(z.IdHStanowiska, z.CzasWystapienia);
    } else if (THProces* p = wh.HProcesByIdProcesuIZlecenia(z.IdHZlecenia, z.IdHProcesu)) {
        for (const auto& b : p->ListaHPol)
            if (b->Ustawione && b->tRozpoczeciaTpz() <= z.CzasWystapienia && z.CzasWystapienia < b->tZakonczenia()) {
                przerwane.push_back(b.get());
                break;
            }
    }
    for (THPole* b : przerwane)
        if (THPole* reszta = wh.PodzielHPoleWChwili(b, z.CzasWystapienia)) {
            reszta->wZaklocenia = &z;
            // Every remainder points at the event, but HPoleOddzielone keeps only the first
            // remainder split.
            if (!wh.HPoleOddzielone) wh.HPoleOddzielone = reszta;
        }

    std::vector<std::unique_ptr<THarm_RS>> warianty;
    for (const auto& r : baza.ListaReakcji) {
        if (!r->SprawdzWarunki(z)) continue;
        try {
            r->IdStanowiska = z.IdHStanowiska;
            r->wh = &wh;
            r->Wykonaj(z, s.System, wh.Kontekst().Czas);
            // Set before the rework, so KodReakcji names the last reaction whose Wykonaj returned,
            // even if its rework then threw.
            z.KodReakcji = r->kod;
            for (auto& h : Reharmonogramowanie(s, wh)) warianty.push_back(std::move(h));
        } catch (const std::exception& e) {
            Log(s, std::string("can't create any variants of ") + r->Klasa() + ": " + e.what());
        } catch (...) {
            Log(s, std::string("can't create any variants of ") + r->Klasa());
        }
    }
    z.Zalatwione = true;
    // Raw pointers are taken before ownership passes to the history; moving the vector leaves the
    // schedules themselves where they are.
    for (auto& h : warianty) baza.ListaHarmonogramow.push_back(h.get());
    hist.ListaHarmonogramowTymczasowa2.clear();
    hist.SetBiezacaListaHarmonogramow(std::move(warianty));
    hist.WyswietlanyHarmonogram = baza.ListaHarmonogramow.empty() ? nullptr : baza.ListaHarmonogramow.front();
}

WynikZdarzenia ZdarzenieDoSystemu(SrodowiskoPrzeplanowania& s) {
    TZdarzenie* z = s.Zdarzenia.ZnajdzZdarzenieNiez();
    if (!z) return WynikZdarzenia::Brak;
    bool przyjete = false;
    if (z->TypZaklocenia == kAwariaMaszyny) {
        przyjete = true;
    } else if (z->TypZaklocenia == kZaklocenieOperacji) {
        const THarm_RS* wh = s.Historia.WyswietlanyHarmonogram;
        const THProces* p = wh ? wh->HProcesByIdProcesuIZlecenia(z->IdHZlecenia, z->IdHProcesu) : nullptr;
        if (p)
            for (const auto& b : p->ListaHPol) {
                const TOperacjaTech* op = b->wOperacjiZ ? b->wOperacjiZ->wOperacjiTech : nullptr;
                const THStanowisko* hs = b->wHStanowiska;
                // A box counts only when it is placed and belongs to the event's operation; a box
                // with no workstation link skips the workstation check.
                if (!b->Ustawione || !op || op->Id != z->IdOperacji) continue;
                if (hs && hs->wStanowiska && hs->wStanowiska->Id != z->IdHStanowiska) continue;
                if (b->tRozpoczeciaTpz() <= z->CzasWystapienia && z->CzasWystapienia < b->tZakonczenia()) {
                    przyjete = true;
                    break;
                }
            }
    }
    if (!przyjete) {
        z->Zalatwione = true;
        return WynikZdarzenia::Odrzucone;
    }
    TworzenieListyWariantowH(s, *z);
    return WynikZdarzenia::Warianty;
}

bool ModyfikacjaH(SrodowiskoPrzeplanowania& s, const THarm_RS& wybrany) {
    std::unique_ptr<THarm_RS> kopia = THarm_RS::Kopia(wybrany);
    kopia->ObowiazujeOd = Teraz(s);
    // The history gets its own copy, independent of the variant list, and the result is always
    // true.
    s.Historia.HistoriaZmianHarmonogramu.push_back(std::move(kopia));
    return true;
}

}  // namespace zorv
