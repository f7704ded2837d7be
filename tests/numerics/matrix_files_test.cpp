/*
 * Checks that matrices come back unchanged from XML, text blocks and binary streams, and that
 * unusable input is refused or read in part in a defined way. A typical test writes a matrix or
 * takes a stored file, reads it into a matrix of another size and compares size, elements, ID and
 * the number of change events. Byte comparisons with stored files fix the written format, so that
 * a change made to writer and reader alike is still noticed. A stream has to be set back to
 * position 0 between writing and reading.
 */
#include "orvikon/numerics/matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

#include "orvikon/foundation/streams.h"
#include "orvikon/numerics/matrix_p.h"
#include "orvikon/rtl/stream.h"
#include "orvikon/rtl/textfile.h"

#include "tests/tempdir_testutil.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// Names a stored input file, in contrast to Path(), which the tests use for the files they write.
std::string Fixture(const std::string& Name)
{
    return std::string(ORV_TEST_DATA_DIR) + "/matrix/" + Name;
}

class MatrixFiles : public orv::test::TempDirTest {
protected:
    MatrixFiles() : TempDirTest("orv_matrix_") {}
};

// Restarts the count and installs a handler that refers to Count, which must therefore outlive any
// further change to M. When a test passes the same counter for a second matrix, the first one
// keeps adding to it too.
void Counting(TMatrix& M, int& Count)
{
    Count = 0;
    M.OnChange = [&Count](TObject*) { ++Count; };
}

// The index attribute of a cell: the first "name=" in the attributes, their case ignored
// (the name is given in lower case), the number behind the quote; 0 when there is none.
TEST(MatXmlIndex, FindsTheFirstNameWithEquals)
{
    struct Case {
        const char* attributes;
        const char* name;
        int32_t index;
    };
    // The search looks for the name directly followed by "=", so "xix=" matches at its second
    // letter, while the blank in "ix =" prevents a match. The result 0 for a missing attribute
    // cannot be mistaken for a cell, since indices start at 1.
    const Case cases[] = {
        {"ix=\"3\" iy=\"1\"", "iy", 1},
        {"IX=\"3\" iy=\"1\"", "ix", 3},
        {"iy=\"4\" ix=\"17\"", "ix", 17},
        {"xix=\"5\"", "ix", 5},  // inside a longer name, as a plain search finds it
        {"ix =\"2\"", "ix", 0},
        {"", "ix", 0},
        {"ix", "ix", 0},
        {"ix=\"-8\"", "ix", -8},
        {"ix=\"9\"", "IX", 0},  // the name is compared as given
    };
    for (const Case& c : cases)
        EXPECT_EQ(detail::MatXmlIndex(c.attributes, c.name), c.index) << c.attributes << " " << c.name;
}

TEST_F(MatrixFiles, XmlGoldenBytes)
{
    TMatrix m(2, 2);
    m.SetVal(1, 1, 1.5);
    m.SetVal(2, 2, -2);
    m.SetVal(2, 1, -0.0);  // counts as 0: no cell
    m.SaveAsXMLFile(Path("run7.xml"), "Run7");
    // Only two cells may appear in the file, because elements equal to 0 are not written and -0.0
    // == 0 holds.
    EXPECT_EQ(orv::test::FileBytes(Path("run7.xml")), orv::test::FileBytes(Fixture("run7.xml")));

    TMemoryStream s;
    // The stream form has to give the same bytes as the file form when the declaration is asked
    // for.
    m.WriteToXMLStream(s, true, "Run7");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.Memory()), static_cast<size_t>(s.Size())),
              orv::test::FileBytes(Fixture("run7.xml")));

    // Without the declaration and with an empty ID: the matrix's own ID.
    m.SetID("mine");
    TMemoryStream t;
    m.WriteToXMLStream(t, false, "");
    const std::string text(reinterpret_cast<const char*>(t.Memory()), static_cast<size_t>(t.Size()));
    // A reverse search that starts at position 0 can match only there, so this tests that the text
    // begins with the line break and the comment, with no declaration before them.
    EXPECT_EQ(text.rfind("\r\n<!-- TMatrix / Orvikon -->\r\n", 0), 0u);
    EXPECT_NE(text.find("id=\"mine\""), std::string::npos);
}

