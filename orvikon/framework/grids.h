// Grids: TCustomGrid lays out columns and rows (fixed ones first, the others scrolled from
// LeftCol and TopRow), paints every visible cell through DrawCell, moves the current cell
// and the selection by mouse and keys, sizes columns on a header border, and edits the
// current cell in an in-place editor (GetEditText when it opens, SetEditText once when it
// commits). Scroll bars (drawn in the grid's picture) show where the cells do not fit and
// scroll by clicks; the wheel scrolls a row a notch. TCustomDrawGrid fires the cell events;
// TDrawGrid publishes them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "orvikon/framework/controls.h"
#include "orvikon/framework/stdctrls.h"

namespace orv {

enum TGridOption : uint8_t {
    goFixedVertLine,
    goFixedHorzLine,
    goVertLine,
    goHorzLine,
    goRangeSelect,
    goDrawFocusSelected,
    goRowSizing,
    goColSizing,
    goRowMoving,
    goColMoving,
    goEditing,
    goTabs,
    goRowSelect,
    goAlwaysShowEditor,
    goThumbTracking
};
using TGridOptions = TSet<TGridOption>;
inline constexpr std::array<std::string_view, 15> TGridOptionNames = {"goFixedVertLine",
                                                                      "goFixedHorzLine",
                                                                      "goVertLine",
                                                                      "goHorzLine",
                                                                      "goRangeSelect",
                                                                      "goDrawFocusSelected",
                                                                      "goRowSizing",
                                                                      "goColSizing",
                                                                      "goRowMoving",
                                                                      "goColMoving",
                                                                      "goEditing",
                                                                      "goTabs",
                                                                      "goRowSelect",
                                                                      "goAlwaysShowEditor",
                                                                      "goThumbTracking"};
inline constexpr TGridOptions kDefaultGridOptions{
    goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect};

// Which scroll bars the grid may show; each shows only while its cells do not fit.
enum TScrollStyle : uint8_t { ssNone, ssHorizontal, ssVertical, ssBoth };
inline constexpr std::array<std::string_view, 4> TScrollStyleNames = {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"};

enum TGridDrawStateItem : uint8_t { gdSelected, gdFocused, gdFixed };
using TGridDrawState = TSet<TGridDrawStateItem>;

struct TGridCoord {
    int32_t X = 0;
    int32_t Y = 0;
    friend bool operator==(const TGridCoord&, const TGridCoord&) = default;
};
// Columns Left..Right and rows Top..Bottom, all inclusive.
struct TGridRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    friend bool operator==(const TGridRect&, const TGridRect&) = default;
};

using TDrawCellEvent =
    std::function<void(TObject* Sender, int32_t ACol, int32_t ARow, TRect Rect, TGridDrawState State)>;
using TSelectCellEvent = std::function<void(TObject* Sender, int32_t ACol, int32_t ARow, bool& CanSelect)>;
using TGetEditEvent = std::function<void(TObject* Sender, int32_t ACol, int32_t ARow, std::string& Value)>;
using TSetEditEvent = std::function<void(TObject* Sender, int32_t ACol, int32_t ARow, const std::string& Value)>;
using TMovedEvent = std::function<void(TObject* Sender, int32_t FromIndex, int32_t ToIndex)>;

class TCustomGrid;

// The editor a grid shows over its current cell: Enter commits, Escape cancels, Up, Down,
// PageUp and PageDown commit and move the grid's current cell.
class TInplaceEdit : public TCustomEdit {
public:
    explicit TInplaceEdit(TCustomGrid& Grid);
    // The edit mask the grid gave for the cell being edited (empty: none).
    const std::string& EditMask() const { return editMask_; }
    void SetEditMask(const std::string& Value) { editMask_ = Value; }

protected:
    void KeyDown(uint16_t& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void DoExit() override;

private:
    TCustomGrid* grid_;
    std::string editMask_;
};

class TCustomGrid : public TCustomControl {
public:
    explicit TCustomGrid(TComponent* AOwner, const orv::TWidgetSet* WidgetSet = nullptr);
    ~TCustomGrid() override;
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    static const TClassInfo& StaticClassInfo();

