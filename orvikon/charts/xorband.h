// TXorBand: a rubber-band rectangle inverted in XOR on a control's canvas while the mouse
// draws it. Drawing the same outline twice gives the picture back. The band also remembers
// what it changed, so that taking it off after a paint ran in between does not invert the
// new picture: the control names the part of its picture it may redraw on its own (a
// chart's data area), and each of the two parts is given back only while no pixel of it
// was painted over.
//
//   TXorBand band;
//   band.Move(Canvas(), anchor, mouse, ClientRect(), dataArea);   // each mouse move
//   band.Hide(Canvas());                                           // on release
#pragma once

#include <cstdint>
#include <vector>

#include "orvikon/framework/canvas.h"
#include "orvikon/framework/graphics.h"

namespace orv {

class TXorBand {
public:
    // Inverts the outline of the rectangle with the corners A and B (in either order) on
    // Canvas: pen XOR white, brush clear, one Rectangle; then pen copy, brush solid. Only
    // pixels inside Bounds are remembered; Inner is the part redrawn on its own. A band
    // already shown stays as it is.
    void Show(TCanvas& Canvas, TPoint A, TPoint B, const TRect& Bounds, const TRect& Inner);
    // Takes the shown band off: the same Rectangle again when no pixel it changed was
    // painted over since, else the pixels of the parts that were not.
    void Hide(TCanvas& Canvas);
    void Move(TCanvas& Canvas, TPoint A, TPoint B, const TRect& Bounds, const TRect& Inner)
    {
        Hide(Canvas);
        Show(Canvas, A, B, Bounds, Inner);
    }
    // Drops the band without drawing: the picture under it was replaced as a whole.
    void Forget();
    bool Shown() const { return shown_; }

private:
    struct TChange {
        int32_t X;
        int32_t Y;
        TColor Before;
        TColor After;
        bool Inner;
    };
    void Invert(TCanvas& Canvas) const;

    std::vector<TChange> changes_;
    TRect rect_;
    bool shown_ = false;
};

}  // namespace orv
