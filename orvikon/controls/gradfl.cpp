/*
 * Paints a colour gradient into an off-screen bitmap and then copies it to the control in one go.
 * The setters store a value and invalidate, so drawing waits for the next Paint, which resolves
 * both end colours to RGB and hands them to a painter object that lives for that one call. The
 * painter picks the geometry by fill type and takes its graded colours from GradientStep. OnPaint
 * comes last, on top of the finished picture.
 */
#include "orvikon/controls/gradfl.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <utility>

#include "orvikon/framework/canvas.h"
#include "orvikon/framework/properties.h"
#include "orvikon/framework/widgetset.h"
#include "orvikon/rtl/muldiv.h"
#include "orvikon/rtl/system.h"

namespace orv {

// Each of the three colour bytes is moved on its own. A channel going from 200 to 100 gives 200 +
// 1 * -100 / 4 = 175 at step 1 of 4.
TColor GradientStep(TColor FirstRGB, TColor LastRGB, int32_t I, int32_t N)
{
    // Reached, for example, by a middle band fill with one colour or a diagonal grid less than 4
    // pixels high, where there is no step to divide by.
    if (N == 0) return FirstRGB;
    TColor out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int32_t f = (FirstRGB >> shift) & 0xFF;
        const int32_t d = static_cast<int32_t>((LastRGB >> shift) & 0xFF) - f;
        out |= static_cast<TColor>((f + MulDiv(I, d, N)) & 0xFF) << shift;
    }
    return out;
}

namespace {

// Rounded half to even; the values here are pixel offsets within a bitmap.
int32_t RoundInt(long double x)
{
    return static_cast<int32_t>(Round(x));
}

// The drawing of one paint: the bitmap's canvas, the size and the two resolved colours.
class TGradientPainter {
public:
    // First and Last must already be RGB values, as their bytes are mixed one by one. The canvas
    // is held by reference and must outlive the painter.
    TGradientPainter(TCanvas& Canvas, int32_t Width, int32_t Height, TColor First, TColor Last)
        : c_(Canvas), w_(Width), h_(Height), first_(First), last_(Last)
    {
    }

    TColor Step(int32_t i, int32_t n) const { return GradientStep(first_, last_, i, n); }

    void Fill(const TRect& r, TColor color)
    {
        c_.Brush().SetColor(color);
        c_.FillRect(r);
    }
    void UseColor(TColor color)
    {
        c_.Pen().SetColor(color);
        c_.Brush().SetColor(color);
    }
    void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, TColor color)
    {
        c_.Pen().SetColor(color);
        c_.MoveTo(x1, y1);
        c_.LineTo(x2, y2);
    }

    // N bands across the height (Vertical: the width); band i in Color(i).
    template <class ColorOf>
    void Bands(int32_t n, bool vertical, ColorOf color)
    {
        const int32_t extent = vertical ? w_ : h_;
        for (int32_t i = 0; i < n; ++i) {
            // Each band's end is computed like the next one's start, so bands meet without gap or
            // overlap whatever the rounding. An extent of 120 in 4 bands gives the edges 0, 30,
            // 60, 90 and 120.
            const int32_t a = MulDiv(i, extent, n), b = MulDiv(i + 1, extent, n);
            Fill(vertical ? Rect(a, 0, b, h_) : Rect(0, a, w_, b), color(i));
        }
    }

    void Ellipses(int32_t n, int32_t rx, int32_t ry)
    {
        const int32_t cx = w_ / 2, cy = h_ / 2;
        // From the largest to the smallest, since each ellipse covers the middle of the one
        // before. With n = 5 and rx = 60 the horizontal radii are 60, 45, 30, 15 and 0.
        for (int32_t i = n - 1; i >= 0; --i) {
            // One step: the full radii.
            const int32_t a = n > 1 ? MulDiv(i, rx, n - 1) : rx;
            const int32_t b = n > 1 ? MulDiv(i, ry, n - 1) : ry;
            UseColor(Step(i, n));
            c_.Ellipse(cx - a, cy - b, cx + a, cy + b);
        }
    }

