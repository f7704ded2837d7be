// The 3D point display's drawing on a recording canvas: the cube, axes, edges and names of
// the start view worked out by hand, the items with their colours and character marks, the
// black-and-white form, and the printed page through a recording printer.
#include "orvikon/charts/rot3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "orvikon/editions/vcl/rot3d.h"
#include "orvikon/framework/printer.h"

#include "tests/recording_testutil.h"

namespace orv {
namespace {

using R = TCustomRot3D;

// A printer whose page is a recording canvas of a Dpi printer.
class TRecordingPrinter : public TPrinter {
public:
    explicit TRecordingPrinter(int32_t Dpi) { caps_.LogPixelsX = caps_.LogPixelsY = Dpi; }
    void BeginDoc() override
    {
        if (printing_) throw EPrinter("Printing in progress");
        printing_ = true;
        ++Begun;
        page_ = std::make_unique<orvtest::TRecordingCanvas>(8 * caps_.LogPixelsX, 11 * caps_.LogPixelsY);
        MarkPageCanvas(*page_, caps_);
    }
    void EndDoc() override
    {
        printing_ = false;
        ++Ended;
    }
    void NewPage() override {}
    void Abort() override { printing_ = false; }
    bool Printing() const override { return printing_; }
    bool Aborted() const override { return false; }
    TCanvas& Canvas() override { return *page_; }
    bool IsPrinterCanvas(const TCanvas& C) const override { return page_ && &C == page_.get(); }
    int32_t PageWidth() const override { return 8 * caps_.LogPixelsX; }
    int32_t PageHeight() const override { return 11 * caps_.LogPixelsY; }
    int32_t PageNumber() const override { return 1; }
    int32_t GetDeviceCaps(int Index) const override { return DeviceCapsOf(caps_, PageWidth(), PageHeight(), Index); }

