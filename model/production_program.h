// The production program: technological processes of operations with variants and
// competence requirements, relations between operations, production orders with their
// own copies of processes, operations and variants, and the preparation steps run
// before each generation. The definitions live in model/operations.cpp (operations,
// processes), model/orders.cpp (orders), model/production_program.cpp (the container),
// model/run_preparation.cpp (preparation) and model/model_from_exchange.cpp (building
// from the host's input).
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "util/arith.h"
#include "util/settings.h"
#include "util/text.h"
#include "util/timebase.h"
#include "exchange/records.h"
#include "model/bazowa.h"
#include "model/calendars.h"

namespace zorv {

struct TDaneXML;
class TStanowisko;
class TPracownik;
class TKompetencja;
class TGrupaKompetencji;
class ZASOB;
class TProcesTech;
class TOperacjaTech;
class TZlecenieProd;
class TProcesZlec;
class TOperacjaZlec;
class TProgramProdukcji;
class TBazaKalendarzy;
class TSystemProdukcyjny;
class ObslugaObliczen;

// Data errors (BladDanych, declared with the calendars): the lookups that must read the
// first element of a list raise one on an empty list, and model building lets one
// propagate from the process steps to the intake's handler; never a crash.

// The containers a model is built into from the host's input record, and the run log of
// the building (may be null: no log).
struct SkladnikiModelu {
    TBazaKalendarzy& Kalendarze;
    TSystemProdukcyjny& System;
    TProgramProdukcji& Program;
    ObslugaObliczen* Obsluga = nullptr;

    // Gives every container the same time base (time zero and unit) for its conversions
    // between integer times and dates.
    void UstawPodstaweCzasu(const PodstawaCzasu& pc) const;
};

struct WSK_MINIMALNE {
    int64_t Cmax = 0;
    float CSr = 0;
    int64_t Fmax = 0;
    float FSr = 0, Lmax = 0, LSr = 0, Tmax = 0, TSr = 0, Emax = 0, ESr = 0, U = 0;
};

class TWariantOperacji {
   public:
    TOperacjaTech* wOpTech = nullptr;
    TStanowisko* wStanowiska = nullptr;
    std::vector<ZASOB*> ListaZasobowZaleznych;
    int32_t NastepnaPoProcentach = 100;
    int32_t NastepnaOpoznienie = 0;
    int32_t t = 0;
    int32_t tpz = 0;
    int32_t Koszt = 0;
    double ID_zewnetrzny = 12.0;

    // Setup time counted by scheduling: tpz while setup times are used, else 0.
    int32_t EwentualnyTpz(bool uzywajTpz) const { return uzywajTpz ? tpz : 0; }
    // The same with the switch UseSetupTimes of the controller's settings.
    // Weighted score for choosing a variant: WyborWariantu_t * t + WyborWariantu_tpz * tpz
    // + WyborWariantu_koszt * Koszt, in 64 bits.
    int64_t Ocena(const Ustawienia_INI& u) const;
    std::string Opis() const;
};

// A precedence relation between two operations: the values of the host's relation record
// and the two ends.
class TRelacjaOperacji {
   public:
    int32_t OperacjaNad = 0;  // successor
    int32_t OperacjaPod = 0;  // predecessor
    Currency Procent;
    int32_t Opoznienie = 0;
    int32_t Typ = 0;
    TOperacjaTech* Poprzednia = nullptr;
    TOperacjaTech* Nastepna = nullptr;
    std::string Opis() const;
};

class TOperacjaTech : public TBazowa {
   public:
    // Preemption and Resumability start off; a process sets them from its program's
    // generator settings when it adds the operation.
    TOperacjaTech();
    ~TOperacjaTech() override;

    TProcesTech* wProcesuT = nullptr;
    int32_t KodStanowiska = 0;
    int32_t NrOperacji = 0;
    int32_t LiczbaZasobowMin = 1, LiczbaZasobowMax = 1;
    std::string Kod;
    bool Preemption = false;
    bool Resumability = false;
    bool ZamianaZasobow = false;
    bool WydajnoscAuto = false;
    bool CorvaneKrytyczna = false;
    bool CorvaneZaplanowana = false;
    int32_t Nastepna_TypRelacji = 0;
    int32_t CorvaneDataStart = 0, CorvaneDataStop = 0;
    int32_t CorvaneDataStartMin = 0;
    int32_t CorvaneDataStartMax = MaxInt;
    int32_t CorvaneDataStopMax = MaxInt;
    int32_t CorvanePunktKontrolny = -1;
    int32_t CorvaneId_GrupaWiodaca = -1;
    DateTime DataStart = 0, DataStop = 0;
    std::string CorvaneZlecenie;  // at most 20 characters
    std::vector<std::unique_ptr<TKompetencja>> ListaKompetencji;
    std::vector<std::unique_ptr<TWariantOperacji>> ListaWariantow;
    std::vector<TRelacjaOperacji*> ListaRelacji_Poprzedniki;
    std::vector<TRelacjaOperacji*> ListaRelacji_Nastepniki;

