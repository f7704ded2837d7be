// Singular value decomposition (Golub-Reinsch), the solve from its factors, multiple linear
// regression, and the great-circle distance on a sphere.
#include "orvikon/numerics/math2.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <type_traits>
#include <vector>

#include "orvikon/foundation/math1.h"
#include "orvikon/numerics/matrix.h"
#include "orvikon/numerics/matrix_p.h"
#include "orvikon/numerics/vector.h"

namespace orv {

namespace {

using Real = long double;

// |Magnitude| with the sign of SignSource (+ for 0).
Real SignOf(Real Magnitude, Real SignSource)
{
    return SignSource >= 0 ? std::fabs(Magnitude) : -std::fabs(Magnitude);
}

// sqrt(a^2 + b^2) in 80-bit precision, not scaled.
Real Hypot(Real a, Real b)
{
    return std::sqrt(a * a + b * b);
}

// True when |x| is negligible against anorm in the stored (64-bit) precision.
bool Negligible(Real x, double anorm)
{
    // The sum is formed in long double and rounded to double before the comparison; without that
    // cast far smaller values would still count and the iteration would run longer. For anorm = 1,
    // 1e-17 is negligible and 1e-15 is not.
    return static_cast<double>(std::fabs(x) + anorm) == anorm;
}

// Counting in uint32_t makes the counter wrap, where a signed overflow would be undefined.
void AdvanceSvdProgress()
{
    // The decomposition only counts; it calls no feedback and polls no abort.
    ProcStat = static_cast<int32_t>(static_cast<uint32_t>(ProcStat) + 1u);
}

// a(i, j): row i, column j, that is element (j, i).
struct RowCol {
    // Works directly on the caller's matrix, so each store passes through SetVal.
    TMatrix& m;
    Real operator()(int32_t i, int32_t j) const { return m.GetVal(j, i); }
    void set(int32_t i, int32_t j, Real x) { m.SetVal(j, i, static_cast<double>(x)); }
};

// The same elements copied column after column, so that the column loops and the rotations
// of column pairs walk memory in order; CopyTo writes them back. Made for a matrix whose
// every element the decomposition reaches lies inside it and that has no OnChange handler
// to see the stores one by one.
class ColumnCopy {
public:
    // Turns row-after-row storage into column-after-column. With 2 rows and 3 columns, row 1,
    // column 3 moves from src[2] to data_[4].
    explicit ColumnCopy(const TMatrix& M)
        : rows_(static_cast<size_t>(M.NrRows())), cols_(static_cast<size_t>(M.NrCols())), data_(rows_ * cols_)
    {
        const double* const src = detail::MatrixElems::Of(M);
        for (size_t r = 0; r < rows_; ++r)
            for (size_t c = 0; c < cols_; ++c)
                data_[c * rows_ + r] = src[r * cols_ + c];
    }
    // M must have the dimensions of the matrix copied from. The elements are written directly,
    // without SetVal or Changed.
    void CopyTo(TMatrix& M) const
    {
        double* const dst = detail::MatrixElems::Of(M);
        for (size_t r = 0; r < rows_; ++r)
            for (size_t c = 0; c < cols_; ++c)
                dst[r * cols_ + c] = data_[c * rows_ + r];
    }
    Real operator()(int32_t i, int32_t j) const { return data_[At(i, j)]; }
    // Rounds to double as RowCol does, so both kinds of access keep the same precision between
    // steps.
    void set(int32_t i, int32_t j, Real x) { data_[At(i, j)] = static_cast<double>(x); }

private:
    // Converts 1-based indices without a range check; with 4 rows, At(2, 3) is 2 * 4 + 1 = 9.
    size_t At(int32_t i, int32_t j) const { return static_cast<size_t>(j - 1) * rows_ + static_cast<size_t>(i - 1); }

