// The map's calibration reader on any text: it returns or raises EORVGeoMapError (or the
// picture's error for the map it names), a raised read leaves the calibration as it was, and
// what it reads, written and read again, writes the same.
#include "orvikon/editions/vcl/geomap.h"

#include <string>

#include "orvikon/framework/graphics.h"
#include "orvikon/geomap/geomap.h"
#include "orvikon/rtl/textfile.h"

#include "fuzz/fuzz_input.h"

namespace {

using namespace orv;

constexpr std::string_view kStart =
    "<geomap sig=\"OrvikonPk\" vers=\"1.0\" id=\"start\">\n"
    "<corners>\n[1.5,2.5] [3,4] [5,6] [7,8]\n</corners>\n"
    "<resolution>12.5</resolution>\n"
    "<calline type=\"parallel\" value=\"50\" npoints=\"2\">\n[0,100] [500,100]\n</calline>\n"
    "<calline type=\"meridian\" value=\"10\" npoints=\"2\">\n[100,0] [100,400]\n</calline>\n"
    "</geomap>\n";

std::string Written(TCustomGeoMap& Map, const std::string& Path)
{
    TextFile f;
    f.Assign(Path);
    f.Rewrite();
    Map.WriteCalDataToOpenXMLFile(f, true, "fz");
    f.Close();
    return fuzz::FileText(Path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::TempFile start("geocal_start", reinterpret_cast<const uint8_t*>(kStart.data()), kStart.size());
    const fuzz::TempFile input("geocal_in", data, size);
    const fuzz::TempFile out("geocal_out", nullptr, 0);
    // Small maps, as every read repaints.
    vcl::TGeoMap map(nullptr);
    map.SetBounds(0, 0, 8, 8);
    (void)map.LoadCalDataFromXMLFile(start.Path(), "");
    const std::string before = Written(map, out.Path());
    try {
        (void)map.LoadCalDataFromXMLFile(input.Path(), "");
    } catch (const EORVGeoMapError&) {
        fuzz::Require(Written(map, out.Path()) == before, "a refused calibration leaves the old one");
        return 0;
    } catch (const EInvalidGraphic&) {
        return 0;  // the calibration was taken, the map picture it names was not
    }
    const std::string first = Written(map, out.Path());
    vcl::TGeoMap again(nullptr);
    again.SetBounds(0, 0, 8, 8);
    try {
        (void)again.LoadCalDataFromXMLFile(out.Path(), "FZ");
    } catch (const EORVGeoMapError& e) {
        std::fprintf(stderr, "%s\n%s\n", e.what(), first.c_str());
        fuzz::Require(false, "the written calibration reads back");
    } catch (const EInvalidGraphic&) {
        return 0;
    }
    fuzz::Require(Written(again, out.Path()) == first, "write, read and write again gives the same text");
    return 0;
}
