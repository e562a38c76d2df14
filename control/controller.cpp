/*
 * Runs the library's one controller. It keeps the time base and copies every change of it into the
 * model held in the global state. It writes the run log, stamping each entry with the time since
 * the previous one, and enforces the generation's time limit by a check polled at the engine's
 * cooperative points. It also builds and empties the global model objects and drives generation as
 * a fixed sequence of steps. The log, the progress texts and the stop check share one recursive
 * mutex. KonstruktoryQMX must run before anything reaches the global objects.
 */
#include "control/controller.h"

#include <algorithm>
#include <cmath>

#include "control/globals.h"
#include "control/file_interface.h"
#include "engine/harm.h"
#include "engine/schedule.h"
#include "control/intake.h"
#include "exchange/json_form.h"
#include "exchange/records.h"
#include "knowledge/algorithms.h"
#include "knowledge/criteria.h"
#include "knowledge/events.h"
#include "knowledge/history.h"
#include "model/calendars.h"
#include "model/production_program.h"
#include "model/production_system.h"

namespace zorv {

// The order of the two instants does not matter, since the difference is made positive. For
// 90,061,001 ms, days is 1 and rest is 3,661,001 ms, which is formatted as the clock time
// 01:01:01.001 after "1,".
std::string ElapsedText(DateTime from, DateTime to) {
    int64_t ms = DateTimeToMs(to) - DateTimeToMs(from);
    if (ms < 0) ms = -ms;
    int64_t days = ms / MsPerDay;
    int64_t rest = ms % MsPerDay;
    return std::to_string(days) + "," + FormatClock(MsToDateTime(rest));
}

O_S::O_S() : Clock(&NowDateTime) {
    // Starting LogDT at construction makes the first stamped entry measure from the moment the
    // controller was made.
    LogDT = Clock();
}

O_S::~O_S() = default;

// ---------------------------------------------------------------- time base

// The model converts its integer times and dates with its own copy of the time base:
// every change here goes to the calendar base, the production system and the program of
// the library's state, so that the two never differ.
void O_S::PrzekazPodstaweCzasuDoModelu() const {
    // Does nothing unless the library is initialised and this object is the global controller, so
    // a separate controller never writes into the shared model. Nothing is copied while any of the
    // three containers is missing, as before KonstruktoryQMX has run.
    if (!LibraryInitialised() || G().os.get() != this) return;
    Globals& g = G();
    if (!g.bazaKalendarzy || !g.systemProdukcyjny || !g.programProdukcji) return;
    SkladnikiModelu{*g.bazaKalendarzy, *g.systemProdukcyjny, *g.programProdukcji}.UstawPodstaweCzasu(*this);
}

void O_S::SetCzasZero(DateTime dt) {
    // Milliseconds are dropped, so the zero is a whole second, and the model receives that same
    // truncated value.
    czas_zero = DropMilliseconds(dt);
    PrzekazPodstaweCzasuDoModelu();
}

void O_S::SetJednostkaCzasu(const J_C& u) {
    jedn_czasu = u;
    PrzekazPodstaweCzasuDoModelu();
}


// ---------------------------------------------------------------- run log

std::string O_S::Stamp(DateTime now, DateTime from) {
    return FormatStamp(now) + " " + " (+ " + ElapsedText(from, now);
}

void O_S::LogAddText(const std::string& s) {
    if (!Log_Rejestracja) return;
    std::lock_guard<std::recursive_mutex> lock(obsluga_);
    Log.push_back(s);
}

void O_S::LogAddTime(const std::string& s) {
    if (!Log_Rejestracja) return;
    std::lock_guard<std::recursive_mutex> lock(obsluga_);
    // One reading of the clock: the stamp and the new LogDT are the same instant.
    DateTime now = Clock();
    // The stamp shows the time since the previous stamped entry, and LogDT then moves to now, so
    // consecutive entries give the length of each step.
    Log.push_back(Stamp(now, LogDT) + ")   " + s);
    LogDT = now;
}

void O_S::LogAddTime_2(const std::vector<std::string>& lines) {
    if (!Log_Rejestracja) return;
    std::lock_guard<std::recursive_mutex> lock(obsluga_);
    DateTime now = Clock();
    // One stamp heads the block and the lines after it go in unstamped, so they all share that one
    // elapsed time.
    Log.push_back(Stamp(now, LogDT) + "):");
    for (const auto& l : lines) Log.push_back(l);
    LogDT = now;
}

void O_S::LogAddRoznica(DateTime dt0, const std::string& s) {
    if (!Log_Rejestracja) return;
    std::lock_guard<std::recursive_mutex> lock(obsluga_);
    // Measures from the dt0 the caller gives and leaves LogDT untouched, so a total duration can
    // be logged without disturbing the step-to-step timing.
    Log.push_back(Stamp(Clock(), dt0) + ") - " + s);
}

void O_S::LogSetDTNow() {
    if (!Log_Rejestracja) return;
    std::lock_guard<std::recursive_mutex> lock(obsluga_);
    LogDT = Clock();
}

// ---------------------------------------------------------------- stop timer

void O_S::PunktKontrolny() { ProcessMessages(); }

int64_t O_S::PozostalyCzasMs() const {
    std::lock_guard<std::recursive_mutex> lock(obsluga_);
    const int64_t limit = LimitCzasuWMs();
    // -1 means no limit is running, and 0 reports a generation already stopped by the limit.
    // Otherwise the remaining time is clamped at 0: with a 60000 ms limit and 45000 ms elapsed,
    // the result is 15000.
    if (!stopTimerEnabled || limit <= 0) return Stop && StopPrzedCzasem ? 0 : -1;
    const int64_t uplynelo = DateTimeToMs(Clock()) - DateTimeToMs(CzasRozpoczeciaObliczen);
    return std::max<int64_t>(0, limit - uplynelo);
}

void O_S::Postep(const std::string& co) {
    std::lock_guard<std::recursive_mutex> lock(obsluga_);
    CoJestTerazWykonywane = co;
}

void O_S::PostepSzczegoly(const std::string& co) {
    std::lock_guard<std::recursive_mutex> lock(obsluga_);
    CoJestTerazWykonywane_szczegoly = co;
}

void O_S::ProcessMessages() {
    // With the timer off the call returns before locking, so checkpoints outside a limited
    // generation cost next to nothing.
    if (!stopTimerEnabled) return;
    std::lock_guard<std::recursive_mutex> lock(obsluga_);
    int64_t now = DateTimeToMs(Clock());
    // The timer looks every tenth of a second (at the engine's checkpoints), so that a limit
    // of a few seconds holds to within a fraction of one.
    if (lastStopCheckMs_ >= 0 && now - lastStopCheckMs_ < 100) return;
    // lastStopCheckMs_ starts at -1, so the first call after construction checks at once.
    // GenerujHarmonogramy sets it to the start time, so the first check of a generation comes at
    // least 100 ms after the start.
    lastStopCheckMs_ = now;
    StopTimerCheck();
}

void O_S::StopTimerCheck() {
    const int64_t limit = LimitCzasuWMs();
    if (limit <= 0) return;
    int64_t ms = DateTimeToMs(Clock()) - DateTimeToMs(CzasRozpoczeciaObliczen);
    // The limit holds once the time given has passed (whole minutes counted after their
    // end would let a limit of one minute run for two).
    if (ms >= limit) {
        // Both flags are raised, so Zatrzymano and PrzekroczonoCzas report the stop. The timer is
        // switched off so later checkpoints do not repeat the check. With a 60000 ms limit,
        // exactly 60000 ms elapsed already stops the generation, because the comparison is >=.
        Stop = true;
        StopPrzedCzasem = true;
        stopTimerEnabled = false;
        GeneratorEnd();
    }
}

// ---------------------------------------------------------------- structures

void O_S::KonstruktoryQMX() {
    Globals& g = G();
    g.bazaKalendarzy = std::make_unique<TBazaKalendarzy>();
    g.systemProdukcyjny = std::make_unique<TSystemProdukcyjny>();
    g.programProdukcji = std::make_unique<TProgramProdukcji>();
    // Break boxes of the system are named by the program's break counter.
    g.systemProdukcyjny->wProgramu = g.programProdukcji.get();
    g.historia = std::make_unique<THistoriaRS>();
    g.bazaAlgorytmow = std::make_unique<TBazaAlgorytmow>();
    g.bufor = std::make_unique<BUFOR>();
    g.bazaReakcji = std::make_unique<TBazaReakcji>();
    g.bazaKryteriow = std::make_unique<TBaza_Kryteriow>();
    // The links are made only after every object exists: the algorithm base connects to the
    // history and the criteria base, and the criteria base to the history.
    g.bazaAlgorytmow->Polacz(*g.historia, *g.bazaKryteriow);
    g.bazaKryteriow->Polacz(*g.historia);
    g.tablicaZdarzen = std::make_unique<TTablicaZdarzen>();
}

bool O_S::QMX_LikwidacjaStrukturObiektowych() {
    // Every container is emptied in place and none is destroyed or replaced, so the accessors keep
    // returning the same objects.
    BazaAlgorytmow().Czyszczenie();
    Bufor().Czyszczenie();
    BazaReakcji().Czyszczenie();
    BazaKryteriow().Czyszczenie();
    TablicaZdarzen().Czyszczenie();
    Historia().Czyszczenie();
    ProgramProdukcji().Czyszczenie();
    SystemProdukcyjny().Czyszczenie();
    BazaKalendarzy().Czyszczenie();
    return true;
}

bool O_S::QMX_TworzenieNowejStrukturyObiektowej(int32_t LiczbaKalendarzy, int32_t LiczbaStanowisk,
                                                int32_t LiczbaZlecen, int32_t LiczbaProcesow,
                                                int32_t LiczbaOperacjiMin, int32_t LiczbaOperacjiMax,
                                                int32_t LiczbaGrupKomp, int32_t LiczbaPracownikow) {
    TProgramProdukcji& prog = ProgramProdukcji();
    // The program's instance counters restart at zero for the new structure. A stop already raised
    // ends the build right after this reset, with nothing added.
    prog.LiczbaInstancjiPrzerw = 0;
    prog.LiczbaInstancjiZlecen = 0;
    prog.LiczbaInstancjiOkresow = 0;
    prog.IndexOstatniegoProcesu = 0;
    if (Stop) return false;

    TBazaKalendarzy& kal = BazaKalendarzy();
    for (int32_t i = 0; i < LiczbaKalendarzy; ++i) {
        TKalendarz* k = kal.DodajKalendarz(nullptr);
        k->KopiujOkres_DodajPozytywny(nullptr, k->ListaOkresowCyklicznych);
    }
    // The first calendar, if there is one, becomes the default calendar of every workstation and
    // worker made below. With zero calendars they get none.
    TKalendarz* pierwszy = kal.ListaKalendarzy.empty() ? nullptr : kal.ListaKalendarzy.front().get();

    TSystemProdukcyjny& sys = SystemProdukcyjny();
    for (int32_t i = 1; i <= LiczbaStanowisk; ++i) {
        TStanowisko* s = sys.DodajStanowisko(nullptr, pierwszy);
        // Generated stations are numbered from 1, so the third is coded RM3 and placed in work
        // centre WCR3.
        s->Nazwa = "Stanowisko  " + std::to_string(i);
        s->Kod = "RM" + std::to_string(i);
        s->Workcenter = "WCR" + std::to_string(i);
    }

    // Orders and processes of generated test data: each process gets the least number
    // of operations, each order the next process in turn.
    for (int32_t p = 0; p < LiczbaProcesow; ++p) {
        TProcesTech* pt = prog.DodajProcesT(nullptr, true, false, true);
        // Min 0 and max 5 give one operation per process, min 3 gives three, and both 0 give none.
        int32_t n = LiczbaOperacjiMin > 0 ? LiczbaOperacjiMin : (LiczbaOperacjiMax > 0 ? 1 : 0);
        for (int32_t o = 0; o < n; ++o) pt->DodajOperacje(true);
    }
    // Orders take processes in turn: five orders over two processes use the first, second, first,
    // second and first. With no processes, no order is made.
    for (int32_t z = 0; z < LiczbaZlecen && !prog.ListaProcesowT.empty(); ++z)
        prog.DodajZlecenieP(prog.ListaProcesowT[z % prog.ListaProcesowT.size()].get(), nullptr, true);

    TBaza_Kryteriow& kr = BazaKryteriow();
    // An expert and the default criteria groups are added whatever the counts, so even an all-zero
    // call leaves them in place.
    kr.DodajEksperta();
    kr.DodajDomyslneGrupyKryteriow();

    for (int32_t i = 0; i < LiczbaGrupKomp; ++i) sys.DodajGrupeKompetencji(nullptr);
    for (int32_t i = 0; i < LiczbaPracownikow; ++i) sys.DodajPracownika(nullptr, pierwszy);
    // Returns false when a stop was raised while building, even though the structure is then
    // complete.
    return !Stop;
}

// ---------------------------------------------------------------- rejected input

void O_S::OdrzucNieczytelneDane(const std::string& powod) {
    // The note first: even if emptying fails half-way, generation stays blocked and the
    // output is flagged.
    Uwagi = std::string(kUwagaNieczytelneDane) + powod;
    // The input record is dropped and the model is rebuilt as one calendar and nothing else, so no
    // data of an earlier run reaches a later export.
    wDaneWejsciowe.reset();
    QMX_LikwidacjaStrukturObiektowych();
    QMX_TworzenieNowejStrukturyObiektowej(1, 0, 0, 0, 0, 0, 0, 0);
}

void DaneWejscioweJSON_ZTekstu(const std::string& tekst) {
    json::Blad blad;
    std::unique_ptr<TDaneWejsciowe> dane;
    try {
        // Any exception from the reader, not only a failed allocation, is reported with the
        // out-of-memory message and handled as an unreadable document.
        dane = json::CzytajDaneWejsciowe(tekst, &blad);
    } catch (...) {
        dane.reset();
        blad.opis = "out of memory while reading the document";
    }
    if (dane) {
        DaneWejscioweJSON_Przetworz(std::move(dane));
        return;
    }
    DaneWejscioweJSON_Przetworz(nullptr);
    try {
        // An empty reason from the reader is replaced by a fixed one, so the note never ends with
        // nothing after its colon. A failure of the rejection itself is swallowed.
        OS().OdrzucNieczytelneDane(blad.opis.empty() ? std::string("unreadable document") : blad.opis);
    } catch (...) {
    }
}

// ---------------------------------------------------------------- generation

bool O_S::GeneratorStart() {
    Stop = false;
    // The counters li and oldLi restart at 0 for each generation, and StartSymulacji records when
    // the generation began.
    li = 0;
    oldLi = 0;
    StartSymulacji = Clock();
    return true;
}

bool O_S::GeneratorEnd() { return true; }

void O_S::GenerujHarmonogramy() {
    // A non-empty Uwagi, such as the note OdrzucNieczytelneDane leaves, blocks generation: nothing
    // is logged or built.
    if (!Uwagi.empty()) return;
    DateTime start = Clock();
    LogAddTime("Start Generatora");
    // With no limit the timer stays off, so ProcessMessages returns at once. Otherwise the start
    // of computation is the reference point for both StopTimerCheck and PozostalyCzasMs.
    if (LimitCzasuWMs() <= 0) {
        stopTimerEnabled = false;
    } else {
        stopTimerEnabled = true;
        CzasRozpoczeciaObliczen = Clock();
        lastStopCheckMs_ = DateTimeToMs(CzasRozpoczeciaObliczen);
    }
    LogSetDTNow();
    QMX_Harmonogramowanie();
    LogAddRoznica(start, "koniec (całkowity czas trwania");
}

void O_S::QMX_Harmonogramowanie() {
    try {
        GeneratorStart();
        LogAddTime("przyg. struktur");
        BazaAlgorytmow().Czyszczenie();
        Historia().Czyszczenie();

        // Each step publishes its progress text, gives the stop check a chance to run, logs its
        // name, and does its work only while no stop is raised. Once the limit stops a generation,
        // the remaining steps are still logged but skip their work. A stop during "Przyg.
        // algorytmów" leaves "Rozpoczęcie harmonogramowania" logged but not run.
        auto krok = [&](const char* tekst, auto&& akcja) {
            CoJestTerazWykonywane = tekst;
            ProcessMessages();
            LogAddTime(tekst);
            if (!Stop) akcja();
        };
        krok("Sprawdzanie zasobów", [] { ProgramProdukcji().SprawdzanieZasobow(); });
        krok("Wskaźniki oceny", [] { ProgramProdukcji().WyznMinimalnychWskaznikow(); });
        ReschedulingOffset = static_cast<uint16_t>(UstGenDanych.ReschedulingOffset);
        TablicaZdarzen().SetCzas(0, *this);
        krok("Kalendarz", [this] { BazaKalendarzy().TworzenieListyPrzerw(UstawieniaINI, this); });
        krok("Przerwy syst", [this] { SystemProdukcyjny().TworzenieListyPrzerw(this); });
        // The context of this generation: what every schedule it builds reads.
        Historia().Kontekst = KontekstBiblioteki();
        // The history reports progress through the buffer only while the algorithms run. The
        // pointer is cleared afterwards, and again on the exception path, so it does not outlive
        // the generation.
        Historia().Postep = &Bufor();
        krok("Przyg. algorytmów",
             [this] { BazaAlgorytmow().TworzenieListyAlgorytmow(UstawieniaINI, UstawieniaINI_MZ); });
        krok("Rozpoczęcie harmonogramowania", [] { BazaAlgorytmow().HarmonogramowanieZCreate(); });
        Historia().Postep = nullptr;

        CoJestTerazWykonywane = "Zakończenie harmonogramowania";
        ProcessMessages();
        GeneratorEnd();
        // The file interface writes its planned-times file here (control/file_interface.h).
        if (!TrybJSON && G().TrybBiblioteki && !PlikIn.empty()) ZapiszPlikWyjsciowy();
    } catch (...) {
        // Any exception ends the generation quietly: the progress pointer is cleared, Stop is
        // lowered, and GeneratorEnd still runs.
        Historia().Postep = nullptr;
        Stop = false;
        GeneratorEnd();
    }
}

}  // namespace zorv
