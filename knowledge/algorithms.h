// Algorithm base and priority rules: the selected scheduling algorithms in
// run order, the generation loop that runs each on a fresh schedule, and the rule
// algorithms A_1 ... A_10 and A_1_OP, which only reorder a schedule's orders and the
// predecessor lists of its processes and then hand the schedule to the build pass.
//
// The build pass is reached through the hook THarm_RS::BudowaHarmonogramu
// (engine/harm.h); its default places nothing. The searching algorithms (A_12, A_OP,
// A_OP_MR, A_MZ) repeat builds in random orders and keep the best schedules.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "util/settings.h"

namespace zorv {

class TBaza_Kryteriow;
struct KontekstPlanowania;

class THistoriaRS;

class TProgramProdukcji;

class THarm_RS;
class THPole;
class THProces;
class THZlecenie;
class TZlecenieProd;

// Process comparer of the "ListaProc" tree ordering: negative when a goes before b,
// positive when after, 0 when equal.
using PorownanieProcesow = int (*)(const THProces* a, const THProces* b);

class TAlgorytm {
   public:
    // NrA is not stored: an algorithm is known by its code.
    TAlgorytm(int32_t nrA, std::string kodA, std::string nazwaA, std::string opisA);
    virtual ~TAlgorytm();
    TAlgorytm(const TAlgorytm&) = delete;
    TAlgorytm& operator=(const TAlgorytm&) = delete;

    std::string Code;
    std::string Name;
    std::string Description;
    // Per-algorithm evaluation slots; the build paths leave them untouched.
    float OcenaZagregowana = 0;
    std::vector<float> OcenaCzastkowa, OcenaCzastkowaWazona;

    // Class name ("A_1", "A_1_OP", ...).
    virtual const char* NazwaKlasy() const { return "TAlgorytm"; }
    // Builds schedule wh and appends every schedule it produced to tl. The algorithm may
    // take wh over (it is then null on return); a schedule still in wh afterwards was not
    // kept. The base class does nothing and returns false.
    virtual bool Harmonogramowanie(std::unique_ptr<THarm_RS>& wh, std::vector<std::unique_ptr<THarm_RS>>& tl);
    // Comparison keys of two boxes for the operation-level insertion: forwards
    // the two starts, backwards the two ends crosswise (w1 = end of whpo2, w2 = end of
    // whpo1). The caller exchanges the boxes when w1 > w2. The result carries no meaning.
    virtual bool PorownanieOperacji(const THPole* whpo1, const THPole* whpo2, int32_t& w1, int32_t& w2,
                                    bool wprzod) const;

    // Whether WspolnaProcedura puts the schedule on the history's working list: the searches
    // build many schedules at once on several threads and list the ones they keep themselves.
    virtual bool NaLiscieRoboczej() const { return true; }

    // Code, "," + name and "(" + description + ");", each part switched by its flag.
    std::string Opis(bool zKodem = true, bool zNazwa = true, bool zOpisem = true) const;
    // Activity text "Algorytm " + class name; wh.NazwaAlgorytmu := Name.
    void ProceduryInicjujace(THarm_RS& wh) const;
    // Common post-processing: name, box lists sorted by start and touching slots joined
    // on every workstation and worker, the score, the digest, the working list of the
    // history (not for the searching algorithms: they list the schedules they keep when
    // their iterations end) and ObowiazujeDo := Cmax of the placed orders.
    void WspolnaProcedura(THarm_RS& wh) const;
    // Where WspolnaProcedura puts and scores schedules (set by the algorithm base before it
    // runs the algorithm; without them a schedule is neither scored nor listed).
    void UstawSrodowisko(THistoriaRS* historia, const TBaza_Kryteriow* kryteria) {
        historia_ = historia;
        kryteria_ = kryteria;
    }
    // The working list WspolnaProcedura appends to: the history's own by default; a run
    // on a thread of its own gives a list of its own, merged in algorithm order afterwards.
    void UstawListeRobocza(std::vector<THarm_RS*>* lista) { listaRobocza_ = lista; }
    std::vector<THarm_RS*>* ListaRobocza() const;
    THistoriaRS* HistoriaAlgorytmu() const { return historia_; }

