#include "orvikon/foundation/framepaint.h"

#include <initializer_list>

namespace orv {

namespace {

constexpr TColor kDark = 0x000000;

// A move to the first point and a line to each following one: each line leaves out its
// end pixel, which the next line paints.
void FramePolyline(TCanvas& canvas, TColor color, std::initializer_list<TPoint> points)
{
    canvas.Pen().SetColor(color);
    const TPoint* p = points.begin();
    canvas.MoveTo(p->X, p->Y);
    for (++p; p != points.end(); ++p)
        canvas.LineTo(p->X, p->Y);
}

}  // namespace

TBevelColors BevelColors(const TWidgetSet& WidgetSet, TColorScheme scheme)
{
    if (scheme == csSystem) return WidgetSet.SystemBevelColors();
    return {0x808080, 0xFFFFFF};
}

bool StoreColorScheme(const TWidgetSet& WidgetSet, TColorScheme Value, TColorScheme& Scheme, TColor& Shadow,
                      TColor& Highlight)
{
    if (Scheme == Value) return false;
    Scheme = Value;
    const TBevelColors colors = BevelColors(WidgetSet, Value);
    Shadow = colors.Shadow;
    Highlight = colors.Highlight;
    return true;
}

int FrameWidth(TFrameStyle style)
{
    switch (style) {
    case fsNone:
        return 0;
    case fsSimple:
        return 1;
    default:
        return 2;
    }
}

int ConstructFrame(TCanvas& canvas, int32_t W, int32_t H, TFrameStyle style, TColor frameColor, TColor shadow,
                   TColor highlight)
{
    if (style == fsNone) return 0;
    canvas.Pen().SetStyle(psSolid);
    canvas.Pen().SetWidth(1);
    // The outer rectangle one pixel in from the right and bottom, and the one one pixel in
    // from the left and top.
    const std::initializer_list<TPoint> outer = {{0, 0}, {0, H - 2}, {W - 2, H - 2}, {W - 2, 0}, {0, 0}};
    const std::initializer_list<TPoint> inner = {{1, 1}, {1, H - 1}, {W - 1, H - 1}, {W - 1, 1}, {1, 1}};
    switch (style) {
    case fsSimple:
        FramePolyline(canvas, frameColor, {{0, 0}, {0, H - 1}, {W - 1, H - 1}, {W - 1, 0}, {0, 0}});
        break;
    case fsLowered:
        FramePolyline(canvas, shadow, outer);
        FramePolyline(canvas, kDark, {{1, H - 3}, {1, 1}, {W - 2, 1}});
        FramePolyline(canvas, highlight, {{1, H - 1}, {W - 1, H - 1}, {W - 1, 0}});
        break;
    case fsRaised:
        FramePolyline(canvas, shadow, outer);
        FramePolyline(canvas, highlight, {{1, H - 3}, {1, 1}, {W - 2, 1}});
        FramePolyline(canvas, kDark, {{1, H - 1}, {W - 1, H - 1}, {W - 1, 0}});
        break;
    case fsEmbossed:
        FramePolyline(canvas, shadow, inner);
        FramePolyline(canvas, highlight, outer);
        break;
    case fsEngraved:
        FramePolyline(canvas, highlight, inner);
        FramePolyline(canvas, shadow, outer);
        break;
    default:
        break;
    }
    return FrameWidth(style);
}

}  // namespace orv
