// TFastFourier: size rules, windows, spectra against NumPy, spectrum queries, extremes, the
// component's published properties and registration.
#include "orvikon/numerics/fourier.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "orvikon/framework/properties.h"
#include "orvikon/framework/registry.h"

#include "tests/fingerprint_testutil.h"

namespace orv {
namespace {

constexpr double kPi = std::numbers::pi;

// The input of the NumPy fixture (tests/data/fourier/make_spectra.py): exact quotients.
std::complex<double> FixtureSample(int64_t j)
{
    // The remainders are taken on whole numbers, in 64 bits, so both parts are the same on every
    // run and lie in [-0.5, 0.5). For j = 1, 7919 % 1009 = 856 gives a real part of about 0.348,
    // and 104729 % 997 = 44 an imaginary part of about -0.456.
    return {static_cast<double>((j * 7919) % 1009) / 1009.0 - 0.5,
            static_cast<double>((j * 104729) % 997) / 997.0 - 0.5};
}

// Sets the size before the samples because setting a size zeroes them. Samples count from 1, and
// sample j gets FixtureSample(j), not j - 1; the inverse test compares against the same numbering.
void Fill(TFastFourier& fft, int32_t n)
{
    fft.SetSpectrumSize(n);
    for (int32_t j = 1; j <= n; ++j) {
        const std::complex<double> x = FixtureSample(j);
        fft.SetRealVal(j, x.real());
        fft.SetImagVal(j, x.imag());
    }
}

// One reference value. k counts spectrum lines from 0, so it belongs to the component's sample k +
// 1.
struct TRefLine {
    int32_t k;
    std::complex<double> value;
};

std::map<int32_t, std::vector<TRefLine>> LoadSpectra()
{
    // Rows are grouped by their transform size n. Reading stops at the end of the file or at the
    // first row that doesn't parse, and a file that can't be opened gives an empty map, so the
    // caller has to check how many sizes it got.
    std::map<int32_t, std::vector<TRefLine>> out;
    std::ifstream in(std::string(ORV_TEST_DATA_DIR) + "/fourier/fft_reference.txt");
    int32_t n = 0, k = 0;
    double re = 0, im = 0;
    while (in >> n >> k >> re >> im)
        out[n].push_back({k, {re, im}});
    return out;
}

// ---- size rules -----------------------------------------------------------------------

TEST(FastFourier, CreateHolds256ZeroSamplesAndTheRectangleWindow)
{
    TFastFourier fft(nullptr);
    EXPECT_EQ(fft.SpectrumSize(), 256);
    EXPECT_EQ(fft.WeightingWindow(), fwRectangle);
    EXPECT_TRUE(fft.HasBuffer());
    for (int32_t i : {1, 128, 256}) {
        EXPECT_EQ(fft.GetRealVal(i), 0.0);
        EXPECT_EQ(fft.GetImagVal(i), 0.0);
    }
}

TEST(FastFourier, SizeMustBeAPowerOfTwoUpTo2To23)
{
    TFastFourier fft(nullptr);
    for (int32_t n : {1, 2, 8, 1024}) {
        fft.SetSpectrumSize(n);
        EXPECT_EQ(fft.SpectrumSize(), n);
    }
    fft.SetSpectrumSize(16);
    fft.SetRealVal(3, 7.5);
    // 16777216 is 2^24, a power of two but above the largest size. INT32_MIN has a single bit set,
    // so a test for one bit without a look at the sign would let it through.
    for (int32_t n : {0, 3, 6, -8, 16777216, 16777217, INT32_MIN}) {
        try {
            fft.SetSpectrumSize(n);
            ADD_FAILURE() << n << " accepted";
        } catch (const EQubrinError& e) {
            EXPECT_EQ(e.Message(), "FFT data length must be power of 2") << n;
        }
        // A refused size must leave the old size and the samples alone. Sample 3 is written once
        // before the loop, so it has to survive every refusal.
        EXPECT_EQ(fft.SpectrumSize(), 16);
        EXPECT_EQ(fft.GetRealVal(3), 7.5);
    }
}

TEST(FastFourier, LargestSizePassesTheCheck)
{
    TFastFourier fft(nullptr);
    fft.SetSpectrumSize(TFastFourier::MaxSpectrumSize);
    EXPECT_EQ(fft.SpectrumSize(), 8388608);
    // The last index is a valid one. At two doubles per sample this size takes 8388608 * 16 bytes
    // = 128 MB.
    EXPECT_EQ(fft.GetRealVal(8388608), 0.0);
}

TEST(FastFourier, SettingTheCurrentSizeZeroesTheSamples)
{
    TFastFourier fft(nullptr);
    fft.SetRealVal(1, 1.0);
    fft.SetImagVal(256, -2.0);
    // Setting the same size is not a no-op: it clears real and imaginary parts, which callers can
    // use as a reset.
    fft.SetSpectrumSize(256);
    EXPECT_EQ(fft.GetRealVal(1), 0.0);
    EXPECT_EQ(fft.GetImagVal(256), 0.0);
}

TEST(FastFourier, IndicesOutsideTheSamplesReadZeroAndAreIgnored)
{
    TFastFourier fft(nullptr);
    fft.SetSpectrumSize(4);
    // Writes just below, just above and at a negative index. The reads that follow show that none
    // of the real parts was clamped or wrapped onto a sample inside 1..4.
    for (int32_t i : {0, 5, -1})
        fft.SetRealVal(i, 9.0), fft.SetImagVal(i, 9.0);
    for (int32_t i = 1; i <= 4; ++i)
        EXPECT_EQ(fft.GetRealVal(i), 0.0);
    EXPECT_EQ(fft.GetRealVal(0), 0.0);
    EXPECT_EQ(fft.GetImagVal(5), 0.0);
}

TEST(FastFourier, ClearsTouchTheirParts)
{
    TFastFourier fft(nullptr);
    fft.SetSpectrumSize(2);
    // Refills all four values with different nonzero numbers before each clear, so a zero can only
    // come from the clear and a surviving value shows which part it spared.
    auto set = [&] { fft.SetRealVal(1, 1), fft.SetImagVal(1, 2), fft.SetRealVal(2, 3), fft.SetImagVal(2, 4); };
    set();
    fft.ClearReal();
    EXPECT_EQ(fft.GetRealVal(2), 0.0);
    EXPECT_EQ(fft.GetImagVal(2), 4.0);
    set();
    fft.ClearImag();
    EXPECT_EQ(fft.GetRealVal(2), 3.0);
    EXPECT_EQ(fft.GetImagVal(1), 0.0);
    set();
    fft.Clear();
    EXPECT_EQ(fft.GetRealVal(1), 0.0);
    EXPECT_EQ(fft.GetImagVal(2), 0.0);
}

// A failed allocation leaves the component without a buffer; everything then answers 0
// or does nothing, and a later size change allocates again. The address space is limited
// in a child process (sanitizers reserve too much of it for the limit to work).
#if defined(__SANITIZE_ADDRESS__)
TEST(FastFourier, DISABLED_FailedAllocationLeavesNoBufferAndALaterSizeRetries) {}
#else
TEST(FastFourier, FailedAllocationLeavesNoBufferAndALaterSizeRetries)
{
    // The threadsafe style starts the test program anew for the child instead of going on from a
    // bare fork. The address space limit and the exit calls stay in that child and don't touch the
    // other tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The exit code tells which stage failed: 2 the limit could not be set, 3 the state after the
    // failed allocation, 4 a call without a buffer, 5 the retry. Only 0 passes.
    auto child = [] {
        TFastFourier fft(nullptr);
        fft.SetRealVal(1, 1.0);
        rlimit limit{};
        getrlimit(RLIMIT_AS, &limit);
        // The first number in statm is the virtual size of the process in pages. The limit is that
        // size, at 4096 bytes a page, plus 64 MB, so a 128 MB buffer can't fit even if the small
        // old one is freed first.
        std::ifstream statm("/proc/self/statm");
        long pages = 0;
        statm >> pages;
        limit.rlim_cur = static_cast<rlim_t>(pages) * 4096 + (64u << 20);  // 64 MB more
        if (setrlimit(RLIMIT_AS, &limit) != 0) std::exit(2);
        bool raised = false;
        try {
            fft.SetSpectrumSize(TFastFourier::MaxSpectrumSize);  // 128 MB
        } catch (const EQubrinError& e) {
            raised = e.Message() == "not enough memory on heap";
        }
        // Unlike a refused size, a failed allocation keeps the new size: SpectrumSize answers the
        // requested value while HasBuffer is false.
        if (!raised || fft.HasBuffer() || fft.SpectrumSize() != TFastFourier::MaxSpectrumSize) std::exit(3);
        // Every call here meets a component without a buffer and has to return without effect.
        // That includes the window: fwHamming is not taken, and the check below still expects
        // fwRectangle.
        fft.SetRealVal(1, 5.0);
        fft.SetWeightingWindow(fwHamming);
        fft.Transform();
        fft.InverseTransform();
        fft.Clear();
        if (fft.GetRealVal(1) != 0 || fft.GetMagnitude(0) != 0 || fft.GetMaxReal() != 0 || fft.RMS(0, 10) != 0 ||
            fft.FreqOfLine(1, 0.5) != 0 || fft.WeightingWindow() != fwRectangle)
            std::exit(4);
        // Sixteen samples need only 256 bytes, which fit under the limit still in force, so the
        // component must recover without being created again.
        fft.SetSpectrumSize(16);
        if (!fft.HasBuffer() || fft.SpectrumSize() != 16 || fft.GetRealVal(16) != 0) std::exit(5);
        std::exit(0);
    };
    EXPECT_EXIT(child(), testing::ExitedWithCode(0), "");
}
#endif

// ---- windows --------------------------------------------------------------------------

// Transform then InverseTransform leaves the weighted samples, so an input of 1 + 1i shows
// each window's weights. N = 8: u = (i - 4)/8 is -3/8, 0 and 1/2 at i = 1, 4 and 8.
TEST(FastFourier, WindowWeightsAtFirstMiddleAndLastSample)
{
    const double r2 = std::sqrt(2.0) / 2;  // cos(3 pi/4) = -r2
    // Expected weights in terms of u. fwCos2 is (1 + cos(2 pi u))/2, fwGauss is exp(-18 u^2), so
    // 18 * 9/64 = 2.53125 at u = -3/8, and fwBlackman adds 0.076848 cos(4 pi u), which is 0 at u =
    // -3/8. fwTriangle doesn't follow u: it gives samples i and N + 1 - i the same weight 2i/N,
    // hence 0.25 at both ends.
    struct TRow {
        TFastFourierWgtWin window;
        double w1, wMid, wN;
    } const rows[] = {
        {fwRectangle, 1, 1, 1},
        {fwTriangle, 0.25, 1, 0.25},
        {fwCos2, (1 - r2) / 2, 1, 0},
        {fwGauss, std::exp(-2.53125), 1, std::exp(-4.5)},
        {fwHamming, 0.543478261 - 0.456521739 * r2, 1.0, 0.086956522},
        {fwBlackman, 0.42659 - 0.49656 * r2, 0.999998, 0.42659 - 0.49656 + 0.076848},
    };
    for (const TRow& row : rows) {
        TFastFourier fft(nullptr);
        fft.SetSpectrumSize(8);
        for (int32_t i = 1; i <= 8; ++i)
            fft.SetRealVal(i, 1.0), fft.SetImagVal(i, 1.0);
        // The window is set after the samples here and before them in the triangle test; the
        // weights must take effect in either order.
        fft.SetWeightingWindow(row.window);
        fft.Transform();
        fft.InverseTransform();
        const int32_t at[] = {1, 4, 8};
        const double want[] = {row.w1, row.wMid, row.wN};
        for (int n = 0; n < 3; ++n) {
            EXPECT_NEAR(fft.GetRealVal(at[n]), want[n], 1e-14) << int(row.window) << " at " << at[n];
            EXPECT_NEAR(fft.GetImagVal(at[n]), want[n], 1e-14) << int(row.window) << " at " << at[n];
        }
    }
}

TEST(FastFourier, TriangleWeightsPairsAndLeavesASingleSample)
{
    TFastFourier fft(nullptr);
    fft.SetSpectrumSize(1);
    fft.SetRealVal(1, 3.0);
    fft.SetWeightingWindow(fwTriangle);
    // A single sample has no partner. The pair weight 2i/N would make it 2 * 3 = 6, so it has to
    // stay 3 exactly.
    fft.Transform();
    EXPECT_EQ(fft.GetRealVal(1), 3.0);

    // The new size zeroes the samples but keeps the window, so fwTriangle still applies to the
    // four samples below. Their weights are 2 * 1/4 = 0.5 and 2 * 2/4 = 1, mirrored.
    fft.SetSpectrumSize(4);
    for (int32_t i = 1; i <= 4; ++i)
        fft.SetRealVal(i, 1.0);
    fft.Transform();
    fft.InverseTransform();
    const double want[] = {0.5, 1, 1, 0.5};
    for (int32_t i = 1; i <= 4; ++i)
        EXPECT_NEAR(fft.GetRealVal(i), want[i - 1], 1e-15);
}

// ---- spectra --------------------------------------------------------------------------

TEST(FastFourier, SpectraMatchNumPy)
{
    const auto spectra = LoadSpectra();
    // Stops the test when the fixture is missing or short; with an empty map the loop below would
    // pass without comparing anything.
    ASSERT_EQ(spectra.size(), 5u) << "tests/data/fourier/fft_reference.txt";
    for (const auto& [n, lines] : spectra) {
        TFastFourier fft(nullptr);
        Fill(fft, n);
        fft.Transform();
        // The recurrence's twiddles lose accuracy about linearly in the stage length.
        const double tol = 2e-17 * n * (std::log2(n) + 1) + 1e-15;
        double worst = 0;
        for (const TRefLine& line : lines) {
            const std::complex<double> got(fft.GetRealVal(line.k + 1), fft.GetImagVal(line.k + 1));
            worst = std::max(worst, std::abs(got - line.value));
        }
        // The limit applies to the largest distance in the complex plane, not to each part. N =
        // 1024 would allow 2e-17 * 1024 * 11 + 1e-15, about 2.3e-13.
        EXPECT_LE(worst, tol) << "N = " << n;
    }
}

TEST(FastFourier, InverseTransformRestoresTheSamples)
{
    for (int32_t n : {1, 2, 8, 1024, 65536}) {
        TFastFourier fft(nullptr);
        Fill(fft, n);
        fft.Transform();
        fft.InverseTransform();
        double worst = 0;
        for (int32_t j = 1; j <= n; ++j)
            worst = std::max(worst,
                             std::abs(std::complex<double>(fft.GetRealVal(j), fft.GetImagVal(j)) - FixtureSample(j)));
        // The limit grows with the number of stages: 1e-15 for a single sample and 1.7e-14 for
        // 65536, where log2 is 16.
        EXPECT_LE(worst, 1e-15 * (std::log2(n) + 1)) << "N = " << n;
    }
}

// Parseval over the whole 2^16 spectrum: sum |X|^2 = N sum |x|^2.
TEST(FastFourier, LargeSpectrumKeepsItsEnergy)
{
    const int32_t n = 65536;
    TFastFourier fft(nullptr);
    Fill(fft, n);
    long double energy = 0;
    for (int32_t j = 1; j <= n; ++j)
        energy += std::norm(FixtureSample(j));
    fft.Transform();
    long double spec = 0;
    for (int32_t j = 1; j <= n; ++j)
        spec += std::norm(std::complex<double>(fft.GetRealVal(j), fft.GetImagVal(j)));
    // The forward transform doesn't scale, so the spectrum holds N times the energy of the
    // samples; dividing by n brings the ratio to 1. The sums are kept in long double so that
    // adding 65536 terms costs little of the 1e-13 allowed.
    EXPECT_NEAR(static_cast<double>(spec / n / energy), 1.0, 1e-13);
}

// Above 2^20 samples the twiddles are not kept between transforms; the results follow
// the same recurrence. An impulse at sample 2 gives X(k) = e^{+2 pi i k/N}.
TEST(FastFourier, SizesAbove2To20TransformAndReturn)
{
    const int32_t n = 1 << 21;
    TFastFourier fft(nullptr);
    fft.SetSpectrumSize(n);
    fft.SetRealVal(2, 1.0);
    fft.Transform();
    for (int32_t k : {0, 1, 1000, n / 4, n / 2, n - 1}) {
        const double angle = 2 * kPi * k / n;
        EXPECT_NEAR(fft.GetRealVal(k + 1), std::cos(angle), 1e-9) << k;
        EXPECT_NEAR(fft.GetImagVal(k + 1), std::sin(angle), 1e-9) << k;
    }
    fft.InverseTransform();
    EXPECT_NEAR(fft.GetRealVal(2), 1.0, 1e-12);
    EXPECT_NEAR(fft.GetRealVal(1), 0.0, 1e-12);
    EXPECT_NEAR(fft.GetImagVal(n), 0.0, 1e-12);
}

// FNV-1a over the bits of the samples: a fingerprint of results that must stay bit for bit.
uint64_t SampleFingerprint(const TFastFourier& fft)
{
    // Real part before imaginary part, from sample 1 upward. The stored fingerprints hold for this
    // order only.
    orvtest::TBitFingerprint f;
    for (int32_t j = 1; j <= fft.SpectrumSize(); ++j) {
        f.Add(fft.GetRealVal(j));
        f.Add(fft.GetImagVal(j));
    }
    return f.Value();
}

// Fingerprints of the spectra above 2^20 samples (an odd and an even number of stages
// beyond the cache blocks) and of their inverse transforms, as the transform gave them
// when it made one pass over the samples per stage.
TEST(FastFourier, SizesAbove2To20KeepTheirResultsBitForBit)
{
    struct Case {
        int32_t n;
        uint64_t forward, inverse;
    };
    const Case cases[] = {
        {1 << 21, 0x7B169E34918048A8u, 0x2C71602278D242A9u},
        {1 << 22, 0xD80F751F84D70BA5u, 0x2E6C251778E5FED1u},
    };
    for (const Case& c : cases) {
        TFastFourier fft(nullptr);
        fft.SetSpectrumSize(c.n);
        // The generator wraps modulo 2^32 in unsigned arithmetic, so it gives the same samples
        // everywhere. Changing the seed, a constant or the order of the draws makes the stored
        // fingerprints useless. The first draw is 1022226848, which gives about -0.262 for the
        // real part and 0.147 for the imaginary part.
        uint32_t x = 5;
        for (int32_t j = 1; j <= c.n; ++j) {
            x = x * 1664525u + 1013904223u;
            fft.SetRealVal(j, x / 4294967296.0 - 0.5);
            fft.SetImagVal(j, (x >> 7) % 1000 / 1000.0);
        }
        fft.Transform();
        // Has to be taken before InverseTransform, which overwrites the spectrum in the same
        // samples.
        const uint64_t forward = SampleFingerprint(fft);
        fft.InverseTransform();
        const uint64_t inverse = SampleFingerprint(fft);
        EXPECT_EQ(forward, c.forward) << c.n;
        EXPECT_EQ(inverse, c.inverse) << c.n;
    }
}

// The transform as the textbook loop computes it, stage after stage over the whole buffer:
// bit reversal, then the butterflies of each stage with its twiddles from the sine
// recurrence in 80-bit arithmetic, rounded to double after every step.
void TextbookFFT(std::vector<double>& a, int32_t direction)
{
    // The vector holds n complex numbers as pairs, real part first. The steps below expect n to be
    // a power of two.
    const size_t n = a.size() / 2;
    // j runs through the bit-reversed values of i: for n = 8 it is 0, 4, 2, 6, 1, 5, 3, 7.
    // Swapping only when j > i exchanges each pair once, here 1 with 4 and 3 with 6; without that
    // test the second visit would undo the first.
    for (size_t i = 0, j = 0; i < n; ++i) {
        if (j > i) {
            std::swap(a[2 * i], a[2 * j]);
            std::swap(a[2 * i + 1], a[2 * j + 1]);
        }
        // Adds one to j from the top bit down, carrying into lower bits. The test m >= 1 ends the
        // loop after the last i, when all bits of j are set, and also for n = 1, where m starts at
        // 0.
        size_t m = n >> 1;
        for (; m >= 1 && j >= m; m >>= 1)
            j -= m;
        j += m;
    }
    const long double pi = std::numbers::pi_v<long double>;
    // Each stage joins two finished blocks of h values into one of 2h. For n = 1 no stage runs and
    // the sample stays as it is.
    for (size_t h = 1; h < n; h *= 2) {
        // The angle is rounded to double before its sine is taken in long double. That rounding is
        // part of the result, and leaving it out would change the last bits of the twiddles.
        const double theta = static_cast<double>(direction * 2 * pi / static_cast<long double>(2 * h));
        const long double half = std::sin(static_cast<long double>(theta) / 2);
        // This is cos(theta) - 1 written as -2 sin^2(theta/2), which keeps its digits for small
        // angles where the subtraction would lose them.
        const double wpr = static_cast<double>(-2 * half * half);
        const double wpi = static_cast<double>(std::sin(static_cast<long double>(theta)));
        std::vector<double> w(2 * h);
        w[0] = 1;
        // Turns the previous twiddle by theta and adds the change to it. With h = 2 and direction
        // 1, theta is pi/2, wpr = -1 and wpi = 1, so (1, 0) becomes (0, 1) up to rounding. The
        // next step reads the value already rounded to double, so keeping it in long double would
        // give other bits.
        for (size_t t = 1; t < h; ++t) {
            const long double r = w[2 * t - 2], s = w[2 * t - 1];
            w[2 * t] = static_cast<double>(r * wpr - s * wpi + r);
            w[2 * t + 1] = static_cast<double>(s * wpr + r * wpi + s);
        }
        for (size_t g = 0; g < n; g += 2 * h)
            for (size_t t = 0; t < h; ++t) {
                const size_t i = g + t, j = i + h;
                const double wr = w[2 * t], wi = w[2 * t + 1];
                const double tr = wr * a[2 * j] - wi * a[2 * j + 1];
                const double ti = wr * a[2 * j + 1] + wi * a[2 * j];
                // The second half is written first because both results need the old value of the
                // first half; tr and ti already hold the product with the old second half.
                a[2 * j] = a[2 * i] - tr;
                a[2 * j + 1] = a[2 * i + 1] - ti;
                a[2 * i] += tr;
                a[2 * i + 1] += ti;
            }
    }
    // The sign alone decides the scaling: direction -3 is divided by n just like -1, and positive
    // directions are never scaled.
    if (direction < 0)
        for (double& x : a)
            x /= static_cast<double>(n);
}

// Samples of different kinds: 0 noise over many magnitudes, 1 small integers (exact sums
// and ties), 2 mostly signed zeros with a few values, 3 a pure tone.
std::vector<double> KindOfSamples(int kind, size_t n)
{
    std::vector<double> a(2 * n);
    // A seed of its own for each kind, so that the kinds don't share one sequence of draws.
    uint32_t x = 77 + static_cast<uint32_t>(kind);
    for (size_t i = 0; i < 2 * n; ++i) {
        x = x * 1664525u + 1013904223u;
        switch (kind) {
        case 0:
            // The exponent runs from -20 to 20, so values reach from tiny up to about 2^19 and
            // rounding matters in nearly every sum.
            a[i] = (x / 4294967296.0 - 0.5) * std::pow(2.0, static_cast<int>(x % 41) - 20);
            break;
        case 1:
            a[i] = static_cast<double>(x % 7) - 3;
            break;
        case 2:
            // About one value in 17 is nonzero. The multiplier and the increment are odd, so the
            // low bit of x flips at each draw: the zeros come out as +0.0 in the real parts and
            // -0.0 in the imaginary parts.
            a[i] = x % 17 == 0 ? x / 4294967296.0 : (x & 1 ? -0.0 : 0.0);
            break;
        default:
            // Odd places are imaginary parts and stay 0; i / 2 is the sample's number from 0, so
            // the tone makes three full turns over the n samples.
            a[i] = i % 2 ? 0.0 : std::cos(2 * kPi * 3 * static_cast<double>(i / 2) / static_cast<double>(n));
            break;
        }
    }
    return a;
}

// The size has to be set beforehand, and the vector must hold two values for each sample. Sample j
// goes to places 2(j - 1) and 2(j - 1) + 1.
void LoadSamples(TFastFourier& fft, const std::vector<double>& a)
{
    for (int32_t j = 1; j <= fft.SpectrumSize(); ++j) {
        fft.SetRealVal(j, a[2 * (j - 1)]);
        fft.SetImagVal(j, a[2 * (j - 1) + 1]);
    }
}

bool SameBits(const TFastFourier& fft, const std::vector<double>& a)
{
    std::vector<double> got(a.size());
    for (int32_t j = 1; j <= fft.SpectrumSize(); ++j) {
        got[2 * (j - 1)] = fft.GetRealVal(j);
        got[2 * (j - 1) + 1] = fft.GetImagVal(j);
    }
    // Compares bytes rather than values: == would take -0.0 and +0.0 as equal, and a changed sign
    // of zero is a difference this check has to find.
    return std::memcmp(got.data(), a.data(), a.size() * sizeof(double)) == 0;
}

// Every size with and without the twiddle table, both directions, other directions, and
// transforms one after another on the same component: bit for bit the textbook loop.
TEST(FastFourier, TransformsKeepTheTextbookResultsBitForBit)
{
    struct Case {
        int32_t n;
        int kind;
        std::vector<int32_t> directions;  // applied one after another
    };
    // 2^20 is the last size that keeps its twiddles and 2^21 the first that doesn't. A repeated
    // direction runs on twiddles that may already be there, while lists such as 1, 2, -1 show that
    // those of one direction are not used for another.
    const Case cases[] = {
        {1, 0, {1, -1}},       {2, 0, {1, -1}},
        {4, 1, {1, -1}},       {8, 0, {1, 1, -1}},
        {16, 2, {1, -1}},      {32, 3, {-1, 1}},
        {64, 0, {1, 2, -1}},   {128, 1, {1, -1}},
        {256, 0, {1, -1}},     {512, 2, {1, -3}},
        {1024, 0, {1, 1, -1}}, {1024, 1, {1, -1}},
        {1024, 2, {-1, 1}},    {1024, 3, {1, 2}},
        {2048, 0, {1, -1}},    {4096, 1, {2, 1}},
        {1 << 13, 0, {1, -1}}, {1 << 15, 2, {1, -1}},
        {1 << 16, 0, {1, -1}}, {1 << 17, 1, {1, 3, -1}},
        {1 << 20, 0, {1, -1}}, {1 << 21, 0, {1, 1, -1, 2}},
        {1 << 21, 2, {-1, 1}}, {1 << 22, 1, {1, -1}},
    };
    for (const Case& c : cases) {
        TFastFourier fft(nullptr);
        fft.SetSpectrumSize(c.n);
        // Serves first as the input and then as the expected result, so the component must be
        // loaded before TextbookFFT changes it in place. Each later step continues from the result
        // of the one before.
        std::vector<double> want = KindOfSamples(c.kind, static_cast<size_t>(c.n));
        LoadSamples(fft, want);
        for (size_t step = 0; step < c.directions.size(); ++step) {
            // Called directly because Transform and InverseTransform take no direction. The window
            // is still the rectangle, so no weights come into the comparison.
            fft.DoFFT(c.directions[step]);
            TextbookFFT(want, c.directions[step]);
            EXPECT_TRUE(SameBits(fft, want)) << "N = " << c.n << " kind " << c.kind << " step " << step;
        }
    }
}

TEST(FastFourier, UnitImpulseGivesAFlatSpectrum)
{
    const int32_t n = 16;
    TFastFourier fft(nullptr);
    fft.SetSpectrumSize(n);
    fft.SetRealVal(1, 1.0);
    fft.Transform();
    for (int32_t j = 1; j <= n; ++j) {
        EXPECT_DOUBLE_EQ(fft.GetRealVal(j), 1.0);
        EXPECT_EQ(fft.GetImagVal(j), 0.0);
    }
    EXPECT_DOUBLE_EQ(fft.GetMagnitude(0), 1.0 / n);
    for (int32_t k = 1; k <= n / 2; ++k)
        EXPECT_DOUBLE_EQ(fft.GetMagnitude(k), 2.0 / n) << k;
}

TEST(FastFourier, CosineAndSineOfHarmonicFour)
{
    const int32_t n = 64;
    TFastFourier fft(nullptr);
    fft.SetSpectrumSize(n);
    for (int32_t j = 0; j < n; ++j)
        fft.SetRealVal(j + 1, std::cos(2 * kPi * 4 * j / n));
    fft.Transform();
    EXPECT_NEAR(fft.GetMagnitude(4), 1.0, 1e-14);
    EXPECT_NEAR(fft.GetFSerCos(4), 1.0, 1e-14);
    EXPECT_NEAR(fft.GetFSerSin(4), 0.0, 1e-14);
    EXPECT_NEAR(fft.GetPowerSpec(4), 32.0, 1e-12);
    for (int32_t k = 0; k <= n / 2; ++k) {
        if (k == 4) continue;
        EXPECT_NEAR(fft.GetMagnitude(k), 0.0, 1e-14) << k;
    }

    // The loop below writes real parts only. Without the clear, the imaginary parts of the last
    // spectrum would be transformed along with the sine.
    fft.Clear();
    for (int32_t j = 0; j < n; ++j)
        fft.SetRealVal(j + 1, std::sin(2 * kPi * 4 * j / n));
    fft.Transform();
    EXPECT_NEAR(fft.GetFSerSin(4), 1.0, 1e-14);  // positive exponent
    EXPECT_NEAR(fft.GetFSerCos(4), 0.0, 1e-14);
}

// Queries on a spectrum written by hand: N = 8, sample i = (i, -2i).
TEST(FastFourier, SpectrumQueriesByLine)
{
    const int32_t n = 8;
    TFastFourier fft(nullptr);
    fft.SetSpectrumSize(n);
    for (int32_t i = 1; i <= n; ++i)
        fft.SetRealVal(i, i), fft.SetImagVal(i, -2.0 * i);
    // line k: sample k+1 = (k+1, -2(k+1)); mirror sample n-k+1 = (9-k, -2(9-k)).
    struct TRow {
        // Power adds the squares of a line and its mirror over N: for k = 1, 2^2 + 4^2 + 8^2 +
        // 16^2 = 340, over 8. Magnitude adds the real parts and subtracts the imaginary ones
        // first: 2 + 8 = 10 and -4 + 16 = 12, which are also the cosine and sine terms before
        // dividing by N. Phase looks at the line's own sample only.
        int32_t k;
        double power, magnitude, fcos, fsin, phase;
    } const rows[] = {
        {0, (1 + 4) / 8.0, std::sqrt(5.0) / 8, 1 / 8.0, 0, 0},
        {1, (4 + 16 + 64 + 256) / 8.0, std::sqrt(100.0 + 144) / 8, 10 / 8.0, 12 / 8.0, std::atan(-2.0)},
        {3, (16 + 64 + 36 + 144) / 8.0, std::sqrt(100.0 + 16) / 8, 10 / 8.0, 4 / 8.0, std::atan(-2.0)},
        {4, 2 * (25 + 100) / 8.0, 10 / 8.0, 10 / 8.0, 0, std::atan(-2.0)},
        {5, 0, 0, 0, 0, 0},
        {-1, 0, 0, 0, 0, 0},
    };
    for (const TRow& row : rows) {
        EXPECT_DOUBLE_EQ(fft.GetPowerSpec(row.k), row.power) << row.k;
        EXPECT_DOUBLE_EQ(fft.GetMagnitude(row.k), row.magnitude) << row.k;
        EXPECT_DOUBLE_EQ(fft.GetFSerCos(row.k), row.fcos) << row.k;
        EXPECT_DOUBLE_EQ(fft.GetFSerSin(row.k), row.fsin) << row.k;
        EXPECT_DOUBLE_EQ(fft.GetPhase(row.k), row.phase) << row.k;
    }
}

TEST(FastFourier, PhaseOfAZeroRealPart)
{
    TFastFourier fft(nullptr);
    fft.SetSpectrumSize(8);
    fft.SetImagVal(3, 2.0);   // line 2: re 0, im > 0
    fft.SetImagVal(4, -1.0);  // line 3: re 0, im < 0
    EXPECT_DOUBLE_EQ(fft.GetPhase(2), kPi / 2);
    EXPECT_DOUBLE_EQ(fft.GetPhase(3), -kPi / 2);
    EXPECT_DOUBLE_EQ(fft.GetPhase(1), -kPi / 2);  // re 0 and im 0
    EXPECT_EQ(fft.GetPhase(0), 0.0);
}

TEST(FastFourier, RmsClampsAndOrdersItsBand)
{
    const int32_t n = 16;
    TFastFourier fft(nullptr);
    fft.SetSpectrumSize(n);
    for (int32_t i = 1; i <= n; ++i)
        fft.SetRealVal(i, i);
    auto band = [&](int32_t k1, int32_t k2) {
        long double s = 0;
        for (int32_t k = k1; k <= k2; ++k)
            s += k == 0 ? 1.0L : static_cast<long double>((k + 1) * (k + 1) + (n - k + 1) * (n - k + 1));
        return static_cast<double>(std::sqrt(s) / n);
    };
    EXPECT_DOUBLE_EQ(fft.RMS(2, 5), band(2, 5));
    EXPECT_DOUBLE_EQ(fft.RMS(5, 2), band(2, 5));
    EXPECT_DOUBLE_EQ(fft.RMS(-3, 10000), band(0, n / 2));
    EXPECT_DOUBLE_EQ(fft.RMS(0, 0), 1.0 / n);
}

TEST(FastFourier, FrequencyOfALine)
{
    TFastFourier fft(nullptr);
    fft.SetSpectrumSize(1024);
    // The frequency is k/(N dt): 10/(1024 * 0.001) = 9.765625. Lines outside 0..N/2, such as 513
    // below, give 0.
    EXPECT_DOUBLE_EQ(fft.FreqOfLine(10, 0.001), 9.765625);
    EXPECT_DOUBLE_EQ(fft.FreqOfLine(512, 0.5), 1.0);
    EXPECT_EQ(fft.FreqOfLine(0, 0.001), 0.0);
    EXPECT_EQ(fft.FreqOfLine(513, 0.001), 0.0);
    // An interval of zero is not caught: the division gives infinity instead of an error or 0.
    EXPECT_TRUE(std::isinf(fft.FreqOfLine(1, 0.0)));
}

// ---- extremes -------------------------------------------------------------------------

TEST(FastFourier, ExtremesOfTheBuffer)
{
    TFastFourier fft(nullptr);
    fft.SetSpectrumSize(8);
    const double re[] = {1, -4, 2, 0, 3, -1, 0.5, 2};
    const double im[] = {-2, 0, 5, 1, -7, 0, 1, 0};
    for (int32_t i = 1; i <= 8; ++i)
        fft.SetRealVal(i, re[i - 1]), fft.SetImagVal(i, im[i - 1]);
    EXPECT_EQ(fft.GetMaxReal(), 3.0);
    EXPECT_EQ(fft.GetMinReal(), -4.0);
    EXPECT_EQ(fft.GetMaxImag(), 5.0);
    EXPECT_EQ(fft.GetMinImag(), -7.0);
    // Lines 1..3 (samples 2..4 with mirrors 8..6): powers 16+0+4+0, 4+25+0.25+1, 0+1+1+0.
    EXPECT_DOUBLE_EQ(fft.GetMaxPower(), 30.25 / 8);
    // Magnitudes: |(-4+2, 0-0)|, |(2+0.5, 5-1)|, |(0-1, 1-0)|, line 4 |(3+3, -7+7)|.
    EXPECT_DOUBLE_EQ(fft.GetMaxMagni(), 6.0 / 8);

    fft.SetRealVal(2, 10.0);  // the next getter recomputes
    EXPECT_EQ(fft.GetMaxReal(), 10.0);
    EXPECT_EQ(fft.GetMaxReal(), 10.0);
}

TEST(FastFourier, MaxPowerSkipsLineHalfNWhileMaxMagnitudeSeesIt)
{
    TFastFourier fft(nullptr);
    fft.SetSpectrumSize(16);
    fft.SetRealVal(9, 8.0);  // line 8 = N/2 only
    EXPECT_EQ(fft.GetMaxPower(), 0.0);
    EXPECT_DOUBLE_EQ(fft.GetMaxMagni(), 16.0 / 16);
}

TEST(FastFourier, ExtremesOfTinySizes)
{
    TFastFourier fft(nullptr);
    fft.SetSpectrumSize(1);
    fft.SetRealVal(1, 2.0);
    EXPECT_EQ(fft.GetMaxPower(), 0.0);
    EXPECT_EQ(fft.GetMaxMagni(), 0.0);
    EXPECT_EQ(fft.GetMaxReal(), 2.0);
    EXPECT_EQ(fft.GetMinReal(), 2.0);
    fft.SetSpectrumSize(2);
    fft.SetRealVal(2, 3.0);
    EXPECT_EQ(fft.GetMaxPower(), 0.0);
    EXPECT_DOUBLE_EQ(fft.GetMaxMagni(), 6.0 / 2);
}

// ---- component ------------------------------------------------------------------------

TEST(FastFourier, PublishedPropertiesWithoutDefaults)
{
    const TClassInfo& info = TFastFourier::StaticClassInfo();
    EXPECT_EQ(info.Name(), "TFastFourier");
    EXPECT_TRUE(info.InheritsFrom(TComponent::StaticClassInfo()));
    const TPropInfo* size = info.FindProperty("SpectrumSize");
    const TPropInfo* window = info.FindProperty("WeightingWindow");
    ASSERT_NE(size, nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(size->Kind, pkInteger);
    EXPECT_EQ(window->Kind, pkEnumeration);
    // Neither property declares a default, so there is no value at which it could be skipped when
    // storing; a fresh component with size 256 still reports its size as stored.
    EXPECT_FALSE(size->OrdDefault.has_value());
    EXPECT_FALSE(window->OrdDefault.has_value());

    TComponent owner(nullptr);
    auto& fft = MakeOwned<TFastFourier>(owner);
    EXPECT_TRUE(size->IsStored(fft));
    EXPECT_EQ(GetPropText(fft, *window), "fwRectangle");
    SetPropText(fft, *size, "2048");
    SetPropText(fft, *window, "fwBlackman");
    EXPECT_EQ(fft.SpectrumSize(), 2048);
    EXPECT_EQ(fft.WeightingWindow(), fwBlackman);
    // Setting the property as text goes through the same size rule: 1000 is refused with the
    // component's own error and 2048 stays.
    EXPECT_THROW(SetPropText(fft, *size, "1000"), EQubrinError);
    EXPECT_EQ(fft.SpectrumSize(), 2048);
}

TEST(FastFourier, RegisteredOnThePalettePage)
{
    // Has to run before the lookups. They compare addresses, so the palette page and the search by
    // name must both lead to the one class info object, and the page must list it once.
    RegisterFourier();
    const auto page = PaletteClasses("ORV");
    EXPECT_EQ(std::count(page.begin(), page.end(), &TFastFourier::StaticClassInfo()), 1);
    EXPECT_EQ(FindClass("TFastFourier"), &TFastFourier::StaticClassInfo());
}

}  // namespace
}  // namespace orv
