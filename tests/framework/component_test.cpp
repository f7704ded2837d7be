/*
 * Exercises ownership, naming, notifications, state flags and assignment of components, and the
 * set type they use. Two helper classes make hidden effects visible: one keeps the notifications
 * it hears, the other appends its name to the test's log when it is destroyed. Components mostly
 * enter an owner through MakeOwned and leave it through RemoveComponent or with the owner's
 * destruction. Each log is declared before the components that write to it, so it is still alive
 * when they die.
 */
#include "orvikon/framework/component.h"

#include <gtest/gtest.h>

#include "tests/framework/testcomponents.h"

namespace orv::test {
namespace {

// Records the notifications it receives.
class TWatcher : public TComponent {
public:
    using TComponent::TComponent;
    // The pointers serve as identities: the tests compare them and never follow them.
    std::vector<std::pair<TComponent*, TOperation>> Seen;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override
    {
        TComponent::Notification(AComponent, Operation);
        Seen.emplace_back(AComponent, Operation);
    }
};

// Counts its destructions, in order.
class TCounted : public TComponent {
public:
    TCounted(TComponent* AOwner, std::vector<std::string>* Log) : TComponent(AOwner), log_(Log) {}
    // Name() still works here because the base part is destroyed only after this body has run.
    ~TCounted() override { log_->push_back(Name()); }

private:
    std::vector<std::string>* log_;
};

TEST(Component, OwnerFreesOwnedComponentsLastFirst)
{
    // Declared outside the inner block: the owner dies at the block's end and the log is read
    // afterwards.
    std::vector<std::string> log;
    {
        TComponent owner(nullptr);
        for (const char* n : {"A", "B", "C"})
            MakeOwned<TCounted>(owner, &log).SetName(n);
        // ASSERT rather than EXPECT, since the next lines dereference Components(1).
        ASSERT_EQ(owner.ComponentCount(), 3);
        EXPECT_EQ(owner.Components(1)->Name(), "B");
        EXPECT_EQ(owner.Components(1)->Owner(), &owner);
        EXPECT_EQ(owner.Components(2)->ComponentIndex(), 2);
        // An index one past the last gives null, not an error. The lookup below ignores case: "b"
        // finds "B".
        EXPECT_EQ(owner.Components(3), nullptr);
        EXPECT_EQ(owner.FindComponent("b"), owner.Components(1));
        EXPECT_EQ(owner.FindComponent("D"), nullptr);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"C", "B", "A"}));
}

TEST(Component, RemoveComponentGivesUpOwnership)
{
    std::vector<std::string> log;
    TComponent owner(nullptr);
    TCounted& a = MakeOwned<TCounted>(owner, &log);
    a.SetName("A");
    // Ownership moves into the returned pointer, so the reference a stays valid until freed is
    // reset.
    std::unique_ptr<TComponent> freed = owner.RemoveComponent(a);
    ASSERT_EQ(freed.get(), &a);
    EXPECT_EQ(a.Owner(), nullptr);
    EXPECT_EQ(owner.ComponentCount(), 0);
    TComponent stranger(nullptr);
    // A component the owner does not hold yields null and is left alone.
    EXPECT_EQ(owner.RemoveComponent(stranger), nullptr);
    freed.reset();
    EXPECT_EQ(log, std::vector<std::string>{"A"});
}

// A component made for an owner but kept by the caller is not the owner's: the owner may
// be destroyed first, and the component's name checks must not reach it (ASan sees a read of
// the freed owner otherwise).
TEST(Component, OwnerIsSetOnlyWhenTheOwnerHoldsTheComponent)
{
    auto owner = std::make_unique<TComponent>(nullptr);
    // Occupies the name, so that giving it to kept below would clash if kept counted as a sibling.
    MakeOwned<TComponent>(*owner).SetName("Taken");
    auto kept = std::make_unique<TComponent>(owner.get());
    EXPECT_EQ(kept->Owner(), nullptr);
    EXPECT_EQ(owner->ComponentCount(), 1);
    owner.reset();
    kept->SetName("Taken");  // no sibling clash: it never was the owner's
    EXPECT_EQ(kept->Name(), "Taken");

    TComponent later(nullptr);
    TComponent& inserted = later.InsertComponent(std::move(kept));
    EXPECT_EQ(inserted.Owner(), &later);
    EXPECT_EQ(later.FindComponent("taken"), &inserted);
}

