// The report list in both editions: scripted mouse and key input through the application
// queue (selection in each row mode, header sorting, check boxes, in-place editing), pixels
// of cells, check boxes, the sort triangle and the line between rows worked out by hand on
// the fixed-cell test font, a golden picture, and the published property sets.
#include "orvikon/editions/vcl/replist.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <string>
#include <vector>

#include "orvikon/backends/clx/host.h"
#include "orvikon/editions/clx/qreplist.h"
#include "orvikon/framework/application.h"
#include "orvikon/framework/graphics.h"

#include "tests/control_editions_testutil.h"

namespace {

using namespace orv;
using Editions = orvtest::TControlEditions<TCustomReportListView, vcl::TReportListView, clx::TReportListView>;

// Grid geometry with the grid's defaults: columns 64 wide, rows 24 high, 1-pixel gaps.
constexpr int32_t kColPitch = 65;
constexpr int32_t kRowPitch = 25;
// The vertical middle of a row: row 3 gives 3 * 25 + 12 = 87. Row 0 is the header, so RowY(0)
// would be 12, the Y that the header clicks use.
int32_t RowY(int32_t Row)
{
    return Row * kRowPitch + 12;
}

// Runs each input test once per edition on a fresh list of 3 columns and 5 rows. Column 1 holds
// one mixed-case letter per row, column 2 starts empty for check boxes and editing, and column 3
// holds the original row number, so a test can tell how a sort moved the rows.
struct ReportListInput : ::testing::TestWithParam<orvtest::TControlEdition> {
    orvtest::TPlaced<TCustomReportListView> p;
    std::vector<std::string> log;
    void SetUp() override
    {
        p = Editions::Place(GetParam(), 300, 160);
        p->Font()->SetName(kTestFontName);
        p->Font()->SetHeight(-10);
        p->SetNrCols(3);
        p->SetNrRows(5);
        const char* names[] = {"e", "B", "d", "a", "C"};
        for (int r = 1; r <= 5; ++r) {
            p->SetElem(1, r, names[r - 1]);
            p->SetElem(3, r, std::to_string(r));
        }
        // The handlers are attached after the cells are filled, so the log holds nothing from the
        // setup. Entries keep the order of the events, which some tests compare exactly.
        p->OnSelectedChange = [this](TObject*) { log.push_back("selected"); };
        p->OnCheckedChange = [this](TObject*, bool s, int32_t c, int32_t r) {
            log.push_back("checked " + std::to_string(s) + " " + std::to_string(c) + " " + std::to_string(r));
        };
        // Empties the queue before a test posts its own input.
        Application().ProcessMessages();
    }
    bool Vcl() const { return GetParam().Edition == edVcl; }
    // Only queues the event: nothing happens until ProcessMessages runs, so a test can post a
    // press and a release at different points and then handle both. Button keeps its initial
    // value; a test for another button has to build its own event.
    void Mouse(TInputKind Kind, int32_t X, int32_t Y, TShiftState Shift = {})
    {
        TInputEvent e;
        e.Kind = Kind;
        e.X = X;
        e.Y = Y;
        e.Shift = Shift;
        Application().PostInput(*p.Form, e);
    }
    void Click(int32_t X, int32_t Y, TShiftState Shift = {})
    {
        Mouse(ikMouseDown, X, Y, Shift);
        Mouse(ikMouseUp, X, Y, Shift);
        Application().ProcessMessages();
    }
    // Posts key down, an optional key press and key up, then handles them all. Ch stays 0 for keys
    // that produce no character, such as VK_F2 and VK_DOWN, and then no key press is sent.
    void Key(uint16_t Code, char Ch = 0)
    {
        TInputEvent e;
        e.Kind = ikKeyDown;
        e.Key = Code;
        Application().PostInput(*p.Form, e);
        if (Ch != 0) {
            e.Kind = ikKeyPress;
            e.Char = Ch;
            Application().PostInput(*p.Form, e);
        }
        e.Kind = ikKeyUp;
        Application().PostInput(*p.Form, e);
        Application().ProcessMessages();
    }
    // Row numbers start at 1 and come out in ascending order, whatever order the rows were
    // selected in, so the result can be compared with a plain list.
    std::vector<int> Selected() const
    {
        std::vector<int> rows;
        for (int r = 1; r <= p->NrOfRows(); ++r)
            if (p->GetRowSelect(r)) rows.push_back(r);
        return rows;
    }
    // Joins a column's cells from top to bottom. With one character per cell the result reads as
    // the row order.
    std::string Column(int Col) const
    {
        std::string s;
        for (int r = 1; r <= p->NrOfRows(); ++r)
            s += p->GetElem(Col, r);
        return s;
    }
};
INSTANTIATE_TEST_SUITE_P(, ReportListInput, ::testing::ValuesIn(orvtest::ControlEditions()),
                         orvtest::ControlEditionName);

TEST_P(ReportListInput, SingleModeMovesTheSelection)
{
    Click(30, RowY(3));
    EXPECT_EQ(Selected(), std::vector<int>{3});
    Click(30, RowY(5));
    EXPECT_EQ(Selected(), std::vector<int>{5});
    EXPECT_EQ(p->NumSelectedRows(), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"selected", "selected"}));
    // Below the last row: nothing in mode 1.
    log.clear();
    // Y is 6 * 25 + 5 = 155: past the last cell, which ends before 150, but still inside the
    // control's height of 160.
    Click(30, 6 * kRowPitch + 5);
    EXPECT_EQ(Selected(), std::vector<int>{5});
    EXPECT_TRUE(log.empty());
}

