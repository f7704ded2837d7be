// TComponent: a persistent object with an owner, a name and a state. An owner holds and frees
// its owned components; linked objects ask for free notification to let go of a component
// that is destroyed. Form files store a component tree (framework/formfile.h).
//
// Creating components:
//   auto chart = std::make_unique<TRChart>(nullptr);   // no owner: the caller owns it
//   TRChart& c = MakeOwned<TRChart>(form);              // owned: the form frees it
// A component class takes its owner as the first constructor argument (as Create(AOwner));
// the constructor inherits the owner's designing state. Owner() is set once the owner holds
// the component (MakeOwned, InsertComponent): a component made for an owner but kept by the
// caller has no owner.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "orvikon/framework/persistent.h"
#include "orvikon/framework/sets.h"
#include "orvikon/rtl/exception.h"

namespace orv {

enum TComponentStateItem : uint8_t {
    csLoading,     // a form reader is setting the published properties; Loaded follows
    csReading,     // this component's own properties are being read
    csDestroying,  // the destructor has begun
    csDesigning    // the component is on a designer's form
};
using TComponentState = TSet<TComponentStateItem>;

enum TOperation : uint8_t { opInsert, opRemove };

// Bad component names, duplicate names among an owner's components.
class EComponentError : public Exception {
public:
    using Exception::Exception;
};

class TComponent : public TPersistent {
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

    // Published: Name (stored in a form file's object line) and Tag (default 0).
    const std::string& Name() const { return name_; }
    // Raises EComponentError "'X' is not a valid component name" unless NewName is empty or
    // an identifier, and "A component named X already exists" for a sibling's name (case is
    // ignored).
    void SetName(const std::string& NewName);
    int32_t Tag() const { return tag_; }
    void SetTag(int32_t Value) { tag_ = Value; }

    TComponentState ComponentState() const { return state_; }
    // Puts this component and (by default) everything it owns into design mode or out of it.
    void SetDesigning(bool Value, bool SetChildren = true);

    // Owned components, 0-based in insertion order.
    TComponent* Owner() const { return owner_; }
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int Index) const;
    int ComponentIndex() const;
    // The owned component of that name (case ignored), or nullptr.
    TComponent* FindComponent(std::string_view AName) const;

    // Takes ownership of AComponent (removing it from a previous owner first): it inherits
    // the designing state, and this owner and its components are notified (opInsert).
    // Raises EComponentError for a duplicate name (AComponent is then destroyed).
    TComponent& InsertComponent(std::unique_ptr<TComponent> AComponent);
    // Gives up ownership of AComponent, notifying (opRemove); nullptr if not owned here.
    std::unique_ptr<TComponent> RemoveComponent(TComponent& AComponent);

    // When this component is destroyed, AComponent's Notification(this, opRemove) runs;
    // the link is mutual, so either may go first.
    void FreeNotification(TComponent* AComponent);
    void RemoveFreeNotification(TComponent* AComponent);

    // Called once by the form reader after every component of the file has its properties
    // and references; the base clears csLoading. Overrides call the base first.
    virtual void Loaded();

    // A component that its owner creates itself (an internal popup menu, an in-place
    // editor) is not stored as a nested object of its owner in form files.
    bool IsSubComponent() const { return subComponent_; }
    void SetSubComponent(bool Value) { subComponent_ = Value; }

    // Used by the form reader: mark the loading phase.
    void SetLoading(bool Value);
    void SetReading(bool Value);

protected:
    // AComponent is inserted into or removed from this owner or a sibling, or it is being
    // destroyed after asking for free notification. The base forwards to the owned
    // components. Override to drop links: if (Operation == opRemove && AComponent == link_)
    // link_ = nullptr;
    virtual void Notification(TComponent* AComponent, TOperation Operation);

private:
    void NotifyAll(TComponent* AComponent, TOperation Operation);
    void RemoveNotifyLink(TComponent* AComponent);
    void CheckSiblingName(const std::string& NewName, const TComponent* Parent) const;

    TComponent* owner_ = nullptr;
    std::vector<std::unique_ptr<TComponent>> components_;
    std::vector<TComponent*> freeNotifies_;
    std::string name_;
    int32_t tag_ = 0;
    TComponentState state_;
    bool subComponent_ = false;
};

// Creates a T owned by Owner and returns it; Owner frees it with itself.
template <class T, class... Args>
T& MakeOwned(TComponent& Owner, Args&&... args)
{
    auto c = std::make_unique<T>(&Owner, std::forward<Args>(args)...);
    T& ref = *c;
    Owner.InsertComponent(std::move(c));
    return ref;
}

// Identifier rule of component names: a letter or '_', then letters, digits and '_'.
[[nodiscard]] bool IsValidIdent(std::string_view Ident);

}  // namespace orv
