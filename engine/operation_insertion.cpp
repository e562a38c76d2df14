// Operation-level insertion: boxes go into the schedule one at a time from lists of ready
// boxes instead of order by order.
//
// A ready list holds operations (a process and its technological operation), not boxes:
// placing a box may join or split the parts of its operation and free the box that stood
// for it, so the box is looked up when its turn comes. Its keys are read when it becomes
// ready (forwards its earliest start, backwards its latest end), and they do not change
// while it waits: nothing but its own insertion touches an unplaced box.
//
// Readiness. A process's first box becomes ready forwards once every process before it
// that takes part in the running phase has been walked to its end; a process's last box
// becomes ready backwards once every process after it that takes part has been walked to
// its start. So a box never goes in before its predecessors (forwards) or successors
// (backwards), and a process with several predecessors is offered once. A process takes
// part when its order takes part in the phase and its first box belongs to the phase
// (pinned during the pinned phase, not pinned otherwise); processes that do not are left
// to their own phase and hold nothing up.
#include <algorithm>
#include <cmath>
#include <queue>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "engine/faults.h"
#include "engine/placement_internal.h"
#include "util/random.h"

namespace zorv {

using namespace placement;

namespace {

// An operation waiting in a ready list.
struct Wpis {
    THProces* proc = nullptr;
    const TOperacjaTech* op = nullptr;
    int64_t k1 = 0, k2 = 0;
    uint64_t nr = 0;       // arrival
    int32_t indeks = 0;    // indeksGlobalny of its box when it arrived
};

// Ordering of a ready list: the entry that goes first compares greatest (a max-heap).
struct PozniejWLiscie {
    bool wPrzod;
    bool operator()(const Wpis& a, const Wpis& b) const {
        if (a.k1 != b.k1) return wPrzod ? a.k1 > b.k1 : a.k1 < b.k1;
        if (a.k2 != b.k2) return a.k2 > b.k2;
        return a.nr > b.nr;
    }
};

class ListaGotowych {
   public:
    explicit ListaGotowych(bool wPrzod) : wPrzod_(wPrzod), kolejka_(PozniejWLiscie{wPrzod}) {}

    void Dodaj(const THarm_RS& wh, THProces* proc, const THPole* b) {
        Wpis w{proc, OpTech(b), 0, 0, nastepny_++, b->indeksGlobalny};
        if (wh.KluczeOperacji) {
            wh.KluczeOperacji(*b, wPrzod_, w.k1, w.k2);
        } else {
            w.k1 = wPrzod_ ? b->ustalonyTRozp : b->tZak;
        }
        if (ruletka_) wLiczbie_.push_back(w);
        else kolejka_.push(w);
    }
    bool Pusta() const { return ruletka_ ? wLiczbie_.empty() : kolejka_.empty(); }
    // The first entry by the keys.
    Wpis Pierwszy() {
        Wpis w = kolejka_.top();
        kolejka_.pop();
        return w;
    }
    // Roulette over the entries in list order: with the running sums S1 ... Sk of their
    // weights, r := Random(ceil(Sk) x 1000) / 1000 and the first entry whose sum reaches r
    // goes (the last one when none does).
    void Ruletka() { ruletka_ = true; }
    Wpis Losuj(const std::vector<double>* feromony) {
        auto waga = [&](const Wpis& w) {
            if (!feromony || w.indeks < 0 || static_cast<size_t>(w.indeks) >= feromony->size()) return 1.0;
            return (*feromony)[static_cast<size_t>(w.indeks)];
        };
        double suma = 0;
        for (const Wpis& w : wLiczbie_) suma += waga(w);
        const double zakres = std::ceil(suma) * 1000.0;
        const int32_t n = zakres >= 1 && zakres < 2.0e9 ? static_cast<int32_t>(zakres) : 1;
        const double r = static_cast<double>(Random(n)) / 1000.0;
        size_t wybrany = wLiczbie_.size() - 1;
        double s = 0;
        for (size_t i = 0; i < wLiczbie_.size(); ++i) {
            s += waga(wLiczbie_[i]);
            if (s >= r) {
                wybrany = i;
                break;
            }
        }
        Wpis w = wLiczbie_[wybrany];
        wLiczbie_.erase(wLiczbie_.begin() + static_cast<std::ptrdiff_t>(wybrany));
        return w;
    }

