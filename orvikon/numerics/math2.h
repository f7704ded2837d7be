// Math2: numerical methods on vectors and matrices: smoothing and derivatives of sampled
// data, the accumulating curve fitter with its cubic spline, and (in the sections below)
// the multivariate routines. All of Math2 raises EORVMath2Error.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "orvikon/rtl/exception.h"
#include "orvikon/rtl/object.h"

namespace orv {

class TMatrix;
class TIntMatrix;
class TVector;
enum TDistMode : uint8_t;  // numerics/matrix.h

class EORVMath2Error : public Exception {
public:
    using Exception::Exception;
};

// ---- Smoothing and derivatives ---------------------------------------------------------

// Savitzky-Golay smoothing of SourceVec[LoIx..HiIx] (clamped, exchanged when reversed)
// with a window of PolyLeng points (odd, 5..25) into DestVec[1..HiIx-LoIx+1]; the ends no
// window covers repeat the nearest computed value. SourceVec may be DestVec.
void PolynomialSmooth(const TVector* SourceVec, int32_t LoIx, int32_t HiIx, TVector* DestVec, int32_t PolyLeng);
// The first derivative per index step of the same stretch, by the same windows.
void FirstDeriv(const TVector* SourceVec, int32_t LoIx, int32_t HiIx, TVector* DestVec, int32_t PolyLeng);

// ---- Curve fitter ----------------------------------------------------------------------

// Accumulating least-squares fitter: every pair entered updates running sums, from which
// each fit is computed without revisiting the pairs. The sums are taken about the first
// pair, so that a large common offset of the data costs no precision. The pairs are kept
// too (for removal and for the cubic spline through them).
class TCurveFit : public TObject {
public:
    TCurveFit();
    ~TCurveFit() override;
    TCurveFit(const TCurveFit&) = delete;
    TCurveFit& operator=(const TCurveFit&) = delete;

    void Init();
    void EnterStatValue(double X, double Y);
    // Removes pair Ix (1..NumData) and takes it out of the sums, which then hold what the
    // remaining pairs alone would give.
    void RemoveStatValue(int32_t Ix);
    double GetDataX(int32_t Ix) const;
    double GetDataY(int32_t Ix) const;
    int32_t NumData() const { return numData_; }

    void CalcStatistics(int32_t& NumData, double& MeanX, double& MeanY, double& StdDevX, double& StdDevY,
                        double& MeanDiff, double& StdDevDiff, double& Rxy) const;
    double GetMeanX() const;
    double GetMeanY() const;
    double GetMeanDiff() const;
    double GetStdDevX() const;
    double GetStdDevY() const;
    double GetStdDevDiff() const;
    double GetRxy() const;

    // The fits; every output starts at 0 (K2 of the Gaussian at MaxReal), which is also
    // the result with too few pairs or a zero denominator.
    void CalcLinFit(double& K, double& D, double& FitQual) const;
    void CalcParabolFit(double& K0, double& K1, double& K2, double& FitQual) const;
    // y = sum FitParams[k] x^k, k = 0..PolyOrder (at most 8 and below NumData; false
    // otherwise, nothing written). Writes no more than FitParams holds. Pairs that do not
    // determine the polynomial (too few distinct x) give false with zeros and FitQual 0.
    [[nodiscard]] bool CalcPolyFit(uint8_t PolyOrder, std::span<double> FitParams, double& FitQual) const;
    void CalcGaussFit(double& K0, double& K1, double& K2, double& FitQual) const;
    void CalcReciLinFit(double& K0, double& K1, double& FitQual) const;
    void CalcHyperbolFit(double& K0, double& K1, double& FitQual) const;
    void CalcLogFit(double& K0, double& K1, double& FitQual) const;

    // ---- Cubic spline through the pairs ----
    bool Natural1() const { return natural1_; }
    void SetNatural1(bool Value);
    bool NaturalN() const { return naturalN_; }
    void SetNaturalN(bool Value);
    double Y1Dash() const { return y1Dash_; }
    void SetY1Dash(double Value);
    double YNDash() const { return yNDash_; }
    void SetYNDash(double Value);
    // Sorts the pairs by x and solves for the second derivatives. No pairs raise
    // EORVVectorError; two equal x values raise EORVMath2Error.
    void PrepareSpline();
    // The spline's value at X (the end cubics extrapolate); prepares it when needed.
    double CubicSpline(double X);
    // Keeps the sorted y values in step while the sorted x values are sorted.
    void ExchangeDuringSort(TObject* Sender, uint8_t ExchgWhat, int32_t index1, int32_t index2, int32_t first,
                            int32_t last);

private:
    struct Sums;
    // Adds the pair's terms to the sums, or with Sign -1 takes them out.
    void Accumulate(double X, double Y, int Sign = 1);

