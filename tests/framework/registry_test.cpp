/*
 * Checks the component registry: palette pages, lookup by class name and edition, and the refusal
 * of a second class under a taken name. The registry is shared by the whole process, so entries
 * from one test are still there in the next. Each test registers what it needs itself and so does
 * not depend on their order, which works because registering the same class again is harmless.
 */
#include "orvikon/framework/registry.h"

#include <gtest/gtest.h>

#include "tests/framework/testcomponents.h"

namespace orv::test {
namespace {

// Two edition classes of one name, as the controls have.
template <TEdition E>
class TEditionComp : public TComponent {
public:
    using TComponent::TComponent;
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    // Each edition instantiates its own static description, so the two share the name TTwin but
    // have different addresses.
    static const TClassInfo& StaticClassInfo()
    {
        // clang-format off
        static const TClassInfo info(
            TClassBuilder<TEditionComp>("TTwin", TComponent::StaticClassInfo()).SetEdition(E));
        // clang-format on
        return info;
    }
};

// A different class that claims the name TTestComp, to provoke the clash.
class TImpostor : public TComponent {
public:
    using TComponent::TComponent;
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    static const TClassInfo& StaticClassInfo()
    {
        static const TClassInfo info(TClassBuilder<TImpostor>("TTestComp", TComponent::StaticClassInfo()));
        return info;
    }
};

TEST(Registry, PagesKeepRegistrationOrder)
{
    RegisterComponents("Page A", {&TTestComp::StaticClassInfo()});
    RegisterComponents("Page B", {&TEditionComp<edVcl>::StaticClassInfo(), &TEditionComp<edClx>::StaticClassInfo()});
    // Repeating the registration must neither move Page A behind Page B nor list the class twice.
    RegisterComponents("Page A", {&TTestComp::StaticClassInfo()});
    std::vector<std::string> pages = PalettePages();
    auto a = std::find(pages.begin(), pages.end(), "Page A");
    auto b = std::find(pages.begin(), pages.end(), "Page B");
    ASSERT_NE(a, pages.end());
    ASSERT_NE(b, pages.end());
    EXPECT_LT(a, b);
    EXPECT_EQ(PaletteClasses("Page A"), std::vector<const TClassInfo*>{&TTestComp::StaticClassInfo()});
    EXPECT_EQ(PaletteClasses("Page B").size(), 2u);
    EXPECT_TRUE(PaletteClasses("No page").empty());
}

TEST(Registry, FindClassChoosesTheEdition)
{
    RegisterComponents("Page B", {&TEditionComp<edVcl>::StaticClassInfo(), &TEditionComp<edClx>::StaticClassInfo()});
    RegisterClass(TTestComp::StaticClassInfo());
    EXPECT_EQ(FindClass("ttwin", edVcl), &TEditionComp<edVcl>::StaticClassInfo());
    EXPECT_EQ(FindClass("TTwin", edClx), &TEditionComp<edClx>::StaticClassInfo());
    EXPECT_EQ(FindClass("TTwin"), nullptr);  // two editions: the caller must choose
    EXPECT_EQ(FindClasses("TTwin").size(), 2u);
    EXPECT_EQ(FindClass("TTestComp", edClx), &TTestComp::StaticClassInfo());  // neutral serves both
    EXPECT_EQ(FindClass("TNothing"), nullptr);
}

TEST(Registry, AnotherClassOfTheSameNameIsRefused)
{
    // Registered first, so the name is taken even when this test runs alone.
    RegisterClass(TTestComp::StaticClassInfo());
    try {
        RegisterClass(TImpostor::StaticClassInfo());
        ADD_FAILURE();
    } catch (const EComponentError& e) {
        EXPECT_EQ(e.Message(), "A class named TTestComp already exists");
    }
}

}  // namespace
}  // namespace orv::test
