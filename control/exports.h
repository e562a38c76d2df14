// In-process faces of two exports, for a program linked with the engine (the CLI): the
// same work under the same lock as the C exports, without parsing again a document the
// caller has already read, and without the UTF-16 round trip of the result.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace zorv {

struct TDaneWejsciowe;
struct TDaneWyjsciowe;

// DaneWejscioweJSON for an input document already read into records (json::CzytajDaneWejsciowe):
// the intake is the one the export runs after its own reading. A null record is taken
// like an unreadable document. Does nothing before load and after unload.
void DaneWejscioweZRekordow(std::unique_ptr<TDaneWejsciowe> dane) noexcept;

// Generuj_S with the document handed to `ujscie` in pieces as it is written (never held
// whole) and, with `rekord`, the record it was written from. False when the library is not
// loaded or the output could not be made; *przekazano (when given) tells whether the sink
// took every piece.
bool GenerujSprawdzone(const std::function<bool(std::string_view)>& ujscie, std::unique_ptr<TDaneWyjsciowe>* rekord,
                       bool* przekazano = nullptr) noexcept;

}  // namespace zorv
