// Algorithm base and priority rules on small hand-built schedules. The build
// pass is stood in for by testmodel::UlozKolejno through the hook
// THarm_RS::BudowaHarmonogramu.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <thread>

#include "util/md5.h"
#include "knowledge_test_model.h"
#include "model/calendars.h"

namespace zorv {
namespace {

using testmodel::M;
using testmodel::KnowledgeFixture;
using testmodel::ModelTestowy;
using testmodel::Pole;
using testmodel::Uloz;

void WylaczWszystkie() {
    Ustawienia_INI& u = OS().UstawieniaINI;
    u.Algorithm_List = u.Algorithm_List_OP = u.Algorithm_revList = u.Algorithm_minPR = u.Algorithm_maxPR = false;
    u.Algorithm_EDD = u.Algorithm_LDD = u.Algorithm_LPT = u.Algorithm_SPT = u.Algorithm_Gupta = false;
    u.Algorithm_Palmer = u.Algorithm_Random = u.Random_Operacje = u.Algorithm_Mrowkowy = false;
    OS().UstawieniaINI_MZ.Algorithm_MZ = false;
}

std::vector<std::string> Kody() {
    std::vector<std::string> k;
    for (const auto& a : BazaAlgorytmow().ListaAlgorytmow) k.push_back(a->Code);
    return k;
}

// The production-order identifiers of the schedule's orders, in list order.
std::vector<std::string> Kolejnosc(const THarm_RS& wh) {
    std::vector<std::string> k;
    for (const auto& z : wh.ListaHZlecen) k.push_back(z->wZleceniaP->Id);
    return k;
}

using Algorithms = KnowledgeFixture;

TEST_F(Algorithms, AllSwitchesOffGiveListAlone) {
    WylaczWszystkie();
    BazaAlgorytmow().TworzenieListyAlgorytmow(OS().UstawieniaINI, OS().UstawieniaINI_MZ);
    EXPECT_EQ(Kody(), std::vector<std::string>{"A1"});
    EXPECT_STREQ(BazaAlgorytmow().ListaAlgorytmow[0]->NazwaKlasy(), "A_1");
}

TEST_F(Algorithms, EverySwitchInTableOrder) {
    Ustawienia_INI& u = OS().UstawieniaINI;
    u.Algorithm_List = u.Algorithm_List_OP = u.Algorithm_revList = u.Algorithm_minPR = u.Algorithm_maxPR = true;
    u.Algorithm_EDD = u.Algorithm_LDD = u.Algorithm_LPT = u.Algorithm_SPT = u.Algorithm_Gupta = true;
    u.Algorithm_Palmer = u.Algorithm_Random = u.Algorithm_Mrowkowy = true;
    OS().UstawieniaINI_MZ.Algorithm_MZ = true;
    BazaAlgorytmow().ListaAlgorytmow.push_back(std::make_unique<A_5>());  // the old list goes
    BazaAlgorytmow().TworzenieListyAlgorytmow(OS().UstawieniaINI, OS().UstawieniaINI_MZ);
    EXPECT_EQ(Kody(), (std::vector<std::string>{"A1", "A1_OP", "A2", "A3", "A4", "A5", "A6", "A7", "A8", "A9",
                                                 "A10", "A12", "A14", "AMZ"}));
    const auto& l = BazaAlgorytmow().ListaAlgorytmow;
    const char* nazwy[] = {"List", "ListOP", "revList", "minPR", "maxPR", "EDD",      "LPT",
                           "SPT",  "Gupta",  "Palmer",  "Random", "Mrowkowy", "MZ"};
    std::vector<std::string> jest;
    for (const auto& a : l) jest.push_back(a->Name);
    for (const char* n : nazwy) EXPECT_NE(std::find(jest.begin(), jest.end(), n), jest.end()) << n;
    EXPECT_EQ(l[0]->Description, "processes sequence given by user");
    EXPECT_EQ(l[1]->Description, "A1_OP");
    EXPECT_EQ(l[9]->Description, "algorytm Gupty");
    EXPECT_EQ(l[13]->Description, "algorytm MZ pseudolosowy");
    EXPECT_EQ(l[5]->Opis(), "A5,EDD(the Earliest Due Date first);");
    EXPECT_EQ(l[5]->Opis(true, false, false), "A5");
}

TEST_F(Algorithms, RandomOperationsGiveRandomOpNotRandom) {
    WylaczWszystkie();
    OS().UstawieniaINI.Algorithm_Random = true;
    OS().UstawieniaINI.Random_Operacje = true;
    BazaAlgorytmow().TworzenieListyAlgorytmow(OS().UstawieniaINI, OS().UstawieniaINI_MZ);
    EXPECT_EQ(Kody(), std::vector<std::string>{"A13"});
    EXPECT_EQ(BazaAlgorytmow().ListaAlgorytmow[0]->Name, "RandomOP");
    EXPECT_STREQ(BazaAlgorytmow().ListaAlgorytmow[0]->NazwaKlasy(), "A_OP");
    OS().UstawieniaINI.Random_Operacje = false;
    BazaAlgorytmow().TworzenieListyAlgorytmow(OS().UstawieniaINI, OS().UstawieniaINI_MZ);
    EXPECT_EQ(Kody(), std::vector<std::string>{"A12"});
}

TEST_F(Algorithms, LookupByCode) {
    WylaczWszystkie();
    OS().UstawieniaINI.Algorithm_EDD = true;
    OS().UstawieniaINI.Algorithm_SPT = true;
    BazaAlgorytmow().TworzenieListyAlgorytmow(OS().UstawieniaINI, OS().UstawieniaINI_MZ);
    ASSERT_NE(BazaAlgorytmow().Algorytm("A8"), nullptr);
    EXPECT_EQ(BazaAlgorytmow().Algorytm("A8")->Name, "SPT");
    EXPECT_EQ(BazaAlgorytmow().Algorytm("A99"), nullptr);
    EXPECT_EQ(BazaAlgorytmow().Algorytm(""), nullptr);
}

// Four orders: Z1 (priority 2, due 300, t 30), Z2 (1, 100, 10), Z3 (2, 300, 30),
// Z4 (1, 200, 10).
class AlgorithmsRules : public Algorithms {
   protected:
    void SetUp() override {
        Algorithms::SetUp();
        TStanowisko* s = m->Stanowisko();
        TProcesTech* dlugi = m->Proces({{s, 30}});
        TProcesTech* krotki = m->Proces({{s, 10}});
        struct Z {
            TProcesTech* p;
            int32_t prio, due;
        };
        for (Z z : {Z{dlugi, 2, 300}, Z{krotki, 1, 100}, Z{dlugi, 2, 300}, Z{krotki, 1, 200}})
            m->Zlecenie({z.p}, 0, z.due)->Priorytet = z.prio;
    }
};

TEST_F(AlgorithmsRules, EachRuleSortsItsKeyStably) {
    struct Case {
        std::function<std::unique_ptr<TAlgorytmRegulowy>()> alg;
        std::vector<std::string> oczekiwana;
    };
    const std::vector<Case> cases = {
        {[] { return std::make_unique<A_1>(); }, {"Z1", "Z2", "Z3", "Z4"}},
        {[] { return std::make_unique<A_2>(); }, {"Z4", "Z3", "Z2", "Z1"}},
        {[] { return std::make_unique<A_3>(); }, {"Z2", "Z4", "Z1", "Z3"}},
        {[] { return std::make_unique<A_4>(); }, {"Z1", "Z3", "Z2", "Z4"}},
        {[] { return std::make_unique<A_5>(); }, {"Z2", "Z4", "Z1", "Z3"}},
        {[] { return std::make_unique<A_6>(); }, {"Z1", "Z3", "Z4", "Z2"}},
        {[] { return std::make_unique<A_7>(); }, {"Z1", "Z3", "Z2", "Z4"}},
        {[] { return std::make_unique<A_8>(); }, {"Z2", "Z4", "Z1", "Z3"}},
    };
    for (const auto& c : cases) {
        auto alg = c.alg();
        SCOPED_TRACE(alg->Name);
        auto wh = NowyHarmonogram();
        alg->Sortowanie(*wh);
        EXPECT_EQ(Kolejnosc(*wh), c.oczekiwana);
    }
}

TEST_F(AlgorithmsRules, EqualKeysKeepTheProgramOrder) {
    for (auto& z : ProgramProdukcji().ListaZlecenP) {
        z->Priorytet = 5;
        z->DDate = 100;
        z->ListaProcesowZ[0]->wProcesuT = ProgramProdukcji().ListaProcesowT[0].get();
    }
    std::vector<std::unique_ptr<TAlgorytmRegulowy>> reguly;
    reguly.push_back(std::make_unique<A_3>());
    reguly.push_back(std::make_unique<A_4>());
    reguly.push_back(std::make_unique<A_5>());
    reguly.push_back(std::make_unique<A_6>());
    reguly.push_back(std::make_unique<A_7>());
    reguly.push_back(std::make_unique<A_8>());
    for (const auto& r : reguly) {
        SCOPED_TRACE(r->Name);
        auto wh = NowyHarmonogram();
        r->Sortowanie(*wh);
        EXPECT_EQ(Kolejnosc(*wh), (std::vector<std::string>{"Z1", "Z2", "Z3", "Z4"}));
    }
}

TEST_F(AlgorithmsRules, NormativeTimeCountsPiecesAndReductions) {
    auto wh = NowyHarmonogram();
    THZlecenie* z = wh->ListaHZlecen[0].get();
    EXPECT_EQ(CzasNormatywnyZlecenia(*z), 30);
    z->LiczbaSztuk = 3;
    Pole(z)->tjRed = 20;
    EXPECT_EQ(CzasNormatywnyProcesu(*z->ListaHProcesow[0]), 70);
    EXPECT_EQ(CzasNormatywnyZlecenia(*z), 70);
}

TEST_F(Algorithms, GuptaIndex) {
    TStanowisko* s = m->Stanowisko();
    // g = t + tpz = 5, 3, 4, 10: m = min(5 + 3, 3 + 4) = 7 (4 + 10 is larger);
    // g(first) < g(last) gives -1.
    TProcesTech* pt = m->Proces({{s, 4, 1}, {s, 3}, {s, 2, 2}, {s, 10}});
    TProcesTech* jeden = m->Proces({{s, 9}});
    TProcesTech* malejacy = m->Proces({{s, 6}, {s, 2}});
    m->Zlecenie({pt}, 0, 100);
    m->Zlecenie({jeden}, 0, 100);
    m->Zlecenie({malejacy}, 0, 100);
    auto wh = NowyHarmonogram();
    EXPECT_FLOAT_EQ(IndeksGupty(wh->ListaHZlecen[0]->wHProcesuGlownego), -1.0f / 7.0f);
    EXPECT_EQ(IndeksGupty(wh->ListaHZlecen[1]->wHProcesuGlownego), 0.0f);
    EXPECT_FLOAT_EQ(IndeksGupty(wh->ListaHZlecen[2]->wHProcesuGlownego), 1.0f / 8.0f);
    EXPECT_EQ(IndeksGupty(nullptr), 0.0f);

    // Ascending: -1/7, 0, 1/8.
    A_9 gupta;
    gupta.Sortowanie(*wh);
    EXPECT_EQ(Kolejnosc(*wh), (std::vector<std::string>{"Z1", "Z2", "Z3"}));
}

TEST_F(Algorithms, OneBoxProcessSortsAmongTheZerosInItsPlace) {
    TStanowisko* s = m->Stanowisko();
    TProcesTech* jeden = m->Proces({{s, 9}});
    TProcesTech* zero = m->Proces({{s, 0}, {s, 0}});  // m = 0: index 0
    TProcesTech* ujemny = m->Proces({{s, 1}, {s, 5}});
    m->Zlecenie({jeden}, 0, 100);
    m->Zlecenie({zero}, 0, 100);
    m->Zlecenie({ujemny}, 0, 100);
    m->Zlecenie({jeden}, 0, 100);
    auto wh = NowyHarmonogram();
    A_9 gupta;
    gupta.Sortowanie(*wh);
    EXPECT_EQ(Kolejnosc(*wh), (std::vector<std::string>{"Z3", "Z1", "Z2", "Z4"}));
}

TEST_F(Algorithms, PalmerIndex) {
    TStanowisko* s1 = m->Stanowisko();
    TStanowisko* s2 = m->Stanowisko();
    TStanowisko* s3 = m->Stanowisko();
    // W = 3: the last workstation weighs 2, the middle 0, the first -2.
    TProcesTech* a = m->Proces({{s1, 5}, {s3, 7}});
    TProcesTech* b = m->Proces({{s3, 1}, {s2, 100}, {s1, 4}});
    TProcesTech* c = m->Proces({{s1, 5}, {s1, 6}});  // the last box on s1 counts
    m->Zlecenie({a}, 0, 100);
    m->Zlecenie({b}, 0, 100);
    m->Zlecenie({c}, 0, 100);
    auto wh = NowyHarmonogram();
    EXPECT_FLOAT_EQ(IndeksPalmera(wh->ListaHZlecen[0]->wHProcesuGlownego), 2 * 7 - 2 * 5);
    EXPECT_FLOAT_EQ(IndeksPalmera(wh->ListaHZlecen[1]->wHProcesuGlownego), 2 * 1 - 2 * 4);
    EXPECT_FLOAT_EQ(IndeksPalmera(wh->ListaHZlecen[2]->wHProcesuGlownego), -2 * 6);
    A_10 palmer;
    palmer.Sortowanie(*wh);
    EXPECT_EQ(Kolejnosc(*wh), (std::vector<std::string>{"Z3", "Z2", "Z1"}));
}

// ---------------------------------------------------------------- process trees

class AlgorithmsTreeOrder : public Algorithms {
   protected:
    // An order whose main process has three predecessor processes, the first of them
    // with two predecessors of its own.
    void SetUp() override {
        Algorithms::SetUp();
        TStanowisko* s = m->Stanowisko();
        glowny = m->Proces({{s, 1}});
        for (int32_t t : {5, 9, 7, 3, 8}) poprz.push_back(m->Proces({{s, 2}, {s, t}}));
        TZlecenieProd* z = m->Zlecenie({glowny, poprz[0], poprz[1], poprz[2], poprz[3], poprz[4]}, 0, 100);
        auto& pz = z->ListaProcesowZ;
        ModelTestowy::Poprzednik(pz[0].get(), pz[1].get());
        ModelTestowy::Poprzednik(pz[0].get(), pz[2].get());
        ModelTestowy::Poprzednik(pz[0].get(), pz[3].get());
        ModelTestowy::Poprzednik(pz[1].get(), pz[4].get());
        ModelTestowy::Poprzednik(pz[1].get(), pz[5].get());
    }
    static std::vector<int32_t> Klucze(const THProces* p) {
        std::vector<int32_t> k;
        for (const THProces* q : p->ListaPoprzednikowHProcesu)
            k.push_back(q->wProcesuZ->wProcesuT->ListaOperacjiTechnol.back()->ListaWariantow.front()->t);
        return k;
    }
    TProcesTech* glowny = nullptr;
    std::vector<TProcesTech*> poprz;
};

TEST_F(AlgorithmsTreeOrder, MaxTimeOfTheLastOperationFirst) {
    auto wh = NowyHarmonogram();
    THProces* g = wh->ListaHZlecen[0]->wHProcesuGlownego;
    ASSERT_EQ(Klucze(g), (std::vector<int32_t>{5, 9, 7}));
    THProces* p5 = g->ListaPoprzednikowHProcesu[0];
    ASSERT_EQ(Klucze(p5), (std::vector<int32_t>{3, 8}));
    TAlgorytm::SortowanieDrzewaHProcesow(nullptr, g, "MaxTOstOp");
    EXPECT_EQ(Klucze(g), (std::vector<int32_t>{9, 7, 5}));
    EXPECT_EQ(Klucze(p5), (std::vector<int32_t>{8, 3}));
}

TEST_F(AlgorithmsTreeOrder, BubbleSortTiesKeepTheirOrderAndUnknownWordsMoveNothing) {
    auto wh = NowyHarmonogram();
    THProces* g = wh->ListaHZlecen[0]->wHProcesuGlownego;
    std::vector<THProces*> l = g->ListaPoprzednikowHProcesu;
    std::vector<THProces*> przed = l;
    TAlgorytm::SortowanieBabelkoweProcesowPoprzedzajacych(l, "cokolwiek");
    EXPECT_EQ(l, przed);
    std::vector<THProces*> rowne{l[0], l[0], l[1], l[1]};
    std::vector<THProces*> kopia = rowne;
    TAlgorytm::SortowanieBabelkoweProcesowPoprzedzajacych(rowne, "MaxTOstOp");
    EXPECT_EQ(rowne, (std::vector<THProces*>{kopia[2], kopia[3], kopia[0], kopia[1]}));
}

TEST_F(AlgorithmsTreeOrder, RandomOrderIsAPermutation) {
    auto wh = NowyHarmonogram();
    THProces* g = wh->ListaHZlecen[0]->wHProcesuGlownego;
    std::vector<THProces*> przed = g->ListaPoprzednikowHProcesu;
    for (int i = 0; i < 20; ++i) {
        TAlgorytm::SortowanieDrzewaHProcesow(nullptr, g, "Losowo");
        std::vector<THProces*> po = g->ListaPoprzednikowHProcesu;
        EXPECT_TRUE(std::is_permutation(po.begin(), po.end(), przed.begin(), przed.end()));
    }
}

TEST_F(AlgorithmsTreeOrder, ListaProcSortsTheWholeTreeByTheComparer) {
    OS().UstawieniaINI.MetodaSortowaniaProcesowPoprzednikow = "ListaProc";
    auto wh = NowyHarmonogram();
    THProces* g = wh->ListaHZlecen[0]->wHProcesuGlownego;
    A_2 odwrotnie;  // descending index of the technological process
    odwrotnie.Sortowanie(*wh);
    auto idx = [](const THProces* p) { return p->wProcesuZ->wProcesuT->Id; };
    std::vector<std::string> ids;
    for (const THProces* q : g->ListaPoprzednikowHProcesu) ids.push_back(idx(q));
    EXPECT_EQ(ids, (std::vector<std::string>{"P4", "P3", "P2"}));
    THProces* p2 = g->ListaPoprzednikowHProcesu[2];
    ids.clear();
    for (const THProces* q : p2->ListaPoprzednikowHProcesu) ids.push_back(idx(q));
    EXPECT_EQ(ids, (std::vector<std::string>{"P6", "P5"}));

    A_1 lista;
    lista.Sortowanie(*wh);
    ids.clear();
    for (const THProces* q : g->ListaPoprzednikowHProcesu) ids.push_back(idx(q));
    EXPECT_EQ(ids, (std::vector<std::string>{"P2", "P3", "P4"}));
}

TEST(AlgorithmsTrees, DeepAndSharedGraphsAreSafe) {
    // A chain of 200000 processes and a lattice of 64 levels of two processes, each a
    // predecessor of both processes of the level above (2^64 paths), a self-loop too.
    std::vector<std::unique_ptr<THProces>> lancuch(200000);
    for (auto& p : lancuch) p = std::make_unique<THProces>();
    for (size_t i = 0; i + 1 < lancuch.size(); ++i) lancuch[i]->ListaPoprzednikowHProcesu.push_back(lancuch[i + 1].get());
    lancuch[5]->ListaPoprzednikowHProcesu.push_back(lancuch[5].get());
    int odwiedziny = 0;
    static int* licznik = nullptr;
    licznik = &odwiedziny;
    auto komp = [](const THProces*, const THProces*) {
        ++*licznik;
        return 0;
    };
    TAlgorytm::SortowanieDrzewaHProcesow(komp, lancuch[0].get(), "ListaProc");

    std::vector<std::unique_ptr<THProces>> krata;
    krata.push_back(std::make_unique<THProces>());
    THProces* korzen = krata[0].get();
    std::vector<THProces*> poziom{korzen};
    for (int d = 0; d < 64; ++d) {
        std::vector<THProces*> nowy;
        for (int k = 0; k < 2; ++k) {
            krata.push_back(std::make_unique<THProces>());
            nowy.push_back(krata.back().get());
        }
        for (THProces* p : poziom)
            for (THProces* q : nowy) p->ListaPoprzednikowHProcesu.push_back(q);
        poziom = nowy;
    }
    odwiedziny = 0;
    TAlgorytm::SortowanieDrzewaHProcesow(komp, korzen, "ListaProc");
    EXPECT_LE(odwiedziny, 64 * 2 * 4);  // each list of two sorted once
}

// ---------------------------------------------------------------- box keys

TEST_F(Algorithms, BoxComparisonKeys) {
    TStanowisko* s = m->Stanowisko();
    TProcesTech* pt = m->Proces({{s, 10}});
    m->Zlecenie({pt}, 0, 100);
    m->Zlecenie({pt}, 0, 100);
    auto wh = NowyHarmonogram();
    THPole* a = Pole(wh->ListaHZlecen[0].get());
    THPole* b = Pole(wh->ListaHZlecen[1].get());
    a->SettRozp(30);
    a->tZak = 40;
    b->SettRozp(10);
    b->tZak = 60;
    int32_t w1 = 0, w2 = 0;
    A_1 lista;
    lista.PorownanieOperacji(a, b, w1, w2, true);
    EXPECT_EQ(w1, 30);
    EXPECT_EQ(w2, 10);
    lista.PorownanieOperacji(a, b, w1, w2, false);
    EXPECT_EQ(w1, 60);  // end of the second box
    EXPECT_EQ(w2, 40);

    // A_1_OP: equal keys become the production orders' positions in the program.
    A_1_OP op;
    b->SettRozp(30);
    op.PorownanieOperacji(b, a, w1, w2, true);
    EXPECT_EQ(w1, 1);
    EXPECT_EQ(w2, 0);
    op.PorownanieOperacji(a, b, w1, w2, false);
    EXPECT_EQ(w1, 60);
    EXPECT_EQ(w2, 40);
}

// ---------------------------------------------------------------- generation

class AlgorithmsGeneration : public Algorithms {
   protected:
    void SetUp() override {
        Algorithms::SetUp();
        WylaczWszystkie();
        // The hook below records the builds in the order they run and stops or fails the
        // n-th: the algorithms run one after the other here.
        OS().UstawieniaINI.LiczbaWatkow = 1;
        wywolania.clear();
        TStanowisko* s = m->Stanowisko();
        TProcesTech* dlugi = m->Proces({{s, 30}});
        TProcesTech* krotki = m->Proces({{s, 10}});
        m->Zlecenie({dlugi}, 0, 40);
        m->Zlecenie({krotki}, 0, 10);
        THarm_RS::BudowaHarmonogramu = [](THarm_RS& wh, bool zmianaWariantu) {
            wywolania.push_back({Kolejnosc(wh), zmianaWariantu});
            if (rzuc > 0 && --rzuc == 0) {
                if (rzucDane) throw BladDanych("brak kalendarza");
                throw std::runtime_error("build failed");
            }
            testmodel::UlozKolejno(wh);
            if (zatrzymaj) OS().Stop = true;
            if (uspij > 0) std::this_thread::sleep_for(std::chrono::milliseconds(uspij));
            if (czesciowe > 0 && wywolania.size() % static_cast<size_t>(czesciowe) == 0) wh.CzesciowoUlozony = true;
        };
        rzuc = 0;
        rzucDane = false;
        zatrzymaj = false;
        uspij = 0;
        czesciowe = 0;
    }
    static inline std::vector<std::pair<std::vector<std::string>, bool>> wywolania;
    static inline int rzuc = 0;
    static inline bool rzucDane = false;
    static inline bool zatrzymaj = false;
    static inline int uspij = 0;      // milliseconds each build takes
    static inline int czesciowe = 0;  // every n-th build is left partial
};

TEST_F(AlgorithmsGeneration, OneScheduleEachNumberedAndTheFirstChosen) {
    OS().UstawieniaINI.Algorithm_List = true;
    OS().UstawieniaINI.Algorithm_EDD = true;
    OS().UstawieniaINI.Algorithm_LPT = true;
    TBazaAlgorytmow& b = BazaAlgorytmow();
    b.TworzenieListyAlgorytmow(OS().UstawieniaINI, OS().UstawieniaINI_MZ);
    b.HarmonogramowanieZCreate();
    THistoriaRS& h = Historia();
    ASSERT_EQ(h.BLH.size(), 3u);
    EXPECT_EQ(h.WyswietlanyHarmonogram, h.BLH[0].get());
    const char* nazwy[] = {"List", "EDD", "LPT"};
    for (size_t i = 0; i < 3; ++i) {
        const THarm_RS& wh = *h.BLH[i];
        SCOPED_TRACE(nazwy[i]);
        EXPECT_EQ(wh.NazwaAlgorytmu, nazwy[i]);
        EXPECT_EQ(wh.Nr, static_cast<int32_t>(i + 1));
        EXPECT_EQ(wh.NrHist, 0);
        EXPECT_EQ(wh.MD5str, MD5Hex(wh.OpisDoMD5()));
        EXPECT_EQ(wh.ObowiazujeDo, 40);
        EXPECT_EQ(wh.OcenaPorownawcza, BazaKryteriow().OcenianieJednegoHarmonogramu(wh));
    }
    // Default weights, minimum possible indicators 0: only TSr = 0 and U = 0 score.
    EXPECT_EQ(h.BLH[0]->OcenaPorownawcza, 0.0f);
    EXPECT_EQ(h.BLH[1]->OcenaPorownawcza, 0.5f);
    EXPECT_EQ(h.ListaHarmonogramowTymczasowa2,
              (std::vector<THarm_RS*>{h.BLH[0].get(), h.BLH[1].get(), h.BLH[2].get()}));
    ASSERT_EQ(wywolania.size(), 3u);
    EXPECT_EQ(wywolania[0].first, (std::vector<std::string>{"Z1", "Z2"}));
    EXPECT_EQ(wywolania[1].first, (std::vector<std::string>{"Z2", "Z1"}));
    EXPECT_EQ(wywolania[2].first, (std::vector<std::string>{"Z1", "Z2"}));
    EXPECT_TRUE(wywolania[0].second);
    // The order changes the schedule: EDD finishes the short order first.
    EXPECT_NE(h.BLH[0]->MD5str, h.BLH[1]->MD5str);
    EXPECT_EQ(h.BLH[0]->MD5str, h.BLH[2]->MD5str);
    EXPECT_LT(M().TSum(h.BLH[1]->ListaHZlecen), M().TSum(h.BLH[0]->ListaHZlecen));
}

TEST_F(AlgorithmsGeneration, StopEndsTheRunAfterTheCurrentAlgorithm) {
    OS().UstawieniaINI.Algorithm_List = true;
    OS().UstawieniaINI.Algorithm_EDD = true;
    zatrzymaj = true;
    BazaAlgorytmow().TworzenieListyAlgorytmow(OS().UstawieniaINI, OS().UstawieniaINI_MZ);
    BazaAlgorytmow().HarmonogramowanieZCreate();
    ASSERT_EQ(Historia().BLH.size(), 1u);
    EXPECT_EQ(Historia().BLH[0]->Nr, 1);
    EXPECT_EQ(Historia().WyswietlanyHarmonogram, Historia().BLH[0].get());
}

// A data error that leaves one algorithm's build drops that schedule only.
TEST_F(AlgorithmsGeneration, ADataErrorInsideOneAlgorithmDropsItsSchedule) {
    OS().UstawieniaINI.Algorithm_List = true;
    OS().UstawieniaINI.Algorithm_EDD = true;
    rzuc = 1;  // the first build fails
    rzucDane = true;
    BazaAlgorytmow().TworzenieListyAlgorytmow(OS().UstawieniaINI, OS().UstawieniaINI_MZ);
    BazaAlgorytmow().HarmonogramowanieZCreate();
    ASSERT_EQ(Historia().BLH.size(), 1u);
    EXPECT_EQ(Historia().BLH[0]->NazwaAlgorytmu, "EDD");
    EXPECT_EQ(Historia().BLH[0]->Nr, 1);
    EXPECT_EQ(Historia().ListaHarmonogramowTymczasowa2, std::vector<THarm_RS*>{Historia().BLH[0].get()});
}

// Any other error is an internal fault: the schedule is kept, evaluated, numbered and on
// the working list like the others, partial and with a note that names the fault.
TEST_F(AlgorithmsGeneration, AnInternalErrorInsideOneAlgorithmKeepsItsScheduleWithANote) {
    OS().UstawieniaINI.Algorithm_List = true;
    OS().UstawieniaINI.Algorithm_EDD = true;
    rzuc = 1;
    BazaAlgorytmow().TworzenieListyAlgorytmow(OS().UstawieniaINI, OS().UstawieniaINI_MZ);
    BazaAlgorytmow().HarmonogramowanieZCreate();
    THistoriaRS& h = Historia();
    ASSERT_EQ(h.BLH.size(), 2u);
    EXPECT_EQ(h.BLH[0]->NazwaAlgorytmu, "List");
    EXPECT_EQ(h.BLH[0]->Uwagi, "<br>Budowę harmonogramu przerwał błąd wewnętrzny: build failed");
    EXPECT_TRUE(h.BLH[0]->CzesciowoUlozony);
    EXPECT_EQ(h.BLH[0]->KomentarzH, "ERR! ");
    EXPECT_EQ(h.BLH[0]->MD5str.size(), 32u);
    EXPECT_EQ(h.BLH[1]->NazwaAlgorytmu, "EDD");
    EXPECT_EQ(h.BLH[1]->Uwagi, "");
    EXPECT_FALSE(h.BLH[1]->CzesciowoUlozony);
    EXPECT_EQ(h.BLH[1]->Nr, 2);
    EXPECT_EQ(h.ListaHarmonogramowTymczasowa2, (std::vector<THarm_RS*>{h.BLH[0].get(), h.BLH[1].get()}));
}

// Each searching algorithm builds its iterations on copies and ranks them: a count of three
// gives three builds and the two different schedules of two orders (repeats dropped); the
// ant and cyclic algorithms put their kept schedules on the history's working list, the
// random ones do not. MZ counts its iterations by its own option.
TEST_F(AlgorithmsGeneration, EachSearchingAlgorithmRanksItsIterations) {
    struct Przypadek {
        const char* nazwa;
        std::function<void(Ustawienia_INI&, Ustawienia_INI_MZ&)> wybierz;
        bool naLiscieRoboczej;
    };
    const Przypadek przypadki[] = {
        {"Random", [](Ustawienia_INI& u, Ustawienia_INI_MZ&) { u.Algorithm_Random = true; }, false},
        {"RandomOP", [](Ustawienia_INI& u, Ustawienia_INI_MZ&) { u.Algorithm_Random = u.Random_Operacje = true; },
         false},
        {"Mrowkowy", [](Ustawienia_INI& u, Ustawienia_INI_MZ&) { u.Algorithm_Mrowkowy = true; }, true},
        {"MZ", [](Ustawienia_INI&, Ustawienia_INI_MZ& mz) { mz.Algorithm_MZ = true; }, true},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.nazwa);
        Historia().Czyszczenie();
        wywolania.clear();
        Ustawienia_INI& u = OS().UstawieniaINI;
        Ustawienia_INI_MZ& mz = OS().UstawieniaINI_MZ;
        u.Algorithm_Random = u.Random_Operacje = u.Algorithm_Mrowkowy = mz.Algorithm_MZ = false;
        u.RandomLiczbaIteracji = mz.LiczbaIteracji = 3;
        u.RandomUsunIdentyczneRozwiazania = mz.UsuwajIdentyczne = true;
        c.wybierz(u, mz);
        BazaAlgorytmow().TworzenieListyAlgorytmow(u, mz);
        BazaAlgorytmow().HarmonogramowanieZCreate();
        const auto& blh = Historia().BLH;
        EXPECT_EQ(wywolania.size(), 3u);
        ASSERT_GE(blh.size(), 1u);
        ASSERT_LE(blh.size(), 2u);
        for (const auto& h : blh) {
            EXPECT_EQ(h->NazwaAlgorytmu, c.nazwa);
            EXPECT_EQ(h->Uwagi, "");
        }
        if (blh.size() == 2) EXPECT_GE(blh[0]->OcenaPorownawcza, blh[1]->OcenaPorownawcza);
        std::vector<THarm_RS*> kept;
        for (const auto& h : blh) kept.push_back(h.get());
        EXPECT_EQ(Historia().ListaHarmonogramowTymczasowa2, c.naLiscieRoboczej ? kept : std::vector<THarm_RS*>{});
    }
}

// A build left partial scores well for what it left out: a search ranks it only when it
// has nothing else (every second build partial: none kept; every build partial: one kept).
TEST_F(AlgorithmsGeneration, APartialBuildIsRankedOnlyWhenNothingElseIs) {
    OS().UstawieniaINI.Algorithm_Mrowkowy = true;
    OS().UstawieniaINI.RandomLiczbaIteracji = 6;
    OS().RozmiarListyH = 100;
    for (int co : {2, 1}) {
        SCOPED_TRACE(co);
        Historia().Czyszczenie();
        wywolania.clear();
        czesciowe = co;
        BazaAlgorytmow().TworzenieListyAlgorytmow(OS().UstawieniaINI, OS().UstawieniaINI_MZ);
        BazaAlgorytmow().HarmonogramowanieZCreate();
        EXPECT_EQ(wywolania.size(), 6u);
        const auto& blh = Historia().BLH;
        ASSERT_FALSE(blh.empty());
        for (const auto& h : blh) EXPECT_EQ(h->CzesciowoUlozony, co == 1);
        if (co == 1) EXPECT_EQ(blh.size(), 1u);
    }
}

// The cyclic algorithm's classifier: orders ranked by their score (0.2 P + 0.1 + 0.3 +
// 0.4 P / boxes) fall into classes by rank (round(i x 100 / n): below 26 class 1, below 51
// class 2, below 76 class 3, else 4); with the fixed layout and procedure R1 each class
// fills the queue of its number among 8 threads; otherwise the orders are dealt round-robin
// over the threads in list order. Every iteration deals every order once.
TEST_F(AlgorithmsGeneration, CyclicAlgorithmClassifiesAndQueuesTheOrders) {
    TStanowisko* s = SystemProdukcyjny().ListaStanowisk.front().get();
    m->Zlecenie({m->Proces({{s, 20}})}, 0, 100);
    m->Zlecenie({m->Proces({{s, 5}})}, 0, 100);  // orders: 30, 10, 20, 5 minutes
    Ustawienia_INI_MZ& mz = OS().UstawieniaINI_MZ;
    mz.Algorithm_MZ = true;
    mz.LiczbaIteracji = 4;
    struct Przypadek {
        bool ustalone;
        int32_t nitek;
        std::vector<std::vector<size_t>> kolejki;
    };
    for (const Przypadek& c : {Przypadek{true, 8, {{1, 3}, {2}, {0}, {}, {}, {}, {}, {}}},
                               Przypadek{false, 3, {{0, 3}, {1}, {2}}}, Przypadek{false, 0, {{0, 1, 2, 3}}}}) {
        SCOPED_TRACE(c.nitek);
        wywolania.clear();
        Historia().Czyszczenie();
        mz.NitkiUstalone = c.ustalone;
        mz.LiczbaNitek = c.nitek;
        BazaAlgorytmow().TworzenieListyAlgorytmow(OS().UstawieniaINI, mz);
        BazaAlgorytmow().HarmonogramowanieZCreate();
        const auto& a = dynamic_cast<const A_MZ&>(*BazaAlgorytmow().ListaAlgorytmow.front());
        std::vector<std::vector<size_t>> kolejki;
        for (const auto& n : a.Bufory()) kolejki.push_back(n.Kolejka);
        EXPECT_EQ(kolejki, c.kolejki);
        if (c.ustalone) {
            EXPECT_EQ(a.Bufory()[6].Pojemnosc, 8);
            std::vector<uint16_t> klasy;
            for (const auto& z : a.ListaMZ_Zlecen()) klasy.push_back(z.Klasa);
            EXPECT_EQ(klasy, (std::vector<uint16_t>{3, 1, 2, 1}));
            EXPECT_DOUBLE_EQ(a.ListaMZ_Zlecen()[0].ocena, 0.2 * 30 + 0.1 + 0.3 + 0.4 * 30);
        }
        ASSERT_EQ(wywolania.size(), 4u);
        for (const auto& w : wywolania) {
            std::multiset<std::string> zl(w.first.begin(), w.first.end());
            EXPECT_EQ(zl, (std::multiset<std::string>{"Z1", "Z2", "Z3", "Z4"}));
        }
    }
}

// Under a time limit every algorithm gets a share of the time: the random search, unlimited
// in iterations, ends when its share has passed with what it ranked, and the ant search
// after it still runs; the whole generation ends at the limit.
TEST_F(AlgorithmsGeneration, ATimeLimitedSearchLeavesTimeToTheNextAlgorithm) {
    OS().UstawieniaINI.Algorithm_Random = true;
    OS().UstawieniaINI.Algorithm_Mrowkowy = true;
    OS().UstawieniaINI.RandomLiczbaIteracji = 0;
    OS().RozmiarListyH = 100;
    uspij = 10;
    OS().LimitCzasuMs = 400;
    OS().stopTimerEnabled = true;
    OS().CzasRozpoczeciaObliczen = OS().Zegar();
    const auto t0 = std::chrono::steady_clock::now();
    BazaAlgorytmow().TworzenieListyAlgorytmow(OS().UstawieniaINI, OS().UstawieniaINI_MZ);
    BazaAlgorytmow().HarmonogramowanieZCreate();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0);
    std::map<std::string, size_t> ile;
    for (const auto& h : Historia().BLH) ++ile[h->NazwaAlgorytmu];
    EXPECT_GE(ile["Random"], 1u);
    EXPECT_GE(ile["Mrowkowy"], 1u);
    EXPECT_GT(wywolania.size(), 4u);  // both searched more than once each
    EXPECT_LT(ms.count(), 2000);      // not unbounded: the limit is 400 ms
    OS().stopTimerEnabled = false;
    OS().LimitCzasuMs = 0;
}

