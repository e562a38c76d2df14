// Schedule structures on a small hand-built model: creation and copying, box time
// queries, efficiency-stretched durations, the free-slot search, splitting and joining.
#include <gtest/gtest.h>

#include "control/controller.h"
#include "control/globals.h"
#include "engine/coverage.h"
#include "engine/harm.h"
#include "knowledge/history.h"
#include "model/calendars.h"
#include "model/production_program.h"
#include "model/production_system.h"

namespace zorv {
namespace {

class EngineSchedule : public ::testing::Test {
   protected:
    void SetUp() override {
        InitLibrary();
        OS().SetJednostkaCzasu({2, 1});
        OS().UstawieniaINI.UseCalendars = true;
        OS().UstawieniaINI.UseSetupTimes = true;
        kal = BazaKalendarzy().DodajKalendarz(nullptr);
        ws = SystemProdukcyjny().DodajStanowisko(nullptr, kal);
        ws->Id = "5";
    }
    void TearDown() override { ShutdownLibrary(); }

    // One process with one operation per (t, tpz) pair, all on workstation `ws` (plus
    // an alternative on `ws2` when given), wrapped in one production order.
    TZlecenieProd* Zlecenie(const std::vector<std::pair<int32_t, int32_t>>& ops, TStanowisko* ws2 = nullptr,
                            bool podzielne = false) {
        auto& prog = ProgramProdukcji();
        prog.ListaProcesowT.push_back(std::make_unique<TProcesTech>());
        TProcesTech* p = prog.ListaProcesowT.back().get();
        p->Id = "P" + std::to_string(prog.ListaProcesowT.size());
        for (size_t i = 0; i < ops.size(); ++i) {
            p->ListaOperacjiTechnol.push_back(std::make_unique<TOperacjaTech>());
            TOperacjaTech* op = p->ListaOperacjiTechnol.back().get();
            op->wProcesuT = p;
            op->Id = op->Kod = std::to_string(100 + i);
            op->NrOperacji = static_cast<int32_t>(10 * (i + 1));
            op->Preemption = podzielne;
            for (TStanowisko* s : {ws, ws2}) {
                if (!s) continue;
                op->ListaWariantow.push_back(std::make_unique<TWariantOperacji>());
                auto* w = op->ListaWariantow.back().get();
                w->wOpTech = op;
                w->wStanowiska = s;
                w->t = ops[i].first;
                w->tpz = ops[i].second;
            }
        }
        prog.ListaZlecenP.push_back(std::make_unique<TZlecenieProd>());
        TZlecenieProd* z = prog.ListaZlecenP.back().get();
        z->Id = "Z" + std::to_string(prog.ListaZlecenP.size());
        z->DDate = 1000;
        z->ListaProcesowZ.push_back(std::make_unique<TProcesZlec>());
        TProcesZlec* pz = z->ListaProcesowZ.back().get();
        pz->wProcesuT = p;
        pz->wZleceniaP = z;
        z->wProcesuZ = pz;
        for (auto& op : p->ListaOperacjiTechnol) {
            pz->ListaOperacjiZ.push_back(std::make_unique<TOperacjaZlec>());
            TOperacjaZlec* oz = pz->ListaOperacjiZ.back().get();
            oz->wProcesZlec = pz;
            oz->wOperacjiTech = op.get();
            oz->DataStartMax = MaxInt;
            for (auto& w : op->ListaWariantow) {
                oz->ListaWariantowOZ.push_back(std::make_unique<TWariantOperacjiZlec>());
                auto* wz = oz->ListaWariantowOZ.back().get();
                wz->wOperacjiZlec = oz;
                wz->wWariantuOperacji = w.get();
                wz->T = w->t;
                wz->Tpz = w->tpz;
            }
        }
        return z;
    }

    void Okres(int32_t od, int32_t ddo, double wyd) {
        TOkres* o = kal->KopiujOkres_DodajPozytywny(nullptr, kal->ListaOkresowPozytywnych_Wydajnosci);
        o->Cykliczny = false;
        o->SetPoczatekInt(od, OS());
        o->SetKoniecInt(ddo, OS());
        o->Wydajnosc = Currency::FromDouble(wyd);
    }

