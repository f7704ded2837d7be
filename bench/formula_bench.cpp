// The formula search by exact mass over C, H, N and O, against the brute force in Python
// that the tests' fixture comes from (tests/data/molform/formula_search.py), on the same
// ranges and target in the same run; the ranges grow to show how the walk scales.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "orvikon/chemistry/cform.h"

#include "bench/bench_util.h"

namespace {

struct TRanges {
    int32_t C, H, N, O;
};

constexpr double Target = 250.1;
constexpr double Tolerance = 0.005;

orv::TFormulaRec High(const TRanges& r)
{
    orv::TFormulaRec f;
    f.ReadFromString("C1 H1 N1 O1");
    f.AtCnt[1] = static_cast<uint8_t>(r.C);
    f.AtCnt[2] = static_cast<uint8_t>(r.H);
    f.AtCnt[3] = static_cast<uint8_t>(r.N);
    f.AtCnt[4] = static_cast<uint8_t>(r.O);
    return f;
}

// Every hit of one walk.
int64_t CountHits(const TRanges& r)
{
    orv::TFormulaSearch s;
    (void)s.InitFindFormula(Target, Tolerance, orv::TFormulaRec(), High(r));
    const orv::TFormulaSearch start = s;
    orv::TFormulaRec f;
    int64_t hits = 0;
    // A hit on the last candidate leaves the walk at its start instead of a false.
    while (s.FindFormulaIntern(false, false, f)) {
        ++hits;
        if (s == start) break;
    }
    return hits;
}

// The Python brute force on the same ranges: its hit count and seconds, or false when it
// cannot run.
bool RunReference(const TRanges& r, int64_t& Hits, double& Seconds)
{
    const std::string cmd = std::string("python3 ") + ORV_SOURCE_DIR + "/tests/data/molform/formula_search.py --time " +
                            std::to_string(Target) + " " + std::to_string(Tolerance) + " C:0:" + std::to_string(r.C) +
                            ",H:0:" + std::to_string(r.H) + ",N:0:" + std::to_string(r.N) +
                            ",O:0:" + std::to_string(r.O) + " 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    if (!pipe) return false;
    long long hits = -1;
    double seconds = 0;
    if (std::fscanf(pipe.get(), "%lld %lf", &hits, &seconds) != 2) return false;
    Hits = hits;
    Seconds = seconds;
    return true;
}

void BM_ExactMassSearch(benchmark::State& state)
{
    const TRanges r{static_cast<int32_t>(state.range(0)),
                    static_cast<int32_t>(state.range(1)),
                    static_cast<int32_t>(state.range(2)),
                    static_cast<int32_t>(state.range(3))};
    int64_t refHits = 0;
    double refSeconds = 0;
    if (!RunReference(r, refHits, refSeconds)) {
        orv::bench::SkipAll(state, "python3 or the brute-force script is missing: no reference");
        return;
    }
    double ours = 0;
    int64_t hits = 0;
    for (auto _ : state) {
        const auto t0 = orv::bench::Clock::now();
        hits = CountHits(r);
        ours += orv::bench::Milliseconds(t0, orv::bench::Clock::now());
        benchmark::DoNotOptimize(hits);
    }
    if (hits != refHits) {
        state.SkipWithError("our hits differ from the brute force's");
        return;
    }
    const double candidates = double(r.C + 1) * (r.H + 1) * (r.N + 1) * (r.O + 1);
    state.counters["candidates"] = candidates;
    state.counters["hits"] = static_cast<double>(hits);
    // The reference ran once; its time counts for every iteration of ours.
    orv::bench::Report(state, ours, refSeconds * 1000.0 * static_cast<double>(state.iterations()), "python_ms");
}

BENCHMARK(BM_ExactMassSearch)
    ->Args({12, 25, 3, 5})
    ->Args({25, 50, 5, 10})
    ->Args({50, 100, 10, 20})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