TEST(MatrixXmlValueText, FifteenDigitsWhenTheyReadBack)
{
    struct Case {
        double value;
        const char* text;  // Python's repr gives the same digits for the shortest forms
    };
    // Fifteen digits are enough for 0.1, but 1 / 3 needs sixteen and 0.1 + 0.2 seventeen to read
    // back as the same double. The notation changes with size: 1e-5 is written out in full,
    // whereas 1.5e-6 and 1e15 get an exponent.
    const Case cases[] = {
        {1.5, "1.5"},
        {-2, "-2"},
        {0.1, "0.1"},
        {1e15, "1E15"},
        {1.5e-6, "1.5E-6"},
        {1e-5, "0.00001"},
        {1.0 / 3, "0.3333333333333333"},
        {0.1 + 0.2, "0.30000000000000004"},
        {123456789012345678.0, "1.2345678901234568E17"},
        {-2.5e-300, "-2.5E-300"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(detail::MatXmlValueText(c.value), c.text);
}

TEST_F(MatrixFiles, XmlReading)
{
    TMatrix fresh(1, 1);
    int events = 0;
    Counting(fresh, events);
    // The ID is compared without regard to case, and the matrix then takes the spelling of the
    // file, as the check for "run7" shows.
    ASSERT_TRUE(fresh.LoadFromXMLFile(Fixture("run7.xml"), "RUN7"));
    EXPECT_EQ(fresh.NrCols(), 2);
    EXPECT_EQ(fresh.NrRows(), 2);
    EXPECT_EQ(fresh.GetVal(1, 1), 1.5);
    EXPECT_EQ(fresh.GetVal(2, 1), 0);
    EXPECT_EQ(fresh.GetVal(1, 2), 0);
    EXPECT_EQ(fresh.GetVal(2, 2), -2);
    EXPECT_EQ(fresh.ID(), "run7");
    EXPECT_EQ(events, 1 + 2 + 1);  // resize, two cells, end

    // The reader does not clear: the overlap keeps its 7s.
    TMatrix sevens(5, 5);
    // The matrix shrinks from 5 x 5 to 2 x 2. The elements that were 0 when saved have no cell in
    // the file, so the reader does not touch them.
    sevens.Fill(7);
    ASSERT_TRUE(sevens.LoadFromXMLFile(Fixture("run7.xml"), ""));
    EXPECT_EQ(sevens.NrCols(), 2);
    EXPECT_EQ(sevens.GetVal(1, 1), 1.5);
    EXPECT_EQ(sevens.GetVal(2, 1), 7);
    EXPECT_EQ(sevens.GetVal(1, 2), 7);
    EXPECT_EQ(sevens.GetVal(2, 2), -2);

    TMatrix other(1, 1);
    other.SetVal(1, 1, 3);
    Counting(other, events);
    // No matrix in the file has this ID, so the read reports false before it resizes, stores a
    // value or raises an event.
    EXPECT_FALSE(other.LoadFromXMLFile(Fixture("run7.xml"), "other"));
    EXPECT_EQ(other.NrCols(), 1);
    EXPECT_EQ(other.GetVal(1, 1), 3);
    EXPECT_EQ(events, 0);
    EXPECT_FALSE(other.LoadFromXMLFile(Fixture("mat3d.xml"), ""));  // dim 3
    EXPECT_FALSE(other.LoadFromXMLFile(Path("missing.xml"), ""));

    TMatrix counts(1, 1);
    // A file with counts and no cells is valid and only sets the size.
    ASSERT_TRUE(counts.LoadFromXMLFile(Fixture("counts_only.xml"), ""));
    EXPECT_EQ(counts.NrCols(), 3);
    EXPECT_EQ(counts.NrRows(), 4);

    TMatrix outside(1, 1);
    ASSERT_TRUE(outside.LoadFromXMLFile(Fixture("outside_cell.xml"), "A"));
    EXPECT_EQ(outside.NrCols(), 2);
    EXPECT_EQ(outside.GetVal(1, 1), 0);
    EXPECT_EQ(outside.GetVal(2, 1), 1e-6);
}

TEST_F(MatrixFiles, XmlRoundTripKeepsEveryDouble)
{
    // The list includes the smallest positive double, 4.9e-324, a value near the largest one, and
    // 1e-5 with its close neighbour 9.99999e-6, near which the text changes from plain to exponent
    // notation.
    const double values[] = {
        0.1, 1.0 / 3, -2.5e-300, 1e15, 123456789012345678.0, 1.6999999999999999e308, 4.9e-324, -7, 1e-5, 9.99999e-6};
    TMatrix m(5, 2);
    // The values fill the matrix row by row: i = 7 goes to column 3 of row 2.
    for (int i = 0; i < 10; ++i)
        m.SetVal(i % 5 + 1, i / 5 + 1, values[i]);
    TMemoryStream s;
    m.WriteToXMLStream(s, true, "r");
    // Two matrices one after the other in one stream.
    TMatrix second(1, 1);
    second.SetVal(1, 1, 42);
    second.WriteToXMLStream(s, false, "s");
    s.SetPosition(0);
    TMatrix back(1, 1), back2(3, 3);
    // The first read must stop right behind its own matrix, or the second one would not find the
    // start of the next.
    ASSERT_TRUE(back.ReadFromXMLStream(s, "r"));
    ASSERT_TRUE(back2.ReadFromXMLStream(s, "s"));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(back.GetVal(i % 5 + 1, i / 5 + 1), values[i]) << values[i];
    EXPECT_EQ(back2.NrCols(), 1);
    EXPECT_EQ(back2.GetVal(1, 1), 42);

    // The same through text files.
    {
        TextFile f;
        f.Assign(Path("two.xml"));
        f.Rewrite();
        m.WriteToOpenXMLFile(f, true, "r");
        second.WriteToOpenXMLFile(f, false, "s");
        f.Close();
    }
    TextFile f;
    f.Assign(Path("two.xml"));
    f.Reset();
    TMatrix fb(1, 1), fb2(1, 1);
    // An empty ID accepts the next matrix in the file, so here the order of the reads decides
    // which matrix is which.
    ASSERT_TRUE(fb.ReadFromOpenXMLFile(f, ""));
    ASSERT_TRUE(fb2.ReadFromOpenXMLFile(f, ""));
    EXPECT_EQ(fb.GetVal(3, 1), values[2]);
    EXPECT_EQ(fb2.GetVal(1, 1), 42);
}

TEST_F(MatrixFiles, HostileXmlFailsCleanly)
{
    struct Case {
        const char* file;
        int32_t cols, rows;  // dimensions afterwards
        double first;        // element (1, 1) afterwards
    };
    // Bad counts leave the matrix as it was; a truncated file or an unknown element keeps
    // what was read.
    const Case cases[] = {
        {"huge_count.xml", 1, 1, 3},
        {"negative_count.xml", 1, 1, 3},
        {"overflow_count.xml", 1, 1, 3},
        {"garbage_count.xml", 1, 1, 3},
        {"garbage.xml", 1, 1, 3},
        {"truncated.xml", 2, 2, 4},
        {"unknown_element.xml", 2, 2, 4},
    };
    // The matrix starts with a known size, value and ID, so that anything a failed read leaves
    // behind can be seen.
    for (const Case& c : cases) {
        TMatrix m(1, 1);
        m.SetVal(1, 1, 3);
        m.SetID("kept");
        EXPECT_FALSE(m.LoadFromXMLFile(Fixture(c.file), "")) << c.file;
        EXPECT_EQ(m.NrCols(), c.cols) << c.file;
        EXPECT_EQ(m.NrRows(), c.rows) << c.file;
        EXPECT_EQ(m.GetVal(1, 1), c.first) << c.file;
        // In the cases that stay 1 x 1 this element lies outside the matrix, and GetVal answers 0
        // there. In the other two it belongs to the matrix but was not filled.
        EXPECT_EQ(m.GetVal(2, 2), 0) << c.file;
        // The ID is compared only where the matrix kept its old size; where part of the file was
        // read, the test leaves it open.
        if (c.cols == 1) {
            EXPECT_EQ(m.ID(), "kept") << c.file;
        }
    }
}

TEST_F(MatrixFiles, PlainText)
{
    TMatrix m(2, 2);
    m.SetVal(1, 1, 1);
    m.SetVal(2, 1, 2);
    m.SetVal(1, 2, 3);
    m.SetVal(2, 2, 4);
    // The block is given as first column, first row, last column, last row.
    ASSERT_TRUE(m.StoreOnFile(1, 1, 2, 2, Path("block.txt")));
    EXPECT_EQ(orv::test::FileBytes(Path("block.txt")), orv::test::FileBytes(Fixture("block.txt")));

    TMatrix back(1, 1);
    int events = 0;
    Counting(back, events);
    ASSERT_TRUE(back.LoadFromFile(Fixture("block.txt"), true));
    EXPECT_EQ(back.NrCols(), 2);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(back.GetVal(i % 2 + 1, i / 2 + 1), i + 1);
    // One event for the resize, one for each of the four values and one at the end.
    EXPECT_EQ(events, 1 + 4 + 1);

    TMatrix small(1, 1);
    Counting(small, events);
    // Without permission to resize, a 2 x 2 block does not fit into a 1 x 1 matrix. The load
    // reports false and stores nothing, yet one change event is still raised.
    EXPECT_FALSE(small.LoadFromFile(Fixture("block.txt"), false));
    EXPECT_EQ(small.GetVal(1, 1), 0);
    EXPECT_EQ(events, 1);

    // Fixed notation, a block reaching past the matrix, precise decimals.
    TMatrix p(2, 1);
    p.SetVal(1, 1, 3.14159);
    p.SetVal(2, 1, -0.5);
    // As the expected text shows, entry 1 is the field width and entry 2 the number of decimals.
    p.SetFPrecis(1, 8);
    p.SetFPrecis(2, 3);
    ASSERT_TRUE(p.StoreOnFile(1, 1, 3, 1, Path("fixed.txt")));
    // The header gives the row range and then the column range, cut to the two columns that exist
    // although three were asked for. Each number fills 8 places and is followed by a blank, with
    // 3.14159 rounded to 3.142.
    EXPECT_EQ(orv::test::FileBytes(Path("fixed.txt")), "1 1\r\n1 2\r\n   3.142   -0.500 \r\n");

    TMatrix bad(3, 1);
    bad.Fill(9);
    // A malformed value does not fail the load, and it still uses up its place: the value after it
    // goes to column 3 and not to column 2.
    ASSERT_TRUE(bad.LoadFromFile(Fixture("bad_value.txt"), false));
    EXPECT_EQ(bad.GetVal(1, 1), 1.5);
    EXPECT_EQ(bad.GetVal(2, 1), 9);  // the malformed value is skipped
    EXPECT_EQ(bad.GetVal(3, 1), 2.5);

    // A header that cannot be read as numbers raises an exception, while one with impossible sizes
    // only gives false. The cast to void marks the result as unused on purpose.
    EXPECT_THROW((void)bad.LoadFromFile(Fixture("bad_header.txt"), true), EInOutError);
    EXPECT_FALSE(bad.LoadFromFile(Fixture("huge_header.txt"), true));
    EXPECT_EQ(bad.NrCols(), 3);
    EXPECT_EQ(bad.GetVal(1, 1), 1.5);
    EXPECT_FALSE(bad.LoadFromFile(Path("missing.txt"), true));

    // A file that cannot hold its block is refused before the resize; one that ends a
    // little early reads the missing values as 0.
    {
        // This header promises 200 x 300 = 60000 values where two follow; the second file lacks
        // only the last of its four.
        std::ofstream(Path("short.txt"), std::ios::binary) << "1 200\r\n1 300\r\n1 2\r\n";
        std::ofstream(Path("cut.txt"), std::ios::binary) << "1 2\r\n1 2\r\n5 6 7";
    }
    EXPECT_FALSE(bad.LoadFromFile(Path("short.txt"), true));
    EXPECT_EQ(bad.NrCols(), 3);
    bad.Fill(9);
    ASSERT_TRUE(bad.LoadFromFile(Path("cut.txt"), true));
    EXPECT_EQ(bad.NrCols(), 2);
    EXPECT_EQ(bad.GetVal(1, 2), 7);
    EXPECT_EQ(bad.GetVal(2, 2), 0);
    // A file that cannot be created is reported by the return value and not by an exception.
    EXPECT_FALSE(bad.StoreOnFile(1, 1, 1, 1, Path("no/such/dir/x.txt")));
}

TEST_F(MatrixFiles, BinaryStream)
{
    TMatrix m(3, 2);
    const double values[] = {1.5, -2, 0.1, 3, 1e300, -0.0};
    for (int i = 0; i < 6; ++i)
        m.SetVal(i % 3 + 1, i / 3 + 1, values[i]);
    std::unique_ptr<TMemoryStream> s;
    // This overload creates the stream and hands it to the caller; the one used in
    // NonFiniteValuesRoundTrip writes into an existing stream.
    m.SaveToStream(s, 1, 1, 3, 2);
    ASSERT_TRUE(s);
    // Four bounds and six values of 10 bytes each make 100 bytes, as the numbers are stored in
    // extended precision.
    ASSERT_EQ(s->Size(), 100);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(s->Memory()), 100),
              orv::test::FileBytes(Fixture("block32.bin")));

    s->SetPosition(0);
    TMatrix back(1, 1);
    int events = 0;
    Counting(back, events);
    ASSERT_TRUE(back.LoadFromStream(s.get(), true));
    EXPECT_EQ(back.NrCols(), 3);
    EXPECT_EQ(back.NrRows(), 2);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(back.GetVal(i % 3 + 1, i / 3 + 1), values[i]);
    // The comparison in the loop treats -0.0 and 0 as equal, so the sign has to be checked
    // separately. Unlike the XML form, the binary form keeps it.
    EXPECT_TRUE(std::signbit(back.GetVal(3, 2)));
    EXPECT_EQ(events, 1 + 6 + 1);

    EXPECT_FALSE(back.LoadFromStream(nullptr, true));
    TMemoryStream shortStream;
    // With 25 bytes the stream cannot even hold its four bounds, which take 40, so it is refused
    // without an event.
    shortStream.SetSize(25);
    Counting(back, events);
    EXPECT_FALSE(back.LoadFromStream(&shortStream, true));
    EXPECT_EQ(events, 0);

    // When resizing is allowed, the bounds and the length of the stream are checked first, so a
    // refused stream leaves the old size and values in place.
    for (const char* name : {"nan_bounds.bin", "huge_bounds.bin", "short_values.bin"}) {
        TMemoryStream h;
        h.LoadFromFile(Fixture(name));
        EXPECT_FALSE(back.LoadFromStream(&h, true)) << name;
        EXPECT_EQ(back.NrCols(), 3) << name;
        EXPECT_EQ(back.GetVal(1, 1), 1.5) << name;
    }
    // Without resizing, a short stream fills what it holds and reports false.
    TMemoryStream h;
    h.LoadFromFile(Fixture("short_values.bin"));
    TMatrix large(1000, 1000);
    large.Fill(1);
    EXPECT_FALSE(large.LoadFromStream(&h, false));
    // The third value of the first row was still read from the stream; the fourth keeps the 1 of
    // the fill.
    EXPECT_EQ(large.GetVal(3, 1), 7);
    EXPECT_EQ(large.GetVal(4, 1), 1);
}

