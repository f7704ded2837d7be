// Published properties: the class info of a persistent class names the class and lists its
// published properties in declared order (inherited ones first), each with its kind, getter,
// setter and declared default. Form files and designers work only through this list.
//
// A class publishes its properties like this:
//
//   // header
//   class TNeedle : public TPersistent {
//   public:
//       const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
//       static const TClassInfo& StaticClassInfo();
//       int32_t Width() const; void SetWidth(int32_t Value);
//       TColor Color() const; void SetColor(TColor Value);
//       TNeedleKind Kind() const; void SetKind(TNeedleKind Value);
//       TFont* Font() const;                      // owned sub-object
//       std::function<void(TObject*)> OnChange;   // event
//   };
//   // .cpp
//   const TClassInfo& TNeedle::StaticClassInfo()
//   {
//       // clang-format off
//       static const TClassInfo info(TClassBuilder<TNeedle>("TNeedle", TPersistent::StaticClassInfo())
//           .Property("Width", &TNeedle::Width, &TNeedle::SetWidth).Default(1)
//           .Color("Color", &TNeedle::Color, &TNeedle::SetColor).Default(clBlack)
//           .Property("Kind", &TNeedle::Kind, &TNeedle::SetKind, TNeedleKindNames)
//           .Property("Font", &TNeedle::Font, nullptr)   // filled in place, setter not used
//           .Event("OnChange", &TNeedle::OnChange));
//       // clang-format on
//       return info;
//   }
//
// The chain sits between clang-format markers: one property a line with its Default()
// beside it, which clang-format would split.
//
// The kind follows from the getter's type: integers of every width up to 64 bits, bool,
// float/double/long double, std::string, an enum (with its value names, in ordinal order),
// TSet<E> (with E's value names), std::vector<std::string> (a string list), std::vector<
// uint8_t> (binary data), T* or std::unique_ptr<T> to a persistent sub-object (filled in place through its own
// properties) or to a component (a reference, resolved by name after loading). Colours are
// int32 values and so are declared with Color(). Getters and setters may be member
// functions, data members (fields read or written directly) or lambdas taking the object;
// nullptr as setter makes a property read-only (a read-only sub-object is still filled).
// A property without Default() has no declared default and is always stored.
//
// Inherited members may be published by a descendant (.Property("Align", &TControl::Align,
// &TControl::SetAlign) in a TClassBuilder<TRChart>), and a property published again keeps
// its inherited place with the new declaration. So a base class whose descendants publish
// different sets (the two editions of a control) publishes nothing itself, and each
// concrete class lists what it publishes.
#pragma once

#include <any>
#include <array>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "orvikon/framework/colors.h"
#include "orvikon/framework/component.h"
#include "orvikon/framework/persistent.h"
#include "orvikon/framework/sets.h"

namespace orv {

enum TPropKind : uint8_t {
    pkInteger,  // signed or unsigned integer of the getter's width
    pkBoolean,
    pkEnumeration,  // stored by value name
    pkSet,          // TSet<E>, stored as [name, name]
    pkColor,        // TColor, stored by colour name or $00BBGGRR
    pkFloat,        // float, double or Extended (long double)
    pkString,
    pkStrings,    // list of strings
    pkBinary,     // bytes, stored as hexadecimal digits
    pkClass,      // persistent sub-object, filled in place
    pkComponent,  // reference to a component, by name
    pkMethod      // event, bound by method name
};

// Integer, Boolean, enumeration, set and colour properties hold an ordinal (GetOrd/SetOrd).
constexpr bool IsOrdinalKind(TPropKind Kind)
{
    return Kind <= pkColor;
}

enum TFloatType : uint8_t { ftSingle, ftDouble, ftExtended };

// Handlers a host offers for events of loaded components, by method name. A handler is the
// std::function type of the event it fits:
//   methods.Add("ChartZoom", TZoomPanEvent([&](TObject* Sender) { ... }));
class TMethodTable {
public:
    template <class F>
    void Add(const std::string& Name, std::function<F> Handler)
    {
        methods_[Name] = std::move(Handler);
    }
    // The handler of that name (case ignored), or nullptr.
    const std::any* Find(std::string_view Name) const;
    bool Empty() const { return methods_.empty(); }

private:
    struct TLessNoCase {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };
    std::map<std::string, std::any, TLessNoCase> methods_;
};

// One published property. Only the accessors of its kind are set.
class TPropInfo {
public:
    std::string Name;
    TPropKind Kind = pkInteger;
    // pkInteger: the range of the getter's type.
    int64_t MinValue = 0;
    int64_t MaxValue = 0;
    // pkEnumeration, pkSet: the value names in ordinal order.
    std::span<const std::string_view> ValueNames;
    TFloatType FloatType = ftDouble;
    // pkClass, pkComponent: the class a value must have (looked up lazily, so that a class
    // may hold references to its own kind).
    const TClassInfo& (*ObjectClassOf)() = nullptr;
    const TClassInfo* ObjectClass() const { return ObjectClassOf != nullptr ? &ObjectClassOf() : nullptr; }
    // Declared default of an ordinal or float property.
    std::optional<int64_t> OrdDefault;
    // When set, a value is stored only where this holds (a colour taken from the parent).
    std::function<bool(const TPersistent&)> StoredWhen;
    std::optional<long double> FloatDefault;

