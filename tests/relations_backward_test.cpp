// Relations between consecutive operations in every way an order is placed: forwards,
// pushed towards its successors by the second backward pass, backwards from its due
// date, and forwards after a backward attempt that missed the due date (then pushed).
// Whatever the path, the successor starts no earlier than the release forward
// placement gives it, for every percentage and delay.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "control/controller.h"
#include "control/globals.h"
#include "engine/harm.h"
#include "exchange/feasibility.h"
#include "control/intake.h"
#include "exchange/json_form.h"
#include "control/output.h"
#include "knowledge/history.h"
#include "model/production_program.h"
#include "tests/test_documents.h"

namespace zorv {
namespace {

using test_documents::L;

// How the order is placed.
enum class Droga {
    Wprzod,          // forwards
    WprzodDosuniete, // forwards, then pushed by the second pass (relation kind 1)
    Wstecz,          // backwards from a due date it meets
    WsteczZaWczesnie // backwards from a due date it cannot meet: forwards, then pushed
};

const char* Nazwa(Droga d) {
    switch (d) {
        case Droga::Wprzod: return "forward";
        case Droga::WprzodDosuniete: return "forward, pushed";
        case Droga::Wstecz: return "backward";
        case Droga::WsteczZaWczesnie: return "backward, due date too early";
    }
    return "?";
}

struct Przypadek {
    Droga droga;
    int procent;
    int opoznienie;
    bool krotszaPoprzedniczka;  // the predecessor is shorter than its successor
};

constexpr int32_t kDuza = 2147483647;
constexpr int32_t kPoprzedniczka = 101, kNastepniczka = 102;

// One order: operation 101 on machine 1, then 102 on machine 2 (30 and 110 minutes, or
// the other way round), joined by the relation of the case. Both machines work without
// a break. The order is due at 2000, or at 60 when its due date is too early.
std::string Wejscie(const Przypadek& c) {
    TDaneWejsciowe in;
    in.DataStop = 100000;
    TZlecenie* z = L(in.ZleceniaDoPlan).Add();
    z->Id = 1;
    z->Priorytet = 1;
    const bool wstecz = c.droga == Droga::Wstecz || c.droga == Droga::WsteczZaWczesnie;
    z->Strategia = wstecz ? "Backward" : "Forward";
    z->DataStopMax = c.droga == Droga::WsteczZaWczesnie ? 60 : 2000;
    const int32_t czasy[2] = {c.krotszaPoprzedniczka ? 30 : 110, c.krotszaPoprzedniczka ? 110 : 30};
    for (int k = 0; k < 2; ++k) {
        TOperacja* o = L(z->OperacjeDoPlanowania).Add();
        o->Id = k == 0 ? kPoprzedniczka : kNastepniczka;
        o->DataStartMax = o->DataStopMax = kDuza;
        o->PunktKontrolny = -1;
        TGrupa* g = L(o->GrupyZasobow).Add();
        g->Id = 1;
        g->Min = g->Max = 1;
        TZasob* r = L(g->Zasoby).Add();
        r->Id = k + 1;
        r->Czas = czasy[k];
        TZasobKal* kal = L(in.Kalendarz).Add();
        kal->Id = k + 1;
        kal->Pojemnosc = 1;
        TZasobCzasWolny* w = L(kal->ZasobCzasyWolne).Add();
        w->Wydajnosc = Currency::FromInt(100);
        w->CzasOd = 0;
        w->CzasDo = 100000;
    }
    TRelacja* rel = L(in.Relacje).Add();
    rel->OperacjaPod = kPoprzedniczka;
    rel->OperacjaNad = kNastepniczka;
    rel->Procent = Currency::FromInt(c.procent);
    rel->Opoznienie = c.opoznienie;
    rel->Typ = c.droga == Droga::WprzodDosuniete ? 1 : 0;
    return json::Zapisz(in);
}

std::string WszystkieReguly() {
    TParametryHarmonogramu p;
    p.WgListy = p.WgListyOdKonca = p.MinPriorytetu = p.MaxPriorytetu = p.EDD = p.LDD = p.LPT = p.SPT = p.RegGupty =
        p.RegPalmera = true;
    return json::Zapisz(p);
}

class RelationsBackward : public ::testing::TestWithParam<Przypadek> {
   protected:
    void SetUp() override {
        InitLibrary();
        OS().ZwarteHarmonogramy = false;  // the tests look into the schedules after the output
    }
    void TearDown() override { ShutdownLibrary(); }
};

// The method letters the boxes of the order get on each path: the predecessor (the box
// with a successor) and the letters the successor (the order's last box, never pushed)
// may get. When a push fails, the pushed boxes and the boxes after them go back in
// forwards within the pass, and those get the pass's letter 's'.
std::pair<char, std::string> Metody(Droga d) {
    switch (d) {
        case Droga::Wprzod: return {'f', "f"};
        case Droga::WprzodDosuniete: return {'g', "fs"};
        case Droga::Wstecz: return {'b', "b"};
        case Droga::WsteczZaWczesnie: return {'d', "cs"};
    }
    return {'-', ""};
}

TEST_P(RelationsBackward, SuccessorStartsAfterItsRelease) {
    const Przypadek c = GetParam();
    const std::string wejscie = Wejscie(c);
    DaneWejscioweJSON_Wczytaj(wejscie);
    ASSERT_TRUE(ParametryHarmJSON_Wczytaj(WszystkieReguly()));
    const std::string wynik = GenerujIWypisz(true);

    auto we = json::CzytajDaneWejsciowe(wejscie);
    auto wy = json::CzytajDaneWyjsciowe(wynik);
    ASSERT_TRUE(we && wy);
    const auto raporty = feasibility::Check(*we, *wy);
    ASSERT_EQ(raporty.size(), 10u);
    for (const auto& r : raporty) {
        std::string teksty;
        for (const auto& v : r.violations) teksty += std::string(feasibility::KindName(v.kind)) + ": " + v.text + "\n";
        EXPECT_TRUE(r.violations.empty()) << r.name << "\n" << teksty;
    }

    // In every schedule both boxes are placed, by the path the case names, and the
    // successor starts no earlier than the release forward placement computes (the
    // check above reads only the predecessor's start below 100 %).
    const auto& blh = Historia().BLH;
    ASSERT_EQ(blh.size(), 10u);
    const auto [metodaP, metodyN] = Metody(c.droga);
    for (const auto& wh : blh) {
        SCOPED_TRACE(wh->NazwaAlgorytmu);
        ASSERT_EQ(wh->ListaHZlecen.size(), 1u);
        const auto& l = wh->ListaHZlecen[0]->ListaHProcesow.at(0)->ListaHPol;
        ASSERT_EQ(l.size(), 2u);
        const THPole* P = l[0].get();
        const THPole* N = l[1].get();
        ASSERT_TRUE(P->Ustawione && N->Ustawione);
        const int32_t zwolnienie = THProces::TZakonczeniaZazOperacji(P, N);
        EXPECT_GE(N->ustalonyTRozp, zwolnienie)
            << "P [" << P->ustalonyTRozp << ", " << P->tZak << "), N [" << N->ustalonyTRozp << ", " << N->tZak << ")";
        if (c.droga == Droga::Wstecz && c.procent > 100 && P->MetodaHarm != 'b') {
            // Backwards, a predecessor is refused when less than the percentage of its
            // work is done by its successor's start, which above 100 % no placement
            // achieves: the order falls back to forwards and stays there.
            EXPECT_EQ(P->MetodaHarm, 'd');
            EXPECT_NE(std::string("cs").find(N->MetodaHarm), std::string::npos) << N->MetodaHarm;
            continue;
        }
        EXPECT_EQ(P->MetodaHarm, metodaP);
        EXPECT_NE(metodyN.find(N->MetodaHarm), std::string::npos) << N->MetodaHarm;
        if (c.droga == Droga::Wstecz && c.procent <= 100) {
            // As late as the due date and the relation allow: the predecessor ends with its
            // successor (less the delay), or releases it exactly at its start.
            EXPECT_EQ(N->tZak, 2000);
            EXPECT_TRUE(P->tZak == N->tZak - c.opoznienie || zwolnienie == N->ustalonyTRozp)
                << "P [" << P->ustalonyTRozp << ", " << P->tZak << "), N [" << N->ustalonyTRozp << ", " << N->tZak
                << "), release " << zwolnienie;
        }
    }
}

std::vector<Przypadek> Przypadki() {
    std::vector<Przypadek> v;
    for (Droga d : {Droga::Wprzod, Droga::WprzodDosuniete, Droga::Wstecz, Droga::WsteczZaWczesnie})
        for (int procent : {0, 50, 100, 150})
            for (int opoznienie : {0, 5})
                for (bool krotsza : {true, false}) v.push_back({d, procent, opoznienie, krotsza});
    return v;
}

std::string NazwaPrzypadku(const ::testing::TestParamInfo<Przypadek>& i) {
    const Przypadek& c = i.param;
    std::string s;
    for (char ch : std::string(Nazwa(c.droga)))
        if (std::isalnum(static_cast<unsigned char>(ch))) s += ch;
        else if (ch == ' ') s += '_';
    return s + "_" + std::to_string(c.procent) + "pct_delay" + std::to_string(c.opoznienie) +
           (c.krotszaPoprzedniczka ? "_short_first" : "_long_first");
}

INSTANTIATE_TEST_SUITE_P(AllPaths, RelationsBackward, ::testing::ValuesIn(Przypadki()), NazwaPrzypadku);

}  // namespace
}  // namespace zorv
