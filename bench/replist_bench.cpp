// The report list on 10^5 rows: sorting by a column against std::stable_sort of the same
// lower-cased keys, a selection click in mode 1 and AutoColWidth against plain loops over
// the same rows (the floor), and the XML file of 10^6 cells written and read back against
// the same lines written and read with the standard streams.
#include "orvikon/editions/vcl/replist.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "orvikon/editions/vcl/forms.h"
#include "orvikon/framework/application.h"

#include "bench/bench_util.h"

namespace {

// Shared by every list below. With the ten columns of the XML run it gives 10^6 cells, and the
// product r * c in Fill peaks at 1,000,000, well inside int.
constexpr int kRows = 100000;

// Words of 3 to 10 letters of both cases from the frozen LCG.
std::vector<std::string> Words(int Count)
{
    // Eleven values per word: one for the length and up to ten for the letters, so word i reads
    // only its own slice, however long it gets.
    const std::vector<double> v = orv::bench::LcgValues(static_cast<size_t>(Count) * 11, 4711);
    std::vector<std::string> w(static_cast<size_t>(Count));
    for (int i = 0; i < Count; ++i) {
        const double* d = &v[static_cast<size_t>(i) * 11];
        // Values lie in [-1, 1), so (d[0] + 1) * 4 truncates to 0..7 and n to 3..10; d[0] = 0
        // gives 7 letters.
        const int n = 3 + static_cast<int>((d[0] + 1) * 4);
        for (int k = 1; k <= n; ++k) {
            // Maps to 0..51, lower case first: 0.5 gives 39, which is 'A' + 13, an 'N'. Mixed case
            // makes the lower-casing of the sort keys matter.
            const int letter = static_cast<int>((d[k] + 1) * 26) % 52;
            w[static_cast<size_t>(i)] += static_cast<char>(letter < 26 ? 'a' + letter : 'A' + letter - 26);
        }
    }
    return w;
}

// Cells are 1-based, the words 0-based. Column 1 takes each word once, with the last row wrapping
// to W[0]; column c takes every c-th word, so row 60000 of column 2 gets word 20000 of 100000. An
// empty W never reaches the modulo, because the row loop does not run.
void Fill(orv::TCustomReportListView& L, const std::vector<std::string>& W, int Cols)
{
    L.SetSuppressPaint(true);
    L.SetNrCols(Cols);
    L.SetNrRows(static_cast<int>(W.size()));
    for (int c = 1; c <= Cols; ++c)
        for (int r = 1; r <= static_cast<int>(W.size()); ++r)
            L.SetElem(c, r, W[static_cast<size_t>((r * c) % static_cast<int>(W.size()))]);
    L.SetSuppressPaint(false);
}

void BM_SortVsStableSort(benchmark::State& state)
{
    const std::vector<std::string> words = Words(kRows);
    orv::vcl::TReportListView list(nullptr);
    Fill(list, words, 1);
    double ours = 0, ref = 0;
    // Flipped after each pass, so that no Sort asks for the order the previous one has just
    // produced; the list is filled only once.
    bool ascending = true;
    for (auto _ : state) {
        auto t0 = orv::bench::Clock::now();
        list.Sort(1, ascending);
        ours += orv::bench::Milliseconds(t0, orv::bench::Clock::now());
        t0 = orv::bench::Clock::now();
        // Copying, lower-casing and building the index count towards the reference time, and each
        // pass starts again from the unsorted words.
        std::vector<std::string> keys(words);
        for (std::string& k : keys)
            std::transform(k.begin(), k.end(), k.begin(), [](unsigned char ch) { return std::tolower(ch); });
        std::vector<int> order(keys.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = static_cast<int>(i);
        // Descending swaps the operands instead of negating the result, which keeps the ordering
        // strict and leaves equal keys in index order.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return ascending ? keys[static_cast<size_t>(a)] < keys[static_cast<size_t>(b)]
                             : keys[static_cast<size_t>(b)] < keys[static_cast<size_t>(a)];
        });
        benchmark::DoNotOptimize(order.data());
        ref += orv::bench::Milliseconds(t0, orv::bench::Clock::now());
        ascending = !ascending;
    }
    orv::bench::Report(state, ours, ref, "stable_sort_ms");
}

