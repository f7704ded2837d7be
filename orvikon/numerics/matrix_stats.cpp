// TMatrix: statistics of a block, row and column sorts, distance matrices. The statistics
// that the vectors have are taken from them over a copy of the block, so both agree.
#include "orvikon/numerics/matrix.h"

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "orvikon/numerics/matrix_p.h"
#include "orvikon/numerics/vector.h"

namespace orv {

// Computes statistics over a rectangular block, sorts rows or columns, and fills a matrix with
// pairwise row distances. Many statistics clamp the block, copy it column by column into a
// temporary vector and run the vector's own method over 1..NrElem; MinMax and Sum read the storage
// directly. A copy that cannot be made raises EORVMatrixError, which Quartiles, Percentile and
// Histogram turn into a plain return value. The sorts of both matrix classes share SortBlockLines,
// which works in place and reports each exchange; Changed follows once at the end.
std::unique_ptr<TVector> TMatrix::BlockVector(int32_t FirstCol, int32_t FirstRow, int32_t LastCol,
                                              int32_t LastRow) const
{
    return detail::BlockVectorOf<TVector>(
        FirstCol, FirstRow, LastCol, LastRow, [this](int32_t c, int32_t r) { return GetVal(c, r); });
}

// Turns the vector's own error and a failed allocation into the one matrix error, so callers need
// a single handler for a block that is too big.
template <class V>
std::unique_ptr<V> detail::NewBlockVector(int64_t N)
{
    try {
        // Tested before the cast below, which would otherwise cut a count above 2147483647 down to
        // a wrong length. BlockVectorOf forms the count in 64 bits for the same reason.
        if (N > std::numeric_limits<int32_t>::max()) throw EORVMatrixError("not enough memory on heap");
        return std::make_unique<V>(static_cast<int32_t>(N));
    } catch (const EORVVectorError&) {
        throw EORVMatrixError("not enough memory on heap");
    } catch (const std::bad_alloc&) {
        throw EORVMatrixError("not enough memory on heap");
    }
}
// The header only declares this template, so other units link against these two instantiations. A
// further vector type needs its own line here.
template std::unique_ptr<TVector> detail::NewBlockVector<TVector>(int64_t N);
template std::unique_ptr<TIntVector> detail::NewBlockVector<TIntVector>(int64_t N);

void TMatrix::MinMax(int32_t FirstCol, int32_t FirstRow, int32_t LastCol, int32_t LastRow, double& Min,
                     double& Max) const noexcept
{
    ClampBlock(FirstCol, FirstRow, LastCol, LastRow);
    // From the block's first element, so that values beyond +-1.7e38 are found too.
    Min = Max = GetVal(FirstCol, FirstRow);
    for (int32_t r = FirstRow; r <= LastRow; ++r) {
        // Elements of a row are adjacent, so one Index call per row is enough and row[c] counts
        // from FirstCol, starting at 0.
        const double* row = &data_[Index(FirstCol, r)];
        for (int32_t c = 0; c <= LastCol - FirstCol; ++c) {
            if (row[c] < Min) Min = row[c];
            if (row[c] > Max) Max = row[c];
        }
    }
}

double TMatrix::Sum(int32_t FirstCol, int32_t FirstRow, int32_t LastCol, int32_t LastRow) const noexcept
{
    ClampBlock(FirstCol, FirstRow, LastCol, LastRow);
    double s = 0;
    // Columns are the outer loop, the same order in which BlockVectorOf copies. Swapping the loops
    // could change the last digits, since rounding depends on the order of addition.
    for (int32_t c = FirstCol; c <= LastCol; ++c)
        for (int32_t r = FirstRow; r <= LastRow; ++r)
            s += data_[Index(c, r)];
    return s;
}

void TMatrix::MeanVar(int32_t FirstCol, int32_t FirstRow, int32_t LastCol, int32_t LastRow, double& Mean,
                      double& Variance) const
{
    ClampBlock(FirstCol, FirstRow, LastCol, LastRow);
    const auto v = BlockVector(FirstCol, FirstRow, LastCol, LastRow);
    // The vector holds just the block, so its full range 1..NrElem stands for the block.
    v->MeanVar(1, v->NrElem(), Mean, Variance);
}

// Runs Stat and lets its value through. Only EORVVectorError is translated, with its message kept;
// other exceptions pass unchanged.
double detail::VectorStat(const std::function<double()>& Stat)
{
    try {
        return Stat();
    } catch (const EORVVectorError& e) {
        throw EORVMatrixError(e.Message());
    }
}

double TMatrix::GeometricMean(int32_t FirstCol, int32_t FirstRow, int32_t LastCol, int32_t LastRow) const
{
    ClampBlock(FirstCol, FirstRow, LastCol, LastRow);
    // The copy is made outside VectorStat because BlockVector already raises matrix errors; only
    // the vector's own domain errors need translating.
    const auto v = BlockVector(FirstCol, FirstRow, LastCol, LastRow);
    return detail::VectorStat([&v] { return v->GeometricMean(1, v->NrElem()); });
}

double TMatrix::HarmonicMean(int32_t FirstCol, int32_t FirstRow, int32_t LastCol, int32_t LastRow) const
{
    ClampBlock(FirstCol, FirstRow, LastCol, LastRow);
    const auto v = BlockVector(FirstCol, FirstRow, LastCol, LastRow);
    return detail::VectorStat([&v] { return v->HarmonicMean(1, v->NrElem()); });
}

// N receives the number of elements in the block, and both moments stay 0 when there are fewer
// than two elements or no spread. Four or more values go to the vector's method, two or three are
// worked out here.
void TMatrix::SkewKurtIntern(int32_t FirstCol, int32_t FirstRow, int32_t LastCol, int32_t LastRow, double& Skewness,
                             double& Kurtosis, int32_t& N) const
{
    ClampBlock(FirstCol, FirstRow, LastCol, LastRow);
    const auto v = BlockVector(FirstCol, FirstRow, LastCol, LastRow);
    N = v->NrElem();
    Skewness = Kurtosis = 0;
    if (N > 3) {
        int32_t n = 0;
        // The count returned in n is dropped, as N has been set from the vector's length already.
        v->SkewKurtIntern(1, N, Skewness, Kurtosis, n);
        return;
    }
    // The vectors give 0 below four values; a block has its moments from two values on,
    // by the same formulas.
    if (N < 2) return;
    // Two passes: the mean must be complete before the deviations from it can be summed. Long
    // double keeps rounding small in the higher powers.
    long double mean = 0;
    for (int32_t i = 1; i <= N; ++i)
        mean += v->GetVal(i);
    mean /= N;
    long double s2 = 0, s3 = 0, s4 = 0;
    for (int32_t i = 1; i <= N; ++i) {
        const long double d = v->GetVal(i) - mean;
        s2 += d * d;
        s3 += d * d * d;
        s4 += d * d * d * d;
    }
    // The deviation divides by N - 1 but the third and fourth moments by N. For 1, 1, 4 the mean
    // is 2, s2 = 6, s3 = 6 and s4 = 18, so sd is the root of 3, the skewness about 0.385 and the
    // kurtosis 18 / 3 / 9 - 3, about -2.33.
    const long double sd = std::sqrt(s2 / (N - 1));
    // Equal values have no spread; leaving here keeps the zeros set above and avoids 0 / 0.
    if (sd == 0) return;
    Skewness = static_cast<double>(s3 / N / (sd * sd * sd));
    Kurtosis = static_cast<double>(s4 / N / (sd * sd * sd * sd) - 3);
}

void TMatrix::SkewKurt(int32_t FirstCol, int32_t FirstRow, int32_t LastCol, int32_t LastRow, double& Skewness,
                       double& Kurtosis) const
{
    int32_t n = 0;
    SkewKurtIntern(FirstCol, FirstRow, LastCol, LastRow, Skewness, Kurtosis, n);
}

// Hands every block size to the vector, without the separate path for two or three values that
// SkewKurtIntern has.
void TMatrix::SkewKurtSample(int32_t FirstCol, int32_t FirstRow, int32_t LastCol, int32_t LastRow, double& Skewness,
                             double& Kurtosis) const
{
    ClampBlock(FirstCol, FirstRow, LastCol, LastRow);
    const auto v = BlockVector(FirstCol, FirstRow, LastCol, LastRow);
    v->SkewKurtSample(1, v->NrElem(), Skewness, Kurtosis);
}

bool TMatrix::Quartiles(int32_t FirstCol, int32_t FirstRow, int32_t LastCol, int32_t LastRow, double& Q1, double& Q2,
                        double& Q3) const
{
    // Set before anything can fail, so the caller reads zeros when the copy cannot be made and
    // false is returned.
    Q1 = Q2 = Q3 = 0;
    ClampBlock(FirstCol, FirstRow, LastCol, LastRow);
    try {
        const auto v = BlockVector(FirstCol, FirstRow, LastCol, LastRow);
        return v->Quartiles(1, v->NrElem(), Q1, Q2, Q3);
    } catch (const EORVMatrixError&) {
        return false;
    }
}

// There is no success flag as in Quartiles: a block that cannot be copied yields 0.
double TMatrix::Percentile(double Prob, int32_t FirstCol, int32_t FirstRow, int32_t LastCol, int32_t LastRow) const
{
    ClampBlock(FirstCol, FirstRow, LastCol, LastRow);
    try {
        const auto v = BlockVector(FirstCol, FirstRow, LastCol, LastRow);
        return v->Percentile(Prob, 1, v->NrElem());
    } catch (const EORVMatrixError&) {
        return 0;
    }
}

bool TMatrix::Histogram(int32_t FirstCol, int32_t FirstRow, int32_t LastCol, int32_t LastRow, double FirstBin,
                        double LastBin, double BinWidth, TIntVector* Histo, int32_t& Underflow, int32_t& Overflow,
                        int32_t& MaxCount) const
{
    // A reversed pair contributes nothing; the rest is read with GetVal, 0 outside.
    const bool empty = LastCol < FirstCol || LastRow < FirstRow;
    std::unique_ptr<TVector> v;
    try {
        // Unlike its neighbours this method does not clamp the block. An empty block gets a
        // one-element vector just to have an object to call, and the range 1..0 passed below keeps
        // that element out of the counts.
        v = empty ? std::make_unique<TVector>(1) : BlockVector(FirstCol, FirstRow, LastCol, LastRow);
    } catch (const EORVMatrixError&) {
        return false;
    }
    return v->Histogram(1, empty ? 0 : v->NrElem(), FirstBin, LastBin, BinWidth, Histo, Underflow, Overflow, MaxCount);
}

namespace {

// The comb sort of the lines (rows when ByRows, else columns) of a block of a row-major
// NrCols x NrRows array by their elements at line position Key. Each exchange swaps the
// positions of the block's other range between the two lines, and the key elements as
// well when Key lies outside that range (the key always travels with its line), then calls
// Exchanged(i, j, first, last). False, nothing done, for fewer than two lines or a key
// outside the array.
template <class E, class Exchanged>
bool SortBlockLines(E* Data, int32_t NrCols, int32_t NrRows, bool ByRows, int32_t Key, bool Ascending, int32_t FirstCol,
                    int32_t FirstRow, int32_t LastCol, int32_t LastRow, Exchanged&& exchanged)
{
    // Forces both ends into 1..n, then orders them: with n = 5 the pair (7, 0) becomes (5, 1) and
    // then (1, 5).
    auto clampPair = [](int32_t& lo, int32_t& hi, int32_t n) {
        lo = lo < 1 ? 1 : (lo > n ? n : lo);
        hi = hi < 1 ? 1 : (hi > n ? n : hi);
        if (lo > hi) std::swap(lo, hi);
    };
    clampPair(FirstCol, LastCol, NrCols);
    clampPair(FirstRow, LastRow, NrRows);
    // From here on first..last are the lines being sorted and from..to the positions moved within
    // each line, so one body serves rows and columns.
    const int32_t first = ByRows ? FirstRow : FirstCol;
    const int32_t last = ByRows ? LastRow : LastCol;
    const int32_t from = ByRows ? FirstCol : FirstRow;
    const int32_t to = ByRows ? LastCol : LastRow;
    if (last - first < 1 || Key < 1 || Key > (ByRows ? NrCols : NrRows)) return false;
    // Returns a reference so that std::swap works on the array itself. Positions are 1-based: with
    // 4 columns, column 3 of row 2 is Data[6].
    auto at = [&](int32_t line, int32_t k) -> E& {
        const int32_t c = ByRows ? k : line;
        const int32_t r = ByRows ? line : k;
        return Data[static_cast<size_t>(r - 1) * static_cast<size_t>(NrCols) + static_cast<size_t>(c - 1)];
    };
    // Without this test a key inside from..to would be swapped twice and end up back in its old
    // line.
    const bool keyOutside = Key < from || Key > to;
    auto orderPair = [&](int32_t i, int32_t j) {
        const E x = at(i, Key);
        const E y = at(j, Key);
        // The comparison is strict, so lines with equal keys are not exchanged with each other.
        const bool outOfOrder = Ascending ? x > y : x < y;
        if (outOfOrder) {
            for (int32_t k = from; k <= to; ++k)
                std::swap(at(i, k), at(j, k));
            if (keyOutside) std::swap(at(i, Key), at(j, Key));
            exchanged(i, j, from, to);
        }
        return outOfOrder;
    };
    CombSort(first, last, last - first, orderPair, [] {});
    return true;
}

}  // namespace

void TMatrix::SortRows(int32_t KeyCol, bool Ascending, int32_t FirstCol, int32_t FirstRow, int32_t LastCol,
                       int32_t LastRow)
{
    // True means the sort ran, even if no row had to move, and Changed is then called once.
    // SortExchange is called for each exchange, with 2 for rows where SortCols passes 1.
    if (SortBlockLines(
            data_.get(),
            nrCols_,
            nrRows_,
            true,
            KeyCol,
            Ascending,
            FirstCol,
            FirstRow,
            LastCol,
            LastRow,
            [this](int32_t i, int32_t j, int32_t first, int32_t last) { SortExchange(2, i, j, first, last); }))
        Changed();
}

void TMatrix::SortCols(int32_t KeyRow, bool Ascending, int32_t FirstCol, int32_t FirstRow, int32_t LastCol,
                       int32_t LastRow)
{
    if (SortBlockLines(
            data_.get(),
            nrCols_,
            nrRows_,
            false,
            KeyRow,
            Ascending,
            FirstCol,
            FirstRow,
            LastCol,
            LastRow,
            [this](int32_t i, int32_t j, int32_t first, int32_t last) { SortExchange(1, i, j, first, last); }))
        Changed();
}

void TIntMatrix::SortRows(int32_t KeyCol, bool Ascending, int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow)
{
    // A sparse matrix is left as it is and raises no event; the test comes first, so dense_ is not
    // touched then.
    if (!isSparse_ && SortBlockLines(dense_.get(),
                                     nrCols_,
                                     nrRows_,
                                     true,
                                     KeyCol,
                                     Ascending,
                                     LoCol,
                                     LoRow,
                                     HiCol,
                                     HiRow,
                                     [this](int32_t i, int32_t j, int32_t first, int32_t last) {
                                         SortExchange(2, i, j, first, last);
                                     }))
        Changed();
}

void TIntMatrix::SortCols(int32_t KeyRow, bool Ascending, int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow)
{
    // The same condition as in SortRows, with columns as the lines and KeyRow choosing the row
    // compared.
    if (!isSparse_ && SortBlockLines(dense_.get(),
                                     nrCols_,
                                     nrRows_,
                                     false,
                                     KeyRow,
                                     Ascending,
                                     LoCol,
                                     LoRow,
                                     HiCol,
                                     HiRow,
                                     [this](int32_t i, int32_t j, int32_t first, int32_t last) {
                                         SortExchange(1, i, j, first, last);
                                     }))
        Changed();
}

// Compares each pair of rows and writes the result to both (i, j) and (j, i). DistMat must be
// square with one column per row of this matrix; otherwise a negative code is returned and nothing
// is written.
int32_t TMatrix::CalcDistMat(TDistMode Mode, TMatrix* DistMat) const
{
    if (DistMat == nullptr) return -1;
    int32_t result = 0;
    if (DistMat->nrCols_ != DistMat->nrRows_) result = -1;
    // Checked last, so -2 replaces -1 when both apply: with 5 rows here, a DistMat of 4 columns
    // and 3 rows gives -2.
    if (DistMat->nrCols_ != nrRows_) result = -2;
    if (result != 0) return result;
    // DistMat may be this matrix: the rows are then read from a copy.
    std::vector<double> copy;
    const double* x = data_.get();
    const auto p = static_cast<size_t>(nrCols_);
    // Results written for an early row would overwrite values that later pairs still have to read.
    if (DistMat == this) {
        copy.assign(x, x + p * static_cast<size_t>(nrRows_));
        x = copy.data();
    }
    for (int32_t i = 1; i < nrRows_; ++i) {
        DistMat->SetVal(i, i, 0);
        const double* xi = x + static_cast<size_t>(i - 1) * p;
        for (int32_t j = i + 1; j <= nrRows_; ++j) {
            const double* xj = x + static_cast<size_t>(j - 1) * p;
            long double d = 0;
            // For rows (1, 1, 0) and (1, 0, 0), sxy = 1, sxx = 2 and syy = 1, so the value is 1 /
            // (2 + 1 - 1) = 0.5.
            if (Mode == dmJaccard) {
                long double sxy = 0, sxx = 0, syy = 0;
                for (size_t k = 0; k < p; ++k) {
                    sxy += static_cast<long double>(xi[k]) * xj[k];
                    sxx += static_cast<long double>(xi[k]) * xi[k];
                    syy += static_cast<long double>(xj[k]) * xj[k];
                }
                // Two rows of zeros are equal: similarity 1 instead of 0 / 0.
                const long double den = sxx + syy - sxy;
                d = den == 0 ? 1 : sxy / den;
            } else {
                for (size_t k = 0; k < p; ++k) {
                    const long double diff = static_cast<long double>(xi[k]) - xj[k];
                    // Modes other than Manhattan sum squares, and only Euclid takes the root
                    // below. Rows (0, 0) and (3, 4) give 7 for Manhattan, 5 for Euclid and 25 for
                    // a mode that is neither of these nor Jaccard.
                    d += Mode == dmManhattan ? std::fabs(diff) : diff * diff;
                }
                if (Mode == dmEuclid) d = std::sqrt(d);
            }
            DistMat->SetVal(i, j, static_cast<double>(d));
            DistMat->SetVal(j, i, static_cast<double>(d));
        }
    }
    // The loop ends one row early because the last row has no later partner, so its diagonal
    // element is set here. For a single row this is the only write.
    DistMat->SetVal(nrRows_, nrRows_, 0);
    return 0;
}

}  // namespace orv
