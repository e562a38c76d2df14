// The JSON text form of the exchange records: every record is {"type","id","fields"},
// every list a "JSONSerializer.TSTObjectList" envelope, objects numbered depth first,
// no whitespace. Reading accepts standard JSON with members in any order and fails as a
// whole (no partial tree) on anything that does not fit.
#pragma once

#include <cstddef>
#include <memory>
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

// Readers: the record tree, or nullptr with *blad filled (when given).
std::unique_ptr<TDaneWejsciowe> CzytajDaneWejsciowe(std::string_view tekst, Blad* blad = nullptr);
std::unique_ptr<TParametryHarmonogramu> CzytajParametry(std::string_view tekst, Blad* blad = nullptr);
std::unique_ptr<TKryteriaOcen> CzytajKryteria(std::string_view tekst, Blad* blad = nullptr);
std::unique_ptr<TDaneWyjsciowe> CzytajDaneWyjsciowe(std::string_view tekst, Blad* blad = nullptr);

}  // namespace zorv::json
