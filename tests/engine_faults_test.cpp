// Faults of the build pass: input documents that once made it free boxes it still held
// (the schedules were written from a corrupted heap), and internal errors, which stop
// the build of one schedule and say so instead of looking like a busy resource.
#include <gtest/gtest.h>

#include <fstream>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

#include "control/controller.h"
#include "control/globals.h"
#include "engine/faults.h"
#include "engine/harm.h"
#include "engine/resources.h"
#include "exchange/feasibility.h"
#include "control/intake.h"
#include "exchange/json_form.h"
#include "control/output.h"
#include "exchange/records.h"
#include "exchange/records_eq.h"
#include "knowledge_test_model.h"
#include "knowledge/history.h"
#include "model/calendars.h"
#include "model/production_program.h"
#include "tests/test_documents.h"

namespace zorv {
namespace {

using test_documents::Plik;

// Every box a schedule refers to outside its processes (the insertion order, the
// resources' lists, the supplements) is one of its live boxes.
std::vector<std::string> WiszaceOdwolania(const THarm_RS& wh) {
    std::unordered_set<const THPole*> zywe;
    for (const auto& z : wh.ListaHZlecen)
        for (const auto& p : z->ListaHProcesow)
            for (const auto& b : p->ListaHPol) zywe.insert(b.get());
    std::vector<std::string> bledy;
    for (const THPole* b : wh.ListaHPolwgKolejnosciWstawiania)
        if (!zywe.count(b)) bledy.push_back("insertion order keeps a freed box");
    auto zasob = [&](const THZasob& r) {
        std::unordered_set<const THPole*> przerwy;
        for (const auto& b : r.PolaPrzerw) przerwy.insert(b.get());
        for (const THPole* b : r.ListaHPol)
            if (!zywe.count(b) && !przerwy.count(b)) bledy.push_back(r.Id + " keeps a freed box");
        for (const auto& u : r.ListaUzupelnienHPol)
            if (!zywe.count(u->whPole) && !przerwy.count(u->whPole)) bledy.push_back(r.Id + " keeps a supplement of a freed box");
    };
    for (const auto& s : wh.ListaHStanowisk) zasob(*s);
    for (const auto& p : wh.ListaHPracownikow) zasob(*p);
    return bledy;
}

class EngineFaults : public ::testing::Test {
   protected:
    void SetUp() override {
        InitLibrary();
        OS().ZwarteHarmonogramy = false;  // the tests look into the schedules after the output
    }
    void TearDown() override {
        THarm_RS::PrzedPrzydzialem = nullptr;
        ShutdownLibrary();
    }
    // Intake of an input document with every priority rule switched on.
    void Wczytaj(const std::string& wejscie) {
        DaneWejscioweJSON_Wczytaj(Plik(wejscie));
        ASSERT_TRUE(OS().wDaneWejsciowe);
        ASSERT_EQ(OS().Uwagi, "");
        ASSERT_TRUE(ParametryHarmJSON_Wczytaj(Plik("params_all_rules.json")));
    }
    // Generation (with the check of the planned times against the input, as the host
    // runs it), then the output document read back.
    std::unique_ptr<TDaneWyjsciowe> Generuj(bool kontrola = true) {
        auto wy = json::CzytajDaneWyjsciowe(GenerujIWypisz(kontrola));
        EXPECT_TRUE(wy);
        return wy;
    }
};

const std::string kBladWewnetrzny = "Budowę harmonogramu przerwał błąd wewnętrzny";

// Documents found by fuzzing: a Backward order whose first operation needs a machine and
// a worker within a narrow start window (the second backward pass fails on it and puts
// the boxes back forwards, after one of them was split), and a Forward order with a
// relation of type 1 and a divisible operation. Every rule gives schedules that keep no
// freed box and that the feasibility check accepts.
TEST_F(EngineFaults, FuzzFindingsGiveFeasibleSchedules) {
    for (const char* plik : {"fuzz-findings/readable-backward-order.json", "fuzz-findings/min-backward-order.json",
                             "fuzz-findings/min-forward-order-relation-typ1.json"}) {
        SCOPED_TRACE(plik);
        Wczytaj(plik);
        auto wy = Generuj();
        ASSERT_TRUE(wy);
        // A start outside its window stops the generation, so a document may end after
        // fewer rules; whatever was built must hold.
        ASSERT_FALSE(Historia().BLH.empty());
        for (const auto& wh : Historia().BLH) {
            SCOPED_TRACE(wh->NazwaAlgorytmu);
            EXPECT_EQ(WiszaceOdwolania(*wh), std::vector<std::string>{});
            // The second backward pass ran on the order ('s') and collected every operation
            // followed by another one: each of their boxes carries the pass's code, also
            // when the pass gave up and put them back forwards (the code once went to a
            // box freed on the way).
            for (const auto& z : wh->ListaHZlecen) {
                if (z->MetodaHarm != 's') continue;
                const char kod = z->wZleceniaP->StrategiaHarm == "Backward" ? 'd' : 'g';
                for (const auto& p : z->ListaHProcesow)
                    for (size_t i = 0; i + 1 < p->ListaHPol.size(); ++i)
                        if (p->ListaHPol[i + 1]->wOperacjiZ != p->ListaHPol[i]->wOperacjiZ) {
                            EXPECT_EQ(p->ListaHPol[i]->MetodaHarm, kod) << i;
                        }
            }
        }
        auto we = json::CzytajDaneWejsciowe(Plik(plik));
        ASSERT_TRUE(we);
        ASSERT_EQ(ItemsOf(wy->Harmonogramy).size(), Historia().BLH.size());
        for (const auto& raport : feasibility::Check(*we, *wy)) {
            SCOPED_TRACE(raport.name);
            for (const auto& n : raport.violations) ADD_FAILURE() << n.text;
        }
        for (const auto& h : ItemsOf(wy->Harmonogramy)) EXPECT_EQ(h->Uwagi.find(kBladWewnetrzny), std::string::npos);
    }
}

// A box handed to the placement that is not the part of its operation which the
// placement's own joins keep (the first part backwards, the last forwards) is joined with
// the other parts first: the caller gets back the box that was placed, the operation is
// one placed box again, and no list keeps the part that was freed. A join asked to keep a
// box it would free refuses with an internal fault and frees nothing.
class SplitParts : public testmodel::KnowledgeFixture {
   protected:
    // One operation of 10 minutes (then one of 5) on one workstation, its box split into
    // two unplaced parts of 6 and 4 minutes.
    THProces* Przygotuj() {
        TStanowisko* s = m->Stanowisko();
        TZlecenieProd* z = m->Zlecenie({m->Proces({{s, 10}, {s, 5}})}, 0, 100);
        for (auto& oz : z->ListaProcesowZ.front()->ListaOperacjiZ) oz->DataStartMax = MaxInt;
        wh = NowyHarmonogram();
        wh->BudujListyZajetosciZasobow_i_Grup();
        THProces* p = wh->ListaHZlecen[0]->ListaHProcesow[0].get();
        p->NajpozniejszaDataZakonczenia = 100;
        EXPECT_TRUE(wh->PodzielHPole2(p->ListaHPol[0].get(), 0, 0, 6, 0, 0, 4, false));
        EXPECT_EQ(p->ListaHPol.size(), 3u);
        return p;
    }
    std::unique_ptr<THarm_RS> wh;
};

TEST_F(SplitParts, APartIsJoinedBeforeItIsPlaced) {
    for (bool wPrzod : {false, true}) {
        SCOPED_TRACE(wPrzod);
        TearDown();
        SetUp();
        THProces* p = Przygotuj();
        THPole* pierwsza = p->ListaHPol[0].get();
        THPole* druga = p->ListaHPol[1].get();
        // Backwards the second part is handed over (after the next operation is placed),
        // forwards the first one.
        THPole* nastepna = p->ListaHPol[2].get();
        if (!wPrzod) {
            ASSERT_TRUE(wh->WstawHPoleBackward(nastepna, false));
        }
        THPole* b = wPrzod ? pierwsza : druga;
        const bool ok = wPrzod ? wh->WstawHPoleForward(b, false) : wh->WstawHPoleBackward(b, false);
        EXPECT_TRUE(ok);
        EXPECT_EQ(b, wPrzod ? druga : pierwsza);
        ASSERT_EQ(p->ListaHPol.size(), 2u);
        EXPECT_EQ(p->ListaHPol[0].get(), b);
        EXPECT_TRUE(b->Ustawione);
        EXPECT_EQ(b->tZak - b->ustalonyTRozp, 10);
        if (!wPrzod) {
            EXPECT_EQ(b->tZak, nastepna->ustalonyTRozp);
        }
        EXPECT_EQ(WiszaceOdwolania(*wh), std::vector<std::string>{});
    }
}

TEST_F(SplitParts, AJoinRefusesToFreeTheBoxItMustKeep) {
    THProces* p = Przygotuj();
    THPole* pierwsza = p->ListaHPol[0].get();
    const TOperacjaTech* op = pierwsza->wOperacjiZ->wOperacjiTech;
    EXPECT_THROW(p->PolaczHPolaDlaOperacji(op, true, pierwsza), BladWewnetrzny);
    EXPECT_EQ(p->ListaHPol.size(), 3u);
    EXPECT_EQ(p->ListaHPol[0].get(), pierwsza);
    EXPECT_EQ(p->PolaczHPolaDlaOperacji(op, false, pierwsza), pierwsza);
    EXPECT_EQ(p->ListaHPol.size(), 2u);
}

// The fault is thrown from inside the resource-level allocation of the SPT schedule, on
// its third call: every catch site of the placement lies between it and the handler.
int g_wywolania = 0;
template <class Wyjatek>
void RzucWSPT(const THarm_RS& wh, const THPole&) {
    if (wh.NazwaAlgorytmu == "SPT" && ++g_wywolania == 3) throw Wyjatek("wstrzyknięty");
}
void RzucBadAlloc(const THarm_RS& wh, const THPole&) {
    if (wh.NazwaAlgorytmu == "SPT" && ++g_wywolania == 3) throw std::bad_alloc();
}

// An internal error (a broken invariant, an exhausted allocation, a fault of the library
// used) stops the build of that schedule only: it is kept, not correct, partial, and its
// notes say why; every other schedule of the run is the one a run without the fault gives.
// A data error at the same point stays what it was, a failed allocation that the
// placement goes past: nothing speaks of an internal error.
TEST_F(EngineFaults, InternalErrorStopsOnlyItsSchedule) {
    Wczytaj("ft06.json");
    auto wzor = Generuj();
    ASSERT_TRUE(wzor);
    ASSERT_EQ(ItemsOf(wzor->Harmonogramy).size(), 10u);

    struct Przypadek {
        const char* opis;
        THarm_RS::FunkcjaPrzydzialu hak;
        bool wewnetrzny;
    } przypadki[] = {
        {"internal fault", &RzucWSPT<BladWewnetrzny>, true},
        {"bad allocation", &RzucBadAlloc, true},
        {"standard library fault", &RzucWSPT<std::out_of_range>, true},
        {"data error", &RzucWSPT<BladDanych>, false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        g_wywolania = 0;
        THarm_RS::PrzedPrzydzialem = p.hak;
        Wczytaj("ft06.json");
        auto wy = Generuj();
        THarm_RS::PrzedPrzydzialem = nullptr;
        ASSERT_TRUE(wy);
        EXPECT_GE(g_wywolania, 3);
        ASSERT_EQ(ItemsOf(wy->Harmonogramy).size(), Historia().BLH.size());
        for (size_t i = 0; i < 10; ++i) {
            const THarmonogram& h = *wy->Harmonogramy->Items[i];
            SCOPED_TRACE(h.Nazwa);
            const bool zNotatka = h.Uwagi.find(kBladWewnetrzny) != std::string::npos;
            if (h.Nazwa != "SPT") {
                EXPECT_TRUE(h == *wzor->Harmonogramy->Items[i]);
                continue;
            }
            EXPECT_EQ(zNotatka, p.wewnetrzny) << h.Uwagi;
            if (p.wewnetrzny) {
                EXPECT_FALSE(h.Poprawnosc);
                EXPECT_TRUE(h.Czesciowy);
            }
        }
    }
}

}  // namespace
}  // namespace zorv
