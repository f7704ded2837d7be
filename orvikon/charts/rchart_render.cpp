// Rchart: the data area's drawing. ConstructDataBmp walks the display list once, joining
// runs of DrawTo items into polylines of up to 200 points, and sets a pen, brush or font
// attribute only when it differs from what this call last set.
#include "orvikon/charts/rchart.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>

#include "orvikon/charts/chartpass.h"
#include "orvikon/charts/markpaint.h"
#include "orvikon/framework/widgetset.h"
#include "orvikon/rtl/system.h"

namespace orv {

namespace {

// The largest text size a tkText item is drawn at, either sign (a file may hold any).
constexpr int32_t kMaxTextSize = 32767;

int32_t RoundToPixel(double V)
{
    return ClampPixel(Round(V));
}

}  // namespace

// The state of one ConstructDataBmp call: the shared pass state, where the data area lies
// on the canvas and the present item's colour.
struct TCustomRChart::TRenderState : TChartPass {
    // Only the offsets, the black-and-white flag and the item colour are added here. The offsets
    // also go to TChartPass as a point, so the two copies must agree.
    TRenderState(TCanvas& Canvas, int32_t OffsetX, int32_t OffsetY, bool BlackWhite, bool ScreenSizedText)
        : TChartPass(Canvas, TPoint{OffsetX, OffsetY}, ScreenSizedText), OffsetX(OffsetX), OffsetY(OffsetY),
          BlackWhite(BlackWhite)
    {
    }
    // The canvas column where the data area begins. DrawItem subtracts lRim_ and adds this, so
    // chart column lRim_ lands here.
    int32_t OffsetX;
    int32_t OffsetY;
    bool BlackWhite;
    // ConstructDataBmp sets this before each DrawItem call; the drawing code reads it instead of
    // Item.Color, so black-and-white output needs no further test there.
    TColor ItemColor = clBlack;

    TColor OutlineColor() const { return ItemColor; }
    // Silver keeps a filled shape distinct from its outline, which is black in black-and-white
    // mode.
    TColor FillColor(const TDrawCan& Item) const { return BlackWhite ? clSilver : Item.FillColor; }
    // Stands in for shapes whose corners fall on one pixel. It writes to the canvas directly and
    // leaves the cached pen alone.
    void SinglePixel(TPoint P, TColor Color) { Canvas.SetPixel(P.X, P.Y, Color); }
};

// Layers go down in a fixed order: grid, items, text labels, the handler's own drawing, then the
// frame, which therefore covers whatever touches the edge. StartItem may lie inside the list, in
// which case only the items from there on are drawn.
void TCustomRChart::ConstructDataBmp(TCanvas& Canvas, int32_t OffsetX, int32_t OffsetY, bool BlackWhite,
                                     const TDrawCan* StartItem)
{
    // The grid belongs under the items. When drawing starts further down the list it is left out,
    // since it would run over items already on the canvas.
    if (gridStyle_ != gsNone && StartItem == list_->First()) DrawGrid(Canvas, OffsetX, OffsetY);

    TRenderState s(
        Canvas, OffsetX, OffsetY, BlackWhite, Canvas.DeviceKind() == dkPrinter && WidgetSet().Edition() == edVcl);
    s.Start(lineWidth_, chartColor_, *Font());

    // The walk ends at a null link or at the first tkNone item, whichever comes first.
    for (const TDrawCan* item = StartItem; item != nullptr && item->ItemType != tkNone; item = item->Next) {
        // The next item is fetched while this one draws.
        __builtin_prefetch(item->Next);
        // Hidden items are skipped before they touch any state, so a hidden tkMoveTo does not move
        // the start of the next visible line.
        if (!classVisible_[item->ClassNum]) continue;
        s.ItemColor = BlackWhite ? clBlack : item->Color;
        if (item->LineWidth != s.PenWidth) {
            // The collected points belong to the old width and must be drawn before the pen
            // changes.
            s.FlushPolyline();
            s.SetPenWidth(item->LineWidth);
        }
        DrawItem(s, *item);
    }
    // The last run of tkLineto items is still pending here and would be missing without this
    // flush.
    s.FlushPolyline();
    Canvas.Pen().SetWidth(1);

    DrawTextLabels(Canvas, OffsetX, OffsetY);

    // A handler that drops the canvas leaves the frame on the one it was given.
    TCanvas* target = &Canvas;
    if (OnDataRendered) {
        TCanvas* handed = &Canvas;
        // The handler gets the shift from canvas to chart coordinates, top before left. With lRim_
        // = 50 and OffsetX = 0 it receives 50, which added to a canvas column gives the chart
        // column.
        OnDataRendered(this, handed, tRim_ - OffsetY, lRim_ - OffsetX);
        if (handed != nullptr) target = handed;
    }
    TCanvas& c = *target;
    // The pen is set directly, not through the pass state, because the handler may have put
    // another canvas in place.
    c.Pen().SetColor(scaleColor_);
    c.Pen().SetStyle(psSolid);
    // The sum is taken in 64 bits and clamped afterwards. Width 400, rims 50 and 20, shadow 3 and
    // offset 0 give 327.
    const int32_t right = ClampPixel(int64_t{Width()} - lRim_ - rRim_ - shadowWidth_ + OffsetX);
    const int32_t bottom = ClampPixel(int64_t{Height()} - tRim_ - bRim_ - shadowWidth_ + OffsetY);
    c.MoveTo(OffsetX, OffsetY);
    c.LineTo(right, OffsetY);
    c.LineTo(right, bottom);
    c.LineTo(OffsetX, bottom);
    c.LineTo(OffsetX, OffsetY);
}

// Each kind that draws or moves flushes the pending polyline first, so overlapping items keep
// their list order. tkLineto is the exception: it flushes only when the pen changes.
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
    auto relativePoint = [&] { return RelativePixel(c.PenPos(), Item.X1, Item.Y1); };
    // The fill of rectangles, ellipses and arrows: outline in the pen, fill by the brush.
    auto setFilled = [&](bool Transparent) {
        // Outline and fill go through the cached setters, while the brush style is written each
        // time because no cached value is kept for it here.
        S.SetPen(S.OutlineColor(), Item.PenStyle);
        S.SetBrushColor(S.FillColor(Item));
        c.Brush().SetStyle(Transparent ? bsClear : bsSolid);
    };

