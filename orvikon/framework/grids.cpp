/*
 * Draws and operates a scrolling grid with fixed header columns and rows, scroll bars it paints
 * itself and an editor placed over the current cell. Pixel positions are summed from the stored
 * widths and heights, first over the fixed lines and then from leftCol_ or topRow_ on. Mouse and
 * keys change current_, anchor_ and selection_, mostly through MoveCurrent and SelectRange, and
 * Paint later reads that state. After a change of counts or default sizes, ClampState must bring
 * the state back into range before the change is announced. The draw-grid classes at the end turn
 * the virtual hooks into events.
 */
#include "orvikon/framework/grids.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace orv {

namespace {

// A shown column or row: its index, its left or top and its width or height.
struct TShownLine {
    int32_t Index;
    int32_t At;
    // Excludes the line gap, so a gap shows up as space between one line's end and the next one's
    // At.
    int32_t Size;
};

// Distance from a column border within which a header press starts sizing the column.
constexpr int32_t kSizingZone = 4;
// The thickness of a scroll bar and the length of its arrow buttons; the shortest thumb.
constexpr int32_t kScrollBarSize = 16;
constexpr int32_t kMinThumb = 8;

// The extent of all the sizes with their line gaps.
int32_t Extent(const std::vector<int32_t>& Sizes, int32_t LineWidth)
{
    // The last line counts its gap too: two widths of 64 with a gap of 1 give 130.
    int32_t sum = 0;
    for (int32_t v : Sizes)
        sum += v + LineWidth;
    return sum;
}

// Whether the lines lie in order, each after the one before (no overlap).
bool InOrder(const std::vector<TShownLine>& Lines)
{
    // Lines may touch but not overlap. The sum is taken in 64 bits so that a huge size cannot wrap
    // around, and an empty or single list passes.
    for (size_t i = 1; i < Lines.size(); ++i)
        if (Lines[i].At < int64_t{Lines[i - 1].At} + Lines[i - 1].Size) return false;
    return true;
}

// The stretches of [From, To) that none of the ordered lines covers.
std::vector<std::pair<int32_t, int32_t>> Uncovered(int32_t From, int32_t To, const std::vector<TShownLine>& Lines)
{
    // For [0, 100) and lines at 0 and 31, each 30 long, the result is [30, 31) and [61, 100): the
    // line gaps and the rest after the last line.
    std::vector<std::pair<int32_t, int32_t>> gaps;
    int64_t at = From;
    for (const TShownLine& l : Lines) {
        if (l.At > at) gaps.emplace_back(static_cast<int32_t>(at), std::min(l.At, To));
        // The maximum keeps the position from moving backwards.
        at = std::max(at, int64_t{l.At} + l.Size);
        // Once the end is covered no closing stretch is due, and the cast below stays in range.
        if (at >= To) return gaps;
    }
    gaps.emplace_back(static_cast<int32_t>(at), To);
    return gaps;
}

// Fills Client less the cells (every shown column by every shown row) with the brush.
void FillOutsideCells(TCanvas& C, const TRect& Client, const std::vector<TShownLine>& Columns,
                      const std::vector<TShownLine>& Rows)
{
    // Without cells, or with lines out of order, the gaps cannot be worked out, so the whole area
    // is filled and the cells paint over it.
    if (Columns.empty() || Rows.empty() || !InOrder(Columns) || !InOrder(Rows)) {
        C.FillRect(Client);
        return;
    }
    // Column gaps are filled over the full height and row gaps over the full width. Where they
    // cross, the same brush fills twice, which does not show.
    for (const auto& [from, to] : Uncovered(Client.Left, Client.Right, Columns))
        if (from < to) C.FillRect(Rect(from, Client.Top, to, Client.Bottom));
    for (const auto& [from, to] : Uncovered(Client.Top, Client.Bottom, Rows))
        if (from < to) C.FillRect(Rect(Client.Left, from, Client.Right, to));
}

bool Inside(const TRect& R, TPoint P)
{
    // Right and bottom are outside, so an empty rectangle holds no point; ScrollBarPress relies on
    // this for a bar that is not shown.
    return P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom;
}

// A raised button face: highlight on the top and left edge, shadow on the bottom and right.
void PaintRaised(TCanvas& C, const TRect& R)
{
    C.Brush().SetStyle(bsSolid);
    C.Brush().SetColor(clBtnFace);
    C.FillRect(R);
    C.Brush().SetColor(clBtnHighlight);
    // The highlight stops one pixel short at its far ends, and the shadow drawn afterwards takes
    // those corners.
    C.FillRect(Rect(R.Left, R.Top, R.Right - 1, R.Top + 1));
    C.FillRect(Rect(R.Left, R.Top, R.Left + 1, R.Bottom - 1));
    C.Brush().SetColor(clBtnShadow);
    C.FillRect(Rect(R.Left, R.Bottom - 1, R.Right, R.Bottom));
    C.FillRect(Rect(R.Right - 1, R.Top, R.Right, R.Bottom));
}

// An arrow of four widening lines centred in R, pointing to less (up, left) or more.
void PaintArrow(TCanvas& C, const TRect& R, bool Vertical, bool Less)
{
    // Only the colour is set: the solid style must already be on the brush, as PaintRaised leaves
    // it.
    C.Brush().SetColor(clBtnText);
    int32_t cx = (R.Left + R.Right) / 2;
    int32_t cy = (R.Top + R.Bottom) / 2;
    for (int32_t i = 0; i < 4; ++i) {
        // Half the line's length without its centre pixel: towards less the lines are 1, 3, 5 and
        // 7 pixels long, towards more 7, 5, 3 and 1.
        int32_t half = Less ? i : 3 - i;
        // Runs from -2 to 1, which puts the four lines around the centre.
        int32_t at = i - 2;
        if (Vertical)
            C.FillRect(Rect(cx - half, cy + at, cx + half + 1, cy + at + 1));
        else
            C.FillRect(Rect(cx + at, cy - half, cx + at + 1, cy + half + 1));
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------

TInplaceEdit::TInplaceEdit(TCustomGrid& Grid) : TCustomEdit(nullptr, Grid.BoundWidgetSet()), grid_(&Grid)
{
    SetBorderStyle(bsNone);
    // Visibility is what EditorMode reads as editing being on, so the editor must start hidden.
    SetVisible(false);
    SetAutoSelect(true);
}

// Keys that change the row leave the editor and go to the grid; the others, Left and Right among
// them, stay with the edit.
void TInplaceEdit::KeyDown(uint16_t& Key, TShiftState Shift)
{
    switch (Key) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
        // The text is committed before the grid moves, while current_ is still the edited cell.
        grid_->HideEditor(true);
        grid_->KeyDown(Key, Shift);
        // Zero marks the key as used up, so that it is not handled again after the grid has moved.
        Key = 0;
        return;
    default:
        TCustomEdit::KeyDown(Key, Shift);
    }
}

void TInplaceEdit::KeyPress(char& Key)
{
    // The grid sees every key typed into its editor first (and ends editing on Enter and
    // Escape).
    std::shared_ptr<const bool> alive = AliveFlag();
    grid_->KeyPress(Key);
    // The grid may have used up the key, closed the editor or, through a handler, destroyed it.
    // Just a key that survives all three reaches the text.
    if (*alive && Key != 0 && Visible()) TCustomEdit::KeyPress(Key);
}

void TInplaceEdit::DoExit()
{
    TCustomEdit::DoExit();
    // HideEditor hides the editor before it moves the focus, so an exit caused by that move finds
    // it invisible and does not commit twice.
    if (Visible()) grid_->HideEditor(true);
}

// ---------------------------------------------------------------------------------------

TCustomGrid::TCustomGrid(TComponent* AOwner, const orv::TWidgetSet* WidgetSet) : TCustomControl(AOwner, WidgetSet)
{
    // The counts follow the lengths of these two vectors, so filling them is what makes the grid
    // five by five.
    colWidths_.assign(5, defaultColWidth_);
    rowHeights_.assign(5, defaultRowHeight_);
    SetColor(clWindow);
    SetTabStop(true);
    SetBounds(0, 0, 320, 120);
}

TCustomGrid::~TCustomGrid() = default;

const TClassInfo& TCustomGrid::StaticClassInfo()
{
    static const TClassInfo info(TClassBuilder<TCustomGrid>("TCustomGrid", TCustomControl::StaticClassInfo()));
    return info;
}

int32_t TCustomGrid::VertLineWidth() const
{
    // The gap is reserved for all columns when either kind of line is on. Paint decides for each
    // cell whether a line is drawn in it, so cells of the other kind show a plain gap.
    return (options_.Contains(goFixedVertLine) || options_.Contains(goVertLine)) ? gridLineWidth_ : 0;
}

int32_t TCustomGrid::HorzLineWidth() const
{
    return (options_.Contains(goFixedHorzLine) || options_.Contains(goHorzLine)) ? gridLineWidth_ : 0;
}

void TCustomGrid::SetColCount(int32_t Value)
{
    // At least one column must remain, because the clamps to ColCount() - 1 need an upper bound
    // that is not negative.
    Value = std::max(Value, 1);
    if (Value == ColCount()) return;
    // Existing widths are kept; columns added at the end get the default width.
    colWidths_.resize(static_cast<size_t>(Value), defaultColWidth_);
    // Runs before the notification, so that the current cell, the selection and the scroll
    // position fit the new count when it is announced.
    ClampState();
    ColWidthsChanged();
}

void TCustomGrid::SetRowCount(int32_t Value)
{
    Value = std::max(Value, 1);
    if (Value == RowCount()) return;
    // Growing adds rows of default height at the end, and shrinking drops the last ones together
    // with their heights.
    rowHeights_.resize(static_cast<size_t>(Value), defaultRowHeight_);
    ClampState();
    RowHeightsChanged();
}

void TCustomGrid::SetFixedCols(int32_t Value)
{
    // One column that is not fixed has to remain for the current cell: of five columns at most
    // four can be fixed.
    fixedCols_ = std::clamp(Value, 0, ColCount() - 1);
    // A current cell or scroll position now inside the fixed part is moved out of it.
    ClampState();
    Invalidate();
}

void TCustomGrid::SetFixedRows(int32_t Value)
{
    fixedRows_ = std::clamp(Value, 0, RowCount() - 1);
    ClampState();
    Invalidate();
}

void TCustomGrid::SetDefaultColWidth(int32_t Value)
{
    defaultColWidth_ = std::max(Value, 0);
    // Widths set one by one are overwritten as well, not just those of columns added later.
    std::fill(colWidths_.begin(), colWidths_.end(), defaultColWidth_);
    // Different widths change how far the grid can scroll, so leftCol_ may have to move back.
    ClampState();
    ColWidthsChanged();
}

void TCustomGrid::SetDefaultRowHeight(int32_t Value)
{
    defaultRowHeight_ = std::max(Value, 0);
    std::fill(rowHeights_.begin(), rowHeights_.end(), defaultRowHeight_);
    ClampState();
    RowHeightsChanged();
}

int32_t TCustomGrid::ColWidths(int32_t Index) const
{
    // An index out of range counts as width 0 instead of reading outside the vector.
    return Index >= 0 && Index < ColCount() ? colWidths_[static_cast<size_t>(Index)] : 0;
}

void TCustomGrid::SetColWidths(int32_t Index, int32_t Value)
{
    // An index out of range is ignored without a notification.
    if (Index < 0 || Index >= ColCount()) return;
    colWidths_[static_cast<size_t>(Index)] = std::max(Value, 0);
    ColWidthsChanged();
}

int32_t TCustomGrid::RowHeights(int32_t Index) const
{
    return Index >= 0 && Index < RowCount() ? rowHeights_[static_cast<size_t>(Index)] : 0;
}

void TCustomGrid::SetRowHeights(int32_t Index, int32_t Value)
{
    if (Index < 0 || Index >= RowCount()) return;
    rowHeights_[static_cast<size_t>(Index)] = std::max(Value, 0);
    RowHeightsChanged();
}

void TCustomGrid::SetGridLineWidth(int32_t Value)
{
    // Zero leaves neither lines nor gaps.
    gridLineWidth_ = std::max(Value, 0);
    Invalidate();
}

void TCustomGrid::SetOptions(TGridOptions Value)
{
    if (options_ == Value) return;
    options_ = Value;
    // Switching editing off while the editor is open commits its text instead of dropping it.
    if (!options_.Contains(goEditing) && EditorMode()) HideEditor(true);
    // Row selection takes effect at once: the selection widens to the current row without waiting
    // for the next move.
    if (options_.Contains(goRowSelect)) selection_ = {fixedCols_, current_.Y, ColCount() - 1, current_.Y};
    Invalidate();
}

void TCustomGrid::SetFixedColor(TColor Value)
{
    fixedColor_ = Value;
    Invalidate();
}

void TCustomGrid::SetDefaultDrawing(bool Value)
{
    defaultDrawing_ = Value;
    Invalidate();
}

void TCustomGrid::SetScrollBars(TScrollStyle Value)
{
    if (scrollBars_ == Value) return;
    scrollBars_ = Value;
    // Showing or removing a bar changes the area for the cells and with it the last scroll
    // position.
    ClampState();
    Invalidate();
}

void TCustomGrid::ShownScrollBars(bool& Horz, bool& Vert) const
{
    bool wantHorz = scrollBars_ == ssHorizontal || scrollBars_ == ssBoth;
    bool wantVert = scrollBars_ == ssVertical || scrollBars_ == ssBoth;
    // Measured over all cells whatever the scroll position is. AreaWidth and AreaHeight must not
    // be used here, since they call this method.
    int32_t cellsWidth = Extent(colWidths_, VertLineWidth());
    int32_t cellsHeight = Extent(rowHeights_, HorzLineWidth());
    Horz = Vert = false;
    // One bar can make the other needed; a second pass settles it, as a bar only narrows.
    for (int pass = 0; pass < 2; ++pass) {
        // Both tests use the bars of the previous pass. In a grid 320 wide with cells 310 wide and
        // too many rows, the first pass finds just the vertical bar; the second compares 310 with
        // 304 and adds the horizontal one.
        bool horz = wantHorz && cellsWidth > Width() - (Vert ? kScrollBarSize : 0);
        bool vert = wantVert && cellsHeight > Height() - (Horz ? kScrollBarSize : 0);
        Horz = horz;
        Vert = vert;
    }
}

int32_t TCustomGrid::AreaWidth() const
{
    bool horz = false, vert = false;
    ShownScrollBars(horz, vert);
    // A grid narrower than its bar has an area of 0, not a negative one.
    return std::max(Width() - (vert ? kScrollBarSize : 0), 0);
}

int32_t TCustomGrid::AreaHeight() const
{
    bool horz = false, vert = false;
    ShownScrollBars(horz, vert);
    return std::max(Height() - (horz ? kScrollBarSize : 0), 0);
}

TCustomGrid::TScrollBarParts TCustomGrid::ScrollBarParts(bool Vertical) const
{
    bool horz = false, vert = false;
    ShownScrollBars(horz, vert);
    TScrollBarParts parts;
    // The parts of a bar that is not shown stay empty, and callers test Bar for that.
    if (!(Vertical ? vert : horz)) return parts;
    int32_t areaW = AreaWidth();
    int32_t areaH = AreaHeight();
    // Along the bar: its length, the first position, the last, the cells shown and all of them.
    int32_t length = Vertical ? areaH : areaW;
    // Fixed lines do not scroll, so positions and totals count from the first line after them.
    int32_t first = Vertical ? fixedRows_ : fixedCols_;
    int32_t pos = (Vertical ? topRow_ : leftCol_) - first;
    int32_t last = (Vertical ? MaxTopRow() : MaxLeftCol()) - first;
    // The minimum of 1 keeps a thumb even when no line fits completely; the one below keeps the
    // divisor from being zero.
    int32_t shown = std::max(Vertical ? VisibleRowCount() : VisibleColCount(), 1);
    int32_t total = std::max((Vertical ? RowCount() : ColCount()) - first, 1);
    // On a very short bar the buttons shrink to half its length each, so they do not overlap.
    int32_t button = std::min(kScrollBarSize, length / 2);
    int32_t track = length - 2 * button;
    // A grid 120 high with five rows of 24, gaps of 1, one fixed row and both bars has a bar
    // length of 104 and a track of 72. Three of four rows are shown, so the thumb is 72 * 3 / 4 =
    // 54 long. The shortest length gives way when the track itself is shorter.
    int32_t thumb = std::clamp(track * shown / total, std::min(kMinThumb, track), track);
    // In the same grid the thumb has 18 pixels of room and one step to make, so it lies at 16 or
    // at 34. With nowhere to scroll it stays at the start of the track.
    int32_t thumbAt = button + (last > 0 ? (track - thumb) * pos / last : 0);
    // Maps a stretch along the bar to a rectangle just outside the cells' area, to the right of it
    // or below it.
    auto span = [&](int32_t from, int32_t to) {
        return Vertical ? Rect(areaW, from, areaW + kScrollBarSize, to) : Rect(from, areaH, to, areaH + kScrollBarSize);
    };
    parts.Bar = span(0, length);
    parts.Less = span(0, button);
    parts.More = span(length - button, length);
    parts.Thumb = span(thumbAt, thumbAt + thumb);
    return parts;
}

void TCustomGrid::PaintScrollBar(TCanvas& C, bool Vertical)
{
    TScrollBarParts parts = ScrollBarParts(Vertical);
    if (parts.Bar.IsEmpty()) return;
    C.Brush().SetStyle(bsSolid);
    C.Brush().SetColor(clScrollBar);
    // The whole bar is filled first; the buttons and the thumb go on top and leave the track
    // visible.
    C.FillRect(parts.Bar);
    PaintRaised(C, parts.Less);
    PaintArrow(C, parts.Less, Vertical, true);
    PaintRaised(C, parts.More);
    PaintArrow(C, parts.More, Vertical, false);
    // A bar made up of its two buttons has no track and therefore no thumb to draw.
    if (!parts.Thumb.IsEmpty()) PaintRaised(C, parts.Thumb);
}

// Returns whether the press belongs to the bars, in which case MouseDown must leave the cells
// alone. Buttons scroll by one line, the track before or after the thumb by a page, and the thumb
// starts a drag.
bool TCustomGrid::ScrollBarPress(int32_t X, int32_t Y)
{
    TPoint p = Point(X, Y);
    for (bool vertical : {true, false}) {
        TScrollBarParts parts = ScrollBarParts(vertical);
        if (!Inside(parts.Bar, p)) continue;
        int32_t page = std::max(vertical ? VisibleRowCount() : VisibleColCount(), 1);
        int32_t along = vertical ? Y : X;
        int32_t step = 0;
        if (Inside(parts.Less, p))
            step = -1;
        else if (Inside(parts.More, p))
            step = 1;
        else if (along < (vertical ? parts.Thumb.Top : parts.Thumb.Left))
            step = -page;
        else if (along >= (vertical ? parts.Thumb.Bottom : parts.Thumb.Right))
            step = page;
        else {
            // The step stays 0 here, so the scroll call below changes nothing until the mouse
            // moves or is released.
            thumbDragging_ = true;
            thumbVertical_ = vertical;
            // Remembering where the thumb was gripped keeps it from jumping to the pointer when
            // the drag begins.
            thumbGrab_ = along - (vertical ? parts.Thumb.Top : parts.Thumb.Left);
        }
        // The step may lead past either end, because the setters clamp it.
        if (vertical)
            SetTopRow(topRow_ + step);
        else
            SetLeftCol(leftCol_ + step);
        return true;
    }
    // The corner between two bars takes the press too.
    return X >= AreaWidth() || Y >= AreaHeight();
}

void TCustomGrid::DragThumbTo(int32_t Along)
{
    TScrollBarParts parts = ScrollBarParts(thumbVertical_);
    if (parts.Bar.IsEmpty()) return;
    bool v = thumbVertical_;
    int32_t trackStart = v ? parts.Less.Bottom : parts.Less.Right;
    int32_t thumb = static_cast<int32_t>(v ? parts.Thumb.Height() : parts.Thumb.Width());
    // The pixels the thumb can travel between the two buttons.
    int32_t room = (v ? parts.More.Top : parts.More.Left) - trackStart - thumb;
    int32_t first = v ? fixedRows_ : fixedCols_;
    int32_t last = (v ? MaxTopRow() : MaxLeftCol()) - first;
    // Without room or without positions there is nothing to drag, and room is the divisor below.
    if (room <= 0 || last <= 0) return;
    // The inverse of the thumb's placement, to the nearest position.
    int32_t at = std::clamp(Along - thumbGrab_ - trackStart, 0, room);
    // Half the room is added to round to the nearest position: with 18 pixels for one step, 8
    // pixels give (8 + 9) / 18 = 0 and 9 pixels give 1.
    int32_t pos = first + (at * last + room / 2) / room;
    if (v)
        SetTopRow(pos);
    else
        SetLeftCol(pos);
}

// Restores every index after a change of counts, sizes or bars. The order matters: the fixed
// counts are lower bounds for the cells, the selection is built from the cells, and the editor's
// place depends on the scroll position.
void TCustomGrid::ClampState()
{
    fixedCols_ = std::clamp(fixedCols_, 0, ColCount() - 1);
    fixedRows_ = std::clamp(fixedRows_, 0, RowCount() - 1);
    auto clampCell = [this](TGridCoord& c) {
        c.X = std::clamp(c.X, fixedCols_, ColCount() - 1);
        c.Y = std::clamp(c.Y, fixedRows_, RowCount() - 1);
    };
    clampCell(current_);
    clampCell(anchor_);
    SelectRange(anchor_, current_);
    // The bounds are in order because MaxLeftCol returns at least fixedCols_.
    leftCol_ = std::clamp(leftCol_, fixedCols_, MaxLeftCol());
    topRow_ = std::clamp(topRow_, fixedRows_, MaxTopRow());
    if (EditorMode()) PlaceEditor();
}

// Finds the furthest useful scroll position by walking back from the last column for as long as
// the columns up to the end still fit beside the fixed ones.
int32_t TCustomGrid::MaxLeftCol() const
{
    int32_t fixedExtent = 0;
    for (int32_t c = 0; c < fixedCols_; ++c)
        fixedExtent += ColWidths(c) + VertLineWidth();
    int32_t room = AreaWidth() - fixedExtent;
    int32_t left = ColCount() - 1;
    // The last column is counted without a test, so it can be scrolled to even when it is wider
    // than the room.
    int32_t used = ColWidths(left) + VertLineWidth();
    while (left > fixedCols_ && used + ColWidths(left - 1) + VertLineWidth() <= room) {
        --left;
        used += ColWidths(left) + VertLineWidth();
    }
    return std::max(left, fixedCols_);
}

int32_t TCustomGrid::MaxTopRow() const
{
    int32_t fixedExtent = 0;
    for (int32_t r = 0; r < fixedRows_; ++r)
        fixedExtent += RowHeights(r) + HorzLineWidth();
    int32_t room = AreaHeight() - fixedExtent;
    int32_t top = RowCount() - 1;
    int32_t used = RowHeights(top) + HorzLineWidth();
    // With a room of 79 and rows taking 25 each, rows 4, 3 and 2 of five use 75, and row 1 would
    // make it 100, so the result is 2.
    while (top > fixedRows_ && used + RowHeights(top - 1) + HorzLineWidth() <= room) {
        --top;
        used += RowHeights(top) + HorzLineWidth();
    }
    return std::max(top, fixedRows_);
}

void TCustomGrid::SetLeftCol(int32_t Value)
{
    Value = std::clamp(Value, fixedCols_, MaxLeftCol());
    // An unchanged position, also one clamped back to the old value, causes neither a repaint nor
    // a notification.
    if (Value == leftCol_) return;
    leftCol_ = Value;
    // The open editor follows its cell before TopLeftChanged lets a handler run.
    if (EditorMode()) PlaceEditor();
    Invalidate();
    TopLeftChanged();
}

void TCustomGrid::SetTopRow(int32_t Value)
{
    // The fixed rows are the lower bound, so callers such as the mouse wheel can pass a row beyond
    // either end.
    Value = std::clamp(Value, fixedRows_, MaxTopRow());
    if (Value == topRow_) return;
    topRow_ = Value;
    if (EditorMode()) PlaceEditor();
    Invalidate();
    TopLeftChanged();
}

// Gives -1 for a column that is not shown: out of range, scrolled away to the left or starting
// past the area. Paint, CellRect and MouseDown rely on that value.
int32_t TCustomGrid::ColLeft(int32_t ACol) const
{
    if (ACol < 0 || ACol >= ColCount()) return -1;
    int32_t x = 0;
    int32_t lw = VertLineWidth();
    // Fixed columns do not depend on the scroll position, and they get their place even where it
    // lies past the area.
    if (ACol < fixedCols_) {
        for (int32_t c = 0; c < ACol; ++c)
            x += ColWidths(c) + lw;
        return x;
    }
    if (ACol < leftCol_) return -1;
    for (int32_t c = 0; c < fixedCols_; ++c)
        x += ColWidths(c) + lw;
    const int32_t area = AreaWidth();
    for (int32_t c = leftCol_; c < ACol && x < area; ++c)
        x += ColWidths(c) + lw;
    // A column that starts inside the area counts as shown even if its right part is cut off.
    return x < area ? x : -1;
}

int32_t TCustomGrid::RowTop(int32_t ARow) const
{
    if (ARow < 0 || ARow >= RowCount()) return -1;
    int32_t y = 0;
    int32_t lw = HorzLineWidth();
    if (ARow < fixedRows_) {
        for (int32_t r = 0; r < ARow; ++r)
            y += RowHeights(r) + lw;
        return y;
    }
    // Rows between the fixed ones and topRow_ are scrolled away.
    if (ARow < topRow_) return -1;
    for (int32_t r = 0; r < fixedRows_; ++r)
        y += RowHeights(r) + lw;
    const int32_t area = AreaHeight();
    // Summing stops at the end of the area, so a grid with very many rows costs no more than the
    // rows shown.
    for (int32_t r = topRow_; r < ARow && y < area; ++r)
        y += RowHeights(r) + lw;
    return y < area ? y : -1;
}

TRect TCustomGrid::CellRect(int32_t ACol, int32_t ARow) const
{
    int32_t x = ColLeft(ACol);
    int32_t y = RowTop(ARow);
    // A hidden cell gives an empty rectangle, which also shrinks an editor placed on it to
    // nothing.
    if (x < 0 || y < 0) return {};
    // The line gaps to the right and below are not part of the cell.
    return Rect(x, y, x + ColWidths(ACol), y + RowHeights(ARow));
}

TGridCoord TCustomGrid::MouseCoord(int32_t X, int32_t Y) const
{
    auto find =
        [](int32_t p, int32_t count, int32_t fixed, int32_t first, int32_t lw, int32_t limit, auto size) -> int32_t {
        // The limit is the cells' area, so a point on a scroll bar belongs to no cell.
        if (p < 0 || p >= limit) return -1;
        int32_t at = 0;
        for (int32_t i = 0; i < count; ++i) {
            // Scrolled-away lines take no space: the first scrolling line follows directly on the
            // fixed ones.
            if (i >= fixed && i < first) continue;
            // The gap belongs to the line before it: with a first width of 64 and a gap of 1, x =
            // 64 still hits that column and x = 65 the next one shown.
            at += size(i) + lw;
            if (p < at) return i;
            if (at >= limit) break;
        }
        return -1;
    };
    int32_t c = find(
        X, ColCount(), fixedCols_, leftCol_, VertLineWidth(), AreaWidth(), [this](int32_t i) { return ColWidths(i); });
    int32_t r = find(
        Y, RowCount(), fixedRows_, topRow_, HorzLineWidth(), AreaHeight(), [this](int32_t i) { return RowHeights(i); });
    // A point beside the cells in one direction gives -1 for both, so callers need not handle half
    // a cell.
    if (c < 0 || r < 0) return {-1, -1};
    return {c, r};
}

void TCustomGrid::MouseToCell(int32_t X, int32_t Y, int32_t& ACol, int32_t& ARow) const
{
    TGridCoord c = MouseCoord(X, Y);
    ACol = c.X;
    ARow = c.Y;
}

int32_t TCustomGrid::GridWidth() const
{
    int32_t x = 0;
    // Sums the fixed and the scrolling columns from leftCol_ on, stopping as soon as the area is
    // full.
    for (int32_t c = 0; c < ColCount() && x < AreaWidth(); ++c)
        if (c < fixedCols_ || c >= leftCol_) x += ColWidths(c) + VertLineWidth();
    return std::min(x, AreaWidth());
}

int32_t TCustomGrid::GridHeight() const
{
    int32_t y = 0;
    for (int32_t r = 0; r < RowCount() && y < AreaHeight(); ++r)
        if (r < fixedRows_ || r >= topRow_) y += RowHeights(r) + HorzLineWidth();
    return std::min(y, AreaHeight());
}

// Counts the scrolling columns that are shown completely; fixed ones are left out. The result can
// be 0, which is why the paging code raises it to 1.
int32_t TCustomGrid::VisibleColCount() const
{
    int32_t x = 0;
    for (int32_t c = 0; c < fixedCols_; ++c)
        x += ColWidths(c) + VertLineWidth();
    int32_t n = 0;
    for (int32_t c = leftCol_; c < ColCount(); ++c) {
        // The gap after a column need not fit, just the column itself.
        if (x + ColWidths(c) > AreaWidth()) break;
        x += ColWidths(c) + VertLineWidth();
        ++n;
    }
    return n;
}

int32_t TCustomGrid::VisibleRowCount() const
{
    int32_t y = 0;
    for (int32_t r = 0; r < fixedRows_; ++r)
        y += RowHeights(r) + HorzLineWidth();
    int32_t n = 0;
    for (int32_t r = topRow_; r < RowCount(); ++r) {
        // A row cut off at the bottom ends the count, so paging by this number brings the cut row
        // into view.
        if (y + RowHeights(r) > AreaHeight()) break;
        y += RowHeights(r) + HorzLineWidth();
        ++n;
    }
    return n;
}

// Orders the two corners, as the anchor may lie on either side of the target. Both corners belong
// to the selection. Repainting is left to the callers.
void TCustomGrid::SelectRange(TGridCoord Anchor, TGridCoord To)
{
    selection_ = {
        std::min(Anchor.X, To.X), std::min(Anchor.Y, To.Y), std::max(Anchor.X, To.X), std::max(Anchor.Y, To.Y)};
    if (options_.Contains(goRowSelect)) {
        // Row selection ignores the columns of both corners and spans all columns that are not
        // fixed.
        selection_.Left = fixedCols_;
        selection_.Right = ColCount() - 1;
    }
}

void TCustomGrid::SetSelection(const TGridRect& Value)
{
    // The top left becomes the anchor and the bottom right the current cell, without asking
    // SelectCell.
    anchor_ = {Value.Left, Value.Top};
    current_ = {Value.Right, Value.Bottom};
    SelectRange(anchor_, current_);
    Invalidate();
}

void TCustomGrid::ScrollIntoView(int32_t ACol, int32_t ARow)
{
    // Both directions are worked out in local values first, so that moving diagonally gives one
    // repaint and one notification.
    int32_t left = leftCol_;
    // A cell left of the view becomes the first scrolling column.
    if (ACol >= fixedCols_ && ACol < leftCol_) left = ACol;
    // A cell to the right moves the view one column at a time until its right edge fits. A cell
    // wider than the area stops the loop by becoming the first column itself.
    while (ACol >= fixedCols_ && left < ACol && left < MaxLeftCol()) {
        int32_t x = 0;
        for (int32_t c = 0; c < fixedCols_; ++c)
            x += ColWidths(c) + VertLineWidth();
        for (int32_t c = left; c < ACol; ++c)
            x += ColWidths(c) + VertLineWidth();
        if (x + ColWidths(ACol) <= AreaWidth()) break;
        ++left;
    }
    int32_t top = topRow_;
    if (ARow >= fixedRows_ && ARow < topRow_) top = ARow;
    while (ARow >= fixedRows_ && top < ARow && top < MaxTopRow()) {
        int32_t y = 0;
        for (int32_t r = 0; r < fixedRows_; ++r)
            y += RowHeights(r) + HorzLineWidth();
        for (int32_t r = top; r < ARow; ++r)
            y += RowHeights(r) + HorzLineWidth();
        if (y + RowHeights(ARow) <= AreaHeight()) break;
        ++top;
    }
    if (left == leftCol_ && top == topRow_) return;
    // The editor is not moved here: MoveCurrent has closed it before, and ShowEditor places it
    // afterwards.
    leftCol_ = left;
    topRow_ = top;
    Invalidate();
    TopLeftChanged();
}

// Moves the current cell and collapses the selection to it. The result is false when the cell is
// outside the scrolling part or SelectCell refuses it.
bool TCustomGrid::MoveCurrent(int32_t ACol, int32_t ARow)
{
    if (ACol < fixedCols_ || ACol >= ColCount() || ARow < fixedRows_ || ARow >= RowCount()) return false;
    // Committed before the move, because HideEditor writes the text to current_. The editor
    // therefore stays closed even if the move is refused next.
    if (EditorMode()) HideEditor(true);
    // SelectCell is asked just for a real change of cell.
    if (!(current_ == TGridCoord{ACol, ARow}) && !SelectCell(ACol, ARow)) return false;
    current_ = anchor_ = {ACol, ARow};
    SelectRange(anchor_, current_);
    ScrollIntoView(ACol, ARow);
    Invalidate();
    return true;
}

bool TCustomGrid::SelectCell(int32_t, int32_t)
{
    return true;
}

std::string TCustomGrid::GetEditText(int32_t, int32_t)
{
    return {};
}

std::string TCustomGrid::GetEditMask(int32_t, int32_t)
{
    return {};
}

void TCustomGrid::MoveRow(int32_t FromIndex, int32_t ToIndex)
{
    if (FromIndex < 0 || FromIndex >= RowCount() || ToIndex < 0 || ToIndex >= RowCount() || FromIndex == ToIndex)
        return;
    // The text has to be stored under the row's old index before the rows change places.
    if (EditorMode()) HideEditor(true);
    auto from = rowHeights_.begin() + FromIndex;
    auto to = rowHeights_.begin() + ToIndex;
    // Moving 0 to 2 turns heights A B C D into B C A D, and moving 3 to 1 gives A D B C; the rows
    // between shift by one.
    if (FromIndex < ToIndex)
        std::rotate(from, from + 1, to + 1);
    else
        std::rotate(to, from, from + 1);
    // This class moves just the height. RowMoved tells descendants, so that whoever holds the
    // contents can move them in the same way.
    RowMoved(FromIndex, ToIndex);
    Invalidate();
}

void TCustomGrid::SetEditText(int32_t, int32_t, const std::string&) {}

bool TCustomGrid::CanEditShow() const
{
    // Row selection excludes editing, and the current cell must lie in the scrolling part.
    return options_.Contains(goEditing) && !options_.Contains(goRowSelect) && current_.X >= fixedCols_ &&
           current_.X < ColCount() && current_.Y >= fixedRows_ && current_.Y < RowCount();
}

bool TCustomGrid::EditorMode() const
{
    // The editor is created on first use and then kept hidden between edits, so its existence
    // alone does not mean editing.
    return editor_ != nullptr && editor_->Visible();
}

void TCustomGrid::SetEditorMode(bool Value)
{
    if (Value)
        ShowEditor();
    else
        HideEditor(true);
}

void TCustomGrid::PlaceEditor()
{
    // Needs an existing editor: callers check EditorMode first or have just created it.
    TRect r = CellRect(current_.X, current_.Y);
    editor_->SetBounds(r.Left, r.Top, static_cast<int32_t>(r.Width()), static_cast<int32_t>(r.Height()));
}

void TCustomGrid::ShowEditor()
{
    if (EditorMode() || !CanEditShow()) return;
    // Scrolling comes first, since the editor's bounds depend on where the cell is shown.
    ScrollIntoView(current_.X, current_.Y);
    if (editor_ == nullptr) {
        auto e = std::make_unique<TInplaceEdit>(*this);
        e->SetSubComponent(true);
        // The plain pointer is taken before ownership moves to the component list.
        editor_ = e.get();
        InsertComponent(std::move(e));
        editor_->SetParent(this);
    }
    // Both getters may run event handlers that destroy the grid, so the flag is tested after each
    // one before a member is used.
    std::shared_ptr<const bool> alive = AliveFlag();
    std::string mask = GetEditMask(current_.X, current_.Y);
    if (!*alive) return;
    std::string text = GetEditText(current_.X, current_.Y);
    if (!*alive) return;
    editor_->SetEditMask(mask);
    editor_->SetText(text);
    // Filling in the cell's text is not an edit by the user.
    editor_->SetModified(false);
    PlaceEditor();
    editor_->Show();
    editor_->SetFocus();
    editor_->SelectAll();
}

// Ends editing and stores the text when Commit is set; Escape passes false and so drops it.
void TCustomGrid::HideEditor(bool Commit)
{
    if (!EditorMode()) return;
    // Hidden first: the focus change below and SetEditText may come back here.
    bool hadFocus = editor_->Focused();
    editor_->Hide();
    // The focus returns to the grid if the editor had it; if it has already gone elsewhere, it is
    // not pulled back.
    if (hadFocus) SetFocus();
    // The hidden editor still holds its text, and current_ must still be the cell it was opened
    // on.
    if (Commit) SetEditText(current_.X, current_.Y, editor_->Text());
    Invalidate();
}

void TCustomGrid::Paint()
{
    TCanvas& c = Canvas();
    int32_t vlw = VertLineWidth();
    int32_t hlw = HorzLineWidth();
    // While editing, the focus is in the editor, but the grid still draws its current cell as
    // focused.
    bool focused = Focused() || EditorMode();
    // The shown columns and rows with their lefts and tops, taken once (each ColLeft and
    // RowTop sums the widths and heights).
    std::vector<TShownLine> columns, rows;
    for (int32_t col = 0; col < ColCount(); ++col) {
        if (col >= fixedCols_ && col < leftCol_) continue;
        int32_t x = ColLeft(col);
        // Positions grow with the index, so after the first column past the area no later one is
        // shown.
        if (x < 0) break;
        columns.push_back({col, x, ColWidths(col)});
    }
    for (int32_t r = 0; r < RowCount(); ++r) {
        if (r >= fixedRows_ && r < topRow_) continue;
        int32_t y = RowTop(r);
        if (y < 0) break;
        rows.push_back({r, y, RowHeights(r)});
    }
    c.Brush().SetStyle(bsSolid);
    c.Brush().SetColor(Color());
    // Each cell fills itself when drawn by default: the background goes only where none lies.
    if (defaultDrawing_)
        FillOutsideCells(c, ClientRect(), columns, rows);
    else
        c.FillRect(ClientRect());
    for (const auto [r, y, height] : rows) {
        for (const auto [col, x, width] : columns) {
            TRect cell = Rect(x, y, x + width, y + height);
            bool fixed = col < fixedCols_ || r < fixedRows_;
            TGridDrawState state;
            if (fixed) state.Include(gdFixed);
            bool inSel =
                col >= selection_.Left && col <= selection_.Right && r >= selection_.Top && r <= selection_.Bottom;
            bool isCurrent = col == current_.X && r == current_.Y;
            if (!fixed && isCurrent && focused) state.Include(gdFocused);
            // The focused current cell is left out of the selected state, so it stands out within
            // a range, unless one of the two options asks for it.
            if (!fixed && inSel &&
                (!isCurrent || !focused || options_.Contains(goDrawFocusSelected) || options_.Contains(goRowSelect)))
                state.Include(gdSelected);
            // Every cell starts from the grid's font, brush and pen.
            c.ResetClipRect();
            c.SetFont(*Font());
            c.Brush().SetStyle(bsSolid);
            // DrawCell runs after the setup, so a handler starts from these values and not from
            // what the previous cell left behind.
            c.Brush().SetColor(fixed ? fixedColor_ : Color());
            c.Pen().SetColor(clBlack);
            c.Pen().SetStyle(psSolid);
            c.Pen().SetWidth(1);
            c.Pen().SetMode(pmCopy);
            // With default drawing off, the colours stay plain and DrawCell has to show the
            // selection from the state it is given.
            if (defaultDrawing_ && state.Contains(gdSelected)) {
                c.Brush().SetColor(clHighlight);
                c.Font().SetColor(clHighlightText);
            }
            if (defaultDrawing_) c.FillRect(cell);
            DrawCell(col, r, cell, state);
            // The line gaps after the cell, where the cell's kind of line is on.
            c.ResetClipRect();
            // DrawCell may have changed the brush, so it is set up again for the lines.
            c.Brush().SetStyle(bsSolid);
            if (vlw > 0 && options_.Contains(fixed ? goFixedVertLine : goVertLine)) {
                c.Brush().SetColor(fixed ? clBlack : clSilver);
                // Both line rectangles reach over the corner where they meet, so the crossing has
                // no hole.
                c.FillRect(Rect(cell.Right, cell.Top, cell.Right + vlw, cell.Bottom + hlw));
            }
            if (hlw > 0 && options_.Contains(fixed ? goFixedHorzLine : goHorzLine)) {
                c.Brush().SetColor(fixed ? clBlack : clSilver);
                c.FillRect(Rect(cell.Left, cell.Bottom, cell.Right + vlw, cell.Bottom + hlw));
            }
        }
    }
    // The bars cover what the last cells draw past the cells' area.
    c.ResetClipRect();
    PaintScrollBar(c, true);
    PaintScrollBar(c, false);
    // The corner is left over just when both bars are shown, and neither bar covers it.
    if (AreaWidth() < Width() && AreaHeight() < Height()) {
        c.Brush().SetColor(clBtnFace);
        c.FillRect(Rect(AreaWidth(), AreaHeight(), Width(), Height()));
    }
}

void TCustomGrid::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    std::shared_ptr<const bool> alive = AliveFlag();
    // The scroll bars take a left press before the cells (and before the focus).
    barPressed_ = Button == mbLeft && ScrollBarPress(X, Y);
    // A press on a bar ends here: no cell is selected and the inherited handling is skipped.
    if (barPressed_) return;
    if (Button == mbLeft) {
        bool wasCurrent = false;
        // Closing the editor and taking the focus can run handlers, so the grid is checked before
        // it is used further.
        if (EditorMode()) HideEditor(true);
        if (!Focused()) SetFocus();
        if (!*alive) return;
        TGridCoord cell = MouseCoord(X, Y);
        if (options_.Contains(goColSizing) && cell.Y >= 0 && cell.Y < fixedRows_) {
            // A press near a column's right border sizes that column.
            for (int32_t col = 0; col < ColCount(); ++col) {
                int32_t left = ColLeft(col);
                if (left < 0) continue;
                int32_t border = left + ColWidths(col);
                // With a border at 64, presses from 60 to 68 count. The search goes on after a
                // match, so the last column in reach wins, and a column narrowed to nothing can be
                // pulled open again.
                if (X >= border - kSizingZone && X <= border + kSizingZone) {
                    sizingCol_ = col;
                    // The left edge stays put while sizing, so MouseMove gets the width as the
                    // distance from it.
                    sizingStart_ = left;
                }
            }
        }
        if (sizingCol_ < 0 && cell.X >= fixedCols_ && cell.Y >= fixedRows_) {
            // Taken before the move, as afterwards the pressed cell is the current one in either
            // case.
            wasCurrent = current_ == cell;
            if (Shift.Contains(ssShift) && options_.Contains(goRangeSelect)) {
                // The anchor stays, so the selection stretches from it to the pressed cell.
                current_ = cell;
                SelectRange(anchor_, current_);
                Invalidate();
            } else if (MoveCurrent(cell.X, cell.Y)) {
                selecting_ = options_.Contains(goRangeSelect);
            }
            // The first press on a cell just selects it; a further single press on the current
            // cell opens the editor.
            if (wasCurrent && !Shift.Contains(ssDouble) && CanEditShow()) ShowEditor();
        }
    }
    if (*alive) TCustomControl::MouseDown(Button, Shift, X, Y);
}

// Relies on the click arriving before MouseUp, which clears barPressed_.
void TCustomGrid::Click()
{
    // A press and release on a scroll bar is no click on the grid.
    if (barPressed_) return;
    TCustomControl::Click();
}

void TCustomGrid::MouseMove(TShiftState Shift, int32_t X, int32_t Y)
{
    if (thumbDragging_) {
        // Without goThumbTracking the grid stays still during the drag, and MouseUp applies the
        // final position.
        if (options_.Contains(goThumbTracking)) DragThumbTo(thumbVertical_ ? Y : X);
    } else if (sizingCol_ >= 0) {
        // A column starting at 65 with the pointer at 165 becomes 100 wide; left of its start it
        // becomes 0.
        SetColWidths(sizingCol_, std::max(X - sizingStart_, 0));
    } else if (selecting_ && Shift.Contains(ssLeft)) {
        TGridCoord cell = MouseCoord(X, Y);
        // The coordinates of -1 for a point outside the cells fail this test as well, so the
        // selection keeps its last extent there.
        if (cell.X >= fixedCols_ && cell.Y >= fixedRows_ && !(cell == current_)) {
            current_ = cell;
            SelectRange(anchor_, current_);
            Invalidate();
        }
    }
    TCustomControl::MouseMove(Shift, X, Y);
}

void TCustomGrid::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    if (Button == mbLeft) {
        // The last position is applied before the drag state is cleared.
        if (thumbDragging_) DragThumbTo(thumbVertical_ ? Y : X);
        thumbDragging_ = false;
        barPressed_ = false;
        sizingCol_ = -1;
        selecting_ = false;
    }
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TCustomGrid::KeyDown(uint16_t& Key, TShiftState Shift)
{
    // The inherited handling comes first and can set Key to 0, which then ends in the default
    // branch.
    TCustomControl::KeyDown(Key, Shift);
    TGridCoord to = current_;
    bool ctrl = Shift.Contains(ssCtrl);
    switch (Key) {
    case VK_UP:
        --to.Y;
        break;
    case VK_DOWN:
        ++to.Y;
        break;
    case VK_LEFT:
        --to.X;
        break;
    case VK_RIGHT:
        ++to.X;
        break;
    case VK_PRIOR:
        // A page is at least one row, so the key still moves when a single row is taller than the
        // area.
        to.Y -= std::max(VisibleRowCount(), 1);
        break;
    case VK_NEXT:
        to.Y += std::max(VisibleRowCount(), 1);
        break;
    case VK_HOME:
        // With Ctrl the row moves too, to the first or last cell of the grid; without it the move
        // stays in the row.
        if (ctrl) to.Y = fixedRows_;
        to.X = fixedCols_;
        break;
    case VK_END:
        if (ctrl) to.Y = RowCount() - 1;
        to.X = ColCount() - 1;
        break;
    case VK_F2:
        ShowEditor();
        return;
    default:
        return;
    }
    // A step beyond an edge stays on it, so MoveCurrent is not handed a cell out of range.
    to.X = std::clamp(to.X, fixedCols_, ColCount() - 1);
    to.Y = std::clamp(to.Y, fixedRows_, RowCount() - 1);
    // Extends the range from the unmoved anchor: from (1, 1), Shift and Down select rows 1 to 2.
    // With row selection the key moves the current row as usual.
    if (Shift.Contains(ssShift) && options_.Contains(goRangeSelect) && !options_.Contains(goRowSelect)) {
        current_ = to;
        SelectRange(anchor_, current_);
        ScrollIntoView(to.X, to.Y);
        Invalidate();
        return;
    }
    (void)MoveCurrent(to.X, to.Y);
}

bool TCustomGrid::DoMouseWheelDown(TShiftState Shift, TPoint MousePos)
{
    if (TCustomControl::DoMouseWheelDown(Shift, MousePos)) return true;
    // The wheel scrolls one row and leaves the current cell alone. It counts as handled even at
    // the end, where the clamp keeps the row.
    SetTopRow(topRow_ + 1);
    return true;
}

bool TCustomGrid::DoMouseWheelUp(TShiftState Shift, TPoint MousePos)
{
    if (TCustomControl::DoMouseWheelUp(Shift, MousePos)) return true;
    SetTopRow(topRow_ - 1);
    return true;
}

void TCustomGrid::KeyPress(char& Key)
{
    TCustomControl::KeyPress(Key);
    if (Key == 0 || !options_.Contains(goEditing)) return;
    // Enter switches between editing and moving, committing when it closes the editor.
    if (Key == '\r' && !options_.Contains(goAlwaysShowEditor)) {
        if (EditorMode())
            HideEditor(true);
        else
            ShowEditor();
        Key = 0;
        return;
    }
    if (Key == 27 && EditorMode()) {
        HideEditor(false);
        Key = 0;
        return;
    }
    // The cast keeps characters above 127 from counting as negative; values below 32 are control
    // keys and open nothing.
    if (!EditorMode() && static_cast<unsigned char>(Key) >= 32 && CanEditShow()) {
        // Typing on a cell opens the editor with that character as its text.
        ShowEditor();
        if (EditorMode()) {
            // Selecting everything makes the typed character replace the cell's old text.
            editor_->SelectAll();
            editor_->SetSelText(std::string(1, Key));
        }
        // The character is already in the editor, so it must not be handled again.
        Key = 0;
    }
}

// ---------------------------------------------------------------------------------------

TCustomDrawGrid::TCustomDrawGrid(TComponent* AOwner, const orv::TWidgetSet* WidgetSet) : TCustomGrid(AOwner, WidgetSet)
{
}

const TClassInfo& TCustomDrawGrid::StaticClassInfo()
{
    static const TClassInfo info(TClassBuilder<TCustomDrawGrid>("TCustomDrawGrid", TCustomGrid::StaticClassInfo()));
    return info;
}

void TCustomDrawGrid::DrawCell(int32_t ACol, int32_t ARow, const TRect& ARect, TGridDrawState AState)
{
    if (OnDrawCell) OnDrawCell(this, ACol, ARow, ARect, AState);
}

bool TCustomDrawGrid::SelectCell(int32_t ACol, int32_t ARow)
{
    // A cell may be selected unless a handler sets this to false.
    bool can = true;
    if (OnSelectCell) OnSelectCell(this, ACol, ARow, can);
    return can;
}

std::string TCustomDrawGrid::GetEditText(int32_t ACol, int32_t ARow)
{
    // Without a handler the editor opens with empty text.
    std::string value;
    if (OnGetEditText) OnGetEditText(this, ACol, ARow, value);
    return value;
}

void TCustomDrawGrid::SetEditText(int32_t ACol, int32_t ARow, const std::string& Value)
{
    // Receives the committed text; storing it is up to the handler, as this class keeps no cell
    // contents.
    if (OnSetEditText) OnSetEditText(this, ACol, ARow, Value);
}

std::string TCustomDrawGrid::GetEditMask(int32_t ACol, int32_t ARow)
{
    std::string value;
    if (OnGetEditMask) OnGetEditMask(this, ACol, ARow, value);
    return value;
}

void TCustomDrawGrid::RowMoved(int32_t FromIndex, int32_t ToIndex)
{
    // The handler has to move its own data for the row, as just the height has been moved.
    if (OnRowMoved) OnRowMoved(this, FromIndex, ToIndex);
}

void TCustomDrawGrid::TopLeftChanged()
{
    if (OnTopLeftChanged) OnTopLeftChanged(this);
}

TDrawGrid::TDrawGrid(TComponent* AOwner, const orv::TWidgetSet* WidgetSet) : TCustomDrawGrid(AOwner, WidgetSet) {}

// Builds the published properties and events once, on the first call. The defaults for the counts,
// the colour and the tab stop repeat what the TCustomGrid constructor sets, so the two must be
// changed together.
const TClassInfo& TDrawGrid::StaticClassInfo()
{
    using G = TDrawGrid;
    // clang-format off
    static const TClassInfo info(TClassBuilder<G>("TDrawGrid", TCustomDrawGrid::StaticClassInfo())
        .Property("Align", &G::Align, &G::SetAlign, TAlignNames).Default(alNone)
        .Property("Anchors", &G::Anchors, &G::SetAnchors, TAnchorKindNames).Default(TAnchors{akLeft, akTop})
        .Property("Constraints", &G::Constraints, nullptr)
        .Color("Color", &G::Color, &G::SetColor).Default(clWindow)
        .Property("ColCount", &G::ColCount, &G::SetColCount).Default(5)
        .Property("DefaultColWidth", &G::DefaultColWidth, &G::SetDefaultColWidth).Default(64)
        .Property("DefaultDrawing", &G::DefaultDrawing, &G::SetDefaultDrawing).Default(true)
        .Property("DefaultRowHeight", &G::DefaultRowHeight, &G::SetDefaultRowHeight).Default(24)
        .Property("Enabled", &G::Enabled, &G::SetEnabled).Default(true)
        .Color("FixedColor", &G::FixedColor, &G::SetFixedColor).Default(clBtnFace)
        .Property("FixedCols", &G::FixedCols, &G::SetFixedCols).Default(1)
        .Property("FixedRows", &G::FixedRows, &G::SetFixedRows).Default(1)
        .Property("Font", &G::Font, nullptr)
        .Property("GridLineWidth", &G::GridLineWidth, &G::SetGridLineWidth).Default(1)
        .Property("Options", &G::Options, &G::SetOptions, TGridOptionNames).Default(kDefaultGridOptions)
        .Property("ParentFont", &G::ParentFont, &G::SetParentFont).Default(true)
        .Property("ParentShowHint", &G::ParentShowHint, &G::SetParentShowHint).Default(true)
        .Property("PopupMenu", &G::PopupMenu, &G::SetPopupMenu)
        .Property("RowCount", &G::RowCount, &G::SetRowCount).Default(5)
        .Property("ScrollBars", &G::ScrollBars, &G::SetScrollBars, TScrollStyleNames).Default(ssBoth)
        .Property("ShowHint", &G::ShowHint, &G::SetShowHint).Stored(ShowHintStored<G>)
        .Property("TabOrder", &G::TabOrder, &G::SetTabOrder).Default(-1)
        .Property("TabStop", &G::TabStop, &G::SetTabStop).Default(true)
        .Property("Visible", &G::Visible, &G::SetVisible).Default(true)
        .Event("OnClick", InheritedEvent<G>(&TControl::OnClick))
        .Event("OnContextPopup", InheritedEvent<G>(&TControl::OnContextPopup))
        .Event("OnDblClick", InheritedEvent<G>(&TControl::OnDblClick))
        .Event("OnDrawCell", InheritedEvent<G>(&TCustomDrawGrid::OnDrawCell))
        .Event("OnGetEditMask", InheritedEvent<G>(&TCustomDrawGrid::OnGetEditMask))
        .Event("OnGetEditText", InheritedEvent<G>(&TCustomDrawGrid::OnGetEditText))
        .Event("OnKeyDown", InheritedEvent<G>(&TWinControl::OnKeyDown))
        .Event("OnKeyPress", InheritedEvent<G>(&TWinControl::OnKeyPress))
        .Event("OnMouseDown", InheritedEvent<G>(&TControl::OnMouseDown))
        .Event("OnMouseMove", InheritedEvent<G>(&TControl::OnMouseMove))
        .Event("OnMouseUp", InheritedEvent<G>(&TControl::OnMouseUp))
        .Event("OnMouseWheel", InheritedEvent<G>(&TControl::OnMouseWheel))
        .Event("OnMouseWheelDown", InheritedEvent<G>(&TControl::OnMouseWheelDown))
        .Event("OnMouseWheelUp", InheritedEvent<G>(&TControl::OnMouseWheelUp))
        .Event("OnRowMoved", InheritedEvent<G>(&TCustomDrawGrid::OnRowMoved))
        .Event("OnSelectCell", InheritedEvent<G>(&TCustomDrawGrid::OnSelectCell))
        .Event("OnSetEditText", InheritedEvent<G>(&TCustomDrawGrid::OnSetEditText))
        .Event("OnTopLeftChanged", InheritedEvent<G>(&TCustomDrawGrid::OnTopLeftChanged))
        .With(PublishDragAndHelp<G>));
    // clang-format on
    return info;
}

}  // namespace orv
