// Algorithm base and priority rules.
#include "knowledge/algorithms.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <numeric>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "engine/harm.h"
#include "engine/resources.h"
#include "engine/schedule.h"
#include "knowledge/criteria.h"
#include "knowledge/events.h"
#include "knowledge/history.h"
#include "knowledge/improving_search.h"
#include "knowledge/indicators.h"
#include "knowledge/search_support.h"
#include "model/calendars.h"
#include "model/production_program.h"
#include "model/production_system.h"
#include "util/random.h"

namespace zorv {

// ------------------------------------------------------------------ measures

int64_t CzasNormatywnyProcesu(const THProces& p) {
    int64_t s = 0;
    for (const auto& b : p.ListaHPol) s += b->tTrwaniaNormatywny(false);
    return s;
}

int64_t CzasNormatywnyZlecenia(const THZlecenie& z) {
    int64_t s = 0;
    for (const auto& p : z.ListaHProcesow) s += CzasNormatywnyProcesu(*p);
    return s;
}

float IndeksGupty(const THProces* p) {
    if (!p || p->ListaHPol.size() < 2) return 0.0f;
    const auto& l = p->ListaHPol;
    auto g = [&](size_t i) { return int64_t(l[i]->tzGupt()); };
    int64_t m = g(0) + g(1);
    for (size_t k = 1; k + 1 < l.size(); ++k) {
        int64_t para = g(k) + g(k + 1);
        if (para < m && para > 0) m = para;
    }
    if (m == 0) return 0.0f;
    const float e = g(0) < g(l.size() - 1) ? -1.0f : 1.0f;
    return e / static_cast<float>(m);
}

float IndeksPalmera(const THProces* p) {
    if (!p || !p->wh || !p->wh->Kontekst().System) return 0.0f;
    const auto& st = p->wh->Kontekst().System->ListaStanowisk;
    const int64_t W = static_cast<int64_t>(st.size());
    float s = 0;
    for (int64_t a = 1; a <= W; ++a) {
        const TStanowisko* ws = st[static_cast<size_t>(W - a)].get();
        const THPole* b = p->HPole(ws->Id);
        if (!b || !b->wWariantu) continue;
        // Accumulated in single precision, each addition rounded once.
        s = static_cast<float>(static_cast<double>(s) + static_cast<double>((W - 2 * a + 1) * b->wWariantu->t));
    }
    return s;
}

int32_t PozycjaZleceniaWProgramie(const TProgramProdukcji& program, const TZlecenieProd* z) {
    const auto& l = program.ListaZlecenP;
    for (size_t i = 0; i < l.size(); ++i)
        if (l[i].get() == z) return static_cast<int32_t>(i);
    return -1;
}

namespace {

template <class T>
int Porownaj(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

int IndeksProcesuT(const THProces* p) {
    const TProcesTech* pt = p && p->wProcesuZ ? p->wProcesuZ->wProcesuT : nullptr;
    if (!p || !p->wh || !p->wh->Kontekst().Program) return -1;
    const auto& l = p->wh->Kontekst().Program->ListaProcesowT;
    for (size_t i = 0; i < l.size(); ++i)
        if (l[i].get() == pt) return static_cast<int>(i);
    return -1;
}

int IndeksProcesuWZleceniu(const THProces* p) {
    if (!p || !p->wProcesuZ) return -1;
    const TZlecenieProd* z = p->wHZlecenia && p->wHZlecenia->wZleceniaP ? p->wHZlecenia->wZleceniaP
                                                                        : p->wProcesuZ->wZleceniaP;
    if (!z) return -1;
    const auto& l = z->ListaProcesowZ;
    for (size_t i = 0; i < l.size(); ++i)
        if (l[i].get() == p->wProcesuZ) return static_cast<int>(i);
    return -1;
}

int32_t RelDateProcesu(const THProces* p) { return p && p->wProcesuZ ? p->wProcesuZ->RelDate : 0; }

int KompIndeksPTRosnaco(const THProces* a, const THProces* b) { return Porownaj(IndeksProcesuT(a), IndeksProcesuT(b)); }
int KompIndeksPTMalejaco(const THProces* a, const THProces* b) { return Porownaj(IndeksProcesuT(b), IndeksProcesuT(a)); }
int KompIndeksZRosnaco(const THProces* a, const THProces* b) {
    return Porownaj(IndeksProcesuWZleceniu(a), IndeksProcesuWZleceniu(b));
}
int KompIndeksZMalejaco(const THProces* a, const THProces* b) {
    return Porownaj(IndeksProcesuWZleceniu(b), IndeksProcesuWZleceniu(a));
}
int KompRelDateRosnaco(const THProces* a, const THProces* b) { return Porownaj(RelDateProcesu(a), RelDateProcesu(b)); }
int KompRelDateMalejaco(const THProces* a, const THProces* b) { return Porownaj(RelDateProcesu(b), RelDateProcesu(a)); }
int KompCzasMalejaco(const THProces* a, const THProces* b) {
    return Porownaj(CzasNormatywnyProcesu(*b), CzasNormatywnyProcesu(*a));
}
int KompCzasRosnaco(const THProces* a, const THProces* b) {
    return Porownaj(CzasNormatywnyProcesu(*a), CzasNormatywnyProcesu(*b));
}
int KompGupta(const THProces* a, const THProces* b) { return Porownaj(IndeksGupty(a), IndeksGupty(b)); }
int KompPalmer(const THProces* a, const THProces* b) { return Porownaj(IndeksPalmera(a), IndeksPalmera(b)); }

// Key of "MaxTOstOp": unit time of the first variant of the last operation of the
// process's technological process (0 when any of them is missing).
int32_t TOstatniejOperacji(const THProces* p) {
    const TProcesTech* pt = p && p->wProcesuZ ? p->wProcesuZ->wProcesuT : nullptr;
    if (!pt || pt->ListaOperacjiTechnol.empty()) return 0;
    const TOperacjaTech* op = pt->ListaOperacjiTechnol.back().get();
    if (op->ListaWariantow.empty()) return 0;
    return op->ListaWariantow.front()->t;
}

void SortujListe(std::vector<THProces*>& l, PorownanieProcesow komp) {
    if (l.size() <= 1 || !komp) return;
    // Stable, so that processes the comparison ranks equal keep their list order and
    // every run gives the same schedule.
    std::stable_sort(l.begin(), l.end(), [komp](const THProces* a, const THProces* b) { return komp(a, b) < 0; });
}

}  // namespace

// ------------------------------------------------------------------ TAlgorytm

TAlgorytm::TAlgorytm(int32_t, std::string kodA, std::string nazwaA, std::string opisA)
    : Code(std::move(kodA)), Name(std::move(nazwaA)), Description(std::move(opisA)) {}
TAlgorytm::~TAlgorytm() = default;

bool TAlgorytm::Harmonogramowanie(std::unique_ptr<THarm_RS>&, std::vector<std::unique_ptr<THarm_RS>>&) {
    return false;
}

bool TAlgorytm::PorownanieOperacji(const THPole* whpo1, const THPole* whpo2, int32_t& w1, int32_t& w2,
                                   bool wprzod) const {
    if (wprzod) {
        w1 = whpo1 ? whpo1->ustalonyTRozp : 0;
        w2 = whpo2 ? whpo2->ustalonyTRozp : 0;
    } else {
        w1 = whpo2 ? whpo2->tZak : 0;
        w2 = whpo1 ? whpo1->tZak : 0;
    }
    return true;
}

std::string TAlgorytm::Opis(bool zKodem, bool zNazwa, bool zOpisem) const {
    std::string s;
    if (zKodem) s += Code;
    if (zNazwa) s += "," + Name;
    if (zOpisem) s += "(" + Description + ");";
    return s;
}

void TAlgorytm::ProceduryInicjujace(THarm_RS& wh) const {
    wh.Kontekst().Postep(std::string("Algorytm ") + NazwaKlasy());
    wh.NazwaAlgorytmu = Name;
}

void TAlgorytm::WspolnaProcedura(THarm_RS& wh) const {
    wh.NazwaAlgorytmu = Name;
    auto porzadkuj = [](THZasob& z) {
        std::stable_sort(z.ListaHPol.begin(), z.ListaHPol.end(),
                         [](const THPole* a, const THPole* b) { return a->ustalonyTRozp < b->ustalonyTRozp; });
        z.ZlaczTerminyStykajaceSie();
    };
    for (auto& s : wh.ListaHStanowisk) porzadkuj(*s);
    for (auto& p : wh.ListaHPracownikow) porzadkuj(*p);
    if (kryteria_) wh.OcenaPorownawcza = kryteria_->OcenianieJednegoHarmonogramu(wh);
    wh.SetMD5();
    if (auto* lista = ListaRobocza(); lista && NaLiscieRoboczej()) lista->push_back(&wh);
    wh.ObowiazujeDo = Wskazniki(kryteria_).Cmax(wh.ListaHZlecen, false, true);
    // Kept for the output and the ranking only: the working lists of the build go.
    wh.ZwolnijStrukturyRobocze();
}

std::vector<THarm_RS*>* TAlgorytm::ListaRobocza() const {
    if (listaRobocza_) return listaRobocza_;
    return historia_ ? &historia_->ListaHarmonogramowTymczasowa2 : nullptr;
}

void TAlgorytm::SortowanieDrzewaHProcesow(PorownanieProcesow AComparer, THProces* whp0, const std::string& opcja) {
    if (!whp0) return;
    if (opcja == "ListaProc") {
        // Every process of the tree once: the ordering of one list does not depend on
        // any other, so visiting a shared predecessor again would change nothing.
        std::vector<THProces*> stos{whp0};
        std::unordered_set<const THProces*> odwiedzone{whp0};
        while (!stos.empty()) {
            THProces* p = stos.back();
            stos.pop_back();
            SortujListe(p->ListaPoprzednikowHProcesu, AComparer);
            for (THProces* q : p->ListaPoprzednikowHProcesu)
                if (q && q != whp0 && odwiedzone.insert(q).second) stos.push_back(q);
        }
        return;
    }
    if (whp0->ListaPoprzednikowHProcesu.size() > 1)
        SortowanieBabelkoweProcesowPoprzedzajacych(whp0->ListaPoprzednikowHProcesu, opcja);
    for (THProces* q : whp0->ListaPoprzednikowHProcesu)
        if (q && q->ListaPoprzednikowHProcesu.size() > 1)
            SortowanieBabelkoweProcesowPoprzedzajacych(q->ListaPoprzednikowHProcesu, opcja);
}

void TAlgorytm::SortowanieBabelkoweProcesowPoprzedzajacych(std::vector<THProces*>& lista, const std::string& Jak) {
    const bool maxT = Jak == "MaxTOstOp";
    const bool losowo = Jak == "Losowo";
    if (!maxT && !losowo) return;
    size_t koniec = lista.size();
    bool zamiana = true;
    while (zamiana && koniec > 1) {
        zamiana = false;
        for (size_t i = 0; i + 1 < koniec; ++i) {
            int32_t ka = 0, kb = 0;
            if (maxT) {
                ka = TOstatniejOperacji(lista[i]);
                kb = TOstatniejOperacji(lista[i + 1]);
            } else {
                kb = Random(2);
            }
            if (ka < kb) {
                std::swap(lista[i], lista[i + 1]);
                zamiana = true;
            }
        }
        --koniec;
    }
}

// ------------------------------------------------------------------ priority rules

bool TAlgorytmRegulowy::Harmonogramowanie(std::unique_ptr<THarm_RS>& wh, std::vector<std::unique_ptr<THarm_RS>>& tl) {
    if (!wh) return false;
    ProceduryInicjujace(*wh);
    Sortowanie(*wh);
    wh->WstawianieOperacjami = WstawiaOperacje();
    if (wh->WstawianieOperacjami) {
        wh->OpcjeOperacji = THarm_RS::OpcjeWstawianiaOperacji{};
        wh->OpcjeOperacji.drugiPrzebieg = true;
        // The keys of PorownanieOperacji, with the program's order positions read once.
        auto pozycje = std::make_shared<std::unordered_map<const TZlecenieProd*, int32_t>>();
        if (const TProgramProdukcji* program = wh->Kontekst().Program)
            for (size_t i = 0; i < program->ListaZlecenP.size(); ++i)
                pozycje->emplace(program->ListaZlecenP[i].get(), static_cast<int32_t>(i));
        wh->KluczeOperacji = [pozycje](const THPole& b, bool wPrzod, int64_t& k1, int64_t& k2) {
            k1 = wPrzod ? b.ustalonyTRozp : b.tZak;
            const THZlecenie* z = b.wHProcesu ? b.wHProcesu->wHZlecenia : nullptr;
            auto it = z ? pozycje->find(z->wZleceniaP) : pozycje->end();
            k2 = it != pozycje->end() ? it->second : -1;
        };
    }
    THarm_RS::BudowaHarmonogramu(*wh, true);
    WspolnaProcedura(*wh);
    tl.push_back(std::move(wh));
    return true;
}

void TAlgorytmRegulowy::Sortowanie(THarm_RS& wh) const { SortowanieDrzew(wh); }

void TAlgorytmRegulowy::SortowanieDrzew(THarm_RS& wh) const {
    const std::string& opcja = wh.Kontekst().UstawieniaINI.MetodaSortowaniaProcesowPoprzednikow;
    for (auto& z : wh.ListaHZlecen) SortowanieDrzewaHProcesow(KomparatorProcesow(), z->wHProcesuGlownego, opcja);
}

void TAlgorytmSortujacy::Sortowanie(THarm_RS& wh) const {
    // Keys computed once; a stable sort with the strict comparison gives exactly the
    // original's bubble sort (neighbours exchanged only when strictly out of order).
    auto& l = wh.ListaHZlecen;
    std::vector<double> klucze(l.size());
    for (size_t i = 0; i < l.size(); ++i) klucze[i] = KluczZlecenia(*l[i]);
    std::vector<size_t> idx(l.size());
    std::iota(idx.begin(), idx.end(), size_t{0});
    const bool malejaco = Malejaco();
    std::stable_sort(idx.begin(), idx.end(), [&](size_t a, size_t b) {
        return malejaco ? klucze[a] > klucze[b] : klucze[a] < klucze[b];
    });
    std::vector<std::unique_ptr<THZlecenie>> nowa;
    nowa.reserve(l.size());
    for (size_t i : idx) nowa.push_back(std::move(l[i]));
    l = std::move(nowa);
    SortowanieDrzew(wh);
}

A_1::A_1() : TAlgorytmRegulowy(1, "A1", "List", "processes sequence given by user") {}
PorownanieProcesow A_1::KomparatorProcesow() const { return &KompIndeksPTRosnaco; }

A_1_OP::A_1_OP() : A_1(1, "A1_OP", "ListOP", "A1_OP") {}

bool A_1_OP::PorownanieOperacji(const THPole* whpo1, const THPole* whpo2, int32_t& w1, int32_t& w2,
                                bool wprzod) const {
    TAlgorytm::PorownanieOperacji(whpo1, whpo2, w1, w2, wprzod);
    if (w1 == w2) {
        auto poz = [](const THPole* p) {
            const THZlecenie* z = p && p->wHProcesu ? p->wHProcesu->wHZlecenia : nullptr;
            const TProgramProdukcji* program = p && p->wh ? p->wh->Kontekst().Program : nullptr;
            return program ? PozycjaZleceniaWProgramie(*program, z ? z->wZleceniaP : nullptr) : -1;
        };
        w1 = poz(whpo1);
        w2 = poz(whpo2);
    }
    return true;
}

A_2::A_2() : TAlgorytmRegulowy(2, "A2", "revList", "reverce processes sequence given by user") {}
PorownanieProcesow A_2::KomparatorProcesow() const { return &KompIndeksPTMalejaco; }

void A_2::Sortowanie(THarm_RS& wh) const {
    // Each order, from the last to the first, has its tree ordered and is moved to the
    // end: the list ends reversed.
    SortowanieDrzew(wh);
    std::reverse(wh.ListaHZlecen.begin(), wh.ListaHZlecen.end());
}

namespace {
double Priorytet(const THZlecenie& z) { return z.wZleceniaP ? z.wZleceniaP->Priorytet : 0; }
double TerminDyrektywny(const THZlecenie& z) { return z.wZleceniaP ? z.wZleceniaP->DDate : 0; }
}  // namespace

A_3::A_3() : TAlgorytmSortujacy(3, "A3", "minPR", "min. priority first") {}
PorownanieProcesow A_3::KomparatorProcesow() const { return &KompIndeksZRosnaco; }
double A_3::KluczZlecenia(const THZlecenie& z) const { return Priorytet(z); }
bool A_3::Malejaco() const { return false; }

A_4::A_4() : TAlgorytmSortujacy(4, "A4", "maxPR", "max. priority first") {}
PorownanieProcesow A_4::KomparatorProcesow() const { return &KompIndeksZMalejaco; }
double A_4::KluczZlecenia(const THZlecenie& z) const { return Priorytet(z); }
bool A_4::Malejaco() const { return true; }

A_5::A_5() : TAlgorytmSortujacy(5, "A5", "EDD", "the Earliest Due Date first") {}
PorownanieProcesow A_5::KomparatorProcesow() const { return &KompRelDateRosnaco; }
double A_5::KluczZlecenia(const THZlecenie& z) const { return TerminDyrektywny(z); }
bool A_5::Malejaco() const { return false; }

A_6::A_6() : TAlgorytmSortujacy(6, "A6", "LDD", "the Latest Due Date first") {}
PorownanieProcesow A_6::KomparatorProcesow() const { return &KompRelDateMalejaco; }
double A_6::KluczZlecenia(const THZlecenie& z) const { return TerminDyrektywny(z); }
bool A_6::Malejaco() const { return true; }

A_7::A_7() : TAlgorytmSortujacy(7, "A7", "LPT", "the Longest Processing Time first") {}
PorownanieProcesow A_7::KomparatorProcesow() const { return &KompCzasMalejaco; }
double A_7::KluczZlecenia(const THZlecenie& z) const { return static_cast<double>(CzasNormatywnyZlecenia(z)); }
bool A_7::Malejaco() const { return true; }

A_8::A_8() : TAlgorytmSortujacy(8, "A8", "SPT", "the Shortest Processing Time first") {}
PorownanieProcesow A_8::KomparatorProcesow() const { return &KompCzasRosnaco; }
double A_8::KluczZlecenia(const THZlecenie& z) const { return static_cast<double>(CzasNormatywnyZlecenia(z)); }
bool A_8::Malejaco() const { return false; }

A_9::A_9() : TAlgorytmSortujacy(9, "A9", "Gupta", "algorytm Gupty") {}
PorownanieProcesow A_9::KomparatorProcesow() const { return &KompGupta; }
double A_9::KluczZlecenia(const THZlecenie& z) const { return IndeksGupty(z.wHProcesuGlownego); }
bool A_9::Malejaco() const { return false; }

A_10::A_10() : TAlgorytmSortujacy(10, "A10", "Palmer", "algorytm Palmera") {}
PorownanieProcesow A_10::KomparatorProcesow() const { return &KompPalmer; }
double A_10::KluczZlecenia(const THZlecenie& z) const { return IndeksPalmera(z.wHProcesuGlownego); }
bool A_10::Malejaco() const { return false; }

// ------------------------------------------------------------------ searching algorithms

A_12::A_12() : TAlgorytmPoszukujacy(12, "A12", "Random", "algorytm pseudolosowy") {}

using namespace poszukiwanie;

void TAlgorytmPoszukujacy::PrzetasujPoprzednikow(THarm_RS& wh) {
    std::unordered_set<const THProces*> odwiedzone;
    std::vector<THProces*> stos;
    for (auto& z : wh.ListaHZlecen) {
        if (!z || !z->wHProcesuGlownego) continue;
        if (!odwiedzone.insert(z->wHProcesuGlownego).second) continue;
        stos.push_back(z->wHProcesuGlownego);
        while (!stos.empty()) {
            THProces* p = stos.back();
            stos.pop_back();
            if (p->ListaPoprzednikowHProcesu.size() > 1) PrzetasujPrzesunieciami(p->ListaPoprzednikowHProcesu);
            for (THProces* q : p->ListaPoprzednikowHProcesu)
                if (q && odwiedzone.insert(q).second) stos.push_back(q);
        }
    }
}

void A_12::SortowanieLosoweHZlecen(THarm_RS& wh) {
    PrzetasujPrzesunieciami(wh.ListaHZlecen);
    PrzetasujPoprzednikow(wh);
}

int64_t TAlgorytmPoszukujacy::LiczbaIteracji(const KontekstPlanowania& k) const {
    return k.UstawieniaINI.RandomLiczbaIteracji;
}

bool TAlgorytmPoszukujacy::UsuwaIdentyczne(const KontekstPlanowania& k) const {
    return k.UstawieniaINI.RandomUsunIdentyczneRozwiazania;
}

bool TAlgorytmPoszukujacy::Harmonogramowanie(std::unique_ptr<THarm_RS>& wh,
                                             std::vector<std::unique_ptr<THarm_RS>>& tl) {
    THistoriaRS* hist = HistoriaAlgorytmu();
    if (!wh || !hist) return false;
    ProceduryInicjujace(*wh);
    const KontekstPlanowania& k = wh->Kontekst();
    try {
        Przygotowanie(*wh);
    } catch (const BladDanych&) {
        // A data error while preparing is swallowed: the iterations still run.
    }
    int64_t limit = LiczbaIteracji(k);
    if (limit <= 0 && !k.LimitCzasu) limit = kDomyslnaLiczbaIteracji;
    ListaRankingowa ranking(static_cast<size_t>(k.RozmiarListyH), UsuwaIdentyczne(k), hist->PoZachowaniu);
    const uint64_t ziarno = WylosujZiarno();
    const bool odrzucaNiepelne = OdrzucaNiepelne();
    // Waves of as many iterations as the generation may run at once; an iteration's
    // schedule depends only on its number, so the result is the same for any thread count
    // (unless a stop cuts a wave short).
    const size_t watki = WatkiGeneracji(k.UstawieniaINI.LiczbaWatkow);
    int64_t zrobione = 0;
    std::unique_ptr<THarm_RS> zapasowy;  // the first partial build
    // The ant and cyclic algorithms put their schedules on the history's working list, the
    // random ones do not; only the kept ones go there (a dropped schedule is freed).
    const std::string klasa = NazwaKlasy();
    std::vector<THarm_RS*>* robocza = (klasa == "A_OP_MR" || klasa == "A_MZ") ? ListaRobocza() : nullptr;
    auto oddaj = [&]() {
        if (ranking.Pusta() && zapasowy) ranking.Dodaj(std::move(zapasowy));
        for (auto& h : ranking.Oddaj()) {
            if (robocza) robocza->push_back(h.get());
            tl.push_back(std::move(h));
        }
    };
    while (!k.Stop()) {
        k.PunktKontrolny();
        if (k.Stop()) break;
        size_t n = watki;
        if (limit > 0) n = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(n), limit - zrobione));
        std::vector<std::unique_ptr<THarm_RS>> kopie(n);
        std::vector<std::exception_ptr> bledy(n);
        std::vector<char> niepelne(n, 0);
        for (auto& kopia : kopie) kopia = hist->UtworzHarmonogramRS(wh.get());
        auto buduj = [&](size_t i) noexcept {
            try {
                StrumienLosowy strumien(ZiarnoPochodne(ziarno, static_cast<uint64_t>(zrobione) + i + 1));
                THarm_RS& h = *kopie[i];
                Iteracja(h);
                if (odrzucaNiepelne && (k.Stop() || h.CzesciowoUlozony)) kopie[i].reset();
                else WspolnaProcedura(h);
                niepelne[i] = k.Stop() || h.CzesciowoUlozony;
            } catch (const BladDanych&) {
                kopie[i].reset();  // a data error ends this iteration's build: it is dropped
            } catch (...) {
                bledy[i] = std::current_exception();
            }
        };
        UruchomFale(n, watki, buduj);
        for (size_t i = 0; i < n; ++i) {
            if (bledy[i]) {
                // The fault ends the algorithm as it would one after the other; what was
                // ranked stays.
                oddaj();
                std::rethrow_exception(bledy[i]);
            }
            if (kopie[i] && niepelne[i]) {
                // A build cut short by a stop scores well for what it left out: it is ranked
                // only when the search ranked nothing else.
                if (!zapasowy) zapasowy = std::move(kopie[i]);
                continue;
            }
            if (kopie[i]) {
                if (hist->Postep)
                    hist->Postep->DodajPunkt(static_cast<long double>(zrobione + static_cast<int64_t>(i) + 1),
                                             kopie[i]->OcenaPorownawcza, kopie[i]->ObowiazujeDo);
                ranking.Dodaj(std::move(kopie[i]));
            }
        }
        zrobione += static_cast<int64_t>(n);
        if (limit > 0 && zrobione >= limit) break;
    }
    oddaj();
    return true;
}

