/*
 * Lists the VCL numeric edit field among the palette's components.
 */
#include "orvikon/editions/vcl/numio.h"

#include "orvikon/framework/registry.h"

namespace orv::vcl {

void RegisterNumio()
{
    RegisterComponents(PackagePalettePage, {&TNumIO::StaticClassInfo()});
}

}  // namespace orv::vcl
