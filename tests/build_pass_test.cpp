// The build pass end to end: the ten priority rules on a classic job shop, and the
// rules for the time windows of boxes and the insertion of single orders.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "control/controller.h"
#include "control/globals.h"
#include "engine/harm.h"
#include "engine/resources.h"
#include "control/intake.h"
#include "control/output.h"
#include "knowledge/algorithms.h"
#include "knowledge/events.h"
#include "knowledge/history.h"
#include "knowledge/improving_search.h"
#include "knowledge/indicators.h"
#include "knowledge_test_model.h"
#include "model/production_program.h"
#include "model/production_system.h"
#include "tests/test_documents.h"

namespace zorv {
namespace {

using test_documents::Plik;

// Everything wrong with a schedule: boxes not placed, a resource over its capacity at
// some moment, a box starting before its predecessor releases it or before its order
// is released.
std::vector<std::string> Naruszenia(const THarm_RS& wh) {
    std::vector<std::string> n;
    auto nazwa = [](const THPole* p) {
        return (p->wOperacjiZ && p->wOperacjiZ->wOperacjiTech) ? p->wOperacjiZ->wOperacjiTech->Id : std::string("?");
    };
    auto start = [](const THPole* p) {
        int32_t m = MaxInt;
        for (const TUzupelnienieHPola* u : p->ListaUzupelnien)
            for (const TTermin& t : u->ListaZajmowanychTerminow) m = std::min(m, t.Trozp);
        return m;
    };
    for (const auto& z : wh.ListaHZlecen)
        for (const auto& proc : z->ListaHProcesow) {
            const auto& l = proc->ListaHPol;
            for (size_t i = 0; i < l.size(); ++i) {
                const THPole* p = l[i].get();
                if (!p->Ustawione || start(p) == MaxInt) {
                    n.push_back("not placed: " + nazwa(p));
                    continue;
                }
                if (z->wZleceniaP && start(p) < z->wZleceniaP->RelDate) n.push_back("before release: " + nazwa(p));
                if (i > 0 && l[i - 1]->wOperacjiZ != p->wOperacjiZ) {
                    int32_t zwolnienie = THProces::TZakonczeniaZazOperacji(l[i - 1].get(), p);
                    if (start(p) < zwolnienie)
                        n.push_back("precedence: " + nazwa(p) + " starts " + std::to_string(start(p)) + " < " +
                                    std::to_string(zwolnienie));
                }
            }
        }
    auto pojemnosc = [&](const THZasob& r, const std::string& id) {
        std::map<int32_t, int32_t> zmiany;
        for (const THPole* p : r.ListaHPol) {
            const TUzupelnienieHPola* u = r.ZnajdzUzupelnienieHPola(p);
            if (!u) continue;
            int32_t ile = p->JestPrzerwa() ? r.Pojemnosc() : 1;
            for (const TTermin& t : u->ListaZajmowanychTerminow) {
                zmiany[t.Trozp] += ile;
                zmiany[t.Tzak] -= ile;
            }
        }
        int32_t biezace = 0;
        for (auto [czas, d] : zmiany) {
            biezace += d;
            if (biezace > r.Pojemnosc()) {
                n.push_back("capacity of " + id + " exceeded at " + std::to_string(czas));
                break;
            }
        }
    };
    // A resumable operation (not preemptive) pauses on a resource only over break boxes of
    // the resources it uses.
    std::map<const TOperacjaZlec*, std::map<const THZasob*, std::vector<std::pair<int32_t, int32_t>>>> wgOperacji;
    for (const auto& z : wh.ListaHZlecen)
        for (const auto& proc : z->ListaHProcesow)
            for (const auto& p : proc->ListaHPol) {
                const TOperacjaTech* op = p->wOperacjiZ ? p->wOperacjiZ->wOperacjiTech : nullptr;
                if (!op || op->Preemption || !op->Resumability) continue;
                for (const TUzupelnienieHPola* u : p->ListaUzupelnien)
                    for (const TTermin& t : u->ListaZajmowanychTerminow)
                        wgOperacji[p->wOperacjiZ][u->wHZasob].push_back({t.Trozp, t.Tzak});
            }
    for (auto& [opz, zasoby] : wgOperacji) {
        std::vector<std::pair<int32_t, int32_t>> przerwy;
        for (const auto& [r, v] : zasoby)
            for (const THPole* p : r->ListaHPol)
                if (p->JestPrzerwa())
                    if (const TUzupelnienieHPola* u = r->ZnajdzUzupelnienieHPola(p))
                        for (const TTermin& t : u->ListaZajmowanychTerminow) przerwy.push_back({t.Trozp, t.Tzak});
        for (auto& [r, v] : zasoby) {
            std::sort(v.begin(), v.end());
            int32_t koniec = v.front().second;
            for (const auto& [a, b] : v) {
                if (a > koniec) {
                    // Every moment of the pause [koniec, a) must be inside some break.
                    int32_t t = koniec;
                    for (bool dalej = true; dalej && t < a;) {
                        dalej = false;
                        for (const auto& [pa, pb] : przerwy)
                            if (pa <= t && t < pb) {
                                t = pb;
                                dalej = true;
                            }
                    }
                    if (t < a) {
                        n.push_back("interrupted: " + opz->wOperacjiTech->Id + " pauses at " + std::to_string(koniec));
                        break;
                    }
                }
                koniec = std::max(koniec, b);
            }
        }
    }
    for (const auto& s : wh.ListaHStanowisk) pojemnosc(*s, s->wStanowiska ? s->wStanowiska->Id : "?");
    for (const auto& p : wh.ListaHPracownikow) pojemnosc(*p, p->wPracownika ? p->wPracownika->Id : "?");
    return n;
}

class BuildPass : public ::testing::Test {
   protected:
    void SetUp() override {
        InitLibrary();
        OS().ZwarteHarmonogramy = false;  // the tests look into the schedules after the output
    }
    void TearDown() override { ShutdownLibrary(); }