    std::function<int64_t(const TPersistent&)> GetOrd;  // ordinal kinds; sets as their bits
    std::function<void(TPersistent&, int64_t)> SetOrd;
    std::function<long double(const TPersistent&)> GetFloat;
    std::function<void(TPersistent&, long double)> SetFloat;
    std::function<std::string(const TPersistent&)> GetStr;
    std::function<void(TPersistent&, const std::string&)> SetStr;
    std::function<std::vector<std::string>(const TPersistent&)> GetStrings;
    std::function<void(TPersistent&, const std::vector<std::string>&)> SetStrings;
    std::function<std::vector<uint8_t>(const TPersistent&)> GetBytes;
    std::function<void(TPersistent&, const std::vector<uint8_t>&)> SetBytes;
    std::function<TPersistent*(const TPersistent&)> GetObject;
    std::function<void(TPersistent&, TPersistent*)> SetObject;
    // pkMethod: whether a handler is assigned; bind a handler from a table entry (false when
    // its type does not fit the event); clear the handler.
    std::function<bool(const TPersistent&)> IsAssigned;
    std::function<bool(TPersistent&, const std::any&)> BindHandler;
    std::function<void(TPersistent&)> ClearHandler;

    bool Writable() const;
    // Whether a form writer stores the current value: not for read-only simple values, not
    // for a value equal to the declared default, not for empty lists or unassigned events.
    bool IsStored(const TPersistent& Instance) const;

    // Events: binds the method Name of Methods (false if the table has no such method of
    // this event's type) and remembers the name; the name last bound (empty if none or if
    // the handler was cleared or replaced by an unnamed one).
    [[nodiscard]] bool BindMethod(TPersistent& Instance, const TMethodTable& Methods,
                                  const std::string& MethodName) const;
    std::string BoundMethod(const TPersistent& Instance) const;
    void ClearMethod(TPersistent& Instance) const;
};

enum TEdition : uint8_t { edNeutral, edVcl, edClx };

class TClassBuilderBase;

// The class info of one class: name, parent, edition, factory and published properties.
// Made once per class as a function-local static from a TClassBuilder.
class TClassInfo {
public:
    using TFactory = std::function<std::unique_ptr<TComponent>(TComponent* Owner)>;

    explicit TClassInfo(const TClassBuilderBase& Builder);
    TClassInfo(const TClassInfo&) = delete;
    TClassInfo& operator=(const TClassInfo&) = delete;

    const std::string& Name() const { return name_; }
    const TClassInfo* Parent() const { return parent_; }
    // edVcl or edClx for the edition classes of a control; colours in their forms use that
    // edition's names.
    TEdition Edition() const { return edition_; }
    bool InheritsFrom(const TClassInfo& Other) const;

    // Published properties, inherited ones first; a property redeclared by a descendant
    // (with another default, say) keeps its inherited place.
    const std::vector<const TPropInfo*>& Properties() const { return all_; }
    // By name, case ignored; nullptr if not published.
    const TPropInfo* FindProperty(std::string_view PropName) const;

