// Event table (current time "now" of every window rule), disturbance events, the
// reaction base, and the progress buffer of the searching algorithms.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <mutex>
#include <vector>

#include "knowledge/reactions.h"
#include "model/disturbance.h"
#include "util/timebase.h"

namespace zorv {


// The events entered into the plant and the moment "now" of every window rule.
class TTablicaZdarzen {
   public:
    int32_t LiczbaInstancjiZaklocen = 0;
    int32_t Ofset = 0;
    std::vector<std::string> ListaTypowZaklocen;
    std::vector<std::unique_ptr<TZdarzenie>> ListaZdarzen;
    bool WprowadzanieZdarzeniaDoSystemu = false;
    int32_t czas_ = 0;
    DateTime czas_dt = 0;

    // "Now" as an integer time and as a date-time on the time base `czas`.
    void SetCzas(int32_t value, const PodstawaCzasu& czas);
    // Frees every event and the type names (the event counter goes on).
    void Czyszczenie();
    // Takes an event in: IdZakl "D" + the next number, placed after every event that does
    // not occur later (the list stays in time order, events of one moment in the order
    // they came).
    TZdarzenie* DodajZdarzenie(std::unique_ptr<TZdarzenie> z);
    // The first event not handled yet, or nullptr.
    TZdarzenie* ZnajdzZdarzenieNiez() const;
};

struct BUFOR_Punkt {
    long double x = 0;
    double y = 0;
};

// The progress of the searches: one point (iteration, score) per schedule a randomised
// algorithm scored, and the points that were a new best (ListaMax) or worst (ListaMin).
// Algorithms running at once add their points under the buffer's lock.
class BUFOR {
   public:
    double max = 0, min = 0;
    std::vector<BUFOR_Punkt> Lista, ListaMax, ListaMin;
    // The makespan of the schedule of the last new best point (-1 when not given).
    int32_t CmaxNajlepszego = -1;
    void DodajPunkt(long double x1, double y1);
    // The same, with the makespan of the scored schedule.
    void DodajPunkt(long double x1, double y1, int32_t cmax);
    void Czyszczenie();
    // A consistent reading for a display on another thread: points so far, the best score
    // and its schedule's makespan.
    struct Stan {
        size_t punkty = 0;
        double najlepsza = 0;
        int32_t cmax = -1;
    };
    Stan Odczyt();

   private:
    std::mutex blokada_;
};

}  // namespace zorv