TEST_F(MatrixFiles, BinaryBoundsRoundHalvesToEven)
{
    // Bounds 0.5, 2.5, 1.5, 2.5 read as 0, 2, 2, 2: rows 0..2 of column 2.
    TMemoryStream s;
    // Rounding halves upwards would give 1, 3, 2 and 3 instead, and with them a column outside
    // this 2 x 2 matrix.
    for (long double b : {0.5L, 2.5L, 1.5L, 2.5L})
        WriteExtendedToStream(s, b);
    for (double v : {10.0, 20.0, 30.0})
        WriteExtendedToStream(s, v);
    s.SetPosition(0);
    TMatrix m(2, 2);
    ASSERT_TRUE(m.LoadFromStream(&s, false));
    // The value 10 belongs to row 0, which does not exist. It is read and dropped, so that 20 and
    // 30 still reach rows 1 and 2.
    EXPECT_EQ(m.GetVal(2, 1), 20);
    EXPECT_EQ(m.GetVal(2, 2), 30);
    EXPECT_EQ(m.GetVal(1, 1), 0);
}

// NaN and the infinities come back from every file form of the double matrix.
TEST_F(MatrixFiles, NonFiniteValuesRoundTrip)
{
    const double inf = std::numeric_limits<double>::infinity();
    TMatrix m(3, 2);
    m.SetVal(1, 1, std::nan(""));
    m.SetVal(2, 1, inf);
    m.SetVal(3, 1, -inf);
    m.SetVal(1, 2, 2.5);
    const auto expectSame = [&](const TMatrix& back, const char* what) {
        ASSERT_EQ(back.NrCols(), 3) << what;
        // NaN is not equal to itself, so it needs a test of its own and not a comparison.
        EXPECT_TRUE(std::isnan(back.GetVal(1, 1))) << what;
        EXPECT_EQ(back.GetVal(2, 1), inf) << what;
        EXPECT_EQ(back.GetVal(3, 1), -inf) << what;
        EXPECT_EQ(back.GetVal(1, 2), 2.5) << what;
    };
    m.SaveAsXMLFile(Path("m.xml"), "m");
    TMatrix fromFile(1, 1);
    ASSERT_TRUE(fromFile.LoadFromXMLFile(Path("m.xml"), ""));
    expectSame(fromFile, "XML file");

    TMemoryStream xml;
    m.WriteToXMLStream(xml, false, "");
    xml.SetPosition(0);
    TMatrix fromXmlStream(1, 1);
    ASSERT_TRUE(fromXmlStream.ReadFromXMLStream(xml, ""));
    expectSame(fromXmlStream, "XML stream");

    ASSERT_TRUE(m.StoreOnFile(1, 1, 3, 2, Path("m.txt")));
    TMatrix fromText(1, 1);
    ASSERT_TRUE(fromText.LoadFromFile(Path("m.txt"), true));
    expectSame(fromText, "text block");

    TMemoryStream binary;
    m.SaveToStream(binary, 1, 1, 3, 2);
    binary.SetPosition(0);
    TMatrix fromBinary(1, 1);
    ASSERT_TRUE(fromBinary.LoadFromStream(&binary, true));
    expectSame(fromBinary, "binary stream");

    // The three values lie one behind the other in separate planes, so the plane index has to
    // survive as well.
    TMat3D d(1, 1, 3);
    d.SetVal(1, 1, 1, std::nan(""));
    d.SetVal(1, 1, 2, inf);
    d.SetVal(1, 1, 3, -inf);
    TMemoryStream xml3;
    d.WriteToXMLStream(xml3, false, "");
    xml3.SetPosition(0);
    TMat3D back3(1, 1, 1);
    ASSERT_TRUE(back3.ReadFromXMLStream(xml3, ""));
    EXPECT_TRUE(std::isnan(back3.GetVal(1, 1, 1)));
    EXPECT_EQ(back3.GetVal(1, 1, 2), inf);
    EXPECT_EQ(back3.GetVal(1, 1, 3), -inf);
}

