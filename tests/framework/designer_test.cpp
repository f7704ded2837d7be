/*
 * Uses property editors as an object inspector would: it looks up the editor for a published
 * property, reads or writes the value as text, then checks the object and the designer's count of
 * modifications. Two further editors and a second class holding a font serve to test how a
 * registered editor is chosen. The test that registers them stands last, after those that expect
 * the plain class editor for Font.
 */
#include "orvikon/framework/designer.h"

#include <gtest/gtest.h>

#include "tests/framework/testcomponents.h"

namespace orv::test {
namespace {

// An editor with a dialog, as a unit registers for its own sub-object type: Edit plays the
// dialog's OK and writes the result through the object's setters.
class TTestFontProperty : public TClassProperty {
public:
    using TClassProperty::TClassProperty;
    // The plain class editor reports paReadOnly with paSubProperties; this one offers a dialog
    // instead.
    TPropertyAttributes GetAttributes() const override { return {paSubProperties, paDialog}; }
    void Edit() override
    {
        // The value is the sub-object itself, typed as a base class, so it must be cast to reach
        // the font's setters. This relies on the editor being registered for TTestFont.
        auto* font = dynamic_cast<TTestFont*>(GetOrdValue());
        font->SetName("Dialog Font");
        font->SetStyle({tsBold});
        // Edit changes the font directly instead of through SetValue, so it has to tell the
        // designer itself.
        Modified();
    }
};

// Behaves like its base; the separate type only lets a dynamic_cast tell which registration was
// used.
class TCaptionFontProperty : public TTestFontProperty {
public:
    using TTestFontProperty::TTestFontProperty;
};

// Another holder of a TTestFont, not a TTestComp.
class TFontHolder : public TComponent {
public:
    explicit TFontHolder(TComponent* AOwner) : TComponent(AOwner) {}
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    // Publishes the same font under two names, without setters. The properties differ only in
    // name, so a different editor for one of them must come from the name.
    static const TClassInfo& StaticClassInfo()
    {
        // clang-format off
        static const TClassInfo info(TClassBuilder<TFontHolder>("TFontHolder", TComponent::StaticClassInfo())
                                         .Property("Font", &TFontHolder::Font, nullptr)
                                         .Property("CaptionFont", &TFontHolder::Font, nullptr));
        // clang-format on
        return info;
    }
    TTestFont* Font() const { return font_.get(); }

private:
    std::unique_ptr<TTestFont> font_ = std::make_unique<TTestFont>();
};

// Returns a new editor on each call. The name must be a published property of the object's class,
// since the result of the lookup is dereferenced.
std::unique_ptr<TPropertyEditor> EditorOf(IDesigner& d, TPersistent& obj, const char* name)
{
    return GetPropertyEditor(&d, obj, *obj.ClassInfo().FindProperty(name));
}

TEST(Designer, InspectorListsEveryPublishedProperty)
{
    TTestComp form(nullptr);
    TDesignerHost designer(&form);
    auto editors = GetComponentProperties(&designer, form);
    // One editor for each published property, in an order that starts with Name.
    ASSERT_EQ(editors.size(), form.ClassInfo().Properties().size());
    EXPECT_EQ(editors[0]->GetName(), "Name");
    struct Case {
        const char* name;
        TPropertyAttributes attributes;
        const char* value;
    };
    // The values are those of a new component: an empty set shows as [], while an unset link or
    // event shows as empty text.
    const Case cases[] = {
        {"Count", {}, "5"},
        {"Enabled", {paValueList}, "True"},
        {"Shape", {paValueList}, "shCircle"},
        {"Styles", {}, "[]"},
        {"Color", {}, "clBtnFace"},
        {"Font", {paSubProperties, paReadOnly}, "(TTestFont)"},
        {"Link", {paValueList}, ""},
        {"OnClick", {paValueList, paSortList}, ""},
        {"ReadOnlyCount", {paReadOnly}, "42"},
    };
    for (const Case& c : cases) {
        auto e = EditorOf(designer, form, c.name);
        EXPECT_EQ(e->GetAttributes(), c.attributes) << c.name;
        EXPECT_EQ(e->GetValue(), c.value) << c.name;
    }
}

TEST(Designer, ValuesAreSetAsTextAndReportedToTheDesigner)
{
    TTestComp form(nullptr);
    form.SetName("Form1");
    TTestComp& other = MakeOwned<TTestComp>(form);
    other.SetName("Other");
    MakeOwned<TComponent>(form).SetName("Plain");
    TDesignerHost designer(&form);
    // Event values are method names, so the handler must be in the table before OnClick can be set
    // to it.
    designer.MethodTable.Add("FormClick", TTestNotify([](TObject*) {}));

    EditorOf(designer, form, "Count")->SetValue("12");
    EditorOf(designer, form, "Styles")->SetValue("[tsItalic]");
    // Component names are matched without regard to case: "other" finds Other.
    EditorOf(designer, form, "Link")->SetValue("other");
    EditorOf(designer, form, "OnClick")->SetValue("FormClick");
    EXPECT_EQ(form.Count(), 12);
    EXPECT_EQ(form.styles, TTestStyles{tsItalic});
    EXPECT_EQ(form.Link(), &other);
    EXPECT_EQ(EditorOf(designer, form, "OnClick")->GetValue(), "FormClick");
    // One report for each of the four values set.
    EXPECT_EQ(designer.Modifications(), 4);

    // Plain is missing because it is not a TTestComp, which is what Link requires. The form itself
    // is offered.
    EXPECT_EQ(EditorOf(designer, form, "Link")->GetValues(), (std::vector<std::string>{"Form1", "Other"}));
    EXPECT_EQ(EditorOf(designer, form, "Shape")->GetValues(),
              (std::vector<std::string>{"shCircle", "shSquare", "shTriangle"}));
    // A rejected value raises an error, changes nothing and is not reported, so the count stays at
    // 4.
    EXPECT_THROW(EditorOf(designer, form, "Link")->SetValue("Plain"), EConvertError);
    EXPECT_THROW(EditorOf(designer, form, "Count")->SetValue("many"), EConvertError);
    EXPECT_THROW(EditorOf(designer, form, "OnClick")->SetValue("Nothing"), EConvertError);
    EXPECT_EQ(designer.Modifications(), 4);
    EXPECT_EQ(form.Link(), &other);

    // A value list steps to its next value on Edit, wrapping round.
    auto shape = EditorOf(designer, form, "Shape");
    shape->Edit();
    EXPECT_EQ(form.shape, shSquare);
    // Changed behind the editor's back: Edit starts from the current value, so shTriangle wraps
    // round to shCircle.
    form.shape = shTriangle;
    shape->Edit();
    EXPECT_EQ(form.shape, shCircle);
}

TEST(Designer, SubPropertiesEditTheSubObjectInPlace)
{
    TTestComp form(nullptr);
    TDesignerHost designer(&form);
    auto font = EditorOf(designer, form, "Font");
    std::vector<std::unique_ptr<TPropertyEditor>> subs;
    // Each sub-editor is handed over to the callback, which must move it into the list to keep it.
    font->GetProperties([&](std::unique_ptr<TPropertyEditor> e) { subs.push_back(std::move(e)); });
    ASSERT_EQ(subs.size(), 4u);
    EXPECT_EQ(subs[1]->GetName(), "Size");
    subs[1]->SetValue("14");
    subs[2]->SetValue("clRed");
    EXPECT_EQ(form.Font()->Size(), 14);
    EXPECT_EQ(form.Font()->Color(), clRed);
    EXPECT_EQ(designer.Modifications(), 2);
}

TEST(Designer, RegisteredEditorsServeTheirClassTypeAndComponents)
{
    // The first registration is limited to the class TTestComp, the second to the property name
    // CaptionFont with no class given. Nothing here takes them back.
    RegisterPropertyEditor(
        TTestFont::StaticClassInfo(), &TTestComp::StaticClassInfo(), "", PropertyEditorClass<TTestFontProperty>());
    RegisterPropertyEditor(
        TTestFont::StaticClassInfo(), nullptr, "CaptionFont", PropertyEditorClass<TCaptionFontProperty>());
    TTestComp form(nullptr);
    TFontHolder holder(nullptr);
    TDesignerHost designer(&form);

    auto edit = EditorOf(designer, form, "Font");
    ASSERT_NE(dynamic_cast<TTestFontProperty*>(edit.get()), nullptr);
    EXPECT_EQ(edit->GetAttributes(), (TPropertyAttributes{paSubProperties, paDialog}));
    edit->Edit();
    EXPECT_EQ(form.Font()->Name(), "Dialog Font");
    EXPECT_EQ(form.Font()->Style(), TTestStyles{tsBold});
    EXPECT_EQ(designer.Modifications(), 1);

    // Not a TTestComp: the plain class editor; a registration naming the property wins.
    auto plain = EditorOf(designer, holder, "Font");
    EXPECT_EQ(dynamic_cast<TTestFontProperty*>(plain.get()), nullptr);
    EXPECT_NE(dynamic_cast<TClassProperty*>(plain.get()), nullptr);
    auto named = EditorOf(designer, holder, "CaptionFont");
    EXPECT_NE(dynamic_cast<TCaptionFontProperty*>(named.get()), nullptr);
}

}  // namespace
}  // namespace orv::test
