// Schedule indicators: the order measures of THZlecenie, the process cost of
// THProces and the schedule indicators of THarm_RS.
//
// Conventions of every indicator here:
// - An order *qualifies* for a flagged indicator when it is fully placed (Ustawione), its
//   production status is not 'b' and the flag is set in its criteria group.
// - Means add the order values one at a time into a single-precision accumulator (each
//   addition rounded to single precision, so the values match stored results) and
//   divide by the number of orders added; 0 when none was added.
// - Sums are 64-bit; results declared Integer are saturated into 32 bits.
// - Maxima start from 0, so a maximum is never negative.
#include "knowledge/indicators.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <unordered_map>

#include "util/arith.h"
#include "control/controller.h"
#include "control/globals.h"
#include "engine/harm.h"
#include "engine/resources.h"
#include "engine/schedule.h"
#include "knowledge/criteria.h"
#include "model/production_program.h"
#include "model/production_system.h"

namespace zorv {

// ------------------------------------------------------------------ helpers

const TGrupaKryteriowOceny* GrupaKryteriowZlecenia(const THZlecenie& z) {
    if (!z.wZleceniaP || !LibraryInitialised()) return nullptr;
    return BazaKryteriow().GrupaKryteriowOceny(z.wZleceniaP->IdGrupyKryteriowOceny);
}

namespace {

bool JestZablokowane(const THZlecenie& z) { return z.wZleceniaP && z.wZleceniaP->Status == 'b'; }

bool FlagaGrupy(const THZlecenie& z, bool TGrupaKryteriowOceny::*flaga) {
    const TGrupaKryteriowOceny* g = GrupaKryteriowZlecenia(z);
    return g && g->*flaga;
}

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
    float Wynik() const { return n ? static_cast<float>(static_cast<double>(s) / n) : 0.0f; }
};

// Iterates the qualifying orders of `l` for flag `flaga`.
template <class F>
void DlaKwalifikujacych(const ListaHZlecenWidok& l, bool TGrupaKryteriowOceny::*flaga, F f) {
    for (THZlecenie* z : l)
        if (z && ZlecenieKwalifikuje(*z, flaga)) f(*z);
}

// Iterates the fully placed orders of `l`, whatever their status.
template <class F>
void DlaUlozonych(const ListaHZlecenWidok& l, F f) {
    for (THZlecenie* z : l)
        if (z && z->Ustawione()) f(*z);
}

template <class M>
int32_t MaxOd0(const ListaHZlecenWidok& l, bool TGrupaKryteriowOceny::*flaga, M miara) {
    int32_t m = 0;
    DlaKwalifikujacych(l, flaga, [&](const THZlecenie& z) { m = std::max(m, (z.*miara)()); });
    return m;
}

template <class M>
float SredniaKw(const ListaHZlecenWidok& l, bool TGrupaKryteriowOceny::*flaga, M miara) {
    Srednia s;
    DlaKwalifikujacych(l, flaga, [&](const THZlecenie& z) { s.Dodaj((z.*miara)()); });
    return s.Wynik();
}

template <class M>
int64_t SumaKw(const ListaHZlecenWidok& l, bool TGrupaKryteriowOceny::*flaga, M miara) {
    int64_t s = 0;
    DlaKwalifikujacych(l, flaga, [&](const THZlecenie& z) { s += (z.*miara)(); });
    return s;
}

int32_t LiczbaKw(const ListaHZlecenWidok& l, bool TGrupaKryteriowOceny::*flaga) {
    int32_t n = 0;
    DlaKwalifikujacych(l, flaga, [&](const THZlecenie&) { ++n; });
    return n;
}

// Planned cycle start of a box.
int64_t PlanowanyStartCyklu(int32_t dlgCyklu, int32_t pozZlecenia, const THPole& p) {
    if (dlgCyklu < 1) return 0;
    const TOperacjaTech* op = p.wOperacjiZ ? p.wOperacjiZ->wOperacjiTech : nullptr;
    return int64_t(dlgCyklu) * (int64_t(pozZlecenia) + PozycjaOperacjiWProcesie(op));
}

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

std::unordered_map<const THZlecenie*, int32_t> Pozycje(const THarm_RS& wh) {
    std::unordered_map<const THZlecenie*, int32_t> m;
    m.reserve(wh.ListaHZlecen.size());
    for (size_t i = 0; i < wh.ListaHZlecen.size(); ++i)
        m.emplace(wh.ListaHZlecen[i].get(), static_cast<int32_t>(i));
    return m;
}

int32_t PozycjaWMapie(const std::unordered_map<const THZlecenie*, int32_t>& m, const THZlecenie& z) {
    auto it = m.find(&z);
    return it == m.end() ? PozycjaZlecenia(z) : it->second;
}

}  // namespace

