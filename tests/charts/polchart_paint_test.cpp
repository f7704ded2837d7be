// The polar chart's drawing on a recording canvas, in both editions: polyline batches and
// the path point, the grid's rays, circles and scale labels, the shadow, the crosshair
// operations and the paint sequence's layers. The chart keeps its start size 240 x 160:
// the pole is (120, 80) and the outer circle's radius 80 pixels for the range 0..1, so
// radius r at angle a (degrees, clockwise from 3 o'clock) lies at
// (120 + 80 r cos a, 80 + 80 r sin a), rounded half to even.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tests/charts/polchart_testutil.h"
#include "tests/golden_testutil.h"
#include "tests/recording_testutil.h"

namespace orv::test {
namespace {

using orvtest::TCanvasCall;
using orvtest::TRecordingCanvas;

std::vector<TCanvasCall> Named(const std::vector<TCanvasCall>& Calls, const std::string& Name)
{
    std::vector<TCanvasCall> out;
    for (const TCanvasCall& c : Calls)
        if (c.Name == Name) out.push_back(c);
    return out;
}

std::vector<std::string> Texts(const std::vector<TCanvasCall>& Calls)
{
    std::vector<std::string> out;
    for (const TCanvasCall& c : Named(Calls, "TextOut"))
        out.push_back(c.Text);
    return out;
}

class PolPaint : public ::testing::TestWithParam<TPolEdition> {
protected:
    void SetUp() override { chart.SetAutoRedraw(false); }
    // No grid and no scales: only the items, the labels and the outline.
    void Bare()
    {
        chart.SetGridStyleAngular(TCustomPolChart::gsAngNone);
        chart.SetGridStyleRadial(TCustomPolChart::gsRadNone);
        chart.SetLabelModeAngular(TCustomPolChart::almNone);
        chart.SetLabelModeRadial(TCustomPolChart::rlmNone);
    }
    std::vector<TCanvasCall> Pass(const TpcDrawCan* Start = nullptr)
    {
        canvas.Clear();
        chart.ConstructDataBmp(canvas, 0, 0, false, Start != nullptr ? Start : chart.GetFirstItemLL());
        return canvas.Calls;
    }
    std::vector<TCanvasCall> Grid()
    {
        canvas.Clear();
        TCanvas* c = &canvas;
        chart.DrawPolarGrid(c);
        return canvas.Calls;
    }
    TPoint Px(double Rad, double Phi) const
    {
        int32_t x, y;
        chart.R2M(Rad, Phi, x, y);
        return {x, y};
    }

    TPolHolder holder = MakePolChart(GetParam());
    TCustomPolChart& chart = *holder.Chart;
    TRecordingCanvas canvas{300, 200};
};

TEST_P(PolPaint, FourHundredFiftyDrawTosGiveThreeBatchesSharingTheirJoins)
{
    Bare();
    chart.MoveTo(1, 0);
    std::vector<TPoint> expected{{200, 80}};
    for (int i = 1; i <= 450; ++i) {
        const double r = 0.2 + (i % 7) * 0.1, a = i * 0.8;
        chart.DrawTo(r, a);
        expected.push_back(Px(r, a));
    }
    const std::vector<TCanvasCall> lines = Named(Pass(), "Polyline");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].Points.size(), 200u);
    EXPECT_EQ(lines[1].Points.size(), 200u);
    EXPECT_EQ(lines[2].Points.size(), 53u);
    // Batch k holds the points 199 k .. of the path: each begins with the previous one's end.
    for (size_t k = 0; k < 3; ++k)
        for (size_t i = 0; i < lines[k].Points.size(); ++i)
            ASSERT_EQ(lines[k].Points[i], expected[199 * k + i]) << "batch " << k << " point " << i;
}

