// The CLX edition's graphics: a canvas over a QImage that keeps the same pixel rules as
// the VCL edition. QPainter (aliased) draws the solid one-pixel lines, rectangles, fills,
// text and one-to-one copies; the primitives whose pixels Qt places differently (ellipses,
// arcs, polygons, dashes, wide pens, inverting modes, scaling) go through the shared
// rasteriser into the same QImage.
#pragma once

#include <memory>
#include <string>

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "orvikon/backends/raster/rastercanvas_p.h"
#include "orvikon/framework/canvas.h"

namespace orv::clx {

// RGB of a colour of the CLX edition for drawing: its system colours (-(role + 1) minus
// the group offset) from the application's palette when a QGuiApplication exists, else by
// ColorToRGB's fixed classic values; other values by their low 24 bits.
TColor ClxColorToRGB(TColor color);

class TBitmap;

class TCanvas : public raster::TRasterCanvas {
public:
    explicit TCanvas(TBitmap& owner) : owner_(&owner) {}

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

protected:
    TPixelFormat SurfaceFormat() const override;
    TColor ToRGB(TColor color) const override { return ClxColorToRGB(color); }
    TSize MeasureTextOf(const std::string& text) override;
    void RenderTextOf(raster::TRasterizer& raster, int64_t x, int64_t y, const std::string& text) override;

private:
    friend class TBitmap;
    struct TQtFont {
        std::string Name;
        int32_t Height;
        TFontStyles Style;
        QFont Font;
        QFontMetrics Metrics;
    };

    bool PainterCanDraw() const;
    QPainter& Painter(const TRect& clip);
    void EndPainting();
    const TQtFont& QtFont();

    TBitmap* owner_;
    std::unique_ptr<QPainter> painter_;
    TRect painterClip_;
    std::unique_ptr<TQtFont> qtFont_;
};

class TBitmap : public orv::TBitmap {
public:
    TBitmap();
    TBitmap(int32_t width, int32_t height);
    ~TBitmap() override;

    int32_t Width() const override { return image_.width(); }
    int32_t Height() const override { return image_.height(); }
    void SetSize(int32_t width, int32_t height) override;
    TPixelFormat PixelFormat() const override { return format_; }
    void SetPixelFormat(TPixelFormat value) override;
    TCanvas& Canvas() override { return *canvas_; }

    // By content: BMP through the validated reader both editions share, JPEG and the
    // other formats through Qt's image IO.
    void LoadFromFile(const std::string& fileName) override;
    // Always BMP.
    void SaveToFile(const std::string& fileName) const override;

    TPixelSurface Surface() const override;
    // The image, with the canvas's painting finished.
    QImage& Image();
    const QImage& Image() const;

private:
    friend class TCanvas;
    mutable QImage image_;
    TPixelFormat format_ = pfDevice;
    std::unique_ptr<TCanvas> canvas_;
};

}  // namespace orv::clx
