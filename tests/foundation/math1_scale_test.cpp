// CalcScalePars: the 1-2-5 tick rule, worked out by hand. NSub is exact; Step and First may
// differ from the decimal value by the rounding of 10^d to a double.
#include "orvikon/foundation/math1.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(Math1Scale, OneTwoFiveRule)
{
    const struct {
        int32_t nTicks;
        double low, high;
        double first, step;
        uint16_t nSub;
    } cases[] = {
        {5, 0, 100, 0, 20, 4},
        {4, 0, 10, 0, 2, 4},  // raw 2.5 rounds down to 2
        {10, 0.13, 0.97, 0.15, 0.05, 5},
        {5, 100, 0, 100, -20, 4},  // reversed axis
        {3, 0, 1, 0, 0.2, 4},
        {5, 0, 1, 0, 0.1, 5},  // f lies one unit of the last place below lg 2
        {2, 0, 1, 0, 0.2, 4},  // f lies just below lg 5
        {10, -1, 1, -1, 0.1, 5},
        {5, -100, 100, -100, 20, 4},
        {4, 0.001, 10, 0, 2, 4},    // 0 lies within a thousandth of a step before Low
        {4, 0.003, 10, 2, 2, 4},    // beyond it
        {5, 0.01, 100, 10, 10, 5},  // raw 19.998 rounds down to 10
        {1, 0, 7, 0, 5, 5},
        {3, 0, 1e-20, 0, 2e-21, 4},
        {3, 1e6, 4e6, 1e6, 1e6, 5},
        {0, 0, 1, 0, 1, 5},  // fewer than one interval counts as one
    };
    for (const auto& c : cases) {
        double first = -1, step = -1;
        uint16_t nSub = 0;
        orv::CalcScalePars(c.nTicks, c.low, c.high, first, step, nSub);
        EXPECT_EQ(nSub, c.nSub) << c.nTicks << " " << c.low << " " << c.high;
        EXPECT_DOUBLE_EQ(step, c.step) << c.nTicks << " " << c.low << " " << c.high;
        if (c.first == 0)
            EXPECT_NEAR(first, 0, 1e-12 * std::fabs(c.step)) << c.nTicks << " " << c.low;
        else
            EXPECT_DOUBLE_EQ(first, c.first) << c.nTicks << " " << c.low << " " << c.high;
    }
}

TEST(Math1Scale, DegenerateRanges)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double low, high;
    } cases[] = {{3, 3}, {nan, 1}, {0, inf}, {-inf, inf}};
    for (const auto& c : cases) {
        double first = -1, step = -1;
        uint16_t nSub = 0;
        orv::CalcScalePars(5, c.low, c.high, first, step, nSub);
        EXPECT_TRUE(first == c.low || (std::isnan(first) && std::isnan(c.low)));
        EXPECT_EQ(step, 0);
        EXPECT_EQ(nSub, 1);
    }
}

// Automatic decimals by the span: ln(10) / 2.5 = 0.92 rounds to 1, ln(0.01) / 2.5 = -1.84 to -2.
TEST(AutoScaleDecimals, FollowTheSpanOnlyWhenAskedFor)
{
    struct {
        int32_t DecPlaces;
        double Limit1, Limit2;
        int32_t Expected;
    } rows[] = {
        {3, 0, 5, 3},
        {-1, 0, 5, -1},
        {-2, 0, 1e6, -1},
        {-2, 0, 999999, 0},
        {-2, 0, 1e-4, -1},
        {-2, 0, 100, 0},
        {-2, 0, 10, 1},
        {-2, 5, 4, 2},
        {-2, 0, 0.01, 4},
    };
    for (const auto& r : rows)
        EXPECT_EQ(orv::AutoScaleDecimals(r.DecPlaces, r.Limit1, r.Limit2), r.Expected)
            << r.DecPlaces << " " << r.Limit1 << ".." << r.Limit2;
}

}  // namespace
