#include "model/production_program.h"

#include "model/production_system.h"

#include "control/controller.h"
#include "control/globals.h"

namespace zorv {

TOperacjaTech::TOperacjaTech() = default;
TOperacjaTech::~TOperacjaTech() = default;
TProcesTech::TProcesTech() = default;
TProcesTech::~TProcesTech() = default;
TZlecenieProd::TZlecenieProd() = default;
TZlecenieProd::~TZlecenieProd() = default;
TProgramProdukcji::TProgramProdukcji() = default;
TProgramProdukcji::~TProgramProdukcji() { Czyszczenie(); }

void TProgramProdukcji::Czyszczenie() {
    LiczbaInstancjiPrzerw = 0;
    ListaZlecenP.clear();
    ListaZlecenDoHarmonogramowania.clear();
    ListaProcesowT.clear();
    ListaRelacjiMiedzyOperacjami.clear();
}

TProcesTech* TProgramProdukcji::DodajProcesT(TProcesTech*, bool, bool, bool) { return nullptr; }
TOperacjaTech* TProcesTech::DodajOperacje(bool) { return nullptr; }
TZlecenieProd* TProgramProdukcji::DodajZlecenieP(TProcesTech*, const TZlecenieProd*, bool) { return nullptr; }
void TProgramProdukcji::KopiujStanowiskaZSystemu() {}
bool TProgramProdukcji::SprawdzanieZasobow() { return true; }
void TProgramProdukcji::WyznMinimalnychWskaznikow() {}

}  // namespace zorv

namespace zorv {

int32_t TWariantOperacji::EwentualnyTpz() const { return OS().UstawieniaINI.UseSetupTimes ? tpz : 0; }
TWariantOperacjiZlec* TOperacjaZlec::WariantZ(const TWariantOperacji* w) const {
    for (const auto& v : ListaWariantowOZ)
        if (v->wWariantuOperacji == w) return v.get();
    return nullptr;
}

}  // namespace zorv
