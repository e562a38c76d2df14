// Intake of the three host documents: input data, schedule parameters and criteria.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "util/timebase.h"

#include "exchange/cycles.h"

namespace zorv {

struct TDaneWejsciowe;
struct TRelacja;
struct TParametryHarmonogramu;
struct TKryteriaOcen;

// The settings every library-mode load forces (the JSON intake and the XML exchange file
// alike): staff, calendars and setups in use, variants chosen by their times (not at
// random), predecessor processes sorted by "MaxTOstOp", room for 100 candidate schedules,
// the second backward pass, a horizon of 5 weeks.
void UstawieniaTrybuBiblioteki();

// Time zero at `czasZero`, the time unit one minute (every library-mode load).
void PodstawaCzasuWMinutach(DateTime czasZero);

// Intake of input data (UTF-8 JSON), steps 1 to 9: raise TrybJSON,
// lower Stop, release the previous input record, read the text into
// OS().wDaneWejsciowe, search the relations for cycles, write the rejection report into
// OS().Uwagi (empty when there is no cycle), fix time zero (now, whole seconds), the
// minute unit and CorvaneDataStop, empty the model and create the skeleton (one
// calendar, one expert, four criteria groups), and only without cycles build the model
// in six steps and force the library-mode settings.
// Every failure is swallowed. Unreadable text (not JSON, wrong or unknown types, unknown
// fields, another top-level record) leaves no input record and keeps the previous
// notes, time base, model and schedule history. A failure inside a model-building step
// keeps what was done and skips the later steps and the forced settings.
void DaneWejscioweJSON_Wczytaj(const std::string& json);

// The same intake for a record that is already read (the seam behind the text form):
// steps 1 and 2 as above, then the record takes the place of the read text. A null
// record behaves like unreadable text.
void DaneWejscioweJSON_Przetworz(std::unique_ptr<TDaneWejsciowe> dane);

// Intake of schedule parameters: the eleven rule switches, Algorithm_List_OP := false,
// RandomLiczbaIteracji, RandomUsunIdentyczneRozwiazania / UseCalendars / UseSetupTimes /
// UseHRPlanning := true, NiezgodnoscPokryciaTerminowWGrupachZasobow := 100 and the
// controller's WyszukiwanieWariantow := 2.
// Text that cannot be read (not JSON, or not a TParametryHarmonogramu) changes nothing:
// every setting keeps its previous value, and the result is false. True otherwise.
bool ParametryHarmJSON_Wczytaj(const std::string& json);
// The same for a record that is already read.
void ParametryHarmJSON_Przetworz(const TParametryHarmonogramu& p);

// Intake of criteria weights: the eleven weights go into UstawieniaPlikZDanymi.waga*
// and to the first expert of the criteria base.
// Text that cannot be read (not JSON, or not a TKryteriaOcen) changes nothing: the
// weights in the settings and in the criteria base keep their previous values, and the
// result is false. True otherwise.
bool KryteriaHarmJSON_Wczytaj(const std::string& json);
// The same for a record that is already read.
void KryteriaHarmJSON_Przetworz(const TKryteriaOcen& k);

// The rejection report for a non-empty cycle list (empty text for no cycles):
// "Harmonogram nie został utworzony ... : " then per cycle k "<br>Zbiór relacji nr k"
// and per relation "<br>OperacjaPod (poprzednik) = <op>P, OperacjaNad (następnik) = <op>N".
std::string RaportZapetlen(const std::vector<std::vector<const TRelacja*>>& petle);

}  // namespace zorv
