/*
 * Pins the generator's exact sequence: a call steps the global orv::RandSeed and derives its
 * result from the new seed, so both tests set the seed first and depend on the order of calls.
 */
#include "orvikon/rtl/random.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Reference sequence of seed' = seed * 1664525 + 1013904223 (mod 2^32) from seed 0,
// worked out with Python: s = (s * 1664525 + 1013904223) % 2**32.
TEST(Random, FrozenSequenceFromSeedZero)
{
    const uint32_t expected[] = {1013904223u, 1196435762u, 3519870697u, 2868466484u};
    orv::RandSeed = 0;
    for (uint32_t s : expected) {
        const double r = orv::Random();
        EXPECT_EQ(static_cast<uint32_t>(orv::RandSeed), s);
        EXPECT_DOUBLE_EQ(r, s / 4294967296.0);
    }
}

TEST(Random, RangeScalesHighBits)
{
    orv::RandSeed = 0;
    // 1013904223 * 10 >> 32 = 2; 1196435762 * 10 >> 32 = 2; 3519870697 * 10 >> 32 = 8.
    EXPECT_EQ(orv::Random(10), 2);
    EXPECT_EQ(orv::Random(10), 2);
    EXPECT_EQ(orv::Random(10), 8);
    // An empty or negative range yields 0.
    EXPECT_EQ(orv::Random(0), 0);
    EXPECT_EQ(orv::Random(-5), 0);
}

}  // namespace
