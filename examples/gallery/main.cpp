// The gallery: a short tour of the library, the way a host program uses it, one file per
// section (gallery.h).
// Usage: gallery [output-folder]
#include <cstdio>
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
    ShowControls(argc, argv, out);
    ShowMolForm(argc, argv, out);
    return 0;
}
