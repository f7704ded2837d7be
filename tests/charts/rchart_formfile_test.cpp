// Form files of the chart in both editions: every published property set away from its
// default is written and read back unchanged, defaults are not written, loading scales and
// paints once, and the isometric range after loading does not depend on the file's order.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "orvikon/editions/clx/qforms.h"
#include "orvikon/editions/vcl/forms.h"
#include "orvikon/framework/formfile.h"

#include "tests/charts/rchart_testutil.h"

namespace orv::test {
namespace {

using C = TCustomRChart;

// Property texts other than the defaults, in an order the setters accept (the log flag
// after positive bounds, the places after the label kinds, the isometric rule last).
std::vector<std::pair<std::string, std::string>> NonDefaults(bool Vcl)
{
    std::vector<std::pair<std::string, std::string>> v = {
        {"AutoRedraw", "False"},
        {"LRim", "60"},
        {"RRim", "12"},
        {"TRim", "20"},
        {"BRim", "40"},
        {"ShadowWidth", "4"},
        {"ShadowStyle", "ssBox"},
        {"ShadowColor", "clMaroon"},
        {"ShadowBakColor", "clNavy"},
        {"ChartColor", "clYellow"},
        {"WindColor", "clAqua"},
        {"ClassicLayout", "False"},
        {"Caption", "Spectrum 'raw'"},
        {"TextFontStyle", "[fsBold, fsItalic]"},
        {"TextBkStyle", "tbSolid"},
        {"TextBkColor", "clLime"},
        {"TextAlignment", "taRightJustify"},
        {"MouseAction", "maZoomWindPos"},
        {"MouseCursorFixed", "True"},
        {"RangeLoX", "2.5"},
        {"RangeLoY", "-3"},
        {"RangeHiX", "250"},
        {"RangeHiY", "142.5"},  // -3 + 247.5 * 97 / 165: the isometric height
        {"MinRangeX", "0.001"},
        {"MinRangeY", "2e-05"},
        {"LogScaleX", "True"},
        {"XLabelType", "ftTime"},
        {"YLabelType", "ftUserText"},
        {"DecPlaceX", "-2"},
        {"DecPlaceY", "7"},
        {"MinTickX", "5"},
        {"MinTickY", "9"},
        {"ShortTicksX", "False"},
        {"ShortTicksY", "False"},
        {"ScaleColor", "clGreen"},
        {"ScaleInscriptX", "s&1"},
        {"ScaleInscriptY", "mV"},
        {"IdAbscissa", "time"},
        {"IdOrdinate", "voltage"},
        {"UserTickTextX", "a|b|c"},
        {"UserTickTextY", "low|high"},
        {"XAxisPos", "xapBoth"},
        {"YAxisPos", "yapRight"},
        {"GridStyle", "gsDotLines"},
        {"GridColor", "clGray"},
        {"GridDx", "-2"},
        {"GridDy", "0.25"},
        {"DataColor", "clRed"},
        {"FillColor", "clBlue"},
        {"PenStyle", "psDashDotDot"},
        {"LineWidth", "3"},
        {"ClassDefault", "17"},
        {"Align", "alClient"},
        {"Anchors", "[akRight, akBottom]"},
        {"DragMode", "dmAutomatic"},
        {"Visible", "False"},
        {"Isometric", "True"},
    };
    if (Vcl) {
        v.push_back({"DragCursor", "-16"});
        v.push_back({"DragKind", "dkDock"});
    }
    return v;
}

const char* const kEvents[] = {"OnZoomPan",
                               "OnDataRendered",
                               "OnScalesRendered",
                               "OnScaleTickDrawn",
                               "OnMouseMoveInChart",
                               "OnCrossHairMove",
                               "OnTextLabelMove"};

TMethodTable Methods()
{
    TMethodTable t;
    t.Add("ZoomPan", C::TZoomPanEvent([](TObject*) {}));
    t.Add("Rendered", C::TRenderEvent([](TObject*, TCanvas*&, int32_t, int32_t) {}));
    t.Add("Tick", C::TScaleTickDrawnEvent([](TObject*, TCanvas*&, TScaleType, double, int32_t, int32_t) {}));
    t.Add("MouseInChart", C::TMouseMoveInChartEvent([](TObject*, bool, TShiftState, double, double) {}));
    t.Add("CrossHair", C::TCrossHairMoveEvent([](TObject*, TCrossHair*) {}));
    t.Add("Label", C::TTextLabelMoveEvent([](TObject*, TTextLabel*) {}));
    return t;
}

const char* MethodOf(const std::string& Event)
{
    if (Event == "OnZoomPan") return "ZoomPan";
    if (Event == "OnDataRendered" || Event == "OnScalesRendered") return "Rendered";
    if (Event == "OnScaleTickDrawn") return "Tick";
    if (Event == "OnMouseMoveInChart") return "MouseInChart";
    if (Event == "OnCrossHairMove") return "CrossHair";
    return "Label";
}

class ChartFormFile : public ::testing::TestWithParam<TChartEdition> {
protected:
    bool Vcl() const { return GetParam() == ceVcl; }
    TEdition Edition() const { return Vcl() ? edVcl : edClx; }
    std::unique_ptr<TComponent> NewForm() const
    {
        if (Vcl()) return std::make_unique<vcl::TForm>(nullptr);
        EnsureApplication();
        return std::make_unique<clx::TForm>(nullptr);
    }
    template <class F>
    C& AddChart(TComponent& Form, const std::string& Name, F&& Set) const
    {
        C& c = Vcl() ? static_cast<C&>(MakeOwned<vcl::TRChart>(Form)) : MakeOwned<clx::TRChart>(Form);
        c.SetName(Name);
        Set(c);
        return c;
    }
};
INSTANTIATE_TEST_SUITE_P(Editions, ChartFormFile, ::testing::Values(ceVcl, ceClx), ChartEditionName);

TEST_P(ChartFormFile, EveryPropertyRoundTrips)
{
    const TMethodTable methods = Methods();
    std::unique_ptr<TComponent> form = NewForm();
    form->SetName("Main");
    C& owner = AddChart(*form, "Owner", [](C&) {});
    C& chart = AddChart(*form, "Chart1", [&](C& c) {
        for (const auto& [name, text] : NonDefaults(Vcl())) {
            const TPropInfo* p = c.ClassInfo().FindProperty(name);
            ASSERT_NE(p, nullptr) << name;
            SetPropText(c, *p, text, Edition());
        }
        c.SetUseDataOf(&owner);
        c.DTXFormat()->SetTimeFormat(tfAMPM);
        c.DTYFormat()->SetDateOrder(doYYMMDD);
        c.DTYFormat()->SetDateSeparator('/');
        for (const char* e : kEvents)
            ASSERT_TRUE(c.ClassInfo().FindProperty(e)->BindMethod(c, methods, MethodOf(e))) << e;
    });
    // The setters kept what the table asks.
    for (const auto& [name, text] : NonDefaults(Vcl()))
        EXPECT_EQ(GetPropText(chart, *chart.ClassInfo().FindProperty(name), Edition()), text) << name;

    const std::string written = WriteComponentText(*form, Edition());
    for (const auto& [name, text] : NonDefaults(Vcl()))
        EXPECT_NE(written.find("    " + name + " = "), std::string::npos) << name;
    EXPECT_NE(written.find("    UseDataOf = Owner\n"), std::string::npos);
    EXPECT_NE(written.find("    DTXFormat.TimeFormat = tfAMPM\n"), std::string::npos);
    for (const char* e : kEvents)
        EXPECT_NE(written.find("    " + std::string(e) + " = "), std::string::npos) << e;

    TFormReadOptions options;
    options.Methods = &methods;
    options.Edition = Edition();
    std::unique_ptr<TComponent> read = ReadComponentText(written, options);
    EXPECT_EQ(WriteComponentText(*read, Edition()), written);
    auto* back = dynamic_cast<C*>(read->FindComponent("Chart1"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->UseDataOf(), read->FindComponent("Owner"));
    EXPECT_EQ(back->DTXFormat()->TimeFormat(), tfAMPM);
    EXPECT_EQ(back->DTXFormat()->DateOrder(), doDDMMYY);
    EXPECT_EQ(back->DTYFormat()->DateOrder(), doYYMMDD);
    EXPECT_EQ(back->DTYFormat()->DateSeparator(), '/');
    for (const auto& [name, text] : NonDefaults(Vcl()))
        EXPECT_EQ(GetPropText(*back, *back->ClassInfo().FindProperty(name), Edition()), text) << name;
}

TEST_P(ChartFormFile, DefaultsAreNotWritten)
{
    std::unique_ptr<TComponent> form = NewForm();
    form->SetName("Main");
    AddChart(*form, "Chart1", [](C&) {});
    const std::string written = WriteComponentText(*form, Edition());
    for (const auto& [name, text] : NonDefaults(Vcl()))
        EXPECT_EQ(written.find("    " + name + " = "), std::string::npos) << name << "\n" << written;
}

// Loads Text (an object of class TRChart) into a counting chart of the test's edition.
TChartHolder Load(TChartEdition Edition, const std::string& Text)
{
    TChartHolder h = MakeChart(Edition);
    *h.Paints = 0;
    TFormReadOptions options;
    options.Edition = Edition == ceVcl ? edVcl : edClx;
    ReadComponentTextInto(*h.Chart, Text, options);
    return h;
}

TEST_P(ChartFormFile, LoadingScalesAndPaintsOnce)
{
    TChartHolder h = Load(GetParam(),
                          "object Chart1: TRChart\n"
                          "  Width = 400\n"
                          "  Height = 300\n"
                          "  LRim = 0\n"
                          "  RangeLoX = -1\n"
                          "  RangeHiX = 1\n"
                          "  RangeHiY = 5\n"
                          "  LogScaleY = True\n"
                          "  RangeLoY = 0.5\n"
                          "end\n");
    C& c = *h.Chart;
    EXPECT_EQ(*h.Paints, 1);
    // The log flag read before its low bound is kept: the loaded bounds allow it.
    EXPECT_TRUE(c.LogScaleY());
    int32_t x, y;
    c.R2M(1, 5, x, y);  // xR = 400 - 10, top = TRim
    EXPECT_EQ(x, 390);
    EXPECT_EQ(y, 16);
    // The history starts with the loaded range, not the constructor's.
    EXPECT_EQ(c.GetZoomStackEntry(0), (TRectDouble{-1, 5, 1, 0.5}));
    EXPECT_EQ(c.GetZoomStackEntry(-1), TRectDouble{});

    TChartHolder refused = Load(GetParam(),
                                "object Chart1: TRChart\n"
                                "  RangeLoX = -1\n"
                                "  LogScaleX = True\n"
                                "end\n");
    EXPECT_FALSE(refused.Chart->LogScaleX());
}

// A crosshair's change handler is the chart's: a form that names one for it leaves it in
// place, and a change still repaints the chart.
TEST_P(ChartFormFile, AFormCannotTakeOverTheChangeHandlerOfACrossHair)
{
    int called = 0;
    TMethodTable methods;
    methods.Add("PartChanged", TNotifyEvent([&](TObject*) { ++called; }));
    TChartHolder h = MakeChart(GetParam());
    TFormReadOptions options;
    options.Edition = Edition();
    options.Methods = &methods;
    try {
        ReadComponentTextInto(*h.Chart, "object Chart1: TRChart\n  CrossHair2.OnChange = PartChanged\nend\n", options);
    } catch (const std::exception&) {
        // Refusing the line is as good as ignoring it.
    }
    const int paints = *h.Paints;
    h.Chart->CrossHair(2)->SetColor(clRed);
    EXPECT_EQ(*h.Paints, paints + 1);
    EXPECT_EQ(called, 0);
}

TEST_P(ChartFormFile, TheMinimumSizeTakesTheLoadedRims)
{
    // Width and height come before the rims in a form file.
    TChartHolder small = Load(GetParam(),
                              "object Chart1: TRChart\n"
                              "  Width = 60\n"
                              "  Height = 30\n"
                              "  LRim = 5\n"
                              "  RRim = 5\n"
                              "  TRim = 5\n"
                              "  BRim = 5\n"
                              "end\n");
    EXPECT_EQ(small.Chart->Width(), 60);
    EXPECT_EQ(small.Chart->Height(), 30);
    EXPECT_EQ(small.Chart->DataBitmap().Width(), 51);
    TChartHolder raised = Load(GetParam(),
                               "object Chart1: TRChart\n"
                               "  Width = 60\n"
                               "  Height = 30\n"
                               "end\n");
    EXPECT_EQ(raised.Chart->Width(), 110);
    EXPECT_EQ(raised.Chart->Height(), 58);
    EXPECT_EQ(raised.Chart->DataBitmap().Width(), 51);
}

TEST_P(ChartFormFile, TheIsometricRangeDoesNotDependOnTheOrder)
{
    const char* const lines[] = {"  Isometric = True\n",
                                 "  RangeLoX = 1\n",
                                 "  RangeHiX = 4\n",
                                 "  RangeLoY = 2\n",
                                 "  RangeHiY = 100\n",
                                 "  TRim = 30\n"};
    const std::vector<std::vector<int>> orders = {{0, 1, 2, 3, 4, 5}, {5, 4, 3, 2, 1, 0}, {1, 4, 0, 5, 3, 2}};
    for (const std::vector<int>& order : orders) {
        std::string text = "object Chart1: TRChart\n";
        for (int i : order)
            text += lines[i];
        TChartHolder h = Load(GetParam(), text + "end\n");
        C& c = *h.Chart;
        // wA + 1 = 181, hA + 1 = 160 - 30 - 32 + 1 = 99 with square pixels.
        EXPECT_EQ(c.RangeLoX(), 1);
        EXPECT_EQ(c.RangeHiX(), 4);
        EXPECT_EQ(c.RangeLoY(), 2);
        EXPECT_EQ(c.RangeHiY(), 2 + 3 * 99.0L / 181.0L);
        EXPECT_EQ(*h.Paints, 1);
    }
}

// A log flag read before bounds that do not allow it refuses none of them: either order
// loads the same range, shown linear.
TEST_P(ChartFormFile, TheRangeDoesNotDependOnWhereTheLogFlagStands)
{
    const std::string bounds = "  RangeLoX = -1\n  RangeHiX = 3\n  RangeHiY = 4e-11\n";
    const std::string flags = "  LogScaleX = True\n  LogScaleY = True\n";
    for (const std::string& body : {bounds + flags, flags + bounds}) {
        TChartHolder h = Load(GetParam(), "object Chart1: TRChart\n" + body + "end\n");
        C& c = *h.Chart;
        EXPECT_FALSE(c.LogScaleX()) << body;
        EXPECT_FALSE(c.LogScaleY()) << body;
        EXPECT_EQ(c.RangeLoX(), -1) << body;
        EXPECT_EQ(c.RangeHiX(), 3) << body;
        // 4e-11 lies within the minimum range of 0: the low bound goes 1e-10 below it.
        EXPECT_EQ(c.RangeHiY(), 4e-11L) << body;
        EXPECT_EQ(c.RangeLoY(), 4e-11L - (long double)1e-10) << body;
    }
    // A minimum range read after the flag widens about the centre, -1e-11, as on a linear
    // axis, not up from the log floor.
    const std::string widened = "  RangeHiY = 4e-11\n  MinRangeY = 2e-10\n";
    for (const std::string& body : {widened + flags, flags + widened}) {
        TChartHolder h = Load(GetParam(), "object Chart1: TRChart\n" + body + "end\n");
        EXPECT_NEAR(double(h.Chart->RangeLoY()), -1.1e-10, 1e-24) << body;
        EXPECT_NEAR(double(h.Chart->RangeHiY()), 0.9e-10, 1e-24) << body;
    }
}

// An isometric height far below the last digit of the low Y bound would put both Y bounds
// on one value: the loaded Y range stays instead.
TEST_P(ChartFormFile, AnIsometricHeightLostInTheLowBoundKeepsTheLoadedRange)
{
    // H = 2e-10 x 113 / 181, about 1.25e-10; a step of the last digit of 1e10 is 2^-30.
    TChartHolder h = Load(GetParam(),
                          "object Chart1: TRChart\n"
                          "  RangeHiX = 2e-10\n"
                          "  RangeLoY = 1e10\n"
                          "  RangeHiY = 2e10\n"
                          "  Isometric = True\n"
                          "end\n");
    C& c = *h.Chart;
    EXPECT_EQ(c.RangeLoY(), 1e10L);
    EXPECT_EQ(c.RangeHiY(), 2e10L);
    // The Y bounds still map to the bottom and the top of the data area (rows 128 and 16).
    int32_t x, y;
    c.R2M(0, 1e10, x, y);
    EXPECT_EQ(y, 128);
    c.R2M(0, 2e10, x, y);
    EXPECT_EQ(y, 16);
}

}  // namespace
}  // namespace orv::test
