// The production system: workstations, workers, competence groups with the workers'
// competences, setup matrices, and the break lists and break boxes of every resource.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/bazowa.h"
#include "model/calendars.h"

namespace zorv {

class THPole;
class TKompetencja;
class TGrupaKompetencji;
struct TDaneWejsciowe;

// Common part of workstations and workers.
class ZASOB : public TBazowa {
   public:
    ZASOB();
    ~ZASOB() override;

    ListaOkresow ListaOkresowN;         // own non-working periods
    ListaOkresow ListaOkresowNZbiorcza;  // derived, merged
    std::vector<std::unique_ptr<TPrzerwa>> ListaPrzerw;
    std::vector<THPole*> ListaHPolP;  // break boxes, ascending; owned by the production system
    int32_t Pojemnosc = 1;
    int32_t BuforCzasowyPrzed = 0;
    int32_t BuforCzasowyPo = 0;
    int32_t PojemnoscWsaduMin = 0, PojemnoscWsaduMax = 0;

    TOkres* DodajOkres(const TOkres* wt0, ListaOkresow& doListy);
    // Sorts by start and merges overlapping or touching periods (names joined by "/").
    static void SumowanieOkresow(ListaOkresow& listaOkr);
    void Przerwy_UsunWszystkie();
    // Creates one break with its break box [tRozp, tRozp + tTrwania).
    TPrzerwa* Przerwy_Dodaj(TStanowisko* ws, int32_t tRozp, int32_t tTrwania, const std::string& opis,
                            Kolor kolor);

    virtual TKalendarz* Kalendarz() const = 0;
};

class TStanowisko : public ZASOB {
   public:
    TStanowisko();
    std::string Kod;
    std::string Workcenter;
    int32_t ReschedulingOffset = 0;
    int32_t Wydajnosc = 100;
    int32_t BuforWyjsciowy = 1;
    TKalendarz* wKalendarza = nullptr;
    void* wMacierzyTpz = nullptr;        // never set, never read
    void* wGrupyPoczatkowejTpz = nullptr;

    TKalendarz* Kalendarz() const override { return wKalendarza; }
    void SumowanieKalendarzaZPrzerwami();
    std::string Opis() const;
};

class TPracownik : public ZASOB {
   public:
    TPracownik();
    ~TPracownik() override;
    std::string Kod;
    std::string Workcenter;
    std::vector<std::unique_ptr<TKompetencja>> ListaKompetencji;  // one per group
    TKalendarz* wKalendarza = nullptr;

    TKalendarz* Kalendarz() const override { return wKalendarza; }
    TKompetencja* DodajKompetencje(TPracownik* wPr, TGrupaKompetencji* wgk, int32_t liczbaLubPrior);
    int32_t MaKompetencje(const TGrupaKompetencji* wgk) const;
    TKompetencja* KompetencjaByWGrupyKompetencji(const TGrupaKompetencji* wgk) const;
    void SumowanieKalendarzaZPrzerwami();
    std::string Opis() const;
};

class TGrupaKompetencji : public TBazowa {
   public:
    TGrupaKompetencji();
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
    TKompetencja();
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

    std::string DaneZ;
    std::vector<std::unique_ptr<TStanowisko>> ListaStanowisk;
    std::vector<std::unique_ptr<TPracownik>> ListaPracownikow;
    std::vector<std::unique_ptr<TGrupaKompetencji>> ListaGrupKompetencji;
    std::vector<std::unique_ptr<THPole>> ListaHPolPZbiorcza;  // every break box
    std::vector<std::unique_ptr<TMacierzTpz>> ListaMacierzyTpz;

    void Czyszczenie();
    TStanowisko* DodajStanowisko(const TStanowisko* ws0, TKalendarz* wk);
    TPracownik* DodajPracownika(const TPracownik* wp0, TKalendarz* wk);
    TGrupaKompetencji* DodajGrupeKompetencji(const TGrupaKompetencji* wgp0);
    TMacierzTpz* DodajMacierzTpz(const std::string& n, int rozmiar);

    // First match in list order, or nullptr (lookups go through an index).
    TStanowisko* StanowiskoById(const std::string& id, bool infoOBraku = false) const;
    TPracownik* PracownikById(const std::string& id, bool infoOBraku = false) const;
    std::vector<TStanowisko*> StanowiskaByKod(const std::string& kod, bool infoOBraku = false) const;
    TGrupaKompetencji* GrupaKompetencjiByNameOrId(const std::string& nazwa, const std::string& id) const;

    bool TworzenieListyPrzerw();

    // Model building from the host's input record: operations, variants, additional
    // resources and competence groups, already planned operations.
    void DaneZ_JSON_Corvane(const TDaneWejsciowe& dane);
};

}  // namespace zorv
