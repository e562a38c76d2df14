// The plan as a page for people: one self-contained HTML file (inline SVG, CSS and script,
// nothing fetched when it is viewed) with a Gantt chart per schedule, a selector between the
// schedules and a table of their indicators and scores.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "exchange/records.h"

namespace zorv::cli {

struct GanttOptions {
    // The page's heading.
    std::string title = "zorv plan";
    // Time zero as "YYYY-MM-DDTHH:MM" (a local time): the axis then shows dates; without it
    // the axis counts days and hours from time zero. The plan's times are minutes.
    std::optional<std::string> zero;
    // The criteria score of each schedule, in document order, when the run that built the
    // schedules is at hand (the score compares the schedules of one run with each other and
    // with bounds of the plant, so it cannot be read back from an output document); the best
    // score is marked. Without scores the column shows "-" and no schedule is marked.
    std::vector<double> scores;
    // Names of resources, operations and orders whose numbers stand for other identifiers
    // (an XML exchange run); the numbers themselves otherwise.
    const std::unordered_map<int32_t, std::string>* names = nullptr;
};

// The page for the schedules of `output` built from `input`. Rows are the workstations
// (resources of an operation's first group) and then the workers (resources named only in
// further groups), each with its non-working time shaded (the time outside its calendar's
// periods of positive efficiency); a box shows its order's colour, setup boxes are pale and
// dashed, boxes of orders finished after their due date are outlined in red, and boxes the
// schedule marks not correct are dashed in red; operations the host planned are grey hatched
// boxes in every schedule. Each box has a tooltip (order, operation,
// resource, start, end, setup, processing, notes). The page opens on the best-scored schedule
// (the first without scores); "#N" in its address opens schedule N, "#all" draws every
// schedule one below the other.
std::string GanttPage(const TDaneWejsciowe& input, const TDaneWyjsciowe& output, const GanttOptions& options);

}  // namespace zorv::cli
