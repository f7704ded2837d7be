// The table editor worked through the application's queue in both editions: typing into
// cells, the data menu's and header menu's items chosen by a scripted chooser, the header
// highlight, the name editor and the comment memo.
#include "orvikon/controls/vazore.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <QImage>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "orvikon/backends/clx/host.h"
#include "orvikon/editions/clx/qvazore.h"
#include "orvikon/editions/vcl/vazore.h"
#include "orvikon/framework/application.h"
#include "orvikon/framework/clipboard.h"
#include "orvikon/framework/menus.h"
#include "orvikon/framework/widgetset.h"
#include "orvikon/rtl/stream.h"

#include "tests/control_editions_testutil.h"
#include "tests/tempdir_testutil.h"

namespace orv {
namespace {

using Editions = orvtest::TControlEditions<TCustomVAzoRe, vcl::TVAzoRe, clx::TVAzoRe>;

// The grid's geometry: names column 80, attribute column 32, data columns 64 wide, rows
// 24 high, 1-pixel lines.
int32_t ColX(int32_t GridCol)
{
    // Each left edge is the one before it plus its width and a 1-pixel line: 81 = 80 + 1, 114 = 81
    // + 32 + 1. The result is the column's middle, so ColX(2) is 114 + 32 = 146. GridCol must be 0
    // to 4, as nothing checks the index.
    const int32_t lefts[] = {0, 81, 114, 179, 244};
    const int32_t widths[] = {80, 32, 64, 64, 64};
    return lefts[GridCol] + widths[GridCol] / 2;
}
int32_t RowY(int32_t GridRow)
{
    // One row takes 24 pixels and its line, so the middles are 25 apart: row 0 at 12, row 4 at
    // 112.
    return GridRow * 25 + 12;
}

// The item of an open menu with that component name, at any depth.
TMenuItem* FindItem(TMenuItem& Parent, const std::string& Name)
{
    // Depth first: an item's own children are searched before its next sibling, and the first
    // match wins. The parent itself is not tested.
    for (int i = 0; i < Parent.Count(); ++i) {
        TMenuItem* item = Parent.Items(i);
        if (item->Name() == Name) return item;
        if (TMenuItem* deeper = FindItem(*item, Name)) return deeper;
    }
    return nullptr;
}

// The chooser installed here stands in for a user at the menus. It records each opening and
// answers from the script, so a test queues its choices first and then clicks.
struct VAzoReInput : ::testing::TestWithParam<orvtest::TControlEdition> {
    orvtest::TPlaced<TCustomVAzoRe> p;
    // Both event handlers write to this one list, so a comparison checks their order as well as
    // their number.
    std::vector<std::string> log;
    // The names of the items to choose, one per menu opening; the menus opened.
    std::vector<std::string> choices;
    // Grows in step with openedAt: entry i of both belongs to the same opening.
    std::vector<std::string> opened;
    std::vector<TPoint> openedAt;
    // Runs before the choice is looked up, so it sees the table and the menu as they are at that
    // opening. It stays set until it is replaced, for later openings too.
    std::function<void(TPopupMenu&)> onOpen;
    TMenuChooser oldChooser;

    void SetUp() override
    {
        p = Editions::Place(GetParam(), 320, 140);
        p->OnChange = [this](TObject*) { log.push_back("change"); };
        p->OnSetEditText = [this](TObject*, int32_t c, int32_t r, const std::string& v) {
            log.push_back("set " + std::to_string(c) + "," + std::to_string(r) + " " + v);
        };
        // The lambda holds this, so it must not outlive the fixture; TearDown puts the former
        // chooser back.
        oldChooser = SetMenuChooser([this](TPopupMenu& Menu, TPoint At) -> TMenuItem* {
            opened.push_back(Menu.Name());
            openedAt.push_back(At);
            if (onOpen) onOpen(Menu);
            // A used-up script answers with no item, which ends a menu that opens again after each
            // choice.
            if (choices.empty()) return nullptr;
            const std::string name = choices.front();
            // The name leaves the script before the lookup, so a name that matches nothing still
            // uses up its opening.
            choices.erase(choices.begin());
            return FindItem(Menu.Items(), name);
        });
        Application().ProcessMessages();
    }
    void TearDown() override { SetMenuChooser(oldChooser); }
    bool Vcl() const { return GetParam().Edition == edVcl; }

