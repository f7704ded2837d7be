// TKohonen: construction and setters, standardisation, the training schedule and the
// neighbourhood update, classification, the XML file (golden bytes, round trip, failed
// loads), the component's published properties and registration.
#include "orvikon/numerics/kohonen.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "orvikon/framework/properties.h"
#include "orvikon/framework/registry.h"
#include "orvikon/numerics/matrix.h"
#include "orvikon/numerics/vector.h"
#include "orvikon/rtl/random.h"
#include "orvikon/rtl/stream.h"

#include "tests/numerics/matrix_testutil.h"
#include "tests/tempdir_testutil.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

std::string GoldenPath()
{
    return std::string(ORV_TEST_DATA_DIR) + "/kohonen/golden.xml";
}

// The string is built from the stream's memory and its size, so the text needs no terminating zero
// and the current position doesn't matter.
std::string ToXml(const TKohonen& k, bool header = false, const std::string& id = "")
{
    TMemoryStream s;
    k.WriteToXMLStream(s, header, id);
    return {reinterpret_cast<const char*>(s.Memory()), static_cast<size_t>(s.Size())};
}

bool FromXml(TKohonen& k, const std::string& text, const std::string& id = "")
{
    TMemoryStream s;
    s.Write(text.data(), static_cast<int64_t>(text.size()));
    // Writing leaves the position behind the text; without the seek the reader would start at the
    // end and find no map.
    s.Seek(0, soBeginning);
    return k.ReadFromXMLStream(s, id);
}

// A map file written out element by element, for weights that a test sets by hand.
struct TMapText {
    // The defaults describe a map with one node and one component. Text() does not check that the
    // cells agree with these sizes, so a test that adds cells has to set them itself.
    int32_t sx = 1, sy = 1, ns = 1;
    std::string schedule =
        "<maxneighb>2</maxneighb>\r\n<maxsteps>200</maxsteps>\r\n"
        "<maxalpha>1</maxalpha>\r\n<currentstep>0</currentstep>\r\n";
    bool cyclic = false;
    std::vector<std::pair<double, double>> stats;         // mean, sd per component
    // Only the entries listed here are written as cells. The map keeps them ordered by x, then y,
    // then s, whatever order a test adds them in.
    std::map<std::tuple<int, int, int>, double> weights;  // (x, y, s) -> w
    std::string Text() const
    {
        // std::to_string writes six decimals, so values set by hand must be exact within them:
        // 0.0625 survives, a seventh decimal would be lost. Not-a-number and infinity come out as
        // words.
        std::string t = "\r\n<kohonen sig=\"OrvikonPk\" vers=\"6.0\" id=\"t\">\r\n";
        t += "<sizex>" + std::to_string(sx) + "</sizex>\r\n<sizey>" + std::to_string(sy) + "</sizey>\r\n<nrinsens>" +
             std::to_string(ns) + "</nrinsens>\r\n" + schedule;
        t += cyclic ? "<cyclic>TRUE</cyclic>\r\n" : "<cyclic>FALSE</cyclic>\r\n";
        for (size_t s = 0; s < stats.size(); ++s)
            t += "<meanstddev ix=\"" + std::to_string(s + 1) + "\">" + std::to_string(stats[s].first) + " " +
                 std::to_string(stats[s].second) + "</meanstddev>\r\n";
        for (const auto& [at, w] : weights)
            t += "<cell ix=\"" + std::to_string(std::get<0>(at)) + "\" iy=\"" + std::to_string(std::get<1>(at)) +
                 "\" is=\"" + std::to_string(std::get<2>(at)) + "\">" + std::to_string(w) + "</cell>\r\n";
        return t + "</kohonen>\r\n";
    }
};

using test::FromRows;

// The map of the golden file (tests/data/kohonen/make_golden.py builds the same).
std::unique_ptr<TKohonen> GoldenMap()
{
    // The seed has to be set before the constructor, which already draws one random number.
    // Seeding later would shift the sequence and change every weight in the golden file.
    RandSeed = 12345;
    auto k = std::make_unique<TKohonen>(nullptr);
    k->SetSizeX(2);
    k->SetSizeY(3);
    // Four training vectors of two components, as columns are components and rows are vectors.
    // This call also resizes and zeroes the weights, so the random weights can only be drawn after
    // it.
    k->SetDataMat(*FromRows({{1, 5}, {2, 5}, {3, 5}, {4, 5}}));
    k->StandardizeData();
    k->SetWeigtsToRandom();
    k->SetComment("Cells & <grid>");
    k->SetInitialNeighbors(3);
    k->SetNrOfTrnSteps(50);
    k->SetInitialAlpha(0.75);
    k->SetCyclic(true);
    return k;
}

