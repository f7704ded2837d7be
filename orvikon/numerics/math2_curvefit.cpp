// The accumulating curve fitter and its cubic spline.
#include "orvikon/numerics/math2.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <new>
#include <vector>

#include "orvikon/foundation/univconst.h"
#include "orvikon/numerics/matrix.h"
#include "orvikon/numerics/vector.h"

namespace orv {

namespace {

constexpr long double kTiny = 1e-30L;
constexpr int kMaxPolyOrder = 8;
constexpr size_t kPowers = 2 * kMaxPolyOrder + 1;  // sums of u^0 .. u^16
constexpr size_t kMoments = kMaxPolyOrder + 1;     // sums of u^0 v .. u^8 v

// A sum held as the unevaluated pair hi + lo: each addition keeps its rounding error in lo,
// so taking a term back out, even one that dwarfs the rest (a reciprocal of a tiny value),
// leaves the sum of what remains rather than the noise of the cancellation.
struct ExactSum {
    long double hi = 0, lo = 0;

    void Add(long double t)
    {
        const long double s = hi + t;
        if (std::isfinite(s)) {
            const long double back = s - hi;
            lo += (hi - (s - back)) + (t - back);
        }
        hi = s;
    }
    long double Value() const { return hi + lo; }
};

// The ratio of two sums, with the fits' rule for a zero denominator; rounding may not lift
// a perfect fit above 1.
double Quality(long double num, long double den)
{
    if (den == 0) return 1.0;
    const long double q = num / den;
    return static_cast<double>(q > 1 ? 1 : q);
}

// Whether a shift lies far outside the values whose deviations from it are summed (their
// mean against their spread): sums about such a point have lost the values' own digits.
bool ShiftIsFar(const ExactSum& s, const ExactSum& ss, long double n)
{
    if (n < 1) return false;
    const long double mean = s.Value() / n;
    const long double var = std::max(ss.Value() / n - mean * mean, 0.0L);
    return mean * mean > 1e6L * var;
}

// The count and sums of a line fit's variables p' = p - P0 and q' = q - Q0, each shifted.
struct LineSums {
    long double n = 0;
    ExactSum p, pp, q, pq, qq;

