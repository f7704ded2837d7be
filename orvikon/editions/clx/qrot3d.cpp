/*
 * Registers the CLX 3D point display as a palette component.
 */
#include "orvikon/editions/clx/qrot3d.h"

#include "orvikon/framework/registry.h"

namespace orv::clx {

void RegisterQrot3d()
{
    RegisterComponents(PackagePalettePage, {&TRot3D::StaticClassInfo()});
}

}  // namespace orv::clx
