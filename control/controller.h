// The one controller of the library: settings, time base, stop flags, the input record
// of the last intake, the generation pipeline and its time limit.
#pragma once

#include <cstdint>
#include <atomic>
#include <functional>
#include <mutex>
#include <memory>
#include <string>
#include <vector>

#include "util/run_control.h"
#include "util/settings.h"
#include "util/timebase.h"

namespace zorv {

struct TDaneWejsciowe;

struct O_S : UstawieniaZPliku, PodstawaCzasu, ObslugaObliczen {
    O_S();
    ~O_S() override;
    O_S(const O_S&) = delete;
    O_S& operator=(const O_S&) = delete;

    // Fields in declaration order (interactive-only fields are left out).
    int32_t li = 0, oldLi = 0;
    // Written by the stop check and read by every schedule of a generation.
    std::atomic<bool> Stop{false};
    std::atomic<bool> StopPrzedCzasem{false};
    bool TrybJSON = false;
    bool PlanowanieOperacjiPrzypietych = false;
    bool PlanowanieOperacjiZablokowanych = false;
    bool Log_Rejestracja = false;
    bool JsonWy_TylkoSkonczoneZlecenia = true;
    // A generation that ends in the output keeps each finished schedule only in the compact
    // form the output reads (control/output.h); off, the schedules stay whole in the
    // history after the output (for callers that look into them).
    bool ZwarteHarmonogramy = true;
    int32_t CorvaneDataStop = 0;
    int32_t MaxCzasTworzeniaRozwiazania = 0;
    // A time limit finer than whole minutes, in milliseconds (0: MaxCzasTworzeniaRozwiazania
    // minutes, or none).
    int64_t LimitCzasuMs = 0;
    // The generation's time limit in milliseconds, 0 for none.
    int64_t LimitCzasuWMs() const {
        if (LimitCzasuMs > 0) return LimitCzasuMs;
        return MaxCzasTworzeniaRozwiazania > 0 ? int64_t(MaxCzasTworzeniaRozwiazania) * 60000 : 0;
    }
    DateTime CzasRozpoczeciaObliczen = 0;
    uint16_t WyszukiwanieWariantow = 2;
    uint16_t RozmiarListyH = 0;
    uint16_t ReschedulingOffset = 0;
    std::string CoJestTerazWykonywane;
    std::string CoJestTerazWykonywane_szczegoly;
    std::string PlikIn, PlikOut;
    // The data file the model was last loaded from (the XML exchange file), and whether
    // that load changed the set of workstations (it always does: the model is new).
    std::string NazwaPlikuBazy;
    bool ZmianaLiczbyMaszyn = false;
    // Why the planned-times file of the last generation through the file interface was not
    // written (empty when it was, or when none was due); also in the run log.
    std::string UwagiPlikuWyjsciowego;
    std::string Komentarz;
    std::string Uwagi;
    std::vector<std::string> Log;
    std::vector<std::string> tslG;
    DateTime LogDT = 0;
    DateTime StartSymulacji = 0;
    Ustawienia_PlikZDanymi UstawieniaPlikZDanymi;
    // Switches a data set carries for the interactive face: alternative machines, operations
    // overlapping, flow shop. Generation does not read them.
    bool AltMach = true;
    bool Zaz_Operacji = true;
    bool FlSh = false;
    std::unique_ptr<TDaneWejsciowe> wDaneWejsciowe;

    // Package symbol and the other values of the full settings read.
    UstawieniaOgolne Ogolne;

    // Clock used for every "now" of the controller; tests replace it.
    std::function<DateTime()> Clock;

    // --- time base ---
    void SetCzasZero(DateTime dt);
    void SetJednostkaCzasu(const J_C& u);
    // Copies the time base into the model containers of the library's state.
    void PrzekazPodstaweCzasuDoModelu() const;
    // (IntToDT, DTToInt and the unit arithmetic come from PodstawaCzasu.)