void A_12::Iteracja(THarm_RS& h) const {
    SortowanieLosoweHZlecen(h);
    h.HPolaNieUstawione(h.Kontekst().Teraz);
    THarm_RS::BudowaHarmonogramu(h, true);
}

A_OP::A_OP() : TAlgorytmPoszukujacy(13, "A13", "RandomOP", "algorytm pseudolosowy operacji") {}

void A_OP::Iteracja(THarm_RS& h) const {
    A_12::SortowanieLosoweHZlecen(h);
    h.HPolaNieUstawione(h.Kontekst().Teraz);
    h.WstawianieOperacjami = true;
    h.OpcjeOperacji = THarm_RS::OpcjeWstawianiaOperacji{};
    h.OpcjeOperacji.zmianaWariantuWPrzod = false;
    THarm_RS::BudowaHarmonogramu(h, true);
}

A_OP_MR::A_OP_MR() : TAlgorytmPoszukujacy(14, "A14", "Mrowkowy", "algorytm mrowkowy na poziomie operacji") {}

void A_OP_MR::Przygotowanie(THarm_RS& wh) {
    // Only the first row of the trail matrix is ever read (the weight of a box as the next
    // choice), and the run never changes it: one weight per box, every one 1.0.
    const int32_t ostatni = wh.NadajIndeksyGlobalneOperacjom(0);
    feromony_.assign(static_cast<size_t>(std::max(0, ostatni)) + 2, 1.0);
}

