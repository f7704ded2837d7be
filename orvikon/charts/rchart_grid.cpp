// Rchart: the grid of the data area.
#include "orvikon/charts/rchart.h"

namespace orv {

// Placeholder until the grid painter lands: draws nothing.
void TCustomRChart::DrawGrid(TCanvas& Canvas)
{
    (void)Canvas;
}

}  // namespace orv