    // Wedge i of n on both sides of the vertical through the centre, out to radius R.
    void Wedges(int32_t n, double radius)
    {
        const int32_t cx = w_ / 2, cy = h_ / 2;
        for (int32_t i = 0; i < n; ++i) {
            // Angles run from straight down (0) to straight up (pi), because y grows downwards.
            // The first colour therefore lies at the bottom, and the left side mirrors the right.
            const double a = std::numbers::pi * i / n, b = std::numbers::pi * (i + 1) / n;
            const int32_t sa = RoundInt(radius * std::sin(a)), ca = RoundInt(radius * std::cos(a));
            const int32_t sb = RoundInt(radius * std::sin(b)), cb = RoundInt(radius * std::cos(b));
            UseColor(Step(i, n));
            const TPoint right[] = {{cx, cy}, {cx + sa, cy + ca}, {cx + sb, cy + cb}};
            const TPoint left[] = {{cx, cy}, {cx - sa, cy + ca}, {cx - sb, cy + cb}};
            c_.Polygon(right);
            c_.Polygon(left);
        }
    }

    void Paint(TGradType kind, int32_t n)
    {
        const int32_t cx = w_ / 2, cy = h_ / 2;
        switch (kind) {
        case gtHoriz:
        case gtVert:
            Bands(n, kind == gtVert, [&](int32_t i) { return n == 1 ? first_ : Step(i, n); });
            break;
        case gtEllipticFull:
            // An ellipse with radii of sqrt(2) times the half sides passes through the corners, as
            // 1/2 + 1/2 = 1; the extra pixel makes up for rounding.
            Ellipses(n, RoundInt(std::numbers::sqrt2 * cx) + 1, RoundInt(std::numbers::sqrt2 * cy) + 1);
            break;
        case gtEllipticFit:
            Fill(Rect(0, 0, w_, h_), last_);
            Ellipses(n, cx, cy);
            break;
        case gtMidBandHoriz:
        case gtMidBandVert: {
            const int32_t half = n / 2;
            // The colours rise to the middle and fall again: with n = 5, half is 2 and the bands
            // take steps 0, 1, 2, 1 and 0 of 2.
            Bands(
                n, kind == gtMidBandVert, [&](int32_t i) { return i <= half ? Step(i, half) : Step(n - 1 - i, half); });
            break;
        }
        case gtRadial: {
            // A single wedge would make the widening below divide by cos(pi / 2), which is
            // practically 0.
            if (n == 1) {
                Fill(Rect(0, 0, w_, h_), first_);
                break;
            }
            // Half the diagonal, the distance from the centre to a corner. With 4 wedges the wider
            // radius is this divided by cos(22.5 degrees), about 1.08 times as long, which puts
            // the middle of each chord on the radius.
            const double radius = RoundInt(0.5 * std::sqrt(double(w_) * w_ + double(h_) * h_));
            // The chords of few wedges lie inside the radius: wider wedges first cover the
            // corners, the wedges of the radius go on top.
            Wedges(n, radius / std::cos(std::numbers::pi / (2 * n)) + 1);
            Wedges(n, radius);
            break;
        }
        case gtDiagGrid: {
            // NrColors plays no part here, as the steps follow from the size. Every second row is
            // drawn, once from first to last colour in each half, then every second column over
            // the full height. For a height of 120, q is 30 and the rows are 0 to 60 and 59 to
            // 119.
            Fill(Rect(0, 0, w_, h_ / 2), first_);
            Fill(Rect(0, h_ / 2, w_, h_), last_);
            const int32_t q = h_ / 4;
            for (int32_t i = 0; i <= q; ++i)
                Line(0, 2 * i, w_, 2 * i, Step(i, q));
            for (int32_t i = 0; i <= q; ++i)
                Line(0, 2 * i + 2 * q - 1, w_, 2 * i + 2 * q - 1, Step(i, q));
            const int32_t p = w_ / 2;
            for (int32_t i = 0; i <= p; ++i)
                Line(2 * i, 0, 2 * i, h_, Step(i, p));
            break;
        }
        }
    }

private:
    TCanvas& c_;
    int32_t w_;
    int32_t h_;
    TColor first_;
    TColor last_;
};

}  // namespace

