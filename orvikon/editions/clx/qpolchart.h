// The CLX edition of the polar chart, a Qt widget: the core's properties with the edition's
// system colours as the initial shadow, shadow background and control colours.
#pragma once

#include "orvikon/backends/clx/host.h"
#include "orvikon/charts/polchart.h"
#include "orvikon/framework/edition.h"

namespace orv::clx {

class TPolChart : public TEditionClass<TPolChart, orv::TCustomPolChart, WidgetSet, edClx> {
public:
    explicit TPolChart(TComponent* AOwner) : TEditionClass(AOwner) { InitSystemColors(clLight, clButton, clButton); }
};

// Puts TPolChart on the palette page "ORV".
void RegisterQpolchart();

}  // namespace orv::clx
