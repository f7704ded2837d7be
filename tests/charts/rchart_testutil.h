// Charts of either edition for the chart model's tests, counting the calls of Paint so that
// a test sees who repaints when.
#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "orvikon/editions/clx/qrchart.h"
#include "orvikon/editions/vcl/rchart.h"

#include "tests/qt_testutil.h"

namespace orv {
// Zoom entries compare field by field in the tests.
inline bool operator==(const TRectDouble& A, const TRectDouble& B)
{
    return A.left == B.left && A.top == B.top && A.right == B.right && A.bottom == B.bottom;
}
inline void PrintTo(const TRectDouble& R, std::ostream* Os)
{
    *Os << "{" << R.left << ", " << R.top << ", " << R.right << ", " << R.bottom << "}";
}
}  // namespace orv

namespace orv::test {

template <class Base>
class TCountingChart : public Base {
public:
    using Base::Base;
    int Paints = 0;

protected:
    // Calls while a form loads draw nothing and are not counted.
    void Paint() override
    {
        if (!this->ComponentState().Contains(csLoading)) ++Paints;
        Base::Paint();
    }
};

using TVclChart = TCountingChart<vcl::TRChart>;
using TClxChart = TCountingChart<clx::TRChart>;

// A chart of either edition behind the core's interface.
struct TChartHolder {
    std::unique_ptr<TCustomRChart> Chart;
    int* Paints = nullptr;
};

enum TChartEdition { ceVcl, ceClx };

inline std::string ChartEditionName(const ::testing::TestParamInfo<TChartEdition>& Info)
{
    return Info.param == ceVcl ? "Vcl" : "Clx";
}

inline TChartHolder MakeChart(TChartEdition Edition, TComponent* Owner = nullptr)
{
    TChartHolder h;
    if (Edition == ceVcl) {
        auto c = std::make_unique<TVclChart>(Owner);
        h.Paints = &c->Paints;
        h.Chart = std::move(c);
    } else {
        EnsureApplication();
        auto c = std::make_unique<TClxChart>(Owner);
        h.Paints = &c->Paints;
        h.Chart = std::move(c);
    }
    return h;
}

}  // namespace orv::test
