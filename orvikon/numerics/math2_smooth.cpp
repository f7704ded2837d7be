// Savitzky-Golay smoothing and first derivatives of equally spaced samples.
#include "orvikon/numerics/math2.h"

#include <algorithm>
#include <string>
#include <vector>

#include "orvikon/numerics/vector.h"

namespace orv {

namespace {

constexpr int32_t kMaxHalf = 12;

// Quadratic smoothing weights of a window of 2m + 1 points: c_j = 3m(m + 1) - 1 - 5 j^2,
// their sum N_m = (2m + 1)(4m^2 + 4m - 3) / 3.
constexpr long double SmoothWeight(int32_t m, int32_t j)
{
    return 3.0L * m * (m + 1) - 1 - 5.0L * j * j;
}
constexpr long double SmoothDivisor(int32_t m)
{
    return (2.0L * m + 1) * (4.0L * m * m + 4 * m - 3) / 3;
}
// Derivative weights are j; their divisor is the sum of j^2 over the window.
constexpr long double DerivDivisor(int32_t m)
{
    return m * (m + 1.0L) * (2 * m + 1) / 3;
}

enum class Filter { Smooth, Deriv };

void ApplyFilter(Filter kind, const TVector* src, int32_t lo, int32_t hi, TVector* dest, int32_t polyLeng)
{
    const std::string who = kind == Filter::Smooth ? "PolynomialSmooth: " : "FirstDeriv: ";
    if (!src || !dest) throw EORVMath2Error(who + "either SourceVec or DestVec is undefined");
    const int32_t n = src->NrElem();
    lo = std::clamp(lo, 1, n);
    hi = std::clamp(hi, 1, n);
    if (lo > hi) std::swap(lo, hi);
    if (polyLeng > hi - lo)
        throw EORVMath2Error(who +
                             (kind == Filter::Smooth
                                  ? "specified range for smoothing is smaller than the length of the polynomial"
                                  : "specified range for calculation is smaller than the length of the polynomial"));
    if (polyLeng < 5 || polyLeng > 2 * kMaxHalf + 1) throw EORVMath2Error(who + "length of polynomial is out of range");
    if (polyLeng % 2 == 0) throw EORVMath2Error(who + "length of polynomial must be odd");

    // A snapshot of the range, so that smoothing in place gives the same result.
    std::vector<long double> x(static_cast<size_t>(hi - lo + 1));
    for (int32_t i = lo; i <= hi; ++i)
        x[static_cast<size_t>(i - lo)] = src->GetVal(i);
    const int32_t m = polyLeng / 2;
    const int32_t len = hi - lo + 1;
    const long double divisor = kind == Filter::Smooth ? SmoothDivisor(m) : DerivDivisor(m);
    for (int32_t c = m; c < len - m; ++c) {  // c is the 0-based centre
        long double sum = 0;
        if (kind == Filter::Smooth) {
            sum = SmoothWeight(m, 0) * x[static_cast<size_t>(c)];
            for (int32_t j = 1; j <= m; ++j)
                sum += SmoothWeight(m, j) * (x[static_cast<size_t>(c + j)] + x[static_cast<size_t>(c - j)]);
        } else {
            for (int32_t j = 1; j <= m; ++j)
                sum += j * (x[static_cast<size_t>(c + j)] - x[static_cast<size_t>(c - j)]);
        }
        dest->SetVal(c + 1, static_cast<double>(sum / divisor));
    }
    const double first = dest->GetVal(m + 1), last = dest->GetVal(len - m);
    for (int32_t i = 1; i <= m; ++i) {
        dest->SetVal(i, first);
        dest->SetVal(len - m + i, last);
    }
    dest->Changed();
}

}  // namespace

void PolynomialSmooth(const TVector* SourceVec, int32_t LoIx, int32_t HiIx, TVector* DestVec, int32_t PolyLeng)
{
    ApplyFilter(Filter::Smooth, SourceVec, LoIx, HiIx, DestVec, PolyLeng);
}

void FirstDeriv(const TVector* SourceVec, int32_t LoIx, int32_t HiIx, TVector* DestVec, int32_t PolyLeng)
{
    ApplyFilter(Filter::Deriv, SourceVec, LoIx, HiIx, DestVec, PolyLeng);
}

}  // namespace orv
