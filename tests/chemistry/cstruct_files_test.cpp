/*
 * Checks reading and writing a connection table as MDL molfile, SD, CONTAB, CTABG and MolConnX
 * text, through text files and memory streams. Written text is compared byte for byte with
 * fixtures or literal lines; tables that were read are checked atom by atom, with BondList turning
 * the bonds into one comparable string. Short inputs are made in place by OpenText or FillStream,
 * longer ones come from the fixture folder. The MDL readers shift and scale coordinates, so a
 * round trip keeps them only if the drawing already has the normalised size. The last test needs
 * RDKit and Open Babel and is skipped without them.
 */
#include "orvikon/chemistry/cstruct.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "orvikon/chemistry/cdata.h"
#include "orvikon/foundation/streams.h"
#include "orvikon/rtl/datetime.h"
#include "orvikon/rtl/stream.h"
#include "orvikon/rtl/textfile.h"

#include "tests/tempdir_testutil.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// The trailing slash is part of the value, so a fixture is named by appending its bare file name.
const std::string kData = std::string(ORV_TEST_DATA_DIR) + "/chem/";

std::string StreamText(TMemoryStream& s)
{
    // The length is passed explicitly because stream memory carries no terminating zero. The whole
    // stream is taken whatever its current position, so a test may call this straight after
    // writing.
    return {reinterpret_cast<const char*>(s.Memory()), static_cast<size_t>(s.Size())};
}

void FillStream(TMemoryStream& s, const std::string& text)
{
    // Clear drops what an earlier call left, so a shorter text is not followed by the tail of a
    // longer one. Writing leaves the position at the end; without the step back to 0 a reader
    // would find nothing to read.
    s.Clear();
    s.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
    s.SetPosition(0);
}

// Gives each test a temporary directory and opens text files in it: OpenText for input made up in
// the test, OpenOut for output whose bytes are compared later.
class CTabFiles : public orv::test::TempDirTest {
protected:
    CTabFiles() : TempDirTest("orv_ctabfiles_") {}
    // A file of the given bytes, opened for reading.
    void OpenText(TextFile& f, const std::string& bytes)
    {
        const std::string p = Path("input.txt");
        // The stream is a temporary, destroyed at the end of this statement, so the bytes are on
        // disk before Reset opens the file. Binary mode keeps CR LF and bare LF as the test wrote
        // them, which the line-end cases depend on.
        std::ofstream(p, std::ios::binary) << bytes;
        f.Assign(p);
        f.Reset();
    }
    // The caller closes the file before reading it back through FileBytes; text still buffered
    // would otherwise be absent from the comparison.
    void OpenOut(TextFile& f, const char* name)
    {
        f.Assign(Path(name));
        f.Rewrite();
    }
};

// Coords is indexed from 1: x, y and z go to 1, 2 and 3. Coordinates are in structure units, 1000
// of which make 1.0 in a molfile, so x = 1500 is written as 1.5000.
CTElem Atom(uint8_t z, uint8_t mass, int8_t charge, float x, float y, float zc)
{
    CTElem e;
    e.AtNum = z;
    e.AtWeight = mass;
    e.Charge = charge;
    e.Coords[1] = x;
    e.Coords[2] = y;
    e.Coords[3] = zc;
    return e;
}

// 13C, O(-1), N(+1) and 37Cl around the carbon; coordinates in structure units.
void BuildGolden(TCTab& t)
{
    // The asserts return from this function only, not from the test that called it. The order of
    // the four AddAtom calls fixes the atom numbers 1 to 4 that the bonds below and the golden
    // files use.
    t.Clear();
    t.MolName = "golden test";
    ASSERT_TRUE(t.AddAtom(Atom(6, 13, 0, 1500, -250, 0)));
    ASSERT_TRUE(t.AddAtom(Atom(8, 16, -1, 2000, 750, 0)));
    ASSERT_TRUE(t.AddAtom(Atom(7, 14, 1, 0, 0, 0)));
    ASSERT_TRUE(t.AddAtom(Atom(17, 37, 0, -3250, 12000, 500)));
    ASSERT_TRUE(t.MakeConnection(1, 2, 2));
    ASSERT_TRUE(t.MakeConnection(1, 3, 1));
    ASSERT_TRUE(t.MakeConnection(1, 4, 1));
}

// A fixed time for the molfile header. Writers called without one produce a header that cannot be
// compared byte for byte, so tests doing that look only at the table read back.
TDateTime GoldenTime()
{
    return EncodeDate(2026, 12, 26) + EncodeTime(10, 30, 0, 0);
}

// The ending follows every line, the last one too. Pass CR LF as the ending to build what the
// writers produce; the default LF builds reader input.
std::string Lines(std::initializer_list<const char*> lines, const char* end = "\n")
{
    std::string s;
    for (const char* l : lines)
        s += std::string(l) + end;
    return s;
}

// Bonds as "a-b-t" with a < b, each checked on both sides.
std::string BondList(const TCTab& t)
{
    // Pairs are visited with a < b in rising order, so the string does not depend on the order in
    // which bonds were made: the golden table gives "1-2-2 1-3-1 1-4-1". CheckConnect gives 0 for
    // no bond; a bond held on one side only fails the EXPECT, so tables with deliberate one-sided
    // entries must not be passed here.
    std::string s;
    for (int32_t a = 1; a <= t.NAtoms(); ++a)
        for (int32_t b = a + 1; b <= t.NAtoms(); ++b) {
            const int32_t ab = t.CheckConnect(a, b), ba = t.CheckConnect(b, a);
            EXPECT_EQ(ab, ba) << a << "-" << b;
            if (ab != 0)
                s += (s.empty() ? "" : " ") + std::to_string(a) + "-" + std::to_string(b) + "-" + std::to_string(ab);
        }
    return s;
}

// ---- writers: golden files ----------------------------------------------------------------

TEST_F(CTabFiles, MolfileWrittenByteForByte)
{
    TCTab t;
    BuildGolden(t);
    TextFile f;
    OpenOut(f, "out.mol");
    t.WriteToMDLMolFile(f, "JS", "Orvikon", 42, "written by the test", GoldenTime());
    f.Close();
    const std::string golden = orv::test::FileBytes(kData + "written_golden.mol");
    // Stops here if the golden text is empty, since two empty texts would compare equal and prove
    // nothing.
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(orv::test::FileBytes(Path("out.mol")), golden);

    TMemoryStream s;
    t.WriteToMDLMolStream(s, "JS", "Orvikon", 42, "written by the test", GoldenTime());
    EXPECT_EQ(StreamText(s), golden);

    // The CTAB block alone is the molfile without its three header lines.
    TMemoryStream c;
    t.WriteToMDLCTabStream(c);
    // Each turn moves p just past the next line feed, so after three turns it stands at the start
    // of the counts line.
    size_t p = 0;
    for (int k = 0; k < 3; ++k)
        p = golden.find('\n', p) + 1;
    EXPECT_EQ(StreamText(c), golden.substr(p));
}

TEST_F(CTabFiles, ContabAndMolConnXWrittenByteForByte)
{
    TCTab t;
    BuildGolden(t);
    TextFile f;
    OpenOut(f, "out.txt");
    t.WriteToClearTextFile(f);
    f.Close();
    EXPECT_EQ(orv::test::FileBytes(Path("out.txt")), orv::test::FileBytes(kData + "written_golden_contab.txt"));
    OpenOut(f, "out.mcx");
    t.WriteToMolConnXFile(7, f);
    f.Close();
    EXPECT_EQ(orv::test::FileBytes(Path("out.mcx")), orv::test::FileBytes(kData + "written_golden_molconnx.txt"));
}

