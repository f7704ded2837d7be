// The meter's picture in both editions: needle tips, lamps and zones at pixels worked out by
// hand, the drawing calls of the default meter on a recording canvas, a range that cannot
// be laid out, and golden pictures of every meter layout and of the needle and housing
// variants.
#include "orvikon/controls/meter.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "orvikon/editions/clx/qmeter.h"
#include "orvikon/editions/vcl/meter.h"

#include "tests/control_editions_testutil.h"
#include "tests/recording_testutil.h"

namespace orv {
namespace {

using Editions = orvtest::TControlEditions<TCustomMeter, vcl::TMeter, clx::TMeter>;

constexpr TColor kNavy = 0x800000;
constexpr TColor kCover = 0xC0C0C0;

// The fixed-cell test font (6 x 10 pixels a character) for the numbers and the caption, and
// a housing colour that both editions paint alike.
void Prepare(TCustomMeter& m)
{
    m.Font()->SetName(kTestFontName);
    m.Font()->SetHeight(-10);
    m.Font()->SetColor(clBlack);
    TFont caption;
    caption.Assign(*m.Font());
    caption.SetColor(0x008000);
    m.SetFontCaption(&caption);
    m.SetColorCover(kCover);
}

class MeterPaint : public ::testing::TestWithParam<orvtest::TControlEdition> {
protected:
    orvtest::TPlaced<TCustomMeter> Place(int32_t Width = 297, int32_t Height = 209)
    {
        orvtest::TPlaced<TCustomMeter> p = Editions::Place(GetParam(), Width, Height);
        Prepare(*p);
        return p;
    }
};
INSTANTIATE_TEST_SUITE_P(, MeterPaint, ::testing::ValuesIn(orvtest::ControlEditions()), orvtest::ControlEditionName);

struct TProbe {
    int32_t X, Y;
    TColor Color;
};

::testing::AssertionResult HasPixels(const TBitmap& Picture, const std::vector<TProbe>& Probes)
{
    TBitmap& pic = const_cast<TBitmap&>(Picture);
    for (const TProbe& p : Probes) {
        const TColor got = pic.Canvas().Pixel(p.X, p.Y) & 0xFFFFFF;
        if (got != p.Color)
            return ::testing::AssertionFailure()
                   << "pixel (" << p.X << "," << p.Y << ") is " << std::hex << got << ", expected " << p.Color;
    }
    return ::testing::AssertionSuccess();
}

// ---------------------------------------------------------------------------------------
// Pixels worked out by hand on the default meter: centre (148, 191), scale radius 175, the
// needles reaching 171, Min at 135 degrees and Max at 45.

struct TPixelCase {
    const char* What;
    std::function<void(TCustomMeter&)> Setup;
    std::vector<TProbe> Probes;
};

constexpr TColor kBlack = 0x000000, kWhite = 0xFFFFFF, kGray = 0x808080, kSilver = 0xC0C0C0, kRed = 0x0000FF,
                 kLime = 0x00FF00, kOrange = 0x0080FF, kGreen = 0x008000, kBlue = 0xFF0000;

void SecondaryAt(TCustomMeter& m, double v, TColor Outline)
{
    m.NeedleLayoutSec()->SetVisible(true);
    m.NeedleLayoutSec()->SetColorOutline(Outline);
    m.SetValueSec(v);
}

// Zones of 0..0.3, 0.3..0.7 and 0.7..1 in a band from radius 175 to 179 (or, with width 100,
// whole sectors). Probes at 0.125, 0.475 and 0.875 (123.75, 92.25 and 56.25 degrees) at radius
// 177.5, 170 and 100; the probes at 35 degrees and radius 130 lie right of the scale.
void Zones(TCustomMeter& m, double Low, double High, double Width)
{
    m.SetThresholdHigh(High);
    m.SetThresholdLow(Low);
    m.SetScaleBkWidth(Width);
    m.SetScaleBkVisible(true);
}

std::vector<TPixelCase> PixelCases()
{
    return {
        // Each needle tip is followed, further out, by a pixel of the tick under it.
        {"main needle at the minimum", [](TCustomMeter&) {}, {{27, 70, kBlack}, {26, 69, kNavy}}},
        {"main needle at the maximum", [](TCustomMeter& m) { m.SetValue(1); }, {{269, 70, kBlack}, {270, 69, kNavy}}},
        {"main needle at mid scale",
         [](TCustomMeter& m) { m.SetValue(0.5); },
         {{148, 20, kBlack}, {148, 19, kNavy}, {148, 16, kNavy}, {148, 15, kWhite}}},
        {"secondary needle in its own outline",
         [](TCustomMeter& m) { SecondaryAt(m, 1, kRed); },
         {{269, 70, kRed}, {270, 69, kNavy}, {27, 70, kBlack}}},
        {"main needle over the secondary one",
         [](TCustomMeter& m) {
             m.SetValue(0.5);
             SecondaryAt(m, 0.5, kRed);
         },
         {{148, 20, kBlack}}},
        {"a shadow 3 pixels to the left",
         [](TCustomMeter& m) {
             m.SetValue(0.5);
             m.NeedleLayout()->SetShadowColor(kLime);
             m.NeedleLayout()->SetShadowDx(3);
         },
         {{145, 20, kLime}, {148, 20, kBlack}, {146, 19, kWhite}}},
        // Lamps: the box (x0, 16)-(x0 + 10, 26) outlined black, with x0 18 and 269.
        {"both lamps unlit",
         [](TCustomMeter&) {},
         {{22, 20, kGray},
          {18, 16, kBlack},
          {27, 25, kWhite},
          {26, 24, kSilver},
          {19, 24, kGray},
          {19, 17, kGray},
          {27, 17, kWhite},
          {273, 20, kGray},
          {269, 16, kBlack},
          {278, 25, kWhite}}},
        {"low lamp lit",
         [](TCustomMeter& m) {
             m.SetValue(0.5);
             m.SetValue(0);
         },
         {{22, 20, kRed}, {273, 20, kGray}}},
        {"high lamp lit in its own colour",
         [](TCustomMeter& m) {
             m.SetLimWatchActColor(kBlue);
             m.SetValue(1);
         },
         {{22, 20, kGray}, {273, 20, kBlue}}},
        {"lamps switched off",
         [](TCustomMeter& m) {
             m.SetLimWatchLowOn(false);
             m.SetLimWatchHighOn(false);
         },
         {{22, 20, kWhite}, {18, 16, kWhite}, {273, 20, kWhite}}},
        {"three zones in a band",
         [](TCustomMeter& m) { Zones(m, 0.3, 0.7, 0); },
         {{49, 43, kLime},
          {141, 14, kOrange},
          {247, 43, kRed},
          {54, 50, kWhite},
          {141, 21, kWhite},
          {242, 50, kWhite}}},
        {"whole sectors",
         [](TCustomMeter& m) { Zones(m, 0.3, 0.7, 100); },
         {{92, 108, kLime}, {144, 91, kOrange}, {204, 108, kRed}, {254, 116, kWhite}}},
        {"no low zone from the minimum",
         [](TCustomMeter& m) { Zones(m, 0, 0.7, 100); },
         {{92, 108, kOrange}, {204, 108, kRed}, {254, 116, kWhite}, {42, 116, kWhite}}},
        {"no normal zone between equal thresholds",
         [](TCustomMeter& m) { Zones(m, 0.5, 0.5, 100); },
         {{110, 99, kLime}, {186, 99, kRed}, {254, 116, kWhite}, {42, 116, kWhite}}},
        {"the caption in its own font",
         [](TCustomMeter& m) { m.SetCaption("VV"); },
         {{143, 129, kGreen}, {153, 129, kWhite}}},
    };
}

TEST_P(MeterPaint, PixelsWorkedOutByHand)
{
    for (const TPixelCase& k : PixelCases()) {
        SCOPED_TRACE(k.What);
        orvtest::TPlaced<TCustomMeter> p = Place();
        k.Setup(*p);
        EXPECT_TRUE(HasPixels(*orvtest::Snapshot(*p), k.Probes));
    }
}

// The frame on a 297 x 209 meter with an ivory dial: one-pixel polylines whose lines leave
// out their end pixel, so each corner belongs to the line that starts there.
TEST_P(MeterPaint, FrameStylesPixelByPixel)
{
    constexpr TColor kIvory = 0xF0FFFF;
    struct TCase {
        TFrameStyle Style;
        std::vector<TProbe> Probes;
    } cases[] = {
        {fsNone, {{0, 0, kCover}, {296, 208, kCover}, {0, 208, kCover}}},
        {fsSimple,
         {{0, 0, kIvory},
          {296, 0, kIvory},
          {296, 208, kIvory},
          {0, 208, kIvory},
          {150, 0, kIvory},
          {0, 100, kIvory},
          {1, 1, kCover}}},
        {fsLowered,
         {{0, 0, kGray},
          {0, 100, kGray},
          {150, 0, kGray},
          {295, 0, kGray},
          {296, 0, kWhite},
          {296, 100, kWhite},
          {296, 208, kWhite},
          {150, 208, kWhite},
          {0, 208, kGray},
          {1, 1, kCover}}},
        {fsRaised,
         {{0, 0, kWhite},
          {0, 100, kWhite},
          {150, 0, kWhite},
          {295, 0, kWhite},
          {296, 0, kGray},
          {296, 100, kGray},
          {296, 208, kGray},
          {150, 208, kGray},
          {0, 208, kWhite},
          {1, 1, kCover}}},
        {fsEmbossed,
         {{0, 0, kWhite},
          {150, 0, kWhite},
          {295, 0, kWhite},
          {295, 100, kWhite},
          {295, 1, kWhite},
          {150, 207, kWhite},
          {0, 207, kWhite},
          {0, 100, kWhite},
          {1, 206, kGray},
          {1, 100, kGray},
          {150, 1, kGray},
          {296, 100, kGray},
          {150, 208, kGray},
          {1, 208, kGray},
          {296, 0, kCover},
          {0, 208, kCover}}},
        {fsEngraved,
         {{0, 0, kGray},
          {150, 0, kGray},
          {295, 0, kGray},
          {295, 100, kGray},
          {295, 1, kGray},
          {150, 207, kGray},
          {0, 207, kGray},
          {0, 100, kGray},
          {1, 206, kWhite},
          {1, 100, kWhite},
          {150, 1, kWhite},
          {296, 100, kWhite},
          {150, 208, kWhite},
          {1, 208, kWhite},
          {296, 0, kCover},
          {0, 208, kCover}}},
    };
    for (const TCase& k : cases) {
        SCOPED_TRACE(TFrameStyleNames[k.Style]);
        orvtest::TPlaced<TCustomMeter> p = Place();
        p->SetColorBakG(kIvory);
        p->SetFrameStyle(k.Style);
        EXPECT_TRUE(HasPixels(*orvtest::Snapshot(*p), k.Probes));
    }
}

// A meter too small for its scale draws nothing at all: the picture keeps what it showed.
TEST_P(MeterPaint, NoScaleRadiusDrawsNothing)
{
    orvtest::TPlaced<TCustomMeter> p = Place(60, 34);  // 34 - 10 - 8 - 16 = 0
    p->Canvas().Brush().SetColor(kBlue);
    p->Canvas().FillRect(Rect(0, 0, 60, 34));
    p->SetCaption("x");
    EXPECT_TRUE(HasPixels(p->Picture(), {{0, 0, kBlue}, {30, 17, kBlue}, {59, 33, kBlue}}));
    // One pixel more gives a radius of 1: the next repaint covers everything (the hub here).
    p->SetHeight(35);
    p->SetCaption("y");
    EXPECT_TRUE(HasPixels(p->Picture(), {{0, 0, kWhite}, {30, 17, kCover}}));
}

// ---------------------------------------------------------------------------------------
// The drawing calls, on a recording canvas with 6 x 13 text cells.

class TDrawProbe : public vcl::TMeter {
public:
    using TCustomMeter::DrawMeter;
    using vcl::TMeter::TMeter;
};

// Whether Want appears in Got in this order (other calls between them allowed).
::testing::AssertionResult InOrder(const std::vector<std::string>& Got, const std::vector<std::string>& Want)
{
    size_t at = 0;
    for (const std::string& w : Want) {
        while (at < Got.size() && Got[at] != w)
            ++at;
        if (at == Got.size()) return ::testing::AssertionFailure() << "missing or out of order: " << w;
        ++at;
    }
    return ::testing::AssertionSuccess();
}

std::vector<std::string> Texts(const orvtest::TRecordingCanvas& c)
{
    std::vector<std::string> out;
    for (const orvtest::TCanvasCall& call : c.CallsNamed("TextOut"))
        out.push_back(call.Text);
    return out;
}

TEST(MeterDrawing, DefaultMeterCallByCall)
{
    TDrawProbe m(nullptr);
    orvtest::TRecordingCanvas c(297, 209);
    ASSERT_TRUE(m.DrawMeter(c));
    const std::vector<std::string> got = c.Briefs();
    EXPECT_EQ(got.front(), "Rectangle 0 0 297 209");
    EXPECT_TRUE(InOrder(got,
                        {
                            "Arc -27 16 324 366 272 67 24 67",  // R 175 from Max to Min
                            "MoveTo 34 58",                     // the first short tick, 0.05
                            "LineTo 37 61",
                            "MoveTo 24 67",  // the long tick at 0
                            "LineTo 30 73",
                            "TextOut 32 76 '0.0'",
                            "TextOut 246 76 '1.0'",
                            "TextOut 145 127 'V'",
                            "Polygon (44,80)(27,70)(37,87)(41,84)(148,191)(148,191)(41,84)",
                        }));
    EXPECT_EQ(Texts(c), (std::vector<std::string>{"0.0", "0.2", "0.4", "0.6", "0.8", "1.0", "V"}));
    // 15 short ticks (every 0.05 but the long ones) and 6 long ones, in the scale colour.
    int ticks = 0;
    for (const orvtest::TCanvasCall& call : c.CallsNamed("LineTo"))
        ticks += call.PenColor == kNavy;
    EXPECT_EQ(ticks, 21);

    // From the housing on, every call.
    const std::vector<std::string> tail = {
        "Rectangle 0 0 9 209",
        "Rectangle 0 0 297 8",
        "Rectangle 287 0 297 209",
        "Rectangle 0 199 297 209",
        // The hub: a half disc, joined to the bottom rim, and the inner edges around it.
        "Pie 124 167 172 215 297 191 0 191",
        "Rectangle 124 191 172 199",
        "MoveTo 171 191",
        "LineTo 171 199",
        "LineTo 287 199",
        "LineTo 287 8",
        "LineTo 9 8",
        "LineTo 9 199",
        "LineTo 124 199",
        "LineTo 124 190",
        "Arc 124 167 172 215 297 191 0 191",
        "Arc 124 167 172 215 172 191 172 167",
        // The lamps.
        "Rectangle 18 16 28 26",
        "MoveTo 19 25",
        "LineTo 27 25",
        "LineTo 27 16",
        "MoveTo 20 24",
        "LineTo 26 24",
        "LineTo 26 17",
        "MoveTo 19 24",
        "LineTo 19 17",
        "LineTo 27 17",
        "Rectangle 269 16 279 26",
        "MoveTo 270 25",
        "LineTo 278 25",
        "LineTo 278 16",
        "MoveTo 271 24",
        "LineTo 277 24",
        "LineTo 277 17",
        "MoveTo 270 24",
        "LineTo 270 17",
        "LineTo 278 17",
        // The raised frame: highlight, then shadow.
        "MoveTo 0 208",
        "LineTo 0 0",
        "LineTo 296 0",
        "LineTo 296 208",
        "LineTo 0 208"};
    ASSERT_GE(got.size(), tail.size());
    EXPECT_EQ(std::vector<std::string>(got.end() - tail.size(), got.end()), tail);
    const std::vector<orvtest::TCanvasCall> frame(c.Calls.end() - 5, c.Calls.end());
    EXPECT_EQ(frame[2].PenColor, kWhite);
    EXPECT_EQ(frame[3].PenColor, kGray);
}

TEST(MeterDrawing, ShadowAndSecondaryNeedleComeFirst)
{
    TDrawProbe m(nullptr);
    m.NeedleLayout()->SetShadowDx(3);
    m.NeedleLayout()->SetShadowColor(kLime);
    m.NeedleLayoutSec()->SetVisible(true);
    m.NeedleLayoutSec()->SetColorBody(kRed);
    m.SetValueSec(1);
    orvtest::TRecordingCanvas c(297, 209);
    ASSERT_TRUE(m.DrawMeter(c));
    const std::vector<orvtest::TCanvasCall> polygons = c.CallsNamed("Polygon");
    ASSERT_EQ(polygons.size(), 3u);
    // The secondary needle at Max (tip (269, 70)), then the main needle's shadow, then the needle.
    EXPECT_EQ(polygons[0].Brief(), "Polygon (259,87)(269,70)(252,80)(255,84)(148,191)(148,191)(255,84)");
    EXPECT_EQ(polygons[0].BrushColor, kRed);
    EXPECT_EQ(polygons[1].Brief(), "Polygon (41,80)(24,70)(34,87)(38,84)(145,191)(145,191)(38,84)");
    EXPECT_EQ(polygons[1].PenColor, kLime);
    EXPECT_EQ(polygons[1].BrushColor, kLime);
    EXPECT_EQ(polygons[2].Brief(), "Polygon (44,80)(27,70)(37,87)(41,84)(148,191)(148,191)(41,84)");
    EXPECT_EQ(polygons[2].PenColor, kBlack);
    EXPECT_EQ(polygons[2].BrushColor, kSilver);
}

// A range that cannot be laid out (stored while loading, or too wide for a double) leaves the
// scale and the needles out; the rest is drawn.
TEST(MeterDrawing, RangeThatCannotBeLaidOut)
{
    struct TCase {
        const char* What;
        std::function<void(TCustomMeter&)> Setup;
    } cases[] = {
        {"equal ends stored", [](TCustomMeter& m) { m.SetLoading(true), m.SetMeterMaxValue(0); }},
        {"reversed ends stored", [](TCustomMeter& m) { m.SetLoading(true), m.SetMeterMaxValue(-5); }},
        {"a span beyond the doubles",
         [](TCustomMeter& m) { m.SetMeterMinValue(-DBL_MAX), m.SetMeterMaxValue(DBL_MAX); }},
    };
    for (const TCase& k : cases) {
        SCOPED_TRACE(k.What);
        TDrawProbe m(nullptr);
        k.Setup(m);
        orvtest::TRecordingCanvas c(297, 209);
        ASSERT_TRUE(m.DrawMeter(c));
        EXPECT_TRUE(c.CallsNamed("Polygon").empty());
        EXPECT_EQ(c.CallsNamed("Arc").size(), 2u);  // the hub's only
        EXPECT_EQ(Texts(c), std::vector<std::string>{"V"});
        EXPECT_EQ(c.Briefs().back(), "LineTo 0 208");
    }
}

// Rims and hub sizes at the ends of their range: the geometry is worked in 64 bits and each
// coordinate saturated where it reaches the canvas (no overflow), and the scale still fits
// the height bound: R = 209 - 10 - 8 - 16 = 175 whatever the side rims say.
TEST(MeterDrawing, ExtremeRimsSaturateTheirCoordinates)
{
    TDrawProbe m(nullptr);
    m.SetRimSide(INT32_MIN);
    m.SetAnchorSize(INT32_MAX);
    orvtest::TRecordingCanvas c(297, 209);
    ASSERT_TRUE(m.DrawMeter(c));
    const std::vector<std::string> got = c.Briefs();
    EXPECT_TRUE(InOrder(got,
                        {
                            "Arc -27 16 324 366 272 67 24 67",
                            "Rectangle 0 0 -2147483648 209",  // RS - 1
                            "Rectangle 0 0 297 8",
                            "Rectangle 2147483647 0 297 209",                                   // W - RS
                            "Pie -2147483499 -2147483456 2147483647 2147483647 297 191 0 191",  // 148 - AS, 191 - AS
                        }));
    // The same on a real bitmap of each edition, which clips what lies outside.
    for (const orvtest::TControlEdition& edition : orvtest::ControlEditions()) {
        orvtest::TPlaced<TCustomMeter> p = Editions::Place(edition, 297, 209);
        p->SetColorCover(kCover);
        p->SetRimSide(INT32_MIN);
        p->SetAnchorSize(INT32_MAX);
        // The hub's half disc covers the whole dial above the centre; the lamps lie far outside.
        EXPECT_TRUE(HasPixels(p->Picture(), {{148, 100, kCover}, {22, 20, kCover}, {0, 0, 0xFFFFFF}}));
    }
}

TEST(MeterDrawing, TooSmallForTheScaleRecordsNothing)
{
    TDrawProbe m(nullptr);
    m.SetBounds(0, 0, 297, 34);
    orvtest::TRecordingCanvas c(297, 34);
    EXPECT_FALSE(m.DrawMeter(c));
    EXPECT_TRUE(c.Calls.empty());
}

// ---------------------------------------------------------------------------------------
// Golden pictures: one file per case, the same for both editions.

struct TGoldenCase {
    const char* Name;
    std::function<void(TCustomMeter&)> Setup;
};

std::vector<TGoldenCase> GoldenCases()
{
    auto layout = [](TMeterLayout l) {
        return [l](TCustomMeter& m) {
            m.SetMeterLayout(l);
            m.SetValue(0.35);
        };
    };
    return {
        {"circ90", layout(mlCirc90)},
        {"circ120", layout(mlCirc120)},
        {"circ180", layout(mlCirc180)},
        {"circ270", layout(mlCirc270)},
        {"circ300", layout(mlCirc300)},
        {"circ360", layout(mlCirc360)},
        {"needles",
         [](TCustomMeter& m) {
             TNeedleLayout thick;
             thick.SetColorBody(0x40C0FF);
             thick.SetColorOutline(0x004080);
             thick.SetHeadSize(16);
             thick.SetThickness(6);
             thick.SetHeadAngle(60);
             thick.SetHeadMidLeng(12);
             thick.SetShadowDx(-4);
             thick.SetShadowDy(-3);
             thick.SetShadowColor(0xA0A0A0);
             thick.SetVisible(true);
             m.SetNeedleLayout(&thick);
             m.NeedleLayoutSec()->SetVisible(true);
             m.NeedleLayoutSec()->SetColorBody(0x0000FF);
             m.SetValueSec(0.8);
             m.SetValue(0.3);
         }},
        {"zones",
         [](TCustomMeter& m) {
             m.SetThresholdHigh(0.8);
             m.SetThresholdLow(0.25);
             m.SetScaleBkWidth(30);
             m.SetScaleBkVisible(true);
             m.SetValue(0.9);
         }},
        {"uncovered_circ90",
         [](TCustomMeter& m) {
             m.SetAnchorCovered(false);
             m.SetValue(0.6);
         }},
        {"uncovered_circ360",
         [](TCustomMeter& m) {
             m.SetMeterLayout(mlCirc360);
             m.SetAnchorCovered(false);
             m.SetValue(0.6);
         }},
        {"scale_circ270",
         [](TCustomMeter& m) {
             m.SetMeterLayout(mlCirc270);
             m.SetMeterMinValue(-50);
             m.SetMeterMaxValue(150);
             m.SetMeterNrTicks(8);
             m.SetMeterDecPlaces(0);
             m.SetMeterShortTicks(false);
             m.SetMeterScaleLine(false);
             m.SetThresholdHigh(100);
             m.SetCaption("kPa");
             m.SetValue(120);
         }},
        {"rims_circ180",
         [](TCustomMeter& m) {
             m.SetMeterLayout(mlCirc180);
             m.SetRimTop(20);
             m.SetRimSide(30);
             m.SetRimBottom(4);
             m.SetAnchorSize(12);
             m.SetFrameStyle(fsEmbossed);
             m.SetValue(1);
         }},
    };
}

TEST_P(MeterPaint, MatchesTheGoldenPictures)
{
    for (const TGoldenCase& k : GoldenCases()) {
        SCOPED_TRACE(k.Name);
        orvtest::TPlaced<TCustomMeter> p = Place();
        k.Setup(*p);
        EXPECT_TRUE(orvtest::MatchesGolden(*orvtest::Snapshot(*p), std::string("meter/") + k.Name));
    }
}

}  // namespace
}  // namespace orv
