/*
 * Implements the run-time half of the published-property system: class infos assembled from
 * builders, name lookup, event binding, and conversion between property values and text. A
 * finished class info merges its parent's property list with its own and hands out pointers to
 * descriptors, whose stored accessors do the actual reading and writing on an instance. Text going
 * in passes through the checked conversions, which raise EConvertError before a setter runs, so
 * rejected text leaves the instance as it was. Names of bound events are kept on the instance,
 * keyed by descriptor address, so descriptors must stay where they are for as long as instances
 * use them.
 */
#include "orvikon/framework/properties.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "orvikon/rtl/exception.h"
#include "orvikon/rtl/stringlist.h"

namespace orv {

namespace {

// Every edition other than edClx, edNeutral included, uses the VCL colour names.
TColorEdition ColorEditionOf(TEdition Edition)
{
    return Edition == edClx ? ceClx : ceVcl;
}

bool IsDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Callers depend on this never returning: several switch cases end with a call to it and would
// otherwise run on into the next case.
[[noreturn]] void Reject(const TPropInfo& Prop, std::string_view Text, std::string_view what)
{
    throw EConvertError("'" + std::string(Text) + "' is not " + std::string(what) + " for property " + Prop.Name);
}

// Decimal with optional sign, or '$' and up to 16 hexadecimal digits (a bit pattern).
[[nodiscard]] bool ParseInteger(std::string_view text, int64_t& value, bool& isHex, uint64_t& pattern)
{
    // Set before any early return, so the caller can read it after a failure too. The pattern is
    // written only for hexadecimal text.
    isHex = false;
    if (text.empty()) return false;
    if (text[0] == '$') {
        std::string_view digits = text.substr(1);
        // Sixteen hexadecimal digits are exactly 64 bits, so the conversion below cannot overflow.
        if (digits.empty() || digits.size() > 16) return false;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), pattern, 16);
        // The end check refuses trailing characters: "$1G" stops after the 1 and fails.
        if (ec != std::errc() || end != digits.data() + digits.size()) return false;
        isHex = true;
        // Reinterprets the bits as signed, so $FFFFFFFFFFFFFFFF becomes -1. Narrower properties
        // are adjusted later, in OrdinalFromText.
        value = static_cast<int64_t>(pattern);
        return true;
    }
    // from_chars accepts a leading minus but no plus, so a plus is dropped here.
    std::string_view body = text[0] == '+' ? text.substr(1) : text;
    if (body.empty() || body[0] == '+') return false;
    auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value, 10);
    return ec == std::errc() && end == body.data() + body.size();
}

std::string HexBytes(const std::vector<uint8_t>& bytes)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string s;
    s.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        // High half first, so the byte 0x1F becomes "1F".
        s.push_back(kDigits[b >> 4]);
        s.push_back(kDigits[b & 15]);
    }
    return s;
}

}  // namespace

// ---------------------------------------------------------------------------------------

bool TMethodTable::TLessNoCase::operator()(std::string_view a, std::string_view b) const
{
    // Names differing only in case are one key, so adding "onzoom" after "OnZoom" replaces the
    // handler instead of adding a second.
    return CompareText(a, b) < 0;
}

const std::any* TMethodTable::Find(std::string_view Name) const
{
    // The comparator is transparent, so the view is compared directly without building a
    // std::string. The returned pointer refers into the map and stays good until that entry is
    // removed.
    auto it = methods_.find(Name);
    return it == methods_.end() ? nullptr : &it->second;
}

// ---------------------------------------------------------------------------------------

bool TPropInfo::Writable() const
{
    // Ordinal kinds share one setter, so they are settled before the switch.
    if (IsOrdinalKind(Kind)) return static_cast<bool>(SetOrd);
    switch (Kind) {
    case pkFloat:
        return static_cast<bool>(SetFloat);
    case pkString:
        return static_cast<bool>(SetStr);
    case pkStrings:
        return static_cast<bool>(SetStrings);
    case pkBinary:
        return static_cast<bool>(SetBytes);
    case pkClass:
        return true;  // filled in place
    case pkComponent:
        return static_cast<bool>(SetObject);
    case pkMethod:
        // Events have no setter of their own; they are assigned through BindHandler and cleared
        // through ClearHandler.
        return true;
    default:
        return false;
    }
}

