// The chart's mapping, bound setters, whole-range operations, confinement and zoom ring.
// Expected pixels are worked out by hand from the default layout: 240 x 160 pixels, rims
// 50, 10, 16, 32, so the data area is 180 wide (x 50..230) and 112 high (y 16..128).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "tests/charts/rchart_testutil.h"

namespace orv::test {
namespace {

using C = TCustomRChart;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The bounds come in pairs by axis here, while ForceRange and SetRange take low x, low y, high x,
// high y. A table row therefore can't be passed on in the order it is written.
struct TRange {
    long double LoX, HiX, LoY, HiY;
};

// The comparisons are exact in long double, without a tolerance, so an expected bound has to be
// computed with the same precision and rounding as the chart's own. Where names the case in a
// failure message.
void ExpectRange(const C& Chart, const TRange& R, const std::string& Where)
{
    EXPECT_EQ(Chart.RangeLoX(), R.LoX) << Where;
    EXPECT_EQ(Chart.RangeHiX(), R.HiX) << Where;
    EXPECT_EQ(Chart.RangeLoY(), R.LoY) << Where;
    EXPECT_EQ(Chart.RangeHiY(), R.HiY) << Where;
}

// A zoom entry as the history stores it: low x, high y, high x, low y in doubles.
TRectDouble Entry(const TRange& R)
{
    // The bounds are narrowed to double before the comparison. Two ranges that differ only in the
    // extra long double digits therefore give equal entries.
    return {double(R.LoX), double(R.HiY), double(R.HiX), double(R.LoY)};
}

class ChartRange : public ::testing::Test {
protected:
    // The test framework builds a new fixture for each test, so each one starts from bounds 0..1
    // on both axes and a history holding just that range.
    TVclChart chart{nullptr};
};

TEST_F(ChartRange, R2MMapsTheDataAreaHalvesToEven)
{
    // Ties go to the even pixel on both sides of zero: 0.5 lands on 50.5 and gives 50, 1.5 lands
    // on 51.5 and gives 52, and -51.5 lands on -1.5 and gives -2. The Y factor is negative, so a
    // huge negative Y saturates at the positive limit. The lower limit is -2147483647, one short
    // of the smallest 32-bit value.
    struct TCase {
        const char* Name;
        TRange Range;
        bool LogX, LogY;
        double X, Y;
        int32_t XPix, YPix;
    } cases[] = {
        {"origin", {0, 1, 0, 1}, false, false, 0, 0, 50, 128},
        {"top right", {0, 1, 0, 1}, false, false, 1, 1, 230, 16},
        {"centre", {0, 1, 0, 1}, false, false, 0.5, 0.5, 140, 72},
        // One world unit a pixel: X factor 1, offset 50; Y factor -1, offset 128.
        {"x 50.5 to even", {0, 180, 0, 112}, false, false, 0.5, 0, 50, 128},
        {"x 51.5 to even", {0, 180, 0, 112}, false, false, 1.5, 0, 52, 128},
        {"x 49.5 to even", {0, 180, 0, 112}, false, false, -0.5, 0, 50, 128},
        {"y 127.5 to even", {0, 180, 0, 112}, false, false, 0, 0.5, 50, 128},
        {"y 126.5 to even", {0, 180, 0, 112}, false, false, 0, 1.5, 50, 126},
        {"x -0.5 to even", {0, 180, 0, 112}, false, false, -50.5, 0, 0, 128},
        {"x -1.5 to even", {0, 180, 0, 112}, false, false, -51.5, 0, -2, 128},
        {"x -2.5 to even", {0, 180, 0, 112}, false, false, -52.5, 0, -2, 128},
        {"x -3.25 to nearest", {0, 180, 0, 112}, false, false, -53.25, 0, -3, 128},
        {"x -3.75 to nearest", {0, 180, 0, 112}, false, false, -53.75, 0, -4, 128},
        {"x just below a half", {0, 180, 0, 112}, false, false, 0.4999999, 0, 50, 128},
        {"x a little below a half", {0, 180, 0, 112}, false, false, 0.499999, 0, 50, 128},
        {"x a little above a half", {0, 180, 0, 112}, false, false, 0.500001, 0, 51, 128},
        {"x a little below a negative half", {0, 180, 0, 112}, false, false, -50.500001, 0, -1, 128},
        {"y just above a half", {0, 180, 0, 112}, false, false, 0, -0.5000001, 50, 129},
        // Reversed X: factor -1, offset 230.
        {"reversed low", {180, 0, 0, 112}, false, false, 180, 0, 50, 128},
        {"reversed high", {180, 0, 0, 112}, false, false, 0, 0, 230, 128},
        {"reversed 228.5", {180, 0, 0, 112}, false, false, 1.5, 0, 228, 128},
        {"reversed 229.5", {180, 0, 0, 112}, false, false, 0.5, 0, 230, 128},
        // Logarithmic 1..100: a decade is half the area.
        {"log decade", {1, 100, 1, 100}, true, true, 10, 10, 140, 72},
        {"log ends", {1, 100, 1, 100}, true, true, 100, 1, 230, 128},
        {"log zero goes to the edge", {1, 100, 1, 100}, true, true, 0, 0, 0, 160},
        {"log negative goes to the edge", {1, 100, 1, 100}, true, true, -5, -5, 0, 160},
        {"reversed log zero", {100, 1, 100, 1}, true, true, 0, 0, 240, 0},
        {"beyond 32 bits", {0, 1, 0, 1}, false, false, 1e300, -1e300, 2147483647, 2147483647},
        {"below 32 bits", {0, 1, 0, 1}, false, false, -1e300, 1e300, -2147483647, -2147483647},
        {"NaN maps to 0", {0, 1, 0, 1}, false, false, kNaN, kNaN, 0, 0},
    };
    for (const TCase& c : cases) {
        // The previous case may have left a logarithmic axis behind, and such an axis does not
        // take a bound of 0 from ForceRange. Both axes go back to linear first so that the case's
        // range is taken exactly.
        chart.SetLogScaleX(false);
        chart.SetLogScaleY(false);
        chart.ForceRange(c.Range.LoX, c.Range.LoY, c.Range.HiX, c.Range.HiY, false, false);
        // The scale follows the range because a logarithmic scale is refused while a bound is 0,
        // as it is on a new chart.
        chart.SetLogScaleX(c.LogX);
        chart.SetLogScaleY(c.LogY);
        // The start value differs from the 0 expected for NaN, so a mapping that returned without
        // writing its results would fail that case.
        int32_t x = -1, y = -1;
        chart.R2M(c.X, c.Y, x, y);
        EXPECT_EQ(x, c.XPix) << c.Name;
        EXPECT_EQ(y, c.YPix) << c.Name;
    }
}

TEST_F(ChartRange, R2MOnAnIsometricChart)
{
    // 400 x 300 with rims 50, 10, 16, 32: 341 by 253 pixels counted, so Y spans 253 / 341 of
    // X; X -1..1 puts a world unit at 170 pixels across and about as many up.
    chart.SetBounds(0, 0, 400, 300);
    chart.ForceRange(-1, 0, 1, 1, false, false);
    // Switching the rule on keeps X and the low Y and replaces the high Y. The width 2 gives a
    // height of 2 * 253 / 341, about 1.484, in place of the 1 set just before.
    chart.SetIsometric(true);
    EXPECT_EQ(chart.RangeHiY(), 2 * 253.0L / 341.0L);
    // The data area runs from x 50 to 390 and from y 16 to 268. X 0.5 lies 1.5 units from the left
    // bound, so it maps to 50 + 1.5 * 170 = 305.
    struct TCase {
        double X, Y;
        int32_t XPix, YPix;
    } cases[] = {
        {-1, 0, 50, 268},
        {1, 2 * 253.0 / 341.0, 390, 16},
        {0, 0.5, 220, 268 - 85},  // 0.5 * 252 / (2 * 253 / 341) = 84.9 pixels up
        {0.5, 0, 305, 268},
    };
    for (const TCase& c : cases) {
        int32_t x, y;
        chart.R2M(c.X, c.Y, x, y);
        EXPECT_EQ(x, c.XPix) << c.X << "," << c.Y;
        EXPECT_EQ(y, c.YPix) << c.X << "," << c.Y;
    }
}

TEST_F(ChartRange, M2RInvertsTheMapping)
{
    // Pixel (140, 72) is the centre of the area. On the linear axes that is 0.5; on the
    // logarithmic axes 1..100 it is one of two decades, hence 10.
    struct TCase {
        TRange Range;
        bool Log;
        int32_t XPix, YPix;
        double X, Y;
    } cases[] = {
        {{0, 1, 0, 1}, false, 140, 72, 0.5, 0.5},
        {{0, 1, 0, 1}, false, 50, 128, 0, 0},
        {{180, 0, 0, 112}, false, 230, 16, 0, 112},
        {{1, 100, 1, 100}, true, 140, 72, 10, 10},
    };
    for (const TCase& c : cases) {
        chart.SetLogScaleX(false);
        chart.SetLogScaleY(false);
        chart.ForceRange(c.Range.LoX, c.Range.LoY, c.Range.HiX, c.Range.HiY, false, false);
        chart.SetLogScaleX(c.Log);
        chart.SetLogScaleY(c.Log);
        double x, y;
        chart.M2R(c.XPix, c.YPix, x, y);
        // The allowance is absolute up to 1 and relative above it: 1e-12 for an expected 0.5, but
        // 1e-11 for an expected 10.
        EXPECT_NEAR(x, c.X, 1e-12 * std::max(1.0, c.X));
        EXPECT_NEAR(y, c.Y, 1e-12 * std::max(1.0, c.Y));
    }
}

TEST_F(ChartRange, AnAreaWithoutWidthMapsToTheMiddle)
{
    // Only X loses its extent. The height stays positive, so the Y mapping is still an ordinary
    // one in this test.
    chart.SetRRim(200);  // wA = 240 - 50 - 200 < 0
    chart.SetBRim(120);  // hA = 160 - 16 - 120 = 24 stays
    int32_t x, y;
    chart.R2M(0.25, 0, x, y);
    // The middle is that of the whole 240 pixel chart, not of the space between the rims, which
    // would be 45.
    EXPECT_EQ(x, 120);
    double wx, wy;
    chart.M2R(77, 0, wx, wy);  // no failure, a finite answer
    EXPECT_TRUE(std::isfinite(wx));
}

// A setter sequence from a new chart: the four bounds afterwards and the zoom history from
// the latest entry (offset 0) back, up to the first empty entry.
struct TSequence {
    const char* Name;
    std::function<void(C&)> Steps;
    TRange Bounds;
    std::vector<TRange> History;
};

// Rows that end in the initial range show that nothing dropped out of the history. A row with
// fewer entries than steps shows that some step was refused or not recorded.
TEST_F(ChartRange, SetterSequencesGiveBoundsAndHistory)
{
    const TRange initial{0, 1, 0, 1};
    // One is added to each extent because pixels are counted with both edges: 112 becomes 113 and
    // 180 becomes 181. An X width of 1 then gives a height of about 0.624.
    const long double iso = 113.0L / 181.0L;  // (hA + 1) / (wA + 1) with square pixels
    // The subtraction is done in double and only then widened, which gives the value a double
    // argument would carry. Its distance to the high bound 1 is about 1e-11, below the default
    // minimum range of 1e-10, so that bound has to move.
    const long double close = 1 - 1e-11;
    // The bounds take doubles here, the minimum range is a double.
    const long double minRange = 1e-10, tiny = 1e-11, halfMin = 1e-10 / 2;
    const TSequence cases[] = {
        {"new chart", [](C&) {}, initial, {initial}},
        {"low above high mirrors", [](C& c) { c.SetRangeLoX(5); }, {5, 1, 0, 1}, {{5, 1, 0, 1}, initial}},
        {"too close pushes the other bound",
         [&](C& c) { c.SetRangeLoX(close); },
         {close, close + minRange, 0, 1},
         {{close, close + minRange, 0, 1}, initial}},
        {"high too close pushes the low bound",
         [](C& c) { c.SetRangeHiY(1e-11); },
         {0, 1, tiny - minRange, tiny},
         {{0, 1, tiny - minRange, tiny}, initial}},
        {"minimum range widens about the centre",
         [](C& c) { c.SetMinRangeX(2); },
         {-0.5, 1.5, 0, 1},
         {{-0.5, 1.5, 0, 1}, initial}},
        {"minimum range not above 1e-100 is ignored", [](C& c) { c.SetMinRangeX(1e-101); }, initial, {initial}},
        {"minimum range within the range only stores", [](C& c) { c.SetMinRangeY(0.5); }, initial, {initial}},
        {"NaN and infinity are refused",
         [](C& c) {
             // The last call asks for recording, yet the history still holds only the initial
             // entry: a refused range leaves no trace there either.
             c.SetRangeLoX(kNaN);
             c.SetRangeHiY(kInf);
             c.SetRange(0, 0, kNaN, 1);
             c.ForceRange(-kInf, kNaN, 1, 1, true, false);
         },
         initial,
         {initial}},
        {"NaN and infinite minimum ranges and boxes are refused",
         [](C& c) {
             // The confined range at the end also shows that a new chart clamps instead of
             // panning, since a pan would have kept the width 5 and given X 0..5.
             c.SetMinRangeX(kNaN);
             c.SetMinRangeY(kInf);
             c.ConfineZoomRange(0, 0, 10, 10);
             c.ConfineZoomRange(kNaN, 0, 10, 10);
             c.ConfineZoomRange(0, -kInf, 10, 10);
             // The first box still holds: -2..3 by -3..0.5 comes out as 0..3 by 0..0.5.
             c.ForceRange(-2, -3, 3, 0.5, false, true);
         },
         {0, 3, 0, 0.5},
         {initial}},
        {"isometric on records twice",
         [](C& c) { c.SetIsometric(true); },
         {0, 1, 0, iso},
         {{0, 1, 0, iso}, {0, 1, 0, iso}, initial}},
        {"isometric high X moves the Y height",
         [](C& c) {
             // Each of the two steps leaves two equal entries, so stepping back by one in the
             // history shows no change here.
             c.SetIsometric(true);
             c.SetRangeHiX(2);
         },
         {0, 2, 0, 2 * iso},
         {{0, 2, 0, 2 * iso}, {0, 2, 0, 2 * iso}, {0, 1, 0, iso}, {0, 1, 0, iso}, initial}},
        {"isometric high Y moves the range",
         [](C& c) {
             // The height is kept and the low bound follows: 5 - 0.624 is about 4.376. X is
             // untouched and, unlike a change of X, this records once.
             c.SetIsometric(true);
             c.SetRangeHiY(5);
         },
         {0, 1, 5 - iso, 5},
         {{0, 1, 5 - iso, 5}, {0, 1, 0, iso}, {0, 1, 0, iso}, initial}},
        {"isometric off only stores",
         [](C& c) {
             // Switching the rule off neither restores the old Y range nor adds an entry. The
             // following high X then leaves Y alone and records once.
             c.SetIsometric(true);
             c.SetIsometric(false);
             c.SetRangeHiX(2);
         },
         {0, 2, 0, iso},
         {{0, 2, 0, iso}, {0, 1, 0, iso}, {0, 1, 0, iso}, initial}},
        {"SetRange widens equal bounds",
         [](C& c) { c.SetRange(3, 3, 3, 3); },
         {3 - halfMin, 3 + halfMin, 3 - halfMin, 3 + halfMin},
         {{3 - halfMin, 3 + halfMin, 3 - halfMin, 3 + halfMin}, initial}},
        {"isometric SetRange takes the height from its X",
         [](C& c) {
             // The requested high Y of 9 is dropped: the X width 181 times 113 / 181 gives the
             // height 113, so Y becomes 1..114.
             c.SetIsometric(true);
             c.SetRange(0, 1, 181, 9);
         },
         {0, 181, 1, 114},
         {{0, 181, 1, 114}, {0, 1, 0, iso}, {0, 1, 0, iso}, initial}},
        {"ForceRange keeps an axis narrower than the minimum",
         [](C& c) { c.ForceRange(0, 2, 1e-12, 3, true, false); },
         {0, 1, 2, 3},
         {{0, 1, 2, 3}, initial}},
        {"ForceRange without recording",
         [](C& c) { c.ForceRange(-1, -2, 1, 2, false, false); },
         {-1, 1, -2, 2},
         {initial}},
        {"a log axis refuses a bound below 1e-100",
         [](C& c) {
             // The range must be positive before the logarithmic scale is switched on, or the
             // switch would be refused and 0 would be a valid bound. It is set without recording,
             // so the history stays at the initial entry.
             c.ForceRange(1, 1, 10, 10, false, false);
             c.SetLogScaleX(true);
             c.SetRangeLoX(0);
         },
         {1, 10, 1, 10},
         {initial}},
        {"a log axis refuses a widening below 1e-100",
         [](C& c) {
             // The new high bound would lie 3e-11 above the low one, too close. Pushing the low
             // bound down to 5e-11 - 1e-10 makes it negative, which a logarithmic axis can't hold,
             // so the whole call is dropped and the high bound stays 1.
             c.ForceRange(2e-11, 1, 1, 10, false, false);
             c.SetLogScaleX(true);
             c.SetRangeHiX(5e-11);
         },
         {(long double)2e-11, 1, 1, 10},
         {initial}},
        {"ForceRange on a log axis takes the positive bound",
         [](C& c) {
             c.ForceRange(1, 1, 10, 10, false, false);
             c.SetLogScaleX(true);
             // The two X bounds are judged separately: -5 is unusable and the old low bound 1
             // stays, while 100 is taken.
             c.ForceRange(-5, 1, 100, 10, true, false);
         },
         {1, 100, 1, 10},
         {{1, 100, 1, 10}, initial}},
        {"ForceRange on a log axis keeps an axis the one bound would close",
         [](C& c) {
             c.ForceRange(1, 1, 10, 10, false, false);
             c.SetLogScaleX(true);
             // Taking only the usable high bound 1 would meet the old low bound 1, so X keeps both
             // old bounds. The call still counts as a change and is recorded.
             c.ForceRange(-5, 1, 1, 10, true, false);
         },
         {1, 10, 1, 10},
         {{1, 10, 1, 10}, initial}},
        {"log scale refused while a bound is 0",
         [](C& c) {
             // The low bound is 0, so this leaves the axis linear. The next step proves it,
             // because a logarithmic axis would refuse -2.
             c.SetLogScaleX(true);
             c.SetRangeLoX(-2);
         },
         {-2, 1, 0, 1},
         {{-2, 1, 0, 1}, initial}},
    };
    for (const TSequence& s : cases) {
        // A chart of its own for each sequence keeps minimum ranges, scales, boxes and history
        // from leaking into the next one.
        TVclChart c(nullptr);
        s.Steps(c);
        ExpectRange(c, s.Bounds, s.Name);
        for (size_t k = 0; k < s.History.size(); ++k)
            EXPECT_EQ(c.GetZoomStackEntry(-int32_t(k)), Entry(s.History[k])) << s.Name << " entry " << k;
        // The entry past the expected ones must be empty, which catches a step that records once
        // too often. Sixteen is the ring's capacity, so a full history has no such entry to look
        // at.
        if (s.History.size() < 16) {
            EXPECT_EQ(c.GetZoomStackEntry(-int32_t(s.History.size())), TRectDouble{}) << s.Name << " end";
        }
    }
}

TEST_F(ChartRange, CollapsingBoundsStaySeparated)
{
    // 1e10 + 1e-10 is 1e10 again in 80 bits: the bounds must still differ, and the mapping
    // must stay finite (about 5e10 pixels a unit).
    chart.ForceRange(0, 0, 1e10, 1, false, false);
    // Near 1e10 neighbouring 80-bit values are 2^-30, about 9.3e-10, apart. Adding the minimum
    // range of 1e-10 rounds back to the same value, so the high bound has to move by at least one
    // such step.
    chart.SetRangeLoX(1e10);
    EXPECT_EQ(chart.RangeLoX(), 1e10L);
    EXPECT_GT(chart.RangeHiX(), chart.RangeLoX());
    EXPECT_GE(chart.RangeHiX() - chart.RangeLoX(), 1e-10L);
    // The offset's cancellation costs some pixels at this magnitude; the value stays in the area.
    int32_t x, y;
    chart.R2M(1e10, 0, x, y);
    EXPECT_GE(x, 0);
    EXPECT_LE(x, 240);
    chart.R2M(1e10 + 1, 0, x, y);
    EXPECT_EQ(x, 2147483647);
    chart.R2M(1e10 - 1, 0, x, y);
    EXPECT_EQ(x, -2147483647);
}

TEST_F(ChartRange, WideningByTheMinimumRangeIsNeverRefusedByRounding)
{
    // 4 +- 5e-11 in 80 bits spans a little less than 1e-10; the range must still be taken.
    for (long double v : {4.0L, 1e6L, -7.25L, 1e10L}) {
        TVclChart c(nullptr);
        c.SetRange(v, v, v, v);
        // The low bound must be exactly the rounded half step below v, so any width lost to
        // rounding has to be made up at the high bound. For 1e10 the half step vanishes and the
        // low bound is v itself.
        EXPECT_EQ(c.RangeLoY(), v - (long double)(1e-10 / 2)) << double(v);
        EXPECT_GE(c.RangeHiY() - c.RangeLoY(), 1e-10L) << double(v);
        EXPECT_GE(c.RangeHiX() - c.RangeLoX(), 1e-10L) << double(v);
        // At 1e10 the width is a multiple of about 9.3e-10, so three steps, about 2.8e-9, fall
        // short of 3e-9 and the range needs at least four.
        c.SetMinRangeY(3e-9);
        EXPECT_GE(c.RangeHiY() - c.RangeLoY(), 3e-9L) << double(v);
    }
}

TEST_F(ChartRange, TheIsometricRuleFollowsTheSizeAndRims)
{
    // X stays 0..1 throughout, so the high Y equals the height-to-width ratio directly. The size
    // and rim setters have to apply the rule again themselves, since no range setter is called.
    chart.SetIsometric(true);
    // 400 x 300: wA = 340, hA = 252.
    chart.SetBounds(0, 0, 400, 300);
    EXPECT_EQ(chart.RangeHiY(), 253.0L / 341.0L);
    // Rims change the area: LRim 10 makes wA 380.
    chart.SetLRim(10);
    EXPECT_EQ(chart.RangeHiY(), 253.0L / 381.0L);
    // The shadow width is no step of the rule.
    chart.SetShadowWidth(20);
    EXPECT_EQ(chart.RangeHiY(), 253.0L / 381.0L);
    // A size without area leaves the range alone.
    chart.SetTRim(1000);
    // The height is now 300 - 1000 - 32, below zero, and no ratio can be formed from it. The last
    // valid range has to survive.
    EXPECT_EQ(chart.RangeHiY(), 253.0L / 381.0L);
}

TEST_F(ChartRange, AutoRangeFitsTheItems)
{
    // Together the items span X -2..6 and Y 3..7, and the argument of AutoRange is a percentage of
    // each axis's own extent.
    chart.MarkAt(2, 3, 1);
    chart.Line(-2, 5, 6, 7);
    chart.AutoRange(25);  // width 8, height 4: margins 2 and 1
    ExpectRange(chart, {-4, 8, 2, 8}, "auto");
    EXPECT_EQ(chart.GetZoomStackEntry(0), Entry({-4, 8, 2, 8}));
    chart.SetIsometric(true);
    // The low Y comes from the items and the high Y from the rule: 3 + 8 * 113 / 181 is about
    // 7.994, which replaces the items' own maximum of 7.
    chart.AutoRange(0);  // X -2..6 gives the height 8 * 113 / 181
    ExpectRange(chart, {-2, 6, 3, 3 + 8 * 113.0L / 181.0L}, "isometric auto");
}

TEST_F(ChartRange, ConfinementClampsOrPans)
{
    // Against the box 0..10, panning shifts a range back with its width intact, so -2..3 becomes
    // 0..5, while zooming cuts it to 0..3. A one-way pan shifts only its own axis and cuts the
    // other: under maPanHoriz, Y -1..4 becomes 0..4.
    struct TCase {
        C::MouseActMode Mode;
        TRange Asked, Got;
    } cases[] = {
        {C::maPan, {-2, 3, 0, 5}, {0, 5, 0, 5}},
        {C::maZoomWind, {-2, 3, 0, 5}, {0, 3, 0, 5}},
        {C::maPan, {8, 12, 0, 5}, {6, 10, 0, 5}},
        {C::maPanHoriz, {0, 5, -1, 4}, {0, 5, 0, 4}},
        {C::maPanVert, {0, 5, -1, 4}, {0, 5, 0, 5}},
        {C::maPanVert, {0, 5, 9, 14}, {0, 5, 5, 10}},
        {C::maZoomWind, {11, 12, 0, 5}, {10, 10, 0, 5}},
    };
    chart.ConfineZoomRange(0, 0, 10, 10);
    for (const TCase& c : cases) {
        // A known range inside the box is set first, because the case whose axis collapses expects
        // these old bounds back.
        chart.ForceRange(1, 1, 2, 2, false, false);
        // The mouse action must be set before the confined call, since it decides between shifting
        // and cutting.
        chart.SetMouseAction(c.Mode);
        chart.ForceRange(c.Asked.LoX, c.Asked.LoY, c.Asked.HiX, c.Asked.HiY, false, true);
        // A confined axis narrower than the minimum range keeps its old bounds.
        TRange want = c.Got;
        // Equal X bounds in the table mark the collapsed case: 11..12 is cut to 10..10, so X stays
        // at the 1..2 set at the top of the loop while Y is still taken.
        if (want.LoX == want.HiX) {
            want.LoX = 1;
            want.HiX = 2;
        }
        ExpectRange(chart, want, std::to_string(c.Mode));
    }
    // Without Confine, or with the box off, the range is taken as asked.
    chart.ForceRange(-2, -2, 3, 3, false, false);
    ExpectRange(chart, {-2, 3, -2, 3}, "not confined");
    // A box without extent switches confinement off, so the confined call that follows takes its
    // range unchanged.
    chart.ConfineZoomRange(0, 0, 0, 0);
    chart.ForceRange(-5, -5, 30, 30, false, true);
    ExpectRange(chart, {-5, 30, -5, 30}, "box off");
}

TEST_F(ChartRange, TheZoomRingKeepsTheLastSixteen)
{
    // More ranges are set than the ring can hold, so the oldest are overwritten. High bounds 20
    // down to 5 remain, at offsets 0 down to -15.
    for (int i = 1; i <= 20; ++i)
        chart.SetRangeHiX(i);
    for (int k = 0; k <= 15; ++k)
        EXPECT_EQ(chart.GetZoomStackEntry(-k), Entry({0, (long double)(20 - k), 0, 1})) << k;
    // Offsets outside -15..0 give an empty entry instead of wrapping round to a stored one.
    EXPECT_EQ(chart.GetZoomStackEntry(-16), TRectDouble{});
    EXPECT_EQ(chart.GetZoomStackEntry(1), TRectDouble{});
    // Going back is not recorded.
    chart.ZoomHistory(-3);
    ExpectRange(chart, {0, 17, 0, 1}, "back 3");
    // The newest entry still has high bound 20 although the chart now shows 17, so the current
    // range and offset 0 can differ after going back.
    EXPECT_EQ(chart.GetZoomStackEntry(0), Entry({0, 20, 0, 1}));
    chart.ZoomHistory(-16);
    chart.ZoomHistory(1);
    ExpectRange(chart, {0, 17, 0, 1}, "invalid offsets");
    // Clearing leaves one entry, taken from the range on display (17) and not from the newest one
    // recorded (20).
    chart.ClearZoomHistory();
    EXPECT_EQ(chart.GetZoomStackEntry(0), Entry({0, 17, 0, 1}));
    EXPECT_EQ(chart.GetZoomStackEntry(-1), TRectDouble{});
}

TEST_F(ChartRange, ZoomHistoryOfANewChart)
{
    // The range is set without recording, so the history holds only the initial entry and offset
    // -1 has nothing to apply.
    chart.ForceRange(3, 3, 4, 4, false, false);
    chart.ZoomHistory(-1);  // empty entry
    ExpectRange(chart, {3, 4, 3, 4}, "empty entry");
    // Offset 0 is not a no-op: it applies the latest recorded range, which here replaces the
    // unrecorded 3..4.
    chart.ZoomHistory(0);
    ExpectRange(chart, {0, 1, 0, 1}, "initial entry");
}

TEST_F(ChartRange, FindMinMaxTakesPointsStrictlyInside)
{
    chart.MarkAt(1, 1, 0);
    chart.Line(2, 2, 8, 8);
    chart.Ellipse(5, 5, 100, 100);  // centre only
    chart.DrawToRelPix(9, 9);       // pixel offsets never count
    // Each item from here on would show up if it were counted wrongly: this mark would raise the
    // maximum x to 10, and the rectangle's corner (3, -1) would lower the minimum y to -1.
    chart.MarkAt(10, 5, 0);         // on the window's edge
    chart.Rectangle(3, -1, 4, 4);
    double minX, minY, maxX, maxY;
    chart.FindMinMax(0, 0, 10, 10, minX, minY, maxX, maxY);
    EXPECT_EQ(minX, 1);
    EXPECT_EQ(minY, 1);
    EXPECT_EQ(maxX, 8);
    EXPECT_EQ(maxY, 8);
    // With the corners swapped no point can lie above 10 and below 0 at once. The results then
    // stay at their extremes with minimum above maximum, which is how a caller can tell that
    // nothing was found.
    chart.FindMinMax(10, 10, 0, 0, minX, minY, maxX, maxY);
    EXPECT_EQ(minX, 1.7e308);
    EXPECT_EQ(minY, 1.7e308);
    EXPECT_EQ(maxX, -1.7e308);
    EXPECT_EQ(maxY, -1.7e308);
}

}  // namespace
}  // namespace orv::test
