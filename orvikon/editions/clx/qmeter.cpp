/*
 * Registers the CLX meter class as a component for the palette.
 */
#include "orvikon/editions/clx/qmeter.h"

#include "orvikon/framework/registry.h"

namespace orv::clx {

void RegisterQmeter()
{
    RegisterComponents(PackagePalettePage, {&TMeter::StaticClassInfo()});
}

}  // namespace orv::clx
