// The VCL edition of the 3D point display: the core with the VCL edition's widget set.
#pragma once

#include "orvikon/backends/vcl/host.h"
#include "orvikon/charts/rot3d.h"
#include "orvikon/framework/edition.h"

namespace orv::vcl {

class TRot3D : public TEditionClass<TRot3D, TCustomRot3D, WidgetSet, edVcl> {
public:
    using TEditionClass::TEditionClass;
};

// Puts TRot3D on the palette page "ORV".
void RegisterRot3d();

}  // namespace orv::vcl
