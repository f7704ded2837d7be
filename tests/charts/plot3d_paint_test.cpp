// The surface plot's drawing calls through a recording canvas: the cube's faces with their
// shades, its hidden and visible edges, the cells and what a polygon handler may change, the
// tick directions, and the design-time picture.
#include "orvikon/charts/plot3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "orvikon/editions/clx/qplot3d.h"
#include "orvikon/editions/vcl/plot3d.h"
#include "orvikon/numerics/matrix.h"

#include "tests/control_editions_testutil.h"
#include "tests/recording_testutil.h"

namespace orv {
namespace {

using Editions = orvtest::TControlEditions<TCustomPlot3D, vcl::TPlot3D, clx::TPlot3D>;

class Plot3DPaint : public ::testing::TestWithParam<orvtest::TControlEdition> {
protected:
    // The start view's picture point of cube corner K (bit 2: +x, bit 1: +y, bit 0: +z).
    static TPoint StartCorner(int K)
    {
        const double pi = std::acos(-1.0);
        const double cx = std::cos(pi / 3), sx = std::sin(pi / 3), cz = std::cos(pi / 12), sz = std::sin(pi / 12);
        const double X = K & 4 ? 150 : -150, Y = K & 2 ? 150 : -150, Z = K & 1 ? 150 : -150;
        return {static_cast<int32_t>(std::lround(cz * X - sz * Y + 325)),
                static_cast<int32_t>(std::lround(sz * cx * X + cx * cz * Y - sx * Z + 250))};
    }
    std::vector<TPoint> Corners(std::initializer_list<int> Ks)
    {
        std::vector<TPoint> out;
        for (int k : Ks)
            out.push_back(StartCorner(k));
        return out;
    }
    // Draws the data picture and checks every label's left edge against its tick end: ex - hw
    // + Factor x hw, with hw half the label's width (6 pixels a character).
    void ExpectLabelsShifted(double Factor, const std::string& Where)
    {
        canvas.Calls.clear();
        p->ConstructDataBmp(canvas);
        const std::vector<orvtest::TCanvasCall> ticks = canvas.CallsNamed("LineTo");
        const std::vector<orvtest::TCanvasCall> labels = canvas.CallsNamed("TextOut");
        ASSERT_FALSE(ticks.empty()) << Where;
        ASSERT_EQ(labels.size(), ticks.size()) << Where;
        for (size_t i = 0; i < ticks.size(); ++i) {
            const int32_t hw = 6 * static_cast<int32_t>(labels[i].Text.size()) / 2;
            EXPECT_EQ(labels[i].Args[0], ticks[i].Args[0] - hw + std::lround(Factor * hw)) << Where << " " << i;
        }
    }
    orvtest::TPlaced<TCustomPlot3D> p = Editions::Place(GetParam(), 650, 500);
    orvtest::TRecordingCanvas canvas{650, 500};
};
INSTANTIATE_TEST_SUITE_P(, Plot3DPaint, ::testing::ValuesIn(orvtest::ControlEditions()), orvtest::ControlEditionName);

// At the start view (60, 15) the near corner is 7: faces 0, 4, 1 are filled with the shade of
// s = Round(50 x the sum of their corners' depths): high z 4 cos 60 = 2 gives 100, high x
// 4 sin 15 sin 60 = 0.897 gives 45, high y 4 sin 60 cos 15 = 3.346 gives 167.
TEST_P(Plot3DPaint, StartViewCube)
{
    p->ConstructDataBmp(canvas);
    const std::vector<orvtest::TCanvasCall> polygons = canvas.CallsNamed("Polygon");
    ASSERT_EQ(polygons.size(), 3u);  // a 1 x 1 grid has no cells
    const std::vector<TPoint> faces[3] = {Corners({1, 5, 7, 3}), Corners({4, 5, 7, 6}), Corners({2, 3, 7, 6})};
    // 192 + (channel difference) x s div 200 per channel of $C0C0C0 .. $FEEEEE.
    const TColor shades[3] = {0xDFD7D7, 0xCDCACA, 0xF3E6E6};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(polygons[i].Points, faces[i]) << i;
        EXPECT_EQ(polygons[i].BrushColor, shades[i]) << i;
        EXPECT_EQ(polygons[i].BrushStyle, bsSolid) << i;
        EXPECT_EQ(polygons[i].PenColor, 0x404040) << i;
    }
    // The edges: from the far corner 0 in the hidden colour, from 7 in the frame colour.
    std::vector<std::string> edges;
    std::vector<TColor> colours;
    for (const orvtest::TCanvasCall& c : canvas.Calls) {
        if (c.Name != "LineTo" || edges.size() == 6) continue;
        edges.push_back("(" + std::to_string(c.PenPos.X) + "," + std::to_string(c.PenPos.Y) + ")-(" +
                        std::to_string(c.Args[0]) + "," + std::to_string(c.Args[1]) + ")");
        colours.push_back(c.PenColor);
    }
    std::vector<std::string> want;
    for (auto [a, b] : {std::pair{0, 1}, {0, 2}, {0, 4}, {7, 3}, {7, 5}, {7, 6}}) {
        const TPoint pa = StartCorner(a), pb = StartCorner(b);
        want.push_back("(" + std::to_string(pa.X) + "," + std::to_string(pa.Y) + ")-(" + std::to_string(pb.X) + "," +
                       std::to_string(pb.Y) + ")");
    }
    EXPECT_EQ(edges, want);
    EXPECT_EQ(colours, (std::vector<TColor>{0xB0B0B0, 0xB0B0B0, 0xB0B0B0, 0x404040, 0x404040, 0x404040}));
}

// bbFrame outlines the faces; the cells that follow are still filled.
TEST_P(Plot3DPaint, FrameStyleOutlinesTheFaces)
{
    p->SetSuppressPaint(true);
    ASSERT_TRUE(p->GridMat()->Resize(2, 2));
    p->SetSuppressPaint(false);
    p->SetBoundBoxStyle(bbFrame);
    p->ConstructDataBmp(canvas);
    const std::vector<orvtest::TCanvasCall> polygons = canvas.CallsNamed("Polygon");
    ASSERT_EQ(polygons.size(), 4u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(polygons[i].BrushStyle, bsClear) << i;
    EXPECT_EQ(polygons[3].BrushStyle, bsSolid);
    p->SetBoundBoxStyle(bbNone);
    canvas.Calls.clear();
    p->ConstructDataBmp(canvas);
    EXPECT_EQ(canvas.CallsNamed("Polygon").size(), 1u);
}

// A handler may skip a cell, change its colour, or move the rest of the drawing to another
// canvas; without the mesh the outline takes the fill colour.
TEST_P(Plot3DPaint, PolygonHandler)
{
    p->SetSuppressPaint(true);
    ASSERT_TRUE(p->GridMat()->Resize(3, 2));
    p->SetSuppressPaint(false);
    p->SetBoundBoxStyle(bbNone);
    p->SetVisibleXCoords(false);
    p->SetVisibleYCoords(false);
    p->SetMeshVisible(false);
    orvtest::TRecordingCanvas other{650, 500};
    p->OnBeforeRenderPolygon = [&](TObject*, TCanvas*& C, bool& Handled, int32_t Col, int32_t, TQuad, TColor& Color) {
        if (Col == 1) Handled = true;
        Color = 0x123456;
        C = &other;
    };
    p->ConstructDataBmp(canvas);
    EXPECT_TRUE(canvas.CallsNamed("Polygon").empty());
    const std::vector<orvtest::TCanvasCall> cells = other.CallsNamed("Polygon");
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0].BrushColor, 0x123456);
    EXPECT_EQ(cells[0].PenColor, 0x123456);
    // The z axis after the cells is drawn on the replacement too.
    EXPECT_TRUE(canvas.CallsNamed("TextOut").empty());
    EXPECT_FALSE(other.CallsNamed("TextOut").empty());
}

