/*
 * Checks the descriptions of published properties and the text, storage and event operations built
 * on them. A class description is one static object per class, so the tests compare descriptions
 * by address. They look a property up by name there and then apply its entry to a component
 * instance to read, write or bind a value. The first tests look at the descriptions alone: order,
 * redeclaration, kinds and ranges. The later ones work on instances, mostly TTestComp, each test
 * with components of its own, so no changed value carries over.
 */
#include "orvikon/framework/properties.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/framework/testcomponents.h"

namespace orv::test {
namespace {

// Keeps the order of Properties(), inherited entries included, so that the tests can check
// positions as well as names.
std::vector<std::string> PropNames(const TClassInfo& info)
{
    std::vector<std::string> names;
    for (const TPropInfo* p : info.Properties())
        names.push_back(p->Name);
    return names;
}

TEST(ClassInfo, InheritedPropertiesComeFirstInDeclaredOrder)
{
    const TClassInfo& info = TTestComp::StaticClassInfo();
    EXPECT_EQ(info.Name(), "TTestComp");
    EXPECT_EQ(info.Parent(), &TComponent::StaticClassInfo());
    EXPECT_TRUE(info.InheritsFrom(TPersistent::StaticClassInfo()));
    EXPECT_FALSE(TComponent::StaticClassInfo().InheritsFrom(info));
    std::vector<std::string> expected = {"Name",     "Tag",           "Tiny",    "Byte",   "Small",   "Word",   "Count",
                                         "Cardinal", "Big",           "Enabled", "Ratio",  "Precise", "Single", "Scale",
                                         "Caption",  "Shape",         "Styles",  "Color",  "Font",    "Items",  "Data",
                                         "Link",     "ReadOnlyCount", "OnClick", "OnValue"};
    EXPECT_EQ(PropNames(info), expected);
    // Lookup ignores case: "caption" finds Caption, which is at index 14 counting from Name at 0.
    // An unknown name gives null rather than an exception.
    EXPECT_EQ(info.FindProperty("caption"), info.Properties()[14]);
    EXPECT_EQ(info.FindProperty("Nope"), nullptr);
    EXPECT_TRUE(info.CanCreate());
    EXPECT_FALSE(TTestFont::StaticClassInfo().CanCreate());
}

// A descendant publishes an inherited member again with another default, and one more.
class TRedeclared : public TTestComp {
public:
    using TTestComp::TTestComp;
    // The override lets a call through a base reference reach this class's own description, with
    // its new default and extra property.
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    // The description is built on the first call. It asks for the parent's description while being
    // built, so the parent's exists first.
    static const TClassInfo& StaticClassInfo()
    {
        // clang-format off
        static const TClassInfo info(TClassBuilder<TRedeclared>("TRedeclared", TTestComp::StaticClassInfo())
                                         .Property("Count", &TTestComp::Count, &TTestComp::SetCount)
                                         .Default(7)
                                         .Property("Extra", &TRedeclared::extra, &TRedeclared::extra));
        // clang-format on
        return info;
    }
    // Published through the member pointer itself, which serves as both getter and setter.
    int16_t extra = 0;
};

TEST(ClassInfo, RedeclaredPropertiesKeepTheirPlace)
{
    TRedeclared r(nullptr);
    const TClassInfo& info = r.ClassInfo();
    std::vector<std::string> names = PropNames(info);
    // Two properties are declared but the list grows by one: Count takes over the inherited entry
    // at index 6, and Extra goes to the end. It is an ASSERT because the indexing below relies on
    // the size.
    ASSERT_EQ(names.size(), TTestComp::StaticClassInfo().Properties().size() + 1);
    EXPECT_EQ(names[6], "Count");
    EXPECT_EQ(names.back(), "Extra");
    EXPECT_EQ(info.FindProperty("Count")->OrdDefault, 7);
    // The redeclaration gives the descendant an entry of its own, so the parent's default stays 5
    // for plain TTestComp objects.
    EXPECT_EQ(TTestComp::StaticClassInfo().FindProperty("Count")->OrdDefault, 5);
    EXPECT_TRUE(info.FindProperty("Count")->IsStored(r));  // 5 is no longer the default
    r.SetCount(7);
    EXPECT_FALSE(info.FindProperty("Count")->IsStored(r));
}

TEST(ClassInfo, KindsAndRangesFollowTheGetterType)
{
    const TClassInfo& info = TTestComp::StaticClassInfo();
    struct Case {
        const char* name;
        TPropKind kind;
        // Compared for pkInteger rows alone; the other kinds leave both at 0. int64_t is wide
        // enough for the bounds of each integer type listed, including UINT32_MAX.
        int64_t min, max;
    };
    const Case cases[] = {
        {"Tiny", pkInteger, -128, 127},
        {"Byte", pkInteger, 0, 255},
        {"Small", pkInteger, -32768, 32767},
        {"Word", pkInteger, 0, 65535},
        {"Count", pkInteger, INT32_MIN, INT32_MAX},
        {"Cardinal", pkInteger, 0, UINT32_MAX},
        {"Big", pkInteger, INT64_MIN, INT64_MAX},
        {"Enabled", pkBoolean, 0, 0},
        {"Ratio", pkFloat, 0, 0},
        {"Caption", pkString, 0, 0},
        {"Shape", pkEnumeration, 0, 0},
        {"Styles", pkSet, 0, 0},
        {"Color", pkColor, 0, 0},
        {"Font", pkClass, 0, 0},
        {"Items", pkStrings, 0, 0},
        {"Data", pkBinary, 0, 0},
        {"Link", pkComponent, 0, 0},
        {"OnClick", pkMethod, 0, 0},
    };
    for (const Case& c : cases) {
        const TPropInfo* p = info.FindProperty(c.name);
        // Stops the test on a missing name, since the next lines dereference the pointer.
        ASSERT_NE(p, nullptr) << c.name;
        EXPECT_EQ(p->Kind, c.kind) << c.name;
        if (c.kind == pkInteger) {
            EXPECT_EQ(p->MinValue, c.min) << c.name;
            EXPECT_EQ(p->MaxValue, c.max) << c.name;
        }
    }
    EXPECT_EQ(info.FindProperty("Precise")->FloatType, ftExtended);
    EXPECT_EQ(info.FindProperty("Single")->FloatType, ftSingle);
    // Sub-object and reference properties also carry the class they hold, taken from the
    // property's type.
    EXPECT_EQ(info.FindProperty("Font")->ObjectClass(), &TTestFont::StaticClassInfo());
    EXPECT_EQ(info.FindProperty("Link")->ObjectClass(), &TTestComp::StaticClassInfo());
}

TEST(Properties, ValuesEqualToTheDefaultAreNotStored)
{
    TTestComp c(nullptr);
    const TClassInfo& info = c.ClassInfo();
    // Looks the entry up by name and asks it about c at that moment. The name must exist, because
    // the result of FindProperty is not checked.
    auto stored = [&](const char* n) { return info.FindProperty(n)->IsStored(c); };
    EXPECT_FALSE(stored("Count"));    // 5 = default
    EXPECT_FALSE(stored("Enabled"));  // true = default
    EXPECT_FALSE(stored("Shape"));
    EXPECT_FALSE(stored("Color"));
    EXPECT_FALSE(stored("Scale"));
    EXPECT_FALSE(stored("Tag"));
    EXPECT_TRUE(stored("Tiny"));  // no declared default: always stored
    EXPECT_TRUE(stored("Caption"));
    EXPECT_TRUE(stored("Styles"));
    EXPECT_FALSE(stored("ReadOnlyCount"));
    EXPECT_FALSE(stored("Items"));    // empty list
    EXPECT_FALSE(stored("Link"));     // no reference
    EXPECT_FALSE(stored("OnClick"));  // unassigned
    // Some of these changes go through setters and others straight to the fields. Both kinds
    // count, as IsStored compares the current value with the default.
    c.SetCount(6);
    c.enabled = false;
    c.color = clRed;
    c.scale = 2;
    c.SetTag(-1);
    EXPECT_TRUE(stored("Count"));
    EXPECT_TRUE(stored("Enabled"));
    EXPECT_TRUE(stored("Color"));
    EXPECT_TRUE(stored("Scale"));
    EXPECT_TRUE(stored("Tag"));
}

TEST(Properties, TextOfEveryKindReadsBack)
{
    struct Case {
        const char* prop;
        const char* text;  // set, then read back
        const char* back;
    };
    // Text is accepted loosely and written back in one fixed form: enumeration names regain their
    // declared case, sets are reordered, and a colour number turns into a name where one exists.
    // Hexadecimal fills the bits of the type, so $FFFFFFFF in the 32-bit Count is -1, while $FF in
    // the unsigned Byte is 255.
    const Case cases[] = {
        {"Tiny", "-128", "-128"},
        {"Byte", "$FF", "255"},
        {"Small", "$8000", "-32768"},  // hexadecimal is the bit pattern of the width
        {"Count", "$FFFFFFFF", "-1"},
        {"Cardinal", "4294967295", "4294967295"},
        {"Big", "-9223372036854775808", "-9223372036854775808"},
        {"Enabled", "false", "False"},
        {"Ratio", "0.1", "0.1"},
        {"Ratio", "-1.5e-300", "-1.5e-300"},
        {"Ratio", "INF", "INF"},
        {"Single", "0.1", "0.1"},
        {"Caption", "it's", "it's"},
        {"Shape", "SHSQUARE", "shSquare"},
        {"Styles", "[tsUnderline, tsBold]", "[tsBold, tsUnderline]"},
        {"Styles", "[]", "[]"},
        {"Color", "clBtnFace", "clBtnFace"},
        {"Color", "$00FF8000", "$00FF8000"},
        {"Color", "255", "clRed"},
    };
    TTestComp c(nullptr);
    for (const Case& k : cases) {
        const TPropInfo& p = *c.ClassInfo().FindProperty(k.prop);
        SetPropText(c, p, k.text);
        EXPECT_EQ(GetPropText(c, p), k.back) << k.prop << " = " << k.text;
    }
    // The text 0.1 must give the nearest float. It also has to come back as 0.1 and not as the
    // longer digits that the same float shows when widened to double.
    EXPECT_EQ(c.single, 0.1f);
}

TEST(Properties, ExtendedValuesKeepAllTheirBits)
{
    TTestComp c(nullptr);
    const TPropInfo& p = *c.ClassInfo().FindProperty("Precise");
    c.precise = 1.0L / 3.0L;
    std::string text = GetPropText(c, p);
    // Cleared first, so that the value checked below can only have come from the text.
    c.precise = 0;
    SetPropText(c, p, text);
    EXPECT_EQ(c.precise, 1.0L / 3.0L) << text;
    // Makes sure that the test value has bits a double cannot hold; otherwise a conversion through
    // double would pass unnoticed. This needs a platform where long double is wider than double.
    EXPECT_NE(static_cast<double>(c.precise), c.precise);
}

TEST(Properties, BadTextIsRejectedNamingTheProperty)
{
    struct Case {
        const char* prop;
        const char* text;
        const char* message;
    };
    // Decimal integers out of range get the bounds in the message, hexadecimal and floating-point
    // ones do not. $10000 needs 17 bits where Small has 16, and 1e39 is above the largest float,
    // about 3.4e38. In a set, an unknown name is quoted alone, but bad syntax quotes the whole
    // text.
    const Case cases[] = {
        {"Byte", "256", "Value 256 is out of range for property Byte (0..255)"},
        {"Tiny", "-129", "Value -129 is out of range for property Tiny (-128..127)"},
        {"Count", "12a", "'12a' is not a valid integer value for property Count"},
        {"Count", "", "'' is not a valid integer value for property Count"},
        {"Small", "$10000", "Value $10000 is out of range for property Small"},
        {"Enabled", "yes", "'yes' is not a valid Boolean value for property Enabled"},
        {"Shape", "shOval", "'shOval' is not a value name for property Shape"},
        {"Styles", "[tsBold, tsWide]", "'tsWide' is not a value name for property Styles"},
        {"Styles", "tsBold", "'tsBold' is not a valid set for property Styles"},
        {"Styles", "[tsBold,,tsItalic]", "'[tsBold,,tsItalic]' is not a valid set for property Styles"},
        {"Color", "clPink", "'clPink' is not a valid colour for property Color"},
        {"Ratio", "1,5", "'1,5' is not a valid floating-point value for property Ratio"},
        {"Ratio", "nanx", "'nanx' is not a valid floating-point value for property Ratio"},
        {"Ratio", "-nan", "'-nan' is not a valid floating-point value for property Ratio"},
        {"Ratio", "-", "'-' is not a valid floating-point value for property Ratio"},
        {"Single", "1e39", "Value 1e39 is out of range for property Single"},
        {"Ratio", "1e99999", "Value 1e99999 is out of range for property Ratio"},
        {"ReadOnlyCount", "1", "Property ReadOnlyCount cannot be set from a text"},
    };
    TTestComp c(nullptr);
    for (const Case& k : cases) {
        try {
            SetPropText(c, *c.ClassInfo().FindProperty(k.prop), k.text);
            ADD_FAILURE() << k.prop << " = " << k.text;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), k.message);
        }
    }
    // Refused text leaves the property as it was: byte is still 0 and Count still 5 after their
    // failed rows.
    EXPECT_EQ(c.byte, 0);
    EXPECT_EQ(c.Count(), 5);
}

