// Singular value decomposition, solve, regression and great-circle distance. Reference
// values from NumPy (numpy.linalg.svd, numpy.linalg.lstsq with rcond=1e-8).
#include "orvikon/numerics/math2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numbers>
#include <ostream>
#include <vector>

#include "orvikon/foundation/math1.h"
#include "orvikon/numerics/matrix.h"
#include "orvikon/numerics/vector.h"

#include "tests/fingerprint_testutil.h"
#include "tests/numerics/matrix_testutil.h"

namespace orv {
namespace {

using test::FromRows;
using test::Rows;

// Copies the values into a new vector, shifting the index by one because TVector counts from 1.
std::unique_ptr<TVector> FromValues(const std::vector<double>& x)
{
    auto v = std::make_unique<TVector>(static_cast<int32_t>(x.size()));
    for (size_t i = 0; i < x.size(); ++i)
        v->SetVal(static_cast<int32_t>(i + 1), x[i]);
    return v;
}

struct SvdCase {
    const char* name;
    Rows a;
    // It has one entry per column of a, also when there are fewer rows than columns, since the
    // test reads n entries.
    std::vector<double> singular;  // numpy, descending; the zeros of n > m included
};

// GoogleTest finds this function by argument-dependent lookup and prints the case by its name;
// without it a failure would show the raw bytes of the struct.
void PrintTo(const SvdCase& c, std::ostream* os)
{
    *os << c.name;
}

class SingValDecompTest : public testing::TestWithParam<SvdCase> {};

// Checks the defining properties of the factors and not their elements, because the signs and the
// order of the singular vectors are not unique.
TEST_P(SingValDecompTest, ReconstructsWithOrthonormalFactors)
{
    const SvdCase& c = GetParam();
    // The matrix goes in as A and comes back holding U, so the comparisons below take the original
    // elements from c.a.
    auto u = FromRows(c.a);
    const int32_t m = u->NrRows();
    const int32_t n = u->NrCols();
    TMatrix v(n, n);
    TVector w(n);
    const int32_t before = ProcStat;
    ASSERT_TRUE(SingValDecomp(u.get(), &v, &w));
    // ProcStat moves on by four steps for each column, whatever the number of rows.
    EXPECT_EQ(ProcStat - before, 4 * n);

    std::vector<double> sv;
    for (int32_t j = 1; j <= n; ++j) {
        EXPECT_GE(w.GetVal(j), 0);
        sv.push_back(w.GetVal(j));
    }
    // Sorting through reverse iterators gives descending order, so the order in which W holds its
    // values is left open. Only this copy is sorted: w itself must stay in step with the columns
    // of U and V used below.
    std::sort(sv.rbegin(), sv.rend());
    for (int32_t j = 0; j < n; ++j)
        EXPECT_NEAR(sv[static_cast<size_t>(j)], c.singular[static_cast<size_t>(j)], 1e-13);
    for (int32_t i = 1; i <= m; ++i)
        for (int32_t j = 1; j <= n; ++j) {
            // The sums run in long double so that, where that type is wider than double, the
            // rounding of the test itself adds little to the error measured.
            long double s = 0;
            // The first index is the column, so the product is U(i,k) * W(k) * V(j,k): V comes
            // back as it is and not transposed.
            for (int32_t k = 1; k <= n; ++k)
                s += static_cast<long double>(u->GetVal(k, i)) * w.GetVal(k) * v.GetVal(k, j);
            EXPECT_NEAR(static_cast<double>(s), c.a[static_cast<size_t>(i - 1)][static_cast<size_t>(j - 1)], 1e-12);
        }
    for (int32_t j = 1; j <= n; ++j)
        for (int32_t k = 1; k <= n; ++k) {
            long double vv = 0, uu = 0;
            for (int32_t r = 1; r <= n; ++r)
                vv += static_cast<long double>(v.GetVal(j, r)) * v.GetVal(k, r);
            for (int32_t r = 1; r <= m; ++r)
                uu += static_cast<long double>(u->GetVal(j, r)) * u->GetVal(k, r);
            // V is square and must be orthonormal in full, including the columns that belong to a
            // singular value of 0.
            EXPECT_NEAR(static_cast<double>(vv), j == k ? 1 : 0, 1e-13);
            // U's columns are orthonormal where their value is not 0 (m >= n).
            if (m >= n && w.GetVal(j) > 1e-12 && w.GetVal(k) > 1e-12) {
                // The wide case is left out because four columns of length 2 cannot all be
                // orthogonal unit vectors.
                EXPECT_NEAR(static_cast<double>(uu), j == k ? 1 : 0, 1e-13);
            }
        }
}

// The shapes cover more rows than columns, fewer rows than columns, two equal columns, which make
// one singular value 0, and a matrix of zeros, where no column has a length to divide by. The case
// names become part of the test names and so may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Shapes, SingValDecompTest,
    testing::Values(SvdCase{"Diagonal3x2", {{3, 0}, {0, 4}, {0, 0}}, {4, 3}},
                    SvdCase{
                        "Tall5x3",
                        {{1, 2, 3}, {4, 5, 6.5}, {7, 8.2, 9}, {1.5, -2, 0.3}, {0.2, 0.1, -1}},
                        {17.127600300177864, 2.5290751785288155, 1.459139026514053},
                    },
                    SvdCase{"Wide2x4", {{2, 1, 0, 4}, {1, 3, 1, -1}}, {4.594537215938775, 3.448220957443644, 0, 0}},
                    SvdCase{
                        "RankDeficient",
                        {{1, 2, 2}, {1, 3, 3}, {1, 5, 5}, {1, 7, 7}, {1, 4, 4}},
                        {14.501594079557302, 0.83890950152480237, 0},
                    },
                    SvdCase{"Zero", {{0, 0}, {0, 0}}, {0, 0}}),
    [](const testing::TestParamInfo<SvdCase>& info) { return info.param.name; });

// FNV-1a over the bits of the doubles: a fingerprint of results that must stay bit for bit.
uint64_t Fingerprint(const std::vector<double>& values)
{
    return orvtest::BitFingerprint(values);
}

// U (in A), V and W of SingValDecomp on an m x n matrix of LCG values, in one list; the
// handlers count the stores into A and V when asked for.
std::vector<double> SvdRun(int32_t m, int32_t n, uint32_t seed, int* changes)
{
    TMatrix a(n, m), v(n, n);
    TVector w(n);
    uint32_t x = seed;
    for (int32_t r = 1; r <= m; ++r)
        for (int32_t c = 1; c <= n; ++c) {
            // Unsigned arithmetic wraps modulo 2^32, which makes the sequence the same on every
            // platform; the stored fingerprints depend on that.
            x = x * 1664525u + 1013904223u;
            // Dividing by 2^32 gives a fraction that is shifted to -0.5 up to 0.5 and scaled by a
            // power of ten from 0.01 to 100. Seed 1 first gives x = 1015568748, fraction 0.23646
            // and x % 5 = 3, so about -2.635. The cast comes before the subtraction because 0 - 2
            // would wrap in unsigned arithmetic.
            a.SetVal(c, r, (x / 4294967296.0 - 0.5) * std::pow(10.0, static_cast<int>(x % 5) - 2));
        }
    // The handlers are set only after the matrix is filled, so that those stores are not counted.
    // Both share one counter, and stores into W are not part of it.
    if (changes) a.OnChange = v.OnChange = [changes](TObject*) { ++*changes; };
    // EXPECT_TRUE is used because ASSERT_TRUE returns without a value and does not compile in a
    // function that returns a vector.
    EXPECT_TRUE(SingValDecomp(&a, &v, &w));
    // The order of the list, A by rows, V by rows and then W, goes into the fingerprint and must
    // stay as it is.
    std::vector<double> out;
    for (int32_t r = 1; r <= m; ++r)
        for (int32_t c = 1; c <= n; ++c)
            out.push_back(a.GetVal(c, r));
    for (int32_t r = 1; r <= n; ++r)
        for (int32_t c = 1; c <= n; ++c)
            out.push_back(v.GetVal(c, r));
    for (int32_t j = 1; j <= n; ++j)
        out.push_back(w.GetVal(j));
    return out;
}

// Fingerprints of the results as the decomposition gave them when it worked through GetVal
// and SetVal alone, with and without handlers on the matrices; the handlers still see
// every store.
TEST(SingValDecomp, ResultsStayBitForBit)
{
    struct Case {
        int32_t m, n;
        uint32_t seed;
        uint64_t fingerprint;
        int changes;
    };
    // Reordering a sum in the decomposition, though equal on paper, can change the last bit of a
    // result and with it the fingerprint. The change counts also fix how many stores are made, so
    // a store added or saved shows up even when the values agree.
    const Case cases[] = {
        {1, 1, 1, 0x74458E0645FA4A35u, 6},
        {6, 6, 2, 0xD6920A14430EFBE7u, 1146},
        {17, 9, 3, 0x1A0444ECE8B84DBBu, 7086},
        {40, 20, 4, 0xF7775D23F232FCECu, 79689},
        {31, 30, 5, 0xEFF876B185C82C43u, 142387},
    };
    for (const Case& c : cases) {
        // SvdRun only adds to the counter, so it has to start at 0 for each case.
        int changes = 0;
        const uint64_t plain = Fingerprint(SvdRun(c.m, c.n, c.seed, nullptr));
        // The same seed gives the same matrix, so a difference from the plain run can only come
        // from the handlers being set.
        const uint64_t watched = Fingerprint(SvdRun(c.m, c.n, c.seed, &changes));
        EXPECT_EQ(plain, c.fingerprint) << c.m << "x" << c.n;
        EXPECT_EQ(watched, c.fingerprint) << c.m << "x" << c.n;
        EXPECT_EQ(changes, c.changes) << c.m << "x" << c.n;
    }
}

TEST(SingValEquSolve, LeavesOutZeroDirections)
{
    // A = diag(3, 4) on top of a zero row; its factors written out.
    auto u = FromRows({{1, 0}, {0, 1}, {0, 0}});
    auto v = FromRows({{1, 0}, {0, 1}});
    auto b = FromValues({6, 8, 5});
    TVector x(2), dx(2);
    auto w = FromValues({3, 4});
    // The solution is V W^-1 U^T b, here 6 / 3 and 8 / 4. The third element of b meets the zero
    // row of U and has no effect. The deviations are the square roots of the diagonal of V W^-2
    // V^T, here 1 / 3 and 1 / 4.
    EXPECT_TRUE(SingValEquSolve(u.get(), v.get(), w.get(), b.get(), &x, &dx));
    EXPECT_DOUBLE_EQ(x.GetVal(1), 2);
    EXPECT_DOUBLE_EQ(x.GetVal(2), 2);
    EXPECT_DOUBLE_EQ(dx.GetVal(1), 1.0 / 3);
    EXPECT_DOUBLE_EQ(dx.GetVal(2), 0.25);
    // A singular value of 0 would mean a division by 0; its direction is left out instead, so the
    // second unknown and its deviation become exactly 0.
    w->SetVal(2, 0);
    // The deviations are optional, and a null pointer leaves them out.
    EXPECT_TRUE(SingValEquSolve(u.get(), v.get(), w.get(), b.get(), &x, nullptr));
    EXPECT_DOUBLE_EQ(x.GetVal(1), 2);
    EXPECT_EQ(x.GetVal(2), 0);
    EXPECT_TRUE(SingValEquSolve(u.get(), v.get(), w.get(), b.get(), &x, &dx));
    EXPECT_EQ(dx.GetVal(2), 0);
}

struct RegressionCase {
    const char* name;
    Rows x;
    std::vector<double> y;
    std::vector<double> coeff;  // numpy.linalg.lstsq(rcond=1e-8)
    std::vector<double> delta;  // sqrt(diag(V W^-2 V^T)) over the kept values
    // An absolute tolerance, used for the coefficients and the deviations alike.
    double tol;
};

void PrintTo(const RegressionCase& c, std::ostream* os)
{
    *os << c.name;
}

class MultiLinRegTest : public testing::TestWithParam<RegressionCase> {};

TEST_P(MultiLinRegTest, MatchesLeastSquares)
{
    const RegressionCase& c = GetParam();
    // The regression overwrites the matrix it is given, so each case works on a fresh one built
    // from the rows.
    auto x = FromRows(c.x);
    auto y = FromValues(c.y);
    const auto n = static_cast<int32_t>(c.coeff.size());
    TVector coeff(n), delta(n);
    ASSERT_TRUE(MultiLinReg(x.get(), y.get(), &coeff, &delta));
    for (int32_t j = 1; j <= n; ++j) {
        EXPECT_NEAR(coeff.GetVal(j), c.coeff[static_cast<size_t>(j - 1)], c.tol) << j;
        EXPECT_NEAR(delta.GetVal(j), c.delta[static_cast<size_t>(j - 1)], c.tol) << j;
    }
}

// The column of ones in the first two cases gives the constant term; none is added by the
// regression. With equal columns only the sum of their two coefficients is determined, and the
// minimum-norm solution splits it evenly, 0.5574 each. ExactRelation follows y = 2 a - 3 b, as in
// row 4 with 4 + 3 = 7. Its deviations are not 0 although the fit is exact, because they depend on
// X alone.
INSTANTIATE_TEST_SUITE_P(Cases, MultiLinRegTest,
                         testing::Values(RegressionCase{"FullRank",
                                                        {
                                                            {1, 0.5, 2},
                                                            {1, 1.5, -1},
                                                            {1, 2.5, 0.3},
                                                            {1, 3.1, 1.7},
                                                            {1, 4.2, -0.5},
                                                            {1, 5.0, 2.2},
                                                            {1, 6.3, 0.9},
                                                        },
                                                        {1.2, 3.4, 4.1, 6.3, 5.9, 9.6, 9.1},
                                                        {0.7389715842154806, 1.40370005265429, 0.3574513739602756},
                                                        {0.7903277494893968, 0.20334511135838543, 0.3280182713036037},
                                                        1e-12},
                                         // Two equal columns: the minimum-norm solution with finite deviations.
                                         RegressionCase{"EqualColumns",
                                                        {{1, 2, 2}, {1, 3, 3}, {1, 5, 5}, {1, 7, 7}, {1, 4, 4}},
                                                        {3, 5, 6, 9, 4.5},
                                                        {0.8175675675675651, 0.5574324324324325, 0.5574324324324326},
                                                        {1.1797846803090348, 0.12996881122750908, 0.12996881122750908},
                                                        1e-12},
                                         RegressionCase{"ExactRelation",
                                                        {{1, 0}, {0, 1}, {1, 1}, {2, -1}, {0.5, 3}},
                                                        {2, -3, -1, 7, -8},
                                                        {2, -3},
                                                        // V W^-2 V^T = (X^T X)^-1 (numpy.linalg.inv)
                                                        {0.4006683379765067, 0.2891574659831201},
                                                        1e-12}),
                         [](const testing::TestParamInfo<RegressionCase>& info) { return info.param.name; });

TEST(MultiLinReg, LeavesXHoldingU)
{
    auto x = FromRows({{3, 0}, {0, 4}, {0, 0}});
    auto y = FromValues({3, 8, 1});
    TVector coeff(2), delta(2);
    // The fit gives 3 / 3 = 1 and 8 / 4 = 2; the third response belongs to a zero row and cannot
    // be fitted.
    ASSERT_TRUE(MultiLinReg(x.get(), y.get(), &coeff, &delta));
    EXPECT_NEAR(coeff.GetVal(1), 1, 1e-15);
    EXPECT_NEAR(coeff.GetVal(2), 2, 1e-15);
    // The first row of U has a single entry of 1 or -1, in either column, depending on the order
    // and sign of the singular vectors. The sum of the absolute values accepts each of these.
    EXPECT_NEAR(std::fabs(x->GetVal(1, 1)) + std::fabs(x->GetVal(2, 1)), 1, 1e-15);
    EXPECT_EQ(x->GetVal(1, 3), 0);
}

TEST(SphereGreatCircleDist, KnownDistances)
{
    // The result comes in the unit of the radius, while the angles are given in degrees.
    constexpr double R = 6378000.0;
    const struct {
        double lat1, long1, lat2, long2, expected, tol;
    } cases[] = {
        {0, 0, 0, 90, R * std::numbers::pi / 2, 1e-6},
        {10, 20, 10, 20, 0, 1e-3},
        {0, 0, 0, 180, R * std::numbers::pi, 1e-6},
        {90, 0, -90, 0, R * std::numbers::pi, 1e-6},
        {45, 10, 45, 10.0000000001, 0, 1e-3},  // rounding may push the cosine above 1
        // by the haversine formula in Python: (48.8566, 2.3522) to (40.7128, -74.006)
        {48.8566, 2.3522, 40.7128, -74.006, 5843654.447433872, 1e-6},
    };
    for (const auto& c : cases) {
        const double d = SphereGreatCircleDist(R, c.lat1, c.long1, c.lat2, c.long2);
        // An arc cosine of a value just above 1 is NaN. The comparison below would fail on it as
        // well, but this line shows the cause.
        EXPECT_FALSE(std::isnan(d));
        EXPECT_NEAR(d, c.expected, c.tol) << c.lat1 << " " << c.long1;
    }
    // The quarter circle again with its length written out, so that the expected value does not
    // rest on the same expression in R and pi.
    EXPECT_NEAR(SphereGreatCircleDist(R, 0, 0, 0, 90), 10018538.97, 0.01);
}

}  // namespace
}  // namespace orv
