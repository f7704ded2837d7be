/*
 * Holds the canvas arithmetic that does not depend on how pixels are drawn: the clip rectangle,
 * device capabilities and the mapping between logical and device coordinates, plus the pixel copy
 * behind bitmap assignment. Points and lengths go through Scale, multiplied by one extent and
 * divided by the other; points also shift by the two origins. Extents can be set only outside
 * MM_TEXT, so the mode comes first, then the window extent, then the viewport extent, which is
 * fitted to the window extent in force at that moment.
 */
#include "orvikon/framework/canvas.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace orv {

TRect TCanvas::ClipRect() const
{
    const TRect whole = DeviceArea();
    // Intersected on each read, so the stored clip stays whole when the surface changes size.
    return clipSet_ ? IntersectRect(clipRect_, whole) : whole;
}

TRect TCanvas::DeviceArea() const
{
    const TPixelSurface s = Surface();
    return {0, 0, s.Width, s.Height};
}

void TCanvas::SetClipRect(const TRect& value)
{
    clipRect_ = NormalizedRect(value);
    clipSet_ = true;
}

void TCanvas::ResetClipRect()
{
    clipSet_ = false;
    clipRect_ = {};
}

void TCanvas::MoveTo(int32_t x, int32_t y)
{
    penPos_ = {x, y};
}

void TBitmap::Assign(const TBitmap& source)
{
    // Without this, the pfDevice set below would replace the format that the last line reads from
    // source.
    if (&source == this) return;
    SetPixelFormat(pfDevice);
    SetSize(source.Width(), source.Height());
    const TPixelSurface from = source.Surface(), to = Surface();
    // Row by row, since the two strides may differ.
    if (from.Bits && to.Bits)
        for (int32_t y = 0; y < to.Height; ++y)
            std::copy_n(from.Row(y), to.Width, to.Row(y));
    SetPixelFormat(source.PixelFormat());
}

}  // namespace orv

