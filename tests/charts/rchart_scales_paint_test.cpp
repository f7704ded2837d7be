// The scales and the grid of the chart painted on bitmaps of both editions, compared with
// pictures checked by eye: each picture shows one label kind on all four sides.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/backends/canvas_editions.h"
#include "tests/charts/rchart_scales_testutil.h"
#include "tests/golden_testutil.h"

namespace orv::test {
namespace {

// Runs a chart through four steps: a table entry configures a fresh chart, Blank makes a white
// bitmap framed from that chart's size and rims, DrawScales paints the scales, and the result is
// matched with a stored picture. The grid test adds DrawGrid after the scales. Picture names carry
// no edition, so the editions are held to the same pictures.
class TPaintChart : public TScaleChart {
public:
    TPaintChart()
    {
        SetBounds(0, 0, 300, 200);
        SetLRim(70);
        SetRRim(70);
        SetTRim(40);
        SetBRim(40);
    }

    // The four scales and their titles, as the chart's picture arranges them.
    void DrawScales(TCanvas& Target)
    {
        // The painters take the pointer by reference and a tick handler may replace it, so they
        // need a variable, not an address expression.
        TCanvas* c = &Target;
        const std::string none;
        ClearTickPositions();
        DrawBottomXScale(c);
        DrawTopXScale(c);
        DrawYScale(c, true, 2, 2);
        // The right scale gets its own title string; the ordinate name is drawn by the left scale,
        // at 2, 2.
        DrawYScale(c, false, 0, 0, &none);
    }
};

struct TPicture {
    const char* Name;
    void (*Setup)(TPaintChart&);
};

const TPicture kPictures[] = {
    {"numeric",
     [](TPaintChart& c) {
         // Arguments run X low, Y low, X high, Y high: here X is -5..5 and Y 0..1.
         c.SetRange(-5, 0, 5, 1);
         c.SetIdAbscissa("x [m]");
         c.SetIdOrdinate("y");
         // The number takes the place of &, so 0.5 reads 0.5%.
         c.SetScaleInscriptY("&%");
     }},
    {"reversed",
     [](TPaintChart& c) {
         c.SetRange(10, 1, 0, -1);
         c.SetShortTicksX(false);
     }},
    {"log",
     [](TPaintChart& c) {
         c.SetRange(1, 1e-3, 1000, 10);
         c.SetLogScaleX(true);
         c.SetLogScaleY(true);
         c.SetDecPlaceX(-2);
         // Code -3 labels a decade with its exponent, so 1e-3 reads -3; -2 on X writes the value
         // itself.
         c.SetDecPlaceY(-3);
         // Asking for more ticks than the 3 decades of X brings in ticks between the decades.
         c.SetMinTickX(5);
         c.SetMinTickY(5);
     }},
    {"time",
     [](TPaintChart& c) {
         c.SetRange(0, 0, 3600, 90);
         c.SetXLabelType(ftTime);
         c.SetYLabelType(ftTime);
         c.SetMinTickX(2);
     }},
    {"usertext",
     [](TPaintChart& c) {
         c.SetRange(0, 0, 4, 2);
         c.SetXLabelType(ftUserText);
         c.SetYLabelType(ftUserText);
         // One text per tick: 0..4 in 4 steps has five ticks.
         c.SetUserTickTextX("Q1|Q2|Q3|Q4|Q5");
         c.SetUserTickTextY("low|mid|high");
         c.SetMinTickX(4);
         c.SetMinTickY(2);
     }},
    {"datetime",
     [](TPaintChart& c) {
         // 1 January 2000 09:30 to 2 January 02:00 on X, 1 January 2000 to 1 July 2001 on Y.
         c.SetRange(36526 + 9.5 / 24, 36526, 36527 + 2.0 / 24, 36526 + 547);
         c.SetXLabelType(ftDateTime);
         c.SetYLabelType(ftDateTime);
         // The step is 8 hours, so ticks fall at 16:00 and 00:00 and not at the ends of the range.
         c.SetMinTickX(2);
         c.SetMinTickY(4);
     }},
};

class ChartScalePaint : public ::testing::TestWithParam<::TEdition> {
protected:
    std::unique_ptr<TBitmap> Blank(const TPaintChart& Chart) const
    {
        auto bmp = GetParam().Make(Chart.Width(), Chart.Height());
        TCanvas& c = bmp->Canvas();
        c.Brush().SetStyle(bsSolid);
        c.Brush().SetColor(clWhite);
        c.FillRect(Rect(0, 0, Chart.Width(), Chart.Height()));
        // Set after the white fill, so that the frame below is only an outline.
        c.Brush().SetStyle(bsClear);
        c.Pen().SetColor(clBlack);
        c.Font().SetName(kTestFontName);
        c.Font().SetHeight(-10);
        c.Font().SetColor(clBlack);
        // Rectangle leaves out its right and bottom bounds; the + 1 puts the frame on column 230
        // and row 160, where the data area ends.
        c.Rectangle(Chart.LRim(), Chart.TRim(), Chart.Width() - Chart.RRim() + 1, Chart.Height() - Chart.BRim() + 1);
        return bmp;
    }
};

TEST_P(ChartScalePaint, LabelKindsOnFourSides)
{
    for (const TPicture& p : kPictures) {
        TPaintChart chart;
        p.Setup(chart);
        auto bmp = Blank(chart);
        chart.DrawScales(bmp->Canvas());
        EXPECT_TRUE(orvtest::MatchesGolden(*bmp, std::string("rchart/scales-") + p.Name)) << p.Name;
    }
}

TEST_P(ChartScalePaint, GridsOverTheirScales)
{
    struct TGrid {
        const char* Name;
        void (*Setup)(TPaintChart&);
    } grids[] = {
        {"ticks",
         [](TPaintChart& c) {
             c.SetRange(0, 0, 10, 1);
             c.SetGridStyle(gsLines);
         }},
        {"log-decades",
         [](TPaintChart& c) {
             c.SetRange(1e14, 1, 3e15, 2000);
             c.SetLogScaleX(true);
             c.SetLogScaleY(true);
             c.SetGridDx(-3);
             c.SetGridDy(-2);
             // Exponent labels keep 1e14 to two digits, 14, instead of fifteen.
             c.SetDecPlaceX(-3);
             c.SetGridStyle(gsDotLines);
         }},
        {"points",
         [](TPaintChart& c) {
             c.SetRange(0, 0, 10, 10);
             c.SetGridDx(0.5);
             c.SetGridDy(0.5);
             c.SetGridColor(clRed);
             c.SetGridStyle(gsPoints);
         }},
    };
    for (const TGrid& g : grids) {
        TPaintChart chart;
        g.Setup(chart);
        auto bmp = Blank(chart);
        chart.DrawScales(bmp->Canvas());
        // The grid starts at the data area's top left corner, 70, 40.
        chart.DrawGrid(bmp->Canvas(), chart.LRim(), chart.TRim());
        EXPECT_TRUE(orvtest::MatchesGolden(*bmp, std::string("rchart/grid-") + g.Name)) << g.Name;
    }
}

// Without this line the TEST_P bodies would not run for any edition.
INSTANTIATE_TEST_SUITE_P(Editions, ChartScalePaint, ::testing::ValuesIn(::Editions()), ::EditionName);

}  // namespace
}  // namespace orv::test
