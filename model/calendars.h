// Working-time calendars: periods (positive/negative, cyclic/non-cyclic) and their
// expansion into absolute break lists and efficiency periods over a horizon of weeks.
// Every period covers the half-open interval [BgnDate, EndDate) in time units.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "util/arith.h"
#include "util/settings.h"
#include "util/timebase.h"
#include "model/bazowa.h"

namespace zorv {

class TStanowisko;
class ObslugaObliczen;
struct TDaneWejsciowe;
struct TDaneXML;
struct SkladnikiModelu;

enum class TypTerminu : uint8_t { zmiana, przeglad, awaria, nadgodziny, urlop, chorobowe, dzien_wolny };

using Kolor = uint32_t;  // 0xRRGGBB
constexpr Kolor KolorBialy = 0xFFFFFF;

// A data error of the model (bad or incomplete input, e.g. a resource without a
// calendar). Distinct from logic errors (our bugs); the pipeline steps catch both.
class BladDanych : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
};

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

    // Writers of start and end (the properties PoczatekInt/KoniecInt/PoczatekDT/KoniecDT):
    // they keep the integer and the date forms in step through the time base of the
    // period's owner (IntToDT / DTToInt, truncated), and, for a cyclic period, the
    // weekday (1 = Monday ... 7 = Sunday) of the written instant.
    void SetPoczatekInt(int32_t v, const PodstawaCzasu& pc);
    void SetKoniecInt(int32_t v, const PodstawaCzasu& pc);
    void SetPoczatekDT(DateTime v, const PodstawaCzasu& pc);
    void SetKoniecDT(DateTime v, const PodstawaCzasu& pc);
    // Kind of period from a colour code ("#00CC33" -> "zmiana" ...; any other code
    // gives "nieokreślony"). Sets TypOkr only.
    void SetTypOkresu(const std::string& kodKoloru);

    // Copies Kod, Pozytywny, Cykliczny, Wydajnosc and both weekdays, then start and end
    // through the Int writers. Id, Nazwa, colour and TypOkr are not copied.
    void KopiujZ(const TOkres& wt0, const PodstawaCzasu& pc);
    // "p: <b>, k: <e>, poz: Tak|Nie, cykl: Tak|Nie, wyd: <efficiency>".
    std::string Opis() const;
};

// A list of periods; every list owns its periods. Periods cover [BgnDate, EndDate).
using ListaOkresow = std::vector<std::unique_ptr<TOkres>>;

// Sorts periods ascending by BgnDate. Stable, so periods with equal starts keep their
// list order and every run gives the same result.
void SortujOkresyWgPoczatku(ListaOkresow& lista);

// Sorts ascending by start (as above) and merges every group of overlapping or touching
// periods into its first period: [smallest start, largest end), names joined in list
// order by `separator` (" + " for calendars, "/" for resources); the other periods are
// freed. O(n log n). The result is ascending, disjoint and not touching (the comment at
// the definition says why a running end is kept).
void SumowanieOkresowZSeparatorem(ListaOkresow& lista, const std::string& separator, const PodstawaCzasu& pc);

// True when the list is ascending by start, every period has start < end, and no two
// periods overlap or touch (the invariant of merged non-working lists; tests call it).
bool OkresyRosnaceRozlaczne(const ListaOkresow& lista);

// NadajNrInstancji in O(n) without sorting: the smallest positive number that no element
// of the list carries (it is at most n + 1).
template <typename List>
int32_t NajmniejszyWolnyNrInstancji(const List& lista) {
    const size_t n = lista.size();
    std::vector<char> zajete(n + 2, 0);
    for (const auto& p : lista) {
        if (!p) continue;
        const int32_t v = p->NrInstancji;
        if (v >= 1 && static_cast<size_t>(v) <= n + 1) zajete[static_cast<size_t>(v)] = 1;
    }
    for (size_t i = 1; i <= n + 1; ++i)
        if (!zajete[i]) return static_cast<int32_t>(i);
    return static_cast<int32_t>(n + 2);  // not reached
}

// Hands out the instance numbers that NadajNrInstancji would give to objects appended
// one after another to a list (smallest positive number not yet used), in O(1)
// amortised each after an O(n log n) start. Valid only while the list is only appended
// to with the numbers it hands out; after a removal, build a new one.
class NumeratorInstancji {
   public:
    NumeratorInstancji() { Przesun(); }
    explicit NumeratorInstancji(std::vector<int32_t> uzyte);
    template <typename List>
    static NumeratorInstancji Z(const List& lista) {
        std::vector<int32_t> u;
        u.reserve(lista.size());
        for (const auto& p : lista)
            if (p) u.push_back(p->NrInstancji);
        return NumeratorInstancji(std::move(u));
    }
    int32_t Nastepny();

   private:
    void Przesun();
    std::vector<int32_t> uzyte_;  // sorted
    size_t idx_ = 0;
    int32_t next_ = 1;
};

class TKalendarz : public TBazowa {
   public:
    std::string Kod;
    ListaOkresow ListaOkresowNiecykl;
    ListaOkresow ListaOkresowCyklicznych;
    ListaOkresow ListaOkresowNegatywnych;             // derived
    ListaOkresow ListaOkresowPozytywnych_Wydajnosci;  // working periods with efficiency
    ListaOkresow TydzienRoboczy;                      // derived
    Kolor KolorNaGancie = KolorBialy;
    // Time base of the calendar's periods: the base of the calendar base that made it.
    const PodstawaCzasu* wPodstawyCzasu = nullptr;

    // The calendar's time base; a calendar made outside a calendar base has none (a
    // logic error).
    const PodstawaCzasu& Czas() const;

