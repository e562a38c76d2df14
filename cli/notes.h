// The notes of a schedule (its Uwagi) for people: the library writes them as one text with
// "<br>" between the pieces and markers before the values it names ("<op>31" an operation,
// "<zl>7" an order, "<data>640" a time in the plan's units), and the host's JSON form writes
// a double quote inside them as "/u0022".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zorv::cli {

// The pieces of the notes, each trimmed, without empty ones, with the markers read out and
// "/u0022" as a double quote. The sentence before a marker always names what follows
// ("operacji <op>201", "Zlecenie <zl>7"), so an operation or order marker leaves just its
// number ("operacji 201"); a time marker becomes "t=" ("kończy się w t=6619"). A piece that
// holds line breaks of its own gives one line per part.
std::vector<std::string> NotesPieces(std::string_view uwagi);

}  // namespace zorv::cli
