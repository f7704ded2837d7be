// The map's calibration: lines and points with their limits, the fits, the conversions of
// hand-worked calibrations and of curved lines against an independent model (NumPy's
// polyfit, tests/data/geomap/make_fixtures.py), the pixel search's give-up rule, extents and
// resolution.
#include "orvikon/editions/vcl/geomap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "orvikon/geomap/geomap.h"

namespace {

using namespace orv;

// Adds a straight line through three points.
void Line3(TCustomGeoMap& m, TGratLineKind kind, double value, TPoint a, TPoint b, TPoint c)
{
    for (TPoint p : {a, b, c})
        m.AddCalibPoint(kind, value, p.X, p.Y);
}

// Parallels 50 at y 100 and 48 at y 300, meridians 10 at x 100 and 14 at x 500.
void Square(TCustomGeoMap& m)
{
    Line3(m, gtlParallel, 50.0, {0, 100}, {250, 100}, {500, 100});
    Line3(m, gtlParallel, 48.0, {0, 300}, {250, 300}, {500, 300});
    Line3(m, gtlMeridian, 10.0, {100, 0}, {100, 200}, {100, 400});
    Line3(m, gtlMeridian, 14.0, {500, 0}, {500, 200}, {500, 400});
}

TEST(GeoMapCalibration, StraightLinesInterpolateAndExtrapolate)
{
    vcl::TGeoMap m(nullptr);
    Square(m);
    ASSERT_TRUE(m.CalibrationValid());
    struct {
        int32_t X, Y;
        double Lat, Long;
    } rows[] = {
        {300, 200, 49.0, 12.0},
        {300, 400, 47.0, 12.0},  // below the lower parallel
        {100, 100, 50.0, 10.0},
        {700, 0, 51.0, 16.0},  // beyond both
        {0, 200, 49.0, 9.0},
    };
    for (const auto& r : rows) {
        bool valid = false;
        EXPECT_NEAR(m.CalcLatitude(r.X, r.Y, valid), r.Lat, 1e-9) << r.X << "," << r.Y;
        EXPECT_TRUE(valid);
        EXPECT_NEAR(m.CalcLongitude(r.X, r.Y, valid), r.Long, 1e-9) << r.X << "," << r.Y;
        EXPECT_TRUE(valid);
        int32_t x = -1, y = -1;
        EXPECT_TRUE(m.CalcPixelCoords(r.Lat, r.Long, x, y));
        EXPECT_EQ(x, r.X);
        EXPECT_EQ(y, r.Y);
    }
    // GratMat: kind code, value and the fit of each line.
    const TMatrix& g = m.GratMat();
    ASSERT_EQ(g.NrRows(), 4);
    EXPECT_EQ(g.GetVal(1, 1), 1.0);
    EXPECT_EQ(g.GetVal(2, 2), 48.0);
    EXPECT_EQ(g.GetVal(1, 3), 0.0);
    EXPECT_NEAR(g.GetVal(3, 4), 500.0, 1e-9);
    EXPECT_NEAR(g.GetVal(4, 4), 0.0, 1e-12);
}

TEST(GeoMapCalibration, ALineWithTwoPointsLeavesTheCalibrationInvalid)
{
    vcl::TGeoMap m(nullptr);
    Line3(m, gtlParallel, 50.0, {0, 100}, {250, 100}, {500, 100});
    Line3(m, gtlParallel, 48.0, {0, 300}, {250, 300}, {500, 300});
    Line3(m, gtlMeridian, 10.0, {100, 0}, {100, 200}, {100, 400});
    m.AddCalibPoint(gtlMeridian, 14.0, 500, 0);
    m.AddCalibPoint(gtlMeridian, 14.0, 500, 200);
    bool valid = true;
    EXPECT_EQ(m.CalcLatitude(300, 200, valid), 0.0);
    EXPECT_FALSE(valid);
    int32_t x = 7, y = 9;
    EXPECT_FALSE(m.CalcPixelCoords(49, 12, x, y));
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 9);
    EXPECT_EQ(m.GratMat().NrRows(), 1);
    EXPECT_EQ(m.GratMat().GetVal(3, 1), 0.0);
    m.AddCalibPoint(gtlMeridian, 14.0, 500, 400);
    EXPECT_TRUE(m.CalibrationValid());
    EXPECT_NEAR(m.CalcLongitude(300, 200, valid), 12.0, 1e-9);
    // A third parallel of one point changes no conversion.
    m.AddCalibPoint(gtlParallel, 60.0, 10, 10);
    EXPECT_NEAR(m.CalcLatitude(300, 200, valid), 49.0, 1e-9);
    EXPECT_EQ(m.GratMat().NrRows(), 5);
    EXPECT_EQ(m.GratMat().GetVal(2, 5), 0.0);  // the unfitted row carries nothing
}

