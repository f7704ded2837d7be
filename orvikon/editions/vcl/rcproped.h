// The VCL edition's background-image editor of the 2D chart, and the unit's Register: the
// chart on the palette page, the editor for its BackGroundImg.
#pragma once

#include "orvikon/backends/vcl/host.h"
#include "orvikon/charts/rcproped.h"
#include "orvikon/framework/edition.h"

namespace orv::vcl {

class TrcBakBMPEditor : public TEditionClass<TrcBakBMPEditor, orv::TrcBakBMPEditor, WidgetSet, edVcl> {
public:
    explicit TrcBakBMPEditor(TComponent* AOwner) : TEditionClass(AOwner) { LoadLayout(); }
};

class TBakGndFileProperty : public TBakGndFilePropertyFor<TrcBakBMPEditor> {
public:
    using TBakGndFilePropertyFor::TBakGndFilePropertyFor;
};

void RegisterRcproped();

}  // namespace orv::vcl
