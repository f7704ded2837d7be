// Fourier: the FFT component. TFastFourier holds one block of N complex samples (N a power of
// two) and transforms it in place with a radix-2 FFT after multiplying the samples by an
// optional weighting window; the host then reads power, magnitude, phase, Fourier-series
// coefficients, band RMS and line frequencies from the same buffer.
//
//   TFastFourier fft(nullptr);
//   fft.SetSpectrumSize(1024);
//   for (int i = 1; i <= 1024; ++i) fft.SetRealVal(i, x[i - 1]);
//   fft.SetWeightingWindow(fwHamming);
//   fft.Transform();
//   double a = fft.GetMagnitude(10), f = fft.FreqOfLine(10, dt);
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "orvikon/framework/component.h"
#include "orvikon/rtl/exception.h"

namespace orv {

// Raised for a size that is not a power of two from 1 to 2^23 ("FFT data length must be
// power of 2") and for a failed allocation ("not enough memory on heap").
class EQubrinError : public Exception {
public:
    using Exception::Exception;
};

// Weighting window applied by Transform.
enum TFastFourierWgtWin : uint8_t { fwRectangle, fwTriangle, fwCos2, fwGauss, fwHamming, fwBlackman };

inline constexpr std::array<std::string_view, 6> TFastFourierWgtWinNames = {
    "fwRectangle", "fwTriangle", "fwCos2", "fwGauss", "fwHamming", "fwBlackman"};

// Samples are numbered 1..N (the value accessors); spectrum lines 0..N div 2, line k being
// sample k+1 and its mirror line N-k sample N-k+1. Indices outside their ranges read 0 and
// are ignored on writing.
class TFastFourier : public TComponent {
public:
    static constexpr int32_t MaxSpectrumSize = 8388608;  // 2^23

    // 256 zero samples, rectangle window.
    explicit TFastFourier(TComponent* AOwner);
    ~TFastFourier() override;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

    // Published, no declared default (256 after construction). Every call, also with the
    // current size, replaces the buffer by a zero-filled one. A size that is not a power of
    // two from 1 to 2^23 raises EQubrinError and changes nothing. A failed allocation raises
    // EQubrinError and leaves the component without a buffer (SpectrumSize then holds the
    // refused size); a later call tries again.
    int32_t SpectrumSize() const { return numData_; }
    void SetSpectrumSize(int32_t N);
    // Published, no declared default (fwRectangle after construction). Takes effect at the
    // next Transform; ignored while there is no buffer.
    TFastFourierWgtWin WeightingWindow() const { return window_; }
    void SetWeightingWindow(TFastFourierWgtWin W);

    // False only after a failed allocation.
    bool HasBuffer() const { return data_ != nullptr; }

    // Sample i (1..N).
    double GetRealVal(int32_t i) const;
    double GetImagVal(int32_t i) const;
    void SetRealVal(int32_t i, double v);
    void SetImagVal(int32_t i, double v);
    void Clear();
    void ClearReal();
    void ClearImag();

    // Weights the samples in place by the window, then DoFFT(+1). The weighting is not
    // undone; a second Transform weights the spectrum again.
    void Transform();
    // DoFFT(-1): no window.
    void InverseTransform();
    // In-place transform. Direction +1 computes X(k) = sum x(j) e^{+2 pi i jk/N} (positive
    // exponent, unscaled); Direction -1 computes x(j) = (1/N) sum X(k) e^{-2 pi i jk/N}.
    void DoFFT(int32_t Direction);

    // Spectrum queries for line k (0 outside the line's range; see the unit's notes).
    double GetPowerSpec(int32_t k) const;
    double GetMagnitude(int32_t k) const;
    // ArcTan(im/re) of line k alone, in (-pi/2, pi/2); +-pi/2 when re is 0; line 0 gives 0.
    double GetPhase(int32_t k) const;
    double GetFSerSin(int32_t k) const;
    double GetFSerCos(int32_t k) const;
    // Over the lines k1..k2, clamped to 0..N div 2 and put in order.
    double RMS(int32_t k1, int32_t k2) const;
    // k/(SampleInterval*N) for lines 1..N div 2, else 0. SampleInterval 0 gives the IEEE
    // quotient (an infinite frequency), never a trap.
    double FreqOfLine(int32_t k, double SampleInterval) const;

    // Extremes of the buffer, computed once between two changes.
    double GetMaxReal();
    double GetMaxImag();
    double GetMinReal();
    double GetMinImag();
    // Largest power over the lines 1..N div 2 - 1 (0 when N < 4).
    double GetMaxPower();
    // Largest magnitude over the lines 1..N div 2 (0 when N = 1).
    double GetMaxMagni();
    // Recomputes all six extremes (MaxValid stays as it is).
    void CalcMaxValues();

private:
    void ApplyWindow();
    void EnsureMaxValues();
    double Re(int32_t Sample) const { return data_[2 * (Sample - 1)]; }
    double Im(int32_t Sample) const { return data_[2 * (Sample - 1) + 1]; }
    // re(k)^2 + im(k)^2 + re(N-k)^2 + im(N-k)^2 of line k >= 1.
    long double LinePower(int32_t k) const;
    long double LineMagnitude(int32_t k) const;

    int32_t numData_ = 0;
    std::unique_ptr<double[]> data_;  // 2N doubles: real, imaginary of samples 1..N
    // The twiddles of every stage, computed at the first transform of this size; none for
    // sizes above 2^20 or when memory is short (they are then computed in each transform).
    std::unique_ptr<double[]> twiddles_;
    bool twiddlesReady_ = false;
    // The starts of the twiddle recurrences of the stages beyond the cache blocks of a
    // transform without a table, for Direction +1 and -1, found at the first such transform
    // (Block: the block size they are for, 0 while there are none).
    struct TSeeds {
        size_t Block = 0;
        std::array<double, 128> Values{};
    };
    TSeeds seeds_[2];
    TFastFourierWgtWin window_ = fwRectangle;
    bool maxValid_ = false;
    double maxReal_ = 0;
    double maxImag_ = 0;
    double minReal_ = 0;
    double minImag_ = 0;
    double maxPower_ = 0;
    double maxMagni_ = 0;
};

// The unit's Register: puts TFastFourier on the palette page "ORV".
void RegisterFourier();

}  // namespace orv
