// Test classes of the component model: a persistent sub-object like a font and a component
// with a published property of every kind.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "orvikon/framework/component.h"
#include "orvikon/framework/properties.h"
#include "orvikon/rtl/object.h"

namespace orv::test {

enum TTestShape : uint8_t { shCircle, shSquare, shTriangle };
// The position of a name is the value of its enumerator, so both lists must keep the same order:
// shTriangle is 2, and TTestShapeNames[2] is "shTriangle". A shape added to one list needs its
// name at the same place in the other, and the array size raised.
inline constexpr std::array<std::string_view, 3> TTestShapeNames = {"shCircle", "shSquare", "shTriangle"};

enum TTestStyle : uint8_t { tsBold, tsItalic, tsUnderline, tsStrikeOut };
// Ordered like TTestStyle for the same reason; the Style and Styles properties both take their
// element names from here.
inline constexpr std::array<std::string_view, 4> TTestStyleNames = {"tsBold", "tsItalic", "tsUnderline", "tsStrikeOut"};
using TTestStyles = TSet<TTestStyle>;

using TTestNotify = std::function<void(TObject* Sender)>;
using TTestValueEvent = std::function<void(TObject* Sender, int32_t& Value)>;

// A font-like sub-object: its owner fills it in place; every setter counts as a change.
class TTestFont : public TPersistent {
public:
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    // The description is built on the first call and shared from then on. Building it asks
    // TPersistent for its own description first, so the base is ready before the derived class
    // refers to it.
    static const TClassInfo& StaticClassInfo()
    {
        // clang-format off
        static const TClassInfo info(TClassBuilder<TTestFont>("TTestFont", TPersistent::StaticClassInfo())
                                         .Property("Name", &TTestFont::Name, &TTestFont::SetName)
                                         .Property("Size", &TTestFont::Size, &TTestFont::SetSize)
                                         .Default(8)
                                         .Color("Color", &TTestFont::Color, &TTestFont::SetColor)
                                         .Default(clWindowText)
                                         .Property("Style", &TTestFont::Style, &TTestFont::SetStyle, TTestStyleNames)
                                         .Default(TTestStyles{}));
        // clang-format on
        return info;
    }

    // Copies the fields directly instead of through the setters, so an assignment leaves Changes
    // as it was, and the source's count is not taken over either.
    void Assign(const TPersistent& Source) override
    {
        if (const auto* f = dynamic_cast<const TTestFont*>(&Source)) {
            name_ = f->name_;
            size_ = f->size_;
            color_ = f->color_;
            style_ = f->style_;
            return;
        }
        // A source that is not a TTestFont is left to the base class to deal with; no field here
        // has been touched by then.
        TPersistent::Assign(Source);
    }

    const std::string& Name() const { return name_; }
    void SetName(const std::string& v)
    {
        // The old value is not compared, so setting the same name twice raises Changes by two.
        name_ = v;
        Changed();
    }
    int32_t Size() const { return size_; }
    void SetSize(int32_t v)
    {
        size_ = v;
        Changed();
    }
    TColor Color() const { return color_; }
    void SetColor(TColor v)
    {
        color_ = v;
        Changed();
    }
    TTestStyles Style() const { return style_; }
    void SetStyle(TTestStyles v)
    {
        style_ = v;
        Changed();
    }

