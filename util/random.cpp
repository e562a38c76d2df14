/*
 * Keeps one clock-seeded generator behind a mutex and a per-thread stack of streams. Each draw
 * uses the thread's innermost open stream without locking, or else the shared generator under the
 * lock.
 */
#include "util/random.h"

#include <chrono>
#include <mutex>

namespace zorv {

namespace {
std::mt19937_64& Rng() {
    static std::mt19937_64 rng(
        static_cast<unsigned long long>(std::chrono::system_clock::now().time_since_epoch().count()));
    return rng;
}

// Algorithms of one generation run on several threads and may draw at once.
std::mutex& RngLock() {
    static std::mutex m;
    return m;
}

thread_local StrumienLosowy* t_strumien = nullptr;

template <class Losowanie>
auto Wylosuj(Losowanie&& losuj) {
    if (t_strumien) return losuj(t_strumien->Generator());
    std::lock_guard<std::mutex> lock(RngLock());
    return losuj(Rng());
}
}  // namespace

int Random(int n) {
    // Guards the distribution, since n <= 0 would give the empty range 0..n-1.
    if (n <= 0) return 0;
    std::uniform_int_distribution<int> d(0, n - 1);
    return Wylosuj([&](std::mt19937_64& g) { return d(g); });
}

void RandomSeed(unsigned long long seed) {
    std::lock_guard<std::mutex> lock(RngLock());
    Rng().seed(seed);
}

uint64_t WylosujZiarno() {
    return Wylosuj([](std::mt19937_64& g) { return static_cast<uint64_t>(g()); });
}

uint64_t ZiarnoPochodne(uint64_t ziarno, uint64_t n) {
    // Two rounds of the splitmix64 finaliser over the seed and the number.
    uint64_t z = ziarno + 0x9E3779B97F4A7C15ULL * (n + 1);
    for (int i = 0; i < 2; ++i) {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        z ^= z >> 31;
    }
    return z;
}

// Streams nest: each must end on its own thread in reverse order of opening, because the
// destructor restores exactly the stream it replaced.
StrumienLosowy::StrumienLosowy(uint64_t ziarno) : rng_(ziarno), poprzedni_(t_strumien) { t_strumien = this; }
StrumienLosowy::~StrumienLosowy() { t_strumien = poprzedni_; }

}  // namespace zorv
