// The VCL edition of the polar chart: the core's properties and the resize events only this
// edition publishes.
#pragma once

#include "orvikon/backends/vcl/host.h"
#include "orvikon/charts/polchart.h"
#include "orvikon/framework/edition.h"

namespace orv::vcl {

struct TPolChartVclProperties {
    template <class C>
    static void Publish(TClassBuilder<C>& B)
    {
        // clang-format off
        B.Event("OnCanResize", InheritedEvent<C>(&TControl::OnCanResize))
            .Event("OnResize", InheritedEvent<C>(&TControl::OnResize));
        // clang-format on
    }
};

class TPolChart : public TEditionClass<TPolChart, orv::TCustomPolChart, WidgetSet, edVcl, TPolChartVclProperties> {
public:
    using TEditionClass::TEditionClass;
};

// Puts TPolChart on the palette page "ORV".
void RegisterPolchart();

}  // namespace orv::vcl
