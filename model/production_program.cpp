// The production program as a container: processes, relations and orders added,
// split, copied and looked up, and the index of operations by Id.
#include "model/production_program.h"

#include "model/production_system.h"
#include "util/random.h"

namespace zorv {

namespace {

// A random colour: three components Random(256), red first.
Kolor LosowyKolor() {
    uint32_t r = static_cast<uint32_t>(Random(256));
    uint32_t g = static_cast<uint32_t>(Random(256));
    uint32_t b = static_cast<uint32_t>(Random(256));
    return (r << 16) | (g << 8) | b;
}

}  // namespace

// ---------------------------------------------------------------- production program

TProgramProdukcji::TProgramProdukcji() = default;
// Destruction goes through Czyszczenie, so the owned orders, processes and relations are released
// exactly as on an explicit clear.
TProgramProdukcji::~TProgramProdukcji() { Czyszczenie(); }

// LiczbaInstancjiZlecen and IndexOstatniegoProcesu are left as they are; DodajZlecenieP restarts
// order numbering itself when it finds the order list empty.
void TProgramProdukcji::Czyszczenie() {
    LiczbaInstancjiPrzerw = 0;
    ListaZlecenP.clear();
    ListaZlecenDoHarmonogramowania.clear();
    ListaProcesowT.clear();
    ListaRelacjiMiedzyOperacjami.clear();
    indeksOp_.clear();
    // Besides the cleared map, the index is flagged stale, so its snapshot of count and end
    // pointers is not trusted once processes are added again.
    ZmianaStrukturyOperacji();
}

TProcesTech* TProgramProdukcji::DodajProcesT(TProcesTech* wzor, bool nadajCechy, bool nowaStruktura,
                                             bool naKoniecListy) {
    auto up = std::make_unique<TProcesTech>();
    TProcesTech* p = up.get();
    p->wPT_Odniesienia = wzor;
    p->wProgramu = this;
    // The counter advances on every call, also when nadajCechy is false, so a later numbered
    // process never reuses a number.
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
    // The list owns the process from here on; p stays valid because moving the unique_ptr leaves
    // the object in place.
    ListaProcesowT.push_back(std::move(up));
    if (wzor) {
        // Interactive copy: placed after the template unless asked
        // for the end of the list, with a copy of the template's operations, variants and
        // requirements. The parallel structure copy (`nowaStruktura`) copies the same.
        (void)nowaStruktura;
        if (!naKoniecListy) MoveLastAfter(ListaProcesowT, wzor);
        p->IloscWsadu = wzor->IloscWsadu;
        for (const auto& o0 : wzor->ListaOperacjiTechnol) {
            // DodajOperacje(false) gives default numbering and names, which the fields below
            // overwrite, so the copy carries the template's operation Ids; the template comes
            // before its copy in the list, and lookups by Id keep finding the template's
            // operation.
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
                // A template variant without a workstation yields no new variant and is skipped.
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
                // The min and max go through DodajKompetencje; the current value and the two flags
                // are copied afterwards.
                k->LiczbaLubPriorytet = k0->LiczbaLubPriorytet;
                k->ZamianaZasobow = k0->ZamianaZasobow;
                k->WydajnoscAuto = k0->WydajnoscAuto;
            }
        }
    }
    // Without assigned features the Id is the 1-based position: with [A, B, C] and template B not
    // sent to the end, p lands between B and C and gets Id 3; appended to a list that now holds
    // four processes it gets 4.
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
    // Called last, after every operation exists, so the next Id lookup indexes them all.
    ZmianaStrukturyOperacji();
    return p;
}

TProcesTech* TProgramProdukcji::PodzielProcesT(TProcesTech* proces, TOperacjaTech* operacja, bool odOperacji) {
    if (!proces) return nullptr;
    int k = proces->IndexOperacji(operacja);
    // Any negative position ends the call without a split.
    if (k < 0) return nullptr;
    // With operations [a, b, c, d] and c at k = 2: splitting from the operation moves c and d
    // (punkt 2), splitting after it moves only d (punkt 3).
    size_t punkt = odOperacji ? static_cast<size_t>(k) : static_cast<size_t>(k) + 1;
    // Both checks keep at least one operation on each side: splitting from the first operation or
    // after the last would leave one of the two processes empty.
    if (odOperacji && k <= 0) return nullptr;
    if (!odOperacji && punkt > proces->ListaOperacjiTechnol.size() - 1) return nullptr;
    // The new process is numbered and named like a fresh one and appended at the end of the list,
    // not next to the source.
    TProcesTech* nowy = DodajProcesT(nullptr, true, false, true);
    auto& zrodlo = proces->ListaOperacjiTechnol;
    for (size_t i = punkt; i < zrodlo.size(); ++i) {
        // Each moved operation is pointed at its new owner before its unique_ptr leaves the source
        // list.
        zrodlo[i]->wProcesuT = nowy;
        nowy->ListaOperacjiTechnol.push_back(std::move(zrodlo[i]));
    }
    // Truncating drops the moved-from slots; the source keeps operations 0 to punkt - 1.
    zrodlo.resize(punkt);
    ZmianaStrukturyOperacji();
    return nowy;
}

