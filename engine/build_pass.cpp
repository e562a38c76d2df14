// The build pass: turns the sorted order list of a schedule into placed boxes.
//
// Orders are offered in the order of ListaHZlecen, in three phases (pinned
// operations, blocked orders, the rest). An order goes in backwards when its strategy
// is "Backward" (falling back to forwards when that fails), otherwise forwards; the
// walks over its process graph place box after box through WstawDoHarmonogramu, which
// bounds each box by its earliest start (UstalMinTRozp) or latest end (UstalMaxTZak)
// and hands it to the box-level placement.
//
// Boxes are joined (the parts of a split operation become one box again) and split while
// the pass works on them, and a join frees every part but one. So nothing here keeps a box
// across a step that may join its operation: the walks go on by position in the process,
// the second backward pass keeps the operations it collected rather than their boxes, and a
// box handed to the placement is first made the part that the placement's own joins keep
// (HPoleDoUstawienia); the caller gets back the box that stands for it.
//
// Exceptions: a data error (BladDanych) ends what the rules say it ends, silently; any other
// exception is an internal fault and leaves the pass (engine/faults.h).
//
// The walks over the process graph use explicit stacks, so a deep process graph
// cannot exhaust the call stack. A process reached a second time within one walk is
// not walked again: its boxes were offered on the first visit, and a second visit
// would only offer again boxes that the same walk has just failed to place (on a
// graph with shared predecessors, repeated visits grow exponentially with its depth).
#include <algorithm>
#include <fmt/format.h>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "model/disturbance.h"
#include "engine/faults.h"
#include "engine/placement_internal.h"

