// The polar chart's properties in both editions: start values, the setters' limits and
// corrections, the ray table, the repaint rule, the sub-objects and CenterChart.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tests/charts/polchart_testutil.h"

namespace orv::test {
namespace {

using C = TCustomPolChart;

// The chart and the paint counter are references into the holder, which must therefore be declared
// first. Redrawing stays on, as a new chart has it, so tests that count paints set the counter to
// 0 after their preparations.
class PolChartProps : public ::testing::TestWithParam<TPolEdition> {
protected:
    TPolHolder h = MakePolChart(GetParam());
    C& c = *h.Chart;
    int& paints = *h.Paints;
};
INSTANTIATE_TEST_SUITE_P(Editions, PolChartProps, ::testing::Values(peVcl, peClx), PolEditionName);

TEST_P(PolChartProps, StartValues)
{
    EXPECT_EQ(c.Width(), 240);
    EXPECT_EQ(c.Height(), 160);
    EXPECT_TRUE(c.AutoRedraw());
    EXPECT_EQ(c.CenterX(), 120);
    EXPECT_EQ(c.CenterY(), 80);
    EXPECT_EQ(c.DecPlaceRad(), 2);
    EXPECT_EQ(c.DecPlacePhi(), 0);
    EXPECT_EQ(c.GridStyleAngular(), C::gsAngDots);
    EXPECT_EQ(c.GridStyleRadial(), C::gsRadBothDots);
    EXPECT_EQ(c.FillColor(), 0xC0C0C0);
    EXPECT_EQ(c.ChartColor(), 0xFFFFFF);
    EXPECT_EQ(c.LabelModeAngular(), C::almDegrees);
    EXPECT_EQ(c.LabelModeRadial(), C::rlmVertCenter);
    EXPECT_EQ(c.RangeLow(), 0);
    EXPECT_EQ(c.RangeHigh(), 1);
    EXPECT_EQ(c.AngleBtwRays(), 30);
    EXPECT_EQ(c.MagFactor(), 1);
    EXPECT_EQ(c.RotationDir(), C::rdClockwise);
    EXPECT_TRUE(c.UseDegrees());
    EXPECT_EQ(c.TextAlignment(), taCenter);
    EXPECT_EQ(c.TextBkColor(), 0xFFFFFF);
    EXPECT_FALSE(c.FillTransparent);
    // The editions' system colours: VCL $80000011 / $8000000F, CLX -3 / -2.
    if (GetParam() == peVcl) {
        // System colours have the top bit set and are negative as a TColor; the cast lets them be
        // compared with the unsigned hexadecimal form.
        EXPECT_EQ(static_cast<uint32_t>(c.ShadowColor()), 0x80000011u);
        EXPECT_EQ(static_cast<uint32_t>(c.ShadowBakColor()), 0x8000000Fu);
        EXPECT_EQ(static_cast<uint32_t>(c.WindColor()), 0x8000000Fu);
    } else {
        EXPECT_EQ(c.ShadowColor(), -3);
        EXPECT_EQ(c.ShadowBakColor(), -2);
        EXPECT_EQ(c.WindColor(), -2);
    }
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never
    // end.
    for (int k = 0; k <= 255; ++k)
        EXPECT_TRUE(c.GetClassVisib(static_cast<uint8_t>(k)));
    // An empty list is not without entries: it holds one of kind tkNone, so the count of that kind
    // starts at 1 while the real kinds start at 0.
    EXPECT_EQ(c.GetItemCount(C::tkNone), 1);
    for (int k = 1; k < static_cast<int>(C::kItemKinds); ++k)
        EXPECT_EQ(c.GetItemCount(static_cast<C::TpcItem>(k)), 0) << k;
    // Sub-objects with their start values.
    EXPECT_EQ(c.CrossHair(1)->Mode(), C::chOff);
    EXPECT_EQ(c.CrossHair(4)->LineWid(), 1);
    // Crosshairs are numbered 1 to 4 and labels 1 to 20. An index outside gives a null pointer, so
    // a caller with a computed index has to test the result.
    EXPECT_EQ(c.CrossHair(0), nullptr);
    EXPECT_EQ(c.CrossHair(5), nullptr);
    EXPECT_EQ(c.TextLabel(20)->ShadowDx(), 3);
    EXPECT_EQ(c.TextLabel(1)->ColorShadow(), 0x808080);
    EXPECT_TRUE(c.TextLabel(1)->AttachToData());
    EXPECT_EQ(c.TextLabel(1)->Font()->Name(), c.Font()->Name());
    EXPECT_EQ(c.TextLabel(0), nullptr);
    EXPECT_EQ(c.TextLabel(21), nullptr);
}

// A setter's input and the value it stores.
struct TClampCase {
    // Set and Get are plain function pointers, which lambdas without captures convert to. Input
    // and result travel as double so that one table serves real, integer and byte properties; the
    // integers used here are exact in a double.
    const char* Name;
    void (*Set)(C&, double);
    double (*Get)(const C&);
    double In;
    double Stored;
};

// NaN must end at the lower limit, although it compares false with both limits and would slip
// through a simple pair of comparisons. The centre's limits come from the chart's size: from minus
// one side to twice the side, so -240..480 across and -160..320 down. Class 255 is not clamped to
// 254 but becomes 0.
const TClampCase kClampCases[] = {
    {"MagFactor 0", [](C& c, double v) { c.SetMagFactor(v); }, [](const C& c) { return c.MagFactor(); }, 0, 0.01},
    {"MagFactor 5000", [](C& c, double v) { c.SetMagFactor(v); }, [](const C& c) { return c.MagFactor(); }, 5000, 1000},
    {"MagFactor NaN", [](C& c, double v) { c.SetMagFactor(v); }, [](const C& c) { return c.MagFactor(); }, NAN, 0.01},
    {"DecPlaceRad -5",
     [](C& c, double v) { c.SetDecPlaceRad(int32_t(v)); },
     [](const C& c) { return double(c.DecPlaceRad()); },
     -5,
     -2},
    {"DecPlaceRad 13",
     [](C& c, double v) { c.SetDecPlaceRad(int32_t(v)); },
     [](const C& c) { return double(c.DecPlaceRad()); },
     13,
     12},
    {"DecPlacePhi 7",
     [](C& c, double v) { c.SetDecPlacePhi(int32_t(v)); },
     [](const C& c) { return double(c.DecPlacePhi()); },
     7,
     3},
    {"DecPlacePhi -1",
     [](C& c, double v) { c.SetDecPlacePhi(int32_t(v)); },
     [](const C& c) { return double(c.DecPlacePhi()); },
     -1,
     0},
    {"ShadowWidth -1",
     [](C& c, double v) { c.SetShadowWidth(int32_t(v)); },
     [](const C& c) { return double(c.ShadowWidth()); },
     -1,
     0},
    {"ShadowWidth 40",
     [](C& c, double v) { c.SetShadowWidth(int32_t(v)); },
     [](const C& c) { return double(c.ShadowWidth()); },
     40,
     32},
    {"CenterX 10000",
     [](C& c, double v) { c.SetCenterX(int32_t(v)); },
     [](const C& c) { return double(c.CenterX()); },
     10000,
     480},
    {"CenterX -1000",
     [](C& c, double v) { c.SetCenterX(int32_t(v)); },
     [](const C& c) { return double(c.CenterX()); },
     -1000,
     -240},
    {"CenterY 10000",
     [](C& c, double v) { c.SetCenterY(int32_t(v)); },
     [](const C& c) { return double(c.CenterY()); },
     10000,
     320},
    {"CenterY -161",
     [](C& c, double v) { c.SetCenterY(int32_t(v)); },
     [](const C& c) { return double(c.CenterY()); },
     -161,
     -160},
    {"AngleOffset 200",
     [](C& c, double v) { c.SetAngleOffset(v); },
     [](const C& c) { return c.AngleOffset(); },
     200,
     180},
    {"AngleOffset -500",
     [](C& c, double v) { c.SetAngleOffset(v); },
     [](const C& c) { return c.AngleOffset(); },
     -500,
     -180},
    {"ClassDefault 255",
     [](C& c, double v) { c.SetClassDefault(uint8_t(v)); },
     [](const C& c) { return double(c.ClassDefault()); },
     255,
     0},
    {"ClassDefault 254",
     [](C& c, double v) { c.SetClassDefault(uint8_t(v)); },
     [](const C& c) { return double(c.ClassDefault()); },
     254,
     254},
};

TEST_P(PolChartProps, SettersClampTheirValues)
{
    for (const TClampCase& t : kClampCases) {
        // A new chart for each case, so that no stored value can influence the limits or the
        // result of the next one.
        TPolHolder fresh = MakePolChart(GetParam());
        t.Set(*fresh.Chart, t.In);
        EXPECT_EQ(t.Get(*fresh.Chart), t.Stored) << t.Name;
    }
}

TEST_P(PolChartProps, AngleOffsetLimitFollowsTheUnit)
{
    c.SetUseDegrees(false);
    EXPECT_FALSE(c.UseDegrees());
    c.SetAngleOffset(200);
    // In radians the limit is pi instead of 180, so 200 is cut to pi.
    EXPECT_EQ(c.AngleOffset(), std::numbers::pi);
    // Switching the unit keeps the number; only the next assignment clamps.
    c.SetUseDegrees(true);
    c.SetAngleOffset(90);
    c.SetUseDegrees(false);
    // 90 was valid in degrees and is left alone, although it is far above pi now.
    EXPECT_EQ(c.AngleOffset(), 90);
}

TEST_P(PolChartProps, RangeBoundsAreKeptApart)
{
    c.SetRangeHigh(5);
    c.SetRangeLow(5);
    // The bound just assigned keeps its value and the other one gives way by 1. Equal bounds would
    // leave a range of zero to divide the scale by.
    EXPECT_EQ(c.RangeHigh(), 6);
    EXPECT_EQ(c.RangeLow(), 5);
    TPolHolder b = MakePolChart(GetParam());
    // Low 2 above High 1 is accepted here; only the next call makes the two equal, and then Low
    // moves down to 1.
    b.Chart->SetRangeLow(2);
    b.Chart->SetRangeHigh(2);
    EXPECT_EQ(b.Chart->RangeLow(), 1);
    EXPECT_EQ(b.Chart->RangeHigh(), 2);
    // A reversed axis is allowed.
    TPolHolder r = MakePolChart(GetParam());
    r.Chart->SetRangeLow(3);
    EXPECT_EQ(r.Chart->RangeLow(), 3);
    EXPECT_EQ(r.Chart->RangeHigh(), 1);
}

// From 2^53 on a step of 1 is below the spacing of doubles (16 at 1e17): the bound moves to
// the next double instead, and the scale stays finite (160 pixels over 16 units, halved).
TEST_P(PolChartProps, RangeBoundsAreKeptApartAtAnyMagnitude)
{
    c.SetRangeHigh(1e17);
    c.SetRangeLow(1e17);
    // Adding 1 to 1e17 gives 1e17 again, so a fixed step would leave the bounds equal.
    EXPECT_EQ(c.RangeHigh(), 1e17 + 16);
    EXPECT_EQ(c.ScaleX(), 5);
    // Now High is assigned the value of Low, so it is Low that moves, one double downwards.
    c.SetRangeHigh(1e17);
    EXPECT_EQ(c.RangeLow(), 1e17 - 16);
    EXPECT_EQ(c.ScaleX(), 5);
}

// All cases run on one chart, so the result must depend on the input alone. 105 lies 15 from both
// 90 and 120 and takes 90; 40 is 4 from 36 but 5 from 45. The INT32 limits demand a distance that
// does not overflow, as 360 - INT32_MIN would in 32 bits.
TEST_P(PolChartProps, RaySpacingSnapsToTheTable)
{
    // Nearest entry, the smaller on a tie.
    const std::pair<int32_t, int32_t> cases[] = {
        {0, 10},
        {11, 10},
        {13, 12},
        {16, 15},
        {40, 36},
        {75, 60},
        {100, 90},
        {105, 90},
        {150, 120},
        {270, 180},
        {1000, 360},
        {-50, 10},
        {INT32_MAX, 360},
        {INT32_MIN, 10},
    };
    for (auto [in, stored] : cases) {
        c.SetAngleBtwRays(in);
        EXPECT_EQ(c.AngleBtwRays(), stored) << in;
    }
}

TEST_P(PolChartProps, RotationDirectionIsTheSign)
{
    c.SetRotationDir(C::rdCounterCW);
    EXPECT_EQ(c.RotationDir(), C::rdCounterCW);
    int32_t x, y;
    c.R2M(1, 90, x, y);
    // The row is 80 - 80 = 0; clockwise, the same point would lie at row 160.
    EXPECT_EQ(y, 0);  // counter-clockwise: 90 degrees above the pole
    c.SetRotationDir(C::rdClockwise);
    EXPECT_EQ(c.RotationDir(), C::rdClockwise);
}

TEST_P(PolChartProps, RepaintRule)
{
    paints = 0;
    c.SetScaleColor(clRed);
    c.SetGridStyleRadial(C::gsRadOuterSolid);
    c.SetRangeHigh(4);
    c.SetAngleBtwRays(45);
    // One paint for each of the four setters, none saved up or doubled.
    EXPECT_EQ(paints, 4);
    // The current style never repaints.
    c.SetDataColor(clRed);
    c.SetFillColor(clBlue);
    c.SetPenStyle(psDot);
    c.SetLineWidth(3);
    c.SetDataTag(7);
    c.SetClassDefault(4);
    EXPECT_EQ(paints, 4);
    // The present centre does not repaint.
    c.SetCenterX(c.CenterX());
    c.SetCenterY(c.CenterY());
    EXPECT_EQ(paints, 4);
    c.SetCenterX(10);
    EXPECT_EQ(paints, 5);
    // Without AutoRedraw only a changed class visibility paints.
    c.SetAutoRedraw(false);
    c.SetChartColor(clYellow);
    c.SetMagFactor(2);
    // Class 3 is visible already, so this is no change and does not paint; hiding it below does,
    // even with redrawing off.
    c.SetClassVisib(3, true);
    EXPECT_EQ(paints, 5);
    c.SetClassVisib(3, false);
    EXPECT_EQ(paints, 6);
    EXPECT_FALSE(c.GetClassVisib(3));
    // A sub-object's change repaints by the rule.
    c.CrossHair(2)->SetColor(clRed);
    EXPECT_EQ(paints, 6);
    c.SetAutoRedraw(true);
    c.TextLabel(7)->SetCaption("x");
    c.CrossHair(2)->SetPosition(1, 2);
    // Two more than before: one for the caption, one for the position, whose radius and angle
    // count as a single change. Switching AutoRedraw on does not paint by itself.
    EXPECT_EQ(paints, 8);
}

TEST_P(PolChartProps, DesignModeRepaintsWithoutAutoRedraw)
{
    c.SetAutoRedraw(false);
    c.SetDesigning(true);
    // Cleared after the switch to design mode, so that only the colour change is counted.
    paints = 0;
    c.SetGridColor(clRed);
    EXPECT_EQ(paints, 1);
}

TEST_P(PolChartProps, SubObjectSettersCopy)
{
    TpcCrossHair other;
    other.SetPosition(2, 45);
    other.SetColor(clRed);
    other.SetMode(C::chPolar);
    other.SetLineType(psDash);
    other.SetLineWid(3);
    int changes = 0;
    // Attached after the source has been filled, so the counter would show only a change caused by
    // the copying itself.
    other.OnChange = [&](TObject*) { ++changes; };
    c.SetCrossHair(3, &other);
    const TpcCrossHair& own = *c.CrossHair(3);
    // The chart keeps its own crosshair object and takes over the values; the local source may go
    // out of scope afterwards.
    EXPECT_NE(&own, &other);
    EXPECT_EQ(own.PosRad(), 2);
    EXPECT_EQ(own.PosPhi(), 45);
    EXPECT_EQ(own.Color(), clRed);
    EXPECT_EQ(own.Mode(), C::chPolar);
    EXPECT_EQ(own.LineType(), psDash);
    EXPECT_EQ(own.LineWid(), 3);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(c.CrossHairPosRad(3), 2);
    EXPECT_EQ(c.CrossHairPosPhi(3), 45);
    // Reading the position by a wrong index gives 0 instead of failing, which cannot be told from
    // a real position of 0.
    EXPECT_EQ(c.CrossHairPosRad(9), 0);
    // The own OnChange stays: a change repaints the chart.
    paints = 0;
    // Had the copy taken the source's handler along, this change would reach the local counter and
    // the chart would not repaint.
    c.CrossHair(3)->SetLineWid(2);
    EXPECT_EQ(paints, 1);
    c.SetCrossHair(5, &other);  // ignored
    // A null source is ignored as well: the crosshair stays as it was, switched off.
    c.SetCrossHair(1, nullptr);
    EXPECT_EQ(c.CrossHair(1)->Mode(), C::chOff);

    TpcTextLabel label;
    label.SetCaption("peak");
    label.SetMode(C::tlBox);
    label.Font()->SetSize(17);
    label.SetShadowDy(-2);
    c.SetTextLabel(20, &label);
    EXPECT_EQ(c.TextLabel(20)->Caption(), "peak");
    EXPECT_EQ(c.TextLabel(20)->Mode(), C::tlBox);
    EXPECT_EQ(c.TextLabel(20)->Font()->Size(), 17);
    // The font is copied into the label's own font object. Sharing the pointer would leave the
    // chart with a dead font once the local label is destroyed.
    EXPECT_NE(c.TextLabel(20)->Font(), label.Font());
    EXPECT_EQ(c.TextLabel(20)->ShadowDy(), -2);
    c.SetTextLabel(21, &label);  // ignored
    c.SetTextLabel(0, &label);
}

TEST_P(PolChartProps, AddTextLabelTakesTheFirstFreeLabel)
{
    c.SetScaleColor(clGreen);
    c.SetChartColor(clYellow);
    paints = 0;
    // The last argument is the number of a label to use as template, 0 for none. Without one the
    // background comes from the chart colour and the border from the scale colour. The result is
    // the number of the label taken.
    EXPECT_EQ(c.AddTextLabel(1, 30, clRed, "a", 0), 1);
    const TpcTextLabel& a = *c.TextLabel(1);
    EXPECT_EQ(a.PosRad(), 1);
    EXPECT_EQ(a.PosPhi(), 30);
    EXPECT_EQ(a.Caption(), "a");
    EXPECT_EQ(a.Font()->Color(), clRed);
    EXPECT_EQ(a.Mode(), C::tlsimple);
    EXPECT_EQ(a.ColorBkg(), clYellow);
    EXPECT_EQ(a.ColorBorder(), clGreen);
    EXPECT_EQ(a.Alignment(), taCenter);
    // A template in use passes its settings on; a template that is off gives tlsimple.
    c.TextLabel(1)->SetMode(C::tlShadow);
    c.TextLabel(1)->SetAlignment(taLeftJustify);
    c.TextLabel(1)->SetTransparent(true);
    // The three changes to the template above went through the repaint rule, so the counter starts
    // again here; adding labels must leave it at 0.
    paints = 0;
    EXPECT_EQ(c.AddTextLabel(2, 60, clBlue, "b", 1), 2);
    EXPECT_EQ(c.TextLabel(2)->Mode(), C::tlShadow);
    EXPECT_EQ(c.TextLabel(2)->Alignment(), taLeftJustify);
    EXPECT_TRUE(c.TextLabel(2)->Transparent());
    // Label 9 is still off, so it counts as no template.
    EXPECT_EQ(c.AddTextLabel(2, 60, clBlue, "c", 9), 3);
    EXPECT_EQ(c.TextLabel(3)->Mode(), C::tlsimple);
    EXPECT_EQ(paints, 0);  // nothing drawn
    // A freed label is taken again; with all twenty in use the answer is 0.
    for (int i = 4; i <= 20; ++i)
        EXPECT_EQ(c.AddTextLabel(0, 0, clBlack, "n", 0), i);
    EXPECT_EQ(c.AddTextLabel(0, 0, clBlack, "full", 0), 0);
    // The failed call has not overwritten the last label.
    EXPECT_EQ(c.TextLabel(20)->Caption(), "n");
    // A label is free when its mode is tlOff; its old caption does not matter. The search returns
    // the lowest free number, here 5.
    c.TextLabel(5)->SetMode(C::tlOff);
    EXPECT_EQ(c.AddTextLabel(0, 0, clBlack, "again", 0), 5);
}

TEST_P(PolChartProps, ShowGrafMovesTheMarkOnlyWhenVisible)
{
    c.MoveTo(1, 0);
    c.DrawTo(1, 90);
    c.SetVisible(false);
    c.ShowGraf();
    // A hidden chart has drawn nothing, so the mark stays at the first item and a later show still
    // includes everything.
    EXPECT_EQ(c.DrawnUpTo(), c.GetFirstItemLL());
    c.SetVisible(true);
    c.ShowGraf();
    // After a visible show the mark rests on the empty entry behind the drawn items.
    EXPECT_EQ(c.DrawnUpTo()->ItemType, C::tkNone);
    c.MarkAt(1, 0, 3);
    // Adding an item does not move the mark: it now points at the new item, which is where a pass
    // over new items only has to begin.
    EXPECT_EQ(c.DrawnUpTo(), c.GetLastItemLL());
    c.ShowGrafNewOnly();
    EXPECT_EQ(c.DrawnUpTo()->ItemType, C::tkNone);
    // Without AutoRedraw the show paints.
    c.SetAutoRedraw(false);
    paints = 0;
    c.ShowGraf();
    EXPECT_EQ(paints, 1);
}

TEST_P(PolChartProps, DataPictureFollowsSizeAndShadow)
{
    EXPECT_EQ(c.DataBitmap().Width(), 241);
    EXPECT_EQ(c.DataBitmap().Height(), 161);
    c.SetShadowWidth(12);
    // The picture is one pixel larger than the area left by the shadow: 240 - 12 + 1 = 229 and 160
    // - 12 + 1 = 149.
    EXPECT_EQ(c.DataBitmap().Width(), 229);
    EXPECT_EQ(c.DataBitmap().Height(), 149);
    // Smaller than the shadow: no picture; far wider: the picture's side limit.
    c.SetBounds(0, 0, 5, 40000);
    c.ShowGraf();
    EXPECT_EQ(c.DataBitmap().Width(), 0);
    EXPECT_EQ(c.DataBitmap().Height(), TControl::MaxPictureSide);
}

// A plain TEST, because the function is called on the class and needs no chart of either edition.
TEST(PolChartText, SpecialNumberTexts)
{
    // Values halfway between two texts are exact in binary and go to the even digit: -1.25 gives
    // -1.2 and 2.5 gives 2. Decimals of -1 and -2 choose exponents of two and four digits; 1e150
    // needs three, so the short form answers with asterisks.
    const struct {
        double X;
        int32_t Decimals;
        const char* Text;
    } cases[] = {
        {0.2, 2, "0.20"},
        {-1.25, 1, "-1.2"},
        {2.5, 0, "2"},
        {1234.5, 0, "1234"},
        // The exponent forms keep Str's sign position.
        {0.1, -1, " 1.0E-01"},
        {-250, -1, "-2.5E+02"},
        {1e150, -1, "********"},
        {0.1, -2, " 1.0E-0001"},
    };
    for (const auto& t : cases)
        EXPECT_EQ(C::RCSpecStrf(t.X, 1, t.Decimals), t.Text) << t.X << " " << t.Decimals;
}

TEST_P(PolChartProps, CenterChartPlacesThePole)
{
    c.SetShadowWidth(10);
    // Moved away first, so that the expected 115 can only come from CenterChart.
    c.SetCenterX(0);
    c.CenterChart();
    EXPECT_EQ(c.CenterX(), 115);  // (240 - 10) div 2
    EXPECT_EQ(c.CenterY(), 75);   // (160 - 10) div 2
    // Side labels shift the pole by half of (w div 5 - label width).
    const int32_t tw = c.Canvas().TextWidth("1.00");
    c.SetLabelModeRadial(C::rlmVertLeft);
    c.CenterChart();
    // 46 is (240 - 10) div 5. A label 24 pixels wide would put the pole at 11 + 115 = 126.
    EXPECT_EQ(c.CenterX(), (46 - tw) / 2 + 115);
    c.SetLabelModeRadial(C::rlmVertRight);
    c.CenterChart();
    // The mirror image of the left case: the same 24 pixels give -11 + 115 = 104. Division
    // truncates towards zero, so an odd difference also shifts equally far both ways.
    EXPECT_EQ(c.CenterX(), (tw - 46) / 2 + 115);
}

}  // namespace
}  // namespace orv::test