TEST_F(CTabFiles, MolfileHeaderFields)
{
    struct Case {
        std::string Name, Initials, Prog;
        int32_t RegNo;
        std::string Line1, Line2Start, RegField;
    };
    const std::string longName(100, 'N');
    // A name over 80 characters is cut to 80 with ".!/" in front, 3 + 77. Tabs and line ends
    // inside a text become blanks, or they would break the three-line header. Initials take 2
    // columns and the program name 8, so "ABCDE" and "ProgramNameLong" give "ABProgramN". The
    // number has 6 columns including its sign, so 1234567 is held at 999999 and -123456 at -99999.
    const Case cases[] = {
        {longName, "", "P", 7, ".!/" + std::string(77, 'N'), "  P       ", "     7"},
        {"a\tb\rc", "ABCDE", "ProgramNameLong", 1234567, "a b c", "ABProgramN", "999999"},
        {"x", "Z", "", -123456, "x", "Z         ", "-99999"},
    };
    for (const Case& c : cases) {
        TCTab t;
        t.MolName = c.Name;
        ASSERT_TRUE(t.AddAtom(Atom(6, 12, 0, 0, 0, 0)));
        TMemoryStream s;
        t.WriteToMDLMolStream(s, c.Initials, c.Prog, c.RegNo, "c\nd", GoldenTime());
        // getline splits at LF only, so each line keeps its CR and the expected texts carry one.
        // The third line is the comment padded to 80 columns: "c d" and 77 blanks.
        std::istringstream in(StreamText(s));
        std::string l1, l2, l3;
        std::getline(in, l1);
        std::getline(in, l2);
        std::getline(in, l3);
        EXPECT_EQ(l1, c.Line1 + "\r");
        ASSERT_EQ(l2.size(), 53u);  // 52 characters and the CR
        EXPECT_EQ(l2.substr(0, 10), c.Line2Start);
        EXPECT_EQ(l2.substr(10, 10), "1226261030");
        EXPECT_EQ(l2.substr(46, 6), c.RegField);
        EXPECT_EQ(l3, "c d" + std::string(77, ' ') + "\r");
    }
}

// The charge column holds 4 minus the charge for -3..+3 and 0 for a neutral atom: +2 gives 2, -3
// gives 7, -1 gives 5. Charges outside that range take the nearest code, so +5 gives 1 and -100
// gives 7, and the charge line carries the value itself, held at -15 for -100. Coordinates are
// held to what ten columns can show, and NaN is written as 0.
TEST_F(CTabFiles, AtomLineColumnsClampedAndCharges)
{
    struct Case {
        float X;
        int8_t Charge;
        uint8_t Mass;
        const char* Line;
        const char* Properties;  // the lines after the atom line
    };
    // A charge beyond the codes -3..+3 and every mass other than the nominal one also go
    // in the properties block, in absolute values.
    const Case cases[] = {
        {1500, 0, 12, "    1.5000    0.0000    0.0000 C   0  0  0", "M  END\r\n"},
        {-1e12f, 2, 0, "-9999.9999    0.0000    0.0000 C   0  2  0", "M  END\r\n"},
        {1e12f, -3, 14, "99999.9999    0.0000    0.0000 C   2  7  0", "M  ISO  1   1  14\r\nM  END\r\n"},
        {NAN,
         5,
         130,
         "    0.0000    0.0000    0.0000 C   0  1  0",
         "M  CHG  1   1   5\r\nM  ISO  1   1 130\r\nM  END\r\n"},  // diff 118 does not fit
        {0, -1, 11, "    0.0000    0.0000    0.0000 C  -1  5  0", "M  ISO  1   1  11\r\nM  END\r\n"},
        {0, -100, 12, "    0.0000    0.0000    0.0000 C   0  7  0", "M  CHG  1   1 -15\r\nM  END\r\n"},
    };
    for (const Case& c : cases) {
        TCTab t;
        ASSERT_TRUE(t.AddAtom(Atom(6, c.Mass, c.Charge, c.X, 0, 0)));
        TMemoryStream s;
        t.WriteToMDLCTabStream(s);
        const std::string text = StreamText(s);
        // Cutting after the first line feed drops the counts line, so the atom line and all that
        // follows it are compared in one piece.
        EXPECT_EQ(text.substr(text.find('\n') + 1), std::string(c.Line) + "\r\n" + c.Properties) << c.Line;
    }
}

TEST_F(CTabFiles, CountsLineNamesTheVersion)
{
    TCTab t;
    ASSERT_TRUE(t.AddAtom(Atom(6, 12, 0, 0, 0, 0)));
    TMemoryStream s;
    t.WriteToMDLCTabStream(s);
    const std::string text = StreamText(s);
    // Columns 35-39 hold V2000 after a blank in column 34: 39 characters in all.
    EXPECT_EQ(text.substr(0, text.find('\r')), "  1  0  0  0  0  0  0  0  0  0  0 V2000");
}

TEST_F(CTabFiles, ChargeLinesListEveryChargedAtomInEights)
{
    // Ten atoms, one of charge +4: the charge lines carry all ten, eight to a line.
    TCTab t;
    // Odd atoms get +1, even ones -1 and the tenth +4. Only +4 lacks a column code, yet all ten
    // must be listed, because a reader that meets a charge line discards the charges of the atom
    // block. Ten entries split into 8 and 2, and each line starts with its own count.
    for (int8_t k = 1; k <= 10; ++k)
        ASSERT_TRUE(t.AddAtom(Atom(6, 12, k == 10 ? 4 : (k % 2 ? 1 : -1), 0, 0, 0)));
    TMemoryStream s;
    t.WriteToMDLCTabStream(s);
    const std::string text = StreamText(s);
    EXPECT_NE(text.find("M  CHG  8   1   1   2  -1   3   1   4  -1   5   1   6  -1   7   1   8  -1\r\n"
                        "M  CHG  2   9   1  10   4\r\nM  END\r\n"),
              std::string::npos);
}

TEST_F(CTabFiles, CountsLineCountsTheBondLinesWritten)
{
    TCTab t;
    for (int k = 0; k < 3; ++k)
        ASSERT_TRUE(t.AddAtom(Atom(6, 12, 0, 0, 0, 0)));
    ASSERT_TRUE(t.MakeConnection(1, 2, 1));
    // EnterConn writes into the neighbour list of its first atom alone, whereas MakeConnection
    // enters both sides. The table is therefore inconsistent on purpose, and the written text is
    // inspected instead of BondList.
    t.EnterConn(2, 3, 2);   // one-sided
    t.EnterConn(3, 40, 1);  // to an atom that does not exist
    TMemoryStream s;
    t.WriteToMDLCTabStream(s);
    const std::string text = StreamText(s);
    // The first two three-column fields are the atom and bond counts. The bond to atom 40 gets no
    // line, so the count must be 2 and not 3; a reader trusting a count of 3 would take the next
    // line for a bond.
    EXPECT_EQ(text.substr(0, 6), "  3  2");
    EXPECT_NE(text.find("  1  2  1\r\n  2  3  2\r\n"), std::string::npos);
    EXPECT_EQ(text.find(" 40"), std::string::npos);
}

// ---- MDL readers ----------------------------------------------------------------------------

