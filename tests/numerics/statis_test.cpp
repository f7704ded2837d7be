// Distributions and tests. Reference values from SciPy (scipy.stats pdf, cdf and ppf,
// scipy.special gammaln, betainc, betaln, comb). Quantile tolerances are 5e-8 over the
// reference density at the quantile: the searches stop when the distribution function is
// within 1e-8 of p, and the functions themselves are good to about 1e-8.
#include "orvikon/numerics/statis.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>

#include "orvikon/numerics/math2.h"

namespace orv {
namespace {

// Checks distribution and special functions row by row. A test holds local tables of arguments
// with reference values, loops over them and streams arguments into the failure message, so a bad
// row names itself while the EXPECT macros let the other rows run. Integrals are compared with the
// absolute tolerance kCdfTol, most densities relative to their reference, and quantiles with a
// tolerance stored in the row. Refused arguments are pinned exactly, either to a result of 0 or to
// an exception, depending on the function. The tests share constants but no mutable state, so
// their order does not matter.
constexpr double kCdfTol = 1e-8;
// A relative bound: the tests multiply it by the reference density, so a density of 0.00099 is
// held to as many digits as one of 0.5.
constexpr double kDensityRel = 1e-9;

TEST(NormalDistribution, DensityIntegralQuantile)
{
    const struct {
        double x, pdf, cdf;
    } points[] = {
        {-3.5, 0.0008726826950457602, 0.00023262907903552502},
        {-1.2, 0.19418605498321298, 0.11506967022170822},
        {0.0, 0.3989422804014327, 0.5},
        {0.3, 0.38138781546052414, 0.6179114221889526},
        {1.96, 0.058440944333451476, 0.9750021048517795},
        {4.0, 0.00013383022576488534, 0.9999683287581669},
    };
    for (const auto& c : points) {
        // 1e-15 relative is about 4.5 times the double epsilon of 2.2e-16, far tighter than
        // kDensityRel.
        EXPECT_NEAR(nDistriDensity(c.x), c.pdf, c.pdf * 1e-15) << c.x;
        EXPECT_NEAR(nDistriIntegral(c.x), c.cdf, kCdfTol) << c.x;
    }
    // Half the mass lies below 0 by symmetry, and the result must be exactly 0.5, not just within
    // kCdfTol.
    EXPECT_EQ(nDistriIntegral(0), 0.5);
    EXPECT_EQ(nDistriIntegral(1e200), 1);  // x^2 would overflow a double
    EXPECT_EQ(nDistriIntegral(-1e200), 0);

    // The tolerance grows as the density falls: at x = 0 it is 5e-8 / 0.399 = 1.3e-7, at x = 3.719
    // it is 5e-8 / 0.000396 = 1.3e-4. A new row needs its own value worked out this way.
    const struct {
        double p, x, tol;
    } quantiles[] = {
        {0.001, -3.090232306167813, 1.5e-05},
        {0.05, -1.6448536269514729, 4.8e-07},
        {0.3, -0.5244005127080409, 1.4e-07},
        {0.5, 0.0, 1.3e-07},
        {0.7, 0.5244005127080407, 1.4e-07},
        {0.975, 1.959963984540054, 8.6e-07},
        {0.9999, 3.719016485455709, 1.3e-04},
    };
    for (const auto& c : quantiles)
        EXPECT_NEAR(nDistriQuantile(c.p), c.x, c.tol) << c.p;
    // A finite quantile exists only for 0 < p < 1. At the ends and outside them the function
    // answers 0 and does not throw.
    for (const double p : {0.0, 1.0, -0.5, 1.5})
        EXPECT_EQ(nDistriQuantile(p), 0) << p;
}

// 1 - p is exact for these p, so the two halves must mirror each other exactly.
TEST(NormalDistribution, QuantileIsSymmetric)
{
    // Powers of two, so 1 - p needs no rounding: even 1 - 2^-30 fits in the 53 bits of a double. A
    // p such as 0.1 would not pass the assertion below.
    for (const double p : {0.25, 0.125, 0x1p-10, 0x1p-20, 0x1p-30}) {
        ASSERT_EQ(1 - (1 - p), p);
        EXPECT_EQ(nDistriQuantile(1 - p), -nDistriQuantile(p)) << p;
    }
    // 1 - 1e-7 is rounded, by at most 5.6e-17. Over the density of about 5.4e-7 here that moves
    // the quantile by some 1e-10, well inside the tolerance.
    EXPECT_NEAR(nDistriQuantile(1 - 1e-7), 5.199337582192817, 1e-6);  // scipy.stats.norm.ppf
    EXPECT_NEAR(nDistriQuantile(1e-7), -5.199337582192817, 1e-6);
}

TEST(Distributions, LimitsAtInfinityAndNaN)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(nDistriIntegral(inf), 1);
    EXPECT_EQ(nDistriIntegral(-inf), 0);
    EXPECT_EQ(chi2DistriIntegral(inf, 1), 1);
    EXPECT_EQ(chi2DistriIntegral(inf, 7), 1);
    EXPECT_EQ(FDistriIntegral(inf, 3, 4), 1);
    EXPECT_EQ(LnGamma(inf), inf);