// A 3 x 2 file whose second cell holds Value.
std::string MatrixXmlWithCell(const std::string& Value, int32_t Dim)
{
    const std::string plane = Dim == 3 ? " iz=\"1\"" : "";
    // The first cell is always good. A bad second cell therefore shows whether values read before
    // the error are held back from the matrix.
    return "<matrix sig=\"OrvikonPk\" vers=\"6.0\" dim=\"" + std::to_string(Dim) +
           "\" id=\"new\">\r\n<numcols>3</numcols>\r\n<numrows>2</numrows>\r\n" +
           (Dim == 3 ? "<numplanes>1</numplanes>\r\n" : "") + "<cell ix=\"1\" iy=\"1\"" + plane +
           ">4</cell>\r\n<cell ix=\"2\" iy=\"2\"" + plane + ">" + Value + "</cell>\r\n</matrix>\r\n";
}

// A template, so that double, 3D and integer matrices can read the same text. An empty ID accepts
// the matrix whatever its name.
template <class M>
bool ReadXmlText(M& m, const std::string& Text)
{
    TMemoryStream s;
    s.WriteBuffer(Text.data(), static_cast<int64_t>(Text.size()));
    s.SetPosition(0);
    return m.ReadFromXMLStream(s, "");
}

// A cell whose text is no number fails the read and leaves the object as it was: its
// size, its values, its identifier, and no change reported.
TEST_F(MatrixFiles, CellThatIsNoNumberChangesNothing)
{
    // The list includes texts that the C function strtod would accept in full, such as "0x10" and
    // "infinity", and some it would accept in part, such as "1x" and "1,5". The reader has to be
    // stricter than that.
    for (const char* bad : {"abc", "1x", "", "  ", "1e", "--1", "1 2", "0x10", "1,5", "infinity"}) {
        // The quotes make the empty and the blank text visible in a failure message.
        SCOPED_TRACE(testing::Message() << "'" << bad << "'");
        TMatrix m(1, 1);
        m.SetVal(1, 1, 7);
        m.SetID("old");
        int events = 0;
        Counting(m, events);
        EXPECT_FALSE(ReadXmlText(m, MatrixXmlWithCell(bad, 2)));
        EXPECT_EQ(m.NrCols(), 1);
        EXPECT_EQ(m.GetVal(1, 1), 7);
        EXPECT_EQ(m.ID(), "old");
        EXPECT_EQ(events, 0);

        TMat3D d(1, 1, 1);
        d.SetVal(1, 1, 1, 7);
        EXPECT_FALSE(ReadXmlText(d, MatrixXmlWithCell(bad, 3)));
        EXPECT_EQ(d.NrCols(), 1);
        EXPECT_EQ(d.GetVal(1, 1, 1), 7);

        // The two constructors give two kinds of integer matrix, and both must keep their old
        // value of 7 after a failed read.
        TIntMatrix dense(1, 1), sparse(1);
        dense.SetVal(1, 1, 7);
        sparse.SetVal(1, 1, 7);
        for (TIntMatrix* im : {&dense, &sparse}) {
            EXPECT_FALSE(ReadXmlText(*im, MatrixXmlWithCell(bad, 2)));
            EXPECT_EQ(im->NrCols(), 1);
            EXPECT_EQ(im->GetVal(1, 1), 7);
        }
    }
    // The forms a number may take are still read, as are the non-finite texts.
    const struct {
        const char* text;
        double value;
    } good[] = {{" 1.5E-3 ", 1.5e-3},
                {"+3", 3},
                {".5", 0.5},
                {"2.", 2},
                {"-0.25e+2", -25},
                {"-INF", -std::numeric_limits<double>::infinity()}};
    for (const auto& g : good) {
        TMatrix m(1, 1);
        ASSERT_TRUE(ReadXmlText(m, MatrixXmlWithCell(g.text, 2))) << g.text;
        // The tested text is in cell (2, 2), so this also shows that the matrix grew from 1 x 1 to
        // the size in the file.
        EXPECT_EQ(m.GetVal(2, 2), g.value) << g.text;
        EXPECT_EQ(m.GetVal(1, 1), 4) << g.text;
    }
    // An integer matrix saturates the infinities, but NaN is no integer.
    TIntMatrix im(1, 1);
    ASSERT_TRUE(ReadXmlText(im, MatrixXmlWithCell("INF", 2)));
    // Infinity becomes the largest 32-bit integer.
    EXPECT_EQ(im.GetVal(2, 2), 2147483647);
    EXPECT_FALSE(ReadXmlText(im, MatrixXmlWithCell("NAN", 2)));
}