    // Component classes that can be created by name: a new instance owned by Owner's
    // choice (see MakeOwned); nullptr for abstract and non-component classes.
    bool CanCreate() const { return static_cast<bool>(factory_); }
    std::unique_ptr<TComponent> Create(TComponent* Owner) const;

private:
    std::string name_;
    const TClassInfo* parent_ = nullptr;
    TEdition edition_ = edNeutral;
    TFactory factory_;
    std::vector<TPropInfo> own_;
    std::vector<const TPropInfo*> all_;
};

// Text of a property value as a designer shows it and as form files store it (strings
// unquoted here): integers in decimal, floats in their shortest exact form, True/False,
// value names, "[a, b]" for sets, colour names or $00BBGGRR, component names, the bound
// method name, "(TClass)" for sub-objects; string lists one per line.
std::string GetPropText(const TPersistent& Instance, const TPropInfo& Prop, TEdition Edition = edVcl);
// Sets a simple value (integer, Boolean, enumeration, set, colour, float, string) from such
// a text. Raises EConvertError with a message naming the property for text it rejects.
void SetPropText(TPersistent& Instance, const TPropInfo& Prop, const std::string& Text, TEdition Edition = edVcl);

// Text of a float in its shortest form that reads back to the same value of its type.
std::string FloatToPropText(long double Value, TFloatType Type);

// The checked conversions behind SetPropText and the form reader; each raises EConvertError
// naming the property. OrdinalFromText: integer (decimal, or '$' and hexadecimal digits as
// the bit pattern of the property's width), Boolean, value name or colour (name or number),
// in range. SetFromNames: the bits of the named values. FloatFromText: a decimal number, INF,
// -INF or NAN, in the range of the property's type.
int64_t OrdinalFromText(const TPropInfo& Prop, std::string_view Text, TEdition Edition = edVcl);
uint64_t SetFromNames(const TPropInfo& Prop, const std::vector<std::string>& Names);
long double FloatFromText(const TPropInfo& Prop, std::string_view Text);

// ---------------------------------------------------------------------------------------
// Building class infos.

class TClassBuilderBase {
public:
    TClassBuilderBase(std::string_view Name, const TClassInfo& Parent);
    explicit TClassBuilderBase(std::string_view Name);  // the root class TPersistent

protected:
    friend class TClassInfo;
    TPropInfo& Last();

    std::string name_;
    const TClassInfo* parent_ = nullptr;
    TEdition edition_ = edNeutral;
    TClassInfo::TFactory factory_;
    std::vector<TPropInfo> props_;
};

namespace props_detail {

template <class C, class G>
using TGetResult = std::remove_cvref_t<std::invoke_result_t<const G&, const C&>>;

template <class T>
inline constexpr bool IsStringList = std::is_same_v<T, std::vector<std::string>>;
template <class T>
inline constexpr bool IsBytes = std::is_same_v<T, std::vector<uint8_t>>;
template <class T>
inline constexpr bool IsUniquePtr = false;
template <class T>
inline constexpr bool IsUniquePtr<std::unique_ptr<T>> = true;

template <class T>
auto* RawPointer(const T& p)
{
    if constexpr (IsUniquePtr<T>)
        return p.get();
    else
        return p;
}
template <class T>
struct TPointee {
    using type = std::remove_cv_t<std::remove_pointer_t<T>>;
};
template <class T>
struct TPointee<std::unique_ptr<T>> {
    using type = T;
};

template <class C, class G>
auto Getter(G get)
{
    return [get](const TPersistent& p) -> decltype(auto) { return std::invoke(get, static_cast<const C&>(p)); };
}

// Applies a setter given as member function, data member or callable.
template <class C, class S, class V>
void Apply(const S& set, TPersistent& p, V&& value)
{
    C& obj = static_cast<C&>(p);
    if constexpr (std::is_member_object_pointer_v<S>)
        obj.*set = std::forward<V>(value);
    else
        std::invoke(set, obj, std::forward<V>(value));
}

}  // namespace props_detail

template <class C>
class TClassBuilder : public TClassBuilderBase {
public:
    TClassBuilder(std::string_view Name, const TClassInfo& Parent) : TClassBuilderBase(Name, Parent)
    {
        if constexpr (std::is_base_of_v<TComponent, C> && !std::is_abstract_v<C> &&
                      std::is_constructible_v<C, TComponent*>)
            factory_ = [](TComponent* Owner) -> std::unique_ptr<TComponent> { return std::make_unique<C>(Owner); };
    }

