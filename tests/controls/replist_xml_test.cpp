// The report list's XML file (file and stream, byte for byte against a fixture written from
// the layout, round trips of hostile texts, hand-written and damaged files) and its
// clipboard text.
#include "orvikon/editions/vcl/replist.h"

#include <gtest/gtest.h>

#include <string>

#include "orvikon/framework/clipboard.h"
#include "orvikon/framework/widgetset.h"
#include "orvikon/rtl/stream.h"

#include "tests/tempdir_testutil.h"

namespace {

using namespace orv;

// The expected bytes come from the test data directory and are compared unchanged, so even a
// converted line end in the fixture fails the saving test.
const std::string kGolden = std::string(ORV_TEST_DATA_DIR) + "/replist/replist_golden.xml";

// The list the fixture shows.
void FillOrders(TCustomReportListView& L)
{
    L.SetNrCols(3);
    L.SetNrRows(3);
    L.SetComment("a <b> & c");
    L.SetColName(1, "Name");
    L.SetColName(2, "Done");
    L.SetCheckedCol(2, true);
    // Column 0 takes a text too, although the column count of 3 covers columns 1 to 3.
    L.SetElem(0, 1, "key1");
    L.SetElem(1, 1, "</cell> x");
    L.SetElem(2, 1, "yes");
    // The mark is kept inside the stored text, in front of it: "yes" becomes "Xyes". Cell (2, 2)
    // gets a mark and no text, so it is stored as "X" alone.
    L.SetElemChecked(2, 1, true);
    // One byte above 127, not UTF-8. The loading test expects the same single byte back.
    L.SetElem(1, 2, "caf\xE9");
    L.SetElemChecked(2, 2, true);
    L.SetElem(2, 3, "");
    L.SetElem(3, 3, "last");
}

// Copies the stream from its start to its size, whatever the current position is, so it can be
// called right after writing.
std::string StreamText(TMemoryStream& S)
{
    return std::string(reinterpret_cast<const char*>(S.Memory()), static_cast<size_t>(S.Size()));
}

// Rewinds after writing, because the reader begins at the current position.
void PutText(TMemoryStream& S, const std::string& Text)
{
    S.Write(Text.data(), static_cast<int64_t>(Text.size()));
    S.SetPosition(0);
}

// gtest builds a new fixture object for each test, so the list starts out new and what one test
// sets cannot reach the next.
struct ReportListXml : orv::test::TempDirTest {
    ReportListXml() : TempDirTest("replist_xml_") {}
    vcl::TReportListView list{nullptr};
};

TEST_F(ReportListXml, SavedFileEqualsTheFixture)
{
    FillOrders(list);
    list.SaveAsXMLFile(Path("a.xml"), "Orders");
    EXPECT_EQ(orv::test::FileBytes(Path("a.xml")), orv::test::FileBytes(kGolden));
    TMemoryStream s;
    // With the flag true the stream gets the same bytes as the file; the next test shows the text
    // for false, which begins with a line break and the comment line.
    list.WriteToXMLStream(s, true, "Orders");
    EXPECT_EQ(StreamText(s), orv::test::FileBytes(kGolden));
}

TEST_F(ReportListXml, EmptyNewListFile)
{
    // Cells without text write no cell element, while the column names are written even when they
    // are still the defaults C-1 and C-2.
    list.SetNrCols(2);
    list.SetNrRows(2);
    TMemoryStream s;
    list.WriteToXMLStream(s, false, "Test");
    EXPECT_EQ(StreamText(s),
              "\r\n<!-- TReportListView / Orvikon -->\r\n"
              "<replist sig=\"OrvikonPk\" vers=\"6.0\" id=\"Test\">\r\n"
              "<comment></comment>\r\n<numcols>2</numcols>\r\n<numrows>2</numrows>\r\n"
              "<colname ix=\"1\">C-1</colname>\r\n<colname ix=\"2\">C-2</colname>\r\n"
              "</replist>\r\n");
}

TEST_F(ReportListXml, FixtureLoadsBackAsSaved)
{
    int changes = 0;
    list.OnChange = [&](TObject*) { ++changes; };
    list.SetColumnIsPwd(1, true);
    // The identifier is matched without regard to case, and FileID then returns it in lower case.
    ASSERT_TRUE(list.LoadFromXMLFile(kGolden, "ORDERS"));
    EXPECT_GT(changes, 0);
    EXPECT_EQ(list.FileID(), "orders");
    EXPECT_EQ(list.Comment(), "a <b> & c");
    EXPECT_EQ(list.NrOfColumns(), 3);
    EXPECT_EQ(list.NrOfRows(), 3);
    EXPECT_EQ(list.GetColName(2), "Done");
    EXPECT_TRUE(list.GetCheckedCol(2));
    EXPECT_TRUE(list.GetColumnIsPwd(1));  // the host's flag stays
    struct Cell {
        int Col, Row;
        const char* Stored;
    } cells[] = {
        {0, 1, "key1"},
        {1, 1, "</cell> x"},
        {2, 1, "Xyes"},
        {1, 2, "caf\xE9"},
        {2, 2, "X"},
        {2, 3, ""},
        {3, 3, "last"},
    };
    // StoredText shows the mark that GetElem leaves out. Column 2 has check boxes, yet its cell in
    // row 3 was set to an empty text and stays empty, without a blank in the mark's place.
    for (const Cell& c : cells)
        EXPECT_EQ(list.StoredText(c.Col, c.Row), c.Stored) << c.Col << "," << c.Row;
    // Written again with the identifier read, it is the same file.
    list.SetColumnIsPwd(1, false);
    TMemoryStream s;
    // An empty identifier makes the writer use the one kept from loading, here the lower-case
    // "orders".
    list.WriteToXMLStream(s, true, "");
    EXPECT_NE(StreamText(s).find("id=\"orders\""), std::string::npos);
}

TEST_F(ReportListXml, HostileTextsRoundTrip)
{
    list.SetNrCols(2);
    list.SetNrRows(2);
    // In order: markup that must be escaped, a line break inside a cell, bytes above 127, and
    // blanks at both ends that must not be trimmed.
    const std::string texts[] = {"<cell ix=\"1\">&amp;</cell>", "line\r\nbreak", "\xC4\xD6\xDC \xA7", "  blanks  "};
    list.SetElem(1, 1, texts[0]);
    list.SetElem(2, 1, texts[1]);
    list.SetElem(1, 2, texts[2]);
    list.SetElem(2, 2, texts[3]);
    list.SetColName(1, "a&b<c>");
    TMemoryStream s;
    list.WriteToXMLStream(s, true, "x");
    s.SetPosition(0);
    // A second list does the reading, so the texts compared below can have come from the stream
    // alone.
    vcl::TReportListView back(nullptr);
    ASSERT_TRUE(back.ReadFromXMLStream(s, "x"));
    EXPECT_EQ(back.GetElem(1, 1), texts[0]);
    EXPECT_EQ(back.GetElem(2, 1), texts[1]);
    EXPECT_EQ(back.GetElem(1, 2), texts[2]);
    EXPECT_EQ(back.GetElem(2, 2), texts[3]);
    EXPECT_EQ(back.GetColName(1), "a&b<c>");
}

TEST_F(ReportListXml, HandWrittenFileInAnyOrder)
{
    // LF line ends, attributes without quotes for the index fallback, a check-box column
    // declared after its cells, and numrows 0 of a saved empty list.
    TMemoryStream s;
    // The signature is in lower case and the identifier has capitals and blanks around it; both
    // still match. The vers attribute and the comment element may be absent.
    PutText(s,
            "<replist sig=\"orvikonpk\" id=\" Mine \">\n"
            "<numcols>2</numcols><numrows>4</numrows>\n"
            "<cell ix=\"2\" iy=\"1\">ab</cell>\n"
            "<checkedcolumn ix=\"2\" />\n"
            "<colname ix=1>First</colname>\n"
            "</replist>\n");
    ASSERT_TRUE(list.ReadFromXMLStream(s, "mine"));
    EXPECT_EQ(list.NrOfRows(), 4);
    // The cell was read as "ab" before its column became a check-box column. The later declaration
    // puts a blank, the unchecked mark, in front of it.
    EXPECT_EQ(list.StoredText(2, 1), " ab");
    EXPECT_EQ(list.GetColName(1), "First");

    TMemoryStream empty;
    PutText(empty, "<replist sig=\"OrvikonPk\" id=\"e\">\n<numrows>0</numrows></replist>");
    // An empty identifier accepts this file with the id "e". The four rows of the first reading
    // must be gone afterwards.
    ASSERT_TRUE(list.ReadFromXMLStream(empty, ""));
    EXPECT_EQ(list.NrOfRows(), 0);
}

TEST_F(ReportListXml, ReadingFailsCleanly)
{
    // RootFound tells whether the root element matched, which decides both the change event and
    // the clearing. In the wrapping case 4294967297000 is 1000 * 2^32 + 1000, so a count cut to 32
    // bits would pass as 1000 rows.
    struct Case {
        const char* Name;
        const char* Text;
        bool RootFound;
    } cases[] = {
        {"no root", "<strarray sig=\"OrvikonPk\">\n", false},
        {"other id", "<replist sig=\"OrvikonPk\" id=\"other\">\n</replist>\n", false},
        {"unknown element", "<replist sig=\"OrvikonPk\" id=\"t\">\n<numrows>2</numrows>\n<bad>1</bad>\n", true},
        {"cut short", "<replist sig=\"OrvikonPk\" id=\"t\">\n<numcols>2</numcols>\n<cel", true},
        {"huge rows", "<replist sig=\"OrvikonPk\" id=\"t\">\n<numrows>2147483647</numrows>\n", true},
        {"huge cols", "<replist sig=\"OrvikonPk\" id=\"t\">\n<numcols>99999999</numcols>\n", true},
        {"wrapping count", "<replist sig=\"OrvikonPk\" id=\"t\">\n<numrows>4294967297000</numrows>\n", true},
        {"negative cell", "<replist sig=\"OrvikonPk\" id=\"t\">\n<cell ix=\"-5\" iy=\"-9\">x</cell>\n", true},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        vcl::TReportListView l(nullptr);
        // The old text tells a list left alone from one that was cleared.
        l.SetElem(1, 1, "old");
        int changes = 0;
        l.OnChange = [&](TObject*) { ++changes; };
        TMemoryStream s;
        PutText(s, c.Text);
        EXPECT_FALSE(l.ReadFromXMLStream(s, "t")) << c.Name;
        // Painting must be switched on again on every failing path, or the control would stay
        // undrawn.
        EXPECT_FALSE(l.SuppressPaint()) << c.Name;
        EXPECT_EQ(changes > 0, c.RootFound) << c.Name;
        // Without a root nothing changes; after it the list was cleared.
        EXPECT_EQ(l.GetElem(1, 1), c.RootFound ? "" : "old") << c.Name;
    }
    // A missing file is reported by the result, not by an exception.
    EXPECT_FALSE(list.LoadFromXMLFile(Path("missing.xml"), ""));
}

TEST_F(ReportListXml, ElementsBeforeAFailureStayApplied)
{
    TMemoryStream s;
    PutText(s,
            "<replist sig=\"OrvikonPk\" id=\"t\">\n<comment>kept</comment>\n<numcols>2</numcols>\n"
            "<numrows>3</numrows>\n<cell ix=\"2\" iy=\"3\">z</cell>\n<bad>1</bad>\n"
            "<cell ix=\"1\" iy=\"1\">never</cell>\n</replist>\n");
    // Elements take effect as they are read and are not rolled back. The unknown element ends the
    // reading, so the cell after it is not reached.
    EXPECT_FALSE(list.ReadFromXMLStream(s, "t"));
    EXPECT_EQ(list.Comment(), "kept");
    EXPECT_EQ(list.NrOfColumns(), 2);
    EXPECT_EQ(list.NrOfRows(), 3);
    EXPECT_EQ(list.GetElem(2, 3), "z");
    EXPECT_EQ(list.GetElem(1, 1), "");
}

TEST_F(ReportListXml, ClipboardText)
{
    list.SetNrCols(3);
    list.SetNrRows(2);
    list.SetColName(1, "A");
    list.SetColName(2, "B");
    list.SetElem(1, 1, "a1");
    list.SetElem(2, 1, "b1");
    list.SetElem(1, 2, "a2");
    list.SetElem(2, 2, "b2");
    // The arguments are left column, top row, right column, bottom row, then names and tabs. The
    // names line is followed by an empty line, and no tab ends a row.
    EXPECT_EQ(list.ClipboardText(1, 1, 2, 2, true, true), "A\tB\n\na1\tb1\na2\tb2\n");
    // Without tabs a cell is padded to its column's width plus one blank, so the last column ends
    // in a blank too.
    EXPECT_EQ(list.ClipboardText(1, 1, 2, 2, false, false), "a1 b1 \na2 b2 \n");
    // Reversed columns leave an empty line for each of the two rows; reversed rows, in the next
    // check, leave just the names and the empty line.
    EXPECT_EQ(list.ClipboardText(2, 1, 1, 2, false, true), "\n\n");
    EXPECT_EQ(list.ClipboardText(1, 2, 2, 1, true, true), "A\tB\n\n");
    // A check-box column is one wider than its texts need; a password column copies as shown.
    list.SetCheckedCol(3, true);
    list.SetElem(3, 1, "ok");
    // The width is 2 for "ok", 1 for the check box and 1 for the separating blank, 4 in all; the
    // empty cell below gives four blanks.
    EXPECT_EQ(list.ClipboardText(3, 1, 3, 2, false, false), "ok  \n    \n");
    list.SetColumnIsPwd(2, true);
    // Six asterisks stand for the two characters of "b1", so the copy does not give away the
    // length.
    EXPECT_EQ(list.ClipboardText(2, 1, 2, 1, true, true), "B\n\n******\n");
    list.SetElem(1, 1, std::string(255, 'w'));
    // 255 characters, the separating blank and the line feed make 257; a long text is not cut.
    EXPECT_EQ(list.ClipboardText(1, 1, 1, 1, false, false).size(), 257u);
    list.CopyToClipBoard(1, 2, 1, 2, false, true);
    EXPECT_EQ(list.WidgetSet().Clipboard().AsText(), "a2\n");
}

}  // namespace
