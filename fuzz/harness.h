// Shared parts of the fuzz harnesses: the reset between executions, the limits that keep one
// generation short, the fixed companion documents and the checks run on every output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zorv::fuzz {

// Seed of the pseudo-random generator in every execution: the same input replays the same
// generation.
constexpr unsigned long long kSeed = 20261213;

// Brings the library to the state right after loading (every process-wide object created
// anew, default settings, no model, no schedules) with the generator seeded by kSeed.
void Reset();

// A fixed companion document from fuzz/data (read once): "plant.json", "params.json",
// "criteria.json".
const std::string& Document(const std::string& name);

// Reads an input document directly. A readable one must write and read back; the result
// is true when it is small enough for one generation well under a second (few orders,
// operations, alternatives, relations, planned operations and periods). Unreadable text
// gives true: the intake stops at reading, which is cheap.
bool InspectInput(std::string_view text);
// The same for a parameter document: the pseudo-random rule's iteration count is capped.
bool ParamsWithinLimits(std::string_view text);

// Runs one generation through the exports: Generuj_S (with the control check, releasing
// the input record) when `withCheck`, else Generuj_AS. The output text must read back as an
// output document; a text that does not is a fault and aborts.
void GenerateAndCheck(bool withCheck);

// Aborts with a message: a property that must hold did not.
[[noreturn]] void Fault(const char* what, std::string_view detail = {});

}  // namespace zorv::fuzz
