/*
 * Keeps menu entries as a tree in which each item owns its sub-items, and turns a user's choice
 * into a queued click. Popup fires OnPopup, asks the installed chooser, checks the answer against
 * the tree and posts the click, which checks the tree again when it runs. The popup component is
 * not owned, so the menu registers with it to hear of its removal.
 */
#include "orvikon/framework/menus.h"

#include <algorithm>
#include <utility>

#include "orvikon/framework/application.h"

namespace orv {

namespace {

// Built on first use, so a chooser can be installed even during static initialization; it starts
// empty.
TMenuChooser& Chooser()
{
    static TMenuChooser chooser;
    return chooser;
}

// Searches depth first below Root, which itself does not count. Item is compared by address and
// not dereferenced, so a pointer to an already freed item can be passed.
bool Contains(const TMenuItem& Root, const TMenuItem* Item)
{
    for (int i = 0; i < Root.Count(); ++i)
        if (Root.Items(i) == Item || Contains(*Root.Items(i), Item)) return true;
    return false;
}

}  // namespace

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

TMenuItem::~TMenuItem() = default;

const TClassInfo& TMenuItem::StaticClassInfo()
{
    // clang-format off
    static const TClassInfo info(TClassBuilder<TMenuItem>("TMenuItem", TComponent::StaticClassInfo())
        .Property("Caption", &TMenuItem::Caption, &TMenuItem::SetCaption)
        .Property("Checked", &TMenuItem::Checked, &TMenuItem::SetChecked).Default(false)
        .Property("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled).Default(true)
        .Property("Visible", &TMenuItem::Visible, &TMenuItem::SetVisible).Default(true)
        .Event("OnClick", &TMenuItem::OnClick));
    // clang-format on
    return info;
}

TMenuItem* TMenuItem::Items(int Index) const
{
    if (Index < 0 || Index >= Count()) return nullptr;
    return items_[static_cast<size_t>(Index)].get();
}

TMenuItem& TMenuItem::Insert(int Index, std::unique_ptr<TMenuItem> Item)
{
    if (!Item) throw Exception("Menu item is nil");
    // Putting an ancestor below its own descendant would make a cycle of owners and endless
    // recursion in Contains.
    if (Item.get() == this || Contains(*Item, this)) throw Exception("Menu inserted twice");
    // With 3 sub-items, -1 becomes 0 and 9 becomes 3, which appends.
    Index = std::clamp(Index, 0, Count());
    Item->parent_ = this;
    TMenuItem& ref = *Item;
    items_.insert(items_.begin() + Index, std::move(Item));
    return ref;
}

TMenuItem& TMenuItem::Add(std::unique_ptr<TMenuItem> Item)
{
    return Insert(Count(), std::move(Item));
}

TMenuItem& TMenuItem::Add(const std::string& ACaption)
{
    auto item = std::make_unique<TMenuItem>(nullptr);
    item->SetCaption(ACaption);
    return Add(std::move(item));
}

void TMenuItem::Delete(int Index)
{
    if (Index < 0 || Index >= Count()) return;
    items_.erase(items_.begin() + Index);
}

void TMenuItem::Clear()
{
    items_.clear();
}

int TMenuItem::IndexOf(const TMenuItem* Item) const
{
    for (int i = 0; i < Count(); ++i)
        if (items_[static_cast<size_t>(i)].get() == Item) return i;
    return -1;
}

void TMenuItem::Click()
{
    if (enabled_ && OnClick) OnClick(this);
}

TPopupMenu::TPopupMenu(TComponent* AOwner) : TComponent(AOwner), items_(std::make_unique<TMenuItem>(nullptr)) {}

// Unregisters first, so that the component keeps no pointer to a destroyed menu.
TPopupMenu::~TPopupMenu()
{
    if (popupComponent_ != nullptr) popupComponent_->RemoveFreeNotification(this);
}

const TClassInfo& TPopupMenu::StaticClassInfo()
{
    // clang-format off
    static const TClassInfo info(TClassBuilder<TPopupMenu>("TPopupMenu", TComponent::StaticClassInfo())
        .Property("Alignment", &TPopupMenu::Alignment, &TPopupMenu::SetAlignment, TPopupAlignmentNames).Default(paLeft)
        .Property("AutoPopup", &TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup).Default(true)
        .Event("OnPopup", &TPopupMenu::OnPopup));
    // clang-format on
    return info;
}

void TPopupMenu::SetPopupComponent(TComponent* Value)
{
    if (popupComponent_ == Value) return;
    if (popupComponent_ != nullptr) popupComponent_->RemoveFreeNotification(this);
    popupComponent_ = Value;
    if (popupComponent_ != nullptr) popupComponent_->FreeNotification(this);
}

void TPopupMenu::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == popupComponent_) popupComponent_ = nullptr;
}

TMenuItem* TPopupMenu::Popup(int32_t X, int32_t Y)
{
    if (OnPopup) OnPopup(this);
    if (!Chooser()) return nullptr;
    TMenuItem* chosen = Chooser()(*this, Point(X, Y));
    // Contains comes first because a pointer from outside the tree must not be dereferenced. An
    // item with sub-items opens a submenu and is no choice.
    if (chosen == nullptr || !Contains(*items_, chosen) || !chosen->Enabled() || chosen->Count() > 0) return nullptr;
    // The item runs later, from the queue, as a menu command does; the menu watches it.
    TPopupMenu* menu = this;
    Application().Post(
        [menu, chosen] {
            // A handler may have deleted the item since it was posted; Click itself tests whether
            // it is still enabled.
            if (menu->items_ && Contains(*menu->items_, chosen)) chosen->Click();
        },
        this);
    return chosen;
}

TMenuChooser SetMenuChooser(TMenuChooser NewChooser)
{
    return std::exchange(Chooser(), std::move(NewChooser));
}

}  // namespace orv