    // Orders the predecessor lists of the process tree of whp0: with "ListaProc" every
    // list of the tree by AComparer (each process once, so shared predecessors and
    // cycles are safe; iterative, so any depth is safe); with any other opcja the lists
    // of whp0 and of its direct predecessors by the bubble sort below.
    static void SortowanieDrzewaHProcesow(PorownanieProcesow AComparer, THProces* whp0, const std::string& opcja);
    // Bubble sort of a predecessor list: "MaxTOstOp" puts the largest unit time of the
    // process's last operation (first variant) first, ties keeping their order;
    // "Losowo" exchanges each compared pair with probability one half; any other word
    // moves nothing. Passes repeat over a shrinking range until one makes no exchange.
    static void SortowanieBabelkoweProcesowPoprzedzajacych(std::vector<THProces*>& lista, const std::string& Jak);

   private:
    THistoriaRS* historia_ = nullptr;
    const TBaza_Kryteriow* kryteria_ = nullptr;
    std::vector<THarm_RS*>* listaRobocza_ = nullptr;
};

// A priority rule: sorts, runs the build pass with ZmianaWariantu true, post-processes
// and appends the schedule to the result list.
class TAlgorytmRegulowy : public TAlgorytm {
   public:
    using TAlgorytm::TAlgorytm;
    bool Harmonogramowanie(std::unique_ptr<THarm_RS>& wh, std::vector<std::unique_ptr<THarm_RS>>& tl) override;
    // The rule's ordering of wh's order list and of every order's process tree.
    virtual void Sortowanie(THarm_RS& wh) const;
    virtual PorownanieProcesow KomparatorProcesow() const = 0;
    // True for a rule that inserts operation by operation (the build pass then runs the
    // operation-level insertion with the rule's keys, PorownanieOperacji's order).
    virtual bool WstawiaOperacje() const { return false; }

   protected:
    // Orders the process tree of every order with the rule's comparer and the setting
    // MetodaSortowaniaProcesowPoprzednikow.
    void SortowanieDrzew(THarm_RS& wh) const;
};

// A rule that first sorts the order list by a key (stable: equal keys keep their input
// order, so every run ranks ties the same way).
class TAlgorytmSortujacy : public TAlgorytmRegulowy {
   public:
    using TAlgorytmRegulowy::TAlgorytmRegulowy;
    void Sortowanie(THarm_RS& wh) const override;
    virtual double KluczZlecenia(const THZlecenie& z) const = 0;
    virtual bool Malejaco() const = 0;
};

class A_1 : public TAlgorytmRegulowy {
   public:
    A_1();
    const char* NazwaKlasy() const override { return "A_1"; }
    PorownanieProcesow KomparatorProcesow() const override;

   protected:
    A_1(int32_t nrA, std::string kodA, std::string nazwaA, std::string opisA)
        : TAlgorytmRegulowy(nrA, std::move(kodA), std::move(nazwaA), std::move(opisA)) {}
};

class A_1_OP : public A_1 {
   public:
    A_1_OP();
    const char* NazwaKlasy() const override { return "A_1_OP"; }
    bool WstawiaOperacje() const override { return true; }
    // Equal keys are replaced by the positions of the boxes' production orders in the
    // production program's order list.
    bool PorownanieOperacji(const THPole* whpo1, const THPole* whpo2, int32_t& w1, int32_t& w2,
                            bool wprzod) const override;
};

class A_2 : public TAlgorytmRegulowy {
   public:
    A_2();
    const char* NazwaKlasy() const override { return "A_2"; }
    void Sortowanie(THarm_RS& wh) const override;
    PorownanieProcesow KomparatorProcesow() const override;
};

#define ZORV_REGULA(KLASA)                                                          \
    class KLASA : public TAlgorytmSortujacy {                                       \
       public:                                                                      \
        KLASA();                                                                    \
        const char* NazwaKlasy() const override { return #KLASA; }                 \
        PorownanieProcesow KomparatorProcesow() const override;                     \
        double KluczZlecenia(const THZlecenie& z) const override;                   \
        bool Malejaco() const override;                                             \
    };
ZORV_REGULA(A_3)   // production order Priorytet ascending
ZORV_REGULA(A_4)   // Priorytet descending
ZORV_REGULA(A_5)   // due date ascending (EDD)
ZORV_REGULA(A_6)   // due date descending (LDD)
ZORV_REGULA(A_7)   // normative processing time descending (LPT)
ZORV_REGULA(A_8)   // normative processing time ascending (SPT)
ZORV_REGULA(A_9)   // Gupta index of the main process ascending
ZORV_REGULA(A_10)  // Palmer index of the main process ascending
#undef ZORV_REGULA

// The searching algorithms: each iteration builds a copy of the starting schedule in an
// order of its own and keeps it in a ranked list of the best schedules (by
// OcenaPorownawcza, best first; a schedule equal in score goes behind the ones kept; one
// identical to a kept one, by digest, is dropped when identical ones are to be dropped,
// else placed behind it; the list keeps RozmiarListyH of the context). The iterations end
// at the algorithm's iteration count, at a stop, or when the algorithm's time is up; with
// an unlimited count (0) and no time limit they end after kDomyslnaLiczbaIteracji, so that
// a generation always returns. They run in waves of as many as the generation may run at
// once, each on a thread and a copy of its own, and are ranked in their order; each draws
// from a stream of its own, seeded from the algorithm's stream and the iteration's number,
// so the result does not depend on the thread count. The ranked schedules are the
// algorithm's result, best first.
class TAlgorytmPoszukujacy : public TAlgorytm {
   public:
    using TAlgorytm::TAlgorytm;
    bool Harmonogramowanie(std::unique_ptr<THarm_RS>& wh, std::vector<std::unique_ptr<THarm_RS>>& tl) override;
    static constexpr int64_t kDomyslnaLiczbaIteracji = 100;