    orvtest::TRecordingCanvas& Page() { return *page_; }
    int Begun = 0;
    int Ended = 0;

private:
    TDeviceCaps caps_;
    bool printing_ = false;
    std::unique_ptr<orvtest::TRecordingCanvas> page_;
};

// Installs a printer for one test.
class TPrinterScope {
public:
    explicit TPrinterScope(TPrinter* P) : old_(SetPrinter(P)) {}
    ~TPrinterScope() { SetPrinter(old_); }

private:
    TPrinter* old_;
};

// Start view, S = 400, D = 3000, centre (225, 150); corners by hand, e.g. corner 4
// (400, -400, -400): x = (100000 - 173200) div 3000 = -24, y = -51600 div 3000 = -17.
TEST(Rot3DPaint, CubeAxesEdgesAndNamesOfTheStartView)
{
    vcl::TRot3D r(nullptr);
    orvtest::TRecordingCanvas c;
    r.ConstructDataBmp(c, false);
    const std::vector<std::string> expected = {
        // Faces of near corner 4: 3 (y = -S), 4 (x = +S), 2 (z = -S).
        "Polygon (201,39)(201,133)(316,180)(316,86)",
        "Polygon (201,133)(316,180)(249,261)(134,214)",
        "Polygon (134,120)(134,214)(201,133)(201,39)",
        // Axes z, y, x: inside the cube to 400, then on to 900.
        "MoveTo 225 150",
        "LineTo 282 173",
        "LineTo 354 203",
        "MoveTo 225 150",
        "LineTo 192 190",
        "LineTo 150 241",
        "MoveTo 225 150",
        "LineTo 225 197",
        "LineTo 225 256",
        // Hidden edges from far corner 3 to 1, 2, 7.
        "MoveTo 249 167",
        "LineTo 316 86",
        "MoveTo 249 167",
        "LineTo 134 120",
        "MoveTo 249 167",
        "LineTo 249 261",
        // Front edges from near corner 4 to 0, 5, 6.
        "MoveTo 201 133",
        "LineTo 201 39",
        "MoveTo 201 133",
        "LineTo 316 180",
        "MoveTo 201 133",
        "LineTo 134 214",
        // Names centred at 950 on each axis, cells of 6 x 13.
        "TextOut 359 200 'Z'",
        "TextOut 143 240 'Y'",
        "TextOut 222 256 'X'",
    };
    EXPECT_EQ(c.Briefs(), expected);
    // Face shades K = 122, 141, 70: 192 + 46 K div 200.
    const std::vector<orvtest::TCanvasCall> faces = c.CallsNamed("Polygon");
    ASSERT_EQ(faces.size(), 3u);
    EXPECT_EQ(faces[0].BrushColor, TColor(0xDCDCDC));
    EXPECT_EQ(faces[1].BrushColor, TColor(0xE0E0E0));
    EXPECT_EQ(faces[2].BrushColor, TColor(0xD0D0D0));
    for (const orvtest::TCanvasCall& f : faces) {
        EXPECT_EQ(f.PenColor, TColor(0x404040));
        EXPECT_EQ(f.BrushStyle, bsSolid);
    }
    const std::vector<orvtest::TCanvasCall> lines = c.CallsNamed("LineTo");
    EXPECT_EQ(lines[0].PenColor, TColor(0xB0B0B0));
    EXPECT_EQ(lines[1].PenColor, TColor(0x404040));
    EXPECT_EQ(lines[6].PenColor, TColor(0xB0B0B0));  // hidden edge
    EXPECT_EQ(lines[9].PenColor, TColor(0x404040));  // front edge
    const std::vector<orvtest::TCanvasCall> names = c.CallsNamed("TextOut");
    EXPECT_EQ(names[0].BrushStyle, bsClear);
    EXPECT_EQ(names[0].FontName, r.Font()->Name());
}

TEST(Rot3DPaint, FramedCubeShortAxesAndNoCube)
{
    vcl::TRot3D r(nullptr);
    r.SetBoundBoxStyle(bbFrame);
    r.SetAxSize(300);  // below the half cube: wholly in the hidden-line colour
    orvtest::TRecordingCanvas c;
    r.ConstructDataBmp(c, false);
    for (const orvtest::TCanvasCall& f : c.CallsNamed("Polygon"))
        EXPECT_EQ(f.BrushStyle, bsClear);
    // Each axis: to 300 in the hidden-line colour, then a step of no length in the frame's.
    const std::vector<orvtest::TCanvasCall> lines = c.CallsNamed("LineTo");
    for (int i = 0; i < 6; i += 2) {
        EXPECT_EQ(lines[i].PenColor, TColor(0xB0B0B0)) << i;
        EXPECT_EQ(lines[i + 1].Args, lines[i].Args) << i;
    }
    r.SetBoundBoxStyle(bbNone);
    r.SetShowAxes(false);
    c.Clear();
    r.ConstructDataBmp(c, false);
    EXPECT_TRUE(c.Calls.empty());
}

// Entries (-500, -500, -500) and (500, 500, 500) project to (195, 11) and (255, 289).
class Rot3DItems : public ::testing::Test {
protected:
    void SetUp() override
    {
        r.SetBoundBoxStyle(bbNone);
        r.SetShowAxes(false);
        r.SetDataColor(0x0000FF);
        r.Moveto(0, 0, 0);
        r.Drawto(10, 20, 40);
        r.SetDataColor(0x00AA00);
        r.MarkAt(0, 0, 0, 'A');
        r.MarkAt(10, 20, 40, 24);  // a filled circle 7 x 7
    }
    vcl::TRot3D r{nullptr};
};

TEST_F(Rot3DItems, DrawnInTheirColoursWithCharacterMarks)
{
    r.MakeVisible();
    orvtest::TRecordingCanvas c;
    r.ConstructDataBmp(c, false);
    const std::vector<std::string> expected = {
        "MoveTo 195 11",
        "LineTo 255 289",
        "TextOut 192 5 'A'",
        "Ellipse 252 286 259 293",
    };
    EXPECT_EQ(c.Briefs(), expected);
    EXPECT_EQ(c.Calls[1].PenColor, TColor(0x0000FF));
    EXPECT_EQ(c.Calls[2].FontColor, TColor(0x00AA00));
    EXPECT_EQ(c.Calls[2].BrushStyle, bsClear);
    EXPECT_EQ(c.Calls[2].FontHeight, -11);  // 8 points at 96 pixels per inch
    // The filled mark after a character mark is filled.
    EXPECT_EQ(c.Calls[3].BrushStyle, bsSolid);
    EXPECT_EQ(c.Calls[3].BrushColor, TColor(0x00AA00));
}

TEST_F(Rot3DItems, BlackAndWhiteItemsOnWhite)
{
    r.SetShowAxes(true);
    r.MakeVisible();
    orvtest::TRecordingCanvas c;
    r.InitGraf(c, true);
    r.ConstructDataBmp(c, true);
    ASSERT_EQ(c.Calls.front().Brief(), "Rectangle 0 0 450 300");
    EXPECT_EQ(c.Calls.front().BrushColor, clWhite);
    std::vector<orvtest::TCanvasCall> texts = c.CallsNamed("TextOut");
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0].FontColor, clBlack);            // the character mark
    EXPECT_EQ(texts[1].FontColor, r.Font()->Color());  // an axis name keeps its colour
    EXPECT_EQ(c.CallsNamed("Ellipse")[0].BrushColor, clBlack);
    // The axes keep their colours.
    EXPECT_EQ(c.CallsNamed("LineTo")[0].PenColor, TColor(0xB0B0B0));
    EXPECT_EQ(c.CallsNamed("LineTo")[6].PenColor, clBlack);  // the item line after the axes
}