// ---- construction and setters ---------------------------------------------------------

TEST(Kohonen, CreateDrawsOneRandomWeightAndSetsTheSchedule)
{
    RandSeed = 777;
    TKohonen k(nullptr);
    // Setting the same seed again replays the number the constructor has drawn.
    RandSeed = 777;
    const double r = Random();
    EXPECT_EQ(k.Weights().NrCols(), 1);
    EXPECT_EQ(k.Weights().NrRows(), 1);
    EXPECT_EQ(k.Weights().NrPlanes(), 1);
    // The start weight is centred on 0 and lies between -0.1 and 0.1, since Random() yields values
    // from 0 up to 1.
    EXPECT_DOUBLE_EQ(k.Weights().GetVal(1, 1, 1), (r - 0.5) * 0.2);
    EXPECT_EQ(k.SizeX(), 1);
    EXPECT_EQ(k.SizeY(), 1);
    EXPECT_EQ(k.NrOfInSens(), 1);
    EXPECT_EQ(k.NrOfData(), 1);
    EXPECT_EQ(k.InitialNeighbors(), 2);
    EXPECT_EQ(k.NrOfTrnSteps(), 200);
    EXPECT_EQ(k.InitialAlpha(), 1.0);
    EXPECT_FALSE(k.Cyclic());
    EXPECT_EQ(k.CurrentStep(), 0);
    EXPECT_EQ(k.Comment(), "");
    EXPECT_EQ(k.DataMat().NrCols(), 1);
    EXPECT_EQ(k.DataMat().NrRows(), 1);
    EXPECT_EQ(k.Means().NrElem(), 1);
}

TEST(Kohonen, SizeSettersZeroTheWeightsAndIgnoreSizesBelowOne)
{
    TKohonen k(nullptr);
    k.SetSizeX(3);
    k.SetSizeY(2);
    k.SetNrOfInSens(4);
    EXPECT_EQ(k.Weights().NrCols(), 3);
    EXPECT_EQ(k.Weights().NrRows(), 2);
    EXPECT_EQ(k.Weights().NrPlanes(), 4);
    EXPECT_EQ(k.DataMat().NrCols(), 4);
    EXPECT_EQ(k.Means().NrElem(), 4);
    EXPECT_EQ(k.StdDevs().NrElem(), 4);
    k.SetWeigtsToRandom();
    // Setting the size it already has still clears the weights, so a caller who sets sizes after
    // training loses the result.
    k.SetSizeX(3);
    EXPECT_EQ(k.Weights().GetVal(2, 2, 3), 0.0);
    // Zero and negative sizes are ignored without an exception, and the sizes and containers set
    // before stay in place.
    for (int32_t bad : {0, -5}) {
        k.SetSizeX(bad);
        k.SetSizeY(bad);
        k.SetNrOfInSens(bad);
    }
    EXPECT_EQ(k.SizeX(), 3);
    EXPECT_EQ(k.SizeY(), 2);
    EXPECT_EQ(k.NrOfInSens(), 4);
    EXPECT_EQ(k.Weights().NrPlanes(), 4);
}

TEST(Kohonen, SetDataMatCopiesTheMatrix)
{
    TKohonen k(nullptr);
    k.SetSizeX(2);
    auto m = FromRows({{1, 2, 3}, {4, 5, 6}});
    k.SetDataMat(*m);
    // Changing the source afterwards must not reach the map, which trains on its own copy.
    m->SetVal(1, 1, 99);
    // The 3 x 2 matrix holds two vectors with three components, so the weights get three planes
    // while the node count set before is kept.
    EXPECT_EQ(k.NrOfInSens(), 3);
    EXPECT_EQ(k.NrOfData(), 2);
    EXPECT_EQ(k.DataMat().GetVal(1, 1), 1.0);
    EXPECT_EQ(k.DataMat().GetVal(3, 2), 6.0);
    EXPECT_EQ(k.Weights().NrCols(), 2);
    EXPECT_EQ(k.Weights().NrPlanes(), 3);
    EXPECT_EQ(k.Weights().GetVal(1, 1, 1), 0.0);
    EXPECT_EQ(k.Means().NrElem(), 3);
}

