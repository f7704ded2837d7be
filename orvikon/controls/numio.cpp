/*
 * Keeps an edit field holding numbers that fit a format and a range. A change of the text arrives
 * at Change, which reads it with ConvertNumString and compares the result with the range: a
 * passing text is kept in lastValidText_ and reported, a failing one is overwritten from there by
 * Reject. SetValue formats a number and writes it as text, so it takes the same path as typing.
 * Writes made inside Change come back into Change, so the order of its steps matters. New rules
 * are applied to the present text by Recheck, which does nothing while a form loads; Loaded makes
 * up for that.
 */
#include "orvikon/controls/numio.h"

#include <algorithm>
#include <cmath>

#include "orvikon/foundation/math1.h"
#include "orvikon/foundation/univconst.h"
#include "orvikon/framework/guards.h"
#include "orvikon/rtl/formatsettings.h"
#include "orvikon/rtl/stringlist.h"
#include "orvikon/rtl/system.h"

namespace orv {

namespace {

// The widest range, given to a field placed in a designer.
constexpr double kDesignRange = 1.7e308;

// The result is a view into Digits. A text of zeros gives an empty view, so 0 fits whatever the
// limit is.
std::string_view WithoutLeadingZeros(std::string_view Digits)
{
    const size_t first = Digits.find_first_not_of('0');
    return first == std::string_view::npos ? std::string_view() : Digits.substr(first);
}

// The scanners wrap in 32 bits; these tell whether a digit text they read whole fits.
bool FitsUnsigned32(std::string_view Digits, TInFormat Format)
{
    const std::string_view d = WithoutLeadingZeros(Digits);
    switch (Format) {
    case itHex:
        return d.size() <= 8;
    case itBin:
        return d.size() <= 32;
    default:  // octal: 11 digits hold 33 bits, so the first of 11 is at most 3
        // Worked at the limit: 37777777777 is 4294967295 and passes, 40000000000 is 4294967296 and
        // fails.
        return d.size() < 11 || (d.size() == 11 && d[0] <= '3');
    }
}

bool FitsInt32(std::string_view SignedDigits)
{
    const bool negative = !SignedDigits.empty() && SignedDigits[0] == '-';
    if (!SignedDigits.empty() && (SignedDigits[0] == '-' || SignedDigits[0] == '+')) SignedDigits.remove_prefix(1);
    const std::string_view d = WithoutLeadingZeros(SignedDigits);
    if (d.size() != 10) return d.size() < 10;
    // Both texts have ten digits here, so comparing them as text orders them like the numbers. The
    // negative limit is one larger: -2147483648 fits, 2147483648 does not.
    return d <= (negative ? "2147483648" : "2147483647");
}

// A final unfinished exponent ("e", "e-", "e+", the 'e' being the first one) is cut off,
// so that a number can be typed character by character.
std::string_view WithoutOpenExponent(std::string_view Text)
{
    // Finds a small 'e' alone, so the caller lowers the case first. "1.5e-" becomes "1.5" and a
    // lone "e" becomes empty, while "1e-5" stays whole.
    const size_t e = Text.find('e');
    if (e == std::string_view::npos) return Text;
    const size_t rest = Text.size() - e - 1;
    if (rest == 0 || (rest == 1 && (Text[e + 1] == '-' || Text[e + 1] == '+'))) return Text.substr(0, e);
    return Text;
}

// The prefix of a digit format.
char PrefixOf(TInFormat Format)
{
    return Format == itHex ? '$' : Format == itOct ? '&' : '%';
}

// Value's text of the digit formats: all the digits of the 32-bit value, at least 8.
std::string AtLeastEightDigits(std::string Digits)
{
    // Digits must hold at least 8 characters, or the subtraction wraps below zero; the callers
    // pass 11 octal or 32 binary digits. For all zeros the search gives npos and the minimum keeps
    // the last 8. Octal 00000000010 has its first digit at 9, so the cut is at 3 and leaves
    // 00000010.
    const size_t first = std::min(Digits.find_first_not_of('0'), Digits.size() - 8);
    return Digits.substr(first);
}

}  // namespace

TCustomNumIO::TCustomNumIO(TComponent* AOwner, const orv::TWidgetSet* WidgetSet) : TCustomEdit(AOwner, WidgetSet)
{
    if (ComponentState().Contains(csDesigning)) {
        rangeLow_ = -kDesignRange;
        rangeHigh_ = kDesignRange;
    }
    Clear();
}

const TClassInfo& TCustomNumIO::StaticClassInfo()
{
    using N = TCustomNumIO;
    // clang-format off
    static const TClassInfo info(TClassBuilder<N>("TNumIO", TCustomEdit::StaticClassInfo())
        .Property("InputFormat", &N::InputFormat, &N::SetInputFormat, TInFormatNames)
        .Property("DecPlaceSep", &N::DecPlaceSep, &N::SetDecPlaceSep, TDecPSepNames)
        .Property("FixPointDecPlaces", &N::FixPointDecPlaces, &N::SetFixPointDecPlaces)
        .Property("RangeLow", &N::RangeLow, &N::SetRangeLow)
        .Property("RangeHigh", &N::RangeHigh, &N::SetRangeHigh)
        .Property("Beep", &N::Beep, &N::SetBeep)
        .Property("Anchors", &N::Anchors, &N::SetAnchors, TAnchorKindNames).Default(TAnchors{akLeft, akTop})
        .Property("AutoSelect", &N::AutoSelect, &N::SetAutoSelect).Default(true)
        .Property("AutoSize", &N::AutoSize, &N::SetAutoSize).Default(false)
        .Property("BorderStyle", &N::BorderStyle, &N::SetBorderStyle, TBorderStyleNames).Default(bsSingle)
        .Color("Color", &N::Color, &N::SetColor).Default(clWindow)
        .Property("Enabled", &N::Enabled, &N::SetEnabled).Default(true)
        .Property("Font", &N::Font, nullptr)
        .Property("HelpContext", &N::HelpContext, &N::SetHelpContext).Default(0)
        .Property("HideSelection", &N::HideSelection, &N::SetHideSelection).Default(true)
        .Property("ParentColor", &N::ParentColor, &N::SetParentColor).Default(false)
        .Property("ParentFont", &N::ParentFont, &N::SetParentFont).Default(true)
        .Property("ParentShowHint", &N::ParentShowHint, &N::SetParentShowHint).Default(true)
        .Property("PopupMenu", &N::PopupMenu, &N::SetPopupMenu)
        .Property("ShowHint", &N::ShowHint, &N::SetShowHint).Stored(ShowHintStored<N>)
        .Property("TabOrder", &N::TabOrder, &N::SetTabOrder).Default(-1)
        .Property("TabStop", &N::TabStop, &N::SetTabStop).Default(true)
        .Property("Text", &N::Text, &N::SetText)
        .Property("Visible", &N::Visible, &N::SetVisible).Default(true)
        .Event("OnChange", InheritedEvent<N>(&TCustomEdit::OnChange))
        .Event("OnClick", InheritedEvent<N>(&TControl::OnClick))
        .Event("OnDblClick", InheritedEvent<N>(&TControl::OnDblClick))
        .Event("OnEnter", InheritedEvent<N>(&TWinControl::OnEnter))
        .Event("OnExit", InheritedEvent<N>(&TWinControl::OnExit))
        .Event("OnKeyDown", InheritedEvent<N>(&TWinControl::OnKeyDown))
        .Event("OnKeyPress", InheritedEvent<N>(&TWinControl::OnKeyPress))
        .Event("OnKeyUp", InheritedEvent<N>(&TWinControl::OnKeyUp))
        .Event("OnMouseDown", InheritedEvent<N>(&TControl::OnMouseDown))
        .Event("OnMouseMove", InheritedEvent<N>(&TControl::OnMouseMove))
        .Event("OnMouseUp", InheritedEvent<N>(&TControl::OnMouseUp)));
    // clang-format on
    return info;
}

void TCustomNumIO::Assign(const TPersistent& Source)
{
    const auto* src = dynamic_cast<const TCustomNumIO*>(&Source);
    if (src == nullptr) {
        TCustomEdit::Assign(Source);
        return;
    }
    // The fields are copied past the setters, because those of the format, the range and the
    // separator would each check the text against half-copied rules.
    inputFormat_ = src->inputFormat_;
    beep_ = src->beep_;
    rangeLow_ = src->rangeLow_;
    rangeHigh_ = src->rangeHigh_;
    decPlaceSep_ = src->decPlaceSep_;
}

void TCustomNumIO::AssignTo(TPersistent& Dest) const
{
    // Only a field takes a field's values; handing an ancestor's Assign back to it would
    // come straight back here.
    if (auto* dest = dynamic_cast<TCustomNumIO*>(&Dest)) {
        dest->Assign(*this);
        return;
    }
    TCustomEdit::AssignTo(Dest);
}

// ---------------------------------------------------------------------------------------
// Properties

void TCustomNumIO::SetInputFormat(TInFormat Value)
{
    if (inputFormat_ == Value) return;
    inputFormat_ = Value;
    // The characters stay and are read anew: "12" is 12 under itInt but 18 under itHex, so with a
    // range of 0..15 it passes before the change and is emptied after it.
    Recheck();
}

void TCustomNumIO::SetDecPlaceSep(TDecPSep Value)
{
    if (decPlaceSep_ == Value) return;
    decPlaceSep_ = Value;
    Recheck();
}

void TCustomNumIO::SetFixPointDecPlaces(int32_t Value)
{
    // At least one decimal keeps a point in the text that SetValue and Change write; HoldPoint
    // puts back the last valid text when the point is missing.
    fixPointDecPlaces_ = std::clamp(Value, 1, 8);
}

void TCustomNumIO::SetRangeLow(double Value)
{
    // NaN compares false with everything, so it would land in the else branch below and become the
    // high end, after which no value could pass the range test.
    if (std::isnan(Value)) return;
    // The other end may not be read yet. Loading 5..10 over 0..0 with the ordering below would
    // turn 5 into 0..5 and then 10 into 0..10, losing the 5.
    if (ComponentState().Contains(csLoading)) {
        rangeLow_ = Value;
        return;
    }
    // With 0..10 a low end of 20 gives 10..20. To move a range by code wholly above the old one,
    // set the high end first: from 0..0, high 10 then low 5 give 5..10, while the other order
    // gives 0..10.
    if (Value < rangeHigh_) {
        rangeLow_ = Value;
    } else {
        rangeLow_ = rangeHigh_;
        rangeHigh_ = Value;
    }
    Recheck();
}

void TCustomNumIO::SetRangeHigh(double Value)
{
    if (std::isnan(Value)) return;
    if (ComponentState().Contains(csLoading)) {
        rangeHigh_ = Value;
        return;
    }
    // The mirror case: with 10..20 a high end of 5 gives 5..10. To move a range wholly below the
    // old one, set the low end first.
    if (Value > rangeLow_) {
        rangeHigh_ = Value;
    } else {
        rangeHigh_ = rangeLow_;
        rangeLow_ = Value;
    }
    Recheck();
}

void TCustomNumIO::Loaded()
{
    // Comes first because it ends the csLoading state, during which Recheck returns at once.
    TCustomEdit::Loaded();
    if (rangeLow_ > rangeHigh_) std::swap(rangeLow_, rangeHigh_);
    Recheck();
}

void TCustomNumIO::Recheck()
{
    if (ComponentState().Contains(csLoading)) return;
    // The stored text passed under the old rules and must not come back under the new ones. A text
    // that still passes reaches OnChange although its characters are the same.
    lastValidText_.clear();
    Change();
}

double TCustomNumIO::Value() const
{
    double v = 0;
    return ConvertNumString(Text(), v) ? v : 0.0;
}

void TCustomNumIO::SetValue(double Value)
{
    // The dynamic format reads a text without a prefix as itExp, so a number written this way is
    // read back by the same rule.
    const TInFormat format = inputFormat_ == itDynamic ? itExp : inputFormat_;
    std::string text;
    switch (format) {
    case itExp:
        text = strff(Value, 12, -2);
        // A three-digit exponent does not fit the short form: the same mantissa with four.
        if (text.find('*') != std::string::npos) text = strff(Value, 14, -1);
        break;
    case itFloat:
        text = strff(Value, 1, 8);
        break;
    case itFixPoint:
        text = strff(Value, 1, fixPointDecPlaces_);
        break;
    case itInt:
        // A number beyond 32 bits is still written here; FitsInt32 then fails it and the last
        // valid text returns.
        text = strff(Value, 1, 0);
        break;
    default: {
        if (std::isnan(Value)) return;
        const int64_t rounded = Round(Value);
        // Signed and unsigned values are both taken, as -1 and 4294967295 have the same 32 bits.
        // Either writes FFFFFFFF in itHex, which reads back as -1, and that is the number the
        // range is tested with.
        if (rounded < INT32_MIN || rounded > int64_t{UINT32_MAX}) return;
        const auto bits = static_cast<uint32_t>(rounded);
        const auto low = static_cast<int32_t>(bits);
        if (format == itHex)
            text = Hex(low, 8);
        else if (format == itOct)
            // The top 8 bits as 3 digits, then the 24 bits Octal shows.
            text = AtLeastEightDigits(Octal(static_cast<int32_t>(bits >> 24), 3) + Octal(low & 0xFFFFFF, 8));
        else
            text = AtLeastEightDigits(Bin(low, 32));
        break;
    }
    }
    // Relies on the order of TInFormat: the four decimal formats come before the digit formats,
    // whose texts have no point.
    if (format <= itInt) text = WithWrittenPoint(std::move(text));
    SetText(text);
}

// ---------------------------------------------------------------------------------------
// Reading

int32_t TCustomNumIO::DecPMode() const
{
    switch (decPlaceSep_) {
    case dsDot:
        return 1;
    case dsComma:
        return 2;
    case dsBoth:
        return 3;
    case dsSystem:
        return FormatSettings().DecimalSeparator == ',' ? 2 : 1;
    }
    return 1;
}

char TCustomNumIO::WrittenPoint() const
{
    return DecPMode() == 2 ? ',' : '.';
}

std::string TCustomNumIO::WithWrittenPoint(std::string Text) const
{
    std::replace(Text.begin(), Text.end(), '.', WrittenPoint());
    return Text;
}

bool TCustomNumIO::ConvertNumString(const std::string& Text, double& Value) const
{
    Value = 0;
    // The minimum turns npos, found for an empty or all-space text, into a valid start; substr
    // would throw on npos itself. Leading spaces are dropped, while a space further on fails the
    // text.
    const std::string t = LowerCase(Text.substr(std::min(Text.find_first_not_of(' '), Text.size())));
    if (t.find(' ') != std::string::npos) return false;
    if (t.empty()) return true;

    TInFormat format = inputFormat_;
    if (format == itDynamic) format = t[0] == '$' ? itHex : t[0] == '&' ? itOct : t[0] == '%' ? itBin : itExp;

    std::string_view s = t;
    int32_t pos = 1;
    switch (format) {
    case itExp:
    case itFloat:
    case itFixPoint: {
        if (format == itExp) s = WithoutOpenExponent(s);
        const double v = ScanFPNum(s, format == itExp, DecPMode(), pos);
        // pos counts from 1 and stands one past the last character after a full read, which is 3
        // for "12". A smaller pos means that characters were left over.
        if (pos != static_cast<int32_t>(s.size()) + 1) return false;
        // The scanner clamps what overflows to the largest double it gives.
        if (std::fabs(v) >= static_cast<double>(MaxDouble)) return false;
        Value = v;
        return true;
    }
    case itInt: {
        const int32_t v = ScanDecimal(s, pos);
        // The size test is needed because the scan wraps: 4294967297 would come out as 1.
        if (pos != static_cast<int32_t>(s.size()) + 1 || !FitsInt32(s)) return false;
        Value = v;
        return true;
    }
    default: {
        // A fixed digit format works with or without its prefix. A lone "$" becomes empty here,
        // and pos 1 then equals its length plus 1, so it reads as 0.
        if (s[0] == PrefixOf(format)) s.remove_prefix(1);
        const int32_t v = format == itHex ? ScanHex(s, pos) : format == itOct ? ScanOctal(s, pos) : ScanBin(s, pos);
        if (pos != static_cast<int32_t>(s.size()) + 1 || !FitsUnsigned32(s, format)) return false;
        Value = v;
        return true;
    }
    }
}

// ---------------------------------------------------------------------------------------
// The check after every change

bool TCustomNumIO::HoldPoint()
{
    const char point = WrittenPoint();
    const std::string text = Text();
    const size_t p = text.find(point);
    // No point: the last valid text, the caret just before its point.
    if (p == std::string::npos) {
        SetText(lastValidText_);
        const size_t back = Text().find(point);
        SetSelStart(back == std::string::npos ? 0 : back >= 1 ? static_cast<int32_t>(back) : 1);
        // False when nothing changed, so that Change judges the text itself. An empty field with
        // no last valid text goes this way and is then filled with the fixed form of 0.
        return Text() != text;
    }
    // A second point: the last valid text, the caret just after its point.
    if (text.find(point, p + 1) != std::string::npos) {
        SetText(lastValidText_);
        const size_t back = Text().find(point);
        SetSelStart(back == std::string::npos ? 0 : static_cast<int32_t>(back) + 1);
        return true;
    }
    // Too many decimals: the excess at the end goes; SetText keeps the caret.
    const size_t decimals = text.size() - p - 1;
    if (decimals > static_cast<size_t>(fixPointDecPlaces_)) {
        // With two decimals "1.234" has its point at 1 and is cut to 1 + 1 + 2 = 4 characters,
        // "1.23".
        SetText(text.substr(0, p + 1 + static_cast<size_t>(fixPointDecPlaces_)));
        return true;
    }
    return false;
}

void TCustomNumIO::Change()
{
    if (ComponentState().Contains(csDesigning) || ComponentState().Contains(csLoading)) return;
    // A write below runs this check again on its own text; that inner check then decides,
    // and the outer one only places the caret.
    if (inputFormat_ == itFixPoint && HoldPoint()) return;
    double v = 0;
    const bool valid = ConvertNumString(Text(), v);
    if (valid && inputFormat_ == itFixPoint && !rewritingFixed_) {
        // With two decimals "1.5" is written back as "1.50". The nested check then stores and
        // reports that text, so this call returns without doing either.
        const std::string fixed = WithWrittenPoint(strff(v, 1, fixPointDecPlaces_));
        if (fixed != Text()) {
            TValueRollback rewriting(rewritingFixed_, true);
            SetText(fixed);
            return;
        }
    }
    if (valid && rangeLow_ <= v && v <= rangeHigh_) {
        // Stored before the event, so that a handler that writes a failing text gets this one
        // back.
        lastValidText_ = Text();
        TCustomEdit::Change();
        return;
    }
    Reject();
}

void TCustomNumIO::Reject()
{
    // Read before the write, which may move it. After a typed key the caret stands behind the new
    // character: in "12x" it is at 3, and 2 is right for the restored "12".
    const int32_t caret = SelStart();
    SetText(lastValidText_);
    SetSelStart(caret - 1);
    Repaint();
    if (beep_) SoundBeep();
}

void TCustomNumIO::SoundBeep()
{
    MessageBeep();
}

}  // namespace orv
