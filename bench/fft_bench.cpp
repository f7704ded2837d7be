// TFastFourier's forward transform against FFTW's plans of the same size and direction (in
// place, complex double) in estimate mode and in measure mode, in the same run. Each iteration transforms a fresh
// copy of the same signal; the copy is outside the timed parts.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include "orvikon/numerics/fourier.h"

#include "bench/bench_util.h"

#if ORV_HAVE_FFTW
#include <fftw3.h>
#endif

namespace {

std::vector<double> Signal(int32_t N)
{
    std::vector<double> s(2 * static_cast<size_t>(N));
    for (int32_t j = 0; j < N; ++j) {
        s[2 * j] = std::sin(0.37 * j) + 0.25 * std::cos(0.011 * j * j);
        s[2 * j + 1] = 0.5 * std::cos(1.3 * j);
    }
    return s;
}

void Load(orv::TFastFourier& fft, const std::vector<double>& s)
{
    const int32_t n = fft.SpectrumSize();
    for (int32_t j = 1; j <= n; ++j) {
        fft.SetRealVal(j, s[2 * (j - 1)]);
        fft.SetImagVal(j, s[2 * (j - 1) + 1]);
    }
}

void BM_FastFourierTransform(benchmark::State& state)
{
    const auto n = static_cast<int32_t>(state.range(0));
    const std::vector<double> s = Signal(n);
    orv::TFastFourier fft(nullptr);
    fft.SetSpectrumSize(n);
    for (auto _ : state) {
        state.PauseTiming();
        Load(fft, s);
        state.ResumeTiming();
        fft.Transform();
        benchmark::DoNotOptimize(fft.GetRealVal(1));
    }
}
BENCHMARK(BM_FastFourierTransform)->Arg(1 << 10)->Arg(1 << 16)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);

// Both transforms of one iteration timed apart; counters give the mean times and their
// ratio (ours / FFTW; below 1 means faster). The results are checked against each other
// first: FFTW's backward transform has our forward transform's sign. Planner is
// FFTW_ESTIMATE or FFTW_MEASURE.
template <unsigned Planner>
void BM_FastFourierVsFFTW(benchmark::State& state)
{
#if ORV_HAVE_FFTW
    using Clock = std::chrono::steady_clock;
    const auto n = static_cast<int32_t>(state.range(0));
    const std::vector<double> s = Signal(n);
    orv::TFastFourier fft(nullptr);
    fft.SetSpectrumSize(n);
    auto* buf = static_cast<fftw_complex*>(fftw_malloc(sizeof(fftw_complex) * static_cast<size_t>(n)));
    fftw_plan plan = fftw_plan_dft_1d(n, buf, buf, FFTW_BACKWARD, Planner);
    auto loadFftw = [&] {
        for (int32_t j = 0; j < n; ++j)
            buf[j][0] = s[2 * j], buf[j][1] = s[2 * j + 1];
    };

    Load(fft, s);
    fft.Transform();
    loadFftw();
    fftw_execute(plan);
    double worst = 0;
    for (int32_t j = 0; j < n; ++j)
        worst = std::fmax(worst, std::hypot(fft.GetRealVal(j + 1) - buf[j][0], fft.GetImagVal(j + 1) - buf[j][1]));
    if (worst > 1e-9 * std::sqrt(static_cast<double>(n))) {
        state.SkipWithError("TFastFourier differs from FFTW");
    } else {
        double ours = 0, ref = 0;
        for (auto _ : state) {
            Load(fft, s);
            loadFftw();
            const auto t0 = Clock::now();
            fft.Transform();
            const auto t1 = Clock::now();
            fftw_execute(plan);
            const auto t2 = Clock::now();
            benchmark::DoNotOptimize(buf[0][0]);
            ours += orv::bench::Milliseconds(t0, t1);
            ref += orv::bench::Milliseconds(t1, t2);
        }
        orv::bench::Report(state, ours, ref, Planner == FFTW_MEASURE ? "fftw_measure_ms" : "fftw_estimate_ms");
    }
    fftw_destroy_plan(plan);
    fftw_free(buf);
#else
    state.SkipWithError(
        "FFTW was not found when configuring: reference skipped "
        "(tools/install-deps --bench installs libfftw3-dev)");
#endif
}
#if ORV_HAVE_FFTW
constexpr unsigned kEstimate = FFTW_ESTIMATE, kMeasure = FFTW_MEASURE;
#else
constexpr unsigned kEstimate = 0, kMeasure = 1;
#endif
BENCHMARK_TEMPLATE(BM_FastFourierVsFFTW, kEstimate)
    ->Arg(1 << 10)
    ->Arg(1 << 16)
    ->Arg(1 << 20)
    ->Arg(1 << 23)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_FastFourierVsFFTW, kMeasure)
    ->Arg(1 << 10)
    ->Arg(1 << 16)
    ->Arg(1 << 20)
    ->Arg(1 << 23)
    ->Unit(benchmark::kMillisecond);

}  // namespace
