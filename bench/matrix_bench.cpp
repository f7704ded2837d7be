// TMatrix against references on the same data in the same run: Multiply against BLAS dgemm,
// Invert against LAPACK dgetrf + dgetri, Determinant against dgetrf (200 and 1000), the
// three also against Eigen, SortRows of 10^6 rows against std::sort of the rows, and reading
// a 1000 x 1000 XML file against a bare from_chars scan of the same text; filling and
// reading a sparse 10^5 x 10^5 integer matrix with 10^6 entries against std::unordered_map
// and a compressed-column store. Each reports our time, the reference's and their ratio
// (ours / reference; below 1 means faster). Without BLAS/LAPACK or Eigen at build time the
// benchmarks that need them skip with a message. OpenBLAS runs on one thread.
#include "orvikon/numerics/matrix.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "orvikon/rtl/stream.h"

#include "bench/bench_util.h"

#if ORV_HAVE_EIGEN
#include <Eigen/Dense>
#endif

#if ORV_HAVE_LAPACK
extern "C" {
// The Fortran calling convention: each argument goes by address, matrices are column-major, and
// lda, ldb and ldc give the distance between the starts of two columns.
void dgemm_(const char* transa, const char* transb, const int* m, const int* n, const int* k, const double* alpha,
            const double* a, const int* lda, const double* b, const int* ldb, const double* beta, double* c,
            const int* ldc);
// Factors a in place into L and U and records the row swaps in ipiv. dgetri_ builds the inverse
// from exactly these two results, so it has to follow with the same a and ipiv.
void dgetrf_(const int* m, const int* n, double* a, const int* lda, int* ipiv, int* info);
void dgetri_(const int* n, double* a, const int* lda, const int* ipiv, double* work, const int* lwork, int* info);
void openblas_set_num_threads(int n);
}
#endif

namespace {

using orv::bench::Clock;
using orv::bench::Milliseconds;
using orv::bench::Report;

// Values in [-1, 1) from a frozen LCG, plus n on the diagonal so the matrix is regular.
std::vector<double> TestValues(int32_t n, bool Diagonal)
{
    std::vector<double> v = orv::bench::LcgValues(static_cast<size_t>(n) * static_cast<size_t>(n), 2024);
    // With values in [-1, 1) and n = 200, a diagonal element becomes at least 199 while the 199
    // others in its row sum to at most 199 in magnitude. The diagonal therefore dominates, which
    // keeps inversion and factorization well conditioned.
    if (Diagonal)
        for (int32_t i = 0; i < n; ++i)
            v[static_cast<size_t>(i) * static_cast<size_t>(n) + static_cast<size_t>(i)] += n;
    return v;
}

// Copies a 0-based row-major block into a matrix addressed from 1 as (column, row). With n = 200,
// column 3 of row 2 takes v[1 * 200 + 2] = v[202]. The vector must hold at least rows times
// columns values.
void Load(orv::TMatrix& m, const std::vector<double>& v)
{
    const int32_t n = m.NrCols();
    for (int32_t r = 1; r <= m.NrRows(); ++r)
        for (int32_t c = 1; c <= n; ++c)
            m.SetVal(c, r, v[static_cast<size_t>(r - 1) * static_cast<size_t>(n) + static_cast<size_t>(c - 1)]);
}

#if ORV_HAVE_LAPACK

// One thread, as our routines use: the comparison is per core, and OpenBLAS's threads only
// fight over a loaded machine.
void SingleThreaded()
{
    // The comma expression turns the void call into an initializer, so the thread count is set on
    // the first call and later calls skip it.
    static const bool once = (openblas_set_num_threads(1), true);
    (void)once;
}

// The row-major block of our matrix is the column-major transpose for LAPACK; for the
// product C = A B that gives C^T = B^T A^T, so dgemm gets B before A.
void BM_MultiplyVsDgemm(benchmark::State& state)
{
    SingleThreaded();
    const auto n = static_cast<int32_t>(state.range(0));
    const std::vector<double> a = TestValues(n, false), b = TestValues(n, true);
    orv::TMatrix A(n, n), B(n, n), C(n, n);
    Load(A, a);
    Load(B, b);
    // Sized here so that dgemm writes into existing memory and the timed span holds no allocation
    // for the reference.
    std::vector<double> c(a.size());
    double ours = 0, ref = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        (void)A.Multiply(&B, &C);
        const auto t1 = Clock::now();
        // Alpha 1 and beta 0 give the plain product. With beta 0 dgemm overwrites c without using
        // its old contents, so nothing carries over between iterations.
        const double one = 1, zero = 0;
        dgemm_("N", "N", &n, &n, &n, &one, b.data(), &n, a.data(), &n, &zero, c.data(), &n);
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(c.data());
        ours += Milliseconds(t0, t1);
        ref += Milliseconds(t1, t2);
    }
    // The last element is row n, column n in either storage order, so it can be compared without
    // transposing. The tolerance grows with the length of the sums: 2e-7 for n = 200 and 1e-6 for
    // n = 1000.
    if (std::fabs(C.GetVal(n, n) - c.back()) > 1e-9 * n) {
        state.SkipWithError("Multiply differs from dgemm");
        return;
    }
    // ours and ref are sums over all iterations here, not means.
    Report(state, ours, ref, "dgemm_ms");
}