    int Changes = 0;

private:
    void Changed() { ++Changes; }
    std::string name_ = "Arial";
    // Size, colour and style start at the values given as Default in StaticClassInfo; change both
    // places together. The name has no declared default.
    int32_t size_ = 8;
    TColor color_ = clWindowText;
    TTestStyles style_;
};

// A component with a published property of every kind. Setters record whether they ran
// while csLoading was set; Loaded counts its calls and records what it saw.
class TTestComp : public TComponent {
public:
    // The base constructor runs first, so ComponentState already holds whatever it set when
    // designedAtCreate samples csDesigning. Later changes of the state do not alter the sample.
    explicit TTestComp(TComponent* AOwner)
        : TComponent(AOwner), designedAtCreate(ComponentState().Contains(csDesigning)),
          font_(std::make_unique<TTestFont>())
    {
        ++Live;
    }
    ~TTestComp() override { --Live; }
    static inline int Live = 0;  // instances alive

    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    // Each Default belongs to the property named just before it. Plain values are bound straight
    // to their fields, while Count, Caption and Link go through setters. Font and ReadOnlyCount
    // have nullptr for a setter: the font is reached through its pointer and changed in place, the
    // count can only be read.
    static const TClassInfo& StaticClassInfo()
    {
        // clang-format off
        static const TClassInfo info(
            TClassBuilder<TTestComp>("TTestComp", TComponent::StaticClassInfo())
                .Property("Tiny", &TTestComp::tiny, &TTestComp::tiny)
                .Property("Byte", &TTestComp::byte, &TTestComp::byte)
                .Property("Small", &TTestComp::small, &TTestComp::small)
                .Property("Word", &TTestComp::word, &TTestComp::word)
                .Property("Count", &TTestComp::Count, &TTestComp::SetCount)
                .Default(5)
                .Property("Cardinal", &TTestComp::cardinal, &TTestComp::cardinal)
                .Property("Big", &TTestComp::big, &TTestComp::big)
                .Property("Enabled", &TTestComp::enabled, &TTestComp::enabled)
                .Default(true)
                .Property("Ratio", &TTestComp::ratio, &TTestComp::ratio)
                .Property("Precise", &TTestComp::precise, &TTestComp::precise)
                .Property("Single", &TTestComp::single, &TTestComp::single)
                .Property("Scale", &TTestComp::scale, &TTestComp::scale)
                .Default(1.0)
                .Property("Caption", &TTestComp::Caption, &TTestComp::SetCaption)
                .Property("Shape", &TTestComp::shape, &TTestComp::shape, TTestShapeNames)
                .Default(shCircle)
                .Property("Styles", &TTestComp::styles, &TTestComp::styles, TTestStyleNames)
                .Color("Color", &TTestComp::color, &TTestComp::color)
                .Default(clBtnFace)
                .Property("Font", &TTestComp::Font, nullptr)
                .Property("Items", &TTestComp::items, &TTestComp::items)
                .Property("Data", &TTestComp::data, &TTestComp::data)
                .Property("Link", &TTestComp::Link, &TTestComp::SetLink)
                .Property("ReadOnlyCount", &TTestComp::ReadOnlyCount, nullptr)
                .Event("OnClick", &TTestComp::OnClick)
                .Event("OnValue", &TTestComp::OnValue));
        // clang-format on
        return info;
    }

    int32_t Count() const { return count_; }
    void SetCount(int32_t v)
    {
        count_ = v;
        // Holds the answer for the latest call only: a call made after loading overwrites a true
        // left by the loading.
        countSetWhileLoading = ComponentState().Contains(csLoading);
    }
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& v) { caption_ = v; }
    TTestFont* Font() const { return font_.get(); }
    TTestComp* Link() const { return link_; }
    void SetLink(TTestComp* v)
    {
        // The old link is unregistered while link_ still points to it, and before the new one is
        // registered. With the steps swapped, setting the same component again would end by
        // removing the registration it had just made. Null simply clears the link.
        if (link_ != nullptr) link_->RemoveFreeNotification(this);
        link_ = v;
        if (v != nullptr) v->FreeNotification(this);
    }
    int32_t ReadOnlyCount() const { return 42; }

    void Loaded() override
    {
        TComponent::Loaded();
        ++loadedCalls;
        // A snapshot for later comparison: Notification clears link_ but leaves this pointer
        // alone.
        linkAtLoaded = link_;
        countAtLoaded = count_;
    }

    int8_t tiny = 0;
    uint8_t byte = 0;
    int16_t small = 0;
    uint16_t word = 0;
    uint32_t cardinal = 0;
    int64_t big = 0;
    bool enabled = true;
    double ratio = 0;
    long double precise = 0;
    float single = 0;
    double scale = 1.0;
    TTestShape shape = shCircle;
    TTestStyles styles;
    TColor color = clBtnFace;
    std::vector<std::string> items;
    std::vector<uint8_t> data;
    TTestNotify OnClick;
    // The handler receives Value by reference, so it can hand a changed number back to the caller.
    TTestValueEvent OnValue;

    bool designedAtCreate = false;
    bool countSetWhileLoading = false;
    int loadedCalls = 0;
    TTestComp* linkAtLoaded = nullptr;
    int32_t countAtLoaded = 0;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override
    {
        TComponent::Notification(AComponent, Operation);
        // SetLink asked the linked component for this notice. Without the reset, link_ would still
        // point to the component after its removal; removals of other components leave the link
        // alone.
        if (Operation == opRemove && AComponent == link_) link_ = nullptr;
    }

private:
    // Equal to the Default(5) declared for Count, so a new component starts at its default.
    int32_t count_ = 5;
    std::string caption_;
    std::unique_ptr<TTestFont> font_;
    // Not owned, unlike font_, which is destroyed together with the component.
    TTestComp* link_ = nullptr;
};

}  // namespace orv::test
