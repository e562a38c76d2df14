// The JSON text form of the exchange records: every record is {"type","id","fields"},
// every list a "JSONSerializer.TSTObjectList" envelope, objects numbered depth first,
// no whitespace. Reading accepts standard JSON with members in any order and fails as a
// whole (no partial tree) on anything that does not fit.
//
// Writing (exactly): each record is {"type":"uStrukturaAPS.<Name>","id":N,"fields":{...}}
// with every field in declaration order (exchange/records_eq.h holds the field tables); a List
// is {"type":"JSONSerializer.TSTObjectList","id":N,"fields":{"OwnsObject":b,"Items":[...]}}.
// Objects are numbered 1, 2, 3 ... in the order they are opened (a record before its fields,
// an envelope before its items). Integer: plain number; Currency: CurrencyToString; Boolean:
// true/false; an absent record-typed field: null; an absent List: no member at all (it reads
// back as absent); a null item pointer inside a list: skipped. In strings backslash, double
// quote, LF and CR become "/u005C", "/u0022", "/u000A", "/u000D" (slash, not backslash: the
// host's converter does so); every other byte is copied as it is, so the text never holds a
// backslash. No whitespace anywhere. The records never share, so "ref" is never written.
// Currency keeps at most 15 significant digits in writing (CurrencyToString), so values with
// more do not read back exactly; the extremes (|raw| from 9223372036854775000 up) even round past
// the Currency range and fail to read.
//
// Reading:
// - The text is standard JSON (UTF-8), read by our own one-pass scanner (exchange/json_scan.h);
//   any text it does not take goes to nlohmann's iterative parser, which reads it the same
//   way or names the error (so messages are nlohmann's). Besides,
//   raw control characters inside strings are taken as themselves, because the writer leaves
//   them raw (so reading any written text succeeds). "/uXXXX" is plain text to the reader:
//   a text with one of the four replaced characters does not read back equal.
// - Nesting deeper than 512 containers fails with ZaGleboko: in the text (checked while
//   parsing, before anything recurses) and in the tree read, measured as it would be written
//   (so refs cannot expand past it, and whatever is read can be written and read again).
//   Neither reading, nor freeing, nor comparing the result recurses deeper than that.
// - An object with "id" is a new record: "type" must be present and name one of the 17
//   records or the envelope (else NieznanyTyp), "fields" must be an object; "id" may be any
//   JSON value, ids must be unique in the document (whole numbers compare by value, so 7 and
//   7.0 are the same id); a duplicate fails with ZlaStruktura.
// - An object without "id" must have "ref" naming an id anywhere in the document (earlier
//   or later); it stands for a deep copy of that record. Optional "type" must agree with the
//   referenced record. A dangling ref, a ref to a record that contains it (a cycle), an object
//   with neither id nor ref, or a ref object with "fields" fail with ZlaStruktura; so does a
//   document whose refs would expand to more than 4 x (its records) + 1,000,000 records.
// - Record objects take only the members type, id, fields (ref objects: type, ref); any
//   other, or one given twice, is ZlaStruktura. Members come in any order, at every level.
// - Field names are matched exactly, with regard to letter case, as the host writes them.
//   A member of "fields" that is no field of the record is NieznanePole; a field given twice
//   is ZlaStruktura; a field without a member keeps its zero value (0, false, "", no record,
//   no list; an envelope without "OwnsObject" has OwnsObject false).
// - null is accepted for a record-typed field and for a List field and means absent; null
//   for "Items" means no items. Anywhere else null is ZlaWartosc.
// - A value of the wrong JSON kind or record type for its field is ZlaWartosc; so are list
//   items that are not records of the list's element type.
// - Integer: a whole number within the 32-bit range; a fraction of zeros (5.0, 5e0) is
//   accepted, 5.5 or 3e10 is not. Currency: the number's decimal text is converted exactly;
//   digits past the fourth decimal are rounded half to even; beyond the 64-bit count of
//   ten-thousandths (+-922337203685477.5807) it is ZlaWartosc. A number beyond the range of
//   a double (1e400) stops the parse and is ZlaWartosc with its position.
// - Boolean: only true/false. Text: only strings.
// - The top-level value must be a record of the type the reader expects; another record
//   type or a value that is no record object is ZlyTypDokumentu (an unknown type name is
//   NieznanyTyp).
// - Blad::opis is one English line naming the problem and where it is (field, record type
//   and id); Blad::pozycja is the byte offset for NieJSON, for a too deep text and for a number
//   beyond the range of a double, otherwise 0. *blad is written only on failure.
// - Time and memory are linear in the text (a flat DOM of 16 bytes per value plus the bytes
//   of strings, no copy of the text unless it holds raw control characters in strings). Running out of memory
//   throws std::bad_alloc; nothing else throws.
#pragma once

#include <cstddef>
#include <memory>
#include <functional>
#include <string>
#include <string_view>

#include "exchange/records.h"

namespace zorv::json {

// Why a text could not be read.
enum class RodzajBledu {
    NieJSON,        // not JSON at all (position set)
    ZlyTypDokumentu,  // the top-level record is not the one expected
    NieznanyTyp,    // an unknown "type" name
    NieznanePole,   // a member of "fields" that is no field of the record
    ZlaWartosc,     // a value that does not fit its field (kind or range)
    ZlaStruktura,   // missing "type"/"fields", duplicate id, dangling "ref", neither id nor ref ...
    ZaGleboko,      // nesting deeper than the reader accepts
};

struct Blad {
    RodzajBledu rodzaj = RodzajBledu::NieJSON;
    std::string opis;      // one line naming the problem, in English, for the CLI
    size_t pozycja = 0;    // byte offset for NieJSON
};

// Writers: the exact document text (UTF-8).
std::string Zapisz(const TDaneWejsciowe& r);
std::string Zapisz(const TParametryHarmonogramu& r);
std::string Zapisz(const TKryteriaOcen& r);
std::string Zapisz(const TDaneWyjsciowe& r);
// Where a writer hands its text in pieces; false when a piece could not be taken (the
// writer then makes the rest without handing it on).
using UjscieTekstu = std::function<bool(std::string_view)>;
// The same text as Zapisz, handed to `ujscie` in pieces of about a megabyte as it is made,
// never held whole; false when the sink refused a piece.
bool Zapisz(const TDaneWyjsciowe& r, const UjscieTekstu& ujscie);

// Readers: the record tree, or nullptr with *blad filled (when given).
std::unique_ptr<TDaneWejsciowe> CzytajDaneWejsciowe(std::string_view tekst, Blad* blad = nullptr);
std::unique_ptr<TParametryHarmonogramu> CzytajParametry(std::string_view tekst, Blad* blad = nullptr);
std::unique_ptr<TKryteriaOcen> CzytajKryteria(std::string_view tekst, Blad* blad = nullptr);
std::unique_ptr<TDaneWyjsciowe> CzytajDaneWyjsciowe(std::string_view tekst, Blad* blad = nullptr);

namespace detail {
// Test hook: the readers take a plain JSON text with their own scanner and hand any other
// to nlohmann's parser. True when the scanner declined `tekst` (*przeczytane false) or read
// it into exactly what nlohmann's parser reads.
bool SzybkieCzytanieZgodne(std::string_view tekst, bool* przeczytane = nullptr);
}  // namespace detail

}  // namespace zorv::json