TEST_P(PolPaint, TheBatchesArePixelEqualToOneContinuousPolyline)
{
    Bare();
    chart.MoveTo(1, 0);
    std::vector<TPoint> all{{200, 80}};
    for (int i = 1; i <= 450; ++i) {
        const double r = 0.3 + (i % 11) * 0.06, a = i * 2.3;
        chart.DrawTo(r, a);
        all.push_back(Px(r, a));
    }
    auto pass = chart.WidgetSet().NewBitmap();
    pass->SetSize(241, 161);
    chart.InitGraf(pass->Canvas(), 0, 0);
    chart.ConstructDataBmp(pass->Canvas(), 0, 0, false, chart.GetFirstItemLL());

    // The same picture drawn by hand: the area, one polyline, the outline.
    auto one = chart.WidgetSet().NewBitmap();
    one->SetSize(241, 161);
    TCanvas& c = one->Canvas();
    chart.InitGraf(c, 0, 0);
    c.Pen().SetColor(clBlack);
    c.Pen().SetWidth(1);
    c.Pen().SetStyle(psSolid);
    c.Polyline(all);
    const TPoint outline[] = {{0, 0}, {239, 0}, {239, 159}, {0, 159}, {0, 0}};
    c.Polyline(outline);
    EXPECT_TRUE(orvtest::SamePictures(*pass, *one));
}

TEST_P(PolPaint, WhatCutsAPathAndWhereItStarts)
{
    Bare();
    // A DrawTo first of all draws from the picture's corner.
    chart.DrawTo(1, 90);
    chart.SetDataColor(clRed);
    chart.DrawTo(1, 180);  // another colour: a new polyline from the last point
    chart.MoveTo(1, 0);
    chart.MoveToRelPix(5, 0);  // the pen moves on from the move
    chart.DrawToRelPix(10, 0);
    chart.DrawTo(0, 0);  // from the path start, not from the relative line's end
    const std::vector<TCanvasCall> calls = Pass();
    const std::vector<TCanvasCall> lines = Named(calls, "Polyline");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].Points, (std::vector<TPoint>{{0, 0}, {120, 160}}));
    EXPECT_EQ(lines[0].PenColor, clBlack);
    EXPECT_EQ(lines[1].Points, (std::vector<TPoint>{{120, 160}, {40, 80}}));
    EXPECT_EQ(lines[1].PenColor, clRed);
    EXPECT_EQ(lines[2].Points, (std::vector<TPoint>{{205, 80}, {120, 80}}));
    // The relative line ends at (215, 80) and sets that pixel itself.
    bool line = false, pixel = false;
    for (const TCanvasCall& c : calls) {
        if (c.Name == "LineTo" && c.Args == std::vector<int32_t>{215, 80} && c.PenPos == TPoint{205, 80}) line = true;
        if (c.Name == "SetPixel" && c.Args[0] == 215 && c.Args[1] == 80) pixel = true;
    }
    EXPECT_TRUE(line);
    EXPECT_TRUE(pixel);
}

TEST_P(PolPaint, ANewOnlyPassGoesOnWhereTheLastPassEnded)
{
    Bare();
    chart.MoveTo(1, 0);
    chart.DrawTo(1, 90);
    chart.ShowGraf();
    chart.DrawTo(1, 180);
    chart.DrawTo(1, 270);
    const std::vector<TCanvasCall> lines = Named(Pass(chart.DrawnUpTo()), "Polyline");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Points, (std::vector<TPoint>{{120, 160}, {40, 80}, {120, 0}}));

    // On the data picture: no stray line from the corner, the new segment is there.
    chart.ShowGraf();
    chart.DrawTo(1, 0);
    chart.ShowGrafNewOnly();
    const TBitmap& data = chart.DataBitmap();
    EXPECT_EQ(PixelAt(data, 50, 20), Rgb(clWhite));  // on (0, 0) .. (200, 80)
    EXPECT_EQ(PixelAt(data, 25, 10), Rgb(clWhite));
    EXPECT_EQ(PixelAt(data, 160, 40), Rgb(clBlack));  // on (120, 0) .. (200, 80)
    EXPECT_EQ(PixelAt(data, 80, 120), Rgb(clBlack));  // the full pass's picture stays
}