// Ticks of the x and y axes point down for elevations up to 90 and up from there to 180; z
// ticks point right.
TEST_P(Plot3DPaint, TickDirections)
{
    struct TRow {
        double ViewX;
        int32_t Dy;
    } rows[] = {{60, 8}, {100, -8}, {200, 8}, {300, -8}};
    for (const TRow& r : rows) {
        p->SetViewAngleX(r.ViewX);
        canvas.Calls.clear();
        p->SetVisibleYCoords(false);
        p->SetVisibleZCoords(false);
        p->SetBoundBoxStyle(bbNone);
        p->ConstructDataBmp(canvas);
        const std::vector<orvtest::TCanvasCall> ticks = canvas.CallsNamed("LineTo");
        const std::vector<orvtest::TCanvasCall> labels = canvas.CallsNamed("TextOut");
        ASSERT_FALSE(ticks.empty());
        ASSERT_EQ(labels.size(), ticks.size());
        for (size_t i = 0; i < ticks.size(); ++i) {
            EXPECT_EQ(ticks[i].Args[0], ticks[i].PenPos.X) << r.ViewX;
            EXPECT_EQ(ticks[i].Args[1] - ticks[i].PenPos.Y, r.Dy) << r.ViewX;
            // Below a downward tick's end, or above an upward one (the cell is 13 high).
            EXPECT_EQ(labels[i].Args[1], ticks[i].Args[1] + (r.Dy > 0 ? 0 : -13)) << r.ViewX;
        }
    }
    p->SetVisibleXCoords(false);
    p->SetVisibleZCoords(true);
    canvas.Calls.clear();
    p->ConstructDataBmp(canvas);
    const std::vector<orvtest::TCanvasCall> ticks = canvas.CallsNamed("LineTo");
    const std::vector<orvtest::TCanvasCall> labels = canvas.CallsNamed("TextOut");
    ASSERT_EQ(labels.size(), ticks.size());
    for (size_t i = 0; i < ticks.size(); ++i) {
        EXPECT_EQ(ticks[i].Args[0] - ticks[i].PenPos.X, 8);
        // Right of the tick end, raised by half the cell: -13 div 2 = -6.
        EXPECT_EQ(labels[i].Args[0], ticks[i].Args[0] + 3);
        EXPECT_EQ(labels[i].Args[1], ticks[i].Args[1] - 6);
    }
}

