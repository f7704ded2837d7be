/*
 * Draws on a 32-bit bitmap held in memory. A canvas method turns the current pen, brush and font
 * into a style or paint value, builds a short-lived rasterizer over the owner bitmap's pixels,
 * clip rectangle and pixel format, and hands it the geometry. The bitmap owns the pixels and the
 * canvas, and the canvas points back at the bitmap, so the next drawing call sees a resize or a
 * load. The pen position and the dash state carry over between line calls.
 */
#include "backends/vcl/graphics.h"

#include <algorithm>

#include "backends/vcl/fonttext.h"
#include "backends/vcl/imagefile.h"

namespace orv::vcl {

namespace {

// Converts the color to RGB and then to a pixel value. Callers that leave out the mode get pmCopy,
// so text and plain fills overwrite what is there, while shapes pass the pen's mode.
raster::TPaint PaintOf(TColor color, TPenMode mode = pmCopy)
{
    return {raster::PixelFromRGB(raster::VclColorToRGB(color)), mode};
}

}  // namespace

// ---- TCanvas

TPixelSurface TCanvas::Surface() const
{
    return owner_->Surface();
}

raster::TRasterizer TCanvas::Rasterizer() const
{
    // Built afresh for each call, because SetSize and the loaders replace the pixel vector and may
    // change the size.
    return raster::TRasterizer(Surface(), ClipRect(), owner_->PixelFormat());
}

raster::TShapeStyle TCanvas::ShapeStyle() const
{
    raster::TShapeStyle s;
    const TPen& pen = Pen();
    s.PenVisible = pen.Style() != psClear;
    s.Pen = PaintOf(pen.Color(), pen.Mode());
    // A width of 0 or less counts as one pixel. A dashed pen of width 3 therefore becomes psSolid
    // in the next step, while one of width 0 or 1 keeps its dashes.
    s.PenWidth = std::max(1, pen.Width());
    // A styled pen wider than one pixel draws solid.
    s.PenStyle = s.PenWidth > 1 ? psSolid : pen.Style();
    // Read from the pen itself, since PenStyle has already become psSolid for a wide psInsideFrame
    // pen.
    s.InsideFrame = pen.Style() == psInsideFrame;
    s.BrushVisible = Brush().Style() != bsClear;
    // The pen's mode applies to the brush too, so outline and interior combine with the background
    // by the same rule.
    s.Brush = PaintOf(Brush().Color(), pen.Mode());
    s.BrushStyle = Brush().Style();
    return s;
}

void TCanvas::MoveTo(int32_t x, int32_t y)
{
    orv::TCanvas::MoveTo(x, y);
    // A new start point restarts the dash pattern. LineTo leaves dash_ alone otherwise, so the
    // pattern can run on across the joints of connected lines.
    dash_ = {};
}

void TCanvas::LineTo(int32_t x, int32_t y)
{
    const raster::TShapeStyle style = ShapeStyle();
    if (style.PenVisible) {
        raster::TRasterizer r = Rasterizer();
        const TPoint path[2] = {penPos_, {x, y}};
        r.Stroke(path, false, style, dash_);
    }
    // The position moves even when the pen is clear. It is assigned directly, because MoveTo would
    // also reset the dash state.
    penPos_ = {x, y};
}

void TCanvas::Polyline(std::span<const TPoint> points)
{
    // The local state starts the pattern afresh and leaves dash_, and with it a running chain of
    // LineTo calls, untouched.
    raster::TDashState dash;
    Rasterizer().Stroke(points, false, ShapeStyle(), dash);
}

void TCanvas::Polygon(std::span<const TPoint> points)
{
    Rasterizer().Polygon(points, ShapeStyle());
}

void TCanvas::Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    Rasterizer().Rectangle({x1, y1, x2, y2}, ShapeStyle());
}

void TCanvas::FillRect(const TRect& r)
{
    if (Brush().Style() == bsClear) return;
    Rasterizer().FillRect(r, PaintOf(Brush().Color()), Brush().Style());
}

