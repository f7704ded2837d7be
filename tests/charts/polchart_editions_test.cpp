// The polar chart on a form of each edition: the picture so far (the control in WindColor,
// the chart area plus one pixel each way in ChartColor) and the same picture in both.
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
    std::unique_ptr<TBitmap> shot = orvtest::Snapshot(*p);
    TCanvas& c = shot->Canvas();
    const struct {
        int32_t X, Y;
        TColor Color;
    } cases[] = {
        {0, 0, clYellow},
        {55, 35, clYellow},
        {56, 10, clBlue},
        {10, 36, clBlue},
        {59, 39, clBlue},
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
    }));
}

}  // namespace
}  // namespace orv::test
