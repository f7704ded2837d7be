// Covariance, the Jacobi eigen solver and principal components. Reference values from
// NumPy (numpy.cov, numpy.corrcoef, numpy.linalg.eigh).
#include "orvikon/numerics/math2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "orvikon/foundation/math1.h"
#include "orvikon/numerics/matrix.h"
#include "orvikon/numerics/vector.h"

#include "tests/fingerprint_testutil.h"
#include "tests/numerics/matrix_testutil.h"

namespace orv {
namespace {

constexpr double kSample[6][3] = {
    {2.0, 1.5, -0.3}, {1.0, 0.2, 0.8}, {4.5, 3.1, -1.2}, {3.3, 2.0, 0.1}, {0.7, 1.1, 0.9}, {2.2, 2.6, -0.4}};

// Variables in columns 2..4 and objects in rows 3..8 of a larger matrix of 9s.
std::unique_ptr<TMatrix> SampleMatrix()
{
    auto m = std::make_unique<TMatrix>(5, 9);
    m->Fill(9);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 3; ++c)
            m->SetVal(c + 2, r + 3, kSample[r][c]);
    return m;
}

using test::FromRows;

struct ProgressReset {
    ProgressReset()
    {
        MathFeedBackProc = nullptr;
        AbortMathProc = false;
    }
    ~ProgressReset()
    {
        MathFeedBackProc = nullptr;
        AbortMathProc = false;
    }
};

struct CovarCase {
    int32_t mode;
    double expected[3][3];
};

void PrintTo(const CovarCase& c, std::ostream* os)
{
    *os << "Mode" << c.mode;
}

class CalcCovarTest : public testing::TestWithParam<CovarCase> {};

TEST_P(CalcCovarTest, MatchesNumPy)
{
    const CovarCase& c = GetParam();
    auto data = SampleMatrix();
    TMatrix covar(4, 4);
    covar.Fill(-7);
    ASSERT_TRUE(CalcCovar(data.get(), &covar, 2, 4, 3, 8, c.mode));
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(covar.GetVal(j + 1, i + 1), c.expected[i][j], 1e-13) << i << "," << j;
    for (int k = 1; k <= 4; ++k) {  // outside the 3 x 3 block nothing is written
        EXPECT_EQ(covar.GetVal(4, k), -7);
        EXPECT_EQ(covar.GetVal(k, 4), -7);
    }
    if (c.mode == 2) {
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(covar.GetVal(i, i), 1.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, CalcCovarTest,
                         testing::Values(
                             // numpy: X.T @ X / (m - 1)
                             CovarCase{0, {{8.294, 6.048, -1.024}, {6.048, 4.774, -0.772}, {-1.024, -0.772, 0.63}}},
                             // numpy.cov
                             CovarCase{
                                 1,
                                 {{2.0376666666666665, 1.2530000000000001, -0.9783333333333335},
                                  {1.2530000000000001, 1.0990000000000002, -0.737},
                                  {-0.9783333333333335, -0.737, 0.6296666666666667}},
                             },
                             // numpy.corrcoef
                             CovarCase{
                                 2,
                                 {{1.0, 0.8373087973778832, -0.8637039956521162},
                                  {0.8373087973778832, 1.0, -0.8859583181783137},
                                  {-0.8637039956521162, -0.8859583181783137, 1.0}},
                             },
                             CovarCase{5, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}}),
                         [](const testing::TestParamInfo<CovarCase>& info) {
                             return "Mode" + std::to_string(info.param.mode);
                         });

TEST(CalcCovar, RefusesWithoutWriting)
{
    auto data = SampleMatrix();
    TMatrix small(3, 2);
    small.Fill(5);
    EXPECT_FALSE(CalcCovar(data.get(), &small, 2, 4, 3, 8, 1));  // fewer rows than variables
    TMatrix covar(3, 3);
    covar.Fill(5);
    EXPECT_FALSE(CalcCovar(data.get(), &covar, 2, 4, 3, 3, 1));  // a single object
    for (int c = 1; c <= 3; ++c)
        for (int r = 1; r <= 3; ++r)
            EXPECT_EQ(covar.GetVal(c, r), 5);
    for (int c = 1; c <= 3; ++c)
        for (int r = 1; r <= 2; ++r)
            EXPECT_EQ(small.GetVal(c, r), 5);
    EXPECT_THROW((void)CalcCovar(data.get(), &covar, 4, 2, 3, 8, 1), EORVVectorError);
}

// Two variables spread over about 1 with a large common offset: x = k/32 (k = 37 i mod 50),
// y = x/2 + (11 i mod 13)/64; r from the exact rational sums (Python fractions).
TEST(CalcCovar, CorrelationWithALargeOffset)
{
    for (const double offset : {0.0, 1e9, 1.7e9, 1e10}) {
        TMatrix data(2, 50);
        for (int i = 0; i < 50; ++i) {
            data.SetVal(1, i + 1, offset + ((i * 37) % 50) / 32.0);
            data.SetVal(2, i + 1, offset + ((i * 37) % 50) / 64.0 + ((i * 11) % 13) / 64.0);
        }
        TMatrix r(2, 2);
        ASSERT_TRUE(CalcCovar(&data, &r, 1, 2, 1, 50, 2));
        EXPECT_NEAR(r.GetVal(1, 2), 0.9688235528184247, 1e-12) << offset;
        EXPECT_NEAR(r.GetVal(2, 1), 0.9688235528184247, 1e-12) << offset;
    }
}

TEST(CalcCovar, ConstantVariableCorrelatesZero)
{
    auto data = FromRows({{1, 3}, {2, 3}, {4, 3}});
    TMatrix covar(2, 2);
    ASSERT_TRUE(CalcCovar(data.get(), &covar, 1, 2, 1, 3, 2));
    EXPECT_EQ(covar.GetVal(1, 1), 1.0);
    EXPECT_EQ(covar.GetVal(2, 2), 1.0);
    EXPECT_EQ(covar.GetVal(1, 2), 0.0);
    EXPECT_EQ(covar.GetVal(2, 1), 0.0);
}

int gCalls = 0;
int gAbortAt = 0;
void CountAndAbort(int32_t)
{
    if (++gCalls == gAbortAt) AbortMathProc = true;
}

TEST(CalcCovar, ProgressAndAbort)
{
    ProgressReset reset;
    auto data = SampleMatrix();
    TMatrix covar(3, 3);
    gCalls = 0;
    gAbortAt = 0;
    MathFeedBackProc = CountAndAbort;
    const int32_t before = ProcStat;
    ASSERT_TRUE(CalcCovar(data.get(), &covar, 2, 4, 3, 8, 1));
    EXPECT_EQ(gCalls, 6 + 3);  // one per object, then one per variable
    EXPECT_EQ(ProcStat - before, 9);

    covar.Fill(-1);
    gCalls = 0;
    gAbortAt = 7;  // during the first variable: its row is finished, the others are not
    EXPECT_FALSE(CalcCovar(data.get(), &covar, 2, 4, 3, 8, 1));
    EXPECT_NEAR(covar.GetVal(1, 1), 2.0376666666666665, 1e-13);
    EXPECT_EQ(covar.GetVal(2, 2), -1);
    EXPECT_EQ(covar.GetVal(3, 3), -1);
}

// The eigenpairs in the store, compared with the reference pairs (vectors up to sign).
void ExpectEigenPairs(const std::vector<double>& values, const std::vector<std::vector<double>>& vectors, double tol)
{
    const auto n = static_cast<int32_t>(values.size());
    ASSERT_EQ(GetEigenSize(), n);
    for (int32_t k = 1; k <= n; ++k) {
        const double lambda = GetEigenResult(k, 0);
        const auto it = std::min_element(values.begin(), values.end(), [&](double a, double b) {
            return std::fabs(a - lambda) < std::fabs(b - lambda);
        });
        ASSERT_NEAR(*it, lambda, tol) << "eigenvalue " << k;
        const auto& ref = vectors[static_cast<size_t>(it - values.begin())];
        const double sign = GetEigenResult(k, 1) * ref[0] < 0 ? -1 : 1;
        for (int32_t r = 1; r <= n; ++r)
            EXPECT_NEAR(GetEigenResult(k, r), sign * ref[static_cast<size_t>(r - 1)], tol)
                << "vector " << k << " component " << r;
    }
}

// FNV-1a over the bits of the doubles: a fingerprint of results that must stay bit for bit.
uint64_t Fingerprint(const std::vector<double>& values)
{
    return orvtest::BitFingerprint(values);
}

// A symmetric n x n matrix of LCG values (with Extra rows of 7s below it), the eigenpairs
// of CalcEigVec on it and the matrix it leaves behind, in one list.
std::vector<double> EigenRun(int32_t n, uint32_t seed, int32_t extraRows, bool withHandler, int* changes = nullptr)
{
    TMatrix a(n, n + extraRows);
    a.Fill(7);
    uint32_t x = seed;
    for (int32_t r = 1; r <= n; ++r)
        for (int32_t c = r; c <= n; ++c) {
            x = x * 1664525u + 1013904223u;
            const double v = (x / 4294967296.0 - 0.5) * (c == r ? 10 : 1);
            a.SetVal(c, r, v);
            a.SetVal(r, c, v);
        }
    if (withHandler) a.OnChange = [changes](TObject*) { ++*changes; };
    EXPECT_TRUE(CalcEigVec(&a));
    a.OnChange = nullptr;
    std::vector<double> out;
    for (int32_t k = 1; k <= n; ++k)
        for (int32_t r = 0; r <= n; ++r)
            out.push_back(GetEigenResult(k, r));
    for (int32_t r = 1; r <= a.NrRows(); ++r)
        for (int32_t c = 1; c <= n; ++c)
            out.push_back(a.GetVal(c, r));
    return out;
}

// Fingerprints of the results as the solver gave them when it worked through GetVal and
// SetVal alone; with and without an OnChange handler the results stay those, and the
// handler still sees every store.
TEST(CalcEigVec, ResultsStayBitForBit)
{
    struct Case {
        int32_t n;
        uint32_t seed;
        int32_t extraRows;
        uint64_t fingerprint;
        int changes;
    };
    const Case cases[] = {
        {2, 1, 0, 0x855836DF91123EA8u, 1},
        {7, 2, 0, 0x06AD81539919A4C8u, 1034},
        {16, 3, 2, 0x1ECDEF9C36DB9C8Du, 18660},
        {33, 4, 0, 0x3BB49720BC79A890u, 192791},
    };
    for (const Case& c : cases) {
        int changes = 0;
        const std::vector<double> plain = EigenRun(c.n, c.seed, c.extraRows, false);
        const std::vector<double> watched = EigenRun(c.n, c.seed, c.extraRows, true, &changes);
        EXPECT_EQ(Fingerprint(plain), c.fingerprint) << c.n;
        EXPECT_EQ(Fingerprint(watched), c.fingerprint) << c.n;
        EXPECT_EQ(changes, c.changes) << c.n;
    }
}

TEST(CalcEigVec, TwoByTwoConvergesAtTheSecondSweep)
{
    ProgressReset reset;
    auto a = FromRows({{2, 1}, {1, 2}});
    const int32_t before = ProcStat;
    ASSERT_TRUE(CalcEigVec(a.get()));
    // Sweep 1 with its one rotation, then the start of sweep 2 finds everything zero.
    EXPECT_EQ(ProcStat - before, 3);
    const double h = 1 / std::sqrt(2.0);
    EXPECT_NEAR(GetEigenResult(1, 0), 1, 1e-15);
    EXPECT_NEAR(GetEigenResult(1, 1), h, 1e-15);
    EXPECT_NEAR(GetEigenResult(1, 2), -h, 1e-15);
    EXPECT_NEAR(GetEigenResult(2, 0), 3, 1e-15);
    EXPECT_NEAR(GetEigenResult(2, 1), h, 1e-15);
    EXPECT_NEAR(GetEigenResult(2, 2), h, 1e-15);
    EXPECT_EQ(a->GetVal(2, 1), 0.0);
    EXPECT_EQ(a->GetVal(1, 2), 1.0);  // below the diagonal: not touched
}

TEST(CalcEigVec, FiveByFiveMatchesNumPy)
{
    auto a = FromRows({{4, 1, -2, 0.5, 0.3},
                       {1, 3, 0.7, -1, 0.2},
                       {-2, 0.7, 5, 0.4, -0.6},
                       {0.5, -1, 0.4, 2, 0.9},
                       {0.3, 0.2, -0.6, 0.9, 1.5}});
    ASSERT_TRUE(CalcEigVec(a.get()));
    // numpy.linalg.eigh: the columns of v as rows here.
    ExpectEigenPairs(
        {0.10690576481405376, 1.6521072670483015, 3.021845007439831, 4.069694377756539, 6.649447582941267},
        {{-0.2994585684119809, 0.42260921879800173, -0.2965291575990189, 0.6117909331150695, -0.5191419139728535},
         {-0.4634283304646909, 0.3832323516247916, -0.22564107604521821, 0.04816701638140521, 0.7649399914535193},
         {0.39893945619226634, -0.08726361946739972, 0.39084556619808253, 0.7451932857404935, 0.35377829396538046},
         {0.39970005585505247, 0.8163909627009975, 0.3208532273166015, -0.26015746159973835, -0.05582976861951273},
         {-0.6137148555883614, -0.02062206567397074, 0.7781063638080556, -0.01992121362702105, -0.1306998021671349}},
        1e-12);
    for (int c = 2; c <= 5; ++c)
        for (int r = 1; r < c; ++r)
            EXPECT_EQ(a->GetVal(c, r), 0.0);
}

TEST(CalcEigVec, DegenerateInputs)
{
    auto diag = FromRows({{3, 0, 0}, {0, 1, 0}, {0, 0, 2}});
    ASSERT_TRUE(CalcEigVec(diag.get()));
    for (int k = 1; k <= 3; ++k)
        for (int r = 1; r <= 3; ++r)
            EXPECT_EQ(GetEigenResult(k, r), k == r ? 1.0 : 0.0);
    EXPECT_EQ(GetEigenResult(2, 0), 1.0);

    // A double eigenvalue (numpy: 0, 3, 3); any orthonormal basis of its plane will do.
    auto ones = FromRows({{2, -1, -1}, {-1, 2, -1}, {-1, -1, 2}});
    ASSERT_TRUE(CalcEigVec(ones.get()));
    std::vector<double> lambda;
    for (int k = 1; k <= 3; ++k)
        lambda.push_back(GetEigenResult(k, 0));
    std::sort(lambda.begin(), lambda.end());
    EXPECT_NEAR(lambda[0], 0, 1e-14);
    EXPECT_NEAR(lambda[1], 3, 1e-14);
    EXPECT_NEAR(lambda[2], 3, 1e-14);
    for (int k = 1; k <= 3; ++k)
        for (int l = 1; l <= 3; ++l) {
            double dot = 0;
            for (int r = 1; r <= 3; ++r)
                dot += GetEigenResult(k, r) * GetEigenResult(l, r);
            EXPECT_NEAR(dot, k == l ? 1 : 0, 1e-14);
        }

    auto one = FromRows({{-4}});
    ASSERT_TRUE(CalcEigVec(one.get()));
    EXPECT_EQ(GetEigenResult(1, 0), -4);
    EXPECT_EQ(GetEigenResult(1, 1), 1);
}

TEST(EigenStore, ReadsOutsideAndRemoval)
{
    Math2Startup();
    EXPECT_EQ(GetEigenResult(1, 0), 0);
    EXPECT_EQ(GetEigenSize(), 0);
    auto a = FromRows({{2, 1}, {1, 2}});
    ASSERT_TRUE(CalcEigVec(a.get()));
    for (const auto& [k, comp] : {std::pair{0, 0}, {3, 0}, {1, -1}, {1, 3}})
        EXPECT_EQ(GetEigenResult(k, comp), 0) << k << "," << comp;
    RemoveEigenMatrix();
    EXPECT_EQ(GetEigenResult(1, 0), 0);
    EXPECT_EQ(GetEigenSize(), 2);
    RemoveEigenMatrix();  // nothing to release
}

TEST(CalcEigVec, AbortFromTheCallbackKeepsTheStore)
{
    ProgressReset reset;
    auto a = FromRows({{4, 1, -2}, {1, 3, 0.7}, {-2, 0.7, 5}});
    gCalls = 0;
    gAbortAt = 3;  // sweep 1, rotation (1, 2), rotation (1, 3) asks to stop
    MathFeedBackProc = CountAndAbort;
    EXPECT_FALSE(CalcEigVec(a.get()));
    EXPECT_EQ(gCalls, 3);
    EXPECT_EQ(GetEigenSize(), 3);
    EXPECT_EQ(a->GetVal(3, 1), 0.0);  // the step that asked still finishes
    EXPECT_NE(a->GetVal(3, 2), 0.0);  // (2, 3) was not reached
    // The store holds the values reached: an orthonormal first rotation.
    double dot = 0;
    for (int r = 1; r <= 3; ++r)
        dot += GetEigenResult(1, r) * GetEigenResult(2, r);
    EXPECT_NEAR(dot, 0, 1e-15);
    EXPECT_NE(GetEigenResult(1, 2), 0.0);
}

TEST(CalcEigVec, TooLargeChangesNothing)
{
    auto a = FromRows({{2, 1}, {1, 2}});
    ASSERT_TRUE(CalcEigVec(a.get()));
    TMatrix big(10001, 1);
    EXPECT_FALSE(CalcEigVec(&big));
    EXPECT_EQ(GetEigenSize(), 2);
    EXPECT_NEAR(GetEigenResult(2, 0), 3, 1e-15);
}

// A NaN or an infinity anywhere in the input is refused, never reported as a solution.
TEST(CalcEigVec, NonFiniteInputIsRefused)
{
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        int32_t col, row;
        double value;
    } cases[] = {
        {1, 1, std::nan("")},
        {2, 1, std::nan("")},
        {3, 3, inf},
        {3, 2, -inf},
        {1, 3, inf},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.col << "," << c.row << " = " << c.value);
        auto a = FromRows({{4, 1, -2}, {1, 3, 0.7}, {-2, 0.7, 5}});
        a->SetVal(c.col, c.row, c.value);
        EXPECT_FALSE(CalcEigVec(a.get()));
        auto data = SampleMatrix();
        data->SetVal(c.col + 1, c.row + 3, c.value);
        EXPECT_FALSE(CalcPrincComp(data.get(), 2, 4, 3, 8, 1));
    }
}

