// Array sorting, sorted insertion and the progress hooks.
#include "orvikon/foundation/math1.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace orv {
namespace {

// Restores the process-wide hooks after each test.
class Math1Sort : public ::testing::Test {
protected:
    // The pass counter, progress callback and abort flag are globals that carry over from one sort
    // to the next. Resetting them here keeps the expected counts independent of the order in which
    // tests run.
    void SetUp() override
    {
        ProcStat = 0;
        MathFeedBackProc = nullptr;
        AbortMathProc = false;
    }
    void TearDown() override { SetUp(); }
};

// The next gap is the old one divided by 1.3 and cut to a whole number, but at least 1: 14 gives
// 10.77 and so 10, 2 gives 1.53 and so 1, while 1 and 0 are held at 1. Exact multiples of 1.3 are
// the delicate inputs, as rounding can drop them by one.
TEST_F(Math1Sort, CombGapUsesThe80BitDivisor)
{
    struct Case {
        int32_t gap, next;
    } const cases[] = {
        {13, 10},  // 13 / 1.3 in double precision would give 9
        {26, 20},
        {130, 100},
        {1000000, 769230},
        {14, 10},
        {3, 2},
        {2, 1},
        {1, 1},
        {0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CombSortNextGap(c.gap), c.next) << c.gap;
}

// The kind argument tells SortArray how to read the buffer, so it has to match the element type:
// inum and lnum go with int32_t here, snum with float, dnum and rnum with double. The smallest and
// largest int32_t share an array because comparing them by subtraction would overflow.
TEST_F(Math1Sort, SortsEveryKindInBothDirections)
{
    std::vector<int32_t> i32{3, 1, 2, -7, 2147483647, -2147483647 - 1};
    SortArray(i32.data(), 6, inum, true);
    EXPECT_EQ(i32, (std::vector<int32_t>{-2147483647 - 1, -7, 1, 2, 3, 2147483647}));
    SortArray(i32.data(), 6, lnum, false);
    EXPECT_EQ(i32, (std::vector<int32_t>{2147483647, 3, 2, 1, -7, -2147483647 - 1}));

    std::vector<int32_t> small{3, 1, 2};
    SortArray(small.data(), 3, inum, true);
    EXPECT_EQ(small, (std::vector<int32_t>{1, 2, 3}));
    SortArray(small.data(), 3, inum, false);
    EXPECT_EQ(small, (std::vector<int32_t>{3, 2, 1}));

    std::vector<float> f{2.5f, -1.0f, 1.0f, 0.25f};
    SortArray(f.data(), 4, snum, true);
    EXPECT_EQ(f, (std::vector<float>{-1.0f, 0.25f, 1.0f, 2.5f}));

    std::vector<double> d{1e300, -0.5, 3.25, -1e-300, 0.0};
    SortArray(d.data(), 5, dnum, true);
    EXPECT_EQ(d, (std::vector<double>{-0.5, -1e-300, 0.0, 3.25, 1e300}));
    SortArray(d.data(), 5, rnum, false);
    EXPECT_EQ(d, (std::vector<double>{1e300, 3.25, 0.0, -1e-300, -0.5}));
}

// Ordering comparisons with NaN are false, so a pair holding one looks in order already. The
// elements are checked singly because NaN does not equal itself and whole vectors would differ.
TEST_F(Math1Sort, NotANumberIsNeverExchanged)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> d{3, nan, 1};
    SortArray(d.data(), 3, dnum, true);  // gap 2 exchanges 3 and 1; NaN blocks gap 1
    EXPECT_EQ(d[0], 1);
    EXPECT_TRUE(std::isnan(d[1]));
    EXPECT_EQ(d[2], 3);
}

// The sort ends once a pass at gap 1 exchanges nothing, so {1, 2} needs one pass and {2, 1} one to
// exchange and one to confirm. Thirteen elements go through gaps 10, 7, 5, 3, 2 and 1; the first
// pass at gap 1 still exchanges, so a seventh follows.
TEST_F(Math1Sort, ProcStatCountsPasses)
{
    // Passes from a model of the comb sort with the exact 80-bit divisor.
    struct Case {
        std::vector<int32_t> data;
        int32_t passes;
    } const cases[] = {
        {{5}, 0},
        {{1, 2}, 1},
        {{2, 1}, 2},
        {{5, 4, 3, 2, 1, 0, 9, 8, 7, 6, 5, 4, 3}, 7},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> a = c.data;
        ProcStat = 40;
        SortArray(a.data(), static_cast<int32_t>(a.size()), inum, true);
        EXPECT_EQ(ProcStat, 40 + c.passes) << a.size();
    }
    std::vector<int32_t> a{2, 1};
    ProcStat = 2147483647;  // never reset: it wraps around
    // The array is already in descending order, so there is one pass and the counter goes from
    // 2147483647 to -2147483648.
    SortArray(a.data(), 2, inum, false);
    EXPECT_EQ(ProcStat, -2147483647 - 1);
    for (VarType kind : {Bool, strg}) {
        ProcStat = 0;
        SortArray(a.data(), 2, kind, true);
        EXPECT_EQ(ProcStat, 0);
        EXPECT_EQ(a, (std::vector<int32_t>{2, 1}));
    }
}

std::vector<int32_t> seenProgress;

void RecordAndAbort(int32_t Progress)
{
    seenProgress.push_back(Progress);
    AbortMathProc = true;  // the sort itself does not listen
}

// The counter goes up before the callback receives it, so a start at 100 reports 101 first and 107
// after the seventh pass.
TEST_F(Math1Sort, FeedBackSeesEachPassAndAbortDoesNotStopTheSort)
{
    seenProgress.clear();
    ProcStat = 100;
    MathFeedBackProc = RecordAndAbort;
    std::vector<int32_t> a{5, 4, 3, 2, 1, 0, 9, 8, 7, 6, 5, 4, 3};
    SortArray(a.data(), 13, inum, true);
    EXPECT_EQ(seenProgress, (std::vector<int32_t>{101, 102, 103, 104, 105, 106, 107}));
    EXPECT_EQ(a, (std::vector<int32_t>{0, 1, 2, 3, 3, 4, 4, 5, 5, 6, 7, 8, 9}));
    EXPECT_TRUE(AbortMathProc);
}

// The result is the one-based place of the inserted value, or 0 if it was not inserted. The length
// is fixed, so 4 takes place 3 in {1, 3, 5, 7} and pushes out the 7. A value that belongs behind
// the last element gives 0, and so does an equal one unless duplicates are allowed; then it goes
// in front of its equal.
TEST_F(Math1Sort, SortIntoArrayFindsThePlace)
{
    struct Case {
        std::vector<double> data;
        double value;
        bool ascending, allowDuplicates;
        int32_t place;
        std::vector<double> after;
    } const cases[] = {
        {{1, 3, 5, 7}, 4, true, false, 3, {1, 3, 4, 5}},
        {
            {1, 3, 5, 7},
            9,
            true,
            false,
            0,
            {1, 3, 5, 7},
        },
        {
            {1, 3, 5, 7},
            3,
            true,
            false,
            0,
            {1, 3, 5, 7},
        },
        {
            {1, 3, 5, 7},
            3,
            true,
            true,
            2,
            {1, 3, 3, 5},
        },
        {
            {1, 3, 5, 7},
            0,
            true,
            false,
            1,
            {0, 1, 3, 5},
        },
        {
            {1, 3, 5, 7},
            7,
            true,
            true,
            4,
            {1, 3, 5, 7},
        },
        {
            {7, 5, 3, 1},
            4,
            false,
            false,
            3,
            {7, 5, 4, 3},
        },
        {
            {7, 5, 3, 1},
            0,
            false,
            false,
            0,
            {7, 5, 3, 1},
        },
        {
            {7, 5, 3, 1},
            8,
            false,
            false,
            1,
            {8, 7, 5, 3},
        },
        {
            {2},
            1,
            true,
            false,
            1,
            {1},
        },
    };
    for (const Case& c : cases) {
        std::vector<double> a = c.data;
        EXPECT_EQ(
            SortIntoArray(a.data(), static_cast<int32_t>(a.size()), dnum, &c.value, c.ascending, c.allowDuplicates),
            c.place)
            << c.value;
        EXPECT_EQ(a, c.after) << c.value;
    }
}

// The place found in the sorted array is reused for the second one, so distance 4.0 and index 40
// drop out together. A place of 0 would need no check in between, since InsertIntoArray then
// changes nothing.
TEST_F(Math1Sort, SortIntoArrayKeepsAParallelIndexInStep)
{
    // The k-nearest pattern: distances as doubles, object indices as integers.
    std::vector<double> dist{1.0, 2.0, 4.0};
    std::vector<int32_t> index{10, 20, 40};
    const double d = 3.0;
    const int32_t object = 30;
    const int32_t place = SortIntoArray(dist.data(), 3, dnum, &d, true, true);
    InsertIntoArray(index.data(), 3, inum, &object, place);
    EXPECT_EQ(dist, (std::vector<double>{1.0, 2.0, 3.0}));
    EXPECT_EQ(index, (std::vector<int32_t>{10, 20, 30}));

    std::vector<float> f{1.5f, 2.5f};
    const float v = 2.0f;
    EXPECT_EQ(SortIntoArray(f.data(), 2, snum, &v, true, false), 2);
    EXPECT_EQ(f, (std::vector<float>{1.5f, 2.0f}));
    EXPECT_EQ(SortIntoArray(f.data(), 0, snum, &v, true, false), 0);
    EXPECT_EQ(SortIntoArray(f.data(), 2, Bool, &v, true, false), 0);
}

// Valid positions run from 1 to the element count. Later elements move up by one and the last is
// lost, so position 4 of 4 just replaces it.
TEST_F(Math1Sort, InsertIntoArrayOnlyWithinTheArray)
{
    struct Case {
        int32_t pos;
        std::vector<int32_t> after;
    } const cases[] = {
        {1, {9, 1, 2, 3}},
        {2, {1, 9, 2, 3}},
        {4, {1, 2, 3, 9}},
        {5, {1, 2, 3, 4}},
        {0, {1, 2, 3, 4}},
        {
            -1,
            {1, 2, 3, 4},
        },
    };
    const int32_t value = 9;
    for (const Case& c : cases) {
        std::vector<int32_t> a{1, 2, 3, 4};
        InsertIntoArray(a.data(), 4, inum, &value, c.pos);
        EXPECT_EQ(a, c.after) << c.pos;
    }
    std::vector<int32_t> a{1, 2};
    InsertIntoArray(a.data(), 2, strg, &value, 1);
    EXPECT_EQ(a, (std::vector<int32_t>{1, 2}));
}

}  // namespace
}  // namespace orv
