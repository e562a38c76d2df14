// Resource-level allocation, stage 2 backwards: the processing of every group as late as
// possible before the end bound, then the setup as late as possible before the
// processing.
#include <algorithm>
#include <fmt/format.h>

#include "engine/allocation_internal.h"

namespace zorv::placement {

// ------------------------------------------------------------------ processing backwards

namespace {

// The processing of one group in one repetition, base slot by base slot from the end
// back: in each its resources take the processing as late as possible (in the first
// pass as many as the group's minimum, later as many as it may take), until the
// processing is laid, a base slot failed, or the group's processing starts before
// `maxStart` (the latest start of the groups before it). A base slot in which fewer
// resources than the group's minimum take part goes to `nieudane`. Returns the processing
// the group has left.
int64_t PrzydzialTjGrupyBackward(StanPrzydzialu& c, TPTGrupy* g, size_t pass, int32_t maxStart,
                                 ListaTerminow& nieudane) {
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
            int64_t B = PracaDlaZasobu(P, F, z, pass, g->ListaPokryciaTerminow[wi]);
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
    return F;
}

}  // namespace

// Lays the processing of every group into [od, ddo) as
// late as possible; returns the processing allocated and the processing start.
int32_t PrzydzialTjBackward(StanPrzydzialu& c, int32_t& poczatekTj, bool& wszystkoPrzydzielone) {
    TPTGrupy* lider = GrupaWiodaca(c);
    OtworzGrupy(c, false);
    c.mapa->TworzenieKopiiListPokryciaTerminow(false);
    std::vector<std::pair<TPTGrupy*, int64_t>> pozostalo;
    const int64_t limit = LimitPowtorzen(c);
    const size_t liczbaGrup = c.mapa->ListaPTGrup.size();
    int32_t maxStart = 0;
    for (size_t pass = 0; pass <= liczbaGrup && c.OK; ++pass) {
        OtworzGrupePonownie(c, pass);
        int64_t n = 0;
        while (SaNieOK(c) && c.OK && KolejnePowtorzenie(c, n, limit)) {
            c.mapa->WyznaczZbiorczaMapePokryciaTerminowWGrupachNOK();
            if (pass == 0) c.mapa->TworzenieKopiiListPokryciaTerminow(true);
            maxStart = 0;
            c.mapa->UsunPTRezerwacjeTerminow(true);
            ListaTerminow nieudane;
            for (TPTGrupy* g : GrupyNieOK(c)) {
                pozostalo.emplace_back(g, PrzydzialTjGrupyBackward(c, g, pass, maxStart, nieudane));
                maxStart = std::max(maxStart, g->PoczatekOp);
                OdbudujIPrzytnijDoMapy(c, g, c.od, c.ddo);
            }
            const bool liderNaMax = lider && !lider->OK && lider->PoczatekOp == maxStart;
            ZakonczPowtorzenie(c, false, nieudane, maxStart, liderNaMax, c.od, c.ddo);
        }
    }
    const bool przycinane = lider && PrzytnijDoLidera(c, lider);
    c.przycieta = przycinane;
    poczatekTj = lider ? lider->PoczatekOp : maxStart;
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

namespace {

// The setup of one group in one repetition, base slot by base slot back from the start
// of processing: in each its resources take the setup as late as possible (as many of
// them as the group may take), until the setup is laid, a base slot failed, or the
// group's setup starts before `maxStart` (the latest start of the groups before it). A
// base slot in which fewer resources than the group's minimum take part goes to
// `nieudane`.
void PrzydzialTpzGrupyBackward(StanPrzydzialu& c, TPTGrupy* g, int32_t poczatekTj, int32_t maxStart, ListaTerminow& nieudane) {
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
}

}  // namespace

// Lays the setup into [od, poczatekTj) as late as
// possible; returns the setup start.
int32_t PrzydzialTpzBackward(StanPrzydzialu& c, int32_t poczatekTj) {
    if (!OtworzGrupy(c, true)) return poczatekTj;
    int32_t maxStart = poczatekTj;
    const int64_t limit = LimitPowtorzen(c);
    int64_t n = 0;
    while (SaNieOK(c) && KolejnePowtorzenie(c, n, limit)) {
        c.mapa->WyznaczZbiorczaMapePokryciaTerminowWGrupachNOK();
        c.mapa->TworzenieKopiiListPokryciaTerminow(true);
        maxStart = 0;
        ListaTerminow nieudane;
        for (TPTGrupy* g : GrupyNieOK(c)) {
            PrzydzialTpzGrupyBackward(c, g, poczatekTj, maxStart, nieudane);
            maxStart = std::max(maxStart, g->PoczatekTpz);
            OdbudujIPrzytnijDoMapy(c, g, c.od, poczatekTj);
        }
        ZakonczPowtorzenie(c, true, nieudane, maxStart, false, c.od, poczatekTj);
    }
    PrzeliczListyIMape(c, 0, MaxInt);
    return maxStart;
}


}  // namespace zorv::placement
