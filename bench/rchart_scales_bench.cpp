// The 2D chart's four scales and its grid painted on a 600 x 400 bitmap of the VCL edition:
// linear scales with short ticks, logarithmic scales over twelve decades, and a grid of
// lines at every recorded tick.
#include "orvikon/editions/vcl/rchart.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

class TBenchChart : public orv::vcl::TRChart {
public:
    TBenchChart() : orv::vcl::TRChart(nullptr)
    {
        SetAutoRedraw(false);
        SetBounds(0, 0, 600, 400);
    }

    void Scales(orv::TCanvas& Target)
    {
        orv::TCanvas* c = &Target;
        const std::string none;
        ClearTickPositions();
        DrawBottomXScale(c);
        DrawTopXScale(c);
        const long double lo = RangeLoY(), hi = RangeHiY();
        ShowYaxInternal(c, LRim(), lo, hi, 10, -2, orv::ftNum, LogScaleY(), none, none, none, true, true, 0, 0);
        ShowYaxInternal(
            c, Width() - RRim(), lo, hi, 10, -2, orv::ftNum, LogScaleY(), none, none, none, true, false, 0, 0);
        DrawGrid(Target, LRim(), TRim());
    }
};

void Paint(benchmark::State& State, bool Log)
{
    TBenchChart chart;
    chart.SetMinTickX(10);
    chart.SetMinTickY(10);
    chart.SetGridStyle(orv::gsLines);
    if (Log) {
        chart.SetRange(1e-6, 1e-6, 1e6, 1e6);
        chart.SetLogScaleX(true);
        chart.SetLogScaleY(true);
        chart.SetMinTickX(20);  // intermediate ticks in every decade
    } else {
        chart.SetRange(-1000, -1, 1000, 1);
    }
    orv::vcl::TBitmap bmp(600, 400);
    for (auto _ : State) {
        chart.Scales(bmp.Canvas());
        benchmark::ClobberMemory();
    }
}

void BM_LinearScalesAndGrid(benchmark::State& State)
{
    Paint(State, false);
}
void BM_LogScalesAndGrid(benchmark::State& State)
{
    Paint(State, true);
}
BENCHMARK(BM_LinearScalesAndGrid);
BENCHMARK(BM_LogScalesAndGrid);

}  // namespace
