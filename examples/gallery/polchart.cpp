// The polar chart's model in each edition: a display list fed by a host, polar positions
// mapped to pixels and back, the list saved to its file and read into a second chart, and
// a text label placed; the picture shows both charts painted with their grids.
#include "orvikon/editions/vcl/polchart.h"

#include <cstdio>
#include <string>

#include "orvikon/editions/clx/qforms.h"
#include "orvikon/editions/clx/qpolchart.h"
#include "orvikon/editions/vcl/forms.h"
#include "orvikon/framework/application.h"

#include "gallery.h"

namespace {

template <class Form, class Chart>
void ShowEdition(const std::string& out, const char* edition)
{
    using C = orv::TCustomPolChart;
    Form form(nullptr);
    form.SetBounds(0, 0, 500, 200);
    auto& chart = orv::MakeOwned<Chart>(form);
    chart.SetParent(&form);
    chart.SetBounds(0, 0, 240, 160);
    chart.SetChartColor(orv::clCream);
    chart.SetRangeHigh(10);

    chart.SetDataColor(orv::clNavy);
    chart.MoveTo(0, 0);
    for (int a = 5; a <= 720; a += 5)
        chart.DrawTo(a / 72.0, a);  // a spiral of two turns
    chart.SetDataColor(orv::clRed);
    for (int a = 0; a < 360; a += 45)
        chart.MarkAt(8, a, 3);
    chart.PoleCircle(2);
    chart.ShowGraf();
    std::printf("polchart %s: %d line items, %d marks, %d circle\n",
                edition,
                chart.GetItemCount(C::tkLineto),
                chart.GetItemCount(C::tkMarkAt),
                chart.GetItemCount(C::tkPoleCircle));
    int32_t x, y;
    chart.R2M(5, 90, x, y);
    double rad, phi;
    chart.M2R(x, y, rad, phi);
    std::printf("  radius 5 at 90 degrees lies at pixel (%d, %d), which reads back as (%.3f, %.1f)\n", x, y, rad, phi);

    const std::string file = out + "/polchart-" + edition + ".pcl";
    auto& second = orv::MakeOwned<Chart>(form);
    second.SetParent(&form);
    second.SetBounds(250, 0, 240, 160);
    second.SetRangeHigh(10);  // the file holds the items, not the chart's scale
    const bool saved = chart.SaveLinkedList(file);
    const bool loaded = second.LoadLinkedList(file, false);
    std::printf("  saved %s, read into a second chart %s: %d marks there\n",
                saved ? "whole" : "in part",
                loaded ? "whole" : "in part",
                second.GetItemCount(C::tkMarkAt));
    std::printf("  first free text label: %d\n", chart.AddTextLabel(8, 45, orv::clRed, "NE", 0));

    form.Show();
    orv::Application().ProcessMessages();
    SavePicture(form, out + "/polchart-" + edition);
}

}  // namespace

void ShowPolChart(const std::string& out)
{
    ShowEdition<orv::vcl::TForm, orv::vcl::TPolChart>(out, "vcl");
    ShowEdition<orv::clx::TForm, orv::clx::TPolChart>(out, "clx");
}
