#include "knowledge/history.h"

#include "engine/harm.h"

namespace zorv {

THistoriaRS::THistoriaRS() = default;
THistoriaRS::~THistoriaRS() { Czyszczenie(); }

void THistoriaRS::Czyszczenie() {
    WyswietlanyHarmonogram = nullptr;
    while (!ListaHarmonogramowTymczasowaRandom.empty()) ListaHarmonogramowTymczasowaRandom.pop_back();
    ListaHarmonogramowTymczasowa2.clear();
    while (!HistoriaZmianHarmonogramu.empty()) HistoriaZmianHarmonogramu.pop_back();
    while (!BLH.empty()) BLH.pop_back();
}

}  // namespace zorv
