// Standard controls: TCustomEdit (a one-line editor; TEdit publishes it, TMemo takes several
// lines) and TCustomComboBox (an edit or fixed field with a drop-down list, owner-drawn when
// its style says so). They paint themselves like every control and take the keyboard when
// focused.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "orvikon/framework/controls.h"
#include "orvikon/rtl/stringlist.h"

namespace orv {

enum TBorderStyle : uint8_t { bsNone, bsSingle };
inline constexpr std::array<std::string_view, 2> TBorderStyleNames = {"bsNone", "bsSingle"};

class TCustomEdit : public TWinControl {
public:
    explicit TCustomEdit(TComponent* AOwner, const orv::TWidgetSet* WidgetSet = nullptr);
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    static const TClassInfo& StaticClassInfo();

    const std::string& Text() const { return text_; }
    // A different text fires Change at once (a handler may set the text again); the same
    // text fires nothing. Text beyond MaxLength is cut.
    void SetText(const std::string& Value);
    int32_t MaxLength() const { return maxLength_; }
    void SetMaxLength(int32_t Value);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool Value) { readOnly_ = Value; }
    // Shown instead of every character when not 0.
    char PasswordChar() const { return passwordChar_; }
    void SetPasswordChar(char Value);
    bool AutoSelect() const { return autoSelect_; }
    void SetAutoSelect(bool Value) { autoSelect_ = Value; }
    // Whether the selection is hidden while the edit has no focus; a stored value.
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool Value) { hideSelection_ = Value; }
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle Value);
    bool Modified() const { return modified_; }
    void SetModified(bool Value) { modified_ = Value; }

    // The caret (0-based, before the character of that index) and the selection from it;
    // values are clamped to the text.
    int32_t SelStart() const { return selStart_; }
    void SetSelStart(int32_t Value);
    int32_t SelLength() const { return selLength_; }
    void SetSelLength(int32_t Value);
    std::string SelText() const;
    // Replaces the selection as typing would (fires Change when the text changes).
    void SetSelText(const std::string& Value);
    void SelectAll();
    void Clear() { SetText(std::string()); }

    TNotifyEvent OnChange;

protected:
    // Fires OnChange; runs after every change of the text.
    virtual void Change();
    void KeyDown(uint16_t& Key, TShiftState Shift) override;
    // OnKeyPress runs first and may change or cancel (0) the key; then the character is
    // typed: Backspace deletes, Enter and Escape are not text (a memo takes Enter).
    void KeyPress(char& Key) override;
    void DoEnter() override;
    // Focuses the edit and puts the caret before the character nearest the click.
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void Paint() override;
    void FontChanged() override;

    bool multiLine_ = false;

private:
    void ReplaceSelection(const std::string& With);
    std::string Shown() const;

    std::string text_;
    int32_t maxLength_ = 0;
    bool readOnly_ = false;
    char passwordChar_ = 0;
    bool autoSelect_ = true;
    bool hideSelection_ = true;
    TBorderStyle borderStyle_ = bsSingle;
    bool modified_ = false;
    int32_t selStart_ = 0;
    int32_t selLength_ = 0;
};

class TEdit : public TCustomEdit {
public:
    explicit TEdit(TComponent* AOwner, const orv::TWidgetSet* WidgetSet = nullptr);
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    static const TClassInfo& StaticClassInfo();
};

// Several lines joined by CR LF; Enter types a line break.
class TMemo : public TCustomEdit {
public:
    explicit TMemo(TComponent* AOwner, const orv::TWidgetSet* WidgetSet = nullptr);
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    static const TClassInfo& StaticClassInfo();
    std::vector<std::string> Lines() const;
    void SetLines(const std::vector<std::string>& Value);
};

enum TComboBoxStyle : uint8_t { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };
inline constexpr std::array<std::string_view, 5> TComboBoxStyleNames = {
    "csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed", "csOwnerDrawVariable"};

enum TOwnerDrawStateItem : uint8_t {
    odSelected,
    odGrayed,
    odDisabled,
    odChecked,
    odFocused,
    odDefault,
    odComboBoxEdit
};
using TOwnerDrawState = TSet<TOwnerDrawStateItem>;
using TDrawItemEvent = std::function<void(TWinControl* Control, int32_t Index, TRect Rect, TOwnerDrawState State)>;

class TCustomComboBox : public TWinControl {
public:
    explicit TCustomComboBox(TComponent* AOwner, const orv::TWidgetSet* WidgetSet = nullptr);
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    static const TClassInfo& StaticClassInfo();

