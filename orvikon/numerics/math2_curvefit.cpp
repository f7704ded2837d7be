// The accumulating curve fitter and its cubic spline.
#include "orvikon/numerics/math2.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "orvikon/foundation/univconst.h"
#include "orvikon/numerics/matrix.h"
#include "orvikon/numerics/vector.h"

namespace orv {

namespace {

constexpr int32_t kStoreStep = 1000;
constexpr long double kTiny = 1e-30L;
constexpr int kMaxPolyOrder = 8;

// The ratio of two sums, with the fits' rule for a zero denominator.
double Quality(long double num, long double den)
{
    return den == 0 ? 1.0 : static_cast<double>(num / den);
}

// The least-squares line v = K0 + K1 u through N pairs given by their sums of u, u^2, v,
// u v and v^2, with its fit quality; all three stay 0 when N < 2 or all u are equal.
void FitLine(long double N, long double Su, long double Suu, long double Sv, long double Suv, long double Svv,
             double& K0, double& K1, double& FitQual)
{
    K0 = K1 = FitQual = 0;
    const long double den = N * Suu - Su * Su;
    if (N < 2 || den == 0) return;
    const long double k0 = (Suu * Sv - Su * Suv) / den, k1 = (N * Suv - Su * Sv) / den;
    K0 = static_cast<double>(k0);
    K1 = static_cast<double>(k1);
    const long double m = Sv * Sv / N;
    FitQual = Quality(k0 * Sv + k1 * Suv - m, Svv - m);
}

}  // namespace

// The running sums, held in 80-bit precision while they accumulate. The logarithmic fits
// use only the pairs whose logarithm exists, so they keep their own counts and x or y sums.
struct TCurveFit::Sums {
    long double x = 0, y = 0, xx = 0, yy = 0, diff = 0, diff2 = 0, xy = 0, x2y = 0, x3 = 0, x4 = 0;
    long double ry = 0, ry2 = 0, xRy = 0, yRx = 0, rx = 0, rx2 = 0;
    long double lx = 0, lx2 = 0, yLx = 0, ly = 0, ly2 = 0, xLy = 0, x2Ly = 0;
    // Over the pairs with x > 0 (the ln x fits) and with y > 0 (the ln y fits).
    long double nLx = 0, yOfLx = 0, yyOfLx = 0;
    long double nLy = 0, xOfLy = 0, xxOfLy = 0, x3OfLy = 0, x4OfLy = 0;
};

TCurveFit::TCurveFit()
    : sums_(std::make_unique<Sums>()), powerSums_(std::make_unique<TVector>(18)),
      momentSums_(std::make_unique<TVector>(9)), data_(std::make_unique<TMatrix>(2, kStoreStep))
{
    Init();
}

TCurveFit::~TCurveFit() = default;

void TCurveFit::Init()
{
    *sums_ = Sums{};
    numData_ = 0;
    powerSums_->Fill(0);
    momentSums_->Fill(0);
    data_->Fill(0);
    splineValid_ = false;
}

void TCurveFit::Accumulate(double X, double Y)
{
    Sums& s = *sums_;
    const long double x = X, y = Y;
    s.x += x;
    s.y += y;
    s.xx += x * x;
    s.yy += y * y;
    s.diff += x - y;
    s.diff2 += (x - y) * (x - y);
    s.xy += x * y;
    s.x2y += x * x * y;
    s.x3 += x * x * x;
    s.x4 += x * x * x * x;
    // Reciprocals of values near 0 are replaced by MaxReal.
    const long double ry = std::fabs(y) <= kTiny ? MaxReal : 1 / y;
    const long double rx = std::fabs(x) <= kTiny ? MaxReal : 1 / x;
    s.ry += ry;
    s.ry2 += ry * ry;
    s.xRy += x * ry;
    s.rx += rx;
    s.rx2 += rx * rx;
    s.yRx += y * rx;
    if (x > 0) {
        const long double l = std::log(x);
        s.lx += l;
        s.lx2 += l * l;
        s.yLx += y * l;
        s.nLx += 1;
        s.yOfLx += y;
        s.yyOfLx += y * y;
    }
    if (y > 0) {
        const long double l = std::log(y);
        s.ly += l;
        s.ly2 += l * l;
        s.xLy += x * l;
        s.x2Ly += x * x * l;
        s.nLy += 1;
        s.xOfLy += x;
        s.xxOfLy += x * x;
        s.x3OfLy += x * x * x;
        s.x4OfLy += x * x * x * x;
    }
    long double p = 1;
    for (int32_t k = 1; k <= 18; ++k) {
        powerSums_->SetVal(k, static_cast<double>(powerSums_->GetVal(k) + p));
        if (k <= 9) momentSums_->SetVal(k, static_cast<double>(momentSums_->GetVal(k) + p * y));
        p *= x;
    }
}

void TCurveFit::EnterStatValue(double X, double Y)
{
    Accumulate(X, Y);
    ++numData_;
    if (data_->NrRows() < numData_ && !data_->Resize(2, data_->NrRows() + kStoreStep))
        throw EORVMatrixError("not enough memory on heap");
    data_->SetVal(1, numData_, X);
    data_->SetVal(2, numData_, Y);
    splineValid_ = false;
}

void TCurveFit::RemoveStatValue(int32_t Ix)
{
    splineValid_ = false;
    if (Ix < 1 || Ix > numData_) return;
    for (int32_t r = Ix; r < numData_; ++r) {
        data_->SetVal(1, r, data_->GetVal(1, r + 1));
        data_->SetVal(2, r, data_->GetVal(2, r + 1));
    }
    --numData_;
    // Recomputed rather than subtracted: taking a tiny x or y back out of the reciprocal
    // sums would cancel them away.
    *sums_ = Sums{};
    powerSums_->Fill(0);
    momentSums_->Fill(0);
    for (int32_t r = 1; r <= numData_; ++r)
        Accumulate(data_->GetVal(1, r), data_->GetVal(2, r));
}

double TCurveFit::GetDataX(int32_t Ix) const
{
    return Ix >= 1 && Ix <= numData_ ? data_->GetVal(1, Ix) : 0;
}

double TCurveFit::GetDataY(int32_t Ix) const
{
    return Ix >= 1 && Ix <= numData_ ? data_->GetVal(2, Ix) : 0;
}

double TCurveFit::GetMeanX() const
{
    return numData_ > 0 ? static_cast<double>(sums_->x / numData_) : 0;
}
double TCurveFit::GetMeanY() const
{
    return numData_ > 0 ? static_cast<double>(sums_->y / numData_) : 0;
}
double TCurveFit::GetMeanDiff() const
{
    return numData_ > 0 ? static_cast<double>(sums_->diff / numData_) : 0;
}

namespace {

double StdDev(long double s, long double ss, int32_t n)
{
    if (n < 3) return 0;
    return static_cast<double>(std::sqrt(std::fabs((ss - s * s / n) / (n - 1))));
}

}  // namespace

double TCurveFit::GetStdDevX() const
{
    return StdDev(sums_->x, sums_->xx, numData_);
}
double TCurveFit::GetStdDevY() const
{
    return StdDev(sums_->y, sums_->yy, numData_);
}
double TCurveFit::GetStdDevDiff() const
{
    return StdDev(sums_->diff, sums_->diff2, numData_);
}

double TCurveFit::GetRxy() const
{
    const Sums& s = *sums_;
    const int32_t n = numData_;
    if (n < 3 || s.xx <= 0 || s.yy <= 0) return 0;
    const long double sxx = s.xx - s.x * s.x / n, syy = s.yy - s.y * s.y / n;
    if (sxx == 0 || syy == 0) return 0;
    return static_cast<double>((s.xy - s.x * s.y / n) / std::sqrt(std::fabs(sxx * syy)));
}

void TCurveFit::CalcStatistics(int32_t& NumData, double& MeanX, double& MeanY, double& StdDevX, double& StdDevY,
                               double& MeanDiff, double& StdDevDiff, double& Rxy) const
{
    NumData = numData_;
    MeanX = GetMeanX();
    MeanY = GetMeanY();
    MeanDiff = GetMeanDiff();
    StdDevX = GetStdDevX();
    StdDevY = GetStdDevY();
    StdDevDiff = GetStdDevDiff();
    Rxy = GetRxy();
}

void TCurveFit::CalcLinFit(double& K, double& D, double& FitQual) const
{
    const Sums& s = *sums_;
    FitLine(numData_, s.x, s.xx, s.y, s.xy, s.yy, D, K, FitQual);
}

void TCurveFit::CalcParabolFit(double& K0, double& K1, double& K2, double& FitQual) const
{
    K0 = K1 = K2 = FitQual = 0;
    if (numData_ < 3) return;
    const Sums& s = *sums_;
    const long double n = numData_;
    const long double a = n * s.xx - s.x * s.x, b = n * s.x2y - s.xx * s.y, c = n * s.x3 - s.x * s.xx,
                      d = n * s.xy - s.x * s.y, e = n * s.x4 - s.xx * s.xx;
    const long double k2 = a * e != c * c ? (a * b - c * d) / (a * e - c * c) : 0;
    const long double k1 = a != 0 ? (d - c * k2) / a : 0;
    const long double k0 = (s.y - k1 * s.x - k2 * s.xx) / n;
    K0 = static_cast<double>(k0);
    K1 = static_cast<double>(k1);
    K2 = static_cast<double>(k2);
    FitQual = Quality(k0 * s.y + k1 * s.xy + k2 * s.x2y - s.y * s.y / n, s.yy - s.y * s.y / n);
}

bool TCurveFit::CalcPolyFit(uint8_t PolyOrder, std::span<double> FitParams, double& FitQual) const
{
    if (PolyOrder >= numData_ || PolyOrder > kMaxPolyOrder)  // the sums reach x^17 and x^8 y only
        return false;
    const int32_t m = PolyOrder + 1;
    TMatrix a(m, m), b(1, m), c(1, m);
    for (int32_t i = 1; i <= m; ++i) {
        for (int32_t j = 1; j <= m; ++j)
            a.SetVal(j, i, powerSums_->GetVal(i + j - 1));
        b.SetVal(1, i, momentSums_->GetVal(i));
    }
    bool ok = a.Invert();
    if (ok) ok = a.Multiply(&b, &c);
    long double q = 0;
    for (int32_t i = 1; i <= m; ++i) {
        if (static_cast<size_t>(i - 1) < FitParams.size()) FitParams[static_cast<size_t>(i - 1)] = c.GetVal(1, i);
        q += static_cast<long double>(c.GetVal(1, i)) * b.GetVal(1, i);
    }
    const long double n = numData_, sy = momentSums_->GetVal(1);
    FitQual = Quality(q - sy * sy / n, sums_->yy - sy * sy / n);
    return ok;
}

void TCurveFit::CalcGaussFit(double& K0, double& K1, double& K2, double& FitQual) const
{
    K0 = K1 = FitQual = 0;
    K2 = static_cast<double>(MaxReal);
    const Sums& s = *sums_;
    if (numData_ < 3 || s.nLy < 3) return;
    const long double n = s.nLy;
    const long double a = n * s.xxOfLy - s.xOfLy * s.xOfLy, b = n * s.x2Ly - s.xxOfLy * s.ly,
                      c = n * s.x3OfLy - s.xOfLy * s.xxOfLy, d = n * s.xLy - s.xOfLy * s.ly,
                      e = n * s.x4OfLy - s.xxOfLy * s.xxOfLy;
    const long double C = a * e != c * c ? (a * b - c * d) / (a * e - c * c) : MaxReal;
    const long double B = a != 0 ? (d - c * C) / a : MaxReal;
    const long double A = (s.ly - B * s.xOfLy - C * s.xxOfLy) / n;
    FitQual = Quality(A * s.ly + B * s.xLy + C * s.x2Ly - s.ly * s.ly / n, s.ly2 - s.ly * s.ly / n);
    if (C != 0) {
        K0 = static_cast<double>(std::exp(A - B * B / 4 / C));
        K1 = static_cast<double>(-B / 2 / C);
        K2 = static_cast<double>(-1 / C);
    } else {
        K2 = -static_cast<double>(MaxReal);
    }
}

void TCurveFit::CalcReciLinFit(double& K0, double& K1, double& FitQual) const
{
    const Sums& s = *sums_;
    FitLine(numData_, s.x, s.xx, s.ry, s.xRy, s.ry2, K0, K1, FitQual);
}

void TCurveFit::CalcHyperbolFit(double& K0, double& K1, double& FitQual) const
{
    const Sums& s = *sums_;
    FitLine(numData_, s.rx, s.rx2, s.y, s.yRx, s.yy, K0, K1, FitQual);
}

void TCurveFit::CalcLogFit(double& K0, double& K1, double& FitQual) const
{
    const Sums& s = *sums_;
    FitLine(s.nLx, s.lx, s.lx2, s.yOfLx, s.yLx, s.yyOfLx, K0, K1, FitQual);
}

// ---- Cubic spline ------------------------------------------------------------------------

void TCurveFit::SetNatural1(bool Value)
{
    natural1_ = Value;
    splineValid_ = false;
}
void TCurveFit::SetNaturalN(bool Value)
{
    naturalN_ = Value;
    splineValid_ = false;
}
void TCurveFit::SetY1Dash(double Value)
{
    y1Dash_ = Value;
    splineValid_ = false;
}
void TCurveFit::SetYNDash(double Value)
{
    yNDash_ = Value;
    splineValid_ = false;
}

void TCurveFit::ExchangeDuringSort(TObject*, uint8_t, int32_t index1, int32_t index2, int32_t, int32_t)
{
    const double t = splineY_->GetVal(index1);
    splineY_->SetVal(index1, splineY_->GetVal(index2));
    splineY_->SetVal(index2, t);
}

void TCurveFit::PrepareSpline()
{
    const int32_t n = numData_;
    splineY2_.reset();
    splineX_.reset();
    splineY_.reset();
    auto y2 = std::make_unique<TVector>(n);  // no pairs raise the vector's dimension error
    splineX_ = std::make_unique<TVector>(n);
    splineY_ = std::make_unique<TVector>(n);
    for (int32_t i = 1; i <= n; ++i) {
        splineX_->SetVal(i, data_->GetVal(1, i));
        splineY_->SetVal(i, data_->GetVal(2, i));
    }
    splineX_->OnSortExchange = [this](TObject* Sender, uint8_t what, int32_t i1, int32_t i2, int32_t f, int32_t l) {
        ExchangeDuringSort(Sender, what, i1, i2, f, l);
    };
    splineX_->SortElems(true, 1, n);
    splineX_->OnSortExchange = nullptr;
    auto x = [&](int32_t i) -> long double { return splineX_->GetVal(i); };
    auto y = [&](int32_t i) -> long double { return splineY_->GetVal(i); };
    for (int32_t i = 1; i < n; ++i)
        if (x(i + 1) - x(i) < 1e-100L) {
            splineX_.reset();
            splineY_.reset();
            throw EORVMath2Error("CubicSpline: the tabulated values are not distinct");
        }

    std::vector<long double> u(static_cast<size_t>(n) + 1), d2(static_cast<size_t>(n) + 1);
    if (!natural1_ && n >= 2) {
        d2[1] = -0.5L;
        u[1] = (3 / (x(2) - x(1))) * ((y(2) - y(1)) / (x(2) - x(1)) - y1Dash_);
    }
    for (int32_t i = 2; i <= n - 1; ++i) {
        const long double sig = (x(i) - x(i - 1)) / (x(i + 1) - x(i - 1));
        const long double p = sig * d2[static_cast<size_t>(i - 1)] + 2;
        d2[static_cast<size_t>(i)] = (sig - 1) / p;
        u[static_cast<size_t>(i)] =
            (6 * ((y(i + 1) - y(i)) / (x(i + 1) - x(i)) - (y(i) - y(i - 1)) / (x(i) - x(i - 1))) /
                 (x(i + 1) - x(i - 1)) -
             sig * u[static_cast<size_t>(i - 1)]) /
            p;
    }
    long double qn = 0, un = 0;
    if (!naturalN_ && n >= 2) {
        qn = 0.5L;
        un = (3 / (x(n) - x(n - 1))) * (yNDash_ - (y(n) - y(n - 1)) / (x(n) - x(n - 1)));
    }
    if (n >= 2)
        d2[static_cast<size_t>(n)] =
            (un - qn * u[static_cast<size_t>(n - 1)]) / (qn * d2[static_cast<size_t>(n - 1)] + 1);
    for (int32_t k = n - 1; k >= 1; --k)
        d2[static_cast<size_t>(k)] =
            d2[static_cast<size_t>(k)] * d2[static_cast<size_t>(k + 1)] + u[static_cast<size_t>(k)];
    for (int32_t i = 1; i <= n; ++i)
        y2->SetVal(i, static_cast<double>(d2[static_cast<size_t>(i)]));
    splineY2_ = std::move(y2);
    splineValid_ = true;
}

double TCurveFit::CubicSpline(double X)
{
    if (!splineValid_) PrepareSpline();
    const int32_t n = splineX_->NrElem();
    int32_t low = 1, high = n;
    while (high - low > 1) {
        const int32_t k = (high + low) / 2;
        if (splineX_->GetVal(k) > X)
            high = k;
        else
            low = k;
    }
    const long double xl = splineX_->GetVal(low), xh = splineX_->GetVal(high);
    const long double h = xh - xl;
    if (h < 1e-100L) throw EORVMath2Error("CubicSpline: the tabulated values are not distinct");
    const long double a = (xh - X) / h, b = (X - xl) / h;
    return static_cast<double>(a * splineY_->GetVal(low) + b * splineY_->GetVal(high) +
                               ((a * a * a - a) * splineY2_->GetVal(low) + (b * b * b - b) * splineY2_->GetVal(high)) *
                                   h * h / 6);
}

}  // namespace orv