TEST_P(PolPaint, TheStartGridHasTwelveRaysFiveCirclesAndItsLabels)
{
    const std::vector<TCanvasCall> calls = Grid();
    const std::vector<TCanvasCall> rays = Named(calls, "LineTo");
    ASSERT_EQ(rays.size(), 12u);
    // Every 30 degrees from 3 o'clock clockwise; 80 cos 30 = 69.28, 80 sin 30 = 40.
    const std::vector<std::vector<int32_t>> ends = {
        {200, 80},
        {189, 120},
        {160, 149},
        {120, 160},
        {80, 149},
        {51, 120},
        {40, 80},
        {51, 40},
        {80, 11},
        {120, 0},
        {160, 11},
        {189, 40},
    };
    for (size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(rays[i].Args, ends[i]) << "ray " << i;
        EXPECT_EQ(rays[i].PenPos, (TPoint{120, 80}));
        EXPECT_EQ(rays[i].PenStyle, psDot);
    }
    const std::vector<TCanvasCall> circles = Named(calls, "Ellipse");
    ASSERT_EQ(circles.size(), 5u);
    const std::vector<std::vector<int32_t>> boxes = {
        {40, 0, 201, 161}, {56, 16, 185, 145}, {72, 32, 169, 129}, {88, 48, 153, 113}, {104, 64, 137, 97}};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(circles[i].Args, boxes[i]) << "circle " << i;
        EXPECT_EQ(circles[i].BrushStyle, bsClear);
        EXPECT_EQ(circles[i].PenStyle, psDot);
    }
    EXPECT_EQ(Texts(calls), (std::vector<std::string>{"0",    "30",   "60",   "90",   "120",  "150",  "180",  "210",
                                                      "240",  "270",  "300",  "330",  "0.80", "0.60", "0.40", "0.20",
                                                      "0.00", "0.20", "0.40", "0.60", "0.80", "1.00", "1.00"}));
    // Cells of 6 x 13: '0' centred 89 px right of the pole, '90' 89 px below it; radius
    // labels centred on the vertical, rows half to even; RangeHigh inside the circle.
    const std::vector<TCanvasCall> out = Named(calls, "TextOut");
    EXPECT_EQ(out[0].Args, (std::vector<int32_t>{206, 74}));
    EXPECT_EQ(out[3].Args, (std::vector<int32_t>{114, 163}));
    EXPECT_EQ(out[12].Args, (std::vector<int32_t>{108, 10}));  // 80 - 64 - 6.5 = 9.5
    EXPECT_EQ(out[13].Args, (std::vector<int32_t>{108, 26}));  // 25.5
    EXPECT_EQ(out[16].Args, (std::vector<int32_t>{108, 74}));  // 73.5
    EXPECT_EQ(out[17].Args, (std::vector<int32_t>{108, 90}));  // 89.5
    EXPECT_EQ(out[21].Args, (std::vector<int32_t>{108, 1}));
    EXPECT_EQ(out[22].Args, (std::vector<int32_t>{108, 146}));
    EXPECT_EQ(out[12].BrushColor, clWhite);
    EXPECT_EQ(out[12].BrushStyle, bsSolid);
}

struct TAngleCase {
    int32_t Step;
    TCustomPolChart::TpcAngLabelMode Mode;
    int32_t Decimals;
    std::vector<std::string> First;
};