    TWariantOperacji* WariantByWStanowiska(const TStanowisko* ws) const;
    TWariantOperacji* WariantByIdStanowiska(const std::string& id) const;  // throws on an empty list
    TKompetencja* KompetencjaByWGrupyKompetencji(const TGrupaKompetencji* wgk) const;
    // Adds a variant on `ws` (nil without a workstation), or removes the variant on `ws`
    // (returns nil). After a removal the caller clears the schedule history: schedules
    // may still point to the removed variant.
    TWariantOperacji* DodajUsunWariant(TStanowisko* ws, bool dodaj);
    TKompetencja* DodajKompetencje(TPracownik* wPr, TGrupaKompetencji* wgk, int32_t liczbaLubPriorytetMin,
                                   int32_t liczbaLubPriorytetMax, int32_t czasWlasny, int32_t czasTpzWlasny,
                                   int32_t korektaCzasuRozpoczecia);
    int32_t NajkrotszyMozliwyCzasOperacji() const;   // MaxInt without variants
    int32_t NajdluzszyMozliwyCzasOperacji() const;   // 0 without variants
    std::string Opis() const;
};

class TProcesTech : public TBazowa {
   public:
    TProcesTech();
    ~TProcesTech() override;

    std::vector<TProcesTech*> ListaPoprzednikowProcesu;
    std::vector<TProcesTech*> ListaNastepnikowProcesu;
    std::vector<std::unique_ptr<TOperacjaTech>> ListaOperacjiTechnol;
    TProcesTech* wPT_Odniesienia = nullptr;
    Kolor KolorNaGancie = KolorBialy;
    int32_t IloscWsadu = 1;
    // The program that holds the process (set by DodajProcesT); told about every
    // operation added so that its operation index stays correct. May be nil.
    TProgramProdukcji* wProgramu = nullptr;

    // Appends an operation ("Op" + number, NrOperacji and "Operacja " + position), with
    // Preemption and Resumability from the program's generator settings.
    TOperacjaTech* DodajOperacje(bool nadajNrInstancji);
    TOperacjaTech* OpTechWgId(const std::string& id) const;  // throws on an empty list
    // Sum of the shortest variant times of the operations before `op` (and of `op`
    // itself with the flag), computed in 64 bits and saturated at MaxInt: an operation
    // without variants counts MaxInt.
    int64_t MinSumaCzasowOperacji(const TOperacjaTech* op, bool lacznieZPodanaOperacja) const;
    // Transitive predecessors, depth first, each appended after its own predecessors
    // (post-order); iterative, so chains of any depth are safe.
    void DodajPoprzednikiDoListy(std::vector<TProcesTech*>& lista);
    // The same walk, each direct predecessor appended before its own predecessors
    // (pre-order).
    std::vector<TProcesTech*> UtworzListeWszystkichPoprzednikow();
    int IndexOperacji(const TOperacjaTech* op) const;
};

class TWariantOperacjiZlec : public TBazowa {
   public:
    TOperacjaZlec* wOperacjiZlec = nullptr;
    TWariantOperacji* wWariantuOperacji = nullptr;
    int32_t T = 0, Tpz = 0, koszt = 0;
    std::string Opis() const;
};

class TOperacjaZlec : public TBazowa {
   public:
    int32_t ReleaseDate = -1, DueDate = -1;
    int32_t TerminZazMin = -1, TerminZazMax = -1;
    int32_t DataStartMax = 0;
    int32_t DataStopMax = 0;
    int32_t PunktKontrolny = -1;
    bool Krytyczna = false;
    TProcesZlec* wProcesZlec = nullptr;
    TOperacjaTech* wOperacjiTech = nullptr;
    std::vector<std::unique_ptr<TWariantOperacjiZlec>> ListaWariantowOZ;
    int32_t IdGrupyWiodacej = 0;
    int32_t DStMin = 0;

