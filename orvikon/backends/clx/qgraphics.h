// The CLX edition's bitmap: a QImage whose canvas keeps the same pixel rules as the VCL
// edition (QPainter where Qt places the pixels alike, the shared rasteriser elsewhere).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "orvikon/framework/canvas.h"

class QImage;

namespace orv::clx {

// RGB of a colour of the CLX edition for drawing: its system colours (-(role + 1) minus
// the group offset) from the application's palette when a QGuiApplication exists, else by
// ColorToRGB's fixed classic values; other values by their low 24 bits.
TColor ClxColorToRGB(TColor color);

class TBitmap : public orv::TBitmap {
public:
    TBitmap();
    TBitmap(int32_t width, int32_t height);
    ~TBitmap() override;

    int32_t Width() const override;
    int32_t Height() const override;
    void SetSize(int32_t width, int32_t height) override;
    TPixelFormat PixelFormat() const override { return format_; }
    void SetPixelFormat(TPixelFormat value) override;
    orv::TCanvas& Canvas() override;

    // By content: BMP through the validated reader both editions share, JPEG and the
    // other formats through Qt's image IO.
    void LoadFromFile(const std::string& fileName) override;
    // Always BMP.
    void SaveToFile(const std::string& fileName) const override;
    // A BMP or JPEG file through the readers both editions share, of at most MaxPixels
    // pixels (EPictureTooLarge before decoding).
    void LoadFromPictureFile(const std::string& fileName, TPictureFileKind kind, int64_t MaxPixels);

    TPixelSurface Surface() const override;
    // The image, with the canvas's painting finished.
    QImage& Image();
    const QImage& Image() const;

private:
    // The image and the canvas that paints on it.
    struct TQtImage;

    std::unique_ptr<TQtImage> qt_;
    TPixelFormat format_ = pfDevice;
};

}  // namespace orv::clx
