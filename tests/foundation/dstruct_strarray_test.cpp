/*
 * Exercises TStringArray from cell access and storage through sorting, row and size changes and
 * searches to its XML form. Rows count from 1, while column 0 is an extra column beside columns 1
 * to NrCols. Sorting changes the order in which rows are shown but keeps their stored numbers, so
 * the helpers read back both the shown texts and the stored row behind each shown one. The file
 * tests work in a temporary folder and compare with a golden file, read back what they wrote or
 * load damaged input.
 */
#include "orvikon/foundation/dstruct.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "orvikon/rtl/textfile.h"

#include "tests/tempdir_testutil.h"

namespace {

namespace fs = std::filesystem;

// Reads through GetString, which follows the sort, so the result is in shown order.
std::vector<std::string> Column(const orv::TStringArray& a, int32_t col)
{
    std::vector<std::string> v;
    for (int32_t r = 1; r <= a.NrRows(); ++r)
        v.push_back(a.GetString(col, r));
    return v;
}

// Gives the stored row behind each shown row: "c", "a", "d", "b" sorted ascending yields 2, 4, 1,
// 3.
std::vector<int32_t> Order(const orv::TStringArray& a)
{
    std::vector<int32_t> v;
    for (int32_t r = 1; r <= a.NrRows(); ++r)
        v.push_back(a.GetSortOrder(r));
    return v;
}

// Puts the texts into column 1 in stored order. Column 2 stays empty, so the array has more than
// the column under test.
orv::TStringArray Rows(std::initializer_list<const char*> texts, int32_t allocBy = 4)
{
    orv::TStringArray a(2, static_cast<int32_t>(texts.size()), allocBy);
    int32_t r = 1;
    for (const char* t : texts)
        a.SetString(1, r++, t);
    return a;
}

class StringArrayFile : public orv::test::TempDirTest {
protected:
    StringArrayFile() : TempDirTest("orv_strarray_") {}
};

TEST(StringArray, NewArrayAndRanges)
{
    orv::TStringArray a(3, 2, 10);
    EXPECT_EQ(a.GetString(3, 2), "");
    EXPECT_EQ(a.GetColAttrib(1), 0);
    EXPECT_EQ(a.GetSortOrder(2), 2);
    // Row 3 is past the last row; -1 cannot be mistaken for a stored row, since these start at 1.
    EXPECT_EQ(a.GetSortOrder(3), -1);
    a.SetString(4, 1, "x");  // outside: ignored
    a.SetString(0, 3, "x");
    EXPECT_EQ(a.GetString(4, 1), "");
    // A cell holds at most 255 bytes; the rest of a longer text is dropped without an error.
    a.SetString(1, 1, std::string(300, 'q'));
    EXPECT_EQ(a.GetString(1, 1), std::string(255, 'q'));
    EXPECT_THROW(orv::TStringArray(0, 5, 1), orv::EORVDStructError);
    // 1000 columns by 2,000,000,000 rows ask for 2*10^12 cells. The refusal must arrive as the
    // library's own exception.
    EXPECT_THROW(orv::TStringArray(1000, 2000000000, 1), orv::EORVDStructError);  // too large
    try {
        orv::TStringArray bad(3, -1, 1);
    } catch (const orv::EORVDStructError& e) {
        EXPECT_EQ(e.Message(), "array dimensions zero or negative");
    }
}

TEST(StringArray, OverwriteInPlaceAndGarbageCollection)
{
    orv::TStringArray a(1, 2, 1);
    a.SetString(0, 1, "abc");
    a.SetString(1, 2, "keep");
    // A copy of its own, so the later writes to the cell must not change it.
    const std::string before = a.GetString(0, 1);
    a.SetString(0, 1, "x");  // fits the old place
    EXPECT_EQ(a.GetString(0, 1), "x");
    a.SetString(0, 1, "longer text");  // moves: the old bytes are dead space
    EXPECT_EQ(a.GetString(0, 1), "longer text");
    // Compaction moves texts, so every cell that refers to one must be updated with it, those of
    // column 0 included.
    a.GarbageCollection();
    EXPECT_EQ(a.GetString(0, 1), "longer text");  // column 0 survives
    EXPECT_EQ(a.GetString(1, 2), "keep");
    EXPECT_EQ(before, "abc");
}

TEST(StringArray, ManyTextsFillSeveralBlocks)
{
    // 300 rows of 255-byte texts need three 32 KiB blocks; compaction keeps all of them.
    orv::TStringArray a(1, 300, 64);
    // The letter depends on the row (row 26 gives 'A', row 27 'B'), so a text that ends up in a
    // neighbouring cell is noticed. 300 * 255 = 76,500 bytes are more than two blocks of 32,768.
    for (int32_t r = 1; r <= 300; ++r)
        a.SetString(1, r, std::string(255, static_cast<char>('A' + r % 26)));
    // The short numbers leave unused bytes between the long texts of the even rows, in all the
    // blocks, which gives the compaction something to close.
    for (int32_t r = 1; r <= 300; r += 2)
        a.SetString(1, r, std::to_string(r));
    a.GarbageCollection();
    for (int32_t r = 1; r <= 300; ++r)
        ASSERT_EQ(a.GetString(1, r), r % 2 ? std::to_string(r) : std::string(255, static_cast<char>('A' + r % 26)));
}

TEST(StringArray, SortUnsortAndAttributes)
{
    auto a = Rows({"b", "A", "c"});
    a.SetRowAttrib(1, 11);
    a.SetRowAttrib(2, 22);
    int events = 0;
    // Attached after the attributes are set, so the three events counted below are the two sorts
    // and the UnSort.
    a.OnChange = [&](orv::TObject*) { ++events; };
    a.Sort(1, true);
    EXPECT_EQ(Column(a, 1), (std::vector<std::string>{"A", "b", "c"}));
    EXPECT_EQ(a.GetRowAttrib(1), 22);  // attributes follow their rows
    EXPECT_EQ(a.GetRowAttrib(2), 11);
    a.Sort(1, false);
    EXPECT_EQ(Column(a, 1), (std::vector<std::string>{"c", "b", "A"}));
    // The stored order was never lost: UnSort brings back b, A, c without sorting again.
    a.UnSort();
    EXPECT_EQ(Column(a, 1), (std::vector<std::string>{"b", "A", "c"}));
    EXPECT_EQ(events, 3);
}

TEST(StringArray, InsertAndRemoveRows)
{
    auto a = Rows({"a", "b", "c"}, 1);
    a.InsertRow(2);
    EXPECT_EQ(Column(a, 1), (std::vector<std::string>{"a", "", "b", "c"}));
    a.RemoveRow(1);
    EXPECT_EQ(Column(a, 1), (std::vector<std::string>{"", "b", "c"}));

    // While sorted: the shown rows move, the rest keep their places.
    auto s = Rows({"c", "a", "b"});
    // Marks "c", stored row 1. The mark lets the checks below follow that row: shown third after
    // the sort, fourth after the insertion and third again once "b" is removed.
    s.SetRowAttrib(1, 3);
    s.Sort(1, true);  // shows a, b, c
    // The new row appears at shown place 2, as asked, and not where an empty text would sort.
    s.InsertRow(2);
    EXPECT_EQ(Column(s, 1), (std::vector<std::string>{"a", "", "b", "c"}));
    EXPECT_EQ(s.GetRowAttrib(4), 3);
    s.RemoveRow(3);
    EXPECT_EQ(Column(s, 1), (std::vector<std::string>{"a", "", "c"}));
    EXPECT_EQ(s.GetRowAttrib(3), 3);

    auto one = Rows({"only"});
    one.SetRowAttrib(1, 9);
    // An array keeps at least one row, so removing the last one clears its text and attribute
    // instead.
    one.RemoveRow(1);
    EXPECT_EQ(one.NrRows(), 1);
    EXPECT_EQ(one.GetString(1, 1), "");
    EXPECT_EQ(one.GetRowAttrib(1), 0);
}

TEST(StringArray, ResizeRules)
{
    auto a = Rows({"c", "a", "d", "b"});
    int events = 0;
    a.OnChange = [&](orv::TObject*) { ++events; };
    // Asking for the present size succeeds without an event; a refused size returns false, also
    // without one.
    EXPECT_TRUE(a.Resize(a.NrCols(), a.NrRows()));
    EXPECT_FALSE(a.Resize(0, 5));
    EXPECT_EQ(events, 0);
    a.Sort(1, true);  // shows a, b, c, d: stored 2, 4, 1, 3
    // The sort raised an event itself, so counting starts again for the three successful resizes
    // below.
    events = 0;
    // Cutting to two rows drops the shown entries of stored rows 3 and 4 and keeps the
    // order of the rest: stored 2 ("a") before 1 ("c").
    EXPECT_TRUE(a.Resize(2, 2));
    EXPECT_EQ(Order(a), (std::vector<int32_t>{2, 1}));
    EXPECT_EQ(Column(a, 1), (std::vector<std::string>{"a", "c"}));
    // Growing in place gives empty, unsorted new rows.
    EXPECT_TRUE(a.Resize(2, 4));
    EXPECT_EQ(Column(a, 1), (std::vector<std::string>{"a", "c", "", ""}));
    EXPECT_EQ(Order(a), (std::vector<int32_t>{2, 1, 3, 4}));
    // Rebuilt with more columns: the texts stay.
    EXPECT_TRUE(a.Resize(5, 9));
    EXPECT_EQ(a.GetString(1, 1), "a");
    EXPECT_EQ(a.GetString(5, 9), "");
    EXPECT_EQ(events, 3);
    // Returns the number of the new row, 10 after the nine rows set above.
    EXPECT_EQ(a.AddRow(), 10);
    // A table too large to allocate is refused, nothing changes.
    EXPECT_FALSE(a.Resize(1000, 2000000000));
    EXPECT_EQ(a.NrRows(), 10);
}

TEST(StringArray, FindCells)
{
    orv::TStringArray a(3, 4, 4);
    a.SetString(2, 3, "abc");
    a.SetString(3, 1, "xbx");
    int32_t c = -7, r = -7;
    // A bound of -1 means no limit, and false ignores case. Both "abc" at (2,3) and "xbx" at (3,1)
    // contain the text; the hit at (2,3) shows that columns are searched one after the other,
    // since a search row by row would meet (3,1) first.
    EXPECT_TRUE(a.FindCell("B", false, -1, -1, -1, -1, c, r));
    EXPECT_EQ(c, 2);
    EXPECT_EQ(r, 3);
    c = r = -7;
    // The exact form compares the whole cell, so "B" does not match "abc".
    EXPECT_FALSE(a.FindCellExact("B", false, -1, -1, -1, -1, c, r));
    EXPECT_EQ(c, -7);                                              // unchanged
    // The first pair limits the columns and the second the rows: 9 to 0 becomes 0 to 3, and 4 to 1
    // becomes 1 to 4.
    EXPECT_TRUE(a.FindCellExact("ABC", false, 9, 0, 4, 1, c, r));  // bounds clamped, swapped
    EXPECT_FALSE(a.FindCell("B", true, -1, -1, -1, -1, c, r));
    EXPECT_TRUE(a.FindCell("b", true, 3, 3, -1, -1, c, r));
    EXPECT_EQ(c, 3);
    EXPECT_EQ(r, 1);
}

TEST(StringArray, FindInSortedColumn)
{
    auto a = Rows({"d", "b", "a", "c", "e"});
    a.Sort(1, true);
    struct Case {
        const char* key;
        bool ascending;
        int32_t lo, hi;
        bool found;
        int32_t row;
    };
    // The shown rows are a, b, c, d, e. A miss still sets the row, to the place where the key
    // would go within the bounds: "bb" gives 3, between b and c, and "a" limited to row 4 gives 4.
    const Case cases[] = {
        {"e", true, -1, -1, true, 5},
        {"a", true, -1, -1, true, 1},
        {"c", true, -1, -1, true, 3},
        {"C", true, -1, -1, true, 3},
        {"bb", true, -1, -1, false, 3},
        {"d", true, 4, 4, true, 4},
        {"a", true, 4, 4, false, 4},
    };
    for (const auto& c : cases) {
        int32_t row = 0;
        EXPECT_EQ(a.FindCellInSortedColumn(c.key, false, 1, c.lo, c.hi, c.ascending, row), c.found) << c.key;
        EXPECT_EQ(row, c.row) << c.key;
    }
    // The direction passed to the search must match the sort; shown as e, d, c, b, a, the text "b"
    // is in row 4.
    a.Sort(1, false);
    int32_t row = 0;
    EXPECT_TRUE(a.FindCellInSortedColumn("b", false, 1, -1, -1, false, row));
    EXPECT_EQ(row, 4);
}

TEST(StringArray, EmptinessFillAndNumbers)
{
    orv::TStringArray a(2, 4, 4);
    a.SetString(0, 2, "label");
    // A cell of blanks counts as empty, so column 1 is still empty below.
    a.SetString(1, 3, "   ");
    EXPECT_TRUE(a.RowEmpty(2));  // column 0 is not looked at
    EXPECT_TRUE(a.ColumnEmpty(1));
    EXPECT_FALSE(a.ColumnEmpty(0));
    // Numbers use a decimal point and may have blanks around them. A decimal comma is refused, and
    // the message names the cell as [column,row].
    a.SetString(1, 4, "2,5");
    a.SetString(2, 4, " 2.5 ");
    EXPECT_EQ(a.GetAsNumber(2, 4), 2.5);
    try {
        (void)a.GetAsNumber(1, 4);
        ADD_FAILURE() << "2,5 read as a number";
    } catch (const orv::EORVDStructError& e) {
        EXPECT_EQ(e.Message(), "TStringList: Invalid numeric string: [1,4]: 2,5");
    }
    EXPECT_THROW((void)a.GetAsNumber(2, 1), orv::EORVDStructError);  // empty cell
    // Fill reaches column 0 as well.
    a.Fill("z");
    EXPECT_EQ(a.GetString(0, 1), "z");
    EXPECT_EQ(a.GetString(2, 4), "z");
    a.SetColAttrib(2, 5);
    a.Sort(1, false);
    a.Fill("");  // Clear: empty, unsorted, attributes 0
    EXPECT_EQ(a.GetString(2, 4), "");
    EXPECT_EQ(a.GetColAttrib(2), 0);
    EXPECT_EQ(Order(a), (std::vector<int32_t>{1, 2, 3, 4}));
}

TEST_F(StringArrayFile, WritesTheGoldenFileByteForByte)
{
    orv::TStringArray a(2, 3, 8);
    a.SetString(0, 1, "Name");
    a.SetString(1, 1, "a<b & c>d");
    a.SetString(2, 2, "say \"hi\"");
    // One raw byte above 127, which must reach the file as the golden file has it. The escape ends
    // at 'h' because that is no hex digit.
    a.SetString(0, 3, "Z\xE4hler");
    a.SetString(2, 3, " x ");
    a.SetRowAttrib(2, 4);  // attributes are not written
    a.SaveAsXMLFile(Path("out.xml"), "Tab \"1\"");
    const std::string golden = orv::test::FileBytes(std::string(ORV_TEST_DATA_DIR) + "/xml/strarray_golden.xml");
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(orv::test::FileBytes(Path("out.xml")), golden);

    orv::TStringArray b(1, 1, 1);
    // The id is matched without regard to case: saved as Tab, asked for as TAB. The 1 by 1 array
    // takes its size from the file.
    ASSERT_TRUE(b.LoadFromXMLFile(std::string(ORV_TEST_DATA_DIR) + "/xml/strarray_golden.xml", "TAB \"1\""));
    EXPECT_EQ(b.NrCols(), 2);
    EXPECT_EQ(b.NrRows(), 3);
    for (int32_t r = 1; r <= 3; ++r)
        for (int32_t c = 0; c <= 2; ++c)
            EXPECT_EQ(b.GetString(c, r), a.GetString(c, r)) << c << "," << r;
}

TEST_F(StringArrayFile, RoundTripInShownOrderAndTwoArraysInOneFile)
{
    // These texts hold the file's own end tag, quotes and bytes above 127, so the reader works
    // only if the writer escapes the markup.
    auto a = Rows({"</cell> & <x>", "plain", "\"q\" \xFF\x80"});
    a.Sort(1, true);
    auto b = Rows({"second"});
    {
        orv::TextFile f;
        f.Assign(Path("two.xml"));
        f.Rewrite();
        a.WriteToOpenXMLFile(f, true, "first");
        b.WriteToOpenXMLFile(f, false, "second");
        f.Close();
    }
    orv::TextFile f;
    f.Assign(Path("two.xml"));
    f.Reset();
    orv::TStringArray x(1, 1, 1), y(1, 1, 1);
    int events = 0;
    x.OnChange = [&](orv::TObject*) { ++events; };
    // Reads must follow the order of writing, since the second continues at the file position left
    // by the first.
    ASSERT_TRUE(x.ReadFromOpenXMLFile(f, "first"));
    ASSERT_TRUE(y.ReadFromOpenXMLFile(f, "second"));  // read on from where x stopped
    f.Close();
    EXPECT_EQ(Column(x, 1), Column(a, 1));  // the shown order of a, now stored
    EXPECT_EQ(Column(y, 1), (std::vector<std::string>{"second"}));
    EXPECT_GT(events, 0);
}

TEST_F(StringArrayFile, LargeFileAcrossBufferRefills)
{
    // About 700 KB: tags and cell texts cross the 64 KiB buffer boundaries many times.
    orv::TStringArray a(3, 3000, 256);
    // Lengths run from 0 to 199 by row and column, so tags fall at changing offsets to the buffer
    // ends. With "<&>\"" and the row number a text has at most 207 bytes, below the limit of 255.
    for (int32_t r = 1; r <= a.NrRows(); ++r)
        for (int32_t c = 0; c <= 3; ++c)
            a.SetString(
                c, r, std::string(static_cast<size_t>((r * 7 + c * 13) % 200), 'a' + c) + "<&>\"" + std::to_string(r));
    a.SaveAsXMLFile(Path("big.xml"), "big");
    // Makes sure the file really needs more than five buffers, should the texts above be changed.
    ASSERT_GT(fs::file_size(Path("big.xml")), 5u * 65536u);
    orv::TStringArray b(1, 1, 1);
    ASSERT_TRUE(b.LoadFromXMLFile(Path("big.xml"), "big"));
    ASSERT_EQ(b.NrRows(), 3000);
    for (int32_t r = 1; r <= 3000; ++r)
        for (int32_t c = 0; c <= 3; ++c)
            ASSERT_EQ(b.GetString(c, r), a.GetString(c, r)) << c << "," << r;
}

TEST_F(StringArrayFile, HostileAndMissingInput)
{
    // Announces two columns and no rows yet. Once it is read, the array below has shrunk from
    // three columns to two, and cell (3,3) is outside and reads as empty.
    const std::string head = "\r\n<strarray sig=\"OrvikonPk\" vers=\"1.0\" id=\"\">\r\n<numcols>2</numcols>\r\n";
    struct Case {
        const char* name;
        std::string bytes;
        bool result;
        int32_t cols, rows;  // NrCols and NrRows afterwards
        const char* cell;    // text of cell (3, 3) afterwards
    };
    // A load that fails after the root element keeps what it has read: "truncated" returns false
    // with 2 by 2 cells, and "huge_count" has its columns changed but its rows still at 3. Only
    // input without a matching root leaves the array untouched. Cells with indices out of range or
    // missing do not make a load fail.
    const Case cases[] = {
        {"truncated", head + "<numrows>2</numrows>\r\n<cell ix=\"1\" iy=\"1\">x</ce", false, 2, 2, ""},
        {"no_end", head + "<numrows>2</numrows>\r\n<cell ix=\"1\" iy=\"1\">x</cell>\r\n", false, 2, 2, ""},
        {"huge_count", head + "<numrows>2000000000</numrows>\r\n</strarray>\r\n", false, 2, 3, ""},
        {"bad_cells",
         head + "<cell ix=\"99\" iy=\"-4\">y</cell><cell>\x01\x02</cell>"
                "<bogus>z</bogus></strarray>",
         true,
         2,
         3,
         ""},
        // An unknown element without an end tag consumes the rest of the input.
        {"brackets", head + "<<<>>></strarray>", false, 2, 3, ""},
        {"no_root", "<strarray vers=\"1.0\">\r\n</strarray>\r\n", false, 3, 3, "kept"},
        {"binary", std::string("\0\xFF<\0>\r\n", 7), false, 3, 3, "kept"},
    };
    for (const auto& c : cases) {
        Put(c.name, c.bytes);
        orv::TStringArray a(3, 3, 2);
        // Tells apart an array that was left alone from one that was resized, where this cell is
        // gone.
        a.SetString(3, 3, "kept");
        EXPECT_EQ(a.LoadFromXMLFile(Path(c.name), ""), c.result) << c.name;
        EXPECT_EQ(a.NrCols(), c.cols) << c.name;
        EXPECT_EQ(a.NrRows(), c.rows) << c.name;
        EXPECT_EQ(a.GetString(3, 3), c.cell) << c.name;
    }
    orv::TStringArray a(1, 1, 1);
    a.SetString(1, 1, "same");
    // A missing file is an ordinary false when loading, but a folder that does not exist is an
    // exception when saving.
    EXPECT_FALSE(a.LoadFromXMLFile(Path("missing.xml"), ""));
    EXPECT_EQ(a.GetString(1, 1), "same");
    EXPECT_THROW(a.SaveAsXMLFile(Path("no/dir/x.xml"), ""), orv::EInOutError);
}

}  // namespace

namespace {

// An empty view without a data pointer stores the empty text (UBSan reports a copy from a
// null pointer otherwise).
TEST(StringArrayEmptyView, StoresTheEmptyTextFromANullView)
{
    // Covers both ways to store: cell (1,1) replaces a text already there, and cell (2,2) had
    // none.
    orv::TStringArray a(2, 2, 4);
    a.SetString(1, 1, "abc");
    a.SetString(1, 1, std::string_view());
    a.SetString(2, 2, std::string_view());
    EXPECT_EQ(a.GetString(1, 1), "");
    EXPECT_EQ(a.GetString(2, 2), "");
}

}  // namespace
