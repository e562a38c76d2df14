// The meaning check of an input document: values that read well but that the engine
// cannot use as the host probably meant them, and the one place where the library's
// handling of such values is defined, so that the model builder and `zorv check` agree.
//
// Handling (the engine, through the model builder, and the feasibility check alike):
// - Free periods of a calendar record (TZasobKal.ZasobCzasyWolne): a period that ends at
//   or before its start, or whose efficiency (Wydajnosc) is 0 or less, gives no working
//   time: it is left out, so its time is non-working like any gap. The remaining periods
//   are taken in time order (stable by CzasOd), and a time covered by several of them
//   counts once, at the efficiency of the period that starts first: a later period starts
//   where the earlier one ends. Ascending, disjoint periods with positive efficiencies (a
//   well-formed calendar) come out unchanged.
// - A capacity (Pojemnosc) below 1 counts as 1.
// - An operation to plan whose Id was already used by an earlier operation to plan is
//   left out: the output names operations by Id only, so the host could not tell the two
//   apart. Relations with that Id refer to the first one.
// - A negative own time (Czas, CzasTpz) of a resource in an additional group makes the
//   worker take the workstation's time (the variant's), as a worker without an own time
//   does; a negative time in the main group does no work (counts as 0).
//
// Findings are one English line each, naming the order, operation, group and resource by
// their Ids (never the record ids of the JSON envelope) and saying how the value is taken.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/records.h"

namespace zorv {

// One working period of a resource as the engine uses it.
struct OkresPracy {
    int32_t od = 0;
    int32_t doCzasu = 0;
    Currency wydajnosc;
};

// The working periods of a calendar record, handled as described above: in time order,
// disjoint, each longer than zero and with a positive efficiency.
std::vector<OkresPracy> OkresyPracy(const TZasobKal& k);

// The capacity of a calendar record as the engine uses it (below 1 counts as 1).
int32_t PojemnoscZasobu(const TZasobKal& k);
// How many resources of a group an operation takes at least: Min, at least 1 and at most
// the number of distinct resources the group lists. A group cannot take one resource twice
// (its output names each resource once), so a larger Min could never be met.
int32_t NajmniejZasobowGrupy(const TGrupa& g);

// The valid values of an order's direction (Strategia).
inline constexpr const char* kStrategie[] = {"Forward", "Backward"};

// The valid value nearest to `tekst` (letter case ignored first, then the fewest edits).
std::string NajblizszaStrategia(std::string_view tekst);

// Every finding about the meaning of the input, in document order of the things named.
// With the JSON text the document was read from, fields left out of it (an Id, DataStop,
// DataStopMax, DataStartMax, Czas) are reported too, since they read as 0; without it
// (or for a text that is not the document's, or that only the lenient reading accepts, such
// as raw control characters in strings) only the values are looked at.
std::vector<std::string> SprawdzZnaczenieWejscia(const TDaneWejsciowe& in, std::string_view tekst = {});

}  // namespace zorv
