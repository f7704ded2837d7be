// The VCL edition's bitmap: 32-bit pixels drawn through the raster canvas with GDI's pixel
// rules, BMP files (read in every common form, written as 24-bit) and JPEG reading.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "orvikon/framework/canvas.h"

namespace orv::vcl {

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
    orv::TCanvas& Canvas() override { return *canvas_; }

    void LoadFromFile(const std::string& fileName) override;
    void SaveToFile(const std::string& fileName) const override;
    // A JPEG file, decoded to 24-bit pixels.
    void LoadFromJPEGFile(const std::string& fileName);
    // A BMP or JPEG file of at most MaxPixels pixels (EPictureTooLarge before decoding).
    void LoadFromPictureFile(const std::string& fileName, TPictureFileKind kind, int64_t MaxPixels);

    TPixelSurface Surface() const override;

private:
    int32_t width_ = 0;
    int32_t height_ = 0;
    TPixelFormat format_ = pfDevice;
    mutable std::vector<uint32_t> pixels_;
    std::unique_ptr<orv::TCanvas> canvas_;
};

}  // namespace orv::vcl
