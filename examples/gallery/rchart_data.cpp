// The 2D chart's data area in each edition: a curve, marks, bars, an arrow and text items
// with two text labels, drawn by ConstructDataBmp onto a picture of the data area.
#include "orvikon/editions/vcl/rchart.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "orvikon/editions/clx/qrchart.h"

#include "gallery.h"

namespace {

// Records a display list on a chart that has neither form nor parent, then paints it once onto a
// separate bitmap and saves that, so no window has to be shown. ShowRChartData runs the same
// template for both editions. The order matters: range and bounds come first, then items and
// labels, and only then is the list handed over through GetFirstItemLL.
template <class Chart>
void DrawEdition(const std::string& out, const char* edition)
{
    Chart chart(nullptr);
    chart.SetAutoRedraw(false);
    chart.SetBounds(0, 0, 320, 220);
    chart.SetRange(0, -1.5, 10, 1.5);
    chart.SetChartColor(orv::clCream);

    chart.SetDataColor(orv::clNavy);
    chart.MoveTo(0, 0);
    // The step is 1/50, so i = 500 ends at x = 10, the right end of the range; the MoveTo above
    // gives the first segment its start.
    for (int i = 1; i <= 500; ++i)  // three polylines of up to 200 points
        chart.DrawTo(i / 50.0, std::sin(i / 50.0));
    chart.SetDataColor(orv::clRed);
    for (int i = 0; i <= 10; ++i)
        chart.MarkAt(i, std::sin(i), 16);
    chart.SetDataColor(orv::clBlack);
    chart.SetFillColor(orv::clAqua);
    chart.Bar3D(6.5, -1.4, 7.3, -0.6, 6, 45);
    chart.Bar3D(7.8, -1.4, 8.6, -0.9, 6, 45);
    chart.SetFillColor(orv::clYellow);
    chart.Arrow(3, 1.3, 1.7, 1.05, 8);
    chart.SetDataColor(orv::clMaroon);
    chart.Text(3.2, 1.3, 8, "peak");

    chart.AddTextLabel(5, -1.1, orv::clBlack, "sin x\nsampled", 0);
    // This position is built from the chart's rims plus offsets, not from world values, which is
    // why the label is detached from the data in the next step.
    const int n = chart.AddTextLabel(chart.LRim() + 8, chart.TRim() + 20, orv::clBlue, "fixed", 0);
    chart.TextLabels(n)->SetAttachToData(false);
    chart.TextLabels(n)->SetAlignment(orv::taLeftJustify);
    chart.TextLabels(n)->SetMode(orv::tlShadow);

    auto picture = chart.WidgetSet().NewBitmap();
    picture->SetSize(chart.DataBitmap().Width(), chart.DataBitmap().Height());
    picture->Canvas().Brush().SetColor(chart.ChartColor());
    // The ground must be filled before the items are drawn, since filling afterwards would cover
    // them.
    picture->Canvas().FillRect(orv::Rect(0, 0, picture->Width(), picture->Height()));
    chart.ConstructDataBmp(picture->Canvas(), 0, 0, false, chart.GetFirstItemLL());
    SavePicture(*picture, out + "/rchart-data-" + edition);
    std::printf("rchart data area %s: %d x %d pixels, %d line items, label %d fixed on the control\n",
                edition,
                picture->Width(),
                picture->Height(),
                chart.GetItemCount(orv::TCustomRChart::tkLineto),
                n);
}

}  // namespace

void ShowRChartData(const std::string& out)
{
    DrawEdition<orv::vcl::TRChart>(out, "vcl");
    DrawEdition<orv::clx::TRChart>(out, "clx");
}