TEST(GeoMapCalibration, LinesAreFoundByKindAndExactValue)
{
    vcl::TGeoMap m(nullptr);
    m.AddCalibPoint(gtlMeridian, 45.0, 1, 1);
    m.AddCalibPoint(gtlMeridian, 45.0, 2, 2);
    m.AddCalibPoint(gtlParallel, 45.0, 3, 3);
    m.AddCalibPoint(gtlMeridian, 45.0000001, 4, 4);
    ASSERT_EQ(m.NumCalLines(), 3);
    EXPECT_EQ(m.CalLine(1).NumPoints, 2);
    EXPECT_EQ(m.CalLine(2).Kind, gtlParallel);
    EXPECT_EQ(m.CalLine(3).Value, 45.0000001);
    // A point equal to one on the line is stored again.
    m.AddCalibPoint(gtlMeridian, 45.0, 1, 1);
    EXPECT_EQ(m.CalLine(1).NumPoints, 3);
}

TEST(GeoMapCalibration, LimitsOf25LinesAnd10Points)
{
    vcl::TGeoMap m(nullptr);
    for (int v = 0; v < 25; ++v)
        EXPECT_TRUE(m.AddCalibPoint(gtlParallel, v, v, v));
    EXPECT_FALSE(m.AddCalibPoint(gtlParallel, 99, 1, 1));
    EXPECT_EQ(m.NumCalLines(), 25);
    for (int p = 1; p < 10; ++p)
        EXPECT_TRUE(m.AddCalibPoint(gtlParallel, 3, p, p));
    EXPECT_FALSE(m.AddCalibPoint(gtlParallel, 3, 50, 50));
    EXPECT_EQ(m.CalLine(4).NumPoints, 10);
}

TEST(GeoMapCalibration, RemovingPointsMovesLastPointsAndLinesIntoTheGaps)
{
    vcl::TGeoMap m(nullptr);
    m.AddCalibPoint(gtlParallel, 1, 10, 10);
    m.AddCalibPoint(gtlParallel, 2, 20, 20);
    m.AddCalibPoint(gtlParallel, 3, 30, 30);
    m.AddCalibPoint(gtlParallel, 4, 40, 40);
    m.AddCalibPoint(gtlParallel, 4, 41, 41);
    m.AddCalibPoint(gtlParallel, 4, 42, 42);
    EXPECT_FALSE(m.RemoveCalibPoint(gtlParallel, 2, 21, 21));  // not on the line
    EXPECT_FALSE(m.RemoveCalibPoint(gtlMeridian, 2, 20, 20));  // no such line
    EXPECT_TRUE(m.RemoveCalibPoint(gtlParallel, 2, 20, 20));
    ASSERT_EQ(m.NumCalLines(), 3);
    EXPECT_EQ(m.CalLine(2).Value, 4.0);
    EXPECT_TRUE(m.RemoveCalibPoint(gtlParallel, 4, 40, 40));
    EXPECT_EQ(m.CalLine(2).Points[0], (TPoint{42, 42}));
    // The nearest point, however far away; the first of equally near ones.
    EXPECT_TRUE(m.RemoveCalibPoint(1000, 1000));
    EXPECT_EQ(m.CalLine(2).NumPoints, 1);
    EXPECT_EQ(m.CalLine(2).Points[0], (TPoint{41, 41}));
    // 10,10 (line 1) and 30,30 (line 3) are equally near: line 1's goes, line 3 takes its place.
    EXPECT_TRUE(m.RemoveCalibPoint(20, 20));
    EXPECT_EQ(m.CalLine(1).Value, 3.0);
    while (m.RemoveCalibPoint(0, 0)) {}
    EXPECT_EQ(m.NumCalLines(), 0);
}

