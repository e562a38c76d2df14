// Schedule indicators (conventions in knowledge/indicators.h).
#include "knowledge/indicators.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <unordered_map>

#include "util/arith.h"
#include "engine/harm.h"
#include "engine/resources.h"
#include "engine/schedule.h"
#include "knowledge/criteria.h"
#include "model/production_program.h"
#include "model/production_system.h"

namespace zorv {

// ------------------------------------------------------------------ helpers

const TGrupaKryteriowOceny* Wskazniki::Grupa(const THZlecenie& z) const {
    // There is no group without a production order or without a criteria base.
    if (!z.wZleceniaP || !kryteria_) return nullptr;
    return kryteria_->GrupaKryteriowOceny(z.wZleceniaP->IdGrupyKryteriowOceny);
}

namespace {

// Status 'b' marks a blocked order.
bool JestZablokowane(const THZlecenie& z) { return z.wZleceniaP && z.wZleceniaP->Status == 'b'; }


// Single-precision mean accumulated one value at a time.
struct Srednia {
    float s = 0;
    int32_t n = 0;
    void Dodaj(int64_t v) {
        // s + v is exact in double (s holds a rounded sum of integers), so this is the
        // correctly rounded single-precision sum.
        s = static_cast<float>(static_cast<double>(s) + static_cast<double>(v));
        ++n;
    }
    // The stored sum is divided in double precision and rounded once to float.
    float Wynik() const { return n ? static_cast<float>(static_cast<double>(s) / n) : 0.0f; }
};

// Iterates the fully placed orders of `l`, whatever their status.
template <class F>
void DlaUlozonych(const ListaHZlecenWidok& l, F f) {
    // Skips null entries and orders not fully placed; blocked orders are still visited.
    for (THZlecenie* z : l)
        if (z && z->Ustawione()) f(*z);
}

int32_t CjZlecenia(const THZlecenie& z) { return z.Cj(); }

// Planned cycle start of a box.
int64_t PlanowanyStartCyklu(int32_t dlgCyklu, int32_t pozZlecenia, const THPole& p) {
    // A cycle length below 1 puts every slot at 0, so a box counts as overrunning whenever it ends
    // after the cycle length.
    if (dlgCyklu < 1) return 0;
    const TOperacjaTech* op = p.wOperacjiZ ? p.wOperacjiZ->wOperacjiTech : nullptr;
    // For example, cycle 10, order at position 2 and operation at position 3 give a planned start
    // of 50 and a slot ending at 60. A box ending at 67 then adds 1 to the count and 7 to the
    // overrun.
    return int64_t(dlgCyklu) * (int64_t(pozZlecenia) + PozycjaOperacjiWProcesie(op));
}

// Linear search by identity. It gives 0 without a schedule or when not found, the same as for the
// first order.
int32_t PozycjaZlecenia(const THZlecenie& z) {
    if (!z.wh) return 0;
    const auto& l = z.wh->ListaHZlecen;
    for (size_t i = 0; i < l.size(); ++i)
        if (l[i].get() == &z) return static_cast<int32_t>(i);
    return 0;
}

// Number of boxes ending after their slot and the total overrun, for the order at
// position pozZlecenia.
void MiaryCyklu(const THZlecenie& z, int32_t dlgCyklu, int32_t pozZlecenia, int64_t& liczba, int64_t& przekr) {
    liczba = 0;
    przekr = 0;
    for (const auto& pr : z.ListaHProcesow)
        for (const auto& p : pr->ListaHPol) {
            int64_t koniecSlotu = PlanowanyStartCyklu(dlgCyklu, pozZlecenia, *p) + dlgCyklu;
            int64_t zak = p->tZakonczenia();
            if (koniecSlotu < zak) {
                ++liczba;
                przekr += zak - koniecSlotu;
            }
        }
}

// Builds the positions once, so the whole-schedule cycle measures avoid a linear search per order.
std::unordered_map<const THZlecenie*, int32_t> Pozycje(const THarm_RS& wh) {
    std::unordered_map<const THZlecenie*, int32_t> m;
    m.reserve(wh.ListaHZlecen.size());
    for (size_t i = 0; i < wh.ListaHZlecen.size(); ++i)
        m.emplace(wh.ListaHZlecen[i].get(), static_cast<int32_t>(i));
    return m;
}

int32_t PozycjaWMapie(const std::unordered_map<const THZlecenie*, int32_t>& m, const THZlecenie& z) {
    auto it = m.find(&z);
    // Orders missing from the map, such as those of another schedule, fall back to a search in
    // their own schedule.
    return it == m.end() ? PozycjaZlecenia(z) : it->second;
}

}  // namespace

// The flag is a member pointer, so one routine serves every flagged indicator.
bool Wskazniki::Kwalifikuje(const THZlecenie& z, bool TGrupaKryteriowOceny::*flaga) const {
    if (!z.Ustawione() || JestZablokowane(z)) return false;
    const TGrupaKryteriowOceny* g = Grupa(z);
    return g && g->*flaga;
}

template <class F>
void Wskazniki::DlaKwalifikujacych(const ListaHZlecenWidok& l, bool TGrupaKryteriowOceny::*flaga, F f) const {
    for (THZlecenie* z : l)
        if (z && Kwalifikuje(*z, flaga)) f(*z);
}

template <class M>
int32_t Wskazniki::MaxOd0(const ListaHZlecenWidok& l, bool TGrupaKryteriowOceny::*flaga, M miara) const {
    int32_t m = 0;
    // For example, Fmax over orders that all finish before release gives 0, not the largest
    // negative value.
    DlaKwalifikujacych(l, flaga, [&](const THZlecenie& z) { m = std::max(m, miara(z)); });
    return m;
}

template <class M>
float Wskazniki::SredniaKw(const ListaHZlecenWidok& l, bool TGrupaKryteriowOceny::*flaga, M miara) const {
    Srednia s;
    DlaKwalifikujacych(l, flaga, [&](const THZlecenie& z) { s.Dodaj(miara(z)); });
    return s.Wynik();
}

template <class M>
int64_t Wskazniki::SumaKw(const ListaHZlecenWidok& l, bool TGrupaKryteriowOceny::*flaga, M miara) const {
    int64_t s = 0;
    // 32-bit measures are summed in 64 bits; callers with 32-bit results saturate afterwards.
    DlaKwalifikujacych(l, flaga, [&](const THZlecenie& z) { s += miara(z); });
    return s;
}

int32_t Wskazniki::LiczbaKw(const ListaHZlecenWidok& l, bool TGrupaKryteriowOceny::*flaga) const {
    int32_t n = 0;
    DlaKwalifikujacych(l, flaga, [&](const THZlecenie&) { ++n; });
    return n;
}

int32_t PozycjaOperacjiWProcesie(const TOperacjaTech* op) {
    if (!op || !op->wProcesuT) return 0;
    const auto& l = op->wProcesuT->ListaOperacjiTechnol;
    for (size_t i = 0; i < l.size(); ++i)
        if (l[i].get() == op) return static_cast<int32_t>(i);
    return 0;
}

// ------------------------------------------------------------------ THProces

int32_t Koszt(const THProces& proces) {
    // Boxes without a chosen variant add nothing.
    int64_t s = 0;
    for (const auto& p : proces.ListaHPol)
        if (p->wWariantu) s += p->wWariantu->Koszt;
    return Clamp32(s);
}

// ------------------------------------------------------------------ order measures

int32_t Fj(const THZlecenie& z) { return Clamp32(int64_t(z.Cj()) - (z.wZleceniaP ? z.wZleceniaP->RelDate : 0)); }

int32_t Fs_e(const THZlecenie& z) { return Clamp32(int64_t(z.Cj()) - z.TerminRozpoczeciaReczywisty()); }

int32_t Opoznienie(const THZlecenie& z) { return Clamp32(int64_t(z.Cj()) - (z.wZleceniaP ? z.wZleceniaP->DDate : 0)); }

int32_t Lj(const THZlecenie& z) {
    // The difference and its absolute value are taken in 64 bits before saturation.
    return Clamp32(std::llabs(int64_t(z.Cj()) - (z.wZleceniaP ? z.wZleceniaP->DDate : 0)));
}

int32_t Tj(const THZlecenie& z) {
    int32_t o = Opoznienie(z);
    return o > 0 ? o : 0;
}

// For example, Cj 90 with DDate 100 gives Ej 10 and Tj 0.
int32_t Ej(const THZlecenie& z) {
    int64_t o = int64_t(z.Cj()) - (z.wZleceniaP ? z.wZleceniaP->DDate : 0);
    return o < 0 ? Clamp32(-o) : 0;
}

// Finishing exactly on the due date is not late.
int32_t Uj(const THZlecenie& z) { return Opoznienie(z) > 0 ? 1 : 0; }

int32_t Wskazniki::Kj(const THZlecenie& z) const {
    const TGrupaKryteriowOceny* g = Grupa(z);
    if (!g || !g->bKsum) return 0;
    int32_t m = 0;
    // Takes the largest process cost, not their sum. For example, processes costing 5 and 8 give
    // 8.
    for (const auto& p : z.ListaHProcesow) m = std::max(m, Koszt(*p));
    return m;
}

int32_t Wskazniki::KLj(const THZlecenie& z) const {
    const TGrupaKryteriowOceny* g = Grupa(z);
    if (!g || !(g->bKlat)) return 0;
    // The product is taken in 64 bits, so a large Lj times Kara saturates instead of wrapping.
    return Clamp32(int64_t(Lj(z)) * (z.wZleceniaP ? z.wZleceniaP->Kara : 0));
}

int32_t Wskazniki::KTj(const THZlecenie& z) const {
    const TGrupaKryteriowOceny* g = Grupa(z);
    if (!g || !(g->bKtar)) return 0;
    return Clamp32(int64_t(Tj(z)) * (z.wZleceniaP ? z.wZleceniaP->Kara : 0));
}

int32_t Wskazniki::KEj(const THZlecenie& z) const {
    const TGrupaKryteriowOceny* g = Grupa(z);
    if (!g || !(g->bKear)) return 0;
    return Clamp32(int64_t(Ej(z)) * (z.wZleceniaP ? z.wZleceniaP->Kara : 0));
}

int32_t MZ_LPC(const THZlecenie& z, int32_t dlgCyklu) {
    int64_t liczba = 0, przekr = 0;
    // Uses a linear search for the order's position; the list versions use a prebuilt map.
    MiaryCyklu(z, dlgCyklu, PozycjaZlecenia(z), liczba, przekr);
    return Clamp32(liczba);
}

int32_t MZ_SumCP(const THZlecenie& z, int32_t dlgCyklu) {
    int64_t liczba = 0, przekr = 0;
    MiaryCyklu(z, dlgCyklu, PozycjaZlecenia(z), liczba, przekr);
    return Clamp32(przekr);
}

// ------------------------------------------------------------------ schedule indicators

int32_t Wskazniki::Cmax(const ListaHZlecenWidok& l, bool ZleceniaBlokowane, bool WszystkiePlanowane) const {
    int32_t m = 0;
    // Written out rather than through Kwalifikuje, because blocked orders and WszystkiePlanowane
    // can bypass the usual qualification.
    for (THZlecenie* z : l) {
        if (!z || !z->Ustawione()) continue;
        if (JestZablokowane(*z) && !ZleceniaBlokowane) continue;
        if (!WszystkiePlanowane) {
            const TGrupaKryteriowOceny* g = Grupa(*z);
            if (!g || !g->bCmax) continue;
        }
        m = std::max(m, z->Cj());
    }
    return m;
}

// Both the mean and the sum of Cj use the bCsr flag.
float Wskazniki::CSr(const ListaHZlecenWidok& l) const { return SredniaKw(l, &TGrupaKryteriowOceny::bCsr, CjZlecenia); }
int64_t Wskazniki::Csum(const ListaHZlecenWidok& l) const { return SumaKw(l, &TGrupaKryteriowOceny::bCsr, CjZlecenia); }

int32_t Wskazniki::Fmax(const ListaHZlecenWidok& l) const { return MaxOd0(l, &TGrupaKryteriowOceny::bFmax, Fj); }
float Wskazniki::FSr(const ListaHZlecenWidok& l) const { return SredniaKw(l, &TGrupaKryteriowOceny::bFsr, Fj); }
int64_t Wskazniki::Fsum(const ListaHZlecenWidok& l) const { return SumaKw(l, &TGrupaKryteriowOceny::bFsr, Fj); }

// Shares the bFmax flag with Fmax.
int32_t Wskazniki::Fs_eMax(const ListaHZlecenWidok& l) const {
    return MaxOd0(l, &TGrupaKryteriowOceny::bFmax, Fs_e);
}

int64_t Fs_eSum(const ListaHZlecenWidok& l) {
    int64_t s = 0;
    DlaUlozonych(l, [&](const THZlecenie& z) {
        // No criteria group is checked here, only placement and status.
        if (!JestZablokowane(z)) s += Fs_e(z);
    });
    return s;
}

float Wskazniki::Fs_esr(const ListaHZlecenWidok& l) const {
    int32_t n = LiczbaKw(l, &TGrupaKryteriowOceny::bFsr);
    // Divides the sum over all placed unblocked orders by the count of orders qualifying under
    // bFsr.
    return n ? static_cast<float>(static_cast<double>(Fs_eSum(l)) / n) : 0.0f;
}

int32_t Wskazniki::Lmax(const ListaHZlecenWidok& l) const { return MaxOd0(l, &TGrupaKryteriowOceny::bLmax, Lj); }
float Wskazniki::LSr(const ListaHZlecenWidok& l) const { return SredniaKw(l, &TGrupaKryteriowOceny::bLsr, Lj); }
int64_t Wskazniki::LSum(const ListaHZlecenWidok& l) const { return SumaKw(l, &TGrupaKryteriowOceny::bLsr, Lj); }

int32_t Wskazniki::Tmax(const ListaHZlecenWidok& l) const { return MaxOd0(l, &TGrupaKryteriowOceny::bTmax, Tj); }

float Wskazniki::TSr(const ListaHZlecenWidok& l) const {
    // A 64-bit sum divided by a count (not a single-precision accumulator).
    int32_t n = LiczbaKw(l, &TGrupaKryteriowOceny::bTsr);
    return n ? static_cast<float>(static_cast<double>(TSum(l)) / n) : 0.0f;
}

int64_t Wskazniki::TSum(const ListaHZlecenWidok& l) const { return SumaKw(l, &TGrupaKryteriowOceny::bTsr, Tj); }

int32_t Wskazniki::Emax(const ListaHZlecenWidok& l) const { return MaxOd0(l, &TGrupaKryteriowOceny::bEmax, Ej); }
float Wskazniki::ESr(const ListaHZlecenWidok& l) const { return SredniaKw(l, &TGrupaKryteriowOceny::bEsr, Ej); }
int64_t Wskazniki::ESum(const ListaHZlecenWidok& l) const { return SumaKw(l, &TGrupaKryteriowOceny::bEsr, Ej); }

int32_t Wskazniki::U(const ListaHZlecenWidok& l) const {
    // Counts the late qualifying orders.
    return Clamp32(SumaKw(l, &TGrupaKryteriowOceny::bU, Uj));
}

int64_t Wskazniki::Ksum(const ListaHZlecenWidok& l) const {
    int64_t s = 0;
    // Every placed order is visited, blocked or not; Kj itself checks the bKsum flag.
    DlaUlozonych(l, [&](const THZlecenie& z) { s += Kj(z); });
    return s;
}

int32_t Wskazniki::KLat(const ListaHZlecenWidok& l) const {
    int64_t s = 0;
    DlaUlozonych(l, [&](const THZlecenie& z) { s += KLj(z); });
    return Clamp32(s);
}

int32_t Wskazniki::KTar(const ListaHZlecenWidok& l) const {
    int64_t s = 0;
    DlaUlozonych(l, [&](const THZlecenie& z) { s += KTj(z); });
    return Clamp32(s);
}

int32_t Wskazniki::KEar(const ListaHZlecenWidok& l) const {
    int64_t s = 0;
    DlaUlozonych(l, [&](const THZlecenie& z) { s += KEj(z); });
    return Clamp32(s);
}

int32_t MZ_LPC(const THarm_RS& wh, const ListaHZlecenWidok& l) {
    // The cycle length comes from the schedule's context, and positions from the schedule's own
    // order list.
    const int32_t L = wh.Kontekst().UstawieniaINI_MZ.MZCykl;
    auto poz = Pozycje(wh);
    int64_t s = 0;
    DlaUlozonych(l, [&](const THZlecenie& z) {
        int64_t liczba = 0, przekr = 0;
        MiaryCyklu(z, L, PozycjaWMapie(poz, z), liczba, przekr);
        s += liczba;
    });
    return Clamp32(s);
}

int32_t MZ_SCP(const THarm_RS& wh, const ListaHZlecenWidok& l) {
    const int32_t L = wh.Kontekst().UstawieniaINI_MZ.MZCykl;
    auto poz = Pozycje(wh);
    int64_t s = 0;
    DlaUlozonych(l, [&](const THZlecenie& z) {
        int64_t liczba = 0, przekr = 0;
        MiaryCyklu(z, L, PozycjaWMapie(poz, z), liczba, przekr);
        s += przekr;
    });
    return Clamp32(s);
}

double MZ_Ocena(const THarm_RS& wh) {
    double a = MZ_LPC(wh, wh.ListaHZlecen);
    double s = MZ_SCP(wh, wh.ListaHZlecen);
    // With no overrunning box the overrun is also 0, so this also keeps s / a from dividing by
    // zero.
    if (a == 0) return s;
    // For example, a = 4 and s = 20 give 1.6 + 8 + 1 = 10.6.
    return 0.4 * a + 0.4 * s + 0.2 * s / a;
}

namespace {
// Calls f(deviation) for every pair of a box of wh0 and its counterpart in wh: the box of the
// same workstation in the process of the same technological process of the order with the
// same production-order Id.
template <class F>
void DlaParOdniesienia(const THarm_RS& wh, const THarm_RS& wh0, F f) {
    // The first order of wh with each production-order Id (HZlecenieByIdZlecenia), found
    // through one index instead of a scan per order.
    std::unordered_map<std::string, const THZlecenie*> wgId;
    wgId.reserve(wh.ListaHZlecen.size());
    for (const auto& z : wh.ListaHZlecen)
        if (z->wZleceniaP) wgId.emplace(z->wZleceniaP->Id, z.get());
    for (const auto& z0 : wh0.ListaHZlecen) {
        if (!z0->wZleceniaP) continue;
        auto it = wgId.find(z0->wZleceniaP->Id);
        // Orders of the reference with no counterpart add nothing.
        if (it == wgId.end()) continue;
        const THZlecenie* z = it->second;
        for (const auto& p0 : z0->ListaHProcesow) {
            if (!p0->wProcesuZ || !p0->wProcesuZ->wProcesuT) continue;
            // Processes are matched by the Id of the technological process, and boxes by the
            // workstation of their chosen variant.
            const THProces* p = z->HProcesByIdProcesuT(p0->wProcesuZ->wProcesuT->Id);
            if (!p) continue;
            for (const auto& b0 : p0->ListaHPol) {
                if (!b0->wWariantu || !b0->wWariantu->wStanowiska) continue;
                const THPole* b = p->HPole(b0->wWariantu->wStanowiska->Id);
                if (!b) continue;
                // The deviation is the absolute difference of the fixed starts.
                f(std::llabs(int64_t(b->ustalonyTRozp) - b0->ustalonyTRozp));
            }
        }
    }
}
}  // namespace

int32_t TotalStartingTimeDeviation(const THarm_RS& wh, const THarm_RS* wh0) {
    if (!wh0) return 0;
    int64_t s = 0;
    DlaParOdniesienia(wh, *wh0, [&](int64_t d) { s += d; });
    return Clamp32(s);
}

int32_t TheNumberOfMovedOperations(const THarm_RS& wh, const THarm_RS* wh0) {
    if (!wh0) return 0;
    int64_t n = 0;
    DlaParOdniesienia(wh, *wh0, [&](int64_t d) {
        if (d != 0) ++n;
    });
    return Clamp32(n);
}

int32_t TheNumberOfCriticalOperations(const THarm_RS& wh) {
    int64_t n = 0;
    for (const auto& hs : wh.ListaHStanowisk) {
        const THPole* poprz = nullptr;
        for (const THPole* p : hs->ListaHPol) {
            // Breaks are skipped without resetting the previous box, so a box after a break is
            // compared with the box before it.
            if (p->JestPrzerwa()) continue;
            // Counts a box whose start with setup (tRozpoczeciaTpz) equals the previous box's end.
            if (poprz && poprz->tZakonczenia() == p->tRozpoczeciaTpz()) ++n;
            poprz = p;
        }
    }
    return Clamp32(n);
}

float MeanIddleTime(const THarm_RS&) { return 0.0f; }

int32_t TRozpoczeciaHarmonogramu(const ListaHZlecenWidok& l) {
    int32_t m = MaxInt;
    for (THZlecenie* z : l)
        if (z) m = std::min(m, z->TerminRozpoczeciaReczywisty());
    return m;
}

}  // namespace zorv
