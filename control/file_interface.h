// The file interface of the library: the model from the host's XML exchange file instead
// of the JSON documents, and the planned times written back as a small XML file.
#pragma once

#include <string>
#include <vector>

#include "exchange/xml_output.h"

namespace zorv {

class THarm_RS;

// The load of the file interface, then generation. The file is PlikIn; when it is not set
// or names no file, the open-file dialog would pick one (the headless library's dialog
// answers "cancelled": nothing happens). Returns true when a model was loaded and
// generated.
//
// A file that cannot be used leaves the previous model emptied and Uwagi holding the note
// of an unreadable input followed by the reason (which element, which value), so a later
// generation export says why nothing was planned; the run log has the same line. That
// covers text that is not XML, a missing DataStart or one in no known form (ISO 8601
// "2026-03-02T06:00" or day first "02.03.2026 06:00"), values that are not integers,
// a document type declaration, and the system's own data files (".mro" files and XML
// files whose root element is ZORV_XML_dane_we), which this version does not read.
// Relations that form a cycle are rejected as for the JSON input (the cycle report in
// Uwagi); nothing is generated then.
bool PobierzDaneZPliku();

// The load alone (no generation): true when the model was built.
bool WczytajPlikXML(const std::string& sciezka);

// The planned-times document's boxes of a schedule: for every schedule order, process and
// box (not a break, not an already planned operation, placed) the box's operation and
// workstation with its start (setup included) and end; then for every worker the boxes on
// it (the same filter) with the worker as resource. A box that holds a resource in several
// stretches (its work interrupted by another operation, or handed between workers) gives
// one entry per stretch, and one entry for every alternative workstation that holds part
// of it; a box that holds no time on a resource gives none for it.
std::vector<WpisWynikuXML> WpisyWynikuXML(const THarm_RS& wh);

// The save step after a generation of the file interface (not after the JSON intake).
// The document of the displayed schedule (only the header lines without one) goes to
// PlikOut when it is set. Without PlikOut it goes to the input's name with "_out" before its
// extension ("plant.xml" -> "plant_out.xml"; "_out" appended without an extension), as the
// save dialog proposes, but only when no file of that name exists: without a user to
// confirm, nothing is ever replaced (and a symbolic link in its place is not followed).
// A file that cannot be written leaves UwagiPlikuWyjsciowego and a run-log line; nothing
// is thrown.
void ZapiszPlikWyjsciowy();

// The proposed output name for an input path.
std::string ProponowanaNazwaWyjscia(const std::string& wejscie);

}  // namespace zorv
