// In-process faces of two exports, for a program linked with the engine (the CLI): the
// same work under the same lock as the C exports, without parsing again a document the
// caller has already read, and without the UTF-16 round trip of the result.
#pragma once

#include <memory>
#include <string>

namespace zorv {

struct TDaneWejsciowe;
struct TDaneWyjsciowe;

// DaneWejscioweJSON for an input document already read into records (json::CzytajDaneWejsciowe):
// the intake is the one the export runs after its own reading. A null record is taken
// like an unreadable document. Does nothing before load and after unload.
void DaneWejscioweZRekordow(std::unique_ptr<TDaneWejsciowe> dane) noexcept;

// Generuj_S with the output document as UTF-8 text in `wynik` and, with `rekord`, as the
// record it was written from; false (both unchanged) when the library is not loaded or the
// output could not be made.
bool GenerujSprawdzone(std::string& wynik, std::unique_ptr<TDaneWyjsciowe>* rekord = nullptr) noexcept;

}  // namespace zorv