// The steps build on each other. A plain or Ctrl click sets the row that a later Shift click
// extends from, and a Shift click leaves it alone: after the click on 2, Shift on 5 gives 2 to 5,
// but Shift on 1 gives 1 and 2. The Ctrl click on 4 moves that start, so Shift on 5 then gives
// only 4 and 5.
TEST_P(ReportListInput, MultipleModeWithShiftAndCtrl)
{
    p->SetRowSelectMode(2);
    struct Step {
        int Row;
        TShiftState Shift;
        std::vector<int> Expected;
    } steps[] = {
        {2, {}, {2}},
        {5, {ssShift}, {2, 3, 4, 5}},
        {1, {ssShift}, {1, 2}},
        {4, {ssCtrl}, {1, 2, 4}},
        {5, {ssShift}, {4, 5}},
        {4, {ssCtrl}, {5}},
    };
    for (const Step& s : steps) {
        Click(30, RowY(s.Row), s.Shift);
        EXPECT_EQ(Selected(), s.Expected) << s.Row;
    }
    // Releasing right of the last column clears every row.
    log.clear();
    // The press lands in row 2 and the release at X 215, beyond the three columns that end at 195.
    // Click can't do this, as it uses one point for both. Only the last log entry is checked,
    // since the press may report a change of its own.
    Mouse(ikMouseDown, 30, RowY(2));
    Mouse(ikMouseUp, 3 * kColPitch + 20, RowY(2));
    Application().ProcessMessages();
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(log.back(), "selected");
}

TEST_P(ReportListInput, ReleaseBelowTheRowsClearsOnlyWithTheLeftButton)
{
    p->SetRowSelectMode(2);
    Click(30, RowY(2));
    Click(30, RowY(4), TShiftState{ssCtrl});
    const int32_t below = 6 * kRowPitch + 5;  // the grid's cells end at 150
    // Built by hand because Mouse takes no button. Only a release is posted, without a press, so
    // no press can change the two selected rows first.
    TInputEvent e;
    e.Kind = ikMouseUp;
    e.X = 30;
    e.Y = below;
    e.Button = mbRight;
    Application().PostInput(*p.Form, e);
    Application().ProcessMessages();
    EXPECT_EQ(Selected(), (std::vector<int>{2, 4}));
    log.clear();
    Mouse(ikMouseUp, 30, below);
    Application().ProcessMessages();
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(log, std::vector<std::string>{"selected"});
}

