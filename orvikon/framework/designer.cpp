/*
 * Implements property editors that turn one object property into text and back, and the registry
 * that chooses an editor for a property. An inspector starts at GetComponentProperties, which asks
 * GetPropertyEditor for each property; sub-object editors call it again for their own parts, so
 * nesting follows the object tree. Edits pass through SetValue or SetOrdValue, which change the
 * instance first and notify the designer afterwards. Registrations share one process-wide list and
 * count only for lookups made after them.
 */
#include "orvikon/framework/designer.h"

#include <algorithm>

#include "orvikon/rtl/exception.h"
#include "orvikon/rtl/stringlist.h"

namespace orv {

namespace {

struct TEditorRegistration {
    const TClassInfo* PropertyType;
    const TClassInfo* ComponentClass;
    std::string PropertyName;
    TPropertyEditorFactory Editor;
};

// Process-wide, filled by the units' Register procedures.
std::vector<TEditorRegistration>& EditorRegistry()
{
    // A function-local static is built on first use, so registering works even while other units'
    // static objects are still being initialised.
    static std::vector<TEditorRegistration> registry;
    return registry;
}

// The components a reference may name: the root and the components it owns.
std::vector<TComponent*> Candidates(const IDesigner* designer)
{
    std::vector<TComponent*> all;
    TComponent* root = designer != nullptr ? designer->Root() : nullptr;
    // Without a designer or root the list is empty, so no component name can be resolved and only
    // clearing a reference succeeds.
    if (root == nullptr) return all;
    all.push_back(root);
    for (int i = 0; i < root->ComponentCount(); ++i)
        all.push_back(root->Components(i));
    return all;
}

bool Fits(const TComponent& c, const TPropInfo& prop)
{
    // An unnamed component is refused because the reference is edited as text and an empty text
    // already means no reference. A property with no object class accepts any named component.
    const TClassInfo* wanted = prop.ObjectClass();
    return !c.Name().empty() && (wanted == nullptr || c.ClassInfo().InheritsFrom(*wanted));
}

}  // namespace

// The editor keeps references to the instance and the property info, not copies, so both must
// outlive it. The designer may be null.
TPropertyEditor::TPropertyEditor(IDesigner* Designer, TPersistent& Instance, const TPropInfo& Prop)
    : designer_(Designer), instance_(Instance), prop_(Prop)
{
}

TEdition TPropertyEditor::Edition() const
{
    // Text conversion follows the edition of the root's class, so all editors under one designer
    // agree; the instance's own class decides only when there is no root.
    TComponent* root = designer_ != nullptr ? designer_->Root() : nullptr;
    return root != nullptr ? root->ClassInfo().Edition() : instance_.ClassInfo().Edition();
}

TPropertyAttributes TPropertyEditor::GetAttributes() const
{
    TPropertyAttributes a;
    switch (prop_.Kind) {
    case pkBoolean:
    case pkEnumeration:
    case pkComponent:
        a.Include(paValueList);
        break;
    case pkMethod:
        // GetValues returns no names for events, so the base Edit leaves an event unchanged unless
        // a descendant supplies a list.
        a.Include(paValueList).Include(paSortList);
        break;
    default:
        break;
    }
    if (!prop_.Writable()) a.Include(paReadOnly);
    return a;
}

void TPropertyEditor::Edit()
{
    // GetAttributes is virtual: a descendant that drops paValueList also turns off this stepping.
    if (!GetAttributes().Contains(paValueList)) return;
    std::vector<std::string> values = GetValues();
    if (values.empty()) return;
    std::string current = GetValue();
    auto it =
        std::find_if(values.begin(), values.end(), [&](const std::string& v) { return CompareText(v, current) == 0; });
    // Steps to the next value and wraps at the end: with False and True, False gives True and True
    // gives False again. A current text that is not in the list, such as that of an unset
    // reference, starts at the first value.
    SetValue(it == values.end() || it + 1 == values.end() ? values.front() : *(it + 1));
}

std::string TPropertyEditor::GetValue() const
{
    return GetPropText(instance_, prop_, Edition());
}

void TPropertyEditor::SetValue(const std::string& Value)
{
    // Every failing branch throws before the call to Modified at the end, so the designer hears
    // only of assignments that went through.
    switch (prop_.Kind) {
    case pkComponent: {
        if (!prop_.Writable()) throw EConvertError("Property " + prop_.Name + " is read-only");
        TComponent* target = nullptr;
        if (!Value.empty()) {
            std::vector<TComponent*> all = Candidates(designer_);
            auto it =
                std::find_if(all.begin(), all.end(), [&](TComponent* c) { return CompareText(c->Name(), Value) == 0; });
            // Only the first component matching the name is considered. A name that exists but
            // belongs to an unsuitable class fails just like an unknown one.
            if (it == all.end() || !Fits(**it, prop_))
                throw EConvertError("'" + Value + "' is not a fitting component for property " + prop_.Name);
            target = *it;
        }
        prop_.SetObject(instance_, target);
        break;
    }
    case pkMethod: {
        // Empty text unbinds the event and needs no method table, so it works without a designer.
        if (Value.empty()) {
            prop_.ClearMethod(instance_);
            break;
        }
        const TMethodTable* methods = designer_ != nullptr ? designer_->Methods() : nullptr;
        if (methods == nullptr || !prop_.BindMethod(instance_, *methods, Value))
            throw EConvertError("'" + Value + "' is not a fitting method for event " + prop_.Name);
        break;
    }
    default:
        SetPropText(instance_, prop_, Value, Edition());
        break;
    }
    Modified();
}

std::vector<std::string> TPropertyEditor::GetValues() const
{
    switch (prop_.Kind) {
    case pkBoolean:
        return {"False", "True"};
    case pkEnumeration:
        // Enumeration names keep their declared order, which is also the order Edit steps through.
        return {prop_.ValueNames.begin(), prop_.ValueNames.end()};
    case pkComponent: {
        std::vector<std::string> names;
        for (TComponent* c : Candidates(designer_))
            if (Fits(*c, prop_)) names.push_back(c->Name());
        // Candidates come in ownership order, root first; sorting by name gives the list a
        // predictable order.
        std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
            return CompareText(a, b) < 0;
        });
        return names;
    }
    default:
        return {};
    }
}