TEST_F(CTabFiles, GoldenMolfileReadBackAndRoundTrip)
{
    TCTab t;
    TextFile f;
    f.Assign(kData + "written_golden.mol");
    f.Reset();
    ASSERT_TRUE(t.ReadFromMDLMolFile(f));
    EXPECT_TRUE(f.Eof());
    EXPECT_EQ(t.MolName, "golden test");
    ASSERT_EQ(t.NAtoms(), 4);
    const uint8_t z[] = {6, 8, 7, 17}, mass[] = {13, 16, 14, 37};
    const int8_t charge[] = {0, -1, 1, 0};
    // f = 800 / 5.25 (x spans -3.25..2, y -0.25..12): x (x + 3.25) f, y (y + 0.25) f, z z f.
    const float x[] = {724, 800, 495, 0}, y[] = {0, 152, 38, 1867}, zc[] = {0, 0, 0, 76};
    // Worked for atom 1: f is about 152.38, so x is (1.5 + 3.25) f = 723.8, rounded to 724, and y
    // is (-0.25 + 0.25) f = 0. The factor is the larger of 800 / x span and 600 / y span; here 600
    // / 12.25 is only about 49, so the x span decides and y runs on to 1867.
    for (int32_t i = 1; i <= 4; ++i) {
        EXPECT_EQ(t.GetAtNum(i), z[i - 1]);
        EXPECT_EQ(t.GetAtWeight(i), mass[i - 1]);
        EXPECT_EQ(t.GetCharge(i), charge[i - 1]);
        EXPECT_EQ(t.GetCoords(i, 1), x[i - 1]);
        EXPECT_EQ(t.GetCoords(i, 2), y[i - 1]);
        EXPECT_EQ(t.GetCoords(i, 3), zc[i - 1]);
    }
    EXPECT_EQ(BondList(t), "1-2-2 1-3-1 1-4-1");

    // Scaled coordinates span 800 units in x: a second round trip through a stream keeps all.
    TMemoryStream s;
    // The writer divides by 1000, so the x span of 800 becomes 0.8 and the reader's factor is 800
    // / 0.8 = 1000, which undoes the division exactly. CompareWith returns 0 for equal tables.
    t.WriteToMDLMolStream(s, "", "", 0, "");
    s.SetPosition(0);
    TCTab u;
    ASSERT_TRUE(u.ReadFromMDLMolStream(s));
    EXPECT_EQ(u.CompareWith(t), 0);
}

TEST_F(CTabFiles, CTabReaderEdgeCases)
{
    struct Case {
        const char* What;
        std::string Text;
        bool Result;
        int32_t NAtoms;
        std::string Bonds;
    };
    const std::string c = "    0.0000    0.0000    0.0000 C   0  0  0";
    const std::string n = "    1.0000    0.0000    0.0000 N   0  0  0";
    // A false result does not mean an empty table: what was read before the trouble stays. A bond
    // type that is not accepted, or not a number, is stored as a single bond and makes the result
    // false. A bond naming an atom outside the table is skipped and leaves the result true, so "1
    // 9 1" costs nothing and "2 1 2" still gives 1-2-2.
    const Case cases[] = {
        {"plain", "  2  1\n" + c + "\n" + n + "\n  1  2  3\n", true, 2, "1-2-3"},
        {"type 5", "  2  1\n" + c + "\n" + n + "\n  1  2  5\n", false, 2, "1-2-1"},
        {"type 0", "  2  1\n" + c + "\n" + n + "\n  1  2  0\n", false, 2, "1-2-1"},
        {"type -1", "  2  1\n" + c + "\n" + n + "\n  1  2 -1\n", false, 2, "1-2-1"},
        {"outside atoms", "  2  2\n" + c + "\n" + n + "\n  1  9  1\n  2  1  2\n", true, 2, "1-2-2"},
        {"truncated atoms", "  3  1\n" + c + "\n" + n + "\n", false, 2, ""},
        {"truncated bonds", "  3  3\n" + c + "\n" + n + "\n" + c + "\n  3  1  1\n", false, 3, "1-3-1"},
        {"CR LF lines", "  2  1\r\n" + c + "\r\n" + n + "\r\n  2  1  2\r\n", true, 2, "1-2-2"},
        {"malformed fields", "  2  1\n" + c + "\n" + n + "\n  1  2  x\n", false, 2, "1-2-1"},
    };
    for (const Case& k : cases) {
        TCTab t;
        TMemoryStream s;
        FillStream(s, k.Text);
        EXPECT_EQ(t.ReadFromMDLCTabStream(s), k.Result) << k.What;
        EXPECT_EQ(t.NAtoms(), k.NAtoms) << k.What;
        EXPECT_EQ(BondList(t), k.Bonds) << k.What;
    }
}

TEST_F(CTabFiles, RefusedCountsLeaveTheTableIntact)
{
    for (const char* counts : {" 64  0", "  0  0", "abc", "", " -1  2"}) {
        TCTab t;
        BuildGolden(t);
        TCTab before;
        before.CopyFrom(t);
        int fired = 0;
        // The handler is attached after the golden table is built, so only the reader can raise
        // the count. A count of 0 shows that the counts line is judged before the table is
        // touched; clearing first would both fire and lose the atoms.
        t.OnChange = [&](TObject*) { ++fired; };
        TMemoryStream s;
        FillStream(s, std::string("name\n\n\n") + counts + "\n    0.0000    0.0000    0.0000 C   0  0  0\n");
        EXPECT_FALSE(t.ReadFromMDLMolStream(s)) << counts;
        EXPECT_EQ(t.CompareWith(before), 0) << counts;
        EXPECT_EQ(fired, 0);
    }
}

TEST_F(CTabFiles, SymbolsMassesAndChargeCodes)
{
    struct Case {
        const char* Symbol;
        const char* Diff;
        const char* Code;
        uint8_t AtNum, AtWeight;
        int8_t Charge;
    };
    // The charge is 4 minus the code for codes 1 to 7, and 0 for others such as 9. The mass is the
    // nominal mass plus the difference, kept only if the sum is a usable byte: C + 1 gives 13, O -
    // 2 gives 14, but H - 1 would be 0 and U + 99 would be 337, so both stay nominal. Symbols are
    // matched with their case, hence "CL" is no element, while blanks around a symbol do not
    // matter.
    const Case cases[] = {
        {"Cl ", " 0", "  0", 17, 35, 0},
        {"CL ", " 0", "  0", 0, 0, 0},
        {"C  ", " 1", "  0", 6, 13, 0},
        {"N  ", " 0", "  1", 7, 14, 3},
        {"N  ", " 0", "  2", 7, 14, 2},
        {"N  ", " 0", "  3", 7, 14, 1},
        {"N  ", " 0", "  4", 7, 14, 0},
        {"O  ", " 0", "  5", 8, 16, -1},
        {"O  ", "-2", "  6", 8, 14, -2},
        {"O  ", " 0", "  7", 8, 16, -3},
        {"O  ", " 0", "  9", 8, 16, 0},
        {" Br", "  ", "   ", 35, 79, 0},
        {"   ", "-5", "  0", 0, 0, 0},
        {"H  ", "-1", "  0", 1, 1, 0},
        {"U  ", "99", "  0", 92, 238, 0},
    };
    for (const Case& k : cases) {
        TCTab t;
        TMemoryStream s;
        FillStream(s, std::string("  1  0\n    0.0000    0.0000    0.0000 ") + k.Symbol + k.Diff + k.Code + "  0\n");
        ASSERT_TRUE(t.ReadFromMDLCTabStream(s)) << k.Symbol;
        EXPECT_EQ(t.GetAtNum(1), k.AtNum) << k.Symbol << k.Code;
        EXPECT_EQ(t.GetAtWeight(1), k.AtWeight) << k.Symbol << k.Code;
        EXPECT_EQ(t.GetCharge(1), k.Charge) << k.Symbol << k.Code;
    }
}

