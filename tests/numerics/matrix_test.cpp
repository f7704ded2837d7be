/*
 * Exercises TMatrix through its public calls with small matrices whose results can be worked out
 * by hand or come from NumPy, and with generated ones compared bit for bit. FromRows builds a
 * matrix from row lists, an operation runs on it, and ExpectRows or single reads check the
 * elements. CountChanges wraps an operation to count its OnChange calls, since the number of
 * notifications is tested as part of the behaviour. Matrix calls take the column before the row
 * and count from 1, while the row lists are indexed row first from 0.
 */
#include "orvikon/numerics/matrix.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include "orvikon/numerics/vector.h"

#include "tests/fingerprint_testutil.h"
#include "tests/numerics/matrix_testutil.h"

namespace orv {
namespace {

using test::FromRows;
using test::Rows;

// Expected must hold at least one row, because the width is read from Expected[0]. The size checks
// are ASSERTs, which leave only this helper, so the calling test runs on after a mismatch. A Tol
// of 0 demands equal values.
void ExpectRows(const TMatrix& M, const Rows& Expected, double Tol = 1e-12)
{
    ASSERT_EQ(M.NrRows(), static_cast<int32_t>(Expected.size()));
    ASSERT_EQ(M.NrCols(), static_cast<int32_t>(Expected[0].size()));
    for (size_t r = 0; r < Expected.size(); ++r)
        for (size_t c = 0; c < Expected[r].size(); ++c)
            EXPECT_NEAR(M.GetVal(static_cast<int32_t>(c + 1), static_cast<int32_t>(r + 1)), Expected[r][c], Tol)
                << "at column " << c + 1 << ", row " << r + 1;
}

int CountChanges(TMatrix& M, const std::function<void()>& Op)
{
    int n = 0;
    // The handler refers to the local n, so it has to be cleared before this function returns; a
    // later change would otherwise write to a dead variable. A handler the matrix already had is
    // replaced and not restored.
    M.OnChange = [&n](TObject*) { ++n; };
    Op();
    M.OnChange = nullptr;
    return n;
}

TEST(Matrix, ConstructionAndAccess)
{
    TMatrix m(3, 2);
    EXPECT_EQ(m.NrCols(), 3);
    EXPECT_EQ(m.NrRows(), 2);
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 3; ++c)
            EXPECT_EQ(m.GetVal(c, r), 0);
    EXPECT_EQ(m.GetFPrecis(1), 15);
    EXPECT_EQ(m.GetFPrecis(2), -1);
    EXPECT_TRUE(m.ID().empty());

    // The first pair has no columns, the second a negative number of rows, so each dimension is
    // refused on its own.
    for (auto [c, r] : {std::pair{0, 5}, {5, -1}}) {
        try {
            TMatrix bad(c, r);
            FAIL() << "no error for " << c << " x " << r;
        } catch (const EORVMatrixError& e) {
            EXPECT_EQ(e.Message(), "array dimensions zero or negative");
        }
    }
    // Both dimensions are positive here, so a sign check alone lets them through. Their product is
    // about 4.6e18 elements, far beyond what a 32-bit count can hold.
    EXPECT_THROW(TMatrix(2147483647, 2147483647), EORVMatrixError);

    m.SetVal(2, 1, 7.5);
    EXPECT_EQ(m.GetVal(2, 1), 7.5);
    // Writes to column 0, column 4 of 3 and row 3 of 2 are dropped without an event, and reading
    // the same places gives 0 instead of an error.
    const int events = CountChanges(m, [&] {
        m.SetVal(0, 1, 1);
        m.SetVal(4, 1, 1);
        m.SetVal(1, 3, 1);
    });
    EXPECT_EQ(events, 0);
    EXPECT_EQ(m.GetVal(0, 1), 0);
    EXPECT_EQ(m.GetVal(4, 1), 0);
    EXPECT_EQ(m.GetVal(1, 3), 0);

