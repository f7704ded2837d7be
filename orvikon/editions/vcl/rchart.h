// The VCL edition of the 2D chart: the core's properties and the drag cursor, drag kind
// and resize events only this edition publishes, and its metafile and printer exports.
#pragma once

#include "orvikon/backends/vcl/host.h"
#include "orvikon/charts/rchart.h"
#include "orvikon/framework/edition.h"

namespace orv::vcl {

struct TRChartVclProperties {
    template <class C>
    static void Publish(TClassBuilder<C>& B)
    {
        // clang-format off
        B.Property("DragCursor", &C::DragCursor, &C::SetDragCursor).Default(crDrag)
            .Property("DragKind", &C::DragKind, &C::SetDragKind, TDragKindNames).Default(dkDrag)
            .Event("OnCanResize", InheritedEvent<C>(&TControl::OnCanResize))
            .Event("OnResize", InheritedEvent<C>(&TControl::OnResize));
        // clang-format on
    }
};

class TRChart : public TEditionClass<TRChart, orv::TCustomRChart, WidgetSet, edVcl, TRChartVclProperties> {
public:
    using TEditionClass::TEditionClass;

    using TCustomRChart::CopyToOpenPrinter;
    using TCustomRChart::CopyToOpenPrinterHiRes;
    using TCustomRChart::CopyToWMF;
    using TCustomRChart::PrintIt;
    using TCustomRChart::PrintItHiRes;
    using TCustomRChart::StretchBitmapToPrinter;
};

}  // namespace orv::vcl
