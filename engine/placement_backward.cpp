// Box level of the backward placement (WstawHPoleWsteczDoGrupyZasobow) and the process
// time queries it uses (THProces::TerminWkonaniaWartosciTj, TjZuzytyDo). The box is
// placed as late as possible before its latest end, repeated with an earlier end while
// the boxes after it miss their share of its work. One repetition:
//   4.-6. the candidates and the nearest constraint (shared with the forward placement);
//   7.-9. an indivisible operation in the first gap after a constraint that holds it, a
//      divisible one over the gaps after the constraints part by part, then what is left
//      with no constraint before the end;
//   10.-15. the overlap with the following operations (a new, earlier end when they miss
//      work), the start window and the release date.
//
// Bounds that keep every loop finite: the repetition is bounded by kLimitIteracji (every
// repetition needs a changed, earlier bound h); the loop of an indivisible operation over
// the constraints, and the steps of all passes of a divisible operation together, by twice
// the number of intervals of the occupancy lists involved + 10; the passes of a divisible
// operation end as soon as a pass did nothing.
#include <algorithm>
#include <fmt/format.h>

#include "engine/placement_internal.h"

namespace zorv {

using namespace placement;

namespace {

constexpr int kLimitIteracji = 1000;

}  // namespace

// ------------------------------------------------------------------ process time queries

int32_t THProces::TerminWkonaniaWartosciTj(const THPole* whpo, int32_t IleTj) const {
    if (!whpo) return -1;
    int64_t suma = 0;
    const THPole* ostatnia = nullptr;
    for (const auto& p : ListaHPol) {
        if (p->JestPrzerwa() || p->wOperacjiZ != whpo->wOperacjiZ) continue;
        ostatnia = p.get();
        if (suma + p->tjZuzyty > IleTj) {
            int64_t udzial = int64_t(IleTj) - suma;
            if (udzial <= 0) return p->ustalonyTRozp;
            return p->CzasTrwaniaWydajnosc(false, true, p->ustalonyTRozp, p->tZak, Clamp32(udzial), 0).koniec;
        }
        suma += p->tjZuzyty;
    }
    return ostatnia ? ostatnia->tZak : -1;
}

int32_t THProces::TjZuzytyDo(const THPole* whpo, int32_t DoTerminu) const {
    if (!whpo) return 0;
    int64_t s = 0;
    for (const auto& p : ListaHPol) {
        if (p->JestPrzerwa() || p->wOperacjiZ != whpo->wOperacjiZ) continue;
        if (p->ustalonyTRozp >= DoTerminu) continue;
        if (p->tZak <= DoTerminu) s += p->tjZuzyty;
        else s += p->CzasTrwaniaWydajnosc(false, true, p->ustalonyTRozp, DoTerminu, 0, 0).tjZuzyty;
    }
    return Clamp32(s);
}

// ------------------------------------------------------------------ box level

namespace {

// The state one backward placement of a box shares between its steps.
struct WstawianieBackward {
    THarm_RS& wh;
    const KontekstPlanowania& kp;
    THPole* whpo;
    const TOperacjaTech* op;
    bool test;
    DWIE_LICZBY& r;
    int32_t c = 0;  // the work still to place
    // ---- one repetition ----
    bool done = false;
    bool pierwsza = true;         // the next part is the last of the box (the first placed)
    std::optional<THPole_B> ogr;  // the nearest constraint before ddo
    int32_t ddo = 0;              // where the placement has got to