void A_OP_MR::Iteracja(THarm_RS& h) const {
    A_12::SortowanieLosoweHZlecen(h);
    h.HPolaNieUstawione(h.Kontekst().Teraz);
    h.WstawianieOperacjami = true;
    h.OpcjeOperacji = THarm_RS::OpcjeWstawianiaOperacji{};
    h.OpcjeOperacji.zmianaWariantuWPrzod = false;
    h.OpcjeOperacji.ruletka = true;
    h.Feromony = &feromony_;
    THarm_RS::BudowaHarmonogramu(h, true);
}

A_MZ::A_MZ() : TAlgorytmPoszukujacy(13, "AMZ", "MZ", "algorytm MZ pseudolosowy") {}

int64_t A_MZ::LiczbaIteracji(const KontekstPlanowania& k) const { return k.UstawieniaINI_MZ.LiczbaIteracji; }
bool A_MZ::UsuwaIdentyczne(const KontekstPlanowania& k) const { return k.UstawieniaINI_MZ.UsuwajIdentyczne; }

void A_MZ::Przygotowanie(THarm_RS& wh) {
    const Ustawienia_INI_MZ& o = wh.Kontekst().UstawieniaINI_MZ;
    nitki_.clear();
    zlecenia_.clear();
    if (o.NitkiUstalone) {
        for (int32_t p : {24, 24, 25, 25, 25, 23, 8, 7}) nitki_.push_back({static_cast<int32_t>(nitki_.size()) + 1, p, {}});
    } else {
        const int32_t n = std::max(1, o.LiczbaNitek);
        for (int32_t i = 1; i <= n; ++i) nitki_.push_back({i, o.PojemnoscNitki, {}});
    }
    // Scores: normative time P and boxes k of the main process.
    for (size_t i = 0; i < wh.ListaHZlecen.size(); ++i) {
        const THZlecenie& z = *wh.ListaHZlecen[i];
        const double P = static_cast<double>(CzasNormatywnyZlecenia(z));
        const size_t k = z.wHProcesuGlownego ? z.wHProcesuGlownego->ListaHPol.size() : 0;
        const double naPole = k > 0 ? P / static_cast<double>(k) : 0.0;
        zlecenia_.push_back({i, o.WagaSumWZ * P + o.WagaRozNor * 1 + o.WagaMaxZloz * 1 + o.WagaMeanW * naPole, 0});
    }
    // Classes by rank of the score.
    std::vector<size_t> wgOceny(zlecenia_.size());
    std::iota(wgOceny.begin(), wgOceny.end(), size_t{0});
    std::stable_sort(wgOceny.begin(), wgOceny.end(),
                     [&](size_t a, size_t b) { return zlecenia_[a].ocena < zlecenia_[b].ocena; });
    const double n = static_cast<double>(zlecenia_.size());
    for (size_t r = 0; r < wgOceny.size(); ++r) {
        const double q = std::nearbyint(static_cast<double>(r) * 100.0 / n);
        zlecenia_[wgOceny[r]].Klasa = q < 26 ? 1 : q < 51 ? 2 : q < 76 ? 3 : 4;
    }
    const bool wgKlas = o.ProceduraKlasyfikatora == "R1" && o.NitkiUstalone;
    for (size_t i = 0; i < zlecenia_.size(); ++i) {
        const size_t nitka = wgKlas ? static_cast<size_t>(zlecenia_[i].Klasa - 1) : i % nitki_.size();
        nitki_[nitka].Kolejka.push_back(zlecenia_[i].pozycja);
    }
}

