// The gallery: a short tour of the library, the way a host program uses it, one file per
// section (gallery.h).
// Usage: gallery [output-folder]
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "gallery.h"

int main(int argc, char** argv)
{
    const std::string out = argc > 1 ? argv[1] : "out";
    std::filesystem::create_directories(out);
    std::printf("Orvikon gallery (pictures and files go to %s/)\n", out.c_str());

    ShowMath1();
    ShowVector();
    ShowMatrix(out);
    ShowStatis();
    ShowDstruct();
    ShowStringl(out);
    ShowCdata();
    ShowCstruct(out);
    ShowRunTime();
    ShowFourier();
    ShowKohonen(out);
    ShowMarks(out);
    ShowComponents(out);
    ShowCanvas(out);
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ShowControls(out);
    ShowColourControls(out);
    ShowRChart(out);
    ShowPolChart(out);
    ShowRChartData(out);
    ShowMeter(out);
    ShowPlot3D(out);
    ShowRot3D(out);
    ShowReplist(out);
    ShowNumFields(out);
    ShowVAzoRe(out);
    ShowMolForm(out);
    ShowChemGraph(out);
    return 0;
}
