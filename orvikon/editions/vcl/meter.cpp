/*
 * Registers the VCL meter class as a component for the palette.
 */
#include "orvikon/editions/vcl/meter.h"

#include "orvikon/framework/registry.h"

namespace orv::vcl {

void RegisterMeter()
{
    RegisterComponents(PackagePalettePage, {&TMeter::StaticClassInfo()});
}

}  // namespace orv::vcl
