// Math2: numerical methods on vectors and matrices: smoothing and derivatives of sampled
// data, the accumulating curve fitter with its cubic spline, and (in the sections below)
// the multivariate routines. All of Math2 raises EORVMath2Error.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "rtl/exception.h"
#include "rtl/object.h"

namespace orv {

class TMatrix;
class TVector;

class EORVMath2Error : public Exception {
public:
    using Exception::Exception;
};

// ---- Smoothing and derivatives ---------------------------------------------------------

// Savitzky-Golay smoothing of SourceVec[LoIx..HiIx] (clamped, exchanged when reversed)
// with a window of PolyLeng points (odd, 5..25) into DestVec[1..HiIx-LoIx+1]; the ends no
// window covers repeat the nearest computed value. SourceVec may be DestVec.
void PolynomialSmooth(const TVector* SourceVec, int32_t LoIx, int32_t HiIx, TVector* DestVec,
                      int32_t PolyLeng);
// The first derivative per index step of the same stretch, by the same windows.
void FirstDeriv(const TVector* SourceVec, int32_t LoIx, int32_t HiIx, TVector* DestVec,
                int32_t PolyLeng);

// ---- Curve fitter ----------------------------------------------------------------------

// Accumulating least-squares fitter: every pair entered updates running sums, from which
// each fit is computed without revisiting the pairs. The pairs are kept too (for removal
// and for the cubic spline through them).
class TCurveFit : public TObject {
public:
    TCurveFit();
    ~TCurveFit() override;
    TCurveFit(const TCurveFit&) = delete;
    TCurveFit& operator=(const TCurveFit&) = delete;

    void Init();
    void EnterStatValue(double X, double Y);
    // Removes pair Ix (1..NumData) and recomputes the sums from the remaining pairs.
    void RemoveStatValue(int32_t Ix);
    double GetDataX(int32_t Ix) const;
    double GetDataY(int32_t Ix) const;
    int32_t NumData() const { return numData_; }

    void CalcStatistics(int32_t& NumData, double& MeanX, double& MeanY, double& StdDevX,
                        double& StdDevY, double& MeanDiff, double& StdDevDiff, double& Rxy) const;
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
    // otherwise, nothing written). Writes no more than FitParams holds.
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
    void ExchangeDuringSort(TObject* Sender, uint8_t ExchgWhat, int32_t index1, int32_t index2,
                            int32_t first, int32_t last);

private:
    struct Sums;
    void Accumulate(double X, double Y);

    std::unique_ptr<Sums> sums_;
    int32_t numData_ = 0;
    bool natural1_ = true;
    bool naturalN_ = true;
    double y1Dash_ = 0;
    double yNDash_ = 0;
    std::unique_ptr<TVector> powerSums_;   // element k: sum of x^(k-1), k = 1..18
    std::unique_ptr<TVector> momentSums_;  // element k: sum of x^(k-1) y, k = 1..9
    std::unique_ptr<TVector> splineY2_;
    std::unique_ptr<TVector> splineX_;
    std::unique_ptr<TVector> splineY_;
    std::unique_ptr<TMatrix> data_;        // row i: x, y of pair i
    bool splineValid_ = false;
};

}  // namespace orv
