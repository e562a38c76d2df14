// Working-time calendars: periods, calendars, their expansion into absolute
// non-working and working periods over a horizon of weeks, and the calendar base.
#include "model/calendars.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <iterator>

#include "util/run_control.h"

namespace zorv {

// ================================================================ helpers

void SortujOkresyWgPoczatku(ListaOkresow& lista) {
    std::stable_sort(lista.begin(), lista.end(),
                     [](const std::unique_ptr<TOkres>& a, const std::unique_ptr<TOkres>& b) {
                         return a->BgnDate < b->BgnDate;
                     });
}

// The merge keeps a running end: after sorting, each period either starts after the
// largest end seen so far (it opens a new merged period) or is absorbed into the current
// one. Comparing each period with its neighbour only would not do: a period nested in an
// earlier, longer one could stop the merge ([0,100), [10,20), [50,60) would leave [0,100)
// and [50,60) overlapping), and every schedule built on the calendar relies on periods
// that are ascending, disjoint and not touching. Where a neighbour-only backward pass
// would already give disjoint periods, both give the same periods and the same joined
// names (names in sorted order, joined left to right).
void SumowanieOkresowZSeparatorem(ListaOkresow& lista, const std::string& separator, const PodstawaCzasu& pc) {
    SortujOkresyWgPoczatku(lista);
    if (lista.size() < 2) return;
    size_t w = 0;  // at this point lista[0..w] are the merged periods so far
    for (size_t i = 1; i < lista.size(); ++i) {
        TOkres* cur = lista[w].get();
        TOkres* nx = lista[i].get();
        if (cur->EndDate >= nx->BgnDate) {
            // Sorted, so cur keeps the smaller start.
            if (nx->EndDate > cur->EndDate) cur->SetKoniecInt(nx->EndDate, pc);
            cur->Nazwa += separator;
            cur->Nazwa += nx->Nazwa;
            lista[i].reset();
        } else {
            ++w;
            if (w != i) lista[w] = std::move(lista[i]);
        }
    }
    lista.resize(w + 1);
}

bool OkresyRosnaceRozlaczne(const ListaOkresow& lista) {
    for (size_t i = 0; i < lista.size(); ++i) {
        if (!lista[i] || lista[i]->BgnDate >= lista[i]->EndDate) return false;
        if (i > 0 && lista[i - 1]->EndDate >= lista[i]->BgnDate) return false;
    }
    return true;
}

NumeratorInstancji::NumeratorInstancji(std::vector<int32_t> uzyte) : uzyte_(std::move(uzyte)) {
    std::sort(uzyte_.begin(), uzyte_.end());
    Przesun();
}

void NumeratorInstancji::Przesun() {
    // next_ := the smallest number >= next_ that is not used.
    for (;;) {
        while (idx_ < uzyte_.size() && uzyte_[idx_] < next_) ++idx_;
        if (idx_ < uzyte_.size() && uzyte_[idx_] == next_) {
            ++next_;
            continue;
        }
        return;
    }
}

int32_t NumeratorInstancji::Nastepny() {
    int32_t r = next_;
    ++next_;
    Przesun();
    return r;
}

namespace {

int32_t Tydzien(int32_t b, int64_t koniecCyklu, int32_t t) {
    return Clamp32(static_cast<int64_t>(b) * koniecCyklu + t);
}

// A copy of w as KopiujOkres_DodajPozytywny makes it: KopiujZ, Nazwa and Kod, with
// instance number nr and Id "ON"/"OC" + nr.
std::unique_ptr<TOkres> NowaKopia(const TOkres& w, bool naLiscieNiecykl, int32_t nr, const PodstawaCzasu& pc) {
    auto p = std::make_unique<TOkres>();
    p->NrInstancji = nr;
    p->Id = (naLiscieNiecykl ? "ON" : "OC") + std::to_string(nr);
    p->KopiujZ(w, pc);
    p->Nazwa = w.Nazwa;
    p->Kod = w.Kod;
    return p;
}

}  // namespace

// ================================================================ TOkres

TOkres::TOkres() = default;

void TOkres::SetPoczatekInt(int32_t v, const PodstawaCzasu& pc) {
    BgnDate = v;
    BgnDateDT = pc.IntToDT(v);
    if (Cykliczny) DzienTygodniaPocz = static_cast<uint16_t>(DayOfTheWeek(BgnDateDT));
}

void TOkres::SetKoniecInt(int32_t v, const PodstawaCzasu& pc) {
    EndDate = v;
    EndDateDT = pc.IntToDT(v);
    if (Cykliczny) DzienTygodniaKon = static_cast<uint16_t>(DayOfTheWeek(EndDateDT));
}

void TOkres::SetPoczatekDT(DateTime v, const PodstawaCzasu& pc) {
    BgnDateDT = v;
    BgnDate = pc.DTToInt(v);
    if (Cykliczny) DzienTygodniaPocz = static_cast<uint16_t>(DayOfTheWeek(BgnDateDT));
}

void TOkres::SetKoniecDT(DateTime v, const PodstawaCzasu& pc) {
    EndDateDT = v;
    EndDate = pc.DTToInt(v);
    if (Cykliczny) DzienTygodniaKon = static_cast<uint16_t>(DayOfTheWeek(EndDateDT));
}

void TOkres::SetTypOkresu(const std::string& kod) {
    struct Para { const char* kod; const char* typ; };
    static const Para pary[] = {
        {"#00CC33", "zmiana"},     {"#00CCCC", "przegląd"},  {"#CC0033", "awaria"},
        {"#CC9933", "nadgodziny"}, {"#FFCC33", "urlop"},     {"#FFE4E1", "chorobowe"},
        {"#FFFF00", "dzień wolny"},
    };
    for (const auto& p : pary) {
        if (kod == p.kod) {
            TypOkr = p.typ;
            return;
        }
    }
    TypOkr = "nieokreślony";
}

void TOkres::KopiujZ(const TOkres& wt0, const PodstawaCzasu& pc) {
    Kod = wt0.Kod;
    Pozytywny = wt0.Pozytywny;
    Cykliczny = wt0.Cykliczny;
    Wydajnosc = wt0.Wydajnosc;
    DzienTygodniaPocz = wt0.DzienTygodniaPocz;
    DzienTygodniaKon = wt0.DzienTygodniaKon;
    SetPoczatekInt(wt0.BgnDate, pc);
    SetKoniecInt(wt0.EndDate, pc);
}

std::string TOkres::Opis() const {
    return "p: " + std::to_string(BgnDate) + ", k: " + std::to_string(EndDate) +
           ", poz: " + (Pozytywny ? "Tak" : "Nie") + ", cykl: " + (Cykliczny ? "Tak" : "Nie") +
           ", wyd: " + CurrencyToString(Wydajnosc);
}

// ================================================================ TKalendarz

TOkres* TKalendarz::DodajNowyOkres(const std::string& /*nazwa: not used*/, bool pozytywny, int32_t poczatekInt,
                                   int32_t koniecInt, ListaOkresow& doListy) {
    const PodstawaCzasu& pc = Czas();
    auto p = std::make_unique<TOkres>();
    p->NadajNrInstancjiObiektowi(doListy);
    const std::string n = std::to_string(p->NrInstancji);
    if (&doListy == &ListaOkresowNiecykl) {
        p->Nazwa = "Okres Niecykl. " + n;
        p->Id = "ON" + n;
    } else {
        p->Nazwa = "Okres Cykliczny " + n;
        p->Id = "OC" + n;
    }
    p->Pozytywny = pozytywny;
    p->Cykliczny = &doListy == &ListaOkresowCyklicznych;
    p->SetPoczatekInt(poczatekInt, pc);
    p->SetKoniecInt(koniecInt, pc);
    doListy.push_back(std::move(p));
    return doListy.back().get();
}

TOkres* TKalendarz::KopiujOkres_DodajPozytywny(const TOkres* wt0, ListaOkresow& doListy) {
    const PodstawaCzasu& pc = Czas();
    const bool niecykl = &doListy == &ListaOkresowNiecykl;
    const int32_t nr = TBazowa::NadajNrInstancji(doListy);
    if (wt0) {
        doListy.push_back(NowaKopia(*wt0, niecykl, nr, pc));
        return doListy.back().get();
    }
    auto p = std::make_unique<TOkres>();
    p->NrInstancji = nr;
    p->Id = (niecykl ? "ON" : "OC") + std::to_string(nr);
    p->Pozytywny = true;
    p->Cykliczny = &doListy == &ListaOkresowCyklicznych;
    p->SetPoczatekInt(0, pc);
    p->SetKoniecInt(KoniecCyklu(), pc);
    p->Nazwa = (niecykl ? "Okres Niecykl. " : "Okres Cykliczny ") + std::to_string(nr);
    p->DzienTygodniaPocz = 1;
    p->DzienTygodniaKon = 1;
    doListy.push_back(std::move(p));
    return doListy.back().get();
}

TOkres* TKalendarz::DodajKopie(const TOkres& w, ListaOkresow& doListy, NumeratorInstancji& num) {
    doListy.push_back(NowaKopia(w, &doListy == &ListaOkresowNiecykl, num.Nastepny(), Czas()));
    return doListy.back().get();
}

void TKalendarz::UsunTermin(ListaOkresow& lista, int iTerminu) {
    if (iTerminu < 0 || static_cast<size_t>(iTerminu) >= lista.size()) return;
    lista.erase(lista.begin() + iTerminu);
}

void TKalendarz::KopiujZ(const TKalendarz& wk0) {
    Nazwa = wk0.Nazwa;
    Kod = wk0.Kod;
    Komentarz = wk0.Komentarz;
    auto kopiuj = [this](const ListaOkresow& z, ListaOkresow& doListy) {
        if (&z == &doListy) return;
        auto num = NumeratorInstancji::Z(doListy);
        doListy.reserve(doListy.size() + z.size());
        for (const auto& w : z) DodajKopie(*w, doListy, num);
    };
    kopiuj(wk0.ListaOkresowNegatywnych, ListaOkresowNegatywnych);
    kopiuj(wk0.ListaOkresowCyklicznych, ListaOkresowCyklicznych);
    kopiuj(wk0.ListaOkresowPozytywnych_Wydajnosci, ListaOkresowPozytywnych_Wydajnosci);
}

const PodstawaCzasu& TKalendarz::Czas() const {
    if (!wPodstawyCzasu) throw std::logic_error("TKalendarz " + Id + ": kalendarz poza bazą kalendarzy");
    return *wPodstawyCzasu;
}

int32_t TKalendarz::KoniecCyklu() const {
    const PodstawaCzasu& pc = Czas();
    const DateTime d0 = pc.czas_zero;
    const double v = 7.0 * pc.JednostekCzasuBetween(d0, d0 + 1.0);
    if (!(v < static_cast<double>(MaxInt))) return MaxInt;  // also NaN
    return Clamp32(TruncI(v));
}

void TKalendarz::TworzenieTygodniaRoboczegoZCyklicznych() {
    try {
        const PodstawaCzasu& pc = Czas();
        TydzienRoboczy.clear();
        SortujOkresyWgPoczatku(ListaOkresowCyklicznych);
        ListaOkresow P;
        NumeratorInstancji numP, numT;
        for (const auto& c : ListaOkresowCyklicznych) {
            if (c->Pozytywny) DodajKopie(*c, P, numP);
            else DodajKopie(*c, TydzienRoboczy, numT);
        }
        SumowanieOkresow(P, pc);
        if (!P.empty()) {
            // Gaps between the merged working periods are the week's non-working time. A
            // gap is a copy of the neighbouring positive period (still marked positive:
            // membership of TydzienRoboczy alone makes it non-working).
            auto przerwa = [&](const TOkres& wzor, int32_t od, int32_t doT) {
                TOkres* g = DodajKopie(wzor, TydzienRoboczy, numT);
                g->SetPoczatekInt(od, pc);
                g->SetKoniecInt(doT, pc);
                g->Nazwa = "Przerwa (" + std::to_string(od) + "-" + std::to_string(doT) + ")";
            };
            int32_t poprzedniKoniec = 0;
            for (const auto& p : P) {
                if (p->BgnDate != poprzedniKoniec) przerwa(*p, poprzedniKoniec, p->BgnDate);
                poprzedniKoniec = p->EndDate;
            }
            const int32_t kc = KoniecCyklu();
            if (P.back()->EndDate < kc) przerwa(*P.back(), P.back()->EndDate, kc);
        }
        SumowanieOkresow(TydzienRoboczy, pc);
    } catch (...) {
        // Failures here are swallowed: the host sees a calendar without the periods
        // that could not be built.
    }
}

void TKalendarz::TworzenieListyOkresowNegatywnych(int32_t liczbaTygodni) {
    try {
        const PodstawaCzasu& pc = Czas();
        ListaOkresow& neg = ListaOkresowNegatywnych;
        neg.clear();
        NumeratorInstancji num;
        const int64_t kc = KoniecCyklu();

        // Weekly non-working periods over the horizon.
        for (const auto& w : TydzienRoboczy) {
            for (int32_t b = 0; b < liczbaTygodni; ++b) {
                TOkres* k = DodajKopie(*w, neg, num);
                k->SetPoczatekInt(Tydzien(b, kc, w->BgnDate), pc);
                k->SetKoniecInt(Tydzien(b, kc, w->EndDate), pc);
            }
        }

        // Non-cyclic periods: negatives are added, positives cut the periods present.
        bool numAktualny = true;  // false after a removal: numbers may be free again
        for (const auto& up : ListaOkresowNiecykl) {
            const TOkres& n = *up;
            if (!n.Pozytywny) {
                if (!numAktualny) {
                    num = NumeratorInstancji::Z(neg);
                    numAktualny = true;
                }
                DodajKopie(n, neg, num);
                continue;
            }
            const int32_t nb = n.BgnDate, ne = n.EndDate;
            ListaOkresow dopisane;  // split copies: appended at the end, not visited for this n
            bool usunieto = false;
            for (size_t k = neg.size(); k-- > 0;) {
                TOkres* g = neg[k].get();
                // a. n covers g's start only: g starts at ne.
                if (g->BgnDate >= nb && g->BgnDate < ne && ne < g->EndDate) g->SetPoczatekInt(ne, pc);
                // b. n covers g's end only: g ends at nb.
                if (g->BgnDate < nb && nb < g->EndDate && ne >= g->EndDate) g->SetKoniecInt(nb, pc);
                // c. n strictly inside g: split.
                if (g->BgnDate < nb && ne < g->EndDate) {
                    if (!numAktualny) {
                        std::vector<int32_t> uzyte;
                        uzyte.reserve(neg.size() + dopisane.size());
                        for (const auto& p : neg)
                            if (p) uzyte.push_back(p->NrInstancji);
                        for (const auto& p : dopisane) uzyte.push_back(p->NrInstancji);
                        num = NumeratorInstancji(std::move(uzyte));
                        numAktualny = true;
                    }
                    auto kopia = NowaKopia(*g, false, num.Nastepny(), pc);
                    kopia->SetPoczatekInt(ne, pc);
                    kopia->SetKoniecInt(g->EndDate, pc);
                    dopisane.push_back(std::move(kopia));
                    g->SetKoniecInt(nb, pc);
                }
                // d. n covers g: g is removed and freed.
                if (g->BgnDate >= nb && ne >= g->EndDate) {
                    neg[k].reset();
                    usunieto = true;
                    numAktualny = false;
                }
            }
            if (usunieto) neg.erase(std::remove(neg.begin(), neg.end(), nullptr), neg.end());
            for (auto& p : dopisane) neg.push_back(std::move(p));
        }

        SumowanieOkresow(neg, pc);
    } catch (...) {
        // Failures here are swallowed: the host sees a calendar without the periods
        // that could not be built.
    }
}

void TKalendarz::TworzenieListyOkresowPozytywnych_Wydajnosci(int32_t liczbaTygodni,
                                                            bool okresPozytywnyZaKalendarzem) {
    const PodstawaCzasu& pc = Czas();
    ListaOkresow& poz = ListaOkresowPozytywnych_Wydajnosci;  // not emptied: its periods stay
    auto num = NumeratorInstancji::Z(poz);
    const int64_t kc = KoniecCyklu();

    // Positive cyclic periods expanded over the horizon (with their efficiency).
    TOkres* ostatni = nullptr;
    if (liczbaTygodni > 0) {
        for (const auto& c : ListaOkresowCyklicznych) {
            if (!c->Pozytywny) continue;
            for (int32_t b = 0; b < liczbaTygodni; ++b) {
                TOkres* k = DodajKopie(*c, poz, num);
                k->SetPoczatekInt(Tydzien(b, kc, c->BgnDate), pc);
                k->SetKoniecInt(Tydzien(b, kc, c->EndDate), pc);
                ostatni = k;
            }
        }
    }
    // Working time beyond the horizon, at the last cyclic period's efficiency.
    if (okresPozytywnyZaKalendarzem && ostatni && ostatni->EndDate < MaxInt) {
        const int32_t od = ostatni->EndDate;
        TOkres* k = DodajKopie(*ListaOkresowCyklicznych.back(), poz, num);
        k->SetPoczatekInt(od, pc);
        k->SetKoniecInt(MaxInt, pc);
    }
    // Positive non-cyclic periods.
    for (const auto& n : ListaOkresowNiecykl)
        if (n->Pozytywny) DodajKopie(*n, poz, num);
    // Overlaps: each common part keeps one efficiency (see SumowanieOkresowWydajnosc).
    SumowanieOkresowWydajnosc(poz, pc);
}

void TKalendarz::SumowanieOkresow(ListaOkresow& listaOkr, const PodstawaCzasu& pc) {
    try {
        SumowanieOkresowZSeparatorem(listaOkr, " + ", pc);
    } catch (...) {
        // Failures here are swallowed: the host sees a calendar without the periods
        // that could not be built.
    }
}

// One forward pass over adjacent pairs (A = item i, B = item i + 1): the list is not re-sorted, each pair is looked at once, a copy inserted
// after B is the next B's partner, and a removed B is skipped over (i still advances).
// Implemented as a stream (finished items, the current A, and a deque of the rest) so
// that inserts and removals cost O(1): O(n log n) in all.
void TKalendarz::SumowanieOkresowWydajnosc(ListaOkresow& listaOkr, const PodstawaCzasu& pc) {
    SortujOkresyWgPoczatku(listaOkr);
    if (listaOkr.size() < 2) return;
    // Copies inserted here get numbers that no period of the list had when the pass
    // started (numbers freed by removals during the pass are not reused).
    auto num = NumeratorInstancji::Z(listaOkr);

    std::deque<std::unique_ptr<TOkres>> reszta(std::make_move_iterator(listaOkr.begin() + 1),
                                               std::make_move_iterator(listaOkr.end()));
    std::unique_ptr<TOkres> a = std::move(listaOkr.front());
    ListaOkresow wynik;
    wynik.reserve(listaOkr.size() + 8);
    listaOkr.clear();

    while (!reszta.empty()) {
        TOkres* A = a.get();
        TOkres* B = reszta.front().get();
        bool usunB = false;
        if (B->BgnDate < A->EndDate) {
            // The winner of the common part is B, except that a non-cyclic A beats a cyclic B.
            const TOkres* W = (!A->Cykliczny && B->Cykliczny) ? A : B;
            const Currency wydW = W->Wydajnosc;
            const int32_t s1 = A->BgnDate, s2 = B->BgnDate;
            const int32_t e1 = std::min(A->EndDate, B->EndDate), e2 = std::max(A->EndDate, B->EndDate);
            const int64_t d1 = static_cast<int64_t>(s2) - s1, d2 = static_cast<int64_t>(e2) - e1;
            if (d1 > 0 && d2 > 0) {
                const Currency wydKopii = B->EndDate < A->EndDate ? A->Wydajnosc : B->Wydajnosc;
                auto kopia = NowaKopia(*W, !W->Cykliczny, num.Nastepny(), pc);
                kopia->SetPoczatekInt(e1, pc);
                kopia->SetKoniecInt(e2, pc);
                kopia->Wydajnosc = wydKopii;
                A->SetKoniecInt(s2, pc);
                B->SetPoczatekInt(s2, pc);
                B->SetKoniecInt(e1, pc);
                B->Wydajnosc = wydW;
                reszta.insert(reszta.begin() + 1, std::move(kopia));
            } else if (d1 == 0 && d2 == 0) {
                A->Wydajnosc = wydW;
                usunB = true;
            } else if (d1 > 0 && d2 == 0) {
                A->SetKoniecInt(s2, pc);
                B->SetPoczatekInt(s2, pc);
                B->SetKoniecInt(e1, pc);
                B->Wydajnosc = wydW;
            } else if (d1 == 0 && d2 > 0) {
                if (B->EndDate < A->EndDate) B->Wydajnosc = A->Wydajnosc;
                A->SetPoczatekInt(s1, pc);
                A->SetKoniecInt(e1, pc);
                B->SetPoczatekInt(e1, pc);
                B->SetKoniecInt(e2, pc);
            }
        }
        // i advances by one.
        wynik.push_back(std::move(a));
        if (usunB) reszta.pop_front();  // B freed
        if (reszta.empty()) break;
        a = std::move(reszta.front());
        reszta.pop_front();
    }
    if (a) wynik.push_back(std::move(a));
    listaOkr = std::move(wynik);
}

// ================================================================ TBazaKalendarzy

TBazaKalendarzy::TBazaKalendarzy() = default;
TBazaKalendarzy::~TBazaKalendarzy() = default;

TKalendarz* TBazaKalendarzy::DodajKalendarz(const TKalendarz* wk0) {
    auto k = std::make_unique<TKalendarz>();
    k->wPodstawyCzasu = &Podstawa;
    k->NrInstancji = NajmniejszyWolnyNrInstancji(ListaKalendarzy);
    k->Id = "K" + std::to_string(k->NrInstancji);
    TKalendarz* wynik = k.get();
    ListaKalendarzy.push_back(std::move(k));
    if (wk0) {
        wynik->KopiujZ(*wk0);
        MoveLastAfter(ListaKalendarzy, wk0);
    } else {
        const std::string n = std::to_string(wynik->NrInstancji);
        wynik->Nazwa = "Kalendarz_" + n + " - " + "zawsze dostępny";
        wynik->Kod = "Kod" + n;
        wynik->Komentarz = "Ogólny";
    }
    return wynik;
}

void TBazaKalendarzy::UsunKalendarz(TKalendarz* wk0) {
    if (!wk0 || ListaKalendarzy.size() <= 1) return;
    for (auto it = ListaKalendarzy.begin(); it != ListaKalendarzy.end(); ++it) {
        if (it->get() == wk0) {
            usunieteKalendarze_.push_back(std::move(*it));
            ListaKalendarzy.erase(it);
            return;
        }
    }
}

void TBazaKalendarzy::Czyszczenie() { ListaKalendarzy.clear(); }

TKalendarz* TBazaKalendarzy::KalendarzById(const std::string& id) const {
    for (const auto& k : ListaKalendarzy)
        if (k->Id == id) return k.get();
    // Interactive mode shows "Nie ma kalendarza o podanym Id: ..." and falls back on the
    // default calendar; library mode returns nothing.
    if (!TrybBiblioteki && !ListaKalendarzy.empty())
        return ListaKalendarzy.front().get();
    return nullptr;
}

bool TBazaKalendarzy::TworzenieListyPrzerw(const Ustawienia_INI& u, ObslugaObliczen* obsluga) {
    if (u.UseCalendars) {
        if (obsluga) obsluga->Postep(" Baza Kalendarzy: Tworzenie Listy Okresow Negatywnych");
        try {
            for (const auto& k : ListaKalendarzy) {
                k->TworzenieTygodniaRoboczegoZCyklicznych();
                k->TworzenieListyOkresowNegatywnych(LiczbaTygodni);
                k->TworzenieListyOkresowPozytywnych_Wydajnosci(LiczbaTygodni, u.OkresPozytywnyZaKalendarzem);
            }
        } catch (...) {
            // Calendars after the failing one keep their old derived lists.
        }
    } else {
        for (const auto& k : ListaKalendarzy) k->ListaOkresowNegatywnych.clear();
    }
    return true;
}

bool TKalendarz::WydajnosciUporzadkowane() const {
    const ListaOkresow& l = ListaOkresowPozytywnych_Wydajnosci;
    if (uporzadkowaneDla_.load(std::memory_order_acquire) == l.data() &&
        uporzadkowaneN_.load(std::memory_order_relaxed) == l.size())
        return uporzadkowane_.load(std::memory_order_relaxed);
    // Threads that get here at once compute the same answer for the same list.
    bool wynik = true;
    for (size_t i = 0; i < l.size() && wynik; ++i) {
        if (!l[i]) wynik = false;
        else if (i > 0 && l[i - 1] && (l[i]->BgnDate < l[i - 1]->BgnDate || l[i]->EndDate < l[i - 1]->EndDate))
            wynik = false;
    }
    uporzadkowane_.store(wynik, std::memory_order_relaxed);
    uporzadkowaneN_.store(l.size(), std::memory_order_relaxed);
    uporzadkowaneDla_.store(l.data(), std::memory_order_release);
    return wynik;
}

}  // namespace zorv
