// The polar chart on a form of each edition: the chart area with its outline, the shadow
// and the surround, and the same picture in both.
#include "orvikon/editions/vcl/polchart.h"

#include <gtest/gtest.h>

#include "orvikon/editions/clx/qpolchart.h"

#include "tests/control_editions_testutil.h"

namespace orv::test {
namespace {

using Editions = orvtest::TControlEditions<TCustomPolChart, vcl::TPolChart, clx::TPolChart>;

struct PolChartEditions : ::testing::TestWithParam<orvtest::TControlEdition> {};
INSTANTIATE_TEST_SUITE_P(, PolChartEditions, ::testing::ValuesIn(orvtest::ControlEditions()),
                         orvtest::ControlEditionName);

TEST_P(PolChartEditions, ChartAreaAndSurround)
{
    orvtest::TPlaced<TCustomPolChart> p = Editions::Place(GetParam(), 60, 40);
    p->SetWindColor(clBlue);
    p->SetChartColor(clYellow);
    p->SetShadowWidth(5);  // chart area 55 x 35, its picture 56 x 36
    p->SetShadowColor(clRed);
    p->SetShadowBakColor(clLime);
    std::unique_ptr<TBitmap> shot = orvtest::Snapshot(*p);
    TCanvas& c = shot->Canvas();
    // The area's outline runs along columns 0 and 54 and rows 0 and 34; the picture's own
    // frame adds column 55 and row 35; the shadow lies right of and below it.
    const struct {
        int32_t X, Y;
        TColor Color;
    } cases[] = {
        {0, 0, clBlack},
        {1, 1, clYellow},
        {53, 33, clYellow},
        {54, 20, clBlack},
        {55, 35, clBlack},
        {56, 10, clRed},
        {10, 36, clRed},
        {59, 39, clRed},
        {58, 1, clLime},
        {1, 38, clLime},
    };
    for (const auto& t : cases)
        EXPECT_EQ(c.Pixel(t.X, t.Y), t.Color) << t.X << "," << t.Y;
    EXPECT_EQ(p->DataBitmap().Width(), 56);
    EXPECT_EQ(p->DataBitmap().Height(), 36);
}

TEST(PolChartBothEditions, SamePicture)
{
    EXPECT_TRUE(Editions::SameInBothEditions(120, 90, [](TCustomPolChart& c) {
        c.SetWindColor(clGray);
        c.SetChartColor(clCream);
        c.SetShadowWidth(7);
        // The editions' system colours differ; the drawing must not.
        c.SetShadowColor(clNavy);
        c.SetShadowBakColor(clSilver);
    }));
}

}  // namespace
}  // namespace orv::test