void A_MZ::Iteracja(THarm_RS& h) const {
    // The orders leave their queues first come first, from a queue drawn among those not
    // yet empty.
    std::vector<std::unique_ptr<THZlecenie>> stara = std::move(h.ListaHZlecen);
    h.ListaHZlecen.clear();
    std::vector<std::pair<size_t, size_t>> niepuste;  // (thread, next position in its queue)
    for (size_t t = 0; t < nitki_.size(); ++t)
        if (!nitki_[t].Kolejka.empty()) niepuste.push_back({t, 0});
    while (!niepuste.empty()) {
        const size_t w = static_cast<size_t>(Random(static_cast<int32_t>(niepuste.size())));
        auto& [t, poz] = niepuste[w];
        const size_t z = nitki_[t].Kolejka[poz++];
        if (z < stara.size() && stara[z]) h.ListaHZlecen.push_back(std::move(stara[z]));
        if (poz >= nitki_[t].Kolejka.size()) niepuste.erase(niepuste.begin() + static_cast<std::ptrdiff_t>(w));
    }
    // Orders the queues did not hold (none when the classifier saw the same list) keep their
    // order at the end.
    for (auto& z : stara)
        if (z) h.ListaHZlecen.push_back(std::move(z));
    PrzetasujPoprzednikow(h);
    h.HPolaNieUstawione(h.Kontekst().Teraz);
    THarm_RS::BudowaHarmonogramu(h, true);
    if (h.Kontekst().LogWlaczony()) h.Kontekst().LogTekst("MZ_Ocena: " + std::to_string(MZ_Ocena(h)));
}

