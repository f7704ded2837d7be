// The draw grid: geometry, painting through DrawCell, mouse and key navigation, column
// sizing and the in-place editor; the edit and combo box.
#include "orvikon/framework/grids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "orvikon/backends/vcl/graphics.h"
#include "orvikon/backends/vcl/host.h"
#include "orvikon/framework/application.h"
#include "orvikon/framework/forms.h"
#include "orvikon/framework/stdctrls.h"

namespace {

using namespace orv;

// Builds an event in one expression. Arguments left out stay zero or empty, so a key event has
// position 0,0 and a mouse event has no key.
TInputEvent Ev(TInputKind kind, int32_t x = 0, int32_t y = 0, uint16_t key = 0, char ch = 0, TShiftState shift = {})
{
    TInputEvent e;
    e.Kind = kind;
    e.X = x;
    e.Y = y;
    e.Key = key;
    e.Char = ch;
    e.Shift = shift;
    return e;
}

// A shown form with a focused grid at its origin, so form and grid coordinates are the same in
// these tests. The form owns the grid, which is why the raw pointer is not deleted. The map holds
// the cell texts for the editor, and the log records what the handlers are told.
struct TGridFixture : ::testing::Test {
    TForm form{nullptr};
    TDrawGrid* grid = nullptr;
    std::map<std::pair<int, int>, std::string> cells;
    std::vector<std::string> log;
    void SetUp() override
    {
        form.SetBounds(0, 0, 400, 300);
        grid = &MakeOwned<TDrawGrid>(form);
        grid->SetParent(&form);
        grid->SetBounds(0, 0, 200, 100);  // columns of 64 + 1, rows of 24 + 1
        grid->SetScrollBars(ssNone);      // the cells' geometry alone: the bars have tests of their own
        form.Show();
        // The key tests send their events to the form and rely on the grid having the focus.
        grid->SetFocus();
        // Indexing the map adds an empty string for a cell not seen before, so an untouched cell
        // opens with an empty text.
        grid->OnGetEditText = [this](TObject*, int32_t c, int32_t r, std::string& v) { v = cells[{c, r}]; };
        grid->OnSetEditText = [this](TObject*, int32_t c, int32_t r, const std::string& v) {
            cells[{c, r}] = v;
            log.push_back("set " + std::to_string(c) + "," + std::to_string(r) + " " + v);
        };
    }
    // Sends one whole keystroke: key down, the character if there is one, key up. The virtual key
    // of a letter is its capital, hence pairs such as 'N' and 'n'.
    void Type(uint16_t key, char ch = 0)
    {
        DispatchInput(form, Ev(ikKeyDown, 0, 0, key));
        if (ch != 0) DispatchInput(form, Ev(ikKeyPress, 0, 0, 0, ch));
        DispatchInput(form, Ev(ikKeyUp, 0, 0, key));
    }
    void Click(int32_t x, int32_t y)
    {
        DispatchInput(form, Ev(ikMouseDown, x, y));
        DispatchInput(form, Ev(ikMouseUp, x, y));
    }
};

TEST_F(TGridFixture, Geometry)
{
    // Column c starts at 65 * c and row r at 25 * r, and right and bottom are exclusive: cell 2,1
    // spans 130 to 194 and 25 to 49. Column 3 is cut off at 200 but still gives its full
    // rectangle, whereas a cell wholly outside gives an empty one.
    struct {
        int32_t c, r;
        TRect rect;
    } rows[] = {
        {0, 0, Rect(0, 0, 64, 24)},
        {1, 0, Rect(65, 0, 129, 24)},
        {2, 1, Rect(130, 25, 194, 49)},
        {3, 3, Rect(195, 75, 259, 99)},
        {
            4, 4, TRect{},  // beyond the client area
        },
    };
    for (auto& r : rows)
        EXPECT_EQ(grid->CellRect(r.c, r.r), r.rect) << r.c << "," << r.r;
    EXPECT_EQ(grid->MouseCoord(64, 24), (TGridCoord{0, 0}));  // the lines belong to the cell before
    EXPECT_EQ(grid->MouseCoord(65, 25), (TGridCoord{1, 1}));
    // A point outside gives -1 for both parts, even though y = 5 alone would fall in row 0.
    EXPECT_EQ(grid->MouseCoord(-1, 5), (TGridCoord{-1, -1}));
    // The columns run on past the client area, so the width stops at its 200 pixels.
    EXPECT_EQ(grid->GridWidth(), 200);
    // Fixed cells are not counted, nor is a column that is cut off: columns 1 and 2 fit, while
    // column 3 would need to reach 259.
    EXPECT_EQ(grid->VisibleColCount(), 2);
    EXPECT_EQ(grid->VisibleRowCount(), 3);  // row 3 ends at 99
    // Without vertical lines the columns close up.
    grid->SetOptions(TGridOptions{goFixedHorzLine, goHorzLine});
    // Two columns of 64 put column 2 at 128. The horizontal lines remain, so row 1 still starts at
    // 25.
    EXPECT_EQ(grid->CellRect(2, 1), Rect(128, 25, 192, 49));
    grid->SetColWidths(99, 10);  // beyond the columns: harmless
    EXPECT_EQ(grid->ColWidths(99), 0);
    grid->SetDefaultColWidth(30);
    // The new default reaches columns that already exist: column 3 goes from 64 to 30.
    EXPECT_EQ(grid->ColWidths(3), 30);
}

TEST_F(TGridFixture, PaintsEveryVisibleCellWithAFreshCanvas)
{
    std::vector<std::string> drawn;
    grid->OnDrawCell = [&](TObject*, int32_t c, int32_t r, TRect rect, TGridDrawState s) {
        drawn.push_back(std::to_string(c) + "," + std::to_string(r) + (s.Contains(gdFixed) ? "F" : "") +
                        (s.Contains(gdFocused) ? "*" : "") + (s.Contains(gdSelected) ? "S" : ""));
        EXPECT_FALSE(grid->Canvas().Font().Style().Contains(fsBold));  // reset before every cell
        // Left bold on purpose, so that the check above fails at the next cell if the canvas is
        // not reset in between.
        grid->Canvas().Font().SetStyle({fsBold});
        if (c == 2 && r == 2) {
            grid->Canvas().Brush().SetColor(clRed);
            grid->Canvas().FillRect(rect);
        }
    };
    grid->SetSelection({1, 1, 2, 1});  // anchor (1,1), current (2,1)
    // The list below holds exactly one pass, so setting the selection must not have painted
    // anything by itself before this call.
    auto pic = vcl::ComposePicture(form);
    // Cells come row by row, fixed ones included, and column 3 is drawn although 5 of its pixels
    // are all that shows. The current cell 2,1 is marked as focused but not as selected; the other
    // cell of the range is marked as selected.
    EXPECT_EQ(drawn,
              (std::vector<std::string>{"0,0F",
                                        "1,0F",
                                        "2,0F",
                                        "3,0F",
                                        "0,1F",
                                        "1,1S",
                                        "2,1*",
                                        "3,1",
                                        "0,2F",
                                        "1,2",
                                        "2,2",
                                        "3,2",
                                        "0,3F",
                                        "1,3",
                                        "2,3",
                                        "3,3"}));
    // Cell 2,2 spans 130 to 194 and 50 to 74, so this point shows the handler's own red fill.
    EXPECT_EQ(pic->Canvas().Pixel(150, 60), clRed);
    EXPECT_EQ(pic->Canvas().Pixel(64, 60), clBlack);    // fixed vertical line
    EXPECT_EQ(pic->Canvas().Pixel(129, 60), clSilver);  // normal vertical line
    // This point lies in cell 1,1, the selected cell that is not the current one.
    EXPECT_EQ(pic->Canvas().Pixel(100, 30), ColorToRGB(clHighlight));
    EXPECT_EQ(pic->Canvas().Pixel(10, 10), ColorToRGB(clBtnFace));
}

// The using declarations make Paint and SetCanvasRedirect public, so a grid without a form can be
// painted by a direct call.
struct TOpenDrawGrid : TDrawGrid {
    using TDrawGrid::Paint;
    using TDrawGrid::SetCanvasRedirect;
    using TDrawGrid::TDrawGrid;
};

// The grid painted on a picture of its size that starts in a colour no grid uses.
std::unique_ptr<vcl::TBitmap> PaintAlone(TOpenDrawGrid& Grid)
{
    auto pic = std::make_unique<vcl::TBitmap>();
    pic->SetSize(Grid.Width(), Grid.Height());
    // The layout test draws its grid colours from 0x100000 upwards, so this value cannot equal one
    // of them, and a pixel left unpainted by one of the two ways shows up as a difference.
    pic->Canvas().Brush().SetColor(static_cast<TColor>(0x010203));
    pic->Canvas().FillRect(Rect(0, 0, Grid.Width(), Grid.Height()));
    Grid.SetCanvasRedirect(&pic->Canvas());
    Grid.Paint();
    // The bitmap goes to the caller and may be destroyed before the grid, so the grid must not
    // keep a pointer to its canvas.
    Grid.SetCanvasRedirect(nullptr);
    return pic;
}

// The plain painting rule: the whole client area in the grid's colour first, then each cell
// filled in its colour (highlight when selected), here written out by an OnDrawCell with
// the default drawing off. Random layouts must give the same picture as the default drawing.
TEST(DrawGridPaint, DefaultDrawingPaintsAsTheBackgroundThenEachCell)
{
    // The fixed seed repeats the same layouts on each run, so a failing round can be reproduced.
    // Another standard library may turn the same seed into other layouts.
    std::mt19937 rng(39);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const TGridOption lines[] = {goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine};
    const TScrollStyle bars[] = {ssNone, ssHorizontal, ssVertical, ssBoth};
    // One grid serves all the rounds, so each layout is set on top of the one before.
    TOpenDrawGrid grid(nullptr);
    for (int round = 0; round < 400; ++round) {
        grid.SetColCount(pick(1, 9));
        grid.SetRowCount(pick(1, 9));
        // The counts are set first because the limits of later picks depend on them. At most one
        // less than the count is fixed, so at least one column and one row can scroll.
        grid.SetFixedCols(pick(0, grid.ColCount() - 1));
        grid.SetFixedRows(pick(0, grid.RowCount() - 1));
        // About a quarter of the columns, and of the rows below, get size 0, which covers hidden
        // cells next to visible ones.
        for (int32_t c = 0; c < grid.ColCount(); ++c)
            grid.SetColWidths(c, pick(0, 3) == 0 ? 0 : pick(1, 90));
        for (int32_t r = 0; r < grid.RowCount(); ++r)
            grid.SetRowHeights(r, pick(0, 3) == 0 ? 0 : pick(1, 50));
        grid.SetGridLineWidth(pick(0, 3));
        TGridOptions options;
        for (TGridOption o : lines)
            if (pick(0, 1) == 1) options.Include(o);
        grid.SetOptions(options);
        grid.SetScrollBars(bars[pick(0, 3)]);
        grid.SetBounds(0, 0, pick(1, 380), pick(1, 280));
        // The first scrolling column is picked from those that are not fixed, so the limits need
        // the counts and fixed counts set above.
        grid.SetLeftCol(pick(grid.FixedCols(), grid.ColCount() - 1));
        grid.SetTopRow(pick(grid.FixedRows(), grid.RowCount() - 1));
        // These corners may lie past the last cell or in reverse order, and both ways of painting
        // have to treat such a selection alike.
        grid.SetSelection({pick(0, 8), pick(0, 8), pick(0, 8), pick(0, 8)});
        grid.SetColor(static_cast<TColor>(pick(0x100000, 0xFFFFFF)));
        grid.SetFixedColor(static_cast<TColor>(pick(0x100000, 0xFFFFFF)));
        const std::string at = "round " + std::to_string(round);

        grid.SetDefaultDrawing(true);
        grid.OnDrawCell = nullptr;
        const auto byDefault = PaintAlone(grid);
        grid.SetDefaultDrawing(false);
        // The brush is set here for selected cells alone. For the others the handler relies on the
        // grid having put the cell's own colour in the brush before the call.
        grid.OnDrawCell = [&grid](TObject*, int32_t, int32_t, TRect rect, TGridDrawState s) {
            if (s.Contains(gdSelected)) grid.Canvas().Brush().SetColor(clHighlight);
            grid.Canvas().FillRect(rect);
        };
        const auto plain = PaintAlone(grid);
        // The surfaces are read while both bitmaps are still held above.
        const TPixelSurface a = byDefault->Surface(), b = plain->Surface();
        int differing = 0;
        for (int32_t y = 0; y < b.Height; ++y)
            differing += !std::equal(a.Row(y), a.Row(y) + a.Width, b.Row(y));
        // An assertion stops at the first bad layout and names its round, rather than reporting
        // hundreds of them.
        ASSERT_EQ(differing, 0) << at << ": rows differ";
    }
}

TEST_F(TGridFixture, MouseAndKeysMoveTheCurrentCell)
{
    std::vector<std::string> order;
    grid->OnSelectCell = [&](TObject*, int32_t c, int32_t r, bool& ok) {
        order.push_back("select " + std::to_string(c) + "," + std::to_string(r));
        // One single cell, 3,4, is refused as the current cell.
        ok = !(c == 3 && r == 4);
    };
    grid->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int32_t, int32_t) {
        order.push_back("OnMouseDown row " + std::to_string(grid->Row()));
    };
    Click(140, 55);
    // The point 140,55 lies in column 2 and row 2. The cell changes before OnMouseDown is called,
    // so the handler already sees the new row.
    EXPECT_EQ(order, (std::vector<std::string>{"select 2,2", "OnMouseDown row 2"}));
    Type(VK_DOWN);
    // Row 3 ends at 99 and fits in the 100 pixels, so nothing scrolls yet.
    EXPECT_EQ(grid->TopRow(), 1);
    Type(VK_DOWN);
    EXPECT_EQ(grid->Row(), 4);
    // Row 4 needs one row to go: the fixed row and rows 2 to 4 fill the 100 pixels exactly.
    EXPECT_EQ(grid->TopRow(), 2);  // scrolled into view
    Type(VK_RIGHT);
    EXPECT_EQ(grid->Col(), 2);  // refused by SelectCell
    Type(VK_RIGHT, 0);
    Type(VK_END, 0);
    Type(VK_HOME, 0);
    // Home stops at column 1 because column 0 is fixed.
    EXPECT_EQ(grid->Col(), 1);
    // A range by Shift and arrows.
    Type(VK_RIGHT, 0);
    DispatchInput(form, Ev(ikKeyDown, 0, 0, VK_RIGHT, 0, {ssShift}));
    // The range takes in cell 3,4, although the handler refuses that cell for a plain move.
    EXPECT_EQ(grid->Selection(), (TGridRect{2, 4, 3, 4}));
    // A selection past the cells is kept, not refused.
    grid->SetSelection({5, 5, 5, 5});
    EXPECT_EQ(grid->Selection(), (TGridRect{5, 5, 5, 5}));
    Type(VK_UP);
    // From 5,5 the Up key gives row 4, and the column, which was past the last one, is brought
    // back to 4.
    EXPECT_EQ(grid->Row(), 4);
    EXPECT_EQ(grid->Col(), 4);
}

