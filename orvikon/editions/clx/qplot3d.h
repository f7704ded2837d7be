// The CLX edition of the surface plot: the core with the CLX edition's widget set (no node
// picker and no metafiles there).
#pragma once

#include "orvikon/backends/clx/host.h"
#include "orvikon/charts/plot3d.h"
#include "orvikon/framework/edition.h"

namespace orv::clx {

class TPlot3D : public TEditionClass<TPlot3D, TCustomPlot3D, WidgetSet, edClx> {
public:
    using TEditionClass::TEditionClass;
};

// Puts TPlot3D on the palette page "ORV".
void RegisterQplot3d();

}  // namespace orv::clx
