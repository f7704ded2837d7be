/*
 * Exercises the curve fitter, the cubic spline and the two moving-window filters against reference
 * values, exact curves and simple models kept beside them. A fitter collects x/y pairs through
 * EnterStatValue, and each fit computes from the pairs held at that moment and returns its
 * coefficients and quality figure through reference arguments. Removals and Init change what the
 * next fit sees, so the order of calls within a test matters. Pairs and vector elements are
 * addressed from 1, while the lists beside them count from 0, hence the shifts by one. The filters
 * write into a destination vector that may be the source itself.
 */
#include "orvikon/numerics/math2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "orvikon/numerics/vector.h"

namespace {

// A small irregular data set; the reference values are NumPy 1.24 polyfit and SciPy 1.10
// savgol_filter / CubicSpline results.
const std::vector<double> kX = {0.3, 1.1, 2.0, 2.4, 3.7, 4.1, 5.5, 6.0, 7.2, 8.8};
const std::vector<double> kY = {1.2, 0.7, 2.9, 3.3, 2.1, 4.8, 5.1, 4.0, 6.6, 7.9};

// Appends to whatever the fitter already holds, so call Init first when an old set must go. The
// length of x sets the count; y must be at least as long.
void Enter(orv::TCurveFit& f, const std::vector<double>& x, const std::vector<double>& y)
{
    for (size_t i = 0; i < x.size(); ++i)
        f.EnterStatValue(x[i], y[i]);
}

TEST(CurveFit, FitsAgainstPolyfit)
{
    orv::TCurveFit f;
    Enter(f, kX, kY);
    double k = 0, d = 0, q = 0;
    // The line fit hands back the slope first and the intercept second; the other fits here put
    // the constant term first.
    f.CalcLinFit(k, d, q);
    EXPECT_NEAR(k, 0.7737241268025054, 1e-12);
    EXPECT_NEAR(d, 0.6799938388417035, 1e-12);
    double k0 = 0, k1 = 0, k2 = 0;
    f.CalcParabolFit(k0, k1, k2, q);
    EXPECT_NEAR(k0, 0.9738375350434649, 1e-12);
    EXPECT_NEAR(k1, 0.5697195487631119, 1e-12);
    EXPECT_NEAR(k2, 0.022970817813494773, 1e-12);
    // An order n fit fills n + 1 coefficients, lowest power first, so order 3 needs four slots.
    std::array<double, 4> p{};
    ASSERT_TRUE(f.CalcPolyFit(3, p, q));
    const double expected[] = {0.5337508656447307, 1.1695210947065888, -0.14359679884622678, 0.01217870507380999};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(p[static_cast<size_t>(i)], expected[i], 1e-9) << i;
    EXPECT_NEAR(q, 0.8679735574348204, 1e-9);  // 1 - SSres/SStot
}

TEST(CurveFit, ExactCurvesAndEdges)
{
    orv::TCurveFit f;
    // Starting from 9 makes the zeros expected below prove that the call wrote its outputs even
    // though it could not fit.
    double k0 = 9, k1 = 9, k2 = 9, q = 9;
    f.EnterStatValue(1, 4);
    f.EnterStatValue(2, 4);
    f.CalcParabolFit(k0, k1, k2, q);  // two pairs: the start values
    EXPECT_EQ(k0, 0);
    EXPECT_EQ(q, 0);
    f.Init();
    // By hand: 2 + 3 - 1 = 4, 2 + 6 - 4 = 4 and 2 + 9 - 9 = 2, so three pairs fix the parabola
    // with nothing left over and q must be 1.
    Enter(f, {1, 2, 3}, {4, 4, 2});  // y = 2 + 3x - x^2
    f.CalcParabolFit(k0, k1, k2, q);
    EXPECT_NEAR(k0, 2, 1e-12);
    EXPECT_NEAR(k1, 3, 1e-12);
    EXPECT_NEAR(k2, -1, 1e-12);
    EXPECT_NEAR(q, 1.0, 1e-12);
    std::array<double, 3> p{};
    ASSERT_TRUE(f.CalcPolyFit(2, p, q));
    EXPECT_NEAR(p[0], 2, 1e-9);
    EXPECT_NEAR(p[1], 3, 1e-9);
    EXPECT_NEAR(p[2], -1, 1e-9);
    EXPECT_FALSE(f.CalcPolyFit(3, p, q));  // order not below the number of pairs

    orv::TCurveFit many;
    for (int i = 0; i < 20; ++i)
        many.EnterStatValue(i * 0.1, 1);
    // Ten slots suffice for order 9 and twenty pairs are more than enough, so the refusal can only
    // come from the limit on the order.
    std::array<double, 10> big{};
    EXPECT_FALSE(many.CalcPolyFit(9, big, q));  // the sums reach order 8 only
    many.CalcLinFit(k0, k1, q);
    // With no scatter in y the quality ratio would be 0/0; a perfect 1 is expected instead of a
    // NaN.
    EXPECT_EQ(q, 1.0);  // equal y values

    orv::TCurveFit falling;
    Enter(falling, {1, 2, 3, 4}, {8, 6, 4, 2});
    EXPECT_NEAR(falling.GetRxy(), -1, 1e-12);
    EXPECT_EQ(orv::TCurveFit().GetMeanX(), 0);
    orv::TCurveFit two;
    Enter(two, {1, 2}, {1, 2});
    // The x values 1 and 2 do differ, yet a deviation is reported as 0 for as few as two pairs.
    EXPECT_EQ(two.GetStdDevX(), 0);
}

TEST(CurveFit, TransformedFits)
{
    // Exact curves: y = 3 exp(-(x - 2)^2 / 1.5), 1/y = 0.5 + 0.25 x, y = 1 + 2/x, y = 4 - 3 ln x.
    orv::TCurveFit gauss, reci, hyper, logf;
    // All x are positive because the last two curves need 1/x and ln x; the bell curve and the
    // reciprocal line also stay above zero in y.
    for (double x : {0.5, 1.0, 1.7, 2.2, 3.0, 4.1}) {
        gauss.EnterStatValue(x, 3 * std::exp(-(x - 2) * (x - 2) / 1.5));
        reci.EnterStatValue(x, 1 / (0.5 + 0.25 * x));
        hyper.EnterStatValue(x, 1 + 2 / x);
        logf.EnterStatValue(x, 4 - 3 * std::log(x));
    }
    double k0, k1, k2, q;
    // The logarithm of this curve is ln 3 - (x - 2)^2 / 1.5, a parabola in x. The outputs are the
    // height 3, the centre 2 and the divisor 1.5 of the squared distance.
    gauss.CalcGaussFit(k0, k1, k2, q);
    EXPECT_NEAR(k0, 3, 1e-9);
    EXPECT_NEAR(k1, 2, 1e-9);
    EXPECT_NEAR(k2, 1.5, 1e-9);
    EXPECT_NEAR(q, 1, 1e-12);
    // The coefficients describe 1/y, not y: 1/y = k0 + k1 x.
    reci.CalcReciLinFit(k0, k1, q);
    EXPECT_NEAR(k0, 0.5, 1e-12);
    EXPECT_NEAR(k1, 0.25, 1e-12);
    hyper.CalcHyperbolFit(k0, k1, q);
    EXPECT_NEAR(k0, 1, 1e-12);
    EXPECT_NEAR(k1, 2, 1e-12);
    logf.CalcLogFit(k0, k1, q);
    EXPECT_NEAR(k0, 4, 1e-12);
    EXPECT_NEAR(k1, -3, 1e-12);
    // Pairs without a logarithm are left out of the logarithmic fits.
    logf.EnterStatValue(-1, 100);
    // Both added y values lie far off the curve, so counting either pair would visibly move the
    // coefficients checked below.
    logf.EnterStatValue(0, -50);
    logf.CalcLogFit(k0, k1, q);
    EXPECT_NEAR(k0, 4, 1e-12);
    EXPECT_NEAR(k1, -3, 1e-12);
    orv::TCurveFit few;
    few.EnterStatValue(1, 1);
    few.CalcGaussFit(k0, k1, k2, q);
    // One pair cannot fix three coefficients, and here k2 comes back as this large value, not as
    // 0. The cast rounds the literal to a double so that exact comparison is meaningful.
    EXPECT_EQ(k2, static_cast<double>(1.7e38L));
}

TEST(CurveFit, StoreGrowsAndRemovalRecomputes)
{
    orv::TCurveFit f, g;
    // g gets the same pairs except number 300, so it shows what f must look like once that pair is
    // removed.
    for (int i = 1; i <= 1001; ++i) {
        f.EnterStatValue(i, 2.0 * i);
        if (i != 300) g.EnterStatValue(i, 2.0 * i);
    }
    EXPECT_EQ(f.GetDataX(1001), 1001);
    f.RemoveStatValue(300);
    EXPECT_EQ(f.NumData(), 1000);
    // Removal closes the gap: the pair entered as 301 moves down to position 300.
    EXPECT_EQ(f.GetDataX(300), 301);
    // The remaining x sum to 501501 - 300 = 501201 over 1000 pairs, a mean of 501.201, and it must
    // equal bit for bit the mean of a fitter that never held the pair.
    EXPECT_EQ(f.GetMeanX(), g.GetMeanX());
    f.RemoveStatValue(5000);  // outside: nothing
    EXPECT_EQ(f.NumData(), 1000);

    // Removing a pair with a tiny x restores the reciprocal sums exactly.
    orv::TCurveFit h;
    Enter(h, {1, 2, 4}, {3, 5, 9});
    double k0, k1, q, r0, r1, rq;
    h.CalcHyperbolFit(r0, r1, rq);
    // Here 1/x is 1e40, beside which 1 + 1/2 + 1/4 vanishes in a double's roughly 16 digits.
    // Merely subtracting it from a running sum would leave 0 instead of 1.75, which the exact
    // comparisons below would catch.
    h.EnterStatValue(1e-40, 7);
    h.RemoveStatValue(4);
    h.CalcHyperbolFit(k0, k1, q);
    EXPECT_EQ(k0, r0);
    EXPECT_EQ(k1, r1);
}

TEST(CubicSpline, AgainstScipy)
{
    // -1 and 10 lie outside the data (0.3 to 8.8) and test the extrapolation; 0.3 and 8.8 are the
    // end points themselves, where both tables must give the entered y values 1.2 and 7.9.
    const double q[] = {-1.0, 0.3, 1.5, 4.0, 6.3, 8.8, 10.0};
    const double natural[] = {
        0.1701312336478762, 1.2, 1.5350163387458053, 4.119532246739718, 4.136207543408659, 7.9, 8.40406222836052};
    const double clamped[] = {
        -14.598485899665187, 1.2, 1.457529929376402, 4.119975917722159, 4.099586099562671, 7.9, 2.044112377151764};
    orv::TCurveFit f;
    // Entered out of order: the spline sorts the pairs.
    for (size_t i : {3u, 0u, 9u, 5u, 1u, 7u, 2u, 8u, 4u, 6u})
        f.EnterStatValue(kX[i], kY[i]);
    for (size_t i = 0; i < std::size(q); ++i)
        EXPECT_NEAR(f.CubicSpline(q[i]), natural[i], 1e-12) << q[i];
    // Switches both ends from zero curvature to prescribed slopes on a fitter that has already
    // been evaluated, so a spline prepared for the old end conditions must not be reused.
    f.SetNatural1(false);
    f.SetY1Dash(0.5);
    f.SetNaturalN(false);
    f.SetYNDash(-2.0);
    for (size_t i = 0; i < std::size(q); ++i)
        EXPECT_NEAR(f.CubicSpline(q[i]), clamped[i], 1e-11) << q[i];
}

TEST(CubicSpline, ExactCurvesAndErrors)
{
    orv::TCurveFit f;
    // These are points of y = x^2, whose slopes at 0 and 3 are 0 and 6. With the true end slopes a
    // cubic spline reproduces the curve, also beyond the data at x = 4; natural ends would force
    // the curvature to 0 where it is 2.
    Enter(f, {0, 1, 2, 3}, {0, 1, 4, 9});
    f.SetNatural1(false);
    f.SetY1Dash(0);
    f.SetNaturalN(false);
    f.SetYNDash(6);
    EXPECT_NEAR(f.CubicSpline(1.5), 2.25, 1e-12);
    EXPECT_NEAR(f.CubicSpline(4), 16, 1e-12);

    orv::TCurveFit line;
    // Points of y = 1 + 2x. A straight line has no curvature, so natural ends fit it exactly,
    // inside and outside the data.
    Enter(line, {0, 2, 5}, {1, 5, 11});
    EXPECT_NEAR(line.CubicSpline(3.5), 8, 1e-12);
    EXPECT_NEAR(line.CubicSpline(-1), -1, 1e-12);
    line.Init();
    Enter(line, {0, 1}, {7, 7});
    EXPECT_NEAR(line.CubicSpline(0.5), 7, 1e-12);  // only the new pairs

    orv::TCurveFit dup;
    Enter(dup, {0, 1, 1, 2}, {0, 1, 2, 3});
    // The query at 0.5 is not in the gap between the two equal x values: the whole set is refused,
    // not just the interval concerned.
    try {
        (void)dup.CubicSpline(0.5);
        FAIL() << "no exception";
    } catch (const orv::EORVMath2Error& e) {
        EXPECT_EQ(e.Message(), "CubicSpline: the tabulated values are not distinct");
    }
    // An empty fitter raises the vector error and a single pair the fitter's own error; two pairs,
    // as in the line above, are enough.
    orv::TCurveFit none;
    EXPECT_THROW((void)none.CubicSpline(1), orv::EORVVectorError);
    orv::TCurveFit one;
    one.EnterStatValue(1, 1);
    EXPECT_THROW((void)one.CubicSpline(1), orv::EORVMath2Error);
}

// ---- Smoothing and derivatives ----

const std::vector<double> kSamples = {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7, 9, 3, 2, 3, 8, 4};

// The caller owns the vector and passes the functions a raw pointer, so the result must be kept
// alive during the call. List entry 0 becomes element 1.
std::unique_ptr<orv::TVector> MakeVector(const std::vector<double>& v)
{
    auto vec = std::make_unique<orv::TVector>(static_cast<int32_t>(v.size()));
    for (size_t i = 0; i < v.size(); ++i)
        vec->SetVal(static_cast<int32_t>(i + 1), v[i]);
    return vec;
}

TEST(Smoothing, InteriorAgainstSavgolAndEndsRepeat)
{
    // Each inner figure is the middle of a parabola fitted to its window. For position 3 the
    // samples 3, 1, 4, 1, 5 give (-9 + 12 + 68 + 12 - 15) / 35 = 68/35 = 1.942857. The first and
    // last two figures are not compared, since the ends follow another rule here.
    const double sg5[] = {2.8571428571428585, 1.9714285714285709, 1.9428571428571413, 2.714285714285712,
                          5.34285714285714,   6.171428571428568,  5.2571428571428545, 4.285714285714283,
                          4.914285714285711,  3.685714285714283,  4.9999999999999964, 7.828571428571425,
                          8.31428571428571,   8.628571428571425,  6.857142857142853,  4.371428571428569,
                          1.571428571428569,  4.285714285714283,  4.942857142857141,  5.314285714285711};
    const double sg9[] = {2.4949494949494997, 2.1616161616161613, 2.5339105339105306, 3.344155844155839,
                          4.324675324675319,  5.298701298701291,  5.129870129870122,  4.982683982683976,
                          4.320346320346314,  4.679653679653673,  5.999999999999991,  7.034632034632024,
                          7.896103896103884,  7.731601731601719,  5.97835497835497,   4.9653679653679585,
                          3.9372294372294396, 3.519480519480517,  4.045454545454534,  5.848484848484823};
    // Slopes of a straight line fitted to seven neighbours one step apart. At position 4 the
    // samples 3, 1, 4, 1, 5, 9, 2 give (-9 - 2 - 4 + 0 + 5 + 18 + 6) / 28 = 0.5.
    const double d7[] = {0.5,
                         0.5,
                         0.5,
                         0.5,
                         0.6785714285714287,
                         0.3571428571428571,
                         0.10714285714285712,
                         -0.3214285714285715,
                         0,
                         0.892857142857143,
                         0.5714285714285715,
                         0.8571428571428573,
                         0.24999999999999992,
                         -0.6785714285714288,
                         -1.1785714285714288,
                         -0.642857142857143,
                         -0.39285714285714296,
                         -0.3928571428571426,
                         -0.3928571428571426,
                         -0.3928571428571426};
    struct Case {
        int32_t leng;
        const double* ref;
        bool deriv;
    };
    for (const Case& c : {Case{5, sg5, false}, Case{9, sg9, false}, Case{7, d7, true}}) {
        auto src = MakeVector(kSamples);
        orv::TVector dest(20);
        if (c.deriv)
            orv::FirstDeriv(src.get(), 1, 20, &dest, c.leng);
        else
            orv::PolynomialSmooth(src.get(), 1, 20, &dest, c.leng);
        // Half the window, the number of elements at each end that lack a full set of neighbours.
        // Length 5 gives 2, so positions 3 to 18 are compared with the table, while 1 and 2 must
        // repeat 3, and 19 and 20 must repeat 18.
        const int32_t m = c.leng / 2;
        for (int32_t i = m + 1; i <= 20 - m; ++i)
            EXPECT_NEAR(dest.GetVal(i), c.ref[i - 1], 1e-12) << c.leng << " at " << i;
        for (int32_t i = 1; i <= m; ++i) {
            EXPECT_EQ(dest.GetVal(i), dest.GetVal(m + 1));
            EXPECT_EQ(dest.GetVal(21 - i), dest.GetVal(20 - m));
        }
    }
}

TEST(Smoothing, ExactSequencesRangesAndInPlace)
{
    std::vector<double> sq, lin;
    for (int i = 1; i <= 30; ++i) {
        sq.push_back(double(i) * i);
        lin.push_back(3.0 * i + 1);
    }
    auto s = MakeVector(sq);
    orv::TVector d(30);
    // A fitted parabola passes through squares unchanged, so every width must return 15 * 15 =
    // 225. Even the widest window, 25, fits around element 15: it covers 3 to 27.
    for (int32_t leng = 5; leng <= 25; leng += 2) {
        orv::PolynomialSmooth(s.get(), 1, 30, &d, leng);
        EXPECT_NEAR(d.GetVal(15), 225, 1e-9) << leng;
    }
    auto l = MakeVector(lin);
    // The ends copy inner slopes, and these are all 3, so the whole vector can be checked.
    orv::FirstDeriv(l.get(), 1, 30, &d, 25);
    for (int32_t i = 1; i <= 30; ++i)
        EXPECT_NEAR(d.GetVal(i), 3, 1e-12);

    // LoIx 3 .. HiIx 12 lands in 1..10; in place equals separate vectors.
    auto a = MakeVector(kSamples), b = MakeVector(kSamples);
    orv::TVector out(20);
    // The bounds are given in descending order here and ascending below; both calls must select
    // the same ten elements.
    orv::PolynomialSmooth(a.get(), 12, 3, &out, 5);
    orv::PolynomialSmooth(b.get(), 3, 12, b.get(), 5);
    for (int32_t i = 1; i <= 10; ++i)
        EXPECT_EQ(b->GetVal(i), out.GetVal(i));
    EXPECT_EQ(out.GetVal(11), 0);
}

TEST(Smoothing, ErrorsInOrder)
{
    auto v = MakeVector(kSamples);
    orv::TVector d(20);
    struct Case {
        const orv::TVector* src;
        int32_t lo, hi, leng;
        const char* msg;
    };
    // Every row but the first breaks a length or range rule with a valid source. Length 4 is both
    // too short and even, and its message shows that the range is checked before the parity.
    const Case cases[] = {
        {nullptr, 1, 20, 5, "PolynomialSmooth: either SourceVec or DestVec is undefined"},
        {v.get(),
         1,
         5,
         5,
         "PolynomialSmooth: specified range for smoothing is smaller than the length of the polynomial"},
        {v.get(), 1, 20, 4, "PolynomialSmooth: length of polynomial is out of range"},
        {v.get(), 1, 20, 6, "PolynomialSmooth: length of polynomial must be odd"},
    };
    for (const auto& c : cases) {
        try {
            orv::PolynomialSmooth(c.src, c.lo, c.hi, &d, c.leng);
            ADD_FAILURE() << "no exception for " << c.msg;
        } catch (const orv::EORVMath2Error& e) {
            EXPECT_EQ(e.Message(), c.msg);
        }
    }
    EXPECT_NO_THROW(orv::PolynomialSmooth(v.get(), 1, 6, &d, 5));  // one element more than the window
    // Forty elements leave ample room for a window of 27, so the refusal comes from the upper
    // limit on the length; 25 is accepted in the test above.
    orv::TVector long40(40);
    try {
        orv::PolynomialSmooth(&long40, 1, 40, &d, 27);
        ADD_FAILURE();
    } catch (const orv::EORVMath2Error& e) {
        EXPECT_EQ(e.Message(), "PolynomialSmooth: length of polynomial is out of range");
    }
    try {
        orv::FirstDeriv(v.get(), 1, 5, &d, 5);
        ADD_FAILURE();
    } catch (const orv::EORVMath2Error& e) {
        EXPECT_EQ(e.Message(),
                  "FirstDeriv: specified range for calculation is smaller than the length of the polynomial");
    }
}

}  // namespace

