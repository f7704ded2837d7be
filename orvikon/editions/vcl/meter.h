// The VCL edition of the meter: the core with the VCL edition's widget set and colours.
#pragma once

#include "orvikon/backends/vcl/host.h"
#include "orvikon/controls/meter.h"
#include "orvikon/framework/edition.h"

namespace orv::vcl {

class TMeter : public TEditionClass<TMeter, TCustomMeter, WidgetSet, edVcl> {
public:
    using TEditionClass::TEditionClass;
};

// Puts TMeter on the palette page "ORV".
void RegisterMeter();

}  // namespace orv::vcl
