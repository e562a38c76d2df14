// Intake of the three host documents: input data, schedule parameters and criteria.
#pragma once

#include <string>
#include <vector>

namespace zorv {

struct TDaneWejsciowe;
struct TRelacja;

// Intake of input data (UTF-8 JSON). Every failure is swallowed: unreadable text leaves
// the previous model, schedules, notes and time base in place and no input record.
void DaneWejscioweJSON_Wczytaj(const std::string& json);

// Intake of schedule parameters; unreadable text keeps the previous settings.
// Returns false when the text could not be read.
bool ParametryHarmJSON_Wczytaj(const std::string& json);

// Intake of criteria weights; unreadable text keeps the previous weights.
// Returns false when the text could not be read.
bool KryteriaHarmJSON_Wczytaj(const std::string& json);

// Cycle search over the relations of the input: at most one cycle per group of linked
// relations, in the order the groups are visited. Each cycle lists the relations
// (pointers into the input record) in cycle order.
std::vector<std::vector<const TRelacja*>> SzukaniePetliWRelacjach_V2(const TDaneWejsciowe& dane);

}  // namespace zorv