// The tests run from general to specific: a read-only property or a failed StoredWhen condition
// decides the matter before any value is read or compared with its default.
bool TPropInfo::IsStored(const TPersistent& Instance) const
{
    if (!Writable()) return false;
    if (StoredWhen && !StoredWhen(Instance)) return false;
    // Without a declared default the value is always stored, and the getter is not even called.
    if (IsOrdinalKind(Kind)) return !OrdDefault || GetOrd(Instance) != *OrdDefault;
    switch (Kind) {
    case pkFloat: {
        if (!FloatDefault) return true;
        long double v = GetFloat(Instance);
        // NaN compares unequal to everything, itself included, so a NaN value is always stored.
        return !(v == *FloatDefault);
    }
    case pkString:
        return true;
    case pkStrings:
        return !GetStrings(Instance).empty();
    case pkBinary:
        return !GetBytes(Instance).empty();
    case pkClass:
        return GetObject(Instance) != nullptr;
    case pkComponent:
        return GetObject(Instance) != nullptr;
    case pkMethod:
        // A handler assigned directly in code has no recorded name, and a form can only refer to a
        // handler by name, so such an event is not stored.
        return IsAssigned(Instance) && !BoundMethod(Instance).empty();
    default:
        return true;
    }
}

// The name is recorded only after the handler has been accepted. An unknown method or a handler of
// the wrong type returns false and leaves the earlier handler and its name in place.
bool TPropInfo::BindMethod(TPersistent& Instance, const TMethodTable& Methods, const std::string& MethodName) const
{
    if (Kind != pkMethod) return false;
    const std::any* handler = Methods.Find(MethodName);
    if (handler == nullptr || !BindHandler(Instance, *handler)) return false;
    auto& bound = Instance.boundMethods_;
    // Each property has at most one entry per instance, so binding again overwrites the name
    // instead of adding a second one.
    auto it = std::find_if(bound.begin(), bound.end(), [&](const auto& b) { return b.first == this; });
    if (it == bound.end())
        bound.emplace_back(this, MethodName);
    else
        it->second = MethodName;
    return true;
}

std::string TPropInfo::BoundMethod(const TPersistent& Instance) const
{
    // Assignment is checked first because a handler set to null directly leaves its old name in
    // the list; that name must not be reported.
    if (Kind != pkMethod || !IsAssigned(Instance)) return {};
    for (const auto& b : Instance.boundMethods_)
        if (b.first == this) return b.second;
    return {};
}

// Drops the handler and its recorded name together, so that a handler assigned later in code does
// not appear under the old name.
void TPropInfo::ClearMethod(TPersistent& Instance) const
{
    if (Kind != pkMethod) return;
    ClearHandler(Instance);
    std::erase_if(Instance.boundMethods_, [&](const auto& b) { return b.first == this; });
}

// ---------------------------------------------------------------------------------------

TClassBuilderBase::TClassBuilderBase(std::string_view Name, const TClassInfo& Parent)
    : name_(Name), parent_(&Parent), edition_(Parent.Edition())
{
}

// The root has no parent and keeps the neutral edition; descendants start with their parent's
// edition until SetEdition changes it.
TClassBuilderBase::TClassBuilderBase(std::string_view Name) : name_(Name) {}

// Requires that a property has already been added, since back() on an empty vector is undefined.
// The reference is good only until the next property is added, which may move the elements.
TPropInfo& TClassBuilderBase::Last()
{
    return props_.back();
}

// Copies the builder's properties first and then points into that copy, so own_ must not change
// afterwards. Inherited entries point into the ancestors' infos, which must therefore outlive this
// one. With a parent list of A, B and own properties b, C, the result is A, b, C, where b is the
// new declaration.
TClassInfo::TClassInfo(const TClassBuilderBase& Builder)
    : name_(Builder.name_), parent_(Builder.parent_), edition_(Builder.edition_), factory_(Builder.factory_),
      own_(Builder.props_)
{
    if (parent_ != nullptr) all_ = parent_->all_;
    for (const TPropInfo& p : own_) {
        auto same = std::find_if(
            all_.begin(), all_.end(), [&](const TPropInfo* q) { return CompareText(q->Name, p.Name) == 0; });
        if (same != all_.end())
            *same = &p;  // redeclared: keeps its inherited place
        else
            all_.push_back(&p);
    }
}

