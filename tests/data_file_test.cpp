// The own data file: a data set written and read back, files of older versions, the
// edge cases of the counts, and broken files.
#include "control/data_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <tuple>

#include "control/controller.h"
#include "control/file_interface.h"
#include "control/globals.h"
#include "control/intake.h"
#include "engine/harm.h"
#include "knowledge/criteria.h"
#include "knowledge/history.h"
#include "model/calendars.h"
#include "model/production_program.h"
#include "model/production_system.h"

namespace zorv {
namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// A pair of files as a test writes it by hand: text lines and numbers in file order.
struct Reczny {
    std::string tekst, liczby;
    Reczny& T(const std::string& s) {
        tekst += s + "\r\n";
        return *this;
    }
    Reczny& N(int32_t v) {
        const uint32_t u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i) liczby += static_cast<char>((u >> (8 * i)) & 0xFF);
        return *this;
    }
};

// Every occupation of a schedule as (resource, start, end), sorted: what the plan holds,
// whatever the operations are called.
std::vector<std::tuple<std::string, int32_t, int32_t>> Zajetosci(const THarm_RS& wh) {
    std::vector<std::tuple<std::string, int32_t, int32_t>> v;
    for (const auto& w : WpisyWynikuXML(wh)) v.emplace_back(w.Zasob, w.DataStart, w.DataStop);
    std::sort(v.begin(), v.end());
    return v;
}

void Wczytaj(const PlikDanych& d) {
    const auto w = CzytajDanePlikuDanych(d.tekst, d.liczby);
    ASSERT_TRUE(w.ok) << w.blad;
    EXPECT_EQ(w.wersja, kWersjaPlikuDanych);
}

// A plant of 30 orders (forward and backward, workers, overlapping relations): written,
// read and written again gives the same files, and the data set read back is planned
// exactly as the plant it came from.
TEST(DataFile, APlantReadsBackToTheSameFilesAndTheSamePlan) {
    InitLibrary();
    DaneWejscioweJSON_Wczytaj(ReadFile(ZORV_TEST_DATA "/relations30.json"));
    ASSERT_TRUE(ParametryHarmJSON_Wczytaj(ReadFile(ZORV_TEST_DATA "/params_list_spt.json")));
    OS().GenerujHarmonogramy();
    ASSERT_FALSE(Historia().BLH.empty());
    const auto plan = Zajetosci(*Historia().BLH.front());
    ASSERT_FALSE(plan.empty());

    const PlikDanych a = ZapiszDanePlikuDanych();
    Wczytaj(a);
    const PlikDanych b = ZapiszDanePlikuDanych();
    EXPECT_EQ(a.tekst, b.tekst);
    EXPECT_EQ(a.liczby, b.liczby);

    UstawieniaTrybuBiblioteki();
    OS().GenerujHarmonogramy();
    ASSERT_FALSE(Historia().BLH.empty());
    EXPECT_EQ(Zajetosci(*Historia().BLH.front()), plan);
}