TEST_P(ReportListInput, NoneModeSelectsNothingByMouse)
{
    p->SetRowSelectMode(0);
    // Emptied after the mode is set, so that only the click could add an entry.
    log.clear();
    Click(30, RowY(2));
    EXPECT_TRUE(Selected().empty());
    EXPECT_TRUE(log.empty());
}

TEST_P(ReportListInput, HeaderClicksSortAndKeepTheCurrentRow)
{
    Click(30, RowY(2));  // "B", row 2
    ASSERT_EQ(p->Row(), 2);
    // The order expected next ignores case: e, d, C, B, a. By character code the capitals would
    // sort below the small letters and give "edaCB".
    Click(30, 12);
    // The first header click sorts descending.
    EXPECT_EQ(Column(1), "edCBa");
    EXPECT_EQ(p->SortColumn(), 1);
    EXPECT_FALSE(p->SortAscending());
    // Checked by content because the index changes: "B" goes from row 2 to row 4, and the current
    // row and its selection must go with it.
    EXPECT_EQ(p->GetElem(1, p->Row()), "B");
    EXPECT_TRUE(p->GetRowSelect(p->Row()));
    // The next one, on another column, ascending.
    Click(kColPitch * 2 + 30, 12);
    EXPECT_EQ(Column(3), "12345");
    EXPECT_TRUE(p->SortAscending());
    EXPECT_EQ(p->GetElem(1, p->Row()), "B");
    // Near a border the header sizes instead; with sorting off nothing sorts.
    Click(kColPitch - 3, 12);
    // The click was at X 62, close to the first column's right edge at 64, so the sort column must
    // still be 3 from the click before.
    EXPECT_EQ(p->SortColumn(), 3);
    p->SetSortEnabled(false);
    Click(30, 12);
    EXPECT_EQ(p->SortColumn(), 3);
}

// Column 2 starts at X 65, so the three clicks are at offsets 17, 18 and 2 into the cell: 17 still
// toggles, 18 doesn't, and 2 toggles back. The mark is the first character of the stored text, "X"
// or a space.
TEST_P(ReportListInput, CheckBoxesToggleWithinEighteenPixels)
{
    p->SetCheckedCol(2, true);
    log.clear();
    Click(kColPitch + 17, RowY(1));
    EXPECT_EQ(p->StoredText(2, 1), "X");
    Click(kColPitch + 18, RowY(1));
    EXPECT_EQ(p->StoredText(2, 1), "X");
    Click(kColPitch + 2, RowY(1));
    EXPECT_EQ(p->StoredText(2, 1), " ");
    // A click on the box logs the new state, column and row before the selection event. The click
    // at offset 18 logs only "selected", even though row 1 was selected already.
    EXPECT_EQ(log, (std::vector<std::string>{"checked 1 2 1", "selected", "selected", "checked 0 2 1", "selected"}));
}

// In mode 0 the click makes row 2 current without selecting it, so a selected row can only come
// from the keys. The down key moves the current row in both editions; only the VCL edition also
// selects it.
TEST_P(ReportListInput, KeysSelectInTheVclEditionOnly)
{
    p->SetRowSelectMode(0);
    Click(30, RowY(2));
    Key(VK_DOWN);
    EXPECT_EQ(p->Row(), 3);
    EXPECT_EQ(Selected(), Vcl() ? std::vector<int>{3} : std::vector<int>{});
    p->SetAutoAdvance(true);
    Key(VK_RETURN, '\r');
    EXPECT_EQ(Selected(), Vcl() ? std::vector<int>{4} : std::vector<int>{});
}