TEST_F(MatrixFiles, Mat3DAccessAndResize)
{
    TMat3D a(2, 3, 4);
    int events = 0;
    a.OnChange = [&](TObject*) { ++events; };
    // Unlike TMatrix, a 3D matrix raises no change event for a single stored value, nor for a
    // fill.
    a.SetVal(2, 1, 3, 7);
    a.Fill(0);
    EXPECT_EQ(events, 0);
    // Asking for the present size succeeds without an event. A size of 0 in any direction, as in
    // the next line, is refused with false, while the constructor throws for it.
    EXPECT_TRUE(a.Resize(2, 3, 4));
    EXPECT_FALSE(a.Resize(2, 0, 4));
    EXPECT_EQ(events, 0);
    EXPECT_THROW(TMat3D(1, 0, 1), EORVMatrixError);

    TMat3D b(2, 2, 1);
    b.SetVal(1, 1, 1, 1);
    b.SetVal(2, 1, 1, 2);
    b.SetVal(1, 2, 1, 3);
    b.SetVal(2, 2, 1, 4);
    b.OnChange = [&](TObject*) { ++events; };
    // Adding planes keeps the values of plane 1 at their column and row and fills the new planes
    // with 0; the whole resize is one event.
    ASSERT_TRUE(b.Resize(2, 2, 3));
    EXPECT_EQ(events, 1);
    for (int z = 1; z <= 3; ++z)
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(b.GetVal(i % 2 + 1, i / 2 + 1, z), z == 1 ? i + 1 : 0);
    // The matrix grows in columns and shrinks in rows and planes at once. Only the overlap
    // survives, the 1 and 2 of the first row, and the new third column is 0.
    ASSERT_TRUE(b.Resize(3, 1, 1));
    EXPECT_EQ(b.GetVal(1, 1, 1), 1);
    EXPECT_EQ(b.GetVal(2, 1, 1), 2);
    EXPECT_EQ(b.GetVal(3, 1, 1), 0);
    // Planes outside the matrix read as 0 and raise no exception.
    EXPECT_EQ(b.GetVal(1, 1, 0), 0);
    EXPECT_EQ(b.GetVal(1, 1, 2), 0);
}

