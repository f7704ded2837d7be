// The polar chart and the mouse: panning, magnifying and dragging crosshairs and text labels
// with the left button (MouseAction), the modal rubber-band rectangle of MouseBox, and the
// pointer's polar position.
#include "orvikon/charts/polchart.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "orvikon/charts/rchart_axis.h"
#include "orvikon/framework/application.h"
#include "orvikon/framework/canvas.h"
#include "orvikon/rtl/system.h"

namespace orv {

namespace {

// The crosshair in chOrtho mode whose vertical or horizontal line lies nearest to (X, Y),
// the lower number on a tie; 1 when none is in that mode.
int32_t NearestCrossHair(const TCustomPolChart& Chart, int32_t X, int32_t Y)
{
    int32_t picked = 1;
    double best = TCustomPolChart::kMaxDouble;
    for (int32_t i = 1; i <= TCustomPolChart::kCrossHairs; ++i) {
        const TpcCrossHair* hair = Chart.CrossHair(i);
        if (hair->Mode() != TpcTypes::chOrtho) continue;
        int32_t px, py;
        Chart.R2M(hair->PosRad(), hair->PosPhi(), px, py);
        // In doubles: the pixels may lie 2^32 apart.
        const double dx = static_cast<double>(px) - X, dy = static_cast<double>(py) - Y;
        if (dx * dx < best) {
            best = dx * dx;
            picked = i;
        }
        if (dy * dy < best) {
            best = dy * dy;
            picked = i;
        }
    }
    return picked;
}

// The label that is not off whose anchor lies nearest to (X, Y), the lower number on a
// tie; 1 when all are off.
int32_t NearestTextLabel(const TCustomPolChart& Chart, int32_t X, int32_t Y)
{
    int32_t picked = 1;
    double best = TCustomPolChart::kMaxDouble;
    for (int32_t i = 1; i <= TCustomPolChart::kTextLabels; ++i) {
        const TpcTextLabel* label = Chart.TextLabel(i);
        if (label->Mode() == TpcTypes::tlOff) continue;
        double ax, ay;
        if (label->AttachToData()) {
            int32_t px, py;
            Chart.R2M(label->PosRad(), label->PosPhi(), px, py);
            ax = px;
            ay = py;
        } else {
            ax = static_cast<double>(Round(label->PosRad()));
            ay = static_cast<double>(Round(label->PosPhi()));
        }
        const double d = (ax - X) * (ax - X) + (ay - Y) * (ay - Y);
        if (d < best) {
            best = d;
            picked = i;
        }
    }
    return picked;
}

}  // namespace

bool TCustomPolChart::InChartArea(int32_t X, int32_t Y) const
{
    return X >= 0 && Y >= 0 && int64_t{X} <= int64_t{Width()} - shadowWidth_ &&
           int64_t{Y} <= int64_t{Height()} - shadowWidth_;
}

// --- The rubber band -----------------------------------------------------------------------

void TCustomPolChart::XorRubberBand(int32_t X, int32_t Y)
{
    TCanvas& c = Canvas();
    // The same pen for every draw, so that a second draw gives the pixels back.
    c.Pen().SetColor(clWhite);
    c.Pen().SetWidth(1);
    c.Pen().SetStyle(psSolid);
    c.Pen().SetMode(pmXor);
    c.Brush().SetStyle(bsClear);
    c.Rectangle(boxX1_, boxY1_, X, Y);
    c.Pen().SetMode(pmCopy);
    c.Brush().SetStyle(bsSolid);
}

void TCustomPolChart::RedrawRubberBand()
{
    // The picture just copied has replaced the band's pixels.
    if (mouseBoxState_ == msRectDraw && boxShown_) XorRubberBand(boxLastX_, boxLastY_);
}

void TCustomPolChart::EndRubberBand()
{
    if (mouseBoxState_ == msRectDraw && boxShown_) XorRubberBand(boxLastX_, boxLastY_);
    boxShown_ = false;
    mouseBoxState_ = msNormal;
}

bool TCustomPolChart::MouseBox(double& Rad1, double& Phi1, double& Rad2, double& Phi2)
{
    if (inMouseBox_) return false;
    const std::weak_ptr<char> life = life_;
    const TpcMouseActMode action = mouseAction_;
    // The chart may be gone when the wait ends: only a living chart is put back.
    auto restore = [&] {
        if (life.expired()) return;
        EndRubberBand();
        mouseAction_ = action;
        inMouseBox_ = false;
    };
    inMouseBox_ = true;
    mouseAction_ = maNone;
    mouseBoxState_ = msFirstCorner;
    try {
        (void)Application().ModalLoop([this] { return mouseBoxState_ == msFinished || mouseBoxState_ == msNormal; },
                                      this);
    } catch (...) {
        restore();
        throw;
    }
    if (life.expired()) return false;
    const bool finished = mouseBoxState_ == msFinished;
    if (finished) {
        M2R(boxX1_, boxY1_, Rad1, Phi1);
        M2R(boxX2_, boxY2_, Rad2, Phi2);
    }
    restore();
    return finished;
}

void TCustomPolChart::MouseBoxAbort()
{
    EndRubberBand();
}

void TCustomPolChart::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    const std::weak_ptr<char> life = life_;
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    if (life.expired() || mouseBoxState_ != msFirstCorner) return;
    if (Button == mbRight) {
        mouseBoxState_ = msNormal;
        return;
    }
    boxX1_ = boxLastX_ = X;
    boxY1_ = boxLastY_ = Y;
    boxShown_ = false;
    mouseBoxState_ = msRectDraw;
}

