// The data area's drawing on a recording canvas, in both editions: polyline batches, what
// cuts a run, the path point, the geometry of each item kind, the text labels,
// OnDataRendered and the frame. The chart is 120 x 120 with rims of 10 and the range 0..100
// on both axes, so the world point (x, y) is the canvas point (x, 100 - y) at offsets 0
// (worked out by hand from the mapping: control pixel 10 + x, 110 - y, less the rims).
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "orvikon/framework/screen.h"

#include "tests/charts/rchart_testutil.h"
#include "tests/recording_testutil.h"

namespace orv::test {
namespace {

using C = TCustomRChart;
using orvtest::TCanvasCall;
using orvtest::TRecordingCanvas;

// A side of 120 less two rims of 10 leaves 100 pixels for 100 units, so a unit is one pixel and
// the expected coordinates need no rounding. Changing a rim, the bounds or the range shifts nearly
// every number in these tests.
void SetUpSmallChart(C& Chart)
{
    Chart.SetAutoRedraw(false);
    Chart.SetLRim(10);
    Chart.SetRRim(10);
    Chart.SetTRim(10);
    Chart.SetBRim(10);
    Chart.SetBounds(0, 0, 120, 120);
    Chart.SetRange(0, 0, 100, 100);
}

// Takes items off the tail until none is left, so that one chart can serve all rows of a table.
// Colours, widths and other chart properties are not reset here, so a table that depends on them
// sets them again itself.
void ClearList(C& Chart)
{
    while (Chart.GetLastItemLL() != nullptr)
        Chart.RemoveLastItem();
}

// Holds one chart of the edition under test and a canvas that records calls instead of being
// compared as a picture. Tests add items, call Render and compare the recorded calls with
// hand-worked ones.
class ChartRender : public ::testing::TestWithParam<TChartEdition> {
protected:
    void SetUp() override { SetUpSmallChart(chart); }
    // Draws the whole list and returns the calls up to the frame (its last five calls).
    std::vector<TCanvasCall> Render(int32_t OffsetX = 0, int32_t OffsetY = 0, bool BlackWhite = false)
    {
        // Without this a second Render in the same test would also return the calls of the first.
        canvas.Clear();
        chart.ConstructDataBmp(canvas, OffsetX, OffsetY, BlackWhite, chart.GetFirstItemLL());
        std::vector<TCanvasCall> calls = canvas.Calls;
        // The five calls are one MoveTo and four LineTo. EXPECT is used because the ASSERT macros
        // return without a value, which a function with a result cannot do.
        EXPECT_GE(calls.size(), 5u);
        calls.resize(calls.size() - 5);
        return calls;
    }
    // Turns calls into short texts such as "LineTo 39 67", so that a whole sequence is compared,
    // order included. Pen, brush and font are not in these texts for lines and shapes; tests of
    // state read the call's fields instead.
    std::vector<std::string> Briefs(const std::vector<TCanvasCall>& Calls)
    {
        std::vector<std::string> out;
        for (const TCanvasCall& c : Calls)
            out.push_back(c.Brief());
        return out;
    }
    // Keeps the drawing order, so front() is the first call of that name and back() the last one
    // drawn.
    std::vector<TCanvasCall> Named(const std::vector<TCanvasCall>& Calls, const std::string& Name)
    {
        std::vector<TCanvasCall> out;
        for (const TCanvasCall& c : Calls)
            if (c.Name == Name) out.push_back(c);
        return out;
    }
    TChartHolder holder = MakeChart(GetParam());
    // Refers to the chart that holder keeps, so it must stay declared after holder: members are
    // initialised in the order of their declaration.
    C& chart = *holder.Chart;
    // The size does not limit what is recorded: the saturation tests expect calls at coordinates
    // as far out as 30000.
    TRecordingCanvas canvas{200, 200};
};

// The MoveTo point and 450 DrawTos make 451 points. Batches hold at most 200 and share one point
// with their neighbour: points 0..199, 199..398 and 398..450, which is 200 + 200 + 53 = 453 with
// two points counted twice.
TEST_P(ChartRender, FourHundredFiftyDrawTosGiveThreeBatchesSharingTheirEnds)
{
    chart.MoveTo(0, 0);
    std::vector<TPoint> expected{{0, 100}};
    for (int i = 1; i <= 450; ++i) {
        // Both values stay within 0..100, and x changes at each step, so a batch that began one
        // point early or late would not match.
        const int x = i % 101, y = (i * 7) % 101;
        chart.DrawTo(x, y);
        expected.push_back({x, 100 - y});
    }
    const std::vector<TCanvasCall> polylines = Named(Render(), "Polyline");
    ASSERT_EQ(polylines.size(), 3u);
    EXPECT_EQ(polylines[0].Points.size(), 200u);
    EXPECT_EQ(polylines[1].Points.size(), 200u);
    EXPECT_EQ(polylines[2].Points.size(), 53u);
    // Batch k holds the points 199 k .. of the run: each begins with the previous one's end.
    for (size_t k = 0; k < 3; ++k)
        for (size_t i = 0; i < polylines[k].Points.size(); ++i)
            ASSERT_EQ(polylines[k].Points[i], expected[199 * k + i]) << "batch " << k << " point " << i;
}

struct TRunCase {
    const char* Name;
    std::function<void(C&)> Between;  // what comes between the third and the fourth DrawTo
    // Points in each expected polyline, the starting point included. The uncut run has the MoveTo
    // point and six DrawTos, 7 in all; a cut after the third gives 1 + 3 and, with the shared
    // point repeated, again 1 + 3.
    std::vector<size_t> Sizes;
};

TEST_P(ChartRender, WhatCutsARun)
{
    const TRunCase cases[] = {
        {"nothing", [](C&) {}, {7}},
        {"a colour", [](C& c) { c.SetDataColor(clRed); }, {4, 4}},
        {"a width", [](C& c) { c.SetLineWidth(3); }, {4, 4}},
        {"a pen style", [](C& c) { c.SetPenStyle(psDash); }, {4, 4}},
        {"a mark", [](C& c) { c.MarkAt(50, 50, 1); }, {4, 4}},
        {"a hidden mark",
         [](C& c) {
             // Items added while the default class is 5 belong to the class the loop hides, so
             // this mark is not drawn and must not end the run.
             c.SetClassDefault(5);
             c.MarkAt(50, 50, 1);
             c.SetClassDefault(0);
         },
         {7}},
        {"a hidden DrawTo in another colour and width",
         [](C& c) {
             // A hidden DrawTo adds no point, does not become the path point, and its colour and
             // width must not count as a change of pen.
             c.SetClassDefault(5);
             c.SetDataColor(clRed);
             c.SetLineWidth(4);
             c.DrawTo(77, 77);
             c.SetClassDefault(0);
             // The colour and width go back to those of the first three DrawTos; otherwise the
             // next visible ones would differ from them and cut the run for that reason.
             c.SetDataColor(clBlack);
             c.SetLineWidth(1);
         },
         {7}},
    };
    for (const TRunCase& rc : cases) {
        SCOPED_TRACE(rc.Name);
        ClearList(chart);
        // Earlier rows leave the chart red, three pixels wide or dashed, so each row starts again
        // from the same pen.
        chart.SetDataColor(clBlack);
        chart.SetLineWidth(1);
        chart.SetPenStyle(psSolid);
        chart.SetClassVisib(5, false);
        chart.MoveTo(10, 10);
        for (int i = 1; i <= 3; ++i)
            chart.DrawTo(10 + i, 10);
        // Whatever this leaves set on the chart is the state in which the last three DrawTos are
        // added, which is why the final checks can compare the last batch with the chart's own
        // properties.
        rc.Between(chart);
        for (int i = 4; i <= 6; ++i)
            chart.DrawTo(10 + i, 10);
        const std::vector<TCanvasCall> polylines = Named(Render(), "Polyline");
        ASSERT_EQ(polylines.size(), rc.Sizes.size());
        for (size_t k = 0; k < polylines.size(); ++k)
            EXPECT_EQ(polylines[k].Points.size(), rc.Sizes[k]);
        // A cut run resumes from its last point, not from the item that cut it.
        EXPECT_EQ(polylines.front().Points.front(), (TPoint{10, 90}));
        // The third DrawTo went to world (13, 10), pixel (13, 90). The mark at (50, 50) in one of
        // the rows must not take its place as the start of the second batch.
        if (polylines.size() == 2) {
            EXPECT_EQ(polylines[1].Points.front(), (TPoint{13, 90}));
        }
        EXPECT_EQ(polylines.back().Points.back(), (TPoint{16, 90}));
        // Each batch is drawn in the state of its items.
        EXPECT_EQ(polylines.back().PenColor, chart.DataColor());
        EXPECT_EQ(polylines.back().PenWidth, chart.LineWidth());
        EXPECT_EQ(polylines.back().PenStyle, chart.PenStyle());
    }
}

// With no MoveTo the path point is the top left corner of the data area, which is the offset pair
// itself. World (20, 30) then becomes (7 + 20, 9 + 70) = (27, 79).
TEST_P(ChartRender, ARunWithoutMoveToStartsAtTheDataAreaCorner)
{
    chart.DrawTo(20, 30);
    chart.DrawTo(40, 50);
    const std::vector<TCanvasCall> polylines = Named(Render(7, 9), "Polyline");
    ASSERT_EQ(polylines.size(), 1u);
    EXPECT_EQ(polylines[0].Points, (std::vector<TPoint>{{7, 9}, {27, 79}, {47, 59}}));
}

TEST_P(ChartRender, RelativeMovesStartAtTheEndOfTheRun)
{
    chart.MoveTo(10, 10);
    chart.DrawTo(20, 20);
    chart.DrawTo(30, 30);
    // The offsets are pixels added directly to the pen's position, with y counting downwards: (30,
    // 70) becomes (35, 67). A negative y therefore moves up.
    chart.MoveToRelPix(5, -3);
    chart.DrawToRelPix(4, 0);
    chart.DrawTo(40, 40);
    // The waiting polyline must be drawn before a relative item, and the MoveTo to its last point
    // puts the pen where that item starts. LineTo leaves out its end pixel, so a relative line
    // sets (39, 67) separately; the last number of SetPixel is the colour.
    EXPECT_EQ(Briefs(Render()),
              (std::vector<std::string>{
                  "MoveTo 0 0",
                  "MoveTo 10 90",
                  "Polyline (10,90)(20,80)(30,70)",
                  "MoveTo 30 70",
                  "MoveTo 35 67",
                  "LineTo 39 67",
                  "SetPixel 39 67 0",
                  // the path point is where the relative move left it
                  "Polyline (35,67)(40,60)",
                  "MoveTo 40 60",
              }));
}

TEST_P(ChartRender, RelativeOffsetsSaturateAtTheDrawableRange)
{
    chart.MoveTo(0, 0);  // (0, 100)
    // The second offset is the smallest 32-bit integer, written as a difference because 2147483648
    // does not fit an int. The sums are held at 30000 and -30000 instead of wrapping round.
    chart.MoveToRelPix(2147483647, -2147483647 - 1);
    chart.DrawToRelPix(5, 5);
    // An offset that is not a number (as a file may hold) moves nothing.
    C::TDrawCan* item = chart.GetLastItemLL();
    C::TDrawCan params = chart.GetItemParams(item);
    // Only the x offset is replaced. The y offset keeps its 5, so the line goes from (30000,
    // -30000) to (30000, -29995).
    params.X1 = std::numeric_limits<double>::quiet_NaN();
    chart.SetItemParams(item, params);
    EXPECT_EQ(
        Briefs(Render()),
        (std::vector<std::string>{
            "MoveTo 0 0", "MoveTo 0 100", "MoveTo 30000 -30000", "LineTo 30000 -29995", "SetPixel 30000 -29995 0"}));
}

TEST_P(ChartRender, RelativeOffsetsBeyondSixtyFourBitsSaturateToo)
{
    chart.MoveTo(0, 0);  // (0, 100)
    chart.MoveToRelPix(0, 0);
    // This item is added before the one in front of it is altered, so the altered move is reached
    // through Prev.
    chart.DrawToRelPix(5, 5);
    // Offsets no integer holds, as a file may give them.
    C::TDrawCan* item = chart.GetLastItemLL()->Prev;
    C::TDrawCan params = chart.GetItemParams(item);
    params.X1 = -1e300;
    // The sum with the pen's 100 is held at 30000. The line after it starts at (-30000, 30000):
    // its x becomes -29995, while y would be 30005 and stays at 30000.
    params.Y1 = 1e300;  // added to the pen's 100
    chart.SetItemParams(item, params);
    EXPECT_EQ(
        Briefs(Render()),
        (std::vector<std::string>{
            "MoveTo 0 0", "MoveTo 0 100", "MoveTo -30000 30000", "LineTo -29995 30000", "SetPixel -29995 30000 0"}));
}

TEST_P(ChartRender, TextSizesOfAnyIntegerDrawAtTheLargestSize)
{
    // Both extremes are cut to 32767 in magnitude and keep their sign. A font's height has the
    // opposite sign to its size, so the negative size gives a positive height and the other way
    // round.
    chart.Text(10, 10, std::numeric_limits<int32_t>::min(), "a");
    chart.Text(10, 10, std::numeric_limits<int32_t>::max(), "b");
    Render();
    const std::vector<TCanvasCall> texts = canvas.CallsNamed("TextOut");
    ASSERT_EQ(texts.size(), 2u);
    // 32767 points at 96 pixels per inch: 32767 x 96 / 72 = 43689.3 pixels.
    EXPECT_EQ(texts[0].FontHeight, 43689);
    EXPECT_EQ(texts[1].FontHeight, -43689);
}

TEST_P(ChartRender, ANewOnlyPassStartsItsRunAtTheCorner)
{
    chart.MoveTo(10, 10);
    chart.DrawTo(20, 20);
    // Taken before the third item exists, so that last->Next later is exactly that item and the
    // pass below draws it alone.
    C::TDrawCan* last = chart.GetLastItemLL();
    chart.DrawTo(30, 30);
    canvas.Clear();
    // Called directly because Render starts at the head of the list. The pass knows nothing of the
    // items before its first one, so the line comes from the corner (0, 0) and not from (20, 80),
    // where the earlier run ended.
    chart.ConstructDataBmp(canvas, 0, 0, false, last->Next);
    const std::vector<TCanvasCall> polylines = canvas.CallsNamed("Polyline");
    ASSERT_EQ(polylines.size(), 1u);
    EXPECT_EQ(polylines[0].Points, (std::vector<TPoint>{{0, 0}, {30, 70}}));
}

struct TKindCase {
    const char* Name;
    std::function<void(C&)> Add;
    // The expected calls without the opening move to the corner and without the closing frame,
    // both of which are taken off before the comparison.
    std::vector<std::string> Calls;
};

// Rectangles, bar fronts and arrow shafts raise the larger coordinate on each axis by one, since
// canvas calls leave out the far edge: pixels (1, 1) and (3, 3) give 1 1 4 4, and backwards 4 4 1
// 1. On a tie the first point is raised, so the arrow from (10, 50) to (10, 80) runs from (11, 50)
// to (10, 81).
TEST_P(ChartRender, GeometryOfEachKind)
{
    // A bar's side faces are shifted by its depth at the given angle: 10 at 135 degrees is about 7
    // left and 7 up, so (30, 60) goes to (23, 53). Frames do not raise their far edge. An embossed
    // frame has two outlines, one pixel apart in both directions, and therefore eight lines.
    const TKindCase cases[] = {
        {"rectangle covers both corners", [](C& c) { c.Rectangle(1, 99, 3, 97); }, {"Rectangle 1 1 4 4"}},
        {"rectangle given backwards", [](C& c) { c.Rectangle(3, 97, 1, 99); }, {"Rectangle 4 4 1 1"}},
        {"rectangle on one pixel", [](C& c) { c.Rectangle(5, 50, 5, 50); }, {"SetPixel 5 50 0"}},
        {"ellipse", [](C& c) { c.Ellipse(50, 50, 10, 5); }, {"Ellipse 40 45 61 56"}},
        {"line", [](C& c) { c.Line(10, 10, 20, 30); }, {"MoveTo 10 90", "LineTo 20 70"}},
        {"line on one pixel", [](C& c) { c.Line(10, 10, 10, 10); }, {"SetPixel 10 90 0"}},
        {"arrow in one column",
         [](C& c) { c.Arrow(10, 50, 10, 20, 10); },
         {"MoveTo 11 50", "LineTo 10 81", "Polygon (10,81)(14,72)(7,71)"}},
        {"arrow without head", [](C& c) { c.Arrow(10, 50, 30, 50, 0); }, {"MoveTo 10 51", "LineTo 31 50"}},
        {"open arrow",
         [](C& c) {
             // With this on, the head is two strokes from the tip instead of a filled polygon. It
             // is a property of the chart that ClearList does not reset, so the loop turns it off
             // before each row.
             c.FillTransparent = true;
             c.Arrow(10, 50, 30, 50, 10);
         },
         // the widened shaft climbs 1 in 21 (-2.73 degrees): barbs at 17.27 and -22.73
         // degrees back from the tip, 10 x (0.955, 0.297) and 10 x (0.922, -0.386)
         {"MoveTo 10 51", "LineTo 31 50", "LineTo 21 47", "MoveTo 31 50", "LineTo 22 54"}},
        {"3D bar at 0 degrees",
         [](C& c) { c.Bar3D(10, 10, 30, 40, 5, 0); },
         {"Polygon (10,60)(15,60)(35,60)(30,60)", "Polygon (35,60)(30,60)(30,90)(35,90)", "Rectangle 10 60 31 91"}},
        {"3D bar at 90 degrees",
         [](C& c) { c.Bar3D(10, 10, 30, 40, 5, 90); },
         {"Polygon (10,60)(10,55)(30,55)(30,60)", "Polygon (30,55)(30,60)(30,90)(30,85)", "Rectangle 10 60 31 91"}},
        {"3D bar at 135 degrees",
         [](C& c) { c.Bar3D(10, 10, 30, 40, 10, 135); },
         {"Polygon (30,60)(23,53)(3,53)(10,60)", "Polygon (3,53)(10,60)(10,90)(3,83)", "Rectangle 31 60 10 91"}},
        {"lowered frame",
         [](C& c) { c.RectFrame(30, 40, 10, 10, rbLowered, clGray, clWhite); },
         {"Rectangle 10 90 30 60", "MoveTo 10 90", "LineTo 10 60", "LineTo 30 60", "LineTo 30 90", "LineTo 10 90"}},
        {"embossed frame",
         [](C& c) { c.RectFrame(10, 10, 30, 40, rbEmbossed, clGray, clWhite); },
         {"Rectangle 10 90 30 60",
          "MoveTo 11 90",
          "LineTo 11 61",
          "LineTo 30 61",
          "LineTo 30 90",
          "LineTo 11 90",
          "MoveTo 10 89",
          "LineTo 10 60",
          "LineTo 29 60",
          "LineTo 29 89",
          "LineTo 10 89"}},
        {"frame on one pixel",
         [](C& c) { c.RectFrame(10, 10, 10, 10, rbRaised, clGray, clWhite); },
         {"SetPixel 10 90 12632256"}},
        // 6 x 13 cells: "abc" is 18 wide, so centred it starts 9 left and 6 up.
        {"text", [](C& c) { c.Text(50, 50, 10, "abc"); }, {"TextOut 41 44 'abc'"}},
    };
    for (const TKindCase& kc : cases) {
        SCOPED_TRACE(kc.Name);
        ClearList(chart);
        chart.FillTransparent = false;
        kc.Add(chart);
        std::vector<std::string> got = Briefs(Render());
        got.erase(got.begin());  // the move to the corner
        EXPECT_EQ(got, kc.Calls);
    }
}

// Each row passes gray and white in the same order. Lowered and embossed frames start with the
// first colour, raised and engraved ones with the second, so the last edge shows the other colour
// in each case.
TEST_P(ChartRender, FrameEdgesTakeTheirColoursInOrder)
{
    struct TRow {
        TRFrameStyle Style;
        TColor First, Second;
    } rows[] = {{rbLowered, clGray, clWhite},
                {rbRaised, clWhite, clGray},
                {rbEmbossed, clGray, clWhite},
                {rbEngraved, clWhite, clGray}};
    for (const TRow& r : rows) {
        ClearList(chart);
        chart.RectFrame(10, 10, 30, 40, r.Style, clGray, clWhite);
        const std::vector<TCanvasCall> lines = Named(Render(), "LineTo");
        // A single outline has four lines and a double one eight, so only the first and the last
        // line are compared, which works for both.
        ASSERT_GE(lines.size(), 4u);
        EXPECT_EQ(lines.front().PenColor, r.First) << int(r.Style);
        EXPECT_EQ(lines.back().PenColor, r.Second) << int(r.Style);
    }
}

TEST_P(ChartRender, BlackAndWhiteKeepsFrameEdgesAndTextBackground)
{
    chart.SetDataColor(clRed);
    chart.SetFillColor(clYellow);
    chart.SetTextBkStyle(tbSolid);
    chart.SetTextBkColor(clAqua);
    chart.Rectangle(10, 10, 20, 20);
    chart.RectFrame(10, 10, 30, 40, rbLowered, clGray, clWhite);
    chart.Text(50, 50, 10, "t");
    chart.Line(0, 0, 5, 5);
    // The last argument asks for black and white. The red of the items turns black and the yellow
    // fill silver, while the colours passed to RectFrame and the text's background stay as they
    // are.
    const std::vector<TCanvasCall> calls = Render(0, 0, true);
    const TCanvasCall rect = Named(calls, "Rectangle")[0];
    EXPECT_EQ(rect.PenColor, clBlack);
    EXPECT_EQ(rect.BrushColor, clSilver);
    // The second rectangle is the face of the frame. Its pen matches its brush, so the face has no
    // visible outline of its own before the edges are drawn.
    const TCanvasCall face = Named(calls, "Rectangle")[1];
    EXPECT_EQ(face.PenColor, clSilver);
    EXPECT_EQ(face.BrushColor, clSilver);
    // The first four lines are the frame's edges, two in each colour, and the last one is the
    // separate Line item, whose red has become black.
    const std::vector<TCanvasCall> lines = Named(calls, "LineTo");
    EXPECT_EQ(lines[0].PenColor, clGray);
    EXPECT_EQ(lines[3].PenColor, clWhite);
    const TCanvasCall text = Named(calls, "TextOut")[0];
    EXPECT_EQ(text.FontColor, clBlack);
    EXPECT_EQ(text.BrushColor, clAqua);
    EXPECT_EQ(text.BrushStyle, bsSolid);
    EXPECT_EQ(lines.back().PenColor, clBlack);
}

// The text is drawn first and puts its aqua background on the brush. If the rectangle did not set
// the brush again, it would be filled with aqua instead of yellow.
TEST_P(ChartRender, ARectangleAfterATextTakesItsOwnFill)
{
    chart.SetTextBkStyle(tbSolid);
    chart.SetTextBkColor(clAqua);
    chart.SetFillColor(clYellow);
    chart.Text(50, 50, 10, "t");
    chart.Rectangle(10, 10, 20, 20);
    const TCanvasCall rect = Named(Render(), "Rectangle")[0];
    EXPECT_EQ(rect.BrushColor, clYellow);
    EXPECT_EQ(rect.BrushStyle, bsSolid);
}

// A character code as the mark's kind is drawn with TextOut. The two marks differ only in colour,
// so the second shows whether the font colour is renewed between items, and the clear brush keeps
// a background box from being painted behind the letter.
TEST_P(ChartRender, CharacterMarksTakeTheItemColourAndAClearBrush)
{
    chart.SetDataColor(clRed);
    chart.MarkAt(50, 50, 'A');
    chart.SetDataColor(clBlue);
    chart.MarkAt(50, 50, 'B');
    const std::vector<TCanvasCall> texts = Named(Render(), "TextOut");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].FontColor, clRed);
    EXPECT_EQ(texts[1].FontColor, clBlue);
    EXPECT_EQ(texts[0].BrushStyle, bsClear);
}

