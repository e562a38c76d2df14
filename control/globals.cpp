#include "control/globals.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <random>
#include <stdexcept>

#include "control/controller.h"
#include "engine/harm.h"
#include "engine/planning_context.h"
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

// Storage of the process-wide state. It runs no destructor of its own: ShutdownLibrary is
// the one place that frees the state. A static owner with a destructor would free it a
// second time when the process exits, after (or before) the library's unload has done so.
union GlobalsSlot {
    constexpr GlobalsSlot() : p() {}
    ~GlobalsSlot() {}
    std::unique_ptr<Globals> p;
};
constinit GlobalsSlot g_slot;

std::optional<unsigned long long> g_startSeed;
std::optional<int32_t> g_watki;

// The start seed: the one set in code, else ZORV_SEED when it holds a whole decimal number,
// else "Seed" of the settings file's "Scheduling Options", else the clock.
unsigned long long StartSeed() {
    if (g_startSeed) return *g_startSeed;
    if (const char* env = std::getenv("ZORV_SEED")) {
        char* end = nullptr;
        errno = 0;
        unsigned long long v = std::strtoull(env, &end, 10);
        if (*env && end && *end == 0 && errno == 0) return v;
    }
    if (std::optional<unsigned long long> z = CzytajZiarno(SettingsFilePath())) return *z;
    return static_cast<unsigned long long>(std::chrono::system_clock::now().time_since_epoch().count());
}
}  // namespace

namespace {
void WypelnijKontekst(KontekstPlanowania& k) {
    Globals& g = G();
    const O_S& os = *g.os;
    k.UstawieniaINI = os.UstawieniaINI;
    k.UstawieniaINI_MZ = os.UstawieniaINI_MZ;
    k.Czas = static_cast<const PodstawaCzasu&>(os);
    k.Teraz = g.tablicaZdarzen ? g.tablicaZdarzen->czas_ : 0;
    k.WymusBackward = os.Force_backward;
    k.TrybBiblioteki = g.TrybBiblioteki;
    k.RozmiarListyH = std::max<int32_t>(1, os.RozmiarListyH);
    k.LimitCzasu = os.LimitCzasuWMs() > 0;
    k.Program = g.programProdukcji.get();
    k.System = g.systemProdukcyjny.get();
    k.Kalendarze = g.bazaKalendarzy.get();
    k.Obsluga = g.os.get();
}

// The context of a schedule that has none of its own: the library's current state, read
// anew on every call so that a change of the settings shows at once.
const KontekstPlanowania& KontekstZastepczy() {
    static const KontekstPlanowania pusty;
    if (!g_slot.p) return pusty;
    Globals& g = *g_slot.p;
    if (!g.kontekstZastepczy) g.kontekstZastepczy = std::make_unique<KontekstPlanowania>();
    WypelnijKontekst(*g.kontekstZastepczy);
    return *g.kontekstZastepczy;
}
}  // namespace

std::shared_ptr<KontekstPlanowania> KontekstBiblioteki() {
    auto k = std::make_shared<KontekstPlanowania>();
    WypelnijKontekst(*k);
    return k;
}

Globals::Globals() = default;

Globals::~Globals() {
    // Free in the reverse of the creation order: schedules reference the model, the
    // model's break boxes reference the program's counters.
    kontekstZastepczy.reset();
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
    if (g_slot.p) ShutdownLibrary();
    RandomSeed(StartSeed());
    g_slot.p = std::make_unique<Globals>();
    THarm_RS::KontekstZastepczy = &KontekstZastepczy;
    g_slot.p->TrybBiblioteki = true;
    g_slot.p->os = std::make_unique<O_S>();
    g_slot.p->os->KonstruktoryQMX();
    g_slot.p->os->Wlasciciel = OpenINI_0(SettingsFilePath());
    g_slot.p->os->UstawieniaINI.LiczbaWatkow = g_watki ? *g_watki : CzytajLiczbeWatkow(SettingsFilePath());
    g_slot.p->os->UstawieniaINI.CzasProporcjonalnyDoLiczbyZasobow_ObcinanieCzasowDoNajszybszejGrupy = false;
}

void ShutdownLibrary() {
    // Detach first, then free: while the objects are destroyed the library already counts
    // as not initialised, so nothing reaches the half-freed state through G().
    std::unique_ptr<Globals> alt = std::move(g_slot.p);
    alt.reset();
}

bool LibraryInitialised() { return g_slot.p != nullptr; }

Globals& G() {
    if (!g_slot.p) throw std::logic_error("library not initialised");
    return *g_slot.p;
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

void SetStartSeed(std::optional<unsigned long long> seed) { g_startSeed = seed; }

void SetThreadCount(std::optional<int32_t> threads) {
    if (threads) threads = std::max<int32_t>(0, *threads);
    g_watki = threads;
    if (g_slot.p && g_slot.p->os)
        g_slot.p->os->UstawieniaINI.LiczbaWatkow = g_watki ? *g_watki : CzytajLiczbeWatkow(SettingsFilePath());
}

}  // namespace zorv
