#include "orvikon/charts/xorband.h"

#include <algorithm>
#include <initializer_list>

namespace orv {

namespace {

// Calls Visit(x, y) for each pixel inside Bounds that an outline of R may cover: the
// edge rows and columns, and those just inside the right and bottom edge, which a
// rasteriser that leaves the end pixel out draws instead.
template <class F>
void ForOutline(const TRect& R, const TRect& Bounds, F&& Visit)
{
    const int32_t x0 = std::max(R.Left, Bounds.Left), x1 = std::min(R.Right, Bounds.Right - 1);
    const int32_t y0 = std::max(R.Top, Bounds.Top), y1 = std::min(R.Bottom, Bounds.Bottom - 1);
    if (x0 > x1 || y0 > y1) return;
    for (int32_t y = y0; y <= y1; ++y) {
        if (y == R.Top || y == R.Bottom - 1 || y == R.Bottom) {
            for (int32_t x = x0; x <= x1; ++x)
                Visit(x, y);
            continue;
        }
        // A rectangle one pixel wide visits its column twice, which does no harm.
        for (int32_t x : {R.Left, R.Right - 1, R.Right})
            if (x0 <= x && x <= x1) Visit(x, y);
    }
}

}  // namespace

void TXorBand::Invert(TCanvas& Canvas) const
{
    Canvas.Pen().SetMode(pmXor);
    Canvas.Pen().SetColor(static_cast<TColor>(0xFFFFFF));
    Canvas.Pen().SetStyle(psSolid);
    Canvas.Pen().SetWidth(1);
    Canvas.Brush().SetStyle(bsClear);
    Canvas.Rectangle(rect_.Left, rect_.Top, rect_.Right, rect_.Bottom);
    Canvas.Pen().SetMode(pmCopy);
    Canvas.Brush().SetStyle(bsSolid);
}

void TXorBand::Show(TCanvas& Canvas, TPoint A, TPoint B, const TRect& Bounds, const TRect& Inner)
{
    if (shown_) return;
    rect_ = NormalizedRect(Rect(A.X, A.Y, B.X, B.Y));
    // The outline's pixels are read before and after: whatever the rasteriser's end-pixel
    // rule, what changed is what the band drew.
    changes_.clear();
    ForOutline(rect_, Bounds, [&](int32_t x, int32_t y) {
        const bool inner = Inner.Left <= x && x < Inner.Right && Inner.Top <= y && y < Inner.Bottom;
        changes_.push_back({x, y, Canvas.Pixel(x, y), 0, inner});
    });
    Invert(Canvas);
    for (TChange& c : changes_)
        c.After = Canvas.Pixel(c.X, c.Y);
    std::erase_if(changes_, [](const TChange& c) { return c.After == c.Before; });
    shown_ = true;
}

void TXorBand::Hide(TCanvas& Canvas)
{
    if (!shown_) return;
    shown_ = false;
    // A paint redraws a part as a whole: one pixel that no longer shows the band's colour
    // tells that the part was painted over, even where the new colour happens to match.
    bool painted[2] = {false, false};
    for (const TChange& c : changes_)
        if (Canvas.Pixel(c.X, c.Y) != c.After) painted[c.Inner] = true;
    if (!painted[0] && !painted[1]) {
        Invert(Canvas);
    } else {
        for (const TChange& c : changes_)
            if (!painted[c.Inner]) Canvas.SetPixel(c.X, c.Y, c.Before);
    }
    changes_.clear();
}

void TXorBand::Forget()
{
    shown_ = false;
    changes_.clear();
}

}  // namespace orv
