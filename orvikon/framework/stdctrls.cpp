/*
 * Implements the edit, memo, combo box, label and check box, which draw themselves on a canvas and
 * keep their own text, selection and list state. Input handlers change that state through a few
 * shared routines, such as ReplaceSelection, UserSelect and SetState, which ask for a repaint and
 * fire the events. Handlers of those events may destroy the control, so several paths fetch
 * AliveFlag before calling out and test it before they touch a member again. Positions in edit
 * text are byte offsets into the string.
 */
#include "orvikon/framework/stdctrls.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "orvikon/framework/extctrls.h"
#include "orvikon/framework/guards.h"

namespace orv {

namespace {

// Distance in pixels from a control's top left corner to an edit's text. Painting and the mouse
// hit test must share it, or clicks would land beside the characters.
constexpr int32_t kTextInset = 2;
// Width of the combo box's drop-down button; the text field ends where the button starts.
constexpr int32_t kButtonWidth = 16;

int32_t& Beeps()
{
    static int32_t beeps = 0;
    return beeps;
}

std::function<void(uint32_t)>& BeepHandler()
{
    static std::function<void(uint32_t)> handler;
    return handler;
}

// Splits text at CR LF (a lone CR or LF ends a line as well).
std::vector<std::string> SplitLines(const std::string& text)
{
    // Starts with one empty line, so the result is never empty: empty text gives one empty line,
    // and "a" followed by CR LF gives "a" and an empty line.
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            // Steps over the LF of a pair, which would otherwise count as a second line end.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.emplace_back();
        } else {
            lines.back() += c;
        }
    }
    return lines;
}

}  // namespace

void MessageBeep(uint32_t Type)
{
    // Counted before the handler runs and whether or not one is set, so a handler that reads
    // BeepCount sees its own beep included.
    ++Beeps();
    if (BeepHandler()) BeepHandler()(Type);
}

int32_t BeepCount()
{
    return Beeps();
}

std::function<void(uint32_t)> SetBeepHandler(std::function<void(uint32_t)> Handler)
{
    // The previous handler goes back to the caller, who can install it again later. An empty
    // function as the new handler leaves only the counting.
    auto old = std::move(BeepHandler());
    BeepHandler() = std::move(Handler);
    return old;
}

// ---------------------------------------------------------------------------------------

TCustomEdit::TCustomEdit(TComponent* AOwner, const orv::TWidgetSet* WidgetSet) : TWinControl(AOwner, WidgetSet)
{
    SetTabStop(true);
    SetColor(clWindow);
    SetParentColor(false);
    SetBounds(0, 0, 121, 21);
    SetCursor(crIBeam);
}

const TClassInfo& TCustomEdit::StaticClassInfo()
{
    // The I-beam is an edit's own start value, so it is the one a form leaves out.
    static const TClassInfo info(TClassBuilder<TCustomEdit>("TCustomEdit", TWinControl::StaticClassInfo())
                                     .Property("Cursor", &TCustomEdit::Cursor, &TCustomEdit::SetCursor)
                                     .Default(crIBeam));
    return info;
}

void TCustomEdit::SetText(const std::string& Value)
{
    std::string v = Value;
    // The cut comes before the comparison: with a limit of 3, setting "abcd" over "abc" changes
    // nothing and fires no Change. A limit of 0 means none.
    if (maxLength_ > 0 && v.size() > static_cast<size_t>(maxLength_)) v.resize(static_cast<size_t>(maxLength_));
    if (v == text_) return;
    text_ = std::move(v);
    // Keeps the caret inside the new text: position 5 becomes 2 when the text shrinks to two
    // characters. The selection is dropped because its old range may no longer exist.
    selStart_ = std::min<int32_t>(selStart_, static_cast<int32_t>(text_.size()));
    selLength_ = 0;
    Repaint();
    // Comes last, when text and selection agree, because the handler may read or set them. Unlike
    // ReplaceSelection, this path doesn't set modified_.
    Change();
}

void TCustomEdit::SetMaxLength(int32_t Value)
{
    // Negative values become 0, which means no limit. Text that is already longer isn't cut here;
    // the limit counts at the next SetText or insertion.
    maxLength_ = std::max(Value, 0);
}

void TCustomEdit::SetPasswordChar(char Value)
{
    if (passwordChar_ == Value) return;
    passwordChar_ = Value;
    Invalidate();
}

void TCustomEdit::SetBorderStyle(TBorderStyle Value)
{
    if (borderStyle_ == Value) return;
    borderStyle_ = Value;
    Invalidate();
}

void TCustomEdit::SetSelStart(int32_t Value)
{
    // Moving the start also clears the selection, so a caller who wants a range sets the start
    // first and the length after it.
    selStart_ = std::clamp<int32_t>(Value, 0, static_cast<int32_t>(text_.size()));
    selLength_ = 0;
    Repaint();
}

void TCustomEdit::SetSelLength(int32_t Value)
{
    // The selection can't reach past the end: with 10 characters and a start of 7 the longest is
    // 3. This relies on selStart_ lying within the text, as otherwise the upper bound would be
    // negative.
    selLength_ = std::clamp<int32_t>(Value, 0, static_cast<int32_t>(text_.size()) - selStart_);
    Repaint();
}

std::string TCustomEdit::SelText() const
{
    return text_.substr(static_cast<size_t>(selStart_), static_cast<size_t>(selLength_));
}

void TCustomEdit::SetSelText(const std::string& Value)
{
    // Takes the same path as typing, so the length limit applies and Change fires. The read-only
    // flag is tested in the key handlers, not here, so program code can still edit the text.
    ReplaceSelection(Value);
}

void TCustomEdit::SelectAll()
{
    // The caret is drawn at selStart_, so it stands at the front of the selected text.
    selStart_ = 0;
    selLength_ = static_cast<int32_t>(text_.size());
    Repaint();
}

