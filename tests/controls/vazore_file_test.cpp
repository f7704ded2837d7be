// The table editor's table text: golden bytes of the writers, the name fields and their
// round trip, the readers' result codes and what each leaves in the table.
#include "orvikon/editions/vcl/vazore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvikon/editions/clx/qvazore.h"
#include "orvikon/rtl/stream.h"
#include "orvikon/rtl/textfile.h"

#include "tests/qt_testutil.h"
#include "tests/tempdir_testutil.h"

namespace {

using namespace orv;

std::string Golden(const std::string& Name)
{
    return test::FileBytes(std::string(ORV_TEST_DATA_DIR) + "/vazore/" + Name);
}

// The table is not const because exporting changes it: the names are replaced by their cleaned
// form.
std::string StreamText(TCustomVAzoRe& T, int32_t Precision)
{
    TMemoryStream s;
    T.ExportASCStream(s, Precision);
    return {reinterpret_cast<const char*>(s.Memory()), static_cast<size_t>(s.Size())};
}

// Clearing first keeps the tail of a longer earlier text out of a reused stream, and the reader
// needs the position at 0.
void Load(TMemoryStream& S, const std::string& Text)
{
    S.Clear();
    S.WriteBuffer(Text.data(), static_cast<int64_t>(Text.size()));
    S.SetPosition(0);
}

// The table of names-2x2.txt.
void MakeNamesTable(TCustomVAzoRe& T)
{
    // The size comes first, so that the names, attributes and values below fall inside the 2 by 2
    // table.
    T.Redimension(2, 2);
    T.SetComment("a note");
    T.SetColName(1, "a b");
    T.SetColName(2, "x\"y");
    // Exported as "padded"; the blanks at the ends are lost.
    T.SetRowName(1, "  padded  ");
    T.SetRowName(2, "a\"b c");
    T.SetRowAttrib(1, 7);
    // 255 is the highest value that fits the 8 bits of an attribute.
    T.SetRowAttrib(2, 255);
    T.SetElem(1, 1, 1.5);
    T.SetElem(2, 1, -2.25);
    T.SetElem(1, 2, 1e6);
    T.SetElem(2, 2, 0.125);
}

class VAzoReFile : public test::TempDirTest {
protected:
    VAzoReFile() : TempDirTest("vazore_file_") {}
};

TEST_F(VAzoReFile, NewTableExportsTheGoldenText)
{
    vcl::TVAzoRe t(nullptr);
    EXPECT_EQ(StreamText(t, 2), Golden("new-3x4.txt"));
    const std::string path = Path("new.txt");
    t.ExportASCFile(path, 2);
    const std::string bytes = test::FileBytes(path);
    const std::string golden = Golden("new-3x4.txt");
    // A table without a comment gets this first line in a file. It holds the path, which changes
    // with the temporary directory, so it is checked apart from the fixture.
    const std::string firstLine = "Exported by VAzoRE component: " + path + "\r\n";
    ASSERT_EQ(bytes.substr(0, firstLine.size()), firstLine);
    // Adding 2 steps over the CR LF of the fixture's own first line; from there on file and
    // fixture must agree.
    EXPECT_EQ(bytes.substr(firstLine.size()), golden.substr(golden.find("\r\n") + 2));
}

TEST_F(VAzoReFile, NamesAndValuesExportTheGoldenText)
{
    vcl::TVAzoRe t(nullptr);
    MakeNamesTable(t);
    EXPECT_EQ(StreamText(t, 3), Golden("names-2x2.txt"));
    EXPECT_EQ(t.GetRowName(1), "padded") << "the export trims the names for good";
    const std::string path = Path("names.txt");
    t.ExportASCFile(path, 3);
    // The table has a comment now, which takes the place of the line with the path, so the whole
    // file can be compared.
    EXPECT_EQ(test::FileBytes(path), Golden("names-2x2.txt"));
}

TEST(VAzoReFileEditions, BothEditionsWriteTheSameText)
{
    // The CLX table is built on Qt, which needs an application object before a widget is made.
    EnsureApplication();
    vcl::TVAzoRe v(nullptr);
    clx::TVAzoRe q(nullptr);
    MakeNamesTable(v);
    MakeNamesTable(q);
    EXPECT_EQ(StreamText(q, 3), StreamText(v, 3));
}

TEST(VAzoReFileText, PrecisionPicksTheValueForm)
{
    vcl::TVAzoRe t(nullptr);
    t.Redimension(1, 1);
    t.SetElem(1, 1, -1234.5);
    const struct {
        int32_t Precision;
        const char* Value;
    } cases[] = {
        {0, "-1234"},
        {1, "-1234.5"},
        {4, "-1234.5000"},
    };
    // The precision is the number of decimals: 4 pads with zeros, and 0 drops the point and gives
    // -1234, not -1235. The search includes the default row name and the line end, so extra digits
    // would not match.
    for (const auto& c : cases) {
        const std::string text = StreamText(t, c.Precision);
        EXPECT_NE(text.find(std::string("\tR-1\t") + c.Value + "\r\n"), std::string::npos) << c.Precision << text;
    }
}

// ---- Name fields ------------------------------------------------------------------------

TEST(VAzoReNames, FieldsOfNames)
{
    // A quote in the name is doubled, and a stretch between quotes that holds a blank or control
    // character is enclosed. So a"b c gives a, two quotes for the one in the name, then "b c"
    // enclosed. A lone quote stands for an empty name, and a quote before a blank is dropped.
    const struct {
        const char* Name;
        const char* Field;
    } cases[] = {
        {"plain", "plain"},
        {"a b", "\"a b\""},
        {"x\"y", "x\"\"y"},
        {"  padded  ", "padded"},
        {"", "\""},
        {"   ", "\""},
        {"a\"b c", "a\"\"\"b c\""},
        {"\"", "\"\""},
        {"a\tb", "\"a\tb\""},
        {"\tlead", "lead"},
        {"a\" b", "\"a b\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VAzoreNameField(c.Name), c.Field) << c.Name;
}

// Every name comes back through the reader as its cleaned form; names without a blank
// or control character at their ends and without a quote before one come back unchanged.
TEST(VAzoReNames, HostileNamesRoundTrip)
{
    // Back is the cleaned name. In x "y" z the first quote stands before y and stays, while the
    // second stands before a blank and is dropped.
    const struct {
        std::string Name;
        std::string Back;
    } cases[] = {
        {"a b", "a b"},
        {"x\"y", "x\"y"},
        {"", ""},
        {"   ", ""},
        {"a\"b c", "a\"b c"},
        {"\"\"", "\"\""},
        {"q\"", "q\""},
        {"\"start", "\"start"},
        {"a\tb\nc", "a\tb\nc"},
        {"a\x01z", "a\x01z"},
        {" \x01lead", "lead"},
        {"trail\t", "trail"},
        {"a\" b", "a b"},
        {"x \"y\" z", "x \"y z"},
        {"\xE9t\xE9 d'or", "\xE9t\xE9 d'or"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(VAzoreCleanName(c.Name), c.Back);
        vcl::TVAzoRe t(nullptr);
        // The second column and its value lie behind the awkward names, so a name read as one
        // field too many or too few would move them.
        t.Redimension(2, 1);
        t.SetColName(1, c.Name);
        t.SetColName(2, "next");
        t.SetRowName(1, c.Name);
        t.SetElem(2, 1, 5);
        TMemoryStream s;
        t.ExportASCStream(s, 1);
        // Exporting has already put the cleaned name into the source table, not just into the
        // text.
        EXPECT_EQ(t.GetColName(1), c.Back) << "the table keeps what it wrote";
        vcl::TVAzoRe back(nullptr);
        s.SetPosition(0);
        ASSERT_EQ(back.ImportASCStream(s), 0);
        EXPECT_EQ(back.GetColName(1), c.Back);
        EXPECT_EQ(back.GetColName(2), "next");
        EXPECT_EQ(back.GetRowName(1), c.Back);
        EXPECT_EQ(back.GetElem(2, 1), 5.0) << "the fields stay in step";
    }
}

// Feeds the reader one character at a time. A blank before the name is skipped, a quote opens the
// enclosed part and the next one closes it. Inside that part a blank is kept. Two quotes after it
// add one quote to the name.
TEST(VAzoReNames, ParseVarNameStepsThroughTheStates)
{
    vcl::TVAzoRe t(nullptr);
    // Each character with the name after it and whether it completed the name.
    const struct {
        char Ch;
        const char* Name;
        bool Done;
    } steps[] = {
        {' ', "", false},
        {'"', "", false},
        {'a', "a", false},
        {' ', "a ", false},
        {'"', "a ", false},
        {'"', "a ", false},
        {'"', "a \"", false},
        {'b', "a \"b", false},
        {'\t', "a \"b", true},
        {'x', "x", false},
        {'\n', "x", true},
    };
    // The parser's state lives in the table between calls, so a new field sequence has to begin
    // with a reset.
    t.ResetNameReader();
    for (const auto& s : steps) {
        // The old content must vanish even on calls that add no character: the method hands back
        // its own collected name and does not append to the argument. After a tab or line feed the
        // next character starts a new name without another reset.
        std::string name = "junk";
        EXPECT_EQ(t.ParseVarName(s.Ch, name), s.Done) << s.Ch;
        EXPECT_EQ(name, s.Name) << int(s.Ch);
    }
}

// ---- Readers ----------------------------------------------------------------------------

constexpr const char* kSmall =
    "small\r\n2\t;c\r\n2\t;r\r\nTRUE TRUE TRUE\t;f\r\n\tA\tB\r\n1\tR1\t1.5\t2.5\r\n2\tR2\t3.5\t4.5\r\n";

// The text holds the comment, the two counts, the three flags, the column names, and then rows of
// attribute, name and values. Importing takes size and contents from it.
TEST_F(VAzoReFile, ImportReplacesTheTable)
{
    Put("small.txt", kSmall);
    vcl::TVAzoRe t(nullptr);
    // Decimals and a mark are set beforehand to show that the import resets them, to 3 and 0.
    t.SetDecPlaces(1, 0);
    t.SetCellState(1, 1, kCellMarkA);
    int changes = 0;
    t.OnChange = [&](TObject*) { ++changes; };
    ASSERT_EQ(t.ImportASCFile(Path("small.txt")), 0);
    EXPECT_EQ(changes, 3) << "once per row and once at the end";
    EXPECT_EQ(t.Comment(), "small");
    EXPECT_EQ(t.NrOfColumns(), 2);
    EXPECT_EQ(t.NrOfRows(), 2);
    // Names column, attribute column and two data columns make 4; the names row and two data rows
    // make 3.
    EXPECT_EQ(t.ColCount(), 4);
    EXPECT_EQ(t.RowCount(), 3);
    EXPECT_EQ(t.GetColName(1), "A");
    EXPECT_EQ(t.GetColName(2), "B");
    EXPECT_EQ(t.GetRowName(2), "R2");
    EXPECT_EQ(t.GetRowAttrib(1), 1);
    EXPECT_EQ(t.GetRowAttrib(2), 2);
    EXPECT_EQ(t.GetElem(1, 1), 1.5);
    EXPECT_EQ(t.GetElem(2, 1), 2.5);
    EXPECT_EQ(t.GetElem(1, 2), 3.5);
    EXPECT_EQ(t.GetElem(2, 2), 4.5);
    EXPECT_EQ(t.GetDecPlaces(1), 3);
    EXPECT_EQ(t.GetCellState(1, 1), 0);
    EXPECT_EQ(t.GetColWidths(0), 80);
    EXPECT_FALSE(t.SuppressPaint());
    changes = 0;
    t.SetElem(1, 1, 9);
    // The import has built another matrix. Without the change handler attached to it, later edits
    // would go unreported.
    EXPECT_EQ(changes, 1) << "the new matrix is hooked";
}

// The file cut just before each field: a missing attribute is -5, a missing name or value
// -6; the values before the cut stay.
TEST_F(VAzoReFile, FilesEndingAtEveryFieldGiveMinusFiveOrSix)
{
    const std::string text = kSmall;
    const struct {
        const char* CutBefore;
        int32_t Code;
        int Values;  // values read in reading order
    } cases[] = {
        {"A\tB", -5, 0},
        {"1\tR1", -5, 0},
        {"R1", -6, 0},
        {"1.5", -6, 0},
        {"2.5", -6, 1},
        {"2\tR2", -5, 2},
        {"R2", -6, 2},
        {"3.5", -6, 2},
        {"4.5", -6, 3},
    };
    const double all[] = {1.5, 2.5, 3.5, 4.5};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.CutBefore);
        // The search starts at the names line, so that the header cannot supply an earlier match.
        const size_t at = text.find(c.CutBefore, text.find("\tA"));
        ASSERT_NE(at, std::string::npos);
        // The cut before the column names still gives -5, not a code of its own: missing column
        // names are passed over, and the first row's attribute is the first field found missing.
        Put("cut.txt", text.substr(0, at));
        vcl::TVAzoRe t(nullptr);
        EXPECT_EQ(t.ImportASCFile(Path("cut.txt")), c.Code);
        // The table has its new size as soon as the header is read, before the values arrive.
        EXPECT_EQ(t.NrOfColumns(), 2);
        // i counts in reading order, along the rows: i = 2 is column 1, row 2, which holds 3.5.
        // Cells behind the cut stay 0.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(t.GetElem(i % 2 + 1, i / 2 + 1), i < c.Values ? all[i] : 0.0) << i;
        TMemoryStream s;
        Load(s, text.substr(0, at));
        vcl::TVAzoRe st(nullptr);
        EXPECT_EQ(st.ImportASCStream(s), c.Code) << "the stream reader as well";
        vcl::TVAzoRe into(nullptr);
        // Reading into an existing table must stop with the same code as an import.
        EXPECT_EQ(into.ReadFromASCFile(Path("cut.txt"), 1, 1, true), c.Code);
    }
    // The uncut text has to succeed, or the codes above would prove little.
    Put("whole.txt", text);
    vcl::TVAzoRe t(nullptr);
    EXPECT_EQ(t.ImportASCFile(Path("whole.txt")), 0);
}

// A row attribute is the nearest integer's low 8 bits while it lies within 2^31; beyond
// that it is no attribute (-5).
TEST_F(VAzoReFile, RowAttributesBeyondTheIntegerRangeAreNoAttribute)
{
    // 300 - 256 gives 44 and -1 gives 255. 2147483392 is 2^31 - 256, whose low 8 bits are 0. 2.5
    // goes to the even neighbour 2. Both limits, -2^31 and 2^31, are already outside, and a
    // refused attribute leaves 0.
    const struct {
        const char* Text;
        int32_t Code;
        int Attrib;
    } rows[] = {
        {"300", 0, 44},
        {"2147483392", 0, 0},
        {"-1", 0, 255},
        {"2.5", 0, 2},
        {"1e300", -5, 0},
        {"-2147483648", -5, 0},
        {"2147483648", -5, 0},
    };
    const std::string text = kSmall;
    const size_t at = text.find("1\tR1");
    ASSERT_NE(at, std::string::npos);
    for (const auto& r : rows) {
        // Replaces just the digit 1 at the start of the first row; the name and values after it
        // stay in place.
        Put("attr.txt", text.substr(0, at) + r.Text + text.substr(at + 1));
        vcl::TVAzoRe t(nullptr);
        EXPECT_EQ(t.ImportASCFile(Path("attr.txt")), r.Code) << r.Text;
        EXPECT_EQ(t.GetRowAttrib(1), r.Attrib) << r.Text;
    }
}

TEST_F(VAzoReFile, ResultCodesOfTheHeader)
{
    // -1 stands for a bad column count, -2 for the row count and -3 for the flags. The stream
    // reader also ends a line at a bare LF, so in the "two" case it takes "lines" for the column
    // count and gives -1 where the file reader gives -4. Flags may be in either case and need no
    // blanks between them.
    const struct {
        const char* Text;
        int32_t File;
        int32_t Stream;
    } cases[] = {
        {"c\r\nx\t;\r\n1\t;\r\nTRUE TRUE TRUE\r\n", -1, -1},
        {"c\r\n1\t;\r\n\t;\r\nTRUE TRUE TRUE\r\n", -2, -2},
        {"c\r\n1\t;\r\n1\t;\r\nMAYBE TRUE TRUE\r\n", -3, -3},
        {"c\r\n1\t;\r\n1\t;\r\nTRUE TRUE\r\n", -3, -3},
        {"two\nlines\r\n1\t;\r\n1\t;\r\nTRUE TRUE TRUE\r\n", -4, -1},
        // Without a CR the whole text is the file reader's first line.
        {"c\n1\t;\n1\t;\nTRUE TRUE TRUE\n", -1, 0},
        {"c\r\n1\t;\r\n1\t;\r\ntrueFALSEtrue\r\n", 0, 0},
        {"c\r\n  7 ;x\r\n-2\t;\r\nFALSE FALSE FALSE\r\n", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        Put("h.txt", c.Text);
        vcl::TVAzoRe t(nullptr);
        std::string comment;
        int32_t cols = 0, rows = 0;
        bool attribs = true, colNames = true, rowNames = true;
        EXPECT_EQ(t.ReadHeaderOfASCFile(Path("h.txt"), comment, cols, rows, attribs, colNames, rowNames), c.File);
        TMemoryStream s;
        Load(s, c.Text);
        EXPECT_EQ(t.ReadHeaderOfASCStream(s, comment, cols, rows, attribs, colNames, rowNames), c.Stream);
    }
    Put("h.txt", "the comment\r\n  7 ;x\r\n-2\t;\r\ntrue false TRUE\t;rest\r\nnext");
    vcl::TVAzoRe t(nullptr);
    std::string comment;
    int32_t cols = 0, rows = 0;
    // The flags start opposite to the expected results, so each must really be written.
    bool attribs = false, colNames = true, rowNames = false;
    ASSERT_EQ(t.ReadHeaderOfASCFile(Path("h.txt"), comment, cols, rows, attribs, colNames, rowNames), 0);
    EXPECT_EQ(comment, "the comment");
    EXPECT_EQ(cols, 7);
    // The header reader passes a negative count on; refusing it is left to the import. Blanks
    // before a number and text after it are ignored.
    EXPECT_EQ(rows, -2);
    EXPECT_TRUE(attribs);
    EXPECT_FALSE(colNames);
    EXPECT_TRUE(rowNames);
    TMemoryStream s;
    Load(s, test::FileBytes(Path("h.txt")));
    ASSERT_EQ(t.ReadHeaderOfASCStream(s, comment, cols, rows, attribs, colNames, rowNames), 0);
    // The stream must stand right behind the flags line, including the rest of that line, since
    // the names and values are read on from there.
    EXPECT_EQ(s.Position(), static_cast<int64_t>(std::string(test::FileBytes(Path("h.txt"))).find("next")));
}

TEST_F(VAzoReFile, FlagsDecideWhichPartsFollow)
{
    // Row attributes and row names, no column names line.
    Put("f.txt", "c\r\n2\t;\r\n1\t;\r\ntrue false TRUE\r\n300\tRow\t1\t2\r\n");
    vcl::TVAzoRe t(nullptr);
    // The flags stand for row attributes, column names and row names, in this order. With the
    // second one false, the first line after the flags is already a data row.
    ASSERT_EQ(t.ImportASCFile(Path("f.txt")), 0);
    EXPECT_EQ(t.GetColName(1), "C-1");
    EXPECT_EQ(t.GetColName(2), "C-2");
    EXPECT_EQ(t.GetRowName(1), "Row");
    EXPECT_EQ(t.GetRowAttrib(1), 44) << "300 modulo 256";
    EXPECT_EQ(t.GetElem(2, 1), 2.0);
}

TEST_F(VAzoReFile, DecimalCommaFailsTheFileAndReadsFromAStream)
{
    const std::string text = "c\r\n1\t;\r\n1\t;\r\nFALSE FALSE FALSE\r\n1,5\r\n";
    Put("comma.txt", text);
    vcl::TVAzoRe t(nullptr);
    // The file reader does not accept 1,5 as a number and leaves the cell 0.
    EXPECT_EQ(t.ImportASCFile(Path("comma.txt")), -6);
    EXPECT_EQ(t.GetElem(1, 1), 0.0);
    TMemoryStream s;
    Load(s, text);
    // The stream reader takes the comma as a decimal point, so the same text gives 1.5.
    EXPECT_EQ(t.ImportASCStream(s), 0);
    EXPECT_EQ(t.GetElem(1, 1), 1.5);
}

TEST_F(VAzoReFile, AnImportStoppedInRowThreeKeepsWhatItRead)
{
    Put("bad.txt", "c\r\n2\t;\r\n4\t;\r\nFALSE FALSE FALSE\r\n1 2\r\n3 4\r\n5 x 6\r\n7 8\r\n");
    vcl::TVAzoRe t(nullptr);
    int changes = 0;
    t.OnChange = [&](TObject*) { ++changes; };
    EXPECT_EQ(t.ImportASCFile(Path("bad.txt")), -6);
    // The row that fails is reported like the two before it, and the final event comes on the
    // error path too.
    EXPECT_EQ(changes, 4) << "rows 1 to 3 and the end";
    EXPECT_EQ(t.NrOfRows(), 4);
    // The 5 before the bad field is kept; the 6 behind it is not read, nor is row 4, although the
    // header has already given the table four rows.
    const double want[4][2] = {{1, 2}, {3, 4}, {5, 0}, {0, 0}};
    for (int32_t r = 1; r <= 4; ++r)
        for (int32_t c = 1; c <= 2; ++c)
            EXPECT_EQ(t.GetElem(c, r), want[r - 1][c - 1]) << c << "," << r;
}

TEST_F(VAzoReFile, CountsBelowOneRaiseAndKeepTheTable)
{
    Put("zero.txt", "c\r\n0\t;\r\n3\t;\r\nTRUE TRUE TRUE\r\n");
    vcl::TVAzoRe t(nullptr);
    t.SetElem(1, 1, 7);
    // A count of 0 passes the header reader and is refused when the matrix is made, by an
    // exception and not by a result code. The old matrix must still be in place then.
    EXPECT_THROW((void)t.ImportASCFile(Path("zero.txt")), EORVMatrixError);
    EXPECT_EQ(t.NrOfColumns(), 3);
    EXPECT_EQ(t.GetElem(1, 1), 7.0);
    EXPECT_FALSE(t.SuppressPaint());
    int changes = 0;
    t.OnChange = [&](TObject*) { ++changes; };
    t.SetElem(1, 1, 8);
    // The import detaches the change handler for its work and has to attach it again when it
    // leaves by an exception.
    EXPECT_EQ(changes, 1) << "the matrix is hooked again";
}

TEST_F(VAzoReFile, StorageThatCannotBeHadGivesMinusFourAndKeepsTheTable)
{
    Put("huge.txt", "c\r\n2147483647\t;\r\n2\t;\r\nTRUE TRUE TRUE\r\n");
    vcl::TVAzoRe t(nullptr);
    t.SetElem(2, 2, 7);
    t.SetComment("keep");
    // Missing storage is a result code, unlike the count of 0 above. The comment is checked as
    // well: nothing from the header may reach the table before the new storage is there.
    EXPECT_EQ(t.ImportASCFile(Path("huge.txt")), -4);
    EXPECT_EQ(t.NrOfColumns(), 3);
    EXPECT_EQ(t.NrOfRows(), 4);
    EXPECT_EQ(t.GetElem(2, 2), 7.0);
    EXPECT_EQ(t.Comment(), "keep");
    EXPECT_EQ(t.GetColName(3), "C-3");
}

TEST_F(VAzoReFile, ReadFromWritesIntoTheTableAtAPosition)
{
    Put("two.txt", "c\r\n2\t;\r\n2\t;\r\nTRUE TRUE TRUE\r\n\tA\tB\r\n5\tR1\t1\t2\r\n6\tR2\t3\t4\r\n");
    vcl::TVAzoRe t(nullptr);
    t.Fill(-1);
    int changes = 0;
    t.OnChange = [&](TObject*) { ++changes; };
    // Column 2 and row 3 receive the file's first value. The 2 by 2 block then just fills the
    // lower right corner of the 3 by 4 table.
    ASSERT_EQ(t.ReadFromASCFile(Path("two.txt"), 2, 3, true), 0);
    // One event for the whole reading, where an import sends one per row and one at the end.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(t.NrOfColumns(), 3);
    EXPECT_EQ(t.NrOfRows(), 4);
    for (int32_t r = 1; r <= 4; ++r)
        for (int32_t c = 1; c <= 3; ++c) {
            double want = -1;
            // Recomputes the file's values 1 to 4 from the position: column 3, row 4 gives (4 - 3)
            // * 2 + (3 - 1) = 4.
            if (c >= 2 && r >= 3) want = (r - 3) * 2 + (c - 1);
            EXPECT_EQ(t.GetElem(c, r), want) << c << "," << r;
        }
    EXPECT_EQ(t.GetColName(1), "C-1");
    EXPECT_EQ(t.GetColName(2), "A");
    EXPECT_EQ(t.GetColName(3), "B");
    EXPECT_EQ(t.GetRowName(3), "R1");
    // The attributes move with the rows: the file's second row lands in row 4, and rows above the
    // start keep theirs.
    EXPECT_EQ(t.GetRowAttrib(4), 6);
    EXPECT_EQ(t.GetRowAttrib(2), 0);
    vcl::TVAzoRe n(nullptr);
    // From the last cell just the first value fits. Values outside the table are dropped, and the
    // result is still 0.
    ASSERT_EQ(n.ReadFromASCFile(Path("two.txt"), 3, 4, false), 0);
    EXPECT_EQ(n.GetElem(3, 4), 1.0) << "the rest falls outside";
    EXPECT_EQ(n.GetColName(3), "C-3") << "names only when asked";

    // The stream reader the same, and a decimal comma is a point there.
    std::string text = test::FileBytes(Path("two.txt"));
    text.replace(text.find("\t4\r\n"), 5, "\t4,5\r\n");
    TMemoryStream s;
    Load(s, text);
    vcl::TVAzoRe st(nullptr);
    ASSERT_EQ(st.ReadFromASCStream(s, 2, 3, true), 0);
    EXPECT_EQ(st.GetElem(2, 3), 1.0);
    EXPECT_EQ(st.GetElem(3, 4), 4.5);
    EXPECT_EQ(st.GetColName(3), "B");
    EXPECT_EQ(st.GetRowAttrib(4), 6);
}

TEST_F(VAzoReFile, FileErrorsRaiseAndLeaveThePaintingOn)
{
    vcl::TVAzoRe t(nullptr);
    // The directory does not exist, so opening the file fails and the error reaches the caller.
    // Painting must be on again even then.
    EXPECT_THROW(t.ExportASCFile(Path("no/such/dir.txt"), 2), EInOutError);
    EXPECT_FALSE(t.SuppressPaint());
    EXPECT_THROW((void)t.ImportASCFile(Path("missing.txt")), EInOutError);
    EXPECT_FALSE(t.SuppressPaint());
}

TEST_F(VAzoReFile, ImportFreesAHostsMatrixFromTheTable)
{
    Put("small.txt", kSmall);
    // Declared before the table, so it is destroyed after it and outlives the table that refers to
    // it.
    TMatrix host(3, 3);
    vcl::TVAzoRe t(nullptr);
    t.AssignAnotherDataMatrix(&host);
    ASSERT_EQ(t.ImportASCFile(Path("small.txt")), 0);
    EXPECT_FALSE(t.DataIsForeign());
    // The import gives the table a matrix of its own and takes its handler off the host's, which
    // keeps its zeros. A later change there no longer calls into the table.
    EXPECT_FALSE(host.OnChange) << "the host's matrix is let go";
    EXPECT_EQ(host.GetVal(1, 1), 0.0);
    EXPECT_EQ(t.GetElem(1, 1), 1.5);
}

}  // namespace
