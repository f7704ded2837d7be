// The 3D point display's mouse: rotate, zoom and pan measured from the state captured while
// the pointer last moved freely; and the nearest-item searches.
#include "orvikon/charts/rot3d.h"

#include <cmath>

#include "orvikon/rtl/system.h"

namespace orv {

namespace {

constexpr double NoDistance = 1.7e308;

}  // namespace

void TCustomRot3D::MouseMove(TShiftState Shift, int32_t X, int32_t Y)
{
    TGraphicControl::MouseMove(Shift, X, Y);
    const bool left = Shift.Contains(ssLeft), right = Shift.Contains(ssRight);
    if (!left && !right) {
        lastMouseX_ = X;
        lastMouseY_ = Y;
        dragCentX_ = centX_;
        dragCentY_ = centY_;
        dragMagnification_ = 2000.0 / zoomDivisor_;
        dragAngleX_ = viewAngle_[0];
        dragAngleY_ = viewAngle_[1];
    }
    const int32_t w = Width(), h = Height();
    // A control of no size has no step to measure.
    if (w <= 0 || h <= 0) return;
    if (X < 0 || X > w || Y < 0 || Y > h) return;
    const bool rotate = (mouseAction_ == maRotate || mouseAction_ == maRotAndZoom) && left;
    const bool zoom = (mouseAction_ == maZoom && left) || (mouseAction_ == maRotAndZoom && right);
    if (rotate) {
        // The y step keeps the full turn it gains: H - LY + Y, not Y - LY.
        viewAngle_[0] = dragAngleX_ + static_cast<double>((lastMouseX_ - X) * 360) / w;
        viewAngle_[1] = dragAngleY_ + static_cast<double>((h - lastMouseY_ + Y) * 360) / h;
        CalcRotMatrix();
        Paint();
    }
    if (zoom) {
        double d = (5.0 - 0.1) * (lastMouseY_ - Y) / h;
        if (dragMagnification_ + d > 5.0) d = 5.0 - dragMagnification_;
        if (dragMagnification_ + d < 0.1) d = 0.1 - dragMagnification_;
        zoomDivisor_ = static_cast<int32_t>(Round(2000 / (dragMagnification_ + d)));
        Paint();
    }
    if (mouseAction_ == maPan && left) {
        centX_ = dragCentX_ + (X - lastMouseX_);
        centY_ = dragCentY_ + (Y - lastMouseY_);
        Paint();
    }
}

TCustomRot3D::TDrawCan* TCustomRot3D::FindNearestItemReal(double X, double Y, double Z, ItemType Kind,
                                                          double& Dist) const
{
    Dist = NoDistance;
    TDrawCan* best = nullptr;
    if (Kind != tkNone) {
        for (TDrawCan* i = head_; i->ItemType != tkNone; i = i->Next) {
            if (Kind != tkEverything && i->ItemType != Kind) continue;
            const double d2 = (i->X - X) * (i->X - X) + (i->Y - Y) * (i->Y - Y) + (i->Z - Z) * (i->Z - Z);
            if (d2 < Dist) {
                Dist = d2;
                best = i;
            }
        }
    }
    Dist = std::sqrt(Dist);
    return best;
}

TCustomRot3D::TDrawCan* TCustomRot3D::FindNearestItemScreen(int32_t X, int32_t Y, ItemType Kind, double& Dist) const
{
    Dist = NoDistance;
    const TDrawCan* best = nullptr;
    if (Kind != tkNone) {
        const TRenderList& r = render_;
        for (int32_t e = 0; e < r.Count; ++e) {
            const TDrawCan* item = r.Item[e];
            // An entry whose item was removed finds nothing.
            if (item == nullptr || (Kind != tkEverything && item->ItemType != Kind)) continue;
            const TPoint p = Project(r.X[e], r.Y[e], r.Z[e]);
            const double dx = static_cast<double>(p.X) - X, dy = static_cast<double>(p.Y) - Y;
            const double d2 = dx * dx + dy * dy;
            if (d2 < Dist) {
                Dist = d2;
                best = item;
            }
        }
    }
    Dist = std::sqrt(Dist);
    // The entries point into the list this control owns.
    return const_cast<TDrawCan*>(best);
}

}  // namespace orv
