// The table editor's mouse: the header highlight and the corner cell on a left click, the
// data menu and the header menu on a right click, the name editor and the comment memo,
// and the menus' actions.
#include "orvikon/controls/vazore.h"

#include <algorithm>
#include <cmath>

#include "orvikon/foundation/math1.h"
#include "orvikon/framework/application.h"
#include "orvikon/rtl/system.h"

namespace orv {

namespace {

// Turns mouse clicks into menus, editors and header redraws. MouseDown records the clicked grid
// cell in clickCol_ and clickRow_, and the header menu, its actions and the name editor work on
// that cell later, so it must not move while they are open. Menu actions change cell states,
// values, names or decimal places and then send a change notice. Highlighting inverts pixels in
// place, so each cell switched on has to be switched off again as often.
constexpr TColor kCommentBackground = 0x808000;
constexpr TColor kCommentText = 0xFFFFFF;
// Positions in kDataMenuCaptions. They must follow if captions are inserted or moved.
constexpr int kPasteItem = 7;
constexpr int kEditItem = 8;

}  // namespace

// ---- Menus ------------------------------------------------------------------------------

void TCustomVAzoRe::BuildMenus()
{
    popupDTAction_ = &MakeOwned<TPopupMenu>(*this);
    popupDTAction_->SetName("PopupDTAction");
    static constexpr const char* kScopeNames[] = {"Range", "Column", "Row", "All"};
    static constexpr const char* kMarkPrefixes[] = {"M1It", "M2It", "U1It", "U2It"};
    // The click handlers below address items 4 to 9 by number, so the caption list needs at least
    // ten entries.
    for (size_t i = 0; i < kDataMenuCaptions.size(); ++i) {
        TMenuItem& item = popupDTAction_->Items().Add(std::string(kDataMenuCaptions[i]));
        item.SetName("DIt" + strff(static_cast<int32_t>(i) + 1, 1, 0));
        // The first four items set A, set B, clear A and clear B, each with a submenu of scopes.
        // For i = 2 the bit is mark A and set is false, so "U1It1" clears mark A in the selected
        // range.
        if (i < 4) {
            const uint8_t bit = i % 2 == 0 ? kCellMarkA : kCellMarkB;
            const bool set = i < 2;
            // The scope number is cast to TVAzoreMarkScope on the click, so kScopeNames has to
            // keep the order of that enumeration.
            for (int scope = 0; scope < 4; ++scope) {
                TMenuItem& sub = item.Add(kScopeNames[scope]);
                sub.SetName(kMarkPrefixes[i] + strff(scope + 1, 1, 0));
                // Scope, bit and set are captured by value, so each entry keeps its own after the
                // loops have moved on.
                sub.OnClick = [this, scope, bit, set](TObject*) {
                    MarkCells(static_cast<TVAzoreMarkScope>(scope), bit, set);
                };
            }
        }
    }
    TMenuItem& d = popupDTAction_->Items();
    d.Items(4)->OnClick = [this](TObject*) { UnMarkAll(); };
    d.Items(5)->OnClick = [this](TObject*) { ClearSelection(); };
    d.Items(6)->OnClick = [this](TObject*) { CopySelection(); };
    d.Items(kPasteItem)->OnClick = [this](TObject*) { PasteCopyBuffer(); };
    d.Items(kEditItem)->OnClick = [this](TObject*) { ToggleEditing(); };
    d.Items(9)->OnClick = [this](TObject*) { ExtractFromClipboard(); };
    // Runs each time the menu opens. It can enable the paste item even where the mask disabled it,
    // but does not disable it.
    popupDTAction_->OnPopup = [this](TObject*) {
        if (copyBuffer_ && copyBuffer_->ClipboardHasData) popupDTAction_->Items().Items(kPasteItem)->SetEnabled(true);
    };
    // Applied once the items exist, since it sets the state of items already in the menu.
    EnableItems(*popupDTAction_, popupDMask_);

    popupHTAction_ = &MakeOwned<TPopupMenu>(*this);
    popupHTAction_->SetName("PopupHTAction");
    for (size_t i = 0; i < kHeaderMenuCaptions.size(); ++i)
        popupHTAction_->Items()
            .Add(std::string(kHeaderMenuCaptions[i]))
            .SetName("HIt" + strff(static_cast<int32_t>(i) + 1, 1, 0));
    popupHTAction_->Items().Items(0)->OnClick = [this](TObject*) { EditIdentifier(); };
    popupHTAction_->Items().Items(1)->OnClick = [this](TObject*) { StepPrecision(); };
    EnableItems(*popupHTAction_, popupHMask_);
}

void TCustomVAzoRe::MarkCells(TVAzoreMarkScope Scope, uint8_t Bit, bool Set)
{
    // Starts from the selected range and widens it. With columns 2..3 and rows 4..5 selected in a
    // table of 10 rows, msColumn gives columns 2..3 and rows 1..10, and msAll takes both full
    // ranges.
    TGridRect d = DataSelection();
    if (Scope == msColumn || Scope == msAll) d.Top = 1, d.Bottom = nrRows_;
    if (Scope == msRow || Scope == msAll) d.Left = 1, d.Right = nrCols_;
    // Held to the table so that StateIndex gets valid cells only. A range that ends up empty marks
    // nothing.
    d.Left = std::max(d.Left, 1), d.Top = std::max(d.Top, 1);
    d.Right = std::min(d.Right, nrCols_), d.Bottom = std::min(d.Bottom, nrRows_);
    for (int32_t r = d.Top; r <= d.Bottom; ++r)
        for (int32_t c = d.Left; c <= d.Right; ++c) {
            uint8_t& s = cellStates_[StateIndex(c, r)];
            // Only the given bit changes, so the other mark and the hidden bits survive.
            s = Set ? static_cast<uint8_t>(s | Bit) : static_cast<uint8_t>(s & ~Bit);
        }
    RepaintNow();
    ChangedSetup();
}

void TCustomVAzoRe::UnMarkAll()
{
    // Clears the whole state, hidden and "NAN" bits included, whereas UnMarkAllElems keeps those.
    std::fill(cellStates_.begin(), cellStates_.end(), 0);
    RepaintNow();
    ChangedSetup();
}

void TCustomVAzoRe::ClearSelection()
{
    const TGridRect d = DataSelection();
    {
        // The scope ends before Changed is called, so the one notice for the whole range goes out
        // after it. Only values are zeroed, and the cell states stay.
        TQuietScope quiet(*this);
        for (int32_t c = d.Left; c <= d.Right; ++c)
            for (int32_t r = d.Top; r <= d.Bottom; ++r)
                data_->SetVal(c, r, 0);
    }
    Changed();
}

void TCustomVAzoRe::ToggleEditing()
{
    TGridOptions options = Options();
    if (options.Contains(goEditing))
        options.Exclude(goEditing);
    else
        options.Include(goEditing);
    // The options were changed in a copy, so they take effect only when set back.
    SetOptions(options);
    ChangedSetup();
}

// Resets contents but not dimensions: names return to their numbered defaults and each column to 3
// decimal places.
void TCustomVAzoRe::Clear()
{
    for (int32_t c = 1; c <= nrCols_; ++c)
        colNames_[static_cast<size_t>(c - 1)] = "C-" + strff(c, 1, 0);
    for (int32_t r = 1; r <= nrRows_; ++r)
        rowNames_[static_cast<size_t>(r - 1)] = "R-" + strff(r, 1, 0);
    std::fill(decPlaces_.begin(), decPlaces_.end(), 3);
    std::fill(cellStates_.begin(), cellStates_.end(), 0);
    std::fill(rowAttribs_.begin(), rowAttribs_.end(), 0);
    std::fill(colAttribs_.begin(), colAttribs_.end(), 0);
    comment_.clear();
    // Filled last, so that whatever reacts to the matrix changing finds names, states and comment
    // already reset.
    data_->Fill(0);
}

// ---- Highlight --------------------------------------------------------------------------

bool TCustomVAzoRe::CellHighlighted(int32_t ACol, int32_t ARow) const
{
    return std::any_of(highlights_.begin(), highlights_.end(), [&](const THighlight& h) {
        return h.Cell == TGridCoord{ACol, ARow};
    });
}

// Inverting the same rectangle twice restores it, and the highlight code relies on this. An empty
// rectangle is left out, and the pen returns to copy mode so that later drawing is not inverted.
void TCustomVAzoRe::InvertRect(const TRect& R)
{
    if (R.Right <= R.Left || R.Bottom <= R.Top) return;
    TCanvas& c = Canvas();
    c.Pen().SetMode(pmNot);
    c.Rectangle(R.Left, R.Top, R.Right + 1, R.Bottom + 1);
    c.Pen().SetMode(pmCopy);
}

// Counts the requests for each cell, so nested users do not cancel each other. Two calls with On
// set invert once and leave a count of 2, the first call without it lowers that to 1, and the
// second removes the entry and inverts back.
void TCustomVAzoRe::HighlightCell(int32_t ACol, int32_t ARow, bool On)
{
    const auto at = std::find_if(highlights_.begin(), highlights_.end(), [&](const THighlight& h) {
        return h.Cell == TGridCoord{ACol, ARow};
    });
    if (On && at != highlights_.end()) {
        ++at->Count;
        return;
    }
    if (On) {
        highlights_.push_back({{ACol, ARow}, 1});
    } else {
        // Switching off a cell that is not highlighted must do nothing, or it would come out
        // inverted.
        if (at == highlights_.end()) return;
        if (--at->Count > 0) return;
        highlights_.erase(at);
    }
    InvertRect(CellRect(ACol, ARow));
}

// Meant for cells that have just been drawn afresh. On cells still showing inverted it would
// remove the highlight. The count does not matter here, as each entry is inverted once.
void TCustomVAzoRe::PaintHighlights()
{
    for (const THighlight& h : highlights_)
        InvertRect(CellRect(h.Cell.X, h.Cell.Y));
}

void TCustomVAzoRe::DrawCellNow(int32_t ACol, int32_t ARow, TRect ARect)
{
    TCanvas& c = Canvas();
    // Drawing outside a normal paint, the canvas may carry any font and brush, so both are set
    // first. The fresh drawing wipes an inversion, which is put back at the end.
    c.Font().Assign(*Font());
    c.Brush().SetColor(FixedColor());
    DrawCell(ACol, ARow, ARect, TGridDrawState{gdFixed});
    if (CellHighlighted(ACol, ARow)) InvertRect(CellRect(ACol, ARow));
}

// Redraws the fixed cells that belong to one grid cell: the column's name and the row's name, plus
// their attribute cells where these are shown.
void TCustomVAzoRe::RedrawHeaderCells(int32_t ACol, int32_t ARow)
{
    const auto draw = [this](int32_t c, int32_t r) {
        TRect rect = CellRect(c, r);
        rect.Bottom -= 2;
        DrawCellNow(c, r, rect);
    };
    draw(ACol, 0);
    if (colAttRows_ > 0) draw(ACol, 1);
    draw(0, ARow);
    if (rowAttCols_ > 0) draw(1, ARow);
}

// ---- Mouse ------------------------------------------------------------------------------

void TCustomVAzoRe::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    // The inherited MouseDown can run handlers that destroy the table. The flag is held through a
    // shared pointer and can still be read then, and no member may be touched once it is false.
    std::shared_ptr<const bool> alive = AliveFlag();
    if (commentEditActive_) {
        TCustomDrawGrid::MouseDown(Button, Shift, X, Y);
        if (!*alive) return;
        const TGridCoord cell = MouseCoord(X, Y);
        clickCol_ = cell.X;
        clickRow_ = cell.Y;
        // A click on the corner cell closes the memo as Escape does, so the edited text is
        // dropped. The key goes through a variable because the handler takes it by reference and
        // zeroes it.
        if (cell == TGridCoord{0, 0}) {
            char escape = 27;
            CommentMemoKeyPress(escape);
        }
        return;
    }
    // While the name editor is open clicks are dropped before the clicked cell is recorded,
    // because NameEditKeyPress writes to that cell.
    if (nameEditActive_) return;
    TCustomDrawGrid::MouseDown(Button, Shift, X, Y);
    if (!*alive || X <= 0 || Y <= 0 || X >= GridWidth() || Y >= GridHeight()) return;
    const TGridCoord cell = MouseCoord(X, Y);
    if (cell.X < 0 || cell.Y < 0) return;
    clickCol_ = cell.X;
    clickRow_ = cell.Y;
    // With the attribute column shown rowAttCols_ is 1, so grid columns 0 and 1 are headers and 2
    // is the first data column.
    const bool dataCol = clickCol_ > rowAttCols_, dataRow = clickRow_ > colAttRows_;
    if (dataCol && dataRow) {
        // A menu assigned to the table itself takes the place of the built-in one.
        if (Button == mbRight && !PopupMenu()) {
            popupDTAction_->Items().Items(kEditItem)->SetCaption(Options().Contains(goEditing) ? "Disable Editing"
                                                                                               : "Enable Editing");
            const TPoint at = ClientToScreen(Point(X + 10, Y - 20));
            (void)popupDTAction_->Popup(at.X, at.Y);
        } else if (Button == mbLeft) {
            // DrawCell colours headers by the current selection, so the headers of the former cell
            // are redrawn as well as those of the new one.
            RedrawHeaderCells(highCol_, highRow_);
            highCol_ = clickCol_;
            highRow_ = clickRow_;
            RedrawHeaderCells(highCol_, highRow_);
            DrawCornerCell();
        }
    } else if (Button == mbRight) {
        // Only the outermost corner opens the comment. The other cells where fixed columns and
        // rows cross have no menu.
        if (clickCol_ == 0 && clickRow_ == 0)
            OpenCommentMemo();
        else if ((dataCol || dataRow) && !PopupMenu())
            OpenHeaderMenu();
    }
}

