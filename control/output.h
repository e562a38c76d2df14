// Result output: the schedules of the history's current list as one output document.
#pragma once

#include <memory>
#include <string>

#include "exchange/json_form.h"

namespace zorv {

struct TDaneWyjsciowe;
struct TDaneWejsciowe;

// Fills an empty output record from the current list of schedules; always true.
bool ZapisDanychDoStruktury_CorvaneJSON(TDaneWyjsciowe& wy);

// Control check of the planned times against the input record; annotates the output
// in place and returns true when no error was found.
bool KontrolaUstawieniaOperacji(const TDaneWejsciowe& we, TDaneWyjsciowe& wy);

// One generation export: runs the generation, builds the output record, runs the
// control check (with kontrola, only when an input record exists) and returns the JSON
// text (UTF-8). With kontrola the input record is released afterwards.
std::string GenerujIWypisz(bool kontrola);
// GenerujIWypisz with the text handed to `ujscie` in pieces instead of returned whole (a
// large document is never held) and, with `rekord`, the output record the text was written
// from handed over (a caller that needs the contents does not read the text back); false
// when the sink refused a piece.
bool GenerujIPrzekaz(bool kontrola, const json::UjscieTekstu& ujscie, std::unique_ptr<TDaneWyjsciowe>* rekord);

}  // namespace zorv
