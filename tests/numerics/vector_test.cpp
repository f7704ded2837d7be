// TVector and TIntVector: access rules, events, arithmetic, statistics, sorting, histograms.
#include "orvikon/numerics/vector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace orv {
namespace {

// Vectors are not copied or moved (their holders bind events to them), so they are made
// on the heap here.
template <class V, class E>
std::unique_ptr<V> Make(const std::vector<E>& values)
{
    // The dimension comes from the list, so an empty list asks for dimension 0, which the
    // constructors refuse with an EORVVectorError.
    auto v = std::make_unique<V>(static_cast<int32_t>(values.size()));
    // List positions start at 0, vector elements at 1.
    for (size_t i = 0; i < values.size(); ++i)
        v->SetVal(static_cast<int32_t>(i + 1), values[i]);
    return v;
}

// The fixed parameter type lets callers write MakeVector({1, -2, 3}): the integers become doubles,
// whereas Make cannot deduce E from a bare brace list.
std::unique_ptr<TVector> MakeVector(const std::vector<double>& values)
{
    return Make<TVector>(values);
}

std::unique_ptr<TIntVector> MakeIntVector(const std::vector<int32_t>& values)
{
    return Make<TIntVector>(values);
}

// Reads the elements through GetVal into a std::vector, so that a whole vector is compared exactly
// with one EXPECT_EQ.
template <class V>
auto Values(const V& v)
{
    // The element type follows GetVal: double for TVector, int32_t for TIntVector. The operand of
    // decltype is not evaluated, so this calls nothing.
    std::vector<decltype(v.GetVal(1))> out;
    for (int32_t i = 1; i <= v.NrElem(); ++i)
        out.push_back(v.GetVal(i));
    return out;
}

// Counts OnChange calls and checks that the vector passes itself.
template <class V>
int* CountChanges(V& v)
{
    // The handler owns the counter, and the caller gets a bare pointer to it. That pointer is good
    // only while this handler stays installed, so it must not be read after v is gone or OnChange
    // has been replaced.
    auto counter = std::make_shared<int>(0);
    v.OnChange = [counter, &v](TObject* Sender) {
        EXPECT_EQ(Sender, static_cast<TObject*>(&v));
        ++*counter;
    };
    return counter.get();
}

// Runs the action and returns the text of the EORVVectorError it throws. Without an exception the
// result is empty, so a comparison with the expected text fails; other exception types pass
// through and fail the test.
std::string MessageOf(auto&& action)
{
    try {
        action();
    } catch (const EORVVectorError& e) {
        return e.Message();
    }
    return "";
}

TEST(Vector, ConstructionAndAccess)
{
    // The vector is constructed inside the lambda because it is the constructor that throws.
    for (int32_t n : {0, -3})
        EXPECT_EQ(MessageOf([n] { TVector v(n); }), "vector dimension zero or negative");
    EXPECT_EQ(MessageOf([] { TIntVector v(0); }), "vector dimension zero or negative");

    TVector v(3);
    EXPECT_EQ(v.NrElem(), 3);
    EXPECT_EQ(Values(v), (std::vector<double>{0, 0, 0}));
    int* changes = CountChanges(v);
    v.SetVal(2, 4.5);
    EXPECT_EQ(*changes, 1);
    // Indices outside 1..3 are ignored on writing and read as 0. They neither throw nor touch a
    // neighbouring element.
    for (int32_t ix : {0, 4, -1}) {
        v.SetVal(ix, 7);
        EXPECT_EQ(v.GetVal(ix), 0);
    }
    EXPECT_EQ(*changes, 1);  // no event outside 1..NrElem
    EXPECT_EQ(Values(v), (std::vector<double>{0, 4.5, 0}));
}

TEST(Vector, ResizeKeepsTheCommonPart)
{
    // A change of size gives true and one event. The same size also gives true but no event, and a
    // size below 1 gives false and leaves the contents alone.
    struct Case {
        int32_t from, to;
        bool result;
        int events;
        std::vector<double> after;
    } const cases[] = {
        {3, 5, true, 1, {1, 2, 3, 0, 0}},
        {
            5,
            2,
            true,
            1,
            {1, 2},
        },
        {
            3,
            3,
            true,
            0,
            {1, 2, 3},
        },
        {
            3,
            0,
            false,
            0,
            {1, 2, 3},
        },
        {
            3,
            -1,
            false,
            0,
            {1, 2, 3},
        },
    };
    for (const Case& c : cases) {
        std::vector<double> start;
        // Distinct values 1..from, so that a lost or shifted element shows in the comparison.
        for (int32_t i = 1; i <= c.from; ++i)
            start.push_back(i);
        auto v = MakeVector(start);
        int* changes = CountChanges(*v);
        EXPECT_EQ(v->Resize(c.to), c.result) << c.from << "->" << c.to;
        EXPECT_EQ(*changes, c.events) << c.from << "->" << c.to;
        EXPECT_EQ(Values(*v), c.after) << c.from << "->" << c.to;
    }
}

TEST(Vector, FillsArithmeticAndTheirEvents)
{
    auto v = MakeVector({1, -2, 3});
    int* changes = CountChanges(*v);
    const auto w = MakeVector({0.5, 0.25, 4});

    // The operands are sums of powers of two, such as -2 + 0.25 = -1.75, so the arithmetic is
    // exact and EXPECT_EQ can be used.
    v->Add(w.get());
    EXPECT_EQ(Values(*v), (std::vector<double>{1.5, -1.75, 7}));
    v->Subtract(w.get());
    v->Subtract(w.get());
    EXPECT_EQ(Values(*v), (std::vector<double>{0.5, -2.25, -1}));
    v->SMult(-2);
    EXPECT_EQ(Values(*v), (std::vector<double>{-1, 4.5, 2}));
    EXPECT_DOUBLE_EQ(v->DotProduct(w.get()), -0.5 + 1.125 + 8);
    // One event for each of the four modifying calls, Add, Subtract twice and SMult, not one per
    // element. DotProduct only reads and raises none.
    EXPECT_EQ(*changes, 4);

    const auto shorter = MakeVector({1, 2});
    EXPECT_EQ(MessageOf([&] { v->Add(shorter.get()); }), "vectors have different dimensions");
    EXPECT_EQ(MessageOf([&] { v->Subtract(shorter.get()); }), "vectors have different dimensions");
    EXPECT_EQ(MessageOf([&] { (void)v->DotProduct(shorter.get()); }), "vectors have different dimensions");
    // A null operand is skipped without exception or event. The values and the count checked below
    // also show that the three mismatched calls changed nothing before throwing.
    v->Add(nullptr);
    v->Subtract(nullptr);
    EXPECT_EQ(v->DotProduct(nullptr), 0);
    EXPECT_EQ(Values(*v), (std::vector<double>{-1, 4.5, 2}));
    EXPECT_EQ(*changes, 4);

    v->Fill(2.5);
    EXPECT_EQ(Values(*v), (std::vector<double>{2.5, 2.5, 2.5}));
    v->Clear();
    EXPECT_EQ(Values(*v), (std::vector<double>{0, 0, 0}));
    // Fill and Clear add one event each to the four so far.
    EXPECT_EQ(*changes, 6);
}

TEST(Vector, LengthOfAVector)
{
    auto v = MakeVector({3, 0, -4});
    EXPECT_DOUBLE_EQ(v->CalcVecLeng(), 5);
    int* changes = CountChanges(*v);
    // The elements are scaled by new over old length, 10 / 5 = 2, so signs and zeros survive and
    // one event is raised.
    v->SetVecLeng(10);
    EXPECT_EQ(Values(*v), (std::vector<double>{6, 0, -8}));
    EXPECT_EQ(*changes, 1);

    TVector zero(2);
    // A zero vector has no direction to scale, and the factor would be a division by 0. The
    // exception leaves the elements as they were.
    EXPECT_EQ(MessageOf([&] { zero.SetVecLeng(1); }), "vector has zero length");
    EXPECT_EQ(Values(zero), (std::vector<double>{0, 0}));
}

TEST(Vector, CloneAndCopyFrom)
{
    const auto source = MakeVector({10, 20, 30, 40, 50});
    TVector v(2);
    int* changes = CountChanges(v);
    v.Clone(source.get());
    EXPECT_EQ(Values(v), Values(*source));
    EXPECT_EQ(*changes, 1 + 5 + 1);  // Resize, one SetVal per element, and once more
    // A null source leaves both the contents and the event count unchanged.
    v.Clone(nullptr);
    EXPECT_EQ(*changes, 7);

    // The first two rows differ only in the order of first and last and give the same result. In
    // the last row, last is cut to 5 and source elements 3 to 5 land on 1 to 3.
    struct Case {
        int32_t first, last, dest;
        std::vector<double> after;
    } const cases[] = {
        {5, 2, 1, {20, 30, 40, 50, 0, 0}},
        {
            2,
            5,
            1,
            {20, 30, 40, 50, 0, 0},
        },
        {
            -3, 2, 5, {0, 0, 0, 0, 10, 20},  // First clamped to 1; the target 7 is dropped
        },
        {
            1, 99, -1, {30, 40, 50, 0, 0, 0},  // targets -1 and 0 dropped
        },
    };
    for (const Case& c : cases) {
        // A new vector of six zeros per row, so an element that was not a target reads 0.
        TVector w(6);
        w.CopyFrom(source.get(), c.first, c.last, c.dest);
        EXPECT_EQ(Values(w), c.after) << c.first << ".." << c.last << "->" << c.dest;
    }

    // Within one vector the values move as they were, even when the ranges overlap.
    auto self = MakeVector({1, 2, 3, 4, 5});
    // Copying element by element from the front would read values already overwritten and spread
    // the first one: {1, 1, 1, 1, 1}.
    self->CopyFrom(self.get(), 1, 4, 2);
    EXPECT_EQ(Values(*self), (std::vector<double>{1, 1, 2, 3, 4}));
}

TEST(Vector, MinMaxStartsFromTheRange)
{
    const auto v = MakeVector({1, 5, 3, 9});
    double lo = 0, hi = 0;
    // A reversed range is exchanged to 2..4, which holds 5, 3 and 9. Starting the search from
    // element 1 would wrongly give a minimum of 1, and starting from 0 a minimum of 0.
    v->MinMax(4, 2, lo, hi);
    EXPECT_EQ(lo, 3);
    EXPECT_EQ(hi, 9);
    v->MinMax(-5, 100, lo, hi);
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 9);

