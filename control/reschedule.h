// Rescheduling through the library's state: the plan in force is the best-scored schedule
// of a generation; disturbances entered in time order give variant schedules (or the
// adopted one) as the current list, which the output document then holds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zorv {

// A disturbance as a user names it.
struct Zaklocenie {
    bool awaria = true;         // a workstation breaks down; else an operation is disturbed
    std::string stanowisko;     // the workstation (a breakdown)
    std::string operacja;       // the operation (a disturbance)
    int32_t czas = 0;           // when
    int32_t trwanie = 0;        // for how long (minutes)
};

// After an intake: generates, makes the best-scored schedule the plan in force (displayed
// and first in the history of changes), then enters the disturbances in time order. Each
// event sets "now" to its time and builds the variants of the plan in force; before the next
// event the variant `przyjmij` (1-based, default the best-scored) is adopted; after the last
// one the variants stay the current list, or with `przyjmij` only the adopted one does.
// Every schedule of the list gets a note naming the event and the reaction and how its
// makespan and total tardiness moved against the plan in force.
// Returns an empty text, or why the events cannot be entered (an unknown workstation or
// operation, a time before 0 or after the horizon, a negative duration, an operation not
// under way at its time, no schedule generated).
std::string Przeplanuj(const std::vector<Zaklocenie>& zdarzenia, std::optional<int32_t> przyjmij);

}  // namespace zorv
