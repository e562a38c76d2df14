// A small production model built by hand for the tests of the knowledge subsystem
// (indicators, criteria, history, algorithms), and the fixture that loads the library
// around it. Times are in minutes.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "control/controller.h"
#include "control/globals.h"
#include "engine/harm.h"
#include "engine/resources.h"
#include "engine/schedule.h"
#include "knowledge/algorithms.h"
#include "knowledge/criteria.h"
#include "knowledge/events.h"
#include "knowledge/history.h"
#include "knowledge/indicators.h"
#include "model/calendars.h"
#include "model/production_program.h"
#include "model/production_system.h"

namespace zorv::testmodel {

// One operation of a hand-built process: its first variant's workstation and times.
struct Op {
    TStanowisko* st;
    int32_t t;
    int32_t tpz = 0;
    int32_t koszt = 0;
};

class ModelTestowy {
   public:
    TKalendarz* kal = nullptr;

    ModelTestowy() { kal = BazaKalendarzy().DodajKalendarz(nullptr); }

    TStanowisko* Stanowisko() { return SystemProdukcyjny().DodajStanowisko(nullptr, kal); }

    // A technological process with one operation per entry, each with one variant.
    TProcesTech* Proces(const std::vector<Op>& ops) {
        auto& prog = ProgramProdukcji();
        auto p = std::make_unique<TProcesTech>();
        p->Id = "P" + std::to_string(prog.ListaProcesowT.size() + 1);
        p->Nazwa = "Proces " + p->Id;
        for (size_t i = 0; i < ops.size(); ++i) {
            auto o = std::make_unique<TOperacjaTech>();
            o->wProcesuT = p.get();
            o->Id = p->Id + "_Op" + std::to_string(i + 1);
            o->Kod = o->Id;
            o->NrOperacji = static_cast<int32_t>(i + 1);
            auto w = std::make_unique<TWariantOperacji>();
            w->wOpTech = o.get();
            w->wStanowiska = ops[i].st;
            w->t = ops[i].t;
            w->tpz = ops[i].tpz;
            w->Koszt = ops[i].koszt;
            o->ListaWariantow.push_back(std::move(w));
            p->ListaOperacjiTechnol.push_back(std::move(o));
        }
        prog.ListaProcesowT.push_back(std::move(p));
        return prog.ListaProcesowT.back().get();
    }

    // A production order over the processes (the first is the main process), each
    // process with the order's release and due date.
    TZlecenieProd* Zlecenie(const std::vector<TProcesTech*>& procesy, int32_t rel, int32_t due, char status = 'p',
                            int32_t sztuk = 1) {
        auto& prog = ProgramProdukcji();
        auto z = std::make_unique<TZlecenieProd>();
        z->Id = "Z" + std::to_string(prog.ListaZlecenP.size() + 1);
        z->Nazwa = "Zlecenie " + z->Id;
        z->RelDate = rel;
        z->DDate = due;
        z->Status = status;
        z->LiczbaSztuk_wZleceniu = sztuk;
        for (TProcesTech* pt : procesy) {
            auto pz = std::make_unique<TProcesZlec>();
            pz->Id = z->Id + "_" + pt->Id;
            pz->wProcesuT = pt;
            pz->wZleceniaP = z.get();
            pz->RelDate = rel;
            pz->DDate = due;
            for (const auto& op : pt->ListaOperacjiTechnol) {
                auto oz = std::make_unique<TOperacjaZlec>();
                oz->wProcesZlec = pz.get();
                oz->wOperacjiTech = op.get();
                for (const auto& w : op->ListaWariantow) {
                    auto wz = std::make_unique<TWariantOperacjiZlec>();
                    wz->wOperacjiZlec = oz.get();
                    wz->wWariantuOperacji = w.get();
                    oz->ListaWariantowOZ.push_back(std::move(wz));
                }
                pz->ListaOperacjiZ.push_back(std::move(oz));
            }
            z->ListaProcesowZ.push_back(std::move(pz));
        }
        if (!z->ListaProcesowZ.empty()) z->wProcesuZ = z->ListaProcesowZ.front().get();
        prog.ListaZlecenP.push_back(std::move(z));
        return prog.ListaZlecenP.back().get();
    }

    // Makes order process `poprz` a predecessor of `nast`.
    static void Poprzednik(TProcesZlec* nast, TProcesZlec* poprz) {
        nast->ListaPoprzednikowProcesuZ.push_back(poprz);
        poprz->ListaNastepnikowProcesuZ.push_back(nast);
    }
};

// Places a box by hand on its variant's workstation: start, end, placed, and one
// supplement with the one slot [start, end).
// The indicators with the library's criteria groups.
inline Wskazniki M() { return BazaKryteriow().Miary(); }

inline void Uloz(THarm_RS& wh, THPole* p, int32_t start, int32_t koniec) {
    p->SettRozp(start);
    p->tZak = koniec;
    p->Ustawione = true;
    THStanowisko* hs = wh.HStanowiskoByIDStanowiska(p->wWariantu->wStanowiska->Id);
    p->wHStanowiska = hs;
    hs->ListaHPol.push_back(p);
    hs->DodajUzupelnienie(p, nullptr, nullptr);
}

// The i-th box of the first process of schedule order z.
inline THPole* Pole(THZlecenie* z, size_t i = 0, size_t proces = 0) {
    return z->ListaHProcesow[proces]->ListaHPol[i].get();
}

// Places every box of every order one after another on its workstation, from the
// order's release date and after the previous box of the process: a stand-in for the
// build pass in the algorithm tests.
inline void UlozKolejno(THarm_RS& wh) {
    std::vector<std::pair<const THStanowisko*, int32_t>> wolne;
    auto wolneOd = [&](const THStanowisko* hs) -> int32_t& {
        for (auto& w : wolne)
            if (w.first == hs) return w.second;
        wolne.emplace_back(hs, 0);
        return wolne.back().second;
    };
    for (auto& z : wh.ListaHZlecen) {
        int32_t t = z->wZleceniaP ? z->wZleceniaP->RelDate : 0;
        for (auto& p : z->ListaHProcesow)
            for (auto& b : p->ListaHPol) {
                THStanowisko* hs = wh.HStanowiskoByIDStanowiska(b->wWariantu->wStanowiska->Id);
                int32_t start = std::max(t, wolneOd(hs));
                int32_t koniec = start + b->tTrwania(false);
                Uloz(wh, b.get(), start, koniec);
                wolneOd(hs) = koniec;
                t = koniec;
            }
    }
}

// Loads the library around each test, with one expert and the four default criteria
// groups (as a new model structure has), and a fresh hand-built model.
class KnowledgeFixture : public ::testing::Test {
   protected:
    void SetUp() override {
        InitLibrary();
        budowa_ = THarm_RS::BudowaHarmonogramu;
        BazaKryteriow().DodajEksperta();
        BazaKryteriow().DodajDomyslneGrupyKryteriow();
        m = std::make_unique<ModelTestowy>();
    }
    void TearDown() override {
        THarm_RS::BudowaHarmonogramu = budowa_;
        m.reset();
        ShutdownLibrary();
    }

    std::unique_ptr<THarm_RS> NowyHarmonogram() { return Historia().UtworzHarmonogramRS(nullptr); }

    std::unique_ptr<ModelTestowy> m;

   private:
    THarm_RS::FunkcjaBudowy budowa_ = nullptr;
};

}  // namespace zorv::testmodel
