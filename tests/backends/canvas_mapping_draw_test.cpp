// Drawing through the canvas's mapping: the VCL canvases map coordinates, pen widths, font
// heights and bitmap sizes to device pixels; the CLX canvas keeps drawing in pixels.
// Expected pixels are worked out by hand from device = logical * viewport / window +
// origins, or drawn with the mapped values on an unmapped canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "orvikon/backends/vcl/graphics.h"
#include "orvikon/backends/vcl/printer.h"

#include "canvas_editions.h"

namespace {

using namespace orv;
using Pixels = std::set<std::pair<int, int>>;

// Pixels are read from the surface (0x__RRGGBB against TColor's 0x00BBGGRR): Canvas().Pixel
// would map its arguments.
Pixels WithColor(const TBitmap& bmp, TColor color)
{
    const auto c = static_cast<uint32_t>(color);
    const uint32_t pixel = (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
    Pixels out;
    const TPixelSurface s = bmp.Surface();
    for (int y = 0; y < s.Height; ++y)
        for (int x = 0; x < s.Width; ++x)
            if ((s.Row(y)[x] & 0xFFFFFF) == pixel) out.insert({x, y});
    return out;
}

// Every pixel's colour, row by row.
std::vector<uint32_t> Snapshot(const TBitmap& bmp)
{
    const TPixelSurface s = bmp.Surface();
    std::vector<uint32_t> out;
    for (int y = 0; y < s.Height; ++y)
        for (int x = 0; x < s.Width; ++x)
            out.push_back(s.Row(y)[x] & 0xFFFFFF);
    return out;
}

Pixels Box(int l, int t, int r, int b)
{
    Pixels out;
    for (int y = t; y < b; ++y)
        for (int x = l; x < r; ++x)
            out.insert({x, y});
    return out;
}

Pixels Outline(int l, int t, int r, int b)
{
    Pixels out = Box(l, t, r, b);
    for (const auto& p : Box(l + 1, t + 1, r - 1, b - 1))
        out.erase(p);
    return out;
}

// MM_ISOTROPIC with window 1000 x 1000 onto viewport 300 x 300: a logical unit is 0.3 px.
TCanvas& MapTenthsToThirds(TCanvas& c)
{
    c.SetMapMode(MM_ISOTROPIC);
    c.SetWindowExt(1000, 1000);
    c.SetViewportExt(300, 300);
    return c;
}

TEST(CanvasMappingDraw, RectangleLandsOnTheMappedCorners)
{
    vcl::TBitmap bmp(300, 300);
    TCanvas& c = MapTenthsToThirds(bmp.Canvas());
    c.Pen().SetColor(clBlack);
    c.Rectangle(100, 100, 900, 900);
    // 100 * 0.3 = 30 and 900 * 0.3 = 270; the right column and bottom row stay outside.
    EXPECT_EQ(WithColor(bmp, clBlack), Outline(30, 30, 270, 270));
}

TEST(CanvasMappingDraw, OriginsShiftEverything)
{
    const struct {
        TPoint WindowOrg, ViewportOrg;
        TRect Device;
    } rows[] = {
        {{0, 0}, {50, 20}, {80, 50, 320, 290}},      // viewport origin added in pixels
        {{100, 100}, {0, 0}, {0, 0, 240, 240}},      // window origin taken off in units
        {{100, 200}, {10, 5}, {10, -25, 250, 215}},  // both: (x - 100) * 0.3 + 10, (y - 200) * 0.3 + 5
        {{-100, 0}, {0, 0}, {60, 30, 300, 270}},
    };
    for (const auto& r : rows) {
        vcl::TBitmap bmp(400, 400);
        TCanvas& c = MapTenthsToThirds(bmp.Canvas());
        c.SetWindowOrg(r.WindowOrg.X, r.WindowOrg.Y);
        c.SetViewportOrg(r.ViewportOrg.X, r.ViewportOrg.Y);
        c.Brush().SetColor(clRed);
        c.FillRect({100, 100, 900, 900});
        const TRect& d = r.Device;
        EXPECT_EQ(WithColor(bmp, clRed), Box(d.Left, std::max(d.Top, 0), d.Right, d.Bottom))
            << r.WindowOrg.X << "," << r.WindowOrg.Y << " / " << r.ViewportOrg.X << "," << r.ViewportOrg.Y;
    }
}

TEST(CanvasMappingDraw, FilledRectanglePixelsRoundHalfAwayFromZero)
{
    vcl::TBitmap bmp(10, 10);
    TCanvas& c = MapTenthsToThirds(bmp.Canvas());
    c.Brush().SetColor(clBlue);
    // 5 * 0.3 = 1.5 -> 2; 15 * 0.3 = 4.5 -> 5; 22 * 0.3 = 6.6 -> 7.
    c.FillRect({5, 5, 15, 22});
    EXPECT_EQ(WithColor(bmp, clBlue), Box(2, 2, 5, 7));
}

TEST(CanvasMappingDraw, LinePixelsThroughTheMapping)
{
    const struct {
        TPoint From, To;
        Pixels Expected;
    } rows[] = {
        // (0, 100)-(1000, 100) is device (0, 30)-(300, 30): row 30 without its end pixel.
        {{0, 100}, {1000, 100}, Box(0, 30, 300, 31)},
        // (20, 20)-(70, 70) is (6, 6)-(21, 21): the diagonal from 6 to 20.
        {{20, 20},
         {70, 70},
         [] {
             Pixels p;
             for (int i = 6; i < 21; ++i)
                 p.insert({i, i});
             return p;
         }()},
        // (30, 30)-(30, 10) is (9, 9)-(9, 3): upwards, the end pixel (9, 3) left out.
        {{30, 30}, {30, 10}, Box(9, 4, 10, 10)},
    };
    for (const auto& r : rows) {
        vcl::TBitmap bmp(300, 40);
        TCanvas& c = MapTenthsToThirds(bmp.Canvas());
        c.Pen().SetColor(clBlack);
        c.MoveTo(r.From.X, r.From.Y);
        c.LineTo(r.To.X, r.To.Y);
        EXPECT_EQ(WithColor(bmp, clBlack), r.Expected) << r.To.X << "," << r.To.Y;
        EXPECT_EQ(c.PenPos(), r.To);  // the pen position stays logical
    }
}

TEST(CanvasMappingDraw, PenWidthIsALogicalLength)
{
    const struct {
        int32_t Width, Rows;
    } rows[] = {
        {10, 3},  // 10 * 0.3 = 3 pixels
        {20, 6},
        {5, 2},  // 1.5 rounds to 2
        {1, 1},  // the cosmetic pen stays one pixel
        {0, 1},
        {2, 1},  // 0.6 rounds to 1
    };
    for (const auto& r : rows) {
        vcl::TBitmap bmp(300, 300);
        TCanvas& c = MapTenthsToThirds(bmp.Canvas());
        c.Pen().SetColor(clBlack);
        c.Pen().SetWidth(r.Width);
        c.MoveTo(100, 500);
        c.LineTo(900, 500);
        int painted = 0;
        for (int y = 0; y < 300; ++y)
            painted += (bmp.Surface().Row(y)[150] & 0xFFFFFF) == 0 ? 1 : 0;  // the column x = 150
        EXPECT_EQ(painted, r.Rows) << r.Width;
    }
}

TEST(CanvasMappingDraw, DrawScalesTheBitmapSize)
{
    vcl::TBitmap black(10, 10);
    black.Canvas().Brush().SetColor(clBlack);
    black.Canvas().FillRect({0, 0, 10, 10});
    vcl::TBitmap bmp(20, 20);
    TCanvas& c = MapTenthsToThirds(bmp.Canvas());
    c.Draw(0, 0, black);
    EXPECT_EQ(WithColor(bmp, clBlack), Box(0, 0, 3, 3));  // 10 units are 3 pixels
    c.Draw(40, 30, black);                                // (12, 9)-(15, 12)
    Pixels both = Box(0, 0, 3, 3);
    both.merge(Box(12, 9, 15, 12));
    EXPECT_EQ(WithColor(bmp, clBlack), both);
}

TEST(CanvasMappingDraw, CopyRectTakesTheSourceRectangleInPixels)
{
    vcl::TBitmap source(4, 4);
    source.Canvas().Brush().SetColor(clGreen);
    source.Canvas().FillRect({0, 0, 2, 4});  // the left half green
    MapTenthsToThirds(source.Canvas());      // the source's mapping plays no part
    vcl::TBitmap bmp(8, 8);
    bmp.Canvas().CopyRect({0, 0, 8, 8}, source.Canvas(), {0, 0, 4, 4});
    EXPECT_EQ(WithColor(bmp, clGreen), Box(0, 0, 4, 8));
}

TEST(CanvasMappingDraw, ClipRectangleStaysInDevicePixels)
{
    vcl::TBitmap bmp(300, 300);
    TCanvas& c = MapTenthsToThirds(bmp.Canvas());
    c.SetClipRect({0, 0, 100, 100});
    EXPECT_EQ(c.ClipRect(), (TRect{0, 0, 100, 100}));
    c.Brush().SetColor(clRed);
    c.FillRect({0, 0, 1000, 1000});  // device (0, 0)-(300, 300), limited by the clip
    EXPECT_EQ(WithColor(bmp, clRed), Box(0, 0, 100, 100));
}

TEST(CanvasMappingDraw, FontHeightIsALogicalLength)
{
    const std::string text = "Hg";
    vcl::TBitmap mapped(300, 100), reference(300, 100);
    TCanvas& m = mapped.Canvas();
    TCanvas& d = reference.Canvas();
    for (TCanvas* c : {&m, &d})
        c->Font().SetName(kTestFontName);
    MapTenthsToThirds(m);
    m.Font().SetHeight(-100);
    d.Font().SetHeight(-30);  // -100 * 0.3
    m.TextOut(100, 100, text);
    d.TextOut(30, 30, text);
    EXPECT_EQ(Snapshot(mapped), Snapshot(reference));
    EXPECT_EQ(m.Font().Height(), -100);  // the canvas's font is left as set

    // The extent is the device extent in logical units; the pen moves to the cell's end.
    const TSize device = d.TextExtent(text);
    ASSERT_EQ(device.cx % 3, 0);
    ASSERT_EQ(device.cy % 3, 0);
    EXPECT_EQ(m.TextExtent(text), (TSize{device.cx * 10 / 3, device.cy * 10 / 3}));
    EXPECT_EQ(m.PenPos(), (TPoint{100 + device.cx * 10 / 3, 100}));

    // -1 maps to -0.3 and stays a one-pixel font rather than the default size of 0.
    m.Font().SetHeight(-1);
    d.Font().SetHeight(-1);
    const TSize tiny = d.TextExtent(text);
    EXPECT_EQ(m.TextExtent(text), (TSize{m.LengthToLogicalX(tiny.cx), m.LengthToLogicalY(tiny.cy)}));
}

// Each primitive drawn on a canvas mapping ten units to thirty pixels, and with three times
// the values on an unmapped one: the same pixels.
TEST(CanvasMappingDraw, EveryPrimitiveMapsItsCoordinates)
{
    vcl::TBitmap source(4, 4);
    source.Canvas().Brush().SetColor(clGreen);
    source.Canvas().FillRect({0, 0, 2, 4});
    const struct {
        const char* Name;
        std::function<void(TCanvas&, int)> Paint;  // k: the scale of every value
    } rows[] = {
        {"Polyline",
         [](TCanvas& c, int k) {
             const TPoint p[] = {{2 * k, 2 * k}, {20 * k, 5 * k}, {9 * k, 25 * k}};
             c.Polyline(p);
         }},
        {"Polygon",
         [](TCanvas& c, int k) {
             const TPoint p[] = {{2 * k, 2 * k}, {20 * k, 5 * k}, {9 * k, 25 * k}};
             c.Polygon(p);
         }},
        {"FrameRect",
         [](TCanvas& c, int k) {
             c.FrameRect({k, 2 * k, 12 * k, 9 * k});
         }},
        {"Ellipse", [](TCanvas& c, int k) { c.Ellipse(k, 2 * k, 25 * k, 19 * k); }},
        {"Arc", [](TCanvas& c, int k) { c.Arc(k, k, 25 * k, 19 * k, 25 * k, k, k, 19 * k); }},
        {"Pie", [](TCanvas& c, int k) { c.Pie(k, k, 25 * k, 19 * k, 25 * k, 10 * k, 13 * k, k); }},
        {"Chord", [](TCanvas& c, int k) { c.Chord(k, k, 25 * k, 19 * k, k, 10 * k, 25 * k, 19 * k); }},
        {"RoundRect", [](TCanvas& c, int k) { c.RoundRect(k, k, 25 * k, 19 * k, 8 * k, 4 * k); }},
        {"WidePen",
         [](TCanvas& c, int k) {
             c.Pen().SetWidth(2 * k);
             c.Rectangle(3 * k, 3 * k, 20 * k, 15 * k);
         }},
        {"SetPixel",
         [](TCanvas& c, int k) {
             c.SetPixel(3 * k, 4 * k, clRed);
             c.SetPixel(20 * k, 7 * k, c.Pixel(3 * k, 4 * k));
         }},
        {"StretchDraw",
         [source = &source](TCanvas& c, int k) {
             c.StretchDraw({k, k, 9 * k, 5 * k}, *source);
         }},
        {"CopyRect",
         [source = &source](TCanvas& c, int k) {
             c.CopyRect({2 * k, k, 6 * k, 9 * k}, source->Canvas(), {0, 0, 4, 4});
         }},
        {"TextRect",
         [](TCanvas& c, int k) {
             c.Font().SetName(kTestFontName);
             c.Font().SetHeight(-5 * k);
             c.Brush().SetColor(clYellow);
             c.TextRect({2 * k, 2 * k, 9 * k, 6 * k}, 3 * k, 3 * k, "Mg");
         }},
    };
    for (const auto& r : rows) {
        vcl::TBitmap mapped(90, 90), reference(90, 90);
        TCanvas& m = mapped.Canvas();
        m.SetMapMode(MM_ISOTROPIC);
        m.SetWindowExt(10, 10);
        m.SetViewportExt(30, 30);
        for (TCanvas* c : {&m, &reference.Canvas()}) {
            c->Pen().SetColor(clBlack);
            c->Brush().SetColor(clBlue);
        }
        r.Paint(m, 1);
        r.Paint(reference.Canvas(), 3);
        EXPECT_NE(WithColor(reference, clWhite).size(), 90u * 90u) << r.Name;  // the row drew something
        EXPECT_EQ(Snapshot(mapped), Snapshot(reference)) << r.Name;
    }
}

TEST(CanvasMappingDraw, PrinterPagesDrawThroughTheMapping)
{
    vcl::TRasterPrinter printer(254, 254, 300);  // one inch square: 300 x 300 pixels
    printer.BeginDoc();
    TCanvas& c = printer.Canvas();
    MapTenthsToThirds(c);
    c.SetViewportOrg(0, 300);
    c.SetViewportExt(300, -300);  // y upwards from the bottom edge
    c.Brush().SetColor(clRed);
    c.FillRect({0, 0, 500, 100});  // device (0, 300)-(150, 270)
    printer.EndDoc();
    ASSERT_EQ(printer.Pages().size(), 1u);
    EXPECT_EQ(WithColor(*printer.Pages()[0], clRed), Box(0, 270, 150, 300));
}

// The CLX canvas has no mapping modes: a mapping set on it leaves its pixels as they were.
TEST(CanvasMappingDraw, ClxCanvasDrawsInPixelsWhateverTheMapping)
{
    EnsureApplication();
    auto paint = [](TCanvas& c) {
        c.Pen().SetColor(clBlack);
        c.Brush().SetColor(clBlue);
        c.Pen().SetWidth(3);
        c.Rectangle(5, 5, 40, 30);
        c.Pen().SetWidth(1);
        c.Ellipse(10, 10, 60, 50);
        c.MoveTo(0, 59);
        c.LineTo(60, 0);
        c.SetPixel(2, 2, clRed);
    };
    clx::TBitmap plain(64, 64), mapped(64, 64);
    TCanvas& m = mapped.Canvas();
    MapTenthsToThirds(m);
    m.SetWindowOrg(7, 3);
    m.SetViewportOrg(5, 9);
    paint(plain.Canvas());
    paint(m);
    EXPECT_EQ(Snapshot(mapped), Snapshot(plain));
}

}  // namespace