    // Reads the input and the parameter document of every rule, then switches the ten rules
    // off: the test switches on what it runs.
    Ustawienia_INI& WczytajBezRegul(const std::string& wejscie) {
        DaneWejscioweJSON_Wczytaj(Plik(wejscie));
        EXPECT_TRUE(ParametryHarmJSON_Wczytaj(Plik("params_all_rules.json")));
        Ustawienia_INI& u = OS().UstawieniaINI;
        u.Algorithm_List = u.Algorithm_revList = u.Algorithm_minPR = u.Algorithm_maxPR = u.Algorithm_EDD =
            u.Algorithm_LDD = u.Algorithm_LPT = u.Algorithm_SPT = u.Algorithm_Gupta = u.Algorithm_Palmer = false;
        return u;
    }
    void Generuj(const std::string& wejscie, const std::string& parametry) {
        DaneWejscioweJSON_Wczytaj(Plik(wejscie));
        ASSERT_TRUE(OS().Uwagi.empty()) << OS().Uwagi;
        ASSERT_TRUE(ParametryHarmJSON_Wczytaj(Plik(parametry)));
        OS().GenerujHarmonogramy();
    }
};

// Each of the ten rules builds a complete, feasible schedule of ft06 (6 jobs x 6
// machines, optimum 55). The makespans are pinned: a change needs a reason.
TEST_F(BuildPass, TenRulesOnFt06AreCompleteAndFeasible) {
    Generuj("ft06.json", "params_all_rules.json");
    const auto& blh = Historia().BLH;
    ASSERT_EQ(blh.size(), 10u);
    const std::map<std::string, int32_t> oczekiwane = {
        {"List", 71}, {"revList", 86}, {"minPR", 71}, {"maxPR", 71}, {"EDD", 71},
        {"LDD", 71},  {"LPT", 67},     {"SPT", 94},   {"Gupta", 80}, {"Palmer", 69}};
    for (const auto& wh : blh) {
        SCOPED_TRACE(wh->NazwaAlgorytmu);
        EXPECT_EQ(Naruszenia(*wh), std::vector<std::string>{});
        size_t pola = 0;
        for (const auto& z : wh->ListaHZlecen)
            for (const auto& p : z->ListaHProcesow) pola += p->ListaHPol.size();
        EXPECT_EQ(pola, 36u);
        EXPECT_FALSE(wh->CzesciowoUlozony);
        int32_t cmax = testmodel::M().Cmax(wh->ListaHZlecen, false, true);
        EXPECT_GE(cmax, 55);
        auto it = oczekiwane.find(wh->NazwaAlgorytmu);
        ASSERT_NE(it, oczekiwane.end());
        EXPECT_EQ(cmax, it->second);
    }
}

// Every rule builds a feasible schedule of a flexible job shop and of a plant with
// shifts, efficiencies, alternatives, workers, setups, planned operations and backward
// orders. Boxes that miss their windows may stay unplaced only when the schedule says
// so in its remarks.
TEST_F(BuildPass, RulesOnAFlexibleShopAndASyntheticPlantAreFeasible) {
    for (const char* wejscie : {"mk01.json", "plant30.json", "plant25_s11.json", "plant25_s12.json", "plant25_s13.json"}) {
        SCOPED_TRACE(wejscie);
        TearDown();
        SetUp();
        Generuj(wejscie, "params_all_rules.json");
        const auto& blh = Historia().BLH;
        ASSERT_EQ(blh.size(), 10u);
        for (const auto& wh : blh) {
            SCOPED_TRACE(wh->NazwaAlgorytmu);
            EXPECT_EQ(Naruszenia(*wh), std::vector<std::string>{});
            EXPECT_FALSE(wh->CzesciowoUlozony);
        }
    }
}

// The searching algorithms and the list rule on operations build feasible schedules of a
// classic and a flexible job shop and of plants with workers, shifts, relations, setups,
// planned operations and backward orders: every box placed, no resource over capacity, no
// precedence broken.
TEST_F(BuildPass, SearchingAlgorithmsBuildFeasibleSchedules) {
    for (const char* wejscie : {"ft06.json", "mk01.json", "plant30.json", "plant25_s12.json", "relations30.json"}) {
        SCOPED_TRACE(wejscie);
        TearDown();
        SetUp();
        Ustawienia_INI& u = WczytajBezRegul(wejscie);
        u.Algorithm_List_OP = u.Algorithm_Random = u.Random_Operacje = u.Algorithm_Mrowkowy = true;
        OS().UstawieniaINI_MZ.Algorithm_MZ = true;
        u.RandomLiczbaIteracji = OS().UstawieniaINI_MZ.LiczbaIteracji = 3;
        OS().GenerujHarmonogramy();
        std::map<std::string, size_t> ile;
        for (const auto& wh : Historia().BLH) {
            SCOPED_TRACE(wh->NazwaAlgorytmu);
            ++ile[wh->NazwaAlgorytmu];
            EXPECT_EQ(Naruszenia(*wh), std::vector<std::string>{});
            EXPECT_FALSE(wh->CzesciowoUlozony);
        }
        EXPECT_EQ(ile.size(), 4u);
        EXPECT_EQ(ile["ListOP"], 1u);
    }
}

// The improving search on ft06 with the makespan as the only criterion: its steps find
// better schedules than the random builds it starts from and keep the best (the first of its
// ranked schedules); every schedule is feasible; a seeded run gives the same document on one
// and on two threads.
TEST_F(BuildPass, ImprovingSearchImprovesAndReplaysWithItsSeed) {
    std::string dokumenty[2];
    for (int32_t watki : {1, 2}) {
        SCOPED_TRACE(watki);
        SetStartSeed(11);
        SetThreadCount(watki);
        TearDown();
        SetUp();
        Ustawienia_INI& u = WczytajBezRegul("ft06.json");
        ASSERT_TRUE(KryteriaHarmJSON_Wczytaj(Plik("criteria_cmax.json")));
        u.Algorithm_Poprawa = true;
        u.RandomLiczbaIteracji = 400;
        dokumenty[watki - 1] = GenerujIWypisz(true);
        const auto& blh = Historia().BLH;
        ASSERT_FALSE(blh.empty());
        for (const auto& wh : blh) {
            EXPECT_EQ(wh->NazwaAlgorytmu, "Poprawa");
            EXPECT_FALSE(wh->CzesciowoUlozony);
        }
        // One point per complete build, in build order: the best of the starting step (the
        // first eight) is beaten later, and the first ranked schedule is the best of all.
        const auto& punkty = Bufor().Lista;
        ASSERT_GT(punkty.size(), 8u);
        double start = -1, wszystkie = -1;
        for (size_t i = 0; i < punkty.size(); ++i) {
            if (i < 8) start = std::max<double>(start, punkty[i].y);
            wszystkie = std::max<double>(wszystkie, punkty[i].y);
        }
        EXPECT_GT(wszystkie, start);
        EXPECT_FLOAT_EQ(blh.front()->OcenaPorownawcza, static_cast<float>(wszystkie));
    }
    SetStartSeed(std::nullopt);
    SetThreadCount(std::nullopt);
    EXPECT_TRUE(dokumenty[0] == dokumenty[1]);
}

// Every schedule the improving search returns on plants with workers, shifts, relations,
// setups, planned operations and backward orders is feasible.
TEST_F(BuildPass, ImprovingSearchSchedulesAreFeasible) {
    for (const char* wejscie : {"mk01.json", "plant30.json", "plant25_s12.json", "relations30.json"}) {
        SCOPED_TRACE(wejscie);
        TearDown();
        SetUp();
        Ustawienia_INI& u = WczytajBezRegul(wejscie);
        u.Algorithm_Poprawa = true;
        u.RandomLiczbaIteracji = 24;
        OS().GenerujHarmonogramy();
        ASSERT_FALSE(Historia().BLH.empty());
        for (const auto& wh : Historia().BLH) {
            EXPECT_EQ(Naruszenia(*wh), std::vector<std::string>{});
            EXPECT_FALSE(wh->CzesciowoUlozony);
        }
    }
}

// Unlimited in builds, the improving search ends at the time limit with what it ranked.
TEST_F(BuildPass, ImprovingSearchHoldsTheTimeLimit) {
    Ustawienia_INI& u = WczytajBezRegul("plant30.json");
    u.Algorithm_Poprawa = true;
    u.RandomLiczbaIteracji = 0;
    OS().LimitCzasuMs = 500;
    const auto t0 = std::chrono::steady_clock::now();
    OS().GenerujHarmonogramy();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0);
    EXPECT_LT(ms.count(), 3000);  // bounded by the limit of 500 ms
    EXPECT_FALSE(Historia().BLH.empty());
    // Not by a count: without a limit it would have made its default number of builds.
    EXPECT_LT(Bufor().Lista.size(), static_cast<size_t>(A_POPR::kDomyslnaLiczbaBudow));
}

// The rules of a generation run at once on several threads, each on its own schedule:
// the output document is the same byte for byte whatever the thread count, with the
// checked generation's notes, on plants with workers, calendars, relations, setups,
// planned operations and backward orders. An operation whose start window cannot be met
// stops the generation (start_window_stop.json: the first rule meets it): the schedules are
// those of the rules up to the one that stopped, as when they run one after the other.
TEST_F(BuildPass, OutputDoesNotDependOnTheThreadCount) {
    const std::pair<const char*, size_t> plany[] = {{"ft06.json", 10},         {"mk01.json", 10},
                                                    {"plant30.json", 10},      {"plant25_s12.json", 10},
                                                    {"relations60.json", 10},  {"start_window_stop.json", 1}};
    for (const auto& [wejscie, schedules] : plany) {
        SCOPED_TRACE(wejscie);
        std::string wzor;
        for (int32_t watki : {1, 2, 4, 0}) {
            SCOPED_TRACE(watki);
            SetThreadCount(watki);
            TearDown();
            SetUp();
            EXPECT_EQ(OS().UstawieniaINI.LiczbaWatkow, watki);
            DaneWejscioweJSON_Wczytaj(Plik(wejscie));
            ASSERT_TRUE(ParametryHarmJSON_Wczytaj(Plik("params_all_rules.json")));
            const std::string wynik = GenerujIWypisz(true);
            ASSERT_EQ(Historia().BLH.size(), schedules);
            if (wzor.empty()) wzor = wynik;
            else EXPECT_TRUE(wynik == wzor) << "the output differs from the one-thread run";
        }
    }
    SetThreadCount(std::nullopt);
}

// The template lists of the competence groups are taken only for the groups whose list
// changed, and a group whose list is left unbuilt at the start of a pass takes its workers'
// templates: after a pass start (the workers now have boxes) every group's template is the
// list the group's own build gives, like every workstation's and worker's.
TEST_F(BuildPass, GroupTemplatesFollowTheirRebuiltLists) {
    Generuj("plant30.json", "params_all_rules.json");
    ASSERT_FALSE(Historia().BLH.empty());
    THarm_RS& wh = *Historia().BLH.front();
    wh.BudujListyZajetosciZasobow_i_Grup();
    wh.AktualizujListyWzorcoweZajetosciZasobow_i_Grup_Z_ListZajetosci();
    size_t zajete = 0, odlozone = 0;
    for (const auto& g : wh.ListaHGrupKompetencji) {
        odlozone += g->ListaOdlozona;
        const ListaZajetosci wzorzec = g->ListaZajetosciWzorcowa();
        g->BudujListeZajetosci();
        EXPECT_TRUE(wzorzec == g->Zajetosc) << g->Id;
        if (g->Zajetosc.Rozmiar() > 1) ++zajete;
    }
    EXPECT_GT(odlozone, 0u);  // the plant plans workers: groups were left unbuilt
    for (const auto& p : wh.ListaHPracownikow) EXPECT_TRUE(p->ListaZajetosciWzorcowa() == p->Zajetosc) << p->Id;
    EXPECT_GT(zajete, 0u);  // the groups have boxes: the check compares something
}

// The removal of not-placed boxes visits only the resources of the boxes that were put on a
// list or unplaced since the last removal; after every removal no workstation or worker of
// any schedule still lists a box that is not placed, as if every resource had been visited.
// An occupancy list that was up to date loses the slots of the boxes taken off and equals
// the list rebuilt from the boxes that stay.
// The inputs split, join, unplace and place boxes again (breaks, workers, relations, the
// second backward pass, planned operations, backward orders).
TEST_F(BuildPass, RemovalOfNotPlacedBoxesLeavesNoneOnAnyResource) {
    std::atomic<size_t> pominiete{0}, niezgodne{0};
    THarm_RS::PominieteNieustawione = &pominiete;
    THZasob::NiezgodneListyPoUsunieciu = &niezgodne;
    for (const char* wejscie : {"ft06.json", "mk01.json", "plant30.json", "plant25_s11.json", "plant25_s12.json",
                                "plant25_s13.json", "relations30.json", "relations60.json", "model_plant_200.json"}) {
        SCOPED_TRACE(wejscie);
        TearDown();
        SetUp();
        Generuj(wejscie, "params_all_rules.json");
        EXPECT_EQ(Historia().BLH.size(), 10u);
        EXPECT_EQ(pominiete.load(), 0u);
        EXPECT_EQ(niezgodne.load(), 0u);
    }
    THarm_RS::PominieteNieustawione = nullptr;
    THZasob::NiezgodneListyPoUsunieciu = nullptr;
}

// ---------------------------------------------------------------- single orders

class BuildPassOrders : public testmodel::KnowledgeFixture {
   protected:
    // Runs the build pass on a new schedule of the current program.
    THarm_RS& Buduj() {
        // Operations open to any start unless a test pins them (the hand-built model
        // leaves both bounds of the start window at 0).
        for (auto& z : ProgramProdukcji().ListaZlecenP)
            for (auto& p : z->ListaProcesowZ)
                for (auto& oz : p->ListaOperacjiZ)
                    if (oz->DStMin == 0 && oz->DataStartMax == 0) oz->DataStartMax = MaxInt;
        wh = NowyHarmonogram();
        wh->ReHarmonogramowanie(true);
        return *wh;
    }
    // Runs algorithm a on a new schedule of the current program (windows as Buduj).
    THarm_RS& BudujAlgorytmem(TAlgorytm& a) {
        Buduj();
        wh = NowyHarmonogram();
        std::vector<std::unique_ptr<THarm_RS>> tl;
        a.Harmonogramowanie(wh, tl);
        EXPECT_EQ(tl.size(), 1u);
        wh = std::move(tl.front());
        return *wh;
    }
    // The schedule order of production order z, and the starts of its main process's boxes.
    static THZlecenie* Zlecenie(const THarm_RS& h, const TZlecenieProd* z) {
        for (const auto& hz : h.ListaHZlecen)
            if (hz->wZleceniaP == z) return hz.get();
        return nullptr;
    }
    static std::vector<int32_t> Starty(const THarm_RS& h, const TZlecenieProd* z) {
        std::vector<int32_t> r;
        if (const THZlecenie* hz = Zlecenie(h, z))
            for (const auto& b : hz->wHProcesuGlownego->ListaHPol) r.push_back(b->ustalonyTRozp);
        return r;
    }
    static TRelacjaOperacji* Relacja(TOperacjaTech* a, TOperacjaTech* b, double procent, int32_t opoznienie,
                                     int32_t typ = 0) {
        TRelacja r;
        r.Procent = Currency::FromDouble(procent);
        r.Opoznienie = opoznienie;
        r.Typ = typ;
        TRelacjaOperacji* rel = ProgramProdukcji().DodajRelacjeOperacji(r, a, b);
        a->ListaRelacji_Nastepniki.push_back(rel);
        b->ListaRelacji_Poprzedniki.push_back(rel);
        return rel;
    }
    std::unique_ptr<THarm_RS> wh;
};

TEST_F(BuildPassOrders, AScheduleWithoutOrdersStaysEmpty) {
    m->Stanowisko();
    THarm_RS& h = Buduj();
    EXPECT_TRUE(h.ListaHPolwgKolejnosciWstawiania.empty());
    EXPECT_FALSE(h.CzesciowoUlozony);
    EXPECT_EQ(OS().CoJestTerazWykonywane, "zakończono planowanie operacji: ");
}

// The successor of a 10-minute operation starts at the predecessor's start plus the
// overlap share of its work, plus the delay of 5.
TEST_F(BuildPassOrders, RelationPercentageAndDelayReleaseTheSuccessor) {
    struct Przypadek {
        double procent;
        int32_t start;
    };
    for (Przypadek c : {Przypadek{0, 5}, {50, 10}, {100, 15}, {150, 20}, {200, 25}}) {
        SCOPED_TRACE(c.procent);
        TearDown();
        SetUp();
        TStanowisko* s1 = m->Stanowisko();
        TStanowisko* s2 = m->Stanowisko();
        TProcesTech* p = m->Proces({{s1, 10}, {s2, 10}});
        Relacja(p->ListaOperacjiTechnol[0].get(), p->ListaOperacjiTechnol[1].get(), c.procent, 5);
        m->Zlecenie({p}, 0, 1000);
        THarm_RS& h = Buduj();
        THPole* a = testmodel::Pole(h.ListaHZlecen[0].get(), 0);
        THPole* b = testmodel::Pole(h.ListaHZlecen[0].get(), 1);
        ASSERT_TRUE(a->Ustawione && b->Ustawione);
        EXPECT_EQ(a->ustalonyTRozp, 0);
        EXPECT_EQ(a->tZak, 10);
        EXPECT_EQ(b->ustalonyTRozp, c.start);
        EXPECT_EQ(b->tZak, c.start + 10);
        EXPECT_EQ(b->MetodaHarm, 'f');
    }
}

// A backward order whose last box cannot meet its due date is unplaced and inserted
// forwards, marked 'c'; with the second pass switched on it is pushed back towards
// its successors and marked 's', its pushed boxes 'd'.
TEST_F(BuildPassOrders, BackwardOrderMissingItsDueDateFallsBackToForward) {
    for (bool drugiPrzebieg : {false, true}) {
        SCOPED_TRACE(drugiPrzebieg);
        TearDown();
        SetUp();
        OS().Force_backward = drugiPrzebieg;
        TStanowisko* s1 = m->Stanowisko();
        TStanowisko* s2 = m->Stanowisko();
        TProcesTech* p = m->Proces({{s1, 10}, {s2, 10}});
        TZlecenieProd* z = m->Zlecenie({p}, 0, 15);
        z->StrategiaHarm = "Backward";
        THarm_RS& h = Buduj();
        THZlecenie* hz = h.ListaHZlecen[0].get();
        THPole* a = testmodel::Pole(hz, 0);
        THPole* b = testmodel::Pole(hz, 1);
        EXPECT_EQ(Naruszenia(h), std::vector<std::string>{});
        EXPECT_EQ(b->tZak, 20);
        EXPECT_EQ(a->ustalonyTRozp, 0);
        EXPECT_EQ(hz->MetodaHarm, drugiPrzebieg ? 's' : 'c');
        EXPECT_EQ(a->MetodaHarm, drugiPrzebieg ? 'd' : 'c');
        EXPECT_EQ(b->MetodaHarm, 'c');
        EXPECT_EQ(z->StrategiaHarm, "Backward");
    }
}

// A backward order that fits is placed as late as its due date allows.
TEST_F(BuildPassOrders, BackwardOrderEndsAtItsDueDate) {
    TStanowisko* s1 = m->Stanowisko();
    TStanowisko* s2 = m->Stanowisko();
    TProcesTech* p = m->Proces({{s1, 10}, {s2, 10}});
    m->Zlecenie({p}, 0, 100)->StrategiaHarm = "Backward";
    THarm_RS& h = Buduj();
    THZlecenie* hz = h.ListaHZlecen[0].get();
    EXPECT_EQ(testmodel::Pole(hz, 1)->ustalonyTRozp, 90);
    EXPECT_EQ(testmodel::Pole(hz, 1)->tZak, 100);
    EXPECT_EQ(testmodel::Pole(hz, 0)->ustalonyTRozp, 80);
    EXPECT_EQ(testmodel::Pole(hz, 0)->tZak, 90);
    EXPECT_EQ(hz->MetodaHarm, 'b');
    EXPECT_EQ(testmodel::Pole(hz, 0)->MetodaHarm, 'b');
}

// Pinned operations are placed before everything else, whatever the order list says;
// an order with an unknown strategy is only placed in the pinned phase.
TEST_F(BuildPassOrders, PinnedPhaseComesFirstAndUnknownStrategiesAreSkipped) {
    TStanowisko* s = m->Stanowisko();
    TProcesTech* dlugi = m->Proces({{s, 30}});
    TProcesTech* krotki = m->Proces({{s, 10}});
    m->Zlecenie({dlugi}, 0, 1000);
    TZlecenieProd* przypiete = m->Zlecenie({krotki}, 0, 1000);
    przypiete->StrategiaHarm = "Sideways";
    TOperacjaZlec* oz = przypiete->ListaProcesowZ[0]->ListaOperacjiZ[0].get();
    oz->DStMin = oz->DataStartMax = 20;
    TZlecenieProd* nieznana = m->Zlecenie({krotki}, 0, 1000);
    nieznana->StrategiaHarm = "";
    THarm_RS& h = Buduj();
    THPole* d = testmodel::Pole(h.ListaHZlecen[0].get());
    THPole* k = testmodel::Pole(h.ListaHZlecen[1].get());
    THPole* n = testmodel::Pole(h.ListaHZlecen[2].get());
    EXPECT_EQ(k->ustalonyTRozp, 20);
    EXPECT_EQ(d->ustalonyTRozp, 30);
    EXPECT_FALSE(n->Ustawione);
    EXPECT_EQ(przypiete->StrategiaHarm, "Sideways");
    EXPECT_EQ(h.ListaHPolwgKolejnosciWstawiania, (std::vector<THPole*>{k, d}));
    EXPECT_FALSE(OS().PlanowanieOperacjiPrzypietych);
    EXPECT_FALSE(OS().PlanowanieOperacjiZablokowanych);
}

// A critical operation whose control point lies before its computed start gets the
// remark and keeps the computed start.
TEST_F(BuildPassOrders, ControlPointBeforeTheStartOfACriticalOperation) {
    TStanowisko* s1 = m->Stanowisko();
    TStanowisko* s2 = m->Stanowisko();
    s2->BuforCzasowyPrzed = 3;
    TProcesTech* p = m->Proces({{s1, 10}, {s2, 10}});
    TZlecenieProd* z = m->Zlecenie({p}, 0, 1000);
    TOperacjaZlec* oz = z->ListaProcesowZ[0]->ListaOperacjiZ[1].get();
    oz->Krytyczna = true;
    oz->PunktKontrolny = 4;
    THarm_RS& h = Buduj();
    EXPECT_EQ(testmodel::Pole(h.ListaHZlecen[0].get(), 1)->ustalonyTRozp, 13);
    EXPECT_EQ(h.Uwagi, "\r\n przekroczona wartość z punktu kontrolnego wąskiego gardła");
}

// A process graph deeper than any call stack could walk recursively: a chain of
// 20,000 processes, each the predecessor of the next, is placed end to end.
TEST_F(BuildPassOrders, DeepProcessChainsAreWalkedWithoutRecursion) {
    std::vector<TStanowisko*> st;
    for (int i = 0; i < 50; ++i) st.push_back(m->Stanowisko());
    const int n = 20000;
    std::vector<TProcesTech*> procesy;
    for (int i = 0; i < n; ++i) procesy.push_back(m->Proces({{st[i % 50], 1}}));
    TZlecenieProd* z = m->Zlecenie(procesy, 0, MaxInt);
    for (int i = 1; i < n; ++i)
        testmodel::ModelTestowy::Poprzednik(z->ListaProcesowZ[i - 1].get(), z->ListaProcesowZ[i].get());
    THarm_RS& h = Buduj();
    THZlecenie* hz = h.ListaHZlecen[0].get();
    EXPECT_TRUE(hz->Ustawione());
    EXPECT_EQ(hz->Cj(), n);
    EXPECT_EQ(hz->wHProcesuGlownego->ListaHPol[0]->ustalonyTRozp, n - 1);
}

// The list rule on operations inserts the ready operation with the earliest start first,
// ties going to the order that comes first in the program: two orders over the same two
// workstations, created in either order.
TEST_F(BuildPassOrders, ListOpInsertsTheEarliestReadyOperationFirst) {
    struct Przypadek {
        bool dlugiePierwsze;
        std::vector<int32_t> dlugie, krotkie;  // starts of the two operations of each order
    };
    for (const Przypadek& c : {Przypadek{true, {0, 10}, {10, 20}}, Przypadek{false, {5, 15}, {0, 5}}}) {
        SCOPED_TRACE(c.dlugiePierwsze);
        TearDown();
        SetUp();
        TStanowisko* s1 = m->Stanowisko();
        TStanowisko* s2 = m->Stanowisko();
        TProcesTech* pd = m->Proces({{s1, 10}, {s2, 10}});
        TProcesTech* pk = m->Proces({{s1, 5}, {s2, 5}});
        TZlecenieProd* zd = nullptr;
        TZlecenieProd* zk = nullptr;
        if (c.dlugiePierwsze) {
            zd = m->Zlecenie({pd}, 0, 1000);
            zk = m->Zlecenie({pk}, 0, 1000);
        } else {
            zk = m->Zlecenie({pk}, 0, 1000);
            zd = m->Zlecenie({pd}, 0, 1000);
        }
        A_1_OP a;
        THarm_RS& h = BudujAlgorytmem(a);
        EXPECT_EQ(Naruszenia(h), std::vector<std::string>{});
        EXPECT_EQ(Starty(h, zd), c.dlugie);
        EXPECT_EQ(Starty(h, zk), c.krotkie);
        EXPECT_EQ(testmodel::Pole(Zlecenie(h, zd), 1)->MetodaHarm, 'f');
    }
}

// Under the list rule on operations a backward order is inserted from its last operation
// towards its first, ending at its due date; one whose backward insertion fails is taken
// off whole and inserted forwards in the same phase, marked 'c'.
TEST_F(BuildPassOrders, ListOpBackwardOrderFallsBackToTheForwardList) {
    struct Przypadek {
        int32_t termin;
        std::vector<int32_t> starty;
        char kod;
    };
    for (const Przypadek& c : {Przypadek{100, {80, 90}, 'b'}, Przypadek{15, {0, 10}, 'c'}}) {
        SCOPED_TRACE(c.termin);
        TearDown();
        SetUp();
        OS().Force_backward = false;
        TStanowisko* s1 = m->Stanowisko();
        TStanowisko* s2 = m->Stanowisko();
        TZlecenieProd* z = m->Zlecenie({m->Proces({{s1, 10}, {s2, 10}})}, 0, c.termin);
        z->StrategiaHarm = "Backward";
        A_1_OP a;
        THarm_RS& h = BudujAlgorytmem(a);
        EXPECT_EQ(Naruszenia(h), std::vector<std::string>{});
        EXPECT_EQ(Starty(h, z), c.starty);
        EXPECT_EQ(Zlecenie(h, z)->MetodaHarm, c.kod);
        EXPECT_EQ(testmodel::Pole(Zlecenie(h, z), 0)->MetodaHarm, c.kod);
    }
}

// An order whose production order names a critical operation is inserted two-sided: the
// critical box first (here held to start at 50), the boxes before it backwards ending just
// in time for it ('b'), the boxes after it forwards ('f'); the critical box is marked 'K'.
TEST_F(BuildPassOrders, TwoSidedInsertionAroundTheCriticalOperation) {
    struct Przypadek {
        size_t krytyczna;
        std::vector<int32_t> starty;
        std::string kody;
    };
    for (const Przypadek& c : {Przypadek{0, {50, 60, 70}, "Kff"}, Przypadek{1, {40, 50, 60}, "bKf"},
                               Przypadek{2, {30, 40, 50}, "bbK"}}) {
        SCOPED_TRACE(c.krytyczna);
        TearDown();
        SetUp();
        TStanowisko* s1 = m->Stanowisko();
        TStanowisko* s2 = m->Stanowisko();
        TStanowisko* s3 = m->Stanowisko();
        TZlecenieProd* z = m->Zlecenie({m->Proces({{s1, 10}, {s2, 10}, {s3, 10}})}, 0, 1000);
        TOperacjaZlec* oz = z->ListaProcesowZ[0]->ListaOperacjiZ[c.krytyczna].get();
        oz->Krytyczna = true;
        oz->PunktKontrolny = -1;
        oz->DStMin = 50;
        oz->DataStartMax = MaxInt;
        z->wOperacjiZ_Krytycznej = oz;
        THarm_RS& h = Buduj();
        EXPECT_EQ(Naruszenia(h), std::vector<std::string>{});
        EXPECT_EQ(Starty(h, z), c.starty);
        std::string kody;
        for (const auto& b : Zlecenie(h, z)->wHProcesuGlownego->ListaHPol) kody += b->MetodaHarm;
        EXPECT_EQ(kody, c.kody);
    }
}

// A branch off the critical box's path (a second predecessor process of the main process)
// is reached by neither list: it is inserted forwards afterwards, and the main process
// waits for both its predecessors.
TEST_F(BuildPassOrders, TwoSidedInsertionPlacesBranchesOffTheCriticalPath) {
    TStanowisko* s1 = m->Stanowisko();
    TStanowisko* s2 = m->Stanowisko();
    TStanowisko* s3 = m->Stanowisko();
    TZlecenieProd* z = m->Zlecenie({m->Proces({{s3, 10}}), m->Proces({{s1, 10}}), m->Proces({{s2, 10}})}, 0, 1000);
    testmodel::ModelTestowy::Poprzednik(z->ListaProcesowZ[0].get(), z->ListaProcesowZ[1].get());
    testmodel::ModelTestowy::Poprzednik(z->ListaProcesowZ[0].get(), z->ListaProcesowZ[2].get());
    TOperacjaZlec* oz = z->ListaProcesowZ[1]->ListaOperacjiZ[0].get();
    oz->Krytyczna = true;
    oz->PunktKontrolny = -1;
    oz->DStMin = 50;
    oz->DataStartMax = MaxInt;
    z->wOperacjiZ_Krytycznej = oz;
    THarm_RS& h = Buduj();
    EXPECT_EQ(Naruszenia(h), std::vector<std::string>{});
    const THZlecenie* hz = Zlecenie(h, z);
    EXPECT_EQ(hz->ListaHProcesow[1]->ListaHPol[0]->ustalonyTRozp, 50);
    EXPECT_EQ(hz->ListaHProcesow[1]->ListaHPol[0]->MetodaHarm, 'K');
    EXPECT_EQ(hz->ListaHProcesow[2]->ListaHPol[0]->ustalonyTRozp, 0);
    EXPECT_EQ(hz->ListaHProcesow[0]->ListaHPol[0]->ustalonyTRozp, 60);
}

// Transfer in lots of a 10-piece order after a 20-minute operation (t 2): a faster
// successor starts so that it ends one last lot after its predecessor; a slower one
// starts after the predecessor's last lot.
TEST_F(BuildPassOrders, TransferInLotsStartsTheSuccessorByTheLastLot) {
    struct Przypadek {
        int32_t partia, t2, start;
    };
    for (Przypadek c : {Przypadek{4, 1, 12}, {4, 3, 4}, {10, 1, 20}}) {
        SCOPED_TRACE(testing::Message() << "lot " << c.partia << ", t " << c.t2);
        TearDown();
        SetUp();
        TStanowisko* s1 = m->Stanowisko();
        TStanowisko* s2 = m->Stanowisko();
        TZlecenieProd* z = m->Zlecenie({m->Proces({{s1, 2}, {s2, c.t2}})}, 0, 1000, 'p', 10);
        z->RodzajPrzeplywu = 3;
        z->LiczbaSztuk_wPartii = c.partia;
        THarm_RS& h = Buduj();
        ASSERT_EQ(h.ListaHZlecen.size(), 1u);
        EXPECT_EQ(testmodel::Pole(h.ListaHZlecen[0].get(), 0)->tZak, 20);
        EXPECT_EQ(testmodel::Pole(h.ListaHZlecen[0].get(), 1)->ustalonyTRozp, c.start);
    }
}

// After every box that met its window the template lists are copies of the working
// occupancy lists; only the lists that changed are copied again.
TEST_F(BuildPassOrders, TemplateListsFollowTheWorkingLists) {
    TStanowisko* s1 = m->Stanowisko();
    TStanowisko* s2 = m->Stanowisko();
    for (int i = 0; i < 5; ++i) m->Zlecenie({m->Proces({{s1, 10 + i}, {s2, 7}})}, 0, 1000);
    THarm_RS& h = Buduj();
    for (const auto& s : h.ListaHStanowisk) {
        EXPECT_FALSE(s->ListaHPol.empty());
        EXPECT_TRUE(s->ListaZajetosciWzorcowa() == s->Zajetosc);
    }
}

// An operation whose relation leads to an operation the host planned is planned like any
// other (the relation binds nothing); the checked generation names no operation left out.
TEST_F(BuildPass, OperationRelatedToAPlannedOneIsPlanned) {
    DaneWejscioweJSON_Wczytaj(Plik("planned_relation.json"));
    ASSERT_TRUE(ParametryHarmJSON_Wczytaj(Plik("params_all_rules.json")));
    const std::string wynik = GenerujIWypisz(true);
    ASSERT_EQ(Historia().BLH.size(), 10u);
    EXPECT_EQ(wynik.find("Nie zostały zaplanowane"), std::string::npos) << wynik.substr(0, 2000);
    EXPECT_NE(wynik.find("\"Id\":11,"), std::string::npos);
}

}  // namespace
}  // namespace zorv
