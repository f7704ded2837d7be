#include "numerics/fourier.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>
#include <numbers>
#include <utility>

#include "framework/properties.h"
#include "framework/registry.h"
#include "package/register.h"

namespace orv {

namespace {

constexpr const char* kBadLength = "FFT data length must be power of 2";
constexpr const char* kNoMemory = "not enough memory on heap";

constexpr long double kPi = std::numbers::pi_v<long double>;

// Start values of the extreme searches.
constexpr double kMaxStart = 1.7e308;

bool IsValidSize(int32_t N)
{
    return N >= 1 && N <= TFastFourier::MaxSpectrumSize && (N & (N - 1)) == 0;
}

// A zero-filled buffer of 2N doubles, or nullptr when the allocation fails.
std::unique_ptr<double[]> AllocSamples(int32_t N)
{
    try {
        return std::make_unique<double[]>(2 * static_cast<size_t>(N));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// ---- transform ------------------------------------------------------------------------
//
// The butterflies are the classic in-place radix-2 ones with twiddles from the sine
// recurrence. Only their order differs from the textbook loop: a butterfly of stage h
// reads the two outputs of stage h/2 in its own block of 2h samples, so the small stages
// run block by block while a block is in cache, and the large ones sweep the buffer with
// a chunk of twiddles at a time. Every butterfly computes the same operations on the same
// values as in the textbook order, so the results are identical.

// Samples per cache block, and the size of the twiddle table on the stack: the stages up
// to kBlock/2 need kBlock - 1 twiddles in all.
constexpr size_t kBlock = 1024;

struct TTwiddle {
    double wr;
    double wi;
};

// The recurrence of one stage: wpr = -2 sin^2(theta/2), wpi = sin theta with theta =
// Direction 2 pi / (2h), both held as doubles, as are wr and wi between steps.
struct TTwiddleStep {
    double wpr;
    double wpi;
    TTwiddleStep(int32_t Direction, size_t h)
    {
        const double theta = static_cast<double>(Direction * 2 * kPi / static_cast<long double>(2 * h));
        const long double half = std::sin(static_cast<long double>(theta) / 2);
        wpr = static_cast<double>(-2 * half * half);
        wpi = static_cast<double>(std::sin(static_cast<long double>(theta)));
    }
    TTwiddle Next(TTwiddle w) const
    {
        const long double wr = w.wr;
        const long double wi = w.wi;
        return {static_cast<double>(wr * wpr - wi * wpi + wr), static_cast<double>(wi * wpr + wr * wpi + wi)};
    }
};

// Count twiddles of a stage from W on; W becomes the twiddle after the last.
void FillTwiddles(const TTwiddleStep& Step, TTwiddle& W, TTwiddle* Out, size_t Count)
{
    for (size_t t = 0; t < Count; ++t) {
        Out[t] = W;
        W = Step.Next(W);
    }
}

// The butterflies of one block: pairs (P[t], Q[t]) with twiddles Tw[t], t < Count.
inline void Butterflies(double* __restrict P, double* __restrict Q, const TTwiddle* __restrict Tw, size_t Count)
{
    for (size_t t = 0; t < Count; ++t) {
        const double wr = Tw[t].wr;
        const double wi = Tw[t].wi;
        const double qr = Q[2 * t];
        const double qi = Q[2 * t + 1];
        const double tr = wr * qr - wi * qi;
        const double ti = wr * qi + wi * qr;
        const double pr = P[2 * t];
        const double pi = P[2 * t + 1];
        Q[2 * t] = pr - tr;
        Q[2 * t + 1] = pi - ti;
        P[2 * t] = pr + tr;
        P[2 * t + 1] = pi + ti;
    }
}

void BitReverse(double* A, size_t N)
{
    size_t j = 0;
    for (size_t i = 0; i < N; ++i) {
        if (j > i) {
            std::swap(A[2 * i], A[2 * j]);
            std::swap(A[2 * i + 1], A[2 * j + 1]);
        }
        size_t m = N >> 1;
        while (m >= 1 && j >= m) {
            j -= m;
            m >>= 1;
        }
        j += m;
    }
}

void RadixTwoFFT(double* A, size_t N, int32_t Direction)
{
    BitReverse(A, N);

    TTwiddle table[kBlock];
    // Small stages, h = 1 .. min(N, kBlock)/2: the twiddles of stage h at table[h - 1 ..].
    const size_t block = std::min(N, kBlock);
    for (size_t h = 1; h < block; h *= 2) {
        TTwiddle w{1.0, 0.0};
        FillTwiddles(TTwiddleStep(Direction, h), w, table + h - 1, h);
    }
    for (size_t b = 0; b < N; b += block) {
        double* blk = A + 2 * b;
        for (size_t h = 1; h < block; h *= 2)
            for (size_t s = 0; s < block; s += 2 * h)
                Butterflies(blk + 2 * s, blk + 2 * (s + h), table + h - 1, h);
    }

    // Large stages: a chunk of kBlock twiddles at a time, over every block of the stage.
    for (size_t h = block; h < N; h *= 2) {
        const TTwiddleStep step(Direction, h);
        TTwiddle w{1.0, 0.0};
        for (size_t t0 = 0; t0 < h; t0 += kBlock) {
            FillTwiddles(step, w, table, kBlock);
            for (size_t s = 0; s < N; s += 2 * h)
                Butterflies(A + 2 * (s + t0), A + 2 * (s + h + t0), table, kBlock);
        }
    }

    if (Direction < 0) {
        const double n = static_cast<double>(N);
        for (size_t i = 0; i < 2 * N; ++i)
            A[i] /= n;
    }
}

}  // namespace

// ---- TFastFourier ---------------------------------------------------------------------

TFastFourier::TFastFourier(TComponent* AOwner) : TComponent(AOwner)
{
    numData_ = 256;
    data_ = AllocSamples(numData_);
    if (!data_)
        throw EQubrinError(kNoMemory);
}

TFastFourier::~TFastFourier() = default;

const TClassInfo& TFastFourier::ClassInfo() const
{
    return StaticClassInfo();
}

const TClassInfo& TFastFourier::StaticClassInfo()
{
    static const TClassInfo info(
        TClassBuilder<TFastFourier>("TFastFourier", TComponent::StaticClassInfo())
            .Property("SpectrumSize", &TFastFourier::SpectrumSize, &TFastFourier::SetSpectrumSize)
            .Property("WeightingWindow", &TFastFourier::WeightingWindow, &TFastFourier::SetWeightingWindow,
                      TFastFourierWgtWinNames));
    return info;
}

// A component left without a buffer by a failed allocation tries again here, rather than
// staying unusable for good.
void TFastFourier::SetSpectrumSize(int32_t N)
{
    if (!IsValidSize(N))
        throw EQubrinError(kBadLength);
    data_.reset();
    numData_ = N;
    maxValid_ = false;
    data_ = AllocSamples(N);
    if (!data_)
        throw EQubrinError(kNoMemory);
}

void TFastFourier::SetWeightingWindow(TFastFourierWgtWin W)
{
    if (data_)
        window_ = W;
}

double TFastFourier::GetRealVal(int32_t i) const
{
    return data_ && i >= 1 && i <= numData_ ? Re(i) : 0.0;
}

double TFastFourier::GetImagVal(int32_t i) const
{
    return data_ && i >= 1 && i <= numData_ ? Im(i) : 0.0;
}

void TFastFourier::SetRealVal(int32_t i, double v)
{
    if (!data_ || i < 1 || i > numData_)
        return;
    data_[2 * (i - 1)] = v;
    maxValid_ = false;
}

void TFastFourier::SetImagVal(int32_t i, double v)
{
    if (!data_ || i < 1 || i > numData_)
        return;
    data_[2 * (i - 1) + 1] = v;
    maxValid_ = false;
}

void TFastFourier::Clear()
{
    if (data_)
        std::fill_n(data_.get(), 2 * static_cast<size_t>(numData_), 0.0);
    maxValid_ = false;
}

void TFastFourier::ClearReal()
{
    if (data_)
        for (int32_t i = 0; i < numData_; ++i)
            data_[2 * i] = 0.0;
    maxValid_ = false;
}

void TFastFourier::ClearImag()
{
    if (data_)
        for (int32_t i = 0; i < numData_; ++i)
            data_[2 * i + 1] = 0.0;
    maxValid_ = false;
}

// Centred on sample N/2 of 1..N: u = (i - N/2)/N runs from just above -1/2 to 1/2.
void TFastFourier::ApplyWindow()
{
    const int32_t n = numData_;
    const long double nf = n;
    auto weigh = [this](int32_t i, long double w) {
        data_[2 * (i - 1)] = static_cast<double>(data_[2 * (i - 1)] * w);
        data_[2 * (i - 1) + 1] = static_cast<double>(data_[2 * (i - 1) + 1] * w);
    };
    if (window_ == fwRectangle)
        return;
    if (window_ == fwTriangle) {
        for (int32_t i = 1; i <= n / 2; ++i) {
            const long double w = 2.0L * i / nf;
            weigh(i, w);
            weigh(n + 1 - i, w);
        }
        return;
    }
    for (int32_t i = 1; i <= n; ++i) {
        const long double u = (i - nf / 2) / nf;
        long double w = 1;
        switch (window_) {
        case fwCos2: {
            const long double c = std::cos(kPi * u);
            w = c * c;
            break;
        }
        case fwGauss:
            w = std::exp(-0.5L * (6 * u) * (6 * u));
            break;
        case fwHamming:
            w = 0.543478261L + 0.456521739L * std::cos(2 * kPi * u);
            break;
        case fwBlackman:
            w = 0.42659L + 0.49656L * std::cos(2 * kPi * u) + 0.076848L * std::cos(4 * kPi * u);
            break;
        default:
            break;
        }
        weigh(i, w);
    }
}

void TFastFourier::Transform()
{
    if (!data_)
        return;
    ApplyWindow();
    DoFFT(1);
}

void TFastFourier::InverseTransform()
{
    DoFFT(-1);
}

void TFastFourier::DoFFT(int32_t Direction)
{
    if (!data_)
        return;
    RadixTwoFFT(data_.get(), static_cast<size_t>(numData_), Direction);
    maxValid_ = false;
}

// ---- spectrum queries -----------------------------------------------------------------

long double TFastFourier::LinePower(int32_t k) const
{
    const long double a = Re(k + 1), b = Im(k + 1);
    const long double c = Re(numData_ - k + 1), d = Im(numData_ - k + 1);
    return a * a + b * b + c * c + d * d;
}

long double TFastFourier::LineMagnitude(int32_t k) const
{
    const long double re = static_cast<long double>(Re(k + 1)) + Re(numData_ - k + 1);
    const long double im = static_cast<long double>(Im(k + 1)) - Im(numData_ - k + 1);
    return std::sqrt(re * re + im * im);
}

double TFastFourier::GetPowerSpec(int32_t k) const
{
    if (!data_ || k < 0 || k > numData_ / 2)
        return 0.0;
    if (k == 0) {
        const long double a = Re(1), b = Im(1);
        return static_cast<double>((a * a + b * b) / numData_);
    }
    return static_cast<double>(LinePower(k) / numData_);
}

double TFastFourier::GetMagnitude(int32_t k) const
{
    if (!data_ || k < 0 || k > numData_ / 2)
        return 0.0;
    if (k == 0) {
        const long double a = Re(1), b = Im(1);
        return static_cast<double>(std::sqrt(a * a + b * b) / numData_);
    }
    return static_cast<double>(LineMagnitude(k) / numData_);
}

double TFastFourier::GetPhase(int32_t k) const
{
    if (!data_ || k < 1 || k > numData_ / 2)
        return 0.0;
    const long double re = Re(k + 1), im = Im(k + 1);
    if (re == 0)
        return static_cast<double>(im > 0 ? kPi / 2 : -kPi / 2);
    return static_cast<double>(std::atan(im / re));
}

double TFastFourier::GetFSerSin(int32_t k) const
{
    if (!data_ || k < 1 || k > numData_ / 2)
        return 0.0;
    return static_cast<double>((static_cast<long double>(Im(k + 1)) - Im(numData_ - k + 1)) / numData_);
}

double TFastFourier::GetFSerCos(int32_t k) const
{
    if (!data_ || k < 0 || k > numData_ / 2)
        return 0.0;
    if (k == 0)
        return static_cast<double>(static_cast<long double>(Re(1)) / numData_);
    return static_cast<double>((static_cast<long double>(Re(k + 1)) + Re(numData_ - k + 1)) / numData_);
}

double TFastFourier::RMS(int32_t k1, int32_t k2) const
{
    if (!data_)
        return 0.0;
    const int32_t top = numData_ / 2;
    k1 = std::clamp(k1, 0, top);
    k2 = std::clamp(k2, 0, top);
    if (k1 > k2)
        std::swap(k1, k2);
    long double sum = 0;
    for (int32_t k = k1; k <= k2; ++k) {
        if (k == 0) {
            const long double a = Re(1), b = Im(1);
            sum += a * a + b * b;
        } else {
            sum += LinePower(k);
        }
    }
    return static_cast<double>(std::sqrt(sum) / numData_);
}

double TFastFourier::FreqOfLine(int32_t k, double SampleInterval) const
{
    if (k < 1 || k > numData_ / 2)
        return 0.0;
    return static_cast<double>(k / (static_cast<long double>(SampleInterval) * numData_));
}

// ---- extremes -------------------------------------------------------------------------

void TFastFourier::CalcMaxValues()
{
    maxReal_ = -kMaxStart;
    maxImag_ = -kMaxStart;
    minReal_ = kMaxStart;
    minImag_ = kMaxStart;
    maxPower_ = 0;
    maxMagni_ = 0;
    if (!data_) {
        maxReal_ = maxImag_ = minReal_ = minImag_ = 0;
        return;
    }
    for (int32_t i = 1; i <= numData_; ++i) {
        const double re = Re(i), im = Im(i);
        if (re > maxReal_)
            maxReal_ = re;
        if (im > maxImag_)
            maxImag_ = im;
        if (re < minReal_)
            minReal_ = re;
        if (im < minImag_)
            minImag_ = im;
    }
    long double power = 0;
    for (int32_t k = 1; k <= numData_ / 2 - 1; ++k)
        power = std::max(power, LinePower(k));
    maxPower_ = static_cast<double>(power / numData_);
    long double magni = 0;
    for (int32_t k = 1; k <= numData_ / 2; ++k)
        magni = std::max(magni, LineMagnitude(k));
    maxMagni_ = static_cast<double>(magni / numData_);
}

void TFastFourier::EnsureMaxValues()
{
    if (maxValid_)
        return;
    CalcMaxValues();
    maxValid_ = true;
}

double TFastFourier::GetMaxReal()
{
    EnsureMaxValues();
    return maxReal_;
}

double TFastFourier::GetMaxImag()
{
    EnsureMaxValues();
    return maxImag_;
}

double TFastFourier::GetMinReal()
{
    EnsureMaxValues();
    return minReal_;
}

double TFastFourier::GetMinImag()
{
    EnsureMaxValues();
    return minImag_;
}

double TFastFourier::GetMaxPower()
{
    EnsureMaxValues();
    return maxPower_;
}

double TFastFourier::GetMaxMagni()
{
    EnsureMaxValues();
    return maxMagni_;
}

void RegisterFourier()
{
    RegisterComponents(PackagePalettePage, {&TFastFourier::StaticClassInfo()});
}

}  // namespace orv
