/*
 * Both overloads of Random advance the one global seed by a single step, so they share one
 * sequence.
 */
#include "orvikon/rtl/random.h"

#include <chrono>

namespace orv {

int32_t RandSeed = 0;

namespace {

uint32_t NextState()
{
    uint32_t s = static_cast<uint32_t>(RandSeed) * 1664525u + 1013904223u;
    RandSeed = static_cast<int32_t>(s);
    return s;
}

}  // namespace

double Random()
{
    return static_cast<double>(NextState()) / 4294967296.0;
}

int32_t Random(int32_t Range)
{
    // The state advances even when Range is not positive, so such a call still shifts the
    // sequence.
    const uint32_t s = NextState();
    if (Range <= 0) return 0;
    // With s = 2^31 and Range 10 this gives 5.
    return static_cast<int32_t>((static_cast<uint64_t>(s) * static_cast<uint32_t>(Range)) >> 32);
}

void Randomize()
{
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    RandSeed = static_cast<int32_t>(static_cast<uint32_t>(ticks ^ (ticks >> 32)));
}

}  // namespace orv
