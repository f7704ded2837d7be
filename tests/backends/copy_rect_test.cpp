// Random one-to-one source copies (CopyRect in copy mode) between bitmaps of random sizes
// and formats, at random offsets partly off both pictures and under random clips, against
// the copy rule worked out pixel by pixel: a destination pixel inside the rectangle and the
// clip takes the source pixel at the same offset, if there is one, as the destination's
// format stores it (opaque; 15 or 16 bits keep 5 or 6 bits a channel, the top bits repeated
// below); every other pixel stays.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "canvas_editions.h"

namespace {

using orv::TPixelFormat;
using orv::TRect;

uint32_t Stored(uint32_t p, TPixelFormat format)
{
    auto keep = [](uint32_t v, int bits) {
        const uint32_t top = v >> (8 - bits);
        return (top << (8 - bits)) | (top >> (2 * bits - 8));
    };
    const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    if (format == orv::pf15bit) return 0xFF000000u | keep(r, 5) << 16 | keep(g, 5) << 8 | keep(b, 5);
    if (format == orv::pf16bit) return 0xFF000000u | keep(r, 5) << 16 | keep(g, 6) << 8 | keep(b, 5);
    return p | 0xFF000000u;
}

std::vector<uint32_t> Raw(orv::TBitmap& bmp)
{
    const orv::TPixelSurface s = bmp.Surface();
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < s.Height; ++y)
        pixels.insert(pixels.end(), s.Row(y), s.Row(y) + s.Width);
    return pixels;
}

struct TCase {
    uint32_t Seed;
    TPixelFormat From, To;
    bool SameBitmap;  // source and destination one picture, the rectangles overlapping
};

const TCase kCases[] = {
    {1, orv::pfDevice, orv::pfDevice, false},
    {2, orv::pfDevice, orv::pf15bit, false},
    {3, orv::pf32bit, orv::pf16bit, false},
    {4, orv::pf15bit, orv::pfDevice, false},
    {5, orv::pf16bit, orv::pf15bit, false},
    {6, orv::pf15bit, orv::pf15bit, false},
    {7, orv::pf24bit, orv::pf32bit, false},
    {8, orv::pfDevice, orv::pfDevice, true},
    {9, orv::pf15bit, orv::pf15bit, true},
    {10, orv::pf16bit, orv::pf16bit, true},
};

class CopyRects : public ::testing::TestWithParam<TEdition> {};

TEST_P(CopyRects, OneToOneCopiesFollowTheCopyRule)
{
    for (const TCase& c : kCases) {
        std::mt19937 random(c.Seed);
        auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
        for (int run = 0; run < 40; ++run) {
            const std::string what = "seed " + std::to_string(c.Seed) + " run " + std::to_string(run);
            auto make = [&](TPixelFormat format) {
                auto b = GetParam().Make(uniform(1, 90), uniform(1, 70));
                if (format != orv::pfDevice) b->SetPixelFormat(format);
                // Raw values, alpha included: the copy must bring any stored value to its rule.
                const orv::TPixelSurface s = b->Surface();
                for (int32_t y = 0; y < s.Height; ++y)
                    for (int32_t x = 0; x < s.Width; ++x)
                        s.Row(y)[x] = static_cast<uint32_t>(random());
                return b;
            };
            std::unique_ptr<orv::TBitmap> to = make(c.To), from = c.SameBitmap ? nullptr : make(c.From);
            orv::TBitmap& source = c.SameBitmap ? *to : *from;
            const int sw = source.Width(), sh = source.Height(), dw = to->Width(), dh = to->Height();
            const int w = uniform(1, sw + 10), h = uniform(1, sh + 10);
            const TRect src{uniform(-8, sw), uniform(-8, sh), 0, 0};
            const TRect srcRect{src.Left, src.Top, src.Left + w, src.Top + h};
            const int dl = uniform(-10, dw), dt = uniform(-10, dh);
            const TRect destRect{dl, dt, dl + w, dt + h};
            TRect clip{0, 0, dw, dh};
            if (uniform(0, 1)) {
                const int l = uniform(-3, dw), t = uniform(-3, dh);
                clip = {l, t, uniform(l, dw + 3), uniform(t, dh + 3)};
                to->Canvas().SetClipRect(clip);
            }
            const std::vector<uint32_t> before = Raw(*to), sourcePixels = Raw(source);
            std::vector<uint32_t> expected = before;
            for (int y = 0; y < dh; ++y)
                for (int x = 0; x < dw; ++x) {
                    if (x < destRect.Left || x >= destRect.Right || y < destRect.Top || y >= destRect.Bottom) continue;
                    if (x < clip.Left || x >= clip.Right || y < clip.Top || y >= clip.Bottom) continue;
                    const int sx = x - destRect.Left + srcRect.Left, sy = y - destRect.Top + srcRect.Top;
                    if (sx < 0 || sx >= sw || sy < 0 || sy >= sh) continue;
                    expected[static_cast<size_t>(y * dw + x)] =
                        Stored(sourcePixels[static_cast<size_t>(sy * sw + sx)], c.To);
                }
            to->Canvas().SetCopyMode(orv::cmSrcCopy);
            to->Canvas().CopyRect(destRect, source.Canvas(), srcRect);
            const std::vector<uint32_t> got = Raw(*to);
            int wrong = 0;
            for (size_t i = 0; i < got.size(); ++i)
                if (got[i] != expected[i] && ++wrong <= 3)
                    ADD_FAILURE() << what << ": pixel (" << i % static_cast<size_t>(dw) << ", "
                                  << i / static_cast<size_t>(dw) << ") is " << std::hex << got[i] << ", the rule gives "
                                  << expected[i];
            ASSERT_EQ(wrong, 0) << what;
        }
    }
}

// The stored forms of every value of each channel, the neighbours kept apart.
TEST_P(CopyRects, EveryChannelValueIsStoredByTheRule)
{
    for (TPixelFormat format : {orv::pf15bit, orv::pf16bit, orv::pf32bit}) {
        auto from = GetParam().Make(256, 3), to = GetParam().Make(256, 3);
        to->SetPixelFormat(format);
        const orv::TPixelSurface s = from->Surface();
        for (uint32_t v = 0; v < 256; ++v) {
            s.Row(0)[v] = v << 16 | (255 - v) << 8 | 0x5A;
            s.Row(1)[v] = 0xA5u << 16 | v << 8 | (v ^ 0x3C);
            s.Row(2)[v] = (v ^ 0xC3) << 16 | 0x0F << 8 | v;
        }
        to->Canvas().CopyRect({0, 0, 256, 3}, from->Canvas(), {0, 0, 256, 3});
        const orv::TPixelSurface d = to->Surface();
        for (int32_t y = 0; y < 3; ++y)
            for (int32_t x = 0; x < 256; ++x)
                ASSERT_EQ(d.Row(y)[x], Stored(s.Row(y)[x], format)) << format << " " << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(, CopyRects, ::testing::ValuesIn(Editions()), EditionName);

}  // namespace