TEST_F(TGridFixture, HeaderBorderSizesTheColumn)
{
    grid->SetOptions(grid->Options() + TGridOptions{goColSizing});
    DispatchInput(form, Ev(ikMouseDown, 131, 10));  // 2 px right of column 1's border at 129
    DispatchInput(form, Ev(ikMouseMove, 150, 10, 0, 0, {ssLeft}));
    DispatchInput(form, Ev(ikMouseMove, 300, 12, 0, 0, {ssLeft}));  // captured outside the grid
    DispatchInput(form, Ev(ikMouseUp, 300, 12));
    // The width is the pointer's x less the column's left edge, 300 - 65 = 235. The 2 pixels
    // between the press and the border are not carried along; they would give 64 + 169 = 233.
    EXPECT_EQ(grid->ColWidths(1), 235);
    // The drag ended with the button release, so a later move changes nothing, even with the left
    // button reported as down.
    DispatchInput(form, Ev(ikMouseMove, 310, 12, 0, 0, {ssLeft}));
    EXPECT_EQ(grid->ColWidths(1), 235);
}

TEST_F(TGridFixture, InplaceEditorCommitsOnce)
{
    grid->SetOptions(grid->Options() + TGridOptions{goEditing});
    cells[{1, 1}] = "old";
    Type(VK_F2);
    // Asserted because the next lines use the editor.
    ASSERT_TRUE(grid->EditorMode());
    EXPECT_EQ(grid->InplaceEditor()->Text(), "old");
    EXPECT_EQ(grid->InplaceEditor()->BoundsRect(), grid->CellRect(1, 1));
    Type('N', 'n');  // replaces the selected text
    Type('E', 'e');
    // Typing changes the editor's text alone; the host hears nothing until the edit is committed.
    EXPECT_TRUE(log.empty());
    // Return sends a key down and then '\r'. With goEditing set, an Enter character also opens the
    // editor, so the pair must end with the editor closed and a single commit.
    Type(VK_RETURN, '\r');
    EXPECT_FALSE(grid->EditorMode());
    EXPECT_EQ(log, (std::vector<std::string>{"set 1,1 ne"}));
    // Typing on a cell opens the editor with the character; Escape cancels.
    Type('Z', 'z');
    EXPECT_EQ(grid->InplaceEditor()->Text(), "z");
    Type(VK_ESCAPE, 27);
    EXPECT_FALSE(grid->EditorMode());
    EXPECT_EQ(log.size(), 1u);
    // Down commits and moves.
    Type(VK_F2);
    Type('Q', 'q');
    Type(VK_DOWN);
    EXPECT_EQ(grid->Row(), 2);
    // The text goes to cell 1,1, where the edit began, and not to row 2, where the grid has moved.
    EXPECT_EQ(log.back(), "set 1,1 q");
    EXPECT_TRUE(grid->Focused());
}

