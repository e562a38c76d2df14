// The schedule history: owns every schedule a generation produces and keeps the current
// list that the output returns.
#pragma once

#include <memory>
#include <vector>

namespace zorv {

class THarm_RS;

class THistoriaRS {
   public:
    THistoriaRS();
    ~THistoriaRS();

    std::vector<std::unique_ptr<THarm_RS>> HistoriaZmianHarmonogramu;
    std::vector<THarm_RS*> ListaHarmonogramowTymczasowa2;
    std::vector<std::unique_ptr<THarm_RS>> ListaHarmonogramowTymczasowaRandom;
    THarm_RS* WyswietlanyHarmonogram = nullptr;
    std::vector<std::unique_ptr<THarm_RS>> BLH;

    void Czyszczenie();

    // A new schedule from the production program (zrodlo nullptr) or a copy of
    // `zrodlo`, with its own break boxes. The caller decides in which list it goes.
    std::unique_ptr<THarm_RS> UtworzHarmonogramRS(const THarm_RS* zrodlo);
    // Gives every schedule resource its own copies of its static resource's break boxes.
    static void DodajPolaPrzerw(THarm_RS& wh);
};

}  // namespace zorv