    // --- run log (does nothing while Log_Rejestracja is false) ---
    void LogAddText(const std::string& s);
    void LogAddTime(const std::string& s);
    void LogAddTime_2(const std::vector<std::string>& lines);
    void LogAddRoznica(DateTime dt0, const std::string& s);
    void LogSetDTNow();

    // --- what a running generation asks of the controller (ObslugaObliczen); the
    //     writers lock, so schedules built on several threads may call them ---
    bool Zatrzymano() const override { return Stop; }
    void Zatrzymaj() override { Stop = true; }
    bool PrzekroczonoCzas() const override { return StopPrzedCzasem; }
    void PunktKontrolny() override;
    int64_t PozostalyCzasMs() const override;
    void Postep(const std::string& co) override;
    void PostepSzczegoly(const std::string& co) override;
    bool LogWlaczony() const override { return Log_Rejestracja; }
    void LogTekst(const std::string& s) override { LogAddText(s); }
    void LogCzas(const std::string& s) override { LogAddTime(s); }
    void LogRoznica(DateTime od, const std::string& s) override { LogAddRoznica(od, s); }
    DateTime Zegar() const override {
        std::lock_guard<std::recursive_mutex> lock(obsluga_);
        return Clock();
    }

    // --- generation ---
    void SetForceBackward(bool v) { Force_backward = v; }
    // Rejects an input document that could not be read. The previous run must not show
    // through: the input record goes, the global objects are emptied and the skeleton is
    // made as after any intake, and Uwagi holds the note kUwagaNieczytelneDane followed by
    // `powod` (the reader's one line). Generation then builds nothing, and every
    // generation export returns the "nie wygenerowany" document with Poprawnosc false and
    // that note, until a readable input arrives.
    void OdrzucNieczytelneDane(const std::string& powod);
    void KonstruktoryQMX();
    void GenerujHarmonogramy();
    void QMX_Harmonogramowanie();
    bool GeneratorStart();
    bool GeneratorEnd();
    bool QMX_LikwidacjaStrukturObiektowych();
    bool QMX_TworzenieNowejStrukturyObiektowej(int32_t LiczbaKalendarzy, int32_t LiczbaStanowisk,
                                               int32_t LiczbaZlecen, int32_t LiczbaProcesow,
                                               int32_t LiczbaOperacjiMin, int32_t LiczbaOperacjiMax,
                                               int32_t LiczbaGrupKomp, int32_t LiczbaPracownikow);

    // Cooperative point: lets the stop check of the time limit run (at most once a
    // second by the clock). Every long loop of the engine calls it where the host's
    // pending messages would run.
    void ProcessMessages();
    // The stop check itself (the handler of the one-second stop timer).
    void StopTimerCheck();
    bool stopTimerEnabled = false;

   private:
    // "yyyy.mm.dd_hh.nn.ss.zzz  (+ <days>,hh.nn.ss.zzz" of now and the time since from.
    static std::string Stamp(DateTime now, DateTime from);
    int64_t lastStopCheckMs_ = -1;
    // Serialises the log, the progress text and the stop check between threads.
    mutable std::recursive_mutex obsluga_;
};

// Start of the note that rejects an input document the reader could not read.
inline constexpr const char* kUwagaNieczytelneDane =
    "Harmonogram nie został utworzony, ponieważ nie udało się odczytać dokumentu danych wejściowych: ";

// The intake of an input document as the host hands it over (the export
// DaneWejscioweJSON). A text the reader accepts goes through the intake
// (DaneWejscioweJSON_Przetworz); a text it cannot read starts the intake the same way
// (JSON mode, Stop lowered, no input record) and is then rejected with the reader's
// reason (O_S::OdrzucNieczytelneDane). Swallows every failure.
void DaneWejscioweJSON_ZTekstu(const std::string& json);

// Whole days and "hh.nn.ss.zzz" of the time between two instants, as the log writes it.
std::string ElapsedText(DateTime from, DateTime to);

}  // namespace zorv