TEST_P(PolPaint, AngleLabelTexts)
{
    const TAngleCase cases[] = {
        {90, TCustomPolChart::almMultiPi, 0, {"0", "p/2", "p", "3p/2"}},
        {30, TCustomPolChart::almMultiPi, 0, {"0", "p/6", "p/3", "p/2", "2p/3", "5p/6", "p", "7p/6"}},
        {120, TCustomPolChart::almMultiPi, 0, {"0", "2p/3", "4p/3"}},
        {180, TCustomPolChart::almMultiPi, 0, {"0", "p"}},
        {360, TCustomPolChart::almMultiPi, 0, {"0"}},
        {45, TCustomPolChart::almRadians, 2, {"0.00", "0.79", "1.57", "2.36", "3.14"}},
        {360, TCustomPolChart::almDegrees, 0, {"0"}},
    };
    chart.SetLabelModeRadial(TCustomPolChart::rlmNone);
    for (const TAngleCase& k : cases) {
        SCOPED_TRACE(k.Step);
        chart.SetAngleBtwRays(k.Step);
        chart.SetLabelModeAngular(k.Mode);
        chart.SetDecPlacePhi(k.Decimals);
        const std::vector<TCanvasCall> out = Named(Grid(), "TextOut");
        ASSERT_EQ(out.size(), static_cast<size_t>(360 / k.Step));
        for (size_t i = 0; i < k.First.size(); ++i) {
            EXPECT_EQ(out[i].Text, k.First[i]);
            EXPECT_EQ(out[i].FontName == "Symbol", k.Mode == TCustomPolChart::almMultiPi);
        }
        EXPECT_EQ(Named(Grid(), "LineTo").size(), static_cast<size_t>(360 / k.Step));
    }
    // The face is put back after each label.
    EXPECT_NE(canvas.Font().Name(), "Symbol");
}

TEST_P(PolPaint, ARightRadiusAxisWithTicksAndLeftAlignedLabels)
{
    chart.SetLabelModeRadial(TCustomPolChart::rlmVertRight);
    chart.SetLabelModeAngular(TCustomPolChart::almNone);
    const std::vector<TCanvasCall> calls = Grid();
    // The axis at 120 + 96 from the bottom to the top, then 11 ticks of 4 pixels outward.
    std::vector<std::string> axis;
    for (const TCanvasCall& c : calls)
        if ((c.Name == "LineTo" || c.Name == "MoveTo") && c.PenStyle == psSolid) axis.push_back(c.Brief());
    ASSERT_GE(axis.size(), 24u);
    const std::vector<std::string> tail(axis.end() - 24, axis.end());
    EXPECT_EQ(tail[0], "MoveTo 216 160");
    EXPECT_EQ(tail[1], "LineTo 216 0");
    EXPECT_EQ(tail[2], "MoveTo 216 160");
    EXPECT_EQ(tail[3], "LineTo 220 160");
    EXPECT_EQ(tail[12], "MoveTo 216 80");
    EXPECT_EQ(tail[23], "LineTo 220 0");
    for (const TCanvasCall& t : Named(calls, "TextOut"))
        EXPECT_EQ(t.Args[0], 222) << t.Text;
    // Outside the circle: RangeHigh centred on its top and bottom rows.
    const std::vector<TCanvasCall> out = Named(calls, "TextOut");
    EXPECT_EQ(out[9].Args[1], -6);  // round(0 - 6.5) to even
    EXPECT_EQ(out[10].Args[1], 154);
}

TEST_P(PolPaint, TheScaleLabelHookMayChangeOrSuppressATextAndReplaceTheCanvas)
{
    TRecordingCanvas other{300, 200};
    std::vector<std::pair<std::string, TPoint>> seen;
    chart.OnBeforeDrawScaleLabel =
        [&](TObject*, TCanvas*& C, TCustomPolChart::TpcScaleKind Kind, std::string& Text, int32_t X, int32_t Y) {
            seen.push_back({Text, {X, Y}});
            if (Kind == TCustomPolChart::sckPhi && Text == "30") Text = "";
            if (Kind == TCustomPolChart::sckPhi && Text == "60") Text = "sixty";
            if (Kind == TCustomPolChart::sckRad && Text == "1.00") C = &other;
        };
    const std::vector<std::string> texts = Texts(Grid());
    ASSERT_GE(seen.size(), 14u);
    EXPECT_EQ(seen[0], (std::pair<std::string, TPoint>{"0", {206, 80}}));  // 120 + 86, 80
    EXPECT_EQ(seen[3], (std::pair<std::string, TPoint>{"90", {120, 163}}));
    EXPECT_EQ(texts[0], "0");
    EXPECT_EQ(texts[1], "sixty");
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "30"), 0);
    // After the handler swapped canvases the rest of the grid goes there.
    EXPECT_EQ(Texts(other.Calls), (std::vector<std::string>{"1.00", "1.00"}));
}