    void SetDataStartMin(int32_t v) { DStMin = v; }
    int32_t MaxT() const;
    int32_t MinT() const;
    int32_t MaxK() const;
    int32_t MinK() const;
    TWariantOperacjiZlec* WariantZ(const TWariantOperacji* w) const;
};

class TProcesZlec : public TBazowa {
   public:
    TProcesTech* wProcesuT = nullptr;
    TZlecenieProd* wZleceniaP = nullptr;
    std::vector<std::unique_ptr<TOperacjaZlec>> ListaOperacjiZ;
    std::vector<TProcesZlec*> ListaPoprzednikowProcesuZ;
    std::vector<TProcesZlec*> ListaNastepnikowProcesuZ;
    int32_t IloscWsadu = 1;
    int32_t RelDate = 0, DDate = 0;
    DateTime RelDateDT = 0, DDateDT = 0;

    // Writers of the release and due dates: the integer and the date form kept in step
    // through the program's time base.
    void SetReleaseDate(int32_t v, const PodstawaCzasu& pc);
    void SetReleaseDateDT(DateTime v, const PodstawaCzasu& pc);
    void SetDueDate(int32_t v, const PodstawaCzasu& pc);
    void SetDueDateDT(DateTime v, const PodstawaCzasu& pc);
    TOperacjaZlec* DodajOperacjeZ(TOperacjaTech* op);
};

class TZlecenieProd : public TBazowa {
   public:
    TZlecenieProd();
    ~TZlecenieProd() override;

    std::vector<std::unique_ptr<TProcesZlec>> ListaProcesowZ;  // main process first
    std::string StrategiaHarm = "Forward";
    char Status = 'p';
    TProcesZlec* wProcesuZ = nullptr;
    TStanowisko* wZasobuKrytycznego = nullptr;
    TOperacjaZlec* wOperacjiZ_Krytycznej = nullptr;
    int32_t Priorytet = 0;
    int32_t LiczbaSztuk_wZleceniu = 1;
    int32_t LiczbaSztuk_wPartii = 1;
    int32_t Kara = 1;
    int32_t ZablokowaneDo = 0;
    int32_t WymuszonaDataZakonczenia = 0;
    int32_t IdGrupyKryteriowOceny = 1;
    uint16_t RodzajPrzeplywu = 1;
    bool Usuniete = false;
    Kolor KolorNaGancie = KolorBialy;
    int32_t RelDate = 0, DDate = 0;
    DateTime RelDateDT = 0, DDateDT = 0;

    // Writers of the release and due dates: the integer and the date form kept in step
    // through the program's time base.
    void SetReleaseDate(int32_t v, const PodstawaCzasu& pc);
    void SetReleaseDateDT(DateTime v, const PodstawaCzasu& pc);
    void SetDueDate(int32_t v, const PodstawaCzasu& pc);
    void SetDueDateDT(DateTime v, const PodstawaCzasu& pc);

    TProcesZlec* UtworzProcesZ(TProcesTech* p);
    void UtworzListeProcesowZ(TProcesZlec* glowny);
    void UstalaniePowiazanProcesowZSkladowych();
    // Rebuilds the order's processes from `p` when forced, when the main process changed
    // or when the order's processes no longer match the process graph.
    void UaktualnienieProcesuGlownego(TProcesTech* p, bool wymuszona);
    TProcesZlec* ProcesZByProcesT(const TProcesTech* p) const;  // throws on an empty list
    // Sum over the order's processes of their minimal sums, saturated at MaxInt.
    int64_t MinSumaCzasowOperacji() const;
    // Due date of generated data: the shortest possible duration m of the order, plus
    // `procent` percent of it (from m + 1, as integers), plus one.
    void GenerateDueDate(int32_t procent, const PodstawaCzasu& pc);
    std::string Opis() const;

   private:
    // Order processes are appended and numbered 1, 2, 3 ... over ListaProcesowZ; this
    // remembers the last number handed out so numbering stays O(1) per process.
    int32_t nrOstatniegoProcesuZ_ = 0;
};

class TProcesDoHarm;

class TZlecenieDoHarm : public TBazowa {
   public:
    TZlecenieProd* wZleceniaP = nullptr;
    int32_t ReleaseDateZh = 0, DueDateZh = 0, LiczbaSztuk = 0, Wsad = 0;
    std::vector<std::unique_ptr<TProcesDoHarm>> ListaProcesowDoHarmonogramowania;
};

class TProcesDoHarm : public TBazowa {
   public:
    TZlecenieDoHarm* wZleceniaDH = nullptr;
    int32_t LiczbaSztuk = 0, Wsad = 0;
};

class TProgramProdukcji : public TBazowa {
   public:
    TProgramProdukcji();
    ~TProgramProdukcji() override;

