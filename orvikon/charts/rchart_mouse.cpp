// The chart and the mouse: the modes of MouseAction (pans, zoom drag, zoom windows, dragging
// crosshairs and text labels), the rubber band of MouseBox, the mouse position in world
// coordinates and the screen's cursor. Ranges change only through ForceRange; every step of
// a drag repaints the whole chart, and a pan or zoom drag enters the zoom history once, on
// release.
#include "orvikon/charts/rchart.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>

#include "orvikon/framework/application.h"
#include "orvikon/framework/screen.h"
#include "orvikon/rtl/system.h"

namespace orv {

namespace {

// The screen's cursor over the data area, by MouseAction; the positive values are the
// custom slots the VCL edition fills (1 hand, 2 zoom window, 3 zoom drag, 4 zoom window
// keeping the axes' direction).
constexpr std::array<TCursor, 9> kActionCursors = {
    crCross,    // maNone
    1,          // maPan
    2,          // maZoomWind
    4,          // maZoomWindPos
    3,          // maZoomDrag
    1,          // maPanHoriz
    1,          // maPanVert
    crDefault,  // maDragCrossH
    crDefault,  // maDragLabel
};

void SetScreenCursor(TCursor Cursor)
{
    if (TScreen* screen = ScreenInstance()) screen->SetCursor(Cursor);
}

long double Squared(long double V)
{
    return V * V;
}

}  // namespace

bool TCustomRChart::InDataArea(int32_t X, int32_t Y) const
{
    const int64_t right = int64_t{Width()} - rRim_ - shadowWidth_;
    const int64_t bottom = int64_t{Height()} - bRim_ - shadowWidth_;
    return lRim_ <= X && X <= right && tRim_ <= Y && Y <= bottom;
}

TRect TCustomRChart::DataBitmapArea() const
{
    return Rect(lRim_, tRim_, lRim_ + dataBmp_->Width(), tRim_ + dataBmp_->Height());
}

TPoint TCustomRChart::ClampToDataArea(int32_t X, int32_t Y) const
{
    const int64_t right = int64_t{Width()} - rRim_ - shadowWidth_;
    const int64_t bottom = int64_t{Height()} - bRim_ - shadowWidth_;
    // Each bound on its own, as the area test reads: rims wider than the control leave the
    // high bound below the low one, and the high bound is taken last.
    int64_t x = X, y = Y;
    if (x < lRim_) x = lRim_;
    if (x > right) x = right;
    if (y < tRim_) y = tRim_;
    if (y > bottom) y = bottom;
    return Point(static_cast<int32_t>(x), static_cast<int32_t>(y));
}

// --- The framework's handlers ------------------------------------------------------------

void TCustomRChart::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    const std::shared_ptr<const bool> alive = AliveFlag();
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    if (!*alive) return;
    if (boxState_ == msFirstCorner) {
        if (Button == mbRight) {
            boxState_ = msNormal;
        } else {
            boxCorner1_ = bandCorner_ = Point(X, Y);
            boxState_ = msRectDraw;
        }
    }
    if ((mouseAction_ == maZoomWind || mouseAction_ == maZoomWindPos) && zoomState_ == zsNormal && Button == mbLeft &&
        InDataArea(X, Y)) {
        zoomState_ = zsDrawWin;
        windowAnchor_ = bandCorner_ = Point(X, Y);
    }
}