TEST_F(CTabFiles, CoordinateNormalisation)
{
    struct Case {
        const char* What;
        double X2, Y2, Z2;
        float EX, EY, EZ;
    };
    // Atom 1 at the origin, atom 2 at (X2, Y2, Z2).
    const Case cases[] = {
        {"8 by 1: factor 600", 8, 1, 0, 4800, 600, 0},
        {"x over 1000: capped", 1000, 1, 2, 32767, 33, 66},
        {"one point", 0, 0, 0, 0, 0, 0},
        {"only y", 0, 3, 0, 0, 600, 0},
    };
    for (const Case& k : cases) {
        char line[64];
        // Three ten-column numbers and the 13 characters after them make 43, well inside the
        // buffer for the values listed above.
        std::snprintf(line, sizeof line, "%10.4f%10.4f%10.4f C   0  0  0\n", k.X2, k.Y2, k.Z2);
        TCTab t;
        TMemoryStream s;
        FillStream(s, "  2  0\n    0.0000    0.0000    0.0000 C   0  0  0\n" + std::string(line));
        ASSERT_TRUE(t.ReadFromMDLCTabStream(s)) << k.What;
        EXPECT_EQ(t.GetCoords(2, 1), k.EX) << k.What;
        EXPECT_EQ(t.GetCoords(2, 2), k.EY) << k.What;
        EXPECT_EQ(t.GetCoords(2, 3), k.EZ) << k.What;
    }
}

TEST_F(CTabFiles, NormalisationRoundsHalvesToEven)
{
    // x spans 1600: factor 0.5, so 1 and 3 scale to the halves 0.5 and 1.5.
    TCTab t;
    TMemoryStream s;
    FillStream(s,
               "  4  0\n" + Lines({"    0.0000    0.0000    0.0000 C   0  0  0",
                                   "    1.0000    0.0000    0.0000 C   0  0  0",
                                   "    3.0000    0.0000    0.0000 C   0  0  0",
                                   " 1600.0000    0.0000    0.0000 C   0  0  0"}));
    ASSERT_TRUE(t.ReadFromMDLCTabStream(s));
    // Atom 2 is the telling one: rounding halves upwards would give 1 here, while 1.5 becomes 2
    // under either rule.
    EXPECT_EQ(t.GetCoords(2, 1), 0.0f);
    EXPECT_EQ(t.GetCoords(3, 1), 2.0f);
    EXPECT_EQ(t.GetCoords(4, 1), 800.0f);
}

TEST_F(CTabFiles, FullNeighbourListRefusesTheBondOnBothSides)
{
    std::string text = " 12 11\n";
    for (int k = 0; k < 12; ++k)
        text += "    0.0000    0.0000    0.0000 C   0  0  0\n";
    // Bond fields are three columns wide, so one-digit numbers get two blanks in front and
    // two-digit numbers one. The eleven bonds all start at atom 1, whose list holds MaxConn = 10,
    // so the last one, to atom 12, must be refused. Entering it for atom 12 alone would leave a
    // one-sided bond.
    for (int k = 2; k <= 12; ++k)
        text += "  1" + std::string(k < 10 ? "  " : " ") + std::to_string(k) + "  1\n";
    TCTab t;
    TMemoryStream s;
    FillStream(s, text);
    EXPECT_FALSE(t.ReadFromMDLCTabStream(s));
    EXPECT_EQ(t.GetNBonds(1), MaxConn);
    EXPECT_EQ(t.GetNBonds(12), 0);
    EXPECT_EQ(t.CheckConnect(12, 1), 0);
}

// Compares a table with a line "smiles|z:iso:charge ...|bonds" of a reference list; the
// mass numbers only when Isotopes is set.
void ExpectTableAsListed(const TCTab& t, const std::string& line, bool Isotopes)
{
    // The asserts return from this helper only, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop as well. A mass number of 0 in the list means that none was given, and the mass is then
    // not compared. The atom count is checked after the loop, when i holds the number of atoms
    // listed.
    std::istringstream parts(line);
    std::string smiles, atoms, bonds;
    std::getline(parts, smiles, '|');
    std::getline(parts, atoms, '|');
    std::getline(parts, bonds, '|');
    std::istringstream a(atoms);
    std::string at;
    int32_t i = 0;
    while (a >> at) {
        ++i;
        int z = 0, iso = 0, chg = 0;
        ASSERT_EQ(std::sscanf(at.c_str(), "%d:%d:%d", &z, &iso, &chg), 3);
        EXPECT_EQ(t.GetAtNum(i), z) << smiles;
        EXPECT_EQ(t.GetCharge(i), chg) << smiles;
        if (Isotopes && iso != 0) {
            EXPECT_EQ(t.GetAtWeight(i), iso) << smiles;
        }
    }
    EXPECT_EQ(t.NAtoms(), i) << smiles;
    EXPECT_EQ(BondList(t), bonds) << smiles;
}

TEST_F(CTabFiles, ToolWrittenMolfilesRead)
{
    // Open Babel writes charges in the atom block and "M  CHG" lines, isotopes as "M  ISO"
    // lines after the bond block.
    std::ifstream exp(kData + "obabel_set.txt");
    std::string line;
    // Line k of the list describes the file obabelk.mol, and the molecule names inside the files
    // use the same number, so a shifted list would show up in MolName.
    for (int k = 1; std::getline(exp, line); ++k) {
        TCTab t;
        TextFile f;
        f.Assign(kData + "obabel" + std::to_string(k) + ".mol");
        f.Reset();
        ASSERT_TRUE(t.ReadFromMDLMolFile(f)) << k;
        ASSERT_NO_FATAL_FAILURE(ExpectTableAsListed(t, line, true));
        EXPECT_EQ(t.MolName, "rdkit" + std::to_string(k));
        EXPECT_TRUE(f.Eof()) << k;  // read up to and including "M  END"
    }
}

// ---- SD reader ------------------------------------------------------------------------------

TEST_F(CTabFiles, SDRecordsWithCASAndProperties)
{
    TextFile f;
    f.Assign(kData + "props.sdf");
    f.Reset();
    TCTab t;
    TPropList props;
    // A leftover from an earlier record: the reader has to empty every slot of the list, not just
    // overwrite the first few, or this name would survive the next read.
    props[5].Name = "OLD";

    ASSERT_TRUE(t.ReadFromMDLSDFile(f, props));
    EXPECT_EQ(t.MolName, "formaldehyde");
    EXPECT_EQ(t.CASNr, 50000);
    EXPECT_EQ(BondList(t), "1-2-2");
    EXPECT_EQ(t.GetCoords(2, 1), 800);  // normalised
    EXPECT_EQ(props[0].Name, "MELTP");
    EXPECT_EQ(props[0].Value, 123.5);
    EXPECT_EQ(props[1].Name, "BOILP");  // indented, lower case
    EXPECT_EQ(props[1].Value, -19.1);
    EXPECT_EQ(props[5].Name, "");

    // A refused record is read to its end, leaving the table and its CAS number alone.
    EXPECT_FALSE(t.ReadFromMDLSDFile(f, props));
    EXPECT_EQ(t.MolName, "formaldehyde");
    EXPECT_EQ(t.CASNr, 50000);
    EXPECT_EQ(t.NAtoms(), 2);
    EXPECT_EQ(props[0].Name, "DENSI");
    EXPECT_EQ(props[1].Name, "");

    int fired = 0;
    t.OnChange = [&](TObject*) { ++fired; };
    ASSERT_TRUE(t.ReadFromMDLSDFile(f, props));
    EXPECT_EQ(t.MolName, "ethanol");
    // The check digit is the sum of the digits before it, weighted 1, 2, 3 and so on from the
    // right, modulo 10: 7 + 2 + 12 + 24 = 45 gives 5, so 64-17-6 is rejected and the number
    // becomes 0, not that of the previous record.
    EXPECT_EQ(t.CASNr, 0);  // 64-17-6 fails the check digit
    EXPECT_EQ(BondList(t), "1-2-1 2-3-1");
    EXPECT_EQ(props[0].Name, "POLAR");
    EXPECT_EQ(props[0].Value, 5.1);
    EXPECT_GE(fired, 2);  // Clear, SetCASNr and the end
    EXPECT_TRUE(f.Eof());
}

