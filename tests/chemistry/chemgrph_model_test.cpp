// The structure display without pixels: defaults per edition, the repaint rule of the
// setters, the display word, label texts, the shortening of bond ends and the bond lines of
// a drawing pass on a recording canvas, all worked out by hand.
#include "orvikon/editions/vcl/chemgrph.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "orvikon/editions/clx/qchemgrph.h"
#include "orvikon/rtl/stream.h"
#include "orvikon/rtl/textfile.h"

#include "tests/qt_testutil.h"
#include "tests/recording_testutil.h"
#include "tests/tempdir_testutil.h"

namespace orv {
namespace {

// Counts the paints of either edition's display.
template <class Display>
class TCounted : public Display {
public:
    using Display::Display;
    int Paints = 0;

protected:
    void Paint() override
    {
        ++Paints;
        Display::Paint();
    }
};

struct TEditionCase {
    const char* Name;
    TEdition Edition;
    std::unique_ptr<TCustomChemGraph> (*Make)();
    TColor DefaultColorBkg;
};

template <class Display>
std::unique_ptr<TCustomChemGraph> MakeCounted()
{
    EnsureApplication();
    return std::make_unique<TCounted<Display>>(nullptr);
}

int PaintsOf(const TCustomChemGraph& G)
{
    if (const auto* v = dynamic_cast<const TCounted<vcl::TChemGraph>*>(&G)) return v->Paints;
    return dynamic_cast<const TCounted<clx::TChemGraph>&>(G).Paints;
}

const TEditionCase EditionCases[] = {
    {"Vcl", edVcl, &MakeCounted<vcl::TChemGraph>, TColor(0x8000000F)},
    {"Clx", edClx, &MakeCounted<clx::TChemGraph>, TColor(-2)},
};

// Adds an atom of element Z at (X, Y).
void Add(TCTab& T, uint8_t Z, float X, float Y, int8_t Charge = 0)
{
    CTElem e;
    e.AtNum = Z;
    e.Charge = Charge;
    e.Coords[1] = X;
    e.Coords[2] = Y;
    ASSERT_TRUE(T.AddAtom(e));
}

void Bond(TCTab& T, int32_t A, int32_t B, uint8_t Type)
{
    ASSERT_TRUE(T.MakeConnection(A, B, Type));
}

class ChemGraphModel : public testing::TestWithParam<TEditionCase> {};

TEST_P(ChemGraphModel, NewDisplayHoldsAnEmptyTable)
{
    std::unique_ptr<TCustomChemGraph> g = GetParam().Make();
    EXPECT_EQ(g->Width(), 300);
    EXPECT_EQ(g->Height(), 200);
    EXPECT_EQ(g->ColorBkg(), GetParam().DefaultColorBkg);
    EXPECT_EQ(g->ColorStructure(), TColor(0x80));
    EXPECT_EQ(g->ColorScheme(), csBWG);
    EXPECT_EQ(g->DisplayMode(), dmSkeleton);
    EXPECT_EQ(g->FrameStyle(), fsRaised);
    EXPECT_EQ(g->MaxBondLeng(), 30);
    EXPECT_EQ(g->DrawScale(), 1.0);
    EXPECT_EQ(g->DrawOffsetX(), 0.0);
    EXPECT_EQ(g->DrawOffsetY(), 0.0);
    EXPECT_FALSE(g->SuppressPaint());
    EXPECT_FALSE(g->DrawAsIs());
    EXPECT_EQ(g->ClipBoundary(diLeft), 0);
    EXPECT_EQ(g->ClipBoundary(diTop), 0);
    EXPECT_EQ(g->ClipBoundary(diRight), 800);
    EXPECT_EQ(g->ClipBoundary(diBottom), 600);
    EXPECT_EQ(g->Structure().NAtoms(), 0);
    EXPECT_FALSE(g->OnMoveOverStruct);
    EXPECT_EQ(g->ClassInfo().Edition(), GetParam().Edition);
    EXPECT_EQ(g->ClassInfo().Name(), "TChemGraph");
}

struct TSetterRow {
    const char* What;
    void (*Call)(TCustomChemGraph&);
    int Paints;
};

const TSetterRow SetterRows[] = {
    {"ColorBkg", [](TCustomChemGraph& g) { g.SetColorBkg(clRed); }, 1},
    {"ColorStructure", [](TCustomChemGraph& g) { g.SetColorStructure(clBlue); }, 1},
    {"ColorStructure same", [](TCustomChemGraph& g) { g.SetColorStructure(0x80); }, 0},
    {"ColorScheme", [](TCustomChemGraph& g) { g.SetColorScheme(csSystem); }, 1},
    {"ColorScheme same", [](TCustomChemGraph& g) { g.SetColorScheme(csBWG); }, 0},
    {"DisplayMode", [](TCustomChemGraph& g) { g.SetDisplayMode(dmNumbers); }, 1},
    {"FrameStyle", [](TCustomChemGraph& g) { g.SetFrameStyle(fsSimple); }, 1},
    {"FrameStyle same", [](TCustomChemGraph& g) { g.SetFrameStyle(fsRaised); }, 0},
    {"MaxBondLeng", [](TCustomChemGraph& g) { g.SetMaxBondLeng(0); }, 1},
    {"DrawAsIs", [](TCustomChemGraph& g) { g.SetDrawAsIs(true); }, 1},
    {"SuppressPaint on", [](TCustomChemGraph& g) { g.SetSuppressPaint(true); }, 0},
    {"ClipBoundary", [](TCustomChemGraph& g) { g.SetClipBoundary(diRight, 10); }, 0},
    // Adding an atom does not fire; a setter of the table does.
    {"adding an atom", [](TCustomChemGraph& g) { Add(g.Structure(), 6, 0, 0); }, 0},
    {"a table change",
     [](TCustomChemGraph& g) {
         Add(g.Structure(), 6, 0, 0);
         g.Structure().SetCoords(1, 1, 5);
     },
     1},
    // The record written back fires, then the setter paints once more.
    {"SetAtColor",
     [](TCustomChemGraph& g) {
         Add(g.Structure(), 6, 0, 0);
         g.SetAtColor(1, clRed);
     },
     2},
    {"SetAtColor out of range", [](TCustomChemGraph& g) { g.SetAtColor(1, clRed); }, 0},
    {"SetVisAttrib",
     [](TCustomChemGraph& g) {
         Add(g.Structure(), 6, 0, 0);
         g.SetVisAttrib(1, 2);
     },
     2},
    {"edits under SuppressPaint",
     [](TCustomChemGraph& g) {
         g.SetSuppressPaint(true);
         Add(g.Structure(), 6, 0, 0);
         Add(g.Structure(), 8, 10, 0);
         g.SetSuppressPaint(false);
     },
     1},
};

TEST_P(ChemGraphModel, SettersRepaintOnAChange)
{
    for (const TSetterRow& row : SetterRows) {
        std::unique_ptr<TCustomChemGraph> g = GetParam().Make();
        const int before = PaintsOf(*g);
        row.Call(*g);
        EXPECT_EQ(PaintsOf(*g) - before, row.Paints) << row.What;
    }
}

TEST_P(ChemGraphModel, DisplayWordKeepsColourAndAttributesApart)
{
    std::unique_ptr<TCustomChemGraph> g = GetParam().Make();
    Add(g->Structure(), 6, 0, 0);
    EXPECT_EQ(g->AtColor(1), 0);
    EXPECT_EQ(g->VisAttrib(1), 0);
    g->SetVisAttrib(1, 13);  // 13 = 8 + 5: bold and italic
    EXPECT_EQ(g->VisAttrib(1), 5);
    EXPECT_EQ(g->Structure().GetAtomEntries(1).DispInfo, 0x80000000u | 0x50000000u);
    // A system colour $8000000F keeps its low 26 bits; the attributes stay, bit 31 goes.
    g->SetAtColor(1, TColor(0x8000000F));
    EXPECT_EQ(g->AtColor(1), 0x0F);
    EXPECT_EQ(g->Structure().GetAtomEntries(1).DispInfo, 0x5000000Fu);
    g->SetAtColor(1, TColor(0x00FF8040));
    EXPECT_EQ(g->AtColor(1), 0xFF8040);
    g->SetVisAttrib(1, 2);
    EXPECT_EQ(g->Structure().GetAtomEntries(1).DispInfo, 0x20FF8040u);
    for (int32_t outside : {0, 2, -1}) {
        g->SetAtColor(outside, clRed);
        g->SetVisAttrib(outside, 1);
        EXPECT_EQ(g->AtColor(outside), 0) << outside;
        EXPECT_EQ(g->VisAttrib(outside), 0) << outside;
    }
}

INSTANTIATE_TEST_SUITE_P(, ChemGraphModel, testing::ValuesIn(EditionCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---- Labels -------------------------------------------------------------------------------

struct TLabelRow {
    const char* What;
    uint8_t Z;
    int8_t Charge;
    std::vector<uint8_t> Bonds;  // types of bonds to carbon neighbours
    const char* Label;
};

// The suffix follows key = 10 x charge + bond-order sum (an aromatic bond counts 4).
const TLabelRow LabelRows[] = {
    {"isolated nitrogen", 7, 0, {}, "NH3"},
    {"amine", 7, 0, {1}, "NH2"},
    {"imine", 7, 0, {2}, "NH"},
    {"nitrile", 7, 0, {3}, "N"},
    {"pyridine nitrogen", 7, 0, {4, 4}, "N"},
    {"ammonium", 7, 1, {}, "NH4+"},
    {"primary ammonium", 7, 1, {1}, "NH3+"},
    {"quaternary ammonium", 7, 1, {1, 1, 1, 1}, "N+"},
    {"amide anion", 7, -1, {1}, "NH-"},
    {"phosphine", 15, 0, {1, 1}, "PH"},
    {"isolated oxygen", 8, 0, {}, "O"},
    {"hydroxyl", 8, 0, {1}, "OH"},
    {"carbonyl", 8, 0, {2}, "O"},
    {"ether", 8, 0, {1, 1}, "O"},
    {"alkoxide", 8, -1, {1}, "O-"},
    {"oxonium", 8, 1, {1}, "OH2+"},
    {"thiol", 16, 0, {1}, "SH"},
    {"carbocation", 6, 1, {1}, "C+"},
    {"carbanion", 6, -1, {}, "C-"},
    {"doubly charged carbon", 6, 2, {}, "C2+"},
    {"titanium(IV)", 22, 4, {}, "Ti4+"},
    {"sulfide", 16, -2, {}, "S"},  // key -20: no suffix in the table of N, P, O and S
    {"chloride", 17, -1, {}, "Cl-"},
    {"chlorine", 17, 0, {1}, "Cl"},
};

TEST(ChemGraphLabels, SymbolsCarryHydrogensAndCharge)
{
    for (const TLabelRow& row : LabelRows) {
        vcl::TChemGraph g(nullptr);
        Add(g.Structure(), row.Z, 0, 0, row.Charge);
        for (uint8_t type : row.Bonds) {
            Add(g.Structure(), 6, 10, 0);
            Bond(g.Structure(), 1, g.Structure().NAtoms(), type);
        }
        std::string text;
        EXPECT_EQ(g.ConstructElemSymb(1, text), static_cast<int32_t>(std::string(row.Label).size())) << row.What;
        EXPECT_EQ(text, row.Label) << row.What;
    }
}

// ---- Bond ends ----------------------------------------------------------------------------

struct TClipRow {
    const char* What;
    TPoint P1, P2;
    int32_t W1, H1, W2, H2;
    TPoint Q1, Q2;
};

const TClipRow ClipRows[] = {
    {"horizontal", {0, 0}, {100, 0}, 16, 8, 0, 0, {16, 0}, {100, 0}},
    {"horizontal leftward", {100, 5}, {0, 5}, 16, 8, 4, 8, {84, 5}, {4, 5}},
    {"vertical upward", {10, 50}, {10, 0}, 16, 8, 16, 6, {10, 42}, {10, 6}},
    {"no boxes", {0, 0}, {40, 30}, 0, 0, 0, 0, {0, 0}, {40, 30}},
    // |40 x 8| < |30 x 16|: out through the bottom, y 8, x = round(8 x 40 / 30) = 11.
    {"steep start", {0, 0}, {40, 30}, 16, 8, 0, 0, {11, 8}, {40, 30}},
    // x = 8 x 3 / 16 = 1.5 and 8 x 5 / 16 = 2.5: halves go to the even neighbour.
    {"half up", {0, 0}, {3, 16}, 8, 8, 0, 0, {2, 8}, {3, 16}},
    {"half down", {0, 0}, {5, 16}, 8, 8, 0, 0, {2, 8}, {5, 16}},
    // Both ends through the sides: P1 x 8, y round(8 x 20 / 60) = 3; then P2 on the line
    // from (8, 3): x 52, y round(20 - 8 x 17 / 52) = round(17.38) = 17.
    {"both sides", {0, 0}, {60, 20}, 8, 8, 8, 8, {8, 3}, {52, 17}},
    {"both sides reversed", {60, 20}, {0, 0}, 8, 8, 8, 8, {52, 17}, {8, 3}},
    // Crossing ends stay as they are moved.
    {"boxes larger than the bond", {0, 0}, {10, 0}, 8, 8, 8, 8, {8, 0}, {2, 0}},
};

TEST(ChemGraphBonds, EndsStopAtTheLabelBoxes)
{
    for (const TClipRow& row : ClipRows) {
        TPoint a = row.P1, b = row.P2;
        ClipBondToLabels(a, b, row.W1, row.H1, row.W2, row.H2);
        EXPECT_EQ(a, row.Q1) << row.What;
        EXPECT_EQ(b, row.Q2) << row.What;
    }
}

// A pass at scale 1 on a recording canvas: its cells are 6 x 13 pixels; a 10-point font
// gives label boxes of half height 10 div 2 + 1 = 6 and half width 6 per character.
std::vector<orvtest::TCanvasCall> Lines(const orvtest::TRecordingCanvas& C)
{
    std::vector<orvtest::TCanvasCall> out;
    for (const orvtest::TCanvasCall& c : C.Calls)
        if (c.Name == "MoveTo" || c.Name == "LineTo") out.push_back(c);
    return out;
}

std::vector<std::string> Briefs(const std::vector<orvtest::TCanvasCall>& Calls)
{
    std::vector<std::string> out;
    for (const orvtest::TCanvasCall& c : Calls)
        out.push_back(c.Brief());
    return out;
}

TEST(ChemGraphBonds, DoubleAndSingleBondsOfAHydroxyl)
{
    vcl::TChemGraph g(nullptr);
    TCTab& t = g.Structure();
    Add(t, 6, 20, 50);
    Add(t, 6, 100, 50);
    Add(t, 8, 100, 10);
    Bond(t, 1, 2, 2);
    Bond(t, 2, 3, 1);
    orvtest::TRecordingCanvas c;
    c.Font().SetSize(10);
    g.DrawMolRaw(dmHeteroOnly, 1.0, 0.0, 0.0, false, c);
    // The horizontal double bond: normal (0, round(-1.65)) = (0, -2). The vertical bond
    // ends 6 pixels short of the "OH" label at (100, 10); the label's cell is 12 x 13, so
    // it starts at (100 - 6, 10 - 6).
    EXPECT_EQ(Briefs(Lines(c)),
              (std::vector<std::string>{
                  "MoveTo 20 48", "LineTo 100 48", "MoveTo 20 52", "LineTo 100 52", "MoveTo 100 50", "LineTo 100 16"}));
    const auto texts = c.CallsNamed("TextOut");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Brief(), "TextOut 94 4 'OH'");
    EXPECT_EQ(texts[0].FontColor, TColor(0x80));
    EXPECT_EQ(texts[0].BrushStyle, bsClear);
    for (const auto& l : c.CallsNamed("LineTo"))
        EXPECT_EQ(l.PenColor, TColor(0x80));
    EXPECT_EQ(g.DrawScale(), 1.0);
}

TEST(ChemGraphBonds, TripleAndAromaticBondsOfANitrile)
{
    vcl::TChemGraph g(nullptr);
    TCTab& t = g.Structure();
    Add(t, 7, 0, 0);
    Add(t, 6, 40, 30);
    Add(t, 6, 100, 30);
    Bond(t, 1, 2, 3);
    Bond(t, 2, 3, 4);
    orvtest::TRecordingCanvas c;
    c.Font().SetSize(10);
    c.Pen().SetWidth(2);
    g.DrawMolRaw(dmHeteroOnly, 1.0, 0.0, 0.0, false, c);
    // The "N" box (6 x 6) at (0, 0): |40 x 6| >= |30 x 6|, out through the side: x 6,
    // y round(6 x 30 / 40) = round(4.5) = 4. From (6, 4) to (40, 30): dx 34, dy 26,
    // len 42.80; o = (round(3 x 26 / 42.80), round(-3 x 34 / 42.80)) = (2, -2).
    const auto lines = Lines(c);
    EXPECT_EQ(Briefs(lines),
              (std::vector<std::string>{"MoveTo 6 4",
                                        "LineTo 40 30",
                                        "MoveTo 8 2",
                                        "LineTo 42 28",
                                        "MoveTo 4 6",
                                        "LineTo 38 32",
                                        "MoveTo 40 30",
                                        "LineTo 100 30"}));
    for (size_t i = 1; i < 6; i += 2) {
        EXPECT_EQ(lines[i].PenStyle, psSolid);
        EXPECT_EQ(lines[i].PenWidth, 2);  // the caller's width
    }
    EXPECT_EQ(lines[7].PenStyle, psDash);
    EXPECT_EQ(lines[7].PenWidth, 1);
    EXPECT_EQ(c.Pen().Style(), psSolid);
    EXPECT_EQ(c.Pen().Width(), 1);
    const auto texts = c.CallsNamed("TextOut");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Brief(), "TextOut -3 -6 'N'");
}

TEST(ChemGraphBonds, SkeletonLabelsOnlyChargedAndLoneAtoms)
{
    vcl::TChemGraph g(nullptr);
    TCTab& t = g.Structure();
    Add(t, 7, 0, 0, 1);  // N+ with one bond: "NH3+"
    Add(t, 8, 60, 0);    // a hetero atom, unlabelled in this mode
    Add(t, 6, 0, 40);    // a lone carbon
    Bond(t, 1, 2, 1);
    orvtest::TRecordingCanvas c;
    c.Font().SetSize(10);
    const TColor pen = clGreen, brush = clYellow, font = clNavy;
    c.Pen().SetColor(pen);
    c.Brush().SetColor(brush);
    c.Brush().SetStyle(bsSolid);
    c.Font().SetColor(font);
    g.DrawMolRaw(dmSkeleton, 1.0, 0.0, 0.0, false, c);
    // The bond is drawn from the charged atom in hetero mode: shortened by 4 x 6 at the
    // "NH3+" end and by 2 x 6 at the "OH" end.
    EXPECT_EQ(Briefs(Lines(c)), (std::vector<std::string>{"MoveTo 24 0", "LineTo 48 0"}));
    EXPECT_EQ(Briefs(c.CallsNamed("TextOut")),
              (std::vector<std::string>{"TextOut -12 -6 'NH3+'", "TextOut -3 34 'C'"}));
    // The pass puts back what it changed.
    EXPECT_EQ(c.Pen().Color(), pen);
    EXPECT_EQ(c.Brush().Color(), brush);
    EXPECT_EQ(c.Brush().Style(), bsSolid);
    EXPECT_EQ(c.Font().Color(), font);
}

TEST(ChemGraphBonds, NumbersAndInverseLabels)
{
    vcl::TChemGraph g(nullptr);
    TCTab& t = g.Structure();
    Add(t, 6, 0, 0);
    Add(t, 6, 50, 0);
    Bond(t, 1, 2, 1);
    g.SetColorBkg(clWhite);
    g.SetAtColor(2, clRed);
    g.SetVisAttrib(2, 3);  // bold and inverse
    orvtest::TRecordingCanvas c;
    c.Font().SetSize(10);
    g.DrawMolRaw(dmNumbers, 2.0, 5.0, 7.0, false, c);
    // Atoms at (5, 7) and (105, 7); one character's box at each end.
    EXPECT_EQ(Briefs(Lines(c)), (std::vector<std::string>{"MoveTo 11 7", "LineTo 99 7"}));
    const auto texts = c.CallsNamed("TextOut");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].Brief(), "TextOut 2 1 '1'");
    EXPECT_EQ(texts[0].FontColor, TColor(0x80));
    EXPECT_EQ(texts[0].BrushStyle, bsClear);
    EXPECT_EQ(texts[1].Brief(), "TextOut 102 1 '2'");
    EXPECT_EQ(texts[1].FontColor, clWhite);
    EXPECT_EQ(texts[1].BrushColor, clRed);
    EXPECT_EQ(texts[1].BrushStyle, bsSolid);
    EXPECT_TRUE(texts[1].FontStyle.Contains(fsBold));
    EXPECT_EQ(g.DrawScale(), 2.0);
    EXPECT_EQ(g.DrawOffsetX(), 5.0);
    EXPECT_EQ(g.DrawOffsetY(), 7.0);
}