TEST_P(ChartRender, TheStateCacheNeverLeavesAStaleAttribute)
{
    // Each row adds one item after the frame below; its first drawing call must show the
    // pen colour, brush colour and font colour the item asks for, whatever came before.
    struct TRow {
        const char* Name;
        std::function<void(C&)> Add;
        // The name of the call to look at. The frame makes LineTo and Rectangle calls too, so the
        // check takes the last call of this name, which belongs to the added item.
        const char* Call;
        TColor Pen, Brush, Font;
    } rows[] = {
        // the frame leaves the highlight colour white on the pen and silver on the brush
        {"line in the frame's face colour",
         [](C& c) {
             // Silver is on the brush at this point but not on the pen. Comparing the wanted
             // colour with the wrong one of the two would skip the change and draw the line in
             // white.
             c.SetDataColor(clSilver);
             c.Line(1, 1, 9, 9);
         },
         "LineTo",
         clSilver,
         clSilver,
         clWhite},
        {"line in the frame's highlight",
         [](C& c) {
             // White is already on the pen from the frame's last edges, so the expected state is
             // the same whether or not it is set again.
             c.SetDataColor(clWhite);
             c.Line(1, 1, 9, 9);
         },
         "LineTo",
         clWhite,
         clSilver,
         clWhite},
        {"rectangle in the chart colour",
         [](C& c) {
             c.SetDataColor(clWhite);
             c.SetFillColor(clWhite);
             c.Rectangle(1, 1, 9, 9);
         },
         "Rectangle",
         clWhite,
         clWhite,
         clWhite},
        {"text in the chart colour",
         [](C& c) {
             // The text's brush takes the text background colour, white, in place of the silver
             // that the frame's face left there.
             c.SetDataColor(clWhite);
             c.Text(5, 5, 8, "t");
         },
         "TextOut",
         clWhite,
         clWhite,
         clWhite},
        {"character mark in red",
         [](C& c) {
             // The mark sets pen and font to red, but its clear brush still reports the frame's
             // silver as its colour.
             c.SetDataColor(clRed);
             c.MarkAt(5, 5, 'm');
         },
         "TextOut",
         clRed,
         clSilver,
         clRed},
    };
    for (const TRow& r : rows) {
        SCOPED_TRACE(r.Name);
        ClearList(chart);
        // Rows change the fill colour on the same chart, so the colours the frame leaves on the
        // brush must be set again before each one.
        chart.SetTextBkColor(clWhite);
        chart.SetFillColor(clSilver);
        chart.RectFrame(10, 10, 30, 40, rbLowered, clGray, clWhite);
        r.Add(chart);
        const std::vector<TCanvasCall> calls = Named(Render(), r.Call);
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.back().PenColor, r.Pen);
        EXPECT_EQ(calls.back().BrushColor, r.Brush);
        EXPECT_EQ(calls.back().FontColor, r.Font);
    }
}

