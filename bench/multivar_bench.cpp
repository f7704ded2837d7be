// The multivariate routines against references on the same data in the same run:
// CalcEigVec against LAPACK dsyevd, SingValDecomp against dgesdd (the divide-and-conquer
// drivers, the fastest a user would pick) and MultiLinReg against dgels (n = 200 and 500),
// the three also against Eigen, and AgglomClustering of 2000 objects (single link) against
// an O(n^2) minimum-spanning-tree reference with the same merge distances. Each reports our
// time, the reference's and their ratio (ours / reference; below 1 means faster). Without
// LAPACK or Eigen at build time their comparisons skip with a message. OpenBLAS runs on one
// thread.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "orvikon/numerics/math2.h"
#include "orvikon/numerics/matrix.h"
#include "orvikon/numerics/vector.h"

#include "bench/bench_util.h"

#if ORV_HAVE_EIGEN
#include <Eigen/Dense>
#endif

#if ORV_HAVE_LAPACK
extern "C" {
// Overwrites a with the eigenvectors when jobz is "V" and returns the eigenvalues in w in
// ascending order. It needs two workspaces, one of doubles and one of integers.
void dsyevd_(const char* jobz, const char* uplo, const int* n, double* a, const int* lda, double* w, double* work,
             const int* lwork, int* iwork, const int* liwork, int* info);
// Destroys a and returns the singular values in s in descending order. The right vectors come back
// transposed, in vt.
void dgesdd_(const char* jobz, const int* m, const int* n, double* a, const int* lda, double* s, double* u,
             const int* ldu, double* vt, const int* ldvt, double* work, const int* lwork, int* iwork, int* info);
// Overwrites both a and b. On return the first n elements of b are the solution, so b must be
// refilled before each solve.
void dgels_(const char* trans, const int* m, const int* n, const int* nrhs, double* a, const int* lda, double* b,
            const int* ldb, double* work, const int* lwork, int* info);
void openblas_set_num_threads(int n);
}
#endif

namespace {

using orv::bench::Clock;
using orv::bench::Milliseconds;
using orv::bench::Report;

// Values in [-1, 1) from a frozen LCG, row-major rows x cols.
std::vector<double> TestValues(int32_t rows, int32_t cols, uint32_t seed)
{
    // The same seed gives the same data, so a routine's LAPACK and Eigen comparisons work on
    // identical input.
    return orv::bench::LcgValues(static_cast<size_t>(rows) * static_cast<size_t>(cols), seed);
}

// A symmetric n x n matrix (row-major). Only the LAPACK and Eigen references use it.
[[maybe_unused]] std::vector<double> SymmetricValues(int32_t n)
{
    std::vector<double> v = TestValues(n, n, 7);
    // Copies the lower triangle onto the upper one. For n = 200, i = 2 and j = 1, v[202] takes the
    // value of v[401]. The result reads the same by rows and by columns, so dsyevd can use it
    // without conversion.
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < i; ++j)
            v[static_cast<size_t>(j) * n + i] = v[static_cast<size_t>(i) * n + j];
    return v;
}

// Matrix elements are addressed from 1 as (column, row), the vector from 0 by rows. The matrix
// need not be square: its own dimensions set the loops, and the vector must hold as many values.
void Load(orv::TMatrix& m, const std::vector<double>& rowMajor)
{
    const int32_t cols = m.NrCols();
    for (int32_t r = 1; r <= m.NrRows(); ++r)
        for (int32_t c = 1; c <= cols; ++c)
            m.SetVal(c, r, rowMajor[static_cast<size_t>(r - 1) * cols + (c - 1)]);
}

// Column-major copy for LAPACK (unused without it).
[[maybe_unused]] std::vector<double> ColumnMajor(const std::vector<double>& rowMajor, int32_t rows, int32_t cols)
{
    // Element (r, c) moves from r * cols + c to c * rows + r. With 400 rows and 200 columns, row 1
    // and column 2, both from 0, go from index 202 to 801.
    std::vector<double> a(rowMajor.size());
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < cols; ++c)
            a[static_cast<size_t>(c) * rows + r] = rowMajor[static_cast<size_t>(r) * cols + c];
    return a;
}

#if ORV_HAVE_LAPACK

void SingleThreaded()
{
    openblas_set_num_threads(1);
}

