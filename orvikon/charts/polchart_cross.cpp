// The polar chart's crosshairs: the overlay that DrawFinish lays over a finished picture on
// its way to the control, and the operations that move or set up one crosshair and redraw
// the crosshairs at once without rendering the data again.
#include "orvikon/charts/polchart.h"

#include <algorithm>
#include <cstdint>

#include "orvikon/framework/canvas.h"

namespace orv {

void TCustomPolChart::DrawFinish(int32_t X, int32_t Y, const TBitmap& Source)
{
    const bool any = std::any_of(crossHairs_.begin(), crossHairs_.end(), [](const std::unique_ptr<TpcCrossHair>& C) {
        return C->Mode() != chOff;
    });
    if (!any) {
        Canvas().Draw(X, Y, Source);
        RedrawRubberBand();
        return;
    }
    overlayBmp_->SetSize(Source.Width(), Source.Height());
    TCanvas& c = overlayBmp_->Canvas();
    c.Draw(0, 0, Source);
    c.Pen().SetMode(pmCopy);
    const int64_t w = int64_t{Width()} - shadowWidth_, h = int64_t{Height()} - shadowWidth_;
    for (const std::unique_ptr<TpcCrossHair>& hair : crossHairs_) {
        if (hair->Mode() == chOff) continue;
        c.Pen().SetColor(hair->Color());
        c.Pen().SetWidth(hair->LineWid());
        c.Pen().SetStyle(hair->LineType());
        const int64_t hw = hair->LineWid() / 2;
        if (hair->Mode() == chOrtho) {
            int32_t px, py;
            R2M(hair->PosRad(), hair->PosPhi(), px, py);
            // A line on or beyond the band of half the pen width at the area's edge is left out.
            if (hw < py && py < h - hw) {
                c.MoveTo(ClampPixel(hw + 1 - X), ClampPixel(int64_t{py} - Y));
                c.LineTo(ClampPixel(w - hw - X), ClampPixel(int64_t{py} - Y));
            }
            if (hw < px && px < w - hw) {
                c.MoveTo(ClampPixel(int64_t{px} - X), ClampPixel(hw + 1 - Y));
                c.LineTo(ClampPixel(int64_t{px} - X), ClampPixel(h - hw - Y));
            }
            continue;
        }
        // The circle's radius is measured along the unrotated 3 o'clock direction.
        int32_t rx, ry;
        R2M(hair->PosRad(), -angleOffset_, rx, ry);
        const int64_t r = int64_t{rx} - centerX_;
        int32_t ex, ey;
        R2M(std::max(hair->PosRad(), rangeHigh_), hair->PosPhi(), ex, ey);
        const int64_t cx = int64_t{centerX_} - X, cy = int64_t{centerY_} - Y;
        c.Brush().SetStyle(bsClear);
        c.MoveTo(ClampPixel(cx), ClampPixel(cy));
        c.LineTo(ClampPixel(int64_t{ex} - X), ClampPixel(int64_t{ey} - Y));
        c.Ellipse(ClampPixel(cx - r), ClampPixel(cy - r), ClampPixel(cx + r + 1), ClampPixel(cy + r + 1));
    }
    Canvas().Draw(X, Y, *overlayBmp_);
    RedrawRubberBand();
}

void TCustomPolChart::SetCrossHairPosRad(int32_t Index, double Value)
{
    TpcCrossHair* hair = CrossHair(Index);
    if (hair == nullptr) return;
    CrossHairSetPos(Index, Value, hair->PosPhi());
}

void TCustomPolChart::SetCrossHairPosPhi(int32_t Index, double Value)
{
    TpcCrossHair* hair = CrossHair(Index);
    if (hair == nullptr) return;
    CrossHairSetPos(Index, hair->PosRad(), Value);
}

void TCustomPolChart::CrossHairSetPos(int32_t Index, double Rad, double Phi)
{
    TpcCrossHair* hair = CrossHair(Index);
    if (hair == nullptr) return;
    hair->posRad_ = Rad;
    hair->posPhi_ = Phi;
    if (hair->Mode() != chOff) DrawFinish(0, 0, *dataBmp_);
}

void TCustomPolChart::CrossHairSetup(int32_t Index, TColor Color, TpcCrossHMode Mode, TPenStyle LineType,
                                     int32_t LineWid)
{
    TpcCrossHair* hair = CrossHair(Index);
    if (hair == nullptr) return;
    hair->color_ = Color;
    hair->mode_ = Mode;
    hair->lineType_ = LineType;
    hair->lineWid_ = LineWid;
    DrawFinish(0, 0, *dataBmp_);
}

}  // namespace orv
