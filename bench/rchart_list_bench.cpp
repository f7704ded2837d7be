// The 2D chart's display list: appending DrawTo items against std::list::push_back of the
// same records, and FindNearestItemReal over the items against a plain loop over a vector of
// points (the floor). Each runs at 10^5 and 10^6 items; the per-item time (ns_per_item) stays
// flat when the list is linear in its items.
#include "orvikon/editions/vcl/rchart.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <list>
#include <memory>
#include <vector>

#include "bench/bench_util.h"

namespace {

using orv::bench::Clock;
using orv::bench::Milliseconds;
using C = orv::TCustomRChart;

using orv::bench::PerItem;

void BM_DrawToAddVsStdList(benchmark::State& state)
{
    const auto n = static_cast<size_t>(state.range(0));
    const std::vector<double> ys = orv::bench::LcgValues(n, 4711);
    double ours = 0, ref = 0;
    for (auto _ : state) {
        // A new chart and list for each iteration keep the lists from growing across iterations.
        // Otherwise later iterations would append to ever longer lists and the memory in use would
        // climb.
        auto chart = std::make_unique<orv::vcl::TRChart>(nullptr);
        std::list<C::TDrawCan> list;
        const auto t0 = Clock::now();
        // x is the item's index and y a value computed before the loop, so generating the data
        // costs neither side any time.
        for (size_t i = 0; i < n; ++i)
            chart->DrawTo(static_cast<double>(i), ys[i]);
        const auto t1 = Clock::now();
        for (size_t i = 0; i < n; ++i) {
            C::TDrawCan& item = list.emplace_back();
            item.ItemType = C::tkLineto;
            item.X1 = static_cast<double>(i);
            item.Y1 = ys[i];
        }
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(chart->GetItemCount(C::tkLineto));
        benchmark::DoNotOptimize(list.size());
        // Sums over all iterations; the division happens only in the reporting after the loop.
        ours += Milliseconds(t0, t1);
        ref += Milliseconds(t1, t2);
    }
    orv::bench::Report(state, ours, ref, "std_list_ms");
    PerItem(state, ours, n);
}
BENCHMARK(BM_DrawToAddVsStdList)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_FindNearestItemRealVsLoop(benchmark::State& state)
{
    const auto n = static_cast<size_t>(state.range(0));
    const std::vector<double> ys = orv::bench::LcgValues(n, 4711);
    orv::vcl::TRChart chart(nullptr);
    std::vector<std::pair<double, double>> points;
    for (size_t i = 0; i < n; ++i) {
        // The cast makes this a floating-point division; in integers each x would be 0. The x
        // values run evenly through [0, 1): with n = 100000, item 50000 lies at 0.5, the x
        // searched for below.
        chart.DrawTo(static_cast<double>(i) / n, ys[i]);
        // The same coordinates in the same order as in the chart, so both searches face the same
        // points.
        points.emplace_back(static_cast<double>(i) / n, ys[i]);
    }
    double ours = 0, ref = 0;
    for (auto _ : state) {
        double dist = 0;
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(chart.FindNearestItemReal(0.5, 0.25, C::tkEverything, 255, dist));
        const auto t1 = Clock::now();
        // Close to the largest double, so the first point's distance replaces it.
        double best = 1.7e308;
        size_t at = 0;
        for (size_t i = 0; i < n; ++i) {
            const double dx = points[i].first - 0.5, dy = points[i].second - 0.25;
            // Squared distances have the same order as the distances themselves, so the loop needs
            // no root per point; one root after it gives the distance.
            const double d = dx * dx + dy * dy;
            // The strict comparison keeps the earliest of several equally near points.
            if (d < best) {
                best = d;
                at = i;
            }
        }
        // Using best and at keeps the compiler from dropping the loop as dead code.
        benchmark::DoNotOptimize(std::sqrt(best));
        benchmark::DoNotOptimize(at);
        const auto t2 = Clock::now();
        ours += Milliseconds(t0, t1);
        ref += Milliseconds(t1, t2);
    }
    orv::bench::Report(state, ours, ref, "plain_loop_ms");
    PerItem(state, ours, n);
}
BENCHMARK(BM_FindNearestItemRealVsLoop)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
