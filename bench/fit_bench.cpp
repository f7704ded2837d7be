// Smoothing and the cubic spline: PolynomialSmooth on 10^6 samples against a direct
// convolution with the same weights, and a spline over 10^5 knots evaluated at 10^6 points
// against a plain evaluation with std::upper_bound over precomputed second derivatives.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "orvikon/numerics/math2.h"
#include "orvikon/numerics/vector.h"

namespace {

// Times two numerical routines and, beside each, a plain version written here that works on the
// same input. Samples feeds both smoothers and Queries feeds both spline evaluations, so the
// numbers of a pair can be set side by side. Filling vectors, computing weights and solving the
// spline all come before the timed loops. The results of a pair are not compared; each benchmark
// reports its items per second.
constexpr int32_t kSamples = 1000000;
constexpr int32_t kKnots = 100000;
constexpr int32_t kPoints = 1000000;

std::vector<double> Samples()
{
    std::vector<double> v(kSamples);
    for (int32_t i = 0; i < kSamples; ++i)
        v[static_cast<size_t>(i)] = std::sin(i * 0.001) + 0.1 * std::sin(i * 0.37);
    return v;
}

void BM_PolynomialSmooth(benchmark::State& state)
{
    const auto data = Samples();
    orv::TVector src(kSamples), dest(kSamples);
    // SetVal counts from 1 and data from 0, hence the shift by one.
    for (int32_t i = 1; i <= kSamples; ++i)
        src.SetVal(i, data[static_cast<size_t>(i - 1)]);
    for (auto _ : state)
        orv::PolynomialSmooth(&src, 1, kSamples, &dest, static_cast<int32_t>(state.range(0)));
    state.SetItemsProcessed(state.iterations() * kSamples);
}

// The reference: the same quadratic weights applied by a plain convolution in double.
void BM_DirectConvolution(benchmark::State& state)
{
    const auto data = Samples();
    // The argument is the full window width and m the number of neighbours on either side: 5 gives
    // m = 2, 25 gives m = 12.
    const int32_t m = static_cast<int32_t>(state.range(0)) / 2;
    std::vector<double> w(static_cast<size_t>(2 * m + 1));
    // Dividing by norm makes the weights sum to 1. For m = 2 it is 5 * 21 / 3 = 35, and the
    // weights are -3, 12, 17, 12 and -3 over 35.
    const double norm = (2.0 * m + 1) * (4.0 * m * m + 4 * m - 3) / 3;
    for (int32_t j = -m; j <= m; ++j)
        w[static_cast<size_t>(j + m)] = (3.0 * m * (m + 1) - 1 - 5.0 * j * j) / norm;
    std::vector<double> out(data.size());
    for (auto _ : state) {
        // Only positions with m neighbours on both sides are computed, so the first and last m
        // elements of out stay 0.
        for (size_t i = static_cast<size_t>(m); i + static_cast<size_t>(m) < data.size(); ++i) {
            double s = 0;
            for (size_t k = 0; k < w.size(); ++k)
                s += w[k] * data[i - static_cast<size_t>(m) + k];
            out[i] = s;
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kSamples);
}

std::vector<double> Queries()
{
    std::vector<double> q(kPoints);
    uint32_t s = 7;
    for (double& x : q) {
        s = s * 1664525u + 1013904223u;
        // The upper 24 bits are scaled to the range from 0 up to, but not including, kKnots. The
        // last knot is at 99999, so a point can fall just beyond it.
        x = (s >> 8) * (static_cast<double>(kKnots) / (1 << 24));
    }
    return q;
}

void BM_CubicSpline(benchmark::State& state)
{
    orv::TCurveFit fit;
    for (int32_t i = 0; i < kKnots; ++i)
        fit.EnterStatValue(i, std::sin(i * 0.01));
    (void)fit.CubicSpline(0);  // prepares the spline outside the timing
    const auto q = Queries();
    for (auto _ : state) {
        double sum = 0;
        for (double x : q)
            sum += fit.CubicSpline(x);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

// The reference evaluation: the same natural spline solved once, then a binary search and
// the cubic formula on plain arrays.
void BM_PlainSplineEval(benchmark::State& state)
{
    std::vector<double> x(kKnots), y(kKnots), y2(kKnots), u(kKnots);
    for (int32_t i = 0; i < kKnots; ++i) {
        x[static_cast<size_t>(i)] = i;
        y[static_cast<size_t>(i)] = std::sin(i * 0.01);
    }
    // Forward sweep of the tridiagonal system: y2 holds the elimination factors for now and u the
    // reduced right-hand side. The zeros in y2[0] and u[0] are the natural end condition.
    for (size_t i = 1; i + 1 < x.size(); ++i) {
        const double sig = (x[i] - x[i - 1]) / (x[i + 1] - x[i - 1]);
        const double p = sig * y2[i - 1] + 2;
        y2[i] = (sig - 1) / p;
        u[i] = (6 * ((y[i + 1] - y[i]) / (x[i + 1] - x[i]) - (y[i] - y[i - 1]) / (x[i] - x[i - 1])) /
                    (x[i + 1] - x[i - 1]) -
                sig * u[i - 1]) /
               p;
    }
    // Back substitution turns the factors into second derivatives. It starts at the last knot but
    // one, because the last y2 must stay 0.
    for (size_t k = x.size() - 1; k-- > 0;)
        y2[k] = y2[k] * y2[k + 1] + u[k];
    const auto q = Queries();
    for (auto _ : state) {
        double sum = 0;
        for (double v : q) {
            size_t hi = static_cast<size_t>(std::upper_bound(x.begin(), x.end(), v) - x.begin());
            // Keeps lo and hi on real knots. A point at 99999.5 gets the end iterator, index
            // 100000, which becomes 99999, so the last cubic is extended.
            hi = std::clamp<size_t>(hi, 1, x.size() - 1);
            const size_t lo = hi - 1;
            const double h = x[hi] - x[lo], a = (x[hi] - v) / h, b = (v - x[lo]) / h;
            sum += a * y[lo] + b * y[hi] + ((a * a * a - a) * y2[lo] + (b * b * b - b) * y2[hi]) * h * h / 6;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

}  // namespace

BENCHMARK(BM_PolynomialSmooth)->Arg(5)->Arg(25)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectConvolution)->Arg(5)->Arg(25)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CubicSpline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSplineEval)->Unit(benchmark::kMillisecond);
