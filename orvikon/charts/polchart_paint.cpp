// The polar chart's picture: the paint sequence over the chart, data and overlay pictures,
// the background with its shadow, the chart area, and the grid of rays and circles with
// the angle and radius scales.
#include "orvikon/charts/polchart.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

#include "orvikon/charts/chartpass.h"
#include "orvikon/foundation/math1.h"
#include "orvikon/framework/screen.h"
#include "orvikon/framework/widgetset.h"
#include "orvikon/rtl/system.h"

namespace orv {

namespace {

// Builds the polar chart in layers. Paint has the window background and shadow drawn on the chart
// picture, then the grid and items on the data picture, copies the second onto the first and hands
// the result to DrawFinish. ConstructChartBmp runs before the data pass because it ends by
// refreshing the scaling that the later drawing relies on. DrawPolarGrid computes around the
// centre in 64-bit integers and long double and narrows to pixel coordinates only where a canvas
// or handler receives them.
constexpr long double kPi = std::numbers::pi_v<long double>;
int32_t Pixel(long double V)
{
    // NaN compares false with both bounds, so std::clamp would hand it on to Round unchanged.
    if (std::isnan(V)) return PixelCoordLimit;
    // The bound of 1e18 lies below the 64-bit integer maximum of about 9.2e18, so the rounded
    // value fits before ClampPixel narrows it.
    return ClampPixel(Round(std::clamp<long double>(V, -1e18L, 1e18L)));
}

// An angle label as a multiple of pi, "p" standing for pi in the Symbol face.
std::string MultiPiText(int32_t Step, int32_t I)
{
    // The general branch would append "p" to a zero numerator.
    if (I == 0) return "0";
    switch (Step) {
    // 180 / 120 truncates to 1, so the general branch would give "p" and "2p" for the two rays at
    // 120 and 240 degrees.
    case 120:
        return I == 1 ? "2p/3" : "4p/3";
    case 180:
        return "p";
    default:
        break;
    }
    // For a step of 30 the fourth ray starts as 4/6, is reduced to 2/3 and reads "2p/3"; for a
    // step of 90 the second is 2/2 and reads just "p".
    int32_t num = I, den = 180 / Step;
    CancelFraction(num, den);
    std::string s = num != 1 ? std::to_string(num) : std::string();
    s += 'p';
    if (den != 1) s += '/' + std::to_string(den);
    return s;
}

}  // namespace

void TCustomPolChart::Paint()
{
    // In the designer a hidden chart is painted too; while loading nothing is painted.
    if (Loading() || !(Visible() || Designing())) return;
    ConstructChartBmp(chartBmp_->Canvas());
    TCanvas& data = dataBmp_->Canvas();
    // InitGraf resizes the data picture and covers it with the chart colour, so the pass that
    // follows has to start at the first item of the list.
    InitGraf(data, 0, 0);
    ConstructDataBmp(data, 0, 0, false, list_.First());
    // The shadow stays visible right of and below the data picture.
    chartBmp_->Canvas().Draw(0, 0, *dataBmp_);
    DrawFinish(0, 0, *chartBmp_);
}

// Sizes chartBmp_ but draws on the canvas it is given; Paint passes that picture's own canvas, so
// the two agree.
void TCustomPolChart::ConstructChartBmp(TCanvas& Canvas)
{
    chartBmp_->SetSize(PictureSide(Width()), PictureSide(Height()));
    // Pen and brush share one colour, so the rectangle shows no outline of its own.
    PlainPenAndBrush(Canvas, windColor_, windColor_);
    Canvas.Rectangle(0, 0, Width(), Height());
    if (shadowWidth_ > 0)
        DrawShadowBands(Canvas,
                        chartBmp_->Width(),
                        chartBmp_->Height(),
                        shadowWidth_,
                        shadowStyle_ == ssFlying,
                        shadowColor_,
                        shadowBakColor_);
    AdjustScaling();
}

void TCustomPolChart::InitGraf(TCanvas& Canvas, int32_t X, int32_t Y)
{
    // On paper the area has no extra pixel for the outline.
    SizeDataBitmap(Canvas.DeviceKind() == dkPrinter ? 0 : 1);
    PlainPenAndBrush(Canvas, clBlack, chartColor_);
    // The sums are formed in 64 bits, so a large offset cannot overflow before ClampPixel limits
    // it.
    Canvas.Rectangle(X, Y, ClampPixel(int64_t{X} + dataBmp_->Width()), ClampPixel(int64_t{Y} + dataBmp_->Height()));
}

// Draws rays with their angle labels first, then circles, then radius labels, so the later parts
// lie on top. C is a reference to the caller's pointer: ConstructDataBmp goes on drawing on
// whatever canvas it holds afterwards.
void TCustomPolChart::DrawPolarGrid(TCanvas*& C)
{
    C->Pen().SetColor(gridColor_);
    C->Pen().SetStyle(psSolid);
    const bool rays = gridStyleAng_ != gsAngNone;
    if (gridStyleAng_ == gsAngDots) C->Pen().SetStyle(psDot);
    C->Font().SetColor(scaleColor_);
    // On a VCL printer canvas the size is assigned while the font counts in screen resolution, and
    // the printer's resolution is set after it.
    if (C->DeviceKind() == dkPrinter && WidgetSet().Edition() == edVcl) {
        TFont& f = C->Font();
        f.SetPixelsPerInch(Screen().PixelsPerInch());
        f.SetSize(Font()->Size());
        f.SetPixelsPerInch(C->GetDeviceCaps(LOGPIXELSY));
    }
    // Half of the shorter side without the shadow, times magFactor_. A 300 by 200 chart with a
    // shadow of 4 and a factor of 0.8 gives 196 * 0.8 / 2 = 78.4, so 78 pixels.
    const int64_t R =
        Round(static_cast<long double>(std::min(Width() - shadowWidth_, Height() - shadowWidth_)) * magFactor_ / 2);
    const int64_t cx = centerX_, cy = centerY_;
    // A spacing of 30 degrees gives 12 rays; the spacing must not be zero.
    const int32_t n = static_cast<int32_t>(Round(360.0L / angleBtwRays_));

    // The handler runs before the text is measured and gets it as a modifiable string; a label
    // whose text is empty afterwards is not drawn.
    auto announce = [&](TpcScaleKind Kind, std::string& Text, int64_t X, int64_t Y) {
        if (OnBeforeDrawScaleLabel) OnBeforeDrawScaleLabel(this, C, Kind, Text, ClampPixel(X), ClampPixel(Y));
    };

    for (int32_t i = 0; i < n; ++i) {
        const long double a = 2 * kPi * i / n + angleOffset_ * angleFactor_;
        const long double ca = std::cos(a), sa = std::sin(a);
        if (rays) {
            C->MoveTo(ClampPixel(cx), ClampPixel(cy));
            // Rows grow downwards, so a rotSign_ of -1 puts the ray at pi/2 above the centre and
            // +1 puts it below.
            C->LineTo(Pixel(cx + Round(R * ca)), Pixel(cy + Round(rotSign_ * R * sa)));
        }
        std::string text;
        switch (labelModeAng_) {
        case almNone:
            // Continues the loop over the rays, so the ray itself is drawn but no label is
            // announced.
            continue;
        case almDegrees:
            text = std::to_string(int64_t{angleBtwRays_} * i);
            break;
        case almRadians:
            text = RCSpecStrf(static_cast<double>(angleBtwRays_ * i / 180.0L * kPi), 1, decPlacePhi_);
            break;
        case almMultiPi:
            text = MultiPiText(angleBtwRays_, i);
            break;
        }
        // The face is changed before the handler and TextExtent, so the text is measured in the
        // font it is drawn in, and put back below for the labels that follow.
        const std::string face = C->Font().Name();
        if (labelModeAng_ == almMultiPi) C->Font().SetName("Symbol");
        announce(sckPhi, text, cx + Round(ca * (R + 6)), cy + Round(sa * rotSign_ * (R + 3)));
        if (!text.empty()) {
            const TSize e = C->TextExtent(text);
            // Half the text size is added to the distance so that the label clears the circle. At
            // angle 0 with R = 80 and a width of 20 the middle lies at cx + 96 and the text starts
            // at cx + 86.
            const int64_t x = cx + Round(ca * (R + 6 + e.cx / 2));
            const int64_t y = cy + Round(sa * (R + 3 + e.cy / 2) * rotSign_);
            C->TextOut(ClampPixel(x - e.cx / 2), ClampPixel(y - e.cy / 2), text);
        }
        if (labelModeAng_ == almMultiPi) C->Font().SetName(face);
    }

    // Circles: the outer one, then four inner ones at fifths of the radius.
    const bool outerDots = gridStyleRad_ == gsRadOuterDots || gridStyleRad_ == gsRadBothDots;
    const bool outer = outerDots || gridStyleRad_ == gsRadOuterSolid || gridStyleRad_ == gsRadBothSolid ||
                       gridStyleRad_ == gsRadBothMixed;
    C->Brush().SetStyle(bsClear);
    C->Pen().SetStyle(outerDots ? psDot : psSolid);
    // The right and bottom sides of an ellipse's box are exclusive; the +1 makes the circle reach
    // cx + R and cy + R.
    if (outer) C->Ellipse(ClampPixel(cx - R), ClampPixel(cy - R), ClampPixel(cx + R + 1), ClampPixel(cy + R + 1));
    const bool inner =
        gridStyleRad_ == gsRadBothDots || gridStyleRad_ == gsRadBothMixed || gridStyleRad_ == gsRadBothSolid;
    C->Brush().SetStyle(bsClear);
    C->Pen().SetStyle(gridStyleRad_ == gsRadBothSolid ? psSolid : psDot);
    if (!inner) C->Pen().SetStyle(psSolid);

    // Axis offset, alignment factor and text offset of the radius labels.
    int64_t ax = 0, t = 0, f = 1;
    // The factor f says how many half widths the text moves left: 2 ends it at the anchor, 1
    // centres it, 0 starts it there. With R = 80 the left axis lies at cx - 96, and a label 20
    // wide runs from cx - 122 to cx - 102.
    if (labelModeRad_ == rlmVertLeft) {
        ax = -Round(1.2L * R);
        f = 2;
        t = -6;
    } else if (labelModeRad_ == rlmVertRight) {
        ax = Round(1.2L * R);
        f = 0;
        t = 6;
    }
    const bool radLabels = labelModeRad_ != rlmNone;
    // The handler is told a position before the current text is measured, so the height of the
    // previous label serves as the estimate; it is 0 for the first.
    int64_t lastH = 0;
    C->Brush().SetStyle(bsSolid);
    // Positive k lies above the centre and negative below, so each value except the one at the
    // centre is labelled twice. For a range of 0 to 10, k = 3 and k = -3 both give 6.
    for (int32_t k = 4; k >= -4; --k) {
        const long double kr = static_cast<long double>(k) * R / 5;
        if (inner && k >= 1) {
            // The label of the previous round left a solid brush, which would fill this circle and
            // hide the grid inside it.
            C->Brush().SetStyle(bsClear);
            C->Ellipse(Pixel(cx - kr), Pixel(cy - kr), Pixel(cx + kr + 1), Pixel(cy + kr + 1));
        }
        if (!radLabels) continue;
        C->Brush().SetColor(chartColor_);
        C->Brush().SetStyle(bsSolid);
        const double value = rangeLow_ + (rangeHigh_ - rangeLow_) / 5 * std::abs(k);
        std::string text = RCSpecStrf(value, 1, decPlaceRad_);
        announce(sckRad, text, cx + ax + t, Round(cy - kr - lastH / 2.0L));
        if (text.empty()) continue;
        const TSize e = C->TextExtent(text);
        lastH = e.cy;
        C->TextOut(ClampPixel(cx - (e.cx * f) / 2 + ax + t), Pixel(cy - kr - e.cy / 2.0L), text);
    }

    C->Brush().SetStyle(bsClear);
    if (radLabels) {
        C->Brush().SetColor(chartColor_);
        C->Brush().SetStyle(bsSolid);
        // Centred labels inside the circle when the angle labels sit at its top and bottom.
        const bool inside = labelModeRad_ == rlmVertCenter && labelModeAng_ != almNone;
        // The two labels on the outer circle take rangeHigh_ itself and not a multiple of a fifth.
        for (const bool top : {true, false}) {
            std::string text = RCSpecStrf(rangeHigh_, 1, decPlaceRad_);
            announce(sckRad, text, cx + ax + t, top ? cy - R : cy + R);
            if (text.empty()) continue;
            const TSize e = C->TextExtent(text);
            int64_t y;
            if (inside)
                y = top ? cy - R + 1 : cy + R - e.cy - 1;
            else
                y = Round((top ? cy - R : cy + R) - e.cy / 2.0L);
            C->TextOut(ClampPixel(cx - (e.cx * f) / 2 + ax + t), ClampPixel(y), text);
        }
    }

    if (labelModeRad_ == rlmVertLeft || labelModeRad_ == rlmVertRight) {
        C->Pen().SetStyle(psSolid);
        C->Pen().SetColor(gridColor_);
        const int32_t x = ClampPixel(cx + ax);
        // The ticks point away from the chart, to the side where the labels stand.
        const int32_t tick = labelModeRad_ == rlmVertRight ? 4 : -4;
        C->MoveTo(x, ClampPixel(cy + R));
        C->LineTo(x, ClampPixel(cy - R));
        // Eleven ticks at fifths of the radius, matching the nine labels of the loop above and the
        // two outer ones.
        for (int32_t j = -5; j <= 5; ++j) {
            const int32_t y = Pixel(cy - static_cast<long double>(j) * R / 5);
            C->MoveTo(x, y);
            C->LineTo(x + tick, y);
        }
    }
}

}  // namespace orv