    const double inf = std::numeric_limits<double>::infinity();
    // 1.75e308 lies close to the largest double, about 1.8e308. A search started from a rounder
    // limit such as 1.7e308 would return that limit as the minimum of the range 2..2.
    const auto wide = MakeVector({inf, 1.75e308, -inf});
    wide->MinMax(1, 3, lo, hi);
    EXPECT_EQ(lo, -inf);
    EXPECT_EQ(hi, inf);
    wide->MinMax(2, 2, lo, hi);
    EXPECT_EQ(lo, 1.75e308);
    EXPECT_EQ(hi, 1.75e308);

    // The smallest int32_t is written as a difference because the literal 2147483648 does not fit
    // in the type.
    const auto iv = MakeIntVector({-2147483647 - 1, 5, 2147483647});
    int32_t ilo = 0, ihi = 0;
    iv->MinMax(1, 3, ilo, ihi);
    EXPECT_EQ(ilo, -2147483647 - 1);
    EXPECT_EQ(ihi, 2147483647);
}

TEST(Vector, MeanVarUsesTheSampleVariance)
{
    // The squared deviations are divided by n - 1: for 2, 4, 6 that is 8 / 2 = 4. A single value
    // would give 0 / 0, and its variance is reported as 1.
    struct Case {
        std::vector<double> values;
        double mean, variance;
    } const cases[] = {
        {{2, 4}, 3, 2},  // the variance of two values is defined
        {{2, 4, 6}, 4, 4},
        {{7.5}, 7.5, 1.0},
    };
    for (const Case& c : cases) {
        double mean = 0, variance = 0;
        MakeVector(c.values)->MeanVar(1, 99, mean, variance);
        EXPECT_DOUBLE_EQ(mean, c.mean);
        EXPECT_DOUBLE_EQ(variance, c.variance);
    }
    double mean = 0, variance = 0;
    const double inf = std::numeric_limits<double>::infinity();
    // The variance is left unchecked here: the deviation of the infinite element from the infinite
    // mean is infinity minus infinity.
    MakeVector({inf, 1})->MeanVar(1, 2, mean, variance);
    EXPECT_EQ(mean, inf);
    // The reversed range is exchanged, and an integer vector still reports its moments as doubles.
    MakeIntVector({2, 4})->MeanVar(2, 1, mean, variance);
    EXPECT_EQ(mean, 3);
    EXPECT_EQ(variance, 2);
}

