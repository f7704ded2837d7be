/*
 * Checks the integer matrix in its two storage forms, a dense block and a list of (column, row,
 * value) triples. The tests build a matrix from literal rows, convert it where the sparse form is
 * wanted, run an operation and compare cells, dimensions, stored triples and the number of change
 * events. Columns and rows count from 1 and the column comes first in calls, while the literals
 * are written row by row. The file tests compare written output with stored fixtures byte for
 * byte, then read fixtures back, including malformed ones that have to be refused.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "orvikon/numerics/matrix.h"
#include "orvikon/numerics/vector.h"
#include "orvikon/rtl/stream.h"
#include "orvikon/rtl/textfile.h"

#include "tests/numerics/matrix_testutil.h"
#include "tests/tempdir_testutil.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::vector<int32_t>>;

std::unique_ptr<TIntMatrix> Dense(const Rows& Values)
{
    return test::MatrixFromRows<TIntMatrix>(Values);
}

// The same elements in the sparse form; its dimensions follow the stored non-zeros, so the
// matrix is resized to the full size afterwards.
std::unique_ptr<TIntMatrix> Sparse(const Rows& Values)
{
    auto m = Dense(Values);
    m->ArrayToSparse(2);
    return m;
}

// Expected needs at least one row, because the column count is taken from Expected[0]. The ASSERT
// lines leave only this helper when the dimensions differ, so the calling test carries on after
// the failure is recorded.
void ExpectRows(const TIntMatrix& M, const Rows& Expected)
{
    ASSERT_EQ(M.NrRows(), static_cast<int32_t>(Expected.size()));
    ASSERT_EQ(M.NrCols(), static_cast<int32_t>(Expected[0].size()));
    for (size_t r = 0; r < Expected.size(); ++r)
        for (size_t c = 0; c < Expected[r].size(); ++c)
            EXPECT_EQ(M.GetVal(static_cast<int32_t>(c + 1), static_cast<int32_t>(r + 1)), Expected[r][c])
                << "at column " << c + 1 << ", row " << r + 1;
}

// The triples are sorted by (column, row) without duplicates and inside the bounds.
void ExpectSparseInvariants(const TIntMatrix& M)
{
    // Triples are numbered from 1. An empty matrix has nothing to check, so its special bounds are
    // not tested here.
    for (int32_t i = 1; i <= M.NrSparseElem(); ++i) {
        const auto e = M.SparseElem(i);
        EXPECT_GE(e.Col, M.MinCol());
        EXPECT_LE(e.Col, M.MaxCol());
        EXPECT_GE(e.Row, M.MinRow());
        EXPECT_LE(e.Row, M.MaxRow());
        // Comparing each triple strictly with its predecessor is enough: the order carries over
        // from pair to pair, so equal places anywhere in the list would break one of these
        // comparisons.
        if (i > 1) {
            const auto p = M.SparseElem(i - 1);
            EXPECT_TRUE(p.Col < e.Col || (p.Col == e.Col && p.Row < e.Row)) << "triple " << i;
        }
    }
}

// Op has to act on M itself, as only M's events are counted. A handler that M already had is
// replaced and not restored, which is why tests that watch several calls assign OnChange directly.
int CountChanges(TIntMatrix& M, const std::function<void()>& Op)
{
    int n = 0;
    M.OnChange = [&n](TObject*) { ++n; };
    Op();
    // The handler refers to the local n, so it must be detached before the function returns; a
    // later event would otherwise write to a dead variable.
    M.OnChange = nullptr;
    return n;
}

std::string Fixture(const std::string& Name)
{
    return std::string(ORV_TEST_DATA_DIR) + "/matrix/" + Name;
}

TEST(IntMatrix, SparseStorage)
{
    // One constructor argument gives an empty sparse matrix, with the argument as the growth step
    // of its store; two arguments give a dense matrix of that size.
    TIntMatrix s(3);
    EXPECT_TRUE(s.IsSparse());
    EXPECT_EQ(s.NrCols(), 0);
    EXPECT_EQ(s.NrRows(), 0);
    EXPECT_EQ(s.GetVal(1, 1), 0);
    // The dimensions follow the largest stored place, so a single triple at (5, 3) makes the
    // matrix 5 x 3, while the smallest and the largest column are both 5.
    EXPECT_EQ(CountChanges(s, [&] { s.SetVal(5, 3, 7); }), 1);
    EXPECT_EQ(s.NrCols(), 5);
    EXPECT_EQ(s.NrRows(), 3);
    EXPECT_EQ(s.MinCol(), 5);
    EXPECT_EQ(s.MaxCol(), 5);
    EXPECT_EQ(s.GetVal(5, 3), 7);
    EXPECT_EQ(s.GetVal(4, 3), 0);

    s.SetVal(7, 9, 0);  // an explicit 0 is stored and widens the bounds
    EXPECT_EQ(s.NrSparseElem(), 2);
    EXPECT_EQ(s.NrCols(), 7);
    EXPECT_EQ(s.NrRows(), 9);
    // Places below 1 are ignored silently: neither call raises an event, and the triple count
    // stays at 2.
    EXPECT_EQ(CountChanges(s,
                           [&] {
                               s.SetVal(0, 1, 5);
                               s.SetVal(1, -2, 5);
                           }),
              0);
    EXPECT_EQ(s.NrSparseElem(), 2);

    // Insertions in every order keep the triples sorted; the store grows by AllocBy.
    const int32_t places[][2] = {{2, 2}, {1, 9}, {2, 1}, {9, 1}, {5, 2}, {2, 3}};
    // Each value encodes its own place, for example 23 at (2, 3), so a value that ended up with
    // the wrong triple during an insertion would show.
    for (const auto& p : places)
        s.SetVal(p[0], p[1], p[0] * 10 + p[1]);
    ExpectSparseInvariants(s);
    EXPECT_EQ(s.NrSparseElem(), 8);
    // Two earlier triples and six new ones make 8; in steps of 3 the store needs 9 places.
    EXPECT_EQ(s.Capacity(), 9);
    for (const auto& p : places)
        EXPECT_EQ(s.GetVal(p[0], p[1]), p[0] * 10 + p[1]);
    s.SetVal(2, 2, -1);  // replaces
    EXPECT_EQ(s.NrSparseElem(), 8);
    EXPECT_EQ(s.GetVal(2, 2), -1);

    // A non-zero fill overwrites the stored triples only. It creates none, so the count stays 8
    // and the unstored place (4, 4) still reads 0.
    s.Fill(4);
    EXPECT_EQ(s.NrSparseElem(), 8);
    EXPECT_EQ(s.GetVal(5, 3), 4);
    EXPECT_EQ(s.GetVal(4, 4), 0);
    // Filling with 0 drops every triple and shrinks the store to one step. The dimensions survive,
    // with 9 columns left over from (9, 1), while the column bounds return to their empty state,
    // where the minimum exceeds the maximum.
    EXPECT_EQ(CountChanges(s, [&] { s.Fill(0); }), 1);
    EXPECT_EQ(s.NrSparseElem(), 0);
    EXPECT_EQ(s.NrCols(), 9);
    EXPECT_EQ(s.MinCol(), 2147483647);
    EXPECT_EQ(s.MaxCol(), 1);
    EXPECT_EQ(s.Capacity(), 3);
}

// Random writes and resizes of a sparse matrix follow a dense model of it.
TEST(IntMatrix, SparseFollowsADenseModel)
{
    constexpr int32_t kSize = 12;
    std::vector<int32_t> model(kSize * kSize, 0);
    // Kept apart from the values because a written 0 counts as a triple: the value alone can't
    // tell a stored zero from an empty place.
    std::vector<bool> stored(kSize * kSize, false);
    int32_t cols = 0, rows = 0;
    TIntMatrix s(3);
    // The fixed seed makes every run perform the same 400 steps, so a failure can be repeated.
    uint32_t x = 5;
    // A linear congruential generator on wrapping unsigned arithmetic. The low 8 bits are shifted
    // out because the low bits of such a generator repeat after short periods.
    auto next = [&x](uint32_t n) {
        x = x * 1664525u + 1013904223u;
        return static_cast<int32_t>((x >> 8) % n);
    };
    for (int step = 0; step < 400; ++step) {
        if (next(20) == 0) {
            const int32_t c = next(kSize) + 1, r = next(kSize) + 1;
            // A sparse matrix returns false from Resize even though the new size takes effect, as
            // the dimension checks below confirm.
            EXPECT_FALSE(s.Resize(c, r));
            // Index i stands for column i % 12 + 1 and row i / 12 + 1; index 14, for instance, is
            // column 3, row 2. Cells outside the new size lose both value and triple.
            for (int32_t i = 0; i < kSize * kSize; ++i)
                if (i % kSize + 1 > c || i / kSize + 1 > r) {
                    model[static_cast<size_t>(i)] = 0;
                    stored[static_cast<size_t>(i)] = false;
                }
            cols = c;
            rows = r;
        } else {
            const int32_t c = next(kSize) + 1, r = next(kSize) + 1, v = next(7) - 3;
            s.SetVal(c, r, v);
            const auto i = static_cast<size_t>((r - 1) * kSize + (c - 1));
            model[i] = v;
            // Only an insertion moves the dimensions, which then equal the bounds; they are read
            // back from the matrix here. Overwriting a stored place leaves them alone, even when a
            // resize has set them wider than the bounds.
            if (!stored[i]) {
                stored[i] = true;
                cols = s.MaxCol();
                rows = s.MaxRow();
            }
        }
        ASSERT_EQ(s.NrCols(), cols);
        ASSERT_EQ(s.NrRows(), rows);
        ExpectSparseInvariants(s);
        int32_t count = 0;
        for (int32_t i = 0; i < kSize * kSize; ++i) {
            count += stored[static_cast<size_t>(i)] ? 1 : 0;
            ASSERT_EQ(s.GetVal(i % kSize + 1, i / kSize + 1), model[static_cast<size_t>(i)]);
        }
        ASSERT_EQ(s.NrSparseElem(), count);
    }
}

TEST(IntMatrix, ConversionsAndResize)
{
    TIntMatrix d(10, 10);
    // Fills the antidiagonal (1, 5), (2, 4), (3, 3), (4, 2), (5, 1), so five non-zeros lie in the
    // upper left quarter of a 10 x 10 matrix.
    for (int i = 1; i <= 5; ++i)
        d.SetVal(i, 6 - i, i);
    // Conversion changes the storage and not the content, so it raises no event and keeps 10
    // columns although no non-zero lies beyond column 5.
    EXPECT_EQ(CountChanges(d, [&] { d.ArrayToSparse(4); }), 0);
    EXPECT_TRUE(d.IsSparse());
    EXPECT_EQ(d.NrSparseElem(), 5);
    EXPECT_EQ(d.NrCols(), 10);
    ExpectSparseInvariants(d);
    d.SetVal(2, 2, 8);  // an insertion: the dimensions follow the bounds
    EXPECT_EQ(d.NrCols(), 5);
    EXPECT_EQ(d.NrRows(), 5);
    d.SparseToArray();
    EXPECT_FALSE(d.IsSparse());
    EXPECT_EQ(d.Capacity(), 0);
    EXPECT_EQ(d.GetVal(1, 5), 1);
    EXPECT_EQ(d.GetVal(2, 2), 8);
    EXPECT_EQ(d.GetVal(3, 3), 3);
    EXPECT_EQ(d.GetVal(5, 1), 5);

    TIntMatrix empty(1);
    // A dense matrix has at least one cell, so an empty sparse one becomes a 1 x 1 zero matrix
    // instead of failing.
    empty.SparseToArray();
    EXPECT_EQ(empty.NrCols(), 1);
    EXPECT_EQ(empty.NrRows(), 1);
    EXPECT_EQ(empty.GetVal(1, 1), 0);

    // A sparse matrix too large for a dense block stays sparse.
    TIntMatrix huge(1);
    huge.SetVal(2147483647, 2147483647, 1);
    // The dense block would need about 4.6e18 cells. The exception has to come before the triples
    // are given up, since the matrix is still read afterwards.
    EXPECT_THROW(huge.SparseToArray(), EORVMatrixError);
    EXPECT_TRUE(huge.IsSparse());
    EXPECT_EQ(huge.GetVal(2147483647, 2147483647), 1);

    TIntMatrix s(2);
    s.SetVal(2, 2, 1);
    s.SetVal(5, 5, 2);
    // Shrinking drops the triple at (5, 5) and keeps the one at (2, 2). The upper bounds are then
    // cut to the new size 3, not to column 2 where the last remaining triple lies.
    int events = CountChanges(s, [&] { EXPECT_FALSE(s.Resize(3, 3)); });
    EXPECT_EQ(events, 0);
    EXPECT_EQ(s.NrSparseElem(), 1);
    EXPECT_EQ(s.GetVal(2, 2), 1);
    EXPECT_EQ(s.NrCols(), 3);
    EXPECT_EQ(s.MinCol(), 2);
    EXPECT_EQ(s.MaxCol(), 3);
    EXPECT_EQ(s.MaxRow(), 3);

    auto m = Dense({{1, 2}, {3, 4}, {5, 6}});
    EXPECT_EQ(CountChanges(*m, [&] { EXPECT_FALSE(m->Resize(2, 3)); }), 0);
    EXPECT_FALSE(m->Resize(0, 3));
    // Going from 2 x 3 to 3 x 2 keeps cells by column and row: the third row disappears and the
    // new third column is 0. The preceding calls, with the same size or a size of 0, return false.
    EXPECT_EQ(CountChanges(*m, [&] { EXPECT_TRUE(m->Resize(3, 2)); }), 1);
    ExpectRows(*m, {{1, 2, 0}, {3, 4, 0}});
    EXPECT_THROW(TIntMatrix(0, 5), EORVMatrixError);
}

TEST(IntMatrix, Transpose)
{
    const Rows values = {{1, 0, 2}, {0, 3, 0}, {4, 0, 5}, {0, 6, 0}, {7, 0, 8}};  // 3 x 5
    auto d = Dense(values);
    auto s = Sparse(values);
    ASSERT_TRUE(d->Transpose());
    ASSERT_TRUE(s->Transpose());
    EXPECT_EQ(s->NrCols(), 5);
    EXPECT_EQ(s->NrRows(), 3);
    // Swapping the coordinates alone would break the order: (1, 5) followed by (2, 2) becomes (5,
    // 1) followed by (2, 2). The triples therefore have to be sorted again by the new column.
    ExpectSparseInvariants(*s);
    ExpectRows(*d, {{1, 0, 4, 0, 7}, {0, 3, 0, 6, 0}, {2, 0, 5, 0, 8}});
    ExpectRows(*s, {{1, 0, 4, 0, 7}, {0, 3, 0, 6, 0}, {2, 0, 5, 0, 8}});
}

// The same operations on the dense and the sparse form of one matrix.
TEST(IntMatrix, DenseAndSparseAgree)
{
    const Rows values = {{3, 0, -2, 7}, {0, 5, 1, 0}, {4, 0, 0, -9}};
    // Each operation returns its results as a list of doubles, so that a sum, a mean with its
    // variance and a copied vector can all go through one comparison.
    struct Case {
        const char* what;
        std::function<std::vector<double>(const TIntMatrix&)> op;
        std::vector<double> expected;  // NumPy over the same values, columns outer
    };
    // Blocks are given by two corners in either order: Sum(4, 2, 2, 1) covers columns 2 to 4 and
    // rows 1 to 2, that is 0 - 2 + 7 + 5 + 1 + 0 = 11. The trace of this 4 x 3 matrix is expected
    // as 0, although its diagonal cells 3, 5 and 0 add up to 8.
    const std::vector<Case> cases = {
        {"Sum", [](const TIntMatrix& m) { return std::vector<double>{double(m.Sum(1, 1, 4, 3))}; }, {9}},
        {
            "Sum of a block",
            [](const TIntMatrix& m) { return std::vector<double>{double(m.Sum(4, 2, 2, 1))}; },
            {11},
        },
        {"MeanVar",
         [](const TIntMatrix& m) {
             double a = 0, b = 0;
             m.MeanVar(1, 1, 4, 3, a, b);
             return std::vector<double>{a, b};
         },
         {0.75, 16.204545454545453}},
        {"MeanVar of a block",
         [](const TIntMatrix& m) {
             // The six values add up to 11 and their squares to 79. The variance divides by n - 1:
             // (79 - 121 / 6) / 5 = 11.7667.
             double a = 0, b = 0;
             m.MeanVar(2, 1, 4, 2, a, b);
             return std::vector<double>{a, b};
         },
         {1.8333333333333333, 11.76666666666667}},
        {"SkewKurt",
         [](const TIntMatrix& m) {
             double a = 0, b = 0;
             m.SkewKurt(1, 1, 4, 3, a, b);
             return std::vector<double>{a, b};
         },
         {-0.7449465874055327, 0.5178728033508486}},
        {"SkewKurtSample",
         [](const TIntMatrix& m) {
             double a = 0, b = 0;
             m.SkewKurtSample(1, 1, 4, 3, a, b);
             return std::vector<double>{a, b};
         },
         {-0.975202805330879, 2.618644331184635}},
        {"Trace", [](const TIntMatrix& m) { return std::vector<double>{double(m.Trace())}; }, {0}},
        {"GetVal",
         [](const TIntMatrix& m) {
             // Three kinds of cell: a non-zero, a zero that has no triple in the sparse form, and
             // column 5, which lies outside the matrix and reads 0.
             return std::vector<double>{double(m.GetVal(4, 3)), double(m.GetVal(2, 3)), double(m.GetVal(5, 1))};
         },
         {-9, 0, 0}},
        {"CopyRowToVec",
         [](const TIntMatrix& m) {
             TIntVector v(3);
             m.CopyRowToVec(&v, 1, 2, 4);
             return std::vector<double>{double(v.GetVal(1)), double(v.GetVal(2)), double(v.GetVal(3))};
         },
         {0, -2, 7}},
        {"CopyColToVec",
         [](const TIntMatrix& m) {
             TIntVector v(3);
             // The row limits are given as 3 to 1, yet the vector is filled in ascending row
             // order: 3, 0, 4.
             m.CopyColToVec(&v, 1, 3, 1);
             return std::vector<double>{double(v.GetVal(1)), double(v.GetVal(2)), double(v.GetVal(3))};
         },
         {3, 0, 4}},
    };
    const auto dense = Dense(values);
    const auto sparse = Sparse(values);
    for (const Case& c : cases)
        for (const TIntMatrix* m : {dense.get(), sparse.get()}) {
            const std::vector<double> got = c.op(*m);
            ASSERT_EQ(got.size(), c.expected.size());
            for (size_t i = 0; i < got.size(); ++i)
                EXPECT_NEAR(got[i], c.expected[i], 1e-13) << c.what << (m->IsSparse() ? " (sparse)" : " (dense)");
        }

    TMemoryStream a, b;
    dense->WriteToXMLStream(a, true, "same");
    sparse->WriteToXMLStream(b, true, "same");
    // The storage form must leave no trace in the XML. The sizes are compared first so that memcmp
    // stays inside both buffers.
    ASSERT_EQ(a.Size(), b.Size());
    EXPECT_EQ(std::memcmp(a.Memory(), b.Memory(), static_cast<size_t>(a.Size())), 0);
}

TEST(IntMatrix, DenseStatistics)
{
    auto v = Dense({{1, 2, 3}});
    // The ends are treated differently: 0 percent gives 0 and not the smallest value 1, while
    // anything above 100 is held at the largest value 3.
    EXPECT_EQ(v->Percentile(0, 1, 1, 3, 1), 0);
    EXPECT_EQ(v->Percentile(150, 1, 1, 3, 1), 3);
    double q1 = 0, q2 = 0, q3 = 0;
    auto five = Dense({{1, 2, 3, 4, 5}});
    ASSERT_TRUE(five->Quartiles(1, 1, 5, 1, q1, q2, q3));
    EXPECT_EQ(q1, 2);
    EXPECT_EQ(q2, 3);
    EXPECT_EQ(q3, 4);
    ASSERT_TRUE(five->Quartiles(5, 1, 5, 1, q1, q2, q3));
    EXPECT_EQ(q1, 5);
    EXPECT_EQ(q3, 5);
    // The vectors' rule: the variance of two values is their variance.
    double mean = 0, var = 0;
    five->MeanVar(1, 1, 2, 1, mean, var);
    EXPECT_EQ(var, 0.5);
    // A single value leaves n - 1 = 0 as the divisor, and the result is then 1.0 by convention,
    // not 0.
    five->MeanVar(3, 1, 3, 1, mean, var);
    EXPECT_EQ(var, 1.0);

    auto withZero = Dense({{4, 0, 9}});
    EXPECT_EQ(withZero->GeometricMean(1, 1, 3, 1), 0);
    EXPECT_NEAR(withZero->GeometricMean(1, 1, 1, 1), 4, 1e-15);
    EXPECT_THROW((void)Dense({{4, -1}})->GeometricMean(1, 1, 2, 1), EORVMatrixError);
    // A zero makes the geometric mean 0, but the harmonic mean needs reciprocals and throws.
    // Without zeros, 1, 4, 4 give 3 / (1 + 1/4 + 1/4) = 2.
    EXPECT_THROW((void)withZero->HarmonicMean(1, 1, 3, 1), EORVMatrixError);
    EXPECT_NEAR(Dense({{1, 4, 4}})->HarmonicMean(1, 1, 3, 1), 2, 1e-15);

    auto sparse = Sparse({{1, 2, 3}});
    // These three don't evaluate sparse matrices: they return 0 or false, although the same values
    // 1, 2, 3 in dense form have a median of 2.
    EXPECT_EQ(sparse->GeometricMean(1, 1, 3, 1), 0);
    EXPECT_EQ(sparse->Percentile(50, 1, 1, 3, 1), 0);
    EXPECT_FALSE(sparse->Quartiles(1, 1, 3, 1, q1, q2, q3));
}

TEST(IntMatrix, MinMax)
{
    int32_t lo = 0, hi = 0;
    // The lowest 32-bit integer is written as a difference because 2147483648 doesn't fit an int
    // literal. As both cells hold it, a maximum search that started one higher would miss it.
    auto d = Dense({{-2147483647 - 1, -2147483647 - 1}});
    d->MinMax(1, 1, 2, 1, lo, hi);
    EXPECT_EQ(lo, -2147483647 - 1);
    EXPECT_EQ(hi, -2147483647 - 1);

    auto s = Sparse({{0, 0, 0}, {0, 5, 0}, {0, 0, -3}});
    // With no triple in the block the outputs keep their start values, so a minimum above the
    // maximum tells the caller that nothing was found.
    s->MinMax(1, 1, 1, 1, lo, hi);  // no triple there
    EXPECT_EQ(lo, 2147483647);
    EXPECT_EQ(hi, -2147483647);
    s->MinMax(3, 3, 1, 1, lo, hi);  // unstored zeros are not considered
    EXPECT_EQ(lo, -3);
    EXPECT_EQ(hi, 5);
}

TEST(IntMatrix, Arithmetic)
{
    auto d = Dense({{1, 2}, {3, 2147483647}});
    auto one = Dense({{0, 0}, {0, 1}});
    ASSERT_TRUE(d->Add(one.get()));
    EXPECT_EQ(d->GetVal(2, 2), -2147483647 - 1);  // wraps
    ASSERT_TRUE(d->Subtract(one.get()));
    EXPECT_EQ(d->GetVal(2, 2), 2147483647);
    // Doubling 2147483647 gives 2^32 - 2, which wraps to -2 in 32 bits.
    d->SMult(2);
    ExpectRows(*d, {{2, 4}, {6, -2}});

    TIntMatrix s(2);
    s.SetVal(2, 1, 10);
    // A sparse operand may be smaller than the target: s is only 2 x 1 here and adds 10 to the
    // single cell (2, 1).
    ASSERT_TRUE(d->Add(&s));
    ExpectRows(*d, {{2, 14}, {6, -2}});
    // The new triple widens s to three columns, beyond the two of d, so the addition is refused
    // before any cell or event.
    s.SetVal(3, 1, 1);
    EXPECT_EQ(CountChanges(*d, [&] { EXPECT_FALSE(d->Add(&s)); }), 0);
    EXPECT_FALSE(s.Add(d.get()));
    EXPECT_FALSE(s.Subtract(d.get()));
    EXPECT_FALSE(d->Subtract(&s));

    // NumPy: A @ B
    auto a = Dense({{1, 2, -3}, {4, 0, 6}});
    auto b = Dense({{2, 1}, {0, -1}, {5, 3}});
    TIntMatrix c(2, 2);
    int productEvents = 0;
    c.OnChange = [&](TObject*) { ++productEvents; };
    // The left operand raises one event, and the product raises one for each of its four cells.
    // First cell: 1 x 2 + 2 x 0 - 3 x 5 = -13.
    EXPECT_EQ(CountChanges(*a, [&] { ASSERT_TRUE(a->Multiply(b.get(), &c)); }), 1);
    EXPECT_EQ(productEvents, 4);
    c.OnChange = nullptr;
    ExpectRows(c, {{-13, -10}, {38, 22}});
    TIntMatrix wrong(3, 3);
    // The product matrix must already have the right size, here 2 x 2; it is refused, not resized.
    EXPECT_FALSE(a->Multiply(b.get(), &wrong));
    auto sq = Dense({{1, 2}, {3, 4}});
    auto t = Dense({{0, 1}, {1, 1}});
    // The result goes into the left operand, so the original cells must stay readable until the
    // product is complete. Overwriting 1 with 2 at once would turn the next cell into 2 x 1 + 2 x
    // 1 = 4 instead of 3.
    ASSERT_TRUE(sq->Multiply(t.get(), sq.get()));
    ExpectRows(*sq, {{2, 3}, {4, 7}});
    auto big = Dense({{65536}});
    ASSERT_TRUE(big->Multiply(big.get(), big.get()));
    EXPECT_EQ(big->GetVal(1, 1), 0);  // 2^32 wraps to 0
}

TEST(IntMatrix, CopiesAndSorts)
{
    auto src = Dense({{1, 2, 3}, {4, 5, 6}});
    TIntMatrix s(4);
    s.CopyFrom(src.get(), 2, 1, 3, 2, 5, 5);
    EXPECT_EQ(s.NrCols(), 6);
    EXPECT_EQ(s.NrRows(), 6);
    EXPECT_EQ(s.GetVal(5, 5), 2);
    EXPECT_EQ(s.GetVal(6, 6), 6);
    auto row = Dense({{1, 2, 3, 4}});
    // Source and target overlap by two cells. A plain copy from left to right would repeat the
    // first value and give 1, 1, 1, 1.
    row->CopyFrom(row.get(), 1, 1, 3, 1, 2, 1);
    ExpectRows(*row, {{1, 1, 2, 3}});

    TIntMatrix copy(1, 1);
    // Of the eight events, six match the six copied elements and two are raised once per call, so
    // the count grows with the matrix.
    EXPECT_EQ(CountChanges(copy, [&] { copy.Clone(src.get()); }), 1 + 6 + 1);
    ExpectRows(copy, {{1, 2, 3}, {4, 5, 6}});
    copy.Clone(&s);  // the other storage form: nothing
    EXPECT_FALSE(copy.IsSparse());
    TIntMatrix sparseCopy(1);
    sparseCopy.Clone(&s);
    EXPECT_EQ(sparseCopy.NrSparseElem(), s.NrSparseElem());
    EXPECT_EQ(sparseCopy.GetVal(6, 6), 6);

    auto m = Dense({{1, 10}, {3, 30}, {2, 20}});
    std::vector<int> exchanged;
    m->OnSortExchange = [&](TObject*, uint8_t what, int32_t i, int32_t j, int32_t first, int32_t last) {
        EXPECT_EQ(what, 2);
        EXPECT_EQ(first, 1);
        EXPECT_EQ(last, 2);
        exchanged.push_back(i * 10 + j);
    };
    EXPECT_EQ(CountChanges(*m, [&] { m->SortRows(1, false, 1, 1, 2, 3); }), 1);
    ExpectRows(*m, {{3, 30}, {2, 20}, {1, 10}});
    // Only the presence of exchanges is checked, as their number and order depend on the sorting
    // method.
    EXPECT_FALSE(exchanged.empty());
    auto cols = Dense({{3, 1, 2}, {30, 10, 20}});
    cols->SortCols(1, true, 1, 1, 3, 2);
    ExpectRows(*cols, {{1, 2, 3}, {10, 20, 30}});
    auto sp = Sparse({{3, 1}, {1, 3}});
    // Sorting a sparse matrix does nothing and raises no event; an ascending sort would have moved
    // 1 into the first cell.
    EXPECT_EQ(CountChanges(*sp, [&] { sp->SortRows(1, true, 1, 1, 2, 2); }), 0);
    EXPECT_EQ(sp->GetVal(1, 1), 3);
}

class IntMatrixFiles : public orv::test::TempDirTest {
protected:
    IntMatrixFiles() : TempDirTest("orv_intmatrix_") {}
};

TEST_F(IntMatrixFiles, Xml)
{
    const Rows values = {{0, -17, 2147483647}, {5, 0, 0}};
    Sparse(values)->SaveAsXMLFile(Path("a.xml"), "ints");
    EXPECT_EQ(orv::test::FileBytes(Path("a.xml")), orv::test::FileBytes(Fixture("int_run.xml")));

    TIntMatrix d(1, 1), s(1);
    int events = 0;
    d.OnChange = [&](TObject*) { ++events; };
    ASSERT_TRUE(d.LoadFromXMLFile(Fixture("int_run.xml"), "INTS"));
    // Three events belong to the three non-zero cells of the file and two to the load as a whole;
    // the zeros raise none.
    EXPECT_EQ(events, 1 + 3 + 1);
    ExpectRows(d, values);
    EXPECT_EQ(d.ID(), "ints");
    ASSERT_TRUE(s.LoadFromXMLFile(Fixture("int_run.xml"), ""));
    EXPECT_TRUE(s.IsSparse());
    ExpectRows(s, values);

    auto zeros = Dense({{0, 0, 0}, {0, 0, 0}});
    TMemoryStream z;
    zeros->WriteToXMLStream(z, false, "");
    // Writing leaves the position at the end of the stream, so it has to be rewound before the
    // reader can find the matrix.
    z.SetPosition(0);
    TIntMatrix back(1, 1);
    ASSERT_TRUE(back.ReadFromXMLStream(z, ""));
    ExpectRows(back, {{0, 0, 0}, {0, 0, 0}});

    auto kept = Dense({{9, 9, 9}});
    ASSERT_TRUE(kept->LoadFromXMLFile(Fixture("int_cells.xml"), ""));
    ExpectRows(*kept, {{12, -3, 0}});

    // The double matrix reads the same file, and the integer matrix the double's.
    TMatrix fm(1, 1);
    ASSERT_TRUE(fm.LoadFromXMLFile(Fixture("int_run.xml"), ""));
    EXPECT_EQ(fm.GetVal(3, 1), 2147483647);
    TIntMatrix fromDouble(1, 1);
    ASSERT_TRUE(fromDouble.LoadFromXMLFile(Fixture("run7.xml"), ""));
    ExpectRows(fromDouble, {{1, 0}, {0, -2}});

    // Each file meets a fresh matrix holding 3. A refused load must leave both its size and its
    // value, so nothing may be applied before the whole content has been accepted.
    for (const char* hostile :
         {"huge_count.xml", "negative_count.xml", "overflow_count.xml", "garbage.xml", "mat3d.xml"}) {
        auto h = Dense({{3}});
        EXPECT_FALSE(h->LoadFromXMLFile(Fixture(hostile), "")) << hostile;
        ExpectRows(*h, {{3}});
    }
}

TEST_F(IntMatrixFiles, PlainTextAndBinary)
{
    const Rows values = {{0, -17, 2147483647}, {5, 0, 0}};
    auto m = Dense(values);
    // The block reaches far outside the matrix on all sides and is clipped to its 3 x 2 cells.
    ASSERT_TRUE(m->StoreOnFile(0, 0, 99, 99, Path("b.txt")));
    EXPECT_EQ(orv::test::FileBytes(Path("b.txt")), orv::test::FileBytes(Fixture("int_block.txt")));
    TIntMatrix back(1, 1);
    ASSERT_TRUE(back.LoadFromFile(Fixture("int_block.txt"), true));
    ExpectRows(back, values);

    auto three = Dense({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}});
    ASSERT_TRUE(
        Dense({{1, 2, 3, 4}, {5, 6, 7, 8}, {1, 1, 1, 1}, {2, 2, 2, 2}})->StoreOnFile(1, 1, 4, 4, Path("four.txt")));
    int events = 0;
    three->OnChange = [&](TObject*) { ++events; };
    // Without permission to resize, a 4 x 4 block doesn't fit the 3 x 3 matrix. The content stays,
    // but one event is still raised.
    EXPECT_FALSE(three->LoadFromFile(Path("four.txt"), false));
    EXPECT_EQ(events, 1);
    three->OnChange = nullptr;
    ExpectRows(*three, {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}});
    EXPECT_FALSE(three->LoadFromFile(Fixture("huge_header.txt"), true));
    EXPECT_THROW((void)three->LoadFromFile(Fixture("bad_header.txt"), true), EInOutError);

    std::unique_ptr<TMemoryStream> s;
    m->SaveToStream(s, 1, 1, 3, 2);
    ASSERT_TRUE(s);
    // Four 32-bit bounds and six 32-bit values: 16 + 24 = 40 bytes.
    ASSERT_EQ(s->Size(), 40);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(s->Memory()), 40), orv::test::FileBytes(Fixture("int32.bin")));
    s->SetPosition(0);
    TIntMatrix sb(2);
    ASSERT_TRUE(sb.LoadFromStream(s.get(), true));
    ExpectRows(sb, values);

    // Ten bytes can't hold the 16 bytes of bounds, so the load fails before any event.
    TMemoryStream shortStream;
    shortStream.SetSize(10);
    events = 0;
    back.OnChange = [&](TObject*) { ++events; };
    EXPECT_FALSE(back.LoadFromStream(&shortStream, true));
    EXPECT_EQ(events, 0);
    TMemoryStream hugeBounds;
    // The bounds announce 2147483647 columns and rows but a single value follows. The load must
    // refuse them without trying to allocate such a block.
    for (int32_t v : {1, 2147483647, 1, 2147483647, 7})
        hugeBounds.Write(&v, 4);
    hugeBounds.SetPosition(0);
    EXPECT_FALSE(back.LoadFromStream(&hugeBounds, true));
    ExpectRows(back, values);
}

TEST_F(IntMatrixFiles, SparseText)
{
    TIntMatrix s(1);
    s.SetVal(12, 3, -4);
    ASSERT_TRUE(s.StoreSparseMat(Path("s.txt")));
    EXPECT_EQ(orv::test::FileBytes(Path("s.txt")), orv::test::FileBytes(Fixture("sparse12.txt")));
    TIntMatrix back(1);
    ASSERT_TRUE(back.LoadSparseMat(Fixture("sparse12.txt")));
    EXPECT_EQ(back.NrSparseElem(), 1);
    EXPECT_EQ(back.GetVal(12, 3), -4);

    {
        // The inner block closes the stream, so the text is on disk before the file is read again.
        std::ofstream keep(Path("keep.txt"), std::ios::binary);
        keep << "precious";
    }
    EXPECT_FALSE(Dense({{1}})->StoreSparseMat(Path("keep.txt")));
    EXPECT_EQ(orv::test::FileBytes(Path("keep.txt")), "precious");

    TIntMatrix shortFile(1);
    // Unlike a failed XML load, a sparse text that ends too early keeps the elements read so far,
    // even though the result is false.
    EXPECT_FALSE(shortFile.LoadSparseMat(Fixture("sparse_short.txt")));
    EXPECT_EQ(shortFile.GetVal(1, 1), 5);
    EXPECT_EQ(shortFile.GetVal(4, 2), -6);

    TIntMatrix hostile(1);
    EXPECT_FALSE(hostile.LoadSparseMat(Fixture("sparse_hostile.txt")));
    EXPECT_EQ(hostile.NrSparseElem(), 1);
    EXPECT_EQ(hostile.GetVal(2, 2), 7);
    // The dense form gets only two columns, which shows that no refused entry has widened the
    // bounds beyond the accepted triple at (2, 2).
    hostile.SparseToArray();
    EXPECT_EQ(hostile.NrCols(), 2);

    auto dense = Dense({{1, 1}, {1, 1}});
    // A dense target keeps its 2 x 2 size: the element at (1, 1) is taken over, while the one for
    // (4, 2) has no cell and is dropped.
    ASSERT_TRUE(dense->LoadSparseMat(Fixture("sparse_short.txt")) == false);
    ExpectRows(*dense, {{5, 1}, {1, 1}});
    EXPECT_FALSE(dense->LoadSparseMat(Fixture("not_sparse.txt")));
    EXPECT_FALSE(dense->LoadSparseMat(Path("missing.txt")));
}

}  // namespace
}  // namespace orv
