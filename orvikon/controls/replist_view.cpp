// TCustomReportListView: drawing, widths, selection, sorting and input.
#include "orvikon/controls/replist.h"

#include <algorithm>

#include "orvikon/framework/canvas.h"
#include "orvikon/framework/guards.h"
#include "orvikon/framework/screen.h"
#include "orvikon/rtl/stringlist.h"
#include "orvikon/rtl/system.h"

namespace orv {

namespace {

// The high bit of a row's or column's attribute byte marks it as selected; SetBit leaves the other
// seven bits as they are.
constexpr uint8_t kSelected = 0x80;
// Pixels on each side of a header cell's edges that belong to the column border: a press there
// does not sort, a double-click there fits a width.
constexpr int32_t kBorderZone = 4;
// The box is drawn from 4 to 15 pixels right of the cell's edge, so a click zone of 18 covers it
// with a small margin.
constexpr int32_t kCheckBoxZone = 18;
// Header pixels kept free for the sort triangle. DrawCell subtracts them and AutoColWidth adds
// them, so a fitted header is not cut.
constexpr int32_t kTriangleRoom = 13;
constexpr TColor kTriangleLight = 0xFFFFFF;
constexpr TColor kTriangleGrey = 0x808080;

bool IsNavigationKey(uint16_t Key)
{
    // Virtual key codes 33 to 40 are Page Up, Page Down, End, Home and the four arrows.
    return Key >= 33 && Key <= 40;
}

}  // namespace

// ---- drawing --------------------------------------------------------------------------

int32_t TCustomReportListView::MeasureText(const std::string& Text)
{
    return Canvas().TextWidth(Text);
}

std::string TCustomReportListView::FitText(const std::string& Text, int32_t Avail)
{
    const int32_t w = MeasureText(Text);
    // A width of zero or less leaves here too, as the division below needs a positive w.
    if (Avail >= w || w <= 0) return Text;
    // The cut is estimated from the average character width, less three characters for the dots,
    // and is not measured again. With 20 characters of 100 pixels and Avail 50 it gives 20 * 50 /
    // 100 - 3 = 7 characters plus the dots. At least one character stays, even when Avail is
    // negative.
    const auto n =
        std::max<int64_t>(Round(static_cast<long double>(Text.size()) * Avail / static_cast<long double>(w) - 3), 1);
    return Text.substr(0, std::min(static_cast<size_t>(n), Text.size())) + "...";
}

void TCustomReportListView::DrawCell(int32_t ACol, int32_t ARow, const TRect& ARect, TGridDrawState AState)
{
    TCanvas& cv = Canvas();
    const TRect textRect = Rect(ARect.Left + 3, ARect.Top + 2, ARect.Right - 3, ARect.Bottom);
    // Grid column 0 is table column 1. Rows need no shift, because the header takes grid row 0.
    const int32_t c = ACol + 1;
    if (ARow == 0) {
        const int32_t room = c == sortCol_ ? kTriangleRoom : 0;
        // The 6 pixels are the inset of 3 on both sides of textRect.
        std::string s = FitText(GetColName(c), ColWidths(ACol) - 6 - room);
        const int32_t w = MeasureText(s);
        cv.TextRect(textRect, ARect.Left + 3, ARect.Top + 2, s);
        if (c == sortCol_) {
            // The triangle's centre follows the text by 9 pixels but stays 9 short of the column's
            // width. With w = 40, a column of 100 gives 49 and a column of 50 gives 41.
            const int32_t x = std::min(w + 9, ColWidths(ACol) - 9);
            const int32_t h = (ARect.Bottom - (ARect.Top + 2)) / 2;
            const int32_t X = ARect.Left + 3 + x;
            const int32_t Y = ARect.Top + 2 + h;
            cv.Pen().SetWidth(1);
            // Ascending order draws the tip at the top, descending order at the bottom.
            if (sortAscending_) {
                cv.Pen().SetColor(kTriangleGrey);
                cv.MoveTo(X - 4, Y + 3);
                cv.LineTo(X, Y - 3);
                cv.Pen().SetColor(kTriangleLight);
                cv.LineTo(X + 4, Y + 3);
                cv.LineTo(X - 4, Y + 3);
            } else {
                cv.Pen().SetColor(kTriangleLight);
                cv.MoveTo(X + 4, Y - 3);
                cv.LineTo(X, Y + 3);
                cv.Pen().SetColor(kTriangleGrey);
                cv.LineTo(X - 4, Y - 3);
                cv.LineTo(X + 4, Y - 3);
            }
        }
        TCustomDrawGrid::DrawCell(ACol, ARow, textRect, AState);
        return;
    }
    if (nrRows_ > 0) {
        std::string s = cells_->GetString(c, ARow);
        const bool checkCol = GetCheckedCol(c);
        // The state comes from the stored text, also in a password column.
        const bool checked = checkCol && !s.empty() && s[0] != ' ';
        // The mask has a fixed length, so it does not show how long the password is. In a
        // check-box column the leading blank takes the place of the flag that is erased before
        // drawing.
        if (GetColumnIsPwd(c)) s = checkCol ? std::string(" ******") : std::string("******");
        TColor font = colorText_;
        TColor back = colorBkgdNormal_;
        // Bands are rowColPattern_ rows high and start shaded: with 2, rows 1 and 2 are shaded, 3
        // and 4 normal, 5 and 6 shaded. Zero or less turns banding off, and testing it first
        // avoids a division by zero.
        if (rowColPattern_ > 0 && ((ARow - 1) / rowColPattern_) % 2 == 0) back = colorBkgdShaded_;
        const bool colSel = GetColSelect(c);
        const bool rowSel = (cells_->GetRowAttrib(ARow) & kSelected) != 0;
        // A cell where a selected row and a selected column cross has colours of its own, so this
        // case must come before the single ones.
        if (colSel && rowSel) {
            back = colorSelBoth_;
            font = colorSelBothText_;
        } else if (colSel) {
            back = colorSelCol_;
            font = colorSelColText_;
        } else if (rowSel) {
            back = colorSelRow_;
            font = colorSelRowText_;
        }
        // Taken before the highlight and the disabled state replace the font colour, so the tick
        // keeps the colour of the normal or selected text.
        const TColor mark = font;
        // The highlight overrides both banding and selection.
        if (ARow == highLightRow_ || c == highLightColumn_) {
            back = colorHigh_;
            font = colorHighText_;
            if (highLightBold_) cv.Font().SetStyle(TFontStyles{fsBold});
        }
        // A disabled list changes only the text colour; the background still shows selection and
        // highlight.
        if (!Enabled()) font = inactiveColor_;
        s = FitText(s, ColWidths(ACol) - 6);
        cv.Pen().SetWidth(1);
        cv.Pen().SetColor(back);
        cv.Brush().SetStyle(bsSolid);
        cv.Brush().SetColor(back);
        // No grid lines between data cells: the fill covers their places.
        cv.Rectangle(ARect.Left, ARect.Top, ARect.Right + 1, ARect.Bottom + 1);
        cv.Font().SetColor(font);
        if (checkCol) {
            // The first character is the check flag, already read into checked, and is not part of
            // the visible text.
            if (!s.empty()) s.erase(0, 1);
            cv.TextRect(textRect, ARect.Left + 19, ARect.Top + 1, s);
            cv.Pen().SetColor(boxShadowColor_);
            cv.Rectangle(ARect.Left + 4, ARect.Top + 4, ARect.Left + 15, ARect.Top + 15);
            cv.Pen().SetColor(mark);
            if (checked) {
                // Each arm of the tick is three parallel strokes one pixel apart, which makes it
                // thick with a pen of width 1.
                for (int32_t i = 0; i < 3; ++i) {
                    cv.MoveTo(ARect.Left + 6, ARect.Top + 8 + i);
                    cv.LineTo(ARect.Left + 9, ARect.Top + 11 + i);
                }
                for (int32_t i = 0; i < 3; ++i) {
                    cv.MoveTo(ARect.Left + 8, ARect.Top + 10 + i);
                    cv.LineTo(ARect.Left + 13, ARect.Top + 5 + i);
                }
            }
        } else {
            cv.TextRect(textRect, ARect.Left + 3, ARect.Top + 1, s);
        }
    }
    TCustomDrawGrid::DrawCell(ACol, ARow, textRect, AState);
}

void TCustomReportListView::Paint()
{
    if (suppressPaint_) return;
    TCustomDrawGrid::Paint();
    // Zero means no line; a row scrolled above the top row has no visible place for one. Negative
    // values end here as well.
    if (interRow_ == 0 || interRow_ < TopRow()) return;
    // The real top of the row: the header may be higher than the data rows. Rows past the
    // last one (the end of the list) follow it at the default height.
    const int32_t row = std::min(interRow_, RowCount() - 1);
    const TRect cell = CellRect(LeftCol(), row);
    // An empty rectangle means that the row is not in view.
    if (cell.Bottom <= cell.Top) return;
    int64_t top = cell.Top;
    if (interRow_ > row) {
        // The gap after each row: the lines between rows are drawn (fixed or data) or none.
        const bool lines = Options().Contains(goFixedHorzLine) || Options().Contains(goHorzLine);
        const int64_t gap = lines ? GridLineWidth() : 0;
        // Past the last row the position is computed. With last row 5, height 20 and gap 1,
        // indicator 6 lies 1 pixel below the bottom of row 5 and indicator 8 lies 1 + 2 * 21 = 43
        // below. The 64-bit sum keeps a large indicator from overflowing before the height test.
        top = cell.Bottom + gap + int64_t{interRow_ - row - 1} * (DefaultRowHeight() + gap);
    }
    if (top >= Height()) return;
    const auto y = static_cast<int32_t>(top) + 1;
    TCanvas& cv = Canvas();
    // The line spans the whole control, so a clip rectangle left from drawing the cells must not
    // cut it.
    cv.ResetClipRect();
    cv.Pen().SetColor(interRowColor_);
    cv.Pen().SetWidth(interRowWidth_);
    cv.MoveTo(0, y);
    cv.LineTo(Width(), y);
}

void TCustomReportListView::SetInterRowIndi(int32_t Row)
{
    if (Row == interRow_) return;
    // Row is stored unchecked, since Paint copes with values outside the list.
    interRow_ = Row;
    Invalidate();
}

// ---- widths and heights ---------------------------------------------------------------

void TCustomReportListView::SetColWidths(int32_t Col, int32_t Width)
{
    // A column out of range changes no width, yet ChangedSetup still runs.
    if (Col >= 1 && Col <= nrCols_) TCustomGrid::SetColWidths(Col - 1, Width);
    ChangedSetup();
}

void TCustomReportListView::ExpandColWidth(int32_t Col)
{
    if (Col >= 1 && Col <= nrCols_) {
        int32_t others = 0;
        for (int32_t c = 1; c <= nrCols_; ++c)
            if (c != Col) others += GetColWidths(c);
        // The column gets what the others leave of the control's width, less 8 pixels, but at
        // least 16. With a width of 300, others of 200 give 92 and others of 290 give 16.
        TCustomGrid::SetColWidths(Col - 1, std::max(Width() - others - 8, 16));
    }
    ChangedSetup();
}

void TCustomReportListView::AutoColWidth(int32_t Col, bool IncludeHeader, int32_t Extra)
{
    int32_t w = 0;
    if (Col >= 1 && Col <= nrCols_) {
        // Measured with the control's font, whatever the canvas held last.
        Canvas().SetFont(*Font());
        // Extra room for the box; the stored text measured below already includes the flag
        // character.
        const int32_t box = GetCheckedCol(Col) ? 12 : 0;
        for (int32_t r = 1; r <= nrRows_; ++r)
            w = std::max(w, MeasureText(cells_->GetString(Col, r)) + box);
        if (IncludeHeader) w = std::max(w, MeasureText(GetColName(Col)) + (Col == sortCol_ ? kTriangleRoom : 0));
    }
    // The 6 pixels match the inset that DrawCell subtracts before fitting, so the widest text is
    // shown whole when Extra is 0. SetColWidths checks the column again and reports the change.
    SetColWidths(Col, std::max(w + 6 + Extra, 4));
}

void TCustomReportListView::SetDefColWidth(int32_t Width)
{
    SetDefaultColWidth(Width);
    Invalidate();
    ChangedSetup();
}

void TCustomReportListView::SetDefRowHeight(int32_t Height)
{
    SetDefaultRowHeight(Height);
    Canvas().SetFont(*Font());
    // The header's height follows the font, not Height. It is set after the default so that it is
    // the value that stays.
    SetRowHeights(0, Canvas().TextHeight("gM") + 4);
    Invalidate();
    ChangedSetup();
}

void TCustomReportListView::SetLeftCol(int32_t Value)
{
    // Value is a grid index. The clamp needs at least one column, or its bounds would cross.
    TCustomGrid::SetLeftCol(std::clamp(Value, 0, nrCols_ - 1));
}

void TCustomReportListView::SetTopRow(int32_t Value)
{
    // Grid row 0 is the fixed header, so scrolling starts at 1. The inner maximum keeps the bounds
    // in order for an empty list.
    TCustomGrid::SetTopRow(std::clamp(Value, 1, std::max(nrRows_, 1)));
}

void TCustomReportListView::MouseMove(TShiftState Shift, int32_t X, int32_t Y)
{
    TCustomDrawGrid::MouseMove(Shift, X, Y);
    // DblClick receives no coordinates, so the last position is kept for it.
    lastMouse_ = {X, Y};
}

void TCustomReportListView::DblClick()
{
    const int32_t X = lastMouse_.X;
    const int32_t Y = lastMouse_.Y;
    if (Y >= GridHeight()) return;
    const TGridCoord cell = MouseCoord(X, Y);
    if (cell.Y != 0) {
        TCustomDrawGrid::DblClick();
        return;
    }
    const TRect r = CellRect(cell.X, cell.Y);
    // Only a double-click near a column border fits a width; the middle of a header cell does
    // nothing.
    if (X - r.Left > kBorderZone && r.Right - X > kBorderZone) return;
    int32_t c = cell.X + 1;
    // Near the left edge the border belongs to the column before. If column 2 spans 80 to 160, a
    // double-click at 82 fits column 1 and one at 158 fits column 2.
    if (X < (r.Left + r.Right) / 2) --c;
    // Columns of zero width are passed over, so the border acts on the nearest visible column to
    // the left.
    while (GetColWidths(c) <= 0 && c > 1)
        --c;
    AutoColWidth(c, true, 0);
}

// ---- selection ------------------------------------------------------------------------

void TCustomReportListView::SetBit(bool Row, int32_t Index, bool State)
{
    // Index is not checked here; callers pass a row or column inside the table.
    const uint8_t old = Row ? cells_->GetRowAttrib(Index) : cells_->GetColAttrib(Index);
    const auto value = static_cast<uint8_t>(State ? (old | kSelected) : (old & ~kSelected));
    if (Row)
        cells_->SetRowAttrib(Index, value);
    else
        cells_->SetColAttrib(Index, value);
}

void TCustomReportListView::ClearRowBits()
{
    // Only the bits change; telling listeners is left to the caller.
    for (int32_t r = 1; r <= nrRows_; ++r)
        SetBit(true, r, false);
}

void TCustomReportListView::SetRowSelectMode(int32_t Mode)
{
    rowSelectMode_ = std::clamp(Mode, 0, 2);
    // Several selected rows are valid in mode 2, so the selection is kept. The other modes start
    // with no row marked.
    if (rowSelectMode_ == 2) return;
    {
        TPaintPause pause(*this);
        ClearRowBits();
        // A selection beyond the last column and row lies on no data cell, so the grid has none to
        // show as selected.
        if (rowSelectMode_ == 0) SetSelection({nrCols_ + 1, nrRows_ + 1, nrCols_ + 1, nrRows_ + 1});
    }
    ChangedSelection();
}

bool TCustomReportListView::GetRowSelect(int32_t Row) const
{
    return Row >= 1 && Row <= nrRows_ && (cells_->GetRowAttrib(Row) & kSelected) != 0;
}

void TCustomReportListView::SetRowSelect(int32_t Row, bool State)
{
    if (Row < 1 || Row > nrRows_) return;
    // The mode is not consulted: in mode 1, two calls for different rows mark both until a click
    // or navigation key marks a single one.
    SetBit(true, Row, State);
    ChangedSelection();
    Invalidate();
}

bool TCustomReportListView::GetColSelect(int32_t Col) const
{
    return Col >= 1 && Col <= nrCols_ && (cells_->GetColAttrib(Col) & kSelected) != 0;
}

void TCustomReportListView::SetColSelect(int32_t Col, bool State)
{
    if (Col < 1 || Col > nrCols_) return;
    SetBit(false, Col, State);
    ChangedSelection();
    Invalidate();
}

void TCustomReportListView::SetAllRows(bool State)
{
    {
        // The inner scope ends the pause before ChangedSelection, so listeners run with the paint
        // flag restored.
        TPaintPause pause(*this);
        for (int32_t r = 1; r <= nrRows_; ++r)
            SetBit(true, r, State);
    }
    ChangedSelection();
}

void TCustomReportListView::SetAllColumns(bool State)
{
    {
        TPaintPause pause(*this);
        for (int32_t c = 1; c <= nrCols_; ++c)
            SetBit(false, c, State);
    }
    ChangedSelection();
}

int32_t TCustomReportListView::FirstSelectedRow() const
{
    for (int32_t r = 1; r <= std::max(nrRows_, 1); ++r)
        if ((cells_->GetRowAttrib(r) & kSelected) != 0) return r;
    // Rows count from 1, so 0 can stand for no selection.
    return 0;
}

int32_t TCustomReportListView::FirstSelectedColumn() const
{
    for (int32_t c = 1; c <= nrCols_; ++c)
        if (GetColSelect(c)) return c;
    return 0;
}

int32_t TCustomReportListView::NumSelectedRows() const
{
    int32_t n = 0;
    // The count is not cached; each call walks through the rows.
    for (int32_t r = 1; r <= nrRows_; ++r)
        n += GetRowSelect(r) ? 1 : 0;
    return n;
}

int32_t TCustomReportListView::NumSelectedColumns() const
{
    int32_t n = 0;
    for (int32_t c = 1; c <= nrCols_; ++c)
        n += GetColSelect(c) ? 1 : 0;
    return n;
}

// ---- sorting --------------------------------------------------------------------------

void TCustomReportListView::Sort(int32_t Col, bool Ascending)
{
    // Stored even when there are too few rows to sort, as the header draws its triangle from these
    // two fields.
    sortCol_ = Col;
    sortAscending_ = Ascending;
    const int32_t n = cells_->NrRows();
    if (n >= 2) {
        // A stable sort of the shown order by lower-cased keys: rows with equal texts keep
        // their order, so sorting by one column and then another nests the two.
        std::vector<std::string> keys(static_cast<size_t>(n) + 1);
        // order is indexed by shown position from 0, keys by stored row number from 1. Stored rows
        // "b", "A", "a" give the keys "b", "a", "a", and sorting ascending from the stored order
        // shows rows 2, 3, 1.
        std::vector<int32_t> order(static_cast<size_t>(n));
        for (int32_t r = 1; r <= n; ++r) {
            const int32_t stored = cells_->GetSortOrder(r);
            order[static_cast<size_t>(r - 1)] = stored;
            keys[static_cast<size_t>(stored)] = LowerCase(cells_->GetString(Col, r));
        }
        auto key = [&keys](int32_t s) -> const std::string& { return keys[static_cast<size_t>(s)]; };
        // Descending swaps the operands instead of reversing the result, so equal texts keep their
        // order here too: "b", "A", "a" stay 1, 2, 3, where a reversal would give 1, 3, 2.
        if (Ascending)
            std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return key(a) < key(b); });
        else
            std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return key(b) < key(a); });
        // Written only after all keys are read, because GetString looks rows up through this same
        // order.
        for (int32_t r = 1; r <= n; ++r)
            cells_->SetSortOrder(r, order[static_cast<size_t>(r - 1)]);
    }
    StringsHasChanged();
}

