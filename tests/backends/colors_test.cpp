// System colours resolved by each edition when drawn, and CLX drawing without a Qt
// application (the fixed classic values, FreeType text). This program makes no QGuiApplication.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "orvikon/backends/clx/qcanvas_p.h"
#include "orvikon/backends/raster/raster_p.h"

#include "canvas_editions.h"

namespace {

// The canvas of a CLX bitmap with its CLX-only forms.
orv::clx::TCanvas& ClxCanvasOf(orv::clx::TBitmap& bmp)
{
    // The cast is unchecked, so the parameter is the CLX bitmap type rather than the common base:
    // a VCL bitmap cannot be passed here by mistake.
    return static_cast<orv::clx::TCanvas&>(bmp.Canvas());
}

TEST(VclColors, ClassicSystemColoursAndPlainValues)
{
    // Both columns hold TColor values, whose low byte is red and whose third byte is blue. So
    // 0x800000 is a dark blue, and 0xE1FFFF is a pale yellow with red and green at 0xFF and blue
    // at 0xE1. The later rows cover the edges: system index 200 gives black, clNone white,
    // clDefault black, and a plain value comes back unchanged.
    const struct {
        orv::TColor In, Rgb;
    } rows[] = {
        {orv::clBtnFace, 0xC0C0C0},
        {orv::clBtnShadow, 0x808080},
        {orv::clBtnHighlight, 0xFFFFFF},
        {orv::clWindow, 0xFFFFFF},
        {orv::clWindowText, 0x000000},
        {orv::clHighlight, 0x800000},
        {orv::clInfoBk, 0xE1FFFF},
        {orv::clGrayText, 0x808080},
        {orv::VclSystemColor(200), 0x000000},
        {orv::clNone, 0xFFFFFF},
        {orv::clDefault, 0x000000},
        {0x123456, 0x123456},
    };
    for (const auto& r : rows)
        EXPECT_EQ(orv::raster::VclColorToRGB(r.In), r.Rgb) << std::hex << r.In;
    // The same resolution seen through drawing: the brush is given the symbolic clBtnFace, and the
    // pixel read back is the plain 0xC0C0C0.
    orv::vcl::TBitmap bmp(2, 1);
    bmp.Canvas().Brush().SetColor(orv::clBtnFace);
    bmp.Canvas().FillRect(orv::Rect(0, 0, 1, 1));
    EXPECT_EQ(bmp.Canvas().Pixel(0, 0), 0xC0C0C0);
}

TEST(ClxColors, FixedPaletteWithoutAnApplication)
{
    // Row -200 shows a negative value that names no palette entry: as 32 bits it is 0xFFFFFF38,
    // and its low 24 bits, 0xFFFF38, are the result. The clBtnShadow row shows that a colour
    // constant from outside the clx namespace resolves here too.
    const struct {
        orv::TColor In, Rgb;
    } rows[] = {
        {orv::clx::clButton, 0xC0C0C0},
        {orv::clx::clDark, 0x808080},
        {orv::clx::clActiveLight, 0xFFFFFF},
        {orv::clx::clBase, 0xFFFFFF},
        {orv::clx::clHighlight, 0x800000},
        {orv::clx::ClxSystemColor(4, orv::clx::cloDisabled), 0x808080},
        {-200, 0xFFFF38},
        {orv::clBtnShadow, 0x808080},
        {0x0A0B0C, 0x0A0B0C},
    };
    for (const auto& r : rows)
        EXPECT_EQ(orv::clx::ClxColorToRGB(r.In), r.Rgb) << r.In;
    orv::clx::TBitmap bmp(2, 1);
    bmp.Canvas().Pen().SetColor(orv::clx::clDark);
    // DrawPoint paints with the pen, so the symbolic clDark has to be resolved on the way to the
    // pixel, as the brush colour is in the VCL test.
    ClxCanvasOf(bmp).DrawPoint(1, 0);
    EXPECT_EQ(bmp.Canvas().Pixel(1, 0), 0x808080);
}

TEST(ClxColors, TextWithoutAnApplicationUsesTheFreeTypeEngine)
{
    orv::clx::TBitmap bmp(30, 12);
    auto& c = bmp.Canvas();
    c.Font().SetName(orv::kTestFontName);
    c.Font().SetHeight(-10);
    // Three characters 6 pixels wide give 18, and the height of -10 gives a cell of 10. The pixels
    // checked below therefore all lie in the first cell, columns 0 to 5.
    EXPECT_EQ(c.TextExtent("ABC"), (orv::TSize{18, 10}));
    c.Font().SetColor(orv::clBlack);
    c.TextOut(0, 0, "A");
    EXPECT_EQ(c.Pixel(1, 1), orv::clBlack);
    EXPECT_EQ(c.Pixel(0, 1), orv::clWhite);
    EXPECT_EQ(c.Pixel(4, 7), orv::clBlack);
    EXPECT_EQ(c.Pixel(5, 7), orv::clWhite);
}

TEST(ClxCanvas, PolylineOfPartOfABuffer)
{
    orv::clx::TBitmap bmp(8, 3);
    const orv::TPoint pts[] = {{0, 0}, {3, 0}, {3, 2}, {6, 2}};
    // Starting at index 1 with two points leaves out the first and last segments of the buffer.
    // The next call starts at the last point and asks for more than the buffer holds, so a single
    // point remains and no line can be drawn.
    ClxCanvasOf(bmp).Polyline(pts, 1, 2);  // (3,0) to (3,2)
    ClxCanvasOf(bmp).Polyline(pts, 3, 5);  // one point: nothing
    ClxCanvasOf(bmp).Polyline(pts, -4, 0);
    int painted = 0;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 8; ++x)
            painted += bmp.Canvas().Pixel(x, y) != orv::clWhite;
    // The line from (3,0) to (3,2) omits its end pixel, leaving (3,0) and (3,1). A larger count
    // would mean that one of the other two calls painted something.
    EXPECT_EQ(painted, 2);
    EXPECT_EQ(bmp.Canvas().Pixel(3, 0), orv::clBlack);
    EXPECT_EQ(bmp.Canvas().Pixel(3, 1), orv::clBlack);
}

