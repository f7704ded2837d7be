// The 2D chart's data area: ConstructDataBmp of 10^6 DrawTo items on the data picture of an
// 800 x 600 chart, against one bare polyline through the same canvas points on the same
// raster canvas (the floor: what the drawing alone costs). The ratio shows what mapping,
// clamping and batching add per point.
//
// ShowGraf of the same items (the data area cleared, drawn and put on the control) against
// that floor, against QPainter drawing the polyline into a QImage, and against Qt Charts
// rendering a QLineSeries of the points into a QImage of the chart's size (when it is
// there), once as a repaint of the series it laid out before and once after handing it the
// points anew (as ShowGraf maps every item again). ShowGrafNewOnly of 1000 new points after lists of different lengths
// shows that it costs by the new points only.
#include "orvikon/editions/vcl/rchart.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <memory>
#include <vector>

#include "orvikon/backends/vcl/graphics.h"

#include "bench/bench_util.h"

#ifdef ORV_HAVE_QTCHARTS
#include <QChart>
#include <QGraphicsScene>
#include <QLineSeries>
#include <QList>
#include <QPointF>
#include <QValueAxis>
#endif

namespace {

using orv::bench::Clock;
using orv::bench::Milliseconds;

void EnsureApplication()
{
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "rchart-render-bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = std::make_unique<QApplication>(argc, argv).release();
    (void)app;
}

// An 800 x 600 chart of N DrawTo items through the LCG values, shown by ShowGraf.
struct TChartLoad {
    explicit TChartLoad(size_t N) : Ys(orv::bench::LcgValues(N, 4711)), Chart(nullptr)
    {
        Chart.SetBounds(0, 0, 800, 600);
        Chart.SetRange(0, -1, static_cast<double>(N), 1);
        Chart.MoveTo(0, Ys[0]);
        for (size_t i = 1; i < N; ++i)
            Chart.DrawTo(static_cast<double>(i), Ys[i]);
    }
    // The items' points in pixels of the control.
    std::vector<orv::TPoint> Points() const
    {
        std::vector<orv::TPoint> points;
        points.reserve(Ys.size());
        for (size_t i = 0; i < Ys.size(); ++i) {
            int32_t x, y;
            Chart.R2M(static_cast<double>(i), Ys[i], x, y);
            points.push_back({x, y});
        }
        return points;
    }

    std::vector<double> Ys;
    orv::vcl::TRChart Chart;
};

#ifdef ORV_HAVE_QTCHARTS
// Qt Charts' line chart of the same values, of the same size, without legend and animation.
struct TQtChartsLoad {
    explicit TQtChartsLoad(const std::vector<double>& Ys)
    {
        series = new QLineSeries;
        points.reserve(static_cast<qsizetype>(Ys.size()));
        for (size_t i = 0; i < Ys.size(); ++i)
            points.append(QPointF(static_cast<double>(i), Ys[i]));
        series->replace(points);
        series->setPen(QPen(Qt::black, 1));
        Chart = new QChart;  // owned by the scene
        Chart->addSeries(series);
        auto* x = new QValueAxis;
        auto* y = new QValueAxis;
        x->setRange(0, static_cast<double>(Ys.size()));
        y->setRange(-1, 1);
        Chart->addAxis(x, Qt::AlignBottom);
        Chart->addAxis(y, Qt::AlignLeft);
        series->attachAxis(x);
        series->attachAxis(y);
        Chart->legend()->hide();
        Chart->setAnimationOptions(QChart::NoAnimation);
        Scene.addItem(Chart);
        Chart->setGeometry(0, 0, 800, 600);
    }
    void Render(QImage& Image)
    {
        QPainter p(&Image);
        Scene.render(&p, QRectF(0, 0, 800, 600), QRectF(0, 0, 800, 600));
    }

    // Hands the series its points again, so that the next render lays them out anew.
    void Replace() { series->replace(points); }

