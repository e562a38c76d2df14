// Resource-level allocation, stage 3: the capacity guard and the reading back of the
// reserved slots into the box and its supplements on the resources.
#include <algorithm>
#include <fmt/format.h>

#include "engine/allocation_internal.h"

namespace zorv::placement {

// ------------------------------------------------------------------ capacity guard

// True when the slots that reading back would commit fit into the occupancy lists of
// their resources: at every instant a resource must have as many free units as the box
// would take there (one per committed slot, counting every coverage of the resource
// in the map and the copy for the resource with the same Id).
bool PojemnoscWystarcza(const StanPrzydzialu& c) {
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


// ------------------------------------------------------------------ reading back

namespace {

// A group's maxT when it is read back: from its resources (the workstation group), else
// the requirement's own time or the longest selected variant, for every piece, less what
// the group has already done.
void MaxTDoOdczytu(const StanPrzydzialu& c, TPTGrupy* g) {
    if (JestGrupaStanowisk(g)) {
        g->ObliczMaxT();
        return;
    }
    const int64_t szt = c.whpo->LiczbaSztuk();
    int64_t maxTW = 0;
    for (const TWariantOperacji* w : c.wh->ListaWybranychWariantow)
        if (w) maxTW = std::max<int64_t>(maxTW, w->t);
    g->maxT = (g->wk && g->wk->tWlasny >= 0) ? Clamp32(std::max<int64_t>(0, szt * g->wk->tWlasny - g->tj_Zuzyty))
                                             : Clamp32(szt * maxTW - g->tj_Zuzyty);
}

// The supplements a committing read back makes, one per resource.
using NoweUzupelnienia = std::vector<std::pair<THZasob*, TUzupelnienieHPola*>>;

// The supplement of the box on resource r for group g: one per resource, so a resource
// seen twice in the map (two variants on one workstation, or a worker in two groups)
// gets its slots in the supplement made first.
TUzupelnienieHPola* UzupelnienieNaZasobie(const StanPrzydzialu& c, const TPTGrupy* g, THZasob* r,
                                          NoweUzupelnienia& nowe) {
    for (auto& e : nowe)
        if (e.first == r) return e.second;
    r->DodajHPole(c.whpo);
    TUzupelnienieHPola* u = r->DodajUzupelnienie(c.whpo, g->wk, g->wHGrupyK);
    u->ListaZajmowanychTerminow.clear();
    if (g->wk) u->IdGrupyZasobowCorvane = g->wk->IdGrupyZasobowOperacji;
    nowe.emplace_back(r, u);
    return u;
}

// What the reading back gathers over one group's reserved slots.
struct SumyGrupy {
    int64_t tpz = 0, dlugosc = 0;
    int32_t start, koniec;
};

// Reads back the reserved slots of one resource coverage of group g: into the group's
// sums, and when committing into the resource's supplement and the box's bounds.
void OdczytajZasob(StanPrzydzialu& c, const TPTGrupy* g, TPTZasobu* z, bool test, OdczytPrzydzialu& o,
                   SumyGrupy& s, NoweUzupelnienia& nowe) {
    if (z->ListaPokryciaTerminow.empty()) return;
    THZasob* r = z->Zasob();
    if (!r) return;
    if (z->wHStanowiska) UstawWariant(c.whpo, WariantStanowiska(c, z->wHStanowiska));
    TUzupelnienieHPola* u = test ? nullptr : UzupelnienieNaZasobie(c, g, r, nowe);
    int64_t zTj = 0;
    bool zUzyty = false;
    std::vector<std::pair<int32_t, int32_t>>* sloty = nullptr;
    if (test && o.tylkoPrzerwy) sloty = &o.odczytane.emplace_back(r, std::vector<std::pair<int32_t, int32_t>>{}).second;
    for (const auto& t : z->ListaPokryciaTerminow) {
        if (t.Poj_Zajeta < 1 || !(t.Trozp < g->KoniecOp || t.Typ == 2)) continue;
        zTj += t.tjZuzyty;
        zUzyty = true;
        if (sloty) sloty->push_back({t.Trozp, t.Tzak});
        if (t.Typ == 2) {
            s.tpz += t.Dlugosc();
            s.start = std::min(s.start, t.Trozp);
        } else if (t.Typ == 1) {
            s.start = std::min(s.start, t.Trozp);
        }
        s.dlugosc += t.Dlugosc();
        s.koniec = std::max(s.koniec, t.Tzak);
        o.wynik.tpzZuzyty = std::max<int32_t>(o.wynik.tpzZuzyty, Clamp32(s.tpz));
        if (!test) {
            u->ListaZajmowanychTerminow.push_back(t);
            o.boxStart = std::min(o.boxStart, t.Trozp);
            o.boxEnd = std::max(o.boxEnd, t.Tzak);
            o.cos = true;
        }
    }
    // A workstation that took part but got less processing than its variant asks for
    // leaves the box incomplete, even when the workers (with more efficient calendars)
    // did all of theirs within the same window.
    if (test && o.brakStanowisk && zUzyty && JestGrupaStanowisk(g))
        *o.brakStanowisk = std::max<int64_t>(*o.brakStanowisk, int64_t(z->t_doZrobienia) - zTj);
}

// The supplements' slots go into the resources' occupancy lists (one unit each); the
// same resource seen as a worker (or a workstation) gets a copy.
void ZajmijZasoby(StanPrzydzialu& c, const NoweUzupelnienia& nowe) {
    THarm_RS* wh = c.wh;
    THPole* whpo = c.whpo;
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
        blizniak->DodajHPole(whpo);
        TUzupelnienieHPola* u2 = blizniak->DodajUzupelnienie(whpo, nullptr, u->whGrupyKompetencji);
        u2->ListaZajmowanychTerminow = u->ListaZajmowanychTerminow;
        u2->IdGrupyZasobowCorvane = u->IdGrupyZasobowCorvane;
        blizniak->DodajDoListyZajetosci(whpo, u2, blizniak->Zajetosc, 1);
        wh->ZapiszWkladZajetosci(blizniak, whpo, u2);
    }
}

}  // namespace

void OdczytajPrzydzial(StanPrzydzialu& c, bool test, OdczytPrzydzialu& o) {
    ResultOf_whpo_tTrwania& wynik = o.wynik;
    wynik.poczatekTj = wynik.PoczatekTpz = c.ddo;
    wynik.koniec = c.od;
    wynik.tpzZuzyty = 0;
    wynik.czasTrwania = wynik.czasTrwaniaZTpz = 0;
    o.boxStart = MaxInt;
    o.boxEnd = 0;
    o.cos = false;
    NoweUzupelnienia nowe;
    for (auto& gp : c.mapa->ListaPTGrup) {
        TPTGrupy* g = gp.get();
        if (!test) c.whpo->PrzesunieteNaStanowisku = SatSub(g->KoniecOp, c.od);
        MaxTDoOdczytu(c, g);
        SumyGrupy s{0, 0, c.ddo, c.od};
        if (c.od < c.ddo)
            for (auto& zp : g->ListaPTZasobow) OdczytajZasob(c, g, zp.get(), test, o, s, nowe);
        int32_t gPoczTj = SatAdd(s.start, s.tpz);
        wynik.PoczatekTpz = std::min(wynik.PoczatekTpz, s.start);
        wynik.poczatekTj = std::min(wynik.poczatekTj, gPoczTj);
        wynik.koniec = std::max(wynik.koniec, s.koniec);
        wynik.czasTrwaniaZTpz = std::max<int32_t>(wynik.czasTrwaniaZTpz, Clamp32(s.dlugosc));
        wynik.czasTrwania = std::max<int32_t>(wynik.czasTrwania, Clamp32(s.dlugosc - s.tpz));
    }
    if (!test) ZajmijZasoby(c, nowe);
    wynik.tjZuzyty = o.tjWynik;
    if (!test && o.cos) {
        c.whpo->SettRozp(o.boxStart);
        c.whpo->tZak = o.boxEnd;
    }
}

void UstalBrakiIPauze(StanPrzydzialu& c, OdczytPrzydzialu& o) {
    ResultOf_whpo_tTrwania& wynik = o.wynik;
    if (o.brakStanowisk) wynik.tjBrakGrup = Clamp32(*o.brakStanowisk);
    if (o.tylkoPrzerwy)
        if (auto pauza = PierwszaPauza(o.odczytane, c.fwd)) {
            wynik.PauzaOd = pauza->first;
            wynik.PauzaDo = pauza->second;
        }
    for (auto& g : c.mapa->ListaPTGrup) {
        wynik.tjZuzytyGrup = std::max(wynik.tjZuzytyGrup, g->tj_BiezacyZuzyty);
        if (g->wk && g->wk->tWlasny >= 0 && !g->wk->WydajnoscAuto) {
            int64_t brak = int64_t(c.whpo->LiczbaSztuk()) * g->wk->tWlasny - g->tj_Zuzyty;
            wynik.tjBrakGrup = std::max(wynik.tjBrakGrup, Clamp32(brak));
        }
    }
}

}  // namespace zorv::placement
