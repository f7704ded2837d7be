// The VCL edition of the report list: the core with the VCL edition's widget set; the
// navigation keys and Enter select rows.
#pragma once

#include "orvikon/backends/vcl/host.h"
#include "orvikon/controls/replist.h"
#include "orvikon/framework/edition.h"

namespace orv::vcl {

class TReportListView
    : public TEditionClass<TReportListView, TCustomReportListView, WidgetSet, edVcl, TVclOnlyProperties> {
public:
    using TEditionClass::TEditionClass;
};

// Puts TReportListView on the palette page "ORV".
void RegisterReplist();

}  // namespace orv::vcl
