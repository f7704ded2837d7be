// Framepaint: the frame painter of the framed controls. A frame is drawn last, over the
// outer pixels of a control's picture, as one-pixel polylines in one of the TFrameStyle
// styles; its bevel colours come from the control's colour scheme.
#pragma once

#include <cstdint>

#include "orvikon/foundation/orvbase.h"
#include "orvikon/framework/canvas.h"

namespace orv {

// The bevel colours of a colour scheme.
struct TBevelColors {
    TColor Shadow;
    TColor Highlight;
};
// As the VCL edition names them (csSystem: clBtnShadow, clBtnHighlight) and as the CLX
// edition does (csSystem: its system colours -5 and -99).
TBevelColors VclBevelColors(TColorScheme scheme);
TBevelColors ClxBevelColors(TColorScheme scheme);

// Pixels a frame of the style covers on each side: 0, 1 or 2.
int FrameWidth(TFrameStyle style);

// Draws the frame of a W x H picture; fsSimple uses frameColor, the bevels shadow,
// highlight and black. Leaves the pen solid, one pixel wide, in the last colour used.
// Returns FrameWidth(style).
int ConstructFrame(TCanvas& canvas, int32_t W, int32_t H, TFrameStyle style, TColor frameColor,
                   TColor shadow, TColor highlight);

}  // namespace orv
