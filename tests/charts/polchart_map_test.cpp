// The polar chart's mapping: the worked table both ways, round trips over a full turn in
// both directions with offsets and reversed axes, the clamps, and FindMinMax.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "orvikon/charts/markpaint.h"

#include "tests/charts/polchart_testutil.h"

namespace orv::test {
namespace {

using C = TCustomPolChart;

// Each test runs once per edition on a chart built for that test alone, so settings made through c
// never reach another test. Tests that loop over rows build their own chart per row instead.
class PolChartMap : public ::testing::TestWithParam<TPolEdition> {
protected:
    // Must stay declared before c: members are initialised in declaration order, and c binds to
    // the chart h holds.
    TPolHolder h = MakePolChart(GetParam());
    C& c = *h.Chart;
};
INSTANTIATE_TEST_SUITE_P(Editions, PolChartMap, ::testing::Values(peVcl, peClx), PolEditionName);

// One row serves either direction. PolarToPixels feeds Rad and Phi and expects X and Y;
// PixelsToPolar feeds X and Y and expects Rad and Phi.
struct TMapCase {
    const char* Name;
    bool CounterCW;
    bool Reversed;  // RangeLow 1, RangeHigh 0
    double Rad, Phi;
    int32_t X, Y;
};

// A new chart: 240 x 160, pole (120, 80), 80 pixels per radius unit.
const TMapCase kToPixels[] = {
    {"east", false, false, 1, 0, 200, 80},
    {"south clockwise", false, false, 1, 90, 120, 160},
    {"north counter-clockwise", true, false, 1, 90, 120, 0},
    {"west", false, false, 0.5, 180, 80, 80},
    {"below the pole", false, false, -3, 45, 120, 80},
    {"reversed east", false, true, 0, 0, 200, 80},
    {"reversed west", false, true, 0, 180, 40, 80},
    {"reversed beyond the pole", false, true, 2, 0, 120, 80},
};

// Pixel y grows downwards, so 90 degrees clockwise is y 160 and counter-clockwise y 0. On a
// reversed axis the distance is measured down from 1: radius 0 lies 80 pixels out, while radius 2
// would lie behind the pole and is held on it, like -3 on the normal axis.
TEST_P(PolChartMap, PolarToPixels)
{
    for (const TMapCase& t : kToPixels) {
        TPolHolder f = MakePolChart(GetParam());
        if (t.CounterCW) f.Chart->SetRotationDir(C::rdCounterCW);
        // The comma keeps both calls under the one if. Low above high is what reverses the axis.
        if (t.Reversed) f.Chart->SetRangeLow(1), f.Chart->SetRangeHigh(0);
        // No row expects -1, so an output left unwritten shows up.
        int32_t x = -1, y = -1;
        f.Chart->R2M(t.Rad, t.Phi, x, y);
        EXPECT_EQ(x, t.X) << t.Name;
        EXPECT_EQ(y, t.Y) << t.Name;
    }
}

// The clamped radii have no row here because they cannot be undone: their pixel is the pole, which
// answers RangeLow. The pole has no direction of its own, and the row pins the 270 it reports.
const TMapCase kToPolar[] = {
    {"east", false, false, 1, 0, 200, 80},
    {"south", false, false, 1, 90, 120, 160},
    {"north clockwise", false, false, 1, 270, 120, 0},
    {"north counter-clockwise", true, false, 1, 90, 120, 0},
    {"the pole", false, false, 0, 270, 120, 80},
    {"reversed west", false, true, 0, 180, 40, 80},
    {"reversed east", false, true, 0, 0, 200, 80},
};

TEST_P(PolChartMap, PixelsToPolar)
{
    for (const TMapCase& t : kToPolar) {
        TPolHolder f = MakePolChart(GetParam());
        if (t.CounterCW) f.Chart->SetRotationDir(C::rdCounterCW);
        if (t.Reversed) f.Chart->SetRangeLow(1), f.Chart->SetRangeHigh(0);
        double rad, phi;
        f.Chart->M2R(t.X, t.Y, rad, phi);
        EXPECT_NEAR(rad, t.Rad, 1e-12) << t.Name;
        // 0 and 360 are the same direction.
        EXPECT_NEAR(std::fmod(phi, 360), t.Phi, 1e-9) << t.Name;
    }
}

TEST_P(PolChartMap, AngleOffsetTurnsThePicture)
{
    c.SetAngleOffset(30);
    int32_t x, y;
    c.R2M(1, 0, x, y);
    // 120 + 80 cos 30 = 189.28, 80 + 80 sin 30 = 120
    EXPECT_EQ(x, 189);
    // The offset turns the same way as a growing angle: clockwise, down the screen.
    EXPECT_EQ(y, 120);
    double rad, phi;
    c.M2R(x, y, rad, phi);
    // The rounded pixel (189, 120) is 69 right and 40 down of the pole, which gives radius 0.997
    // and about 30.1 degrees before the offset is taken off. The tolerances cover that loss.
    EXPECT_NEAR(rad, 1, 0.01);
    EXPECT_NEAR(std::remainder(phi, 360), 0, 0.5);
}

TEST_P(PolChartMap, RadiansAreTheOtherUnit)
{
    c.SetUseDegrees(false);
    int32_t x, y;
    c.R2M(1, std::numbers::pi / 2, x, y);
    EXPECT_EQ(x, 120);
    EXPECT_EQ(y, 160);
    double rad, phi;
    // The pixel straight above the pole is three quarters of a clockwise turn.
    c.M2R(120, 0, rad, phi);
    EXPECT_NEAR(phi, 3 * std::numbers::pi / 2, 1e-12);
}

TEST_P(PolChartMap, HalvesRoundToEven)
{
    c.SetRangeHigh(160);  // 0.5 pixels per unit
    // The exact values are 120.5, 121.5, 122.5 and 123.5. Rounding halves up would give 121 and
    // 123 for radii 1 and 5.
    const std::pair<double, int32_t> cases[] = {{1, 120}, {3, 122}, {5, 122}, {7, 124}};
    for (auto [rad, x] : cases) {
        int32_t px, py;
        c.R2M(rad, 0, px, py);
        EXPECT_EQ(px, x) << rad;
        EXPECT_EQ(py, 80) << rad;
    }
    int32_t px, py;
    c.R2M(1, 180, px, py);  // 119.5
    EXPECT_EQ(px, 120);
}

TEST_P(PolChartMap, RoundTripsOverAFullTurn)
{
    // A large magnification makes a pixel small against the radii.
    const double offsets[] = {0, 30, -45, 170, -180};
    for (bool ccw : {false, true})
        for (bool reversed : {false, true})
            for (double offset : offsets) {
                TPolHolder f = MakePolChart(GetParam());
                C& m = *f.Chart;
                // Both axes span one unit, so a unit is 80000 pixels and either test radius lies
                // 60000 pixels from the pole. Rounding moves a point by at most 0.71 pixels, which
                // is 8.9e-6 in radius and 6.8e-4 degrees, just inside the tolerances below.
                m.SetMagFactor(1000);
                m.SetRotationDir(ccw ? C::rdCounterCW : C::rdClockwise);
                if (reversed) m.SetRangeLow(2), m.SetRangeHigh(1);
                m.SetAngleOffset(offset);
                for (int a = 0; a < 360; a += 7) {
                    const double rad = reversed ? 1.25 : 0.75;
                    int32_t x, y;
                    m.R2M(rad, a, x, y);
                    double r, p;
                    m.M2R(x, y, r, p);
                    const std::string where = "ccw " + std::to_string(ccw) + " rev " + std::to_string(reversed) +
                                              " off " + std::to_string(offset) + " a " + std::to_string(a);
                    EXPECT_NEAR(r, rad, 1e-5) << where;
                    EXPECT_GE(p, 0) << where;
                    EXPECT_LE(p, 360) << where;
                    // An answer near 360 for angle 0 is correct, so the difference is folded into
                    // -180..180 first.
                    EXPECT_NEAR(std::remainder(p - a, 360), 0, 1e-3) << where;
                }
            }
}

TEST_P(PolChartMap, FarPointsAreClamped)
{
    int32_t x, y;
    // 8e13 pixels do not fit an int32_t. The limits are symmetric, so the lower one is -2147483647
    // and not the type's minimum.
    c.R2M(1e12, 0, x, y);
    EXPECT_EQ(x, 2147483647);
    EXPECT_EQ(y, 80);
    c.R2M(1e12, 180, x, y);
    EXPECT_EQ(x, -2147483647);
    c.R2M(INFINITY, 0, x, y);
    EXPECT_EQ(x, 2147483647);
    // An angle that is not a number puts both coordinates at the upper limit.
    c.R2M(1, NAN, x, y);
    EXPECT_EQ(x, 2147483647);
    EXPECT_EQ(y, 2147483647);
    x = 2147483647, y = -2147483647;
    // This second, narrower clamp works in place and holds each coordinate within 30000 either
    // way.
    ClampPixelCoords(x, y);
    EXPECT_EQ(x, 30000);
    EXPECT_EQ(y, -30000);
}

TEST_P(PolChartMap, AChartOfNoSizeMapsToThePole)
{
    c.SetRangeLow(3);
    c.SetRangeHigh(4);
    c.SetBounds(0, 0, 0, 0);
    c.AdjustScaling();
    // With a scale of 0 a pixel cannot be divided back into a radius. M2R answers RangeLow and
    // angle 0, and R2M puts every radius on the pole, which stays at (120, 80) although the size
    // is 0.
    EXPECT_EQ(c.ScaleX(), 0);
    double rad = -1, phi = -1;
    c.M2R(10, 20, rad, phi);
    EXPECT_EQ(rad, 3);
    EXPECT_EQ(phi, 0);
    int32_t x, y;
    c.R2M(4, 30, x, y);
    EXPECT_EQ(x, 120);
    EXPECT_EQ(y, 80);
}

TEST_P(PolChartMap, ScaleFollowsSizeShadowAndMagnification)
{
    // The smaller side, less the shadow, times the magnification, over the range, halved: 160 x 1
    // / 1 / 2. The sign carries the axis direction.
    EXPECT_EQ(c.ScaleX(), 80);
    c.SetShadowWidth(10);  // d = 150
    c.SetMagFactor(2);
    c.SetRangeHigh(3);  // 150 x 2 / 3 / 2
    EXPECT_EQ(c.ScaleX(), 50);
    EXPECT_EQ(c.ScaleY(), 50);
    c.SetRangeLow(5);  // reversed: -150 x 2 / 2 / 2
    EXPECT_EQ(c.ScaleX(), -75);
}

TEST_P(PolChartMap, FindMinMaxTakesPointsStrictlyInside)
{
    double a, b, d, e;
    // With no point found the minimums stay at the largest double and the maximums at its
    // negative, so a minimum above its maximum marks an empty result.
    c.FindMinMax(-10, -10, 10, 400, a, b, d, e);
    EXPECT_EQ(a, C::kMaxDouble);
    EXPECT_EQ(b, C::kMaxDouble);
    EXPECT_EQ(d, -C::kMaxDouble);
    EXPECT_EQ(e, -C::kMaxDouble);

    c.MarkAt(1, 30, 0);
    c.Line(2, 60, 5, 300);      // its second point lies outside the window below
    c.MoveToRelPix(3, 3);       // pixel offsets never count
    c.PoleCircle(0.5);          // angle 0
    c.Rectangle(0, 10, 4, 20);  // both corners on the border
    // Points are tested one at a time: of the line only (2, 60) counts. The circle's angle 0
    // equals the window's low angle and is left out.
    c.FindMinMax(0, 0, 4, 200, a, b, d, e);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 30);
    EXPECT_EQ(d, 2);
    EXPECT_EQ(e, 60);
    c.FindMinMax(0, -1, 4, 200, a, b, d, e);  // now the pole circle counts
    EXPECT_EQ(a, 0.5);
    EXPECT_EQ(b, 0);
    // A window with low above high holds nothing.
    c.FindMinMax(4, 200, 0, 0, a, b, d, e);
    EXPECT_EQ(a, C::kMaxDouble);
    EXPECT_EQ(e, -C::kMaxDouble);
}

}  // namespace
}  // namespace orv::test
