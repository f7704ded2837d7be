/*
 * Lists the CLX numeric edit field among the palette's components.
 */
#include "orvikon/editions/clx/qnumio.h"

#include "orvikon/framework/registry.h"

namespace orv::clx {

void RegisterQnumio()
{
    RegisterComponents(PackagePalettePage, {&TNumIO::StaticClassInfo()});
}

}  // namespace orv::clx
