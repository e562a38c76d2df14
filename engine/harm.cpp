#include "engine/harm.h"

namespace zorv {

THarm_RS::THarm_RS() = default;
THarm_RS::~THarm_RS() = default;

}  // namespace zorv
