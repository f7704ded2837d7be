// The canvas of a CLX bitmap: it keeps the same pixel rules as the VCL edition. QPainter
// (aliased) draws the solid one-pixel lines, rectangles, fills, text and one-to-one copies;
// the primitives whose pixels Qt places differently (ellipses, arcs, polygons, dashes, wide
// pens, inverting modes, scaling) go through the shared rasteriser into the same QImage.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "orvikon/backends/clx/qgraphics.h"
#include "orvikon/backends/raster/rastercanvas_p.h"

class QPainter;

namespace orv::clx {

class TCanvas : public raster::TRasterCanvas {
public:
    // image is the owner's, kept for the owner's lifetime.
    TCanvas(TBitmap& owner, QImage& image);
    ~TCanvas() override;

    void LineTo(int32_t x, int32_t y) override;
    using raster::TRasterCanvas::Polyline;
    // The CLX form: numPts points of a buffer from startIndex (numPts < 0: to the end),
    // clamped to the buffer.
    void Polyline(std::span<const TPoint> points, int32_t startIndex, int32_t numPts);
    using raster::TRasterCanvas::Rectangle;
    void Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
    void FillRect(const TRect& r) override;
    void Draw(int32_t x, int32_t y, const orv::TBitmap& bitmap) override;
    // A single pixel in the pen colour.
    void DrawPoint(int32_t x, int32_t y);
    TPixelSurface Surface() const override;

    // Closes the painter; the bitmap calls it before it replaces or hands out its image.
    void EndPainting();

protected:
    TPixelFormat SurfaceFormat() const override;
    TColor ToRGB(TColor color) const override { return ClxColorToRGB(color); }
    TSize MeasureTextOf(const std::string& text) override;
    void RenderTextOf(raster::TRasterizer& raster, int64_t x, int64_t y, const std::string& text) override;

private:
    struct TQtFont;
    struct TGlyphLayout;

    bool PainterCanDraw() const;
    QPainter& Painter(const TRect& clip);
    const TQtFont& QtFont();
    TGlyphLayout LayOut(const std::string& text);

    TBitmap* owner_;
    QImage* image_;
    std::unique_ptr<QPainter> painter_;
    TRect painterClip_;
    std::unique_ptr<TQtFont> qtFont_;
};

}  // namespace orv::clx
