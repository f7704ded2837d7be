/*
 * Runs a drop-down list whose rows are colour slots, each drawn as a bar and a name. Colours,
 * names and edit flags sit in three parallel arrays indexed by slot - 1, and numColors_ says how
 * many slots are listed. DrawItem paints straight from these arrays, so a changed slot needs only
 * a Refresh, while a changed count needs the list rebuilt by LoadColorsIntoComboList. Click
 * carries the list's choice into selectedSlot_, and MouseMove leaves a flag that DropDown reads to
 * decide whether the colour dialog opens first.
 */
#include "orvikon/controls/colsel.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "orvikon/framework/dialogs.h"
#include "orvikon/framework/properties.h"
#include "orvikon/framework/widgetset.h"

namespace orv {

namespace {

struct TTableEntry {
    TColor Vcl;
    TColor Clx;
    std::string_view Name;
};

// The colour table: the 16 VGA colours, four more fixed ones, then the system colours with
// clDefault and clNone. The CLX values of the system names repeat where CLX has one role
// for several of them.
// clang-format off
constexpr std::array<TTableEntry, ColSelTableSize> kTable = {{
    {clBlack, clBlack, "clBlack"},
    {clMaroon, clMaroon, "clMaroon"},
    {clGreen, clGreen, "clGreen"},
    {clOlive, clOlive, "clOlive"},
    {clNavy, clNavy, "clNavy"},
    {clPurple, clPurple, "clPurple"},
    {clTeal, clTeal, "clTeal"},
    {clGray, clGray, "clGray"},
    {clSilver, clSilver, "clSilver"},
    {clRed, clRed, "clRed"},
    {clLime, clLime, "clLime"},
    {clYellow, clYellow, "clYellow"},
    {clBlue, clBlue, "clBlue"},
    {clFuchsia, clFuchsia, "clFuchsia"},
    {clAqua, clAqua, "clAqua"},
    {clWhite, clWhite, "clWhite"},
    {clMoneyGreen, clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, clSkyBlue, "clSkyBlue"},
    {clCream, clCream, "clCream"},
    {clMedGray, clMedGray, "clMedGray"},
    {clActiveBorder, clx::clActiveBorder, "clActiveBorder"},
    {clActiveCaption, clx::clActiveCaption, "clActiveCaption"},
    {clAppWorkSpace, clx::clAppWorkSpace, "clAppWorkSpace"},
    {clBackground, clx::clBackground, "clBackground"},
    {clBtnFace, clx::clBtnFace, "clBtnFace"},
    {clBtnHighlight, clx::clBtnHighlight, "clBtnHighlight"},
    {clBtnShadow, clx::clBtnShadow, "clBtnShadow"},
    {clBtnText, clx::clBtnText, "clBtnText"},
    {clCaptionText, clx::clCaptionText, "clCaptionText"},
    {clDefault, clDefault, "clDefault"},
    {clGrayText, clx::clGrayText, "clGrayText"},
    {clHighlight, clx::clHighlight, "clHighlight"},
    {clHighlightText, clx::clHighlightText, "clHighlightText"},
    {clInactiveBorder, clx::clInactiveBorder, "clInactiveBorder"},
    {clInactiveCaption, clx::clInactiveCaption, "clInactiveCaption"},
    {clInactiveCaptionText, clx::clInactiveCaptionText, "clInactiveCaptionText"},
    {clInfoBk, clx::clInfoBk, "clInfoBk"},
    {clInfoText, clx::clInfoText, "clInfoText"},
    {clMenu, clx::clMenu, "clMenu"},
    {clMenuText, clx::clMenuText, "clMenuText"},
    {clNone, clNone, "clNone"},
    {clScrollBar, clx::clScrollBar, "clScrollBar"},
    {cl3DDkShadow, clx::cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, clx::cl3DLight, "cl3DLight"},
    {clWindow, clx::clWindow, "clWindow"},
    {clWindowFrame, clx::clWindowFrame, "clWindowFrame"},
    {clWindowText, clx::clWindowText, "clWindowText"},
}};
// clang-format on

}  // namespace

TColor ColSelTableColor(int32_t Slot, TColorEdition Edition)
{
    if (Slot < 1 || Slot > ColSelTableSize) return 0;
    const TTableEntry& e = kTable[Slot - 1];
    return Edition == ceClx ? e.Clx : e.Vcl;
}

std::string ColSelTableName(int32_t Slot)
{
    if (Slot < 1 || Slot > ColSelTableSize) return {};
    return std::string(kTable[Slot - 1].Name);
}

// Searches from slot 1 up and stops at the first match, so where several CLX names share a value,
// the earliest one in the table is returned for all of them.
std::string ColSelColorText(TColor Color, TColorEdition Edition)
{
    for (int32_t slot = 1; slot <= ColSelTableSize; ++slot)
        if (ColSelTableColor(slot, Edition) == Color) return ColSelTableName(slot);
    return ColorToString(Color, Edition);
}

// The edition is fixed before the loop below because TextOf reads it; with no widget set passed in
// it is the VCL one. The combo's own items stay unfilled until LoadColorsIntoComboList runs,
// through Loaded, SetNumColors or a palette.
TCustomColSel::TCustomColSel(TComponent* AOwner, const orv::TWidgetSet* WidgetSet)
    : TCustomComboBox(AOwner, WidgetSet),
      edition_(WidgetSet != nullptr && WidgetSet->Edition() == edClx ? ceClx : ceVcl)
{
    SetStyle(csOwnerDrawFixed);
    // All 64 slots are filled although 20 are listed at first, so that a later rise of NumColors
    // shows defined colours. Slots 48 to 64 lie past the table and get 0 and the text of 0.
    for (int32_t slot = 1; slot <= ColSelMaxColors; ++slot) {
        colors_[slot - 1] = ColSelTableColor(slot, edition_);
        names_[slot - 1] = TextOf(colors_[slot - 1]);
    }
}

// SetNumColors moves the selection back to slot 1, so SelColor must be assigned after NumColors
// for the slot it picks to stay selected; the two are registered in that order.
const TClassInfo& TCustomColSel::StaticClassInfo()
{
    using C = TCustomColSel;
    // clang-format off
    static const TClassInfo info(TClassBuilder<C>("TColSel", TCustomComboBox::StaticClassInfo())
        .Property("ColorBarWidth", &C::ColorBarWidth, &C::SetColorBarWidth)
        .Property("NumColors", &C::NumColors, &C::SetNumColors)
        .Color("SelColor", &C::SelColor, &C::SetSelColor)
        .Color("Color", &C::Color, &C::SetColor).Default(clWindow)
        .Property("DropDownCount", &C::DropDownCount, &C::SetDropDownCount).Default(8)
        .Property("Enabled", &C::Enabled, &C::SetEnabled).Default(true)
        .Property("Font", &C::Font, nullptr)
        .Property("ParentColor", &C::ParentColor, &C::SetParentColor).Default(false)
        .Property("ParentFont", &C::ParentFont, &C::SetParentFont).Default(true)
        .Property("ParentShowHint", &C::ParentShowHint, &C::SetParentShowHint).Default(true)
        .Property("ShowHint", &C::ShowHint, &C::SetShowHint).Default(false).Stored(ShowHintStored<C>)
        .Property("TabOrder", &C::TabOrder, &C::SetTabOrder).Default(-1)
        .Property("TabStop", &C::TabStop, &C::SetTabStop).Default(true)
        .Property("Visible", &C::Visible, &C::SetVisible).Default(true)
        .Event("OnChange", InheritedEvent<C>(&TCustomComboBox::OnChange))
        .Event("OnClick", InheritedEvent<C>(&TControl::OnClick))
        .Event("OnDropDown", InheritedEvent<C>(&TCustomComboBox::OnDropDown))
        .Event("OnEnter", InheritedEvent<C>(&TWinControl::OnEnter))
        .Event("OnExit", InheritedEvent<C>(&TWinControl::OnExit)));
    // clang-format on
    return info;
}

void TCustomColSel::SetColorBarWidth(int32_t Value)
{
    if (Value < 0) return;
    colorBarWidth_ = Value;
    Refresh();
}

// Slots keep their colours, names and flags when the count changes: going from 20 to 5 and back
// lists the old 20 again. The selection goes to slot 1, since the old one might now lie past the
// end.
void TCustomColSel::SetNumColors(int32_t Value)
{
    if (Value < 1 || Value > ColSelMaxColors) return;
    numColors_ = Value;
    selectedSlot_ = 1;
    LoadColorsIntoComboList();
}

void TCustomColSel::SetSelColor(TColor Value)
{
    const TWidgetSet& ws = WidgetSet();
    // Both sides are resolved to RGB before comparing, so a system colour can match a slot that
    // holds a fixed colour. With the first 20 table entries loaded, clRed stops at slot 10 and
    // selects item 9.
    const TColor rgb = ws.ColorToRGB(Value);
    int32_t found = 0;
    for (int32_t slot = 1; slot <= numColors_ && found == 0; ++slot)
        if (ws.ColorToRGB(colors_[slot - 1]) == rgb) found = slot;
    if (found != 0) {
        selectedSlot_ = found;
        // Gives the slot its standard name again, so a name set through SetArrayColorName is lost
        // once its colour is picked this way.
        names_[found - 1] = TextOf(colors_[found - 1]);
        SetItemIndex(found - 1);
    } else {
        // The slot keeps Value as given but is named after its RGB value, so a system colour does
        // not appear under its own name here.
        colors_[selectedSlot_ - 1] = Value;
        names_[selectedSlot_ - 1] = TextOf(rgb);
    }
    Refresh();
}

std::string TCustomColSel::SelColorID() const
{
    return ItemIndex() >= 0 ? names_[selectedSlot_ - 1] : std::string();
}

TColor TCustomColSel::ArrayColor(int32_t Slot) const
{
    return InList(Slot) ? colors_[Slot - 1] : 0;
}

void TCustomColSel::SetArrayColor(int32_t Slot, TColor Value)
{
    if (!InList(Slot)) return;
    colors_[Slot - 1] = Value;
    names_[Slot - 1] = TextOf(Value);
    Refresh();
}

std::string TCustomColSel::ArrayColorName(int32_t Slot) const
{
    return InList(Slot) ? names_[Slot - 1] : std::string();
}

void TCustomColSel::SetArrayColorName(int32_t Slot, const std::string& Value)
{
    if (!InList(Slot)) return;
    names_[Slot - 1] = Value;
    Refresh();
}

bool TCustomColSel::ArrayAllowEdit(int32_t Slot) const
{
    return InList(Slot) && editFlags_[Slot - 1];
}

void TCustomColSel::SetArrayAllowEdit(int32_t Slot, bool Value)
{
    if (!InList(Slot)) return;
    editFlags_[Slot - 1] = Value;
    Refresh();
}

void TCustomColSel::SetAllColorEditFlags()
{
    editFlags_.fill(true);
    Refresh();
}

void TCustomColSel::ResetAllColorEditFlags()
{
    editFlags_.fill(false);
    Refresh();
}

// Copies Count table entries, from FirstEntry on, into slots 1 to Count. Count is not checked and
// must not exceed 64. Edit flags and the slots above Count stay as they were.
void TCustomColSel::LoadPalette(int32_t Count, int32_t FirstEntry)
{
    selectedSlot_ = 1;
    numColors_ = Count;
    for (int32_t slot = 1; slot <= Count; ++slot) {
        colors_[slot - 1] = ColSelTableColor(FirstEntry + slot - 1, edition_);
        names_[slot - 1] = TextOf(colors_[slot - 1]);
    }
    LoadColorsIntoComboList();
}

void TCustomColSel::LoadBasicVGAPalette()
{
    LoadPalette(16, 1);
}

void TCustomColSel::LoadExtendedPalette()
{
    LoadPalette(20, 1);
}

void TCustomColSel::LoadStandardPalette()
{
    LoadPalette(47, 1);
}

void TCustomColSel::LoadWindowsSystemPalette()
{
    // Entries 21 to 47: slot 1 becomes clActiveBorder, and slot 27 takes entry 21 + 27 - 1 = 47,
    // clWindowText.
    LoadPalette(27, 21);
}

void TCustomColSel::LoadColorsIntoComboList()
{
    SetItems({names_.begin(), names_.begin() + numColors_});
    SetItemIndex(selectedSlot_ - 1);
}

void TCustomColSel::Loaded()
{
    TCustomComboBox::Loaded();
    LoadColorsIntoComboList();
}

void TCustomColSel::DrawItem(int32_t Index, const TRect& Rect, TOwnerDrawState)
{
    if (Index < 0 || Index >= numColors_) return;
    TCanvas& c = Canvas();
    const TColor color = colors_[Index];
    // The bar's right end in 64 bits (the width may be any 32-bit value), held far outside
    // any picture.
    const auto barRight = static_cast<int32_t>(std::min(int64_t{Rect.Left} + 3 + colorBarWidth_, int64_t{1} << 30));
    // A width of 0 draws no bar, and the name then starts at Left + 6. With the default 30 and
    // Left at 0 the bar spans 3 to 33 and the name starts at 36.
    if (colorBarWidth_ > 0) {
        const TColor brush = c.Brush().Color();
        const TBrushStyle style = c.Brush().Style();
        c.Brush().SetStyle(bsSolid);
        c.Brush().SetColor(color);
        c.Rectangle(Rect.Left + 3, Rect.Top + 2, barRight, Rect.Bottom - 2);
        // The mark reaches to Left + 11, so bars narrower than 12 go without it.
        if (editFlags_[Index] && colorBarWidth_ >= 12) {
            const TColor rgb = WidgetSet().ColorToRGB(color);
            const double r = rgb & 0xFF, g = (rgb >> 8) & 0xFF, b = (rgb >> 16) & 0xFF;
            // A weighted root mean square of the channels, from 0 to 255, with green counting
            // double. Pure red gives 127.5 and a white mark, pure green 180.3 and a black one.
            const double brightness = std::sqrt(r * r + 2 * g * g + b * b) / 2;
            c.Pen().SetColor(brightness <= 180 ? clWhite : clBlack);
            const int32_t l = Rect.Left, t = Rect.Top, bt = Rect.Bottom;
            const TPoint mark[] = {
                {l + 5, t + 4},
                {l + 5, bt - 5},
                {l + 8, bt - 5},
                {l + 11, bt - 8},
                {l + 11, t + 7},
                {l + 8, t + 4},
                {l + 5, t + 4},
            };
            c.Polyline(mark);
            // Back to black, or the next bar's outline would take the mark's colour.
            c.Pen().SetColor(clBlack);
        }
        c.Brush().SetColor(brush);
        c.Brush().SetStyle(style);
    }
    TRect text = Rect;
    text.Left = barRight;
    const std::string& name = names_[Index];
    c.TextRect(text, text.Left + 3, Rect.Top + (Rect.Bottom - Rect.Top - c.TextHeight(name)) / 2, name);
}

void TCustomColSel::Click()
{
    // Done before the inherited Click, so that code run from there already reads the new slot
    // through SelColor. An index of -1 leaves the old slot selected.
    if (ItemIndex() >= 0) selectedSlot_ = ItemIndex() + 1;
    TCustomComboBox::Click();
}

// The dialog comes before the inherited DropDown, and only when the pointer was last seen over the
// bar of an item whose edit flag is set. The flag is found by item index and the colour by
// selected slot; Click brings the two into step.
void TCustomColSel::DropDown()
{
    if (mouseOverBar_ && ItemIndex() >= 0 && editFlags_[ItemIndex()]) {
        TColorDialog dialog(nullptr);
        dialog.SetColor(colors_[selectedSlot_ - 1]);
        if (dialog.Execute()) {
            colors_[selectedSlot_ - 1] = dialog.Color();
            names_[selectedSlot_ - 1] = TextOf(WidgetSet().ColorToRGB(dialog.Color()));
        }
        Refresh();
    }
    TCustomComboBox::DropDown();
}

void TCustomColSel::MouseMove(TShiftState Shift, int32_t X, int32_t Y)
{
    // Kept for DropDown, which gets no pointer position of its own. With a bar width of 0, no X
    // from 0 up counts as over the bar.
    mouseOverBar_ = X < colorBarWidth_;
    TCustomComboBox::MouseMove(Shift, X, Y);
}

}  // namespace orv
