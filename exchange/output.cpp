/*
 * Turns the scheduler's results into the output record and its JSON text. GenerujIWypisz has OS()
 * generate the schedules, then ZapisDanychDoStruktury_CorvaneJSON fills one THarmonogram per entry
 * of Historia().BLH, or a single placeholder when there is none, and json::Zapisz writes the
 * record. With kontrola set, the stored input record is released only after the text is made.
 */
#include "exchange/output.h"

#include "control/controller.h"
#include "control/globals.h"
#include "engine/harm.h"
#include "exchange/json_form.h"
#include "exchange/records.h"
#include "knowledge/history.h"

namespace zorv {

bool ZapisDanychDoStruktury_CorvaneJSON(TDaneWyjsciowe& wy) {
    const O_S& os = OS();
    wy.Harmonogramy = std::make_unique<TSTObjectList<THarmonogram>>();
    const auto& blh = Historia().BLH;
    if (blh.empty()) {
        // No schedule: one placeholder carrying the notes (the cycle report of a
        // rejected input).
        THarmonogram* h = wy.Harmonogramy->Add();
        h->Nazwa = "nie wygenerowany";
        h->Operacje = std::make_unique<TSTObjectList<TOperacjaWy>>();
        h->Poprawnosc = false;
        h->Czesciowy = false;
        h->Uwagi = os.Komentarz + " <br> " + os.Uwagi;
        return true;
    }
    // Each entry gets an empty operation list; Poprawnosc keeps its default false and Wskazniki
    // stays null, so it is written as null.
    for (const auto& wh : blh) {
        THarmonogram* h = wy.Harmonogramy->Add();
        h->Nazwa = wh->NazwaAlgorytmu;
        h->Operacje = std::make_unique<TSTObjectList<TOperacjaWy>>();
        h->Uwagi = wh->Uwagi;
        h->Czesciowy = wh->CzesciowoUlozony;
    }
    return true;
}

bool KontrolaUstawieniaOperacji(const TDaneWejsciowe&, TDaneWyjsciowe&) { return true; }

std::string GenerujIWypisz(bool kontrola) {
    O_S& os = OS();
    os.GenerujHarmonogramy();
    TDaneWyjsciowe wy;
    ZapisDanychDoStruktury_CorvaneJSON(wy);
    if (kontrola && os.wDaneWejsciowe) KontrolaUstawieniaOperacji(*os.wDaneWejsciowe, wy);
    std::string tekst = json::Zapisz(wy);
    if (kontrola) os.wDaneWejsciowe.reset();
    return tekst;
}

}  // namespace zorv