TEST_P(ChartRender, OnPaperTextKeepsItsScreenHeightInTheVclEdition)
{
    // A screen of 120 dpi makes a 10-point text 17 pixels high (10 x 120 / 72 = 16.7);
    // the canvas's own 96 dpi gives 13, and so does paper in the CLX edition. A character
    // mark takes the chart font's 12 points: 20 on paper, 16 on the bitmap.
    chart.Font()->SetSize(12);
    chart.Text(50, 50, 10, "t");
    chart.MarkAt(50, 50, 'm');
    // The screen object is shared by the whole program, so its resolution is kept here and put
    // back below.
    const int32_t screenPpi = Screen().PixelsPerInch();
    Screen().SetPixelsPerInch(120);
    // The printer's own 600 dpi must not show in the result: 10 points would be 83 pixels high
    // there, and neither edition expects that.
    canvas.SimulateDevice(dkPrinter, TDeviceCaps{600, 600});
    const std::vector<TCanvasCall> paper = Named(Render(), "TextOut");
    // Back on a bitmap the screen's 120 dpi no longer counts, and both editions give the 96 dpi
    // heights, 13 and 16.
    canvas.SimulateDevice(dkBitmap);
    const std::vector<TCanvasCall> bitmap = Named(Render(), "TextOut");
    // Restored before the ASSERT lines, because a failed one leaves the test at once and later
    // tests would then run with 120 dpi.
    Screen().SetPixelsPerInch(screenPpi);
    ASSERT_EQ(paper.size(), 2u);
    ASSERT_EQ(bitmap.size(), 2u);
    const bool vcl = GetParam() == ceVcl;
    EXPECT_EQ(paper[0].FontHeight, vcl ? -17 : -13);
    EXPECT_EQ(paper[1].FontHeight, vcl ? -20 : -16);
    EXPECT_EQ(bitmap[0].FontHeight, -13);
    EXPECT_EQ(bitmap[1].FontHeight, -16);
}

