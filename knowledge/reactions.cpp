/*
 * Implements the two built-in reactions and the base that holds them. The breakdown reaction adds
 * a non-positive, non-cyclic period to the workstation's ListaOkresowN, named after the event's
 * description. The operation reaction's Wykonaj is empty. The base numbers its reactions by
 * position.
 */
#include "knowledge/reactions.h"

#include <algorithm>

#include "engine/harm.h"
#include "model/calendars.h"
#include "model/production_system.h"

namespace zorv {

TR_M_WSTRZ::TR_M_WSTRZ() {
    kod = "rMa";
    Nazwa = "Stop the Resource";
}

void TR_M_WSTRZ::Wykonaj(const TZdarzenie& z, TSystemProdukcyjny& system, const PodstawaCzasu& czas) {
    TStanowisko* ws = system.StanowiskoById(IdStanowiska);
    if (!ws) return;
    TOkres* o = ws->DodajOkres(nullptr, ws->ListaOkresowN);
    o->Id = "MB";
    o->Nazwa = z.Opis;
    o->Pozytywny = false;
    o->Cykliczny = false;
    // not before time zero
    const int32_t od = std::max(0, z.CzasWystapienia);
    o->SetPoczatekInt(od, czas);
    // A negative start or duration counts as 0: an occurrence at -10 with duration 30 gives the
    // period from 0 to 30.
    o->SetKoniecInt(SatAdd(od, std::max(0, z.PrzewCzasTrwZakl)), czas);
}

TR_O_WSTRZ::TR_O_WSTRZ() {
    kod = "rOp";
    Nazwa = "Stop the operation";
}

TBazaReakcji::TBazaReakcji() {
    ListaReakcji.push_back(std::make_unique<TR_M_WSTRZ>());
    ListaReakcji.push_back(std::make_unique<TR_O_WSTRZ>());
    // Ids follow the push order: TR_M_WSTRZ gets 1 and TR_O_WSTRZ gets 2.
    for (size_t i = 0; i < ListaReakcji.size(); ++i) ListaReakcji[i]->Id = static_cast<uint16_t>(i + 1);
}

TBazaReakcji::~TBazaReakcji() = default;

void TBazaReakcji::Czyszczenie() {
    wh.reset();
    ListaHarmonogramow.clear();
}

TReakcja* TBazaReakcji::WskaznikReakcji(const std::string& klasa) const {
    TReakcja* r = nullptr;
    for (const auto& x : ListaReakcji)
        if (klasa == x->Klasa()) r = x.get();
    return r;
}

}  // namespace zorv