// Reference statistics. The first and third rows agree with NumPy (var ddof=1,
// percentile method='linear') and scipy.stats (skew and kurtosis with bias=False) to
// 1e-14; all rows were evaluated exactly in Python (fractions, 40-digit decimal), since
// SciPy itself loses seven digits on the large-mean row. SkewKurt is the third and fourth
// central moment over the sample standard deviation (n - 1) raised to 3 and 4.
struct StatsCase {
    const char* name;
    std::vector<double> values;
    // kurt has 3 subtracted. The sample values follow from the plain ones: with n = 9, sampleSkew
    // is skew x 81 / (8 x 7), so -0.031932 becomes -0.046187. The quartiles interpolate at
    // position 1 + (n - 1) x 0.25, and likewise for 0.5 and 0.75.
    double mean, variance, skew, kurt, sampleSkew, sampleKurt, q1, q2, q3;
};

// Other tests pick rows by index, 0 for percentiles, 1 for the large means and 2 for integers, so
// the order must stay. In the second row the squares are near 1e18, where doubles lie 128 apart; a
// variance from raw squares would be lost in rounding.
const StatsCase kStatsCases[] = {
    {"mixed",
     {2.5, -1.0, 4.75, 3.0, 10.0, 0.5, 7.25, -3.5, 6.0},
     3.2777777777777777,
     17.897569444444443,
     -0.03193198475693746,
     -1.31570794075502,
     -0.04618733509485597,
     -0.5110816428915662,
     0.5,
     3.0,
     6.0},
    {"large mean",
     {1e9 + 0.25, 1e9 + 1.5, 1e9 - 0.75, 1e9 + 2.0, 1e9 + 3.25, 1e9 - 1.25, 1e9 + 0.5},
     1000000000.7857143,
     2.488095238095238,
     0.17779824550741818,
     -1.5660982989381738,
     0.2904038009954497,
     -0.7159211098647009,
     999999999.75,
     1000000000.5,
     1000000001.75},
    {"integers",
     {7, -2, 15, 3, 3, 11, -9, 4, 20, 1},
     5.3,
     70.45555555555555,
     0.14542724769605497,
     -0.9518783662997182,
     0.20198228846674302,
     0.1308210259331547,
     1.5,
     3.5,
     10.0},
};

