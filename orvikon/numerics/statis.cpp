// Distributions and tests.
#include "orvikon/numerics/statis.h"

#include <array>
#include <cmath>
#include <numbers>

namespace orv {

namespace {

using Real = long double;

// The quantile searches give up after this many widening or bisection steps, returning the
// value reached: close to 0 or 1 the distribution functions cannot reach the tolerance.
constexpr int32_t kMaxSearchSteps = 200;
// The series of the incomplete gamma function shrinks geometrically for x < a + 1; the cap
// only guards against arguments that are not finite.
constexpr int32_t kMaxSeriesTerms = 100000;

[[noreturn]] void RaiseInvalidOp()
{
    throw EMathError("Invalid floating point operation");
}

// Logarithm of an argument that must be positive, as the floating-point unit checks it.
Real CheckedLn(Real x)
{
    if (!(x > 0)) RaiseInvalidOp();
    return std::log(x);
}

Real IncGammaSeries(Real a, Real x)
{
    Real term = 1 / a;
    Real sum = term;
    Real ap = a;
    for (int32_t i = 0; i < kMaxSeriesTerms; ++i) {
        ap += 1;
        term *= x / ap;
        sum += term;
        if (std::fabs(term) < 1e-8L * std::fabs(sum)) break;
    }
    return sum;
}

// The continued fraction of the upper tail; its recurrence values are held as doubles.
Real IncGammaContFrac(Real a, Real x)
{
    double a0 = 1, a1 = static_cast<double>(x), b0 = 0, b1 = 1, f = 1, g = 0;
    for (int32_t n = 1; n <= 99; ++n) {
        a0 = static_cast<double>((a1 + (n - a) * a0) * f);
        a1 = static_cast<double>(x * a0 + n * static_cast<Real>(f) * a1);
        b0 = static_cast<double>((b1 + (n - a) * b0) * f);
        b1 = static_cast<double>(x * b0 + n * static_cast<Real>(f) * b1);
        if (a1 != 0) {
            f = 1 / a1;
            const double gNew = b1 * f;
            if (std::fabs((gNew - g) / gNew) < 1e-8) {
                g = gNew;
                break;
            }
            g = gNew;
        }
    }
    return g;
}

// P(a, x), the regularised lower incomplete gamma function, or with Upper its complement
// 1 - P computed without the cancellation of 1 - P in the far tail.
Real IncompleteGamma(Real a, Real x, bool Upper = false)
{
    if (!(x > 0 && a > 0)) return Upper ? 1 : 0;
    const Real e = std::exp(a * std::log(x) - x - LnGamma(static_cast<double>(a)));
    if (x < a + 1) {
        const Real p = e * IncGammaSeries(a, x);
        return Upper ? 1 - p : p;
    }
    // Far out the prefactor vanishes (and the fraction's doubles would overflow).
    const Real q = e == 0 ? 0 : e * IncGammaContFrac(a, x);
    return Upper ? q : 1 - q;
}

Real IncBetaContFrac(Real x, Real a, Real b)
{
    Real am = 1, bm = 1, az = 1;
    Real bz = 1 - (a + b) * x / (a + 1);
    for (int32_t m = 1; m <= 100; ++m) {
        const Real d = static_cast<double>(m * (b - m) * x / ((a + 2 * m - 1) * (a + 2 * m)));
        const Real ap = static_cast<double>(az + d * am);
        const Real bp = static_cast<double>(bz + d * bm);
        const Real d2 = static_cast<double>(-(a + m) * (a + b + m) * x / ((a + 2 * m) * (a + 2 * m + 1)));
        const Real app = static_cast<double>(ap + d2 * az);
        const Real bpp = bp + d2 * bz;
        const Real azOld = az;
        am = ap / bpp;
        bm = bp / bpp;
        az = app / bpp;
        bz = 1;
        if (std::fabs(az - azOld) < 1e-8L * std::fabs(az)) break;
    }
    return az;
}

// Abramowitz and Stegun 26.2.23 (absolute error below 4.5e-4).
Real ApproxNormalQuantile(Real p)
{
    if (!(p > 0 && p < 1)) return 0;
    // The smaller tail directly: 1 - (1 - p) would lose a p below 1e-19 entirely.
    const Real s = p < 0.5L ? -1 : 1;
    const Real tail = p < 0.5L ? p : 1 - p;
    const double t2 = static_cast<double>(-2 * std::log(tail));
    const double t = std::sqrt(t2);
    const Real z = t - (2.515517L + 0.802853L * t + 0.010328L * t2) /
                           (1 + 1.432788L * t + 0.189269L * t2 + 0.001308L * static_cast<Real>(t2) * t);
    return s * z;
}

// Wilson-Hilferty.
Real ApproxChi2Quantile(Real p, int32_t Nu)
{
    if (!(p > 0 && p < 1) || Nu < 1) return 0;
    const Real z = nDistriQuantile(static_cast<double>(p));
    const Real h = 2.0L / (9.0L * Nu);
    const Real c = 1 - h + z * std::sqrt(h);
    const Real x0 = Nu * c * c * c;
    return x0 < 0 ? 0 : x0;
}

// The Cornish-Fisher expansion (Abramowitz and Stegun 26.7.5). The powers of Nu are
// formed in floating point: 32-bit products overflow from Nu = 216 on.
Real ApproxTQuantile(Real p, int32_t Nu)
{
    if (!(p > 0 && p < 1) || Nu < 1) return 0;
    Real sign = 1;
    if (p < 0.5L) {
        p = 1 - p;
        sign = -1;
    }
    const Real x = nDistriQuantile(static_cast<double>(p));
    const Real X = x * x;
    const Real v = Nu, v2 = v * v, v3 = v2 * v, v4 = v3 * v;
    const Real num = 79 * X * X * X * X + (720 * v + 776) * X * X * X + (4800 * v2 + 4560 * v + 1482) * X * X +
                     (23040 * v3 + 15360 * v2 + 4080 * v - 1920) * X + 92160 * v4 + 23040 * v3 + 2880 * v2 - 3600 * v -
                     945;
    return sign * x * num / (92160 * v4);
}

enum class Search { TChi2, F };

// The bracketing search of the t, chi-square and F quantiles: widen around x0 until the
// bracket holds p, narrow by the remembered bounds, then bisect to |CDF - p| < 1e-8.
template <class Cdf>
Real QuantileSearch(Real p, Real x0, Real k, Search kind, Cdf&& cdf)
{
    Real w = kind == Search::F ? x0 : std::fabs(x0);
    if (kind == Search::TChi2 && w < 0.1L) w = 0.1L;
    Real low = x0 - k * w;
    Real high = x0 + k * w;
    if (kind == Search::F && low < 0) low = 0;
    Real rlow = 0, rhigh = 0;
    for (int32_t step = 0; step < kMaxSearchSteps; ++step) {
        const Real qlow = cdf(low);
        const Real qhigh = cdf(high);
        if (kind == Search::F ? qlow >= p : qlow > p) {
            rlow = low;
            low -= 0.5L * std::fabs(high - low);
        }
        if (kind == Search::F ? qhigh <= p : qhigh < p) {
            rhigh = high;
            high += 0.5L * std::fabs(high - low);
        }
        if (qlow < p && qhigh > p) break;
    }
    if (rlow != 0) high = rlow;
    if (rhigh != 0) low = rhigh;
    Real mid = (low + high) / 2;
    for (int32_t step = 0; step < kMaxSearchSteps; ++step) {
        mid = (low + high) / 2;
        const Real q = cdf(mid);
        if (q > p)
            high = mid;
        else
            low = mid;
        if (std::fabs(q - p) < 1e-8L) break;
    }
    return mid;
}

Real FQuantileUpper(Real p, int32_t Nu1, int32_t Nu2)
{
    const Real z = nDistriQuantile(static_cast<double>(p));
    const Real lambda = (z * z - 3) / 6;
    const Real h = 2 / (1.0L / Nu1 + 1.0L / Nu2);
    const Real w = z * std::sqrt(h + lambda) / h - (1.0L / Nu1 - 1.0L / Nu2) * (lambda + 5.0L / 6 - 2 / (3 * h));
    return QuantileSearch(p, std::exp(2 * w), 0.1L, Search::F, [&](Real x) -> Real {
        return FDistriIntegral(static_cast<double>(x), Nu1, Nu2);
    });
}

// Critical values of the one-sample Kolmogorov-Smirnov statistic, N = 1..20.
constexpr std::array<std::array<double, 5>, 20> kKolmogSmirTable = {{
    {0.900, 0.925, 0.950, 0.975, 0.995}, {0.684, 0.726, 0.776, 0.842, 0.929}, {0.565, 0.597, 0.642, 0.708, 0.828},
    {0.494, 0.525, 0.564, 0.624, 0.733}, {0.446, 0.474, 0.510, 0.565, 0.669}, {0.410, 0.436, 0.470, 0.521, 0.618},
    {0.381, 0.405, 0.438, 0.486, 0.577}, {0.358, 0.381, 0.411, 0.457, 0.543}, {0.339, 0.360, 0.388, 0.432, 0.514},
    {0.322, 0.342, 0.368, 0.410, 0.490}, {0.307, 0.326, 0.352, 0.391, 0.468}, {0.295, 0.313, 0.338, 0.375, 0.450},
    {0.284, 0.302, 0.325, 0.361, 0.433}, {0.274, 0.292, 0.314, 0.349, 0.418}, {0.266, 0.283, 0.304, 0.338, 0.404},
    {0.258, 0.274, 0.295, 0.328, 0.392}, {0.250, 0.266, 0.286, 0.318, 0.381}, {0.244, 0.259, 0.278, 0.309, 0.371},
    {0.237, 0.252, 0.272, 0.301, 0.363}, {0.231, 0.246, 0.264, 0.294, 0.356},
}};
// Above 20: c / sqrt(N).
constexpr std::array<double, 5> kKolmogSmirAsymptotic = {1.07, 1.14, 1.22, 1.36, 1.63};

}  // namespace

double nDistriDensity(double x)
{
    const Real xx = x;
    return static_cast<double>(std::exp(-xx * xx / 2) * 0.3989422804014327L);
}

double nDistriIntegral(double x)
{
    if (std::isnan(x)) return x;
    if (std::isinf(x)) return x > 0 ? 1 : 0;
    // x^2 in 80 bits: it overflows a double from |x| = 1.3e154 on.
    const Real xx = x;
    if (x > 0) return static_cast<double>((1 + IncompleteGamma(0.5L, xx * xx / 2)) / 2);
    return static_cast<double>(IncompleteGamma(0.5L, xx * xx / 2, true) / 2);
}

double nDistriQuantile(double p)
{
    if (std::isnan(p)) return p;
    if (!(p > 0 && p < 1)) return 0;
    // The upper half from the smaller tail: there 1 - Phi has all its digits, while a
    // tolerance relative to p near 1 would stop the search far from the root.
    if (p > 0.5) return -nDistriQuantile(1 - p);
    const Real z0 = ApproxNormalQuantile(p);
    Real w = std::fabs(z0);
    if (w < 0.1L) w = 0.1L;
    Real low = z0 - 0.1L * w;
    Real high = z0 + 0.1L * w;
    Real mid = (low + high) / 2;
    for (int32_t step = 0; step < kMaxSearchSteps; ++step) {
        mid = (low + high) / 2;
        const Real q = nDistriIntegral(static_cast<double>(mid));
        if (q > p)
            high = mid;
        else
            low = mid;
        if (std::fabs(q - p) / p < 1e-8L) break;
    }
    return static_cast<double>(mid);
}

double Chi2DistriDensity(double x, int32_t Nu)
{
    if (std::isnan(x)) return x;
    const Real h = Nu / 2.0L;
    return static_cast<double>(std::exp((h - 1) * CheckedLn(x) - x / 2.0L - h * std::numbers::ln2_v<long double> -
                                        LnGamma(static_cast<double>(h))));
}

double chi2DistriIntegral(double x, int32_t Nu)
{
    if (std::isnan(x)) return x;
    if (std::isinf(x) && x > 0 && Nu >= 1) return 1;
    if (!(x > 0) || Nu < 1) return 0;
    return static_cast<double>(IncompleteGamma(Nu / 2.0L, x / 2.0L));
}

double chi2DistriQuantile(double p, int32_t Nu)
{
    if (std::isnan(p)) return p;
    if (!(p > 0 && p < 1) || Nu < 1) return 0;
    return static_cast<double>(QuantileSearch(p, ApproxChi2Quantile(p, Nu), 0.2L, Search::TChi2, [&](Real x) -> Real {
        return chi2DistriIntegral(static_cast<double>(x), Nu);
    }));
}

double tDistriDensity(double t, int32_t Nu)
{
    if (Nu <= 0) RaiseInvalidOp();
    const Real v = Nu;
    const Real tt = t;
    return static_cast<double>(std::exp(LnGamma(static_cast<double>((v + 1) / 2)) -
                                        std::log(std::sqrt(v * std::numbers::pi_v<long double>)) -
                                        LnGamma(static_cast<double>(v / 2)) - (v + 1) / 2 * std::log(1 + tt * tt / v)));
}

double tDistriIntegral(double t, int32_t Nu)
{
    const Real tt = t;
    const Real y = Nu / (Nu + tt * tt);
    const Real i = IncompleteBeta(static_cast<double>(y), Nu / 2.0, 0.5);
    return static_cast<double>(t > 0 ? 1 - i / 2 : i / 2);
}

double tDistriQuantile(double p, int32_t Nu)
{
    if (std::isnan(p)) return p;
    if (!(p > 0 && p < 1) || Nu < 1) return 0;
    return static_cast<double>(QuantileSearch(p, ApproxTQuantile(p, Nu), 0.1L, Search::TChi2, [&](Real x) -> Real {
        return tDistriIntegral(static_cast<double>(x), Nu);
    }));
}

double FDistriDensity(double x, int32_t Nu1, int32_t Nu2)
{
    if (std::isnan(x)) return x;
    const Real v1 = Nu1, v2 = Nu2;
    const Real lx = CheckedLn(x);
    return static_cast<double>(std::exp(LnGamma(static_cast<double>((v1 + v2) / 2)) -
                                        LnGamma(static_cast<double>(v1 / 2)) - LnGamma(static_cast<double>(v2 / 2)) +
                                        v1 / 2 * CheckedLn(v1 / v2) + (v1 / 2 - 1) * lx -
                                        (v1 + v2) / 2 * std::log(1 + v1 * x / v2)));
}

double FDistriIntegral(double x, int32_t Nu1, int32_t Nu2)
{
    if (std::isnan(x)) return x;
    // At x = -Nu2/Nu1 the argument below divides by 0; no mass lies below 0 anyway.
    if (!(x > 0)) return 0;
    const Real v1 = Nu1, v2 = Nu2;
    return static_cast<double>(1 - IncompleteBeta(static_cast<double>(v2 / (v1 * x + v2)), v2 / 2, v1 / 2));
}

double FDistriQuantile(double p, int32_t Nu1, int32_t Nu2)
{
    if (std::isnan(p)) return p;
    if (!(p > 0 && p < 1) || Nu1 < 1 || Nu2 < 1) return 0;
    if (p >= 0.5) return static_cast<double>(FQuantileUpper(p, Nu1, Nu2));
    return static_cast<double>(1 / FQuantileUpper(1 - static_cast<Real>(p), Nu2, Nu1));
}

double LnGamma(double x)
{
    if (std::isnan(x)) return x;
    if (!(x > 0)) return 0;
    if (std::isinf(x)) return x;  // the series below would give inf - inf
    constexpr std::array<double, 6> c = {
        76.18009173, -86.50532033, 24.01409822, -1.231739516, 0.00120858003, -0.00000536382};
    double s = 1;
    for (int32_t j = 1; j <= 6; ++j)
        s += c[static_cast<size_t>(j - 1)] / (x + j - 1);
    const Real xx = x;
    return static_cast<double>((xx - 0.5L) * std::log(xx + 4.5L) - (xx + 4.5L) + std::log(2.506628274631L * s));
}

double LnBeta(double a, double b)
{
    if (std::isnan(a) || std::isnan(b)) return a + b;
    if (!(a >= 0 && b >= 0)) return 0;
    return static_cast<double>(static_cast<Real>(LnGamma(a)) + LnGamma(b) - LnGamma(a + b));
}

double IncompleteBeta(double x, double a, double b)
{
    if (x < 0) return 0;
    if (x > 1) return 1;
    const Real xx = x, aa = a, bb = b;
    Real e = 0;
    if (x != 0 && x != 1)
        e = std::exp(static_cast<Real>(LnGamma(a + b)) - LnGamma(a) - LnGamma(b) + aa * std::log(xx) +
                     bb * std::log(1 - xx));
    if (xx < (aa + 1) / (aa + bb + 2)) return static_cast<double>(e * IncBetaContFrac(xx, aa, bb) / aa);
    return static_cast<double>(1 - e * IncBetaContFrac(1 - xx, bb, aa) / bb);
}

int32_t BinomCoeff(int32_t n, int32_t k)
{
    if (k < 0 || k > n) return 0;
    // An exact product: C(n, i) grows with i up to n/2, so it saturates for good.
    const int64_t kk = std::min<int64_t>(k, static_cast<int64_t>(n) - k);
    int64_t c = 1;
    for (int64_t i = 1; i <= kk; ++i) {
        c = c * (static_cast<int64_t>(n) - kk + i) / i;
        if (c > INT32_MAX) return INT32_MAX;
    }
    return static_cast<int32_t>(c);
}

double LnBinomCoeff(int32_t n, int32_t k)
{
    if (k < 0 || k > n) return 0;
    return static_cast<double>(static_cast<Real>(LnGamma(n + 1.0)) - LnGamma(k + 1.0) -
                               LnGamma(static_cast<double>(n) - k + 1));
}

double KolmogSmir1SampleTestStat(int32_t N, TSignifLevel Level)
{
    if (N < 1 || Level > Dot01) return 0;
    if (N <= 20) return kKolmogSmirTable[static_cast<size_t>(N - 1)][Level];
    return static_cast<double>(kKolmogSmirAsymptotic[Level] / std::sqrt(static_cast<Real>(N)));
}

double FisherTransform(double r)
{
    if (!(r > -1 && r < 1)) throw EORVStatisError("FisherTransform: argument out of range");
    const Real rr = r;
    return static_cast<double>(0.5L * std::log((1 + rr) / (1 - rr)));
}

double FisherTransformInv(double z)
{
    // (e^2z - 1)/(e^2z + 1) overflows to NaN for large z; tanh is the same function.
    return static_cast<double>(std::tanh(static_cast<Real>(z)));
}

double ConfidenceInterval(double Alpha, double StdDev, int32_t N)
{
    if (N == 0) throw EMathError("Floating point division by zero");
    if (N < 0) RaiseInvalidOp();
    return static_cast<double>(nDistriQuantile(1 - 0.5 * Alpha) * static_cast<Real>(StdDev) /
                               std::sqrt(static_cast<Real>(N)));
}

}  // namespace orv