void TCustomReportListView::UnSort()
{
    sortCol_ = -1;
    cells_->UnSort();
    Invalidate();
}

// ---- mouse and keys -------------------------------------------------------------------

void TCustomReportListView::HeaderClick(int32_t Col)
{
    // Shows the hourglass while sorting and puts the former cursor back when the method ends, also
    // on an exception.
    TPropertyRollback<&TScreen::Cursor, &TScreen::SetCursor> cursor(Screen(), crHourGlass);
    const int32_t top = Selection().Top;
    // The selected row is remembered by its stored number, which sorting does not change. Without
    // a selected data row, -1 matches nothing and the selection stays where it is.
    const int32_t key = top >= 1 && top <= nrRows_ ? cells_->GetSortOrder(top) : -1;
    // One direction serves all columns and flips on every header click, even when the click goes
    // to another column.
    headerDirection_ = !headerDirection_;
    Sort(Col + 1, headerDirection_);
    TGridRect sel = Selection();
    for (int32_t r = 1; r <= nrRows_; ++r) {
        if (cells_->GetSortOrder(r) != key) continue;
        sel.Top = sel.Bottom = r;
        break;
    }
    SetSelection(sel);
}

void TCustomReportListView::DataClick(int32_t Col, int32_t Row, TShiftState Shift, int32_t X, const TRect& Cell)
{
    // Lasts to the end of the method, so the change handlers called below also run with painting
    // suppressed.
    TPaintPause pause(*this);
    TGridOptions options = Options();
    // The grid has a single editing option for all cells, so it is switched to suit the clicked
    // column.
    if (GetColumnEditable(Col + 1))
        options.Include(goEditing);
    else
        options.Exclude(goEditing);
    SetOptions(options);
    // With the cell's left edge at 100, a click at 117 toggles the box and one at 118 does not.
    if (GetCheckedCol(Col + 1) && X - Cell.Left < kCheckBoxZone) {
        std::string s = cells_->GetString(Col + 1, Row);
        const bool checked = !s.empty() && s[0] != ' ';
        // An empty cell has no flag yet and becomes "X". Otherwise only the first character is
        // replaced, so " alpha" becomes "Xalpha".
        if (s.empty())
            s = "X";
        else
            s[0] = checked ? ' ' : 'X';
        cells_->SetString(Col + 1, Row, s);
        CheckStateHasChanged(!checked, Col + 1, Row);
    }
    // MouseDown has called the grid first, so this is the selection after the click was handled.
    const int32_t row = Selection().Top;
    if (rowSelectMode_ == 1) {
        for (int32_t r = 1; r <= nrRows_; ++r)
            SetBit(true, r, r == row);
        ChangedSelection();
    } else if (rowSelectMode_ == 2) {
        if (Shift.Contains(ssShift)) {
            // A Shift click leaves the anchor alone: with anchor 3, a click on 6 marks 3 to 6, and
            // a second one on 2 marks 2 to 3 and clears the rest.
            const int32_t lo = std::min(anchorRow_, row);
            const int32_t hi = std::max(anchorRow_, row);
            for (int32_t r = 1; r <= nrRows_; ++r)
                SetBit(true, r, r >= lo && r <= hi);
        } else {
            // Plain and Ctrl clicks set the anchor from which a later Shift click extends.
            anchorRow_ = row;
            if (Shift.Contains(ssCtrl)) {
                SetBit(true, row, !GetRowSelect(row));
            } else {
                for (int32_t r = 1; r <= nrRows_; ++r)
                    SetBit(true, r, r == row);
            }
        }
        ChangedSelection();
    }
}

