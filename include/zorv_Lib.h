/*
 * zorv_Lib — production-scheduling engine, C interface.
 *
 * The library is loaded by a host (an ERP client) and driven through exactly fourteen
 * exported functions. All state is process-wide: loading the library creates one
 * controller and the global model objects, and they are freed exactly once: when the
 * library is unmapped (dlclose), or at process exit when the host never unloads it.
 * A host may unload and load the library again in the same process. When the last
 * dlclose unmapped the library, the next load starts from a fresh state (no model, no
 * schedules, no parameters, no criteria, no time limit), also when a thread that ran a
 * generation is still alive: the library keeps no per-thread state. A host that reloads
 * passes its input, parameters, criteria and limit again.
 * No export reports failure through its result; problems reach the host as flags and
 * remarks ("Poprawnosc", "Uwagi") inside the output document.
 *
 * Threads. The exports may be called from any thread. The library holds one lock for
 * the whole of every call (except FreePChar and wpd, which touch no state), so calls
 * never overlap: a call made while another one runs - a generation, say - waits until
 * it has returned. Each call therefore sees and leaves a consistent state. What the
 * lock does not give is a sequence: the state is shared by all threads, so another
 * thread's DaneWejscioweJSON, ParametryHarmJSON or Generuj_S may run between two calls
 * of yours. Two threads that plan different data, or use Generuj_S (which releases the
 * input record), must hold a lock of their own around their whole sequence (intake to
 * generation). Unloading and the teardown at process exit wait for a call that is
 * running; do not start calls while the host unloads the library. Calls made at process
 * exit after the teardown do nothing (Generuj_P returns NULL).
 *
 * A generation runs the selected algorithms on several threads of its own (one per core,
 * or "Threads" of "[Scheduling Options]" in ZoRV.ini next to the host's executable; 1: one
 * after the other). They start and end inside the generating export and never call the
 * host; the output does not depend on their number.
 *
 * Text widths on this platform:
 *   - narrow text is UTF-8, zero-terminated (char);
 *   - wide text is UTF-16, zero-terminated (char16_t).
 *
 * Calling order for the JSON interface:
 *   1. DaneWejscioweJSON  once per planning run (replaces the model and all schedules);
 *   2. ParametryHarmJSON  before generation (selects the scheduling rules; persists);
 *   3. KryteriaHarmJSON   after DaneWejscioweJSON (weights reach the expert the intake made);
 *   4. MaksymalnyCzasGenerowania  any time before generation (persists);
 *   5. one of Generuj_S, Generuj_AS, Generuj_P; after Generuj_P, FreePChar on its result.
 * Generuj_S releases the input record at its end, so a further Generuj_S needs a new
 * DaneWejscioweJSON; Generuj_AS and Generuj_P may be repeated on the same model.
 *
 * Input texts are read during the call; the library keeps its own copies.
 */
#ifndef ZORV_LIB_H
#define ZORV_LIB_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#else
#include <uchar.h>
#endif

#ifdef __cplusplus
#define ZORV_NOEXCEPT noexcept
#else
#define ZORV_NOEXCEPT
#endif

#if defined(__GNUC__)
#define ZORV_API __attribute__((visibility("default")))
#else
#define ZORV_API
#endif

/* Input intake. `json` is the input document (type "uStrukturaAPS.TDaneWejsciowe"),
 * UTF-8. Parses it, searches the precedence relations for cycles (a cycle rejects the
 * input: generation then returns a placeholder schedule whose remarks list the cycles),
 * fixes time zero at the moment of the call with a time unit of one minute, rebuilds the
 * whole production model and forces the library-mode settings.
 * Text that cannot be read (not JSON, another document type, an unknown field, a value
 * of the wrong kind ...) rejects the input too: the previous model and schedules are
 * dropped, and until a readable input arrives every generation export returns the
 * placeholder schedule "nie wygenerowany" with Poprawnosc false and the remark
 * "Harmonogram nie został utworzony, ponieważ nie udało się odczytać dokumentu danych
 * wejściowych: " followed by the reader's one-line reason (in English). A null pointer
 * counts as unreadable text. Parameters and the time limit are kept. */
ZORV_API void DaneWejscioweJSON(const char* json) ZORV_NOEXCEPT;

/* Schedule parameters (type "uStrukturaAPS.TParametryHarmonogramu"), UTF-8: which
 * priority rules run and the iterations of the pseudo-random rule. Without a call (or
 * with every rule off) the list rule runs alone. Unreadable text keeps the previous
 * settings. */
ZORV_API void ParametryHarmJSON(const char* json) ZORV_NOEXCEPT;

/* Criteria weights (type "uStrukturaAPS.TKryteriaOcen"), UTF-8. Call after
 * DaneWejscioweJSON. Unreadable text keeps the previous weights. */
