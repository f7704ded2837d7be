// The structure display's picking and layout: the chain and the ring next to a point, the
// mouse-move report of each edition under scripted pointer moves, the layout score worked
// out by hand and the random-move optimisation.
#include "orvikon/editions/vcl/chemgrph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "orvikon/editions/clx/qchemgrph.h"
#include "orvikon/foundation/univconst.h"
#include "orvikon/framework/application.h"
#include "orvikon/rtl/random.h"

#include "tests/control_editions_testutil.h"

namespace orv {
namespace {

struct TAtomAt {
    uint8_t Z;
    float X, Y;
};
struct TBondOf {
    int32_t A, B;
};

void Build(TCTab& T, const std::vector<TAtomAt>& Atoms, const std::vector<TBondOf>& Bonds)
{
    for (const TAtomAt& a : Atoms) {
        CTElem e;
        e.AtNum = a.Z;
        e.Coords[1] = a.X;
        e.Coords[2] = a.Y;
        ASSERT_TRUE(T.AddAtom(e));
    }
    for (const TBondOf& b : Bonds)
        ASSERT_TRUE(T.MakeConnection(b.A, b.B, 1));
}

std::vector<int32_t> ListOf(const AtListType& L)
{
    std::vector<int32_t> v;
    for (int32_t i = 1; i <= L.Count; ++i)
        v.push_back(L.Atoms[i]);
    return v;
}

std::vector<int32_t> SortedRing(const RingType& R)
{
    std::vector<int32_t> v;
    for (int32_t i = 1; i <= R.Size; ++i)
        v.push_back(R.Atoms[i]);
    std::sort(v.begin(), v.end());
    return v;
}

// ---- Chains -------------------------------------------------------------------------------

const std::vector<TBondOf> HexaneBonds = {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}};

struct TChainRow {
    const char* What;
    std::vector<TAtomAt> Atoms;
    std::vector<TBondOf> Bonds;
    float X, Y;
    std::vector<int32_t> Chain;
};

const TChainRow ChainRows[] = {
    {"hexane left to right",
     {{6, 0, 0}, {6, 10, 0}, {6, 20, 0}, {6, 30, 0}, {6, 40, 0}, {6, 50, 0}},
     HexaneBonds,
     22,
     1,
     {1, 2, 3, 4, 5, 6}},
    {"hexane right to left",
     {{6, 50, 0}, {6, 40, 0}, {6, 30, 0}, {6, 20, 0}, {6, 10, 0}, {6, 0, 0}},
     HexaneBonds,
     32,
     1,
     {6, 5, 4, 3, 2, 1}},
    // Atom 3 branches: the chain from atom 2 ends there and includes it.
    {"to a branch",
     {{6, 0, 0}, {6, 10, 0}, {6, 20, 0}, {6, 30, 0}, {6, 20, 10}},
     {{1, 2}, {2, 3}, {3, 4}, {3, 5}},
     11,
     1,
     {1, 2, 3}},
    // The branch atom is no start atom: the nearest one with at most two bonds is 5.
    {"near a branch atom",
     {{6, 0, 0}, {6, 10, 0}, {6, 20, 0}, {6, 30, 0}, {6, 20, 10}},
     {{1, 2}, {2, 3}, {3, 4}, {3, 5}},
     20,
     3,
     {3, 5}},
    // A plain ring: the walk from atom 1 goes round through slot 1 (atom 2) and stops at
    // atom 1, written already; E1 = 6 and E2 = 1 lie at the same x, so no reversal.
    {"a plain ring",
     {{6, 0, 0}, {6, 10, -5}, {6, 20, 0}, {6, 20, 10}, {6, 10, 15}, {6, 0, 10}},
     {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 1}},
     -1,
     0,
     {6, 5, 4, 3, 2, 1}},
    {"one atom", {{8, 5, 5}}, {}, 0, 0, {1}},
    {"an empty table", {}, {}, 0, 0, {}},
    // Every atom has three bonds: no start atom.
    {"no atom with at most two bonds",
     {{6, 0, 0}, {6, 10, 0}, {6, 10, 10}, {6, 0, 10}},
     {{1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}},
     5,
     5,
     {}},
    // The point lies 10 from atoms 2 and 3 of two chains: the lower number wins, wherever
    // its chain lies.
    {"a tie, lower atom on the left", {{6, 0, 0}, {6, 10, 0}, {6, 30, 0}, {6, 40, 0}}, {{1, 2}, {3, 4}}, 20, 0, {1, 2}},
    {"a tie, lower atom on the right",
     {{6, 30, 0}, {6, 40, 0}, {6, 0, 0}, {6, 10, 0}},
     {{1, 2}, {3, 4}},
     20,
     0,
     {1, 2}},
};