void TCustomRChart::MouseMove(TShiftState Shift, int32_t X, int32_t Y)
{
    const std::shared_ptr<const bool> alive = AliveFlag();
    TGraphicControl::MouseMove(Shift, X, Y);
    if (!*alive) return;
    if (boxState_ == msRectDraw) {
        const TPoint p = ClampToDataArea(X, Y);
        X = p.X;
        Y = p.Y;
        boxBand_.Move(Canvas(), boxCorner1_, p, ClientRect(), DataBitmapArea());
        bandCorner_ = p;
    }

    const bool left = Shift.Contains(ssLeft);
    switch (mouseAction_) {
    case maPan:
    case maPanHoriz:
    case maPanVert:
    case maZoomDrag:
        if (!left) {
            dragging_ = false;
        } else if (!dragging_) {
            StartDrag(X, Y);
        } else if (InDataArea(X, Y)) {
            if (mouseAction_ == maZoomDrag)
                ZoomDragStep(X, Y);
            else
                PanStep(X, Y);
            if (!*alive) return;
        }
        break;
    case maZoomWind:
    case maZoomWindPos:
        if (zoomState_ == zsDrawWin) ZoomWindowStep(X, Y);
        break;
    case maDragCrossH:
    case maDragLabel:
        if (!left) {
            dragging_ = false;
            break;
        }
        if (!dragging_) {
            // The first move of the drag picks the nearest line or label, wherever it is.
            StartDrag(X, Y);
            if (mouseAction_ == maDragCrossH)
                selectedCrossHair_ = NearestCrossHair(X, Y);
            else
                selectedTextLabel_ = NearestTextLabel(X, Y);
            break;
        }
        DragStep(X, Y);
        if (!*alive) return;
        break;
    default:
        break;
    }

    if (InDataArea(X, Y)) M2R(X, Y, mousePosX_, mousePosY_);
    SetMouseCursor(X, Y);
}

void TCustomRChart::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    const std::shared_ptr<const bool> alive = AliveFlag();
    TGraphicControl::MouseUp(Button, Shift, X, Y);
    if (!*alive) return;
    if (boxState_ == msRectDraw) {
        if (Button == mbRight) {
            boxState_ = msNormal;
        } else {
            boxCorner2_ = Point(X, Y);
            boxState_ = msFinished;
        }
        boxBand_.Hide(Canvas());
    }
    if ((mouseAction_ == maZoomWind || mouseAction_ == maZoomWindPos) && zoomState_ == zsDrawWin) {
        ZoomWindowRelease(Button);
        if (!*alive) return;
    }
    switch (mouseAction_) {
    case maPan:
    case maPanHoriz:
    case maPanVert:
    case maZoomDrag:
        ZoomStateOnStack();
        break;
    default:
        break;
    }
}

void TCustomRChart::WMMouseMove(TWMMouseMove& Message)
{
    TGraphicControl::WMMouseMove(Message);
    WMMouseMoveInChart(Message);
}

void TCustomRChart::WMMouseMoveInChart(const TWMMouseMove& Message)
{
    double wx = 0, wy = 0;
    M2R(Message.XPos, Message.YPos, wx, wy);
    MouseMoveInChart(InDataArea(Message.XPos, Message.YPos), KeysToShiftState(Message.Keys), wx, wy);
}

void TCustomRChart::CMMouseLeave()
{
    TGraphicControl::CMMouseLeave();
    SetScreenCursor(crDefault);
}

void TCustomRChart::SetMouseCursor(int32_t X, int32_t Y)
{
    TCursor cursor = crDefault;
    if (InDataArea(X, Y) && !mouseCursorFixed_ && mouseAction_ < kActionCursors.size())
        cursor = kActionCursors[mouseAction_];
    SetScreenCursor(cursor);
}

// --- The modes -------------------------------------------------------------------------------

void TCustomRChart::StartDrag(int32_t X, int32_t Y)
{
    dragStart_ = Point(X, Y);
    savedRange_ = {rangeLoX_, rangeLoY_, rangeHiX_, rangeHiY_};
    dragging_ = true;
}

