/*
 * Keeps the pen position and a clip rectangle, which is cut to the current surface on each read,
 * not when it is set.
 */
#include "framework/canvas.h"

namespace orv {

TRect TCanvas::ClipRect() const
{
    const TPixelSurface s = Surface();
    const TRect whole{0, 0, s.Width, s.Height};
    return clipSet_ ? IntersectRect(clipRect_, whole) : whole;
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

}  // namespace orv
