#include "exchange/records.h"
#include "model/calendars.h"
#include "model/production_program.h"
#include "model/production_system.h"

namespace zorv {

void TBazaKalendarzy::DaneZ_JSON_Corvane(const TDaneWejsciowe&) {}
void TSystemProdukcyjny::DaneZ_JSON_Corvane(const TDaneWejsciowe&) {}
void TProgramProdukcji::ProcesyT_JSON_Corvane(const TDaneWejsciowe&) {}
void TProgramProdukcji::ProcesyT_Corvane_UzupelnianieStruktur(const TDaneWejsciowe&) {}
void TProgramProdukcji::ZleceniaP_JSON_Corvane(const TDaneWejsciowe&) {}
void TProgramProdukcji::PrzeliczDaty() {}

}  // namespace zorv
