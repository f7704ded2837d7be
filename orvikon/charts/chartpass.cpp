/*
 * Draws chart primitives with few canvas attribute changes and gathers line points into polylines.
 * Start brings canvas and cache into step, and the setters then trust the cache. Buffered points
 * are drawn with whatever pen is set when they are flushed, so a pending polyline has to be
 * flushed before the pen or Path changes. DrawFrameLines works through a pass, while
 * PlainPenAndBrush, DrawShadowBands and DrawChartLabel set the canvas directly and can leave a
 * pass's cache out of step.
 */
#include "orvikon/charts/chartpass.h"

#include <algorithm>
#include <span>
#include <vector>

#include "orvikon/framework/screen.h"
#include "orvikon/rtl/system.h"

namespace orv {

void TChartPass::Start(int32_t Width, TColor Color, const TFont& Font)
{
    PenWidth = Width;
    Canvas.Pen().SetWidth(Width);
    Canvas.MoveTo(Path.X, Path.Y);
    PenColor = BrushColor = FontColor = Color;
    PenStyle = psSolid;
    Canvas.Pen().SetColor(Color);
    Canvas.Pen().SetStyle(psSolid);
    Canvas.Brush().SetColor(Color);
    // The font brings its own colour, so Color is set after it; otherwise FontColor might not
    // match the canvas.
    Canvas.SetFont(Font);
    Canvas.Font().SetColor(Color);
}

void TChartPass::SetPenWidth(int32_t Value)
{
    if (Value == PenWidth) return;
    Canvas.Pen().SetWidth(Value);
    PenWidth = Value;
}

void TChartPass::SetPen(TColor Color, TPenStyle Style)
{
    if (Color != PenColor) {
        Canvas.Pen().SetColor(Color);
        PenColor = Color;
    }
    if (Style != PenStyle) {
        Canvas.Pen().SetStyle(Style);
        PenStyle = Style;
    }
}

// Needed once other code has changed the canvas's pen, when an equal cached value proves nothing.
void TChartPass::ForcePen(TColor Color, TPenStyle Style)
{
    Canvas.Pen().SetColor(Color);
    Canvas.Pen().SetStyle(Style);
    PenColor = Color;
    PenStyle = Style;
}

void TChartPass::SetBrushColor(TColor Color)
{
    if (Color == BrushColor) return;
    Canvas.Brush().SetColor(Color);
    BrushColor = Color;
}

void TChartPass::SetFontColor(TColor Color)
{
    if (Color == FontColor) return;
    Canvas.Font().SetColor(Color);
    FontColor = Color;
}

void TChartPass::SetFontSize(int32_t Size)
{
    TFont& f = Canvas.Font();
    if (!ScreenSizedText) {
        f.SetSize(Size);
        return;
    }
    // The size is set at the screen's resolution, which fixes the height in pixels, and only then
    // does the font take the canvas's resolution. The other order would work out the height from
    // the printer's dpi.
    f.SetPixelsPerInch(Screen().PixelsPerInch());
    f.SetSize(Size);
    f.SetPixelsPerInch(Canvas.GetDeviceCaps(LOGPIXELSY));
}

void TChartPass::AddPolylinePoint(TPoint P)
{
    // Path fills the first slot, so a full batch holds 199 added points: of 250 points, the 199th
    // triggers the drawing and 52 entries (the joint and 51 more) are left.
    if (count_ == 0) buffer_[count_++] = Path;
    buffer_[count_++] = P;
    if (count_ < kPolylineBatch) return;
    FlushPolyline();
    // The joint stays buffered, so PolylinePending is true right after a full batch.
    buffer_[0] = P;
    count_ = 1;
}

void TChartPass::FlushPolyline()
{
    if (count_ == 0) return;
    const TPoint last = buffer_[count_ - 1];
    Canvas.Polyline(std::span<const TPoint>(buffer_.data(), count_));
    // GDI's Polyline leaves the pen position alone, so it is moved here for a LineTo that follows.
    Canvas.MoveTo(last.X, last.Y);
    Path = last;
    count_ = 0;
}

void Widen(TPoint& P1, TPoint& P2)
{
    // With P1 (3, 5) and P2 (7, 5), P2.X becomes 8 and, the rows being equal, P1.Y becomes 6: the
    // flat shape still covers one row.
    if (P2.X > P1.X)
        ++P2.X;
    else
        ++P1.X;
    if (P2.Y > P1.Y)
        ++P2.Y;
    else
        ++P1.Y;
}

TPoint RelativePixel(TPoint Pen, double DX, double DY)
{
    // Any offset beyond 2^40 saturates the sum alike; the bound keeps it from overflowing.
    static constexpr int64_t kFar = int64_t{1} << 40;
    // The offset is rounded before it is added: from 10, an offset of 2.5 rounds to 2 and gives
    // 12.
    auto step = [](int32_t From, double D) { return ClampPixel(int64_t{From} + std::clamp(Round(D), -kFar, kFar)); };
    return TPoint{step(Pen.X, DX), step(Pen.Y, DY)};
}

void PlainPenAndBrush(TCanvas& Canvas, TColor PenColor, TColor BrushColor)
{
    Canvas.Pen().SetStyle(psSolid);
    Canvas.Pen().SetMode(pmCopy);
    Canvas.Pen().SetWidth(1);
    Canvas.Pen().SetColor(PenColor);
    Canvas.Brush().SetStyle(bsSolid);
    Canvas.Brush().SetColor(BrushColor);
}

void DrawShadowBands(TCanvas& Canvas, int32_t W, int32_t H, int32_t S, bool Flying, TColor Shadow, TColor Back)
{
    PlainPenAndBrush(Canvas, Back, Back);
    Canvas.Rectangle(W - S, 0, W, S);
    Canvas.Rectangle(0, H - S, S, H);
    // With H 80 and S 5 the bottom band's left end runs from (4, 75) to (4, 79) when flying, but
    // slants from (0, 75) to (4, 79) for a box. The two bands meet along the slanted edge at the
    // lower right.
    const int32_t d = Flying ? S - 1 : 0;
    Canvas.Brush().SetColor(Shadow);
    Canvas.Pen().SetColor(Flying ? Shadow : clBlack);
    const std::array<TPoint, 4> bottom = {
        Point(d, H - S), Point(S - 1, H - 1), Point(W - 1, H - 1), Point(W - S, H - S)};
    Canvas.Polygon(bottom);
    const std::array<TPoint, 4> right = {
        Point(W - S, H - S), Point(W - 1, H - 1), Point(W - 1, S - 1), Point(W - S, d)};
    Canvas.Polygon(right);
}

void DrawFrameLines(TChartPass& S, int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool Beveled, TColor First,
                    TColor Second, TPenStyle Style)
{
    TCanvas& c = S.Canvas;
    if (Beveled) {
        S.SetPen(First, Style);
        c.MoveTo(x1, y1);
        c.LineTo(x1, y2);
        c.LineTo(x2, y2);
        S.SetPen(Second, Style);
        // Goes on from (x2, y2), where the First lines ended, so no move may come between.
        c.LineTo(x2, y1);
        c.LineTo(x1, y1);
        return;
    }
    S.SetPen(First, Style);
    c.MoveTo(x1 + 1, y1);
    c.LineTo(x1 + 1, y2 + 1);
    c.LineTo(x2, y2 + 1);
    c.LineTo(x2, y1);
    c.LineTo(x1 + 1, y1);
    // The same outline one pixel left and up: for columns 10..20 and rows 30..50 the first spans
    // 11..20 and 31..50, this one 10..19 and 30..49. Drawn later, it wins where they cross.
    S.SetPen(Second, Style);
    c.MoveTo(x1, y1 - 1);
    c.LineTo(x1, y2);
    c.LineTo(x2 - 1, y2);
    c.LineTo(x2 - 1, y1 - 1);
    c.LineTo(x1, y1 - 1);
}

namespace {

// An empty caption gives one empty line and a closing line feed an empty last one, so the result
// has at least one entry.
std::vector<std::string> SplitLines(const std::string& Caption)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        size_t lf = Caption.find('\n', start);
        lines.push_back(Caption.substr(start, lf == std::string::npos ? std::string::npos : lf - start));
        if (lf == std::string::npos) return lines;
        start = lf + 1;
    }
}

