// The production system: workstations, workers, competence groups with the workers'
// competences, setup matrices, and the break lists and break boxes of every resource.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/bazowa.h"
#include "model/calendars.h"

namespace zorv {

class TKompetencja;
class TGrupaKompetencji;
class TSystemProdukcyjny;
class TProgramProdukcji;
class ObslugaObliczen;
struct TDaneWejsciowe;
struct TDaneXML;
struct SkladnikiModelu;

// Common part of workstations and workers.
class ZASOB : public TBazowa {
   public:
    ZASOB();
    ~ZASOB() override;

    ListaOkresow ListaOkresowN;         // own non-working periods
    ListaOkresow ListaOkresowNZbiorcza;  // derived, merged
    std::vector<std::unique_ptr<TPrzerwa>> ListaPrzerw;
    // The breaks in the order the schedules lay them out (workers: by start); references
    // into ListaPrzerw. A schedule gives each of its resources one break box per break.
    std::vector<TPrzerwa*> PrzerwyWgStartu;
    int32_t Pojemnosc = 1;
    int32_t BuforCzasowyPrzed = 0;
    int32_t BuforCzasowyPo = 0;
    int32_t PojemnoscWsaduMin = 0, PojemnoscWsaduMax = 0;
    // The system that numbers this resource's breaks and gives its time base (set by
    // DodajStanowisko and DodajPracownika). Breaks need it: a resource outside a system
    // has none (a logic error when they are built).
    TSystemProdukcyjny* wSystemu = nullptr;

    // Appends a period numbered over doListy with Id "Prz" + number: a copy of wt0
    // (KopiujZ and Nazwa), or a negative period [0, 0) named "Przerwa " + number.
    TOkres* DodajOkres(const TOkres* wt0, ListaOkresow& doListy);
    // Sorts by start and merges overlapping or touching periods (names joined by "/");
    // the result is ascending, disjoint and not touching (see SumowanieOkresowZSeparatorem).
    static void SumowanieOkresow(ListaOkresow& listaOkr, const PodstawaCzasu& pc);
    // Frees every break of this resource and resets the break counter of the system's
    // production program, so break ids restart at "B.1".
    void Przerwy_UsunWszystkie();
    // Creates one break [tRozp, tRozp + tTrwania) named "B." + the program's next break
    // number, at the end of PrzerwyWgStartu.
    TPrzerwa* Przerwy_Dodaj(TStanowisko* ws, int32_t tRozp, int32_t tTrwania, const std::string& opis,
                            Kolor kolor);

    virtual TKalendarz* Kalendarz() const = 0;

   protected:
    TSystemProdukcyjny& System() const;
    // Merges ListaOkresowNZbiorcza and makes one break with its break box for every
    // merged period longer than zero.
    void UtworzPrzerwyZeZbiorczej(TStanowisko* ws, Kolor kolor);
};

class TStanowisko : public ZASOB {
   public:
    // NrInstancji over the given system's workstation list and Id "M" + number (nullptr:
    // no number).
    explicit TStanowisko(const TSystemProdukcyjny* numerujW);
    std::string Kod;
    std::string Workcenter;
    int32_t ReschedulingOffset = 0;
    int32_t Wydajnosc = 100;
    int32_t BuforWyjsciowy = 1;
    TKalendarz* wKalendarza = nullptr;
    void* wMacierzyTpz = nullptr;        // never set, never read

    TKalendarz* Kalendarz() const override { return wKalendarza; }
    // Breaks from the calendar's non-working periods and the own periods (start < end),
    // merged; a log line goes to `obsluga` (may be null). Throws BladDanych when the
    // workstation has no calendar.
    void SumowanieKalendarzaZPrzerwami(ObslugaObliczen* obsluga = nullptr);
    std::string Opis() const;
};

class TPracownik : public ZASOB {
   public:
    // Pojemnosc 1, NrInstancji over the system's worker list and Id "Pr" + number (as
    // above).
    explicit TPracownik(const TSystemProdukcyjny* numerujW);
    ~TPracownik() override;
    std::string Kod;
    std::string Workcenter;
    std::vector<std::unique_ptr<TKompetencja>> ListaKompetencji;  // one per group
    TKalendarz* wKalendarza = nullptr;

