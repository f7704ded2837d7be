// Comb sorts against std::sort on the same 10^6 doubles: SortArray on a plain array and
// TVector.SortElems on a vector. Each comparison times both sides in every iteration and
// reports our time, std::sort's and their ratio (ours / std::sort; below 1 means faster).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "orvikon/foundation/math1.h"
#include "orvikon/numerics/vector.h"

#include "bench/bench_util.h"

namespace {

constexpr int32_t kCount = 1000000;

using orv::bench::Clock;
using orv::bench::Milliseconds;

// Values in [-1e6, 1e6), from the frozen LCG of the library's generator.
const std::vector<double>& Numbers()
{
    static const std::vector<double> v = [] {
        std::vector<double> r = orv::bench::LcgValues(kCount, 12345);
        for (double& d : r)
            d *= 1e6;
        return r;
    }();
    return v;
}

void Report(benchmark::State& state, double ours, double ref)
{
    orv::bench::Report(state, ours, ref, "std_sort_ms");
}

void BM_SortArrayVsStdSort(benchmark::State& state)
{
    const std::vector<double>& data = Numbers();
    std::vector<double> a, b;
    double ours = 0, ref = 0;
    for (auto _ : state) {
        a = data;
        b = data;
        const auto t0 = Clock::now();
        orv::SortArray(a.data(), kCount, orv::dnum, true);
        const auto t1 = Clock::now();
        std::sort(b.begin(), b.end());
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(a.data());
        benchmark::DoNotOptimize(b.data());
        ours += Milliseconds(t0, t1);
        ref += Milliseconds(t1, t2);
    }
    if (a != b) {
        state.SkipWithError("SortArray differs from std::sort");
        return;
    }
    Report(state, ours, ref);
}

void BM_SortElemsVsStdSort(benchmark::State& state)
{
    const std::vector<double>& data = Numbers();
    orv::TVector v(kCount);
    std::vector<double> b;
    double ours = 0, ref = 0;
    for (auto _ : state) {
        for (int32_t i = 1; i <= kCount; ++i)
            v.SetVal(i, data[static_cast<size_t>(i - 1)]);
        b = data;
        const auto t0 = Clock::now();
        v.SortElems(true, 1, kCount);
        const auto t1 = Clock::now();
        std::sort(b.begin(), b.end());
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(b.data());
        ours += Milliseconds(t0, t1);
        ref += Milliseconds(t1, t2);
    }
    for (int32_t i = 1; i <= kCount; ++i) {
        if (v.GetVal(i) != b[static_cast<size_t>(i - 1)]) {
            state.SkipWithError("TVector.SortElems differs from std::sort");
            return;
        }
    }
    Report(state, ours, ref);
}

}  // namespace

BENCHMARK(BM_SortArrayVsStdSort)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortElemsVsStdSort)->Unit(benchmark::kMillisecond);