TEST(ChemGraphPicking, ChainNextToAPoint)
{
    for (const TChainRow& row : ChainRows) {
        vcl::TChemGraph g(nullptr);
        Build(g.Structure(), row.Atoms, row.Bonds);
        AtListType list;
        list.Count = 99;
        EXPECT_EQ(g.FindChainNexttoCursor(row.X, row.Y, list), static_cast<int32_t>(row.Chain.size())) << row.What;
        EXPECT_EQ(ListOf(list), row.Chain) << row.What;
    }
}

// A neighbour slot may name an atom the table does not hold (written through SetConnTo):
// such an atom is no chain atom, so the chain 1-2-3 ends at atom 3.
TEST(ChemGraphPicking, ChainEndsAtANeighbourOutsideTheTable)
{
    for (uint8_t outside : {4, 50, 64, 200, 255}) {
        vcl::TChemGraph g(nullptr);
        Build(g.Structure(), {{6, 0, 0}, {6, 10, 0}, {6, 20, 0}}, {{1, 2}, {2, 3}});
        g.Structure().SetConnTo(3, 2, outside);
        g.Structure().SetTypConn(3, 2, 1);
        ASSERT_EQ(g.Structure().GetNBonds(3), 2);
        AtListType list;
        EXPECT_EQ(g.FindChainNexttoCursor(1, 1, list), 3) << int(outside);
        EXPECT_EQ(ListOf(list), (std::vector<int32_t>{1, 2, 3})) << int(outside);
        // From the far side, atom 3 is the start and its slot 2 leads nowhere.
        EXPECT_EQ(g.FindChainNexttoCursor(21, 0, list), 3) << int(outside);
        EXPECT_EQ(ListOf(list), (std::vector<int32_t>{1, 2, 3})) << int(outside);
    }
}

// ---- Rings --------------------------------------------------------------------------------

// Two squares sharing the bond 2-3, and a chain atom 7 on atom 1.
const std::vector<TAtomAt> FusedSquares = {
    {6, 0, 0}, {6, 10, 0}, {6, 10, 10}, {6, 0, 10}, {6, 20, 0}, {6, 20, 10}, {6, -10, 0}};
const std::vector<TBondOf> FusedBonds = {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {2, 5}, {5, 6}, {6, 3}, {1, 7}};

struct TRingRow {
    const char* What;
    float X, Y;
    std::vector<int32_t> Ring;
};

// Atom 2 is nearest in both rows and lies in both squares; the sums of |dx| + |dy| over
// the atoms of the left and the right square are 44 and 40 from (11, 1), 40 and 44 from
// (9, 1).
const TRingRow RingRows[] = {
    {"right of the shared bond", 11, 1, {2, 3, 5, 6}},
    {"left of the shared bond", 9, 1, {1, 2, 3, 4}},
    {"at the far corner of the right square", 21, 11, {2, 3, 5, 6}},
    {"at the chain atom", -10, 0, {}},
};

TEST(ChemGraphPicking, RingNextToAPoint)
{
    for (const TRingRow& row : RingRows) {
        vcl::TChemGraph g(nullptr);
        Build(g.Structure(), FusedSquares, FusedBonds);
        RingType ring;
        g.FindRingNextToCursor(row.X, row.Y, ring);
        EXPECT_EQ(SortedRing(ring), row.Ring) << row.What;
    }
}

