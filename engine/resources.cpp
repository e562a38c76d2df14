/*
 * Keeps each resource's box list, supplements and occupancy list in step for the schedule's
 * engine. Every change to boxes or supplements bumps WersjaHPol through ZmianaHPol; with the list
 * sizes that gives the state (Stan) that the occupancy list and the lazily built index of boxes
 * are stamped with, and either is rebuilt when its stamp differs. Removals (UsunWpisy) take the
 * removed boxes' slots and counts off instead, so lists that were current stay current. Templates
 * snapshot Zajetosc cheaply by queueing journal entries, and competence groups may leave their
 * list unbuilt and read the sum of their workers' lists.
 */
#include "engine/resources.h"

#include <algorithm>

#include "engine/harm.h"
#include "model/calendars.h"
#include "model/production_program.h"
#include "model/production_system.h"

namespace zorv {

THZasob::~THZasob() = default;

TUzupelnienieHPola* THZasob::ZnajdzUzupelnienieHPola(const THPole* whpo) const {
    return whpo ? whpo->UzupelnienieNa(this) : nullptr;
}

// The supplement is owned by ListaUzupelnienHPol and also listed, as a raw pointer, on the box.
// With a competence whose tWlasny is set, the slot covers only the work still left: with tWlasny
// 60, 20 already used, start 100 and correction 5, the slot is [105, 145).
TUzupelnienieHPola* THZasob::DodajUzupelnienie(THPole* whpo, TKompetencja* wk, THGrupaKompetencji* whgk) {
    auto u = std::make_unique<TUzupelnienieHPola>();
    u->whPole = whpo;
    u->wHZasob = this;
    u->whGrupyKompetencji = whgk;
    TUzupelnienieHPola* up = u.get();
    // The default slot: the whole box, or the worker's own engagement time.
    if (!wk || whpo->JestPrzerwa() || wk->tWlasny == -1) {
        TTermin t;
        t.Trozp = whpo->ustalonyTRozp;
        t.Tzak = whpo->tZak;
        up->ListaZajmowanychTerminow.push_back(t);
    } else {
        int32_t a = CzasTrwaniaWykorzystany(whpo, whgk);
        // A tWlasny equal to the time already used leaves the supplement with no slot at all.
        if (wk->tWlasny != a) {
            TTermin t;
            int32_t s = SatAdd(whpo->ustalonyTRozp, wk->korektaRozpoczecia);
            t.Trozp = s;
            t.Tzak = SatAdd(s, int64_t(wk->tWlasny) - a);
            up->ListaZajmowanychTerminow.push_back(t);
        }
    }
    ListaUzupelnienHPol.push_back(std::move(u));
    whpo->ListaUzupelnien.push_back(up);
    ZmianaHPol();
    return up;
}

void THZasob::UsunUzupelnienie(THPole* whpo) {
    // The box's supplements here are on its own list too: DodajUzupelnienie lists each on
    // both sides, and moving supplements to another box moves them on both sides. They
    // are found there and erased by address, without reading every supplement here.
    auto& l = whpo->ListaUzupelnien;
    // Walks backwards so erasing at k leaves the unvisited entries below k in place.
    for (size_t k = l.size(); k-- > 0;) {
        TUzupelnienieHPola* u = l[k];
        if (!u || u->whPole != whpo || u->wHZasob != this) continue;
        auto it = std::find_if(ListaUzupelnienHPol.rbegin(), ListaUzupelnienHPol.rend(),
                               [u](const std::unique_ptr<TUzupelnienieHPola>& e) { return e.get() == u; });
        if (it == ListaUzupelnienHPol.rend()) continue;
        l.erase(std::remove(l.begin(), l.end(), u), l.end());
        // The erase drops every copy of u, possibly some below k, so k is clamped to stay inside
        // the shrunk list.
        k = std::min(k, l.size());
        // std::next(it).base() is the forward iterator to the element it points at; the erase
        // frees the supplement, so u is not read after this.
        ListaUzupelnienHPol.erase(std::next(it).base());
        ZmianaHPol();
    }
}

namespace {
// The slots a box puts on an occupancy list: its supplement's, or without one the box's own
// [start, tZak). Adding and taking off read the same slots.
template <class F>
void DlaSlotowHPola(const THPole* whpo, const TUzupelnienieHPola* u, F f) {
    if (u) {
        for (const auto& t : u->ListaZajmowanychTerminow) f(t.Trozp, t.Tzak);
    } else {
        f(whpo->ustalonyTRozp, whpo->tZak);
    }
}
}  // namespace

void THZasob::DodajDoListyZajetosci(const THPole* whpo, const TUzupelnienieHPola* wUzupHPola, ListaZajetosci& lista,
                                    int32_t ile) const {
    const bool kal = whpo->JestPrzerwa();
    DlaSlotowHPola(whpo, wUzupHPola, [&](int32_t a, int32_t b) { lista.DodajSlot(a, b, ile, kal); });
}

// Breaks take the whole capacity, other boxes one unit each: with capacity 3, a break adds 3 and
// each box 1, and intervals using at most 2 are indexed as free.
void THZasob::BudujListeZajetosci() {
    Zajetosc.Czysc(true, true);
    // Free intervals (a unit free) are indexed for the searches.
    Zajetosc.UstawProgWolnych(SatSub(Pojemnosc(), 1));
    for (THPole* p : ListaHPol)
        DodajDoListyZajetosci(p, ZnajdzUzupelnienieHPola(p), Zajetosc, p->JestPrzerwa() ? Pojemnosc() : 1);
}

// A template of the same lineage whose journal only grew queues the new entries (at 10 entries
// before and 14 now, four are queued); any other change, or the first call (dlugosc SIZE_MAX),
// copies Zajetosc whole.
void THZasob::ZapamietajWzorzec() {
    const uint64_t rodowod = Zajetosc.Rodowod();
    const auto& dziennik = Zajetosc.Dziennik();
    if (!wzorzec_) wzorzec_ = std::make_unique<Wzorzec>();
    Wzorzec& w = *wzorzec_;
    // Same lineage and journal length: nothing changed since the last template.
    if (rodowod == w.rodowod && dziennik.size() == w.dlugosc) return;
    if (rodowod == w.rodowod && dziennik.size() > w.dlugosc) {
        // Only slots were added: keep them for the replay.
        w.zaleglosci.insert(w.zaleglosci.end(), dziennik.begin() + static_cast<std::ptrdiff_t>(w.dlugosc),
                            dziennik.end());
    } else {
        w.lista = Zajetosc;
        w.zaleglosci.clear();
    }
    w.rodowod = rodowod;
    w.dlugosc = dziennik.size();
}

void THZasob::ZapomnijWzorzec() { wzorzec_.reset(); }

void THZasob::ZwolnijListyRobocze() {
    Zajetosc.Zwolnij();
    ZajetoscDla = StanHPol{0, 0, 0};  // WersjaHPol starts at 1: never the current state
    ZapomnijWzorzec();
    indeks_.reset();
}

// The queued slots are replayed into the copy on the first read, so every read returns a whole
// list; without a template, a shared empty list is returned.
const ListaZajetosci& THZasob::ListaZajetosciWzorcowa() const {
    if (!wzorzec_) {
        static const ListaZajetosci oczyszczona;
        return oczyszczona;
    }
    // Adding the same slots in the same order gives the same intervals.
    Wzorzec& w = *wzorzec_;
    for (const TWpisZajetosci& z : w.zaleglosci) w.lista.DodajSlot(z.a, z.b, z.ile, z.kalendarz);
    w.zaleglosci.clear();
    return w.lista;
}

void THZasob::DodajHPole(THPole* whpo) {
    ListaHPol.push_back(whpo);
    ZarejestrujHPole(whpo);
}

// Each resource is listed on the box once, however many times the box is on this resource.
void THZasob::ZarejestrujHPole(THPole* whpo) {
    if (!whpo) return;
    auto& l = whpo->ZasobyListujace;
    if (std::find(l.begin(), l.end(), this) == l.end()) l.push_back(this);
    if (wh) wh->MozeNieustawione(whpo);
}

// Only a box that is not placed is taken off, and only its first entry; Zajetosc is not adjusted,
// so the version bump leaves it out of date until a rebuild.
void THZasob::UsunHPoleZlist(THPole* whpo) {
    if (!whpo || whpo->Ustawione) return;
    auto it = std::find(ListaHPol.begin(), ListaHPol.end(), whpo);
    if (it == ListaHPol.end()) return;
    ListaHPol.erase(it);
    UsunUzupelnienie(whpo);
    ZmianaHPol();
}

// The units and calendar flag must match those of the addition, or the subtraction would not
// cancel it.
void THZasob::UsunZListyZajetosci(const THPole* whpo) {
    // As BudujListeZajetosci adds the box.
    const int32_t ile = whpo->JestPrzerwa() ? Pojemnosc() : 1;
    const bool kal = whpo->JestPrzerwa();
    DlaSlotowHPola(whpo, ZnajdzUzupelnienieHPola(whpo), [&](int32_t a, int32_t b) { Zajetosc.UsunSlot(a, b, ile, kal); });
}

std::atomic<size_t>* THZasob::NiezgodneListyPoUsunieciu = nullptr;

namespace {
// Checks the incrementally kept index and list; the rebuild it makes for comparison stays as the
// resource's list.
void SprawdzPoUsunieciu(THZasob& r) {
    if (!THZasob::NiezgodneListyPoUsunieciu) return;
    // The index of the boxes, when it was kept up to date, counts every entry.
    if (r.IndeksAktualny()) {
        const THZasob::IndeksHPol& ix = r.IndeksPol();
        for (const THPole* p : r.ListaHPol)
            if (!p->JestPrzerwa() &&
                ix.pola.Ile(p) != std::count(r.ListaHPol.begin(), r.ListaHPol.end(), p))
                ++*THZasob::NiezgodneListyPoUsunieciu;
    }
    ListaZajetosci zachowana = r.Zajetosc;
    r.BudujListeZajetosci();
    if (!(zachowana == r.Zajetosc)) ++*THZasob::NiezgodneListyPoUsunieciu;
}
}  // namespace

// Slots and index counts are taken off in a first pass while the supplements still exist, since
// UsunZListyZajetosci reads them; the second pass compacts ListaHPol in order and frees the
// supplements.
template <class Usunac>
void THZasob::UsunWpisy(Usunac usunac, size_t od) {
    // A list up to date with the boxes loses exactly the slots of the boxes taken off: an
    // occupancy list is a function of the multiset of its slots, so this is the list a
    // rebuild from the remaining boxes gives, at the cost of the boxes taken off. The index
    // of the boxes loses their counts likewise. (The slots are read before any supplement
    // goes.)
    const bool aktualna = ZajetoscAktualna();
    const bool indeksAktualny = IndeksAktualny();
    od = std::min(od, ListaHPol.size());
    for (size_t i = od; i < ListaHPol.size(); ++i) {
        const THPole* p = ListaHPol[i];
        if (!usunac(p)) continue;
        if (aktualna) UsunZListyZajetosci(p);
        if (indeksAktualny) OdejmijZIndeksu(p);
    }
    size_t w = od;
    for (size_t i = od; i < ListaHPol.size(); ++i) {
        THPole* p = ListaHPol[i];
        if (!usunac(p)) ListaHPol[w++] = p;
        else UsunUzupelnienie(p);
    }
    ListaHPol.resize(w);
    ZmianaHPol();
    // Restamping after ZmianaHPol marks the index and list current for the new state, so no
    // rebuild follows.
    if (indeksAktualny) indeks_->dla = Stan();
    if (aktualna) {
        SprawdzPoUsunieciu(*this);
        ZajetoscDla = Stan();
    }
}

// A box not listed here changes nothing, not even the version.
void THZasob::UsunWpisyHPola(THPole* whpo) {
    if (std::find(ListaHPol.begin(), ListaHPol.end(), whpo) == ListaHPol.end()) return;
    UsunWpisy([whpo](const THPole* p) { return p == whpo; });
}

// With a count, the scan from the end stops at the earliest of the last `ile` not-placed entries:
// with not-placed boxes at places 6 and 9 of ten and ile 2, od is 6. Finding fewer leaves od at 0,
// the whole list.
void THZasob::UsunNieUstawioneHPola(size_t ile) {
    const auto nieustawione = [](const THPole* p) { return !p->Ustawione; };
    size_t od = 0;
    if (ile != SIZE_MAX) {
        if (ile == 0) return;
        size_t znalezione = 0;
        od = ListaHPol.size();
        while (od > 0 && znalezione < ile)
            if (nieustawione(ListaHPol[--od])) ++znalezione;
    } else if (std::none_of(ListaHPol.begin(), ListaHPol.end(), nieustawione)) {
        return;
    }
    UsunWpisy(nieustawione, od);
}

// Sums tjZuzyty over this resource's supplements of every non-break box of the same process and
// order operation, in 64 bits clamped to 32.
int32_t THZasob::CzasTrwaniaWykorzystany(const THPole* whpo, const THGrupaKompetencji* whgk) const {
    if (!whpo || whpo->JestPrzerwa() || !whpo->wHProcesu) return 0;
    int64_t s = 0;
    for (const auto& p : whpo->wHProcesu->ListaHPol) {
        if (p->JestPrzerwa() || p->wOperacjiZ != whpo->wOperacjiZ) continue;
        for (const auto* u : p->ListaUzupelnien) {
            if (u->wHZasob != this) continue;
            if (whgk && u->whGrupyKompetencji != whgk) continue;
            for (const auto& t : u->ListaZajmowanychTerminow) s += t.tjZuzyty;
        }
    }
    return Clamp32(s);
}

// As CzasTrwaniaWykorzystany, but sums the lengths of type-2 slots and takes no group.
int32_t THZasob::CzasTpzWykorzystany(const THPole* whpo) const {
    if (!whpo || whpo->JestPrzerwa() || !whpo->wHProcesu) return 0;
    int64_t s = 0;
    for (const auto& p : whpo->wHProcesu->ListaHPol) {
        if (p->JestPrzerwa() || p->wOperacjiZ != whpo->wOperacjiZ) continue;
        for (const auto* u : p->ListaUzupelnien) {
            if (u->wHZasob != this) continue;
            for (const auto& t : u->ListaZajmowanychTerminow)
                if (t.Typ == 2) s += t.Dlugosc();
        }
    }
    return Clamp32(s);
}

// Counts each listed entry, so a box listed twice counts 2; breaks and their operations are not
// counted.
const THZasob::IndeksHPol& THZasob::IndeksPol() const {
    if (!indeks_) indeks_ = std::make_unique<IndeksHPol>();
    IndeksHPol& ix = *indeks_;
    if (!(ix.dla == Stan())) {
        ix.pola.Wyczysc();
        ix.operacje.Wyczysc();
        for (const THPole* p : ListaHPol) {
            if (!p || p->JestPrzerwa()) continue;
            ix.pola.Dodaj(p);
            ix.operacje.Dodaj(p->wOperacjiZ);
        }
        ix.dla = Stan();
    }
    return ix;
}

void THZasob::OdejmijZIndeksu(const THPole* whpo) const {
    if (!indeks_ || !whpo || whpo->JestPrzerwa()) return;
    indeks_->pola.Odejmij(whpo);
    indeks_->operacje.Odejmij(whpo->wOperacjiZ);
}

// An index that was already stale before the push is left stale for the next IndeksPol to rebuild;
// a break only restamps it.
void THZasob::DopiszDoIndeksu(const THPole* whpo, const StanHPol& przed) const {
    if (!indeks_ || !(indeks_->dla == przed) || !whpo) return;
    if (!whpo->JestPrzerwa()) {
        indeks_->pola.Dodaj(whpo);
        indeks_->operacje.Dodaj(whpo->wOperacjiZ);
    }
    indeks_->dla = Stan();
}

// Walking from the end lets a chain fold into its first slot: [0,5), [5,8), [8,10) of one type
// become [5,10) and then [0,10).
void THZasob::ZlaczTerminyStykajaceSie() {
    ZmianaHPol();
    for (auto& u : ListaUzupelnienHPol) {
        auto& l = u->ListaZajmowanychTerminow;
        std::stable_sort(l.begin(), l.end(), [](const TTermin& a, const TTermin& b) { return a.Trozp < b.Trozp; });
        for (size_t i = l.size(); i-- > 1;) {
            if (l[i].Trozp == l[i - 1].Tzak && l[i].Typ == l[i - 1].Typ) {
                l[i - 1].Tzak = l[i].Tzak;
                l[i - 1].tjZuzyty = SatAdd(l[i - 1].tjZuzyty, l[i].tjZuzyty);
                l.erase(l.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
    }
}

// ------------------------------------------------------------------ THStanowisko

THStanowisko::THStanowisko(TStanowisko* ws) : wStanowiska(ws) {
    if (ws) Id = "hs" + ws->Id;
}

// Copies only the status fields, the static workstation and the Id; boxes, supplements, lists and
// wh start empty.
THStanowisko::THStanowisko(const THStanowisko& wzor, int)
    : Wstrzymane(wzor.Wstrzymane), WstrzymaneDo(wzor.WstrzymaneDo), wStanowiska(wzor.wStanowiska),
      cecha1(wzor.cecha1), cecha2(wzor.cecha2), cecha3(wzor.cecha3) {
    Id = wzor.Id;
}

int32_t THStanowisko::Pojemnosc() const { return wStanowiska ? wStanowiska->Pojemnosc : 1; }
TKalendarz* THStanowisko::Kalendarz() const { return wStanowiska ? wStanowiska->wKalendarza : nullptr; }

// Unlike UsunHPoleZlist, leaves Zajetosc current by rebuilding it whole.
void THStanowisko::UsunHPoleZlisty(THPole* whpo) {
    UsunHPoleZlist(whpo);
    BudujListeZajetosci();
}

// ------------------------------------------------------------------ THPracownik

THPracownik::THPracownik(TPracownik* wp) : wPracownika(wp) {
    if (wp) Id = "hp" + wp->Id;
    Zajetosc.Czysc(true, false);
}

int32_t THPracownik::Pojemnosc() const { return wPracownika ? wPracownika->Pojemnosc : 1; }
TKalendarz* THPracownik::Kalendarz() const { return wPracownika ? wPracownika->wKalendarza : nullptr; }

// ------------------------------------------------------------------ THGrupaKompetencji

THGrupaKompetencji::THGrupaKompetencji(TGrupaKompetencji* wgk) : wGrupyKompetencji(wgk) {
    if (wgk) Id = "hg" + wgk->Id;
    Zajetosc.Czysc(true, true);
}

// Holds for an empty group, and null workers do not count against it.
bool THGrupaKompetencji::ListaJestSumaPracownikow() const {
    return std::all_of(ListaHPracownikow.begin(), ListaHPracownikow.end(),
                       [](const THPracownik* p) { return !p || p->Pojemnosc() == 1; });
}

// The schedule is told so that it can refresh the group's view and template.
void THGrupaKompetencji::OdlozListe() {
    Zajetosc = ListaZajetosci();
    Widok.reset();
    ListaOdlozona = true;
    if (wh) wh->ZmianaZajetosciGrupy(this);
}

void THGrupaKompetencji::ZwolnijListyRobocze() {
    THZasob::ZwolnijListyRobocze();
    Widok.reset();
    ListaOdlozona = false;
    wzorzecZPracownikow_ = false;
    wzorzecSumy_.reset();
}

// While the list is deferred, the template is the sum of the workers' templates; entering that
// mode forgets the own copy, so when the list is built again the next ZapamietajWzorzec copies
// Zajetosc whole.
void THGrupaKompetencji::ZapamietajWzorzecGrupy() {
    if (ListaOdlozona) {
        if (!wzorzecZPracownikow_) ZapomnijWzorzec();
        wzorzecZPracownikow_ = true;
        return;
    }
    if (wzorzecZPracownikow_) {
        wzorzecZPracownikow_ = false;
        wzorzecSumy_.reset();
    }
    ZapamietajWzorzec();
}

// The sum is built on every read and replaces the previous one, so a reference from an earlier
// call no longer holds.
const ListaZajetosci& THGrupaKompetencji::ListaZajetosciWzorcowa() const {
    if (!wzorzecZPracownikow_) return THZasob::ListaZajetosciWzorcowa();
    std::vector<const ListaZajetosci*> listy;
    listy.reserve(ListaHPracownikow.size());
    for (const THPracownik* p : ListaHPracownikow)
        if (p) listy.push_back(&p->ListaZajetosciWzorcowa());
    wzorzecSumy_ = std::make_unique<ListaZajetosci>(WidokZajetosci::Suma(listy).Zbuduj());
    return *wzorzecSumy_;
}

// Only a deferred list with no view asks the schedule for a fresh view; otherwise the view, or a
// view over Zajetosc, is returned.
WidokZajetosci THGrupaKompetencji::WidokDoOdczytu() {
    if (!Widok && ListaOdlozona && wh) wh->OdswiezWidokGrupy(this);
    return Widok ? *Widok : WidokZajetosci(&Zajetosc);
}

// Each worker box adds one unit, breaks included, through the worker's own supplement; the view is
// dropped so the placement reads the built Zajetosc.
void THGrupaKompetencji::BudujListeZajetosci() {
    ListaOdlozona = false;
    Zajetosc.Czysc(true, true);
    for (THPracownik* pr : ListaHPracownikow)
        for (THPole* p : pr->ListaHPol) pr->DodajDoListyZajetosci(p, pr->ZnajdzUzupelnienieHPola(p), Zajetosc, 1);
    Widok.reset();
    if (wh) wh->ZmianaZajetosciGrupy(this);
}

}  // namespace zorv
