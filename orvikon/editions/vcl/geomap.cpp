/*
 * Passes the VCL map control's class info, not an instance, for registration.
 */
#include "orvikon/editions/vcl/geomap.h"

#include "orvikon/framework/registry.h"

namespace orv::vcl {

void RegisterGeomap()
{
    RegisterComponents(PackagePalettePage, {&TGeoMap::StaticClassInfo()});
}

}  // namespace orv::vcl
