#include "util/random.h"

#include <chrono>
#include <random>

namespace zorv {

namespace {
std::mt19937_64& Rng() {
    static std::mt19937_64 rng(
        static_cast<unsigned long long>(std::chrono::system_clock::now().time_since_epoch().count()));
    return rng;
}
}  // namespace

int Random(int n) {
    if (n <= 0) return 0;
    std::uniform_int_distribution<int> d(0, n - 1);
    return d(Rng());
}

void RandomSeed(unsigned long long seed) { Rng().seed(seed); }

}  // namespace zorv