// A class counts as inheriting from itself. Classes are compared by the address of their info, not
// by name, so each class must have just one.
bool TClassInfo::InheritsFrom(const TClassInfo& Other) const
{
    for (const TClassInfo* c = this; c != nullptr; c = c->parent_)
        if (c == &Other) return true;
    return false;
}

// The constructor merges names that differ only in case, so at most one entry can match.
const TPropInfo* TClassInfo::FindProperty(std::string_view PropName) const
{
    for (const TPropInfo* p : all_)
        if (CompareText(p->Name, PropName) == 0) return p;
    return nullptr;
}

std::unique_ptr<TComponent> TClassInfo::Create(TComponent* Owner) const
{
    if (!factory_) return nullptr;
    return factory_(Owner);
}

// ---------------------------------------------------------------------------------------

std::string FloatToPropText(long double Value, TFloatType Type)
{
    char buf[64];
    std::to_chars_result r{};
    switch (Type) {
    case ftSingle:
        // Narrowing to the property's own type first gives that type's shortest digits: a float
        // 0.1 prints as "0.1", not as the longer expansion it has when widened to long double.
        r = std::to_chars(buf, buf + sizeof buf, static_cast<float>(Value));
        break;
    case ftDouble:
        r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(Value));
        break;
    case ftExtended:
        r = std::to_chars(buf, buf + sizeof buf, Value);
        break;
    }
    std::string s(buf, r.ptr);
    // The special values are written in capitals, and the sign of a NaN is dropped, so they take
    // the forms INF, -INF and NAN.
    if (s == "inf" || s == "-inf" || s == "nan" || s == "-nan") s = UpperCase(s);
    if (s == "-NAN") s = "NAN";
    return s;
}

long double FloatFromText(const TPropInfo& Prop, std::string_view Text)
{
    // The special names are handled first because the digit check further down would refuse them.
    if (CompareText(Text, "INF") == 0 || CompareText(Text, "+INF") == 0) return HUGE_VALL;
    if (CompareText(Text, "-INF") == 0) return -HUGE_VALL;
    if (CompareText(Text, "NAN") == 0) return std::numeric_limits<long double>::quiet_NaN();
    std::string_view body = !Text.empty() && Text[0] == '+' ? Text.substr(1) : Text;
    // from_chars alone would take "inf" and "nan": only digits may start a number here.
    std::string_view digits = !body.empty() && body[0] == '-' ? body.substr(1) : body;
    if (digits.empty() || !(IsDecimalDigit(digits[0]) || digits[0] == '.'))
        Reject(Prop, Text, "a valid floating-point value");
    // Parsed in the property's own type, so that the value is rounded once.
    long double v = 0;
    std::from_chars_result r{};
    // Runs the overload of from_chars for the argument's type, then widens the result, which loses
    // nothing.
    auto parse = [&](auto& x) {
        r = std::from_chars(body.data(), body.data() + body.size(), x);
        v = x;
    };
    if (Prop.FloatType == ftSingle) {
        float x = 0;
        parse(x);
    } else if (Prop.FloatType == ftDouble) {
        double x = 0;
        parse(x);
    } else {
        parse(v);
    }
    // Syntax is tested before range, so "1e999x" is reported as malformed and "1e999" as out of
    // range. A lone "." passes the first check and fails here.
    if (r.ec == std::errc::invalid_argument || r.ptr != body.data() + body.size())
        Reject(Prop, Text, "a valid floating-point value");
    if (r.ec == std::errc::result_out_of_range)
        throw EConvertError("Value " + std::string(Text) + " is out of range for property " + Prop.Name);
    return v;
}

