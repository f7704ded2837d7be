// Picture files of both editions: BMP read in every common form and written as 24-bit,
// JPEG read through libjpeg-turbo. Readers validate before they allocate and raise
// EInvalidGraphic on any fault.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "orvikon/framework/canvas.h"

namespace orv::raster {

struct TDecodedImage {
    int32_t Width = 0;
    int32_t Height = 0;
    TPixelFormat Format = pf24bit;
    std::vector<uint32_t> Pixels;  // 0xFFRRGGBB, top row first
};

// The largest picture a reader accepts, in pixels.
inline constexpr int64_t kMaxImagePixels = MaxPicturePixels;

// A header giving more than MaxPixels pixels raises EPictureTooLarge before anything is
// decoded.
TDecodedImage ReadBMP(std::span<const uint8_t> data, int64_t MaxPixels = kMaxImagePixels);
TDecodedImage ReadBMPFile(const std::string& fileName, int64_t MaxPixels = kMaxImagePixels);
std::vector<uint8_t> WriteBMP(const TPixelSurface& surface);
void WriteBMPFile(const std::string& fileName, const TPixelSurface& surface);

TDecodedImage ReadJPEG(std::span<const uint8_t> data, int64_t MaxPixels = kMaxImagePixels);
TDecodedImage ReadJPEGFile(const std::string& fileName, int64_t MaxPixels = kMaxImagePixels);
// Either reader by kind.
TDecodedImage ReadPictureFile(const std::string& fileName, TPictureFileKind kind, int64_t MaxPixels);

}  // namespace orv::raster
