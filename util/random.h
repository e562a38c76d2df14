// The process-wide pseudo-random generator (random colours of new model objects, the
// pseudo-random ordering rule). The library seeds it at load; tests and tools may seed it
// themselves so that a run replays exactly. Draws are safe from several threads; when
// algorithms that draw run at once their draws interleave, so a seeded run replays exactly
// only with the algorithms run one after the other (Threads = 1).
#pragma once

namespace zorv {

// Uniform in 0 .. n-1 (0 when n <= 0).
int Random(int n);
void RandomSeed(unsigned long long seed);

}  // namespace zorv
