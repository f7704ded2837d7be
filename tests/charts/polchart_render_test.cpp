// The polar chart's drawing pass on a recording canvas, in both editions: texts and
// character marks, hidden classes, label boxes, OnDataRendered, paper in the VCL edition,
// far-off items and the scale labels' exponent texts. The chart keeps its start size
// 240 x 160 and range 0..1: radius r at angle a (degrees, clockwise from 3 o'clock) is
// the pixel (120 + 80 r cos a, 80 + 80 r sin a); text cells are 6 x 13 pixels.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "orvikon/charts/chartpass.h"
#include "orvikon/framework/screen.h"

#include "tests/charts/polchart_testutil.h"
#include "tests/recording_testutil.h"

namespace orv::test {
namespace {

using P = TCustomPolChart;
using orvtest::TCanvasCall;
using orvtest::TRecordingCanvas;

std::vector<TCanvasCall> Named(const std::vector<TCanvasCall>& Calls, const std::string& Name)
{
    std::vector<TCanvasCall> out;
    for (const TCanvasCall& c : Calls)
        if (c.Name == Name) out.push_back(c);
    return out;
}

class PolRender : public ::testing::TestWithParam<TPolEdition> {
protected:
    void SetUp() override
    {
        chart.SetAutoRedraw(false);
        chart.SetGridStyleAngular(P::gsAngNone);
        chart.SetGridStyleRadial(P::gsRadNone);
        chart.SetLabelModeAngular(P::almNone);
        chart.SetLabelModeRadial(P::rlmNone);
    }
    std::vector<TCanvasCall> Pass(int32_t OffsetX = 0, int32_t OffsetY = 0)
    {
        canvas.Clear();
        chart.ConstructDataBmp(canvas, OffsetX, OffsetY, false, chart.GetFirstItemLL());
        return canvas.Calls;
    }

    TPolHolder holder = MakePolChart(GetParam());
    P& chart = *holder.Chart;
    TRecordingCanvas canvas{300, 200};
};

// Relative pixel items of both charts: offsets rounded half to even, any size saturating at
// the pixel clamp (a file may hold 1e300 or a value beyond 2^63), NaN as no offset.
TEST(ChartPass, RelativePixelsSaturateWhateverTheOffset)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct {
        TPoint Pen;
        double DX, DY;
        TPoint Expected;
    } rows[] = {
        {{10, 20}, 2.5, -3.5, {12, 16}},
        {{10, 20}, nan, 1, {10, 21}},
        {{10, 20}, 1e300, -1e300, {30000, -30000}},
        {{29990, 0}, 9.3e18, -9.3e18, {30000, -30000}},
        {{-30000, 30000}, -1, 1, {-30000, 30000}},
    };
    for (const auto& r : rows) {
        const TPoint p = RelativePixel(r.Pen, r.DX, r.DY);
        EXPECT_EQ(p.X, r.Expected.X) << r.DX;
        EXPECT_EQ(p.Y, r.Expected.Y) << r.DY;
    }
}

TEST_P(PolRender, TextsAndCharacterMarksAreCentredOnTheirPoint)
{
    chart.SetDataColor(clRed);
    chart.Text(0.5, 0, 10, "Ab");  // (160, 80), 12 x 13
    chart.SetDataColor(clBlue);
    chart.MarkAt(0.5, 180, 'A');  // (80, 80), 6 x 13
    // TextOut leaves the pen at the cell's top-right corner; a relative move goes on from there.
    chart.MoveToRelPix(0, 20);
    chart.DrawToRelPix(5, 0);
    const std::vector<TCanvasCall> calls = Pass();
    const std::vector<TCanvasCall> texts = Named(calls, "TextOut");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].Brief(), "TextOut 154 74 'Ab'");
    EXPECT_EQ(texts[0].FontColor, clRed);
    EXPECT_EQ(texts[0].BrushStyle, bsClear);  // TextBkStyle tbClear
    EXPECT_EQ(texts[1].Brief(), "TextOut 77 74 'A'");
    EXPECT_EQ(texts[1].FontColor, clBlue);
    EXPECT_EQ(texts[1].BrushStyle, bsClear);
    const std::vector<TCanvasCall> lines = Named(calls, "LineTo");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].PenPos, (TPoint{83, 94}));
    EXPECT_EQ(lines[0].Args, (std::vector<int32_t>{88, 94}));
}

TEST_P(PolRender, HiddenClassesNeitherDrawNorMoveNorChangeThePen)
{
    chart.MoveTo(1, 0);
    chart.SetClassDefault(3);
    chart.SetLineWidth(5);
    chart.MoveTo(1, 90);
    chart.DrawTo(0.5, 90);
    chart.SetClassDefault(0);
    chart.SetLineWidth(1);
    chart.DrawTo(1, 180);
    chart.SetClassVisib(3, false);
    const std::vector<TCanvasCall> lines = Named(Pass(), "Polyline");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Points, (std::vector<TPoint>{{200, 80}, {40, 80}}));
    EXPECT_EQ(lines[0].PenWidth, 1);
}

