// The map on screen, in both editions: loading images (the pixel limit, other kinds, the
// host's name), the composed picture (empty state, viewport inset, frame, graticule,
// markers and glyphs), panning by scripted mouse input, the published sets and the stored
// form.
#include "orvikon/editions/vcl/geomap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "orvikon/backends/vcl/graphics.h"
#include "orvikon/editions/clx/qgeomap.h"
#include "orvikon/framework/application.h"
#include "orvikon/framework/formfile.h"
#include "orvikon/framework/registry.h"
#include "orvikon/geomap/geomap.h"

#include "tests/control_editions_testutil.h"
#include "tests/golden_testutil.h"
#include "tests/recording_testutil.h"
#include "tests/tempdir_testutil.h"

namespace {

using namespace orv;
using Editions = orvtest::TControlEditions<TCustomGeoMap, vcl::TGeoMap, clx::TGeoMap>;

// A picture whose pixel (x, y) is $00yyxx (red x, green y), so the shown part tells where
// the viewport is; saved as a 24-bit BMP.
void WriteCoordinateImage(const std::string& path, int32_t w, int32_t h)
{
    vcl::TBitmap b(w, h);
    const TPixelSurface s = b.Surface();
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            s.Row(y)[x] = static_cast<uint32_t>(((x & 0xFF) << 16) | ((y & 0xFF) << 8));
    b.SaveToFile(path);
}
TColor CoordinateColor(int32_t x, int32_t y)
{
    return static_cast<TColor>((x & 0xFF) | ((y & 0xFF) << 8));
}

// A BMP header (no pixels) claiming Width x Height at 24 bits.
void WriteBmpHeader(const std::string& path, int32_t w, int32_t h)
{
    std::string b(54, '\0');
    auto put = [&](size_t at, uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    b[0] = 'B';
    b[1] = 'M';
    put(2, 54, 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, static_cast<uint32_t>(w), 4);
    put(22, static_cast<uint32_t>(h), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    std::ofstream(path, std::ios::binary) << b;
}

class GeoMapView : public orv::test::TempDirTest, public ::testing::WithParamInterface<orvtest::TControlEdition> {
protected:
    GeoMapView() : TempDirTest("orv_geomapview_") {}
    void TearDown() override
    {
        map.Form.reset();
        TempDirTest::TearDown();
    }
    bool Vcl() const { return GetParam().Edition == edVcl; }
    // A colour as the edition's off-screen picture keeps it (5 bits a channel in VCL).
    TColor Shown(TColor c) const
    {
        if (!Vcl()) return c;
        TColor out = 0;
        for (int s = 0; s < 24; s += 8) {
            const uint32_t v = (c >> s) & 0xF8;
            out |= (v | (v >> 5)) << s;
        }
        return out;
    }
    TColor Pixel(int32_t x, int32_t y) { return orvtest::Snapshot(*map)->Canvas().Pixel(x, y); }
    void Place(int32_t w, int32_t h) { map = Editions::Place(GetParam(), w, h); }
    // Parallels 50 (y 100) and 48 (y 300), meridians 10 (x 100) and 14 (x 500).
    void Calibrate()
    {
        for (int x : {0, 250, 500}) {
            map->AddCalibPoint(gtlParallel, 50, x, 100);
            map->AddCalibPoint(gtlParallel, 48, x, 300);
        }
        for (int y : {0, 200, 400}) {
            map->AddCalibPoint(gtlMeridian, 10, 100, y);
            map->AddCalibPoint(gtlMeridian, 14, 500, y);
        }
    }
    // The framework adds the flags of the buttons held to the moves.
    void Mouse(TInputKind kind, int32_t x, int32_t y, TMouseButton button = mbLeft)
    {
        TInputEvent e;
        e.Kind = kind;
        e.X = x;
        e.Y = y;
        e.Button = button;
        Application().PostInput(*map.Form, e);
        Application().ProcessMessages();
    }

    orvtest::TPlaced<TCustomGeoMap> map;
};

TEST_P(GeoMapView, TheEmptyStateShowsTheMessageOnTheBackground)
{
    Place(120, 60);
    EXPECT_EQ(map->Width(), 120);
    EXPECT_EQ(Pixel(60, 50), Shown(0xC0C0C0));
    EXPECT_EQ(Pixel(0, 0), clBlack);  // the simple frame
    EXPECT_EQ(Pixel(119, 59), clBlack);
    // The message at (10, 10) in the picture's font: some pixel there is not background.
    auto shot = orvtest::Snapshot(*map);
    int ink = 0;
    for (int y = 10; y < 22; ++y)
        for (int x = 10; x < 60; ++x)
            ink += shot->Canvas().Pixel(x, y) != Shown(0xC0C0C0);
    EXPECT_GT(ink, 10);
    int rendered = 0;
    map->OnDataRendered = [&](TObject*, TCanvas&) { ++rendered; };
    map->SetColorBakGnd(clWhite);
    EXPECT_EQ(rendered, 0);  // no map, no data
}

TEST_P(GeoMapView, LoadingKeepsToThePixelLimitAndTheKnownKinds)
{
    Place(100, 80);
    WriteCoordinateImage(Path("small.BMP"), 200, 150);
    map->SetMapImgName(Path("small.BMP"));
    EXPECT_EQ(map->MapImageName(), Path("small.BMP"));
    EXPECT_EQ(map->MapWidth(), 200);
    map->SetTopLeft({30, 40});
    // More than 8 million pixels: refused from the header, the map kept.
    WriteBmpHeader(Path("huge.bmp"), 4001, 2000);
    try {
        map->SetMapImgName(Path("huge.bmp"));
        ADD_FAILURE() << "accepted";
    } catch (const EORVGeoMapError& e) {
        EXPECT_STREQ(e.what(),
                     "Cannot use map image, maximum of 8 million pixels exceeded (size of map is 4001 x 2000)");
    }
    EXPECT_EQ(map->MapImageName(), Path("small.BMP"));
    EXPECT_EQ(map->TopLeft(), (TPoint{30, 40}));
    EXPECT_EQ(map->MapBitmap().Width(), 200);
    // Exactly 8 million passes the limit (and then fails as the truncated file it is).
    WriteBmpHeader(Path("limit.bmp"), 4000, 2000);
    try {
        map->SetMapImgName(Path("limit.bmp"));
        ADD_FAILURE() << "a truncated file loaded";
    } catch (const EORVGeoMapError&) {
        ADD_FAILURE() << "refused by the limit";
    } catch (const EInvalidGraphic&) {
    }
    EXPECT_EQ(map->MapImageName(), Path("small.BMP"));
    // Another kind is no map, as a missing file.
    std::ofstream(Path("map.gif")) << "GIF89a";
    map->SetMapImgName(Path("map.gif"));
    EXPECT_EQ(map->MapImageName(), "");
    EXPECT_EQ(map->MapWidth(), 0);
    map->SetMapImgName(Path("small.BMP"));
    map->SetMapImgName(Path("none.bmp"));
    EXPECT_EQ(map->MapImageName(), "");
    // The host resolves a bare name; the bare name is kept.
    map->OnMapImageRequest = [&](TObject*, std::string& name) { name = Path(name); };
    map->SetMapImgName("small.BMP");
    EXPECT_EQ(map->MapImageName(), "small.BMP");
    EXPECT_EQ(map->MapHeight(), 150);
    EXPECT_EQ(map->TopLeft(), (TPoint{0, 0}));
}

// Control pixel (cx, cy) shows image pixel TopLeft + (cx, cy), inside the frame's band.
TEST_P(GeoMapView, TheViewportShowsTheImageInsideTheFrame)
{
    Place(100, 80);
    WriteCoordinateImage(Path("map.bmp"), 300, 200);
    map->SetMapImgName(Path("map.bmp"));
    map->SetTopLeft({50, 20});
    EXPECT_EQ(Pixel(1, 1), Shown(CoordinateColor(51, 21)));
    EXPECT_EQ(Pixel(98, 78), Shown(CoordinateColor(148, 98)));
    EXPECT_EQ(Pixel(0, 40), clBlack);
    map->SetFrameStyle(fsNone);
    EXPECT_EQ(Pixel(1, 40), Shown(0xC0C0C0));  // a band of 2 in the background colour
    EXPECT_EQ(Pixel(2, 40), Shown(CoordinateColor(52, 60)));
    map->SetFrameStyle(fsLowered);
    EXPECT_EQ(Pixel(0, 0), Shown(0x808080));
    EXPECT_EQ(Pixel(1, 1), clBlack);
    EXPECT_EQ(Pixel(99, 79), clWhite);
    EXPECT_EQ(map->ConstructFrame(orvtest::Snapshot(*map)->Canvas()), 2);
    // Beyond the image the background stays.
    map->SetTopLeft({250, 150});
    EXPECT_EQ(Pixel(60, 60), Shown(0xC0C0C0));
    EXPECT_EQ(Pixel(40, 40), Shown(CoordinateColor(290, 190)));
}

// TopLeft is stored unchecked: at the ends of the 32-bit range the viewport shows only the
// background, with the overlays drawn far outside.
TEST_P(GeoMapView, AViewportFarBeyondTheImageShowsTheBackground)
{
    Place(100, 80);
    WriteCoordinateImage(Path("map.bmp"), 600, 420);
    map->SetMapImgName(Path("map.bmp"));
    Calibrate();
    map->SetShowGrat(sgPointsAndLines);
    map->AddLandMark(49, 12);
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max(), kMin = std::numeric_limits<int32_t>::min();
    for (TPoint p : {TPoint{kMax, kMax}, TPoint{kMin, kMin}, TPoint{kMax - 10, kMin + 10}, TPoint{kMin, 0}}) {
        map->SetTopLeft(p);
        auto shot = orvtest::Snapshot(*map);
        EXPECT_EQ(shot->Canvas().Pixel(50, 40), Shown(0xC0C0C0)) << p.X << "," << p.Y;
        EXPECT_EQ(shot->Canvas().Pixel(0, 0), clBlack) << p.X << "," << p.Y;
    }
}

// The plus of a calibration point covers cx-4..cx+3 and cy-4..cy+3; a fitted parallel at
// image row 120 seen from TopLeft (0, 50) runs along control row 70.
TEST_P(GeoMapView, MarkersAndCurvesOfTheGraticule)
{
    Place(600, 420);
    WriteCoordinateImage(Path("map.bmp"), 800, 600);
    map->SetMapImgName(Path("map.bmp"));
    map->SetColorBakGnd(clBlack);
    for (int x : {10, 300, 590})
        map->AddCalibPoint(gtlParallel, 30, x, 120);
    map->SetTopLeft({0, 50});
    map->SetShowGrat(sgPoints);
    auto shot = orvtest::Snapshot(*map);
    std::vector<int> row, column;
    for (int x = 290; x < 310; ++x)
        if (shot->Canvas().Pixel(x, 70) == clRed) row.push_back(x);
    for (int y = 60; y < 80; ++y)
        if (shot->Canvas().Pixel(300, y) == clRed) column.push_back(y);
    EXPECT_EQ(row, (std::vector<int>{296, 297, 298, 299, 300, 301, 302, 303}));
    EXPECT_EQ(column, (std::vector<int>{66, 67, 68, 69, 70, 71, 72, 73}));
    map->SetShowGrat(sgLines);
    shot = orvtest::Snapshot(*map);
    EXPECT_EQ(shot->Canvas().Pixel(300, 66), Shown(CoordinateColor(300, 116)));  // no marker
    for (int x : {1, 150, 589, 598})
        EXPECT_EQ(shot->Canvas().Pixel(x, 70), clBlue) << x;
}

// A curve's vertices lie at x = 0, 1, .., W - 10 and W: the last ten pixels are a chord.
// The parabola y = 50 + 0.08 (x - 195)^2 through (185, 58), (195, 50) and (205, 58) dips
// to 50 at x 195, where the chord from (190, 52) to (200, 52) runs along y 52.
TEST_P(GeoMapView, ACurveEndsInAChord)
{
    Place(200, 100);
    WriteCoordinateImage(Path("map.bmp"), 300, 200);
    map->SetMapImgName(Path("map.bmp"));
    map->AddCalibPoint(gtlParallel, 30, 185, 58);
    map->AddCalibPoint(gtlParallel, 30, 195, 50);
    map->AddCalibPoint(gtlParallel, 30, 205, 58);
    map->SetShowGrat(sgLines);
    auto shot = orvtest::Snapshot(*map);
    EXPECT_EQ(shot->Canvas().Pixel(195, 52), clBlue);
    EXPECT_EQ(shot->Canvas().Pixel(195, 50), Shown(CoordinateColor(195, 50)));
    EXPECT_EQ(shot->Canvas().Pixel(185, 58), clBlue);  // on the curve itself
    EXPECT_EQ(shot->Canvas().Pixel(185, 54), Shown(CoordinateColor(185, 54)));
}

// Hand-worked glyph pixels: a transparent square is one Fg outline at +-S, an opaque one a
// Bg outline at +-S with an Fg one at +-(S-1) around a Bg fill; a cross in Fg with a Bg
// halo; a transparent circle keeps the image inside.
TEST_P(GeoMapView, LandmarkGlyphs)
{
    Place(600, 420);
    WriteCoordinateImage(Path("map.bmp"), 600, 420);
    map->SetMapImgName(Path("map.bmp"));
    map->SetColorBakGnd(clBlack);
    Calibrate();
    // 49N 12E is pixel (300, 200).
    map->AddLandMark(49, 12, lmSquare, 0, 0, clRed, clWhite, 5, true, 0, 0);
    auto shot = orvtest::Snapshot(*map);
    EXPECT_EQ(shot->Canvas().Pixel(295, 195), clRed);
    EXPECT_EQ(shot->Canvas().Pixel(305, 200), clRed);
    EXPECT_EQ(shot->Canvas().Pixel(300, 200), Shown(CoordinateColor(300, 200)));
    map->RemoveAllLandMarks();
    map->AddLandMark(49, 12, lmSquare, 0, 0, clRed, clWhite, 5, false, 0, 0);
    shot = orvtest::Snapshot(*map);
    EXPECT_EQ(shot->Canvas().Pixel(295, 200), clWhite);
    EXPECT_EQ(shot->Canvas().Pixel(296, 200), clRed);
    EXPECT_EQ(shot->Canvas().Pixel(304, 200), clRed);
    EXPECT_EQ(shot->Canvas().Pixel(300, 200), clWhite);
    map->RemoveAllLandMarks();
    map->AddLandMark(49, 12, lmCross, 0, 0, clRed, clWhite, 5, false, 0, 0);
    shot = orvtest::Snapshot(*map);
    EXPECT_EQ(shot->Canvas().Pixel(300, 195), clRed);
    EXPECT_EQ(shot->Canvas().Pixel(300, 205), clRed);
    EXPECT_EQ(shot->Canvas().Pixel(301, 200 + 3), clWhite);  // the halo
    EXPECT_EQ(shot->Canvas().Pixel(302, 203), Shown(CoordinateColor(302, 203)));
    map->RemoveAllLandMarks();
    map->AddLandMark(49, 12, lmCircle, 0, 0, clRed, clWhite, 6, true, 0, 0);
    shot = orvtest::Snapshot(*map);
    EXPECT_EQ(shot->Canvas().Pixel(300, 200), Shown(CoordinateColor(300, 200)));
    EXPECT_EQ(shot->Canvas().Pixel(294, 199), clRed);
    // A hidden class is not drawn but kept.
    map->SetClassVisibility(0, false);
    shot = orvtest::Snapshot(*map);
    EXPECT_EQ(shot->Canvas().Pixel(294, 199), Shown(CoordinateColor(294, 199)));
    EXPECT_EQ(map->LandMarkCount(), 1);
}

// Tips, fills and shafts of the slanted glyphs, worked out by hand for a landmark at pixel
// (300, 200) with Size 6 and Leng 14: F the foreground, B the background, I the image.
TEST_P(GeoMapView, GlyphTipsAndFills)
{
    Place(600, 420);
    WriteCoordinateImage(Path("map.bmp"), 600, 420);
    map->SetMapImgName(Path("map.bmp"));
    Calibrate();
    struct TProbe {
        int32_t X, Y;
        char What;
    };
    struct {
        const char* Name;
        TLandMarkElement Element;
        bool Transp;
        int32_t Dir;
        std::vector<TProbe> Probes;
    } const rows[] = {
        // Vertices (300, 194), (305, 203), (295, 203).
        {"triangle up", lmTriangle, false, 0, {{300, 194, 'F'}, {305, 203, 'F'}, {300, 200, 'B'}, {300, 193, 'I'}}},
        {"open triangle up", lmTriangle, true, 0, {{300, 194, 'F'}, {295, 203, 'F'}, {300, 200, 'I'}}},
        // Vertices (306, 200), (297, 205), (297, 195).
        {"triangle right", lmTriangle, false, 90, {{306, 200, 'F'}, {297, 195, 'F'}, {300, 200, 'B'}, {307, 200, 'I'}}},
        // Tip (314, 200), barbs (308, 198) and (308, 202); the shaft from the landmark. Open
        // heads are two lines from the tip that end short of the barbs.
        {"arrow from",
         lmArrowFrom,
         false,
         90,
         {{314, 200, 'F'}, {308, 198, 'F'}, {310, 200, 'B'}, {304, 200, 'F'}, {315, 200, 'I'}}},
        {"open arrow from",
         lmArrowFrom,
         true,
         90,
         {{314, 200, 'F'}, {311, 201, 'F'}, {310, 200, 'F'}, {308, 202, 'I'}}},
        // Tail (314, 200); the head on the landmark with barbs (306, 202) and (306, 198).
        {"arrow to",
         lmArrowTo,
         false,
         90,
         {{300, 200, 'F'}, {306, 198, 'F'}, {303, 200, 'B'}, {310, 200, 'F'}, {299, 200, 'I'}}},
        {"open arrow to", lmArrowTo, true, 90, {{300, 200, 'F'}, {303, 201, 'F'}, {303, 200, 'F'}, {306, 202, 'I'}}},
        {"circle", lmCircle, false, 0, {{300, 200, 'B'}, {300, 194, 'F'}, {300, 193, 'I'}}},
        {"open cross", lmCross, true, 0, {{300, 194, 'F'}, {300, 206, 'F'}, {301, 203, 'I'}, {300, 207, 'I'}}},
        // Any other element: a plus from cx-4 to cx+4.
        {"unknown element",
         static_cast<TLandMarkElement>(9),
         false,
         0,
         {{296, 200, 'F'}, {304, 200, 'F'}, {305, 200, 'I'}, {300, 195, 'I'}}},
    };
    for (const auto& r : rows) {
        map->RemoveAllLandMarks();
        map->AddLandMark(49, 12, r.Element, 0, 0, clRed, clWhite, 6, r.Transp, r.Dir, 14);
        auto shot = orvtest::Snapshot(*map);
        for (const TProbe& p : r.Probes) {
            const TColor want = p.What == 'F' ? clRed : p.What == 'B' ? clWhite : Shown(CoordinateColor(p.X, p.Y));
            EXPECT_EQ(shot->Canvas().Pixel(p.X, p.Y), want) << r.Name << " at " << p.X << "," << p.Y;
        }
    }
}

// Sizes, lengths and directions at the ends of the 32-bit range (as a landmark file may
// give them) draw clipped to the picture: an opaque square or circle of the largest size
// covers the whole viewport with its fill.
TEST_P(GeoMapView, GlyphsOfExtremeSizesDrawClipped)
{
    Place(200, 150);
    WriteCoordinateImage(Path("map.bmp"), 600, 420);
    map->SetMapImgName(Path("map.bmp"));
    Calibrate();
    map->SetTopLeft({200, 100});
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max(), kMin = std::numeric_limits<int32_t>::min();
    for (int e = lmCross; e <= lmArrowTo; ++e)
        for (bool transp : {false, true})
            for (int32_t size : {kMax, kMin, 0})
                for (int32_t dir : {0, kMax, kMin}) {
                    map->RemoveAllLandMarks();
                    map->AddLandMark(
                        49, 12, static_cast<TLandMarkElement>(e), 0, 0, clRed, clWhite, size, transp, dir, size);
                    auto shot = orvtest::Snapshot(*map);
                    const bool covers = !transp && size == kMax && (e == lmSquare || e == lmCircle);
                    if (covers) {
                        EXPECT_EQ(shot->Canvas().Pixel(20, 20), clWhite) << e << " " << dir;
                    }
                }
}

// A landmark just beyond an edge shows the part of its glyph that lies inside: the pixels
// of the map panned to show the whole glyph, shifted by the pan.
TEST_P(GeoMapView, GlyphsAcrossTheEdgesShowTheirInsideParts)
{
    constexpr int32_t kW = 120, kH = 90;
    Place(kW, kH);
    WriteCoordinateImage(Path("map.bmp"), 600, 420);
    map->SetMapImgName(Path("map.bmp"));
    Calibrate();
    struct {
        TLandMarkElement Element;
        bool Transp;
        int32_t Dir, Size, Leng;
    } const glyphs[] = {
        {lmCross, false, 0, 6, 14},
        {lmCross, true, 0, -5, 0},
        {lmSquare, false, 0, 6, 14},
        {lmSquare, true, 0, 7, 0},
        {lmTriangle, false, 135, 6, 14},
        {lmTriangle, true, 200, 8, 0},
        {lmCircle, false, 0, 6, 14},
        {lmCircle, true, 0, 7, 0},
        {lmArrowFrom, false, 135, 6, 14},
        {lmArrowFrom, true, 300, 5, 16},
        {lmArrowTo, false, 45, 6, -14},
        {lmArrowTo, true, 225, 6, 14},
        {static_cast<TLandMarkElement>(9), false, 0, 0, 0},
    };
    // The landmark is at image pixel (300, 200); the whole glyph is drawn at (60, 45).
    const TPoint centre{kW / 2, kH / 2};
    for (const auto& g : glyphs) {
        map->RemoveAllLandMarks();
        map->AddLandMark(49, 12, g.Element, 0, 0, clRed, clWhite, g.Size, g.Transp, g.Dir, g.Leng);
        // Another one far below every viewport comes last.
        map->AddLandMark(40, 12, g.Element, 0, 0, clRed, clWhite, g.Size, g.Transp, g.Dir, g.Leng);
        map->SetTopLeft({300 - centre.X, 200 - centre.Y});
        auto whole = orvtest::Snapshot(*map);
        for (int side = 0; side < 4; ++side)
            for (int32_t k = -2; k <= 24; ++k) {
                // The glyph's place, k pixels beyond the side.
                const TPoint at = side == 0   ? TPoint{-k, centre.Y}
                                  : side == 1 ? TPoint{kW - 1 + k, centre.Y}
                                  : side == 2 ? TPoint{centre.X, -k}
                                              : TPoint{centre.X, kH - 1 + k};
                map->SetTopLeft({300 - at.X, 200 - at.Y});
                auto shot = orvtest::Snapshot(*map);
                int mismatches = 0;
                for (int32_t y = 1; y < kH - 1; ++y)
                    for (int32_t x = 1; x < kW - 1; ++x) {
                        const int32_t rx = x - at.X + centre.X, ry = y - at.Y + centre.Y;
                        if (rx < 1 || rx >= kW - 1 || ry < 1 || ry >= kH - 1) continue;
                        if (shot->Canvas().Pixel(x, y) != whole->Canvas().Pixel(rx, ry) && mismatches++ == 0)
                            ADD_FAILURE() << "element " << int{g.Element} << " transp " << g.Transp << " dir " << g.Dir
                                          << " side " << side << " k " << k << " at " << x << "," << y;
                    }
            }
    }
}

// The canvas the host draws on keeps the pen, brush and pen position the last landmark's
// glyph left, also when that glyph lies off the picture.
TEST_P(GeoMapView, TheHostSeesTheStateOfTheLastGlyph)
{
    Place(200, 100);
    WriteCoordinateImage(Path("map.bmp"), 600, 420);
    map->SetMapImgName(Path("map.bmp"));
    Calibrate();
    TColor pen = clNone, brush = clNone;
    TBrushStyle style = bsSolid;
    TPoint penPos;
    map->OnDataRendered = [&](TObject*, TCanvas& c) {
        pen = c.Pen().Color();
        brush = c.Brush().Color();
        style = c.Brush().Style();
        penPos = c.PenPos();
    };
    // 50.5N 10.5E is pixel (150, 50), inside; 49N 29E is (2000, 200), far beyond the picture.
    map->AddLandMark(50.5, 10.5, lmSquare, 0, 0, clBlue, clYellow, 5, false, 0, 0);
    map->AddLandMark(49, 29, lmCross, 0, 0, clRed, clWhite, 5, true, 0, 0);
    (void)orvtest::Snapshot(*map);
    EXPECT_EQ(pen, clRed);
    EXPECT_EQ(brush, clWhite);
    EXPECT_EQ(style, bsSolid);
    EXPECT_EQ(penPos, (TPoint{2006, 200}));  // the cross's last line ends at cx + Size + 1
    // 49.5N 29E is (2000, 150): the cross's line sets the pen; the circle after it does not,
    // and the square inside comes last.
    map->RemoveAllLandMarks();
    map->AddLandMark(49.5, 29, lmCross, 0, 0, clRed, clWhite, 5, false, 0, 0);
    map->AddLandMark(49, 29, lmCircle, 0, 0, clGreen, clAqua, 5, true, 0, 0);
    (void)orvtest::Snapshot(*map);
    EXPECT_EQ(pen, clGreen);
    EXPECT_EQ(brush, clAqua);
    EXPECT_EQ(style, bsClear);
    EXPECT_EQ(penPos, (TPoint{2006, 150}));
    map->AddLandMark(50.5, 10.5, lmSquare, 0, 0, clBlue, clYellow, 5, false, 0, 0);
    auto shot = orvtest::Snapshot(*map);
    EXPECT_EQ(pen, clBlue);
    EXPECT_EQ(brush, clYellow);
    EXPECT_EQ(style, bsSolid);
    EXPECT_EQ(penPos, (TPoint{2006, 150}));
    EXPECT_EQ(shot->Canvas().Pixel(150, 50), Shown(clYellow));  // the fill
    EXPECT_EQ(shot->Canvas().Pixel(145, 50), Shown(clYellow));  // the outline in the fill's colour
    EXPECT_EQ(shot->Canvas().Pixel(146, 50), Shown(clBlue));
}

// The overlays of a calibrated map: curves and markers of curved lines and every glyph in
// both fill forms, as a picture checked by eye, per edition.
TEST_P(GeoMapView, OverlaySheet)
{
    Place(320, 240);
    WriteCoordinateImage(Path("map.bmp"), 320, 240);
    map->SetMapImgName(Path("map.bmp"));
    for (int x : {0, 160, 320}) {
        map->AddCalibPoint(gtlParallel, 50, x, 40 + (x - 160) * (x - 160) / 800);
        map->AddCalibPoint(gtlParallel, 48, x, 200 + (x - 160) * (x - 160) / 1000);
    }
    for (int y : {0, 120, 240}) {
        map->AddCalibPoint(gtlMeridian, 10, 40 - (y - 120) * (y - 120) / 900, y);
        map->AddCalibPoint(gtlMeridian, 14, 280 + (y - 120) * (y - 120) / 900, y);
    }
    map->SetShowGrat(sgPointsAndLines);
    const TLandMarkElement kinds[] = {lmCross, lmSquare, lmTriangle, lmCircle, lmArrowFrom, lmArrowTo};
    for (int i = 0; i < 6; ++i)
        for (int t = 0; t < 2; ++t)
            map->AddLandMark(49.6 - t * 0.8, 10.5 + i * 0.6, kinds[i], 0, 0, clNavy, clYellow, 6, t == 1, 30 * i, 14);
    EXPECT_TRUE(orvtest::MatchesGolden(*orvtest::Snapshot(*map), std::string("geomap/overlays-") + GetParam().Name));
}

// Dragging with the left button moves the image with the pointer, clamped to the image;
// the right button neither pans nor moves the anchor.
TEST_P(GeoMapView, ScriptedPanning)
{
    Place(500, 400);
    WriteCoordinateImage(Path("map.bmp"), 2000, 1500);
    map->SetMapImgName(Path("map.bmp"));
    int downs = 0;
    map->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int32_t, int32_t) {
        ++downs;
        EXPECT_EQ(map->LastMouseDown(), (TPoint{100, 100}));  // already stored
    };
    Mouse(ikMouseMove, 100, 100);
    Mouse(ikMouseDown, 100, 100);
    Mouse(ikMouseMove, 60, 80);
    EXPECT_EQ(map->TopLeft(), (TPoint{40, 20}));
    Mouse(ikMouseUp, 60, 80);
    map->OnMouseDown = nullptr;
    Mouse(ikMouseMove, 490, 10);
    Mouse(ikMouseDown, 490, 10);
    Mouse(ikMouseMove, 0, 10);  // would pass the right edge
    EXPECT_EQ(map->TopLeft(), (TPoint{530, 20}));
    Mouse(ikMouseUp, 0, 10);
    map->SetTopLeft({1400, 20});
    Mouse(ikMouseMove, 400, 10);
    Mouse(ikMouseDown, 400, 10);
    Mouse(ikMouseMove, 100, 10);
    EXPECT_EQ(map->TopLeft(), (TPoint{1500, 20}));
    Mouse(ikMouseUp, 100, 10);
    Mouse(ikMouseDown, 100, 10, mbRight);
    Mouse(ikMouseMove, 300, 300);
    EXPECT_EQ(map->TopLeft(), (TPoint{1500, 20}));
    Mouse(ikMouseUp, 300, 300, mbRight);
    map->AllowPan = false;
    Mouse(ikMouseMove, 200, 200);
    Mouse(ikMouseDown, 200, 200);
    Mouse(ikMouseMove, 100, 100);
    EXPECT_EQ(map->TopLeft(), (TPoint{1500, 20}));
    EXPECT_EQ(downs, 1);
    Mouse(ikMouseUp, 100, 100);  // the next test starts with no button held
}

// An image narrower than the control keeps TopLeft.X at 0; the pointer pans on the
// control's far edges (X = Width, Y = Height) and not one pixel beyond.
TEST_P(GeoMapView, PanningANarrowImageAndTheEdgesOfTheControl)
{
    Place(500, 400);
    WriteCoordinateImage(Path("map.bmp"), 300, 1500);
    map->SetMapImgName(Path("map.bmp"));
    Mouse(ikMouseMove, 100, 100);
    Mouse(ikMouseDown, 100, 100);
    Mouse(ikMouseMove, 0, 50);
    EXPECT_EQ(map->TopLeft(), (TPoint{0, 50}));
    Mouse(ikMouseMove, 500, 60);
    EXPECT_EQ(map->TopLeft(), (TPoint{0, 40}));
    Mouse(ikMouseMove, 501, 70);
    EXPECT_EQ(map->TopLeft(), (TPoint{0, 40}));
    Mouse(ikMouseMove, 250, 401);
    EXPECT_EQ(map->TopLeft(), (TPoint{0, 40}));
    Mouse(ikMouseMove, 250, 400);
    EXPECT_EQ(map->TopLeft(), (TPoint{0, 0}));
    Mouse(ikMouseMove, 250, 0);
    EXPECT_EQ(map->TopLeft(), (TPoint{0, 100}));
    Mouse(ikMouseUp, 250, 0);
}

// A drag from a TopLeft set at the end of the range clamps to the image's far corner.
TEST_P(GeoMapView, DraggingFromAFarTopLeftClampsToTheImage)
{
    Place(500, 400);
    WriteCoordinateImage(Path("map.bmp"), 2000, 1500);
    map->SetMapImgName(Path("map.bmp"));
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    map->SetTopLeft({kMax, kMax});
    Mouse(ikMouseMove, 20, 20);
    Mouse(ikMouseDown, 20, 20);
    Mouse(ikMouseMove, 10, 10);
    EXPECT_EQ(map->TopLeft(), (TPoint{1500, 1100}));
    Mouse(ikMouseUp, 10, 10);
}

TEST_P(GeoMapView, BringLocationToCenterAndTheLastClick)
{
    Place(200, 100);
    WriteCoordinateImage(Path("map.bmp"), 800, 600);
    map->SetMapImgName(Path("map.bmp"));
    Calibrate();
    map->BringLocationToCenter(49, 12);  // pixel (300, 200)
    EXPECT_EQ(map->TopLeft(), (TPoint{200, 150}));
    map->BringLocationToCenter(51, 9);  // pixel (0, 0): clamped
    EXPECT_EQ(map->TopLeft(), (TPoint{0, 0}));
    Mouse(ikMouseDown, 100, 50);
    Mouse(ikMouseUp, 100, 50);
    EXPECT_DOUBLE_EQ(map->GetLastMClickLatitude(), 50.5);
    EXPECT_DOUBLE_EQ(map->GetLastMClickLongitude(), 10.0);
    map->ClearCalibData();
    EXPECT_EQ(map->GetLastMClickLatitude(), 0.0);
}

// Which operations paint: counted by OnDataRendered, which fires on every paint of a map.
TEST_P(GeoMapView, WhatPaintsAndWhatDoesNot)
{
    Place(200, 100);
    WriteCoordinateImage(Path("map.bmp"), 400, 300);
    map->SetMapImgName(Path("map.bmp"));
    int paints = 0;
    map->OnDataRendered = [&](TObject*, TCanvas&) { ++paints; };
    const TLandMark someMark{1, 1, 0, 0, 0, 0, 7, false, lmCross, 0, 10};
    struct {
        const char* Name;
        std::function<void(TCustomGeoMap&)> Op;
        int Paints;
    } const rows[] = {
        {"FrameStyle unchanged", [](TCustomGeoMap& m) { m.SetFrameStyle(fsSimple); }, 0},
        {"FrameStyle changed", [](TCustomGeoMap& m) { m.SetFrameStyle(fsRaised); }, 1},
        {"ShowGraticule unchanged", [](TCustomGeoMap& m) { m.SetShowGrat(sgNone); }, 0},
        {"ShowGraticule changed", [](TCustomGeoMap& m) { m.SetShowGrat(sgLines); }, 1},
        {"colour unchanged", [](TCustomGeoMap& m) { m.SetColorFrame(m.ColorFrame()); }, 1},
        {"background unchanged", [](TCustomGeoMap& m) { m.SetColorBakGnd(m.ColorBackGnd()); }, 1},
        {"message unchanged", [](TCustomGeoMap& m) { m.SetEmptyMsg(m.EmptyMsg()); }, 1},
        {"AllowPan", [](TCustomGeoMap& m) { m.AllowPan = false; }, 0},
        {"TopLeft",
         [](TCustomGeoMap& m) {
             m.SetTopLeft({5, 5});
         },
         1},
        {"centre without calibration", [](TCustomGeoMap& m) { m.BringLocationToCenter(1, 1); }, 0},
        {"refit", [](TCustomGeoMap& m) { (void)m.RecalcGratMat(); }, 0},
        {"extents", [](TCustomGeoMap& m) { m.CalcExtentsAndResolution(); }, 0},
        {"calibration point", [](TCustomGeoMap& m) { m.AddCalibPoint(gtlParallel, 1, 1, 1); }, 1},
        {"radius removal of none", [](TCustomGeoMap& m) { (void)m.RemoveLandMark(0, 0, -1, 5); }, 0},
        {"rectangle removal of none",
         [](TCustomGeoMap& m) {
             (void)m.RemoveLandMark(TRectDouble{-9, 9, 9, -9}, -1);
         },
         0},
        {"nearest removal of none", [](TCustomGeoMap& m) { (void)m.RemoveLandMark(0, 0, -1); }, 0},
        {"last removal of none", [](TCustomGeoMap& m) { m.RemoveLastLandMark(); }, 1},
        {"all removed", [](TCustomGeoMap& m) { m.RemoveAllLandMarks(); }, 1},
        {"class visibility", [](TCustomGeoMap& m) { m.SetClassVisibility(3, false); }, 1},
        {"landmark data", [&](TCustomGeoMap& m) { m.SetLandMarkData(1, someMark); }, 0},
        {"vetoed addition",
         [](TCustomGeoMap& m) {
             m.OnLandMarkAction = [](TObject*, bool& allowed, TLandMarkAction, const TLandMark&) { allowed = false; };
             m.AddLandMark(1, 1);
             m.OnLandMarkAction = nullptr;
         },
         0},
        {"addition", [](TCustomGeoMap& m) { m.AddLandMark(1, 1); }, 1},
    };
    for (const auto& r : rows) {
        paints = 0;
        r.Op(*map);
        EXPECT_EQ(paints, r.Paints) << r.Name;
    }
}

// The host draws after the overlays and before the frame: the frame covers its edge.
TEST_P(GeoMapView, TheHostDrawsBetweenTheOverlaysAndTheFrame)
{
    Place(200, 100);
    WriteCoordinateImage(Path("map.bmp"), 400, 300);
    map->SetMapImgName(Path("map.bmp"));
    Calibrate();
    map->SetShowGrat(sgPointsAndLines);
    map->OnDataRendered = [](TObject*, TCanvas& c) {
        c.Brush().SetStyle(bsSolid);
        c.Brush().SetColor(clLime);
        c.FillRect(Rect(0, 0, 200, 100));
    };
    auto shot = orvtest::Snapshot(*map);
    EXPECT_EQ(shot->Canvas().Pixel(100, 99), clBlack);  // the simple frame
    EXPECT_EQ(shot->Canvas().Pixel(0, 50), clBlack);
    EXPECT_EQ(shot->Canvas().Pixel(100, 0), clBlack);
    EXPECT_EQ(shot->Canvas().Pixel(1, 1), clLime);
    EXPECT_EQ(shot->Canvas().Pixel(100, 50), clLime);  // over the image and the graticule
}

// Reaches the protected canvas redirection of a placed control.
struct TRedirect : TControl {
    static void To(TControl& Control, TCanvas* Target) { (Control.*(&TRedirect::SetCanvasRedirect))(Target); }
};

// An invisible map composes its picture (OnDataRendered still fires) but copies nothing to
// its canvas; in design mode the empty state shows although a map is named.
TEST_P(GeoMapView, InvisibleAndDesignTimeMaps)
{
    Place(200, 100);
    WriteCoordinateImage(Path("map.bmp"), 400, 300);
    map->SetMapImgName(Path("map.bmp"));
    int rendered = 0;
    map->OnDataRendered = [&](TObject*, TCanvas&) { ++rendered; };
    orvtest::TRecordingCanvas rec(200, 100);
    TRedirect::To(*map, &rec);
    map->SetVisible(false);
    rendered = 0;
    rec.Calls.clear();
    map->SetColorFrame(clRed);  // paints at once
    EXPECT_EQ(rendered, 1);
    EXPECT_TRUE(rec.CallsNamed("CopyRect").empty());
    map->SetVisible(true);
    rec.Calls.clear();
    map->SetColorFrame(clBlue);
    EXPECT_EQ(rec.CallsNamed("CopyRect").size(), 1u);
    TRedirect::To(*map, nullptr);
    map->SetDesigning(true);
    rendered = 0;
    EXPECT_EQ(Pixel(100, 80), Shown(0xC0C0C0));
    EXPECT_EQ(rendered, 0);
    EXPECT_EQ(map->MapImageName(), Path("map.bmp"));
    map->SetDesigning(false);
    EXPECT_EQ(Pixel(100, 80), Shown(CoordinateColor(100, 80)));
}

// JPEG files are known by their extension in any case; the test images are 16 x 8.
TEST_P(GeoMapView, JpegFilesLoadWhateverTheCaseOfTheirExtension)
{
    Place(100, 80);
    const std::string bytes = orv::test::FileBytes(std::string(ORV_TEST_DATA_DIR) + "/images/rgb.jpg");
    for (const char* name : {"photo.JPG", "photo.Jpeg", "photo.jpg"}) {
        Put(name, bytes);
        map->SetMapImgName(Path(name));
        EXPECT_EQ(map->MapImageName(), Path(name));
        EXPECT_EQ(map->MapWidth(), 16) << name;
        EXPECT_EQ(map->MapHeight(), 8) << name;
        map->Clear();
    }
}

INSTANTIATE_TEST_SUITE_P(, GeoMapView, ::testing::ValuesIn(orvtest::ControlEditions()), orvtest::ControlEditionName);

// The published sets: the VCL map adds OnCanResize and OnResize.
TEST(GeoMapPublished, EditionsDifferByTheResizeEvents)
{
    EnsureApplication();
    auto names = [](const TClassInfo& c) {
        std::vector<std::string> out;
        for (const TPropInfo* p : c.Properties())
            out.push_back(p->Name);
        return out;
    };
    const std::vector<std::string> v = names(vcl::TGeoMap::StaticClassInfo());
    const std::vector<std::string> c = names(clx::TGeoMap::StaticClassInfo());
    EXPECT_EQ(v.size(), c.size() + 2);
    for (const char* own : {"AllowPan", "ColorBackGnd", "EmptyMsg", "FrameStyle", "ShowGraticule", "OnLandMarkAction"})
        EXPECT_NE(std::find(c.begin(), c.end(), own), c.end()) << own;
    EXPECT_NE(std::find(v.begin(), v.end(), "OnCanResize"), v.end());
    EXPECT_EQ(std::find(c.begin(), c.end(), "OnResize"), c.end());
}

// Every own property is stored (none has a default) and reads back.
TEST(GeoMapForm, StoredFormRoundTrip)
{
    EnsureApplication();
    RegisterClass(vcl::TGeoMap::StaticClassInfo());
    vcl::TGeoMap m(nullptr);
    m.SetName("Map1");
    m.AllowPan = false;
    m.SetColorBakGnd(clYellow);
    m.SetColorGratPoints(clLime);
    m.SetColorFrame(clNavy);
    m.SetColorGratLine(clTeal);
    m.SetEmptyMsg("No map here");
    m.SetFrameStyle(fsEngraved);
    m.SetShowGrat(sgPointsAndLines);
    const std::string text = WriteComponentText(m);
    TFormReadOptions options;
    options.Edition = edVcl;
    std::unique_ptr<TComponent> read = ReadComponentText(text, options);
    auto* back = dynamic_cast<vcl::TGeoMap*>(read.get());
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(back->AllowPan);
    EXPECT_EQ(back->ColorBackGnd(), clYellow);
    EXPECT_EQ(back->ColorCalibPoints(), clLime);
    EXPECT_EQ(back->ColorFrame(), clNavy);
    EXPECT_EQ(back->ColorGraticule(), clTeal);
    EXPECT_EQ(back->EmptyMsg(), "No map here");
    EXPECT_EQ(back->FrameStyle(), fsEngraved);
    EXPECT_EQ(back->ShowGraticule(), sgPointsAndLines);
    vcl::TGeoMap plain(nullptr);
    plain.SetName("Map2");
    const std::string defaults = WriteComponentText(plain);
    for (const char* stored : {"AllowPan = True", "FrameStyle = fsSimple", "ShowGraticule = sgNone", "EmptyMsg"})
        EXPECT_NE(defaults.find(stored), std::string::npos) << stored << "\n" << defaults;
}

}  // namespace
