// The byte-wise readers against plain C++ loops on the same data: ReadLnStream over a
// 50 MB text file against std::getline, loading a string-array XML file of 10^5 rows
// against a std::getline loop over the same file, and ReadStreamUntil against memmem.
#include "orvikon/foundation/streams.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "orvikon/foundation/dstruct.h"
#include "orvikon/rtl/stream.h"

#include "bench/bench_util.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The process id in the name keeps two runs at the same time from sharing files. Within one
// process the same suffix gives the same path again, which main relies on to remove the files.
std::string TempPath(const char* name)
{
    return (fs::temp_directory_path() / ("orv_bench_" + std::to_string(::getpid()) + name)).string();
}

// About 50 MB of CR LF lines of 20..60 characters.
const std::string& LinesFile()
{
    // The lambda runs once, on the first call, so repeated runs of a benchmark read the same file
    // instead of writing it again.
    static const std::string path = [] {
        const std::string p = TempPath("_lines.txt");
        std::ofstream out(p, std::ios::binary);
        // The fixed start value makes the lines the same in each run, so timings can be compared.
        uint32_t x = 7;
        std::string line;
        // The 2 stands for CR LF. The loop ends with the first line that brings the total to
        // 52428800 bytes or more, so the file can overshoot by part of a line.
        for (size_t total = 0; total < (size_t{50} << 20); total += line.size() + 2) {
            x = x * 1664525u + 1013904223u;
            // The top six bits of x give 0..63, so a line has 20 to 83 characters, all the same
            // letter; bits from 8 up choose the letter.
            line.assign(20 + (x >> 26), static_cast<char>('a' + (x >> 8) % 26));
            out << line << "\r\n";
        }
        // Leaving the lambda destroys the stream, which flushes and closes the file before a
        // reader gets its path.
        return p;
    }();
    return path;
}

const std::string& StringArrayFile()
{
    static const std::string path = [] {
        const std::string p = TempPath("_strarray.xml");
        orv::TStringArray a(3, 100000, 1024);
        // Rows are counted from 1 but columns from 0, so a row gets four cells: row 1 holds "cell
        // 1/0" to "cell 1/3".
        for (int32_t r = 1; r <= a.NrRows(); ++r)
            for (int32_t c = 0; c <= 3; ++c)
                a.SetString(c, r, "cell " + std::to_string(r) + "/" + std::to_string(c));
        a.SaveAsXMLFile(p, "bench");
        return p;
    }();
    return path;
}

// The file is opened in binary mode and getline drops only the LF, so the CR of a line is counted:
// 20 letters add 21. The sum gives the loop a result that the caller can keep alive.
size_t GetlineCount(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string line;
    size_t n = 0;
    while (std::getline(in, line))
        n += line.size();
    return n;
}

// Both sides run in each iteration, one after the other, with t1 closing the first span and
// opening the second. The library's own time column therefore covers the two together; the
// counters set at the end tell them apart.
template <class Ours>
void Compare(benchmark::State& state, const std::string& path, Ours&& ours, const char* refName)
{
    double oursMs = 0, refMs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(ours());
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(GetlineCount(path));
        const auto t2 = Clock::now();
        oursMs += orv::bench::Milliseconds(t0, t1);
        refMs += orv::bench::Milliseconds(t1, t2);
    }
    const double iters = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = oursMs / iters;
    state.counters[refName] = refMs / iters;
    // A ratio of sums needs no division by the iterations: 500 ms against 400 ms gives 1.25, and
    // below 1 ours is the faster.
    state.counters["ratio"] = oursMs / refMs;
}

void BM_ReadLnStreamVsGetline(benchmark::State& state)
{
    // Fetched before Compare starts its loop, so writing the file on the first call is not timed.
    const std::string& path = LinesFile();
    Compare(
        state,
        path,
        [&] {
            // Opening the file is part of the timed work, as it is in GetlineCount.
            orv::TFileStream f(path, orv::fmOpenRead);
            size_t n = 0;
            for (bool end = false; !end;)
                n += orv::ReadLnStream(f, end, 0).size();
            return n;
        },
        "getline_ms");
}

void BM_StringArrayXMLLoadVsGetline(benchmark::State& state)
{
    const std::string& path = StringArrayFile();
    // One array serves all the iterations, so from the second on a load meets the rows of the load
    // before.
    orv::TStringArray a(1, 1, 1024);
    Compare(
        state,
        path,
        [&] {
            if (!a.LoadFromXMLFile(path, "bench")) state.SkipWithError("the string array did not load");
            return a.NrRows();
        },
        "getline_ms");
}

// ReadStreamUntil over 16 MB of a memory stream whose delimiter stands at its end, against
// memmem over the same bytes: the search compares only what each new byte can change.
void BM_ReadStreamUntilVsMemmem(benchmark::State& state)
{
    std::string bytes(size_t{16} << 20, 'x');
    // Overwriting the last 7 bytes keeps the size at 16 MB and makes both searches walk the whole
    // buffer.
    bytes.replace(bytes.size() - 7, 7, "</cell>");
    orv::TMemoryStream m;
    m.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    double oursMs = 0, refMs = 0;
    for (auto _ : state) {
        // Writing leaves the position at the end, and so does a search that has consumed the
        // delimiter; without the rewind there would be nothing to read.
        m.SetPosition(0);
        int32_t status = 0;
        const auto t0 = Clock::now();
        // The stream holds the delimiter in lower case, so the status check below passes only if
        // the search ignores case. memmem compares exact bytes and is given the lower-case form.
        benchmark::DoNotOptimize(orv::ReadStreamUntil(m, "</CELL>", status).size());
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(::memmem(bytes.data(), bytes.size(), "</cell>", 7));
        const auto t2 = Clock::now();
        if (status != 0) state.SkipWithError("the delimiter was not found");
        oursMs += orv::bench::Milliseconds(t0, t1);
        refMs += orv::bench::Milliseconds(t1, t2);
    }
    orv::bench::Report(state, oursMs, refMs, "memmem_ms");
}

}  // namespace

BENCHMARK(BM_ReadStreamUntilVsMemmem)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLnStreamVsGetline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StringArrayXMLLoadVsGetline)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    // The error_code overload does not throw, and a file that was never made, as when a filter
    // leaves its benchmark out, is no error.
    fs::remove(TempPath("_lines.txt"), ec);
    fs::remove(TempPath("_strarray.xml"), ec);
    return 0;
}
