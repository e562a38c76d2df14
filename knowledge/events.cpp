/*
 * Keeps disturbance events in time order under numbered ids, and collects search progress points
 * under a mutex. It tracks the running best and worst scores and the makespan behind the best one.
 */
#include "knowledge/events.h"

#include <algorithm>


namespace zorv {

void TTablicaZdarzen::SetCzas(int32_t value, const PodstawaCzasu& czas) {
    czas_ = value;
    // The date-time form is derived once here from the given time base.
    czas_dt = czas.IntToDT(value);
}

void TTablicaZdarzen::Czyszczenie() {
    ListaZdarzen.clear();
    ListaTypowZaklocen.clear();
}

TZdarzenie* TTablicaZdarzen::DodajZdarzenie(std::unique_ptr<TZdarzenie> z) {
    if (!z) return nullptr;
    // The counter is pre-incremented and never reset, so ids start at D1 and are not reused after
    // Czyszczenie.
    z->IdZakl = "D" + std::to_string(++LiczbaInstancjiZaklocen);
    auto it = std::upper_bound(ListaZdarzen.begin(), ListaZdarzen.end(), z->CzasWystapienia,
                               [](int32_t t, const std::unique_ptr<TZdarzenie>& e) { return t < e->CzasWystapienia; });
    return ListaZdarzen.insert(it, std::move(z))->get();
}

TZdarzenie* TTablicaZdarzen::ZnajdzZdarzenieNiez() const {
    for (const auto& z : ListaZdarzen)
        if (!z->Zalatwione) return z.get();
    return nullptr;
}

// -1 marks that no makespan was given.
void BUFOR::DodajPunkt(long double x1, double y1) { DodajPunkt(x1, y1, -1); }

void BUFOR::DodajPunkt(long double x1, double y1, int32_t cmax) {
    std::lock_guard<std::mutex> lock(blokada_);
    Lista.push_back({x1, y1});
    // Equal scores also count as a new best, so a later schedule with the same score replaces
    // CmaxNajlepszego.
    if (ListaMax.empty() || y1 >= max) {
        ListaMax.push_back({x1, y1});
        max = y1;
        CmaxNajlepszego = cmax;
    }
    if (ListaMin.empty() || y1 <= min) { ListaMin.push_back({x1, y1}); min = y1; }
}

void BUFOR::Czyszczenie() {
    std::lock_guard<std::mutex> lock(blokada_);
    Lista.clear(); ListaMax.clear(); ListaMin.clear();
    max = 0; min = 0;
    CmaxNajlepszego = -1;
}

BUFOR::Stan BUFOR::Odczyt() {
    std::lock_guard<std::mutex> lock(blokada_);
    return {Lista.size(), max, CmaxNajlepszego};
}

}  // namespace zorv
