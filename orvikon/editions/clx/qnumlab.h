// The CLX edition of the numeric label: the core with the CLX edition's widget set, its
// backgrounds in that edition's button colour.
#pragma once

#include "orvikon/backends/clx/host.h"
#include "orvikon/controls/numlab.h"
#include "orvikon/framework/edition.h"

namespace orv::clx {

class TNumLab : public TEditionClass<TNumLab, TCustomNumLab, WidgetSet, edClx> {
public:
    explicit TNumLab(TComponent* AOwner) : TEditionClass(AOwner) { InitFaceColor(clBtnFace); }
};

// Puts TNumLab on the palette page "ORV".
void RegisterQnumlab();

}  // namespace orv::clx
