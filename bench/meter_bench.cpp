// The meter's repaint at its default size (297 x 209) in each edition, as a host updating the
// value at 50 Hz causes it, against the same dial drawn with QPainter on a QImage (aliased:
// background, scale arc, 21 ticks, 6 numbers, caption, needle, housing, hub, lamps, frame)
// and copied once, as the meter copies its picture. Budget: well under 1 ms a repaint.
#include "orvikon/editions/vcl/meter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <QString>
#include <cmath>
#include <memory>
#include <numbers>

#include "orvikon/editions/clx/qmeter.h"

#include "bench/bench_util.h"

namespace {

constexpr int kWidth = 297;
constexpr int kHeight = 209;

void EnsureApplication()
{
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "meter-bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = std::make_unique<QApplication>(argc, argv).release();
    (void)app;
}

// The default dial with the needle at Value (0..1): centre (148, 191), radius 175.
double DrawReference(QImage& Target, QImage& Scratch, double Value)
{
    const auto t0 = orv::bench::Clock::now();
    QPainter p(&Scratch);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(0, 0, kWidth, kHeight, Qt::white);
    const double cx = 148, cy = 191, r = 175;
    auto at = [&](double rho, double deg) {
        const double a = deg * std::numbers::pi / 180;
        return QPointF(cx + rho * std::cos(a), cy - rho * std::sin(a));
    };
    p.setPen(QPen(QColor(0, 0, 0x80), 0));
    p.drawArc(QRectF(cx - r, cy - r, 2 * r, 2 * r), 45 * 16, 90 * 16);
    for (int i = 0; i <= 20; ++i) {
        const double deg = 135 - 4.5 * i;
        p.drawLine(at(r, deg), at(i % 4 == 0 ? r - 8 : r - 4, deg));
    }
    p.setPen(Qt::black);
    for (int i = 0; i <= 5; ++i)
        p.drawText(at(r - 25, 135 - 18 * i), QString::number(0.2 * i, 'f', 1));
    p.drawText(QPointF(145, 133), QStringLiteral("V"));
    const double deg = 135 - 90 * Value;
    const QPointF tip = at(171, deg);
    const double t = deg * std::numbers::pi / 180, half = 15 * std::numbers::pi / 180;
    QPolygonF needle;
    needle << QPointF(tip.x() - 20 * std::cos(t + half), tip.y() + 20 * std::sin(t + half)) << tip
           << QPointF(tip.x() - 20 * std::cos(t - half), tip.y() + 20 * std::sin(t - half)) << at(151, deg)
           << QPointF(cx, cy);
    p.setBrush(QColor(0xC0, 0xC0, 0xC0));
    p.drawPolygon(needle);
    p.setPen(Qt::NoPen);
    p.drawRect(0, 0, 9, kHeight);
    p.drawRect(0, 0, kWidth, 8);
    p.drawRect(287, 0, 10, kHeight);
    p.drawRect(0, 199, kWidth, 10);
    p.drawPie(QRect(124, 167, 48, 48), 0, 180 * 16);
    p.drawRect(124, 191, 48, 8);
    p.setPen(Qt::white);
    p.drawPolyline(QPolygon({QPoint(171, 191), QPoint(171, 199), QPoint(287, 199), QPoint(287, 8)}));
    p.drawArc(QRect(124, 167, 48, 48), 0, 180 * 16);
    for (int x0 : {18, 269}) {
        p.setPen(Qt::black);
        p.setBrush(QColor(0x80, 0x80, 0x80));
        p.drawRect(x0, 16, 9, 9);
        p.setPen(Qt::white);
        p.drawPolyline(QPolygon({QPoint(x0 + 1, 25), QPoint(x0 + 9, 25), QPoint(x0 + 9, 16)}));
    }
    p.setPen(Qt::gray);
    p.drawPolyline(QPolygon({QPoint(0, 208), QPoint(0, 0), QPoint(296, 0), QPoint(296, 208), QPoint(0, 208)}));
    p.end();
    QPainter copy(&Target);
    copy.drawImage(0, 0, Scratch);
    copy.end();
    return orv::bench::Milliseconds(t0, orv::bench::Clock::now());
}

// Each edition's repaint after a value change against the reference in the same iteration:
// our time, QPainter's time and their ratio (ours / QPainter; below 1 means faster).
template <class Meter>
void BM_MeterRepaintVsQPainter(benchmark::State& state)
{
    EnsureApplication();
    Meter meter(nullptr);
    QImage target(kWidth, kHeight, QImage::Format_RGB32);
    QImage scratch(kWidth, kHeight, QImage::Format_RGB32);
    double ours = 0, ref = 0;
    int i = 0;
    for (auto _ : state) {
        const double value = (i++ & 1) != 0 ? 0.25 : 0.75;
        const auto t0 = orv::bench::Clock::now();
        meter.SetValue(value);
        ours += orv::bench::Milliseconds(t0, orv::bench::Clock::now());
        ref += DrawReference(target, scratch, value);
    }
    orv::bench::Report(state, ours, ref, "qpainter_ms");
}

}  // namespace

BENCHMARK_TEMPLATE(BM_MeterRepaintVsQPainter, orv::vcl::TMeter)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_MeterRepaintVsQPainter, orv::clx::TMeter)->Unit(benchmark::kMicrosecond);