    QGraphicsScene Scene;
    QChart* Chart = nullptr;
    QLineSeries* series = nullptr;
    QList<QPointF> points;
};
#endif

void BM_ShowGrafVsReferences(benchmark::State& state)
{
    EnsureApplication();
    const auto n = static_cast<size_t>(state.range(0));
    TChartLoad load(n);
    const std::vector<orv::TPoint> points = load.Points();
    std::vector<QPoint> qpoints;
    qpoints.reserve(n);
    for (const orv::TPoint& p : points)
        qpoints.emplace_back(p.X, p.Y);
    orv::vcl::TBitmap floor(800, 600);
    QImage image(800, 600, QImage::Format_RGB32);
#ifdef ORV_HAVE_QTCHARTS
    TQtChartsLoad charts(load.Ys);
    QImage chartsImage(800, 600, QImage::Format_RGB32);
    double chartsMs = 0, chartsNewMs = 0;
#endif
    double oursMs = 0, floorMs = 0, qpainterMs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        load.Chart.ShowGraf();
        const auto t1 = Clock::now();
        floor.Canvas().Polyline(points);
        const auto t2 = Clock::now();
        {
            QPainter p(&image);
            p.setPen(QPen(Qt::black, 0, Qt::SolidLine, Qt::FlatCap));
            p.drawPolyline(qpoints.data(), static_cast<int>(qpoints.size()));
        }
        const auto t3 = Clock::now();
#ifdef ORV_HAVE_QTCHARTS
        charts.Render(chartsImage);
        const auto t4 = Clock::now();
        charts.Replace();
        charts.Render(chartsImage);
        chartsMs += Milliseconds(t3, t4);
        chartsNewMs += Milliseconds(t4, Clock::now());
        benchmark::DoNotOptimize(chartsImage.constBits());
#endif
        benchmark::DoNotOptimize(floor.Surface().Bits);
        benchmark::DoNotOptimize(image.constBits());
        oursMs += Milliseconds(t0, t1);
        floorMs += Milliseconds(t1, t2);
        qpainterMs += Milliseconds(t2, t3);
    }
    orv::bench::Report(state, oursMs, floorMs, "polyline_ms");
    const double iters = static_cast<double>(state.iterations());
    state.counters["qpainter_ms"] = qpainterMs / iters;
    state.counters["ratio_qpainter"] = oursMs / qpainterMs;
#ifdef ORV_HAVE_QTCHARTS
    state.counters["qtcharts_ms"] = chartsMs / iters;
    state.counters["ratio_qtcharts"] = oursMs / chartsMs;
    state.counters["qtcharts_new_ms"] = chartsNewMs / iters;
    state.counters["ratio_qtcharts_new"] = oursMs / chartsNewMs;
#endif
}
BENCHMARK(BM_ShowGrafVsReferences)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(5);

// 1000 new points after a list of state.range(0) shown items: the time per new point stays
// the same however long the list is.
void BM_ShowGrafNewOnly1000(benchmark::State& state)
{
    const auto n = static_cast<size_t>(state.range(0));
    constexpr size_t kNew = 1000;
    TChartLoad load(n);
    load.Chart.ShowGraf();
    const std::vector<double> more = orv::bench::LcgValues(kNew, 815);
    double x = static_cast<double>(n);
    double oursMs = 0;
    for (auto _ : state) {
        // The new points fold back into the range so that they stay on the picture.
        for (double y : more) {
            x += 1;
            load.Chart.DrawTo(static_cast<double>(static_cast<int64_t>(x) % static_cast<int64_t>(n)), y);
        }
        const auto t0 = Clock::now();
        load.Chart.ShowGrafNewOnly();
        oursMs += Milliseconds(t0, Clock::now());
    }
    orv::bench::PerItem(state, oursMs, kNew);
    state.counters["ours_ms"] = oursMs / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ShowGrafNewOnly1000)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond)->Iterations(50);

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