bool ZlecenieKwalifikuje(const THZlecenie& z, bool TGrupaKryteriowOceny::*flaga) {
    return z.Ustawione() && !JestZablokowane(z) && FlagaGrupy(z, flaga);
}

int32_t PozycjaOperacjiWProcesie(const TOperacjaTech* op) {
    if (!op || !op->wProcesuT) return 0;
    const auto& l = op->wProcesuT->ListaOperacjiTechnol;
    for (size_t i = 0; i < l.size(); ++i)
        if (l[i].get() == op) return static_cast<int32_t>(i);
    return 0;
}

// ------------------------------------------------------------------ THProces

int32_t THProces::Koszt() const {
    int64_t s = 0;
    for (const auto& p : ListaHPol)
        if (p->wWariantu) s += p->wWariantu->Koszt;
    return Clamp32(s);
}

// ------------------------------------------------------------------ order measures

int32_t THZlecenie::Fj() const { return Clamp32(int64_t(Cj()) - (wZleceniaP ? wZleceniaP->RelDate : 0)); }

int32_t THZlecenie::Fs_e() const { return Clamp32(int64_t(Cj()) - TerminRozpoczeciaReczywisty()); }

int32_t THZlecenie::Opoznienie() const { return Clamp32(int64_t(Cj()) - (wZleceniaP ? wZleceniaP->DDate : 0)); }

int32_t THZlecenie::Lj() const { return Clamp32(std::llabs(int64_t(Cj()) - (wZleceniaP ? wZleceniaP->DDate : 0))); }

int32_t THZlecenie::Tj() const {
    int32_t o = Opoznienie();
    return o > 0 ? o : 0;
}

int32_t THZlecenie::Ej() const {
    int64_t o = int64_t(Cj()) - (wZleceniaP ? wZleceniaP->DDate : 0);
    return o < 0 ? Clamp32(-o) : 0;
}

int32_t THZlecenie::Uj() const { return Opoznienie() > 0 ? 1 : 0; }

int32_t THZlecenie::Kj() const {
    if (!FlagaGrupy(*this, &TGrupaKryteriowOceny::bKsum)) return 0;
    int32_t m = 0;
    for (const auto& p : ListaHProcesow) m = std::max(m, p->Koszt());
    return m;
}

int32_t THZlecenie::KLj() const {
    if (!FlagaGrupy(*this, &TGrupaKryteriowOceny::bKlat)) return 0;
    return Clamp32(int64_t(Lj()) * (wZleceniaP ? wZleceniaP->Kara : 0));
}

int32_t THZlecenie::KTj() const {
    if (!FlagaGrupy(*this, &TGrupaKryteriowOceny::bKtar)) return 0;
    return Clamp32(int64_t(Tj()) * (wZleceniaP ? wZleceniaP->Kara : 0));
}

int32_t THZlecenie::KEj() const {
    if (!FlagaGrupy(*this, &TGrupaKryteriowOceny::bKear)) return 0;
    return Clamp32(int64_t(Ej()) * (wZleceniaP ? wZleceniaP->Kara : 0));
}

int32_t THZlecenie::MZ_LPC(int32_t dlgCyklu) const {
    int64_t liczba = 0, przekr = 0;
    MiaryCyklu(*this, dlgCyklu, PozycjaZlecenia(*this), liczba, przekr);
    return Clamp32(liczba);
}

int32_t THZlecenie::MZ_SumCP(int32_t dlgCyklu) const {
    int64_t liczba = 0, przekr = 0;
    MiaryCyklu(*this, dlgCyklu, PozycjaZlecenia(*this), liczba, przekr);
    return Clamp32(przekr);
}

// ------------------------------------------------------------------ schedule indicators

