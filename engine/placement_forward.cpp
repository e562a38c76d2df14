// Box level of the forward placement (WstawHPoleWPrzodDoGrupyZasobow): the box is placed
// as early as possible from its earliest start, repeated later while it ends too early.
// One repetition:
//   4.-6. the candidates and the nearest constraint (shared with the backward placement);
//   7. an indivisible operation in the first gap before a constraint that holds it, or
//      the whole operation when no constraint follows;
//   8. a divisible operation over the gaps before the constraints, part by part;
//   9. what is left at the end of the resource lists;
//   10.-13. the start window, an end before the latest predecessor end (placed again
//      later), pauses of a resumable operation, the end of the repetition.
//
// Bounds that keep every loop finite:
// - The repetition of the box level ends when it cannot make progress: when CzasyOK
//   is false only because the start lies outside the start window in test mode or for
//   a host-planned or zero operation (nothing would change), and when the placement did
//   not place the box at all (a failure at the end of the resource lists is permanent:
//   a later earliest start only sees fewer free slots). It returns CzasyOK false then.
//   Otherwise it is bounded by kLimitIteracji repetitions (each repetition moves
//   minTRozp later by minTZak - TEnd > 0; a valid input needs two or three).
// - The loop of an indivisible operation over the constraints, and the steps of all
//   passes of a divisible operation together, are bounded by twice the number of
//   intervals of the occupancy lists involved + 10 (every step moves od2 to the end of a
//   constraint, an interval boundary); the passes of a divisible operation end as soon as
//   a pass did nothing (it could only repeat unchanged).
#include <algorithm>

#include "engine/placement_internal.h"

namespace zorv {

using namespace placement;

namespace {

constexpr int kLimitIteracji = 1000;

}  // namespace

namespace {

// The state one forward placement of a box shares between its steps.
struct WstawianieForward {
    THarm_RS& wh;
    const KontekstPlanowania& kp;
    THPole* whpo;
    const TOperacjaTech* op;
    bool test;
    int32_t minTRozp;
    DWIE_LICZBY& r;
    int32_t c = 0;  // the work still to place
    std::string tekstUwagi;
    // ---- one repetition ----
    bool done = false;
    std::optional<THPole_B> ogr;  // the nearest constraint from od2
    int32_t od2 = 0;              // where the placement has got to
    int64_t b = 0;                // the gap before the constraint
    bool pierwsza = true;         // the next part is the first of the box
    bool podzialOK = true;        // the operation may still be split
    // Whether the split has taken a part in this placement: until then the remaining work
    // is all of it and no part is on the resources.
    bool bylaCzesc = false;
    // The earliest start from t at which a resumable operation can run without other work
    // in between (t itself when none is known). The answer holds for every later t up to
    // it, so walks over gaps reuse it.
    int32_t ciaglyOd = MaxInt, ciaglyDo = -1;