// The pseudo-random algorithm on two orders (a long one due at 40, a short one due at 10):
// each iteration builds one copy in a random order; the ranked list holds the best first,
// drops repeated schedules or keeps them behind their twin, keeps at most RozmiarListyH, and
// an unlimited count without a time limit still ends. The build hook lays the orders one
// after another, so the two orders give two different schedules.
TEST_F(AlgorithmsGeneration, RandomRanksItsIterations) {
    struct Przypadek {
        int32_t iteracje;
        bool usunIdentyczne;
        uint16_t rozmiar;
        size_t budowy, harmonogramy;
    };
    for (const Przypadek& c : {Przypadek{1, true, 100, 1, 1}, Przypadek{20, true, 100, 20, 2},
                               Przypadek{20, false, 5, 20, 5}, Przypadek{0, true, 100, A_12::kDomyslnaLiczbaIteracji, 2}}) {
        SCOPED_TRACE(::testing::Message() << c.iteracje << " iterations, list of " << c.rozmiar);
        wywolania.clear();
        Historia().Czyszczenie();
        auto& u = OS().UstawieniaINI;
        u.Algorithm_Random = true;
        u.RandomLiczbaIteracji = c.iteracje;
        u.RandomUsunIdentyczneRozwiazania = c.usunIdentyczne;
        OS().RozmiarListyH = c.rozmiar;
        BazaAlgorytmow().TworzenieListyAlgorytmow(u, OS().UstawieniaINI_MZ);
        BazaAlgorytmow().HarmonogramowanieZCreate();
        const auto& blh = Historia().BLH;
        EXPECT_EQ(wywolania.size(), c.budowy);
        for (const auto& w : wywolania) EXPECT_TRUE(w.second);  // variants may change
        ASSERT_EQ(blh.size(), c.harmonogramy);
        for (size_t i = 0; i < blh.size(); ++i) {
            EXPECT_EQ(blh[i]->NazwaAlgorytmu, "Random");
            EXPECT_TRUE(blh[i]->ListaHZlecen[0]->Ustawione());
            if (i > 0) {
                EXPECT_GE(blh[i - 1]->OcenaPorownawcza, blh[i]->OcenaPorownawcza);
                // Twins stand together: a schedule differs from the one before it only
                // where the score drops.
                if (blh[i - 1]->OcenaPorownawcza == blh[i]->OcenaPorownawcza)
                    EXPECT_EQ(blh[i - 1]->MD5str, blh[i]->MD5str);
            }
        }
        if (c.harmonogramy == 2) {
            // Both orders came first in some iteration; the short one first is the better plan.
            EXPECT_NE(blh[0]->MD5str, blh[1]->MD5str);
            EXPECT_EQ(blh[0]->ListaHZlecen[0]->wZleceniaP->DDate, 10);
        }
        EXPECT_TRUE(Historia().ListaHarmonogramowTymczasowa2.empty());  // A_12 stays off it
    }
}