// What a test model holds beyond a plant from the host: a setup matrix, a workstation
// period, an efficiency of 87.5, a worker with a competence, two experts.
TEST(DataFile, EveryPartOfTheDataSetSurvives) {
    InitLibrary();
    O_S& os = OS();
    os.SetJednostkaCzasu({2, 1});
    os.SetCzasZero(46000.0);  // midnight
    os.QMX_LikwidacjaStrukturObiektowych();
    os.QMX_TworzenieNowejStrukturyObiektowej(1, 1, 0, 0, 0, 0, 1, 1);
    TKalendarz& k = *BazaKalendarzy().ListaKalendarzy.front();
    k.ListaOkresowPozytywnych_Wydajnosci.clear();
    TOkres* o = k.DodajNowyOkres("", true, 0, 480, k.ListaOkresowPozytywnych_Wydajnosci);
    o->Wydajnosc = Currency::FromDouble(87.5);
    o->Nazwa = "zmiana \"ranna\"\r\nłączona";
    TSystemProdukcyjny& sys = SystemProdukcyjny();
    TStanowisko& ws = *sys.ListaStanowisk.front();
    ws.Pojemnosc = 3;
    ws.BuforCzasowyPrzed = 7;
    TOkres* przerwa = ws.DodajOkres(nullptr, ws.ListaOkresowN);
    przerwa->SetPoczatekInt(100, os);
    przerwa->SetKoniecInt(130, os);
    TMacierzTpz* m = sys.DodajMacierzTpz("Macierz A", 2);
    m->ListaGrupTpz[1]->ListaRelacjiTpz[0]->Tpz = 42;
    TPracownik& p = *sys.ListaPracownikow.front();
    TKompetencja* kp = p.DodajKompetencje(&p, sys.ListaGrupKompetencji.front().get(), 2);
    kp->tWlasny = 15;
    TBaza_Kryteriow& kr = BazaKryteriow();
    kr.DodajEksperta()->Waga = 0.25f;
    kr.ListaEkspertow[1]->ListaWszystkichKryteriow[3]->Waga = 0.125;

    const PlikDanych a = ZapiszDanePlikuDanych();
    // time zero at midnight: a date without time, and the decimal line exact
    EXPECT_NE(a.tekst.find("\n2025-12-09\n46000\n"), std::string::npos);
    EXPECT_NE(a.tekst.find("\n87.5\n"), std::string::npos);
    // a setup matrix: each group's names, then that group's relations
    EXPECT_NE(a.tekst.find("\nGTpz1\n\n\nRTpz1\nRTpz1\n\nGTpz2\n\n\nRTpz1\nRTpz2\n"), std::string::npos);
    Wczytaj(a);
    EXPECT_EQ(ZapiszDanePlikuDanych().tekst, a.tekst);

    const TOkres& o2 = *BazaKalendarzy().ListaKalendarzy.front()->ListaOkresowPozytywnych_Wydajnosci.front();
    EXPECT_EQ(o2.Wydajnosc, Currency::FromDouble(87.5));
    EXPECT_EQ(o2.Nazwa.str(), "zmiana \"ranna\"łączona");  // line breaks taken out
    EXPECT_EQ(OS().czas_zero, 46000.0);
    const TStanowisko& ws2 = *SystemProdukcyjny().ListaStanowisk.front();
    EXPECT_EQ(ws2.Pojemnosc, 3);
    EXPECT_EQ(ws2.BuforCzasowyPrzed, 7);
    ASSERT_EQ(ws2.ListaOkresowN.size(), 1u);
    EXPECT_EQ(ws2.ListaOkresowN[0]->BgnDate, 100);
    EXPECT_EQ(ws2.ListaOkresowN[0]->EndDate, 130);
    ASSERT_EQ(SystemProdukcyjny().ListaMacierzyTpz.size(), 1u);
    EXPECT_EQ(SystemProdukcyjny().ListaMacierzyTpz[0]->ListaGrupTpz[1]->ListaRelacjiTpz[0]->Tpz, 42);
    const TPracownik& p2 = *SystemProdukcyjny().ListaPracownikow.front();
    ASSERT_EQ(p2.ListaKompetencji.size(), 1u);
    EXPECT_EQ(p2.ListaKompetencji[0]->tWlasny, 15);
    EXPECT_EQ(p2.ListaKompetencji[0]->wGrupyKompetencji, SystemProdukcyjny().ListaGrupKompetencji.front().get());
    ASSERT_EQ(BazaKryteriow().ListaEkspertow.size(), 2u);
    EXPECT_EQ(BazaKryteriow().ListaEkspertow[1]->Waga, 0.25f);
    EXPECT_EQ(BazaKryteriow().ListaEkspertow[1]->ListaWszystkichKryteriow[3]->Waga, 0.125);
}

