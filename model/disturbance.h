// A disturbance event: something that happened to the plant at a moment (a workstation
// down for a while, an order changed), to which the schedule reacts.
#pragma once

#include <cstdint>
#include <string>

namespace zorv {

// The two kinds of disturbance the reactions know.
inline constexpr const char* kAwariaMaszyny = "Machine Breakdown";
inline constexpr const char* kZaklocenieOperacji = "Operation dist.";

class TZdarzenie {
   public:
    int32_t CzasWystapienia = 0;
    int32_t PrzewCzasTrwZakl = 0;
    bool Zalatwione = false;
    std::string TypZaklocenia, Opis, IdZakl, IdHStanowiska, IdHZlecenia, IdHProcesu, IdOperacji, KodReakcji;
};

}  // namespace zorv
