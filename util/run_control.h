// What a running generation asks of the side that started it: the stop token with the
// time limit, the progress text, the run log and the clock. The controller implements it
// for the library (one object per generation, shared by every schedule the generation
// builds); ObslugaBezHosta serves engine runs without a host (tests, tools).
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "util/timebase.h"

namespace zorv {

class ObslugaObliczen {
   public:
    virtual ~ObslugaObliczen() = default;

    // ---- stop token ----
    // True once the generation is to stop: its time limit ran out or a step asked for it.
    virtual bool Zatrzymano() const = 0;
    // Stops the generation: every schedule that shares this token ends its build.
    virtual void Zatrzymaj() = 0;
    // True when the stop came from the time limit.
    virtual bool PrzekroczonoCzas() const = 0;
    // Cooperative point: every long loop of the engine calls it; the time limit is checked
    // here (at most once a second by the clock).
    virtual void PunktKontrolny() = 0;

    // ---- progress text (what the generation is doing now) ----
    virtual void Postep(const std::string& co) = 0;
    virtual void PostepSzczegoly(const std::string& co) = 0;

    // ---- run log; the writers do nothing while LogWlaczony() is false ----
    virtual bool LogWlaczony() const = 0;
    // One line as it is.
    virtual void LogTekst(const std::string& s) = 0;
    // One line with the time stamp and the time since the previous stamped line.
    virtual void LogCzas(const std::string& s) = 0;
    // One line with the time since `od`.
    virtual void LogRoznica(DateTime od, const std::string& s) = 0;

    // The clock of the run.
    virtual DateTime Zegar() const = 0;
    // Milliseconds left of the generation's time limit (0 when it has run out); -1 without
    // a limit.
    virtual int64_t PozostalyCzasMs() const { return -1; }
};

// The share of the generation's time one algorithm may use. The algorithm base gives each
// algorithm its share when it starts and installs it on the thread that runs it (and on
// the threads that algorithm starts, through Zakres); the engine's stop test then also
// holds once the share has passed, so an algorithm whose time is up ends as one stopped by
// the time limit does, and the next one starts. The clock is read at the checkpoints only.
class CzasAlgorytmu {
   public:
    using Zegar = std::chrono::steady_clock;

    // The algorithms of one generation in list order, for a stop one of them raises (a start
    // window it cannot meet stops the generation): the generation ends as if they ran one
    // after the other, whatever runs at once. Those before the first that stopped finish
    // undisturbed; it and those after it stop, and the generation keeps nothing of those after it.
    class Kolejnosc {
       public:
        explicit Kolejnosc(size_t n) : pierwszy_(n) {}
        void Zatrzymaj(size_t i) {
            size_t p = pierwszy_.load(std::memory_order_relaxed);
            while (i < p && !pierwszy_.compare_exchange_weak(p, i, std::memory_order_relaxed)) {
            }
        }
        // Whether algorithm i is stopped: it or one before it stopped the generation.
        bool Zatrzymany(size_t i) const { return pierwszy_.load(std::memory_order_relaxed) <= i; }
        // The first algorithm that stopped the generation (n: none).
        size_t Pierwszy() const { return pierwszy_.load(std::memory_order_relaxed); }

       private:
        std::atomic<size_t> pierwszy_;
    };

    // A share of the time ending at `koniec` (Zegar::time_point::max(): no share), for
    // algorithm `indeks` of `kolejnosc` (none: a stop goes to the whole generation).
    explicit CzasAlgorytmu(Zegar::time_point koniec, Kolejnosc* kolejnosc = nullptr, size_t indeks = 0)
        : koniec_(koniec), kolejnosc_(kolejnosc), indeks_(indeks) {}
    // True once the share has passed (as seen at the last checkpoint).
    bool Minal() const { return minal_.load(std::memory_order_relaxed); }
    // Reads the clock.
    void Sprawdz() {
        if (!Minal() && Zegar::now() >= koniec_) minal_.store(true, std::memory_order_relaxed);
    }
    // Whether this algorithm or one before it in the list stopped the generation.
    bool Zatrzymany() const { return kolejnosc_ && kolejnosc_->Zatrzymany(indeks_); }
    // This algorithm stops the generation; false when it runs outside a list (the caller
    // then stops the whole generation).
    bool Zatrzymaj() const {
        if (!kolejnosc_) return false;
        kolejnosc_->Zatrzymaj(indeks_);
        return true;
    }
    // The share installed on this thread, or nullptr.
    static CzasAlgorytmu* Biezacy() { return biezacy_; }
    // Installs a share on this thread for its lifetime (nullptr: none).
    class Zakres {
       public:
        explicit Zakres(CzasAlgorytmu* c) : poprzedni_(biezacy_) { biezacy_ = c; }
        ~Zakres() { biezacy_ = poprzedni_; }
        Zakres(const Zakres&) = delete;
        Zakres& operator=(const Zakres&) = delete;

       private:
        CzasAlgorytmu* poprzedni_;
    };

   private:
    Zegar::time_point koniec_;
    std::atomic<bool> minal_{false};
    Kolejnosc* kolejnosc_;
    size_t indeks_;
    static inline thread_local CzasAlgorytmu* biezacy_ = nullptr;
};

// Never stops unless told to, keeps no log or progress, reads the system clock.
class ObslugaBezHosta : public ObslugaObliczen {
   public:
    bool Zatrzymano() const override { return stop_.load(std::memory_order_relaxed); }
    void Zatrzymaj() override { stop_.store(true, std::memory_order_relaxed); }
    bool PrzekroczonoCzas() const override { return false; }
    void PunktKontrolny() override {}
    void Postep(const std::string&) override {}
    void PostepSzczegoly(const std::string&) override {}
    bool LogWlaczony() const override { return false; }
    void LogTekst(const std::string&) override {}
    void LogCzas(const std::string&) override {}
    void LogRoznica(DateTime, const std::string&) override {}
    DateTime Zegar() const override { return NowDateTime(); }

   private:
    std::atomic<bool> stop_{false};
};

}  // namespace zorv