// The pixel search: five passes, giving up only when both coordinates pass 50000.
TEST(GeoMapCalibration, PixelSearchGivesUpOnlyWhenBothCoordinatesRunAway)
{
    vcl::TGeoMap far(nullptr);
    Line3(far, gtlParallel, 0, {0, 0}, {1, 0}, {2, 0});
    Line3(far, gtlParallel, 10, {0, 100}, {1, 100}, {2, 100});
    Line3(far, gtlMeridian, 0, {60000, 0}, {60000, 1}, {60000, 2});
    Line3(far, gtlMeridian, 10, {60100, 0}, {60100, 1}, {60100, 2});
    int32_t x = 0, y = 0;
    EXPECT_TRUE(far.CalcPixelCoords(0, 0, x, y));
    EXPECT_EQ(x, 60000);
    EXPECT_EQ(y, 0);
    vcl::TGeoMap away(nullptr);
    Line3(away, gtlParallel, 0, {0, 60000}, {1, 60000}, {2, 60000});
    Line3(away, gtlParallel, 10, {0, 60100}, {1, 60100}, {2, 60100});
    Line3(away, gtlMeridian, 0, {60000, 0}, {60000, 1}, {60000, 2});
    Line3(away, gtlMeridian, 10, {60100, 0}, {60100, 1}, {60100, 2});
    EXPECT_FALSE(away.CalcPixelCoords(0, 0, x, y));
    EXPECT_EQ(x, 60000);
    EXPECT_EQ(y, 60000);
}

TEST(GeoMapCalibration, ExtentsResolutionAndTheStrictWithinTest)
{
    vcl::TGeoMap m(nullptr);
    Square(m);
    // No map: the corners still convert at (0, 0), the resolution is 0.
    m.CalcExtentsAndResolution();
    EXPECT_EQ(m.Resolution(), 0.0);
    EXPECT_NEAR(m.Corners(gcoTopLeft).Lat, 51.0, 1e-9);
    EXPECT_NEAR(m.Corners(gcoTopLeft).Long, 9.0, 1e-9);
    EXPECT_NEAR(m.Corners(gcoBottomRight).Lat, 51.0, 1e-9);  // (0, 0) again without a map
    m.ClearCalibData();
    EXPECT_FALSE(m.CalibrationValid());
    EXPECT_EQ(m.Corners(gcoTopLeft), (TLatLong{0, 0}));
    EXPECT_FALSE(m.IsPositionWithinMap(0, 0));
}

// Curved lines (four to six points each) against NumPy: the fits, both conversions and the
// pixel search, each computed by the script from the same points and rules.
TEST(GeoMapCalibration, CurvedLinesMatchAnIndependentModel)
{
    std::ifstream in(std::string(ORV_TEST_DATA_DIR) + "/geomap/curved.txt");
    ASSERT_TRUE(in) << "curved.txt";
    vcl::TGeoMap m(nullptr);
    std::string line;
    int checked = 0;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        std::string what;
        s >> what;
        if (what == "point") {
            std::string kind;
            double value = 0;
            int32_t x = 0, y = 0;
            s >> kind >> value >> x >> y;
            m.AddCalibPoint(kind == "parallel" ? gtlParallel : gtlMeridian, value, x, y);
        } else if (what == "fit") {
            int32_t row = 0;
            double k0 = 0, k1 = 0, k2 = 0;
            s >> row >> k0 >> k1 >> k2;
            EXPECT_NEAR(m.GratMat().GetVal(3, row), k0, 1e-7 * (1 + std::abs(k0))) << row;
            EXPECT_NEAR(m.GratMat().GetVal(4, row), k1, 1e-9 * (1 + std::abs(k1))) << row;
            EXPECT_NEAR(m.GratMat().GetVal(5, row), k2, 1e-11 * (1 + std::abs(k2))) << row;
            ++checked;
        } else if (what == "pixel") {
            int32_t x = 0, y = 0;
            double lat = 0, lon = 0;
            s >> x >> y >> lat >> lon;
            bool valid = false;
            EXPECT_NEAR(m.CalcLatitude(x, y, valid), lat, 1e-8) << x << "," << y;
            EXPECT_NEAR(m.CalcLongitude(x, y, valid), lon, 1e-8) << x << "," << y;
            ++checked;
        } else if (what == "geo") {
            double lat = 0, lon = 0;
            int32_t x = 0, y = 0, ok = 0;
            s >> lat >> lon >> x >> y >> ok;
            int32_t gx = 0, gy = 0;
            EXPECT_EQ(m.CalcPixelCoords(lat, lon, gx, gy), ok != 0) << lat << "," << lon;
            EXPECT_EQ(gx, x) << lat << "," << lon;
            EXPECT_EQ(gy, y) << lat << "," << lon;
            ++checked;
        }
    }
    EXPECT_GE(checked, 20);
}

