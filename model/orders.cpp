// Production orders: an order's own copies of the processes, operations and variants
// it makes, its dates and its minimal duration.
#include <algorithm>
#include <unordered_map>

#include "model/production_program.h"
#include "model/production_system.h"

namespace zorv {

std::string TWariantOperacjiZlec::Opis() const {
    std::string s = "WariantZ: " + Id + ", T=" + std::to_string(T) + ", Tpz=" + std::to_string(Tpz) +
                    ", koszt=" + std::to_string(koszt);
    if (wWariantuOperacji && wWariantuOperacji->wStanowiska) s += ", stanowisko=" + wWariantuOperacji->wStanowiska->Id;
    return s;
}

// ---------------------------------------------------------------- order operations and processes

TOperacjaZlec* TProcesZlec::DodajOperacjeZ(TOperacjaTech* op) {
    // Builds the order's copy of one operation by copying its dates, flags and leading group, then
    // adds one copy of each of its variants with its times and cost. The variant copies are
    // numbered 1..n in the same order as the operation's list. op is dereferenced at once, so it
    // must not be null. NrInstancji is the position in ListaOperacjiZ plus one, while Id is the
    // operation's own Id.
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
    // Keeps the start window from being inverted. For example, if DStMin is 50 after
    // SetDataStartMin and DataStartMax was copied as 30, DataStartMax becomes 50.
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

// MaxT, MinT, MaxK and MinK read the technological operation's variants, not the order copies in
// ListaWariantowOZ, so a changed T or koszt on a copy does not show here. With no variants the
// maxima give 0 and the minima give MaxInt.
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

// Linear search for the copy made from w. Returns null when no copy refers to it.
TWariantOperacjiZlec* TOperacjaZlec::WariantZ(const TWariantOperacji* w) const {
    for (const auto& wz : ListaWariantowOZ)
        if (wz->wWariantuOperacji == w) return wz.get();
    return nullptr;
}

// Each setter writes one form of the date and derives the other through pc, so the integer and
// DateTime values stay in step.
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
    // The counter is kept only while numbers match list positions. For example, after processes 1,
    // 2, 3 it is 3, and the next call gives 4 without searching. Any other number sets it to -1,
    // which forces the search on the next call.
    nrOstatniegoProcesuZ_ = static_cast<size_t>(wpz->NrInstancji) == ListaProcesowZ.size() ? wpz->NrInstancji : -1;
    wpz->Id = std::to_string(wpz->NrInstancji);
    wpz->Nazwa = "PZ" + wpz->Id;
    wpz->RelDate = RelDate;  // written directly, without the date form
    // Operations are copied in process order, so the last copy is the process's last operation.
    for (const auto& op : p->ListaOperacjiTechnol) wpz->DodajOperacjeZ(op.get());
    // A process without operations keeps DDate 0 (there is no last operation to read).
    if (!wpz->ListaOperacjiZ.empty()) wpz->DDate = wpz->ListaOperacjiZ.back()->DataStopMax;
    return wpz;
}

// Appends one order process per predecessor of the main process, in the order
// DodajPoprzednikiDoListy reports them, each once. The links of every order process are then
// rebuilt.
void TZlecenieProd::UtworzListeProcesowZ(TProcesZlec* glowny) {
    glowny->ListaPoprzednikowProcesuZ.clear();
    glowny->ListaNastepnikowProcesuZ.clear();
    std::vector<TProcesTech*> lista;
    glowny->wProcesuT->DodajPoprzednikiDoListy(lista);
    for (TProcesTech* p : lista) UtworzProcesZ(p);
    UstalaniePowiazanProcesowZSkladowych();
}

// Rebuilds every predecessor and successor link from the technological predecessor lists. A
// predecessor with no process in this order is skipped, so links never leave the order.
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

// The list is rebuilt when it is forced, when there is no main process, when the main process
// differs, or when the list is not exactly p followed by its predecessors. A rebuild drops all
// order processes and resets the counter to 0, so the main process gets number 1 and its
// predecessors 2, 3 and so on.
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
    // An empty order throws, while a process that is not found returns null.
    if (ListaProcesowZ.empty()) throw BladDanych("TZlecenieProd.ProcesZByProcesT: zlecenie " + Id + " nie ma procesów");
    for (const auto& pz : ListaProcesowZ)
        if (pz->wProcesuT == p) return pz.get();
    return nullptr;
}

// Adds each process's shortest possible time over all of its operations, since passing the last
// operation with true covers the whole list. Processes without operations are skipped, and the sum
// stops at MaxInt.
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
    // The due date is m + 1 plus procent percent of it, truncated. For example, m = 99 and procent
    // = 20 give 100 * 20 / 100 + 100 = 120. The result passes through Clamp32 before SetDueDate.
    SetDueDate(Clamp32((m + 1) * static_cast<int64_t>(procent) / 100 + m + 1), pc);
}

std::string TZlecenieProd::Opis() const {
    // Status is a single character.
    return "Zlecenie: Id=" + Id + ", Nazwa=" + Nazwa + ", Status=" + std::string(1, Status) +
           ", Strategia=" + StrategiaHarm + ", Priorytet=" + std::to_string(Priorytet) +
           ", RelDate=" + std::to_string(RelDate) + ", DDate=" + std::to_string(DDate) +
           ", Procesy=" + std::to_string(ListaProcesowZ.size());
}

}  // namespace zorv
