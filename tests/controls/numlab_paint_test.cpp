// The numeric label's picture in both editions: pixels of the box, its bevel lines and the
// texts worked out by hand for the default layout (160 x 28, LeftSpace 35, LabelWidth 80)
// in the test font (6 pixels a character, a box from x + 1 to x + 4 and from y + 1 to
// y + 7 in its 10-pixel cell, so y = (28 - 10) div 2 = 9); the frame styles, alignments
// and the clip; a hidden label that does not paint; a golden picture.
#include "orvikon/editions/vcl/numlab.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "orvikon/backends/clx/host.h"
#include "orvikon/editions/clx/qnumlab.h"
#include "orvikon/framework/widgetset.h"

#include "tests/control_editions_testutil.h"

namespace {

using namespace orv;
using Editions = orvtest::TControlEditions<TCustomNumLab, vcl::TNumLab, clx::TNumLab>;

constexpr TColor kOut = 0xC0C0C0;
constexpr TColor kLab = 0x00FFFF;
constexpr TColor kLabText = 0x0000FF;
constexpr TColor kOutText = 0xFF0000;
constexpr TColor kShadow = 0x808080;
constexpr TColor kHigh = 0xFFFFFF;
constexpr TColor kDark = 0x000000;

void Prepare(TCustomNumLab& lab)
{
    lab.Font()->SetName(kTestFontName);
    lab.Font()->SetHeight(-10);
    lab.SetColorOutBakG(kOut);
    lab.SetColorLabBakG(kLab);
    lab.SetColorLabText(kLabText);
    lab.SetColorOutText(kOutText);
    lab.SetLeftText("U");
    lab.SetRightText("V");
}

struct Probe {
    int32_t X;
    int32_t Y;
    TColor Color;
};

::testing::AssertionResult Shows(TCustomNumLab& lab, const std::vector<Probe>& probes)
{
    std::unique_ptr<TBitmap> shot = orvtest::Snapshot(lab);
    std::string wrong;
    for (const Probe& p : probes) {
        const TColor got = shot->Canvas().Pixel(p.X, p.Y) & 0xFFFFFF;
        if (got != p.Color)
            wrong += " (" + std::to_string(p.X) + "," + std::to_string(p.Y) + ") " + std::to_string(got) +
                     " != " + std::to_string(p.Color);
    }
    if (wrong.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong;
}

struct NumLabPaint : ::testing::TestWithParam<orvtest::TControlEdition> {};
INSTANTIATE_TEST_SUITE_P(, NumLabPaint, ::testing::ValuesIn(orvtest::ControlEditions()), orvtest::ControlEditionName);

// fsLowered: the box (35,0)-(117,27) outlined in shadow; the dark inner lines at x = 36
// (y 1..25) and y = 1 (x 36..115); the highlight outer lines along y = 27 (x 36..117) and
// x = 117 (y 1..27). "0.00" is 24 pixels wide: x = 35 + 2 + (80 - 24) div 2 = 65, its
// boxes at 66..69, 72..75, 78..81, 84..87. "U" right-justified at 35 - 5 - 6 = 24, "V"
// left-justified at 35 + 80 + 7 = 122.
TEST_P(NumLabPaint, DefaultLayout)
{
    orvtest::TPlaced<TCustomNumLab> lab = Editions::Place(GetParam(), 160, 28);
    Prepare(*lab);
    // clang-format off
    EXPECT_TRUE(Shows(*lab, {
        {0, 0, kOut}, {34, 10, kOut}, {35, 27, kOut}, {117, 0, kOut}, {118, 10, kOut}, {159, 27, kOut},
        {35, 0, kShadow}, {35, 26, kShadow}, {36, 0, kShadow}, {36, 26, kShadow}, {116, 0, kShadow},
        {116, 1, kShadow}, {116, 26, kShadow},
        {36, 1, kDark}, {36, 25, kDark}, {115, 1, kDark},
        {36, 27, kHigh}, {116, 27, kHigh}, {117, 27, kHigh}, {117, 1, kHigh},
        {37, 2, kLab}, {115, 25, kLab}, {65, 10, kLab}, {70, 10, kLab}, {66, 9, kLab}, {66, 17, kLab},
        {66, 10, kLabText}, {69, 16, kLabText}, {72, 10, kLabText}, {87, 16, kLabText}, {88, 10, kLab},
        {24, 10, kOut}, {25, 10, kOutText}, {28, 16, kOutText}, {29, 10, kOut},
        {122, 10, kOut}, {123, 10, kOutText}, {126, 16, kOutText},
    }));
    // clang-format on
}

struct FrameCase {
    TFrameStyle Style;
    std::vector<Probe> Probes;
};

TEST_P(NumLabPaint, FrameStyles)
{
    // clang-format off
    const FrameCase cases[] = {
        // The flat styles fill the full height; fsNone outlines in the box colour.
        {fsNone, {{35, 0, kLab}, {35, 27, kLab}, {116, 27, kLab}, {117, 27, kOut}, {36, 1, kLab}}},
        {fsSimple, {{35, 0, kShadow}, {35, 27, kShadow}, {116, 27, kShadow}, {117, 27, kOut}, {36, 1, kLab}}},
        {fsRaised, {{35, 0, kShadow}, {36, 1, kHigh}, {115, 1, kHigh}, {36, 27, kDark}, {117, 1, kDark}}},
        {fsEmbossed, {{35, 0, kHigh}, {116, 26, kHigh}, {36, 1, kShadow}, {117, 27, kShadow}}},
        {fsEngraved, {{35, 0, kShadow}, {36, 1, kHigh}, {36, 25, kHigh}, {117, 27, kHigh}}},
    };
    // clang-format on
    orvtest::TPlaced<TCustomNumLab> lab = Editions::Place(GetParam(), 160, 28);
    Prepare(*lab);
    for (const FrameCase& c : cases) {
        lab->SetFrameStyle(c.Style);
        EXPECT_TRUE(Shows(*lab, c.Probes)) << TFrameStyleNames[c.Style];
    }
}

TEST_P(NumLabPaint, SystemSchemeUsesTheEditionsBevelColours)
{
    orvtest::TPlaced<TCustomNumLab> lab = Editions::Place(GetParam(), 160, 28);
    Prepare(*lab);
    lab->SetColorScheme(csSystem);
    const TWidgetSet& ws = lab->WidgetSet();
    const TColor shadow = ws.ColorToRGB(ws.SystemBevelColors().Shadow);
    const TColor high = ws.ColorToRGB(ws.SystemBevelColors().Highlight);
    EXPECT_TRUE(Shows(*lab, {{35, 0, shadow}, {117, 27, high}, {36, 1, kDark}}));
    lab->SetColorScheme(csBWG);
    EXPECT_TRUE(Shows(*lab, {{35, 0, kShadow}, {117, 27, kHigh}}));
}

// Left-justified at 35 + 4 = 39 (first box 40..43); right-justified "0.00" at
// 35 + 80 - 2 - 24 = 89 (last box 108..111). A long state text left-justified runs into
// the clip at x = 114: its 13th character's box 112..115 shows only at 112 and 113.
TEST_P(NumLabPaint, AlignmentAndClip)
{
    orvtest::TPlaced<TCustomNumLab> lab = Editions::Place(GetParam(), 160, 28);
    Prepare(*lab);
    lab->SetAlignment(taLeftJustify);
    EXPECT_TRUE(Shows(*lab, {{39, 10, kLab}, {40, 10, kLabText}, {43, 16, kLabText}, {44, 10, kLab}}));
    lab->SetAlignment(taRightJustify);
    EXPECT_TRUE(Shows(*lab, {{89, 10, kLab}, {90, 10, kLabText}, {111, 10, kLabText}, {112, 10, kLab}}));
    lab->SetAlignment(taLeftJustify);
    lab->SetDisplayType(dtState);
    lab->SetStateText("ABCDEFGHIJKLMNOPQRST");
    EXPECT_TRUE(Shows(*lab, {{112, 10, kLabText}, {113, 10, kLabText}, {114, 10, kLab}, {115, 10, kLab}}));
    lab->SetEmpty(true);
    EXPECT_TRUE(Shows(*lab, {{40, 10, kLab}, {112, 10, kLab}}));
}

TEST_P(NumLabPaint, HiddenLabelDoesNotPaint)
{
    orvtest::TPlaced<TCustomNumLab> lab = Editions::Place(GetParam(), 160, 28);
    Prepare(*lab);
    constexpr TColor marker = 0x123456;
    lab->SetVisible(false);
    lab->Canvas().SetPixel(50, 10, marker);
    lab->SetValue(3);
    EXPECT_EQ(lab->Canvas().Pixel(50, 10) & 0xFFFFFF, marker);
    lab->SetVisible(true);
    lab->Canvas().SetPixel(50, 10, marker);
    lab->SetValue(4);
    EXPECT_EQ(lab->Canvas().Pixel(50, 10) & 0xFFFFFF, kLab);
}

// Every setter paints at once when it stores a new value, and not when the value is the
// stored one; NaN, a negative precision and a negative left space store nothing.
TEST_P(NumLabPaint, SettersPaintOnlyForAChangedValue)
{
    using L = TCustomNumLab;
    const struct {
        const char* What;
        std::function<void(L&)> Set;
        bool Stores;
    } rows[] = {
        {"Value", [](L& l) { l.SetValue(7.25); }, true},
        {"DisplayType", [](L& l) { l.SetDisplayType(dtExp); }, true},
        {"Precision", [](L& l) { l.SetPrecision(5); }, true},
        {"Comma", [](L& l) { l.SetComma(true); }, true},
        {"ForcePlusSign", [](L& l) { l.SetForcePlusSign(true); }, true},
        {"Empty", [](L& l) { l.SetEmpty(true); }, true},
        {"Empty off", [](L& l) { l.SetEmpty(false); }, true},
        {"DTFormat", [](L& l) { l.SetDTFormat("yyyy"); }, true},
        {"StateText", [](L& l) { l.SetStateText("on"); }, true},
        {"OverflowIndicator", [](L& l) { l.SetOverflowIndicator("#"); }, true},
        {"LeftText", [](L& l) { l.SetLeftText("W"); }, true},
        {"RightText", [](L& l) { l.SetRightText("A"); }, true},
        {"LeftSpace", [](L& l) { l.SetLeftSpace(30); }, true},
        {"LabelWidth", [](L& l) { l.SetLabelWidth(90); }, true},
        {"Alignment", [](L& l) { l.SetAlignment(taLeftJustify); }, true},
        {"LeftTextAlignment", [](L& l) { l.SetLeftTextAlignment(taCenter); }, true},
        {"RightTextAlignment", [](L& l) { l.SetRightTextAlignment(taCenter); }, true},
        {"ColorLabBakG", [](L& l) { l.SetColorLabBakG(0x00FF00); }, true},
        {"ColorLabText", [](L& l) { l.SetColorLabText(0x800000); }, true},
        {"ColorOutBakG", [](L& l) { l.SetColorOutBakG(0x808000); }, true},
        {"ColorOutText", [](L& l) { l.SetColorOutText(0x008000); }, true},
        {"ColorScheme", [](L& l) { l.SetColorScheme(csSystem); }, true},
        {"FrameStyle", [](L& l) { l.SetFrameStyle(fsRaised); }, true},
        {"NaN", [](L& l) { l.SetValue(std::numeric_limits<double>::quiet_NaN()); }, false},
        {"negative Precision", [](L& l) { l.SetPrecision(-1); }, false},
        {"negative LeftSpace", [](L& l) { l.SetLeftSpace(-3); }, false},
    };
    constexpr TColor marker = 0x123456;
    orvtest::TPlaced<TCustomNumLab> lab = Editions::Place(GetParam(), 160, 28);
    Prepare(*lab);
    auto marked = [&] { return (lab->Canvas().Pixel(50, 10) & 0xFFFFFF) == marker; };
    for (const auto& r : rows) {
        lab->Canvas().SetPixel(50, 10, marker);
        r.Set(*lab);
        EXPECT_EQ(marked(), !r.Stores) << r.What;
        lab->Canvas().SetPixel(50, 10, marker);
        r.Set(*lab);
        EXPECT_TRUE(marked()) << r.What << " again";
    }
}

// A hidden label still paints while a form designer shows it.
TEST_P(NumLabPaint, HiddenLabelPaintsInADesigner)
{
    orvtest::TPlaced<TCustomNumLab> lab = Editions::Place(GetParam(), 160, 28);
    Prepare(*lab);
    lab.Form->SetDesigning(true);
    lab->SetVisible(false);
    constexpr TColor marker = 0x123456;
    lab->Canvas().SetPixel(50, 10, marker);
    lab->SetValue(3);
    EXPECT_EQ(lab->Canvas().Pixel(50, 10) & 0xFFFFFF, kLab);
}

// LabelWidth is stored unclamped (a form file may hold any 32-bit width): the widest box
// starts at LeftSpace and runs past the right edge, and the mouse beyond LeftSpace is over
// it; the narrowest has no width right of LeftSpace. The layout's sums must not wrap.
TEST_P(NumLabPaint, ExtremeLabelWidthsKeepTheLayout)
{
    orvtest::TPlaced<TCustomNumLab> lab = Editions::Place(GetParam(), 160, 28);
    Prepare(*lab);
    lab->SetLabelWidth(std::numeric_limits<int32_t>::max());
    EXPECT_TRUE(Shows(*lab,
                      {{10, 14, kOut},
                       {34, 14, kOut},
                       {35, 0, kShadow},
                       {36, 1, kDark},
                       {150, 1, kDark},
                       {150, 14, kLab},
                       {159, 14, kLab}}));
    lab->HandleMouseMove({}, 150, 10);
    EXPECT_EQ(lab->MouseArea(), 1);
    lab->SetLabelWidth(std::numeric_limits<int32_t>::min());
    EXPECT_TRUE(Shows(*lab, {{100, 14, kOut}, {159, 14, kOut}}));
    lab->HandleMouseMove({}, 150, 10);
    EXPECT_EQ(lab->MouseArea(), 2);
}

TEST(NumLabEditions, SamePictureInBothEditions)
{
    EXPECT_TRUE(Editions::SameInBothEditions(160, 28, [](TCustomNumLab& lab) {
        Prepare(lab);
        lab.SetFrameStyle(fsRaised);
        lab.SetValue(-12.5);
        lab.SetPrecision(1);
    }));
}

TEST(NumLabEditions, BackgroundsStartInTheEditionsButtonFace)
{
    vcl::TNumLab v(nullptr);
    clx::TNumLab c(nullptr);
    EXPECT_EQ(v.ColorLabBakG(), static_cast<TColor>(0x8000000F));
    EXPECT_EQ(v.ColorOutBakG(), static_cast<TColor>(0x8000000F));
    EXPECT_EQ(c.ColorLabBakG(), -2);
    EXPECT_EQ(c.ColorOutBakG(), -2);
    EXPECT_EQ(vcl::TNumLab::StaticClassInfo().Name(), "TNumLab");
    EXPECT_EQ(clx::TNumLab::StaticClassInfo().Name(), "TNumLab");
}

// Left text, value and unit in the test font, the default colours of the VCL edition.
TEST(NumLabGolden, ValueWithTexts)
{
    std::vector<orvtest::TControlEdition> editions = orvtest::ControlEditions();
    orvtest::TPlaced<TCustomNumLab> lab = Editions::Place(editions[0], 200, 30);
    lab->Font()->SetName(kTestFontName);
    lab->Font()->SetHeight(-10);
    lab->SetLeftText("U =");
    lab->SetRightText("mV");
    lab->SetLeftSpace(50);
    lab->SetLabelWidth(90);
    lab->SetPrecision(3);
    lab->SetValue(-12.345);
    lab->SetColorLabBakG(clWindow);
    lab->SetColorLabText(clBlue);
    EXPECT_TRUE(orvtest::MatchesGolden(*orvtest::Snapshot(*lab), "numlab/value_with_texts"));
}

// The CLX label inside a shown Qt form: a grab of the form's widget shows the label's
// picture pixel for pixel.
TEST(NumLabEditions, QtGrabShowsThePicture)
{
    std::vector<orvtest::TControlEdition> editions = orvtest::ControlEditions();
    orvtest::TPlaced<TCustomNumLab> lab = Editions::Place(editions[1], 160, 28);
    Prepare(*lab);
    lab->SetValue(7.5);
    Application().ProcessMessages();
    const QImage picture = orvtest::ToImage(*orvtest::Snapshot(*lab));
    const QImage shot = clx::WidgetOf(*lab.Form)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int differing = 0;
    for (int y = 0; y < 28; ++y)
        for (int x = 0; x < 160; ++x)
            if ((shot.pixel(x, y) & 0xFFFFFF) != (picture.pixel(x, y) & 0xFFFFFF)) ++differing;
    EXPECT_EQ(differing, 0);
}

}  // namespace
