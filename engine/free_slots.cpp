// Free-slot search of one resource: the slots of its occupancy list in which a box can
// run, with enough free capacity, forwards or backwards within [od, ddo).
#include <algorithm>

#include "engine/placement_internal.h"

namespace zorv {

namespace {

// Merges neighbouring slots that touch and have equal capacity (in place).
void ScalStykajace(ListaTerminow& l) {
    size_t w = 0;
    for (size_t k = 0; k < l.size(); ++k) {
        if (w > 0 && l[w - 1].Tzak == l[k].Trozp && l[w - 1].Pojemnosc == l[k].Pojemnosc) l[w - 1].Tzak = l[k].Tzak;
        else if (w++ != k) l[w - 1] = l[k];
    }
    l.resize(w);
}

// The slots collected by one search, before they go to the caller's list: the
// schedule's scratch list, so that a search does not allocate while it collects (a
// resource outside any schedule collects into `lokalna`).
ListaTerminow& Zebrane(const THarm_RS* wh, ListaTerminow& lokalna) {
    ListaTerminow& l = wh ? wh->Bufory().zebrane : lokalna;
    l.clear();
    return l;
}

// Host-planned and zero operations get one fixed slot and nothing else.
bool SlotStaly(const THPole* whpo, int32_t pojemnosc, ListaTerminow& wynik) {
    const TOperacjaTech* op = (whpo && whpo->wOperacjiZ) ? whpo->wOperacjiZ->wOperacjiTech : nullptr;
    TTermin t;
    t.Pojemnosc = t.Poj_Wolna = t.IdNaGancie = pojemnosc;
    if (op && op->CorvaneZaplanowana) {
        t.Trozp = op->CorvaneDataStart;
        t.Tzak = op->CorvaneDataStop;
        wynik.push_back(t);
        return true;
    }
    if (whpo && whpo->wWariantu && whpo->wWariantu->t == 0 && whpo->wWariantu->tpz == 0) {
        t.Trozp = 0;
        t.Tzak = MaxInt;
        wynik.push_back(t);
        return true;
    }
    return false;
}

// Whether the list's index of free intervals marks exactly the intervals with at
// least `jednostki` of capacity C free.
bool Indeksowane(const ListaZajetosci& l, int32_t C, int32_t jednostki) {
    return l.ProgWolnych() && int64_t(*l.ProgWolnych()) == int64_t(C) - jednostki;
}

// How many free slots a search collects after the box's work is covered: with worker
// planning the setting's surplus, so that the lists of the groups still meet where the
// resources' own slots do not; every slot to the window's end while the schedule asks for
// full coverage.
int32_t NadwyzkaSlotow(const THarm_RS* wh, const Ustawienia_INI& ust) {
    if (wh && wh->PelnePokrycieSlotow) return MaxInt;
    return ust.UseHRPlanning ? ust.NiezgodnoscPokryciaTerminowWGrupachZasobow : 0;
}

}  // namespace

ResultOf_whpo_tTrwania THZasob::CzasTrwaniaNaZasobie(const THPole* whpo, bool w_przod, int32_t tj, int32_t od,
                                                     int32_t ddo) const {
    // The resource's own calendar (none for a competence group), as the workstation or
    // worker form of the duration takes it.
    return whpo->CzasTrwaniaWydajnoscNaKalendarzu(Kalendarz(), false, w_przod, tj, od, ddo, 0, 0);
}

void THZasob::WyznaczSameTerminyDostepnosci_wPrzedziale_dlaOperacji_Forward(ListaTerminow& wynik, const THPole* whpo,
                                                                             int32_t od, int32_t ddo,
                                                                             int32_t tj_doPrzydzielenia,
                                                                             int32_t tpz_doPrzydzielenia,
                                                                             int32_t pojemnoscDoZajecia) const {
    const int32_t C = Pojemnosc();
    int64_t q = tpz_doPrzydzielenia;
    int64_t p = tj_doPrzydzielenia;
    int32_t i = 0;
    const auto& ust = placement::KontekstDla(wh).UstawieniaINI;
    const int32_t N = NadwyzkaSlotow(wh, ust);
    if (SlotStaly(whpo, C, wynik)) return;
    const TOperacjaTech* op = (whpo && whpo->wOperacjiZ) ? whpo->wOperacjiZ->wOperacjiTech : nullptr;
    const bool podzielna = op && (op->Preemption || op->Resumability);

    ListaTerminow lokalna;
    ListaTerminow& sloty = Zebrane(wh, lokalna);
    const auto& L = Zajetosc.Przedzialy();
    const bool skok = Indeksowane(Zajetosc, C, pojemnoscDoZajecia);
    size_t kursorWolnych = 0;
    // Intervals ending at or before od can never be usable: start at the first one
    // ending after od.
    for (size_t k = Zajetosc.PierwszyKonczacySiePo(od); k < L.size(); ++k) {
        const THPole_B& b = L[k];
        if (b.tRozp >= ddo) break;
        if (b.tZak <= od) continue;
        int64_t wolne = int64_t(C) - b.LiczbaZajPrzezOp - b.LiczbaZajPrzezKal;
        if (wolne < pojemnoscDoZajecia) {
            // Straight to the next interval with room (those between have none).
            if (skok) k = Zajetosc.NastepnyWolnyOd(k, kursorWolnych) - 1;
            continue;
        }
        int32_t s = std::max(b.tRozp, od), e = std::min(b.tZak, ddo);
        if (!(podzielna || q > 0 || int64_t(e) - s >= p)) continue;
        TTermin t;
        t.Trozp = s;
        t.Tzak = e;
        t.Pojemnosc = t.Poj_Wolna = t.IdNaGancie = Clamp32(wolne);
        t.HPoleB_tRozp = b.tRozp;
        t.HPoleB_tZak = b.tZak;
        sloty.push_back(t);
        // Consume the remaining work along the slots (only without an upper bound):
        // setup first, then the efficiency-stretched processing.
        if (ddo == MaxInt) {
            if (q > 0) {
                int64_t przed = q;
                q -= t.Dlugosc();
                if (q < 0 && p > 0) {
                    // The setup ended inside the slot: processing runs from there.
                    int32_t odTj = Clamp32(int64_t(s) + przed);
                    p -= CzasTrwaniaNaZasobie(whpo, true, Clamp32(p), odTj, e).tjZuzyty;
                }
                if (q < 0) q = 0;
            } else if (p > 0) {
                p -= CzasTrwaniaNaZasobie(whpo, true, Clamp32(p), s, e).tjZuzyty;
            } else {
                ++i;
            }
        }
        if (e >= ddo) break;
        if (q <= 0 && p <= 0 && i >= N) break;
    }
    ScalStykajace(sloty);
    wynik.insert(wynik.end(), sloty.begin(), sloty.end());
}

void THZasob::WyznaczSameTerminyDostepnosci_wPrzedziale_dlaOperacji_Backward(ListaTerminow& wynik, const THPole* whpo,
                                                                              int32_t od, int32_t ddo,
                                                                              int32_t tj_doPrzydzielenia,
                                                                              int32_t tpz_doPrzydzielenia,
                                                                              int32_t pojemnoscDoZajecia) const {
    const int32_t C = Pojemnosc();
    int64_t q = tpz_doPrzydzielenia;
    int64_t p = tj_doPrzydzielenia;
    int32_t i = 0;
    const auto& ust = placement::KontekstDla(wh).UstawieniaINI;
    const int32_t N = NadwyzkaSlotow(wh, ust);
    if (SlotStaly(whpo, C, wynik)) return;
    const TOperacjaTech* op = (whpo && whpo->wOperacjiZ) ? whpo->wOperacjiZ->wOperacjiTech : nullptr;
    const bool podzielna = op && (op->Preemption || op->Resumability);

    ListaTerminow lokalna;
    ListaTerminow& sloty = Zebrane(wh, lokalna);  // collected from the latest backwards
    const auto& L = Zajetosc.Przedzialy();
    size_t k = L.empty() ? 0 : std::min(Zajetosc.Indeks(ddo > 0 ? ddo - 1 : 0), L.size() - 1);
    if (!L.empty() && ddo >= MaxInt) k = L.size() - 1;
    const bool skok = Indeksowane(Zajetosc, C, pojemnoscDoZajecia);
    for (size_t kk = k + 1; kk-- > 0;) {
        const THPole_B& b = L[kk];
        if (b.tZak <= od) break;
        if (b.tRozp >= ddo) continue;
        int64_t wolne = int64_t(C) - b.LiczbaZajPrzezOp - b.LiczbaZajPrzezKal;
        if (wolne < pojemnoscDoZajecia) {
            // Straight to the previous interval with room (those between have none).
            if (skok) {
                size_t n = Zajetosc.PoprzedniWolny(kk);
                if (n >= L.size()) break;
                kk = n + 1;
            }
            continue;
        }
        int32_t s = std::max(b.tRozp, od), e = std::min(b.tZak, ddo);
        bool bierz = podzielna || (p > 0 ? int64_t(e) - s >= p : q > 0);
        if (!bierz) continue;
        TTermin t;
        t.Trozp = s;
        t.Tzak = e;
        t.Pojemnosc = t.Poj_Wolna = t.IdNaGancie = Clamp32(wolne);
        t.HPoleB_tRozp = b.tRozp;
        t.HPoleB_tZak = b.tZak;
        sloty.push_back(t);
        if (p > 0) {
            ResultOf_whpo_tTrwania r = CzasTrwaniaNaZasobie(whpo, true, Clamp32(p), s, e);
            p -= r.tjZuzyty;
            if (p <= 0 && q > 0) {
                // Processing is laid at the end of this slot; setup takes what is before it.
                int64_t poczTj = int64_t(e) - r.czasTrwania;
                q -= std::max<int64_t>(0, poczTj - s);
            }
        } else if (q > 0) {
            q -= t.Dlugosc();
        } else {
            ++i;
        }
        if (s <= od) break;
        if (q <= 0 && p <= 0 && i >= N) break;
    }
    std::reverse(sloty.begin(), sloty.end());
    ScalStykajace(sloty);
    wynik.insert(wynik.end(), sloty.begin(), sloty.end());
}

}  // namespace zorv
