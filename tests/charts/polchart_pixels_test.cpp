// The polar chart's pixels in both editions: hand-worked pixels of the simple item kinds,
// golden pictures of the grid, of every kind in colour and in black and white, of the
// text labels and of a whole paint with shadow and crosshairs, one picture for both
// editions. The chart keeps its start size 240 x 160 and range 0..1: radius r at angle a
// (degrees, clockwise from 3 o'clock) is the pixel (120 + 80 r cos a, 80 + 80 r sin a).
#include <gtest/gtest.h>

#include <memory>

#include "tests/charts/polchart_testutil.h"
#include "tests/golden_testutil.h"

namespace orv::test {
namespace {

using P = TCustomPolChart;

// One expected pixel: column, row and colour; Expect names the column and row when the picture
// differs.
struct TPixelCase {
    int32_t X, Y;
    TColor Color;
};

// The chart only records items when a drawing method is called; Render then replays them into the
// fixture's own picture. A test therefore sets properties, adds items, calls Render and only then
// compares.
class PolPixels : public ::testing::TestWithParam<TPolEdition> {
protected:
    void SetUp() override
    {
        // With redrawing off, the setters and item calls of a test do not paint the chart on the
        // way.
        chart.SetAutoRedraw(false);
        picture = chart.WidgetSet().NewBitmap();
        // One pixel more than the chart each way, like the chart's own data picture: the outer
        // circle reaches row 80 + 80 = 160, which a height of 160 would cut off.
        picture->SetSize(241, 161);
    }
    // Takes away the grid and both scales, so that a pixel no item touches can be expected white.
    void Bare()
    {
        chart.SetGridStyleAngular(P::gsAngNone);
        chart.SetGridStyleRadial(P::gsRadNone);
        chart.SetLabelModeAngular(P::almNone);
        chart.SetLabelModeRadial(P::rlmNone);
    }
    // InitGraf lays the empty area down again and the pass starts at the first item, so a second
    // call shows nothing of the first. The result refers to the one shared picture, which the next
    // call overwrites.
    const TBitmap& Render(bool BlackWhite = false)
    {
        chart.InitGraf(picture->Canvas(), 0, 0);
        chart.ConstructDataBmp(picture->Canvas(), 0, 0, BlackWhite, chart.GetFirstItemLL());
        return *picture;
    }
    // Checks the picture as the last Render left it; End is one past the last case, and a mismatch
    // does not stop the loop.
    void Expect(const TPixelCase* Begin, const TPixelCase* End)
    {
        for (const TPixelCase* c = Begin; c != End; ++c)
            EXPECT_EQ(PixelAt(*picture, c->X, c->Y), Rgb(c->Color)) << c->X << ", " << c->Y;
    }
    // Items of every kind, spread over the chart.
    void AllKinds()
    {
        P& c = chart;
        c.SetDataColor(clBlue);
        c.MoveTo(0.9, 200);
        // Fifteen points whose radius shrinks from 0.9 at 200 degrees to 0.9 - 140 / 400 = 0.55 at
        // 340. The first one repeats the MoveTo position.
        for (int a = 200; a <= 340; a += 10)
            c.DrawTo(0.9 - (a - 200) / 400.0, a);
        c.SetDataColor(clRed);
        c.SetFillColor(clYellow);
        c.Rectangle(0.5, 20, 0.8, 40);
        // An item keeps the fill setting in force when it was added, so the flag is on for this
        // one rectangle and off again before the frames.
        c.FillTransparent = true;
        c.SetDataColor(clGreen);
        c.Rectangle(0.3, 100, 0.6, 130);
        c.FillTransparent = false;
        c.SetFillColor(clSilver);
        c.RectFrame(0.4, 140, 0.7, 170, P::rbLowered, clGray, clWhite);
        c.RectFrame(0.25, 250, 0.75, 215, P::rbEmbossed, clGray, clWhite);
        c.SetDataColor(clPurple);
        c.SetFillColor(clAqua);
        c.PoleCircle(0.15);
        c.SetDataColor(clMaroon);
        c.SetLineWidth(3);
        c.Line(0.95, 10, 0.6, 350);
        // Width and style stay in force for later items: the width returns to 1 before the dotted
        // line, the style to solid before the marks.
        c.SetLineWidth(1);
        c.SetPenStyle(psDot);
        c.Line(0.2, 250, 0.5, 290);
        c.SetPenStyle(psSolid);
        c.SetDataColor(clNavy);
        c.MarkAt(0.9, 60, 16);
        c.MarkAt(0.9, 75, 3);
        c.MarkAt(0.9, 90, 'x');
        c.Text(0.7, 300, 8, "Ab");
        c.MoveTo(0, 0);
        // These two count in pixels from the pen, which MoveTo has put on the pole: column 120 -
        // 60 = 60, then on to column 80.
        c.MoveToRelPix(-60, 30);
        c.DrawToRelPix(20, 10);
    }

