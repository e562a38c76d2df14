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

// The processing the box gets once the processing is allocated. Every group adds its
// current processing to what it has done; then, walking the groups, a group takes the
// place of the one chosen so far when its current processing is larger and what it still
// has to do is no more (with a leading group) or no less (without) than the chosen one's.
// After a trimming by the leading group the box gets at least every group's maximum time.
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


// ------------------------------------------------------------------ repetitions

int32_t GranicaGrupy(const TPTGrupy* g, bool fwd, bool tpz) {
    if (tpz) return fwd ? g->KoniecTpz : g->PoczatekTpz;
    return fwd ? g->KoniecOp : g->PoczatekOp;
}

bool OtworzGrupy(StanPrzydzialu& c, bool tpz) {
    bool jakas = false;
    for (auto& g : c.mapa->ListaPTGrup) {
        if (!tpz && c.fwd) g->KoniecOp = MaxInt;
        if ((tpz ? g->maxTpz : g->maxT) < 1) {
            g->OK = true;
            continue;
        }
        g->OK = false;
        jakas = true;
        ResetujWolne(g.get());
        if (tpz) {
            if (c.fwd) g->KoniecTpz = MaxInt;
            else g->PoczatekTpz = 0;
        } else if (!c.fwd) {
            g->PoczatekOp = 0;
        }
    }
    return jakas;
}

bool KolejnePowtorzenie(StanPrzydzialu& c, int64_t& n, int64_t limit) {
    if (++n > limit || c.k->Stop()) {
        c.OK = false;
        return false;
    }
    return true;
}

void OtworzGrupePonownie(StanPrzydzialu& c, size_t pass) {
    if (pass < 1 || pass - 1 >= c.mapa->ListaPTGrup.size()) return;
    TPTGrupy* gp = c.mapa->ListaPTGrup[pass - 1].get();
    ParametryGrupy P = Parametry(gp, c.op);
    if (P.Lmin >= P.Lmax) return;
    if (c.k->LogWlaczony()) c.k->LogTekst(fmt::format("Pass wptgPass: {}, Lmin={} Lmax={} ", pass, P.Lmin, P.Lmax));
    gp->OK = false;
    PrzywrocZKopii(gp);
    c.mapa->CofnijPrzydzieloneTerminyWGrupieIWZasobachSkojarzonych(gp);
}

int64_t PracaDlaZasobu(const ParametryGrupy& P, int64_t F, const TPTZasobu* z, size_t pass, const TTermin& W) {
    if (!P.WydajnoscAuto) return std::min<int64_t>(F, int64_t(z->t_doZrobienia) - z->tj_ZuzytyTemp);
    int64_t dzielnik = pass == 0 ? P.Lmin : W.Pojemnosc;
    int64_t B = dzielnik > 0 ? (F + dzielnik - 1) / dzielnik : F;
    return std::max<int64_t>(B, 1);
}

void ZakonczPowtorzenie(StanPrzydzialu& c, bool tpz, const ListaTerminow& nieudane, int32_t granica,
                        bool liderNaGranicy, int32_t od, int32_t ddo) {
    auto przywroc = [&](TPTGrupy* g) {
        PrzywrocZKopii(g);
        if (!tpz) c.mapa->CofnijPrzydzieloneTerminyWGrupieIWZasobachSkojarzonych(g);
    };
    if (nieudane.empty()) {
        for (TPTGrupy* g : GrupyNieOK(c)) {
            const int32_t b = GranicaGrupy(g, c.fwd, tpz);
            if (b == granica || liderNaGranicy) {
                g->OK = true;
                if (c.fwd) g->LuzujListePokryciaTerminowWPrzedziale(granica, MaxInt);
                else g->LuzujListePokryciaTerminowWPrzedziale(0, granica);
            } else if (c.fwd ? b > granica : b < granica) {
                przywroc(g);
            }
        }
        return;
    }
    for (TPTGrupy* g : GrupyNieOK(c)) przywroc(g);
    UsunNieudaneTerminy(c, nieudane);
    PrzeliczListyIMape(c, od, ddo);
}

// ------------------------------------------------------------------ the leading group

namespace {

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

}  // namespace

bool PrzytnijDoLidera(StanPrzydzialu& c, const TPTGrupy* lider) {
    const int32_t granica = GranicaGrupy(lider, c.fwd, false);
    bool przycinane = false;
    for (auto& g : c.mapa->ListaPTGrup) {
        const int32_t b = GranicaGrupy(g.get(), c.fwd, false);
        if (c.fwd ? b < granica : b > granica) continue;
        // "Trimmed" when the trimming cuts some reserved processing away.
        for (const auto& z : g->ListaPTZasobow)
            for (const auto& t : z->ListaPokryciaTerminow)
                if (t.Poj_Zajeta > 0 && (c.fwd ? t.Tzak > granica : t.Typ == 1 && t.Trozp < granica)) przycinane = true;
        if (c.fwd) g->UsunTerminyPoDdo(granica);
        else UsunTerminyTjPrzedOd(g.get(), granica);
        g->OK = true;
    }
    if (przycinane) Log(*c.k, "PrzycinanePrzezGrupeWiodaca");
    return przycinane;
}

}  // namespace zorv::placement
