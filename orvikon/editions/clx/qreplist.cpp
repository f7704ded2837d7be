/*
 * Submits the CLX report list's class info for the component palette.
 */
#include "orvikon/editions/clx/qreplist.h"

#include "orvikon/framework/registry.h"

namespace orv::clx {

void RegisterQreplist()
{
    RegisterComponents(PackagePalettePage, {&TReportListView::StaticClassInfo()});
}

}  // namespace orv::clx
