// The process-wide pseudo-random generator (Random, RandSeed).
//
// The generator is frozen: the 32-bit linear congruential generator
//   seed' = seed * 1664525 + 1013904223 (mod 2^32)
// (Knuth / Numerical Recipes "ranqd1"). Scrambled texts and tests depend on its exact
// sequence, so it must never change.
#pragma once

#include <cstdint>

namespace orv {

// The generator's state; hosts may read and set it to repeat a sequence.
extern int32_t RandSeed;

// A value in [0, 1), from the next state divided by 2^32.
double Random();
// A value in 0..Range-1 (the high 32 bits of state x Range); 0 when Range <= 0.
int32_t Random(int32_t Range);
// Seeds the generator from the clock.
void Randomize();

}  // namespace orv