// A stop during an iteration's build drops that schedule: nothing stopped is ranked.
TEST_F(AlgorithmsGeneration, RandomDropsAStoppedBuild) {
    OS().UstawieniaINI.Algorithm_Random = true;
    OS().UstawieniaINI.RandomLiczbaIteracji = 5;
    OS().RozmiarListyH = 100;
    zatrzymaj = true;
    BazaAlgorytmow().TworzenieListyAlgorytmow(OS().UstawieniaINI, OS().UstawieniaINI_MZ);
    BazaAlgorytmow().HarmonogramowanieZCreate();
    EXPECT_EQ(wywolania.size(), 1u);
    EXPECT_TRUE(Historia().BLH.empty());
}

// The random order moves every order to a drawn position: the list stays a permutation of
// its orders; one order stays where it is.
TEST_F(AlgorithmsGeneration, RandomOrderIsAPermutation) {
    auto wh = NowyHarmonogram();
    const std::vector<std::string> przed = Kolejnosc(*wh);
    std::set<std::vector<std::string>> widziane;
    for (int i = 0; i < 50; ++i) {
        A_12::SortowanieLosoweHZlecen(*wh);
        std::vector<std::string> k = Kolejnosc(*wh);
        EXPECT_EQ(std::multiset<std::string>(k.begin(), k.end()), std::multiset<std::string>(przed.begin(), przed.end()));
        widziane.insert(k);
    }
    EXPECT_EQ(widziane.size(), 2u);  // both orders of two orders occur
    std::unique_ptr<THZlecenie> drugie = std::move(wh->ListaHZlecen[1]);
    wh->ListaHZlecen.pop_back();
    const std::vector<std::string> jeden = Kolejnosc(*wh);
    for (int i = 0; i < 5; ++i) A_12::SortowanieLosoweHZlecen(*wh);
    EXPECT_EQ(Kolejnosc(*wh), jeden);
    wh->ListaHZlecen.push_back(std::move(drugie));
}