void TProgramProdukcji::NadajNoweNumeryProcesomT() {
    // Ids become P1, P2, ... by list position; IndexOstatniegoProcesu is not touched, and the
    // operation index, keyed by operation Ids, stays as it was.
    for (size_t i = 0; i < ListaProcesowT.size(); ++i) ListaProcesowT[i]->Id = "P" + std::to_string(i + 1);
}

// Only the program's list receives the relation; the two operations' predecessor and successor
// lists are not filled here.
TRelacjaOperacji* TProgramProdukcji::DodajRelacjeOperacji(const TRelacja& wr, TOperacjaTech* opp, TOperacjaTech* opn) {
    auto r = std::make_unique<TRelacjaOperacji>();
    r->OperacjaNad = wr.OperacjaNad;
    r->OperacjaPod = wr.OperacjaPod;
    r->Procent = wr.Procent;
    r->Opoznienie = wr.Opoznienie;
    r->Typ = wr.Typ;
    // The two ends come from the arguments, not from the operation numbers in wr.
    r->Poprzednia = opp;
    r->Nastepna = opn;
    ListaRelacjiMiedzyOperacjami.push_back(std::move(r));
    return ListaRelacjiMiedzyOperacjami.back().get();
}

TZlecenieProd* TProgramProdukcji::DodajZlecenieP(TProcesTech* proces, const TZlecenieProd* wzor, bool nadajCechy) {
    auto z = std::make_unique<TZlecenieProd>();
    // An empty order list restarts numbering, so the first order after a clear is Z1 again.
    if (ListaZlecenP.empty()) LiczbaInstancjiZlecen = 0;
    ++LiczbaInstancjiZlecen;
    if (nadajCechy) {
        z->NrInstancji = LiczbaInstancjiZlecen;
        z->Id = "Z" + std::to_string(LiczbaInstancjiZlecen);
        // A numbered order gets a priority equal to its instance number: the third order is Z3
        // with priority 3.
        z->Priorytet = LiczbaInstancjiZlecen;
        z->Nazwa = "Zlecenie  " + z->Id;
        z->KolorNaGancie = LosowyKolor();
    }
    // A given process takes precedence and the template is then ignored entirely.
    if (proces) {
        TProcesZlec* glowny = z->UtworzProcesZ(proces);
        glowny->wZleceniaP = z.get();
        z->wProcesuZ = glowny;
        // The main order process is created and linked both ways first; UtworzListeProcesowZ then
        // builds the rest of the order's processes from it.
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
        // With nadajCechy the copy keeps its own number, Id, name, priority and random colour;
        // otherwise it takes the template's Id, name and priority and keeps the default colour.
        if (!nadajCechy) {
            z->Id = wzor->Id;
            z->Nazwa = wzor->Nazwa;
            z->Priorytet = wzor->Priorytet;
        }
        // A template with no main process, or whose main process has no technological process,
        // gives an order without processes.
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

// Linear scan returning the first match in list order; the flag is ignored, as in the two lookups
// below.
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

// First order with that Id; null on a miss or an empty list.
TZlecenieProd* TProgramProdukcji::ZlecenieById(const std::string& id) const {
    for (const auto& z : ListaZlecenP)
        if (z->Id == id) return z.get();
    return nullptr;
}

void TProgramProdukcji::OdbudujIndeksOperacji() const {
    indeksOp_.clear();
    // Starting at the list size means no empty process; the first empty one found lowers it.
    indeksPierwszyPustyProces_ = ListaProcesowT.size();
    for (size_t i = 0; i < ListaProcesowT.size(); ++i) {
        const TProcesTech* p = ListaProcesowT[i].get();
        if (p->ListaOperacjiTechnol.empty() && indeksPierwszyPustyProces_ == ListaProcesowT.size())
            indeksPierwszyPustyProces_ = i;
        // emplace keeps the first entry for a duplicate Id, matching the first hit of a linear
        // search in list order.
        for (const auto& op : p->ListaOperacjiTechnol) indeksOp_.emplace(op->Id, WpisIndeksuOp{op.get(), i});
    }
    // The count and both end pointers are a snapshot that lets OpTechById notice direct edits of
    // ListaProcesowT.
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
    // An entry whose operation now carries another Id is stale, so the index is rebuilt once and
    // searched again.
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

}  // namespace zorv