TEST(Kohonen, StandardizeDataAndWeightsInDataUnits)
{
    auto k = GoldenMap();
    // The squared deviations from 2.5 are 2.25, 0.25, 0.25 and 2.25; their sum 5 is divided by n -
    // 1 = 3.
    const double sd = std::sqrt(5.0 / 3.0);  // sample deviation of 1, 2, 3, 4
    EXPECT_DOUBLE_EQ(k->Means().GetVal(1), 2.5);
    EXPECT_DOUBLE_EQ(k->StdDevs().GetVal(1), sd);
    EXPECT_DOUBLE_EQ(k->Means().GetVal(2), 5.0);
    EXPECT_EQ(k->StdDevs().GetVal(2), 0.0);
    EXPECT_DOUBLE_EQ(k->DataMat().GetVal(1, 4), 1.5 / sd);
    EXPECT_EQ(k->DataMat().GetVal(2, 3), 5.0);  // a constant column keeps its values
    // Mean + sd x w, and mean + w where sd is 0 (the scale ApplyIt uses).
    const double w1 = k->Weights().GetVal(2, 3, 1), w2 = k->Weights().GetVal(2, 3, 2);
    EXPECT_DOUBLE_EQ(k->GetWeight(2, 3, 1), 2.5 + sd * w1);
    EXPECT_DOUBLE_EQ(k->GetWeight(2, 3, 2), 5.0 + w2);
    // Column 3 does not exist in a map two nodes wide. With a weight of 0 only the mean of the
    // component remains, 2.5.
    EXPECT_EQ(k->GetWeight(3, 1, 1), 2.5);  // outside: the weight reads 0
}

// ---- training -------------------------------------------------------------------------

TEST(Kohonen, OneStepScheduleRunsOnePassWithoutLearning)
{
    TKohonen k(nullptr);
    k.SetSizeX(2);
    k.SetDataMat(*FromRows({{0.5}}));
    k.SetNrOfTrnSteps(1);
    std::vector<double> reported;
    k.OnFeedback = [&](TObject* sender, double percent) {
        EXPECT_EQ(sender, &k);
        reported.push_back(percent);
    };
    // Trainit draws new start weights itself, so the seed is set directly before it; the draw made
    // by the constructor must not count.
    RandSeed = 4242;
    k.Trainit();
    RandSeed = 4242;
    const double first = (Random() - 0.5) * 0.2;
    EXPECT_EQ(reported, std::vector<double>{100.0});
    // The remaining fraction is f = 1 - 1/1 = 0. Both the learning rate and the widening of the
    // radius scale with its square, so the rate is 0, the radius is 1 and the weight keeps its
    // start value.
    EXPECT_EQ(k.CurrentAlpha(), 0.0);
    EXPECT_EQ(k.CurrentNeighbors(), 1);
    // The step is advanced after the pass and compared with the limit only then, so even a
    // schedule of one step runs a pass and ends at 2.
    EXPECT_EQ(k.CurrentStep(), 2);
    EXPECT_DOUBLE_EQ(k.Weights().GetVal(1, 1, 1), first);
}

TEST(Kohonen, ScheduleOfTwoHundredSteps)
{
    TKohonen k(nullptr);
    std::vector<std::pair<int32_t, double>> passes;
    std::vector<double> percents;
    k.OnFeedback = [&](TObject*, double percent) {
        // The handler runs during training, when the component still shows the radius and the
        // learning rate of the pass just made.
        passes.emplace_back(k.CurrentNeighbors(), k.CurrentAlpha());
        percents.push_back(percent);
    };
    k.Trainit();
    // Passes run for steps 1 to 199; the counter then reaches 200 and the loop ends.
    ASSERT_EQ(passes.size(), 199u);
    EXPECT_EQ(passes[0].first, 2);
    // The first pass has f = 1 - 1/200, and its square 0.990025 multiplies the initial learning
    // rate of 1.
    EXPECT_DOUBLE_EQ(passes[0].second, 0.990025);
    // f^2 < 0.5 from step 59 on: (142/200)^2 = 0.5041, (141/200)^2 = 0.497025.
    EXPECT_EQ(passes[57].first, 2);
    // Index 58 is step 59. The radius is f^2 x (2 - 1) + 1, so it drops from 1.5041, rounded to 2,
    // to 1.497025, rounded to 1.
    EXPECT_EQ(passes[58].first, 1);
    EXPECT_DOUBLE_EQ(percents.front(), 0.5);
    EXPECT_DOUBLE_EQ(percents.back(), 99.5);
    EXPECT_EQ(k.CurrentStep(), 200);
    // One more pass with f = 0.
    k.ContinueTraining();
    // The counter already stands at the end of the schedule, yet ContinueTraining makes one pass
    // before it tests the limit. With a learning rate of 0 that pass moves no weight.
    EXPECT_EQ(passes.size(), 200u);
    EXPECT_EQ(passes.back().second, 0.0);
}