// x labels shift from the tick end by sin(azimuth) x half their width: to the left at 15
// degrees (0.26), to the right at 100 (0.98 after the side switch past 90).
TEST_P(Plot3DPaint, XLabelsShiftBySide)
{
    p->SetVisibleYCoords(false);
    p->SetVisibleZCoords(false);
    p->SetBoundBoxStyle(bbNone);
    const std::pair<double, double> rows[] = {{15, -std::sin(15 * std::acos(-1.0) / 180)},
                                              {100, std::sin(100 * std::acos(-1.0) / 180)}};
    for (auto [vz, factor] : rows) {
        p->SetViewAngleZ(vz);
        ExpectLabelsShifted(factor, std::to_string(vz));
    }
}

// The label's left edge from the tick end: ex - hw + f x hw, where f is the sign of the
// elevation's side (+1 up to 180, -1 beyond) times sin(azimuth) for x labels or cos(azimuth)
// for y labels, negated on the azimuth's other side (x past 90..270, y past 180).
TEST_P(Plot3DPaint, LabelsShiftBySideAndElevation)
{
    const double rad = std::acos(-1.0) / 180;
    struct TRow {
        TP3ScaleKind Kind;
        double ViewX, ViewZ, Factor;
    } rows[] = {
        {p3skY, 60, 15, std::cos(15 * rad)},
        {p3skY, 60, 200, -std::cos(200 * rad)},
        {p3skY, 200, 15, -std::cos(15 * rad)},
        {p3skY, 200, 200, std::cos(200 * rad)},
        {p3skX, 200, 15, std::sin(15 * rad)},
        {p3skX, 200, 100, -std::sin(100 * rad)},
    };
    p->SetBoundBoxStyle(bbNone);
    p->SetVisibleZCoords(false);
    for (const TRow& r : rows) {
        p->SetVisibleXCoords(r.Kind == p3skX);
        p->SetVisibleYCoords(r.Kind == p3skY);
        p->SetViewAngles(r.ViewX, r.ViewZ);
        ExpectLabelsShifted(r.Factor,
                            std::to_string(r.Kind) + " " + std::to_string(r.ViewX) + " " + std::to_string(r.ViewZ));
    }
}

// A label handler's text is what is measured and written: a wider text is centred by its own
// width (10 characters, hw 30, shifted left by sin 15 x 30 = 7.8), an empty one writes nothing.
TEST_P(Plot3DPaint, AChangedLabelIsMeasuredAfterTheHandler)
{
    p->SetBoundBoxStyle(bbNone);
    p->SetVisibleYCoords(false);
    p->SetVisibleZCoords(false);
    int n = 0;
    p->OnBeforeDrawScaleLabel = [&](TObject*, TCanvas*&, TP3ScaleKind, std::string& Text, int32_t, int32_t) {
        Text = n++ == 0 ? "" : "wide label";
    };
    p->ConstructDataBmp(canvas);
    const std::vector<orvtest::TCanvasCall> ticks = canvas.CallsNamed("LineTo");
    std::vector<orvtest::TCanvasCall> labels = canvas.CallsNamed("TextOut");
    ASSERT_EQ(ticks.size(), 5u);  // -1..1 by 0.5
    std::erase_if(labels, [](const orvtest::TCanvasCall& C) { return C.Text.empty(); });
    ASSERT_EQ(labels.size(), 4u);
    for (size_t i = 0; i < labels.size(); ++i) {
        EXPECT_EQ(labels[i].Text, "wide label");
        EXPECT_EQ(labels[i].Args[0], ticks[i + 1].Args[0] - 30 - 8) << i;
    }
}

// In design mode only the background, the caption (white on a dark background) and the frame.
TEST_P(Plot3DPaint, DesignTimePicture)
{
    p->SetDesigning(true);
    int rendered = 0;
    p->OnDataRendered = [&](TObject*, TCanvas*&) { ++rendered; };
    const std::pair<TColor, TColor> rows[] = {{0x808080, clWhite}, {0xA0A0A0, clBlack}};
    for (auto [background, font] : rows) {
        p->SetColorBakGnd(background);
        canvas.Calls.clear();
        p->InitGraf(canvas);
        const std::vector<orvtest::TCanvasCall> texts = canvas.CallsNamed("TextOut");
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].Brief(), "TextOut 10 10 'Plot3D'");
        EXPECT_EQ(texts[0].FontColor, font);
    }
    EXPECT_EQ(rendered, 0);
    p->SetDesigning(false);
    canvas.Calls.clear();
    p->InitGraf(canvas);
    EXPECT_TRUE(canvas.CallsNamed("TextOut").empty());
}

}  // namespace
}  // namespace orv
