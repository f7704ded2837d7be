// The VCL edition of the surface plot: the core with the VCL edition's widget set, whose
// raw mouse-move messages drive the node picker.
#pragma once

#include "orvikon/backends/vcl/host.h"
#include "orvikon/charts/plot3d.h"
#include "orvikon/framework/edition.h"

namespace orv::vcl {

class TPlot3D : public TEditionClass<TPlot3D, TCustomPlot3D, WidgetSet, edVcl> {
public:
    using TEditionClass::TEditionClass;
};

// Puts TPlot3D on the palette page "ORV".
void RegisterPlot3d();

}  // namespace orv::vcl
