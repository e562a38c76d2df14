// Feasibility check of an output document against the input document it was built from.
//
// The check looks only at the two documents, never at the engine, and keeps to what the
// input makes certain, so that every violation it reports is a real fault of the schedule:
//
// - Missing: every operation to plan appears in every schedule, unless the schedule says
//   that it is incomplete (Poprawnosc false, Czesciowy true, or a note naming "<op>Id").
// - Foreign: every output operation is an operation to plan of the input, and every
//   occupation is on a resource named in one of that operation's groups (dependent groups
//   included).
// - Malformed: an occupation does not end before it starts.
// - Capacity: at no moment does a resource carry more occupations than its capacity
//   (Pojemnosc of its calendar record, 1 without one). Occupations of all operations of
//   the schedule count, and so do the host-planned operations of the input; a moment where
//   only host-planned operations overload a resource is the host's affair and not reported.
//   A resource identifier means one resource wherever it is used.
// - Calendar: occupations lie in the working time of their resource. A calendar record
//   gives the non-working time the way the model reads it: the gap before each free period
//   that starts after the previous record's end, and everything from the end of the last
//   record on. A resource named in a group without a calendar record never works. Resources
//   met only in host-planned operations have no limit.
// - Relation: for each pair of operations to plan joined by a relation (the first relation
//   of the pair counts), with percentage p and delay d: at p = 100 the successor starts no
//   earlier than the predecessor's end + d; above 100 additionally no earlier than
//   (p − 100)% of the predecessor's processing time after that end (the least time of the
//   resources it used, rounded down); below 100 no earlier than the predecessor's start + d.
//   An operation starts with its first occupation (setup included) and ends with its last.
// - StartMin: no operation starts before its DataStartMin or before time zero (orders of
//   the input are released at 0).
// - StartMax: an operation that starts after its DataStartMax is reported by the schedule
//   (Poprawnosc false or a note naming "<op>Id").
// - Work: per group of an operation's input groups that has resources, the setup and
//   processing consumed through that group (IdGrupy) lie within the least and greatest
//   times of its resources, scaled by Min and Max (Min not applied with WydajnoscAuto); the
//   processing is checked for the leading group only, or for every group when there is none.
// - Interrupted: an operation with Podzielnosc false pauses on a resource only where the
//   non-working time of the resources it uses (as for Calendar) covers the whole pause.
// - Capacity, Calendar and Work take the values the engine cannot use as the model builder
//   does (exchange/input_findings.h): capacities below 1 count as 1, free periods without
//   length or efficiency are non-working, the others are taken in time order, and a
//   negative own time of a resource in an additional group stands for the main group's.
// - A placeholder schedule ("nie wygenerowany" without operations) is reported as not
//   generated and not checked.
// - Lateness: a schedule marked correct (Poprawnosc true) has no occupation ending after
//   the input's DataStop and no order of the input whose operations end after its due date.
#pragma once

#include <string>
#include <vector>

#include "exchange/records.h"

namespace zorv::feasibility {

enum class Kind { Missing, Foreign, Malformed, Capacity, Calendar, Relation, StartMin, StartMax, Work, Interrupted, Lateness };

// Short lower-case name of a kind ("capacity", "start-min" ...), used in the texts.
const char* KindName(Kind k);

struct Violation {
    Kind kind;
    std::string text;  // one line in English naming the operation, resource and times
};

struct ScheduleReport {
    std::string name;   // Nazwa of the schedule
    std::string notes;  // its Uwagi
    bool notGenerated = false;  // the placeholder of a run that built no schedule: not checked
    std::vector<Violation> violations;
};

// The name of the placeholder schedule the library returns when it built none (a rejected
// or unreadable input, or no rule selected); its notes say why.
inline constexpr const char* kNotGenerated = "nie wygenerowany";

// A placeholder: named kNotGenerated and without operations.
bool NotGenerated(const THarmonogram& h);

// The processing (Tj) and setup (Tpz) a group of an operation may consume in all, as the
// engine takes the input: per resource its time, where a negative time in the first group
// does no work and a resource of a further group with a negative own time takes the times of
// the first group's workstations; then at least NajmniejZasobowGrupy resources work (unless
// the group's efficiency is automatic) and at most Max (at least 1, and at least that least
// number: a Min above Max sets Min resources to work). `any` is false for a
// group without resources.
struct ZakresPracyGrupy {
    int64_t tjMin = 0, tjMax = 0, tpzMin = 0, tpzMax = 0;
    bool any = false;
};
ZakresPracyGrupy ZakresPracy(const TOperacja& op, const TGrupa& g);

// A breakdown of a workstation: it does no work in [start, end).
struct Breakdown {
    int32_t resource = 0;
    int64_t start = 0;
    int64_t end = 0;
};

// A disturbance of an operation: it stops at `start` and does no work before `end`.
struct Disturbance {
    int32_t operation = 0;
    int64_t start = 0;
    int64_t end = 0;
};

// One report per output schedule, in document order. Absent lists count as empty; nothing
// in either document can make the check fail, loop or recurse deeply. The events of a
// rescheduled plan: breakdowns are non-working time of their workstations, and an operation
// that may not be divided may pause where a breakdown of a workstation it uses began; a
// disturbed operation may pause at its disturbance and does no work while it lasts.
std::vector<ScheduleReport> Check(const TDaneWejsciowe& input, const TDaneWyjsciowe& output,
                                  const std::vector<Breakdown>& breakdowns = {},
                                  const std::vector<Disturbance>& disturbances = {});

}  // namespace zorv::feasibility