    bool NieUstawione() const { return test ? !done : !whpo->Ustawione; }
    int32_t CiaglyStart(int32_t t) {
        if (t < ciaglyOd || t > ciaglyDo) {
            ciaglyOd = t;
            int32_t g = wh.NajwczesniejszyCiaglyStart(whpo, t);
            ciaglyDo = g < MaxInt ? g : t;
        }
        return std::max(t, ciaglyDo);
    }
    ResultOf_whpo_tTrwania Przydziel(bool probny, int32_t od, const THPole_B* ograniczenie) {
        return wh.PrzydzielHPoleDoHStanowiskForward(whpo, probny, false, od, ograniczenie);
    }
};

// 7. An indivisible operation before the nearest constraint: from od2 on, the first gap
// before a constraint that holds the whole operation takes it. Steps over constraints
// without a gap before them change nothing: they reuse one search (SzukaczOgraniczen).
void NiepodzielnaPrzedOgraniczeniem(WstawianieForward& s, LimitOgraniczen& limitOgr) {
    std::optional<SzukaczOgraniczen> szukacz;
    for (int64_t k = 0; limitOgr.Ponizej(k); ++k) {
        if (s.od2 < s.ogr->tRozp) {
            szukacz.reset();
            ResultOf_whpo_tTrwania res = s.Przydziel(true, s.od2, &*s.ogr);
            if (res.OK && s.ogr->tRozp > 0 && s.ogr->tRozp >= res.koniec && res.czasTrwania > 0) {
                s.r.TBegin = res.PoczatekTpz;
                s.r.TEnd = res.koniec;
                s.r.opis = "1.2. przed ograniczeniem, niepodzielna";
                s.done = true;
                if (!s.test) {
                    ResultOf_whpo_tTrwania rc = s.Przydziel(false, s.od2, &*s.ogr);
                    if (rc.OK) {
                        s.whpo->SettRozp(s.r.TBegin);
                        s.whpo->tZak = s.r.TEnd;
                        s.whpo->PozWstaw = pozycja_wstawienia::PrzedOgraniczeniemNiepodzielna;
                        s.whpo->PozOdniesienia = s.r.opis;
                        s.whpo->Ustawione = true;
                    } else {
                        s.done = false;
                    }
                }
            }
        }
        s.od2 = s.ogr->tZak;
        if (!szukacz) szukacz.emplace(s.wh, s.whpo);
        s.ogr = szukacz->Forward(s.od2);
        // The next steps would only move od2 over constraints that start at or before it:
        // go to where they end at once. (The bound on steps is never reached here: od2
        // grows with each step to the end of an interval.)
        if (s.ogr && s.ogr->tRozp <= s.od2 && !s.whpo->Ustawione && !s.done && !s.kp.Stop())
            if (std::optional<int32_t> t = szukacz->KoniecBlokadForward(s.od2)) {
                s.od2 = *t;
                s.ogr = szukacz->Forward(s.od2);
            }
        if (s.whpo->Ustawione || s.done || !s.ogr || s.kp.Stop()) break;
    }
}

// 7. No constraint after the earliest start: the whole operation from there (a resumable
// operation first moves past pauses, as at the end of the resource lists).
void BezOgraniczenia(WstawianieForward& s) {
    int32_t od1 = s.r.TBegin;
    if (s.op->Resumability && !s.op->Preemption) {
        od1 = std::max(od1, s.CiaglyStart(od1));
        ResultOf_whpo_tTrwania t = s.Przydziel(true, od1, nullptr);
        s.wh.PominPauzy(s.whpo, t, od1);
    }
    ResultOf_whpo_tTrwania res = s.Przydziel(s.test, od1, nullptr);
    s.r.TBegin = res.PoczatekTpz;
    s.r.TEnd = res.koniec;
    s.r.opis = "1.1. pierwsze na stanowisku, bez ograniczenia, operacja zerowa lub zaplanowana. ";
    if (res.OK) {
        if (s.test) {
            s.done = true;
        } else {
            s.whpo->SettRozp(s.r.TBegin);
            s.whpo->tZak = s.r.TEnd;
            s.whpo->Ustawione = true;
        }
    }
}

// 8. One step of a divisible operation at the gap [od2, constraint): the rest of the work
// when it fits there, else the part that fits (split off as a box of its own).
void KrokPrzedOgraniczeniem(WstawianieForward& s, int64_t& tjLeft, int64_t& tpzLeft) {
    const TOperacjaTech* op = s.op;
    ResultOf_whpo_tTrwania res = s.Przydziel(true, s.od2, &*s.ogr);
    int32_t tjZ = res.tjZuzyty, tpzZ = res.tpzZuzyty;
    tjLeft -= tjZ;
    tpzLeft -= tpzZ;
    int64_t c1 = PracaBrakujaca(s.c, res);
    bool cos = tjZ > 0 || tpzZ > 0;
    if (cos && res.MaPauze()) {
        // A resumable operation whose slots before the constraint would pause where no
        // break is: it does not fit here.
        s.podzialOK = false;
        Log(s.kp, " 1.5. warunki podziału operacji nie zostały spełnione");
    } else if (cos && c1 < 1) {
        // The rest of the work fits before the constraint.
        s.r.TEnd = s.wh.CzasTrwaniaWydajnosc_wGrupie(s.whpo, false, true, s.od2, s.ogr->tRozp, s.c, 0);
        s.r.opis = "1.6. przed ograniczeniem, w całości lub końcówka";
        s.done = true;
        if (!s.test) {
            ResultOf_whpo_tTrwania rc = s.Przydziel(false, s.od2, &*s.ogr);
            if (rc.OK) {
                ZapiszUstawienie(s.whpo, rc, pozycja_wstawienia::ResztaPrzedOgraniczeniem, s.r.opis);
                s.c = SatSub(s.c, PracaPrzydzielona(res));
            } else {
                s.done = false;
                s.podzialOK = false;
            }
        }
    } else if (cos && (op->Preemption || (op->Resumability && s.ogr->ResumPossible))) {
        // The part before the constraint, when the operation may be interrupted there.
        s.bylaCzesc = true;
        s.c = Clamp32(c1);
        s.r.opis = " 1.5. przed ograniczeniem, podzielna, przycięta";
        if (!s.test) {
            THPole* nowe =
                s.wh.PodzielHPole2(s.whpo, 0, 0, Clamp32(tjLeft), Clamp32(tpzLeft), tpzZ, tjZ, true);
            if (nowe) {
                nowe->tjZuzyty = s.whpo->tjZuzyty;
                nowe->tpzZuzyty = s.whpo->tpzZuzyty;
                nowe->PozWstaw = pozycja_wstawienia::CzescPrzedOgraniczeniem;
                nowe->PozOdniesienia = s.r.opis;
                ResultOf_whpo_tTrwania rc = s.wh.PrzydzielHPoleDoHStanowiskForward(nowe, false, false, s.od2, &*s.ogr);
                ZapiszCzesc(nowe, rc, s.whpo, pozycja_wstawienia::CzescPrzedOgraniczeniem, s.r.opis);
                if (!rc.OK) s.podzialOK = false;
            }
        }
    } else if (cos) {
        s.podzialOK = false;
        Log(s.kp, " 1.5. warunki podziału operacji nie zostały spełnione");
    } else {
        s.pierwsza = true;
        Log(s.kp, " Pierwsza część operacji: anulowane");
    }
}

// 8. A divisible operation over the constraints: in every gap before a constraint the
// rest of its work, or the part that fits, in passes until it is placed, no constraint
// is left, or it may no longer be split.
void PodzielnaPrzedOgraniczeniami(WstawianieForward& s, LimitOgraniczen& limitOgr) {
    const TOperacjaTech* op = s.op;
    int64_t kroki = 0;  // steps over constraints, shared by all passes
    for (;;) {
        s.c = s.wh.PozostalaPracaHPola(s.whpo);
        int64_t tjLeft = s.wh.MaksymalnyTjWGrupach(s.whpo);
        int64_t tpzLeft = Setup(s.whpo);
        bool cokolwiek = false;
        bool limitWyczerpany = true;
        std::optional<SzukaczOgraniczen> szukacz;
        // The inner loop runs while a constraint exists and checks its other conditions
        // after each step: a pass that starts with split-OK false (a resumable operation
        // whose previous gap was too short) still tries the gap before the next constraint.
        for (; limitOgr.Ponizej(kroki); ++kroki) {
            if (!s.ogr) {
                limitWyczerpany = false;
                break;
            }
            cokolwiek = true;
            s.b = int64_t(s.ogr->tRozp) - s.od2;
            if (s.b > 0) {
                if (s.pierwsza) {
                    s.r.TBegin = s.od2;
                    s.pierwsza = false;
                }
                // A resumable operation that may no longer split (split-OK false), or that
                // has no part yet, only asks whether all its work fits before a constraint of
                // other operations: a gap too short for it ends the step as the assignment
                // would, without making it. (Without a part, the assignment would at most
                // turn split-OK false, and the next pass would start with the same work left.)
                if ((!s.podzialOK || !s.bylaCzesc) && op->Resumability && !op->Preemption && !op->WydajnoscAuto &&
                    !s.ogr->ResumPossible && (s.wh.ZaKrotkoNaPrace(s.b, s.c) || s.CiaglyStart(s.od2) >= s.ogr->tRozp)) {
                    s.pierwsza = true;
                } else {
                    szukacz.reset();
                    KrokPrzedOgraniczeniem(s, tjLeft, tpzLeft);
                }
            }
            // Move on. A search kept from the previous step (no assignment since) found ogr
            // from od2 itself: it would find it again.
            const bool ogrZSzukacza = szukacz.has_value();
            if (!szukacz) szukacz.emplace(s.wh, s.whpo);
            const bool nast = ogrZSzukacza || szukacz->Forward(s.od2).has_value();
            s.od2 = nast ? s.ogr->tZak : s.ogr->tRozp;
            s.ogr = szukacz->Forward(s.od2);
            // Steps over constraints that start at or before od2 only move od2 to their
            // end: go to where they end at once. (Within a pass od2 grows with every step
            // to an interval bound, so the bound on steps is never reached.)
            if (s.ogr && s.ogr->tRozp <= s.od2 && !s.whpo->Ustawione && s.c > 0 && !s.done && s.podzialOK)
                if (std::optional<int32_t> t = szukacz->KoniecBlokadForward(s.od2)) {
                    s.od2 = *t;
                    s.ogr = szukacz->Forward(s.od2);
                }
            if (!(s.ogr && !s.whpo->Ustawione && s.c > 0 && !s.done && s.podzialOK)) {
                limitWyczerpany = false;
                ++kroki;
                break;
            }
        }
        if (!s.podzialOK) {
            s.pierwsza = true;
            PolaczCzesci(s.wh, s.whpo, s.test, true);
        }
        if (KoniecPrzejsc(op, s.whpo, s.ogr.has_value(), s.c, s.done, s.podzialOK, cokolwiek, limitWyczerpany))
            break;
    }
}

// 9. At the end of the resource lists: what is left of the operation after od2 (an
// indivisible operation whole, a divisible one past its pauses).
void NaKoncuList(WstawianieForward& s) {
    const bool podzielna = Podzielna(s.op);
    if (!podzielna && s.NieUstawione()) {
        const int32_t setup = Setup(s.whpo);
        s.r.TBegin = (int64_t(s.od2) + setup < s.minTRozp) ? SatAdd(s.minTRozp, setup) : s.od2;
        ResultOf_whpo_tTrwania res = s.Przydziel(true, s.r.TBegin, nullptr);
        if (int64_t(MaxInt) - s.od2 < res.czasTrwania || res.poczatekTj >= res.koniec || res.czasTrwania < 1) {
            s.tekstUwagi = "Nie znaleziono dostępnego terminu do operacji niepodzielnej.";
        } else {
            s.r.TEnd = res.koniec;
            s.r.opis = "1.3.1 na koniec, niepodzielna";
            s.done = true;
            if (!s.test) {
                ResultOf_whpo_tTrwania rc = s.Przydziel(false, s.r.TBegin, nullptr);
                if (rc.OK) {
                    ZapiszUstawienie(s.whpo, rc, pozycja_wstawienia::NaKoncuNiepodzielna, s.r.opis);
                    s.c = SatSub(s.c, PracaPrzydzielona(rc));
                } else {
                    s.done = false;
                }
            }
        }
    } else if (podzielna && s.NieUstawione()) {
        s.r.opis = "1.7. na koniec, podzielna";
        if (s.op->Resumability && !s.op->Preemption) s.od2 = std::max(s.od2, s.CiaglyStart(s.od2));
        ResultOf_whpo_tTrwania res = s.Przydziel(true, s.od2, nullptr);
        s.wh.PominPauzy(s.whpo, res, s.od2);
        if (s.pierwsza) s.r.TBegin = s.od2;
        s.r.TEnd = res.koniec;
        if (s.test) {
            s.done = res.OK;
        } else {
            ResultOf_whpo_tTrwania rc = s.Przydziel(false, s.od2, nullptr);
            if (rc.OK) {
                s.whpo->tZak = rc.koniec;
                s.whpo->tjZuzyty = rc.tjZuzyty;
                s.whpo->tpzZuzyty = rc.tpzZuzyty;
                s.whpo->PozWstaw = pozycja_wstawienia::NaKoncuPodzielna;
                s.whpo->PozOdniesienia = "1.7. na koniec, pmtn/resum, minTRozp:" + std::to_string(s.minTRozp) +
                                         ", whpoBP.tZak: " + std::to_string(s.od2) + ", b: " + std::to_string(s.b);
                s.whpo->Ustawione = true;
                s.c = SatSub(s.c, PracaPrzydzielona(rc));
            }
        }
    }
}

}  // namespace

DWIE_LICZBY THarm_RS::WstawHPoleWPrzodDoGrupyZasobow(THPole* whpo, bool test, int32_t minTRozp, int32_t minTZak) {
    DWIE_LICZBY r;
    const TOperacjaTech* op = OpTech(whpo);
    if (!whpo || !op || !whpo->wHProcesu) {
        r.CzasyOK = false;
        return r;
    }
    const KontekstPlanowania& kp = Kontekst();
    const bool podzielna = Podzielna(op);
    const bool cykl = kp.UstawieniaINI_MZ.UstalonyCyklRozpOperacji;
    const TZlecenieProd* zp = whpo->wHProcesu->wHZlecenia ? whpo->wHProcesu->wHZlecenia->wZleceniaP : nullptr;
    WstawianieForward s{*this, kp, whpo, op, test, minTRozp, r};
    s.c = PozostalaPracaHPola(whpo);
    Log(kp, "WHP_DGZ_FWD WstawHPoleWPrzodDoGrupyZasobow ");
    try {
        for (int n = 0;; ++n) {
            if (n >= kLimitIteracji) {
                r.CzasyOK = false;
                break;
            }
            if (kp.LogWlaczony()) kp.LogCzas("WHPwpDGZ iteracja " + std::to_string(n));
            kp.PostepSzczegoly("Operacja Id:" + op->Id + ", " + (zp ? zp->Id : std::string()));
            r.TBegin = minTRozp;
            r.CzasyOK = true;
            r.opis.clear();
            s.minTRozp = minTRozp;
            s.done = false;
            bool przesuniecie = false;
            bool udane = true;
            bool zatrzymac = false;
            const bool specjalna = UstawStaleCzasy(*this, whpo, test, minTRozp, r, true);
            s.done = specjalna;
            if (!specjalna && !kp.Stop() && !whpo->Ustawione) {
                s.ciaglyOd = MaxInt;
                s.ciaglyDo = -1;
                // 4.-6. The candidates, their occupancy and the nearest constraint.
                s.ogr = PrzygotujKandydatow(*this, whpo, test, r.TBegin, true);
                LimitOgraniczen limitOgr(*this);
                // 7. Before the nearest constraint, or without one.
                Log(kp, "WHPo_FWD faza 1");
                s.od2 = minTRozp;
                s.b = 0;
                if (s.NieUstawione()) {
                    if (s.ogr && !podzielna && !cykl) NiepodzielnaPrzedOgraniczeniem(s, limitOgr);
                    else if (!s.ogr) BezOgraniczenia(s);
                }
                // 8. A divisible operation over the constraints.
                s.pierwsza = true;
                s.podzialOK = true;
                s.bylaCzesc = false;
                if (podzielna && s.NieUstawione() && !cykl) PodzielnaPrzedOgraniczeniami(s, limitOgr);
                // 9. At the end of the resource lists.
                Log(kp, "WHPo_FWD faza 2");
                NaKoncuList(s);
                udane = test ? s.done : whpo->Ustawione;
                // A box that could not be placed at all does not meet its times, whatever
                // TEnd was left at.
                if (!udane) r.CzasyOK = false;
                // 10. A start outside the start window stops the generation (committing only).
                if (!test && (r.TBegin < op->CorvaneDataStartMin || r.TBegin > op->CorvaneDataStartMax)) {
                    Uwagi += "<br>" + ("Nie udało się ustalić terminu rozpoczęcia operacji <op>" + op->Id +
                                       " w zadanym przedziale czasu. ") +
                             s.tekstUwagi;
                    zatrzymac = true;
                }
                // 11. The box ends before minTZak: move it later and place it again.
                if (r.TEnd < minTZak) {
                    r.CzasyOK = false;
                    if (!test) ZdejmijOperacje(whpo, true, kp.Teraz);
                    minTRozp = SatAdd(minTRozp, int64_t(minTZak) - r.TEnd);
                    przesuniecie = true;
                } else if (!test && udane && op->Resumability && !op->Preemption) {
                    // A resumable operation pauses only over calendar breaks. When its parts
                    // (split at a break) leave a pause where a resource works for others, the
                    // operation is taken off and placed again from the end of that pause.
                    if (auto pauza = PauzaOperacji(whpo, true); pauza && pauza->second > minTRozp) {
                        r.CzasyOK = false;
                        ZdejmijOperacje(whpo, true, kp.Teraz);
                        minTRozp = pauza->second;
                        przesuniecie = true;
                    }
                }
            }
            // 12. The start window.
            if (r.TBegin < op->CorvaneDataStartMin || r.TBegin > op->CorvaneDataStartMax) r.CzasyOK = false;
            // 13. The end of the repetition: the times are met, the generation stops, or no
            // progress is possible.
            if (r.CzasyOK) break;
            if (zatrzymac) {
                kp.Zatrzymaj();
                break;
            }
            if (kp.Stop()) break;
            if (!przesuniecie || !udane || minTRozp >= MaxInt) break;
        }
    } catch (const BladDanych&) {
        // A data error ends this placement: the box is not placed. Internal faults go on
        // to the schedule's handler.
        Log(kp, "--------------------------------------------- błąd (WstawHPoleWPrzodDoGrupyZasobow Forward)-----------------------------------");
    }
    return r;
}

}  // namespace zorv
