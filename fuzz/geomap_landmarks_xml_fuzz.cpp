// The map's landmark reader on any text: it returns without raising, a file without a
// landmark block leaves the landmarks as they were, and what it reads, written and read
// again, writes the same.
#include "orvikon/editions/vcl/geomap.h"

#include <string>

#include "orvikon/geomap/geomap.h"

#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace orv;
    const fuzz::TempFile input("geolm_in", data, size);
    const fuzz::TempFile out("geolm_out", nullptr, 0);
    // Small maps, as every read repaints.
    vcl::TGeoMap map(nullptr);
    vcl::TGeoMap again(nullptr);
    map.SetBounds(0, 0, 8, 8);
    again.SetBounds(0, 0, 8, 8);
    map.AddLandMark(47.5, -8.25, lmArrowFrom, 44, -3, TColor(0x80000005), clWhite, 9, true, 270, 15);
    map.SaveLandmarks(out.Path(), "fz");
    const std::string before = fuzz::FileText(out.Path());
    if (!map.LoadLandMarks(input.Path(), "")) {
        map.SaveLandmarks(out.Path(), "fz");
        fuzz::Require(fuzz::FileText(out.Path()) == before, "a file without landmarks leaves the old ones");
        return 0;
    }
    map.SaveLandmarks(out.Path(), "fz");
    const std::string first = fuzz::FileText(out.Path());
    fuzz::Require(again.LoadLandMarks(out.Path(), "FZ"), "the written landmarks are found");
    fuzz::Require(again.LandMarkCount() == map.LandMarkCount(), "every written landmark reads back");
    again.SaveLandmarks(out.Path(), "fz");
    fuzz::Require(fuzz::FileText(out.Path()) == first, "write, read and write again gives the same text");
    return 0;
}