// Two squares apart, 1-2-3-4 and 5-6-7-8; the point lies as near to one as to the other.
// Among equally near atoms the later one comes first, so the later square is the answer.
TEST(ChemGraphPicking, RingOfATieIsTheLaterAtomsRing)
{
    const std::vector<TBondOf> bonds = {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {5, 6}, {6, 7}, {7, 8}, {8, 5}};
    const std::vector<TAtomAt> left = {{6, 0, 0}, {6, 10, 0}, {6, 10, 10}, {6, 0, 10}};
    const std::vector<TAtomAt> right = {{6, 30, 0}, {6, 40, 0}, {6, 40, 10}, {6, 30, 10}};
    for (bool laterOnTheRight : {true, false}) {
        std::vector<TAtomAt> atoms = laterOnTheRight ? left : right;
        const std::vector<TAtomAt>& later = laterOnTheRight ? right : left;
        atoms.insert(atoms.end(), later.begin(), later.end());
        vcl::TChemGraph g(nullptr);
        Build(g.Structure(), atoms, bonds);
        for (const std::array<float, 2>& p : {std::array<float, 2>{20, 0}, std::array<float, 2>{20, 5}}) {
            RingType ring;
            g.FindRingNextToCursor(p[0], p[1], ring);
            EXPECT_EQ(SortedRing(ring), (std::vector<int32_t>{5, 6, 7, 8})) << laterOnTheRight << " " << p[1];
        }
    }
}

// Atom 2 at the point lies in both squares, but every other atom is 1e9 away: each ring's
// sum of |dx| + |dy| is 4e9, none below 2e9, so there is no ring to give.
TEST(ChemGraphPicking, NoRingWhenEverySumIsFar)
{
    vcl::TChemGraph g(nullptr);
    const float f = 1e9f;
    Build(g.Structure(),
          {{6, -f, 0}, {6, 0, 0}, {6, 0, f}, {6, -f, f}, {6, f, 0}, {6, f, f}},
          {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {2, 5}, {5, 6}, {6, 3}});
    RingType ring;
    ring.Size = 7;
    g.FindRingNextToCursor(0, 0, ring);
    EXPECT_EQ(ring.Size, 0);
}

TEST(ChemGraphPicking, RingOfASingleRingAndOfNothing)
{
    vcl::TChemGraph g(nullptr);
    RingType ring;
    ring.Size = 7;
    g.FindRingNextToCursor(0, 0, ring);
    EXPECT_EQ(ring.Size, 0);
    Build(
        g.Structure(), {{6, 0, 0}, {6, 10, 0}, {6, 10, 10}, {6, 0, 10}, {8, 30, 30}}, {{1, 2}, {2, 3}, {3, 4}, {4, 1}});
    g.FindRingNextToCursor(9, 9, ring);
    EXPECT_EQ(SortedRing(ring), (std::vector<int32_t>{1, 2, 3, 4}));
    g.FindRingNextToCursor(30, 30, ring);  // the lone oxygen
    EXPECT_EQ(ring.Size, 0);
}

// K(6,6): 75 four-rings through each atom and 225 in all, so the collection of the six
// nearest atoms' rings stops at 100; the answer is still one of its four-rings.
TEST(ChemGraphPicking, RingCollectionStopsAtItsCapacity)
{
    vcl::TChemGraph g(nullptr);
    std::vector<TAtomAt> atoms;
    std::vector<TBondOf> bonds;
    for (int32_t i = 0; i < 12; ++i)
        atoms.push_back({6, i < 6 ? 0.0f : 50.0f, 10.0f * static_cast<float>(i % 6)});
    for (int32_t a = 1; a <= 6; ++a)
        for (int32_t b = 7; b <= 12; ++b)
            bonds.push_back({a, b});
    Build(g.Structure(), atoms, bonds);
    RingType ring;
    g.FindRingNextToCursor(1, 0, ring);
    ASSERT_EQ(ring.Size, 4);
    for (int32_t k = 1; k <= 4; ++k)
        EXPECT_NE(g.Structure().CheckConnect(ring.Atoms[k], ring.Atoms[k % 4 + 1]), 0) << k;
}

// ---- The pointer --------------------------------------------------------------------------

using Editions = orvtest::TControlEditions<TCustomChemGraph, vcl::TChemGraph, clx::TChemGraph>;

struct TReport {
    int32_t Atom;
    double Dist, X, Y;
};

class ChemGraphPointer : public testing::TestWithParam<orvtest::TControlEdition> {};