// Times the full eigenproblem, vectors included, on both sides. The eigenvalues are then fetched
// one by one and checked at the two ends of the spectrum.
void BM_CalcEigVecVsDsyevd(benchmark::State& state)
{
    SingleThreaded();
    const auto n = static_cast<int32_t>(state.range(0));
    const std::vector<double> v = SymmetricValues(n);
    orv::TMatrix a(n, n);
    std::vector<double> w(static_cast<size_t>(n));
    // A length of -1 asks LAPACK for the best workspace sizes instead of solving. They come back
    // in query and iquery and depend on n, not on the values, so one call before the loop is
    // enough.
    int lwork = -1, liwork = -1, info = 0, iquery = 0;
    double query = 0;
    std::vector<double> lap = v;
    dsyevd_("V", "U", &n, lap.data(), &n, w.data(), &query, &lwork, &iquery, &liwork, &info);
    lwork = static_cast<int>(query);
    liwork = iquery;
    std::vector<double> work(static_cast<size_t>(lwork));
    std::vector<int> iwork(static_cast<size_t>(liwork));
    double ours = 0, ref = 0;
    bool ok = true;
    for (auto _ : state) {
        // dsyevd leaves its eigenvectors in lap, so the input is restored before each run, and a
        // is reloaded alongside it so that both solvers start from the same matrix.
        state.PauseTiming();
        Load(a, v);
        lap = v;
        state.ResumeTiming();
        const auto t0 = Clock::now();
        ok = orv::CalcEigVec(&a);
        const auto t1 = Clock::now();
        dsyevd_("V", "U", &n, lap.data(), &n, w.data(), work.data(), &lwork, iwork.data(), &liwork, &info);
        const auto t2 = Clock::now();
        ours += Milliseconds(t0, t1);
        ref += Milliseconds(t1, t2);
    }
    std::vector<double> mine;
    for (int32_t k = 1; k <= n; ++k)
        mine.push_back(orv::GetEigenResult(k, 0));
    // No order is assumed for our eigenvalues, while w is ascending. After sorting, the fronts are
    // the smallest values and the backs the largest.
    std::sort(mine.begin(), mine.end());
    if (!ok || info != 0 || std::fabs(mine.front() - w.front()) > 1e-9 || std::fabs(mine.back() - w.back()) > 1e-9) {
        state.SkipWithError("CalcEigVec differs from dsyevd");
        return;
    }
    // Has to come after the last GetEigenResult call, since the eigenvalues are read through that
    // function and not from a.
    orv::RemoveEigenMatrix();
    Report(state, ours, ref, "dsyevd_ms");
}

void BM_SingValDecompVsDgesdd(benchmark::State& state)
{
    SingleThreaded();
    const auto n = static_cast<int32_t>(state.range(0));
    const std::vector<double> v = TestValues(n, n, 11);
    orv::TMatrix a(n, n), vm(n, n);
    orv::TVector w(n);
    std::vector<double> s(static_cast<size_t>(n)), u(static_cast<size_t>(n) * n), vt(u.size());
    std::vector<double> lap = ColumnMajor(v, n, n);
    int lwork = -1, info = 0;
    double query = 0;
    // dgesdd requires 8 integers for each of the min(m, n) singular values. The query above does
    // not cover this array, so its size is set here.
    std::vector<int> iwork(8 * static_cast<size_t>(n));
    // "A" asks for all columns of U and all rows of V transposed, so the reference computes the
    // vectors and not just the singular values. This first call is the workspace query.
    dgesdd_("A", &n, &n, lap.data(), &n, s.data(), u.data(), &n, vt.data(), &n, &query, &lwork, iwork.data(), &info);
    lwork = static_cast<int>(query);
    std::vector<double> work(static_cast<size_t>(lwork));
    double ours = 0, ref = 0;
    bool ok = true;
    for (auto _ : state) {
        state.PauseTiming();
        Load(a, v);
        // dgesdd destroys its input, so the column-major copy is made again, outside the timed
        // spans.
        lap = ColumnMajor(v, n, n);
        state.ResumeTiming();
        const auto t0 = Clock::now();
        ok = orv::SingValDecomp(&a, &vm, &w);
        const auto t1 = Clock::now();
        dgesdd_("A",
                &n,
                &n,
                lap.data(),
                &n,
                s.data(),
                u.data(),
                &n,
                vt.data(),
                &n,
                work.data(),
                &lwork,
                iwork.data(),
                &info);
        const auto t2 = Clock::now();
        ours += Milliseconds(t0, t1);
        ref += Milliseconds(t1, t2);
    }
    // Singular values are not negative, so 0 is a valid start for the maximum. Searching for it
    // avoids assuming an order in w; LAPACK's largest is s[0]. The tolerance is relative to that
    // value.
    double largest = 0;
    for (int32_t j = 1; j <= n; ++j)
        largest = std::max(largest, w.GetVal(j));
    if (!ok || info != 0 || std::fabs(largest - s[0]) > 1e-10 * s[0]) {
        state.SkipWithError("SingValDecomp differs from dgesdd");
        return;
    }
    Report(state, ours, ref, "dgesdd_ms");
}

