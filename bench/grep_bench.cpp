// TGrep and SearchAndReplace on a 10 MB text against std::regex on equivalent patterns, the
// literal search against RE2 as well, and the replacement ignoring case against the same
// replacement with case.
#include <benchmark/benchmark.h>

#include <regex>
#include <string>

#include "orvikon/foundation/streams.h"
#include "orvikon/foundation/stringl.h"
#include "orvikon/rtl/stream.h"
#include "orvikon/rtl/stringlist.h"

#include "bench/bench_util.h"

#if ORV_HAVE_RE2
#include <re2/re2.h>
#endif

namespace {

// Times searching and replacing in one large generated text, with std::regex, RE2 or a second mode
// of the same routine as the yardstick. Text builds the string on its first call and returns the
// same one afterwards, so the benchmarks share their input. It consists of spaces, digits and
// small letters from a fixed seed, without line breaks, and ends in a planted word that the
// searches look for. Expressions are compiled before the loops where an object holds them, while
// SearchAndReplace receives its expression as text on each call. Benchmarks with a reference
// inside the loop report a ratio, the others mostly bytes per second.
const std::string& Text()
{
    static const std::string text = [] {
        std::string t;
        t.reserve(10 << 20);
        uint32_t s = 12345;
        while (t.size() < (10u << 20)) {
            s = s * 1664525u + 1013904223u;
            // The top byte picks the kind of character: 0 to 19 a space, 20 to 29 a digit, 30 to
            // 255 a letter. That is about 8% spaces and 4% digits.
            const uint32_t r = s >> 24;
            t += r < 20 ? ' ' : (r < 30 ? static_cast<char>('0' + r % 10) : static_cast<char>('a' + r % 26));
        }
        // Placed last so that a search has to cross the text to reach it; it serves both the
        // literal and the expression for an e with digits at the end.
        t += " needle42";
        return t;
    }();
    return text;
}

void BM_GrepLiteral(benchmark::State& state)
{
    orv::TGrep g;
    g.SetRegExp("needle");
    int32_t pos = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(g.MatchString(Text(), pos));
    // The planted word closes the text, so its full size counts as processed.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Text().size()));
}

void BM_StdRegexLiteral(benchmark::State& state)
{
    const std::regex re("needle");
    for (auto _ : state)
        benchmark::DoNotOptimize(std::regex_search(Text(), re));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Text().size()));
}

// Both searches on the same text in each iteration: our time, RE2's and their ratio.
void BM_GrepLiteralVsRE2(benchmark::State& state)
{
#if ORV_HAVE_RE2
    orv::TGrep g;
    g.SetRegExp("needle");
    const RE2 re("needle");
    int32_t pos = 0;
    double ours = 0, ref = 0;
    for (auto _ : state) {
        const auto t0 = orv::bench::Clock::now();
        benchmark::DoNotOptimize(g.MatchString(Text(), pos));
        const auto t1 = orv::bench::Clock::now();
        // PartialMatch looks for the expression anywhere in the text, which makes it the
        // counterpart of the search above; FullMatch would demand that the whole text match.
        benchmark::DoNotOptimize(RE2::PartialMatch(Text(), re));
        const auto t2 = orv::bench::Clock::now();
        ours += orv::bench::Milliseconds(t0, t1);
        ref += orv::bench::Milliseconds(t1, t2);
    }
    orv::bench::Report(state, ours, ref, "re2_ms");
#else
    // Without RE2 the benchmark stays registered and reports itself as skipped, so the list of
    // benchmarks is the same in either build.
    orv::bench::SkipAll(state,
                        "RE2 was not found when configuring: reference skipped "
                        "(tools/install-deps --bench installs libre2-dev)");
#endif
}