    TClassBuilder& SetEdition(TEdition Edition)
    {
        edition_ = Edition;
        return *this;
    }

    // A property whose kind follows from the getter's type (not enums or sets).
    template <class G, class S>
    TClassBuilder& Property(std::string_view Name, G get, S set)
    {
        using T = props_detail::TGetResult<C, G>;
        static_assert(!std::is_enum_v<T> && !IsTSet<T>, "enumerations and sets need their value names");
        TPropInfo& p = Add(Name);
        if constexpr (std::is_same_v<T, bool>) {
            p.Kind = pkBoolean;
            SetOrdinal<T>(p, get, set);
        } else if constexpr (std::is_integral_v<T>) {
            static_assert(!std::is_same_v<T, char> && !std::is_same_v<T, uint64_t>, "no char or uint64 properties");
            p.Kind = pkInteger;
            p.MinValue = std::numeric_limits<T>::min();
            p.MaxValue = static_cast<int64_t>(std::numeric_limits<T>::max());
            SetOrdinal<T>(p, get, set);
        } else if constexpr (std::is_floating_point_v<T>) {
            p.Kind = pkFloat;
            p.FloatType = std::is_same_v<T, float> ? ftSingle : std::is_same_v<T, double> ? ftDouble : ftExtended;
            p.GetFloat = [g = props_detail::Getter<C>(get)](const TPersistent& o) {
                return static_cast<long double>(g(o));
            };
            if constexpr (!std::is_null_pointer_v<S>)
                p.SetFloat = [set](TPersistent& o, long double v) {
                    props_detail::Apply<C>(set, o, static_cast<T>(v));
                };
        } else if constexpr (std::is_same_v<T, std::string>) {
            p.Kind = pkString;
            p.GetStr = [g = props_detail::Getter<C>(get)](const TPersistent& o) { return std::string(g(o)); };
            if constexpr (!std::is_null_pointer_v<S>)
                p.SetStr = [set](TPersistent& o, const std::string& v) { props_detail::Apply<C>(set, o, v); };
        } else if constexpr (props_detail::IsStringList<T>) {
            p.Kind = pkStrings;
            p.GetStrings = [g = props_detail::Getter<C>(get)](const TPersistent& o) { return T(g(o)); };
            if constexpr (!std::is_null_pointer_v<S>)
                p.SetStrings = [set](TPersistent& o, const T& v) { props_detail::Apply<C>(set, o, v); };
        } else if constexpr (props_detail::IsBytes<T>) {
            p.Kind = pkBinary;
            p.GetBytes = [g = props_detail::Getter<C>(get)](const TPersistent& o) { return T(g(o)); };
            if constexpr (!std::is_null_pointer_v<S>)
                p.SetBytes = [set](TPersistent& o, const T& v) { props_detail::Apply<C>(set, o, v); };
        } else if constexpr (std::is_pointer_v<T> || props_detail::IsUniquePtr<T>) {
            using O = typename props_detail::TPointee<T>::type;
            static_assert(std::is_base_of_v<TPersistent, O>, "object properties hold persistent objects");
            p.Kind = std::is_base_of_v<TComponent, O> ? pkComponent : pkClass;
            p.ObjectClassOf = &O::StaticClassInfo;
            p.GetObject = [g = props_detail::Getter<C>(get)](const TPersistent& o) -> TPersistent* {
                return const_cast<O*>(static_cast<const O*>(props_detail::RawPointer(g(o))));
            };
            if constexpr (!std::is_null_pointer_v<S>)
                p.SetObject = [set](TPersistent& o, TPersistent* v) {
                    props_detail::Apply<C>(set, o, static_cast<O*>(v));
                };
        } else {
            static_assert(sizeof(T) == 0, "unsupported property type");
        }
        return *this;
    }

