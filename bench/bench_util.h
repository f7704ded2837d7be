// What the benchmarks share: wall-clock milliseconds, the counters of a comparison with a
// reference, and the frozen LCG test values.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orv::bench {

using Clock = std::chrono::steady_clock;

inline double Milliseconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Our time and the reference's per iteration, and their ratio (ours / reference).
inline void Report(benchmark::State& state, double ours, double ref, const char* refName)
{
    const double iters = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = ours / iters;
    state.counters[refName] = ref / iters;
    state.counters["ratio"] = ours / ref;
}

// Our time per item in nanoseconds, for the benchmarks that grow with their items.
inline void PerItem(benchmark::State& state, double ours, size_t Items)
{
    state.counters["ns_per_item"] = ours * 1e6 / (static_cast<double>(state.iterations()) * Items);
}

// Marks a benchmark skipped with Why; its loop times nothing.
inline void SkipAll(benchmark::State& state, const char* Why)
{
    state.SkipWithError(Why);
    for (auto _ : state) {}
}

// Count values in [-1, 1) from the frozen LCG of the library's generator, started at Seed.
inline std::vector<double> LcgValues(size_t Count, uint32_t Seed)
{
    std::vector<double> v(Count);
    uint32_t x = Seed;
    for (double& d : v) {
        x = x * 1664525u + 1013904223u;
        d = x / 4294967296.0 * 2 - 1;
    }
    return v;
}

}  // namespace orv::bench
