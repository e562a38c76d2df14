// The own data file: a whole planning data set (time base, calendars, setup matrices,
// resources, competence groups, workers, technological processes, production orders,
// experts, criteria groups and the main settings) kept as a pair of files written and read
// together:
//   - the text file at path P, one value per line (UTF-8, lines ended by "\n"; "\r\n" is
//     read too);
//   - the number file at P + "!", 32-bit signed little-endian integers without separators.
// Every value goes to one of the two, in one fixed order that interleaves them, so a reader
// consumes both in step. The writer writes version 49; the reader reads every version from
// 1 to 49 (a newer file is read as version 49), taking the fields each version had and
// leaving the rest at their defaults.
//
// Value forms of the text file: Booleans "-1" / "0" (read: also "1", "true", "false" in any
// case); date-times "yyyy-mm-dd hh:nn:ss", the time left out at exactly midnight; decimals
// with "." always (read: "." or ","), so a data set reads back on any machine whatever its
// regional settings; colours "#RRGGBB" (read: also a decimal number). Carriage returns and
// line feeds are removed from every written text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zorv {

// The version the writer writes.
inline constexpr int32_t kWersjaPlikuDanych = 49;

// The two files of a data set as bytes.
struct PlikDanych {
    std::string tekst;   // the text file
    std::string liczby;  // the number file (4 bytes per value)
};

// The data set of the library's current state (calendar base, production system and
// program, criteria base, controller settings) in the version-49 form.
PlikDanych ZapiszDanePlikuDanych();

// What a load did.
struct WynikOdczytuPlikuDanych {
    bool ok = false;        // false: the load failed (the model holds what was read)
    int32_t wersja = 0;     // the version the file declares
    std::string blad;       // why it failed, naming the position in both files
    std::vector<std::string> komunikaty;  // messages of parts that failed alone (calendars,
                                          // the order-structure mismatch)
};

// Reads a data set into a freshly created model structure of the library's state. The
// settings file is read in full first (as the interactive face does). Calendar parts
// that fail end alone with their message; any other failure ends the load (ok false) with
// the position in both files. Never allocates from an unchecked count: every count is
// bounded by what the files still hold.
WynikOdczytuPlikuDanych CzytajDanePlikuDanych(std::string_view tekst, std::string_view liczby);

// Writes the pair at `sciezka` and `sciezka` + "!", replacing existing files (each
// written to a temporary file in the same folder and then renamed, so a failed save never
// leaves a half-written data set in place). False with `blad` set on a failure.
bool ZapiszPlikDanych(const std::string& sciezka, std::string* blad = nullptr);

// Loads the pair at `sciezka`. When the text file or its "!" partner does not exist,
// nothing is read and the result is ok (the model is left as it was).
WynikOdczytuPlikuDanych WczytajPlikDanych(const std::string& sciezka);

}  // namespace zorv
