// The gallery: a short tour of the library, the way a host program uses it, one file per
// section (gallery.h).
// Usage: gallery [--list | --section NAME] [output-folder]
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "gallery.h"

namespace {

struct TSection {
    const char* Name;
    void (*Show)(const std::string& out);
    bool NeedsQt;  // shows controls: runs while the QApplication exists
};

// In the order main runs them: the random draws of a section follow from those before it,
// so a section run alone may draw other numbers.
// clang-format off
constexpr TSection Sections[] = {
    {"math1", [](const std::string&) { ShowMath1(); }, false},
    {"vector", [](const std::string&) { ShowVector(); }, false},
    {"matrix", ShowMatrix, false},
    {"statis", [](const std::string&) { ShowStatis(); }, false},
    {"dstruct", [](const std::string&) { ShowDstruct(); }, false},
    {"stringl", ShowStringl, false},
    {"cdata", [](const std::string&) { ShowCdata(); }, false},
    {"cstruct", ShowCstruct, false},
    {"runtime", [](const std::string&) { ShowRunTime(); }, false},
    {"fourier", [](const std::string&) { ShowFourier(); }, false},
    {"kohonen", ShowKohonen, false},
    {"marks", ShowMarks, false},
    {"components", ShowComponents, false},
    {"canvas", ShowCanvas, false},
    {"controls", ShowControls, true},
    {"colours", ShowColourControls, true},
    {"rchart", ShowRChart, true},
    {"polchart", ShowPolChart, true},
    {"rchart-data", ShowRChartData, true},
    {"meter", ShowMeter, true},
    {"plot3d", ShowPlot3D, true},
    {"rot3d", ShowRot3D, true},
    {"replist", ShowReplist, true},
    {"numfields", ShowNumFields, true},
    {"vazore", ShowVAzoRe, true},
    {"molform", ShowMolForm, true},
    {"chemgraph", ShowChemGraph, true},
    {"geomap", ShowGeoMap, true},
};
// clang-format on

const TSection* FindSection(const char* Name)
{
    for (const TSection& s : Sections)
        if (std::strcmp(s.Name, Name) == 0) return &s;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv)
{
    const TSection* only = nullptr;
    std::string out = "out";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--list") == 0) {
            for (const TSection& s : Sections)
                std::printf("%s\n", s.Name);
            return 0;
        }
        if (std::strcmp(argv[i], "--section") == 0 && i + 1 < argc) {
            only = FindSection(argv[++i]);
            if (only == nullptr) {
                std::fprintf(stderr, "gallery: no section %s (gallery --list names them)\n", argv[i]);
                return 2;
            }
        } else {
            out = argv[i];
        }
    }
    std::filesystem::create_directories(out);
    std::printf("Orvikon gallery (pictures and files go to %s/)\n", out.c_str());

    std::optional<QApplication> app;
    for (const TSection& s : Sections) {
        if (only != nullptr && only != &s) continue;
        if (s.NeedsQt && !app) {
            if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
                qputenv("QT_QPA_PLATFORM", "offscreen");
            app.emplace(argc, argv);
        }
        s.Show(out);
    }
    return 0;
}