TEST_P(ReportListInput, AutoAdvanceAlsoOnAConsumedKey)
{
    p->SetAutoAdvance(true);
    // Setting Ch to 0 marks the character as consumed. Only 'a' is treated so, which leaves 'b' as
    // the ordinary key to compare with.
    p->OnKeyPress = [](TObject*, char& Ch) {
        if (Ch == 'a') Ch = 0;
    };
    Click(30, RowY(2));
    // The VCL edition moves on when a handler consumed the key; other keys stay.
    Key('A', 'a');
    EXPECT_EQ(Selected(), Vcl() ? std::vector<int>{3} : std::vector<int>{2});
    Key('B', 'b');
    EXPECT_EQ(Selected(), Vcl() ? std::vector<int>{3} : std::vector<int>{2});
    EXPECT_EQ(p->Row(), Vcl() ? 3 : 2);
}

TEST_P(ReportListInput, EditTextEventsUseGridIndices)
{
    // Table column 2 is grid column 1; rows are the same in both.
    std::vector<std::string> seen;
    // Value arrives with the cell's text and goes back changed, so the editor must open with
    // "host" and not "old".
    p->OnGetEditText = [&](TObject*, int32_t ACol, int32_t ARow, std::string& Value) {
        seen.push_back("get " + std::to_string(ACol) + " " + std::to_string(ARow) + " " + Value);
        Value = "host";
    };
    p->OnSetEditText = [&](TObject*, int32_t ACol, int32_t ARow, const std::string& Value) {
        seen.push_back("set " + std::to_string(ACol) + " " + std::to_string(ARow) + " " + Value);
    };
    p->SetColumnEditable(2, true);
    p->SetElem(2, 4, "old");
    Click(kColPitch + 30, RowY(4));
    Key(VK_F2);
    ASSERT_TRUE(p->EditorMode());
    EXPECT_EQ(p->InplaceEditor()->Text(), "host");
    // The editor opens with its text selected: typing replaces it.
    Key('Z', 'z');
    Key(VK_RETURN, '\r');
    EXPECT_EQ(p->GetElem(2, 4), "z");
    // Only the first and last events are fixed. How many set events come between them is left
    // open.
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen.front(), "get 1 4 old");
    EXPECT_EQ(seen.back(), "set 1 4 z");
}

// For a check box column the mark is kept apart from the text being edited: the editor shows "old"
// without it, and the stored result is the mark followed by the new text, as in "X" + "zq".
TEST_P(ReportListInput, EditingACellInPlace)
{
    struct Case {
        const char* Name;
        bool Check, Password, Checked;
        const char* Stored;
    } cases[] = {
        {"plain", false, false, false, "zq"},
        {"check box", true, false, false, " zq"},
        {"checked box", true, false, true, "Xzq"},
        {"password", false, true, false, "zq"},
    };
    for (const Case& c : cases) {
        p->SetCheckedCol(2, c.Check);
        p->SetColumnIsPwd(2, c.Password);
        p->SetColumnEditable(2, true);
        p->SetElem(2, 4, "old");
        p->SetElemChecked(2, 4, c.Checked);
        // 30 pixels into the cell is past the 18 that toggle a check box, so the click makes the
        // cell current and leaves its mark as set above.
        Click(kColPitch + 30, RowY(4));
        Key(VK_F2);
        // These two are assertions that end the test, because the lines below use the editor
        // through its pointer.
        ASSERT_NE(p->InplaceEditor(), nullptr) << c.Name;
        ASSERT_TRUE(p->EditorMode()) << c.Name;
        EXPECT_EQ(p->InplaceEditor()->Text(), "old") << c.Name;
        EXPECT_EQ(p->InplaceEditor()->PasswordChar(), c.Password ? '*' : '\0') << c.Name;
        Key('Z', 'z');
        // A second key shows that only the first one replaces the selected text; if each did, the
        // result would be "q".
        Key('Q', 'q');
        Key(VK_RETURN, '\r');
        EXPECT_FALSE(p->EditorMode()) << c.Name;
        EXPECT_EQ(p->StoredText(2, 4), c.Stored) << c.Name;
        p->SetCheckedCol(2, false);
    }
    // A column that is not editable opens no editor.
    Click(30, RowY(1));
    // Column 1 was never made editable, unlike column 2.
    Key(VK_F2);
    EXPECT_FALSE(p->EditorMode());
}