    TComboBoxStyle Style() const { return style_; }
    void SetStyle(TComboBoxStyle Value);
    TStringList& Items() { return items_; }
    const TStringList& Items() const { return items_; }
    void SetItems(const std::vector<std::string>& Value);
    std::vector<std::string> ItemsList() const;
    // -1 for none; out-of-range values select none. Setting it fires nothing.
    int32_t ItemIndex() const;
    void SetItemIndex(int32_t Value);
    // The text of the edit field (the selected item's in the list styles).
    std::string Text() const;
    void SetText(const std::string& Value);
    int32_t ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int32_t Value);
    int32_t DropDownCount() const { return dropDownCount_; }
    void SetDropDownCount(int32_t Value) { dropDownCount_ = Value; }
    bool DroppedDown() const { return droppedDown_; }
    // Opening runs DropDown first (synchronously: it may show a modal dialog); closing runs
    // CloseUp. The open list holds the mouse: a press outside it closes the list.
    void SetDroppedDown(bool Value);
    // The open list's picture (nullptr while closed): DropDownCount items at most, each
    // drawn by DrawItem on it, the highlighted one with odSelected. The list shows below the
    // field in the composed look (PaintTo) in both editions.
    TBitmap* ListPicture() const { return list_.get(); }
    // What choosing item Index in the open list does: selects it (Click and Change when
    // it differs) and closes the list.
    void ChooseFromList(int32_t Index);
    // The rectangle of item Index in the open list, in client coordinates below the field.
    TRect ItemRect(int32_t Index) const;

    void PaintTo(TCanvas& Dest, int32_t X, int32_t Y, const TRect& Clip) override;

    TNotifyEvent OnChange;
    TNotifyEvent OnDropDown;
    TNotifyEvent OnCloseUp;
    TDrawItemEvent OnDrawItem;

protected:
    // Owner-draw styles: draws item Index (-1: none) on the canvas prepared with the
    // state's brush, a black one-pixel pen and the font; the base fires OnDrawItem, or
    // writes the item's text with TextRect.
    virtual void DrawItem(int32_t Index, const TRect& Rect, TOwnerDrawState State);
    virtual void DropDown();
    virtual void CloseUp();
    virtual void Change();
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void KeyDown(uint16_t& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;

private:
    void UserSelect(int32_t Index);
    int32_t ListRows() const;
    // The item of the open list under a client point, or -1.
    int32_t ListItemAt(int32_t X, int32_t Y) const;
    // Moves the open list's highlight (scrolling it into the list) and redraws the list.
    void Highlight(int32_t Index);
    void PaintList();

    TComboBoxStyle style_ = csDropDown;
    TStringList items_;
    int32_t itemIndex_ = -1;
    std::string text_;
    int32_t itemHeight_ = 16;
    int32_t dropDownCount_ = 8;
    bool droppedDown_ = false;
    std::unique_ptr<TBitmap> list_;
    int32_t highlight_ = -1;  // the open list's highlighted item
    int32_t listTop_ = 0;     // the open list's first item shown
};

// The plain combo box of dialogs, publishing its items, text and style.
class TComboBox : public TCustomComboBox {
public:
    using TCustomComboBox::TCustomComboBox;
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    static const TClassInfo& StaticClassInfo();
};

// The system's beep (VCL edition): counted, and passed to the handler a host installs.
void MessageBeep(uint32_t Type = 0);
int32_t BeepCount();
std::function<void(uint32_t)> SetBeepHandler(std::function<void(uint32_t)> Handler);

// ---------------------------------------------------------------------------------------
// TLabel and TCheckBox.

enum TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };
inline constexpr std::array<std::string_view, 3> TAlignmentNames = {"taLeftJustify", "taRightJustify", "taCenter"};

// A windowless line of text in its own font. AutoSize fits the control to the text (an
// empty caption measures as a space; a right-justified label keeps its right edge); with
// WordWrap the text breaks at spaces to fit the width and AutoSize fits only the height.
// Unless Transparent, the label first fills itself with Color.
class TLabel : public TGraphicControl {
public:
    explicit TLabel(TComponent* AOwner, const orv::TWidgetSet* WidgetSet = nullptr);
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    static const TClassInfo& StaticClassInfo();

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& Value);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment Value);
    void SetAutoSize(bool Value) override;
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool Value);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool Value);

    // The lines the caption is drawn in at the current width and font.
    std::vector<std::string> TextLines();

protected:
    void Paint() override;
    void FontChanged() override;
    void Loaded() override;

private:
    void AdjustBounds();

    std::string caption_;
    TAlignment alignment_ = taLeftJustify;
    bool transparent_ = false;
    bool wordWrap_ = false;
};

enum TCheckBoxState : uint8_t { cbUnchecked, cbChecked, cbGrayed };
inline constexpr std::array<std::string_view, 3> TCheckBoxStateNames = {"cbUnchecked", "cbChecked", "cbGrayed"};

// A windowed check box: a sunken 13 x 13 box at the left, centred vertically, with the
// caption 4 pixels to its right. A click or the space key toggles it (unchecked, checked,
// then grayed when AllowGrayed); every change of State fires OnClick, whoever makes it,
// except while a form file loads.
class TCheckBox : public TWinControl {
public:
    explicit TCheckBox(TComponent* AOwner, const orv::TWidgetSet* WidgetSet = nullptr);
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    static const TClassInfo& StaticClassInfo();

    static constexpr int32_t BoxSize = 13;

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& Value);
    bool Checked() const { return state_ == cbChecked; }
    void SetChecked(bool Value) { SetState(Value ? cbChecked : cbUnchecked); }
    TCheckBoxState State() const { return state_; }
    void SetState(TCheckBoxState Value);
    bool AllowGrayed() const { return allowGrayed_; }
    void SetAllowGrayed(bool Value) { allowGrayed_ = Value; }
    // The next state in the order a click goes through.
    void Toggle();

protected:
    void Paint() override;
    // A click toggles; the change of State fires OnClick.
    void Click() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void KeyPress(char& Key) override;
    void FontChanged() override;

private:
    std::string caption_;
    TCheckBoxState state_ = cbUnchecked;
    bool allowGrayed_ = false;
};

}  // namespace orv
