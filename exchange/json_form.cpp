/*
 * Each writer returns the empty JSON object "{}" for any record, and each reader returns nullptr
 * for any text, so no record tree is ever built from a document here.
 */
#include "exchange/json_form.h"

namespace zorv::json {

std::string Zapisz(const TDaneWejsciowe&) { return "{}"; }
std::string Zapisz(const TParametryHarmonogramu&) { return "{}"; }
std::string Zapisz(const TKryteriaOcen&) { return "{}"; }
std::string Zapisz(const TDaneWyjsciowe&) { return "{}"; }

// The Blad pointer is never written, so a caller's Blad keeps whatever it held before the call.
std::unique_ptr<TDaneWejsciowe> CzytajDaneWejsciowe(std::string_view, Blad*) { return nullptr; }
std::unique_ptr<TParametryHarmonogramu> CzytajParametry(std::string_view, Blad*) { return nullptr; }
std::unique_ptr<TKryteriaOcen> CzytajKryteria(std::string_view, Blad*) { return nullptr; }
std::unique_ptr<TDaneWyjsciowe> CzytajDaneWyjsciowe(std::string_view, Blad*) { return nullptr; }

}  // namespace zorv::json
