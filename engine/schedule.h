// Schedule structures: a schedule (THarm_RS) with its orders, processes, boxes and its
// own resource objects. Break boxes of the production system are THPole objects too.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/bazowa.h"

namespace zorv {

struct TPrzerwa;
class TWariantOperacji;
class TOperacjaZlec;
class TWariantOperacjiZlec;
class THProces;
class THStanowisko;
class THarm_RS;
class TUzupelnienieHPola;
class TZdarzenie;

// A schedule box: one operation, one part of a split operation, or one calendar break.
class THPole : public TBazowa {
   public:
    // Operation box with variant ww and order variant wwz.
    THPole(TWariantOperacji* ww, TWariantOperacjiZlec* wwz);
    // Break box for break wp (CreateP): numbers the break "B." + the program's counter.
    static std::unique_ptr<THPole> CreateP(TPrzerwa* wp);
    ~THPole() override;

    int32_t tjRed = 0;
    int32_t tpzRed = 0;
    int32_t skorygowanyTRozp = 0;
    int32_t tjZuzyty = 0, tpzZuzyty = 0;
    int32_t tZak = 0;
    char MetodaHarm = '-';
    int32_t indeksGlobalny = 0;
    int32_t PozWstaw = 0;
    int32_t NajwczesniejszeRozpoczecieHPolNastepnych_przyBWD = 2147483647;
    int32_t IdNaGancie = 0;
    int32_t PrzesunieteNaStanowisku = 0;
    int32_t WstrzymaneDo = 0;
    TWariantOperacji* wWariantu = nullptr;
    TWariantOperacji* wWariantuWymuszonego = nullptr;
    TOperacjaZlec* wOperacjiZ = nullptr;
    TWariantOperacjiZlec* wWariantuOperacjiZ = nullptr;
    THProces* wHProcesu = nullptr;
    THStanowisko* wHStanowiska = nullptr;
    TPrzerwa* wPrzerwy = nullptr;
    THarm_RS* wh = nullptr;
    TZdarzenie* wZaklocenia = nullptr;
    bool MozliwaZmianaWariantu = true;
    bool Zakonczone = false;
    bool Wstrzymane = false;
    bool Ustawione = false;
    bool Zablokowane = false;
    bool pierwszaCzescOperacji = true;
    std::vector<TUzupelnienieHPola*> ListaUzupelnien;
    std::string RUW;
    std::string PozOdniesienia;
    int32_t ustalonyTRozp = 0;

    // Writes the start: an operation box with a non-zero corrected start takes that.
    void SettRozp(int32_t v);

   private:
    THPole() = default;
};

}  // namespace zorv
