// The process-wide pseudo-random generator (random colours of new model objects, the
// pseudo-random ordering rule, the randomised algorithms). The library seeds it at load;
// tests and tools may seed it themselves so that a run replays exactly. Draws are safe from
// several threads. Work that runs beside other work (an algorithm of a generation, an
// iteration of a search) draws from a stream of its own (StrumienLosowy) seeded from the
// process-wide generator in a fixed order, so that a seeded run replays exactly whatever
// the number of threads.
#pragma once

#include <cstdint>
#include <random>

namespace zorv {

// Uniform in 0 .. n-1 (0 when n <= 0), from the thread's stream when one is open, else from
// the process-wide generator.
int Random(int n);
void RandomSeed(unsigned long long seed);
// A 64-bit seed for a stream, drawn like Random.
uint64_t WylosujZiarno();
// The seed of the n-th stream derived from `ziarno` (a mixing function: neighbouring n give
// unrelated streams).
uint64_t ZiarnoPochodne(uint64_t ziarno, uint64_t n);

// While it lives, Random and WylosujZiarno on the thread that opened it draw from a generator
// of its own seeded with `ziarno`; the stream open before it comes back when it ends.
class StrumienLosowy {
   public:
    explicit StrumienLosowy(uint64_t ziarno);
    ~StrumienLosowy();
    StrumienLosowy(const StrumienLosowy&) = delete;
    StrumienLosowy& operator=(const StrumienLosowy&) = delete;
    std::mt19937_64& Generator() { return rng_; }

   private:
    std::mt19937_64 rng_;
    StrumienLosowy* poprzedni_;
};

}  // namespace zorv