    // Values are limited to the range -1 to 25, so 30 is read back as 25 and -7 as -1. The reads
    // use indices 0 and 5 on purpose: they answer like 1 and 2.
    m.SetFPrecis(1, 30);
    m.SetFPrecis(2, -7);
    EXPECT_EQ(m.GetFPrecis(0), 25);
    EXPECT_EQ(m.GetFPrecis(5), -1);
}

TEST(Matrix, ResizeKeepsTheOverlap)
{
    auto m = FromRows({{1, 2}, {3, 4}, {5, 6}});
    // Asking for the present size succeeds without an event, and a zero dimension fails without
    // one. The oversized request also fails but still fires once, so an event does not prove that
    // the size changed; the elements survive all three calls.
    EXPECT_EQ(CountChanges(*m, [&] { EXPECT_TRUE(m->Resize(2, 3)); }), 0);
    EXPECT_EQ(CountChanges(*m, [&] { EXPECT_FALSE(m->Resize(0, 3)); }), 0);
    EXPECT_EQ(CountChanges(*m, [&] { EXPECT_FALSE(m->Resize(2147483647, 2147483647)); }), 1);
    ExpectRows(*m, {{1, 2}, {3, 4}, {5, 6}});
    // Going from 2 x 3 to 3 x 2 drops the third row and fills the new third column with zeros. The
    // old elements keep their column and row, not their position in a linear buffer.
    EXPECT_EQ(CountChanges(*m, [&] { EXPECT_TRUE(m->Resize(3, 2)); }), 1);
    ExpectRows(*m, {{1, 2, 0}, {3, 4, 0}});
}

TEST(Matrix, BulkCopies)
{
    auto src = FromRows({{1, 2, 3}, {4, 5, 6}});
    TMatrix dst(3, 3);
    // DestCol = NrCols: only the first source column fits.
    EXPECT_EQ(CountChanges(dst, [&] { dst.CopyFrom(src.get(), 1, 1, 3, 2, 3, 2); }), 2 + 1);
    ExpectRows(dst, {{0, 0, 0}, {0, 0, 1}, {0, 0, 4}});

    // Overlapping copy within one matrix moves the block as it was.
    auto m = FromRows({{1, 2, 3, 4}});
    // Source columns 1 to 3 go to columns 2 to 4. Copying in place from left to right would read
    // elements already overwritten and give 1, 1, 1, 1.
    m->CopyFrom(m.get(), 1, 1, 3, 1, 2, 1);
    ExpectRows(*m, {{1, 1, 2, 3}});

    TVector v3(3);
    for (int i = 1; i <= 3; ++i)
        v3.SetVal(i, 10 * i);
    TMatrix col(3, 4);
    EXPECT_EQ(CountChanges(col, [&] { col.CopyFromVec(&v3, 1, 3, 2, 1); }), 3 + 1);
    ExpectRows(col, {{0, 10, 0}, {0, 20, 0}, {0, 30, 0}, {0, 0, 0}});

    auto row = FromRows({{1, 2, 3, 4, 5}});
    TVector v2(2), v8(8);
    // Five elements are asked for but v2 holds two, so the copy stops at the end of the vector and
    // does not enlarge it.
    row->CopyRowToVec(&v2, 1, 1, 5);
    EXPECT_EQ(v2.GetVal(1), 1);
    EXPECT_EQ(v2.GetVal(2), 2);
    // The column range is given backwards, 4 to 2, and is read as 2 to 4. The vector gets 2, 3, 4
    // in ascending order and its remaining five elements stay 0.
    row->CopyRowToVec(&v8, 1, 4, 2);
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(v8.GetVal(i), i <= 3 ? i + 1 : 0);
    src->CopyColToVec(&v2, 3, 2, 1);
    EXPECT_EQ(v2.GetVal(1), 3);
    EXPECT_EQ(v2.GetVal(2), 6);

    TMatrix copy(1, 1);
    // The 6 stands for the elements of the 2 x 3 source. The target starts as 1 x 1, so the clone
    // also has to change its size.
    EXPECT_EQ(CountChanges(copy, [&] { copy.Clone(src.get()); }), 1 + 6 + 1);
    ExpectRows(copy, {{1, 2, 3}, {4, 5, 6}});
    // Cloning a matrix onto itself must leave it intact; a clone that cleared the target first
    // would lose the data.
    copy.Clone(&copy);
    ExpectRows(copy, {{1, 2, 3}, {4, 5, 6}});
}

// How many OnChange calls each operation fires on the matrix it is called on.
TEST(Matrix, EventContract)
{
    struct Case {
        const char* what;
        std::function<void(TMatrix&)> op;
        int events;
    };
    const auto other = FromRows({{1, 1}, {1, 1}});
    const auto wrong = FromRows({{1, 1, 1}});
    // The operations below write their results here. It has no OnChange handler while the table
    // runs, so its own events cannot get into the counts.
    TMatrix product(2, 2);
    TVector means(2);
    TIntVector histo(1);
    const std::vector<Case> cases = {
        {"Fill", [](TMatrix& m) { m.Fill(3); }, 1},
        {"SMult", [](TMatrix& m) { m.SMult(2); }, 1},
        {"Transpose", [](TMatrix& m) { (void)m.Transpose(); }, 1},
        {"Add same size", [&](TMatrix& m) { (void)m.Add(other.get()); }, 1},
        {"Add other size", [&](TMatrix& m) { (void)m.Subtract(wrong.get()); }, 0},
        {"Multiply", [&](TMatrix& m) { (void)m.Multiply(other.get(), &product); }, 1},
        {"Multiply refused", [&](TMatrix& m) { (void)m.Multiply(wrong.get(), &product); }, 0},
        {"Invert", [](TMatrix& m) { (void)m.Invert(); }, 1},
        {"StandardizeColumns", [&](TMatrix& m) { m.StandardizeColumns(&means, nullptr); }, 1},
        {"SortRows", [](TMatrix& m) { m.SortRows(1, true, 1, 1, 2, 2); }, 1},
        {"SortRows of one row", [](TMatrix& m) { m.SortRows(1, true, 1, 2, 2, 2); }, 0},
        {"statistics",
         [&](TMatrix& m) {
             double a = 0, b = 0, c = 0;
             m.MinMax(1, 1, 2, 2, a, b);
             m.MeanVar(1, 1, 2, 2, a, b);
             (void)m.Quartiles(1, 1, 2, 2, a, b, c);
             int32_t u = 0, o = 0, mc = 0;
             (void)m.Histogram(1, 1, 2, 2, 0, 10, 1, &histo, u, o, mc);
             (void)m.Determinant();
             (void)m.Trace();
         },
         0},
        {"CalcDistMat", [&](TMatrix& m) { (void)m.CalcDistMat(dmEuclid, &product); }, 0},
    };
    for (const Case& c : cases) {
        // A fresh matrix per case keeps one operation from affecting the next. Its determinant is
        // 4 * 6 - 7 * 2 = 10, so the Invert case takes the successful path.
        auto m = FromRows({{4, 7}, {2, 6}});
        EXPECT_EQ(CountChanges(*m, [&] { c.op(*m); }), c.events) << c.what;
    }
    int productEvents = 0;
    // The matrix that receives the product reports each element written, four for 2 x 2, while the
    // left factor fires just once in the table above.
    product.OnChange = [&](TObject*) { ++productEvents; };
    auto m = FromRows({{4, 7}, {2, 6}});
    ASSERT_TRUE(m->Multiply(other.get(), &product));
    EXPECT_EQ(productEvents, 4);
    auto nonSquare = FromRows({{1, 2}, {3, 4}, {5, 6}});
    EXPECT_EQ(CountChanges(*nonSquare, [&] { EXPECT_FALSE(nonSquare->Invert()); }), 0);
}

TEST(Matrix, ElementwiseAndProducts)
{
    auto a = FromRows({{1, 2}, {3, 4}});
    auto b = FromRows({{0.5, -1}, {2, 8}});
    ASSERT_TRUE(a->Add(b.get()));
    ExpectRows(*a, {{1.5, 1}, {5, 12}});
    ASSERT_TRUE(a->Subtract(b.get()));
    a->SMult(-2);
    ExpectRows(*a, {{-2, -4}, {-6, -8}});
    EXPECT_FALSE(a->Add(nullptr));

    // NumPy: P @ Q for the 2 x 3 P and the 3 x 2 Q below.
    auto p = FromRows({{1.5, -2, 0.25}, {3, 1, -1}});
    auto q = FromRows({{1, 2}, {0.5, -1}, {4, 3}});
    TMatrix c(2, 2), big(3, 3);
    ASSERT_TRUE(p->Multiply(q.get(), &c));
    ExpectRows(c, {{1.5, 5.75}, {-0.5, 2.0}});
    // The product is 2 x 2, so a 3 x 3 target is refused and keeps its zeros. Multiply does not
    // resize the target, unlike LUdecomposition with its outputs.
    EXPECT_FALSE(p->Multiply(q.get(), &big));
    ExpectRows(big, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});

