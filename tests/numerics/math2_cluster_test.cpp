// Agglomerative clustering: merge order, merge distances and dendrogram positions, against
// hand-worked cases and scipy.cluster.hierarchy.linkage.
#include "orvikon/numerics/math2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <set>
#include <vector>

#include "orvikon/foundation/math1.h"
#include "orvikon/numerics/matrix.h"
#include "orvikon/numerics/vector.h"

#include "tests/numerics/matrix_testutil.h"

namespace orv {
namespace {

using test::FromRows;
using test::Rows;

// The outputs start at sizes that fit no test here, so a passing size check shows that
// AgglomClustering resizes them itself. Each row of res is one merge: columns 1 and 2 hold the ids
// of the parts, column 3 the id of the new cluster. With n data rows, leaves are 1..n and the
// cluster made at step s is n + s. dist is indexed by step, x by id.
struct Result {
    std::unique_ptr<TIntMatrix> res = std::make_unique<TIntMatrix>(2, 5);
    std::unique_ptr<TVector> dist = std::make_unique<TVector>(1);
    std::unique_ptr<TVector> x = std::make_unique<TVector>(1);
};

// Runs the clustering on fresh outputs and hands them over by value. The return code is checked
// with EXPECT because ASSERT needs a function returning void, so after a failure the caller still
// goes on to read the outputs.
Result Cluster(const Rows& data, TDistMode mode, TClusterMethod method, double alpha = 0.5)
{
    Result r;
    auto m = FromRows(data);
    EXPECT_EQ(AgglomClustering(m.get(), mode, method, alpha, r.res.get(), r.dist.get(), r.x.get()), 0);
    return r;
}

// One coordinate per row. The gaps 1, 4, 1 give two equally close pairs, so the first merge also
// depends on the tie rule, and the last merge joins {0, 1} with {5, 6} at a height that depends on
// the method.
const Rows kFour = {{0}, {1}, {5}, {6}};

TEST(AgglomClustering, SingleLinkOfFourPoints)
{
    Result r = Cluster(kFour, dmEuclid, cmSingleLink);
    // Sizes are asserted before any element is read, since the loops below index up to 3 in both
    // directions.
    ASSERT_EQ(r.res->NrCols(), 3);  // resized from 2 x 5
    ASSERT_EQ(r.res->NrRows(), 3);
    const int merges[3][3] = {{1, 2, 5}, {3, 4, 6}, {5, 6, 7}};
    const double heights[3] = {1, 1, 4};
    for (int s = 1; s <= 3; ++s) {
        // GetVal takes the column first and counts from 1, while the expected table is row first
        // and counts from 0.
        for (int c = 1; c <= 3; ++c)
            EXPECT_EQ(r.res->GetVal(c, s), merges[s - 1][c - 1]) << s << "," << c;
        EXPECT_EQ(r.dist->GetVal(s), heights[s - 1]);
    }
    // Entries 1..4 are the leaves' places, 5..7 the clusters'. Cluster 5 lies at (2 + 1) / 2 =
    // 1.5, cluster 6 at (4 + 3) / 2 = 3.5 and the root at (1.5 + 3.5) / 2 = 2.5.
    const double x[7] = {2, 1, 4, 3, 1.5, 3.5, 2.5};
    ASSERT_EQ(r.x->NrElem(), 7);
    for (int c = 1; c <= 7; ++c)
        EXPECT_EQ(r.x->GetVal(c), x[c - 1]) << c;
}

TEST(AgglomClustering, LastMergeByMethod)
{
    // The first two merges are at height 1 in every case, so only the last height tells the
    // methods apart. Ward: rows 3 and 4 lie at (2*5 + 2*4 - 1) / 3 = 17/3 and (2*6 + 2*5 - 1) / 3
    // = 7 from cluster 5, then (3*17/3 + 3*7 - 2*1) / 4 = 9. Flexible with 0.75: 6.25 and 7.75,
    // then 0.75 * 14 - 0.5 = 10. Alpha 0.2 acts as 0.5, which gives the average link's 5.
    const struct {
        TClusterMethod method;
        double alpha, last;
    } cases[] = {{cmCompleteLink, 0.5, 6},
                 {cmAvgLink, 0.5, 5},
                 {cmWard, 0.5, 9},
                 {cmFlexLink, 0.75, 10},
                 {cmFlexLink, 0.2, 5},
                 {cmFlexLink, 3, 17}};
    // Alpha 3 acts as 1: D(k, ab) = D(a, k) + D(b, k) - d_ab, so (8 + 10) - 1 at the end.
    for (const auto& c : cases) {
        // Ward passes through 17/3, which has no exact binary value, so the height is compared
        // within a few units in the last place.
        Result r = Cluster(kFour, dmEuclid, c.method, c.alpha);
        EXPECT_DOUBLE_EQ(r.dist->GetVal(3), c.last) << int(c.method) << " " << c.alpha;
    }
}

struct ScipyCase {
    const char* name;
    TDistMode mode;
    TClusterMethod method;
    // Ids above 10 are clusters: {1, 12} joins row 1 to the cluster made at step 2.
    std::vector<std::pair<int, int>> merges;  // scipy ids + 1
    // Ward runs on squared distances (dmEuclidSqr), so its heights stay squared: the first is
    // 2.891, where the other methods have 1.70029..., its root.
    std::vector<double> heights;              // Ward: the squares of scipy's heights
};

// GoogleTest finds this overload through the argument's namespace and uses it to show the
// parameter in failure messages.
void PrintTo(const ScipyCase& c, std::ostream* os)
{
    *os << c.name;
}

const Rows kTen = {
    {0.0, 0.9, -0.82},
    {-2.67, -1.36, -2.97},
    {0.18, 4.02, -1.48},
    {-1.86, 1.47, 1.07},
    {0.32, -2.79, -0.09},
    {2.09, -4.03, -1.37},
    {-5.7, -3.87, -5.53},
    {-0.71, -3.8, 0.81},
    {0.47, -0.56, -7.55},
    {-1.62, -0.15, 0.34},
};

class AgglomScipyTest : public testing::TestWithParam<ScipyCase> {};

TEST_P(AgglomScipyTest, MatchesLinkage)
{
    const ScipyCase& c = GetParam();
    Result r = Cluster(kTen, c.mode, c.method);
    for (int s = 1; s <= 9; ++s) {
        const auto [a, b] = c.merges[static_cast<size_t>(s - 1)];
        // Compared as sets because the order within a pair differs: scipy lists the smaller id
        // first, the clustering follows the row order of the parts.
        EXPECT_EQ(std::set({r.res->GetVal(1, s), r.res->GetVal(2, s)}), std::set({a, b})) << s;
        EXPECT_EQ(r.res->GetVal(3, s), 10 + s);
        EXPECT_NEAR(r.dist->GetVal(s), c.heights[static_cast<size_t>(s - 1)], 1e-12) << s;
    }
    // Leaves take the places 1..10, every merge the middle of its parts.
    std::vector<double> leaves;
    for (int i = 1; i <= 10; ++i)
        leaves.push_back(r.x->GetVal(i));
    // Sorting drops which leaf has which place and checks only that 1..10 are each used once.
    std::sort(leaves.begin(), leaves.end());
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(leaves[static_cast<size_t>(i - 1)], i);
    // Exact equality holds because the places are small integers halved at most nine times, which
    // doubles represent without rounding.
    for (int s = 1; s <= 9; ++s)
        EXPECT_EQ(r.x->GetVal(10 + s), (r.x->GetVal(r.res->GetVal(1, s)) + r.x->GetVal(r.res->GetVal(2, s))) / 2);
}

// The case name becomes part of the test name, so it must be unique and use only letters, digits
// and underscores. The "weighted" case pairs with cmAvgLink because that update takes the plain
// mean of the two distances, whatever the cluster sizes.
INSTANTIATE_TEST_SUITE_P(
    Methods, AgglomScipyTest,
    testing::Values(ScipyCase{"single",
                              dmEuclid,
                              cmSingleLink,
                              {{5, 8}, {4, 10}, {1, 12}, {6, 11}, {3, 13}, {14, 15}, {2, 16}, {7, 17}, {9, 18}},
                              {1.7002940922087566,
                               1.793014221917941,
                               2.2522211259110416,
                               2.511752376330119,
                               3.1941195970094793,
                               3.3042548327875685,
                               3.6773223954393774,
                               4.694102683154684,
                               5.610347582815168}},
                    ScipyCase{"complete",
                              dmEuclid,
                              cmCompleteLink,
                              {{5, 8}, {4, 10}, {1, 12}, {6, 11}, {2, 7}, {3, 13}, {9, 15}, {14, 16}, {17, 18}},
                              {1.7002940922087566,
                               1.793014221917941,
                               2.7123052925509694,
                               3.5560230595427806,
                               4.694102683154684,
                               4.892984774143488,
                               7.287345195611362,
                               8.274218996376637,
                               10.64091161508261}},
                    ScipyCase{"weighted",
                              dmEuclid,
                              cmAvgLink,
                              {{5, 8}, {4, 10}, {1, 12}, {6, 11}, {3, 13}, {2, 7}, {9, 16}, {14, 15}, {17, 18}},
                              {1.7002940922087566,
                               1.793014221917941,
                               2.4822632092310055,
                               3.03388771793645,
                               3.856120888631697,
                               4.694102683154684,
                               6.448846389213265,
                               6.531350838404714,
                               7.458041696474293}},
                    ScipyCase{"ward",
                              dmEuclidSqr,
                              cmWard,
                              {{5, 8}, {4, 10}, {1, 12}, {6, 11}, {2, 7}, {3, 13}, {9, 15}, {14, 16}, {17, 18}},
                              {2.8909999999999996,
                               3.2148999999999996,
                               7.214433333333335,
                               11.672466666666665,
                               22.034600000000005,
                               23.047816666666655,
                               49.042733333333324,
                               95.8174976190476,
                               141.9639523809524}}),
    [](const testing::TestParamInfo<ScipyCase>& info) { return info.param.name; });

TEST(AgglomClustering, TiesGoToTheLowerRows)
{
    // Every pair at distance 1 (a regular simplex): rows 1, 2 first, then rows 2 (now
    // cluster 4) and 3.
    const double h = std::sqrt(0.5);
    // Every pair differs by h in two coordinates, so all three distances go through the same
    // arithmetic and tie exactly, even if h is rounded.
    Result r = Cluster({{h, 0, 0}, {0, h, 0}, {0, 0, h}}, dmEuclid, cmSingleLink);
    EXPECT_EQ(r.res->GetVal(1, 1), 1);
    EXPECT_EQ(r.res->GetVal(2, 1), 2);
    // The merged cluster takes over the higher of its two rows, so cluster 4 sits in row 2 and is
    // listed before row 3 despite its larger id.
    EXPECT_EQ(r.res->GetVal(1, 2), 4);
    EXPECT_EQ(r.res->GetVal(2, 2), 3);
}

TEST(AgglomClustering, DegenerateInputs)
{
    // A single row leaves nothing to merge; its only leaf takes place 1.
    Result one = Cluster({{3, 4}}, dmEuclid, cmWard);
    ASSERT_EQ(one.x->NrElem(), 1);
    EXPECT_EQ(one.x->GetVal(1), 1);

    // NaN and huge distances: the first active pair merges; nothing is lost.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Result odd = Cluster({{nan}, {1e200}, {-1e200}}, dmEuclid, cmSingleLink);
    std::set<int> seen;
    for (int s = 1; s <= 2; ++s) {
        seen.insert(odd.res->GetVal(1, s));
        seen.insert(odd.res->GetVal(2, s));
    }
    // Two merges have four part slots, and four distinct ids fill them: each leaf and cluster 4 is
    // used exactly once, and the root, 5, is part of nothing.
    EXPECT_EQ(seen, std::set<int>({1, 2, 3, 4}));
    EXPECT_EQ(odd.res->GetVal(1, 1), 1);
    EXPECT_EQ(odd.res->GetVal(2, 1), 2);

    // Jaccard similarities: the most similar rows (identical) merge first, at 1 - 1 = 0.
    Result jac = Cluster({{1, 0, 1, 0}, {0, 1, 0, 1}, {1, 0, 1, 1}, {1, 0, 1, 0}}, dmJaccard, cmSingleLink);
    EXPECT_EQ(jac.res->GetVal(1, 1), 1);
    EXPECT_EQ(jac.res->GetVal(2, 1), 4);
    EXPECT_EQ(jac.dist->GetVal(1), 0);
    // 2/3 is rounded, hence the tolerance; the 0.75 below is exact in binary.
    EXPECT_NEAR(jac.dist->GetVal(2), 1 - 2.0 / 3, 1e-15);  // row 3 joins
    EXPECT_EQ(jac.dist->GetVal(3), 0.75);                  // row 2 shares one with row 3
}

// Kept at namespace scope because the callback is a plain function and has nowhere else to count.
int gCalls = 0;
void Count(int32_t)
{
    ++gCalls;
}

TEST(AgglomClustering, ProgressPerMerge)
{
    gCalls = 0;
    MathFeedBackProc = Count;
    AbortMathProc = true;  // not polled
    // The counter is compared by difference, so its value from earlier work does not matter.
    const int32_t before = ProcStat;
    Result r = Cluster(kTen, dmEuclid, cmCompleteLink);
    // These are globals shared with the other tests, so they are put back before any check.
    MathFeedBackProc = nullptr;
    AbortMathProc = false;
    EXPECT_EQ(ProcStat - before, 9);
    EXPECT_EQ(gCalls, 9);
    // Id 19 is the cluster of the ninth merge, so the run reached its end with the abort flag set.
    EXPECT_EQ(r.res->GetVal(3, 9), 19);
}

// The pair search against a plain scan of all pairs with the same updates, on data with
// many equal distances (integer grid points), for every method.
TEST(AgglomClustering, SameMergesAsAFullScan)
{
    // The coordinates repeat with periods 5 and 4, so 40 rows visit each of the 20 grid points
    // twice: rows i and i + 20 coincide, and the first 20 distances to merge are zero.
    Rows data;
    for (int i = 0; i < 40; ++i)
        data.push_back({double((i * 7) % 5), double((i * 3) % 4)});
    const int n = 40;
    for (const TClusterMethod method : {cmSingleLink, cmCompleteLink, cmWard, cmAvgLink, cmFlexLink}) {
        Result r = Cluster(data, dmManhattan, method, 0.6);
        std::vector<double> d(n * n);
        for (int a = 0; a < n; ++a)
            for (int b = 0; b < n; ++b)
                d[a * n + b] = std::fabs(data[a][0] - data[b][0]) + std::fabs(data[a][1] - data[b][1]);
        // id holds the cluster now living in each slot, 0 once the slot is retired; size holds its
        // number of rows.
        std::vector<int> id(n), size(n, 1);
        for (int p = 0; p < n; ++p)
            id[p] = p + 1;
        for (int s = 1; s < n; ++s) {
            double dmin = 1.7e38;
            int a = 0, b = 0;
            // The strict comparison keeps the first of equal pairs in row order, which is the tie
            // rule being checked.
            for (int i = 0; i < n - 1; ++i)
                for (int j = i + 1; j < n; ++j)
                    if (id[i] > 0 && id[j] > 0 && d[i * n + j] < dmin) {
                        dmin = d[i * n + j];
                        a = i;
                        b = j;
                    }
            // ASSERT, because after one differing merge the two runs hold different clusters and
            // later steps cannot be compared.
            ASSERT_EQ(r.res->GetVal(1, s), id[a]) << int(method) << " step " << s;
            ASSERT_EQ(r.res->GetVal(2, s), id[b]) << int(method) << " step " << s;
            for (int k = 0; k < n; ++k) {
                // Worked in long double and rounded once on storing: with so many ties, a
                // last-digit difference could change which pair is chosen.
                const long double dak = d[a * n + k], dbk = d[b * n + k];
                const long double na = size[a], nb = size[b], nk = size[k];
                long double x = 0;
                switch (method) {
                case cmSingleLink:
                    x = std::min(dak, dbk);
                    break;
                case cmCompleteLink:
                    x = std::max(dak, dbk);
                    break;
                case cmWard:
                    // Two coincident rows at distance 3 from a single row k give (2*3 + 2*3 - 0) /
                    // 3 = 4.
                    x = ((nk + na) * dak + (nk + nb) * dbk - nk * dmin) / (nk + na + nb);
                    break;
                case cmAvgLink:
                    x = (dak + dbk) / 2;
                    break;
                case cmFlexLink:
                    x = 0.6L * (dak + dbk) + (1 - 1.2L) * dmin;
                    break;
                }
                // Both halves are written because later steps read whole rows of d. Retired slots
                // and the diagonal are updated too, but the search never looks at them.
                d[k * n + b] = d[b * n + k] = static_cast<double>(x);
            }
            // Ids and sizes change only after the loop, since Ward's update needs the sizes from
            // before the merge. Slot b carries the new cluster on and slot a is retired.
            id[b] = n + s;
            size[b] += size[a];
            id[a] = 0;
            size[a] = 0;
        }
    }
}

}  // namespace
}  // namespace orv