// Shared by typing, deletion and SetSelText: puts With in place of the selected characters and
// leaves the caret behind it. With an empty With it just deletes the selection.
void TCustomEdit::ReplaceSelection(const std::string& With)
{
    std::string insert = With;
    // The characters that stay. With a limit of 10, a text of 9 and 2 selected, kept is 7 and at
    // most 3 characters go in; once kept reaches the limit, nothing does.
    size_t kept = text_.size() - static_cast<size_t>(selLength_);
    if (maxLength_ > 0 && kept + insert.size() > static_cast<size_t>(maxLength_))
        insert.resize(static_cast<size_t>(maxLength_) > kept ? static_cast<size_t>(maxLength_) - kept : 0);
    // Nothing to insert and nothing to delete, as for Backspace at the start or Delete at the end
    // of the text.
    if (insert.empty() && selLength_ == 0) return;
    std::string next = text_;
    next.replace(static_cast<size_t>(selStart_), static_cast<size_t>(selLength_), insert);
    selStart_ += static_cast<int32_t>(insert.size());
    selLength_ = 0;
    if (next == text_) return;
    text_ = std::move(next);
    // Text, caret and flag are all in place before Change, whose handler may look at them or set
    // the text anew.
    modified_ = true;
    Repaint();
    Change();
}

void TCustomEdit::Change()
{
    if (OnChange) OnChange(this);
}

// The selection is a start and a length with no separate anchor: Shift+Left extends it at the
// front and Shift+Right at the back. Without Shift, the caret keys collapse it.
void TCustomEdit::KeyDown(uint16_t& Key, TShiftState Shift)
{
    TWinControl::KeyDown(Key, Shift);
    auto len = static_cast<int32_t>(text_.size());
    bool extend = Shift.Contains(ssShift);
    switch (Key) {
    case VK_LEFT:
        if (extend && selStart_ > 0) {
            --selStart_;
            ++selLength_;
        } else if (!extend) {
            // With a selection, Left only collapses to its start; a bare caret moves one back and
            // stops at 0.
            selStart_ = std::max(selStart_ - (selLength_ == 0 ? 1 : 0), 0);
            selLength_ = 0;
        }
        break;
    case VK_RIGHT:
        if (extend && selStart_ + selLength_ < len) {
            ++selLength_;
        } else if (!extend) {
            // A selection from 2 of length 3 collapses to its end at 5. Without one, the length
            // counts as 1, so the caret moves one on, up to the end of the text.
            selStart_ = std::min(selStart_ + std::max(selLength_, 1), len);
            selLength_ = 0;
        }
        break;
    case VK_HOME:
        // Shift+Home keeps the right end fixed: start 4 and length 2 become start 0 and length 6.
        // The length has to grow before the start is reset.
        if (extend) selLength_ += selStart_;
        selStart_ = 0;
        if (!extend) selLength_ = 0;
        break;
    case VK_END:
        if (extend)
            selLength_ = len - selStart_;
        else {
            selStart_ = len;
            selLength_ = 0;
        }
        break;
    case VK_DELETE:
        if (readOnly_) return;
        // Without a selection, the character after the caret is selected first so that
        // ReplaceSelection can delete it. At the end of the text the length stays 0 and nothing
        // happens.
        if (selLength_ == 0 && selStart_ < len) selLength_ = 1;
        ReplaceSelection(std::string());
        return;
    default:
        return;
    }
    // Reached by the caret keys; Delete has its repaint from ReplaceSelection.
    Repaint();
}

void TCustomEdit::KeyPress(char& Key)
{
    TWinControl::KeyPress(Key);
    // The inherited call gets Key by reference and may clear it; a key of 0 counts as already
    // handled.
    if (Key == 0 || readOnly_) return;
    if (Key == '\b') {
        if (selLength_ == 0 && selStart_ > 0) {
            int32_t n = 1;
            // A CR LF before the caret goes as a unit. Removing just the LF would leave a CR,
            // which SplitLines still takes for a line end. From caret 5, this selects two
            // characters from 3.
            if (selStart_ >= 2 && text_[static_cast<size_t>(selStart_) - 1] == '\n' &&
                text_[static_cast<size_t>(selStart_) - 2] == '\r')
                n = 2;
            selStart_ -= n;
            selLength_ = n;
        }
        ReplaceSelection(std::string());
        return;
    }
    // A single-line edit doesn't enter here; its CR falls to the control character test below and
    // is dropped.
    if (Key == '\r' && multiLine_) {
        ReplaceSelection("\r\n");
        return;
    }
    // The cast matters where char is signed: characters from 128 up would be negative and be taken
    // for control characters.
    if (static_cast<unsigned char>(Key) < 32) return;
    ReplaceSelection(std::string(1, Key));
}

void TCustomEdit::DoEnter()
{
    // Selects before the inherited call, so whatever that call runs already finds the selection
    // and can change it.
    if (autoSelect_ && !multiLine_) SelectAll();
    TWinControl::DoEnter();
}

void TCustomEdit::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    TWinControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    // Taking the focus can run handlers that free this control. The shared flag outlives it and
    // tells afterwards whether members may still be used.
    std::shared_ptr<const bool> alive = AliveFlag();
    if (!Focused()) SetFocus();
    // The flag must be tested first, since multiLine_ can't be read from a destroyed control. In a
    // multi-line edit a click takes the focus but doesn't place the caret.
    if (!*alive || multiLine_) return;
    TCanvas& c = Canvas();
    // Text widths depend on the canvas font, so it is set before anything is measured.
    c.SetFont(*Font());
    // Measures what is on display, which for a password is the mask; both strings have the same
    // length, so the position found fits text_.
    std::string shown = Shown();
    int32_t best = 0;
    // Compares the x of each caret position with X and keeps the nearest; on a tie the earlier one
    // stays. With characters 8 pixels wide the positions lie at 2, 10 and 18, so X = 13 gives
    // position 1.
    for (int32_t i = 1; i <= static_cast<int32_t>(shown.size()); ++i)
        if (std::abs(kTextInset + c.TextWidth(shown.substr(0, static_cast<size_t>(i))) - X) <
            std::abs(kTextInset + c.TextWidth(shown.substr(0, static_cast<size_t>(best))) - X))
            best = i;
    SetSelStart(best);
}

void TCustomEdit::FontChanged()
{
    TWinControl::FontChanged();
}

std::string TCustomEdit::Shown() const
{
    // The mask has one character for each byte of the text, so selStart_ and selLength_ fit either
    // string. Multi-line text isn't masked.
    if (passwordChar_ == 0 || multiLine_) return text_;
    return std::string(text_.size(), passwordChar_);
}

