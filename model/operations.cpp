// Technological operations and processes: variants of an operation, its competence
// requirements and relations, the operations of a process, and the walk over a
// process's predecessors.
#include <algorithm>
#include <unordered_set>

#include "model/production_program.h"
#include "model/production_system.h"

namespace zorv {

namespace {

int64_t SatMaxInt(int64_t v) { return v > MaxInt ? MaxInt : v; }

// The one depth-first walk over the predecessors of a process, with an explicit stack so
// that chains of any depth are safe. Every predecessor link p -> q (nil links skipped)
// is reported twice: przyWejsciu(q) when the walk reaches it and poWyjsciu(q) when the
// walk is done with q. The walk goes below q only when q is not p itself, not on the
// current path (a cycle) and not walked before: a process whose walk has finished has
// all its transitive predecessors reported already, so walking it again (as a recursive
// walk does for shared predecessors) would report nothing new. For a link it does not
// follow, both reports come one after the other.
template <typename PrzyWejsciu, typename PoWyjsciu>
void PrzejdzPoprzedniki(TProcesTech* start, PrzyWejsciu&& przyWejsciu, PoWyjsciu&& poWyjsciu) {
    std::unordered_set<const TProcesTech*> zakonczone;
    std::unordered_set<const TProcesTech*> naStosie;
    struct Ramka {
        TProcesTech* p;
        size_t i;
    };
    std::vector<Ramka> stos;
    stos.push_back({start, 0});
    naStosie.insert(start);
    while (!stos.empty()) {
        Ramka& r = stos.back();
        if (r.i >= r.p->ListaPoprzednikowProcesu.size()) {
            TProcesTech* gotowy = r.p;
            zakonczone.insert(gotowy);
            naStosie.erase(gotowy);
            stos.pop_back();
            if (!stos.empty()) poWyjsciu(gotowy);  // the start itself is no predecessor
            continue;
        }
        TProcesTech* q = r.p->ListaPoprzednikowProcesu[r.i++];
        if (!q) continue;
        przyWejsciu(q);
        if (q == r.p || zakonczone.count(q) || naStosie.count(q)) {
            poWyjsciu(q);
            continue;
        }
        stos.push_back({q, 0});
        naStosie.insert(q);
    }
}

}  // namespace

void TProcesTech::DodajPoprzednikiDoListy(std::vector<TProcesTech*>& lista) {
    std::unordered_set<const TProcesTech*> naLiscie(lista.begin(), lista.end());
    PrzejdzPoprzedniki(
        this, [](TProcesTech*) {},
        [&](TProcesTech* q) {
            if (naLiscie.insert(q).second) lista.push_back(q);
        });
}

std::vector<TProcesTech*> TProcesTech::UtworzListeWszystkichPoprzednikow() {
    std::vector<TProcesTech*> lista;
    std::unordered_set<const TProcesTech*> naLiscie;
    PrzejdzPoprzedniki(
        this,
        [&](TProcesTech* q) {
            if (naLiscie.insert(q).second) lista.push_back(q);
        },
        [](TProcesTech*) {});
    return lista;
}

// ---------------------------------------------------------------- variants, relations

int64_t TWariantOperacji::Ocena(const Ustawienia_INI& u) const {
    return static_cast<int64_t>(u.WyborWariantu_t) * t + static_cast<int64_t>(u.WyborWariantu_tpz) * tpz +
           static_cast<int64_t>(u.WyborWariantu_koszt) * Koszt;
}

std::string TWariantOperacji::Opis() const {
    return "Wariant: operacja=" + (wOpTech ? wOpTech->Id : std::string("nil")) +
           ", stanowisko=" + (wStanowiska ? wStanowiska->Id : std::string("nil")) + ", t=" + std::to_string(t) +
           ", tpz=" + std::to_string(tpz) + ", koszt=" + std::to_string(Koszt) +
           ", NastepnaPoProcentach=" + std::to_string(NastepnaPoProcentach) +
           ", NastepnaOpoznienie=" + std::to_string(NastepnaOpoznienie);
}

std::string TRelacjaOperacji::Opis() const {
    return "Relacja: OperacjaPod=" + std::to_string(OperacjaPod) + ", OperacjaNad=" + std::to_string(OperacjaNad) +
           ", Procent=" + CurrencyToString(Procent) + ", Opoznienie=" + std::to_string(Opoznienie) +
           ", Typ=" + std::to_string(Typ);
}

// ---------------------------------------------------------------- technological operation

TOperacjaTech::TOperacjaTech() = default;
TOperacjaTech::~TOperacjaTech() = default;

TWariantOperacji* TOperacjaTech::WariantByWStanowiska(const TStanowisko* ws) const {
    for (const auto& w : ListaWariantow)
        if (w->wStanowiska == ws) return w.get();
    return nullptr;
}

TWariantOperacji* TOperacjaTech::WariantByIdStanowiska(const std::string& id) const {
    if (ListaWariantow.empty())
        throw BladDanych("TOperacjaTech.WariantByIdStanowiska: operacja " + Id + " nie ma wariantów");
    for (const auto& w : ListaWariantow)
        if (w->wStanowiska && w->wStanowiska->Id == id) return w.get();
    return nullptr;
}

TKompetencja* TOperacjaTech::KompetencjaByWGrupyKompetencji(const TGrupaKompetencji* wgk) const {
    for (const auto& k : ListaKompetencji)
        if (k->wGrupyKompetencji == wgk) return k.get();
    return nullptr;
}

TWariantOperacji* TOperacjaTech::DodajUsunWariant(TStanowisko* ws, bool dodaj) {
    if (dodaj) {
        if (!ws) return nullptr;
        auto w = std::make_unique<TWariantOperacji>();
        w->wOpTech = this;
        w->wStanowiska = ws;
        ListaWariantow.push_back(std::move(w));
        return ListaWariantow.back().get();
    }
    for (size_t i = 0; i < ListaWariantow.size(); ++i) {
        if (ListaWariantow[i]->wStanowiska == ws) {
            ListaWariantow.erase(ListaWariantow.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    return nullptr;
}

TKompetencja* TOperacjaTech::DodajKompetencje(TPracownik* wPr, TGrupaKompetencji* wgk, int32_t liczbaLubPriorytetMin,
                                              int32_t liczbaLubPriorytetMax, int32_t czasWlasny,
                                              int32_t czasTpzWlasny, int32_t korektaCzasuRozpoczecia) {
    auto k = std::make_unique<TKompetencja>(nullptr);  // numbered here, over the operation's list
    k->NrInstancji = TBazowa::NadajNrInstancji(ListaKompetencji);
    k->Id = "Kp" + std::to_string(k->NrInstancji);
    k->wPracownika = wPr;
    k->wGrupyKompetencji = wgk;
    k->LiczbaLubPriorytetMin = liczbaLubPriorytetMin;
    k->LiczbaLubPriorytet = liczbaLubPriorytetMin;
    k->LiczbaLubPriorytetMax = liczbaLubPriorytetMax;
    k->tWlasny = czasWlasny;
    k->tpzWlasny = czasTpzWlasny;
    k->korektaRozpoczecia = korektaCzasuRozpoczecia;
    ListaKompetencji.push_back(std::move(k));
    return ListaKompetencji.back().get();
}

int32_t TOperacjaTech::NajkrotszyMozliwyCzasOperacji() const {
    int32_t m = MaxInt;
    for (const auto& w : ListaWariantow) m = std::min(m, w->t);
    return m;
}

int32_t TOperacjaTech::NajdluzszyMozliwyCzasOperacji() const {
    int32_t m = 0;
    for (const auto& w : ListaWariantow) m = std::max(m, w->t);
    return m;
}

std::string TOperacjaTech::Opis() const {
    return "Operacja: Id=" + Id + ", Nazwa=" + Nazwa + ", Kod=" + Kod + ", NrOperacji=" + std::to_string(NrOperacji) +
           ", Proces=" + (wProcesuT ? wProcesuT->Id : std::string("nil")) + ", Zlecenie=" + CorvaneZlecenie +
           ", Zaplanowana=" + (CorvaneZaplanowana ? "Tak" : "Nie") +
           ", Warianty=" + std::to_string(ListaWariantow.size());
}

// ---------------------------------------------------------------- technological process

TProcesTech::TProcesTech() = default;
TProcesTech::~TProcesTech() = default;

TOperacjaTech* TProcesTech::DodajOperacje(bool nadajNrInstancji) {
    auto op = std::make_unique<TOperacjaTech>();
    op->wProcesuT = this;
    int32_t pozycja = static_cast<int32_t>(ListaOperacjiTechnol.size()) + 1;
    op->NrInstancji = nadajNrInstancji ? TBazowa::NadajNrInstancji(ListaOperacjiTechnol) : pozycja;
    op->Id = "Op" + std::to_string(op->NrInstancji);
    op->NrOperacji = pozycja;
    op->Nazwa = "Operacja " + std::to_string(pozycja);
    op->Kod = "Op" + std::to_string(pozycja);
    if (wProgramu) {
        op->Preemption = wProgramu->UstGenDanych.OperacjePodzielne;
        op->Resumability = wProgramu->UstGenDanych.OperacjePrzerywalne;
    }
    ListaOperacjiTechnol.push_back(std::move(op));
    if (wProgramu) wProgramu->ZmianaStrukturyOperacji();
    return ListaOperacjiTechnol.back().get();
}

TOperacjaTech* TProcesTech::OpTechWgId(const std::string& id) const {
    if (ListaOperacjiTechnol.empty()) throw BladDanych("TProcesTech.OpTechWgId: proces " + Id + " nie ma operacji");
    for (const auto& op : ListaOperacjiTechnol)
        if (op->Id == id) return op.get();
    return nullptr;
}

int TProcesTech::IndexOperacji(const TOperacjaTech* op) const {
    for (size_t i = 0; i < ListaOperacjiTechnol.size(); ++i)
        if (ListaOperacjiTechnol[i].get() == op) return static_cast<int>(i);
    return -1;
}

int64_t TProcesTech::MinSumaCzasowOperacji(const TOperacjaTech* op, bool lacznieZPodanaOperacja) const {
    int k = IndexOperacji(op);
    if (k < 0) return 0;  // not an operation of this process
    size_t koniec = static_cast<size_t>(k) + (lacznieZPodanaOperacja ? 1 : 0);
    int64_t suma = 0;
    for (size_t i = 0; i < koniec; ++i) {
        suma += ListaOperacjiTechnol[i]->NajkrotszyMozliwyCzasOperacji();
        if (suma >= MaxInt) return MaxInt;  // times are never negative: the sum only rises
    }
    return SatMaxInt(suma);
}

}  // namespace zorv