bool TCustomVAzoRe::HeaderMenuOverClickCell(bool RunAction)
{
    // Copied, because an action run from the menu may change the clicked cell, and the highlight
    // must be taken off the same cell it was put on.
    const int32_t col = clickCol_, row = clickRow_;
    HighlightCell(col, row, true);
    const TRect r = CellRect(col, row);
    const TPoint at = ClientToScreen(Point(r.Left + 20, r.Top + 20));
    std::shared_ptr<const bool> alive = AliveFlag();
    (void)popupHTAction_->Popup(at.X, at.Y);
    // The chosen action runs now, while the cell shows inverted.
    if (RunAction) Application().ProcessMessages();
    // False tells the caller that the table is gone and no member may be used any more.
    if (!*alive) return false;
    HighlightCell(col, row, false);
    return true;
}

void TCustomVAzoRe::OpenHeaderMenu()
{
    TMenuItem& items = popupHTAction_->Items();
    items.Items(0)->SetEnabled(true);
    // Decimal places belong to columns, so this item is off over a row header. Both items are set
    // at each opening, whatever the mask says.
    items.Items(1)->SetEnabled(clickCol_ > rowAttCols_);
    (void)HeaderMenuOverClickCell(true);
}

void TCustomVAzoRe::StepPrecision()
{
    const int32_t c = clickCol_ - rowAttCols_;
    int32_t d = GetDecPlaces(c) - 1;
    // Each step takes one place away, and after -1 the count wraps to 8: 1, 0, -1, 8, 7.
    if (d < -1) d = 8;
    SetDecPlaces(c, d);
    // Open again, so that the next step needs no other click.
    if (HeaderMenuOverClickCell(false)) ChangedSetup();
}

