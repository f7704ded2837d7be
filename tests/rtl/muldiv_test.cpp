#include "orvikon/rtl/muldiv.h"

#include <gtest/gtest.h>

#include <limits>

namespace orv {
namespace {

TEST(MulDiv, RoundsHalvesAwayFromZero)
{
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    struct Row {
        int32_t A, B, C, Result;
    };
    // Worked out by hand: a * b / c to the nearest integer, halves away from zero.
    const Row rows[] = {
        {10, 10, 4, 25},
        {5, 1, 2, 3},    // 2.5
        {-5, 1, 2, -3},  // -2.5
        {5, -1, 2, -3},
        {-5, -1, 2, 3},
        {5, 1, -2, -3},
        {7, 1, 2, 4},  // 3.5
        {3, 1, 4, 1},  // 0.75
        {1, 1, 4, 0},  // 0.25
        {-1, 1, 4, 0},
        {1, 1, 3, 0},  // 0.333
        {2, 1, 3, 1},  // 0.667
        {-2, 1, 3, -1},
        {0, 12345, 7, 0},
        {kMax, kMax, kMax, kMax},  // the product needs 62 bits
        {kMin, kMin, kMin, kMin},
        {kMax, 2, 4, 1073741824},  // 1073741823.5
        {100000, 100000, 100000, 100000},
        {3, 255, 8, 96},  // 95.625
        {1, 8, 0, -1},    // zero divisor
        {0, 0, 0, -1},
        {kMax, 2, 1, -1},  // does not fit in 32 bits
        {kMin, 1, -1, -1},
        {kMin, -1, 1, -1},
        {kMin, 1, 1, kMin},
    };
    for (const Row& row : rows)
        EXPECT_EQ(MulDiv(row.A, row.B, row.C), row.Result) << row.A << " " << row.B << " " << row.C;
}

}  // namespace
}  // namespace orv