TEST_P(ChemGraphPointer, MovesReportTheNearestAtomInTheVclEditionOnly)
{
    orvtest::TPlaced<TCustomChemGraph> g = Editions::Place(GetParam(), 200, 100);
    std::vector<TReport> reports;
    g->OnMoveOverStruct = [&](TObject* Sender, int32_t Atom, double Dist, TShiftState, double X, double Y) {
        EXPECT_EQ(Sender, g.Control);
        reports.push_back({Atom, Dist, X, Y});
    };
    auto move = [&](int32_t X, int32_t Y) {
        TInputEvent e;
        e.Kind = ikMouseMove;
        e.X = X;
        e.Y = Y;
        Application().PostInput(*g.Form, e);
        Application().ProcessMessages();
    };
    // Empty: atom 0 at MaxDouble; the scale 1 and offsets 0 of construction map (30, 40)
    // to itself.
    move(30, 40);
    Build(g->Structure(), {{6, 100, 100}, {8, 200, 100}, {7, 150, 180}}, {{1, 2}, {1, 3}});
    g->Repaint();
    const double s = g->DrawScale(), ox = g->DrawOffsetX(), oy = g->DrawOffsetY();
    ASSERT_GT(s, 0.0);
    // The pixels of atoms 2 and 3, rounded.
    const int32_t x2 = static_cast<int32_t>(std::lround(200 * s + ox)),
                  y2 = static_cast<int32_t>(std::lround(100 * s + oy));
    const int32_t x3 = static_cast<int32_t>(std::lround(150 * s + ox)),
                  y3 = static_cast<int32_t>(std::lround(180 * s + oy));
    move(x2, y2);
    move(x3, y3);
    if (GetParam().Edition == edClx) {
        EXPECT_TRUE(reports.empty());
        return;
    }
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0].Atom, 0);
    EXPECT_EQ(reports[0].Dist, static_cast<double>(MaxDouble));
    EXPECT_EQ(reports[0].X, 30.0);
    EXPECT_EQ(reports[0].Y, 40.0);
    EXPECT_EQ(reports[1].Atom, 2);
    EXPECT_EQ(reports[2].Atom, 3);
    // Back in structure units, within the half pixel of rounding.
    EXPECT_NEAR(reports[1].X, 200.0, 0.5 / s);
    EXPECT_NEAR(reports[1].Y, 100.0, 0.5 / s);
    EXPECT_NEAR(reports[2].X, 150.0, 0.5 / s);
    EXPECT_NEAR(reports[2].Y, 180.0, 0.5 / s);
    EXPECT_LE(reports[2].Dist, 0.75 / s);
}

// A display 16 pixels wide fits with the scale 0: the pointer then has no structure
// coordinate, and the report is atom 0 at MaxDouble at the origin.
TEST_P(ChemGraphPointer, ScaleZeroReportsNoAtom)
{
    orvtest::TPlaced<TCustomChemGraph> g = Editions::Place(GetParam(), 16, 60);
    std::vector<TReport> reports;
    g->OnMoveOverStruct = [&](TObject*, int32_t Atom, double Dist, TShiftState, double X, double Y) {
        reports.push_back({Atom, Dist, X, Y});
    };
    Build(g->Structure(), {{6, 0, 0}, {6, 10, 0}}, {{1, 2}});
    g->Repaint();
    ASSERT_EQ(g->DrawScale(), 0.0);
    TInputEvent e;
    e.Kind = ikMouseMove;
    e.X = 8;
    e.Y = 30;
    Application().PostInput(*g.Form, e);
    Application().ProcessMessages();
    if (GetParam().Edition == edClx) {
        EXPECT_TRUE(reports.empty());
        return;
    }
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].Atom, 0);
    EXPECT_EQ(reports[0].Dist, static_cast<double>(MaxDouble));
    EXPECT_EQ(reports[0].X, 0.0);
    EXPECT_EQ(reports[0].Y, 0.0);
}

// The framework's mouse-move handling runs first: OnMouseMove, then the report.
TEST_P(ChemGraphPointer, OnMouseMoveFiresBeforeTheReport)
{
    orvtest::TPlaced<TCustomChemGraph> g = Editions::Place(GetParam(), 200, 100);
    std::vector<std::string> log;
    g->OnMouseMove = [&](TObject*, TShiftState, int32_t X, int32_t Y) {
        log.push_back("move " + std::to_string(X) + " " + std::to_string(Y));
    };
    g->OnMoveOverStruct = [&](TObject*, int32_t, double, TShiftState, double, double) { log.push_back("report"); };
    TInputEvent e;
    e.Kind = ikMouseMove;
    e.X = 12;
    e.Y = 34;
    Application().PostInput(*g.Form, e);
    Application().ProcessMessages();
    if (GetParam().Edition == edVcl)
        EXPECT_EQ(log, (std::vector<std::string>{"move 12 34", "report"}));
    else
        EXPECT_EQ(log, (std::vector<std::string>{"move 12 34"}));
}

