// Formula texts, their parts, their written forms, weights and comparison, and the formula
// search against a brute force in Python (tests/data/molform/formula_search.py).
#include "orvikon/chemistry/cform.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace orv {
namespace {

struct TPart {
    int32_t Z, Mass, Count;
};

TFormulaRec Formula(std::initializer_list<TPart> Parts)
{
    TFormulaRec f;
    for (const TPart& p : Parts) {
        ++f.NumAtoms;
        f.AtNum[f.NumAtoms] = static_cast<uint8_t>(p.Z);
        f.AtWgt[f.NumAtoms] = static_cast<uint8_t>(p.Mass);
        f.AtCnt[f.NumAtoms] = static_cast<uint8_t>(p.Count);
    }
    return f;
}

std::vector<TPart> PartsOf(const TFormulaRec& f)
{
    std::vector<TPart> parts;
    for (int32_t i = 1; i <= f.NumAtoms; ++i)
        parts.push_back({f.AtNum[i], f.AtWgt[i], f.AtCnt[i]});
    return parts;
}

bool operator==(const TPart& a, const TPart& b)
{
    return a.Z == b.Z && a.Mass == b.Mass && a.Count == b.Count;
}

void PrintTo(const TPart& p, std::ostream* os)
{
    *os << "(" << p.Z << ", " << p.Mass << ", " << p.Count << ")";
}

// Average weights of the 1960s element table, by hand: H 1.00797, C 12.01115, N 14.0067,
// O 15.9994, Na 22.9898, Cl 35.453, Co 58.9332, Ho 164.93; nobelium and technetium have none.
struct TTextRow {
    const char* Text;
    std::vector<TPart> Parts;
    const char* Mode1;
    const char* Mode0;
    int32_t Nominal;
    double Average;
};

const TTextRow TextRows[] = {
    {"H2O", {{1, 1, 2}, {8, 16, 1}}, "1H2 16O ", "H2 O ", 18, 18.01534},
    {"C1H4", {{6, 12, 1}, {1, 1, 4}}, "12C1 1H4 ", "C H4 ", 16, 16.04303},
    {"C H4", {{6, 12, 1}, {1, 1, 4}}, "12C1 1H4 ", "C H4 ", 16, 16.04303},
    {"c1h4", {{6, 12, 1}, {1, 1, 4}}, "12C1 1H4 ", "C H4 ", 16, 16.04303},
    // Adjacent letters are one symbol.
    {"CH4", {}, "", "", 0, 0.0},
    {"ch4", {}, "", "", 0, 0.0},
    {"NaCl", {}, "", "", 0, 0.0},
    {"CO", {{27, 59, 1}}, "59Co ", "Co ", 59, 58.9332},
    {"NO", {{102, 255, 1}}, "255No ", "No ", 255, 0.0},
    {"HO", {{67, 165, 1}}, "165Ho ", "Ho ", 165, 164.93},
    {"Cl2", {{17, 35, 2}}, "35Cl2 ", "Cl2 ", 70, 70.906},
    {"Na1Cl1", {{11, 23, 1}, {17, 35, 1}}, "23Na1 35Cl ", "Na Cl ", 58, 58.4428},
    {"Na Cl", {{11, 23, 1}, {17, 35, 1}}, "23Na1 35Cl ", "Na Cl ", 58, 58.4428},
    // Isotopes: the mass number before the symbol; D is hydrogen 2.
    {"13C2", {{6, 13, 2}}, "13C2 ", "C2 ", 26, 24.0223},
    {"14C", {{6, 14, 1}}, "14C ", "C ", 14, 12.01115},
    {"2H", {{1, 2, 1}}, "2D ", "D ", 2, 1.00797},
    {"D", {{1, 2, 1}}, "2D ", "D ", 2, 1.00797},
    {"D2O", {{1, 2, 2}, {8, 16, 1}}, "2D2 16O ", "D2 O ", 20, 18.01534},
    {"235U", {{92, 235, 1}}, "235U ", "U ", 235, 238.03},
    {"U235", {{92, 238, 235}}, "238U235 ", "U235 ", 238 * 235, 238.03 * 235},
    {"C1 13C1", {{6, 12, 1}, {6, 13, 1}}, "12C1 13C ", "C C ", 25, 24.0223},
    // Separators and ignored characters.
    {"C 6 H6", {{6, 12, 6}, {1, 1, 6}}, "12C6 1H6 ", "C6 H6 ", 78, 78.11472},
    {"C6H12 O6", {{6, 12, 6}, {1, 1, 12}, {8, 16, 6}}, "12C6 1H12 16O6 ", "C6 H12 O6 ", 180, 180.15894},
    {" ,.(C1)", {{6, 12, 1}}, "12C ", "C ", 12, 12.01115},
    {"[13]C[2]\t-H+4", {{6, 13, 2}, {1, 1, 4}}, "13C2 1H4 ", "C2 H4 ", 30, 28.05418},
    {"C0", {{6, 12, 1}}, "12C ", "C ", 12, 12.01115},
    {"0C", {{6, 12, 1}}, "12C ", "C ", 12, 12.01115},
    {"Tc1", {{43, 97, 1}}, "97Tc ", "Tc ", 97, 0.0},
    // Written forms read back: a count above 1 ends its part at the blank, but where a
    // count of 1 is left out, the next mass number is read as the count.
    {"1H2 16O ", {{1, 1, 2}, {8, 16, 1}}, "1H2 16O ", "H2 O ", 18, 18.01534},
    {"12C6 1H12 16O6 ", {{6, 12, 6}, {1, 1, 12}, {8, 16, 6}}, "12C6 1H12 16O6 ", "C6 H12 O6 ", 180, 180.15894},
    {"23Na 35Cl ", {{11, 23, 35}, {17, 35, 1}}, "23Na35 35Cl ", "Na35 Cl ", 840, 35 * 22.9898 + 35.453},
    // The first unreadable part ends the formula.
    {"C6H12Xx4", {{6, 12, 6}, {1, 1, 12}}, "12C6 1H12 ", "C6 H12 ", 84, 84.16254},
    {"13 5C", {}, "", "", 0, 0.0},
    {"", {}, "", "", 0, 0.0},
    {"...", {}, "", "", 0, 0.0},
    {"Q1", {}, "", "", 0, 0.0},
    {"CLL2", {}, "", "", 0, 0.0},
    // Mass numbers and counts beyond a byte make the part unreadable; long digit runs
    // neither wrap nor overflow.
    {"C1H255", {{6, 12, 1}, {1, 1, 255}}, "12C1 1H255 ", "C H255 ", 267, 12.01115 + 255 * 1.00797},
    {"C1H256", {{6, 12, 1}}, "12C ", "C ", 12, 12.01115},
    {"255C1 256C1", {{6, 255, 1}}, "255C ", "C ", 255, 12.01115},
    {"C1 H99999999999999999999", {{6, 12, 1}}, "12C ", "C ", 12, 12.01115},
    {"O1 4294967308C1", {{8, 16, 1}}, "16O ", "O ", 16, 15.9994},
    {"\xff\x80 N2", {{7, 14, 2}}, "14N2 ", "N2 ", 28, 28.0134},
    // Fermium's, mendelevium's and lawrencium's nominal masses (257, 257, 256) exceed a
    // byte too: without a mass number of their own, those parts cannot be read.
    {"Fm1", {}, "", "", 0, 0.0},
    {"C1 Md1 H4", {{6, 12, 1}}, "12C ", "C ", 12, 12.01115},
    {"Lr", {}, "", "", 0, 0.0},
    {"250Fm1", {{100, 250, 1}}, "250Fm ", "Fm ", 250, 0.0},
    {"Es1", {{99, 254, 1}}, "254Es ", "Es ", 254, 0.0},
};

class FormulaTextTable : public testing::TestWithParam<TTextRow> {};

TEST_P(FormulaTextTable, PartsTextAndWeights)
{
    const TTextRow& row = GetParam();
    TFormulaRec f = Formula({{5, 11, 3}});  // something to be replaced
    f.ReadFromString(row.Text);
    EXPECT_EQ(PartsOf(f), row.Parts);
    EXPECT_EQ(f.AsString(1), row.Mode1);
    EXPECT_EQ(f.AsString(0), row.Mode0);
    EXPECT_EQ(f.AsString(7), row.Mode0);
    EXPECT_EQ(f.NominalMolWgt(), row.Nominal);
    EXPECT_NEAR(f.ChemMolWgt(), row.Average, 1e-9);
    TFormulaRec back;
    back.ReadFromString(f.AsString(1));
    EXPECT_EQ(PartsOf(back), row.Parts);
}

INSTANTIATE_TEST_SUITE_P(Texts, FormulaTextTable, testing::ValuesIn(TextRows));

TEST(FormulaText, WrittenFormReadsBackIntoTheSameParts)
{
    // After a symbol and a blank, digits are the count: a part of count 1 before another
    // part writes its 1, or the next part's mass number would become its count. The last
    // part needs none, so water stays "1H2 16O ".
    struct TRow {
        std::vector<TPart> Parts;
        const char* Mode1;
    };
    const TRow rows[] = {
        {{{1, 1, 2}, {8, 16, 1}}, "1H2 16O "},
        {{{6, 12, 1}, {8, 16, 2}}, "12C1 16O2 "},
        {{{11, 23, 1}, {17, 35, 1}}, "23Na1 35Cl "},
        {{{6, 12, 1}, {6, 13, 1}, {1, 2, 1}}, "12C1 13C1 2D "},
        {{{6, 12, 1}, {1, 1, 4}}, "12C1 1H4 "},
        {{{7, 14, 1}, {1, 1, 0}, {8, 16, 3}}, "14N1  16O3 "},
        {{{92, 235, 1}, {92, 238, 255}}, "235U1 238U255 "},
    };
    for (const TRow& r : rows) {
        TFormulaRec f;
        for (const TPart& p : r.Parts) {
            ++f.NumAtoms;
            f.AtNum[f.NumAtoms] = static_cast<uint8_t>(p.Z);
            f.AtWgt[f.NumAtoms] = static_cast<uint8_t>(p.Mass);
            f.AtCnt[f.NumAtoms] = static_cast<uint8_t>(p.Count);
        }
        EXPECT_EQ(f.AsString(1), r.Mode1);
        TFormulaRec back;
        back.ReadFromString(f.AsString(1));
        // A part of count 0 writes nothing and so is not read back.
        std::vector<TPart> kept;
        for (const TPart& p : r.Parts)
            if (p.Count > 0) kept.push_back(p);
        EXPECT_EQ(PartsOf(back), kept) << r.Mode1;
    }
}

TEST(FormulaText, StopsAfterTwentyParts)
{
    std::string text;
    for (int i = 1; i <= 25; ++i)
        text += "C" + std::to_string(i) + " ";
    TFormulaRec f;
    f.ReadFromString(text);
    ASSERT_EQ(f.NumAtoms, 20);
    EXPECT_EQ(f.AtCnt[20], 20);
    EXPECT_EQ(f.NominalMolWgt(), 12 * 210);  // 1 + ... + 20 carbons
}

TEST(FormulaText, ScannerPositions)
{
    struct TStep {
        bool Read;
        int32_t PosAfter;
        TPart Part;
    };
    struct TCase {
        const char* Text;
        std::vector<TStep> Steps;
    };
    // A part ending on a character leaves the position there; at the end of the text the
    // position is one past it and stays.
    const TCase cases[] = {
        {"C6H12 O6", {{true, 3, {6, 12, 6}}, {true, 6, {1, 1, 12}}, {true, 9, {8, 16, 6}}, {false, 9, {}}}},
        {"13 5C", {{false, 4, {}}}},
        {"Na Cl", {{true, 4, {11, 23, 1}}, {true, 6, {17, 35, 1}}, {false, 6, {}}}},
        {"", {{false, 1, {}}}},
    };
    for (const TCase& c : cases) {
        int32_t pos = 1;
        for (const TStep& s : c.Steps) {
            int32_t z = -1, mass = -1, count = -1;
            const bool read = ScanNextFormPart(c.Text, pos, z, mass, count);
            EXPECT_EQ(read, s.Read) << c.Text;
            EXPECT_EQ(pos, s.PosAfter) << c.Text;
            if (read && s.Read) {
                EXPECT_EQ((TPart{z, mass, count}), s.Part) << c.Text;
            }
        }
    }
    // A start in the middle reads from there.
    int32_t pos = 4, z = 0, mass = 0, count = 0;
    ASSERT_TRUE(ScanNextFormPart("C1 13C2", pos, z, mass, count));
    EXPECT_EQ((TPart{z, mass, count}), (TPart{6, 13, 2}));
}

TEST(FormulaText, ChemElemModes)
{
    struct TRow {
        int32_t Z, Mass, Count;
        uint8_t Mode;
        const char* Text;
    };
    const TRow rows[] = {
        {6, 13, 2, 1, "13C2"},
        {6, 13, 2, 0, "C2"},
        {6, 12, 1, 1, "12C"},
        {1, 2, 3, 1, "2D3"},
        {1, 2, 1, 5, "D"},
        {8, 16, 0, 1, ""},
        {0, 12, 1, 1, ""},
        {104, 1, 1, 1, ""},
        {103, 0, 1, 0, "Lr"},
        {26, 56, -4, 0, ""},
    };
    for (const TRow& r : rows)
        EXPECT_EQ(ChemElem(r.Z, r.Mass, r.Count, r.Mode), r.Text) << r.Z << " " << r.Count;
}

TEST(FormulaText, AsStringNeedsOneToTwentyParts)
{
    TFormulaRec f = Formula({{6, 12, 1}});
    f.NumAtoms = 21;
    EXPECT_EQ(f.AsString(1), "");
    f.NumAtoms = -1;
    EXPECT_EQ(f.AsString(1), "");
    EXPECT_EQ(f.NominalMolWgt(), 0);
    // A part with count 0 leaves only its blank.
    f = Formula({{6, 12, 0}, {1, 1, 2}});
    EXPECT_EQ(f.AsString(1), " 1H2 ");
}

TEST(FormulaRecord, Accessors)
{
    TFormulaRec f = Formula({{1, 1, 2}, {8, 16, 1}});
    f.SetNumAtoms(0);
    f.SetNumAtoms(21);
    EXPECT_EQ(f.GetNumAtoms(), 2);
    f.SetNumAtoms(3);  // the parts stay as they are
    EXPECT_EQ(f.GetNumAtoms(), 3);
    EXPECT_EQ(f.GetAtNum(3), 0);

    struct TRow {
        int32_t Index, Value;
        int32_t AtNum, AtWgt, AtCnt;  // read back at Index after setting all three
    };
    const TRow rows[] = {
        {1, 6, 6, 6, 6},
        {2, 104, 8, 104, 104},
        {2, 0, 8, 0, 0},
        {2, 300, 8, 44, 44},
        {2, -1, 8, 255, 255},
        {0, 5, 0, 0, 0},
        {4, 5, 0, 0, 0},
    };
    for (const TRow& r : rows) {
        TFormulaRec g = Formula({{1, 1, 2}, {8, 16, 1}, {6, 12, 1}});
        g.SetAtNum(r.Index, r.Value);
        g.SetAtWgt(r.Index, r.Value);
        g.SetAtCnt(r.Index, r.Value);
        EXPECT_EQ(g.GetAtNum(r.Index), r.AtNum) << r.Index << " " << r.Value;
        EXPECT_EQ(g.GetAtWgt(r.Index), r.AtWgt) << r.Index << " " << r.Value;
        EXPECT_EQ(g.GetAtCnt(r.Index), r.AtCnt) << r.Index << " " << r.Value;
    }

    f.Clear();
    EXPECT_EQ(f, TFormulaRec());
}

TEST(FormulaRecord, CompareTo)
{
    struct TRow {
        const char* A;
        const char* B;
        int32_t Result;
    };
    const TRow rows[] = {
        {"C1H4", "H4 C1", 0},
        {"C2H6", "C2H4", 1},
        {"C2H4", "C2H6", 2},
        {"C1O2", "C1H4", -1},
        {"C1 13C1", "C1 13C1", 0},
        {"C1", "13C1", -1},
        {"C1 C1", "C2", 0},
        {"C2", "C1 C1 H1", 2},
        {"", "C1", -2},
        {"C1", "", -2},
        {"", "", -2},
        {"H2O", "D2O", -1},
        {"C3 N1", "N1 C1 C1 C1", 0},
    };
    for (const TRow& r : rows) {
        TFormulaRec a, b;
        a.ReadFromString(r.A);
        b.ReadFromString(r.B);
        EXPECT_EQ(a.CompareTo(b), r.Result) << r.A << " / " << r.B;
    }
}

TEST(FormulaRecord, CompareToFortyDistinctSpecies)
{
    TFormulaRec a, b;
    a.NumAtoms = b.NumAtoms = 20;
    for (int32_t i = 1; i <= 20; ++i) {
        a.AtNum[i] = static_cast<uint8_t>(i);
        a.AtWgt[i] = 1;
        a.AtCnt[i] = 1;
        b.AtNum[i] = static_cast<uint8_t>(20 + i);
        b.AtWgt[i] = 1;
        b.AtCnt[i] = 1;
    }
    EXPECT_EQ(a.CompareTo(b), -1);
    EXPECT_EQ(a.CompareTo(a), 0);
}

TEST(FormulaRecord, PlausibilityAddsAllPartsOfAnElement)
{
    struct TRow {
        const char* Text;
        bool Plausible;
    };
    const TRow rows[] = {
        {"C1H4", true},
        {"C1H6", false},
        {"C1 13C1 H6", true},
        {"C1 13C1 H7", false},
        {"N1H3", true},
        {"N1H4", false},
        {"H2O", true},
        {"H3O", false},
        {"C1F4", true},
        {"C1Cl2 F2 H1", false},
        {"C2 Br2 I2 H2", true},
        {"C1H2 Br1 I1 D1", false},
        {"S1 H2", true},
        {"O5 H2", true},
        {"", true},
    };
    for (const TRow& r : rows) {
        TFormulaRec f;
        f.ReadFromString(r.Text);
        EXPECT_EQ(IsPlausibleFormula(f), r.Plausible) << r.Text;
    }
}

// ---------------------------------------------------------------------------------------
// The search against the brute force.

struct TSearchCase {
    std::string Name;
    bool Nominal = true;
    bool Plausible = false;
    double Mass = 0, Tolerance = 0;
    TFormulaRec Low, High;
    std::vector<std::vector<int32_t>> Hits;
};

std::vector<TSearchCase> LoadSearchCases()
{
    std::ifstream in(std::string(ORV_TEST_DATA_DIR) + "/molform/search_hits.txt");
    std::vector<TSearchCase> cases;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        std::string word;
        s >> word;
        if (word == "case") {
            TSearchCase c;
            std::string kind;
            int plaus = 0;
            s >> c.Name >> kind >> plaus >> c.Mass >> c.Tolerance;
            c.Nominal = kind == "nominal";
            c.Plausible = plaus != 0;
            std::string part;
            while (s >> part) {
                int z = 0, a = 0, lo = 0, hi = 0;
                char sep;
                std::istringstream p(part);
                p >> z >> sep >> a >> sep >> lo >> sep >> hi;
                const int32_t k = ++c.High.NumAtoms;
                c.High.AtNum[k] = static_cast<uint8_t>(z);
                c.High.AtWgt[k] = static_cast<uint8_t>(a);
                c.High.AtCnt[k] = static_cast<uint8_t>(hi);
                c.Low.AtCnt[k] = static_cast<uint8_t>(lo);
            }
            // Only the low counts matter; the rest of the low record is left empty.
            cases.push_back(c);
        } else if (word == "hit") {
            std::vector<int32_t> counts;
            int32_t n;
            while (s >> n)
                counts.push_back(n);
            cases.back().Hits.push_back(counts);
        }
    }
    return cases;
}

