#include "util/random.h"

#include <chrono>
#include <mutex>
#include <random>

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
}  // namespace

int Random(int n) {
    if (n <= 0) return 0;
    std::uniform_int_distribution<int> d(0, n - 1);
    std::lock_guard<std::mutex> lock(RngLock());
    return d(Rng());
}

void RandomSeed(unsigned long long seed) {
    std::lock_guard<std::mutex> lock(RngLock());
    Rng().seed(seed);
}

}  // namespace zorv