void BM_MultiLinRegVsDgels(benchmark::State& state)
{
    SingleThreaded();
    const auto n = static_cast<int32_t>(state.range(0));
    // Twice as many observations as variables, such as 400 for 200, makes the system
    // overdetermined, a true least-squares problem. X has the variables as its columns and the
    // observations as its rows.
    const int32_t m = 2 * n;
    const std::vector<double> x = TestValues(m, n, 13);
    const std::vector<double> yv = TestValues(m, 1, 17);
    orv::TMatrix X(n, m);
    orv::TVector Y(m), coeff(n), delta(n);
    // Y is filled once, before the loop, so the runs rely on MultiLinReg leaving it unchanged. X
    // is loaded anew for each run.
    for (int32_t i = 1; i <= m; ++i)
        Y.SetVal(i, yv[static_cast<size_t>(i - 1)]);
    std::vector<double> lap, b;
    const int one = 1;
    int lwork = -1, info = 0;
    double query = 0;
    lap = ColumnMajor(x, m, n);
    b = yv;
    dgels_("N", &m, &n, &one, lap.data(), &m, b.data(), &m, &query, &lwork, &info);
    lwork = static_cast<int>(query);
    std::vector<double> work(static_cast<size_t>(lwork));
    double ours = 0, ref = 0;
    bool ok = true;
    for (auto _ : state) {
        state.PauseTiming();
        Load(X, x);
        lap = ColumnMajor(x, m, n);
        // The right-hand side goes in with m values and comes back with the coefficients in front,
        // so it is restored together with the matrix.
        b = yv;
        state.ResumeTiming();
        const auto t0 = Clock::now();
        ok = orv::MultiLinReg(&X, &Y, &coeff, &delta);
        const auto t1 = Clock::now();
        dgels_("N", &m, &n, &one, lap.data(), &m, b.data(), &m, work.data(), &lwork, &info);
        const auto t2 = Clock::now();
        ours += Milliseconds(t0, t1);
        ref += Milliseconds(t1, t2);
    }
    // Compares the first coefficient. No column of ones is added to the reference's data, so the
    // two agree when our model has no constant term either.
    if (!ok || info != 0 || std::fabs(coeff.GetVal(1) - b[0]) > 1e-9) {
        state.SkipWithError("MultiLinReg differs from dgels");
        return;
    }
    Report(state, ours, ref, "dgels_ms");
}

#else

// The benchmarks below keep the names of the real ones, so the registrations at the end need no
// condition of their own.
void SkipWithoutLapack(benchmark::State& state)
{
    orv::bench::SkipAll(state, "LAPACK not found at build time: no reference (tools/install-deps --bench)");
}
void BM_CalcEigVecVsDsyevd(benchmark::State& state)
{
    SkipWithoutLapack(state);
}
void BM_SingValDecompVsDgesdd(benchmark::State& state)
{
    SkipWithoutLapack(state);
}
void BM_MultiLinRegVsDgels(benchmark::State& state)
{
    SkipWithoutLapack(state);
}

#endif

// The eigen solver, the SVD and the regression against Eigen's SelfAdjointEigenSolver,
// BDCSVD (divide and conquer) and a least-squares solve by BDCSVD.
#if ORV_HAVE_EIGEN

using RowMajor = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;

