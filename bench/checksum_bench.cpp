// CRC32ofBuffer against zlib's crc32 on the same 256 MB buffer, and the speed of
// CRC16ofBuffer on it (bytes per second; there is no common library reference).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "orvikon/foundation/dstruct.h"

#include "bench/bench_util.h"

#if ORV_HAVE_ZLIB
#include <zlib.h>
#endif

namespace {

// 268435456 bytes, which still fits the int32_t length that the checksum functions are given.
constexpr size_t kBytes = size_t{256} << 20;

const std::vector<uint8_t>& Buffer()
{
    // Filled on the first call and kept, so the benchmarks read the same bytes and none of them
    // times the filling.
    static const std::vector<uint8_t> buf = [] {
        std::vector<uint8_t> b(kBytes);
        uint32_t x = 1;
        for (uint8_t& v : b) {
            x = x * 1664525u + 1013904223u;
            // Takes the top byte, since the low bits of this generator repeat after short periods.
            v = static_cast<uint8_t>(x >> 24);
        }
        return b;
    }();
    return buf;
}

void BM_CRC32ofBuffer(benchmark::State& state)
{
    const auto& buf = Buffer();
    for (auto _ : state)
        benchmark::DoNotOptimize(orv::CRC32ofBuffer(buf.data(), static_cast<int32_t>(buf.size())));
    // With the bytes processed set, the library reports a rate next to the time.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * buf.size()));
}

void BM_CRC16ofBuffer(benchmark::State& state)
{
    const auto& buf = Buffer();
    for (auto _ : state)
        benchmark::DoNotOptimize(orv::CRC16ofBuffer(buf.data(), static_cast<int32_t>(buf.size()), orv::crcCCITT));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * buf.size()));
}

// Both on the same buffer in each iteration: our time, zlib's time and their ratio
// (ours / zlib; below 1 means faster).
void BM_CRC32VsZlib(benchmark::State& state)
{
#if ORV_HAVE_ZLIB
    using Clock = std::chrono::steady_clock;
    const auto& buf = Buffer();
    const auto n = static_cast<int32_t>(buf.size());
    // Times are comparable only if both functions compute the same value, so a mismatch ends the
    // benchmark with an error. The check also walks through the whole buffer before the clock
    // starts.
    if (orv::CRC32ofBuffer(buf.data(), n) != crc32(0L, buf.data(), static_cast<uInt>(n))) {
        state.SkipWithError("CRC32ofBuffer differs from zlib's crc32");
        return;
    }
    double ours = 0, ref = 0;
    // Running both in the same iteration lets a change in machine speed touch both sums alike. The
    // reading t1 ends our interval and starts zlib's, so nothing falls between them.
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(orv::CRC32ofBuffer(buf.data(), n));
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(crc32(0L, buf.data(), static_cast<uInt>(n)));
        const auto t2 = Clock::now();
        ours += orv::bench::Milliseconds(t0, t1);
        ref += orv::bench::Milliseconds(t1, t2);
    }
    orv::bench::Report(state, ours, ref, "zlib_ms");
#else
    state.SkipWithError(
        "zlib was not found when configuring: reference skipped "
        "(tools/install-deps --bench installs zlib1g-dev)");
#endif
}

}  // namespace

BENCHMARK(BM_CRC32ofBuffer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CRC32VsZlib)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CRC16ofBuffer)->Unit(benchmark::kMillisecond);
