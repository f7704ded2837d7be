/*
 * Hands the CLX structure display's class info to the component registry.
 */
#include "orvikon/editions/clx/qchemgrph.h"

#include "orvikon/framework/registry.h"

namespace orv::clx {

void RegisterQchemgrph()
{
    RegisterComponents(PackagePalettePage, {&TChemGraph::StaticClassInfo()});
}

}  // namespace orv::clx
