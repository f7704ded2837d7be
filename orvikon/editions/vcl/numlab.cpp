/*
 * Registers the VCL numeric label by passing its static class info.
 */
#include "orvikon/editions/vcl/numlab.h"

#include "orvikon/framework/registry.h"

namespace orv::vcl {

void RegisterNumlab()
{
    RegisterComponents(PackagePalettePage, {&TNumLab::StaticClassInfo()});
}

}  // namespace orv::vcl
