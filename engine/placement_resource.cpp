// Resource level of the placement of one box:
// PrzydzielHPoleDoHStanowiskForward / PrzydzielHPoleDoHStanowiskBackward.
//
// Both directions share the building of the coverage map (workstation group,
// competence groups, dependent groups), the narrowing, the one-resource rule, the
// clean-up before reading back, the reading back into the box and its supplements and
// the final tests. They differ in the free-slot search, in the bound that the first
// group fixes (od forwards, ddo backwards) and in the allocation of setup and
// processing: forwards setup first and processing after it, backwards processing first
// (as late as possible) and setup before it.
//
// Bounds that keep every loop finite (documented where they are used):
// - every repetition of the setup and processing allocations is bounded by
//   LimitPowtorzen (10 + 4 x the number of slots of the map, its groups and resources
//   + 4 x the number of groups): a failing repetition removes at least one base slot
//   for good and a successful one makes at least one group OK, so no valid input needs
//   more; when the bound is reached the allocation gives up with OK false.
// - no box is ever committed onto a resource beyond its capacity: before reading back,
//   every slot that would be committed is checked against the resource's occupancy
//   list (PojemnoscWystarcza); a slot that does not fit makes the result not OK in test
//   and commit alike, and nothing is committed.
#include <algorithm>
#include <fmt/format.h>

#include "util/text.h"
#include "engine/placement_internal.h"