namespace {

// 50 pairs spread over about 1: x = k/32 with k = 37 i mod 50, y = x/2 + (11 i mod 13)/64,
// both exact in a double also with the offsets below. Reference values from the exact
// rational sums (Python fractions); r, slope and R^2 do not depend on the offset.
constexpr double kOffsetR = 0.9688235528184247;
constexpr double kOffsetSlope = 0.508499399759904;
constexpr double kOffsetR2 = 0.9386190764957151;
// Deviations divide by n - 1. The squared deviations of k = 0..49 sum to 10412.5, so for x they
// give 10412.5 / 1024 / 49 = 0.2075, whose root is 0.4555.
constexpr double kOffsetSdX = 0.4555431167847891;
constexpr double kOffsetSdY = 0.23909761563490323;

// 37 and 50 share no factor, so i = 0..49 meets each k once in scrambled order: i = 1 gives 37/32,
// i = 2 gives 24/32. The mean is 24.5/32 = 0.765625 plus the offset.
double OffsetX(int i, double offset)
{
    return offset + ((i * 37) % 50) / 32.0;
}

double OffsetY(int i, double offset)
{
    return offset + ((i * 37) % 50) / 64.0 + ((i * 11) % 13) / 64.0;
}

}  // namespace

// At an offset of 1e10 the squares are near 1e20, where neighbouring doubles are 16384 apart,
// while the squared deviations of x sum to about 10. Sums of raw squares would lose the scatter
// entirely.
TEST(CurveFit, LargeCommonOffsetKeepsItsDigits)
{
    const struct {
        // The offset is added to x and y alike, so the intercept grows by offset * (1 - slope):
        // for 1e9 that is 491500600.24 + 0.089 = 491500600.329.
        double offset, intercept;
    } cases[] = {
        {0, 0.08911764705882352},
        {1e9, 491500600.3292137},
        {1.7e9, 835551020.497281},
        {1e10, 4915006002.490078},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        orv::TCurveFit f;
        for (int i = 0; i < 50; ++i)
            f.EnterStatValue(OffsetX(i, c.offset), OffsetY(i, c.offset));
        EXPECT_NEAR(f.GetRxy(), kOffsetR, 1e-12);
        EXPECT_NEAR(f.GetStdDevX(), kOffsetSdX, 1e-12);
        EXPECT_NEAR(f.GetStdDevY(), kOffsetSdY, 1e-12);
        // The tolerance grows with the offset, since a double has a fixed number of digits, not of
        // decimals: at 1e10 it is 0.01.
        EXPECT_NEAR(f.GetMeanX(), c.offset + 0.765625, 1e-12 * std::max(1.0, c.offset));
        double k = 0, d = 0, q = 0;
        f.CalcLinFit(k, d, q);
        EXPECT_NEAR(k, kOffsetSlope, 1e-12);
        EXPECT_NEAR(d, c.intercept, 1e-12 * std::max(1.0, c.offset));
        EXPECT_NEAR(q, kOffsetR2, 1e-12);
        std::array<double, 2> p{};
        ASSERT_TRUE(f.CalcPolyFit(1, p, q));
        EXPECT_NEAR(p[1], kOffsetSlope, 1e-10);
        EXPECT_NEAR(q, kOffsetR2, 1e-10);
    }
}

