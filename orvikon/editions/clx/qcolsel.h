// The colour selector of the CLX edition.
#pragma once

#include "orvikon/backends/clx/host.h"
#include "orvikon/controls/colsel.h"
#include "orvikon/framework/edition.h"

namespace orv::clx {

class TColSel : public TEditionClass<TColSel, orv::TCustomColSel, WidgetSet, edClx> {
public:
    using TEditionClass::TEditionClass;
};

// Puts TColSel on the package's palette page.
void RegisterQcolsel();

}  // namespace orv::clx