    std::vector<std::unique_ptr<TZlecenieProd>> ListaZlecenP;
    std::vector<std::unique_ptr<TZlecenieDoHarm>> ListaZlecenDoHarmonogramowania;
    std::vector<std::unique_ptr<TProcesTech>> ListaProcesowT;
    std::vector<std::unique_ptr<TRelacjaOperacji>> ListaRelacjiMiedzyOperacjami;
    int32_t LiczbaInstancjiPrzerw = 0;
    int32_t LiczbaInstancjiZlecen = 0;
    int32_t IndexOstatniegoProcesu = 0;
    int32_t LiczbaInstancjiOkresow = 0;
    WSK_MINIMALNE WskMinMozliwe;
    std::string Opis;
    // Time base of the program's dates (the controller keeps it equal to its own).
    PodstawaCzasu Podstawa;
    // Settings of generated data: the defaults of new operations (OperacjePodzielne,
    // OperacjePrzerywalne) and the due date margin (DueDatePercent).
    Ustawienia_Generator UstGenDanych;

    void Czyszczenie();
    TProcesTech* DodajProcesT(TProcesTech* wzor, bool nadajCechy, bool nowaStruktura, bool naKoniecListy);
    TProcesTech* PodzielProcesT(TProcesTech* proces, TOperacjaTech* operacja, bool odOperacji);
    void NadajNoweNumeryProcesomT();
    TRelacjaOperacji* DodajRelacjeOperacji(const TRelacja& wr, TOperacjaTech* opp, TOperacjaTech* opn);
    TZlecenieProd* DodajZlecenieP(TProcesTech* proces, const TZlecenieProd* wzor, bool nadajCechy);

    TProcesTech* ProcesById(const std::string& id, bool infoONil = false) const;
    TProcesTech* ProcesByName(const std::string& nazwa, bool infoONil = false) const;
    TProcesTech* ProcesBySymbol(const std::string& symbol, bool infoONil = false) const;
    TZlecenieProd* ZlecenieById(const std::string& id) const;
    // First operation with that Id over all processes in list order and their operations
    // in order. Throws BladDanych on an empty process list, and when the search would
    // have to read the first operation of a process without operations. Served by a hash
    // index rebuilt lazily after any change of the process structure.
    TOperacjaTech* OpTechById(const std::string& id, bool infoONil = false) const;
    // Tells the program that operations were added, moved between processes or renamed,
    // or that processes were added or removed outside its own operations; the operation
    // index is rebuilt on the next lookup. DodajProcesT, PodzielProcesT, DodajOperacje,
    // Czyszczenie and the model-building steps call it themselves.
    void ZmianaStrukturyOperacji() const { indeksOpAktualny_ = false; }

    bool SprawdzanieZasobow();
    void WyznMinimalnychWskaznikow();
    void PrzeliczDaty();
    void PrzeliczDatyInt_bezZmianyDT();
    void UtworzListeZlecenDoHarmonogramowania();
    void AktualizacjaStrukturProcesowWZleceniach();

    // Model building from the host's input record (after the calendar base and the
    // production system have read theirs); `m.Program` is this program.
    void ProcesyT_JSON_Corvane(const TDaneWejsciowe& dane);
    void ProcesyT_Corvane_UzupelnianieStruktur(const TDaneWejsciowe& dane, const SkladnikiModelu& m);
    void ZleceniaP_JSON_Corvane(const TDaneWejsciowe& dane, const SkladnikiModelu& m);
    // The same from the host's XML exchange file (model/model_from_xml.cpp): the base
    // process cut into chains along the relations, split after operations that precede
    // two or more, linked, numbered; then one order per process without successors.
    void ProcesyT_XML_Corvane(const TDaneXML& dane, const SkladnikiModelu& m);
    void ZleceniaP_XML_Corvane(const TDaneXML& dane, const SkladnikiModelu& m);

   private:
    struct WpisIndeksuOp {
        TOperacjaTech* op;
        size_t iProcesu;  // position of the operation's process when the index was built
    };
    void OdbudujIndeksOperacji() const;
    mutable std::unordered_map<std::string, WpisIndeksuOp> indeksOp_;
    mutable bool indeksOpAktualny_ = false;
    mutable size_t indeksPierwszyPustyProces_ = 0;  // position of the first process without operations
    mutable size_t indeksLiczbaProcesow_ = 0;
    mutable const TProcesTech* indeksPierwszyProces_ = nullptr;
    mutable const TProcesTech* indeksOstatniProces_ = nullptr;
};

}  // namespace zorv
