// The production program (processes, operations, orders, lookups and the
// preparation steps).
#include "model/production_program.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "control/controller.h"
#include "control/globals.h"
#include "model/calendars.h"
#include "model/production_system.h"

namespace zorv {
namespace {

// Fixture giving each test a freshly initialised library with an empty production program. The
// helpers build objects through the same Dodaj* calls the tests exercise, so the same numbering
// rules apply to fixture-made objects.
class ProductionProgram : public ::testing::Test {
   protected:
    // InitLibrary comes first because OS() and the program accessors are used right after it. The
    // old object structure is then discarded, a new one is created, and the time unit is set
    // before any test adds data.
    void SetUp() override {
        InitLibrary();
        OS().QMX_LikwidacjaStrukturObiektowych();
        OS().QMX_TworzenieNowejStrukturyObiektowej(1, 0, 0, 0, 0, 0, 0, 0);
        OS().SetJednostkaCzasu(J_C{2, 1});
    }
    // Shutting the library down after each test keeps counters and lists from leaking into the
    // next test.
    void TearDown() override { ShutdownLibrary(); }

    TProgramProdukcji& prog() { return ProgramProdukcji(); }

    // A process (NadajCechy) with operations of the given Ids.
    TProcesTech* Proces(std::initializer_list<const char*> ids) {
        // The process is created with NadajCechy on, so it gets P<n> features. Each operation is
        // numbered by DodajOperacje and then only its Id is overwritten, which leaves Kod and
        // Nazwa at their generated values.
        TProcesTech* p = prog().DodajProcesT(nullptr, true, false, true);
        for (const char* id : ids) p->DodajOperacje(false)->Id = id;
        return p;
    }

    static std::vector<std::string> Ids(const TProcesTech* p) {
        std::vector<std::string> v;
        for (const auto& op : p->ListaOperacjiTechnol) v.push_back(op->Id);
        return v;
    }

    TStanowisko* Stanowisko(const std::string& id) {
        // Indexes the first calendar of the calendar base without a check, so it needs SetUp to
        // have left at least one calendar there.
        TStanowisko* ws = SystemProdukcyjny().DodajStanowisko(nullptr, BazaKalendarzy().ListaKalendarzy[0].get());
        ws->Id = id;
        return ws;
    }

