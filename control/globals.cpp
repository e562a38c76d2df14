#include "control/globals.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <random>
#include <stdexcept>

#include "control/controller.h"
#include "engine/harm.h"
#include "engine/schedule.h"
#include "knowledge/algorithms.h"
#include "knowledge/criteria.h"
#include "knowledge/events.h"
#include "knowledge/history.h"
#include "model/calendars.h"
#include "model/production_program.h"
#include "model/production_system.h"

namespace zorv {

namespace {
std::unique_ptr<Globals> g_globals;
std::optional<unsigned long long> g_startSeed;

// The start seed: the one set in code, else ZORV_SEED when it holds a whole decimal number,
// else the clock.
unsigned long long StartSeed() {
    if (g_startSeed) return *g_startSeed;
    if (const char* env = std::getenv("ZORV_SEED")) {
        char* end = nullptr;
        errno = 0;
        unsigned long long v = std::strtoull(env, &end, 10);
        if (*env && end && *end == 0 && errno == 0) return v;
    }
    return static_cast<unsigned long long>(std::chrono::system_clock::now().time_since_epoch().count());
}
std::mt19937_64& Rng() {
    static std::mt19937_64 rng(
        static_cast<unsigned long long>(std::chrono::system_clock::now().time_since_epoch().count()));
    return rng;
}
}  // namespace

Globals::Globals() = default;

Globals::~Globals() {
    // Free in the reverse of the creation order: schedules reference the model, the
    // model's break boxes reference the program's counters.
    tablicaZdarzen.reset();
    bazaKryteriow.reset();
    bazaReakcji.reset();
    bufor.reset();
    bazaAlgorytmow.reset();
    historia.reset();
    programProdukcji.reset();
    systemProdukcyjny.reset();
    bazaKalendarzy.reset();
    os.reset();
}

void InitLibrary() {
    if (g_globals) ShutdownLibrary();
    RandomSeed(StartSeed());
    g_globals = std::make_unique<Globals>();
    g_globals->TrybBiblioteki = true;
    g_globals->os = std::make_unique<O_S>();
    g_globals->os->KonstruktoryQMX();
    g_globals->os->Wlasciciel = OpenINI_0(SettingsFilePath());
    g_globals->os->UstawieniaINI.CzasProporcjonalnyDoLiczbyZasobow_ObcinanieCzasowDoNajszybszejGrupy = false;
}

void ShutdownLibrary() { g_globals.reset(); }

bool LibraryInitialised() { return g_globals != nullptr; }

Globals& G() {
    if (!g_globals) throw std::logic_error("library not initialised");
    return *g_globals;
}
O_S& OS() { return *G().os; }
TBazaKalendarzy& BazaKalendarzy() { return *G().bazaKalendarzy; }
TSystemProdukcyjny& SystemProdukcyjny() { return *G().systemProdukcyjny; }
TProgramProdukcji& ProgramProdukcji() { return *G().programProdukcji; }
THistoriaRS& Historia() { return *G().historia; }
TBazaAlgorytmow& BazaAlgorytmow() { return *G().bazaAlgorytmow; }
BUFOR& Bufor() { return *G().bufor; }
TBazaReakcji& BazaReakcji() { return *G().bazaReakcji; }
TBaza_Kryteriow& BazaKryteriow() { return *G().bazaKryteriow; }
TTablicaZdarzen& TablicaZdarzen() { return *G().tablicaZdarzen; }

int Random(int n) {
    if (n <= 0) return 0;
    std::uniform_int_distribution<int> d(0, n - 1);
    return d(Rng());
}

void RandomSeed(unsigned long long seed) { Rng().seed(seed); }

void SetStartSeed(std::optional<unsigned long long> seed) { g_startSeed = seed; }

}  // namespace zorv
