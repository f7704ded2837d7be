// Map: a coast drawn by the gallery as its own map image, calibrated through two meridians
// and two parallels of three points each, with a few landmarks, on a form of each edition.
// The host converts between image pixels and latitude and longitude in both directions.
#include "orvikon/editions/vcl/geomap.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "orvikon/backends/vcl/graphics.h"
#include "orvikon/editions/clx/qforms.h"
#include "orvikon/editions/clx/qgeomap.h"
#include "orvikon/editions/vcl/forms.h"
#include "orvikon/framework/application.h"

#include "gallery.h"

namespace {

// The image's grid: 60 pixels a degree, longitude 10 E at x 40, latitude 54 N at y 30.
constexpr int32_t PixelsPerDegree = 60;
constexpr int32_t ImageX(double Long)
{
    return static_cast<int32_t>(40 + (Long - 10) * PixelsPerDegree);
}
constexpr int32_t ImageY(double Lat)
{
    return static_cast<int32_t>(30 + (54 - Lat) * PixelsPerDegree);
}

// Sea, land to the south-east with its coast line, an island and a grey grid every degree;
// returns the name of the BMP the map loads.
std::string DrawMapImage(const std::string& out)
{
    orv::vcl::TBitmap image(320, 240);
    orv::TCanvas& c = image.Canvas();
    c.Brush().SetColor(0xE8C898);  // sea
    c.FillRect(orv::Rect(0, 0, 320, 240));
    const orv::TPoint coast[] = {{90, 240},
                                 {110, 200},
                                 {150, 182},
                                 {166, 138},
                                 {200, 120},
                                 {230, 92},
                                 {270, 72},
                                 {300, 40},
                                 {320, 30},
                                 {320, 240}};
    const orv::TPoint island[] = {{60, 90}, {72, 70}, {96, 66}, {104, 84}, {84, 96}};
    c.Brush().SetColor(0x90D0B0);  // land
    c.Pen().SetColor(0x804000);
    c.Pen().SetWidth(2);
    c.Polygon(coast);
    c.Polygon(island);
    c.Pen().SetWidth(1);
    c.Pen().SetColor(0xA0A0A0);
    c.Brush().SetStyle(orv::bsClear);
    c.Font().SetName("Arial");
    for (int lon = 10; lon <= 14; ++lon) {
        c.MoveTo(ImageX(lon), 0);
        c.LineTo(ImageX(lon), 240);
        c.TextOut(ImageX(lon) + 2, 226, std::to_string(lon) + "E");
    }
    for (int lat = 51; lat <= 54; ++lat) {
        c.MoveTo(0, ImageY(lat));
        c.LineTo(320, ImageY(lat));
        c.TextOut(2, ImageY(lat) + 2, std::to_string(lat) + "N");
    }
    const std::string path = out + "/geomap-image";
    SavePicture(image, path);
    return path + ".bmp";
}

template <class Form, class GeoMap>
void ShowEdition(const std::string& out, const std::string& image, const char* edition)
{
    Form form(nullptr);
    form.SetBounds(0, 0, 340, 260);
    // The form owns the map; the map keeps its own copy of the image.
    auto& map = orv::MakeOwned<GeoMap>(form);
    map.SetParent(&form);
    map.SetBounds(10, 10, 320, 240);
    map.SetMapImgName(image);
    // Three points on each of two meridians and two parallels make the calibration valid.
    for (double lon : {10.0, 14.0})
        for (double lat : {53.5, 52.5, 51.5})
            map.AddCalibPoint(orv::gtlMeridian, lon, ImageX(lon), ImageY(lat));
    for (double lat : {54.0, 51.0})
        for (double lon : {10.5, 12.0, 13.5})
            map.AddCalibPoint(orv::gtlParallel, lat, ImageX(lon), ImageY(lat));
    map.SetShowGrat(orv::sgPointsAndLines);
    map.SetColorGratLine(orv::clNavy);

    map.AddLandMark(52.2, 12.1, orv::lmSquare, 1, 0, orv::clRed, orv::clWhite, 5, false, 0, 0);      // harbour
    map.AddLandMark(53.2, 10.7, orv::lmCircle, 1, 0, orv::clBlack, orv::clYellow, 6, false, 0, 0);   // lighthouse
    map.AddLandMark(53.6, 11.5, orv::lmCross, 2, 0, orv::clBlack, orv::clWhite, 5, false, 0, 0);     // wreck
    map.AddLandMark(51.5, 13.2, orv::lmTriangle, 1, 0, orv::clMaroon, orv::clRed, 6, false, 0, 0);   // town
    map.AddLandMark(53.5, 13.5, orv::lmArrowTo, 3, 0, orv::clBlue, orv::clBlue, 5, false, 315, 30);  // wind
    form.Show();
    orv::Application().ProcessMessages();

    SavePicture(form, out + "/geomap-" + edition);

    bool valid = false;
    const double lat = map.CalcLatitude(ImageX(12.5), ImageY(52.25), valid);
    const double lon = map.CalcLongitude(ImageX(12.5), ImageY(52.25), valid);
    int32_t x = 0, y = 0;
    const bool found = map.CalcPixelCoords(52.2, 12.1, x, y);
    map.CalcExtentsAndResolution();
    std::printf("map (%s): calibration %s, pixel (%d, %d) is %.3f N %.3f E, the harbour %s pixel (%d, %d)\n",
                edition,
                map.CalibrationValid() ? "valid" : "not valid",
                ImageX(12.5),
                ImageY(52.25),
                lat,
                lon,
                found ? "at" : "not found near",
                x,
                y);
    const orv::TLatLong& nw = map.Corners(orv::gcoTopLeft);
    const orv::TLatLong& se = map.Corners(orv::gcoBottomRight);
    std::printf("  the image spans %.3f..%.3f N, %.3f..%.3f E; %d landmarks\n",
                se.Lat,
                nw.Lat,
                nw.Long,
                se.Long,
                map.LandMarkCount());
}

}  // namespace

void ShowGeoMap(const std::string& out)
{
    const std::string image = DrawMapImage(out);
    ShowEdition<orv::vcl::TForm, orv::vcl::TGeoMap>(out, image, "vcl");
    ShowEdition<orv::clx::TForm, orv::clx::TGeoMap>(out, image, "clx");
}
