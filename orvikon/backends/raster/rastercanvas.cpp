#include "orvikon/backends/raster/rastercanvas_p.h"
// (the unit's own header first)

#include <algorithm>

#include "orvikon/backends/raster/fonttext_p.h"

namespace orv::raster {

TRasterizer TRasterCanvas::Rasterizer() const
{
    return TRasterizer(Surface(), ClipRect(), SurfaceFormat());
}

TShapeStyle TRasterCanvas::ShapeStyle() const
{
    TShapeStyle s;
    const TPen& pen = Pen();
    s.PenVisible = pen.Style() != psClear;
    s.Pen = PaintOf(pen.Color(), pen.Mode());
    s.PenWidth = std::max(1, pen.Width());
    // A styled pen wider than one pixel draws solid.
    s.PenStyle = s.PenWidth > 1 ? psSolid : pen.Style();
    s.InsideFrame = pen.Style() == psInsideFrame;
    s.BrushVisible = Brush().Style() != bsClear;
    s.Brush = PaintOf(Brush().Color(), pen.Mode());
    s.BrushStyle = Brush().Style();
    return s;
}

void TRasterCanvas::MoveTo(int32_t x, int32_t y)
{
    orv::TCanvas::MoveTo(x, y);
    dash_ = {};
}

void TRasterCanvas::LineTo(int32_t x, int32_t y)
{
    const TShapeStyle style = ShapeStyle();
    if (style.PenVisible) {
        TRasterizer r = Rasterizer();
        const TPoint path[2] = {penPos_, {x, y}};
        r.Stroke(path, false, style, dash_);
    }
    penPos_ = {x, y};
}

void TRasterCanvas::Polyline(std::span<const TPoint> points)
{
    TDashState dash;
    Rasterizer().Stroke(points, false, ShapeStyle(), dash);
}

void TRasterCanvas::Polygon(std::span<const TPoint> points)
{
    Rasterizer().Polygon(points, ShapeStyle());
}

void TRasterCanvas::Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    Rasterizer().Rectangle({x1, y1, x2, y2}, ShapeStyle());
}

void TRasterCanvas::FillRect(const TRect& r)
{
    if (Brush().Style() == bsClear) return;
    Rasterizer().FillRect(r, PaintOf(Brush().Color()), Brush().Style());
}

void TRasterCanvas::FrameRect(const TRect& r)
{
    const TRect n = NormalizedRect(r);
    if (n.IsEmpty() || Brush().Style() == bsClear) return;
    TShapeStyle style;
    style.Pen = PaintOf(Brush().Color());
    style.BrushVisible = false;
    Rasterizer().Rectangle(n, style);
}

void TRasterCanvas::Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    Rasterizer().Ellipse({x1, y1, x2, y2}, ShapeStyle());
}

void TRasterCanvas::ArcShape(const TRect& box, TPoint p3, TPoint p4, TRasterizer::TArcKind kind)
{
    Rasterizer().ArcShape(box, p3, p4, kind, ShapeStyle());
}

void TRasterCanvas::Arc(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4, int32_t y4)
{
    ArcShape({x1, y1, x2, y2}, {x3, y3}, {x4, y4}, TRasterizer::akArc);
}

void TRasterCanvas::Pie(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4, int32_t y4)
{
    ArcShape({x1, y1, x2, y2}, {x3, y3}, {x4, y4}, TRasterizer::akPie);
}

void TRasterCanvas::Chord(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4,
                          int32_t y4)
{
    ArcShape({x1, y1, x2, y2}, {x3, y3}, {x4, y4}, TRasterizer::akChord);
}

void TRasterCanvas::RoundRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3)
{
    Rasterizer().RoundRect({x1, y1, x2, y2}, x3, y3, ShapeStyle());
}

TSize TRasterCanvas::TextExtent(const std::string& text)
{
    return MeasureTextOf(text);
}

void TRasterCanvas::TextOut(int32_t x, int32_t y, const std::string& text)
{
    const TSize extent = MeasureTextOf(text);
    TRasterizer r = Rasterizer();
    if (Brush().Style() != bsClear)
        r.FillRect({x, y, static_cast<int32_t>(int64_t{x} + extent.cx), static_cast<int32_t>(int64_t{y} + extent.cy)},
                   PaintOf(Brush().Color()));
    RenderTextOf(r, x, y, text);
    MoveTo(static_cast<int32_t>(std::clamp<int64_t>(int64_t{x} + extent.cx, INT32_MIN, INT32_MAX)), y);
}

void TRasterCanvas::TextRect(const TRect& r, int32_t x, int32_t y, const std::string& text)
{
    TRasterizer clipped(Surface(), IntersectRect(ClipRect(), NormalizedRect(r)), SurfaceFormat());
    if (Brush().Style() != bsClear) clipped.FillRect(r, PaintOf(Brush().Color()));
    RenderTextOf(clipped, x, y, text);
}

TColor TRasterCanvas::Pixel(int32_t x, int32_t y)
{
    const TRect clip = ClipRect();
    if (x < clip.Left || x >= clip.Right || y < clip.Top || y >= clip.Bottom) return clNone;
    return RGBFromPixel(Surface().Row(y)[x]);
}

void TRasterCanvas::SetPixel(int32_t x, int32_t y, TColor color)
{
    Rasterizer().Plot(x, y, PaintOf(color));
}

void TRasterCanvas::Draw(int32_t x, int32_t y, const orv::TBitmap& bitmap)
{
    auto end = [](int32_t at, int32_t size) {
        return static_cast<int32_t>(std::min<int64_t>(int64_t{at} + size, INT32_MAX));
    };
    const TRect dest{x, y, end(x, bitmap.Width()), end(y, bitmap.Height())};
    Rasterizer().StretchBlt(
        dest, bitmap.Surface(), {0, 0, bitmap.Width(), bitmap.Height()}, CopyMode(), PaintOf(Brush().Color()).Color);
}

void TRasterCanvas::StretchDraw(const TRect& r, const orv::TBitmap& bitmap)
{
    Rasterizer().StretchBlt(
        r, bitmap.Surface(), {0, 0, bitmap.Width(), bitmap.Height()}, CopyMode(), PaintOf(Brush().Color()).Color);
}

void TRasterCanvas::CopyRect(const TRect& dest, orv::TCanvas& source, const TRect& srcRect)
{
    Rasterizer().StretchBlt(dest, source.Surface(), srcRect, CopyMode(), PaintOf(Brush().Color()).Color);
}

TSize TRasterCanvas::MeasureTextOf(const std::string& text)
{
    return MeasureText(Font(), text);
}

void TRasterCanvas::RenderTextOf(TRasterizer& raster, int64_t x, int64_t y, const std::string& text)
{
    RenderText(raster, Font(), x, y, text, PaintOf(Font().Color()).Color);
}

}  // namespace orv::raster
