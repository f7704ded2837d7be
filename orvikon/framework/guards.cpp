/*
 * Snapshots a canvas's drawing state into members and, on destruction, compares it with the live
 * canvas to put back what the scope altered. The SameState overloads decide, property by property,
 * whether RestoreIfChanged assigns a pen, brush or font.
 */
#include "orvikon/framework/guards.h"

namespace orv {

namespace {

// A property left out of these comparisons would stay altered if it alone had changed.
bool SameState(const TPen& a, const TPen& b)
{
    return a.Color() == b.Color() && a.Width() == b.Width() && a.Style() == b.Style() && a.Mode() == b.Mode();
}

bool SameState(const TBrush& a, const TBrush& b)
{
    return a.Color() == b.Color() && a.Style() == b.Style();
}

bool SameState(const TFont& a, const TFont& b)
{
    return a.Name() == b.Name() && a.Height() == b.Height() && a.Style() == b.Style() && a.Color() == b.Color() &&
           a.Pitch() == b.Pitch() && a.PixelsPerInch() == b.PixelsPerInch();
}

// Assigns saved back only when it differs, so that an untouched object fires no OnChange.
template <typename T>
void RestoreIfChanged(T& current, const T& saved)
{
    if (!SameState(current, saved)) current.Assign(saved);
}

}  // namespace

TCanvasStateGuard::TCanvasStateGuard(TCanvas& canvas)
    : canvas_(canvas), clipSet_(canvas.clipSet_), clipRect_(canvas.clipRect_), penPos_(canvas.penPos_),
      copyMode_(canvas.copyMode_)
{
    pen_.Assign(canvas.pen_);
    brush_.Assign(canvas.brush_);
    font_.Assign(canvas.font_);
}

TCanvasStateGuard::~TCanvasStateGuard()
{
    RestoreIfChanged(canvas_.pen_, pen_);
    RestoreIfChanged(canvas_.brush_, brush_);
    RestoreIfChanged(canvas_.font_, font_);
    // A saved clip is also set again when the rectangles are equal but the scope dropped the clip,
    // because canvas_.clipSet_ is then false.
    if (!clipSet_)
        canvas_.ResetClipRect();
    else if (!canvas_.clipSet_ || canvas_.clipRect_ != clipRect_)
        canvas_.SetClipRect(clipRect_);
    if (canvas_.penPos_ != penPos_) canvas_.SetPenPos(penPos_);
    canvas_.SetCopyMode(copyMode_);
}

}  // namespace orv