TEST_P(ReportListInput, ColumnSizingEndsOnReleaseWithoutDataRows)
{
    int ups = 0;
    p->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int32_t, int32_t) { ++ups; };
    // No data row holds the grid's selection: the grid still ends its drag on the release.
    p->SetNrRows(0);
    Mouse(ikMouseDown, kColPitch - 2, 12);  // on the right border of the first column
    Mouse(ikMouseMove, 100, 12);
    Mouse(ikMouseUp, 100, 12);
    // A move after the release: if the drag were still on, the width would follow it to 130. The
    // expected 100 is the pointer's X at the release, as the first column starts at 0.
    Mouse(ikMouseMove, 130, 12);
    Application().ProcessMessages();
    EXPECT_EQ(p->GetColWidths(1), 100);
    EXPECT_EQ(ups, 0);
    // With the selection in the data cells the release reaches the host.
    p->SetNrRows(3);
    Click(30, RowY(2));
    EXPECT_EQ(ups, 1);
}

// ---- pixels -------------------------------------------------------------------------

TEST_P(ReportListInput, CellPixels)
{
    const TWidgetSet& ws = p->WidgetSet();
    p->SetCheckedCol(2, true);
    p->SetElemChecked(2, 1, true);
    p->SetElem(2, 2, "");
    p->SetHighLightRow(3);
    // An empty header leaves the sort triangle without letters around it, so its pixels can be
    // probed.
    p->SetColName(1, "");
    // Sorting descending keeps "e" in row 1, so the check mark set there stays in place. The
    // highlight belongs to the row number and not to the data, so row 3 is still the one probed.
    p->Sort(1, false);
    // Set after the sort so that it stays in row 4. The 40 characters need 240 pixels in a column
    // of 100, which forces the cut. The probe at character position 14, counted from 0, lies
    // behind the 13 letters, where the uncut text has a space, so ink there comes from the dots.
    p->SetElem(1, 4, std::string(13, 'a') + std::string(27, ' '));
    // Moves column 2 to X 101 and column 3 to 166 up to 229. The probes at X 250 are therefore
    // right of the cells, where the line between rows stands on the plain background.
    p->SetColWidths(1, 100);
    p->SetInterRowIndi(2);
    std::unique_ptr<TBitmap> shot = orvtest::Snapshot(*p);
    TCanvas& c = shot->Canvas();
    // System colours are codes that differ by edition, so the widget set turns the code into the
    // RGB value that a pixel can be compared with.
    const TColor shadow = ws.ColorToRGB(Vcl() ? orv::clBtnShadow : orv::clx::clBtnShadow);
    struct Probe {
        const char* What;
        int32_t X, Y;
        TColor Expected;
    } probes[] = {
        {"row 1 shaded", 90, 45, 0xF0E0D0},
        {"gap below row 1 filled", 90, 49, 0xF0E0D0},
        {"row 2 plain", 90, 70, 0xFFFFFF},
        {"row 3 highlighted", 90, 95, 0xCC9966},
        {"line between rows 1 and 2", 250, 51, 0x0000FF},
        {"line is 3 wide", 250, 50, 0x0000FF},
        {"line ends", 250, 53, c.Pixel(250, 60)},
        {"box frame", 100 + 1 + 4, 25 + 9, shadow},
        {"mark of row 1", 101 + 7, 25 + 9, 0x002000},
        {"no mark in row 2", 101 + 7, 50 + 9, 0xFFFFFF},
        {"text cut with dots", 3 + 14 * 6 + 3, 100 + 4, 0x002000},
        {"triangle top edge", 12, 10, 0x808080},
        {"triangle right corner", 16, 10, 0xFFFFFF},
    };
    for (const Probe& pr : probes)
        EXPECT_EQ(c.Pixel(pr.X, pr.Y), pr.Expected) << pr.What;
}