TEST(Kohonen, RadiusRoundsHalvesToEven)
{
    TKohonen k(nullptr);
    // Two steps mean a single pass with f = 1/2, so the factor for the radius is exactly 0.25 and
    // the halves below are free of rounding errors.
    k.SetNrOfTrnSteps(2);
    k.SetInitialNeighbors(7);  // 0.25 x 6 + 1 = 2.5
    k.Trainit();
    // This case tells the rounding rules apart: rounding halves up would give 3 here, whereas 3.5
    // becomes 4 under either rule.
    EXPECT_EQ(k.CurrentNeighbors(), 2);
    k.SetInitialNeighbors(11);  // 0.25 x 10 + 1 = 3.5
    k.Trainit();
    EXPECT_EQ(k.CurrentNeighbors(), 4);
}

// One pass on a 4 x 4 map of one component, all weights 0.5 but w(1,1) = 0.3, for the
// vector 0: f = 1/2, radius Round(1.5) = 2, learning rate 0.25 x 2 = 0.5. The winner goes to
// 0.3 - 0.5 x 0.3 = 0.15; a node of the box has d - dmin = 0.25 - 0.09, h = 1/1.4 and goes
// to 0.5 - 0.5/1.4 x 0.5 = 9/28. Cyclic, the radius is cut to 4 div 2 - 1 = 1 and the box
// wraps to columns and rows 4, 1, 2; not cyclic, it is clipped to 1..3.
TEST(Kohonen, NeighbourhoodUpdateMatchesAHandCalculation)
{
    struct TRow {
        bool cyclic;
        std::vector<int> boxCols, boxRows;
    } const rows[] = {{true, {4, 1, 2}, {4, 1, 2}}, {false, {1, 2, 3}, {1, 2, 3}}};
    for (const TRow& row : rows) {
        TMapText file;
        file.sx = file.sy = 4;
        file.cyclic = row.cyclic;
        // The file starts at step 1 of 2, so ContinueTraining makes exactly one pass, and it keeps
        // the weights from the file where Trainit would draw new ones.
        file.schedule =
            "<maxneighb>3</maxneighb><maxsteps>2</maxsteps><maxalpha>2</maxalpha>"
            "<currentstep>1</currentstep>";
        file.stats = {{0, 0}};
        for (int x = 1; x <= 4; ++x)
            for (int y = 1; y <= 4; ++y)
                file.weights[{x, y, 1}] = x == 1 && y == 1 ? 0.3 : 0.5;
        TKohonen k(nullptr);  // training data: one vector, 0
        ASSERT_TRUE(FromXml(k, file.Text()));
        std::vector<double> percents;
        k.OnFeedback = [&](TObject*, double p) { percents.push_back(p); };
        k.ContinueTraining();
        EXPECT_EQ(percents, std::vector<double>{50.0});
        // The radius is reported as scheduled, 2 in both runs; the cut to 1 on the cyclic map
        // limits only the box that is updated.
        EXPECT_EQ(k.CurrentNeighbors(), 2);
        EXPECT_EQ(k.CurrentAlpha(), 0.5);
        EXPECT_EQ(k.CurrentStep(), 2);
        for (int x = 1; x <= 4; ++x)
            for (int y = 1; y <= 4; ++y) {
                // A node is in the box when both its column and its row are listed. On the cyclic
                // map this includes (4, 4), the diagonal neighbour of the winner across the edge.
                const bool inBox = std::count(row.boxCols.begin(), row.boxCols.end(), x) &&
                                   std::count(row.boxRows.begin(), row.boxRows.end(), y);
                // Nodes outside the box must keep exactly 0.5. The winner is tested first because
                // it lies in the box too but moves by the full learning rate.
                const double want = x == 1 && y == 1 ? 0.15 : inBox ? 9.0 / 28 : 0.5;
                EXPECT_NEAR(k.Weights().GetVal(x, y, 1), want, 1e-15) << (row.cyclic ? "cyclic " : "") << x << "," << y;
            }
    }
}

TEST(Kohonen, SingleNodeCyclicMapUpdatesItsNode)
{
    TMapText file;
    file.cyclic = true;
    // The rate is 0.25 x 4 = 1 and the scheduled radius 0.25 x 4 + 1 = 2. Cut for a cyclic map of
    // size 1 it would be 1 div 2 - 1 = -1, and the winner still has to be updated.
    file.schedule =
        "<maxneighb>5</maxneighb><maxsteps>2</maxsteps><maxalpha>4</maxalpha>"
        "<currentstep>1</currentstep>";
    file.weights[{1, 1, 1}] = 0.25;
    TKohonen k(nullptr);
    ASSERT_TRUE(FromXml(k, file.Text()));
    k.ContinueTraining();  // learning rate 1: the node moves onto the vector 0
    EXPECT_EQ(k.Weights().GetVal(1, 1, 1), 0.0);
}