TEST_P(ChartRender, OnDataRenderedSeesTheCanvasOriginAndMayReplaceTheCanvas)
{
    int32_t top = 0, left = 0;
    TRecordingCanvas other;
    TCanvas* replacement = nullptr;
    // The canvas comes by reference, so the handler decides where the frame goes. It reads
    // replacement through its capture, so changing that variable later alters what the same
    // handler does in the next pass.
    chart.OnDataRendered = [&](TObject*, TCanvas*& Canvas, int32_t Top, int32_t Left) {
        top = Top;
        left = Left;
        Canvas = replacement;
    };
    const std::vector<std::string> frame{"MoveTo 3 4", "LineTo 103 4", "LineTo 103 104", "LineTo 3 104", "LineTo 3 4"};
    // A handler that drops the canvas leaves the frame on the given one.
    canvas.Clear();
    chart.ConstructDataBmp(canvas, 3, 4, false, chart.GetFirstItemLL());
    // The handler gets the control position of the canvas origin: the rim less the offset, 10 - 4
    // = 6 down and 10 - 3 = 7 across. Adding these to a canvas point gives the control pixel.
    EXPECT_EQ(top, 10 - 4);
    EXPECT_EQ(left, 10 - 3);
    const std::vector<std::string> briefs = canvas.Briefs();
    ASSERT_GE(briefs.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(briefs.end() - 5, briefs.end()), frame);
    EXPECT_EQ(canvas.Calls.back().PenColor, chart.ScaleColor());
    // The list is empty, so the frame is all that the second canvas may receive.
    replacement = &other;
    chart.ConstructDataBmp(canvas, 3, 4, false, chart.GetFirstItemLL());
    EXPECT_EQ(other.Briefs(), frame);
}

