// In-process faces of the exports for a program linked with the engine (the CLI): the same
// work under the same lock as the C exports, without parsing again a document the caller has
// already read, without the UTF-16 round trip of the result, and with settings the parameter
// document cannot carry.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

// Selection of the algorithms by the names their schedules carry ("List", "revList", "minPR",
// "maxPR", "EDD", "LDD", "LPT", "SPT", "Gupta", "Palmer", "ListOP", "Random", "RandomOP",
// "Mrowkowy", "MZ", "Poprawa"), in place of the parameter document's switches; call it after
// ParametryHarmJSON. Returns the first name it does not know (nothing is changed then), or
// an empty text. "Random" and "RandomOP" are one switch with two forms: naming both is refused
// with the text "Random+RandomOP".
std::string WybierzAlgorytmy(const std::vector<std::string>& nazwy) noexcept;
// The names WybierzAlgorytmy knows, in its order.
const std::vector<std::string>& NazwyAlgorytmow();
// What WybierzAlgorytmy would refuse in `nazwy`: the first unknown name, or "Random+RandomOP";
// an empty text when it would take them. Changes nothing (a caller may check before it reads
// its documents).
std::string BladNazwAlgorytmow(const std::vector<std::string>& nazwy);
// Iterations of the searching algorithms (Random, RandomOP, Mrowkowy and MZ; 0: until the
// time limit, or the default count).
void LiczbaIteracji(int32_t n) noexcept;
// A time limit of the generation in milliseconds, finer than MaksymalnyCzasGenerowania
// (0: back to the minutes).
void LimitCzasuMs(int64_t ms) noexcept;
// What the searches of the running generation have done so far, for a progress display on
// another thread while a generation runs (it takes only the progress buffer's lock): the
// schedules scored, the best score and the makespan of that schedule (-1 when unknown).
struct PostepPoszukiwania {
    size_t zbudowane = 0;
    double najlepsza = 0;
    int32_t cmax = -1;
};
PostepPoszukiwania PostepPoszukiwan() noexcept;
// The comparative score (criteria, best highest) of every schedule of the last generation, in
// the order of the output document.
std::vector<double> OcenyHarmonogramow() noexcept;

}  // namespace zorv
