// The form designer's interfaces that components use: property editors as an object
// inspector drives them (value text, value lists, sub-properties, a dialog through Edit) and
// RegisterPropertyEditor, with which a unit's Register installs its own editor for the
// properties of one class type.
//
//   class TBakGndFileProperty : public TClassProperty {
//   public:
//       using TClassProperty::TClassProperty;
//       void Edit() override;                                  // opens the dialog
//       TPropertyAttributes GetAttributes() const override { return {paSubProperties, paDialog}; }
//   };
//   RegisterPropertyEditor(TBakGndImg::StaticClassInfo(), &TRChart::StaticClassInfo(), "",
//                          PropertyEditorClass<TBakGndFileProperty>());
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "orvikon/framework/properties.h"
#include "orvikon/framework/sets.h"

namespace orv {

enum TPropertyAttribute : uint8_t {
    paValueList,      // the value is one of GetValues
    paSubProperties,  // GetProperties lists editors of the value's parts
    paDialog,         // Edit opens a dialog (the inspector shows a button)
    paMultiSelect,
    paAutoUpdate,
    paSortList,
    paReadOnly,  // the value text cannot be typed
    paRevertable
};
using TPropertyAttributes = TSet<TPropertyAttribute>;

// What a designer host offers the property editors.
class IDesigner {
public:
    virtual ~IDesigner() = default;
    // A property of a designed object has changed.
    virtual void Modified() = 0;
    // The form being designed: component references name its components.
    virtual TComponent* Root() const = 0;
    // The form's event handlers by method name; nullptr when there are none.
    virtual const TMethodTable* Methods() const { return nullptr; }
};

// A designer host of our own, for hosts and tests that drive property editors: the form
// being designed, its methods, and a count of modifications.
class TDesignerHost : public IDesigner {
public:
    explicit TDesignerHost(TComponent* Root) : root_(Root) {}
    void Modified() override
    {
        ++modifications_;
        if (OnModified) OnModified();
    }
    TComponent* Root() const override { return root_; }
    const TMethodTable* Methods() const override { return &MethodTable; }
    int Modifications() const { return modifications_; }

    TMethodTable MethodTable;
    std::function<void()> OnModified;

private:
    TComponent* root_;
    int modifications_ = 0;
};

// Edits one published property of one object. The base serves every kind but sub-objects.
class TPropertyEditor {
public:
    TPropertyEditor(IDesigner* Designer, TPersistent& Instance, const TPropInfo& Prop);
    virtual ~TPropertyEditor() = default;
    TPropertyEditor(const TPropertyEditor&) = delete;
    TPropertyEditor& operator=(const TPropertyEditor&) = delete;

    // Base: paValueList for Booleans, enumerations, component references and (with
    // paSortList) events; paReadOnly for properties without a setter.
    virtual TPropertyAttributes GetAttributes() const;
    // Called for the inspector's button or a double click. Base: a value list steps to the
    // next value.
    virtual void Edit();
    // The value as text (GetPropText); SetValue parses it, names a component of the root or
    // a method of the designer, then tells the designer. Bad text raises EConvertError and
    // changes nothing.
    virtual std::string GetValue() const;
    virtual void SetValue(const std::string& Value);
    // The choices of a value list.
    virtual std::vector<std::string> GetValues() const;
    // Editors of the parts of the value (sub-properties); base: none.
    virtual void GetProperties(const std::function<void(std::unique_ptr<TPropertyEditor>)>& Proc) const;

    std::string GetName() const { return prop_.Name; }
    const TPropInfo& GetPropInfo() const { return prop_; }
    TPersistent& GetComponent() const { return instance_; }
    IDesigner* Designer() const { return designer_; }
    int64_t GetOrdValue() const;
    void SetOrdValue(int64_t Value);
    // Tells the designer that the value changed.
    void Modified();

private:
    TEdition Edition() const;

    IDesigner* designer_;
    TPersistent& instance_;
    const TPropInfo& prop_;
};

// The editor of a persistent sub-object: its published properties are its sub-properties.
class TClassProperty : public TPropertyEditor {
public:
    using TPropertyEditor::TPropertyEditor;

    TPropertyAttributes GetAttributes() const override;  // {paSubProperties, paReadOnly}
    std::string GetValue() const override;               // "(TClassName)"
    void GetProperties(const std::function<void(std::unique_ptr<TPropertyEditor>)>& Proc) const override;
    // The edited sub-object.
    TPersistent* GetOrdValue() const;
};

using TPropertyEditorFactory =
    std::function<std::unique_ptr<TPropertyEditor>(IDesigner* Designer, TPersistent& Instance, const TPropInfo& Prop)>;

template <class E>
TPropertyEditorFactory PropertyEditorClass()
{
    return [](IDesigner* Designer, TPersistent& Instance, const TPropInfo& Prop) -> std::unique_ptr<TPropertyEditor> {
        return std::make_unique<E>(Designer, Instance, Prop);
    };
}

// Editor for the properties whose class is PropertyType (or a descendant), of objects of
// ComponentClass or a descendant (nullptr: any), named PropertyName (empty: any name). A
// registration naming the property beats one naming the component class, which beats a
// general one; among equals the later wins.
void RegisterPropertyEditor(const TClassInfo& PropertyType, const TClassInfo* ComponentClass,
                            const std::string& PropertyName, TPropertyEditorFactory Editor);

// The editor for one property: a registered one, else TClassProperty for sub-objects and
// TPropertyEditor for everything else.
std::unique_ptr<TPropertyEditor> GetPropertyEditor(IDesigner* Designer, TPersistent& Instance, const TPropInfo& Prop);
// An inspector's list: an editor for each published property of Instance, in order.
std::vector<std::unique_ptr<TPropertyEditor>> GetComponentProperties(IDesigner* Designer, TPersistent& Instance);

}  // namespace orv