namespace orv {

namespace {

// x * num / den + offset rounded half away from zero, clamped to 32 bits (128-bit product).
int32_t Scale(int64_t x, int64_t num, int64_t den, int64_t offset = 0)
{
    const __int128 p = static_cast<__int128>(x) * num;
    const __int128 a = p < 0 ? -p : p;
    const __int128 d = den < 0 ? -den : den;
    // Adding half the divisor to magnitudes rounds halves outwards: -5 * 1 / 2 gives (5 + 1) / 2 =
    // 3, then -3.
    const __int128 q = (a + d / 2) / d;
    const __int128 r = ((p < 0) != (den < 0) ? -q : q) + offset;
    return static_cast<int32_t>(std::clamp<__int128>(r, INT32_MIN, INT32_MAX));
}

}  // namespace

int32_t TCanvas::GetDeviceCaps(int Index) const
{
    const TPixelSurface s = Surface();
    return DeviceCapsOf(deviceCaps_, s.Width, s.Height, Index);
}

int32_t DeviceCapsOf(const TDeviceCaps& Caps, int32_t Width, int32_t Height, int Index)
{
    const TDeviceCaps& c = Caps;
    switch (Index) {
    case HORZRES:
        return Width;
    case VERTRES:
        return Height;
    case LOGPIXELSX:
        return c.LogPixelsX;
    case LOGPIXELSY:
        return c.LogPixelsY;
    case HORZSIZE:
        // 25.4 mm to the inch, both sides times ten to stay in integers: 960 pixels at 96 per inch
        // give 960 * 254 / 960 = 254 mm.
        return c.LogPixelsX > 0 ? Scale(Width, 254, int64_t{c.LogPixelsX} * 10) : 0;
    case VERTSIZE:
        return c.LogPixelsY > 0 ? Scale(Height, 254, int64_t{c.LogPixelsY} * 10) : 0;
    case PHYSICALWIDTH:
        return c.PhysicalWidth > 0 ? c.PhysicalWidth : Width;
    case PHYSICALHEIGHT:
        return c.PhysicalHeight > 0 ? c.PhysicalHeight : Height;
    case PHYSICALOFFSETX:
        return c.PhysicalOffsetX;
    case PHYSICALOFFSETY:
        return c.PhysicalOffsetY;
    case ASPECTX:
    case ASPECTY:
        return 36;
    default:
        return 0;
    }
}

void TCanvas::SetMapMode(int32_t value)
{
    if (value != MM_TEXT && value != MM_ISOTROPIC) return;
    mapMode_ = value;
    if (value == MM_TEXT) {
        // Only the scale is reset; the origins survive, so MM_TEXT can still shift points.
        windowExt_ = {1, 1};
        viewportExt_ = {1, 1};
    }
}

void TCanvas::SetWindowExt(int32_t cx, int32_t cy)
{
    if (mapMode_ == MM_TEXT || cx == 0 || cy == 0) return;
    windowExt_ = {cx, cy};
}

void TCanvas::SetViewportExt(int32_t cx, int32_t cy)
{
    if (mapMode_ == MM_TEXT || cx == 0 || cy == 0) return;
    // Isotropic: the axis with the larger scale is narrowed to the other's.
    const int64_t sx = std::abs(int64_t{cx}) * std::abs(windowExt_.cy);  // |cx / wx| vs |cy / wy|, cross-multiplied
    // With a window of 200 x 100 and a request of 400 x 400, sx is 40000 and sy 80000, so cy
    // becomes 400 * 100 / 200 = 200 and both axes scale by 2.
    const int64_t sy = std::abs(int64_t{cy}) * std::abs(windowExt_.cx);
    if (sx > sy) {
        const int32_t n = Scale(std::abs(int64_t{cy}), std::abs(windowExt_.cx), std::abs(windowExt_.cy));
        cx = cx < 0 ? -n : n;
    } else if (sy > sx) {
        const int32_t n = Scale(std::abs(int64_t{cx}), std::abs(windowExt_.cy), std::abs(windowExt_.cx));
        cy = cy < 0 ? -n : n;
    }
    viewportExt_ = {cx, cy};
}

void TCanvas::SetWindowOrg(int32_t x, int32_t y)
{
    windowOrg_ = {x, y};
}

void TCanvas::SetViewportOrg(int32_t x, int32_t y)
{
    viewportOrg_ = {x, y};
}

TPoint TCanvas::LPtoDP(TPoint p) const
{
    // With origins 10 (window) and 5 (viewport) and extents 100 to 200, x = 30 gives 20 * 200 /
    // 100 + 5 = 45.
    return {Scale(int64_t{p.X} - windowOrg_.X, viewportExt_.cx, windowExt_.cx, viewportOrg_.X),
            Scale(int64_t{p.Y} - windowOrg_.Y, viewportExt_.cy, windowExt_.cy, viewportOrg_.Y)};
}

TPoint TCanvas::DPtoLP(TPoint p) const
{
    return {Scale(int64_t{p.X} - viewportOrg_.X, windowExt_.cx, viewportExt_.cx, windowOrg_.X),
            Scale(int64_t{p.Y} - viewportOrg_.Y, windowExt_.cy, viewportExt_.cy, windowOrg_.Y)};
}

int32_t TCanvas::LengthToDeviceX(int32_t length) const
{
    // A length ignores the origins, and abs drops the sign that a flipped axis would give it.
    return std::abs(Scale(length, viewportExt_.cx, windowExt_.cx));
}

int32_t TCanvas::LengthToDeviceY(int32_t length) const
{
    return std::abs(Scale(length, viewportExt_.cy, windowExt_.cy));
}

int32_t TCanvas::LengthToLogicalX(int32_t length) const
{
    return std::abs(Scale(length, windowExt_.cx, viewportExt_.cx));
}

int32_t TCanvas::LengthToLogicalY(int32_t length) const
{
    return std::abs(Scale(length, windowExt_.cy, viewportExt_.cy));
}

bool TCanvas::IdentityMapping() const
{
    // Equal extents suffice, whatever their size or the mode: 500 over 500 scales by 1.
    return viewportExt_.cx == windowExt_.cx && viewportExt_.cy == windowExt_.cy && windowOrg_ == TPoint{} &&
           viewportOrg_ == TPoint{};
}

}  // namespace orv