    bool NaLiscieRoboczej() const override { return false; }

   protected:
    // Once, on the starting schedule, before the iterations.
    virtual void Przygotowanie(THarm_RS&) {}
    // One iteration on a fresh copy of the starting schedule: order it, unplace its boxes
    // from now and build it. Runs on several threads at once: reads only what Przygotowanie
    // made.
    virtual void Iteracja(THarm_RS& h) const = 0;
    // Whether a build that was stopped or left partial is dropped instead of ranked.
    virtual bool OdrzucaNiepelne() const { return false; }
    // Iteration count (0: unlimited) and whether identical schedules are dropped.
    virtual int64_t LiczbaIteracji(const KontekstPlanowania& k) const;
    virtual bool UsuwaIdentyczne(const KontekstPlanowania& k) const;
    // Reorders at random the predecessor list of every process of every order (lists of
    // two or more), each process once.
    static void PrzetasujPoprzednikow(THarm_RS& wh);
};

// The pseudo-random algorithm ("Random"): orders and predecessors in a random order
// (SortowanieLosoweHZlecen), inserted order by order; a build that was stopped or left
// partial is dropped.
class A_12 : public TAlgorytmPoszukujacy {
   public:
    A_12();
    const char* NazwaKlasy() const override { return "A_12"; }
    // Random order: every position i of the order list from the first on moves its order to
    // a position drawn from the whole list; then the predecessor lists as
    // PrzetasujPoprzednikow.
    static void SortowanieLosoweHZlecen(THarm_RS& wh);

   protected:
    void Iteracja(THarm_RS& h) const override;
    bool OdrzucaNiepelne() const override { return true; }
};

// The pseudo-random algorithm on operations ("RandomOP"): the random order of A_12, then
// operation-level insertion (THarm_RS::WstawianieOperacjiFazy) by earliest start, without
// changing the boxes' variants forwards.
class A_OP : public TAlgorytmPoszukujacy {
   public:
    A_OP();
    const char* NazwaKlasy() const override { return "A_OP"; }

   protected:
    void Iteracja(THarm_RS& h) const override;
};

// The ant algorithm ("Mrowkowy"): operation-level insertion that draws the next ready box by
// roulette over the trail weights of the boxes (every weight 1: the trail is neither laid
// nor evaporated, so the draw is near uniform); the order of choices is the schedule's
// SekwencjaOperacji.
class A_OP_MR : public TAlgorytmPoszukujacy {
   public:
    A_OP_MR();
    const char* NazwaKlasy() const override { return "A_OP_MR"; }
    // The trail weights the roulette reads, by indeksGlobalny (set by the run).
    const std::vector<double>& Feromony() const { return feromony_; }

   protected:
    void Przygotowanie(THarm_RS& wh) override;
    void Iteracja(THarm_RS& h) const override;