// The nearest-two choice keeps the earlier of equally near rows: parallels 48 and 40 both
// run along y 300, so at y 200 (100 from each and from 50) the pair is 50 and 48. At y 250
// 48 comes first and 40, as near, still displaces 50 as the second: two curves through one
// point give no latitude.
TEST(GeoMapCalibration, EquallyNearLinesKeepTheEarlierRow)
{
    vcl::TGeoMap m(nullptr);
    Square(m);
    Line3(m, gtlParallel, 40.0, {0, 300}, {250, 300}, {500, 300});
    bool valid = false;
    EXPECT_NEAR(m.CalcLatitude(300, 200, valid), 49.0, 1e-9);
    EXPECT_TRUE(valid);
    EXPECT_EQ(m.CalcLatitude(300, 250, valid), 0.0);
    EXPECT_FALSE(valid);
}

// Conversions that have no answer: two chosen curves through the same point, and a pixel
// search that ends beyond the 32-bit range without giving up (x runs away, y stays 0).
TEST(GeoMapCalibration, ConversionsWithoutAnAnswerSayNotValid)
{
    vcl::TGeoMap same(nullptr);
    Line3(same, gtlParallel, 50.0, {0, 100}, {250, 100}, {500, 100});
    Line3(same, gtlParallel, 48.0, {0, 100}, {250, 100}, {500, 100});
    Line3(same, gtlMeridian, 10.0, {100, 0}, {100, 200}, {100, 400});
    Line3(same, gtlMeridian, 14.0, {500, 0}, {500, 200}, {500, 400});
    bool valid = true;
    EXPECT_EQ(same.CalcLatitude(300, 200, valid), 0.0);
    EXPECT_FALSE(valid);
    EXPECT_NEAR(same.CalcLongitude(300, 200, valid), 12.0, 1e-9);
    EXPECT_TRUE(valid);

    vcl::TGeoMap far(nullptr);
    Line3(far, gtlParallel, 0.0, {0, 0}, {1, 0}, {2, 0});
    Line3(far, gtlParallel, 1.0, {0, 100}, {1, 100}, {2, 100});
    Line3(far, gtlMeridian, 0.0, {0, 0}, {0, 1}, {0, 2});
    Line3(far, gtlMeridian, 1.0, {1000, 0}, {1000, 1}, {1000, 2});
    int32_t x = 0, y = 5;
    EXPECT_FALSE(far.CalcPixelCoords(0.0, 4e6, x, y));  // x would be 4e9
    EXPECT_EQ(x, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(y, 0);
    EXPECT_TRUE(far.CalcPixelCoords(0.0, 2e6, x, y));  // 2e9 still fits
    EXPECT_EQ(x, 2000000000);
}

// A line that loses its fit leaves a row of zeros, while the other lines keep converting.
TEST(GeoMapCalibration, ALineThatLosesItsFitLeavesAZeroRow)
{
    vcl::TGeoMap m(nullptr);
    Square(m);
    Line3(m, gtlParallel, 60.0, {0, 10}, {250, 12}, {500, 10});
    ASSERT_NE(m.GratMat().GetVal(3, 5), 0.0);
    m.RemoveCalibPoint(gtlParallel, 60.0, 250, 12);
    ASSERT_EQ(m.GratMat().NrRows(), 5);
    for (int col = 1; col <= 5; ++col)
        EXPECT_EQ(m.GratMat().GetVal(col, 5), 0.0) << col;
    bool valid = false;
    EXPECT_NEAR(m.CalcLatitude(300, 20, valid), 50.0 + 2.0 * 80.0 / 200.0, 1e-9);  // from 50 and 48 only
}

}  // namespace