void BM_CalcEigVecVsEigen(benchmark::State& state)
{
    const auto n = static_cast<int32_t>(state.range(0));
    const std::vector<double> v = SymmetricValues(n);
    orv::TMatrix a(n, n);
    // An own copy of the values, made once. Eigen's solver leaves it unchanged, so the loop
    // reloads just our matrix.
    const RowMajor ev = Eigen::Map<const RowMajor>(v.data(), n, n);
    Eigen::VectorXd w;
    double ours = 0, ref = 0;
    bool ok = true;
    for (auto _ : state) {
        state.PauseTiming();
        Load(a, v);
        state.ResumeTiming();
        const auto t0 = Clock::now();
        ok = orv::CalcEigVec(&a);
        const auto t1 = Clock::now();
        // Computes the eigenvectors too, which is the constructor's default, so both sides do the
        // same work. Copying the row-major input into the solver's column-major storage is part of
        // the measured time.
        const Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> solver(ev);
        w = solver.eigenvalues();
        const auto t2 = Clock::now();
        ours += Milliseconds(t0, t1);
        ref += Milliseconds(t1, t2);
    }
    std::vector<double> mine;
    for (int32_t k = 1; k <= n; ++k)
        mine.push_back(orv::GetEigenResult(k, 0));
    std::sort(mine.begin(), mine.end());
    // mine already holds the eigenvalues, so the check below no longer needs the stored result.
    orv::RemoveEigenMatrix();
    if (!ok || std::fabs(mine.front() - w(0)) > 1e-9 || std::fabs(mine.back() - w(n - 1)) > 1e-9) {
        state.SkipWithError("CalcEigVec differs from Eigen");
        return;
    }
    Report(state, ours, ref, "eigen_ms");
}

void BM_SingValDecompVsEigen(benchmark::State& state)
{
    const auto n = static_cast<int32_t>(state.range(0));
    const std::vector<double> v = TestValues(n, n, 11);
    orv::TMatrix a(n, n), vm(n, n);
    orv::TVector w(n);
    const RowMajor ev = Eigen::Map<const RowMajor>(v.data(), n, n);
    Eigen::VectorXd s;
    double ours = 0, ref = 0;
    bool ok = true;
    for (auto _ : state) {
        state.PauseTiming();
        Load(a, v);
        state.ResumeTiming();
        const auto t0 = Clock::now();
        ok = orv::SingValDecomp(&a, &vm, &w);
        const auto t1 = Clock::now();
        // Both sets of singular vectors are requested, matching the reference of the LAPACK
        // variant. The decomposition is done in the constructor, inside the timed span.
        const Eigen::BDCSVD<Eigen::MatrixXd> svd(ev, Eigen::ComputeFullU | Eigen::ComputeFullV);
        s = svd.singularValues();
        const auto t2 = Clock::now();
        ours += Milliseconds(t0, t1);
        ref += Milliseconds(t1, t2);
    }
    double largest = 0;
    for (int32_t j = 1; j <= n; ++j)
        largest = std::max(largest, w.GetVal(j));
    // Eigen sorts singular values in descending order, so s(0) is the counterpart of the maximum
    // found in w.
    if (!ok || std::fabs(largest - s(0)) > 1e-10 * s(0)) {
        state.SkipWithError("SingValDecomp differs from Eigen");
        return;
    }
    Report(state, ours, ref, "eigen_ms");
}

void BM_MultiLinRegVsEigen(benchmark::State& state)
{
    const auto n = static_cast<int32_t>(state.range(0));
    const int32_t m = 2 * n;
    const std::vector<double> x = TestValues(m, n, 13);
    const std::vector<double> yv = TestValues(m, 1, 17);
    orv::TMatrix X(n, m);
    orv::TVector Y(m), coeff(n), delta(n);
    for (int32_t i = 1; i <= m; ++i)
        Y.SetVal(i, yv[static_cast<size_t>(i - 1)]);
    const RowMajor ex = Eigen::Map<const RowMajor>(x.data(), m, n);
    const Eigen::VectorXd ey = Eigen::Map<const Eigen::VectorXd>(yv.data(), m);
    Eigen::VectorXd b;
    double ours = 0, ref = 0;
    bool ok = true;
    for (auto _ : state) {
        state.PauseTiming();
        Load(X, x);
        state.ResumeTiming();
        const auto t0 = Clock::now();
        ok = orv::MultiLinReg(&X, &Y, &coeff, &delta);
        const auto t1 = Clock::now();
        // The thin factors are enough for a least-squares solve: for 400 x 200 data U has 200
        // columns instead of 400. Factorization and solve are timed together, as MultiLinReg does
        // both in one call.
        b = Eigen::BDCSVD<Eigen::MatrixXd>(ex, Eigen::ComputeThinU | Eigen::ComputeThinV).solve(ey);
        const auto t2 = Clock::now();
        ours += Milliseconds(t0, t1);
        ref += Milliseconds(t1, t2);
    }
    if (!ok || std::fabs(coeff.GetVal(1) - b(0)) > 1e-9) {
        state.SkipWithError("MultiLinReg differs from Eigen");
        return;
    }
    Report(state, ours, ref, "eigen_ms");
}

#else

