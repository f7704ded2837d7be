// The VCL edition's graphics: the raster canvas with GDI's pixel rules over a 32-bit
// bitmap, and TBitmap with BMP files (read in every common form, written as 24-bit) and
// JPEG reading.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "backends/vcl/raster.h"
#include "framework/canvas.h"

namespace orv::vcl {

// Declared ahead because the canvas points to its bitmap while the bitmap holds the canvas.
class TBitmap;

// The drawing interface of one TBitmap, which creates it and hands it out through Canvas(). It
// stores no pixels of its own, only the bitmap's address and the dash state.
class TCanvas : public orv::TCanvas {
public:
    explicit TCanvas(TBitmap& owner) : owner_(&owner) {}

    void MoveTo(int32_t x, int32_t y) override;
    void LineTo(int32_t x, int32_t y) override;
    void Polyline(std::span<const TPoint> points) override;
    void Polygon(std::span<const TPoint> points) override;
    using orv::TCanvas::Rectangle;
    // The using declaration above keeps the base class's other overloads callable, which this
    // override would otherwise hide. Ellipse is treated the same way.
    void Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
    void FillRect(const TRect& r) override;
    void FrameRect(const TRect& r) override;
    using orv::TCanvas::Ellipse;
    void Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
    void Arc(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4,
             int32_t y4) override;
    void Pie(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4,
             int32_t y4) override;
    void Chord(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4,
               int32_t y4) override;
    void RoundRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3) override;
    void TextOut(int32_t x, int32_t y, const std::string& text) override;
    void TextRect(const TRect& r, int32_t x, int32_t y, const std::string& text) override;
    TSize TextExtent(const std::string& text) override;
    // Returns clNone for a point outside the clip rectangle.
    TColor Pixel(int32_t x, int32_t y) override;
    void SetPixel(int32_t x, int32_t y, TColor color) override;
    void Draw(int32_t x, int32_t y, const orv::TBitmap& bitmap) override;
    void StretchDraw(const TRect& r, const orv::TBitmap& bitmap) override;
    void CopyRect(const TRect& dest, orv::TCanvas& source, const TRect& srcRect) override;
    // Part of the base interface, so CopyRect can read the pixels of a source it knows only as
    // orv::TCanvas.
    TPixelSurface Surface() const override;

private:
    raster::TRasterizer Rasterizer() const;
    raster::TShapeStyle ShapeStyle() const;
    void ArcShape(const TRect& box, TPoint p3, TPoint p4, raster::TRasterizer::TArcKind kind);

    // Not owned. It is set once from a reference, so the bitmap must outlive the canvas.
    TBitmap* owner_;
    // Where the dash pattern stands between LineTo calls; MoveTo clears it.
    raster::TDashState dash_;
};

// Owns its pixels and its canvas. The canvas stores this object's address, so a bitmap has to stay
// where it was constructed; pass it by reference or through a unique_ptr.
class TBitmap : public orv::TBitmap {
public:
    TBitmap();
    TBitmap(int32_t width, int32_t height);

    int32_t Width() const override { return width_; }
    int32_t Height() const override { return height_; }
    void SetSize(int32_t width, int32_t height) override;
    TPixelFormat PixelFormat() const override { return format_; }
    // Switching to 15 or 16 bits rounds the pixels to that precision.
    void SetPixelFormat(TPixelFormat value) override;
    // The return type is narrowed to this edition's canvas, so code holding an orv::vcl::TBitmap
    // needs no cast.
    TCanvas& Canvas() override { return *canvas_; }

    void LoadFromFile(const std::string& fileName) override;
    void SaveToFile(const std::string& fileName) const override;
    // A JPEG file, decoded to 24-bit pixels.
    void LoadFromJPEGFile(const std::string& fileName);

    TPixelSurface Surface() const override;

private:
    int32_t width_ = 0;
    int32_t height_ = 0;
    TPixelFormat format_ = pfDevice;
    // One value per pixel, row after row, whatever format_ says. Mutable so that the const
    // Surface() can hand out a writable pointer.
    mutable std::vector<uint32_t> pixels_;
    std::unique_ptr<TCanvas> canvas_;
};

}  // namespace orv::vcl
