#include "orvikon/package/register.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "orvikon/editions/clx/qforms.h"
#include "orvikon/editions/vcl/forms.h"
#include "orvikon/framework/registry.h"

#include "tests/framework/testcomponents.h"

namespace orv::test {
namespace {

// Every class on the page "ORV" is a component class that a program can create by name.
TEST(Package, PalettePageListsCreatableComponents)
{
    RegisterComponents(PackagePalettePage, {&TTestComp::StaticClassInfo()});
    RegisterPackage();
    RegisterPackage();  // once per load: nothing doubles
    std::vector<const TClassInfo*> page = PaletteClasses("ORV");
    ASSERT_FALSE(page.empty());
    EXPECT_EQ(std::count(page.begin(), page.end(), &TTestComp::StaticClassInfo()), 1);
    for (const TClassInfo* info : page) {
        ASSERT_TRUE(info->CanCreate()) << info->Name();
        ASSERT_TRUE(info->InheritsFrom(TComponent::StaticClassInfo())) << info->Name();
        EXPECT_EQ(FindClass(info->Name(), info->Edition()), info);
        std::unique_ptr<TComponent> c = info->Create(nullptr);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->ClassName(), info->Name());
    }
    // The package's page in its start-up order: the non-visual components, then every visual
    // control in its VCL and its CLX edition.
    std::vector<std::string> listed;
    for (const TClassInfo* info : page) {
        if (info == &TTestComp::StaticClassInfo()) continue;
        listed.push_back(std::string(info->Name()) + (info->Edition() == edVcl   ? " vcl"
                                                      : info->Edition() == edClx ? " clx"
                                                                                 : ""));
    }
    std::vector<std::string> expected = {"TRLEncoder", "TFastFourier", "TKohonen"};
    for (const char* control : {"TPlot3D",
                                "TRot3D",
                                "TGeoMap",
                                "TVAzoRe",
                                "TReportListView",
                                "TMeter",
                                "TNumLab",
                                "TNumIO",
                                "TColSel",
                                "TGradFill",
                                "TPolChart",
                                "TMolForm",
                                "TChemGraph",
                                "TRChart"}) {
        expected.push_back(std::string(control) + " vcl");
        expected.push_back(std::string(control) + " clx");
    }
    EXPECT_EQ(listed, expected);
    std::vector<std::string> pages = PalettePages();
    EXPECT_NE(std::find(pages.begin(), pages.end(), "ORV"), pages.end());
}

// Where a fresh instance's value differs from the declared default at Path (recursing into
// sub-objects); a form leaves a value equal to the default out, so such a value, once set,
// would read back as the start value instead.
void CollectDefaultMismatches(const TPersistent& Object, const std::string& Path, int Depth,
                              std::vector<std::string>& Out)
{
    for (const TPropInfo* prop : Object.ClassInfo().Properties()) {
        const std::string at = Path + prop->Name;
        if (prop->StoredWhen && !prop->StoredWhen(Object)) continue;
        if (prop->OrdDefault && prop->GetOrd && prop->Writable()) {
            const int64_t value = prop->GetOrd(Object);
            if (value != *prop->OrdDefault)
                Out.push_back(at + " starts at " + std::to_string(value) + ", declared " +
                              std::to_string(*prop->OrdDefault));
        } else if (prop->FloatDefault && prop->GetFloat && prop->Writable()) {
            const long double value = prop->GetFloat(Object);
            if (value != *prop->FloatDefault && !(std::isnan(value) && std::isnan(*prop->FloatDefault)))
                Out.push_back(at + " starts at " + std::to_string(static_cast<double>(value)));
        } else if (prop->Kind == pkClass && prop->GetObject && Depth < 3) {
            if (const TPersistent* sub = prop->GetObject(Object))
                CollectDefaultMismatches(*sub, at + ".", Depth + 1, Out);
        }
    }
}

// Every component of the page starts with the values its class declares as defaults.
TEST(Package, FreshComponentsStartAtTheirDeclaredDefaults)
{
    RegisterPackage();
    std::vector<std::string> mismatches;
    for (const TClassInfo* info : PaletteClasses(PackagePalettePage)) {
        std::unique_ptr<TComponent> c = info->Create(nullptr);
        const std::string edition = info->Edition() == edVcl ? " vcl" : info->Edition() == edClx ? " clx" : "";
        CollectDefaultMismatches(*c, std::string(info->Name()) + edition + ": ", 0, mismatches);
    }
    // And the class library's controls that the editions let form files create (not the
    // dialogs read from a stored layout of their own: their start values are the layout's).
    vcl::EditionStartup();
    clx::EditionStartup();
    for (const char* name : {"TForm",
                             "TDrawGrid",
                             "TEdit",
                             "TMemo",
                             "TLabel",
                             "TCheckBox",
                             "TComboBox",
                             "TSpeedButton",
                             "TImage",
                             "TBevel"})
        for (TEdition edition : {edVcl, edClx}) {
            const TClassInfo* info = FindClass(name, edition);
            ASSERT_NE(info, nullptr) << name;
            std::unique_ptr<TComponent> c = info->Create(nullptr);
            CollectDefaultMismatches(*c, std::string(name) + (edition == edVcl ? " vcl: " : " clx: "), 0, mismatches);
        }
    EXPECT_TRUE(mismatches.empty()) << ::testing::PrintToString(mismatches);
}

}  // namespace
}  // namespace orv::test