    // Counts (at least 1 each; fixed ones fewer than the count); current cell and
    // selection stay inside the non-fixed cells.
    int32_t ColCount() const { return static_cast<int32_t>(colWidths_.size()); }
    void SetColCount(int32_t Value);
    int32_t RowCount() const { return static_cast<int32_t>(rowHeights_.size()); }
    void SetRowCount(int32_t Value);
    int32_t FixedCols() const { return fixedCols_; }
    void SetFixedCols(int32_t Value);
    int32_t FixedRows() const { return fixedRows_; }
    void SetFixedRows(int32_t Value);
    // Setting a default size resets every column's (row's) size.
    int32_t DefaultColWidth() const { return defaultColWidth_; }
    void SetDefaultColWidth(int32_t Value);
    int32_t DefaultRowHeight() const { return defaultRowHeight_; }
    void SetDefaultRowHeight(int32_t Value);
    // Sizes of single columns and rows; indices outside the grid read 0 and are not written.
    int32_t ColWidths(int32_t Index) const;
    void SetColWidths(int32_t Index, int32_t Value);
    int32_t RowHeights(int32_t Index) const;
    void SetRowHeights(int32_t Index, int32_t Value);
    int32_t GridLineWidth() const { return gridLineWidth_; }
    void SetGridLineWidth(int32_t Value);
    TGridOptions Options() const { return options_; }
    void SetOptions(TGridOptions Value);
    TColor FixedColor() const { return fixedColor_; }
    void SetFixedColor(TColor Value);
    bool DefaultDrawing() const { return defaultDrawing_; }
    void SetDefaultDrawing(bool Value);
    // The scroll bars take their width (height) from the cells' area while they show.
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle Value);

    // The current cell; moving it asks SelectCell first and scrolls it into view.
    int32_t Col() const { return current_.X; }
    void SetCol(int32_t Value) { MoveCurrent(Value, current_.Y); }
    int32_t Row() const { return current_.Y; }
    void SetRow(int32_t Value) { MoveCurrent(current_.X, Value); }
    // The selected cells, from the anchor (top-left of a set value) to the current cell
    // (its bottom-right). Setting it asks no SelectCell and refuses nothing: a selection
    // past the last cells leaves the grid without a current cell.
    TGridRect Selection() const { return selection_; }
    void SetSelection(const TGridRect& Value);

    // The first non-fixed column and row shown; clamped to what can scroll.
    int32_t LeftCol() const { return leftCol_; }
    void SetLeftCol(int32_t Value);
    int32_t TopRow() const { return topRow_; }
    void SetTopRow(int32_t Value);
    // Non-fixed columns (rows) shown in full.
    int32_t VisibleColCount() const;
    int32_t VisibleRowCount() const;

    // The cell's rectangle in client coordinates (empty for a cell not shown).
    TRect CellRect(int32_t ACol, int32_t ARow) const;
    // The cell under a client point ((-1, -1) outside the cells); a grid line belongs to the
    // cell before it.
    TGridCoord MouseCoord(int32_t X, int32_t Y) const;
    void MouseToCell(int32_t X, int32_t Y, int32_t& ACol, int32_t& ARow) const;
    // The extent of the cells shown, at most the client size less the scroll bars.
    int32_t GridWidth() const;
    int32_t GridHeight() const;

    // The in-place editor over the current cell.
    bool EditorMode() const;
    void SetEditorMode(bool Value);
    void ShowEditor();
    // Hides the editor; Commit passes its text to SetEditText first.
    void HideEditor(bool Commit = true);
    TInplaceEdit* InplaceEditor() const { return editor_; }

    // Moves row FromIndex to ToIndex with its height (the rows between shift by one); the
    // cells' data follows through RowMoved.
    void MoveRow(int32_t FromIndex, int32_t ToIndex);

protected:
    friend class TInplaceEdit;

    virtual void DrawCell(int32_t ACol, int32_t ARow, const TRect& ARect, TGridDrawState AState) = 0;
    virtual bool SelectCell(int32_t ACol, int32_t ARow);
    virtual std::string GetEditText(int32_t ACol, int32_t ARow);
    virtual void SetEditText(int32_t ACol, int32_t ARow, const std::string& Value);
    // The edit mask of a cell, asked when the in-place editor opens on it.
    virtual std::string GetEditMask(int32_t ACol, int32_t ARow);
    virtual void RowMoved(int32_t FromIndex, int32_t ToIndex) { (void)FromIndex, (void)ToIndex; }
    virtual bool CanEditShow() const;
    virtual void TopLeftChanged() {}
    virtual void ColWidthsChanged() { Invalidate(); }
    virtual void RowHeightsChanged() { Invalidate(); }