// ---- Name editor and comment memo -------------------------------------------------------

namespace {

// A hidden editor on the table, made at its first use; none in design mode.
template <class TEditor, class THandler>
TEditor* EditorOn(TCustomVAzoRe& Table, TEditor*& Slot, THandler KeyHandler)
{
    // Returns null when no editor exists in design mode, so callers must test the result.
    if (!Slot && !Table.ComponentState().Contains(csDesigning)) {
        Slot = &MakeOwned<TEditor>(Table, Table.BoundWidgetSet());
        Slot->SetVisible(false);
        Slot->SetParent(&Table);
        Slot->OnKeyPress = [KeyHandler](TObject*, char& Key) { KeyHandler(Key); };
    }
    return Slot;
}

// Enter and Escape close an editor (Commit: it was Enter) and are used up; other keys
// are the editor's.
bool ClosedByKey(char& Key, TCustomEdit& Editor, bool& Active, bool& Commit)
{
    if (Key != '\r' && Key != 27) return false;
    // Read before the key is zeroed in the next step. Clearing the active flag further down lets
    // MouseDown handle clicks normally again.
    Commit = Key == '\r';
    Key = 0;
    Editor.Hide();
    Active = false;
    return true;
}

}  // namespace

TEdit* TCustomVAzoRe::NameEditor()
{
    return EditorOn(*this, nameEdit_, [this](char& Key) { NameEditKeyPress(Key); });
}

