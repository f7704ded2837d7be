// The colour selector of the VCL edition.
#pragma once

#include "orvikon/backends/vcl/host.h"
#include "orvikon/controls/colsel.h"
#include "orvikon/framework/edition.h"

namespace orv::vcl {

class TColSel : public TEditionClass<TColSel, orv::TCustomColSel, WidgetSet, edVcl> {
public:
    using TEditionClass::TEditionClass;
};

// Puts TColSel on the package's palette page.
void RegisterColsel();

}  // namespace orv::vcl