bool FindNext(TFormulaSearch& s, const TSearchCase& c, TFormulaRec& f)
{
    return s.FindFormulaIntern(c.Nominal, c.Plausible, f);
}

TEST(FormulaSearch, HitsAgreeWithBruteForce)
{
    const std::vector<TSearchCase> cases = LoadSearchCases();
    ASSERT_GE(cases.size(), 15u);
    for (const TSearchCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TFormulaSearch s;
        ASSERT_TRUE(s.InitFindFormula(c.Mass, c.Tolerance, c.Low, c.High));
        const TFormulaSearch start = s;
        TFormulaRec f;
        std::vector<std::vector<int32_t>> hits;
        // A walk ends with false, or with a hit on its last candidate, after which the
        // odometer is back at its start.
        bool more = true;
        while (more && FindNext(s, c, f)) {
            more = !(s == start);
            ASSERT_EQ(f.NumAtoms, c.High.NumAtoms);
            std::vector<int32_t> counts;
            for (int32_t k = 1; k <= f.NumAtoms; ++k) {
                EXPECT_EQ(f.AtNum[k], c.High.AtNum[k]);
                EXPECT_EQ(f.AtWgt[k], c.High.AtWgt[k]);
                counts.push_back(f.AtCnt[k]);
            }
            hits.push_back(counts);
            ASSERT_LE(hits.size(), c.Hits.size() + 1);
        }
        EXPECT_EQ(hits, c.Hits);
        // False leaves the odometer at its start, so the walk begins again.
        EXPECT_EQ(s, start);
        if (!c.Hits.empty()) {
            ASSERT_TRUE(FindNext(s, c, f));
            for (int32_t k = 1; k <= f.NumAtoms; ++k)
                EXPECT_EQ(f.AtCnt[k], c.Hits.front()[k - 1]);
        }
    }
}

