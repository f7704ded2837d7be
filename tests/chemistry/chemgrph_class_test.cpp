// The structure display's published property set in each edition, its palette entry, the
// colour scheme's frame colours per edition and the form-file round trip.
#include "orvikon/editions/vcl/chemgrph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "orvikon/editions/clx/qchemgrph.h"
#include "orvikon/editions/clx/qforms.h"
#include "orvikon/editions/vcl/forms.h"
#include "orvikon/framework/formfile.h"
#include "orvikon/framework/registry.h"

#include "tests/control_editions_testutil.h"
#include "tests/qt_testutil.h"

namespace orv {
namespace {

// One table of rows is checked against the class info found under the same name in both editions,
// so a property that is missing or of another kind in one of them fails under its own name. The
// check runs one way: a published property without a row goes unnoticed, apart from the two names
// tested for absence.
TEST(ChemGraphClass, EachEditionPublishesTheSameSet)
{
    struct TRow {
        const char* Name;
        TPropKind Kind;
        // Compared only with whether OrdDefault holds a value; a default that changes from one
        // value to another still passes.
        bool HasDefault;
    };
    // The display's own properties declare no default, so all of them are stored.
    const TRow rows[] = {
        {"ColorBkg", pkColor, false},
        {"ColorScheme", pkEnumeration, false},
        {"ColorStructure", pkColor, false},
        {"DisplayMode", pkEnumeration, false},
        {"FrameStyle", pkEnumeration, false},
        {"MaxBondLeng", pkInteger, false},
        {"Align", pkEnumeration, true},
        {"Font", pkClass, false},
        {"ParentFont", pkBoolean, true},
        {"ParentShowHint", pkBoolean, true},
        {"PopupMenu", pkComponent, false},
        {"ShowHint", pkBoolean, false},
        {"Visible", pkBoolean, true},
        {"OnClick", pkMethod, false},
        {"OnDblClick", pkMethod, false},
        {"OnMouseDown", pkMethod, false},
        {"OnMouseMove", pkMethod, false},
        {"OnMouseUp", pkMethod, false},
        {"OnMoveOverStruct", pkMethod, false},
        {"Left", pkInteger, false},
        {"Hint", pkString, false},
    };
    for (TEdition edition : {edVcl, edClx}) {
        const TClassInfo* info = FindClass("TChemGraph", edition);
        // Fatal, since info is dereferenced right below; a failure also ends the test before the
        // next edition is tried.
        ASSERT_NE(info, nullptr);
        // Both editions answer to the name TChemGraph, so this shows that the edition argument
        // picked the right one.
        EXPECT_EQ(info->Edition(), edition);
        for (const TRow& r : rows) {
            const TPropInfo* p = info->FindProperty(r.Name);
            ASSERT_NE(p, nullptr) << r.Name;
            EXPECT_EQ(p->Kind, r.Kind) << r.Name;
            EXPECT_EQ(p->OrdDefault.has_value(), r.HasDefault) << r.Name;
        }
        // The atom table is reached in code through Structure(), and the background goes by
        // ColorBkg; neither may be published under these names.
        EXPECT_EQ(info->FindProperty("Structure"), nullptr);
        EXPECT_EQ(info->FindProperty("Color"), nullptr);
    }
    // The page is asked for without an edition, so one list must hold both classes. They share a
    // name, hence the comparison by class info address.
    const std::vector<const TClassInfo*> page = PaletteClasses(PackagePalettePage);
    EXPECT_NE(std::find(page.begin(), page.end(), &vcl::TChemGraph::StaticClassInfo()), page.end());
    EXPECT_NE(std::find(page.begin(), page.end(), &clx::TChemGraph::StaticClassInfo()), page.end());
}

using Editions = orvtest::TControlEditions<TCustomChemGraph, vcl::TChemGraph, clx::TChemGraph>;

class ChemGraphScheme : public testing::TestWithParam<orvtest::TControlEdition> {};
INSTANTIATE_TEST_SUITE_P(, ChemGraphScheme, testing::ValuesIn(orvtest::ControlEditions()), orvtest::ControlEditionName);

// The system scheme takes the edition's button shadow and highlight: VCL $80000010 and
// $80000014, CLX -5 and -99, resolved by the edition's own colour table.
TEST_P(ChemGraphScheme, SystemSchemeUsesTheEditionsButtonColours)
{
    const bool vcl = GetParam().Edition == edVcl;
    const TColor shadow = vcl ? TColor(0x80000010) : TColor(-5);
    const TColor highlight = vcl ? TColor(0x80000014) : TColor(-99);
    orvtest::TPlaced<TCustomChemGraph> g = Editions::Place(GetParam(), 60, 40);
    // Yellow is neither the grey nor the white expected under csBWG below, so a frame pixel
    // showing only the background would fail there. FrameStyle stays at its default, fsRaised,
    // which the check of pixel (1, 1) relies on.
    g->SetColorBkg(clYellow);
    g->SetColorScheme(csSystem);
    auto shot = orvtest::Snapshot(*g);
    const TWidgetSet& ws = g->WidgetSet();
    EXPECT_EQ(shot->Canvas().Pixel(0, 0), ws.ColorToRGB(shadow));     // the outline
    EXPECT_EQ(shot->Canvas().Pixel(1, 1), ws.ColorToRGB(highlight));  // raised: upper left
    g->SetColorScheme(csBWG);
    shot = orvtest::Snapshot(*g);
    // Fixed RGB values, not passed through ColorToRGB: under csBWG both editions must give the
    // same frame.
    EXPECT_EQ(shot->Canvas().Pixel(0, 0), TColor(0x808080));
    EXPECT_EQ(shot->Canvas().Pixel(1, 1), TColor(0xFFFFFF));
}

// Writes a form with a changed display to text, reads it back and writes it again, then writes a
// second form with an untouched display. The background line is a parameter because its default
// colour has a different name in each edition.
template <class Form, class Display>
void RoundTripInForm(TEdition Edition, const char* DefaultColorBkgLine)
{
    EnsureApplication();
    Form form(nullptr);
    form.SetName("Form1");
    auto& g = MakeOwned<Display>(form);
    // FindComponent looks the display up by this name after reading.
    g.SetName("Struct1");
    g.SetParent(&form);
    // Each value set from here on differs from the default listed further down, so a property lost
    // in reading would show up as its default. The -4 also checks that a negative length keeps its
    // sign.
    g.SetColorBkg(clAqua);
    g.SetColorScheme(csSystem);
    g.SetColorStructure(clNavy);
    g.SetDisplayMode(dmNumbers);
    g.SetFrameStyle(fsEngraved);
    g.SetMaxBondLeng(-4);
    const std::string text = WriteComponentText(form);
    for (const char* line : {"ColorBkg = clAqua",
                             "ColorScheme = csSystem",
                             "ColorStructure = clNavy",
                             "DisplayMode = dmNumbers",
                             "FrameStyle = fsEngraved",
                             "MaxBondLeng = -4"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;

    // The shared class name cannot tell the editions apart, so the reader is given the edition; a
    // display of the other one would fail the cast below.
    std::unique_ptr<TComponent> read = orvtest::ReadInEdition(text, Edition);
    auto* loaded = dynamic_cast<Display*>(read->FindComponent("Struct1"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->ColorBkg(), clAqua);
    EXPECT_EQ(loaded->ColorScheme(), csSystem);
    EXPECT_EQ(loaded->ColorStructure(), clNavy);
    EXPECT_EQ(loaded->DisplayMode(), dmNumbers);
    EXPECT_EQ(loaded->FrameStyle(), fsEngraved);
    EXPECT_EQ(loaded->MaxBondLeng(), -4);
    // Comparing the whole text also covers what the getters above leave out, such as position and
    // size.
    EXPECT_EQ(WriteComponentText(*read), text);

    // Even at their defaults, the display's own properties are stored.
    Form plain(nullptr);
    plain.SetName("Form2");
    // This display gets an owner but no parent, and is still expected in the written text.
    auto& fresh = MakeOwned<Display>(plain);
    fresh.SetName("Struct2");
    const std::string defaults = WriteComponentText(plain);
    // The default structure colour, $80, is written by its name, clMaroon.
    for (const char* line : {"ColorScheme = csBWG",
                             "ColorStructure = clMaroon",
                             "DisplayMode = dmSkeleton",
                             "FrameStyle = fsRaised",
                             "MaxBondLeng = 30",
                             "Width = 300",
                             "Height = 200",
                             DefaultColorBkgLine})
        EXPECT_NE(defaults.find(line), std::string::npos) << line << "\n" << defaults;
}

TEST(ChemGraphFile, RoundTripVcl)
{
    // The VCL default $8000000F is written as clBtnFace.
    RoundTripInForm<vcl::TForm, vcl::TChemGraph>(edVcl, "ColorBkg = clBtnFace");
}

TEST(ChemGraphFile, RoundTripClx)
{
    // The CLX default -2 is written as clButton.
    RoundTripInForm<clx::TForm, clx::TChemGraph>(edClx, "ColorBkg = clButton");
}

}  // namespace
}  // namespace orv
