// The chart placed on a shown form of each edition: both paint the same picture, and the CLX
// chart is a Qt widget of its own whose grab shows that picture.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "orvikon/backends/clx/host.h"

#include "tests/charts/rchart_testutil.h"
#include "tests/control_editions_testutil.h"

namespace orv::test {
namespace {

using Editions = orvtest::TControlEditions<TCustomRChart, vcl::TRChart, clx::TRChart>;

TEST(ChartEditions, BothEditionsPaintTheSameBackground)
{
    EXPECT_TRUE(Editions::SameInBothEditions(200, 120, [](TCustomRChart& c) {
        c.SetWindColor(clTeal);
        c.SetChartColor(clYellow);
        c.SetShadowWidth(3);
        // The editions' system colours of the shadow differ.
        c.SetShadowColor(clNavy);
        c.SetShadowBakColor(clLime);
    }));
}

TEST(ChartEditions, TheClxChartIsAQtWidget)
{
    orvtest::TPlaced<TCustomRChart> p = Editions::Place(orvtest::ControlEditions()[1], 200, 120);
    p->SetXLabelType(ftNoScales);
    p->SetYLabelType(ftNoScales);
    p->SetWindColor(clBlue);
    p->SetChartColor(clRed);
    p->SetScaleColor(clLime);
    QWidget* w = clx::WidgetOf(*p);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->width(), 200);
    EXPECT_EQ(w->height(), 120);
    const QImage shot = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The data area spans x 50..190 and y 16..88 (rims 50, 10, 16, 32), outlined in lime.
    EXPECT_EQ(shot.pixel(10, 10) & 0xFFFFFFu, 0x0000FFu);  // blue as Qt's RGB
    EXPECT_EQ(shot.pixel(50, 16) & 0xFFFFFFu, 0x00FF00u);
    EXPECT_EQ(shot.pixel(51, 17) & 0xFFFFFFu, 0xFF0000u);  // red
    EXPECT_EQ(shot.pixel(189, 87) & 0xFFFFFFu, 0xFF0000u);
    EXPECT_EQ(shot.pixel(190, 88) & 0xFFFFFFu, 0x00FF00u);
    EXPECT_EQ(shot.pixel(191, 88) & 0xFFFFFFu, 0x0000FFu);
}

// The grab of the widget equals the chart's picture after ShowGraf and after a crosshair
// move, which both draw outside a paint cycle.
TEST(ChartEditions, TheClxWidgetShowsShowGrafAndCrossHairs)
{
    orvtest::TPlaced<TCustomRChart> p = Editions::Place(orvtest::ControlEditions()[1], 200, 120);
    p->SetRange(0, 0, 10, 10);
    p->SetDataColor(clRed);
    p->MoveTo(1, 1);
    p->DrawTo(9, 9);
    auto sameAsPicture = [&p]() {
        Application().ProcessMessages();
        const QImage shot = clx::WidgetOf(*p)->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const TBitmap& picture = p->Picture();
        int differ = 0;
        for (int32_t y = 0; y < picture.Height(); ++y)
            for (int32_t x = 0; x < picture.Width(); ++x)
                differ += (shot.pixel(x, y) & 0xFFFFFFu) != (picture.Surface().Row(y)[x] & 0xFFFFFFu);
        return differ;
    };
    p->ShowGraf();
    int32_t x = 0, y = 0;
    p->R2M(5, 5, x, y);
    ASSERT_EQ(p->Picture().Surface().Row(y)[x] & 0xFFFFFFu, 0xFF0000u);  // on the line
    EXPECT_EQ(sameAsPicture(), 0);
    p->CrossHairSetup(1, clBlue, chVert, psSolid, 1);
    p->CrossHairSetPos(1, 3, 5);
    p->R2M(3, 5, x, y);
    ASSERT_EQ(p->Picture().Surface().Row(y)[x] & 0xFFFFFFu, 0x0000FFu);
    EXPECT_EQ(sameAsPicture(), 0);
}

}  // namespace
}  // namespace orv::test