// An empty data set keeps the default expert and criteria groups; a criteria-group count
// of 4 reads exactly groups 2 and 3.
TEST(DataFile, AnEmptyDataSetKeepsTheDefaultExpertAndGroups) {
    InitLibrary();
    OS().QMX_LikwidacjaStrukturObiektowych();
    OS().QMX_TworzenieNowejStrukturyObiektowej(0, 0, 0, 0, 0, 0, 0, 0);
    BazaKryteriow().ListaGrupKryteriowOceny[3]->Nazwa = "wstecz";
    const PlikDanych a = ZapiszDanePlikuDanych();
    Wczytaj(a);
    EXPECT_TRUE(BazaKalendarzy().ListaKalendarzy.empty());
    EXPECT_TRUE(SystemProdukcyjny().ListaStanowisk.empty());
    EXPECT_EQ(BazaKryteriow().ListaEkspertow.size(), 1u);
    ASSERT_EQ(BazaKryteriow().ListaGrupKryteriowOceny.size(), 4u);
    EXPECT_EQ(BazaKryteriow().ListaGrupKryteriowOceny[3]->Nazwa.str(), "wstecz");
}

// Files of older versions, written by hand: what each version had is read, the rest keeps
// its defaults.
TEST(DataFile, OlderVersionsReadWithTheirDefaults) {
    // version 10: no calendars, no time base (minutes from the current week's Monday), one
    // workstation without calendar id or capacity, no groups, one process of one operation
    // with one variant, one order with one order process but no operation block.
    {
        InitLibrary();
        Reczny g;
        g.N(10).T("10").N(1).N(1).N(1);
        g.T("M1").T("Tokarka").T("T1").T("WC1");                   // workstation
        g.N(0);                                                     // competence groups
        g.N(0);                                                     // workers
        g.T("Proces A").T("P1").T("#FF0000").N(1);                  // process, first pass
        g.T("Toczenie").T("TO").N(1).T("0");                        // operation
        g.N(1).T("M1").N(30).N(5).N(0).N(100);                      // one variant
        g.N(0);                                                     // requirements
        g.N(0);                                                     // predecessors
        g.T("Zlecenie 1").T("Z1").N(4).N(10).N(0).N(600).N(2).T("P1").T("#00FF00").T("Backward");
        g.N(1).T("P1").T("PZ1").T("Proces zlecenia").T("-").T("-").T("-").T("-").N(0).T("x");
        g.N(1).N(0).N(0).N(0).N(0).N(0).N(0).N(0).N(0).N(0);  // trailer, no flags before 19
        const auto w = CzytajDanePlikuDanych(g.tekst, g.liczby);
        ASSERT_TRUE(w.ok) << w.blad;
        EXPECT_EQ(OS().jedn_czasu.Podstawowa, 2);
        EXPECT_EQ(DayOfTheWeek(OS().czas_zero), 1);
        const TStanowisko& ws = *SystemProdukcyjny().ListaStanowisk.front();
        EXPECT_EQ(ws.Pojemnosc, 1);
        EXPECT_TRUE(ws.ListaOkresowN.empty());
        const TProcesTech& p = *ProgramProdukcji().ListaProcesowT.front();
        ASSERT_EQ(p.ListaOperacjiTechnol.size(), 1u);
        const TOperacjaTech& op = *p.ListaOperacjiTechnol.front();
        EXPECT_EQ(op.LiczbaZasobowMax, 1);  // v 23+
        ASSERT_EQ(op.ListaWariantow.size(), 1u);
        EXPECT_EQ(op.ListaWariantow[0]->t, 30);
        EXPECT_EQ(op.ListaWariantow[0]->NastepnaOpoznienie, 0);  // v 30+
        const TZlecenieProd& z = *ProgramProdukcji().ListaZlecenP.front();
        EXPECT_EQ(z.StrategiaHarm, "Backward");
        EXPECT_EQ(z.DDate, 600);
        EXPECT_EQ(z.Status, 'p');                     // v 16+
        EXPECT_EQ(z.LiczbaSztuk_wPartii, 1);          // v 15+
        EXPECT_DOUBLE_EQ(z.DDateDT, OS().IntToDT(600));  // date lines from v 11
        EXPECT_EQ(BazaKryteriow().ListaEkspertow.size(), 1u);           // experts from v 13
        EXPECT_EQ(BazaKryteriow().ListaGrupKryteriowOceny.size(), 4u);  // groups from v 41
    }
    // version 20: calendars with cyclic lists (efficiency from 21: 100), the unit as a name,
    // worker competences with one count (v 28 apart), requirement times without tpz (v 39).
    {
        InitLibrary();
        Reczny g;
        g.N(20).T("20").N(1).N(1).N(0).N(1);  // calendars, workstations, orders, processes
        g.T("Hour").N(1).T("2026-03-02 06:00:00");
        g.N(5).T("-").T("-").T("-").N(0).N(0).N(0);  // LiczbaTygodni block
        g.T("K1").T("Zmiany").T("KZ").T("-").N(7).N(0);
        g.N(1).T("OC1").T("ranna").T("True").T("-1").N(0).T("x").N(8).T("x").N(1).N(1);  // cyclic
        g.N(0);                                                                          // non-cyclic
        g.T("M1").T("Piec").T("P").T("WC").T("K1").T("2");
        g.N(0);  // own periods
        g.N(1).T("GR1").T("Spawacze").T("S");  // one group
        g.N(1).T("W1").T("Jan").T("J").T("K1");
        g.N(1).T("Kp1").T("spawanie").T("Spawacze").N(3);  // one count (min v 28, max v 25 apart)
        g.T("Proces").T("P1").T("Sym").T("P1").T("#000000").N(1);
        g.T("Op").T("O").N(1).T("0");
        g.N(0);                                                       // variants
        g.N(1).T("K1").T("wymaganie").T("GR1").N(0).N(12).N(3);  // min 0 reads as 1; no max before 25
        g.N(0);                                                       // predecessors
        g.N(2).N(16);                                                 // experts (v 13+)
        for (int e = 0; e < 2; ++e) {
            g.T("Ekspert").T("0,5");
            for (int c = 0; c < 16; ++c) g.T("k").T(c == 0 ? "0,75" : "0");
        }
        g.N(1).N(0).N(0).N(0).N(0).N(0).N(0).N(0).N(0).N(0);
        for (int i = 0; i < 24; ++i) g.N(1);  // flags (v 19)
        const auto w = CzytajDanePlikuDanych(g.tekst, g.liczby);
        ASSERT_TRUE(w.ok) << w.blad;
        EXPECT_EQ(OS().jedn_czasu.Podstawowa, 3);
        const TKalendarz& k = *BazaKalendarzy().ListaKalendarzy.front();
        ASSERT_EQ(k.ListaOkresowCyklicznych.size(), 1u);
        EXPECT_EQ(k.ListaOkresowCyklicznych[0]->Wydajnosc, Currency::FromInt(100));
        EXPECT_EQ(k.ListaOkresowCyklicznych[0]->EndDate, 8);
        const TStanowisko& ws = *SystemProdukcyjny().ListaStanowisk.front();
        EXPECT_EQ(ws.wKalendarza, &k);
        EXPECT_EQ(ws.Pojemnosc, 2);
        const TKompetencja& kp = *SystemProdukcyjny().ListaPracownikow.front()->ListaKompetencji.front();
        EXPECT_EQ(kp.LiczbaLubPriorytet, 3);
        EXPECT_EQ(kp.LiczbaLubPriorytetMin, 3);
        EXPECT_EQ(kp.LiczbaLubPriorytetMax, 3);
        EXPECT_EQ(kp.tWlasny, -1);  // v 40+
        const TKompetencja& wym = *ProgramProdukcji().ListaProcesowT.front()->ListaOperacjiTechnol.front()->ListaKompetencji.front();
        EXPECT_EQ(wym.LiczbaLubPriorytetMin, 1);
        EXPECT_EQ(wym.tWlasny, 12);
        EXPECT_EQ(wym.tpzWlasny, -1);
        EXPECT_EQ(wym.korektaRozpoczecia, 3);
        ASSERT_EQ(BazaKryteriow().ListaEkspertow.size(), 2u);
        EXPECT_FLOAT_EQ(BazaKryteriow().ListaEkspertow[1]->Waga, 0.5f);  // "," read as the separator
        EXPECT_DOUBLE_EQ(BazaKryteriow().ListaEkspertow[1]->ListaWszystkichKryteriow[0]->Waga, 0.75);
        EXPECT_FALSE(OS().UstawieniaINI.Algorithm_List);  // switches from v 22
    }
    // version 35: the unit as a number, efficiency lists, operation flags, variant delays,
    // order operation blocks without checkpoints (v 47), switches with List_OP (v 35) but no
    // sorting method (v 37), no process instance numbers (v 36), no criteria groups (v 41).
    {
        InitLibrary();
        Reczny g;
        g.N(35).T("35").N(1).N(1).N(1).N(1);
        g.N(2).N(1).T("2026-03-02");
        g.N(6).T("-").T("-").T("-").N(0).N(0).N(0);
        g.T("K1").T("Kal").T("K").T("-").N(7).N(0);
        g.N(0).N(0);                                                                          // cyclic, non-cyclic
        g.N(1).T("E1").T("wolniej").T("-1").T("0").N(0).T("x").N(480).T("x").N(1).N(1).T("87,5");  // efficiency
        g.T("M1").T("Frezarka").T("F").T("WC").T("K1").T("1").N(0);
        g.N(0).N(0);  // groups, workers
        g.T("Proces").T("P1").T("S").T("P1").T("#0000FF").N(1);
        g.T("Frezowanie").T("FR").N(1).T("-1").N(1).N(2).T("0").N(1).T("-1").T("0");
        g.N(1).T("M1").N(40).N(0).N(7).N(50).N(15);  // variant with a 15 delay
        g.N(0).N(0);                                  // requirements, predecessors
        g.T("P1").T("Zlecenie").T("Z1").N(1).N(5).N(5).N(0).N(900).T("2026-03-02").T("zła data").N(1).T("P1");
        g.T("#FFFFFF").T("Forward").N(1).T("p");
        g.N(1).T("P1").T("1").T("PZ1").T("-").T("-").T("-").T("-").N(0).T("2026-03-02");
        g.N(1).N(30).N(500).N(0).N(0).N(0).N(0).N(0);  // one operation block
        g.N(1).N(16).T("Ekspert").T("1");
        for (int c = 0; c < 16; ++c) g.T("k").T("0");
        g.N(1).N(1).N(0).N(0).N(0).N(0).N(0).N(0).N(0).N(0);
        for (int i = 0; i < 24; ++i) g.N(0);
        for (int i = 0; i < 15; ++i) g.N(i == 1 ? 1 : 0);  // only List_OP
        g.N(7).N(1).N(0).N(1);                             // iterations, HR, calendars, setups
        const auto w = CzytajDanePlikuDanych(g.tekst, g.liczby);
        ASSERT_TRUE(w.ok) << w.blad;
        EXPECT_TRUE(w.komunikaty.empty());
        const TOkres& e = *BazaKalendarzy().ListaKalendarzy.front()->ListaOkresowPozytywnych_Wydajnosci.front();
        EXPECT_EQ(e.Wydajnosc, Currency::FromDouble(87.5));
        EXPECT_EQ(BazaKalendarzy().LiczbaTygodni, 6);
        const TOperacjaTech& op = *ProgramProdukcji().ListaProcesowT.front()->ListaOperacjiTechnol.front();
        EXPECT_TRUE(op.Preemption);
        EXPECT_TRUE(op.Resumability);
        EXPECT_EQ(op.LiczbaZasobowMax, 2);
        EXPECT_EQ(op.Nastepna_TypRelacji, 1);
        EXPECT_EQ(op.ListaWariantow[0]->NastepnaOpoznienie, 15);
        EXPECT_EQ(ProgramProdukcji().ListaProcesowT.front()->NrInstancji, 1);  // numbered on adding
        const TZlecenieProd& z = *ProgramProdukcji().ListaZlecenP.front();
        EXPECT_DOUBLE_EQ(z.DDateDT, OS().IntToDT(900));  // a date line that does not convert
        const TOperacjaZlec& oz = *z.ListaProcesowZ.front()->ListaOperacjiZ.front();
        EXPECT_EQ(oz.DStMin, 30);
        EXPECT_EQ(oz.DataStartMax, 500);
        EXPECT_EQ(oz.PunktKontrolny, -1);
        EXPECT_TRUE(OS().UstawieniaINI.Algorithm_List_OP);
        EXPECT_FALSE(OS().UstawieniaINI.Algorithm_List);
        EXPECT_EQ(OS().UstawieniaINI.RandomLiczbaIteracji, 7);
        EXPECT_FALSE(OS().UstawieniaINI.UseCalendars);
        EXPECT_EQ(BazaKryteriow().ListaGrupKryteriowOceny.size(), 4u);
    }
}