INSTANTIATE_TEST_SUITE_P(, ChemGraphPointer, testing::ValuesIn(orvtest::ControlEditions()),
                         orvtest::ControlEditionName);

// ---- Layout -------------------------------------------------------------------------------

struct TEnergyRow {
    const char* What;
    std::vector<TAtomAt> Atoms;
    std::vector<TBondOf> Bonds;
    int32_t BondLeng;
    double Energy;
};

const TEnergyRow EnergyRows[] = {
    {"empty", {}, {}, 1, 0.0},
    {"two unbonded atoms 5 apart", {{6, 0, 0}, {6, 3, 4}}, {}, 1, 5.0},
    {"a bond of 3 for length 1", {{6, 0, 0}, {6, 3, 0}}, {{1, 2}}, 1, -2.0},
    // Bonds of length 1 add 0; the 1,3 pair at 2 counts once per bond, -0.5 (2 - 1.732)^2
    // each, and once as a non-bonded pair, +2.
    {"a straight three-atom chain", {{6, 0, 0}, {6, 1, 0}, {6, 2, 0}}, {{1, 2}, {2, 3}}, 1, 2.0 - 0.071824},
};

TEST(ChemGraphLayout, ShapeEnergyOfSmallTables)
{
    for (const TEnergyRow& row : EnergyRows) {
        vcl::TChemGraph g(nullptr);
        Build(g.Structure(), row.Atoms, row.Bonds);
        EXPECT_NEAR(g.ShapeEnergy(row.BondLeng), row.Energy, 1e-9) << row.What;
    }
}

TEST(ChemGraphLayout, ShapeEnergyMeasuresIn3D)
{
    vcl::TChemGraph g(nullptr);
    Build(g.Structure(), {{6, 0, 0}, {6, 3, 4}}, {});
    g.Structure().SetCoords(2, 3, 12);
    EXPECT_NEAR(g.ShapeEnergy(1), 13.0, 1e-9);
}

// A crumpled five-carbon chain with a hydroxyl.
void Crumpled(TCTab& T)
{
    Build(T,
          {{6, 0, 0}, {6, 3, 1}, {6, 1, 4}, {6, 4, 4}, {6, 2, 2}, {8, 5, 0}},
          {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}});
    T.SetCoords(3, 3, 7);
}

std::vector<float> Coords(const TCTab& T)
{
    std::vector<float> v;
    for (int32_t i = 1; i <= T.NAtoms(); ++i)
        for (int32_t c = 1; c <= 3; ++c)
            v.push_back(T.GetCoords(i, c));
    return v;
}

TEST(ChemGraphLayout, OptimisationRaisesTheScoreReproducibly)
{
    vcl::TChemGraph a(nullptr), b(nullptr);
    Crumpled(a.Structure());
    Crumpled(b.Structure());
    a.SetVisAttrib(4, 3);
    a.SetSuppressPaint(true);
    b.SetSuppressPaint(true);
    const double before = a.ShapeEnergy(30);
    RandSeed = 4711;
    a.OptimizeMolShape(30);
    RandSeed = 4711;
    b.OptimizeMolShape(30);
    EXPECT_GT(a.ShapeEnergy(30), before + 100.0);
    EXPECT_EQ(Coords(a.Structure()), Coords(b.Structure()));
    EXPECT_EQ(a.Structure().GetCoords(3, 3), 7.0f);  // z stays
    EXPECT_EQ(a.VisAttrib(4), 3);                    // display words stay with their atoms
    // Bonds come out near the length asked for.
    for (const TBondOf& bd : std::vector<TBondOf>{{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}}) {
        const double dx = a.Structure().GetCoords(bd.A, 1) - a.Structure().GetCoords(bd.B, 1);
        const double dy = a.Structure().GetCoords(bd.A, 2) - a.Structure().GetCoords(bd.B, 2);
        const double dz = a.Structure().GetCoords(bd.A, 3) - a.Structure().GetCoords(bd.B, 3);
        EXPECT_NEAR(std::sqrt(dx * dx + dy * dy + dz * dz), 30.0, 10.0) << bd.A << "-" << bd.B;
    }
}

TEST(ChemGraphLayout, ScoreNeverFallsForAnySeed)
{
    for (int32_t seed : {1, 99, 123456}) {
        for (int32_t len : {1, 20, 45}) {
            vcl::TChemGraph g(nullptr);
            Crumpled(g.Structure());
            g.SetSuppressPaint(true);
            const double before = g.ShapeEnergy(len);
            RandSeed = seed;
            g.OptimizeMolShape(len);
            EXPECT_GE(g.ShapeEnergy(len), before) << seed << " " << len;
        }
    }
}

