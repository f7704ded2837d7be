// The VCL edition of the molecular-formula label.
#pragma once

#include "orvikon/backends/vcl/host.h"
#include "orvikon/chemistry/molform.h"
#include "orvikon/framework/edition.h"

namespace orv::vcl {

class TMolForm : public TEditionClass<TMolForm, orv::TCustomMolForm, WidgetSet, edVcl> {
public:
    using TEditionClass::TEditionClass;
};

// Puts TMolForm on the package's palette page.
void RegisterCform();

}  // namespace orv::vcl