TEST(ChemGraphBonds, ClippingClampsEndsAndDropsLabelsNearTheEdge)
{
    vcl::TChemGraph g(nullptr);
    TCTab& t = g.Structure();
    Add(t, 8, -50, 20);
    Add(t, 8, 150, 60);
    Bond(t, 1, 2, 1);
    g.SetClipBoundary(diRight, 100);
    g.SetClipBoundary(diBottom, 100);
    orvtest::TRecordingCanvas c;
    c.Font().SetSize(10);
    g.DrawMolRaw(dmHeteroOnly, 1.0, 0.0, 0.0, true, c);
    // Shortened by 12 at each "O" label (through the sides, y follows: 20 + 12 x 40 / 200
    // = 22.4), then each coordinate clamped into 4..96.
    EXPECT_EQ(Briefs(Lines(c)), (std::vector<std::string>{"MoveTo 4 22", "LineTo 96 58"}));
    EXPECT_TRUE(c.CallsNamed("TextOut").empty());
}

// ---- The table's readers notify the display -----------------------------------------------

TEST(ChemGraphTable, AMolfileReadRepaintsWithWhatWasRead)
{
    vcl::TChemGraph g(nullptr);
    std::vector<int32_t> seen;
    g.Structure().OnChange = [&](TObject*) { seen.push_back(g.Structure().NAtoms()); };
    TMemoryStream s;
    const std::string mol =
        "water\n\n\n  3  2  0  0  0  0  0  0  0  0999 V2000\n"
        "    0.0000    0.0000    0.0000 O   0  0\n"
        "    1.0000    0.0000    0.0000 H   0  0\n"
        "    0.0000    1.0000    0.0000 H   0  0\n"
        "  1  2  1  0\n  1  3  1  0\nM  END\n";
    s.WriteBuffer(mol.data(), static_cast<int64_t>(mol.size()));
    s.SetPosition(0);
    ASSERT_TRUE(g.Structure().ReadFromMDLMolStream(s));
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), 3);
}