// Paints in layers: background, border, text, the selection over the text and the caret on top. A
// changed order would hide the later parts.
void TCustomEdit::Paint()
{
    TCanvas& c = Canvas();
    c.Brush().SetStyle(bsSolid);
    c.Brush().SetColor(Color());
    c.FillRect(ClientRect());
    if (borderStyle_ == bsSingle) {
        c.Brush().SetColor(clBtnShadow);
        c.FrameRect(ClientRect());
    }
    // One pixel in from each side, so long text can't run over the border.
    TRect clip = Rect(1, 1, Width() - 1, Height() - 1);
    std::string shown = Shown();
    int32_t lineHeight = c.TextHeight("Mg");
    // A clear brush lets the text go on top of the background already painted instead of filling
    // behind each line.
    c.Brush().SetStyle(bsClear);
    c.Font().SetColor(Enabled() ? Font()->Color() : clGrayText);
    std::vector<std::string> lines = multiLine_ ? SplitLines(shown) : std::vector<std::string>{shown};
    for (size_t i = 0; i < lines.size(); ++i)
        c.TextRect(clip, kTextInset, kTextInset + static_cast<int32_t>(i) * lineHeight, lines[i]);
    if (!multiLine_ && selLength_ > 0) {
        // The selection starts where the text before it ends. The selected part is then drawn a
        // second time in the highlight colours, clipped to its own rectangle so that its
        // neighbours stay as they are.
        int32_t x0 = kTextInset + c.TextWidth(shown.substr(0, static_cast<size_t>(selStart_)));
        std::string sel = shown.substr(static_cast<size_t>(selStart_), static_cast<size_t>(selLength_));
        c.Brush().SetStyle(bsSolid);
        c.Brush().SetColor(clHighlight);
        c.Font().SetColor(clHighlightText);
        c.TextRect(IntersectRect(clip, Rect(x0, kTextInset, x0 + c.TextWidth(sel), kTextInset + lineHeight)),
                   x0,
                   kTextInset,
                   sel);
    }
    if (Focused()) {
        // The caret: a one-pixel bar before the character at SelStart.
        std::string before = shown.substr(0, static_cast<size_t>(selStart_));
        // Splitting only the text before the caret gives the caret's row and column: "ab", CR LF,
        // "c" makes two lines, so the caret stands in row 1 behind the "c".
        std::vector<std::string> caretLines = multiLine_ ? SplitLines(before) : std::vector<std::string>{before};
        int32_t x = kTextInset + c.TextWidth(caretLines.back());
        int32_t y = kTextInset + static_cast<int32_t>(caretLines.size() - 1) * lineHeight;
        c.Pen().SetColor(Font()->Color());
        c.Pen().SetStyle(psSolid);
        c.Pen().SetWidth(1);
        c.MoveTo(x, y);
        c.LineTo(x, y + lineHeight);
    }
}

TEdit::TEdit(TComponent* AOwner, const orv::TWidgetSet* WidgetSet) : TCustomEdit(AOwner, WidgetSet) {}

// The defaults have to agree with the values a new edit starts with, because a form leaves out a
// property that equals its default. PasswordChar is published as a number, so it is converted from
// char and back.
const TClassInfo& TEdit::StaticClassInfo()
{
    // clang-format off
    static const TClassInfo info(TClassBuilder<TEdit>("TEdit", TCustomEdit::StaticClassInfo())
        .Property("AutoSelect", &TEdit::AutoSelect, &TEdit::SetAutoSelect).Default(true)
        .Property("BorderStyle", &TEdit::BorderStyle, &TEdit::SetBorderStyle, TBorderStyleNames).Default(bsSingle)
        .Color("Color", &TEdit::Color, &TEdit::SetColor).Default(clWindow)
        .Property("Enabled", &TEdit::Enabled, &TEdit::SetEnabled).Default(true)
        .Property("Font", &TEdit::Font, nullptr)
        .Property("HideSelection", &TEdit::HideSelection, &TEdit::SetHideSelection).Default(true)
        .Property("MaxLength", &TEdit::MaxLength, &TEdit::SetMaxLength).Default(0)
        .Property("ParentFont", &TEdit::ParentFont, &TEdit::SetParentFont).Default(true)
        .Property("PasswordChar", [](const TEdit& e) { return static_cast<uint8_t>(e.PasswordChar()); },
                  [](TEdit& e, uint8_t v) { e.SetPasswordChar(static_cast<char>(v)); }).Default(0)
        .Property("ReadOnly", &TEdit::ReadOnly, &TEdit::SetReadOnly).Default(false)
        .Property("TabOrder", &TEdit::TabOrder, &TEdit::SetTabOrder).Default(-1)
        .Property("TabStop", &TEdit::TabStop, &TEdit::SetTabStop).Default(true)
        .Property("Text", &TEdit::Text, &TEdit::SetText)
        .Property("Visible", &TEdit::Visible, &TEdit::SetVisible).Default(true)
        .Event("OnChange", InheritedEvent<TEdit>(&TCustomEdit::OnChange))
        .Event("OnKeyPress", InheritedEvent<TEdit>(&TWinControl::OnKeyPress))
        .With(PublishDragAndHelp<TEdit>));
    // clang-format on
    return info;
}

TMemo::TMemo(TComponent* AOwner, const orv::TWidgetSet* WidgetSet) : TCustomEdit(AOwner, WidgetSet)
{
    // Switches the shared edit code to several lines: Enter inserts a line break, painting goes
    // line by line, and neither the password mask nor the select-all on entry applies.
    multiLine_ = true;
    SetBounds(0, 0, 185, 89);
}

const TClassInfo& TMemo::StaticClassInfo()
{
    // clang-format off
    static const TClassInfo info(TClassBuilder<TMemo>("TMemo", TCustomEdit::StaticClassInfo())
        .Color("Color", &TMemo::Color, &TMemo::SetColor).Default(clWindow)
        .Property("Font", &TMemo::Font, nullptr)
        .Property("HideSelection", &TMemo::HideSelection, &TMemo::SetHideSelection).Default(true)
        .Property("Lines", &TMemo::Lines, &TMemo::SetLines)
        .Property("TabOrder", &TMemo::TabOrder, &TMemo::SetTabOrder).Default(-1)
        .Property("Visible", &TMemo::Visible, &TMemo::SetVisible).Default(true)
        .With(PublishDragAndHelp<TMemo>));
    // clang-format on
    return info;
}