TEST_P(PolPaint, ABoxShadowAndTheBackground)
{
    chart.SetShadowWidth(5);
    chart.SetShadowStyle(TCustomPolChart::ssBox);
    chart.SetWindColor(clYellow);
    chart.SetShadowColor(clNavy);
    chart.SetShadowBakColor(clLime);
    canvas.Clear();
    chart.ConstructChartBmp(canvas);
    const std::vector<std::string> b = canvas.Briefs();
    ASSERT_EQ(b.size(), 5u);
    EXPECT_EQ(b[0], "Rectangle 0 0 240 160");
    EXPECT_EQ(b[1], "Rectangle 235 0 240 5");
    EXPECT_EQ(b[2], "Rectangle 0 155 5 160");
    EXPECT_EQ(b[3], "Polygon (0,155)(4,159)(239,159)(235,155)");
    EXPECT_EQ(b[4], "Polygon (235,155)(239,159)(239,4)(235,0)");
    EXPECT_EQ(canvas.Calls[0].BrushColor, clYellow);
    EXPECT_EQ(canvas.Calls[1].BrushColor, clLime);
    EXPECT_EQ(canvas.Calls[3].BrushColor, clNavy);
    EXPECT_EQ(canvas.Calls[3].PenColor, clBlack);
    EXPECT_EQ(chart.ChartBitmap().Width(), 240);
}

TEST_P(PolPaint, CrossHairsAppearAtOnceWithoutAPaint)
{
    chart.Repaint();
    const int paints = *holder.Paints;
    const TBitmap& shown = chart.Picture();
    chart.CrossHairSetup(1, clRed, TCustomPolChart::chOrtho, psSolid, 1);
    chart.CrossHairSetPos(1, 0.5, 0);
    EXPECT_EQ(*holder.Paints, paints);
    // Vertical at x 160 over rows 1..159, horizontal at y 80 over columns 1..239.
    EXPECT_EQ(PixelAt(shown, 160, 1), Rgb(clRed));
    EXPECT_EQ(PixelAt(shown, 160, 159), Rgb(clRed));
    EXPECT_EQ(PixelAt(shown, 1, 80), Rgb(clRed));
    EXPECT_EQ(PixelAt(shown, 239, 80), Rgb(clRed));
    EXPECT_EQ(PixelAt(shown, 160, 0), Rgb(clBlack));  // the outline stays
    EXPECT_EQ(PixelAt(shown, 0, 80), Rgb(clBlack));
    // The data picture itself has no crosshair.
    EXPECT_NE(PixelAt(chart.DataBitmap(), 160, 100), Rgb(clRed));

    // Right of the area only the horizontal line is left.
    chart.CrossHairSetPos(1, 1.8, 0);
    EXPECT_EQ(PixelAt(shown, 160, 100), Rgb(clWhite));
    EXPECT_EQ(PixelAt(shown, 100, 80), Rgb(clRed));

    // A polar crosshair: a circle of 40 pixels and a ray to the outer circle.
    chart.CrossHairSetup(1, clRed, TCustomPolChart::chPolar, psSolid, 1);
    chart.CrossHairSetPos(1, 0.5, 45);
    EXPECT_EQ(PixelAt(shown, 80, 80), Rgb(clRed));      // the circle's left point
    EXPECT_EQ(PixelAt(shown, 170, 130), Rgb(clRed));    // the ray to (177, 137)
    EXPECT_EQ(PixelAt(shown, 180, 140), Rgb(clWhite));  // beyond its end
    EXPECT_EQ(PixelAt(shown, 160, 100), Rgb(clWhite));

    // Switched off, it is gone at once.
    chart.CrossHairSetup(1, clRed, TCustomPolChart::chOff, psSolid, 1);
    EXPECT_EQ(PixelAt(shown, 170, 130), Rgb(clWhite));
    EXPECT_EQ(*holder.Paints, paints);

    // Other indices change nothing.
    chart.SetCrossHairPosRad(5, 1);
    EXPECT_EQ(chart.CrossHairPosRad(0), 0);
}

