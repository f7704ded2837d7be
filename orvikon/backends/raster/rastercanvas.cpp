/*
 * Turns canvas calls in logical coordinates into rasteriser calls in device pixels. A primitive
 * looks up the mapping through DeviceMap, converts its points and lengths with it, resolves pen
 * and brush colours into paints, and hands the result to a TRasterizer built for that one call
 * from the current surface and clip. Text takes the same path, but a scope object first swaps in a
 * font scaled to device pixels, which measuring and rendering both read through TextFont. Between
 * calls the canvas carries the logical pen position and the dash phase, which successive LineTo
 * calls continue and MoveTo resets.
 */
#include "orvikon/backends/raster/rastercanvas_p.h"
// (the unit's own header first)

#include <algorithm>
#include <memory>
#include <vector>

#include "orvikon/backends/raster/fonttext_p.h"

namespace orv::raster {

// Logical coordinates and lengths of one primitive in device pixels. Built once per
// primitive: under the identity it hands everything through untouched.
class TRasterCanvas::TDeviceMap {
public:
    explicit TDeviceMap(const orv::TCanvas* mapping) : mapping_(mapping) {}

    bool Maps() const { return mapping_ != nullptr; }
    TPoint operator()(TPoint p) const { return mapping_ ? mapping_->LPtoDP(p) : p; }
    TRect operator()(const TRect& r) const
    {
        if (!mapping_) return r;
        // The corners are mapped one by one, so a mapping that flips an axis can give Left > Right
        // or Top > Bottom. Callers that need an ordered rectangle must normalise the result.
        const TPoint a = mapping_->LPtoDP({r.Left, r.Top}), b = mapping_->LPtoDP({r.Right, r.Bottom});
        return {a.X, a.Y, b.X, b.Y};
    }
    // The result views either the caller's points or store, so both must outlive its use. Under
    // the identity store stays empty and nothing is copied.
    std::span<const TPoint> operator()(std::span<const TPoint> points, std::vector<TPoint>& store) const
    {
        if (!mapping_) return points;
        store.resize(points.size());
        std::transform(points.begin(), points.end(), store.begin(), [this](TPoint p) { return mapping_->LPtoDP(p); });
        return store;
    }
    int32_t LengthX(int32_t length) const { return mapping_ ? mapping_->LengthToDeviceX(length) : length; }
    int32_t LengthY(int32_t length) const { return mapping_ ? mapping_->LengthToDeviceY(length) : length; }
    // Widths of 0 and 1 are the cosmetic pen, one pixel under every mapping.
    int32_t PenWidth(int32_t width) const { return width <= 1 ? 1 : std::max(1, LengthX(width)); }
    // The sign says em size or cell height, so it is kept; a height never shrinks to 0,
    // which would ask for the default size.
    int32_t FontHeight(int32_t height) const
    {
        // The clamp needs LengthY to give a magnitude even for a negative height, because a
        // negative result would collapse to 1. With a magnitude of 24 for -12, h is 24 and the
        // function returns -24; a magnitude of 0 would give -1.
        const int32_t h = height == 0 ? 0 : std::max(1, LengthY(height));
        return height < 0 ? -h : h;
    }

private:
    const orv::TCanvas* mapping_;
};

TRasterCanvas::TDeviceMap TRasterCanvas::DeviceMap() const
{
    // A null pointer stands for "no mapping", so the map's operators reduce to one test. Otherwise
    // the map points at this canvas and must not outlive it.
    return TDeviceMap(mapsLogical_ && !IdentityMapping() ? this : nullptr);
}

TRasterizer TRasterCanvas::Rasterizer() const
{
    return TRasterizer(Surface(), ClipRect(), SurfaceFormat());
}

TShapeStyle TRasterCanvas::ShapeStyle(const TDeviceMap& map) const
{
    TShapeStyle s;
    const TPen& pen = Pen();
    s.PenVisible = pen.Style() != psClear;
    s.Pen = PaintOf(pen.Color(), pen.Mode());
    s.PenWidth = map.PenWidth(pen.Width());
    // A styled pen wider than one pixel draws solid.
    s.PenStyle = s.PenWidth > 1 ? psSolid : pen.Style();
    // Read from the pen itself, since s.PenStyle has already become psSolid for a wide pen and
    // would lose psInsideFrame.
    s.InsideFrame = pen.Style() == psInsideFrame;
    s.BrushVisible = Brush().Style() != bsClear;
    // The pen mode governs the interior as well as the outline. FillRect and FrameRect do not go
    // through here for their paint and draw in pmCopy.
    s.Brush = PaintOf(Brush().Color(), pen.Mode());
    s.BrushStyle = Brush().Style();
    return s;
}

void TRasterCanvas::MoveTo(int32_t x, int32_t y)
{
    orv::TCanvas::MoveTo(x, y);
    // A new path starts its dash pattern from the beginning.
    dash_ = {};
}

// The pen position stays logical; only the stroke is mapped.
void TRasterCanvas::LineTo(int32_t x, int32_t y)
{
    const TDeviceMap map = DeviceMap();
    const TShapeStyle style = ShapeStyle(map);
    // With a clear pen the dash phase stays where it was, but the pen position below still moves.
    if (style.PenVisible) {
        TRasterizer r = Rasterizer();
        const TPoint path[2] = {map(penPos_), map(TPoint{x, y})};
        r.Stroke(path, false, style, dash_);
    }
    // Set directly, because MoveTo would reset dash_ and each segment of a LineTo chain would
    // restart the pattern.
    penPos_ = {x, y};
}

void TRasterCanvas::Polyline(std::span<const TPoint> points)
{
    const TDeviceMap map = DeviceMap();
    std::vector<TPoint> mapped;
    // A local phase makes the polyline start its own pattern and leaves the one LineTo is running
    // untouched.
    TDashState dash;
    Rasterizer().Stroke(map(points, mapped), false, ShapeStyle(map), dash);
}

void TRasterCanvas::Polygon(std::span<const TPoint> points)
{
    const TDeviceMap map = DeviceMap();
    std::vector<TPoint> mapped;
    Rasterizer().Polygon(map(points, mapped), ShapeStyle(map));
}

void TRasterCanvas::Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    const TDeviceMap map = DeviceMap();
    Rasterizer().Rectangle(map(TRect{x1, y1, x2, y2}), ShapeStyle(map));
}