// Both inversions overwrite their input, so each iteration starts by restoring A and lu from the
// same values. The transpose of an inverse is the inverse of the transpose, so LAPACK can work on
// the row-major block directly and lu ends up as the row-major inverse.
void BM_InvertVsDgetri(benchmark::State& state)
{
    SingleThreaded();
    const auto n = static_cast<int32_t>(state.range(0));
    const std::vector<double> a = TestValues(n, true);
    orv::TMatrix A(n, n);
    std::vector<double> lu;
    std::vector<int> ipiv(static_cast<size_t>(n));
    // dgetri needs at least n doubles of workspace; 64 per row leaves room for its blocked
    // algorithm. It is allocated once, outside the timed spans.
    std::vector<double> work(static_cast<size_t>(n) * 64);
    const int lwork = static_cast<int>(work.size());
    double ours = 0, ref = 0;
    for (auto _ : state) {
        // The pause keeps the reloading out of the library's own timing. The sums ours and ref
        // exclude it anyway, because they use the clock readings around the two calls.
        state.PauseTiming();
        Load(A, a);
        lu = a;
        state.ResumeTiming();
        const auto t0 = Clock::now();
        const bool ok = A.Invert();
        const auto t1 = Clock::now();
        int info = 0;
        dgetrf_(&n, &n, lu.data(), &n, ipiv.data(), &info);
        // This call sets info again. It also reports a zero on the diagonal of U, so the single
        // test after both calls still catches a singular matrix.
        dgetri_(&n, lu.data(), &n, ipiv.data(), work.data(), &lwork, &info);
        const auto t2 = Clock::now();
        if (!ok || info != 0) {
            state.SkipWithError("inversion failed");
            return;
        }
        ours += Milliseconds(t0, t1);
        ref += Milliseconds(t1, t2);
    }
    // With the diagonal near n, a diagonal element of the inverse is about 1 / n, or 0.005 for n =
    // 200, so the absolute tolerance of 1e-12 is a tight one.
    if (std::fabs(A.GetVal(1, 1) - lu[0]) > 1e-12) {
        state.SkipWithError("Invert differs from dgetri");
        return;
    }
    Report(state, ours, ref, "dgetri_ms");
}

