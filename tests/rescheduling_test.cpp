// Rescheduling after a disturbance: events, the reactions, the rework from "now" and the
// adoption of a variant, on a plant of one machine.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "control/controller.h"
#include "control/file_interface.h"
#include "control/globals.h"
#include "control/intake.h"
#include "engine/harm.h"
#include "engine/planning_context.h"
#include "knowledge/algorithms.h"
#include "knowledge/events.h"
#include "knowledge/history.h"
#include "knowledge/rescheduling.h"
#include "model/calendars.h"
#include "model/production_program.h"
#include "model/production_system.h"
#include "test_documents.h"

namespace zorv {
namespace {

using test_documents::Group;
using test_documents::L;

// Machine 1 works [0, 10000); orders 1, 2, 3 have one operation each (101: 40 min, 201 and
// 301: 100 min), planned by the list rule one after the other: [0, 40), [40, 140), [140, 240).
// With `alternatywa`, machine 2 (also [0, 10000)) may do 201 and 301 in 300 min: slower, so
// unused.
void Plan(bool alternatywa = false) {
    InitLibrary();
    auto we = std::make_unique<TDaneWejsciowe>();
    we->DataStop = 100000;
    for (int32_t id = 1; id <= (alternatywa ? 2 : 1); ++id) {
        TZasobKal* k = L(we->Kalendarz).Add();
        k->Id = id;
        k->Pojemnosc = 1;
        TZasobCzasWolny* w = L(k->ZasobCzasyWolne).Add();
        w->CzasOd = 0;
        w->CzasDo = 10000;
        w->Wydajnosc = Currency::FromInt(100);
    }
    for (int32_t i = 1; i <= 3; ++i) {
        TZlecenie* z = L(we->ZleceniaDoPlan).Add();
        z->Id = i;
        z->Strategia = "Forward";
        z->DataStopMax = 100000;
        TOperacja* op = L(z->OperacjeDoPlanowania).Add();
        op->Id = i * 100 + 1;
        op->DataStartMax = MaxInt;
        op->DataStopMax = MaxInt;
        if (alternatywa && i >= 2) Group(op, 1, {{1, 100}, {2, 300}});
        else Group(op, 1, {{1, i == 1 ? 40 : 100}});
    }
    DaneWejscioweJSON_Przetworz(std::move(we));
    ASSERT_TRUE(ParametryHarmJSON_Wczytaj(R"({"type":"uStrukturaAPS.TParametryHarmonogramu","id":1,"fields":{"WgListy":true}})"));
    OS().GenerujHarmonogramy();
    ASSERT_NE(Historia().WyswietlanyHarmonogram, nullptr);
}

SrodowiskoPrzeplanowania Srodowisko() {
    return {Historia(),
            BazaAlgorytmow(),
            BazaReakcji(),
            TablicaZdarzen(),
            SystemProdukcyjny(),
            OS().UstawieniaINI,
            OS().UstawieniaINI_MZ,
            [](int32_t teraz) -> std::shared_ptr<const KontekstPlanowania> {
                auto k = KontekstBiblioteki();
                k->Teraz = teraz;
                return k;
            },
            &OS()};
}

// Per operation, its stretches on machine 1.
std::map<std::string, std::vector<std::pair<int32_t, int32_t>>> Zajetosci(const THarm_RS& wh) {
    std::map<std::string, std::vector<std::pair<int32_t, int32_t>>> m;
    for (const auto& w : WpisyWynikuXML(wh)) m[w.Operacja].push_back({w.DataStart, w.DataStop});
    return m;
}

// Per operation, its stretches as (resource, start, end).
std::map<std::string, std::vector<std::tuple<std::string, int32_t, int32_t>>> ZajetosciZasobow(const THarm_RS& wh) {
    std::map<std::string, std::vector<std::tuple<std::string, int32_t, int32_t>>> m;
    for (const auto& w : WpisyWynikuXML(wh)) m[w.Operacja].push_back({w.Zasob, w.DataStart, w.DataStop});
    return m;
}

TZdarzenie* Awaria(int32_t czas, int32_t trwanie) {
    auto z = std::make_unique<TZdarzenie>();
    z->TypZaklocenia = kAwariaMaszyny;
    z->IdHStanowiska = "1";
    z->CzasWystapienia = czas;
    z->PrzewCzasTrwZakl = trwanie;
    z->Opis = "awaria";
    return TablicaZdarzen().DodajZdarzenie(std::move(z));
}

TEST(Rescheduling, EventsAreNumberedAndKeptInTimeOrder) {
    TTablicaZdarzen t;
    for (int32_t czas : {50, 10, 50, 30}) {
        auto z = std::make_unique<TZdarzenie>();
        z->CzasWystapienia = czas;
        t.DodajZdarzenie(std::move(z));
    }
    std::vector<std::string> ids;
    for (const auto& z : t.ListaZdarzen) ids.push_back(z->IdZakl);
    EXPECT_EQ(ids, (std::vector<std::string>{"D2", "D4", "D1", "D3"}));
    t.ListaZdarzen[0]->Zalatwione = true;
    EXPECT_EQ(t.ZnajdzZdarzenieNiez()->IdZakl, "D4");
}

TEST(Rescheduling, ABreakdownSplitsTheRunningBoxAndMovesTheRestAfterIt) {
    Plan();
    SrodowiskoPrzeplanowania s = Srodowisko();
    ASSERT_EQ(Zajetosci(*Historia().WyswietlanyHarmonogram),
              (std::map<std::string, std::vector<std::pair<int32_t, int32_t>>>{
                  {"101", {{0, 40}}}, {"201", {{40, 140}}}, {"301", {{140, 240}}}}));
    ModyfikacjaH(s, *Historia().WyswietlanyHarmonogram);  // the plan in force

    TZdarzenie* z = Awaria(60, 30);
    TablicaZdarzen().SetCzas(60, OS());
    ASSERT_EQ(ZdarzenieDoSystemu(s), WynikZdarzenia::Warianty);
    EXPECT_TRUE(z->Zalatwione);
    EXPECT_EQ(z->KodReakcji, "rMa");
    ASSERT_FALSE(Historia().BLH.empty());
    for (const auto& wh : Historia().BLH) {
        SCOPED_TRACE(wh->NazwaAlgorytmu);
        EXPECT_EQ(wh->ObowiazujeOd, 60);
        // 101 ended before the breakdown and keeps its time; 201 ran [40, 60) and does its
        // other 80 minutes after the breakdown; 301 follows.
        EXPECT_EQ(Zajetosci(*wh), (std::map<std::string, std::vector<std::pair<int32_t, int32_t>>>{
                                      {"101", {{0, 40}}}, {"201", {{40, 60}, {90, 170}}}, {"301", {{170, 270}}}}));
    }
    // the machine's calendar holds the breakdown
    const TStanowisko* ws = SystemProdukcyjny().StanowiskoById("1");
    ASSERT_EQ(ws->ListaOkresowN.size(), 1u);
    EXPECT_EQ(ws->ListaOkresowN[0]->Id, "MB");

    // adopting a variant appends it to the history of changes
    const size_t przed = Historia().HistoriaZmianHarmonogramu.size();
    ModyfikacjaH(s, *Historia().BLH.front());
    ASSERT_EQ(Historia().HistoriaZmianHarmonogramu.size(), przed + 1);
    EXPECT_EQ(Historia().HistoriaZmianHarmonogramu.back()->ObowiazujeOd, 60);
    EXPECT_EQ(ZdarzenieDoSystemu(s), WynikZdarzenia::Brak);
}

// The rest of an interrupted operation may go to another workstation of the operation: it
// does only what is left there, not the whole work again (the broken-down workstation is
// left out of the selection, but the part done on it still counts).
TEST(Rescheduling, TheRestOfAnInterruptedOperationOnAnotherWorkstationDoesOnlyWhatIsLeft) {
    Plan(true);
    SrodowiskoPrzeplanowania s = Srodowisko();
    ModyfikacjaH(s, *Historia().WyswietlanyHarmonogram);
    // 201 ran [40, 60) on machine 1: 20 of its 100 minutes; machine 1 is down until 9990,
    // 10 minutes before its calendar ends, too late for the other 80 of an undivided operation
    Awaria(60, 9930);
    TablicaZdarzen().SetCzas(60, OS());
    ASSERT_EQ(ZdarzenieDoSystemu(s), WynikZdarzenia::Warianty);
    ASSERT_FALSE(Historia().BLH.empty());
    for (const auto& wh : Historia().BLH) {
        SCOPED_TRACE(wh->NazwaAlgorytmu);
        using Z = std::tuple<std::string, int32_t, int32_t>;
        const auto op = ZajetosciZasobow(*wh)["201"];
        ASSERT_EQ(op.size(), 2u);
        EXPECT_EQ(op[0], (Z{"1", 40, 60}));
        // machine 2 does what machine 1's 20 minutes left: 300 - 20
        EXPECT_EQ(std::get<0>(op[1]), "2");
        EXPECT_GE(std::get<1>(op[1]), 60);
        EXPECT_EQ(std::get<2>(op[1]) - std::get<1>(op[1]), 280);
    }
}

TEST(Rescheduling, ABreakdownOfNoDurationStillGivesVariants) {
    Plan();
    SrodowiskoPrzeplanowania s = Srodowisko();
    ModyfikacjaH(s, *Historia().WyswietlanyHarmonogram);
    Awaria(60, 0);
    TablicaZdarzen().SetCzas(60, OS());
    ASSERT_EQ(ZdarzenieDoSystemu(s), WynikZdarzenia::Warianty);
    ASSERT_FALSE(Historia().BLH.empty());
    for (const auto& wh : Historia().BLH)
        EXPECT_EQ(Zajetosci(*wh), (std::map<std::string, std::vector<std::pair<int32_t, int32_t>>>{
                                      {"101", {{0, 40}}}, {"201", {{40, 60}, {60, 140}}}, {"301", {{140, 240}}}}));
}

TEST(Rescheduling, AnOperationDisturbanceThatMatchesNoBoxIsRejected) {
    Plan();
    SrodowiskoPrzeplanowania s = Srodowisko();
    ModyfikacjaH(s, *Historia().WyswietlanyHarmonogram);
    const size_t liczba = Historia().BLH.size();
    auto z = std::make_unique<TZdarzenie>();
    z->TypZaklocenia = kZaklocenieOperacji;
    z->IdHStanowiska = "1";
    z->IdHZlecenia = "2";
    z->IdHProcesu = "P2";
    z->IdOperacji = "201";
    z->CzasWystapienia = 500;  // 201 ran [40, 140)
    TZdarzenie* zp = TablicaZdarzen().DodajZdarzenie(std::move(z));
    auto nieznany = std::make_unique<TZdarzenie>();
    nieznany->TypZaklocenia = "Power cut";
    nieznany->CzasWystapienia = 600;
    TablicaZdarzen().DodajZdarzenie(std::move(nieznany));
    EXPECT_EQ(ZdarzenieDoSystemu(s), WynikZdarzenia::Odrzucone);
    EXPECT_TRUE(zp->Zalatwione);
    EXPECT_EQ(ZdarzenieDoSystemu(s), WynikZdarzenia::Odrzucone);
    EXPECT_EQ(ZdarzenieDoSystemu(s), WynikZdarzenia::Brak);
    EXPECT_EQ(Historia().BLH.size(), liczba);  // nothing reworked
}

}  // namespace
}  // namespace zorv