TEST_F(TGridFixture, EditMaskIsAskedBeforeTheTextForTheCellOpened)
{
    grid->SetOptions(grid->Options() + TGridOptions{goEditing});
    grid->OnGetEditMask = [this](TObject*, int32_t c, int32_t r, std::string& v) {
        log.push_back("mask " + std::to_string(c) + "," + std::to_string(r));
        v = c == 2 ? "!99;1;_" : "";
    };
    grid->OnGetEditText = [this](TObject*, int32_t, int32_t, std::string& v) {
        log.push_back("text");
        v = "12";
    };
    grid->SetCol(2);
    Type(VK_F2);
    ASSERT_TRUE(grid->EditorMode());
    EXPECT_EQ(grid->InplaceEditor()->EditMask(), "!99;1;_");
    // Closes the editor without a commit, so the next F2 opens it anew and asks for mask and text
    // again.
    Type(VK_ESCAPE, 27);
    grid->SetCol(1);
    Type(VK_F2);
    // An empty answer has to replace the mask left from column 2.
    EXPECT_EQ(grid->InplaceEditor()->EditMask(), "");
    // Each opening asks once for the mask and once for the text, in that order.
    EXPECT_EQ(log, (std::vector<std::string>{"mask 2,1", "text", "mask 1,1", "text"}));
}

