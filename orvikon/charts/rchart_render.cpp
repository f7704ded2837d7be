// Rchart: the data area's drawing. ConstructDataBmp walks the display list once, joining
// runs of DrawTo items into polylines of up to 200 points, and sets a pen, brush or font
// attribute only when it differs from what this call last set.
#include "orvikon/charts/rchart.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>

#include "orvikon/charts/markpaint.h"
#include "orvikon/framework/guards.h"
#include "orvikon/framework/screen.h"
#include "orvikon/framework/widgetset.h"
#include "orvikon/rtl/system.h"

namespace orv {

namespace {

constexpr size_t kPolylineBatch = 200;
// The largest text size a tkText item is drawn at, either sign (a file may hold any).
constexpr int32_t kMaxTextSize = 32767;

// On each axis the larger coordinate grows by one pixel (the first when they are equal),
// so that rectangles and ellipses, which leave out their right column and bottom row,
// cover both corner pixels.
void Widen(TPoint& P1, TPoint& P2)
{
    if (P2.X > P1.X)
        ++P2.X;
    else
        ++P1.X;
    if (P2.Y > P1.Y)
        ++P2.Y;
    else
        ++P1.Y;
}

int32_t RoundToPixel(double V)
{
    return ClampPixel(Round(V));
}

}  // namespace

// The state of one ConstructDataBmp call: the canvas, where the data area lies on it, the
// path point and the canvas attributes as last set.
struct TCustomRChart::TRenderState {
    TCanvas& Canvas;
    int32_t OffsetX;
    int32_t OffsetY;
    bool BlackWhite;
    bool ScreenSizedText;  // a printer's canvas in the VCL edition
    TPoint Path;
    int32_t PenWidth = 1;
    TColor PenColor = clBlack;
    TPenStyle PenStyle = psSolid;
    TColor BrushColor = clWhite;
    TColor FontColor = clBlack;
    TColor ItemColor = clBlack;