    void Add(long double P, long double Q, long double Sign)
    {
        n += Sign;
        p.Add(Sign * P);
        pp.Add(Sign * P * P);
        q.Add(Sign * Q);
        pq.Add(Sign * P * Q);
        qq.Add(Sign * Q * Q);
    }
    bool ShiftIsFar() const { return orv::ShiftIsFar(p, pp, n) || orv::ShiftIsFar(q, qq, n); }
};

// The least-squares line q = K0 + K1 p through the pairs of Sums, with its fit quality; all
// three stay 0 when there are fewer than 2 pairs or all p are equal.
void FitLine(const LineSums& Sums, long double P0, long double Q0, double& K0, double& K1, double& FitQual)
{
    K0 = K1 = FitQual = 0;
    const long double N = Sums.n, Su = Sums.p.Value(), Suu = Sums.pp.Value(), Sv = Sums.q.Value(),
                      Suv = Sums.pq.Value(), Svv = Sums.qq.Value();
    const long double den = N * Suu - Su * Su;
    if (N < 2 || den == 0) return;
    const long double k0 = (Suu * Sv - Su * Suv) / den, k1 = (N * Suv - Su * Sv) / den;
    K0 = static_cast<double>(Q0 + k0 - k1 * P0);
    K1 = static_cast<double>(k1);
    const long double m = Sv * Sv / N;
    FitQual = Quality(k0 * Sv + k1 * Suv - m, Svv - m);
}

// The least-squares parabola q' = K0 + K1 p' + K2 p'^2 from the sums of p'^1..p'^4 and of q',
// p' q', p'^2 q' over N pairs; Zero replaces a coefficient whose denominator is 0.
struct Parabola {
    long double k0 = 0, k1 = 0, k2 = 0;
};
Parabola FitParabola(long double n, long double s1, long double s2, long double s3, long double s4, long double t0,
                     long double t1, long double t2, long double Zero)
{
    const long double a = n * s2 - s1 * s1, b = n * t2 - s2 * t0, c = n * s3 - s1 * s2, d = n * t1 - s1 * t0,
                      e = n * s4 - s2 * s2;
    Parabola p;
    p.k2 = a * e != c * c ? (a * b - c * d) / (a * e - c * c) : Zero;
    p.k1 = a != 0 ? (d - c * p.k2) / a : Zero;
    p.k0 = (t0 - p.k1 * s1 - p.k2 * s2) / n;
    return p;
}

// Sums of (u - c)^k w from the sums of u^j w about 0: the binomial expansion.
template <size_t N>
std::array<long double, N> Recentre(const std::array<ExactSum, N>& sums, size_t count, long double c)
{
    std::array<long double, N> out{};
    std::array<long double, N> binom{};  // row k of Pascal's triangle
    for (size_t k = 0; k < count; ++k) {
        for (size_t j = k; j > 0; --j)
            binom[j] += binom[j - 1];
        binom[0] = 1;
        long double s = 0, power = 1;  // power = (-c)^(k - j)
        for (size_t j = k + 1; j-- > 0;) {
            s += binom[j] * power * sums[j].Value();
            power *= -c;
        }
        out[k] = s;
    }
    return out;
}

// Solves the m x m system g x = r (row-major, overwritten) by elimination with partial
// pivoting; false when a pivot vanishes against the leading diagonal element.
bool SolveSmallSystem(std::array<long double, kMoments * kMoments>& g, std::array<long double, kMoments>& r, size_t m)
{
    const long double floor = 1e-10L * std::fabs(g[0]);
    for (size_t col = 0; col < m; ++col) {
        size_t pivot = col;
        for (size_t row = col + 1; row < m; ++row)
            if (std::fabs(g[row * m + col]) > std::fabs(g[pivot * m + col])) pivot = row;
        if (!(std::fabs(g[pivot * m + col]) > floor)) return false;
        if (pivot != col) {
            for (size_t k = 0; k < m; ++k)
                std::swap(g[pivot * m + k], g[col * m + k]);
            std::swap(r[pivot], r[col]);
        }
        for (size_t row = col + 1; row < m; ++row) {
            const long double f = g[row * m + col] / g[col * m + col];
            for (size_t k = col; k < m; ++k)
                g[row * m + k] -= f * g[col * m + k];
            r[row] -= f * r[col];
        }
    }
    for (size_t row = m; row-- > 0;) {
        long double s = r[row];
        for (size_t k = row + 1; k < m; ++k)
            s -= g[row * m + k] * r[k];
        r[row] = s / g[row * m + row];
    }
    return true;
}

}  // namespace

// The running sums, in 80-bit precision, of u = x - x0 and v = y - y0 about the first pair
// (x0, y0), and of each transformed variable about its own first value: sums about a point
// inside the data keep the digits that a large common offset would cancel. The logarithmic
// fits use only the pairs whose logarithm exists, so they keep their own counts and sums.
struct TCurveFit::Sums {
    bool shifted = false;
    long double x0 = 0, y0 = 0, rx0 = 0, ry0 = 0, lx0 = 0, ly0 = 0;
    std::array<ExactSum, kPowers> u;    // u^k, for the polynomials
    std::array<ExactSum, kMoments> uv;  // u^k v
    ExactSum diff, diff2;               // of u - v
    LineSums xy;                        // v against u
    LineSums reci;                      // 1/y - ry0 against u
    LineSums hyper;                     // v against 1/x - rx0
    LineSums logX;                      // v against ln x - lx0, over the pairs with x > 0
    // Over the pairs with y > 0: b = ln y - ly0 against u, u^2.
    long double nLy = 0;
    ExactSum b, bb, ub, uub, uOfLy, uuOfLy, u3OfLy, u4OfLy;
};

TCurveFit::TCurveFit() : sums_(std::make_unique<Sums>())
{
    Init();
}

TCurveFit::~TCurveFit() = default;

void TCurveFit::Init()
{
    *sums_ = Sums{};
    numData_ = 0;
    dataX_.clear();
    dataY_.clear();
    splineValid_ = false;
}

void TCurveFit::Accumulate(double X, double Y, int Sign)
{
    Sums& s = *sums_;
    const long double x = X, y = Y;
    // Reciprocals of values near 0 are replaced by MaxReal.
    const long double ry = std::fabs(y) <= kTiny ? MaxReal : 1 / y;
    const long double rx = std::fabs(x) <= kTiny ? MaxReal : 1 / x;
    if (!s.shifted) {
        // A reciprocal replaced by MaxReal is no point to sum the others about.
        s.shifted = true;
        s.x0 = x;
        s.y0 = y;
        s.rx0 = rx == MaxReal ? 0 : rx;
        s.ry0 = ry == MaxReal ? 0 : ry;
    }
    const long double u = x - s.x0, v = y - s.y0;
    const long double sign = Sign;
    long double p = sign;
    for (size_t k = 0; k < kPowers; ++k) {
        s.u[k].Add(p);
        if (k < kMoments) s.uv[k].Add(p * v);
        p *= u;
    }
    s.diff.Add(sign * (u - v));
    s.diff2.Add(sign * (u - v) * (u - v));
    s.xy.Add(u, v, sign);
    s.reci.Add(u, ry - s.ry0, sign);
    s.hyper.Add(rx - s.rx0, v, sign);
    if (x > 0) {
        if (s.logX.n == 0) s.lx0 = std::log(x);
        s.logX.Add(std::log(x) - s.lx0, v, sign);
    }
    if (y > 0) {
        if (s.nLy == 0) s.ly0 = std::log(y);
        const long double b = std::log(y) - s.ly0;
        s.nLy += sign;
        s.b.Add(sign * b);
        s.bb.Add(sign * b * b);
        s.ub.Add(sign * u * b);
        s.uub.Add(sign * u * u * b);
        s.uOfLy.Add(sign * u);
        s.uuOfLy.Add(sign * u * u);
        s.u3OfLy.Add(sign * u * u * u);
        s.u4OfLy.Add(sign * u * u * u * u);
    }
}

void TCurveFit::EnterStatValue(double X, double Y)
{
    try {
        dataX_.push_back(X);
        dataY_.push_back(Y);
    } catch (const std::bad_alloc&) {
        dataX_.resize(static_cast<size_t>(numData_));
        throw EORVMatrixError("not enough memory on heap");
    }
    Accumulate(X, Y);
    ++numData_;
    splineValid_ = false;
}

void TCurveFit::RemoveStatValue(int32_t Ix)
{
    splineValid_ = false;
    if (Ix < 1 || Ix > numData_) return;
    const auto at = static_cast<size_t>(Ix - 1);
    const double x = dataX_[at], y = dataY_[at];
    dataX_.erase(dataX_.begin() + static_cast<ptrdiff_t>(at));
    dataY_.erase(dataY_.begin() + static_cast<ptrdiff_t>(at));
    --numData_;
    Sums& s = *sums_;
    if (numData_ > 0 && std::isfinite(x) && std::isfinite(y)) {
        Accumulate(x, y, -1);
        if (s.logX.n == 0) s.logX = LineSums{};
        if (s.nLy == 0) s.b = s.bb = s.ub = s.uub = s.uOfLy = s.uuOfLy = s.u3OfLy = s.u4OfLy = ExactSum{};
        // The pair taken out may have been a far outlier that the sums are taken about; then
        // (once) they are taken again about the first of the remaining pairs.
        if (!s.xy.ShiftIsFar() && !s.reci.ShiftIsFar() && !s.hyper.ShiftIsFar() && !s.logX.ShiftIsFar() &&
            !ShiftIsFar(s.b, s.bb, s.nLy))
            return;
    }
    // Nothing left, a term that no subtraction can take back, or a shift far from the data.
    s = Sums{};
    for (size_t i = 0; i < dataX_.size(); ++i)
        Accumulate(dataX_[i], dataY_[i]);
}

double TCurveFit::GetDataX(int32_t Ix) const
{
    return Ix >= 1 && Ix <= numData_ ? dataX_[static_cast<size_t>(Ix - 1)] : 0;
}

double TCurveFit::GetDataY(int32_t Ix) const
{
    return Ix >= 1 && Ix <= numData_ ? dataY_[static_cast<size_t>(Ix - 1)] : 0;
}

double TCurveFit::GetMeanX() const
{
    return numData_ > 0 ? static_cast<double>(sums_->x0 + sums_->xy.p.Value() / numData_) : 0;
}
double TCurveFit::GetMeanY() const
{
    return numData_ > 0 ? static_cast<double>(sums_->y0 + sums_->xy.q.Value() / numData_) : 0;
}
double TCurveFit::GetMeanDiff() const
{
    return numData_ > 0 ? static_cast<double>(sums_->x0 - sums_->y0 + sums_->diff.Value() / numData_) : 0;
}

namespace {

// From the sum and the sum of squares about any point.
double StdDev(long double s, long double ss, int32_t n)
{
    if (n < 3) return 0;
    return static_cast<double>(std::sqrt(std::fabs((ss - s * s / n) / (n - 1))));
}

}  // namespace

double TCurveFit::GetStdDevX() const
{
    return StdDev(sums_->xy.p.Value(), sums_->xy.pp.Value(), numData_);
}
double TCurveFit::GetStdDevY() const
{
    return StdDev(sums_->xy.q.Value(), sums_->xy.qq.Value(), numData_);
}
double TCurveFit::GetStdDevDiff() const
{
    return StdDev(sums_->diff.Value(), sums_->diff2.Value(), numData_);
}

double TCurveFit::GetRxy() const
{
    const Sums& s = *sums_;
    const int32_t n = numData_;
    if (n < 3) return 0;
    const long double su = s.xy.p.Value(), sv = s.xy.q.Value();
    const long double sxx = s.xy.pp.Value() - su * su / n, syy = s.xy.qq.Value() - sv * sv / n;
    if (!(sxx > 0) || !(syy > 0)) return 0;
    return static_cast<double>((s.xy.pq.Value() - su * sv / n) / std::sqrt(sxx * syy));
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
    FitLine(sums_->xy, sums_->x0, sums_->y0, D, K, FitQual);
}

void TCurveFit::CalcParabolFit(double& K0, double& K1, double& K2, double& FitQual) const
{
    K0 = K1 = K2 = FitQual = 0;
    if (numData_ < 3) return;
    const Sums& s = *sums_;
    const long double n = numData_;
    const long double t0 = s.uv[0].Value(), t1 = s.uv[1].Value(), t2 = s.uv[2].Value();
    const Parabola p = FitParabola(n, s.u[1].Value(), s.u[2].Value(), s.u[3].Value(), s.u[4].Value(), t0, t1, t2, 0);
    // Back from u = x - x0, v = y - y0.
    K0 = static_cast<double>(s.y0 + p.k0 - p.k1 * s.x0 + p.k2 * s.x0 * s.x0);
    K1 = static_cast<double>(p.k1 - 2 * p.k2 * s.x0);
    K2 = static_cast<double>(p.k2);
    FitQual = Quality(p.k0 * t0 + p.k1 * t1 + p.k2 * t2 - t0 * t0 / n, s.xy.qq.Value() - t0 * t0 / n);
}

bool TCurveFit::CalcPolyFit(uint8_t PolyOrder, std::span<double> FitParams, double& FitQual) const
{
    if (PolyOrder >= numData_ || PolyOrder > kMaxPolyOrder)  // the sums reach u^16 and u^8 v only
        return false;
    const Sums& s = *sums_;
    const size_t m = PolyOrder + 1u;
    const long double n = numData_;
    // The normal equations in w = (u - c) / h, centred on the mean and scaled by a power of 2
    // near the spread: in the powers of x itself they are hopelessly ill-conditioned.
    const long double c = s.u[1].Value() / n;
    const auto pw = Recentre(s.u, 2 * m - 1, c);
    const auto mv = Recentre(s.uv, m, c);
    const long double h = pw[2] > 0 ? std::exp2(std::round(std::log2(std::sqrt(pw[2] / n)))) : 1;
    std::array<long double, kMoments * kMoments> g{};
    std::array<long double, kMoments> coef{};
    for (size_t i = 0; i < m; ++i) {
        for (size_t j = 0; j < m; ++j)
            g[i * m + j] = pw[i + j] / std::pow(h, static_cast<long double>(i + j));
        coef[i] = mv[i] / std::pow(h, static_cast<long double>(i));
    }
    const std::array<long double, kMoments> rhs = coef;
    const bool ok = SolveSmallSystem(g, coef, m);
    if (!ok) coef.fill(0);
    long double q = 0;
    for (size_t i = 0; i < m; ++i)
        q += coef[i] * rhs[i];
    // Back to the powers of x: sum coef_i ((x - xm) / h)^i with xm = x0 + c, plus y0.
    const long double xm = s.x0 + c;
    std::array<long double, kMoments> inX{};
    std::array<long double, kMoments> binom{};
    for (size_t i = 0; i < m; ++i) {
        for (size_t j = i; j > 0; --j)
            binom[j] += binom[j - 1];
        binom[0] = 1;
        const long double bi = coef[i] / std::pow(h, static_cast<long double>(i));
        long double power = 1;  // (-xm)^(i - j)
        for (size_t j = i + 1; j-- > 0;) {
            inX[j] += bi * binom[j] * power;
            power *= -xm;
        }
    }
    if (ok) inX[0] += s.y0;
    for (size_t i = 0; i < m && i < FitParams.size(); ++i)
        FitParams[i] = static_cast<double>(inX[i]);
    const long double sv = s.uv[0].Value();
    FitQual = ok ? Quality(q - sv * sv / n, s.xy.qq.Value() - sv * sv / n) : 0;
    return ok;
}

void TCurveFit::CalcGaussFit(double& K0, double& K1, double& K2, double& FitQual) const
{
    K0 = K1 = FitQual = 0;
    K2 = static_cast<double>(MaxReal);
    const Sums& s = *sums_;
    if (numData_ < 3 || s.nLy < 3) return;
    const long double n = s.nLy;
    const long double t0 = s.b.Value(), t1 = s.ub.Value(), t2 = s.uub.Value();
    // ln y - ly0 = A + B u + C u^2 with u = x - x0.
    const Parabola p =
        FitParabola(n, s.uOfLy.Value(), s.uuOfLy.Value(), s.u3OfLy.Value(), s.u4OfLy.Value(), t0, t1, t2, MaxReal);
    const long double A = p.k0, B = p.k1, C = p.k2;
    FitQual = Quality(A * t0 + B * t1 + C * t2 - t0 * t0 / n, s.bb.Value() - t0 * t0 / n);
    if (C != 0) {
        // The peak's height and width do not depend on the shift, its place moves with it.
        K0 = static_cast<double>(std::exp(s.ly0 + A - B * B / 4 / C));
        K1 = static_cast<double>(s.x0 - B / 2 / C);
        K2 = static_cast<double>(-1 / C);
    } else {
        K2 = -static_cast<double>(MaxReal);
    }
}

void TCurveFit::CalcReciLinFit(double& K0, double& K1, double& FitQual) const
{
    FitLine(sums_->reci, sums_->x0, sums_->ry0, K0, K1, FitQual);
}

void TCurveFit::CalcHyperbolFit(double& K0, double& K1, double& FitQual) const
{
    FitLine(sums_->hyper, sums_->rx0, sums_->y0, K0, K1, FitQual);
}

void TCurveFit::CalcLogFit(double& K0, double& K1, double& FitQual) const
{
    FitLine(sums_->logX, sums_->lx0, sums_->y0, K0, K1, FitQual);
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
        splineX_->SetVal(i, dataX_[static_cast<size_t>(i - 1)]);
        splineY_->SetVal(i, dataY_[static_cast<size_t>(i - 1)]);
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
