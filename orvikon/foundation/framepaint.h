// Framepaint: the frame painter of the framed controls. A frame is drawn last, over the
// outer pixels of a control's picture, as one-pixel polylines in one of the TFrameStyle
// styles; its bevel colours come from the control's colour scheme.
#pragma once

#include <cstdint>

#include "orvikon/foundation/orvbase.h"
#include "orvikon/framework/canvas.h"
#include "orvikon/framework/widgetset.h"

namespace orv {

// The bevel colours of a colour scheme in an edition: csSystem the edition's system colours
// (clBtnShadow and clBtnHighlight as each edition names them), the others grey and white.
TBevelColors BevelColors(const TWidgetSet& WidgetSet, TColorScheme scheme);

// A framed control's scheme setter: stores Value in Scheme and its bevel colours in Shadow
// and Highlight; false, nothing changed, when Scheme already is Value.
bool StoreColorScheme(const TWidgetSet& WidgetSet, TColorScheme Value, TColorScheme& Scheme, TColor& Shadow,
                      TColor& Highlight);

// Pixels a frame of the style covers on each side: 0, 1 or 2.
int FrameWidth(TFrameStyle style);

// Draws the frame of a W x H picture; fsSimple uses frameColor, the bevels shadow,
// highlight and black. Leaves the pen solid, one pixel wide, in the last colour used.
// Returns FrameWidth(style).
int ConstructFrame(TCanvas& canvas, int32_t W, int32_t H, TFrameStyle style, TColor frameColor, TColor shadow,
                   TColor highlight);

}  // namespace orv
