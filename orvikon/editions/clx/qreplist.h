// The CLX edition of the report list: the core with the CLX edition's widget set and system
// colours; its keys move the current row but select nothing (so AutoAdvance does nothing).
#pragma once

#include "orvikon/backends/clx/host.h"
#include "orvikon/controls/replist.h"
#include "orvikon/framework/edition.h"

namespace orv::clx {

// The CLX grid's own colour defaults: its window and button colours.
struct TReportListClxProperties {
    template <class C>
    static void Publish(TClassBuilder<C>& B)
    {
        // clang-format off
        B.Color("Color", &C::Color, &C::SetColor).Default(clWindow)
            .Color("FixedColor", &C::FixedColor, &C::SetFixedColor).Default(clBtnFace);
        // clang-format on
    }
};

class TReportListView
    : public TEditionClass<TReportListView, TCustomReportListView, WidgetSet, edClx, TReportListClxProperties> {
public:
    explicit TReportListView(TComponent* AOwner) : TEditionClass(AOwner)
    {
        InitEditionColors(clInactiveCaption, clBtnShadow);
        SetColor(clWindow);
        SetFixedColor(clBtnFace);
    }

protected:
    bool KeysSelectRows() const override { return false; }
};

// Puts TReportListView on the palette page "ORV".
void RegisterQreplist();

}  // namespace orv::clx
