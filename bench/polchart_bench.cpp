// The polar chart's display list: appending DrawTo items against std::list::push_back of the
// same records, and SaveLinkedList against writing the same number of 80-byte records from
// one buffer with std::fwrite (the floor). Each runs at 10^5 and 10^6 items; ns_per_item
// stays flat when the work is linear in the items.
#include "orvikon/editions/vcl/polchart.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <list>
#include <memory>
#include <vector>

#include "bench/bench_util.h"

namespace {

using orv::bench::Clock;
using orv::bench::Milliseconds;
using C = orv::TCustomPolChart;

using orv::bench::PerItem;

void BM_DrawToAddVsStdList(benchmark::State& state)
{
    const auto n = static_cast<size_t>(state.range(0));
    const std::vector<double> rs = orv::bench::LcgValues(n, 4711);
    double ours = 0, ref = 0;
    for (auto _ : state) {
        // Both containers start empty in each iteration. They are built before t0 and destroyed
        // after t2, so the counters leave out construction and teardown, while the framework's own
        // time includes them.
        auto chart = std::make_unique<orv::vcl::TPolChart>(nullptr);
        std::list<orv::TpcDrawCan> list;
        const auto t0 = Clock::now();
        // The angle repeats every 360 items: item 725 gets 5. The reference loop uses the same
        // formula, so both sides store equal values.
        for (size_t i = 0; i < n; ++i)
            chart->DrawTo(rs[i], static_cast<double>(i % 360));
        const auto t1 = Clock::now();
        for (size_t i = 0; i < n; ++i) {
            // emplace_back returns the new record in place, so the fields are filled without
            // copying a finished record into the list.
            orv::TpcDrawCan& item = list.emplace_back();
            item.ItemType = C::tkLineto;
            item.Rad1 = rs[i];
            item.Phi1 = static_cast<double>(i % 360);
        }
        const auto t2 = Clock::now();
        // Read after t2, so that the counts keep the results in use without adding to either time.
        benchmark::DoNotOptimize(chart->GetItemCount(C::tkLineto));
        benchmark::DoNotOptimize(list.size());
        ours += Milliseconds(t0, t1);
        ref += Milliseconds(t1, t2);
    }
    orv::bench::Report(state, ours, ref, "std_list_ms");
    PerItem(state, ours, n);
}
BENCHMARK(BM_DrawToAddVsStdList)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_SaveLinkedListVsFwrite(benchmark::State& state)
{
    const auto n = static_cast<size_t>(state.range(0));
    const std::vector<double> rs = orv::bench::LcgValues(n, 4711);
    orv::vcl::TPolChart chart(nullptr);
    // Filled once, outside the loop, because saving is all that is measured here; each iteration
    // saves the same n items.
    for (size_t i = 0; i < n; ++i)
        chart.DrawTo(rs[i], static_cast<double>(i % 360));
    const std::string path = (std::filesystem::temp_directory_path() / "orv_polchart_bench.bin").string();
    // The bytes are mere filler, as only the amount matters: 100000 records of 80 bytes make
    // 8,000,000 bytes, handed over in a single call.
    const std::vector<char> buffer(n * orv::TpcDrawCan::kRecordSize, 1);
    double ours = 0, ref = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(chart.SaveLinkedList(path));
        const auto t1 = Clock::now();
        // Opening and closing belong to the reference's span, since fclose may still have to flush
        // buffered bytes. Mode "wb" empties the file that SaveLinkedList was given, so both sides
        // use the same path.
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (f != nullptr) {
            benchmark::DoNotOptimize(std::fwrite(buffer.data(), 1, buffer.size(), f));
            std::fclose(f);
        }
        const auto t2 = Clock::now();
        ours += Milliseconds(t0, t1);
        ref += Milliseconds(t1, t2);
    }
    // Done once after the last iteration, outside both spans.
    std::filesystem::remove(path);
    orv::bench::Report(state, ours, ref, "fwrite_ms");
    PerItem(state, ours, n);
}
BENCHMARK(BM_SaveLinkedListVsFwrite)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