void TPropertyEditor::GetProperties(const std::function<void(std::unique_ptr<TPropertyEditor>)>&) const {}

int64_t TPropertyEditor::GetOrdValue() const
{
    // A kind that is not ordinal reads as 0, which cannot be told from a real 0, so check the kind
    // first where that matters.
    return IsOrdinalKind(prop_.Kind) ? prop_.GetOrd(instance_) : 0;
}

void TPropertyEditor::SetOrdValue(int64_t Value)
{
    // The setter is tested too, so a read-only ordinal property throws instead of calling an empty
    // function.
    if (!IsOrdinalKind(prop_.Kind) || !prop_.SetOrd)
        throw EConvertError("Property " + prop_.Name + " does not take an ordinal value");
    prop_.SetOrd(instance_, Value);
    Modified();
}

void TPropertyEditor::Modified()
{
    if (designer_ != nullptr) designer_->Modified();
}

// ---------------------------------------------------------------------------------------

TPropertyAttributes TClassProperty::GetAttributes() const
{
    return {paSubProperties, paReadOnly};
}

std::string TClassProperty::GetValue() const
{
    // This is the class's own GetOrdValue, returning the object pointer. It hides the base's
    // non-virtual one, so a call through a TPropertyEditor reference still gets the integer
    // version.
    TPersistent* o = GetOrdValue();
    return o == nullptr ? std::string() : "(" + o->ClassName() + ")";
}

void TClassProperty::GetProperties(const std::function<void(std::unique_ptr<TPropertyEditor>)>& Proc) const
{
    TPersistent* o = GetOrdValue();
    if (o == nullptr) return;
    // The sub-object becomes the instance of the new editors, so registrations limited to a
    // component class are matched against the sub-object's class, not its owner's. Proc receives
    // ownership of each editor.
    for (const TPropInfo* p : o->ClassInfo().Properties())
        Proc(GetPropertyEditor(Designer(), *o, *p));
}

TPersistent* TClassProperty::GetOrdValue() const
{
    const TPropInfo& p = GetPropInfo();
    return p.GetObject ? p.GetObject(GetComponent()) : nullptr;
}

// ---------------------------------------------------------------------------------------

void RegisterPropertyEditor(const TClassInfo& PropertyType, const TClassInfo* ComponentClass,
                            const std::string& PropertyName, TPropertyEditorFactory Editor)
{
    // Only the addresses of the class infos are kept, so they must stay alive as long as the
    // registry. Duplicates are stored as well; the lookup settles them.
    EditorRegistry().push_back({&PropertyType, ComponentClass, PropertyName, std::move(Editor)});
}

std::unique_ptr<TPropertyEditor> GetPropertyEditor(IDesigner* Designer, TPersistent& Instance, const TPropInfo& Prop)
{
    const TClassInfo* type = Prop.ObjectClass();
    const TEditorRegistration* best = nullptr;
    int bestScore = -1;
    // Properties without an object class skip the registry and always get the plain editor.
    if (type != nullptr) {
        for (const TEditorRegistration& r : EditorRegistry()) {
            if (!type->InheritsFrom(*r.PropertyType)) continue;
            if (r.ComponentClass != nullptr && !Instance.ClassInfo().InheritsFrom(*r.ComponentClass)) continue;
            if (!r.PropertyName.empty() && CompareText(r.PropertyName, Prop.Name) != 0) continue;
            // The weights 4, 2 and 1 rank the criteria strictly: a named registration scores at
            // least 4, while component class plus exact type reaches only 3. An exact type match
            // therefore just breaks ties between otherwise equal registrations.
            int score = (r.PropertyName.empty() ? 0 : 4) + (r.ComponentClass == nullptr ? 0 : 2) +
                        (r.PropertyType == type ? 1 : 0);
            // Using >= rather than > lets a later registration replace an earlier one with the
            // same score.
            if (score >= bestScore) {
                best = &r;
                bestScore = score;
            }
        }
    }
    if (best != nullptr) return best->Editor(Designer, Instance, Prop);
    if (Prop.Kind == pkClass) return std::make_unique<TClassProperty>(Designer, Instance, Prop);
    return std::make_unique<TPropertyEditor>(Designer, Instance, Prop);
}

std::vector<std::unique_ptr<TPropertyEditor>> GetComponentProperties(IDesigner* Designer, TPersistent& Instance)
{
    std::vector<std::unique_ptr<TPropertyEditor>> editors;
    for (const TPropInfo* p : Instance.ClassInfo().Properties())
        editors.push_back(GetPropertyEditor(Designer, Instance, *p));
    return editors;
}

}  // namespace orv