    bool NieUstawione() const { return test ? !done : !whpo->Ustawione; }
    ResultOf_whpo_tTrwania Przydziel(bool probny, int32_t przed, const THPole_B* ograniczenie) {
        return wh.PrzydzielHPoleDoHStanowiskBackward(whpo, probny, false, false, przed, ograniczenie);
    }
};

// An indivisible operation after the nearest constraint: from ddo back, the first gap
// after a constraint that holds the whole operation takes it.
void NiepodzielnaZaOgraniczeniem(WstawianieBackward& s, LimitOgraniczen& limitOgr) {
    for (int64_t k = 0; limitOgr.Ponizej(k) && s.ogr; ++k) {
        ResultOf_whpo_tTrwania res = s.Przydziel(true, s.ddo, &*s.ogr);
        if (res.OK && res.poczatekTj >= s.ogr->tZak) {
            s.r.TBegin = res.PoczatekTpz;
            s.c = SatSub(s.c, PracaPrzydzielona(res));
            if (s.pierwsza) {
                s.r.TEnd = res.koniec;
                s.pierwsza = false;
            }
            if (s.test) {
                s.done = true;
            } else {
                ResultOf_whpo_tTrwania rc = s.Przydziel(false, s.ddo, &*s.ogr);
                if (rc.OK) {
                    s.whpo->SettRozp(s.r.TBegin);
                    s.whpo->tZak = rc.koniec;
                    s.whpo->tjZuzyty = rc.tjZuzyty;
                    s.whpo->PozWstaw = pozycja_wstawienia::WsteczZaOgraniczeniem;
                    s.whpo->PozOdniesienia = "2.2. po whpoB_ogr <> nil";
                    s.whpo->Ustawione = true;
                }
            }
        }
        s.ddo = s.ogr->tRozp;
        s.ogr = s.wh.WyznaczNajblizszeOgraniczenieDlaHPolaBackward(s.whpo, s.whpo->wHStanowiska, s.ddo, s.test);
        if (s.whpo->Ustawione || s.done || s.kp.Stop()) break;
    }
}

// One step of a divisible operation at the gap [constraint, ddo): the rest of the work
// when it fits there, else the part that fits (split off as a box of its own).
void KrokZaOgraniczeniem(WstawianieBackward& s, int64_t& tjLeft, int64_t& tpzLeft, bool& podzialOK) {
    const TOperacjaTech* op = s.op;
    ResultOf_whpo_tTrwania res = s.Przydziel(true, s.ddo, &*s.ogr);
    int32_t tjZ = res.tjZuzyty, tpzZ = res.tpzZuzyty;
    tjLeft -= tjZ;
    tpzLeft -= tpzZ;
    int64_t c1 = PracaBrakujaca(s.c, res);
    bool cos = tjZ > 0 || tpzZ > 0;
    if (cos && res.MaPauze()) {
        // The slots after the constraint would pause where no break is: the operation
        // does not fit here.
        podzialOK = false;
    } else if (cos && c1 < 1) {
        // The rest of the work fits after the constraint.
        s.r.TBegin = res.PoczatekTpz;
        s.r.opis = "2.6. przed ograniczeniem, w całości lub końcówka";
        if (s.test) {
            s.done = true;
        } else {
            ResultOf_whpo_tTrwania rc = s.Przydziel(false, s.ddo, &*s.ogr);
            if (rc.OK) {
                ZapiszUstawienie(s.whpo, rc, pozycja_wstawienia::WsteczResztaZaOgraniczeniem,
                                 "2.3.b przed ograniczeniem, w całości lub końcówka, backward");
                s.c = SatSub(s.c, PracaPrzydzielona(res));
            } else {
                podzialOK = false;
            }
        }
    } else if (cos && (op->Preemption || !op->Resumability || s.ogr->OdKalendarza)) {
        // The part after the constraint, when the operation may be interrupted there.
        s.c = Clamp32(c1);
        s.r.TBegin = res.PoczatekTpz;
        if (!s.test) {
            THPole* nowe = s.wh.PodzielHPole2(s.whpo, 0, 0, Clamp32(tjLeft), Clamp32(tpzLeft), tpzZ, tjZ, false);
            if (nowe) {
                const std::string opis = "2.2.b  za ost., podzielna, przycięta, backward";
                nowe->PozWstaw = pozycja_wstawienia::WsteczCzescZaOgraniczeniem;
                nowe->PozOdniesienia = opis;
                ResultOf_whpo_tTrwania rc =
                    s.wh.PrzydzielHPoleDoHStanowiskBackward(nowe, false, false, false, s.ddo, &*s.ogr);
                ZapiszCzesc(nowe, rc, s.whpo, pozycja_wstawienia::WsteczCzescZaOgraniczeniem, opis);
                if (!rc.OK) podzialOK = false;
            }
        }
    } else if (cos) {
        podzialOK = false;
    } else {
        s.pierwsza = true;
    }
}

// A divisible operation over the constraints: in every gap after a constraint the rest
// of its work, or the part that fits, in passes until it is placed, no constraint is
// left, or it may no longer be split.
void PodzielnaZaOgraniczeniami(WstawianieBackward& s, LimitOgraniczen& limitOgr) {
    const TOperacjaTech* op = s.op;
    bool podzialOK = true;
    int64_t kroki = 0;  // steps over constraints, shared by all passes
    while (!s.kp.Stop()) {
        s.c = s.wh.PozostalaPracaHPola(s.whpo);
        int64_t tjLeft = s.wh.MaksymalnyTjWGrupach(s.whpo);
        int64_t tpzLeft = Setup(s.whpo);
        bool cokolwiek = false;
        bool limitWyczerpany = true;
        // Steps over constraints without a gap after them reuse one search
        // (SzukaczOgraniczen).
        std::optional<SzukaczOgraniczen> szukacz;
        // As forwards: the loop runs while a constraint exists and checks its other
        // conditions after each step.
        for (; limitOgr.Ponizej(kroki); ++kroki) {
            if (!s.ogr) {
                limitWyczerpany = false;
                break;
            }
            cokolwiek = true;
            int64_t diff = int64_t(s.ddo) - s.ogr->tZak;
            if (diff > 0 && s.NieUstawione()) {
                if (s.pierwsza) {
                    s.r.TEnd = s.ddo;
                    s.pierwsza = false;
                }
                // As forwards: once split-OK is false, a gap after a constraint of other
                // operations too short for all the work ends the step as the assignment
                // would, without making it.
                if (!podzialOK && op->Resumability && !op->Preemption && !op->WydajnoscAuto &&
                    !s.ogr->OdKalendarza && s.wh.ZaKrotkoNaPrace(diff, s.c)) {
                    s.pierwsza = true;
                } else {
                    szukacz.reset();
                    KrokZaOgraniczeniem(s, tjLeft, tpzLeft, podzialOK);
                }
            }
            if (!szukacz) szukacz.emplace(s.wh, s.whpo);
            std::optional<THPole_B> nast = szukacz->Backward(s.ddo);
            s.ddo = nast ? s.ogr->tRozp : s.ogr->tZak;
            s.ogr = szukacz->Backward(s.ddo);
            if (!(s.ogr && !s.whpo->Ustawione && s.c > 0 && !s.done && podzialOK)) {
                limitWyczerpany = false;
                ++kroki;
                break;
            }
        }
        if (!podzialOK) {
            PolaczCzesci(s.wh, s.whpo, s.test, false);
            s.pierwsza = true;
        }
        if (KoniecPrzejsc(op, s.whpo, s.ogr.has_value(), s.c, s.done, podzialOK, cokolwiek, limitWyczerpany))
            break;
    }
}

// The last attempt, with no constraint left before ddo (a resumable operation ends before
// the pauses where a resource is busy). An indivisible operation must get all its work,
// a divisible one at least some.
void BezOgraniczenia(WstawianieBackward& s) {
    const TOperacjaTech* op = s.op;
    THPole* whpo = s.whpo;
    ResultOf_whpo_tTrwania res = s.Przydziel(true, s.ddo, nullptr);
    // A resumable operation pauses only over calendar breaks: while its slots would pause
    // where a resource is busy, it ends before that pause.
    if (op->Resumability && !op->Preemption) {
        LimitOgraniczen limit(s.wh);
        for (int64_t k = 0; res.OK && res.MaPauze() && res.PauzaOd < s.ddo && limit.Ponizej(k); ++k) {
            s.ddo = res.PauzaOd;
            res = s.Przydziel(true, s.ddo, nullptr);
        }
    }
    bool przyjete;
    if (!Podzielna(op)) {
        przyjete = res.tjZuzyty == whpo->tTrwaniaNormatywny(false) && res.tpzZuzyty == SatSub(Setup(whpo), whpo->tpzRed);
    } else {
        bool nic = res.tjZuzyty == 0 && res.tpzZuzyty == 0;
        przyjete = !(nic && whpo->wWariantu && whpo->wWariantu->t > 0 && whpo->wWariantu->tpz > 0);
    }
    if (!(przyjete && res.OK && res.PoczatekTpz >= 0)) return;
    if (s.pierwsza) s.r.TEnd = res.koniec;
    s.r.TBegin = res.PoczatekTpz;
    s.c = PracaBrakujaca(s.c, res);
    if (s.test) {
        s.done = true;
    } else {
        ResultOf_whpo_tTrwania rc = s.Przydziel(false, s.ddo, nullptr);
        if (rc.OK) ZapiszUstawienie(whpo, rc, pozycja_wstawienia::WsteczBezOgraniczenia, "2.4. pierwsze. whpoB_ogr = nil");
    }
}

// The processing of the box's operation that the boxes after it are still missing: each
// successor needs its share of the work (the relation's percentage and delay, or the
// variant's) done before it starts.
int64_t BrakDlaNastepnych(THarm_RS& wh, THPole* whpo) {
    THPole* ostatnia = whpo->wHProcesu->HPoleOstatnieWOperacji(whpo);
    int64_t d = 0;
    for (THPole* nast : wh.ListaHPolNastepnych(ostatnia)) {
        TRelacjaOperacji* rel = wh.RelacjaOperacji(ostatnia, nast);
        int32_t opoz = rel ? rel->Opoznienie : (whpo->wWariantu ? whpo->wWariantu->NastepnaOpoznienie : 0);
        double proc = rel ? rel->Procent.ToDouble()
                          : (whpo->wWariantu ? double(whpo->wWariantu->NastepnaPoProcentach) : 100.0);
        double t = whpo->wWariantu ? whpo->wWariantu->t : 0;
        int64_t ileTj = RoundHalfEven(proc / 100.0 * t * whpo->LiczbaSztuk());
        int64_t brak = ileTj - whpo->wHProcesu->TjZuzytyDo(whpo, SatSub(nast->ustalonyTRozp, opoz));
        d = std::max(d, brak);
    }
    return d;
}

}  // namespace

DWIE_LICZBY THarm_RS::WstawHPoleWsteczDoGrupyZasobow(THPole* whpo, bool test, bool, int32_t maxTZak) {
    DWIE_LICZBY r;
    const TOperacjaTech* op = OpTech(whpo);
    if (!whpo || !op || !whpo->wHProcesu) {
        r.CzasyOK = false;
        return r;
    }
    const KontekstPlanowania& kp = Kontekst();
    const bool podzielna = Podzielna(op);
    const TZlecenieProd* zp = whpo->wHProcesu->wHZlecenia ? whpo->wHProcesu->wHZlecenia->wZleceniaP : nullptr;
    const int32_t relDate = zp ? zp->RelDate : 0;
    WstawianieBackward s{*this, kp, whpo, op, test, r};
    s.c = PozostalaPracaHPola(whpo);
    Log(kp, "WHP_DGZ_BWD WstawHPoleWSTECZoGrupyZasobow ");
    int32_t h = maxTZak;
    try {
        for (int n = 0;; ++n) {
            if (n >= kLimitIteracji) {
                r.CzasyOK = false;
                break;
            }
            int32_t przed = h;
            if (kp.LogWlaczony()) kp.LogCzas("WHP_DGZ_B iteracja " + std::to_string(n));
            r.CzasyOK = false;
            s.done = false;
            s.pierwsza = true;
            const bool specjalna = UstawStaleCzasy(*this, whpo, test, przed, r, false);
            if (specjalna) {
                s.c = 0;
                s.done = true;
            }
            s.ddo = przed;
            if (!specjalna && !kp.Stop() && !whpo->Ustawione) {
                // 4.-6. The candidates, their occupancy and the nearest constraint.
                s.ogr = PrzygotujKandydatow(*this, whpo, test, przed, false);
                s.c = PozostalaPracaHPola(whpo);
                Log(kp, "WHPo_BWD faza 1");
                LimitOgraniczen limitOgr(*this);
                // 7.-9. After the nearest constraint (indivisible or divisible), then
                // without one.
                if (s.ogr && !podzielna) NiepodzielnaZaOgraniczeniem(s, limitOgr);
                if (podzielna && s.ogr && s.NieUstawione()) PodzielnaZaOgraniczeniami(s, limitOgr);
                if (!kp.Stop() && (test ? (!s.done && !s.ogr) : !whpo->Ustawione)) BezOgraniczenia(s);
                if (s.c > 0) {
                    whpo->Ustawione = false;
                    MozeNieustawione(whpo);
                    s.done = false;
                    // A box marked not placed does not stay on the resources: a later
                    // placement of it would book its slots a second time.
                    if (!test && !whpo->ListaUzupelnien.empty()) {
                        std::vector<THZasob*> zasoby = ZasobyOperacji(whpo);
                        UsunNieUstawioneHPola();
                        for (THZasob* z : zasoby) OdswiezZajetosc(z);
                    }
                }
                r.CzasyOK = test ? s.done : whpo->Ustawione;
                // A resumable operation whose parts (split at a break) pause where a resource
                // works for others is taken off and placed again to end before that pause.
                if (!test && r.CzasyOK && op->Resumability && !op->Preemption)
                    if (auto pauza = PauzaOperacji(whpo, false); pauza && pauza->first < przed) {
                        r.CzasyOK = false;
                        ZdejmijOperacje(whpo, false, kp.Teraz);
                        if (pauza->first > relDate && pauza->first > 0 && !kp.Stop()) {
                            h = pauza->first;
                            continue;
                        }
                    }
            }
            // 10. Overlap with the following operations: the processing they still miss.
            const int64_t d = BrakDlaNastepnych(*this, whpo);
            int64_t brakTpz = std::max<int64_t>(0, int64_t(Setup(whpo)) - whpo->tpzRed - whpo->tpzZuzyty);
            bool brakuje = d > 0 || brakTpz > 0;
            if (specjalna) brakuje = false;  // host-planned and zero operations keep their times
            // 11. Something is missing: the new end bound is where the operation has done
            // all but the missing processing.
            if (brakuje && r.TBegin > 0) {
                r.CzasyOK = false;
                int64_t praca = int64_t(whpo->LiczbaSztuk()) * (whpo->wWariantu ? whpo->wWariantu->t : 0);
                h = whpo->wHProcesu->TerminWkonaniaWartosciTj(whpo, Clamp32(praca - d));
            }
            // 12. Taken off again to be placed before the new bound (committing only).
            if (!r.CzasyOK && brakuje && !test) ZdejmijOperacje(whpo, false, kp.Teraz);
            // 13. A start outside the start window keeps the bound and fails.
            bool pozaOknem = r.TBegin < op->CorvaneDataStartMin || r.TBegin > op->CorvaneDataStartMax;
            if (pozaOknem) {
                h = przed;
                r.CzasyOK = false;
            }
            // 14. Again with the earlier bound, while it moved and stays after the release date.
            if (!r.CzasyOK && przed > 0 && h != przed && d != 0 && przed >= d && r.TBegin >= relDate &&
                przed >= relDate && !kp.Stop())
                continue;
            // 15. A start before the release date fails; an order placed backwards by its
            // strategy gets a remark.
            if (r.TBegin < relDate || przed < relDate) r.CzasyOK = false;
            if ((!r.CzasyOK || pozaOknem) && zp && StrategiaZlecenia(*zp) == "Backward" && !kp.Stop()) {
                UwagiHarmPoprawnego +=
                    "<br>" + fmt::format("Nie udało się ustalić terminu rozpoczęcia operacji metodą wstecz <op>{} w zadanym "
                                         "przedziale czasu. Data start min:<data>{}, data start max:<data>{}. "
                                         "Ustalona:<data>{}, nie ustawiony czas:{}, nie ustawiony tpz:{} ",
                                         op->Id, op->CorvaneDataStartMin, op->CorvaneDataStartMax, whpo->ustalonyTRozp,
                                         d, brakTpz);
            }
            break;
        }
    } catch (const BladDanych&) {
        // A data error ends this placement: the box is not placed. Internal faults go on
        // to the schedule's handler.
        Log(kp, "--------------------------------------------- błąd (WstawHPoleWsteczDoGrupyZasobow Backward)-----------------------------------");
    }
    return r;
}

}  // namespace zorv
