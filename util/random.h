// The process-wide pseudo-random generator of the rules that draw (the random rule, random
// ordering of predecessor lists). The library seeds it at load (see SetStartSeed).
#pragma once

namespace zorv {

// Uniform in 0 .. n-1 (0 when n <= 0).
int Random(int n);
void RandomSeed(unsigned long long seed);

}  // namespace zorv
