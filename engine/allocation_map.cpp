// Resource-level allocation, stage 1: the coverage map of the box. A coverage group per
// resource group the operation needs (the alternative workstations, then every required
// competence group, with dependent groups tied to their master workstations), in each
// the free slots of every candidate resource; the candidates ordered by the variant-choice
// rule, the groups by their surplus; resources and groups that cannot take part removed.
#include <algorithm>
#include <fmt/format.h>

#include "engine/allocation_internal.h"
#include "util/random.h"

namespace zorv::placement {

// Returns nullptr when the workstation or the operation is missing, or when no variant matches.
// Matching compares the underlying workstation (wStanowiska), not the coverage object. The
// schedule's selected variants are searched first and null entries are skipped; the first match in
// either list wins.
TWariantOperacji* WariantStanowiska(const StanPrzydzialu& c, const THStanowisko* hs) {
    if (!hs || !c.op) return nullptr;
    for (TWariantOperacji* w : c.wh->ListaWybranychWariantow)
        if (w && w->wStanowiska == hs->wStanowiska) return w;
    for (const auto& w : c.op->ListaWariantow)
        if (w->wStanowiska == hs->wStanowiska) return w.get();
    return nullptr;
}

namespace {

// Removes a resource from the schedule's selected lists (when correcting).
void UsunZWybranych(StanPrzydzialu& c, TPTZasobu* z) {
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

}  // namespace

// Removes a resource coverage from its group (and from the selected lists when
// correcting); a dependent group attached to it loses its master link.
void UsunZasob(StanPrzydzialu& c, TPTZasobu* z) {
    // The group is read before anything is unlinked. Every group's reservations that point at z
    // are cleared before z is taken out of its group, so no reservation keeps a pointer to the
    // dropped coverage.
    TPTGrupy* g = z->wPTGrupy;
    UsunZWybranych(c, z);
    for (auto& gg : c.mapa->ListaPTGrup)
        for (auto& r : gg->ListaRezerwacjiTerminow)
            if (r->wPTZasobu == z) r->wPTZasobu = nullptr;
    g->UsunPTzasob(z);
}

namespace {

// Removes a group from the map, unlinking everything that points at it.
void UsunGrupe(StanPrzydzialu& c, TPTGrupy* g) {
    // Duplicate links go both ways. Each of g's resources is first erased from the duplicate lists
    // of its copies in other groups.
    for (auto& z : g->ListaPTZasobow)
        for (TPTZasobu* d : z->ListaDuplikatow) {
            auto& l = d->ListaDuplikatow;
            l.erase(std::remove(l.begin(), l.end(), z.get()), l.end());
        }
    // Every group in the map is scanned. Dependent-group links to g are cleared, and so are
    // reservations on any of g's resources, before g is erased.
    for (auto& gg : c.mapa->ListaPTGrup) {
        for (auto& z : gg->ListaPTZasobow)
            if (z->wPTGrupyZaleznej == g) z->wPTGrupyZaleznej = nullptr;
        for (auto& r : gg->ListaRezerwacjiTerminow)
            if (r->wPTZasobu && r->wPTZasobu->wPTGrupy == g) r->wPTZasobu = nullptr;
    }
    // Only the first entry that owns g is erased, after which the loop returns at once.
    auto& l = c.mapa->ListaPTGrup;
    for (size_t i = 0; i < l.size(); ++i)
        if (l[i].get() == g) {
            l.erase(l.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

}  // namespace

// Group lists (dependent groups first, since a master takes its dependent group's
// list into its own) over [od, ddo), then the map.
int64_t PrzeliczListyIMape(StanPrzydzialu& c, int32_t od, int32_t ddo) {
    for (auto& g : c.mapa->ListaPTGrup)
        if (g->Zalezna) g->WyznaczZbiorczaListePokryciaTerminow(od, ddo);
    for (auto& g : c.mapa->ListaPTGrup)
        if (!g->Zalezna) g->WyznaczZbiorczaListePokryciaTerminow(od, ddo);
    // The returned value is the map's length as computed over the freshly built group lists.
    return c.mapa->WyznaczZbiorczaMapePokryciaTerminow();
}

namespace {

// Computes every group's surplus in two stages: dependent groups first, then the rest. Each
// group's list is rebuilt over the current [od, ddo) before its surplus. A negative surplus is
// only logged, because it means the operation cannot be planned in that group; the group itself
// stays in the map.
void PrzeliczNadwyzki(StanPrzydzialu& c) {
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

}  // namespace

// Removes every resource coverage with an empty list; true when one was removed.
bool UsunPusteZasoby(StanPrzydzialu& c) {
    bool usunieto = false;
    for (auto& g : c.mapa->ListaPTGrup) {
        // Empty coverages are collected first and removed afterwards, since UsunZasob changes
        // ListaPTZasobow while it is being walked.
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

namespace {

// Order of the candidate resources of a group.
void PriorytetZasobuKtoryByl(StanPrzydzialu& c, TPTGrupy* g) {
    // Only options 1 and 2 move resources. Neighbours are the box's previous boxes forwards and
    // its next boxes backwards.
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
        // stable_partition brings the preferred resources to the front while keeping the existing
        // order within both parts.
        std::stable_partition(g->ListaPTZasobow.begin(), g->ListaPTZasobow.end(),
                              [&](const std::unique_ptr<TPTZasobu>& z) { return preferowany(z.get()); });
    }
    // WDSort2 becomes the resource's position after the partition for every option, replacing
    // whatever value it held.
    for (size_t i = 0; i < g->ListaPTZasobow.size(); ++i) g->ListaPTZasobow[i]->WDSort2 = static_cast<int32_t>(i);
}

void SortujZasoby(TPTGrupy* g) {
    // Sorts lexicographically and ascending by Kr1, then Kr2, then Kr3. For example, (2,5,1) goes
    // before (2,7,0). Resources with equal keys keep their current order.
    std::stable_sort(g->ListaPTZasobow.begin(), g->ListaPTZasobow.end(), [](const auto& a, const auto& b) {
        if (a->Kr1 != b->Kr1) return a->Kr1 < b->Kr1;
        if (a->Kr2 != b->Kr2) return a->Kr2 < b->Kr2;
        return a->Kr3 < b->Kr3;
    });
}

// An operation that pauses only over calendar breaks is ranked by where it can run so:
// the resource's occupancy list tells breaks from other work.
const ListaZajetosci* ListaTylkoPrzerw(const StanPrzydzialu& c, const TPTZasobu* z) {
    // The occupancy list is given only for an operation that is resumable but not preemptive, and
    // only when the coverage has a resource; otherwise nullptr is returned.
    if (!c.op || !c.op->Resumability || c.op->Preemption) return nullptr;
    const THZasob* r = z->Zasob();
    return r ? &r->Zajetosc : nullptr;
}

void UporzadkujStanowiska(StanPrzydzialu& c, TPTGrupy* g) {
    const auto& u = c.k->UstawieniaINI;
    int sposob = u.SposobWyboruWariantuOperacji;
    // The indicators and the preference partition are computed only for ways 1 and 2. Ways 0 and
    // others keep the candidates' incoming order as the base for the sort.
    if (sposob == 1 || sposob == 2) {
        for (auto& z : g->ListaPTZasobow) {
            z->ObliczWskaznik1(SatAdd(z->t_doZrobienia, z->tpz_doZrobienia), c.fwd, ListaTylkoPrzerw(c, z.get()));
            z->ObliczWskaznik3(u);
        }
        PriorytetZasobuKtoryByl(c, g);
    }
    for (auto& z : g->ListaPTZasobow) {
        // Way 0 orders by random keys. Way 1 ranks by WDSort1, then WDSort3, then the partitioned
        // position. Way 2 swaps the first two keys. Any other way sets all keys to zero, so the
        // stable sort leaves the order unchanged.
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

void UporzadkujPracownikow(StanPrzydzialu& c, TPTGrupy* g) {
    // Workers are ranked by WDSort1 alone. With Kr2 and Kr3 at zero, ties fall back to the order
    // left by the preference partition.
    for (auto& z : g->ListaPTZasobow) {
        z->ObliczWskaznik1(SatAdd(z->t_doZrobienia, z->tpz_doZrobienia), c.fwd, ListaTylkoPrzerw(c, z.get()));
        z->Kr1 = z->WDSort1;
        z->Kr2 = z->Kr3 = 0;
    }
    PriorytetZasobuKtoryByl(c, g);
    SortujZasoby(g);
}

// The direction of the search follows c.fwd. The free slots are written into z's own coverage
// list.
void SzukajWolnych(const StanPrzydzialu& c, THZasob* r, TPTZasobu* z, int32_t od, int32_t ddo, int32_t tj, int32_t tpz) {
    if (c.fwd)
        r->WyznaczSameTerminyDostepnosci_wPrzedziale_dlaOperacji_Forward(z->ListaPokryciaTerminow, c.whpo, od, ddo, tj,
                                                                         tpz, 1);
    else
        r->WyznaczSameTerminyDostepnosci_wPrzedziale_dlaOperacji_Backward(z->ListaPokryciaTerminow, c.whpo, od, ddo,
                                                                          tj, tpz, 1);
}

}  // namespace

// ------------------------------------------------------------------ building the map

TPTGrupy* BudujGrupeStanowisk(StanPrzydzialu& c) {
    THarm_RS* wh = c.wh;
    THPole* whpo = c.whpo;
    const int64_t szt = whpo->LiczbaSztuk();
    // Both null arguments mark this group as the workstation group (JestGrupaStanowisk).
    TPTGrupy* g0 = c.mapa->DodajPTGrupy(nullptr, nullptr);
    g0->tj_Zuzyty = wh->CzasTrwaniaLacznieWykorzystanyNaHStanowiskach_2(nullptr, whpo, false);
    g0->tpz_Zuzyty = wh->CzasTrwaniaLacznieWykorzystanyNaHStanowiskach_2(nullptr, whpo, true);
    std::vector<TWariantOperacji*> warianty = wh->ListaWybranychWariantow;
    for (TWariantOperacji* w : warianty) {
        if (!w || !w->wStanowiska) continue;
        THStanowisko* hs = wh->HStanowiskoByIDStanowiska(w->wStanowiska->Id);
        if (!hs) continue;
        // The box is switched to variant w before this candidate's figures and slots are computed,
        // because the slot search is given the box itself.
        UstawWariant(whpo, w);
        TPTZasobu* z = g0->DodajPTZasobu(hs, nullptr);
        z->pojemnosc = hs->Pojemnosc();
        // Processing left equals pieces times the variant's time minus what is already used. For
        // example, 10 pieces × 30 − 120 used = 180.
        z->t_doZrobienia = Clamp32(szt * w->t - g0->tj_Zuzyty);
        // Setup left is the variant's setup (taking UseSetupTimes into account) minus the setup
        // already used, using saturating subtraction.
        z->tpz_doZrobienia = SatSub(w->EwentualnyTpz(wh->Kontekst().UstawieniaINI.UseSetupTimes), g0->tpz_Zuzyty);
        z->koszt = w->Koszt;
        // The group's maxima are the largest figures among its candidates.
        g0->maxT = std::max(g0->maxT, z->t_doZrobienia);
        g0->maxTpz = std::max(g0->maxTpz, z->tpz_doZrobienia);
        g0->maxKoszt = std::max(g0->maxKoszt, z->koszt);
        SzukajWolnych(c, hs, z, c.od, c.ddo, z->t_doZrobienia, z->tpz_doZrobienia);
    }
    g0->WyznaczZbiorczaListePokryciaTerminow(c.od, c.ddo);
    // Ordering is done only when there are at least two candidates. The group's slot list was
    // built before that, and ordering does not change it.
    if (g0->ListaPTZasobow.size() >= 2) UporzadkujStanowiska(c, g0);
    if (!g0->ListaPokryciaTerminow.empty()) {
        if (c.fwd) c.od = g0->ListaPokryciaTerminow.front().Trozp;
        else c.ddo = g0->ListaPokryciaTerminow.back().Tzak;
    } else {
        c.OK = false;
    }
    return g0;
}

void BudujGrupyKompetencji(StanPrzydzialu& c) {
    THarm_RS* wh = c.wh;
    THPole* whpo = c.whpo;
    const int64_t szt = whpo->LiczbaSztuk();
    Log(*c.k, c.fwd ? "PHPdHS_F - /wyznaczanie grupy stanowisk" : "PHPdHS_B - /wyznaczanie grupy stanowisk");
    std::vector<TKompetencja*> kompetencje = wh->ListaWybranychKompetencji;
    int64_t maxTWariantow = 0;
    // Competence groups without their own time take the longest processing time among the selected
    // variants.
    for (const TWariantOperacji* w : wh->ListaWybranychWariantow)
        if (w) maxTWariantow = std::max<int64_t>(maxTWariantow, w->t);
    for (TKompetencja* k : kompetencje) {
        // Once one group has failed, the remaining competence requirements get no groups.
        if (!c.OK) break;
        THGrupaKompetencji* whgk = k ? wh->HGrupaKompetencjiZIndeksu(k->wGrupyKompetencji) : nullptr;
        if (!whgk) continue;
        TPTGrupy* g = c.mapa->DodajPTGrupy(whgk, k);
        g->tj_Zuzyty = wh->CzasTrwaniaLacznieWykorzystanyNaHStanowiskach_2(whgk, whpo, false);
        g->tpz_Zuzyty = wh->CzasTrwaniaLacznieWykorzystanyNaHStanowiskach_2(whgk, whpo, true);
        // A negative tWlasny means the requirement has no time of its own, so pieces × longest
        // variant time − used is taken. Otherwise own time × pieces − used is taken, floored at 0.
        // For example, 5 × 10 − 20 = 30.
        g->maxT = k->tWlasny < 0 ? Clamp32(szt * maxTWariantow - g->tj_Zuzyty)
                                 : Clamp32(std::max<int64_t>(0, int64_t(k->tWlasny) * szt - g->tj_Zuzyty));
        std::vector<THPracownik*> pracownicy = whgk->ListaWybranychHPracownikow;
        for (THPracownik* p : pracownicy) {
            TKompetencja* kp = wh->KompetencjaPracownikaZIndeksu(p->wPracownika, whgk->wGrupyKompetencji);
            TPTZasobu* z = g->DodajPTZasobu(nullptr, p);
            // This priority lasts only for a group with a single worker. With two or more workers,
            // the ordering replaces it with the position after the preference partition.
            z->WDSort2 = kp ? kp->LiczbaLubPriorytet : 0;
            z->pojemnosc = p->Pojemnosc();
            // A worker with its own time gets own time × pieces − used; any other worker gets the
            // group's maxT. The group's maxT is not raised by its workers, but maxTpz is.
            z->t_doZrobienia = (!kp || kp->tWlasny < 0) ? g->maxT : Clamp32(int64_t(kp->tWlasny) * szt - g->tj_Zuzyty);
            z->tpz_doZrobienia = (!kp || kp->tpzWlasny < 0) ? SatSub(Setup(whpo), g->tpz_Zuzyty)
                                                             : SatSub(kp->tpzWlasny, g->tpz_Zuzyty);
            g->maxTpz = std::max(g->maxTpz, z->tpz_doZrobienia);
            SzukajWolnych(c, p, z, c.od, c.ddo, z->t_doZrobienia, z->tpz_doZrobienia);
        }
        g->WyznaczZbiorczaListePokryciaTerminow(c.od, c.ddo);
        if (g->ListaPTZasobow.size() >= 2) UporzadkujPracownikow(c, g);
        // Workers without slots are collected after the ordering and removed afterwards. The group
        // list was already built, and they contributed nothing to it.
        std::vector<TPTZasobu*> bezTerminow;
        for (auto& z : g->ListaPTZasobow)
            if (z->ListaPokryciaTerminow.empty()) bezTerminow.push_back(z.get());
        for (TPTZasobu* z : bezTerminow) UsunZasob(c, z);
        if (g->ListaPokryciaTerminow.empty()) c.OK = false;
    }
}

void PowiazGrupyZalezne(StanPrzydzialu& c, TPTGrupy* g0) {
    Log(*c.k, c.fwd ? "PHPdHS_F - /tworzenie grup zasobów dodatkowych" : "PHPdHS_B - /tworzenie grup zasobów dodatkowych");
    std::vector<TPTGrupy*> zalezne;
    for (auto& g : c.mapa->ListaPTGrup)
        if (g->Zalezna) zalezne.push_back(g.get());
    for (TPTGrupy* g : zalezne) {
        // Each dependent group is linked to every candidate in g0 standing on its competence
        // group's master workstation. With no master, nothing is linked.
        TStanowisko* master = g->wHGrupyK->wGrupyKompetencji ? g->wHGrupyK->wGrupyKompetencji->ZasobNadrzedny : nullptr;
        for (auto& z : g0->ListaPTZasobow)
            if (master && z->wHStanowiska && z->wHStanowiska->wStanowiska == master) z->wPTGrupyZaleznej = g;
    }
    // The local list is reset to the schedule's list on every call, so Lwk() starts from the full
    // selection when not correcting.
    c.lwkLokalna = c.wh->ListaWybranychKompetencji;
    c.mapa->UsunPTGrupyZalezneOdUsunietychPTZasobow(c.Lwk());
    std::vector<TPTGrupy*> zbedne;
    // A group other than g0 is dropped only when no processing is left and some processing is
    // already used, while its used setup reaches the box's setup. A group with maxT 0 and nothing
    // used stays. Removal comes after collection because UsunGrupe erases from ListaPTGrup.
    for (auto& g : c.mapa->ListaPTGrup)
        if (g.get() != g0 && g->maxT == 0 && g->tj_Zuzyty > 0 && g->tpz_Zuzyty >= Setup(c.whpo)) zbedne.push_back(g.get());
    for (TPTGrupy* g : zbedne) UsunGrupe(c, g);
}

void ZawezDoWspolnegoOkna(StanPrzydzialu& c) {
    c.mapa->WyznaczZbiorczeListyPokryciaTerminow_wPTGrupach();
    if (c.fwd) {
        // Starting from c.od means the bound never moves back. For example, first slots at 100,
        // 140 and 120 give od 140. Groups with empty lists are ignored.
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

void UporzadkujMape(StanPrzydzialu& c) {
    const int64_t szt = c.whpo->LiczbaSztuk();
    // Duplicates are filled in before the surpluses. Sorting by surplus follows the map's length,
    // and the sort depends on c.test.
    c.mapa->UzupelnijListyDuplikatownaPTZasobach();
    PrzeliczNadwyzki(c);
    int64_t dl = c.mapa->WyznaczZbiorczaMapePokryciaTerminow();
    c.mapa->SortujWgNadwyzki(c.wh, c.test);
    // An empty map, or one with no positive length, fails the allocation and is marked as empty.
    if (c.mapa->ListaPokryciaTerminow.empty() || dl <= 0) {
        c.OK = false;
        c.mapaPusta = true;
    } else {
        // Removing empty coverages can leave groups changed, so surpluses, dependent groups and
        // the map are recomputed only when something was removed.
        if (UsunPusteZasoby(c)) {
            PrzeliczNadwyzki(c);
            c.mapa->UsunPTGrupyZalezneOdUsunietychPTZasobow(c.Lwk());
            c.mapa->WyznaczZbiorczaMapePokryciaTerminow();
        }
        // With at least two groups, m takes the workstation group's recomputed maxT. Each
        // competence group gets its own time × pieces − used, floored at 0, or m when it has none.
        // For example, m 180 gives 180.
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
    Log(*c.k, c.fwd ? "PHPdHS_F - /działania grupa A " : "PHPdHS_B - /działania grupa A ");
}

void ZostawJedenZasob(StanPrzydzialu& c) {
    std::vector<TPTGrupy*> grupy;
    for (auto& g : c.mapa->ListaPTGrup) grupy.push_back(g.get());
    // Groups are walked from a snapshot, and any group no longer in the map is skipped.
    for (TPTGrupy* g : grupy) {
        bool istnieje = false;
        for (auto& gg : c.mapa->ListaPTGrup) istnieje = istnieje || gg.get() == g;
        if (!istnieje) continue;
        ParametryGrupy P = Parametry(g, c.op);
        // Only independent, non-empty groups with Lmax 1 and no swapping are trimmed. For these,
        // zostaje is always 1.
        if (P.ZamianaZasobow || P.Lmax != 1 || g->Zalezna || g->ListaPTZasobow.empty()) continue;
        size_t zostaje = std::min<size_t>(static_cast<size_t>(P.Lmax), g->ListaPTZasobow.size());
        // Removal runs from the back, so the first candidate of the sorted order is the one kept.
        while (g->ListaPTZasobow.size() > zostaje) {
            TPTZasobu* z = g->ListaPTZasobow.back().get();
            if (c.k->LogWlaczony()) c.k->LogTekst(", usuwanie nadmiarowego wptz ze względu na LMax: " + z->IdZasobu);
            UsunZasob(c, z);
        }
        for (auto& z : g->ListaPTZasobow) {
            // The duplicate list is copied before the copies are removed from their other groups.
            std::vector<TPTZasobu*> dup = z->ListaDuplikatow;
            for (TPTZasobu* d : dup) UsunZasob(c, d);
        }
    }
    // Dependent groups whose master was removed go next, then the map is rebuilt.
    c.mapa->UsunPTGrupyZalezneOdUsunietychPTZasobow(c.Lwk());
    c.mapa->WyznaczZbiorczaMapePokryciaTerminow();
}

void PrzeliczMaksimaGrup(StanPrzydzialu& c) {
    for (auto& g : c.mapa->ListaPTGrup) {
        g->ObliczMaxT();
        int32_t m = 0;
        // maxTpz is the largest setup among the remaining resources, or 0 for a group left without
        // any.
        for (const auto& z : g->ListaPTZasobow) m = std::max(m, z->tpz_doZrobienia);
        g->maxTpz = m;
    }
    Log(*c.k, c.fwd ? "PHPdHS_F - /usuwanie zasobów nadmiarowych dla Lmax " : "PHPdHS_B - /usuwanie zasobów nadmiarowych dla Lmax ");
}

void UsunNiezarezerwowane(StanPrzydzialu& c) {
    UsunPusteZasoby(c);
    // The lists are rebuilt over the whole time range, and then only slots with some occupied
    // capacity stay on each resource.
    for (auto& g : c.mapa->ListaPTGrup) g->WyznaczZbiorczaListePokryciaTerminow(0, MaxInt);
    for (auto& g : c.mapa->ListaPTGrup)
        for (auto& z : g->ListaPTZasobow) {
            auto& l = z->ListaPokryciaTerminow;
            l.erase(std::remove_if(l.begin(), l.end(), [](const TTermin& t) { return t.Poj_Zajeta == 0; }), l.end());
        }
    // Resources left without a reserved slot are logged and removed, and the lists and the map are
    // recomputed over the whole range.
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
    Log(*c.k, c.fwd ? "PHPdHS_F - /rezerwacja terminów do Lmax " : "PHPdHS_B - /rezerwacja terminów do Lmax ");
}

}  // namespace zorv::placement
