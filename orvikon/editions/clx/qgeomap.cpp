/*
 * Passes the CLX map control's class info, not an instance, for registration.
 */
#include "orvikon/editions/clx/qgeomap.h"

#include "orvikon/framework/registry.h"

namespace orv::clx {

void RegisterQgeomap()
{
    RegisterComponents(PackagePalettePage, {&TGeoMap::StaticClassInfo()});
}

}  // namespace orv::clx
