// The grid of the 2D chart's data area.
#include "orvikon/charts/rchart.h"

namespace orv {

void TCustomRChart::DrawGrid(TCanvas& Canvas, int32_t OffsetX, int32_t OffsetY)
{
    (void)Canvas;
    (void)OffsetX;
    (void)OffsetY;
}

}  // namespace orv
