// Random generators, the tabulated-density generator and Math1's start-up work.
//
// Exact sequences come from a Python model (NumPy longdouble for the 80-bit steps) of the
// documented algorithms and of the process-wide generator
// seed' = seed * 1664525 + 1013904223 (mod 2^32); densities from scipy.stats.
#include "orvikon/foundation/math1.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "orvikon/package/package.h"
#include "orvikon/rtl/random.h"

namespace orv {
namespace {

// The first draws of this process, taken before any test runs: the library's start-up
// (at load) is the only thing that ran before.
std::string DrawSequences()
{
    // %a prints every bit of a double, so equal texts mean bit-identical draws. LongRand(0)
    // continues its sequence without reseeding.
    std::string text;
    char buf[64];
    for (int i = 0; i < 4; ++i) {
        std::snprintf(buf, sizeof buf, "R%a ", Random());
        text += buf;
    }
    for (int i = 0; i < 4; ++i) {
        std::snprintf(buf, sizeof buf, "L%a ", LongRand(0));
        text += buf;
    }
    return text;
}

// Initialised before main, hence before gtest starts; a draw made inside a test would depend on
// whatever earlier tests did to RandSeed.
const std::string kSequencesAtLoad = DrawSequences();

// Asserts nothing: it is the child side of SequencesOfAFreshProcess, which repeats this test's
// name in its filter and looks for the same "AT-LOAD: " mark. Change them together.
TEST(Math1Startup, PrintsTheSequencesAtLoad)
{
    std::printf("AT-LOAD: %s\n", kSequencesAtLoad.c_str());
}

// Starts this same program again, limited to the printing test, and returns what follows the mark.
// An unresolved path, a pipe that cannot be opened and output without the mark all give an empty
// string.
std::string SequencesOfAFreshProcess()
{
    // popen runs a shell, so the test program's own path is resolved here.
    std::error_code error;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe", error).string();
    if (error) return {};
    const std::string command = "'" + self + "' --gtest_filter=Math1Startup.PrintsTheSequencesAtLoad";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return {};
    std::string out;
    // The marked line has eight numbers of some 22 characters each, so it fits. A longer line
    // would arrive in pieces, and only the first would carry the mark.
    char line[512];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        const std::string s = line;
        // Drops the 9 characters of the mark and the final newline, 10 in all. The blank after the
        // last number stays, because kSequencesAtLoad ends with one too.
        if (s.rfind("AT-LOAD: ", 0) == 0) out = s.substr(9, s.size() - 10);
    }
    pclose(pipe);
    return out;
}

TEST(Math1Startup, TwoLoadsGiveTheSameSequences)
{
    const std::string first = SequencesOfAFreshProcess();
    const std::string second = SequencesOfAFreshProcess();
    // Two failed launches would both give empty strings and compare equal, so emptiness is ruled
    // out first.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, kSequencesAtLoad);
}

TEST(Math1Startup, RepeatedStartupsFromOneStateAgree)
{
    // Drawing moves RandSeed on, so it has to be set again before the second start-up.
    RandSeed = 98765;
    PackageStartup();
    const std::string first = DrawSequences();
    RandSeed = 98765;
    PackageStartup();
    EXPECT_EQ(DrawSequences(), first);
}

// Does nothing; it only gives the hook a non-null value for the start-up to clear.
void NoFeedBack(int32_t) {}

TEST(Math1Startup, ClearsTheHooksAndSeedsLongRandFromRandom)
{
    // Each variable gets a value other than its cleared one, otherwise the checks below would pass
    // without any clearing.
    ProcStat = 17;
    MathFeedBackProc = NoFeedBack;
    AbortMathProc = true;
    RandSeed = 777;
    (void)GRandom();  // leaves a spare behind
    // Set after GRandom, which draws too. The first draw takes the seed to 12345 x 1664525 +
    // 1013904223 mod 2^32 = 87628868; divided by 2^32 that is 0.0204027, and times 990000 it
    // rounds to 20199.
    RandSeed = 12345;
    Math1Startup();
    EXPECT_EQ(ProcStat, 0);
    EXPECT_TRUE(MathFeedBackProc == nullptr);
    EXPECT_FALSE(AbortMathProc);
    // Seeds Round(u x 990000) of the three draws from 12345: 20199, 16382, 537724.
    EXPECT_EQ(LongRand(0), 0x1.ae13f0da83156p-1);
    EXPECT_EQ(LongRand(0), 0x1.ffd0c8bc90f57p-1);
    EXPECT_EQ(LongRand(0), 0x1.e2e473363bea4p-1);
    // The spare was dropped: the next normal value draws again.
    const int32_t before = RandSeed;
    (void)GRandom();
    // A spare that survived would be returned without a draw and leave RandSeed unchanged.
    EXPECT_NE(RandSeed, before);
}

TEST(LongRand, SeedsRestartAndZeroContinues)
{
    struct Case {
        int32_t seed;
        double first, second, third;
    } const cases[] = {
        {1, 0x1.311eca7f1c232p-2, 0x1.64ccc70f9dc30p-1, 0x1.49bb7e55e9e38p-1},
        {-5, 0x1.e20fd68ad164dp-2, 0x1.f51ddf8c3ade9p-1, 0x1.d58416c8df7b0p-1},
        {123456789, 0x1.f16e68b2cc1e4p-1, 0x1.65ec6f3aaf580p-5, 0x1.47f29b3b237f8p-1},
        // A multiple of 990923 would make every seed 0 and the generator stick at 0.
        {990923, 0x1.95884c9a791bap-9, 0x1.1dc1f101031ecp-1, 0x1.9a56ed32c4aacp-2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LongRand(c.seed), c.first) << c.seed;
        EXPECT_EQ(LongRand(0), c.second) << c.seed;
        EXPECT_EQ(LongRand(0), c.third) << c.seed;
        // Reseeding after three draws must give the first value again, so a nonzero seed replaces
        // the whole state.
        EXPECT_EQ(LongRand(c.seed), c.first) << c.seed;
    }
    const int32_t before = RandSeed;
    for (int i = 0; i < 1000; ++i) {
        const double r = LongRand(0);
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
    }
    EXPECT_EQ(RandSeed, before);  // independent of the process-wide generator
}

TEST(BRandom, CertainAndImpossibleProbabilities)
{
    RandSeed = 4321;
    // From 1 upwards the answer is settled without a draw, while 0 and below still use one.
    // Changing either would shift each later value taken from RandSeed.
    for (double p : {1.0, 2.5}) {
        const int32_t before = RandSeed;
        EXPECT_TRUE(BRandom(p));
        EXPECT_EQ(RandSeed, before);  // no draw
    }
    for (double p : {0.0, -1.0}) {
        const int32_t before = RandSeed;
        EXPECT_FALSE(BRandom(p));
        EXPECT_NE(RandSeed, before);  // one draw
    }
    int hits = 0;
    for (int i = 0; i < 20000; ++i)
        hits += BRandom(0.3) ? 1 : 0;
    // One standard deviation is sqrt(0.3 x 0.7 / 20000) = 0.0032. The fixed seed makes the result
    // repeatable.
    EXPECT_NEAR(hits / 20000.0, 0.3, 0.016);  // about 5 standard deviations
}

TEST(GRandom, PolarMethodWithSpare)
{
    Math1Startup();  // drops a spare left by an earlier test
    RandSeed = 777;
    const double expected[] = {0x1.9c045861ba7a9p+0, 0x1.e00f6b852fac3p-3, -0x1.fcd75cd05aadfp-3, 0x1.312dd2db12fdap+0};
    EXPECT_DOUBLE_EQ(GRandom(), expected[0]);
    const int32_t afterPair = RandSeed;
    EXPECT_DOUBLE_EQ(GRandom(), expected[1]);
    EXPECT_EQ(RandSeed, afterPair);  // the spare, without drawing
    // The spare is used up, so this call draws a new pair and the next one returns its second
    // half.
    EXPECT_DOUBLE_EQ(GRandom(), expected[2]);
    EXPECT_DOUBLE_EQ(GRandom(), expected[3]);

    long double sum = 0, sumSq = 0;
    const int n = 40000;
    for (int i = 0; i < n; ++i) {
        const double g = GRandom();
        sum += g;
        sumSq += g * g;
    }
    // The mean of 40000 values has a standard deviation of 0.005 and the mean square one of about
    // 0.007, so both limits lie at least five deviations out.
    EXPECT_NEAR(static_cast<double>(sum / n), 0.0, 0.025);
    EXPECT_NEAR(static_cast<double>(sumSq / n), 1.0, 0.04);
}

TEST(WeibullDensity, AgainstScipy)
{
    // The second row by hand: 1.5/3 x (2/3)^0.5 x exp(-(2/3)^1.5) = 0.408 x 0.580 = 0.237. A
    // negative x or a scale of 0 or less gives 0.
    struct Case {
        double x, shape, scale, density;
    } const cases[] = {
        {1, 1, 1, 0.36787944117144233},        // exp(-1)
        {2, 1.5, 3, 0.23687782228285617},      // weibull_min.pdf(2, 1.5, scale=3)
        {0.5, 0.7, 1.2, 0.44123738511716204},  // weibull_min.pdf(0.5, 0.7, scale=1.2)
        {0, 2, 1, 0},
        {-1, 2, 1, 0},
        {1, 2, 0, 0},
        {1, 2, -1, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(WeibullDensity(c.x, c.shape, c.scale), c.density, 1e-15) << c.x;
}

TEST(TRandGen, CreateAndTableAccess)
{
    TRandGen g;
    // A new generator has 500 bins of weight 1. Bins count from 1, and reading outside the table
    // gives 0.
    EXPECT_EQ(g.Resolution(), 500);
    EXPECT_EQ(g.LowBound, 0);
    EXPECT_EQ(g.HighBound, 0);
    EXPECT_EQ(g.Probability(1), 1.0);
    EXPECT_EQ(g.Probability(500), 1.0);
    EXPECT_EQ(g.Probability(0), 0);
    EXPECT_EQ(g.Probability(501), 0);

    // Weights are clamped to 0..1: 1.7 is stored as 1 and -0.2 as 0.
    g.SetProbability(3, 1.7);
    EXPECT_EQ(g.Probability(3), 1.0);
    g.SetProbability(3, -0.2);
    EXPECT_EQ(g.Probability(3), 0);
    g.SetProbability(4, 0.25);
    EXPECT_EQ(g.Probability(4), 0.25);
    g.SetProbability(0, 0.5);
    g.SetProbability(501, 0.5);
    EXPECT_EQ(g.Probability(0), 0);

    struct Case {
        int32_t asked, got;
    } const resolutions[] = {{5, 10}, {100000, 4000}, {10, 10}, {4000, 4000}, {-3, 10}, {77, 77}};
    // Resolutions are clamped to 10..4000. Bin 4 is lowered before each change so that the reset
    // to 1 can be seen.
    for (const Case& c : resolutions) {
        g.SetProbability(4, 0.5);
        g.SetResolution(c.asked);
        EXPECT_EQ(g.Resolution(), c.got);
        EXPECT_EQ(g.Probability(4), 1.0);  // reset to uniform
        EXPECT_EQ(g.Probability(c.got), 1.0);
    }
}

TEST(TRandGen, BinEdgesAndIndices)
{
    TRandGen g;
    g.LowBound = 0;
    g.HighBound = 10;
    g.SetResolution(10);
    // Lambda(i) is the left edge of bin i, LowBound + (i - 1) x width: Lambda(4) = 0 + 3 x 1.
    // Index 11 gives the upper bound, and indices further out stop at the bounds.
    EXPECT_EQ(g.Lambda(1), 0);
    EXPECT_EQ(g.Lambda(4), 3);
    EXPECT_EQ(g.Lambda(11), 10);
    EXPECT_EQ(g.Lambda(0), 0);
    EXPECT_EQ(g.Lambda(12), 10);
    // Index 0 means below the range or NaN, and Resolution + 1 means at or above HighBound. 1e300
    // has to be caught by comparison, as converting it to int32_t is undefined.
    struct Case {
        double x;
        int32_t index;
    } const cases[] = {
        {9.99, 10},
        {10, 11},
        {-1, 0},
        {0, 1},
        {0.999, 1},
        {1, 2},
        {5.5, 6},
        {1e300, 11},
        {std::nan(""), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(g.IndexOfLambda(c.x), c.index) << c.x;

    // Equal bounds are decided by comparison alone.
    g.LowBound = g.HighBound = 2;
    EXPECT_EQ(g.IndexOfLambda(1.5), 0);
    EXPECT_EQ(g.IndexOfLambda(2), 11);
    EXPECT_EQ(g.IndexOfLambda(3), 11);
}

TEST(TRandGen, ShapesOfTheTable)
{
    TRandGen g;
    g.SetResolution(10);
    for (int32_t i = 1; i <= 10; ++i)
        g.SetProbability(i, 0.2 + 0.08 * (i - 1));  // 0.2 .. 0.92
    g.SetProbability(2, 0.6);
    g.SetProbability(4, 1.0);
    // Maps the smallest weight to 0 and the largest to 1. They are 0.2 and 1.0 here, so bin 2
    // becomes (0.6 - 0.2) / 0.8 = 0.5.
    g.Normalize();
    EXPECT_DOUBLE_EQ(g.Probability(1), 0);
    EXPECT_DOUBLE_EQ(g.Probability(2), 0.5);
    EXPECT_DOUBLE_EQ(g.Probability(4), 1);

    g.UniformDistri();
    g.Normalize();  // all equal: unchanged
    EXPECT_EQ(g.Probability(7), 1.0);

    g.LowBound = -5;
    g.HighBound = 5;
    // The curve is scaled to a peak of 1 and sampled at the left edges, so the bounds must be set
    // first. For x = 3 the exponent is -(3 - 1)^2 / (2 x 2^2) = -0.5.
    g.NormalDistri(1, 2);                                // edges -5, -4, ..., 4
    EXPECT_DOUBLE_EQ(g.Probability(7), 1);               // x = 1
    EXPECT_DOUBLE_EQ(g.Probability(9), std::exp(-0.5));  // x = 3
    EXPECT_DOUBLE_EQ(g.Probability(1), std::exp(-4.5));  // x = -5

    g.LowBound = 0;
    g.HighBound = 5;
    g.WeibullDistri(1.5, 3);  // edges 0, 0.5, 1, ...
    EXPECT_EQ(g.Probability(1), 0);
    EXPECT_NEAR(g.Probability(5), 0.23687782228285617, 1e-15);  // x = 2
}

TEST(TRandGen, UniformTableFallsToZeroInTheLastBin)
{
    TRandGen g;
    g.LowBound = 0;
    g.HighBound = 10;
    g.SetResolution(10);
    RandSeed = 2024;
    const int n = 95000;
    std::vector<int> counts(10, 0);
    double lastBinOffsets = 0;
    for (int i = 0; i < n; ++i) {
        const double x = g.GetRandNum();
        // These two must stop the test on failure, since the value becomes an index into counts.
        ASSERT_GE(x, 0.0);
        ASSERT_LT(x, 10.0);
        const int bin = static_cast<int>(x);
        ++counts[static_cast<size_t>(bin)];
        if (bin == 9) lastBinOffsets += x - 9;
    }
    // Bins 1..9 weigh 1 each and the last 1/2: 10000 and 5000 expected.
    for (int b = 0; b < 9; ++b)
        EXPECT_NEAR(counts[static_cast<size_t>(b)], 10000, 480) << b;
    // Weights act as heights at the left edges, joined by straight lines down to 0 at HighBound,
    // which halves the last bin's area. The limits are about five standard deviations, 95 for a
    // full bin and 69 here.
    EXPECT_NEAR(counts[9], 5000, 350);
    // Within the last bin the density falls linearly: mean offset 1/3.
    EXPECT_NEAR(lastBinOffsets / counts[9], 1.0 / 3, 0.02);
}

TEST(TRandGen, TableWithoutWeightDrawsUniformly)
{
    TRandGen g;
    g.LowBound = 2;
    g.HighBound = 4;
    g.SetResolution(10);
    for (int32_t i = 1; i <= 10; ++i)
        g.SetProbability(i, 0);
    // With every weight 0 there is no area to share out, and the draw falls back to an even spread
    // over 2..4 with mean 3.
    RandSeed = 99;
    double sum = 0;
    for (int i = 0; i < 2000; ++i) {
        const double x = g.GetRandNum();
        ASSERT_GE(x, 2.0);
        ASSERT_LT(x, 4.0);
        sum += x;
    }
    EXPECT_NEAR(sum / 2000, 3.0, 0.07);
}

}  // namespace
}  // namespace orv