int64_t OrdinalFromText(const TPropInfo& Prop, std::string_view Text, TEdition Edition)
{
    switch (Prop.Kind) {
    case pkInteger: {
        int64_t v = 0;
        uint64_t pattern = 0;
        bool hex = false;
        if (!ParseInteger(Text, v, hex, pattern)) Reject(Prop, Text, "a valid integer value");
        // Selects signed types narrower than 64 bits; a 64-bit pattern already has its sign from
        // ParseInteger.
        if (hex && Prop.MinValue < 0 && Prop.MaxValue < std::numeric_limits<int64_t>::max()) {
            // A hexadecimal value is the bit pattern of the property's width.
            uint64_t width = static_cast<uint64_t>(Prop.MaxValue) * 2 + 1;
            // For a 16-bit property MaxValue is 32767 and width 65535, so $10000 is refused. $FFFF
            // is above MaxValue and becomes 65535 - 65535 - 1, which wraps in unsigned arithmetic
            // and converts to -1; $7FFF stays 32767.
            if (pattern > width)
                throw EConvertError("Value " + std::string(Text) + " is out of range for property " + Prop.Name);
            v = pattern > static_cast<uint64_t>(Prop.MaxValue) ? static_cast<int64_t>(pattern - width - 1)
                                                               : static_cast<int64_t>(pattern);
        } else if (hex && pattern > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) && Prop.MinValue >= 0) {
            // Such a pattern has already turned negative in the signed value, which a property
            // without negative values cannot hold.
            throw EConvertError("Value " + std::string(Text) + " is out of range for property " + Prop.Name);
        }
        if (v < Prop.MinValue || v > Prop.MaxValue)
            throw EConvertError("Value " + std::string(Text) + " is out of range for property " + Prop.Name + " (" +
                                std::to_string(Prop.MinValue) + ".." + std::to_string(Prop.MaxValue) + ")");
        return v;
    }
    case pkBoolean:
        if (CompareText(Text, "True") == 0) return 1;
        if (CompareText(Text, "False") == 0) return 0;
        Reject(Prop, Text, "a valid Boolean value");
    case pkEnumeration:
        // The result is the position in the name list, so the names must be in ordinal order
        // without gaps.
        for (size_t i = 0; i < Prop.ValueNames.size(); ++i)
            if (CompareText(Prop.ValueNames[i], Text) == 0) return static_cast<int64_t>(i);
        Reject(Prop, Text, "a value name");
    case pkColor: {
        TColor c = 0;
        if (!TryStringToColor(std::string(Text), c, ColorEditionOf(Edition))) Reject(Prop, Text, "a valid colour");
        return c;
    }
    default:
        // Sets end up here too, although they are an ordinal kind: their text holds several names
        // and goes through SetFromNames.
        throw EConvertError("Property " + Prop.Name + " does not hold an ordinal value");
    }
}

uint64_t SetFromNames(const TPropInfo& Prop, const std::vector<std::string>& Names)
{
    uint64_t bits = 0;
    for (const std::string& n : Names) {
        auto it = std::find_if(
            Prop.ValueNames.begin(), Prop.ValueNames.end(), [&](std::string_view v) { return CompareText(v, n) == 0; });
        // A set is held in 64 bits, so a name at position 64 or beyond has no bit and is refused
        // like an unknown one.
        if (it == Prop.ValueNames.end() || it - Prop.ValueNames.begin() >= 64) Reject(Prop, n, "a value name");
        // The one is widened before shifting so that positions above 31 work. Names at positions 0
        // and 2 give 5, and a repeated name changes nothing.
        bits |= uint64_t{1} << (it - Prop.ValueNames.begin());
    }
    return bits;
}