namespace zorv {

// The library's pseudo-random generator (uniform in 0 .. n-1), seeded when the library
// starts: the random order of candidate workstations draws from it.
int Random(int n);

using namespace placement;

namespace {

struct Ctx {
    THarm_RS* wh = nullptr;
    const KontekstPlanowania* k = nullptr;  // the schedule's context
    THPole* whpo = nullptr;
    const TOperacjaTech* op = nullptr;
    TMapaTerminow* mapa = nullptr;
    bool test = false, koryguj = false, fwd = true;
    int32_t od = 0, ddo = MaxInt;
    bool OK = true;
    // Competence requirements whose groups were removed from the map while not
    // correcting (the schedule's list is changed only when correcting).
    std::vector<TKompetencja*> lwkLokalna;
    std::vector<TKompetencja*>& Lwk() { return koryguj ? wh->ListaWybranychKompetencji : lwkLokalna; }
};

bool JestGrupaStanowisk(const TPTGrupy* g) { return g->wHGrupyK == nullptr; }

TWariantOperacji* WariantStanowiska(const Ctx& c, const THStanowisko* hs) {
    if (!hs || !c.op) return nullptr;
    for (TWariantOperacji* w : c.wh->ListaWybranychWariantow)
        if (w && w->wStanowiska == hs->wStanowiska) return w;
    for (const auto& w : c.op->ListaWariantow)
        if (w->wStanowiska == hs->wStanowiska) return w.get();
    return nullptr;
}

// Removes a resource from the schedule's selected lists (when correcting).
void UsunZWybranych(Ctx& c, TPTZasobu* z) {
    if (!c.koryguj || !z) return;
    // The correction never empties a selection: a call that reserved nothing for the last
    // candidate (its windows all lay before the setup ended) would otherwise leave the
    // operation without any workstation or worker for every later attempt.
    if (z->wHStanowiska) {
        auto& l = c.wh->ListaWybranychWariantow;
        if (l.size() <= 1) return;
        l.erase(std::remove_if(l.begin(), l.end(),
                               [&](TWariantOperacji* w) { return w && w->wStanowiska == z->wHStanowiska->wStanowiska; }),
                l.end());
    } else if (z->whPracownika && z->wPTGrupy && z->wPTGrupy->wHGrupyK) {
        auto& l = z->wPTGrupy->wHGrupyK->ListaWybranychHPracownikow;
        if (l.size() <= 1) return;
        l.erase(std::remove(l.begin(), l.end(), z->whPracownika), l.end());
    }
}

// Removes a resource coverage from its group (and from the selected lists when
// correcting); a dependent group attached to it loses its master link.
void UsunZasob(Ctx& c, TPTZasobu* z) {
    TPTGrupy* g = z->wPTGrupy;
    UsunZWybranych(c, z);
    for (auto& gg : c.mapa->ListaPTGrup)
        for (auto& r : gg->ListaRezerwacjiTerminow)
            if (r->wPTZasobu == z) r->wPTZasobu = nullptr;
    g->UsunPTzasob(z);
}

// Removes a group from the map, unlinking everything that points at it.
void UsunGrupe(Ctx& c, TPTGrupy* g) {
    for (auto& z : g->ListaPTZasobow)
        for (TPTZasobu* d : z->ListaDuplikatow) {
            auto& l = d->ListaDuplikatow;
            l.erase(std::remove(l.begin(), l.end(), z.get()), l.end());
        }
    for (auto& gg : c.mapa->ListaPTGrup) {
        for (auto& z : gg->ListaPTZasobow)
            if (z->wPTGrupyZaleznej == g) z->wPTGrupyZaleznej = nullptr;
        for (auto& r : gg->ListaRezerwacjiTerminow)
            if (r->wPTZasobu && r->wPTZasobu->wPTGrupy == g) r->wPTZasobu = nullptr;
    }
    auto& l = c.mapa->ListaPTGrup;
    for (size_t i = 0; i < l.size(); ++i)
        if (l[i].get() == g) {
            l.erase(l.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

// Group lists (dependent groups first, since a master takes its dependent group's
// list into its own) over [od, ddo), then the map.
int64_t PrzeliczListyIMape(Ctx& c, int32_t od, int32_t ddo) {
    for (auto& g : c.mapa->ListaPTGrup)
        if (g->Zalezna) g->WyznaczZbiorczaListePokryciaTerminow(od, ddo);
    for (auto& g : c.mapa->ListaPTGrup)
        if (!g->Zalezna) g->WyznaczZbiorczaListePokryciaTerminow(od, ddo);
    return c.mapa->WyznaczZbiorczaMapePokryciaTerminow();
}

void PrzeliczNadwyzki(Ctx& c) {
    for (int etap = 0; etap < 2; ++etap)
        for (auto& g : c.mapa->ListaPTGrup) {
            if (g->Zalezna != (etap == 0)) continue;
            g->WyznaczZbiorczaListePokryciaTerminow(c.od, c.ddo);
            g->WyznaczNadwyzkePonadWymaganaPojemnosc();
            if (g->Nadwyzka < 0 && c.k->LogWlaczony())
                c.k->LogTekst(std::string(g->Zalezna
                                                ? " !!!!!  Nie uda się zaplanować operacji w tej grupie zależnej (Nadwyzka < 0) = "
                                                : " !!!!!  Nie uda się zaplanować operacji w tej grupie niezależnej (Nadwyzka < 0) = ") +
                                fmt::format("{}", static_cast<double>(g->Nadwyzka)));
        }
}

// Removes every resource coverage with an empty list; true when one was removed.
bool UsunPusteZasoby(Ctx& c) {
    bool usunieto = false;
    for (auto& g : c.mapa->ListaPTGrup) {
        std::vector<TPTZasobu*> puste;
        for (auto& z : g->ListaPTZasobow)
            if (z->ListaPokryciaTerminow.empty()) puste.push_back(z.get());
        for (TPTZasobu* z : puste) {
            UsunZasob(c, z);
            usunieto = true;
        }
    }
    return usunieto;
}

// Order of the candidate resources of a group.
void PriorytetZasobuKtoryByl(Ctx& c, TPTGrupy* g) {
    int opcja = c.k->UstawieniaINI.OpcjaPriorytetuZasobuKtoryByl;
    if (opcja == 1 || opcja == 2) {
        std::vector<THPole*> sasiedzi = c.fwd ? c.wh->ListaHPolPoprzednich(c.whpo) : c.wh->ListaHPolNastepnych(c.whpo);
        // A resource carrying an operation box of the same order operation (option 1) or
        // one of the neighbours.
        auto preferowany = [&](const TPTZasobu* z) {
            THZasob* r = z->Zasob();
            if (!r) return false;
            const THZasob::IndeksHPol& ix = r->IndeksPol();
            if (opcja == 1 && c.whpo->wOperacjiZ && ix.operacje.Zawiera(c.whpo->wOperacjiZ)) return true;
            for (const THPole* p : sasiedzi)
                if (ix.pola.Zawiera(p)) return true;
            return false;
        };
        std::stable_partition(g->ListaPTZasobow.begin(), g->ListaPTZasobow.end(),
                              [&](const std::unique_ptr<TPTZasobu>& z) { return preferowany(z.get()); });
    }
    for (size_t i = 0; i < g->ListaPTZasobow.size(); ++i) g->ListaPTZasobow[i]->WDSort2 = static_cast<int32_t>(i);
}

void SortujZasoby(TPTGrupy* g) {
    std::stable_sort(g->ListaPTZasobow.begin(), g->ListaPTZasobow.end(), [](const auto& a, const auto& b) {
        if (a->Kr1 != b->Kr1) return a->Kr1 < b->Kr1;
        if (a->Kr2 != b->Kr2) return a->Kr2 < b->Kr2;
        return a->Kr3 < b->Kr3;
    });
}

// An operation that pauses only over calendar breaks is ranked by where it can run so:
// the resource's occupancy list tells breaks from other work.
const ListaZajetosci* ListaTylkoPrzerw(const Ctx& c, const TPTZasobu* z) {
    if (!c.op || !c.op->Resumability || c.op->Preemption) return nullptr;
    const THZasob* r = z->Zasob();
    return r ? &r->Zajetosc : nullptr;
}

void UporzadkujStanowiska(Ctx& c, TPTGrupy* g) {
    const auto& u = c.k->UstawieniaINI;
    int sposob = u.SposobWyboruWariantuOperacji;
    if (sposob == 1 || sposob == 2) {
        for (auto& z : g->ListaPTZasobow) {
            z->ObliczWskaznik1(SatAdd(z->t_doZrobienia, z->tpz_doZrobienia), c.fwd, ListaTylkoPrzerw(c, z.get()));
            z->ObliczWskaznik3(u);
        }
        PriorytetZasobuKtoryByl(c, g);
    }
    for (auto& z : g->ListaPTZasobow) {
        if (sposob == 0) {
            z->Kr1 = Random(100) + 1;
            z->Kr2 = Random(100) + 1;
            z->Kr3 = Random(100) + 1;
        } else if (sposob == 1) {
            z->Kr1 = z->WDSort1;
            z->Kr2 = z->WDSort3;
            z->Kr3 = z->WDSort2;
        } else if (sposob == 2) {
            z->Kr1 = z->WDSort3;
            z->Kr2 = z->WDSort1;
            z->Kr3 = z->WDSort2;
        } else {
            z->Kr1 = z->Kr2 = z->Kr3 = 0;
        }
    }
    SortujZasoby(g);
}

void UporzadkujPracownikow(Ctx& c, TPTGrupy* g) {
    for (auto& z : g->ListaPTZasobow) {
        z->ObliczWskaznik1(SatAdd(z->t_doZrobienia, z->tpz_doZrobienia), c.fwd, ListaTylkoPrzerw(c, z.get()));
        z->Kr1 = z->WDSort1;
        z->Kr2 = z->Kr3 = 0;
    }
    PriorytetZasobuKtoryByl(c, g);
    SortujZasoby(g);
}

void SzukajWolnych(const Ctx& c, THZasob* r, TPTZasobu* z, int32_t od, int32_t ddo, int32_t tj, int32_t tpz) {
    if (c.fwd)
        r->WyznaczSameTerminyDostepnosci_wPrzedziale_dlaOperacji_Forward(z->ListaPokryciaTerminow, c.whpo, od, ddo, tj,
                                                                         tpz, 1);
    else
        r->WyznaczSameTerminyDostepnosci_wPrzedziale_dlaOperacji_Backward(z->ListaPokryciaTerminow, c.whpo, od, ddo,
                                                                          tj, tpz, 1);
}

int64_t LimitPowtorzen(const Ctx& c) {
    int64_t n = 10 + 4 * static_cast<int64_t>(c.mapa->ListaPokryciaTerminow.size());
    for (const auto& g : c.mapa->ListaPTGrup) {
        n += 4 + 4 * static_cast<int64_t>(g->ListaPokryciaTerminow.size());
        for (const auto& z : g->ListaPTZasobow) n += 4 * static_cast<int64_t>(z->ListaPokryciaTerminow.size());
    }
    return n;
}

bool SaNieOK(const Ctx& c) {
    for (const auto& g : c.mapa->ListaPTGrup)
        if (!g->OK) return true;
    return false;
}

std::vector<TPTGrupy*> GrupyNieOK(const Ctx& c) {
    std::vector<TPTGrupy*> r;
    for (const auto& g : c.mapa->ListaPTGrup)
        if (!g->OK) r.push_back(g.get());
    return r;
}

void ResetujWolne(TPTGrupy* g) {
    for (auto& t : g->ListaPokryciaTerminow) t.Poj_Wolna = t.Pojemnosc;
    for (auto& z : g->ListaPTZasobow)
        for (auto& t : z->ListaPokryciaTerminow) t.Poj_Wolna = t.Pojemnosc;
}

// The group's base list: its resources' slots, each first intersected with the map,
// capacity-joined over [od, ddo).
// The base list of a group: its resources' lists cut to the map, then the group's list
// over [od, ddo). With `zSetupem` the setup slots already taken stay whole: they belong
// to the setup allocation that precedes the processing forwards, and the processing's
// map (which holds groups that take no part in the setup, e.g. workers needed only for
// the processing) must not cut them, or reading back would commit a shorter setup and
// leave the rest of it to other operations.
void ListaBazowa(Ctx& c, TPTGrupy* g, int32_t od, int32_t ddo, bool zSetupem = false) {
    for (auto& z : g->ListaPTZasobow) {
        auto& l = z->ListaPokryciaTerminow;
        ListaTerminow setup;
        if (zSetupem) {
            auto zostaje = [](const TTermin& t) { return !(t.Typ == 2 && t.Poj_Zajeta > 0); };
            for (const auto& t : l)
                if (!zostaje(t)) setup.push_back(t);
            l.erase(std::stable_partition(l.begin(), l.end(), zostaje), l.end());
        }
        z->WyznaczCzescWspolna(c.mapa->ListaPokryciaTerminow);
        if (!setup.empty()) {
            l.insert(l.end(), setup.begin(), setup.end());
            std::stable_sort(l.begin(), l.end(), [](const TTermin& a, const TTermin& b) { return a.Trozp < b.Trozp; });
        }
    }
    g->WyznaczZbiorczaListePokryciaTerminow(od, ddo);
}

void OdbudujIPrzytnijDoMapy(Ctx& c, TPTGrupy* g, int32_t od, int32_t ddo) {
    g->WyznaczZbiorczaListePokryciaTerminow(od, ddo);
    g->WyznaczListePokryciaTerminow(c.mapa->ListaPokryciaTerminow);
}

void Zarezerwuj(TPTGrupy* g, TPTZasobu* z, TTermin& S, TTermin& W, int32_t jednostki, bool zapisz) {
    S.Poj_Wolna = SatSub(S.Poj_Wolna, jednostki);
    S.Poj_Zajeta = SatAdd(S.Poj_Zajeta, jednostki);
    W.Poj_Wolna = SatSub(W.Poj_Wolna, jednostki);
    W.Poj_Zajeta = SatAdd(W.Poj_Zajeta, jednostki);
    TTermin kopia = S;
    kopia.Poj_Zajeta = jednostki;
    z->AktualizacjaTerminu_NaZasobachDublowanych(kopia, jednostki);
    if (zapisz) g->DodajPTRezerwacje(z, kopia);
}

void UsunNieudaneTerminy(Ctx& c, const ListaTerminow& nieudane) {
    for (TPTGrupy* g : GrupyNieOK(c))
        for (auto& z : g->ListaPTZasobow)
            for (const auto& w : nieudane) UsunTerminZlisty(z->ListaPokryciaTerminow, w);
}

ResultOf_whpo_tTrwania CzasNaZasobie(const Ctx& c, const TPTZasobu* z, bool wPrzod, int32_t tj, int32_t a, int32_t b) {
    return c.whpo->CzasTrwaniaWydajnoscNaZasobie_Stanow_lub_Prac(z->wHStanowiska, z->whPracownika, false, wPrzod, tj,
                                                                  a, b, 0, 0);
}

// ------------------------------------------------------------------ setup forwards

// FWD_Obliczanie Konca Tpz: lays the setup of every group into [od, ddo) as early as
// possible; returns the common end of setup.
int32_t PrzydzialTpzForward(Ctx& c) {
    const bool setupy = c.k->UstawieniaINI.UseSetupTimes;
    bool jakas = false;
    for (auto& g : c.mapa->ListaPTGrup) {
        if (g->maxTpz < 1) {
            g->OK = true;
        } else {
            g->OK = false;
            jakas = true;
            ResetujWolne(g.get());
            g->KoniecTpz = MaxInt;
        }
    }
    if (!jakas) return c.od;
    int32_t minEnd = c.od;
    const int64_t limit = LimitPowtorzen(c);
    int64_t n = 0;
    while (SaNieOK(c)) {
        if (++n > limit || c.k->Stop()) {
            c.OK = false;
            break;
        }
        c.mapa->WyznaczZbiorczaMapePokryciaTerminowWGrupachNOK();
        c.mapa->TworzenieKopiiListPokryciaTerminow(true);
        minEnd = MaxInt;
        ListaTerminow nieudane;
        for (TPTGrupy* g : GrupyNieOK(c)) {
            ParametryGrupy P = Parametry(g, c.op);
            int32_t m = std::min<int32_t>(P.Lmax, static_cast<int32_t>(g->ListaPTZasobow.size()));
            int64_t R = setupy ? g->maxTpz : 0;
            ListaBazowa(c, g, c.od, c.ddo);
            g->KoniecTpz = c.od;
            for (size_t wi = 0; wi < g->ListaPokryciaTerminow.size(); ++wi) {
                if (!(R > 0 && g->KoniecTpz <= minEnd && nieudane.empty())) break;
                TTermin& W0 = g->ListaPokryciaTerminow[wi];
                if (!(W0.Trozp < c.ddo && W0.Tzak > c.od) || W0.Trozp >= W0.Tzak) continue;
                const int32_t wA = W0.Trozp, wB = W0.Tzak;
                int32_t zarezerwowane = 0;
                int64_t maxQ = 0;
                for (auto& zp : g->ListaPTZasobow) {
                    TPTZasobu* z = zp.get();
                    if (z->wHStanowiska) UstawWariant(c.whpo, WariantStanowiska(c, z->wHStanowiska));
                    auto& l = z->ListaPokryciaTerminow;
                    PodzielTerminyWgAB(l, wA, wB);
                    int64_t q = 0;
                    int32_t jednostkiZ = 0;
                    for (size_t si = 0; si < l.size(); ++si) {
                        if (!(q < R && q < z->tpz_doZrobienia && l[si].Trozp < wB)) break;
                        if (l[si].Tzak <= wA || l[si].Poj_Wolna <= 0) continue;
                        int32_t a = std::max(l[si].Trozp, wA), b = std::min(l[si].Tzak, wB);
                        int64_t przydzial = (int64_t(b) < int64_t(a) + R - q) ? int64_t(b) - a : R - q;
                        int32_t koniec = Clamp32(int64_t(a) + przydzial);
                        if (koniec > l[si].Trozp && koniec < l[si].Tzak)
                            PodzielTerminZListyWPunkcie(l, si, koniec);  // the left part stays at si
                        TTermin& S = l[si];
                        S.Typ = 2;
                        S.tjZuzyty = 0;
                        q += przydzial;
                        g->KoniecTpz = S.Tzak;
                        int32_t jedn = std::min(S.Poj_Wolna, P.Lmin);
                        jednostkiZ = std::max(jednostkiZ, jedn);
                        Zarezerwuj(g, z, S, g->ListaPokryciaTerminow[wi], jedn, false);
                    }
                    zarezerwowane += jednostkiZ;
                    maxQ = std::max(maxQ, q);
                    if (zarezerwowane == m) break;
                }
                R -= maxQ;
                if (zarezerwowane < P.Lmin) nieudane.push_back(g->ListaPokryciaTerminow[wi]);
            }
            minEnd = std::min(minEnd, g->KoniecTpz);
            OdbudujIPrzytnijDoMapy(c, g, c.od, c.ddo);
        }
        if (!nieudane.empty()) {
            for (TPTGrupy* g : GrupyNieOK(c)) PrzywrocZKopii(g);
            UsunNieudaneTerminy(c, nieudane);
            PrzeliczListyIMape(c, c.od, c.ddo);
            continue;
        }
        for (TPTGrupy* g : GrupyNieOK(c)) {
            if (g->KoniecTpz == minEnd) {
                g->OK = true;
                g->LuzujListePokryciaTerminowWPrzedziale(minEnd, MaxInt);
            } else if (g->KoniecTpz > minEnd) {
                PrzywrocZKopii(g);
            }
        }
    }
    PrzeliczListyIMape(c, c.od, c.ddo);
    return minEnd;
}

// ------------------------------------------------------------------ leading group

TPTGrupy* GrupaWiodaca(const Ctx& c) {
    TPTGrupy* r = nullptr;
    int32_t id = c.op ? c.op->CorvaneId_GrupaWiodaca : -1;
    for (const auto& g : c.mapa->ListaPTGrup) {
        int32_t v;
        if (g->wHGrupyK) {
            v = g->wHGrupyK->wGrupyKompetencji ? StrToIntDef(g->wHGrupyK->wGrupyKompetencji->Id, -1) : -1;
        } else {
            const TPTZasobu* z = g->ListaPTZasobow.empty() ? nullptr : g->ListaPTZasobow.front().get();
            v = (z && z->wHStanowiska && z->wHStanowiska->wStanowiska)
                    ? StrToIntDef(z->wHStanowiska->wStanowiska->Kod, 0)
                    : 0;
        }
        if (v == id) r = g.get();
    }
    return r;
}

// A group's maximum time for the whole box: the requirement's own time, else the
// operation's longest variant time, for every piece of the order (the groups allocate
// LiczbaSztuk x t, so a time per piece would leave nothing to choose from whenever an
// order has more than one piece).
int32_t MaksymalnyCzasGrupy(const Ctx& c, const TPTGrupy* g) {
    int64_t szt = c.whpo ? c.whpo->LiczbaSztuk() : 1;
    if (g->wk && g->wk->tWlasny >= 0) return Clamp32(szt * g->wk->tWlasny);
    return Clamp32(szt * NajdluzszyCzasOperacji(c.op));
}

// The processing allocated to the box (processing allocation step 6).
int32_t WybierzTjZuzyty(Ctx& c, bool zLiderem, bool przycinane) {
    int32_t tj = 0;
    int64_t minPoz = MaxInt, maxPoz = 0;
    for (auto& g : c.mapa->ListaPTGrup) {
        g->tj_Zuzyty = SatAdd(g->tj_Zuzyty, g->tj_BiezacyZuzyty);
        int64_t poz = int64_t(MaksymalnyCzasGrupy(c, g.get())) - g->tj_Zuzyty;
        if (zLiderem) {
            if (poz <= minPoz && g->tj_BiezacyZuzyty > tj) {
                tj = g->tj_BiezacyZuzyty;
                minPoz = poz;
            }
        } else if (poz >= maxPoz && g->tj_BiezacyZuzyty > tj) {
            tj = g->tj_BiezacyZuzyty;
            maxPoz = poz;
        }
    }
    if (przycinane)
        for (auto& g : c.mapa->ListaPTGrup) tj = std::max(tj, MaksymalnyCzasGrupy(c, g.get()));
    return tj;
}

// ------------------------------------------------------------------ processing forwards

// Obliczanie końca operacji: lays the processing of every group into [odP, ddo) as
// early as possible; returns the processing allocated to the box.
int32_t PrzydzialTjForward(Ctx& c, int32_t odP) {
    TPTGrupy* lider = GrupaWiodaca(c);
    for (auto& g : c.mapa->ListaPTGrup) {
        g->KoniecOp = MaxInt;
        if (g->maxT < 1) {
            g->OK = true;
        } else {
            g->OK = false;
            ResetujWolne(g.get());
        }
    }
    c.mapa->TworzenieKopiiListPokryciaTerminow(false);
    const int64_t limit = LimitPowtorzen(c);
    const size_t liczbaGrup = c.mapa->ListaPTGrup.size();
    for (size_t pass = 0; pass <= liczbaGrup && c.OK; ++pass) {
        if (pass >= 1 && pass - 1 < c.mapa->ListaPTGrup.size()) {
            TPTGrupy* gp = c.mapa->ListaPTGrup[pass - 1].get();
            ParametryGrupy P = Parametry(gp, c.op);
            if (P.Lmin < P.Lmax) {
                if (c.k->LogWlaczony()) c.k->LogTekst(fmt::format("Pass wptgPass: {}, Lmin={} Lmax={} ", pass, P.Lmin, P.Lmax));
                gp->OK = false;
                PrzywrocZKopii(gp);
                c.mapa->CofnijPrzydzieloneTerminyWGrupieIWZasobachSkojarzonych(gp);
            }
        }
        int64_t n = 0;
        while (SaNieOK(c) && c.OK) {
            if (++n > limit || c.k->Stop()) {
                c.OK = false;
                break;
            }
            c.mapa->WyznaczZbiorczaMapePokryciaTerminowWGrupachNOK();
            if (pass == 0) c.mapa->TworzenieKopiiListPokryciaTerminow(true);
            int32_t minEnd = MaxInt;
            c.mapa->UsunPTRezerwacjeTerminow(true);
            ListaTerminow nieudane;
            for (TPTGrupy* g : GrupyNieOK(c)) {
                g->tj_BiezacyZuzyty = 0;
                ParametryGrupy P = Parametry(g, c.op);
                int32_t f = std::min<int32_t>(P.Lmax, static_cast<int32_t>(g->ListaPTZasobow.size()));
                int64_t F = g->maxT;
                ListaBazowa(c, g, odP, c.ddo, true);
                g->KoniecOp = odP;
                for (auto& z : g->ListaPTZasobow) z->tj_ZuzytyTemp = 0;
                for (size_t wi = 0; wi < g->ListaPokryciaTerminow.size(); ++wi) {
                    if (!(F > 0 && g->KoniecOp <= minEnd && nieudane.empty())) break;
                    {
                        const TTermin& W0 = g->ListaPokryciaTerminow[wi];
                        if (!(W0.Trozp < c.ddo && W0.Tzak > odP) || W0.Trozp >= W0.Tzak) continue;
                    }
                    const int32_t wA = g->ListaPokryciaTerminow[wi].Trozp, wB = g->ListaPokryciaTerminow[wi].Tzak;
                    int64_t r = 0;
                    int32_t G = 0;
                    for (auto& zp : g->ListaPTZasobow) {
                        TPTZasobu* z = zp.get();
                        int64_t B;
                        if (!P.WydajnoscAuto) {
                            B = std::min<int64_t>(F, int64_t(z->t_doZrobienia) - z->tj_ZuzytyTemp);
                        } else {
                            int64_t dzielnik = pass == 0 ? P.Lmin : g->ListaPokryciaTerminow[wi].Pojemnosc;
                            B = dzielnik > 0 ? (F + dzielnik - 1) / dzielnik : F;
                            B = std::max<int64_t>(B, 1);
                        }
                        if (z->wHStanowiska) UstawWariant(c.whpo, WariantStanowiska(c, z->wHStanowiska));
                        auto& l = z->ListaPokryciaTerminow;
                        PodzielTerminyWgAB(l, wA, wB);
                        int64_t q = 0;
                        int32_t jednostkiZ = 0;
                        int32_t ostatniKoniec = g->KoniecOp;
                        for (size_t si = 0; si < l.size(); ++si) {
                            if (l[si].Trozp >= wB) break;
                            if (l[si].Tzak <= wA || l[si].Poj_Wolna <= 0) continue;
                            if (P.WydajnoscAuto) B = std::min<int64_t>(B, F - r);
                            if (q >= B) break;
                            int32_t a = std::max(l[si].Trozp, wA), b = std::min(l[si].Tzak, wB);
                            int32_t praca = Clamp32(B - q);
                            ResultOf_whpo_tTrwania res = CzasNaZasobie(c, z, true, praca, a, b);
                            int64_t granica = z->whPracownika ? B - q : B;
                            if (res.tjZuzyty > granica) res.tjZuzyty = praca;
                            if (res.koniec > l[si].Trozp && res.koniec < l[si].Tzak && res.tjZuzyty > 0) {
                                PodzielTerminZListyWPunkcie(l, si, res.koniec);  // left part stays at si
                            }
                            TTermin& S = l[si];
                            S.Typ = 1;
                            S.tjZuzyty = res.tjZuzyty;
                            z->tj_ZuzytyTemp = SatAdd(z->tj_ZuzytyTemp, res.tjZuzyty);
                            q += res.tjZuzyty;
                            ostatniKoniec = res.koniec;
                            g->KoniecOp = std::max(g->KoniecOp, res.koniec);
                            int32_t jedn = std::min(S.Poj_Wolna, P.Lmin);
                            jednostkiZ = std::max(jednostkiZ, jedn);
                            Zarezerwuj(g, z, S, g->ListaPokryciaTerminow[wi], jedn, true);
                            if (q >= B) break;
                        }
                        g->KoniecOp = std::max(g->KoniecOp, ostatniKoniec);
                        if (P.WydajnoscAuto) r += q;
                        else r = std::max(r, q);
                        G += jednostkiZ;
                        if (pass == 0 ? G == P.Lmin : G == f) break;
                    }
                    F -= r;
                    g->tj_BiezacyZuzyty = SatAdd(g->tj_BiezacyZuzyty, r);
                    if (G < P.Lmin) nieudane.push_back(g->ListaPokryciaTerminow[wi]);
                }
                minEnd = std::min(minEnd, g->KoniecOp);
                OdbudujIPrzytnijDoMapy(c, g, odP, c.ddo);
            }
            if (nieudane.empty()) {
                bool liderNaMin = lider && !lider->OK && lider->KoniecOp == minEnd;
                for (TPTGrupy* g : GrupyNieOK(c)) {
                    if (g->KoniecOp == minEnd || liderNaMin) {
                        g->OK = true;
                        g->LuzujListePokryciaTerminowWPrzedziale(minEnd, MaxInt);
                    } else if (g->KoniecOp > minEnd) {
                        PrzywrocZKopii(g);
                        c.mapa->CofnijPrzydzieloneTerminyWGrupieIWZasobachSkojarzonych(g);
                    }
                }
            } else {
                for (TPTGrupy* g : GrupyNieOK(c)) {
                    PrzywrocZKopii(g);
                    c.mapa->CofnijPrzydzieloneTerminyWGrupieIWZasobachSkojarzonych(g);
                }
                UsunNieudaneTerminy(c, nieudane);
                PrzeliczListyIMape(c, odP, c.ddo);
            }
        }
    }
    // Trimming by the leading group.
    bool przycinane = false;
    if (lider) {
        int32_t granica = lider->KoniecOp;
        for (auto& g : c.mapa->ListaPTGrup) {
            if (g->KoniecOp >= granica) {
                // "Trimmed" when the trimming cuts something away.
                for (const auto& z : g->ListaPTZasobow)
                    for (const auto& t : z->ListaPokryciaTerminow)
                        if (t.Tzak > granica && t.Poj_Zajeta > 0) przycinane = true;
                g->UsunTerminyPoDdo(granica);
                g->OK = true;
            }
        }
        if (przycinane) Log(*c.k, "PrzycinanePrzezGrupeWiodaca");
    }
    return WybierzTjZuzyty(c, lider != nullptr, przycinane);
}

// ------------------------------------------------------------------ processing backwards

// Trimming by the leading group backwards: the processing slots before the bound are
// cut away as UsunTerminyPrzedOd cuts them (a slot straddling the bound keeps the share
// of its work after it). The free slots before the bound stay: the setup allocation
// that follows lays the setup there, and removing them (as UsunTerminyPrzedOd would)
// would leave no room for the setup of any operation that has a leading group.
void UsunTerminyTjPrzedOd(TPTGrupy* g, int32_t od) {
    for (auto& z : g->ListaPTZasobow) {
        ListaTerminow r;
        for (auto t : z->ListaPokryciaTerminow) {
            if (t.Typ == 1) {
                if (t.Tzak <= od) continue;
                if (t.Trozp < od) {
                    int64_t len = t.Dlugosc();
                    t.tjZuzyty = len > 0 ? Clamp32(RoundHalfEven(double(int64_t(t.Tzak) - od) * t.tjZuzyty / double(len))) : 0;
                    t.Trozp = od;
                }
            }
            r.push_back(t);
        }
        z->ListaPokryciaTerminow.swap(r);
    }
}

// Obliczanie początku operacji: lays the processing of every group into [od, ddo) as
// late as possible; returns the processing allocated and the processing start.
int32_t PrzydzialTjBackward(Ctx& c, int32_t& poczatekTj, bool& wszystkoPrzydzielone) {
    TPTGrupy* lider = GrupaWiodaca(c);
    for (auto& g : c.mapa->ListaPTGrup) {
        if (g->maxT < 1) {
            g->OK = true;
        } else {
            g->OK = false;
            g->PoczatekOp = 0;
            ResetujWolne(g.get());
        }
    }
    c.mapa->TworzenieKopiiListPokryciaTerminow(false);
    std::vector<std::pair<TPTGrupy*, int64_t>> pozostalo;
    const int64_t limit = LimitPowtorzen(c);
    const size_t liczbaGrup = c.mapa->ListaPTGrup.size();
    int32_t maxStart = 0;
    for (size_t pass = 0; pass <= liczbaGrup && c.OK; ++pass) {
        if (pass >= 1 && pass - 1 < c.mapa->ListaPTGrup.size()) {
            TPTGrupy* gp = c.mapa->ListaPTGrup[pass - 1].get();
            ParametryGrupy P = Parametry(gp, c.op);
            if (P.Lmin < P.Lmax) {
                gp->OK = false;
                PrzywrocZKopii(gp);
                c.mapa->CofnijPrzydzieloneTerminyWGrupieIWZasobachSkojarzonych(gp);
            }
        }
        int64_t n = 0;
        while (SaNieOK(c) && c.OK) {
            if (++n > limit || c.k->Stop()) {
                c.OK = false;
                break;
            }
            c.mapa->WyznaczZbiorczaMapePokryciaTerminowWGrupachNOK();
            if (pass == 0) c.mapa->TworzenieKopiiListPokryciaTerminow(true);
            maxStart = 0;
            c.mapa->UsunPTRezerwacjeTerminow(true);
            ListaTerminow nieudane;
            for (TPTGrupy* g : GrupyNieOK(c)) {
                g->tj_BiezacyZuzyty = 0;
                ParametryGrupy P = Parametry(g, c.op);
                int32_t f = std::min<int32_t>(P.Lmax, static_cast<int32_t>(g->ListaPTZasobow.size()));
                int64_t F = g->maxT;
                ListaBazowa(c, g, c.od, c.ddo);
                g->PoczatekOp = g->PoczatekTpz = c.ddo;
                bool pracaByla = false;
                for (auto& z : g->ListaPTZasobow) z->tj_ZuzytyTemp = 0;
                for (size_t wi = g->ListaPokryciaTerminow.size(); wi-- > 0;) {
                    if (!(F > 0 && g->PoczatekOp >= maxStart && nieudane.empty())) break;
                    {
                        const TTermin& W0 = g->ListaPokryciaTerminow[wi];
                        if (!(W0.Trozp < c.ddo && W0.Tzak > c.od) || W0.Trozp >= W0.Tzak) continue;
                    }
                    int32_t wA = g->ListaPokryciaTerminow[wi].Trozp;
                    const int32_t wB = g->ListaPokryciaTerminow[wi].Tzak;
                    int64_t r = 0;
                    int32_t G = 0;
                    int32_t ciecieW = wA;  // where W is cut (its earlier part is visited next)
                    for (auto& zp : g->ListaPTZasobow) {
                        TPTZasobu* z = zp.get();
                        int64_t B;
                        if (!P.WydajnoscAuto) {
                            B = std::min<int64_t>(F, int64_t(z->t_doZrobienia) - z->tj_ZuzytyTemp);
                        } else {
                            int64_t dzielnik = pass == 0 ? P.Lmin : g->ListaPokryciaTerminow[wi].Pojemnosc;
                            B = dzielnik > 0 ? (F + dzielnik - 1) / dzielnik : F;
                            B = std::max<int64_t>(B, 1);
                        }
                        if (z->wHStanowiska) UstawWariant(c.whpo, WariantStanowiska(c, z->wHStanowiska));
                        auto& l = z->ListaPokryciaTerminow;
                        PodzielTerminyWgAB(l, wA, wB);
                        int64_t q = 0;
                        int32_t jednostkiZ = 0;
                        for (size_t si = l.size(); si-- > 0;) {
                            if (l[si].Tzak <= wA) break;
                            if (l[si].Trozp >= wB || l[si].Poj_Wolna <= 0) continue;
                            if (P.WydajnoscAuto) B = std::min<int64_t>(B, F - r);
                            if (q >= B) break;
                            int32_t a = std::max(l[si].Trozp, wA), b = std::min(l[si].Tzak, wB);
                            int32_t praca = Clamp32(B - q);
                            ResultOf_whpo_tTrwania res = CzasNaZasobie(c, z, false, praca, a, b);
                            if (res.tjZuzyty > B - q) res.tjZuzyty = praca;
                            if (!pracaByla) g->PoczatekOp = b;  // before any work: end of the overlap
                            if (res.poczatekTj > l[si].Trozp && res.tjZuzyty > 0) {
                                si = PodzielTerminZListyWPunkcie(l, si, res.poczatekTj);  // right part
                                ciecieW = std::max(ciecieW, res.poczatekTj);
                            }
                            TTermin& S = l[si];
                            S.Typ = 1;
                            S.tjZuzyty = res.tjZuzyty;
                            z->tj_ZuzytyTemp = SatAdd(z->tj_ZuzytyTemp, res.tjZuzyty);
                            q += res.tjZuzyty;
                            if (res.tjZuzyty > 0) pracaByla = true;
                            g->PoczatekOp = std::min(g->PoczatekOp, res.poczatekTj);
                            g->PoczatekTpz = g->PoczatekOp;
                            int32_t jedn = std::min(S.Poj_Wolna, P.Lmin);
                            jednostkiZ = std::max(jednostkiZ, jedn);
                            Zarezerwuj(g, z, S, g->ListaPokryciaTerminow[wi], jedn, true);
                            if (q >= B) break;
                        }
                        if (P.WydajnoscAuto) r += q;
                        else r = std::max(r, q);
                        G += jednostkiZ;
                        if (pass == 0 ? G == P.Lmin : G == f) break;
                    }
                    F -= r;
                    g->tj_BiezacyZuzyty = SatAdd(g->tj_BiezacyZuzyty, r);
                    if (G < P.Lmin) nieudane.push_back(g->ListaPokryciaTerminow[wi]);
                    // W is cut at the latest processing start inside it: its earlier part is
                    // the next base slot visited.
                    if (ciecieW > wA && ciecieW < wB && G >= P.Lmin) {
                        size_t prawa = PodzielTerminZListyWPunkcie(g->ListaPokryciaTerminow, wi, ciecieW);
                        wi = prawa;  // the loop's decrement visits the earlier part next
                    }
                }
                pozostalo.emplace_back(g, F);
                maxStart = std::max(maxStart, g->PoczatekOp);
                OdbudujIPrzytnijDoMapy(c, g, c.od, c.ddo);
            }
            if (nieudane.empty()) {
                bool liderNaMax = lider && !lider->OK && lider->PoczatekOp == maxStart;
                for (TPTGrupy* g : GrupyNieOK(c)) {
                    if (g->PoczatekOp == maxStart || liderNaMax) {
                        g->OK = true;
                        g->LuzujListePokryciaTerminowWPrzedziale(0, maxStart);
                    } else if (g->PoczatekOp < maxStart) {
                        PrzywrocZKopii(g);
                        c.mapa->CofnijPrzydzieloneTerminyWGrupieIWZasobachSkojarzonych(g);
                    }
                }
            } else {
                for (TPTGrupy* g : GrupyNieOK(c)) {
                    PrzywrocZKopii(g);
                    c.mapa->CofnijPrzydzieloneTerminyWGrupieIWZasobachSkojarzonych(g);
                }
                UsunNieudaneTerminy(c, nieudane);
                PrzeliczListyIMape(c, c.od, c.ddo);
            }
        }
    }
    bool przycinane = false;
    if (lider) {
        int32_t granica = lider->PoczatekOp;
        for (auto& g : c.mapa->ListaPTGrup) {
            if (g->PoczatekOp <= granica) {
                for (const auto& z : g->ListaPTZasobow)
                    for (const auto& t : z->ListaPokryciaTerminow)
                        if (t.Typ == 1 && t.Trozp < granica && t.Poj_Zajeta > 0) przycinane = true;
                UsunTerminyTjPrzedOd(g.get(), granica);
                g->OK = true;
            }
        }
        if (przycinane) Log(*c.k, "PrzycinanePrzezGrupeWiodaca");
        poczatekTj = granica;
    } else {
        poczatekTj = maxStart;
    }
    // Processing left unallocated in some group (the last attempt of each group counts).
    wszystkoPrzydzielone = true;
    std::vector<TPTGrupy*> widziane;
    for (size_t i = pozostalo.size(); i-- > 0;) {
        if (std::find(widziane.begin(), widziane.end(), pozostalo[i].first) != widziane.end()) continue;
        widziane.push_back(pozostalo[i].first);
        if (pozostalo[i].second > 0) wszystkoPrzydzielone = false;
    }
    return WybierzTjZuzyty(c, false, przycinane);
}

// ------------------------------------------------------------------ setup backwards

// BWD_Obliczanie Początku Tpz: lays the setup into [od, poczatekTj) as late as
// possible; returns the setup start.
int32_t PrzydzialTpzBackward(Ctx& c, int32_t poczatekTj) {
    bool jakas = false;
    for (auto& g : c.mapa->ListaPTGrup) {
        if (g->maxTpz < 1) {
            g->OK = true;
        } else {
            g->OK = false;
            jakas = true;
            g->PoczatekTpz = 0;
            ResetujWolne(g.get());
        }
    }
    if (!jakas) return poczatekTj;
    int32_t maxStart = poczatekTj;
    const int64_t limit = LimitPowtorzen(c);
    int64_t n = 0;
    while (SaNieOK(c)) {
        if (++n > limit || c.k->Stop()) {
            c.OK = false;
            break;
        }
        c.mapa->WyznaczZbiorczaMapePokryciaTerminowWGrupachNOK();
        c.mapa->TworzenieKopiiListPokryciaTerminow(true);
        maxStart = 0;
        ListaTerminow nieudane;
        for (TPTGrupy* g : GrupyNieOK(c)) {
            ParametryGrupy P = Parametry(g, c.op);
            int32_t m = std::min<int32_t>(P.Lmax, static_cast<int32_t>(g->ListaPTZasobow.size()));
            int64_t R = g->maxTpz;
            ListaBazowa(c, g, c.od, poczatekTj);
            g->PoczatekTpz = poczatekTj;
            for (size_t wi = g->ListaPokryciaTerminow.size(); wi-- > 0;) {
                if (!(R > 0 && g->PoczatekTpz >= maxStart && nieudane.empty())) break;
                if (g->ListaPokryciaTerminow[wi].Trozp >= g->ListaPokryciaTerminow[wi].Tzak) continue;
                const int32_t wA = g->ListaPokryciaTerminow[wi].Trozp, wB = g->ListaPokryciaTerminow[wi].Tzak;
                int32_t zarezerwowane = 0;
                int64_t maxQ = 0;
                int32_t ciecieW = wA;
                for (auto& zp : g->ListaPTZasobow) {
                    TPTZasobu* z = zp.get();
                    if (z->wHStanowiska) UstawWariant(c.whpo, WariantStanowiska(c, z->wHStanowiska));
                    auto& l = z->ListaPokryciaTerminow;
                    PodzielTerminyWgAB(l, wA, wB);
                    int64_t q = 0;
                    int32_t jednostkiZ = 0;
                    for (size_t si = l.size(); si-- > 0;) {
                        if (!(q < R && l[si].Tzak > wA)) break;
                        if (l[si].Trozp >= wB || l[si].Poj_Wolna <= 0) continue;
                        int32_t a = std::max(l[si].Trozp, wA), b = std::min(l[si].Tzak, wB);
                        int64_t L = std::min<int64_t>(R - q, int64_t(b) - a);
                        int32_t s = Clamp32(int64_t(b) - L);
                        if (l[si].Trozp < s) {
                            si = PodzielTerminZListyWPunkcie(l, si, s);
                            ciecieW = std::max(ciecieW, s);
                        }
                        TTermin& S = l[si];
                        S.Typ = 2;
                        S.tjZuzyty = 0;
                        q += L;
                        int32_t jedn = std::min(S.Poj_Wolna, P.Lmin);
                        jednostkiZ = std::max(jednostkiZ, jedn);
                        Zarezerwuj(g, z, S, g->ListaPokryciaTerminow[wi], jedn, false);
                        g->PoczatekTpz = std::min(g->PoczatekTpz, s);
                    }
                    zarezerwowane += jednostkiZ;
                    maxQ = std::max(maxQ, q);
                    if (zarezerwowane == m) break;
                }
                R -= maxQ;
                if (zarezerwowane < P.Lmin) nieudane.push_back(g->ListaPokryciaTerminow[wi]);
                else if (ciecieW > wA && ciecieW < wB) {
                    wi = PodzielTerminZListyWPunkcie(g->ListaPokryciaTerminow, wi, ciecieW);
                }
            }
            maxStart = std::max(maxStart, g->PoczatekTpz);
            OdbudujIPrzytnijDoMapy(c, g, c.od, poczatekTj);
        }
        if (!nieudane.empty()) {
            for (TPTGrupy* g : GrupyNieOK(c)) PrzywrocZKopii(g);
            UsunNieudaneTerminy(c, nieudane);
            PrzeliczListyIMape(c, c.od, poczatekTj);
            continue;
        }
        for (TPTGrupy* g : GrupyNieOK(c)) {
            if (g->PoczatekTpz == maxStart) {
                g->OK = true;
                g->LuzujListePokryciaTerminowWPrzedziale(0, maxStart);
            } else if (g->PoczatekTpz < maxStart) {
                PrzywrocZKopii(g);
            }
        }
    }
    PrzeliczListyIMape(c, 0, MaxInt);
    return maxStart;
}

// ------------------------------------------------------------------ capacity guard

// True when the slots that reading back would commit fit into the occupancy lists of
// their resources: at every instant a resource must have as many free units as the box
// would take there (one per committed slot, counting every coverage of the resource
// in the map and the copy for the resource with the same Id).
bool PojemnoscWystarcza(const Ctx& c) {
    std::vector<std::pair<THZasob*, std::vector<std::pair<int32_t, int32_t>>>> wg;
    auto dodaj = [&](THZasob* r, int32_t a, int32_t b) {
        for (auto& e : wg)
            if (e.first == r) {
                e.second.emplace_back(a, b);
                return;
            }
        wg.push_back({r, {{a, b}}});
    };
    for (const auto& g : c.mapa->ListaPTGrup)
        for (const auto& z : g->ListaPTZasobow) {
            THZasob* r = z->Zasob();
            if (!r) continue;
            THZasob* blizniak = nullptr;
            if (z->wHStanowiska && z->wHStanowiska->wStanowiska)
                blizniak = c.wh->HPracownikByIDPracownika(z->wHStanowiska->wStanowiska->Id);
            else if (z->whPracownika && z->whPracownika->wPracownika)
                blizniak = c.wh->HStanowiskoByIDStanowiska(z->whPracownika->wPracownika->Id);
            if (blizniak && blizniak->ZnajdzUzupelnienieHPola(c.whpo)) blizniak = nullptr;
            for (const auto& t : z->ListaPokryciaTerminow) {
                if (t.Poj_Zajeta < 1 || !(t.Trozp < g->KoniecOp || t.Typ == 2) || t.Trozp >= t.Tzak) continue;
                dodaj(r, t.Trozp, t.Tzak);
                if (blizniak) dodaj(blizniak, t.Trozp, t.Tzak);
            }
        }
    for (auto& [r, sloty] : wg) {
        // The copy's resource is no candidate of the box, so nothing refreshed its list
        // for this placement: boxes taken off it since (unplaced, joined) may still be
        // counted there. A list that still reflects its boxes is left as it is.
        c.wh->OdswiezZajetosc(r);
        // Elementary pieces between the slot bounds, with how many slots cover each.
        std::vector<std::pair<int32_t, int>> zdarzenia;
        for (const auto& [a, b] : sloty) {
            zdarzenia.emplace_back(a, +1);
            zdarzenia.emplace_back(b, -1);
        }
        std::sort(zdarzenia.begin(), zdarzenia.end());
        const ListaZajetosci& L = r->Zajetosc;
        const auto& P = L.Przedzialy();
        const int64_t C = r->Pojemnosc();
        int k = 0;
        for (size_t i = 0; i + 1 < zdarzenia.size(); ++i) {
            k += zdarzenia[i].second;
            int32_t a = zdarzenia[i].first, b = zdarzenia[i + 1].first;
            if (k <= 0 || a >= b) continue;
            for (size_t j = L.PierwszyKonczacySiePo(a); j < P.size() && P[j].tRozp < b; ++j)
                if (C - P[j].LiczbaZajPrzezOp - P[j].LiczbaZajPrzezKal < k) return false;
        }
    }
    return true;
}

// ------------------------------------------------------------------ the common procedure

ResultOf_whpo_tTrwania Przydziel(THarm_RS* wh, THPole* whpo, bool test, bool koryguj, bool fwd, int32_t od,
                                 int32_t ddo) {
    ResultOf_whpo_tTrwania wynik;
    Ctx c;
    c.wh = wh;
    c.whpo = whpo;
    c.op = OpTech(whpo);
    c.test = test;
    c.koryguj = koryguj;
    c.fwd = fwd;
    c.od = od;
    c.ddo = ddo;
    c.k = &wh->Kontekst();
    wh->MapaTerminow = std::make_unique<TMapaTerminow>();
    c.mapa = wh->MapaTerminow.get();
    c.mapa->Bufor = &wh->Bufory().scalanie;
    const auto& ust = c.k->UstawieniaINI;
    const char* F = fwd ? "PHPdHS_F" : "PHPdHS_B";
    if (c.k->LogWlaczony())
        c.k->LogCzas(fmt::format("____{} - początek od: {}, ddo: {}, KorygujListeWybranychWariantow: {}", F, od, ddo,
                                    koryguj ? "true" : "false"));
    if (!whpo || !c.op || !whpo->wHProcesu) {
        wynik.OK = false;
        wh->MapaTerminow.reset();
        return wynik;
    }
    const int64_t szt = whpo->LiczbaSztuk();

    // Workstation group.
    TPTGrupy* g0 = c.mapa->DodajPTGrupy(nullptr, nullptr);
    g0->tj_Zuzyty = wh->CzasTrwaniaLacznieWykorzystanyNaHStanowiskach_2(nullptr, whpo, false);
    g0->tpz_Zuzyty = wh->CzasTrwaniaLacznieWykorzystanyNaHStanowiskach_2(nullptr, whpo, true);
    {
        std::vector<TWariantOperacji*> warianty = wh->ListaWybranychWariantow;
        for (TWariantOperacji* w : warianty) {
            if (!w || !w->wStanowiska) continue;
            THStanowisko* hs = wh->HStanowiskoByIDStanowiska(w->wStanowiska->Id);
            if (!hs) continue;
            UstawWariant(whpo, w);
            TPTZasobu* z = g0->DodajPTZasobu(hs, nullptr);
            z->pojemnosc = hs->Pojemnosc();
            z->t_doZrobienia = Clamp32(szt * w->t - g0->tj_Zuzyty);
            z->tpz_doZrobienia = SatSub(w->EwentualnyTpz(), g0->tpz_Zuzyty);
            z->koszt = w->Koszt;
            g0->maxT = std::max(g0->maxT, z->t_doZrobienia);
            g0->maxTpz = std::max(g0->maxTpz, z->tpz_doZrobienia);
            g0->maxKoszt = std::max(g0->maxKoszt, z->koszt);
            SzukajWolnych(c, hs, z, c.od, c.ddo, z->t_doZrobienia, z->tpz_doZrobienia);
        }
    }
    g0->WyznaczZbiorczaListePokryciaTerminow(c.od, c.ddo);
    if (g0->ListaPTZasobow.size() >= 2) UporzadkujStanowiska(c, g0);
    if (!g0->ListaPokryciaTerminow.empty()) {
        if (fwd) c.od = g0->ListaPokryciaTerminow.front().Trozp;
        else c.ddo = g0->ListaPokryciaTerminow.back().Tzak;
    } else {
        c.OK = false;
    }

    // Competence groups.
    if (c.OK && ust.UseHRPlanning && !wh->ListaWybranychKompetencji.empty()) {
        Log(*c.k, fwd ? "PHPdHS_F - /wyznaczanie grupy stanowisk" : "PHPdHS_B - /wyznaczanie grupy stanowisk");
        std::vector<TKompetencja*> kompetencje = wh->ListaWybranychKompetencji;
        int64_t maxTWariantow = 0;
        for (const TWariantOperacji* w : wh->ListaWybranychWariantow)
            if (w) maxTWariantow = std::max<int64_t>(maxTWariantow, w->t);
        for (TKompetencja* k : kompetencje) {
            if (!c.OK) break;
            THGrupaKompetencji* whgk = k ? wh->HGrupaKompetencjiZIndeksu(k->wGrupyKompetencji) : nullptr;
            if (!whgk) continue;
            TPTGrupy* g = c.mapa->DodajPTGrupy(whgk, k);
            g->tj_Zuzyty = wh->CzasTrwaniaLacznieWykorzystanyNaHStanowiskach_2(whgk, whpo, false);
            g->tpz_Zuzyty = wh->CzasTrwaniaLacznieWykorzystanyNaHStanowiskach_2(whgk, whpo, true);
            g->maxT = k->tWlasny < 0 ? Clamp32(szt * maxTWariantow - g->tj_Zuzyty)
                                     : Clamp32(std::max<int64_t>(0, int64_t(k->tWlasny) * szt - g->tj_Zuzyty));
            std::vector<THPracownik*> pracownicy = whgk->ListaWybranychHPracownikow;
            for (THPracownik* p : pracownicy) {
                TKompetencja* kp = wh->KompetencjaPracownikaZIndeksu(p->wPracownika, whgk->wGrupyKompetencji);
                TPTZasobu* z = g->DodajPTZasobu(nullptr, p);
                z->WDSort2 = kp ? kp->LiczbaLubPriorytet : 0;
                z->pojemnosc = p->Pojemnosc();
                z->t_doZrobienia = (!kp || kp->tWlasny < 0) ? g->maxT : Clamp32(int64_t(kp->tWlasny) * szt - g->tj_Zuzyty);
                z->tpz_doZrobienia = (!kp || kp->tpzWlasny < 0) ? SatSub(Setup(whpo), g->tpz_Zuzyty)
                                                                 : SatSub(kp->tpzWlasny, g->tpz_Zuzyty);
                g->maxTpz = std::max(g->maxTpz, z->tpz_doZrobienia);
                SzukajWolnych(c, p, z, c.od, c.ddo, z->t_doZrobienia, z->tpz_doZrobienia);
            }
            g->WyznaczZbiorczaListePokryciaTerminow(c.od, c.ddo);
            if (g->ListaPTZasobow.size() >= 2) UporzadkujPracownikow(c, g);
            std::vector<TPTZasobu*> bezTerminow;
            for (auto& z : g->ListaPTZasobow)
                if (z->ListaPokryciaTerminow.empty()) bezTerminow.push_back(z.get());
            for (TPTZasobu* z : bezTerminow) UsunZasob(c, z);
            if (g->ListaPokryciaTerminow.empty()) c.OK = false;
        }
    }

    // Dependent groups.
    if (c.OK) {
        Log(*c.k, fwd ? "PHPdHS_F - /tworzenie grup zasobów dodatkowych" : "PHPdHS_B - /tworzenie grup zasobów dodatkowych");
        std::vector<TPTGrupy*> zalezne;
        for (auto& g : c.mapa->ListaPTGrup)
            if (g->Zalezna) zalezne.push_back(g.get());
        for (TPTGrupy* g : zalezne) {
            TStanowisko* master = g->wHGrupyK->wGrupyKompetencji ? g->wHGrupyK->wGrupyKompetencji->ZasobNadrzedny : nullptr;
            for (auto& z : g0->ListaPTZasobow)
                if (master && z->wHStanowiska && z->wHStanowiska->wStanowiska == master) z->wPTGrupyZaleznej = g;
        }
        c.lwkLokalna = wh->ListaWybranychKompetencji;
        c.mapa->UsunPTGrupyZalezneOdUsunietychPTZasobow(c.Lwk());
        std::vector<TPTGrupy*> zbedne;
        for (auto& g : c.mapa->ListaPTGrup)
            if (g.get() != g0 && g->maxT == 0 && g->tj_Zuzyty > 0 && g->tpz_Zuzyty >= Setup(whpo)) zbedne.push_back(g.get());
        for (TPTGrupy* g : zbedne) UsunGrupe(c, g);

        // The first group's list over the whole axis; od (forwards) or ddo (backwards)
        // from the first (last) slots of all groups.
        c.mapa->WyznaczZbiorczeListyPokryciaTerminow_wPTGrupach();
        if (fwd) {
            int32_t nowe = c.od;
            for (auto& g : c.mapa->ListaPTGrup)
                if (!g->ListaPokryciaTerminow.empty()) nowe = std::max(nowe, g->ListaPokryciaTerminow.front().Trozp);
            c.od = nowe;
            c.mapa->UsunTerminyPrzedOd(c.od);
        } else {
            int32_t nowe = c.ddo;
            for (auto& g : c.mapa->ListaPTGrup)
                if (!g->ListaPokryciaTerminow.empty()) nowe = std::min(nowe, g->ListaPokryciaTerminow.back().Tzak);
            c.ddo = nowe;
            c.mapa->UsunTerminyPoDdo(c.ddo);
        }
        PrzeliczListyIMape(c, c.od, c.ddo);
    }

    // Duplicates, surplus, order of groups, empty resources.
    if (c.OK) {
        c.mapa->UzupelnijListyDuplikatownaPTZasobach();
        PrzeliczNadwyzki(c);
        int64_t dl = c.mapa->WyznaczZbiorczaMapePokryciaTerminow();
        c.mapa->SortujWgNadwyzki(wh, test);
        if (c.mapa->ListaPokryciaTerminow.empty() || dl <= 0) {
            c.OK = false;
        } else {
            if (UsunPusteZasoby(c)) {
                PrzeliczNadwyzki(c);
                c.mapa->UsunPTGrupyZalezneOdUsunietychPTZasobow(c.Lwk());
                c.mapa->WyznaczZbiorczaMapePokryciaTerminow();
            }
            if (c.mapa->ListaPTGrup.size() >= 2) {
                int32_t m = 0;
                for (auto& g : c.mapa->ListaPTGrup)
                    if (JestGrupaStanowisk(g.get())) {
                        g->ObliczMaxT();
                        m = g->maxT;
                    }
                for (auto& g : c.mapa->ListaPTGrup)
                    if (!JestGrupaStanowisk(g.get()))
                        g->maxT = (g->wk && g->wk->tWlasny >= 0)
                                      ? Clamp32(std::max<int64_t>(0, szt * g->wk->tWlasny - g->tj_Zuzyty))
                                      : m;
            }
        }
        Log(*c.k, fwd ? "PHPdHS_F - /działania grupa A " : "PHPdHS_B - /działania grupa A ");
    }

    // The one-resource rule for Lmax 1.
    if (koryguj && c.OK) {
        std::vector<TPTGrupy*> grupy;
        for (auto& g : c.mapa->ListaPTGrup) grupy.push_back(g.get());
        for (TPTGrupy* g : grupy) {
            bool istnieje = false;
            for (auto& gg : c.mapa->ListaPTGrup) istnieje = istnieje || gg.get() == g;
            if (!istnieje) continue;
            ParametryGrupy P = Parametry(g, c.op);
            if (P.ZamianaZasobow || P.Lmax != 1 || g->Zalezna || g->ListaPTZasobow.empty()) continue;
            size_t zostaje = std::min<size_t>(static_cast<size_t>(P.Lmax), g->ListaPTZasobow.size());
            while (g->ListaPTZasobow.size() > zostaje) {
                TPTZasobu* z = g->ListaPTZasobow.back().get();
                if (c.k->LogWlaczony()) c.k->LogTekst(", usuwanie nadmiarowego wptz ze względu na LMax: " + z->IdZasobu);
                UsunZasob(c, z);
            }
            for (auto& z : g->ListaPTZasobow) {
                std::vector<TPTZasobu*> dup = z->ListaDuplikatow;
                for (TPTZasobu* d : dup) UsunZasob(c, d);
            }
        }
        c.mapa->UsunPTGrupyZalezneOdUsunietychPTZasobow(c.Lwk());
        c.mapa->WyznaczZbiorczaMapePokryciaTerminow();
    }
    // Every group's maxT from its remaining resources, and maxTpz likewise: a setup
    // maximum left from a removed resource would ask the remaining ones for setup they
    // do not have and fail every base slot.
    for (auto& g : c.mapa->ListaPTGrup) {
        g->ObliczMaxT();
        int32_t m = 0;
        for (const auto& z : g->ListaPTZasobow) m = std::max(m, z->tpz_doZrobienia);
        g->maxTpz = m;
    }
    Log(*c.k, fwd ? "PHPdHS_F - /usuwanie zasobów nadmiarowych dla Lmax " : "PHPdHS_B - /usuwanie zasobów nadmiarowych dla Lmax ");

    // Setup and processing.
    int32_t tjWynik = 0;
    if (c.OK) {
        if (fwd) {
            int32_t odP = ust.UseSetupTimes ? PrzydzialTpzForward(c) : c.od;
            if (c.OK) tjWynik = PrzydzialTjForward(c, odP);
        } else {
            int32_t poczatekTj = c.ddo;
            bool wszystko = true;
            tjWynik = PrzydzialTjBackward(c, poczatekTj, wszystko);
            if (c.OK && ust.UseSetupTimes && wszystko) PrzydzialTpzBackward(c, poczatekTj);
            // Backwards no end of processing is fixed per group: every reserved slot
            // up to the bound counts when reading back.
            for (auto& g : c.mapa->ListaPTGrup) g->KoniecOp = MaxInt;
        }
        c.mapa->UsunPTRezerwacjeTerminow(false);
        if (c.k->LogWlaczony())
            c.k->LogTekst(std::string(fwd ? "PHPdHS_F - /obliczanie końca operacji " : "PHPdHS_B - /obliczanie początku operacji i początku tpz ") +
                            "------------------------------------------------------------");
    }

    // Clean-up before reading back.
    if (c.OK) {
        UsunPusteZasoby(c);
        for (auto& g : c.mapa->ListaPTGrup) g->WyznaczZbiorczaListePokryciaTerminow(0, MaxInt);
        for (auto& g : c.mapa->ListaPTGrup)
            for (auto& z : g->ListaPTZasobow) {
                auto& l = z->ListaPokryciaTerminow;
                l.erase(std::remove_if(l.begin(), l.end(), [](const TTermin& t) { return t.Poj_Zajeta == 0; }), l.end());
            }
        for (auto& g : c.mapa->ListaPTGrup) {
            std::vector<TPTZasobu*> puste;
            for (auto& z : g->ListaPTZasobow)
                if (z->ListaPokryciaTerminow.empty()) puste.push_back(z.get());
            for (TPTZasobu* z : puste) {
                if (c.k->LogWlaczony()) c.k->LogTekst(", usuwanie wptz (3): " + z->IdZasobu);
                UsunZasob(c, z);
            }
        }
        PrzeliczListyIMape(c, 0, MaxInt);
        Log(*c.k, fwd ? "PHPdHS_F - /rezerwacja terminów do Lmax " : "PHPdHS_B - /rezerwacja terminów do Lmax ");
    }

    // The capacity guard (see the file comment).
    if (c.OK && !PojemnoscWystarcza(c)) {
        c.OK = false;
        Log(*c.k, "PHPdHS - przekroczenie pojemności zasobu: przydział odrzucony");
    }

    // Reading back. It runs first without writing anything; the final OK test comes
    // next, and only an OK result is written (a second run that writes): a result that
    // fails the final test leaves no slots on any resource.
    // Processing the used workstations still lack after this call (see the reading back);
    // not counted when the workstations share the work (automatic efficiency or
    // interchangeable resources).
    std::optional<int64_t> brakStanowisk;
    if (c.op && !c.op->WydajnoscAuto && !c.op->ZamianaZasobow) brakStanowisk = 0;
    // Slots read back per resource (test reading only), for the pause check below.
    SlotyZasobow odczytane;
    const bool tylkoPrzerwy = c.op && c.op->Resumability && !c.op->Preemption;
    auto odczyt = [&](const bool test) {
        wynik.poczatekTj = wynik.PoczatekTpz = c.ddo;
        wynik.koniec = c.od;
        wynik.tpzZuzyty = 0;
        wynik.czasTrwania = wynik.czasTrwaniaZTpz = 0;
        int32_t boxStart = MaxInt, boxEnd = 0;
        bool cos = false;
        std::vector<std::pair<THZasob*, TUzupelnienieHPola*>> nowe;  // supplements made here
        for (auto& gp : c.mapa->ListaPTGrup) {
            TPTGrupy* g = gp.get();
            if (!test) {
                whpo->PrzesunieteNaStanowisku = SatSub(g->KoniecOp, c.od);
            }
            if (JestGrupaStanowisk(g)) {
                g->ObliczMaxT();
            } else {
                int64_t maxTW = 0;
                for (const TWariantOperacji* w : wh->ListaWybranychWariantow)
                    if (w) maxTW = std::max<int64_t>(maxTW, w->t);
                g->maxT = (g->wk && g->wk->tWlasny >= 0)
                              ? Clamp32(std::max<int64_t>(0, szt * g->wk->tWlasny - g->tj_Zuzyty))
                              : Clamp32(szt * maxTW - g->tj_Zuzyty);
            }
            int64_t gTpz = 0, gTj = 0, gDlZ = 0;
            int32_t gStart = c.ddo, gKoniec = c.od;
            if (c.od < c.ddo) {
                for (auto& zp : g->ListaPTZasobow) {
                    TPTZasobu* z = zp.get();
                    if (z->ListaPokryciaTerminow.empty()) continue;
                    THZasob* r = z->Zasob();
                    if (!r) continue;
                    if (z->wHStanowiska) UstawWariant(whpo, WariantStanowiska(c, z->wHStanowiska));
                    TUzupelnienieHPola* u = nullptr;
                    if (!test) {
                        // One supplement per resource: a resource seen twice in
                        // the map (two variants on one workstation, or a worker in two
                        // groups) gets its slots in the supplement made first.
                        for (auto& e : nowe)
                            if (e.first == r) u = e.second;
                        if (!u) {
                            r->ListaHPol.push_back(whpo);
                            u = r->DodajUzupelnienie(whpo, g->wk, g->wHGrupyK);
                            u->ListaZajmowanychTerminow.clear();
                            if (g->wk) u->IdGrupyZasobowCorvane = g->wk->IdGrupyZasobowOperacji;
                            nowe.emplace_back(r, u);
                        }
                    }
                    int64_t zTj = 0;
                    bool zUzyty = false;
                    std::vector<std::pair<int32_t, int32_t>>* sloty = nullptr;
                    if (test && tylkoPrzerwy) sloty = &odczytane.emplace_back(r, std::vector<std::pair<int32_t, int32_t>>{}).second;
                    for (const auto& t : z->ListaPokryciaTerminow) {
                        if (t.Poj_Zajeta < 1 || !(t.Trozp < g->KoniecOp || t.Typ == 2)) continue;
                        zTj += t.tjZuzyty;
                        zUzyty = true;
                        if (sloty) sloty->push_back({t.Trozp, t.Tzak});
                        if (t.Typ == 2) {
                            gTpz += t.Dlugosc();
                            gStart = std::min(gStart, t.Trozp);
                        } else if (t.Typ == 1) {
                            gStart = std::min(gStart, t.Trozp);
                        }
                        gTj += t.tjZuzyty;
                        gDlZ += t.Dlugosc();
                        gKoniec = std::max(gKoniec, t.Tzak);
                        wynik.tpzZuzyty = std::max<int32_t>(wynik.tpzZuzyty, Clamp32(gTpz));
                        if (!test) {
                            u->ListaZajmowanychTerminow.push_back(t);
                            boxStart = std::min(boxStart, t.Trozp);
                            boxEnd = std::max(boxEnd, t.Tzak);
                            cos = true;
                        }
                    }
                    // A workstation that took part but got less processing than its variant
                    // asks for leaves the box incomplete, even when the workers (with more
                    // efficient calendars) did all of theirs within the same window.
                    if (test && brakStanowisk && zUzyty && JestGrupaStanowisk(g))
                        *brakStanowisk = std::max<int64_t>(*brakStanowisk, int64_t(z->t_doZrobienia) - zTj);
                }
            }
            int32_t gPoczTj = SatAdd(gStart, gTpz);
            wynik.PoczatekTpz = std::min(wynik.PoczatekTpz, gStart);
            wynik.poczatekTj = std::min(wynik.poczatekTj, gPoczTj);
            wynik.koniec = std::max(wynik.koniec, gKoniec);
            wynik.czasTrwaniaZTpz = std::max<int32_t>(wynik.czasTrwaniaZTpz, Clamp32(gDlZ));
            wynik.czasTrwania = std::max<int32_t>(wynik.czasTrwania, Clamp32(gDlZ - gTpz));
            (void)gTj;
        }
        // The supplements' slots go into the resources' occupancy lists (one unit each);
        // the same resource seen as a worker (or a workstation) gets a copy.
        if (!test) {
            for (auto& [r, u] : nowe) {
                r->DodajDoListyZajetosci(whpo, u, r->Zajetosc, 1);
                wh->ZapiszWkladZajetosci(r, whpo, u);
            }
            for (auto& [r, u] : nowe) {
                THZasob* blizniak = nullptr;
                if (auto* hs = dynamic_cast<THStanowisko*>(r); hs && hs->wStanowiska)
                    blizniak = wh->HPracownikByIDPracownika(hs->wStanowiska->Id);
                else if (auto* hp = dynamic_cast<THPracownik*>(r); hp && hp->wPracownika)
                    blizniak = wh->HStanowiskoByIDStanowiska(hp->wPracownika->Id);
                if (!blizniak || blizniak->ZnajdzUzupelnienieHPola(whpo)) continue;
                blizniak->ListaHPol.push_back(whpo);
                TUzupelnienieHPola* u2 = blizniak->DodajUzupelnienie(whpo, nullptr, u->whGrupyKompetencji);
                u2->ListaZajmowanychTerminow = u->ListaZajmowanychTerminow;
                u2->IdGrupyZasobowCorvane = u->IdGrupyZasobowCorvane;
                blizniak->DodajDoListyZajetosci(whpo, u2, blizniak->Zajetosc, 1);
                wh->ZapiszWkladZajetosci(blizniak, whpo, u2);
            }
        }
        wynik.tjZuzyty = tjWynik;
        if (!test && cos) {
            whpo->SettRozp(boxStart);
            whpo->tZak = boxEnd;
        }
    };
    if (c.OK) odczyt(true);
    if (c.OK && brakStanowisk) wynik.tjBrakGrup = Clamp32(*brakStanowisk);
    if (c.OK && tylkoPrzerwy)
        if (auto pauza = PierwszaPauza(odczytane, fwd)) {
            wynik.PauzaOd = pauza->first;
            wynik.PauzaDo = pauza->second;
        }
    if (c.OK)
        for (auto& g : c.mapa->ListaPTGrup) {
            wynik.tjZuzytyGrup = std::max(wynik.tjZuzytyGrup, g->tj_BiezacyZuzyty);
            if (g->wk && g->wk->tWlasny >= 0 && !g->wk->WydajnoscAuto) {
                int64_t brak = int64_t(whpo->LiczbaSztuk()) * g->wk->tWlasny - g->tj_Zuzyty;
                wynik.tjBrakGrup = std::max(wynik.tjBrakGrup, Clamp32(brak));
            }
        }
    if (c.OK && !Podzielna(c.op) && whpo->wWariantu && wynik.tjZuzyty < whpo->wWariantu->t) c.OK = false;
    if (c.OK && !test) odczyt(false);
    if (c.OK && !test) {
        whpo->SettRozp(wynik.PoczatekTpz);
        whpo->tZak = wynik.koniec;
        whpo->tjZuzyty = wynik.tjZuzyty;
        whpo->tpzZuzyty = wynik.tpzZuzyty;
        if (whpo->wWariantu && whpo->wWariantu->wStanowiska)
            if (THStanowisko* hs = wh->HStanowiskoByIDStanowiska(whpo->wWariantu->wStanowiska->Id))
                whpo->wHStanowiska = hs;
        whpo->PozWstaw = 188;
        whpo->PozOdniesienia = fwd ? "rozdział na zasoby FWD" : "rozdział na zasoby BWD";
        whpo->Ustawione = true;
        Log(*c.k, fwd ? "PHPdHS_F - przydział i końcówka ok" : "PHPdHS_B - przydział i końcówka ok");
    }
    if (!c.OK) {
        wynik.OK = false;
        wynik.tjZuzyty = 0;
        wynik.tpzZuzyty = 0;
        if (wynik.PoczatekTpz == 0 && wynik.koniec == 0) {
            wynik.PoczatekTpz = wynik.poczatekTj = c.ddo;
            wynik.koniec = c.od;
        }
    } else {
        wynik.OK = true;
    }
    wh->MapaTerminow.reset();
    return wynik;
}

}  // namespace

THarm_RS::FunkcjaPrzydzialu THarm_RS::PrzedPrzydzialem = nullptr;

ResultOf_whpo_tTrwania THarm_RS::PrzydzielHPoleDoHStanowiskForward(THPole* whpo, bool test,
                                                                   bool KorygujListeWybranychWariantow, int32_t od,
                                                                   const THPole_B* whpoB_ogr,
                                                                   const std::vector<THPole_B>*) {
    int32_t ddo = (whpoB_ogr && !KorygujListeWybranychWariantow) ? whpoB_ogr->tRozp : MaxInt;
    try {
        if (PrzedPrzydzialem) PrzedPrzydzialem(*this, *whpo);
        return Przydziel(this, whpo, test, KorygujListeWybranychWariantow, true, od, ddo);
    } catch (const BladDanych&) {
        // A data error is a failed allocation; internal faults go on to the schedule's handler.
        Log(Kontekst(), "--------------------------------------------- błąd ----------PHPdHsF-------------------------");
        MapaTerminow.reset();
        ResultOf_whpo_tTrwania r;
        r.OK = false;
        return r;
    }
}

ResultOf_whpo_tTrwania THarm_RS::PrzydzielHPoleDoHStanowiskBackward(THPole* whpo, bool test,
                                                                    bool KorygujListeWybranychWariantow, bool,
                                                                    int32_t ddo, const THPole_B* whpoB_ogr,
                                                                    const std::vector<THPole_B>*) {
    int32_t od = (whpoB_ogr && !KorygujListeWybranychWariantow) ? whpoB_ogr->tZak : 0;
    try {
        if (PrzedPrzydzialem) PrzedPrzydzialem(*this, *whpo);
        return Przydziel(this, whpo, test, KorygujListeWybranychWariantow, false, od, ddo);
    } catch (const BladDanych&) {
        // A data error is a failed allocation; internal faults go on to the schedule's handler.
        Log(Kontekst(), "--------------------------------------------- błąd ----------PHPdHsB-------------------------");
        MapaTerminow.reset();
        ResultOf_whpo_tTrwania r;
        r.OK = false;
        return r;
    }
}

namespace placement {

// Whether a calendar break of one of `zasoby` covers every moment of [a, b): a break
// interval is one in which the calendar takes capacity of the resource.
static bool PrzerwaPokrywa(const SlotyZasobow& zasoby,
                    int32_t a, int32_t b) {
    int32_t t = a;
    while (t < b) {
        int32_t dalej = t;
        for (const auto& [r, sloty] : zasoby) {
            const ListaZajetosci& l = r->Zajetosc;
            size_t i = l.Indeks(t);
            // Consecutive break intervals of this resource from t on.
            int32_t k = t;
            while (i < l.Rozmiar() && l[i].tRozp <= k && l[i].LiczbaZajPrzezKal > 0 && k < b) {
                k = l[i].tZak;
                ++i;
            }
            dalej = std::max(dalej, k);
        }
        if (dalej <= t) return false;
        t = dalej;
    }
    return true;
}

// The first pause (forwards: the earliest; backwards: the latest) of any resource's slots
// that no break covers, or nothing.
std::optional<std::pair<int32_t, int32_t>> PierwszaPauza(SlotyZasobow& zasoby, bool fwd) {
    std::optional<std::pair<int32_t, int32_t>> wynik;
    for (auto& [r, sloty] : zasoby) {
        std::sort(sloty.begin(), sloty.end());
        int32_t koniec = sloty.empty() ? 0 : sloty.front().second;
        for (const auto& [a, b] : sloty) {
            if (a > koniec && !PrzerwaPokrywa(zasoby, koniec, a)) {
                std::pair<int32_t, int32_t> p{koniec, a};
                if (!wynik || (fwd ? p.first < wynik->first : p.second > wynik->second)) wynik = p;
                if (fwd) break;
            }
            koniec = std::max(koniec, b);
        }
    }
    return wynik;
}


// The pause of an operation's committed slots (every part of it in its process).
std::optional<std::pair<int32_t, int32_t>> PauzaOperacji(const THPole* whpo, bool fwd) {
    SlotyZasobow zasoby;
    if (!whpo || !whpo->wHProcesu) return std::nullopt;
    for (const auto& p : whpo->wHProcesu->ListaHPol) {
        if (p->wOperacjiZ != whpo->wOperacjiZ) continue;
        for (const TUzupelnienieHPola* u : p->ListaUzupelnien) {
            if (!u->wHZasob) continue;
            auto it = std::find_if(zasoby.begin(), zasoby.end(), [&](const auto& e) { return e.first == u->wHZasob; });
            if (it == zasoby.end()) it = zasoby.insert(zasoby.end(), {u->wHZasob, {}});
            for (const TTermin& t : u->ListaZajmowanychTerminow) it->second.push_back({t.Trozp, t.Tzak});
        }
    }
    return PierwszaPauza(zasoby, fwd);
}

}  // namespace placement

}  // namespace zorv