void TCustomRChart::PanStep(int32_t X, int32_t Y)
{
    const int64_t w = int64_t{Width()} - lRim_ - rRim_ - shadowWidth_;
    const int64_t h = int64_t{Height()} - tRim_ - bRim_ - shadowWidth_;
    // Rims may leave no data area to measure the step by.
    if (w <= 0 || h <= 0) return;
    long double loX = rangeLoX_, hiX = rangeHiX_, loY = rangeLoY_, hiY = rangeHiY_;
    if (mouseAction_ != maPanVert) {
        // Moving right shows smaller x.
        if (logScaleX_) {
            const long double f = std::exp(std::log(rangeHiX_ / rangeLoX_) * (dragStart_.X - int64_t{X}) / w);
            loX = savedRange_[0] * f;
            hiX = savedRange_[2] * f;
        } else {
            const long double d = (int64_t{X} - dragStart_.X) * (rangeHiX_ - rangeLoX_) / w;
            loX = savedRange_[0] - d;
            hiX = savedRange_[2] - d;
        }
    }
    if (mouseAction_ != maPanHoriz) {
        // Moving down shows larger y.
        if (logScaleY_) {
            const long double f = std::exp(std::log(rangeHiY_ / rangeLoY_) * (int64_t{Y} - dragStart_.Y) / h);
            loY = savedRange_[1] * f;
            hiY = savedRange_[3] * f;
        } else {
            const long double d = (int64_t{Y} - dragStart_.Y) * (rangeHiY_ - rangeLoY_) / h;
            loY = savedRange_[1] + d;
            hiY = savedRange_[3] + d;
        }
    }
    ForceRange(loX, loY, hiX, hiY, false, true);
    Paint();
    DoZoomPanEvent();
}

void TCustomRChart::ZoomDragStep(int32_t X, int32_t Y)
{
    if (Width() <= 0 || Height() <= 0) return;
    // Linear about the centre on every axis, by the control's whole size.
    const long double fx = 1 - static_cast<long double>(int64_t{X} - dragStart_.X) / Width();
    const long double fy = isometric_ ? fx : 1 + static_cast<long double>(int64_t{Y} - dragStart_.Y) / Height();
    const long double cx = (savedRange_[0] + savedRange_[2]) / 2, cy = (savedRange_[1] + savedRange_[3]) / 2;
    const long double hx = (savedRange_[2] - savedRange_[0]) * fx / 2;
    const long double hy = (savedRange_[3] - savedRange_[1]) * fy / 2;
    ForceRange(cx - hx, cy - hy, cx + hx, cy + hy, false, true);
    Paint();
    DoZoomPanEvent();
}

void TCustomRChart::ZoomWindowStep(int32_t X, int32_t Y)
{
    TPoint p = ClampToDataArea(X, Y);
    if (isometric_) {
        // Square in pixels, on the side the mouse is on; the top or bottom edge may cut it.
        const int64_t dx = int64_t{p.X} - windowAnchor_.X, dy = int64_t{Y} - windowAnchor_.Y;
        const int64_t y = dx * dy > 0 ? windowAnchor_.Y + dx : windowAnchor_.Y - dx;
        p = ClampToDataArea(p.X, static_cast<int32_t>(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX)));
    } else {
        p = ClampToDataArea(p.X, Y);
    }
    zoomBand_.Move(Canvas(), windowAnchor_, p, ClientRect(), DataBitmapArea());
    bandCorner_ = p;
}

void TCustomRChart::ZoomWindowRelease(TMouseButton Button)
{
    if (Button == mbMiddle) return;  // the window stays open
    zoomState_ = zsNormal;
    if (Button == mbRight || windowAnchor_.X == bandCorner_.X || windowAnchor_.Y == bandCorner_.Y) {
        // Cancelled, or a line or a point: no zoom, and the band goes.
        zoomBand_.Hide(Canvas());
        return;
    }
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    M2R(windowAnchor_.X, windowAnchor_.Y, x1, y1);
    M2R(bandCorner_.X, bandCorner_.Y, x2, y2);
    if (mouseAction_ == maZoomWindPos) {
        // Each axis keeps its direction.
        if ((x2 < x1 && rangeHiX_ > rangeLoX_) || (x2 > x1 && rangeHiX_ < rangeLoX_)) std::swap(x1, x2);
        if ((y2 < y1 && rangeHiY_ > rangeLoY_) || (y2 > y1 && rangeHiY_ < rangeLoY_)) std::swap(y1, y2);
    }
    ForceRange(x1, y1, x2, y2, true, false);
    // The paint replaces the picture the band was drawn on.
    zoomBand_.Forget();
    Paint();
    DoZoomPanEvent();
}

