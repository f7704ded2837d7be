// The VCL edition of the 2D chart: the core's properties and the drag cursor, drag kind
// and resize events only this edition publishes, the custom mouse cursors it loads, and its
// metafile and printer exports.
#pragma once

#include <array>
#include <string_view>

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
    // Fills the screen's cursor slots 1 to 4 with the chart's mouse cursors.
    explicit TRChart(TComponent* AOwner) : TEditionClass(AOwner) { LoadMouseCursors(); }

    using TCustomRChart::CopyToOpenPrinter;
    using TCustomRChart::CopyToOpenPrinterHiRes;
    using TCustomRChart::CopyToWMF;
    using TCustomRChart::PrintIt;
    using TCustomRChart::PrintItHiRes;
    using TCustomRChart::StretchBitmapToPrinter;

private:
    static void LoadMouseCursors()
    {
        static constexpr std::array<std::string_view, 4> kSlots = {"CURHAND", "CURZOOMW", "CURZOOMD", "CURZOOMP"};
        TScreen* screen = ScreenInstance();
        if (screen == nullptr) return;
        for (size_t i = 0; i < kSlots.size(); ++i) {
            TCursorImage image;
            if (LoadCursorResource(kSlots[i], image)) screen->SetCursors(static_cast<TCursor>(i + 1), image);
        }
    }
};

}  // namespace orv::vcl