TEST_F(MatrixFiles, Mat3DXml)
{
    TMat3D a(1, 1, 2);
    a.SetVal(1, 1, 2, 5);
    a.SaveAsXMLFile(Path("mat3d.xml"), "w");
    EXPECT_EQ(orv::test::FileBytes(Path("mat3d.xml")), orv::test::FileBytes(Fixture("mat3d.xml")));

    TMat3D fresh(1, 1, 1);
    int events = 0;
    fresh.OnChange = [&](TObject*) { ++events; };
    // As with the flat matrix, the ID is matched without regard to case and taken over as the file
    // spells it.
    ASSERT_TRUE(fresh.LoadFromXMLFile(Fixture("mat3d.xml"), "W"));
    EXPECT_EQ(fresh.NrPlanes(), 2);
    EXPECT_EQ(fresh.GetVal(1, 1, 1), 0);
    EXPECT_EQ(fresh.GetVal(1, 1, 2), 5);
    EXPECT_EQ(fresh.ID(), "w");
    EXPECT_EQ(events, 2);  // the resize and the end of the read

    TMat3D nines(4, 4, 4);
    nines.Fill(9);
    ASSERT_TRUE(nines.LoadFromXMLFile(Fixture("mat3d.xml"), ""));
    EXPECT_EQ(nines.NrCols(), 1);
    EXPECT_EQ(nines.NrPlanes(), 2);
    // Plane 1 was 0 when saved and has no cell in the file, so after the shrink from 4 x 4 x 4 the
    // old 9 is still there.
    EXPECT_EQ(nines.GetVal(1, 1, 1), 9);
    EXPECT_EQ(nines.GetVal(1, 1, 2), 5);

    EXPECT_FALSE(nines.LoadFromXMLFile(Fixture("run7.xml"), ""));  // dim 2
    EXPECT_FALSE(nines.LoadFromXMLFile(Fixture("huge_count.xml"), ""));

    // Different extents in columns and rows make a mix-up of the two indices visible in the
    // element at (3, 2, 1).
    TMat3D r(3, 2, 2);
    r.SetVal(3, 2, 1, 1.0 / 3);
    r.SetVal(1, 1, 2, -1e-300);
    TMemoryStream s;
    r.WriteToXMLStream(s, false, "");
    s.SetPosition(0);
    TMat3D back(1, 1, 1);
    ASSERT_TRUE(back.ReadFromXMLStream(s, ""));
    EXPECT_EQ(back.GetVal(3, 2, 1), 1.0 / 3);
    EXPECT_EQ(back.GetVal(1, 1, 2), -1e-300);
}

}  // namespace
}  // namespace orv
