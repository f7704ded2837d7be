/*
 * Connects the CLX gradient fill to the palette by its class info.
 */
#include "orvikon/editions/clx/qgradfl.h"

#include "orvikon/framework/registry.h"

namespace orv::clx {

void RegisterQgradfl()
{
    RegisterComponents(PackagePalettePage, {&TGradFill::StaticClassInfo()});
}

}  // namespace orv::clx
