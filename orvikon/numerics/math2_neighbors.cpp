// Nearest neighbours, k-nearest-neighbour estimates, cluster centres by merging, Gaussian
// kernels and the Fisher quotient.
#include "orvikon/numerics/math2.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "orvikon/foundation/math1.h"
#include "orvikon/foundation/univconst.h"
#include "orvikon/numerics/math2_p.h"
#include "orvikon/numerics/matrix.h"
#include "orvikon/numerics/vector.h"

namespace orv {

namespace {

// Upper limit for K and the capacity of the arrays in NeighborList. A larger K is cut down to it,
// not refused.
constexpr int32_t kMaxNeighbors = 50;

// The K nearest so far, by ascending distance; empty places hold MaxReal and row 0.
class NeighborList {
public:
    // Clamping K gives the list at least one place and keeps all k_ places inside the fixed
    // arrays.
    explicit NeighborList(int32_t K) : k_(std::clamp(K, 1, kMaxNeighbors)) { Reset(); }
    void Reset()
    {
        dist_.fill(static_cast<double>(MaxReal));
        row_.fill(0);
    }
    // SortIntoArray puts the distance in its place and the row number follows to the same place,
    // so both arrays stay in step. A place of 0 or below leaves the rows as they are.
    void Offer(double Dist, int32_t Row)
    {
        const int32_t place = SortIntoArray(dist_.data(), k_, dnum, &Dist, true, true);
        if (place > 0) InsertIntoArray(row_.data(), k_, lnum, &Row, place);
    }
    int32_t Size() const { return k_; }
    // k counts from 1 to Size(), nearest first, and is not checked here.
    double Dist(int32_t k) const { return dist_[static_cast<size_t>(k - 1)]; }
    int32_t Row(int32_t k) const { return row_[static_cast<size_t>(k - 1)]; }

private:
    int32_t k_;
    std::array<double, kMaxNeighbors> dist_{};
    std::array<int32_t, kMaxNeighbors> row_{};
};

// Forces a row range into the matrix and into ascending order, so at least one row remains. With
// 10 rows, lo = 12 and hi = 3 become 10 and 3, then 3 and 10.
void ClampRows(const TMatrix& m, int32_t& lo, int32_t& hi)
{
    lo = std::clamp(lo, 1, m.NrRows());
    hi = std::clamp(hi, 1, m.NrRows());
    if (lo > hi) std::swap(lo, hi);
}

// Euclidean distance of rows i and j over all columns.
double RowDistance(const TMatrix& m, int32_t i, int32_t j)
{
    long double s = 0;
    for (int32_t c = 1; c <= m.NrCols(); ++c) {
        const long double d = static_cast<long double>(m.GetVal(c, i)) - m.GetVal(c, j);
        s += d * d;
    }
    return static_cast<double>(std::sqrt(s));
}

// Takes the squared distance and returns exp(-d2 / Width^2), without a factor 2 in the divisor. d2
// = 4 and Width = 2 give exp(-1), about 0.368. The exponent is capped at 20, so far points still
// get about 2e-9 and a sum of kernels does not become 0.
double GaussKernel(long double d2, double Width)
{
    if (d2 == 0) return 1;  // also for a zero width
    const long double q = d2 / (static_cast<long double>(Width) * Width);
    return static_cast<double>(std::exp(-std::min(20.0L, q)));
}

// The objects of a row range as a dense copy, one row per object, with their weights.
struct CenterWork {
    int32_t cols;
    std::vector<long double> x;  // object i (0-based), column c (0-based) at i * cols + c
    // Number of original objects merged into each cluster, 1 at the start.
    std::vector<long double> w;

