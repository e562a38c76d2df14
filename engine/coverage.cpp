/*
 * Keeps, per competence or workstation group and per resource, lists of covering terms that a
 * box's placement reads and narrows. A TMapaTerminow owns its TPTGrupy, and each group owns its
 * TPTZasobu. Entries in different groups that share an IdZasobu are linked as duplicates, so a
 * term taken on one is also applied to the others. Reservations record what a group took on each
 * resource so that CofnijPrzydzieloneTerminyWGrupieIWZasobachSkojarzonych can hand it back.
 * UzupelnijListyDuplikatownaPTZasobach must run before anything that walks ListaDuplikatow.
 */
#include "engine/coverage.h"
#include "engine/occupancy.h"

#include <algorithm>

#include "engine/harm.h"
#include "engine/resources.h"
#include "model/production_system.h"

namespace zorv {

namespace {
// Both trims keep the list in place: the kept slots move forwards over the dropped ones.
void UsunPrzedOd(ListaTerminow& l, int32_t od) {
    // w is the write position and never passes k, so each kept term is copied down over a dropped
    // one before that slot is read.
    size_t w = 0;
    for (size_t k = 0; k < l.size(); ++k) {
        TTermin t = l[k];
        if (t.Tzak <= od) continue;
        if (t.Trozp < od) {
            int64_t len = t.Dlugosc();
            // The part still used is scaled by the share of the term that is kept. For [10,20)
            // with tjZuzyty 5 and od 14 this gives 6 * 5 / 10 = 3, with halves rounded to even.
            t.tjZuzyty = len > 0 ? Clamp32(RoundHalfEven(double(int64_t(t.Tzak) - od) * t.tjZuzyty / double(len))) : 0;
            t.Trozp = od;
        }
        l[w++] = t;
    }
    l.resize(w);
}
// Mirror of UsunPrzedOd. It drops terms starting at or after ddo and cuts a term crossing ddo down
// to [Trozp, ddo), scaling tjZuzyty the same way.
void UsunPoDdo(ListaTerminow& l, int32_t ddo) {
    size_t w = 0;
    for (size_t k = 0; k < l.size(); ++k) {
        TTermin t = l[k];
        if (t.Trozp >= ddo) continue;
        if (t.Tzak > ddo) {
            int64_t len = t.Dlugosc();
            t.tjZuzyty = len > 0 ? Clamp32(RoundHalfEven(double(int64_t(ddo) - t.Trozp) * t.tjZuzyty / double(len))) : 0;
            t.Tzak = ddo;
        }
        l[w++] = t;
    }
    l.resize(w);
}
}  // namespace

// ------------------------------------------------------------------ TPTZasobu

THZasob* TPTZasobu::Zasob() const {
    // When both pointers are set, the workstation wins.
    if (wHStanowiska) return wHStanowiska;
    return whPracownika;
}

namespace {

// Whether the calendar takes capacity of the list's resource all along [a, b).
bool TylkoPrzerwy(const ListaZajetosci& l, int32_t a, int32_t b) {
    for (size_t i = l.Indeks(a); i < l.Rozmiar() && l[i].tRozp < b; ++i)
        if (l[i].LiczbaZajPrzezKal <= 0) return false;
    // A start past the list's end gives false even though the loop found nothing against it.
    return l.Indeks(a) < l.Rozmiar();
}

}  // namespace

// Sets WDSort1 from the coverage list. Forwards it is the time at which zadany units of covered
// time are used up; backwards it is the negated start of such a stretch, so a later start sorts
// lower. When tylkoPrzerwy is given, a gap between terms that the calendar does not hold for its
// whole length restarts the count. The work may run across breaks but not across other gaps.
void TPTZasobu::ObliczWskaznik1(int32_t zadany, bool fwd, const ListaZajetosci* tylkoPrzerwy) {
    const auto& l = ListaPokryciaTerminow;
    int64_t a = zadany;
    if (fwd) {
        for (size_t i = 0; i < l.size(); ++i) {
            const auto& t = l[i];
            if (tylkoPrzerwy && i > 0 && l[i - 1].Tzak < t.Trozp && !TylkoPrzerwy(*tylkoPrzerwy, l[i - 1].Tzak, t.Trozp))
                a = zadany;
            // Example: terms [0,10) and [20,40) with zadany 15. The first term leaves a = 5, and
            // the second gives 25. If the gap [10,20) is not all breaks, a resets to 15 and the
            // result is 35.
            if (int64_t(t.Trozp) + a <= t.Tzak) {
                WDSort1 = Clamp32(int64_t(t.Trozp) + a);
                return;
            }
            a -= t.Dlugosc();
        }
        int64_t koniec = l.empty() ? 0 : l.back().Tzak;
        // No term fits the rest, so the rest is placed after the last term's end, capped at
        // MaxInt. An empty list counts from 0.
        WDSort1 = Clamp32(std::min<int64_t>(koniec + a, MaxInt));
    } else {
        for (size_t i = l.size(); i-- > 0;) {
            const auto& t = l[i];
            if (tylkoPrzerwy && i + 1 < l.size() && t.Tzak < l[i + 1].Trozp &&
                !TylkoPrzerwy(*tylkoPrzerwy, t.Tzak, l[i + 1].Trozp))
                a = zadany;
            if (int64_t(t.Tzak) - a >= t.Trozp) {
                WDSort1 = Clamp32(-(int64_t(t.Tzak) - a));
                return;
            }
            a -= t.Dlugosc();
        }
        int64_t pocz = l.empty() ? 0 : l.front().Trozp;
        // When the list is too short backwards, the result is a - pocz if that is positive,
        // otherwise 0.
        WDSort1 = Clamp32(-std::min<int64_t>(pocz - a, 0));
    }
}

// WDSort3 is the weighted sum of work to do, cost and setup to do. With normalisation on and a
// group known, each part is divided by the group's maximum, and a part becomes 0 when that maximum
// is 0.
void TPTZasobu::ObliczWskaznik3(const Ustawienia_INI& u) {
    const bool znormalizowany = u.WyborWariantow_Normalizacja;
    double pt = double(u.WyborWariantu_t) * t_doZrobienia;
    double pk = double(u.WyborWariantu_koszt) * koszt;
    double pz = double(u.WyborWariantu_tpz) * tpz_doZrobienia;
    if (znormalizowany && wPTGrupy) {
        pt = wPTGrupy->maxT != 0 ? pt / wPTGrupy->maxT : 0;
        pk = wPTGrupy->maxKoszt != 0 ? pk / wPTGrupy->maxKoszt : 0;
        pz = wPTGrupy->maxTpz != 0 ? pz / wPTGrupy->maxTpz : 0;
    }
    WDSort3 = pt + pk + pz;
}

// ListaPokryciaTerminow is replaced in place by its IloczynList with lista. The return value is
// WartoscListy of what remains.
int64_t TPTZasobu::WyznaczCzescWspolna(const ListaTerminow& lista) {
    IloczynList(ListaPokryciaTerminow, lista, Bufor);
    return WartoscListy(ListaPokryciaTerminow);
}

void TPTZasobu::AktualizacjaTerminu_NaZasobachDublowanych(const TTermin& wt0, int32_t pojemnoscDoZajecia) {
    for (TPTZasobu* d : ListaDuplikatow) AktualizacjaListy(d->ListaPokryciaTerminow, wt0, pojemnoscDoZajecia, false);
}

// ------------------------------------------------------------------ TPTGrupy

TPTZasobu* TPTGrupy::DodajPTZasobu(THStanowisko* whs, THPracownik* whp) {
    // The group owns the entry. The returned pointer stays valid until UsunPTzasob erases it.
    auto z = std::make_unique<TPTZasobu>();
    z->wHStanowiska = whs;
    z->whPracownika = whp;
    z->wPTGrupy = this;
    z->Bufor = Bufor;
    // IdZasobu comes from the workstation, else from the worker, else it stays as default.
    // Duplicate detection and wPTZasobu match on it.
    if (whs && whs->wStanowiska) z->IdZasobu = whs->wStanowiska->Id;
    else if (whp && whp->wPracownika) z->IdZasobu = whp->wPracownika->Id;
    ListaPTZasobow.push_back(std::move(z));
    return ListaPTZasobow.back().get();
}

TPTZasobu* TPTGrupy::wPTZasobu(const std::string& id) const {
    for (const auto& z : ListaPTZasobow)
        if (z->IdZasobu == id) return z.get();
    return nullptr;
}

// Rebuilds the group list from its members within [od, ddo). A member tied to a dependent group
// first gets that group's list merged into its own list, and this changes the member's list.
void TPTGrupy::WyznaczZbiorczaListePokryciaTerminow(int32_t od, int32_t ddo) {
    ListaPokryciaTerminow.clear();
    for (auto& z : ListaPTZasobow) {
        if (z->wPTGrupyZaleznej)
            DolaczListeTerminow_do_Listy_V2(z->wPTGrupyZaleznej->ListaPokryciaTerminow, z->ListaPokryciaTerminow, od,
                                            ddo, Bufor);
        DolaczListeTerminow_do_Listy_V2(z->ListaPokryciaTerminow, ListaPokryciaTerminow, od, ddo, Bufor);
    }
}

int64_t TPTGrupy::WyznaczListePokryciaTerminow(const ListaTerminow& ltWzorcowa) {
    IloczynList(ListaPokryciaTerminow, ltWzorcowa, Bufor);
    return WartoscListy(ListaPokryciaTerminow);
}

// Nadwyzka is each term's Poj_Wolna weighted by its length over WartoscListy. Given a total of 40,
// terms of length 10 and 30 with free capacity 2 and 4 give 0.5 + 3 = 3.5. An empty list or a
// non-positive total gives -1, which sorts first in SortujWgNadwyzki.
void TPTGrupy::WyznaczNadwyzkePonadWymaganaPojemnosc() {
    int64_t suma = WartoscListy(ListaPokryciaTerminow);
    if (ListaPokryciaTerminow.empty() || suma <= 0) {
        Nadwyzka = -1;
        return;
    }
    long double n = 0;
    for (const auto& t : ListaPokryciaTerminow)
        n += (static_cast<long double>(t.Dlugosc()) / suma) * t.Poj_Wolna;
    Nadwyzka = n;
}

// Only the member lists are trimmed here. The group's own ListaPokryciaTerminow is left as it is.
void TPTGrupy::UsunTerminyPrzedOd(int32_t od) {
    for (auto& z : ListaPTZasobow) UsunPrzedOd(z->ListaPokryciaTerminow, od);
}

void TPTGrupy::UsunTerminyPoDdo(int32_t ddo) {
    for (auto& z : ListaPTZasobow) UsunPoDdo(z->ListaPokryciaTerminow, ddo);
}

// Merges one term over [a, b) with MaxInt capacity and free capacity, so the group list no longer
// limits that window.
void TPTGrupy::LuzujListePokryciaTerminowWPrzedziale(int32_t a, int32_t b) {
    TTermin t;
    t.Trozp = a;
    t.Tzak = b;
    t.Pojemnosc = MaxInt;
    t.Poj_Wolna = MaxInt;
    DolaczListeTerminow_do_Listy_V2(ListaTerminow{t}, ListaPokryciaTerminow, a, b, Bufor);
}

void TPTGrupy::ObliczMaxT() {
    int32_t m = 0;
    for (const auto& z : ListaPTZasobow) m = std::max(m, z->t_doZrobienia);
    maxT = m;
}

// Pointers to wptz are removed from duplicates and reservations before the erase destroys the
// entry, so none is left dangling.
void TPTGrupy::UsunPTzasob(TPTZasobu* wptz) {
    for (TPTZasobu* d : wptz->ListaDuplikatow) {
        auto& l = d->ListaDuplikatow;
        l.erase(std::remove(l.begin(), l.end(), wptz), l.end());
    }
    for (auto& r : ListaRezerwacjiTerminow)
        if (r->wPTZasobu == wptz) r->wPTZasobu = nullptr;
    // This drops every reservation whose wPTZasobu is null, not only those that pointed to wptz.
    ListaRezerwacjiTerminow.erase(std::remove_if(ListaRezerwacjiTerminow.begin(), ListaRezerwacjiTerminow.end(),
                                                 [](const auto& r) { return r->wPTZasobu == nullptr; }),
                                  ListaRezerwacjiTerminow.end());
    for (size_t i = 0; i < ListaPTZasobow.size(); ++i)
        if (ListaPTZasobow[i].get() == wptz) {
            ListaPTZasobow.erase(ListaPTZasobow.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

// Each resource keeps a single reservation record, created on first use. The same term is also
// recorded against every duplicate, which is how this group ends up holding reservations on
// resources of other groups.
void TPTGrupy::DodajPTRezerwacje(TPTZasobu* wptz, const TTermin& wt0) {
    auto zapisz = [&](TPTZasobu* z) {
        TPTRezerwacjaTerminu* r = nullptr;
        for (auto& x : ListaRezerwacjiTerminow)
            if (x->wPTZasobu == z) { r = x.get(); break; }
        if (!r) {
            ListaRezerwacjiTerminow.push_back(std::make_unique<TPTRezerwacjaTerminu>());
            r = ListaRezerwacjiTerminow.back().get();
            r->wPTGrupy = this;
            r->wPTZasobu = z;
        }
        r->ListaZarezerwowanychTerminow.push_back(wt0);
    };
    zapisz(wptz);
    for (TPTZasobu* d : wptz->ListaDuplikatow) zapisz(d);
}

// Snapshots the group list, the four used-time counters and every member list together.
void TPTGrupy::TworzenieKopii() {
    UtworzKopieListyPokryciaTerminow();
    tj_ZuzytyKopia = tj_Zuzyty;
    tpz_ZuzytyKopia = tpz_Zuzyty;
    tj_BiezacyZuzytyKopia = tj_BiezacyZuzyty;
    tpz_BiezacyZuzytyKopia = tpz_BiezacyZuzyty;
    for (auto& z : ListaPTZasobow) z->UtworzKopieListyPokryciaTerminow();
}

// ------------------------------------------------------------------ TMapaTerminow

TPTGrupy* TMapaTerminow::DodajPTGrupy(THGrupaKompetencji* whgk, TKompetencja* wk) {
    auto g = std::make_unique<TPTGrupy>();
    g->wHGrupyK = whgk;
    g->wk = wk;
    g->Bufor = Bufor;
    // A group is dependent only when its competence group exists and has Zalezna set.
    g->Zalezna = whgk && whgk->wGrupyKompetencji && whgk->wGrupyKompetencji->Zalezna;
    ListaPTGrup.push_back(std::move(g));
    return ListaPTGrup.back().get();
}

TPTZasobu* TMapaTerminow::wPTZasobu(const std::string& id) const {
    for (const auto& g : ListaPTGrup)
        if (TPTZasobu* z = g->wPTZasobu(id)) return z;
    return nullptr;
}

void TMapaTerminow::WyznaczZbiorczeListyPokryciaTerminow_wPTGrupach() {
    // Only the first group's list is rebuilt, and it covers the whole range from 0 to MaxInt.
    if (!ListaPTGrup.empty()) ListaPTGrup.front()->WyznaczZbiorczaListePokryciaTerminow(0, MaxInt);
}

int64_t TMapaTerminow::WyznaczZbiorczaMapePokryciaTerminow() {
    ListaPokryciaTerminow.clear();
    if (ListaPTGrup.empty()) return 0;
    // Starts from the first group's list and combines each later group into it with IloczynList.
    // With no groups the list stays empty and 0 is returned.
    ListaPokryciaTerminow = ListaPTGrup.front()->ListaPokryciaTerminow;
    for (size_t i = 1; i < ListaPTGrup.size(); ++i) IloczynList(ListaPokryciaTerminow, ListaPTGrup[i]->ListaPokryciaTerminow, Bufor);
    return WartoscListy(ListaPokryciaTerminow);
}

// Same as WyznaczZbiorczaMapePokryciaTerminow but limited to groups with OK false. When there are
// none, the list stays empty.
int64_t TMapaTerminow::WyznaczZbiorczaMapePokryciaTerminowWGrupachNOK() {
    ListaPokryciaTerminow.clear();
    bool pierwsza = true;
    for (const auto& g : ListaPTGrup) {
        if (g->OK) continue;
        if (pierwsza) {
            ListaPokryciaTerminow = g->ListaPokryciaTerminow;
            pierwsza = false;
        } else {
            IloczynList(ListaPokryciaTerminow, g->ListaPokryciaTerminow, Bufor);
        }
    }
    return WartoscListy(ListaPokryciaTerminow);
}

void TMapaTerminow::UsunTerminyPrzedOd(int32_t od) {
    for (auto& g : ListaPTGrup) g->UsunTerminyPrzedOd(od);
}

void TMapaTerminow::UsunTerminyPoDdo(int32_t ddo) {
    for (auto& g : ListaPTGrup) g->UsunTerminyPoDdo(ddo);
}

// Rebuilds every duplicate link from scratch across all groups. The links come out symmetric, and
// an entry is never linked to itself.
void TMapaTerminow::UzupelnijListyDuplikatownaPTZasobach() {
    std::vector<TPTZasobu*> wszystkie;
    for (auto& g : ListaPTGrup)
        for (auto& z : g->ListaPTZasobow) {
            z->ListaDuplikatow.clear();
            wszystkie.push_back(z.get());
        }
    for (TPTZasobu* a : wszystkie)
        for (TPTZasobu* b : wszystkie)
            if (a != b && a->IdZasobu == b->IdZasobu) a->ListaDuplikatow.push_back(b);
}

// Walks backwards so that erasing a group does not skip the next one.
void TMapaTerminow::UsunPTGrupyZalezneOdUsunietychPTZasobow(std::vector<TKompetencja*>& lwk) {
    for (size_t i = ListaPTGrup.size(); i-- > 0;) {
        TPTGrupy* g = ListaPTGrup[i].get();
        // A dependent group stays only while some entry in any group, including itself, sits on
        // its master workstation.
        if (!g->Zalezna || !g->wHGrupyK || !g->wHGrupyK->wGrupyKompetencji) continue;
        TStanowisko* master = g->wHGrupyK->wGrupyKompetencji->ZasobNadrzedny;
        bool jest = false;
        if (master)
            for (const auto& gg : ListaPTGrup)
                for (const auto& z : gg->ListaPTZasobow)
                    if (z->wHStanowiska && z->wHStanowiska->wStanowiska == master) jest = true;
        if (jest) continue;
        // Before the group is destroyed, its competence leaves lwk, its entries leave every
        // duplicate list, and every wPTGrupyZaleznej pointing to it is cleared.
        lwk.erase(std::remove(lwk.begin(), lwk.end(), g->wk), lwk.end());
        for (auto& z : g->ListaPTZasobow)
            for (TPTZasobu* d : z->ListaDuplikatow) {
                auto& l = d->ListaDuplikatow;
                l.erase(std::remove(l.begin(), l.end(), z.get()), l.end());
            }
        for (auto& gg : ListaPTGrup)
            for (auto& z : gg->ListaPTZasobow)
                if (z->wPTGrupyZaleznej == g) z->wPTGrupyZaleznej = nullptr;
        ListaPTGrup.erase(ListaPTGrup.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void TMapaTerminow::UsunPTRezerwacjeTerminow(bool tylkoWGrupachNOK) {
    for (auto& g : ListaPTGrup)
        if (!tylkoWGrupachNOK || !g->OK) g->UsunPTRezerwacjeTerminow();
}

void TMapaTerminow::CofnijPrzydzieloneTerminyWGrupieIWZasobachSkojarzonych(TPTGrupy* wptg) {
    auto nalezy = [&](const TPTZasobu* z) {
        for (const auto& x : wptg->ListaPTZasobow)
            if (x.get() == z) return true;
        return false;
    };
    // 1. Give back what this group reserved on resources of other groups.
    for (auto& r : wptg->ListaRezerwacjiTerminow) {
        if (!r->wPTZasobu || nalezy(r->wPTZasobu)) continue;
        ListaTerminow zwrot;
        for (const auto& t : r->ListaZarezerwowanychTerminow) {
            TTermin c = t;
            c.Pojemnosc = 0;
            c.Poj_Wolna = t.Poj_Zajeta;
            c.Poj_Zajeta = 0;
            zwrot.push_back(c);
        }
        DolaczListeTerminow_do_Listy_V2(zwrot, r->wPTZasobu->ListaPokryciaTerminow, 0, MaxInt, Bufor);
    }
    // 2. Free this group's reservations.
    wptg->UsunPTRezerwacjeTerminow();
    // 3. Claims of other groups on this group's resources survive the restore.
    for (auto& g : ListaPTGrup) {
        if (g.get() == wptg) continue;
        for (auto& r : g->ListaRezerwacjiTerminow) {
            if (!r->wPTZasobu) continue;
            TPTZasobu* cel = wptg->wPTZasobu(r->wPTZasobu->IdZasobu);
            if (!cel) continue;
            ListaTerminow claim;
            for (const auto& t : r->ListaZarezerwowanychTerminow) {
                TTermin c = t;
                c.Pojemnosc = 0;
                c.Poj_Wolna = -t.Poj_Zajeta;
                c.Poj_Zajeta = 0;
                claim.push_back(c);
            }
            DolaczListeTerminow_do_Listy_V2(claim, cel->ListaPokryciaTerminow, 0, MaxInt, Bufor);
        }
    }
}

// The map's own list is always copied. Groups are copied all together, or only those with OK
// false.
void TMapaTerminow::TworzenieKopiiListPokryciaTerminow(bool tylkoGrupNOK) {
    UtworzKopieListyPokryciaTerminow();
    for (auto& g : ListaPTGrup)
        if (!tylkoGrupNOK || !g->OK) g->TworzenieKopii();
}

// With test set, the groups are sorted by rising Nadwyzka and each position is stored in its
// competence group, or in wh for the group without one. Without test, those stored positions are
// read back and used to sort, which repeats the earlier order. The sort is stable, so equal keys
// keep their current order.
void TMapaTerminow::SortujWgNadwyzki(THarm_RS* wh, bool test) {
    if (test) {
        std::stable_sort(ListaPTGrup.begin(), ListaPTGrup.end(),
                         [](const auto& a, const auto& b) { return a->Nadwyzka < b->Nadwyzka; });
        for (size_t i = 0; i < ListaPTGrup.size(); ++i) {
            TPTGrupy* g = ListaPTGrup[i].get();
            if (g->wHGrupyK) g->wHGrupyK->indeksKolejnosciGrupy = static_cast<int32_t>(i);
            else if (wh) wh->indeksKolejnosciGrupy = static_cast<int32_t>(i);
        }
    } else {
        for (auto& g : ListaPTGrup)
            g->indeksKolejnosciGrupy = g->wHGrupyK ? g->wHGrupyK->indeksKolejnosciGrupy
                                                   : (wh ? wh->indeksKolejnosciGrupy : 0);
        std::stable_sort(ListaPTGrup.begin(), ListaPTGrup.end(), [](const auto& a, const auto& b) {
            return a->indeksKolejnosciGrupy < b->indeksKolejnosciGrupy;
        });
    }
}

}  // namespace zorv
