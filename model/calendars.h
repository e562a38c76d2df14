// Working-time calendars: periods (positive/negative, cyclic/non-cyclic) and their
// expansion into absolute break lists and efficiency periods over a horizon of weeks.
// Every period covers the half-open interval [BgnDate, EndDate) in time units.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "control/arith.h"
#include "control/timebase.h"
#include "model/bazowa.h"

namespace zorv {

class THPole;
class TStanowisko;
struct TDaneWejsciowe;

enum class TypTerminu : uint8_t { zmiana, przeglad, awaria, nadgodziny, urlop, chorobowe, dzien_wolny };

using Kolor = uint32_t;  // 0xRRGGBB
constexpr Kolor KolorBialy = 0xFFFFFF;

class TOkres : public TBazowa {
   public:
    TOkres();

    bool Pozytywny = false;
    bool Cykliczny = false;
    uint16_t DzienTygodniaPocz = 0;
    uint16_t DzienTygodniaKon = 0;
    TypTerminu Kod = TypTerminu::zmiana;
    Currency Wydajnosc = Currency::FromInt(100);
    Kolor KolorNaGancie = KolorBialy;
    int32_t BgnDate = 0, EndDate = 0;
    DateTime BgnDateDT = 0, EndDateDT = 0;
    std::string TypOkr;

    // Writers of start and end: they keep the integer and the date forms in step
    // (and the weekdays of a cyclic period).
    void SetPoczatekInt(int32_t v);
    void SetKoniecInt(int32_t v);
    void SetPoczatekDT(DateTime v);
    void SetKoniecDT(DateTime v);
    // Kind of period from a colour code ("#00CC33" -> "zmiana" ...).
    void SetTypOkresu(const std::string& kodKoloru);

    void KopiujZ(const TOkres& wt0);
    std::string Opis() const;
};

using ListaOkresow = std::vector<std::unique_ptr<TOkres>>;

class TKalendarz : public TBazowa {
   public:
    std::string Kod;
    ListaOkresow ListaOkresowNiecykl;
    ListaOkresow ListaOkresowCyklicznych;
    ListaOkresow ListaOkresowNegatywnych;             // derived
    ListaOkresow ListaOkresowPozytywnych_Wydajnosci;  // working periods with efficiency
    ListaOkresow TydzienRoboczy;                      // derived
    Kolor KolorNaGancie = KolorBialy;

    TOkres* DodajNowyOkres(const std::string& nazwa, bool pozytywny, int32_t poczatekInt, int32_t koniecInt,
                           ListaOkresow& doListy);
    TOkres* KopiujOkres_DodajPozytywny(const TOkres* wt0, ListaOkresow& doListy);
    void UsunTermin(ListaOkresow& lista, int iTerminu);
    void KopiujZ(const TKalendarz& wk0);
    int32_t KoniecCyklu() const;

    void TworzenieTygodniaRoboczegoZCyklicznych();
    void TworzenieListyOkresowNegatywnych(int32_t liczbaTygodni);
    void TworzenieListyOkresowPozytywnych_Wydajnosci(int32_t liczbaTygodni);
    static void SumowanieOkresow(ListaOkresow& listaOkr);
    static void SumowanieOkresowWydajnosc(ListaOkresow& listaOkr);
};

class TBazaKalendarzy : public TBazowa {
   public:
    TBazaKalendarzy();
    ~TBazaKalendarzy() override;

    int32_t LiczbaTygodni = 5;
    int32_t koniec = 0;  // running maximum; never reset
    std::vector<std::unique_ptr<TKalendarz>> ListaKalendarzy;

    TKalendarz* DodajKalendarz(const TKalendarz* wk0);
    void UsunKalendarz(TKalendarz* wk0);  // never removes the last calendar; does not free
    void Czyszczenie();
    TKalendarz* KalendarzById(const std::string& id) const;
    bool TworzenieListyPrzerw();

    // Model building from the host's input record: calendars and the workstations that
    // have them.
    void DaneZ_JSON_Corvane(const TDaneWejsciowe& dane);
};

// One break of one resource (not a TBazowa).
struct TPrzerwa {
    THPole* wHPola = nullptr;
    TStanowisko* wStanowiska = nullptr;
    TOkres* wOkresu = nullptr;
    std::string Id;
    std::string Opis;
    int32_t t = 0;
    int32_t Okres = 0, LiczbaOkresow = 0;
    Kolor KolorNaGancie = KolorBialy;
};

}  // namespace zorv