TEST_F(CTabFiles, SDPropertyRecordsFillUpAndDrop)
{
    std::string text = Lines({"many", "", "", "  1  0", "    0.0000    0.0000    0.0000 C   0  0"});
    // Each entry carries its own number as value. Slot k holding k afterwards shows that slots
    // fill in file order and that entries coming after the last slot neither overwrite earlier
    // ones nor make the read fail.
    for (int k = 0; k < 22; ++k)
        text += "> <DIPOL>\n" + std::to_string(k) + "\n";
    text += "$$$$\n";
    TextFile f;
    OpenText(f, text);
    TCTab t;
    TPropList props;
    ASSERT_TRUE(t.ReadFromMDLSDFile(f, props));
    for (int k = 0; k < NumSDProps; ++k) {
        EXPECT_EQ(props[k].Name, "DIPOL");
        EXPECT_EQ(props[k].Value, k);
    }
}

TEST_F(CTabFiles, SDRecordEdgeCases)
{
    struct Case {
        const char* What;
        std::string Text;
        bool Result;
        int32_t NAtoms;
        std::string Bonds;
        int32_t CASNr;
    };
    const std::string c = "    0.0000    0.0000    0.0000 C   0  0  0  0\n";
    const std::string o = "    2.0000    0.0000    0.0000 O   0  5  0  0\n";
    // "$$$$" ends a record even where more bonds were promised: of five bonds one is read, and the
    // CAS number behind the mark belongs to the next record, so CASNr stays 0. A malformed atom
    // ends the table part, leaving atom 1 and no bonds. A bad property value makes the result
    // false, but the reader goes on, so the CAS number after it is still stored, without its
    // blanks.
    const Case cases[] = {
        {"ends after the bonds", "n\n\n\n  2  1\n" + c + o + "  1  2  1", true, 2, "1-2-1", 0},
        {"truncated atoms", "n\n\n\n  3  1\n" + c + o, false, 2, "", 0},
        {"malformed atom",
         "n\n\n\n  2  1\n" + c + "   x    0.0000    0.0000 O   0  0\n  1  2  1\n$$$$\n",
         false,
         1,
         "",
         0},
        {"nan coordinate", "n\n\n\n  2  0\n" + c + "nan 0 0 O   0  0\n$$$$\n", false, 1, "", 0},
        {"bond count too large",
         "n\n\n\n  2  5\n" + c + o + "  1  2  2\n$$$$\n> <CAS_RN>\n50-00-0\n",
         false,
         2,
         "1-2-2",
         0},
        {"bad property value",
         "n\n\n\n  1  0\n" + c + "> <MELTP>\nhigh\n> <CAS_RN>\n 50-00-0 \n$$$$\n",
         false,
         1,
         "",
         50000},
        {"empty file", "", false, 0, "", 0},
    };
    for (const Case& k : cases) {
        TextFile f;
        OpenText(f, k.Text);
        TCTab t;
        TPropList props;
        EXPECT_EQ(t.ReadFromMDLSDFile(f, props), k.Result) << k.What;
        EXPECT_EQ(t.NAtoms(), k.NAtoms) << k.What;
        EXPECT_EQ(BondList(t), k.Bonds) << k.What;
        EXPECT_EQ(t.CASNr, k.CASNr) << k.What;
        f.Close();
    }
}

TEST_F(CTabFiles, ToolWrittenSDFileRead)
{
    // RDKit writes charges and isotopes only as "M  CHG" and "M  ISO" lines, data headers
    // as ">  <MELTP>  (1)".
    std::ifstream exp(kData + "rdkit_set.txt");
    TextFile f;
    f.Assign(kData + "rdkit_set.sdf");
    f.Reset();
    std::string line;
    int records = 0;
    // List and SD file advance together, one line to one record. The count of 8 after the loop
    // makes sure the list was really read, and Eof that the SD file holds no further record.
    while (std::getline(exp, line)) {
        ++records;
        TCTab t;
        TPropList props;
        ASSERT_TRUE(t.ReadFromMDLSDFile(f, props)) << records;
        EXPECT_EQ(t.MolName, "rdkit" + std::to_string(records));
        EXPECT_EQ(props[0].Name, "MELTP");
        EXPECT_EQ(props[0].Value, 12.5);
        EXPECT_EQ(props[1].Name, "");
        ASSERT_NO_FATAL_FAILURE(ExpectTableAsListed(t, line, true));
    }
    EXPECT_EQ(records, 8);
    EXPECT_TRUE(f.Eof());
}

// ---- CONTAB, CTABG, MolConnX ----------------------------------------------------------------

TEST_F(CTabFiles, ContabRoundTrip)
{
    TCTab t;
    BuildGolden(t);
    // 150 characters split into name lines of 70, 70 and 10. The first number after the marker
    // counts the lines of the form, 3 name lines and 2 for each of 4 atoms = 11; the second is the
    // atom count.
    t.MolName = std::string(70, 'a') + std::string(70, 'b') + "0123456789";
    t.SetAttrib(2, 37);
    TextFile f;
    OpenOut(f, "rt.txt");
    f.WriteLn("some text before the form");
    t.WriteToClearTextFile(f);
    f.Close();
    const std::string text = orv::test::FileBytes(Path("rt.txt"));
    EXPECT_NE(text.find("/CONTAB   11    4\r\n " + std::string(70, 'a') + "\r\n " + std::string(70, 'b') +
                        "\r\n 0123456789\r\n"),
              std::string::npos);
    f.Assign(Path("rt.txt"));
    f.Reset();
    TCTab u;
    int fired = 0;
    u.OnChange = [&](TObject*) { ++fired; };
    ASSERT_TRUE(u.ReadFromClearTextFile(f));
    EXPECT_EQ(u.CompareWith(t), 0);
    EXPECT_EQ(u.MolName, t.MolName);
    EXPECT_EQ(fired, 3);  // Clear, the body, the reader
}

TEST_F(CTabFiles, ContabReaderEdgeCases)
{
    struct Case {
        const char* What;
        std::string Text;
        bool Result;
        int32_t NAtoms;
        std::string Bonds;
    };
    // A marker line without usable counts leaves the old table alone, shown as -1. Once the counts
    // are accepted the old table is gone, and a failure keeps the atoms completed so far: 1 for
    // the bad coordinate in atom 2, 0 when atom 1 itself is bad. A huge atom count ends with no
    // atoms, as no lines follow it. Neighbours that never arrive are dropped without failing.
    const Case cases[] = {
        {"no marker", "no form here\n 5 2\n", false, -1, ""},
        {"line count 0", "/CONTAB 0 2\n", false, -1, ""},
        {"malformed counts", "/CONTAB x 2\n", false, -1, ""},
        {"eleven neighbours",
         "/CONTAB 2 1\n 1 6 12 0 0 0 0 0\n 11 2 3 4 5 6 7 8 9 10 11 12 1 1 1 1 1 1 1 1 1 1 1\n",
         true,
         1,
         ""},
        {"malformed coordinate", "/CONTAB 4 2\n 1 6 12 0 0 0 0 0\n 1 2 1\n 2 8 16 0 0 abc 0 0\n 1 1 1\n", false, 1, ""},
        {"huge coordinate", "/CONTAB 2 1\n 1 6 12 0 0 1e300 0 0\n 0\n", false, 0, ""},
        {"byte out of range", "/CONTAB 2 1\n 1 300 12 0 0 0 0 0\n 0\n", false, 0, ""},
        {"truncated", "/CONTAB 4 2\n 1 6 12 0 0 0 0 0\n 1 2 1\n 2 8 16", false, 1, ""},
        {"huge atom count", "/CONTAB 2000000000 1000000000\n", false, 0, ""},
        {"two atoms", "/CONTAB 4 2\n 1 6 12 0 0 0 0 0\n 1 2 2\n 2 8 16 0 0 1 0 0\n 1 1 2\n", true, 2, "1-2-2"},
    };
    for (const Case& k : cases) {
        TextFile f;
        OpenText(f, k.Text);
        TCTab t;
        // The table starts with four atoms so that "unchanged" can be told from "cleared"; with an
        // empty table both would give 0.
        BuildGolden(t);
        EXPECT_EQ(t.ReadFromClearTextFile(f), k.Result) << k.What;
        EXPECT_EQ(t.NAtoms(), k.NAtoms < 0 ? 4 : k.NAtoms) << k.What;  // -1: unchanged
        if (k.NAtoms >= 0) {
            EXPECT_EQ(BondList(t), k.Bonds) << k.What;
        }
        f.Close();
    }
}

