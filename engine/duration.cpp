// Efficiency-stretched duration of a box: how long its work takes on a resource whose
// calendar has working periods with an efficiency (percent of nominal speed).
#include <algorithm>

#include "engine/placement_internal.h"
#include "model/calendars.h"
#include "model/production_program.h"
#include "model/production_system.h"

namespace zorv {

namespace {

// The part one working period [ws, we) of efficiency `wyd` takes of the remaining work
// tnom: the elapsed time u (at most the window, the whole window at efficiency 0) and
// the nominal work done in it, Round(u * efficiency / 100).
struct Udzial {
    double u;
    int64_t praca;
};

Udzial UdzialOkresu(int64_t tnom, int64_t ws, int64_t we, Currency wyd) {
    double dl = static_cast<double>(we - ws);
    double eff = wyd.ToDouble();
    double u = eff > 0 ? static_cast<double>(tnom) * 100.0 / eff : dl;
    if (u > dl) u = dl;
    if (u < 0) u = 0;
    return {u, RoundHalfEven(u * eff / 100.0)};
}

}  // namespace

ResultOf_whpo_tTrwania THPole::CzasTrwaniaWydajnoscNaKalendarzu(const TKalendarz* k, bool ZTpz, bool w_przod,
                                                                int32_t tjDoWykonania, int32_t CzasRozp,
                                                                int32_t CzasZak, int32_t tjDoZuzyciaZamiastCzasRozp,
                                                                int32_t tjDoZuzyciaZamiastCzasZak) const {
    ResultOf_whpo_tTrwania r;
    r.OK = true;
    // A break simply lasts its break's time.
    if (wPrzerwy) {
        if (w_przod) {
            r.PoczatekTpz = r.poczatekTj = CzasRozp;
            r.koniec = SatAdd(CzasRozp, wPrzerwy->t);
        } else {
            r.koniec = CzasZak;
            r.PoczatekTpz = r.poczatekTj = SatSub(CzasZak, wPrzerwy->t);
        }
        r.czasTrwania = r.czasTrwaniaZTpz = Clamp32(int64_t(r.koniec) - r.poczatekTj);
        return r;
    }
    int32_t setup = ZTpz ? EwentualnyTpz() : 0;
    int64_t tnom = tjDoWykonania;
    if (tjDoZuzyciaZamiastCzasZak > 0) tnom = tjDoZuzyciaZamiastCzasZak;
    if (tjDoZuzyciaZamiastCzasRozp > 0) tnom = tjDoZuzyciaZamiastCzasRozp;

    const bool zaplanowana = wOperacjiZ && wOperacjiZ->wOperacjiTech && wOperacjiZ->wOperacjiTech->CorvaneZaplanowana;
    const bool kalendarze = placement::KontekstDla(wh).UstawieniaINI.UseCalendars;
    const ListaOkresow* okresy = k ? &k->ListaOkresowPozytywnych_Wydajnosci : nullptr;
    int64_t przydzielono = 0;

    if (w_przod) {
        int64_t startTj = int64_t(CzasRozp) + setup;
        int64_t koniec = startTj;
        if (okresy && !okresy->empty() && kalendarze && !zaplanowana) {
            // Periods are visited in list order; the end is the start plus the sum of the
            // elapsed times, the periods being taken to follow one another.
            // Periods ending by the start do nothing: in a list in time order the walk
            // begins after them.
            auto it = okresy->begin();
            if (k->WydajnosciUporzadkowane())
                it = std::upper_bound(okresy->begin(), okresy->end(), startTj,
                                      [](int64_t t, const std::unique_ptr<TOkres>& p) { return t < p->EndDate; });
            for (; it != okresy->end(); ++it) {
                const auto& p = *it;
                if (tnom <= 0) break;
                if (p->BgnDate < CzasZak && p->EndDate > startTj) {
                    Udzial d = UdzialOkresu(tnom, std::max<int64_t>(p->BgnDate, startTj),
                                            std::min<int64_t>(p->EndDate, CzasZak), p->Wydajnosc);
                    tnom -= d.praca;
                    przydzielono += d.praca;
                    koniec += CeilI(d.u);
                }
                if (p->BgnDate > CzasZak) break;
            }
        } else {
            int64_t d = std::min<int64_t>(tnom, int64_t(CzasZak) - CzasRozp);
            if (d < 0) d = 0;
            koniec = startTj + d;
            przydzielono = d;
        }
        r.PoczatekTpz = CzasRozp;
        r.poczatekTj = Clamp32(startTj);
        r.koniec = Clamp32(koniec);
    } else {
        int64_t start = CzasZak;
        if (okresy && !okresy->empty() && kalendarze && !zaplanowana) {
            // Periods starting at or after the end do nothing: in a list in time order the
            // walk begins before them.
            size_t n = okresy->size();
            if (k->WydajnosciUporzadkowane())
                n = static_cast<size_t>(
                    std::lower_bound(okresy->begin(), okresy->end(), CzasZak,
                                     [](const std::unique_ptr<TOkres>& p, int64_t v) { return p->BgnDate < v; }) -
                    okresy->begin());
            for (size_t i = n; i-- > 0;) {
                if (tnom <= 0) break;
                const auto& p = (*okresy)[i];
                if (p->BgnDate < CzasZak && p->EndDate > CzasRozp) {
                    Udzial d = UdzialOkresu(tnom, std::max<int64_t>(p->BgnDate, CzasRozp),
                                            std::min<int64_t>(p->EndDate, CzasZak), p->Wydajnosc);
                    tnom -= d.praca;
                    przydzielono += d.praca;
                    start -= CeilI(d.u);
                    if (start < 0) start = 0;
                }
                if (p->EndDate < CzasRozp) break;
            }
        } else {
            int64_t d = std::min<int64_t>(tnom, int64_t(CzasZak) - CzasRozp);
            if (d < 0) d = 0;
            start = int64_t(CzasZak) - d;
            przydzielono = d;
        }
        r.koniec = CzasZak;
        r.poczatekTj = Clamp32(start);
        r.PoczatekTpz = Clamp32(start - setup);
    }
    r.tjZuzyty = Clamp32(przydzielono);
    r.tpzZuzyty = setup;
    r.czasTrwania = Clamp32(int64_t(r.koniec) - r.poczatekTj);
    r.czasTrwaniaZTpz = Clamp32(int64_t(r.koniec) - r.PoczatekTpz);
    return r;
}

ResultOf_whpo_tTrwania THPole::CzasTrwaniaWydajnoscNaZasobie_Stanow_lub_Prac(
    const THStanowisko* whs, const THPracownik* whprac, bool ZTpz, bool w_przod, int32_t tjDoWykonania,
    int32_t CzasRozp, int32_t CzasZak, int32_t tjDoZuzyciaZamiastCzasRozp, int32_t tjDoZuzyciaZamiastCzasZak,
    bool) const {
    const TKalendarz* k = whs ? whs->Kalendarz() : (whprac ? whprac->Kalendarz() : nullptr);
    return CzasTrwaniaWydajnoscNaKalendarzu(k, ZTpz, w_przod, tjDoWykonania, CzasRozp, CzasZak,
                                            tjDoZuzyciaZamiastCzasRozp, tjDoZuzyciaZamiastCzasZak);
}

ResultOf_whpo_tTrwania THPole::CzasTrwaniaWydajnosc(bool ZTpz, bool w_przod, int32_t CzasRozp, int32_t CzasZak,
                                                    int32_t tjDoZuzyciaZamiastCzasRozp,
                                                    int32_t tjDoZuzyciaZamiastCzasZak, bool) const {
    const TKalendarz* k = (wWariantu && wWariantu->wStanowiska) ? wWariantu->wStanowiska->wKalendarza : nullptr;
    int32_t praca = wWariantu ? Clamp32(int64_t(LiczbaSztuk()) * wWariantu->t - tjRed) : 0;
    bool zTpz = ZTpz && (!w_przod || pierwszaCzescOperacji);
    return CzasTrwaniaWydajnoscNaKalendarzu(k, zTpz, w_przod, praca, CzasRozp, CzasZak, tjDoZuzyciaZamiastCzasRozp,
                                            tjDoZuzyciaZamiastCzasZak);
}

}  // namespace zorv
