// The pixel rules of the canvas, run on each edition's bitmap canvas: both must give the
// same pixels.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "orvikon/backends/vcl/graphics.h"

#include "canvas_editions.h"

namespace {

using orv::TPoint;
using Pixels = std::set<std::pair<int, int>>;

class CanvasConformance : public ::testing::TestWithParam<TEdition> {
protected:
    std::unique_ptr<orv::TBitmap> Make(int w, int h) const { return GetParam().Make(w, h); }

    // Every pixel that is not white.
    static Pixels Painted(orv::TBitmap& bmp)
    {
        Pixels out;
        for (int y = 0; y < bmp.Height(); ++y)
            for (int x = 0; x < bmp.Width(); ++x)
                if (bmp.Canvas().Pixel(x, y) != orv::clWhite) out.insert({x, y});
        return out;
    }
    static Pixels WithColor(orv::TBitmap& bmp, orv::TColor c)
    {
        Pixels out;
        for (int y = 0; y < bmp.Height(); ++y)
            for (int x = 0; x < bmp.Width(); ++x)
                if (bmp.Canvas().Pixel(x, y) == c) out.insert({x, y});
        return out;
    }
    static Pixels Box(int l, int t, int r, int b)
    {
        Pixels out;
        for (int y = t; y < b; ++y)
            for (int x = l; x < r; ++x)
                out.insert({x, y});
        return out;
    }
    static Pixels Outline(int l, int t, int r, int b)
    {
        Pixels out = Box(l, t, r, b);
        for (const auto& p : Box(l + 1, t + 1, r - 1, b - 1))
            out.erase(p);
        return out;
    }
    static std::vector<uint32_t> Snapshot(orv::TBitmap& bmp)
    {
        const orv::TPixelSurface s = bmp.Surface();
        std::vector<uint32_t> out;
        for (int y = 0; y < s.Height; ++y)
            for (int x = 0; x < s.Width; ++x)
                out.push_back(s.Row(y)[x] & 0xFFFFFF);
        return out;
    }
    // A picture with some structure, for the self-inverse tests.
    static void Scatter(orv::TBitmap& bmp)
    {
        for (int y = 0; y < bmp.Height(); ++y)
            for (int x = 0; x < bmp.Width(); ++x)
                bmp.Canvas().SetPixel(x, y, static_cast<orv::TColor>((x * 37 + y * 91) * 0x010305 & 0xFFFFFF));
    }
};

TEST_P(CanvasConformance, NewBitmapIsWhiteAndResizeKeepsOverlap)
{
    auto bmp = Make(4, 3);
    EXPECT_TRUE(Painted(*bmp).empty());
    bmp->Canvas().SetPixel(1, 1, orv::clRed);
    bmp->SetWidth(6);
    bmp->SetHeight(5);
    EXPECT_EQ(Painted(*bmp), (Pixels{{1, 1}}));
    EXPECT_EQ(bmp->Canvas().Pixel(1, 1), orv::clRed);
    bmp->SetSize(0, 0);
    EXPECT_EQ(bmp->Width(), 0);
    bmp->Canvas().LineTo(5, 5);  // harmless on an empty bitmap
}

// Each side is kept when the other is set, even while one of them is 0.
TEST_P(CanvasConformance, EachSideIsKeptWhenTheOtherIsSet)
{
    enum TStep { sWidth, sHeight };
    const struct {
        int StartW, StartH;
        std::vector<std::pair<TStep, int>> Steps;
        int W, H;
    } rows[] = {
        {0, 0, {{sHeight, 5}, {sWidth, 7}}, 7, 5},
        {0, 0, {{sWidth, 7}, {sHeight, 5}}, 7, 5},
        {4, 3, {{sWidth, 0}, {sWidth, 5}}, 5, 3},
        {4, 3, {{sHeight, 0}, {sHeight, 6}}, 4, 6},
        {4, 3, {{sWidth, 0}, {sHeight, 2}, {sWidth, 1}}, 1, 2},
    };
    for (const auto& row : rows) {
        auto bmp = Make(row.StartW, row.StartH);
        for (const auto& [step, value] : row.Steps)
            step == sWidth ? bmp->SetWidth(value) : bmp->SetHeight(value);
        EXPECT_EQ(bmp->Width(), row.W) << row.StartW << "x" << row.StartH;
        EXPECT_EQ(bmp->Height(), row.H) << row.StartW << "x" << row.StartH;
        EXPECT_EQ(Painted(*bmp), Pixels{});
    }
}

struct TOctantLine {
    int X, Y;
    Pixels Expected;
};

// Expected sets from the rule "minor coordinate = round(i * d / n), halves up", worked out
// with exact fractions in Python.
const TOctantLine kOctants[] = {
    {9, 7, {{5, 5}, {6, 6}, {7, 6}, {8, 7}}},
    {
        7,
        9,
        {{5, 5}, {6, 6}, {6, 7}, {7, 8}},
    },
    {
        3,
        9,
        {{4, 7}, {4, 8}, {5, 5}, {5, 6}},
    },
    {
        1,
        7,
        {{2, 7}, {3, 6}, {4, 6}, {5, 5}},
    },
    {
        1,
        3,
        {{2, 4}, {3, 4}, {4, 5}, {5, 5}},
    },
    {
        3,
        1,
        {{4, 2}, {4, 3}, {5, 4}, {5, 5}},
    },
    {
        7,
        1,
        {{5, 5}, {6, 3}, {6, 4}, {7, 2}},
    },
    {
        9,
        3,
        {{5, 5}, {6, 5}, {7, 4}, {8, 4}},
    },
    {
        9,
        5,
        {{5, 5}, {6, 5}, {7, 5}, {8, 5}},
    },
    {
        5,
        1,
        {{5, 5}, {5, 4}, {5, 3}, {5, 2}},
    },
    {
        1,
        5,
        {{5, 5}, {4, 5}, {3, 5}, {2, 5}},
    },
    {
        5,
        9,
        {{5, 5}, {5, 6}, {5, 7}, {5, 8}},
    },
    {
        8,
        8,
        {{5, 5}, {6, 6}, {7, 7}},
    },
};

TEST_P(CanvasConformance, BitmapCanvasIsABitmapDevice)
{
    auto bmp = Make(4, 3);
    EXPECT_EQ(bmp->Canvas().DeviceKind(), orv::dkBitmap);
    bmp->SetSize(8, 8);
    EXPECT_EQ(bmp->Canvas().DeviceKind(), orv::dkBitmap);
}

TEST_P(CanvasConformance, LinesInAllOctantsLeaveOutTheEndPixel)
{
    for (const TOctantLine& line : kOctants) {
        auto bmp = Make(11, 11);
        bmp->Canvas().MoveTo(5, 5);
        bmp->Canvas().LineTo(line.X, line.Y);
        EXPECT_EQ(Painted(*bmp), line.Expected) << "to " << line.X << "," << line.Y;
        EXPECT_EQ(bmp->Canvas().PenPos(), (TPoint{line.X, line.Y}));
    }
}

TEST_P(CanvasConformance, ZeroLengthLineDrawsNothing)
{
    auto bmp = Make(5, 5);
    bmp->Canvas().MoveTo(2, 2);
    bmp->Canvas().LineTo(2, 2);
    EXPECT_TRUE(Painted(*bmp).empty());
}

TEST_P(CanvasConformance, PolylineGoesThroughItsPointsAndKeepsThePen)
{
    auto bmp = Make(10, 10);
    bmp->Canvas().MoveTo(9, 9);
    const TPoint pts[] = {{1, 1}, {5, 1}, {5, 4}, {2, 4}};
    bmp->Canvas().Polyline(pts);
    EXPECT_EQ(Painted(*bmp), (Pixels{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {5, 2}, {5, 3}, {5, 4}, {4, 4}, {3, 4}}));
    EXPECT_EQ(bmp->Canvas().PenPos(), (TPoint{9, 9}));
}

TEST_P(CanvasConformance, ClosedLineChainTouchesEachPixelOnce)
{
    auto bmp = Make(10, 10);
    auto& c = bmp->Canvas();
    Scatter(*bmp);
    const auto before = Snapshot(*bmp);
    c.Pen().SetMode(orv::pmXor);
    c.Pen().SetColor(orv::clWhite);
    c.MoveTo(1, 1);
    for (const TPoint p : {TPoint{8, 2}, TPoint{6, 8}, TPoint{1, 1}})
        c.LineTo(p.X, p.Y);
    EXPECT_NE(Snapshot(*bmp), before);
    c.MoveTo(1, 1);
    for (const TPoint p : {TPoint{8, 2}, TPoint{6, 8}, TPoint{1, 1}})
        c.LineTo(p.X, p.Y);
    EXPECT_EQ(Snapshot(*bmp), before);
}

struct TRectCase {
    const char* Name;
    orv::TPenStyle Pen;
    orv::TBrushStyle Brush;
    Pixels PenPixels;
    Pixels BrushPixels;
};

TEST_P(CanvasConformance, RectangleWithSolidAndClearPensAndBrushes)
{
    const TRectCase cases[] = {
        {"solid pen, solid brush", orv::psSolid, orv::bsSolid, Outline(2, 1, 7, 5), Box(3, 2, 6, 4)},
        {
            "solid pen, clear brush",
            orv::psSolid,
            orv::bsClear,
            Outline(2, 1, 7, 5),
            {},
        },
        // Without a pen the filled area is one pixel smaller.
        {"clear pen, solid brush", orv::psClear, orv::bsSolid, {}, Box(2, 1, 6, 4)},
    };
    for (const TRectCase& rc : cases) {
        for (const bool reversed : {false, true}) {
            auto bmp = Make(9, 7);
            auto& c = bmp->Canvas();
            c.Pen().SetColor(orv::clRed);
            c.Pen().SetStyle(rc.Pen);
            c.Brush().SetColor(orv::clBlue);
            c.Brush().SetStyle(rc.Brush);
            if (reversed)
                c.Rectangle(7, 5, 2, 1);
            else
                c.Rectangle(2, 1, 7, 5);
            EXPECT_EQ(WithColor(*bmp, orv::clRed), rc.PenPixels) << rc.Name;
            EXPECT_EQ(WithColor(*bmp, orv::clBlue), rc.BrushPixels) << rc.Name;
            Pixels all = rc.PenPixels;
            all.insert(rc.BrushPixels.begin(), rc.BrushPixels.end());
            EXPECT_EQ(Painted(*bmp), all) << rc.Name;
        }
    }
}

// A rectangle reaching past the bitmap draws the pixels of the whole rectangle that lie on
// it: its outline and inside cut at the edges, never a new corner.
TEST_P(CanvasConformance, RectanglesPastTheEdgesAreCutThere)
{
    constexpr int kW = 9, kH = 7;
    const struct {
        int L, T, R, B;
    } rects[] = {
        {-3, 1, 5, 6},
        {4, -2, 8, 5},
        {5, 2, 12, 6},
        {2, 3, 7, 10},
        {-2, -2, 12, 10},
        {-4, -3, 3, 2},
    };
    auto onBitmap = [](Pixels p) {
        std::erase_if(
            p, [](const auto& xy) { return xy.first < 0 || xy.first >= kW || xy.second < 0 || xy.second >= kH; });
        return p;
    };
    for (const auto& r : rects) {
        auto bmp = Make(kW, kH);
        auto& c = bmp->Canvas();
        c.Pen().SetColor(orv::clRed);
        c.Brush().SetColor(orv::clBlue);
        c.Rectangle(r.L, r.T, r.R, r.B);
        EXPECT_EQ(WithColor(*bmp, orv::clRed), onBitmap(Outline(r.L, r.T, r.R, r.B))) << r.L << "," << r.T;
        EXPECT_EQ(WithColor(*bmp, orv::clBlue), onBitmap(Box(r.L + 1, r.T + 1, r.R - 1, r.B - 1))) << r.L << "," << r.T;
    }
}

TEST_P(CanvasConformance, FillRectAndFrameRectUseTheBrush)
{
    auto bmp = Make(8, 8);
    auto& c = bmp->Canvas();
    c.Brush().SetColor(orv::clGreen);
    c.FillRect(orv::Rect(1, 1, 4, 3));
    EXPECT_EQ(WithColor(*bmp, orv::clGreen), Box(1, 1, 4, 3));
    c.Brush().SetColor(orv::clNavy);
    c.FrameRect(orv::Rect(3, 3, 8, 7));
    EXPECT_EQ(WithColor(*bmp, orv::clNavy), Outline(3, 3, 8, 7));
}

TEST_P(CanvasConformance, XorAndNotDrawnTwiceRestoreTheBitmap)
{
    for (const orv::TPenMode mode : {orv::pmXor, orv::pmNot, orv::pmNotXor}) {
        auto bmp = Make(16, 12);
        Scatter(*bmp);
        const auto before = Snapshot(*bmp);
        auto& c = bmp->Canvas();
        c.Pen().SetMode(mode);
        c.Pen().SetColor(orv::clLime);
        c.Brush().SetStyle(orv::bsClear);
        auto draw = [&] {
            c.MoveTo(0, 0);
            c.LineTo(15, 11);
            c.Rectangle(2, 2, 9, 9);
            c.Rectangle(12, 3, 13, 10);  // one column wide
            c.Ellipse(3, 1, 15, 11);
            const TPoint tri[] = {{1, 10}, {7, 1}, {14, 8}};
            c.Polyline(tri);
        };
        draw();
        EXPECT_NE(Snapshot(*bmp), before) << int(mode);
        draw();
        EXPECT_EQ(Snapshot(*bmp), before) << int(mode);
    }
}

TEST_P(CanvasConformance, RasterOperationsOfThePen)
{
    // Per pen mode, the result worked out bitwise from the pen and destination colours.
    struct Row {
        orv::TPenMode Mode;
        orv::TColor Result;
    };
    const orv::TColor d = 0x3366CC, p = 0x0F0FF0;
    const Row rows[] = {
        {orv::pmBlack, 0x000000},
        {orv::pmWhite, 0xFFFFFF},
        {orv::pmNop, d},
        {orv::pmNot, ~d & 0xFFFFFF},
        {orv::pmCopy, p},
        {orv::pmNotCopy, ~p & 0xFFFFFF},
        {orv::pmMergePenNot, (p | ~d) & 0xFFFFFF},
        {orv::pmMaskPenNot, p & ~d & 0xFFFFFF},
        {orv::pmMergeNotPen, (~p | d) & 0xFFFFFF},
        {orv::pmMaskNotPen, ~p & d & 0xFFFFFF},
        {orv::pmMerge, p | d},
        {orv::pmNotMerge, ~(p | d) & 0xFFFFFF},
        {orv::pmMask, p & d},
        {orv::pmNotMask, ~(p & d) & 0xFFFFFF},
        {orv::pmXor, p ^ d},
        {orv::pmNotXor, ~(p ^ d) & 0xFFFFFF},
    };
    for (const Row& row : rows) {
        auto bmp = Make(3, 1);
        auto& c = bmp->Canvas();
        c.SetPixel(0, 0, d);
        c.Pen().SetColor(p);
        c.Pen().SetMode(row.Mode);
        c.MoveTo(0, 0);
        c.LineTo(1, 0);
        EXPECT_EQ(c.Pixel(0, 0), row.Result) << int(row.Mode);
    }
}

TEST_P(CanvasConformance, FarOffCoordinatesAreClippedExactly)
{
    auto bmp = Make(12, 10);
    auto& c = bmp->Canvas();
    c.MoveTo(INT_MIN, 4);
    c.LineTo(INT_MAX, 4);
    EXPECT_EQ(Painted(*bmp), Box(0, 4, 12, 5));

    bmp = Make(12, 10);
    bmp->Canvas().MoveTo(-1000000000, -1000000000);
    bmp->Canvas().LineTo(1000000000, 1000000000);
    Pixels diag;
    for (int i = 0; i < 10; ++i)
        diag.insert({i, i});
    EXPECT_EQ(Painted(*bmp), diag);

    // Shapes over the whole 32-bit plane fill the bitmap and do not loop over the box.
    bmp = Make(12, 10);
    bmp->Canvas().Brush().SetColor(orv::clRed);
    bmp->Canvas().Ellipse(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_EQ(WithColor(*bmp, orv::clRed), Box(0, 0, 12, 10));
    bmp = Make(12, 10);
    bmp->Canvas().Brush().SetColor(orv::clRed);
    bmp->Canvas().Rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_EQ(WithColor(*bmp, orv::clRed), Box(0, 0, 12, 10));
    bmp = Make(12, 10);
    bmp->Canvas().Brush().SetColor(orv::clRed);
    const TPoint huge[] = {{INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MAX}};
    bmp->Canvas().Polygon(huge);
    EXPECT_EQ(WithColor(*bmp, orv::clRed), Box(0, 0, 12, 10));
    bmp = Make(12, 10);
    bmp->Canvas().Pen().SetWidth(5);
    bmp->Canvas().MoveTo(INT_MIN, INT_MIN);
    bmp->Canvas().LineTo(INT_MAX, INT_MIN);  // far above: nothing
    EXPECT_TRUE(Painted(*bmp).empty());
}

TEST_P(CanvasConformance, FarOffCurvesAndTextFinish)
{
    // Boxes over the 32-bit plane and text at its edges: nothing overflows or loops.
    auto bmp = Make(16, 12);
    auto& c = bmp->Canvas();
    c.Brush().SetColor(orv::clRed);
    c.Pie(INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MAX, 0, 0, INT_MIN);
    c.Chord(INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    c.RoundRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MAX, INT_MAX);
    c.Arc(INT_MIN, 0, INT_MAX, 10, 0, 0, 0, 0);
    c.Pen().SetWidth(255);
    c.Ellipse(INT_MAX - 10, INT_MAX - 10, INT_MAX, INT_MAX);
    c.Rectangle(INT_MIN, INT_MIN, INT_MIN + 3, INT_MIN + 3);
    c.Font().SetName(orv::kTestFontName);
    c.Font().SetHeight(-10);
    c.TextOut(INT_MAX - 3, INT_MAX - 3, "ABC");
    c.TextOut(INT_MIN, 0, "ABC");
    EXPECT_EQ(c.PenPos(), (TPoint{INT_MIN + 18, 0}));
    c.TextRect(orv::Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX), -5, -3, "xyz");
    EXPECT_EQ(c.Pixel(1, 1), orv::clRed);  // the pie covers the visible part
}

// Circles of radius 10^9 whose lowest or rightmost pixels fall in the bitmap: over the
// bitmap's 60 pixels the outline strays less than a millionth of a pixel from a straight
// line, so it is the whole last row (column) inside the box, from the ellipse and from the
// arc of the half that holds it.
TEST_P(CanvasConformance, OutlinesOfHugeCurvesStayUnbroken)
{
    constexpr int kR = 1000000000;
    const struct {
        orv::TRect Box;
        TPoint ArcStart, ArcEnd;
        Pixels Expected;
    } rows[] = {
        // Lowest point: the lower half runs counter-clockwise from 9 to 3 o'clock.
        {{30 - kR, 30 - 2 * kR, 30 + kR, 30}, {0, 30 - kR}, {60, 30 - kR}, Box(0, 29, 60, 30)},
        // Rightmost point: the right half runs from 6 to 12 o'clock.
        {{30 - 2 * kR, 30 - kR, 30, 30 + kR}, {30 - kR, 60}, {30 - kR, 0}, Box(29, 0, 30, 60)},
    };
    for (const auto& row : rows) {
        const orv::TRect& b = row.Box;
        for (const bool arc : {false, true}) {
            auto bmp = Make(60, 60);
            auto& c = bmp->Canvas();
            c.Brush().SetStyle(orv::bsClear);
            if (arc)
                c.Arc(b.Left, b.Top, b.Right, b.Bottom, row.ArcStart.X, row.ArcStart.Y, row.ArcEnd.X, row.ArcEnd.Y);
            else
                c.Ellipse(b.Left, b.Top, b.Right, b.Bottom);
            EXPECT_EQ(Painted(*bmp), row.Expected) << (arc ? "arc " : "ellipse ") << b.Left << "," << b.Top;
        }
    }
}

TEST_P(CanvasConformance, AssignCopiesAnotherBitmap)
{
    auto source = Make(3, 2);
    source->Canvas().SetPixel(2, 1, 0x102030);
    source->SetPixelFormat(orv::pf24bit);
    orv::vcl::TBitmap target(7, 7);
    target.Assign(*source);
    EXPECT_EQ(target.Width(), 3);
    EXPECT_EQ(target.Height(), 2);
    EXPECT_EQ(target.Canvas().Pixel(2, 1), 0x102030);
    EXPECT_EQ(target.Canvas().Pixel(0, 0), orv::clWhite);
    EXPECT_EQ(target.PixelFormat(), orv::pf24bit);
}

TEST_P(CanvasConformance, DashPatternsOfOnePixelPens)
{
    struct Row {
        orv::TPenStyle Style;
        std::vector<int> On;  // painted x of a line from 0 to 30 on row 0
    };
    auto runs = [](std::initializer_list<std::pair<int, int>> r) {
        std::vector<int> v;
        for (auto [a, b] : r)
            for (int x = a; x < b; ++x)
                v.push_back(x);
        return v;
    };
    const Row rows[] = {
        {orv::psDash, runs({{0, 18}, {24, 30}})},
        {orv::psDot, runs({{0, 3}, {6, 9}, {12, 15}, {18, 21}, {24, 27}})},
        {orv::psDashDot, runs({{0, 9}, {15, 18}, {24, 30}})},
        {orv::psDashDotDot, runs({{0, 9}, {12, 15}, {18, 21}, {24, 30}})},
    };
    for (const Row& row : rows) {
        for (const bool opaque : {false, true}) {
            auto bmp = Make(32, 1);
            auto& c = bmp->Canvas();
            c.Pen().SetStyle(row.Style);
            c.Pen().SetColor(orv::clBlack);
            c.Brush().SetColor(orv::clYellow);
            c.Brush().SetStyle(opaque ? orv::bsSolid : orv::bsClear);
            c.MoveTo(0, 0);
            c.LineTo(30, 0);
            Pixels on;
            for (int x : row.On)
                on.insert({x, 0});
            EXPECT_EQ(WithColor(*bmp, orv::clBlack), on) << int(row.Style);
            // The gaps take the brush colour while the brush is solid.
            Pixels gaps = opaque ? Box(0, 0, 30, 1) : Pixels{};
            for (const auto& p : on)
                gaps.erase(p);
            EXPECT_EQ(WithColor(*bmp, orv::clYellow), gaps) << int(row.Style);
        }
    }
}

TEST_P(CanvasConformance, WidePensAreCentredWithRoundEndsAndDrawSolid)
{
    auto bmp = Make(12, 10);
    auto& c = bmp->Canvas();
    c.Pen().SetWidth(3);
    c.Pen().SetStyle(orv::psDot);
    c.MoveTo(2, 5);
    c.LineTo(8, 5);
    // Pixel centres within 1.5 of the segment from (2,5) to (8,5).
    EXPECT_EQ(Painted(*bmp), Box(1, 4, 10, 7));
    bmp = Make(12, 10);
    bmp->Canvas().Pen().SetWidth(2);
    bmp->Canvas().MoveTo(3, 1);
    bmp->Canvas().LineTo(3, 8);
    // An even width lies half a pixel up and left: centres within 1 of x = 2.5.
    EXPECT_EQ(Painted(*bmp), Box(2, 0, 4, 9));
}

TEST_P(CanvasConformance, WidePenRectanglesHaveRoundJoins)
{
    // Width 4 on the path through the corner pixels (2,2)-(8,8), shifted half a pixel up
    // and left: pixel centres within 2 of it. Each outer corner pixel is 1.5 + 1.5 off a
    // path corner (sqrt 4.5 > 2) and stays white. An inside-frame pen over (0,0)-(10,10)
    // has the same path, so the same pixels.
    Pixels ring = Box(0, 0, 10, 10);
    for (const auto& p : Box(4, 4, 6, 6))
        ring.erase(p);
    for (const auto& p : Pixels{{0, 0}, {9, 0}, {0, 9}, {9, 9}})
        ring.erase(p);
    // Width 3: the corner pixels lie sqrt 2 < 1.5 off the path and are painted.
    Pixels square = Box(1, 1, 10, 10);
    for (const auto& p : Box(4, 4, 7, 7))
        square.erase(p);
    const struct {
        int Width;
        orv::TPenStyle Style;
        orv::TRect Box;
        Pixels Expected;
    } rows[] = {
        {4, orv::psSolid, orv::Rect(2, 2, 9, 9), ring},
        {4, orv::psInsideFrame, orv::Rect(0, 0, 10, 10), ring},
        {4, orv::psDash, orv::Rect(9, 9, 2, 2), ring},  // styled, so solid; corners normalised
        {3, orv::psSolid, orv::Rect(2, 2, 9, 9), square},
    };
    for (const auto& row : rows) {
        auto bmp = Make(12, 12);
        auto& c = bmp->Canvas();
        c.Pen().SetWidth(row.Width);
        c.Pen().SetStyle(row.Style);
        c.Pen().SetColor(orv::clRed);
        c.Brush().SetColor(orv::clBlue);
        c.Rectangle(row.Box);
        EXPECT_EQ(WithColor(*bmp, orv::clRed), row.Expected) << row.Width << " " << int(row.Style);
        const int end = row.Width == 4 ? 6 : 7;
        EXPECT_EQ(WithColor(*bmp, orv::clBlue), Box(4, 4, end, end)) << row.Width;
    }
    // The same outline as the closed polygon through the corner pixels with that pen.
    for (const int width : {2, 4, 5, 7}) {
        auto rect = Make(24, 20);
        auto poly = Make(24, 20);
        for (orv::TBitmap* b : {rect.get(), poly.get()}) {
            b->Canvas().Pen().SetWidth(width);
            b->Canvas().Brush().SetStyle(orv::bsClear);
        }
        rect->Canvas().Rectangle(5, 4, 19, 16);
        const TPoint path[] = {{5, 4}, {18, 4}, {18, 15}, {5, 15}};
        poly->Canvas().Polygon(path);
        EXPECT_EQ(Painted(*rect), Painted(*poly)) << width;
    }
}

// The dash runs on along a chain of LineTo calls whatever the pen draws: a dotted line (3 on,
// 3 off) after 4 solid pixels starts at step 4 of its pattern.
TEST_P(CanvasConformance, DashesRunOnAfterSolidLines)
{
    auto bmp = Make(20, 1);
    auto& c = bmp->Canvas();
    c.Pen().SetColor(orv::clBlack);
    c.Brush().SetStyle(orv::bsClear);
    c.MoveTo(0, 0);
    c.LineTo(2, 0);
    c.LineTo(4, 0);
    c.Pen().SetStyle(orv::psDot);
    c.LineTo(16, 0);
    EXPECT_EQ(Painted(*bmp),
              (Pixels{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {6, 0}, {7, 0}, {8, 0}, {12, 0}, {13, 0}, {14, 0}}));
}

TEST_P(CanvasConformance, DashesRunOnAlongEllipsesAndArcs)
{
    // The circle in (0,0)-(7,7) has 16 outline pixels. Counted one step per pixel,
    // counter-clockwise from the 3 o'clock pixel (6,3): (6,3) (6,2) (5,1) (4,0) (3,0) (2,0)
    // (1,1) (0,2) (0,3) (0,4) (1,5) (2,6) (3,6) (4,6) (5,5) (6,4). A dotted pen (3 on, 3 off)
    // paints steps 0-2, 6-8 and 12-14.
    const Pixels circleOn = {{6, 3}, {6, 2}, {5, 1}, {1, 1}, {0, 2}, {0, 3}, {3, 6}, {4, 6}, {5, 5}};
    const Pixels circleOff = {{4, 0}, {3, 0}, {2, 0}, {0, 4}, {1, 5}, {2, 6}, {6, 4}};
    for (const bool opaque : {false, true}) {
        auto bmp = Make(8, 8);
        auto& c = bmp->Canvas();
        c.Pen().SetStyle(orv::psDot);
        c.Pen().SetColor(orv::clBlack);
        c.Brush().SetColor(orv::clYellow);
        c.Brush().SetStyle(opaque ? orv::bsSolid : orv::bsClear);
        c.Ellipse(0, 0, 7, 7);
        EXPECT_EQ(WithColor(*bmp, orv::clBlack), circleOn) << opaque;
        // The gaps take the brush colour while the brush is solid, as the inside does: the
        // disc (rows 0 and 6 over x 2-4, rows 1 and 5 over 1-5, rows 2-4 over 0-6) less the dots.
        Pixels yellow;
        if (opaque) {
            for (const auto& box :
                 {Box(2, 0, 5, 1), Box(1, 1, 6, 2), Box(0, 2, 7, 5), Box(1, 5, 6, 6), Box(2, 6, 5, 7)})
                yellow.insert(box.begin(), box.end());
            for (const auto& p : circleOn)
                yellow.erase(p);
        }
        EXPECT_EQ(WithColor(*bmp, orv::clYellow), yellow) << opaque;
    }
    // The left half from 12 o'clock counter-clockwise to 6 o'clock: the dash starts at the
    // arc's start (3,0) and takes the steps (3,0) (2,0) (1,1) | (0,2) (0,3) (0,4) | (1,5)
    // (2,6) (3,6).
    auto bmp = Make(8, 8);
    bmp->Canvas().Pen().SetStyle(orv::psDot);
    bmp->Canvas().Arc(0, 0, 7, 7, 3, -5, 3, 10);
    EXPECT_EQ(Painted(*bmp), (Pixels{{3, 0}, {2, 0}, {1, 1}, {1, 5}, {2, 6}, {3, 6}}));
    // A solid pen on the same arc paints all nine.
    bmp = Make(8, 8);
    bmp->Canvas().Arc(0, 0, 7, 7, 3, -5, 3, 10);
    EXPECT_EQ(Painted(*bmp).size(), 9u);
}

TEST_P(CanvasConformance, DashesRunOnAroundRoundRects)
{
    // (0,0)-(8,6) with 4 x 4 corners: 20 outline pixels (each corner pixel is cut off).
    // Counted counter-clockwise from the top of the right edge: (7,1) (6,0) (5,0) (4,0)
    // (3,0) (2,0) (1,0) (0,1) (0,2) (0,3) (0,4) (1,5) (2,5) (3,5) (4,5) (5,5) (6,5) (7,4)
    // (7,3) (7,2); dotted, steps 0-2, 6-8, 12-14 and 18-19 are painted.
    auto bmp = Make(9, 7);
    auto& c = bmp->Canvas();
    c.Pen().SetStyle(orv::psDot);
    c.Brush().SetStyle(orv::bsClear);
    c.RoundRect(0, 0, 8, 6, 4, 4);
    EXPECT_EQ(Painted(*bmp),
              (Pixels{{7, 1}, {6, 0}, {5, 0}, {1, 0}, {0, 1}, {0, 2}, {2, 5}, {3, 5}, {4, 5}, {7, 3}, {7, 2}}));
    // Without rounding it is the rectangle, dashed from its top-left corner.
    for (const int cornerHeight : {0, 6}) {
        auto a = Make(40, 6);
        auto b = Make(40, 6);
        for (orv::TBitmap* m : {a.get(), b.get()})
            m->Canvas().Pen().SetStyle(orv::psDash);
        a->Canvas().RoundRect(1, 1, 38, 5, 0, cornerHeight);
        b->Canvas().Rectangle(1, 1, 38, 5);
        EXPECT_EQ(Painted(*a), Painted(*b)) << cornerHeight;
    }
}

TEST_P(CanvasConformance, DashedOutlinesOfLargeCurvesAlternate)
{
    // A dashed circle of radius 40 has about 4 sqrt 2 x 40 = 226 outline pixels, about
    // three quarters of them on dashes (18 of 24); a pie and a chord continue the pattern
    // along their straight edges.
    const struct {
        const char* Name;
        std::function<void(orv::TCanvas&)> Draw;
    } shapes[] = {
        {"ellipse", [](orv::TCanvas& c) { c.Ellipse(0, 0, 81, 81); }},
        {
            "pie",
            [](orv::TCanvas& c) { c.Pie(0, 0, 81, 81, 80, 40, 40, 0); },
        },
        {
            "chord",
            [](orv::TCanvas& c) { c.Chord(0, 0, 81, 81, 80, 40, 40, 0); },
        },
    };
    for (const auto& shape : shapes) {
        auto solid = Make(82, 82);
        solid->Canvas().Brush().SetStyle(orv::bsClear);
        shape.Draw(solid->Canvas());
        auto dashed = Make(82, 82);
        dashed->Canvas().Brush().SetStyle(orv::bsClear);
        dashed->Canvas().Pen().SetStyle(orv::psDash);
        shape.Draw(dashed->Canvas());
        const Pixels all = Painted(*solid), on = Painted(*dashed);
        for (const auto& p : on)
            EXPECT_TRUE(all.count(p)) << shape.Name;
        EXPECT_GT(on.size() * 100, all.size() * 65) << shape.Name;
        EXPECT_LT(on.size() * 100, all.size() * 85) << shape.Name;
    }
}

TEST_P(CanvasConformance, PixelsReadAndSet)
{
    auto bmp = Make(4, 4);
    auto& c = bmp->Canvas();
    c.SetPixel(3, 0, 0x123456);
    EXPECT_EQ(c.Pixel(3, 0), 0x123456);
    c.SetPixel(4, 0, orv::clRed);  // outside: ignored
    c.SetPixel(-1, 2, orv::clRed);
    EXPECT_EQ(Painted(*bmp), (Pixels{{3, 0}}));
    EXPECT_EQ(c.Pixel(4, 0), orv::clNone);
    EXPECT_EQ(c.Pixel(0, -1), orv::clNone);
}

TEST_P(CanvasConformance, ClipRectLimitsDrawing)
{
    auto bmp = Make(10, 10);
    auto& c = bmp->Canvas();
    c.SetClipRect(orv::Rect(2, 2, 6, 5));
    c.Brush().SetColor(orv::clBlack);
    c.FillRect(orv::Rect(0, 0, 10, 10));
    EXPECT_EQ(c.ClipRect(), orv::Rect(2, 2, 6, 5));
    EXPECT_EQ(c.Pixel(1, 2), orv::clNone);  // outside the clip, as GDI reads it
    c.ResetClipRect();
    EXPECT_EQ(c.ClipRect(), orv::Rect(0, 0, 10, 10));
    EXPECT_EQ(Painted(*bmp), Box(2, 2, 6, 5));
}

// The tests' font: 6-pixel advances and a 10-pixel cell at height -10 (ascent 8); each
// glyph a box over columns 1..4 and the 7 rows above the baseline.
Pixels TestFontGlyphs(int x, int y, const std::string& text, int left = INT_MIN, int top = INT_MIN, int right = INT_MAX,
                      int bottom = INT_MAX)
{
    Pixels out;
    for (size_t k = 0; k < text.size(); ++k) {
        if (text[k] == ' ') continue;
        const int x0 = x + 6 * static_cast<int>(k);
        for (int gy = y + 1; gy < y + 8; ++gy)
            for (int gx = x0 + 1; gx < x0 + 5; ++gx)
                if (gx >= left && gx < right && gy >= top && gy < bottom) out.insert({gx, gy});
    }
    return out;
}

TEST_P(CanvasConformance, TestFontMetrics)
{
    auto bmp = Make(4, 4);
    auto& c = bmp->Canvas();
    c.Font().SetName(orv::kTestFontName);
    const struct {
        int Height;
        std::string Text;
        orv::TSize Extent;
    } rows[] = {
        {-10, "ABC", {18, 10}}, {-10, "", {0, 10}}, {-20, "A B", {36, 20}}, {-5, "xy", {6, 5}}, {15, "Q", {9, 15}}};
    for (const auto& row : rows) {
        c.Font().SetHeight(row.Height);
        EXPECT_EQ(c.TextExtent(row.Text), row.Extent) << row.Height << " '" << row.Text << "'";
        EXPECT_EQ(c.TextHeight("Mg"), row.Extent.cy);
    }
}

TEST_P(CanvasConformance, TextOutFillsTheCellAndMovesThePen)
{
    for (const bool opaque : {true, false}) {
        auto bmp = Make(26, 14);
        auto& c = bmp->Canvas();
        c.Font().SetName(orv::kTestFontName);
        c.Font().SetHeight(-10);
        c.Font().SetColor(orv::clBlack);
        c.Brush().SetColor(orv::clYellow);
        c.Brush().SetStyle(opaque ? orv::bsSolid : orv::bsClear);
        c.MoveTo(0, 0);
        c.TextOut(3, 2, "AB C");
        const Pixels glyphs = TestFontGlyphs(3, 2, "AB C");
        EXPECT_EQ(WithColor(*bmp, orv::clBlack), glyphs);
        Pixels cell = opaque ? Box(3, 2, 27, 12) : Pixels{};
        for (const auto& p : glyphs)
            cell.erase(p);
        for (auto it = cell.begin(); it != cell.end();)
            it = it->first >= 26 ? cell.erase(it) : std::next(it);
        EXPECT_EQ(WithColor(*bmp, orv::clYellow), cell);
        EXPECT_EQ(c.PenPos(), (TPoint{27, 2}));
    }
}

TEST_P(CanvasConformance, TextRectClipsToItsRectangle)
{
    auto bmp = Make(20, 14);
    auto& c = bmp->Canvas();
    c.Font().SetName(orv::kTestFontName);
    c.Font().SetHeight(-10);
    c.Font().SetColor(orv::clRed);
    c.Brush().SetColor(orv::clAqua);
    c.TextRect(orv::Rect(4, 3, 10, 8), 3, 2, "AB");
    const Pixels glyphs = TestFontGlyphs(3, 2, "AB", 4, 3, 10, 8);
    EXPECT_EQ(WithColor(*bmp, orv::clRed), glyphs);
    Pixels all = glyphs;
    for (const auto& p : Box(4, 3, 10, 8))
        all.insert(p);
    EXPECT_EQ(Painted(*bmp), all);
}

TEST_P(CanvasConformance, DrawAndCopyRectWithCopyModes)
{
    struct Row {
        orv::TCopyMode Mode;
        orv::TColor Result;  // of source $0F0FF0 over destination $3366CC
    };
    const Row rows[] = {
        {orv::cmSrcCopy, 0x0F0FF0},
        {orv::cmSrcAnd, 0x0F0FF0 & 0x3366CC},
        {orv::cmSrcPaint, 0x0F0FF0 | 0x3366CC},
        {orv::cmSrcInvert, 0x0F0FF0 ^ 0x3366CC},
        {orv::cmNotSrcCopy, ~0x0F0FF0 & 0xFFFFFF},
        {orv::cmDstInvert, ~0x3366CC & 0xFFFFFF},
        {orv::cmBlackness, 0},
        {orv::cmWhiteness, 0xFFFFFF},
    };
    for (const Row& row : rows) {
        auto src = Make(2, 2);
        src->Canvas().Brush().SetColor(0x0F0FF0);
        src->Canvas().FillRect(orv::Rect(0, 0, 2, 2));
        auto dst = Make(6, 5);
        dst->Canvas().Brush().SetColor(0x3366CC);
        dst->Canvas().FillRect(orv::Rect(0, 0, 6, 5));
        dst->Canvas().SetCopyMode(row.Mode);
        dst->Canvas().Draw(1, 2, *src);
        EXPECT_EQ(WithColor(*dst, row.Result), Box(1, 2, 3, 4)) << std::hex << row.Mode;
        auto dst2 = Make(6, 5);
        dst2->Canvas().Brush().SetColor(0x3366CC);
        dst2->Canvas().FillRect(orv::Rect(0, 0, 6, 5));
        dst2->Canvas().SetCopyMode(row.Mode);
        dst2->Canvas().CopyRect(orv::Rect(4, 0, 6, 2), src->Canvas(), orv::Rect(0, 0, 2, 2));
        EXPECT_EQ(WithColor(*dst2, row.Result), Box(4, 0, 6, 2)) << std::hex << row.Mode;
    }
}

TEST_P(CanvasConformance, StretchingIsNearestNeighbourAndSourceIsClipped)
{
    // A 3 x 1 source of red, green, blue stretched to 6 x 2 and shrunk to 2 x 1.
    auto src = Make(3, 1);
    src->Canvas().SetPixel(0, 0, orv::clRed);
    src->Canvas().SetPixel(1, 0, orv::clLime);
    src->Canvas().SetPixel(2, 0, orv::clBlue);
    auto dst = Make(8, 4);
    dst->Canvas().StretchDraw(orv::Rect(1, 1, 7, 3), *src);
    for (int y = 1; y < 3; ++y) {
        const orv::TColor want[] = {orv::clRed, orv::clRed, orv::clLime, orv::clLime, orv::clBlue, orv::clBlue};
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(dst->Canvas().Pixel(1 + x, y), want[x]) << x << "," << y;
    }
    // Destination pixel x samples source column floor((x + 0.5) * 3 / 2): 0 and 2.
    dst = Make(4, 2);
    dst->Canvas().CopyRect(orv::Rect(0, 0, 2, 1), src->Canvas(), orv::Rect(0, 0, 3, 1));
    EXPECT_EQ(dst->Canvas().Pixel(0, 0), orv::clRed);
    EXPECT_EQ(dst->Canvas().Pixel(1, 0), orv::clBlue);
    // A source rectangle reaching past the source leaves the destination alone there.
    dst = Make(6, 1);
    dst->Canvas().CopyRect(orv::Rect(0, 0, 6, 1), src->Canvas(), orv::Rect(-2, 0, 4, 1));
    EXPECT_EQ(Painted(*dst), (Pixels{{2, 0}, {3, 0}, {4, 0}}));
    // Drawing far off the bitmap does nothing.
    dst = Make(6, 1);
    dst->Canvas().Draw(INT_MAX - 1, INT_MIN, *src);
    EXPECT_TRUE(Painted(*dst).empty());
}

TEST_P(CanvasConformance, FifteenBitBitmapsQuantiseOnWrite)
{
    auto bmp = Make(3, 1);
    bmp->SetPixelFormat(orv::pf15bit);
    auto& c = bmp->Canvas();
    c.SetPixel(0, 0, 0x7F3F1F);  // 5-bit channels 31>>?: $1F->3->$18, $3F->7->$39, $7F->15->$7B
    c.Brush().SetColor(0x808080);
    c.FillRect(orv::Rect(1, 0, 2, 1));
    EXPECT_EQ(c.Pixel(0, 0), 0x7B3918);
    EXPECT_EQ(c.Pixel(1, 0), 0x848484);
    EXPECT_EQ(c.Pixel(2, 0), orv::clWhite);  // white stays white
}

TEST_P(CanvasConformance, ArcsRunCounterClockwiseAndCoincidentRaysGiveTheFullEllipse)
{
    auto full = Make(21, 21);
    full->Canvas().Brush().SetStyle(orv::bsClear);
    full->Canvas().Ellipse(0, 0, 21, 21);
    auto arc = Make(21, 21);
    arc->Canvas().Arc(0, 0, 21, 21, 20, 10, 20, 10);
    EXPECT_EQ(Painted(*arc), Painted(*full));
    // From the ray to the right counter-clockwise to the ray upwards: the upper right
    // quarter only.
    arc = Make(21, 21);
    arc->Canvas().Arc(0, 0, 21, 21, 20, 10, 10, 0);
    const Pixels quarter = Painted(*arc);
    ASSERT_FALSE(quarter.empty());
    for (const auto& [x, y] : quarter) {
        EXPECT_GE(x, 10);
        EXPECT_LE(y, 10);
    }
    EXPECT_TRUE(quarter.count({20, 10}) && quarter.count({10, 0}));
}

// Scenes compared with golden pictures of our own (tests/data/images/golden).
struct TScene {
    const char* Name;
    bool PerEdition;  // text: each edition has its own font engine
    int Width, Height;
    std::function<void(orv::TCanvas&)> Draw;
};

const TScene kScenes[] = {
    {"shapes",
     false,
     96,
     64,
     [](orv::TCanvas& c) {
         c.Pen().SetColor(orv::clNavy);
         c.Brush().SetColor(orv::clYellow);
         for (int i = 0; i < 6; ++i)
             c.Ellipse(2 + 8 * i, 2, 2 + 8 * i + 3 + i, 2 + 3 + i);  // 3x3 .. 8x8 marks
         c.Ellipse(2, 14, 40, 36);
         c.Brush().SetStyle(orv::bsClear);
         c.Ellipse(44, 14, 60, 40);
         c.Brush().SetStyle(orv::bsSolid);
         c.Brush().SetColor(orv::clLime);
         const TPoint star[] = {{70, 2}, {78, 26}, {62, 11}, {80, 11}, {63, 26}};
         c.Polygon(star);  // alternate fill leaves the centre empty
         c.Brush().SetColor(orv::clAqua);
         c.Pie(62, 30, 94, 62, 94, 46, 78, 30);
         c.Brush().SetColor(orv::clFuchsia);
         c.Chord(2, 40, 30, 62, 2, 51, 30, 40);
         c.Brush().SetColor(orv::clSilver);
         c.RoundRect(34, 44, 58, 62, 10, 8);
         c.Pen().SetColor(orv::clRed);
         c.Pen().SetWidth(4);
         c.MoveTo(84, 4);
         c.LineTo(90, 24);
         c.Pen().SetWidth(1);
         c.Pen().SetStyle(orv::psDashDot);
         c.Arc(40, 2, 94, 40, 94, 20, 40, 20);
     }},
    {"pens",
     false,
     96,
     84,
     [](orv::TCanvas& c) {
         // Dotted circles as a polar grid draws them, over a clear brush.
         c.Pen().SetColor(orv::clNavy);
         c.Brush().SetStyle(orv::bsClear);
         c.Pen().SetStyle(orv::psDot);
         for (const int r : {6, 12, 18, 24})
             c.Ellipse(28 - r, 30 - r, 28 + r + 1, 30 + r + 1);
         // Dashed pie and chord; their gaps take the solid brush.
         c.Brush().SetStyle(orv::bsSolid);
         c.Brush().SetColor(orv::clYellow);
         c.Pen().SetStyle(orv::psDash);
         c.Pie(58, 2, 94, 30, 94, 16, 76, 2);
         c.Pen().SetStyle(orv::psDashDotDot);
         c.Chord(58, 34, 94, 62, 58, 48, 94, 48);
         // Wide pens: round joins, centred on the path and inside the frame.
         c.Pen().SetStyle(orv::psSolid);
         c.Pen().SetColor(orv::clRed);
         c.Pen().SetWidth(6);
         c.Brush().SetColor(orv::clLime);
         c.Rectangle(8, 58, 24, 70);
         c.Pen().SetStyle(orv::psInsideFrame);
         c.Pen().SetColor(orv::clPurple);
         c.Rectangle(34, 40, 54, 62);
         // A flat dash-dot ellipse and a dotted round rectangle.
         c.Pen().SetWidth(1);
         c.Pen().SetStyle(orv::psDashDot);
         c.Pen().SetColor(orv::clNavy);
         c.Brush().SetStyle(orv::bsClear);
         c.Ellipse(2, 71, 60, 83);
         c.Pen().SetStyle(orv::psDot);
         c.RoundRect(64, 66, 94, 82, 12, 10);
     }},
    {"text",
     true,
     160,
     64,
     [](orv::TCanvas& c) {
         const struct {
             const char* Name;
             int Height;
             orv::TFontStyles Style;
             const char* Text;
         } lines[] = {
             {"Arial", -13, {}, "Hg0 Ag \xC4\xDC\xA7"},
             {"Courier New", -13, {orv::fsBold}, "Courier 123"},
             {"Times New Roman", -14, {orv::fsItalic, orv::fsUnderline}, "Times Roman"},
             {"Symbol", -14, {}, "abgp W"},
         };
         int y = 1;
         c.Brush().SetColor(orv::clSilver);
         for (const auto& l : lines) {
             c.Font().SetName(l.Name);
             c.Font().SetHeight(l.Height);
             c.Font().SetStyle(l.Style);
             c.TextOut(2, y, l.Text);
             y += c.TextHeight(l.Text);
         }
     }},
};

std::vector<orv::TColor> Read(orv::TBitmap& bmp)
{
    std::vector<orv::TColor> out;
    for (int y = 0; y < bmp.Height(); ++y)
        for (int x = 0; x < bmp.Width(); ++x)
            out.push_back(bmp.Canvas().Pixel(x, y));
    return out;
}

TEST_P(CanvasConformance, ScenesMatchTheirGoldenPictures)
{
    const std::string dir = std::string(ORV_TEST_DATA_DIR) + "/images/golden/";
    for (const TScene& scene : kScenes) {
        auto bmp = Make(scene.Width, scene.Height);
        scene.Draw(bmp->Canvas());
        std::string file = dir + scene.Name;
        if (scene.PerEdition) file += std::string("-") + GetParam().Name;
        file += ".bmp";
        if (std::getenv("ORV_WRITE_GOLDEN")) bmp->SaveToFile(file);
        orv::vcl::TBitmap golden;
        ASSERT_NO_THROW(golden.LoadFromFile(file)) << file;
        ASSERT_EQ(golden.Width(), bmp->Width());
        ASSERT_EQ(golden.Height(), bmp->Height());
        EXPECT_EQ(Read(*bmp), Read(golden)) << file;
    }
}

INSTANTIATE_TEST_SUITE_P(Editions, CanvasConformance, ::testing::ValuesIn(Editions()), EditionName);

}  // namespace
