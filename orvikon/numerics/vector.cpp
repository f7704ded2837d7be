#include "orvikon/numerics/vector.h"

#include <cmath>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "orvikon/rtl/system.h"

namespace orv {

namespace {

constexpr int32_t kMaxHistogramBins = 500;

template <class E>
constexpr bool kIsInt = std::is_integral_v<E>;

// The integer vector's arithmetic wraps modulo 2^32 instead of overflowing.
template <class E>
E WrapAdd(E a, E b)
{
    if constexpr (kIsInt<E>)
        return static_cast<E>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
    else
        return a + b;
}

template <class E>
E WrapSub(E a, E b)
{
    if constexpr (kIsInt<E>)
        return static_cast<E>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
    else
        return a - b;
}

template <class E>
E WrapMul(E a, E b)
{
    if constexpr (kIsInt<E>)
        return static_cast<E>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
    else
        return a * b;
}

// Sum of a block: 80-bit for doubles, wrapping 32-bit for integers.
template <class E>
E SumOf(const E* a, int32_t n)
{
    if constexpr (kIsInt<E>) {
        uint32_t s = 0;
        for (int32_t i = 0; i < n; ++i)
            s += static_cast<uint32_t>(a[i]);
        return static_cast<E>(s);
    } else {
        long double s = 0;
        for (int32_t i = 0; i < n; ++i)
            s += a[i];
        return static_cast<E>(s);
    }
}

// The mean and the sums of the powers of the deviations from it. The values are taken
// relative to the first one (when finite), so that a large mean costs no digits of the
// deviations (an 80-bit mean of values near 1e9 is itself only good to 1e-10).
struct CentralSums {
    long double mean = 0;
    long double s1 = 0, s2 = 0, s3 = 0, s4 = 0;
};

template <class E>
CentralSums CentralSumsOf(const E* a, int32_t n)
{
    const long double shift = std::isfinite(static_cast<long double>(a[0])) ? a[0] : 0;
    long double shiftedSum = 0;
    for (int32_t i = 0; i < n; ++i)
        shiftedSum += a[i] - shift;
    const long double shiftedMean = shiftedSum / n;
    CentralSums c;
    c.mean = shift + shiftedMean;
    for (int32_t i = 0; i < n; ++i) {
        const long double x = (a[i] - shift) - shiftedMean;
        const long double x2 = x * x;
        c.s1 += x;
        c.s2 += x2;
        c.s3 += x2 * x;
        c.s4 += x2 * x2;
    }
    return c;
}

// Skewness and excess kurtosis: the third and fourth central moments over the sample
// standard deviation (n - 1) to the third and fourth power; 0 for 3 or fewer values. When
// the standard deviation is 0 (flat) they are the sums of the cubed and fourth powers of
// the deviations, 0 for equal values.
struct Moments {
    double skewness = 0;
    double kurtosis = 0;
    bool flat = false;
};

template <class E>
Moments MomentsOf(const E* a, int32_t n)
{
    Moments m;
    if (n <= 3) return m;
    const CentralSums d = CentralSumsOf(a, n);
    const long double sd = std::sqrt((d.s2 - d.s1 * d.s1 / n) / (n - 1));
    if (sd == 0) {
        m.skewness = static_cast<double>(d.s3);
        m.kurtosis = static_cast<double>(d.s4);
        m.flat = true;
        return m;
    }
    m.skewness = static_cast<double>(d.s3 / n / (sd * sd * sd));
    m.kurtosis = static_cast<double>(d.s4 / n / (sd * sd * sd * sd) - 3);
    return m;
}

// A sorted copy of a block (as doubles for TVector, as integers for TIntVector).
template <class E>
std::vector<E> SortedCopy(const E* a, int32_t n)
{
    std::vector<E> copy(a, a + n);
    SortArray(copy.data(), n, kIsInt<E> ? inum : dnum, true);
    return copy;
}

}  // namespace

namespace detail {

template <class E>
TVectorOf<E>::TVectorOf(int32_t N)
{
    if (N < 1) throw EORVVectorError("vector dimension zero or negative");
    try {
        data_.assign(static_cast<size_t>(N), E{});
    } catch (const std::bad_alloc&) {
        throw EORVVectorError("not enough memory on heap");
    } catch (const std::length_error&) {
        throw EORVVectorError("not enough memory on heap");
    }
}

template <class E>
TVectorOf<E>::~TVectorOf() = default;

template <class E>
bool TVectorOf<E>::Resize(int32_t N)
{
    if (N == NrElem()) return true;
    if (N < 1) return false;
    try {
        data_.resize(static_cast<size_t>(N), E{});  // keeps the old block when it throws
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    Changed();
    return true;
}

template <class E>
void TVectorOf<E>::Fill(E X)
{
    for (E& e : data_)
        e = X;
    Changed();
}

template <class E>
void TVectorOf<E>::Clear()
{
    Fill(E{});
}

template <class E>
void TVectorOf<E>::Clone(const TVectorOf* Source)
{
    if (Source == nullptr) return;
    (void)Resize(Source->NrElem());  // when memory runs out, what fits is copied
    for (int32_t i = 1; i <= Source->NrElem(); ++i)
        SetVal(i, Source->GetVal(i));
    Changed();
}

template <class E>
void TVectorOf<E>::CopyFrom(const TVectorOf* Source, int32_t First, int32_t Last, int32_t Dest)
{
    if (Source == nullptr) return;
    Source->ClampRange(First, Last);
    // Copying within one vector reads the values as they were before the first write,
    // so an overlapping move does not repeat elements.
    std::vector<E> snapshot;
    const E* src = Source->data_.data() + (First - 1);
    if (Source == this) {
        snapshot.assign(src, src + (Last - First + 1));
        src = snapshot.data();
    }
    for (int32_t i = First; i <= Last; ++i) {
        const int64_t target = int64_t{i} - First + Dest;
        if (target >= 1 && target <= NrElem()) SetVal(static_cast<int32_t>(target), src[i - First]);
    }
    Changed();
}

template <class E>
double TVectorOf<E>::CalcVecLeng() const noexcept
{
    long double ss = 0;
    for (E e : data_)
        ss += static_cast<long double>(e) * e;
    return static_cast<double>(std::sqrt(ss));
}

template <class E>
E TVectorOf<E>::DotProduct(const TVectorOf* V) const
{
    if (V == nullptr) return E{};
    if (V->NrElem() != NrElem()) throw EORVVectorError("vectors have different dimensions");
    if constexpr (kIsInt<E>) {
        E s = 0;
        for (size_t i = 0; i < data_.size(); ++i)
            s = WrapAdd(s, WrapMul(data_[i], V->data_[i]));
        return s;
    } else {
        long double s = 0;
        for (size_t i = 0; i < data_.size(); ++i)
            s += static_cast<long double>(data_[i]) * V->data_[i];
        return static_cast<E>(s);
    }
}

template <class E>
template <class Op>
void TVectorOf<E>::CombineWith(const TVectorOf* V, Op op)
{
    if (V == nullptr) return;
    if (V->NrElem() != NrElem()) throw EORVVectorError("vectors have different dimensions");
    for (size_t i = 0; i < data_.size(); ++i)
        data_[i] = op(data_[i], V->data_[i]);
    Changed();
}

template <class E>
void TVectorOf<E>::Add(const TVectorOf* V)
{
    CombineWith(V, WrapAdd<E>);
}

template <class E>
void TVectorOf<E>::Subtract(const TVectorOf* V)
{
    CombineWith(V, WrapSub<E>);
}

template <class E>
void TVectorOf<E>::SMult(E X)
{
    for (E& e : data_)
        e = WrapMul(e, X);
    Changed();
}

template <class E>
void TVectorOf<E>::ClampRange(int32_t& First, int32_t& Last) const noexcept
{
    auto clamp = [n = NrElem()](int32_t i) { return i < 1 ? 1 : (i > n ? n : i); };
    First = clamp(First);
    Last = clamp(Last);
    if (First > Last) std::swap(First, Last);
}

template <class E>
void TVectorOf<E>::MinMax(int32_t First, int32_t Last, E& Min, E& Max) const noexcept
{
    ClampRange(First, Last);
    // From the range's first element, so that values beyond +-1.7e308 (or the integer
    // limits) are found too.
    Min = Max = GetVal(First);
    for (int32_t i = First + 1; i <= Last; ++i) {
        const E x = data_[static_cast<size_t>(i - 1)];
        if (x < Min) Min = x;
        if (x > Max) Max = x;
    }
}

template <class E>
E TVectorOf<E>::Sum(int32_t First, int32_t Last) const noexcept
{
    ClampRange(First, Last);
    return SumOf(data_.data() + (First - 1), Last - First + 1);
}

template <class E>
void TVectorOf<E>::MeanVar(int32_t First, int32_t Last, double& Mean, double& Variance) const noexcept
{
    ClampRange(First, Last);
    const int32_t n = Last - First + 1;
    // From the deviations, so that a large mean does not cancel the variance away as the
    // plain SS - S^2/n would.
    const CentralSums d = CentralSumsOf(data_.data() + (First - 1), n);
    Mean = static_cast<double>(d.mean);
    Variance = n < 2 ? 1.0 : static_cast<double>((d.s2 - d.s1 * d.s1 / n) / (n - 1));
}

template <class E>
double TVectorOf<E>::GeometricMean(int32_t First, int32_t Last) const
{
    ClampRange(First, Last);
    bool zeroSeen = false;
    long double lnSum = 0;
    for (int32_t i = First; i <= Last; ++i) {
        const E x = data_[static_cast<size_t>(i - 1)];
        if (x < 0) throw EORVVectorError("negative argument passed to GeometricMean");
        if (x == 0)
            zeroSeen = true;
        else
            lnSum += std::log(static_cast<long double>(x));
    }
    if (zeroSeen) return 0;
    return static_cast<double>(std::exp(lnSum / (Last - First + 1)));
}

template <class E>
double TVectorOf<E>::HarmonicMean(int32_t First, int32_t Last) const
{
    ClampRange(First, Last);
    long double invSum = 0;
    for (int32_t i = First; i <= Last; ++i) {
        const E x = data_[static_cast<size_t>(i - 1)];
        if (!(x > 0)) throw EORVVectorError("negative or zero argument passed to HarmonicMean");
        invSum += 1 / static_cast<long double>(x);
    }
    return static_cast<double>((Last - First + 1) / invSum);
}

template <class E>
void TVectorOf<E>::SkewKurtIntern(int32_t First, int32_t Last, double& Skewness, double& Kurtosis,
                                  int32_t& N) const noexcept
{
    ClampRange(First, Last);
    N = Last - First + 1;
    const Moments m = MomentsOf(data_.data() + (First - 1), N);
    Skewness = m.skewness;
    Kurtosis = m.kurtosis;
}

template <class E>
void TVectorOf<E>::SkewKurt(int32_t First, int32_t Last, double& Skewness, double& Kurtosis) const noexcept
{
    int32_t n = 0;
    SkewKurtIntern(First, Last, Skewness, Kurtosis, n);
}

template <class E>
void TVectorOf<E>::SkewKurtSample(int32_t First, int32_t Last, double& Skewness, double& Kurtosis) const noexcept
{
    ClampRange(First, Last);
    const int32_t n = Last - First + 1;
    const Moments m = MomentsOf(data_.data() + (First - 1), n);
    Skewness = 0;
    Kurtosis = 0;
    // Fewer than 4 values, or all equal: the correction of a kurtosis that is not defined
    // would turn the 0 into a large number, so both stay 0.
    if (n < 4 || m.flat) return;
    const long double N = n;
    Kurtosis = static_cast<double>((m.kurtosis + 3) * N * N * (N + 1) / ((N - 1) * (N - 2) * (N - 3)) -
                                   3 * (N - 1) * (N - 1) / ((N - 2) * (N - 3)));
    Skewness = static_cast<double>(N * N * m.skewness / ((N - 1) * (N - 2)));
}

template <class E>
bool TVectorOf<E>::Quartiles(int32_t First, int32_t Last, double& Q1, double& Q2, double& Q3) const
{
    Q1 = Q2 = Q3 = 0;
    ClampRange(First, Last);
    const int32_t n = Last - First + 1;
    std::vector<E> a;
    try {
        a = SortedCopy(data_.data() + (First - 1), n);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (n < 2) {
        Q1 = Q2 = Q3 = static_cast<double>(a[0]);
        return true;
    }
    const int64_t p = n - 1;
    double* q[3] = {&Q1, &Q2, &Q3};
    for (int64_t k = 1; k <= 3; ++k) {
        const int64_t m = k * p;
        const auto i = static_cast<size_t>(m / 4);  // 0-based place of a[m div 4 + 1]
        // The quarter step first, then its multiple; integer differences in 64 bits.
        long double diff = 0;
        if constexpr (kIsInt<E>)
            diff = static_cast<long double>(int64_t{a[i + 1]} - int64_t{a[i]});
        else
            diff = static_cast<long double>(a[i + 1]) - a[i];
        const long double step = diff / 4;
        *q[k - 1] = static_cast<double>(static_cast<long double>(a[i]) + (m % 4) * step);
    }
    return true;
}

template <class E>
double TVectorOf<E>::Percentile(double Prob, int32_t First, int32_t Last) const
{
    if (std::isnan(Prob)) return Prob;
    Prob = Prob < 0 ? 0 : (Prob > 100 ? 100 : Prob);
    ClampRange(First, Last);
    const int32_t n = Last - First + 1;
    std::vector<E> a;
    try {
        a = SortedCopy(data_.data() + (First - 1), n);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    if (n == 1) return static_cast<double>(a[0]);
    // k from the truncated place, so that the percentile never falls as Prob grows.
    const long double place = static_cast<long double>(n) * Prob / 100;
    const auto k = static_cast<int32_t>(place);  // 0..n
    const long double f = place - k;
    auto at = [&a](int32_t i) { return static_cast<long double>(a[static_cast<size_t>(i - 1)]); };
    if (k < 1) return static_cast<double>(at(1) - (at(2) - at(1)) * (1 - f));
    if (k < n) return static_cast<double>(at(k) + (at(k + 1) - at(k)) * f);
    return static_cast<double>(at(n));
}

template <class E>
void TVectorOf<E>::SortExchange(uint8_t ExchgWhat, int32_t index1, int32_t index2, int32_t first, int32_t last)
{
    if (OnSortExchange) OnSortExchange(this, ExchgWhat, index1, index2, first, last);
}

template class TVectorOf<double>;
template class TVectorOf<int32_t>;

}  // namespace detail

void TVector::SetVecLeng(double L)
{
    const double length = CalcVecLeng();
    if (length == 0) throw EORVVectorError("vector has zero length");
    const long double factor = static_cast<long double>(L) / length;
    double* a = Elems();
    for (int32_t i = 0; i < NrElem(); ++i)
        a[i] = static_cast<double>(a[i] * factor);
    Changed();
}

void TVector::SortElems(bool Ascending, int32_t First, int32_t Last)
{
    ClampRange(First, Last);
    if (Last - First < 1) return;
    double* a = Elems();  // a[i - 1] is element i
    auto orderPair = [this, a, Ascending](int32_t i, int32_t j) {
        double& x = a[i - 1];
        double& y = a[j - 1];
        const bool outOfOrder = Ascending ? x > y : x < y;
        if (outOfOrder) {
            std::swap(x, y);
            SortExchange(0, i, j, 0, 0);
        }
        return outOfOrder;
    };
    CombSort(First, Last, Last - First, orderPair, [] {});
    Changed();
}

bool TVector::Histogram(int32_t First, int32_t Last, double FirstBin, double LastBin, double BinWidth,
                        TIntVector* Histo, int32_t& Underflow, int32_t& Overflow, int32_t& MaxCount) const
{
    if (Histo == nullptr || !(BinWidth > 0)) return false;
    const long double width = BinWidth;
    const long double bins = std::fabs(static_cast<long double>(LastBin) - FirstBin) / width;
    if (!(bins < kMaxHistogramBins + 1))  // also refuses NaN and infinite spans
        return false;
    const auto nBins = static_cast<int32_t>(Round(bins));  // halves to even
    if (nBins < 1 || nBins > kMaxHistogramBins) return false;
    if (nBins != Histo->NrElem()) (void)Histo->Resize(nBins);
    Histo->Clear();
    Underflow = Overflow = MaxCount = 0;
    const long double overflowFrom = LastBin + width;
    for (int64_t i = First; i <= Last; ++i) {
        const double x = GetVal(static_cast<int32_t>(i));
        if (x < FirstBin) {
            ++Underflow;
            continue;
        }
        // From LastBin + BinWidth on, a NaN, and the band between the last full bin and
        // LastBin + BinWidth (which no bin holds) all count as overflow.
        if (!(x < overflowFrom)) {
            ++Overflow;
            continue;
        }
        const auto k = static_cast<int32_t>((x - static_cast<long double>(FirstBin)) / width) + 1;
        if (k > nBins) {
            ++Overflow;
            continue;
        }
        const int32_t count = Histo->GetVal(k) + 1;
        Histo->SetVal(k, count);
        if (count > MaxCount) MaxCount = count;
    }
    return true;
}

}  // namespace orv