// A is loaded once before the loop, so the runs rely on Determinant leaving its matrix unchanged.
// dgetrf does overwrite its input, which is why lu alone is refreshed. A matrix and its transpose
// have the same determinant, so the storage order does not matter.
void BM_DeterminantVsDgetrf(benchmark::State& state)
{
    SingleThreaded();
    const auto n = static_cast<int32_t>(state.range(0));
    const std::vector<double> a = TestValues(n, true);
    orv::TMatrix A(n, n);
    Load(A, a);
    std::vector<double> lu;
    std::vector<int> ipiv(static_cast<size_t>(n));
    double ours = 0, ref = 0, det = 0, refLogDet = 0;
    for (auto _ : state) {
        state.PauseTiming();
        lu = a;
        state.ResumeTiming();
        const auto t0 = Clock::now();
        det = A.Determinant();
        const auto t1 = Clock::now();
        int info = 0;
        dgetrf_(&n, &n, lu.data(), &n, ipiv.data(), &info);
        // The determinant is the product of U's diagonal, up to a sign from the row swaps. For n =
        // 200 it is near 200^200, about 10^460, beyond the double range that ends near 1.8 *
        // 10^308, so the reference adds logarithms of magnitudes instead.
        refLogDet = 0;
        // A step of n + 1 walks down the diagonal: for n = 200 and i = 3 the index is 603 = 3 *
        // 200 + 3.
        for (int32_t i = 0; i < n; ++i)
            refLogDet += std::log(std::fabs(lu[static_cast<size_t>(i) * static_cast<size_t>(n + 1)]));
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(det);
        ours += Milliseconds(t0, t1);
        ref += Milliseconds(t1, t2);
    }
    // An infinite det has no logarithm to compare, so the check applies to finite results. It
    // compares magnitudes; the sign is lost in fabs on both sides.
    if (std::isfinite(det) && std::fabs(std::log(std::fabs(det)) - refLogDet) > 1e-9 * n) {
        state.SkipWithError("Determinant differs from dgetrf");
        return;
    }
    Report(state, ours, ref, "dgetrf_ms");
}

#else

void SkipWithoutLapack(benchmark::State& state)
{
    orv::bench::SkipAll(state, "BLAS/LAPACK not found at build time: no reference (tools/install-deps --bench)");
}
void BM_MultiplyVsDgemm(benchmark::State& state)
{
    SkipWithoutLapack(state);
}
void BM_InvertVsDgetri(benchmark::State& state)
{
    SkipWithoutLapack(state);
}
void BM_DeterminantVsDgetrf(benchmark::State& state)
{
    SkipWithoutLapack(state);
}

#endif

// The same products, inverses and determinants against Eigen (one thread, as built here),
// the choice of a user who wants no Fortran libraries.
#if ORV_HAVE_EIGEN

using RowMajor = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;

// The map is just a view of v; returning a RowMajor copies the values, so the result does not
// depend on the vector's lifetime. Both sides are row-major, so no transposing is needed.
RowMajor EigenOf(const std::vector<double>& v, int32_t n)
{
    return Eigen::Map<const RowMajor>(v.data(), n, n);
}

void BM_MultiplyVsEigen(benchmark::State& state)
{
    const auto n = static_cast<int32_t>(state.range(0));
    const std::vector<double> a = TestValues(n, false), b = TestValues(n, true);
    orv::TMatrix A(n, n), B(n, n), C(n, n);
    Load(A, a);
    Load(B, b);
    const RowMajor ea = EigenOf(a, n), eb = EigenOf(b, n);
    RowMajor ec(n, n);
    double ours = 0, ref = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        (void)A.Multiply(&B, &C);
        const auto t1 = Clock::now();
        // noalias lets Eigen write the product straight into ec. Without it the product would
        // first go to a temporary and be copied, which would count against the reference. It is
        // valid because ec shares no storage with ea or eb.
        ec.noalias() = ea * eb;
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(ec.data());
        ours += Milliseconds(t0, t1);
        ref += Milliseconds(t1, t2);
    }
    if (std::fabs(C.GetVal(n, n) - ec(n - 1, n - 1)) > 1e-9 * n) {
        state.SkipWithError("Multiply differs from Eigen");
        return;
    }
    Report(state, ours, ref, "eigen_ms");
}

void BM_InvertVsEigen(benchmark::State& state)
{
    const auto n = static_cast<int32_t>(state.range(0));
    const std::vector<double> a = TestValues(n, true);
    orv::TMatrix A(n, n);
    const RowMajor ea = EigenOf(a, n);
    RowMajor inv(n, n);
    double ours = 0, ref = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Invert works in place, so A is restored for each iteration; ea is const and can be
        // reused as it is.
        Load(A, a);
        state.ResumeTiming();
        const auto t0 = Clock::now();
        const bool ok = A.Invert();
        const auto t1 = Clock::now();
        // The assignment evaluates both the factorization and the inverse, so all of the
        // reference's work falls between t1 and t2.
        inv = ea.partialPivLu().inverse();
        const auto t2 = Clock::now();
        if (!ok) {
            state.SkipWithError("inversion failed");
            return;
        }
        ours += Milliseconds(t0, t1);
        ref += Milliseconds(t1, t2);
    }
    if (std::fabs(A.GetVal(1, 1) - inv(0, 0)) > 1e-12) {
        state.SkipWithError("Invert differs from Eigen");
        return;
    }
    Report(state, ours, ref, "eigen_ms");
}

