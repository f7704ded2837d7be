// A chart of the VCL edition that opens the scale painters and the grid to the tests.
#pragma once

#include <string>

#include "tests/charts/rchart_testutil.h"

namespace orv::test {

class TScaleChart : public vcl::TRChart {
public:
    TScaleChart() : vcl::TRChart(nullptr) { SetAutoRedraw(false); }
    using TCustomRChart::ClearTickPositions;
    using TCustomRChart::DrawBottomXScale;
    using TCustomRChart::DrawGrid;
    using TCustomRChart::DrawTopXScale;
    using TCustomRChart::ShowYaxInternal;

    // The left (or right) Y scale from the chart's Y settings, as the chart's picture
    // passes them; the title is the ordinate's unless given.
    void DrawYScale(TCanvas*& Canvas, bool Left, int32_t TitleX = 0, int32_t TitleY = 0,
                    const std::string* Title = nullptr)
    {
        const int32_t axis = Left ? LRim() : Width() - RRim() - ShadowWidth();
        ShowYaxInternal(Canvas,
                        axis,
                        RangeLoY(),
                        RangeHiY(),
                        MinTickY(),
                        DecPlaceY(),
                        YLabelType(),
                        LogScaleY(),
                        ScaleInscriptY(),
                        UserTickTextY(),
                        Title != nullptr ? *Title : IdOrdinate(),
                        true,
                        Left,
                        TitleX,
                        TitleY);
    }
};

}  // namespace orv::test