// ------------------------------------------------------------------ TBazaAlgorytmow

TBazaAlgorytmow::TBazaAlgorytmow() = default;
TBazaAlgorytmow::~TBazaAlgorytmow() = default;

void TBazaAlgorytmow::Czyszczenie() { ListaAlgorytmow.clear(); }

void TBazaAlgorytmow::TworzenieListyAlgorytmow(const Ustawienia_INI& u, const Ustawienia_INI_MZ& mz) {
    try {
        ListaAlgorytmow.clear();
    } catch (...) {
        // swallowed (interactive mode reports it)
    }
    auto dodaj = [&](std::unique_ptr<TAlgorytm> a) { ListaAlgorytmow.push_back(std::move(a)); };
    if (u.Algorithm_List) dodaj(std::make_unique<A_1>());
    if (u.Algorithm_List_OP) dodaj(std::make_unique<A_1_OP>());
    if (u.Algorithm_revList) dodaj(std::make_unique<A_2>());
    if (u.Algorithm_minPR) dodaj(std::make_unique<A_3>());
    if (u.Algorithm_maxPR) dodaj(std::make_unique<A_4>());
    if (u.Algorithm_EDD) dodaj(std::make_unique<A_5>());
    if (u.Algorithm_LDD) dodaj(std::make_unique<A_6>());
    if (u.Algorithm_LPT) dodaj(std::make_unique<A_7>());
    if (u.Algorithm_SPT) dodaj(std::make_unique<A_8>());
    if (u.Algorithm_Gupta) dodaj(std::make_unique<A_9>());
    if (u.Algorithm_Palmer) dodaj(std::make_unique<A_10>());
    if (u.Algorithm_Random) {
        if (u.Random_Operacje) dodaj(std::make_unique<A_OP>());
        else dodaj(std::make_unique<A_12>());
    }
    if (u.Algorithm_Mrowkowy) dodaj(std::make_unique<A_OP_MR>());
    if (mz.Algorithm_MZ) dodaj(std::make_unique<A_MZ>());
    if (u.Algorithm_Poprawa) dodaj(std::make_unique<A_POPR>());
    if (ListaAlgorytmow.empty()) dodaj(std::make_unique<A_1>());
}

