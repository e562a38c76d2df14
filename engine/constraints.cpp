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
// ResumPossible becomes the logical and of both (whether they touch or not).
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
// two starts; ResumPossible is the logical and of both.
std::optional<THPole_B> PolaczBackward(std::optional<THPole_B> a, std::optional<THPole_B> b) {
    if (!a) return b;
    if (!b) return a;
    THPole_B k = (b->tZak > a->tZak) ? *b : *a;
    const THPole_B& e = (b->tZak > a->tZak) ? *a : *b;
    if (e.tZak >= k.tRozp) k.tRozp = std::max(k.tRozp, e.tRozp);
    k.ResumPossible = a->ResumPossible && b->ResumPossible;
    return k;
}

}  // namespace

// ------------------------------------------------------------------ work already done

// The work an operation's other parts hold counts on every workstation of the operation,
// not only on those still selected for this box: the allocation drops a workstation with no
// free time in the window from the selection, and a part placed on it earlier (the part a
// breakdown interrupted, say) would otherwise be forgotten and its work done again.
std::vector<const THStanowisko*> THarm_RS::HStanowiskaOperacji(const THPole* whpo) const {
    std::vector<const THStanowisko*> wynik;
    auto dodaj = [&](const TWariantOperacji* w) {
        const THStanowisko* hs = (w && w->wStanowiska) ? HStanowiskoByIDStanowiska(w->wStanowiska->Id) : nullptr;
        if (hs && std::find(wynik.begin(), wynik.end(), hs) == wynik.end()) wynik.push_back(hs);
    };
    if (const TOperacjaTech* op = OpTech(whpo))
        for (const auto& w : op->ListaWariantow) dodaj(w.get());
    for (const TWariantOperacji* w : ListaWybranychWariantow) dodaj(w);
    return wynik;
}