TEST_P(ReportListInput, TriangleAfterAscendingSortAndNoneAfterUnSort)
{
    p->SetColName(1, "");
    p->Sort(1, true);
    std::unique_ptr<TBitmap> shot = orvtest::Snapshot(*p);
    EXPECT_EQ(shot->Canvas().Pixel(12, 16), 0xFFFFFF);  // bottom edge
    // The edges swap shades with the direction: here the bottom edge is white, while a descending
    // triangle has a grey top edge.
    EXPECT_EQ(shot->Canvas().Pixel(9, 14), 0x808080);   // left edge
    p->UnSort();
    // A snapshot doesn't follow later changes to the list, so a new one is needed after UnSort.
    shot = orvtest::Snapshot(*p);
    EXPECT_NE(shot->Canvas().Pixel(9, 14), 0x808080);
}

// With 18-pixel rows under a 14-pixel header the line lies one pixel below the real top of
// its row: row k starts at 15 + (k - 1) x 19. Below the last row it marks the end of the list.
TEST_P(ReportListInput, LineBetweenRowsFollowsTheRealRowTops)
{
    p->SetDefRowHeight(18);
    // The expected Y values rest on this header height. Row 2, for example, starts at 15 + 19 =
    // 34, which puts the middle of its line at 35.
    ASSERT_EQ(p->RowHeights(0), 14);
    struct Case {
        int32_t Row;
        int32_t Y;  // the middle of the 3-pixel line
    } cases[] = {
        {1, 16}, {2, 35}, {6, 111},  // NrOfRows + 1: after row 5, which ends at 108 with its gap at 109
    };
    for (const Case& k : cases) {
        p->SetInterRowIndi(k.Row);
        std::unique_ptr<TBitmap> shot = orvtest::Snapshot(*p);
        TCanvas& c = shot->Canvas();
        for (int32_t dy : {-1, 0, 1})
            EXPECT_EQ(c.Pixel(250, k.Y + dy), 0x0000FF) << k.Row << " " << dy;
        // Together with the check below this fixes the thickness: two pixels from the middle the
        // line's colour must be gone.
        EXPECT_NE(c.Pixel(250, k.Y - 2), 0x0000FF) << k.Row;
        EXPECT_NE(c.Pixel(250, k.Y + 2), 0x0000FF) << k.Row;
    }
}

TEST(ReportListGolden, CellsOfEveryKind)
{
    std::vector<orvtest::TControlEdition> editions = orvtest::ControlEditions();
    auto setup = [](TCustomReportListView& l) {
        l.Font()->SetName(kTestFontName);
        l.Font()->SetHeight(-10);
        l.SetNrCols(4);
        l.SetNrRows(6);
        l.SetColName(1, "Name");
        l.SetColName(2, "Ok");
        l.SetColName(3, "Secret");
        l.SetCheckedCol(2, true);
        l.SetColumnIsPwd(3, true);
        for (int r = 1; r <= 6; ++r) {
            // The names are already in ascending order, so the later sort adds the triangle to the
            // header without moving a row.
            l.SetElem(1, r, "item " + std::to_string(r));
            l.SetElem(2, r, "v" + std::to_string(r));
            l.SetElemChecked(2, r, r % 2 == 1);
            // Lengths run from 3 to 18 characters of 6 pixels. Row 3 needs 54 and fits the
            // 64-pixel column; from row 4, with 72, the text is too wide and is shown cut.
            l.SetElem(4, r, std::string(static_cast<size_t>(r) * 3, 'w'));
        }
        // Row 2 and column 4 are both selected, so the picture also holds the cell where the two
        // selections cross.
        l.SetRowSelect(2, true);
        l.SetColSelect(4, true);
        l.SetHighLightRow(5);
        l.SetHighLightBold(true);
        l.Sort(1, true);
        l.SetInterRowIndi(4);
    };
    // The check boxes' frames are the editions' own button shadows; the rest is the same.
    for (const orvtest::TControlEdition& e : editions) {
        orvtest::TPlaced<TCustomReportListView> l = Editions::Place(e, 280, 190);
        setup(*l);
        // Each edition has a golden picture of its own, told apart by its name at the end of the
        // path.
        EXPECT_TRUE(orvtest::MatchesGolden(*orvtest::Snapshot(*l), std::string("replist/cells_") + e.Name));
    }
}

