// The system's own XML dialect: a planning data set written as one document and read back
// into a fresh model structure of the library's state. It is a flatter copy than the own
// data file: the time base, calendars with their cyclic and non-cyclic periods,
// workstations with their own periods, competence groups, workers with their competences,
// technological processes with operations, variants and competence requirements, process
// relations, production orders, experts with their criteria weights and the main settings.
// Efficiency periods of calendars, setup matrices, order processes (they are made anew from
// the processes), criteria groups and everything a generation derives are not carried.
//
// The document, one element per line:
//   <?xml version="1.0" encoding="UTF-8"?>
//   <ZORV_XML_dane_we>
//     <Wersja>1</Wersja>
//     <DaneOgolne .../>                   time base
//     <BazaKalendarzy ...>                calendars
//     <SystemProdukcyjny>                 workstations, competence groups, workers
//     <Technologia>                       processes, then the process relations
//     <Zlecenia>                          production orders
//     <Ocena>                             experts and their criteria
//     <Ustawienia>                        algorithm switches and options
//
// Value forms: every value is an attribute between double quotes, with "&", "<", ">", '"'
// and tab, line feed and carriage return written as references, so any name gives a
// well-formed document; other control characters, bytes that are not UTF-8 and the
// code points XML cannot hold are written as U+FFFD. Booleans "-1" / "0" (read: also "1",
// "true", "false" in any case); integers as decimal text; decimals with "." (read: "." or
// ","); date-times "yyyy-mm-dd hh:nn:ss" with the time left out at exactly midnight and
// ".zzz" added when there are milliseconds (a date-time outside the years 1 to 9999 has no
// such form and is written empty); colours "#RRGGBB" (read: also a decimal number). The
// base time unit is written by its display name ("min (minuta)"); the reader takes the
// display name or the unit's index 0 to 7.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zorv {

// The largest document the reader takes (bytes).
inline constexpr size_t kNajwiekszyDokumentXMLWlasny = 64u << 20;

// Messages of the reader, one per failed section, and the one for a text that is no
// document of this dialect at all.
inline constexpr const char* kBladSekcji1 = "Błąd odczytu w sekcji 1";
inline constexpr const char* kBladSekcji2 = "Błąd odczytu w sekcji 2 - Kalendarze";
inline constexpr const char* kBladSekcji3 = "Błąd odczytu w sekcji 3 - Stanowiska";
inline constexpr const char* kBladSekcji4 = "Błąd odczytu w sekcji 4 - zasoby dodatkowe";
inline constexpr const char* kBladSekcji5 = "Błąd odczytu w sekcji 5 - technologia";
inline constexpr const char* kBladSekcji6 = "Błąd odczytu w sekcji 6 - Zlecenia";
inline constexpr const char* kBladSekcji7 = "Błąd odczytu w sekcji 7 - Ocena";
inline constexpr const char* kBladSekcji8 = "Błąd odczytu w sekcji 8 - Ustawienia";
inline constexpr const char* kBladDokumentuXMLWlasnego =
    "Nie udalo sie pobrac wszystkich wymaganych danych z pliku. Przyczyną moga być niekompletne lub niespójne "
    "dane.";

// The document of the library's current data set (controller time base and settings,
// calendar base, production system, production program, criteria base), as UTF-8 text.
// Reads the state only.
std::string TekstDanychXMLWlasnych();

// Writes TekstDanychXMLWlasnych() to the file at `sciezka`, replacing it: the text goes to
// a temporary file in the same folder that is then renamed, so a failed save leaves any
// earlier file whole. False on a failure, with the reason in *blad when given.
bool ZapiszDaneXMLWlasne(const std::string& sciezka, std::string* blad = nullptr);

// Reads a document of this dialect into a fresh model structure of the library's state.
//
// A text that is not such a document (too large, not well-formed XML, a document type
// declaration, an encoding other than UTF-8 or windows-1250, no root element or a root of
// another name) changes nothing and gives false with kBladDokumentuXMLWlasnego.
//
// Otherwise the previous input record and notes are dropped and eight sections are read,
// each on its own: a section that fails appends its message (kBladSekcji1 ... 8) to
// *komunikaty, keeps what it built before the failure, and the next section is read.
// The time base (DaneOgolne) is read first; whether or not it reads, the model is then
// emptied and a fresh structure made (one expert, the four criteria groups). The elements
// after it (BazaKalendarzy to Ustawienia) are read when present (a missing one leaves its
// part as the fresh structure has it).
// Within an element that is read, every integer, Boolean, decimal, colour and date-time
// attribute must be present and of its form, or its section fails; a text attribute left
// out is empty. A reference by identifier or name (calendar, workstation, competence
// group, process) that finds nothing fails its section, unless it is empty (no reference).
// The first Ekspert fills the expert a fresh structure holds and each further one adds an
// expert, so that a written data set reads back with as many experts as it had; a period's
// date-time attributes decide its start and end over the integer ones when they name
// another instant (an empty one leaves the integer to decide); an order's date-time that is
// no date falls back on time zero advanced by its integer date.
// Last, whatever the sections gave, the controller switches for alternative machines and
// overlapping of operations are set on, the flow-shop switch and InterfejsMZ off.
//
// Bounds of what a document may ask for (beyond them the section fails): a document of
// at most kNajwiekszyDokumentXMLWlasny bytes; LiczbaTygodni from 0 to 520 (the horizon
// multiplies every cyclic period when a generation expands the calendars); a time unit
// whose arithmetic stays within 64 bits for any 32-bit count (fixed-length units at most
// 2^31 ms a unit, months and years at most 1200 a unit); at most 1000 experts (each
// carries sixteen criteria); and at most four million order processes, order operations
// and order variants over all orders (each order copies the predecessor tree of its
// process).
//
// True only when every section read. Never throws, and no step recurses on the document's
// depth.
bool CzytajDaneXMLWlasne(std::string_view tekst, std::vector<std::string>* komunikaty = nullptr);

// The same from the file at `sciezka`; a file that cannot be read gives false with
// kBladDokumentuXMLWlasnego and changes nothing.
bool WczytajDaneXMLWlasne(const std::string& sciezka, std::vector<std::string>* komunikaty = nullptr);

}  // namespace zorv
