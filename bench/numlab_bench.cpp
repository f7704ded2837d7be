// The numeric label's Paint at the default size (160 x 28, a left text, a lowered box with
// the value, a right text), as a value setter runs it, in both editions, against the same
// picture drawn with QPainter on a QImage (fill, box, bevel lines and three texts).
#include "orvikon/editions/vcl/numlab.h"

#include <benchmark/benchmark.h>

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <chrono>
#include <memory>
#include <string>

#include "orvikon/editions/clx/qnumlab.h"

#include "bench/bench_util.h"

namespace {

constexpr int kUpdates = 1000;

void EnsureGuiApplication()
{
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "numlab-bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = std::make_unique<QGuiApplication>(argc, argv).release();
    (void)app;
}

// Each SetValue paints the label once.
template <typename Label>
double PaintOurs(Label& lab)
{
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kUpdates; ++i)
        lab.SetValue(i * 0.25);
    return orv::bench::Milliseconds(t0, std::chrono::steady_clock::now());
}

double PaintReference(QImage& image, const QFont& font)
{
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kUpdates; ++i) {
        QPainter p(&image);
        p.setFont(font);
        p.fillRect(0, 0, 160, 28, QColor(0xF0, 0xF0, 0xF0));
        p.setPen(QColor(0x80, 0x80, 0x80));
        p.setBrush(QColor(0xF0, 0xF0, 0xF0));
        p.drawRect(35, 0, 81, 26);
        p.setPen(Qt::black);
        p.drawLine(36, 25, 36, 1);
        p.drawLine(36, 1, 115, 1);
        p.setPen(Qt::white);
        p.drawLine(36, 27, 117, 27);
        p.drawLine(117, 27, 117, 1);
        p.setPen(Qt::black);
        p.drawText(10, 18, QStringLiteral("U"));
        p.drawText(QRect(38, 2, 76, 23), Qt::AlignCenter, QString::number(i * 0.25, 'f', 2));
        p.drawText(122, 18, QStringLiteral("V"));
    }
    return orv::bench::Milliseconds(t0, std::chrono::steady_clock::now());
}

// Our time and QPainter's per 1000 updates and their ratio (ours / QPainter).
template <typename Label>
void BM_NumLabPaintVsQPainter(benchmark::State& state)
{
    EnsureGuiApplication();
    Label lab(nullptr);
    lab.SetLeftText("U");
    lab.SetRightText("V");
    QImage image(160, 28, QImage::Format_RGB32);
    const QFont font(QStringLiteral("Liberation Sans"), 8);
    double ours = 0, ref = 0;
    for (auto _ : state) {
        ours += PaintOurs(lab);
        ref += PaintReference(image, font);
    }
    orv::bench::Report(state, ours, ref, "qpainter_ms");
}

}  // namespace

BENCHMARK_TEMPLATE(BM_NumLabPaintVsQPainter, orv::vcl::TNumLab)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_NumLabPaintVsQPainter, orv::clx::TNumLab)->Unit(benchmark::kMillisecond);