TEST_P(PolRender, ATwoLineLabelBoxIsAsWideAsItsWidestLine)
{
    TpcTextLabel& l = *chart.TextLabel(2);
    l.SetCaption("ab\nc");
    l.SetMode(P::tlBox);
    l.SetPosRad(0);  // the pole (120, 80); centred: W = 12, x = 114
    const std::vector<TCanvasCall> calls = Pass();
    const std::vector<TCanvasCall> boxes = Named(calls, "Rectangle");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Args, (std::vector<int32_t>{110, 52, 130, 82}));
    EXPECT_EQ(boxes[0].PenColor, clBlack);
    const std::vector<TCanvasCall> texts = Named(calls, "TextOut");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].Brief(), "TextOut 114 54 'ab'");
    EXPECT_EQ(texts[1].Brief(), "TextOut 117 67 'c'");
}

TEST_P(PolRender, LabelOneIsDrawnLastAndAPixelLabelTakesItsPositionAsIs)
{
    for (int32_t i : {1, 7}) {
        TpcTextLabel& l = *chart.TextLabel(i);
        l.SetCaption(i == 1 ? "one" : "seven");
        l.SetMode(P::tlsimple);
        l.SetAlignment(taLeftJustify);
        l.SetAttachToData(false);
        l.SetPosRad(30.5);  // rounds to 30
        l.SetPosPhi(41.5);  // rounds to 42
    }
    const std::vector<TCanvasCall> texts = Named(Pass(), "TextOut");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].Brief(), "TextOut 30 29 'seven'");
    EXPECT_EQ(texts[1].Brief(), "TextOut 30 29 'one'");
}

TEST_P(PolRender, OnDataRenderedSeesTheOffsetsAndMayReplaceTheCanvas)
{
    TRecordingCanvas other{300, 200};
    int32_t top = 0, left = 0;
    chart.OnDataRendered = [&](TObject*, TCanvas*& C, int32_t Top, int32_t Left) {
        top = Top;
        left = Left;
        C = &other;
    };
    Pass(10, 20);
    EXPECT_EQ(top, -20);
    EXPECT_EQ(left, -10);
    EXPECT_EQ(
        other.Briefs(),
        (std::vector<std::string>{"MoveTo 10 20", "LineTo 249 20", "LineTo 249 179", "LineTo 10 179", "LineTo 10 20"}));
    EXPECT_TRUE(Named(canvas.Calls, "LineTo").empty());
}

TEST_P(PolRender, OnPaperTextKeepsItsScreenHeightAndLabelsTheirOwnSize)
{
    // A screen of 120 dpi makes 10 points 17 pixels high (16.7) and 15 points 25; the
    // canvas's own 96 dpi gives 13 and 20, and so does paper in the CLX edition. The
    // character mark keeps the font the text left; the label prints at its own 15 points.
    chart.Font()->SetSize(12);
    chart.Text(0.5, 0, 10, "t");
    chart.MarkAt(0.5, 0, 'm');
    TpcTextLabel& l = *chart.TextLabel(1);
    l.Font()->SetSize(15);
    l.SetCaption("label");
    l.SetMode(P::tlsimple);
    const int32_t screenPpi = Screen().PixelsPerInch();
    Screen().SetPixelsPerInch(120);
    canvas.SimulateDevice(dkPrinter, TDeviceCaps{600, 600});
    const std::vector<TCanvasCall> paper = Named(Pass(), "TextOut");
    canvas.SimulateDevice(dkBitmap);
    const std::vector<TCanvasCall> bitmap = Named(Pass(), "TextOut");
    Screen().SetPixelsPerInch(screenPpi);
    ASSERT_EQ(paper.size(), 3u);
    ASSERT_EQ(bitmap.size(), 3u);
    const bool vcl = GetParam() == peVcl;
    EXPECT_EQ(paper[0].FontHeight, vcl ? -17 : -13);
    EXPECT_EQ(paper[1].FontHeight, vcl ? -17 : -13);
    EXPECT_EQ(paper[2].FontHeight, vcl ? -25 : -20);
    EXPECT_EQ(bitmap[0].FontHeight, -13);
    EXPECT_EQ(bitmap[1].FontHeight, -13);
    EXPECT_EQ(bitmap[2].FontHeight, -20);
}

TEST_P(PolRender, OnPaperTheChartAreaHasNoExtraPixel)
{
    canvas.SimulateDevice(dkPrinter, TDeviceCaps{600, 600});
    chart.InitGraf(canvas, 5, 7);
    EXPECT_EQ(canvas.Briefs(), (std::vector<std::string>{"Rectangle 5 7 245 167"}));
    canvas.Clear();
    canvas.SimulateDevice(dkBitmap);
    chart.InitGraf(canvas, 0, 0);
    EXPECT_EQ(canvas.Briefs(), (std::vector<std::string>{"Rectangle 0 0 241 161"}));
    EXPECT_EQ(canvas.Calls[0].BrushStyle, bsSolid);
    EXPECT_EQ(canvas.Calls[0].PenColor, clBlack);
}