void TCanvas::FrameRect(const TRect& r)
{
    // The outline takes the brush's color, not the pen's. The style below starts from its
    // defaults, so the canvas pen's width, style and mode play no part.
    const TRect n = NormalizedRect(r);
    if (n.IsEmpty() || Brush().Style() == bsClear) return;
    raster::TShapeStyle style;
    style.Pen = PaintOf(Brush().Color());
    style.BrushVisible = false;
    Rasterizer().Rectangle(n, style);
}

void TCanvas::Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    Rasterizer().Ellipse({x1, y1, x2, y2}, ShapeStyle());
}

void TCanvas::ArcShape(const TRect& box, TPoint p3, TPoint p4, raster::TRasterizer::TArcKind kind)
{
    Rasterizer().ArcShape(box, p3, p4, kind, ShapeStyle());
}

void TCanvas::Arc(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4,
                  int32_t y4)
{
    ArcShape({x1, y1, x2, y2}, {x3, y3}, {x4, y4}, raster::TRasterizer::akArc);
}

void TCanvas::Pie(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4,
                  int32_t y4)
{
    ArcShape({x1, y1, x2, y2}, {x3, y3}, {x4, y4}, raster::TRasterizer::akPie);
}

void TCanvas::Chord(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3,
                    int32_t x4, int32_t y4)
{
    ArcShape({x1, y1, x2, y2}, {x3, y3}, {x4, y4}, raster::TRasterizer::akChord);
}

void TCanvas::RoundRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3)
{
    Rasterizer().RoundRect({x1, y1, x2, y2}, x3, y3, ShapeStyle());
}

TSize TCanvas::TextExtent(const std::string& text)
{
    return MeasureText(Font(), text);
}

void TCanvas::TextOut(int32_t x, int32_t y, const std::string& text)
{
    const TSize extent = MeasureText(Font(), text);
    raster::TRasterizer r = Rasterizer();
    if (Brush().Style() != bsClear)
        r.FillRect({x, y, static_cast<int32_t>(int64_t{x} + extent.cx), static_cast<int32_t>(int64_t{y} + extent.cy)},
                   PaintOf(Brush().Color()));
    RenderText(r, Font(), x, y, text, PaintOf(Font().Color()).Color);
    // Leaves the pen at the right end of the text: x 10 with an extent of 50 gives 60. The sum is
    // made in 64 bits and clamped, so it cannot wrap near the int32_t limits.
    MoveTo(static_cast<int32_t>(std::clamp<int64_t>(int64_t{x} + extent.cx, INT32_MIN, INT32_MAX)), y);
}

void TCanvas::TextRect(const TRect& r, int32_t x, int32_t y, const std::string& text)
{
    // The rectangle narrows the clip, so glyphs are cut at its edges. The background fills the
    // whole of r, not just the text cell as in TextOut, and the pen stays where it was.
    raster::TRasterizer clipped(Surface(), IntersectRect(ClipRect(), NormalizedRect(r)), owner_->PixelFormat());
    if (Brush().Style() != bsClear) clipped.FillRect(r, PaintOf(Brush().Color()));
    RenderText(clipped, Font(), x, y, text, PaintOf(Font().Color()).Color);
}

TColor TCanvas::Pixel(int32_t x, int32_t y)
{
    const TRect clip = ClipRect();
    // The right and bottom edges are exclusive. The test has to come before the row is indexed,
    // and DrawCursor relies on clNone to recognise points it cannot invert.
    if (x < clip.Left || x >= clip.Right || y < clip.Top || y >= clip.Bottom) return clNone;
    return raster::RGBFromPixel(Surface().Row(y)[x]);
}

void TCanvas::SetPixel(int32_t x, int32_t y, TColor color)
{
    Rasterizer().Plot(x, y, PaintOf(color));
}

