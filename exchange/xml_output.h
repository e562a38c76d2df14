// The planned-times document of the XML exchange path: what the library writes back to a
// host that handed its problem as an XML file, and the reader of that document (for the
// check of a run).
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <APS>
//   <NumerWersjiXML>1</NumerWersjiXML>
//   <Operacja ID="...">            one group of six lines per box
//   <Zasob ID="...">
//   <DataStart>start, setup included</DataStart>
//   <DataStop>end</DataStop>
//   </Zasob>
//   </Operacja>
//   </APS>
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "exchange/xml_input.h"

namespace zorv {

// One box of the document: the operation's Id, the resource's Id, start and end.
struct WpisWynikuXML {
    std::string Operacja;
    std::string Zasob;
    int32_t DataStart = 0;
    int32_t DataStop = 0;
};

// The document, one element per line, "\n" after each; identifiers are escaped, so any
// text gives a well-formed document.
std::string ZapiszWynikXML(const std::vector<WpisWynikuXML>& wpisy);

// Reads a document of that form (root APS; each Operacja with a Zasob holding DataStart and
// DataStop), in document order. Anything else is ignored; a value that is not an integer
// or a missing element is an error naming the element.
std::variant<std::vector<WpisWynikuXML>, BladXML> CzytajWynikXML(std::string_view tekst);

}  // namespace zorv
