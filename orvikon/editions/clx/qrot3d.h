// The CLX edition of the 3D point display: the core with the CLX edition's widget set (no
// metafiles and no printer there).
#pragma once

#include "orvikon/backends/clx/host.h"
#include "orvikon/charts/rot3d.h"
#include "orvikon/framework/edition.h"

namespace orv::clx {

class TRot3D : public TEditionClass<TRot3D, TCustomRot3D, WidgetSet, edClx> {
public:
    using TEditionClass::TEditionClass;
};

// Puts TRot3D on the palette page "ORV".
void RegisterQrot3d();

}  // namespace orv::clx