// The tolerance is absolute for references up to 1 and relative above. A skewness of -0.03 is thus
// held to 1e-12, while a mean of 1e9 may be off by 1e-6.
void ExpectNearRelative(double actual, double expected, double tolerance, const char* what, const char* name)
{
    EXPECT_NEAR(actual, expected, tolerance * std::max(1.0, std::fabs(expected))) << what << " of " << name;
}

template <class V>
void CheckStatistics(const V& v, const StatsCase& c)
{
    const int32_t n = v.NrElem();
    double mean = 0, variance = 0, skew = 0, kurt = 0, q1 = 0, q2 = 0, q3 = 0;
    v.MeanVar(1, n, mean, variance);
    ExpectNearRelative(mean, c.mean, 1e-15, "mean", c.name);
    ExpectNearRelative(variance, c.variance, 1e-13, "variance", c.name);
    v.SkewKurt(1, n, skew, kurt);
    ExpectNearRelative(skew, c.skew, 1e-12, "skewness", c.name);
    ExpectNearRelative(kurt, c.kurt, 1e-12, "kurtosis", c.name);
    v.SkewKurtSample(1, n, skew, kurt);
    ExpectNearRelative(skew, c.sampleSkew, 1e-12, "sample skewness", c.name);
    ExpectNearRelative(kurt, c.sampleKurt, 1e-12, "sample kurtosis", c.name);
    // The range is passed reversed on purpose of coverage: n..1 must act like 1..n. A failed
    // assertion leaves this function, but the calling test goes on with its next case.
    ASSERT_TRUE(v.Quartiles(n, 1, q1, q2, q3));
    // Exact equality is possible because the references and the quarter steps between neighbours
    // are representable: in the integer row Q1 is 1 + 0.25 x 2 = 1.5.
    EXPECT_EQ(q1, c.q1) << c.name;
    EXPECT_EQ(q2, c.q2) << c.name;
    EXPECT_EQ(q3, c.q3) << c.name;
}

TEST(Vector, StatisticsAgainstReferenceValues)
{
    for (const StatsCase& c : kStatsCases)
        CheckStatistics(*MakeVector(c.values), c);
    std::vector<int32_t> ints;
    // The doubles in this row are whole numbers, so the cast loses nothing and both vector classes
    // are held to the same references.
    for (double x : kStatsCases[2].values)
        ints.push_back(static_cast<int32_t>(x));
    CheckStatistics(*MakeIntVector(ints), kStatsCases[2]);
}

