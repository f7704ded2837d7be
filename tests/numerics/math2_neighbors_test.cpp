// Nearest neighbours, estimates, cluster centres and kernels. Reference values from NumPy
// (distances sorted with numpy.argsort) or worked out by hand.
#include "orvikon/numerics/math2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "orvikon/foundation/math1.h"
#include "orvikon/numerics/matrix.h"
#include "orvikon/numerics/vector.h"

namespace orv {
namespace {

// Builds a one-column matrix in which row i + 1 holds x[i]. The constructor takes columns before
// rows, and the indices of SetVal and GetVal follow the same order, counting from 1.
std::unique_ptr<TMatrix> Column(const std::vector<double>& x)
{
    auto m = std::make_unique<TMatrix>(1, static_cast<int32_t>(x.size()));
    for (size_t i = 0; i < x.size(); ++i)
        m->SetVal(1, static_cast<int32_t>(i + 1), x[i]);
    return m;
}

// 100 objects with two features: (fmod(0.37 r, 5.3), 0.5 (r^2 mod 17)).
std::unique_ptr<TMatrix> HundredObjects()
{
    auto m = std::make_unique<TMatrix>(2, 100);
    for (int r = 1; r <= 100; ++r) {
        // fmod folds the first feature into 0 up to 5.3, so rows far apart can lie close together:
        // r = 15 gives 5.55 and thus 0.25.
        m->SetVal(1, r, std::fmod(r * 0.37, 5.3));
        // The products run from left to right, so the remainder is taken in integers before
        // halving: r = 5 gives 25 % 17 = 8 and then 4.0.
        m->SetVal(2, r, (r * r) % 17 * 0.5);
    }
    return m;
}

TEST(CalcFishQ, Table)
{
    // The expected values follow (m1 - m2)^2 / (s1^2 + s2^2): the last case is 36 / (4 + 1) = 7.2.
    // With both spreads 0 the result stays finite, as 4 / 1e-6 = 4000000.
    const struct {
        double m1, m2, s1, s2, expected;
    } cases[] = {{3, 1, 0, 0, 4000000}, {1, 3, 1, 1, 2}, {2, 2, 1, 0, 0}, {0, 6, 2, 1, 7.2}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(CalcFishQ(c.m1, c.m2, c.s1, c.s2), c.expected);
}

TEST(MeanDistanceKNN, OwnDistanceCountsAndKIsLimitedToTheRange)
{
    auto data = Column({0, 1, 3, 7});
    TVector mean(4);
    // With K 1 the single nearest object is the object itself, so each mean is 0.
    MeanDistanceKNN(data.get(), 1, 1, 4, &mean);
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(mean.GetVal(i), 0);
    MeanDistanceKNN(data.get(), 2, 1, 4, &mean);
    // Own distance included, the object at 3 has 0 and 2, mean 1, and the object at 7 has 0 and 4,
    // mean 2.
    const double two[] = {0.5, 0.5, 1, 2};
    for (int i = 1; i <= 4; ++i)
        EXPECT_DOUBLE_EQ(mean.GetVal(i), two[i - 1]);
    // K 60 over the 3 objects of rows 4..2: every object's distances to the range.
    mean.Fill(-1);
    // The range is given backwards and still covers rows 2 to 4, the values 1, 3 and 7. Row 1 is
    // outside, so its mean keeps the -1 filled in before.
    MeanDistanceKNN(data.get(), 60, 4, 2, &mean);
    EXPECT_EQ(mean.GetVal(1), -1);
    EXPECT_DOUBLE_EQ(mean.GetVal(2), (0 + 2 + 6) / 3.0);
    EXPECT_DOUBLE_EQ(mean.GetVal(3), (2 + 0 + 4) / 3.0);
    EXPECT_DOUBLE_EQ(mean.GetVal(4), (6 + 4 + 0) / 3.0);
}

TEST(FindNearestNeighbors, SortedByDistance)
{
    auto data = HundredObjects();
    TVector probe(2);
    probe.SetVal(1, 2.0);
    probe.SetVal(2, 3.1);
    TMatrix nn(2, 60);
    // The fill marks places the search does not write; a row number or a distance can never be -1.
    nn.Fill(-1);
    // Room for 60 results is given on purpose, so that the stop after 50 comes from the search and
    // not from the size of nn.
    FindNearestNeighbors(60, data.get(), 1, 100, &probe, &nn);
    // numpy.argsort of the distances
    const int rows[] = {63, 5, 90, 49, 19, 22};
    // Row 63, for example, is the object (2.11, 4.0), at sqrt(0.11^2 + 0.9^2) = 0.90670 from the
    // probe.
    const double dist[] = {0.9066973034039528,
                           0.9124143795447328,
                           1.0295630140987009,
                           1.1237882362794158,
                           1.132651755836718,
                           1.231097071720992};
    for (int k = 1; k <= 6; ++k) {
        EXPECT_EQ(nn.GetVal(1, k), rows[k - 1]);
        EXPECT_NEAR(nn.GetVal(2, k), dist[k - 1], 1e-15);
    }
    for (int k = 2; k <= 50; ++k)
        EXPECT_LE(nn.GetVal(2, k - 1), nn.GetVal(2, k));
    EXPECT_GT(nn.GetVal(1, 50), 0);
    EXPECT_EQ(nn.GetVal(1, 51), -1);  // at most 50 neighbours

    // The probe is now an exact copy of object 7, which must come first with a distance of exactly
    // 0.
    probe.SetVal(1, data->GetVal(1, 7));
    probe.SetVal(2, data->GetVal(2, 7));
    FindNearestNeighbors(3, data.get(), 1, 100, &probe, &nn);
    EXPECT_EQ(nn.GetVal(1, 1), 7);
    EXPECT_EQ(nn.GetVal(2, 1), 0);
}

TEST(FindNearestNeighbors, HostDistanceAndSmallRange)
{
    auto data = HundredObjects();
    TMatrix nn(2, 5);
    nn.Fill(-1);
    // With no probe vector the distances come from the callback, which gets the row number. Row 42
    // is 0.3 away, 43 is 0.7, 41 is 1.3 and 44 is 1.7, which gives the order below.
    FindNearestNeighbors(4, data.get(), 1, 100, nullptr, &nn, [](int32_t r) { return std::fabs(r - 42.3); });
    const int rows[] = {42, 43, 41, 44};
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(nn.GetVal(1, k), rows[k - 1]);
        EXPECT_NEAR(nn.GetVal(2, k), std::fabs(rows[k - 1] - 42.3), 1e-13);
    }
    EXPECT_EQ(nn.GetVal(1, 5), -1);
    // A range of two objects gives two neighbours, no empty places.
    nn.Fill(-1);
    TVector probe(2);
    FindNearestNeighbors(5, data.get(), 10, 11, &probe, &nn);
    // The reported numbers are rows of the data, 10 and 11, and not positions 1 and 2 within the
    // range.
    EXPECT_GT(nn.GetVal(1, 1), 9);
    EXPECT_GT(nn.GetVal(1, 2), 9);
    EXPECT_EQ(nn.GetVal(1, 3), -1);
}

TEST(EstimateByKNN, Weightings)
{
    auto data = HundredObjects();
    TVector target(100);
    for (int r = 1; r <= 100; ++r)
        target.SetVal(r, std::sin(r));
    TVector probe(2);
    probe.SetVal(1, 2.0);
    // The same probe as in the SortedByDistance test, so the five neighbours are rows 63, 5, 90,
    // 49 and 19. The median case is the response of row 19, sin(19).
    probe.SetVal(2, 3.1);
    // numpy over the 5 nearest: mean distance m, Gauss weights exp(-(1.5 d / m)^2)
    const struct {
        TKnnWMode mode;
        double expected;
    } cases[] = {
        {kwmGauss, -0.1645114432310077},
        {kwmAverage, -0.1402894707712587},
        {kwmMedian, 0.14987720966295234},
    };
    for (const auto& c : cases) {
        double estimate = 99, meanDist = 99;
        EstimateByKNN(data.get(), &target, 5, c.mode, 1.5, &probe, estimate, meanDist);
        EXPECT_NEAR(estimate, c.expected, 1e-14) << int(c.mode);
        // The mean distance is that of the five neighbours, unweighted, and so is the same in each
        // mode.
        EXPECT_NEAR(meanDist, 1.021022937832704, 1e-14);
    }
    TVector small(2);
    double e = 0, m = 0;
    // K 0 leaves no neighbour to average and is answered with an exception, not with an estimate.
    EXPECT_THROW(EstimateByKNN(data.get(), &target, 0, kwmAverage, 1, &small, e, m), EORVMatrixError);
}

TEST(EstimateByKNN, ZeroDistancesAndLargeK)
{
    auto data = Column({5, 5, 5, 9});
    auto y = std::make_unique<TVector>(4);
    const double ys[] = {1, 2, 6, 100};
    for (int i = 1; i <= 4; ++i)
        y->SetVal(i, ys[i - 1]);
    TVector probe(1);
    probe.SetVal(1, 5);
    double estimate = 0, meanDist = -1;
    // The three nearest objects coincide with the probe, so the mean distance that scales the
    // Gauss weights is 0. The estimate must still be the plain mean (1 + 2 + 6) / 3 = 3 and not
    // NaN.
    EstimateByKNN(data.get(), y.get(), 3, kwmGauss, 1, &probe, estimate, meanDist);
    EXPECT_EQ(meanDist, 0);
    EXPECT_DOUBLE_EQ(estimate, 3);  // all three weighted exp(0)
    EstimateByKNN(data.get(), y.get(), 3, kwmAverage, 1, &probe, estimate, meanDist);
    EXPECT_DOUBLE_EQ(estimate, 3);
    // K above the rows: the four objects, no empty places.
    EstimateByKNN(data.get(), y.get(), 80, kwmAverage, 1, &probe, estimate, meanDist);
    // The distances are 0, 0, 0 and 4, hence the mean of 1 checked next.
    EXPECT_DOUBLE_EQ(estimate, 109.0 / 4);
    EXPECT_DOUBLE_EQ(meanDist, 1);
    // A kernel so narrow that every weight underflows answers the nearest response.
    probe.SetVal(1, 8);
    // The distances are 3, 3, 3 and 1 with mean 2.5, so even the nearest object gets
    // exp(-(4e5)^2), which is 0 in a double. The response of the object at 9 is returned where a
    // division by the weight sum would give 0 / 0.
    EstimateByKNN(data.get(), y.get(), 4, kwmGauss, 1e6, &probe, estimate, meanDist);
    EXPECT_EQ(estimate, 100);
}

TEST(FindCenters, MergesTheClosestPairs)
{
    auto data = Column({0, 1, 10});
    TMatrix centers(1, 3);
    centers.Fill(-1);
    double meanDist = 0;
    const int32_t before = ProcStat;
    // The pair 0 and 1 is closest and merges into 0.5; one merge turns three objects into two
    // centres, and ProcStat rises by 1.
    FindCenters(data.get(), 1, 3, 2, &centers, meanDist);
    EXPECT_EQ(ProcStat - before, 1);
    EXPECT_DOUBLE_EQ(centers.GetVal(1, 1), 0.5);
    EXPECT_DOUBLE_EQ(centers.GetVal(1, 2), 10);
    EXPECT_EQ(centers.GetVal(1, 3), -1);
    // The mean is taken over each centre's distance to its nearest other centre, here 10 - 0.5 for
    // both.
    EXPECT_DOUBLE_EQ(meanDist, 9.5);
    EXPECT_EQ(data->GetVal(1, 2), 1);  // the data are not changed
    // No file of this name may be left in the working directory.
    EXPECT_FALSE(std::filesystem::exists("MAT.$$$"));

    FindCenters(data.get(), 1, 3, 3, &centers, meanDist);  // nothing to merge
    EXPECT_EQ(centers.GetVal(1, 1), 0);
    EXPECT_EQ(centers.GetVal(1, 2), 1);
    EXPECT_EQ(centers.GetVal(1, 3), 10);
    EXPECT_DOUBLE_EQ(meanDist, (1 + 1 + 9) / 3.0);

    FindCenters(data.get(), 1, 3, 1, &centers, meanDist);
    // The merged centre 0.5 stands for two objects, so the next merge gives (2 * 0.5 + 10) / 3 and
    // not the midpoint 5.25.
    EXPECT_DOUBLE_EQ(centers.GetVal(1, 1), 11.0 / 3);  // weights 2 and 1
    // A single centre has no neighbour to measure, and 1e5 is the value returned then.
    EXPECT_EQ(meanDist, 1e5);
}

TEST(FindCenters, RangeWeightsAndFarObjects)
{
    // Rows 3..6 of 7; the weights belong to positions in the range.
    auto data = Column({99, 99, 0, 2, 1e6, 1e6 + 4, 99});
    TMatrix centers(2, 5);
    centers.Fill(-1);
    double meanDist = 0;
    // The values 0 and 2 merge into 1, the two large ones into 1e6 + 2. The 99s outside the range
    // would shift the centres if they were read.
    FindCenters(data.get(), 3, 6, 2, &centers, meanDist);
    EXPECT_DOUBLE_EQ(centers.GetVal(1, 1), 1);
    EXPECT_DOUBLE_EQ(centers.GetVal(1, 2), 1e6 + 2);  // squared distance far above 1e10
    EXPECT_EQ(centers.GetVal(2, 1), 0);               // columns beyond the data: 0
    EXPECT_DOUBLE_EQ(meanDist, 1e6 + 1);
    // More centres than objects copies only the objects; fewer than 1 changes nothing.
    centers.Fill(-1);
    FindCenters(data.get(), 3, 4, 4, &centers, meanDist);
    EXPECT_EQ(centers.GetVal(1, 2), 2);
    EXPECT_EQ(centers.GetVal(1, 3), -1);
    meanDist = -5;
    // With 0 centres both outputs keep what they held: the -5 set above and the centres of the
    // call before.
    FindCenters(data.get(), 3, 4, 0, &centers, meanDist);
    EXPECT_EQ(meanDist, -5);
    EXPECT_EQ(centers.GetVal(1, 1), 0);
}

TEST(CalcGaussKernel, CappedExponent)
{
    TVector a(3), b(3);
    a.SetVal(1, 1);
    a.SetVal(2, 2);
    a.SetVal(3, 3);
    b.Clone(&a);
    // The third argument is a width: the result is exp(-d^2 / width^2) with the exponent held at
    // -20. Equal vectors give 1 even for width 0, where the quotient would be 0 / 0.
    EXPECT_EQ(CalcGaussKernel(&a, &b, 2), 1);
    EXPECT_EQ(CalcGaussKernel(&a, &b, 0), 1);
    b.SetVal(2, 2 + 20);
    EXPECT_DOUBLE_EQ(CalcGaussKernel(&a, &b, 2), std::exp(-20.0));  // not exp(-100)
    EXPECT_DOUBLE_EQ(CalcGaussKernel(&a, &b, 0), std::exp(-20.0));
    b.SetVal(2, 2 + 3);
    // The vectors differ by 3 in one element, and 9 / 4 is below the cap.
    EXPECT_DOUBLE_EQ(CalcGaussKernel(&a, &b, 2), std::exp(-9.0 / 4));

    TMatrix m(2, 2);
    m.SetVal(1, 2, 1);
    m.SetVal(2, 2, 2 + 2);
    // Row 2 of the matrix is (1, 4), which differs from the first two elements of a by 2, so the
    // exponent is -4 / 4. The third element of a has no counterpart and is left out.
    EXPECT_DOUBLE_EQ(CalcGaussKernelMat(&a, &m, 2, 2), std::exp(-1.0));  // columns 1..2 only
}

}  // namespace
}  // namespace orv
