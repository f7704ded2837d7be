/*
 * Stores a bitmap as one 32-bit value per pixel, rows width_ apart without padding, and exposes
 * that storage as a surface to draw on. The canvas holds no pixels: its surface and format are
 * asked of the owning bitmap at each call. A surface obtained earlier must not be used after a
 * size change or a load, since these replace the storage.
 */
#include "orvikon/backends/vcl/graphics.h"

#include <algorithm>

#include "orvikon/backends/raster/imagefile_p.h"
#include "orvikon/backends/vcl/canvas_p.h"

namespace orv::vcl {

TPixelSurface TCanvas::Surface() const
{
    return owner_->Surface();
}

TPixelFormat TCanvas::SurfaceFormat() const
{
    return owner_->PixelFormat();
}

// ---- TBitmap

TBitmap::TBitmap() : canvas_(std::make_unique<TCanvas>(*this)) {}

TBitmap::TBitmap(int32_t width, int32_t height) : TBitmap()
{
    SetSize(width, height);
}

TPixelSurface TBitmap::Surface() const
{
    // A zero width or height leaves no pixels; a default surface stands for that.
    if (pixels_.empty()) return {};
    return {pixels_.data(), width_, height_, width_};
}

void TBitmap::SetSize(int32_t width, int32_t height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == width_ && height == height_) return;
    // Keeps the overlap; the rest is white.
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height),
                                 raster::PixelFromRGB(clWhite));
    const int32_t w = std::min(width, width_), h = std::min(height, height_);
    // The row length changes, so rows move one by one: from 2x2 to 3x2, old index 2 becomes index
    // 3.
    for (int32_t y = 0; y < h; ++y)
        std::copy_n(pixels_.begin() + static_cast<ptrdiff_t>(y) * width_,
                    w,
                    pixels.begin() + static_cast<ptrdiff_t>(y) * width);
    pixels_ = std::move(pixels);
    width_ = width;
    height_ = height;
}

void TBitmap::SetPixelFormat(TPixelFormat value)
{
    format_ = value;
    // The rounding is lossy; switching back to a wider format does not restore the pixels.
    if (value == pf15bit || value == pf16bit)
        for (uint32_t& p : pixels_)
            p = raster::QuantizePixel(p, value);
}

void TBitmap::LoadFromFile(const std::string& fileName)
{
    raster::TDecodedImage image = raster::ReadBMPFile(fileName);
    pixels_ = std::move(image.Pixels);
    width_ = image.Width;
    height_ = image.Height;
    format_ = image.Format;
}

void TBitmap::LoadFromJPEGFile(const std::string& fileName)
{
    LoadFromPictureFile(fileName, pkJPEG, raster::kMaxImagePixels);
}

void TBitmap::LoadFromPictureFile(const std::string& fileName, TPictureFileKind kind, int64_t MaxPixels)
{
    // Decoding ends before any member changes, so an exception leaves the old picture in place.
    raster::TDecodedImage image = raster::ReadPictureFile(fileName, kind, MaxPixels);
    pixels_ = std::move(image.Pixels);
    width_ = image.Width;
    height_ = image.Height;
    format_ = kind == pkJPEG ? pf24bit : image.Format;
}

void TBitmap::SaveToFile(const std::string& fileName) const
{
    raster::WriteBMPFile(fileName, Surface());
}

}  // namespace orv::vcl