// Half of an integer, truncated toward zero.
constexpr int64_t Halve(int64_t V)
{
    return V / 2;
}

}  // namespace

void DrawChartLabel(TCanvas& Canvas, int64_t X, int64_t Y, const TLabelLook& Look)
{
    // Mode 0 has no name here and falls to the default case below: text without a box.
    enum : uint8_t { simple = 1, box = 2, underline = 3, shadow = 4 };
    Canvas.Pen().SetColor(Look.Border);
    Canvas.Pen().SetStyle(psSolid);
    Canvas.Brush().SetColor(Look.Bkg);
    Canvas.Brush().SetStyle(Look.Transparent ? bsClear : bsSolid);

    const std::vector<std::string> lines = SplitLines(Look.Caption);
    const int64_t n = static_cast<int64_t>(lines.size());
    int64_t wb = 0;
    for (const std::string& line : lines)
        wb = std::max<int64_t>(wb, Canvas.TextWidth(line));
    // When no line has any width, the caption is measured whole, line feeds included.
    if (wb == 0) wb = Canvas.TextWidth(Look.Caption);
    const int64_t h = Canvas.TextHeight(Look.Caption);

    int64_t x = X;
    if (Look.Alignment == taRightJustify)
        x -= wb;
    else if (Look.Alignment == taCenter)
        x -= Halve(wb);

    // Centred at (100, 50) with two lines, wb 41 and h 13, x is 80 and the box runs from (76, 22)
    // to (125, 52).
    const int64_t left = x - 4, top = Y - n * h - 2, right = x + wb + 4, bottom = Y + 2;
    const bool shadowed = Look.Mode == shadow;
    const int64_t reachX = std::max<int64_t>(0, shadowed ? Look.ShadowDx : 0);
    const int64_t reachY = std::max<int64_t>(0, shadowed ? Look.ShadowDy : 0);
    const int64_t backX = std::min<int64_t>(0, shadowed ? Look.ShadowDx : 0);
    const int64_t backY = std::min<int64_t>(0, shadowed ? Look.ShadowDy : 0);
    // Tested before clamping, which would pull a far box onto the edge of the range. A shadow
    // widens the tested area only on the side it falls.
    if (right + reachX < -PixelCoordLimit || left + backX > PixelCoordLimit || bottom + reachY < -PixelCoordLimit ||
        top + backY > PixelCoordLimit)
        return;

    auto drawBox = [&](int64_t dx, int64_t dy) {
        Canvas.Rectangle(ClampPixel(left + dx), ClampPixel(top + dy), ClampPixel(right + dx), ClampPixel(bottom + dy));
    };
    switch (Look.Mode) {
    case simple:
        if (!Look.Transparent) {
            // The outline takes the fill's colour, so no border shows.
            Canvas.Pen().SetColor(Look.Bkg);
            drawBox(0, 0);
        }
        break;
    case box:
        drawBox(0, 0);
        break;
    case underline:
        if (!Look.Transparent) {
            Canvas.Pen().SetColor(Look.Bkg);
            drawBox(0, 0);
        }
        Canvas.Pen().SetColor(Look.Border);
        Canvas.MoveTo(ClampPixel(x), ClampPixel(Y));
        Canvas.LineTo(ClampPixel(x + wb), ClampPixel(Y));
        break;
    case shadow:
        // The shadow goes first so that the box covers the part they share.
        Canvas.Pen().SetColor(Look.Shadow);
        Canvas.Brush().SetColor(Look.Shadow);
        drawBox(Look.ShadowDx, Look.ShadowDy);
        Canvas.Pen().SetColor(Look.Border);
        Canvas.Brush().SetColor(Look.Bkg);
        drawBox(0, 0);
        break;
    default:
        break;
    }

    // The text cells take the brush of the label (Bkg unless transparent).
    Canvas.Brush().SetStyle(Look.Transparent ? bsClear : bsSolid);
    // A single line is as wide as the block and needs no offset of its own.
    if (n == 1) {
        Canvas.TextOut(ClampPixel(x), ClampPixel(Y - h), Look.Caption);
        return;
    }
    for (int64_t k = 0; k < n; ++k) {
        const std::string& line = lines[static_cast<size_t>(k)];
        const int64_t w = Canvas.TextWidth(line);
        int64_t d = 0;
        if (Look.Alignment == taRightJustify)
            d = wb - w;
        else if (Look.Alignment == taCenter)
            d = Halve(wb - w);
        Canvas.TextOut(ClampPixel(x + d), ClampPixel(Y - n * h + k * h), line);
    }
}

}  // namespace orv