    void Mouse(TInputKind Kind, int32_t X, int32_t Y, TMouseButton Button)
    {
        // Only queues the input. Nothing reacts until ProcessMessages runs, which Click does
        // itself and direct callers must do.
        orvtest::PostMouse(*p.Form, Kind, X, Y, Button);
    }
    void Click(int32_t GridCol, int32_t GridRow, TMouseButton Button = mbLeft)
    {
        // Press and release are both queued before the queue runs, so the release is already
        // waiting when the press is handled.
        Mouse(ikMouseDown, ColX(GridCol), RowY(GridRow), Button);
        Mouse(ikMouseUp, ColX(GridCol), RowY(GridRow), Button);
        Application().ProcessMessages();
    }
    void Key(uint16_t Code, char Ch = 0)
    {
        // Ch is the character that goes with the key, as '\r' with Enter; 0 is for keys without
        // one, such as F2.
        orvtest::PostKey(*p.Form, Code, Ch);
        Application().ProcessMessages();
    }
    void Type(const std::string& Text)
    {
        Application().PostText(*p.Form, Text);
        Application().ProcessMessages();
    }
    void Editing(bool On)
    {
        // Works on a copy of the options, so the change takes effect only through SetOptions and
        // the other options stay as they were.
        TGridOptions o = p->Options();
        if (On)
            o.Include(goEditing);
        else
            o.Exclude(goEditing);
        p->SetOptions(o);
    }
    // Selects data columns C1..C2 and rows R1..R2 (the attribute column is shown).
    void SelectData(int32_t C1, int32_t R1, int32_t C2, int32_t R2) { p->SetSelection({C1 + 1, R1, C2 + 1, R2}); }
};
INSTANTIATE_TEST_SUITE_P(, VAzoReInput, ::testing::ValuesIn(orvtest::ControlEditions()), orvtest::ControlEditionName);

// ---- Typing into cells ------------------------------------------------------------------

TEST_P(VAzoReInput, TypedTextIsCommittedOnceAsANumber)
{
    // Value is what the cell holds afterwards. As each case starts from 7, a 7 here means that the
    // text was not stored: "12abc" is refused whole, not read as 12.
    const struct {
        const char* Typed;
        char End;  // Enter or Escape
        double Value;
        bool Stored;
    } cases[] = {
        {"3,25", '\r', 3.25, true},
        {"-1.5e2", '\r', -150, true},
        {".5", '\r', 0.5, true},
        {"5.", '\r', 5, true},
        {"12abc", '\r', 7, false},
        {"1 2", '\r', 7, false},
        {"9", 27, 7, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        // Puts the known value back, so no case depends on the one before it.
        p->SetElem(1, 1, 7);
        Editing(true);
        // Grid column 2 is data column 1, since the names and attribute columns come first; the
        // event below therefore reports "2,1" for element (1, 1).
        Click(2, 1);
        log.clear();
        Type(c.Typed);
        EXPECT_TRUE(log.empty()) << "nothing is committed while typing";
        Key(c.End == '\r' ? VK_RETURN : VK_ESCAPE, c.End);
        EXPECT_EQ(p->GetElem(1, 1), c.Value);
        std::vector<std::string> want;
        // The value is stored before OnSetEditText is called. Enter calls that handler even for a
        // text that is no number, with the text as typed; Escape causes neither event.
        if (c.Stored) want.push_back("change");
        if (c.End == '\r') want.push_back(std::string("set 2,1 ") + c.Typed);
        EXPECT_EQ(log, want);
    }
}

TEST_P(VAzoReInput, TheEditorOpensWithTheShownText)
{
    // With width 8 and three decimals, 1.5 becomes the five characters "1.500" behind three
    // blanks.
    p->SetNumWidth(8);
    p->SetElem(2, 3, 1.5);
    p->SetElem(3, 3, 1.23456);
    Editing(true);
    Click(3, 3);
    Key(VK_F2);
    ASSERT_NE(p->InplaceEditor(), nullptr);
    EXPECT_EQ(p->InplaceEditor()->Text(), "   1.500");
    log.clear();
    // Enter on the untouched text must read the padded form back, so leading blanks may not make
    // it invalid.
    Key(VK_RETURN, '\r');
    EXPECT_EQ(p->GetElem(2, 3), 1.5);
    Click(4, 3);
    Key(VK_F2);
    Key(VK_RETURN, '\r');
    // 1.23456 is shown with three decimals as 1.235. Enter stores that shown text, so opening and
    // confirming an editor can cost digits.
    EXPECT_EQ(p->GetElem(3, 3), 1.235) << "handed back as shown";
    // The handler has the last word on the text the editor opens with, whatever the cell holds.
    p->OnGetEditText = [](TObject*, int32_t, int32_t, std::string& v) { v = "0"; };
    Key(VK_F2);
    EXPECT_EQ(p->InplaceEditor()->Text(), "0");
    Key(VK_ESCAPE, 27);
}

TEST_P(VAzoReInput, EnterAdvancesOnlyInTheVclEdition)
{
    p->SetAutoAdvance(true);
    Click(2, 3);
    Key(VK_RETURN, '\r');
    // Row 3 moves to row 4, the last one. The second Enter then has nowhere to go, so both
    // editions keep their row.
    EXPECT_EQ(p->Row(), Vcl() ? 4 : 3);
    Key(VK_RETURN, '\r');
    EXPECT_EQ(p->Row(), Vcl() ? 4 : 3) << "the last row is kept";
    p->SetAutoAdvance(false);
    Click(2, 1);
    Key(VK_RETURN, '\r');
    EXPECT_EQ(p->Row(), 1);
    // A key the grid takes that is no Enter does not advance.
    p->SetAutoAdvance(true);
    // The typed digit goes to the cell's editor, and advancing must wait for Enter; Escape then
    // drops the text.
    Editing(true);
    Type("4");
    EXPECT_EQ(p->Row(), 1);
    Key(VK_ESCAPE, 27);
}

// ---- Menus ------------------------------------------------------------------------------

TEST_P(VAzoReInput, EachMarkItemWorksOnItsScope)
{
    // Every pair of mark bit and set or clear is tried with all four scopes, which makes 16 items.
    const struct {
        const char* Item;
        uint8_t Bit;
        bool Set;
        TVAzoreMarkScope Scope;
    } cases[] = {
        {"M1It1", kCellMarkA, true, msRange},
        {"M1It2", kCellMarkA, true, msColumn},
        {"M1It3", kCellMarkA, true, msRow},
        {"M1It4", kCellMarkA, true, msAll},
        {"M2It1", kCellMarkB, true, msRange},
        {"M2It2", kCellMarkB, true, msColumn},
        {"M2It3", kCellMarkB, true, msRow},
        {"M2It4", kCellMarkB, true, msAll},
        {"U1It1", kCellMarkA, false, msRange},
        {"U1It2", kCellMarkA, false, msColumn},
        {"U1It3", kCellMarkA, false, msRow},
        {"U1It4", kCellMarkA, false, msAll},
        {"U2It1", kCellMarkB, false, msRange},
        {"U2It2", kCellMarkB, false, msColumn},
        {"U2It3", kCellMarkB, false, msRow},
        {"U2It4", kCellMarkB, false, msAll},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Item);
        // Bit 1 belongs to neither mark and must survive every item. The clearing cases start with
        // both marks set, so that removing one shows whether the other is left alone.
        const uint8_t start = c.Set ? 1 : kCellMarkA | kCellMarkB | 1;
        for (int32_t col = 1; col <= 3; ++col)
            for (int32_t row = 1; row <= 4; ++row)
                p->SetCellState(col, row, start);
        SelectData(2, 2, 3, 3);
        int setups = 0;
        p->OnChangeSetup = [&](TObject*) { ++setups; };
        log.clear();
        choices = {c.Item};
        // The press lands on data cell (1, 1), outside the selection, so a scope taken from the
        // clicked cell would mark the wrong cells.
        Click(2, 1, mbRight);  // a right press keeps the selection
        EXPECT_EQ(p->Selection(), (TGridRect{3, 2, 4, 3}));
        // One notice for the whole item, however many cells it touched.
        EXPECT_EQ(setups, 1);
        EXPECT_TRUE(log.empty()) << "no OnChange";
        for (int32_t col = 1; col <= 3; ++col)
            for (int32_t row = 1; row <= 4; ++row) {
                // The columns need no upper bound because the selection reaches column 3, the
                // last. Cell (3, 4) is thus hit by the column scope but not by the row or range
                // scope.
                const bool inCols = col >= 2, inRows = row >= 2 && row <= 3;
                const bool hit = c.Scope == msAll || (c.Scope == msColumn && inCols) || (c.Scope == msRow && inRows) ||
                                 (c.Scope == msRange && inCols && inRows);
                // For a clearing item the other bits stay: inside its scope "U1It1" leaves
                // kCellMarkB | 1, and outside it the start value.
                const uint8_t want = hit ? (c.Set ? start | c.Bit : start & ~c.Bit) : start;
                EXPECT_EQ(p->GetCellState(col, row), want) << col << "," << row;
            }
        // The handler refers to setups, which ends with this pass of the loop, so it must be taken
        // off here.
        p->OnChangeSetup = nullptr;
    }
}

TEST_P(VAzoReInput, DataMenuItems)
{
    // Unmark All clears every state bit, "NAN" included.
    p->SetElem(1, 1, 4);
    // Two different bits are set, so a menu item that removed only the marks would leave a nonzero
    // state.
    p->SetCellState(1, 1, kCellNan | kCellMarkA);
    choices = {"DIt5"};
    Click(2, 1, mbRight);
    EXPECT_EQ(p->GetCellState(1, 1), 0);
    EXPECT_EQ(opened, (std::vector<std::string>{"PopupDTAction"}));
    // The menu opens 10 pixels right of the press and 20 above it, in screen coordinates: client
    // point (156, 17) for a press at (146, 37).
    EXPECT_EQ(openedAt.at(0), p->ClientToScreen(Point(ColX(2) + 10, RowY(1) - 20)));

    // Clear: the selected values to 0, one OnChange.
    p->Fill(2);
    SelectData(1, 1, 2, 2);
    log.clear();
    choices = {"DIt6"};
    Click(2, 1, mbRight);
    // Four cells are zeroed, yet the change is reported once.
    EXPECT_EQ(log, (std::vector<std::string>{"change"}));
    for (int32_t c = 1; c <= 3; ++c)
        for (int32_t r = 1; r <= 4; ++r)
            EXPECT_EQ(p->GetElem(c, r), c <= 2 && r <= 2 ? 0.0 : 2.0) << c << "," << r;

    // Edit on/off, and its caption at the next opening.
    std::vector<std::string> captions;
    // The caption is read while the menu opens, since it follows the editing option at that
    // moment: "Enable Editing" while it is off, "Disable Editing" after the first choice turned it
    // on.
    onOpen = [&](TPopupMenu& m) { captions.push_back(m.Items().Items(8)->Caption()); };
    choices = {"DIt9", ""};
    Click(2, 1, mbRight);
    EXPECT_TRUE(p->Options().Contains(goEditing));
    Click(2, 1, mbRight);
    EXPECT_EQ(captions, (std::vector<std::string>{"Enable Editing", "Disable Editing"}));
}

TEST_P(VAzoReInput, CopyThenPasteThroughTheMenus)
{
    // The pasted block ends in row 4, so the table must have that many rows.
    p->SetNrOfRows(4);
    for (int32_t c = 1; c <= 3; ++c)
        for (int32_t r = 1; r <= 4; ++r)
            p->SetElem(c, r, c * 10 + r);
    std::vector<bool> pasteEnabled;
    onOpen = [&](TPopupMenu& m) { pasteEnabled.push_back(m.Items().Items(7)->Enabled()); };
    // Copies two columns by three rows: 21, 22, 23 and 31, 32, 33. The tens give the source column
    // and the units the source row.
    SelectData(2, 1, 3, 3);
    choices = {"DIt7"};
    Click(3, 1, mbRight);
    // A single selected cell serves as the upper left corner of the paste; it does not limit the
    // paste to one cell.
    SelectData(1, 2, 1, 2);
    log.clear();
    choices = {"DIt8"};
    Click(2, 2, mbRight);
    EXPECT_EQ(log, (std::vector<std::string>{"change"}));
    // Listed by rows. The block lands on columns 1 to 2 and rows 2 to 4, so 21 goes to (1, 2) and
    // 33 to (2, 4), while row 1 and column 3 keep their values.
    const double want[4][3] = {{11, 21, 31}, {21, 31, 32}, {22, 32, 33}, {23, 33, 34}};
    for (int32_t r = 1; r <= 4; ++r)
        for (int32_t c = 1; c <= 3; ++c)
            EXPECT_EQ(p->GetElem(c, r), want[r - 1][c - 1]) << c << "," << r;
    // Afterwards the selection covers the pasted block, in grid columns 2 to 3.
    EXPECT_EQ(p->Selection(), (TGridRect{2, 2, 3, 4}));
    EXPECT_TRUE(pasteEnabled.at(1)) << "enabled once a copy was made";
}

TEST_P(VAzoReInput, ExtractFromTheClipboard)
{
    p->Fill(-1);
    // The words that are no numbers are passed over, and tab and blank both separate values, so
    // two lines of two numbers come out.
    p->WidgetSet().Clipboard().SetAsText("x = 1\t2\r\n3 4\r\n");
    SelectData(2, 2, 2, 2);
    log.clear();
    choices = {"DIt10"};
    Click(3, 2, mbRight);
    EXPECT_EQ(log, (std::vector<std::string>{"change"}));
    // The block starts at the selected cell: 1 and 2 go to row 2, 3 and 4 to row 3, in columns 2
    // and 3. The -1 filled in before shows the cells left alone.
    const double want[4][3] = {{-1, -1, -1}, {-1, 1, 2}, {-1, 3, 4}, {-1, -1, -1}};
    for (int32_t r = 1; r <= 4; ++r)
        for (int32_t c = 1; c <= 3; ++c)
            EXPECT_EQ(p->GetElem(c, r), want[r - 1][c - 1]) << c << "," << r;
    EXPECT_EQ(p->Selection(), (TGridRect{3, 2, 4, 3}));
}

TEST_P(VAzoReInput, AHostsPopupMenuKeepsTheBuiltInMenusShut)
{
    TPopupMenu& host = MakeOwned<TPopupMenu>(*p.Form);
    host.SetName("Host");
    p->SetPopupMenu(&host);
    choices = {};
    Click(2, 1, mbRight);
    Click(2, 0, mbRight);
    // The host's own menu may reach the chooser too, so only names that begin with "Popup" count
    // as failures; rfind with position 0 tests just the start.
    for (const std::string& m : opened)
        EXPECT_NE(m.rfind("Popup", 0), 0u) << m;
    Click(0, 0, mbRight);
    EXPECT_TRUE(p->CommentEditActive()) << "the corner opens the memo all the same";
}

TEST_P(VAzoReInput, ClicksOutsideTheCellsOpenNoMenu)
{
    // Makes room beyond the cells, which end at x = 308 and y = 124: the first press, at x = 350,
    // is right of them and the second, at y = 170, is below.
    p->SetBounds(0, 0, 400, 200);
    Application().ProcessMessages();
    Mouse(ikMouseDown, 350, 60, mbRight);
    Mouse(ikMouseUp, 350, 60, mbRight);
    Mouse(ikMouseDown, 150, 170, mbRight);
    Mouse(ikMouseUp, 150, 170, mbRight);
    Application().ProcessMessages();
    EXPECT_TRUE(opened.empty());
}

// ---- Header menu and highlight ----------------------------------------------------------

TEST_P(VAzoReInput, HeaderMenuEnablesPrecisionOnColumnsOnly)
{
    std::vector<bool> precision;
    onOpen = [&](TPopupMenu& m) { precision.push_back(m.Items().Items(1)->Enabled()); };
    p->SetPopupHMask(0);
    Click(3, 0, mbRight);
    Click(0, 2, mbRight);
    EXPECT_EQ(opened, (std::vector<std::string>{"PopupHTAction", "PopupHTAction"}));
    // This menu is placed by the header cell, 20 pixels in from its upper left corner, not by
    // where the press fell inside the cell.
    const TRect header = p->CellRect(3, 0);
    EXPECT_EQ(openedAt.at(0), p->ClientToScreen(Point(header.Left + 20, header.Top + 20)));
    EXPECT_EQ(precision, (std::vector<bool>{true, false}));
}

// "Change Precision" repaints between the inversions and opens the menu again: the cell
// shows inverted while the menus are open and is clean afterwards.
TEST_P(VAzoReInput, PrecisionStepsAndTheHighlightEndsClean)
{
    p->SetElem(2, 1, 1.5);
    const std::unique_ptr<TBitmap> before = orvtest::Snapshot(*p);
    // The colour before any menu opens, taken 20 pixels right of the cell's middle. All later
    // checks read the same point.
    const TColor plain = before->Canvas().Pixel(ColX(3) + 20, RowY(0));
    std::vector<int> decimals;
    std::vector<bool> inverted;
    // Runs at every opening, so the first entry is the state before any choice: 3 decimals, then
    // 2, 1 and 0 after the three steps.
    onOpen = [&](TPopupMenu&) {
        decimals.push_back(p->GetDecPlaces(2));
        const std::unique_ptr<TBitmap> now = orvtest::Snapshot(*p);
        // An inverted pixel has each of its three colour bytes flipped, so 0xC0C0C0 would turn
        // into 0x3F3F3F; the mask drops the bits above them.
        inverted.push_back(p->CellHighlighted(3, 0) &&
                           now->Canvas().Pixel(ColX(3) + 20, RowY(0)) == (~plain & 0xFFFFFF));
    };
    choices = {"HIt2", "HIt2", "HIt2", ""};
    Click(3, 0, mbRight);
    EXPECT_EQ(decimals, (std::vector<int>{3, 2, 1, 0}));
    EXPECT_EQ(inverted, (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(p->GetDecPlaces(2), 0);
    EXPECT_FALSE(p->CellHighlighted(3, 0));
    // Inverting twice gives the first colour back. A repaint between the two would upset that
    // balance and leave the cell inverted, so the pixel is checked as well as the flag.
    EXPECT_EQ(orvtest::Snapshot(*p)->Canvas().Pixel(ColX(3) + 20, RowY(0)), plain);
    // 0 steps to -1, -1 to 8.
    choices = {"HIt2", "HIt2", ""};
    Click(3, 0, mbRight);
    EXPECT_EQ(p->GetDecPlaces(2), 8);
}

TEST_P(VAzoReInput, LeftClickMovesTheHeaderHighlight)
{
    Click(3, 2);
    // These positions count grid columns, so 3 here is data column 2.
    EXPECT_EQ(p->HighCol(), 3);
    EXPECT_EQ(p->HighRow(), 2);
    EXPECT_EQ(p->ClickCol(), 3);
    EXPECT_EQ(p->ClickRow(), 2);
    EXPECT_EQ(p->Selection().Left, 3);
}

// The CLX widget shows the mark drawn outside a paint: the cell inverted while the name
// editor is open, plain again after it closed.
using VAzoReClxInput = VAzoReInput;
// Takes only the second entry of the edition list, as the test reaches into the Qt widget behind
// the control.
INSTANTIATE_TEST_SUITE_P(, VAzoReClxInput, ::testing::Values(orvtest::ControlEditions()[1]),
                         orvtest::ControlEditionName);

TEST_P(VAzoReClxInput, TheWidgetShowsTheHeaderMark)
{
    const TPoint at{ColX(3) + 20, RowY(0)};
    const auto grabbed = [&] {
        // Grabs the widget itself rather than a snapshot of the control. A pixel in this format
        // also carries a top byte that is no colour, which the mask removes.
        return clx::WidgetOf(*p)->grab().toImage().convertToFormat(QImage::Format_RGB32).pixel(at.X, at.Y) & 0xFFFFFFu;
    };
    const unsigned plain = grabbed();
    choices = {"HIt1"};
    Click(3, 0, mbRight);
    ASSERT_TRUE(p->NameEditActive());
    EXPECT_EQ(grabbed(), ~plain & 0xFFFFFFu);
    Key(VK_ESCAPE, 27);
    EXPECT_EQ(grabbed(), plain);
}

// ---- Name editor and comment memo -------------------------------------------------------

TEST_P(VAzoReInput, NameEditorStoresNamesAndAttributes)
{
    // The cases run in order on one table, so a refused text is seen by the attribute staying at
    // the 255 that "-1" stored. An attribute keeps the low 8 bits of the whole part: 300 - 256 =
    // 44, and 2.5 gives 2. "-2147483648" is refused, as its low bits would give 0, while
    // 2147483392 is 2^31 - 256 and does give 0.
    const struct {
        int32_t Col, Row;  // grid cell
        const char* Typed;
        char End;
        std::function<std::string(const TCustomVAzoRe&)> Read;
        const char* Want;
    } cases[] = {
        {3, 0, "Mass", '\r', [](const TCustomVAzoRe& t) { return t.GetColName(2); }, "Mass"},
        {0, 2, "Second", '\r', [](const TCustomVAzoRe& t) { return t.GetRowName(2); }, "Second"},
        {1, 3, "300", '\r', [](const TCustomVAzoRe& t) { return std::to_string(t.GetRowAttrib(3)); }, "44"},
        {1, 3, "2.5", '\r', [](const TCustomVAzoRe& t) { return std::to_string(t.GetRowAttrib(3)); }, "2"},
        {1, 3, "-1", '\r', [](const TCustomVAzoRe& t) { return std::to_string(t.GetRowAttrib(3)); }, "255"},
        {1, 3, "x", '\r', [](const TCustomVAzoRe& t) { return std::to_string(t.GetRowAttrib(3)); }, "255"},
        // Beyond 2^31 in size a text is no number; below it the low 8 bits count.
        {1, 3, "1e300", '\r', [](const TCustomVAzoRe& t) { return std::to_string(t.GetRowAttrib(3)); }, "255"},
        {1, 3, "-2147483648", '\r', [](const TCustomVAzoRe& t) { return std::to_string(t.GetRowAttrib(3)); }, "255"},
        {1, 3, "2147483392", '\r', [](const TCustomVAzoRe& t) { return std::to_string(t.GetRowAttrib(3)); }, "0"},
        {0, 4, "Gone", 27, [](const TCustomVAzoRe& t) { return t.GetRowName(4); }, "R-4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        choices = {"HIt1"};
        Click(c.Col, c.Row, mbRight);
        ASSERT_TRUE(p->NameEditActive());
        EXPECT_TRUE(p->CellHighlighted(c.Col, c.Row)) << "marked while the edit is shown";
        ASSERT_NE(p->NameEdit(), nullptr);
        // The editor starts 30 pixels inside the cell, leaving its left part in view with the
        // highlight.
        EXPECT_EQ(p->NameEdit()->Left(), p->CellRect(c.Col, c.Row).Left + 30);
        // Clicks while the editor is shown do nothing, not even OnMouseDown.
        int downs = 0;
        p->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int32_t, int32_t) { ++downs; };
        const TGridRect sel = p->Selection();
        Click(4, 4);
        EXPECT_EQ(downs, 0);
        EXPECT_EQ(p->Selection(), sel);
        // The handler refers to downs, a local of this pass.
        p->OnMouseDown = nullptr;
        // Empties the editor so that the typed text is the whole new name and is not added to the
        // old one.
        p->NameEdit()->SetText("");
        // Typed text is posted to the form, so the editor has to hold the focus to receive it.
        p->NameEdit()->SetFocus();
        Type(c.Typed);
        Key(c.End == '\r' ? VK_RETURN : VK_ESCAPE, c.End);
        EXPECT_FALSE(p->NameEditActive());
        EXPECT_FALSE(p->CellHighlighted(c.Col, c.Row));
        EXPECT_EQ(c.Read(*p), c.Want);
    }
}

// In design mode the table makes no name editor and no memo; the clicks that would open
// them change nothing.
TEST_P(VAzoReInput, DesignModeOpensNoEditors)
{
    p->SetDesigning(true);
    choices = {"HIt1"};
    Click(3, 0, mbRight);
    EXPECT_FALSE(p->NameEditActive());
    // Null, not merely hidden: the name editor is made only when it is needed.
    EXPECT_EQ(p->NameEdit(), nullptr);
    EXPECT_FALSE(p->CellHighlighted(3, 0));
    Click(0, 0, mbRight);
    EXPECT_FALSE(p->CommentEditActive());
    EXPECT_EQ(p->CommentMemo(), nullptr);
    // A left click on the corner closes an open memo; with none open it must leave the comment as
    // it is.
    Click(0, 0);
    EXPECT_EQ(p->GetColName(2), "C-2");
    EXPECT_EQ(p->Comment(), "");
}

TEST_P(VAzoReInput, CommentMemoStoresOnEnterAndDropsOnACornerClick)
{
    p->SetComment("old");
    Click(0, 0, mbRight);
    ASSERT_TRUE(p->CommentEditActive());
    ASSERT_NE(p->CommentMemo(), nullptr);
    EXPECT_EQ(p->CommentMemo()->Text(), "old");
    p->CommentMemo()->SetText("");
    Type("dropped");
    // A left click on the corner closes the memo and drops its text, whereas Enter below stores
    // it.
    Click(0, 0);
    EXPECT_FALSE(p->CommentEditActive());
    EXPECT_EQ(p->Comment(), "old");

    Click(0, 0, mbRight);
    p->CommentMemo()->SetText("");
    Type("new note");
    // Cleared after the typing, so the one "change" expected below comes from Enter alone.
    log.clear();
    Key(VK_RETURN, '\r');
    EXPECT_FALSE(p->CommentEditActive());
    EXPECT_EQ(p->Comment(), "new note") << "Enter makes no line break";
    EXPECT_EQ(log, (std::vector<std::string>{"change"}));

    // The memo keeps line breaks set into it; the table text writes them as blanks.
    Click(0, 0, mbRight);
    p->CommentMemo()->SetText("two\r\nlines");
    Key(VK_RETURN, '\r');
    EXPECT_EQ(p->Comment(), "two\r\nlines");
    TMemoryStream s;
    p->ExportASCStream(s, 0);
    // The length comes from the stream's size, as its memory is not a string with an end mark.
    const std::string text(reinterpret_cast<const char*>(s.Memory()), static_cast<size_t>(s.Size()));
    // The comment is the first line written. CR and LF become one blank each, hence the two
    // blanks.
    EXPECT_EQ(text.substr(0, text.find("\r\n")), "two  lines");
}

// Every control character the memo kept is a blank in both writers, so the file written
// reads back, with the cleaned comment.
TEST_P(VAzoReInput, ControlCharactersOfTheMemoAreBlanksInBothWriters)
{
    Click(0, 0, mbRight);
    // The literal is split after \x01 because a hex escape takes every hex digit that follows, and
    // the b and e of "bell" would join it.
    p->CommentMemo()->SetText(
        "two\r\nlines\tand\x01"
        "bell\x1f!");
    Key(VK_RETURN, '\r');
    // One blank for each control character: two for CR LF, one each for the tab, \x01 and \x1f.
    const std::string cleaned = "two  lines and bell !";
    TMemoryStream s;
    p->ExportASCStream(s, 0);
    const std::string text(reinterpret_cast<const char*>(s.Memory()), static_cast<size_t>(s.Size()));
    EXPECT_EQ(text.substr(0, text.find("\r\n")), cleaned);

    // The process id and the edition's name keep runs at the same time out of each other's
    // directory.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vazore_memo_" + std::to_string(::getpid()) + GetParam().Name);
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "memo.txt").string();
    p->ExportASCFile(path, 0);
    const std::string bytes = orv::test::FileBytes(path);
    EXPECT_EQ(bytes.substr(0, bytes.find("\r\n")), cleaned);
    // From the first line end on, the file and the stream must agree byte for byte.
    EXPECT_EQ(bytes.substr(bytes.find("\r\n")), text.substr(text.find("\r\n")));
    EXPECT_EQ(p->Comment(), cleaned) << "the file's writer keeps the cleaned comment";
    // A different comment is set first, so that the next check can pass only if the import really
    // read it from the file.
    p->SetComment("other");
    EXPECT_EQ(p->ImportASCFile(path), 0);
    EXPECT_EQ(p->Comment(), cleaned);
    std::filesystem::remove_all(dir);
}

TEST_P(VAzoReInput, ClearRestoresTheDefaults)
{
    // Each setting below is moved off its default first, so the checks after Clear cannot pass by
    // chance.
    p->Redimension(3, 4);
    p->SetColName(2, "x");
    p->SetRowName(4, "y");
    p->SetDecPlaces(1, 0);
    p->SetCellState(2, 2, kCellMarkB);
    p->SetRowAttrib(1, 9);
    p->SetColAttrib(3, 9);
    p->SetComment("c");
    p->Fill(5);
    log.clear();
    p->Clear();
    // Clear resets names, decimals, states, attributes, comment and values but reports a single
    // change.
    EXPECT_EQ(log, (std::vector<std::string>{"change"}));
    EXPECT_EQ(p->GetColName(2), "C-2");
    EXPECT_EQ(p->GetRowName(4), "R-4");
    EXPECT_EQ(p->GetDecPlaces(1), 3);
    EXPECT_EQ(p->GetCellState(2, 2), 0);
    EXPECT_EQ(p->GetRowAttrib(1), 0);
    EXPECT_EQ(p->GetColAttrib(3), 0);
    EXPECT_EQ(p->Comment(), "");
    EXPECT_EQ(p->GetElem(3, 4), 0.0);
}

}  // namespace
}  // namespace orv