std::vector<std::string> TMemo::Lines() const
{
    // SplitLines would return one empty line here, but an empty memo counts as having no lines.
    if (Text().empty()) return {};
    return SplitLines(Text());
}

void TMemo::SetLines(const std::vector<std::string>& Value)
{
    std::string t;
    // Line breaks go between the lines and not after the last: "a" and "b" become "a", CR LF, "b".
    // A list of one empty string gives empty text, which Lines reads back as no lines.
    for (size_t i = 0; i < Value.size(); ++i) {
        if (i > 0) t += "\r\n";
        t += Value[i];
    }
    SetText(t);
}

// ---------------------------------------------------------------------------------------

TCustomComboBox::TCustomComboBox(TComponent* AOwner, const orv::TWidgetSet* WidgetSet) : TWinControl(AOwner, WidgetSet)
{
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 145, 21);
}

const TClassInfo& TCustomComboBox::StaticClassInfo()
{
    static const TClassInfo info(TClassBuilder<TCustomComboBox>("TCustomComboBox", TWinControl::StaticClassInfo()));
    return info;
}

const TClassInfo& TComboBox::StaticClassInfo()
{
    using C = TComboBox;
    // clang-format off
    static const TClassInfo info(TClassBuilder<C>("TComboBox", TCustomComboBox::StaticClassInfo())
        .Property("Style", &C::Style, &C::SetStyle, TComboBoxStyleNames).Default(csDropDown)
        .Color("Color", &C::Color, &C::SetColor).Default(clWindow)
        .Property("DropDownCount", &C::DropDownCount, &C::SetDropDownCount).Default(8)
        .Property("Enabled", &C::Enabled, &C::SetEnabled).Default(true)
        .Property("Font", &C::Font, nullptr)
        .Property("ItemHeight", &C::ItemHeight, &C::SetItemHeight).Default(16)
        .Property("ParentFont", &C::ParentFont, &C::SetParentFont).Default(true)
        .Property("TabOrder", &C::TabOrder, &C::SetTabOrder).Default(-1)
        .Property("TabStop", &C::TabStop, &C::SetTabStop).Default(true)
        .Property("Text", &C::Text, &C::SetText)
        .Property("Visible", &C::Visible, &C::SetVisible).Default(true)
        .Property("Items", &C::ItemsList, &C::SetItems)
        .Event("OnChange", InheritedEvent<C>(&TCustomComboBox::OnChange))
        .Event("OnClick", InheritedEvent<C>(&TControl::OnClick))
        .Event("OnDropDown", InheritedEvent<C>(&TCustomComboBox::OnDropDown)));
    // clang-format on
    return info;
}

void TCustomComboBox::SetStyle(TComboBoxStyle Value)
{
    if (style_ == Value) return;
    style_ = Value;
    Invalidate();
}

void TCustomComboBox::SetItems(const std::vector<std::string>& Value)
{
    items_.Clear();
    for (const std::string& s : Value)
        items_.Add(s);
    // An index past the new end is dropped; one that still fits stays and now refers to the new
    // string at that place.
    if (itemIndex_ >= items_.Count()) itemIndex_ = -1;
    Invalidate();
}

std::vector<std::string> TCustomComboBox::ItemsList() const
{
    return {items_.begin(), items_.end()};
}

int32_t TCustomComboBox::ItemIndex() const
{
    // Items may have been cleared or deleted since the index was set.
    return itemIndex_ < items_.Count() ? itemIndex_ : -1;
}

void TCustomComboBox::SetItemIndex(int32_t Value)
{
    // Any index outside the list means no selection and is stored as -1. In that case text_ keeps
    // its last value.
    itemIndex_ = (Value >= 0 && Value < items_.Count()) ? Value : -1;
    if (itemIndex_ >= 0) text_ = items_.Strings(itemIndex_);
    Repaint();
}

std::string TCustomComboBox::Text() const
{
    // These two styles hold free text. For the others the text is derived from the current item,
    // so it can't name a string that has left the list.
    if (style_ == csDropDown || style_ == csSimple) return text_;
    int32_t i = ItemIndex();
    return i >= 0 ? items_.Strings(i) : std::string();
}

void TCustomComboBox::SetText(const std::string& Value)
{
    text_ = Value;
    int32_t i = items_.IndexOf(Value);
    // Free text that matches no item clears the selection. In the other styles an unknown string
    // leaves the selected item as it was.
    if (i >= 0 || style_ == csDropDown || style_ == csSimple) itemIndex_ = i;
    Repaint();
}

void TCustomComboBox::SetItemHeight(int32_t Value)
{
    // Zero and negative heights are ignored; ListItemAt divides by this value.
    if (Value > 0) itemHeight_ = Value;
    Invalidate();
}

void TCustomComboBox::SetDroppedDown(bool Value)
{
    // A repeated request does nothing, so Escape on a closed list fires no CloseUp.
    if (droppedDown_ == Value) return;
    std::shared_ptr<const bool> alive = AliveFlag();
    if (Value) {
        // Runs before the list is built, so a handler can still fill the items. It may also free
        // the control, hence the test that follows.
        DropDown();
        if (!*alive) return;
        // The flag and the bitmap must both be in place before Highlight, which returns at once on
        // a closed list and otherwise paints into list_.
        droppedDown_ = true;
        list_ = WidgetSet().NewBitmap();
        listTop_ = 0;
        // Opens on the selected item, or on the first when ItemIndex is -1. This call also scrolls
        // the item into view and paints the list for the first time.
        Highlight(std::max(ItemIndex(), 0));
        // With the capture, presses outside the control's bounds arrive here too, which MouseDown
        // needs to choose from the list or to close it.
        SetMouseCapture(true);
    } else {
        droppedDown_ = false;
        list_.reset();
        if (Peer()) Peer()->PopupChanged(nullptr);
        SetMouseCapture(false);
        CloseUp();
    }
    Invalidate();
}

TRect TCustomComboBox::ItemRect(int32_t Index) const
{
    // Uses the control's coordinates, with the list directly below the field. For a height of 21,
    // items of 16 and listTop_ 2, item 3 runs from 37 to 53.
    int32_t top = Height() + (Index - listTop_) * itemHeight_;
    return Rect(0, top, Width(), top + itemHeight_);
}