    TKalendarz* Kalendarz() const override { return wKalendarza; }
    TKompetencja* DodajKompetencje(TPracownik* wPr, TGrupaKompetencji* wgk, int32_t liczbaLubPrior);
    int32_t MaKompetencje(const TGrupaKompetencji* wgk) const;
    TKompetencja* KompetencjaByWGrupyKompetencji(const TGrupaKompetencji* wgk) const;
    // Breaks from the calendar's non-working periods only; PrzerwyWgStartu sorted by start.
    // Throws BladDanych when the worker has no calendar.
    void SumowanieKalendarzaZPrzerwami();
    std::string Opis() const;

   private:
    // The numbering of DodajKompetencje while competences are only appended (a worker of
    // a plant may belong to thousands of groups: a scan of the list per competence would
    // be quadratic); rebuilt when the list changed otherwise.
    std::optional<NumeratorInstancji> numeratorKompetencji_;
    size_t numeratorKompetencjiRozmiar_ = 0;
    const TKompetencja* numeratorKompetencjiOstatnia_ = nullptr;
};

class TGrupaKompetencji : public TBazowa {
   public:
    // Nazwa "Gr. Kompetencji", Id "GrPr" + number over the group list (as above), and a
    // random colour (three components Random(256), red first).
    explicit TGrupaKompetencji(const TSystemProdukcyjny* numerujW);
    std::string Kod;
    bool Zalezna = false;
    TStanowisko* ZasobNadrzedny = nullptr;
    std::vector<TKompetencja*> ListaKompetencji;  // members' competences (owned by workers)
    Kolor KolorNaGancie = 0;
    std::string Opis() const;
};

// A worker's membership of a group, or an operation's requirement for a group.
class TKompetencja : public TBazowa {
   public:
    // Id "Kp" + a number over the given system's group list (nullptr: no number);
    // DodajKompetencje renumbers it over the worker's list.
    explicit TKompetencja(const TSystemProdukcyjny* numerujW);
    TPracownik* wPracownika = nullptr;
    TGrupaKompetencji* wGrupyKompetencji = nullptr;
    std::vector<ZASOB*> ListaZasobowZaleznych;
    int32_t LiczbaLubPriorytet = 0;
    int32_t LiczbaLubPriorytetMax = 2;
    int32_t LiczbaLubPriorytetMin = 0;
    int32_t tWlasny = -1;
    int32_t tpzWlasny = -1;
    int32_t korektaRozpoczecia = 0;
    int32_t IdGrupyZasobowOperacji = 0;
    bool ZamianaZasobow = false;
    bool WydajnoscAuto = false;
    std::string Opis() const;
};

class TGrupaTpz;

class TRelacjaTpz : public TBazowa {
   public:
    TGrupaTpz* wGrupyZ = nullptr;
    TGrupaTpz* wGrupyDo = nullptr;
    int32_t Tpz = 0;
};

class TGrupaTpz : public TBazowa {
   public:
    int32_t indeksGrupy = 0;
    std::vector<std::unique_ptr<TRelacjaTpz>> ListaRelacjiTpz;
};

class TMacierzTpz : public TBazowa {
   public:
    std::vector<std::unique_ptr<TGrupaTpz>> ListaGrupTpz;
    TGrupaTpz* DodajGrupeTpz();
    void UsunGrupe(int index);
};

class TSystemProdukcyjny : public TBazowa {
   public:
    TSystemProdukcyjny();
    ~TSystemProdukcyjny() override;

    std::vector<std::unique_ptr<TStanowisko>> ListaStanowisk;
    std::vector<std::unique_ptr<TPracownik>> ListaPracownikow;
    std::vector<std::unique_ptr<TGrupaKompetencji>> ListaGrupKompetencji;
    std::vector<std::unique_ptr<TMacierzTpz>> ListaMacierzyTpz;
    // Time base of the resources' periods (the controller keeps it equal to its own).
    PodstawaCzasu Podstawa;
    // The program whose break counter names the breaks of this system (set by the owner
    // of both; may be null: the breaks then keep no name).
    TProgramProdukcji* wProgramu = nullptr;