int32_t THarm_RS::CzasTrwaniaLacznieWykorzystanyNaHStanowiskach(const THPole* whpo, bool TpzNieTj) const {
    int64_t s = 0;
    for (const THStanowisko* hs : HStanowiskaOperacji(whpo)) {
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
        for (THPracownik* p : whgk->ListaHPracownikow) zasoby.push_back(p);
    } else {
        for (const THStanowisko* hs : HStanowiskaOperacji(whpo)) zasoby.push_back(hs);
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
                DolaczListeTerminow_do_Listy_V2(u->ListaZajmowanychTerminow, lista, 0, MaxInt, &Bufory().scalanie);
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
    if (op && Kontekst().UstawieniaINI.UseHRPlanning) {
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

namespace placement {

SzukaczOgraniczen::SzukaczOgraniczen(const THarm_RS& wh, THPole* whpo) {
    const TOperacjaTech* op = OpTech(whpo);
    if (!whpo || !op) return;
    // 1. The workstation group.
    if (auto n = PotrzebaGrupyStanowisk(wh, whpo, op))
        g_.push_back({wh.WidokGrupyStanowiskDoOdczytu(), n->reszta, n->P, n->Lmin, std::nullopt});
    // 2. The selected competence groups.
    if (wh.Kontekst().UstawieniaINI.UseHRPlanning) {
        for (const TKompetencja* k : wh.ListaWybranychKompetencji) {
            THGrupaKompetencji* g = k ? wh.HGrupaKompetencjiZIndeksu(k->wGrupyKompetencji) : nullptr;
            if (!g) continue;
            if (auto n = PotrzebaGrupyKompetencji(wh, whpo, k, g))
                g_.push_back({g->WidokDoOdczytu(), n->reszta, n->P, n->Lmin,
                              std::nullopt});
        }
    }
}

// Places the group's cursor on the interval containing t: a few steps from where it is,
// else a binary search. False when the view has no interval there.
bool SzukaczOgraniczen::Ustaw(Grupa& g, int32_t t) {
    if (!g.k) {
        g.k.emplace(g.widok);
        return g.k->Ustaw(t);
    }
    for (int n = 0; n < 3; ++n) {
        const THPole_B& b = g.k->Biezacy();
        if (b.tRozp <= t && t < b.tZak) return true;
        if (!(b.tZak <= t ? g.k->Nastepny() : g.k->Poprzedni())) break;
    }
    return g.k->Ustaw(t);
}

// First interval of the group with tZak > od, tRozp < od + reszta and free capacity
// P - op - kal below Lmin.
std::optional<THPole_B> SzukaczOgraniczen::Forward(Grupa& g, int32_t od) {
    if (od >= MaxInt || !Ustaw(g, std::max(od, 0))) return std::nullopt;
    const int64_t limit = int64_t(od) + g.reszta;
    do {
        const THPole_B& b = g.k->Biezacy();
        if (b.tRozp >= limit) break;
        if (g.P - b.LiczbaZajPrzezOp - b.LiczbaZajPrzezKal < g.Lmin) {
            THPole_B c = b;
            c.ResumPossible = g.P - b.LiczbaZajPrzezOp >= g.Lmin;
            return c;
        }
    } while (g.k->Nastepny());
    return std::nullopt;
}

// Last interval of the group with tRozp < przed, tZak > przed - reszta and too little
// free capacity.
std::optional<THPole_B> SzukaczOgraniczen::Backward(Grupa& g, int32_t przed) {
    if (przed <= 0 || !Ustaw(g, przed - 1)) return std::nullopt;
    const int64_t limit = int64_t(przed) - g.reszta;
    do {
        const THPole_B& b = g.k->Biezacy();
        if (b.tZak <= limit) break;
        if (b.tRozp >= przed) continue;
        if (g.P - b.LiczbaZajPrzezOp - b.LiczbaZajPrzezKal < g.Lmin) {
            THPole_B c = b;
            c.ResumPossible = g.P - b.LiczbaZajPrzezOp >= g.Lmin;
            return c;
        }
    } while (g.k->Poprzedni());
    return std::nullopt;
}

// Jumping over a group's busy intervals needs: a window of at least one unit (then the
// group blocks time t exactly when its interval containing t lacks capacity), members
// seen as they are (no slots added since the view), each with its index of free
// intervals, and "every member full" implying "the group lacks capacity".
bool SzukaczOgraniczen::MoznaSkakac(const Grupa& g) {
    if (g.reszta < 1 || g.widok.Gotowa()) return false;
    int64_t pelne = 0;
    for (const WidokZajetosci::Skladnik& s : g.widok.Skladniki()) {
        const ListaZajetosci& l = *s.lista;
        if (l.Pusta() || !l.ProgWolnych()) return false;
        if (l.Rodowod() != s.rodowod || l.Dziennik().size() != s.dlugosc) return false;
        pelne += int64_t(*l.ProgWolnych()) + 1;
    }
    return g.P - pelne < g.Lmin;
}

// The first time from t on at which the group's interval has enough capacity (MaxInt
// when none). Between a busy interval and the next time some member has a free
// interval every member is full, so the group lacks capacity there.
int32_t SzukaczOgraniczen::KoniecBlokady(Grupa& g, int32_t t) {
    while (t < MaxInt) {
        if (!Ustaw(g, t)) return t;
        const THPole_B& b = g.k->Biezacy();
        if (!(g.P - b.LiczbaZajPrzezOp - b.LiczbaZajPrzezKal < g.Lmin)) return t;
        int32_t nast = MaxInt;
        for (const WidokZajetosci::Skladnik& s : g.widok.Skladniki()) {
            const ListaZajetosci& l = *s.lista;
            size_t j = l.Indeks(t);
            size_t n = l.NastepnyWolny(j);
            int32_t kand = n >= l.Rozmiar() ? MaxInt : (n == j ? b.tZak : l[n].tRozp);
            nast = std::min(nast, kand);
        }
        t = std::max(nast, b.tZak);
    }
    return MaxInt;
}

std::optional<int32_t> SzukaczOgraniczen::KoniecBlokadForward(int32_t od) {
    if (od < 0) return std::nullopt;
    for (const Grupa& g : g_)
        if (!MoznaSkakac(g)) return std::nullopt;
    int32_t t = od;
    for (bool zmiana = true; zmiana && t < MaxInt;) {
        zmiana = false;
        for (Grupa& g : g_) {
            int32_t e = KoniecBlokady(g, t);
            if (e > t) {
                t = e;
                zmiana = true;
            }
        }
    }
    return t;
}

std::optional<THPole_B> SzukaczOgraniczen::Forward(int32_t od) {
    std::optional<THPole_B> wynik;
    for (size_t i = 0; i < g_.size(); ++i)
        wynik = i == 0 ? Forward(g_[i], od) : PolaczForward(wynik, Forward(g_[i], od));
    return wynik;
}

std::optional<THPole_B> SzukaczOgraniczen::Backward(int32_t przed) {
    std::optional<THPole_B> wynik;
    for (size_t i = 0; i < g_.size(); ++i)
        wynik = i == 0 ? Backward(g_[i], przed) : PolaczBackward(wynik, Backward(g_[i], przed));
    return wynik;
}

}  // namespace placement

std::optional<THPole_B> THarm_RS::WyznaczNajblizszeOgraniczenieDlaHPolaForward(THPole* whpo, THStanowisko*,
                                                                              int32_t od) const {
    return SzukaczOgraniczen(*this, whpo).Forward(od);
}

std::optional<THPole_B> THarm_RS::WyznaczNajblizszeOgraniczenieDlaHPolaBackward(THPole* whpo, THStanowisko*,
                                                                               int32_t przed, bool) const {
    return SzukaczOgraniczen(*this, whpo).Backward(przed);
}

// ------------------------------------------------------------------ candidate lists

void THarm_RS::BudujListyZajetosciWybranychZasobow(THPole* whpo) {
    // Each refresh gives the list the rebuild would give, each view the list the group's
    // rebuild would give (engine/occupancy_cache.cpp).
    for (const TWariantOperacji* w : ListaWybranychWariantow)
        if (w && w->wStanowiska)
            if (THStanowisko* hs = HStanowiskoByIDStanowiska(w->wStanowiska->Id)) OdswiezZajetosc(hs);
    if (Kontekst().UstawieniaINI.UseHRPlanning) {
        for (const TKompetencja* k : ListaWybranychKompetencji) {
            THGrupaKompetencji* g = k ? HGrupaKompetencjiZIndeksu(k->wGrupyKompetencji) : nullptr;
            if (!g) continue;
            for (THPracownik* p : g->ListaWybranychHPracownikow) OdswiezZajetosc(p);
            OdswiezWidokGrupy(g);
        }
    }
    OdswiezWidokGrupyStanowisk();
}

void THarm_RS::PrzygotujListyWybranychZasobow(THPole* whpo) {
    const TOperacjaTech* op = OpTech(whpo);
    ListaWybranychWariantow.clear();
    ListaWybranychKompetencji.clear();
    if (!op) return;
    for (const auto& w : op->ListaWariantow) ListaWybranychWariantow.push_back(w.get());
    if (Kontekst().UstawieniaINI.UseHRPlanning && !op->ListaKompetencji.empty()) {
        for (const auto& k : op->ListaKompetencji) {
            ListaWybranychKompetencji.push_back(k.get());
            if (THGrupaKompetencji* g = HGrupaKompetencjiZIndeksu(k->wGrupyKompetencji))
                g->ListaWybranychHPracownikow = g->ListaHPracownikow;
        }
    }
    BudujListyZajetosciWybranychZasobow(whpo);
}

}  // namespace zorv
