// The canvas against its reference: a 10^6-point polyline, 10^5 small filled rectangles
// and 10^4 text outputs on a 1920 x 1080 bitmap, drawn by the VCL raster canvas, by
// QPainter on a QImage (aliased) and by the CLX canvas. Prints each workload's times and
// the ratios to QPainter at the end.
#include <benchmark/benchmark.h>

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "orvikon/backends/clx/qgraphics.h"
#include "orvikon/backends/vcl/graphics.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kPolylinePoints = 1000000, kRectangles = 100000, kTexts = 10000;
const char* const kText = "Value 123.45";

// A fixed pseudo-random sequence, the same for every contender.
std::vector<orv::TPoint> RandomPoints(int n, int w, int h, uint32_t seed)
{
    std::vector<orv::TPoint> pts(static_cast<size_t>(n));
    for (auto& p : pts) {
        seed = seed * 1664525u + 1013904223u;
        // The low bits of a generator modulo 2^32 repeat after short periods, so the lowest eight
        // are dropped. The remainder keeps X within 0 to w - 1.
        p.X = static_cast<int32_t>((seed >> 8) % static_cast<uint32_t>(w));
        seed = seed * 1664525u + 1013904223u;
        p.Y = static_cast<int32_t>((seed >> 8) % static_cast<uint32_t>(h));
    }
    return pts;
}

// A random walk with short steps, as a data curve is.
std::vector<orv::TPoint> Walk()
{
    // Gives 0 to 8 for each coordinate. Taking away 4 below turns that into steps of -4 to 4, so
    // an 8 moves the curve four pixels to the right or down.
    std::vector<orv::TPoint> pts = RandomPoints(kPolylinePoints, 9, 9, 7);
    int x = kWidth / 2, y = kHeight / 2;
    for (auto& p : pts) {
        // Clamping holds the curve on the bitmap: x 1919 with a step of 3 stays at 1919.
        x = std::clamp(x + p.X - 4, 0, kWidth - 1);
        y = std::clamp(y + p.Y - 4, 0, kHeight - 1);
        // The step is replaced in place by the position reached.
        p = {x, y};
    }
    return pts;
}

const std::vector<orv::TPoint>& WalkPoints()
{
    // Built on the first call and then shared. The benchmarks fetch it before their loops, so
    // generating the points is not timed.
    static const std::vector<orv::TPoint> pts = Walk();
    return pts;
}
const std::vector<orv::TPoint>& Corners(int n)
{
    // One list per count. A std::map leaves its elements in place when it grows, so a returned
    // reference stays valid after another count is added.
    static std::map<int, std::vector<orv::TPoint>> cache;
    auto& v = cache[n];
    // The margin keeps an 8 x 6 rectangle on the bitmap: the largest X is 1911, and 1911 + 8 is
    // 1919. Text starting there is cut off at the edge.
    if (v.empty()) v = RandomPoints(n, kWidth - 8, kHeight - 8, 11);
    return v;
}

QFont ReferenceFont()
{
    // Liberation Sans has the same character widths as Arial, the font that the canvases ask for,
    // so the text outputs are of comparable size.
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(13);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

// ---- VCL raster canvas and CLX canvas, through the edition-neutral interface.

template <typename Bitmap>
void CanvasPolyline(benchmark::State& state)
{
    // Created outside the loop, so neither allocation nor the first white fill is timed. Later
    // iterations draw over the result of earlier ones.
    Bitmap bmp(kWidth, kHeight);
    const auto& pts = WalkPoints();
    for (auto _ : state) {
        bmp.Canvas().Polyline(pts);
        // Hands the pixel pointer to the benchmark library, so the compiler has to treat the
        // drawing as used.
        benchmark::DoNotOptimize(bmp.Surface().Bits);
    }
}

template <typename Bitmap>
void CanvasRectangles(benchmark::State& state)
{
    Bitmap bmp(kWidth, kHeight);
    auto& c = bmp.Canvas();
    c.Brush().SetColor(orv::clYellow);
    const auto& corners = Corners(kRectangles);
    for (auto _ : state) {
        // The pen keeps its default, so each rectangle is outlined as well as filled with yellow.
        // Right and bottom are exclusive as in GDI, which makes 8 x 6 pixels including the
        // outline.
        for (const orv::TPoint& p : corners)
            c.Rectangle(p.X, p.Y, p.X + 8, p.Y + 6);
        benchmark::DoNotOptimize(bmp.Surface().Bits);
    }
}

template <typename Bitmap>
void CanvasText(benchmark::State& state)
{
    Bitmap bmp(kWidth, kHeight);
    auto& c = bmp.Canvas();
    c.Font().SetName("Arial");
    // A negative height asks for the character height without internal leading, as in GDI, and so
    // corresponds to setPixelSize(13) in ReferenceFont.
    c.Font().SetHeight(-13);
    const auto& corners = Corners(kTexts);
    // Converted once, so no string is built from the literal inside the timed loop.
    const std::string text = kText;
    for (auto _ : state) {
        for (const orv::TPoint& p : corners)
            c.TextOut(p.X, p.Y, text);
        benchmark::DoNotOptimize(bmp.Surface().Bits);
    }
}

// ---- The reference: QPainter on a QImage, aliased, with the same drawing.

void QPainterPolyline(benchmark::State& state)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    // A new QImage has undefined content; white matches the ground of a new VCL bitmap.
    image.fill(Qt::white);
    const auto& pts = WalkPoints();
    // The points are converted to Qt's type before the loop, so the conversion does not count
    // against QPainter.
    std::vector<QPoint> qpts;
    for (const auto& p : pts)
        qpts.emplace_back(p.X, p.Y);
    for (auto _ : state) {
        // The painter begins and ends within each iteration, so both are part of the measured
        // time. Antialiasing of lines is off unless a render hint asks for it.
        QPainter p(&image);
        // Width 0 makes a cosmetic pen, one pixel wide under any transformation.
        p.setPen(QPen(Qt::black, 0, Qt::SolidLine, Qt::FlatCap));
        p.drawPolyline(qpts.data(), static_cast<int>(qpts.size()));
    }
}

