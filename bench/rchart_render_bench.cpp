// The 2D chart's data area: ConstructDataBmp of 10^6 DrawTo items on the data picture of an
// 800 x 600 chart, against one bare polyline through the same canvas points on the same
// raster canvas (the floor: what the drawing alone costs). The ratio shows what mapping,
// clamping and batching add per point.
#include "orvikon/editions/vcl/rchart.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "orvikon/backends/vcl/graphics.h"

#include "bench/bench_util.h"

namespace {

using orv::bench::Clock;
using orv::bench::Milliseconds;

void BM_ConstructDataBmpVsPolyline(benchmark::State& state)
{
    const auto n = static_cast<size_t>(state.range(0));
    const std::vector<double> ys = orv::bench::LcgValues(n, 4711);
    orv::vcl::TRChart chart(nullptr);
    chart.SetAutoRedraw(false);
    chart.SetBounds(0, 0, 800, 600);
    chart.SetRange(0, -1, static_cast<double>(n), 1);
    chart.MoveTo(0, ys[0]);
    for (size_t i = 1; i < n; ++i)
        chart.DrawTo(static_cast<double>(i), ys[i]);
    // The same points as the renderer maps them onto the data picture.
    std::vector<orv::TPoint> points;
    points.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        int32_t x, y;
        chart.R2M(static_cast<double>(i), ys[i], x, y);
        points.push_back({x - chart.LRim(), y - chart.TRim()});
    }
    const orv::TBitmap& data = chart.DataBitmap();
    orv::vcl::TBitmap ours(data.Width(), data.Height());
    orv::vcl::TBitmap floor(data.Width(), data.Height());
    double oursMs = 0, floorMs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        chart.ConstructDataBmp(ours.Canvas(), 0, 0, false, chart.GetFirstItemLL());
        const auto t1 = Clock::now();
        floor.Canvas().Polyline(points);
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(ours.Surface().Bits);
        benchmark::DoNotOptimize(floor.Surface().Bits);
        oursMs += Milliseconds(t0, t1);
        floorMs += Milliseconds(t1, t2);
    }
    orv::bench::Report(state, oursMs, floorMs, "polyline_ms");
}
BENCHMARK(BM_ConstructDataBmpVsPolyline)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
