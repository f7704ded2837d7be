// The chart's grid on a recording canvas. The default layout is 240 x 160 pixels with rims
// 50, 10, 16, 32: the data area is 180 x 112 pixels, and the grid draws in its coordinates.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/charts/rchart_scales_testutil.h"
#include "tests/recording_testutil.h"

namespace orv::test {
namespace {

class ChartGrid : public ::testing::Test {
protected:
    TScaleChart chart;
    orvtest::TRecordingCanvas rec{180, 112};

    // The data-area columns where the grid's vertical lines start.
    std::vector<int32_t> LineColumns() const
    {
        std::vector<int32_t> out;
        for (const auto& c : rec.CallsNamed("MoveTo"))
            out.push_back(c.Args[0]);
        return out;
    }
    // The data-area columns of X world values, by the chart's mapping.
    std::vector<int32_t> Columns(const std::vector<double>& Values) const
    {
        std::vector<int32_t> out;
        for (double v : Values) {
            int32_t x = 0, y = 0;
            chart.R2M(v, 1, x, y);
            out.push_back(x - chart.LRim());
        }
        return out;
    }
};

TEST_F(ChartGrid, LinearSpacingsDrawTheirLines)
{
    struct TCase {
        const char* Name;
        double LoX, HiX, Code;
        std::vector<int32_t> Columns;
    } cases[] = {
        // 18 pixels a unit from 0: 0, 2.5, 5, 7.5 (10 is the bound and not drawn).
        {"2.5", 0, 10, 2.5, {0, 45, 90, 135}},
        // From 3 (180 / 7 pixels a unit): 2 lies left of the area, then 4, 6, 8.
        {"-2", 3, 10, -2, {-26, 26, 77, 129}},
        {"-1", 0, 3, -1, {0, 60, 120}},
        // low / code is 4e9, beyond 32 bits: the multiples start at the bound all the same.
        {"2.5 from 1e10", 1e10, 1e10 + 10, 2.5, {0, 45, 90, 135}},
        // No tick recorded: one line at the lower bound.
        {"ticks, empty list", 0, 10, 0, {0}},
    };
    for (const TCase& c : cases) {
        rec.Clear();
        chart.ClearTickPositions();
        chart.SetRange(c.LoX, 0, c.HiX, 1);
        chart.SetGridDx(c.Code);
        chart.SetGridStyle(gsVertLines);
        chart.DrawGrid(rec);
        EXPECT_EQ(LineColumns(), c.Columns) << c.Name;
    }
    // A line runs from the bottom to the top of the area.
    EXPECT_EQ(rec.Calls.back().Brief(), "LineTo 0 0");
}

TEST_F(ChartGrid, LogSpacingsDrawTheirLines)
{
    struct TCase {
        const char* Name;
        double LoX, HiX, Code;
        std::vector<double> Values;
    } cases[] = {
        {"powers", 1, 2000, -1, {1, 10, 100, 1000}},
        {"1-2-5", 1, 2000, -2, {2, 5, 10, 20, 50, 100, 200, 500, 1000}},
        {"1..9", 1, 2000, -3, {1,  2,  3,  4,  5,   6,   7,   8,   9,   10,  20,  30,  40,  50,
                               60, 70, 80, 90, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000}},
        {"1-2-5 small", 3e-7, 3e-5, -2, {5e-7, 1e-6, 2e-6, 5e-6, 1e-5, 2e-5}},
        // The decade 1e15 computes its logarithm a hair below 15 and still counts as 1e15.
        {"1..9 at 1e15", 1e14, 3e15, -3, {1e14, 2e14, 3e14, 4e14, 5e14, 6e14, 7e14, 8e14, 9e14, 1e15, 2e15}},
        // Added steps from the first multiple of 500 at or above 1.
        {"added 500", 1, 2000, 500, {500, 1000, 1500}},
        // Any other negative code starts at the lower bound.
        {"from the bound", 3, 12, -2.5, {3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (const TCase& c : cases) {
        rec.Clear();
        chart.SetLogScaleX(false);
        chart.SetRange(c.LoX, 0, c.HiX, 1);
        chart.SetLogScaleX(true);
        ASSERT_TRUE(chart.LogScaleX()) << c.Name;
        chart.SetGridDx(c.Code);
        chart.SetGridStyle(gsVertDotLines);
        chart.DrawGrid(rec);
        EXPECT_EQ(LineColumns(), Columns(c.Values)) << c.Name;
    }
    chart.SetLogScaleX(false);
}

TEST_F(ChartGrid, TickListOfAReversedAxisIsReadAscending)
{
    chart.SetRange(10, 0, 0, 1);
    chart.SetShortTicksX(false);
    TCanvas* scales = &rec;
    chart.DrawBottomXScale(scales);
    rec.Clear();
    chart.SetGridStyle(gsVertLines);
    chart.DrawGrid(rec);
    // Recorded 10, 8, ..., 0; lines at 0, 2, 4, 6, 8 (10 is the bound): 180 - 18 v.
    EXPECT_EQ(LineColumns(), (std::vector<int32_t>{180, 144, 108, 72, 36}));
    EXPECT_EQ(chart.GetTickPosX(1), 0.0);
    EXPECT_EQ(chart.GetTickPosX(6), 10.0);
}

// A log scale records ascending on either direction, so a reversed log axis answers its
// ticks from the largest; the grid reads the list as recorded.
TEST_F(ChartGrid, AReversedLogAxisAnswersDescending)
{
    chart.SetRange(1000, 0, 1, 1);
    chart.SetLogScaleX(true);
    ASSERT_TRUE(chart.LogScaleX());
    chart.SetShortTicksX(false);
    TCanvas* scales = &rec;
    chart.DrawBottomXScale(scales);
    // Three decades and three minimum ticks: the decades alone, 1 to 1000.
    const std::vector<double> answered = {
        chart.GetTickPosX(1), chart.GetTickPosX(2), chart.GetTickPosX(3), chart.GetTickPosX(4), chart.GetTickPosX(5)};
    EXPECT_EQ(answered, (std::vector<double>{1000, 100, 10, 1, 0}));
    rec.Clear();
    chart.SetGridStyle(gsVertLines);
    chart.DrawGrid(rec);
    // Column 180 (ln 1000 - ln v) / ln 1000 of the area: 1 at 180, 10 at 120, 100 at 60;
    // 1000 is the upper bound and gets no line.
    EXPECT_EQ(LineColumns(), (std::vector<int32_t>{180, 120, 60}));
    chart.SetLogScaleX(false);
}

TEST_F(ChartGrid, PointsStopAtOneThousand)
{
    chart.SetRange(0, 0, 40, 40);
    chart.SetGridDx(1);
    chart.SetGridDy(1);
    chart.SetGridColor(clRed);
    chart.SetGridStyle(gsPoints);
    chart.DrawGrid(rec);
    const auto points = rec.CallsNamed("SetPixel");
    ASSERT_EQ(points.size(), 1000u);
    // 40 points a column, 25 columns from x 0 (4.5 pixels a unit, half to even).
    EXPECT_EQ(points.front().Brief(), "SetPixel 0 112 " + std::to_string(int32_t(clRed)));
    EXPECT_EQ(points[40].Args[0], 4);  // 4.5 to even
    EXPECT_EQ(points.back().Args[0], 108);
    EXPECT_EQ(points.back().Args[1], 112 - 109);  // y 39: 109.2 rounds to 109
}

TEST_F(ChartGrid, LinesShareTheCap)
{
    chart.SetRange(0, 0, 2000, 10);
    chart.SetGridDx(1);
    chart.SetGridDy(1);
    chart.SetGridStyle(gsLines);
    chart.DrawGrid(rec);
    const auto moves = rec.CallsNamed("MoveTo");
    ASSERT_EQ(moves.size(), 1000u);
    EXPECT_EQ(moves.back().Args[1], 112);  // the last is still a vertical line
}

TEST_F(ChartGrid, StylesAndPenAfterwards)
{
    struct TCase {
        GridStyleType Style;
        size_t Vertical, Horizontal;
        TPenStyle Drawn;
    } cases[] = {
        {gsNone, 0, 0, psSolid},
        {gsVertLines, 3, 0, psSolid},
        {gsHorizLines, 0, 2, psSolid},
        {gsLines, 3, 2, psSolid},
        {gsHorizDotLines, 0, 2, psDot},
        {gsVertDotLines, 3, 0, psDot},
        {gsDotLines, 3, 2, psDot},
    };
    chart.SetRange(0, 0, 3, 2);
    chart.SetGridDx(1);
    chart.SetGridDy(1);
    chart.SetGridColor(clBlue);
    for (const TCase& c : cases) {
        rec.Clear();
        rec.Pen().SetColor(clBlack);
        chart.SetGridStyle(c.Style);
        chart.DrawGrid(rec);
        size_t vertical = 0, horizontal = 0;
        for (const auto& l : rec.CallsNamed("LineTo")) {
            (l.Args[0] == l.PenPos.X ? vertical : horizontal)++;
            EXPECT_EQ(l.PenStyle, c.Drawn) << int(c.Style);
            EXPECT_EQ(l.PenColor, clBlue) << int(c.Style);
        }
        EXPECT_EQ(vertical, c.Vertical) << int(c.Style);
        EXPECT_EQ(horizontal, c.Horizontal) << int(c.Style);
        EXPECT_EQ(rec.Pen().Style(), psSolid) << int(c.Style);
    }
}

TEST_F(ChartGrid, OffsetsMoveTheGrid)
{
    chart.SetRange(0, 0, 10, 1);
    chart.SetGridDx(5);
    chart.SetGridStyle(gsVertLines);
    chart.DrawGrid(rec, 50, 16);
    EXPECT_EQ(rec.CallsNamed("MoveTo").back().Brief(), "MoveTo 140 128");
    EXPECT_EQ(rec.CallsNamed("LineTo").back().Brief(), "LineTo 140 16");
}

TEST_F(ChartGrid, PointsWithoutRowsEnd)
{
    // A log Y axis from 2 to 9 has no power of ten: every column is empty, and a spacing
    // of 1e-12 would give 1e12 columns.
    chart.SetRange(0, 2, 1, 9);
    chart.SetLogScaleY(true);
    chart.SetGridDx(1e-12);
    chart.SetGridDy(-1);
    chart.SetGridStyle(gsPoints);
    chart.DrawGrid(rec);
    EXPECT_TRUE(rec.CallsNamed("SetPixel").empty());
    chart.SetLogScaleY(false);
}

}  // namespace
}  // namespace orv::test
