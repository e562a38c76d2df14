// Process-wide objects of the library: the controller and the global model objects.
// They are created when the library is loaded (InitLibrary) and freed at unload or at
// process exit (ShutdownLibrary, the only place that frees them); everything else is
// owned by them. Nothing here locks: the exports serialise every call that reaches them.
#pragma once

#include <memory>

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
};

// Creates the process-wide objects in load order (controller, then calendar base,
// production system, production program, history, algorithm base, ant buffer, reaction
// base, criteria base, event table) and reads the owner settings. Safe to call again:
// a second call first shuts the previous state down.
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

// Process-wide pseudo-random generator, seeded from the clock at load.
// Random(n) is uniform in 0 .. n-1 (0 when n <= 0).
int Random(int n);
void RandomSeed(unsigned long long seed);

}  // namespace zorv
