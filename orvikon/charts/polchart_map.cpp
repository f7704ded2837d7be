// The polar chart's mapping between polar positions and pixels, and the extents of the
// items inside a polar window.
#include "orvikon/charts/polchart.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "orvikon/rtl/system.h"

namespace orv {

namespace {

constexpr long double kPi = std::numbers::pi_v<long double>;
constexpr long double kPixelLimit = 2147483647.0L;

// A pixel coordinate within +-(2^31 - 1), half to even; infinities and NaN go to a bound.
int32_t ToPixel(long double V)
{
    if (std::isnan(V)) return static_cast<int32_t>(kPixelLimit);
    return static_cast<int32_t>(Round(std::clamp(V, -kPixelLimit, kPixelLimit)));
}

}  // namespace

void TCustomPolChart::AdjustScaling()
{
    if (Loading()) return;
    const int32_t d = std::min(Width() - shadowWidth_, Height() - shadowWidth_);
    kx_ = static_cast<long double>(d) * magFactor_ / (static_cast<long double>(rangeHigh_) - rangeLow_) / 2;
    ky_ = kx_;
    x0_ = centerX_;
    y0_ = centerY_;
}

void TCustomPolChart::R2M(double rad, double phi, int32_t& X, int32_t& Y) const
{
    // Radii on the far side of the pole are drawn at the pole.
    if (rangeHigh_ > rangeLow_ ? rad < rangeLow_ : rad > rangeLow_) rad = rangeLow_;
    const long double a = (static_cast<long double>(phi) + angleOffset_) * angleFactor_;
    const long double r = static_cast<long double>(rad) - rangeLow_;
    const long double u = std::cos(a) * r;
    const long double v = std::sin(a) * r * rotSign_;
    X = ToPixel(kx_ * u + x0_);
    Y = ToPixel(ky_ * v + y0_);
}

void TCustomPolChart::M2R(int32_t X, int32_t Y, double& rad, double& phi) const
{
    // A chart area of no size has no scale: every pixel is the pole.
    if (kx_ == 0 || !std::isfinite(kx_)) {
        rad = rangeLow_;
        phi = 0;
        return;
    }
    const long double u = (X - x0_) / kx_;
    const long double v = (Y - y0_) / ky_;
    const long double dist = std::sqrt(u * u + v * v);
    const bool reversed = !(rangeHigh_ > rangeLow_);
    rad = static_cast<double>(reversed ? rangeLow_ - dist : rangeLow_ + dist);
    long double b;
    if (u == 0)
        b = v > 0 ? kPi / 2 : 3 * kPi / 2;
    else if (u < 0)
        b = std::atan(v / u) + kPi;
    else
        b = std::atan(v / u);
    long double p = rotSign_ * b / angleFactor_ - angleOffset_;
    if (rangeHigh_ < rangeLow_) p += kPi / angleFactor_;
    const long double turn = 2 * kPi / angleFactor_;
    // At most two turns up and one down, as the angles in use need.
    if (p < 0) p += turn;
    if (p < 0) p += turn;
    if (p > turn) p -= turn;
    phi = static_cast<double>(p);
}

void TCustomPolChart::FindMinMax(double RadLo, double PhiLo, double RadHi, double PhiHi, double& MinRad, double& MinPhi,
                                 double& MaxRad, double& MaxPhi) const
{
    MinRad = MinPhi = kMaxDouble;
    MaxRad = MaxPhi = -kMaxDouble;
    auto take = [&](double Rad, double Phi) {
        if (!(RadLo < Rad && Rad < RadHi && PhiLo < Phi && Phi < PhiHi)) return;
        MinRad = std::min(MinRad, Rad);
        MinPhi = std::min(MinPhi, Phi);
        MaxRad = std::max(MaxRad, Rad);
        MaxPhi = std::max(MaxPhi, Phi);
    };
    for (const TpcDrawCan* i = list_.First(); i->ItemType != tkNone; i = i->Next) {
        if (i->ItemType == tkMoveRelPix || i->ItemType == tkLineRelPix) continue;
        take(i->Rad1, i->Phi1);
        if (i->ItemType == tkLine || i->ItemType == tkRect || i->ItemType == tkRectFrame) take(i->Rad2(), i->Phi2());
    }
}

}  // namespace orv