// y = 5 - 0.75 x + 0.125 x^2 exactly (all values are eighths) on x = 2000..2024: the cubic
// through it is the quadratic itself.
TEST(CurveFit, PolyFitFarFromZeroIsWellConditioned)
{
    orv::TCurveFit f;
    for (int x = 2000; x <= 2024; ++x)
        f.EnterStatValue(x, 5 - 0.75 * x + 0.125 * x * x);
    std::array<double, 4> p{};
    double q = 0;
    ASSERT_TRUE(f.CalcPolyFit(3, p, q));
    // The constant term is the value at x = 0, two thousand units from the data, so a slope error
    // of only 1e-10 already moves it by 2e-7. That is why it gets the widest tolerance.
    EXPECT_NEAR(p[0], 5, 1e-6);
    EXPECT_NEAR(p[1], -0.75, 1e-9);
    EXPECT_NEAR(p[2], 0.125, 1e-12);
    EXPECT_NEAR(p[3], 0, 1e-15);
    EXPECT_LE(q, 1.0);
    EXPECT_NEAR(q, 1.0, 1e-12);
    double k0 = 0, k1 = 0, k2 = 0;
    f.CalcParabolFit(k0, k1, k2, q);
    EXPECT_NEAR(k0, 5, 1e-6);
    EXPECT_NEAR(k1, -0.75, 1e-9);
    EXPECT_NEAR(k2, 0.125, 1e-12);
    EXPECT_LE(q, 1.0);
}