void TCanvas::Draw(int32_t x, int32_t y, const orv::TBitmap& bitmap)
{
    // Adds in 64 bits and caps at INT32_MAX, so a bitmap placed near the upper limit does not get
    // a wrapped, negative edge.
    auto end = [](int32_t at, int32_t size) {
        return static_cast<int32_t>(std::min<int64_t>(int64_t{at} + size, INT32_MAX));
    };
    const TRect dest{x, y, end(x, bitmap.Width()), end(y, bitmap.Height())};
    Rasterizer().StretchBlt(dest, bitmap.Surface(), {0, 0, bitmap.Width(), bitmap.Height()}, CopyMode(),
                            PaintOf(Brush().Color()).Color);
}

void TCanvas::StretchDraw(const TRect& r, const orv::TBitmap& bitmap)
{
    Rasterizer().StretchBlt(r, bitmap.Surface(), {0, 0, bitmap.Width(), bitmap.Height()}, CopyMode(),
                            PaintOf(Brush().Color()).Color);
}

void TCanvas::CopyRect(const TRect& dest, orv::TCanvas& source, const TRect& srcRect)
{
    Rasterizer().StretchBlt(dest, source.Surface(), srcRect, CopyMode(), PaintOf(Brush().Color()).Color);
}

// ---- TBitmap

TBitmap::TBitmap() : canvas_(std::make_unique<TCanvas>(*this)) {}

TBitmap::TBitmap(int32_t width, int32_t height) : TBitmap()
{
    SetSize(width, height);
}

TPixelSurface TBitmap::Surface() const
{
    // A 0 x 5 bitmap has a height but no pixels, and gives a default surface.
    if (pixels_.empty()) return {};
    // Rows follow one another without padding, so the distance between them equals the width.
    return {pixels_.data(), width_, height_, width_};
}

void TBitmap::SetSize(int32_t width, int32_t height)
{
    // Negative sizes become 0. An unchanged size returns early and keeps the content.
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == width_ && height == height_) return;
    // Keeps the overlap; the rest is white.
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height),
                                 raster::PixelFromRGB(clWhite));
    // Going from 100 x 50 to 80 x 60 copies 50 rows of 80 pixels and leaves the last 10 rows
    // white. Source offsets use the old width, target offsets the new one.
    const int32_t w = std::min(width, width_), h = std::min(height, height_);
    for (int32_t y = 0; y < h; ++y)
        std::copy_n(pixels_.begin() + static_cast<ptrdiff_t>(y) * width_, w,
                    pixels.begin() + static_cast<ptrdiff_t>(y) * width);
    // The fields change last, since the copy above still needs the old width_. A surface taken
    // before this point refers to the old pixels and must not be used afterwards.
    pixels_ = std::move(pixels);
    width_ = width;
    height_ = height;
}

void TBitmap::SetPixelFormat(TPixelFormat value)
{
    format_ = value;
    // Storage stays at 32 bits per pixel in every format. Precision lost here does not come back
    // when a deeper format is set later.
    if (value == pf15bit || value == pf16bit)
        for (uint32_t& p : pixels_) p = raster::QuantizePixel(p, value);
}

void TBitmap::LoadFromFile(const std::string& fileName)
{
    // Decoding goes into a local image first, so if the reader throws, the bitmap keeps its old
    // content.
    TDecodedImage image = ReadBMPFile(fileName);
    pixels_ = std::move(image.Pixels);
    width_ = image.Width;
    height_ = image.Height;
    format_ = image.Format;
}

void TBitmap::LoadFromJPEGFile(const std::string& fileName)
{
    TDecodedImage image = ReadJPEGFile(fileName);
    pixels_ = std::move(image.Pixels);
    width_ = image.Width;
    height_ = image.Height;
    format_ = pf24bit;
}

void TBitmap::SaveToFile(const std::string& fileName) const
{
    WriteBMPFile(fileName, Surface());
}

}  // namespace orv::vcl
