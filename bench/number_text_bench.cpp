// Number text: strff against snprintf and std::to_chars, ScanFPNum against strtod and
// std::from_chars, on the same 4096 numbers. Each comparison times both sides in every
// iteration and reports our time per number, the reference's and their ratio (ours / ref;
// below 1 means faster).
#include <benchmark/benchmark.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "orvikon/foundation/math1.h"

namespace {

// Compare indexes both tables from 0 to kCount - 1 without a bounds check, so each table must hold
// exactly this many entries. It is also the divisor for the times per number.
constexpr size_t kCount = 4096;

// Values spread over many magnitudes, from the frozen LCG of the library's generator.
const std::vector<double>& Numbers()
{
    // Built once, on the first call. The benchmarks fetch the table before they enter Compare, so
    // building it never falls inside a timed span.
    static const std::vector<double> v = [] {
        std::vector<double> r(kCount);
        uint32_t x = 7;
        for (double& d : r) {
            // Unsigned overflow is intended: uint32_t wraps modulo 2^32, which is the modulus of
            // the generator.
            x = x * 1664525u + 1013904223u;
            // The upper 24 bits divided by 2^24 give [0, 1), which is stretched to [-1, 1), so
            // both signs occur.
            const double mant = (x >> 8) / 16777216.0 * 2 - 1;
            x = x * 1664525u + 1013904223u;
            // A second draw supplies the exponent: its top four bits, 0 to 15, become -6 to 9. The
            // cast comes before the subtraction, as an unsigned 2 - 6 would wrap to a huge value.
            d = mant * std::pow(10.0, static_cast<int>(x >> 28) - 6);
        }
        return r;
    }();
    return v;
}

const std::vector<std::string>& NumberTexts()
{
    static const std::vector<std::string> t = [] {
        std::vector<std::string> r;
        for (double d : Numbers()) {
            char buf[40];
            std::snprintf(buf, sizeof buf, "%.15g", d);
            r.emplace_back(buf);
        }
        return r;
    }();
    return t;
}

template <typename Ours, typename Ref>
void Compare(benchmark::State& state, Ours ours, Ref ref)
{
    using Clock = std::chrono::steady_clock;
    double oursNs = 0, refNs = 0;
    // The framework's own time covers both sides together; only the counters set below tell them
    // apart.
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (size_t i = 0; i < kCount; ++i)
            ours(i);
        // One reading ends our span and starts the reference's, so the two spans meet without a
        // gap.
        const auto t1 = Clock::now();
        for (size_t i = 0; i < kCount; ++i)
            ref(i);
        const auto t2 = Clock::now();
        oursNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        refNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    }
    const double per = static_cast<double>(state.iterations()) * kCount;
    state.counters["ours_ns"] = oursNs / per;
    state.counters["ref_ns"] = refNs / per;
    // This is a ratio of the summed times, so longer iterations weigh more than in a mean of
    // ratios.
    state.counters["ratio"] = oursNs / refNs;
}

void BM_StrffFixedVsSnprintf(benchmark::State& state)
{
    const auto& v = Numbers();
    Compare(
        state,
        [&](size_t i) { benchmark::DoNotOptimize(orv::strff(v[i], 16, 4)); },
        [&](size_t i) {
            char buf[64];
            benchmark::DoNotOptimize(std::snprintf(buf, sizeof buf, "%16.4f", v[i]));
            // The reference also pays for building a std::string, not only for filling buf.
            benchmark::DoNotOptimize(std::string(buf));
        });
}

void BM_StrffFixedVsToChars(benchmark::State& state)
{
    const auto& v = Numbers();
    Compare(
        state,
        [&](size_t i) { benchmark::DoNotOptimize(orv::strff(v[i], 16, 4)); },
        [&](size_t i) {
            char buf[64];
            // to_chars neither pads to a width nor writes a terminator, so the string must be
            // built from the range that ends at res.ptr.
            const auto res = std::to_chars(buf, buf + sizeof buf, v[i], std::chars_format::fixed, 4);
            benchmark::DoNotOptimize(std::string(buf, res.ptr));
        });
}

void BM_StrffExponentVsSnprintf(benchmark::State& state)
{
    const auto& v = Numbers();
    Compare(
        state,
        [&](size_t i) { benchmark::DoNotOptimize(orv::strff(v[i], 12, -2)); },
        [&](size_t i) {
            char buf[64];
            benchmark::DoNotOptimize(std::snprintf(buf, sizeof buf, "%12.4E", v[i]));
            benchmark::DoNotOptimize(std::string(buf));
        });
}

void BM_ScanFPNumVsStrtod(benchmark::State& state)
{
    const auto& t = NumberTexts();
    Compare(
        state,
        [&](size_t i) {
            // Set anew for each text, so nothing stored in it by one call can reach the next.
            int32_t pos = 1;
            benchmark::DoNotOptimize(orv::ScanFPNum(t[i], true, 1, pos));
        },
        [&](size_t i) { benchmark::DoNotOptimize(std::strtod(t[i].c_str(), nullptr)); });
}

void BM_ScanFPNumVsFromChars(benchmark::State& state)
{
    const auto& t = NumberTexts();
    Compare(
        state,
        [&](size_t i) {
            int32_t pos = 1;
            benchmark::DoNotOptimize(orv::ScanFPNum(t[i], true, 1, pos));
        },
        [&](size_t i) {
            double d = 0;
            // The result holds only the end pointer and error code. The number lands in d, so d
            // needs its own DoNotOptimize.
            benchmark::DoNotOptimize(std::from_chars(t[i].data(), t[i].data() + t[i].size(), d));
            benchmark::DoNotOptimize(d);
        });
}

}  // namespace

BENCHMARK(BM_StrffFixedVsSnprintf);
BENCHMARK(BM_StrffFixedVsToChars);
BENCHMARK(BM_StrffExponentVsSnprintf);
BENCHMARK(BM_ScanFPNumVsStrtod);
BENCHMARK(BM_ScanFPNumVsFromChars);
