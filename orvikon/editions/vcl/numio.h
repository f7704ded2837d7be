// The VCL edition of the numeric edit field: the core with the VCL edition's widget set,
// publishing the 3-D look as well; a rejected text beeps when Beep is on.
#pragma once

#include "orvikon/backends/vcl/host.h"
#include "orvikon/controls/numio.h"
#include "orvikon/framework/edition.h"

namespace orv::vcl {

// The VCL field's own published properties: the 3-D look.
struct TNumIOVclProperties {
    template <class C>
    static void Publish(TClassBuilder<C>& B)
    {
        // clang-format off
        B.Property("Ctl3D", &C::Ctl3D, &C::SetCtl3D).Default(true)
            .Property("ParentCtl3D", &C::ParentCtl3D, &C::SetParentCtl3D).Default(true);
        // clang-format on
    }
};

class TNumIO : public TEditionClass<TNumIO, TCustomNumIO, WidgetSet, edVcl, TNumIOVclProperties> {
public:
    using TEditionClass::TEditionClass;
};

// Puts TNumIO on the palette page "ORV".
void RegisterNumio();

}  // namespace orv::vcl