void BM_SelectionClickMode1(benchmark::State& state)
{
    auto form = std::make_unique<orv::vcl::TForm>(nullptr);
    form->SetBounds(0, 0, 400, 300);
    auto& list = orv::MakeOwned<orv::vcl::TReportListView>(*form);
    list.SetParent(form.get());
    list.SetBounds(0, 0, 380, 280);
    form->Show();
    Fill(list, Words(kRows), 2);
    std::vector<uint8_t> bytes(kRows, 0);
    double ours = 0, ref = 0;
    int row = 1;
    for (auto _ : state) {
        auto t0 = orv::bench::Clock::now();
        // The list sits at the form's origin, so form and list coordinates agree. Rows 1 to 5 give
        // y = 37 to 137, inside the list's height of 280.
        orv::Application().PostClick(*form, 30, 25 * row + 12);
        orv::Application().ProcessMessages();
        ours += orv::bench::Milliseconds(t0, orv::bench::Clock::now());
        t0 = orv::bench::Clock::now();
        // Writes every byte although a click moves just one mark: the cost of one full pass over
        // the rows.
        for (int r = 0; r < kRows; ++r)
            bytes[static_cast<size_t>(r)] = static_cast<uint8_t>(r == row ? 0x80 : 0);
        benchmark::DoNotOptimize(bytes.data());
        ref += orv::bench::Milliseconds(t0, orv::bench::Clock::now());
        // Cycles 1, 2, 3, 4, 5, 1, so each click lands on another row than the one before.
        row = row % 5 + 1;
    }
    orv::bench::Report(state, ours, ref, "byte_loop_ms");
}

void BM_AutoColWidth(benchmark::State& state)
{
    const std::vector<std::string> words = Words(kRows);
    orv::vcl::TReportListView list(nullptr);
    Fill(list, words, 1);
    double ours = 0, ref = 0;
    for (auto _ : state) {
        auto t0 = orv::bench::Clock::now();
        list.AutoColWidth(1, true, 0);
        ours += orv::bench::Milliseconds(t0, orv::bench::Clock::now());
        t0 = orv::bench::Clock::now();
        // Compares byte lengths only and measures no text. Column 1 holds each word once, so both
        // sides go through the same strings.
        size_t longest = 0;
        for (const std::string& w : words)
            longest = std::max(longest, w.size());
        benchmark::DoNotOptimize(longest);
        ref += orv::bench::Milliseconds(t0, orv::bench::Clock::now());
    }
    orv::bench::Report(state, ours, ref, "length_loop_ms");
}

void BM_XmlMillionCells(benchmark::State& state)
{
    const std::vector<std::string> words = Words(kRows);
    orv::vcl::TReportListView list(nullptr);
    Fill(list, words, 10);
    const std::string ours_path = "/tmp/replist_bench_ours.xml";
    const std::string ref_path = "/tmp/replist_bench_ref.xml";
    double ours = 0, ref = 0;
    for (auto _ : state) {
        auto t0 = orv::bench::Clock::now();
        list.SaveAsXMLFile(ours_path, "bench");
        orv::vcl::TReportListView back(nullptr);
        benchmark::DoNotOptimize(back.LoadFromXMLFile(ours_path, "bench"));
        ours += orv::bench::Milliseconds(t0, orv::bench::Clock::now());
        t0 = orv::bench::Clock::now();
        {
            // The inner scope closes the stream, which flushes the file before it is read back.
            std::ofstream out(ref_path, std::ios::binary);
            for (int r = 1; r <= kRows; ++r)
                for (int c = 1; c <= 10; ++c)
                    out << "<cell ix=\"" << c << "\" iy=\"" << r << "\">" << list.GetElem(c, r) << "</cell>\r\n";
        }
        std::ifstream in(ref_path, std::ios::binary);
        std::string line;
        size_t n = 0;
        while (std::getline(in, line))
            n += line.size();
        benchmark::DoNotOptimize(n);
        ref += orv::bench::Milliseconds(t0, orv::bench::Clock::now());
    }
    std::remove(ours_path.c_str());
    std::remove(ref_path.c_str());
    orv::bench::Report(state, ours, ref, "iostream_ms");
}

}  // namespace

BENCHMARK(BM_SortVsStableSort)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectionClickMode1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutoColWidth)->Unit(benchmark::kMillisecond);
// A single pass, so the reported times come from one save and load and are not averaged.
BENCHMARK(BM_XmlMillionCells)->Unit(benchmark::kMillisecond)->Iterations(1);
