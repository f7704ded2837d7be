// The surface plot's full repaint (cube, every cell, axes, frame) of an N x N grid in each
// edition, as every mouse step of a drag causes it, against QPainter filling the same projected
// quads on a QImage (aliased, outlined in the mesh colour). N runs to 300: 90,000 quads; the
// cost grows with the quads.
#include "orvikon/editions/vcl/plot3d.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <memory>
#include <vector>

#include "orvikon/editions/clx/qplot3d.h"
#include "orvikon/numerics/matrix.h"

#include "bench/bench_util.h"

namespace {

void EnsureApplication()
{
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "plot3d-bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = std::make_unique<QApplication>(argc, argv).release();
    (void)app;
}

struct TCell {
    orv::TQuad Quad;
    orv::TColor Color;
};

template <class Plot>
void BM_Plot3DRepaintVsQPainter(benchmark::State& state)
{
    EnsureApplication();
    const int n = static_cast<int>(state.range(0));
    Plot plot(nullptr);
    plot.SetSuppressPaint(true);
    (void)plot.GridMat()->Resize(n, n);
    const std::vector<double> values = orv::bench::LcgValues(static_cast<size_t>(n) * n, 7);
    for (int c = 1; c <= n; ++c)
        for (int r = 1; r <= n; ++r)
            plot.GridMat()->SetVal(c, r, 50 + 40 * values[(c - 1) * n + (r - 1)]);
    plot.SetSuppressPaint(false);
    // The projected cells of one repaint, for the reference to draw.
    std::vector<TCell> cells;
    plot.OnBeforeRenderPolygon =
        [&](orv::TObject*, orv::TCanvas*&, bool&, int32_t, int32_t, orv::TQuad q, orv::TColor& c) {
            cells.push_back({q, c});
        };
    plot.SetMagnification(1);
    plot.OnBeforeRenderPolygon = nullptr;
    QImage target(plot.Width(), plot.Height(), QImage::Format_RGB32);
    double ours = 0, ref = 0;
    for (auto _ : state) {
        auto t0 = orv::bench::Clock::now();
        plot.SetMagnification(1);  // repaints whatever the value
        ours += orv::bench::Milliseconds(t0, orv::bench::Clock::now());
        t0 = orv::bench::Clock::now();
        QPainter p(&target);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.fillRect(target.rect(), Qt::white);
        p.setPen(QPen(Qt::black, 0));
        for (const TCell& cell : cells) {
            const QPoint points[4] = {{cell.Quad[0].X, cell.Quad[0].Y},
                                      {cell.Quad[1].X, cell.Quad[1].Y},
                                      {cell.Quad[2].X, cell.Quad[2].Y},
                                      {cell.Quad[3].X, cell.Quad[3].Y}};
            const uint32_t bgr = static_cast<uint32_t>(cell.Color);
            p.setBrush(QColor(bgr & 255, (bgr >> 8) & 255, (bgr >> 16) & 255));
            p.drawPolygon(points, 4);
        }
        p.end();
        ref += orv::bench::Milliseconds(t0, orv::bench::Clock::now());
    }
    state.counters["quads"] = static_cast<double>(cells.size());
    orv::bench::Report(state, ours, ref, "qpainter_ms");
}

}  // namespace

BENCHMARK_TEMPLATE(BM_Plot3DRepaintVsQPainter, orv::vcl::TPlot3D)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Arg(300)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Plot3DRepaintVsQPainter, orv::clx::TPlot3D)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Arg(300)
    ->Unit(benchmark::kMillisecond);
