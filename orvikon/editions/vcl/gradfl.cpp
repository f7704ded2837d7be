/*
 * Connects the VCL gradient fill to the palette by its class info.
 */
#include "orvikon/editions/vcl/gradfl.h"

#include "orvikon/framework/registry.h"

namespace orv::vcl {

void RegisterGradfl()
{
    RegisterComponents(PackagePalettePage, {&TGradFill::StaticClassInfo()});
}

}  // namespace orv::vcl
