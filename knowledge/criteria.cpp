#include "knowledge/criteria.h"

#include "exchange/records.h"

namespace zorv {

namespace {

struct OpisKryterium {
    const char* symbol;
    const char* nazwa;
    double waga;
};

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

TKryterium_Oceny::TKryterium_Oceny(RodzajKryterium r) : Rodzaj(r), StopnieWaznosci(16, 0.5f) {
    const auto& o = kKryteria[static_cast<int>(r)];
    Symbol = o.symbol;
    Nazwa = o.nazwa;
    Waga = o.waga;
}

TEkspert::TEkspert(int numer) : Nazwa("Ekspert " + std::to_string(numer)) {
    for (int i = 0; i < 16; ++i)
        ListaWszystkichKryteriow.push_back(std::make_unique<TKryterium_Oceny>(static_cast<RodzajKryterium>(i)));
}

TBaza_Kryteriow::TBaza_Kryteriow() = default;
TBaza_Kryteriow::~TBaza_Kryteriow() = default;

void TBaza_Kryteriow::Czyszczenie() {
    ListaEkspertow.clear();
    ListaGrupKryteriowOceny.clear();
}

TEkspert* TBaza_Kryteriow::DodajEksperta() {
    ListaEkspertow.push_back(std::make_unique<TEkspert>(static_cast<int>(ListaEkspertow.size()) + 1));
    return ListaEkspertow.back().get();
}

TGrupaKryteriowOceny* TBaza_Kryteriow::DodajGrupeKryteriowOceny(const std::string& nazwa, int32_t idi, bool Cmax,
                                                                bool Csr, bool Fmax, bool Fsr, bool Lmax, bool Lsr,
                                                                bool Tmax, bool Tsr, bool Emax, bool Esr, bool U,
                                                                bool Ksum, bool Klat, bool Ktar, bool Kear,
                                                                bool MzLpc) {
    auto g = std::make_unique<TGrupaKryteriowOceny>();
    g->Nazwa = nazwa;
    g->Idi = idi;
    g->bCmax = Cmax; g->bCsr = Csr; g->bFmax = Fmax; g->bFsr = Fsr; g->bLmax = Lmax; g->bLsr = Lsr;
    g->bTmax = Tmax; g->bTsr = Tsr; g->bEmax = Emax; g->bEsr = Esr; g->bU = U; g->bKsum = Ksum;
    g->bKlat = Klat; g->bKtar = Ktar; g->bKear = Kear; g->bMzLpc = MzLpc;
    ListaGrupKryteriowOceny.push_back(std::move(g));
    return ListaGrupKryteriowOceny.back().get();
}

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
    if (ListaGrupKryteriowOceny.size() > 2) ListaGrupKryteriowOceny.resize(2);
    DodajGrupeKryteriowOceny("Zlecenia forward", 2, true, true, true, true, true, true, true, true, true, true,
                             true, true, true, true, true, false);
    DodajGrupeKryteriowOceny("Zlecenia backward", 3, false, false, true, true, true, true, true, true, true, true,
                             true, true, true, true, true, false);
}

TGrupaKryteriowOceny* TBaza_Kryteriow::GrupaKryteriowOceny(int32_t idi) const {
    for (const auto& g : ListaGrupKryteriowOceny)
        if (g->Idi == idi) return g.get();
    return ListaGrupKryteriowOceny.size() > 1 ? ListaGrupKryteriowOceny[1].get() : nullptr;
}

bool TBaza_Kryteriow::Ekspert_WczytajDaneCorvane(const TKryteriaOcen& k) {
    if (ListaEkspertow.empty()) return true;
    auto& kr = ListaEkspertow.front()->ListaWszystkichKryteriow;
    const Currency w[11] = {k.Cmax, k.Csr, k.Fmax, k.Fsr, k.Lmax, k.Lsr, k.Tmax, k.Tsr, k.Emax, k.Esr, k.U};
    for (auto& c : kr) {
        int i = static_cast<int>(c->Rodzaj);
        if (i < 11) c->Waga = w[i].ToDouble();
    }
    return true;
}

float TBaza_Kryteriow::SumaWagEkspertow() const {
    float s = 0;
    for (const auto& e : ListaEkspertow) s += e->Waga;
    return s;
}

}  // namespace zorv