void TRasterCanvas::FillRect(const TRect& r)
{
    if (Brush().Style() == bsClear) return;
    Rasterizer().FillRect(DeviceMap()(r), PaintOf(Brush().Color()), Brush().Style());
}

void TRasterCanvas::FrameRect(const TRect& r)
{
    // Normalised before the emptiness test, so a rectangle turned over by the mapping is still
    // framed.
    const TRect n = NormalizedRect(DeviceMap()(r));
    if (n.IsEmpty() || Brush().Style() == bsClear) return;
    TShapeStyle style;
    // The frame is an outline drawn in the brush colour. The pen width keeps its default of 1, so
    // the frame is one device pixel thick under any mapping.
    style.Pen = PaintOf(Brush().Color());
    style.BrushVisible = false;
    Rasterizer().Rectangle(n, style);
}

void TRasterCanvas::Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    const TDeviceMap map = DeviceMap();
    Rasterizer().Ellipse(map(TRect{x1, y1, x2, y2}), ShapeStyle(map));
}

void TRasterCanvas::ArcShape(const TRect& box, TPoint p3, TPoint p4, TRasterizer::TArcKind kind)
{
    const TDeviceMap map = DeviceMap();
    Rasterizer().ArcShape(map(box), map(p3), map(p4), kind, ShapeStyle(map));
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
    const TDeviceMap map = DeviceMap();
    // The corner sizes are lengths, so they are scaled without the origin offset that mapping them
    // as a point would add.
    Rasterizer().RoundRect(map(TRect{x1, y1, x2, y2}), map.LengthX(x3), map.LengthY(y3), ShapeStyle(map));
}

// While it lives, the text primitives measure and render with the canvas's font at its
// height in device pixels; under the identity it changes nothing.
class TRasterCanvas::TDeviceFontScope {
public:
    TDeviceFontScope(TRasterCanvas& canvas, const TDeviceMap& map) : canvas_(canvas), saved_(canvas.textFont_)
    {
        if (!map.Maps()) return;
        font_ = std::make_unique<TFont>();
        // The height is changed on a copy, so the canvas's own font keeps its logical height.
        font_->Assign(canvas.Font());
        font_->SetHeight(map.FontHeight(canvas.Font().Height()));
        canvas.textFont_ = font_.get();
    }
    TDeviceFontScope(const TDeviceFontScope&) = delete;
    TDeviceFontScope& operator=(const TDeviceFontScope&) = delete;
    // The body runs before font_ is destroyed, so textFont_ never points at a freed font. Putting
    // back the saved pointer rather than null lets scopes nest.
    ~TDeviceFontScope() { canvas_.textFont_ = saved_; }

private:
    TRasterCanvas& canvas_;
    const TFont* saved_;
    std::unique_ptr<TFont> font_;
};

TSize TRasterCanvas::TextExtent(const std::string& text)
{
    const TDeviceMap map = DeviceMap();
    if (!map.Maps()) return MeasureTextOf(text);
    const TDeviceFontScope deviceFont(*this, map);
    const TSize extent = MeasureTextOf(text);
    // Measured at device size and converted back, so the extent reflects the font height that is
    // drawn.
    return {LengthToLogicalX(extent.cx), LengthToLogicalY(extent.cy)};
}

