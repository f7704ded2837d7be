// Random one-pixel solid polylines and line chains, clipped by the picture and by a clip
// rectangle, against the line rule worked out pixel by pixel: pixel i of a line of n steps
// lies at major m0 + i * sm and minor q0 + floor((2 i dq + n) / 2n), the end left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "orvikon/backends/vcl/graphics.h"

#include "canvas_editions.h"

namespace {

using orv::TColor;
using orv::TPoint;
using orv::TRect;
using Int128 = __int128;

Int128 FloorDiv(Int128 a, Int128 b)
{
    const Int128 q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// The picture as TColor values, row by row.
struct TPicture {
    int Width = 0;
    int Height = 0;
    std::vector<TColor> Pixels;
    TColor& At(int64_t x, int64_t y) { return Pixels[static_cast<size_t>(y * Width + x)]; }
};

TPicture Read(orv::TBitmap& bmp)
{
    TPicture pic{bmp.Width(), bmp.Height(), {}};
    for (int y = 0; y < pic.Height; ++y)
        for (int x = 0; x < pic.Width; ++x)
            pic.Pixels.push_back(bmp.Canvas().Pixel(x, y));
    return pic;
}

// A colour as a 15- or 16-bit picture keeps it: 5 or 6 bits, the top bits repeated below.
TColor Stored(TColor c, orv::TPixelFormat format)
{
    auto keep = [](uint32_t v, int bits) {
        const uint32_t top = v >> (8 - bits);
        return (top << (8 - bits)) | (top >> (2 * bits - 8));
    };
    const auto u = static_cast<uint32_t>(c);
    const uint32_t r = u & 0xFF, g = (u >> 8) & 0xFF, b = (u >> 16) & 0xFF;
    if (format == orv::pf16bit) return static_cast<TColor>(keep(r, 5) | keep(g, 6) << 8 | keep(b, 5) << 16);
    if (format == orv::pf15bit) return static_cast<TColor>(keep(r, 5) | keep(g, 5) << 8 | keep(b, 5) << 16);
    return c;
}

// One line by the rule; dotted draws steps whose index along the chain, mod 6, is below 3.
// Returns the number of steps.
int64_t ReferenceLine(TPicture& pic, const TRect& clip, TPoint a, TPoint b, TColor color, int64_t phase, bool dotted)
{
    const int64_t dx = int64_t{b.X} - a.X, dy = int64_t{b.Y} - a.Y;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const int64_t n = std::max(std::llabs(dx), std::llabs(dy));
    if (n == 0) return 0;
    const int64_t m0 = xMajor ? a.X : a.Y, q0 = xMajor ? a.Y : a.X;
    const int64_t sm = (xMajor ? dx : dy) > 0 ? 1 : -1, dq = xMajor ? dy : dx;
    // Only the steps whose major coordinate is on the picture are looked at.
    const int64_t lo = xMajor ? clip.Left : clip.Top, hi = xMajor ? clip.Right : clip.Bottom;
    const int64_t from = std::max<int64_t>(0, sm > 0 ? lo - m0 : m0 - hi + 1);
    const int64_t to = std::min<int64_t>(n, sm > 0 ? hi - m0 : m0 - lo + 1);
    for (int64_t i = from; i < to; ++i) {
        const int64_t m = m0 + i * sm;
        const auto q = static_cast<int64_t>(q0 + FloorDiv(Int128{2} * i * dq + n, Int128{2} * n));
        const int64_t x = xMajor ? m : q, y = xMajor ? q : m;
        if (x < clip.Left || x >= clip.Right || y < clip.Top || y >= clip.Bottom) continue;
        if (dotted && (phase + i) % 6 >= 3) continue;
        pic.At(x, y) = color;
    }
    return n;
}

struct TCase {
    uint32_t Seed;
    int Width;
    int Height;
    int Reach;       // how far points may lie outside the picture
    int MaxStep;     // the longest step between points; 0 any point in reach
    bool Clipped;    // a random clip rectangle
    int FarPercent;  // points near the ends of the 32-bit range
    orv::TPixelFormat Format;
};

const TCase kCases[] = {
    {1, 40, 30, 0, 3, false, 0, orv::pfDevice},
    {2, 40, 30, 10, 0, false, 0, orv::pfDevice},
    {3, 64, 48, 30, 0, true, 0, orv::pfDevice},
    {4, 17, 61, 5, 2, true, 0, orv::pfDevice},
    {5, 61, 17, 80, 0, true, 0, orv::pfDevice},
    {6, 33, 33, 1000, 0, true, 0, orv::pfDevice},
    {7, 50, 40, 20, 0, true, 20, orv::pfDevice},
    {8, 1, 50, 4, 0, false, 10, orv::pfDevice},
    {9, 50, 1, 4, 0, true, 10, orv::pfDevice},
    {10, 45, 35, 15, 0, true, 0, orv::pf16bit},
    {11, 45, 35, 15, 6, false, 5, orv::pf15bit},
    {12, 45, 35, 15, 0, true, 0, orv::pf32bit},
};

class SolidHairlines : public ::testing::TestWithParam<TEdition> {};

struct TScene {
    explicit TScene(const TEdition& edition, const TCase& c) : Random(c.Seed), Case(c)
    {
        Bitmap = edition.Make(c.Width, c.Height);
        if (c.Format != orv::pfDevice) Bitmap->SetPixelFormat(c.Format);
        // A picture with structure, so that a pixel drawn in the wrong place shows.
        for (int y = 0; y < c.Height; ++y)
            for (int x = 0; x < c.Width; ++x)
                Bitmap->Canvas().SetPixel(x, y, static_cast<TColor>((x * 37 + y * 91) * 0x010305 & 0xFFFFFF));
        Clip = {0, 0, c.Width, c.Height};
        if (c.Clipped) {
            const int l = Uniform(-3, c.Width), t = Uniform(-3, c.Height);
            Clip = {l, t, Uniform(l, c.Width + 3), Uniform(t, c.Height + 3)};
            Bitmap->Canvas().SetClipRect(Clip);
        }
        Clip = {std::max(0, Clip.Left),
                std::max(0, Clip.Top),
                std::min(c.Width, Clip.Right),
                std::min(c.Height, Clip.Bottom)};
        Expected = Read(*Bitmap);
    }
    int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(Random); }
    TPoint Next(TPoint last)
    {
        if (Uniform(1, 100) <= Case.FarPercent) {
            auto far = [this] { return Uniform(0, 1) ? INT_MAX - Uniform(0, 5) : INT_MIN + Uniform(0, 5); };
            return {Uniform(0, 2) ? far() : Uniform(0, Case.Width), Uniform(0, 2) ? far() : Uniform(0, Case.Height)};
        }
        const int r = Case.Reach;
        auto inReach = [&](int64_t v, int size) { return static_cast<int>(std::clamp<int64_t>(v, -r, size - 1 + r)); };
        if (Case.MaxStep == 0 || last.X < -r || last.X >= Case.Width + r || last.Y < -r || last.Y >= Case.Height + r)
            return {Uniform(-r, Case.Width - 1 + r), Uniform(-r, Case.Height - 1 + r)};
        const int s = Case.MaxStep;
        return {inReach(int64_t{last.X} + Uniform(-s, s), Case.Width),
                inReach(int64_t{last.Y} + Uniform(-s, s), Case.Height)};
    }
    TColor Pen() { return static_cast<TColor>(Uniform(0, 0xFFFFFF)); }

    std::unique_ptr<orv::TBitmap> Bitmap;
    std::mt19937 Random;
    TCase Case;
    TRect Clip;
    TPicture Expected;
};

void ExpectSamePicture(orv::TBitmap& bmp, const TPicture& expected, const std::string& what)
{
    const TPicture got = Read(bmp);
    int wrong = 0;
    for (size_t i = 0; i < got.Pixels.size(); ++i)
        if (got.Pixels[i] != expected.Pixels[i] && ++wrong <= 3)
            ADD_FAILURE() << what << ": pixel (" << i % static_cast<size_t>(got.Width) << ", "
                          << i / static_cast<size_t>(got.Width) << ") is " << std::hex << got.Pixels[i]
                          << ", the rule gives " << expected.Pixels[i];
    EXPECT_EQ(wrong, 0) << what;
}

TEST_P(SolidHairlines, PolylinesFollowTheLineRule)
{
    for (const TCase& c : kCases) {
        TScene s(GetParam(), c);
        for (int run = 0; run < 6; ++run) {
            std::vector<TPoint> points(static_cast<size_t>(s.Uniform(1, 60)));
            TPoint last = s.Next({0, 0});
            for (TPoint& p : points)
                last = p = s.Next(last);
            const TColor pen = s.Pen();
            s.Bitmap->Canvas().Pen().SetColor(pen);
            s.Bitmap->Canvas().Pen().SetStyle(run % 2 ? orv::psInsideFrame : orv::psSolid);
            s.Bitmap->Canvas().Polyline(points);
            for (size_t i = 0; i + 1 < points.size(); ++i)
                ReferenceLine(s.Expected, s.Clip, points[i], points[i + 1], Stored(pen, c.Format), 0, false);
        }
        ExpectSamePicture(*s.Bitmap, s.Expected, "seed " + std::to_string(c.Seed));
    }
}

// The dash index runs on along a chain of solid LineTo calls: a dotted line after them
// starts where they left it. The raster canvas only: the CLX canvas hands level and
// upright solid lines to QPainter, which does not run the index on.
TEST(SolidHairlineChains, LineChainsKeepTheDashRunning)
{
    const TEdition vcl = Editions().front();
    for (const TCase& c : kCases) {
        TScene s(vcl, c);
        orv::TCanvas& canvas = s.Bitmap->Canvas();
        canvas.Brush().SetStyle(orv::bsClear);
        for (int run = 0; run < 5; ++run) {
            TPoint from = s.Next({0, 0});
            canvas.Pen().SetStyle(orv::psSolid);
            const TColor pen = s.Pen();
            canvas.Pen().SetColor(pen);
            canvas.MoveTo(from.X, from.Y);
            int64_t phase = 0;
            for (int k = s.Uniform(0, 25); k > 0; --k) {
                const TPoint to = s.Next(from);
                canvas.LineTo(to.X, to.Y);
                phase += ReferenceLine(s.Expected, s.Clip, from, to, Stored(pen, c.Format), 0, false);
                from = to;
            }
            const TPoint to = s.Next(from);
            canvas.Pen().SetStyle(orv::psDot);
            canvas.LineTo(to.X, to.Y);
            ReferenceLine(s.Expected, s.Clip, from, to, Stored(pen, c.Format), phase % 720720, true);
        }
        ExpectSamePicture(*s.Bitmap, s.Expected, "seed " + std::to_string(c.Seed));
    }
}

INSTANTIATE_TEST_SUITE_P(Editions, SolidHairlines, ::testing::ValuesIn(Editions()), EditionName);

}  // namespace
