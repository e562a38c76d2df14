// Reactions to disturbances: what the plant does when a workstation breaks down or an
// operation is disturbed. Each reaction says whether it applies to an event and changes the
// model for it; the rework of the schedule from "now" then builds the variant schedules.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/disturbance.h"
#include "util/timebase.h"

namespace zorv {

class THarm_RS;
class TSystemProdukcyjny;

class TReakcja {
   public:
    virtual ~TReakcja() = default;
    THarm_RS* wh = nullptr;
    std::string IdStanowiska, Nazwa, kod;
    uint16_t Id = 0;
    int16_t iP = 0;  // -1 for a reaction copied from the base
    float OcenaZagregowana = 0;
    std::vector<float> OcenaCzastkowa, OcenaCzastkowaWazona;

    // Whether the reaction applies to the event.
    virtual bool SprawdzWarunki(const TZdarzenie& z) const = 0;
    // Changes the model for the event (on the workstation IdStanowiska).
    virtual void Wykonaj(const TZdarzenie& z, TSystemProdukcyjny& system, const PodstawaCzasu& czas) = 0;
    // The name of the reaction's kind ("TR_M_WSTRZ" ...).
    virtual const char* Klasa() const = 0;
};

// "Stop the Resource": the broken-down workstation gets a non-working period "MB" (named
// after the event's description) from the occurrence for the expected duration; a duration
// of 0 gives an empty period, so the reaction still runs.
class TR_M_WSTRZ : public TReakcja {
   public:
    TR_M_WSTRZ();
    bool SprawdzWarunki(const TZdarzenie& z) const override { return z.TypZaklocenia == kAwariaMaszyny; }
    void Wykonaj(const TZdarzenie& z, TSystemProdukcyjny& system, const PodstawaCzasu& czas) override;
    const char* Klasa() const override { return "TR_M_WSTRZ"; }
};

// "Stop the operation": nothing in the model changes; the disturbed operation is
// re-planned from the occurrence by the rework.
class TR_O_WSTRZ : public TReakcja {
   public:
    TR_O_WSTRZ();
    bool SprawdzWarunki(const TZdarzenie& z) const override { return z.TypZaklocenia == kZaklocenieOperacji; }
    void Wykonaj(const TZdarzenie&, TSystemProdukcyjny&, const PodstawaCzasu&) override {}
    const char* Klasa() const override { return "TR_O_WSTRZ"; }
};

class TBazaReakcji {
   public:
    // The base holds its two reactions from the start.
    TBazaReakcji();
    ~TBazaReakcji();
    // The schedule being reworked for the current event (owned).
    std::unique_ptr<THarm_RS> wh;
    std::vector<std::unique_ptr<TReakcja>> ListaReakcji;
    // The variant schedules of the last event (references into the history's current list).
    std::vector<THarm_RS*> ListaHarmonogramow;

    // Forgets the schedule being reworked and the variants; the reactions stay.
    void Czyszczenie();
    // The last reaction of that kind, or nullptr.
    TReakcja* WskaznikReakcji(const std::string& klasa) const;
};

}  // namespace zorv
