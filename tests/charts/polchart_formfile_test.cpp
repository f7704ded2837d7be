// Form files of the polar chart in both editions: every published property set away from
// its start value is written and read back, the crosshairs as nested objects, declared
// defaults are not written, and loading scales and paints once.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "orvikon/editions/clx/qforms.h"
#include "orvikon/editions/vcl/forms.h"
#include "orvikon/framework/formfile.h"

#include "tests/charts/polchart_testutil.h"

namespace orv::test {
namespace {

using C = TCustomPolChart;

// Property texts other than the start values, in an order the setters accept (the angle
// unit after the offset it limits).
std::vector<std::pair<std::string, std::string>> NonDefaults()
{
    // The texts must be spelled just as GetPropText gives them back, because the round trip
    // compares strings: sets with a comma and a space, numbers without trailing zeros. RangeLow
    // 2.5 lies above RangeHigh -1 on purpose as far as the checks go: both must come back as set,
    // without being swapped.
    return {
        {"Align", "alClient"},
        {"Visible", "False"},
        {"ShowHint", "True"},
        {"Anchors", "[akRight, akBottom]"},
        {"AutoRedraw", "False"},
        {"AngleOffset", "-1.5"},
        {"CenterX", "-17"},
        {"CenterY", "300"},
        {"ClassDefault", "17"},
        {"DecPlaceRad", "-1"},
        {"DecPlacePhi", "3"},
        {"GridColor", "clGray"},
        {"GridStyleAngular", "gsAngSolid"},
        {"GridStyleRadial", "gsRadBothMixed"},
        {"DataColor", "clRed"},
        {"PenStyle", "psDashDotDot"},
        {"ScaleColor", "clGreen"},
        {"FillColor", "clBlue"},
        {"ChartColor", "clYellow"},
        {"LineWidth", "3"},
        {"LabelModeAngular", "almMultiPi"},
        {"LabelModeRadial", "rlmVertRight"},
        {"RangeLow", "2.5"},
        {"RangeHigh", "-1"},
        {"AngleBtwRays", "45"},
        {"MagFactor", "2.5"},
        {"MouseAction", "maDragLabel"},
        {"RotationDir", "rdCounterCW"},
        {"ShadowWidth", "4"},
        {"ShadowStyle", "ssBox"},
        {"ShadowColor", "clMaroon"},
        {"ShadowBakColor", "clNavy"},
        {"TextFontStyle", "[fsBold, fsItalic]"},
        {"TextBkStyle", "tbSolid"},
        {"TextBkColor", "clLime"},
        {"TextAlignment", "taRightJustify"},
        {"UseDegrees", "False"},
    };
}

// Published with a declared default: written only when they differ from it.
const char* const kWithDefaults[] = {"Align",
                                     "Visible",
                                     "Anchors",
                                     "DecPlaceRad",
                                     "DecPlacePhi",
                                     "GridColor",
                                     "DataColor",
                                     "PenStyle",
                                     "ScaleColor",
                                     "FillColor",
                                     "ChartColor",
                                     "LineWidth",
                                     "ShadowWidth"};

// Runs parallel to the names in MethodOf: entry e here is bound to the handler MethodOf(e), whose
// signature has to fit, so both lists must keep the same order and length.
const char* const kEvents[] = {"OnMouseMoveInChart",
                               "OnZoomPan",
                               "OnBeforeDrawScaleLabel",
                               "OnDataRendered",
                               "OnCrossHairMove",
                               "OnTextLabelMove"};

// Supplies the handlers that events can be bound to by name. The same table serves BindMethod and
// later the form reader. The handlers do nothing, since the tests check the binding and never fire
// the events.
TMethodTable Methods()
{
    TMethodTable t;
    // Each lambda is wrapped in the event type of its property, so that the table entry carries
    // the signature and not just a bare closure type.
    t.Add("MouseInChart", C::TpcMouseMoveInChartEvent([](TObject*, bool, TShiftState, double, double) {}));
    t.Add("ZoomPan", C::TpcZoomPanEvent([](TObject*) {}));
    t.Add("Label",
          C::TpcBeforeDrawScaleLabelEvent([](TObject*, TCanvas*&, C::TpcScaleKind, std::string&, int32_t, int32_t) {}));
    t.Add("Rendered", C::TpcRenderEvent([](TObject*, TCanvas*&, int32_t, int32_t) {}));
    t.Add("CrossHair", C::TpcCrossHairMoveEvent([](TObject*, TpcCrossHair*) {}));
    t.Add("TextLabel", C::TpcTextLabelMoveEvent([](TObject*, TpcTextLabel*) {}));
    return t;
}

// The index is not checked: it must lie between 0 and 5, in the order of kEvents.
const char* MethodOf(int Index)
{
    static const char* const names[] = {"MouseInChart", "ZoomPan", "Label", "Rendered", "CrossHair", "TextLabel"};
    return names[Index];
}

// Runs each test once per edition. The helpers hide which form, chart class and edition value
// belong to the parameter, so the test bodies can work through TComponent and the common chart
// base.
class PolChartFormFile : public ::testing::TestWithParam<TPolEdition> {
protected:
    bool Vcl() const { return GetParam() == peVcl; }
    // The chart helpers and the form file functions use two different edition types; this maps the
    // first to the second.
    TEdition Edition() const { return Vcl() ? edVcl : edClx; }
    // The caller owns the form. For CLX the application has to exist before the form is built, so
    // the order of the two statements in that branch matters.
    std::unique_ptr<TComponent> NewForm() const
    {
        if (Vcl()) return std::make_unique<vcl::TForm>(nullptr);
        EnsureApplication();
        return std::make_unique<clx::TForm>(nullptr);
    }
    // The chart is made with the form as its owner, so the reference is good only while the form
    // lives. The name is what FindComponent looks for after reading.
    C& AddChart(TComponent& Form, const std::string& Name) const
    {
        // The cast gives both arms of the conditional the common base type; the two edition
        // classes would otherwise have no type in common.
        C& c = Vcl() ? static_cast<C&>(MakeOwned<vcl::TPolChart>(Form)) : MakeOwned<clx::TPolChart>(Form);
        c.SetName(Name);
        return c;
    }
};
INSTANTIATE_TEST_SUITE_P(Editions, PolChartFormFile, ::testing::Values(peVcl, peClx), PolEditionName);

TEST_P(PolChartFormFile, EveryPropertyRoundTrips)
{
    const TMethodTable methods = Methods();
    std::unique_ptr<TComponent> form = NewForm();
    form->SetName("Main");
    C& chart = AddChart(*form, "Polar1");
    // Properties are found by name in the class information, so a property that is no longer
    // published stops the test here with its name.
    for (const auto& [name, text] : NonDefaults()) {
        const TPropInfo* p = chart.ClassInfo().FindProperty(name);
        ASSERT_NE(p, nullptr) << name;
        SetPropText(chart, *p, text, Edition());
    }
    // Just the third crosshair is changed. The first keeps its start state, which shows at the end
    // whether values went to the wrong nested object.
    TpcCrossHair& ch = *chart.CrossHair(3);
    ch.SetPosition(0.5, 120);
    ch.SetColor(clRed);
    ch.SetMode(C::chPolar);
    ch.SetLineType(psDot);
    ch.SetLineWid(2);
    // The bound of 6 is the length of kEvents and of the names in MethodOf; a new event needs all
    // three changed together.
    for (int e = 0; e < 6; ++e)
        ASSERT_TRUE(chart.ClassInfo().FindProperty(kEvents[e])->BindMethod(chart, methods, MethodOf(e))) << e;
    // A second pass, made once everything is set, catches a setter that alters a property set
    // before it. UseDegrees comes last, for example, and must leave AngleOffset at -1.5.
    for (const auto& [name, text] : NonDefaults())
        EXPECT_EQ(GetPropText(chart, *chart.ClassInfo().FindProperty(name), Edition()), text) << name;

    // The chart's properties stand four spaces deep, inside the form's object. The leading spaces
    // keep a longer name with the same ending, or a property of the form itself, from matching,
    // and the line end keeps "LineWidth = 3" from matching a value such as 30.
    const std::string written = WriteComponentText(*form, Edition());
    for (const auto& [name, text] : NonDefaults())
        EXPECT_NE(written.find("    " + name + " = " + text + "\n"), std::string::npos) << name << "\n" << written;
    // Nested objects are written as dotted names under the chart, not as blocks of their own.
    EXPECT_NE(written.find("    CrossHair3.Mode = chPolar\n"), std::string::npos) << written;
    EXPECT_NE(written.find("    CrossHair3.PosPhi = 120\n"), std::string::npos) << written;
    // Here the presence of the event line is enough; the comparison of the two written texts below
    // covers the handler name.
    for (const char* e : kEvents)
        EXPECT_NE(written.find("    " + std::string(e) + " = "), std::string::npos) << e;
    // The resize events are looked up but not bound, so they add nothing to the written text.
    if (Vcl()) {
        EXPECT_NE(chart.ClassInfo().FindProperty("OnCanResize"), nullptr);
        EXPECT_NE(chart.ClassInfo().FindProperty("OnResize"), nullptr);
    } else {
        EXPECT_EQ(chart.ClassInfo().FindProperty("OnCanResize"), nullptr);
    }

    // The options hold a pointer to the table, so it must outlive the read. The reader needs it to
    // turn handler names back into events.
    TFormReadOptions options;
    options.Methods = &methods;
    options.Edition = Edition();
    std::unique_ptr<TComponent> read = ReadComponentText(written, options);
    // Writing the new form again must give the same text to the last character. This also covers
    // the events, which have no check of their own on the chart read back.
    EXPECT_EQ(WriteComponentText(*read, Edition()), written);
    // The chart is reached through the common base, since the reader creates the class of the
    // edition given in the options.
    auto* back = dynamic_cast<C*>(read->FindComponent("Polar1"));
    ASSERT_NE(back, nullptr);
    for (const auto& [name, text] : NonDefaults())
        EXPECT_EQ(GetPropText(*back, *back->ClassInfo().FindProperty(name), Edition()), text) << name;
    const TpcCrossHair& bch = *back->CrossHair(3);
    EXPECT_EQ(bch.PosRad(), 0.5);
    EXPECT_EQ(bch.PosPhi(), 120);
    EXPECT_EQ(bch.Color(), clRed);
    EXPECT_EQ(bch.Mode(), C::chPolar);
    EXPECT_EQ(bch.LineType(), psDot);
    EXPECT_EQ(bch.LineWid(), 2);
    // An untouched crosshair must still be off after loading.
    EXPECT_EQ(back->CrossHair(1)->Mode(), C::chOff);
}

// The published properties and events beyond the graphic control's, in their order; the
// VCL edition adds its two resize events.
std::vector<std::string> OwnPublished(const TClassInfo& Info)
{
    // A name is dropped if TGraphicControl publishes it too, so the expected list holds just what
    // the chart adds. The order of Properties() is kept.
    std::vector<std::string> names;
    for (const TPropInfo* p : Info.Properties())
        if (TGraphicControl::StaticClassInfo().FindProperty(p->Name) == nullptr) names.push_back(p->Name);
    return names;
}

TEST_P(PolChartFormFile, PublishedSetInOrder)
{
    // The vectors are compared whole, so a missing, extra, repeated or moved name fails. A new
    // published property has to be entered here at its place.
    std::vector<std::string> expected = {
        "Font",
        "Align",
        "Visible",
        "ShowHint",
        "PopupMenu",
        "Anchors",
        "Constraints",
        "AutoRedraw",
        "AngleOffset",
        "CenterX",
        "CenterY",
        "ClassDefault",
        "DecPlaceRad",
        "DecPlacePhi",
        "GridColor",
        "GridStyleAngular",
        "GridStyleRadial",
        "DataColor",
        "PenStyle",
        "ScaleColor",
        "FillColor",
        "ChartColor",
        "LineWidth",
        "LabelModeAngular",
        "LabelModeRadial",
        "CrossHair1",
        "CrossHair2",
        "CrossHair3",
        "CrossHair4",
        "RangeLow",
        "RangeHigh",
        "AngleBtwRays",
        "MagFactor",
        "MouseAction",
        "RotationDir",
        "ShadowWidth",
        "ShadowStyle",
        "ShadowColor",
        "ShadowBakColor",
        "TextFontStyle",
        "TextBkStyle",
        "TextBkColor",
        "TextAlignment",
        "UseDegrees",
        "OnClick",
        "OnDblClick",
        "OnMouseMove",
        "OnMouseDown",
        "OnMouseUp",
        "OnMouseMoveInChart",
        "OnZoomPan",
        "OnBeforeDrawScaleLabel",
        "OnDataRendered",
        "OnCrossHairMove",
        "OnTextLabelMove",
    };
    if (Vcl()) {
        expected.push_back("OnCanResize");
        expected.push_back("OnResize");
    }
    // The static class information is enough, so no form or chart is created. Both edition classes
    // carry the same published name, which lets one form text name either of them.
    const TClassInfo& info = Vcl() ? vcl::TPolChart::StaticClassInfo() : clx::TPolChart::StaticClassInfo();
    EXPECT_EQ(info.Name(), "TPolChart");
    EXPECT_EQ(OwnPublished(info), expected);
}

TEST_P(PolChartFormFile, DeclaredDefaultsAreNotWritten)
{
    std::unique_ptr<TComponent> form = NewForm();
    form->SetName("Main");
    AddChart(*form, "Polar1");
    const std::string written = WriteComponentText(*form, Edition());
    // The search stops after the equals sign, so a line with any value fails, not just one with
    // the default.
    for (const char* name : kWithDefaults)
        EXPECT_EQ(written.find("    " + std::string(name) + " = "), std::string::npos) << name << "\n" << written;
    // Without a declared default the start values are written.
    EXPECT_NE(written.find("    RangeHigh = 1\n"), std::string::npos) << written;
    EXPECT_NE(written.find("    AngleBtwRays = 30\n"), std::string::npos) << written;
    EXPECT_NE(written.find("    UseDegrees = True\n"), std::string::npos) << written;
    // The edition's system colours are written by name and read back.
    const char* shadow = Vcl() ? "    ShadowColor = clGrayText\n" : "    ShadowColor = clLight\n";
    EXPECT_NE(written.find(shadow), std::string::npos) << written;
    // No method table is given, because no event was bound and the text holds no handler names.
    TFormReadOptions options;
    options.Edition = Edition();
    std::unique_ptr<TComponent> read = ReadComponentText(written, options);
    EXPECT_EQ(WriteComponentText(*read, Edition()), written);
}

TEST_P(PolChartFormFile, LoadingScalesAndPaintsOnce)
{
    // The paint counter is set to zero after the chart is made, so that paints during its creation
    // do not count.
    TPolHolder h = MakePolChart(GetParam());
    *h.Paints = 0;
    TFormReadOptions options;
    options.Edition = Edition();
    // The text is read into the existing chart instead of creating a new one, which keeps the
    // paint counter attached. Size, centre, range and magnification all affect the scale, yet
    // together they may cause just one paint.
    ReadComponentTextInto(*h.Chart,
                          "object Polar1: TPolChart\n"
                          "  Width = 400\n"
                          "  Height = 300\n"
                          "  CenterX = 200\n"
                          "  CenterY = 150\n"
                          "  RangeLow = 0\n"
                          "  RangeHigh = 3\n"
                          "  MagFactor = 2\n"
                          "end\n",
                          options);
    EXPECT_EQ(*h.Paints, 1);
    // The height 300, here the shorter side, times MagFactor 2 is 600; divided by the range of 3
    // and then halved, it gives 100 pixels per unit.
    EXPECT_EQ(h.Chart->ScaleX(), 100);  // 300 x 2 / 3 / 2
    int32_t x, y;
    // Radius 1 at angle 0 lies 100 pixels to the right of the centre: x is 200 + 100 = 300, and y
    // stays at 150.
    h.Chart->R2M(1, 0, x, y);
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 150);
}

}  // namespace
}  // namespace orv::test
