// A disturbance event: something that happened to the plant at a moment (a workstation
// down for a while, an order changed), to which the schedule reacts.
#pragma once

#include <cstdint>
#include <string>

namespace zorv {

class TZdarzenie {
   public:
    int32_t CzasWystapienia = 0;
    int32_t PrzewCzasTrwZakl = 0;
    bool Zalatwione = false;
    std::string TypZaklocenia, Opis, IdZakl, IdHStanowiska, IdHZlecenia, IdHProcesu, IdOperacji, KodReakcji;
};

}  // namespace zorv