    // An enumeration or set property, with the enumeration's value names in ordinal order.
    template <class G, class S, std::size_t N>
    TClassBuilder& Property(std::string_view Name, G get, S set, const std::array<std::string_view, N>& Names)
    {
        return Property(Name, get, set, std::span<const std::string_view>(Names));
    }
    template <class G, class S>
    TClassBuilder& Property(std::string_view Name, G get, S set, std::span<const std::string_view> Names)
    {
        using T = props_detail::TGetResult<C, G>;
        static_assert(std::is_enum_v<T> || IsTSet<T>, "value names belong to enumerations and sets");
        TPropInfo& p = Add(Name);
        p.ValueNames = Names;
        if constexpr (std::is_enum_v<T>) {
            p.Kind = pkEnumeration;
            SetOrdinal<T>(p, get, set);
        } else {
            p.Kind = pkSet;
            p.GetOrd = [g = props_detail::Getter<C>(get)](const TPersistent& o) {
                return static_cast<int64_t>(T(g(o)).Bits());
            };
            if constexpr (!std::is_null_pointer_v<S>)
                p.SetOrd = [set](TPersistent& o, int64_t v) {
                    props_detail::Apply<C>(set, o, T::FromBits(static_cast<uint64_t>(v)));
                };
        }
        return *this;
    }

    // A colour property (TColor).
    template <class G, class S>
    TClassBuilder& Color(std::string_view Name, G get, S set)
    {
        static_assert(std::is_same_v<props_detail::TGetResult<C, G>, TColor>, "colours are TColor");
        TPropInfo& p = Add(Name);
        p.Kind = pkColor;
        SetOrdinal<TColor>(p, get, set);
        return *this;
    }

    // An event: a std::function data member, bound by method name.
    template <class F>
    TClassBuilder& Event(std::string_view Name, std::function<F> C::*member)
    {
        TPropInfo& p = Add(Name);
        p.Kind = pkMethod;
        p.IsAssigned = [member](const TPersistent& o) { return static_cast<bool>(static_cast<const C&>(o).*member); };
        p.BindHandler = [member](TPersistent& o, const std::any& h) {
            const auto* f = std::any_cast<std::function<F>>(&h);
            if (f == nullptr) return false;
            static_cast<C&>(o).*member = *f;
            return true;
        };
        p.ClearHandler = [member](TPersistent& o) { static_cast<C&>(o).*member = nullptr; };
        return *this;
    }

    // Runs Publish(*this): a group of properties that several classes share.
    template <class F>
    TClassBuilder& With(F Publish)
    {
        Publish(*this);
        return *this;
    }

    // The declared default of the property added last (ordinal, set or float kinds): a value
    // equal to it is not stored.
    template <class V>
    TClassBuilder& Default(V Value)
    {
        TPropInfo& p = Last();
        if constexpr (IsTSet<V>)
            p.OrdDefault = static_cast<int64_t>(Value.Bits());
        else if constexpr (std::is_floating_point_v<V>)
            p.FloatDefault = Value;
        else
            p.OrdDefault = static_cast<int64_t>(Value);
        return *this;
    }

    // A condition the property added last must meet to be stored at all.
    template <class F>
    TClassBuilder& Stored(F When)
    {
        Last().StoredWhen = [When](const TPersistent& o) { return When(static_cast<const C&>(o)); };
        return *this;
    }

private:
    TPropInfo& Add(std::string_view Name)
    {
        props_.emplace_back();
        props_.back().Name = std::string(Name);
        return props_.back();
    }

    template <class T, class G, class S>
    static void SetOrdinal(TPropInfo& p, G get, S set)
    {
        p.GetOrd = [g = props_detail::Getter<C>(get)](const TPersistent& o) { return static_cast<int64_t>(T(g(o))); };
        if constexpr (!std::is_null_pointer_v<S>)
            p.SetOrd = [set](TPersistent& o, int64_t v) { props_detail::Apply<C>(set, o, static_cast<T>(v)); };
    }
};

}  // namespace orv