int32_t TCustomComboBox::ListRows() const
{
    // Shows no more rows than there are items, so a count of 8 with 3 items gives 3. An empty list
    // still gets one row; the inner max also keeps clamp's upper bound from dropping below its
    // lower one.
    return std::clamp(dropDownCount_, 1, std::max(items_.Count(), 1));
}

int32_t TCustomComboBox::ListItemAt(int32_t X, int32_t Y) const
{
    // Points in the field are turned away before the division, which rounds towards zero and would
    // put a point just above the list into row 0.
    if (!droppedDown_ || X < 0 || X >= Width() || Y < Height()) return -1;
    // With a height of 21 and items of 16, Y = 40 is 19 pixels into the list and so in row 1; with
    // listTop_ 2 that is item 3.
    int32_t row = (Y - Height()) / itemHeight_;
    int32_t index = listTop_ + row;
    return row < ListRows() && index < items_.Count() ? index : -1;
}

void TCustomComboBox::Highlight(int32_t Index)
{
    if (!droppedDown_) return;
    // On an empty list the highlight is 0 although no such item exists; UserSelect turns that
    // index down if it is chosen.
    highlight_ = std::clamp(Index, 0, std::max(items_.Count() - 1, 0));
    int32_t rows = ListRows();
    // Scrolls only as far as needed: with 8 rows and listTop_ 0, highlighting item 10 sets
    // listTop_ to 3, which makes it the last row shown.
    listTop_ = std::clamp(listTop_, highlight_ - rows + 1, highlight_);
    PaintList();
}

// Draws the visible rows into list_ and passes the bitmap on for display. The list must be open,
// since list_ is used without a test; Highlight checks this first.
void TCustomComboBox::PaintList()
{
    int32_t rows = ListRows();
    // Sized anew on each call, because the control's width, the items or the item height may have
    // changed while the list is open.
    list_->SetSize(Width(), rows * itemHeight_);
    TCanvas& c = list_->Canvas();
    // Owner drawing finds the list's canvas behind Canvas() while it runs.
    TPropertyRollback<&TCustomComboBox::CanvasRedirect, &TCustomComboBox::SetCanvasRedirect> redirect(*this, &c);
    c.Brush().SetStyle(bsSolid);
    c.Brush().SetColor(Color());
    // Covers the whole bitmap first, so the single row of an empty list comes out blank.
    c.FillRect(Rect(0, 0, Width(), rows * itemHeight_));
    bool ownerDraw = style_ == csOwnerDrawFixed || style_ == csOwnerDrawVariable;
    for (int32_t row = 0; row < rows && listTop_ + row < items_.Count(); ++row) {
        int32_t index = listTop_ + row;
        bool hot = index == highlight_;
        TRect r = Rect(0, row * itemHeight_, Width(), (row + 1) * itemHeight_);
        // Brush, font and pen are set again for each row, because an owner-draw handler may have
        // changed them while drawing the row before.
        c.Brush().SetStyle(bsSolid);
        c.Brush().SetColor(hot ? clHighlight : Color());
        c.Font().Assign(*Font());
        c.Font().SetColor(hot ? clHighlightText : Font()->Color());
        c.Pen().SetColor(clBlack);
        c.Pen().SetWidth(1);
        c.Pen().SetStyle(psSolid);
        TOwnerDrawState state;
        if (hot) state += TOwnerDrawState{odSelected, odFocused};
        if (ownerDraw) {
            DrawItem(index, r, state);
        } else {
            c.FillRect(r);
            c.TextRect(r, r.Left + 2, r.Top, items_.Strings(index));
        }
    }
    if (Peer()) Peer()->PopupChanged(list_.get());
    Invalidate();
}

void TCustomComboBox::PaintTo(TCanvas& Dest, int32_t X, int32_t Y, const TRect& Clip)
{
    TWinControl::PaintTo(Dest, X, Y, Clip);
    if (!list_) return;
    int32_t top = Y + Height();
    // The list lies below the control's own bounds, so it is cut to Clip separately. The source
    // rectangle is the same area with X and top taken off, which gives bitmap coordinates.
    TRect area = IntersectRect(Clip, Rect(X, top, X + list_->Width(), top + list_->Height()));
    if (area.IsEmpty()) return;
    TPropertyRollback<&TCanvas::CopyMode, &TCanvas::SetCopyMode> mode(Dest, cmSrcCopy);
    Dest.CopyRect(area, list_->Canvas(), Rect(area.Left - X, area.Top - top, area.Right - X, area.Bottom - top));
}

void TCustomComboBox::ChooseFromList(int32_t Index)
{
    std::shared_ptr<const bool> alive = AliveFlag();
    // Selects while the list is still open, so the Click and Change handlers run before CloseUp.
    // Choosing the current item fires neither but still closes the list.
    UserSelect(Index);
    if (*alive) SetDroppedDown(false);
}

void TCustomComboBox::UserSelect(int32_t Index)
{
    // Turns down indexes outside the list and the item already selected, so callers can pass a
    // step past either end without checking it.
    if (Index < 0 || Index >= items_.Count() || Index == ItemIndex()) return;
    // The index is set before the events, so their handlers read the new item. SetItemIndex alone
    // fires neither Click nor Change.
    SetItemIndex(Index);
    std::shared_ptr<const bool> alive = AliveFlag();
    Click();
    if (*alive) Change();
}

void TCustomComboBox::DrawItem(int32_t Index, const TRect& Rect, TOwnerDrawState State)
{
    (void)State;
    // A handler takes over the whole drawing, background included.
    if (OnDrawItem) {
        OnDrawItem(this, Index, Rect, State);
        return;
    }
    TCanvas& c = Canvas();
    // Fills and writes with the brush and font colours the caller has set, which is how a
    // highlighted row gets its look.
    c.FillRect(Rect);
    // Index is -1 when the field is drawn with nothing selected; only the background is painted
    // then.
    if (Index >= 0 && Index < items_.Count()) c.TextRect(Rect, Rect.Left + 2, Rect.Top, items_.Strings(Index));
}

void TCustomComboBox::DropDown()
{
    if (OnDropDown) OnDropDown(this);
}