TMemo* TCustomVAzoRe::CommentEditor()
{
    return EditorOn(*this, commentMemo_, [this](char& Key) { CommentMemoKeyPress(Key); });
}

void TCustomVAzoRe::EditIdentifier()
{
    // Cells where fixed columns and rows cross have neither a name nor an attribute to edit.
    if (clickCol_ <= rowAttCols_ && clickRow_ <= colAttRows_) return;
    TEdit* edit = NameEditor();
    if (!edit) return;
    // Stays on until NameEditKeyPress switches it off for the same clicked cell.
    HighlightCell(clickCol_, clickRow_, true);
    const TRect r = CellRect(clickCol_, clickRow_);
    edit->SetLeft(r.Left + 30);
    edit->SetTop(r.Bottom + 5);
    const int32_t c = clickCol_ - rowAttCols_, row = clickRow_ - colAttRows_;
    // One edit field serves four cases: a column's name in grid row 0 or else its attribute, and a
    // row's name in grid column 0 or else its attribute. With the attribute column shown, a click
    // on grid column 5 edits data column 4.
    if (clickCol_ > rowAttCols_)
        edit->SetText(clickRow_ == 0 ? GetColName(c) : strff(GetColAttrib(c), 1, 0));
    else
        edit->SetText(clickCol_ == 0 ? GetRowName(row) : strff(GetRowAttrib(row), 1, 0));
    edit->Show();
    edit->SetFocus();
    nameEditActive_ = true;
}