namespace {
// Runs one algorithm on wh. This is the one handler of a schedule's faults. A data error
// that leaves the algorithm (the build pass ends silently on its own) drops the schedule.
// Any other exception is an internal fault that stopped this schedule's build: the
// schedule is kept with what was placed, marked (THarm_RS::ZapiszBladWewnetrzny) and
// evaluated, and the generation goes on with the next algorithm. A schedule the algorithm
// did not keep is taken off the working list t2 before it is freed.
void UruchomAlgorytm(TAlgorytm& a, THistoriaRS& hist, const TBaza_Kryteriow& kryteria, std::unique_ptr<THarm_RS> wh,
                     std::vector<std::unique_ptr<THarm_RS>>& tl, std::vector<THarm_RS*>& t2) {
    a.UstawSrodowisko(&hist, &kryteria);
    a.UstawListeRobocza(&t2);
    const size_t pierwszyNowy = tl.size();
    auto zachowaj = [&](const char* opis) noexcept {
        if (!wh) return;
        try {
            wh->ZapiszBladWewnetrzny(opis);
            if (std::find(t2.begin(), t2.end(), wh.get()) == t2.end()) {
                try {
                    a.WspolnaProcedura(*wh);
                } catch (...) {
                    // The evaluation of a broken schedule may fail too: the note says why.
                }
            }
            tl.push_back(std::move(wh));
        } catch (...) {
            // Not even the note could be written: the schedule is dropped.
        }
    };
    try {
        a.Harmonogramowanie(wh, tl);
    } catch (const BladDanych&) {
        // dropped (interactive mode shows the current activity text)
    } catch (const std::exception& e) {
        zachowaj(e.what());
    } catch (...) {
        zachowaj("nieznany wyjątek");
    }
    if (wh) t2.erase(std::remove(t2.begin(), t2.end(), wh.get()), t2.end());
    a.UstawListeRobocza(nullptr);
    if (hist.PoZachowaniu)
        for (size_t i = pierwszyNowy; i < tl.size(); ++i) {
            if (!tl[i]) continue;
            try {
                hist.PoZachowaniu(*tl[i]);
            } catch (...) {
                // Out of memory while making the compact form: the schedule stays whole.
            }
        }
}

// What one algorithm of a generation produced: its kept schedules and its additions to
// the history's working list, merged in algorithm order when every run has ended.
struct WynikAlgorytmu {
    std::vector<std::unique_ptr<THarm_RS>> harmonogramy;
    std::vector<THarm_RS*> robocze;
};

void UruchomNaNowymHarmonogramie(TAlgorytm& a, THistoriaRS& hist, const TBaza_Kryteriow& kryteria,
                                 WynikAlgorytmu& wynik) noexcept {
    const KontekstPlanowania& os = KontekstHistorii(hist);
    try {
        os.Postep(std::string("Tworzenie rozwiązania bazowego - alg.") + a.NazwaKlasy());
        std::unique_ptr<THarm_RS> wh;
        try {
            wh = hist.UtworzHarmonogramRS(nullptr);
        } catch (...) {
            wh.reset();
        }
        os.Postep("Harmonogramowanie - start");
        os.PunktKontrolny();
        if (wh) UruchomAlgorytm(a, hist, kryteria, std::move(wh), wynik.harmonogramy, wynik.robocze);
        os.PunktKontrolny();
    } catch (...) {
        // Out of memory around the run: what the algorithm kept stays.
    }
}

size_t LiczbaWatkowGeneracji(int32_t ustawiona, size_t zadan) { return std::min(WatkiGeneracji(ustawiona), zadan); }
}  // namespace

