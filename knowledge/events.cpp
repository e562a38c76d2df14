#include "knowledge/events.h"


namespace zorv {

void TTablicaZdarzen::SetCzas(int32_t value, const PodstawaCzasu& czas) {
    czas_ = value;
    czas_dt = czas.IntToDT(value);
}

void TTablicaZdarzen::Czyszczenie() {
    ListaZdarzen.clear();
    ListaTypowZaklocen.clear();
}

void BUFOR::DodajPunkt(long double x1, double y1) {
    std::lock_guard<std::mutex> lock(blokada_);
    Lista.push_back({x1, y1});
    if (ListaMax.empty() || y1 >= max) { ListaMax.push_back({x1, y1}); max = y1; }
    if (ListaMin.empty() || y1 <= min) { ListaMin.push_back({x1, y1}); min = y1; }
}

void BUFOR::Czyszczenie() {
    std::lock_guard<std::mutex> lock(blokada_);
    Lista.clear(); ListaMax.clear(); ListaMin.clear();
    max = 0; min = 0;
}

}  // namespace zorv
