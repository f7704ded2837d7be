// The CLX edition of the report list: the core with the CLX edition's widget set and system
// colours; its keys move the current row but select nothing (so AutoAdvance does nothing).
#pragma once

#include "orvikon/backends/clx/host.h"
#include "orvikon/controls/replist.h"
#include "orvikon/framework/edition.h"

namespace orv::clx {

class TReportListView : public TEditionClass<TReportListView, TCustomReportListView, WidgetSet, edClx> {
public:
    explicit TReportListView(TComponent* AOwner) : TEditionClass(AOwner)
    {
        InitEditionColors(clInactiveCaption, clBtnShadow);
    }

protected:
    bool KeysSelectRows() const override { return false; }
};

// Puts TReportListView on the palette page "ORV".
void RegisterQreplist();

}  // namespace orv::clx
