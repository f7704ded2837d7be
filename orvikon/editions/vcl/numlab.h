// The VCL edition of the numeric label: the core with the VCL edition's widget set.
#pragma once

#include "orvikon/backends/vcl/host.h"
#include "orvikon/controls/numlab.h"
#include "orvikon/framework/edition.h"

namespace orv::vcl {

class TNumLab : public TEditionClass<TNumLab, TCustomNumLab, WidgetSet, edVcl> {
public:
    using TEditionClass::TEditionClass;
};

// Puts TNumLab on the palette page "ORV".
void RegisterNumlab();

}  // namespace orv::vcl
