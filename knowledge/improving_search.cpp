// The improving search ("Poprawa").
#include "knowledge/improving_search.h"

#include <algorithm>
#include <exception>
#include <limits>

#include "engine/harm.h"
#include "engine/schedule.h"
#include "knowledge/events.h"
#include "knowledge/history.h"
#include "knowledge/search_support.h"
#include "model/calendars.h"
#include "model/production_program.h"
#include "util/random.h"

namespace zorv {

using namespace poszukiwanie;

namespace {

// Marks an operation with no placed start, so its key sorts after every placed one. A quarter of
// the int64_t range leaves room to subtract 1 and to compare without overflow, and it stays far
// above any start scaled by 4.
constexpr int64_t kNieustawiona = std::numeric_limits<int64_t>::max() / 4;

// One built solution: its schedule (until ranked), its keys and its critical pairs.
struct Rozwiazanie {
    // Owned until the end of a step, when it moves either into the ranking or into the fallback
    // kept for an incomplete build.
    std::unique_ptr<THarm_RS> h;
    std::vector<int64_t> klucze;
    std::vector<std::pair<int32_t, int32_t>> pary;
    // Starts at minus infinity, so any real score beats an empty solution.
    double ocena = -std::numeric_limits<double>::infinity();
    // True only when the build was not stopped and placed everything; only such solutions get keys
    // and pairs and enter the ranking.
    bool pelne = false;
};

// Puts operation a just before operation b in the order of the keys.
void PrzedInna(std::vector<int64_t>& k, size_t a, size_t b) {
    // Nothing happens when b has no placed start, because there is no defined place before it.
    // Nothing happens for out-of-range indices either.
    if (a == b || a >= k.size() || b >= k.size() || k[b] >= kNieustawiona) return;
    // Keys are starts times 4, so if b starts at 10 (key 40), a gets key 39. That puts a after
    // every operation starting at 9 or earlier (key 36 or less) and ahead of b and anything else
    // starting at 10.
    k[a] = k[b] - 1;
}

}  // namespace

A_POPR::A_POPR() : TAlgorytm(15, "APOP", "Poprawa", "poprawa harmonogramu - przeszukiwanie lokalne") {}

std::vector<int64_t> A_POPR::KluczeZHarmonogramu(const THarm_RS& h, size_t n) {
    std::vector<int64_t> k(n, kNieustawiona);
    for (const auto& z : h.ListaHZlecen)
        for (const auto& p : z->ListaHProcesow)
            for (const auto& b : p->ListaHPol) {
                // Breaks and boxes without a valid global index take no part in the keys.
                if (b->JestPrzerwa() || b->indeksGlobalny < 0 || static_cast<size_t>(b->indeksGlobalny) >= n) continue;
                // Several boxes with the same index keep the smallest scaled start. For example,
                // parts starting at 12 and 30 give the key 48.
                int64_t& w = k[static_cast<size_t>(b->indeksGlobalny)];
                // Starts are scaled so that a move can put an operation between two others.
                if (b->Ustawione) w = std::min<int64_t>(w, int64_t(b->ustalonyTRozp) * 4);
            }
    return k;
}

// The chain begins at the placed non-break box with the latest end. The strict comparison keeps
// the first such box met on ties.
std::vector<std::pair<int32_t, int32_t>> A_POPR::ParyKrytyczne(const THarm_RS& h) {
    std::vector<std::pair<int32_t, int32_t>> pary;
    THPole* b = nullptr;
    for (const auto& z : h.ListaHZlecen)
        for (const auto& p : z->ListaHProcesow)
            for (const auto& x : p->ListaHPol)
                if (x->Ustawione && !x->JestPrzerwa() && (!b || x->tZak > b->tZak)) b = x.get();
    // Back along the chain: the box before b on its workstation when b starts as it ends,
    // else the latest of b's process predecessors, until neither holds b up.
    for (size_t krok = 0; b && krok < 100000; ++krok) {
        THPole* naStanowisku = nullptr;
        // Searches b in its workstation's box list, then scans backwards for the nearest placed
        // box that is not a break.
        if (const THStanowisko* s = b->wHStanowiska) {
            const auto& l = s->ListaHPol;
            auto it = std::find(l.begin(), l.end(), b);
            while (it != l.begin()) {
                --it;
                if (!(*it)->JestPrzerwa() && (*it)->Ustawione) {
                    naStanowisku = *it;
                    break;
                }
            }
        }
        // The process predecessor that holds b up longest is the placed one with the latest end.
        THPole* wProcesie = nullptr;
        for (THPole* p : h.ListaHPolPoprzednich(b))
            if (p->Ustawione && (!wProcesie || p->tZak > wProcesie->tZak)) wProcesie = p;
        // The workstation predecessor is followed when it ends at or after b's start and no
        // earlier than the process predecessor. On a tie, it wins over the process link.
        if (naStanowisku && naStanowisku->tZak >= b->ustalonyTRozp &&
            (!wProcesie || naStanowisku->tZak >= wProcesie->tZak)) {
            // Parts of the same operation in the same process are walked through but give no pair,
            // since reordering them against each other is not a move.
            if (naStanowisku->wHProcesu != b->wHProcesu || naStanowisku->wOperacjiZ != b->wOperacjiZ)
                pary.push_back({b->indeksGlobalny, naStanowisku->indeksGlobalny});
            b = naStanowisku;
        } else if (wProcesie && wProcesie->tZak >= b->ustalonyTRozp - 1) {
            b = wProcesie;
        } else {
            break;
        }
    }
    return pary;
}

bool A_POPR::Harmonogramowanie(std::unique_ptr<THarm_RS>& wh, std::vector<std::unique_ptr<THarm_RS>>& tl) {
    THistoriaRS* hist = HistoriaAlgorytmu();
    // Without a schedule or a history, there is nowhere to read from or rank into, so nothing is
    // built.
    if (!wh || !hist) return false;
    ProceduryInicjujace(*wh);
    const KontekstPlanowania& k = wh->Kontekst();
    // The count of keys: one more than the value returned by the numbering, and never below 0.
    const size_t n = static_cast<size_t>(std::max(0, wh->NadajIndeksyGlobalneOperacjom(0) + 1));
    int64_t limit = k.UstawieniaINI.RandomLiczbaIteracji;
    // When the count is unset but a time limit exists, limit stays at 0 or below and only the stop
    // ends the loop.
    if (limit <= 0 && !k.LimitCzasu) limit = kDomyslnaLiczbaBudow;
    ListaRankingowa ranking(static_cast<size_t>(k.RozmiarListyH), k.UstawieniaINI.RandomUsunIdentyczneRozwiazania,
                            hist->PoZachowaniu);
    // Drawn once per run; every candidate derives its own seed from it.
    const uint64_t ziarno = WylosujZiarno();
    const size_t watki = WatkiGeneracji(k.UstawieniaINI.LiczbaWatkow);

    // Builds one solution on a copy of the starting schedule: from keys, or (without them)
    // in a random order of orders. The copies are made before the threads start: copying
    // reads the starting schedule's lookups, which are made on first use.
    auto buduj = [&](std::unique_ptr<THarm_RS> kopia, const std::vector<int64_t>* klucze) {
        Rozwiazanie r;
        r.h = std::move(kopia);
        THarm_RS& h = *r.h;
        // The random order of orders is used only for builds without keys.
        if (!klucze) A_12::SortowanieLosoweHZlecen(h);
        h.HPolaNieUstawione(k.Teraz);
        h.WstawianieOperacjami = true;
        h.OpcjeOperacji = THarm_RS::OpcjeWstawianiaOperacji{};
        if (klucze)
            h.KluczeOperacji = [klucze](const THPole& b, bool wPrzod, int64_t& k1, int64_t& k2) {
                if (!wPrzod) {
                    k1 = b.tZak;
                    return;
                }
                const size_t i = static_cast<size_t>(std::max(0, b.indeksGlobalny));
                k1 = i < klucze->size() ? (*klucze)[i] : kNieustawiona;
                k2 = b.ustalonyTRozp;
            };
        // The build's completeness is taken right away, before the common procedure runs on the
        // schedule.
        THarm_RS::BudowaHarmonogramu(h, true);
        r.pelne = !k.Stop() && !h.CzesciowoUlozony;
        // The key callback holds a pointer to key vectors that belong to the current step or to
        // this call. It is removed before the schedule is kept in the ranking or as the fallback.
        h.KluczeOperacji = nullptr;
        WspolnaProcedura(h);
        r.ocena = h.OcenaPorownawcza;
        if (r.pelne) {
            // Only complete schedules give keys and critical pairs, so the search only ever moves
            // from a complete solution.
            r.klucze = KluczeZHarmonogramu(h, n);
            r.pary = ParyKrytyczne(h);
        }
        return r;
    };

    // Keys of the starting builds besides the random ones: operations of orders due earlier
    // first, and operations in the order of the order list (the earliest ready one first in
    // both cases, through the second key).
    std::vector<std::vector<int64_t>> poczatkowe(2, std::vector<int64_t>(n, kNieustawiona));
    for (size_t zi = 0; zi < wh->ListaHZlecen.size(); ++zi) {
        const THZlecenie& z = *wh->ListaHZlecen[zi];
        const int64_t termin = z.wZleceniaP ? z.wZleceniaP->DDate : 0;
        for (const auto& p : z.ListaHProcesow)
            for (const auto& b : p->ListaHPol) {
                if (b->indeksGlobalny < 0 || static_cast<size_t>(b->indeksGlobalny) >= n) continue;
                poczatkowe[0][static_cast<size_t>(b->indeksGlobalny)] = termin;
                poczatkowe[1][static_cast<size_t>(b->indeksGlobalny)] = static_cast<int64_t>(zi);
            }
    }
    Rozwiazanie biezace, najlepsze;
    int64_t zrobione = 0, bezPoprawy = 0;
    uint64_t krok = 0;
    std::unique_ptr<THarm_RS> zapasowy;
    std::exception_ptr blad;
    while (!k.Stop() && !blad) {
        k.PunktKontrolny();
        if (k.Stop()) break;
        // Each step builds at most kKandydaci candidates, cut to what remains of the limit. For
        // example, with limit 20 the steps build 8, 8, then 4.
        size_t m = kKandydaci;
        if (limit > 0) m = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(m), limit - zrobione));
        if (m == 0) break;
        // This stays true until some complete build has set the current keys. A first wave with no
        // complete build is therefore repeated from the starting keys.
        const bool start = biezace.klucze.empty();
        const bool wstrzas = bezPoprawy >= kStagnacja;
        // Stagnation: the current solution jumps back to the best and the counter restarts. This
        // step's candidates then make more moves than the usual 1 + Random(3).
        if (wstrzas) {
            biezace.klucze = najlepsze.klucze;
            biezace.pary = najlepsze.pary;
            biezace.ocena = najlepsze.ocena;
            bezPoprawy = 0;
        }
        std::vector<Rozwiazanie> fala(m);
        std::vector<std::vector<int64_t>> klucze(m);
        std::vector<std::exception_ptr> bledy(m);
        std::vector<std::unique_ptr<THarm_RS>> kopie(m);
        for (auto& kopia : kopie) kopia = hist->UtworzHarmonogramRS(wh.get());
        UruchomFale(m, watki, [&](size_t i) {
            try {
                // The seed index is step × kKandydaci + candidate + 1. For example, step 2,
                // candidate 3 gives 20. The +1 keeps the first candidate of step 0 off index 0.
                StrumienLosowy strumien(ZiarnoPochodne(ziarno, krok * kKandydaci + i + 1));
                if (start) {
                    // Candidates 0 and 1 use the two starting key sets; the rest get nullptr and a
                    // random order of orders.
                    fala[i] = buduj(std::move(kopie[i]), i < poczatkowe.size() ? &poczatkowe[i] : nullptr);
                    return;
                }
                // Each candidate perturbs its own copy, so the current keys stay unchanged while
                // the wave runs.
                klucze[i] = biezace.klucze;
                const int ruchy = wstrzas ? 4 + Random(8) : 1 + Random(3);
                for (int r = 0; r < ruchy; ++r) {
                    if (!biezace.pary.empty() && Random(10) < 7) {
                        // The pair (a, b) has a waiting on the workstation for b; the move puts a
                        // before b.
                        const auto& [a, b] = biezace.pary[static_cast<size_t>(Random(static_cast<int32_t>(biezace.pary.size())))];
                        PrzedInna(klucze[i], static_cast<size_t>(a), static_cast<size_t>(b));
                    } else if (n > 1) {
                        const auto a = static_cast<size_t>(Random(static_cast<int32_t>(n)));
                        const auto b = static_cast<size_t>(Random(static_cast<int32_t>(n)));
                        PrzedInna(klucze[i], a, b);
                    }
                }
                fala[i] = buduj(std::move(kopie[i]), &klucze[i]);
            } catch (const BladDanych&) {
                // A data error drops the candidate, which then has no schedule and is skipped
                // below.
                fala[i] = Rozwiazanie{};  // a data error ends this build: it is dropped
            } catch (...) {
                // Other exceptions are kept per candidate. The first one in candidate order is
                // rethrown after the results are handed over.
                bledy[i] = std::current_exception();
            }
        });
        // In candidate order: rank, and take the best complete one.
        size_t wybrany = m;
        for (size_t i = 0; i < m; ++i) {
            if (bledy[i] && !blad) blad = bledy[i];
            Rozwiazanie& r = fala[i];
            if (!r.h) continue;
            if (!r.pelne) {
                // Only the first incomplete schedule is kept. It is returned only if no complete
                // one gets ranked.
                if (!zapasowy) zapasowy = std::move(r.h);
                continue;
            }
            // The strict comparison keeps the lowest-numbered candidate on ties, so the choice
            // does not depend on thread timing.
            if (wybrany == m || r.ocena > fala[wybrany].ocena) wybrany = i;
            if (hist->Postep)
                hist->Postep->DodajPunkt(static_cast<long double>(zrobione + int64_t(i) + 1), r.ocena, r.h->ObowiazujeDo);
        }
        if (wybrany < m) {
            Rozwiazanie& r = fala[wybrany];
            // An equal score is accepted too, so the search can cross plateaus.
            if (start || r.ocena >= biezace.ocena) {
                biezace.klucze = std::move(r.klucze);
                biezace.pary = std::move(r.pary);
                biezace.ocena = r.ocena;
            }
            // Only a strictly better score resets stagnation. A step with no complete candidate
            // does not count toward it.
            if (najlepsze.klucze.empty() || biezace.ocena > najlepsze.ocena) {
                najlepsze.klucze = biezace.klucze;
                najlepsze.pary = biezace.pary;
                najlepsze.ocena = biezace.ocena;
                bezPoprawy = 0;
            } else {
                ++bezPoprawy;
            }
        }
        // Every complete candidate is ranked, accepted or not; its keys may already have moved
        // out, but its schedule is still there.
        for (size_t i = 0; i < m; ++i)
            if (fala[i].h && fala[i].pelne) ranking.Dodaj(std::move(fala[i].h));
        zrobione += static_cast<int64_t>(m);
        ++krok;
        if (limit > 0 && zrobione >= limit) break;
    }
    // The incomplete fallback is returned only when nothing complete was built.
    if (ranking.Pusta() && zapasowy) ranking.Dodaj(std::move(zapasowy));
    for (auto& h : ranking.Oddaj()) tl.push_back(std::move(h));
    // The ranked schedules are already in tl when a stored error is rethrown.
    if (blad) std::rethrow_exception(blad);
    return true;
}

}  // namespace zorv
