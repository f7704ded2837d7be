// A CLX window with a 2D chart the user can zoom and pan: Z draws zoom windows, D zooms by
// dragging, P pans, B steps back through the zoom history, Esc closes the window. Without a
// display (or with --script FILE) it runs a short scripted session on Qt's offscreen
// platform, saves the picture to FILE and exits.
// Usage: chart-window [--script FILE]
#include <QApplication>
#include <QWidget>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "orvikon/backends/clx/host.h"
#include "orvikon/editions/clx/qforms.h"
#include "orvikon/editions/clx/qrchart.h"
#include "orvikon/framework/application.h"

namespace {

using C = orv::TCustomRChart;

constexpr const char* kHelp = "Z zoom window   D zoom drag   P pan   B back   Esc close";

void Feed(orv::clx::TRChart& Chart)
{
    Chart.SetCaption("sin x / x");
    Chart.SetChartColor(orv::clCream);
    Chart.SetDataColor(orv::clNavy);
    Chart.MoveTo(-30, std::sin(-30.0) / -30.0);
    // The pen starts at x = -30, which would be i = -600, so the lines run on from -29.95 to 30 in
    // steps of 0.05.
    for (int i = -599; i <= 600; ++i) {
        const double x = i / 20.0;
        // At i = 0 the quotient would be 0 / 0, a NaN; 1 is its limit there.
        Chart.DrawTo(x, x == 0 ? 1.0 : std::sin(x) / x);
    }
    Chart.SetDataColor(orv::clRed);
    Chart.MarkAt(0, 1, 3);
    Chart.AutoRange(5);
    Chart.ShowGraf();
}

// Mode changes go through here so that the status line names the action the chart is really in.
// Mode is also the index into the name table.
void SetMode(orv::clx::TRChart& Chart, orv::clx::TLabel& Status, C::MouseActMode Mode)
{
    Chart.SetMouseAction(Mode);
    Status.SetCaption(std::string(C::MouseActModeNames[Mode]) + "    " + kHelp);
}

// This only queues the event; nothing reacts until the queue is processed, which Drag does after
// its last event.
void PostMouse(orv::TWinControl& Root, orv::TInputKind Kind, int32_t X, int32_t Y)
{
    orv::TInputEvent e;
    e.Kind = Kind;
    e.Button = orv::mbLeft;
    e.X = X;
    e.Y = Y;
    orv::Application().PostInput(Root, e);
}

void Drag(orv::TWinControl& Root, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2)
{
    PostMouse(Root, orv::ikMouseMove, X1, Y1);
    PostMouse(Root, orv::ikMouseDown, X1, Y1);
    // Multiplying before dividing puts the last step exactly on the end point: from 230 to 410 the
    // moves go to 275, 320, 365 and 410.
    for (int i = 1; i <= 4; ++i)
        PostMouse(Root, orv::ikMouseMove, X1 + (X2 - X1) * i / 4, Y1 + (Y2 - Y1) * i / 4);
    PostMouse(Root, orv::ikMouseUp, X2, Y2);
    orv::Application().ProcessMessages();
}

}  // namespace

int main(int argc, char** argv)
{
    std::string script;
    // The option counts only as exactly two arguments; with any other command line script stays
    // empty and the display decides.
    if (argc == 3 && std::string(argv[1]) == "--script") script = argv[2];
    if (script.empty() && std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
        script = "chart-window.png";
    // Qt picks its platform plugin while QApplication is constructed, so the variable has to be
    // set before that.
    if (!script.empty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int status = 0;
    {
        // The form lives in an inner block so that its widgets are destroyed before app; Qt
        // widgets must not outlive the application object.
        orv::clx::TForm form(nullptr);
        form.SetCaption("Orvikon chart");
        form.SetBounds(0, 0, 640, 480);
        auto& chart = orv::MakeOwned<orv::clx::TRChart>(form);
        chart.SetParent(&form);
        chart.SetBounds(0, 0, 640, 456);
        auto& status_line = orv::MakeOwned<orv::clx::TLabel>(form);
        status_line.SetParent(&form);
        status_line.SetBounds(8, 460, 624, 16);
        Feed(chart);
        SetMode(chart, status_line, C::maZoomWindPos);
        // The handler redraws the chart after a zoom or pan by mouse. It captures the chart by
        // reference, which holds because both live in this block.
        chart.OnZoomPan = [&](orv::TObject*) { chart.ShowGraf(); };
        form.OnKeyPress = [&](orv::TObject*, char& Key) {
            // The cast keeps a negative char from reaching toupper, where it would be undefined. Z
            // and z take the same case, and 27, Esc, passes unchanged.
            switch (std::toupper(static_cast<unsigned char>(Key))) {
            case 'Z':
                SetMode(chart, status_line, C::maZoomWindPos);
                break;
            case 'D':
                SetMode(chart, status_line, C::maZoomDrag);
                break;
            case 'P':
                SetMode(chart, status_line, C::maPan);
                break;
            case 'B':
                chart.ZoomHistory(-1);
                chart.ShowGraf();
                break;
            case 27:
                form.Close();
                break;
            default:
                return;
            }
            // Only the keys handled above get here and are cleared; for others the default case
            // has returned with Key as it was.
            Key = 0;
        };
        // Closing the window, by Esc or otherwise, asks the application to terminate, which is
        // what ends Run below.
        form.OnClose = [](orv::TObject*, orv::TCloseAction&) { orv::Application().Terminate(); };
        form.Show();
        orv::Application().ProcessMessages();
        if (script.empty()) {
            orv::Application().Run();
        } else {
            // Taken before the drags, as the measure for the check that the visible range became
            // narrower.
            const long double width = chart.RangeHiX() - chart.RangeLoX();
            // The chart sits at (0, 0) of the form, so form and chart coordinates are the same
            // here.
            Drag(form, 230, 20, 410, 380);  // a zoom window around the main lobe
            SetMode(chart, status_line, C::maPan);
            Drag(form, 320, 200, 280, 200);
            std::printf("chart-window: x %.4f .. %.4f after a zoom window and a pan\n",
                        double(chart.RangeLoX()),
                        double(chart.RangeHiX()));
            // Written as a negated comparison so that a NaN in the range also counts as failure.
            if (!(chart.RangeHiX() - chart.RangeLoX() < width)) status = 1;
            const std::filesystem::path folder = std::filesystem::path(script).parent_path();
            // A bare name such as chart-window.png has an empty parent path, and then there is no
            // folder to make.
            if (!folder.empty()) std::filesystem::create_directories(folder);
            QWidget* window = orv::clx::WidgetOf(form);
            // The null test comes first, so grab is not called without a widget. save picks the
            // image format from the file name's suffix and returns false on failure.
            if (window == nullptr || !window->grab().save(QString::fromStdString(script)))
                status = 1;
            else
                std::printf("  wrote %s\n", script.c_str());
        }
    }
    return status;
}