// --- Text labels -----------------------------------------------------------------------

class ChartLabels : public ChartRender {
protected:
    // Puts one of the chart's own labels at a fixed control pixel and turns it on by giving it a
    // mode. Calling it again with the same number changes the same label, so a property it does
    // not set, such as Transparent, carries over between table rows.
    TTextLabel& Label(int32_t I, const std::string& Caption, TTxtLblMode Mode, TAlignment Alignment)
    {
        TTextLabel& l = *chart.TextLabels(I);
        l.SetAttachToData(false);
        l.SetPosX(100);
        l.SetPosY(50);
        l.SetCaption(Caption);
        l.SetAlignment(Alignment);
        l.SetMode(Mode);
        return l;
    }
};

// Text stands above the anchor row: "ab" is 12 x 13, so it starts at 40 - 13 = 27. The box adds 4
// on the left and right and 2 above and below, giving 86 25 106 42. The shadow is the same box
// moved by 3 each way, drawn first so that the box covers it.
TEST_P(ChartLabels, ModesAndLines)
{
    // Anchor: control pixel (100, 50), canvas (90, 40). Cells are 6 x 13.
    struct TRow {
        const char* Name;
        // Runs after Label and after the reset of Transparent, so a row can override either.
        std::function<void(TTextLabel&)> Style;
        const char* Caption;
        TTxtLblMode Mode;
        TAlignment Alignment;
        std::vector<std::string> Calls;
    } rows[] = {
        {"box", [](TTextLabel&) {}, "ab", tlBox, taLeftJustify, {"Rectangle 86 25 106 42", "TextOut 90 27 'ab'"}},
        {"simple", [](TTextLabel&) {}, "ab", tlsimple, taRightJustify, {"Rectangle 74 25 94 42", "TextOut 78 27 'ab'"}},
        {"simple transparent",
         [](TTextLabel& l) { l.SetTransparent(true); },
         "ab",
         tlsimple,
         taLeftJustify,
         {"TextOut 90 27 'ab'"}},
        {"underline",
         [](TTextLabel&) {},
         "ab",
         tlUnderline,
         taLeftJustify,
         {"Rectangle 86 25 106 42", "MoveTo 90 40", "LineTo 102 40", "TextOut 90 27 'ab'"}},
        {"shadow",
         [](TTextLabel&) {},
         "ab",
         tlShadow,
         taLeftJustify,
         {"Rectangle 89 28 109 45", "Rectangle 86 25 106 42", "TextOut 90 27 'ab'"}},
        // Two lines, the first the wider: the block is 24 wide and 26 high.
        {"centred lines",
         [](TTextLabel&) {},
         "abcd\nab",
         tlBox,
         taCenter,
         {"Rectangle 74 12 106 42", "TextOut 78 14 'abcd'", "TextOut 84 27 'ab'"}},
        {"right lines",
         [](TTextLabel&) {},
         "ab\nabcd",
         tlBox,
         taRightJustify,
         {"Rectangle 62 12 94 42", "TextOut 78 14 'ab'", "TextOut 66 27 'abcd'"}},
    };
    for (const TRow& r : rows) {
        SCOPED_TRACE(r.Name);
        TTextLabel& l = Label(1, r.Caption, r.Mode, r.Alignment);
        // The transparent row would otherwise leave the boxes out of the rows after it, since they
        // share label 1.
        l.SetTransparent(false);
        r.Style(l);
        EXPECT_EQ(Briefs(Render()), [&] {
            std::vector<std::string> v{"MoveTo 0 0"};
            v.insert(v.end(), r.Calls.begin(), r.Calls.end());
            return v;
        }());
    }
}

