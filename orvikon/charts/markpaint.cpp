#include "orvikon/charts/markpaint.h"

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <string>

#include "orvikon/framework/guards.h"

namespace orv {

namespace {

// What a mark type draws before its strokes.
enum TMarkFigure : uint8_t {
    mfNone,       // strokes only
    mfPixel,      // the point itself
    mfGlyph,      // a glyph; on the printer's canvas the strokes (or the checker dots)
    mfRectangle,  // Points[0], Points[1]: bounding box
    mfEllipse,    // Points[0], Points[1]: bounding box
    mfPolygon,    // Points[0 .. PointCount)
};

// Filled: brush colour := pen colour, brush solid. Open: brush clear, then solid again.
enum TMarkFill : uint8_t { mfFilled, mfOpen };

using TPath = std::initializer_list<TPoint>;

// One row of the mark table: a figure and then strokes (a move to each stroke's first
// point and lines through the rest), all as offsets from the mark point.
struct TMarkRecipe {
    TMarkFigure Figure = mfNone;
    TMarkFill Fill = mfFilled;
    bool PrinterDots = false;
    uint8_t PointCount = 0;
    std::array<TPoint, 4> Points{};
    uint8_t StrokeCount = 0;
    std::array<uint8_t, 6> StrokeLength{};
    std::array<TPoint, 12> StrokePoints{};
};

constexpr TMarkRecipe WithStrokes(TMarkRecipe m, std::initializer_list<TPath> strokes)
{
    uint8_t n = 0;
    for (const TPath& stroke : strokes) {
        m.StrokeLength[m.StrokeCount++] = static_cast<uint8_t>(stroke.size());
        for (const TPoint& p : stroke)
            m.StrokePoints[n++] = p;
    }
    return m;
}

constexpr TMarkRecipe Figure(TMarkFigure figure, TMarkFill fill, TPath points)
{
    TMarkRecipe m;
    m.Figure = figure;
    m.Fill = fill;
    for (const TPoint& p : points)
        m.Points[m.PointCount++] = p;
    return m;
}

constexpr TMarkRecipe Pixel()
{
    return Figure(mfPixel, mfFilled, {});
}
constexpr TMarkRecipe Lines(std::initializer_list<TPath> strokes)
{
    return WithStrokes({}, strokes);
}
// A glyph whose printer form is the given strokes.
constexpr TMarkRecipe Glyph(std::initializer_list<TPath> printer)
{
    return WithStrokes(Figure(mfGlyph, mfFilled, {}), printer);
}
// The checkerboard glyph, whose printer form is one dot per cell.
constexpr TMarkRecipe CheckerGlyph()
{
    TMarkRecipe m = Figure(mfGlyph, mfFilled, {});
    m.PrinterDots = true;
    return m;
}
constexpr TMarkRecipe Rect(TMarkFill fill, int l, int t, int r, int b)
{
    return Figure(mfRectangle, fill, {{l, t}, {r, b}});
}
constexpr TMarkRecipe Ellipse(TMarkFill fill, int l, int t, int r, int b)
{
    return Figure(mfEllipse, fill, {{l, t}, {r, b}});
}
constexpr TMarkRecipe Poly(TMarkFill fill, TPath points)
{
    return Figure(mfPolygon, fill, points);
}

// The 48 mark types, in order.
constexpr std::array<TMarkRecipe, kFirstCharMark> kMarks = {{
    Pixel(),                                                  //  0 single pixel
    Glyph({{{-2, 0}, {2, 0}}, {{0, -2}, {0, 2}}}),            //  1 plus 3x3
    Glyph({{{-3, 0}, {3, 0}}, {{0, -3}, {0, 3}}}),            //  2 plus 5x5
    Glyph({{{-4, 0}, {4, 0}}, {{0, -4}, {0, 4}}}),            //  3 plus 7x7
    Glyph({{{-2, -2}, {2, 2}}, {{-2, 2}, {2, -2}}}),          //  4 cross 3x3
    Glyph({{{-3, -3}, {3, 3}}, {{-3, 3}, {3, -3}}}),          //  5 cross 5x5
    Glyph({{{-4, -4}, {4, 4}}, {{-4, 4}, {4, -4}}}),          //  6 cross 7x7
    Rect(mfFilled, -1, -1, 2, 2),                             //  7 filled square 3x3
    Rect(mfFilled, -2, -2, 3, 3),                             //  8 filled square 5x5
    Rect(mfFilled, -3, -3, 4, 4),                             //  9 filled square 7x7
    Lines({{{-1, -1}, {-1, 1}, {1, 1}, {1, -1}, {-1, -1}}}),  // 10 open square 3x3
    Lines({{{-2, -2}, {-2, 2}, {2, 2}, {2, -2}, {-2, -2}}}),  // 11 open square 5x5
    Lines({{{-3, -3}, {-3, 3}, {3, 3}, {3, -3}, {-3, -3}}}),  // 12 open square 7x7
    Poly(mfFilled, {{-1, 0}, {0, 1}, {1, 0}, {0, -1}}),       // 13 filled diamond r1
    Poly(mfFilled, {{-2, 0}, {0, 2}, {2, 0}, {0, -2}}),       // 14 filled diamond r2
    Poly(mfFilled, {{-3, 0}, {0, 3}, {3, 0}, {0, -3}}),       // 15 filled diamond r3
    Ellipse(mfOpen, -2, -2, 3, 3),                            // 16 open circle 5x5
    Ellipse(mfOpen, -3, -3, 4, 4),                            // 17 open circle 7x7
    CheckerGlyph(),                                           // 18 checkerboard
    Lines({{{-3, 0}, {0, 3}, {3, 0}, {0, -3}, {-3, 0}}}),     // 19 open diamond r3
    Lines({{{0, 0}, {-3, 3}}, {{0, 0}, {3, 3}}}),             // 20 chevron down 3
    Lines({{{0, 0}, {-4, 4}}, {{0, 0}, {4, 4}}}),             // 21 chevron down 4
    Lines({{{0, 0}, {-3, -3}}, {{0, 0}, {3, -3}}}),           // 22 chevron up 3
    Lines({{{0, 0}, {-4, -4}}, {{0, 0}, {4, -4}}}),           // 23 chevron up 4
    Ellipse(mfFilled, -3, -3, 4, 4),                          // 24 filled circle 7x7
    Glyph({{{-3, -3}, {3, 3}},
           {{-3, -2}, {2, 3}},
           {{-2, -3}, {3, 2}},  // 25 bold cross
           {{-3, 3}, {3, -3}},
           {{-3, 2}, {2, -3}},
           {{-2, 3}, {3, -2}}}),
    Ellipse(mfFilled, -2, -2, 3, 3),                                     // 26 filled circle 5x5
    Ellipse(mfOpen, -2, -2, 2, 2),                                       // 27 open circle 4x4
    Ellipse(mfFilled, -2, -2, 2, 2),                                     // 28 filled circle 4x4
    Poly(mfFilled, {{-2, 0}, {0, 2}, {2, 0}}),                           // 29 filled triangle 2
    Poly(mfFilled, {{-3, 0}, {0, 3}, {3, 0}}),                           // 30 filled triangle 3
    Poly(mfOpen, {{-2, 0}, {0, 2}, {2, 0}}),                             // 31 open triangle 2
    Poly(mfOpen, {{-3, 0}, {0, 3}, {3, 0}}),                             // 32 open triangle 3
    Poly(mfOpen, {{-4, -3}, {0, 4}, {4, -3}}),                           // 33 open, down
    Poly(mfFilled, {{-4, -3}, {0, 4}, {4, -3}}),                         // 34 filled, down
    Poly(mfOpen, {{-4, 3}, {0, -4}, {4, 3}}),                            // 35 open, up
    Poly(mfFilled, {{-4, 3}, {0, -4}, {4, 3}}),                          // 36 filled, up
    Lines({{{-3, 0}, {4, 0}}, {{0, 0}, {0, -8}}}),                       // 37 base with stem
    Lines({{{-3, -2}, {4, -2}}, {{-3, 2}, {4, 2}}, {{0, -2}, {0, 2}}}),  // 38 two bars, stem
    WithStrokes(Ellipse(mfOpen, -3, -3, 4, 4),                           // 39 circle, cross
                {{{-3, 0}, {4, 0}}, {{0, -3}, {0, 4}}}),
    Poly(mfOpen, {{3, -2}, {-2, 0}, {3, 2}}),     // 40 open, left, small
    Poly(mfFilled, {{3, -2}, {-2, 0}, {3, 2}}),   // 41 filled, left, small
    Poly(mfOpen, {{4, -3}, {-3, 0}, {4, 3}}),     // 42 open, left, large
    Poly(mfFilled, {{4, -3}, {-3, 0}, {4, 3}}),   // 43 filled, left, large
    Poly(mfOpen, {{-3, -2}, {2, 0}, {-3, 2}}),    // 44 open, right, small
    Poly(mfFilled, {{-3, -2}, {2, 0}, {-3, 2}}),  // 45 filled, right, small
    Poly(mfOpen, {{-4, -3}, {3, 0}, {-4, 3}}),    // 46 open, right, large
    Poly(mfFilled, {{-4, -3}, {3, 0}, {-4, 3}}),  // 47 filled, right, large
}};

// v + d without overflow: a mark at the edge of the 32-bit range is clipped away by the
// canvas, so saturating there changes no pixel.
int32_t Offset(int32_t v, int64_t d)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(int64_t{v} + d, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

TPoint At(int32_t x, int32_t y, TPoint d)
{
    return {Offset(x, d.X), Offset(y, d.Y)};
}

void DrawCharMark(TCanvas& canvas, uint8_t code, int32_t x, int32_t y)
{
    const std::string text(1, static_cast<char>(code));
    const int32_t w = canvas.TextWidth(text);
    const int32_t h = canvas.TextHeight(text);
    // Division truncates towards zero, as the marks' layout expects.
    const int64_t left = int64_t{x} - w / 2;
    const int64_t top = int64_t{y} - h / 2;
    // A cell reaching past the 32-bit range lies off every canvas; the canvas's text cell
    // would wrap around there.
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    if (left < kMin || top < kMin || left + w > kMax || top + h > kMax) return;
    canvas.TextOut(static_cast<int32_t>(left), static_cast<int32_t>(top), text);
}

void DrawStrokes(TCanvas& canvas, const TMarkRecipe& m, int32_t x, int32_t y)
{
    const TPoint* p = m.StrokePoints.data();
    for (uint8_t s = 0; s < m.StrokeCount; ++s) {
        const TPoint* end = p + m.StrokeLength[s];
        const TPoint start = At(x, y, *p);
        canvas.MoveTo(start.X, start.Y);
        for (++p; p != end; ++p) {
            const TPoint q = At(x, y, *p);
            canvas.LineTo(q.X, q.Y);
        }
    }
}

// A zero-length line draws nothing, so the checkerboard goes to paper as single dots.
void DrawCheckerDots(TCanvas& canvas, int32_t x, int32_t y)
{
    const TColor color = canvas.Pen().Color();
    for (int dx = -3; dx <= 3; ++dx)
        for (int dy = -3; dy <= 3; ++dy)
            if ((dx + dy) % 2 == 0) canvas.SetPixel(Offset(x, dx), Offset(y, dy), color);
}

void DrawFigure(TCanvas& canvas, const TMarkRecipe& m, int32_t x, int32_t y)
{
    TBrush& brush = canvas.Brush();
    if (m.Fill == mfFilled) {
        // Set explicitly: a clear brush left by an earlier call must not make a filled
        // mark hollow.
        brush.SetColor(canvas.Pen().Color());
        brush.SetStyle(bsSolid);
    } else {
        brush.SetStyle(bsClear);
    }
    const TPoint a = At(x, y, m.Points[0]);
    const TPoint b = At(x, y, m.Points[1]);
    switch (m.Figure) {
    case mfRectangle:
        canvas.Rectangle(a.X, a.Y, b.X, b.Y);
        break;
    case mfEllipse:
        canvas.Ellipse(a.X, a.Y, b.X, b.Y);
        break;
    case mfPolygon: {
        std::array<TPoint, 4> points{};
        for (uint8_t k = 0; k < m.PointCount; ++k)
            points[k] = At(x, y, m.Points[k]);
        canvas.Polygon(std::span<const TPoint>(points.data(), m.PointCount));
        break;
    }
    default:
        break;
    }
    // Solid, not the style it had before.
    if (m.Fill == mfOpen) brush.SetStyle(bsSolid);
}

}  // namespace

void DrawMarkGlyph(TCanvas& canvas, uint8_t glyph, int32_t x, int32_t y)
{
    if (glyph < 1 || glyph > MarkGlyphTable.size()) return;
    const TMarkGlyph& rows = MarkGlyphTable[glyph - 1];
    const TColor color = canvas.Pen().Color();
    TPixelSurface surface = canvas.Surface();
    const TRect clip = canvas.ClipRect();
    const bool inside = surface.Bits != nullptr && int64_t{x} - 3 >= clip.Left && int64_t{x} + 3 < clip.Right &&
                        int64_t{y} - 3 >= clip.Top && int64_t{y} + 3 < clip.Bottom;
    // Fast path for a glyph wholly inside the canvas's pixels: the canvas sets the first
    // pixel, resolving and rounding the colour as its edition does, and the other pixels
    // take the stored value, without a virtual call per pixel.
    const uint32_t* stored = nullptr;
    for (int r = 1; r <= 7; ++r) {
        const uint8_t bits = rows[r - 1];
        if (bits == 0) continue;
        const int32_t py = Offset(y, r - 4);
        for (int k = 0; k <= 6; ++k) {
            if ((bits & (1u << k)) == 0) continue;
            const int32_t px = Offset(x, 3 - k);
            if (stored != nullptr) {
                surface.Row(py)[px] = *stored;
                continue;
            }
            canvas.SetPixel(px, py, color);
            if (!inside) continue;
            // Taken after the write, which may have moved a shared picture's pixels.
            surface = canvas.Surface();
            stored = &surface.Row(py)[px];
        }
    }
}

void DrawMark(TCanvas& canvas, uint8_t markType, int32_t x, int32_t y)
{
    if (markType >= kFirstCharMark) {
        DrawCharMark(canvas, markType, x, y);
        return;
    }
    const TMarkRecipe& m = kMarks[markType];
    TPropertyRollback<&TBrush::Color, &TBrush::SetColor> brushColor(canvas.Brush());
    switch (m.Figure) {
    case mfPixel:
        canvas.SetPixel(x, y, canvas.Pen().Color());
        return;
    case mfGlyph:
        if (canvas.DeviceKind() != dkPrinter) {
            DrawMarkGlyph(canvas, markType, x, y);
            return;
        }
        if (m.PrinterDots) {
            DrawCheckerDots(canvas, x, y);
            return;
        }
        break;
    case mfNone:
        break;
    default:
        DrawFigure(canvas, m, x, y);
        break;
    }
    DrawStrokes(canvas, m, x, y);
}

void ClampPixelCoords(int32_t& x, int32_t& y)
{
    x = ClampPixel(x);
    y = ClampPixel(y);
}

}  // namespace orv