TEST(Kohonen, AbortEndsTheTrainingAfterThePass)
{
    TKohonen k(nullptr);
    int calls = 0;
    // The request comes from inside the pass, which is still completed and counted, so the step
    // has moved on to 2 when Trainit returns.
    k.OnFeedback = [&](TObject*, double) {
        ++calls;
        k.AbortTraining();
    };
    k.Trainit();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(k.CurrentStep(), 2);
    k.OnFeedback = [&](TObject*, double) { ++calls; };
    // An earlier abort does not block a later call. The first call and the 198 resumed passes make
    // 199, the same total as an unbroken run.
    k.ContinueTraining();  // resumes: steps 2..199
    EXPECT_EQ(calls, 199);
    EXPECT_EQ(k.CurrentStep(), 200);
}

TEST(Kohonen, ZeroStepScheduleRaisesBeforeAnyChange)
{
    TKohonen k(nullptr);
    k.SetNrOfTrnSteps(0);
    const double w = k.Weights().GetVal(1, 1, 1);
    // The schedule divides by the number of steps, so 0 must be refused. The check has to precede
    // the drawing of start weights, which is why the old weight is compared afterwards.
    EXPECT_THROW(k.Trainit(), EORVMath2Error);
    EXPECT_THROW(k.ContinueTraining(), EORVMath2Error);
    EXPECT_EQ(k.Weights().GetVal(1, 1, 1), w);
    EXPECT_EQ(k.CurrentStep(), 0);

    TMapText file;
    file.schedule = "<maxsteps>0</maxsteps>";
    // Reading accepts a schedule of zero steps; the exception comes only when training is asked
    // for.
    ASSERT_TRUE(FromXml(k, file.Text()));
    EXPECT_THROW(k.ContinueTraining(), EORVMath2Error);
}

// ---- classification -------------------------------------------------------------------

TEST(Kohonen, EqualDistancesKeepTheFirstNodeInXThenYOrder)
{
    TMapText file;
    file.sx = file.sy = 2;
    // Nodes (1, 2) and (2, 1) both match the vector exactly. The search runs through y within each
    // x and replaces its best node only for a smaller distance, so (1, 2) wins.
    file.weights = {{{1, 1, 1}, 5}, {{1, 2, 1}, 1}, {{2, 1, 1}, 1}, {{2, 2, 1}, 5}};
    TKohonen k(nullptr);
    ASSERT_TRUE(FromXml(k, file.Text()));
    TVector v(1);
    v.SetVal(1, 1.0);  // no statistics: compared as it is
    int32_t x = 0, y = 0;
    // A distance can't be negative, so the 0 expected below proves that ApplyIt has written the
    // output.
    double dist = -1;
    k.ApplyIt(v, x, y, dist);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 2);
    EXPECT_EQ(dist, 0.0);
}

TEST(Kohonen, ApplyItStandardisesWhereADeviationExists)
{
    TMapText file;
    file.sy = 2;
    file.ns = 2;
    // The first component is centred on 2.5 and divided by 2. The second has a deviation of 0 and
    // is only centred on 5, which avoids a division by zero.
    file.stats = {{2.5, 2}, {5, 0}};
    file.weights = {{{1, 1, 1}, 1.0}, {{1, 1, 2}, 0.25}, {{1, 2, 1}, 0}, {{1, 2, 2}, 0}};
    TKohonen k(nullptr);
    ASSERT_TRUE(FromXml(k, file.Text()));
    // The expected distance is the sum of squared differences, without a square root: z = (2, 0)
    // against node 1 at (1, 0.25) gives 1 + 0.0625.
    struct TRow {
        double v1, v2;
        int32_t y;
        double dist;
    } const rows[] = {
        {4.5, 5.25, 1, 0},          // z = (1, 0.25)
        {2.5, 5.0, 2, 0},           // z = (0, 0)
        {6.5, 5.0, 1, 1 + 0.0625},  // z = (2, 0): 1 + 1/16 from node 1, 4 from node 2
    };
    for (const TRow& row : rows) {
        TVector v(2);
        v.SetVal(1, row.v1);
        v.SetVal(2, row.v2);
        int32_t x = 0, y = 0;
        double dist = -1;
        k.ApplyIt(v, x, y, dist);
        EXPECT_EQ(x, 1);
        EXPECT_EQ(y, row.y) << row.v1;
        EXPECT_DOUBLE_EQ(dist, row.dist) << row.v1;
    }
    // GetWeight reverses the standardisation: 2.5 + 2 x 1 = 4.5 and 5 + 0.25 = 5.25. This is the
    // first vector of the table, which therefore has distance 0 to node 1.
    EXPECT_DOUBLE_EQ(k.GetWeight(1, 1, 1), 4.5);
    EXPECT_DOUBLE_EQ(k.GetWeight(1, 1, 2), 5.25);
}

