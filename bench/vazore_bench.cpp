// The table editor over a 1000 x 1000 table: repainting a screenful (1280 x 1024) after a
// value changes, scrolling by a row, and AutoColWidth over a million rows; the floor is a
// plain loop that formats the same visible cell texts without drawing them.
#include "orvikon/editions/vcl/vazore.h"

#include <benchmark/benchmark.h>

#include <string>

#include "orvikon/foundation/math1.h"

namespace {

constexpr int32_t kSide = 1000;

void FillTable(orv::TCustomVAzoRe& t, int32_t Cols, int32_t Rows)
{
    t.SetSuppressPaint(true);
    t.Redimension(Cols, Rows);
    for (int32_t r = 1; r <= Rows; ++r)
        for (int32_t c = 1; c <= Cols; ++c)
            t.SetElem(c, r, c * 0.5 + r * 1.25);
    t.SetSuppressPaint(false);
}

// Each SetElem runs the change path: OnChange, then a repaint of the visible cells.
void BM_VAzoReRepaintScreenful(benchmark::State& state)
{
    orv::vcl::TVAzoRe t(nullptr);
    t.SetBounds(0, 0, 1280, 1024);
    FillTable(t, kSide, kSide);
    double v = 0;
    for (auto _ : state)
        t.SetElem(1, 1, v += 1);
}
BENCHMARK(BM_VAzoReRepaintScreenful)->Unit(benchmark::kMillisecond);

void BM_VAzoReScrollByARow(benchmark::State& state)
{
    orv::vcl::TVAzoRe t(nullptr);
    t.SetBounds(0, 0, 1280, 1024);
    FillTable(t, kSide, kSide);
    int32_t top = 1;
    for (auto _ : state) {
        top = top % 900 + 1;
        t.SetTopRow(top);
        t.Repaint();
    }
}
BENCHMARK(BM_VAzoReScrollByARow)->Unit(benchmark::kMillisecond);

// The floor: the texts of the cells a screenful shows (about 19 columns x 41 rows).
void BM_VAzoReFloorFormatScreenful(benchmark::State& state)
{
    for (auto _ : state)
        for (int32_t r = 1; r <= 41; ++r)
            for (int32_t c = 1; c <= 19; ++c)
                benchmark::DoNotOptimize(orv::FormatData(c * 0.5 + r * 1.25, 1, 3));
}
BENCHMARK(BM_VAzoReFloorFormatScreenful)->Unit(benchmark::kMillisecond);

void BM_VAzoReAutoColWidthMillionRows(benchmark::State& state)
{
    orv::vcl::TVAzoRe t(nullptr);
    t.SetBounds(0, 0, 640, 480);
    FillTable(t, 1, 1000000);
    for (auto _ : state)
        t.AutoColWidth(1, true, 0);
}
BENCHMARK(BM_VAzoReAutoColWidthMillionRows)->Unit(benchmark::kMillisecond);

}  // namespace
