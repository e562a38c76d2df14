// Pauses of resumable operations: a resumable operation may pause only where a calendar
// break stops its resources. Here: the first pause of a set of slots that no break covers,
// the earliest start from which an operation can run without other work in between, and
// the bounds on the work a stretch of time holds that those searches use.
#include <algorithm>

#include "engine/placement_internal.h"

namespace zorv::placement {

// Whether a calendar break of one of `zasoby` covers every moment of [a, b): a break
// interval is one in which the calendar takes capacity of the resource.
static bool PrzerwaPokrywa(const SlotyZasobow& zasoby,
                    int32_t a, int32_t b) {
    int32_t t = a;
    while (t < b) {
        int32_t dalej = t;
        for (const auto& [r, sloty] : zasoby) {
            const ListaZajetosci& l = r->Zajetosc;
            size_t i = l.Indeks(t);
            // Consecutive break intervals of this resource from t on.
            int32_t k = t;
            while (i < l.Rozmiar() && l[i].tRozp <= k && l[i].LiczbaZajPrzezKal > 0 && k < b) {
                k = l[i].tZak;
                ++i;
            }
            dalej = std::max(dalej, k);
        }
        if (dalej <= t) return false;
        t = dalej;
    }
    return true;
}

// The first pause (forwards: the earliest; backwards: the latest) of any resource's slots
// that no break covers, or nothing.
std::optional<std::pair<int32_t, int32_t>> PierwszaPauza(SlotyZasobow& zasoby, bool fwd) {
    std::optional<std::pair<int32_t, int32_t>> wynik;
    for (auto& [r, sloty] : zasoby) {
        std::sort(sloty.begin(), sloty.end());
        int32_t koniec = sloty.empty() ? 0 : sloty.front().second;
        for (const auto& [a, b] : sloty) {
            if (a > koniec && !PrzerwaPokrywa(zasoby, koniec, a)) {
                std::pair<int32_t, int32_t> p{koniec, a};
                if (!wynik || (fwd ? p.first < wynik->first : p.second > wynik->second)) wynik = p;
                if (fwd) break;
            }
            koniec = std::max(koniec, b);
        }
    }
    return wynik;
}


// The pause of an operation's committed slots (every part of it in its process).
std::optional<std::pair<int32_t, int32_t>> PauzaOperacji(const THPole* whpo, bool fwd) {
    SlotyZasobow zasoby;
    if (!whpo || !whpo->wHProcesu) return std::nullopt;
    for (const auto& p : whpo->wHProcesu->ListaHPol) {
        if (p->wOperacjiZ != whpo->wOperacjiZ) continue;
        for (const TUzupelnienieHPola* u : p->ListaUzupelnien) {
            if (!u->wHZasob) continue;
            auto it = std::find_if(zasoby.begin(), zasoby.end(), [&](const auto& e) { return e.first == u->wHZasob; });
            if (it == zasoby.end()) it = zasoby.insert(zasoby.end(), {u->wHZasob, {}});
            for (const TTermin& t : u->ListaZajmowanychTerminow) it->second.push_back({t.Trozp, t.Tzak});
        }
    }
    return PierwszaPauza(zasoby, fwd);
}

}  // namespace zorv::placement