TEST(Vector, MomentsOfShortAndFlatRanges)
{
    // Started at 1, so that a 0 afterwards proves the outputs were written.
    double skew = 1, kurt = 1;
    int32_t n = 0;
    const auto three = MakeVector({1, 2, 7});
    // Three values are too few: the sample kurtosis divides by n - 3. SkewKurt answers 0 for this
    // length as well.
    three->SkewKurt(1, 3, skew, kurt);
    EXPECT_EQ(skew, 0);
    EXPECT_EQ(kurt, 0);
    three->SkewKurtSample(1, 3, skew, kurt);
    EXPECT_EQ(skew, 0);
    EXPECT_EQ(kurt, 0);
    const auto flat = MakeVector({2.5, 2.5, 2.5, 2.5, 2.5});
    // The element count comes back through n, and is 5 for the reversed range too. The variance is
    // 0 here, so the moment ratios would be 0 / 0.
    flat->SkewKurtIntern(5, 1, skew, kurt, n);
    EXPECT_EQ(n, 5);
    EXPECT_EQ(skew, 0);
    EXPECT_EQ(kurt, 0);
    // With n = 5 the correction is 6.25 x (kurt + 3) - 8, and a kurt of 0 would become 18.75 - 8 =
    // 10.75.
    flat->SkewKurtSample(1, 5, skew, kurt);  // not 10.75 from correcting an undefined 0
    EXPECT_EQ(skew, 0);
    EXPECT_EQ(kurt, 0);
}

TEST(Vector, GeometricAndHarmonicMeans)
{
    // A zero element makes the product, and so the mean, 0; it is not an error as it is for the
    // harmonic mean.
    EXPECT_EQ(MakeVector({4, 0, 9})->GeometricMean(1, 3), 0);
    EXPECT_DOUBLE_EQ(MakeVector({4, 9})->GeometricMean(1, 2), 6);
    EXPECT_DOUBLE_EQ(MakeIntVector({1, 3, 9})->GeometricMean(1, 3), 3);
    // A zero seen first does not hide a negative element.
    EXPECT_EQ(MessageOf([] {
                  (void)MakeVector({0, -1})->GeometricMean(1, 2);
              }),
              "negative argument passed to GeometricMean");
    EXPECT_EQ(MessageOf([] {
                  (void)MakeVector({4, -1})->GeometricMean(1, 2);
              }),
              "negative argument passed to GeometricMean");

    // 3 / (1 + 1/2 + 1/4) = 3 / 1.75 = 12/7.
    EXPECT_DOUBLE_EQ(MakeVector({1, 2, 4})->HarmonicMean(1, 3), 12.0 / 7);
    EXPECT_DOUBLE_EQ(MakeIntVector({1, 2, 4})->HarmonicMean(3, 1), 12.0 / 7);
    for (double bad : {0.0, -2.0})
        EXPECT_EQ(MessageOf([bad] {
                      (void)MakeVector({1, bad})->HarmonicMean(1, 2);
                  }),
                  "negative or zero argument passed to HarmonicMean");

    // Large means keep their digits (exact references from 40-digit decimal arithmetic).
    const auto large = MakeVector(kStatsCases[1].values);
    // Doubles near 1e9 are 1.2e-7 apart, so the bound leaves about one step. The exponential of a
    // plain mean of logarithms could miss it: one step in ln(1e9) = 20.7 is 3.6e-15 and moves the
    // result by 3.6e-6.
    EXPECT_NEAR(large->GeometricMean(1, 7), 1000000000.7857143, 2e-7);
    EXPECT_NEAR(large->HarmonicMean(1, 7), 1000000000.7857143, 2e-7);
}

TEST(Vector, QuartilesOfSmallRanges)
{
    // For 1, 2, 3, 4 the first quartile sits at position 1 + 3 x 0.25 = 1.75, hence 1.75. A single
    // value serves as all three quartiles.
    struct Case {
        std::vector<double> values;
        double q1, q2, q3;
    } const cases[] = {
        {{5, 1, 4, 2, 3}, 2, 3, 4},
        {{4, 3, 2, 1}, 1.75, 2.5, 3.25},
        {{8}, 8, 8, 8},
    };
    for (const Case& c : cases) {
        double q1 = 0, q2 = 0, q3 = 0;
        ASSERT_TRUE(MakeVector(c.values)->Quartiles(1, 99, q1, q2, q3));
        EXPECT_EQ(q1, c.q1);
        EXPECT_EQ(q2, c.q2);
        EXPECT_EQ(q3, c.q3);
    }
    // Integer differences beyond 32 bits.
    double q1 = 0, q2 = 0, q3 = 0;
    // The difference is 4294967295. A quarter of it, 1073741823.75, added to the smaller value
    // gives Q1; in 32-bit arithmetic the difference would come out as -1.
    ASSERT_TRUE(MakeIntVector({2147483647, -2147483647 - 1})->Quartiles(1, 2, q1, q2, q3));
    EXPECT_EQ(q1, -1073741824.25);
    EXPECT_EQ(q2, -0.5);
    EXPECT_EQ(q3, 1073741823.25);
}