// The statistics and fits of one set from the fitter's earlier form (sums of the raw
// values, recomputed after every removal), kept to show that well-scaled data give the
// same results; a set with removals, among them the pair with x = 0 (1/x taken as MaxReal).
TEST(CurveFit, WellScaledResultsAsBefore)
{
    const double xs[] = {-3.5, -2.0, -1.25, 0.0, 0.75, 1.5, 2.25, 3.0, 4.5, 5.0, 6.25};
    const double ys[] = {4.0, 1.5, -0.5, -1.0, 0.25, 2.0, 3.5, 6.0, 12.0, 15.5, 24.0};
    orv::TCurveFit f;
    for (size_t i = 0; i < std::size(xs); ++i)
        f.EnterStatValue(xs[i], ys[i]);
    // Each index refers to the store as the previous removal left it: 4 takes out x = 0, 1 takes
    // out -3.5, and 9 is by then the last pair, 6.25. The x values left sum to 13.75, and 13.75 /
    // 8 is the mean 1.71875 expected below.
    f.RemoveStatValue(4);
    f.RemoveStatValue(1);
    f.RemoveStatValue(9);
    int32_t n = 0;
    double mx, my, sx, sy, md, sd, r;
    f.CalcStatistics(n, mx, my, sx, sy, md, sd, r);
    EXPECT_EQ(n, 8);
    double lin[3], par[4], poly[5], gauss[4], reci[3], hyp[3], logf[3];
    f.CalcLinFit(lin[0], lin[1], lin[2]);
    f.CalcParabolFit(par[0], par[1], par[2], par[3]);
    // The span covers only the four coefficients, leaving the fifth element for the quality
    // figure.
    ASSERT_TRUE(f.CalcPolyFit(3, std::span<double>(poly, 4), poly[4]));
    // k2 is expected to be negative (-9.64): these data rise away from the centre instead of
    // falling, so the exponent opens upwards.
    f.CalcGaussFit(gauss[0], gauss[1], gauss[2], gauss[3]);
    f.CalcReciLinFit(reci[0], reci[1], reci[2]);
    f.CalcHyperbolFit(hyp[0], hyp[1], hyp[2]);
    // -2 and -1.25 are still in the store but have no logarithm, so this fit rests on the other
    // six pairs.
    f.CalcLogFit(logf[0], logf[1], logf[2]);
    const struct {
        const char* what;
        double got, before;
    } cases[] = {
        {"mean x", mx, 1.71875},
        {"mean y", my, 5.03125},
        {"sd x", sx, 2.508690253043266},
        {"sd y", sy, 5.8132200014892161},
        {"mean diff", md, -3.3125},
        {"sd diff", sd, 3.8283482077783888},
        {"r", r, 0.87189921388607905},
        {"lin k", lin[0], 2.0203936868239047},
        {"lin d", lin[1], 1.5586983507714134},
        {"lin q", lin[2], 0.76020823917516267},
        {"par k0", par[0], -0.20055842634771118},
        {"par k1", par[1], 0.42774158480468299},
        {"par k2", par[2], 0.53145736834300716},
        {"par q", par[3], 0.99563551938880235},
        {"poly3 0", poly[0], -0.43119847734696748},
        {"poly3 1", poly[1], 0.47346331555259624},
        {"poly3 2", poly[2], 0.61274308815065126},
        {"poly3 3", poly[3], -0.017255561821531984},
        {"poly3 q", poly[4], 0.99613480439069169},
        {"gauss k0", gauss[0], 0.88964219063032013},
        {"gauss k1", gauss[1], -0.55319839695608708},
        {"gauss k2", gauss[2], -9.6422923801136466},
        {"gauss q", gauss[3], 0.73959682657967973},
        {"reci k0", reci[0], 0.45983092022340571},
        {"reci k1", reci[1], 0.0064181614273428767},
        {"reci q", reci[2], 9.5305382806251985e-05},
        {"hyp k0", hyp[0], 4.9474367253043292},
        {"hyp k1", hyp[1], 0.35289799871861488},
        {"hyp q", hyp[2], 0.0016104449038991801},
        {"log k0", logf[0], 0.0025199462131448623},
        {"log k1", logf[1], 7.6319966848652783},
        {"log q", logf[2], 0.82917365406338595},
    };
    // The tolerance is relative because the references range from about 1e-4 to 10 in size. A
    // reference of 0 would demand exact equality.
    for (const auto& c : cases)
        EXPECT_NEAR(c.got, c.before, 1e-12 * std::fabs(c.before)) << c.what;
}