// ---- XML file -------------------------------------------------------------------------

class KohonenFile : public orv::test::TempDirTest {
protected:
    KohonenFile() : TempDirTest("orv_kohonen_") {}
};

TEST_F(KohonenFile, WritesTheGoldenFileByteForByte)
{
    const std::string golden = orv::test::FileBytes(GoldenPath());
    // Stops the test if the golden file yields no bytes, since two empty strings would compare as
    // equal.
    ASSERT_FALSE(golden.empty());
    auto k = GoldenMap();
    k->SaveAsXMLFile(Path("map.xml"), "Map 1");
    EXPECT_EQ(orv::test::FileBytes(Path("map.xml")), golden);
    // Without the declaration line, to a stream.
    EXPECT_EQ(ToXml(*k, false, "Map 1"), golden.substr(golden.find("\r\n") + 2));
}

TEST_F(KohonenFile, RoundTripThroughFileAndStream)
{
    TKohonen k(nullptr);
    // The map starts out larger than the stored one, so the sizes checked below can only come from
    // the file.
    k.SetSizeX(5);
    k.SetSizeY(5);
    ASSERT_TRUE(k.LoadFromXMLFile(GoldenPath(), "MAP 1"));  // identifiers ignore case
    EXPECT_EQ(k.SizeX(), 2);
    EXPECT_EQ(k.SizeY(), 3);
    EXPECT_EQ(k.NrOfInSens(), 2);
    EXPECT_EQ(k.Weights().NrCols(), 2);
    EXPECT_EQ(k.Weights().NrRows(), 3);
    EXPECT_EQ(k.Weights().NrPlanes(), 2);
    EXPECT_EQ(k.Comment(), "Cells & <grid>");
    EXPECT_EQ(k.InitialNeighbors(), 3);
    EXPECT_EQ(k.NrOfTrnSteps(), 50);
    EXPECT_EQ(k.InitialAlpha(), 0.75);
    EXPECT_TRUE(k.Cyclic());
    EXPECT_EQ(k.CurrentStep(), 0);
    EXPECT_DOUBLE_EQ(k.StdDevs().GetVal(1), 1.29099444873581);
    EXPECT_DOUBLE_EQ(k.Weights().GetVal(1, 1, 1), -9.66904303524643E-0002);
    EXPECT_DOUBLE_EQ(k.Weights().GetVal(2, 3, 2), 9.31618735194206E-0002);
    EXPECT_EQ(k.NrOfData(), 1);  // training data are not stored
    // Saving what was loaded must give the same bytes, so the number format has to be stable when
    // a value is read and written again.
    k.SaveAsXMLFile(Path("again.xml"), "Map 1");
    EXPECT_EQ(orv::test::FileBytes(Path("again.xml")), orv::test::FileBytes(GoldenPath()));

    // Texts with markup and line breaks come back as they were.
    k.SetComment("a </comment> b\r\nline 2 & \"q\"");
    TKohonen back(nullptr);
    // The comment contains a closing tag of its own element. Unless the writer escapes it, the
    // reader would end the comment there and fail on the rest.
    ASSERT_TRUE(FromXml(back, ToXml(k, true, "x")));
    EXPECT_EQ(back.Comment(), k.Comment());
    EXPECT_EQ(ToXml(back), ToXml(k));
}

TEST_F(KohonenFile, TwoMapsInOneStreamAreFoundByIdentifier)
{
    auto a = GoldenMap();
    TKohonen b(nullptr);
    b.SetComment("second");
    // Only the first map carries the declaration line, as it may appear once per document; the
    // second follows directly behind the first.
    const std::string text = ToXml(*a, true, "first") + ToXml(b, false, "Second");
    TKohonen k(nullptr);
    // The reader has to pass over the whole first map, and it matches the name regardless of case.
    // An empty identifier takes the first map it meets.
    ASSERT_TRUE(FromXml(k, text, "second"));
    EXPECT_EQ(k.Comment(), "second");
    ASSERT_TRUE(FromXml(k, text, ""));
    EXPECT_EQ(k.Comment(), "Cells & <grid>");
}