TEST_F(TGridFixture, MoveRowCarriesTheHeightAndTellsTheHost)
{
    // Each row gets a height of its own, 10 to 14, so the heights show where each row went.
    for (int32_t r = 0; r < 5; ++r)
        grid->SetRowHeights(r, 10 + r);
    grid->OnRowMoved = [this](TObject*, int32_t from, int32_t to) {
        log.push_back(std::to_string(from) + ">" + std::to_string(to));
    };
    // The moves build on each other. Taking row 1 out and putting it in at 3 turns 10, 11, 12, 13,
    // 14 into 10, 12, 13, 11, 14, and the second move starts from there.
    struct {
        int32_t From, To;
        std::vector<int32_t> Heights;
    } moves[] = {
        {1, 3, {10, 12, 13, 11, 14}},
        {4, 0, {14, 10, 12, 13, 11}},
        {2, 2, {14, 10, 12, 13, 11}},  // nothing moves, nothing fires
        {5, 0, {14, 10, 12, 13, 11}},  // outside the grid
    };
    for (auto& m : moves) {
        grid->MoveRow(m.From, m.To);
        std::vector<int32_t> heights;
        for (int32_t r = 0; r < 5; ++r)
            heights.push_back(grid->RowHeights(r));
        EXPECT_EQ(heights, m.Heights) << m.From << ">" << m.To;
    }
    EXPECT_EQ(log, (std::vector<std::string>{"1>3", "4>0"}));
}