int32_t THarm_RS::Cmax(const ListaHZlecenWidok& l, bool ZleceniaBlokowane, bool WszystkiePlanowane) const {
    int32_t m = 0;
    for (THZlecenie* z : l) {
        if (!z || !z->Ustawione()) continue;
        if (JestZablokowane(*z) && !ZleceniaBlokowane) continue;
        if (!WszystkiePlanowane && !FlagaGrupy(*z, &TGrupaKryteriowOceny::bCmax)) continue;
        m = std::max(m, z->Cj());
    }
    return m;
}

float THarm_RS::CSr(const ListaHZlecenWidok& l) const { return SredniaKw(l, &TGrupaKryteriowOceny::bCsr, &THZlecenie::Cj); }
int64_t THarm_RS::Csum(const ListaHZlecenWidok& l) const { return SumaKw(l, &TGrupaKryteriowOceny::bCsr, &THZlecenie::Cj); }

int32_t THarm_RS::Fmax(const ListaHZlecenWidok& l) const { return MaxOd0(l, &TGrupaKryteriowOceny::bFmax, &THZlecenie::Fj); }
float THarm_RS::FSr(const ListaHZlecenWidok& l) const { return SredniaKw(l, &TGrupaKryteriowOceny::bFsr, &THZlecenie::Fj); }
int64_t THarm_RS::Fsum(const ListaHZlecenWidok& l) const { return SumaKw(l, &TGrupaKryteriowOceny::bFsr, &THZlecenie::Fj); }

int32_t THarm_RS::Fs_eMax(const ListaHZlecenWidok& l) const {
    return MaxOd0(l, &TGrupaKryteriowOceny::bFmax, &THZlecenie::Fs_e);
}

int64_t THarm_RS::Fs_eSum(const ListaHZlecenWidok& l) const {
    int64_t s = 0;
    DlaUlozonych(l, [&](const THZlecenie& z) {
        if (!JestZablokowane(z)) s += z.Fs_e();
    });
    return s;
}

float THarm_RS::Fs_esr(const ListaHZlecenWidok& l) const {
    int32_t n = LiczbaKw(l, &TGrupaKryteriowOceny::bFsr);
    return n ? static_cast<float>(static_cast<double>(Fs_eSum(l)) / n) : 0.0f;
}

int32_t THarm_RS::Lmax(const ListaHZlecenWidok& l) const { return MaxOd0(l, &TGrupaKryteriowOceny::bLmax, &THZlecenie::Lj); }
float THarm_RS::LSr(const ListaHZlecenWidok& l) const { return SredniaKw(l, &TGrupaKryteriowOceny::bLsr, &THZlecenie::Lj); }
int64_t THarm_RS::LSum(const ListaHZlecenWidok& l) const { return SumaKw(l, &TGrupaKryteriowOceny::bLsr, &THZlecenie::Lj); }

int32_t THarm_RS::Tmax(const ListaHZlecenWidok& l) const { return MaxOd0(l, &TGrupaKryteriowOceny::bTmax, &THZlecenie::Tj); }

float THarm_RS::TSr(const ListaHZlecenWidok& l) const {
    // A 64-bit sum divided by a count (not a single-precision accumulator).
    int32_t n = LiczbaKw(l, &TGrupaKryteriowOceny::bTsr);
    return n ? static_cast<float>(static_cast<double>(TSum(l)) / n) : 0.0f;
}

int64_t THarm_RS::TSum(const ListaHZlecenWidok& l) const { return SumaKw(l, &TGrupaKryteriowOceny::bTsr, &THZlecenie::Tj); }

int32_t THarm_RS::Emax(const ListaHZlecenWidok& l) const { return MaxOd0(l, &TGrupaKryteriowOceny::bEmax, &THZlecenie::Ej); }
float THarm_RS::ESr(const ListaHZlecenWidok& l) const { return SredniaKw(l, &TGrupaKryteriowOceny::bEsr, &THZlecenie::Ej); }
int64_t THarm_RS::ESum(const ListaHZlecenWidok& l) const { return SumaKw(l, &TGrupaKryteriowOceny::bEsr, &THZlecenie::Ej); }

int32_t THarm_RS::U(const ListaHZlecenWidok& l) const {
    return Clamp32(SumaKw(l, &TGrupaKryteriowOceny::bU, &THZlecenie::Uj));
}

int64_t THarm_RS::Ksum(const ListaHZlecenWidok& l) const {
    int64_t s = 0;
    DlaUlozonych(l, [&](const THZlecenie& z) { s += z.Kj(); });
    return s;
}

