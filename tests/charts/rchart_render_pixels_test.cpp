// The data area's pixels in both editions: hand-worked pixels for the simple kinds, a
// golden picture of every kind and of the text labels, one picture for both editions. The chart is 120 x 120 with rims
// of 10 and the range 0..100, so the world point (x, y) is the pixel (x, 100 - y) of the 101 x 101 data picture; the
// frame of the data area runs along rows and columns 0 and 100.
#include <gtest/gtest.h>

#include <memory>

#include "tests/charts/rchart_testutil.h"
#include "tests/golden_testutil.h"

namespace orv::test {
namespace {

class ChartRenderPixels : public ::testing::TestWithParam<TChartEdition> {
protected:
    void SetUp() override
    {
        holder = MakeChart(GetParam());
        TCustomRChart& c = *holder.Chart;
        c.SetAutoRedraw(false);
        c.SetLRim(10);
        c.SetRRim(10);
        c.SetTRim(10);
        c.SetBRim(10);
        c.SetBounds(0, 0, 120, 120);
        c.SetRange(0, 0, 100, 100);
        picture = c.WidgetSet().NewBitmap();
        picture->SetSize(101, 101);
    }
    TCustomRChart& Chart() { return *holder.Chart; }
    const TBitmap& Render()
    {
        Chart().ConstructDataBmp(picture->Canvas(), 0, 0, false, Chart().GetFirstItemLL());
        return *picture;
    }
    TColor At(int32_t X, int32_t Y) const { return TColor(picture->Surface().Row(Y)[X] & 0xFFFFFF); }