    // Frees setup matrices, workers, competence groups, workstations, break boxes.
    void Czyszczenie();
    TStanowisko* DodajStanowisko(const TStanowisko* ws0, TKalendarz* wk);
    TPracownik* DodajPracownika(const TPracownik* wp0, TKalendarz* wk);
    TGrupaKompetencji* DodajGrupeKompetencji(const TGrupaKompetencji* wgp0);
    TMacierzTpz* DodajMacierzTpz(const std::string& n, int rozmiar);

    // First match in list order, or nullptr. The lookups go through a hash index that
    // returns exactly the element the linear search would. The index follows the list
    // by itself when elements are appended or inserted (list size changed), when the Id
    // of the most recently indexed last element is reassigned (the model builder sets
    // `Id` right after DodajStanowisko/DodajPracownika), and when a hit fails its check.
    // Any other in-place change (an Id of an older element reassigned, elements
    // reordered or replaced at the same list size) requires UniewaznijIndeksy(); under
    // this contract a miss is trustworthy. Cost: O(1) per lookup; O(n) pointer checks
    // once after the list grew; O(n) rebuild after an invalidation.
    TStanowisko* StanowiskoById(const std::string& id, bool infoOBraku = false) const;
    TPracownik* PracownikById(const std::string& id, bool infoOBraku = false) const;
    void UniewaznijIndeksy() const;
    std::vector<TStanowisko*> StanowiskaByKod(const std::string& kod, bool infoOBraku = false) const;
    // By name when nazwa is not empty, else by Id when id is not empty, else nullptr.
    // Searching an empty group list raises BladDanych: a lookup in a system without
    // competence groups is a data error of the caller.
    TGrupaKompetencji* GrupaKompetencjiByNameOrId(const std::string& nazwa, const std::string& id) const;

    // Breaks of every workstation, then of every worker; log lines go to `obsluga` (may
    // be null). Throws BladDanych for a resource without a calendar (the pipeline step
    // catches it).
    bool TworzenieListyPrzerw(ObslugaObliczen* obsluga);

    // Model building from the host's input record: operations, variants, additional
    // resources and competence groups, already planned operations (operations into
    // m.Program); `m.System` is this system.
    void DaneZ_JSON_Corvane(const TDaneWejsciowe& dane, const SkladnikiModelu& m);
    // The same from the host's XML exchange file: every operation (planned ones too) into
    // one base process of m.Program, which ProcesyT_XML_Corvane cuts into chains. Returns
    // the number of workstations.
    int32_t DaneZ_XML_Corvane(const TDaneXML& dane, const SkladnikiModelu& m);
    // Where the model's data came from ("XML-Corvane ver. ze zleceniami" for the XML file).
    std::string DaneZ;

   private:
    // Instance numbers of new competence groups, valid while the group list has the size
    // it had after the last group this numerator numbered (groups are only appended).
    std::optional<NumeratorInstancji> numeratorGrup_;
    size_t numeratorGrupRozmiar_ = 0;
    const TGrupaKompetencji* numeratorGrupOstatni_ = nullptr;  // the list's last group then

    // Index Id -> position of the first element with that Id (see StanowiskoById).
    template <typename T>
    class IndeksId {
       public:
        T* Znajdz(const std::vector<std::unique_ptr<T>>& lista, const std::string& id);
        void Uniewaznij() { wazny_ = false; }

       private:
        void Przebuduj(const std::vector<std::unique_ptr<T>>& lista);
        void Synchronizuj(const std::vector<std::unique_ptr<T>>& lista);
        std::unordered_map<std::string, size_t> mapa_;
        std::vector<const T*> wskazniki_;  // list as indexed
        std::string idOstatniego_;         // Id of the last element as indexed
        bool wazny_ = false;
    };
    mutable IndeksId<TStanowisko> indeksStanowisk_;
    mutable IndeksId<TPracownik> indeksPracownikow_;
};

}  // namespace zorv