    // The product may be written over either factor.
    auto s = FromRows({{1, 2}, {3, 4}});
    auto t = FromRows({{0, 1}, {1, 1}});
    // Writing straight into s would spoil the row still being read: once its first element became
    // 2, the second would be 2 * 1 + 2 * 1 = 4 instead of 3.
    ASSERT_TRUE(s->Multiply(t.get(), s.get()));
    ExpectRows(*s, {{2, 3}, {4, 7}});
    auto u = FromRows({{1, 2}, {3, 4}});
    ASSERT_TRUE(u->Multiply(t.get(), t.get()));
    ExpectRows(*t, {{2, 3}, {4, 7}});

    auto w = FromRows({{1, 2, 3}, {4, 5, 6}});
    ASSERT_TRUE(w->Transpose());
    ExpectRows(*w, {{1, 4}, {2, 5}, {3, 6}});
    EXPECT_EQ(w->GetVal(1, 3), 3);
    // After the transpose w has 3 rows and 2 columns. A matrix that is not square has the trace 0,
    // not the sum of its partial diagonal.
    EXPECT_EQ(w->Trace(), 0);
    EXPECT_EQ(FromRows({{1, 2}, {3, 4}})->Trace(), 5);
}

// The product equals the plain loop bit for bit: one sum per element, k ascending, in a
// double. Sizes that leave partial tiles of four and of eight columns on every side.
TEST(Matrix, MultiplyKeepsThePlainSummationOrder)
{
    // The column counts lie around multiples of eight: 8 fills one group exactly, 13 leaves five
    // over, 23 is two groups and seven, and 1 never fills a group.
    for (auto [rows, inner, cols] : {std::array{5, 7, 6},
                                     std::array{1, 1, 1},
                                     std::array{9, 3, 13},
                                     std::array{4, 40, 8},
                                     std::array{11, 17, 23},
                                     std::array{3, 64, 17},
                                     std::array{8, 2, 1}}) {
        TMatrix a(inner, rows), b(cols, inner), c(cols, rows);
        uint32_t x = 77;
        // The state wraps modulo 2^32 and gives a value from -0.5 up to 0.5, scaled by 10^-3 to
        // 10^3. Mixing magnitudes makes the rounding depend on the order of the sum, so a
        // reordered loop shows up. The cast to int matters: x % 7 - 3 in unsigned arithmetic would
        // wrap for remainders below 3.
        auto next = [&x] {
            x = x * 1664525u + 1013904223u;
            return (x / 4294967296.0 - 0.5) * std::pow(10.0, static_cast<int>(x % 7) - 3);
        };
        for (int r = 1; r <= rows; ++r)
            for (int k = 1; k <= inner; ++k)
                a.SetVal(k, r, next());
        for (int k = 1; k <= inner; ++k)
            for (int j = 1; j <= cols; ++j)
                b.SetVal(j, k, next());
        ASSERT_TRUE(a.Multiply(&b, &c));
        for (int r = 1; r <= rows; ++r)
            for (int j = 1; j <= cols; ++j) {
                // The reference sum starts at 0 and adds the products in ascending k. It is
                // compared for equality, so a change that regroups the terms fails here even if it
                // is just as accurate.
                double s = 0;
                for (int k = 1; k <= inner; ++k)
                    s += a.GetVal(k, r) * b.GetVal(j, k);
                EXPECT_EQ(c.GetVal(j, r), s) << rows << "x" << inner << "x" << cols;
            }
    }
}

