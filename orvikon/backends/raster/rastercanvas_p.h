// A canvas that draws with the software rasteriser over a surface of 32-bit pixels: the
// VCL edition's canvas, and the base of the CLX canvas, which hands some primitives to
// QPainter. Colours are resolved by the edition when drawn. A canvas built to map draws
// logical coordinates through the canvas's mapping; the CLX canvas has no mapping modes and
// draws in pixels whatever the mapping state holds.
#pragma once

#include <string>

#include "orvikon/backends/raster/raster_p.h"
#include "orvikon/framework/canvas.h"

namespace orv::raster {

class TRasterCanvas : public orv::TCanvas {
public:
    void MoveTo(int32_t x, int32_t y) override;
    void LineTo(int32_t x, int32_t y) override;
    void Polyline(std::span<const TPoint> points) override;
    void Polygon(std::span<const TPoint> points) override;
    using orv::TCanvas::Rectangle;
    void Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
    void FillRect(const TRect& r) override;
    void FrameRect(const TRect& r) override;
    using orv::TCanvas::Ellipse;
    void Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
    void Arc(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4, int32_t y4) override;
    void Pie(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4, int32_t y4) override;
    void Chord(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4, int32_t y4) override;
    void RoundRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3) override;
    void TextOut(int32_t x, int32_t y, const std::string& text) override;
    void TextRect(const TRect& r, int32_t x, int32_t y, const std::string& text) override;
    TSize TextExtent(const std::string& text) override;
    TColor Pixel(int32_t x, int32_t y) override;
    void SetPixel(int32_t x, int32_t y, TColor color) override;
    void Draw(int32_t x, int32_t y, const orv::TBitmap& bitmap) override;
    void StretchDraw(const TRect& r, const orv::TBitmap& bitmap) override;
    void CopyRect(const TRect& dest, orv::TCanvas& source, const TRect& srcRect) override;

protected:
    explicit TRasterCanvas(bool mapsLogical = false) : mapsLogical_(mapsLogical) {}

    // The pixel format writes are rounded to.
    virtual TPixelFormat SurfaceFormat() const = 0;
    // The edition's resolution of system colours.
    virtual TColor ToRGB(TColor color) const = 0;
    // Text through FreeType unless the edition has its own.
    virtual TSize MeasureTextOf(const std::string& text);
    virtual void RenderTextOf(TRasterizer& raster, int64_t x, int64_t y, const std::string& text);

    TPaint PaintOf(TColor color, TPenMode mode = pmCopy) const { return {PixelFromRGB(ToRGB(color)), mode}; }
    // For a line an edition draws itself: the dash runs on as if this canvas had drawn it.
    void RunDashOn(TPoint From, TPoint To) { AdvanceDash(dash_, int64_t{To.X} - From.X, int64_t{To.Y} - From.Y); }
    TRasterizer Rasterizer() const;
    // The font text is measured and rendered with: the canvas's font, or while a mapped
    // primitive draws, a copy whose height is in device pixels.
    const TFont& TextFont() const { return textFont_ ? *textFont_ : Font(); }

private:
    class TDeviceMap;
    class TDeviceFontScope;

    // The mapping of one primitive, looked at once; the identity maps nothing.
    TDeviceMap DeviceMap() const;
    TShapeStyle ShapeStyle(const TDeviceMap& map) const;
    void ArcShape(const TRect& box, TPoint p3, TPoint p4, TRasterizer::TArcKind kind);

    bool mapsLogical_;
    const TFont* textFont_ = nullptr;
    TDashState dash_;
};

}  // namespace orv::raster