void TBazaAlgorytmow::HarmonogramowanieZCreate() {
    if (ListaAlgorytmow.empty() || !historia_ || !kryteria_) return;
    THistoriaRS& hist = *historia_;
    const KontekstPlanowania& os = KontekstHistorii(hist);
    const size_t n = ListaAlgorytmow.size();
    std::vector<WynikAlgorytmu> wyniki(n);
    // The algorithms are taken in list order; none starts once Stop was raised. Each works
    // on a schedule of its own and reads only the shared model and settings, so the
    // schedules do not depend on how many run at once.
    // Each algorithm draws from a stream of its own, seeded here in list order: its draws do
    // not depend on what runs beside it.
    std::vector<uint64_t> ziarna(n);
    for (auto& z : ziarna) z = WylosujZiarno();
    std::atomic<size_t> nastepny{0};
    const size_t watki = LiczbaWatkowGeneracji(os.UstawieniaINI.LiczbaWatkow, n);
    // Under a time limit each algorithm gets, when it starts, an equal share of the time
    // left among itself and the algorithms not started yet, as many running at once as
    // there are threads: a search never takes the time of the algorithms after it, a rule
    // that needs less than its share leaves the rest to them, and when its share has passed
    // an algorithm ends as under the limit (a rule with a partial schedule, a search with
    // what it ranked) and the next one starts. The limit itself still stops everything.
    // A stop one of the algorithms raises (a start window it cannot meet) ends the
    // generation as if they ran one after the other: see CzasAlgorytmu::Kolejnosc.
    CzasAlgorytmu::Kolejnosc kolejnosc(n);
    auto udzial = [&](size_t i) -> std::unique_ptr<CzasAlgorytmu> {
        const int64_t zostalo = os.Obsluga ? os.Obsluga->PozostalyCzasMs() : -1;
        if (zostalo < 0) return std::make_unique<CzasAlgorytmu>(CzasAlgorytmu::Zegar::time_point::max(), &kolejnosc, i);
        const int64_t m = static_cast<int64_t>(n - i);
        const int64_t w = std::min<int64_t>(static_cast<int64_t>(watki), m);
        return std::make_unique<CzasAlgorytmu>(
            CzasAlgorytmu::Zegar::now() + std::chrono::milliseconds(zostalo * w / m), &kolejnosc, i);
    };
    auto pracuj = [&]() noexcept {
        for (;;) {
            const size_t i = nastepny.fetch_add(1);
            if (i >= n || os.Stop() || kolejnosc.Zatrzymany(i)) return;
            std::unique_ptr<CzasAlgorytmu> czas;
            try {
                czas = udzial(i);
            } catch (...) {
                // no share: the algorithm runs under the limit alone (a stop it raises then
                // stops the whole generation at once)
            }
            CzasAlgorytmu::Zakres zakres(czas.get());
            StrumienLosowy strumien(ziarna[i]);
            UruchomNaNowymHarmonogramie(*ListaAlgorytmow[i], hist, *kryteria_, wyniki[i]);
        }
    };
    std::vector<std::thread> pomocnicze;
    for (size_t k = 1; k < watki; ++k) {
        try {
            pomocnicze.emplace_back(pracuj);
        } catch (...) {
            break;  // no more threads: the ones running share the work
        }
    }
    pracuj();
    for (auto& t : pomocnicze) t.join();
    // After an algorithm stopped the generation, those after it in the list count as never
    // run (some may have started beside it), and the stop holds for the closing steps.
    const size_t ostatni = std::min(n, kolejnosc.Pierwszy() + 1);
    if (kolejnosc.Pierwszy() < n) os.Zatrzymaj();
    for (size_t i = 0; i < ostatni; ++i) {
        for (THarm_RS* h : wyniki[i].robocze) hist.ListaHarmonogramowTymczasowa2.push_back(h);
        for (auto& h : wyniki[i].harmonogramy) hist.BLH.push_back(std::move(h));
    }
    // The closing steps.
    os.LogCzas("procedury końcowe");
    try {
        Numerowanie();
        if (os.TrybBiblioteki) hist.WyswietlanyHarmonogram = hist.BLH.empty() ? nullptr : hist.BLH.front().get();
    } catch (...) {
        // swallowed
    }
}

