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
};

}  // namespace zorv