    // The calls run while this array is built, before the loop, so an exception from one of them
    // ends the test. NaN compares false with everything, so a range check like p <= 0 || p >= 1
    // would let it through to the computation.
    const struct {
        const char* what;
        double value;
    } nanCases[] = {
        {"nDistriIntegral", nDistriIntegral(nan)},
        {"nDistriQuantile", nDistriQuantile(nan)},
        {"chi2DistriIntegral", chi2DistriIntegral(nan, 3)},
        {"chi2DistriQuantile", chi2DistriQuantile(nan, 3)},
        {"tDistriIntegral", tDistriIntegral(nan, 5)},
        {"tDistriQuantile", tDistriQuantile(nan, 5)},
        {"FDistriIntegral", FDistriIntegral(nan, 5, 10)},
        {"FDistriQuantile", FDistriQuantile(nan, 5, 10)},
        {"LnGamma", LnGamma(nan)},
        {"LnBeta", LnBeta(nan, 2)},
        {"Chi2DistriDensity", Chi2DistriDensity(nan, 3)},
        {"FDistriDensity", FDistriDensity(nan, 5, 10)},
        {"tDistriDensity", tDistriDensity(nan, 5)},
        {"nDistriDensity", nDistriDensity(nan)},
        {"IncompleteBeta", IncompleteBeta(nan, 2, 3)},
    };
    // NaN is unequal even to itself, so EXPECT_EQ cannot be used here.
    for (const auto& c : nanCases)
        EXPECT_TRUE(std::isnan(c.value)) << c.what;
}

TEST(ChiSquareDistribution, DensityIntegralQuantile)
{
    // The row with nu = 2 can be checked by hand: the integral is 1 - exp(-x/2), so x = 2 gives 1
    // - 1/e = 0.63212, and the density is half of 1/e, 0.18394.
    const struct {
        double x;
        int32_t nu;
        double pdf, cdf;
    } points[] = {
        {0.5, 1, 0.43939128946772243, 0.5204998778130466},
        {3.841459, 1, 0.029819457736093617, 0.9500000053468044},
        {2.0, 2, 0.18393972058572117, 0.6321205588285577},
        {7.5, 5, 0.06423569081511529, 0.813970166397133},
        {18.307038, 10, 0.015480618933342271, 0.9499999991752678},
        {40.0, 30, 0.019368320074409286, 0.8951357188920153},
        {150.0, 120, 0.004106528135439921, 0.9669265190886953},
    };
    for (const auto& c : points) {
        EXPECT_NEAR(Chi2DistriDensity(c.x, c.nu), c.pdf, c.pdf * kDensityRel) << c.x;
        EXPECT_NEAR(chi2DistriIntegral(c.x, c.nu), c.cdf, kCdfTol) << c.x;
    }
    EXPECT_EQ(chi2DistriIntegral(0, 3), 0);
    EXPECT_EQ(chi2DistriIntegral(-2, 3), 0);
    EXPECT_EQ(chi2DistriIntegral(2, 0), 0);
    // At x = 0 the density throws, while the integral above returns 0 for the same arguments.
    EXPECT_THROW(Chi2DistriDensity(0, 3), EMathError);

    // For p = 0.95 and nu = 1 the density at the quantile is 0.0298, and 5e-8 / 0.0298 gives the
    // 1.7e-6 of that row.
    const struct {
        double p;
        int32_t nu;
        double x, tol;
    } quantiles[] = {
        {0.01, 1, 0.00015708785790970184, 1.6e-09},
        {0.05, 3, 0.35184631774927144, 2.5e-07},
        {0.5, 4, 3.3566939800333224, 3.2e-07},
        {0.95, 1, 3.841458820694124, 1.7e-06},
        {0.95, 10, 18.307038053275146, 3.2e-06},
        {0.99, 30, 50.89218131151707, 2.1e-05},
        {0.9, 120, 140.2325689567918, 4.9e-06},
    };
    for (const auto& c : quantiles)
        EXPECT_NEAR(chi2DistriQuantile(c.p, c.nu), c.x, c.tol) << c.p << " " << c.nu;
    EXPECT_EQ(chi2DistriQuantile(0.5, 0), 0);
    EXPECT_EQ(chi2DistriQuantile(1, 3), 0);
}

TEST(StudentTDistribution, DensityIntegralQuantile)
{
    // With nu = 1 the integral is 0.5 + atan(t)/pi: t = -2.5 gives 0.5 - 0.37888 = 0.12112.
    const struct {
        double t;
        int32_t nu;
        double pdf, cdf;
    } points[] = {
        {-2.5, 1, 0.04390481188741942, 0.12111894159084335},
        {0.0, 3, 0.36755259694786135, 0.5},
        {1.0, 2, 0.1924500897298753, 0.7886751345948129},
        {2.228139, 10, 0.042384974394392136, 0.9750000062735588},
        {-0.7, 25, 0.3068884392841223, 0.245195268393065},
        {3.0, 300, 0.004661716260765623, 0.998536890067967},
    };
    for (const auto& c : points) {
        EXPECT_NEAR(tDistriDensity(c.t, c.nu), c.pdf, c.pdf * kDensityRel) << c.t;
        EXPECT_NEAR(tDistriIntegral(c.t, c.nu), c.cdf, kCdfTol) << c.t;
    }
    // The density is symmetric for any nu, so the integral at 0 must be exactly 0.5, for large nu
    // too.
    for (const int32_t nu : {1, 2, 7, 1000})
        EXPECT_EQ(tDistriIntegral(0, nu), 0.5);
    EXPECT_THROW(tDistriDensity(1, 0), EMathError);

    // 256 and 65536 need the start value's powers of nu in floating point.
    const struct {
        // 256^4 and 65536^2 are both 2^32, which does not fit in 32 bits and whose low 32 bits are
        // 0.
        double p;
        int32_t nu;
        double x, tol;
    } quantiles[] = {
        {0.025, 1, -12.706204736432102, 2.6e-05},
        {0.1, 4, -1.5332062737131438, 4.2e-07},
        {0.5, 7, 0, 1.3e-07},
        {0.975, 10, 2.2281388519649385, 1.2e-06},
        {0.99, 2, 6.964556718755855, 1.8e-05},
        {0.95, 300, 1.6499486739375535, 4.9e-07},
        {0.995, 1000, 2.580754698065942, 3.5e-06},
        {0.975, 256, 1.9692738896550188, 8.7e-07},
        {0.9, 65536, 1.2815644835359072, 2.8e-07},
    };
    for (const auto& c : quantiles)
        EXPECT_NEAR(tDistriQuantile(c.p, c.nu), c.x, c.tol) << c.p << " " << c.nu;
    // Zero degrees of freedom give 0 here, whereas tDistriDensity throws for them.
    EXPECT_EQ(tDistriQuantile(0.5, 0), 0);
    EXPECT_EQ(tDistriQuantile(0, 5), 0);
}

TEST(FDistribution, DensityIntegralQuantile)
{
    const struct {
        double x;
        int32_t nu1, nu2;
        double pdf, cdf;
    } points[] = {
        {0.5, 1, 1, 0.30010543871903544, 0.39182655203060734},
        {1.0, 5, 10, 0.4954797834866378, 0.5348805734622},
        {3.3258, 5, 10, 0.04058757863428044, 0.9499985985173085},
        {2.0, 3, 20, 0.14877202261762362, 0.8535611969133786},
        {0.2, 10, 5, 0.2407659484452512, 0.014868800408112982},
        {4.0, 12, 40, 0.0009917622995035597, 0.9995519961362109},
    };
    for (const auto& c : points) {
        EXPECT_NEAR(FDistriDensity(c.x, c.nu1, c.nu2), c.pdf, c.pdf * kDensityRel) << c.x;
        EXPECT_NEAR(FDistriIntegral(c.x, c.nu1, c.nu2), c.cdf, kCdfTol) << c.x;
    }
    // No mass below 0; -nu2/nu1 would divide by zero.
    for (const double x : {0.0, -2.0, -3.0, -100.0})
        EXPECT_EQ(FDistriIntegral(x, 5, 10), 0) << x;
    EXPECT_THROW(FDistriDensity(0, 5, 10), EMathError);

    // The widest tolerance belongs to p = 0.99 with nu = 1, 1: the density at 4052 is only about
    // 1.23e-6, and 5e-8 over that is 4.1e-2.
    const struct {
        double p;
        int32_t nu1, nu2;
        double x, tol;
    } quantiles[] = {
        {0.95, 5, 10, 3.3258345304130112, 1.2e-06},
        {0.05, 5, 10, 0.21119042878234498, 1.1e-07},
        {0.5, 2, 3, 0.8811015779522993, 1.6e-07},
        {0.99, 1, 1, 4052.1806954768217, 4.1e-02},
        {0.1, 12, 40, 0.503498887916014, 7.7e-08},
        {0.9, 30, 60, 1.4755393415033378, 1.3e-07},
    };
    for (const auto& c : quantiles)
        EXPECT_NEAR(FDistriQuantile(c.p, c.nu1, c.nu2), c.x, c.tol) << c.p;
    const double low = FDistriQuantile(0.05, 5, 10);
    // The lower quantile is the reciprocal of the upper one with the degrees of freedom exchanged.
    // EXPECT_DOUBLE_EQ allows 4 units in the last place, far less than two independent searches
    // could promise.
    EXPECT_DOUBLE_EQ(low, 1 / FDistriQuantile(0.95, 10, 5));
    // The round trip back to p is held to 1e-8 in probability, whatever the density is at this
    // point.
    EXPECT_NEAR(FDistriIntegral(low, 5, 10), 0.05, 1e-8);
    EXPECT_EQ(FDistriQuantile(1.0, 5, 10), 0);
    EXPECT_EQ(FDistriQuantile(0, 5, 10), 0);
    EXPECT_EQ(FDistriQuantile(0.5, 0, 10), 0);
}

TEST(Quantiles, ExtremeProbabilitiesReturn)
{
    const auto start = std::chrono::steady_clock::now();
    // Doubles just below 1 are 1.1e-16 apart, so 1 - 1e-16 rounds to the largest double below 1
    // and still counts as a valid p.
    for (const double p : {1e-300, 1e-20, 1 - 1e-16}) {
        EXPECT_TRUE(std::isfinite(nDistriQuantile(p))) << p;
        EXPECT_TRUE(std::isfinite(chi2DistriQuantile(p, 3))) << p;
        EXPECT_TRUE(std::isfinite(tDistriQuantile(p, 5))) << p;
        // Weaker than the checks above: an infinite F quantile passes, only NaN fails.
        EXPECT_FALSE(std::isnan(FDistriQuantile(p, 5, 10))) << p;
    }
    // A bound on the steps, not a timing: each search stops after a few hundred steps.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    // A search content with an absolute 1e-8 would accept any x below about -5.6, so this row
    // needs a finer stop in the tail.
    EXPECT_NEAR(nDistriQuantile(1e-20), -9.262340089798409, 1e-6);  // scipy.stats.norm.ppf
}

TEST(SpecialFunctions, AgainstScipy)
{
    const struct {
        double x, lnGamma;
    } gammas[] = {{0.5, 0.5723649429247},
                  {1.0, 0.0},
                  {2.5, 0.2846828704729192},
                  {10.0, 12.801827480081469},
                  {100.5, 361.43554046777757}};
    // The bound is absolute up to a magnitude of 1 and relative beyond it: 2e-10 for LnGamma(1) =
    // 0, but about 7.2e-8 for LnGamma(100.5).
    for (const auto& c : gammas)
        EXPECT_NEAR(LnGamma(c.x), c.lnGamma, 2e-10 * std::max(1.0, std::fabs(c.lnGamma))) << c.x;
    EXPECT_EQ(LnGamma(0), 0);
    EXPECT_EQ(LnGamma(-2.5), 0);

    // For a = b = 2 the function is 3x^2 - 2x^3, so 0.999 gives 0.999997002. An x outside 0..1
    // gives the value at the nearer end, 0 or 1.
    const struct {
        double x, a, b, expected;
    } betas[] = {
        {0.5, 2, 2, 0.5},
        {0.1, 0.5, 3, 0.5545844446520296},
        {0.9, 5, 1.5, 0.7761721343162157},
        {0.3, 10, 20, 0.3640040810719437},
        {0.999, 2, 2, 0.999997002},
        {1, 3, 4, 1},
        {0, 3, 4, 0},
        {-0.1, 3, 4, 0},
        {1.5, 3, 4, 1},
    };
    for (const auto& c : betas)
        EXPECT_NEAR(IncompleteBeta(c.x, c.a, c.b), c.expected, kCdfTol) << c.x << " " << c.a << " " << c.b;

    // Two rows have closed forms: B(0.5, 0.5) is pi, and B(2, 3) is 1/12 with logarithm -2.4849.
    const struct {
        double a, b, expected;
    } lnBetas[] = {{0.5, 0.5, 1.1447298858494}, {2, 3, -2.4849066497880004}, {10, 0.3, 0.41558868876118665}};
    for (const auto& c : lnBetas)
        EXPECT_NEAR(LnBeta(c.a, c.b), c.expected, 5e-10) << c.a << " " << c.b;
    EXPECT_EQ(LnBeta(-1, 2), 0);
}

TEST(BinomialCoefficients, ExactAndSaturated)
{
    // 33 over 16 is the near miss that still fits; 34 over 17 is 2333606220, above INT32_MAX, and
    // saturates. In the last row the true result equals INT32_MAX, and counting up to k instead of
    // n - k would take two billion steps.
    const struct {
        int32_t n, k, expected;
    } cases[] = {
        {5, 2, 10},
        {2, 5, 0},
        {0, 0, 1},
        {7, -1, 0},
        {1000, 3, 166167000},
        {33, 16, 1166803110},
        {34, 17, INT32_MAX},
        {2000000000, 1, 2000000000},
        {2147483647, 2147483646, 2147483647},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BinomCoeff(c.n, c.k), c.expected) << c.n << " " << c.k;
    EXPECT_NEAR(LnBinomCoeff(10, 3), 4.787491742782046, 1e-9);
    EXPECT_NEAR(LnBinomCoeff(1000, 500), 689.4672615678519, 1e-7);
    // With k > n the coefficient is 0 and has no logarithm; the function returns 0.
    EXPECT_EQ(LnBinomCoeff(3, 4), 0);
}

TEST(KolmogorovSmirnov, TableAndFormula)
{
    // The rows for 25 and 100 follow a constant over sqrt(n): 1.36 / 5 = 0.272 and 1.22 / 10 =
    // 0.122. The same constant at n = 5 would give 0.608, not 0.565, so small n need values of
    // their own.
    const struct {
        int32_t n;
        TSignifLevel level;
        double expected;
    } cases[] = {{5, Dot05, 0.565},
                 {20, Dot01, 0.356},
                 {1, Dot20, 0.900},
                 {13, Dot15, 0.302},
                 {25, Dot05, 0.272},
                 {100, Dot10, 0.122},
                 {0, Dot05, 0},
                 {-3, Dot01, 0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(KolmogSmir1SampleTestStat(c.n, c.level), c.expected) << c.n;
}

TEST(FisherTransform, ForwardInverseAndRange)
{
    // The transform is half of ln((1 + r) / (1 - r)); for r = 0.5 that is ln(3) / 2.
    EXPECT_NEAR(FisherTransform(0.5), 0.5493061443340549, 1e-15);
    for (const double r : {-0.99, -0.3, 0.0, 0.42, 0.999999})
        EXPECT_NEAR(FisherTransformInv(FisherTransform(r)), r, 1e-15) << r;
    for (const double r : {1.0, -1.0, 2.0, std::nan("")}) {
        // Caught by hand so that the message can be compared too. A missing exception reaches
        // ADD_FAILURE, and one of another type escapes and fails the test.
        try {
            (void)FisherTransform(r);
            ADD_FAILURE() << r;
        } catch (const EORVStatisError& e) {
            EXPECT_EQ(e.Message(), "FisherTransform: argument out of range");
        }
    }
    // exp(2 x 400) exceeds the double range, so the plain quotient (e^2z - 1) / (e^2z + 1) would
    // be infinity over infinity.
    EXPECT_EQ(FisherTransformInv(400), 1);  // no overflow to NaN
    EXPECT_EQ(FisherTransformInv(-400), -1);
}

TEST(SmallRoutines, FishQConfidenceWeibull)
{
    EXPECT_DOUBLE_EQ(CalcFishQ(1, 3, 1, 1), 2);
    // The squared difference is 4, so this result corresponds to a denominator of 1e-6 where both
    // spreads are 0.
    EXPECT_DOUBLE_EQ(CalcFishQ(1, 3, 0, 0), 4000000);
    // 1.96 x 2 / sqrt(16) = 0.98, the half width of a two-sided interval at level 0.05.
    EXPECT_NEAR(ConfidenceInterval(0.05, 2, 16), 0.979981992270027, 1e-8);
    EXPECT_THROW(ConfidenceInterval(0.05, 2, 0), EMathError);
    EXPECT_THROW(ConfidenceInterval(0.05, 2, -4), EMathError);
    // scipy.stats.weibull_min.pdf(1.5, 2, scale=1.2)
    EXPECT_NEAR(WeibullDensity(1.5, 2, 1.2), 0.43669038989812053, 1e-12);
    // Below 0 the density is 0, returned without an exception.
    EXPECT_EQ(WeibullDensity(-1, 2, 1), 0);
}

}  // namespace
}  // namespace orv
