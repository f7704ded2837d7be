// The gradient fill of the CLX edition.
#pragma once

#include "orvikon/backends/clx/host.h"
#include "orvikon/controls/gradfl.h"
#include "orvikon/framework/edition.h"

namespace orv::clx {

class TGradFill : public TEditionClass<TGradFill, orv::TCustomGradFill, WidgetSet, edClx> {
public:
    using TEditionClass::TEditionClass;
};

// Puts TGradFill on the package's palette page.
void RegisterQgradfl();

}  // namespace orv::clx