TEST_P(PolPaint, ThePaintSequenceLayers)
{
    chart.SetShadowWidth(5);
    chart.SetWindColor(clYellow);
    chart.SetShadowColor(clNavy);
    chart.SetShadowBakColor(clLime);
    chart.SetChartColor(clAqua);
    chart.SetDataColor(clRed);
    chart.MoveTo(0, 0);
    // 155 / 2 = 77.5 pixels a unit: (120, 80) .. (197.5 -> 198, 80).
    chart.DrawTo(1, 0);
    chart.CrossHair(2)->SetMode(TCustomPolChart::chOrtho);
    chart.CrossHair(2)->SetColor(clFuchsia);
    chart.CrossHair(2)->SetPosition(0.5, 90);  // (120, 118.75 -> 119)
    chart.Repaint();
    const TBitmap& composed = chart.ChartBitmap();
    const TBitmap& shown = chart.Picture();
    // The chart picture: free corner, shadow, the chart area with its outline and the
    // items; the crosshair only on the control.
    EXPECT_EQ(PixelAt(composed, 238, 2), Rgb(clLime));
    EXPECT_EQ(PixelAt(composed, 238, 100), Rgb(clNavy));
    EXPECT_EQ(PixelAt(composed, 100, 157), Rgb(clNavy));
    EXPECT_EQ(PixelAt(composed, 234, 100), Rgb(clBlack));
    EXPECT_EQ(PixelAt(composed, 10, 150), Rgb(clAqua));
    EXPECT_EQ(PixelAt(composed, 150, 80), Rgb(clRed));
    EXPECT_EQ(PixelAt(composed, 60, 119), Rgb(clAqua));
    EXPECT_EQ(PixelAt(shown, 238, 100), Rgb(clNavy));
    EXPECT_EQ(PixelAt(shown, 150, 80), Rgb(clRed));
    EXPECT_EQ(PixelAt(shown, 60, 119), Rgb(clFuchsia));
}

TEST_P(PolPaint, ClearGrafLeavesTheScreenUntilTheNextPaint)
{
    chart.SetDataColor(clRed);
    chart.MoveTo(0.5, 0);
    chart.DrawTo(1, 0);  // (160, 80) .. (200, 80)
    chart.Repaint();
    const TBitmap& shown = chart.Picture();
    ASSERT_EQ(PixelAt(shown, 180, 80), Rgb(clRed));
    const int paints = *holder.Paints;
    chart.ClearGraf();
    EXPECT_EQ(*holder.Paints, paints);
    EXPECT_EQ(PixelAt(shown, 180, 80), Rgb(clRed));
    EXPECT_EQ(chart.GetItemCount(TCustomPolChart::tkLineto), 0);
    chart.Repaint();
    EXPECT_NE(PixelAt(shown, 180, 80), Rgb(clRed));
    EXPECT_EQ(PixelAt(shown, 180, 81), Rgb(clWhite));
    EXPECT_EQ(PixelAt(shown, 200, 80), Rgb(clBlack));  // the outer circle is back alone
}

INSTANTIATE_TEST_SUITE_P(Editions, PolPaint, ::testing::Values(peVcl, peClx), PolEditionName);

}  // namespace
}  // namespace orv::test