TEST_P(ChartLabels, ColoursOfTheBoxes)
{
    TTextLabel& l = Label(1, "ab", tlShadow, taLeftJustify);
    l.SetColorBkg(clYellow);
    l.SetColorBorder(clBlue);
    l.SetColorShadow(clGray);
    l.Font()->SetColor(clRed);
    const std::vector<TCanvasCall> calls = Render();
    // Drawing order tells the two apart: the shadow comes first, with pen and brush in the shadow
    // colour, and the box follows in its border and background colours.
    const std::vector<TCanvasCall> boxes = Named(calls, "Rectangle");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].PenColor, clGray);
    EXPECT_EQ(boxes[0].BrushColor, clGray);
    EXPECT_EQ(boxes[1].PenColor, clBlue);
    EXPECT_EQ(boxes[1].BrushColor, clYellow);
    const TCanvasCall text = Named(calls, "TextOut")[0];
    EXPECT_EQ(text.FontColor, clRed);
    EXPECT_EQ(text.BrushColor, clYellow);
    EXPECT_EQ(text.BrushStyle, bsSolid);
}

TEST_P(ChartLabels, LabelOneIsDrawnLastAndFarLabelsAreSkipped)
{
    Label(1, "one", tlsimple, taLeftJustify).SetTransparent(true);
    Label(2, "two", tlsimple, taLeftJustify).SetTransparent(true);
    TTextLabel& far = Label(3, "far", tlBox, taLeftJustify);
    far.SetAttachToData(true);
    // A world position this large maps to no pixel. The label is skipped rather than held at the
    // edge, and it does not stop the others from being drawn.
    far.SetPosX(1e300);
    std::vector<std::string> texts;
    for (const TCanvasCall& c : Named(Render(), "TextOut"))
        texts.push_back(c.Text);
    // Labels are drawn from the highest number down, so where they overlap label 1 ends up on top.
    EXPECT_EQ(texts, (std::vector<std::string>{"two", "one"}));
}