namespace zorv {

using namespace placement;

int64_t THarm_RS::NajwiekszaWydajnosc() {
    if (!najwiekszaWydajnosc_) {
        int64_t m = Currency::FromInt(100).raw;
        const TBazaKalendarzy* baza = Kontekst().Kalendarze;
        if (baza)
            for (const auto& k : baza->ListaKalendarzy)
                if (k)
                    for (const auto& o : k->ListaOkresowPozytywnych_Wydajnosci)
                        if (o) m = std::max(m, o->Wydajnosc.raw);
        najwiekszaWydajnosc_ = m;
    }
    return *najwiekszaWydajnosc_;
}

const ProfilWydajnosci* THarm_RS::Profil(const TKalendarz* k) {
    if (!Kontekst().UstawieniaINI.UseCalendars || !k || k->ListaOkresowPozytywnych_Wydajnosci.empty()) return nullptr;
    const auto& lista = k->ListaOkresowPozytywnych_Wydajnosci;
    ProfilWydajnosci& p = profile_[k];
    if (p.liczbaOkresow != lista.size() || p.okresy.empty()) {
        p.liczbaOkresow = lista.size();
        p.okresy.clear();
        p.uporzadkowany = true;
        for (const auto& o : lista) {
            if (!o) {
                p.uporzadkowany = false;
                continue;
            }
            // Periods must follow one another without overlapping (so that their ends grow)
            // for the binary search.
            if (o->EndDate < o->BgnDate || (!p.okresy.empty() && o->BgnDate < p.okresy.back().koniec))
                p.uporzadkowany = false;
            p.okresy.push_back({o->BgnDate, o->EndDate, std::max<int64_t>(o->Wydajnosc.raw, 0)});
        }
    }
    return &p;
}

bool THarm_RS::ZaKrotkoNaPrace(int64_t dlugosc, int64_t praca) {
    // Work per minute is at most the largest efficiency; rounding adds at most half a unit
    // per efficiency period, and a period lasts at least a minute: one unit per minute more.
    const __int128 najwiecej = __int128(dlugosc) * (NajwiekszaWydajnosc() + Currency::FromInt(100).raw);
    return najwiecej < __int128(praca) * Currency::FromInt(100).raw;
}

namespace {

// An upper bound, in efficiency units (minutes x efficiency), on the work that the
// free time [s, e) of a resource holds, reaching at least `potrzeba` when it is not
// smaller. A stretch of free time is worked at the efficiency of the working periods
// it meets, taken as following one another from its start, so each of its minutes does
// at most the largest efficiency among those periods; a stretch that meets no working
// period does no work. Each period met adds a unit for rounding. Without a profile
// (calendars not in use, no calendar, or a calendar without periods) a minute does a
// unit; with periods that cannot be searched, the largest efficiency E holds throughout.
__int128 PracaWPrzedziale(const ProfilWydajnosci* prof, int64_t E, int64_t s, int64_t e, __int128 potrzeba) {
    const int64_t jednostka = Currency::FromInt(100).raw;
    if (e <= s) return 0;
    if (!prof) return __int128(e - s) * jednostka;
    if (!prof->uporzadkowany) return __int128(e - s) * E + jednostka;
    const auto& o = prof->okresy;
    auto it = std::upper_bound(o.begin(), o.end(), s, [](int64_t t, const ProfilWydajnosci::Okres& x) {
        return t < x.koniec;
    });
    __int128 w = 0;
    int64_t najwieksza = 0, okresow = 0;
    for (; it != o.end() && it->poczatek < e; ++it) {
        najwieksza = std::max(najwieksza, it->wydajnosc);
        ++okresow;
        w = __int128(e - s) * najwieksza + __int128(okresow) * jednostka;
        if (w >= potrzeba) break;
    }
    return w;
}

// The earliest time at or after od at which list l (capacity C) starts a run holding
// `setup` minutes followed by `praca` units of work, interrupted only where the
// calendar alone blocks the resource; MaxInt when there is none.
int32_t PoczatekCiaglegoBiegu(const ListaZajetosci& l, int32_t C, int32_t od, int64_t setup, int64_t praca,
                              const ProfilWydajnosci* prof, int64_t E) {
    const __int128 potrzeba = __int128(praca) * Currency::FromInt(100).raw;
    std::optional<int32_t> start;
    int64_t setupZostal = setup;
    __int128 zebrane = 0;
    for (size_t i = l.PierwszyKonczacySiePo(od); i < l.Rozmiar(); ++i) {
        const THPole_B& b = l[i];
        const int32_t s = std::max(b.tRozp, od);
        if (int64_t(C) - b.LiczbaZajPrzezOp < 1) {
            start.reset();  // other work: the run starts again
            setupZostal = setup;
            zebrane = 0;
            continue;
        }
        if (int64_t(C) - b.LiczbaZajPrzezOp - b.LiczbaZajPrzezKal < 1) continue;  // a break
        if (!start) start = s;
        int64_t a = s;
        if (setupZostal > 0) {
            const int64_t m = std::min<int64_t>(int64_t(b.tZak) - a, setupZostal);
            setupZostal -= m;
            a += m;
        }
        if (setupZostal > 0) continue;
        zebrane += PracaWPrzedziale(prof, E, a, b.tZak, potrzeba - zebrane);
        if (zebrane >= potrzeba) return *start;
    }
    return MaxInt;
}

}  // namespace

int32_t THarm_RS::NajwczesniejszyCiaglyStart(THPole* whpo, int32_t od) {
    const TOperacjaTech* op = OpTech(whpo);
    if (!op || op->WydajnoscAuto || whpo->tjRed > 0 || !whpo->wHProcesu) return od;
    for (const auto& p : whpo->wHProcesu->ListaHPol)
        if (p.get() != whpo && p->wOperacjiZ == whpo->wOperacjiZ) return od;  // a part of a split operation
    const int64_t szt = whpo->LiczbaSztuk();
    const int64_t E = NajwiekszaWydajnosc();
    int64_t najkrotszyT = -1;
    for (const TWariantOperacji* w : ListaWybranychWariantow)
        if (w && w->wStanowiska && HStanowiskoByIDStanowiska(w->wStanowiska->Id))
            najkrotszyT = najkrotszyT < 0 ? w->t : std::min<int64_t>(najkrotszyT, w->t);
    const bool pracownicy = Kontekst().UstawieniaINI.UseHRPlanning && najkrotszyT >= 0;
    const bool setupy = Kontekst().UstawieniaINI.UseSetupTimes;
    // One round: the latest over the groups of the earliest run start of any candidate.
    auto runda = [&](int32_t t) {
        int64_t granica = t;
        {
            int64_t m = MaxInt;
            bool jest = false;
            for (const TWariantOperacji* w : ListaWybranychWariantow) {
                THStanowisko* hs = (w && w->wStanowiska) ? HStanowiskoByIDStanowiska(w->wStanowiska->Id) : nullptr;
                if (!hs) continue;
                jest = true;
                m = std::min<int64_t>(m, PoczatekCiaglegoBiegu(hs->Zajetosc, hs->Pojemnosc(), t, w->EwentualnyTpz(setupy),
                                                               szt * w->t, Profil(hs->Kalendarz()), E));
                if (m <= t) break;
            }
            if (jest) granica = std::max(granica, m);
        }
        if (pracownicy && granica < MaxInt) {
            for (const TKompetencja* k : ListaWybranychKompetencji) {
                THGrupaKompetencji* g = k ? HGrupaKompetencjiZIndeksu(k->wGrupyKompetencji) : nullptr;
                if (!g || g->ListaWybranychHPracownikow.empty()) continue;
                int64_t m = MaxInt;
                for (const THPracownik* p : g->ListaWybranychHPracownikow) {
                    const TKompetencja* kp =
                        p->wPracownika ? KompetencjaPracownikaZIndeksu(p->wPracownika, k->wGrupyKompetencji) : nullptr;
                    int64_t praca = (kp && kp->tWlasny >= 0) ? kp->tWlasny : (k->tWlasny >= 0 ? k->tWlasny : najkrotszyT);
                    m = std::min<int64_t>(m, PoczatekCiaglegoBiegu(p->Zajetosc, p->Pojemnosc(), t, 0, szt * praca,
                                                                   Profil(p->Kalendarz()), E));
                    if (m <= t) break;
                }
                granica = std::max(granica, m);
                if (granica >= MaxInt) break;
            }
        }
        return Clamp32(granica);
    };
    // Every contiguous start at or after t is at or after runda(t), so the rounds repeat
    // from the bound until no group moves it: each round alone is a valid bound, and the
    // rounds stop after a fixed number, so a round cut short still leaves one.
    int32_t granica = od;
    for (int i = 0; i < 64; ++i) {
        const int32_t nast = runda(granica);
        if (nast <= granica || nast >= MaxInt) {
            if (nast >= MaxInt) granica = MaxInt;
            break;
        }
        granica = nast;
    }
    return granica;
}

// A resumable operation runs on without pauses other than calendar breaks: while the
// test assignment `res` from `od` would pause where a resource is busy, the operation
// starts again at the end of that pause (od and res follow).
void THarm_RS::PominPauzy(THPole* whpo, ResultOf_whpo_tTrwania& res, int32_t& od) {
    LimitOgraniczen limit(*this);
    for (int64_t k = 0; res.OK && res.MaPauze() && res.PauzaDo > od && limit.Ponizej(k); ++k) {
        // Past the pause, and on to where every group can run without other work between.
        const int32_t ciagly = NajwczesniejszyCiaglyStart(whpo, res.PauzaDo);
        od = ciagly < MaxInt ? std::max(res.PauzaDo, ciagly) : res.PauzaDo;
        res = PrzydzielHPoleDoHStanowiskForward(whpo, true, false, od, nullptr);
    }
}


}  // namespace zorv
