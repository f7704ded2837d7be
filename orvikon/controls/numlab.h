// Numlab: a one-line numeric label. A left text, a framed number box and a right text sit
// side by side (a name, the value, its unit); the number shows in one of ten forms, and a
// number out of range for its form or too wide for its box shows the overflow text.
//
//   auto& lab = MakeOwned<vcl::TNumLab>(form);      // the form owns it
//   lab.SetParent(&form);
//   lab.SetLeftText("U");
//   lab.SetRightText("V");
//   lab.SetPrecision(3);
//   lab.SetValue(12.5);                              // repaints at once: "12.500"
//
// Every setter stores a changed value and repaints by calling Paint directly. Nothing raises.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "orvikon/foundation/orvbase.h"
#include "orvikon/framework/controls.h"
#include "orvikon/framework/stdctrls.h"

namespace orv {

// The form of the number text.
enum TDisplay : uint8_t { dtFloat, dtFixP, dtExp, dtHex, dtZeroInt, dtInt, dtDateTime, dtState, dtBin, dtOct };
inline constexpr std::array<std::string_view, 10> TDisplayNames = {
    "dtFloat", "dtFixP", "dtExp", "dtHex", "dtZeroInt", "dtInt", "dtDateTime", "dtState", "dtBin", "dtOct"};

// The label's core; vcl::TNumLab and clx::TNumLab fix it to an edition.
class TCustomNumLab : public TGraphicControl {
public:
    explicit TCustomNumLab(TComponent* AOwner, const orv::TWidgetSet* WidgetSet = nullptr);
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    static const TClassInfo& StaticClassInfo();

    // Copies value, texts, layout, colours and form from another label (not Comma,
    // ForcePlusSign, DTFormat or MouseArea), without running the setters, then paints.
    void Assign(const TPersistent& Source) override;

    // NaN and the stored value change nothing.
    double Value() const { return value_; }
    void SetValue(double Value);
    TDisplay DisplayType() const { return displayType_; }
    void SetDisplayType(TDisplay Value);
    // Digits of the form (0..15; more is taken as 15, a negative value is ignored).
    int32_t Precision() const { return precision_; }
    void SetPrecision(int32_t Value);
    // The decimal separator shown: ',' when true, '.' when false, whatever the locale.
    bool Comma() const { return comma_; }
    void SetComma(bool Value);
    // A positive value gets a leading '+'.
    bool ForcePlusSign() const { return forcePlusSign_; }
    void SetForcePlusSign(bool Value);
    // While true the box is drawn without a number.
    bool Empty() const { return empty_; }
    void SetEmpty(bool Value);
    // The pattern of dtDateTime (FormatDateTime's).
    const std::string& DTFormat() const { return dtFormat_; }
    void SetDTFormat(const std::string& Value);
    // The text of dtState.
    const std::string& StateText() const { return stateText_; }
    void SetStateText(const std::string& Value);
    const std::string& OverflowIndicator() const { return overflowIndicator_; }
    void SetOverflowIndicator(const std::string& Value);
    const std::string& LeftText() const { return leftText_; }
    void SetLeftText(const std::string& Value);
    const std::string& RightText() const { return rightText_; }
    void SetRightText(const std::string& Value);
    // Where the box starts (at most the control's width; negative is ignored).
    int32_t LeftSpace() const { return leftSpace_; }
    void SetLeftSpace(int32_t Value);
    // The inner width of the box.
    int32_t LabelWidth() const { return labelWidth_; }
    void SetLabelWidth(int32_t Value);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment Value);
    TAlignment LeftTextAlignment() const { return leftTextAlignment_; }
    void SetLeftTextAlignment(TAlignment Value);
    TAlignment RightTextAlignment() const { return rightTextAlignment_; }
    void SetRightTextAlignment(TAlignment Value);
    TColor ColorLabBakG() const { return colorLabBakG_; }
    void SetColorLabBakG(TColor Value);
    TColor ColorLabText() const { return colorLabText_; }
    void SetColorLabText(TColor Value);
    TColor ColorOutBakG() const { return colorOutBakG_; }
    void SetColorOutBakG(TColor Value);
    TColor ColorOutText() const { return colorOutText_; }
    void SetColorOutText(TColor Value);
    // csBWG frames in grey and white, csSystem in the edition's button shadow and highlight.
    TColorScheme ColorScheme() const { return colorScheme_; }
    void SetColorScheme(TColorScheme Value);
    TFrameStyle FrameStyle() const { return frameStyle_; }
    void SetFrameStyle(TFrameStyle Value);

    // The part under the mouse at the last move: 0 left text, 1 number box, 2 right text.
    int32_t MouseArea() const { return mouseArea_; }

protected:
    void AssignTo(TPersistent& Dest) const override;
    void Paint() override;
    // Sets MouseArea before the base fires OnMouseMove.
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;

    // The number text of the current form with its separator and sign, before the width
    // check (the box shows OverflowIndicator instead when this is too wide).
    std::string FormText() const;
    // The text the box shows in the canvas's font (empty while Empty).
    std::string BoxText(TCanvas& C) const;
    // Draws the whole label on C, which has the control's size.
    void DrawLabel(TCanvas& C) const;
    // The edition's button face, for both backgrounds, before anything is shown.
    void InitFaceColor(TColor Face);

private:
    // The colour of one of the bevel inks of the box's line pairs.
    TColor BevelInk(uint8_t Ink) const;

    double value_ = 0.0;
    TDisplay displayType_ = dtFixP;
    int32_t precision_ = 2;
    bool comma_ = false;
    bool forcePlusSign_ = false;
    bool empty_ = false;
    std::string dtFormat_ = "mmm-dd, yyyy";
    std::string stateText_ = "undefined";
    std::string overflowIndicator_ = "*********";
    std::string leftText_;
    std::string rightText_;
    int32_t leftSpace_ = 35;
    int32_t labelWidth_ = 80;
    TAlignment alignment_ = taCenter;
    TAlignment leftTextAlignment_ = taRightJustify;
    TAlignment rightTextAlignment_ = taLeftJustify;
    TColor colorLabBakG_ = clBtnFace;
    TColor colorLabText_ = 0;
    TColor colorOutBakG_ = clBtnFace;
    TColor colorOutText_ = 0;
    TColorScheme colorScheme_ = csBWG;
    TFrameStyle frameStyle_ = fsLowered;
    int32_t mouseArea_ = 0;
    TColor colorShadow_ = 0x808080;
    TColor colorHighlight_ = 0xFFFFFF;
    TColor colorDark_ = 0;
};

}  // namespace orv
