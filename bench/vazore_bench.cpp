// The table editor over a 1000 x 1000 table: repainting a screenful (1280 x 1024) after a
// value changes and scrolling by a row, in both editions, and AutoColWidth over a million rows; the floor is a
// plain loop that formats the same visible cell texts without drawing them. The table
// text of the same table written and read back, against std::to_chars and a plain
// std::from_chars scan of the same text.
#include "orvikon/editions/vcl/vazore.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <string>

#include "orvikon/editions/clx/qvazore.h"
#include "orvikon/foundation/math1.h"
#include "orvikon/rtl/stream.h"

#include "bench/bench_util.h"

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
template <class Edition>
void BM_VAzoReRepaintScreenful(benchmark::State& state)
{
    Edition t(nullptr);
    t.SetBounds(0, 0, 1280, 1024);
    FillTable(t, kSide, kSide);
    double v = 0;
    for (auto _ : state)
        t.SetElem(1, 1, v += 1);
}
BENCHMARK(BM_VAzoReRepaintScreenful<orv::vcl::TVAzoRe>)
    ->Name("BM_VAzoReRepaintScreenful")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VAzoReRepaintScreenful<orv::clx::TVAzoRe>)
    ->Name("BM_VAzoReRepaintScreenfulClx")
    ->Unit(benchmark::kMillisecond);

template <class Edition>
void BM_VAzoReScrollByARow(benchmark::State& state)
{
    Edition t(nullptr);
    t.SetBounds(0, 0, 1280, 1024);
    FillTable(t, kSide, kSide);
    int32_t top = 1;
    for (auto _ : state) {
        top = top % 900 + 1;
        t.SetTopRow(top);
        t.Repaint();
    }
}
BENCHMARK(BM_VAzoReScrollByARow<orv::vcl::TVAzoRe>)->Name("BM_VAzoReScrollByARow")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VAzoReScrollByARow<orv::clx::TVAzoRe>)->Name("BM_VAzoReScrollByARowClx")->Unit(benchmark::kMillisecond);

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

std::string ExportText(orv::TCustomVAzoRe& t)
{
    orv::TMemoryStream s;
    t.ExportASCStream(s, 3);
    return {reinterpret_cast<const char*>(s.Memory()), static_cast<size_t>(s.Size())};
}

// The reference writer: the same values with three decimals, TAB-separated.
size_t ToCharsWrite(const orv::TCustomVAzoRe& t, std::string& out)
{
    out.clear();
    char buffer[64];
    for (int32_t r = 1; r <= t.NrOfRows(); ++r) {
        for (int32_t c = 1; c <= t.NrOfColumns(); ++c) {
            const auto res =
                std::to_chars(buffer, buffer + sizeof buffer, t.GetElem(c, r), std::chars_format::fixed, 3);
            out += '\t';
            out.append(buffer, res.ptr);
        }
        out += "\r\n";
    }
    return out.size();
}

// The reference reader: every whitespace-separated field after the header read by
// from_chars (the names read as failed numbers and skipped).
double FromCharsScan(const std::string& text)
{
    double sum = 0;
    const char* p = text.data();
    const char* const end = p + text.size();
    for (int line = 0; line < 5 && p < end; ++p)
        line += *p == '\n';
    while (p < end) {
        while (p < end && static_cast<unsigned char>(*p) <= 32)
            ++p;
        const char* start = p;
        while (p<end&& static_cast<unsigned char>(*p)> 32)
            ++p;
        double v = 0;
        if (std::from_chars(start, p, v).ec == std::errc()) sum += v;
    }
    return sum;
}

void BM_VAzoReExportVsToChars(benchmark::State& state)
{
    orv::vcl::TVAzoRe t(nullptr);
    FillTable(t, kSide, kSide);
    std::string ref;
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        const auto t0 = orv::bench::Clock::now();
        const std::string text = ExportText(t);
        const auto t1 = orv::bench::Clock::now();
        benchmark::DoNotOptimize(ToCharsWrite(t, ref));
        const auto t2 = orv::bench::Clock::now();
        benchmark::DoNotOptimize(text.data());
        ours += orv::bench::Milliseconds(t0, t1);
        theirs += orv::bench::Milliseconds(t1, t2);
    }
    orv::bench::Report(state, ours, theirs, "to_chars_ms");
    orv::bench::PerItem(state, ours, static_cast<size_t>(kSide) * kSide);
}
BENCHMARK(BM_VAzoReExportVsToChars)->Unit(benchmark::kMillisecond);

void BM_VAzoReImportVsFromChars(benchmark::State& state)
{
    orv::vcl::TVAzoRe source(nullptr);
    FillTable(source, kSide, kSide);
    const std::string text = ExportText(source);
    orv::vcl::TVAzoRe t(nullptr);
    double ours = 0, theirs = 0, sum = 0;
    for (auto _ : state) {
        orv::TMemoryStream in;
        in.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
        in.SetPosition(0);
        const auto t0 = orv::bench::Clock::now();
        const int32_t result = t.ImportASCStream(in);
        const auto t1 = orv::bench::Clock::now();
        sum = FromCharsScan(text);
        const auto t2 = orv::bench::Clock::now();
        if (result != 0) {
            state.SkipWithError("the import failed");
            return;
        }
        ours += orv::bench::Milliseconds(t0, t1);
        theirs += orv::bench::Milliseconds(t1, t2);
    }
    // The scan also adds the row attributes (all 0); the values must agree.
    double table = 0;
    for (int32_t r = 1; r <= kSide; ++r)
        for (int32_t c = 1; c <= kSide; ++c)
            table += t.GetElem(c, r);
    if (std::fabs(table - sum) > 1e-6 * std::fabs(sum)) {
        state.SkipWithError("the import differs from the scan");
        return;
    }
    orv::bench::Report(state, ours, theirs, "from_chars_ms");
    orv::bench::PerItem(state, ours, static_cast<size_t>(kSide) * kSide);
}
BENCHMARK(BM_VAzoReImportVsFromChars)->Unit(benchmark::kMillisecond);

}  // namespace
