// A run of the XML exchange path as the records the feasibility check reads
// (exchange/feasibility.h): the XML input file and the planned-times document become an
// input and an output record with the same meaning as the model built from the file.
//
// - Identifiers: integer texts stay as they are; any other resource, order or group
//   identifier gets a number of its own from kPierwszyNumerNazwy on (Nazwy names it back).
// - Workstations: the non-working time is what the free intervals leave, read with the
//   running end; the capacity is Pojemnosc (at least 1); the nominal times are scaled by
//   the workstation's efficiency. A workstation the calendar section does not name works
//   at all times, as the model's default calendar does.
// - Workers: a workstation named in a group after the first has a worker of its name, who
//   carries every box of the workstation besides the boxes of the operations that need
//   the worker; the check takes the two as one resource (the workstation's identifier,
//   calendar and capacity). In the planned-times document a worker's box that repeats a
//   workstation box exactly is that box again and is left out; a box is a worker's when
//   it repeats one, when its resource is in a worker group of the operation and not among
//   its alternative workstations, or once a worker's box has been seen (workers come after
//   workstations).
// - Orders: forward orders release their operations at DataStartMin; due dates are not
//   checked (the document has no notes that could report lateness). Every operation may
//   be divided.
// - The planned-times document becomes one schedule named "XML", with the processing of
//   each box its length less the non-working time it covers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "exchange/records.h"
#include "exchange/xml_input.h"
#include "exchange/xml_output.h"

namespace zorv {

inline constexpr int32_t kPierwszyNumerNazwy = 2000000000;

struct RekordyXML {
    std::unique_ptr<TDaneWejsciowe> Wejscie;
    std::unique_ptr<TDaneWyjsciowe> Wyjscie;  // null when no document was given
    std::unordered_map<int32_t, std::string> Nazwy;  // numbers given to non-integer identifiers

    // A text of the check with every number given to an identifier replaced by its name.
    std::string Nazwij(const std::string& tekst) const;
};

RekordyXML RekordyZXML(const TDaneXML& wejscie, const std::vector<WpisWynikuXML>* wynik);

}  // namespace zorv