// The file's bytes begin with the signature of the format its extension names; an
// extension the edition does not write raises and makes no file.
TEST(BitmapFiles, SavingFollowsTheExtension)
{
    const std::string dir = testing::TempDir();
    const std::string bmpSignature = "BM", pngSignature = "\x89PNG", jpegSignature = "\xFF\xD8";
    // The flags tell which edition writes the extension. Case does not matter, a name without an
    // extension is written as BMP, and only the last extension counts, so archive.bmp.txt is
    // refused. Where both flags are false the signature goes unused. The member is a reference, so
    // the strings above must outlive the table.
    const struct {
        const char* name;
        bool vcl;
        bool clx;
        const std::string& signature;
    } cases[] = {
        {"plain.bmp", true, true, bmpSignature},
        {"UPPER.BMP", true, true, bmpSignature},
        {"noextension", true, true, bmpSignature},
        {"picture.png", false, true, pngSignature},
        {"photo.jpg", false, true, jpegSignature},
        {"photo.JPEG", false, true, jpegSignature},
        {"picture.gif", false, false, bmpSignature},
        {"archive.bmp.txt", false, false, bmpSignature},
    };
    // A short read sets the stream's fail state, so a missing file, or one with fewer than n
    // bytes, gives an empty string rather than partly filled bytes.
    const auto leading = [](const std::string& path, size_t n) {
        std::ifstream f(path, std::ios::binary);
        std::string bytes(n, '\0');
        f.read(bytes.data(), static_cast<std::streamsize>(n));
        return f ? bytes : std::string();
    };
    orv::vcl::TBitmap vcl(4, 3);
    orv::clx::TBitmap clx(4, 3);
    for (const auto& c : cases) {
        for (const bool isVcl : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (isVcl ? " (VCL)" : " (CLX)"));
            const std::string path = dir + (isVcl ? "vcl_" : "clx_") + c.name;
            // A file left by an earlier run would otherwise be read as this run's output and break
            // the check that a refused save makes none.
            std::remove(path.c_str());
            // The two bitmap classes have no conversion to each other, so one branch is cast to
            // the base to give the conditional a common type. The result refers to the original
            // object; nothing is copied.
            const orv::TBitmap& bmp = isVcl ? static_cast<const orv::TBitmap&>(vcl) : clx;
            if (isVcl ? c.vcl : c.clx) {
                bmp.SaveToFile(path);
                EXPECT_EQ(leading(path, c.signature.size()), c.signature);
            } else {
                // Written out rather than with EXPECT_THROW because the message is checked too: it
                // has to contain the path.
                try {
                    bmp.SaveToFile(path);
                    ADD_FAILURE() << "no exception";
                } catch (const orv::EInvalidGraphic& e) {
                    EXPECT_NE(e.Message().find(path), std::string::npos) << e.Message();
                }
                EXPECT_EQ(leading(path, 1), "");
            }
            std::remove(path.c_str());
        }
    }
}

// The extension is one both editions write, so the missing directory is what makes these saves
// fail.
TEST(BitmapFiles, SavingWhereNoFileCanBeMadeRaises)
{
    orv::vcl::TBitmap vcl(2, 2);
    EXPECT_THROW(vcl.SaveToFile("/nonexistent-dir/x.bmp"), orv::EInvalidGraphic);
    orv::clx::TBitmap clx(2, 2);
    EXPECT_THROW(clx.SaveToFile("/nonexistent-dir/x.bmp"), orv::EInvalidGraphic);
}

}  // namespace
