// Vector: one-dimensional arrays with indices from 1, TVector of doubles and TIntVector of
// 32-bit integers, with descriptive statistics over index ranges, elementwise arithmetic,
// sorting and histograms. Reading outside 1..NrElem gives 0, writing there is ignored; index
// ranges are clamped to 1..NrElem and exchanged when reversed.
#pragma once

#include <cstdint>
#include <vector>

#include "orvikon/foundation/math1.h"
#include "orvikon/rtl/exception.h"
#include "orvikon/rtl/object.h"

namespace orv {

// Raised for bad dimensions, failed allocations and arguments outside a mean's domain.
class EORVVectorError : public Exception {
public:
    using Exception::Exception;
};

namespace detail {

// The design both vector classes share, for the element type E.
template <class E>
class TVectorOf : public TObject {
public:
    // N elements, all 0. N < 1 raises "vector dimension zero or negative".
    explicit TVectorOf(int32_t N);
    ~TVectorOf() override;
    TVectorOf(const TVectorOf&) = delete;
    TVectorOf& operator=(const TVectorOf&) = delete;

    int32_t NrElem() const noexcept { return static_cast<int32_t>(data_.size()); }

    // False and no change for N < 1 or when memory runs out; OnChange when the length changed.
    [[nodiscard]] bool Resize(int32_t N);
    // Inline: the element paths are the inner loops of callers.
    E GetVal(int32_t Ix) const noexcept
    {
        if (Ix < 1 || Ix > NrElem()) return E{};
        return data_[static_cast<size_t>(Ix - 1)];
    }
    void SetVal(int32_t Ix, E X)
    {
        if (Ix < 1 || Ix > NrElem()) return;
        data_[static_cast<size_t>(Ix - 1)] = X;
        Changed();
    }
    void Fill(E X);
    void Clear();
    // Takes Source's length and elements; nothing for a null Source.
    void Clone(const TVectorOf* Source);
    // Source elements First..Last to Dest, Dest + 1, ...; targets outside are dropped.
    void CopyFrom(const TVectorOf* Source, int32_t First, int32_t Last, int32_t Dest);

    double CalcVecLeng() const noexcept;
    // Sum of the products of corresponding elements; 0 for a null V; another length raises.
    E DotProduct(const TVectorOf* V) const;
    void Add(const TVectorOf* V);
    void Subtract(const TVectorOf* V);
    void SMult(E X);

    void MinMax(int32_t First, int32_t Last, E& Min, E& Max) const noexcept;
    E Sum(int32_t First, int32_t Last) const noexcept;
    // Variance with n - 1; 1.0 for a single element.
    void MeanVar(int32_t First, int32_t Last, double& Mean, double& Variance) const noexcept;
    double GeometricMean(int32_t First, int32_t Last) const;
    double HarmonicMean(int32_t First, int32_t Last) const;
    // Moments about the mean scaled by the sample standard deviation; 0 for 3 or fewer.
    void SkewKurt(int32_t First, int32_t Last, double& Skewness, double& Kurtosis) const noexcept;
    // Sample-corrected skewness and excess kurtosis; 0 for 3 or fewer elements.
    void SkewKurtSample(int32_t First, int32_t Last, double& Skewness, double& Kurtosis) const noexcept;
    void SkewKurtIntern(int32_t First, int32_t Last, double& Skewness, double& Kurtosis, int32_t& N) const noexcept;
    // False when the work copy cannot be allocated (the quartiles are then 0).
    [[nodiscard]] bool Quartiles(int32_t First, int32_t Last, double& Q1, double& Q2, double& Q3) const;
    // Prob in percent, limited to 0..100; below the first step it extrapolates.
    double Percentile(double Prob, int32_t First, int32_t Last) const;

    // Fires OnChange(this) when assigned.
    void Changed()
    {
        if (OnChange) OnChange(this);
    }
    // Fires OnSortExchange(this, ...) when assigned.
    void SortExchange(uint8_t ExchgWhat, int32_t index1, int32_t index2, int32_t first, int32_t last);

    TNotifyEvent OnChange;
    TSortExchgEvent OnSortExchange;

protected:
    // Clamps First and Last to 1..NrElem and puts them in order.
    void ClampRange(int32_t& First, int32_t& Last) const noexcept;
    E* Elems() noexcept { return data_.data(); }

private:
    // Element i := op(element i, V's element i); another length raises.
    template <class Op>
    void CombineWith(const TVectorOf* V, Op op);

    std::vector<E> data_;  // element i at data_[i - 1]
};

extern template class TVectorOf<double>;
extern template class TVectorOf<int32_t>;

}  // namespace detail

class TIntVector;

// A vector of 64-bit floating-point values.
class TVector : public detail::TVectorOf<double> {
public:
    using TVectorOf::TVectorOf;

    // Scales the vector to Euclidean length L; a vector of length 0 raises.
    void SetVecLeng(double L);
    // Comb sort of the range; fires OnSortExchange(this, 0, i, j, 0, 0) for every exchange
    // and OnChange once at the end (nothing for a range of one element).
    void SortElems(bool Ascending, int32_t First, int32_t Last);
    // Counts elements First..Last (not clamped; outside indices count as 0) into the bins
    // of width BinWidth from FirstBin, resizing Histo to the number of bins. False and no
    // change for a null Histo, a width that is not positive, or fewer than 1 or more than
    // 500 bins. Values from the end of the last bin on count as Overflow.
    [[nodiscard]] bool Histogram(int32_t First, int32_t Last, double FirstBin, double LastBin, double BinWidth,
                                 TIntVector* Histo, int32_t& Underflow, int32_t& Overflow, int32_t& MaxCount) const;
};

// A vector of 32-bit signed integers; its integer arithmetic wraps modulo 2^32.
class TIntVector : public detail::TVectorOf<int32_t> {
public:
    using TVectorOf::TVectorOf;
};

}  // namespace orv
