#include "orvikon/framework/canvas.h"

#include <algorithm>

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

void TBitmap::Assign(const TBitmap& source)
{
    if (&source == this) return;
    SetPixelFormat(pfDevice);
    SetSize(source.Width(), source.Height());
    const TPixelSurface from = source.Surface(), to = Surface();
    if (from.Bits && to.Bits)
        for (int32_t y = 0; y < to.Height; ++y)
            std::copy_n(from.Row(y), to.Width, to.Row(y));
    SetPixelFormat(source.PixelFormat());
}

}  // namespace orv
