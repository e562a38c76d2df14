// The planning context: everything one generation reads besides the schedule it builds.
// The controller makes one per generation; every schedule of the generation points to it
// (THarm_RS::UstawKontekst) and the engine and the rule algorithms read their settings,
// the time base, "now", the stop token, the progress text and the run log from it, never
// from process-wide objects. Schedules built at the same time on several threads share the
// context read-only; the only shared things they change are the stop token, the progress
// text and the log, which the ObslugaObliczen behind them serialises.
#pragma once

#include <cstdint>
#include <string>

#include "util/run_control.h"
#include "util/settings.h"
#include "util/timebase.h"

namespace zorv {

class TProgramProdukcji;
class TSystemProdukcyjny;
class TBazaKalendarzy;

struct KontekstPlanowania {
    // ---- settings, as they stood when the generation started ----
    Ustawienia_INI UstawieniaINI;
    Ustawienia_INI_MZ UstawieniaINI_MZ;

    // ---- time ----
    PodstawaCzasu Czas;
    // "Now" of the run (integer time): boxes that start before it are under way.
    int32_t Teraz = 0;

    // ---- modes of the build pass ----
    // Orders with the backward strategy are placed backwards even when the forward
    // placement met their windows.
    bool WymusBackward = false;
    // Library mode: nothing interactive, no diagnostic files.
    bool TrybBiblioteki = true;

    // ---- the randomised algorithms ----
    // How many schedules the ranked list of a randomised algorithm keeps (at least one).
    int32_t RozmiarListyH = 100;
    // Whether the generation has a time limit (then an "unlimited" iteration count runs
    // until the limit).
    bool LimitCzasu = false;

    // ---- the static model the schedules are laid onto ----
    const TProgramProdukcji* Program = nullptr;
    TSystemProdukcyjny* System = nullptr;
    const TBazaKalendarzy* Kalendarze = nullptr;

    // ---- the side that started the generation ----
    ObslugaObliczen* Obsluga = nullptr;

    // Shorthands over Obsluga (a context without one never stops and keeps no log).
    // Stop also holds once the running algorithm's share of the time has passed, and once it
    // or an algorithm before it in the generation's list stopped the generation.
    bool Stop() const {
        const CzasAlgorytmu* c = CzasAlgorytmu::Biezacy();
        return (Obsluga && Obsluga->Zatrzymano()) || (c && (c->Minal() || c->Zatrzymany()));
    }
    void PunktKontrolny() const {
        if (Obsluga) Obsluga->PunktKontrolny();
        if (CzasAlgorytmu* c = CzasAlgorytmu::Biezacy()) c->Sprawdz();
    }
    bool LogWlaczony() const { return Obsluga && Obsluga->LogWlaczony(); }
    void LogTekst(const std::string& s) const {
        if (LogWlaczony()) Obsluga->LogTekst(s);
    }
    void LogCzas(const std::string& s) const {
        if (LogWlaczony()) Obsluga->LogCzas(s);
    }
    void LogRoznica(DateTime od, const std::string& s) const {
        if (LogWlaczony()) Obsluga->LogRoznica(od, s);
    }
    // Stops the generation: within a generation's list of algorithms, from the running one
    // on (see CzasAlgorytmu::Kolejnosc); elsewhere at once.
    void Zatrzymaj() const {
        if (const CzasAlgorytmu* c = CzasAlgorytmu::Biezacy(); c && c->Zatrzymaj()) return;
        if (Obsluga) Obsluga->Zatrzymaj();
    }
    bool PrzekroczonoCzas() const {
        const CzasAlgorytmu* c = CzasAlgorytmu::Biezacy();
        return (Obsluga && Obsluga->PrzekroczonoCzas()) || (c && c->Minal());
    }
    void Postep(const std::string& co) const {
        if (Obsluga) Obsluga->Postep(co);
    }
    void PostepSzczegoly(const std::string& co) const {
        if (Obsluga) Obsluga->PostepSzczegoly(co);
    }
    DateTime Zegar() const { return Obsluga ? Obsluga->Zegar() : NowDateTime(); }
};

}  // namespace zorv
