// The canvas's mapping of logical coordinates to device pixels and its device capabilities,
// against values worked out by hand from the mapping formula
// device = (logical - window origin) * viewport extent / window extent + viewport origin.
#include "orvikon/framework/canvas.h"

#include <gtest/gtest.h>

#include <ostream>

#include "orvikon/backends/vcl/graphics.h"

namespace orv {
void PrintTo(const TPoint& p, std::ostream* os)
{
    *os << "(" << p.X << ", " << p.Y << ")";
}
void PrintTo(const TSize& s, std::ostream* os)
{
    *os << s.cx << " x " << s.cy;
}
}  // namespace orv

namespace {

using namespace orv;

TEST(CanvasMapping, TextModeIsTheIdentityAndIgnoresExtents)
{
    vcl::TBitmap bmp(10, 10);
    TCanvas& c = bmp.Canvas();
    EXPECT_EQ(c.MapMode(), MM_TEXT);
    c.SetWindowExt(100, 100);
    c.SetViewportExt(10, 10);
    EXPECT_EQ(c.WindowExt(), (TSize{1, 1}));
    EXPECT_EQ(c.ViewportExt(), (TSize{1, 1}));
    EXPECT_TRUE(c.IdentityMapping());
    EXPECT_EQ(c.LPtoDP({7, -3}), (TPoint{7, -3}));
    c.SetViewportOrg(5, 6);  // origins apply in every mode
    EXPECT_EQ(c.LPtoDP({7, -3}), (TPoint{12, 3}));
    EXPECT_EQ(c.DPtoLP({12, 3}), (TPoint{7, -3}));
}

TEST(CanvasMapping, IsotropicNarrowsTheViewportToEqualUnits)
{
    const struct {
        TSize Window, Viewport, Expected;
    } rows[] = {
        {{1000, 1000}, {500, 250}, {250, 250}},    // x scale 0.5 > y scale 0.25: x narrowed
        {{1000, 1000}, {250, 500}, {250, 250}},    // y narrowed
        {{1000, 500}, {300, 300}, {300, 150}},     // 0.3 vs 0.6: y narrowed to 150
        {{1000, 1000}, {500, -250}, {250, -250}},  // signs kept (y up)
        {{-2000, 1000}, {600, 600}, {600, 300}},   // |600/2000| = 0.3 < 0.6
        {{3, 3}, {2, 1}, {1, 1}},
    };
    for (const auto& r : rows) {
        vcl::TBitmap bmp(4, 4);
        TCanvas& c = bmp.Canvas();
        c.SetMapMode(MM_ISOTROPIC);
        c.SetWindowExt(r.Window.cx, r.Window.cy);
        c.SetViewportExt(r.Viewport.cx, r.Viewport.cy);
        EXPECT_EQ(c.ViewportExt(), r.Expected) << r.Viewport.cx << "," << r.Viewport.cy;
    }
}

TEST(CanvasMapping, PointsAndLengthsMapThroughExtentsAndOrigins)
{
    vcl::TBitmap bmp(4, 4);
    TCanvas& c = bmp.Canvas();
    c.SetMapMode(MM_ISOTROPIC);
    c.SetWindowExt(1000, 1000);
    c.SetViewportExt(300, -300);
    c.SetWindowOrg(100, 200);
    c.SetViewportOrg(10, 400);
    EXPECT_FALSE(c.IdentityMapping());
    const struct {
        TPoint Logical, Device;
    } rows[] = {
        {{100, 200}, {10, 400}},     // the window origin lands on the viewport origin
        {{1100, 1200}, {310, 100}},  // (1000 * 0.3 + 10, -1000 * 0.3 + 400)
        {{105, 201}, {12, 400}},     // 1.5 rounds away from zero to 2; -0.3 to 0
        {{95, 205}, {8, 398}},       // -1.5 to -2 on both axes
    };
    for (const auto& r : rows)
        EXPECT_EQ(c.LPtoDP(r.Logical), r.Device) << r.Logical.X << "," << r.Logical.Y;
    EXPECT_EQ(c.DPtoLP({310, 100}), (TPoint{1100, 1200}));
    EXPECT_EQ(c.LengthToDeviceX(25), 8);   // 7.5 rounds to 8
    EXPECT_EQ(c.LengthToDeviceY(-10), 3);  // a length, whatever the signs
    EXPECT_EQ(c.LengthToLogicalX(8), 27);  // 8 / 0.3 = 26.67
    EXPECT_EQ(c.LengthToLogicalY(-3), 10);
    // No overflow at the far ends: the result is clamped.
    c.SetWindowExt(1, 1);
    c.SetViewportExt(1000000, 1000000);
    EXPECT_EQ(c.LPtoDP({INT32_MAX, INT32_MIN}), (TPoint{INT32_MAX, INT32_MIN}));
}

TEST(CanvasDeviceCaps, BitmapAnswersFromItsSurfaceAndTheScreenResolution)
{
    vcl::TBitmap bmp(960, 480);
    const TCanvas& c = bmp.Canvas();
    const struct {
        int Index, Value;
    } rows[] = {
        {HORZRES, 960},
        {VERTRES, 480},
        {LOGPIXELSX, 96},
        {LOGPIXELSY, 96},
        {HORZSIZE, 254},  // 960 px at 96 dpi = 10 in
        {VERTSIZE, 127},
        {PHYSICALWIDTH, 960},
        {PHYSICALHEIGHT, 480},
        {PHYSICALOFFSETX, 0},
        {PHYSICALOFFSETY, 0},
        {ASPECTX, 36},
        {ASPECTY, 36},
        {12, 0},  // not a capability the canvas knows
    };
    for (const auto& r : rows)
        EXPECT_EQ(c.GetDeviceCaps(r.Index), r.Value) << r.Index;
}

}  // namespace
