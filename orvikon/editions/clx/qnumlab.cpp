/*
 * Registers the CLX numeric label by passing its static class info.
 */
#include "orvikon/editions/clx/qnumlab.h"

#include "orvikon/framework/registry.h"

namespace orv::clx {

void RegisterQnumlab()
{
    RegisterComponents(PackagePalettePage, {&TNumLab::StaticClassInfo()});
}

}  // namespace orv::clx
