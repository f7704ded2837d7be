// The 2D chart's model in each edition: a display list fed by a host, the range fitted to it
// and stepped back through the zoom history, world points mapped to pixels, and a second
// chart showing the first one's list, shown with its scales, caption and a crosshair.
#include "orvikon/editions/vcl/rchart.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "orvikon/editions/clx/qforms.h"
#include "orvikon/editions/clx/qrchart.h"
#include "orvikon/editions/vcl/forms.h"
#include "orvikon/framework/application.h"

#include "gallery.h"

namespace {

template <class Form, class Chart>
void ShowEdition(const std::string& out, const char* edition)
{
    using C = orv::TCustomRChart;
    Form form(nullptr);
    form.SetBounds(0, 0, 500, 200);
    auto& chart = orv::MakeOwned<Chart>(form);
    chart.SetParent(&form);
    chart.SetBounds(0, 0, 240, 160);
    chart.SetChartColor(orv::clCream);
    chart.SetCaption("sin x");
    chart.SetIdAbscissa("x");

    chart.SetDataColor(orv::clNavy);
    chart.MoveTo(0, 0);
    for (int i = 1; i <= 200; ++i)
        chart.DrawTo(i / 20.0, std::sin(i / 20.0));
    chart.SetDataColor(orv::clRed);
    for (int i = 0; i <= 10; ++i)
        chart.MarkAt(i, std::sin(i), 3);
    chart.AutoRange(5);
    std::printf("rchart %s: %d line items, %d marks, range x %.3f..%.3f, y %.3f..%.3f\n",
                edition,
                chart.GetItemCount(C::tkLineto),
                chart.GetItemCount(C::tkMarkAt),
                double(chart.RangeLoX()),
                double(chart.RangeHiX()),
                double(chart.RangeLoY()),
                double(chart.RangeHiY()));
    int32_t x, y;
    chart.R2M(5, 0, x, y);
    double dist;
    const C::TDrawCan* peak = chart.FindNearestItemReal(1.6, 1.0, C::tkMarkAt, 255, dist);
    std::printf("  world (5, 0) lies at pixel (%d, %d); the mark nearest (1.6, 1) is at x = %g\n", x, y, peak->X1);
    chart.SetRange(2, -0.5, 4, 0.5);
    chart.ZoomHistory(-1);  // back to the fitted range
    std::printf("  after a zoom and one step back: x %.3f..%.3f\n", double(chart.RangeLoX()), double(chart.RangeHiX()));

    auto& second = orv::MakeOwned<Chart>(form);
    second.SetParent(&form);
    second.SetBounds(250, 0, 240, 160);
    second.SetUseDataOf(&chart);  // shows, extends and edits the first chart's list
    second.MarkAt(9, 0.5, 5);
    std::printf("  a second chart sharing the list: %d marks in both\n", chart.GetItemCount(C::tkMarkAt));

    form.Show();
    orv::Application().ProcessMessages();
    chart.ShowGraf();
    chart.CrossHairSetup(1, orv::clGreen, orv::chBoth, orv::psDot, 1);
    chart.CrossHairSetPos(1, 5, 0);
    SavePicture(form, out + "/rchart-" + edition);
}

}  // namespace

void ShowRChart(const std::string& out)
{
    ShowEdition<orv::vcl::TForm, orv::vcl::TRChart>(out, "vcl");
    ShowEdition<orv::clx::TForm, orv::clx::TRChart>(out, "clx");
}