void BM_DeterminantVsEigen(benchmark::State& state)
{
    const auto n = static_cast<int32_t>(state.range(0));
    const std::vector<double> a = TestValues(n, true);
    orv::TMatrix A(n, n);
    Load(A, a);
    const RowMajor ea = EigenOf(a, n);
    double ours = 0, ref = 0, det = 0, refLogDet = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        det = A.Determinant();
        const auto t1 = Clock::now();
        const Eigen::PartialPivLU<RowMajor> lu(ea);
        // matrixLU packs both factors into one matrix. The ones on L's diagonal are not stored, so
        // the diagonal read here is U's, and its logarithms add up to that of the determinant's
        // magnitude.
        refLogDet = lu.matrixLU().diagonal().array().abs().log().sum();
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(det);
        ours += Milliseconds(t0, t1);
        ref += Milliseconds(t1, t2);
    }
    if (std::isfinite(det) && std::fabs(std::log(std::fabs(det)) - refLogDet) > 1e-9 * n) {
        state.SkipWithError("Determinant differs from Eigen");
        return;
    }
    Report(state, ours, ref, "eigen_ms");
}

#else

void SkipWithoutEigen(benchmark::State& state)
{
    orv::bench::SkipAll(state, "Eigen not found at build time: no reference (tools/install-deps --bench)");
}
void BM_MultiplyVsEigen(benchmark::State& state)
{
    SkipWithoutEigen(state);
}
void BM_InvertVsEigen(benchmark::State& state)
{
    SkipWithoutEigen(state);
}
void BM_DeterminantVsEigen(benchmark::State& state)
{
    SkipWithoutEigen(state);
}

#endif

void BM_SortRowsVsStdSort(benchmark::State& state)
{
    constexpr int32_t kRows = 1000000;
    std::vector<std::array<double, 2>> rows(kRows);
    uint32_t x = 99;
    // Each row gets a key in [0, 1), the 32-bit state divided by 2^32, and its original index. The
    // generator does not repeat a state within 2^32 steps, so the 10^6 keys are distinct and there
    // is just one correct order; how either sort treats ties plays no part.
    for (int32_t i = 0; i < kRows; ++i) {
        x = x * 1664525u + 1013904223u;
        rows[static_cast<size_t>(i)] = {x / 4294967296.0, static_cast<double>(i)};
    }
    orv::TMatrix m(2, kRows);
    std::vector<std::array<double, 2>> b;
    double ours = 0, ref = 0;
    for (auto _ : state) {
        // Both sorts work in place. Without restoring the shuffled rows, later iterations would
        // time the sorting of data already in order.
        state.PauseTiming();
        for (int32_t r = 1; r <= kRows; ++r) {
            m.SetVal(1, r, rows[static_cast<size_t>(r - 1)][0]);
            m.SetVal(2, r, rows[static_cast<size_t>(r - 1)][1]);
        }
        b = rows;
        state.ResumeTiming();
        const auto t0 = Clock::now();
        m.SortRows(1, true, 1, 1, 2, kRows);
        const auto t1 = Clock::now();
        std::sort(b.begin(), b.end(), [](const auto& p, const auto& q) { return p[0] < q[0]; });
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(b.data());
        ours += Milliseconds(t0, t1);
        ref += Milliseconds(t1, t2);
    }
    // A sample of every 997th row, 1004 rows in all, compares the keys. Exact equality is right
    // because sorting moves values without computing new ones.
    for (int32_t r = 1; r <= kRows; r += 997)
        if (m.GetVal(1, r) != b[static_cast<size_t>(r - 1)][0]) {
            state.SkipWithError("SortRows differs from std::sort");
            return;
        }
    Report(state, ours, ref, "std_sort_ms");
}

