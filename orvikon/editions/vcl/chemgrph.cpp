/*
 * Hands the VCL structure display's class info to the component registry.
 */
#include "orvikon/editions/vcl/chemgrph.h"

#include "orvikon/framework/registry.h"

namespace orv::vcl {

void RegisterChemgrph()
{
    RegisterComponents(PackagePalettePage, {&TChemGraph::StaticClassInfo()});
}

}  // namespace orv::vcl