std::vector<std::unique_ptr<THarm_RS>> TBazaAlgorytmow::Harmonogramowanie(const std::vector<THarm_RS*>& tl,
                                                                          bool useRandom) {
    std::vector<std::unique_ptr<THarm_RS>> wynik;
    if (!historia_ || !kryteria_) return wynik;
    THistoriaRS& hist = *historia_;
    for (size_t i = 0; i < tl.size(); ++i) {
        if (i > 0 && KontekstHistorii(hist).Stop()) break;
        if (!tl[i]) continue;
        for (const auto& a : ListaAlgorytmow) {
            if (!useRandom && a->Code == "A12") continue;
            std::unique_ptr<THarm_RS> kopia = hist.UtworzHarmonogramRS(tl[i]);
            UruchomAlgorytm(*a, hist, *kryteria_, std::move(kopia), wynik, hist.ListaHarmonogramowTymczasowa2);
            // The result list becomes the history's working list.
            hist.ListaHarmonogramowTymczasowa2.clear();
            for (auto& h : wynik) hist.ListaHarmonogramowTymczasowa2.push_back(h.get());
        }
    }
    Numerowanie();
    return wynik;
}

TAlgorytm* TBazaAlgorytmow::Algorytm(const std::string& code) const {
    for (const auto& a : ListaAlgorytmow)
        if (a->Code == code) return a.get();
    return nullptr;
}

bool TBazaAlgorytmow::Numerowanie() {
    if (!historia_) return true;
    THistoriaRS& hist = *historia_;
    const int32_t nrHist = static_cast<int32_t>(hist.HistoriaZmianHarmonogramu.size());
    int32_t nr = 0;
    for (auto& h : hist.BLH) {
        h->Nr = ++nr;
        h->NrHist = nrHist;
    }
    return true;
}

}  // namespace zorv
