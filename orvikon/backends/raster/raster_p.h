// The software rasteriser behind the raster canvas: clipped lines, spans, polygons and
// the ellipse family over 32-bit pixels, with GDI's pixel rules. The CLX canvas draws the
// primitives QPainter cannot follow exactly with it, so both editions give the same pixels.
#pragma once

#include <cstdint>
#include <span>

#include "orvikon/framework/canvas.h"

namespace orv::raster {

// Pixels are stored as 0xFFRRGGBB in both editions.
inline constexpr uint32_t kOpaque = 0xFF000000u;

// TColor ($00BBGGRR, already resolved) to a stored pixel, and back.
inline constexpr uint32_t PixelFromRGB(TColor c)
{
    const auto u = static_cast<uint32_t>(c);
    return kOpaque | ((u & 0xFFu) << 16) | (u & 0xFF00u) | ((u >> 16) & 0xFFu);
}
inline constexpr TColor RGBFromPixel(uint32_t p)
{
    return static_cast<TColor>(((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu));
}

// Rounds a pixel to the precision of a 15- or 16-bit bitmap, expanding 5 and 6 bits back
// to 8 by repeating the top bits (so white stays white and black black).
inline uint32_t QuantizePixel(uint32_t p, TPixelFormat format)
{
    auto expand5 = [](uint32_t v8) {
        const uint32_t v = v8 >> 3;
        return (v << 3) | (v >> 2);
    };
    auto expand6 = [](uint32_t v8) {
        const uint32_t v = v8 >> 2;
        return (v << 2) | (v >> 4);
    };
    const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    if (format == pf15bit) return kOpaque | (expand5(r) << 16) | (expand5(g) << 8) | expand5(b);
    if (format == pf16bit) return kOpaque | (expand5(r) << 16) | (expand6(g) << 8) | expand5(b);
    return p | kOpaque;
}

// One resolved paint: a colour and a binary raster operation (the pen mode).
struct TPaint {
    uint32_t Color = kOpaque;
    TPenMode Mode = pmCopy;
};

// Dash pattern state of a one-pixel pen: the pattern index runs on along a polyline.
struct TDashState {
    int32_t Phase = 0;
};
// Runs the pattern on by the pixels of a one-pixel line of that extent, drawn or not.
void AdvanceDash(TDashState& dash, int64_t dx, int64_t dy);

// The drawing state of one primitive, resolved by the canvas.
struct TShapeStyle {
    bool PenVisible = true;
    TPaint Pen;
    int32_t PenWidth = 1;  // 1 for the cosmetic pen
    TPenStyle PenStyle = psSolid;
    bool InsideFrame = false;
    bool BrushVisible = true;  // the fill and the dash gaps (opaque background)
    TPaint Brush;
    TBrushStyle BrushStyle = bsSolid;
};

class TRasterizer {
public:
    TRasterizer(const TPixelSurface& surface, const TRect& clip, TPixelFormat format);

    // Pixels.
    void Plot(int64_t x, int64_t y, const TPaint& paint);
    void FillSpan(int64_t y, int64_t x0, int64_t x1, const TPaint& paint);  // [x0, x1)
    void FillRect(const TRect& r, const TPaint& paint, TBrushStyle style = bsSolid);

    // A one-pixel line without its end pixel; dashes when the style is not solid.
    void Line(int64_t x0, int64_t y0, int64_t x1, int64_t y1, const TShapeStyle& style, TDashState& dash);
    // A line of a wide pen: centred on the path, with round ends.
    void WideLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int32_t width, const TPaint& paint);
    // A pen stroke of either kind along consecutive points; the dash runs on.
    void Stroke(std::span<const TPoint> points, bool closed, const TShapeStyle& style, TDashState& dash);

    void Polygon(std::span<const TPoint> points, const TShapeStyle& style);
    void Rectangle(TRect r, const TShapeStyle& style);
    void RoundRect(TRect r, int32_t cornerWidth, int32_t cornerHeight, const TShapeStyle& style);
    void Ellipse(TRect r, const TShapeStyle& style);
    enum TArcKind : uint8_t { akArc, akPie, akChord };
    void ArcShape(TRect r, TPoint start, TPoint end, TArcKind kind, const TShapeStyle& style);

    // Sets the pixels of a 1-bit mask (MSB first) in the paint, clipped.
    void BlitMask(int64_t x, int64_t y, const uint8_t* bits, int32_t pitch, int32_t width, int32_t height,
                  const TPaint& paint);

    // Copies (nearest neighbour) src's srcRect onto dest with a ternary raster operation;
    // pattern is the brush pixel. Source pixels outside src leave the destination alone.
    void StretchBlt(const TRect& dest, const TPixelSurface& src, const TRect& srcRect, TCopyMode rop, uint32_t pattern);

    const TRect& Clip() const { return clip_; }

    // A run [Left, Right) of pixels in a row; empty when Left >= Right.
    struct TSpan {
        int64_t Left = 0;
        int64_t Right = 0;
    };

private:
    void ApplyPixel(uint32_t* p, const TPaint& paint) const;
    // Line's pixels for a solid pen in copy mode, in the stored value v; returns the
    // line's length in steps.
    int64_t SolidHairline(int64_t x0, int64_t y0, int64_t x1, int64_t y1, uint32_t v);
    // Fills the pixels of a region (member(box, x, y)) with the brush and outlines it with
    // the pen; edgePaint(x, y) gives the paint of each outline pixel (nullptr leaves it).
    template <typename Member, typename EdgePaint>
    void FillRegion(TRect box, const TShapeStyle& style, const Member& member, const EdgePaint& edgePaint);
    // The same for a region whose members form one run per row: rowSpan(box, y).
    template <typename RowSpan, typename EdgePaint>
    void FillRowSpans(TRect box, const TShapeStyle& style, const RowSpan& rowSpan, const EdgePaint& edgePaint);

    TPixelSurface surface_;
    TRect clip_;
    TPixelFormat format_;
    bool quantize_;
};

// Resolves a colour of the VCL edition for drawing: ColorToRGB (the fixed classic table for
// system colours), then the low 24 bits (so clNone and clDefault draw as those).
TColor VclColorToRGB(TColor color);

}  // namespace orv::raster