namespace zorv {

using namespace placement;

namespace {

// Backward placements again of one box whose successor would start before its release.
constexpr int kPonowneUstawienia = 4;

TZlecenieProd* ZlecenieP(const THPole* p) {
    return (p && p->wHProcesu && p->wHProcesu->wHZlecenia) ? p->wHProcesu->wHZlecenia->wZleceniaP : nullptr;
}

// Start of a box including its setup: the earliest occupied slot, or its fixed start
// while it occupies none.
int32_t StartZTpz(const THPole* p) {
    bool jest = false;
    int32_t m = MaxInt;
    for (const TUzupelnienieHPola* u : p->ListaUzupelnien)
        for (const TTermin& t : u->ListaZajmowanychTerminow) {
            m = std::min(m, t.Trozp);
            jest = true;
        }
    return jest ? m : p->ustalonyTRozp;
}

// Start of a process: the first occupied slot of its first box, else that box's start.
int32_t StartProcesu(const THProces* p) {
    if (p->ListaHPol.empty()) return MaxInt;
    const THPole* b = p->ListaHPol.front().get();
    for (const TUzupelnienieHPola* u : b->ListaUzupelnien)
        if (!u->ListaZajmowanychTerminow.empty()) return u->ListaZajmowanychTerminow.front().Trozp;
    return b->ustalonyTRozp;
}

const TKalendarz* KalendarzWariantu(const THPole* p) {
    return (p->wWariantu && p->wWariantu->wStanowiska) ? p->wWariantu->wStanowiska->wKalendarza : nullptr;
}

// Calendar- and efficiency-aware time `praca` units of work of box p take, without
// setup: forwards from `od` (the end) or backwards to `przed` (the start). No work
// takes no time.
int32_t KoniecPracy(const THPole* p, int64_t praca, int32_t od) {
    if (praca <= 0) return od;
    return p->CzasTrwaniaWydajnoscNaKalendarzu(KalendarzWariantu(p), false, true, Clamp32(praca), od, MaxInt, 0, 0)
        .koniec;
}
int32_t PoczatekPracy(const THPole* p, int64_t praca, int32_t przed) {
    if (praca <= 0) return przed;
    return p->CzasTrwaniaWydajnoscNaKalendarzu(KalendarzWariantu(p), false, false, Clamp32(praca), 0, przed, 0, 0)
        .poczatekTj;
}

// The relation between the operations of boxes P and N, if any (first in P's list).
const TRelacjaOperacji* Relacja(const THPole* P, const THPole* N) {
    const TOperacjaTech* a = OpTech(P);
    const TOperacjaTech* b = OpTech(N);
    if (!a) return nullptr;
    for (const TRelacjaOperacji* r : a->ListaRelacji_Nastepniki)
        if (r->Nastepna == b) return r;
    return nullptr;
}

// The start of successor box N that its predecessors must release: its own start (setup
// included), less its buffer when its operation is critical.
int64_t StartNastepnej(const THPole* N) {
    int64_t s = std::min(StartZTpz(N), N->ustalonyTRozp);
    if (N->wOperacjiZ && N->wOperacjiZ->Krytyczna && N->wWariantu && N->wWariantu->wStanowiska)
        s -= N->wWariantu->wStanowiska->BuforCzasowyPrzed;
    return s;
}

// The latest end of box P that still lets its successor N start at `start` (N's start
// less the delay, and less N's buffer when N is critical) under the release forward
// placement gives N (THProces::TZakonczeniaZazOperacji). Below 100 % N may start once the
// share x of P's work is done, so P may carry on after `start` with the rest of its work
// (its setup and the first x units lie before `start`); at 100 % P ends by `start`; above
// 100 % N also waits the share above 100 of P's work after P's end. The estimate reads
// P's own workstation calendar; the placement is checked against the release afterwards.
int64_t KoniecDlaZwolnienia(const THPole* P, const TRelacjaOperacji* rel, int64_t start) {
    const double p = rel ? rel->Procent.ToDouble() : (P->wWariantu ? P->wWariantu->NastepnaPoProcentach : 100.0);
    const int64_t praca = P->wWariantu ? int64_t(P->LiczbaSztuk()) * P->wWariantu->t : 0;
    if (p < 100) {
        const int64_t reszta = praca - P->tjRed - CeilI(static_cast<double>(praca) * p / 100.0);
        return reszta > 0 ? KoniecPracy(P, reszta, Clamp32(start)) : start;
    }
    if (p > 100) start -= CeilI((p - 100) * static_cast<double>(praca) / 100.0);
    return start;
}

// The boxes that directly follow box b: the next box of its process, or the first box of
// every successor process when b is the last one.
std::vector<THPole*> Nastepne(const THPole* b) {
    std::vector<THPole*> r;
    const THProces* p = b->wHProcesu;
    const int i = p ? p->IndeksHPola(b) : -1;
    if (i < 0) return r;
    if (i + 1 < static_cast<int>(p->ListaHPol.size())) {
        r.push_back(p->ListaHPol[i + 1].get());
    } else {
        for (const THProces* n : p->ListaNastepnikowHProcesu)
            if (n && !n->ListaHPol.empty()) r.push_back(n->ListaHPol.front().get());
    }
    return r;
}

// The number of boxes on the longest path from each of the given boxes to the end of its
// order in the process graph (boxes met on the way are measured too).
std::unordered_map<const THPole*, int32_t> DlugosciDoKonca(const std::vector<THPole*>& boxes) {
    std::unordered_map<const THPole*, int32_t> dlugosc;  // path length to the order's end
    std::unordered_set<const THPole*> wToku;              // on the current path
    for (const THPole* b0 : boxes) {
        if (!b0) continue;
        std::vector<std::pair<const THPole*, bool>> stos{{b0, false}};  // (box, its successors done)
        while (!stos.empty()) {
            auto [b, gotowe] = stos.back();
            stos.pop_back();
            if (dlugosc.count(b)) continue;
            const std::vector<THPole*> nast = Nastepne(b);
            if (gotowe) {
                int32_t d = 0;
                for (const THPole* n : nast) {
                    auto it = dlugosc.find(n);
                    if (it != dlugosc.end()) d = std::max(d, it->second + 1);
                }
                dlugosc[b] = d;
                wToku.erase(b);
                continue;
            }
            if (!wToku.insert(b).second) continue;  // a cycle: the box is already being measured
            stos.push_back({b, true});
            for (const THPole* n : nast)
                if (!dlugosc.count(n) && !wToku.count(n)) stos.push_back({n, false});
        }
    }
    return dlugosc;
}

// An operation of a process that the second backward pass works on. The pass keeps
// operations, not their boxes: placing one box may join the parts of its operation and
// free the box that stood for it.
struct OperacjaProcesu {
    THProces* proc;
    const TOperacjaTech* op;
    int32_t koniec;       // end of its first box when it was taken
    int32_t dlugosc = 0;  // boxes on the longest path from it to the end of its order
};

// The first box of operation op in process p, or nullptr.
THPole* PierwszeHPole(const THProces* p, const TOperacjaTech* op) {
    for (const auto& b : p->ListaHPol)
        if (OpTech(b.get()) == op) return b.get();
    return nullptr;
}

// Puts operations into an order in which every operation comes after all the operations
// that follow it (directly or not) in the process graph: by the number of boxes on the
// longest path from its first box to the end of its order, then latest end first. A
// backward insertion in this order bounds each box by successors already in their new
// places; the reverse order serves a forward insertion. The end alone does not give it:
// below 100 % a short successor may end before its long predecessor. The boxes are only
// read here, so none of them can be freed while they are measured.
void UporzadkujOdNastepnikow(std::vector<OperacjaProcesu>& ops) {
    std::vector<THPole*> pola;
    pola.reserve(ops.size());
    for (const OperacjaProcesu& o : ops) pola.push_back(PierwszeHPole(o.proc, o.op));
    const std::unordered_map<const THPole*, int32_t> dlugosc = DlugosciDoKonca(pola);
    for (size_t i = 0; i < ops.size(); ++i) {
        auto it = pola[i] ? dlugosc.find(pola[i]) : dlugosc.end();
        ops[i].dlugosc = it != dlugosc.end() ? it->second : 0;
    }
    std::stable_sort(ops.begin(), ops.end(), [](const OperacjaProcesu& a, const OperacjaProcesu& b) {
        if (a.dlugosc != b.dlugosc) return a.dlugosc < b.dlugosc;
        return a.koniec > b.koniec;
    });
}

// How much too early a placed successor of the placed box whpo starts for the release
// forward placement would give it: the largest shortfall over the successors of the
// last part of whpo's operation, 0 when every one starts in time. Parts of one
// operation and transfer in lots follow their own rules and are not measured.
int64_t SpoznienieWobecNastepnych(THPole* whpo) {
    const TZlecenieProd* zp = ZlecenieP(whpo);
    if (!whpo->wHProcesu || (zp && zp->RodzajPrzeplywu == 3)) return 0;
    const THPole* ostatnia = whpo->wHProcesu->HPoleOstatnieWOperacji(whpo);
    if (!ostatnia) return 0;
    int64_t s = 0;
    for (const THPole* N : Nastepne(ostatnia)) {
        if (!N->Ustawione || OpTech(N) == OpTech(whpo)) continue;
        s = std::max(s, int64_t(THProces::TZakonczeniaZazOperacji(ostatnia, N)) - StartNastepnej(N));
    }
    return s;
}

// The boxes and every box after them in the process graph, one box (the first part)
// per operation: the boxes that a forward insertion of the given ones may overtake.
std::vector<THPole*> ZNastepnymi(const std::vector<THPole*>& boxes) {
    std::vector<THPole*> r(boxes.begin(), boxes.end());
    std::unordered_set<const THPole*> jest(boxes.begin(), boxes.end());
    for (size_t k = 0; k < r.size(); ++k) {
        THPole* b = r[k];
        THPole* ostatnia = b->wHProcesu ? b->wHProcesu->HPoleOstatnieWOperacji(b) : nullptr;
        if (!ostatnia) continue;
        for (THPole* n : Nastepne(ostatnia))
            if (jest.insert(n).second) r.push_back(n);
    }
    return r;
}

// The first box of operation op in process p that is not placed, or nullptr.
THPole* NieustawioneHPole(const THProces* p, const TOperacjaTech* op) {
    for (const auto& b : p->ListaHPol)
        if (OpTech(b.get()) == op && !b->Ustawione) return b.get();
    return nullptr;
}

// Marks the order the pinned phase places forwards, until it leaves the order (also on error).
struct ZlecenieWPrzod {
    const TZlecenieProd*& w;
    ZlecenieWPrzod(const TZlecenieProd*& wsk, const TZlecenieProd* z) : w(wsk) { w = z; }
    ~ZlecenieWPrzod() { w = nullptr; }
};

}  // namespace

// ------------------------------------------------------------------ order helpers

const std::string& THarm_RS::StrategiaZlecenia(const TZlecenieProd& z) const {
    static const std::string wPrzod = "Forward";
    return &z == zlecenieWPrzod_ ? wPrzod : z.StrategiaHarm;
}

void THZlecenie::HPolaNieUstawione(int32_t OdChwili) {
    for (auto& p : ListaHProcesow)
        for (auto& b : p->ListaHPol) b->UstawioneFalseJesliMozliwe(OdChwili);
}

void THZlecenie::PolaczHPolaOperacjiTech() {
    try {
        for (auto& proc : ListaHProcesow) {
            auto& l = proc->ListaHPol;
            for (size_t i = l.size(); i-- > 1;) {
                if (i >= l.size()) continue;
                THPole* a = l[i - 1].get();
                THPole* b = l[i].get();
                if (a->JestPrzerwa() || b->JestPrzerwa() || OpTech(a) != OpTech(b) || !OpTech(a)) continue;
                if (a->wWariantuOperacjiZ != b->wWariantuOperacjiZ) continue;
                if (a->Zakonczone || a->Ustawione || b->Zakonczone || b->Ustawione) continue;
                a->tjRed = 0;
                a->tpzRed = 0;
                if (wh) wh->ZapomnijHPole(b);
                l.erase(l.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
    } catch (const BladDanych&) {
        // A data error ends the merging; what was merged stays merged.
    }
}

int32_t THZlecenie::UstalMinTRozpoczeciaHProcesu(THProces* whp) {
    if (!whp || whp->ListaHPol.empty()) return whp ? whp->NajwczesniejszaDataRozpoczecia : 0;
    const THPole* pierwsze = whp->ListaHPol.front().get();
    for (const THProces* pp : whp->ListaPoprzednikowHProcesu) {
        if (!pp || pp->ListaHPol.empty()) continue;
        whp->NajwczesniejszaDataRozpoczecia = std::max(
            whp->NajwczesniejszaDataRozpoczecia, THProces::TZakonczeniaZazOperacji(pp->ListaHPol.back().get(), pierwsze));
    }
    return whp->NajwczesniejszaDataRozpoczecia;
}

// ------------------------------------------------------------------ unplacing

void THarm_RS::HPolaNieUstawione(int32_t OdChwili) {
    for (auto& z : ListaHZlecen) z->HPolaNieUstawione(OdChwili);
}

void THarm_RS::UsunHPoleZlistOgraniczen(THPole* whpo) {
    auto usun = [&](THZasob& r) {
        auto it = std::find(r.ListaHPol.begin(), r.ListaHPol.end(), whpo);
        if (it == r.ListaHPol.end()) return;
        r.ListaHPol.erase(it);
        r.UsunUzupelnienie(whpo);
    };
    for (auto& s : ListaHStanowisk) usun(*s);
    for (auto& p : ListaHPracownikow) usun(*p);
}

void THarm_RS::WstrzymajWznowHPolaOd(THPole* whpo) {
    THProces* p0 = whpo ? whpo->wHProcesu : nullptr;
    if (!p0) return;
    int od = std::max(0, p0->IndeksHPola(whpo));
    for (size_t i = static_cast<size_t>(od); i < p0->ListaHPol.size(); ++i) p0->ListaHPol[i]->Wstrzymane = true;
    // Every box of every process that follows, each process once.
    std::vector<THProces*> stos(p0->ListaNastepnikowHProcesu.begin(), p0->ListaNastepnikowHProcesu.end());
    std::unordered_set<THProces*> odwiedzone{p0};
    while (!stos.empty()) {
        THProces* p = stos.back();
        stos.pop_back();
        if (!p || !odwiedzone.insert(p).second) continue;
        for (auto& b : p->ListaHPol) b->Wstrzymane = true;
        for (THProces* n : p->ListaNastepnikowHProcesu) stos.push_back(n);
    }
}

// ------------------------------------------------------------------ time windows

void THarm_RS::UstalMinTRozp(THPole* whpo, bool test, DWIE_LICZBY& w) {
    THProces* proc = whpo->wHProcesu;
    TZlecenieProd* zp = ZlecenieP(whpo);
    int64_t baza = proc->NajwczesniejszaDataRozpoczecia;
    if (proc->wProcesuZ) baza = std::max<int64_t>(baza, proc->wProcesuZ->RelDate);
    if (zp) baza = std::max<int64_t>(baza, zp->RelDate);
    int64_t tBegin = baza, tEnd = baza;
    const TOperacjaTech* op = OpTech(whpo);
    const int64_t sztuk = whpo->LiczbaSztuk();

    for (THPole* P : ListaHPolPoprzednich(whpo)) {
        tEnd = std::max<int64_t>(tEnd, P->tZak);
        int64_t c;
        if (op && OpTech(P) == op) {
            // An earlier part of the same operation: the next part may start with it. The rest
            // of an operation a disturbance interrupted waits until the disturbance is over
            // (its occurrence plus its expected duration), on whichever workstation it goes
            // on. A breakdown holds only its own workstation, and does so through the
            // non-working period its reaction puts in that workstation's calendar: the rest
            // may go on at once on another workstation of the operation.
            c = P->ustalonyTRozp;
            if (whpo->wZaklocenia && whpo->wZaklocenia->TypZaklocenia != kAwariaMaszyny)
                c = int64_t(whpo->wZaklocenia->CzasWystapienia) + std::max(0, whpo->wZaklocenia->PrzewCzasTrwZakl);
        } else if (zp && zp->RodzajPrzeplywu == 3 && P->wWariantu && whpo->wWariantu) {
            // Transfer in lots: the successor follows the predecessor lot by lot.
            int64_t wZleceniu = zp->LiczbaSztuk_wZleceniu;
            int64_t wPartii = zp->LiczbaSztuk_wPartii > 0 ? zp->LiczbaSztuk_wPartii : wZleceniu;
            int64_t n = wPartii > 0 ? wZleceniu / wPartii : 1;
            int64_t ostatnia = wZleceniu - n * wPartii;
            if (ostatnia == 0) ostatnia = wPartii;
            if (whpo->wWariantu->t < P->wWariantu->t) {
                c = PoczatekPracy(whpo, (sztuk - ostatnia) * whpo->wWariantu->t, P->tZak);
            } else {
                c = KoniecPracy(P, ostatnia * P->wWariantu->t, P->ustalonyTRozp);
            }
        } else {
            c = std::max<int64_t>(baza, THProces::TZakonczeniaZazOperacji(P, whpo));
        }
        tBegin = std::max(tBegin, c);
    }

    const TOperacjaZlec* oz = whpo->wOperacjiZ;
    const bool krytyczna = oz && oz->Krytyczna;
    if (krytyczna && whpo->wWariantu && whpo->wWariantu->wStanowiska)
        tBegin += whpo->wWariantu->wStanowiska->BuforCzasowyPrzed;
    tBegin = std::max<int64_t>(tBegin, whpo->WstrzymaneDo);
    tBegin = std::max<int64_t>(tBegin, Kontekst().Teraz);
    if (oz) tBegin = std::max<int64_t>(tBegin, oz->DStMin);
    if (whpo->skorygowanyTRozp > 0) tBegin = std::max<int64_t>(tBegin, whpo->skorygowanyTRozp);
    if (krytyczna && oz->PunktKontrolny >= 0) {
        if (oz->PunktKontrolny < tBegin) Uwagi += "\r\n przekroczona wartość z punktu kontrolnego wąskiego gardła";
        tBegin = std::max<int64_t>(tBegin, oz->PunktKontrolny);
    }
    w.TBegin = Clamp32(tBegin);
    w.TEnd = Clamp32(tEnd);
    if (!test) whpo->SettRozp(w.TBegin);
}

int32_t THarm_RS::UstalMaxTZak(THPole* whpo, bool test) {
    THProces* proc = whpo->wHProcesu;
    THZlecenie* hz = proc->wHZlecenia;
    TZlecenieProd* zp = ZlecenieP(whpo);
    int64_t limit = proc->NajpozniejszaDataZakonczenia;
    if (proc->wProcesuZ && proc->wProcesuZ->DDate > 0) limit = std::min<int64_t>(limit, proc->wProcesuZ->DDate);
    // The last operation of the order's main process must meet the order's due date.
    if (zp && hz && hz->wHProcesuGlownego && hz->wHProcesuGlownego->wProcesuZ) {
        const auto& ops = hz->wHProcesuGlownego->wProcesuZ->ListaOperacjiZ;
        if (!ops.empty() && ops.back().get() == whpo->wOperacjiZ) limit = std::min<int64_t>(limit, zp->DDate);
    }

    int i = proc->IndeksHPola(whpo);
    const bool ostatnie = i >= 0 && i + 1 == static_cast<int>(proc->ListaHPol.size());
    std::vector<THPole*> nastepne = ListaHPolNastepnych(whpo);
    if (ostatnie) {
        whpo->NajwczesniejszeRozpoczecieHPolNastepnych_przyBWD = MaxInt;
        for (const THPole* n : nastepne)
            whpo->NajwczesniejszeRozpoczecieHPolNastepnych_przyBWD =
                std::min(whpo->NajwczesniejszeRozpoczecieHPolNastepnych_przyBWD, n->ustalonyTRozp);
    }
    const TOperacjaZlec* oz = whpo->wOperacjiZ;
    const int64_t sztuk = whpo->LiczbaSztuk();
    for (THPole* N : nastepne) {
        if (!test && whpo->Ustawione) continue;
        int64_t c = limit;
        // The last of the consecutive parts of N's operation that start at N.
        THPole* L = N;
        if (N->wHProcesu == proc) L = proc->HPoleOstatnieWOperacji(N);
        const TRelacjaOperacji* rel = Relacja(whpo, N);
        int64_t d = rel ? rel->Opoznienie : (whpo->wWariantu ? whpo->wWariantu->NastepnaOpoznienie : 0);
        int32_t startN = StartZTpz(N);
        whpo->NajwczesniejszeRozpoczecieHPolNastepnych_przyBWD =
            std::min(whpo->NajwczesniejszeRozpoczecieHPolNastepnych_przyBWD, startN);
        const bool partie = zp && zp->RodzajPrzeplywu == 3;
        if (partie && N->wWariantu && whpo->wWariantu && N->wWariantu->t < whpo->wWariantu->t) {
            int64_t s1 = PoczatekPracy(N, int64_t(N->wWariantu->t) * sztuk, L->tZak);
            c = std::min(c, s1);
            int64_t koniec2 = s1 - int64_t((100 - whpo->wWariantu->NastepnaPoProcentach) / 100) * sztuk;
            int32_t e2 = Clamp32(koniec2);
            int64_t s2 = PoczatekPracy(whpo, int64_t(whpo->wWariantu->t) * sztuk - whpo->tjRed, e2);
            if (N->ustalonyTRozp > s2) c = int64_t(e2) - (int64_t(N->ustalonyTRozp) - s2);
        } else if (whpo->wWariantu && whpo->wWariantu->NastepnaPoProcentach == 100) {
            c = std::min<int64_t>(c, startN);
        } else {
            c = std::min<int64_t>(c, L->tZak);
        }
        c -= d;
        if (N->wWariantu != whpo->wWariantu) {
            if (partie) c = std::min<int64_t>(c, int64_t(L->tZak) - N->tTrwaniaLotSizeNormatywny());
            else c = std::min<int64_t>(c, L->tZak);
        }
        if (N->wOperacjiZ && N->wOperacjiZ->Krytyczna && N->wWariantu && N->wWariantu->wStanowiska)
            c -= N->wWariantu->wStanowiska->BuforCzasowyPrzed;
        if (oz && oz->Krytyczna && oz->PunktKontrolny >= 0)
            c = int64_t(oz->PunktKontrolny) + (whpo->wWariantu ? whpo->wWariantu->t : 0);
        // The bounds above follow the variant's percentage and keep the successor's
        // release only for some percentages (a short predecessor bounded by the end of a
        // long successor starts after it). The release forward placement gives N is
        // kept for every percentage: a later end would let N start before it. Parts of
        // one operation and transfer in lots follow their own rules, as forwards.
        if (!partie && OpTech(N) != OpTech(whpo)) c = std::min(c, KoniecDlaZwolnienia(whpo, rel, StartNastepnej(N) - d));
        limit = std::min(limit, c);
    }
    if (whpo->skorygowanyTRozp > 0) limit = std::max<int64_t>(limit, whpo->skorygowanyTRozp);
    int32_t wynik = Clamp32(limit);
    if (!test) whpo->tZak = wynik;
    return wynik;
}

// ------------------------------------------------------------------ one box

THPole* THarm_RS::HPoleDoUstawienia(THPole* whpo, bool wPrzod) {
    THProces* proc = whpo ? whpo->wHProcesu : nullptr;
    const TOperacjaTech* op = OpTech(whpo);
    if (!proc || !op || whpo->Ustawione) return whpo;
    THPole* zostaje = proc->HPoleZostajacePoPolaczeniu(op, wPrzod);
    if (!zostaje || zostaje == whpo) return whpo;
    THPole* j = proc->PolaczHPolaDlaOperacji(op, wPrzod);
    // Only the address is compared: whpo may have been freed by the join.
    return proc->IndeksHPola(whpo) >= 0 ? whpo : j;
}

DWIE_LICZBY THarm_RS::WstawDoHarmonogramu(THPole*& whpo, bool test, bool HarmWPrzod, bool zkorektaListyZasobow) {
    const KontekstPlanowania& os = Kontekst();
    DWIE_LICZBY w;
    DateTime t0 = Kontekst().LogWlaczony() ? os.Zegar() : 0;
    if (Kontekst().LogWlaczony()) Kontekst().LogCzas("ustawianie operacji: " + whpo->OpisShort(Kontekst().Teraz));
    if (!os.Stop()) {
        if (!test) whpo = HPoleDoUstawienia(whpo, HarmWPrzod);
        THStanowisko* whs = (whpo->wWariantu && whpo->wWariantu->wStanowiska)
                                ? HStanowiskoByIDStanowiska(whpo->wWariantu->wStanowiska->Id)
                                : nullptr;
        whpo->wHStanowiska = whs;
        if (!HarmWPrzod) w.TEnd = UstalMaxTZak(whpo, test);
        else UstalMinTRozp(whpo, test, w);
        if (const TOperacjaTech* op = OpTech(whpo)) w.TBegin = std::max(w.TBegin, op->CorvaneDataStartMin);
        const int32_t najpozniej = w.TEnd;
        if (whs && whpo->wHProcesu) {
            if (whs->Wstrzymane) {
                WstrzymajWznowHPolaOd(whpo);
            } else {
                if (!HarmWPrzod) {
                    w = WstawHPoleWsteczDoGrupyZasobow(whpo, test, zkorektaListyZasobow, najpozniej);
                    // The latest end reads the workstation's own calendar before the
                    // resources are chosen, and the chosen ones may work faster: a box
                    // that releases a successor after that successor's start is taken
                    // off and placed again ending that much earlier. A box still late
                    // after a few attempts is left off and reported not placed.
                    for (int proba = 1; !test && w.CzasyOK; ++proba) {
                        const int64_t spoznienie = SpoznienieWobecNastepnych(whpo);
                        if (spoznienie <= 0) break;
                        const int64_t koniec = whpo->wHProcesu->HPoleOstatnieWOperacji(whpo)->tZak;
                        ZdejmijOperacje(whpo, false, Kontekst().Teraz);
                        if (whpo->Ustawione || proba > kPonowneUstawienia) {
                            w.CzasyOK = false;
                            break;
                        }
                        w = WstawHPoleWsteczDoGrupyZasobow(whpo, test, zkorektaListyZasobow,
                                                           Clamp32(koniec - spoznienie));
                    }
                } else {
                    w = WstawHPoleWPrzodDoGrupyZasobow(whpo, test, w.TBegin, w.TEnd);
                    if (!w.CzasyOK) {
                        // Missing the window forwards: try the box backwards from its
                        // latest end instead.
                        if (THPole* j = whpo->wHProcesu->PolaczHPolaDlaOperacji(OpTech(whpo), true)) whpo = j;
                        whpo->UstawioneFalseJesliMozliwe(Kontekst().Teraz);
                        UsunNieUstawioneHPola();
                        w = WstawHPoleWsteczDoGrupyZasobow(whpo, test, zkorektaListyZasobow, najpozniej);
                    }
                }
                if (w.CzasyOK) AktualizujListyWzorcoweZajetosciZasobow_i_Grup_Z_ListZajetosci();
            }
        }
    }
    if (Kontekst().LogWlaczony()) {
        Kontekst().LogCzas(std::string("ustawiono operację (") + (HarmWPrzod ? "Fwd" : "Bwd") + ",OK:" +
                 (w.CzasyOK ? "True" : "False") + "), " + whpo->OpisShort(Kontekst().Teraz));
        os.LogRoznica(t0, " ++++++++++++++++++++++++++----> to jest sumaryczny czas planowania operacji");
    }
    if (!test) DopiszDoKolejnosciWstawiania(whpo);
    if (w.CzasyOK && whpo->wHProcesu && whpo->wHProcesu->wHZlecenia)
        whpo->MetodaHarm = whpo->wHProcesu->wHZlecenia->MetodaHarm;
    return w;
}

bool THarm_RS::WstawHPoleForward(THPole*& whpo, bool ZmianaWariantu) {
    const KontekstPlanowania& os = Kontekst();
    if (os.Stop() || !whpo->wWariantu || whpo->Ustawione || whpo->Wstrzymane) return false;
    if (PlanowanieOperacjiPrzypietych != Przypieta(whpo)) return false;
    return WstawDoHarmonogramu(whpo, false, true, ZmianaWariantu).CzasyOK;
}

bool THarm_RS::WstawHPoleBackward(THPole*& whpo, bool ZmianaWariantu) {
    const KontekstPlanowania& os = Kontekst();
    if (os.Stop() || !whpo->wWariantu || whpo->Ustawione || whpo->Wstrzymane) return false;
    if (PlanowanieOperacjiPrzypietych != Przypieta(whpo)) return false;
    return WstawDoHarmonogramu(whpo, false, false, ZmianaWariantu).CzasyOK;
}

// ------------------------------------------------------------------ processes

bool THarm_RS::WstawHProcesForward(THProces* whp, bool ZmianaWariantu) {
    // Depth-first over the predecessors (in list order) before the process itself.
    struct Ramka {
        THProces* p;
        size_t nastepny = 0;
        bool koniecPoprzednikow = false;
    };
    const KontekstPlanowania& os = Kontekst();
    std::vector<Ramka> stos{{whp}};
    std::unordered_set<const THProces*> odwiedzone{whp};
    while (!stos.empty()) {
        Ramka& r = stos.back();
        THProces* p = r.p;
        if (!r.koniecPoprzednikow && r.nastepny < p->ListaPoprzednikowHProcesu.size() && !os.Stop()) {
            THProces* q = p->ListaPoprzednikowHProcesu[r.nastepny++];
            if (q && q != p && odwiedzone.insert(q).second) stos.push_back({q});
            continue;
        }
        try {
            if (p->wHZlecenia) p->wHZlecenia->UstalMinTRozpoczeciaHProcesu(p);
            p->HwPrzod = true;
            // By position: placing a box may join or split the parts of its operation. The
            // walk goes on after the box that was placed (parts split off go before it).
            for (size_t i = 0; i < p->ListaHPol.size(); ++i) {
                THPole* b = p->ListaHPol[i].get();
                WstawHPoleForward(b, ZmianaWariantu);
                if (int k = p->IndeksHPola(b); k >= 0) i = static_cast<size_t>(k);
            }
            os.PunktKontrolny();
        } catch (const BladDanych&) {
            // An error in a predecessor ends its successor's predecessor loop; the
            // successor's own boxes are still inserted. At the top it ends the walk.
            if (stos.size() == 1) throw;
            stos.pop_back();
            stos.back().koniecPoprzednikow = true;
            continue;
        }
        stos.pop_back();
    }
    return true;
}

bool THarm_RS::WstawHProcesBackward(THProces* whp, int32_t, bool ZmianaWariantu) {
    struct Ramka {
        THProces* p;
        size_t nastepny = 0;
        bool wstawiony = false;
    };
    const KontekstPlanowania& os = Kontekst();
    std::vector<Ramka> stos{{whp}};
    std::unordered_set<const THProces*> odwiedzone{whp};
    while (!stos.empty()) {
        Ramka& r = stos.back();
        THProces* p = r.p;
        if (!r.wstawiony) {
            r.wstawiony = true;
            p->HwPrzod = false;
            if (os.Stop() || p->Zakonczony() || p->Ustawiony()) {
                stos.pop_back();
                continue;
            }
            bool ok = true;
            // By position, from the last box: the walk goes on before the box that was placed
            // (parts split off go after it, parts joined into it stood between).
            for (size_t i = p->ListaHPol.size(); i-- > 0;) {
                if (i >= p->ListaHPol.size()) continue;
                THPole* b = p->ListaHPol[i].get();
                bool w = WstawHPoleBackward(b, ZmianaWariantu);
                if (int k = p->IndeksHPola(b); k >= 0) i = static_cast<size_t>(k);
                if (!w && !PlanowanieOperacjiPrzypietych) {
                    ok = false;
                    break;
                }
            }
            os.PunktKontrolny();
            if (!ok) return false;
        }
        if (r.nastepny < p->ListaPoprzednikowHProcesu.size()) {
            THProces* q = p->ListaPoprzednikowHProcesu[r.nastepny++];
            if (!q || q == p) continue;
            q->NajpozniejszaDataZakonczenia = std::min(q->NajpozniejszaDataZakonczenia, StartProcesu(p));
            bool nastepnicyUstawieni = true;
            for (const THProces* n : q->ListaNastepnikowHProcesu)
                if (n && !n->Ustawiony()) {
                    nastepnicyUstawieni = false;
                    break;
                }
            if ((nastepnicyUstawieni || PlanowanieOperacjiPrzypietych) && odwiedzone.insert(q).second)
                stos.push_back({q});
            continue;
        }
        stos.pop_back();
    }
    return true;
}

// ------------------------------------------------------------------ orders

bool THarm_RS::WstawHZlecenieForward(THZlecenie* whz, bool ZmianaWariantu) {
    THProces* g = whz->wHProcesuGlownego;
    if (!g) return true;
    const KontekstPlanowania& os = Kontekst();
    DateTime t0 = Kontekst().LogWlaczony() ? os.Zegar() : 0;
    int32_t rel = whz->wZleceniaP ? whz->wZleceniaP->RelDate : 0;
    g->NajwczesniejszaDataRozpoczecia = std::max(rel, g->wProcesuZ ? g->wProcesuZ->RelDate : 0);
    WstawHProcesForward(g, ZmianaWariantu);
    if (Kontekst().LogWlaczony()) os.LogRoznica(t0, " ******************************************-> Czas planowania Zlecenia");
    return true;
}

bool THarm_RS::WstawHZlecenieBackward(THZlecenie* whz, int32_t DataBackward, bool ZmianaWariantu) {
    THProces* g = whz->wHProcesuGlownego;
    if (!g) return true;
    const KontekstPlanowania& os = Kontekst();
    DateTime t0 = Kontekst().LogWlaczony() ? os.Zegar() : 0;
    int32_t rel = whz->wZleceniaP ? whz->wZleceniaP->RelDate : 0;
    for (auto& p : whz->ListaHProcesow) {
        p->NajpozniejszaDataZakonczenia = DataBackward;
        p->NajwczesniejszaDataRozpoczecia = std::max({p->wProcesuZ ? p->wProcesuZ->RelDate : 0, rel, Kontekst().Teraz});
    }
    bool ok = WstawHProcesBackward(g, DataBackward, ZmianaWariantu);
    if (Kontekst().LogWlaczony()) os.LogRoznica(t0, " ******************************************-> Czas planowania Zlecenia");
    return ok;
}

bool THarm_RS::PrzesunHPolaNaBackward_WgCzasowZak(THZlecenie* whz) {
    if (whz->ListaHProcesow.empty()) return true;
    const bool wstecz = whz->wZleceniaP && StrategiaZlecenia(*whz->wZleceniaP) == "Backward";
    const int32_t ndz = whz->ListaHProcesow.front()->NajpozniejszaDataZakonczenia;
    for (auto& p : whz->ListaHProcesow) {
        p->HwPrzod = false;
        p->NajpozniejszaDataZakonczenia = ndz;
    }
    // The pass keeps the operations it collects, not their boxes (see OperacjaProcesu).
    std::vector<OperacjaProcesu> zebrane;
    for (auto& proc : whz->ListaHProcesow) {
        auto& l = proc->ListaHPol;
        for (size_t i = l.size(); i-- > 0;) {
            if (i >= l.size()) continue;
            THPole* b = l[i].get();
            if (b->JestPrzerwa() || !b->wOperacjiZ) continue;
            if (i + 1 < l.size() && l[i + 1]->wOperacjiZ == b->wOperacjiZ) continue;  // not the last part
            const TOperacjaTech* op = OpTech(b);
            for (THPole* N : ListaHPolNastepnych(b)) {
                const TRelacjaOperacji* rel = Relacja(b, N);
                if (!((op && op->Nastepna_TypRelacji == 1) || wstecz || (rel && rel->Typ == 1))) continue;
                THPole* j = proc->PolaczHPolaDlaOperacji(op, true);
                if (!j) j = b;
                j->UstawioneFalseJesliMozliwe(Kontekst().Teraz);
                j->wWariantuWymuszonego = j->wWariantu;
                if (!j->Ustawione) {
                    zebrane.push_back({proc.get(), op, j->tZak});
                    i = static_cast<size_t>(std::max(0, proc->IndeksHPola(j)));
                    break;
                }
            }
        }
    }
    if (zebrane.empty()) return true;
    UsunNieUstawioneHPola();
    UporzadkujOdNastepnikow(zebrane);
    bool ok = true;
    for (const OperacjaProcesu& e : zebrane) {
        if (!ok) break;
        if (THPole* b = NieustawioneHPole(e.proc, e.op)) ok = WstawHPoleBackward(b, true);
    }
    if (!ok) {
        // A box that could not be pushed later must not be left out, and it goes back
        // in forwards; a forward insertion sees only its predecessors, so the boxes
        // already pushed later in this pass (its successors among them) are taken off
        // again, and every collected operation goes back in forwards, predecessors first. So
        // do the operations after them that were not collected (the order's last ones): a
        // predecessor that comes back later than it was would release them after their
        // start. Which operations these are is read from the boxes before any of them is
        // joined; from then on the pass holds operations only. The parts of an operation
        // are joined first, also those of the box that failed: a failed backward placement
        // may leave parts it placed after a box it did not.
        std::vector<THPole*> pola;
        for (const OperacjaProcesu& e : zebrane)
            if (THPole* b = PierwszeHPole(e.proc, e.op)) pola.push_back(b);
        std::vector<OperacjaProcesu> cofniete;
        for (const THPole* b : ZNastepnymi(pola))
            if (b->wHProcesu && OpTech(b)) cofniete.push_back({b->wHProcesu, OpTech(b), b->tZak});
        UporzadkujOdNastepnikow(cofniete);
        for (const OperacjaProcesu& e : cofniete) {
            e.proc->PolaczHPolaDlaOperacji(e.op, false);
            for (auto& b : e.proc->ListaHPol)
                if (OpTech(b.get()) == e.op) b->UstawioneFalseJesliMozliwe(Kontekst().Teraz);
        }
        UsunNieUstawioneHPola();
        for (auto it = cofniete.rbegin(); it != cofniete.rend(); ++it)
            if (THPole* b = NieustawioneHPole(it->proc, it->op)) WstawHPoleForward(b, true);
    }
    // Every part the pass may have moved carries its code.
    for (const OperacjaProcesu& e : zebrane)
        for (auto& b : e.proc->ListaHPol)
            if (OpTech(b.get()) == e.op && !b->Zakonczone) b->MetodaHarm = wstecz ? 'd' : 'g';
    return ok;
}

void THarm_RS::ReHarmonogramowanieHZlecenia2(THZlecenie* whz, bool ZmianaWariantu) {
    const KontekstPlanowania& os = Kontekst();
    if (os.Stop() || whz->Zakonczone()) return;
    TZlecenieProd* zp = whz->wZleceniaP;
    if (!zp) return;
    const std::string strategia = StrategiaZlecenia(*zp);
    bool ok = true;
    if (strategia == "Backward") {
        Kontekst().LogCzas("zadeklarowane harmonogramowanie wstecz");
        whz->MetodaHarm = 'b';
        whz->HwPrzod = false;
        ok = WstawHZlecenieBackward(whz, zp->DDate, ZmianaWariantu);
        if (!ok) {
            whz->HPolaNieUstawione(Kontekst().Teraz);
            UsunNieUstawioneHPola();
            whz->PolaczHPolaOperacjiTech();
        }
    }
    if (strategia == "Forward" || !ok) {
        Kontekst().LogCzas("harmonogramowanie wprzód");
        whz->MetodaHarm = strategia == "Backward" ? 'c' : 'f';
        whz->HwPrzod = true;
        WstawHZlecenieForward(whz, ZmianaWariantu);
    }
    if (!os.Stop() && !PlanowanieOperacjiPrzypietych && zp->Status != 'b' && os.WymusBackward &&
        (strategia == "Forward" || (strategia == "Backward" && !ok))) {
        Kontekst().LogCzas("harmonogramowanie wstecz - drugi przebieg z dosuwaniem");
        whz->MetodaHarm = 's';
        whz->HwPrzod = false;
        if (whz->wHProcesuGlownego)
            whz->wHProcesuGlownego->NajpozniejszaDataZakonczenia = std::max(whz->Cj(), zp->DDate);
        PrzesunHPolaNaBackward_WgCzasowZak(whz);
    }
    if (whz->Ustawione() && zp->Status == 'p') CzesciowoUlozony = true;
}

void THarm_RS::WstawHZlecenie(THZlecenie* whz, bool ZmianaWariantu) {
    // An order whose critical box cannot be found is inserted as any other: it is not
    // left out.
    if (whz->wZleceniaP && whz->wZleceniaP->wOperacjiZ_Krytycznej && !Kontekst().Stop() && !whz->Zakonczone() &&
        ReHarmonogramowanieHZlecenia_Dwustronne_BWD_FWD(whz, ZmianaWariantu))
        return;
    ReHarmonogramowanieHZlecenia2(whz, ZmianaWariantu);
}

// ------------------------------------------------------------------ the pass

void THarm_RS::ReHarmonogramowanie(bool ZmianaWariantu) {
    const KontekstPlanowania& os = Kontekst();
    const bool operacyjny = WstawianieOperacjami;
    try {
        Kontekst().LogCzas("Harmonogramowanie. procedury wstępne.");
        UsunNieUstawioneHPola();
        for (auto& z : ListaHZlecen) z->PolaczHPolaOperacjiTech();
        BudujListyZajetosciZasobow_i_Grup();

        // Pinned operations first, every order taken forwards.
        if (!os.Stop()) {
            PlanowanieOperacjiPrzypietych = true;
            PlanowanieOperacjiZablokowanych = false;
            Kontekst().LogCzas("************ Operacje Przypiete");
            if (operacyjny) WstawianieOperacjiFazy(ZmianaWariantu);
            for (size_t i = 0; i < ListaHZlecen.size() && !operacyjny; ++i) {
                if (os.Stop()) break;
                THZlecenie* z = ListaHZlecen[i].get();
                if (z->wZleceniaP) {
                    ZlecenieWPrzod wPrzod(zlecenieWPrzod_, z->wZleceniaP);
                    WstawHZlecenie(z, ZmianaWariantu);
                    Kontekst().LogCzas("Przyp. Zlecenie: " + z->wZleceniaP->Id);
                }
                os.PunktKontrolny();
            }
        }
        // Blocked orders.
        int32_t zablokowane = 0;
        if (!os.Stop()) {
            PlanowanieOperacjiPrzypietych = false;
            PlanowanieOperacjiZablokowanych = true;
            Kontekst().LogCzas("************ zlecenia zablokowane");
            if (operacyjny) WstawianieOperacjiFazy(ZmianaWariantu);
            for (size_t i = 0; i < ListaHZlecen.size() && !operacyjny; ++i) {
                if (os.Stop()) break;
                THZlecenie* z = ListaHZlecen[i].get();
                if (z->Blokada || (z->wZleceniaP && z->wZleceniaP->Status == 'b')) {
                    ++zablokowane;
                    os.Postep(fmt::format("planowanie obiektów zablokowanych: ({}/{})", zablokowane, ListaHZlecen.size()) +
                        (z->wZleceniaP ? z->wZleceniaP->Opis() : std::string()));
                    WstawHZlecenie(z, ZmianaWariantu);
                }
                os.PunktKontrolny();
            }
        }
        // The remaining orders.
        if (!os.Stop()) {
            os.Postep(fmt::format("Zakończone planowanie obiektów zablokowanych: ({})", zablokowane));
            Kontekst().LogCzas("************ Pozostałe operacje");
            PlanowanieOperacjiPrzypietych = false;
            PlanowanieOperacjiZablokowanych = false;
            if (operacyjny) WstawianieOperacjiFazy(ZmianaWariantu);
            size_t i = operacyjny ? ListaHZlecen.size() : 0;
            for (; i < ListaHZlecen.size(); ++i) {
                if (os.Stop()) break;
                THZlecenie* z = ListaHZlecen[i].get();
                if (!z->Blokada) {
                    os.Postep(fmt::format("planowanie operacji zlecenia: ({}/{}), Zlecenie: ", i + 1, ListaHZlecen.size()) +
                        (z->wZleceniaP ? z->wZleceniaP->Opis() : std::string()));
                    WstawHZlecenie(z, ZmianaWariantu);
                    Kontekst().LogCzas("Poz. Zlecenie:" + (z->wZleceniaP ? z->wZleceniaP->Id : std::string()));
                }
                os.PunktKontrolny();
            }
            if (!ListaHZlecen.empty() && i == ListaHZlecen.size() && !os.Stop()) CzesciowoUlozony = false;
        }
        // The operation-level insertion places orders piecemeal: a stopped one is partial.
        if (operacyjny && os.Stop()) CzesciowoUlozony = true;
        if (os.PrzekroczonoCzas()) UwagiHarmPoprawnego += " <br> Przekroczono zadany czas generowania. ";
    } catch (const BladDanych&) {
        // A data error ends the pass: what is placed stays, the rest is not inserted.
    }
    os.Postep("zakończono planowanie operacji: ");
}

// ------------------------------------------------------------------ build hook

namespace {
void BudowaDomyslna(THarm_RS& wh, bool ZmianaWariantu) { wh.ReHarmonogramowanie(ZmianaWariantu); }
}  // namespace

THarm_RS::FunkcjaBudowy THarm_RS::BudowaHarmonogramu = &BudowaDomyslna;

}  // namespace zorv