std::string GetPropText(const TPersistent& Instance, const TPropInfo& Prop, TEdition Edition)
{
    switch (Prop.Kind) {
    case pkInteger:
        return std::to_string(Prop.GetOrd(Instance));
    case pkBoolean:
        return Prop.GetOrd(Instance) != 0 ? "True" : "False";
    case pkEnumeration: {
        int64_t v = Prop.GetOrd(Instance);
        // An ordinal outside the name list is shown as a number, which keeps the lookup within
        // bounds.
        if (v >= 0 && static_cast<uint64_t>(v) < Prop.ValueNames.size())
            return std::string(Prop.ValueNames[static_cast<size_t>(v)]);
        return std::to_string(v);
    }
    case pkSet: {
        auto bits = static_cast<uint64_t>(Prop.GetOrd(Instance));
        std::string s = "[";
        for (size_t i = 0; i < Prop.ValueNames.size() && i < 64; ++i)
            if (bits & (uint64_t{1} << i)) {
                // A size above 1 means a name already follows the bracket, so a separator is due.
                if (s.size() > 1) s += ", ";
                s += Prop.ValueNames[i];
            }
        return s + "]";
    }
    case pkColor:
        return ColorToString(static_cast<TColor>(Prop.GetOrd(Instance)), ColorEditionOf(Edition));
    case pkFloat:
        return FloatToPropText(Prop.GetFloat(Instance), Prop.FloatType);
    case pkString:
        return Prop.GetStr(Instance);
    case pkStrings: {
        std::string s;
        for (const std::string& line : Prop.GetStrings(Instance)) {
            if (!s.empty()) s += '\n';
            s += line;
        }
        return s;
    }
    case pkBinary:
        return HexBytes(Prop.GetBytes(Instance));
    case pkClass: {
        TPersistent* o = Prop.GetObject(Instance);
        return o == nullptr ? std::string() : "(" + o->ClassName() + ")";
    }
    case pkComponent: {
        // The cast gives null for a missing reference as well as for an object that is no
        // component; both read as empty text.
        auto* c = dynamic_cast<TComponent*>(Prop.GetObject(Instance));
        return c == nullptr ? std::string() : c->Name();
    }
    case pkMethod:
        return Prop.BoundMethod(Instance);
    }
    return {};
}

void SetPropText(TPersistent& Instance, const TPropInfo& Prop, const std::string& Text, TEdition Edition)
{
    // Writable alone is not enough here, because it is true for sub-objects and events, which have
    // no simple text form to set.
    if (!Prop.Writable() || Prop.Kind == pkClass || Prop.Kind == pkMethod || Prop.Kind == pkComponent ||
        Prop.Kind == pkStrings || Prop.Kind == pkBinary)
        throw EConvertError("Property " + Prop.Name + " cannot be set from a text");
    switch (Prop.Kind) {
    case pkSet: {
        std::string_view t = Text;
        while (!t.empty() && t.front() == ' ')
            t.remove_prefix(1);
        while (!t.empty() && t.back() == ' ')
            t.remove_suffix(1);
        // The length check rejects a lone bracket and keeps the size - 2 below from wrapping
        // round.
        if (t.size() < 2 || t.front() != '[' || t.back() != ']') Reject(Prop, Text, "a valid set");
        std::vector<std::string> names;
        std::string_view inner = t.substr(1, t.size() - 2);
        size_t start = 0;
        // Start may equal the size, so that the empty item after a trailing comma is still
        // examined: "[a,]" makes a last pass with an empty item and is rejected.
        while (start <= inner.size()) {
            size_t comma = inner.find(',', start);
            std::string_view item =
                inner.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
            while (!item.empty() && item.front() == ' ')
                item.remove_prefix(1);
            while (!item.empty() && item.back() == ' ')
                item.remove_suffix(1);
            // An empty item is allowed only when it is the sole one, so "[]" and "[ ]" mean the
            // empty set while "[,a]" and "[a,,b]" are errors.
            if (item.empty() && (comma != std::string_view::npos || !names.empty())) Reject(Prop, Text, "a valid set");
            if (!item.empty()) names.emplace_back(item);
            if (comma == std::string_view::npos) break;
            start = comma + 1;
        }
        // All names are resolved before the setter is called, so one unknown name leaves the whole
        // set unchanged.
        Prop.SetOrd(Instance, static_cast<int64_t>(SetFromNames(Prop, names)));
        return;
    }
    case pkFloat:
        Prop.SetFloat(Instance, FloatFromText(Prop, Text));
        return;
    case pkString:
        Prop.SetStr(Instance, Text);
        return;
    default:
        // Integers, Booleans, enumerations and colours remain; only colours make use of the
        // edition.
        Prop.SetOrd(Instance, OrdinalFromText(Prop, Text, Edition));
        return;
    }
}

}  // namespace orv