TEST_F(TGridFixture, EnterIsConsumedOnlyWhenEditing)
{
    std::string seen;
    grid->OnKeyPress = [&](TObject*, char& k) { seen += k == '\r' ? 'R' : k; };
    char k = '\r';
    DispatchInput(form, Ev(ikKeyPress, 0, 0, 0, k));
    grid->SetOptions(grid->Options() + TGridOptions{goEditing});
    DispatchInput(form, Ev(ikKeyPress, 0, 0, 0, '\r'));
    EXPECT_TRUE(grid->EditorMode());
    // OnKeyPress sees both Enters, with and without goEditing, and the second one also opens the
    // editor.
    EXPECT_EQ(seen, "RR");
}

TEST(Edit, ChangeFiresForNewTextsAndUserEdits)
{
    TForm form(nullptr);
    auto& edit = MakeOwned<TEdit>(form);
    edit.SetParent(&form);
    form.Show();
    int changes = 0;
    edit.OnChange = [&](TObject*) {
        ++changes;
        if (edit.Text() == "loop") edit.SetText("looped");  // re-entrant
    };
    edit.SetText("abc");
    // Setting the text that is already there fires nothing.
    edit.SetText("abc");
    EXPECT_EQ(changes, 1);
    edit.SetText("loop");
    EXPECT_EQ(edit.Text(), "looped");
    // "loop" fires once, and the handler's own SetText fires again from inside that call. The
    // nested text is no longer "loop", so it ends there: 1 + 2 = 3.
    EXPECT_EQ(changes, 3);
    edit.SetSelStart(-1);
    EXPECT_EQ(edit.SelStart(), 0);
    edit.SetSelStart(99);
    // Positions are limited to the text: below zero gives 0, and 99 gives 6, the length of
    // "looped".
    EXPECT_EQ(edit.SelStart(), 6);
    edit.SetFocus();  // AutoSelect
    EXPECT_EQ(edit.SelLength(), 6);
    // The handler may change the character on its way in: 0 drops it, and any other value is
    // entered instead.
    edit.OnKeyPress = [](TObject*, char& k) {
        if (k == '-') k = 0;
        if (k == 'a') k = 'A';
    };
    Application().PostText(form, "a-b\r");
    // Posted text waits in the queue until the messages are processed.
    Application().ProcessMessages();
    // The first character replaces the selected "looped" and arrives as A, the dash is dropped, b
    // is added, and the '\r' adds nothing to a single-line edit.
    EXPECT_EQ(edit.Text(), "Ab");
    DispatchInput(form, Ev(ikKeyPress, 0, 0, 0, '\b'));
    EXPECT_EQ(edit.Text(), "A");
    // Three changes: A in place of the selection, b, and the backspace. The dropped dash and the
    // '\r' count for none.
    EXPECT_EQ(changes, 3 + 3);
    edit.SetMaxLength(3);
    edit.SetSelText("xyz");
    // The limit of 3 leaves room for two more characters after A, so z is cut off.
    EXPECT_EQ(edit.Text(), "Axy");
}

