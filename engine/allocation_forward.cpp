// Resource-level allocation, stage 2 forwards: the setup of every group as early as
// possible from the start bound, then the processing as early as possible after it.
#include <algorithm>
#include <fmt/format.h>

#include "engine/allocation_internal.h"

namespace zorv::placement {

// ------------------------------------------------------------------ setup forwards

namespace {

// The setup of one group in one repetition, base slot by base slot from the start on:
// in each its resources take the setup as early as possible (as many of them as the
// group may take), until the setup is laid, a base slot failed, or the group's setup
// ends after `minEnd` (the earliest end of the groups before it). A base slot in which
// fewer resources than the group's minimum take part goes to `nieudane`.
void PrzydzialTpzGrupyForward(StanPrzydzialu& c, TPTGrupy* g, bool setupy, int32_t minEnd, ListaTerminow& nieudane) {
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
}

}  // namespace

// Lays the setup of every group into [od, ddo) as early as
// possible; returns the common end of setup.
int32_t PrzydzialTpzForward(StanPrzydzialu& c) {
    const bool setupy = c.k->UstawieniaINI.UseSetupTimes;
    if (!OtworzGrupy(c, true)) return c.od;
    int32_t minEnd = c.od;
    const int64_t limit = LimitPowtorzen(c);
    int64_t n = 0;
    while (SaNieOK(c) && KolejnePowtorzenie(c, n, limit)) {
        c.mapa->WyznaczZbiorczaMapePokryciaTerminowWGrupachNOK();
        c.mapa->TworzenieKopiiListPokryciaTerminow(true);
        minEnd = MaxInt;
        ListaTerminow nieudane;
        for (TPTGrupy* g : GrupyNieOK(c)) {
            PrzydzialTpzGrupyForward(c, g, setupy, minEnd, nieudane);
            minEnd = std::min(minEnd, g->KoniecTpz);
            OdbudujIPrzytnijDoMapy(c, g, c.od, c.ddo);
        }
        ZakonczPowtorzenie(c, true, nieudane, minEnd, false, c.od, c.ddo);
    }
    PrzeliczListyIMape(c, c.od, c.ddo);
    return minEnd;
}


// ------------------------------------------------------------------ processing forwards

namespace {

// The processing of one group in one repetition, base slot by base slot from odP on: in
// each its resources take the processing as early as possible (in the first pass as
// many as the group's minimum, later as many as it may take), until the processing is
// laid, a base slot failed, or the group's processing ends after `minEnd` (the earliest
// end of the groups before it). A base slot in which fewer resources than the group's
// minimum take part goes to `nieudane`.
void PrzydzialTjGrupyForward(StanPrzydzialu& c, TPTGrupy* g, size_t pass, int32_t odP, int32_t minEnd, ListaTerminow& nieudane) {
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
            int64_t B = PracaDlaZasobu(P, F, z, pass, g->ListaPokryciaTerminow[wi]);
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
}

}  // namespace

// Lays the processing of every group into [odP, ddo) as
// early as possible; returns the processing allocated to the box.
int32_t PrzydzialTjForward(StanPrzydzialu& c, int32_t odP) {
    TPTGrupy* lider = GrupaWiodaca(c);
    OtworzGrupy(c, false);
    c.mapa->TworzenieKopiiListPokryciaTerminow(false);
    const int64_t limit = LimitPowtorzen(c);
    const size_t liczbaGrup = c.mapa->ListaPTGrup.size();
    for (size_t pass = 0; pass <= liczbaGrup && c.OK; ++pass) {
        OtworzGrupePonownie(c, pass);
        int64_t n = 0;
        while (SaNieOK(c) && c.OK && KolejnePowtorzenie(c, n, limit)) {
            c.mapa->WyznaczZbiorczaMapePokryciaTerminowWGrupachNOK();
            if (pass == 0) c.mapa->TworzenieKopiiListPokryciaTerminow(true);
            int32_t minEnd = MaxInt;
            c.mapa->UsunPTRezerwacjeTerminow(true);
            ListaTerminow nieudane;
            for (TPTGrupy* g : GrupyNieOK(c)) {
                PrzydzialTjGrupyForward(c, g, pass, odP, minEnd, nieudane);
                minEnd = std::min(minEnd, g->KoniecOp);
                OdbudujIPrzytnijDoMapy(c, g, odP, c.ddo);
            }
            const bool liderNaMin = lider && !lider->OK && lider->KoniecOp == minEnd;
            ZakonczPowtorzenie(c, false, nieudane, minEnd, liderNaMin, odP, c.ddo);
        }
    }
    const bool przycinane = lider && PrzytnijDoLidera(c, lider);
    c.przycieta = przycinane;
    return WybierzTjZuzyty(c, lider != nullptr, przycinane);
}


}  // namespace zorv::placement