TEST(Matrix, LUdecompositionWithoutRowExchanges)
{
    auto m = FromRows({{4, 3}, {6, 3}});
    // The outputs start as 1 x 1 and take their size from the call. For the first matrix the
    // multiplier is 6 / 4 = 1.5, which goes into L, and the last pivot is 3 - 1.5 * 3 = -1.5. With
    // row exchanges the first pivot would be 6.
    TMatrix L(1, 1), U(1, 1);
    ASSERT_TRUE(m->LUdecomposition(&L, &U));
    ExpectRows(L, {{1, 0}, {1.5, 1}});
    ExpectRows(U, {{4, 3}, {0, -1.5}});

    // The factors multiply back to the matrix.
    auto a = FromRows({{2, -1, 0, 3}, {1, 4, 2, -2}, {0, 3, 5, 1}, {4, 0, -1, 2}});
    ASSERT_TRUE(a->LUdecomposition(&L, &U));
    TMatrix back(4, 4);
    ASSERT_TRUE(L.Multiply(&U, &back));
    ExpectRows(back, {{2, -1, 0, 3}, {1, 4, 2, -2}, {0, 3, 5, 1}, {4, 0, -1, 2}});

    // This matrix is invertible, but its first pivot is 0 and no rows are exchanged, so the
    // decomposition fails. The next calls are refused because the matrix is not square and because
    // L and U would share one matrix.
    EXPECT_FALSE(FromRows({{0, 1}, {1, 0}})->LUdecomposition(&L, &U));
    EXPECT_FALSE(FromRows({{1, 2, 3}})->LUdecomposition(&L, &U));
    EXPECT_FALSE(m->LUdecomposition(&L, &L));
    // L may be the matrix itself.
    ASSERT_TRUE(m->LUdecomposition(m.get(), &U));
    ExpectRows(*m, {{1, 0}, {1.5, 1}});
    ExpectRows(U, {{4, 3}, {0, -1.5}});
}

TEST(Matrix, Determinant)
{
    struct Case {
        Rows rows;
        double det;  // NumPy's numpy.linalg.det, or by hand
    };
    // A 2 x 3 matrix gives 0 just like a singular one, so a result of 0 does not tell the two
    // apart.
    const Case cases[] = {
        {{{1, 2}, {3, 4}}, -2},
        {{{0, 1}, {1, 0}}, -1},
        {{{0, 2, 1}, {1, 1, 1}, {2, 1, 0}}, 2.9999999999999996},
        {{{2, -1, 0, 3}, {1, 4, 2, -2}, {0, 3, 5, 1}, {4, 0, -1, 2}}, -23.999999999999993},
        {{{1, 2}, {2, 4}}, 0},
        {{{1, 2, 3}, {4, 5, 6}}, 0},
        {{{7}}, 7},
        // Zero multipliers leave out their terms: no 0 * infinity.
        {{{1, HUGE_VAL, 0}, {0, 1, 0}, {0, 0, 1}}, 1},
        {{{1, 0, HUGE_VAL}, {0, 1, 2}, {0, 1, 3}}, 1},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(FromRows(c.rows)->Determinant(), c.det, 1e-12);
}

TEST(Matrix, InvertRefusesNonFiniteElements)
{
    const double inf = std::numeric_limits<double>::infinity();
    for (const double bad : {std::nan(""), inf, -inf}) {
        auto m = FromRows({{4, 7, 1}, {2, 6, 0}, {1, 0, 3}});
        // The arguments are column 2, row 3, which is where bad stands in the rows of before.
        m->SetVal(2, 3, bad);
        auto before = FromRows({{4, 7, 1}, {2, 6, 0}, {1, bad, 3}});
        EXPECT_FALSE(m->Invert()) << bad;
        // NaN is unequal to itself, so both sides replace it by 0.5 before the comparison. No
        // element of the matrix is 0.5, so a NaN that appeared or vanished would still be noticed.
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c <= 3; ++c)
                EXPECT_EQ(std::isnan(m->GetVal(c, r)) ? 0.5 : m->GetVal(c, r),
                          std::isnan(before->GetVal(c, r)) ? 0.5 : before->GetVal(c, r))
                    << c << "," << r;
    }
}

