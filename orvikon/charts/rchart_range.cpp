// The chart's world-to-pixel mapping, the range bounds and their setters (minimum range,
// logarithmic axes, the isometric rule), the operations that set the whole range, the
// confinement box and the ring of the last 16 recorded ranges.
#include "orvikon/charts/rchart.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "orvikon/rtl/system.h"

namespace orv {

namespace {

// On a logarithmic axis a bound must be at least this, and a coordinate above it to be mapped.
constexpr long double kLogFloor = 1e-100L;

long double AxisUnit(long double V, bool Log)
{
    return Log ? std::log(V) : V;
}

bool Finite(long double V)
{
    return std::isfinite(V);
}

// Whether Lo..Hi is a range the mapping can use: finite, not collapsed, and positive on a
// logarithmic axis.
bool UsableAxis(long double Lo, long double Hi, bool Log)
{
    if (!Finite(Lo) || !Finite(Hi) || Lo == Hi) return false;
    return !Log || (Lo >= kLogFloor && Hi >= kLogFloor);
}

// The bound MinRange above (Up) or below Near, moved on by a few steps of the last digit
// where rounding left the two closer than MinRange, or MinRange is lost in Near's precision.
long double Apart(long double Near, double MinRange, bool Up)
{
    const long double toward =
        Up ? std::numeric_limits<long double>::infinity() : -std::numeric_limits<long double>::infinity();
    long double far = Up ? Near + MinRange : Near - MinRange;
    while (far == Near || std::fabs(far - Near) < MinRange)
        far = std::nextafter(far, toward);
    return far;
}

int32_t PixelOf(long double V)
{
    constexpr long double kLimit = 2147483647.0L;
    if (std::isnan(V)) return 0;
    // Halves go to the even neighbour: Round's result without its calls (the hot path of
    // drawing). The whole part is taken through a double, which is cheap and off by at
    // most one; the fraction left is exact within the clamp, so the sum rounds exactly.
    const long double v = std::clamp(V, -kLimit, kLimit);
    const auto whole = static_cast<int64_t>(static_cast<double>(v));
    const long double fraction = v - static_cast<long double>(whole);
    const bool odd = (whole & 1) != 0;
    int64_t pixel = whole;
    if (fraction > 0.5L || (fraction == 0.5L && odd))
        ++pixel;
    else if (fraction < -0.5L || (fraction == -0.5L && odd))
        --pixel;
    return static_cast<int32_t>(pixel);
}

}  // namespace

void TCustomRChart::AdjustScaling()
{
    if (Loading()) return;
    auto axis = [](int64_t Span,
                   int64_t Low,
                   int64_t High,
                   long double Lo,
                   long double Hi,
                   bool Log,
                   int32_t Size,
                   long double Sign) {
        long double uLo = AxisUnit(Lo, Log);
        long double uHi = AxisUnit(Hi, Log);
        long double den = uHi - uLo;
        // A zero or unusable denominator is taken as an area without extent.
        if (Span <= 0 || den == 0 || !Finite(den)) return TAxisMap{0, Size / 2.0L};
        return TAxisMap{Sign * Span / den, (Low * uHi - High * uLo) / den};
    };
    const int64_t w = Width(), h = Height();
    const int64_t wA = w - lRim_ - rRim_ - shadowWidth_;
    const int64_t hA = h - tRim_ - bRim_ - shadowWidth_;
    const int64_t xR = w - rRim_ - shadowWidth_;
    const int64_t yB = h - bRim_ - shadowWidth_;
    mapX_ = axis(wA, lRim_, xR, rangeLoX_, rangeHiX_, logScaleX_, Width(), 1);
    mapY_ = axis(hA, yB, tRim_, rangeLoY_, rangeHiY_, logScaleY_, Height(), -1);
}

void TCustomRChart::R2M(double X, double Y, int32_t& XPix, int32_t& YPix) const
{
    if (!logScaleX_)
        XPix = PixelOf(mapX_.Factor * X + mapX_.Offset);
    else if (X > kLogFloor)
        XPix = PixelOf(mapX_.Factor * std::log(static_cast<long double>(X)) + mapX_.Offset);
    else
        XPix = rangeLoX_ <= rangeHiX_ ? 0 : Width();
    if (!logScaleY_)
        YPix = PixelOf(mapY_.Factor * Y + mapY_.Offset);
    else if (Y > kLogFloor)
        YPix = PixelOf(mapY_.Factor * std::log(static_cast<long double>(Y)) + mapY_.Offset);
    else
        YPix = rangeLoY_ <= rangeHiY_ ? Height() : 0;
}

void TCustomRChart::M2R(int32_t XPix, int32_t YPix, double& X, double& Y) const
{
    // Without an extent every pixel stands for the low bound.
    auto world = [](const TAxisMap& Map, int32_t Pix, bool Log, long double Lo) {
        if (Map.Factor == 0) return static_cast<double>(Lo);
        long double u = (Pix - Map.Offset) / Map.Factor;
        return static_cast<double>(Log ? std::exp(u) : u);
    };
    X = world(mapX_, XPix, logScaleX_, rangeLoX_);
    Y = world(mapY_, YPix, logScaleY_, rangeLoY_);
}

bool TCustomRChart::IsometricHeight(int32_t AWidth, int32_t AHeight, long double& H) const
{
    const int64_t wA1 = int64_t{AWidth} - lRim_ - rRim_ - shadowWidth_ + 1;
    const int64_t hA1 = int64_t{AHeight} - tRim_ - bRim_ - shadowWidth_ + 1;
    if (wA1 <= 0 || hA1 <= 0 || aspectX_ <= 0 || aspectY_ <= 0) return false;
    // One division of whole numbers, so a span of whole units gives the exact quotient.
    H = (rangeHiX_ - rangeLoX_) * (hA1 * aspectY_) / (wA1 * aspectX_);
    return Finite(H) && H != 0;
}

void TCustomRChart::IsometricStep()
{
    IsometricStep(Width(), Height());
}

void TCustomRChart::IsometricStep(int32_t AWidth, int32_t AHeight)
{
    long double h;
    if (IsometricHeight(AWidth, AHeight, h)) SetHighY(rangeLoY_ + h, AWidth, AHeight);
}

bool TCustomRChart::SetBound(long double& Bound, long double& Other, long double Value, double MinRange, bool Log,
                             bool High)
{
    // While loading the log flag may come before the bounds: Loaded checks it.
    Log = Log && !Loading();
    if (!Finite(Value) || (Log && Value < kLogFloor)) return false;
    long double bound = Value, other = Other;
    // A bound too close to the other one pushes it away by the minimum range.
    if (std::fabs(Other - Value) < MinRange) other = Apart(Value, MinRange, !High);
    if (!UsableAxis(High ? other : bound, High ? bound : other, Log)) return false;
    Bound = bound;
    Other = other;
    return true;
}

void TCustomRChart::BoundChanged(bool Stored, bool Isometric)
{
    if (Stored && !Loading()) {
        if (Isometric && isometric_) IsometricStep();
        ZoomStateOnStack();
    }
    AdjustScaling();
    RepaintIfDue();
}

void TCustomRChart::SetRangeLoX(long double Value)
{
    BoundChanged(SetBound(rangeLoX_, rangeHiX_, Value, minRangeX_, logScaleX_, false), true);
}

void TCustomRChart::SetRangeHiX(long double Value)
{
    BoundChanged(SetBound(rangeHiX_, rangeLoX_, Value, minRangeX_, logScaleX_, true), true);
}

void TCustomRChart::SetRangeLoY(long double Value)
{
    BoundChanged(SetBound(rangeLoY_, rangeHiY_, Value, minRangeY_, logScaleY_, false), true);
}

void TCustomRChart::SetRangeHiY(long double Value)
{
    SetHighY(Value, Width(), Height());
}

void TCustomRChart::SetHighY(long double Value, int32_t AWidth, int32_t AHeight)
{
    long double h;
    bool stored;
    // Under the isometric rule the low bound follows at the isometric height instead of
    // being pushed away by the minimum range.
    if (isometric_ && !Loading() && IsometricHeight(AWidth, AHeight, h) && Finite(Value) &&
        UsableAxis(Value - h, Value, logScaleY_)) {
        rangeHiY_ = Value;
        rangeLoY_ = Value - h;
        stored = true;
    } else {
        stored = SetBound(rangeHiY_, rangeLoY_, Value, minRangeY_, logScaleY_, true);
    }
    BoundChanged(stored, false);
}

bool TCustomRChart::WidenToMinRange(long double& Lo, long double& Hi, double MinRange, bool Log)
{
    if (std::fabs(Hi - Lo) >= MinRange && Hi != Lo) return false;
    long double lo = (Lo + Hi) / 2 - MinRange / 2.0L;
    // A logarithmic axis keeps its low bound where the mapping can take it; while loading
    // the flag may come before the bounds, and Loaded checks it.
    if (Log && !Loading() && lo < kLogFloor) lo = kLogFloor;
    Lo = lo;
    Hi = Apart(lo, MinRange, true);
    return true;
}

void TCustomRChart::SetMinRangeX(double Value)
{
    if (!(Value > 1e-100) || !std::isfinite(Value)) return;
    minRangeX_ = Value;
    if (WidenToMinRange(rangeLoX_, rangeHiX_, Value, logScaleX_)) BoundChanged(true, true);
}

void TCustomRChart::SetMinRangeY(double Value)
{
    if (!(Value > 1e-100) || !std::isfinite(Value)) return;
    minRangeY_ = Value;
    if (WidenToMinRange(rangeLoY_, rangeHiY_, Value, logScaleY_)) BoundChanged(true, true);
}

bool TCustomRChart::LogAllowed(long double Lo, long double Hi, FigType Labels)
{
    return Lo >= kLogFloor && Hi >= kLogFloor && Labels != ftDateTime;
}

void TCustomRChart::SetLogScaleX(bool Value)
{
    // While loading the bounds may still come: Loaded checks the flag.
    if (!Value || Loading() || LogAllowed(rangeLoX_, rangeHiX_, xLabelType_)) logScaleX_ = Value;
    AdjustScaling();
    RepaintIfDue();
}

void TCustomRChart::SetLogScaleY(bool Value)
{
    // While loading the bounds may still come: Loaded checks the flag.
    if (!Value || Loading() || LogAllowed(rangeLoY_, rangeHiY_, yLabelType_)) logScaleY_ = Value;
    AdjustScaling();
    RepaintIfDue();
}

void TCustomRChart::SetIsometric(bool Value)
{
    isometric_ = Value;
    if (!Value || Loading()) return;
    IsometricStep();
    ZoomStateOnStack();
    RepaintIfDue();
}

void TCustomRChart::SetRange(long double LoX, long double LoY, long double HiX, long double HiY)
{
    if (!Finite(LoX) || !Finite(LoY) || !Finite(HiX) || !Finite(HiY)) return;
    // Equal bounds are widened about their value; rounding must not leave the span short of
    // the minimum, or ForceRange would keep the old axis.
    auto widen = [](long double& Lo, long double& Hi, double MinRange) {
        if (Lo != Hi) return;
        Lo -= MinRange / 2;
        Hi = Apart(Lo, MinRange, true);
    };
    widen(LoX, HiX, minRangeX_);
    widen(LoY, HiY, minRangeY_);
    long double h;
    if (isometric_) {
        std::swap(LoX, rangeLoX_);
        std::swap(HiX, rangeHiX_);
        bool rule = IsometricHeight(Width(), Height(), h);
        std::swap(LoX, rangeLoX_);
        std::swap(HiX, rangeHiX_);
        if (rule) HiY = LoY + h;
    }
    ForceRange(LoX, LoY, HiX, HiY, true, false);
    RepaintIfDue();
}

void TCustomRChart::ForceRange(long double LoX, long double LoY, long double HiX, long double HiY, bool RecordZoom,
                               bool Confine)
{
    const bool boxOn = confine_[0] != 0 || confine_[1] != 0 || confine_[2] != 0 || confine_[3] != 0;
    if (Confine && boxOn) {
        // Each test sees the values the tests before it left; a pan keeps the width.
        auto confine = [](long double& Lo, long double& Hi, long double Low, long double High, bool Panning) {
            const long double d = Hi - Lo;
            if (Lo < Low) {
                Lo = Low;
                if (Panning) Hi = Lo + d;
            }
            if (Lo > High) {
                Lo = High;
                if (Panning) Hi = Lo + d;
            }
            if (Hi < Low) {
                Hi = Low;
                if (Panning) Lo = Hi - d;
            }
            if (Hi > High) {
                Hi = High;
                if (Panning) Lo = Hi - d;
            }
        };
        confine(LoX, HiX, confine_[0], confine_[2], mouseAction_ == maPan || mouseAction_ == maPanHoriz);
        confine(LoY, HiY, confine_[1], confine_[3], mouseAction_ == maPan || mouseAction_ == maPanVert);
    }
    auto take =
        [](long double& RangeLo, long double& RangeHi, long double Lo, long double Hi, double MinRange, bool Log) {
            if (!Finite(Lo) || !Finite(Hi) || std::fabs(Hi - Lo) < MinRange) return false;
            const bool takeLo = !Log || Lo >= kLogFloor, takeHi = !Log || Hi >= kLogFloor;
            const long double lo = takeLo ? Lo : RangeLo, hi = takeHi ? Hi : RangeHi;
            // One bound taken on a logarithmic axis may meet the other: the axis stays.
            if (!(takeLo || takeHi) || !UsableAxis(lo, hi, Log)) return false;
            RangeLo = lo;
            RangeHi = hi;
            return true;
        };
    bool tookX = take(rangeLoX_, rangeHiX_, LoX, HiX, minRangeX_, logScaleX_);
    bool tookY = take(rangeLoY_, rangeHiY_, LoY, HiY, minRangeY_, logScaleY_);
    if (RecordZoom && (tookX || tookY)) ZoomStateOnStack();
    AdjustScaling();
}

void TCustomRChart::AutoRange(double Margin)
{
    double loX, loY, hiX, hiY;
    LLCalcExtents(list_->First(), Margin, loX, loY, hiX, hiY);
    long double hiYRule = hiY;
    long double h;
    if (isometric_) {
        long double oldLo = rangeLoX_, oldHi = rangeHiX_;
        rangeLoX_ = loX;
        rangeHiX_ = hiX;
        if (IsometricHeight(Width(), Height(), h)) hiYRule = loY + h;
        rangeLoX_ = oldLo;
        rangeHiX_ = oldHi;
    }
    ForceRange(loX, loY, hiX, hiYRule, true, false);
    RepaintIfDue();
}

void TCustomRChart::ConfineZoomRange(double LoX, double LoY, double HiX, double HiY)
{
    if (!std::isfinite(LoX) || !std::isfinite(LoY) || !std::isfinite(HiX) || !std::isfinite(HiY)) return;
    confine_ = {LoX, LoY, HiX, HiY};
}

void TCustomRChart::ZoomStateOnStack()
{
    if (Loading()) return;
    zoomRing_[zoomWrite_ - 1] = TRectDouble{static_cast<double>(rangeLoX_),
                                            static_cast<double>(rangeHiY_),
                                            static_cast<double>(rangeHiX_),
                                            static_cast<double>(rangeLoY_)};
    zoomWrite_ = zoomWrite_ % 16 + 1;
}

void TCustomRChart::ClearZoomHistory()
{
    zoomRing_.fill(TRectDouble{});
    zoomWrite_ = 1;
    ZoomStateOnStack();
}

int32_t TCustomRChart::ZoomIndex(int32_t Offset) const
{
    if (Offset < -15 || Offset > 0) return 0;
    int32_t i = Offset + zoomWrite_ - 1;
    return i < 1 ? i + 16 : i;
}

void TCustomRChart::ZoomHistory(int32_t Offset)
{
    const int32_t i = ZoomIndex(Offset);
    if (i == 0) return;
    const TRectDouble& e = zoomRing_[i - 1];
    if (e.left == 0 && e.top == 0 && e.right == 0 && e.bottom == 0) return;  // an empty entry
    ForceRange(e.left, e.bottom, e.right, e.top, false, false);
    Paint();
}

TRectDouble TCustomRChart::GetZoomStackEntry(int32_t Offset) const
{
    const int32_t i = ZoomIndex(Offset);
    return i == 0 ? TRectDouble{} : zoomRing_[i - 1];
}

void TCustomRChart::FindMinMax(double X1, double Y1, double X2, double Y2, double& MinX, double& MinY, double& MaxX,
                               double& MaxY) const
{
    MinX = MinY = RcMaxDouble;
    MaxX = MaxY = -RcMaxDouble;
    auto point = [&](double X, double Y) {
        if (!(X1 < X && X < X2 && Y1 < Y && Y < Y2)) return;
        MinX = std::min(MinX, X);
        MinY = std::min(MinY, Y);
        MaxX = std::max(MaxX, X);
        MaxY = std::max(MaxY, Y);
    };
    for (const TDrawCan* i = list_->First(); i->ItemType != tkNone; i = i->Next) {
        if (i->ItemType == tkMoveRelPix || i->ItemType == tkLineRelPix) continue;
        point(i->X1, i->Y1);
        if (HasSecondPoint(i->ItemType)) point(i->X2, i->Y2);
    }
}

}  // namespace orv
