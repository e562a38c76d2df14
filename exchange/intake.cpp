/*
 * Each intake returns at once without reading its text; the parameter and criteria intakes report
 * false, as for unreadable text.
 */
#include "exchange/intake.h"

namespace zorv {

void DaneWejscioweJSON_Wczytaj(const std::string&) {}
bool ParametryHarmJSON_Wczytaj(const std::string&) { return false; }
bool KryteriaHarmJSON_Wczytaj(const std::string&) { return false; }

}  // namespace zorv