TEST(ChemGraphLayout, ALoneAtomTakesEveryDraw)
{
    // Each step draws atom, dx, dy, and on even steps three more; with one atom every step
    // is accepted, so the atom's path replays the draws. Where 2 x BondLeng does not fit 32
    // bits, the draws take the largest range there is, 0..2^31 - 2.
    struct TRow {
        int32_t BondLeng, Range, Seed;
        float X, Y;
    };
    const TRow rows[] = {
        {10, 20, 12345, 100, 200},
        {int32_t{1} << 30, 2147483647, 2024, 0, 0},
        {2147483647, 2147483647, 2024, 0, 0},
    };
    for (const TRow& r : rows) {
        vcl::TChemGraph g(nullptr);
        Build(g.Structure(), {{6, r.X, r.Y}}, {});
        RandSeed = r.Seed;
        g.OptimizeMolShape(r.BondLeng);
        RandSeed = r.Seed;
        float x = r.X, y = r.Y;
        for (int32_t k = 1; k <= 100; ++k) {
            const double f = (110.0 - k) / 100.0;
            for (int32_t m = 0; m < (k % 2 == 0 ? 2 : 1); ++m) {
                EXPECT_EQ(Random(1), 0);
                const double dx = (Random(r.Range) - r.BondLeng) * f;
                const double dy = (Random(r.Range) - r.BondLeng) * f;
                x = static_cast<float>(x + dx);
                y = static_cast<float>(y + dy);
            }
        }
        EXPECT_EQ(g.Structure().GetCoords(1, 1), x) << r.BondLeng;
        EXPECT_EQ(g.Structure().GetCoords(1, 2), y) << r.BondLeng;
    }
}

TEST(ChemGraphLayout, MoveFactorRunsOnPastZero)
{
    // Two atoms without a bond score their distance. Their 200 steps have the factor
    // (110 - k) / 100 from 1.09 through 0 at step 110 down to -0.9; the replay keeps a step
    // when the distance does not shrink, as the layout does.
    vcl::TChemGraph g(nullptr);
    Build(g.Structure(), {{6, 0, 0}, {6, 50, 0}}, {});
    g.SetSuppressPaint(true);
    RandSeed = 777;
    g.OptimizeMolShape(10);
    RandSeed = 777;
    std::array<float, 2> x = {0, 50}, y = {0, 0};
    double best = 50;
    int32_t keptMovesPastZero = 0;
    for (int32_t k = 1; k <= 200; ++k) {
        const double f = (110.0 - k) / 100.0;
        std::array<float, 2> nx = x, ny = y;
        for (int32_t m = 0; m < (k % 2 == 0 ? 2 : 1); ++m) {
            const int32_t a = Random(2);
            const double dx = (Random(20) - 10) * f;
            const double dy = (Random(20) - 10) * f;
            nx[a] = static_cast<float>(nx[a] + dx);
            ny[a] = static_cast<float>(ny[a] + dy);
        }
        const double vx = double{nx[0]} - nx[1], vy = double{ny[0]} - ny[1];
        const double e = std::sqrt(vx * vx + vy * vy);
        if (e < best) continue;
        best = e;
        if (k > 110 && (nx != x || ny != y)) ++keptMovesPastZero;
        x = nx;
        y = ny;
    }
    EXPECT_GT(keptMovesPastZero, 0);
    EXPECT_EQ(Coords(g.Structure()), (std::vector<float>{x[0], y[0], 0, x[1], y[1], 0}));
}

TEST(ChemGraphLayout, ZeroOrNegativeLengthsMoveNothing)
{
    for (int32_t len : {0, -5}) {
        vcl::TChemGraph g(nullptr);
        Crumpled(g.Structure());
        g.SetSuppressPaint(true);
        const std::vector<float> before = Coords(g.Structure());
        g.OptimizeMolShape(len);
        EXPECT_EQ(Coords(g.Structure()), before) << len;
    }
    vcl::TChemGraph empty(nullptr);
    empty.OptimizeMolShape(30);
    EXPECT_EQ(empty.Structure().NAtoms(), 0);
}

}  // namespace
}  // namespace orv
