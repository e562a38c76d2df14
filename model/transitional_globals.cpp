// Forms of model functions that still read the controller's settings, for the callers in
// the engine that do not pass the value yet. Deleting this file (and the declarations
// marked the same way) is the whole cleanup once they do.
#include "control/controller.h"
#include "control/globals.h"
#include "model/production_program.h"

namespace zorv {

// until the engine passes the value
int32_t TWariantOperacji::EwentualnyTpz() const { return EwentualnyTpz(OS().UstawieniaINI.UseSetupTimes); }

}  // namespace zorv