    TKalendarz* kal = nullptr;
    TStanowisko* ws = nullptr;
};

TEST_F(EngineSchedule, NewScheduleHasOneBoxPerOperationWithVariants) {
    TZlecenieProd* z = Zlecenie({{10, 2}, {0, 0}, {7, 0}});
    // An operation without variants gets no box.
    z->ListaProcesowZ[0]->wProcesuT->ListaOperacjiTechnol[1]->ListaWariantow.clear();
    z->ListaProcesowZ[0]->ListaOperacjiZ[1]->ListaWariantowOZ.clear();
    auto wh = Historia().UtworzHarmonogramRS(nullptr);
    ASSERT_EQ(wh->ListaHZlecen.size(), 1u);
    THZlecenie* hz = wh->ListaHZlecen[0].get();
    ASSERT_EQ(hz->ListaHProcesow.size(), 1u);
    EXPECT_EQ(hz->wHProcesuGlownego, hz->ListaHProcesow[0].get());
    ASSERT_EQ(hz->ListaHProcesow[0]->ListaHPol.size(), 2u);
    THPole* b = hz->ListaHProcesow[0]->ListaHPol[0].get();
    EXPECT_EQ(b->tTrwania(false), 10);
    EXPECT_EQ(b->tTrwania(true), 12);
    EXPECT_EQ(b->tzGupt(), 12);
    EXPECT_EQ(b->MetodaHarm, '-');
    EXPECT_EQ(b->NajwczesniejszeRozpoczecieHPolNastepnych_przyBWD, MaxInt);
    EXPECT_FALSE(b->Ustawione);
    EXPECT_EQ(b->tZakonczenia(), 0);  // no supplements yet
    EXPECT_EQ(b->StanRealizacji(0), -1);
    ASSERT_EQ(wh->ListaHStanowisk.size(), 1u);
    EXPECT_EQ(wh->ListaHStanowisk[0]->Id, "hs5");
    EXPECT_EQ(wh->KomentarzH, "schedule");
}

TEST_F(EngineSchedule, VariantWithZeroTimeIsReplaced) {
    TStanowisko* ws2 = SystemProdukcyjny().DodajStanowisko(nullptr, kal);
    TZlecenieProd* z = Zlecenie({{0, 0}}, ws2);
    z->ListaProcesowZ[0]->wProcesuT->ListaOperacjiTechnol[0]->ListaWariantow[1]->t = 4;
    auto wh = Historia().UtworzHarmonogramRS(nullptr);
    THPole* b = wh->ListaHZlecen[0]->ListaHProcesow[0]->ListaHPol[0].get();
    EXPECT_EQ(b->wWariantu->wStanowiska, ws2);
}

// The schedule's index of a worker's competences answers as the worker's own lookup
// (the first competence of a group wins), and follows the worker's list when it grows.
TEST_F(EngineSchedule, WorkerCompetenceIndexAnswersAsTheWorkersList) {
    std::unique_ptr<THarm_RS> wh = Historia().UtworzHarmonogramRS(nullptr);
    TPracownik p(&SystemProdukcyjny());
    TGrupaKompetencji g1(&SystemProdukcyjny()), g2(&SystemProdukcyjny()), g3(&SystemProdukcyjny());
    p.DodajKompetencje(&p, &g1, 1);
    p.DodajKompetencje(&p, &g2, 2);
    p.DodajKompetencje(&p, &g1, 3);
    auto sprawdz = [&] {
        for (const TGrupaKompetencji* g : {&g1, &g2, &g3, static_cast<TGrupaKompetencji*>(nullptr)})
            EXPECT_EQ(wh->KompetencjaPracownikaZIndeksu(&p, g), p.KompetencjaByWGrupyKompetencji(g));
    };
    sprawdz();
    EXPECT_EQ(wh->KompetencjaPracownikaZIndeksu(&p, &g1)->LiczbaLubPriorytet, 1);
    p.DodajKompetencje(&p, &g3, 4);
    sprawdz();
    EXPECT_EQ(wh->KompetencjaPracownikaZIndeksu(&p, &g3)->LiczbaLubPriorytet, 4);
}

TEST_F(EngineSchedule, BreakBoxesOccupyTheWholeCapacity) {
    ws->Pojemnosc = 3;
    kal->DodajNowyOkres("", false, 100, 200, kal->ListaOkresowNiecykl);
    ws->Przerwy_Dodaj(ws, 100, 100, "Przerwa", 0);
    Zlecenie({{10, 0}});
    auto wh = Historia().UtworzHarmonogramRS(nullptr);
    THStanowisko* hs = wh->ListaHStanowisk[0].get();
    ASSERT_EQ(hs->ListaHPol.size(), 1u);
    EXPECT_TRUE(hs->ListaHPol[0]->Ustawione);
    // The schedule reads the model's break and leaves its name alone: schedules may be laid
    // out on several threads at once.
    EXPECT_EQ(hs->ListaHPol[0]->wPrzerwy->Id, "B.1");
    EXPECT_EQ(hs->ListaHPol[0]->ustalonyTRozp, 100);
    EXPECT_EQ(hs->ListaHPol[0]->tZak, 200);
    EXPECT_FALSE(hs->ListaHPol[0]->MozliwaZmianaWariantu);
    hs->BudujListeZajetosci();
    const auto& L = hs->Zajetosc.Przedzialy();
    ASSERT_EQ(L.size(), 3u);
    EXPECT_EQ(L[1], THPole_B(100, 200, 0, 3, true, false));
}

TEST_F(EngineSchedule, EfficiencyStretchesDurationsForwardsAndBackwards) {
    Okres(0, 100, 80);
    Okres(100, 200, 100);
    Okres(200, 1000, 125);
    Zlecenie({{150, 5}});
    auto wh = Historia().UtworzHarmonogramRS(nullptr);
    THPole* b = wh->ListaHZlecen[0]->ListaHProcesow[0]->ListaHPol[0].get();
    struct Case {
        bool przod, zTpz;
        int32_t rozp, zak, praca;
        int32_t poczTpz, poczTj, koniec, tj;
    };
    static const Case cases[] = {
        // 100 units at 80 % do 80 work; 70 more at 100 %: ends at 170.
        {true, false, 0, MaxInt, 150, 0, 0, 170, 150},
        // With setup the processing starts 5 later: 95 at 80 % do 76, 74 more at 100 %.
        {true, true, 0, MaxInt, 150, 0, 5, 174, 150},
        // From 150: 50 at 100 % then 100 work at 125 % takes 80 units: ends at 280.
        {true, false, 150, MaxInt, 150, 150, 150, 280, 150},
        // Rounding: 11 work at 80 % needs 13.75 units (Ceil 14), does Round(11) = 11.
        {true, false, 0, MaxInt, 11, 0, 0, 14, 11},
        // Backwards from 300: 100 at 125 % covers 125 work, 25 more at 100 %: start 175.
        {false, false, 0, 300, 150, 175, 175, 300, 150},
        // Backwards with setup: the setup goes before the processing start.
        {false, true, 0, 300, 150, 170, 175, 300, 150},
        // A bounded window allocates only what fits: [0, 50) at 80 % does 40.
        {true, false, 0, 50, 150, 0, 0, 50, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "przod " << c.przod << " rozp " << c.rozp << " praca " << c.praca);
        ResultOf_whpo_tTrwania r =
            b->CzasTrwaniaWydajnoscNaZasobie_Stanow_lub_Prac(wh->ListaHStanowisk[0].get(), nullptr, c.zTpz, c.przod,
                                                             c.praca, c.rozp, c.zak, 0, 0);
        EXPECT_EQ(r.PoczatekTpz, c.poczTpz);
        EXPECT_EQ(r.poczatekTj, c.poczTj);
        EXPECT_EQ(r.koniec, c.koniec);
        EXPECT_EQ(r.tjZuzyty, c.tj);
        EXPECT_EQ(r.czasTrwania, c.koniec - c.poczTj);
    }
    // Without calendars the duration is nominal.
    OS().UstawieniaINI.UseCalendars = false;
    ResultOf_whpo_tTrwania r = b->CzasTrwaniaWydajnosc(false, true, 10, MaxInt, 0, 0);
    EXPECT_EQ(r.koniec, 160);
}

TEST_F(EngineSchedule, FreeSlotSearchSkipsShortIntervalsForIndivisibleOperations) {
    OS().UstawieniaINI.UseHRPlanning = false;
    Zlecenie({{10, 0}});
    auto wh = Historia().UtworzHarmonogramRS(nullptr);
    THStanowisko* hs = wh->ListaHStanowisk[0].get();
    THPole* b = wh->ListaHZlecen[0]->ListaHProcesow[0]->ListaHPol[0].get();
    hs->Zajetosc.DodajSlot(5, 8, 1, false);
    hs->Zajetosc.DodajSlot(15, 30, 1, false);
    ListaTerminow wynik;
    hs->WyznaczSameTerminyDostepnosci_wPrzedziale_dlaOperacji_Forward(wynik, b, 0, MaxInt, 10, 0, 1);
    ASSERT_EQ(wynik.size(), 1u);  // [0,5) and [8,15) are too short for 10
    EXPECT_EQ(wynik[0].Trozp, 30);
    EXPECT_EQ(wynik[0].Tzak, MaxInt);
    // Bounded by 25, nothing long enough remains.
    wynik.clear();
    hs->WyznaczSameTerminyDostepnosci_wPrzedziale_dlaOperacji_Forward(wynik, b, 0, 25, 10, 0, 1);
    EXPECT_TRUE(wynik.empty());
    // A divisible operation takes every free interval until its work is covered
    // (5 + 7 >= 10); without worker planning no extra slot is collected.
    b->wOperacjiZ->wOperacjiTech->Preemption = true;
    wynik.clear();
    hs->WyznaczSameTerminyDostepnosci_wPrzedziale_dlaOperacji_Forward(wynik, b, 0, MaxInt, 10, 0, 1);
    ASSERT_EQ(wynik.size(), 2u);
    EXPECT_EQ(wynik[0].Tzak, 5);
    EXPECT_EQ(wynik[1].Trozp, 8);
    // With worker planning, NiezgodnoscPokryciaTerminowWGrupachZasobow extra slots follow.
    OS().UstawieniaINI.UseHRPlanning = true;
    OS().UstawieniaINI.NiezgodnoscPokryciaTerminowWGrupachZasobow = 1;
    wynik.clear();
    hs->WyznaczSameTerminyDostepnosci_wPrzedziale_dlaOperacji_Forward(wynik, b, 0, MaxInt, 10, 0, 1);
    ASSERT_EQ(wynik.size(), 3u);
    EXPECT_EQ(wynik[2].Trozp, 30);
    OS().UstawieniaINI.UseHRPlanning = false;
    // Backwards before 40: the latest free interval first, returned in time order.
    b->wOperacjiZ->wOperacjiTech->Preemption = false;
    wynik.clear();
    hs->WyznaczSameTerminyDostepnosci_wPrzedziale_dlaOperacji_Backward(wynik, b, 0, 40, 10, 0, 1);
    ASSERT_EQ(wynik.size(), 1u);
    EXPECT_EQ(wynik[0].Trozp, 30);
    EXPECT_EQ(wynik[0].Tzak, 40);
}

TEST_F(EngineSchedule, SplittingAndJoiningABox) {
    Zlecenie({{10, 4}}, nullptr, true);
    auto wh = Historia().UtworzHarmonogramRS(nullptr);
    THProces* p = wh->ListaHZlecen[0]->ListaHProcesow[0].get();
    THPole* b = p->ListaHPol[0].get();
    b->SettRozp(3);
    THPole* czesc = wh->PodzielHPole2(b, 0, 0, 6, 0, 4, 4, true);
    ASSERT_EQ(p->ListaHPol.size(), 2u);
    EXPECT_EQ(p->ListaHPol[0].get(), czesc);  // forwards the new part goes first
    EXPECT_TRUE(czesc->pierwszaCzescOperacji);
    EXPECT_FALSE(b->pierwszaCzescOperacji);
    EXPECT_EQ(czesc->tTrwaniaNormatywny(true), 8);  // carries 4 processing and 4 setup
    EXPECT_EQ(b->tTrwaniaNormatywny(true), 6);      // keeps 6 processing, no setup
    EXPECT_EQ(czesc->ustalonyTRozp, 3);
    THPole* dalej = wh->PodzielHPole2(b, 0, 0, 2, 0, 0, 4, false);
    EXPECT_EQ(p->ListaHPol[2].get(), dalej);  // backwards the new part goes after
    EXPECT_FALSE(dalej->pierwszaCzescOperacji);
    // Joining forwards keeps the last part, resets its reductions and frees the others.
    wh->DopiszDoKolejnosciWstawiania(czesc);
    THPole* zostaje = p->PolaczHPolaDlaOperacji(b->wOperacjiZ->wOperacjiTech, true);
    EXPECT_EQ(zostaje, dalej);
    ASSERT_EQ(p->ListaHPol.size(), 1u);
    EXPECT_EQ(zostaje->tjRed, 0);
    EXPECT_EQ(zostaje->tTrwaniaNormatywny(true), 14);
    EXPECT_TRUE(wh->ListaHPolwgKolejnosciWstawiania.empty());  // no dangling reference
}

TEST_F(EngineSchedule, CopyingAScheduleKeepsItsStructure) {
    Zlecenie({{10, 0}, {5, 1}});
    Zlecenie({{7, 0}});
    auto wh = Historia().UtworzHarmonogramRS(nullptr);
    wh->NazwaAlgorytmu = "EDD";
    THPole* b = wh->ListaHZlecen[1]->ListaHProcesow[0]->ListaHPol[0].get();
    b->SettRozp(40);
    b->tZak = 47;
    b->Ustawione = true;
    THStanowisko* hs = wh->ListaHStanowisk[0].get();
    hs->ListaHPol.push_back(b);
    b->wHStanowiska = hs;
    auto kopia = Historia().UtworzHarmonogramRS(wh.get());
    ASSERT_EQ(kopia->ListaHZlecen.size(), 2u);
    EXPECT_EQ(kopia->NazwaAlgorytmu, "EDD");
    for (size_t z = 0; z < 2; ++z) {
        const auto& a = wh->ListaHZlecen[z];
        const auto& c = kopia->ListaHZlecen[z];
        EXPECT_EQ(c->wZleceniaP, a->wZleceniaP);
        ASSERT_EQ(c->ListaHProcesow.size(), a->ListaHProcesow.size());
        for (size_t p = 0; p < a->ListaHProcesow.size(); ++p) {
            ASSERT_EQ(c->ListaHProcesow[p]->ListaHPol.size(), a->ListaHProcesow[p]->ListaHPol.size());
            for (size_t i = 0; i < a->ListaHProcesow[p]->ListaHPol.size(); ++i)
                EXPECT_EQ(c->ListaHProcesow[p]->ListaHPol[i]->OpisShort(0), a->ListaHProcesow[p]->ListaHPol[i]->OpisShort(0));
        }
    }
    // Equal content gives an equal digest.
    wh->SetMD5();
    kopia->SetMD5();
    EXPECT_EQ(kopia->MD5str, wh->MD5str);
    EXPECT_TRUE(THistoriaRS::IdentyczneHarmonogramy(*wh, *kopia));
    // Every copied box goes onto the copy's workstation of its variant.
    EXPECT_EQ(kopia->ListaHStanowisk[0]->ListaHPol.size(), 3u);
    EXPECT_EQ(kopia->ListaHZlecen[1]->ListaHProcesow[0]->ListaHPol[0]->wHStanowiska, kopia->ListaHStanowisk[0].get());
}

TEST_F(EngineSchedule, SupplementsDefaultSlotsAndOccupancy) {
    Zlecenie({{10, 0}});
    auto wh = Historia().UtworzHarmonogramRS(nullptr);
    THStanowisko* hs = wh->ListaHStanowisk[0].get();
    THPole* b = wh->ListaHZlecen[0]->ListaHProcesow[0]->ListaHPol[0].get();
    b->SettRozp(20);
    b->tZak = 30;
    TUzupelnienieHPola* u = hs->DodajUzupelnienie(b, nullptr, nullptr);
    ASSERT_EQ(u->ListaZajmowanychTerminow.size(), 1u);
    EXPECT_EQ(u->ListaZajmowanychTerminow[0].Trozp, 20);
    EXPECT_EQ(hs->ZnajdzUzupelnienieHPola(b), u);
    EXPECT_EQ(b->tZakonczenia(), 30);
    hs->ListaHPol.push_back(b);
    hs->BudujListeZajetosci();
    EXPECT_EQ(hs->Zajetosc.Rozmiar(), 3u);
    // A requirement with its own time gives [start + correction, + tWlasny).
    TKompetencja k(&SystemProdukcyjny());
    k.tWlasny = 4;
    k.korektaRozpoczecia = 2;
    TUzupelnienieHPola* u2 = hs->DodajUzupelnienie(b, &k, nullptr);
    ASSERT_EQ(u2->ListaZajmowanychTerminow.size(), 1u);
    EXPECT_EQ(u2->ListaZajmowanychTerminow[0].Trozp, 22);
    EXPECT_EQ(u2->ListaZajmowanychTerminow[0].Tzak, 26);
    // Not placed: taken off the resource with its supplements.
    hs->UsunNieUstawioneHPola();
    EXPECT_TRUE(hs->ListaHPol.empty());
    EXPECT_TRUE(b->ListaUzupelnien.empty());
    EXPECT_TRUE(hs->ListaUzupelnienHPol.empty());
}

TEST_F(EngineSchedule, ReleaseTimeFollowsTheRelationsOverlapAndDelay) {
    TZlecenieProd* z = Zlecenie({{10, 0}, {4, 0}});
    TProcesTech* pt = z->ListaProcesowZ[0]->wProcesuT;
    auto rel = std::make_unique<TRelacjaOperacji>();
    rel->Poprzednia = pt->ListaOperacjiTechnol[0].get();
    rel->Nastepna = pt->ListaOperacjiTechnol[1].get();
    rel->Opoznienie = 3;
    pt->ListaOperacjiTechnol[0]->ListaRelacji_Nastepniki.push_back(rel.get());
    auto wh = Historia().UtworzHarmonogramRS(nullptr);
    THProces* p = wh->ListaHZlecen[0]->ListaHProcesow[0].get();
    THPole* a = p->ListaHPol[0].get();
    THPole* b = p->ListaHPol[1].get();
    a->SettRozp(5);
    a->tZak = 15;
    a->tjZuzyty = 10;
    struct Case {
        double procent;
        int32_t wynik;
    };
    // 0 %: start to start; 50 %: half the work done; 100 %: end to start; 200 %: end plus
    // the whole work. The delay is added in every case.
    static const Case cases[] = {{0, 8}, {50, 13}, {100, 18}, {200, 28}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.procent);
        rel->Procent = Currency::FromDouble(c.procent);
        EXPECT_EQ(THProces::TZakonczeniaZazOperacji(a, b), c.wynik);
    }
    int32_t zaz = 0;
    EXPECT_EQ(wh->HPolePoprzednie(b, &zaz), a);
    EXPECT_EQ(zaz, 28);
    EXPECT_EQ(wh->HPoleNastepne(a), b);
    EXPECT_EQ(wh->HPoleNastepne(b), nullptr);
}

}  // namespace
}  // namespace zorv
