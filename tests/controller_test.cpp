// The controller O_S: load-time state, model skeleton creation and removal, the
// generation pipeline, and the time limit driven by an injected clock (no real sleeping).
#include "control/controller.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "control/globals.h"
#include "knowledge/algorithms.h"
#include "knowledge/criteria.h"
#include "knowledge/events.h"
#include "knowledge/history.h"
#include "model/calendars.h"
#include "model/production_program.h"
#include "model/production_system.h"

namespace zorv {
namespace {

DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    DateParts p;
    p.year = y; p.month = mo; p.day = d; p.hour = h; p.minute = mi; p.second = s; p.ms = ms;
    return EncodeDateTime(p);
}

DateTime Plus(DateTime t, int64_t ms) { return MsToDateTime(DateTimeToMs(t) + ms); }

const char* const kZakonczenie = "Zakończenie harmonogramowania";

std::string CzytajPlik(const std::string& sciezka) {
    std::ifstream f(sciezka, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// A clock the test sets by hand; every read may also move it forward.
struct ManualClock {
    DateTime now = 0;
    int64_t stepMs = 0;
    std::function<void()> onRead;  // may throw
    DateTime operator()() {
        if (onRead) onRead();
        DateTime r = now;
        now = Plus(now, stepMs);
        return r;
    }
};

// Every test starts with a freshly loaded library state and a clock of its own.
class Controller : public ::testing::Test {
   protected:
    void SetUp() override {
        InitLibrary();
        clock_ = std::make_shared<ManualClock>();
        clock_->now = T0;
        OS().Clock = [c = clock_] { return (*c)(); };
    }
    void TearDown() override { ShutdownLibrary(); }

    // Ends of lines of the run log, to compare without the time stamps.
    std::vector<std::string> LogTexts() const {
        std::vector<std::string> out;
        for (const auto& l : OS().Log) {
            auto p = l.find(")   ");
            auto q = l.find(") - ");
            if (p != std::string::npos) out.push_back(l.substr(p + 4));
            else if (q != std::string::npos) out.push_back(l.substr(q + 4));
            else out.push_back(l);
        }
        return out;
    }

    const DateTime T0 = At(2024, 6, 3, 8, 0, 0);
    std::shared_ptr<ManualClock> clock_;
};

// ---------------------------------------------------------------- load

TEST_F(Controller, LoadCreatesOneControllerWithItsDefaults) {
    ASSERT_TRUE(LibraryInitialised());
    EXPECT_TRUE(G().TrybBiblioteki);
    O_S& os = OS();
    EXPECT_EQ(os.li, 0);
    EXPECT_EQ(os.oldLi, 0);
    EXPECT_FALSE(os.Stop);
    EXPECT_FALSE(os.StopPrzedCzasem);
    EXPECT_FALSE(os.TrybJSON);
    EXPECT_FALSE(os.PlanowanieOperacjiPrzypietych);
    EXPECT_FALSE(os.PlanowanieOperacjiZablokowanych);
    EXPECT_FALSE(os.Log_Rejestracja);
    EXPECT_TRUE(os.JsonWy_TylkoSkonczoneZlecenia);
    EXPECT_EQ(os.CorvaneDataStop, 0);
    EXPECT_EQ(os.MaxCzasTworzeniaRozwiazania, 0);
    EXPECT_EQ(os.WyszukiwanieWariantow, 2);
    EXPECT_EQ(os.RozmiarListyH, 0);
    EXPECT_EQ(os.ReschedulingOffset, 0);
    EXPECT_TRUE(os.CoJestTerazWykonywane.empty());
    EXPECT_TRUE(os.PlikIn.empty());
    EXPECT_TRUE(os.PlikOut.empty());
    EXPECT_TRUE(os.Uwagi.empty());
    EXPECT_TRUE(os.Log.empty());
    EXPECT_EQ(os.wDaneWejsciowe, nullptr);
    EXPECT_FALSE(os.Force_backward);
    EXPECT_EQ(os.czas_zero, 0.0);
    EXPECT_EQ(os.jedn_czasu.Podstawowa, 0);
    EXPECT_EQ(os.jedn_czasu.Krotnosc, 0);
    EXPECT_FALSE(os.UstawieniaINI.CzasProporcjonalnyDoLiczbyZasobow_ObcinanieCzasowDoNajszybszejGrupy);
    // No algorithm is selected before the first parameter document.
    EXPECT_FALSE(os.UstawieniaINI.Algorithm_List);
    EXPECT_FALSE(os.UstawieniaINI.Algorithm_Random);
    // The global model objects exist, empty.
    EXPECT_TRUE(BazaKalendarzy().ListaKalendarzy.empty());
    EXPECT_TRUE(SystemProdukcyjny().ListaStanowisk.empty());
    EXPECT_TRUE(ProgramProdukcji().ListaZlecenP.empty());
    EXPECT_TRUE(BazaKryteriow().ListaEkspertow.empty());
    EXPECT_TRUE(BazaAlgorytmow().ListaAlgorytmow.empty());
    EXPECT_TRUE(Historia().HistoriaZmianHarmonogramu.empty());
}

TEST_F(Controller, SetForceBackward) {
    OS().SetForceBackward(true);
    EXPECT_TRUE(OS().Force_backward);
    OS().SetForceBackward(false);
    EXPECT_FALSE(OS().Force_backward);
}

// ---------------------------------------------------------------- structures

TEST_F(Controller, SkeletonWithOneCalendarHasTheExpertAndFourCriteriaGroups) {
    ProgramProdukcji().LiczbaInstancjiPrzerw = 5;
    ProgramProdukcji().LiczbaInstancjiZlecen = 6;
    ProgramProdukcji().LiczbaInstancjiOkresow = 7;
    ProgramProdukcji().IndexOstatniegoProcesu = 8;

    ASSERT_TRUE(OS().QMX_TworzenieNowejStrukturyObiektowej(1, 0, 0, 0, 0, 0, 0, 0));

    const auto& kal = BazaKalendarzy().ListaKalendarzy;
    ASSERT_EQ(kal.size(), 1u);
    ASSERT_EQ(kal[0]->ListaOkresowCyklicznych.size(), 1u);
    EXPECT_TRUE(kal[0]->ListaOkresowCyklicznych[0]->Pozytywny);
    EXPECT_TRUE(kal[0]->ListaOkresowCyklicznych[0]->Cykliczny);

    EXPECT_TRUE(SystemProdukcyjny().ListaStanowisk.empty());
    EXPECT_TRUE(SystemProdukcyjny().ListaPracownikow.empty());
    EXPECT_TRUE(SystemProdukcyjny().ListaGrupKompetencji.empty());
    EXPECT_TRUE(ProgramProdukcji().ListaZlecenP.empty());
    EXPECT_TRUE(ProgramProdukcji().ListaProcesowT.empty());

    EXPECT_EQ(BazaKryteriow().ListaEkspertow.size(), 1u);
    const auto& gr = BazaKryteriow().ListaGrupKryteriowOceny;
    ASSERT_EQ(gr.size(), 4u);
    static const char* const names[] = {"Zlecenia bez oceny", "Zlecenia - wszystkie kryteria", "Zlecenia forward",
                                        "Zlecenia backward"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(gr[i]->Idi, i);
        EXPECT_EQ(gr[i]->Nazwa, names[i]);
    }

    // The program's counters were zeroed first.
    EXPECT_EQ(ProgramProdukcji().LiczbaInstancjiPrzerw, 0);
    EXPECT_EQ(ProgramProdukcji().LiczbaInstancjiZlecen, 0);
    EXPECT_EQ(ProgramProdukcji().LiczbaInstancjiOkresow, 0);
    EXPECT_EQ(ProgramProdukcji().IndexOstatniegoProcesu, 0);
}

TEST_F(Controller, SkeletonWithNoCalendarStillHasTheExpertAndGroups) {
    ASSERT_TRUE(OS().QMX_TworzenieNowejStrukturyObiektowej(0, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_TRUE(BazaKalendarzy().ListaKalendarzy.empty());
    EXPECT_EQ(BazaKryteriow().ListaEkspertow.size(), 1u);
    EXPECT_EQ(BazaKryteriow().ListaGrupKryteriowOceny.size(), 4u);
}

TEST_F(Controller, SkeletonWorkstationsWorkersAndGroups) {
    ASSERT_TRUE(OS().QMX_TworzenieNowejStrukturyObiektowej(2, 3, 0, 0, 0, 0, 2, 4));
    ASSERT_EQ(BazaKalendarzy().ListaKalendarzy.size(), 2u);
    TKalendarz* first = BazaKalendarzy().ListaKalendarzy[0].get();
    const auto& st = SystemProdukcyjny().ListaStanowisk;
    ASSERT_EQ(st.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const std::string n = std::to_string(i + 1);
        EXPECT_EQ(st[i]->Nazwa, "Stanowisko  " + n);  // "Stanowisko " followed by a blank and i
        EXPECT_EQ(st[i]->Kod, "RM" + n);
        EXPECT_EQ(st[i]->Workcenter, "WCR" + n);
        EXPECT_EQ(st[i]->wKalendarza, first);
    }
    EXPECT_EQ(SystemProdukcyjny().ListaGrupKompetencji.size(), 2u);
    ASSERT_EQ(SystemProdukcyjny().ListaPracownikow.size(), 4u);
    for (const auto& p : SystemProdukcyjny().ListaPracownikow) EXPECT_EQ(p->wKalendarza, first);
}

TEST_F(Controller, SkeletonWithStopRaisedBuildsNothing) {
    ProgramProdukcji().LiczbaInstancjiZlecen = 6;
    OS().Stop = true;
    EXPECT_FALSE(OS().QMX_TworzenieNowejStrukturyObiektowej(1, 2, 0, 0, 0, 0, 1, 1));
    EXPECT_TRUE(BazaKalendarzy().ListaKalendarzy.empty());
    EXPECT_TRUE(SystemProdukcyjny().ListaStanowisk.empty());
    EXPECT_TRUE(SystemProdukcyjny().ListaPracownikow.empty());
    EXPECT_TRUE(BazaKryteriow().ListaEkspertow.empty());
    EXPECT_TRUE(BazaKryteriow().ListaGrupKryteriowOceny.empty());
    EXPECT_EQ(ProgramProdukcji().LiczbaInstancjiZlecen, 0);  // zeroed before the check
    EXPECT_TRUE(OS().Stop);
}

TEST_F(Controller, RemovalEmptiesEveryGlobalObjectButKeepsIt) {
    ASSERT_TRUE(OS().QMX_TworzenieNowejStrukturyObiektowej(1, 2, 0, 0, 0, 0, 1, 1));
    TBazaKalendarzy* kal = &BazaKalendarzy();
    EXPECT_TRUE(OS().QMX_LikwidacjaStrukturObiektowych());
    EXPECT_EQ(&BazaKalendarzy(), kal);
    EXPECT_TRUE(BazaKalendarzy().ListaKalendarzy.empty());
    EXPECT_TRUE(SystemProdukcyjny().ListaStanowisk.empty());
    EXPECT_TRUE(SystemProdukcyjny().ListaPracownikow.empty());
    EXPECT_TRUE(SystemProdukcyjny().ListaGrupKompetencji.empty());
    EXPECT_TRUE(BazaKryteriow().ListaEkspertow.empty());
    EXPECT_TRUE(BazaKryteriow().ListaGrupKryteriowOceny.empty());
    // The intake's sequence: removal, then a skeleton with one calendar.
    ASSERT_TRUE(OS().QMX_TworzenieNowejStrukturyObiektowej(1, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(BazaKalendarzy().ListaKalendarzy.size(), 1u);
    EXPECT_EQ(BazaKryteriow().ListaEkspertow.size(), 1u);
    EXPECT_EQ(BazaKryteriow().ListaGrupKryteriowOceny.size(), 4u);
}

// ---------------------------------------------------------------- generation

TEST_F(Controller, GenerationWithRejectedInputDoesNothing) {
    O_S& os = OS();
    os.Uwagi = "Harmonogram nie został utworzony ze względu na zapętlenia występujące w relacjach";
    os.Log_Rejestracja = true;
    os.MaxCzasTworzeniaRozwiazania = 1;
    os.Stop = true;
    os.li = 3;
    os.UstGenDanych.ReschedulingOffset = 5;
    TablicaZdarzen().SetCzas(77, OS());
    int reads = 0;
    clock_->onRead = [&reads] { ++reads; };

    os.GenerujHarmonogramy();

    EXPECT_EQ(reads, 0);  // not even the clock was asked
    EXPECT_TRUE(os.Log.empty());
    EXPECT_TRUE(os.CoJestTerazWykonywane.empty());
    EXPECT_TRUE(os.Stop);
    EXPECT_EQ(os.li, 3);
    EXPECT_EQ(os.ReschedulingOffset, 0);
    EXPECT_EQ(TablicaZdarzen().czas_, 77);
    EXPECT_EQ(os.StartSymulacji, 0.0);
    EXPECT_FALSE(os.stopTimerEnabled);
    EXPECT_TRUE(Historia().HistoriaZmianHarmonogramu.empty());
}

// An input that cannot be read after a good planning run: nothing of that run survives
// (no input record, no model, no schedule), the note blocks generation, and the next
// readable input plans normally again.
TEST_F(Controller, UnreadableInputRejectsTheInputUntilAReadableOneArrives) {
    const std::string dobre = CzytajPlik(ZORV_TEST_DATA "/json_worked_example.json");
    ASSERT_FALSE(dobre.empty());
    O_S& os = OS();
    os.UstawieniaINI.Algorithm_List = true;
    DaneWejscioweJSON_ZTekstu(dobre);
    os.GenerujHarmonogramy();
    ASSERT_FALSE(Historia().BLH.empty());
    ASSERT_FALSE(ProgramProdukcji().ListaZlecenP.empty());

    os.Stop = true;
    DaneWejscioweJSON_ZTekstu("{\"type\":\"uStrukturaAPS.TDaneWejsciowe\"");
    const std::string poczatek = kUwagaNieczytelneDane;
    ASSERT_EQ(os.Uwagi.compare(0, poczatek.size(), poczatek), 0) << os.Uwagi;
    EXPECT_GT(os.Uwagi.size(), poczatek.size());  // the reader's reason follows
    EXPECT_EQ(os.wDaneWejsciowe, nullptr);
    EXPECT_FALSE(os.Stop);
    EXPECT_TRUE(os.TrybJSON);
    EXPECT_TRUE(Historia().BLH.empty());
    EXPECT_TRUE(ProgramProdukcji().ListaZlecenP.empty());
    EXPECT_EQ(BazaKryteriow().ListaEkspertow.size(), 1u);  // the skeleton, ready for criteria
    EXPECT_TRUE(os.UstawieniaINI.Algorithm_List);          // parameters are kept
    os.GenerujHarmonogramy();
    EXPECT_TRUE(Historia().BLH.empty());

    DaneWejscioweJSON_ZTekstu(dobre);
    EXPECT_TRUE(os.Uwagi.empty());
    ASSERT_NE(os.wDaneWejsciowe, nullptr);
    os.GenerujHarmonogramy();
    EXPECT_FALSE(Historia().BLH.empty());
}

TEST_F(Controller, PipelineRunsEndToEndOverTheEmptyModel) {
    O_S& os = OS();
    ASSERT_TRUE(os.QMX_TworzenieNowejStrukturyObiektowej(1, 0, 0, 0, 0, 0, 0, 0));
    os.Log_Rejestracja = true;
    os.Stop = true;  // GeneratorStart lowers it
    os.li = 9;
    os.oldLi = 4;
    os.UstGenDanych.ReschedulingOffset = 15;
    TablicaZdarzen().SetCzas(77, OS());
    clock_->stepMs = 10;

    os.GenerujHarmonogramy();

    EXPECT_EQ(os.CoJestTerazWykonywane, kZakonczenie);
    EXPECT_FALSE(os.Stop);
    EXPECT_FALSE(os.StopPrzedCzasem);
    EXPECT_EQ(os.li, 0);
    EXPECT_EQ(os.oldLi, 0);
    EXPECT_EQ(os.ReschedulingOffset, 15);
    EXPECT_EQ(TablicaZdarzen().czas_, 0);
    EXPECT_GT(os.StartSymulacji, T0);
    EXPECT_FALSE(os.stopTimerEnabled);  // no limit: the stop timer is off
    EXPECT_TRUE(Historia().HistoriaZmianHarmonogramu.empty());

    const std::vector<std::string> want = {
        "Start Generatora",  "przyg. struktur",   "Sprawdzanie zasobów",
        "Wskaźniki oceny",   "Kalendarz",         "Przerwy syst",
        "Przyg. algorytmów", "Rozpoczęcie harmonogramowania",
        // the build pass of the one schedule (no orders: every phase is empty)
        "Harmonogramowanie. procedury wstępne.", "************ Operacje Przypiete",
        "************ zlecenia zablokowane", "************ Pozostałe operacje", "procedury końcowe",
        "koniec (całkowity czas trwania",
    };
    EXPECT_EQ(LogTexts(), want);
    // The closing line measures from the start of the generation.
    EXPECT_NE(os.Log.back().find(") - koniec"), std::string::npos);
}

TEST_F(Controller, PipelineWithTheLogOffLeavesTheLogEmpty) {
    OS().GenerujHarmonogramy();
    EXPECT_TRUE(OS().Log.empty());
    EXPECT_EQ(OS().CoJestTerazWykonywane, kZakonczenie);
}

TEST_F(Controller, GeneratorStartAndEnd) {
    O_S& os = OS();
    os.Stop = true;
    os.li = 5;
    os.oldLi = 6;
    clock_->now = At(2024, 6, 3, 9, 30);
    EXPECT_TRUE(os.GeneratorStart());
    EXPECT_FALSE(os.Stop);
    EXPECT_EQ(os.li, 0);
    EXPECT_EQ(os.oldLi, 0);
    EXPECT_EQ(os.StartSymulacji, At(2024, 6, 3, 9, 30));
    EXPECT_TRUE(os.GeneratorEnd());
}

// A failure inside the pipeline is caught: Stop is lowered and the call returns.
TEST_F(Controller, FailureInsidePipelineIsCaught) {
    O_S& os = OS();
    os.Log_Rejestracja = true;
    os.MaxCzasTworzeniaRozwiazania = 1;
    clock_->stepMs = 60000;  // a minute per look at the clock: the limit fires at once
    // Once the stop is raised, the next look at the clock fails.
    clock_->onRead = [&os] {
        if (os.Stop) throw std::runtime_error("clock failure");
    };
    EXPECT_NO_THROW(os.GenerujHarmonogramy());
    EXPECT_FALSE(os.Stop);
    EXPECT_TRUE(os.StopPrzedCzasem);
    EXPECT_NE(os.CoJestTerazWykonywane, kZakonczenie);  // the pipeline was cut short
    EXPECT_NE(os.Log.back().find("koniec (całkowity czas trwania"), std::string::npos);
}

// ---------------------------------------------------------------- time limit

// The limit holds once the time given has passed: a limit of one minute stops at the first
// check at or after 1:00 (not after two whole minutes), and the timer looks at most every
// tenth of a second.
TEST_F(Controller, LimitOfOneMinuteStopsAtTheFirstCheckAfterOneMinute) {
    O_S& os = OS();
    os.MaxCzasTworzeniaRozwiazania = 1;
    os.GenerujHarmonogramy();  // the clock stands still: nothing fires during it
    EXPECT_FALSE(os.Stop);
    EXPECT_EQ(os.CzasRozpoczeciaObliczen, T0);
    // A generation that ends early leaves the stop timer running.
    EXPECT_TRUE(os.stopTimerEnabled);

    clock_->now = Plus(T0, 59950);  // 0:59.950
    os.ProcessMessages();
    EXPECT_FALSE(os.Stop);
    EXPECT_FALSE(os.StopPrzedCzasem);

    // 1:00.000 is reached, but the last check was less than a tenth of a second ago.
    clock_->now = Plus(T0, 60000);
    os.ProcessMessages();
    EXPECT_FALSE(os.Stop);

    // The next cooperative point a tenth after the last check stops.
    clock_->now = Plus(T0, 60050);
    os.ProcessMessages();
    EXPECT_TRUE(os.Stop);
    EXPECT_TRUE(os.StopPrzedCzasem);
    EXPECT_FALSE(os.stopTimerEnabled);  // the timer switched itself off
}

// A limit in milliseconds (the CLI's --time-limit) takes the place of the minutes.
TEST_F(Controller, LimitInMillisecondsStopsWhenItHasPassed) {
    O_S& os = OS();
    os.MaxCzasTworzeniaRozwiazania = 5;
    os.LimitCzasuMs = 1500;
    os.GenerujHarmonogramy();
    clock_->now = Plus(T0, 1400);
    os.ProcessMessages();
    EXPECT_FALSE(os.Stop);
    clock_->now = Plus(T0, 1500);
    os.ProcessMessages();
    EXPECT_TRUE(os.Stop);
    EXPECT_TRUE(os.StopPrzedCzasem);
}

// A long engine loop that reaches a cooperative point every 25 ms.
TEST_F(Controller, LimitInALongLoopChecksAtMostTenTimesASecond) {
    O_S& os = OS();
    os.MaxCzasTworzeniaRozwiazania = 1;
    os.GenerujHarmonogramy();

    int checks = 0;
    DateTime lastCheck = 0;
    // Count the stop checks through the clock: a cooperative point reads it once, and a
    // check reads it once more.
    int reads = 0;
    clock_->onRead = [&reads] { ++reads; };
    int64_t stoppedAt = -1;
    for (int64_t ms = 0; ms <= 90000; ms += 25) {
        clock_->now = Plus(T0, ms);
        reads = 0;
        os.ProcessMessages();
        if (reads > 1) {
            ++checks;
            if (lastCheck != 0) {
                EXPECT_GE(DateTimeToMs(clock_->now) - DateTimeToMs(lastCheck), 100);
            }
            lastCheck = clock_->now;
        }
        if (os.Stop) {
            stoppedAt = ms;
            break;
        }
    }
    EXPECT_GE(stoppedAt, 60000);
    EXPECT_LT(stoppedAt, 60100);
    EXPECT_LE(checks, 601);
    EXPECT_GE(checks, 500);
    EXPECT_TRUE(os.StopPrzedCzasem);
}

TEST_F(Controller, LimitFiresDuringAGenerationAndCutsThePipelineShort) {
    O_S& os = OS();
    os.Log_Rejestracja = true;
    os.MaxCzasTworzeniaRozwiazania = 1;
    clock_->stepMs = 30000;  // half a minute per look at the clock
    os.GenerujHarmonogramy();
    EXPECT_TRUE(os.Stop);
    EXPECT_TRUE(os.StopPrzedCzasem);
    EXPECT_EQ(os.CoJestTerazWykonywane, kZakonczenie);
}

TEST_F(Controller, NextGenerationStartsNormallyAfterAStop) {
    O_S& os = OS();
    os.MaxCzasTworzeniaRozwiazania = 1;
    os.GenerujHarmonogramy();
    clock_->now = Plus(T0, 5 * 60000);  // fires while the library is idle
    os.ProcessMessages();
    ASSERT_TRUE(os.Stop);
    ASSERT_TRUE(os.StopPrzedCzasem);

    os.Log_Rejestracja = true;
    os.GenerujHarmonogramy();  // GeneratorStart lowers Stop
    EXPECT_FALSE(os.Stop);
    EXPECT_TRUE(os.StopPrzedCzasem);  // nothing lowers it again
    EXPECT_EQ(os.CoJestTerazWykonywane, kZakonczenie);
    EXPECT_EQ(os.CzasRozpoczeciaObliczen, Plus(T0, 5 * 60000));
    EXPECT_TRUE(os.stopTimerEnabled);
    EXPECT_EQ(LogTexts().size(), 14u);

    // The new limit is measured from the new start.
    clock_->now = Plus(T0, 6 * 60000 - 1);
    os.ProcessMessages();
    EXPECT_FALSE(os.Stop);
    clock_->now = Plus(T0, 6 * 60000 + 100);  // a tenth after the last check
    os.ProcessMessages();
    EXPECT_TRUE(os.Stop);
}

TEST_F(Controller, LimitOfZeroOrLessDisablesTheStop) {
    O_S& os = OS();
    for (int32_t limit : {0, -1, -100}) {
        SCOPED_TRACE(limit);
        // A limit in force before is switched off by the next generation.
        os.MaxCzasTworzeniaRozwiazania = 1;
        os.GenerujHarmonogramy();
        EXPECT_TRUE(os.stopTimerEnabled);

        os.MaxCzasTworzeniaRozwiazania = limit;
        clock_->now = T0;
        os.GenerujHarmonogramy();
        EXPECT_FALSE(os.stopTimerEnabled);
        for (int64_t h : {1, 10, 1000}) {
            clock_->now = Plus(T0, h * 3600000);
            os.ProcessMessages();
            os.StopTimerCheck();  // even a check itself does nothing
        }
        EXPECT_FALSE(os.Stop);
        EXPECT_FALSE(os.StopPrzedCzasem);
    }
}

TEST_F(Controller, LargerLimitsHoldToTheMillisecond) {
    O_S& os = OS();
    os.MaxCzasTworzeniaRozwiazania = 10;
    os.GenerujHarmonogramy();
    clock_->now = Plus(T0, 10 * 60000 - 1);
    os.ProcessMessages();
    EXPECT_FALSE(os.Stop);
    clock_->now = Plus(T0, 10 * 60000 + 100);
    os.ProcessMessages();
    EXPECT_TRUE(os.Stop);
}

}  // namespace
}  // namespace zorv