void TCustomComboBox::CloseUp()
{
    if (OnCloseUp) OnCloseUp(this);
}

void TCustomComboBox::Change()
{
    if (OnChange) OnChange(this);
}

void TCustomComboBox::Paint()
{
    TCanvas& c = Canvas();
    c.Brush().SetStyle(bsSolid);
    c.Brush().SetColor(Color());
    c.FillRect(ClientRect());
    c.Brush().SetColor(clBtnShadow);
    c.FrameRect(ClientRect());
    // Leaves two pixels at the edges and the button's width on the right: a control of 145 x 21
    // gets a field from 2 to 127 and 2 to 19. The max calls keep the rectangle from turning inside
    // out on a very small control.
    TRect field = Rect(2, 2, std::max(Width() - 2 - kButtonWidth, 2), std::max(Height() - 2, 2));
    // While the list is open the highlight belongs to its current row, so the field is painted
    // plain.
    bool selected = Focused() && !droppedDown_;
    c.Brush().SetColor(selected ? clHighlight : Color());
    c.Font().Assign(*Font());
    c.Font().SetColor(selected ? clHighlightText : Font()->Color());
    if (style_ == csOwnerDrawFixed || style_ == csOwnerDrawVariable) {
        c.Pen().SetColor(clBlack);
        c.Pen().SetWidth(1);
        c.Pen().SetStyle(psSolid);
        // odComboBoxEdit lets a handler tell the field from a row of the list, as both are drawn
        // through DrawItem.
        TOwnerDrawState state{odComboBoxEdit};
        if (selected) state += TOwnerDrawState{odSelected, odFocused};
        if (!Enabled()) state.Include(odDisabled);
        DrawItem(ItemIndex(), field, state);
    } else {
        c.TextRect(field, field.Left + 1, field.Top, Text());
    }
    // The drop-down button with its arrow.
    TRect button = Rect(Width() - 2 - kButtonWidth, 2, Width() - 2, Height() - 2);
    c.Brush().SetStyle(bsSolid);
    c.Brush().SetColor(clBtnFace);
    c.FillRect(button);
    int32_t cx = (button.Left + button.Right) / 2;
    int32_t cy = (button.Top + button.Bottom) / 2 - 1;
    c.Pen().SetColor(clBtnText);
    // Four rows, each two pixels shorter than the last, form the arrow. With LineTo stopping short
    // of its end point, as in GDI, row 0 has seven pixels around cx and row 3 has one.
    for (int32_t i = 0; i < 4; ++i) {
        c.MoveTo(cx - 3 + i, cy + i);
        c.LineTo(cx + 4 - i, cy + i);
    }
}

void TCustomComboBox::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    TWinControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    std::shared_ptr<const bool> alive = AliveFlag();
    if (droppedDown_) {
        // A press on an item chooses it; anywhere else it closes the list.
        int32_t index = ListItemAt(X, Y);
        if (index >= 0)
            ChooseFromList(index);
        else
            SetDroppedDown(false);
        return;
    }
    // Gaining the focus can run handlers that free the control, so the flag is tested before the
    // list opens.
    SetFocus();
    if (*alive) SetDroppedDown(true);
}

void TCustomComboBox::MouseMove(TShiftState Shift, int32_t X, int32_t Y)
{
    TWinControl::MouseMove(Shift, X, Y);
    int32_t index = ListItemAt(X, Y);
    // ListItemAt gives -1 for a closed list or a point outside it, so the highlight stays on the
    // last item when the pointer leaves. The comparison saves repainting the list on each small
    // move.
    if (index >= 0 && index != highlight_) Highlight(index);
}

void TCustomComboBox::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    TWinControl::MouseUp(Button, Shift, X, Y);
    // The button's release ends the capture the framework took for it; the open list keeps it.
    if (droppedDown_) SetMouseCapture(true);
}

void TCustomComboBox::KeyDown(uint16_t& Key, TShiftState Shift)
{
    TWinControl::KeyDown(Key, Shift);
    // In the open list the keys move the highlight and Enter chooses it; while closed they
    // select.
    int32_t last = items_.Count() - 1;
    switch (Key) {
    case VK_F4:
        SetDroppedDown(!droppedDown_);
        break;
    case VK_DOWN:
    case VK_UP:
        // Alt with an arrow opens or closes the list. Otherwise a closed box steps through the
        // items: from -1, Down gives 0 and Up gives max(-2, 0), also 0. Down on the last item is
        // turned down by UserSelect.
        if (Shift.Contains(ssAlt))
            SetDroppedDown(!droppedDown_);
        else if (droppedDown_)
            Highlight(highlight_ + (Key == VK_DOWN ? 1 : -1));
        else
            UserSelect(Key == VK_DOWN ? ItemIndex() + 1 : std::max(ItemIndex() - 1, 0));
        break;
    case VK_HOME:
    case VK_END:
        // On an empty list last is -1: Highlight clamps it to 0, and UserSelect ignores it.
        if (droppedDown_)
            Highlight(Key == VK_HOME ? 0 : last);
        else
            UserSelect(Key == VK_HOME ? 0 : last);
        break;
    case VK_RETURN:
        if (droppedDown_) ChooseFromList(highlight_);
        break;
    case VK_ESCAPE:
        SetDroppedDown(false);
        break;
    default:
        break;
    }
}

void TCustomComboBox::KeyPress(char& Key)
{
    TWinControl::KeyPress(Key);
    // Typing edits the text in the csDropDown style only. A key cleared by the inherited call is
    // skipped.
    if (Key == 0 || style_ != csDropDown) return;
    if (Key == '\b') {
        // There is no caret position here, so characters are added and removed at the end of the
        // text.
        if (!text_.empty()) text_.pop_back();
    } else if (static_cast<unsigned char>(Key) >= 32) {
        text_ += Key;
    } else {
        return;
    }
    // Typing the text of an item selects that item; any other text leaves no selection.
    itemIndex_ = items_.IndexOf(text_);
    Repaint();
    Change();
}

// ---------------------------------------------------------------------------------------