TEST_F(CTabFiles, EmptyTableWritesNoContab)
{
    TCTab t;
    TextFile f;
    OpenOut(f, "empty.txt");
    t.WriteToClearTextFile(f);
    f.Close();
    EXPECT_EQ(orv::test::FileBytes(Path("empty.txt")), "");
}

TEST_F(CTabFiles, CtabgFixtureRead)
{
    TextFile f;
    f.Assign(kData + "methanol.ctabg");
    f.Reset();
    TCTab t;
    ASSERT_TRUE(t.ReadFromClearTextFileCTABG(f));
    EXPECT_EQ(t.MolName, "methanol");
    ASSERT_EQ(t.NAtoms(), 2);
    EXPECT_EQ(BondList(t), "1-2-1");
    EXPECT_EQ(t.GetAtNum(1), 6);
    EXPECT_EQ(t.GetAttrib(1), 1);
    EXPECT_EQ(t.GetAtWeight(2), 16);
    // Unlike the MDL readers, this one keeps coordinates as they stand in the file: the smallest x
    // stays 10.5 and y may be negative, where normalising would have moved both minima to 0.
    EXPECT_EQ(t.GetCoords(1, 1), 10.5f);
    EXPECT_EQ(t.GetCoords(1, 2), 20.0f);
    EXPECT_EQ(t.GetCoords(2, 1), 30.25f);
    EXPECT_EQ(t.GetCoords(2, 2), -4.5f);
    EXPECT_EQ(t.GetCoords(2, 3), 0.0f);
}

TEST_F(CTabFiles, MolConnXOfMethanol)
{
    TCTab t;
    ASSERT_TRUE(t.AddAtom(Atom(6, 12, 0, 0, 0, 0)));
    ASSERT_TRUE(t.AddAtom(Atom(8, 16, 0, 0, 0, 0)));
    ASSERT_TRUE(t.MakeConnection(1, 2, 1));
    TextFile f;
    OpenOut(f, "m.txt");
    t.WriteToMolConnXFile(7, f);
    f.Close();
    // An empty name is written as NoName. An atom line holds its number, the hydrogens filling its
    // valence, the symbol and the neighbours: carbon with one single bond has 3 left, oxygen 1.
    // The line -1 closes the molecule.
    EXPECT_EQ(orv::test::FileBytes(Path("m.txt")), Lines({"7,NoName", "1,3,C,2", "2,1,O,1", "-1"}, "\r\n"));
}