TEST(DataFile, ATextFileWithoutItsPartnerLoadsNothing) {
    InitLibrary();
    DaneWejscioweJSON_Wczytaj(ReadFile(ZORV_TEST_DATA "/relations30.json"));
    const size_t zlecen = ProgramProdukcji().ListaZlecenP.size();
    const std::string p = ::testing::TempDir() + "zorv-bez-pary.mro";
    std::ofstream(p) << "49\n";
    std::remove((p + "!").c_str());
    const auto w = WczytajPlikDanych(p);
    EXPECT_TRUE(w.ok);
    EXPECT_EQ(ProgramProdukcji().ListaZlecenP.size(), zlecen);
    std::remove(p.c_str());
}

// Broken pairs fail cleanly, naming the position; nothing is allocated from a count the
// files cannot hold.
TEST(DataFile, BrokenFilesFailNamingThePosition) {
    InitLibrary();
    OS().QMX_LikwidacjaStrukturObiektowych();
    OS().QMX_TworzenieNowejStrukturyObiektowej(1, 1, 0, 0, 0, 0, 0, 0);
    const PlikDanych dobre = ZapiszDanePlikuDanych();
    struct Przypadek {
        const char* nazwa;
        std::string tekst, liczby;
        const char* oczekiwane;
    };
    std::string ogromne = dobre.liczby;
    ogromne.replace(8, 4, std::string("\xFF\xFF\xFF\x7F", 4));  // 2^31-1 workstations
    std::string ujemne = dobre.liczby;
    ujemne.replace(8, 4, std::string("\xFE\xFF\xFF\xFF", 4));
    std::string zlyBool = dobre.tekst;
    zlyBool.replace(zlyBool.rfind("\n-1\n") + 1, 2, "tak");  // in a criteria group
    const std::vector<Przypadek> przypadki = {
        {"number file cut", dobre.tekst, dobre.liczby.substr(0, dobre.liczby.size() / 2), "the number file ends early"},
        {"number file one byte short", dobre.tekst, dobre.liczby.substr(0, dobre.liczby.size() - 1),
         "the number file ends early"},
        {"text file cut", dobre.tekst.substr(0, dobre.tekst.size() / 2), dobre.liczby, "more than the files hold"},
        {"huge count", dobre.tekst, ogromne, "is more than the files hold"},
        {"negative count", dobre.tekst, ujemne, "negative"},
        {"version 0", dobre.tekst, std::string(4, '\0') + dobre.liczby.substr(4), "version 0"},
        {"not a Boolean", zlyBool, dobre.liczby, "is not a Boolean"},
        {"empty", "", "", "the number file ends early"},
    };
    for (const auto& c : przypadki) {
        const auto w = CzytajDanePlikuDanych(c.tekst, c.liczby);
        EXPECT_FALSE(w.ok) << c.nazwa;
        EXPECT_NE(w.blad.find(c.oczekiwane), std::string::npos) << c.nazwa << ": " << w.blad;
        EXPECT_NE(w.blad.find("text line"), std::string::npos) << c.nazwa << ": " << w.blad;
    }
    // a longer number file: read, with a message
    const auto w = CzytajDanePlikuDanych(dobre.tekst, dobre.liczby + std::string(4, '\0'));
    EXPECT_TRUE(w.ok) << w.blad;
    EXPECT_FALSE(w.komunikaty.empty());
}

}  // namespace
}  // namespace zorv