// The determinant as it was computed before it became left-looking: right-looking
// elimination with partial pivoting on an 80-bit copy, row after row.
double RightLookingDeterminant(const TMatrix& m)
{
    const auto n = static_cast<size_t>(m.NrCols());
    std::vector<long double> a(n * n);
    for (size_t r = 0; r < n; ++r)
        for (size_t c = 0; c < n; ++c)
            a[r * n + c] = m.GetVal(static_cast<int32_t>(c + 1), static_cast<int32_t>(r + 1));
    long double det = 1;
    // For {0, 2, 1}, {1, 1, 1}, {2, 1, 0} the first pivot is 2 from the last row, so det is -2.
    // Row {1, 1, 1} becomes 0.5, 1 with the factor 0.5. The next pivot is 2 after another
    // exchange, so det is 4, and the last is 1 - 0.25 * 1 = 0.75, giving 3.
    for (size_t j = 0; j < n; ++j) {
        size_t p = j;
        // The comparison is strict, so among equal magnitudes the topmost row stays the pivot.
        // Taking another one would change the rounding and the bits of the result.
        for (size_t i = j + 1; i < n; ++i)
            if (std::fabs(a[i * n + j]) > std::fabs(a[p * n + j])) p = i;
        // The largest element of the column is zero, so the matrix is singular. The return is a
        // plain +0, whatever sign det has gathered so far.
        if (a[p * n + j] == 0) return 0;
        if (p != j) {
            for (size_t k = 0; k < n; ++k)
                std::swap(a[j * n + k], a[p * n + k]);
            det = -det;
        }
        const long double pivot = a[j * n + j];
        det *= pivot;
        for (size_t i = j + 1; i < n; ++i) {
            const long double f = a[i * n + j] / pivot;
            // Skipping is not just a shortcut: with an infinity in the pivot row, 0 * infinity
            // would put NaN into row i.
            if (f == 0) continue;
            // Column j is left as it is below the pivot, because later steps read only columns
            // further right.
            for (size_t k = j + 1; k < n; ++k)
                a[i * n + k] -= f * a[j * n + k];
        }
    }
    // Rounding to double happens once, here, so products that pass outside the range of doubles on
    // the way can still come back into it.
    return static_cast<double>(det);
}

// Bit for bit the right-looking result on matrices of odd and even sizes with pivoting,
// zero multipliers, repeated rows, values of very different magnitudes, signed zeros,
// infinities and rows whose elimination leaves the range of doubles.
TEST(Matrix, DeterminantKeepsTheEliminationOrder)
{
    // The generator runs on across all sizes and kinds, so each matrix depends on the ones before
    // it. Reproducing a failing case takes the same loops from the start.
    uint32_t x = 2024;
    auto next = [&x] {
        x = x * 1664525u + 1013904223u;
        return x;
    };
    for (const int n : {1, 2, 3, 4, 5, 6, 7, 8, 13, 31, 64, 101, 130}) {
        for (int kind = 0; kind < 7; ++kind) {
            TMatrix m(n, n);
            for (int r = 1; r <= n; ++r)
                for (int c = 1; c <= n; ++c) {
                    const uint32_t v = next();
                    // Kind 0 keeps this value unchanged; the lines below replace or scale it for
                    // the other kinds. The same draw v decides both the value and whether it is
                    // replaced.
                    double e = (v / 4294967296.0 - 0.5) * std::pow(10.0, static_cast<int>(v % 9) - 4);
                    if (kind == 1 && v % 3 == 0) e = 0;                    // many zero multipliers
                    if (kind == 2) e = static_cast<double>(v % 5);         // small integers, exact ties
                    if (kind == 4 && v % 4 != 0) e = v & 16 ? -0.0 : 0.0;  // mostly signed zeros
                    if (kind == 5 && v % 3 == 0) e = 0;
                    if (kind == 5 && v % 23 == 0) e = v & 16 ? -HUGE_VAL : HUGE_VAL;   // and infinities
                    if (kind == 6) e *= r % 3 == 0 ? 1e300 : r % 3 == 1 ? 1e-300 : 1;  // beyond double range
                    m.SetVal(c, r, e);
                }
            // Elimination may round the last pivot to something tiny instead of 0, so the result
            // is compared with the reference and not with 0.
            if (kind == 3 && n > 2)  // a repeated row: singular
                for (int c = 1; c <= n; ++c)
                    m.SetVal(c, n, m.GetVal(c, 1));
            const double ours = m.Determinant(), ref = RightLookingDeterminant(m);
            // Comparing bytes tells 0.0 from -0.0, which == would not, and accepts a NaN with the
            // same bits, which == would reject. The infinities of kind 5 can lead to NaN.
            EXPECT_EQ(std::memcmp(&ours, &ref, sizeof ours), 0) << n << " kind " << kind << ": " << ours << " " << ref;
        }
    }
}

// FNV-1a over the bits of the elements: a fingerprint of results that must stay bit for bit.
uint64_t Fingerprint(const TMatrix& m)
{
    orvtest::TBitFingerprint f;
    // The elements go in row by row, and the stored fingerprints hold for this order only.
    for (int32_t r = 1; r <= m.NrRows(); ++r)
        for (int32_t c = 1; c <= m.NrCols(); ++c)
            f.Add(m.GetVal(c, r));
    return f.Value();
}