    void Paint() override;
    void Click() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void KeyDown(uint16_t& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    // A notch scrolls one row, unless the host's handler took it.
    bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
    bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;

    // Moves the current cell (asking SelectCell); false when refused or out of range.
    bool MoveCurrent(int32_t ACol, int32_t ARow);

private:
    // A scroll bar's parts in client coordinates (all empty while it is hidden).
    struct TScrollBarParts {
        TRect Bar, Less, More, Thumb;
    };
    void ShownScrollBars(bool& Horz, bool& Vert) const;
    int32_t AreaWidth() const;   // the client width less a vertical scroll bar
    int32_t AreaHeight() const;  // the client height less a horizontal scroll bar
    TScrollBarParts ScrollBarParts(bool Vertical) const;
    void PaintScrollBar(TCanvas& C, bool Vertical);
    // Scrolls for a press on a scroll bar (or grabs its thumb); false when the point is on none.
    bool ScrollBarPress(int32_t X, int32_t Y);
    // Scrolls to where the grabbed thumb is dragged (Along: the pointer along its bar).
    void DragThumbTo(int32_t Along);
    int32_t VertLineWidth() const;        // gap after each column
    int32_t HorzLineWidth() const;        // gap after each row
    int32_t ColLeft(int32_t ACol) const;  // -1 when not shown
    int32_t RowTop(int32_t ARow) const;
    int32_t MaxLeftCol() const;
    int32_t MaxTopRow() const;
    void ClampState();
    void ScrollIntoView(int32_t ACol, int32_t ARow);
    void SelectRange(TGridCoord Anchor, TGridCoord To);
    void PlaceEditor();

    std::vector<int32_t> colWidths_;
    std::vector<int32_t> rowHeights_;
    int32_t fixedCols_ = 1;
    int32_t fixedRows_ = 1;
    int32_t defaultColWidth_ = 64;
    int32_t defaultRowHeight_ = 24;
    int32_t gridLineWidth_ = 1;
    TGridOptions options_ = kDefaultGridOptions;
    TColor fixedColor_ = clBtnFace;
    bool defaultDrawing_ = true;
    TScrollStyle scrollBars_ = ssBoth;
    TGridCoord current_{1, 1};
    TGridCoord anchor_{1, 1};
    TGridRect selection_{1, 1, 1, 1};
    int32_t leftCol_ = 1;
    int32_t topRow_ = 1;
    int32_t sizingCol_ = -1;
    int32_t sizingStart_ = 0;
    bool selecting_ = false;
    bool barPressed_ = false;  // the left button went down on a scroll bar
    bool thumbDragging_ = false;
    bool thumbVertical_ = false;
    int32_t thumbGrab_ = 0;  // where in the thumb it was grabbed
    TInplaceEdit* editor_ = nullptr;
};

class TCustomDrawGrid : public TCustomGrid {
public:
    explicit TCustomDrawGrid(TComponent* AOwner, const orv::TWidgetSet* WidgetSet = nullptr);
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    static const TClassInfo& StaticClassInfo();

    TDrawCellEvent OnDrawCell;
    TSelectCellEvent OnSelectCell;
    TGetEditEvent OnGetEditText;
    TSetEditEvent OnSetEditText;
    TNotifyEvent OnTopLeftChanged;
    TGetEditEvent OnGetEditMask;
    TMovedEvent OnRowMoved;

protected:
    // Fires OnDrawCell.
    void DrawCell(int32_t ACol, int32_t ARow, const TRect& ARect, TGridDrawState AState) override;
    bool SelectCell(int32_t ACol, int32_t ARow) override;
    std::string GetEditText(int32_t ACol, int32_t ARow) override;
    void SetEditText(int32_t ACol, int32_t ARow, const std::string& Value) override;
    std::string GetEditMask(int32_t ACol, int32_t ARow) override;
    void RowMoved(int32_t FromIndex, int32_t ToIndex) override;
    void TopLeftChanged() override;
};

class TDrawGrid : public TCustomDrawGrid {
public:
    explicit TDrawGrid(TComponent* AOwner, const orv::TWidgetSet* WidgetSet = nullptr);
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    static const TClassInfo& StaticClassInfo();
};

}  // namespace orv
