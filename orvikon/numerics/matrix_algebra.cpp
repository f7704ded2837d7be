// TMatrix: elementwise arithmetic, products, transpose, trace, LU decomposition,
// determinant, inversion and standardisation.
#include "orvikon/numerics/matrix.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "orvikon/numerics/matrix_p.h"
#include "orvikon/numerics/vector.h"

namespace orv {

bool TMatrix::Add(const TMatrix* B)
{
    if (B == nullptr || B->nrCols_ != nrCols_ || B->nrRows_ != nrRows_) return false;
    const size_t n = static_cast<size_t>(nrCols_) * static_cast<size_t>(nrRows_);
    for (size_t i = 0; i < n; ++i)
        data_[i] += B->data_[i];
    Changed();
    return true;
}

bool TMatrix::Subtract(const TMatrix* B)
{
    if (B == nullptr || B->nrCols_ != nrCols_ || B->nrRows_ != nrRows_) return false;
    const size_t n = static_cast<size_t>(nrCols_) * static_cast<size_t>(nrRows_);
    for (size_t i = 0; i < n; ++i)
        data_[i] -= B->data_[i];
    Changed();
    return true;
}

void TMatrix::SMult(double X)
{
    const size_t n = static_cast<size_t>(nrCols_) * static_cast<size_t>(nrRows_);
    for (size_t i = 0; i < n; ++i)
        data_[i] *= X;
    Changed();
}

namespace {

// The product of the row-major blocks A (n columns, rows rows) and B (m columns, n rows).
// Every element is one sum over k in ascending order from 0, as the plain loop computes it
// (doubles in a double, integers wrapping in 32 bits): the tiles below only let 4 x 4
// elements run side by side in registers over a packed panel of 4 columns of B. The whole
// product is made before Store(c, r, value) writes it row by row, so the target may be A
// or B itself.
template <class E, class Store>
void MultiplyBlocks(const E* A, const E* B, size_t n, size_t m, int32_t rows, Store&& store)
{
    using Acc = std::conditional_t<std::is_integral_v<E>, uint32_t, double>;
    constexpr size_t kTile = 4;
    const auto nRows = static_cast<size_t>(rows);
    std::vector<Acc> result(nRows * m);
    std::vector<Acc> panel(n * kTile);
    for (size_t c0 = 0; c0 < m; c0 += kTile) {
        const size_t w = std::min(kTile, m - c0);
        for (size_t k = 0; k < n; ++k)
            for (size_t j = 0; j < kTile; ++j)
                panel[k * kTile + j] = j < w ? static_cast<Acc>(B[k * m + c0 + j]) : Acc{};
        for (size_t r0 = 0; r0 < nRows; r0 += kTile) {
            const size_t h = std::min(kTile, nRows - r0);
            const E* a[kTile];
            for (size_t i = 0; i < kTile; ++i)  // a short tile repeats its last row
                a[i] = A + (r0 + std::min(i, h - 1)) * n;
            Acc t[kTile][kTile] = {};
            for (size_t k = 0; k < n; ++k) {
                const Acc* p = &panel[k * kTile];
                for (size_t i = 0; i < kTile; ++i) {
                    const auto x = static_cast<Acc>(a[i][k]);
                    for (size_t j = 0; j < kTile; ++j)
                        t[i][j] += x * p[j];
                }
            }
            for (size_t i = 0; i < h; ++i)
                for (size_t j = 0; j < w; ++j)
                    result[(r0 + i) * m + c0 + j] = t[i][j];
        }
    }
    for (size_t r = 0; r < nRows; ++r)
        for (size_t c = 0; c < m; ++c)
            store(static_cast<int32_t>(c + 1), static_cast<int32_t>(r + 1), static_cast<E>(result[r * m + c]));
}

#if defined(__x86_64__)

// The same sums of doubles four rows by eight columns at a time in AVX registers: a
// multiply and then an add per term (AVX alone has no fused multiply-add, which would round
// once instead of twice), so every element is the same as the plain loop's.
__attribute__((target("avx"))) void MultiplyDoublesAvx(const double* A, const double* B, size_t n, size_t m,
                                                       size_t nRows, double* result)
{
    constexpr size_t kRows = 4, kCols = 8;
    std::vector<double> panel(n * kCols);
    for (size_t c0 = 0; c0 < m; c0 += kCols) {
        const size_t w = std::min(kCols, m - c0);
        for (size_t k = 0; k < n; ++k)
            for (size_t j = 0; j < kCols; ++j)
                panel[k * kCols + j] = j < w ? B[k * m + c0 + j] : 0.0;
        for (size_t r0 = 0; r0 < nRows; r0 += kRows) {
            const size_t h = std::min(kRows, nRows - r0);
            const double* a[kRows];
            for (size_t i = 0; i < kRows; ++i)  // a short tile repeats its last row
                a[i] = A + (r0 + std::min(i, h - 1)) * n;
            __m256d t[kRows][2];
            for (auto& row : t)
                row[0] = row[1] = _mm256_setzero_pd();
            for (size_t k = 0; k < n; ++k) {
                const __m256d p0 = _mm256_loadu_pd(&panel[k * kCols]);
                const __m256d p1 = _mm256_loadu_pd(&panel[k * kCols + 4]);
                for (size_t i = 0; i < kRows; ++i) {
                    const __m256d x = _mm256_broadcast_sd(a[i] + k);
                    t[i][0] = _mm256_add_pd(t[i][0], _mm256_mul_pd(x, p0));
                    t[i][1] = _mm256_add_pd(t[i][1], _mm256_mul_pd(x, p1));
                }
            }
            double tile[kRows][kCols];
            for (size_t i = 0; i < kRows; ++i) {
                _mm256_storeu_pd(tile[i], t[i][0]);
                _mm256_storeu_pd(tile[i] + 4, t[i][1]);
            }
            for (size_t i = 0; i < h; ++i)
                for (size_t j = 0; j < w; ++j)
                    result[(r0 + i) * m + c0 + j] = tile[i][j];
        }
    }
}

bool HaveAvx()
{
    static const bool have = __builtin_cpu_supports("avx");
    return have;
}

#endif

}  // namespace

bool TMatrix::Multiply(const TMatrix* B, TMatrix* C)
{
    if (B == nullptr || C == nullptr || B->nrRows_ != nrCols_ || C->nrCols_ != B->nrCols_ || C->nrRows_ != nrRows_)
        return false;
    const auto n = static_cast<size_t>(nrCols_);
    const auto m = static_cast<size_t>(B->nrCols_);
    const auto store = [C](int32_t c, int32_t r, double x) { C->SetVal(c, r, x); };
#if defined(__x86_64__)
    if (HaveAvx()) {
        // The whole product first, as MultiplyBlocks does, so C may be this matrix or B.
        const auto rows = static_cast<size_t>(nrRows_);
        std::vector<double> result(rows * m);
        MultiplyDoublesAvx(data_.get(), B->data_.get(), n, m, rows, result.data());
        for (size_t r = 0; r < rows; ++r)
            for (size_t c = 0; c < m; ++c)
                store(static_cast<int32_t>(c + 1), static_cast<int32_t>(r + 1), result[r * m + c]);
        Changed();
        return true;
    }
#endif
    MultiplyBlocks(data_.get(), B->data_.get(), n, m, nrRows_, store);
    Changed();
    return true;
}

bool TIntMatrix::Multiply(const TIntMatrix* B, TIntMatrix* C)
{
    if (B == nullptr || C == nullptr || isSparse_ || B->isSparse_ || B->nrRows_ != nrCols_ ||
        C->nrCols_ != B->nrCols_ || C->nrRows_ != nrRows_)
        return false;
    const auto n = static_cast<size_t>(nrCols_);
    const auto m = static_cast<size_t>(B->nrCols_);
    MultiplyBlocks(
        dense_.get(), B->dense_.get(), n, m, nrRows_, [C](int32_t c, int32_t r, int32_t x) { C->SetVal(c, r, x); });
    Changed();
    return true;
}

bool TMatrix::Transpose()
{
    if (!detail::TransposeBlock(data_, nrCols_, nrRows_)) return false;
    Changed();
    return true;
}

double TMatrix::Trace() const noexcept
{
    if (nrCols_ != nrRows_) return 0;
    long double s = 0;
    for (int32_t i = 1; i <= nrCols_; ++i)
        s += data_[Index(i, i)];
    return static_cast<double>(s);
}

bool TMatrix::LUdecomposition(TMatrix* L, TMatrix* U) const
{
    // L and U as one matrix could not hold both factors.
    if (nrCols_ != nrRows_ || L == nullptr || U == nullptr || L == U || GetVal(1, 1) == 0) return false;
    const int32_t n = nrCols_;
    // When L is this matrix its fill would wipe the source before U copies it.
    std::unique_ptr<TMatrix> source;
    const TMatrix* src = this;
    if (L == this) {
        source = std::make_unique<TMatrix>(n, n);
        std::copy_n(data_.get(), static_cast<size_t>(n) * static_cast<size_t>(n), source->data_.get());
        src = source.get();
    }
    bool ok = true;
    (void)L->Resize(n, n);
    L->Fill(0);
    U->Clone(src);
    // a(i, j): row i, column j of the working matrix U.
    auto a = [U](int32_t i, int32_t j) { return static_cast<long double>(U->GetVal(j, i)); };
    auto set = [U](int32_t i, int32_t j, long double x) { U->SetVal(j, i, static_cast<double>(x)); };
    for (int32_t i = 2; i <= n; ++i)
        set(i, 1, a(i, 1) / a(1, 1));
    for (int32_t k = 2; k <= n - 1; ++k) {
        for (int32_t j = k; j <= n; ++j) {
            long double s = 0;
            for (int32_t m = 1; m <= k - 1; ++m)
                s += a(k, m) * a(m, j);
            set(k, j, a(k, j) - s);
        }
        for (int32_t i = k + 1; i <= n; ++i) {
            if (a(k, k) == 0) {
                ok = false;
                continue;
            }
            long double s = 0;
            for (int32_t m = 1; m <= k - 1; ++m)
                s += a(i, m) * a(m, k);
            set(i, k, (a(i, k) - s) / a(k, k));
        }
    }
    long double last = 0;
    for (int32_t m = 1; m <= n - 1; ++m)
        last += a(n, m) * a(m, n);
    set(n, n, a(n, n) - last);
    if (!ok) return false;
    for (int32_t k = 1; k <= n - 1; ++k) {
        L->SetVal(k, k, 1);
        for (int32_t i = k + 1; i <= n; ++i) {
            L->SetVal(k, i, U->GetVal(k, i));
            U->SetVal(k, i, 0);
        }
    }
    L->SetVal(n, n, 1);
    return true;
}

namespace {

// An 80-bit value kept as the sum of two doubles, which loads faster than the 80-bit form.
// Put tells whether the sum gives the value back exactly (not so for a value beyond the
// doubles' range or too small for the tail, nor for infinities and NaNs).
struct TSplitValue {
    double hi, lo;
};

inline long double Get(const long double& X)
{
    return X;
}

inline long double Get(const TSplitValue& X)
{
    return static_cast<long double>(X.hi) + X.lo;
}

inline void Put(long double& X, long double V, bool&)
{
    X = V;
}

inline void Put(TSplitValue& X, long double V, bool& Exact)
{
    X.hi = static_cast<double>(V);
    const double lo = static_cast<double>(V - X.hi);
    // A zero tail is -0, which keeps the sign of a zero head.
    X.lo = lo == 0 ? -0.0 : lo;
    if (!(Get(X) == V) || !std::isfinite(X.hi)) Exact = false;
}

// x[r][c] -= f[r][m] * u[c][m] for m < Count in order, for every r < Rows and c < Cols,
// leaving out the terms of a zero multiplier when Skip is set.
template <bool Skip, size_t Rows, size_t Cols, class E>
inline void SubtractTerms(const E* const (&f)[Rows], const E* const (&u)[Cols], size_t Count,
                          long double (&x)[Rows][Cols])
{
    for (size_t m = 0; m < Count; ++m)
        for (size_t r = 0; r < Rows; ++r) {
            const long double fr = Get(f[r][m]);
            if (Skip && fr == 0) continue;
            for (size_t c = 0; c < Cols; ++c)
                x[r][c] -= fr * Get(u[c][m]);
        }
}

// The block of rows Row.. and columns Col.. of the row-major n x n copy a, Rows x Cols of
// it, less the terms of the steps m < Count with the multipliers in the rows' lower part
// and u[c][m] for column c.
template <size_t Rows, size_t Cols, class E>
inline void UpdateBlock(E* a, size_t n, size_t Row, size_t Col, const E* const (&u)[Cols], size_t Count, bool Skip,
                        bool& Exact)
{
    const E* f[Rows];
    long double x[Rows][Cols];
    for (size_t r = 0; r < Rows; ++r) {
        f[r] = a + (Row + r) * n;
        for (size_t c = 0; c < Cols; ++c)
            x[r][c] = Get(f[r][Col + c]);
    }
    if (Skip)
        SubtractTerms<true>(f, u, Count, x);
    else
        SubtractTerms<false>(f, u, Count, x);
    for (size_t r = 0; r < Rows; ++r)
        for (size_t c = 0; c < Cols; ++c)
            Put(a[(Row + r) * n + Col + c], x[r][c], Exact);
}

// Gaussian elimination with partial pivoting of the row-major n x n Data in 80-bit
// arithmetic, its values kept as E: the product of the pivots with the sign of the row
// permutation into Det. False when E could not hold a value exactly (Det is then of no
// use), or when memory is short (Det is then 0).
//
// The elimination is left-looking: each element receives the updates a -= f * u of the
// steps before it in their order, skipping a zero multiplier, exactly as row after row of
// the right-looking form would give them, but in a register instead of storing the 80-bit
// element after every step. The multipliers f stay in the lower part of the copy (and move
// with its rows); the finished rows of U are kept column by column in ut, so both factors
// of every sum lie one after another. Steps go in pairs j, j + 1, so that each load serves
// two rows and two columns: column j + 1 takes the updates of the steps before j together
// with column j (the one of step j after its pivot is known), and rows j and j + 1 of U are
// made together.
template <class E>
bool Eliminate(const double* Data, size_t n, long double& Det)
{
    Det = 0;
    std::vector<E> copy, ut;
    std::vector<uint32_t> zeros;  // zero multipliers of each row so far
    try {
        copy.resize(n * n);
        ut.resize(n * (n + 1) / 2);
        zeros.assign(n, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    bool exact = true;
    E* const a = copy.data();
    for (size_t i = 0; i < n * n; ++i)
        Put(a[i], Data[i], exact);
    if (!exact) return false;
    const auto col = [&ut](size_t k) { return ut.data() + k * (k + 1) / 2; };  // u(0..k, k)
    // A row without a zero multiplier so far needs no test per term: the tests only ever
    // skip zero multipliers.
    const auto skip = [&zeros](size_t r, size_t Rows) { return zeros[r] != 0 || (Rows > 1 && zeros[r + 1] != 0); };
    long double det = 1;
    // Pivot of column j among rows j.., the multipliers of the rows below it; false for a
    // zero pivot.
    const auto pivotColumn = [&](size_t j) {
        size_t p = j;
        for (size_t r = j + 1; r < n; ++r)
            if (std::fabs(Get(a[r * n + j])) > std::fabs(Get(a[p * n + j]))) p = r;
        if (Get(a[p * n + j]) == 0) return false;
        if (p != j) {
            std::swap_ranges(a + j * n, a + j * n + n, a + p * n);
            std::swap(zeros[j], zeros[p]);
            det = -det;
        }
        const long double pivot = Get(a[j * n + j]);
        det *= pivot;
        for (size_t r = j + 1; r < n; ++r) {
            const long double f = Get(a[r * n + j]) / pivot;
            Put(a[r * n + j], f, exact);
            if (f == 0) ++zeros[r];
        }
        return true;
    };
    for (size_t j = 0; j < n; j += 2) {
        if (j + 1 == n) {
            // The last column alone.
            const E* const u[1] = {col(j)};
            UpdateBlock<1, 1>(a, n, j, j, u, j, skip(j, 1), exact);
            if (!pivotColumn(j)) return exact;
            break;
        }
        // Columns j and j + 1 from row j down: the updates of the steps 0..j-1.
        {
            const E* const u[2] = {col(j), col(j + 1)};
            size_t i = j;
            for (; i + 1 < n; i += 2)
                UpdateBlock<2, 2>(a, n, i, j, u, j, skip(i, 2), exact);
            if (i < n) UpdateBlock<1, 2>(a, n, i, j, u, j, skip(i, 1), exact);
        }
        if (!pivotColumn(j)) return exact;
        // Column j + 1 below row j: the update of step j; row j there is u(j, j + 1).
        const long double uj = Get(a[j * n + j + 1]);
        col(j + 1)[j] = a[j * n + j + 1];
        for (size_t r = j + 1; r < n; ++r) {
            const long double f = Get(a[r * n + j]);
            if (f != 0) Put(a[r * n + j + 1], Get(a[r * n + j + 1]) - f * uj, exact);
        }
        if (!pivotColumn(j + 1)) return exact;
        // Rows j and j + 1 right of column j + 1: the updates of the steps 0..j-1 into U,
        // then the one of step j into row j + 1.
        size_t k = j + 2;
        const bool skipRows = skip(j, 2);
        for (; k + 1 < n; k += 2) {
            const E* const u[2] = {col(k), col(k + 1)};
            UpdateBlock<2, 2>(a, n, j, k, u, j, skipRows, exact);
        }
        if (k < n) {
            const E* const u[1] = {col(k)};
            UpdateBlock<2, 1>(a, n, j, k, u, j, skipRows, exact);
        }
        const long double f = Get(a[(j + 1) * n + j]);
        for (k = j + 2; k < n; ++k) {
            E* const uk = col(k);
            uk[j] = a[j * n + k];
            if (f != 0)
                Put(uk[j + 1], Get(a[(j + 1) * n + k]) - f * Get(uk[j]), exact);
            else
                uk[j + 1] = a[(j + 1) * n + k];
        }
        if (!exact) return false;
    }
    Det = det;
    return exact;
}

}  // namespace

double TMatrix::Determinant() const
{
    if (nrCols_ != nrRows_) return 0;
    // Gaussian elimination with partial pivoting in 80-bit arithmetic; a decomposition
    // without row exchanges would give 0 for regular matrices that need one. The values are
    // kept as pairs of doubles while that holds them exactly, else as 80-bit values.
    const auto n = static_cast<size_t>(nrCols_);
    long double det = 0;
    if (!Eliminate<TSplitValue>(data_.get(), n, det)) (void)Eliminate<long double>(data_.get(), n, det);
    return static_cast<double>(det);
}

namespace {

// Crout decomposition with implicit scaling and partial pivoting of the n x n row-major
// block a (a[i * n + j]: row i, column j, from 0), in place; index receives the pivot rows.
// False for a zero row or a pivot below 1e-10 in magnitude.
bool CroutDecompose(std::vector<double>& a, size_t n, std::vector<size_t>& index)
{
    constexpr double kTiny = 1e-10;
    std::vector<double> scale(n);
    for (size_t i = 0; i < n; ++i) {
        double big = 0;
        for (size_t j = 0; j < n; ++j)
            big = std::fmax(big, std::fabs(a[i * n + j]));
        if (big == 0) return false;
        scale[i] = 1 / big;
    }
    bool ok = true;
    std::vector<double> col(n);  // column j, contiguous for the sums
    for (size_t j = 0; j < n; ++j) {
        for (size_t i = 0; i < n; ++i)
            col[i] = a[i * n + j];
        for (size_t i = 0; i < j; ++i) {
            long double s = col[i];
            for (size_t k = 0; k < i; ++k)
                s -= static_cast<long double>(a[i * n + k]) * col[k];
            col[i] = static_cast<double>(s);
        }
        // From row j on each sum needs only the finished part col[0 .. j) of the column:
        // two rows at a time share its loads.
        size_t i = j;
        for (; i + 1 < n; i += 2) {
            long double s0 = col[i], s1 = col[i + 1];
            const double* const a0 = &a[i * n];
            const double* const a1 = &a[(i + 1) * n];
            for (size_t k = 0; k < j; ++k) {
                s0 -= static_cast<long double>(a0[k]) * col[k];
                s1 -= static_cast<long double>(a1[k]) * col[k];
            }
            col[i] = static_cast<double>(s0);
            col[i + 1] = static_cast<double>(s1);
        }
        if (i < n) {
            long double s = col[i];
            for (size_t k = 0; k < j; ++k)
                s -= static_cast<long double>(a[i * n + k]) * col[k];
            col[i] = static_cast<double>(s);
        }
        double big = 0;
        size_t imax = j;
        for (size_t r = j; r < n; ++r) {
            const double d = scale[r] * std::fabs(col[r]);
            if (d >= big) {  // on ties the later row wins
                big = d;
                imax = r;
            }
        }
        for (size_t i = 0; i < n; ++i)
            a[i * n + j] = col[i];
        if (imax != j) {
            for (size_t k = 0; k < n; ++k)
                std::swap(a[imax * n + k], a[j * n + k]);
            scale[imax] = scale[j];
        }
        index[j] = imax;
        if (std::fabs(a[j * n + j]) < kTiny) {
            a[j * n + j] = kTiny;
            ok = false;
        }
        if (j + 1 < n) {
            const long double pivot = a[j * n + j];
            for (size_t i = j + 1; i < n; ++i)
                a[i * n + j] = static_cast<double>(a[i * n + j] / pivot);
        }
    }
    return ok;
}

}  // namespace

bool TMatrix::Invert()
{
    if (nrCols_ != nrRows_) return false;
    const auto n = static_cast<size_t>(nrCols_);
    // NaN passes every pivot test, so a non-finite element would give a NaN "inverse".
    if (!std::all_of(data_.get(), data_.get() + n * n, [](double x) { return std::isfinite(x); })) return false;
    std::vector<double> a, result, work;
    std::vector<size_t> index;
    try {
        // The decomposition works on a copy, so that a failure leaves the matrix as it was.
        a.assign(data_.get(), data_.get() + n * n);
        result.resize(n * n);
        work.resize(2 * n);
        index.resize(n);
    } catch (const std::bad_alloc&) {
        return false;
    }
    const bool ok = CroutDecompose(a, n, index);
    if (ok) {
        // Columns c and c + 1 of the inverse side by side (an odd last column twice), so that
        // their sums share the loads of a; each column's sums keep their own terms and order.
        double* const w0 = work.data();
        double* const w1 = work.data() + n;
        for (size_t c = 0; c < n; c += 2) {
            const size_t c1 = std::min(c + 1, n - 1);
            std::fill(work.begin(), work.end(), 0.0);
            w0[c] = 1;
            w1[c1] = 1;
            size_t ii0 = 0, ii1 = 0;  // 1 + the first non-zero place, 0 while there is none
            for (size_t i = 0; i < n; ++i) {
                const size_t p = index[i];
                long double s0 = w0[p], s1 = w1[p];
                w0[p] = w0[i];
                w1[p] = w1[i];
                const double* const ai = &a[i * n];
                const size_t b0 = ii0 != 0 ? ii0 - 1 : i, b1 = ii1 != 0 ? ii1 - 1 : i;
                size_t k = std::min(b0, b1);
                const size_t both = std::max(b0, b1);
                for (; k < both; ++k) {
                    if (b0 < b1)
                        s0 -= static_cast<long double>(ai[k]) * w0[k];
                    else
                        s1 -= static_cast<long double>(ai[k]) * w1[k];
                }
                for (; k < i; ++k) {
                    s0 -= static_cast<long double>(ai[k]) * w0[k];
                    s1 -= static_cast<long double>(ai[k]) * w1[k];
                }
                if (ii0 == 0 && s0 != 0) ii0 = i + 1;
                if (ii1 == 0 && s1 != 0) ii1 = i + 1;
                w0[i] = static_cast<double>(s0);
                w1[i] = static_cast<double>(s1);
            }
            for (size_t i = n; i-- > 0;) {
                long double s0 = w0[i], s1 = w1[i];
                const double* const ai = &a[i * n];
                for (size_t k = i + 1; k < n; ++k) {
                    s0 -= static_cast<long double>(ai[k]) * w0[k];
                    s1 -= static_cast<long double>(ai[k]) * w1[k];
                }
                w0[i] = static_cast<double>(s0 / ai[i]);
                w1[i] = static_cast<double>(s1 / ai[i]);
            }
            for (size_t r = 0; r < n; ++r) {
                result[r * n + c] = w0[r];
                result[r * n + c1] = w1[r];
            }
        }
        std::copy(result.begin(), result.end(), data_.get());
    }
    Changed();
    return ok;
}

void TMatrix::Standardize(bool Columns, TVector* Means, TVector* StdDevs)
{
    const int32_t lines = Columns ? nrCols_ : nrRows_;
    const int32_t length = Columns ? nrRows_ : nrCols_;
    for (int32_t l = 1; l <= lines; ++l) {
        double mean = 0, variance = 0;
        if (Columns)
            MeanVar(l, 1, l, nrRows_, mean, variance);
        else
            MeanVar(1, l, nrCols_, l, mean, variance);
        const double sd = std::sqrt(variance);
        if (variance > 0) {
            for (int32_t k = 1; k <= length; ++k) {
                double& x = Columns ? data_[Index(l, k)] : data_[Index(k, l)];
                x = (x - mean) / sd;
            }
        }
        if (Means != nullptr) Means->SetVal(l, mean);
        if (StdDevs != nullptr) StdDevs->SetVal(l, sd);
    }
    Changed();
}

void TMatrix::StandardizeColumns(TVector* Means, TVector* StdDevs)
{
    Standardize(true, Means, StdDevs);
}

void TMatrix::StandardizeRows(TVector* Means, TVector* StdDevs)
{
    Standardize(false, Means, StdDevs);
}

}  // namespace orv
