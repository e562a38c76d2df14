// Criteria base: experts with weighted criteria, the criteria groups, the
// single-schedule score every algorithm gives its schedules, the criterion ratings and
// the set comparison of the interactive window.
#include "knowledge/criteria.h"

#include <algorithm>
#include <limits>

#include "engine/harm.h"
#include "exchange/records.h"
#include "knowledge/history.h"
#include "model/production_program.h"

namespace zorv {

namespace {

struct OpisKryterium {
    const char* symbol;
    const char* nazwa;
    double waga;
};

// Indexed by the RodzajKryterium value, so the rows must stay in the enum's order. Only KCmax,
// KFsr, KTsr and KU start with weight 1; the rest start at 0.
const OpisKryterium kKryteria[16] = {
    {"KCmax", "czas zakończenia (Cmax)", 1},
    {"KCsr", "średni cykl produkcyjny (CSr)", 0},
    {"KFmax", "maksymalny czas przepływu (Fmax)", 0},
    {"KFsr", "średni czas przepływu (FSr)", 1},
    {"KLmax", "maksymalna nieterminowość (Lmax)", 0},
    {"KLsr", "średnia nieterminowość (LSr)", 0},
    {"KTmax", "maksymalne opóźnienie (Tmax)", 0},
    {"KTsr", "średnie opóźnienie (TSr)", 1},
    {"KEmax", "maksymalne wyprzedzenie (Emax)", 0},
    {"KEsr", "średnie wyprzedzenie (ESr)", 0},
    {"KU", "liczba zleceń opóźnionych (U)", 1},
    {"KKsum", "koszt całkowity (KSum)", 0},
    {"KKLat", "koszt nieterminowości (KLat)", 0},
    {"KKTar", "koszt opóźnień (KTar)", 0},
    {"KKEar", "koszt wyprzedzeń (KEar)", 0},
    {"TK_MZ_LPC", "liczba przekroczeń cykli (MZ_LPC)", 0},
};

}  // namespace

TKryterium_Oceny::TKryterium_Oceny(RodzajKryterium r, const TBaza_Kryteriow* baza)
    : Rodzaj(r), Baza(baza), StopnieWaznosci(16, 0.5f) {
    const auto& o = kKryteria[static_cast<int>(r)];
    Symbol = o.symbol;
    Nazwa = o.nazwa;
    Waga = o.waga;
}

const char* TKryterium_Oceny::NazwaKlasy() const {
    // Kept in the same order as the enum, so the kind's value indexes the class name directly.
    static const char* const kKlasy[16] = {"TK_C_MAX", "TK_C_SR",  "TK_F_MAX", "TK_F_SR",   "TK_L_MAX", "TK_L_SR",
                                           "TK_T_MAX", "TK_T_SR",  "TK_E_MAX", "TK_E_SR",   "TK_U",     "TK_K_SUM",
                                           "TK_K_LAT", "TK_K_TAR", "TK_K_EAR", "TK_MZ_LPC"};
    return kKlasy[static_cast<int>(Rodzaj)];
}

double TKryterium_Oceny::Wskaznik(const THarm_RS& wh) const {
    const auto& l = wh.ListaHZlecen;
    // Indicators are computed through the base (or alone when it is nullptr), so the base's
    // criteria groups decide which orders count.
    const Wskazniki m(Baza);
    switch (Rodzaj) {
        case RodzajKryterium::C_MAX: return m.Cmax(l, false, false);
        case RodzajKryterium::C_SR: return m.CSr(l);
        case RodzajKryterium::F_MAX: return m.Fmax(l);
        case RodzajKryterium::F_SR: return m.FSr(l);
        case RodzajKryterium::L_MAX: return m.Lmax(l);
        case RodzajKryterium::L_SR: return m.LSr(l);
        case RodzajKryterium::T_MAX: return m.Tmax(l);
        case RodzajKryterium::T_SR: return m.TSr(l);
        case RodzajKryterium::E_MAX: return m.Emax(l);
        case RodzajKryterium::E_SR: return m.ESr(l);
        case RodzajKryterium::U: return m.U(l);
        case RodzajKryterium::K_SUM: return static_cast<double>(m.Ksum(l));
        case RodzajKryterium::K_LAT: return m.KLat(l);
        case RodzajKryterium::K_TAR: return m.KTar(l);
        case RodzajKryterium::K_EAR: return m.KEar(l);
        // MZ_LPC reuses the late-order count U.
        case RodzajKryterium::MZ_LPC: return m.U(l);
    }
    // Only reached for a value outside the enum.
    return 0;
}

namespace {

// Smallest value of f over the schedules of TL; `pusta` for an empty list.
template <class R, class F>
R MinPoLiscie(const ListaHarmonogramowWidok& TL, F f, R pusta) {
    // jest marks that a value has been taken, so the first non-null schedule replaces `pusta` even
    // when it is larger. Null entries are skipped, and an empty or all-null list yields `pusta`.
    bool jest = false;
    R m = pusta;
    for (THarm_RS* wh : TL) {
        if (!wh) continue;
        R v = f(*wh);
        if (!jest || v < m) m = v;
        jest = true;
    }
    return m;
}

}  // namespace

float TKryterium_Oceny::WskaznikOceny(const THarm_RS& wh, bool SDN) const {
    // Without a base or a connected history, an empty history stands in, so there is neither a
    // reference schedule nor a current list to compare with.
    static const THistoriaRS bezHistorii;
    const THistoriaRS& hist = Baza && Baza->Historia() ? *Baza->Historia() : bezHistorii;
    const Wskazniki m(Baza);
    const auto& H = hist.HistoriaZmianHarmonogramu;
    const ListaHarmonogramowWidok B(hist.BLH);
    // SDN true forces the comparison with the current list even when a history exists.
    const bool zHistoria = !H.empty() && !SDN;

    if (Rodzaj == RodzajKryterium::U || Rodzaj == RodzajKryterium::MZ_LPC) {
        if (zHistoria) {
            // With a history the rating is the raw count U, taken from wh for U and from the last
            // accepted schedule for MZ_LPC.
            const THarm_RS& r = Rodzaj == RodzajKryterium::U ? wh : *H.back();
            return static_cast<float>(m.U(r.ListaHZlecen));
        }
        const int32_t u = m.U(wh.ListaHZlecen);
        // mu is the smallest U over BLH, or u itself when the list is empty.
        const float mu = B.empty() ? static_cast<float>(u)
                                   : MinPoLiscie<float>(
                                         B, [&](const THarm_RS& h) { return static_cast<float>(m.U(h.ListaHZlecen)); },
                                         0.0f);
        // Example: u = 4 late orders against a best of 2 gives 0.5. When u is 0 the rating is 0.
        if (u != 0 && mu != 0) return mu / static_cast<float>(u);
        return static_cast<float>(u);
    }

    const double x = Wskaznik(wh);
    if (zHistoria) {
        const double xr = Wskaznik(*H.back());
        // Lateness may be negative, so an L_MAX reference only has to be non-zero; the other
        // indicators need a positive reference.
        const bool porownywalny = Rodzaj == RodzajKryterium::L_MAX ? xr != 0 : xr > 0;
        // Example: x = 120 against a reference of 100 gives 2 - 1.2 = 0.8. Equal values give 1,
        // and a value better than the reference rises above 1.
        return porownywalny ? static_cast<float>(2.0 - x / xr) : 0.0f;
    }
    // A zero or negative indicator rates 0, which also keeps the division below from dividing by
    // it.
    if (x <= 0) return 0.0f;
    // The minimum starts from x, so an empty BLH gives x / x = 1. Example: x = 100 against a best
    // of 80 gives 0.8.
    const double mb = MinPoLiscie<double>(B, [&](const THarm_RS& h) { return Wskaznik(h); }, x);
    return static_cast<float>(mb / x);
}

float TKryterium_Oceny::WyznaczanieOcenyCzastkowej(const THarm_RS& wh, bool SDN) const {
    float r = WskaznikOceny(wh, SDN);
    // Cmax and the four cost kinds keep the raw rating, which may exceed 1 or fall below 0. Every
    // other kind is clamped, so 1.3 becomes 1 and -0.2 becomes 0.
    switch (Rodzaj) {
        case RodzajKryterium::C_MAX:
        case RodzajKryterium::K_SUM:
        case RodzajKryterium::K_LAT:
        case RodzajKryterium::K_TAR:
        case RodzajKryterium::K_EAR:
            return r;
        default:
            return std::clamp(r, 0.0f, 1.0f);
    }
}

TEkspert::TEkspert(int numer, const TBaza_Kryteriow* baza) : Baza(baza), Nazwa("Ekspert " + std::to_string(numer)) {
    // Creates one criterion per kind in enum order, each tied to the same base. No criterion is
    // put in ListaWybranychKryteriow here.
    for (int i = 0; i < 16; ++i)
        ListaWszystkichKryteriow.push_back(std::make_unique<TKryterium_Oceny>(static_cast<RodzajKryterium>(i), baza));
}

float TEkspert::OcenianieJednegoHarmonogramu(const THarm_RS& wh) const {
    // Weights in list order, as single precision; n counts those above 0.
    float w[16] = {};
    int n = 0;
    for (const auto& k : ListaWszystkichKryteriow) {
        int i = static_cast<int>(k->Rodzaj);
        w[i] = static_cast<float>(k->Waga);
        if (w[i] > 0) ++n;
    }
    // Without a program, default-constructed minimal indicators are used.
    static const WSK_MINIMALNE bezProgramu{};
    const WSK_MINIMALNE& m = wh.Kontekst().Program ? wh.Kontekst().Program->WskMinMozliwe : bezProgramu;
    const auto& l = wh.ListaHZlecen;
    const Wskazniki wsk(Baza);

    float s = 0;
    const int32_t cmax = wsk.Cmax(l, false, false);
    const float csr = wsk.CSr(l);
    const int32_t fmax = wsk.Fmax(l);
    const float fsr = wsk.FSr(l);
    // All four indicators must be positive; otherwise none of these four terms is added.
    if (cmax > 0 && csr > 0 && fmax > 0 && fsr > 0) {
        // Each term is weight x (minimal possible / actual), so an indicator at its minimum earns
        // its full weight. Example: minimal Cmax 80 against actual 100 with weight 1 adds 0.8.
        s = static_cast<float>(m.Cmax) * w[0] / static_cast<float>(cmax) + w[1] * m.CSr / csr +
            static_cast<float>(m.Fmax) * w[2] / static_cast<float>(fmax) + w[3] * m.FSr / fsr;
    }
    // At this point only the lateness, tardiness, earliness and late-count terms are left:
    // an indicator at 0 or below earns the full weight.
    auto skladnik = [&](float x, float waga, float mx) {
        if (x <= 0) s += waga;
        else s += waga * mx / x;
    };
    skladnik(static_cast<float>(wsk.Lmax(l)), w[4], m.Lmax);
    skladnik(wsk.LSr(l), w[5], m.LSr);
    skladnik(static_cast<float>(wsk.Tmax(l)), w[6], m.Tmax);
    skladnik(wsk.TSr(l), w[7], m.TSr);
    skladnik(static_cast<float>(wsk.Emax(l)), w[8], m.Emax);
    skladnik(wsk.ESr(l), w[9], m.ESr);
    skladnik(static_cast<float>(wsk.U(l)), w[10], m.U);
    // Averaged over the count of positively weighted criteria, not over the sum of weights.
    // Example with the default weights of 1 on Cmax, FSr, TSr and U: Cmax adds 0.8, FSr 30 of 40
    // adds 0.75, TSr 0 adds 1, and U 2 against a minimum of 1 adds 0.5, so 3.05 / 4 = 0.7625.
    return n > 0 ? s / static_cast<float>(n) : 0.0f;
}

TBaza_Kryteriow::TBaza_Kryteriow() = default;
TBaza_Kryteriow::~TBaza_Kryteriow() = default;

void TBaza_Kryteriow::Czyszczenie() {
    // Only experts and groups are freed; OcenaHZagr, the flags and the connected history stay.
    ListaEkspertow.clear();
    ListaGrupKryteriowOceny.clear();
}

TEkspert* TBaza_Kryteriow::DodajEksperta() {
    // The expert is named after its position plus one and tied to this base.
    ListaEkspertow.push_back(std::make_unique<TEkspert>(static_cast<int>(ListaEkspertow.size()) + 1, this));
    return ListaEkspertow.back().get();
}

TGrupaKryteriowOceny* TBaza_Kryteriow::DodajGrupeKryteriowOceny(const std::string& nazwa, int32_t idi, bool Cmax,
                                                                bool Csr, bool Fmax, bool Fsr, bool Lmax, bool Lsr,
                                                                bool Tmax, bool Tsr, bool Emax, bool Esr, bool U,
                                                                bool Ksum, bool Klat, bool Ktar, bool Kear,
                                                                bool MzLpc) {
    // Only the name, the number and the flags are set; the group's integer counters stay at 0.
    auto g = std::make_unique<TGrupaKryteriowOceny>();
    g->Nazwa = nazwa;
    g->Idi = idi;
    g->bCmax = Cmax; g->bCsr = Csr; g->bFmax = Fmax; g->bFsr = Fsr; g->bLmax = Lmax; g->bLsr = Lsr;
    g->bTmax = Tmax; g->bTsr = Tsr; g->bEmax = Emax; g->bEsr = Esr; g->bU = U; g->bKsum = Ksum;
    g->bKlat = Klat; g->bKtar = Ktar; g->bKear = Kear; g->bMzLpc = MzLpc;
    ListaGrupKryteriowOceny.push_back(std::move(g));
    return ListaGrupKryteriowOceny.back().get();
}

// Groups 0 to 3: none rated; all criteria but MZ_LPC; forward the same; and backward without Cmax
// and CSr.
void TBaza_Kryteriow::DodajDomyslneGrupyKryteriow() {
    DodajGrupeKryteriowOceny("Zlecenia bez oceny", 0, false, false, false, false, false, false, false, false,
                             false, false, false, false, false, false, false, false);
    DodajGrupeKryteriowOceny("Zlecenia - wszystkie kryteria", 1, true, true, true, true, true, true, true, true,
                             true, true, true, true, true, true, true, false);
    DodajGrupeKryteriowOceny("Zlecenia forward", 2, true, true, true, true, true, true, true, true, true, true,
                             true, true, true, true, true, false);
    DodajGrupeKryteriowOceny("Zlecenia backward", 3, false, false, true, true, true, true, true, true, true, true,
                             true, true, true, true, true, false);
}

void TBaza_Kryteriow::PrzywrocDomyslneGrupyKryteriow() {
    // Keeps the first two groups, then appends fresh forward and backward groups. With two or
    // fewer groups, nothing is removed first.
    if (ListaGrupKryteriowOceny.size() > 2) ListaGrupKryteriowOceny.resize(2);
    DodajGrupeKryteriowOceny("Zlecenia forward", 2, true, true, true, true, true, true, true, true, true, true,
                             true, true, true, true, true, false);
    DodajGrupeKryteriowOceny("Zlecenia backward", 3, false, false, true, true, true, true, true, true, true, true,
                             true, true, true, true, true, false);
}

TGrupaKryteriowOceny* TBaza_Kryteriow::GrupaKryteriowOceny(int32_t idi) const {
    for (const auto& g : ListaGrupKryteriowOceny)
        if (g->Idi == idi) return g.get();
    // With the default groups, the fallback is group 1, the one with all criteria.
    return ListaGrupKryteriowOceny.size() > 1 ? ListaGrupKryteriowOceny[1].get() : nullptr;
}

bool TBaza_Kryteriow::Ekspert_WczytajDaneCorvane(const TKryteriaOcen& k) {
    // Weights go only to the first expert. With no expert nothing is loaded, and the result is
    // true in every case.
    if (ListaEkspertow.empty()) return true;
    auto& kr = ListaEkspertow.front()->ListaWszystkichKryteriow;
    // Weights in enum order for kinds 0 to 10; the cost and MZ_LPC weights keep their values.
    const Currency w[11] = {k.Cmax, k.Csr, k.Fmax, k.Fsr, k.Lmax, k.Lsr, k.Tmax, k.Tsr, k.Emax, k.Esr, k.U};
    for (auto& c : kr) {
        int i = static_cast<int>(c->Rodzaj);
        if (i < 11) c->Waga = w[i].ToDouble();
    }
    return true;
}

float TBaza_Kryteriow::OcenianieJednegoHarmonogramu(const THarm_RS& wh) const {
    if (ListaEkspertow.empty()) return 0.0f;
    float suma = 0;
    try {
        // Example: scores of 0.8 with Waga 1 and 0.6 with Waga 2 give (0.8 + 1.2) / 2 = 1.0, so
        // the result can exceed 1 when weights exceed 1.
        for (const auto& e : ListaEkspertow) suma += e->OcenianieJednegoHarmonogramu(wh) * e->Waga;
    } catch (...) {
        // This sum is not divided by the number of experts.
        return suma;  // the sum reached so far
    }
    return suma / static_cast<float>(ListaEkspertow.size());
}

void TBaza_Kryteriow::OcenianieZbioruHarmonogramow(const ListaHarmonogramowWidok& lista) {
    const size_t N = lista.size();
    // Reset before the try block, so after an error it holds partial sums and OcenyWyznaczone
    // keeps its previous value.
    OcenaHZagr.assign(N, OCENA_H{});
    try {
        const float sumaWag = SumaWagEkspertow();
        const float liczbaEkspertow = static_cast<float>(ListaEkspertow.size());
        for (const auto& e : ListaEkspertow) {
            e->OcenaHZagrE.assign(N, OCENA_H{});
            for (TKryterium_Oceny* k : e->ListaWybranychKryteriow) {
                k->OcenaH.assign(N, OCENA_H{});
                for (size_t i = 0; i < N; ++i) {
                    if (!lista[i]) continue;
                    // SDN true: every schedule is rated against the best of the current list,
                    // never against the history.
                    float cz = k->WskaznikOceny(*lista[i], true);
                    k->OcenaH[i].Czastkowa = cz;
                    k->OcenaH[i].CzastkowaWazona = cz * static_cast<float>(k->Waga);
                    e->OcenaHZagrE[i].Czastkowa += cz;
                    e->OcenaHZagrE[i].CzastkowaWazona += k->OcenaH[i].CzastkowaWazona;
                }
            }
            const size_t nk = e->ListaWybranychKryteriow.size();
            for (size_t i = 0; i < N; ++i) {
                // The unweighted rating is averaged over the expert's selected criteria, while the
                // weighted one stays a sum.
                if (nk > 0) e->OcenaHZagrE[i].Czastkowa /= static_cast<float>(nk);
                // Unweighted: expert weight times rating, divided by the expert count. Weighted:
                // normalised by the sum of expert weights. Example: two experts of weight 1 and 3
                // with weighted sums 0.6 and 0.8 give 0.25 x 0.6 + 0.75 x 0.8 = 0.75.
                OcenaHZagr[i].Czastkowa += e->Waga * e->OcenaHZagrE[i].Czastkowa / liczbaEkspertow;
                // With a zero weight sum the weighted total stays 0.
                if (sumaWag != 0) OcenaHZagr[i].CzastkowaWazona += e->Waga / sumaWag * e->OcenaHZagrE[i].CzastkowaWazona;
            }
        }
        OcenyWyznaczone = true;
    } catch (...) {
        // The comparison ends silently.
    }
}

void TBaza_Kryteriow::RejestracjaZlecenWGrupachKryteriow(const THarm_RS& wh) {
    // Every group list is emptied first, so orders registered for an earlier schedule do not
    // remain.
    for (auto& g : ListaGrupKryteriowOceny) g->ListaZlecen.clear();
    for (const auto& z : wh.ListaHZlecen) {
        if (!z->wZleceniaP) continue;
        // An unknown group number lands in the group at position 1. The order is dropped only when
        // no group matches and there is no group at that position.
        if (TGrupaKryteriowOceny* g = GrupaKryteriowOceny(z->wZleceniaP->IdGrupyKryteriowOceny))
            g->ListaZlecen.push_back(z.get());
    }
}

// Each generated method scans TL with this base's criteria groups and returns TYP{}, that is 0,
// when TL has no non-null schedule.
#define ZORV_MIN_WSKAZNIKA(NAZWA, TYP, WYRAZENIE)                                                      \
    TYP TBaza_Kryteriow::NAZWA(const ListaHarmonogramowWidok& TL) const {                               \
        const Wskazniki m = Miary();                                                                    \
        return MinPoLiscie<TYP>(TL, [&](const THarm_RS& wh) -> TYP { return WYRAZENIE; }, TYP{}); \
    }
ZORV_MIN_WSKAZNIKA(minCmax, int32_t, m.Cmax(wh.ListaHZlecen, false, false))
ZORV_MIN_WSKAZNIKA(minCSr, float, m.CSr(wh.ListaHZlecen))
ZORV_MIN_WSKAZNIKA(minFmax, int32_t, m.Fmax(wh.ListaHZlecen))
ZORV_MIN_WSKAZNIKA(minFSr, float, m.FSr(wh.ListaHZlecen))
ZORV_MIN_WSKAZNIKA(minLmax, int32_t, m.Lmax(wh.ListaHZlecen))
ZORV_MIN_WSKAZNIKA(minLSr, float, m.LSr(wh.ListaHZlecen))
ZORV_MIN_WSKAZNIKA(minTmax, int32_t, m.Tmax(wh.ListaHZlecen))
ZORV_MIN_WSKAZNIKA(minTSr, float, m.TSr(wh.ListaHZlecen))
ZORV_MIN_WSKAZNIKA(minEmax, int32_t, m.Emax(wh.ListaHZlecen))
ZORV_MIN_WSKAZNIKA(minESr, float, m.ESr(wh.ListaHZlecen))
ZORV_MIN_WSKAZNIKA(minU, float, static_cast<float>(m.U(wh.ListaHZlecen)))
ZORV_MIN_WSKAZNIKA(minKsum, int64_t, m.Ksum(wh.ListaHZlecen))
ZORV_MIN_WSKAZNIKA(minKLat, int32_t, m.KLat(wh.ListaHZlecen))
ZORV_MIN_WSKAZNIKA(minKTar, int32_t, m.KTar(wh.ListaHZlecen))
ZORV_MIN_WSKAZNIKA(minKEar, int32_t, m.KEar(wh.ListaHZlecen))
#undef ZORV_MIN_WSKAZNIKA

float TBaza_Kryteriow::SumaWagEkspertow() const {
    // Plain sum of expert weights, used to normalise the weighted set comparison.
    float s = 0;
    for (const auto& e : ListaEkspertow) s += e->Waga;
    return s;
}

}  // namespace zorv
