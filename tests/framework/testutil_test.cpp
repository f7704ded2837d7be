// The shared utilities of the control tests: the recording canvas logs calls with the state
// they were made in, a golden comparison finds and shows a changed pixel, and the edition
// fixture paints a control of each edition into a bitmap of that edition.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "orvikon/backends/clx/qgraphics.h"
#include "orvikon/editions/clx/qforms.h"
#include "orvikon/editions/vcl/forms.h"
#include "orvikon/framework/extctrls.h"

#include "tests/control_editions_testutil.h"
#include "tests/golden_testutil.h"
#include "tests/recording_testutil.h"

namespace {

using namespace orv;

TEST(RecordingCanvas, LogsEachCallWithItsStateAndKeepsThePenPosition)
{
    orvtest::TRecordingCanvas c;
    c.Pen().SetColor(clRed);
    c.Pen().SetWidth(3);
    c.MoveTo(1, 2);
    c.LineTo(10, 2);
    c.Brush().SetStyle(bsClear);
    c.Font().SetColor(clBlue);
    c.TextOut(5, 6, "abc");
    const TPoint pts[] = {{0, 0}, {4, 4}};
    c.Pen().SetStyle(psDot);
    c.Polyline(pts);
    EXPECT_EQ(c.Briefs(),
              (std::vector<std::string>{"MoveTo 1 2", "LineTo 10 2", "TextOut 5 6 'abc'", "Polyline (0,0)(4,4)"}));
    ASSERT_EQ(c.Calls.size(), 4u);
    EXPECT_EQ(c.Calls[1].PenPos, (TPoint{1, 2}));
    EXPECT_EQ(c.Calls[1].PenColor, clRed);
    EXPECT_EQ(c.Calls[1].PenWidth, 3);
    EXPECT_EQ(c.Calls[2].BrushStyle, bsClear);
    EXPECT_EQ(c.Calls[2].FontColor, clBlue);
    EXPECT_EQ(c.Calls[3].PenStyle, psDot);
    // TextOut leaves the pen at the top-right of the 3-character cell; Polyline leaves it.
    EXPECT_EQ(c.Calls[3].PenPos, (TPoint{5 + 3 * 6, 6}));
    EXPECT_EQ(c.TextExtent("ab"), (TSize{12, 13}));
}

TEST(RecordingCanvas, AnswersAsThePrinterItSimulates)
{
    orvtest::TRecordingCanvas c(4800, 6600);
    TDeviceCaps caps;
    caps.LogPixelsX = caps.LogPixelsY = 600;
    c.SimulateDevice(dkPrinter, caps);
    EXPECT_EQ(c.DeviceKind(), dkPrinter);
    EXPECT_EQ(c.GetDeviceCaps(LOGPIXELSY), 600);
    EXPECT_EQ(c.GetDeviceCaps(HORZRES), 4800);
}

// The mark sheet's golden picture with one pixel changed: the comparison fails, names the
// pixel and writes the actual and difference pictures it names.
TEST(Golden, AChangedPixelFailsAndIsShown)
{
    if (orvtest::WritingGolden()) GTEST_SKIP() << "rewriting golden pictures";
    vcl::TBitmap sheet;
    sheet.LoadFromFile(std::string(ORV_TEST_DATA_DIR) + "/marks/sheet.bmp");
    EXPECT_TRUE(orvtest::MatchesGolden(sheet, "marks/sheet"));
    sheet.Canvas().SetPixel(7, 3, clRed);
    const ::testing::AssertionResult r = orvtest::MatchesGolden(sheet, "marks/sheet");
    ASSERT_FALSE(r);
    EXPECT_NE(std::string(r.message()).find("1 pixels differ, the first at (7,3)"), std::string::npos) << r.message();
    const std::filesystem::path out = orvtest::GoldenOutDir() / "marks";
    EXPECT_TRUE(std::filesystem::exists(out / "sheet.actual.png"));
    EXPECT_TRUE(std::filesystem::exists(out / "sheet.diff.png"));
    EXPECT_FALSE(orvtest::MatchesGolden(sheet, "marks/no-such-picture"));
}

using BevelEditions = orvtest::TControlEditions<TBevel, vcl::TBevel, clx::TBevel>;

struct ControlEditionsFixture : ::testing::TestWithParam<orvtest::TControlEdition> {};

// A lowered bevel box: its top-left corner in the edition's shadow colour, its bottom-right
// in the highlight colour, on a picture of the control's size and edition.
TEST_P(ControlEditionsFixture, PaintsTheControlOfEachEdition)
{
    orvtest::TPlaced<TBevel> bevel = BevelEditions::Place(GetParam(), 30, 20);
    EXPECT_EQ(bevel->BoundWidgetSet()->Edition(), GetParam().Edition);
    auto shot = orvtest::Snapshot(*bevel);
    ASSERT_EQ(shot->Width(), 30);
    ASSERT_EQ(shot->Height(), 20);
    EXPECT_EQ(GetParam().Edition == edClx, dynamic_cast<clx::TBitmap*>(shot.get()) != nullptr);
    const TBevelColors colors = bevel->WidgetSet().SystemBevelColors();
    EXPECT_EQ(shot->Canvas().Pixel(0, 0), bevel->WidgetSet().ColorToRGB(colors.Shadow));
    EXPECT_EQ(shot->Canvas().Pixel(29, 19), bevel->WidgetSet().ColorToRGB(colors.Highlight));
}

INSTANTIATE_TEST_SUITE_P(, ControlEditionsFixture, ::testing::ValuesIn(orvtest::ControlEditions()),
                         orvtest::ControlEditionName);

// Two editions agree on a plain box and disagree once one of them draws more.
TEST(ControlEditions, ComparesThePicturesOfBothEditions)
{
    EXPECT_TRUE(BevelEditions::SameInBothEditions(24, 16, [](TBevel& b) { b.SetShape(bsSpacer); }));
    int calls = 0;
    EXPECT_FALSE(
        BevelEditions::SameInBothEditions(24, 16, [&](TBevel& b) { b.SetShape(++calls == 1 ? bsSpacer : bsFrame); }));
}

}  // namespace
