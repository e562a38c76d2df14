// Box level of the backward placement (WstawHPoleWsteczDoGrupyZasobow) and
// the process time queries it uses (THProces::TerminWkonaniaWartosciTj, TjZuzytyDo).
//
// Bounds that keep every loop finite: the repetition is bounded by kLimitIteracji (every
// repetition needs a changed, earlier bound h); the rule 2.2 loop, and the steps of all
// passes of rules 2.6/2.2.b together, by twice the number of intervals of the occupancy
// lists involved + 10; the outer loop of rules 2.6/2.2.b ends as soon as a pass of it
// did nothing.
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
    int32_t c = PozostalaPracaHPola(whpo);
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
            bool done = false, pierwsza = true;
            bool specjalna = false;
            if (op->CorvaneZaplanowana) {
                if (!test) {
                    UstawOperacjeZaplanowana(whpo);
                    whpo->Ustawione = true;
                }
                r.TBegin = op->CorvaneDataStart;
                r.TEnd = op->CorvaneDataStop;
                c = 0;
                r.CzasyOK = true;
                done = specjalna = true;
                Log(kp, "WHPwpDGZ ustawiono: op zaplanowana");
            } else if (OperacjaZerowa(whpo)) {
                r.TBegin = r.TEnd = przed;
                if (!test) {
                    whpo->SettRozp(przed);
                    whpo->tZak = przed;
                    whpo->Ustawione = true;
                }
                c = 0;
                r.CzasyOK = true;
                done = specjalna = true;
                Log(kp, "WHPo_BWD ustawiono: op zerowa");
            }
            int32_t ddo = przed;
            if (!specjalna && !kp.Stop() && !whpo->Ustawione) {
                auto nieUstawione = [&] { return test ? !done : !whpo->Ustawione; };
                Log(kp, "WHPo_BWD /tworzenie listy wybranych Zasobow_i_Grup + BudujListyZajetosci");
                PrzygotujListyWybranychZasobow(whpo);
                Log(kp, "WHPo_BWD /self.BudujListeZajetosci_GrupyStanowisk(whpo)");
                std::optional<THPole_B> ogr = WyznaczNajblizszeOgraniczenieDlaHPolaBackward(whpo, whpo->wHStanowiska, przed, test);
                Log(kp, "WHPo_BWD /WyznaczNajblizszeOgraniczenia DlaHPolaBackward");
                Log(kp, "WHPo_BWD /r2DoMemo");
                if (!zp || zp->Status != 'b') {
                    PrzydzielHPoleDoHStanowiskBackward(whpo, true, true, false, przed, ogr ? &*ogr : nullptr);
                    // A test changed no resource: only the workstation group's list
                    // depends on the narrowed variants.
                    if (PelnaOdbudowaZajetosci) BudujListyZajetosciWybranychZasobow(whpo);
                    else OdswiezWidokGrupyStanowisk();
                    Log(kp, "WHPo_BWD /BudujListyZajetosciZasobow_i_Grup");
                    ogr = WyznaczNajblizszeOgraniczenieDlaHPolaBackward(whpo, whpo->wHStanowiska, przed, test);
                    Log(kp, "WHPo_BWD /2 WyznaczNajblizszeOgraniczenia DlaHPolaBackward");
                }
                c = PozostalaPracaHPola(whpo);
                Log(kp, "WHPo_BWD faza 1");
                LimitOgraniczen limitOgr(*this);
                // Rule 2.2.
                if (ogr && !podzielna) {
                    for (int64_t k = 0; limitOgr.Ponizej(k) && ogr; ++k) {
                        ResultOf_whpo_tTrwania res = PrzydzielHPoleDoHStanowiskBackward(whpo, true, false, false, ddo, &*ogr);
                        if (res.OK && res.poczatekTj >= ogr->tZak) {
                            r.TBegin = res.PoczatekTpz;
                            c = SatSub(c, PracaPrzydzielona(res));
                            if (pierwsza) {
                                r.TEnd = res.koniec;
                                pierwsza = false;
                            }
                            if (test) {
                                done = true;
                            } else {
                                ResultOf_whpo_tTrwania rc = PrzydzielHPoleDoHStanowiskBackward(whpo, false, false, false, ddo, &*ogr);
                                if (rc.OK) {
                                    whpo->SettRozp(r.TBegin);
                                    whpo->tZak = rc.koniec;
                                    whpo->tjZuzyty = rc.tjZuzyty;
                                    whpo->PozWstaw = pozycja_wstawienia::WsteczZaOgraniczeniem;
                                    whpo->PozOdniesienia = "2.2. po whpoB_ogr <> nil";
                                    whpo->Ustawione = true;
                                }
                            }
                        }
                        ddo = ogr->tRozp;
                        ogr = WyznaczNajblizszeOgraniczenieDlaHPolaBackward(whpo, whpo->wHStanowiska, ddo, test);
                        if (whpo->Ustawione || done || kp.Stop()) break;
                    }
                }
                // Rules 2.6 and 2.2.b.
                if (podzielna && ogr && nieUstawione()) {
                    bool podzialOK = true;
                    int64_t kroki = 0;  // steps over constraints, shared by all passes
                    while (!kp.Stop()) {
                        c = PozostalaPracaHPola(whpo);
                        int64_t tjLeft = MaksymalnyTjWGrupach(whpo);
                        int64_t tpzLeft = Setup(whpo);
                        bool cokolwiek = false;
                        bool limitWyczerpany = true;
                        // Steps over constraints without a gap after them reuse one
                        // search (SzukaczOgraniczen).
                        std::optional<SzukaczOgraniczen> szukacz;
                        // As forwards: the loop runs while a constraint exists and checks
                        // its other conditions after each step.
                        for (; limitOgr.Ponizej(kroki); ++kroki) {
                            if (!ogr) {
                                limitWyczerpany = false;
                                break;
                            }
                            cokolwiek = true;
                            int64_t diff = int64_t(ddo) - ogr->tZak;
                            if (diff > 0 && (test ? !done : !whpo->Ustawione)) {
                                if (pierwsza) {
                                    r.TEnd = ddo;
                                    pierwsza = false;
                                }
                                // As forwards: once split-OK is false, a gap after a constraint of
                                // other operations too short for all the work ends the step as the
                                // assignment would, without making it.
                                if (!podzialOK && op->Resumability && !op->Preemption && !op->WydajnoscAuto &&
                                    !ogr->OdKalendarza && ZaKrotkoNaPrace(diff, c)) {
                                    pierwsza = true;
                                } else {
                                    szukacz.reset();
                                    ResultOf_whpo_tTrwania res = PrzydzielHPoleDoHStanowiskBackward(whpo, true, false, false, ddo, &*ogr);
                                    int32_t tjZ = res.tjZuzyty, tpzZ = res.tpzZuzyty;
                                    tjLeft -= tjZ;
                                    tpzLeft -= tpzZ;
                                    int64_t c1 = PracaBrakujaca(c, res);
                                    bool cos = tjZ > 0 || tpzZ > 0;
                                    if (cos && res.MaPauze()) {
                                        // The slots after the constraint would pause where no
                                        // break is: the operation does not fit here.
                                        podzialOK = false;
                                    } else if (cos && c1 < 1) {
                                        // Rule 2.6.
                                        r.TBegin = res.PoczatekTpz;
                                        r.opis = "2.6. przed ograniczeniem, w całości lub końcówka";
                                        if (test) {
                                            done = true;
                                        } else {
                                            ResultOf_whpo_tTrwania rc = PrzydzielHPoleDoHStanowiskBackward(whpo, false, false, false, ddo, &*ogr);
                                            if (rc.OK) {
                                                ZapiszUstawienie(whpo, rc, pozycja_wstawienia::WsteczResztaZaOgraniczeniem, "2.3.b przed ograniczeniem, w całości lub końcówka, backward");
                                                c = SatSub(c, PracaPrzydzielona(res));
                                            } else {
                                                podzialOK = false;
                                            }
                                        }
                                    } else if (cos && (op->Preemption || !op->Resumability || ogr->OdKalendarza)) {
                                        // Rule 2.2.b: the part after the constraint.
                                        c = Clamp32(c1);
                                        r.TBegin = res.PoczatekTpz;
                                        if (!test) {
                                            THPole* nowe = PodzielHPole2(whpo, 0, 0, Clamp32(tjLeft), Clamp32(tpzLeft), tpzZ, tjZ, false);
                                            if (nowe) {
                                                nowe->PozWstaw = pozycja_wstawienia::WsteczCzescZaOgraniczeniem;
                                                nowe->PozOdniesienia = "2.2.b  za ost., podzielna, przycięta, backward";
                                                ResultOf_whpo_tTrwania rc = PrzydzielHPoleDoHStanowiskBackward(nowe, false, false, false, ddo, &*ogr);
                                                nowe->SettRozp(rc.PoczatekTpz);
                                                nowe->tZak = rc.koniec;
                                                nowe->tjZuzyty = rc.tjZuzyty;
                                                nowe->tpzZuzyty = rc.tpzZuzyty;
                                                nowe->wHStanowiska = whpo->wHStanowiska;
                                                nowe->PozWstaw = pozycja_wstawienia::WsteczCzescZaOgraniczeniem;
                                                nowe->PozOdniesienia = "2.2.b  za ost., podzielna, przycięta, backward";
                                                nowe->Ustawione = rc.OK;
                                                if (!rc.OK) podzialOK = false;
                                            }
                                        }
                                    } else if (cos) {
                                        podzialOK = false;
                                    } else {
                                        pierwsza = true;
                                    }
                                }
                            }
                            if (!szukacz) szukacz.emplace(*this, whpo);
                            std::optional<THPole_B> nast = szukacz->Backward(ddo);
                            ddo = nast ? ogr->tRozp : ogr->tZak;
                            ogr = szukacz->Backward(ddo);
                            if (!(ogr && !whpo->Ustawione && c > 0 && !done && podzialOK)) {
                                limitWyczerpany = false;
                                ++kroki;
                                break;
                            }
                        }
                        if (!podzialOK) {
                            if (!test) {
                                // Joining takes the parts off their resources: their lists are read
                                // again in this placement, so they are brought up to date now.
                                std::vector<THZasob*> zasoby = ZasobyOperacji(whpo);
                                whpo->wHProcesu->PolaczHPolaDlaOperacji(op, false, whpo);
                                for (THZasob* z : zasoby) OdswiezZajetosc(z);
                            }
                            pierwsza = true;
                        }
                        // A pass that did nothing, or that ran into its bound, would only
                        // repeat itself.
                        if (!cokolwiek || limitWyczerpany) break;
                        if (!op->Resumability) {
                            if (whpo->Ustawione || !ogr || c < 1 || done) break;
                        } else if (!((!whpo->Ustawione && ogr && c > 0 && !done) || (!podzialOK && ogr))) {
                            break;
                        }
                    }
                }
                // Rule 2.4: the last attempt.
                if (!kp.Stop() && (test ? (!done && !ogr) : !whpo->Ustawione)) {
                    ResultOf_whpo_tTrwania res = PrzydzielHPoleDoHStanowiskBackward(whpo, true, false, false, ddo, nullptr);
                    // A resumable operation pauses only over calendar breaks: while its slots
                    // would pause where a resource is busy, it ends before that pause.
                    if (op->Resumability && !op->Preemption) {
                        LimitOgraniczen limit(*this);
                        for (int64_t k = 0; res.OK && res.MaPauze() && res.PauzaOd < ddo && limit.Ponizej(k); ++k) {
                            ddo = res.PauzaOd;
                            res = PrzydzielHPoleDoHStanowiskBackward(whpo, true, false, false, ddo, nullptr);
                        }
                    }
                    bool przyjete;
                    if (!podzielna) {
                        przyjete = res.tjZuzyty == whpo->tTrwaniaNormatywny(false) &&
                                   res.tpzZuzyty == SatSub(Setup(whpo), whpo->tpzRed);
                    } else {
                        bool nic = res.tjZuzyty == 0 && res.tpzZuzyty == 0;
                        przyjete = !(nic && whpo->wWariantu && whpo->wWariantu->t > 0 && whpo->wWariantu->tpz > 0);
                    }
                    if (przyjete && res.OK && res.PoczatekTpz >= 0) {
                        if (pierwsza) r.TEnd = res.koniec;
                        r.TBegin = res.PoczatekTpz;
                        c = PracaBrakujaca(c, res);
                        if (test) {
                            done = true;
                        } else {
                            ResultOf_whpo_tTrwania rc = PrzydzielHPoleDoHStanowiskBackward(whpo, false, false, false, ddo, nullptr);
                            if (rc.OK) {
                                ZapiszUstawienie(whpo, rc, pozycja_wstawienia::WsteczBezOgraniczenia, "2.4. pierwsze. whpoB_ogr = nil");
                            }
                        }
                    }
                }
                if (c > 0) {
                    whpo->Ustawione = false;
                    done = false;
                    // A box marked not placed does not stay on the resources: a later
                    // placement of it would book its slots a second time.
                    if (!test && !whpo->ListaUzupelnien.empty()) {
                        std::vector<THZasob*> zasoby = ZasobyOperacji(whpo);
                        UsunNieUstawioneHPola();
                        for (THZasob* z : zasoby) OdswiezZajetosc(z);
                    }
                }
                r.CzasyOK = test ? done : whpo->Ustawione;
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
            // 10. Overlap with the following operations.
            THPole* ostatnia = whpo->wHProcesu->HPoleOstatnieWOperacji(whpo);
            int64_t d = 0;
            for (THPole* nast : ListaHPolNastepnych(ostatnia)) {
                TRelacjaOperacji* rel = RelacjaOperacji(ostatnia, nast);
                int32_t opoz = rel ? rel->Opoznienie : (whpo->wWariantu ? whpo->wWariantu->NastepnaOpoznienie : 0);
                double proc = rel ? rel->Procent.ToDouble()
                                  : (whpo->wWariantu ? double(whpo->wWariantu->NastepnaPoProcentach) : 100.0);
                double t = whpo->wWariantu ? whpo->wWariantu->t : 0;
                int64_t ileTj = RoundHalfEven(proc / 100.0 * t * whpo->LiczbaSztuk());
                int64_t brak = ileTj - whpo->wHProcesu->TjZuzytyDo(whpo, SatSub(nast->ustalonyTRozp, opoz));
                d = std::max(d, brak);
            }
            int64_t brakTpz = std::max<int64_t>(0, int64_t(Setup(whpo)) - whpo->tpzRed - whpo->tpzZuzyty);
            bool brakuje = d > 0 || brakTpz > 0;
            if (specjalna) brakuje = false;  // host-planned and zero operations keep their times
            // 11.
            if (brakuje && r.TBegin > 0) {
                r.CzasyOK = false;
                int64_t praca = int64_t(whpo->LiczbaSztuk()) * (whpo->wWariantu ? whpo->wWariantu->t : 0);
                h = whpo->wHProcesu->TerminWkonaniaWartosciTj(whpo, Clamp32(praca - d));
            }
            // 12.
            if (!r.CzasyOK && brakuje && !test) {
                ZdejmijOperacje(whpo, false, kp.Teraz);
            }
            // 13.
            bool pozaOknem = r.TBegin < op->CorvaneDataStartMin || r.TBegin > op->CorvaneDataStartMax;
            if (pozaOknem) {
                h = przed;
                r.CzasyOK = false;
            }
            // 14.
            if (!r.CzasyOK && przed > 0 && h != przed && d != 0 && przed >= d && r.TBegin >= relDate &&
                przed >= relDate && !kp.Stop())
                continue;
            // 15.
            if (r.TBegin < relDate || przed < relDate) r.CzasyOK = false;
            if ((!r.CzasyOK || pozaOknem) && zp && zp->StrategiaHarm == "Backward" && !kp.Stop()) {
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