// Fingerprints of the inverses as Invert gave them when it solved one column at a time,
// on odd and even sizes with row exchanges and zero elements.
TEST(Matrix, InvertKeepsItsResultsBitForBit)
{
    struct Case {
        int32_t n;
        uint64_t fingerprint;
    };
    const Case cases[] = {
        {1, 0x8BE788575E02C6BDu},
        {2, 0x723E89103C7DC272u},
        {3, 0x44528A15C9B446E8u},
        {7, 0x30DE8B6F65CAC1B8u},
        {16, 0xFD32CAEDACBC7613u},
        {33, 0x72D70BF336549316u},
    };
    for (const Case& c : cases) {
        TMatrix m(c.n, c.n);
        // The seed depends on the size alone, so sizes can be added or removed without touching
        // the other cases. Changing the generator, the fill order or the share of zeros changes
        // the inputs and makes the stored fingerprints useless.
        uint32_t x = 404 + static_cast<uint32_t>(c.n);
        for (int32_t r = 1; r <= c.n; ++r)
            for (int32_t k = 1; k <= c.n; ++k) {
                x = x * 1664525u + 1013904223u;
                m.SetVal(
                    k, r, x % 11 == 0 ? 0.0 : (x / 4294967296.0 - 0.5) * std::pow(10.0, static_cast<int>(x % 7) - 3));
            }
        ASSERT_TRUE(m.Invert()) << c.n;
        EXPECT_EQ(Fingerprint(m), c.fingerprint) << c.n;
    }
}

TEST(Matrix, Invert)
{
    auto m = FromRows({{4, 7}, {2, 6}});
    ASSERT_TRUE(m->Invert());
    ExpectRows(*m, {{0.6, -0.7}, {-0.2, 0.4}});

    // The zero in the first pivot place forces a row exchange. LUdecomposition refuses this same
    // matrix, while Invert has to handle it.
    auto x = FromRows({{0, 1}, {1, 0}});
    ASSERT_TRUE(x->Invert());
    ExpectRows(*x, {{0, 1}, {1, 0}});

    // NumPy: numpy.linalg.inv
    auto a = FromRows({{2, -1, 0, 3}, {1, 4, 2, -2}, {0, 3, 5, 1}, {4, 0, -1, 2}});
    ASSERT_TRUE(a->Invert());
    ExpectRows(*a,
               {{-1.5833333333333337, -0.8333333333333336, 0.5833333333333335, 1.25},
                {2.458333333333334, 1.583333333333334, -0.9583333333333335, -1.625},
                {-1.916666666666667, -1.166666666666667, 0.9166666666666669, 1.25},
                {2.208333333333334, 1.0833333333333337, -0.7083333333333335, -1.3750000000000002}});

    // 20 x 20: sin(7i + 3j) + 5 on the diagonal; NumPy's inverse at three places.
    const int n = 20;
    TMatrix g(n, n);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            g.SetVal(j, i, std::sin(i * 7 + j * 3) + (i == j ? 5 : 0));
    // Invert overwrites g, so a copy is kept for the check that the matrix times its inverse is
    // the identity.
    TMatrix original(1, 1);
    original.Clone(&g);
    // The determinant is about 8.5e13, so the ratio to the expected value is compared; an absolute
    // tolerance of 1e-12 would be finer than a double can resolve there.
    EXPECT_NEAR(g.Determinant() / 85217881989667.14, 1, 1e-12);
    ASSERT_TRUE(g.Invert());
    EXPECT_NEAR(g.GetVal(1, 1), 0.22612994960377822, 1e-14);
    EXPECT_NEAR(g.GetVal(7, 5), 0.019105224529683763, 1e-14);
    EXPECT_NEAR(g.GetVal(20, 20), 0.24086968424961566, 1e-14);
    TMatrix id(n, n);
    ASSERT_TRUE(original.Multiply(&g, &id));
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            EXPECT_NEAR(id.GetVal(j, i), i == j ? 1 : 0, 1e-13);

    // Failures leave the matrix as it was.
    for (const Rows& rows : {Rows{{1, 2}, {0, 0}}, Rows{{1, 2}, {2, 4}}}) {
        auto s = FromRows(rows);
        // The first matrix has a zero row. In the second one row is twice the other, so
        // elimination leaves 2 - 0.5 * 4 = 0 as the last pivot.
        EXPECT_FALSE(s->Invert());
        ExpectRows(*s, rows, 0);
    }
}

TEST(Matrix, Standardize)
{
    // NumPy: (M - M.mean(0)) / M.std(0, ddof=1); a constant column is left alone.
    auto m = FromRows({{1, 10, 5}, {2, 30, 5}, {3, 20, 5}, {10, 0, 5}});
    // There are three columns but room for two deviations, so the third is dropped. Column 1 has
    // mean 4 and squared deviations 9 + 4 + 1 + 36 = 50, so its deviation is sqrt(50 / 3), about
    // 4.08, and its first element becomes -3 / 4.08.
    TVector means(3), sds(2);
    m->StandardizeColumns(&means, &sds);
    ExpectRows(*m,
               {{-0.7348469228349533, -0.3872983346207417, 5},
                {-0.4898979485566356, 1.161895003862225, 5},
                {-0.2449489742783178, 0.3872983346207417, 5},
                {1.4696938456699067, -1.161895003862225, 5}});
    EXPECT_NEAR(means.GetVal(1), 4, 1e-15);
    EXPECT_NEAR(means.GetVal(2), 15, 1e-15);
    EXPECT_NEAR(means.GetVal(3), 5, 1e-15);
    EXPECT_NEAR(sds.GetVal(1), 4.08248290463863, 1e-14);
    EXPECT_NEAR(sds.GetVal(2), 12.909944487358056, 1e-14);

    auto r = FromRows({{1, 2, 3}, {4, 4, 4}});
    TVector rm(2), rs(2);
    r->StandardizeRows(&rm, &rs);
    ExpectRows(*r, {{-1, 0, 1}, {4, 4, 4}});
    EXPECT_EQ(rm.GetVal(1), 2);
    EXPECT_EQ(rs.GetVal(1), 1);
    // The constant row reports a deviation of 0 and keeps its values, as dividing by that 0 would
    // give NaN.
    EXPECT_EQ(rs.GetVal(2), 0);
}

