// The report list's model without a canvas: the cell table with its hidden column 0 and the
// check flag, dimensions, row operations, column lookups, selection, sorting and copying.
#include "orvikon/editions/vcl/replist.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "orvikon/rtl/stream.h"

namespace {

using namespace orv;

// Drives one report list without painting it: each test writes cells, flags, dimensions or
// selections through the setters and compares what the getters return, often beside the raw stored
// text. The list is built with a null owner, and its three notification events feed counters. The
// counters keep adding up during a test, so a test that checks one sets it to zero just before the
// operation it measures. Rows and columns count from 1 in these calls; column 0 is the hidden one.
struct ReportListModel : ::testing::Test {
    vcl::TReportListView list{nullptr};
    int changes = 0, setups = 0, selections = 0;
    void SetUp() override
    {
        list.OnChange = [this](TObject*) { ++changes; };
        list.OnChangeSetup = [this](TObject*) { ++setups; };
        list.OnSelectedChange = [this](TObject*) { ++selections; };
    }
};

TEST_F(ReportListModel, NewListHasGridDimensionsAndInitialValues)
{
    // The draw grid starts with 5 columns and 5 rows, one of them the header.
    EXPECT_EQ(list.NrOfColumns(), 5);
    EXPECT_EQ(list.NrOfRows(), 4);
    for (int c = 1; c <= 5; ++c) {
        EXPECT_EQ(list.GetColName(c), "C-" + std::to_string(c));
        EXPECT_FALSE(list.GetCheckedCol(c) || list.GetColumnEditable(c) || list.GetColumnIsPwd(c));
    }
    // An index outside the visible columns, the hidden column 0 or one past the last, yields an
    // empty name instead of an exception.
    EXPECT_EQ(list.GetColName(0), "");
    EXPECT_EQ(list.GetColName(6), "");
    EXPECT_EQ(list.RowSelectMode(), 1);
    EXPECT_TRUE(list.SortEnabled());
    EXPECT_EQ(list.ColorSelectedBoth(), 0);
    EXPECT_EQ(list.ColorHigh(), 0xCC9966);
    EXPECT_EQ(list.FixedCols(), 0);
    EXPECT_EQ(list.Options(),
              (TGridOptions{goFixedVertLine, goFixedHorzLine, goColSizing, goRowSelect, goThumbTracking}));
}

TEST_F(ReportListModel, CheckFlagTravelsWithTheStoredText)
{
    list.SetCheckedCol(2, true);
    struct Step {
        const char* Op;
        const char* Text;
        const char* Stored;
        const char* Shown;
        bool Checked;
    } steps[] = {
        {"set", "abc", " abc", "abc", false},
        {"check", "", "Xabc", "abc", true},
        {"set", "de", "Xde", "de", true},
        {"uncheck", "", " de", "de", false},
        {"set", "", " ", "", false},
    };
    // The steps share one cell and build on each other, so their order matters. " abc" becomes
    // "Xabc" when checked, and the next text replaces only what follows the flag, giving "Xde". An
    // empty text still leaves the one-character flag, stored as a single blank.
    for (const Step& s : steps) {
        if (std::string(s.Op) == "set")
            list.SetElem(2, 1, s.Text);
        else
            list.SetElemChecked(2, 1, std::string(s.Op) == "check");
        EXPECT_EQ(list.StoredText(2, 1), s.Stored) << s.Op << " " << s.Text;
        EXPECT_EQ(list.GetElem(2, 1), s.Shown);
        EXPECT_EQ(list.GetElemChecked(2, 1), s.Checked);
    }
    // An empty cell checked by hand stores the flag alone.
    list.SetElemChecked(2, 3, true);
    EXPECT_EQ(list.StoredText(2, 3), "X");
    // Other columns take no flag.
    list.SetElemChecked(3, 1, true);
    EXPECT_EQ(list.StoredText(3, 1), "");
}

TEST_F(ReportListModel, CheckedColumnConvertsItsTexts)
{
    // The texts go in before the column gets its check boxes, so that the switch has to convert
    // them. Row 2 is never written and stays "" instead of becoming a lone blank.
    list.SetElem(1, 1, "a");
    list.SetElem(1, 3, "b");
    list.SetCheckedCol(1, true);
    EXPECT_EQ(list.StoredText(1, 1), " a");
    EXPECT_EQ(list.StoredText(1, 2), "");
    EXPECT_EQ(list.StoredText(1, 3), " b");
    list.SetElemChecked(1, 1, true);
    // Switching the check boxes off drops the first stored character whatever it is: "Xa" becomes
    // "a", and the checked state is lost with it.
    list.SetCheckedCol(1, false);
    EXPECT_EQ(list.StoredText(1, 1), "a");
    EXPECT_EQ(list.StoredText(1, 3), "b");
}

TEST_F(ReportListModel, HiddenColumnZeroIsKeptButNeverChecked)
{
    // A leading X in column 0 is ordinary text: it comes back as part of the element and does not
    // count as a check mark.
    list.SetElem(0, 2, "Xkey");
    EXPECT_EQ(list.GetElem(0, 2), "Xkey");
    EXPECT_FALSE(list.GetElemChecked(0, 2));
    list.SetCheckedCol(0, true);
    EXPECT_FALSE(list.GetCheckedCol(0));
}

TEST_F(ReportListModel, NumbersReadTheVisibleText)
{
    list.SetCheckedCol(1, true);
    list.SetElem(1, 1, "12.5");
    // The cell now stores "X12.5"; the number is still 12.5 because the flag is left out of the
    // conversion.
    list.SetElemChecked(1, 1, true);
    EXPECT_DOUBLE_EQ(list.GetAsNumber(1, 1), 12.5);
    list.SetElem(2, 1, " 7 ");
    EXPECT_DOUBLE_EQ(list.GetAsNumber(2, 1), 7.0);
    list.SetElem(2, 2, "x");
    EXPECT_THROW((void)list.GetAsNumber(2, 2), Exception);
}

TEST_F(ReportListModel, TextsAndNamesAreCut)
{
    list.SetElem(1, 1, std::string(300, 'a'));
    EXPECT_EQ(list.GetElem(1, 1).size(), 255u);
    list.SetColName(1, std::string(60, 'n'));
    EXPECT_EQ(list.GetColName(1), std::string(50, 'n'));
    list.SetCheckedCol(2, true);
    list.SetElem(2, 1, std::string(300, 'b'));
    // The flag counts towards the limit of 255, so a cell in a check box column has room for 254
    // characters of the given text.
    EXPECT_EQ(list.StoredText(2, 1).size(), 255u);
}

TEST_F(ReportListModel, ColumnCountKeepsOldColumnsAndNamesNewOnes)
{
    list.SetNrCols(3);
    list.SetColName(2, "two");
    list.SetCheckedCol(3, true);
    list.SetColWidths(3, 40);
    // The preparation above may raise the setup event as well. From zero, the count shows that
    // adding two columns at once raises it a single time.
    setups = 0;
    list.SetNrCols(5);
    EXPECT_EQ(setups, 1);
    EXPECT_EQ(list.GetColName(2), "two");
    EXPECT_TRUE(list.GetCheckedCol(3));
    EXPECT_EQ(list.GetColName(4), "C-4");
    EXPECT_EQ(list.GetColName(5), "C-5");
    EXPECT_FALSE(list.GetCheckedCol(4));
    // The added columns take over the width of the last old one, here the 40 given to column 3.
    EXPECT_EQ(list.GetColWidths(4), 40);
    EXPECT_EQ(list.GetColWidths(5), 40);
    // The grid counts just the five visible columns; the hidden column 0 has no share in it.
    EXPECT_EQ(list.ColCount(), 5);
    list.SetNrCols(0);
    EXPECT_EQ(list.NrOfColumns(), 1);
    EXPECT_EQ(list.GetColWidths(0), 0);
}

TEST_F(ReportListModel, RowCountKeepsOneTableRowAndTwoGridRows)
{
    // A negative count acts as zero. The list then reports no rows, while the cell table keeps one
    // row and the grid keeps two, the header and one below it.
    list.SetNrRows(-3);
    EXPECT_EQ(list.NrOfRows(), 0);
    EXPECT_EQ(list.Cells().NrRows(), 1);
    EXPECT_EQ(list.RowCount(), 2);
    list.SetNrRows(10);
    // The current row is put at 7 so that shrinking to 5 rows leaves it beyond the end; it has to
    // move to the new last row. The grid then has 6 rows, the header included.
    list.SetSelection({0, 7, 4, 7});
    list.SetNrRows(5);
    EXPECT_EQ(list.Row(), 5);
    EXPECT_EQ(list.RowCount(), 6);
}

TEST_F(ReportListModel, InsertAndRemoveRows)
{
    list.SetNrRows(3);
    for (int r = 1; r <= 3; ++r)
        list.SetElem(1, r, "r" + std::to_string(r));
    // The texts are already in order, so this moves nothing and merely sets a sort column.
    // InsertRow then has one to reset, which it does even when it refuses row 0 and adds nothing.
    list.Sort(1, true);
    EXPECT_EQ(list.InsertRow(0), 0);
    EXPECT_EQ(list.SortColumn(), -1);
    EXPECT_EQ(list.NrOfRows(), 3);
    EXPECT_EQ(list.InsertRow(2), 2);
    EXPECT_EQ(list.NrOfRows(), 4);
    EXPECT_EQ(list.GetElem(1, 2), "");
    EXPECT_EQ(list.GetElem(1, 3), "r2");
    // A position past the end appends: with 4 rows, asking for 9 gives row 5. The list now reads
    // r1, "", r2, r3, "", so removing row 1 brings the blank row to the top.
    EXPECT_EQ(list.InsertRow(9), 5);
    list.RemoveRow(1);
    EXPECT_EQ(list.GetElem(1, 1), "");
    EXPECT_EQ(list.GetElem(1, 2), "r2");
    EXPECT_EQ(list.NrOfRows(), 4);

    list.SetNrRows(1);
    list.SetElem(1, 1, "only");
    list.SetRowSelect(1, true);
    setups = 0;
    list.RemoveRow(1);
    // Removing the only row empties it in place without raising the setup event, although the
    // reported count drops to 0.
    EXPECT_EQ(setups, 0);
    EXPECT_EQ(list.NrOfRows(), 0);
    EXPECT_EQ(list.GetElem(1, 1), "");
    // The emptied row keeps no selection that an empty list would report.
    EXPECT_EQ(list.FirstSelectedRow(), 0);
}

TEST_F(ReportListModel, ColumnIndexFindsTheHighestMatch)
{
    // The names are still the default C-1 to C-5. Case is ignored, and a partial search for "c-"
    // matches all five and returns the highest, 5. Without partial matching the whole name must
    // agree, so "C-" gives -1.
    struct Case {
        const char* Name;
        bool Partial;
        int Expected;
    } cases[] = {
        {"c-", true, 5},
        {"C-2", false, 2},
        {"c-2", false, 2},
        {"C-", false, -1},
        {"zz", true, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(list.ColumnIndex(c.Name, c.Partial), c.Expected) << c.Name;
}

TEST_F(ReportListModel, SelectionBitsAndCounts)
{
    list.SetNrRows(100);
    changes = selections = 0;
    list.SelectAllRows();
    // Selecting all rows raises OnChange for each of the 100 rows but OnSelectedChange once for
    // the whole operation.
    EXPECT_EQ(changes, 100);
    EXPECT_EQ(selections, 1);
    EXPECT_EQ(list.NumSelectedRows(), 100);
    list.DeselectAllRows();
    list.SetRowSelect(3, true);
    list.SetRowSelect(7, true);
    EXPECT_EQ(list.FirstSelectedRow(), 3);
    EXPECT_EQ(list.NumSelectedRows(), 2);
    // The host's bits stay.
    list.SetColSelect(2, true);
    EXPECT_EQ(list.FirstSelectedColumn(), 2);
    EXPECT_EQ(list.NumSelectedColumns(), 1);
    // Modes are limited to 0 to 2, so 7 becomes 2 and -1 becomes 0. Reaching mode 0 drops the row
    // selections, while the selected column stays.
    list.SetRowSelectMode(7);
    EXPECT_EQ(list.RowSelectMode(), 2);
    EXPECT_EQ(list.NumSelectedRows(), 2);
    list.SetRowSelectMode(-1);
    EXPECT_EQ(list.RowSelectMode(), 0);
    EXPECT_EQ(list.NumSelectedRows(), 0);
    EXPECT_TRUE(list.GetColSelect(2));
}

TEST_F(ReportListModel, SortIsStableCaseInsensitiveAndMovesSelections)
{
    list.SetNrRows(5);
    const char* texts[] = {"b", "A", "c", "a", "B"};
    for (int r = 1; r <= 5; ++r) {
        list.SetElem(1, r, texts[r - 1]);
        // Column 2 records each row's starting position, which tells equal keys such as "A" and
        // "a" apart after sorting.
        list.SetElem(2, r, std::to_string(r));
    }
    list.SetRowSelect(4, true);
    list.Sort(1, true);
    // Equal keys in their old order: A(2) a(4) b(1) B(5) c(3).
    std::vector<std::string> order;
    for (int r = 1; r <= 5; ++r)
        order.push_back(list.GetElem(2, r));
    EXPECT_EQ(order, (std::vector<std::string>{"2", "4", "1", "5", "3"}));
    EXPECT_TRUE(list.GetRowSelect(2));
    list.Sort(1, false);
    order.clear();
    for (int r = 1; r <= 5; ++r)
        order.push_back(list.GetElem(2, r));
    // Descending order is not the ascending one reversed: equal keys still keep their old order,
    // so b(1) comes before B(5) and A(2) before a(4).
    EXPECT_EQ(order, (std::vector<std::string>{"3", "1", "5", "2", "4"}));
    list.UnSort();
    EXPECT_EQ(list.SortColumn(), -1);
    EXPECT_EQ(list.GetElem(2, 1), "1");
    EXPECT_TRUE(list.GetRowSelect(4));
}

TEST_F(ReportListModel, ClearResetsNamesFlagsAndSortColumn)
{
    list.SetColName(1, "x");
    list.SetCheckedCol(2, true);
    list.SetElem(1, 1, "t");
    list.Sort(1, true);
    list.SetComment("keep");
    changes = 0;
    list.Clear();
    // Clearing raises no OnChange even though a cell held text; the comment is not part of what
    // gets cleared.
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(list.GetColName(1), "C-1");
    EXPECT_FALSE(list.GetCheckedCol(2));
    EXPECT_EQ(list.GetElem(1, 1), "");
    EXPECT_EQ(list.SortColumn(), -1);
    EXPECT_EQ(list.Comment(), "keep");
}

TEST_F(ReportListModel, AssignCopiesShownPositionsOfASortedSource)
{
    list.SetNrRows(3);
    const char* texts[] = {"c", "a", "b"};
    for (int r = 1; r <= 3; ++r) {
        list.SetElem(1, r, texts[r - 1]);
        list.SetElem(0, r, "h" + std::to_string(r));
    }
    list.SetRowSelect(2, true);  // "a"
    list.SetCheckedCol(3, true);
    list.SetColName(1, "first");
    // The shown order becomes a(2), b(3), c(1), so the selection made on row 2 now appears at row
    // 1, and the copy must show it there.
    list.Sort(1, true);
    vcl::TReportListView copy(nullptr);
    copy.Assign(list);
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(copy.GetElem(1, r), list.GetElem(1, r)) << r;
        EXPECT_EQ(copy.GetElem(0, r), list.GetElem(0, r)) << r;
        EXPECT_EQ(copy.GetRowSelect(r), list.GetRowSelect(r)) << r;
    }
    EXPECT_TRUE(copy.GetRowSelect(1));
    EXPECT_EQ(copy.GetColName(1), "first");
    EXPECT_TRUE(copy.GetCheckedCol(3));
    copy.UnSort();
    // The copy also knows the order before sorting: undoing its sort brings "c" back to row 1.
    EXPECT_EQ(copy.GetElem(1, 1), "c");
    // Assigning a list to itself changes nothing.
    list.Assign(list);
    EXPECT_EQ(list.GetElem(1, 1), "a");
    // A plain draw grid cannot take a list, and a list takes no other component.
    TDrawGrid grid(nullptr);
    EXPECT_THROW(grid.Assign(list), Exception);
    EXPECT_THROW(list.Assign(grid), Exception);
}

TEST_F(ReportListModel, AssignToAnAncestorRaisesInsteadOfRecursing)
{
    // The list is a draw grid, yet a draw grid's Assign comes back to the list's AssignTo:
    // handing the copy on to it again would never end.
    TCustomDrawGrid ancestor(nullptr);
    EXPECT_THROW(ancestor.Assign(list), Exception);
}

TEST_F(ReportListModel, AThrowingHandlerLeavesPaintingAsItWas)
{
    struct Case {
        const char* What;
        std::function<void(TCustomReportListView&)> Run;
    } cases[] = {
        {"Fill", [](auto& l) { l.Fill("x"); }},
        {"SetCheckedCol", [](auto& l) { l.SetCheckedCol(1, true); }},
        {"SelectAllRows", [](auto& l) { l.SelectAllRows(); }},
        {"SetRowSelectMode", [](auto& l) { l.SetRowSelectMode(0); }},
        {"InsertRow", [](auto& l) { l.InsertRow(1); }},
        {"RemoveRow", [](auto& l) { l.RemoveRow(1); }},
        {"RemoveRow of the only row", [](auto& l) { l.SetNrRows(1), l.RemoveRow(1); }},
        {"ReadFromXMLStream",
         [](auto& l) {
             const std::string text = "<replist sig=\"OrvikonPk\">\n<numrows>2</numrows>\n</replist>\n";
             TMemoryStream s;
             s.Write(text.data(), static_cast<int64_t>(text.size()));
             // Writing leaves the position at the end of the stream, so it must go back to the
             // start before the list can read the text.
             s.SetPosition(0);
             (void)l.ReadFromXMLStream(s, "");
         }},
    };
    for (const Case& c : cases) {
        for (bool suppressed : {false, true}) {
            vcl::TReportListView l(nullptr);
            l.SetNrRows(3);
            l.SetElem(1, 1, "a");
            l.SetSuppressPaint(suppressed);
            // The throwing handler is attached last, since the calls that prepare the list could
            // otherwise raise it outside the expected throw. Both starting values of the flag are
            // tried, because an operation must restore the value it found, not simply switch
            // painting on.
            l.OnChange = [](TObject*) { throw std::runtime_error("host"); };
            EXPECT_THROW(c.Run(l), std::runtime_error) << c.What;
            EXPECT_EQ(l.SuppressPaint(), suppressed) << c.What;
        }
    }
}

TEST_F(ReportListModel, SortOfACheckBoxColumnReadsTheFlagToo)
{
    // Stored " b", "Xa", " c": the blank of an unchecked box sorts before the X.
    list.SetNrRows(3);
    list.SetCheckedCol(1, true);
    const char* texts[] = {"b", "a", "c"};
    for (int r = 1; r <= 3; ++r)
        list.SetElem(1, r, texts[r - 1]);
    list.SetElemChecked(1, 2, true);
    list.Sort(1, true);
    std::string order;
    for (int r = 1; r <= 3; ++r)
        order += list.GetElem(1, r);
    // The two unchecked rows come first, ordered by their text, then "Xa", although "a" alone
    // would sort before both. The mark moves with its row from 2 to 3.
    EXPECT_EQ(order, "bca");
    EXPECT_TRUE(list.GetElemChecked(1, 3));
}

}  // namespace
