// The production program: processes, operations, variants, requirements,
// relations and production orders, their lookups and the preparation steps of a
// generation run.
#include "model/production_program.h"

#include <algorithm>
#include <unordered_set>

#include "model/production_system.h"
#include "util/random.h"

namespace zorv {

namespace {

Kolor LosowyKolor() {
    uint32_t r = static_cast<uint32_t>(Random(256));
    uint32_t g = static_cast<uint32_t>(Random(256));
    uint32_t b = static_cast<uint32_t>(Random(256));
    return (r << 16) | (g << 8) | b;
}

int64_t SatMaxInt(int64_t v) { return v > MaxInt ? MaxInt : v; }

}  // namespace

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

std::string TWariantOperacjiZlec::Opis() const {
    std::string s = "WariantZ: " + Id + ", T=" + std::to_string(T) + ", Tpz=" + std::to_string(Tpz) +
                    ", koszt=" + std::to_string(koszt);
    if (wWariantuOperacji && wWariantuOperacji->wStanowiska) s += ", stanowisko=" + wWariantuOperacji->wStanowiska->Id;
    return s;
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

// Post-order depth-first walk with an explicit stack. A process whose walk has finished
// has all its transitive predecessors in the list already, so walking it again (as the
// recursive description does for shared predecessors) would add nothing: it is skipped.
void TProcesTech::DodajPoprzednikiDoListy(std::vector<TProcesTech*>& lista) {
    std::unordered_set<const TProcesTech*> naLiscie(lista.begin(), lista.end());
    std::unordered_set<const TProcesTech*> zakonczone;
    std::unordered_set<const TProcesTech*> naStosie;
    struct Ramka {
        TProcesTech* p;
        size_t i;
    };
    std::vector<Ramka> stos;
    stos.push_back({this, 0});
    naStosie.insert(this);
    while (!stos.empty()) {
        Ramka& r = stos.back();
        if (r.i < r.p->ListaPoprzednikowProcesu.size()) {
            TProcesTech* q = r.p->ListaPoprzednikowProcesu[r.i];
            if (q == r.p || !q) {  // a process is never its own predecessor
                ++r.i;
                if (q && naLiscie.insert(q).second) lista.push_back(q);
                continue;
            }
            if (zakonczone.count(q) || naStosie.count(q)) {  // nothing new below it (or a cycle)
                ++r.i;
                if (naLiscie.insert(q).second) lista.push_back(q);
                continue;
            }
            stos.push_back({q, 0});
            naStosie.insert(q);
            continue;
        }
        // every predecessor of r.p is done: r.p itself goes to the list in its parent frame
        TProcesTech* gotowy = r.p;
        zakonczone.insert(gotowy);
        naStosie.erase(gotowy);
        stos.pop_back();
        if (!stos.empty()) {
            ++stos.back().i;
            if (naLiscie.insert(gotowy).second) lista.push_back(gotowy);
        }
    }
}

// Pre-order variant: each direct predecessor is appended before its own predecessors.
std::vector<TProcesTech*> TProcesTech::UtworzListeWszystkichPoprzednikow() {
    std::vector<TProcesTech*> lista;
    std::unordered_set<const TProcesTech*> naLiscie;
    std::unordered_set<const TProcesTech*> zakonczone;
    std::unordered_set<const TProcesTech*> naStosie;
    struct Ramka {
        TProcesTech* p;
        size_t i;
    };
    std::vector<Ramka> stos;
    stos.push_back({this, 0});
    naStosie.insert(this);
    while (!stos.empty()) {
        Ramka& r = stos.back();
        if (r.i >= r.p->ListaPoprzednikowProcesu.size()) {
            zakonczone.insert(r.p);
            naStosie.erase(r.p);
            stos.pop_back();
            continue;
        }
        TProcesTech* q = r.p->ListaPoprzednikowProcesu[r.i++];
        if (!q) continue;
        if (naLiscie.insert(q).second) lista.push_back(q);
        if (q == r.p || zakonczone.count(q) || naStosie.count(q)) continue;
        stos.push_back({q, 0});
        naStosie.insert(q);
    }
    return lista;
}

// ---------------------------------------------------------------- order operations and processes

TOperacjaZlec* TProcesZlec::DodajOperacjeZ(TOperacjaTech* op) {
    auto oz = std::make_unique<TOperacjaZlec>();
    oz->wProcesZlec = this;
    oz->wOperacjiTech = op;
    oz->NrInstancji = static_cast<int32_t>(ListaOperacjiZ.size()) + 1;
    oz->Id = op->Id;
    oz->Nazwa = op->Nazwa;
    oz->SetDataStartMin(op->CorvaneDataStartMin);
    oz->DataStartMax = op->CorvaneDataStartMax;
    oz->DataStopMax = op->CorvaneDataStopMax;
    oz->PunktKontrolny = op->CorvanePunktKontrolny;
    oz->Krytyczna = op->CorvaneKrytyczna;
    oz->IdGrupyWiodacej = op->CorvaneId_GrupaWiodaca;
    if (oz->DataStartMax < oz->DStMin) oz->DataStartMax = oz->DStMin;
    for (const auto& w : op->ListaWariantow) {
        auto wz = std::make_unique<TWariantOperacjiZlec>();
        wz->wOperacjiZlec = oz.get();
        wz->wWariantuOperacji = w.get();
        wz->NrInstancji = static_cast<int32_t>(oz->ListaWariantowOZ.size()) + 1;
        wz->Id = std::to_string(wz->NrInstancji);
        wz->T = w->t;
        wz->Tpz = w->tpz;
        wz->koszt = w->Koszt;
        oz->ListaWariantowOZ.push_back(std::move(wz));
    }
    ListaOperacjiZ.push_back(std::move(oz));
    return ListaOperacjiZ.back().get();
}

int32_t TOperacjaZlec::MaxT() const {
    int32_t m = 0;
    for (const auto& w : wOperacjiTech->ListaWariantow) m = std::max(m, w->t);
    return m;
}
int32_t TOperacjaZlec::MinT() const {
    int32_t m = MaxInt;
    for (const auto& w : wOperacjiTech->ListaWariantow) m = std::min(m, w->t);
    return m;
}
int32_t TOperacjaZlec::MaxK() const {
    int32_t m = 0;
    for (const auto& w : wOperacjiTech->ListaWariantow) m = std::max(m, w->Koszt);
    return m;
}
int32_t TOperacjaZlec::MinK() const {
    int32_t m = MaxInt;
    for (const auto& w : wOperacjiTech->ListaWariantow) m = std::min(m, w->Koszt);
    return m;
}

TWariantOperacjiZlec* TOperacjaZlec::WariantZ(const TWariantOperacji* w) const {
    for (const auto& wz : ListaWariantowOZ)
        if (wz->wWariantuOperacji == w) return wz.get();
    return nullptr;
}

void TProcesZlec::SetReleaseDate(int32_t v, const PodstawaCzasu& pc) {
    RelDate = v;
    RelDateDT = pc.IntToDT(v);
}
void TProcesZlec::SetReleaseDateDT(DateTime v, const PodstawaCzasu& pc) {
    RelDateDT = v;
    RelDate = pc.DTToInt(v);
}
void TProcesZlec::SetDueDate(int32_t v, const PodstawaCzasu& pc) {
    DDate = v;
    DDateDT = pc.IntToDT(v);
}
void TProcesZlec::SetDueDateDT(DateTime v, const PodstawaCzasu& pc) {
    DDateDT = v;
    DDate = pc.DTToInt(v);
}

// ---------------------------------------------------------------- production order

TZlecenieProd::TZlecenieProd() = default;
TZlecenieProd::~TZlecenieProd() = default;

void TZlecenieProd::SetReleaseDate(int32_t v, const PodstawaCzasu& pc) {
    RelDate = v;
    RelDateDT = pc.IntToDT(v);
}
void TZlecenieProd::SetReleaseDateDT(DateTime v, const PodstawaCzasu& pc) {
    RelDateDT = v;
    RelDate = pc.DTToInt(v);
}
void TZlecenieProd::SetDueDate(int32_t v, const PodstawaCzasu& pc) {
    DDate = v;
    DDateDT = pc.IntToDT(v);
}
void TZlecenieProd::SetDueDateDT(DateTime v, const PodstawaCzasu& pc) {
    DDateDT = v;
    DDate = pc.DTToInt(v);
}

TProcesZlec* TZlecenieProd::UtworzProcesZ(TProcesTech* p) {
    auto pz = std::make_unique<TProcesZlec>();
    pz->wProcesuT = p;
    pz->wZleceniaP = this;
    pz->IloscWsadu = p->IloscWsadu;
    ListaProcesowZ.push_back(std::move(pz));
    TProcesZlec* wpz = ListaProcesowZ.back().get();
    // The smallest free number over the list. While the list holds exactly the numbers
    // 1 .. n handed out here, that is n + 1; otherwise it is searched.
    size_t n = ListaProcesowZ.size() - 1;
    if (static_cast<size_t>(nrOstatniegoProcesuZ_) == n &&
        (n == 0 || ListaProcesowZ[n - 1]->NrInstancji == nrOstatniegoProcesuZ_))
        wpz->NrInstancji = nrOstatniegoProcesuZ_ + 1;
    else
        wpz->NrInstancji = TBazowa::NadajNrInstancji(ListaProcesowZ);
    nrOstatniegoProcesuZ_ = static_cast<size_t>(wpz->NrInstancji) == ListaProcesowZ.size() ? wpz->NrInstancji : -1;
    wpz->Id = std::to_string(wpz->NrInstancji);
    wpz->Nazwa = "PZ" + wpz->Id;
    wpz->RelDate = RelDate;  // written directly, without the date form
    for (const auto& op : p->ListaOperacjiTechnol) wpz->DodajOperacjeZ(op.get());
    // A process without operations keeps DDate 0 (there is no last operation to read).
    if (!wpz->ListaOperacjiZ.empty()) wpz->DDate = wpz->ListaOperacjiZ.back()->DataStopMax;
    return wpz;
}

void TZlecenieProd::UtworzListeProcesowZ(TProcesZlec* glowny) {
    glowny->ListaPoprzednikowProcesuZ.clear();
    glowny->ListaNastepnikowProcesuZ.clear();
    std::vector<TProcesTech*> lista;
    glowny->wProcesuT->DodajPoprzednikiDoListy(lista);
    for (TProcesTech* p : lista) UtworzProcesZ(p);
    UstalaniePowiazanProcesowZSkladowych();
}

void TZlecenieProd::UstalaniePowiazanProcesowZSkladowych() {
    std::unordered_map<const TProcesTech*, TProcesZlec*> wgProcesuT;
    wgProcesuT.reserve(ListaProcesowZ.size());
    for (const auto& pz : ListaProcesowZ) {
        pz->ListaPoprzednikowProcesuZ.clear();
        pz->ListaNastepnikowProcesuZ.clear();
        wgProcesuT.emplace(pz->wProcesuT, pz.get());  // first match, as ProcesZByProcesT
    }
    for (const auto& pz : ListaProcesowZ) {
        if (!pz->wProcesuT) continue;
        for (TProcesTech* q : pz->wProcesuT->ListaPoprzednikowProcesu) {
            auto it = wgProcesuT.find(q);
            if (it == wgProcesuT.end()) continue;
            pz->ListaPoprzednikowProcesuZ.push_back(it->second);
            it->second->ListaNastepnikowProcesuZ.push_back(pz.get());
        }
    }
}

void TZlecenieProd::UaktualnienieProcesuGlownego(TProcesTech* p, bool wymuszona) {
    if (!p) return;
    bool przebudowa = wymuszona || !wProcesuZ || wProcesuZ->wProcesuT != p;
    if (!przebudowa) {
        // the order's processes must be the main process and its predecessors, in order
        std::vector<TProcesTech*> oczekiwane{p};
        p->DodajPoprzednikiDoListy(oczekiwane);
        if (oczekiwane.size() != ListaProcesowZ.size()) {
            przebudowa = true;
        } else {
            for (size_t i = 0; i < oczekiwane.size() && !przebudowa; ++i)
                if (ListaProcesowZ[i]->wProcesuT != oczekiwane[i]) przebudowa = true;
        }
    }
    if (!przebudowa) return;
    wProcesuZ = nullptr;
    wOperacjiZ_Krytycznej = nullptr;
    ListaProcesowZ.clear();
    nrOstatniegoProcesuZ_ = 0;
    TProcesZlec* glowny = UtworzProcesZ(p);
    glowny->wZleceniaP = this;
    wProcesuZ = glowny;
    UtworzListeProcesowZ(glowny);
}

TProcesZlec* TZlecenieProd::ProcesZByProcesT(const TProcesTech* p) const {
    if (ListaProcesowZ.empty()) throw BladDanych("TZlecenieProd.ProcesZByProcesT: zlecenie " + Id + " nie ma procesów");
    for (const auto& pz : ListaProcesowZ)
        if (pz->wProcesuT == p) return pz.get();
    return nullptr;
}

int64_t TZlecenieProd::MinSumaCzasowOperacji() const {
    int64_t suma = 0;
    for (const auto& pz : ListaProcesowZ) {
        const TProcesTech* p = pz->wProcesuT;
        if (!p || p->ListaOperacjiTechnol.empty()) continue;
        suma += p->MinSumaCzasowOperacji(p->ListaOperacjiTechnol.back().get(), true);
        if (suma >= MaxInt) return MaxInt;
    }
    return suma;
}

void TZlecenieProd::GenerateDueDate(int32_t procent, const PodstawaCzasu& pc) {
    int64_t m = MinSumaCzasowOperacji();
    SetDueDate(Clamp32((m + 1) * static_cast<int64_t>(procent) / 100 + m + 1), pc);
}

std::string TZlecenieProd::Opis() const {
    return "Zlecenie: Id=" + Id + ", Nazwa=" + Nazwa + ", Status=" + std::string(1, Status) +
           ", Strategia=" + StrategiaHarm + ", Priorytet=" + std::to_string(Priorytet) +
           ", RelDate=" + std::to_string(RelDate) + ", DDate=" + std::to_string(DDate) +
           ", Procesy=" + std::to_string(ListaProcesowZ.size());
}

// ---------------------------------------------------------------- production program

TProgramProdukcji::TProgramProdukcji() = default;
TProgramProdukcji::~TProgramProdukcji() { Czyszczenie(); }

void TProgramProdukcji::Czyszczenie() {
    LiczbaInstancjiPrzerw = 0;
    ListaZlecenP.clear();
    ListaZlecenDoHarmonogramowania.clear();
    ListaProcesowT.clear();
    ListaRelacjiMiedzyOperacjami.clear();
    indeksOp_.clear();
    ZmianaStrukturyOperacji();
}

TProcesTech* TProgramProdukcji::DodajProcesT(TProcesTech* wzor, bool nadajCechy, bool nowaStruktura,
                                             bool naKoniecListy) {
    auto up = std::make_unique<TProcesTech>();
    TProcesTech* p = up.get();
    p->wPT_Odniesienia = wzor;
    p->wProgramu = this;
    ++IndexOstatniegoProcesu;
    if (nadajCechy) {
        p->NrInstancji = IndexOstatniegoProcesu;
        p->Id = "P" + std::to_string(IndexOstatniegoProcesu);
        if (wzor) {
            p->Symbol = wzor->Symbol;
            p->Nazwa = wzor->Nazwa;
            p->KolorNaGancie = wzor->KolorNaGancie;
        } else {
            p->Symbol = "Proc." + std::to_string(IndexOstatniegoProcesu);
            p->Nazwa = "Proces T. " + std::to_string(IndexOstatniegoProcesu);
            p->KolorNaGancie = LosowyKolor();
        }
    }
    ListaProcesowT.push_back(std::move(up));
    if (wzor) {
        // Interactive copy: placed after the template unless asked
        // for the end of the list, with a copy of the template's operations, variants and
        // requirements. The parallel structure copy (`nowaStruktura`) copies the same.
        (void)nowaStruktura;
        if (!naKoniecListy) MoveLastAfter(ListaProcesowT, wzor);
        p->IloscWsadu = wzor->IloscWsadu;
        for (const auto& o0 : wzor->ListaOperacjiTechnol) {
            TOperacjaTech* o = p->DodajOperacje(false);
            o->Id = o0->Id;
            o->Nazwa = o0->Nazwa;
            o->Symbol = o0->Symbol;
            o->Kod = o0->Kod;
            o->NrOperacji = o0->NrOperacji;
            o->KodStanowiska = o0->KodStanowiska;
            o->LiczbaZasobowMin = o0->LiczbaZasobowMin;
            o->LiczbaZasobowMax = o0->LiczbaZasobowMax;
            o->Preemption = o0->Preemption;
            o->Resumability = o0->Resumability;
            o->ZamianaZasobow = o0->ZamianaZasobow;
            o->WydajnoscAuto = o0->WydajnoscAuto;
            for (const auto& w0 : o0->ListaWariantow) {
                TWariantOperacji* w = o->DodajUsunWariant(w0->wStanowiska, true);
                if (!w) continue;
                w->t = w0->t;
                w->tpz = w0->tpz;
                w->Koszt = w0->Koszt;
                w->ID_zewnetrzny = w0->ID_zewnetrzny;
            }
            for (const auto& k0 : o0->ListaKompetencji) {
                TKompetencja* k = o->DodajKompetencje(k0->wPracownika, k0->wGrupyKompetencji, k0->LiczbaLubPriorytetMin,
                                                      k0->LiczbaLubPriorytetMax, k0->tWlasny, k0->tpzWlasny,
                                                      k0->korektaRozpoczecia);
                k->LiczbaLubPriorytet = k0->LiczbaLubPriorytet;
                k->ZamianaZasobow = k0->ZamianaZasobow;
                k->WydajnoscAuto = k0->WydajnoscAuto;
            }
        }
    }
    if (!nadajCechy) {
        size_t poz = 0;
        if (naKoniecListy || !wzor) {
            poz = ListaProcesowT.size();
        } else {
            for (size_t i = 0; i < ListaProcesowT.size(); ++i)
                if (ListaProcesowT[i].get() == p) poz = i + 1;
        }
        p->Id = std::to_string(poz);
        p->Nazwa.clear();
        p->Symbol.clear();
    }
    ZmianaStrukturyOperacji();
    return p;
}

TProcesTech* TProgramProdukcji::PodzielProcesT(TProcesTech* proces, TOperacjaTech* operacja, bool odOperacji) {
    if (!proces) return nullptr;
    int k = proces->IndexOperacji(operacja);
    if (k < 0) return nullptr;
    size_t punkt = odOperacji ? static_cast<size_t>(k) : static_cast<size_t>(k) + 1;
    if (odOperacji && k <= 0) return nullptr;
    if (!odOperacji && punkt > proces->ListaOperacjiTechnol.size() - 1) return nullptr;
    TProcesTech* nowy = DodajProcesT(nullptr, true, false, true);
    auto& zrodlo = proces->ListaOperacjiTechnol;
    for (size_t i = punkt; i < zrodlo.size(); ++i) {
        zrodlo[i]->wProcesuT = nowy;
        nowy->ListaOperacjiTechnol.push_back(std::move(zrodlo[i]));
    }
    zrodlo.resize(punkt);
    ZmianaStrukturyOperacji();
    return nowy;
}

void TProgramProdukcji::NadajNoweNumeryProcesomT() {
    for (size_t i = 0; i < ListaProcesowT.size(); ++i) ListaProcesowT[i]->Id = "P" + std::to_string(i + 1);
}

TRelacjaOperacji* TProgramProdukcji::DodajRelacjeOperacji(const TRelacja& wr, TOperacjaTech* opp, TOperacjaTech* opn) {
    auto r = std::make_unique<TRelacjaOperacji>();
    r->OperacjaNad = wr.OperacjaNad;
    r->OperacjaPod = wr.OperacjaPod;
    r->Procent = wr.Procent;
    r->Opoznienie = wr.Opoznienie;
    r->Typ = wr.Typ;
    r->Poprzednia = opp;
    r->Nastepna = opn;
    ListaRelacjiMiedzyOperacjami.push_back(std::move(r));
    return ListaRelacjiMiedzyOperacjami.back().get();
}

TZlecenieProd* TProgramProdukcji::DodajZlecenieP(TProcesTech* proces, const TZlecenieProd* wzor, bool nadajCechy) {
    auto z = std::make_unique<TZlecenieProd>();
    if (ListaZlecenP.empty()) LiczbaInstancjiZlecen = 0;
    ++LiczbaInstancjiZlecen;
    if (nadajCechy) {
        z->NrInstancji = LiczbaInstancjiZlecen;
        z->Id = "Z" + std::to_string(LiczbaInstancjiZlecen);
        z->Priorytet = LiczbaInstancjiZlecen;
        z->Nazwa = "Zlecenie  " + z->Id;
        z->KolorNaGancie = LosowyKolor();
    }
    if (proces) {
        TProcesZlec* glowny = z->UtworzProcesZ(proces);
        glowny->wZleceniaP = z.get();
        z->wProcesuZ = glowny;
        z->UtworzListeProcesowZ(glowny);
    } else if (wzor) {
        // Interactive copy of an order: its settings and a fresh
        // set of order processes from the same main process.
        z->StrategiaHarm = wzor->StrategiaHarm;
        z->Status = wzor->Status;
        z->LiczbaSztuk_wZleceniu = wzor->LiczbaSztuk_wZleceniu;
        z->LiczbaSztuk_wPartii = wzor->LiczbaSztuk_wPartii;
        z->Kara = wzor->Kara;
        z->IdGrupyKryteriowOceny = wzor->IdGrupyKryteriowOceny;
        z->RodzajPrzeplywu = wzor->RodzajPrzeplywu;
        z->RelDate = wzor->RelDate;
        z->RelDateDT = wzor->RelDateDT;
        z->DDate = wzor->DDate;
        z->DDateDT = wzor->DDateDT;
        if (!nadajCechy) {
            z->Id = wzor->Id;
            z->Nazwa = wzor->Nazwa;
            z->Priorytet = wzor->Priorytet;
        }
        if (wzor->wProcesuZ && wzor->wProcesuZ->wProcesuT) {
            TProcesZlec* glowny = z->UtworzProcesZ(wzor->wProcesuZ->wProcesuT);
            glowny->wZleceniaP = z.get();
            z->wProcesuZ = glowny;
            z->UtworzListeProcesowZ(glowny);
        }
    }
    ListaZlecenP.push_back(std::move(z));
    return ListaZlecenP.back().get();
}

TProcesTech* TProgramProdukcji::ProcesById(const std::string& id, bool) const {
    for (const auto& p : ListaProcesowT)
        if (p->Id == id) return p.get();
    return nullptr;
}

TProcesTech* TProgramProdukcji::ProcesByName(const std::string& nazwa, bool) const {
    for (const auto& p : ListaProcesowT)
        if (p->Nazwa == nazwa) return p.get();
    return nullptr;
}

TProcesTech* TProgramProdukcji::ProcesBySymbol(const std::string& symbol, bool) const {
    for (const auto& p : ListaProcesowT)
        if (p->Symbol == symbol) return p.get();
    return nullptr;
}

TZlecenieProd* TProgramProdukcji::ZlecenieById(const std::string& id) const {
    for (const auto& z : ListaZlecenP)
        if (z->Id == id) return z.get();
    return nullptr;
}

void TProgramProdukcji::OdbudujIndeksOperacji() const {
    indeksOp_.clear();
    indeksPierwszyPustyProces_ = ListaProcesowT.size();
    for (size_t i = 0; i < ListaProcesowT.size(); ++i) {
        const TProcesTech* p = ListaProcesowT[i].get();
        if (p->ListaOperacjiTechnol.empty() && indeksPierwszyPustyProces_ == ListaProcesowT.size())
            indeksPierwszyPustyProces_ = i;
        for (const auto& op : p->ListaOperacjiTechnol) indeksOp_.emplace(op->Id, WpisIndeksuOp{op.get(), i});
    }
    indeksLiczbaProcesow_ = ListaProcesowT.size();
    indeksPierwszyProces_ = ListaProcesowT.empty() ? nullptr : ListaProcesowT.front().get();
    indeksOstatniProces_ = ListaProcesowT.empty() ? nullptr : ListaProcesowT.back().get();
    indeksOpAktualny_ = true;
}

TOperacjaTech* TProgramProdukcji::OpTechById(const std::string& id, bool) const {
    if (ListaProcesowT.empty()) throw BladDanych("TProgramProdukcji.OpTechById(Id:" + id + "): brak procesów");
    // Processes added or removed directly in the list (not through the program) are
    // noticed by the count and the two ends.
    if (!indeksOpAktualny_ || indeksLiczbaProcesow_ != ListaProcesowT.size() ||
        indeksPierwszyProces_ != ListaProcesowT.front().get() || indeksOstatniProces_ != ListaProcesowT.back().get())
        OdbudujIndeksOperacji();
    auto it = indeksOp_.find(id);
    if (it != indeksOp_.end() && it->second.op->Id != id) {  // renamed since the index was built
        OdbudujIndeksOperacji();
        it = indeksOp_.find(id);
    }
    // The linear search reads the first operation of every process it passes: a process
    // without operations before the match (or anywhere, on a miss) is a data error.
    size_t granica = it == indeksOp_.end() ? ListaProcesowT.size() : it->second.iProcesu;
    if (indeksPierwszyPustyProces_ < granica)
        throw BladDanych("TProgramProdukcji.OpTechById(Id:" + id + "): proces bez operacji");
    return it == indeksOp_.end() ? nullptr : it->second.op;
}

bool TProgramProdukcji::SprawdzanieZasobow() {
    for (const auto& p : ListaProcesowT) {
        for (const auto& op : p->ListaOperacjiTechnol) {
            for (const auto& k : op->ListaKompetencji) {
                if (!k->wGrupyKompetencji) continue;
                int32_t dostepni = static_cast<int32_t>(k->wGrupyKompetencji->ListaKompetencji.size());
                if (k->LiczbaLubPriorytet > dostepni) k->LiczbaLubPriorytet = dostepni;
            }
        }
    }
    return true;
}

void TProgramProdukcji::WyznMinimalnychWskaznikow() {
    WskMinMozliwe.Cmax = 0;
    if (ListaZlecenP.empty()) return;
    float suma = 0;  // single precision, one value at a time
    for (const auto& z : ListaZlecenP) {
        int64_t m = z->MinSumaCzasowOperacji();
        if (m > WskMinMozliwe.Cmax) WskMinMozliwe.Cmax = m;
        suma = static_cast<float>(static_cast<double>(suma) + static_cast<double>(m));
    }
    WskMinMozliwe.CSr = static_cast<float>(static_cast<double>(suma) / static_cast<double>(ListaZlecenP.size()));
    WskMinMozliwe.Fmax = WskMinMozliwe.Cmax;
    WskMinMozliwe.FSr = WskMinMozliwe.CSr;
    const float f = 0.9f;
    WskMinMozliwe.Lmax = WskMinMozliwe.LSr = WskMinMozliwe.Tmax = WskMinMozliwe.TSr = f;
    WskMinMozliwe.Emax = WskMinMozliwe.ESr = WskMinMozliwe.U = f;
}

void TProgramProdukcji::PrzeliczDaty() {
    for (const auto& z : ListaZlecenP) {
        z->SetReleaseDate(z->RelDate, Podstawa);
        z->SetDueDate(z->DDate, Podstawa);
        for (const auto& pz : z->ListaProcesowZ) pz->SetReleaseDate(pz->RelDate, Podstawa);
    }
}

void TProgramProdukcji::PrzeliczDatyInt_bezZmianyDT() {
    for (const auto& z : ListaZlecenP) {
        z->SetReleaseDateDT(z->RelDateDT, Podstawa);
        z->SetDueDateDT(z->DDateDT, Podstawa);
        for (const auto& pz : z->ListaProcesowZ) pz->SetReleaseDateDT(pz->RelDateDT, Podstawa);
    }
}

void TProgramProdukcji::UtworzListeZlecenDoHarmonogramowania() {
    ListaZlecenDoHarmonogramowania.clear();
    for (const auto& z : ListaZlecenP) {
        if (z->Status == 'n') continue;
        auto dodajPartie = [&](const std::string& id, int32_t ilosc) {
            auto zh = std::make_unique<TZlecenieDoHarm>();
            zh->NrInstancji = static_cast<int32_t>(ListaZlecenDoHarmonogramowania.size()) + 1;
            zh->Id = id;
            zh->Nazwa = id;
            zh->wZleceniaP = z.get();
            zh->LiczbaSztuk = ilosc;
            zh->Wsad = ilosc;
            zh->ReleaseDateZh = z->RelDate;
            zh->DueDateZh = z->DDate;
            for (const auto& pz : z->ListaProcesowZ) {
                auto ph = std::make_unique<TProcesDoHarm>();
                if (pz->wProcesuT) {
                    ph->Id = pz->wProcesuT->Id + "h";
                    ph->Nazwa = pz->wProcesuT->Nazwa + "h";
                    ph->Symbol = pz->wProcesuT->Symbol + "h";
                }
                ph->wZleceniaDH = zh.get();
                ph->LiczbaSztuk = ilosc;
                ph->Wsad = ilosc;
                zh->ListaProcesowDoHarmonogramowania.push_back(std::move(ph));
            }
            ListaZlecenDoHarmonogramowania.push_back(std::move(zh));
        };
        int32_t ilosc = z->LiczbaSztuk_wZleceniu;
        int32_t partia = z->LiczbaSztuk_wPartii;
        if (z->RodzajPrzeplywu == 2 && partia > 0) {
            int32_t n = ilosc / partia;
            for (int32_t i = 1; i <= n; ++i) dodajPartie(z->Id + "." + std::to_string(i), partia);
            int32_t reszta = ilosc - n * partia;
            if (reszta > 0) dodajPartie(z->Id + ".r" + std::to_string(n + 1), reszta);
        } else {
            dodajPartie(z->Id + ".1", ilosc);
        }
    }
}

void TProgramProdukcji::AktualizacjaStrukturProcesowWZleceniach() {
    for (const auto& z : ListaZlecenP)
        if (z->wProcesuZ) z->UaktualnienieProcesuGlownego(z->wProcesuZ->wProcesuT, false);
}

// The program keeps no resource set of its own in this engine: the schedules take their
// resources from the production system directly, so there is nothing to copy.
void TProgramProdukcji::KopiujStanowiskaZSystemu() {}

}  // namespace zorv