TEST(Matrix, BlockStatistics)
{
    TMatrix zero(3, 3);
    // Both start at 1 so that the zeros expected below prove that MinMax wrote them.
    double lo = 1, hi = 1;
    zero.MinMax(1, 1, 3, 3, lo, hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 0);

    auto m = FromRows({{4, 3}, {1, 2}});
    // The corners are reversed and lie outside the matrix; they are put in order and cut to its
    // bounds, so the whole 2 x 2 block is searched.
    m->MinMax(5, 5, -1, -1, lo, hi);
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 4);
    // With both elements this large, a search for the minimum that began at a smaller limit would
    // return that limit instead of 2e38.
    auto big = FromRows({{2e38, 3e38}});
    big->MinMax(1, 1, 2, 1, lo, hi);
    EXPECT_EQ(lo, 2e38);
    EXPECT_EQ(hi, 3e38);

    EXPECT_EQ(m->Sum(1, 1, 2, 2), 10);
    double mean = 0, var = 0;
    m->MeanVar(1, 1, 1, 2, mean, var);  // column 1: 4, 1
    EXPECT_EQ(mean, 2.5);
    EXPECT_EQ(var, 4.5);
    // A single element would mean dividing by n - 1 = 0; the variance is set to 1.0 in that case.
    m->MeanVar(2, 2, 2, 2, mean, var);
    EXPECT_EQ(var, 1.0);

    double q1 = 0, q2 = 0, q3 = 0;
    // The sorted values are 1, 2, 3, 4 and the first quartile lies a quarter of the way along the
    // three gaps: 1 + 0.25 * 3 = 1.75. Percentile counts differently, with position p / 100 * n:
    // 50 gives position 2 and the value 2, not the median 2.5, and 49.9 gives 1.996.
    ASSERT_TRUE(m->Quartiles(1, 1, 2, 2, q1, q2, q3));
    EXPECT_EQ(q1, 1.75);
    EXPECT_EQ(q2, 2.5);
    EXPECT_EQ(q3, 3.25);
    EXPECT_EQ(m->Percentile(50, 1, 1, 2, 2), 2);
    EXPECT_NEAR(m->Percentile(49.9, 1, 1, 2, 2), 1.996, 1e-12);

    EXPECT_NEAR(m->GeometricMean(1, 1, 2, 2), std::pow(24.0, 0.25), 1e-14);
    EXPECT_NEAR(m->HarmonicMean(1, 1, 2, 2), 4 / (1 / 4.0 + 1 / 3.0 + 1 + 0.5), 1e-14);
    auto neg = FromRows({{1, -1}});
    try {
        (void)neg->GeometricMean(1, 1, 2, 1);
        FAIL();
    } catch (const EORVMatrixError& e) {
        EXPECT_EQ(e.Message(), "negative argument passed to GeometricMean");
    }
    try {
        (void)neg->HarmonicMean(1, 1, 2, 1);
        FAIL();
    } catch (const EORVMatrixError& e) {
        EXPECT_EQ(e.Message(), "negative or zero argument passed to HarmonicMean");
    }

    // Three values have moments here: mean 3, sd sqrt(7); skew = (-8 - 1 + 27) / 3 / 7^1.5.
    auto col = FromRows({{1}, {2}, {6}});
    double skew = 0, kurt = 0;
    int32_t n = 0;
    col->SkewKurtIntern(1, 1, 1, 3, skew, kurt, n);
    EXPECT_EQ(n, 3);
    EXPECT_NEAR(skew, 18 / 3.0 / std::pow(7.0, 1.5), 1e-15);
    EXPECT_NEAR(kurt, (16 + 1 + 81) / 3.0 / 49 - 3, 1e-15);
    // Three values are too few for the sample version, whose usual kurtosis correction divides by
    // n - 3. Both results are set to 0, replacing the nonzero values left by the call above.
    col->SkewKurtSample(1, 1, 1, 3, skew, kurt);
    EXPECT_EQ(skew, 0);
    EXPECT_EQ(kurt, 0);
}

