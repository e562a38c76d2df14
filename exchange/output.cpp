#include "exchange/output.h"

#include "control/controller.h"
#include "control/globals.h"

namespace zorv {

std::string GenerujIWypisz(bool kontrola) {
    OS().GenerujHarmonogramy();
    return "{}";
}

}  // namespace zorv