    void SetPenWidth(int32_t Value)
    {
        if (Value == PenWidth) return;
        Canvas.Pen().SetWidth(Value);
        PenWidth = Value;
    }
    void SetPen(TColor Color, TPenStyle Style)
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
    void SetBrushColor(TColor Color)
    {
        if (Color == BrushColor) return;
        Canvas.Brush().SetColor(Color);
        BrushColor = Color;
    }
    void SetFontColor(TColor Color)
    {
        if (Color == FontColor) return;
        Canvas.Font().SetColor(Color);
        FontColor = Color;
    }
    // On paper a text keeps the height it has on the screen, under the printer's resolution.
    void SetFontSize(int32_t Size)
    {
        TFont& f = Canvas.Font();
        if (!ScreenSizedText) {
            f.SetSize(Size);
            return;
        }
        f.SetPixelsPerInch(Screen().PixelsPerInch());
        f.SetSize(Size);
        f.SetPixelsPerInch(Canvas.GetDeviceCaps(LOGPIXELSY));
    }
    TColor OutlineColor() const { return ItemColor; }
    TColor FillColor(const TDrawCan& Item) const { return BlackWhite ? clSilver : Item.FillColor; }
    void SinglePixel(TPoint P, TColor Color) { Canvas.SetPixel(P.X, P.Y, Color); }
};

void TCustomRChart::ConstructDataBmp(TCanvas& Canvas, int32_t OffsetX, int32_t OffsetY, bool BlackWhite,
                                     const TDrawCan* StartItem)
{
    if (gridStyle_ != gsNone && StartItem == list_->First()) DrawGrid(Canvas, OffsetX, OffsetY);

    TRenderState s{Canvas,
                   OffsetX,
                   OffsetY,
                   BlackWhite,
                   Canvas.DeviceKind() == dkPrinter && WidgetSet().Edition() == edVcl,
                   TPoint{OffsetX, OffsetY}};
    // The batch is empty again however the walk ends.
    TValueRollback<int32_t> batch(polyCount_, 0);
    s.PenWidth = lineWidth_;
    Canvas.Pen().SetWidth(lineWidth_);
    Canvas.MoveTo(OffsetX, OffsetY);
    s.PenColor = s.BrushColor = s.FontColor = chartColor_;
    s.PenStyle = psSolid;
    Canvas.Pen().SetColor(chartColor_);
    Canvas.Pen().SetStyle(psSolid);
    Canvas.Brush().SetColor(chartColor_);
    Canvas.SetFont(*Font());
    Canvas.Font().SetColor(chartColor_);

    for (const TDrawCan* item = StartItem; item != nullptr && item->ItemType != tkNone; item = item->Next) {
        if (!classVisible_[item->ClassNum]) continue;
        s.ItemColor = BlackWhite ? clBlack : item->Color;
        if (item->LineWidth != s.PenWidth) {
            FlushPolyline(s);
            s.SetPenWidth(item->LineWidth);
        }
        DrawItem(s, *item);
    }
    FlushPolyline(s);
    Canvas.Pen().SetWidth(1);

    DrawTextLabels(Canvas, OffsetX, OffsetY);

    // A handler that drops the canvas leaves the frame on the one it was given.
    TCanvas* target = &Canvas;
    if (OnDataRendered) {
        TCanvas* handed = &Canvas;
        OnDataRendered(this, handed, tRim_ - OffsetY, lRim_ - OffsetX);
        if (handed != nullptr) target = handed;
    }
    TCanvas& c = *target;
    c.Pen().SetColor(scaleColor_);
    c.Pen().SetStyle(psSolid);
    const int32_t right = ClampPixel(int64_t{Width()} - lRim_ - rRim_ - shadowWidth_ + OffsetX);
    const int32_t bottom = ClampPixel(int64_t{Height()} - tRim_ - bRim_ - shadowWidth_ + OffsetY);
    c.MoveTo(OffsetX, OffsetY);
    c.LineTo(right, OffsetY);
    c.LineTo(right, bottom);
    c.LineTo(OffsetX, bottom);
    c.LineTo(OffsetX, OffsetY);
}

void TCustomRChart::DrawItem(TRenderState& S, const TDrawCan& Item)
{
    TCanvas& c = S.Canvas;
    auto canvasPoint = [&](double X, double Y) {
        int32_t px, py;
        R2M(X, Y, px, py);
        ClampPixelCoords(px, py);
        return TPoint{ClampPixel(int64_t{px} - lRim_ + S.OffsetX), ClampPixel(int64_t{py} - tRim_ + S.OffsetY)};
    };
    // The relative kinds measure from the pen; their offsets may be any double.
    auto relativePoint = [&] {
        const TPoint pen = c.PenPos();
        // Any offset beyond 2^40 saturates the sum alike; the bound keeps it from overflowing.
        constexpr int64_t kFar = int64_t{1} << 40;
        return TPoint{ClampPixel(int64_t{pen.X} + std::clamp(Round(Item.X1), -kFar, kFar)),
                      ClampPixel(int64_t{pen.Y} + std::clamp(Round(Item.Y1), -kFar, kFar))};
    };
    // The fill of rectangles, ellipses and arrows: outline in the pen, fill by the brush.
    auto setFilled = [&](bool Transparent) {
        S.SetPen(S.OutlineColor(), Item.PenStyle);
        S.SetBrushColor(S.FillColor(Item));
        c.Brush().SetStyle(Transparent ? bsClear : bsSolid);
    };

    switch (Item.ItemType) {
    case tkMarkAt: {
        FlushPolyline(S);
        S.SetPen(S.ItemColor, Item.PenStyle);
        if (Item.MarkType < kFirstCharMark) {
            c.Brush().SetStyle(bsSolid);
        } else {
            // Character marks are written in the item's colour at the chart font's size.
            S.SetFontColor(S.ItemColor);
            S.SetFontSize(Font()->Size());
            c.Brush().SetStyle(bsClear);
        }
        const TPoint p = canvasPoint(Item.X1, Item.Y1);
        DrawMark(c, Item.MarkType, p.X, p.Y);
        break;
    }
    case tkLine: {
        FlushPolyline(S);
        S.SetPen(S.ItemColor, Item.PenStyle);
        const TPoint p1 = canvasPoint(Item.X1, Item.Y1), p2 = canvasPoint(Item.X2, Item.Y2);
        if (p1 == p2) {
            S.SinglePixel(p1, S.ItemColor);
            break;
        }
        c.MoveTo(p1.X, p1.Y);
        c.LineTo(p2.X, p2.Y);
        break;
    }
    case tkLineto: {
        const TPoint p = canvasPoint(Item.X1, Item.Y1);
        if (S.ItemColor != S.PenColor || Item.PenStyle != S.PenStyle) {
            FlushPolyline(S);
            S.SetPen(S.ItemColor, Item.PenStyle);
        }
        AddPolylinePoint(S, p);
        break;
    }
    case tkRect:
    case tkEllipse: {
        FlushPolyline(S);
        setFilled(Item.Transparent);
        TPoint p1, p2;
        if (Item.ItemType == tkRect) {
            p1 = canvasPoint(Item.X1, Item.Y1);
            p2 = canvasPoint(Item.X2, Item.Y2);
        } else {
            p1 = canvasPoint(Item.X1 - Item.X2, Item.Y1 + Item.Y2);
            p2 = canvasPoint(Item.X1 + Item.X2, Item.Y1 - Item.Y2);
        }
        if (p1 == p2) {
            S.SinglePixel(p1, S.OutlineColor());
            break;
        }
        Widen(p1, p2);
        if (Item.ItemType == tkRect)
            c.Rectangle(p1.X, p1.Y, p2.X, p2.Y);
        else
            c.Ellipse(p1.X, p1.Y, p2.X, p2.Y);
        break;
    }
    case tkRectFrame: {
        FlushPolyline(S);
        const TColor face = S.BlackWhite ? clSilver : Item.FillColor;
        S.SetPen(face, Item.PenStyle);
        S.SetBrushColor(face);
        c.Brush().SetStyle(bsSolid);
        TPoint p1 = canvasPoint(Item.X1, Item.Y1), p2 = canvasPoint(Item.X2, Item.Y2);
        if (p1.X > p2.X) std::swap(p1.X, p2.X);
        if (p1.Y < p2.Y) std::swap(p1.Y, p2.Y);
        if (p1 == p2) {
            S.SinglePixel(p1, face);
            break;
        }
        c.Rectangle(p1.X, p1.Y, p2.X, p2.Y);
        const int32_t x1 = p1.X, y1 = p1.Y, x2 = p2.X, y2 = p2.Y;
        const bool shadowFirst = Item.FrameType == rbLowered || Item.FrameType == rbEmbossed;
        const TColor first = shadowFirst ? Item.ShadowCol : Item.HiliteCol;
        const TColor second = shadowFirst ? Item.HiliteCol : Item.ShadowCol;
        if (Item.FrameType == rbLowered || Item.FrameType == rbRaised) {
            S.SetPen(first, Item.PenStyle);
            c.MoveTo(x1, y1);
            c.LineTo(x1, y2);
            c.LineTo(x2, y2);
            S.SetPen(second, Item.PenStyle);
            c.LineTo(x2, y1);
            c.LineTo(x1, y1);
        } else {
            S.SetPen(first, Item.PenStyle);
            c.MoveTo(x1 + 1, y1);
            c.LineTo(x1 + 1, y2 + 1);
            c.LineTo(x2, y2 + 1);
            c.LineTo(x2, y1);
            c.LineTo(x1 + 1, y1);
            S.SetPen(second, Item.PenStyle);
            c.MoveTo(x1, y1 - 1);
            c.LineTo(x1, y2);
            c.LineTo(x2 - 1, y2);
            c.LineTo(x2 - 1, y1 - 1);
            c.LineTo(x1, y1 - 1);
        }
        break;
    }
    case tk3DBar: {
        FlushPolyline(S);
        S.SetPen(S.OutlineColor(), Item.PenStyle);
        S.SetBrushColor(S.FillColor(Item));
        c.Brush().SetStyle(bsSolid);
        TPoint p1 = canvasPoint(Item.X1, Item.Y1), p2 = canvasPoint(Item.X2, Item.Y2);
        if (p1.X > p2.X) std::swap(p1.X, p2.X);
        if (p1.Y > p2.Y) std::swap(p1.Y, p2.Y);
        const double a = Item.Angle * std::numbers::pi / 180;
        const int32_t dx = RoundToPixel(std::cos(a) * Item.Depth);
        const int32_t dy = -RoundToPixel(std::sin(a) * Item.Depth);
        if (Item.Angle > 90) std::swap(p1.X, p2.X);
        const int32_t x1 = p1.X, y1 = p1.Y, x2 = p2.X, y2 = p2.Y;
        const TPoint top[] = {{x1, y1}, {x1 + dx, y1 + dy}, {x2 + dx, y1 + dy}, {x2, y1}};
        const TPoint side[] = {{x2 + dx, y1 + dy}, {x2, y1}, {x2, y2}, {x2 + dx, y2 + dy}};
        c.Polygon(top);
        c.Polygon(side);
        Widen(p1, p2);
        c.Rectangle(p1.X, p1.Y, p2.X, p2.Y);
        break;
    }
    case tkText: {
        FlushPolyline(S);
        S.SetFontColor(S.ItemColor);
        c.Font().SetStyle(textFontStyle_);
        S.SetFontSize(std::clamp(Item.TextSize, -kMaxTextSize, kMaxTextSize));
        S.SetBrushColor(textBkColor_);
        c.Brush().SetStyle(textBkStyle_ == tbClear ? bsClear : bsSolid);
        TPoint p = canvasPoint(Item.X1, Item.Y1);
        const TSize size = c.TextExtent(Item.Text);
        p.Y -= size.cy / 2;
        if (textAlignment_ == taRightJustify)
            p.X -= size.cx;
        else if (textAlignment_ == taCenter)
            p.X -= size.cx / 2;
        c.TextOut(p.X, p.Y, Item.Text);
        break;
    }
    case tkMoveTo: {
        const TPoint p = canvasPoint(Item.X1, Item.Y1);
        FlushPolyline(S);
        S.Path = p;
        c.MoveTo(p.X, p.Y);
        break;
    }
    case tkMoveRelPix: {
        FlushPolyline(S);
        const TPoint p = relativePoint();
        S.Path = p;
        c.MoveTo(p.X, p.Y);
        break;
    }
    case tkLineRelPix: {
        FlushPolyline(S);
        const TPoint p = relativePoint();
        // The pen is set whatever the cache says: the end pixel takes its colour.
        c.Pen().SetColor(S.ItemColor);
        c.Pen().SetStyle(Item.PenStyle);
        S.PenColor = S.ItemColor;
        S.PenStyle = Item.PenStyle;
        c.LineTo(p.X, p.Y);
        S.SinglePixel(p, S.ItemColor);
        break;
    }
    case tkArrow: {
        FlushPolyline(S);
        setFilled(Item.ArrowTransparent);
        TPoint p1 = canvasPoint(Item.X1, Item.Y1), p2 = canvasPoint(Item.X2, Item.Y2);
        if (p1 == p2) {
            S.SinglePixel(p1, S.OutlineColor());
            break;
        }
        Widen(p1, p2);
        c.MoveTo(p1.X, p1.Y);
        c.LineTo(p2.X, p2.Y);
        if (Item.HeadSize <= 0) break;
        const double phi = std::atan2(double(p2.Y - p1.Y), double(p2.X - p1.X));
        const double barb = 20 * std::numbers::pi / 180;
        const double l = Item.HeadSize;
        const TPoint plus{p2.X - RoundToPixel(l * std::cos(phi + barb)), p2.Y - RoundToPixel(l * std::sin(phi + barb))};
        const TPoint minus{p2.X - RoundToPixel(l * std::cos(phi - barb)),
                           p2.Y - RoundToPixel(l * std::sin(phi - barb))};
        if (Item.ArrowTransparent) {
            c.LineTo(plus.X, plus.Y);
            c.MoveTo(p2.X, p2.Y);
            c.LineTo(minus.X, minus.Y);
        } else {
            const TPoint head[] = {p2, plus, minus};
            c.Polygon(head);
        }
        break;
    }
    default:  // tkEverything, tkNotMoveTo and unknown kinds
        break;
    }
}

void TCustomRChart::AddPolylinePoint(TRenderState& S, TPoint P)
{
    if (polyCount_ == 0) polyBuffer_[polyCount_++] = S.Path;
    polyBuffer_[polyCount_++] = P;
    if (static_cast<size_t>(polyCount_) < kPolylineBatch) return;
    // The next batch begins where this one ended.
    FlushPolyline(S);
    polyBuffer_[0] = P;
    polyCount_ = 1;
}

void TCustomRChart::FlushPolyline(TRenderState& S)
{
    if (polyCount_ == 0) return;
    const TPoint last = polyBuffer_[polyCount_ - 1];
    S.Canvas.Polyline(std::span<const TPoint>(polyBuffer_.data(), static_cast<size_t>(polyCount_)));
    S.Canvas.MoveTo(last.X, last.Y);
    S.Path = last;
    polyCount_ = 0;
}

}  // namespace orv
