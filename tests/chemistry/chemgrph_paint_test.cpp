// The structure display on pixels, in both editions: the empty-table message and the frame
// with the tests' fixed-cell font, a horizontal double bond, the fitting's scale and
// offsets worked out by hand, and golden pictures of real molecules read from molfiles.
#include "orvikon/editions/vcl/chemgrph.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <array>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "orvikon/backends/clx/host.h"
#include "orvikon/editions/clx/qchemgrph.h"
#include "orvikon/framework/application.h"
#include "orvikon/rtl/stream.h"

#include "tests/control_editions_testutil.h"

namespace orv {
namespace {

using Editions = orvtest::TControlEditions<TCustomChemGraph, vcl::TChemGraph, clx::TChemGraph>;

class ChemGraphPaint : public testing::TestWithParam<orvtest::TControlEdition> {
protected:
    bool Vcl() const { return GetParam().Edition == edVcl; }
    orvtest::TPlaced<TCustomChemGraph> Place(int32_t W, int32_t H)
    {
        orvtest::TPlaced<TCustomChemGraph> g = Editions::Place(GetParam(), W, H);
        g->Font()->SetName(kTestFontName);
        g->Font()->SetSize(15);
        g->SetColorBkg(clWhite);
        g->SetColorStructure(clBlack);
        return g;
    }
};

INSTANTIATE_TEST_SUITE_P(, ChemGraphPaint, testing::ValuesIn(orvtest::ControlEditions()), orvtest::ControlEditionName);

TEST_P(ChemGraphPaint, EmptyTableShowsTheMessageRightOfCentre)
{
    orvtest::TPlaced<TCustomChemGraph> g = Place(300, 200);
    g->SetFrameStyle(fsNone);
    const auto shot = orvtest::Snapshot(*g);
    TCanvas& c = shot->Canvas();
    // 19 cells of 12 x 20 (15 points): x = (300 - 228) div 2 + 2 = 38, y = (200 - 20) div 2
    // = 90; each cell's box covers its columns 2..9 and rows 2..15.
    EXPECT_EQ(c.Pixel(40, 92), clBlack);
    EXPECT_EQ(c.Pixel(47, 105), clBlack);
    EXPECT_EQ(c.Pixel(39, 92), clWhite);
    EXPECT_EQ(c.Pixel(40, 91), clWhite);
    EXPECT_EQ(c.Pixel(48, 92), clWhite);
    EXPECT_EQ(c.Pixel(38 + 18 * 12 + 9, 105), clBlack);  // the last cell, 'd'
    EXPECT_EQ(c.Pixel(38 + 18 * 12 + 10, 105), clWhite);
    EXPECT_EQ(c.Pixel(0, 0), clWhite);
}

struct TFrameRow {
    TFrameStyle Style;
    TColor TopLeft, Inner, BottomRight, RightTop;  // (0,0), (1,1), (W-1,H-1), (W-1,0)
};

// Raised: the outline in grey, the upper-left line in white, the lower-right in black;
// the lower-right line stops short of (W-1, 0).
const TFrameRow FrameRows[] = {
    {fsNone, clYellow, clYellow, clYellow, clYellow},
    {fsSimple, TColor(0x808080), clYellow, TColor(0x808080), TColor(0x808080)},
    {fsRaised, TColor(0x808080), clWhite, clBlack, clYellow},
    {fsLowered, TColor(0x808080), clBlack, clWhite, clYellow},
    // Embossed: the outline in white, both lines grey; engraved: grey outline, white lines.
    {fsEmbossed, clWhite, TColor(0x808080), TColor(0x808080), clYellow},
    {fsEngraved, TColor(0x808080), clWhite, clWhite, clYellow},
};

TEST_P(ChemGraphPaint, FramesInTheSchemeColours)
{
    for (const TFrameRow& row : FrameRows) {
        orvtest::TPlaced<TCustomChemGraph> g = Place(60, 40);
        g->SetColorBkg(clYellow);
        g->SetFrameStyle(row.Style);
        const auto shot = orvtest::Snapshot(*g);
        TCanvas& c = shot->Canvas();
        EXPECT_EQ(c.Pixel(0, 0), row.TopLeft) << int(row.Style);
        EXPECT_EQ(c.Pixel(1, 1), row.Inner) << int(row.Style);
        EXPECT_EQ(c.Pixel(59, 39), row.BottomRight) << int(row.Style);
        EXPECT_EQ(c.Pixel(59, 0), row.RightTop) << int(row.Style);
    }
}

TEST_P(ChemGraphPaint, InvisibleDisplayPaintsOnlyInDesignMode)
{
    orvtest::TPlaced<TCustomChemGraph> g = Place(60, 40);
    g.Form->SetColor(clWhite);
    g.Form->Repaint();
    g->SetColorBkg(clYellow);
    g->SetFrameStyle(fsNone);
    g->SetVisible(false);
    g->Repaint();
    EXPECT_EQ(g->Picture().Canvas().Pixel(30, 3), clWhite);  // what lies beneath
    g->SetDesigning(true);
    g->Repaint();
    EXPECT_EQ(g->Picture().Canvas().Pixel(30, 3), clYellow);  // above the message
}

TEST_P(ChemGraphPaint, HorizontalDoubleBondTwoPixelsOffItsAxis)
{
    orvtest::TPlaced<TCustomChemGraph> g = Place(200, 120);
    g->SetFrameStyle(fsNone);
    g->SetDrawAsIs(true);
    TCTab& t = g->Structure();
    CTElem e;
    e.AtNum = 6;
    e.Coords[1] = 50;
    e.Coords[2] = 60;
    ASSERT_TRUE(t.AddAtom(e));
    e.Coords[1] = 150;
    ASSERT_TRUE(t.AddAtom(e));
    ASSERT_TRUE(t.MakeConnection(1, 2, 2));
    const auto shot = orvtest::Snapshot(*g);
    TCanvas& c = shot->Canvas();
    for (int32_t y : {58, 62}) {
        EXPECT_EQ(c.Pixel(50, y), clBlack) << y;
        EXPECT_EQ(c.Pixel(100, y), clBlack) << y;
        EXPECT_EQ(c.Pixel(149, y), clBlack) << y;
        EXPECT_EQ(c.Pixel(150, y), clWhite) << y;  // the end point is left out
        EXPECT_EQ(c.Pixel(49, y), clWhite) << y;
    }
    for (int32_t y : {57, 59, 60, 61, 63})
        EXPECT_EQ(c.Pixel(100, y), clWhite) << y;
    EXPECT_EQ(g->DrawScale(), 1.0);
}

struct TFitRow {
    const char* What;
    int32_t W, H, MaxBond;
    std::vector<std::array<float, 2>> Atoms;
    double Scale, OffsetX, OffsetY;
};

// Extents 0..100 x 0..0, one bond of 100: the x scale (W - 16) / 100, the y scale H - 16.
const TFitRow FitRows[] = {
    {"capped", 300, 200, 30, {{0, 0}, {100, 0}}, 0.3, 150 - 0.3 * 50, 100},
    {"uncapped", 300, 200, 0, {{0, 0}, {100, 0}}, 2.84, 150 - 2.84 * 50, 100},
    {"vertical", 300, 200, -1, {{40, 0}, {40, 92}}, 2.0, 150 - 2.0 * 40, 100 - 2.0 * 46},
    // One atom: the fixed extents 1..10000 x 1..7000 and no bond, so T = 30 is no cap.
    {"one atom", 300, 200, 30, {{5, 5}}, 184.0 / 6999, 150 - 184.0 / 6999 * 5000.5, 100 - 184.0 / 6999 * 3500.5},
    {"sixteen wide", 16, 100, 30, {{0, 0}, {100, 0}}, 0.0, 8, 50},
};

TEST_P(ChemGraphPaint, FittingScalesAndCentres)
{
    for (const TFitRow& row : FitRows) {
        orvtest::TPlaced<TCustomChemGraph> g = Place(row.W, row.H);
        g->SetMaxBondLeng(row.MaxBond);
        g->SetSuppressPaint(true);
        for (const auto& a : row.Atoms) {
            CTElem e;
            e.AtNum = 6;
            e.Coords[1] = a[0];
            e.Coords[2] = a[1];
            ASSERT_TRUE(g->Structure().AddAtom(e));
        }
        if (row.Atoms.size() == 2) {
            ASSERT_TRUE(g->Structure().MakeConnection(1, 2, 1));
        }
        g->SetSuppressPaint(false);
        EXPECT_NEAR(g->DrawScale(), row.Scale, 1e-12) << row.What;
        EXPECT_NEAR(g->DrawOffsetX(), row.OffsetX, 1e-9) << row.What;
        EXPECT_NEAR(g->DrawOffsetY(), row.OffsetY, 1e-9) << row.What;
    }
}

TEST_P(ChemGraphPaint, ShowMoleculeInABoxFitsTheBox)
{
    orvtest::TPlaced<TCustomChemGraph> g = Place(300, 200);
    g->SetSuppressPaint(true);
    CTElem e;
    e.AtNum = 6;
    ASSERT_TRUE(g->Structure().AddAtom(e));
    e.Coords[1] = 10;
    e.Coords[2] = 5;
    ASSERT_TRUE(g->Structure().AddAtom(e));
    ASSERT_TRUE(g->Structure().MakeConnection(1, 2, 1));
    // Box 20..120 x 40..60: x scale 100 / 10, y scale 20 / 5 = 4; bond length sqrt(125)
    // = 11.18 with a cap of 50 gives 4.47, no cap. Centre (70, 50) - 4 x (5, 2.5).
    g->ShowMoleculeInABox(dmAllAtoms, 20, 40, 120, 60, 50);
    EXPECT_DOUBLE_EQ(g->DrawScale(), 4.0);
    EXPECT_DOUBLE_EQ(g->DrawOffsetX(), 50.0);
    EXPECT_DOUBLE_EQ(g->DrawOffsetY(), 40.0);
    EXPECT_EQ(g->Canvas().Font().Name(), "Courier New");
    EXPECT_EQ(g->Canvas().Font().Size(), 13);  // round(11.18 / 5 x 4) + 4
}

struct TLabelSizeRow {
    const char* What;
    std::vector<std::array<float, 2>> Atoms;
    int32_t X2, Y2, MaxBond;
    int32_t Size;
};

// The label size round(B / 5 x S) + 4 within 8..20, for a box from (0, 0).
const TLabelSizeRow LabelSizeRows[] = {
    {"large", {{0, 0}, {10, 0}}, 100, 100, 0, 20},            // S 10: 24, lowered to 20
    {"capped small", {{0, 0}, {10, 0}}, 100, 100, 5, 8},      // S 0.5: 5, raised to 8
    {"capped", {{0, 0}, {10, 0}}, 100, 100, 30, 10},          // S 3: 6 + 4
    {"one atom", {{4, 4}}, 100, 100, 30, 8},                  // B 0: 4, raised to 8
    {"half to even", {{0, 0}, {3, 4}}, 100, 26, 0, 10},       // S = 26 / 4: 5 / 5 x 6.5 = 6.5 -> 6
    {"half to even, odd", {{0, 0}, {3, 4}}, 100, 30, 0, 12},  // S = 30 / 4: 7.5 -> 8
};

TEST(ChemGraphBox, LabelSizeFollowsTheMeanBond)
{
    for (const TLabelSizeRow& row : LabelSizeRows) {
        vcl::TChemGraph g(nullptr);
        for (const auto& a : row.Atoms) {
            CTElem e;
            e.AtNum = 6;
            e.Coords[1] = a[0];
            e.Coords[2] = a[1];
            ASSERT_TRUE(g.Structure().AddAtom(e));
        }
        if (row.Atoms.size() == 2) {
            ASSERT_TRUE(g.Structure().MakeConnection(1, 2, 1));
        }
        g.ShowMoleculeInABox(dmSkeleton, 0, 0, row.X2, row.Y2, row.MaxBond);
        EXPECT_EQ(g.Canvas().Font().Size(), row.Size) << row.What;
    }
}

// Boxes near the ends of the integer range: the centre (X1 + X2) div 2 is taken without
// overflow. Atoms (0, 0) and (10, 5); no bond cap.
TEST(ChemGraphBox, BoxesAtTheEndsOfTheIntegerRange)
{
    struct TRow {
        int32_t X1, Y1, X2, Y2;
        double Scale, OffsetX, OffsetY;
    };
    const TRow rows[] = {
        // x scale 600 / 10, y scale 100 / 5 = 20; centre (2147483300, 2147483050).
        {2147483000, 2147483000, 2147483600, 2147483100, 20.0, 2147483300.0 - 100, 2147483050.0 - 50},
        {-2147483600, -2147483100, -2147483000, -2147483000, 20.0, -2147483300.0 - 100, -2147483050.0 - 50},
        // The whole range: the centre (-1) div 2 = 0; x scale 4294967295 / 10, y 100 / 5.
        {-2147483647 - 1, 0, 2147483647, 100, 20.0, -100, 50 - 50},
    };
    for (const TRow& r : rows) {
        vcl::TChemGraph g(nullptr);
        CTElem e;
        e.AtNum = 6;
        ASSERT_TRUE(g.Structure().AddAtom(e));
        e.Coords[1] = 10;
        e.Coords[2] = 5;
        ASSERT_TRUE(g.Structure().AddAtom(e));
        ASSERT_TRUE(g.Structure().MakeConnection(1, 2, 1));
        g.ShowMoleculeInABox(dmSkeleton, r.X1, r.Y1, r.X2, r.Y2, 0);
        EXPECT_EQ(g.DrawScale(), r.Scale) << r.X1;
        EXPECT_EQ(g.DrawOffsetX(), r.OffsetX) << r.X1;
        EXPECT_EQ(g.DrawOffsetY(), r.OffsetY) << r.X1;
    }
}

// Drawings with horizontal and vertical bonds only agree pixel for pixel.
TEST(ChemGraphEditions, TestFontPicturesAgree)
{
    EXPECT_TRUE(Editions::SameInBothEditions(160, 120, [](TCustomChemGraph& g) {
        g.SetColorBkg(clWhite);
        g.Font()->SetName(kTestFontName);
        g.Font()->SetSize(10);
        g.SetDisplayMode(dmAllAtoms);
        // A mean bond of 55 pixels gives labels of round(55 / 5) + 4 = 15 points, whole
        // pixels (20) in both editions.
        g.SetMaxBondLeng(55);
        g.SetSuppressPaint(true);
        TCTab& t = g.Structure();
        const float xy[4][2] = {{0, 0}, {40, 0}, {40, 30}, {0, 30}};
        const uint8_t z[4] = {6, 7, 8, 6};
        for (int i = 0; i < 4; ++i) {
            CTElem e;
            e.AtNum = z[i];
            e.Coords[1] = xy[i][0];
            e.Coords[2] = xy[i][1];
            (void)t.AddAtom(e);
        }
        (void)t.MakeConnection(1, 2, 1);
        (void)t.MakeConnection(2, 3, 2);
        (void)t.MakeConnection(3, 4, 1);
        (void)t.MakeConnection(4, 1, 3);
        g.SetVisAttrib(3, 2);
        g.SetSuppressPaint(false);
    }));
}

// Reads tests/data/chemgrph/Name.mol into T.
::testing::AssertionResult LoadFixture(TCTab& T, const std::string& Name)
{
    std::ifstream in(std::string(ORV_TEST_DATA_DIR) + "/chemgrph/" + Name + ".mol", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string mol = text.str();
    if (mol.empty()) return ::testing::AssertionFailure() << "no fixture " << Name;
    TMemoryStream s;
    s.WriteBuffer(mol.data(), static_cast<int64_t>(mol.size()));
    s.SetPosition(0);
    if (!T.ReadFromMDLMolStream(s)) return ::testing::AssertionFailure() << Name << " not read";
    return ::testing::AssertionSuccess();
}

struct TGoldenRow {
    const char* Molecule;
    TCGDispMode Mode;
};

const TGoldenRow GoldenRows[] = {
    {"aspirin", dmHeteroOnly},
    {"caffeine", dmHeteroOnly},
    {"cholesterol", dmSkeleton},
    {"porphine", dmHeteroOnly},
    {"glycine_zwitterion", dmSkeleton},
    {"ethanol_13c_d", dmAllAtoms},
};

// Real fonts, by edition: molfiles written by RDKit, each read into the table and drawn.
TEST_P(ChemGraphPaint, GoldenPictures)
{
    const std::string edition = Vcl() ? "vcl" : "clx";
    for (const TGoldenRow& row : GoldenRows) {
        orvtest::TPlaced<TCustomChemGraph> g = Editions::Place(GetParam(), 300, 200);
        g->SetColorBkg(clWhite);
        g->Font()->SetName("Liberation Sans");
        g->SetDisplayMode(row.Mode);
        ASSERT_TRUE(LoadFixture(g->Structure(), row.Molecule));
        EXPECT_TRUE(
            orvtest::MatchesGolden(*orvtest::Snapshot(*g), "chemgrph/" + std::string(row.Molecule) + "_" + edition));
    }
}

// The per-atom look: own colours and the bold, inverse and italic attributes on aspirin's
// oxygens (atoms 3, 4, 12 and 13 of the molfile); atom numbers on caffeine in an engraved
// frame of the system scheme.
TEST_P(ChemGraphPaint, GoldenPicturesOfTheAtomsLook)
{
    const std::string edition = Vcl() ? "vcl" : "clx";
    {
        orvtest::TPlaced<TCustomChemGraph> g = Editions::Place(GetParam(), 300, 200);
        g->SetColorBkg(clWhite);
        g->Font()->SetName("Liberation Sans");
        g->SetDisplayMode(dmAllAtoms);
        ASSERT_TRUE(LoadFixture(g->Structure(), "aspirin"));
        g->SetSuppressPaint(true);
        g->SetAtColor(3, clRed);
        g->SetVisAttrib(3, 1);  // bold
        g->SetAtColor(4, clBlue);
        g->SetVisAttrib(4, 2);   // inverse
        g->SetVisAttrib(12, 4);  // italic, in the structure's colour
        g->SetAtColor(13, clGreen);
        g->SetVisAttrib(13, 7);
        g->SetSuppressPaint(false);
        EXPECT_TRUE(orvtest::MatchesGolden(*orvtest::Snapshot(*g), "chemgrph/aspirin_attributes_" + edition));
    }
    {
        orvtest::TPlaced<TCustomChemGraph> g = Editions::Place(GetParam(), 300, 200);
        g->SetColorBkg(clWhite);
        g->Font()->SetName("Liberation Sans");
        g->SetDisplayMode(dmNumbers);
        g->SetFrameStyle(fsEngraved);
        g->SetColorScheme(csSystem);
        g->SetColorStructure(clNavy);
        ASSERT_TRUE(LoadFixture(g->Structure(), "caffeine"));
        EXPECT_TRUE(orvtest::MatchesGolden(*orvtest::Snapshot(*g), "chemgrph/caffeine_numbers_" + edition));
    }
}

TEST(ChemGraphWidget, QtWidgetShowsTheDisplaysPicture)
{
    orvtest::TPlaced<TCustomChemGraph> g = Editions::Place(orvtest::ControlEditions()[1], 200, 120);
    g->SetColorBkg(clWhite);
    ASSERT_TRUE(LoadFixture(g->Structure(), "caffeine"));
    Application().ProcessMessages();
    const auto shot = orvtest::Snapshot(*g);
    QWidget* w = clx::WidgetOf(*g);
    ASSERT_NE(w, nullptr);
    const QImage grab = w->grab().toImage();
    ASSERT_EQ(grab.width(), g->Width());
    ASSERT_EQ(grab.height(), g->Height());
    const QImage expected = orvtest::ToImage(*shot);
    int differ = 0;
    for (int y = 0; y < grab.height(); ++y)
        for (int x = 0; x < grab.width(); ++x)
            differ += (grab.pixel(x, y) & 0xFFFFFFu) != (expected.pixel(x, y) & 0xFFFFFFu);
    EXPECT_EQ(differ, 0);
}

TEST_P(ChemGraphPaint, ClicksReachTheFrameworkEvents)
{
    orvtest::TPlaced<TCustomChemGraph> g = Place(100, 60);
    std::vector<std::string> log;
    g->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int32_t X, int32_t Y) {
        log.push_back("down " + std::to_string(X) + " " + std::to_string(Y));
    };
    g->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int32_t, int32_t) { log.push_back("up"); };
    g->OnClick = [&](TObject*) { log.push_back("click"); };
    Application().PostClick(*g.Form, 30, 10);
    Application().ProcessMessages();
    EXPECT_EQ(log, (std::vector<std::string>{"down 30 10", "click", "up"}));
    Application().PostClick(*g.Form, 110, 10);  // beside the display
    Application().ProcessMessages();
    EXPECT_EQ(log.size(), 3u);
}

}  // namespace
}  // namespace orv
