/*
 * Offers the VCL colour selector to the palette by class info.
 */
#include "orvikon/editions/vcl/colsel.h"

#include "orvikon/framework/registry.h"

namespace orv::vcl {

void RegisterColsel()
{
    RegisterComponents(PackagePalettePage, {&TColSel::StaticClassInfo()});
}

}  // namespace orv::vcl
