// The gradient fill of the VCL edition.
#pragma once

#include "orvikon/backends/vcl/host.h"
#include "orvikon/controls/gradfl.h"
#include "orvikon/framework/edition.h"

namespace orv::vcl {

class TGradFill : public TEditionClass<TGradFill, orv::TCustomGradFill, WidgetSet, edVcl> {
public:
    using TEditionClass::TEditionClass;
};

// Puts TGradFill on the package's palette page.
void RegisterGradfl();

}  // namespace orv::vcl
