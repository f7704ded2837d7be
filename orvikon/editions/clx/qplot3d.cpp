/*
 * Makes the CLX surface plot a palette component through its class info.
 */
#include "orvikon/editions/clx/qplot3d.h"

#include "orvikon/framework/registry.h"

namespace orv::clx {

void RegisterQplot3d()
{
    RegisterComponents(PackagePalettePage, {&TPlot3D::StaticClassInfo()});
}

}  // namespace orv::clx
