// The VCL edition's enhanced metafiles: TMetafile holds one picture as the bytes of an
// enhanced-metafile file, and TMetafileCanvas records what is drawn on it as the records of
// that file, with the screen (Screen()) as the reference device.
//
//   vcl::TMetafile picture(200, 100);
//   {
//       vcl::TMetafileCanvas canvas(picture);
//       canvas.Rectangle(10, 10, 190, 90);
//   }                                        // the recording ends: picture holds it
//   picture.SaveToFile("chart.emf");
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "orvikon/framework/metafile.h"

namespace orv {
class TClipboard;
}

namespace orv::vcl {

class TMetafile {
public:
    TMetafile() = default;
    // An empty picture of Width x Height pixels of the reference device.
    TMetafile(int32_t Width, int32_t Height);

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    // A new size drops the picture.
    void SetSize(int32_t Width, int32_t Height);

    // The file bytes; empty until a canvas has recorded the picture.
    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    bool Empty() const { return bytes_.empty(); }

    // Writes exactly Bytes(); raises EFCreateError when the file cannot be created.
    void SaveToFile(const std::string& FileName) const;
    // Puts the picture in the clipboard's CF_ENHMETAFILE format, its frame sized for
    // UnitsPerInch of its pixels to the inch (the bytes unchanged at the screen's
    // resolution; values below 1 keep the frame).
    void SaveToClipboard(TClipboard& Board, int32_t UnitsPerInch) const;

private:
    friend class TMetafileCanvas;

    int32_t width_ = 0;
    int32_t height_ = 0;
    std::vector<uint8_t> bytes_;
};

// Records every drawing call as enhanced-metafile records in logical coordinates, the
// mapping state included; the pen, brush and font become objects when they differ from the
// selected ones. It has no pixels: Surface() is empty and Pixel reads clNone. Text is
// measured as the raster canvas measures it, so layouts match.
class TMetafileCanvas : public orv::TMetafileCanvas {
public:
    // A recording of Width x Height pixels, as the widget set makes it.
    TMetafileCanvas(int32_t Width, int32_t Height);
    // A recording of the metafile's size, which the metafile takes when it ends (by
    // EndRecording or when the canvas is destroyed with drawing not yet handed over).
    explicit TMetafileCanvas(TMetafile& Target);
    ~TMetafileCanvas() override;

    // The file bytes; a new, empty recording of the same size starts.
    std::vector<uint8_t> EndRecording() override;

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
    TColor Pixel(int32_t, int32_t) override { return clNone; }
    void SetPixel(int32_t x, int32_t y, TColor color) override;
    void Draw(int32_t x, int32_t y, const orv::TBitmap& bitmap) override;
    void StretchDraw(const TRect& r, const orv::TBitmap& bitmap) override;
    void CopyRect(const TRect& dest, orv::TCanvas& source, const TRect& srcRect) override;
    TPixelSurface Surface() const override { return {}; }

    // The reference device's sizes and resolution.
    int32_t GetDeviceCaps(int Index) const override;

    void SetMapMode(int32_t value) override;
    void SetWindowExt(int32_t cx, int32_t cy) override;
    void SetViewportExt(int32_t cx, int32_t cy) override;
    void SetWindowOrg(int32_t x, int32_t y) override;
    void SetViewportOrg(int32_t x, int32_t y) override;

protected:
    TRect DeviceArea() const override { return {0, 0, width_, height_}; }

private:
    class TRecorder;

    void Start();
    void StretchSurface(const TRect& dest, const TPixelSurface& source, const TRect& srcRect);

    int32_t width_;
    int32_t height_;
    TMetafile* target_ = nullptr;
    bool pending_ = true;  // not yet handed over
    std::unique_ptr<TRecorder> rec_;
};

}  // namespace orv::vcl
