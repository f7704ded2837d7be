/*
 * Keeps a tree of components in which an owner holds its components through unique_ptr and each of
 * them points back through owner_. InsertComponent and RemoveComponent change both sides and send
 * the change down the tree through Notification. Links between components outside that ownership
 * sit in freeNotifies_, entered on both sides, so the destructor can tell the linked ones before
 * this one is gone. Names are checked against the siblings on renaming and on insertion.
 */
#include "orvikon/framework/component.h"

#include <algorithm>

#include "orvikon/framework/properties.h"
#include "orvikon/rtl/stringlist.h"

namespace orv {

// The ranges are plain ASCII and do not depend on the locale, so accented letters are refused.
// "Item_1" passes; "1st" and an empty string do not.
bool IsValidIdent(std::string_view Ident)
{
    auto alpha = [](unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (Ident.empty() || !alpha(static_cast<unsigned char>(Ident[0]))) return false;
    return std::all_of(
        Ident.begin() + 1, Ident.end(), [&](unsigned char c) { return alpha(c) || (c >= '0' && c <= '9'); });
}

// The owner is set when the owner takes the component (InsertComponent): a component made
// for an owner but never handed to it must not point at it, as the owner may go first.
TComponent::TComponent(TComponent* AOwner)
{
    if (AOwner != nullptr && AOwner->state_.Contains(csDesigning)) state_.Include(csDesigning);
}

// While this body runs, virtual calls on this object reach TComponent's own versions, because the
// derived parts are already gone. A link is taken off both sides before the other component is
// notified.
TComponent::~TComponent()
{
    state_.Include(csDestroying);
    // Tell the linked components first, while this one's owned components still exist.
    while (!freeNotifies_.empty()) {
        TComponent* other = freeNotifies_.back();
        freeNotifies_.pop_back();
        other->RemoveNotifyLink(this);
        other->Notification(this, opRemove);
    }
    // Last inserted goes first, each leaving the list before it is destroyed.
    while (!components_.empty()) {
        TComponent& last = *components_.back();
        std::unique_ptr<TComponent> doomed = RemoveComponent(last);
    }
}

const TClassInfo& TComponent::ClassInfo() const
{
    return StaticClassInfo();
}

const TClassInfo& TComponent::StaticClassInfo()
{
    // clang-format off
    static const TClassInfo info(TClassBuilder<TComponent>("TComponent", TPersistent::StaticClassInfo())
                                     .Property("Name", &TComponent::Name, &TComponent::SetName)
                                     .Property("Tag", &TComponent::Tag, &TComponent::SetTag)
                                     .Default(0));
    // clang-format on
    return info;
}

// The component found under the new name may be this one itself, so changing "Chart" to "chart" is
// allowed.
void TComponent::CheckSiblingName(const std::string& NewName, const TComponent* Parent) const
{
    if (Parent == nullptr || NewName.empty()) return;
    TComponent* same = Parent->FindComponent(NewName);
    if (same != nullptr && same != this) throw EComponentError("A component named " + NewName + " already exists");
}

// Both checks come before the assignment, so a refused name leaves the old one in place. An empty
// name is accepted and not compared with the siblings.
void TComponent::SetName(const std::string& NewName)
{
    if (NewName == name_) return;
    if (!NewName.empty() && !IsValidIdent(NewName))
        throw EComponentError("'" + NewName + "' is not a valid component name");
    CheckSiblingName(NewName, owner_);
    name_ = NewName;
}

void TComponent::SetDesigning(bool Value, bool SetChildren)
{
    if (Value)
        state_.Include(csDesigning);
    else
        state_.Exclude(csDesigning);
    if (SetChildren)
        for (auto& c : components_)
            c->SetDesigning(Value, true);
}

void TComponent::SetLoading(bool Value)
{
    Value ? state_.Include(csLoading) : state_.Exclude(csLoading);
}

void TComponent::SetReading(bool Value)
{
    Value ? state_.Include(csReading) : state_.Exclude(csReading);
}

TComponent* TComponent::Components(int Index) const
{
    if (Index < 0 || Index >= ComponentCount()) return nullptr;
    return components_[static_cast<size_t>(Index)].get();
}

// The position is searched for, not stored, so insertions and removals need not renumber the
// siblings.
int TComponent::ComponentIndex() const
{
    if (owner_ == nullptr) return -1;
    for (int i = 0; i < owner_->ComponentCount(); ++i)
        if (owner_->components_[static_cast<size_t>(i)].get() == this) return i;
    return -1;
}

// Looks at directly owned components, not at deeper ones. Without the test for an empty name, the
// first unnamed component would match.
TComponent* TComponent::FindComponent(std::string_view AName) const
{
    if (AName.empty()) return nullptr;
    for (auto& c : components_)
        if (CompareText(c->name_, AName) == 0) return c.get();
    return nullptr;
}

// AComponent must not be null. The name is checked before either owner's list changes.
TComponent& TComponent::InsertComponent(std::unique_ptr<TComponent> AComponent)
{
    TComponent& c = *AComponent;
    CheckSiblingName(c.name_, this);
    if (c.owner_ != nullptr && c.owner_ != this) {
        // Owned elsewhere and handed here: leave that owner's list first.
        std::unique_ptr<TComponent> moved = c.owner_->RemoveComponent(c);
        (void)moved.release();  // the same object as AComponent
    }
    c.owner_ = this;
    components_.push_back(std::move(AComponent));
    // The designing state is switched on here but not off: a component moved to an owner outside
    // design mode keeps its own.
    if (state_.Contains(csDesigning)) c.SetDesigning(true);
    NotifyAll(&c, opInsert);
    return c;
}

// Handlers run while the component is still in the list and still has its owner. The pointer
// handed back then owns it alone, so dropping the result destroys the component.
std::unique_ptr<TComponent> TComponent::RemoveComponent(TComponent& AComponent)
{
    auto it =
        std::find_if(components_.begin(), components_.end(), [&](const auto& p) { return p.get() == &AComponent; });
    if (it == components_.end()) return nullptr;
    NotifyAll(&AComponent, opRemove);
    // Notifications may have changed the list; look again.
    it = std::find_if(components_.begin(), components_.end(), [&](const auto& p) { return p.get() == &AComponent; });
    // A handler has already taken the component out.
    if (it == components_.end()) return nullptr;
    std::unique_ptr<TComponent> result = std::move(*it);
    components_.erase(it);
    result->owner_ = nullptr;
    return result;
}

void TComponent::NotifyAll(TComponent* AComponent, TOperation Operation)
{
    Notification(AComponent, Operation);
}

// On removal the mutual link with AComponent is dropped on the way down the tree, so its
// destructor does not call back here. AComponent itself is skipped.
void TComponent::Notification(TComponent* AComponent, TOperation Operation)
{
    if (Operation == opRemove && AComponent != nullptr) RemoveFreeNotification(AComponent);
    // Index loop: a handler may insert or remove components.
    for (size_t i = 0; i < components_.size(); ++i)
        if (components_[i].get() != AComponent) components_[i]->Notification(AComponent, Operation);
}

// The two sides are searched separately, so repeated requests leave one entry in each list.
void TComponent::FreeNotification(TComponent* AComponent)
{
    if (AComponent == nullptr || AComponent == this) return;
    if (std::find(freeNotifies_.begin(), freeNotifies_.end(), AComponent) == freeNotifies_.end())
        freeNotifies_.push_back(AComponent);
    if (std::find(AComponent->freeNotifies_.begin(), AComponent->freeNotifies_.end(), this) ==
        AComponent->freeNotifies_.end())
        AComponent->freeNotifies_.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent)
{
    if (AComponent == nullptr) return;
    RemoveNotifyLink(AComponent);
    AComponent->RemoveNotifyLink(this);
}

// Clears one direction. RemoveFreeNotification calls it for both ends; the destructor calls it for
// the far end after popping its own entry.
void TComponent::RemoveNotifyLink(TComponent* AComponent)
{
    std::erase(freeNotifies_, AComponent);
}

void TComponent::Loaded()
{
    state_.Exclude(csLoading);
}

}  // namespace orv
