// The 3D point display's repaint (cube, axes, every item, names, frame) of N marks and N lines
// after one MakeVisible, in each edition, as every mouse step of a drag causes it, against
// QPainter drawing the same projected primitives on a QImage (aliased): the marks as 5 x 5
// filled squares, the lines as one drawLines call. N runs to 10^5 of each.
#include "orvikon/editions/vcl/rot3d.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QLine>
#include <QPainter>
#include <QRect>
#include <memory>
#include <vector>

#include "orvikon/editions/clx/qrot3d.h"

#include "bench/bench_util.h"

namespace {

void EnsureApplication()
{
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "rot3d-bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = std::make_unique<QApplication>(argc, argv).release();
    (void)app;
}

constexpr uint8_t kFilledSquare5 = 8;

template <class View>
void BM_Rot3DRepaintVsQPainter(benchmark::State& state)
{
    EnsureApplication();
    const size_t n = static_cast<size_t>(state.range(0));
    View view(nullptr);
    view.SetBounds(0, 0, 800, 600);
    view.SetCentX(400);
    view.SetCentY(300);
    const std::vector<double> v = orv::bench::LcgValues(9 * n, 11);
    for (size_t i = 0; i < n; ++i) {
        view.SetDataColor(static_cast<orv::TColor>(0x10 * (i % 8)));
        view.MarkAt(v[9 * i], v[9 * i + 1], v[9 * i + 2], kFilledSquare5);
        view.Line(v[9 * i + 3], v[9 * i + 4], v[9 * i + 5], v[9 * i + 6], v[9 * i + 7], v[9 * i + 8]);
    }
    view.MakeVisible();
    // The projected primitives of one repaint, for the reference to draw.
    const orv::TCustomRot3D::TRenderList& list = view.RenderList();
    std::vector<QRect> squares;
    std::vector<QLine> lines;
    std::vector<QPoint> points(static_cast<size_t>(list.Count));
    for (int32_t e = 0; e < list.Count; ++e) {
        const orv::TPoint p = view.Project(list.X[e], list.Y[e], list.Z[e]);
        points[e] = {p.X, p.Y};
        const uint8_t kind = list.Code[e] & 0xE0;
        if (kind == orv::TCustomRot3D::RenderMark) squares.emplace_back(p.X - 2, p.Y - 2, 5, 5);
        if (kind == orv::TCustomRot3D::RenderLine) lines.emplace_back(points[e - 1], points[e]);
    }
    QImage target(view.Width(), view.Height(), QImage::Format_RGB32);
    const double magnification = view.Magnification();
    double ours = 0, ref = 0;
    for (auto _ : state) {
        auto t0 = orv::bench::Clock::now();
        view.SetMagnification(magnification);  // repaints whatever the value
        ours += orv::bench::Milliseconds(t0, orv::bench::Clock::now());
        t0 = orv::bench::Clock::now();
        QPainter p(&target);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.fillRect(target.rect(), Qt::white);
        p.setPen(QPen(Qt::black, 0));
        p.drawLines(lines.data(), static_cast<int>(lines.size()));
        for (const QRect& r : squares)
            p.fillRect(r, Qt::darkGray);
        p.end();
        ref += orv::bench::Milliseconds(t0, orv::bench::Clock::now());
    }
    state.counters["entries"] = static_cast<double>(list.Count);
    orv::bench::Report(state, ours, ref, "qpainter_ms");
    orv::bench::PerItem(state, ours, 2 * n);
}

}  // namespace

BENCHMARK_TEMPLATE(BM_Rot3DRepaintVsQPainter, orv::vcl::TRot3D)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Rot3DRepaintVsQPainter, orv::clx::TRot3D)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