TEST(Matrix, HistogramReadsTheBlockAsGiven)
{
    // With classes of width 1 from 0 to 3, the value 0.5 and the two outside zeros fall into class
    // 1, 1.5 into class 2 and 2.5 into class 3, while 9 counts as over. The last output is the
    // count of the fullest class, 3.
    auto m = FromRows({{0.5, 1.5}, {2.5, 9}});
    TIntVector h(1);
    int32_t under = 0, over = 0, most = 0;
    // Columns 1..3 reach past the matrix: the outside column counts as 0 twice.
    ASSERT_TRUE(m->Histogram(1, 1, 3, 2, 0, 3, 1, &h, under, over, most));
    EXPECT_EQ(h.NrElem(), 3);
    EXPECT_EQ(h.GetVal(1), 3);
    EXPECT_EQ(h.GetVal(2), 1);
    EXPECT_EQ(h.GetVal(3), 1);
    EXPECT_EQ(over, 1);
    EXPECT_EQ(most, 3);
    // The first column lies after the last. MinMax would swap them, but here the block is simply
    // empty: the call succeeds and every count is 0.
    ASSERT_TRUE(m->Histogram(2, 1, 1, 2, 0, 3, 1, &h, under, over, most));
    EXPECT_EQ(h.GetVal(1) + h.GetVal(2) + h.GetVal(3) + over + under, 0);
}

TEST(Matrix, SortRowsAndColumns)
{
    auto m = FromRows({{3, 30}, {1, 10}, {2, 20}});
    // Rows count from 1, so element 0 is only padding. Each tag equals the key of its row, so the
    // tags end up as 1, 2, 3 only if every exchange of rows is reported with the right pair.
    std::vector<int> tags = {0, 3, 1, 2};  // side data a holder keeps per row
    int exchanges = 0;
    m->OnSortExchange = [&](TObject* sender, uint8_t what, int32_t i, int32_t j, int32_t first, int32_t last) {
        EXPECT_EQ(sender, m.get());
        EXPECT_EQ(what, 2);
        EXPECT_EQ(first, 1);
        EXPECT_EQ(last, 2);
        std::swap(tags[i], tags[j]);
        ++exchanges;
    };
    EXPECT_EQ(CountChanges(*m, [&] { m->SortRows(1, true, 1, 1, 2, 3); }), 1);
    ExpectRows(*m, {{1, 10}, {2, 20}, {3, 30}});
    EXPECT_GT(exchanges, 0);
    EXPECT_EQ(tags, (std::vector<int>{0, 1, 2, 3}));

    // The key column lies outside the sorted columns and travels with its rows.
    auto k = FromRows({{1, 'a', 1}, {2, 'b', 3}, {3, 'c', 2}});
    k->SortRows(3, false, 1, 1, 2, 3);
    ExpectRows(*k, {{2, 'b', 3}, {3, 'c', 2}, {1, 'a', 1}});
    // A key outside the matrix sorts nothing.
    EXPECT_EQ(CountChanges(*k, [&] { k->SortRows(4, true, 1, 1, 3, 3); }), 0);

    auto c = FromRows({{3, 1, 2}, {30, 10, 20}});
    std::vector<int> what;
    c->OnSortExchange = [&](TObject*, uint8_t w, int32_t, int32_t, int32_t first, int32_t last) {
        // Packs the three arguments into one number: 112 means kind 1, columns, with the exchange
        // covering rows 1 to 2. Sorting rows reports kind 2 instead.
        what.push_back(w * 100 + first * 10 + last);
    };
    c->SortCols(1, true, 1, 1, 3, 2);
    ExpectRows(*c, {{1, 2, 3}, {10, 20, 30}});
    // Without this check the loop below would pass even if no exchange had been reported.
    ASSERT_FALSE(what.empty());
    for (int w : what)
        EXPECT_EQ(w, 112);
}

TEST(Matrix, CalcDistMat)
{
    auto m = FromRows({{0, 0}, {3, 4}});
    struct Case {
        int32_t cols, rows, result;
    };
    // The result tells which dimension is wrong: -2 for the columns, -1 for the rows. When both
    // are wrong, as with 3 x 3, the columns win.
    for (const Case& c : {Case{2, 2, 0}, Case{3, 3, -2}, Case{2, 3, -1}, Case{3, 2, -2}}) {
        TMatrix d(c.cols, c.rows);
        EXPECT_EQ(m->CalcDistMat(dmEuclid, &d), c.result);
        if (c.result == 0) ExpectRows(d, {{0, 5}, {5, 0}});
    }
    struct ModeCase {
        TDistMode mode;
        Rows rows;
        double off;
    };
    // The first Jaccard pair shares one of two set columns, so its distance is 1 - 1 / 2 = 0.5.
    // Two rows with nothing set count as 1 apart, yet the diagonal stays 0 even for them. The
    // Manhattan case is 3 + 4 = 7.
    const ModeCase modes[] = {
        {dmJaccard, {{1, 1}, {1, 0}}, 0.5},
        {dmJaccard, {{0, 0}, {0, 0}}, 1},
        {dmManhattan, {{1, -2}, {4, 2}}, 7},
        {dmEuclidSqr, {{0, 0}, {3, 4}}, 25},
    };
    for (const ModeCase& c : modes) {
        TMatrix d(2, 2);
        ASSERT_EQ(FromRows(c.rows)->CalcDistMat(c.mode, &d), 0);
        ExpectRows(d, {{0, c.off}, {c.off, 0}});
    }
    // The distance matrix may be the data matrix itself.
    auto self = FromRows({{0, 0}, {3, 4}});
    // The distances must be worked out before the rows they come from are overwritten: a 5 stored
    // early in row 1 would turn {0, 0} into {0, 5}.
    ASSERT_EQ(self->CalcDistMat(dmEuclid, self.get()), 0);
    ExpectRows(*self, {{0, 5}, {5, 0}});
}

}  // namespace
}  // namespace orv