TEST(Component, NamesAreIdentifiersAndUniqueAmongSiblings)
{
    TComponent owner(nullptr);
    TComponent& a = MakeOwned<TComponent>(owner);
    TComponent& b = MakeOwned<TComponent>(owner);
    a.SetName("Chart1");
    struct Case {
        const char* name;
        const char* message;
    };
    // The first two break the identifier form with a leading digit and a space. The third clashes
    // with Chart1 because case is ignored, and the message quotes the rejected spelling.
    const Case cases[] = {
        {"1Chart", "'1Chart' is not a valid component name"},
        {"Chart 2", "'Chart 2' is not a valid component name"},
        {"chart1", "A component named chart1 already exists"},
    };
    for (const Case& c : cases) {
        try {
            b.SetName(c.name);
            // Reached only when SetName accepted the bad name.
            ADD_FAILURE() << c.name;
        } catch (const EComponentError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
    b.SetName("_Chart2");
    EXPECT_EQ(b.Name(), "_Chart2");
    a.SetName("");  // empty names are allowed and never clash
    b.SetName("");
    EXPECT_EQ(a.Name(), "");
}

TEST(Component, FreeNotificationLetsLinkedObjectsGo)
{
    TTestComp holder(nullptr);
    auto target = std::make_unique<TTestComp>(nullptr);
    holder.SetLink(target.get());
    // The dying target must make the holder drop its link, or Link() would return a dangling
    // pointer.
    target.reset();
    EXPECT_EQ(holder.Link(), nullptr);

    // The other way round: the holder goes first and the target must not call it later.
    auto holder2 = std::make_unique<TTestComp>(nullptr);
    // Outlives holder2 and dies at the end of the test, which is when a stale registration would
    // be used.
    TTestComp target2(nullptr);
    holder2->SetLink(&target2);
    holder2.reset();
}

TEST(Component, SiblingsHearOfInsertAndRemove)
{
    TComponent owner(nullptr);
    // Made first so that it hears of c. Its own insertion leaves no entry.
    TWatcher& w = MakeOwned<TWatcher>(owner);
    TComponent& c = MakeOwned<TComponent>(owner);
    ASSERT_EQ(w.Seen.size(), 1u);
    EXPECT_EQ(w.Seen[0], std::make_pair(&c, opInsert));
    // Keeps the removed component alive while its address is compared.
    std::unique_ptr<TComponent> gone = owner.RemoveComponent(c);
    ASSERT_EQ(w.Seen.size(), 2u);
    EXPECT_EQ(w.Seen[1], std::make_pair(gone.get(), opRemove));
}

TEST(Component, DesigningIsInheritedFromTheOwner)
{
    TComponent form(nullptr);
    // Made before the flag is set, to show that SetDesigning also reaches components already
    // owned.
    TComponent& before = MakeOwned<TComponent>(form);
    form.SetDesigning(true);
    EXPECT_TRUE(before.ComponentState().Contains(csDesigning));
    // A component created for a designing owner sees the state in its constructor.
    struct TProbe : TComponent {
        explicit TProbe(TComponent* AOwner)
            : TComponent(AOwner), designedAtCreate(ComponentState().Contains(csDesigning))
        {
        }
        bool designedAtCreate;
    };
    EXPECT_TRUE(MakeOwned<TProbe>(form).designedAtCreate);
    form.SetDesigning(false);
    EXPECT_FALSE(before.ComponentState().Contains(csDesigning));
    // Made without an owner, so it can only get the flag on insertion. It lands at index 2, behind
    // before and the probe.
    auto loose = std::make_unique<TComponent>(nullptr);
    form.SetDesigning(true);
    form.InsertComponent(std::move(loose));
    EXPECT_TRUE(form.Components(2)->ComponentState().Contains(csDesigning));
}

TEST(Component, LoadedClearsLoading)
{
    TTestComp c(nullptr);
    c.SetLoading(true);
    c.SetCount(3);
    // The flag follows the latest SetCount: true for 3, false for 4 after Loaded.
    EXPECT_TRUE(c.countSetWhileLoading);
    c.Loaded();
    EXPECT_FALSE(c.ComponentState().Contains(csLoading));
    c.SetCount(4);
    EXPECT_FALSE(c.countSetWhileLoading);
}

TEST(Persistent, AssignCopiesOrRaises)
{
    TTestFont a, b;
    a.SetName("Courier New");
    a.SetSize(12);
    a.SetStyle({tsBold});
    b.Assign(a);
    EXPECT_EQ(b.Name(), "Courier New");
    EXPECT_EQ(b.Size(), 12);
    EXPECT_EQ(b.Style(), TTestStyles{tsBold});
    TComponent c(nullptr);
    try {
        // A source of an unsuitable class raises an error naming both classes, source first.
        b.Assign(c);
        ADD_FAILURE();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Cannot assign a TComponent to a TTestFont");
    }
}

TEST(Sets, PascalOperations)
{
    TTestStyles s{tsBold, tsUnderline};
    EXPECT_TRUE(s.Contains(tsBold));
    EXPECT_FALSE(s.Contains(tsItalic));
    // Each element's ordinal is its bit: tsBold is bit 0 and tsUnderline bit 2, giving 5.
    EXPECT_EQ(s.Bits(), 0b0101u);
    // Plus is union, minus difference and star intersection. The parentheses keep the macro from
    // splitting its arguments at the commas inside the braces.
    EXPECT_EQ(s + TTestStyles{tsItalic}, (TTestStyles{tsBold, tsItalic, tsUnderline}));
    EXPECT_EQ(s - TTestStyles{tsBold}, TTestStyles{tsUnderline});
    EXPECT_EQ((s * TTestStyles{tsBold, tsItalic}), TTestStyles{tsBold});
    // Exclude changes the set in place and returns it, so calls can be chained.
    s.Exclude(tsBold).Exclude(tsUnderline);
    EXPECT_TRUE(s.Empty());
    EXPECT_EQ(TTestStyles::FromBits(0b1000), TTestStyles{tsStrikeOut});
}

}  // namespace
}  // namespace orv::test