TEST(Memo, EnterBreaksLines)
{
    TForm form(nullptr);
    auto& memo = MakeOwned<TMemo>(form);
    memo.SetParent(&form);
    form.Show();
    memo.SetFocus();
    Application().PostText(form, "ab\rc");
    Application().ProcessMessages();
    EXPECT_EQ(memo.Text(), "ab\r\nc");
    EXPECT_EQ(memo.Lines(), (std::vector<std::string>{"ab", "c"}));
    DispatchInput(form, Ev(ikKeyPress, 0, 0, 0, '\b'));
    // The first backspace took the c; this one has to remove both characters of the line break.
    DispatchInput(form, Ev(ikKeyPress, 0, 0, 0, '\b'));
    EXPECT_EQ(memo.Text(), "ab");  // CR LF goes as one
}

// Logs each virtual call before passing it on to the base, so the log shows the order in which the
// combo box makes them.
class TColorCombo : public TCustomComboBox {
public:
    using TCustomComboBox::TCustomComboBox;
    std::vector<std::string> log;

protected:
    void DrawItem(int32_t Index, const TRect& R, TOwnerDrawState State) override
    {
        log.push_back("draw " + std::to_string(Index) + (State.Contains(odComboBoxEdit) ? " edit" : ""));
        // Each item has to start with a black pen, whatever was drawn before.
        EXPECT_EQ(Canvas().Pen().Color(), clBlack);
        TCustomComboBox::DrawItem(Index, R, State);
    }
    void DropDown() override
    {
        log.push_back("DropDown");
        TCustomComboBox::DropDown();
    }
    void Click() override
    {
        // The index is read before the base runs, so the log shows that it has already changed
        // when Click is called.
        log.push_back("Click " + std::to_string(ItemIndex()));
        TCustomComboBox::Click();
    }
    void Change() override
    {
        log.push_back("Change");
        TCustomComboBox::Change();
    }
};

