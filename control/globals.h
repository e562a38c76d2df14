// Process-wide objects of the library: the controller and the global model objects.
// They are created when the library is loaded (InitLibrary) and freed at unload or at
// process exit (ShutdownLibrary, the only place that frees them); everything else is
// owned by them. Nothing here locks: the exports serialise every call that reaches them.
#pragma once

#include <memory>
#include <optional>

#include "util/random.h"

namespace zorv {

struct O_S;
class TBazaKalendarzy;
class TSystemProdukcyjny;
class TProgramProdukcji;
class THistoriaRS;
class TBazaAlgorytmow;
class BUFOR;
class TBazaReakcji;
class TBaza_Kryteriow;
class TTablicaZdarzen;
struct KontekstPlanowania;

struct Globals {
    Globals();
    ~Globals();
    bool TrybBiblioteki = true;  // library mode: nothing interactive, no diagnostic files
    std::unique_ptr<O_S> os;
    std::unique_ptr<TBazaKalendarzy> bazaKalendarzy;
    std::unique_ptr<TSystemProdukcyjny> systemProdukcyjny;
    std::unique_ptr<TProgramProdukcji> programProdukcji;
    std::unique_ptr<THistoriaRS> historia;
    std::unique_ptr<TBazaAlgorytmow> bazaAlgorytmow;
    std::unique_ptr<BUFOR> bufor;
    std::unique_ptr<TBazaReakcji> bazaReakcji;
    std::unique_ptr<TBaza_Kryteriow> bazaKryteriow;
    std::unique_ptr<TTablicaZdarzen> tablicaZdarzen;
    // Refreshed on every read by a schedule that has no context of its own.
    std::unique_ptr<KontekstPlanowania> kontekstZastepczy;
};

// Creates the process-wide objects in load order (controller, then calendar base,
// production system, production program, history, algorithm base, ant buffer, reaction
// base, criteria base, event table), reads the owner settings and seeds the generator
// (see SetStartSeed). Safe to call again: a second call first shuts the previous state
// down, so InitLibrary is also the reset to the state right after loading. Every
// process-wide object is created anew: no input record, model, schedule, note, parameter,
// weight or time limit of earlier calls survives it. Apart from these objects the library
// keeps only the generator (reseeded here) and the dialog layer (stateless when headless).
// The fuzz harnesses call it before every execution so that each input runs alone.
void InitLibrary();
// Frees every process-wide object; afterwards LibraryInitialised() is false and
// InitLibrary may build a fresh state. Does nothing when nothing is loaded.
void ShutdownLibrary();
bool LibraryInitialised();

// Accessors; valid between InitLibrary and ShutdownLibrary.
Globals& G();
O_S& OS();
TBazaKalendarzy& BazaKalendarzy();
TSystemProdukcyjny& SystemProdukcyjny();
TProgramProdukcji& ProgramProdukcji();
THistoriaRS& Historia();
TBazaAlgorytmow& BazaAlgorytmow();
BUFOR& Bufor();
TBazaReakcji& BazaReakcji();
TBaza_Kryteriow& BazaKryteriow();
TTablicaZdarzen& TablicaZdarzen();

// The planning context of the library's current state: a snapshot of the controller's
// settings and time base, the event table's "now", the global model, and the controller as
// the side of the run (stop token, progress, log). The controller makes one per generation.
std::shared_ptr<KontekstPlanowania> KontekstBiblioteki();

// The pseudo-random generator (util/random.h) is seeded by InitLibrary, from the clock
// unless a start seed is set.

// Seed hook: with a start seed set, every later InitLibrary seeds the generator with it
// instead of the clock, so that a run replays exactly (the pseudo-random rule picks the same
// orders). std::nullopt returns to the clock. When no start seed is set in code, the
// environment variable ZORV_SEED (a decimal number) read by InitLibrary does the same; it
// lets a finding replay through the shared library or the CLI.
void SetStartSeed(std::optional<unsigned long long> seed);

// Thread-count hook: how many algorithms of a generation run at once (0: as many as the
// machine has cores). Without it InitLibrary takes "Threads" of the settings file's
// "Scheduling Options" (0 when absent); with it every later InitLibrary and the current
// state use this count. std::nullopt returns to the settings file. The CLI's --threads.
void SetThreadCount(std::optional<int32_t> threads);

}  // namespace zorv
