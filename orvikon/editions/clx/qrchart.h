// The CLX edition of the 2D chart, a Qt widget: the core's properties with the edition's
// system colours as the initial shadow, shadow background and control colours.
#pragma once

#include "orvikon/backends/clx/host.h"
#include "orvikon/charts/rchart.h"
#include "orvikon/framework/edition.h"

namespace orv::clx {

struct TRChartClxProperties {
    template <class C>
    static void Publish(TClassBuilder<C>& B)
    {
        // clang-format off
        B.Color("ShadowBakColor", &C::ShadowBakColor, &C::SetShadowBakColor).Default(clButton)
            .Color("ShadowColor", &C::ShadowColor, &C::SetShadowColor).Default(clLight)
            .Color("WindColor", &C::WindColor, &C::SetWindColor).Default(clButton);
        // clang-format on
    }
};

class TRChart : public TEditionClass<TRChart, orv::TCustomRChart, WidgetSet, edClx, TRChartClxProperties> {
public:
    explicit TRChart(TComponent* AOwner) : TEditionClass(AOwner) { InitSystemColors(clLight, clButton, clButton); }
};

}  // namespace orv::clx