TEST(FormulaSearch, HitOnTheLastCombinationLeavesTheOdometerAtItsStart)
{
    // C 1..2, H 0..2, nominal 12: only C1 H0, the very last candidate.
    TFormulaRec high = Formula({{6, 12, 2}, {1, 1, 2}});
    TFormulaRec low = Formula({{0, 0, 1}, {0, 0, 0}});
    TFormulaSearch s;
    ASSERT_TRUE(s.InitFindFormula(12, 0.05, low, high));
    const TFormulaSearch start = s;
    TFormulaRec f;
    ASSERT_TRUE(s.FindFormulaIntern(true, false, f));
    EXPECT_EQ(PartsOf(f), (std::vector<TPart>{{6, 12, 1}, {1, 1, 0}}));
    EXPECT_EQ(s, start);
    ASSERT_TRUE(s.FindFormulaIntern(true, false, f));
}

TEST(FormulaSearch, NoPartsOrTooManyLeaveTheFormula)
{
    const TFormulaRec water = Formula({{1, 1, 2}, {8, 16, 1}});
    for (int32_t n : {0, -3, 21, 1000}) {
        TFormulaRec high = Formula({{6, 12, 1}});
        high.NumAtoms = n;
        TFormulaSearch s;
        EXPECT_TRUE(s.InitFindFormula(12, 0.05, TFormulaRec(), high));
        // The odometer has 20 places: nothing past them is written.
        for (int32_t k = 2; k <= MaxFormulaParts; ++k)
            EXPECT_EQ(s.SearchCounts[k], 0);
        TFormulaRec f = water;
        EXPECT_FALSE(s.FindFormulaIntern(true, false, f)) << n;
        EXPECT_FALSE(s.FindFormulaIntern(false, true, f)) << n;
        EXPECT_EQ(f, water);
    }
    // Without InitFindFormula the bounds are empty.
    TFormulaSearch fresh;
    TFormulaRec f = water;
    EXPECT_FALSE(fresh.FindFormulaIntern(true, false, f));
    EXPECT_EQ(f, water);
}

