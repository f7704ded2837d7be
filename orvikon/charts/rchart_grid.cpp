// The grid of the 2D chart's data area: lines or points at the scales' recorded ticks or at
// the spacings GridDx and GridDy, on linear and logarithmic axes, at most 1000 in all.
#include "orvikon/charts/rchart.h"

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

// A walk ends after this many lines or points.
constexpr int32_t kMaxGridMarks = 1000;

// A positive value as Mantissa x 10^Exponent with the mantissa rounded to a whole number
// 1..9; a mantissa that rounds to 10 moves to the next power.
struct TDecadeSplit {
    double Mantissa = 1;
    double Exponent = 0;
    double Power() const { return std::exp(Exponent * std::log(10.0)); }
};

TDecadeSplit SplitDecade(double Value)
{
    const double l = std::log(Value) / std::log(10.0);
    TDecadeSplit split;
    split.Exponent = std::floor(l);
    split.Mantissa = std::nearbyint(std::exp((l - split.Exponent) * std::log(10.0)));
    if (split.Mantissa >= 10) {
        split.Mantissa = 1;
        split.Exponent += 1;
    }
    return split;
}

// The smallest whole multiple of Code not below Low, also beyond the 32-bit range.
double FirstMultiple(double Low, double Code)
{
    return std::ceil(Low / Code) * Code;
}

}  // namespace

// The grid values of one axis: its bounds, log flag, spacing code and tick list.
class TCustomRChart::TGridPainter {
public:
    TGridPainter(const TTickPositions& Ticks, double Lo, double Hi, bool Log, double Code)
        : ticks_(Ticks), lo_(std::min(Lo, Hi)), hi_(std::max(Lo, Hi)), log_(Log), code_(Code),
          descending_(Ticks.Count > 0 && Ticks.Values[0] > Ticks.Values[static_cast<size_t>(Ticks.Count - 1)])
    {
    }

    double High() const { return hi_; }

    double First() const
    {
        if (code_ == 0) return ticks_.Count > 0 ? Tick(1) : lo_;
        if (!log_ || code_ > 0) return FirstMultiple(lo_, code_);
        if (code_ == -1) return std::pow(10.0, std::ceil(std::log10(lo_)));
        if (code_ == -2) {
            const TDecadeSplit s = SplitDecade(lo_);
            const double m = s.Mantissa <= 2 ? 2 : (s.Mantissa <= 5 ? 5 : 10);
            return m * s.Power();
        }
        if (code_ == -3) {
            const TDecadeSplit s = SplitDecade(lo_);
            return s.Mantissa * s.Power();
        }
        return lo_;
    }

    // The value after Current, the Index-th of the walk.
    double Next(int32_t Index, double Current) const
    {
        if (code_ == 0) return Index >= 1 && Index <= ticks_.Count ? Tick(Index) : hi_;
        if (log_ && code_ < 0) {
            if (code_ == -1) return 10 * Current;
            const TDecadeSplit s = SplitDecade(Current);
            if (code_ == -2) return (s.Mantissa == 1 ? 2 : (s.Mantissa == 2 ? 5 : 10)) * s.Power();
            return (s.Mantissa + 1) * s.Power();
        }
        return Current + std::fabs(code_);
    }

private:
    double Tick(int32_t Index) const
    {
        const int32_t at = descending_ ? ticks_.Count + 1 - Index : Index;
        return ticks_.Values[static_cast<size_t>(at - 1)];
    }

    const TTickPositions& ticks_;
    double lo_, hi_;
    bool log_;
    double code_;
    bool descending_;
};

void TCustomRChart::DrawGrid(TCanvas& Canvas, int32_t OffsetX, int32_t OffsetY)
{
    if (gridStyle_ == gsNone) return;
    const TGridPainter gx(
        tickPosX_, static_cast<double>(rangeLoX_), static_cast<double>(rangeHiX_), logScaleX_, gridDx_);
    const TGridPainter gy(
        tickPosY_, static_cast<double>(rangeLoY_), static_cast<double>(rangeHiY_), logScaleY_, gridDy_);
    Canvas.Pen().SetColor(gridColor_);
    auto point = [&](double X, double Y, int32_t& Px, int32_t& Py) {
        R2M(X, Y, Px, Py);
        Px += OffsetX - lRim_;
        Py += OffsetY - tRim_;
    };
    int32_t n = 0;
    // Walks one axis from its first value while below its upper bound and the cap; a walk
    // of columns without points also ends after the cap's number of values.
    auto walk = [&n](const TGridPainter& Axis, auto&& Mark) {
        double v = Axis.First();
        for (int32_t index = 2; v < Axis.High() && n < kMaxGridMarks && index <= kMaxGridMarks + 1; ++index) {
            Mark(v);
            v = Axis.Next(index, v);
        }
    };
    auto line = [&](double X1, double Y1, double X2, double Y2) {
        int32_t px = 0, py = 0;
        point(X1, Y1, px, py);
        Canvas.MoveTo(px, py);
        point(X2, Y2, px, py);
        Canvas.LineTo(px, py);
        ++n;
    };
    const double loX = static_cast<double>(rangeLoX_), hiX = static_cast<double>(rangeHiX_);
    const double loY = static_cast<double>(rangeLoY_), hiY = static_cast<double>(rangeHiY_);
    auto vertical = [&] { walk(gx, [&](double X) { line(X, loY, X, hiY); }); };
    auto horizontal = [&] { walk(gy, [&](double Y) { line(loX, Y, hiX, Y); }); };

    const bool dotted = gridStyle_ == gsHorizDotLines || gridStyle_ == gsVertDotLines || gridStyle_ == gsDotLines;
    if (gridStyle_ != gsPoints) Canvas.Pen().SetStyle(dotted ? psDot : psSolid);
    switch (gridStyle_) {
    case gsPoints:
        walk(gx, [&](double X) {
            walk(gy, [&](double Y) {
                int32_t px = 0, py = 0;
                point(X, Y, px, py);
                Canvas.SetPixel(px, py, gridColor_);
                ++n;
            });
        });
        break;
    case gsVertLines:
    case gsVertDotLines:
        vertical();
        break;
    case gsHorizLines:
    case gsHorizDotLines:
        horizontal();
        break;
    case gsLines:
    case gsDotLines:
        vertical();
        horizontal();
        break;
    case gsNone:
        break;
    }
    if (dotted) Canvas.Pen().SetStyle(psSolid);
}

}  // namespace orv
