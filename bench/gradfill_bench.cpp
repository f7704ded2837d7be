// The gradient fill's elliptic kinds with 255 steps on 1000 x 1000, painted by the control
// of each edition, against a plain per-pixel loop that writes the same colours once each
// (the floor: every pixel's ring found by a square root). Prints ours / floor.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <vector>

#include "orvikon/controls/gradfl.h"
#include "orvikon/editions/clx/qgradfl.h"
#include "orvikon/editions/vcl/gradfl.h"

#include "bench_util.h"

namespace {

constexpr int kSize = 1000, kSteps = 255;

void EnsureGuiApplication()
{
    if (QCoreApplication::instance()) return;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "gradfill-bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = std::make_unique<QGuiApplication>(argc, argv).release();
    (void)app;
}

// The colours of the full or fitted elliptic kind, one write per pixel.
double PaintFloor(std::vector<uint32_t>& pixels, bool full)
{
    const int cx = kSize / 2, cy = kSize / 2;
    const double rx = full ? std::round(std::numbers::sqrt2 * cx) + 1 : cx;
    const double ry = full ? std::round(std::numbers::sqrt2 * cy) + 1 : cy;
    std::vector<uint32_t> steps(kSteps + 1);
    for (int i = 0; i < kSteps; ++i)
        steps[i] = orv::GradientStep(orv::clMaroon, orv::clYellow, i, kSteps);
    steps[kSteps] = orv::clYellow;
    const auto t0 = orv::bench::Clock::now();
    for (int y = 0; y < kSize; ++y) {
        const double dy = (y - cy + 0.5) / ry;
        uint32_t* row = pixels.data() + static_cast<size_t>(y) * kSize;
        for (int x = 0; x < kSize; ++x) {
            const double dx = (x - cx + 0.5) / rx;
            const int ring = static_cast<int>(std::ceil(std::sqrt(dx * dx + dy * dy) * (kSteps - 1)));
            row[x] = steps[std::min(ring, kSteps)];
        }
    }
    benchmark::DoNotOptimize(pixels.data());
    return orv::bench::Milliseconds(t0, orv::bench::Clock::now());
}

template <class Grad>
void BM_EllipticVsPerPixelLoop(benchmark::State& state)
{
    EnsureGuiApplication();
    const bool full = state.range(0) == 0;
    Grad g(nullptr);
    g.SetBounds(0, 0, kSize, kSize);
    g.SetNrColors(kSteps);
    g.SeTGradType(full ? orv::gtEllipticFull : orv::gtEllipticFit);
    std::vector<uint32_t> pixels(static_cast<size_t>(kSize) * kSize);
    double ours = 0, ref = 0;
    for (auto _ : state) {
        const auto t0 = orv::bench::Clock::now();
        g.Repaint();
        ours += orv::bench::Milliseconds(t0, orv::bench::Clock::now());
        ref += PaintFloor(pixels, full);
    }
    state.SetLabel(full ? "gtEllipticFull" : "gtEllipticFit");
    orv::bench::Report(state, ours, ref, "per_pixel_ms");
}

BENCHMARK_TEMPLATE(BM_EllipticVsPerPixelLoop, orv::vcl::TGradFill)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_EllipticVsPerPixelLoop, orv::clx::TGradFill)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
