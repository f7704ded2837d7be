// The CLX edition of the meter: the core with the CLX edition's widget set and colours.
#pragma once

#include "orvikon/backends/clx/host.h"
#include "orvikon/controls/meter.h"
#include "orvikon/framework/edition.h"

namespace orv::clx {

class TMeter : public TEditionClass<TMeter, TCustomMeter, WidgetSet, edClx> {
public:
    // The housing starts in the CLX edition's button colour.
    explicit TMeter(TComponent* AOwner) : TEditionClass(AOwner) { InitColorCover(clBtnFace); }
};

// Puts TMeter on the palette page "ORV".
void RegisterQmeter();

}  // namespace orv::clx