    switch (Item.ItemType) {
    case tkMarkAt: {
        S.FlushPolyline();
        S.SetPen(S.ItemColor, Item.PenStyle);
        // Mark types below kFirstCharMark are shapes and need a solid brush. The others are text,
        // and a clear brush keeps a background box from being painted behind the character.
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
        S.FlushPolyline();
        S.SetPen(S.ItemColor, Item.PenStyle);
        const TPoint p1 = canvasPoint(Item.X1, Item.Y1), p2 = canvasPoint(Item.X2, Item.Y2);
        // LineTo leaves out its end pixel, so a line of no length would show nothing.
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
        // Colour and style are compared here; the width was already settled by ConstructDataBmp.
        if (S.ItemColor != S.PenColor || Item.PenStyle != S.PenStyle) {
            S.FlushPolyline();
            S.SetPen(S.ItemColor, Item.PenStyle);
        }
        S.AddPolylinePoint(p);
        break;
    }
    case tkRect:
    case tkEllipse: {
        S.FlushPolyline();
        setFilled(Item.Transparent);
        TPoint p1, p2;
        if (Item.ItemType == tkRect) {
            p1 = canvasPoint(Item.X1, Item.Y1);
            p2 = canvasPoint(Item.X2, Item.Y2);
        } else {
            // For an ellipse X1, Y1 is the centre and X2, Y2 are the half axes: centre (5, 3) with
            // half axes 2 and 1 gives the corners (3, 4) and (7, 2).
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
        S.FlushPolyline();
        const TColor face = S.BlackWhite ? clSilver : Item.FillColor;
        S.SetPen(face, Item.PenStyle);
        S.SetBrushColor(face);
        c.Brush().SetStyle(bsSolid);
        TPoint p1 = canvasPoint(Item.X1, Item.Y1), p2 = canvasPoint(Item.X2, Item.Y2);
        // DrawFrameLines gets the bottom left corner first and the top right second. Pixel rows
        // grow downwards, so (10, 20) and (40, 80) become (10, 80) and (40, 20).
        if (p1.X > p2.X) std::swap(p1.X, p2.X);
        if (p1.Y < p2.Y) std::swap(p1.Y, p2.Y);
        if (p1 == p2) {
            S.SinglePixel(p1, face);
            break;
        }
        c.Rectangle(p1.X, p1.Y, p2.X, p2.Y);
        const bool shadowFirst = Item.FrameType == rbLowered || Item.FrameType == rbEmbossed;
        DrawFrameLines(S,
                       p1.X,
                       p1.Y,
                       p2.X,
                       p2.Y,
                       Item.FrameType == rbLowered || Item.FrameType == rbRaised,
                       shadowFirst ? Item.ShadowCol : Item.HiliteCol,
                       shadowFirst ? Item.HiliteCol : Item.ShadowCol,
                       Item.PenStyle);
        break;
    }
    case tk3DBar: {
        S.FlushPolyline();
        S.SetPen(S.OutlineColor(), Item.PenStyle);
        S.SetBrushColor(S.FillColor(Item));
        c.Brush().SetStyle(bsSolid);
        TPoint p1 = canvasPoint(Item.X1, Item.Y1), p2 = canvasPoint(Item.X2, Item.Y2);
        if (p1.X > p2.X) std::swap(p1.X, p2.X);
        if (p1.Y > p2.Y) std::swap(p1.Y, p2.Y);
        const double a = Item.Angle * std::numbers::pi / 180;
        // Depth runs along Angle, and the row offset is negated because rows grow downwards. Angle
        // 45 with Depth 10 gives dx = 7 and dy = -7.
        const int32_t dx = RoundToPixel(std::cos(a) * Item.Depth);
        const int32_t dy = -RoundToPixel(std::sin(a) * Item.Depth);
        // Beyond 90 degrees dx turns negative and the bar leans left. Swapping the columns makes
        // x2 the left edge, so the side face is attached there.
        if (Item.Angle > 90) std::swap(p1.X, p2.X);
        const int32_t x1 = p1.X, y1 = p1.Y, x2 = p2.X, y2 = p2.Y;
        const TPoint top[] = {{x1, y1}, {x1 + dx, y1 + dy}, {x2 + dx, y1 + dy}, {x2, y1}};
        const TPoint side[] = {{x2 + dx, y1 + dy}, {x2, y1}, {x2, y2}, {x2 + dx, y2 + dy}};
        c.Polygon(top);
        c.Polygon(side);
        Widen(p1, p2);
        // The front face comes last and covers the edges it shares with the top and side faces.
        c.Rectangle(p1.X, p1.Y, p2.X, p2.Y);
        break;
    }
    case tkText: {
        S.FlushPolyline();
        S.SetFontColor(S.ItemColor);
        c.Font().SetStyle(textFontStyle_);
        S.SetFontSize(std::clamp(Item.TextSize, -kMaxTextSize, kMaxTextSize));
        S.SetBrushColor(textBkColor_);
        c.Brush().SetStyle(textBkStyle_ == tbClear ? bsClear : bsSolid);
        TPoint p = canvasPoint(Item.X1, Item.Y1);
        // The extent depends on the font, so style and size must be set before measuring. The text
        // is centred on the point's row: 40 by 12 pixels at (100, 50) starts at (60, 44) when
        // right justified and at (80, 44) when centred.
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
        S.FlushPolyline();
        // Path receives the new start for following tkLineto items; the canvas pen is moved too
        // because the relative kinds measure from it.
        S.Path = p;
        c.MoveTo(p.X, p.Y);
        break;
    }
    case tkMoveRelPix: {
        S.FlushPolyline();
        // This must follow the flush, since drawing the pending polyline can move the pen that the
        // offset is measured from.
        const TPoint p = relativePoint();
        S.Path = p;
        c.MoveTo(p.X, p.Y);
        break;
    }
    case tkLineRelPix: {
        S.FlushPolyline();
        const TPoint p = relativePoint();
        // The pen is set whatever the cache says: the end pixel takes its colour.
        S.ForcePen(S.ItemColor, Item.PenStyle);
        c.LineTo(p.X, p.Y);
        S.SinglePixel(p, S.ItemColor);
        break;
    }
    case tkArrow: {
        S.FlushPolyline();
        setFilled(Item.ArrowTransparent);
        TPoint p1 = canvasPoint(Item.X1, Item.Y1), p2 = canvasPoint(Item.X2, Item.Y2);
        if (p1 == p2) {
            S.SinglePixel(p1, S.OutlineColor());
            break;
        }
        Widen(p1, p2);
        c.MoveTo(p1.X, p1.Y);
        c.LineTo(p2.X, p2.Y);
        // Without a head size only the shaft is drawn.
        if (Item.HeadSize <= 0) break;
        const double phi = std::atan2(double(p2.Y - p1.Y), double(p2.X - p1.X));
        const double barb = 20 * std::numbers::pi / 180;
        const double l = Item.HeadSize;
        // Both barbs run back from the tip at 20 degrees to the shaft. For a shaft pointing right
        // with its tip at (100, 50) and HeadSize 10, they end at (91, 47) and (91, 53).
        const TPoint plus{p2.X - RoundToPixel(l * std::cos(phi + barb)), p2.Y - RoundToPixel(l * std::sin(phi + barb))};
        const TPoint minus{p2.X - RoundToPixel(l * std::cos(phi - barb)),
                           p2.Y - RoundToPixel(l * std::sin(phi - barb))};
        if (Item.ArrowTransparent) {
            // The shaft left the pen at the tip, so the first barb starts there; the pen has to
            // return before the second.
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

}  // namespace orv
