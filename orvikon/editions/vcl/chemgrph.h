// The VCL edition of the structure display; its mouse-move message reports the atom under
// the pointer through OnMoveOverStruct.
#pragma once

#include "orvikon/backends/vcl/host.h"
#include "orvikon/chemistry/chemgrph.h"
#include "orvikon/framework/edition.h"

namespace orv::vcl {

class TChemGraph : public TEditionClass<TChemGraph, orv::TCustomChemGraph, WidgetSet, edVcl> {
public:
    using TEditionClass::TEditionClass;
};

// Puts TChemGraph on the package's palette page.
void RegisterChemgrph();

}  // namespace orv::vcl