void TCustomVAzoRe::NameEditKeyPress(char& Key)
{
    bool commit = false;
    // Other keys leave the editor open. Escape closes it and removes the highlight but stores
    // nothing.
    if (!ClosedByKey(Key, *nameEdit_, nameEditActive_, commit)) return;
    HighlightCell(clickCol_, clickRow_, false);
    if (!commit) return;
    const std::string text = nameEdit_->Text();
    const int32_t c = clickCol_ - rowAttCols_, r = clickRow_ - colAttRows_;
    const bool column = clickCol_ > rowAttCols_;
    if (column ? clickRow_ == 0 : clickCol_ == 0) {
        if (column)
            SetColName(c, text);
        else
            SetRowName(r, text);
        return;
    }
    long double v = 0;
    // The comparison is negated so that a NaN is refused too. The bound keeps the conversion to an
    // integer within range, and refused text leaves the attribute as it was.
    if (!TextToExtended(text, v) || !(std::fabs(v) < 2147483648.0L)) return;
    // Rounds, then keeps the low 8 bits: 2.6 gives 3, 300 gives 44 and -1 gives 255.
    const auto attrib = static_cast<uint8_t>(static_cast<int64_t>(std::nearbyint(v)) & 0xFF);
    if (column)
        SetColAttrib(c, attrib);
    else
        SetRowAttrib(r, attrib);
    Changed();
}

void TCustomVAzoRe::OpenCommentMemo()
{
    TMemo* memo = CommentEditor();
    if (!memo) return;
    // Set before the corner is drawn, as DrawCell picks the "Comment:" text by this flag.
    commentEditActive_ = true;
    DrawCornerCell();
    const int32_t namesWidth = ColWidths(0);
    memo->SetBounds(namesWidth, 0, Width() - namesWidth - 20, 80);
    memo->SetText(comment_);
    memo->SetColor(kCommentBackground);
    memo->Font()->SetColor(kCommentText);
    memo->Show();
    memo->SetFocus();
}

void TCustomVAzoRe::CommentMemoKeyPress(char& Key)
{
    bool commit = false;
    if (!ClosedByKey(Key, *commentMemo_, commentEditActive_, commit)) return;
    if (commit) {
        comment_ = commentMemo_->Text();
        Changed();
    }
    // ClosedByKey has already cleared the flag, so the corner goes back to showing the current
    // cell after Enter and Escape alike.
    DrawCornerCell();
}

}  // namespace orv
