// RoundToInt64 for doubles against the library's Round (halves to even, saturated, NaN 0)
// on the values where the two could part: halves, the ends of the 64-bit range, the last
// doubles with a fraction, infinities and NaN, and seeded random bit patterns.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "orvikon/rtl/system.h"

namespace {

TEST(RoundToInt64, MatchesRoundOnEdgesAndHalves)
{
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const double edges[] = {
        0.0,
        -0.0,
        0.5,
        -0.5,
        1.5,
        -1.5,
        2.5,
        -2.5,
        0.49999999999999994,
        -0.49999999999999994,
        1e-300,
        4503599627370495.5,
        -4503599627370495.5,
        4503599627370496.0,
        9007199254740993.0,
        0x1p63,
        -0x1p63,
        std::nextafter(0x1p63, 0.0),
        std::nextafter(-0x1p63, 0.0),
        std::nextafter(-0x1p63, -kInf),
        1e300,
        -1e300,
        kInf,
        -kInf,
        std::numeric_limits<double>::quiet_NaN(),
        2147483647.5,
        -2147483648.5,
        30000.5,
    };
    for (double v : edges)
        EXPECT_EQ(orv::RoundToInt64(v), orv::Round(v)) << v;
    // Hand-worked: halves go to the even neighbour.
    EXPECT_EQ(orv::RoundToInt64(2.5), 2);
    EXPECT_EQ(orv::RoundToInt64(-3.5), -4);
    EXPECT_EQ(orv::RoundToInt64(0x1p63), std::numeric_limits<int64_t>::max());
}

TEST(RoundToInt64, MatchesRoundOnRandomValues)
{
    std::mt19937_64 random(38);
    std::uniform_real_distribution<double> pixels(-70000.0, 70000.0);
    for (int i = 0; i < 200000; ++i) {
        const double bits = std::bit_cast<double>(random());
        const double near = pixels(random);
        const double half = std::floor(near) + 0.5;
        for (double v : {bits, near, half})
            ASSERT_EQ(orv::RoundToInt64(v), orv::Round(v)) << v;
    }
}

}  // namespace