TEST_F(KohonenFile, ReaderAcceptsCommasMixedCaseAndTheSizesItStates)
{
    TKohonen k(nullptr);
    k.SetSizeX(5);
    k.SetSizeY(5);
    TMapText file;
    file.sx = 3;
    file.sy = 5;
    // A decimal comma is accepted as well as a point. The other schedule elements are left out, so
    // the reader can't insist on a complete set.
    file.schedule = "<maxalpha>0,5</maxalpha>";
    file.weights[{3, 5, 1}] = 0.125;
    std::string text = file.Text();
    text.replace(text.find("FALSE"), 5, "True");
    ASSERT_TRUE(FromXml(k, text));
    EXPECT_EQ(k.InitialAlpha(), 0.5);
    EXPECT_TRUE(k.Cyclic());
    EXPECT_EQ(k.Weights().NrCols(), 3);
    EXPECT_EQ(k.Weights().NrRows(), 5);
    EXPECT_EQ(k.Weights().GetVal(3, 5, 1), 0.125);

    // Another size in a second read resizes again, keeping the overlap.
    file.sx = 4;
    file.sy = 2;
    // Column 4 does not exist in the 3 x 5 map from the first read, so this weight can only arrive
    // if the new size is in force when the cell is stored.
    file.weights = {{{4, 2, 1}, 0.75}};
    ASSERT_TRUE(FromXml(k, file.Text()));
    EXPECT_EQ(k.Weights().NrCols(), 4);
    EXPECT_EQ(k.Weights().NrRows(), 2);
    EXPECT_EQ(k.Weights().GetVal(4, 2, 1), 0.75);

    // A file without cells still gives the containers its sizes.
    file.sx = 2;
    file.sy = 2;
    file.ns = 3;
    file.weights.clear();
    // With no cell to trigger it, the resize must follow from the stated sizes alone.
    ASSERT_TRUE(FromXml(k, file.Text()));
    EXPECT_EQ(k.Weights().NrCols(), 2);
    EXPECT_EQ(k.Weights().NrPlanes(), 3);
    EXPECT_EQ(k.Means().NrElem(), 3);
}

// Every failed read leaves the component exactly as it was.
TEST_F(KohonenFile, FailedReadsLeaveTheComponentAsItWas)
{
    const std::string good = orv::test::FileBytes(GoldenPath());
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        // Replaces the first occurrence only. The searched text must exist in the golden file:
        // otherwise find returns npos and replace throws out_of_range.
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    // The content of the first element that begins with Start.
    auto contentReplaced = [&](const std::string& start, const std::string& to) {
        std::string t = good;
        // The content runs from behind the closing bracket of the start tag to the next opening
        // bracket, so attributes stay intact and an empty replacement leaves an element without
        // content.
        const size_t from = t.find('>', t.find(start)) + 1;
        t.replace(from, t.find('<', from) - from, to);
        return t;
    };
    // Each row damages the golden file in one way or asks for a name it doesn't contain. In the
    // row with too many weights, 65536 x 65536 nodes are 2^32, which becomes 0 in 32-bit
    // arithmetic, so the limit has to be checked in a wider type. The bad size behind the cells
    // means that nothing may be applied before the closing tag is reached.
    struct TRow {
        const char* what;
        std::string text;
        std::string id;
    } const rows[] = {
        {"no map", "<matrix sig=\"OrvikonPk\" vers=\"6.0\" dim=\"2\" id=\"\">\r\n</matrix>\r\n", ""},
        {"other identifier", good, "Map 2"},
        {"unknown element", replaced("<cyclic>", "<note>x</note>\r\n<cyclic>"), ""},
        {"premature end", good.substr(0, good.find("<cell ix=\"2\"")), ""},
        {"zero size", replaced("<sizex>2</sizex>", "<sizex>0</sizex>"), ""},
        {"negative size", replaced("<sizey>3</sizey>", "<sizey>-3</sizey>"), ""},
        {"size beyond 32 bits", replaced("<sizex>2</sizex>", "<sizex>99999999999</sizex>"), ""},
        {"too many weights",
         replaced("<sizex>2</sizex>\r\n<sizey>3</sizey>", "<sizex>65536</sizex>\r\n<sizey>65536</sizey>"),
         ""},
        {"bad size after the cells", replaced("</kohonen>", "<sizex>0</sizex>\r\n</kohonen>"), ""},
        {"a weight that is no number", contentReplaced("<cell ix=\"2\"", "0.5x"), ""},
        {"an empty weight", contentReplaced("<cell ix=\"2\"", ""), ""},
        {"a standard deviation that is no number", contentReplaced("<meanstddev", "0.5 abc"), ""},
        {"a learning rate that is no number", contentReplaced("<maxalpha", "fast"), ""},
    };
    for (const TRow& row : rows) {
        TKohonen k(nullptr);
        k.SetSizeX(4);
        k.SetComment("before");
        k.SetWeigtsToRandom();
        // The component's own XML serves as the snapshot: it covers sizes, schedule, comment,
        // statistics and weights in a single comparison. Random weights make sure that a reset to
        // 0 would be noticed.
        const std::string before = ToXml(k);
        EXPECT_FALSE(FromXml(k, row.text, row.id)) << row.what;
        EXPECT_EQ(ToXml(k), before) << row.what;
        EXPECT_EQ(k.Weights().NrCols(), 4) << row.what;
    }
    TKohonen k(nullptr);
    EXPECT_FALSE(k.LoadFromXMLFile(Path("missing.xml"), ""));
}

