// The surface plot's model: setter limits and wraps, ranges and the z scale, the rotation,
// the colour scale, the cube's corners and face shades, the drawing order per view, the grid
// binding and rescan, the axis decimals and label texts, and the export file names.
#include "orvikon/charts/plot3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "orvikon/editions/clx/qplot3d.h"
#include "orvikon/editions/vcl/plot3d.h"
#include "orvikon/foundation/math1.h"
#include "orvikon/numerics/matrix.h"

#include "tests/control_editions_testutil.h"

namespace orv {
namespace {

using Editions = orvtest::TControlEditions<TCustomPlot3D, vcl::TPlot3D, clx::TPlot3D>;

class Plot3DModel : public ::testing::TestWithParam<orvtest::TControlEdition> {
protected:
    void SetUp() override
    {
        p = Editions::Place(GetParam(), 650, 500);
        p->OnDataRendered = [this](TObject*, TCanvas*&) { ++paints; };
    }
    // A grid of Cols x Rows with the values in row order, rescanned once.
    void Grid(int32_t Cols, int32_t Rows, const std::vector<double>& Values = {})
    {
        p->SetSuppressPaint(true);
        ASSERT_TRUE(p->GridMat()->Resize(Cols, Rows));
        for (size_t i = 0; i < Values.size(); ++i)
            p->GridMat()->SetVal(static_cast<int32_t>(i % Cols) + 1, static_cast<int32_t>(i / Cols) + 1, Values[i]);
        p->SetSuppressPaint(false);
    }
    orvtest::TPlaced<TCustomPlot3D> p;
    int paints = 0;
};
INSTANTIATE_TEST_SUITE_P(, Plot3DModel, ::testing::ValuesIn(orvtest::ControlEditions()), orvtest::ControlEditionName);

TEST_P(Plot3DModel, StartValues)
{
    EXPECT_EQ(p->ViewAngleX(), 60);
    EXPECT_EQ(p->ViewAngleZ(), 15);
    EXPECT_EQ(p->CentX(), 325);
    EXPECT_EQ(p->CentY(), 250);
    EXPECT_EQ(p->Magnification(), 1);
    EXPECT_EQ(p->ZScale(), 150);
    EXPECT_EQ(p->ZOffset(), 0);
    EXPECT_EQ(p->MouseAction(), TCustomPlot3D::maRotate);
    EXPECT_EQ(p->BoundBoxStyle(), bbFaces);
    EXPECT_EQ(p->FrameStyle(), fsLowered);
    EXPECT_EQ(p->ColorScheme(), csBWG);
    EXPECT_EQ(p->DecPlaceZ(), 2);
    EXPECT_TRUE(p->ControlStyle().Contains(csOpaque));
}

// View angles wrap by the fractional turn: 360 stays, -360 gives 360.
TEST_P(Plot3DModel, ViewAnglesWrap)
{
    const std::pair<double, double> rows[] = {
        {720, 0},
        {360, 360},
        {-360, 360},
        {-30, 330},
        {725, 5},
        {90, 90},
    };
    for (auto [in, want] : rows) {
        p->SetViewAngleZ(in);
        EXPECT_DOUBLE_EQ(p->ViewAngleZ(), want) << in;
    }
    p->SetViewAngleX(100);
    const int before = paints;
    p->SetViewAngleX(100);
    EXPECT_EQ(paints, before);
}

TEST_P(Plot3DModel, SettersClampTheirValues)
{
    p->SetMagnification(5);
    EXPECT_EQ(p->Magnification(), 3);
    int before = paints;
    p->SetMagnification(3);
    EXPECT_EQ(paints, before + 1);  // repaints even without a change
    p->SetMagnification(0);
    EXPECT_EQ(p->Magnification(), 0.001);
    p->SetMinTickX(1);
    EXPECT_EQ(p->MinTickX(), 2);
    p->SetMinTickX(50);
    EXPECT_EQ(p->MinTickX(), 20);
    p->SetDecPlaceY(-5);
    EXPECT_EQ(p->DecPlaceY(), -2);
    p->SetDecPlaceY(20);
    EXPECT_EQ(p->DecPlaceY(), 12);
    p->SetCentX(5000);
    EXPECT_EQ(p->CentX(), 1300);
    p->SetCentY(-2000);
    EXPECT_EQ(p->CentY(), -500);
}

// The centre's limits -Width..2 x Width and -Height..2 x Height on a control too wide and
// too high for twice its size in 32 bits.
TEST_P(Plot3DModel, CentreLimitsOnAHugeControl)
{
    p->SetBounds(0, 0, 2000000000, 1500000000);
    p->SetCentX(5);
    p->SetCentY(-7);
    EXPECT_EQ(p->CentX(), 5);
    EXPECT_EQ(p->CentY(), -7);
    p->SetCentX(2147483647);
    EXPECT_EQ(p->CentX(), 2147483647);  // below 4e9
    p->SetCentX(-2147483647);
    EXPECT_EQ(p->CentX(), -2000000000);
    p->SetCentY(-2147483647);
    EXPECT_EQ(p->CentY(), -1500000000);
}

TEST_P(Plot3DModel, RangesStayApartAndSetTheZScale)
{
    p->SetRangeXLow(1);
    EXPECT_EQ(p->RangeXLow(), 0);
    p->SetRangeZHigh(-1);
    EXPECT_EQ(p->RangeZHigh(), 0);
    p->SetRange(2, 2, 0, 1, 5, 5);
    const double want[6] = {1.5, 2.5, 0, 1, 4.5, 5.5};
    const double got[6] = {
        p->RangeXLow(), p->RangeXHigh(), p->RangeYLow(), p->RangeYHigh(), p->RangeZLow(), p->RangeZHigh()};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(got[i], want[i]) << i;
    // 4.5..5.5 onto -150..150.
    EXPECT_EQ(p->ZScale(), 300);
    EXPECT_EQ(p->CalcIntZ(4.5), -150);
    EXPECT_EQ(p->CalcIntZ(5.5), 150);
    p->SetRange(0, 1, 0, 1, 3, -1);  // reversed: kept
    EXPECT_EQ(p->RangeZLow(), 3);
    EXPECT_EQ(p->ZScale(), -75);
}

// From 2^53 on, 0.5 and 1 are below the spacing of doubles (16 at 1e17): equal bounds move
// to the next doubles instead, so the z scale stays finite (300 over 32 or 16 units).
TEST_P(Plot3DModel, RangesStayApartAtAnyMagnitude)
{
    p->SetRange(1e17, 1e17, 0, 1, 1e17, 1e17);
    EXPECT_EQ(p->RangeXLow(), 1e17 - 16);
    EXPECT_EQ(p->RangeXHigh(), 1e17 + 16);
    EXPECT_EQ(p->ZScale(), 9.375);
    p->SetRangeZLow(1e17 + 16);
    EXPECT_EQ(p->RangeZLow(), 1e17);
    EXPECT_EQ(p->ZScale(), 18.75);
    p->SetRangeXHigh(1e17 - 16);
    EXPECT_EQ(p->RangeXHigh(), 1e17);
}

TEST_P(Plot3DModel, ColorScaleValuesThatCrossAreIgnored)
{
    const int before = paints;
    p->SetColorScaleHigh(0);
    p->SetColorScaleLow(100);
    EXPECT_EQ(p->ColorScaleLow(), 0);
    EXPECT_EQ(p->ColorScaleHigh(), 100);
    EXPECT_EQ(paints, before);
}

TEST_P(Plot3DModel, RotationMatrixDropsTinyEntries)
{
    p->SetViewAngles(90, 0);
    const double want[3][3] = {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(p->RotMat()[i][j], want[i][j]) << i << j;
}

// Channels round half to even: 127.5 gives 128 and 2.5 gives 2.
TEST_P(Plot3DModel, ColorCoding)
{
    struct TRow {
        TColorCodingMode Mode;
        TColor Low, Mid, High;
        double Value;
        TColor Want;
    } rows[] = {
        {ccmTwoColors, 0x000000, 0xFF0000, 0x00FFFF, 50, 0x008080},
        {ccmTwoColors, 0x000000, 0xFF0000, 0x00FFFF, 150, 0x00FFFF},
        {ccmTwoColors, 0x000000, 0xFF0000, 0x00FFFF, -5, 0x000000},
        {ccmTwoColors, 0x000000, 0xFF0000, 0x000005, 50, 0x000002},
        {ccmTwoColors, 0x000000, 0xFF0000, 0x000007, 50, 0x000004},
        {ccmThreeColors, 0x000000, 0xFF0000, 0x00FFFF, 25, 0x800000},
        {ccmThreeColors, 0x000000, 0xFF0000, 0x00FFFF, 75, 0x808080},
        {ccmThreeColors, 0x000000, 0xFF0000, 0x00FFFF, 100, 0x00FFFF},
        {ccmTwoColors, 0x0000FF, 0xFF0000, 0x000000, 25, 0x0000BF},
    };
    for (const TRow& r : rows) {
        p->SetColorCodingMode(r.Mode);
        p->SetColorLow(r.Low);
        p->SetColorMid(r.Mid);
        p->SetColorHigh(r.High);
        EXPECT_EQ(p->CalcColorCoding(r.Value), r.Want) << r.Value;
    }
}

TEST_P(Plot3DModel, FaceShades)
{
    const std::pair<int32_t, TColor> rows[] = {{200, 0xFEEEEE}, {0, 0xC0C0C0}, {100, 0xDFD7D7}};
    for (auto [s, want] : rows)
        EXPECT_EQ(p->FaceShade(s), want) << s;
    p->SetColorCubeFaceHigh(0x000000);
    EXPECT_EQ(p->FaceShade(200), 0x000000);
    // 192 - 192 x 199 / 200, the quotient truncated toward zero.
    EXPECT_EQ(p->FaceShade(199), 0x010101);
}

TEST_P(Plot3DModel, CubeCornersAndTheStartViewsFarCorner)
{
    const TCustomPlot3D::TCorner& c5 = p->CubeCorners()[5];
    EXPECT_EQ(c5.X, 150);
    EXPECT_EQ(c5.Y, -150);
    EXPECT_EQ(c5.Z, 150);
    EXPECT_EQ(p->CubeCorners()[2].Y, 150);
    EXPECT_EQ(p->FarCorner(), 0);
    p->SetViewAngles(60, 200);  // looking from -x, -y: the far corner is at +x, +y, low z
    EXPECT_EQ(p->FarCorner(), 6);
}

// The cells of a 3 x 3 grid in the order drawn, recorded through OnBeforeRenderPolygon.
TEST_P(Plot3DModel, DrawOrderPerViewQuadrant)
{
    Grid(3, 3);
    struct TRow {
        double X, Z;
        std::vector<std::pair<int, int>> Order;
    } rows[] = {
        {60, 15, {{1, 1}, {2, 1}, {1, 2}, {2, 2}}},
        {60, 100, {{1, 2}, {2, 2}, {1, 1}, {2, 1}}},
        {200, 15, {{2, 2}, {1, 2}, {2, 1}, {1, 1}}},
        {60, 200, {{2, 2}, {1, 2}, {2, 1}, {1, 1}}},
        {60, 300, {{2, 1}, {1, 1}, {2, 2}, {1, 2}}},
        {200, 200, {{1, 1}, {2, 1}, {1, 2}, {2, 2}}},
        {60, 90, {{1, 2}, {2, 2}, {1, 1}, {2, 1}}},
        {60, 180, {{1, 2}, {2, 2}, {1, 1}, {2, 1}}},
    };
    std::vector<std::pair<int, int>> order;
    p->OnBeforeRenderPolygon = [&](TObject*, TCanvas*&, bool&, int32_t c, int32_t r, TQuad, TColor&) {
        order.emplace_back(c, r);
    };
    for (const TRow& row : rows) {
        order.clear();
        p->SetViewAngles(row.X, row.Z);
        if (order.empty()) p->Repaint();
        EXPECT_EQ(order, row.Order) << row.X << " " << row.Z;
    }
}

// Node (c, r) of a C x R grid lies at x = 300 / (C - 1) (c - C / 2 - 0.5): the quad of cell
// (1, 1) on a 3 x 2 grid seen from straight above (x 0, z 0) is the model's -x, -y corner.
TEST_P(Plot3DModel, QuadCornersFromAbove)
{
    Grid(3, 2);
    p->SetViewAngles(0, 0);  // picture x = X + 325, picture y = Y + 250
    TQuad first{};
    p->OnBeforeRenderPolygon = [&](TObject*, TCanvas*&, bool&, int32_t c, int32_t r, TQuad q, TColor&) {
        if (c == 1 && r == 1) first = q;
    };
    p->Repaint();
    // w = 1 - 2, u = 1 - 1.5: X = 150 x -1 = -150, Y = 300 x -0.5 = -150.
    const TQuad want = {TPoint{175, 100}, TPoint{325, 100}, TPoint{325, 400}, TPoint{175, 400}};
    EXPECT_EQ(first, want);
    EXPECT_EQ(p->ScrXMat().GetVal(3, 2), 475);
    EXPECT_EQ(p->ScrYMat().GetVal(3, 2), 400);
}

TEST_P(Plot3DModel, CellColourFromTheLargestOrTheMeanValue)
{
    Grid(2, 2, {1, 5, 2, 5});
    p->SetColorScaleHigh(10);
    p->SetColorHigh(0x0000C8);  // red 200: 20 per unit
    TColor seen = 0;
    p->OnBeforeRenderPolygon = [&](TObject*, TCanvas*&, bool&, int32_t, int32_t, TQuad, TColor& c) { seen = c; };
    p->Repaint();
    EXPECT_EQ(seen, 0x000064);
    p->SetColorCodeAvg(true);  // 3.25 x 20 = 65
    EXPECT_EQ(seen, 0x000041);
}

TEST_P(Plot3DModel, AutoScale)
{
    std::vector<double> v(200, 0.0);
    v[0] = -2;
    v[57] = 3;
    Grid(20, 10, v);
    p->AutoScale();
    EXPECT_EQ(p->ScaleFactX(), 1);
    EXPECT_EQ(p->ScaleFactY(), 2);
    EXPECT_EQ(p->ScaleFactZ(), 4);
    Grid(20, 10, std::vector<double>(200, 7.0));
    p->AutoScale();
    EXPECT_EQ(p->ScaleFactZ(), 1);
}

// Changes made while painting is suppressed are scanned when it is lifted.
TEST_P(Plot3DModel, LiftingSuppressPaintRescans)
{
    p->SetSuppressPaint(true);
    const int before = paints;
    ASSERT_TRUE(p->GridMat()->Resize(30, 30));
    p->GridMat()->SetVal(4, 5, -8);
    p->GridMat()->SetVal(30, 30, 6);
    EXPECT_EQ(p->ScrXMat().NrCols(), 1);
    EXPECT_EQ(p->GridMin(), 0);
    EXPECT_EQ(paints, before);
    p->SetSuppressPaint(false);
    EXPECT_EQ(paints, before + 1);
    EXPECT_EQ(p->ScrXMat().NrCols(), 30);
    EXPECT_EQ(p->DepthMat().NrRows(), 30);
    EXPECT_EQ(p->GridMin(), -8);
    EXPECT_EQ(p->GridMax(), 6);
}

TEST_P(Plot3DModel, ResetKeepsRangesAndColours)
{
    p->SetRange(0, 4, 0, 1, 0, 1);
    p->SetColorMesh(clRed);
    p->SetMouseAction(TCustomPlot3D::maPan);
    p->SetViewAngles(10, 20);
    p->SetScaleFactZ(3);
    p->Reset();
    EXPECT_EQ(p->ViewAngleX(), 66);
    EXPECT_EQ(p->ViewAngleZ(), 135);
    EXPECT_EQ(p->ScaleFactZ(), 1);
    EXPECT_EQ(p->RangeXHigh(), 4);
    EXPECT_EQ(p->ColorMesh(), clRed);
    EXPECT_EQ(p->MouseAction(), TCustomPlot3D::maPan);
}

TEST_P(Plot3DModel, ClearZeroesTheGridAndRescans)
{
    Grid(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    EXPECT_EQ(p->GridMax(), 9);
    const int before = paints;
    p->Clear();
    EXPECT_EQ(p->GridMat()->GetVal(3, 3), 0);
    EXPECT_EQ(p->GridMax(), 0);
    EXPECT_EQ(paints, before + 1);
}

// A nearly flat grid away from 0 after AutoScale stretches z by about 2e9 (model z 750 x 2e9):
// the projected pixels stop at the canvas limit, and the depths saturate.
TEST_P(Plot3DModel, ProjectionIsClamped)
{
    Grid(2, 2, {5, 5, 5, 5 + 1e-9});
    p->AutoScale();
    EXPECT_GT(p->ScaleFactZ(), 1e9);
    bool limited = false;
    for (int32_t c = 1; c <= 2; ++c)
        for (int32_t r = 1; r <= 2; ++r) {
            const int32_t y = p->ScrYMat().GetVal(c, r);
            EXPECT_GE(y, -PixelCoordLimit);
            EXPECT_LE(y, PixelCoordLimit);
            limited = limited || y == -PixelCoordLimit || y == PixelCoordLimit;
        }
    EXPECT_TRUE(limited);
    EXPECT_EQ(p->DepthMat().GetVal(2, 2), 2147483647);
}

TEST(Plot3DAxisDecimals, AutomaticFromTheSpan)
{
    struct TRow {
        int32_t DecPlace;
        double Low, High;
        int32_t Want;
    } rows[] = {
        {-2, 0, 2, 2},
        {-2, 0, 10, 1},
        {-2, 0, 50, 0},
        {-2, 0, 0.01, 4},
        {-2, 0, 0.001, 5},
        {-2, 0, 100, 0},
        {-2, 0, 1e6, -1},
        {-2, 0, 1e-4, -1},
        {-2, 5, 3, 2},
        {3, 0, 1e6, 3},
        {-1, 0, 1, -1},
    };
    for (const TRow& r : rows)
        EXPECT_EQ(TCustomPlot3D::AxisDecimals(r.DecPlace, r.Low, r.High), r.Want) << r.Low << ".." << r.High;
}

// The label texts of the x axis, as handed to OnBeforeDrawScaleLabel.
TEST_P(Plot3DModel, AxisLabelTexts)
{
    struct TRow {
        double Low, High;
        int32_t DecPlace, MinTick;
        std::vector<std::string> Want;
    } rows[] = {
        {-1, 1, -2, 3, {"-1.00", "-0.50", "0.00", "0.50", "1.00"}},
        {0, 10, 0, 5, {"0", "2", "4", "6", "8", "10"}},
        {-2e5, 2e5, 1, 3, {"-200000.0", "-100000.0", "0.0", "100000.0", "200000.0"}},
        {-2e5, 2e5, 0, 3, {"-200000", "-100000", "0", "100000", "200000"}},
        {0, 3, 1, 2, {"0.0", "1.0", "2.0", "3.0"}},
    };
    std::vector<std::string> texts;
    p->OnBeforeDrawScaleLabel = [&](TObject*, TCanvas*&, TP3ScaleKind Kind, std::string& Text, int32_t, int32_t) {
        if (Kind == p3skX) texts.push_back(Text);
    };
    for (const TRow& r : rows) {
        p->SetDecPlaceX(r.DecPlace);
        p->SetMinTickX(r.MinTick);
        texts.clear();
        p->SetRange(r.Low, r.High, -1, 1, -1, 1);
        EXPECT_EQ(texts, r.Want) << r.Low << ".." << r.High;
    }
    // A reversed range runs the same ticks from its high end down.
    texts.clear();
    p->SetRange(0, 1, -1, 1, -1, 1);
    const std::vector<std::string> forward = texts;
    texts.clear();
    p->SetRange(1, 0, -1, 1, -1, 1);
    EXPECT_EQ(texts, std::vector<std::string>(forward.rbegin(), forward.rend()));
    EXPECT_GE(forward.size(), 3u);
}

// Tick 14 of -0.7..0.3 by 0.05 lands at 1.1e-16, not 0: in the exponent form it is written
// as 0, never with a tiny exponent.
TEST_P(Plot3DModel, ANearZeroTickIsWrittenAsZero)
{
    std::vector<std::string> texts;
    p->OnBeforeDrawScaleLabel = [&](TObject*, TCanvas*&, TP3ScaleKind Kind, std::string& Text, int32_t, int32_t) {
        if (Kind == p3skX) texts.push_back(Text);
    };
    p->SetDecPlaceX(-1);
    p->SetMinTickX(11);
    texts.clear();
    p->SetRange(-0.7, 0.3, -1, 1, -1, 1);
    ASSERT_EQ(texts.size(), 21u);
    EXPECT_NE(14 * 0.05 - 0.7, 0.0);
    EXPECT_EQ(texts[14], strff(0, 1, -1));
    for (const std::string& t : texts)
        EXPECT_EQ(t.find("E-001"), std::string::npos) << t;
}

// A range without a tick step (an infinite bound) draws its first tick only and the
// picture is finished.
TEST_P(Plot3DModel, ARangeWithoutAStepDrawsOneTick)
{
    struct TRow {
        const char* Name;
        double Low, High;
    } rows[] = {
        {"infinite high bound", 0, INFINITY},
        {"infinite low bound", -INFINITY, 0},
        {"both infinite", -INFINITY, INFINITY},
    };
    int ticks = 0;
    p->OnBeforeDrawScaleLabel = [&](TObject*, TCanvas*&, TP3ScaleKind Kind, std::string&, int32_t, int32_t) {
        if (Kind == p3skX) ++ticks;
    };
    for (const TRow& r : rows) {
        ticks = 0;
        const int before = paints;
        p->SetRange(r.Low, r.High, -1, 1, -1, 1);
        EXPECT_EQ(paints, before + 1) << r.Name;
        EXPECT_EQ(ticks, 1) << r.Name;
    }
}

TEST_P(Plot3DModel, LongLabelsAreCutTo14Characters)
{
    std::vector<std::string> texts;
    p->OnBeforeDrawScaleLabel = [&](TObject*, TCanvas*&, TP3ScaleKind Kind, std::string& Text, int32_t, int32_t) {
        if (Kind == p3skZ) texts.push_back(Text);
    };
    p->SetDecPlaceZ(-2);
    texts.clear();
    p->SetRange(-1, 1, -1, 1, 0, 2e6);
    ASSERT_FALSE(texts.empty());
    for (const std::string& t : texts) {
        EXPECT_LE(t.size(), 14u) << t;
        // On a span above 100000 the zero tick is written "0.0" instead.
        if (t != "0.0") {
            EXPECT_NE(t.find('E'), std::string::npos) << t;
        }
    }
}

// The start view's axes: x from corner 2 to 6, y from 4 to 6, z from 4 to 5; each first
// tick sits on its start corner.
TEST_P(Plot3DModel, StartViewAxisCorners)
{
    std::vector<TPoint> firsts(3, TPoint{-1, -1});
    p->OnBeforeDrawScaleLabel = [&](TObject*, TCanvas*&, TP3ScaleKind Kind, std::string&, int32_t X, int32_t Y) {
        if (firsts[Kind].X == -1) firsts[Kind] = {X, Y};
    };
    p->Repaint();
    const double pi = std::acos(-1.0);
    const double cx = std::cos(pi / 3), sx = std::sin(pi / 3), cz = std::cos(pi / 12), sz = std::sin(pi / 12);
    auto at = [&](double X, double Y, double Z) {
        return TPoint{static_cast<int32_t>(std::lround(cz * X - sz * Y + 325)),
                      static_cast<int32_t>(std::lround(sz * cx * X + cx * cz * Y - sx * Z + 250))};
    };
    EXPECT_EQ(firsts[p3skX], at(-150, 150, -150));  // corner 2
    EXPECT_EQ(firsts[p3skY], at(150, -150, -150));  // corner 4
    EXPECT_EQ(firsts[p3skZ], at(150, -150, -150));  // corner 4
}

TEST(Plot3DExport, FileNames)
{
    const std::pair<const char*, const char*> rows[] = {
        {"/data/plot.old.png", "/data/plot.bmp"},
        {"/my.dir/surface", "/my.dir/surface.bmp"},
        {"", ".bmp"},
        {"plain", "plain.bmp"},
    };
    for (auto [in, want] : rows)
        EXPECT_EQ(TCustomPlot3D::ExportFileName(in, ".bmp"), want) << in;
}

}  // namespace
}  // namespace orv