void TCustomReportListView::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    // A handler run by the grid's MouseDown may destroy the list. This copy outlives it and is
    // tested first below, before any member is touched.
    std::shared_ptr<const bool> alive = AliveFlag();
    TCustomDrawGrid::MouseDown(Button, Shift, X, Y);
    if (!*alive || Button != mbLeft || X < 1 || X >= GridWidth() || Y < 1 || Y >= GridHeight()) return;
    const TGridCoord cell = MouseCoord(X, Y);
    if (cell.X < 0) return;
    const TRect r = CellRect(cell.X, cell.Y);
    if (cell.Y == 0) {
        if (sortEnabled_ && X - r.Left > kBorderZone && r.Right - X > kBorderZone) HeaderClick(cell.X);
        return;
    }
    // The row shown for an empty list is no data row.
    if (cell.Y > nrRows_) return;
    DataClick(cell.X, cell.Y, Shift, X, r);
}

void TCustomReportListView::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    // Read before the grid's MouseUp, which may change the selection.
    const TGridRect sel = Selection();
    const bool inCells =
        sel.Left >= 0 && sel.Right <= nrCols_ - 1 && sel.Top >= 1 && sel.Bottom <= nrRows_ && sel.Left <= sel.Right;
    {
        // The grid always ends its own operation (sizing, thumb); OnMouseUp fires only
        // while the selection lies in the data cells.
        TMouseEvent silent;
        // The handler is swapped for an empty one during the grid's call if the selection is
        // outside the data, and put back when the scope ends.
        TValueRollback<TMouseEvent> handler(OnMouseUp, inCells ? OnMouseUp : silent);
        TCustomDrawGrid::MouseUp(Button, Shift, X, Y);
    }
    const bool right = X > GridWidth();
    const bool below = X <= GridWidth() && Y > GridHeight() && Button == mbLeft;
    // In mode 2, releasing a button right of the cells clears the row selection; below them only
    // the left button does.
    if ((right || below) && rowSelectMode_ == 2) {
        {
            TPaintPause pause(*this);
            ClearRowBits();
        }
        ChangedSelection();
    }
}