// The reference reads the same text with from_chars: the cell lines' two indices and value.
double ScanCells(std::string_view text, std::vector<double>& block, int32_t n)
{
    double sum = 0;
    size_t at = 0;
    // Searches from the end of the previous value, so each cell is taken once and the loop ends
    // when no further cell tag is found. The 10 added below is the length of the searched text.
    while ((at = text.find("<cell ix=\"", at)) != std::string_view::npos) {
        const char* p = text.data() + at + 10;
        const char* end = text.data() + text.size();
        int ix = 0, iy = 0;
        double v = 0;
        // from_chars returns the first character it did not use, and the fixed steps of 6 and 2
        // skip the markup up to the next number. For n = 1000, ix = 12 and iy = 3 the value goes
        // to block[2 * 1000 + 11] = block[2011]. The text must have exactly this layout, with
        // indices from 1 to n.
        p = std::from_chars(p, end, ix).ptr + 6;  // '" iy="'
        p = std::from_chars(p, end, iy).ptr + 2;  // '">'
        p = std::from_chars(p, end, v).ptr;
        block[static_cast<size_t>(iy - 1) * static_cast<size_t>(n) + static_cast<size_t>(ix - 1)] = v;
        sum += v;
        at = static_cast<size_t>(p - text.data());
    }
    return sum;
}

void BM_LoadXmlVsFromChars(benchmark::State& state)
{
    constexpr int32_t n = 1000;
    orv::TMatrix m(n, n);
    Load(m, TestValues(n, true));
    orv::TMemoryStream file;
    m.WriteToXMLStream(file, true, "bench");
    // A view into the stream's own memory, not a copy, so the stream must outlive it and must not
    // be written to while it is used. The loop below just reads.
    const std::string_view text(reinterpret_cast<const char*>(file.Memory()), static_cast<size_t>(file.Size()));
    // Starts as 1 x 1 so that the timed read includes bringing the matrix to the size found in the
    // file.
    orv::TMatrix back(1, 1);
    std::vector<double> block(static_cast<size_t>(n) * n);
    double ours = 0, ref = 0;
    for (auto _ : state) {
        // Writing, and later each read, leaves the position behind the data, so it goes back to
        // the start before each load.
        file.SetPosition(0);
        const auto t0 = Clock::now();
        const bool ok = back.ReadFromXMLStream(file, "bench");
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(ScanCells(text, block, n));
        const auto t2 = Clock::now();
        if (!ok) {
            state.SkipWithError("ReadFromXMLStream failed");
            return;
        }
        ours += Milliseconds(t0, t1);
        ref += Milliseconds(t1, t2);
    }
    // Compared exactly, not within a tolerance: the text has to carry enough digits to give back
    // the same double. Element (n, n) is the last one of block.
    if (back.GetVal(n, n) != m.GetVal(n, n) || block.back() != m.GetVal(n, n)) {
        state.SkipWithError("the loaded matrix differs");
        return;
    }
    Report(state, ours, ref, "from_chars_ms");
}

// 10^6 distinct positions of a 10^5 x 10^5 matrix in (column, row) order, the order a
// caller filling a large sparse matrix uses (an insertion elsewhere moves the triples
// behind it), and the same positions shuffled for the reads.
struct SparseData {
    std::vector<std::array<int32_t, 3>> sorted;  // column, row, value
    // Indices into sorted, each one occurring once.
    std::vector<size_t> readOrder;
};

const SparseData& SparseEntries()
{
    static const SparseData d = [] {
        constexpr int32_t kSize = 100000, kEntries = 1000000;
        SparseData r;
        r.sorted.reserve(kEntries);
        uint32_t x = 7;
        for (int32_t i = 0; i < kEntries; ++i) {
            x = x * 1664525u + 1013904223u;
            // ten entries per column, rows spread by steps of at least 1
            const int32_t col = i / 10 + 1;
            // Each of a column's ten entries has its own band of 10000 rows. For i = 23 the column
            // is 3 and the row lies in 30001 to 40000. Rows therefore ascend strictly within a
            // column, positions cannot repeat, and the largest possible row is 100000.
            const int32_t row = (i % 10) * (kSize / 10) + static_cast<int32_t>(x % (kSize / 10)) + 1;
            r.sorted.push_back({col, row, static_cast<int32_t>(x >> 8)});
        }
        r.readOrder.resize(r.sorted.size());
        for (size_t i = 0; i < r.readOrder.size(); ++i)
            r.readOrder[i] = i;
        // A Fisher-Yates shuffle from the back: position i is swapped with one in 0 to i, so the
        // indices stay a permutation. Stopping at i = 1 also keeps the unsigned counter from
        // wrapping.
        for (size_t i = r.readOrder.size() - 1; i > 0; --i) {
            x = x * 1664525u + 1013904223u;
            std::swap(r.readOrder[i], r.readOrder[x % (i + 1)]);
        }
        return r;
    }();
    return d;
}

