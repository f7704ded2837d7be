/*
 * Makes the VCL surface plot a palette component through its class info.
 */
#include "orvikon/editions/vcl/plot3d.h"

#include "orvikon/framework/registry.h"

namespace orv::vcl {

void RegisterPlot3d()
{
    RegisterComponents(PackagePalettePage, {&TPlot3D::StaticClassInfo()});
}

}  // namespace orv::vcl
