// The polar chart's drawing: ShowGraf of a curve of 10^5 and 10^6 DrawTo items against
// QPainter's drawPolyline of the same pixel points on a QImage (aliased, the floor);
// ShowGrafNewOnly of 1000 new items behind lists of 10^4 .. 10^6 shown items, whose time
// per new item stays flat when the pass walks only the new ones; and the grid at
// MagFactor 1000 against 1, which costs no more when huge circles are clipped first.
#include "orvikon/editions/vcl/polchart.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QPolygon>
#include <cmath>
#include <vector>

#include "bench/bench_util.h"

namespace {

using orv::bench::Clock;
using orv::bench::Milliseconds;
using C = orv::TCustomPolChart;

// A chart without grid and scales, the picture the items alone make.
void Bare(C& Chart)
{
    Chart.SetAutoRedraw(false);
    Chart.SetGridStyleAngular(C::gsAngNone);
    Chart.SetGridStyleRadial(C::gsRadNone);
    Chart.SetLabelModeAngular(C::almNone);
    Chart.SetLabelModeRadial(C::rlmNone);
}

void AddCurve(C& Chart, const std::vector<double>& Rs, size_t From, size_t To)
{
    for (size_t i = From; i < To; ++i)
        Chart.DrawTo(std::fabs(Rs[i]), static_cast<double>(i % 360));
}

void BM_ShowGrafVsQtPolyline(benchmark::State& state)
{
    const auto n = static_cast<size_t>(state.range(0));
    const std::vector<double> rs = orv::bench::LcgValues(n, 4711);
    orv::vcl::TPolChart chart(nullptr);
    Bare(chart);
    chart.MoveTo(0, 0);
    AddCurve(chart, rs, 0, n);
    QPolygon points;
    points.reserve(static_cast<int>(n + 1));
    points << QPoint(120, 80);
    for (size_t i = 0; i < n; ++i) {
        int32_t x, y;
        chart.R2M(std::fabs(rs[i]), static_cast<double>(i % 360), x, y);
        points << QPoint(x, y);
    }
    QImage image(241, 161, QImage::Format_RGB32);
    double ours = 0, ref = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        chart.ShowGraf();
        const auto t1 = Clock::now();
        image.fill(Qt::white);
        {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(QPen(Qt::black, 0));
            p.drawPolyline(points);
        }
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(image.constBits());
        ours += Milliseconds(t0, t1);
        ref += Milliseconds(t1, t2);
    }
    orv::bench::Report(state, ours, ref, "qpainter_ms");
    orv::bench::PerItem(state, ours, n);
}
BENCHMARK(BM_ShowGrafVsQtPolyline)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_ShowGrafNewOnlyPerNewItem(benchmark::State& state)
{
    const auto shown = static_cast<size_t>(state.range(0));
    constexpr size_t kNew = 1000;
    const std::vector<double> rs = orv::bench::LcgValues(shown + kNew, 815);
    orv::vcl::TPolChart chart(nullptr);
    Bare(chart);
    chart.MoveTo(0, 0);
    AddCurve(chart, rs, 0, shown);
    chart.ShowGraf();
    double ours = 0;
    for (auto _ : state) {
        state.PauseTiming();
        AddCurve(chart, rs, shown, shown + kNew);
        state.ResumeTiming();
        const auto t0 = Clock::now();
        chart.ShowGrafNewOnly();
        ours += Milliseconds(t0, Clock::now());
    }
    orv::bench::PerItem(state, ours, kNew);
}
BENCHMARK(BM_ShowGrafNewOnlyPerNewItem)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_HugeMagFactorVsNormal(benchmark::State& state)
{
    orv::vcl::TPolChart huge(nullptr), normal(nullptr);
    for (C* c : {&huge, &normal}) {
        c->SetAutoRedraw(false);
        c->SetGridStyleRadial(C::gsRadBothSolid);
        c->SetGridStyleAngular(C::gsAngSolid);
        c->SetAngleBtwRays(10);
        c->PoleCircle(0.5);
    }
    huge.SetMagFactor(1000);
    double ours = 0, ref = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        huge.ShowGraf();
        const auto t1 = Clock::now();
        normal.ShowGraf();
        const auto t2 = Clock::now();
        ours += Milliseconds(t0, t1);
        ref += Milliseconds(t1, t2);
    }
    orv::bench::Report(state, ours, ref, "magfactor1_ms");
}
BENCHMARK(BM_HugeMagFactorVsNormal)->Unit(benchmark::kMillisecond);

}  // namespace