void BM_GrepSetRun(benchmark::State& state)
{
    orv::TGrep g;
    // The text has no line breaks, so the end anchor can hold only at its very end, at e42. Each
    // earlier e followed by digits is a false start that has to be given up.
    g.SetRegExp("e[0-9]+$");
    int32_t pos = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(g.MatchString(Text(), pos));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Text().size()));
}

void BM_StdRegexSetRun(benchmark::State& state)
{
    const std::regex re("e[0-9]+$");
    for (auto _ : state)
        benchmark::DoNotOptimize(std::regex_search(Text(), re));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Text().size()));
}

// 'a*a*a*a*a*b' against a run of 'a' without a 'b': exponential for a plain backtracker.
void BM_GrepPathological(benchmark::State& state)
{
    const std::string run(static_cast<size_t>(state.range(0)), 'a');
    orv::TGrep g;
    g.SetRegExp("a*a*a*a*a*b");
    int32_t pos = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(g.MatchString(run, pos));
    // Hands the run length to Complexity() in the registration, which fits a growth curve to the
    // times.
    state.SetComplexityN(state.range(0));
}

void BM_SearchAndReplace(benchmark::State& state)
{
    orv::TMemoryStream in, out;
    in.WriteBuffer(Text().data(), static_cast<int64_t>(Text().size()));
    // Both streams are reused without being rewound or emptied here; the loop leaves that to
    // SearchAndReplace.
    for (auto _ : state)
        benchmark::DoNotOptimize(orv::SearchAndReplace(in, out, "[0-9]+", "<@1>", false, 0, 0, ""));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Text().size()));
}

// A 16 MB text of mixed case replaced ignoring case and with case in each iteration: the
// ratio of the two times. The expression has no letters, so both find the same matches and
// the ratio is what ignoring case costs.
void BM_ReplaceIgnoreCaseVsWithCase(benchmark::State& state)
{
    orv::TMemoryStream in, out;
    std::string text;
    // Two copies of the text exceed 16 MB and the resize cuts them to exactly 16777216 bytes.
    while (text.size() < (16u << 20))
        text += Text();
    text.resize(16u << 20);
    // Passing every third character through UpperCaseChar scatters capitals over the whole text,
    // so ignoring case has both forms to deal with.
    for (size_t i = 0; i < text.size(); i += 3)
        text[i] = orv::UpperCaseChar(text[i]);
    in.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
    double ours = 0, ref = 0;
    for (auto _ : state) {
        const auto t0 = orv::bench::Clock::now();
        benchmark::DoNotOptimize(orv::SearchAndReplace(in, out, "[0-9]+", "<@1>", true, 0, 0, ""));
        // t1 ends the first measurement and starts the second, so nothing between the two calls
        // goes uncounted.
        const auto t1 = orv::bench::Clock::now();
        benchmark::DoNotOptimize(orv::SearchAndReplace(in, out, "[0-9]+", "<@1>", false, 0, 0, ""));
        const auto t2 = orv::bench::Clock::now();
        ours += orv::bench::Milliseconds(t0, t1);
        ref += orv::bench::Milliseconds(t1, t2);
    }
    orv::bench::Report(state, ours, ref, "with_case_ms");
}

void BM_StdRegexReplace(benchmark::State& state)
{
    const std::regex re("[0-9]+");
    // $& stands for the whole match, so ab42c becomes ab<42>c.
    for (auto _ : state)
        benchmark::DoNotOptimize(std::regex_replace(Text(), re, "<$&>"));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Text().size()));
}

}  // namespace

BENCHMARK(BM_GrepLiteral)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdRegexLiteral)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrepLiteralVsRE2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrepSetRun)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdRegexSetRun)->Unit(benchmark::kMillisecond);
// Multiplying by 4 gives the lengths 1024, 4096, 16384 and 65536. With linear growth each time
// would be about four times the one before.
BENCHMARK(BM_GrepPathological)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 16)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchAndReplace)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdRegexReplace)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceIgnoreCaseVsWithCase)->Unit(benchmark::kMillisecond);
