#include "engine/coverage.h"
#include "engine/occupancy.h"

#include <algorithm>

#include "control/controller.h"
#include "control/globals.h"
#include "engine/harm.h"
#include "engine/resources.h"
#include "model/production_system.h"

namespace zorv {

namespace {
void SortujWgTrozp(ListaTerminow& l) {
    auto wczesniej = [](const TTermin& a, const TTermin& b) { return a.Trozp < b.Trozp; };
    // A stable sort leaves a sorted list as it is; most lists arrive sorted.
    if (std::is_sorted(l.begin(), l.end(), wczesniej)) return;
    std::stable_sort(l.begin(), l.end(), wczesniej);
}
bool Posortowana(const ListaTerminow& l) {
    for (size_t i = 1; i < l.size(); ++i)
        if (l[i].Trozp < l[i - 1].Trozp) return false;
    return true;
}
bool RozlacznaPosortowana(const ListaTerminow& l) {
    for (size_t i = 1; i < l.size(); ++i)
        if (l[i].Trozp < l[i - 1].Tzak) return false;
    return true;
}
// Reused output buffer of the list operations that build a new list (one per thread):
// the result is swapped in, so joins and intersections repeated many times per
// placement do not allocate.
ListaTerminow& BuforScalania() {
    thread_local ListaTerminow bufor;
    return bufor;
}
}  // namespace

// ------------------------------------------------------------------ list operations

ListaTerminow KopiowanieListy_Od_Do(const ListaTerminow& l, int32_t od, int32_t ddo) {
    ListaTerminow r;
    for (const auto& t : l)
        if (t.Trozp < ddo && t.Tzak > od) r.push_back(t);
    return r;
}

int64_t WartoscListy(const ListaTerminow& l) {
    int64_t s = 0;
    for (const auto& t : l)
        if (t.Dlugosc() > 0) s += t.Dlugosc();
    return s;
}

void IloczynList(ListaTerminow& wlasna, const ListaTerminow& inna) {
    ListaTerminow& r = BuforScalania();
    r.clear();
    auto dodaj = [&](const TTermin& a, const TTermin& b) {
        int32_t s = std::max(a.Trozp, b.Trozp), e = std::min(a.Tzak, b.Tzak);
        if (s < e) {
            TTermin c = a;
            c.Trozp = s;
            c.Tzak = e;
            r.push_back(c);
        }
    };
    if (RozlacznaPosortowana(inna)) {
        // For each own slot, the overlapping slots of a sorted disjoint list form one run
        // in list order: the same pairs, in the same order, as the nested scan. The run
        // starts at the first slot ending after the own slot's start; while own starts
        // do not decrease that position only moves forwards, so it is walked to rather
        // than searched for.
        bool konceRosna = true;  // with slots of negative length they might not
        for (size_t i = 1; i < inna.size() && konceRosna; ++i) konceRosna = inna[i].Tzak >= inna[i - 1].Tzak;
        auto poczatek = inna.begin();
        int32_t poprzedni = INT32_MIN;
        for (const auto& a : wlasna) {
            if (konceRosna && a.Trozp >= poprzedni) {
                while (poczatek != inna.end() && poczatek->Tzak <= a.Trozp) ++poczatek;
            } else {
                poczatek = std::upper_bound(inna.begin(), inna.end(), a.Trozp,
                                            [](int32_t v, const TTermin& t) { return v < t.Tzak; });
            }
            poprzedni = a.Trozp;
            for (auto it = poczatek; it != inna.end() && it->Trozp < a.Tzak; ++it) dodaj(a, *it);
        }
    } else {
        for (const auto& a : wlasna)
            for (const auto& b : inna) dodaj(a, b);
    }
    SortujWgTrozp(r);
    wlasna.swap(r);
}

size_t PodzielTerminZListyWPunkcie(ListaTerminow& l, size_t i, int32_t pkt) {
    if (i >= l.size()) return i;
    if (!(l[i].Trozp < pkt && pkt < l[i].Tzak)) return i;
    TTermin lewa = l[i];
    lewa.Tzak = pkt;
    l[i].Trozp = pkt;
    l.insert(l.begin() + static_cast<std::ptrdiff_t>(i), lewa);
    return i + 1;
}

void PodzielTerminyWgAB(ListaTerminow& l, int32_t a, int32_t b) {
    for (size_t i = 0; i < l.size(); ++i) {
        if (l[i].Trozp < a && a < l[i].Tzak) i = PodzielTerminZListyWPunkcie(l, i, a);
        if (l[i].Trozp < b && b < l[i].Tzak) i = PodzielTerminZListyWPunkcie(l, i, b) - 1;
        if (l[i].Tzak >= b) break;
    }
}

void UsunTerminZlisty(ListaTerminow& l, const TTermin& wt) {
    PodzielTerminyWgAB(l, wt.Trozp, wt.Tzak);
    l.erase(std::remove_if(l.begin(), l.end(),
                           [&](const TTermin& t) { return t.Trozp < wt.Tzak && t.Tzak > wt.Trozp; }),
            l.end());
}

void AktualizacjaListy(ListaTerminow& l, const TTermin& wtd, int32_t PojDoZajecia, bool poprPojZajeta) {
    PodzielTerminyWgAB(l, wtd.Trozp, wtd.Tzak);
    for (auto& t : l) {
        if (t.Trozp < wtd.Tzak && t.Tzak > wtd.Trozp) {
            t.Poj_Wolna = SatSub(t.Poj_Wolna, PojDoZajecia);
            if (poprPojZajeta) t.Poj_Zajeta = SatAdd(t.Poj_Zajeta, PojDoZajecia);
        }
    }
}

void DolaczListeTerminow_Ogolnie(const ListaTerminow& nowa, ListaTerminow& bazowa, int32_t od, int32_t ddo) {
    ListaTerminow kopie = KopiowanieListy_Od_Do(nowa, od, ddo);
    if (kopie.empty()) return;
    if (bazowa.empty()) {
        // Nothing to cut or to add into: every copy goes to the base whole.
        bazowa.swap(kopie);
        SortujWgTrozp(bazowa);
        return;
    }
    ListaTerminow reszta;
    bool szybko = Posortowana(bazowa) && RozlacznaPosortowana(bazowa);
    std::vector<int32_t> punkty;
    for (TTermin c : kopie) {
        if (c.Trozp >= c.Tzak) {
            reszta.push_back(c);
            continue;
        }
        // Cut the base at the copy's bounds.
        if (szybko) {
            auto cut = [&](int32_t x) {
                auto it = std::upper_bound(bazowa.begin(), bazowa.end(), x,
                                           [](int32_t v, const TTermin& t) { return v < t.Tzak; });
                if (it != bazowa.end() && it->Trozp < x && x < it->Tzak)
                    PodzielTerminZListyWPunkcie(bazowa, static_cast<size_t>(it - bazowa.begin()), x);
            };
            cut(c.Trozp);
            cut(c.Tzak);
        } else {
            for (size_t i = 0; i < bazowa.size(); ++i) {
                if (bazowa[i].Trozp < c.Trozp && c.Trozp < bazowa[i].Tzak) i = PodzielTerminZListyWPunkcie(bazowa, i, c.Trozp);
                if (bazowa[i].Trozp < c.Tzak && c.Tzak < bazowa[i].Tzak) PodzielTerminZListyWPunkcie(bazowa, i, c.Tzak);
            }
        }
        // Cut the copy at the base bounds inside it, and add every piece that coincides
        // with a base slot into that slot.
        punkty.clear();
        auto od_it = szybko ? std::upper_bound(bazowa.begin(), bazowa.end(), c.Trozp,
                                               [](int32_t v, const TTermin& t) { return v < t.Tzak; })
                            : bazowa.begin();
        for (auto it = od_it; it != bazowa.end(); ++it) {
            if (szybko && it->Trozp >= c.Tzak) break;
            if (c.Trozp < it->Trozp && it->Trozp < c.Tzak) punkty.push_back(it->Trozp);
            if (c.Trozp < it->Tzak && it->Tzak < c.Tzak) punkty.push_back(it->Tzak);
        }
        std::sort(punkty.begin(), punkty.end());
        punkty.erase(std::unique(punkty.begin(), punkty.end()), punkty.end());
        int32_t s = c.Trozp;
        punkty.push_back(c.Tzak);
        for (int32_t e : punkty) {
            TTermin kawalek = c;
            kawalek.Trozp = s;
            kawalek.Tzak = e;
            TTermin* cel = nullptr;
            if (szybko) {
                auto it = std::lower_bound(bazowa.begin(), bazowa.end(), s,
                                           [](const TTermin& t, int32_t v) { return t.Trozp < v; });
                if (it != bazowa.end() && it->Trozp == s && it->Tzak == e) cel = &*it;
            } else {
                for (auto& b : bazowa)
                    if (b.Trozp == s && b.Tzak == e) { cel = &b; break; }
            }
            if (cel) {
                cel->Pojemnosc = SatAdd(cel->Pojemnosc, kawalek.Pojemnosc);
                cel->Poj_Wolna = SatAdd(cel->Poj_Wolna, kawalek.Poj_Wolna);
                cel->Poj_Zajeta = SatAdd(cel->Poj_Zajeta, kawalek.Poj_Zajeta);
            } else {
                reszta.push_back(kawalek);
            }
            s = e;
        }
    }
    for (auto& r : reszta) bazowa.push_back(r);
    SortujWgTrozp(bazowa);
}

namespace {

// Slots sorted by Trozp, each of positive length and none overlapping the next.
bool RozlaczneDodatnie(const ListaTerminow& l) {
    for (size_t i = 0; i < l.size(); ++i) {
        if (l[i].Trozp >= l[i].Tzak) return false;
        if (i > 0 && l[i].Trozp < l[i - 1].Tzak) return false;
    }
    return true;
}

// The slots of `nowa` that the join takes (Trozp < ddo and Tzak > od) are sorted,
// disjoint and of positive length.
bool WybraneRozlaczneDodatnie(const ListaTerminow& nowa, int32_t od, int32_t ddo, size_t& ile) {
    ile = 0;
    const TTermin* poprz = nullptr;
    for (const auto& t : nowa) {
        if (!(t.Trozp < ddo && t.Tzak > od)) continue;
        if (t.Trozp >= t.Tzak) return false;
        if (poprz && t.Trozp < poprz->Tzak) return false;
        poprz = &t;
        ++ile;
    }
    return true;
}

}  // namespace

void DolaczListeTerminow_do_Listy_V2(const ListaTerminow& nowa, ListaTerminow& bazowa, int32_t od, int32_t ddo) {
    if (bazowa.empty()) {
        // Every selected slot goes to the base whole, as in the general form; the base
        // keeps its storage.
        for (const auto& t : nowa)
            if (t.Trozp < ddo && t.Tzak > od) bazowa.push_back(t);
        SortujWgTrozp(bazowa);
        return;
    }
    size_t ile = 0;
    if (!WybraneRozlaczneDodatnie(nowa, od, ddo, ile) || !RozlaczneDodatnie(bazowa)) {
        DolaczListeTerminow_Ogolnie(nowa, bazowa, od, ddo);
        return;
    }
    if (ile == 0) return;
    // Both lists are sorted and disjoint: one merge pass gives what the general form
    // gives. The base is cut at every bound of a joined slot that falls inside a base
    // slot, a joined slot is cut at every base bound inside it, a piece lying on a base
    // slot adds its capacities into it and a piece in a gap of the base becomes a slot
    // of its own; every slot keeps its place in Trozp order.
    ListaTerminow& r = BuforScalania();
    r.clear();
    r.reserve(bazowa.size() + 2 * ile + 1);
    size_t i = 0;
    const size_t n = bazowa.size();
    TTermin b;  // the rest of base slot i not yet written
    if (n > 0) b = bazowa[0];
    for (const auto& c : nowa) {
        if (!(c.Trozp < ddo && c.Tzak > od)) continue;
        // Base slots wholly before the joined slot stay as they are.
        while (i < n && b.Tzak <= c.Trozp) {
            r.push_back(b);
            if (++i < n) b = bazowa[i];
        }
        // A base slot reaching into the joined slot from before it is cut at its start.
        if (i < n && b.Trozp < c.Trozp) {
            TTermin lewa = b;
            lewa.Tzak = c.Trozp;
            r.push_back(lewa);
            b.Trozp = c.Trozp;
        }
        int32_t s = c.Trozp;
        while (s < c.Tzak) {
            if (i < n && b.Trozp <= s) {
                // A piece on the base slot: the base slot's fields plus the capacities.
                int32_t e = std::min(b.Tzak, c.Tzak);
                TTermin k = b;
                k.Tzak = e;
                k.Pojemnosc = SatAdd(k.Pojemnosc, c.Pojemnosc);
                k.Poj_Wolna = SatAdd(k.Poj_Wolna, c.Poj_Wolna);
                k.Poj_Zajeta = SatAdd(k.Poj_Zajeta, c.Poj_Zajeta);
                r.push_back(k);
                if (e == b.Tzak) {
                    if (++i < n) b = bazowa[i];
                } else {
                    b.Trozp = e;
                }
                s = e;
            } else {
                // A piece in a gap of the base: the joined slot's fields.
                int32_t e = i < n ? std::min(b.Trozp, c.Tzak) : c.Tzak;
                TTermin k = c;
                k.Trozp = s;
                k.Tzak = e;
                r.push_back(k);
                s = e;
            }
        }
    }
    while (i < n) {
        r.push_back(b);
        if (++i < n) b = bazowa[i];
    }
    bazowa.swap(r);
}

void LaczenieTerminowList(ListaTerminow& tl, const ListaTerminow& dodawana) {
    for (const auto& t : dodawana) tl.push_back(t);
    SortujWgTrozp(tl);
    ListaTerminow r;
    for (const auto& t : tl) {
        if (!r.empty() && t.Trozp <= r.back().Tzak && t.Pojemnosc == r.back().Pojemnosc &&
            t.Poj_Wolna == r.back().Poj_Wolna && t.Poj_Zajeta == r.back().Poj_Zajeta) {
            r.back().Tzak = std::max(r.back().Tzak, t.Tzak);
        } else {
            r.push_back(t);
        }
    }
    tl.swap(r);
}

void UstawFlagiTerminowNaliscie(ListaTerminow& l, uint16_t typ, bool naTrue) {
    for (auto& t : l)
        if (t.Typ == typ) t.Flaga = naTrue;
}

void UsunTerminyZFlaga(ListaTerminow& l, uint16_t typ, bool zFlaga) {
    l.erase(std::remove_if(l.begin(), l.end(), [&](const TTermin& t) { return t.Typ == typ && t.Flaga == zFlaga; }),
            l.end());
}

void SortowanieBabelkoweTerminow_Trozp(ListaTerminow& l) { SortujWgTrozp(l); }

namespace {
// Both trims keep the list in place: the kept slots move forwards over the dropped ones.
void UsunPrzedOd(ListaTerminow& l, int32_t od) {
    size_t w = 0;
    for (size_t k = 0; k < l.size(); ++k) {
        TTermin t = l[k];
        if (t.Tzak <= od) continue;
        if (t.Trozp < od) {
            int64_t len = t.Dlugosc();
            t.tjZuzyty = len > 0 ? Clamp32(RoundHalfEven(double(int64_t(t.Tzak) - od) * t.tjZuzyty / double(len))) : 0;
            t.Trozp = od;
        }
        l[w++] = t;
    }
    l.resize(w);
}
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
    if (wHStanowiska) return wHStanowiska;
    return whPracownika;
}

namespace {

// Whether the calendar takes capacity of the list's resource all along [a, b).
bool TylkoPrzerwy(const ListaZajetosci& l, int32_t a, int32_t b) {
    for (size_t i = l.Indeks(a); i < l.Rozmiar() && l[i].tRozp < b; ++i)
        if (l[i].LiczbaZajPrzezKal <= 0) return false;
    return l.Indeks(a) < l.Rozmiar();
}

}  // namespace

void TPTZasobu::ObliczWskaznik1(int32_t zadany, bool fwd, const ListaZajetosci* tylkoPrzerwy) {
    const auto& l = ListaPokryciaTerminow;
    int64_t a = zadany;
    if (fwd) {
        for (size_t i = 0; i < l.size(); ++i) {
            const auto& t = l[i];
            if (tylkoPrzerwy && i > 0 && l[i - 1].Tzak < t.Trozp && !TylkoPrzerwy(*tylkoPrzerwy, l[i - 1].Tzak, t.Trozp))
                a = zadany;
            if (int64_t(t.Trozp) + a <= t.Tzak) {
                WDSort1 = Clamp32(int64_t(t.Trozp) + a);
                return;
            }
            a -= t.Dlugosc();
        }
        int64_t koniec = l.empty() ? 0 : l.back().Tzak;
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
        WDSort1 = Clamp32(-std::min<int64_t>(pocz - a, 0));
    }
}

void TPTZasobu::ObliczWskaznik3(bool znormalizowany) {
    const auto& u = OS().UstawieniaINI;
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

int64_t TPTZasobu::WyznaczCzescWspolna(const ListaTerminow& lista) {
    IloczynList(ListaPokryciaTerminow, lista);
    return WartoscListy(ListaPokryciaTerminow);
}

void TPTZasobu::AktualizacjaTerminu_NaZasobachDublowanych(const TTermin& wt0, int32_t pojemnoscDoZajecia) {
    for (TPTZasobu* d : ListaDuplikatow) AktualizacjaListy(d->ListaPokryciaTerminow, wt0, pojemnoscDoZajecia, false);
}

// ------------------------------------------------------------------ TPTGrupy

TPTZasobu* TPTGrupy::DodajPTZasobu(THStanowisko* whs, THPracownik* whp) {
    auto z = std::make_unique<TPTZasobu>();
    z->wHStanowiska = whs;
    z->whPracownika = whp;
    z->wPTGrupy = this;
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

void TPTGrupy::WyznaczZbiorczaListePokryciaTerminow(int32_t od, int32_t ddo) {
    ListaPokryciaTerminow.clear();
    for (auto& z : ListaPTZasobow) {
        if (z->wPTGrupyZaleznej)
            DolaczListeTerminow_do_Listy_V2(z->wPTGrupyZaleznej->ListaPokryciaTerminow, z->ListaPokryciaTerminow, od,
                                            ddo);
        DolaczListeTerminow_do_Listy_V2(z->ListaPokryciaTerminow, ListaPokryciaTerminow, od, ddo);
    }
}

int64_t TPTGrupy::WyznaczListePokryciaTerminow(const ListaTerminow& ltWzorcowa) {
    IloczynList(ListaPokryciaTerminow, ltWzorcowa);
    return WartoscListy(ListaPokryciaTerminow);
}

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

void TPTGrupy::UsunTerminyPrzedOd(int32_t od) {
    for (auto& z : ListaPTZasobow) UsunPrzedOd(z->ListaPokryciaTerminow, od);
}

void TPTGrupy::UsunTerminyPoDdo(int32_t ddo) {
    for (auto& z : ListaPTZasobow) UsunPoDdo(z->ListaPokryciaTerminow, ddo);
}

void TPTGrupy::LuzujListePokryciaTerminowWPrzedziale(int32_t a, int32_t b) {
    TTermin t;
    t.Trozp = a;
    t.Tzak = b;
    t.Pojemnosc = MaxInt;
    t.Poj_Wolna = MaxInt;
    DolaczListeTerminow_do_Listy_V2(ListaTerminow{t}, ListaPokryciaTerminow, a, b);
}

void TPTGrupy::ObliczMaxT() {
    int32_t m = 0;
    for (const auto& z : ListaPTZasobow) m = std::max(m, z->t_doZrobienia);
    maxT = m;
}

void TPTGrupy::UsunPTzasob(TPTZasobu* wptz) {
    for (TPTZasobu* d : wptz->ListaDuplikatow) {
        auto& l = d->ListaDuplikatow;
        l.erase(std::remove(l.begin(), l.end(), wptz), l.end());
    }
    for (auto& r : ListaRezerwacjiTerminow)
        if (r->wPTZasobu == wptz) r->wPTZasobu = nullptr;
    ListaRezerwacjiTerminow.erase(std::remove_if(ListaRezerwacjiTerminow.begin(), ListaRezerwacjiTerminow.end(),
                                                 [](const auto& r) { return r->wPTZasobu == nullptr; }),
                                  ListaRezerwacjiTerminow.end());
    for (size_t i = 0; i < ListaPTZasobow.size(); ++i)
        if (ListaPTZasobow[i].get() == wptz) {
            ListaPTZasobow.erase(ListaPTZasobow.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

void TPTGrupy::UsunDuplikatyPTzasobu(TPTZasobu* wptz) {
    std::vector<TPTZasobu*> dup = wptz->ListaDuplikatow;
    for (TPTZasobu* d : dup)
        if (d->wPTGrupy) d->wPTGrupy->UsunPTzasob(d);
}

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

void TPTGrupy::TworzenieKopii() {
    UtworzKopieListyPokryciaTerminow();
    tj_ZuzytyKopia = tj_Zuzyty;
    tpz_ZuzytyKopia = tpz_Zuzyty;
    tj_BiezacyZuzytyKopia = tj_BiezacyZuzyty;
    tpz_BiezacyZuzytyKopia = tpz_BiezacyZuzyty;
    for (auto& z : ListaPTZasobow) z->UtworzKopieListyPokryciaTerminow();
}

void TPTGrupy::Przywroc_ListePokryciaTerminow_ZKopii_WCalejStrukturze() {
    Przywroc_ListePokryciaTerminow_ZKopii();
    tj_Zuzyty = tj_ZuzytyKopia;
    tpz_Zuzyty = tpz_ZuzytyKopia;
    tj_BiezacyZuzyty = tj_BiezacyZuzytyKopia;
    tpz_BiezacyZuzyty = tpz_BiezacyZuzytyKopia;
    for (auto& z : ListaPTZasobow) z->Przywroc_ListePokryciaTerminow_ZKopii();
}

// ------------------------------------------------------------------ TMapaTerminow

TPTGrupy* TMapaTerminow::DodajPTGrupy(THGrupaKompetencji* whgk, TKompetencja* wk) {
    auto g = std::make_unique<TPTGrupy>();
    g->wHGrupyK = whgk;
    g->wk = wk;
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
    if (!ListaPTGrup.empty()) ListaPTGrup.front()->WyznaczZbiorczaListePokryciaTerminow(0, MaxInt);
}

int64_t TMapaTerminow::WyznaczZbiorczaMapePokryciaTerminow() {
    ListaPokryciaTerminow.clear();
    if (ListaPTGrup.empty()) return 0;
    ListaPokryciaTerminow = ListaPTGrup.front()->ListaPokryciaTerminow;
    for (size_t i = 1; i < ListaPTGrup.size(); ++i) IloczynList(ListaPokryciaTerminow, ListaPTGrup[i]->ListaPokryciaTerminow);
    return WartoscListy(ListaPokryciaTerminow);
}

int64_t TMapaTerminow::WyznaczZbiorczaMapePokryciaTerminowWGrupachNOK() {
    ListaPokryciaTerminow.clear();
    bool pierwsza = true;
    for (const auto& g : ListaPTGrup) {
        if (g->OK) continue;
        if (pierwsza) {
            ListaPokryciaTerminow = g->ListaPokryciaTerminow;
            pierwsza = false;
        } else {
            IloczynList(ListaPokryciaTerminow, g->ListaPokryciaTerminow);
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

void TMapaTerminow::Wyznacz_MaxT_wPTGrupach() {
    for (auto& g : ListaPTGrup) g->ObliczMaxT();
}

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

void TMapaTerminow::UsunPTGrupyZalezneOdUsunietychPTZasobow(std::vector<TKompetencja*>& lwk) {
    for (size_t i = ListaPTGrup.size(); i-- > 0;) {
        TPTGrupy* g = ListaPTGrup[i].get();
        if (!g->Zalezna || !g->wHGrupyK || !g->wHGrupyK->wGrupyKompetencji) continue;
        TStanowisko* master = g->wHGrupyK->wGrupyKompetencji->ZasobNadrzedny;
        bool jest = false;
        if (master)
            for (const auto& gg : ListaPTGrup)
                for (const auto& z : gg->ListaPTZasobow)
                    if (z->wHStanowiska && z->wHStanowiska->wStanowiska == master) jest = true;
        if (jest) continue;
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
        DolaczListeTerminow_do_Listy_V2(zwrot, r->wPTZasobu->ListaPokryciaTerminow, 0, MaxInt);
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
            DolaczListeTerminow_do_Listy_V2(claim, cel->ListaPokryciaTerminow, 0, MaxInt);
        }
    }
}

void TMapaTerminow::TworzenieKopiiListPokryciaTerminow(bool tylkoGrupNOK) {
    UtworzKopieListyPokryciaTerminow();
    for (auto& g : ListaPTGrup)
        if (!tylkoGrupNOK || !g->OK) g->TworzenieKopii();
}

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