void SkipWithoutEigen(benchmark::State& state)
{
    orv::bench::SkipAll(state, "Eigen not found at build time: no reference (tools/install-deps --bench)");
}
void BM_CalcEigVecVsEigen(benchmark::State& state)
{
    SkipWithoutEigen(state);
}
void BM_SingValDecompVsEigen(benchmark::State& state)
{
    SkipWithoutEigen(state);
}
void BM_MultiLinRegVsEigen(benchmark::State& state)
{
    SkipWithoutEigen(state);
}

#endif

// Single-link merge distances by Prim's minimum spanning tree: O(n^2) time and O(n) memory
// beyond the points; the sorted edge lengths are the merge distances.
std::vector<double> SingleLinkHeights(const std::vector<double>& pts, int32_t n, int32_t dim)
{
    // For each point outside the tree, the distance to its nearest point inside. Infinity lets the
    // first real distance replace it.
    std::vector<double> best(static_cast<size_t>(n), std::numeric_limits<double>::infinity());
    std::vector<bool> inTree(static_cast<size_t>(n), false);
    std::vector<double> heights;
    int32_t cur = 0;
    inTree[0] = true;
    // Each step adds one point, giving n - 1 heights. For points 0, 1 and 5 on a line, the first
    // step takes 1 at distance 1; the second lowers the last point's distance from 5 to 4 and
    // takes it, so the heights are 1 and 4.
    for (int32_t step = 1; step < n; ++step) {
        int32_t next = -1;
        for (int32_t j = 0; j < n; ++j) {
            if (inTree[static_cast<size_t>(j)]) continue;
            double s = 0;
            for (int32_t c = 0; c < dim; ++c) {
                const double d = pts[static_cast<size_t>(cur) * dim + c] - pts[static_cast<size_t>(j) * dim + c];
                s += d * d;
            }
            // Comparing with cur alone is enough: the distances to points added earlier are
            // already contained in best.
            best[static_cast<size_t>(j)] = std::min(best[static_cast<size_t>(j)], std::sqrt(s));
            // While step < n at least one point is outside the tree, so next is set when the inner
            // loop ends. On equal distances the lower index stays.
            if (next < 0 || best[static_cast<size_t>(j)] < best[static_cast<size_t>(next)]) next = j;
        }
        heights.push_back(best[static_cast<size_t>(next)]);
        inTree[static_cast<size_t>(next)] = true;
        cur = next;
    }
    // The tree does not grow in order of edge length, whereas the caller compares sorted merge
    // distances.
    std::sort(heights.begin(), heights.end());
    return heights;
}

void BM_AgglomClusteringVsMst(benchmark::State& state)
{
    constexpr int32_t n = 2000, dim = 4;
    const std::vector<double> pts = TestValues(n, dim, 23);
    orv::TMatrix data(dim, n);
    Load(data, pts);
    orv::TIntMatrix res(3, n - 1);
    // Joining n = 2000 objects into one cluster takes n - 1 = 1999 merges, and dist has one
    // element for each.
    orv::TVector dist(n - 1), x(2 * n - 1);
    std::vector<double> heights;
    double ours = 0, ref = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const int32_t code = orv::AgglomClustering(&data, orv::dmEuclid, orv::cmSingleLink, 0.5, &res, &dist, &x);
        const auto t1 = Clock::now();
        heights = SingleLinkHeights(pts, n, dim);
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(code);
        ours += Milliseconds(t0, t1);
        ref += Milliseconds(t1, t2);
    }
    std::vector<double> mine;
    for (int32_t s = 1; s < n; ++s)
        mine.push_back(dist.GetVal(s));
    std::sort(mine.begin(), mine.end());
    // All 1999 distances are compared, not a sample. Equal distances do no harm: different minimum
    // spanning trees of the same points have the same sorted edge lengths.
    for (size_t i = 0; i < mine.size(); ++i)
        if (std::fabs(mine[i] - heights[i]) > 1e-12) {
            state.SkipWithError("AgglomClustering differs from the spanning tree");
            return;
        }
    Report(state, ours, ref, "mst_ms");
}

}  // namespace

// A fixed iteration count keeps the library from repeating these long runs until its minimum time
// is reached; with 1, the reported ratio rests on a single pass.
BENCHMARK(BM_CalcEigVecVsDsyevd)->Arg(200)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SingValDecompVsDgesdd)->Arg(200)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_MultiLinRegVsDgels)->Arg(200)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_CalcEigVecVsEigen)->Arg(200)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SingValDecompVsEigen)->Arg(200)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_MultiLinRegVsEigen)->Arg(200)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_AgglomClusteringVsMst)->Unit(benchmark::kMillisecond)->Iterations(1);
