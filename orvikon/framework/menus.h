// Popup menus: a TPopupMenu holds a tree of TMenuItem (one submenu level is what the
// controls use). Popup is modal: it runs until an item is chosen or the menu is closed;
// the chosen item's OnClick is posted to the application's queue, so it runs in the
// next ProcessMessages (or after the mouse handler that opened the menu returns). Which
// item a user chooses comes from the menu chooser: the CLX edition shows a Qt menu, a
// headless host or test installs its own.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "orvikon/framework/component.h"
#include "orvikon/framework/graphics.h"
#include "orvikon/framework/properties.h"

namespace orv {

class TPopupMenu;

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* AOwner);
    ~TMenuItem() override;
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    static const TClassInfo& StaticClassInfo();

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& Value) { caption_ = Value; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool Value) { enabled_ = Value; }
    bool Visible() const { return visible_; }
    void SetVisible(bool Value) { visible_ = Value; }
    bool Checked() const { return checked_; }
    void SetChecked(bool Value) { checked_ = Value; }

    // Sub-items, 0-based; the item owns them.
    int Count() const { return static_cast<int>(items_.size()); }
    TMenuItem* Items(int Index) const;
    TMenuItem* Parent() const { return parent_; }
    // Takes ownership of Item and appends it (Index: inserts before that position).
    TMenuItem& Add(std::unique_ptr<TMenuItem> Item);
    TMenuItem& Insert(int Index, std::unique_ptr<TMenuItem> Item);
    // Creates and appends an item with that caption.
    TMenuItem& Add(const std::string& ACaption);
    // Removes and frees the sub-item at Index (out of range: nothing).
    void Delete(int Index);
    void Clear();
    int IndexOf(const TMenuItem* Item) const;

    // Fires OnClick when the item is enabled.
    virtual void Click();

    TNotifyEvent OnClick;

private:
    std::string caption_;
    bool enabled_ = true;
    bool visible_ = true;
    bool checked_ = false;
    TMenuItem* parent_ = nullptr;
    std::vector<std::unique_ptr<TMenuItem>> items_;
};

enum TPopupAlignment : uint8_t { paLeft, paRight, paCenter };
inline constexpr std::array<std::string_view, 3> TPopupAlignmentNames = {"paLeft", "paRight", "paCenter"};

class TPopupMenu : public TComponent {
public:
    explicit TPopupMenu(TComponent* AOwner);
    ~TPopupMenu() override;
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    static const TClassInfo& StaticClassInfo();

    // The root item; its sub-items are the menu's entries.
    TMenuItem& Items() { return *items_; }
    const TMenuItem& Items() const { return *items_; }
    TPopupAlignment Alignment() const { return alignment_; }
    void SetAlignment(TPopupAlignment Value) { alignment_ = Value; }
    bool AutoPopup() const { return autoPopup_; }
    void SetAutoPopup(bool Value) { autoPopup_ = Value; }
    // The control whose right click opened the menu last.
    TComponent* PopupComponent() const { return popupComponent_; }
    void SetPopupComponent(TComponent* Value);

    // Opens the menu at the screen point (X, Y): fires OnPopup, asks the chooser and posts
    // the chosen enabled item's Click. Returns the chosen item (nullptr when closed).
    virtual TMenuItem* Popup(int32_t X, int32_t Y);

    TNotifyEvent OnPopup;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    std::unique_ptr<TMenuItem> items_;
    TPopupAlignment alignment_ = paLeft;
    bool autoPopup_ = true;
    TComponent* popupComponent_ = nullptr;
};

// Chooses an item of an open menu (a sub-item at any depth), or nullptr to close it.
using TMenuChooser = std::function<TMenuItem*(TPopupMenu& Menu, TPoint ScreenPos)>;
// The chooser menus ask; an empty one closes every menu without a choice (the headless
// default). Returns the previous chooser.
TMenuChooser SetMenuChooser(TMenuChooser Chooser);

}  // namespace orv
