// Polar charts of either edition for the chart's tests, counting the calls of Paint (with
// the 2D chart tests' counting wrapper) so that a test sees who repaints when.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "orvikon/editions/clx/qpolchart.h"
#include "orvikon/editions/vcl/polchart.h"

#include "tests/charts/rchart_testutil.h"

namespace orv::test {

using TVclPolChart = TCountingChart<vcl::TPolChart>;
using TClxPolChart = TCountingChart<clx::TPolChart>;

// A chart of either edition behind the core's interface.
struct TPolHolder {
    std::unique_ptr<TCustomPolChart> Chart;
    int* Paints = nullptr;
};

using TPolEdition = TChartEdition;
inline constexpr TPolEdition peVcl = ceVcl;
inline constexpr TPolEdition peClx = ceClx;
inline std::string PolEditionName(const ::testing::TestParamInfo<TPolEdition>& Info)
{
    return ChartEditionName(Info);
}

// A picture's pixel as 0xRRGGBB, and a TColor (0xBBGGRR) in that order.
inline uint32_t PixelAt(const TBitmap& B, int32_t X, int32_t Y)
{
    return B.Surface().Row(Y)[X] & 0xFFFFFFu;
}
constexpr uint32_t Rgb(TColor C)
{
    return ((C & 0xFF) << 16) | (C & 0xFF00) | ((C >> 16) & 0xFF);
}

inline TPolHolder MakePolChart(TPolEdition Edition, TComponent* Owner = nullptr)
{
    TPolHolder h;
    if (Edition == ceVcl) {
        auto c = std::make_unique<TVclPolChart>(Owner);
        h.Paints = &c->Paints;
        h.Chart = std::move(c);
    } else {
        EnsureApplication();
        auto c = std::make_unique<TClxPolChart>(Owner);
        h.Paints = &c->Paints;
        h.Chart = std::move(c);
    }
    return h;
}

}  // namespace orv::test
