// The rasteriser's 1-bit masks (the glyphs of text) in copy mode over random masks,
// positions, clips and pixel formats, against the plain rule worked out pixel by pixel: a
// pixel takes the stored colour where it lies in the clip, in the picture and under a set
// bit (most significant bit first), and keeps its value everywhere else.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "orvikon/backends/raster/raster_p.h"

namespace {

using orv::TPixelFormat;
using orv::TRect;

// A colour as a 15- or 16-bit picture keeps it: 5 or 6 bits, the top bits repeated below.
uint32_t Stored(uint32_t pixel, TPixelFormat format)
{
    auto keep = [](uint32_t v, int bits) {
        const uint32_t top = v >> (8 - bits);
        return (top << (8 - bits)) | (top >> (2 * bits - 8));
    };
    const uint32_t r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    if (format == orv::pf16bit) return 0xFF000000u | keep(r, 5) << 16 | keep(g, 6) << 8 | keep(b, 5);
    if (format == orv::pf15bit) return 0xFF000000u | keep(r, 5) << 16 | keep(g, 5) << 8 | keep(b, 5);
    return pixel;
}

TEST(RasterMask, CopySetsTheStoredColourUnderEachSetBitInTheClip)
{
    std::mt19937 rng(7);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const TPixelFormat formats[] = {orv::pfDevice, orv::pf15bit, orv::pf16bit, orv::pf24bit, orv::pf32bit};
    for (int round = 0; round < 3000; ++round) {
        const int width = pick(1, 40), height = pick(1, 30), stride = width + pick(0, 3);
        std::vector<uint32_t> pixels(static_cast<size_t>(stride) * height);
        for (uint32_t& p : pixels)
            p = 0xFF000000u | static_cast<uint32_t>(pick(0, 0xFFFFFF));
        const std::vector<uint32_t> before = pixels;
        const int maskW = pick(1, 45), maskH = pick(1, 35), pitch = (maskW + 7) / 8 + pick(0, 2);
        // Sparse, dense and empty bytes: glyph rows have all three.
        const int density = pick(0, 4);
        std::vector<uint8_t> bits(static_cast<size_t>(pitch) * maskH);
        for (uint8_t& b : bits)
            b = pick(0, 4) < density ? static_cast<uint8_t>(pick(0, 255)) : 0;
        const int mx = pick(-30, width + 5), my = pick(-20, height + 5);
        const TRect clip{pick(-10, width), pick(-10, height), pick(-5, width + 10), pick(-5, height + 10)};
        const TPixelFormat format = formats[pick(0, 4)];
        const orv::raster::TPaint paint{0xFF000000u | static_cast<uint32_t>(pick(0, 0xFFFFFF)), orv::pmCopy};

        orv::raster::TRasterizer raster({pixels.data(), width, height, stride}, clip, format);
        raster.BlitMask(mx, my, bits.data(), pitch, maskW, maskH, paint);

        int wrong = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < stride; ++x) {
                const size_t at = static_cast<size_t>(y) * stride + x;
                const int i = x - mx, j = y - my;
                const bool inClip = x < width && x >= clip.Left && x < clip.Right && y >= clip.Top && y < clip.Bottom;
                const bool set = i >= 0 && i < maskW && j >= 0 && j < maskH &&
                                 (bits[static_cast<size_t>(j) * pitch + i / 8] & (0x80 >> (i % 8))) != 0;
                wrong += pixels[at] != (inClip && set ? Stored(paint.Color, format) : before[at]);
            }
        ASSERT_EQ(wrong, 0) << "round " << round;
    }
}

}  // namespace