void TCustomRChart::DragStep(int32_t X, int32_t Y)
{
    // Neither the pick nor the drag asks whether the mouse is in the data area.
    double wx = 0, wy = 0;
    M2R(X, Y, wx, wy);
    if (mouseAction_ == maDragCrossH) {
        TCrossHair* hair = CrossHair(selectedCrossHair_);
        hair->SetPosQuietly(wx, wy);
        Paint();
        DoCrossHMoveEvent(hair);
        return;
    }
    TTextLabel* label = TextLabels(selectedTextLabel_);
    if (label->AttachToData())
        label->SetPosQuietly(wx, wy);
    else
        label->SetPosQuietly(X, Y);
    Paint();
    DoTxtLblMoveEvent(label);
}

int32_t TCustomRChart::NearestCrossHair(int32_t X, int32_t Y) const
{
    int32_t best = 1;
    long double bestDist = RcMaxDouble;
    for (int32_t i = 1; i <= kCrossHairs; ++i) {
        const TCrossHair& hair = *CrossHair(i);
        int32_t px = 0, py = 0;
        R2M(hair.PosX(), hair.PosY(), px, py);
        // Ties go to the lower number, and within one crosshair to its vertical line.
        if (hair.Mode() == chVert || hair.Mode() == chBoth) {
            const long double d = Squared(int64_t{px} - X);
            if (d < bestDist) {
                bestDist = d;
                best = i;
            }
        }
        if (hair.Mode() == chHoriz || hair.Mode() == chBoth) {
            const long double d = Squared(int64_t{py} - Y);
            if (d < bestDist) {
                bestDist = d;
                best = i;
            }
        }
    }
    return best;
}

int32_t TCustomRChart::NearestTextLabel(int32_t X, int32_t Y) const
{
    int32_t best = 1;
    long double bestDist = RcMaxDouble;
    for (int32_t i = 1; i <= kTextLabels; ++i) {
        const TTextLabel& label = *TextLabels(i);
        if (label.Mode() == tlOff) continue;
        int64_t px = 0, py = 0;
        if (label.AttachToData()) {
            int32_t mx = 0, my = 0;
            R2M(label.PosX(), label.PosY(), mx, my);
            px = mx;
            py = my;
        } else {
            px = Round(label.PosX());
            py = Round(label.PosY());
        }
        const long double d = Squared(static_cast<long double>(px) - X) + Squared(static_cast<long double>(py) - Y);
        if (d < bestDist) {
            bestDist = d;
            best = i;
        }
    }
    return best;
}

// --- MouseBox --------------------------------------------------------------------------------

bool TCustomRChart::MouseBox(double& X1, double& Y1, double& X2, double& Y2)
{
    if (boxState_ != msNormal) return false;
    boxState_ = msFirstCorner;
    const std::shared_ptr<const bool> alive = AliveFlag();
    // Waits for the messages between passes; ends also when the chart is destroyed or the
    // application terminates.
    Application().ModalLoop([this] { return boxState_ == msFinished || boxState_ == msNormal; }, this);
    if (!*alive) return false;
    const bool drawn = boxState_ == msFinished;
    if (drawn) {
        M2R(boxCorner1_.X, boxCorner1_.Y, X1, Y1);
        M2R(boxCorner2_.X, boxCorner2_.Y, X2, Y2);
        if (X1 > X2) std::swap(X1, X2);
        if (Y1 > Y2) std::swap(Y1, Y2);
    }
    boxState_ = msNormal;
    boxBand_.Hide(Canvas());
    return drawn;
}

// --- Events ----------------------------------------------------------------------------------

void TCustomRChart::MouseMoveInChart(bool InChart, TShiftState Shift, double X, double Y)
{
    if (OnMouseMoveInChart) OnMouseMoveInChart(this, InChart, Shift, X, Y);
}

void TCustomRChart::DoZoomPanEvent()
{
    if (OnZoomPan) OnZoomPan(this);
}

void TCustomRChart::DoCrossHMoveEvent(TCrossHair* CrossHair)
{
    if (OnCrossHairMove) OnCrossHairMove(this, CrossHair);
}

void TCustomRChart::DoTxtLblMoveEvent(TTextLabel* Label)
{
    if (OnTextLabelMove) OnTextLabelMove(this, Label);
}

}  // namespace orv
