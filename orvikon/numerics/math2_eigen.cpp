// Covariance matrices, the cyclic Jacobi eigen solver with its process-wide store, and
// principal components.
#include "orvikon/numerics/math2.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "orvikon/foundation/math1.h"
#include "orvikon/numerics/math2_p.h"
#include "orvikon/numerics/matrix.h"
#include "orvikon/numerics/matrix_p.h"
#include "orvikon/numerics/vector.h"

namespace orv {

namespace {

constexpr int32_t kMaxEigenSize = 10000;
constexpr int32_t kMaxSweeps = 100;

// The result of the last CalcEigVec; one per process.
struct EigenStore {
    std::vector<double> vectors;  // (k - 1) * n + (r - 1): component r of eigenvector k
    std::vector<double> values;   // k - 1: eigenvalue k
    bool valid = false;
    int32_t n = 0;

    double& Vec(int32_t r, int32_t k)
    {
        return vectors[static_cast<size_t>(k - 1) * static_cast<size_t>(n) + static_cast<size_t>(r - 1)];
    }
    // Eigenvector k, its components one after another.
    double* Column(int32_t k) { return &vectors[static_cast<size_t>(k - 1) * static_cast<size_t>(n)]; }
    void Release()
    {
        std::vector<double>().swap(vectors);
        std::vector<double>().swap(values);
        valid = false;
    }
};

EigenStore gEigen;

// Column range clamped to the matrix; a reversed range is left for the caller to refuse.
void ClampColumns(const TMatrix& m, int32_t& lo, int32_t& hi)
{
    if (lo > hi) return;
    lo = std::clamp(lo, 1, m.NrCols());
    hi = std::clamp(hi, 1, m.NrCols());
}

void ClampRows(const TMatrix& m, int32_t& lo, int32_t& hi)
{
    lo = std::clamp(lo, 1, m.NrRows());
    hi = std::clamp(hi, 1, m.NrRows());
    if (lo > hi) std::swap(lo, hi);
}

// Whether the elements (1..n, 1..n) that the solver reads are finite: a NaN or an infinity
// never converges to anything, but the sweep test would not notice it.
bool SquarePartIsFinite(const TMatrix& m, int32_t n)
{
    const int32_t rows = std::min(n, m.NrRows());
    for (int32_t r = 1; r <= rows; ++r)
        for (int32_t c = 1; c <= n; ++c)
            if (!std::isfinite(m.GetVal(c, r))) return false;
    return true;
}

// The Jacobi rotation of an element pair.
inline void Rotate(long double s, long double tau, long double& g, long double& h)
{
    const long double g0 = g;
    const long double h0 = h;
    g = g0 - s * (h0 + g0 * tau);
    h = h0 + s * (g0 - h0 * tau);
}

// Rotates the pair of elements g, h in place.
inline void RotatePair(long double s, long double tau, double& g, double& h)
{
    long double gl = g, hl = h;
    Rotate(s, tau, gl, hl);
    g = static_cast<double>(gl);
    h = static_cast<double>(hl);
}

// The elements of the solver's matrix straight from its storage: for a matrix without an
// OnChange handler and with at least as many rows as columns, where GetVal and SetVal
// would only check the bounds and the handler at every element.
class StoredElems {
public:
    explicit StoredElems(TMatrix& M) : data_(detail::MatrixElems::Of(M)), n_(static_cast<size_t>(M.NrCols())) {}
    double& At(int32_t c, int32_t r) { return data_[static_cast<size_t>(r - 1) * n_ + static_cast<size_t>(c - 1)]; }
    void Set(int32_t c, int32_t r, double x) { At(c, r) = x; }
    // Rotates the pair (c1, r1), (c2, r2).
    void RotateElems(long double s, long double tau, int32_t c1, int32_t r1, int32_t c2, int32_t r2)
    {
        RotatePair(s, tau, At(c1, r1), At(c2, r2));
    }

private:
    double* data_;
    size_t n_;
};

// The same through GetVal and SetVal: every store fires the matrix's OnChange.
class CheckedElems {
public:
    explicit CheckedElems(TMatrix& M) : m_(M) {}
    double At(int32_t c, int32_t r) const { return m_.GetVal(c, r); }
    void Set(int32_t c, int32_t r, double x) { m_.SetVal(c, r, x); }
    void RotateElems(long double s, long double tau, int32_t c1, int32_t r1, int32_t c2, int32_t r2)
    {
        long double g = m_.GetVal(c1, r1);
        long double h = m_.GetVal(c2, r2);
        Rotate(s, tau, g, h);
        m_.SetVal(c1, r1, static_cast<double>(g));
        m_.SetVal(c2, r2, static_cast<double>(h));
    }

private:
    TMatrix& m_;
};

}  // namespace

namespace detail {

void AdvanceMath2Progress()
{
    ProcStat = static_cast<int32_t>(static_cast<uint32_t>(ProcStat) + 1u);
    if (MathFeedBackProc) MathFeedBackProc(ProcStat);
}

}  // namespace detail

namespace {

// The cyclic Jacobi sweeps over the symmetric matrix a (its part above the diagonal,
// a(p, q) with p < q being the element (q, p)) into gEigen, whose vectors start as the unit
// matrix. The same operations in the same order for either kind of element access.
template <class Elems>
bool JacobiSweeps(Elems a, int32_t n)
{
    std::vector<long double> d(static_cast<size_t>(n) + 1);
    std::vector<long double> b(static_cast<size_t>(n) + 1);
    std::vector<long double> z(static_cast<size_t>(n) + 1, 0.0L);
    for (int32_t k = 1; k <= n; ++k) {
        gEigen.Vec(k, k) = 1.0;
        d[static_cast<size_t>(k)] = b[static_cast<size_t>(k)] = a.At(k, k);
    }
    const auto storeValues = [&] {
        for (int32_t k = 1; k <= n; ++k)
            gEigen.values[static_cast<size_t>(k - 1)] = static_cast<double>(d[static_cast<size_t>(k)]);
    };

    bool converged = false;
    for (int32_t sweep = 1; sweep <= kMaxSweeps && !AbortMathProc; ++sweep) {
        detail::AdvanceMath2Progress();
        long double sm = 0;
        for (int32_t p = 1; p < n; ++p)
            for (int32_t q = p + 1; q <= n; ++q)
                sm += std::fabs(static_cast<long double>(a.At(q, p)));
        if (sm == 0) {
            converged = true;
            break;
        }
        const long double t0 = sweep < 4 ? 0.2L * sm / (static_cast<long double>(n) * n) : 0.0L;
        for (int32_t p = 1; p < n && !AbortMathProc; ++p) {
            for (int32_t q = p + 1; q <= n && !AbortMathProc; ++q) {
                detail::AdvanceMath2Progress();
                const long double apq = a.At(q, p);
                const long double g = 200.0L * std::fabs(apq);
                long double& dp = d[static_cast<size_t>(p)];
                long double& dq = d[static_cast<size_t>(q)];
                if (sweep > 4 && std::fabs(dp) + g == std::fabs(dp) && std::fabs(dq) + g == std::fabs(dq)) {
                    a.Set(q, p, 0.0);
                    continue;
                }
                if (std::fabs(apq) <= t0) continue;
                long double h = dq - dp;
                long double t = 0;
                if (std::fabs(h) + g == std::fabs(h)) {
                    t = apq / h;
                } else {
                    const long double theta = h / apq / 2;
                    t = 1 / (std::fabs(theta) + std::sqrt(theta * theta + 1));
                    if (theta < 0) t = -t;
                }
                const long double c = 1 / std::sqrt(t * t + 1);
                const long double s = t * c;
                const long double tau = s / (1 + c);
                h = t * apq;
                z[static_cast<size_t>(p)] -= h;
                z[static_cast<size_t>(q)] += h;
                dp -= h;
                dq += h;
                a.Set(q, p, 0.0);
                for (int32_t j = 1; j < p; ++j)
                    a.RotateElems(s, tau, p, j, q, j);
                for (int32_t j = p + 1; j < q; ++j)
                    a.RotateElems(s, tau, j, p, q, j);
                for (int32_t j = q + 1; j <= n; ++j)
                    a.RotateElems(s, tau, j, p, j, q);
                double* const vp = gEigen.Column(p);
                double* const vq = gEigen.Column(q);
                for (int32_t j = 0; j < n; ++j)
                    RotatePair(s, tau, vp[j], vq[j]);
            }
        }
        for (int32_t k = 1; k <= n; ++k) {
            const auto uk = static_cast<size_t>(k);
            b[uk] += z[uk];
            d[uk] = b[uk];
            z[uk] = 0;
        }
    }
    storeValues();
    return converged && !AbortMathProc;
}

}  // namespace

bool CalcCovar(const TMatrix* DataMat, TMatrix* CovarMat, int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow,
               int32_t Mode)
{
    AbortMathProc = false;
    if (!DataMat || !CovarMat) return false;
    ClampColumns(*DataMat, LoCol, HiCol);
    const int32_t n = HiCol - LoCol + 1;
    TVector means(n);  // raises for a reversed column range
    TVector vars(n);
    ClampRows(*DataMat, LoRow, HiRow);
    const int32_t m = HiRow - LoRow + 1;
    if (CovarMat->NrCols() < n || CovarMat->NrRows() < n) return false;
    // The divisions by m - 1 have no meaning for a single object.
    if (m < 2) return false;

    std::vector<long double> mean(static_cast<size_t>(n) + 1, 0.0L);
    std::vector<long double> sdev(static_cast<size_t>(n) + 1, 0.0L);
    if (Mode == 1 || Mode == 2) {
        // The variances from the deviations from each column's first value: the raw sum of
        // squares would cancel away the digits of data with a large common offset.
        std::vector<long double> sum(static_cast<size_t>(n) + 1, 0.0L);
        std::vector<long double> devSum(static_cast<size_t>(n) + 1, 0.0L);
        std::vector<long double> devSq(static_cast<size_t>(n) + 1, 0.0L);
        for (int32_t r = LoRow; r <= HiRow; ++r) {
            for (int32_t i = 1; i <= n; ++i) {
                const auto ui = static_cast<size_t>(i);
                const long double x = DataMat->GetVal(LoCol + i - 1, r);
                const long double d = x - static_cast<long double>(DataMat->GetVal(LoCol + i - 1, LoRow));
                sum[ui] += x;
                devSum[ui] += d;
                devSq[ui] += d * d;
            }
            detail::AdvanceMath2Progress();
        }
        for (int32_t i = 1; i <= n; ++i) {
            const auto ui = static_cast<size_t>(i);
            const long double var = (devSq[ui] - devSum[ui] * devSum[ui] / m) / (m - 1);
            mean[ui] = sum[ui] / m;
            vars.SetVal(i, static_cast<double>(var));
            means.SetVal(i, static_cast<double>(mean[ui]));
        }
    }
    for (int32_t i = 1; i <= n && !AbortMathProc; ++i) {
        detail::AdvanceMath2Progress();
        const long double mi = mean[static_cast<size_t>(i)];
        for (int32_t j = 1; j <= i; ++j) {
            const long double mj = mean[static_cast<size_t>(j)];
            long double d = 1;
            if (Mode == 2) {
                const long double vv = static_cast<long double>(vars.GetVal(j)) * vars.GetVal(i);
                d = vv == 0 ? 1e-38L : std::sqrt(vv);
            }
            long double s = 0;
            if (Mode >= 0 && Mode <= 2) {
                for (int32_t r = LoRow; r <= HiRow; ++r) {
                    const long double xi = DataMat->GetVal(LoCol + i - 1, r);
                    const long double xj = DataMat->GetVal(LoCol + j - 1, r);
                    s += Mode == 0 ? xi * xj : (xi - mi) * (xj - mj) / d;
                }
            }
            s /= m - 1;
            CovarMat->SetVal(j, i, static_cast<double>(s));
            CovarMat->SetVal(i, j, static_cast<double>(s));
        }
        if (Mode == 2) CovarMat->SetVal(i, i, 1.0);
    }
    return !AbortMathProc;
}

bool CalcEigVec(TMatrix* Mat)
{
    if (!Mat) return false;
    const int32_t n = Mat->NrCols();
    if (n > kMaxEigenSize || !SquarePartIsFinite(*Mat, n)) return false;
    gEigen.Release();
    gEigen.n = n;
    try {
        gEigen.vectors.assign(static_cast<size_t>(n) * static_cast<size_t>(n), 0.0);
        gEigen.values.assign(static_cast<size_t>(n), 0.0);
    } catch (const std::bad_alloc&) {
        gEigen.Release();
        return false;
    }
    gEigen.valid = true;
    AbortMathProc = false;

    return Mat->OnChange || Mat->NrRows() < n ? JacobiSweeps(CheckedElems(*Mat), n)
                                              : JacobiSweeps(StoredElems(*Mat), n);
}

double GetEigenResult(int32_t EigNum, int32_t Comp)
{
    if (!gEigen.valid || EigNum < 1 || EigNum > gEigen.n || Comp < 0 || Comp > gEigen.n) return 0;
    if (Comp == 0) return gEigen.values[static_cast<size_t>(EigNum - 1)];
    return gEigen.Vec(Comp, EigNum);
}

int32_t GetEigenSize()
{
    return gEigen.n;
}

void RemoveEigenMatrix()
{
    if (gEigen.valid) gEigen.Release();
}

bool CalcPrincComp(const TMatrix* DataMat, int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow, int32_t Mode)
{
    if (!DataMat) return false;
    ClampColumns(*DataMat, LoCol, HiCol);
    const int32_t n = HiCol - LoCol + 1;
    TMatrix covar(n, n);  // raises for a reversed column range
    if (!CalcCovar(DataMat, &covar, LoCol, HiCol, LoRow, HiRow, Mode) || !CalcEigVec(&covar)) return false;

    long double total = 0;
    for (const double v : gEigen.values)
        total += std::fabs(static_cast<long double>(v));
    if (total != 0)
        for (double& v : gEigen.values)
            v = static_cast<double>(v / total);
    // Selection of the largest positive value; values that are not positive stay behind.
    for (int32_t i = 1; i <= n; ++i) {
        int32_t best = 0;
        double largest = 0;
        for (int32_t k = i; k <= n; ++k) {
            if (gEigen.values[static_cast<size_t>(k - 1)] > largest) {
                largest = gEigen.values[static_cast<size_t>(k - 1)];
                best = k;
            }
        }
        if (best == 0 || best == i) continue;
        std::swap(gEigen.values[static_cast<size_t>(i - 1)], gEigen.values[static_cast<size_t>(best - 1)]);
        for (int32_t r = 1; r <= n; ++r)
            std::swap(gEigen.Vec(r, i), gEigen.Vec(r, best));
    }
    return true;
}

void Math2Startup()
{
    gEigen.valid = false;
    gEigen.n = 0;
}

}  // namespace orv
