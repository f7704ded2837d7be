// The polar chart's drawing pass: the grid, the visible items of the display list with runs
// of DrawTo items joined into polylines, the text labels and the outline; and the show
// operations that run it on the data picture.
#include "orvikon/charts/polchart.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "orvikon/charts/chartpass.h"
#include "orvikon/charts/markpaint.h"
#include "orvikon/framework/screen.h"
#include "orvikon/framework/widgetset.h"
#include "orvikon/rtl/system.h"

namespace orv {

// Draws the display list from StartItem on, then the text labels and the outline. Paint and
// ShowGraf pass the first item, which makes a full pass with the grid; ShowGrafNewOnly passes the
// drawn-up-to mark and goes on from pathEnd_, the path point the previous pass saved. The pass
// object s carries pen, path point and pending polyline from item to item. Points of consecutive
// DrawTo items gather there and are flushed before another item kind, pen or line width takes
// effect, which keeps the painting in list order.
void TCustomPolChart::ConstructDataBmp(TCanvas& Canvas, int32_t OffsetX, int32_t OffsetY, bool BlackWhite,
                                       const TpcDrawCan* StartItem)
{
    // DrawPolarGrid may leave another canvas in this pointer, so c is bound only after the grid
    // and everything later follows it.
    TCanvas* canvas = &Canvas;
    // A continuing pass must not draw the grid, since that would paint over the items already on
    // the picture.
    const bool full = StartItem == list_.First();
    if (full) DrawPolarGrid(canvas);
    TCanvas& c = *canvas;
    const bool paper = c.DeviceKind() == dkPrinter && WidgetSet().Edition() == edVcl;
    const bool clx = WidgetSet().Edition() == edClx;
    // A pass that goes on with the shown picture starts where the previous one ended.
    TChartPass s(c, full ? TPoint{OffsetX, OffsetY} : pathEnd_, paper);
    s.Start(lineWidth_, chartColor_, *Font());

    // Clamped twice: once after the mapping, and again after the offset is added in 64 bits,
    // because the sum can leave the pixel range again.
    auto point = [&](double Rad, double Phi) {
        int32_t px, py;
        R2M(Rad, Phi, px, py);
        ClampPixelCoords(px, py);
        return TPoint{ClampPixel(int64_t{px} + OffsetX), ClampPixel(int64_t{py} + OffsetY)};
    };
    // A single pixel; the Qt edition draws it as a point in the pen, which takes Color.
    auto pixel = [&](TPoint P, TColor Color) {
        if (clx) s.SetPen(Color, s.PenStyle);
        c.SetPixel(P.X, P.Y, Color);
    };
    // Counts from the canvas pen position, not from s.Path, so the item before has to leave the
    // pen where a relative one is to begin.
    auto relative = [&](const TpcDrawCan& Item) { return RelativePixel(c.PenPos(), Item.Rad1, Item.Phi1); };

    // An item of kind tkNone ends the list just as a null pointer does.
    for (const TpcDrawCan* item = StartItem; item != nullptr && item->ItemType != tkNone; item = item->Next) {
        // A hidden item is skipped before any flush or pen change, so it does not break a polyline
        // running through the visible items around it.
        if (!classVisible_[item->ClassNum]) continue;
        const TColor color = BlackWhite ? clBlack : item->Color;
        const auto style = static_cast<TPenStyle>(item->PenStyle);
        // The points gathered so far belong to the old width and have to be drawn before it
        // changes.
        if (item->LineWidth != s.PenWidth) {
            s.FlushPolyline();
            s.SetPenWidth(item->LineWidth);
        }
        // Without this flush a later shape would be painted before the lines that precede it in
        // the list.
        if (item->ItemType != tkLineto) s.FlushPolyline();
        switch (item->ItemType) {
        case tkMoveTo: {
            const TPoint p = point(item->Rad1, item->Phi1);
            // s.Path is where the next polyline starts; the MoveTo beside it serves the relative
            // items, which read the pen position.
            s.Path = p;
            c.MoveTo(p.X, p.Y);
            break;
        }
        case tkLineto: {
            const TPoint p = point(item->Rad1, item->Phi1);
            // A change of colour or style ends the current run, since a polyline is drawn with one
            // pen.
            if (color != s.PenColor || style != s.PenStyle) {
                s.FlushPolyline();
                s.SetPen(color, style);
            }
            s.AddPolylinePoint(p);
            break;
        }
        case tkMoveRelPix: {
            const TPoint p = relative(*item);
            s.Path = p;
            c.MoveTo(p.X, p.Y);
            break;
        }
        case tkLineRelPix: {
            const TPoint p = relative(*item);
            s.ForcePen(color, style);
            c.LineTo(p.X, p.Y);
            // On Windows LineTo stops short of its end point, so the last pixel is set separately.
            pixel(p, color);
            break;
        }
        case tkLine: {
            s.SetPen(color, style);
            const TPoint p1 = point(item->Rad1, item->Phi1), p2 = point(item->Rad2(), item->Phi2());
            // A line between equal points would leave nothing visible, so it becomes one pixel;
            // the MoveTo still puts the pen where a relative item expects it.
            if (p1 == p2) {
                pixel(p1, color);
                c.MoveTo(p2.X, p2.Y);
                break;
            }
            c.MoveTo(p1.X, p1.Y);
            c.LineTo(p2.X, p2.Y);
            break;
        }
        case tkRect: {
            s.SetPen(color, style);
            s.SetBrushColor(BlackWhite ? clSilver : item->FillColor());
            c.Brush().SetStyle(item->Transparent() ? bsClear : bsSolid);
            TPoint p1 = point(item->Rad1, item->Phi1), p2 = point(item->Rad2(), item->Phi2());
            // Corners that map to the same pixel are drawn as that pixel.
            if (p1 == p2) {
                pixel(p1, color);
                break;
            }
            Widen(p1, p2);
            c.Rectangle(p1.X, p1.Y, p2.X, p2.Y);
            break;
        }
        case tkRectFrame: {
            const TColor face = BlackWhite ? clSilver : item->FillColor();
            // Pen and brush take the same face colour, so the rectangle has no visible border
            // until the frame lines are drawn over it.
            s.SetPen(face, style);
            s.SetBrushColor(face);
            c.Brush().SetStyle(bsSolid);
            TPoint p1 = point(item->Rad1, item->Phi1), p2 = point(item->Rad2(), item->Phi2());
            // Orders the corners so that p1 is left and bottom, p2 right and top. Corners (10, 20)
            // and (30, 50) become (10, 50) and (30, 20), and the rectangle call below gets 10, 20,
            // 31, 51.
            if (p1.X > p2.X) std::swap(p1.X, p2.X);
            if (p1.Y < p2.Y) std::swap(p1.Y, p2.Y);
            if (p1 == p2) {
                pixel(p1, face);
                break;
            }
            // Columns x1..x2 and rows y2..y1.
            c.Rectangle(p1.X, p2.Y, ClampPixel(int64_t{p2.X} + 1), ClampPixel(int64_t{p1.Y} + 1));
            const uint8_t frame = item->FrameStyle();
            // Frame styles past rbEngraved have no lines; only the face remains.
            if (frame > rbEngraved) break;
            // Lowered and embossed frames pass the shadow colour first, the other styles the
            // highlight colour first.
            const bool shadowFirst = frame == rbLowered || frame == rbEmbossed;
            DrawFrameLines(s,
                           p1.X,
                           p1.Y,
                           p2.X,
                           p2.Y,
                           frame == rbLowered || frame == rbRaised,
                           shadowFirst ? item->ShadowColor() : item->HiliteColor(),
                           shadowFirst ? item->HiliteColor() : item->ShadowColor(),
                           style);
            break;
        }
        case tkPoleCircle: {
            s.SetPen(color, style);
            s.SetBrushColor(BlackWhite ? clSilver : item->PoleFillColor());
            c.Brush().SetStyle(item->PoleTransparent() ? bsClear : bsSolid);
            int32_t x, y;
            // The negated offset cancels the chart's own rotation, so the point falls on the
            // horizontal through the pole and its x distance alone is the radius.
            R2M(item->Rad1, -angleOffset_, x, y);
            // 64 bits: the pole may lie far off and the radius be near the pixel limit.
            const int64_t r = int64_t{x} - centerX_;
            const int64_t cx = int64_t{centerX_} + OffsetX, cy = int64_t{centerY_} + OffsetY;
            // The right and bottom sides are clamped before the +1 that includes their pixels.
            int32_t l = ClampPixel(cx - r), t = ClampPixel(cy - r), rr = ClampPixel(cx + r), bb = ClampPixel(cy + r);
            // A negative radius swaps the sides, so the +1 has to go to those that are now right
            // and bottom. With r = -5 and cx = 100, l is 105 and rr is 95, and l becomes 106.
            if (r >= 0) {
                ++rr;
                ++bb;
            } else {
                ++l;
                ++t;
            }
            c.Ellipse(l, t, rr, bb);
            break;
        }
        case tkText: {
            s.SetFontColor(color);
            c.Font().SetStyle(textFontStyle_);
            s.SetFontSize(item->TextSize());
            s.SetBrushColor(textBkColor_);
            c.Brush().SetStyle(textBkStyle_ == tbClear ? bsClear : bsSolid);
            const std::string text = item->TextStr();
            TPoint p = point(item->Rad1, item->Phi1);
            const TSize e = c.TextExtent(text);
            // Centres the text vertically on the item's point: a height of 14 moves it up by 7.
            p.Y -= e.cy / 2;
            // Right-justified text ends at the point and centred text straddles it; otherwise the
            // text starts there.
            if (textAlignment_ == taRightJustify)
                p.X -= e.cx;
            else if (textAlignment_ == taCenter)
                p.X -= e.cx / 2;
            c.TextOut(p.X, p.Y, text);
            break;
        }
        case tkMarkAt: {
            s.SetPen(color, style);
            const TPoint p = point(item->Rad1, item->Phi1);
            if (item->MarkType() < kFirstCharMark) {
                // Filled marks stay filled after a transparent rectangle or circle.
                c.Brush().SetStyle(bsSolid);
                DrawMark(c, item->MarkType(), p.X, p.Y);
                break;
            }
            // Character marks in the canvas font as the text items left it, on no background.
            s.SetFontColor(color);
            c.Brush().SetStyle(bsClear);
            // From kFirstCharMark on the mark type is itself the code of the character drawn.
            const std::string ch(1, static_cast<char>(item->MarkType()));
            const TSize e = c.TextExtent(ch);
            c.TextOut(p.X - e.cx / 2, p.Y - e.cy / 2, ch);
            break;
        }
        default:  // tkEverything, tkNotMoveTo and kinds beyond the table
            break;
        }
    }
    // A run of DrawTo items at the end of the list is still pending here and would otherwise not
    // be drawn.
    s.FlushPolyline();
    // Saved for ShowGrafNewOnly, whose first DrawTo item continues from this point.
    pathEnd_ = s.Path;
    c.Pen().SetWidth(1);

    // Labels come after the items in full and continuing passes alike, so they lie on top of the
    // data.
    DrawPolarLabels(c, OffsetX, OffsetY, BlackWhite);

    TCanvas* target = &c;
    // The handler may put another canvas in the pointer, and the outline then goes there; a null
    // pointer keeps the current one.
    if (OnDataRendered) {
        TCanvas* handed = &c;
        OnDataRendered(this, handed, -OffsetY, -OffsetX);
        if (handed != nullptr) target = handed;
    }
    TCanvas& o = *target;
    o.Pen().SetWidth(1);
    o.Pen().SetColor(clBlack);
    o.Pen().SetStyle(psSolid);
    // The last column inside the shadow: a width of 300 with a shadow of 4 gives 295 at offset 0.
    const int32_t right = ClampPixel(int64_t{OffsetX} + Width() - shadowWidth_ - 1);
    const int32_t bottom = ClampPixel(int64_t{OffsetY} + Height() - shadowWidth_ - 1);
    o.MoveTo(OffsetX, OffsetY);
    o.LineTo(right, OffsetY);
    o.LineTo(right, bottom);
    o.LineTo(OffsetX, bottom);
    o.LineTo(OffsetX, OffsetY);
}

void TCustomPolChart::DrawPolarLabels(TCanvas& Canvas, int32_t OffsetX, int32_t OffsetY, bool BlackWhite)
{
    static_assert(tlShadow == 4, "DrawChartLabel takes the label mode by its ordinal");
    const bool paper = Canvas.DeviceKind() == dkPrinter && WidgetSet().Edition() == edVcl;
    // Runs from the last label to the first, so label 1 is painted last and covers the others
    // where they overlap.
    for (int32_t i = kTextLabels; i >= 1; --i) {
        const TpcTextLabel& l = *textLabels_[i - 1];
        if (l.Mode() == tlOff) continue;
        int64_t x, y;
        // An attached label holds polar data coordinates and moves with the scaling; otherwise
        // PosRad and PosPhi are read directly as x and y in pixels.
        if (l.AttachToData()) {
            int32_t px, py;
            R2M(l.PosRad(), l.PosPhi(), px, py);
            x = px;
            y = py;
        } else {
            x = Round(l.PosRad());
            y = Round(l.PosPhi());
        }
        x += OffsetX;
        y += OffsetY;
        Canvas.SetFont(*l.Font());
        if (paper) {
            TFont& f = Canvas.Font();
            f.SetPixelsPerInch(Screen().PixelsPerInch());
            f.SetSize(l.Font()->Size());
            f.SetPixelsPerInch(Canvas.GetDeviceCaps(LOGPIXELSY));
        }
        // Has to follow SetFont, which brings the label's own colour along.
        if (BlackWhite) Canvas.Font().SetColor(clBlack);
        DrawChartLabel(Canvas,
                       x,
                       y,
                       TLabelLook{l.Mode(),
                                  BlackWhite ? clWhite : l.ColorBkg(),
                                  BlackWhite ? clBlack : l.ColorBorder(),
                                  BlackWhite ? clSilver : l.ColorShadow(),
                                  l.ShadowDx(),
                                  l.ShadowDy(),
                                  l.Transparent(),
                                  l.Alignment(),
                                  l.Caption()});
    }
}

void TCustomPolChart::ShowGraf()
{
    if (!Visible()) return;
    // The whole list is about to be drawn, so a later ShowGrafNewOnly needs to start only after
    // this end.
    list_.SetDrawnUpTo(list_.End());
    // Without automatic redraw the complete picture with background and shadow is rebuilt;
    // otherwise the data picture alone is enough.
    if (!autoRedraw_) {
        Paint();
        return;
    }
    TCanvas& data = dataBmp_->Canvas();
    InitGraf(data, 0, 0);
    ConstructDataBmp(data, 0, 0, false, list_.First());
    DrawFinish(0, 0, *dataBmp_);
}

// Adds the items appended since the last show to the existing data picture, without InitGraf,
// which would wipe the earlier ones.
void TCustomPolChart::ShowGrafNewOnly()
{
    if (!Visible()) return;
    ConstructDataBmp(dataBmp_->Canvas(), 0, 0, false, list_.DrawnUpTo());
    DrawFinish(0, 0, *dataBmp_);
    // The mark moves only after the pass, because the pass takes its starting item from it.
    list_.SetDrawnUpTo(list_.End());
}

}  // namespace orv
