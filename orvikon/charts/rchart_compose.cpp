// The chart's picture: everything outside the data area on the chart bitmap, the data area
// on the data bitmap, composed off screen and put on the control in one copy. Showing the
// list after the host has added items redraws the data area only.
#include "orvikon/charts/rchart.h"

#include <algorithm>
#include <array>
#include <exception>
#include <memory>
#include <string>

#include "orvikon/charts/chartpass.h"

namespace orv {

void TCustomRChart::Paint()
{
    if (Loading() || !(Visible() || Designing())) return;
    Drawing([this] {
        ConstructChartBmp(chartBmp_->Canvas());
        TCanvas& data = dataBmp_->Canvas();
        InitGraf(data, 0, 0);
        ConstructDataBmp(data, 0, 0, false, list_->First());
        chartBmp_->Canvas().Draw(lRim_, tRim_, *dataBmp_);
        DrawFinish(0, 0, *chartBmp_);
    });
}

void TCustomRChart::ConstructChartBmp(TCanvas& Canvas)
{
    const int32_t w = Width(), h = Height(), sw = shadowWidth_;
    ClearTickPositions();
    chartBmp_->SetSize(PictureSide(w), PictureSide(h));
    PlainPenAndBrush(Canvas, windColor_, windColor_);
    Canvas.Rectangle(0, 0, w, h);
    if (sw > 0) DrawShadow(Canvas);

    Canvas.Pen().SetColor(scaleColor_);
    Canvas.Brush().SetStyle(bsClear);
    Canvas.Font().Assign(*Font());
    SizePrinterFont(Canvas, *Font());
    if (!caption_.empty()) {
        const TPoint at = CaptionPosition(Canvas.TextHeight(caption_), Canvas.TextWidth(caption_));
        Canvas.TextOut(at.X, at.Y, caption_);
    }

    AdjustScaling();
    TCanvas* canvas = &Canvas;
    if (xLabelType_ != ftNoScales) {
        if (xAxisPos_ != xapTop) DrawBottomXScale(canvas);
        if (xAxisPos_ != xapBottom) DrawTopXScale(canvas);
    }
    if (yLabelType_ != ftNoScales) DrawYScales(canvas);
    if (OnScalesRendered) {
        TCanvas* handed = &Canvas;
        OnScalesRendered(this, handed, 0, 0);
    }
}

void TCustomRChart::DrawShadow(TCanvas& Canvas)
{
    const int32_t w = Width(), h = Height(), sw = shadowWidth_;
    DrawShadowBands(Canvas, w, h, sw, shadowStyle_ == ssFlying, shadowColor_, shadowBakColor_);
    // The outline of the chart face.
    Canvas.Pen().SetColor(clBlack);
    Canvas.MoveTo(0, 0);
    Canvas.LineTo(0, h - sw);
    Canvas.LineTo(w - sw, h - sw);
    Canvas.LineTo(w - sw, 0);
    Canvas.LineTo(0, 0);
}

TPoint TCustomRChart::CaptionPosition(int32_t Th, int32_t Tw) const
{
    const int32_t right = Width() - rRim_ - shadowWidth_;
    const int32_t xr = right - Tw;
    const int32_t xc = (lRim_ + right - Tw) / 2;
    const int32_t ya = tRim_ - Th;
    const int32_t yb = tRim_ - Th - Th / 2;
    const int32_t yc = tRim_ - 3 * Th - Th / 2;
    const int32_t yd = Height() - bRim_ - shadowWidth_ + 3;
    if (xAxisPos_ == xapBoth) return Point(xc, yc);
    const bool top = xAxisPos_ == xapTop;
    if (!classicLayout_) return Point(xc, top ? yc : yb);
    // Opposite the X scale, at the end away from the Y scale.
    const int32_t x = yAxisPos_ == yapLeft ? xr : yAxisPos_ == yapRight ? lRim_ : xc;
    return Point(x, top ? yd : ya);
}

void TCustomRChart::DrawYScales(TCanvas*& Canvas)
{
    const int32_t th = Canvas->TextHeight(idOrdinate_), tw = Canvas->TextWidth(idOrdinate_);
    const int32_t bottom = Height() - bRim_ - shadowWidth_;
    const int32_t right = Width() - rRim_ - shadowWidth_;
    // Inside the data area's edges in the classic layout, outside them otherwise.
    bool inside = false;
    int32_t y = 0;
    switch (xAxisPos_) {
    case xapBottom:
        inside = classicLayout_;
        y = classicLayout_ ? tRim_ - th : tRim_ - th - th / 2;
        break;
    case xapTop:
        inside = classicLayout_;
        y = classicLayout_ ? bottom + 3 : bottom + th / 2;
        break;
    case xapBoth:
        y = bottom + th + th / 2 - 1;
        break;
    }
    const int32_t xLeft = inside ? lRim_ : lRim_ - 4 - tw;
    const int32_t xRight = inside ? right - tw : right + 4;
    auto axis = [&](bool Left) {
        ShowYaxInternal(Canvas,
                        Left ? lRim_ : right,
                        rangeLoY_,
                        rangeHiY_,
                        minTickY_,
                        decPlaceY_,
                        yLabelType_,
                        logScaleY_,
                        scaleInscriptY_,
                        userTickTextY_,
                        idOrdinate_,
                        true,
                        Left,
                        Left ? xLeft : xRight,
                        y);
    };
    if (yAxisPos_ != yapRight) axis(true);
    if (yAxisPos_ != yapLeft) axis(false);
}

void TCustomRChart::InitGraf(TCanvas& Canvas, int32_t X, int32_t Y)
{
    SizeDataBitmap(Canvas.DeviceKind() == dkPrinter ? 0 : 1);
    const int32_t dw = dataBmp_->Width(), dh = dataBmp_->Height();
    PlainPenAndBrush(Canvas, scaleColor_, chartColor_);
    const TRect area = Rect(X, Y, X + dw, Y + dh);
    if (backGroundImg_->Name().empty()) {
        Canvas.Rectangle(area);
        return;
    }
    const std::unique_ptr<TBitmap> image = LoadBackGroundImg();
    if (image == nullptr) {
        // The plain fill, and the file is not tried again. Clearing the name asks for a
        // repaint, which waits for the end of this drawing.
        Canvas.Rectangle(area);
        backGroundImg_->SetName(std::string());
        return;
    }
    const int32_t bw = image->Width(), bh = image->Height();
    // The image stays inside the area on every canvas, also where no bitmap edge cuts it
    // (a printer's page, a metafile); the host's clip is narrowed, then given back.
    TCanvasStateGuard keep(Canvas);
    const TPoint from = Canvas.LPtoDP({area.Left, area.Top}), to = Canvas.LPtoDP({area.Right, area.Bottom});
    Canvas.SetClipRect(IntersectRect(NormalizedRect(Rect(from.X, from.Y, to.X, to.Y)), Canvas.ClipRect()));
    switch (backGroundImg_->FillMode()) {
    case bfSimple:
        Canvas.Rectangle(area);
        Canvas.Draw(X, Y, *image);
        break;
    case bfStretch:
        Canvas.StretchDraw(area, *image);
        break;
    case bfTile:
        if (bw <= 0 || bh <= 0) break;
        // The last column and row may reach beyond the area; the clip cuts them.
        for (int32_t i = 0; i <= (dw - 1) / bw; ++i)
            for (int32_t j = 0; j <= (dh - 1) / bh; ++j)
                Canvas.Draw(X + bw * i, Y + bh * j, *image);
        break;
    default:  // a fill mode value outside the type, stored unchecked
        Canvas.Rectangle(area);
        break;
    }
}

std::unique_ptr<TBitmap> TCustomRChart::LoadBackGroundImg() const
{
    try {
        return WidgetSet().LoadPictureFile(backGroundImg_->Name(), pkBMP, MaxPicturePixels);
    } catch (const std::exception&) {
        return nullptr;
    }
}

void TCustomRChart::DrawFinish(int32_t X, int32_t Y, const TBitmap& Picture)
{
    const bool any = std::any_of(crossHairs_.begin(), crossHairs_.end(), [](const std::unique_ptr<TCrossHair>& C) {
        return C->Mode() != chOff;
    });
    if (!any) {
        Canvas().Draw(X, Y, Picture);
        return;
    }
    overlayBmp_->SetSize(Picture.Width(), Picture.Height());
    TCanvas& overlay = overlayBmp_->Canvas();
    overlay.Draw(0, 0, Picture);
    for (const std::unique_ptr<TCrossHair>& hair : crossHairs_)
        if (hair->Mode() != chOff) DrawCrossHair(overlay, *hair, X, Y);
    Canvas().Draw(X, Y, *overlayBmp_);
}

void TCustomRChart::DrawCrossHair(TCanvas& Canvas, const TCrossHair& Hair, int32_t X, int32_t Y)
{
    int32_t cx = 0, cy = 0;
    R2M(Hair.PosX(), Hair.PosY(), cx, cy);
    Canvas.Pen().SetMode(pmCopy);
    Canvas.Pen().SetColor(Hair.Color());
    // A width below 1 (stored unchecked) draws as 1.
    const int32_t width = std::max(Hair.LineWid(), 1);
    Canvas.Pen().SetWidth(width);
    Canvas.Pen().SetStyle(Hair.LineType());
    // Half the drawn width stays clear of the data area's outline; a line on or beyond that
    // band is left out.
    const int32_t h = width / 2;
    const int32_t right = Width() - rRim_ - shadowWidth_, bottom = Height() - bRim_ - shadowWidth_;
    if (Hair.Mode() == chHoriz || Hair.Mode() == chBoth) {
        if (tRim_ + h < cy && cy < bottom - h) {
            Canvas.MoveTo(lRim_ + h + 1 - X, cy - Y);
            Canvas.LineTo(right - h - X, cy - Y);
        }
    }
    if (Hair.Mode() == chVert || Hair.Mode() == chBoth) {
        if (lRim_ + h < cx && cx < right - h) {
            Canvas.MoveTo(cx - X, tRim_ + h + 1 - Y);
            Canvas.LineTo(cx - X, bottom - h - Y);
        }
    }
}

void TCustomRChart::CrossHairSetPos(int32_t Index, double X, double Y)
{
    TCrossHair* hair = CrossHair(Index);
    if (hair == nullptr) return;
    // A copy without a change handler carries the values over silently.
    TCrossHair values;
    values.Assign(*hair);
    values.SetPosX(X);
    values.SetPosY(Y);
    hair->Assign(values);
    if (hair->Mode() != chOff) DrawFinish(lRim_, tRim_, *dataBmp_);
}

void TCustomRChart::CrossHairSetup(int32_t Index, TColor Color, TCrossHMode Mode, TPenStyle LineType, int32_t LineWid)
{
    TCrossHair* hair = CrossHair(Index);
    if (hair == nullptr) return;
    TCrossHair values;
    values.Assign(*hair);
    values.SetColor(Color);
    values.SetMode(Mode);
    values.SetLineType(LineType);
    values.SetLineWid(LineWid);
    hair->Assign(values);
    DrawFinish(lRim_, tRim_, *dataBmp_);
}

void TCustomRChart::ShowGraf()
{
    if (Visible()) {
        list_->SetDrawnUpTo(list_->End());
        AdjustCanInfoOfSharedCharts();
        if (autoRedraw_) {
            Drawing([this] {
                TCanvas& data = dataBmp_->Canvas();
                InitGraf(data, 0, 0);
                ConstructDataBmp(data, 0, 0, false, list_->First());
                DrawFinish(lRim_, tRim_, *dataBmp_);
            });
        } else {
            Paint();
        }
    }
    // The charts sharing the list, this one among its owner's users.
    if (useDataOf_ != nullptr) {
        useDataOf_->StyleChanged(this);
        for (int32_t p = 1; p <= useDataOf_->UserCount(); ++p)
            useDataOf_->User(p)->StyleChanged(this);
    }
    for (int32_t p = 1; p <= userCount_; ++p)
        User(p)->StyleChanged(this);
}

void TCustomRChart::ShowGrafNewOnly()
{
    if (!Visible()) return;
    Drawing([this] {
        ConstructDataBmp(dataBmp_->Canvas(), 0, 0, false, list_->DrawnUpTo());
        DrawFinish(lRim_, tRim_, *dataBmp_);
    });
    list_->SetDrawnUpTo(list_->End());
    AdjustCanInfoOfSharedCharts();
}

void TCustomRChart::ClearGraf()
{
    Drawing([this] { InitGraf(dataBmp_->Canvas(), 0, 0); });
    list_->Clear();
    AdjustCanInfoOfSharedCharts();
}

}  // namespace orv
