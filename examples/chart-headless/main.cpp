// The VCL edition's 2D chart without a screen: a form is shown, the user's zoom window and
// pan are posted through the application's queue as mouse input, and the chart's picture
// is saved before and after. Exits non-zero when the input did not change the range.
// Usage: chart-headless [output-folder]
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "orvikon/editions/vcl/forms.h"
#include "orvikon/editions/vcl/rchart.h"
#include "orvikon/framework/application.h"

namespace {

using C = orv::TCustomRChart;

void PostMouse(orv::TWinControl& Root, orv::TInputKind Kind, int32_t X, int32_t Y)
{
    orv::TInputEvent e;
    e.Kind = Kind;
    e.Button = orv::mbLeft;
    e.X = X;
    e.Y = Y;
    orv::Application().PostInput(Root, e);
}

// A press at (X1, Y1), moves in four steps and a release at (X2, Y2).
void Drag(orv::TWinControl& Root, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2)
{
    PostMouse(Root, orv::ikMouseMove, X1, Y1);
    PostMouse(Root, orv::ikMouseDown, X1, Y1);
    for (int i = 1; i <= 4; ++i)
        PostMouse(Root, orv::ikMouseMove, X1 + (X2 - X1) * i / 4, Y1 + (Y2 - Y1) * i / 4);
    PostMouse(Root, orv::ikMouseUp, X2, Y2);
    orv::Application().ProcessMessages();
}

void Save(orv::vcl::TForm& Form, const std::string& Path)
{
    orv::vcl::ComposePicture(Form)->SaveToFile(Path);
    std::printf("  wrote %s\n", Path.c_str());
}

void PrintRange(const char* When, const C& Chart)
{
    std::printf("%-22s x %8.4f .. %8.4f   y %8.4f .. %8.4f\n",
                When,
                double(Chart.RangeLoX()),
                double(Chart.RangeHiX()),
                double(Chart.RangeLoY()),
                double(Chart.RangeHiY()));
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string out = argc > 1 ? argv[1] : "out";
    std::filesystem::create_directories(out);

    orv::vcl::TForm form(nullptr);
    form.SetBounds(0, 0, 400, 300);
    auto& chart = orv::MakeOwned<orv::vcl::TRChart>(form);
    chart.SetParent(&form);
    chart.SetBounds(0, 0, 400, 300);
    chart.SetCaption("damped oscillation");
    chart.SetChartColor(orv::clCream);
    chart.SetDataColor(orv::clNavy);
    chart.MoveTo(0, 1);
    for (int i = 1; i <= 400; ++i) {
        const double t = i / 20.0;
        chart.DrawTo(t, std::exp(-t / 8) * std::cos(t));
    }
    chart.AutoRange(5);
    form.Show();
    orv::Application().ProcessMessages();
    chart.ShowGraf();
    PrintRange("fitted:", chart);
    Save(form, out + "/chart-headless-fitted.bmp");
    const long double fittedLoX = chart.RangeLoX(), fittedHiX = chart.RangeHiX();

    // The user draws a zoom window over the first swings...
    chart.SetMouseAction(C::maZoomWindPos);
    Drag(form, 80, 60, 200, 240);
    PrintRange("after a zoom window:", chart);
    Save(form, out + "/chart-headless-zoomed.bmp");
    const bool zoomed = chart.RangeHiX() - chart.RangeLoX() < fittedHiX - fittedLoX;

    // ... then pans to the left ...
    chart.SetMouseAction(C::maPan);
    const long double zoomedLoX = chart.RangeLoX();
    Drag(form, 250, 150, 150, 150);
    PrintRange("after a pan:", chart);
    const bool panned = chart.RangeLoX() > zoomedLoX;

    // ... and steps back through the zoom history.
    chart.ZoomHistory(-1);
    PrintRange("one step back:", chart);
    Save(form, out + "/chart-headless-back.bmp");

    if (!zoomed || !panned) {
        std::fprintf(stderr, "chart-headless: the posted input did not %s\n", zoomed ? "pan" : "zoom");
        return 1;
    }
    return 0;
}
