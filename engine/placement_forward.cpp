// Box level of the forward placement (WstawHPoleWPrzodDoGrupyZasobow), the
// host-planned operation and the efficiency-stretched duration over
// all variants.
//
// Bounds that keep every loop finite:
// - The repetition of the box level ends when it cannot make progress: when CzasyOK
//   is false only because the start lies outside the start window in test mode or for
//   a host-planned or zero operation (nothing would change), and when the placement did
//   not place the box at all (a failure at the end of the resource lists is permanent:
//   a later earliest start only sees fewer free slots). It returns CzasyOK false then.
//   Otherwise it is bounded by kLimitIteracji repetitions (each repetition moves
//   minTRozp later by minTZak - TEnd > 0; a valid input needs two or three).
// - The rule 1.2 loop, and the steps of all passes of rules 1.5/1.6 together, are
//   bounded by twice the number of intervals of the occupancy lists involved + 10
//   (every step moves od2 to the end of a constraint, an interval boundary); the outer
//   loop of rules 1.5/1.6 ends as soon as a pass of it did nothing (it could only
//   repeat unchanged).
#include <algorithm>
#include <fmt/format.h>

#include "engine/placement_internal.h"

namespace zorv {

using namespace placement;

namespace {

constexpr int kLimitIteracji = 1000;

}  // namespace

void THarm_RS::UstawOperacjeZaplanowana(THPole* whpo) {
    const TOperacjaTech* op = OpTech(whpo);
    if (!whpo || !op) return;
    THStanowisko* hs = (whpo->wWariantu && whpo->wWariantu->wStanowiska)
                           ? HStanowiskoByIDStanowiska(whpo->wWariantu->wStanowiska->Id)
                           : nullptr;
    whpo->SettRozp(op->CorvaneDataStart);
    whpo->tZak = op->CorvaneDataStop;
    // Without a schedule workstation the box keeps its times and is on no resource:
    // there is nothing to occupy, and the host's times are kept as given.
    if (!hs) return;
    whpo->wHStanowiska = hs;
    TTermin t;
    t.Trozp = op->CorvaneDataStart;
    t.Tzak = op->CorvaneDataStop;
    t.Typ = 1;
    TUzupelnienieHPola* u = hs->ZnajdzUzupelnienieHPola(whpo);
    if (!u) {
        hs->ListaHPol.push_back(whpo);
        u = hs->DodajUzupelnienie(whpo, nullptr, nullptr);
        u->ListaZajmowanychTerminow = {t};
        hs->DodajDoListyZajetosci(whpo, u, hs->Zajetosc, 1);
        ZapiszWkladZajetosci(hs, whpo, u);
    }
    if (THPracownik* hp = HPracownikByIDPracownika(hs->wStanowiska->Id)) {
        if (!hp->ZnajdzUzupelnienieHPola(whpo)) {
            hp->ListaHPol.push_back(whpo);
            TUzupelnienieHPola* u2 = hp->DodajUzupelnienie(whpo, nullptr, u->whGrupyKompetencji);
            u2->IdGrupyZasobowCorvane = u->IdGrupyZasobowCorvane;
            u2->ListaZajmowanychTerminow = u->ListaZajmowanychTerminow;
            hp->DodajDoListyZajetosci(whpo, u2, hp->Zajetosc, 1);
            ZapiszWkladZajetosci(hp, whpo, u2);
        }
    }
}

int32_t THarm_RS::CzasTrwaniaWydajnosc_wGrupie(THPole* whpo, bool ZTpz, bool w_przod, int32_t CzasRozp,
                                               int32_t CzasZak, int32_t tjDoZuzyciaZamiastCzasRozp,
                                               int32_t tjDoZuzyciaZamiastCzasZak) {
    const TOperacjaTech* op = OpTech(whpo);
    if (!whpo || !op) return 0;
    TWariantOperacji* byl = whpo->wWariantu;
    TWariantOperacjiZlec* bylZ = whpo->wWariantuOperacjiZ;
    int32_t m = 0;
    for (const auto& w : op->ListaWariantow) {
        whpo->wWariantu = w.get();
        ResultOf_whpo_tTrwania r = whpo->CzasTrwaniaWydajnosc(ZTpz, w_przod, CzasRozp, CzasZak,
                                                               tjDoZuzyciaZamiastCzasRozp, tjDoZuzyciaZamiastCzasZak);
        m = std::max(m, r.koniec);
    }
    whpo->wWariantu = byl;
    whpo->wWariantuOperacjiZ = bylZ;
    return std::max(m, 0);
}

int64_t THarm_RS::NajwiekszaWydajnosc() {
    if (!najwiekszaWydajnosc_) {
        int64_t m = Currency::FromInt(100).raw;
        const TBazaKalendarzy* baza = Kontekst().Kalendarze;
        if (baza)
            for (const auto& k : baza->ListaKalendarzy)
                if (k)
                    for (const auto& o : k->ListaOkresowPozytywnych_Wydajnosci)
                        if (o) m = std::max(m, o->Wydajnosc.raw);
        najwiekszaWydajnosc_ = m;
    }
    return *najwiekszaWydajnosc_;
}

void THarm_RS::ZdejmijOperacje(THPole* whpo, bool wPrzod, int32_t czas) {
    std::vector<THZasob*> zasoby = ZasobyOperacji(whpo);
    whpo->wHProcesu->PolaczHPolaDlaOperacji(OpTech(whpo), wPrzod, whpo);
    whpo->UstawioneFalseJesliMozliwe(czas);
    UsunNieUstawioneHPola();
    for (THZasob* z : zasoby) OdswiezZajetosc(z);
}

const ProfilWydajnosci* THarm_RS::Profil(const TKalendarz* k) {
    if (!Kontekst().UstawieniaINI.UseCalendars || !k || k->ListaOkresowPozytywnych_Wydajnosci.empty()) return nullptr;
    const auto& lista = k->ListaOkresowPozytywnych_Wydajnosci;
    ProfilWydajnosci& p = profile_[k];
    if (p.liczbaOkresow != lista.size() || p.okresy.empty()) {
        p.liczbaOkresow = lista.size();
        p.okresy.clear();
        p.uporzadkowany = true;
        for (const auto& o : lista) {
            if (!o) {
                p.uporzadkowany = false;
                continue;
            }
            // Periods must follow one another without overlapping (so that their ends grow)
            // for the binary search.
            if (o->EndDate < o->BgnDate || (!p.okresy.empty() && o->BgnDate < p.okresy.back().koniec))
                p.uporzadkowany = false;
            p.okresy.push_back({o->BgnDate, o->EndDate, std::max<int64_t>(o->Wydajnosc.raw, 0)});
        }
    }
    return &p;
}

bool THarm_RS::ZaKrotkoNaPrace(int64_t dlugosc, int64_t praca) {
    // Work per minute is at most the largest efficiency; rounding adds at most half a unit
    // per efficiency period, and a period lasts at least a minute: one unit per minute more.
    const __int128 najwiecej = __int128(dlugosc) * (NajwiekszaWydajnosc() + Currency::FromInt(100).raw);
    return najwiecej < __int128(praca) * Currency::FromInt(100).raw;
}

namespace {

// An upper bound, in efficiency units (minutes x efficiency), on the work that the
// free time [s, e) of a resource holds, reaching at least `potrzeba` when it is not
// smaller. A stretch of free time is worked at the efficiency of the working periods
// it meets, taken as following one another from its start, so each of its minutes does
// at most the largest efficiency among those periods; a stretch that meets no working
// period does no work. Each period met adds a unit for rounding. Without a profile
// (calendars not in use, no calendar, or a calendar without periods) a minute does a
// unit; with periods that cannot be searched, the largest efficiency E holds throughout.
__int128 PracaWPrzedziale(const ProfilWydajnosci* prof, int64_t E, int64_t s, int64_t e, __int128 potrzeba) {
    const int64_t jednostka = Currency::FromInt(100).raw;
    if (e <= s) return 0;
    if (!prof) return __int128(e - s) * jednostka;
    if (!prof->uporzadkowany) return __int128(e - s) * E + jednostka;
    const auto& o = prof->okresy;
    auto it = std::upper_bound(o.begin(), o.end(), s, [](int64_t t, const ProfilWydajnosci::Okres& x) {
        return t < x.koniec;
    });
    __int128 w = 0;
    int64_t najwieksza = 0, okresow = 0;
    for (; it != o.end() && it->poczatek < e; ++it) {
        najwieksza = std::max(najwieksza, it->wydajnosc);
        ++okresow;
        w = __int128(e - s) * najwieksza + __int128(okresow) * jednostka;
        if (w >= potrzeba) break;
    }
    return w;
}

// The earliest time at or after od at which list l (capacity C) starts a run holding
// `setup` minutes followed by `praca` units of work, interrupted only where the
// calendar alone blocks the resource; MaxInt when there is none.
int32_t PoczatekCiaglegoBiegu(const ListaZajetosci& l, int32_t C, int32_t od, int64_t setup, int64_t praca,
                              const ProfilWydajnosci* prof, int64_t E) {
    const __int128 potrzeba = __int128(praca) * Currency::FromInt(100).raw;
    std::optional<int32_t> start;
    int64_t setupZostal = setup;
    __int128 zebrane = 0;
    for (size_t i = l.PierwszyKonczacySiePo(od); i < l.Rozmiar(); ++i) {
        const THPole_B& b = l[i];
        const int32_t s = std::max(b.tRozp, od);
        if (int64_t(C) - b.LiczbaZajPrzezOp < 1) {
            start.reset();  // other work: the run starts again
            setupZostal = setup;
            zebrane = 0;
            continue;
        }
        if (int64_t(C) - b.LiczbaZajPrzezOp - b.LiczbaZajPrzezKal < 1) continue;  // a break
        if (!start) start = s;
        int64_t a = s;
        if (setupZostal > 0) {
            const int64_t m = std::min<int64_t>(int64_t(b.tZak) - a, setupZostal);
            setupZostal -= m;
            a += m;
        }
        if (setupZostal > 0) continue;
        zebrane += PracaWPrzedziale(prof, E, a, b.tZak, potrzeba - zebrane);
        if (zebrane >= potrzeba) return *start;
    }
    return MaxInt;
}

}  // namespace

int32_t THarm_RS::NajwczesniejszyCiaglyStart(THPole* whpo, int32_t od) {
    const TOperacjaTech* op = OpTech(whpo);
    if (!op || op->WydajnoscAuto || whpo->tjRed > 0 || !whpo->wHProcesu) return od;
    for (const auto& p : whpo->wHProcesu->ListaHPol)
        if (p.get() != whpo && p->wOperacjiZ == whpo->wOperacjiZ) return od;  // a part of a split operation
    const int64_t szt = whpo->LiczbaSztuk();
    const int64_t E = NajwiekszaWydajnosc();
    int64_t najkrotszyT = -1;
    for (const TWariantOperacji* w : ListaWybranychWariantow)
        if (w && w->wStanowiska && HStanowiskoByIDStanowiska(w->wStanowiska->Id))
            najkrotszyT = najkrotszyT < 0 ? w->t : std::min<int64_t>(najkrotszyT, w->t);
    const bool pracownicy = Kontekst().UstawieniaINI.UseHRPlanning && najkrotszyT >= 0;
    // One round: the latest over the groups of the earliest run start of any candidate.
    auto runda = [&](int32_t t) {
        int64_t granica = t;
        {
            int64_t m = MaxInt;
            bool jest = false;
            for (const TWariantOperacji* w : ListaWybranychWariantow) {
                THStanowisko* hs = (w && w->wStanowiska) ? HStanowiskoByIDStanowiska(w->wStanowiska->Id) : nullptr;
                if (!hs) continue;
                jest = true;
                m = std::min<int64_t>(m, PoczatekCiaglegoBiegu(hs->Zajetosc, hs->Pojemnosc(), t, w->EwentualnyTpz(),
                                                               szt * w->t, Profil(hs->Kalendarz()), E));
                if (m <= t) break;
            }
            if (jest) granica = std::max(granica, m);
        }
        if (pracownicy && granica < MaxInt) {
            for (const TKompetencja* k : ListaWybranychKompetencji) {
                THGrupaKompetencji* g = k ? HGrupaKompetencjiZIndeksu(k->wGrupyKompetencji) : nullptr;
                if (!g || g->ListaWybranychHPracownikow.empty()) continue;
                int64_t m = MaxInt;
                for (const THPracownik* p : g->ListaWybranychHPracownikow) {
                    const TKompetencja* kp =
                        p->wPracownika ? KompetencjaPracownikaZIndeksu(p->wPracownika, k->wGrupyKompetencji) : nullptr;
                    int64_t praca = (kp && kp->tWlasny >= 0) ? kp->tWlasny : (k->tWlasny >= 0 ? k->tWlasny : najkrotszyT);
                    m = std::min<int64_t>(m, PoczatekCiaglegoBiegu(p->Zajetosc, p->Pojemnosc(), t, 0, szt * praca,
                                                                   Profil(p->Kalendarz()), E));
                    if (m <= t) break;
                }
                granica = std::max(granica, m);
                if (granica >= MaxInt) break;
            }
        }
        return Clamp32(granica);
    };
    // Every contiguous start at or after t is at or after runda(t), so the rounds repeat
    // from the bound until no group moves it: each round alone is a valid bound, and the
    // rounds stop after a fixed number, so a round cut short still leaves one.
    int32_t granica = od;
    for (int i = 0; i < 64; ++i) {
        const int32_t nast = runda(granica);
        if (nast <= granica || nast >= MaxInt) {
            if (nast >= MaxInt) granica = MaxInt;
            break;
        }
        granica = nast;
    }
    return granica;
}

// A resumable operation runs on without pauses other than calendar breaks: while the
// test assignment `res` from `od` would pause where a resource is busy, the operation
// starts again at the end of that pause (od and res follow).
void THarm_RS::PominPauzy(THPole* whpo, ResultOf_whpo_tTrwania& res, int32_t& od) {
    LimitOgraniczen limit(*this);
    for (int64_t k = 0; res.OK && res.MaPauze() && res.PauzaDo > od && limit.Ponizej(k); ++k) {
        // Past the pause, and on to where every group can run without other work between.
        const int32_t ciagly = NajwczesniejszyCiaglyStart(whpo, res.PauzaDo);
        od = ciagly < MaxInt ? std::max(res.PauzaDo, ciagly) : res.PauzaDo;
        res = PrzydzielHPoleDoHStanowiskForward(whpo, true, false, od, nullptr);
    }
}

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
    int32_t c = PozostalaPracaHPola(whpo);
    Log(kp, "WHP_DGZ_FWD WstawHPoleWPrzodDoGrupyZasobow ");
    std::string tekstUwagi;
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
            bool done = false;
            bool specjalna = false;
            bool przesuniecie = false;
            bool udane = true;
            bool zatrzymac = false;
            if (op->CorvaneZaplanowana) {
                if (!test) {
                    UstawOperacjeZaplanowana(whpo);
                    whpo->Ustawione = true;
                }
                r.TBegin = op->CorvaneDataStart;
                r.TEnd = op->CorvaneDataStop;
                done = specjalna = true;
                Log(kp, "WHPwpDGZ ustawiono: op. zaplanowaną");
            } else if (OperacjaZerowa(whpo)) {
                r.TBegin = r.TEnd = minTRozp;
                if (!test) {
                    whpo->SettRozp(minTRozp);
                    whpo->tZak = minTRozp;
                    whpo->Ustawione = true;
                }
                done = specjalna = true;
                Log(kp, "WHPoFWD ustawiono: op. zerową");
            }
            if (!specjalna && !kp.Stop() && !whpo->Ustawione) {
                auto nieUstawione = [&] { return test ? !done : !whpo->Ustawione; };
                // The earliest start from t at which a resumable operation can run without
                // other work in between (MaxInt-safe: t itself when none is known). The answer
                // holds for every later t up to it, so walks over gaps reuse it.
                int32_t ciaglyOd = MaxInt, ciaglyDo = -1;
                auto CiaglyStart = [&](int32_t t) {
                    if (t < ciaglyOd || t > ciaglyDo) {
                        ciaglyOd = t;
                        int32_t g = NajwczesniejszyCiaglyStart(whpo, t);
                        ciaglyDo = g < MaxInt ? g : t;
                    }
                    return std::max(t, ciaglyDo);
                };
                // 4.-5. Candidate lists, occupancy, nearest constraint.
                Log(kp, "WHPo_FWD /tworzenie listy wybranych Zasobow_i_Grup + BudujListyZajetosci");
                PrzygotujListyWybranychZasobow(whpo);
                Log(kp, "WHPo_FWD /self.BudujListeZajetosci_GrupyStanowisk(whpo)");
                std::optional<THPole_B> ogr = WyznaczNajblizszeOgraniczenieDlaHPolaForward(whpo, whpo->wHStanowiska, minTRozp);
                Log(kp, "WHPo_FWD /WyznaczNajblizszeOgraniczenia DlaHPolaForward");
                Log(kp, "WHPo_FWD /r2DoMemo");
                // 6. Narrowing by a correcting test assignment.
                if (!zp || zp->Status != 'b') {
                    PrzydzielHPoleDoHStanowiskForward(whpo, true, true, r.TBegin, ogr ? &*ogr : nullptr);
                    // The correcting call is a test: no resource changed, so the resource
                    // lists built in step 4 are still exact; only the workstation group's
                    // list depends on the narrowed variants.
                    Log(kp, "WHPo_FWD /A_BudujListyZajetosci wybranych Zasobow_i_Grup");
                    if (PelnaOdbudowaZajetosci) BudujListyZajetosciWybranychZasobow(whpo);
                    else OdswiezWidokGrupyStanowisk();
                    Log(kp, "WHPo_FWD /self.BudujListeZajetosci_GrupyStanowisk(whpo)");
                    ogr = WyznaczNajblizszeOgraniczenieDlaHPolaForward(whpo, whpo->wHStanowiska, minTRozp);
                    Log(kp, "WHPo_FWD /2 WyznaczNajblizszeOgraniczenia DlaHPolaForward");
                }
                LimitOgraniczen limitOgr(*this);
                // 7. Phase 1.
                Log(kp, "WHPo_FWD faza 1");
                int32_t od2 = minTRozp;
                int64_t b = 0;
                if (nieUstawione()) {
                    if (ogr && !podzielna && !cykl) {
                        // Rule 1.2. Steps over constraints without a gap before them
                        // change nothing: they reuse one search (SzukaczOgraniczen).
                        std::optional<SzukaczOgraniczen> szukacz;
                        for (int64_t k = 0; limitOgr.Ponizej(k); ++k) {
                            if (od2 < ogr->tRozp) {
                                szukacz.reset();
                                ResultOf_whpo_tTrwania res = PrzydzielHPoleDoHStanowiskForward(whpo, true, false, od2, &*ogr);
                                if (res.OK && ogr->tRozp > 0 && ogr->tRozp >= res.koniec && res.czasTrwania > 0) {
                                    r.TBegin = res.PoczatekTpz;
                                    r.TEnd = res.koniec;
                                    r.opis = "1.2. przed ograniczeniem, niepodzielna";
                                    done = true;
                                    if (!test) {
                                        ResultOf_whpo_tTrwania rc = PrzydzielHPoleDoHStanowiskForward(whpo, false, false, od2, &*ogr);
                                        if (rc.OK) {
                                            whpo->SettRozp(r.TBegin);
                                            whpo->tZak = r.TEnd;
                                            whpo->PozWstaw = pozycja_wstawienia::PrzedOgraniczeniemNiepodzielna;
                                            whpo->PozOdniesienia = r.opis;
                                            whpo->Ustawione = true;
                                        } else {
                                            done = false;
                                        }
                                    }
                                }
                            }
                            od2 = ogr->tZak;
                            if (!szukacz) szukacz.emplace(*this, whpo);
                            ogr = szukacz->Forward(od2);
                            // The next steps would only move od2 over constraints that
                            // start at or before it: go to where they end at once. (The
                            // bound on steps is never reached here: od2 grows with each
                            // step to the end of an interval.)
                            if (ogr && ogr->tRozp <= od2 && !whpo->Ustawione && !done && !kp.Stop())
                                if (std::optional<int32_t> t = szukacz->KoniecBlokadForward(od2)) {
                                    od2 = *t;
                                    ogr = szukacz->Forward(od2);
                                }
                            if (whpo->Ustawione || done || !ogr || kp.Stop()) break;
                        }
                    } else if (!ogr) {
                        // Rule 1.1 (a resumable operation first moves past pauses, as in rule 1.7).
                        int32_t od1 = r.TBegin;
                        if (op->Resumability && !op->Preemption) {
                            od1 = std::max(od1, CiaglyStart(od1));
                            ResultOf_whpo_tTrwania t = PrzydzielHPoleDoHStanowiskForward(whpo, true, false, od1, nullptr);
                            PominPauzy(whpo, t, od1);
                        }
                        ResultOf_whpo_tTrwania res = PrzydzielHPoleDoHStanowiskForward(whpo, test, false, od1, nullptr);
                        r.TBegin = res.PoczatekTpz;
                        r.TEnd = res.koniec;
                        r.opis = "1.1. pierwsze na stanowisku, bez ograniczenia, operacja zerowa lub zaplanowana. ";
                        if (res.OK) {
                            if (test) {
                                done = true;
                            } else {
                                whpo->SettRozp(r.TBegin);
                                whpo->tZak = r.TEnd;
                                whpo->Ustawione = true;
                            }
                        }
                    }
                }
                // 8. Divisible operation: rules 1.5 and 1.6.
                bool pierwsza = true, podzialOK = true;
                // Whether rule 1.5 has taken a part in this placement: until then the
                // remaining work is all of it and no part is on the resources.
                bool bylaCzesc = false;
                if (podzielna && nieUstawione() && !cykl) {
                    int64_t kroki = 0;  // steps over constraints, shared by all passes
                    for (;;) {
                        c = PozostalaPracaHPola(whpo);
                        int64_t tjLeft = MaksymalnyTjWGrupach(whpo);
                        int64_t tpzLeft = Setup(whpo);
                        bool cokolwiek = false;
                        bool limitWyczerpany = true;
                        std::optional<SzukaczOgraniczen> szukacz;
                        // The inner loop runs while a constraint exists and checks its other
                        // conditions after each step: a pass that starts with split-OK false
                        // (a resumable operation whose previous gap was too short) still
                        // tries the gap before the next constraint.
                        for (; limitOgr.Ponizej(kroki); ++kroki) {
                            if (!ogr) {
                                limitWyczerpany = false;
                                break;
                            }
                            cokolwiek = true;
                            b = int64_t(ogr->tRozp) - od2;
                            if (b > 0) {
                                if (pierwsza) {
                                    r.TBegin = od2;
                                    pierwsza = false;
                                }
                                // A resumable operation that may no longer split (split-OK
                                // false), or that has no part yet, only asks whether all its work
                                // fits before a constraint of other operations: a gap too short
                                // for it ends the step as the assignment would, without making
                                // it. (Without a part, the assignment would at most turn split-OK
                                // false, and the next pass would start with the same work left.)
                                if ((!podzialOK || !bylaCzesc) && op->Resumability && !op->Preemption &&
                                    !op->WydajnoscAuto && !ogr->ResumPossible &&
                                    (ZaKrotkoNaPrace(b, c) || CiaglyStart(od2) >= ogr->tRozp)) {
                                    pierwsza = true;
                                } else {
                                    szukacz.reset();
                                    ResultOf_whpo_tTrwania res = PrzydzielHPoleDoHStanowiskForward(whpo, true, false, od2, &*ogr);
                                    int32_t tjZ = res.tjZuzyty, tpzZ = res.tpzZuzyty;
                                    tjLeft -= tjZ;
                                    tpzLeft -= tpzZ;
                                    int64_t c1 = PracaBrakujaca(c, res);
                                    bool cos = tjZ > 0 || tpzZ > 0;
                                    if (cos && res.MaPauze()) {
                                        // A resumable operation whose slots before the constraint
                                        // would pause where no break is: it does not fit here.
                                        podzialOK = false;
                                        Log(kp, " 1.5. warunki podziału operacji nie zostały spełnione");
                                    } else if (cos && c1 < 1) {
                                        // Rule 1.6: the rest fits before the constraint.
                                        r.TEnd = CzasTrwaniaWydajnosc_wGrupie(whpo, false, true, od2, ogr->tRozp, c, 0);
                                        r.opis = "1.6. przed ograniczeniem, w całości lub końcówka";
                                        done = true;
                                        if (!test) {
                                            ResultOf_whpo_tTrwania rc = PrzydzielHPoleDoHStanowiskForward(whpo, false, false, od2, &*ogr);
                                            if (rc.OK) {
                                                ZapiszUstawienie(whpo, rc, pozycja_wstawienia::ResztaPrzedOgraniczeniem, r.opis);
                                                c = SatSub(c, PracaPrzydzielona(res));
                                            } else {
                                                done = false;
                                                podzialOK = false;
                                            }
                                        }
                                    } else if (cos && (op->Preemption || (op->Resumability && ogr->ResumPossible))) {
                                        // Rule 1.5: the part before the constraint.
                                        bylaCzesc = true;
                                        c = Clamp32(c1);
                                        r.opis = " 1.5. przed ograniczeniem, podzielna, przycięta";
                                        if (!test) {
                                            THPole* nowe = PodzielHPole2(whpo, 0, 0, Clamp32(tjLeft), Clamp32(tpzLeft), tpzZ, tjZ, true);
                                            if (nowe) {
                                                nowe->tjZuzyty = whpo->tjZuzyty;
                                                nowe->tpzZuzyty = whpo->tpzZuzyty;
                                                nowe->PozWstaw = pozycja_wstawienia::CzescPrzedOgraniczeniem;
                                                nowe->PozOdniesienia = r.opis;
                                                ResultOf_whpo_tTrwania rc = PrzydzielHPoleDoHStanowiskForward(nowe, false, false, od2, &*ogr);
                                                nowe->SettRozp(rc.PoczatekTpz);
                                                nowe->tZak = rc.koniec;
                                                nowe->tjZuzyty = rc.tjZuzyty;
                                                nowe->tpzZuzyty = rc.tpzZuzyty;
                                                nowe->wHStanowiska = whpo->wHStanowiska;
                                                nowe->PozWstaw = pozycja_wstawienia::CzescPrzedOgraniczeniem;
                                                nowe->PozOdniesienia = r.opis;
                                                nowe->Ustawione = rc.OK;
                                                if (!rc.OK) podzialOK = false;
                                            }
                                        }
                                    } else if (cos) {
                                        podzialOK = false;
                                        Log(kp, " 1.5. warunki podziału operacji nie zostały spełnione");
                                    } else {
                                        pierwsza = true;
                                        Log(kp, " Pierwsza część operacji: anulowane");
                                    }
                                }
                            }
                            // Move on. A search kept from the previous step (no assignment
                            // since) found ogr from od2 itself: it would find it again.
                            const bool ogrZSzukacza = szukacz.has_value();
                            if (!szukacz) szukacz.emplace(*this, whpo);
                            const bool nast = ogrZSzukacza || szukacz->Forward(od2).has_value();
                            od2 = nast ? ogr->tZak : ogr->tRozp;
                            ogr = szukacz->Forward(od2);
                            // Steps over constraints that start at or before od2 only move
                            // od2 to their end: go to where they end at once. (Within a pass
                            // od2 grows with every step to an interval bound, so the bound
                            // on steps is never reached.)
                            if (ogr && ogr->tRozp <= od2 && !whpo->Ustawione && c > 0 && !done && podzialOK)
                                if (std::optional<int32_t> t = szukacz->KoniecBlokadForward(od2)) {
                                    od2 = *t;
                                    ogr = szukacz->Forward(od2);
                                }
                            if (!(ogr && !whpo->Ustawione && c > 0 && !done && podzialOK)) {
                                limitWyczerpany = false;
                                ++kroki;
                                break;
                            }
                        }
                        if (!podzialOK) {
                            pierwsza = true;
                            if (!test) {
                                // Joining takes the parts off their resources: their lists are read
                                // again in this placement, so they are brought up to date now.
                                std::vector<THZasob*> zasoby = ZasobyOperacji(whpo);
                                whpo->wHProcesu->PolaczHPolaDlaOperacji(op, true, whpo);
                                for (THZasob* z : zasoby) OdswiezZajetosc(z);
                            }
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
                // 9. Phase 2: at the end of the resource lists.
                Log(kp, "WHPo_FWD faza 2");
                if (!podzielna && nieUstawione()) {
                    // Rule 1.3.1.
                    r.TBegin = (int64_t(od2) + Setup(whpo) < minTRozp) ? SatAdd(minTRozp, Setup(whpo)) : od2;
                    ResultOf_whpo_tTrwania res = PrzydzielHPoleDoHStanowiskForward(whpo, true, false, r.TBegin, nullptr);
                    if (int64_t(MaxInt) - od2 < res.czasTrwania || res.poczatekTj >= res.koniec || res.czasTrwania < 1) {
                        tekstUwagi = "Nie znaleziono dostępnego terminu do operacji niepodzielnej.";
                    } else {
                        r.TEnd = res.koniec;
                        r.opis = "1.3.1 na koniec, niepodzielna";
                        done = true;
                        if (!test) {
                            ResultOf_whpo_tTrwania rc = PrzydzielHPoleDoHStanowiskForward(whpo, false, false, r.TBegin, nullptr);
                            if (rc.OK) {
                                ZapiszUstawienie(whpo, rc, pozycja_wstawienia::NaKoncuNiepodzielna, r.opis);
                                c = SatSub(c, PracaPrzydzielona(rc));
                            } else {
                                done = false;
                            }
                        }
                    }
                } else if (podzielna && nieUstawione()) {
                    // Rule 1.7.
                    r.opis = "1.7. na koniec, podzielna";
                    if (op->Resumability && !op->Preemption) od2 = std::max(od2, CiaglyStart(od2));
                    ResultOf_whpo_tTrwania res = PrzydzielHPoleDoHStanowiskForward(whpo, true, false, od2, nullptr);
                    PominPauzy(whpo, res, od2);
                    if (pierwsza) r.TBegin = od2;
                    r.TEnd = res.koniec;
                    if (test) {
                        done = res.OK;
                    } else {
                        ResultOf_whpo_tTrwania rc = PrzydzielHPoleDoHStanowiskForward(whpo, false, false, od2, nullptr);
                        if (rc.OK) {
                            whpo->tZak = rc.koniec;
                            whpo->tjZuzyty = rc.tjZuzyty;
                            whpo->tpzZuzyty = rc.tpzZuzyty;
                            whpo->PozWstaw = pozycja_wstawienia::NaKoncuPodzielna;
                            whpo->PozOdniesienia = "1.7. na koniec, pmtn/resum, minTRozp:" + std::to_string(minTRozp) +
                                                   ", whpoBP.tZak: " + std::to_string(od2) + ", b: " + std::to_string(b);
                            whpo->Ustawione = true;
                            c = SatSub(c, PracaPrzydzielona(rc));
                        }
                    }
                }
                udane = test ? done : whpo->Ustawione;
                // A box that could not be placed at all does not meet its times, whatever
                // TEnd was left at.
                if (!udane) r.CzasyOK = false;
                // 10. Start outside the window (commit only).
                if (!test && (r.TBegin < op->CorvaneDataStartMin || r.TBegin > op->CorvaneDataStartMax)) {
                    Uwagi += "<br>" + ("Nie udało się ustalić terminu rozpoczęcia operacji <op>" + op->Id +
                                       " w zadanym przedziale czasu. ") +
                             tekstUwagi;
                    zatrzymac = true;
                }
                // 11. The box ends before minTZak: move it later and place it again.
                if (r.TEnd < minTZak) {
                    r.CzasyOK = false;
                    if (!test) {
                        ZdejmijOperacje(whpo, true, kp.Teraz);
                    }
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
            // 13. End of the repetition.
            if (r.CzasyOK) break;
            if (zatrzymac) {
                kp.Zatrzymaj();
                break;
            }
            if (kp.Stop()) break;
            if (!przesuniecie || !udane || minTRozp >= MaxInt) break;  // no progress possible
        }
    } catch (const BladDanych&) {
        // A data error ends this placement: the box is not placed. Internal faults go on
        // to the schedule's handler.
        Log(kp, "--------------------------------------------- błąd (WstawHPoleWPrzodDoGrupyZasobow Forward)-----------------------------------");
    }
    return r;
}

}  // namespace zorv
