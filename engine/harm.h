// A schedule (THarm_RS): a dynamic copy of the production program laid onto the
// production system.
#pragma once

#include <string>

#include "model/bazowa.h"

namespace zorv {

class THarm_RS : public TBazowa {
   public:
    THarm_RS();
    ~THarm_RS() override;

    std::string NazwaAlgorytmu;
    std::string Uwagi;
    std::string UwagiHarmPoprawnego;
    bool CzesciowoUlozony = false;
};

}  // namespace zorv