// A box that reaches over the edge of the drawable range is drawn, cut at the edge; one
// wholly beyond it, or anchored at a position no pixel holds, is left out. The anchor is
// in control pixels: canvas x = PosX - 10, and "ab" right-aligned ends 12 left of it.
TEST_P(ChartLabels, ABoxIsCutAtTheEdgeOrLeftOutWhenWhollyBeyondIt)
{
    struct TRow {
        const char* Name;
        double PosX;
        std::vector<std::string> Calls;
    } rows[] = {
        // x = 30005 - 12 = 29993: the box 29989..30009 is cut at 30000
        {"over the edge", 30015, {"Rectangle 29989 25 30000 42", "TextOut 29993 27 'ab'"}},
        // x = 30020 - 12 = 30008: the box starts at 30004
        {"beyond the edge", 30030, {}},
        // x = -30004 - 12 = -30016: the box ends at -30000 and is drawn, cut to that column
        {"touching the other edge", -29994, {"Rectangle -30000 25 -30000 42", "TextOut -30000 27 'ab'"}},
        // one pixel further the box ends at -30001
        {"beyond the other edge", -29995, {}},
        {"far out", 1e12, {}},
        {"farther than any integer", 1e300, {}},
        {"farther than any integer the other way", -1e300, {}},
    };
    for (const TRow& r : rows) {
        SCOPED_TRACE(r.Name);
        TTextLabel& l = Label(1, "ab", tlBox, taRightJustify);
        l.SetTransparent(false);
        // Replaces only the x position that Label set; the row stays at 50, which is why the boxes
        // that are drawn all span 25 to 42.
        l.SetPosX(r.PosX);
        std::vector<std::string> want{"MoveTo 0 0"};
        want.insert(want.end(), r.Calls.begin(), r.Calls.end());
        EXPECT_EQ(Briefs(Render()), want);
    }
}

TEST_P(ChartLabels, AWorldAnchorMovesWithTheRange)
{
    TTextLabel& l = Label(1, "ab", tlsimple, taLeftJustify);
    l.SetTransparent(true);
    // From here the position is read in world units. Read as control pixels, (20, 30) would give
    // the canvas point (10, 20) instead.
    l.SetAttachToData(true);
    l.SetPosX(20);
    l.SetPosY(30);
    // world (20, 30) is canvas (20, 70); the text cell sits above the anchor's row
    EXPECT_EQ(Briefs(Render()), (std::vector<std::string>{"MoveTo 0 0", "TextOut 20 57 'ab'"}));
}

TEST_P(ChartLabels, AddTextLabelTakesTheFirstFreeOne)
{
    chart.SetChartColor(clYellow);
    chart.SetScaleColor(clNavy);
    // A label counts as taken once its mode is not tlOff. With 1 and 3 taken, the two calls below
    // get 2 and then 4.
    chart.TextLabels(1)->SetMode(tlBox);
    chart.TextLabels(3)->SetMode(tlBox);
    // A last argument of 0 means no template: the new label is centred, attached to the data and
    // opaque, with the chart colour as background and the scale colour as border.
    EXPECT_EQ(chart.AddTextLabel(1, 2, clRed, "x", 0), 2);
    const TTextLabel& l = *chart.TextLabels(2);
    EXPECT_EQ(l.PosX(), 1);
    EXPECT_EQ(l.PosY(), 2);
    EXPECT_EQ(l.Caption(), "x");
    EXPECT_EQ(l.Font()->Color(), clRed);
    EXPECT_EQ(l.Mode(), tlsimple);
    EXPECT_TRUE(l.AttachToData());
    EXPECT_EQ(l.Alignment(), taCenter);
    EXPECT_EQ(l.ColorBkg(), clYellow);
    EXPECT_EQ(l.ColorBorder(), clNavy);
    EXPECT_FALSE(l.Transparent());
    EXPECT_EQ(chart.AddTextLabel(1, 2, clRed, "y", 0), 4);
}

