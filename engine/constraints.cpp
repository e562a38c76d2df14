// Nearest constraint of a box forwards and backwards, and the
// work already allocated to a box's operation on a group of resources.
//
// A constraint is an occupancy interval in which some required resource group lacks
// capacity. The searches start at `od` (or `przed`) by binary search in the sorted
// occupancy lists and stop at the first interval beyond the window the box's remaining
// work can reach, so asking for "the next constraint from t" costs O(log n + k).
#include <algorithm>

#include "engine/placement_internal.h"

namespace zorv {

using namespace placement;

namespace {

// Pairwise combination forwards: the one that starts earlier is kept; when its end
// reaches the other's start its end becomes the later of the two ends; its
// ResumPossible becomes the logical and of both (always, as the combination rule
// lists it).
std::optional<THPole_B> PolaczForward(std::optional<THPole_B> a, std::optional<THPole_B> b) {
    if (!a) return b;
    if (!b) return a;
    THPole_B k = (b->tRozp < a->tRozp) ? *b : *a;
    const THPole_B& o = (b->tRozp < a->tRozp) ? *a : *b;
    if (k.tZak >= o.tRozp) k.tZak = std::max(k.tZak, o.tZak);
    k.ResumPossible = a->ResumPossible && b->ResumPossible;
    return k;
}

// Backwards: the one that ends later is kept; when they overlap (the earlier-ending
// one's end reaches the kept one's start) the kept one's start becomes the later of the
// two starts (as the rule states it); ResumPossible is the logical and of both.
std::optional<THPole_B> PolaczBackward(std::optional<THPole_B> a, std::optional<THPole_B> b) {
    if (!a) return b;
    if (!b) return a;
    THPole_B k = (b->tZak > a->tZak) ? *b : *a;
    const THPole_B& e = (b->tZak > a->tZak) ? *a : *b;
    if (e.tZak >= k.tRozp) k.tRozp = std::max(k.tRozp, e.tRozp);
    k.ResumPossible = a->ResumPossible && b->ResumPossible;
    return k;
}

// First interval of `l` (in time order) with tZak > od, tRozp < limit and free
// capacity P - op - kal below Lmin.
std::optional<THPole_B> SzukajForward(const ListaZajetosci& l, int32_t od, int64_t limit, int64_t P, int32_t Lmin) {
    const auto& L = l.Przedzialy();
    for (size_t i = l.PierwszyKonczacySiePo(od); i < L.size(); ++i) {
        const THPole_B& b = L[i];
        if (b.tRozp >= limit) break;
        if (P - b.LiczbaZajPrzezOp - b.LiczbaZajPrzezKal < Lmin) {
            THPole_B c = b;
            c.ResumPossible = P - b.LiczbaZajPrzezOp >= Lmin;
            return c;
        }
    }
    return std::nullopt;
}

// Last interval of `l` with tRozp < przed, tZak > limit and too little free capacity.
std::optional<THPole_B> SzukajBackward(const ListaZajetosci& l, int32_t przed, int64_t limit, int64_t P,
                                       int32_t Lmin) {
    const auto& L = l.Przedzialy();
    if (L.empty() || przed <= 0) return std::nullopt;
    size_t k = l.Indeks(przed - 1);
    if (k >= L.size()) k = L.size() - 1;
    for (size_t i = k + 1; i-- > 0;) {
        const THPole_B& b = L[i];
        if (b.tZak <= limit) break;
        if (b.tRozp >= przed) continue;
        if (P - b.LiczbaZajPrzezOp - b.LiczbaZajPrzezKal < Lmin) {
            THPole_B c = b;
            c.ResumPossible = P - b.LiczbaZajPrzezOp >= Lmin;
            return c;
        }
    }
    return std::nullopt;
}

}  // namespace

// ------------------------------------------------------------------ work already done

int32_t THarm_RS::CzasTrwaniaLacznieWykorzystanyNaHStanowiskach(const THPole* whpo, bool TpzNieTj) const {
    int64_t s = 0;
    for (const TWariantOperacji* w : ListaWybranychWariantow) {
        THStanowisko* hs = (w && w->wStanowiska) ? HStanowiskoByIDStanowiska(w->wStanowiska->Id) : nullptr;
        if (!hs) continue;
        if (TpzNieTj) s = std::max<int64_t>(s, hs->CzasTpzWykorzystany(whpo));
        else s += hs->CzasTrwaniaWykorzystany(whpo, nullptr);
    }
    return Clamp32(s);
}

int32_t THarm_RS::CzasTrwaniaLacznieWykorzystanyNaHStanowiskach_2(const THGrupaKompetencji* whgk, const THPole* whpo,
                                                                  bool TpzNieTj) const {
    if (!whpo || whpo->JestPrzerwa() || !whpo->wHProcesu) return 0;
    std::vector<const THZasob*> zasoby;
    if (whgk) {
        for (THPracownik* p : whgk->ListaWybranychHPracownikow) zasoby.push_back(p);
    } else {
        for (const TWariantOperacji* w : ListaWybranychWariantow)
            if (w && w->wStanowiska)
                if (THStanowisko* hs = HStanowiskoByIDStanowiska(w->wStanowiska->Id)) zasoby.push_back(hs);
    }
    ListaTerminow lista;
    bool jest = false;
    for (const THZasob* z : zasoby) {
        for (const auto& p : whpo->wHProcesu->ListaHPol) {
            if (p->JestPrzerwa() || p->wOperacjiZ != whpo->wOperacjiZ) continue;
            for (const TUzupelnienieHPola* u : p->ListaUzupelnien) {
                if (u->wHZasob != z) continue;
                if (whgk && u->whGrupyKompetencji != whgk) continue;
                if (u->ListaZajmowanychTerminow.empty()) continue;
                DolaczListeTerminow_do_Listy_V2(u->ListaZajmowanychTerminow, lista, 0, MaxInt);
                jest = true;
            }
        }
    }
    if (!jest) return 0;
    bool wa = false;
    if (whgk) {
        for (const TKompetencja* k : ListaWybranychKompetencji)
            if (k && k->wGrupyKompetencji == whgk->wGrupyKompetencji) wa = k->WydajnoscAuto;
    } else if (const TOperacjaTech* op = OpTech(whpo)) {
        wa = op->WydajnoscAuto;
    }
    int64_t s = 0;
    for (const auto& t : lista) {
        if (TpzNieTj) {
            if (t.Typ == 2) s += t.Dlugosc();
        } else if (t.Typ == 1) {
            s += wa ? int64_t(t.tjZuzyty) * t.Poj_Zajeta : t.tjZuzyty;
        }
    }
    return Clamp32(s);
}

int32_t THarm_RS::MaksymalnyTjWGrupach(const THPole* whpo) const {
    const TOperacjaTech* op = OpTech(whpo);
    if (!whpo || !whpo->wWariantu) return 0;
    int64_t szt = whpo->LiczbaSztuk();
    int64_t m = szt * whpo->wWariantu->t;
    if (op && op->WydajnoscAuto) m *= std::max(op->LiczbaZasobowMin, 1);
    // Competence requirements count only with worker planning on (without it no
    // competence group takes part in the placement).
    if (op && OS().UstawieniaINI.UseHRPlanning) {
        for (const auto& k : op->ListaKompetencji) {
            int64_t v = k->tWlasny >= 0 ? int64_t(k->tWlasny) : szt * whpo->wWariantu->t;
            if (op->WydajnoscAuto) v *= k->LiczbaLubPriorytetMin;
            m = std::max(m, v);
        }
    }
    return Clamp32(m);
}

int32_t THarm_RS::PozostalaPracaHPola(const THPole* whpo) const {
    return SatAdd(MaksymalnyTjWGrupach(whpo), Setup(whpo));
}

// ------------------------------------------------------------------ nearest constraint

namespace {

// What a group still needs of a box: the work left to reach (tjMax + tpzMax of the
// workstation group, or the requirement's own time of a competence group, less what is
// already allocated), the capacity P the group offers, and the least number of units.
struct PotrzebaGrupy {
    int64_t reszta = 0;
    int64_t P = 0;
    int32_t Lmin = 0;
};

std::optional<PotrzebaGrupy> PotrzebaGrupyStanowisk(const THarm_RS& wh, const THPole* whpo,
                                                    const TOperacjaTech* op) {
    int64_t tjMax = 0, tpzMax = 0, P = 0;
    int64_t szt = whpo->LiczbaSztuk();
    auto uwzglednij = [&](const TWariantOperacji* w) {
        tjMax = std::max(tjMax, szt * w->t);
        tpzMax = std::max<int64_t>(tpzMax, w->tpz);
    };
    if (wh.ListaWybranychWariantow.empty()) {
        for (const auto& w : op->ListaWariantow) uwzglednij(w.get());
    } else {
        for (const TWariantOperacji* w : wh.ListaWybranychWariantow) uwzglednij(w);
    }
    for (const TWariantOperacji* w : wh.ListaWybranychWariantow)
        if (w && w->wStanowiska) P += w->wStanowiska->Pojemnosc;
    int64_t tjDone = wh.CzasTrwaniaLacznieWykorzystanyNaHStanowiskach(whpo, false);
    int64_t tpzDone = wh.CzasTrwaniaLacznieWykorzystanyNaHStanowiskach(whpo, true);
    if (tjDone >= tjMax && tpzDone >= tpzMax) return std::nullopt;
    return PotrzebaGrupy{tpzMax + tjMax - tpzDone - tjDone, P, op->LiczbaZasobowMin};
}

std::optional<PotrzebaGrupy> PotrzebaGrupyKompetencji(const THarm_RS& wh, const THPole* whpo,
                                                      const TKompetencja* k, const THGrupaKompetencji* g) {
    int64_t tReq = k->tWlasny >= 0 ? k->tWlasny : (whpo->wWariantu ? whpo->wWariantu->t : 0);
    int64_t done = wh.CzasTrwaniaLacznieWykorzystanyNaHStanowiskach_2(g, whpo, false);
    if (done >= tReq) return std::nullopt;
    int64_t P = 0;
    for (const THPracownik* p : g->ListaHPracownikow) {
        const THStanowisko* hs = p->wPracownika ? wh.HStanowiskoByIDStanowiska(p->wPracownika->Id) : nullptr;
        P += hs ? hs->Pojemnosc() : p->Pojemnosc();
    }
    return PotrzebaGrupy{tReq - done, P, k->LiczbaLubPriorytetMin};
}

}  // namespace

std::optional<THPole_B> THarm_RS::WyznaczNajblizszeOgraniczenieDlaHPolaForward(THPole* whpo, THStanowisko*,
                                                                              int32_t od) const {
    const TOperacjaTech* op = OpTech(whpo);
    if (!whpo || !op) return std::nullopt;
    std::optional<THPole_B> wynik;
    // 1. The workstation group.
    if (auto n = PotrzebaGrupyStanowisk(*this, whpo, op))
        wynik = SzukajForward(ListaZajetosciGrupyHStanowisk, od, int64_t(od) + n->reszta, n->P, n->Lmin);
    // 2. The selected competence groups.
    if (OS().UstawieniaINI.UseHRPlanning) {
        for (const TKompetencja* k : ListaWybranychKompetencji) {
            THGrupaKompetencji* g = k ? HGrupaKompetencji(k->wGrupyKompetencji) : nullptr;
            if (!g) continue;
            if (auto n = PotrzebaGrupyKompetencji(*this, whpo, k, g))
                wynik = PolaczForward(wynik, SzukajForward(g->Zajetosc, od, int64_t(od) + n->reszta, n->P, n->Lmin));
        }
    }
    return wynik;
}

std::optional<THPole_B> THarm_RS::WyznaczNajblizszeOgraniczenieDlaHPolaBackward(THPole* whpo, THStanowisko*,
                                                                               int32_t przed, bool) const {
    const TOperacjaTech* op = OpTech(whpo);
    if (!whpo || !op) return std::nullopt;
    std::optional<THPole_B> wynik;
    if (auto n = PotrzebaGrupyStanowisk(*this, whpo, op))
        wynik = SzukajBackward(ListaZajetosciGrupyHStanowisk, przed, int64_t(przed) - n->reszta, n->P, n->Lmin);
    if (OS().UstawieniaINI.UseHRPlanning) {
        for (const TKompetencja* k : ListaWybranychKompetencji) {
            THGrupaKompetencji* g = k ? HGrupaKompetencji(k->wGrupyKompetencji) : nullptr;
            if (!g) continue;
            if (auto n = PotrzebaGrupyKompetencji(*this, whpo, k, g))
                wynik = PolaczBackward(wynik,
                                       SzukajBackward(g->Zajetosc, przed, int64_t(przed) - n->reszta, n->P, n->Lmin));
        }
    }
    return wynik;
}

// ------------------------------------------------------------------ candidate lists

void THarm_RS::BudujListyZajetosciWybranychZasobow(THPole* whpo) {
    // Each refresh gives the list the rebuild would give (engine/occupancy_cache.cpp).
    for (const TWariantOperacji* w : ListaWybranychWariantow)
        if (w && w->wStanowiska)
            if (THStanowisko* hs = HStanowiskoByIDStanowiska(w->wStanowiska->Id)) OdswiezZajetosc(hs);
    if (OS().UstawieniaINI.UseHRPlanning) {
        for (const TKompetencja* k : ListaWybranychKompetencji) {
            THGrupaKompetencji* g = k ? HGrupaKompetencji(k->wGrupyKompetencji) : nullptr;
            if (!g) continue;
            for (THPracownik* p : g->ListaWybranychHPracownikow) OdswiezZajetosc(p);
            OdswiezZajetosc(g);
        }
    }
    OdswiezZajetoscGrupyStanowisk();
}

void THarm_RS::PrzygotujListyWybranychZasobow(THPole* whpo) {
    const TOperacjaTech* op = OpTech(whpo);
    ListaWybranychWariantow.clear();
    ListaWybranychKompetencji.clear();
    if (!op) return;
    for (const auto& w : op->ListaWariantow) ListaWybranychWariantow.push_back(w.get());
    if (OS().UstawieniaINI.UseHRPlanning && !op->ListaKompetencji.empty()) {
        for (const auto& k : op->ListaKompetencji) {
            ListaWybranychKompetencji.push_back(k.get());
            if (THGrupaKompetencji* g = HGrupaKompetencji(k->wGrupyKompetencji))
                g->ListaWybranychHPracownikow = g->ListaHPracownikow;
        }
    }
    BudujListyZajetosciWybranychZasobow(whpo);
}

}  // namespace zorv