    long double* Row(int32_t i) { return x.data() + static_cast<size_t>(i) * static_cast<size_t>(cols); }
    // The square is enough to find the closest pair, since the root does not change the order.
    // FindCenters takes the root only for the reported distance.
    long double Dist2(int32_t i, int32_t j)
    {
        const long double* a = Row(i);
        const long double* b = Row(j);
        long double s = 0;
        for (int32_t c = 0; c < cols; ++c)
            s += (a[c] - b[c]) * (a[c] - b[c]);
        return s;
    }
};

}  // namespace

// Squared difference of the means over the sum of the variances: means 5 and 2 with deviations 1
// and 2 give 9 / 5 = 1.8.
double CalcFishQ(double Mean1, double Mean2, double StdDev1, double StdDev2)
{
    long double s = static_cast<long double>(StdDev1) * StdDev1 + static_cast<long double>(StdDev2) * StdDev2;
    // The floor keeps the quotient finite when both deviations are 0; means that differ by 1 then
    // give 1000000.
    if (s < 0.000001L) s = 0.000001L;
    const long double d = static_cast<long double>(Mean1) - Mean2;
    return static_cast<double>(d * d / s);
}

// Each row is compared with every row of the range, itself included, so its own distance 0 counts
// as one of the K. With K = 3 and the nearest others at 2 and 4 the mean is (0 + 2 + 4) / 3 = 2,
// and K = 1 gives 0 for finite data. The work grows with the square of the range.
void MeanDistanceKNN(const TMatrix* DataMat, int32_t K, int32_t LoRow, int32_t HiRow, TVector* MeanDist)
{
    if (!DataMat || !MeanDist) return;
    ClampRows(*DataMat, LoRow, HiRow);
    // K never exceeds the objects of the range, so no empty place enters the mean.
    K = std::clamp(K, 1, std::min(kMaxNeighbors, HiRow - LoRow + 1));
    NeighborList list(K);
    for (int32_t i = LoRow; i <= HiRow; ++i) {
        // The list is reused, so the neighbours of the previous row must go first.
        list.Reset();
        for (int32_t j = LoRow; j <= HiRow; ++j)
            list.Offer(RowDistance(*DataMat, i, j), j);
        long double sum = 0;
        for (int32_t k = 1; k <= K; ++k)
            sum += list.Dist(k);
        // The result is stored under the row number of the matrix, not counted from LoRow.
        MeanDist->SetVal(i, static_cast<double>(sum / K));
    }
}

// Writes the K nearest rows of the range to NNMat, one per row: row number in column 1, distance
// in column 2. DistFunc takes precedence over Probe, which may then be null. Rows of NNMat after K
// are not written, and K below 1 writes nothing.
void FindNearestNeighbors(int32_t K, const TMatrix* DataMat, int32_t LoRow, int32_t HiRow, const TVector* Probe,
                          TMatrix* NNMat, const TKnnDistFunc& DistFunc)
{
    if (!DataMat || !NNMat || (!Probe && !DistFunc)) return;
    ClampRows(*DataMat, LoRow, HiRow);
    K = std::min({K, kMaxNeighbors, HiRow - LoRow + 1});
    if (K < 1) return;
    // Collecting more than K places does no harm: the list is sorted, and only its first K places
    // are read.
    NeighborList list(kMaxNeighbors);
    for (int32_t r = LoRow; r <= HiRow; ++r) {
        double d = 0;
        if (DistFunc) {
            d = DistFunc(r);
        } else {
            long double s = 0;
            // The probe sets the number of columns compared, so a probe with 3 elements uses
            // columns 1 to 3.
            for (int32_t c = 1; c <= Probe->NrElem(); ++c) {
                const long double e = static_cast<long double>(DataMat->GetVal(c, r)) - Probe->GetVal(c);
                s += e * e;
            }
            d = static_cast<double>(std::sqrt(s));
        }
        list.Offer(d, r);
    }
    for (int32_t k = 1; k <= K; ++k) {
        NNMat->SetVal(1, k, list.Row(k));
        NNMat->SetVal(2, k, list.Dist(k));
    }
}

// Predicts the target of Probe from its K nearest rows; row r of DataMat belongs to element r of
// TargetVec. MeanDist receives their mean distance. A null argument leaves both results unchanged.
void EstimateByKNN(const TMatrix* DataMat, const TVector* TargetVec, int32_t K, TKnnWMode WMode, double KernelFactor,
                   const TVector* Probe, double& Estimate, double& MeanDist)
{
    if (!DataMat || !TargetVec || !Probe) return;
    K = std::min({K, kMaxNeighbors, DataMat->NrRows()});
    TMatrix nn(2, K);  // raises for K below 1
    FindNearestNeighbors(K, DataMat, 1, DataMat->NrRows(), Probe, &nn);
    long double m = 0;
    for (int32_t k = 1; k <= K; ++k)
        m += nn.GetVal(2, k);
    m /= K;
    MeanDist = static_cast<double>(m);
    // Replaces the divisor only, after MeanDist has been reported as 0. All distances are then 0,
    // so the Gaussian weights are 1 and give the plain average.
    if (m == 0) m = 0.001L;
    // Row numbers travel through nn as doubles and are rounded back to an index here.
    const auto response = [&](int32_t k) -> long double {
        return TargetVec->GetVal(static_cast<int32_t>(std::nearbyint(nn.GetVal(1, k))));
    };
    switch (WMode) {
    // Distances are scaled by their mean, so KernelFactor does not depend on the units of the
    // data. With factor 1, distances 1 and 3 (mean 2) weigh exp(-0.25) = 0.779 and exp(-2.25) =
    // 0.105; targets 10 and 20 then give about 11.2.
    case kwmGauss: {
        long double sw = 0, swy = 0;
        for (int32_t k = 1; k <= K; ++k) {
            const long double q = nn.GetVal(2, k) * static_cast<long double>(KernelFactor) / m;
            const long double w = std::exp(-(q * q));
            sw += w;
            swy += w * response(k);
        }
        // All weights underflowed: the kernel has narrowed to the nearest neighbour.
        Estimate = static_cast<double>(sw > 0 ? swy / sw : response(1));
        break;
    }
    case kwmAverage: {
        long double s = 0;
        for (int32_t k = 1; k <= K; ++k)
            s += response(k);
        Estimate = static_cast<double>(s / K);
        break;
    }
    case kwmMedian: {
        TVector y(K);
        for (int32_t k = 1; k <= K; ++k)
            y.SetVal(k, static_cast<double>(response(k)));
        // If Quartiles reports failure, Estimate keeps the value the caller passed in.
        double q1 = 0, q2 = 0, q3 = 0;
        if (y.Quartiles(1, K, q1, q2, q3)) Estimate = q2;
        break;
    }
    }
}

// Starts with every row as its own cluster and merges the closest pair until NumCenters remain, or
// keeps all rows if there are no more than that. MeanDist becomes the mean distance from a centre
// to its nearest other centre. Each merge searches all pairs again, so the time grows roughly with
// the cube of the rows.
void FindCenters(const TMatrix* DataMat, int32_t LoRow, int32_t HiRow, int32_t NumCenters, TMatrix* Centers,
                 double& MeanDist)
{
    if (!DataMat || !Centers || NumCenters < 1) return;
    ClampRows(*DataMat, LoRow, HiRow);
    // The merging runs on a copy, so the caller's matrix keeps its values.
    const int32_t nObj = HiRow - LoRow + 1;
    CenterWork work{DataMat->NrCols(), {}, std::vector<long double>(static_cast<size_t>(nObj), 1.0L)};
    work.x.resize(static_cast<size_t>(nObj) * static_cast<size_t>(work.cols));
    for (int32_t i = 0; i < nObj; ++i)
        for (int32_t c = 0; c < work.cols; ++c)
            work.Row(i)[c] = DataMat->GetVal(c + 1, LoRow + i);

    // Clusters 0 to last are alive; whatever lies behind them in work is ignored.
    int32_t last = nObj - 1;
    while (last + 1 > NumCenters) {
        detail::AdvanceMath2Progress();
        long double best = std::numeric_limits<long double>::infinity();
        int32_t bi = -1, bj = -1;
        for (int32_t i = 0; i < last; ++i)
            for (int32_t j = i + 1; j <= last; ++j) {
                const long double d2 = work.Dist2(i, j);
                // The strict comparison keeps the first of equally close pairs and passes over
                // NaN.
                if (d2 < best) {
                    best = d2;
                    bi = i;
                    bj = j;
                }
            }
        if (bi >= 0) {
            long double* xi = work.Row(bi);
            const long double* xj = work.Row(bj);
            const long double wi = work.w[static_cast<size_t>(bi)];
            const long double wj = work.w[static_cast<size_t>(bj)];
            // Mean weighted by object counts: a cluster of 3 at 2 and a single object at 6 merge
            // to (3 * 2 + 1 * 6) / 4 = 3.
            for (int32_t c = 0; c < work.cols; ++c)
                xi[c] = (wi * xi[c] + wj * xj[c]) / (wi + wj);
            work.w[static_cast<size_t>(bi)] = wi + wj;
            // The last cluster fills the gap at bj, which must wait until bj has been merged. As
            // bi < bj <= last, the merged cluster is not the one cut off by the shrinking.
            std::copy_n(work.Row(last), work.cols, work.Row(bj));
            work.w[static_cast<size_t>(bj)] = work.w[static_cast<size_t>(last)];
        }
        // Without a comparable pair (NaN distances) the last cluster is dropped.
        --last;
    }

    const int32_t nCenters = last + 1;
    // Columns of Centers beyond the data columns are set to 0; rows after nCenters are not
    // written.
    for (int32_t k = 0; k < nCenters; ++k)
        for (int32_t c = 1; c <= Centers->NrCols(); ++c)
            Centers->SetVal(c, k + 1, c <= work.cols ? static_cast<double>(work.Row(k)[c - 1]) : 0.0);

    long double sum = 0;
    for (int32_t i = 0; i < nCenters; ++i) {
        long double nearest = std::numeric_limits<long double>::infinity();
        for (int32_t j = 0; j < nCenters; ++j)
            if (j != i) nearest = std::min(nearest, work.Dist2(i, j));
        // A single centre has no neighbour: its distance is the documented 1e5.
        sum += std::isinf(nearest) ? 1e5L : std::sqrt(nearest);
    }
    MeanDist = static_cast<double>(sum / nCenters);
}

// The length of Vec2 sets the number of elements compared, and a null vector gives 0. (0, 0) and
// (3, 4) with Width 5 give d2 = 25 and exp(-1).
double CalcGaussKernel(const TVector* Vec1, const TVector* Vec2, double Width)
{
    if (!Vec1 || !Vec2) return 0;
    long double d2 = 0;
    for (int32_t i = 1; i <= Vec2->NrElem(); ++i) {
        const long double e = static_cast<long double>(Vec1->GetVal(i)) - Vec2->GetVal(i);
        d2 += e * e;
    }
    return GaussKernel(d2, Width);
}

// Same kernel with one matrix row as the second point; the number of columns sets how many
// elements of Vec are read.
double CalcGaussKernelMat(const TVector* Vec, const TMatrix* Mat, int32_t Row, double Width)
{
    if (!Vec || !Mat) return 0;
    long double d2 = 0;
    for (int32_t c = 1; c <= Mat->NrCols(); ++c) {
        const long double e = static_cast<long double>(Vec->GetVal(c)) - Mat->GetVal(c, Row);
        d2 += e * e;
    }
    return GaussKernel(d2, Width);
}

}  // namespace orv
