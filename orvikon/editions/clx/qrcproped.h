// The CLX edition's background-image editor of the 2D chart, and the unit's Register: the
// chart on the palette page, the editor for its BackGroundImg.
#pragma once

#include "orvikon/backends/clx/host.h"
#include "orvikon/charts/rcproped.h"
#include "orvikon/framework/edition.h"

namespace orv::clx {

class TrcBakBMPEditor : public TEditionClass<TrcBakBMPEditor, orv::TrcBakBMPEditor, WidgetSet, edClx> {
public:
    explicit TrcBakBMPEditor(TComponent* AOwner) : TEditionClass(AOwner) { LoadLayout(); }
};

class TBakGndFileProperty : public TBakGndFilePropertyFor<TrcBakBMPEditor> {
public:
    using TBakGndFilePropertyFor::TBakGndFilePropertyFor;
};

void RegisterQrcproped();

}  // namespace orv::clx