    TChartHolder holder;
    std::unique_ptr<TBitmap> picture;
};

// Pixels hold 0xRRGGBB; TColor is 0xBBGGRR.
constexpr TColor kRgbRed = 0xFF0000, kRgbBlue = 0x0000FF, kRgbWhite = 0xFFFFFF, kRgbBlack = 0;

TEST_P(ChartRenderPixels, ARectangleCoversBothCornerPixels)
{
    Chart().SetDataColor(clBlue);
    Chart().SetFillColor(clRed);
    Chart().Rectangle(1, 99, 3, 97);  // pixels (1, 1) .. (3, 3)
    Render();
    const struct {
        int32_t X, Y;
        TColor Rgb;
    } rows[] = {
        {1, 1, kRgbBlue},
        {3, 1, kRgbBlue},
        {1, 3, kRgbBlue},
        {3, 3, kRgbBlue},
        {2, 2, kRgbRed},
        {4, 2, kRgbWhite},
        {2, 4, kRgbWhite},
        {4, 4, kRgbWhite},
        {0, 2, kRgbBlack},  // the frame
    };
    for (const auto& r : rows)
        EXPECT_EQ(At(r.X, r.Y), r.Rgb) << r.X << "," << r.Y;
}

TEST_P(ChartRenderPixels, LinesLeaveOutTheirEndButRelativeLinesSetIt)
{
    Chart().SetDataColor(clRed);
    Chart().Line(10, 50, 20, 50);     // row 50, columns 10..19
    Chart().MoveTo(30, 30);           // (30, 70)
    Chart().DrawToRelPix(5, 0);       // row 70, columns 30..35
    Chart().Rectangle(5, 20, 5, 20);  // the single pixel (5, 80)
    Render();
    EXPECT_EQ(At(9, 50), kRgbWhite);
    for (int32_t x = 10; x <= 19; ++x)
        EXPECT_EQ(At(x, 50), kRgbRed) << x;
    EXPECT_EQ(At(20, 50), kRgbWhite);
    for (int32_t x = 30; x <= 35; ++x)
        EXPECT_EQ(At(x, 70), kRgbRed) << x;
    EXPECT_EQ(At(36, 70), kRgbWhite);
    EXPECT_EQ(At(5, 80), kRgbRed);
    EXPECT_EQ(At(6, 80), kRgbWhite);
    EXPECT_EQ(At(5, 81), kRgbWhite);
}

// A beveled frame from world (10, 10) to (30, 40): its face fills columns 10..29 and rows
// 60..89; the first colour runs down the left edge from (10, 90) and along the top, the
// second up the right edge from (30, 60) and back along the bottom, each line leaving out
// its end pixel, which the next one starts on.
TEST_P(ChartRenderPixels, BeveledFrameEdgesByHand)
{
    constexpr TColor kRgbSilver = 0xC0C0C0, kRgbYellow = 0xFFFF00;
    const struct {
        TRFrameStyle Style;
        TColor LeftTop, RightBottom;
    } styles[] = {
        {rbLowered, kRgbBlue, kRgbYellow},
        {rbRaised, kRgbYellow, kRgbBlue},
    };
    for (const auto& st : styles) {
        SCOPED_TRACE(int(st.Style));
        while (Chart().GetLastItemLL() != nullptr)
            Chart().RemoveLastItem();
        Chart().SetFillColor(clSilver);
        Chart().RectFrame(10, 10, 30, 40, st.Style, clBlue, clYellow);
        Render();
        const struct {
            int32_t X, Y;
            TColor Rgb;
        } rows[] = {
            {10, 90, st.LeftTop},
            {10, 75, st.LeftTop},
            {10, 60, st.LeftTop},
            {20, 60, st.LeftTop},
            {30, 60, st.RightBottom},
            {30, 75, st.RightBottom},
            {30, 90, st.RightBottom},
            {20, 90, st.RightBottom},
            {11, 90, st.RightBottom},
            {20, 75, kRgbSilver},
            {29, 89, kRgbSilver},
            {31, 75, kRgbWhite},
            {20, 91, kRgbWhite},
            {9, 75, kRgbWhite},
            {20, 59, kRgbWhite},
        };
        for (const auto& r : rows)
            EXPECT_EQ(At(r.X, r.Y), r.Rgb) << r.X << "," << r.Y;
    }
}

// A line or rectangle on one pixel sets that pixel alone, whatever the pen's width.
TEST_P(ChartRenderPixels, APointItemSetsOnePixelWhateverThePenWidth)
{
    Chart().SetDataColor(clRed);
    Chart().SetLineWidth(5);
    Chart().Line(20, 80, 20, 80);       // pixel (20, 20)
    Chart().Rectangle(60, 40, 60, 40);  // pixel (60, 60)
    Render();
    for (const TPoint centre : {TPoint{20, 20}, TPoint{60, 60}})
        for (int32_t dy = -3; dy <= 3; ++dy)
            for (int32_t dx = -3; dx <= 3; ++dx)
                EXPECT_EQ(At(centre.X + dx, centre.Y + dy), dx == 0 && dy == 0 ? kRgbRed : kRgbWhite)
                    << centre.X + dx << "," << centre.Y + dy;
}

TEST_P(ChartRenderPixels, EveryKind)
{
    TCustomRChart& c = Chart();
    c.SetDataColor(clNavy);
    c.SetFillColor(clYellow);
    c.MoveTo(5, 95);
    for (int i = 0; i <= 30; ++i)
        c.DrawTo(5 + i, 95 - (i % 10) * 2);
    c.SetDataColor(clRed);
    c.MarkAt(45, 90, 8);
    c.MarkAt(55, 90, 16);
    c.MarkAt(65, 90, 3);
    c.SetDataColor(clGreen);
    c.Ellipse(85, 85, 10, 6);
    c.SetDataColor(clBlack);
    c.Arrow(10, 60, 35, 70, 8);
    c.FillTransparent = true;
    c.Arrow(40, 60, 40, 75, 6);
    c.FillTransparent = false;
    c.SetFillColor(clAqua);
    c.Bar3D(50, 55, 60, 75, 6, 45);
    c.Bar3D(75, 55, 85, 75, 6, 135);
    c.SetFillColor(clSilver);
    c.RectFrame(5, 30, 25, 45, rbRaised, clGray, clWhite);
    c.RectFrame(30, 30, 50, 45, rbEngraved, clGray, clWhite);
    c.SetDataColor(clPurple);
    c.SetLineWidth(3);
    c.Line(60, 35, 90, 45);
    c.SetLineWidth(1);
    c.SetPenStyle(psDot);
    c.Line(60, 30, 90, 40);
    c.SetPenStyle(psSolid);
    c.SetDataColor(clMaroon);
    c.Text(25, 15, 8, "Ab");
    c.MarkAt(60, 15, 'x');
    EXPECT_TRUE(orvtest::MatchesGolden(Render(), "rchartdata/kinds"));
}

TEST_P(ChartRenderPixels, TextLabels)
{
    TCustomRChart& c = Chart();
    struct {
        double X, Y;
        const char* Caption;
        TTxtLblMode Mode;
        TAlignment Alignment;
    } rows[] = {
        {25, 75, "box", tlBox, taCenter},
        {65, 75, "shadow", tlShadow, taCenter},
        {15, 40, "two\nlines", tlUnderline, taLeftJustify},
        {95, 20, "right", tlsimple, taRightJustify},
    };
    int32_t i = 1;
    for (const auto& r : rows) {
        TTextLabel& l = *c.TextLabels(i++);
        l.SetPosX(r.X);
        l.SetPosY(r.Y);
        l.SetCaption(r.Caption);
        l.SetMode(r.Mode);
        l.SetAlignment(r.Alignment);
        l.SetColorBkg(clYellow);
        l.SetColorBorder(clBlue);
    }
    c.TextLabels(4)->SetColorBkg(clAqua);
    EXPECT_TRUE(orvtest::MatchesGolden(Render(), "rchartdata/labels"));
}

INSTANTIATE_TEST_SUITE_P(Editions, ChartRenderPixels, ::testing::Values(ceVcl, ceClx), ChartEditionName);

}  // namespace
}  // namespace orv::test