// Times building and then reading three stores with the same entries. The stores are created
// inside the loop, so their allocation counts, while their destruction at the end of the body
// comes after t3 and does not.
void BM_SparseFillAndRead(benchmark::State& state)
{
    const SparseData& d = SparseEntries();
    const auto n = static_cast<int32_t>(d.sorted.size());
    double ours = 0, map = 0, csc = 0;
    int64_t sumOurs = 0, sumMap = 0, sumCsc = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        orv::TIntMatrix m(n);  // AllocBy: the whole store at once
        for (const auto& e : d.sorted)
            m.SetVal(e[0], e[1], e[2]);
        for (size_t i : d.readOrder)
            sumOurs += m.GetVal(d.sorted[i][0], d.sorted[i][1]);
        const auto t1 = Clock::now();
        std::unordered_map<uint64_t, int32_t> h;
        h.reserve(d.sorted.size());
        // Packs column and row into one 64-bit key: column 2, row 5 becomes 2 * 2^32 + 5. The
        // casts through uint32_t keep a sign from spreading into the upper half.
        for (const auto& e : d.sorted)
            h[(uint64_t(uint32_t(e[0])) << 32) | uint32_t(e[1])] = e[2];
        for (size_t i : d.readOrder)
            sumMap += h[(uint64_t(uint32_t(d.sorted[i][0])) << 32) | uint32_t(d.sorted[i][1])];
        const auto t2 = Clock::now();
        // Compressed columns: the start of each column, then the rows and values.
        std::vector<int32_t> start(100002, 0), rows, values;
        rows.reserve(d.sorted.size());
        values.reserve(d.sorted.size());
        for (const auto& e : d.sorted) {
            // Counts one place further on, so that after the running sum below start[col] is where
            // the column begins and start[col + 1] where it ends. With ten entries per column,
            // column 3 covers 20 up to but not including 30. The highest index is 100001, hence
            // 100002 elements.
            ++start[static_cast<size_t>(e[0]) + 1];
            rows.push_back(e[1]);
            values.push_back(e[2]);
        }
        for (size_t c = 1; c < start.size(); ++c)
            start[c] += start[c - 1];
        for (size_t i : d.readOrder) {
            const auto col = static_cast<size_t>(d.sorted[i][0]);
            const auto first = rows.begin() + start[col];
            const auto last = rows.begin() + start[col + 1];
            // The binary search needs the rows of a column in ascending order, which the order of
            // sorted provides. The position read is one that was stored, so the result is not
            // tested for a miss.
            const auto at = std::lower_bound(first, last, d.sorted[i][1]);
            sumCsc += values[static_cast<size_t>(at - rows.begin())];
        }
        const auto t3 = Clock::now();
        ours += Milliseconds(t0, t1);
        map += Milliseconds(t1, t2);
        csc += Milliseconds(t2, t3);
    }
    // The sums run on over all iterations for all three stores alike, so they stay comparable;
    // int64_t has room for about 1.7 * 10^13 per iteration at most.
    if (sumOurs != sumMap || sumOurs != sumCsc) {
        state.SkipWithError("the sparse reads differ");
        return;
    }
    Report(state, ours, map, "unordered_map_ms");
    // The second reference gets its own counters: the mean time per iteration and the ratio of the
    // two totals.
    state.counters["csc_ms"] = csc / static_cast<double>(state.iterations());
    state.counters["ratio_csc"] = ours / csc;
}

}  // namespace

// The argument is the matrix order n that the benchmark reads with state.range(0).
BENCHMARK(BM_MultiplyVsDgemm)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InvertVsDgetri)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeterminantVsDgetrf)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MultiplyVsEigen)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InvertVsEigen)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeterminantVsEigen)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortRowsVsStdSort)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadXmlVsFromChars)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SparseFillAndRead)->Unit(benchmark::kMillisecond);