ZORV_API void KryteriaHarmJSON(const char* json) ZORV_NOEXCEPT;

/* Time limit of one generation in minutes; 0 or less means none. Persists. The stop
 * comes at the first check after more than `minutes` whole minutes have passed. */
ZORV_API void MaksymalnyCzasGenerowania(int32_t minutes) ZORV_NOEXCEPT;

/* Runs generation and writes the output document (type
 * "uStrukturaAPS.TDaneWyjsciowe"), UTF-16, into *slot, after checking the planned times
 * against the input (the control check). Then releases the input record.
 * `slot` is the host's string variable: it must hold NULL or a text this library put there
 * earlier (through Generuj_S); the library frees that previous text and stores a new
 * allocation, which belongs to the variable. Free the last one with FreePChar.
 * A NULL `slot` runs generation and discards the text. */
ZORV_API void Generuj_S(char16_t** slot) ZORV_NOEXCEPT;

/* As Generuj_S, with UTF-8 text and without the control check; the input record stays.
 * *slot must hold NULL or a text stored by Generuj_AS; free the last one with
 * FreePChar((char16_t*)text) or by passing the slot again. */
ZORV_API void Generuj_AS(char** slot) ZORV_NOEXCEPT;

/* Runs generation and returns the output document (UTF-16) in a new allocation that
 * belongs to the host; pass it exactly once to FreePChar. No control check. */
ZORV_API char16_t* Generuj_P(void) ZORV_NOEXCEPT;

/* Releases a text returned by Generuj_P (or stored by Generuj_S / Generuj_AS).
 * A null pointer is ignored. */
ZORV_API void FreePChar(char16_t* text) ZORV_NOEXCEPT;

/* Paths of the XML file interface, UTF-16; stored as given (a null pointer clears).
 * Aps_wejsciowy names the host's XML exchange file; Aps_wyjsciowy the file that receives
 * the planned times (see PobierzDanePrzezOpenDialog). */
ZORV_API void Aps_wejsciowy(const char16_t* path) ZORV_NOEXCEPT;
ZORV_API void Aps_wyjsciowy(const char16_t* path) ZORV_NOEXCEPT;

/* Loads the model from the file named by Aps_wejsciowy: the host's XML exchange file, the
 * system's own data file (a name ending in ".mro", read with its partner ".mro!"; without
 * the partner nothing is read and the current model is planned), or the system's own XML
 * data file (root element ZORV_XML_dane_we). Then it runs generation
 * (the algorithms selected by ParametryHarmJSON, the weights of KryteriaHarmJSON, the limit
 * of MaksymalnyCzasGenerowania) and writes the planned times of the displayed schedule
 * (the first of the run) as a small XML document:
 *   <?xml version="1.0" encoding="UTF-8"?> <APS> <NumerWersjiXML>1</NumerWersjiXML>, then
 *   per box <Operacja ID=..><Zasob ID=..><DataStart>..</DataStart><DataStop>..</DataStop>
 *   </Zasob></Operacja> (start with setup, end; minutes from DataStart), workstations
 *   first, then workers; operations the host planned are not written.
 * The document goes to the path of Aps_wyjsciowy, replacing the file there. Without that
 * path it goes next to the input under the name with "_out" before the extension
 * ("plant.xml" -> "plant_out.xml"), only when no such file exists: the headless library
 * never replaces a file no one named.
 * When no input path is set, or the file does not exist, a file would be picked in an
 * open-file dialog; in library mode there is no user to ask, so the dialog answers
 * "cancelled" and the call returns without reading or generating anything. A file that
 * cannot be used (not XML, a missing element, a value that is not an integer, DataStart
 * in no known form, relations in a cycle, an own data file that does not read, an own XML
 * data file with a part that does not read) is not generated and nothing is written; the generation
 * exports then return the "nie wygenerowany" document whose notes give the reason. */
ZORV_API void PobierzDanePrzezOpenDialog(void) ZORV_NOEXCEPT;

/* Information window of the interactive face. The library is headless: nothing is
 * shown and the result is always 1 (the window's "OK" result). */
ZORV_API int32_t ShowAboutForm(void) ZORV_NOEXCEPT;

/* Test export: the interactive face shows a message box here. The library is headless:
 * nothing is shown and the result is always 1 (the "OK" answer). */
ZORV_API int32_t Po(void) ZORV_NOEXCEPT;

/* Test export: returns the constant text "wynik działania funkcji z biblioteki DLL"
 * (UTF-16). The same static pointer on every call; never free it. */
ZORV_API const char16_t* wpd(void) ZORV_NOEXCEPT;

#ifdef __cplusplus
}
#endif

#endif /* ZORV_LIB_H */
