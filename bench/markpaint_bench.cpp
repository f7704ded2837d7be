// 10^6 glyph marks on a 1920 x 1080 bitmap through the mark painter, on both editions'
// canvases, against the same pixels drawn as QPainter points on a QImage (aliased).
#include "orvikon/charts/markpaint.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "orvikon/backends/clx/qgraphics.h"
#include "orvikon/backends/vcl/graphics.h"

#include "bench/bench_util.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kMarks = 1000000;
constexpr std::array<uint8_t, 8> kGlyphTypes = {1, 2, 3, 4, 5, 6, 18, 25};

struct TMark {
    uint8_t Type;
    int32_t X, Y;
};

// Marks of the glyph types at fixed pseudo-random points wholly inside the bitmap.
const std::vector<TMark>& Marks()
{
    static const std::vector<TMark> marks = [] {
        std::vector<TMark> m(kMarks);
        uint32_t s = 12345;
        auto next = [&s](uint32_t n) {
            s = s * 1664525u + 1013904223u;
            return static_cast<int32_t>((s >> 8) % n);
        };
        for (TMark& mark : m)
            mark = {kGlyphTypes[static_cast<size_t>(next(8))], 3 + next(kWidth - 6), 3 + next(kHeight - 6)};
        return m;
    }();
    return marks;
}

// The glyph offsets of each mark type, for the reference.
const std::array<std::vector<QPoint>, 26>& GlyphPoints()
{
    static const auto points = [] {
        std::array<std::vector<QPoint>, 26> p;
        for (const uint8_t type : kGlyphTypes)
            for (int r = 1; r <= 7; ++r)
                for (int k = 0; k <= 6; ++k)
                    if (orv::MarkGlyphTable[type - 1][r - 1] & (1u << k)) p[type].emplace_back(3 - k, r - 4);
        return p;
    }();
    return points;
}

void EnsureGuiApplication()
{
    if (QCoreApplication::instance()) return;
    // Headless machines have no display; the offscreen platform paints the same pictures.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "markpaint-bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = std::make_unique<QGuiApplication>(argc, argv).release();
    (void)app;
}

double DrawOurs(orv::TBitmap& bmp)
{
    auto& canvas = bmp.Canvas();
    canvas.Pen().SetColor(0x2040C0);
    const auto t0 = std::chrono::steady_clock::now();
    for (const TMark& m : Marks())
        orv::DrawMark(canvas, m.Type, m.X, m.Y);
    return orv::bench::Milliseconds(t0, std::chrono::steady_clock::now());
}

double DrawReference(QImage& image)
{
    const auto& glyphs = GlyphPoints();
    std::vector<QPoint> buffer(64);
    const auto t0 = std::chrono::steady_clock::now();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(0xC0, 0x40, 0x20), 0));
    for (const TMark& m : Marks()) {
        const auto& offsets = glyphs[m.Type];
        for (size_t k = 0; k < offsets.size(); ++k)
            buffer[k] = offsets[k] + QPoint(m.X, m.Y);
        painter.drawPoints(buffer.data(), static_cast<int>(offsets.size()));
    }
    painter.end();
    return orv::bench::Milliseconds(t0, std::chrono::steady_clock::now());
}

// Each edition against the reference in the same iteration: our time, QPainter's time and
// their ratio (ours / QPainter; below 1 means faster).
template <typename Bitmap>
void BM_GlyphMarksVsQPainterPoints(benchmark::State& state)
{
    EnsureGuiApplication();
    Bitmap bmp(kWidth, kHeight);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    double ours = 0, ref = 0;
    for (auto _ : state) {
        ours += DrawOurs(bmp);
        ref += DrawReference(image);
    }
    orv::bench::Report(state, ours, ref, "qpainter_ms");
}

}  // namespace

BENCHMARK_TEMPLATE(BM_GlyphMarksVsQPainterPoints, orv::vcl::TBitmap)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_GlyphMarksVsQPainterPoints, orv::clx::TBitmap)->Unit(benchmark::kMillisecond);