    // An order process list as the technological processes behind it.
    static std::vector<TProcesTech*> ProcesyT(const TZlecenieProd* z) {
        std::vector<TProcesTech*> v;
        // Maps each order process back through wProcesuT, so a test can compare an order's process
        // list with plain technological process pointers.
        for (const auto& pz : z->ListaProcesowZ) v.push_back(pz->wProcesuT);
        return v;
    }
};

using VS = std::vector<std::string>;

// ---------------------------------------------------------------- processes

TEST_F(ProductionProgram, DodajProcesTGivesFeaturesFromTheCounter) {
    // With NadajCechy on, the counter gives Id "P<n>", Symbol "Proc.<n>", Nazwa "Proces T. <n>"
    // and NrInstancji n. Two calls give P1 and P2 and leave IndexOstatniegoProcesu at 2.
    TProcesTech* p1 = prog().DodajProcesT(nullptr, true, false, true);
    TProcesTech* p2 = prog().DodajProcesT(nullptr, true, false, true);
    EXPECT_EQ(p1->Id, "P1");
    EXPECT_EQ(p1->NrInstancji, 1);
    EXPECT_EQ(p1->Symbol, "Proc.1");
    EXPECT_EQ(p1->Nazwa, "Proces T. 1");
    EXPECT_EQ(p2->Id, "P2");
    EXPECT_EQ(prog().IndexOstatniegoProcesu, 2);
    // without NadajCechy: the 1-based position, no name or symbol; the counter still rises
    TProcesTech* p3 = prog().DodajProcesT(nullptr, false, false, true);
    EXPECT_EQ(p3->Id, "3");
    EXPECT_EQ(p3->Nazwa, "");
    EXPECT_EQ(p3->Symbol, "");
    EXPECT_EQ(p3->NrInstancji, 0);
    EXPECT_EQ(prog().IndexOstatniegoProcesu, 3);
    EXPECT_EQ(prog().ListaProcesowT.size(), 3u);
    // Renumbering gives features from the list position, so the third process, added without them,
    // becomes P3.
    prog().NadajNoweNumeryProcesomT();
    EXPECT_EQ(p3->Id, "P3");
}

// Without instance numbering, Id, Kod and Nazwa come from the operation's 1-based position in the
// process. Each operation gets wProcesuT pointing back at its process.
TEST_F(ProductionProgram, DodajOperacjeNumbersByPositionOrFreeInstance) {
    TProcesTech* p = prog().DodajProcesT(nullptr, true, false, true);
    TOperacjaTech* a = p->DodajOperacje(false);
    TOperacjaTech* b = p->DodajOperacje(false);
    EXPECT_EQ(a->Id, "Op1");
    EXPECT_EQ(a->Kod, "Op1");
    EXPECT_EQ(a->Nazwa, "Operacja 1");
    EXPECT_EQ(b->Id, "Op2");
    EXPECT_EQ(b->NrOperacji, 2);
    EXPECT_EQ(b->wProcesuT, p);
    // with instance numbering: the smallest free number
    a->NrInstancji = 5;
    b->NrInstancji = 1;
    // Instances 5 and 1 are taken, so the smallest free one is 2 and the Id becomes "Op2". Kod,
    // Nazwa and NrOperacji still follow the position, 3, so Id and Kod can differ and Ids can
    // repeat within a process.
    TOperacjaTech* c = p->DodajOperacje(true);
    EXPECT_EQ(c->NrInstancji, 2);
    EXPECT_EQ(c->Id, "Op2");
    EXPECT_EQ(c->Kod, "Op3");
    EXPECT_EQ(c->NrOperacji, 3);
    EXPECT_EQ(c->Nazwa, "Operacja 3");
    // constructor values
    EXPECT_EQ(c->LiczbaZasobowMin, 1);
    EXPECT_EQ(c->CorvaneDataStartMax, MaxInt);
    EXPECT_EQ(c->CorvanePunktKontrolny, -1);
    EXPECT_EQ(c->CorvaneId_GrupaWiodaca, -1);
}

// Preemption is expected to mirror OperacjePodzielne and Resumability to mirror
// OperacjePrzerywalne; both settings are changed before the operation is created.
TEST_F(ProductionProgram, OperationDefaultsFollowTheGeneratorSettings) {
    prog().UstGenDanych.OperacjePodzielne = true;
    prog().UstGenDanych.OperacjePrzerywalne = false;
    TProcesTech* p = prog().DodajProcesT(nullptr, true, false, true);
    TOperacjaTech* a = p->DodajOperacje(false);
    EXPECT_TRUE(a->Preemption);
    EXPECT_FALSE(a->Resumability);
}

// A split that would leave the new process empty returns nullptr: splitting from the first
// operation, or after the last one. The operations, the process list and the counter stay
// untouched.
TEST_F(ProductionProgram, PodzielProcesTAtTheEdgesReturnsNil) {
    TProcesTech* p = Proces({"A", "B", "C"});
    EXPECT_EQ(prog().PodzielProcesT(p, p->ListaOperacjiTechnol[0].get(), true), nullptr);
    EXPECT_EQ(prog().PodzielProcesT(p, p->ListaOperacjiTechnol[2].get(), false), nullptr);
    EXPECT_EQ(Ids(p), (VS{"A", "B", "C"}));
    EXPECT_EQ(prog().ListaProcesowT.size(), 1u);
    EXPECT_EQ(prog().IndexOstatniegoProcesu, 1);
}

TEST_F(ProductionProgram, PodzielProcesTFromOperationOpensTheNewProcess) {
    TProcesTech* p = Proces({"A", "B", "C"});
    TProcesTech* q = Proces({"X"});
    p->ListaNastepnikowProcesu.push_back(q);
    // With true, the chosen operation opens the new process: p keeps [A] and the new one gets [B,
    // C]. The new process takes the next counter value, P3 because q was P2, and goes to the end
    // of ListaProcesowT.
    TProcesTech* n = prog().PodzielProcesT(p, p->ListaOperacjiTechnol[1].get(), true);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(Ids(p), (VS{"A"}));
    EXPECT_EQ(Ids(n), (VS{"B", "C"}));
    EXPECT_EQ(n->ListaOperacjiTechnol[0]->wProcesuT, n);
    EXPECT_EQ(n->ListaOperacjiTechnol[1]->wProcesuT, n);
    EXPECT_EQ(n->Id, "P3");
    EXPECT_EQ(prog().ListaProcesowT.back().get(), n);
    // links are not touched
    EXPECT_EQ(p->ListaNastepnikowProcesu, (std::vector<TProcesTech*>{q}));
    EXPECT_TRUE(n->ListaNastepnikowProcesu.empty());
}

TEST_F(ProductionProgram, PodzielProcesTAfterOperationClosesTheOldProcess) {
    TProcesTech* p = Proces({"A", "B", "C"});
    // With false, the chosen operation stays last in p, so p keeps [A, B] and only C moves. Every
    // moved operation gets its wProcesuT reset to the new process.
    TProcesTech* n = prog().PodzielProcesT(p, p->ListaOperacjiTechnol[1].get(), false);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(Ids(p), (VS{"A", "B"}));
    EXPECT_EQ(Ids(n), (VS{"C"}));
    EXPECT_EQ(n->ListaOperacjiTechnol[0]->wProcesuT, n);
}

// ---------------------------------------------------------------- lookups

TEST_F(ProductionProgram, OpTechByIdFindsTheFirstMatchAndFollowsSplits) {
    // With no process at all, the lookup throws BladDanych instead of returning nullptr.
    EXPECT_THROW(prog().OpTechById("A"), BladDanych);  // no process at all
    TProcesTech* p = Proces({"A", "B", "C", "B"});
    TProcesTech* q = Proces({"B", "D"});
    // Duplicate Ids resolve to the first match in list order: the B at position 1 in p, not the
    // later B in p or the one in q.
    EXPECT_EQ(prog().OpTechById("B"), p->ListaOperacjiTechnol[1].get());
    EXPECT_EQ(prog().OpTechById("D"), q->ListaOperacjiTechnol[1].get());
    EXPECT_EQ(prog().OpTechById("Z"), nullptr);
    // after a split the operation lives in another process but is still the first match
    TProcesTech* n = prog().PodzielProcesT(p, p->ListaOperacjiTechnol[1].get(), true);
    EXPECT_EQ(prog().OpTechById("B")->wProcesuT, q);  // q precedes n in the list
    EXPECT_EQ(prog().OpTechById("C")->wProcesuT, n);
    // an operation added later and renamed is found
    TOperacjaTech* e = q->DodajOperacje(false);
    e->Id = "E";
    EXPECT_EQ(prog().OpTechById("E"), e);
    // a rename after the index was built: the stale hit is noticed
    e->Id = "F";
    EXPECT_EQ(prog().OpTechById("E"), nullptr);
    EXPECT_EQ(prog().OpTechById("F"), e);
}

// The process list is [A], an empty process, [B]. The search throws BladDanych only once it
// reaches the empty process, so A is found but B and a missing Id both throw.
TEST_F(ProductionProgram, OpTechByIdRaisesADataErrorOnAProcessWithoutOperationsBeforeTheMatch) {
    TProcesTech* p = Proces({"A"});
    prog().DodajProcesT(nullptr, true, false, true);  // empty
    Proces({"B"});
    EXPECT_EQ(prog().OpTechById("A"), p->ListaOperacjiTechnol[0].get());
    EXPECT_THROW(prog().OpTechById("B"), BladDanych);
    EXPECT_THROW(prog().OpTechById("nic"), BladDanych);
    // The catch works only if BladDanych is catchable as std::runtime_error; otherwise the
    // exception escapes and the test fails.
    try {
        prog().OpTechById("B");
    } catch (const std::runtime_error&) {
        SUCCEED();
    }
}

// Random structures against the plain linear search of the description.
TEST_F(ProductionProgram, OpTechByIdAgreesWithALinearSearch) {
    // A fixed seed lets a failing round and step, printed by the assertion, be replayed.
    std::mt19937 rng(12345);
    auto liniowo = [&](const std::string& id) -> TOperacjaTech* {
        for (const auto& p : prog().ListaProcesowT)
            for (const auto& op : p->ListaOperacjiTechnol)
                if (op->Id == id) return op.get();
        return nullptr;
    };
    for (int runda = 0; runda < 30; ++runda) {
        // Ids are drawn from 0..7 while queries use 0..8, so "8" always exercises the not-found
        // path.
        prog().Czyszczenie();
        int np = 1 + static_cast<int>(rng() % 5);
        for (int i = 0; i < np; ++i) {
            TProcesTech* p = prog().DodajProcesT(nullptr, true, false, true);
            int no = 1 + static_cast<int>(rng() % 6);
            for (int k = 0; k < no; ++k) p->DodajOperacje(false)->Id = std::to_string(rng() % 8);
        }
        for (int krok = 0; krok < 20; ++krok) {
            std::string id = std::to_string(rng() % 9);
            ASSERT_EQ(prog().OpTechById(id), liniowo(id)) << "runda " << runda << " krok " << krok;
            // change the structure: split a random process at a random operation
            auto& lista = prog().ListaProcesowT;
            TProcesTech* p = lista[rng() % lista.size()].get();
            TOperacjaTech* op = p->ListaOperacjiTechnol[rng() % p->ListaOperacjiTechnol.size()].get();
            // At an edge the split returns nullptr; otherwise both parts keep at least one
            // operation. So no empty process appears, the lookup never throws here, and rng() %
            // size never divides by zero.
            prog().PodzielProcesT(p, op, rng() % 2 == 0);
            if (rng() % 4 == 0) {
                TProcesTech* q = lista[rng() % lista.size()].get();
                q->DodajOperacje(false)->Id = std::to_string(rng() % 8);
            }
        }
    }
}

// Operation, variant and order-process lookups read the first element of their list, so they throw
// BladDanych when it is empty. A non-empty list without a match gives nullptr.
TEST_F(ProductionProgram, LookupsThatReadTheFirstElementRaiseDataErrorsOnEmptyLists) {
    TProcesTech* p = prog().DodajProcesT(nullptr, true, false, true);
    EXPECT_THROW(p->OpTechWgId("A"), BladDanych);
    TOperacjaTech* a = p->DodajOperacje(false);
    EXPECT_EQ(p->OpTechWgId("Op1"), a);
    EXPECT_EQ(p->OpTechWgId("X"), nullptr);
    EXPECT_THROW(a->WariantByIdStanowiska("M1"), BladDanych);
    TZlecenieProd z;
    EXPECT_THROW(z.ProcesZByProcesT(p), BladDanych);
    // the others return nil on empty lists
    prog().Czyszczenie();
    EXPECT_EQ(prog().ProcesById("P1"), nullptr);
    EXPECT_EQ(prog().ZlecenieById("Z1"), nullptr);
}

TEST_F(ProductionProgram, ProcessAndOrderLookupsReturnTheFirstMatch) {
    TProcesTech* p1 = Proces({"A"});
    TProcesTech* p2 = Proces({"B"});
    // Giving p2 the same name makes ProcesByName ambiguous, and the first process in the list, p1,
    // wins.
    p2->Nazwa = p1->Nazwa;
    EXPECT_EQ(prog().ProcesById("P2"), p2);
    EXPECT_EQ(prog().ProcesByName(p1->Nazwa), p1);
    EXPECT_EQ(prog().ProcesBySymbol("Proc.2"), p2);
    EXPECT_EQ(prog().ProcesById("P9"), nullptr);
    TZlecenieProd* z1 = prog().DodajZlecenieP(p1, nullptr, true);
    prog().DodajZlecenieP(p2, nullptr, true);
    EXPECT_EQ(prog().ZlecenieById("Z1"), z1);
}

TEST_F(ProductionProgram, VariantAndRequirementLookups) {
    TProcesTech* p = Proces({"A"});
    TOperacjaTech* a = p->ListaOperacjiTechnol[0].get();
    TStanowisko* m1 = Stanowisko("M1");
    TStanowisko* m2 = Stanowisko("M2");
    // A new variant gets wOpTech set to its operation, NastepnaPoProcentach 100 and ID_zewnetrzny
    // 12.0.
    TWariantOperacji* w1 = a->DodajUsunWariant(m1, true);
    TWariantOperacji* w2 = a->DodajUsunWariant(m2, true);
    EXPECT_EQ(w1->wOpTech, a);
    EXPECT_EQ(w1->NastepnaPoProcentach, 100);
    EXPECT_EQ(w1->ID_zewnetrzny, 12.0);
    EXPECT_EQ(a->WariantByWStanowiska(m2), w2);
    EXPECT_EQ(a->WariantByIdStanowiska("M1"), w1);
    EXPECT_EQ(a->WariantByIdStanowiska("M3"), nullptr);
    // A null workstation adds nothing. Passing false removes that workstation's variant and also
    // returns nullptr, leaving only w2.
    EXPECT_EQ(a->DodajUsunWariant(nullptr, true), nullptr);
    EXPECT_EQ(a->DodajUsunWariant(m1, false), nullptr);
    ASSERT_EQ(a->ListaWariantow.size(), 1u);
    EXPECT_EQ(a->ListaWariantow[0].get(), w2);
    EXPECT_EQ(a->WariantByWStanowiska(m1), nullptr);

    TGrupaKompetencji g1(&SystemProdukcyjny()), g2(&SystemProdukcyjny());
    // The arguments fill LiczbaLubPriorytet and its Min with 2, Max with 4, tWlasny with 30,
    // tpzWlasny with 5 and korektaRozpoczecia with 7. Ids follow the 1-based position: Kp1, Kp2.
    TKompetencja* k1 = a->DodajKompetencje(nullptr, &g1, 2, 4, 30, 5, 7);
    TKompetencja* k2 = a->DodajKompetencje(nullptr, &g2, 1, 1, -1, -1, 0);
    EXPECT_EQ(k1->Id, "Kp1");
    EXPECT_EQ(k2->Id, "Kp2");
    EXPECT_EQ(k1->LiczbaLubPriorytet, 2);
    EXPECT_EQ(k1->LiczbaLubPriorytetMin, 2);
    EXPECT_EQ(k1->LiczbaLubPriorytetMax, 4);
    EXPECT_EQ(k1->tWlasny, 30);
    EXPECT_EQ(k1->tpzWlasny, 5);
    EXPECT_EQ(k1->korektaRozpoczecia, 7);
    EXPECT_EQ(a->KompetencjaByWGrupyKompetencji(&g2), k2);
    EXPECT_EQ(a->KompetencjaByWGrupyKompetencji(nullptr), nullptr);
}

// ---------------------------------------------------------------- times

TEST_F(ProductionProgram, ShortestAndLongestTimesAndOrderOperationBounds) {
    TProcesTech* p = Proces({"A", "B"});
    TOperacjaTech* a = p->ListaOperacjiTechnol[0].get();
    TOperacjaTech* b = p->ListaOperacjiTechnol[1].get();
    // With no variants, the shortest time starts at MaxInt and the longest at 0, the neutral
    // values of min and max.
    EXPECT_EQ(a->NajkrotszyMozliwyCzasOperacji(), MaxInt);
    EXPECT_EQ(a->NajdluzszyMozliwyCzasOperacji(), 0);
    TWariantOperacji* w1 = a->DodajUsunWariant(Stanowisko("M1"), true);
    TWariantOperacji* w2 = a->DodajUsunWariant(Stanowisko("M2"), true);
    w1->t = 30;
    w1->Koszt = 7;
    w2->t = 20;
    w2->Koszt = 9;
    EXPECT_EQ(a->NajkrotszyMozliwyCzasOperacji(), 20);
    EXPECT_EQ(a->NajdluzszyMozliwyCzasOperacji(), 30);

    TZlecenieProd* z = prog().DodajZlecenieP(p, nullptr, true);
    TOperacjaZlec* oa = z->wProcesuZ->ListaOperacjiZ[0].get();
    TOperacjaZlec* ob = z->wProcesuZ->ListaOperacjiZ[1].get();
    // Bounds are taken per field. Times 30 and 20 give MaxT 30 and MinT 20; costs 7 and 9 give
    // MaxK 9 and MinK 7, even though the cheaper variant is the slower one.
    EXPECT_EQ(oa->MaxT(), 30);
    EXPECT_EQ(oa->MinT(), 20);
    EXPECT_EQ(oa->MaxK(), 9);
    EXPECT_EQ(oa->MinK(), 7);
    // b has no variants, so its order operation shows the same neutral values: 0 for the maxima
    // and MaxInt for the minima.
    EXPECT_EQ(ob->MaxT(), 0);
    EXPECT_EQ(ob->MinT(), MaxInt);
    EXPECT_EQ(ob->MaxK(), 0);
    EXPECT_EQ(ob->MinK(), MaxInt);
    // WariantZ maps a technological variant to the order variant at the same index, which carries
    // t as T and Koszt as koszt.
    EXPECT_EQ(oa->WariantZ(w2), oa->ListaWariantowOZ[1].get());
    EXPECT_EQ(oa->ListaWariantowOZ[1]->T, 20);
    EXPECT_EQ(oa->ListaWariantowOZ[1]->koszt, 9);

    // minimal sums: 0 before the first operation; an operation without variants
    // saturates at MaxInt
    EXPECT_EQ(p->MinSumaCzasowOperacji(a, false), 0);
    // The flag says whether the given operation's own minimum is included. a alone gives 20, and
    // so does everything before b. b has no variants, so including it pushes the sum to MaxInt
    // instead of overflowing.
    EXPECT_EQ(p->MinSumaCzasowOperacji(a, true), 20);
    EXPECT_EQ(p->MinSumaCzasowOperacji(b, false), 20);
    EXPECT_EQ(p->MinSumaCzasowOperacji(b, true), MaxInt);
    EXPECT_EQ(z->MinSumaCzasowOperacji(), MaxInt);
    TWariantOperacji* w3 = b->DodajUsunWariant(Stanowisko("M3"), true);
    w3->t = 5;
    // With b's variant of 5 the sum is 20 + 5 = 25. The order's sum, computed after that variant
    // was added, matches it.
    EXPECT_EQ(p->MinSumaCzasowOperacji(b, true), 25);
    EXPECT_EQ(z->MinSumaCzasowOperacji(), 25);
}

TEST_F(ProductionProgram, EwentualnyTpzIsZeroWhileSetupTimesAreOff) {
    TWariantOperacji w;
    w.tpz = 45;
    // The setup time counts only when the flag is true; the stored tpz is kept either way.
    EXPECT_EQ(w.EwentualnyTpz(false), 0);
    EXPECT_EQ(w.EwentualnyTpz(true), 45);
}

TEST_F(ProductionProgram, OcenaWeighsTimeSetupAndCost) {
    TWariantOperacji w;
    w.t = 10;
    w.tpz = 3;
    w.Koszt = 2;
    Ustawienia_INI u;
    u.WyborWariantu_t = 1;
    u.WyborWariantu_tpz = 2;
    u.WyborWariantu_koszt = 5;
    // The score is t·WyborWariantu_t + tpz·WyborWariantu_tpz + Koszt·WyborWariantu_koszt: 10·1 +
    // 3·2 + 2·5 = 26.
    EXPECT_EQ(w.Ocena(u), 10 + 6 + 10);
}

// ---------------------------------------------------------------- orders

TEST_F(ProductionProgram, DodajZlecenieP_IdsPriorityNameAndCounterRestart) {
    TProcesTech* p = Proces({"A"});
    // With NadajCechy on, an order gets Id "Z<n>", NrInstancji and Priorytet n, Nazwa "Zlecenie
    // Z<n>" with two spaces, Status 'p' and StrategiaHarm "Forward".
    TZlecenieProd* z1 = prog().DodajZlecenieP(p, nullptr, true);
    EXPECT_EQ(z1->Id, "Z1");
    EXPECT_EQ(z1->NrInstancji, 1);
    EXPECT_EQ(z1->Priorytet, 1);
    EXPECT_EQ(z1->Nazwa, "Zlecenie  Z1");
    EXPECT_EQ(z1->Status, 'p');
    EXPECT_EQ(z1->StrategiaHarm, "Forward");
    TZlecenieProd* z2 = prog().DodajZlecenieP(p, nullptr, true);
    EXPECT_EQ(z2->Id, "Z2");
    EXPECT_EQ(z2->Priorytet, 2);
    // the counter restarts once the order list is empty
    prog().ListaZlecenP.clear();
    TZlecenieProd* z3 = prog().DodajZlecenieP(p, nullptr, true);
    EXPECT_EQ(z3->Id, "Z1");
    // without NadajCechy: counter rises but nothing is given
    TZlecenieProd* z4 = prog().DodajZlecenieP(p, nullptr, false);
    EXPECT_EQ(z4->Id, "");
    EXPECT_EQ(z4->Priorytet, 0);
    // After the restart z3 took 1, so z4 raises LiczbaInstancjiZlecen to 2 while its Id stays
    // empty and its Priorytet 0.
    EXPECT_EQ(prog().LiczbaInstancjiZlecen, 2);
}

// The graph is p0 → p1 → m and p2 → m. The order for m lists m first, then m's predecessors in
// post-order: [m, p0, p1, p2].
TEST_F(ProductionProgram, OrderProcessesAreMainThenPredecessorsDepthFirst) {
    TProcesTech* p0 = Proces({"a0"});
    TProcesTech* p1 = Proces({"a1"});
    TProcesTech* p2 = Proces({"a2"});
    TProcesTech* m = Proces({"m1", "m2"});
    auto link = [](TProcesTech* a, TProcesTech* b) {
        b->ListaPoprzednikowProcesu.push_back(a);
        a->ListaNastepnikowProcesu.push_back(b);
    };
    link(p0, p1);
    link(p1, m);
    link(p2, m);
    m->ListaOperacjiTechnol[1]->CorvaneDataStopMax = 500;
    TZlecenieProd* z = prog().DodajZlecenieP(m, nullptr, true);
    ASSERT_EQ(ProcesyT(z), (std::vector<TProcesTech*>{m, p0, p1, p2}));
    TProcesZlec* zm = z->ListaProcesowZ[0].get();
    TProcesZlec* z0 = z->ListaProcesowZ[1].get();
    TProcesZlec* z1 = z->ListaProcesowZ[2].get();
    TProcesZlec* z2 = z->ListaProcesowZ[3].get();
    EXPECT_EQ(z->wProcesuZ, zm);
    EXPECT_EQ(zm->wZleceniaP, z);
    // Order processes are numbered by position from 1, with Nazwa "PZ" plus that number.
    EXPECT_EQ(zm->Id, "1");
    EXPECT_EQ(zm->Nazwa, "PZ1");
    EXPECT_EQ(z2->Id, "4");
    EXPECT_EQ(z2->Nazwa, "PZ4");
    // DDate comes from CorvaneDataStopMax of the main process's last operation, 500 here.
    EXPECT_EQ(zm->DDate, 500);
    EXPECT_EQ(zm->DDateDT, 0);  // written directly
    // The order processes reproduce the technological links: m's predecessors are the order copies
    // of p1 and p2, and the successor lists mirror them.
    EXPECT_EQ(zm->ListaPoprzednikowProcesuZ, (std::vector<TProcesZlec*>{z1, z2}));
    EXPECT_EQ(z1->ListaPoprzednikowProcesuZ, (std::vector<TProcesZlec*>{z0}));
    EXPECT_EQ(z0->ListaNastepnikowProcesuZ, (std::vector<TProcesZlec*>{z1}));
    EXPECT_EQ(z1->ListaNastepnikowProcesuZ, (std::vector<TProcesZlec*>{zm}));
    EXPECT_EQ(z2->ListaNastepnikowProcesuZ, (std::vector<TProcesZlec*>{zm}));
    EXPECT_TRUE(z0->ListaPoprzednikowProcesuZ.empty());
    EXPECT_TRUE(zm->ListaNastepnikowProcesuZ.empty());
    EXPECT_EQ(z->ProcesZByProcesT(p1), z1);
    // A process outside the order gives nullptr rather than an error, because the order's process
    // list is not empty.
    EXPECT_EQ(z->ProcesZByProcesT(Proces({"x"})), nullptr);

    // the pre-order list: each direct predecessor before its own predecessors
    EXPECT_EQ(m->UtworzListeWszystkichPoprzednikow(), (std::vector<TProcesTech*>{p1, p0, p2}));
}

TEST_F(ProductionProgram, OrderOperationsCopyTheWindowAndRaiseTheLatestStart) {
    // The latest start, 50, is set below the earliest start, 100.
    TProcesTech* p = Proces({"A"});
    TOperacjaTech* a = p->ListaOperacjiTechnol[0].get();
    a->CorvaneDataStartMin = 100;
    a->CorvaneDataStartMax = 50;
    a->CorvaneDataStopMax = 900;
    a->CorvanePunktKontrolny = 70;
    a->CorvaneKrytyczna = true;
    a->CorvaneId_GrupaWiodaca = 3;
    TZlecenieProd* z = prog().DodajZlecenieP(p, nullptr, true);
    TOperacjaZlec* oz = z->wProcesuZ->ListaOperacjiZ[0].get();
    EXPECT_EQ(oz->wOperacjiTech, a);
    EXPECT_EQ(oz->wProcesZlec, z->wProcesuZ);
    EXPECT_EQ(oz->DStMin, 100);
    // The order operation raises DataStartMax to DStMin, 100. The other Corvane fields are copied
    // as they are, and ReleaseDate and DueDate start at -1.
    EXPECT_EQ(oz->DataStartMax, 100);
    EXPECT_EQ(oz->DataStopMax, 900);
    EXPECT_EQ(oz->PunktKontrolny, 70);
    EXPECT_TRUE(oz->Krytyczna);
    EXPECT_EQ(oz->IdGrupyWiodacej, 3);
    EXPECT_EQ(oz->ReleaseDate, -1);
    EXPECT_EQ(oz->DueDate, -1);
}

// A recursive transcription of the description, for comparison on small graphs.
void PoprzednikiRekurencyjnie(TProcesTech* p, std::vector<TProcesTech*>& lista) {
    // Post-order reference: each predecessor's own predecessors are added before it, and a
    // self-loop is not followed. A process already in the list keeps its first position.
    for (TProcesTech* q : p->ListaPoprzednikowProcesu) {
        if (q != p) PoprzednikiRekurencyjnie(q, lista);
        if (std::find(lista.begin(), lista.end(), q) == lista.end()) lista.push_back(q);
    }
}
void WszyscyPoprzednicyRekurencyjnie(TProcesTech* p, std::vector<TProcesTech*>& lista) {
    // Pre-order reference: each predecessor is added before its own predecessors. Shared
    // predecessors are walked again but added only once, which stays finite on an acyclic graph.
    for (TProcesTech* q : p->ListaPoprzednikowProcesu) {
        if (std::find(lista.begin(), lista.end(), q) == lista.end()) lista.push_back(q);
        if (q != p) WszyscyPoprzednicyRekurencyjnie(q, lista);
    }
}

// Compares the library walks with the recursive references on 200 random acyclic graphs of 2 to 10
// processes, each with one operation.
TEST_F(ProductionProgram, PredecessorWalksAgreeWithTheRecursiveDescriptionOnRandomDags) {
    std::mt19937 rng(777);
    for (int runda = 0; runda < 200; ++runda) {
        prog().Czyszczenie();
        int n = 2 + static_cast<int>(rng() % 9);
        std::vector<TProcesTech*> p;
        for (int i = 0; i < n; ++i) p.push_back(Proces({"o"}));
        // edges only from a lower to a higher index: acyclic; duplicates allowed
        int m = static_cast<int>(rng() % (2 * n));
        for (int e = 0; e < m; ++e) {
            int a = static_cast<int>(rng() % n), b = static_cast<int>(rng() % n);
            if (a == b) continue;
            if (a > b) std::swap(a, b);
            p[b]->ListaPoprzednikowProcesu.push_back(p[a]);
            p[a]->ListaNastepnikowProcesu.push_back(p[b]);
        }
        for (TProcesTech* x : p) {
            std::vector<TProcesTech*> oczekiwane, wynik;
            PoprzednikiRekurencyjnie(x, oczekiwane);
            // The walk appends to the caller's list instead of returning a new one, so its result
            // depends on what the list already holds.
            x->DodajPoprzednikiDoListy(wynik);
            ASSERT_EQ(wynik, oczekiwane) << "runda " << runda;
            std::vector<TProcesTech*> oczekiwane2;
            WszyscyPoprzednicyRekurencyjnie(x, oczekiwane2);
            ASSERT_EQ(x->UtworzListeWszystkichPoprzednikow(), oczekiwane2) << "runda " << runda;
            // with a list that already holds some processes
            std::vector<TProcesTech*> start{p[rng() % n]};
            std::vector<TProcesTech*> oczekiwane3 = start, wynik3 = start;
            PoprzednikiRekurencyjnie(x, oczekiwane3);
            x->DodajPoprzednikiDoListy(wynik3);
            ASSERT_EQ(wynik3, oczekiwane3) << "runda " << runda;
        }
    }
}

// The chain is deep enough that a walk with one stack frame per process could overflow the stack.
// Both walks and the order build must finish and keep the expected order.
TEST_F(ProductionProgram, ChainOf100000ProcessesIsWalkedWithoutRecursion) {
    const int n = 100000;
    std::vector<TProcesTech*> p;
    p.reserve(n);
    TStanowisko* ws = Stanowisko("M");
    for (int i = 0; i < n; ++i) {
        TProcesTech* x = prog().DodajProcesT(nullptr, false, false, true);
        TOperacjaTech* op = x->DodajOperacje(false);
        // Each operation gets a zero-time variant, so the order's minimal sum is 0 instead of
        // saturating at MaxInt.
        op->DodajUsunWariant(ws, true)->t = 0;
        if (i > 0) {
            x->ListaPoprzednikowProcesu.push_back(p.back());
            p.back()->ListaNastepnikowProcesu.push_back(x);
        }
        p.push_back(x);
    }
    std::vector<TProcesTech*> lista;
    p.back()->DodajPoprzednikiDoListy(lista);
    ASSERT_EQ(lista.size(), static_cast<size_t>(n - 1));
    // Post-order on a chain puts the farthest predecessor, p[0], first and the direct one, p[n-2],
    // last; the pre-order list below is the reverse.
    EXPECT_EQ(lista.front(), p[0]);
    EXPECT_EQ(lista.back(), p[n - 2]);
    auto pre = p.back()->UtworzListeWszystkichPoprzednikow();
    ASSERT_EQ(pre.size(), static_cast<size_t>(n - 1));
    EXPECT_EQ(pre.front(), p[n - 2]);
    EXPECT_EQ(pre.back(), p[0]);
    TZlecenieProd* z = prog().DodajZlecenieP(p.back(), nullptr, true);
    // The order list is the main process followed by its n−1 predecessors. Its last entry is
    // numbered "100000" and is the copy of p[n-2], the only direct predecessor of the main
    // process.
    ASSERT_EQ(z->ListaProcesowZ.size(), static_cast<size_t>(n));
    EXPECT_EQ(z->ListaProcesowZ[1]->wProcesuT, p[0]);
    EXPECT_EQ(z->ListaProcesowZ.back()->Id, std::to_string(n));
    EXPECT_EQ(z->ListaProcesowZ[0]->ListaPoprzednikowProcesuZ.size(), 1u);
    EXPECT_EQ(z->ListaProcesowZ[0]->ListaPoprzednikowProcesuZ[0], z->ListaProcesowZ.back().get());
    EXPECT_EQ(z->MinSumaCzasowOperacji(), 0);
}

TEST_F(ProductionProgram, WyznMinimalnychWskaznikowFromMinimalSums) {
    // Three single-operation orders have minimal sums 10, 20 and 60. Cmax and Fmax are the
    // largest, 60; CSr and FSr are the mean, (10+20+60)/3 = 30.
    int32_t sumy[] = {10, 20, 60};
    for (int32_t s : sumy) {
        TProcesTech* p = Proces({"A"});
        p->ListaOperacjiTechnol[0]->DodajUsunWariant(Stanowisko("M"), true)->t = s;
        prog().DodajZlecenieP(p, nullptr, true);
    }
    prog().WyznMinimalnychWskaznikow();
    const WSK_MINIMALNE& w = prog().WskMinMozliwe;
    EXPECT_EQ(w.Cmax, 60);
    EXPECT_FLOAT_EQ(w.CSr, 30.0f);
    EXPECT_EQ(w.Fmax, 60);
    EXPECT_FLOAT_EQ(w.FSr, 30.0f);
    // The lateness, tardiness, earliness and U indicators are all expected at 0.9, whatever the
    // sums are.
    for (float f : {w.Lmax, w.LSr, w.Tmax, w.TSr, w.Emax, w.ESr, w.U}) EXPECT_FLOAT_EQ(f, 0.9f);

    // with no orders only Cmax is reset
    prog().ListaZlecenP.clear();
    // With an empty order list only Cmax is set to 0; Fmax and CSr keep the values from the
    // previous call.
    prog().WyznMinimalnychWskaznikow();
    EXPECT_EQ(prog().WskMinMozliwe.Cmax, 0);
    EXPECT_EQ(prog().WskMinMozliwe.Fmax, 60);
    EXPECT_FLOAT_EQ(prog().WskMinMozliwe.CSr, 30.0f);
}

// Each order's only operation has no variant, so both sums are MaxInt. CSr is expected to equal
// MaxInt as a float, so averaging two saturated sums does not wrap.
TEST_F(ProductionProgram, WyznMinimalnychWskaznikowSaturatesOperationsWithoutVariants) {
    prog().DodajZlecenieP(Proces({"A"}), nullptr, true);
    prog().DodajZlecenieP(Proces({"B"}), nullptr, true);
    prog().WyznMinimalnychWskaznikow();
    EXPECT_EQ(prog().WskMinMozliwe.Cmax, MaxInt);
    EXPECT_FLOAT_EQ(prog().WskMinMozliwe.CSr, static_cast<float>(MaxInt));
}

// The group lists two competences, so a requirement of 3 is cut to 2 while a requirement of 1
// stays. SprawdzanieZasobow still returns true after trimming.
TEST_F(ProductionProgram, SprawdzanieZasobowLowersARequirementToTheGroupSize) {
    TSystemProdukcyjny* sys = &SystemProdukcyjny();
    TPracownik pr1(sys), pr2(sys);
    TGrupaKompetencji g(sys);
    TKompetencja c1(sys), c2(sys);
    g.ListaKompetencji = {&c1, &c2};
    TProcesTech* p = Proces({"A"});
    TKompetencja* k = p->ListaOperacjiTechnol[0]->DodajKompetencje(&pr1, &g, 3, 3, -1, -1, 0);
    TKompetencja* k2 = p->ListaOperacjiTechnol[0]->DodajKompetencje(&pr2, &g, 1, 1, -1, -1, 0);
    EXPECT_TRUE(prog().SprawdzanieZasobow());
    EXPECT_EQ(k->LiczbaLubPriorytet, 2);
    EXPECT_EQ(k->LiczbaLubPriorytetMin, 3);  // only the count is trimmed
    EXPECT_EQ(k2->LiczbaLubPriorytet, 1);
}

// The expected DDate is written as 100·50/100 + 100 = 150, and DDateDT is the date form of that
// same 150.
TEST_F(ProductionProgram, GenerateDueDateUsesTheGeneratorPercent) {
    TProcesTech* p = Proces({"A"});
    p->ListaOperacjiTechnol[0]->DodajUsunWariant(Stanowisko("M"), true)->t = 99;
    TZlecenieProd* z = prog().DodajZlecenieP(p, nullptr, true);
    z->GenerateDueDate(50, prog().Podstawa);
    EXPECT_EQ(z->DDate, 100 * 50 / 100 + 100);
    EXPECT_EQ(z->DDateDT, OS().IntToDT(150));
}

TEST_F(ProductionProgram, DatePropertiesFollowTimeZeroAndUnit) {
    // Time zero is 08:00, and a release of 60 units is expected to land at 09:00, so 60 units make
    // one hour here.
    OS().SetCzasZero(EncodeDateTime(DateParts{2024, 3, 4, 8, 0, 0, 0}));
    TProcesTech* p = Proces({"A"});
    TZlecenieProd* z = prog().DodajZlecenieP(p, nullptr, true);
    z->SetReleaseDate(60, prog().Podstawa);
    EXPECT_EQ(z->RelDateDT, OS().IntToDT(60));
    EXPECT_EQ(DecodeDateTime(z->RelDateDT).hour, 9);
    z->SetDueDateDT(OS().IntToDT(1440), prog().Podstawa);
    EXPECT_EQ(z->DDate, 1440);
    z->wProcesuZ->RelDate = 30;
    // a new time zero: PrzeliczDaty rewrites the date forms from the integers
    OS().SetCzasZero(EncodeDateTime(DateParts{2024, 3, 5, 8, 0, 0, 0}));
    // PrzeliczDaty keeps the integers and rewrites the date forms. Moving time zero a day later
    // therefore moves RelDateDT to day 5, while RelDate stays 60.
    prog().PrzeliczDaty();
    EXPECT_EQ(DecodeDateTime(z->RelDateDT).day, 5);
    EXPECT_EQ(z->RelDate, 60);
    EXPECT_EQ(z->DDateDT, OS().IntToDT(1440));
    EXPECT_EQ(z->wProcesuZ->RelDateDT, OS().IntToDT(30));
    // and back: the integers from the date forms
    OS().SetCzasZero(EncodeDateTime(DateParts{2024, 3, 5, 7, 0, 0, 0}));
    // This call keeps the date forms and recomputes the integers. Time zero moved one hour
    // earlier, so each integer grows by 60: 60 → 120, 1440 → 1500, and the process's 30 → 90.
    prog().PrzeliczDatyInt_bezZmianyDT();
    EXPECT_EQ(z->RelDate, 120);
    EXPECT_EQ(z->DDate, 1500);
    EXPECT_EQ(z->wProcesuZ->RelDate, 90);
}

// z1 has 7 pieces in lots of 3 with RodzajPrzeplywu 2, so it becomes Z1.1 and Z1.2 of 3 pieces
// plus a remainder lot Z1.r3 of 1. z2 stays one entry, Z2.1, with all 4 pieces. z3, with Status
// 'n', is left out, giving 4 entries.
TEST_F(ProductionProgram, OrdersIntoLots) {
    TProcesTech* p = Proces({"A"});
    TZlecenieProd* z1 = prog().DodajZlecenieP(p, nullptr, true);
    z1->RodzajPrzeplywu = 2;
    z1->LiczbaSztuk_wZleceniu = 7;
    z1->LiczbaSztuk_wPartii = 3;
    z1->RelDate = 5;
    z1->DDate = 50;
    TZlecenieProd* z2 = prog().DodajZlecenieP(p, nullptr, true);
    z2->LiczbaSztuk_wZleceniu = 4;
    TZlecenieProd* z3 = prog().DodajZlecenieP(p, nullptr, true);
    z3->Status = 'n';
    prog().UtworzListeZlecenDoHarmonogramowania();
    const auto& l = prog().ListaZlecenDoHarmonogramowania;
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[0]->Id, "Z1.1");
    EXPECT_EQ(l[1]->Id, "Z1.2");
    EXPECT_EQ(l[2]->Id, "Z1.r3");
    EXPECT_EQ(l[2]->LiczbaSztuk, 1);
    EXPECT_EQ(l[2]->Wsad, 1);
    EXPECT_EQ(l[0]->LiczbaSztuk, 3);
    // Each lot copies its order's RelDate and DDate as ReleaseDateZh and DueDateZh.
    EXPECT_EQ(l[0]->ReleaseDateZh, 5);
    EXPECT_EQ(l[0]->DueDateZh, 50);
    EXPECT_EQ(l[3]->Id, "Z2.1");
    EXPECT_EQ(l[3]->LiczbaSztuk, 4);
    ASSERT_EQ(l[3]->ListaProcesowDoHarmonogramowania.size(), 1u);
    // The process copies made for scheduling take the technological Id, Nazwa and Symbol with an
    // "h" appended.
    EXPECT_EQ(l[3]->ListaProcesowDoHarmonogramowania[0]->Id, "P1h");
    EXPECT_EQ(l[3]->ListaProcesowDoHarmonogramowania[0]->Nazwa, "Proces T. 1h");
    EXPECT_EQ(l[3]->ListaProcesowDoHarmonogramowania[0]->Symbol, "Proc.1h");
}

TEST_F(ProductionProgram, RelationsAreCopiedAndDescribed) {
    TProcesTech* p = Proces({"A", "B"});
    TRelacja r;
    r.OperacjaPod = 11;
    r.OperacjaNad = 12;
    r.Procent = Currency::FromDouble(50.5);
    r.Opoznienie = 7;
    r.Typ = 1;
    // DodajRelacjeOperacji stores the relation in the program-wide list, sets the predecessor and
    // successor operations and copies Procent. The operations' own relation lists stay empty.
    TRelacjaOperacji* ro =
        prog().DodajRelacjeOperacji(r, p->ListaOperacjiTechnol[0].get(), p->ListaOperacjiTechnol[1].get());
    EXPECT_EQ(prog().ListaRelacjiMiedzyOperacjami.size(), 1u);
    EXPECT_EQ(ro->Poprzednia, p->ListaOperacjiTechnol[0].get());
    EXPECT_EQ(ro->Nastepna, p->ListaOperacjiTechnol[1].get());
    EXPECT_EQ(ro->Procent, r.Procent);
    EXPECT_TRUE(p->ListaOperacjiTechnol[0]->ListaRelacji_Nastepniki.empty());  // the caller attaches it
    // Opis lists the five fields in a fixed order, with Procent printed as 50.5.
    EXPECT_EQ(ro->Opis(), "Relacja: OperacjaPod=11, OperacjaNad=12, Procent=50.5, Opoznienie=7, Typ=1");
}

TEST_F(ProductionProgram, UaktualnienieProcesuGlownegoRebuildsWhenTheGraphChanged) {
    TProcesTech* a = Proces({"a"});
    TProcesTech* m = Proces({"m"});
    TZlecenieProd* z = prog().DodajZlecenieP(m, nullptr, true);
    ASSERT_EQ(z->ListaProcesowZ.size(), 1u);
    TProcesZlec* stary = z->wProcesuZ;
    // With an unchanged predecessor graph, the main order process is kept as the same pointer.
    z->UaktualnienieProcesuGlownego(m, false);
    EXPECT_EQ(z->wProcesuZ, stary);  // nothing changed
    m->ListaPoprzednikowProcesu.push_back(a);
    a->ListaNastepnikowProcesu.push_back(m);
    // After a predecessor is linked to m, updating all orders rebuilds z's process list as [m, a]
    // and copies the link.
    prog().AktualizacjaStrukturProcesowWZleceniach();
    EXPECT_EQ(ProcesyT(z), (std::vector<TProcesTech*>{m, a}));
    EXPECT_EQ(z->wProcesuZ->ListaPoprzednikowProcesuZ.size(), 1u);
}

TEST_F(ProductionProgram, CzyszczenieEmptiesEverything) {
    TProcesTech* p = Proces({"A"});
    prog().DodajZlecenieP(p, nullptr, true);
    prog().LiczbaInstancjiPrzerw = 9;
    prog().UtworzListeZlecenDoHarmonogramowania();
    // Czyszczenie runs after the scheduling list was built. It empties that list together with the
    // processes, orders and relations, and resets LiczbaInstancjiPrzerw.
    prog().Czyszczenie();
    EXPECT_TRUE(prog().ListaProcesowT.empty());
    EXPECT_TRUE(prog().ListaZlecenP.empty());
    EXPECT_TRUE(prog().ListaZlecenDoHarmonogramowania.empty());
    EXPECT_TRUE(prog().ListaRelacjiMiedzyOperacjami.empty());
    EXPECT_EQ(prog().LiczbaInstancjiPrzerw, 0);
    EXPECT_EQ(prog().IndexOstatniegoProcesu, 1);  // reset by the structure creation only
    // With the process list empty again, OpTechById throws just as it does at the start.
    EXPECT_THROW(prog().OpTechById("A"), BladDanych);
}

}  // namespace
}  // namespace zorv
