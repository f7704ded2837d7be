#include "orvikon/package/register.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace orv::test
