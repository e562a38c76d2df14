// The production system: resources, competence groups and competences, setup
// matrices, lookups, and the break lists and break boxes of every resource.
#include "model/production_system.h"

#include <algorithm>
#include <cstdint>

#include <stdexcept>

#include "model/production_program.h"
#include "util/random.h"
#include "util/run_control.h"

namespace zorv {

namespace {

// ZASOB::DodajOkres with a template, numbered by num ("Prz" + number).
TOkres* DodajKopieOkresu(const TOkres& w, ListaOkresow& doListy, NumeratorInstancji& num, const PodstawaCzasu& pc) {
    // Numbers come from the caller's numerator rather than a scan of the list, so filling a list
    // of n periods stays linear; the name is copied explicitly after KopiujZ.
    auto p = std::make_unique<TOkres>();
    p->NrInstancji = num.Nastepny();
    p->Id = "Prz" + std::to_string(p->NrInstancji);
    p->KopiujZ(w, pc);
    p->Nazwa = w.Nazwa;
    doListy.push_back(std::move(p));
    return doListy.back().get();
}

std::string TakNie(bool b) { return b ? "Tak" : "Nie"; }

}  // namespace

// ================================================================ constructors

ZASOB::ZASOB() = default;
ZASOB::~ZASOB() = default;

// The object is not yet in the list when numbered, so it takes the smallest number the list leaves
// free; without a system it keeps its default number and Id.
TStanowisko::TStanowisko(const TSystemProdukcyjny* numerujW) {
    // Batch capacity starts at 1 and is unbounded above (MaxInt).
    PojemnoscWsaduMin = 1;
    PojemnoscWsaduMax = MaxInt;
    if (numerujW) {
        NrInstancji = NajmniejszyWolnyNrInstancji(numerujW->ListaStanowisk);
        Id = "M" + std::to_string(NrInstancji);
    }
}

TPracownik::TPracownik(const TSystemProdukcyjny* numerujW) {
    Pojemnosc = 1;
    if (numerujW) {
        NrInstancji = NajmniejszyWolnyNrInstancji(numerujW->ListaPracownikow);
        Id = "Pr" + std::to_string(NrInstancji);
    }
}

TPracownik::~TPracownik() = default;

TGrupaKompetencji::TGrupaKompetencji(const TSystemProdukcyjny* numerujW) {
    Nazwa = "Gr. Kompetencji";
    if (numerujW) {
        NrInstancji = NajmniejszyWolnyNrInstancji(numerujW->ListaGrupKompetencji);
        Id = "GrPr" + std::to_string(NrInstancji);
    }
    // Same packing as a 0xRRGGBB value: each Random(256) draw goes into its own byte, red highest.
    const Kolor r = static_cast<Kolor>(Random(256));
    const Kolor g = static_cast<Kolor>(Random(256));
    const Kolor b = static_cast<Kolor>(Random(256));
    KolorNaGancie = (r << 16) | (g << 8) | b;
}

TKompetencja::TKompetencja(const TSystemProdukcyjny* numerujW) {
    // Numbered over the system's group list so that a new competence gets a number no
    // group uses yet; the adding operations renumber it within the list they add to.
    if (numerujW) {
        NrInstancji = NajmniejszyWolnyNrInstancji(numerujW->ListaGrupKompetencji);
        Id = "Kp" + std::to_string(NrInstancji);
    }
}

// ================================================================ ZASOB

TSystemProdukcyjny& ZASOB::System() const {
    // Every period and break method that needs the time base comes through here, so a resource not
    // attached to a system fails with logic_error instead of dereferencing null.
    if (!wSystemu) throw std::logic_error("Zasób " + Id + " nie należy do systemu produkcyjnego");
    return *wSystemu;
}

TOkres* ZASOB::DodajOkres(const TOkres* wt0, ListaOkresow& doListy) {
    auto p = std::make_unique<TOkres>();
    p->NadajNrInstancjiObiektowi(doListy);
    const std::string n = std::to_string(p->NrInstancji);
    p->Id = "Prz" + n;
    // System() is called before the branch, so even a copy from a template needs the resource to
    // belong to a system.
    const PodstawaCzasu& pc = System().Podstawa;
    if (wt0) {
        p->KopiujZ(*wt0, pc);
        p->Nazwa = wt0->Nazwa;
    } else {
        // Without a template the period is negative and empty, from 0 to 0, named after its
        // number, e.g. Przerwa 4.
        p->Pozytywny = false;
        p->SetPoczatekInt(0, pc);
        p->SetKoniecInt(0, pc);
        p->Nazwa = "Przerwa " + n;
    }
    doListy.push_back(std::move(p));
    return doListy.back().get();
}

void ZASOB::SumowanieOkresow(ListaOkresow& listaOkr, const PodstawaCzasu& pc) {
    SumowanieOkresowZSeparatorem(listaOkr, "/", pc);
}

void ZASOB::Przerwy_UsunWszystkie() {
    // PrzerwyWgStartu holds raw pointers into ListaPrzerw, so the two are always cleared together.
    PrzerwyWgStartu.clear();
    ListaPrzerw.clear();
    // The break counter lives in the program: clearing one resource restarts B. numbering for
    // breaks added afterwards on any resource.
    if (wSystemu && wSystemu->wProgramu) wSystemu->wProgramu->LiczbaInstancjiPrzerw = 0;
}

TPrzerwa* ZASOB::Przerwy_Dodaj(TStanowisko* ws, int32_t tRozp, int32_t tTrwania, const std::string& opis,
                               Kolor kolor) {
    auto przerwa = std::make_unique<TPrzerwa>();
    // Ids B.1, B.2, ... are given only when the resource sits in a system with a program;
    // otherwise the Id stays default.
    if (wSystemu && wSystemu->wProgramu)
        przerwa->Id = "B." + std::to_string(++wSystemu->wProgramu->LiczbaInstancjiPrzerw);
    przerwa->wStanowiska = ws;
    przerwa->t = tTrwania;
    przerwa->Opis = opis;
    przerwa->KolorNaGancie = kolor;
    przerwa->tRozp = tRozp;
    // The end is start plus duration through SatAdd: start 100 and duration 60 give tZak 160.
    przerwa->tZak = SatAdd(tRozp, tTrwania);
    // The raw pointer is taken before the move; the unique_ptr transfer keeps the object in place,
    // so the entry stays valid.
    PrzerwyWgStartu.push_back(przerwa.get());
    ListaPrzerw.push_back(std::move(przerwa));
    return ListaPrzerw.back().get();
}

void ZASOB::UtworzPrzerwyZeZbiorczej(TStanowisko* ws, Kolor kolor) {
    if (ListaOkresowNZbiorcza.empty()) return;
    SumowanieOkresow(ListaOkresowNZbiorcza, System().Podstawa);
    for (const auto& p : ListaOkresowNZbiorcza) {
        // The length is taken in 64 bits so EndDate - BgnDate cannot overflow; a period of zero or
        // negative length gives no break, and Clamp32 narrows the rest back to 32 bits, so BgnDate
        // 100 and EndDate 160 become a break at 100 lasting 60.
        const int64_t trwanie = static_cast<int64_t>(p->EndDate) - p->BgnDate;
        if (trwanie <= 0) continue;
        Przerwy_Dodaj(ws, p->BgnDate, Clamp32(trwanie), p->Nazwa, kolor);
    }
}

// ================================================================ TStanowisko

void TStanowisko::SumowanieKalendarzaZPrzerwami(ObslugaObliczen* obsluga) {
    if (obsluga && obsluga->LogWlaczony()) obsluga->LogCzas("SumowanieKalendarzaZPrzerwami: " + Opis());
    // Old breaks and the old collective list go first, so when BladDanych is thrown for a missing
    // calendar the workstation is left with no breaks.
    Przerwy_UsunWszystkie();
    ListaOkresowNZbiorcza.clear();
    if (!wKalendarza) throw BladDanych("Stanowisko " + Id + " nie ma kalendarza");
    NumeratorInstancji num;  // the list is empty: numbers 1, 2, ... as DodajOkres gives them
    ListaOkresowNZbiorcza.reserve(wKalendarza->ListaOkresowNegatywnych.size() + ListaOkresowN.size());
    const PodstawaCzasu& pc = System().Podstawa;
    // Calendar periods are copied unconditionally; the workstation's own periods only when they
    // have positive length (BgnDate < EndDate).
    for (const auto& w : wKalendarza->ListaOkresowNegatywnych) DodajKopieOkresu(*w, ListaOkresowNZbiorcza, num, pc);
    for (const auto& w : ListaOkresowN)
        if (w->BgnDate < w->EndDate) DodajKopieOkresu(*w, ListaOkresowNZbiorcza, num, pc);
    // Breaks are tied to this workstation and take its calendar's colour; they stay in the order
    // the merged list gives them.
    UtworzPrzerwyZeZbiorczej(this, wKalendarza->KolorNaGancie);
}

std::string TStanowisko::Opis() const {
    // The description names the calendar; without one we write an empty name rather
    // than fail (descriptions serve diagnostics only).
    return Id + ", Nazwa: " + Nazwa + ", Kod: " + Kod + ", Gniazdo: " + Workcenter +
           ", Kalendarz: " + (wKalendarza ? wKalendarza->Nazwa.str() : std::string()) +
           ", Pojemność: " + std::to_string(Pojemnosc) + ", Wydajność: " + std::to_string(Wydajnosc) + "%";
}

// ================================================================ TPracownik

TKompetencja* TPracownik::DodajKompetencje(TPracownik* wPr, TGrupaKompetencji* wgk, int32_t liczbaLubPrior) {
    auto k = std::make_unique<TKompetencja>(nullptr);  // numbered here, over the worker's list
    // The smallest number no competence of the list carries, kept by a numerator while
    // competences are only appended.
    const TKompetencja* ostatnia = ListaKompetencji.empty() ? nullptr : ListaKompetencji.back().get();
    // The cached numerator is reused only while the list keeps the size and last element recorded
    // after the previous add; a first call, a removal or any other change rebuilds it from the
    // list. With competences 1 and 2 only appended, the next one gets 3.
    if (!numeratorKompetencji_ || numeratorKompetencjiRozmiar_ != ListaKompetencji.size() ||
        numeratorKompetencjiOstatnia_ != ostatnia)
        numeratorKompetencji_ = NumeratorInstancji::Z(ListaKompetencji);
    k->NrInstancji = numeratorKompetencji_->Nastepny();
    k->Id = "Kp" + std::to_string(k->NrInstancji);
    // wPr is stored as given and need not be this worker; the competence is not entered in the
    // group's list here.
    k->wPracownika = wPr;
    k->wGrupyKompetencji = wgk;
    k->LiczbaLubPriorytet = liczbaLubPrior;
    k->LiczbaLubPriorytetMin = liczbaLubPrior;
    k->LiczbaLubPriorytetMax = liczbaLubPrior;
    ListaKompetencji.push_back(std::move(k));
    // The size and last element recorded here are what the next call compares against.
    numeratorKompetencjiRozmiar_ = ListaKompetencji.size();
    numeratorKompetencjiOstatnia_ = ListaKompetencji.back().get();
    return ListaKompetencji.back().get();
}

int32_t TPracownik::MaKompetencje(const TGrupaKompetencji* wgk) const {
    const TKompetencja* k = KompetencjaByWGrupyKompetencji(wgk);
    // -1 means no competence for that group; otherwise the stored number or priority is returned.
    return k ? k->LiczbaLubPriorytet : -1;
}

TKompetencja* TPracownik::KompetencjaByWGrupyKompetencji(const TGrupaKompetencji* wgk) const {
    for (const auto& k : ListaKompetencji)
        if (k->wGrupyKompetencji == wgk) return k.get();
    return nullptr;
}

void TPracownik::SumowanieKalendarzaZPrzerwami() {
    Przerwy_UsunWszystkie();
    ListaOkresowNZbiorcza.clear();
    // As for a workstation, the clearing above happens before this check, so a missing calendar
    // leaves the worker without breaks.
    if (!wKalendarza) throw BladDanych("Pracownik " + Id + " nie ma kalendarza");
    NumeratorInstancji num;
    ListaOkresowNZbiorcza.reserve(wKalendarza->ListaOkresowNegatywnych.size());
    const PodstawaCzasu& pc = System().Podstawa;
    for (const auto& w : wKalendarza->ListaOkresowNegatywnych) DodajKopieOkresu(*w, ListaOkresowNZbiorcza, num, pc);
    // A worker has no own periods: only the calendar's negative periods become breaks, with no
    // workstation attached.
    UtworzPrzerwyZeZbiorczej(nullptr, wKalendarza->KolorNaGancie);
    // Breaks are ordered by start; stable_sort keeps breaks with equal starts in the order they
    // were added.
    std::stable_sort(PrzerwyWgStartu.begin(), PrzerwyWgStartu.end(),
                     [](const TPrzerwa* a, const TPrzerwa* b) { return a->tRozp < b->tRozp; });
}

std::string TPracownik::Opis() const {
    return Id + ", Nazwa: " + Nazwa + ", Kod: " + Kod + ", Gniazdo: " + Workcenter +
           ", Kalendarz: " + (wKalendarza ? wKalendarza->Nazwa.str() : std::string()) +
           ", Pojemność: " + std::to_string(Pojemnosc) +
           ", Kompetencje: " + std::to_string(ListaKompetencji.size());
}

// ================================================================ groups and competences

std::string TGrupaKompetencji::Opis() const {
    return Id + ", Nazwa: " + Nazwa + ", Kod: " + Kod + ", Zależna: " + TakNie(Zalezna) +
           ", Zasób nadrzędny: " + (ZasobNadrzedny ? ZasobNadrzedny->Id : std::string()) +
           ", Liczba kompetencji: " + std::to_string(ListaKompetencji.size());
}

std::string TKompetencja::Opis() const {
    return Id + ", Pracownik: " + (wPracownika ? wPracownika->Id : std::string()) +
           ", Grupa: " + (wGrupyKompetencji ? wGrupyKompetencji->Id : std::string()) +
           ", Liczba/priorytet: " + std::to_string(LiczbaLubPriorytet) + " (" +
           std::to_string(LiczbaLubPriorytetMin) + "-" + std::to_string(LiczbaLubPriorytetMax) + ")" +
           ", tWlasny: " + std::to_string(tWlasny) + ", tpzWlasny: " + std::to_string(tpzWlasny);
}

// ================================================================ setup matrices

TGrupaTpz* TMacierzTpz::DodajGrupeTpz() {
    // Each group's ListaRelacjiTpz holds the relations ending at that group, entry i coming from
    // group i. Adding a third group: G3 gets RTpz1, RTpz2, RTpz3 from G1, G2 and G3 with setup 1,
    // and G1 and G2 each get one relation from G3 with setup 3, Ids RTpz1 and RTpz2.
    ListaGrupTpz.push_back(std::make_unique<TGrupaTpz>());
    TGrupaTpz* nowa = ListaGrupTpz.back().get();
    // Id and indeksGrupy follow the position at adding time: the third group is GTpz3 with index
    // 2.
    nowa->Id = "GTpz" + std::to_string(ListaGrupTpz.size());
    nowa->indeksGrupy = static_cast<int32_t>(ListaGrupTpz.size() - 1);
    for (size_t i = 0; i < ListaGrupTpz.size(); ++i) {
        TGrupaTpz* T = ListaGrupTpz[i].get();
        const std::string id = "RTpz" + std::to_string(i + 1);
        auto doNowej = std::make_unique<TRelacjaTpz>();  // T -> nowa
        doNowej->Id = id;
        doNowej->wGrupyZ = T;
        doNowej->wGrupyDo = nowa;
        doNowej->Tpz = 1;
        nowa->ListaRelacjiTpz.push_back(std::move(doNowej));
        // The self relation is added once, to the new group's list only.
        if (T != nowa) {
            auto zNowej = std::make_unique<TRelacjaTpz>();  // nowa -> T
            zNowej->Id = id;
            zNowej->wGrupyZ = nowa;
            zNowej->wGrupyDo = T;
            zNowej->Tpz = 3;
            T->ListaRelacjiTpz.push_back(std::move(zNowej));
        }
    }
    return nowa;
}

void TMacierzTpz::UsunGrupe(int index) {
    // An out-of-range index is ignored.
    if (index < 0 || static_cast<size_t>(index) >= ListaGrupTpz.size()) return;
    const TGrupaTpz* usuwana = ListaGrupTpz[static_cast<size_t>(index)].get();
    for (const auto& g : ListaGrupTpz) {
        auto& l = g->ListaRelacjiTpz;
        // Each list loses only its last relation coming from the deleted group, found from the
        // back; the deleted group's own list is trimmed too before the group is erased.
        for (size_t i = l.size(); i-- > 0;) {
            if (l[i]->wGrupyZ == usuwana) {
                l.erase(l.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        }
    }
    ListaGrupTpz.erase(ListaGrupTpz.begin() + index);
}

// ================================================================ TSystemProdukcyjny

TSystemProdukcyjny::TSystemProdukcyjny() = default;
TSystemProdukcyjny::~TSystemProdukcyjny() { Czyszczenie(); }

void TSystemProdukcyjny::Czyszczenie() {
    // Workers, whose competences point to groups, are cleared before the groups; the Id indexes
    // are invalidated because the lists they snapshot are gone.
    ListaMacierzyTpz.clear();
    ListaPracownikow.clear();
    ListaGrupKompetencji.clear();
    ListaStanowisk.clear();
    UniewaznijIndeksy();
}

TStanowisko* TSystemProdukcyjny::DodajStanowisko(const TStanowisko* ws0, TKalendarz* wk) {
    auto s = std::make_unique<TStanowisko>(this);  // numbered over this system's list
    s->wSystemu = this;
    // When a template is given, its calendar replaces wk below.
    if (wk) s->wKalendarza = wk;
    if (ws0) {
        s->Nazwa = ws0->Nazwa;
        s->Kod = ws0->Kod;
        s->Workcenter = ws0->Workcenter;
        s->wKalendarza = ws0->wKalendarza;
        s->Pojemnosc = ws0->Pojemnosc;
        s->PojemnoscWsaduMin = ws0->PojemnoscWsaduMin;
        s->PojemnoscWsaduMax = ws0->PojemnoscWsaduMax;
        s->BuforWyjsciowy = ws0->BuforWyjsciowy;
        s->BuforCzasowyPrzed = ws0->BuforCzasowyPrzed;
        s->BuforCzasowyPo = ws0->BuforCzasowyPo;
    }
    TStanowisko* wynik = s.get();
    ListaStanowisk.push_back(std::move(s));
    // A copy is moved right after its template, a new workstation stays at the end; the Id index
    // adds an appended element on its next lookup, while a move into the middle makes it rebuild.
    if (ws0) MoveLastAfter(ListaStanowisk, ws0);
    return wynik;
}

TPracownik* TSystemProdukcyjny::DodajPracownika(const TPracownik* wp0, TKalendarz* wk) {
    auto p = std::make_unique<TPracownik>(this);
    p->wSystemu = this;
    if (wk) p->wKalendarza = wk;
    if (wp0) {
        p->Nazwa = wp0->Nazwa;
        p->Kod = wp0->Kod;
        p->Workcenter = wp0->Workcenter;
        p->wKalendarza = wp0->wKalendarza;
        p->Pojemnosc = wp0->Pojemnosc;
        p->BuforCzasowyPrzed = wp0->BuforCzasowyPrzed;
        p->BuforCzasowyPo = wp0->BuforCzasowyPo;
        // Each competence is copied with its group and also entered in that group's list; min and
        // max are copied after DodajKompetencje has set both to the current value.
        for (const auto& k0 : wp0->ListaKompetencji) {
            TKompetencja* k = p->DodajKompetencje(p.get(), k0->wGrupyKompetencji, k0->LiczbaLubPriorytet);
            k->tWlasny = k0->tWlasny;
            k->tpzWlasny = k0->tpzWlasny;
            k->LiczbaLubPriorytetMin = k0->LiczbaLubPriorytetMin;
            k->LiczbaLubPriorytetMax = k0->LiczbaLubPriorytetMax;
            if (k->wGrupyKompetencji) k->wGrupyKompetencji->ListaKompetencji.push_back(k);
        }
    }
    TPracownik* wynik = p.get();
    ListaPracownikow.push_back(std::move(p));
    if (wp0) MoveLastAfter(ListaPracownikow, wp0);
    return wynik;
}

TGrupaKompetencji* TSystemProdukcyjny::DodajGrupeKompetencji(const TGrupaKompetencji* wgp0) {
    // The smallest free instance number over the list, as the constructor gives it, kept by
    // a numerator while groups are only appended (a plant has one group per operation
    // group: a scan of the list per group would be quadratic).
    auto g = std::make_unique<TGrupaKompetencji>(nullptr);
    const TGrupaKompetencji* ostatni = ListaGrupKompetencji.empty() ? nullptr : ListaGrupKompetencji.back().get();
    if (!numeratorGrup_ || numeratorGrupRozmiar_ != ListaGrupKompetencji.size() || numeratorGrupOstatni_ != ostatni)
        numeratorGrup_ = NumeratorInstancji::Z(ListaGrupKompetencji);
    g->NrInstancji = numeratorGrup_->Nastepny();
    g->Id = "GrPr" + std::to_string(g->NrInstancji);
    if (wgp0) {
        g->Nazwa = wgp0->Nazwa;
        g->Kod = wgp0->Kod;
        g->KolorNaGancie = wgp0->KolorNaGancie;
    }
    TGrupaKompetencji* wynik = g.get();
    ListaGrupKompetencji.push_back(std::move(g));
    if (wgp0) MoveLastAfter(ListaGrupKompetencji, wgp0);
    // The recorded last element is whatever ends the list after the move, so a following plain
    // append still matches and keeps the numerator.
    numeratorGrupRozmiar_ = ListaGrupKompetencji.size();
    numeratorGrupOstatni_ = ListaGrupKompetencji.back().get();
    return wynik;
}

TMacierzTpz* TSystemProdukcyjny::DodajMacierzTpz(const std::string& n, int rozmiar) {
    auto m = std::make_unique<TMacierzTpz>();
    // Numbered by a scan of the matrix list; Id and name both take n, and a rozmiar of zero or
    // less gives a matrix without groups.
    m->NrInstancji = NajmniejszyWolnyNrInstancji(ListaMacierzyTpz);
    m->Id = n;
    m->Nazwa = n;
    for (int i = 0; i < rozmiar; ++i) m->DodajGrupeTpz();
    ListaMacierzyTpz.push_back(std::move(m));
    return ListaMacierzyTpz.back().get();
}

// ---------------------------------------------------------------- lookups

template <typename T>
void TSystemProdukcyjny::IndeksId<T>::Przebuduj(const std::vector<std::unique_ptr<T>>& lista) {
    // Maps each Id to its first position and snapshots every pointer, null ones included, so
    // Synchronizuj can compare element by element.
    mapa_.clear();
    mapa_.reserve(lista.size());
    wskazniki_.clear();
    wskazniki_.reserve(lista.size());
    for (size_t i = 0; i < lista.size(); ++i) {
        wskazniki_.push_back(lista[i].get());
        if (lista[i]) mapa_.emplace(lista[i]->Id, i);  // emplace keeps the first position
    }
    // The last element's Id is recorded to catch an Id set right after a lookup that already
    // indexed the default one.
    idOstatniego_ = (!lista.empty() && lista.back()) ? lista.back()->Id : std::string();
    wazny_ = true;
}

template <typename T>
void TSystemProdukcyjny::IndeksId<T>::Synchronizuj(const std::vector<std::unique_ptr<T>>& lista) {
    const size_t n = lista.size(), m = wskazniki_.size();
    // An invalidated index or a shrunken list is rebuilt outright.
    if (!wazny_ || n < m) return Przebuduj(lista);
    // The element that was last when indexed: same object, same Id? (Ids are set right
    // after adding, possibly after a lookup that already indexed the default Id.)
    if (m > 0) {
        const T* e = lista[m - 1].get();
        if (e != wskazniki_[m - 1] || !e || e->Id != idOstatniego_) return Przebuduj(lista);
    }
    if (n == m) return;
    // The list grew: appended elements are indexed incrementally when the indexed part is
    // unchanged (an insertion in the middle shifts it and forces a rebuild).
    for (size_t i = 0; i < m; ++i)
        if (lista[i].get() != wskazniki_[i]) return Przebuduj(lista);
    // Indexed 3 elements, list now 5 with the first 3 unchanged: positions 3 and 4 are added
    // without a rebuild.
    for (size_t i = m; i < n; ++i) {
        wskazniki_.push_back(lista[i].get());
        if (lista[i]) mapa_.emplace(lista[i]->Id, i);
    }
    idOstatniego_ = lista.back() ? lista.back()->Id : std::string();
}

template <typename T>
T* TSystemProdukcyjny::IndeksId<T>::Znajdz(const std::vector<std::unique_ptr<T>>& lista, const std::string& id) {
    Synchronizuj(lista);
    for (int proba = 0; proba < 2; ++proba) {
        auto it = mapa_.find(id);
        // A miss is returned without a rebuild; only a hit that fails the position, pointer and Id
        // check triggers one, and the second pass answers from the fresh index.
        if (it == mapa_.end()) return nullptr;
        const size_t pos = it->second;
        if (pos < lista.size() && lista[pos] && lista[pos].get() == wskazniki_[pos] && lista[pos]->Id == id)
            return lista[pos].get();
        Przebuduj(lista);  // the hit failed its check: the index was stale
    }
    return nullptr;
}

TStanowisko* TSystemProdukcyjny::StanowiskoById(const std::string& id, bool /*infoOBraku*/) const {
    // Interactive mode shows a message on a miss when asked; library mode does not.
    return indeksStanowisk_.Znajdz(ListaStanowisk, id);
}

TPracownik* TSystemProdukcyjny::PracownikById(const std::string& id, bool /*infoOBraku*/) const {
    return indeksPracownikow_.Znajdz(ListaPracownikow, id);
}

void TSystemProdukcyjny::UniewaznijIndeksy() const {
    indeksStanowisk_.Uniewaznij();
    indeksPracownikow_.Uniewaznij();
}

// All workstations with the code, in list order; an empty vector when none matches.
std::vector<TStanowisko*> TSystemProdukcyjny::StanowiskaByKod(const std::string& kod, bool /*infoOBraku*/) const {
    std::vector<TStanowisko*> wynik;
    for (const auto& s : ListaStanowisk)
        if (s->Kod == kod) wynik.push_back(s.get());
    return wynik;
}

TGrupaKompetencji* TSystemProdukcyjny::GrupaKompetencjiByNameOrId(const std::string& nazwa,
                                                                  const std::string& id) const {
    // Two empty keys return null before the empty-list check; otherwise an empty list is a data
    // error. A non-empty name wins, and the id is used only when the name is empty.
    if (nazwa.empty() && id.empty()) return nullptr;
    if (ListaGrupKompetencji.empty())
        throw BladDanych("TSystemProdukcyjny.GrupaKompetencjiByName - lista grup kompetencji jest pusta: " + nazwa +
                         "/" + id);
    if (!nazwa.empty()) {
        for (const auto& g : ListaGrupKompetencji)
            if (g->Nazwa == nazwa) return g.get();
    } else {
        for (const auto& g : ListaGrupKompetencji)
            if (g->Id == id) return g.get();
    }
    return nullptr;
}

// ---------------------------------------------------------------- breaks

bool TSystemProdukcyjny::TworzenieListyPrzerw(ObslugaObliczen* obsluga) {
    // All workstations first, then all workers; a resource without a calendar throws BladDanych
    // out of here, leaving earlier resources with their new breaks and later ones untouched, and
    // true is returned whenever the loops finish.
    for (const auto& s : ListaStanowisk) s->SumowanieKalendarzaZPrzerwami(obsluga);
    for (const auto& p : ListaPracownikow) p->SumowanieKalendarzaZPrzerwami();
    return true;
}

}  // namespace zorv
