// Numio: a one-line edit field for numbers. After every change of its text the field checks
// the text against its input format and its range; a text that fails is replaced at once by
// the last text that passed (the caret one place left, where it stood before the rejected
// key), so the field never shows an invalid number. OnChange fires only for texts that pass.
//
//   auto& io = MakeOwned<vcl::TNumIO>(form);       // the form owns it
//   io.SetParent(&form);
//   io.SetInputFormat(itInt);
//   io.SetRangeHigh(100);                            // made by code: the range starts at 0..0
//   io.SetValue(42);                                 // writes "42" through the same check
//   double v = io.Value();                           // 0 for a text that does not read
//
// Number text never depends on the process locale, except that dsSystem takes the
// separator of the format settings. Nothing raises.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "orvikon/framework/stdctrls.h"

namespace orv {

// How the text is read and how Value writes it.
enum TInFormat : uint8_t { itExp, itFloat, itFixPoint, itInt, itHex, itOct, itBin, itDynamic };
inline constexpr std::array<std::string_view, 8> TInFormatNames = {
    "itExp", "itFloat", "itFixPoint", "itInt", "itHex", "itOct", "itBin", "itDynamic"};

// The decimal separator the decimal formats accept: '.', ',', either, or the format
// settings' separator (',' when that is a comma, else '.').
enum TDecPSep : uint8_t { dsDot, dsComma, dsBoth, dsSystem };
inline constexpr std::array<std::string_view, 4> TDecPSepNames = {"dsDot", "dsComma", "dsBoth", "dsSystem"};

// The field's core; vcl::TNumIO and clx::TNumIO fix it to an edition.
class TCustomNumIO : public TCustomEdit {
public:
    explicit TCustomNumIO(TComponent* AOwner, const orv::TWidgetSet* WidgetSet = nullptr);
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    static const TClassInfo& StaticClassInfo();

    // From another field: the format, Beep, the range and the separator rule (not the
    // decimal places, not the text), without checking the text.
    void Assign(const TPersistent& Source) override;

    // Changing the format, the separator rule or the range forgets the last valid text and
    // checks the text again (one that no longer passes becomes empty).
    TInFormat InputFormat() const { return inputFormat_; }
    void SetInputFormat(TInFormat Value);
    TDecPSep DecPlaceSep() const { return decPlaceSep_; }
    void SetDecPlaceSep(TDecPSep Value);
    // Decimals of itFixPoint, 1..8; the text is not checked again.
    int32_t FixPointDecPlaces() const { return fixPointDecPlaces_; }
    void SetFixPointDecPlaces(int32_t Value);
    // The range keeps RangeLow <= RangeHigh: a low end above the high end moves the range
    // up (the old high end becomes the low one), a high end below the low end moves it down.
    // NaN is ignored. While a form loads both ends are stored as read; Loaded orders them.
    double RangeLow() const { return rangeLow_; }
    void SetRangeLow(double Value);
    double RangeHigh() const { return rangeHigh_; }
    void SetRangeHigh(double Value);
    // Whether a rejected text beeps (where the edition beeps at all).
    bool Beep() const { return beep_; }
    void SetBeep(bool Value) { beep_ = Value; }

    // The number in the field; 0 when the text does not read.
    double Value() const;
    // Writes the value in the format's own form (decimal forms with the separator the rule
    // accepts; hexadecimal 8 digits, octal and binary all the digits needed, at least 8)
    // through the check. In the digit formats NaN, or a value outside 32 bits, changes nothing.
    void SetValue(double Value);

    // Whether Text reads in the current format and separator rule, and its value (0 when
    // it does not). A lone sign, point, 'e' or prefix reads as 0, so that typing can start;
    // a number that overflows its format does not read. The range is not tested here.
    [[nodiscard]] bool ConvertNumString(const std::string& Text, double& Value) const;

protected:
    void AssignTo(TPersistent& Dest) const override;
    // The check after every change of the text (none in a designer or while a form loads).
    void Change() override;
    // Orders the stored range and checks the loaded text once.
    void Loaded() override;
    // The sound of a rejected text: the system's default beep.
    virtual void SoundBeep();

private:
    // The decimal-point mode of ScanFPNum for the separator rule.
    int32_t DecPMode() const;
    // The separator written into texts: the one the rule accepts (',' only for a comma rule).
    char WrittenPoint() const;
    std::string WithWrittenPoint(std::string Text) const;
    // itFixPoint: keeps one point with at most FixPointDecPlaces decimals. True when it
    // wrote the text (whose own check then ran).
    bool HoldPoint();
    void Reject();
    // Forgets the last valid text and checks the text again.
    void Recheck();

    TInFormat inputFormat_ = itDynamic;
    int32_t fixPointDecPlaces_ = 2;
    std::string lastValidText_;
    bool beep_ = false;
    double rangeLow_ = 0.0;
    double rangeHigh_ = 0.0;
    TDecPSep decPlaceSep_ = dsDot;
    // Set while the fixed-point form is written back: a check inside it does not write it
    // again, so that a zero outside the range cannot make the two texts alternate for ever.
    bool rewritingFixed_ = false;
};

}  // namespace orv