int32_t THarm_RS::KLat(const ListaHZlecenWidok& l) const {
    int64_t s = 0;
    DlaUlozonych(l, [&](const THZlecenie& z) { s += z.KLj(); });
    return Clamp32(s);
}

int32_t THarm_RS::KTar(const ListaHZlecenWidok& l) const {
    int64_t s = 0;
    DlaUlozonych(l, [&](const THZlecenie& z) { s += z.KTj(); });
    return Clamp32(s);
}

int32_t THarm_RS::KEar(const ListaHZlecenWidok& l) const {
    int64_t s = 0;
    DlaUlozonych(l, [&](const THZlecenie& z) { s += z.KEj(); });
    return Clamp32(s);
}

int32_t THarm_RS::MZ_LPC(const ListaHZlecenWidok& l) const {
    const int32_t L = Kontekst().UstawieniaINI_MZ.MZCykl;
    auto poz = Pozycje(*this);
    int64_t s = 0;
    DlaUlozonych(l, [&](const THZlecenie& z) {
        int64_t liczba = 0, przekr = 0;
        MiaryCyklu(z, L, PozycjaWMapie(poz, z), liczba, przekr);
        s += liczba;
    });
    return Clamp32(s);
}

int32_t THarm_RS::MZ_SCP(const ListaHZlecenWidok& l) const {
    const int32_t L = Kontekst().UstawieniaINI_MZ.MZCykl;
    auto poz = Pozycje(*this);
    int64_t s = 0;
    DlaUlozonych(l, [&](const THZlecenie& z) {
        int64_t liczba = 0, przekr = 0;
        MiaryCyklu(z, L, PozycjaWMapie(poz, z), liczba, przekr);
        s += przekr;
    });
    return Clamp32(s);
}

double THarm_RS::MZ_Ocena() const {
    double a = MZ_LPC(ListaHZlecen);
    double s = MZ_SCP(ListaHZlecen);
    if (a == 0) return s;
    return 0.4 * a + 0.4 * s + 0.2 * s / a;
}

namespace {
// Calls f(deviation) for every pair (box of wh0, counterpart in wh) of Algorithms 4.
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
        if (it == wgId.end()) continue;
        const THZlecenie* z = it->second;
        for (const auto& p0 : z0->ListaHProcesow) {
            if (!p0->wProcesuZ || !p0->wProcesuZ->wProcesuT) continue;
            const THProces* p = z->HProcesByIdProcesuT(p0->wProcesuZ->wProcesuT->Id);
            if (!p) continue;
            for (const auto& b0 : p0->ListaHPol) {
                if (!b0->wWariantu || !b0->wWariantu->wStanowiska) continue;
                const THPole* b = p->HPole(b0->wWariantu->wStanowiska->Id);
                if (!b) continue;
                f(std::llabs(int64_t(b->ustalonyTRozp) - b0->ustalonyTRozp));
            }
        }
    }
}
}  // namespace

int32_t THarm_RS::TotalStartingTimeDeviation(const THarm_RS* wh0) const {
    if (!wh0) return 0;
    int64_t s = 0;
    DlaParOdniesienia(*this, *wh0, [&](int64_t d) { s += d; });
    return Clamp32(s);
}

int32_t THarm_RS::TheNumberOfMovedOperations(const THarm_RS* wh0) const {
    if (!wh0) return 0;
    int64_t n = 0;
    DlaParOdniesienia(*this, *wh0, [&](int64_t d) {
        if (d != 0) ++n;
    });
    return Clamp32(n);
}

int32_t THarm_RS::TheNumberOfCriticalOperations() const {
    int64_t n = 0;
    for (const auto& hs : ListaHStanowisk) {
        const THPole* poprz = nullptr;
        for (const THPole* p : hs->ListaHPol) {
            if (p->JestPrzerwa()) continue;
            if (poprz && poprz->tZakonczenia() == p->tRozpoczeciaTpz()) ++n;
            poprz = p;
        }
    }
    return Clamp32(n);
}

float THarm_RS::MeanIddleTime() const { return 0.0f; }

int32_t THarm_RS::TRozpoczeciaHarmonogramu(const ListaHZlecenWidok& l) const {
    int32_t m = MaxInt;
    for (THZlecenie* z : l)
        if (z) m = std::min(m, z->TerminRozpoczeciaReczywisty());
    return m;
}

}  // namespace zorv