   private:
    bool wPrzod_;
    bool ruletka_ = false;
    uint64_t nastepny_ = 0;
    std::priority_queue<Wpis, std::vector<Wpis>, PozniejWLiscie> kolejka_;
    std::vector<Wpis> wLiczbie_;
};

// Positions of the parts of operation op in process p: first and last, -1 without parts.
std::pair<int, int> CzesciOperacji(const THProces* p, const TOperacjaTech* op) {
    int pierwsza = -1, ostatnia = -1;
    for (size_t i = 0; i < p->ListaHPol.size(); ++i)
        if (OpTech(p->ListaHPol[i].get()) == op) {
            if (pierwsza < 0) pierwsza = static_cast<int>(i);
            ostatnia = static_cast<int>(i);
        }
    return {pierwsza, ostatnia};
}

// The box of an entry: the first part of its operation that is not placed, else its first
// part (whose insertion then fails, and the walk goes on from it).
THPole* HPoleWpisu(const Wpis& w) {
    THPole* pierwsza = nullptr;
    for (const auto& b : w.proc->ListaHPol) {
        if (OpTech(b.get()) != w.op || !w.op) continue;
        if (!b->Ustawione) return b.get();
        if (!pierwsza) pierwsza = b.get();
    }
    return pierwsza;
}

// The first or last box of a process that is not a break.
THPole* SkrajneHPole(const THProces* p, bool pierwsze) {
    const auto& l = p->ListaHPol;
    if (pierwsze) {
        for (const auto& b : l)
            if (!b->JestPrzerwa() && OpTech(b.get())) return b.get();
    } else {
        for (auto it = l.rbegin(); it != l.rend(); ++it)
            if (!(*it)->JestPrzerwa() && OpTech(it->get())) return it->get();
    }
    return nullptr;
}

// Sets the windows of every process of an order: latest end := the order's due date,
// earliest start := the latest of the process's and the order's release and now.
void UstawOknaProcesow(THZlecenie& z, int32_t teraz) {
    const TZlecenieProd* zp = z.wZleceniaP;
    const int32_t rel = zp ? zp->RelDate : 0;
    for (auto& p : z.ListaHProcesow) {
        if (zp) p->NajpozniejszaDataZakonczenia = zp->DDate;
        p->NajwczesniejszaDataRozpoczecia = std::max({p->wProcesuZ ? p->wProcesuZ->RelDate : 0, rel, teraz});
    }
}

}  // namespace

// ------------------------------------------------------------------ all orders

void THarm_RS::WstawianieOperacjiFazy(bool ZmianaWariantu) {
    const KontekstPlanowania& os = Kontekst();
    const OpcjeWstawianiaOperacji& opcje = OpcjeOperacji;
    const bool przypiete = PlanowanieOperacjiPrzypietych;
    const bool zablokowane = PlanowanieOperacjiZablokowanych;
    const bool zmianaWPrzod = ZmianaWariantu && opcje.zmianaWariantuWPrzod;
    try {
        UsunNieUstawioneHPola();
        for (auto& z : ListaHZlecen) z->PolaczHPolaOperacjiTech();

        // Who takes part.
        auto zlecenieBierzeUdzial = [&](const THZlecenie& z) {
            const TZlecenieProd* zp = z.wZleceniaP;
            if (!zp || z.Zakonczone()) return false;
            const bool blok = zp->Status == 'b' || z.Blokada;
            return zablokowane ? blok : !blok;
        };
        std::unordered_set<const THProces*> udzial;
        std::vector<THZlecenie*> zlecenia;
        for (auto& z : ListaHZlecen) {
            if (!zlecenieBierzeUdzial(*z)) continue;
            zlecenia.push_back(z.get());
            for (auto& p : z->ListaHProcesow) {
                const THPole* b = SkrajneHPole(p.get(), true);
                if (b && Przypieta(b) == przypiete) udzial.insert(p.get());
            }
        }
        // Processes before (forwards) and after (backwards) that take part and are not walked yet.
        std::unordered_map<const THProces*, int> przedWPrzod, poWstecz;
        for (const THProces* p : udzial) {
            int n = 0;
            for (const THProces* q : p->ListaPoprzednikowHProcesu) n += (q && q != p && udzial.count(q)) ? 1 : 0;
            przedWPrzod[p] = n;
            n = 0;
            for (const THProces* q : p->ListaNastepnikowHProcesu) n += (q && q != p && udzial.count(q)) ? 1 : 0;
            poWstecz[p] = n;
        }

        ListaGotowych F(true), B(false);
        if (opcje.ruletka) F.Ruletka();
        auto dodajWPrzod = [&](THProces* p, THPole* b) {
            DWIE_LICZBY w;
            UstalMinTRozp(b, true, w);
            b->SettRozp(w.TBegin);
            F.Dodaj(*this, p, b);
        };
        auto dodajWstecz = [&](THProces* p, THPole* b) {
            b->tZak = UstalMaxTZak(b, true);
            B.Dodaj(*this, p, b);
        };
        // The boxes of an order that start its walk forwards.
        auto poczatkiZlecenia = [&](THZlecenie& z) {
            for (auto& p : z.ListaHProcesow)
                if (udzial.count(p.get()) && przedWPrzod[p.get()] == 0)
                    if (THPole* b = SkrajneHPole(p.get(), true)) F.Dodaj(*this, p.get(), b);
        };
        // The boxes an insertion made ready.
        auto dalejWPrzod = [&](THProces* p, const TOperacjaTech* op) {
            auto [pierwsza, ostatnia] = CzesciOperacji(p, op);
            for (int j = ostatnia + 1; ostatnia >= 0 && j < static_cast<int>(p->ListaHPol.size()); ++j) {
                THPole* n = p->ListaHPol[static_cast<size_t>(j)].get();
                if (n->JestPrzerwa() || !OpTech(n)) continue;
                dodajWPrzod(p, n);
                return;
            }
            for (THProces* s : p->ListaNastepnikowHProcesu) {
                if (!s || s == p || !udzial.count(s)) continue;
                if (--przedWPrzod[s] == 0)
                    if (THPole* b = SkrajneHPole(s, true)) dodajWPrzod(s, b);
            }
        };
        auto dalejWstecz = [&](THProces* p, const TOperacjaTech* op) {
            auto [pierwsza, ostatnia] = CzesciOperacji(p, op);
            for (int j = pierwsza - 1; j >= 0; --j) {
                THPole* n = p->ListaHPol[static_cast<size_t>(j)].get();
                if (n->JestPrzerwa() || !OpTech(n)) continue;
                dodajWstecz(p, n);
                return;
            }
            for (THProces* q : p->ListaPoprzednikowHProcesu) {
                if (!q || q == p || !udzial.count(q)) continue;
                q->NajpozniejszaDataZakonczenia = std::min(q->NajpozniejszaDataZakonczenia, p->CzasRozpoczecia(true));
                if (--poWstecz[q] == 0)
                    if (THPole* b = SkrajneHPole(q, false)) dodajWstecz(q, b);
            }
        };

        // Initial lists. The pinned phase takes every order forwards, as the order-level pass does.
        std::unordered_set<const THZlecenie*> wPrzod;
        for (THZlecenie* z : zlecenia) {
            UstawOknaProcesow(*z, os.Teraz);
            // A backward walk starts from the main process: without it in the phase the order
            // goes forwards.
            const bool wstecz = !przypiete && z->wZleceniaP->StrategiaHarm == "Backward" && z->wHProcesuGlownego &&
                                udzial.count(z->wHProcesuGlownego);
            z->HwPrzod = !wstecz;
            if (!wstecz) {
                z->MetodaHarm = 'f';
                wPrzod.insert(z);
                poczatkiZlecenia(*z);
            } else {
                z->MetodaHarm = 'b';
                THProces* g = z->wHProcesuGlownego;
                if (THPole* b = SkrajneHPole(g, false)) dodajWstecz(g, b);
            }
        }

        // Backward list: an order whose box fails is taken off and goes to the forward list.
        while (!B.Pusta() && !os.Stop()) {
            Wpis w = B.Pierwszy();
            THZlecenie* z = w.proc->wHZlecenia;
            if (!z || wPrzod.count(z)) continue;
            THPole* b = HPoleWpisu(w);
            if (!b) continue;
            if (WstawHPoleBackward(b, true)) {
                b->MetodaHarm = 'b';
                dalejWstecz(w.proc, w.op);
            } else {
                z->HPolaNieUstawione(os.Teraz);
                z->PolaczHPolaOperacjiTech();
                UsunNieUstawioneHPola();
                z->HwPrzod = true;
                z->MetodaHarm = 'c';
                wPrzod.insert(z);
                poczatkiZlecenia(*z);
                if (THPole* c = HPoleWpisu(w); c && !c->Ustawione) c->MetodaHarm = '-';
            }
            os.PunktKontrolny();
        }

        // Forward list.
        // The roulette writes its choices on after those of the earlier phases.
        size_t krok = 0;
        if (opcje.ruletka) {
            size_t n = 0;
            for (auto& z : ListaHZlecen)
                for (auto& p : z->ListaHProcesow) n += p->ListaHPol.size();
            if (SekwencjaOperacji.size() != n) SekwencjaOperacji.assign(n, -1);
            krok = static_cast<size_t>(std::find(SekwencjaOperacji.begin(), SekwencjaOperacji.end(), -1) -
                                       SekwencjaOperacji.begin());
        }
        while (!F.Pusta() && !os.Stop()) {
            Wpis w = opcje.ruletka ? F.Losuj(Feromony) : F.Pierwszy();
            THPole* b = HPoleWpisu(w);
            if (b) {
                const THZlecenie* z = w.proc->wHZlecenia;
                const bool wstecz = z && z->wZleceniaP && z->wZleceniaP->StrategiaHarm == "Backward" && !przypiete;
                const int32_t indeks = b->indeksGlobalny;
                if (WstawHPoleForward(b, zmianaWPrzod)) b->MetodaHarm = wstecz ? 'c' : 'f';
                else if (!b->Ustawione) b->MetodaHarm = '-';
                if (opcje.ruletka && krok < SekwencjaOperacji.size()) SekwencjaOperacji[krok++] = indeks;
            }
            dalejWPrzod(w.proc, w.op);
            os.PunktKontrolny();
        }

        // Second backward pass with pushing, order by order, for the orders taken forwards.
        if (opcje.drugiPrzebieg && !os.Stop() && !przypiete && os.WymusBackward) {
            for (THZlecenie* z : zlecenia) {
                if (os.Stop()) break;
                if (!wPrzod.count(z) || z->wZleceniaP->Status == 'b') continue;
                z->MetodaHarm = 'o';
                z->HwPrzod = false;
                if (z->wHProcesuGlownego)
                    z->wHProcesuGlownego->NajpozniejszaDataZakonczenia = std::max(z->Cj(), z->wZleceniaP->DDate);
                PrzesunHPolaNaBackward_WgCzasowZak(z);
                os.PunktKontrolny();
            }
        }
    } catch (const BladDanych&) {
        // A data error ends the insertion: what is placed stays.
    }
}

// ------------------------------------------------------------------ two-sided

bool THarm_RS::ReHarmonogramowanieHZlecenia_Dwustronne_BWD_FWD(THZlecenie* whz, bool ZmianaWariantu) {
    const KontekstPlanowania& os = Kontekst();
    if (!whz || os.Stop()) return true;
    try {
        UsunNieUstawioneHPola();
        whz->PolaczHPolaOperacjiTech();
        THPole* k = whz->HPole_Krytyczna();
        if (!k) {
            Kontekst().LogCzas("THZlecenie.HPole_Krytyczna: nie znaleziono hpola od operacji krytycznej ");
            return false;
        }
        UstawOknaProcesow(*whz, os.Teraz);
        const bool wstecz = whz->wZleceniaP && StrategiaZlecenia(*whz->wZleceniaP) == "Backward";
        THProces* pk = k->wHProcesu;
        const TOperacjaTech* opk = OpTech(k);
        whz->HwPrzod = true;
        whz->MetodaHarm = wstecz ? 'c' : 'f';
        if (WstawHPoleForward(k, true)) k->MetodaHarm = 'K';

        ListaGotowych LF(true), LB(false);
        // What each list holds until its next pass ends: an operation reached twice in one
        // pass (after each of two predecessors) is offered once.
        std::set<std::pair<const THProces*, const TOperacjaTech*>> wLF, wLB;
        auto doLF = [&](THProces* p, THPole* b) {
            if (wLF.insert({p, OpTech(b)}).second) LF.Dodaj(*this, p, b);
        };
        auto doLB = [&](THProces* p, THPole* b) {
            if (wLB.insert({p, OpTech(b)}).second) LB.Dodaj(*this, p, b);
        };
        // Ready neighbours of an operation, each once all the processes it waits for are placed.
        auto gotoweWPrzod = [&](THProces* p, const TOperacjaTech* op) {
            auto [pierwsza, ostatnia] = CzesciOperacji(p, op);
            for (int j = ostatnia + 1; ostatnia >= 0 && j < static_cast<int>(p->ListaHPol.size()); ++j) {
                THPole* n = p->ListaHPol[static_cast<size_t>(j)].get();
                if (n->JestPrzerwa() || !OpTech(n)) continue;
                DWIE_LICZBY w;
                UstalMinTRozp(n, true, w);
                n->SettRozp(w.TBegin);
                doLF(p, n);
                return;
            }
            for (THProces* s : p->ListaNastepnikowHProcesu) {
                if (!s || s == p || s->wHZlecenia != whz) continue;
                bool gotowy = true;
                for (const THProces* q : s->ListaPoprzednikowHProcesu)
                    if (q && q != s && !q->Ustawiony()) gotowy = false;
                THPole* b = gotowy ? SkrajneHPole(s, true) : nullptr;
                if (!b) continue;
                DWIE_LICZBY w;
                UstalMinTRozp(b, true, w);
                b->SettRozp(w.TBegin);
                doLF(s, b);
            }
        };
        auto gotoweWstecz = [&](THProces* p, const TOperacjaTech* op) {
            auto [pierwsza, ostatnia] = CzesciOperacji(p, op);
            for (int j = pierwsza - 1; j >= 0; --j) {
                THPole* n = p->ListaHPol[static_cast<size_t>(j)].get();
                if (n->JestPrzerwa() || !OpTech(n)) continue;
                n->tZak = UstalMaxTZak(n, true);
                doLB(p, n);
                return;
            }
            for (THProces* q : p->ListaPoprzednikowHProcesu) {
                if (!q || q == p || q->wHZlecenia != whz) continue;
                q->NajpozniejszaDataZakonczenia = std::min(q->NajpozniejszaDataZakonczenia, p->CzasRozpoczecia(true));
                bool gotowy = true;
                for (const THProces* s : q->ListaNastepnikowHProcesu)
                    if (s && s != q && !s->Ustawiony()) gotowy = false;
                THPole* b = gotowy ? SkrajneHPole(q, false) : nullptr;
                if (!b) continue;
                b->tZak = UstalMaxTZak(b, true);
                doLB(q, b);
            }
        };
        auto poczatki = [&]() {
            for (auto& p : whz->ListaHProcesow) {
                bool pierwszy = true;
                for (const THProces* q : p->ListaPoprzednikowHProcesu)
                    if (q && q != p.get()) pierwszy = false;
                if (pierwszy)
                    if (THPole* b = SkrajneHPole(p.get(), true)) doLF(p.get(), b);
            }
        };
        // The box of an entry, its operation joined and taken off again where it may be.
        auto przygotuj = [&](const Wpis& w, bool wPrzod) -> THPole* {
            THPole* b = HPoleWpisu(w);
            if (!b) return nullptr;
            if (THPole* j = w.proc->PolaczHPolaDlaOperacji(w.op, wPrzod)) b = j;
            b->UstawioneFalseJesliMozliwe(os.Teraz);
            UsunNieUstawioneHPola();
            return HPoleWpisu(w);
        };
        auto przebiegWPrzod = [&]() {
            while (!LF.Pusta() && !os.Stop()) {
                Wpis w = LF.Pierwszy();
                if (THPole* b = przygotuj(w, true)) {
                    if (WstawHPoleForward(b, true)) b->MetodaHarm = wstecz ? 'c' : 'f';
                    else if (!b->Ustawione) b->MetodaHarm = '-';
                }
                gotoweWPrzod(w.proc, w.op);
                os.PunktKontrolny();
            }
            wLF.clear();
        };
        auto przebiegWstecz = [&]() {
            while (!LB.Pusta() && !os.Stop()) {
                Wpis w = LB.Pierwszy();
                if (THPole* b = przygotuj(w, false)) {
                    if (WstawHPoleBackward(b, true)) {
                        b->MetodaHarm = 'b';
                        gotoweWstecz(w.proc, w.op);
                    } else {
                        poczatki();
                        if (!b->Ustawione) b->MetodaHarm = '-';
                    }
                }
                os.PunktKontrolny();
            }
            wLB.clear();
        };
        gotoweWstecz(pk, opk);
        przebiegWstecz();
        if (LF.Pusta()) gotoweWPrzod(pk, opk);
        przebiegWPrzod();
        gotoweWstecz(pk, opk);
        przebiegWstecz();
        // Boxes a failed backward insertion handed on, and branches off the critical box's
        // path, go in forwards: no box of the order is left out.
        przebiegWPrzod();
        if (!os.Stop() && !whz->Ustawione()) WstawHZlecenieForward(whz, ZmianaWariantu);
    } catch (const BladDanych&) {
        // A data error ends the insertion: what is placed stays.
    }
    return true;
}

}  // namespace zorv