TEST(ReportListEditions, PublishedSets)
{
    // The grids' colour defaults: the VCL system colours, the CLX window and button colours.
    struct Default {
        const TClassInfo& Class;
        const char* Name;
        int64_t Expected;
    } defaults[] = {
        {vcl::TReportListView::StaticClassInfo(), "Color", static_cast<int64_t>(0x80000005)},
        {vcl::TReportListView::StaticClassInfo(), "FixedColor", static_cast<int64_t>(0x8000000F)},
        {clx::TReportListView::StaticClassInfo(), "Color", -10},
        {clx::TReportListView::StaticClassInfo(), "FixedColor", -2},
    };
    for (const Default& d : defaults) {
        const TPropInfo* prop = d.Class.FindProperty(d.Name);
        ASSERT_NE(prop, nullptr) << d.Name;
        ASSERT_TRUE(prop->OrdDefault.has_value()) << d.Name;
        // Both sides are narrowed to TColor, so a colour with its top bit set compares equal
        // whether it is held as a large positive number or as a negative one.
        EXPECT_EQ(static_cast<TColor>(*prop->OrdDefault), static_cast<TColor>(d.Expected))
            << d.Class.Edition() << d.Name;
    }
    clx::TReportListView clxList(nullptr);
    // A new list must start with the declared defaults, because a form file may leave out a
    // property that equals its default.
    EXPECT_EQ(clxList.Color(), -10);
    EXPECT_EQ(clxList.FixedColor(), -2);
    struct Row {
        const char* Name;
        bool InVcl, InClx;
    } rows[] = {
        {"NrOfColumns", true, true},
        {"RowSelectMode", true, true},
        {"ColorSelectedBothText", true, true},
        {"OnCheckedChange", true, true},
        {"Ctl3D", true, false},
        {"OnEndDock", true, false},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(vcl::TReportListView::StaticClassInfo().FindProperty(r.Name) != nullptr, r.InVcl) << r.Name;
        EXPECT_EQ(clx::TReportListView::StaticClassInfo().FindProperty(r.Name) != nullptr, r.InClx) << r.Name;
    }
}

// The CLX list inside a shown Qt form: a grab of the form's widget shows the list's
// picture pixel for pixel.
TEST(ReportListEditions, QtGrabShowsThePicture)
{
    std::vector<orvtest::TControlEdition> editions = orvtest::ControlEditions();
    // The second entry of the edition list must be the CLX one, since WidgetOf below needs a form
    // with a Qt widget.
    orvtest::TPlaced<TCustomReportListView> l = Editions::Place(editions[1], 200, 120);
    l->Font()->SetName(kTestFontName);
    l->Font()->SetHeight(-10);
    l->SetNrCols(2);
    l->SetCheckedCol(2, true);
    l->SetElem(1, 1, "one");
    l->SetElemChecked(2, 1, true);
    l->SetRowSelect(2, true);
    l->Sort(1, true);
    Application().ProcessMessages();
    const QImage picture = orvtest::ToImage(*orvtest::Snapshot(*l));
    // Converted to a 32-bit format so that both pictures can be compared by pixel value; the mask
    // in the loop drops the top byte, which carries no colour.
    const QImage shot = clx::WidgetOf(*l.Form)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Differences are counted over the whole 200 x 120 area, so a mismatch gives one failure with
    // its size instead of one per pixel.
    int differing = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 200; ++x)
            if ((shot.pixel(x, y) & 0xFFFFFF) != (picture.pixel(x, y) & 0xFFFFFF)) ++differing;
    EXPECT_EQ(differing, 0);
}

}  // namespace