    // The holder must be declared before the reference into it, because members are initialised in
    // declaration order.
    TPolHolder holder = MakePolChart(GetParam());
    P& chart = *holder.Chart;
    std::unique_ptr<TBitmap> picture;
};

TEST_P(PolPixels, SimpleKindsByHand)
{
    Bare();
    chart.SetDataColor(clBlue);
    chart.SetFillColor(clRed);
    // Equal radii still span a box here, columns 120..160 and rows 80..120, with both border lines
    // included.
    chart.Rectangle(0.5, 0, 0.5, 90);  // (160, 80) and (120, 120)
    chart.SetDataColor(clGreen);
    chart.Rectangle(0.25, 180, 0.25, 180);  // one pixel: (100, 80)
    chart.SetDataColor(clMaroon);
    chart.MoveTo(0.5, 270);     // (120, 40)
    chart.DrawToRelPix(10, 0);  // 11 pixels, both ends
    chart.PoleCircle(0);        // a one-pixel box at the pole
    // Items are drawn in the order they were added, so later ones win where they overlap. The
    // white neighbours, such as 99 and 101 beside the single pixel at 100, prove that nothing is a
    // pixel too wide.
    const TPixelCase cases[] = {
        {120, 80, clMaroon},  // the pole circle over the rectangle's corner
        {160, 80, clBlue},   {160, 120, clBlue},  {120, 120, clBlue}, {140, 100, clRed},  {161, 100, clWhite},
        {140, 121, clWhite}, {100, 80, clGreen},  {99, 80, clWhite},  {101, 80, clWhite}, {100, 79, clWhite},
        {120, 40, clMaroon}, {130, 40, clMaroon}, {131, 40, clWhite}, {119, 40, clWhite}, {121, 80, clBlue},
        {121, 81, clRed},    {0, 0, clBlack},  // the outline
        {239, 159, clBlack}, {239, 1, clBlack},   {238, 1, clWhite},
    };
    Render();
    Expect(std::begin(cases), std::end(cases));
}

TEST_P(PolPixels, TransparentRectangleAndALoweredFrame)
{
    Bare();
    chart.SetDataColor(clBlue);
    chart.FillTransparent = true;
    chart.Rectangle(0.25, 0, 0.25, 90);  // (140, 80) .. (120, 100), outline only
    chart.FillTransparent = false;
    chart.SetFillColor(clYellow);
    // Columns 120..160, rows 80..120 (y1 = 120 the bottom, y2 = 80 the top).
    chart.RectFrame(0.5, 0, 0.5, 90, P::rbLowered, clNavy, clLime);
    Render();
    // The first colour takes the left and top sides, the second the right and bottom. The two
    // shared corners are settled too: bottom left is navy, top right is lime.
    const TPixelCase frame[] = {
        {120, 120, clNavy},
        {120, 100, clNavy},
        {120, 80, clNavy},
        {140, 80, clNavy},
        {160, 80, clLime},
        {160, 100, clLime},
        {160, 120, clLime},
        {140, 120, clLime},
        {140, 100, clYellow},
        {130, 90, clYellow},
        {161, 100, clWhite},
        {140, 121, clWhite},
    };
    Expect(std::begin(frame), std::end(frame));

    // Without the frame the transparent rectangle keeps the area's white inside.
    chart.RemoveLastItem();
    // Removing the item changes only the list; the picture still shows the frame until it is
    // rendered again.
    Render();
    const TPixelCase rect[] = {{120, 80, clBlue}, {140, 100, clBlue}, {130, 90, clWhite}};
    Expect(std::begin(rect), std::end(rect));
}

TEST_P(PolPixels, Grid)
{
    EXPECT_TRUE(orvtest::MatchesGolden(Render(), "polchart/grid"));
}

TEST_P(PolPixels, GridVariants)
{
    chart.SetGridStyleRadial(P::gsRadBothMixed);
    chart.SetGridStyleAngular(P::gsAngSolid);
    chart.SetAngleBtwRays(45);
    chart.SetLabelModeAngular(P::almRadians);
    // The start value of 0 places would round the radians to whole numbers; with two, 45 degrees
    // reads 0.79.
    chart.SetDecPlacePhi(2);
    chart.SetLabelModeRadial(P::rlmVertRight);
    chart.SetCenterX(100);
    chart.SetMagFactor(0.8);
    chart.SetGridColor(clTeal);
    chart.SetScaleColor(clMaroon);
    // A TColor holds red in its lowest byte, so this is red 255, green 248, blue 224.
    chart.SetChartColor(TColor(0xE0F8FF));
    EXPECT_TRUE(orvtest::MatchesGolden(Render(), "polchart/gridvariants"));
}

TEST_P(PolPixels, EveryKind)
{
    AllKinds();
    EXPECT_TRUE(orvtest::MatchesGolden(Render(), "polchart/kinds"));
}

TEST_P(PolPixels, EveryKindInBlackAndWhite)
{
    AllKinds();
    // AllKinds adds no text label, so one is set up here. Labels start attached to the data, which
    // puts this one at radius 0.5 and 215 degrees, pixel (87, 57).
    chart.TextLabel(1)->SetCaption("bw");
    chart.TextLabel(1)->SetMode(P::tlShadow);
    chart.TextLabel(1)->SetColorBkg(clYellow);
    chart.TextLabel(1)->SetPosRad(0.5);
    chart.TextLabel(1)->SetPosPhi(215);
    EXPECT_TRUE(orvtest::MatchesGolden(Render(true), "polchart/kinds-bw"));
}

TEST_P(PolPixels, TextLabels)
{
    Bare();
    struct {
        double Rad, Phi;
        const char* Caption;
        P::TpcTxtLblMode Mode;
        TAlignment Alignment;
        bool Attached;
    } rows[] = {
        {0.6, 225, "box", P::tlBox, taCenter, true},
        {0.6, 315, "shadow", P::tlShadow, taCenter, true},
        {0.5, 135, "ab\nc", P::tlUnderline, taLeftJustify, true},
        {230, 150, "right", P::tlsimple, taRightJustify, false},
    };
    // Labels are numbered from 1; index 0 yields a null pointer, which the loop would dereference.
    int32_t i = 1;
    for (const auto& r : rows) {
        TpcTextLabel& l = *chart.TextLabel(i++);
        l.SetAttachToData(r.Attached);
        l.SetPosRad(r.Rad);
        l.SetPosPhi(r.Phi);
        l.SetCaption(r.Caption);
        l.SetMode(r.Mode);
        l.SetAlignment(r.Alignment);
        l.SetColorBkg(clYellow);
        l.SetColorBorder(clBlue);
    }
    // Set after the loop, which has just given all four labels a yellow background.
    chart.TextLabel(4)->SetColorBkg(clAqua);
    EXPECT_TRUE(orvtest::MatchesGolden(Render(), "polchart/labels"));
}

TEST_P(PolPixels, APaintWithShadowAndCrossHairs)
{
    chart.SetShadowWidth(6);
    chart.SetShadowStyle(P::ssBox);
    chart.SetWindColor(clSilver);
    chart.SetShadowColor(clGray);
    chart.SetShadowBakColor(clSilver);
    chart.SetDataColor(clRed);
    chart.MoveTo(0, 0);
    // Two full turns while the radius grows evenly from 0 to 1. The divisor must be a double:
    // integer division would keep the radius at 0 up to the last point.
    for (int a = 0; a <= 720; a += 5)
        chart.DrawTo(a / 720.0, a);
    chart.CrossHairSetup(1, clBlue, P::chOrtho, psSolid, 1);
    chart.CrossHairSetPos(1, 0.6, 30);
    chart.CrossHairSetup(2, clGreen, P::chPolar, psDash, 1);
    chart.CrossHairSetPos(2, 0.4, 150);
    // Redrawing is off, so the paint has to be asked for. The comparison takes the control's
    // picture, since the crosshairs are not part of the data picture that Render produces.
    chart.Repaint();
    EXPECT_TRUE(orvtest::MatchesGolden(chart.Picture(), "polchart/paint"));
}

INSTANTIATE_TEST_SUITE_P(Editions, PolPixels, ::testing::Values(peVcl, peClx), PolEditionName);

}  // namespace
}  // namespace orv::test