void TCustomReportListView::KeyDown(uint16_t& Key, TShiftState Shift)
{
    // The grid moves first, so the selection read below is the new row. Key goes by reference, so
    // one changed to 0 there selects nothing.
    TCustomDrawGrid::KeyDown(Key, Shift);
    if (!KeysSelectRows() || !IsNavigationKey(Key)) return;
    {
        TPaintPause pause(*this);
        const int32_t row = Selection().Top;
        // A navigation key leaves just the current row marked, also where mode 2 had several.
        for (int32_t r = 1; r <= nrRows_; ++r)
            SetBit(true, r, r == row);
    }
    ChangedSelection();
}

void TCustomReportListView::KeyPress(char& Key)
{
    TCustomDrawGrid::KeyPress(Key);
    // Zero counts like Enter, because the grid's KeyPress gets Key by reference and may have
    // cleared it.
    if (!KeysSelectRows() || !autoAdvance_ || (Key != '\r' && Key != 0)) return;
    uint16_t down = 40;
    // Enter is passed on as the Down key, so moving and selecting take the same path as for the
    // arrow.
    KeyDown(down, TShiftState{});
}

bool TCustomReportListView::SelectCell(int32_t ACol, int32_t ARow)
{
    TGridOptions options = Options();
    // Moves that do not come from a click need the editing option set too. The header row is
    // excluded even in an editable column.
    if (ARow >= 1 && GetColumnEditable(ACol + 1))
        options.Include(goEditing);
    else
        options.Exclude(goEditing);
    SetOptions(options);
    return TCustomDrawGrid::SelectCell(ACol, ARow);
}

bool TCustomReportListView::CanEditShow() const
{
    // Rows are selected whole, yet an editable column's cell is edited in place.
    return Options().Contains(goEditing) && Col() >= 0 && Col() < nrCols_ && Row() >= 1 && Row() <= nrRows_;
}

std::string TCustomReportListView::GetEditText(int32_t ACol, int32_t ARow)
{
    // A password column is edited masked; a check-box column's flag is not edited.
    if (InplaceEditor() != nullptr) InplaceEditor()->SetPasswordChar(GetColumnIsPwd(ACol + 1) ? '*' : '\0');
    std::string text = GetElem(ACol + 1, ARow);
    // The handler gets grid indices and may replace the text before it is edited.
    if (OnGetEditText) OnGetEditText(this, ACol, ARow, text);
    return text;
}

void TCustomReportListView::SetEditText(int32_t ACol, int32_t ARow, const std::string& Value)
{
    // The cell keeps at most 255 bytes, while the handler below receives the whole value after the
    // cell has been set.
    SetElem(ACol + 1, ARow, Value.substr(0, std::min<size_t>(Value.size(), 255)));
    if (OnSetEditText) OnSetEditText(this, ACol, ARow, Value);
}

}  // namespace orv