    // Appends a new period to doListy (numbered over doListy; "ON"/"Okres Niecykl. " on
    // ListaOkresowNiecykl, "OC"/"Okres Cykliczny " on any other list). Cyclic exactly
    // when doListy is ListaOkresowCyklicznych. The name argument is not used.
    TOkres* DodajNowyOkres(const std::string& nazwa, bool pozytywny, int32_t poczatekInt, int32_t koniecInt,
                           ListaOkresow& doListy);
    // Appends a copy of wt0 (KopiujZ plus Nazwa and Kod), or without wt0 a positive
    // period [0, KoniecCyklu()) with both weekdays 1 (cyclic exactly on the cyclic list).
    TOkres* KopiujOkres_DodajPozytywny(const TOkres* wt0, ListaOkresow& doListy);
    // Removes and frees the period at iTerminu; nothing for an index out of range.
    void UsunTermin(ListaOkresow& lista, int iTerminu);
    // Copies Nazwa, Kod, Komentarz and appends copies of the periods of the negative,
    // cyclic and positive lists of wk0 (non-cyclic periods are not copied).
    void KopiujZ(const TKalendarz& wk0);
    // One week in time units: Trunc(7 x units in one day), in the calendar's time base.
    int32_t KoniecCyklu() const;

    void TworzenieTygodniaRoboczegoZCyklicznych();
    void TworzenieListyOkresowNegatywnych(int32_t liczbaTygodni);
    // Working periods with efficiency over the horizon; with `okresPozytywnyZaKalendarzem`
    // the working time goes on past the horizon at the last cyclic period's efficiency.
    void TworzenieListyOkresowPozytywnych_Wydajnosci(int32_t liczbaTygodni, bool okresPozytywnyZaKalendarzem);
    // Merge of non-working periods, names joined by " + ".
    static void SumowanieOkresow(ListaOkresow& listaOkr, const PodstawaCzasu& pc);
    // Overlaps of working periods: one forward pass over adjacent pairs.
    static void SumowanieOkresowWydajnosc(ListaOkresow& listaOkr, const PodstawaCzasu& pc);

    // Whether the working periods follow one another in time (no empty entry, starts and
    // ends both nondecreasing), so that a search may begin at the first period reaching a
    // given time. Remembered for the list as it stands (its storage and length): the
    // periods are not changed while schedules are built from them.
    bool WydajnosciUporzadkowane() const;

   private:
    // Appends a copy of w (as KopiujOkres_DodajPozytywny with a template) numbered by num.
    TOkres* DodajKopie(const TOkres& w, ListaOkresow& doListy, NumeratorInstancji& num);

    // The remembered answer, read by schedules built on several threads at once: the
    // answer and the length are stored before the storage address (release), and a reader
    // that finds the address of the list (acquire) reads the answer written with it.
    mutable std::atomic<const void*> uporzadkowaneDla_{nullptr};
    mutable std::atomic<size_t> uporzadkowaneN_{0};
    mutable std::atomic<bool> uporzadkowane_{false};
};

class TBazaKalendarzy : public TBazowa {
   public:
    TBazaKalendarzy();
    ~TBazaKalendarzy() override;

    int32_t LiczbaTygodni = 5;
    int32_t koniec = 0;  // running maximum; never reset
    // Time base of every calendar of the base (the controller keeps it equal to its own).
    PodstawaCzasu Podstawa;
    // Library mode: nothing interactive (an unknown calendar Id finds nothing).
    bool TrybBiblioteki = true;
    std::vector<std::unique_ptr<TKalendarz>> ListaKalendarzy;

    TKalendarz* DodajKalendarz(const TKalendarz* wk0);
    // Takes wk0 out of the list while it holds more than one calendar. The calendar is
    // not freed: resources may still point to it, so it is kept in a private holder
    // that is freed with the base.
    void UsunKalendarz(TKalendarz* wk0);
    // Frees every calendar of the list; LiczbaTygodni and koniec keep their values.
    void Czyszczenie();
    // First calendar with that Id; nullptr in library mode when there is none (in
    // interactive mode the default calendar at index 0).
    TKalendarz* KalendarzById(const std::string& id) const;
    // Rebuilds the derived lists of every calendar (UseCalendars on), or only empties
    // the negative lists (off); OkresPozytywnyZaKalendarzem extends the working periods
    // past the horizon. The progress text goes to `obsluga` (may be null). A failure ends
    // the loop silently; always true.
    bool TworzenieListyPrzerw(const Ustawienia_INI& u, ObslugaObliczen* obsluga);

    // Model building from the host's input record: calendars and the workstations that
    // have them (into m.System); `m.Kalendarze` is this base.
    void DaneZ_JSON_Corvane(const TDaneWejsciowe& dane, const SkladnikiModelu& m);
    // The same from the host's XML exchange file: a calendar per workstation of Kalendarz,
    // its non-working time the gaps its free intervals leave (model/model_from_xml.cpp).
    void DaneZ_XML_Corvane(const TDaneXML& dane, const SkladnikiModelu& m);

   private:
    std::vector<std::unique_ptr<TKalendarz>> usunieteKalendarze_;  // removed, not yet freed
};

// One break of one resource (not a TBazowa).
// A break of a resource: the time [tRozp, tZak) in which it does no work. Schedules lay
// each break out as a break box of their own.
struct TPrzerwa {
    TStanowisko* wStanowiska = nullptr;
    TOkres* wOkresu = nullptr;
    std::string Id;
    std::string Opis;
    int32_t t = 0;
    int32_t tRozp = 0, tZak = 0;
    int32_t Okres = 0, LiczbaOkresow = 0;
    Kolor KolorNaGancie = KolorBialy;
};

}  // namespace zorv