namespace {

// Between the check box's box and its caption.
constexpr int32_t kCaptionGap = 4;
// The check mark: seven columns from x = 3 of the box, each three pixels tall from these rows.
constexpr std::array<int32_t, 7> kCheckMarkTop = {5, 6, 7, 6, 5, 4, 3};
constexpr int32_t kCheckMarkLeft = 3;
constexpr int32_t kCheckMarkHeight = 3;

// Breaks a line at spaces so that each piece fits Width; a word wider than Width keeps a
// line of its own.
void WrapLine(TCanvas& c, const std::string& line, int32_t width, std::vector<std::string>& out)
{
    std::string current;
    size_t pos = 0;
    // The test includes the line's end so that an empty line still runs once and yields one empty
    // piece.
    while (pos <= line.size()) {
        size_t end = line.find(' ', pos);
        if (end == std::string::npos) end = line.size();
        std::string word = line.substr(pos, end - pos);
        // An empty current takes the next word without a joining space, so spaces at the start of
        // a line are lost.
        std::string tried = current.empty() ? word : current + ' ' + word;
        // With room for seven equally wide characters, "one two three" breaks into "one two" and
        // "three".
        if (!current.empty() && c.TextWidth(tried) > width) {
            out.push_back(current);
            current = word;
        } else {
            current = tried;
        }
        pos = end + 1;
    }
    out.push_back(current);
}

}  // namespace

TLabel::TLabel(TComponent* AOwner, const orv::TWidgetSet* WidgetSet) : TGraphicControl(AOwner, WidgetSet)
{
    SetColor(clBtnFace);
    SetParentColor(true);
    // TLabel's own SetAutoSize would also run AdjustBounds; calling the base version leaves that
    // until the start size is set below.
    TGraphicControl::SetAutoSize(true);
    SetBounds(0, 0, 65, 17);
    AdjustBounds();
}

// Color is left out of a form while ParentColor is on, because the colour then comes from the
// parent.
const TClassInfo& TLabel::StaticClassInfo()
{
    // clang-format off
    static const TClassInfo info(TClassBuilder<TLabel>("TLabel", TGraphicControl::StaticClassInfo())
        .Property("Alignment", &TLabel::Alignment, &TLabel::SetAlignment, TAlignmentNames).Default(taLeftJustify)
        .Property("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize).Default(true)
        .Property("Caption", &TLabel::Caption, &TLabel::SetCaption)
        .Color("Color", &TLabel::Color, &TLabel::SetColor).Default(clBtnFace).Stored([](const TLabel& l) { return !l.ParentColor(); })
        .Property("Enabled", &TLabel::Enabled, &TLabel::SetEnabled).Default(true)
        .Property("Font", &TLabel::Font, nullptr)
        .Property("ParentColor", &TLabel::ParentColor, &TLabel::SetParentColor).Default(true)
        .Property("ParentFont", &TLabel::ParentFont, &TLabel::SetParentFont).Default(true)
        .Property("Transparent", &TLabel::Transparent, &TLabel::SetTransparent).Default(false)
        .Property("Visible", &TLabel::Visible, &TLabel::SetVisible).Default(true)
        .Property("WordWrap", &TLabel::WordWrap, &TLabel::SetWordWrap).Default(false)
        .Event("OnClick", InheritedEvent<TLabel>(&TControl::OnClick))
        .Event("OnDblClick", InheritedEvent<TLabel>(&TControl::OnDblClick)));
    // clang-format on
    return info;
}

void TLabel::SetCaption(const std::string& Value)
{
    if (caption_ == Value) return;
    caption_ = Value;
    AdjustBounds();
    Invalidate();
}

void TLabel::SetAlignment(TAlignment Value)
{
    if (alignment_ == Value) return;
    alignment_ = Value;
    Invalidate();
}

void TLabel::SetAutoSize(bool Value)
{
    if (AutoSize() == Value) return;
    TGraphicControl::SetAutoSize(Value);
    // Fits the label when the setting is turned on. When it is turned off, AdjustBounds returns at
    // once and the present size stays.
    AdjustBounds();
}

void TLabel::SetTransparent(bool Value)
{
    if (transparent_ == Value) return;
    transparent_ = Value;
    Invalidate();
}

void TLabel::SetWordWrap(bool Value)
{
    if (wordWrap_ == Value) return;
    wordWrap_ = Value;
    AdjustBounds();
    Invalidate();
}

void TLabel::FontChanged()
{
    TGraphicControl::FontChanged();
    AdjustBounds();
    Invalidate();
}

void TLabel::Loaded()
{
    TGraphicControl::Loaded();
    // AdjustBounds does nothing while csLoading is set, so the inherited call must come first. The
    // size is then worked out once from the complete set of loaded values.
    AdjustBounds();
}

// Gives the lines as they are shown. AdjustBounds and Paint both use it, so the measured height
// and the drawn rows agree.
std::vector<std::string> TLabel::TextLines()
{
    std::vector<std::string> lines = SplitLines(caption_);
    if (!wordWrap_) return lines;
    TCanvas& c = Canvas();
    c.SetFont(*Font());
    std::vector<std::string> wrapped;
    for (const std::string& line : lines)
        WrapLine(c, line, Width(), wrapped);
    return wrapped;
}

void TLabel::AdjustBounds()
{
    if (!AutoSize() || ComponentState().Contains(csLoading)) return;
    TCanvas& c = Canvas();
    c.SetFont(*Font());
    const std::vector<std::string> lines = TextLines();
    // There is at least one line even for an empty caption, so the label keeps the height of one
    // row.
    const int32_t height = c.TextHeight("Mg") * static_cast<int32_t>(lines.size());
    // With wrapping, the width decides where lines break and therefore stays; only the height
    // follows the text.
    if (wordWrap_) {
        SetBounds(Left(), Top(), Width(), height);
        return;
    }
    int32_t width = 0;
    for (const std::string& line : lines)
        width = std::max(width, c.TextWidth(line));
    // An empty caption would give a width of 0; one space keeps the label from vanishing.
    if (caption_.empty()) width = c.TextWidth(" ");
    // A right-aligned label keeps its right edge: at left 10 and width 50, a new width of 30 moves
    // left to 30.
    const int32_t left = alignment_ == taRightJustify ? Left() + Width() - width : Left();
    SetBounds(left, Top(), width, height);
}

void TLabel::Paint()
{
    TCanvas& c = Canvas();
    if (!transparent_) c.FillRect(ClientRect());
    c.Brush().SetStyle(bsClear);
    c.Font().SetColor(Enabled() ? Font()->Color() : clGrayText);
    const int32_t lineHeight = c.TextHeight("Mg");
    const std::vector<std::string> lines = TextLines();
    for (size_t i = 0; i < lines.size(); ++i) {
        const int32_t w = c.TextWidth(lines[i]);
        // Each line is aligned by its own width: in a label 100 wide, a centred line of 40 starts
        // at 30. Text wider than the label starts at a negative x when centred or right-aligned.
        int32_t x = 0;
        if (alignment_ == taRightJustify) x = Width() - w;
        if (alignment_ == taCenter) x = (Width() - w) / 2;
        c.TextOut(x, static_cast<int32_t>(i) * lineHeight, lines[i]);
    }
}

// ---------------------------------------------------------------------------------------

TCheckBox::TCheckBox(TComponent* AOwner, const orv::TWidgetSet* WidgetSet) : TWinControl(AOwner, WidgetSet)
{
    SetTabStop(true);
    SetColor(clBtnFace);
    SetParentColor(true);
    SetBounds(0, 0, 97, 17);
}

const TClassInfo& TCheckBox::StaticClassInfo()
{
    // clang-format off
    static const TClassInfo info(TClassBuilder<TCheckBox>("TCheckBox", TWinControl::StaticClassInfo())
        .Property("AllowGrayed", &TCheckBox::AllowGrayed, &TCheckBox::SetAllowGrayed).Default(false)
        .Property("Caption", &TCheckBox::Caption, &TCheckBox::SetCaption)
        .Property("Checked", &TCheckBox::Checked, &TCheckBox::SetChecked).Default(false)
        .Color("Color", &TCheckBox::Color, &TCheckBox::SetColor).Default(clBtnFace).Stored([](const TCheckBox& b) { return !b.ParentColor(); })
        .Property("Enabled", &TCheckBox::Enabled, &TCheckBox::SetEnabled).Default(true)
        .Property("Font", &TCheckBox::Font, nullptr)
        .Property("ParentColor", &TCheckBox::ParentColor, &TCheckBox::SetParentColor).Default(true)
        .Property("ParentFont", &TCheckBox::ParentFont, &TCheckBox::SetParentFont).Default(true)
        .Property("State", &TCheckBox::State, &TCheckBox::SetState, TCheckBoxStateNames).Default(cbUnchecked)
        .Property("TabOrder", &TCheckBox::TabOrder, &TCheckBox::SetTabOrder).Default(-1)
        .Property("TabStop", &TCheckBox::TabStop, &TCheckBox::SetTabStop).Default(true)
        .Property("Visible", &TCheckBox::Visible, &TCheckBox::SetVisible).Default(true)
        .Event("OnClick", InheritedEvent<TCheckBox>(&TControl::OnClick))
        .With(PublishDragAndHelp<TCheckBox>));
    // clang-format on
    return info;
}

void TCheckBox::SetCaption(const std::string& Value)
{
    if (caption_ == Value) return;
    caption_ = Value;
    Invalidate();
}

void TCheckBox::SetState(TCheckBoxState Value)
{
    if (state_ == Value) return;
    state_ = Value;
    Invalidate();
    // Each change of state counts as a click, even one made by code, except while a form loads.
    // This must be the base class's Click: TCheckBox::Click toggles, which would come back here
    // and change the state again.
    if (!ComponentState().Contains(csLoading)) TWinControl::Click();
}

void TCheckBox::Toggle()
{
    // Goes from unchecked to checked, then to grayed if allowed, and back to unchecked. A grayed
    // box can be left even when allowGrayed_ is off.
    switch (state_) {
    case cbUnchecked:
        SetState(cbChecked);
        break;
    case cbChecked:
        SetState(allowGrayed_ ? cbGrayed : cbUnchecked);
        break;
    case cbGrayed:
        SetState(cbUnchecked);
        break;
    }
}

void TCheckBox::Click()
{
    // Only toggles; the inherited Click that follows from it is called by SetState, so one click
    // isn't reported twice.
    Toggle();
}

void TCheckBox::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    TWinControl::MouseDown(Button, Shift, X, Y);
    if (Button == mbLeft && CanFocus()) SetFocus();
}