TEST_F(CTabFiles, FileErrorsRaise)
{
    TCTab t;
    TextFile f;
    OpenOut(f, "w.txt");
    // The file is open for writing when it is read here, and open for reading when it is written
    // below. Both must raise an exception instead of returning false, which the readers keep for
    // bad content.
    EXPECT_THROW((void)t.ReadFromMDLMolFile(f), EInOutError);
    f.Close();
    f.Assign(kData + "written_golden.mol");
    f.Reset();
    EXPECT_THROW(t.WriteToMDLCTabFile(f), EInOutError);
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// The molecules of the RDKit SD files written back as molfiles, one after another; RDKit
// and Open Babel read each block strictly to the canonical SMILES it started from (see the
// folder's README).
TEST_F(CTabFiles, ToolMoleculesWrittenByteForByte)
{
    const std::pair<const char*, const char*> files[] = {
        {"rdkit_set.sdf", "written_rdkit_set.mol"},
        {"rdkit_ions.sdf", "written_ions.mol"},
    };
    for (const auto& [sdf, written] : files) {
        TextFile f;
        f.Assign(kData + sdf);
        f.Reset();
        // One stream collects the molecules of a whole SD file, since each write goes on where the
        // last one ended. The table is reused too, so anything a read failed to reset would appear
        // in the next molfile and break the comparison.
        TMemoryStream out;
        TCTab t;
        TPropList props;
        while (!f.Eof()) {
            ASSERT_TRUE(t.ReadFromMDLSDFile(f, props)) << sdf;
            t.WriteToMDLMolStream(out, "", "Orvikon", 0, "", GoldenTime());
        }
        EXPECT_EQ(StreamText(out), orv::test::FileBytes(kData + written)) << written;
    }
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// Compares a table with a line "smiles|atoms|bonds|CAS|KEY=value ..." of rdkit_ions.txt:
// atoms, charges, mass numbers and bonds, the CAS number and the two properties.
void ExpectIonAsListed(const TCTab& t, const TPropList& props, const std::string& line, bool WithData)
{
    ASSERT_NO_FATAL_FAILURE(ExpectTableAsListed(t, line, true));
    std::istringstream parts(line);
    std::string field[5];
    // The five fields are SMILES, atoms, bonds, CAS number and properties; a field absent at the
    // end of the line stays empty.
    for (std::string& f : field)
        std::getline(parts, f, '|');
    // Atoms with no mass number of their own stay at the nominal mass.
    std::istringstream atoms(field[1]);
    std::string at;
    for (int32_t i = 1; atoms >> at; ++i) {
        int z = 0, iso = 0, chg = 0;
        ASSERT_EQ(std::sscanf(at.c_str(), "%d:%d:%d", &z, &iso, &chg), 3);
        // ExpectTableAsListed passes over atoms listed with 0, so they are checked here. A mass
        // entered for the wrong atom would otherwise go unnoticed.
        if (iso == 0) {
            EXPECT_EQ(t.GetAtWeight(i), IntAtWeight(z)) << field[0] << " atom " << i;
        }
    }
    // Molfiles have no data items, so their callers stop here. Below, the hyphens are removed
    // because CASNr holds the digits as one number, 50-00-0 as 50000, and an empty field stands
    // for 0.
    if (!WithData) return;
    std::string digits = field[3];
    std::erase(digits, '-');
    EXPECT_EQ(t.CASNr, digits.empty() ? 0 : std::stoi(digits)) << field[0];
    std::istringstream items(field[4]);
    std::string item;
    for (int k = 0; items >> item; ++k) {
        const size_t eq = item.find('=');
        EXPECT_EQ(props[k].Name, item.substr(0, eq)) << field[0];
        EXPECT_EQ(props[k].Value, std::stod(item.substr(eq + 1))) << field[0];
    }
}

// A file that cannot be opened gives an empty list, so callers check the number of lines or loops;
// a loop over nothing would pass.
std::vector<std::string> FixtureLines(const std::string& Name)
{
    std::ifstream in(kData + Name);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    return lines;
}

// RDKit's SD file and molfiles and Open Babel's SD file of charged, isotopic and
// property-carrying molecules (charges beyond the atom codes, 13C, D, 18O, CAS numbers).
TEST_F(CTabFiles, ToolWrittenIonsRead)
{
    const std::vector<std::string> expected = FixtureLines("rdkit_ions.txt");
    ASSERT_EQ(expected.size(), 9u);
    for (const char* sdf : {"rdkit_ions.sdf", "obabel_ions.sdf"}) {
        TextFile f;
        f.Assign(kData + sdf);
        f.Reset();
        for (const std::string& line : expected) {
            TCTab t;
            TPropList props;
            ASSERT_TRUE(t.ReadFromMDLSDFile(f, props)) << sdf << " " << line;
            ASSERT_NO_FATAL_FAILURE(ExpectIonAsListed(t, props, line, true)) << sdf;
        }
        EXPECT_TRUE(f.Eof()) << sdf;
    }
    // The molfiles one after another in one file: each read stops after its "M  END".
    TextFile f;
    f.Assign(kData + "rdkit_ions.mol");
    f.Reset();
    // The file has no separators between molecules. Reading one line too few or too many after "M
    // END" would shift the three header lines of the next molecule and fail there.
    for (const std::string& line : expected) {
        TCTab t;
        ASSERT_TRUE(t.ReadFromMDLMolFile(f)) << line;
        ASSERT_NO_FATAL_FAILURE(ExpectIonAsListed(t, TPropList{}, line, false));
    }
    EXPECT_TRUE(f.Eof());
}

TEST_F(CTabFiles, PropertyBlockOfV2000Read)
{
    const std::string c = "    0.0000    0.0000    0.0000 C   0  0  0";
    const std::string n = "    1.0000    0.0000    0.0000 N   0  3  0";
    const std::string v2000 = "  2  1  0  0  0  0  0  0  0  0999 V2000";
    struct Case {
        const char* What;
        std::string Text;
        int8_t Charge1, Charge2;
        uint8_t Mass1, Mass2;
        std::string Rest;  // what the next line read gives
    };
    // The nitrogen line has code 3, charge +1. The first charge line clears all charges from the
    // atom block, so naming atom 1 alone takes nitrogen to 0; a second charge line adds to the
    // first. Mass lines leave charges alone. Without V2000 on the counts line the block is not
    // read, and its first line is what the stream yields next.
    const Case cases[] = {
        {"charge line replaces the codes",
         Lines({v2000.c_str(), c.c_str(), n.c_str(), "  1  2  1", "M  CHG  1   1  -2", "M  END", "next"}),
         -2,
         0,
         12,
         14,
         "next"},
        {"two charge lines",
         Lines({v2000.c_str(),
                c.c_str(),
                n.c_str(),
                "  1  2  1",
                "M  CHG  1   1   4",
                "M  CHG  1   2  -1",
                "M  END",
                "next"}),
         4,
         -1,
         12,
         14,
         "next"},
        {"mass line",
         Lines({v2000.c_str(), c.c_str(), n.c_str(), "  1  2  1", "M  ISO  2   1  13   2  15", "M  END", "next"}),
         0,
         1,
         13,
         15,
         "next"},
        {"other lines passed over",
         Lines({v2000.c_str(),
                c.c_str(),
                n.c_str(),
                "  1  2  1",
                "A    1",
                "M  ISO  1   2  15",
                "M  RAD  1   1   2",
                "M  END",
                "next"}),
         0,
         1,
         12,
         15,
         "next"},
        {"no M  END: read to the end",
         Lines({v2000.c_str(), c.c_str(), n.c_str(), "  1  2  1", "M  CHG  1   2   1"}),
         0,
         1,
         12,
         14,
         ""},
        {"no version: nothing after the bonds",
         Lines({"  2  1", c.c_str(), n.c_str(), "  1  2  1", "M  CHG  1   1  -2", "M  END"}),
         0,
         1,
         12,
         14,
         "M  CHG  1   1  -2"},
        {"charges beyond the format's -15..15 held at its ends",
         Lines({v2000.c_str(), c.c_str(), n.c_str(), "  1  2  1", "M  CHG  2   1  41   2 -16", "M  END", "next"}),
         15,
         -15,
         12,
         14,
         "next"},
        {"atom numbers outside the table",
         Lines({v2000.c_str(),
                c.c_str(),
                n.c_str(),
                "  1  2  1",
                "M  CHG  2   9   1   2  -3",
                "M  ISO  1   0  20",
                "M  END",
                "next"}),
         0,
         -3,
         12,
         14,
         "next"},
    };
    for (const Case& k : cases) {
        TCTab t;
        TMemoryStream s;
        FillStream(s, k.Text);
        EXPECT_TRUE(t.ReadFromMDLCTabStream(s)) << k.What;
        EXPECT_EQ(t.GetCharge(1), k.Charge1) << k.What;
        EXPECT_EQ(t.GetCharge(2), k.Charge2) << k.What;
        EXPECT_EQ(t.GetAtWeight(1), k.Mass1) << k.What;
        EXPECT_EQ(t.GetAtWeight(2), k.Mass2) << k.What;
        bool end = false;
        // Reads on from where the table reader stopped, which shows that "M  END" was consumed and
        // nothing behind it.
        EXPECT_EQ(ReadLnStream(s, end, 0), k.Rest) << k.What;
    }
}

TEST_F(CTabFiles, ChargesAndMassesBeyondTheColumnsRoundTrip)
{
    // +5 has no charge code, 13C fits the mass difference, 130 for carbon does not.
    TCTab t;
    ASSERT_TRUE(t.AddAtom(Atom(6, 13, 5, 0, 0, 0)));
    ASSERT_TRUE(t.AddAtom(Atom(6, 130, -4, 800, 0, 0)));
    ASSERT_TRUE(t.AddAtom(Atom(7, 14, 1, 400, 600, 0)));  // spans 800 by 600: scaled by 1
    ASSERT_TRUE(t.MakeConnection(1, 2, 1));
    TMemoryStream s;
    t.WriteToMDLMolStream(s, "", "", 0, "", GoldenTime());
    s.SetPosition(0);
    TCTab u;
    ASSERT_TRUE(u.ReadFromMDLMolStream(s));
    EXPECT_EQ(u.CompareWith(t), 0);
    // Ending at the size of the stream shows that the closing "M  END" line was read too, not left
    // for the next read.
    EXPECT_EQ(s.Position(), s.Size());
}

TEST_F(CTabFiles, SDDataHeaderForms)
{
    struct Case {
        const char* Header;
        const char* Key;  // the property stored; empty when none
    };
    // The line must begin with ">", blanks aside, and the key is what stands between "<" and the
    // next ">". Text before or after the brackets is ignored and case does not matter, but the key
    // must match as a whole, so MELTPX stores nothing. An unknown or ill-formed header does not
    // make the read fail.
    const Case cases[] = {
        {"> <MELTP>", "MELTP"},
        {">  <MELTP>", "MELTP"},
        {">  <MELTP>  (1) ", "MELTP"},
        {"> 25 <MELTP>", "MELTP"},
        {"> DT12 <MELTP>", "MELTP"},
        {"> 25 <MELTP> (3)", "MELTP"},
        {"  > <meltp>  ", "MELTP"},
        {"><BOILP>", "BOILP"},
        {"> <MELT P>", ""},
        {"> <MELTPX>", ""},
        {"<MELTP>", ""},
        {"> MELTP", ""},
        {"> <MELTP", ""},
    };
    for (const Case& k : cases) {
        TextFile f;
        OpenText(f,
                 Lines({"m",
                        "",
                        "",
                        "  1  0  0  0  0  0  0  0  0  0999 V2000",
                        "    0.0000    0.0000    0.0000 C   0  0  0",
                        "M  END",
                        k.Header,
                        "12.5",
                        "",
                        "$$$$"}));
        TCTab t;
        TPropList props;
        ASSERT_TRUE(t.ReadFromMDLSDFile(f, props)) << k.Header;
        EXPECT_EQ(props[0].Name, k.Key) << k.Header;
        // With no property stored there is no value to compare; only the empty name of the first
        // slot counts.
        if (*k.Key) {
            EXPECT_EQ(props[0].Value, 12.5) << k.Header;
        }
        f.Close();
    }
    // These records have neither V2000 nor "M  END", so the data header follows the atom line
    // directly. The check digit of 64-17-5 is right, and the number is kept as 64175.
    for (const char* header : {">  <CAS_RN>  (1)", "> 7 <CASREGNR>", "> DT3 <cas_rn>"}) {
        TextFile f;
        OpenText(
            f, Lines({"m", "", "", "  1  0", "    0.0000    0.0000    0.0000 C   0  0  0", header, "64-17-5", "$$$$"}));
        TCTab t;
        TPropList props;
        ASSERT_TRUE(t.ReadFromMDLSDFile(f, props)) << header;
        EXPECT_EQ(t.CASNr, 64175) << header;
        f.Close();
    }
}

TEST_F(CTabFiles, ContabAndCtabgBondRules)
{
    // Twelve carbons, atom 1 listing eleven of them.
    std::string eleven = "/CONTAB 24 12\n 1 6 12 0 0 0 0 0\n 11 2 3 4 5 6 7 8 9 10 11 12 1 1 1 1 1 1 1 1 1 1 1\n";
    // Atoms 2 to 12 each name atom 1 as their one neighbour, with a single bond. Atom 12 thus asks
    // for the bond from its own side as well, and must still not get it, because atom 1 is full.
    for (int k = 2; k <= 12; ++k)
        eleven += " " + std::to_string(k) + " 6 12 0 0 0 0 0\n 1 1 1\n";
    struct Case {
        const char* What;
        std::string Text;
        bool CTABG, Result;
        std::string Bonds;
    };
    // A bond listed by one atom only is entered on both sides. Types that are not accepted become
    // single bonds and make the result false, as in the MDL reader, while a neighbour that never
    // came is dropped with the result still true. In the CTABG rows eight neighbour numbers are
    // followed by eight bond types, with 0 in unused places, so neighbour 2 pairs with type 7.
    const Case cases[] = {
        {"type 5", "/CONTAB 4 2\n 1 6 12 0 0 0 0 0\n 1 2 5\n 2 8 16 0 0 1 0 0\n 1 1 5\n", false, false, "1-2-1"},
        {"type 0", "/CONTAB 4 2\n 1 6 12 0 0 0 0 0\n 1 2 0\n 2 8 16 0 0 1 0 0\n 1 1 0\n", false, false, "1-2-1"},
        {"listed on one side", "/CONTAB 4 2\n 1 6 12 0 0 0 0 0\n 1 2 2\n 2 8 16 0 0 1 0 0\n 0\n", false, true, "1-2-2"},
        {"to an atom that never came",
         "/CONTAB 4 2\n 1 6 12 0 0 0 0 0\n 2 2 9 1 1\n 2 8 16 0 0 1 0 0\n 1 1 1\n",
         false,
         true,
         "1-2-1"},
        {"CTABG type 7",
         "/XCTABG 2 2\n 6 12 0 0 0 0 2 0 0 0 0 0 0 0 7 0 0 0 0 0 0 0\n 8 16 0 0 1 0 1 0 0 0 0 0 0 0 7 0 0 0 0 0 0 0\n",
         true,
         false,
         "1-2-1"},
        {"CTABG plain",
         "/XCTABG 2 2\n 6 12 0 0 0 0 2 0 0 0 0 0 0 0 2 0 0 0 0 0 0 0\n 8 16 0 0 1 0 1 0 0 0 0 0 0 0 2 0 0 0 0 0 0 0\n",
         true,
         true,
         "1-2-2"},
    };
    for (const Case& k : cases) {
        TextFile f;
        OpenText(f, k.Text);
        TCTab t;
        EXPECT_EQ(k.CTABG ? t.ReadFromClearTextFileCTABG(f) : t.ReadFromClearTextFile(f), k.Result) << k.What;
        EXPECT_EQ(t.NAtoms(), 2) << k.What;
        EXPECT_EQ(BondList(t), k.Bonds) << k.What;
        f.Close();
    }
    // The eleventh neighbour is left off both sides.
    TextFile f;
    OpenText(f, eleven);
    TCTab t;
    EXPECT_FALSE(t.ReadFromClearTextFile(f));
    ASSERT_EQ(t.NAtoms(), 12);
    EXPECT_EQ(t.GetNBonds(1), MaxConn);
    EXPECT_EQ(t.CheckConnect(1, 12), 0);
    EXPECT_EQ(t.CheckConnect(12, 1), 0);
    EXPECT_EQ(t.GetNBonds(12), 0);
    EXPECT_EQ(t.CheckConnect(11, 1), 1);
}

// Our molfiles, handed unchanged to RDKit's default (strict) reader and to Open Babel, give
// the canonical SMILES of the molecules they came from. Needs Debian's python3-rdkit and
// openbabel (tools/install-deps --chem).
TEST_F(CTabFiles, ToolsReadOurMolfilesStrictly)
{
    const char* python = "/usr/bin/python3";  // the interpreter python3-rdkit installs for
    const std::string probe = std::string(python) + " -c 'import rdkit' 2>/dev/null && obabel -V >/dev/null 2>&1";
    // Both tools must answer, or the test is skipped and not failed; the output of the probe is
    // thrown away.
    if (std::system(probe.c_str()) != 0) GTEST_SKIP() << "python3-rdkit or openbabel is not installed";

    TextFile out;
    OpenOut(out, "ours.mol");
    TCTab t;
    TPropList props;
    for (const char* sdf : {"rdkit_set.sdf", "rdkit_ions.sdf"}) {
        TextFile f;
        f.Assign(kData + sdf);
        f.Reset();
        while (!f.Eof()) {
            ASSERT_TRUE(t.ReadFromMDLSDFile(f, props));
            t.WriteToMDLMolFile(out, "", "Orvikon", 0, "");
        }
    }
    // Closing comes before the command, since the script opens the same file and must find all of
    // its molecules there.
    out.Close();
    const std::string command = std::string(python) + " " + kData + "make_fixtures.py --strict " + Path("ours.mol") +
                                " > " + Path("smiles.txt") + " 2>&1";
    // The script's error output goes into the same file as its results, so a failed run shows its
    // reason in the assertion message.
    ASSERT_EQ(std::system(command.c_str()), 0) << orv::test::FileBytes(Path("smiles.txt"));
    std::ifstream got(Path("smiles.txt"));
    std::string line;
    int n = 0;
    // Each output line holds the SMILES from RDKit and the one from Open Babel, and both must
    // equal the canonical one. The total of 17 is the 8 molecules of the first SD file and the 9
    // of the second; the last check makes sure no further line came out.
    for (const std::string& want : FixtureLines("canonical.txt")) {
        ASSERT_TRUE(std::getline(got, line)) << want;
        EXPECT_EQ(line, want + " " + want) << "RDKit, then Open Babel";
        ++n;
    }
    EXPECT_EQ(n, 17);
    EXPECT_FALSE(std::getline(got, line)) << line;
}

}  // namespace
}  // namespace orv