// A clear brush left behind by a transparent item or by the canvas's owner neither hollows
// the filled marks drawn after it nor lets an old picture show through the background.
TEST_P(PolRender, AClearBrushLeftBehindHollowsNoMarkAndNoBackground)
{
    chart.FillTransparent = true;
    chart.PoleCircle(0.5);
    chart.MarkAt(0.5, 90, 24);  // a filled circle
    chart.Rectangle(0.2, 0, 0.4, 90);
    chart.MarkAt(0.5, 180, 24);
    const std::vector<TCanvasCall> calls = Pass();
    int transparent = 0, marks = 0;
    for (const TCanvasCall& c : calls) {
        if (c.Name != "Ellipse" && c.Name != "Rectangle" && c.Name != "Polygon") continue;
        if (c.BrushStyle == bsClear)
            ++transparent;  // the circle and the rectangle
        else
            ++marks;
        // Each transparent item is followed by a solid mark.
        EXPECT_LE(transparent, marks + 1) << c.Brief();
    }
    EXPECT_EQ(transparent, 2);
    EXPECT_EQ(marks, 2);

    canvas.Clear();
    canvas.Brush().SetStyle(bsClear);
    chart.InitGraf(canvas, 0, 0);
    ASSERT_FALSE(canvas.Calls.empty());
    EXPECT_EQ(canvas.Calls[0].BrushStyle, bsSolid);
    canvas.Clear();
    canvas.Brush().SetStyle(bsClear);
    chart.ConstructChartBmp(canvas);
    ASSERT_FALSE(canvas.Calls.empty());
    EXPECT_EQ(canvas.Calls[0].BrushStyle, bsSolid);
}

TEST_P(PolRender, FarOffCirclesAreComputedInSixtyFourBitsThenClamped)
{
    chart.SetCenterX(-240);
    chart.PoleCircle(1e12);
    chart.PoleCircle(0);
    const std::vector<TCanvasCall> circles = Named(Pass(), "Ellipse");
    ASSERT_EQ(circles.size(), 2u);
    EXPECT_EQ(circles[0].Args, (std::vector<int32_t>{-30000, -30000, 30001, 30001}));
    EXPECT_EQ(circles[1].Args, (std::vector<int32_t>{-240, 80, -239, 81}));

    chart.CrossHairSetup(1, clRed, P::chPolar, psSolid, 1);
    chart.CrossHairSetPos(1, 1e12, 0);  // must not overflow
    chart.CrossHairSetPos(1, -1e300, 0);
    SUCCEED();
}

// A label attached to a far-off point (its pixel at the coordinate limit of 2^31 - 1) has its
// box worked out in 64 bits: it lies wholly beyond the drawable range and draws nothing. One
// near the range's edge is drawn with its box clamped there.
TEST_P(PolRender, FarOffLabelBoxesAreComputedInSixtyFourBitsThenClamped)
{
    TpcTextLabel& l = *chart.TextLabel(1);
    l.SetCaption("far");  // 18 x 13
    l.SetMode(P::tlBox);
    l.SetAlignment(taLeftJustify);
    l.SetAttachToData(true);
    l.SetPosRad(1e12);
    l.SetPosPhi(0);
    const std::vector<TCanvasCall> far = Pass();
    EXPECT_TRUE(Named(far, "Rectangle").empty());
    EXPECT_TRUE(Named(far, "TextOut").empty());
    l.SetAttachToData(false);
    l.SetPosRad(29998);
    l.SetPosPhi(50);
    const std::vector<TCanvasCall> boxes = Named(Pass(), "Rectangle");
    ASSERT_EQ(boxes.size(), 1u);
    // x - 4, y - 13 - 2, x + 18 + 4 clamped to 30000, y + 2.
    EXPECT_EQ(boxes[0].Args, (std::vector<int32_t>{29994, 35, 30000, 52}));
}

TEST_P(PolRender, AnExponentLabelThatNeedsThreeDigitsIsStars)
{
    chart.SetLabelModeRadial(P::rlmVertCenter);
    chart.SetDecPlaceRad(-1);
    chart.SetRangeHigh(1e120);
    canvas.Clear();
    TCanvas* c = &canvas;
    chart.DrawPolarGrid(c);
    const std::vector<TCanvasCall> texts = Named(canvas.Calls, "TextOut");
    ASSERT_EQ(texts.size(), 11u);
    EXPECT_EQ(texts[10].Text, std::string(texts[10].Text.size(), '*'));
    EXPECT_EQ(texts[4].Text, " 0.0E+00");  // the pole shows RangeLow
}

INSTANTIATE_TEST_SUITE_P(Editions, PolRender, ::testing::Values(peVcl, peClx), PolEditionName);

}  // namespace
}  // namespace orv::test