TCustomGradFill::TCustomGradFill(TComponent* AOwner, const orv::TWidgetSet* WidgetSet)
    : TGraphicControl(AOwner, WidgetSet)
{
    SetBounds(0, 0, 121, 121);
}

const TClassInfo& TCustomGradFill::StaticClassInfo()
{
    using C = TCustomGradFill;
    // clang-format off
    static const TClassInfo info(TClassBuilder<C>("TGradFill", TGraphicControl::StaticClassInfo())
        .Property("ColorFlipped", &C::ColorFlipped, &C::SetColorFlipped)
        .Color("ColorFirst", &C::ColorFirst, &C::SetColorFirst)
        .Color("ColorLast", &C::ColorLast, &C::SetColorLast)
        .Property("FillType", &C::FillType, &C::SeTGradType, TGradTypeNames).Default(gtHoriz)
        .Property("NrColors", &C::NrColors, &C::SetNrColors).Default(16)
        .Property("Align", &C::Align, &C::SetAlign, TAlignNames).Default(alNone)
        .Property("ParentShowHint", &C::ParentShowHint, &C::SetParentShowHint).Default(true)
        .Property("ShowHint", &C::ShowHint, &C::SetShowHint).Default(false).Stored(ShowHintStored<C>)
        .Property("Visible", &C::Visible, &C::SetVisible).Default(true)
        .Event("OnClick", InheritedEvent<C>(&TControl::OnClick))
        .Event("OnDblClick", InheritedEvent<C>(&TControl::OnDblClick))
        .Event("OnMouseDown", InheritedEvent<C>(&TControl::OnMouseDown))
        .Event("OnMouseMove", InheritedEvent<C>(&TControl::OnMouseMove))
        .Event("OnMouseUp", InheritedEvent<C>(&TControl::OnMouseUp))
        .Event("OnPaint", &C::OnPaint));
    // clang-format on
    return info;
}

void TCustomGradFill::SetNrColors(int32_t Value)
{
    nrColors_ = std::clamp(Value, 1, 255);
    Invalidate();
}

void TCustomGradFill::SeTGradType(TGradType Value)
{
    if (fillType_ == Value) return;
    fillType_ = Value;
    Invalidate();
}

void TCustomGradFill::SetColorFirst(TColor Value)
{
    colorFirst_ = Value;
    Invalidate();
}

void TCustomGradFill::SetColorLast(TColor Value)
{
    colorLast_ = Value;
    Invalidate();
}

void TCustomGradFill::SetColorFlipped(bool Value)
{
    // The swap acts on the colours stored at that moment. The class info lists the flag ahead of
    // both colours, so assignments in that order leave the colours as given.
    colorFlipped_ = Value;
    std::swap(colorFirst_, colorLast_);
    Invalidate();
}

void TCustomGradFill::Paint()
{
    std::unique_ptr<TBitmap> work = WidgetSet().NewBitmap();
    work->SetSize(PictureSide(Width()), PictureSide(Height()));
    TCanvas& canvas = Canvas();
    canvas.Pen().SetStyle(psSolid);
    canvas.Pen().SetMode(pmCopy);
    TCanvas& wc = work->Canvas();
    wc.Pen().SetStyle(psSolid);
    wc.Pen().SetMode(pmCopy);
    wc.Pen().SetWidth(1);
    wc.Brush().SetStyle(bsSolid);
    TGradientPainter painter(
        wc, Width(), Height(), WidgetSet().ColorToRGB(colorFirst_), WidgetSet().ColorToRGB(colorLast_));
    painter.Paint(fillType_, nrColors_);
    canvas.Draw(0, 0, *work);
    if (OnPaint) OnPaint(this);
}

}  // namespace orv
