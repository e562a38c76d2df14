// Internal faults of the engine.
//
// Two kinds of exception meet in the placement. A data error (BladDanych, model/calendars.h)
// comes from the input: a resource without a calendar, an operation without variants. The
// placement treats it as a failed attempt, and the build pass ends silently on it, keeping
// what was placed. Anything else is a fault of the engine itself: an invariant found broken
// (BladWewnetrzny), an exhausted allocation (std::bad_alloc), a fault reported by the
// standard library. No placement takes such a fault for a busy resource: it leaves the build
// pass and stops the build of that one schedule, which is kept, marked not correct and
// partial, with a note naming the fault (THarm_RS::ZapiszBladWewnetrzny); the other
// schedules of the run are built as usual.
#pragma once

#include <stdexcept>

namespace zorv {

class BladWewnetrzny : public std::logic_error {
   public:
    using std::logic_error::logic_error;
};

}  // namespace zorv
