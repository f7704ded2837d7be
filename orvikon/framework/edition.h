// TEditionClass: the edition class of a control that has nothing of its own in an edition.
// Derived is the edition class itself (what form files create). It is fixed to the edition's
// widget set at construction and publishes the base's property set under the base's class
// name, marked with the edition, so that a form file of either edition creates it by name:
//
//   namespace orv::vcl {
//   class TForm : public TEditionClass<TForm, orv::TForm, WidgetSet, edVcl> {
//   public:
//       using TEditionClass::TEditionClass;
//   };
//   }
//
// Extras adds what only this edition publishes: a class with
// template <class C> static void Publish(TClassBuilder<C>&), such as TVclOnlyProperties.
#pragma once

#include "orvikon/framework/controls.h"
#include "orvikon/framework/properties.h"

namespace orv {

// Publishes nothing beyond the base's set.
struct TNoEditionProperties {
    template <class C>
    static void Publish(TClassBuilder<C>&)
    {
    }
};

template <class Derived, class Base, auto EditionWidgetSet, TEdition Edition, class Extras = TNoEditionProperties>
class TEditionClass : public Base {
public:
    static_assert(std::is_base_of_v<TControl, Base>, "edition classes are controls");

    explicit TEditionClass(TComponent* AOwner) : Base(AOwner, static_cast<const orv::TWidgetSet*>(&EditionWidgetSet()))
    {
    }

    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    static const TClassInfo& StaticClassInfo()
    {
        static const TClassInfo info(Builder());
        return info;
    }

private:
    static TClassBuilder<Derived> Builder()
    {
        TClassBuilder<Derived> b(Base::StaticClassInfo().Name(), Base::StaticClassInfo());
        b.SetEdition(Edition);
        Extras::Publish(b);
        return b;
    }
};

}  // namespace orv
