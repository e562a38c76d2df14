// Occupancy lists and the free-slot search on one workstation carrying N boxes.
#include <benchmark/benchmark.h>

#include "control/controller.h"
#include "control/globals.h"
#include "engine/harm.h"
#include "model/calendars.h"
#include "model/production_program.h"
#include "model/production_system.h"

namespace zorv {
namespace {

// A workstation of capacity 2 with n boxes of length 10 packed with gaps of 3 and 12
// alternating, so that the list has about 2n intervals and short gaps.
struct Plant {
    explicit Plant(int n) {
        InitLibrary();
        OS().SetJednostkaCzasu({2, 1});
        TKalendarz* k = BazaKalendarzy().DodajKalendarz(nullptr);
        ws = SystemProdukcyjny().DodajStanowisko(nullptr, k);
        ws->Pojemnosc = 2;
        op = std::make_unique<TOperacjaTech>();
        op->ListaWariantow.push_back(std::make_unique<TWariantOperacji>());
        w = op->ListaWariantow[0].get();
        w->wStanowiska = ws;
        w->t = 11;
        oz = std::make_unique<TOperacjaZlec>();
        oz->wOperacjiTech = op.get();
        wh = std::make_unique<THarm_RS>();
        hs = wh->DodajHStanowisko(ws, nullptr);
        proc = std::make_unique<THProces>();
        int32_t t = 0;
        for (int i = 0; i < n; ++i) {
            auto b = std::make_unique<THPole>(w, nullptr);
            b->wOperacjiZ = oz.get();
            b->wHProcesu = proc.get();
            b->SettRozp(t);
            b->tZak = t + 10;
            b->Ustawione = true;
            hs->DodajUzupelnienie(b.get(), nullptr, nullptr);
            hs->ListaHPol.push_back(b.get());
            // Two boxes side by side fill the capacity of 2 over [t, t + 10).
            if (i % 2 == 1) t += 10 + (i % 4 == 1 ? 3 : 12);
            boxes.push_back(std::move(b));
        }
        szukane = std::make_unique<THPole>(w, nullptr);
        szukane->wOperacjiZ = oz.get();
        szukane->wHProcesu = proc.get();
    }
    ~Plant() {
        wh.reset();
        boxes.clear();
        ShutdownLibrary();
    }
    TStanowisko* ws = nullptr;
    TWariantOperacji* w = nullptr;
    std::unique_ptr<TOperacjaTech> op;
    std::unique_ptr<TOperacjaZlec> oz;
    std::unique_ptr<THarm_RS> wh;
    THStanowisko* hs = nullptr;
    std::unique_ptr<THProces> proc;
    std::vector<std::unique_ptr<THPole>> boxes;
    std::unique_ptr<THPole> szukane;
};

void BM_BudujListeZajetosci(benchmark::State& state) {
    Plant p(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        p.hs->BudujListeZajetosci();
        benchmark::DoNotOptimize(p.hs->Zajetosc.Rozmiar());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));  // boxes
}
BENCHMARK(BM_BudujListeZajetosci)->Arg(1000)->Arg(10000);

// Adding and taking off one box on a full list: what a placement costs incrementally.
void BM_DodajUsunSlot(benchmark::State& state) {
    Plant p(static_cast<int>(state.range(0)));
    p.hs->BudujListeZajetosci();
    int32_t srodek = p.boxes[p.boxes.size() / 2]->ustalonyTRozp + 4;
    for (auto _ : state) {
        p.hs->Zajetosc.DodajSlot(srodek, srodek + 5, 1, false);
        p.hs->Zajetosc.UsunSlot(srodek, srodek + 5, 1, false);
    }
}
BENCHMARK(BM_DodajUsunSlot)->Arg(1000)->Arg(10000);

// Free-slot search for an indivisible operation of 11 that fits only after the last
// box (every gap is 3 or 12 long but 12-gaps are blocked half the time), from 0 and
// from the middle of the list.
void BM_WolneTerminy(benchmark::State& state) {
    Plant p(static_cast<int>(state.range(0)));
    p.hs->BudujListeZajetosci();
    OS().UstawieniaINI.UseHRPlanning = true;
    OS().UstawieniaINI.NiezgodnoscPokryciaTerminowWGrupachZasobow = 100;
    int32_t od = state.range(1) ? p.boxes[p.boxes.size() / 2]->ustalonyTRozp : 0;
    for (auto _ : state) {
        ListaTerminow wynik;
        p.hs->WyznaczSameTerminyDostepnosci_wPrzedziale_dlaOperacji_Forward(wynik, p.szukane.get(), od, MaxInt, 11, 0,
                                                                            1);
        benchmark::DoNotOptimize(wynik.size());
    }
}
BENCHMARK(BM_WolneTerminy)->Args({1000, 0})->Args({10000, 0})->Args({1000, 1})->Args({10000, 1});

}  // namespace
}  // namespace zorv