void TCheckBox::KeyPress(char& Key)
{
    TWinControl::KeyPress(Key);
    if (Key == ' ') Toggle();
}

void TCheckBox::FontChanged()
{
    TWinControl::FontChanged();
    Invalidate();
}

void TCheckBox::Paint()
{
    TCanvas& c = Canvas();
    const int32_t top = (Height() - BoxSize) / 2;
    const TBevelColors colors = WidgetSet().SystemBevelColors();
    DrawBevelRect(c, Rect(0, top, BoxSize - 1, top + BoxSize - 1), colors.Shadow, colors.Highlight);
    // A disabled box and a grayed one share the dimmed colours. Grayed still shows the mark, as
    // only cbUnchecked leaves it out.
    const bool dimmed = state_ == cbGrayed || !Enabled();
    c.Brush().SetStyle(bsSolid);
    c.Brush().SetColor(dimmed ? clBtnFace : clWindow);
    // Fills inside the bevel, leaving its one-pixel edge untouched.
    c.FillRect(Rect(1, top + 1, BoxSize - 1, top + BoxSize - 1));
    if (state_ != cbUnchecked) {
        c.Brush().SetColor(dimmed ? clBtnShadow : clWindowText);
        // Draws the mark as seven upright strokes. The first is at x = 3 in rows 5 to 7 of the
        // box, the third is lowest in rows 7 to 9, and the last at x = 9 reaches up to row 3.
        for (size_t i = 0; i < kCheckMarkTop.size(); ++i) {
            const int32_t x = kCheckMarkLeft + static_cast<int32_t>(i);
            const int32_t y = top + kCheckMarkTop[i];
            c.FillRect(Rect(x, y, x + 1, y + kCheckMarkHeight));
        }
    }
    if (caption_.empty()) return;
    c.Brush().SetStyle(bsClear);
    c.Font().SetColor(Enabled() ? Font()->Color() : clGrayText);
    c.TextOut(BoxSize + kCaptionGap, (Height() - c.TextHeight("Mg")) / 2, caption_);
}

}  // namespace orv