void TCustomPolChart::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    const std::weak_ptr<char> life = life_;
    TGraphicControl::MouseUp(Button, Shift, X, Y);
    if (life.expired() || mouseBoxState_ != msRectDraw) return;
    if (boxShown_) XorRubberBand(boxLastX_, boxLastY_);
    boxShown_ = false;
    if (Button == mbRight) {
        mouseBoxState_ = msNormal;
        return;
    }
    // The corner the user let go, also outside the area the band was kept in.
    boxX2_ = X;
    boxY2_ = Y;
    mouseBoxState_ = msFinished;
}

// --- Dragging and the pointer's position ---------------------------------------------------

void TCustomPolChart::MouseMove(TShiftState Shift, int32_t X, int32_t Y)
{
    const std::weak_ptr<char> life = life_;
    TGraphicControl::MouseMove(Shift, X, Y);
    if (life.expired()) return;
    if (mouseBoxState_ == msRectDraw) {
        X = std::clamp(X, 0, std::max(Width() - shadowWidth_, 0));
        Y = std::clamp(Y, 0, std::max(Height() - shadowWidth_, 0));
        if (boxShown_) XorRubberBand(boxLastX_, boxLastY_);
        XorRubberBand(X, Y);
        boxShown_ = true;
        boxLastX_ = X;
        boxLastY_ = Y;
    }
    if (!Shift.Contains(ssLeft)) {
        dragging_ = false;
    } else {
        MouseActionMove(X, Y);
        if (life.expired()) return;
    }
    double rad, phi;
    M2R(X, Y, rad, phi);
    if (InChartArea(X, Y)) {
        mousePosRad_ = rad;
        mousePosPhi_ = phi;
    }
}

void TCustomPolChart::MouseActionMove(int32_t X, int32_t Y)
{
    if (!dragging_) {
        // The first move only starts the drag: nothing moves before the pointer does.
        dragStartX_ = X;
        dragStartY_ = Y;
        dragCenterX_ = centerX_;
        dragCenterY_ = centerY_;
        dragMagFactor_ = magFactor_;
        if (mouseAction_ == maDragCrossH) dragCrossHair_ = NearestCrossHair(*this, X, Y);
        if (mouseAction_ == maDragLabel) dragTextLabel_ = NearestTextLabel(*this, X, Y);
        dragging_ = true;
        return;
    }
    // The centre and the magnification are written past their setters: no clamp of the
    // centre, and a repaint whatever AutoRedraw says.
    auto moved = [](int32_t From, int32_t Start, int32_t Now) {
        return static_cast<int32_t>(std::clamp<int64_t>(int64_t{From} + Now - Start, INT32_MIN, INT32_MAX));
    };
    switch (mouseAction_) {
    case maPan:
    case maPanHoriz:
    case maPanVert:
        if (!InChartArea(X, Y)) return;
        if (mouseAction_ != maPanVert) centerX_ = moved(dragCenterX_, dragStartX_, X);
        if (mouseAction_ != maPanHoriz) centerY_ = moved(dragCenterY_, dragStartY_, Y);
        Paint();
        DoZoomPanEvent();
        return;
    case maZoomDrag: {
        // A control of no height has no step to measure.
        if (!InChartArea(X, Y) || Height() <= 0) return;
        const double step = (static_cast<double>(Y) - dragStartY_) / Height();
        magFactor_ = std::clamp(dragMagFactor_ - step, 0.01, 1000.0);
        Paint();
        DoZoomPanEvent();
        return;
    }
    case maDragCrossH: {
        TpcCrossHair* hair = CrossHair(dragCrossHair_);
        M2R(X, Y, hair->posRad_, hair->posPhi_);
        Paint();
        DoCrossHMoveEvent(hair);
        return;
    }
    case maDragLabel: {
        TpcTextLabel* label = TextLabel(dragTextLabel_);
        if (label->AttachToData()) {
            M2R(X, Y, label->posRad_, label->posPhi_);
        } else {
            label->posRad_ = X;
            label->posPhi_ = Y;
        }
        Paint();
        DoTxtLblMoveEvent(label);
        return;
    }
    case maNone:
        return;
    }
}

void TCustomPolChart::WMMouseMove(TWMMouseMove& Message)
{
    const std::weak_ptr<char> life = life_;
    TGraphicControl::WMMouseMove(Message);
    if (!life.expired()) WMMouseMoveInChart(Message);
}

void TCustomPolChart::WMMouseMoveInChart(const TWMMouseMove& Message)
{
    double rad, phi;
    M2R(Message.XPos, Message.YPos, rad, phi);
    MouseMoveInChart(InChartArea(Message.XPos, Message.YPos), KeysToShiftState(Message.Keys), rad, phi);
}

void TCustomPolChart::MouseMoveInChart(bool InChart, TShiftState Shift, double rad, double phi)
{
    if (OnMouseMoveInChart) OnMouseMoveInChart(this, InChart, Shift, rad, phi);
}

void TCustomPolChart::DoZoomPanEvent()
{
    if (OnZoomPan) OnZoomPan(this);
}

std::string TCustomPolChart::ExtractUserText(const std::string& S, int32_t N)
{
    return ::orv::ExtractUserText(S, N);
}

}  // namespace orv