TEST_F(Rot3DItems, FarItemsAreClamped)
{
    r.Clear();
    r.MarkAt(0, 0, 0, 24);
    r.MarkAt(1, 0, 0, 24);
    r.MakeVisible();
    r.SetMagnification(5);  // D = 400: x of (500, 0, 0) is 225, y 150 + 354 x 500 div 400
    r.SetAutoScale(false);
    r.SetScaleFactors(1e7, 1, 1);
    r.MakeVisible();
    orvtest::TRecordingCanvas c;
    r.ConstructDataBmp(c, false);
    const std::vector<orvtest::TCanvasCall> marks = c.CallsNamed("Ellipse");
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[1].Args[1], 30000 - 3);
    EXPECT_EQ(marks[0].Args[1], -30000 - 3);
}

TEST_F(Rot3DItems, PrintedPageThroughARecordingPrinter)
{
    r.SetShowAxes(true);
    r.SetBoundBoxStyle(bbFaces);
    r.SetColorChart(0xDDEEFF);
    r.MarkAt(5, 10, 20, 1);  // a glyph mark: drawn as lines on a printer's page
    r.MakeVisible();
    TRecordingPrinter printer(600);
    TPrinterScope scope(&printer);
    ASSERT_TRUE(r.Printit(1.25, true));
    EXPECT_EQ(printer.Begun, 1);
    EXPECT_EQ(printer.Ended, 1);
    orvtest::TRecordingCanvas& page = printer.Page();
    EXPECT_EQ(page.MapMode(), MM_ISOTROPIC);
    EXPECT_EQ(page.WindowExt(), (TSize{96, 96}));
    EXPECT_EQ(page.ViewportExt(), (TSize{750, 750}));
    ASSERT_FALSE(page.Calls.empty());
    EXPECT_EQ(page.Calls.front().Brief(), "Rectangle 0 0 450 300");
    EXPECT_EQ(page.Calls.front().BrushColor, clWhite);  // black and white: white paper
    EXPECT_EQ(page.CallsNamed("Polygon").size(), 3u);
    EXPECT_TRUE(page.CallsNamed("SetPixel").empty());
    // Mark type 1 at the centre: two short strokes through (225, 150), in black.
    bool stroke = false;
    for (const orvtest::TCanvasCall& call : page.Calls)
        if (call.Name == "LineTo" && call.PenPos.Y == 150 && call.PenColor == clBlack && call.Args[1] == 150)
            stroke = true;
    EXPECT_TRUE(stroke);

    ASSERT_TRUE(r.Printit(0.5, false));
    EXPECT_EQ(printer.Page().ViewportExt(), (TSize{300, 300}));
    EXPECT_EQ(printer.Page().Calls.front().BrushColor, TColor(0xDDEEFF));
}

TEST(Rot3DPrint, RefusesAScaleThatMapsNothing)
{
    vcl::TRot3D r(nullptr);
    TRecordingPrinter printer(600);
    TPrinterScope scope(&printer);
    for (double scale : {0.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity(), 1e-6})
        EXPECT_FALSE(r.Printit(scale, false)) << scale;
    EXPECT_EQ(printer.Begun, 0);
}

}  // namespace
}  // namespace orv