TEST_P(ChartLabels, AddTextLabelCopiesTheTemplatesStyleOnly)
{
    TTextLabel& t = *chart.TextLabels(5);
    t.SetAttachToData(false);
    t.SetAlignment(taRightJustify);
    t.SetColorBkg(clLime);
    t.SetColorBorder(clMaroon);
    t.SetTransparent(true);
    t.SetMode(tlShadow);
    // The shadow offset and the font size are not copied from the template. The new label keeps
    // its own 3 and its own size, and its font colour comes from the argument.
    t.SetShadowDx(9);
    t.Font()->SetSize(30);
    const int32_t ownSize = chart.TextLabels(1)->Font()->Size();
    int changes = 0;
    // Set on label 1 because that is the free label the call will fill. Filling it must not call
    // its handler, even though many of its properties change.
    chart.TextLabels(1)->OnChange = [&](TObject*) { ++changes; };
    ASSERT_EQ(chart.AddTextLabel(7, 8, clBlue, "z", 5), 1);
    const TTextLabel& l = *chart.TextLabels(1);
    EXPECT_FALSE(l.AttachToData());
    EXPECT_EQ(l.Alignment(), taRightJustify);
    EXPECT_EQ(l.ColorBkg(), clLime);
    EXPECT_EQ(l.ColorBorder(), clMaroon);
    EXPECT_TRUE(l.Transparent());
    EXPECT_EQ(l.Mode(), tlShadow);
    EXPECT_EQ(l.ShadowDx(), 3);
    EXPECT_EQ(l.Font()->Size(), ownSize);
    EXPECT_EQ(l.Font()->Color(), clBlue);
    EXPECT_EQ(changes, 0);
    // A template in mode tlOff gives tlsimple.
    EXPECT_EQ(chart.AddTextLabel(0, 0, clBlue, "w", 6), 2);
    EXPECT_EQ(chart.TextLabels(2)->Mode(), tlsimple);
}

TEST_P(ChartLabels, AddTextLabelOnAFullSetReturnsZero)
{
    // Each added label gets a visible mode and so is no longer free, which makes the numbers run
    // from 1 to 20 without a gap.
    for (int32_t i = 1; i <= 20; ++i)
        ASSERT_EQ(chart.AddTextLabel(0, 0, clBlack, "n", 0), i);
    EXPECT_EQ(chart.AddTextLabel(0, 0, clBlack, "n", 0), 0);
    EXPECT_EQ(chart.TextLabels(0), nullptr);
    EXPECT_EQ(chart.TextLabels(21), nullptr);
}

TEST_P(ChartLabels, SettersNotifyTheChartAndAssignCopiesWithoutNotifying)
{
    TTextLabel& l = *chart.TextLabels(1);
    int changes = 0;
    l.OnChange = [&](TObject*) { ++changes; };
    l.SetCaption("a");
    l.SetCaption("a");  // stored and notified again
    l.SetShadowDy(-4);
    EXPECT_EQ(changes, 3);
    TTextLabel source;
    source.SetCaption("copied");
    source.SetShadowDy(7);
    {
        // This font is gone before Assign runs, so the size of 22 can only arrive if SetFont
        // copied the font's values instead of keeping the pointer.
        TFont font;
        font.SetSize(22);
        source.SetFont(&font);
    }
    l.Assign(source);
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(l.Caption(), "copied");
    EXPECT_EQ(l.ShadowDy(), 7);
    EXPECT_EQ(l.Font()->Size(), 22);
    // The source has no handler, so this shows that Assign leaves the target's own handler in
    // place.
    ASSERT_TRUE(l.OnChange);
}

TEST_P(ChartLabels, CrossHairsStartOffAndCopyTheirSixValues)
{
    TCrossHair& c = *chart.CrossHair(1);
    EXPECT_EQ(c.Mode(), chOff);
    EXPECT_EQ(c.LineWid(), 1);
    EXPECT_EQ(chart.CrossHair(5), nullptr);
    TCrossHair source;
    source.SetPosX(5);
    source.SetPosY(6);
    source.SetColor(clRed);
    source.SetMode(chVert);
    source.SetLineType(psDot);
    source.SetLineWid(3);
    // The reference c was taken before this call and shows the new values afterwards, so the
    // chart's cross hair is changed in place and not exchanged for the source.
    chart.SetCrossHair(1, &source);
    EXPECT_EQ(c.PosX(), 5);
    EXPECT_EQ(c.PosY(), 6);
    EXPECT_EQ(c.Color(), clRed);
    EXPECT_EQ(c.Mode(), chVert);
    EXPECT_EQ(c.LineType(), psDot);
    EXPECT_EQ(c.LineWid(), 3);
}

INSTANTIATE_TEST_SUITE_P(Editions, ChartRender, ::testing::Values(ceVcl, ceClx), ChartEditionName);
// Deriving from ChartRender does not bring its parameters along: GoogleTest instantiates each
// fixture by name, so the label tests need their own line to run in both editions.
INSTANTIATE_TEST_SUITE_P(Editions, ChartLabels, ::testing::Values(ceVcl, ceClx), ChartEditionName);

}  // namespace
}  // namespace orv::test
