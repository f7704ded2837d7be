/*
 * Hands the report list's class description to the registry for the palette page.
 */
#include "orvikon/editions/vcl/replist.h"

#include "orvikon/framework/registry.h"

namespace orv::vcl {

void RegisterReplist()
{
    RegisterComponents(PackagePalettePage, {&TReportListView::StaticClassInfo()});
}

}  // namespace orv::vcl
