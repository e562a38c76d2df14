// Operations on slot lists (ListaTerminow): copies, intersections, cuts, the capacity
// join. The operations that build a new list write it into a scratch list and swap it
// in: given the schedule's scratch list, joins and intersections repeated many times per
// placement reuse its storage instead of allocating.
#include "engine/slot_lists.h"

#include <algorithm>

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

void IloczynList(ListaTerminow& wlasna, const ListaTerminow& inna, ListaTerminow* bufor) {
    ListaTerminow lokalna;
    ListaTerminow& r = bufor ? *bufor : lokalna;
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

void DolaczListeTerminow_do_Listy_V2(const ListaTerminow& nowa, ListaTerminow& bazowa, int32_t od, int32_t ddo,
                                     ListaTerminow* bufor) {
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
    ListaTerminow lokalna;
    ListaTerminow& r = bufor ? *bufor : lokalna;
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


}  // namespace zorv
