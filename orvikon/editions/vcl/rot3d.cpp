/*
 * Registers the 3D point display's class info for the component palette.
 */
#include "orvikon/editions/vcl/rot3d.h"

#include "orvikon/framework/registry.h"

namespace orv::vcl {

void RegisterRot3d()
{
    RegisterComponents(PackagePalettePage, {&TRot3D::StaticClassInfo()});
}

}  // namespace orv::vcl