// NaN and the infinities are written in a form the reader takes back.
TEST_F(KohonenFile, NonFiniteValuesRoundTrip)
{
    const double inf = std::numeric_limits<double>::infinity();
    TMapText file;
    file.sx = 2;
    file.ns = 2;
    // The special values are spread over means, deviations and weights, with ordinary numbers
    // beside them, so that each kind of element has to cope with them.
    file.stats = {{std::nan(""), inf}, {-inf, 2}};
    file.weights = {{{1, 1, 1}, std::nan("")}, {{2, 1, 1}, inf}, {{1, 1, 2}, -inf}, {{2, 1, 2}, 0.25}};
    TKohonen k(nullptr);
    ASSERT_TRUE(FromXml(k, file.Text()));
    TKohonen back(nullptr);
    ASSERT_TRUE(FromXml(back, ToXml(k)));
    // The first map has read the words written by std::to_string, the second the component's own
    // output, so both spellings are covered by the same checks.
    for (const TKohonen* map : {&k, &back}) {
        // Not-a-number is unequal to itself, so an equality check would fail even after a correct
        // round trip.
        EXPECT_TRUE(std::isnan(map->Weights().GetVal(1, 1, 1)));
        EXPECT_EQ(map->Weights().GetVal(2, 1, 1), inf);
        EXPECT_EQ(map->Weights().GetVal(1, 1, 2), -inf);
        EXPECT_EQ(map->Weights().GetVal(2, 1, 2), 0.25);
        EXPECT_TRUE(std::isnan(map->Means().GetVal(1)));
        EXPECT_EQ(map->StdDevs().GetVal(1), inf);
        EXPECT_EQ(map->Means().GetVal(2), -inf);
    }
}

// ---- component ------------------------------------------------------------------------

TEST(Kohonen, PublishedPropertiesWithoutDefaults)
{
    const TClassInfo& info = TKohonen::StaticClassInfo();
    EXPECT_EQ(info.Name(), "TKohonen");
    EXPECT_TRUE(info.InheritsFrom(TComponent::StaticClassInfo()));
    const std::pair<const char*, TPropKind> props[] = {
        {"InitialNeighbors", pkInteger},
        {"Comment", pkString},
        {"NrOfTrnSteps", pkInteger},
        {"InitialAlpha", pkFloat},
        {"SizeX", pkInteger},
        {"SizeY", pkInteger},
        {"NrOfInSens", pkInteger},
        {"Cyclic", pkBoolean},
        {"OnFeedback", pkMethod},
    };
    for (const auto& [name, kind] : props) {
        const TPropInfo* p = info.FindProperty(name);
        // Stops at an unknown name, because the following lines read through the pointer.
        ASSERT_NE(p, nullptr) << name;
        EXPECT_EQ(p->Kind, kind) << name;
        EXPECT_FALSE(p->OrdDefault.has_value()) << name;
        EXPECT_FALSE(p->FloatDefault.has_value()) << name;
    }
    TComponent owner(nullptr);
    auto& k = MakeOwned<TKohonen>(owner);
    // Setting a property from text has to go through the setter: the weights grow to 6 columns,
    // which storing the number alone would not achieve.
    SetPropText(k, *info.FindProperty("SizeX"), "6");
    SetPropText(k, *info.FindProperty("NrOfInSens"), "3");
    SetPropText(k, *info.FindProperty("InitialAlpha"), "0.5");
    EXPECT_EQ(k.Weights().NrCols(), 6);
    EXPECT_EQ(k.Weights().NrPlanes(), 3);
    EXPECT_EQ(k.InitialAlpha(), 0.5);
}

TEST(Kohonen, RegisteredOnThePalettePage)
{
    RegisterKohonen();
    const auto page = PaletteClasses("ORV");
    // Entries are compared by address, as a class has a single class info object; a count of 1
    // also rules out a second entry on the page.
    EXPECT_EQ(std::count(page.begin(), page.end(), &TKohonen::StaticClassInfo()), 1);
    EXPECT_EQ(FindClass("TKohonen"), &TKohonen::StaticClassInfo());
}

}  // namespace
}  // namespace orv
