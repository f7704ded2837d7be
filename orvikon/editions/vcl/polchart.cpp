/*
 * Adds the VCL polar chart's class info to the registered palette components.
 */
#include "orvikon/editions/vcl/polchart.h"

#include "orvikon/framework/registry.h"

namespace orv::vcl {

void RegisterPolchart()
{
    RegisterComponents(PackagePalettePage, {&TPolChart::StaticClassInfo()});
}

}  // namespace orv::vcl