TEST(CalcPrincComp, SharesOrderedFromTheLargest)
{
    // Covariance [[2, 1], [1, 2]]: shares 0.75 and 0.25, the first axis (1, 1)/sqrt 2.
    auto data = FromRows({{1, 1}, {-1, -1}, {1, -1}, {-1, 1}, {0, 0}});
    // Scale so that var = 2 and cov = 1: columns x + y and x - y stretched.
    for (int r = 1; r <= 5; ++r) {
        const double x = data->GetVal(1, r);
        const double y = data->GetVal(2, r);
        data->SetVal(1, r, std::sqrt(1.5) * x + std::sqrt(0.5) * y);
        data->SetVal(2, r, std::sqrt(1.5) * x - std::sqrt(0.5) * y);
    }
    ASSERT_TRUE(CalcPrincComp(data.get(), 1, 2, 1, 5, 1));
    EXPECT_NEAR(GetEigenResult(1, 0), 0.75, 1e-15);
    EXPECT_NEAR(GetEigenResult(2, 0), 0.25, 1e-15);
    EXPECT_NEAR(std::fabs(GetEigenResult(1, 1)), 1 / std::sqrt(2.0), 1e-15);
    EXPECT_NEAR(GetEigenResult(1, 1), GetEigenResult(1, 2), 1e-15);

    // The sample data against numpy.linalg.eigh(numpy.cov): shares of the total.
    auto sample = SampleMatrix();
    ASSERT_TRUE(CalcPrincComp(sample.get(), 2, 4, 3, 8, 1));
    ExpectEigenPairs({0.9132456965597263, 0.06465926745734443, 0.0220950359829293},
                     {
                         {-0.7499795307578828, -0.527257148879523, 0.3994128220270632},
                         {-0.6445194482027696, 0.7182918410016631, -0.26201433555979076},
                         {0.148746039720671, 0.4539347200929641, 0.8785316645184389},
                     },
                     1e-13);
    EXPECT_GT(GetEigenResult(1, 0), GetEigenResult(2, 0));
    EXPECT_GT(GetEigenResult(2, 0), GetEigenResult(3, 0));
}