TEST(Properties, ClxColoursUseTheClxNames)
{
    TTestComp c(nullptr);
    const TPropInfo& p = *c.ClassInfo().FindProperty("Color");
    SetPropText(c, p, "clBtnFace", edClx);
    EXPECT_EQ(c.color, clx::clBtnFace);
    // clBtnFace is accepted on input but clButton is written, so the two names share one value and
    // the text does not come back as typed.
    EXPECT_EQ(GetPropText(c, p, edClx), "clButton");
    // The same number has no name in the other edition, so it is written as eight hexadecimal
    // digits.
    EXPECT_EQ(GetPropText(c, p, edVcl), "$FFFFFFFE");
}

TEST(Properties, EventsBindByMethodNameAndType)
{
    TTestComp c(nullptr);
    int clicks = 0;
    TMethodTable methods;
    methods.Add("ButtonClick", TTestNotify([&](TObject*) { ++clicks; }));
    // The argument is taken by reference, so the handler can change the caller's variable: 21
    // becomes 42 below.
    methods.Add("ValueDoubled", TTestValueEvent([](TObject*, int32_t& v) { v *= 2; }));
    const TPropInfo& onClick = *c.ClassInfo().FindProperty("OnClick");
    const TPropInfo& onValue = *c.ClassInfo().FindProperty("OnValue");
    EXPECT_FALSE(onClick.BindMethod(c, methods, "Missing"));
    EXPECT_FALSE(onClick.BindMethod(c, methods, "ValueDoubled"));  // wrong signature
    EXPECT_FALSE(c.OnClick);
    // The table entry is ButtonClick, and the lookup ignores case. BoundMethod later returns the
    // spelling used here, not the one in the table.
    ASSERT_TRUE(onClick.BindMethod(c, methods, "buttonclick"));
    ASSERT_TRUE(onValue.BindMethod(c, methods, "ValueDoubled"));
    c.OnClick(&c);
    int32_t v = 21;
    c.OnValue(&c, v);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(v, 42);
    EXPECT_EQ(onClick.BoundMethod(c), "buttonclick");
    EXPECT_TRUE(onClick.IsStored(c));
    c.OnClick = nullptr;  // cleared in code: no longer stored
    // The bound name goes with the handler, although the event was cleared directly and not
    // through ClearMethod.
    EXPECT_EQ(onClick.BoundMethod(c), "");
    EXPECT_FALSE(onClick.IsStored(c));
    onValue.ClearMethod(c);
    EXPECT_FALSE(c.OnValue);
}

TEST(Properties, SubObjectsAndReferences)
{
    TTestComp a(nullptr), b(nullptr);
    // A reference is written as the name of the component it points to, so b needs one. The font,
    // a sub-object, is shown as its class name in parentheses.
    b.SetName("Other");
    const TPropInfo& font = *a.ClassInfo().FindProperty("Font");
    const TPropInfo& link = *a.ClassInfo().FindProperty("Link");
    EXPECT_EQ(font.GetObject(a), a.Font());
    EXPECT_EQ(GetPropText(a, font), "(TTestFont)");
    link.SetObject(a, &b);
    EXPECT_EQ(a.Link(), &b);
    EXPECT_EQ(GetPropText(a, link), "Other");
}

}  // namespace
}  // namespace orv::test