   private:
    std::vector<double> feromony_;
};

// The cyclic algorithm ("MZ"): a classifier puts the orders into queues (threads), and
// each iteration deals the orders from randomly chosen queues, first come first, then
// inserts them order by order. Options in UstawieniaINI_MZ of the context.
class A_MZ : public TAlgorytmPoszukujacy {
   public:
    A_MZ();
    const char* NazwaKlasy() const override { return "A_MZ"; }

    struct MZ_Zlecenie {
        size_t pozycja = 0;  // in the starting schedule's order list
        double ocena = 0;
        uint16_t Klasa = 0;
    };
    struct MZ_NITKA {
        int32_t Nr = 0;
        int32_t Pojemnosc = 0;        // recorded, not enforced
        std::vector<size_t> Kolejka;  // positions in the starting schedule's order list
    };
    const std::vector<MZ_Zlecenie>& ListaMZ_Zlecen() const { return zlecenia_; }
    const std::vector<MZ_NITKA>& Bufory() const { return nitki_; }

   protected:
    void Przygotowanie(THarm_RS& wh) override;
    void Iteracja(THarm_RS& h) const override;
    int64_t LiczbaIteracji(const KontekstPlanowania& k) const override;
    bool UsuwaIdentyczne(const KontekstPlanowania& k) const override;

   private:
    std::vector<MZ_Zlecenie> zlecenia_;
    std::vector<MZ_NITKA> nitki_;
};

class TBazaAlgorytmow {
   public:
    TBazaAlgorytmow();
    ~TBazaAlgorytmow();
    TBazaAlgorytmow(const TBazaAlgorytmow&) = delete;
    TBazaAlgorytmow& operator=(const TBazaAlgorytmow&) = delete;

    uint16_t WarunekPauzy = 100;
    std::vector<std::unique_ptr<TAlgorytm>> ListaAlgorytmow;

    // The history the algorithms add their schedules to and the criteria base that
    // evaluates them; the layer that owns the library's state connects them once.
    void Polacz(THistoriaRS& historia, const TBaza_Kryteriow& kryteria) {
        historia_ = &historia;
        kryteria_ = &kryteria;
    }

    void Czyszczenie();
    // Rebuilds the list from the algorithm switches of the settings (A_1 alone when
    // none is set).
    void TworzenieListyAlgorytmow(const Ustawienia_INI& u, const Ustawienia_INI_MZ& mz);
    // Runs every algorithm once on a fresh schedule and appends its schedules to the
    // history's BLH in algorithm order; no algorithm starts once Stop was raised; numbers
    // the schedules and makes the first one the chosen schedule. The algorithms run on up
    // to LiczbaWatkow threads of the context's settings at once (0: as many as the machine
    // has cores), each on its own schedule; the result does not depend on the thread count.
    void HarmonogramowanieZCreate();
    // Re-runs the algorithms (all but "A12" unless useRandom) on copies of the schedules
    // of tl (rescheduling); returns the schedules produced, numbered.
    std::vector<std::unique_ptr<THarm_RS>> Harmonogramowanie(const std::vector<THarm_RS*>& tl, bool useRandom);
    // First algorithm with that Code, or nullptr.
    TAlgorytm* Algorytm(const std::string& code) const;
    // Nr := 1, 2, ... and NrHist := length of the history of changes, over BLH. True.
    bool Numerowanie();

   private:
    THistoriaRS* historia_ = nullptr;
    const TBaza_Kryteriow* kryteria_ = nullptr;
};

// ---- measures of the rules (exposed for tests) ----

// Normative processing time: sum of the boxes' tTrwaniaNormatywny without setup
// (LiczbaSztuk x t - tjRed), over a process, or over all processes of an order.
int64_t CzasNormatywnyProcesu(const THProces& p);
int64_t CzasNormatywnyZlecenia(const THZlecenie& z);
// Gupta's index of a process, single precision; 0 for fewer than two boxes.
float IndeksGupty(const THProces* p);
// Palmer's index of a process over the production system's workstations, single precision.
float IndeksPalmera(const THProces* p);
// Position of a production order in the production program's order list (-1 if absent).
int32_t PozycjaZleceniaWProgramie(const TProgramProdukcji& program, const TZlecenieProd* z);

}  // namespace zorv