TEST(ComboBox, UserSelectionAndDropDown)
{
    TForm form(nullptr);
    auto& combo = MakeOwned<TColorCombo>(form);
    combo.SetParent(&form);
    combo.SetStyle(csOwnerDrawFixed);
    combo.SetItems({"red", "green", "blue"});
    form.Show();
    combo.SetItemIndex(0);  // by code: nothing fires
    // Drops whatever setting up and showing the form has logged, so the list below starts with the
    // mouse press.
    combo.log.clear();
    DispatchInput(form, Ev(ikMouseDown, 5, 5));
    DispatchInput(form, Ev(ikMouseUp, 5, 5));
    EXPECT_TRUE(combo.DroppedDown());
    combo.ChooseFromList(2);
    EXPECT_FALSE(combo.DroppedDown());
    DispatchInput(form, Ev(ikKeyDown, 0, 0, VK_UP));
    EXPECT_EQ(combo.Text(), "green");
    // How often the box repaints is not under test here, so the draw entries are taken out before
    // the order is compared.
    combo.log.erase(
        std::remove_if(
            combo.log.begin(), combo.log.end(), [](const std::string& s) { return s.rfind("draw", 0) == 0; }),
        combo.log.end());
    // The mouse press and release give DropDown and Click 0, with no Change because the item stays
    // the same. Choosing item 2, and then moving up to item 1, each give Click followed by Change.
    EXPECT_EQ(combo.log, (std::vector<std::string>{"DropDown", "Click 0", "Click 2", "Change", "Click 1", "Change"}));
    combo.log.clear();
    combo.Repaint();
    // With the list closed, a repaint draws the current item once, in the edit part.
    EXPECT_EQ(combo.log, (std::vector<std::string>{"draw 1 edit"}));
    combo.Items().Clear();
    EXPECT_EQ(combo.ItemIndex(), -1);
}

}  // namespace