    // Must stay declared before data_, because members are initialised in this order and the size
    // of data_ is computed from these two.
    size_t rows_, cols_;
    std::vector<double> data_;
};

// Golub-Reinsch on the m x n matrix a into a, V and W, through either kind of element access.
template <class Mat>
bool SingValDecompOf(Mat& a, Mat& v, int32_t m, int32_t n, TVector* W)
{
    // Known at compile time; it selects the loop order that suits the storage of Mat.
    constexpr bool kColumnCopies = std::is_same_v<Mat, ColumnCopy>;
    // Ends up holding the superdiagonal: rv(i) stands between w(i - 1) and w(i), and rv(1) is 0.
    TVector rv1Vec(n);
    TVector& rv1 = rv1Vec;
    const auto w = [&](int32_t i) -> Real { return W->GetVal(i); };
    const auto setW = [&](int32_t i, Real x) { W->SetVal(i, static_cast<double>(x)); };
    const auto rv = [&](int32_t i) -> Real { return rv1.GetVal(i); };
    const auto setRv = [&](int32_t i, Real x) { rv1.SetVal(i, static_cast<double>(x)); };

    // Householder reduction to bidiagonal form.
    Real g = 0, scale = 0;
    double anorm = 0;
    int32_t l = 1;
    // Step i reflects column i to clear it below the diagonal, then row i to clear it right of the
    // superdiagonal. The reflection vectors stay in the cleared places of a, where the two
    // accumulations below pick them up.
    for (int32_t i = 1; i <= n; ++i) {
        AdvanceSvdProgress();
        l = i + 1;
        // g and scale still belong to the row of the previous step, so this store has to come
        // before they are reset.
        setRv(i, scale * g);
        g = 0;
        Real s = 0;
        scale = 0;
        if (i <= m) {
            // Dividing by the sum of magnitudes keeps the squares from overflowing or
            // underflowing. A sum of 0 means there is nothing to clear, and w(i) becomes 0.
            for (int32_t k = i; k <= m; ++k)
                scale += std::fabs(a(k, i));
            if (scale != 0) {
                for (int32_t k = i; k <= m; ++k) {
                    a.set(k, i, a(k, i) / scale);
                    s += a(k, i) * a(k, i);
                }
                const Real f = a(i, i);
                // g gets the sign opposite to f, so f - g adds magnitudes and loses no digits. The
                // column (3, 4) has scale 7 and g = -5/7, hence w(i) = -5; negative values are
                // turned positive at the end of the iteration.
                g = -SignOf(std::sqrt(s), f);
                // h is minus half the squared length of the reflection vector, so adding s / h
                // times the vector to a column reflects it.
                const Real h = f * g - s;
                a.set(i, i, f - g);
                if (i != n) {
                    for (int32_t j = l; j <= n; ++j) {
                        s = 0;
                        for (int32_t k = i; k <= m; ++k)
                            s += a(k, i) * a(k, j);
                        const Real ff = s / h;
                        for (int32_t k = i; k <= m; ++k)
                            a.set(k, j, a(k, j) + ff * a(k, i));
                    }
                }
                // Undoes the scaling of the stored vector; g is multiplied by scale separately
                // when w(i) is set.
                for (int32_t k = i; k <= m; ++k)
                    a.set(k, i, a(k, i) * scale);
            }
        }
        setW(i, scale * g);
        g = 0;
        s = 0;
        scale = 0;
        if (i <= m && i != n) {
            for (int32_t k = l; k <= n; ++k)
                scale += std::fabs(a(i, k));
            if (scale != 0) {
                for (int32_t k = l; k <= n; ++k) {
                    a.set(i, k, a(i, k) / scale);
                    s += a(i, k) * a(i, k);
                }
                const Real f = a(i, l);
                g = -SignOf(std::sqrt(s), f);
                const Real h = f * g - s;
                a.set(i, l, f - g);
                // Places l to n of rv serve as scratch space for the row vector divided by h.
                // Later steps overwrite each of them with its superdiagonal value.
                for (int32_t k = l; k <= n; ++k)
                    setRv(k, a(i, k) / h);
                if (i != m && kColumnCopies) {
                    // The same sums, each over k in order, taken for all rows j at once so
                    // that the copies are walked down their columns; row i, read by every
                    // sum, is not changed by the updates.
                    std::vector<Real> sums(static_cast<size_t>(m - l + 1), 0.0L);
                    for (int32_t k = l; k <= n; ++k) {
                        const Real aik = a(i, k);
                        for (int32_t j = l; j <= m; ++j)
                            sums[static_cast<size_t>(j - l)] += a(j, k) * aik;
                    }
                    for (int32_t k = l; k <= n; ++k) {
                        const Real rk = rv(k);
                        for (int32_t j = l; j <= m; ++j)
                            a.set(j, k, a(j, k) + sums[static_cast<size_t>(j - l)] * rk);
                    }
                } else if (i != m) {
                    // Row by row, which suits the row-after-row storage behind RowCol.
                    for (int32_t j = l; j <= m; ++j) {
                        s = 0;
                        for (int32_t k = l; k <= n; ++k)
                            s += a(j, k) * a(i, k);
                        for (int32_t k = l; k <= n; ++k)
                            a.set(j, k, a(j, k) + s * rv(k));
                    }
                }
                for (int32_t k = l; k <= n; ++k)
                    a.set(i, k, a(i, k) * scale);
            }
        }
        // Largest |w| + |rv| of any column, the yardstick for what Negligible treats as zero.
        anorm = std::max(anorm, static_cast<double>(std::fabs(w(i)) + std::fabs(rv(i))));
    }

    // Accumulation of the right-hand transformations.
    for (int32_t i = n; i >= 1; --i) {
        AdvanceSvdProgress();
        if (i < n) {
            if (g != 0) {
                // Two divisions instead of one by a(i, l) * g, because that product could
                // underflow.
                for (int32_t j = l; j <= n; ++j)
                    v.set(j, i, (a(i, j) / a(i, l)) / g);
                for (int32_t j = l; j <= n; ++j) {
                    Real s = 0;
                    for (int32_t k = l; k <= n; ++k)
                        s += a(i, k) * v(k, j);
                    for (int32_t k = l; k <= n; ++k)
                        v.set(k, j, v(k, j) + s * v(k, i));
                }
            }
            // Row and column i become those of the identity matrix only now, since the loop above
            // still reads column i of v.
            for (int32_t j = l; j <= n; ++j) {
                v.set(i, j, 0);
                v.set(j, i, 0);
            }
        }
        v.set(i, i, 1);
        g = rv(i);
        l = i;
    }

    // Accumulation of the left-hand transformations (rows beyond m are not stored).
    for (int32_t i = n; i >= 1; --i) {
        AdvanceSvdProgress();
        l = i + 1;
        g = w(i);
        if (i < n)
            for (int32_t j = l; j <= n; ++j)
                a.set(i, j, 0);
        if (g != 0) {
            g = 1 / g;
            if (i != n) {
                for (int32_t j = l; j <= n; ++j) {
                    Real s = 0;
                    for (int32_t k = l; k <= m; ++k)
                        s += a(k, i) * a(k, j);
                    // Divides by a(i, i) and by w(i) one after the other, again to avoid a product
                    // that underflows.
                    const Real f = (s / a(i, i)) * g;
                    for (int32_t k = i; k <= m; ++k)
                        a.set(k, j, a(k, j) + f * a(k, i));
                }
            }
            for (int32_t j = i; j <= m; ++j)
                a.set(j, i, a(j, i) * g);
        } else {
            // With w(i) = 0 there is no reflection to apply, and the column ends as a unit vector
            // once 1 is added to its diagonal element.
            for (int32_t j = i; j <= m; ++j)
                a.set(j, i, 0);
        }
        a.set(i, i, a(i, i) + 1);
    }

    // Diagonalisation of the bidiagonal form.
    bool converged = true;
    // Settles the singular values from the last to the first, with up to 30 iterations for each.
    for (int32_t k = n; k >= 1; --k) {
        AdvanceSvdProgress();
        for (int32_t its = 1; its <= 30; ++its) {
            bool flag = true;
            int32_t nm = 0;
            // Looks upwards for the start l of the block that ends at k. A negligible rv(l)
            // separates the block and clears flag. For finite values the search stops at l = 1 at
            // the latest, because rv(1) is 0, so w(0) is not read.
            for (l = k; l >= 1; --l) {
                nm = l - 1;
                if (Negligible(rv(l), anorm)) {
                    flag = false;
                    break;
                }
                if (Negligible(w(nm), anorm)) break;
            }
            Real c = 0, s = 1;
            if (flag) {
                for (int32_t i = l; i <= k; ++i) {
                    const Real f = s * rv(i);
                    if (Negligible(f, anorm)) continue;
                    g = w(i);
                    Real h = Hypot(f, g);
                    setW(i, h);
                    h = 1 / h;
                    c = g * h;
                    s = -f * h;
                    // These rotations act from the left, so they change columns of a and leave v
                    // alone.
                    for (int32_t j = 1; j <= m; ++j) {
                        const Real y = a(j, nm);
                        const Real z = a(j, i);
                        a.set(j, nm, y * c + z * s);
                        a.set(j, i, z * c - y * s);
                    }
                }
            }
            Real z = w(k);
            // A block of one element means w(k) has converged. A negative value is negated
            // together with column k of v, which leaves the product of the three factors
            // unchanged.
            if (l == k) {
                if (z < 0) {
                    setW(k, -z);
                    for (int32_t j = 1; j <= n; ++j)
                        v.set(j, k, -v(j, k));
                }
                break;
            }
            if (its == 30) converged = false;  // this iteration still runs; then the next value
            Real x = w(l);
            nm = k - 1;
            Real y = w(nm);
            g = rv(nm);
            Real h = rv(k);
            // Shift taken from the lower 2 x 2 corner of the block, which speeds up convergence.
            // (y - z) * (y + z) loses fewer digits than the difference of the squares.
            Real f = ((y - z) * (y + z) + (g - h) * (g + h)) / (2 * h * y);
            g = Hypot(f, 1);
            f = ((x - z) * (x + z) + h * ((y / (f + SignOf(g, f))) - h)) / x;
            c = 1;
            s = 1;
            // One QR sweep: each step rotates columns j and i from the right, collected in v, then
            // from the left, collected in a, and so moves the unwanted element down until it
            // leaves the block.
            for (int32_t j = l; j <= nm; ++j) {
                const int32_t i = j + 1;
                g = rv(i);
                y = w(i);
                h = s * g;
                g = c * g;
                z = Hypot(f, h);
                setRv(j, z);
                c = f / z;
                s = h / z;
                f = x * c + g * s;
                g = g * c - x * s;
                h = y * s;
                y = y * c;
                for (int32_t jj = 1; jj <= n; ++jj) {
                    const Real xv = v(jj, j);
                    const Real zv = v(jj, i);
                    v.set(jj, j, xv * c + zv * s);
                    v.set(jj, i, zv * c - xv * s);
                }
                z = Hypot(f, h);
                setW(j, z);
                if (z != 0) {  // a rotation of length 0 keeps c and s
                    z = 1 / z;
                    c = f * z;
                    s = h * z;
                }
                f = c * g + s * y;
                x = c * y - s * g;
                for (int32_t jj = 1; jj <= m; ++jj) {
                    const Real ya = a(jj, j);
                    const Real za = a(jj, i);
                    a.set(jj, j, ya * c + za * s);
                    a.set(jj, i, za * c - ya * s);
                }
            }
            // rv(l) lies outside the block and is reset to 0; rv(k) takes what is left of the
            // superdiagonal and is tested in the next iteration.
            setRv(l, 0);
            setRv(k, f);
            setW(k, x);
        }
    }
    return converged;
}

}  // namespace

// Replaces A by U and fills V and W so that the old A equals U * diag(W) * V^T; V itself is
// stored, not its transpose. The values in W are not sorted. False means a null argument or a
// value that did not settle in 30 iterations; in the latter case the matrices are overwritten all
// the same.
bool SingValDecomp(TMatrix* A, TMatrix* V, TVector* W)
{
    if (!A || !V || !W) return false;
    const int32_t m = A->NrRows();
    const int32_t n = A->NrCols();
    // With at least as many rows as columns and an n x n V every element reached lies
    // inside the matrices; without handlers no store is seen before the end.
    if (m >= n && V->NrCols() == n && V->NrRows() == n && !A->OnChange && !V->OnChange) {
        ColumnCopy a(*A), v(*V);
        const bool converged = SingValDecompOf(a, v, m, n, W);
        a.CopyTo(*A);
        v.CopyTo(*V);
        return converged;
    }
    RowCol a{*A}, v{*V};
    return SingValDecompOf(a, v, m, n, W);
}

// Computes X = V * diag(1 / W) * U^T * B from the factors of SingValDecomp, the least-squares
// solution when there are more equations than unknowns. Returns true on every path; a null among
// the required arguments leaves X untouched.
bool SingValEquSolve(const TMatrix* U, const TMatrix* V, const TVector* W, const TVector* B, TVector* X, TVector* DX)
{
    if (!U || !V || !W || !B || !X) return true;
    const int32_t m = U->NrRows();
    const int32_t n = U->NrCols();
    // Element 0 stays unused, so that t takes the same 1-based index as the vectors.
    std::vector<Real> t(static_cast<size_t>(n) + 1, 0.0L);
    for (int32_t j = 1; j <= n; ++j) {
        const Real wj = W->GetVal(j);
        // A zero singular value leaves t(j) at 0 and so drops that direction. Tiny values are
        // divided by as they are, so a caller has to set them to 0 first, as MultiLinReg does.
        if (wj == 0) continue;
        Real s = 0;
        for (int32_t i = 1; i <= m; ++i)
            s += static_cast<Real>(U->GetVal(j, i)) * B->GetVal(i);
        t[static_cast<size_t>(j)] = s / wj;
    }
    for (int32_t j = 1; j <= n; ++j) {
        Real s = 0;
        for (int32_t k = 1; k <= n; ++k)
            s += static_cast<Real>(V->GetVal(k, j)) * t[static_cast<size_t>(k)];
        X->SetVal(j, static_cast<double>(s));
    }
    // t can be reused because X is complete. DX(j) is the root of the sum of (V(j, k) / W(k))^2,
    // the standard error for measurements of unit variance; the residuals do not enter.
    if (DX) {
        for (int32_t k = 1; k <= n; ++k) {
            const Real wk = W->GetVal(k);
            t[static_cast<size_t>(k)] = wk != 0 ? 1 / (wk * wk) : 0;
        }
        for (int32_t j = 1; j <= n; ++j) {
            Real s = 0;
            for (int32_t k = 1; k <= n; ++k) {
                const Real vjk = V->GetVal(k, j);
                s += vjk * vjk * t[static_cast<size_t>(k)];
            }
            DX->SetVal(j, static_cast<double>(std::sqrt(s)));
        }
    }
    return true;
}

// Least-squares fit with observations in the rows of X and terms in its columns. No constant term
// is added, so an intercept needs a column of ones. X is overwritten with U; if the decomposition
// fails, Coeff is not written.
bool MultiLinReg(TMatrix* X, const TVector* Y, TVector* Coeff, TVector* DeltaCoeff)
{
    if (!X || !Y || !Coeff) return false;
    const int32_t n = X->NrCols();
    TMatrix v(n, n);
    TVector w(n);
    if (!SingValDecomp(X, &v, &w)) return false;
    double wmax = 0;
    for (int32_t j = 1; j <= n; ++j)
        wmax = std::max(wmax, w.GetVal(j));
    // Values below 1e-8 of the largest come from nearly dependent columns and would blow up the
    // coefficients. With a largest value of 200 the limit is 0.000002.
    const double thresh = 0.00000001 * wmax;
    for (int32_t j = 1; j <= n; ++j)
        if (w.GetVal(j) < thresh) w.SetVal(j, 0);
    return SingValEquSolve(X, &v, &w, Y, Coeff, DeltaCoeff);
}

// Angles are in degrees and the result has the unit of Radius. Two points on the equator 90
// degrees apart on a sphere of radius 1 are pi / 2, about 1.571, apart.
double SphereGreatCircleDist(double Radius, double Lat1, double Long1, double Lat2, double Long2)
{
    constexpr Real kDeg = std::numbers::pi_v<long double> / 180;
    const Real la1 = Lat1 * kDeg;
    const Real la2 = Lat2 * kDeg;
    // The difference needs no wrapping, since only its cosine is used: 179 and -179 differ by 358
    // degrees, which has the cosine of 2.
    const Real dlo = (static_cast<Real>(Long1) - Long2) * kDeg;
    const Real c = std::sin(la1) * std::sin(la2) + std::cos(la1) * std::cos(la2) * std::cos(dlo);
    // Rounding can push c just past 1 for coinciding points, and acos would then return NaN.
    return static_cast<double>(Radius * std::acos(std::clamp(c, -1.0L, 1.0L)));
}

}  // namespace orv
