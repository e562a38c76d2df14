// Algorithm base: the selected scheduling algorithms in run order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zorv {

class TAlgorytm {
   public:
    TAlgorytm(int32_t nrA, std::string kodA, std::string nazwaA, std::string opisA);
    virtual ~TAlgorytm();
    std::string Code;
    std::string Name;
    std::string Description;
    float OcenaZagregowana = 0;
    std::vector<float> OcenaCzastkowa, OcenaCzastkowaWazona;
};

class TBazaAlgorytmow {
   public:
    TBazaAlgorytmow();
    ~TBazaAlgorytmow();
    uint16_t WarunekPauzy = 100;
    std::vector<std::unique_ptr<TAlgorytm>> ListaAlgorytmow;

    void Czyszczenie();
    // Rebuilds the list from the algorithm switches of the settings.
    void TworzenieListyAlgorytmow();
    // Runs every algorithm once on a fresh schedule and fills the history.
    void HarmonogramowanieZCreate();
    TAlgorytm* Algorytm(const std::string& code) const;
};

}  // namespace zorv
