// The published sets of the text label and the crosshair, and a crosshair stored in a form
// file as sub-values of its holder's property and read back through its setters.
#include "orvikon/charts/rchart_labels.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orvikon/framework/component.h"
#include "orvikon/framework/formfile.h"
#include "orvikon/framework/properties.h"
#include "orvikon/framework/registry.h"

namespace orv {
namespace {

// Walks the class's property list and returns the names in the order the class info holds them.
// Along the way it checks that no property carries an ordinal default; that check is non-fatal, so
// the name list is still returned whole and the caller's comparison runs too.
std::vector<std::string> Published(const TClassInfo& Info)
{
    std::vector<std::string> names;
    for (const TPropInfo* p : Info.Properties()) {
        names.push_back(p->Name);
        EXPECT_FALSE(p->OrdDefault.has_value()) << p->Name;
    }
    return names;
}

// Whole name lists are compared, so a missing, added or moved property fails, not just a renamed
// one.
TEST(ChartParts, PublishInTheDeclaredOrderWithoutDefaults)
{
    EXPECT_EQ(Published(TTextLabel::StaticClassInfo()),
              (std::vector<std::string>{"PosX",
                                        "PosY",
                                        "AttachToData",
                                        "ColorBkg",
                                        "ColorBorder",
                                        "ColorShadow",
                                        "ShadowDx",
                                        "ShadowDy",
                                        "Transparent",
                                        "Alignment",
                                        "Font",
                                        "Mode",
                                        "Caption"}));
    EXPECT_EQ(Published(TCrossHair::StaticClassInfo()),
              (std::vector<std::string>{"PosX", "PosY", "Color", "Mode", "LineType", "LineWid"}));
}

// A minimal component that publishes a crosshair through a getter and a null setter. The holder
// owns the object and nothing replaces it; reading a form file therefore changes the existing
// crosshair value by value, under names such as CrossHair1.PosX.
class TCrossHairHolder : public TComponent {
public:
    using TComponent::TComponent;
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    static const TClassInfo& StaticClassInfo()
    {
        static const TClassInfo info(TClassBuilder<TCrossHairHolder>("TCrossHairHolder", TComponent::StaticClassInfo())
                                         .Property("CrossHair1", &TCrossHairHolder::CrossHair, nullptr));
        return info;
    }
    // The pointer stays owned by the holder and is valid only as long as the holder lives.
    TCrossHair* CrossHair() const { return crossHair_.get(); }

private:
    std::unique_ptr<TCrossHair> crossHair_ = std::make_unique<TCrossHair>();
};

TEST(ChartParts, ACrossHairStoresEveryValueAndReadsThroughItsSetters)
{
    TCrossHairHolder holder(nullptr);
    holder.SetName("Chart1");
    // Nothing has been set on the crosshair, yet all six values appear in the text: without
    // declared defaults the writer has nothing to leave out.
    EXPECT_EQ(WriteComponentText(holder),
              "object Chart1: TCrossHairHolder\n"
              "  CrossHair1.PosX = 0\n"
              "  CrossHair1.PosY = 0\n"
              "  CrossHair1.Color = clBlack\n"
              "  CrossHair1.Mode = chOff\n"
              "  CrossHair1.LineType = psSolid\n"
              "  CrossHair1.LineWid = 1\n"
              "end\n");
    RegisterClass(TCrossHairHolder::StaticClassInfo());
    TCrossHairHolder loaded(nullptr);
    int changes = 0;
    // The counter is attached before the read, so it sees the changes made by the reader.
    loaded.CrossHair()->OnChange = [&](TObject*) { ++changes; };
    ReadComponentTextInto(loaded,
                          "object Chart1: TCrossHairHolder\n"
                          "  CrossHair1.PosX = 2.5\n"
                          "  CrossHair1.Mode = chBoth\n"
                          "  CrossHair1.LineType = psDot\n"
                          "  CrossHair1.LineWid = -2\n"
                          "end\n");
    const TCrossHair& c = *loaded.CrossHair();
    EXPECT_EQ(c.PosX(), 2.5);
    EXPECT_EQ(c.Mode(), chBoth);
    EXPECT_EQ(c.LineType(), psDot);
    EXPECT_EQ(c.LineWid(), -2);  // stored unchecked
    // The text holds four crosshair values, and each one notifies once through its setter.
    EXPECT_EQ(changes, 4);
}

}  // namespace
}  // namespace orv
