/*
 * Adds the CLX polar chart's class info to the registered palette components.
 */
#include "orvikon/editions/clx/qpolchart.h"

#include "orvikon/framework/registry.h"

namespace orv::clx {

void RegisterQpolchart()
{
    RegisterComponents(PackagePalettePage, {&TPolChart::StaticClassInfo()});
}

}  // namespace orv::clx