TEST(FormulaSearch, TargetsBeyondEveryMassFindNothing)
{
    // C 0..1, H 0..4: the candidates weigh 0..16. A mass that is no number, or lies far
    // beyond the range, names no candidate, not even the empty one.
    const TFormulaRec high = Formula({{6, 12, 1}, {1, 1, 4}});
    const TFormulaRec water = Formula({{1, 1, 2}, {8, 16, 1}});
    const double inf = std::numeric_limits<double>::infinity();
    for (double mass : {std::numeric_limits<double>::quiet_NaN(), inf, -inf, 1e300, -1e300, -9.3e18}) {
        for (bool nominal : {true, false}) {
            TFormulaSearch s;
            ASSERT_TRUE(s.InitFindFormula(mass, 0.05, TFormulaRec(), high));
            const TFormulaSearch start = s;
            TFormulaRec f = water;
            EXPECT_FALSE(s.FindFormulaIntern(nominal, false, f)) << mass << " " << nominal;
            EXPECT_EQ(f, water) << mass << " " << nominal;
            // The walk ran out and is back at its start (a NaN target compares unequal).
            EXPECT_TRUE(s.SearchCounts == start.SearchCounts) << mass << " " << nominal;
        }
    }
}

TEST(FormulaSearch, ExactWindowIsOpen)
{
    // C1 H4 weighs 12 + 4 x 1.007825 = 16.0313; only a window around the target that holds
    // it gives a hit.
    const TFormulaRec high = Formula({{6, 12, 1}, {1, 1, 4}});
    const double m = 12.0 + 4 * 1.007825;
    struct TRow {
        double Mass, Tolerance;
        bool Hit;
    };
    const TRow rows[] = {{m + 0.01, 0.01 + 1e-9, true}, {m + 0.5, 0.4, false}, {m - 0.003, 0.004, true}};
    for (const TRow& r : rows) {
        TFormulaSearch s;
        ASSERT_TRUE(s.InitFindFormula(r.Mass, r.Tolerance, TFormulaRec(), high));
        TFormulaRec f;
        const bool hit = s.FindFormulaIntern(false, false, f);
        EXPECT_EQ(hit, r.Hit) << r.Mass;
        if (hit) {
            EXPECT_EQ(PartsOf(f), (std::vector<TPart>{{6, 12, 1}, {1, 1, 4}}));
        }
    }
}

}  // namespace
}  // namespace orv
