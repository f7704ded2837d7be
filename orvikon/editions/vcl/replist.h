// The VCL edition of the report list: the core with the VCL edition's widget set; the
// navigation keys and Enter select rows.
#pragma once

#include "orvikon/backends/vcl/host.h"
#include "orvikon/controls/replist.h"
#include "orvikon/framework/edition.h"

namespace orv::vcl {

// What the VCL edition publishes beyond the common set: the 3-D look, docking, the text
// direction and the drag settings the CLX edition lacks.
struct TReportListVclProperties {
    template <class C>
    static void Publish(TClassBuilder<C>& B)
    {
        TVclOnlyProperties::Publish(B);
        // clang-format off
        B.Property("BiDiMode", &C::BiDiMode, &C::SetBiDiMode, TBiDiModeNames).Default(bdLeftToRight)
            .Property("ParentBiDiMode", &C::ParentBiDiMode, &C::SetParentBiDiMode).Default(true)
            .Property("DragCursor", &C::DragCursor, &C::SetDragCursor).Default(crDrag)
            .Property("DragKind", &C::DragKind, &C::SetDragKind, TDragKindNames).Default(dkDrag)
            .Event("OnStartDrag", InheritedEvent<C>(&TControl::OnStartDrag));
        // clang-format on
    }
};

class TReportListView
    : public TEditionClass<TReportListView, TCustomReportListView, WidgetSet, edVcl, TReportListVclProperties> {
public:
    using TEditionClass::TEditionClass;
};

// Puts TReportListView on the palette page "ORV".
void RegisterReplist();

}  // namespace orv::vcl