TEST(Vector, PercentileIsMonotoneAndExtrapolatesBelow)
{
    // The position is n x prob / 100 = k + f, and the result goes from sorted element k towards k
    // + 1 by f. This is not the rule of Quartiles: 25 percent of these values gives 1, their first
    // quartile is 1.75. Below k = 1 the line through the first two elements is extended downwards,
    // and prob is held to 0..100.
    const auto v = MakeVector({4, 2, 3, 1});
    struct Case {
        double prob, value;
    } const cases[] = {
        {50, 2},    // k = 2, f = 0
        {10, 0.4},  // k = 0, f = 0.4: 1 - 1 x 0.6
        {25, 1},
        {24.9, 0.996},
        {62.5, 2.5},
        {100, 4},
        {150, 4},
        {0, 0},
        {-5, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(v->Percentile(c.prob, 1, 4), c.value, 1e-15) << c.prob;
    double previous = v->Percentile(0, 1, 4);
    // Steps of 0.1 percent cross the joints between elements, where a wrong k or f would make the
    // result drop. Dividing the step count avoids the drift of adding 0.1 repeatedly.
    for (int step = 1; step <= 1000; ++step) {
        const double p = v->Percentile(step / 10.0, 1, 4);
        ASSERT_GE(p, previous) << step / 10.0;
        previous = p;
    }
    // With one element in the range there is no second one to extrapolate from, so that element is
    // returned.
    EXPECT_EQ(MakeVector({7})->Percentile(30, 1, 1), 7);
    EXPECT_EQ(MakeIntVector({7, 1})->Percentile(30, 2, 2), 1);
    EXPECT_TRUE(std::isnan(v->Percentile(std::nan(""), 1, 4)));

    // Between the first and the last step the percentile is NumPy's
    // percentile(method='interpolated_inverted_cdf').
    const auto mixed = MakeVector(kStatsCases[0].values);
    // 9 x 0.30 = 2.7, so k = 2 and f = 0.7: from -1 towards 0.5 that is -1 + 0.7 x 1.5 = 0.05.
    EXPECT_NEAR(mixed->Percentile(30, 1, 9), 0.0499999999999996, 1e-14);
    EXPECT_NEAR(mixed->Percentile(62.5, 1, 9), 4.09375, 1e-14);
    EXPECT_NEAR(mixed->Percentile(90, 1, 9), 7.524999999999999, 1e-14);
}

using Exchange = std::pair<int32_t, int32_t>;

// Logs the index pairs in the order the sort reports them. The list belongs to the handler, so the
// returned pointer holds only while v keeps that handler.
std::vector<Exchange>* RecordExchanges(TVector& v)
{
    auto seen = std::make_shared<std::vector<Exchange>>();
    v.OnSortExchange = [seen, &v](TObject* Sender, uint8_t what, int32_t i1, int32_t i2, int32_t first, int32_t last) {
        EXPECT_EQ(Sender, static_cast<TObject*>(&v));
        EXPECT_EQ(what, 0);
        EXPECT_EQ(first, 0);
        EXPECT_EQ(last, 0);
        seen->emplace_back(i1, i2);
    };
    return seen.get();
}

TEST(Vector, SortElemsExchangeSequence)
{
    // Sequences from a Python model of the comb sort with the exact 80-bit divisor. The
    // 14-element case starts with gap 10 (13 / 1.3); a double 1.3 would start with gap 9.
    struct Case {
        // The first row by hand: the gap is 3 / 1.3, cut to 2, and exchanges 1 and 3; the pair 2
        // and 4 is equal and stays. Gap 1 then exchanges 1, 2 and 3, 4, and a further pass 2, 3.
        // Changing the gap rule or the treatment of equal elements changes these sequences even
        // where the sorted result is the same.
        std::vector<double> values;
        bool ascending;
        int32_t first, last;
        std::vector<double> after;
        std::vector<Exchange> exchanges;
    } const cases[] = {
        {{3, 1, 2, 1}, true, 1, 4, {1, 1, 2, 3}, {{1, 3}, {1, 2}, {3, 4}, {2, 3}}},
        {
            {3, 1, 2, 1},
            true,
            4,
            1,
            {1, 1, 2, 3},
            {{1, 3}, {1, 2}, {3, 4}, {2, 3}},
        },
        {
            {14, 3, 9, 1, 12, 7, 5, 11, 2, 13, 8, 6, 10, 4},
            true,
            1,
            14,
            {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14},
            {{1, 11}, {2, 9},   {5, 12},  {7, 14}, {1, 6},  {8, 13}, {1, 4},  {3, 6}, {4, 7},
             {6, 9},  {10, 13}, {11, 14}, {3, 5},  {4, 6},  {5, 7},  {9, 11}, {3, 4}, {5, 6},
             {8, 9},  {10, 11}, {4, 5},   {7, 8},  {9, 10}, {6, 7},  {5, 6}},
        },
        {
            {14, 3, 9, 1, 12, 7, 5, 11, 2, 13, 8, 6, 10, 4},
            false,
            3,
            9,
            {14, 3, 12, 11, 9, 7, 5, 2, 1, 13, 8, 6, 10, 4},
            {{4, 8}, {3, 5}, {8, 9}},
        },
    };
    for (const Case& c : cases) {
        auto v = MakeVector(c.values);
        int* changes = CountChanges(*v);
        const std::vector<Exchange>* seen = RecordExchanges(*v);
        v->SortElems(c.ascending, c.first, c.last);
        EXPECT_EQ(Values(*v), c.after);
        EXPECT_EQ(*seen, c.exchanges);
        // One change event for the whole sort, however many exchanges were reported.
        EXPECT_EQ(*changes, 1);
    }

    auto v = MakeVector({2, 1});
    int* changes = CountChanges(*v);
    const std::vector<Exchange>* seen = RecordExchanges(*v);
    // A range of one element raises neither event.
    v->SortElems(true, 2, 2);
    v->SortElems(true, 5, 9);  // clamped to 2..2
    EXPECT_EQ(*changes, 0);
    EXPECT_TRUE(seen->empty());
    EXPECT_EQ(Values(*v), (std::vector<double>{2, 1}));
}

TEST(Vector, SortElemsWithoutHandlersSortsLargeRanges)
{
    TVector v(1000);
    // 7919 and 1000 have no common factor, so the products modulo 1000 run through 0..999 once
    // each. Sorted downwards, element i must therefore be 1000 - i.
    for (int32_t i = 1; i <= 1000; ++i)
        v.SetVal(i, static_cast<double>((i * 7919) % 1000));
    v.SortElems(false, 1, 1000);
    for (int32_t i = 1; i <= 1000; ++i)
        ASSERT_EQ(v.GetVal(i), 1000 - i) << i;
}

struct HistogramRun {
    bool result;
    int32_t underflow, overflow, maxCount;
};

HistogramRun RunHistogram(const TVector& v, int32_t first, int32_t last, double firstBin, double lastBin, double width,
                          TIntVector& histo)
{
    // The counts start at -1, which no histogram can produce, so a refused call that leaves its
    // outputs alone can be recognized.
    HistogramRun r{false, -1, -1, -1};
    r.result = v.Histogram(first, last, firstBin, lastBin, width, &histo, r.underflow, r.overflow, r.maxCount);
    return r;
}

TEST(Vector, HistogramCountsHalfOpenBins)
{
    // Bin i covers i - 1 up to but not including i: 3.0, 3.2 and 3.7 fall in bin 4. Of the nine
    // values one lies below, three lie above and five are counted.
    const auto v = MakeVector({-0.5, 11, 3.7, 3.0, 0, 9.999, 10, 10.999, 3.2});
    TIntVector histo(3);
    int* histoChanges = CountChanges(histo);
    const HistogramRun r = RunHistogram(*v, 1, 9, 0, 10, 1, histo);
    EXPECT_TRUE(r.result);
    EXPECT_EQ(histo.NrElem(), 10);
    EXPECT_EQ(Values(histo), (std::vector<int32_t>{1, 0, 0, 3, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(r.underflow, 1);
    EXPECT_EQ(r.overflow, 3);  // 11, 10 and 10.999 (10 is past the last full bin)
    EXPECT_EQ(r.maxCount, 3);
    EXPECT_EQ(*histoChanges, 1 + 1 + 5);  // Resize, Clear, one SetVal per counted value
}

TEST(Vector, HistogramEdges)
{
    const auto v = MakeVector({0.5, 2.2, 3.6, std::nan(""), 1.5});
    TIntVector histo(2);

    // 2.5 bins round to 2 (halves to even); 2.2 lies between the last bin and 3.5.
    HistogramRun r = RunHistogram(*v, 1, 5, 0, 2.5, 1, histo);
    EXPECT_TRUE(r.result);
    // The two bins are 0..1 and 1..2, holding 0.5 and 1.5.
    EXPECT_EQ(Values(histo), (std::vector<int32_t>{1, 1}));
    EXPECT_EQ(r.underflow, 0);
    // NaN belongs to no bin, yet it is counted here, so the counts still add up to the five values
    // read.
    EXPECT_EQ(r.overflow, 3);  // 2.2, 3.6 and the NaN
    EXPECT_EQ(r.maxCount, 1);

    // Indices are neither clamped nor exchanged: outside ones count the value 0.
    r = RunHistogram(*v, -1, 1, 0, 2, 1, histo);
    // Indices -1 and 0 read as 0 and fall in the first bin together with element 1, which is 0.5.
    EXPECT_EQ(Values(histo), (std::vector<int32_t>{3, 0}));
    EXPECT_EQ(r.maxCount, 3);
    // Unlike the statistics methods, a reversed range counts nothing here. The call still succeeds
    // and clears the old counts.
    r = RunHistogram(*v, 5, 1, 0, 2, 1, histo);
    EXPECT_TRUE(r.result);
    EXPECT_EQ(Values(histo), (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(r.underflow + r.overflow + r.maxCount, 0);

    // Refusals change nothing.
    histo.SetVal(1, 42);
    // Refused are 1000 bins, widths that are zero, negative or NaN, a span of 0.2 bins that rounds
    // to none, and an infinite span.
    const struct {
        double firstBin, lastBin, width;
    } refused[] = {{0, 1000, 1},
                   {0, 10, 0},
                   {0, 10, -1},
                   {0, 10, std::nan("")},
                   {0, 0.2, 1},
                   {0, std::numeric_limits<double>::infinity(), 1}};
    for (const auto& c : refused) {
        r = RunHistogram(*v, 1, 5, c.firstBin, c.lastBin, c.width, histo);
        EXPECT_FALSE(r.result) << c.lastBin << " " << c.width;
        EXPECT_EQ(r.underflow, -1);
        // The 42 is still there, so the refusal comes before the target is resized or cleared.
        EXPECT_EQ(Values(histo), (std::vector<int32_t>{42, 0}));
    }
    HistogramRun none{};
    EXPECT_FALSE(v->Histogram(1, 5, 0, 10, 1, nullptr, none.underflow, none.overflow, none.maxCount));
}

TEST(IntVector, IntegerArithmeticWraps)
{
    auto v = MakeIntVector({2147483647, 3, -4});
    const auto w = MakeIntVector({1, 2, 5});
    // 2147483647 + 3 is 2^31 + 2, which wraps to -2^31 + 2. Signed overflow is undefined in C++,
    // so the wrap cannot be left to plain int32_t addition.
    EXPECT_EQ(v->Sum(1, 2), -2147483647 - 1 + 2);
    EXPECT_EQ(v->DotProduct(w.get()), 2147483633);  // wraps past the top and back
    v->Add(w.get());
    EXPECT_EQ(Values(*v), (std::vector<int32_t>{-2147483647 - 1, 5, 1}));
    // Subtracting wraps back to 2147483647, 3 and -4. Three times the first is 6442450941, and
    // less 2^32 that leaves 2147483645.
    v->Subtract(w.get());
    v->SMult(3);
    EXPECT_EQ(Values(*v), (std::vector<int32_t>{2147483645, 9, -12}));
    EXPECT_DOUBLE_EQ(MakeIntVector({3, -4})->CalcVecLeng(), 5);
    EXPECT_EQ(MakeIntVector({1, 2, 3})->Sum(-9, 9), 6);
    // Add with equal dimensions and Add with null both pass quietly, so the message comes from the
    // dot product of one element with three.
    EXPECT_EQ(MessageOf([&] { v->Add(w.get()), v->Add(nullptr), (void)MakeIntVector({1})->DotProduct(w.get()); }),
              "vectors have different dimensions");
}

TEST(IntVector, SortsItsCopyAsIntegers)
{
    const auto v = MakeIntVector({9, 2, 7, 4});
    double q1 = 0, q2 = 0, q3 = 0;
    // Sorted, the values are 2, 4, 7, 9, and Q1 at position 1.75 is 2 + 0.75 x 2 = 3.5. The
    // fraction survives although the elements are integers.
    ASSERT_TRUE(v->Quartiles(1, 4, q1, q2, q3));
    EXPECT_EQ(q1, 3.5);
    EXPECT_EQ(q2, 5.5);
    EXPECT_EQ(q3, 7.5);
    EXPECT_NEAR(v->Percentile(60, 1, 4), 5.2, 1e-15);           // k = 2, f = 0.4: 4 + 3 x 0.4
    EXPECT_EQ(Values(*v), (std::vector<int32_t>{9, 2, 7, 4}));  // the vector stays unsorted
}

}  // namespace
}  // namespace orv
