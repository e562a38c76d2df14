#include "engine/schedule.h"

#include "control/globals.h"
#include "model/calendars.h"
#include "model/production_program.h"

namespace zorv {

THPole::THPole(TWariantOperacji* ww, TWariantOperacjiZlec* wwz) : wWariantu(ww), wWariantuOperacjiZ(wwz) {
    if (wwz) wOperacjiZ = wwz->wOperacjiZlec;
    SettRozp(0);
}

std::unique_ptr<THPole> THPole::CreateP(TPrzerwa* wp) {
    std::unique_ptr<THPole> p(new THPole());
    p->wPrzerwy = wp;
    p->MozliwaZmianaWariantu = false;
    if (wp) {
        auto& prog = ProgramProdukcji();
        ++prog.LiczbaInstancjiPrzerw;
        wp->Id = "B." + std::to_string(prog.LiczbaInstancjiPrzerw);
    }
    return p;
}

THPole::~THPole() = default;

void THPole::SettRozp(int32_t v) {
    if (!wPrzerwy && skorygowanyTRozp != 0) ustalonyTRozp = skorygowanyTRozp;
    else ustalonyTRozp = v;
}

}  // namespace zorv
