/*
 * Offers the CLX colour selector to the palette through its class info.
 */
#include "orvikon/editions/clx/qcolsel.h"

#include "orvikon/framework/registry.h"

namespace orv::clx {

void RegisterQcolsel()
{
    RegisterComponents(PackagePalettePage, {&TColSel::StaticClassInfo()});
}

}  // namespace orv::clx
