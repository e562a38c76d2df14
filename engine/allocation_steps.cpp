// Resource-level allocation: the steps the setup and processing allocations share in
// both directions (repetition bound, base lists, reservations, the leading group, the
// processing the box gets).
#include <algorithm>
#include <fmt/format.h>

#include "engine/allocation_internal.h"

namespace zorv::placement {

int64_t LimitPowtorzen(const StanPrzydzialu& c) {
    int64_t n = 10 + 4 * static_cast<int64_t>(c.mapa->ListaPokryciaTerminow.size());
    for (const auto& g : c.mapa->ListaPTGrup) {
        n += 4 + 4 * static_cast<int64_t>(g->ListaPokryciaTerminow.size());
        for (const auto& z : g->ListaPTZasobow) n += 4 * static_cast<int64_t>(z->ListaPokryciaTerminow.size());
    }
    return n;
}

bool SaNieOK(const StanPrzydzialu& c) {
    for (const auto& g : c.mapa->ListaPTGrup)
        if (!g->OK) return true;
    return false;
}

std::vector<TPTGrupy*> GrupyNieOK(const StanPrzydzialu& c) {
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

void ListaBazowa(StanPrzydzialu& c, TPTGrupy* g, int32_t od, int32_t ddo, bool zSetupem) {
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

void OdbudujIPrzytnijDoMapy(StanPrzydzialu& c, TPTGrupy* g, int32_t od, int32_t ddo) {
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

void UsunNieudaneTerminy(StanPrzydzialu& c, const ListaTerminow& nieudane) {
    for (TPTGrupy* g : GrupyNieOK(c))
        for (auto& z : g->ListaPTZasobow)
            for (const auto& w : nieudane) UsunTerminZlisty(z->ListaPokryciaTerminow, w);
}

ResultOf_whpo_tTrwania CzasNaZasobie(const StanPrzydzialu& c, const TPTZasobu* z, bool wPrzod, int32_t tj, int32_t a, int32_t b) {
    return c.whpo->CzasTrwaniaWydajnoscNaZasobie_Stanow_lub_Prac(z->wHStanowiska, z->whPracownika, false, wPrzod, tj,
                                                                  a, b, 0, 0);
}

// ------------------------------------------------------------------ leading group

TPTGrupy* GrupaWiodaca(const StanPrzydzialu& c) {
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
int32_t MaksymalnyCzasGrupy(const StanPrzydzialu& c, const TPTGrupy* g) {
    int64_t szt = c.whpo ? c.whpo->LiczbaSztuk() : 1;
    if (g->wk && g->wk->tWlasny >= 0) return Clamp32(szt * g->wk->tWlasny);
    return Clamp32(szt * NajdluzszyCzasOperacji(c.op));
}

// The processing allocated to the box (processing allocation step 6).
int32_t WybierzTjZuzyty(StanPrzydzialu& c, bool zLiderem, bool przycinane) {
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


}  // namespace zorv::placement
