// Statis: densities, distribution functions ("integrals") and quantiles of the normal,
// chi-square, Student t and F distributions, the special functions behind them, critical
// values of the one-sample Kolmogorov-Smirnov test, Fisher's criterion and z-transformation
// and the confidence interval of a mean. Stateless; computed in 80-bit precision.
#pragma once

#include <cstdint>

#include "orvikon/rtl/exception.h"

namespace orv {

// Raised by FisherTransform for an argument outside -1 < r < 1.
class EORVStatisError : public Exception {
public:
    using Exception::Exception;
};

// The significance levels 0.20, 0.15, 0.10, 0.05 and 0.01.
enum TSignifLevel : uint8_t { Dot20, Dot15, Dot10, Dot05, Dot01 };

// A NaN argument gives NaN throughout; the integrals give their limits at the infinities.

// ---- Normal distribution ----
double nDistriDensity(double x);
double nDistriIntegral(double x);
// z with nDistriIntegral(z) = p; 0 outside 0 < p < 1. Q(1 - p) = -Q(p).
double nDistriQuantile(double p);

// ---- Chi-square distribution (Nu degrees of freedom) ----
// x <= 0 raises EMathError.
double Chi2DistriDensity(double x, int32_t Nu);
// 0 unless x > 0 and Nu >= 1.
double chi2DistriIntegral(double x, int32_t Nu);
// 0 outside 0 < p < 1 and Nu >= 1.
double chi2DistriQuantile(double p, int32_t Nu);

// ---- Student t distribution ----
// Nu <= 0 raises EMathError.
double tDistriDensity(double t, int32_t Nu);
double tDistriIntegral(double t, int32_t Nu);
// 0 outside 0 < p < 1 and Nu >= 1.
double tDistriQuantile(double p, int32_t Nu);

// ---- F distribution (Nu1 numerator, Nu2 denominator degrees of freedom) ----
// x <= 0 raises EMathError.
double FDistriDensity(double x, int32_t Nu1, int32_t Nu2);
// 0 for x <= 0.
double FDistriIntegral(double x, int32_t Nu1, int32_t Nu2);
// 0 outside 0 < p < 1, Nu1 >= 1 and Nu2 >= 1.
double FDistriQuantile(double p, int32_t Nu1, int32_t Nu2);

// ---- Special functions ----
// ln Gamma(x) by a six-term Lanczos series (about 1e-10); 0 for x <= 0, +Inf at +Inf.
double LnGamma(double x);
// ln Gamma(a) + ln Gamma(b) - ln Gamma(a + b); 0 unless a >= 0 and b >= 0.
double LnBeta(double a, double b);
// The regularised incomplete beta function I_x(a, b); 0 for x < 0, 1 for x > 1.
double IncompleteBeta(double x, double a, double b);
// n over k, exact; 0 unless 0 <= k <= n; 2147483647 for values that do not fit.
int32_t BinomCoeff(int32_t n, int32_t k);
// ln(n over k); 0 unless 0 <= k <= n.
double LnBinomCoeff(int32_t n, int32_t k);

// ---- Tests and transformations ----
// The critical value of the one-sample Kolmogorov-Smirnov statistic for sample size N
// (0 for N < 1).
double KolmogSmir1SampleTestStat(int32_t N, TSignifLevel Level);
// Fisher's criterion; the routine of numerics/math2.h.
double CalcFishQ(double Mean1, double Mean2, double StdDev1, double StdDev2);
// z = 0.5 ln((1 + r) / (1 - r)); raises EORVStatisError outside -1 < r < 1.
double FisherTransform(double r);
// r = tanh(z).
double FisherTransformInv(double z);
// The half-width z StdDev / sqrt(N) of the two-sided confidence interval of a mean, with
// Phi(z) = 1 - Alpha/2. N < 1 raises EMathError.
double ConfidenceInterval(double Alpha, double StdDev, int32_t N);
// The Weibull density; the routine of foundation/math1.h.
double WeibullDensity(double X, double Shape, double Scale);

}  // namespace orv