TEST(CalcPrincComp, DiagonalVariancesSortedWithTheirAxes)
{
    // Variances 1, 4, 0 (a constant variable): the shares 0.8, 0.2, 0.
    auto data = FromRows({{1, 2, 5}, {-1, -2, 5}, {1, -2, 5}, {-1, 2, 5}});
    for (int r = 1; r <= 4; ++r)
        data->SetVal(1, r, data->GetVal(1, r) * std::sqrt(0.75));
    for (int r = 1; r <= 4; ++r)
        data->SetVal(2, r, data->GetVal(2, r) * std::sqrt(0.75));
    ASSERT_TRUE(CalcPrincComp(data.get(), 1, 3, 1, 4, 1));
    EXPECT_NEAR(GetEigenResult(1, 0), 0.8, 1e-15);
    EXPECT_NEAR(GetEigenResult(2, 0), 0.2, 1e-15);
    EXPECT_EQ(GetEigenResult(3, 0), 0.0);
    EXPECT_EQ(GetEigenResult(1, 2), 1.0);  // the axis of variable 2 came first
    EXPECT_EQ(GetEigenResult(2, 1), 1.0);
    EXPECT_EQ(GetEigenResult(3, 3), 1.0);

    EXPECT_FALSE(CalcPrincComp(data.get(), 1, 3, 2, 2, 1));  // one object
    EXPECT_THROW((void)CalcPrincComp(data.get(), 3, 1, 1, 4, 1), EORVMatrixError);
}

}  // namespace
}  // namespace orv