// What each paint of a display found in its table: atoms and bond ends.
class TPaintLog : public vcl::TChemGraph {
public:
    using vcl::TChemGraph::TChemGraph;
    std::vector<std::pair<int32_t, int32_t>> Seen;

protected:
    void Paint() override
    {
        int32_t ends = 0;
        for (int32_t i = 1; i <= Structure().NAtoms(); ++i)
            ends += Structure().GetNBonds(i);
        Seen.emplace_back(Structure().NAtoms(), ends);
        vcl::TChemGraph::Paint();
    }
};

class ChemGraphReaders : public orv::test::TempDirTest {
protected:
    ChemGraphReaders() : TempDirTest("orv_chemgrph_readers_") {}
    void Open(TextFile& F, const std::string& Bytes)
    {
        Put("in.txt", Bytes);
        F.Assign(Path("in.txt"));
        F.Reset();
    }
};

// Every reader of a file form ends with a change the display sees: its last paint shows
// the three atoms and two bonds that were read.
TEST_F(ChemGraphReaders, EachReaderEndsWithAPictureOfWhatWasRead)
{
    const std::string ctab =
        "  3  2  0  0  0  0  0  0  0  0999 V2000\n"
        "    0.0000    0.0000    0.0000 O   0  0\n"
        "    1.0000    0.0000    0.0000 H   0  0\n"
        "    0.0000    1.0000    0.0000 H   0  0\n"
        "  1  2  1  0\n  1  3  1  0\nM  END\n";
    const std::string mol = "water\n\n\n" + ctab;
    TCTab water;
    {
        TMemoryStream s;
        s.WriteBuffer(mol.data(), static_cast<int64_t>(mol.size()));
        s.SetPosition(0);
        ASSERT_TRUE(water.ReadFromMDLMolStream(s));
    }
    TextFile out;
    out.Assign(Path("contab.txt"));
    out.Rewrite();
    water.WriteToClearTextFile(out);
    out.Close();
    const std::string contab = orv::test::FileBytes(Path("contab.txt"));

    struct TRow {
        const char* What;
        std::string Bytes;
        bool (*Read)(TCTab&, TextFile&);
    };
    const TRow rows[] = {
        {"molfile", mol, [](TCTab& T, TextFile& F) { return T.ReadFromMDLMolFile(F); }},
        {"CTAB", ctab, [](TCTab& T, TextFile& F) { return T.ReadFromMDLCTabFile(F); }},
        {"SD record",
         mol + "> <MELTP>\n0.0\n\n$$$$\n",
         [](TCTab& T, TextFile& F) {
             TPropList props;
             return T.ReadFromMDLSDFile(F, props);
         }},
        {"CONTAB", contab, [](TCTab& T, TextFile& F) { return T.ReadFromClearTextFile(F); }},
    };
    for (const TRow& r : rows) {
        TPaintLog g(nullptr);
        TextFile f;
        Open(f, r.Bytes);
        ASSERT_TRUE(r.Read(g.Structure(), f)) << r.What;
        f.Close();
        ASSERT_FALSE(g.Seen.empty()) << r.What;
        EXPECT_EQ(g.Seen.back(), (std::pair<int32_t, int32_t>{3, 4})) << r.What;
    }
}

}  // namespace
}  // namespace orv