void TRasterCanvas::TextOut(int32_t x, int32_t y, const std::string& text)
{
    const TDeviceMap map = DeviceMap();
    const TDeviceFontScope deviceFont(*this, map);
    const TPoint at = map(TPoint{x, y});
    const TSize extent = MeasureTextOf(text);
    // Added in 64 bits and clamped: 2147483600 plus a width of 100 becomes 2147483647 instead of
    // wrapping to a negative edge.
    const auto end = static_cast<int32_t>(std::clamp<int64_t>(int64_t{at.X} + extent.cx, INT32_MIN, INT32_MAX));
    TRasterizer r = Rasterizer();
    // The background must go down before the glyphs or it would cover them. It is filled solid
    // even for a hatched brush, as no style is passed.
    if (Brush().Style() != bsClear)
        r.FillRect({at.X, at.Y, end, static_cast<int32_t>(int64_t{at.Y} + extent.cy)}, PaintOf(Brush().Color()));
    RenderTextOf(r, at.X, at.Y, text);
    // The pen ends at the right edge of the text in logical units, while y is the caller's own
    // value and needs no conversion back. This also restarts the dash pattern.
    MoveTo(map.Maps() ? DPtoLP({end, at.Y}).X : end, y);
}

void TRasterCanvas::TextRect(const TRect& r, int32_t x, int32_t y, const std::string& text)
{
    const TDeviceMap map = DeviceMap();
    const TDeviceFontScope deviceFont(*this, map);
    const TRect box = map(r);
    const TPoint at = map(TPoint{x, y});
    // Narrowing the clip to the box cuts off glyph parts that fall outside it. A flipped box has
    // to be normalised first for the intersection to work.
    TRasterizer clipped(Surface(), IntersectRect(ClipRect(), NormalizedRect(box)), SurfaceFormat());
    if (Brush().Style() != bsClear) clipped.FillRect(box, PaintOf(Brush().Color()));
    RenderTextOf(clipped, at.X, at.Y, text);
}

TColor TRasterCanvas::Pixel(int32_t x, int32_t y)
{
    const TPoint p = DeviceMap()(TPoint{x, y});
    const TRect clip = ClipRect();
    // Tested before the row is read, with right and bottom exclusive. A point outside the clip
    // gives clNone even if the surface has a pixel there.
    if (p.X < clip.Left || p.X >= clip.Right || p.Y < clip.Top || p.Y >= clip.Bottom) return clNone;
    return RGBFromPixel(Surface().Row(p.Y)[p.X]);
}

void TRasterCanvas::SetPixel(int32_t x, int32_t y, TColor color)
{
    const TPoint p = DeviceMap()(TPoint{x, y});
    Rasterizer().Plot(p.X, p.Y, PaintOf(color));
}

// The bitmap's size is logical too: under a scaling mapping the draw stretches.
void TRasterCanvas::Draw(int32_t x, int32_t y, const orv::TBitmap& bitmap)
{
    auto end = [](int32_t at, int32_t size) {
        return static_cast<int32_t>(std::min<int64_t>(int64_t{at} + size, INT32_MAX));
    };
    // The qualified name bypasses virtual dispatch, so a derived canvas's StretchDraw override is
    // not called from here.
    TRasterCanvas::StretchDraw({x, y, end(x, bitmap.Width()), end(y, bitmap.Height())}, bitmap);
}

void TRasterCanvas::StretchDraw(const TRect& r, const orv::TBitmap& bitmap)
{
    // The pattern operand is the plain brush colour; the brush style is not consulted, so a
    // hatched or clear brush counts as solid here.
    Rasterizer().StretchBlt(DeviceMap()(r),
                            bitmap.Surface(),
                            {0, 0, bitmap.Width(), bitmap.Height()},
                            CopyMode(),
                            PaintOf(Brush().Color()).Color);
}

// The source rectangle is in the source's pixels.
void TRasterCanvas::CopyRect(const TRect& dest, orv::TCanvas& source, const TRect& srcRect)
{
    Rasterizer().StretchBlt(DeviceMap()(dest), source.Surface(), srcRect, CopyMode(), PaintOf(Brush().Color()).Color);
}

TSize TRasterCanvas::MeasureTextOf(const std::string& text)
{
    return MeasureText(TextFont(), text);
}

void TRasterCanvas::RenderTextOf(TRasterizer& raster, int64_t x, int64_t y, const std::string& text)
{
    // Uses the same TextFont as MeasureTextOf, so the glyphs match the extent measured within the
    // same font scope. Only a pixel value is passed on, so the pen mode has no effect on text.
    RenderText(raster, TextFont(), x, y, text, PaintOf(TextFont().Color()).Color);
}

}  // namespace orv::raster
