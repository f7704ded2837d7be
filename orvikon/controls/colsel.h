// TCustomColSel: a drop-down list of up to 64 colour slots, each shown as a colour bar and
// the colour's name. Four ready-made palettes, colours and names set slot by slot, and
// slots the user may redefine with the colour dialog (opened by pressing on the bar).
// The slots' values and default names are those of the control's edition.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "orvikon/framework/colors.h"
#include "orvikon/framework/stdctrls.h"

namespace orv {

inline constexpr int32_t ColSelMaxColors = 64;
// The colour table the palettes take their ranges from.
inline constexpr int32_t ColSelTableSize = 47;

// Entry Slot (1..47) of the colour table in an edition, and its name; 0 and "" outside.
TColor ColSelTableColor(int32_t Slot, TColorEdition Edition);
std::string ColSelTableName(int32_t Slot);
// The text of a colour in an edition: the name of the first table entry with that value,
// otherwise the framework's text of it (a colour name or the value in hexadecimal).
std::string ColSelColorText(TColor Color, TColorEdition Edition);

class TCustomColSel : public TCustomComboBox {
public:
    explicit TCustomColSel(TComponent* AOwner, const orv::TWidgetSet* WidgetSet = nullptr);
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    static const TClassInfo& StaticClassInfo();

    int32_t ColorBarWidth() const { return colorBarWidth_; }
    // Negative widths are ignored.
    void SetColorBarWidth(int32_t Value);
    int32_t NumColors() const { return numColors_; }
    // 1..64; selects slot 1 and rebuilds the list. Other values are ignored.
    void SetNumColors(int32_t Value);
    // The selected slot's colour. Setting it selects the first listed slot that shows the
    // same RGB value, or else writes the colour into the selected slot.
    TColor SelColor() const { return colors_[selectedSlot_ - 1]; }
    void SetSelColor(TColor Value);
    // The selected slot's name while an item is selected, else "".
    std::string SelColorID() const;
    // 1..NumColors; the list shows slot i + 1 as item i.
    int32_t SelectedSlot() const { return selectedSlot_; }
    bool MouseOverBar() const { return mouseOverBar_; }

    // Slot i (1..NumColors): reading outside gives 0, "" or false, writing there is ignored.
    // Writing a colour also names the slot after it.
    TColor ArrayColor(int32_t Slot) const;
    void SetArrayColor(int32_t Slot, TColor Value);
    std::string ArrayColorName(int32_t Slot) const;
    void SetArrayColorName(int32_t Slot, const std::string& Value);
    bool ArrayAllowEdit(int32_t Slot) const;
    void SetArrayAllowEdit(int32_t Slot, bool Value);
    void SetAllColorEditFlags();
    void ResetAllColorEditFlags();

    // Palettes: 16 VGA colours, those and 4 more, the whole table, the 27 system entries.
    void LoadBasicVGAPalette();
    void LoadExtendedPalette();
    void LoadStandardPalette();
    void LoadWindowsSystemPalette();
    // Rebuilds the list from slots 1..NumColors and selects the selected slot's item.
    void LoadColorsIntoComboList();

    // Which edition's colour values and names the slots hold.
    TColorEdition ColorEdition() const { return edition_; }

protected:
    void Loaded() override;
    void DrawItem(int32_t Index, const TRect& Rect, TOwnerDrawState State) override;
    void Click() override;
    void DropDown() override;
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;

private:
    bool InList(int32_t Slot) const { return Slot >= 1 && Slot <= numColors_; }
    void LoadPalette(int32_t Count, int32_t FirstEntry);
    std::string TextOf(TColor Color) const { return ColSelColorText(Color, edition_); }

    TColorEdition edition_;
    int32_t colorBarWidth_ = 30;
    int32_t selectedSlot_ = 1;
    int32_t numColors_ = 20;
    bool mouseOverBar_ = false;
    std::array<TColor, ColSelMaxColors> colors_{};
    std::array<std::string, ColSelMaxColors> names_;
    std::array<bool, ColSelMaxColors> editFlags_{};
};

}  // namespace orv