TEST_F(AlgorithmsGeneration, AnEmptyListRunsNothing) {
    BazaAlgorytmow().Czyszczenie();
    BazaAlgorytmow().HarmonogramowanieZCreate();
    EXPECT_TRUE(Historia().BLH.empty());
    EXPECT_TRUE(wywolania.empty());
}

TEST_F(AlgorithmsGeneration, CommonPostProcessingSortsBoxesAndJoinsSlots) {
    auto wh = NowyHarmonogram();
    THPole* a = Pole(wh->ListaHZlecen[0].get());
    THPole* b = Pole(wh->ListaHZlecen[1].get());
    Uloz(*wh, a, 20, 50);
    Uloz(*wh, b, 0, 10);
    // b's supplement gets a second slot touching the first, of the same type.
    TTermin t;
    t.Trozp = 10;
    t.Tzak = 20;
    t.tjZuzyty = 4;
    b->ListaUzupelnien[0]->ListaZajmowanychTerminow[0].tjZuzyty = 6;
    b->ListaUzupelnien[0]->ListaZajmowanychTerminow.insert(b->ListaUzupelnien[0]->ListaZajmowanychTerminow.begin(), t);
    A_1 lista;
    lista.UstawSrodowisko(&Historia(), &BazaKryteriow());
    lista.WspolnaProcedura(*wh);
    THStanowisko* hs = wh->ListaHStanowisk[0].get();
    EXPECT_EQ(hs->ListaHPol, (std::vector<THPole*>{b, a}));
    ASSERT_EQ(b->ListaUzupelnien[0]->ListaZajmowanychTerminow.size(), 1u);
    EXPECT_EQ(b->ListaUzupelnien[0]->ListaZajmowanychTerminow[0].Tzak, 20);
    EXPECT_EQ(b->ListaUzupelnien[0]->ListaZajmowanychTerminow[0].tjZuzyty, 10);
    EXPECT_EQ(wh->NazwaAlgorytmu, "List");
    EXPECT_EQ(wh->ObowiazujeDo, 50);
    EXPECT_EQ(wh->MD5str.size(), 32u);
    EXPECT_EQ(Historia().ListaHarmonogramowTymczasowa2, std::vector<THarm_RS*>{wh.get()});
    Historia().ListaHarmonogramowTymczasowa2.clear();
}

TEST_F(AlgorithmsGeneration, ReRunningOnCopies) {
    OS().UstawieniaINI.Algorithm_List = true;
    OS().UstawieniaINI.Algorithm_Random = true;
    BazaAlgorytmow().TworzenieListyAlgorytmow(OS().UstawieniaINI, OS().UstawieniaINI_MZ);
    auto wh = NowyHarmonogram();
    std::vector<THarm_RS*> tl{wh.get()};
    auto wynik = BazaAlgorytmow().Harmonogramowanie(tl, false);  // A12 left out
    ASSERT_EQ(wynik.size(), 1u);
    EXPECT_EQ(wynik[0]->NazwaAlgorytmu, "List");
    EXPECT_NE(wynik[0].get(), wh.get());
    EXPECT_EQ(Historia().ListaHarmonogramowTymczasowa2, std::vector<THarm_RS*>{wynik[0].get()});
    Historia().ListaHarmonogramowTymczasowa2.clear();
    wynik = BazaAlgorytmow().Harmonogramowanie(tl, true);
    EXPECT_EQ(wynik.size(), 2u);
    Historia().ListaHarmonogramowTymczasowa2.clear();
}

}  // namespace
}  // namespace zorv