// Taking pairs out leaves what a fitter given only the remaining pairs computes; the store
// keeps the pairs in order, bit for bit.
TEST(CurveFit, RemovalMatchesAFreshFit)
{
    // The sets are chosen so that a removed pair could leave traces. The outlier's x squared is
    // 1e24, beside which the other squares, 103 in total, are below a double's resolution;
    // subtracting it again could not bring them back.
    struct Case {
        const char* what;
        std::vector<double> x, y;
        std::vector<int32_t> remove;
    };
    const Case cases[] = {
        {"far outlier first", {1e12, 1, 2, 3, 5, 8}, {-4e11, 2, 3, 5, 4, 9}, {1}},
        {"x = 0 first (1/x as MaxReal)", {0, 1, 2, 4, 7}, {3, 3, 5, 9, 2}, {1}},
        {"y = 0 inside (1/y as MaxReal)", {1, 2, 3, 4, 5}, {2, 0, 5, 7, 1}, {2}},
        {"sliding window", {0.5, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5}, {1, 4, 2, 8, 5, 7, 3}, {1, 1, 1}},
        {"only positive x left for the log fit", {-2, -1, 3, 4, 6}, {1, 2, 3, 2, 5}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        orv::TCurveFit f;
        Enter(f, c.x, c.y);
        std::vector<double> x = c.x, y = c.y;
        // Indices apply one after another to the shrinking list, so 1, 1, 1 drops the three oldest
        // pairs.
        for (const int32_t ix : c.remove) {
            f.RemoveStatValue(ix);
            x.erase(x.begin() + (ix - 1));
            y.erase(y.begin() + (ix - 1));
        }
        orv::TCurveFit fresh;
        Enter(fresh, x, y);
        // Fatal on a mismatch, because the loop below indexes the lists by the fitter's count and
        // could run past their end.
        ASSERT_EQ(f.NumData(), static_cast<int32_t>(x.size()));
        for (int32_t i = 1; i <= f.NumData(); ++i) {
            EXPECT_EQ(f.GetDataX(i), x[static_cast<size_t>(i - 1)]);
            EXPECT_EQ(f.GetDataY(i), y[static_cast<size_t>(i - 1)]);
        }
        // Absolute tolerance for values up to 1, relative above that.
        const auto expectClose = [](double a, double b, const char* what) {
            EXPECT_NEAR(a, b, 1e-12 * std::max(1.0, std::fabs(b))) << what;
        };
        expectClose(f.GetMeanX(), fresh.GetMeanX(), "mean x");
        expectClose(f.GetStdDevY(), fresh.GetStdDevY(), "sd y");
        expectClose(f.GetRxy(), fresh.GetRxy(), "r");
        using LineFit = void (orv::TCurveFit::*)(double&, double&, double&) const;
        // These four fits share one signature, so member pointers let a single loop run them on
        // both fitters.
        const struct {
            const char* what;
            LineFit fit;
        } fits[] = {
            {"linear", &orv::TCurveFit::CalcLinFit},
            {"hyperbolic", &orv::TCurveFit::CalcHyperbolFit},
            {"reciprocal", &orv::TCurveFit::CalcReciLinFit},
            {"logarithmic", &orv::TCurveFit::CalcLogFit},
        };
        for (const auto& fit : fits) {
            double a[3], b[3];
            (f.*fit.fit)(a[0], a[1], a[2]);
            (fresh.*fit.fit)(b[0], b[1], b[2]);
            for (int k = 0; k < 3; ++k)
                expectClose(a[k], b[k], fit.what);
        }
    }
}

// The store against a plain list over a long run of entries and removals.
TEST(CurveFit, StoreKeepsThePairsInOrder)
{
    orv::TCurveFit f;
    std::vector<std::pair<double, double>> model;
    // A fixed seed makes each run repeat the same sequence; the unsigned arithmetic wraps modulo
    // 2^32, as the generator needs.
    uint32_t state = 12345;
    const auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return state >> 8;  // the low bits of this generator repeat with short periods
    };
    for (int step = 0; step < 30000; ++step) {
        // The empty test comes first, so the modulo below never divides by 0. About one step in
        // four removes and the rest add, so the store grows by roughly half a pair per step, to
        // around 15000.
        if (!model.empty() && next() % 4 == 0) {
            const auto ix = static_cast<int32_t>(next() % model.size()) + 1;
            f.RemoveStatValue(ix);
            model.erase(model.begin() + (ix - 1));
        } else {
            // A draw is below 2^24 = 16777216, so x runs from -8 to about 8.78 and y from 0 to
            // about 1.68. Both signs of x therefore occur.
            const double x = (static_cast<double>(next()) - 8e6) * 1e-6, y = static_cast<double>(next()) * 1e-7;
            f.EnterStatValue(x, y);
            model.emplace_back(x, y);
        }
    }
    ASSERT_EQ(f.NumData(), static_cast<int32_t>(model.size()));
    for (int32_t i = 1; i <= f.NumData(); ++i) {
        // Fatal, so that one shifted pair does not produce thousands of follow-up messages.
        ASSERT_EQ(f.GetDataX(i), model[static_cast<size_t>(i - 1)].first) << i;
        ASSERT_EQ(f.GetDataY(i), model[static_cast<size_t>(i - 1)].second) << i;
    }
}

// Four pairs on two distinct x values cannot determine a parabola.
TEST(CurveFit, PolyFitOfTooFewDistinctXFails)
{
    orv::TCurveFit f;
    // Four pairs pass a mere count check for order 2; only the equal x values make the parabola
    // undetermined.
    Enter(f, {1, 1, 3, 3}, {2, 4, 5, 7});
    std::array<double, 3> p = {9, 9, 9};
    double q = 9;
    EXPECT_FALSE(f.CalcPolyFit(2, p, q));
    // A refused fit overwrites its outputs with zeros, so the 9s do not survive.
    EXPECT_EQ(p, (std::array<double, 3>{0, 0, 0}));
    EXPECT_EQ(q, 0);
    // The mean y is 3 at x = 1 and 6 at x = 3, which gives slope 3/2 and intercept 3 - 1.5 = 1.5.
    // The same fitter remains usable after the refusal.
    ASSERT_TRUE(f.CalcPolyFit(1, p, q));  // the line through the two means: y = 1.5 + 1.5 x
    EXPECT_NEAR(p[0], 1.5, 1e-12);
    EXPECT_NEAR(p[1], 1.5, 1e-12);
}