    std::unique_ptr<Sums> sums_;
    int32_t numData_ = 0;
    bool natural1_ = true;
    bool naturalN_ = true;
    double y1Dash_ = 0;
    double yNDash_ = 0;
    std::unique_ptr<TVector> splineY2_;
    std::unique_ptr<TVector> splineX_;
    std::unique_ptr<TVector> splineY_;
    std::vector<double> dataX_, dataY_;  // pair i at i - 1
    bool splineValid_ = false;
};

// =======================================================================================
// Multivariate analysis (numerics/math2_eigen.cpp, math2_neighbors.cpp, math2_cluster.cpp,
// math2_svd.cpp). A data matrix holds the variables in its columns and the objects in its
// rows; ranges come column range first (LoCol, HiCol, LoRow, HiRow) and are clamped to the
// matrix. The long routines advance ProcStat and call MathFeedBackProc (foundation/math1.h);
// the covariance and eigen routines also stop when the host sets AbortMathProc.
// =======================================================================================

// ---- Covariance, eigenvectors and principal components ---------------------------------

// The n x n matrix of the variables LoCol..HiCol over the objects LoRow..HiRow into the
// top-left block of CovarMat: Mode 0 cross products, 1 covariances, 2 correlations (each
// divided by m - 1; other modes write 0). False, nothing written, for a CovarMat smaller
// than n x n or fewer than 2 objects; false after an abort (the rows done are written).
// HiCol below LoCol raises EORVVectorError.
[[nodiscard]] bool CalcCovar(const TMatrix* DataMat, TMatrix* CovarMat, int32_t LoCol, int32_t HiCol, int32_t LoRow,
                             int32_t HiRow, int32_t Mode);
// Eigenvalues and eigenvectors of the symmetric Mat (n = its column count, at most 10000)
// by the cyclic Jacobi method into the process-wide eigen store. Mat's elements above the
// diagonal are rotated towards 0. False for n above 10000 (nothing changed), when the
// store cannot be allocated (store not valid), after 100 sweeps without convergence or on
// abort (the store then holds the values reached).
[[nodiscard]] bool CalcEigVec(TMatrix* Mat);
// Comp 0: eigenvalue EigNum; Comp 1..n: component Comp of eigenvector EigNum; 0 for
// anything outside the store or when it holds no result.
double GetEigenResult(int32_t EigNum, int32_t Comp);
// n of the last analysis (kept after RemoveEigenMatrix; 0 before any).
int32_t GetEigenSize();
// Releases the eigen store.
void RemoveEigenMatrix();
// CalcCovar(Mode) then CalcEigVec; the eigenvalues become shares of the sum of their
// absolute values, ordered from the largest positive one (the vectors move along).
// HiCol below LoCol raises EORVMatrixError.
[[nodiscard]] bool CalcPrincComp(const TMatrix* DataMat, int32_t LoCol, int32_t HiCol, int32_t LoRow, int32_t HiRow,
                                 int32_t Mode);
// Math2's start-up work: the eigen store holds no result.
void Math2Startup();

// ---- Nearest neighbours and cluster centres --------------------------------------------

// Weighting of the neighbours' responses in EstimateByKNN.
enum TKnnWMode : uint8_t { kwmGauss, kwmAverage, kwmMedian };
// A host's distance of row Row to the probe.
using TKnnDistFunc = std::function<double(int32_t Row)>;

// (Mean1 - Mean2)^2 / (StdDev1^2 + StdDev2^2), the denominator at least 1e-6.
double CalcFishQ(double Mean1, double Mean2, double StdDev1, double StdDev2);
// For every object i of LoRow..HiRow: MeanDist[i] := the mean of its K smallest Euclidean
// distances to the objects of the range, its own 0 included. K := min(K, 50, objects).
void MeanDistanceKNN(const TMatrix* DataMat, int32_t K, int32_t LoRow, int32_t HiRow, TVector* MeanDist);
// The K (at most 50 and the objects in the range) nearest rows of LoRow..HiRow to Probe:
// row k of NNMat gets the row number (column 1) and the distance (column 2) of the k-th.
// DistFunc, when given, replaces the Euclidean distance over the probe's elements.
void FindNearestNeighbors(int32_t K, const TMatrix* DataMat, int32_t LoRow, int32_t HiRow, const TVector* Probe,
                          TMatrix* NNMat, const TKnnDistFunc& DistFunc = nullptr);
// The response of Probe estimated from TargetVec (element i for row i) at its K nearest
// rows of DataMat, K := min(K, 50, rows); MeanDist := their mean distance. K below 1 raises
// EORVMatrixError. A Gaussian whose weights all underflow gives the nearest response.
void EstimateByKNN(const TMatrix* DataMat, const TVector* TargetVec, int32_t K, TKnnWMode WMode, double KernelFactor,
                   const TVector* Probe, double& Estimate, double& MeanDist);
// Reduces the objects LoRow..HiRow to NumCenters weighted centres by merging the closest
// pair, into rows 1..NumCenters of Centers (as many columns as Centers has); MeanDist := the
// mean distance of each centre to its nearest other one (1e5 for a single centre). Works on
// a copy: DataMat is not changed. NumCenters below 1 changes nothing.
void FindCenters(const TMatrix* DataMat, int32_t LoRow, int32_t HiRow, int32_t NumCenters, TMatrix* Centers,
                 double& MeanDist);
// exp(-min(20, d^2 / Width^2)), d^2 over the elements of Vec2 (1 for d = 0).
double CalcGaussKernel(const TVector* Vec1, const TVector* Vec2, double Width);
// The same between Vec and row Row of Mat, over Mat's columns.
double CalcGaussKernelMat(const TVector* Vec, const TMatrix* Mat, int32_t Row, double Width);

// ---- Singular value decomposition, linear solve, regression, great circle --------------

// A (m x n) = U diag(W) V^T by Golub-Reinsch: A becomes U, W (n) the singular values
// (unsorted, non-negative), V (n x n) the right singular vectors. False when a value did
// not converge in 30 iterations (the decomposition is still completed). ProcStat += 4n.
[[nodiscard]] bool SingValDecomp(TMatrix* A, TMatrix* V, TVector* W);
// X := the solution of A X = B from U, W, V, leaving out the directions with W[j] = 0;
// DX (when given) := the standard deviations of X for unit errors of B. Always true.
bool SingValEquSolve(const TMatrix* U, const TMatrix* V, const TVector* W, const TVector* B, TVector* X, TVector* DX);
// Least-squares Coeff of Y ~ X Coeff (no constant term added), singular values below 1e-8
// times the largest left out; DeltaCoeff := their standard deviations. X becomes U. False
// (Coeff unchanged) when the decomposition did not converge.
[[nodiscard]] bool MultiLinReg(TMatrix* X, const TVector* Y, TVector* Coeff, TVector* DeltaCoeff);
// The great-circle distance of two points given in degrees, in the unit of Radius.
double SphereGreatCircleDist(double Radius, double Lat1, double Long1, double Lat2, double Long2);

// ---- Agglomerative clustering ----------------------------------------------------------

// The Lance-Williams update of the merged cluster's distances.
enum TClusterMethod : uint8_t { cmSingleLink, cmCompleteLink, cmWard, cmAvgLink, cmFlexLink };

// Hierarchical clustering of Data's rows on their CalcDistMat distances (Jaccard
// similarities s are clustered as 1 - s). Merge s (1..n-1) joins the clusters in columns 1
// and 2 of row s of ClustRes into cluster n + s (column 3) at distance ClustDist[s];
// DendroX[c] is the horizontal place of cluster c in the dendrogram (leaves 1..n). Equal
// distances merge the pair with the lower rows first; NaN counts as +infinity. FlexAlpha
// is limited to 0.5..1. The outputs are resized as needed (one object: no merges, DendroX
// = (1)). Returns 0, or CalcDistMat's non-zero code with the outputs untouched.
int32_t AgglomClustering(const TMatrix* Data, TDistMode DistMode, TClusterMethod Method, double FlexAlpha,
                         TIntMatrix* ClustRes, TVector* ClustDist, TVector* DendroX);

}  // namespace orv
