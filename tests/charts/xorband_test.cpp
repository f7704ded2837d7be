// The XOR rubber band on a raster picture: taking it off gives the picture back byte for
// byte, and after a paint over a part of it that part keeps the paint's pixels.
#include "orvikon/charts/xorband.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "orvikon/backends/vcl/graphics.h"

#include "tests/golden_testutil.h"
#include "tests/recording_testutil.h"

namespace orv {
namespace {

// A picture with a different colour in every pixel, so that no inverted pixel can pass for
// an untouched one.
std::unique_ptr<vcl::TBitmap> Stripes()
{
    auto bmp = std::make_unique<vcl::TBitmap>(60, 40);
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 60; ++x)
            bmp->Canvas().SetPixel(x, y, static_cast<TColor>(x * 4 | y * 6 << 8 | (x + y) << 16));
    return bmp;
}

std::unique_ptr<vcl::TBitmap> CopyOf(vcl::TBitmap& Bmp)
{
    auto copy = std::make_unique<vcl::TBitmap>(Bmp.Width(), Bmp.Height());
    copy->Canvas().Draw(0, 0, Bmp);
    return copy;
}

const TRect kAll = Rect(0, 0, 60, 40);

TEST(XorBand, ShowInvertsTheOutlineAndHideGivesThePictureBack)
{
    std::unique_ptr<vcl::TBitmap> bmp = Stripes();
    const std::unique_ptr<vcl::TBitmap> before = CopyOf(*bmp);
    TXorBand band;
    // Corners in either order, one of them beyond the picture.
    band.Show(bmp->Canvas(), Point(30, 25), Point(5, 50), kAll, kAll);
    EXPECT_TRUE(band.Shown());
    EXPECT_EQ(bmp->Canvas().Pixel(5, 25), before->Canvas().Pixel(5, 25) ^ 0xFFFFFF);
    EXPECT_EQ(bmp->Canvas().Pixel(15, 30), before->Canvas().Pixel(15, 30));
    band.Move(bmp->Canvas(), Point(2, 3), Point(40, 20), kAll, kAll);
    band.Hide(bmp->Canvas());
    EXPECT_FALSE(band.Shown());
    EXPECT_TRUE(orvtest::SamePictures(*before, *bmp));
    // A second Hide draws nothing.
    band.Hide(bmp->Canvas());
    EXPECT_TRUE(orvtest::SamePictures(*before, *bmp));
}

// Each draw is one Rectangle in XOR with a white pen and no brush, the corners ordered;
// the canvas is left with pen mode copy and a solid brush.
TEST(XorBand, DrawsOneXorRectangleEachWay)
{
    orvtest::TRecordingCanvas canvas(100, 100);
    canvas.Pen().SetWidth(3);
    TXorBand band;
    band.Show(canvas, Point(40, 30), Point(10, 60), kAll, kAll);
    band.Hide(canvas);
    const std::vector<orvtest::TCanvasCall> rects = canvas.CallsNamed("Rectangle");
    ASSERT_EQ(rects.size(), 2u);
    for (const orvtest::TCanvasCall& r : rects) {
        EXPECT_EQ(r.Brief(), "Rectangle 10 30 40 60");
        EXPECT_EQ(r.PenMode, pmXor);
        EXPECT_EQ(r.PenColor, static_cast<TColor>(0xFFFFFF));
        EXPECT_EQ(r.PenWidth, 1);
        EXPECT_EQ(r.BrushStyle, bsClear);
    }
    EXPECT_EQ(canvas.Pen().Mode(), pmCopy);
    EXPECT_EQ(canvas.Brush().Style(), bsSolid);
}

TEST(XorBand, APaintOverOnePartLeavesThatPartAlone)
{
    std::unique_ptr<vcl::TBitmap> bmp = Stripes();
    const std::unique_ptr<vcl::TBitmap> before = CopyOf(*bmp);
    const TRect inner = Rect(20, 0, 60, 40);
    TXorBand band;
    band.Show(bmp->Canvas(), Point(10, 10), Point(50, 30), kAll, inner);
    // The inner part is painted anew, once with the colour the band left at one pixel.
    bmp->Canvas().CopyRect(inner, before->Canvas(), inner);
    const TColor left = before->Canvas().Pixel(30, 10) ^ 0xFFFFFF;
    bmp->Canvas().SetPixel(30, 10, left);
    band.Hide(bmp->Canvas());
    EXPECT_EQ(bmp->Canvas().Pixel(30, 10), left);
    bmp->Canvas().SetPixel(30, 10, before->Canvas().Pixel(30, 10));
    // The outer part got its pixels back.
    EXPECT_TRUE(orvtest::SamePictures(*before, *bmp));
}

TEST(XorBand, ForgetDropsTheBandWithoutDrawing)
{
    std::unique_ptr<vcl::TBitmap> bmp = Stripes();
    TXorBand band;
    band.Show(bmp->Canvas(), Point(10, 10), Point(50, 30), kAll, kAll);
    const std::unique_ptr<vcl::TBitmap> shown = CopyOf(*bmp);
    band.Forget();
    band.Hide(bmp->Canvas());
    EXPECT_TRUE(orvtest::SamePictures(*shown, *bmp));
}

}  // namespace
}  // namespace orv