void QPainterRectangles(benchmark::State& state)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    const auto& corners = Corners(kRectangles);
    for (auto _ : state) {
        QPainter p(&image);
        p.setPen(QPen(Qt::black, 0));
        p.setBrush(Qt::yellow);
        // With a one-pixel pen, drawRect covers one pixel more than the given size on each axis,
        // so 7 x 5 yields the 8 x 6 pixels of the canvas version.
        for (const orv::TPoint& c : corners)
            p.drawRect(QRect(c.X, c.Y, 7, 5));
    }
}

void QPainterText(benchmark::State& state)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    const auto& corners = Corners(kTexts);
    const QString text = QString::fromLatin1(kText);
    const QFont font = ReferenceFont();
    // drawText positions the baseline, while TextOut takes the top left corner. Adding the ascent
    // lines the two up.
    const int ascent = QFontMetrics(font).ascent();
    for (auto _ : state) {
        QPainter p(&image);
        p.setFont(font);
        p.setPen(Qt::black);
        for (const orv::TPoint& c : corners) {
            // Measured again for every output, because TextOut also measures its text on each
            // call. The white fill stands for TextOut's opaque background.
            const QRect cell(c.X, c.Y, QFontMetrics(font).horizontalAdvance(text), QFontMetrics(font).height());
            p.fillRect(cell, Qt::white);
            p.drawText(QPoint(c.X, c.Y + ascent), text);
        }
    }
}

// The names follow the pattern workload/contender. TRatioReporter::Finalize looks the times up by
// these exact strings, so a name changed here has to change there too.
BENCHMARK(CanvasPolyline<orv::vcl::TBitmap>)->Name("Polyline/VCL")->Unit(benchmark::kMillisecond);
BENCHMARK(QPainterPolyline)->Name("Polyline/QPainter")->Unit(benchmark::kMillisecond);
BENCHMARK(CanvasPolyline<orv::clx::TBitmap>)->Name("Polyline/CLX")->Unit(benchmark::kMillisecond);
BENCHMARK(CanvasRectangles<orv::vcl::TBitmap>)->Name("Rectangles/VCL")->Unit(benchmark::kMillisecond);
BENCHMARK(QPainterRectangles)->Name("Rectangles/QPainter")->Unit(benchmark::kMillisecond);
BENCHMARK(CanvasRectangles<orv::clx::TBitmap>)->Name("Rectangles/CLX")->Unit(benchmark::kMillisecond);
BENCHMARK(CanvasText<orv::vcl::TBitmap>)->Name("Text/VCL")->Unit(benchmark::kMillisecond);
BENCHMARK(QPainterText)->Name("Text/QPainter")->Unit(benchmark::kMillisecond);
BENCHMARK(CanvasText<orv::clx::TBitmap>)->Name("Text/CLX")->Unit(benchmark::kMillisecond);

// Prints, after the usual table, each workload's time against QPainter's.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // The adjusted time is in the benchmark's own unit, milliseconds for those registered
        // above, which is what the table headings say. A later run with the same name replaces the
        // earlier time.
        for (const Run& r : runs)
            times_[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf(
            "\n%-12s %12s %12s %12s %10s %10s\n", "workload", "VCL ms", "QPainter ms", "CLX ms", "VCL/Qt", "CLX/Qt");
        for (const char* w : {"Polyline", "Rectangles", "Text"}) {
            const std::string name = w;
            const double vcl = times_[name + "/VCL"], qt = times_[name + "/QPainter"], clx = times_[name + "/CLX"];
            // Looking up a benchmark that did not run gives 0. Without a QPainter time there is
            // nothing to divide by, so the row is left out. For 12 ms against 8 ms the ratio
            // prints as 1.50.
            if (qt <= 0) continue;
            std::printf("%-12s %12.2f %12.2f %12.2f %10.2f %10.2f\n", w, vcl, qt, clx, vcl / qt, clx / qt);
        }
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv)
{
    // Has to precede the application object, which reads the variable when it is constructed. The
    // offscreen platform needs no display, and a platform chosen by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Passing this reporter replaces the default console one, whose table it still prints through
    // its base class.
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
