/*
 * Checks how a structure table finds rings and what it derives from them: the shortest rings
 * through an atom, a ring set for the whole molecule, the attribute flags, the ring number, and
 * the removal of chains. Molecules come from a fixed list, by loop or by name through Find, and go
 * through Build into a TCTab; searches write their rings into a RingListType that the caller
 * supplies. Expected sizes and counts are compared directly, while ExpectRingsAreCycles tests the
 * rings themselves without fixing which ones are chosen. Rings, ring atoms and table atoms are
 * numbered from 1.
 */
#include "orvikon/chemistry/cstruct.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/chemistry/cstruct_testutil.h"
namespace orv {
namespace {

using test::Bond;
using test::Build;

struct Molecule {
    const char* Name;
    std::vector<uint8_t> Elements;
    std::vector<Bond> Bonds;
    // Entry i - 1 belongs to atom i. The 0 also serves as the expectation that the search from
    // that atom finds nothing.
    std::vector<int32_t> MinRingSize;  // per atom, 0 when in no ring
};

// Heavy-atom tables from SMILES and the smallest ring of each atom, from RDKit 2022.09
// (Debian python3-rdkit): Chem.MolFromSmiles, Kekulize, RingInfo.MinAtomRingSize.
// clang-format off
const Molecule Molecules[] = {
    {"benzene", {6,6,6,6,6,6}, {{1,2,2},{2,3,1},{3,4,2},{4,5,1},{5,6,2},{6,1,1}}, {6,6,6,6,6,6}},
    {"naphthalene", {6,6,6,6,6,6,6,6,6,6}, {{1,2,2},{2,3,1},{3,4,2},{4,5,1},{5,6,2},{6,7,1},{7,8,2},{8,9,1},{9,10,2},{10,1,1},{9,4,1}}, {6,6,6,6,6,6,6,6,6,6},
},
    {"toluene", {6,6,6,6,6,6,6}, {{1,2,1},{2,3,2},{3,4,1},{4,5,2},{5,6,1},{6,7,2},{7,2,1}}, {0,6,6,6,6,6,6},
},
    {"spirodecane", {6,6,6,6,6,6,6,6,6,6}, {{1,2,1},{2,3,1},{3,4,1},{4,5,1},{4,6,1},{6,7,1},{7,8,1},{8,9,1},{9,10,1},{5,1,1},{10,4,1}}, {5,5,5,5,5,6,6,6,6,6},
},
    {"cubane", {6,6,6,6,6,6,6,6}, {{1,2,1},{2,3,1},{3,4,1},{4,5,1},{5,6,1},{6,7,1},{7,8,1},{4,1,1},{6,1,1},{7,2,1},{8,3,1},{8,5,1}}, {4,4,4,4,4,4,4,4},
},
    {"norbornane", {6,6,6,6,6,6,6}, {{1,2,1},{2,3,1},{3,4,1},{4,5,1},{5,6,1},{6,7,1},{6,1,1},{7,3,1}}, {5,5,5,5,5,5,5},
},
    {"adamantane", {6,6,6,6,6,6,6,6,6,6}, {{1,2,1},{2,3,1},{3,4,1},{4,5,1},{5,6,1},{6,7,1},{7,8,1},{8,9,1},{8,10,1},{6,1,1},{9,2,1},{10,4,1}}, {6,6,6,6,6,6,6,6,6,6},
},
    {"biphenyl", {6,6,6,6,6,6,6,6,6,6,6,6}, {{1,2,2},{2,3,1},{3,4,2},{4,5,1},{5,6,2},{4,7,1},{7,8,2},{8,9,1},{9,10,2},{10,11,1},{11,12,2},{6,1,1},{12,7,1}}, {6,6,6,6,6,6,6,6,6,6,6,6},
},
    {"indole", {6,6,6,6,7,6,6,6,6}, {{1,2,2},{2,3,1},{3,4,2},{4,5,1},{5,6,1},{6,7,2},{7,8,1},{8,9,2},{9,1,1},{8,4,1}}, {6,6,6,5,5,5,5,5,6},
},
    {"cyclohexylpropane", {6,6,6,6,6,6,6,6,6}, {{1,2,1},{2,3,1},{3,4,1},{4,5,1},{5,6,1},{6,7,1},{7,8,1},{8,9,1},{9,4,1}}, {0,0,0,6,6,6,6,6,6},
},
    {"bicyclopropyl", {6,6,6,6,6,6}, {{1,2,1},{2,3,1},{3,4,1},{4,5,1},{5,6,1},{3,1,1},{6,4,1}}, {3,3,3,3,3,3},
},
    {"macrocycle12", {6,6,6,6,6,6,6,6,6,6,6,6}, {{1,2,1},{2,3,1},{3,4,1},{4,5,1},{5,6,1},{6,7,1},{7,8,1},{8,9,1},{9,10,1},{10,11,1},{11,12,1},{12,1,1}}, {12,12,12,12,12,12,12,12,12,12,12,12},
},
    {"c60", {6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6}, {{1,2,2},{2,3,1},{3,4,2},{4,5,1},{5,6,2},{6,7,1},{7,8,2},{8,9,1},{9,10,2},{10,11,1},{11,12,2},{12,13,1},{13,14,2},{14,15,1},{15,16,2},{16,17,1},{17,18,2},{18,19,1},{19,20,2},{20,21,1},{21,22,2},{22,23,1},{23,24,2},{24,25,1},{25,26,2},{26,27,1},{27,28,1},{28,29,2},{29,30,1},{30,31,2},{31,32,1},{32,33,2},{33,34,1},{34,35,2},{35,36,1},{36,37,1},{37,38,2},{38,39,1},{39,40,2},{40,41,1},{41,42,2},{42,43,1},{43,44,2},{44,45,1},{45,46,1},{46,47,2},{47,48,1},{48,49,2},{49,50,1},{50,51,2},{51,52,1},{52,53,1},{53,54,1},{54,55,2},{55,56,1},{56,57,2},{57,58,1},{58,59,2},{59,60,1},{5,1,1},{20,6,1},{40,21,1},{55,41,1},{60,56,1},{9,1,1},{26,10,1},{45,27,2},{58,46,1},{12,2,1},{30,13,1},{48,31,1},{59,49,1},{15,3,1},{34,16,1},{51,35,1},{60,52,2},{18,4,1},{38,19,1},{54,39,1},{22,7,1},{42,23,1},{57,43,1},{25,8,1},{47,28,1},{29,11,1},{50,32,1},{33,14,1},{53,36,2},{37,17,1},{44,24,1}}, {5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5},
},
};
// clang-format on

const Molecule& Find(const std::string& name)
{
    for (const Molecule& m : Molecules)
        if (name == m.Name) return m;
    // A misspelt name in a case list must fail the test, since there is no molecule to refer to.
    // The references returned point into the constant table and stay valid.
    throw std::invalid_argument(name);
}

// Each ring of the list starts at Start, has Size distinct atoms and is closed by bonds.
void ExpectRingsAreCycles(const TCTab& t, int32_t start, const RingListType& list)
{
    for (int32_t r = 1; r <= list.Count; ++r) {
        const RingType& ring = list.Rings[r];
        EXPECT_EQ(ring.Atoms[1], start);
        for (int32_t k = 1; k <= ring.Size; ++k) {
            // The last atom is followed by the first, so the closing bond is checked too: in a
            // ring of six, k = 6 is paired with Atoms[1].
            const int32_t next = ring.Atoms[k == ring.Size ? 1 : k + 1];
            EXPECT_NE(t.CheckConnect(ring.Atoms[k], next), 0) << "ring " << r;
            for (int32_t j = k + 1; j <= ring.Size; ++j)
                EXPECT_NE(ring.Atoms[k], ring.Atoms[j]);
        }
        // RingInRingList asks whether the atoms of one ring are all contained in a listed ring, so
        // each later ring goes into a list of its own. Rings found from one atom have equal size,
        // which turns containment into identity and makes one direction enough.
        for (int32_t q = r + 1; q <= list.Count; ++q) {
            RingListType one;
            one.Count = 1;
            one.Rings[1] = list.Rings[q];
            EXPECT_FALSE(RingInRingList(ring, one)) << "rings " << r << " and " << q;
        }
    }
}

TEST(TCTabRings, SmallestRingPerAtomAgreesWithRDKit)
{
    for (const Molecule& m : Molecules) {
        SCOPED_TRACE(m.Name);
        TCTab t;
        Build(t, m.Elements, m.Bonds);
        for (int32_t i = 1; i <= t.NAtoms(); ++i) {
            RingListType list;
            const int32_t n = t.FindShortestRings(static_cast<uint16_t>(i), list);
            EXPECT_EQ(n, list.Count);
            // Finding no ring and expecting none must coincide. Otherwise the size loop below,
            // which does not run for an empty list, would let a missed ring pass.
            EXPECT_EQ(n == 0, m.MinRingSize[i - 1] == 0) << "atom " << i;
            for (int32_t r = 1; r <= list.Count; ++r)
                EXPECT_EQ(list.Rings[r].Size, m.MinRingSize[i - 1]) << "atom " << i;
            ExpectRingsAreCycles(t, i, list);
        }
    }
}

TEST(TCTabRings, ShortestRingsThroughOneAtom)
{
    // Only rings of the smallest size count. Atom 4 of the spiro compound is in a ring of five and
    // one of six and gives 1, a cubane corner touches three faces, and a C60 atom has a single
    // pentagon next to its longer hexagons.
    const struct {
        const char* Name;
        int32_t Start, Count;
    } cases[] = {
        {"benzene", 1, 1},
        {"cubane", 1, 3},
        {"naphthalene", 4, 2},
        {"spirodecane", 4, 1},
        {"norbornane", 3, 2},
        {"adamantane", 2, 3},
        {"toluene", 1, 0},
        {"c60", 1, 1},
    };
    for (const auto& c : cases) {
        TCTab t;
        const Molecule& m = Find(c.Name);
        Build(t, m.Elements, m.Bonds);
        RingListType list;
        EXPECT_EQ(t.FindShortestRings(static_cast<uint16_t>(c.Start), list), c.Count) << c.Name;
    }
    TCTab t;
    const Molecule& benzene = Find("benzene");
    Build(t, benzene.Elements, benzene.Bonds);
    RingListType list;
    // A stale count, to show that the search resets the list even when the start atom does not
    // exist. Both 0 and 7 lie outside benzene's atoms 1 to 6.
    list.Count = 5;
    EXPECT_EQ(t.FindShortestRings(0, list), 0);
    EXPECT_EQ(list.Count, 0);
    EXPECT_EQ(t.FindShortestRings(7, list), 0);
    ASSERT_EQ(t.FindShortestRings(1, list), 1);
    // Path order follows the neighbour lists: 1, 2, ..., 6.
    for (int32_t k = 1; k <= 6; ++k)
        EXPECT_EQ(list.Rings[1].Atoms[k], k);
}

TEST(TCTabRings, Attributes)
{
    constexpr uint8_t R6 = atInRing | atRing6, R5 = atInRing | atRing5;
    constexpr uint8_t Other = atInRing | atOtherRing;
    // An atom collects flags from the rings found from any atom, not only from its own shortest
    // ones: spiro atom 4 gets the six-ring flag although its own search yields only the five-ring.
    // In bicyclopropyl the bond between atoms 3 and 4 lies in no ring, so they are branches but
    // not members of several rings.
    const struct {
        const char* Name;
        int32_t Rings;
        std::vector<uint8_t> Attrib;
    } cases[] = {
        {"benzene", 1, {R6, R6, R6, R6, R6, R6}},
        {"naphthalene", 2, {R6, R6, R6, R6 | atMultiRing | atBranch, R6, R6, R6, R6, R6 | atMultiRing | atBranch, R6}},
        {"toluene", 1, {atEnd | atChain, R6 | atBranch, R6, R6, R6, R6, R6}},
        {"spirodecane", 2, {R5, R5, R5, R5 | R6 | atMultiRing | atBranch, R5, R6, R6, R6, R6, R6}},
        {"cubane", 6, std::vector<uint8_t>(8, Other | atMultiRing | atBranch)},
        {
            "bicyclopropyl",
            2,
            {Other, Other, Other | atBranch, Other | atBranch, Other, Other},
        },
        {"macrocycle12", 1, std::vector<uint8_t>(12, Other)},
        {"cyclohexylpropane", 1, {atEnd | atChain, atChain, atChain, R6 | atBranch, R6, R6, R6, R6, R6}},
        // Every atom's shortest rings are its pentagon, so the twenty hexagons are not met.
        {"c60", 12, std::vector<uint8_t>(60, R5 | atBranch)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TCTab t;
        const Molecule& m = Find(c.Name);
        Build(t, m.Elements, m.Bonds);
        // This call fills in the attributes that GetAttrib reads below, so it has to come first.
        // The result is the number of rings listed: cubane gives its 6 faces, although only 5 of
        // them are independent.
        EXPECT_EQ(t.CalcAttributes(), c.Rings);
        for (int32_t i = 1; i <= t.NAtoms(); ++i)
            EXPECT_EQ(t.GetAttrib(i), c.Attrib[i - 1]) << "atom " << i;
    }
    // The values the attribute codes stand for.
    EXPECT_EQ(R6 | atMultiRing | atBranch, 184);
    EXPECT_EQ(R5 | R6 | atMultiRing | atBranch, 188);

    TCTab lone;
    Build(lone, {6, 5}, {});
    EXPECT_EQ(lone.CalcAttributes(), 0);
    // An atom without bonds is a chain atom but not an end, unlike the methyl carbon of toluene,
    // which is both.
    EXPECT_EQ(lone.GetAttrib(1), atChain);
    TCTab cyclo;
    Build(cyclo, {6, 6, 6, 6, 6}, {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}, {5, 1, 1}});
    cyclo.CalcAttributes();
    // 188 - 184 above leaves 4 for the five-ring flag, so 36 is 32 for being in a ring plus 4. The
    // ring of three below gives 32 + 2, the 2 being the flag for other sizes.
    EXPECT_EQ(cyclo.GetAttrib(3), 36);
    Build(cyclo, {6, 6, 6}, {{1, 2, 1}, {2, 3, 1}, {3, 1, 1}});
    cyclo.CalcAttributes();
    EXPECT_EQ(cyclo.GetAttrib(2), 34);
}

TEST(TCTabRings, SearchesClearTheLabels)
{
    TCTab t;
    const Molecule& m = Find("naphthalene");
    Build(t, m.Elements, m.Bonds);
    // The search uses the atom flags as its own labels. Values set beforehand do not survive it,
    // so a caller must not keep anything there across a ring search.
    for (int32_t i = 1; i <= t.NAtoms(); ++i)
        t.SetAtFlag(i, 7);
    RingListType list;
    EXPECT_EQ(t.FindSSSR(list), 2);
    for (int32_t i = 1; i <= t.NAtoms(); ++i)
        EXPECT_EQ(t.GetAtFlag(i), 0);
}

TEST(TCTabRings, RingInRingList)
{
    RingListType list;
    RingType ring;
    // With no rings listed the answer is no, even for an empty ring; as soon as one ring is
    // listed, the empty ring counts as contained.
    EXPECT_FALSE(RingInRingList(ring, list));
    list.Count = 1;
    list.Rings[1].Size = 6;
    for (int32_t k = 1; k <= 6; ++k)
        list.Rings[1].Atoms[k] = static_cast<uint8_t>(k);
    EXPECT_TRUE(RingInRingList(ring, list));  // size 0
    ring.Size = 3;
    ring.Atoms[1] = 5;
    ring.Atoms[2] = 1;
    ring.Atoms[3] = 3;
    // The order of the atoms plays no part: 5, 1, 3 are all found among 1 to 6, and that suffices.
    // Replacing a single atom by 7 is enough to turn the answer.
    EXPECT_TRUE(RingInRingList(ring, list));  // contained in a larger ring
    ring.Atoms[3] = 7;
    EXPECT_FALSE(RingInRingList(ring, list));
}

TEST(TCTabRings, RingsInMoleculeAndEndAtoms)
{
    // The ring number is bonds - atoms + 1: naphthalene gives 11 - 10 + 1 = 2 and cubane 12 - 8 +
    // 1 = 5. NextEnd is the first atom with a single neighbour from atom 1 on, or 0 if there is
    // none.
    const struct {
        const char* Name;
        int32_t Rings, NextEnd;
    } cases[] = {
        {"benzene", 1, 0}, {"naphthalene", 2, 0}, {"cubane", 5, 0}, {"toluene", 1, 1}, {"cyclohexylpropane", 1, 1}};
    for (const auto& c : cases) {
        TCTab t;
        const Molecule& m = Find(c.Name);
        Build(t, m.Elements, m.Bonds);
        EXPECT_EQ(t.RingsInMolecule(), c.Rings) << c.Name;
        EXPECT_EQ(t.FindNextEndAtom(1), c.NextEnd) << c.Name;
        EXPECT_EQ(t.FindNextEndAtom(t.NAtoms() + 1), 0);
    }
    TCTab t;
    // The formula is applied without a special case, so an empty table gives 0 - 0 + 1 = 1.
    EXPECT_EQ(t.RingsInMolecule(), 1);
    const Molecule& benzene = Find("benzene");
    Build(t, benzene.Elements, benzene.Bonds);
    CTElem cl;
    cl.AtNum = 17;
    ASSERT_TRUE(t.AddAtom(cl));
    // 6 bonds - 7 atoms + 1 = 0: the formula assumes a connected molecule.
    EXPECT_EQ(t.RingsInMolecule(), 0);  // one less per further part
    const Molecule& toluene = Find("toluene");
    Build(t, toluene.Elements, toluene.Bonds);
    // The search only goes forward from the given atom, and the methyl carbon, atom 1, lies behind
    // it.
    EXPECT_EQ(t.FindNextEndAtom(2), 0);
}

TEST(TCTabRings, StripfromChains)
{
    // Stripping takes off end atoms until none is left, so propane vanishes and ethylbenzene keeps
    // its ring of six. The bond joining biphenyl's rings has no end atom and stays. Two unbonded
    // atoms both remain, while a single atom alone is removed.
    const struct {
        std::vector<uint8_t> Elements;
        std::vector<Bond> Bonds;
        int32_t Left;
    } cases[] = {
        {{6, 6, 6}, {{1, 2, 1}, {2, 3, 1}}, 0},  // propane
        {{6, 6, 6, 6, 6, 6, 6, 6},               // ethylbenzene
         {
             {1, 2, 1},
             {2, 3, 1},
             {3, 4, 2},
             {4, 5, 1},
             {5, 6, 2},
             {6, 7, 1},
             {7, 8, 2},
             {8, 3, 1},
         },
         6},
        {Find("biphenyl").Elements, Find("biphenyl").Bonds, 12},
        {{6, 8}, {}, 2},
        {{6}, {}, 0},
    };
    for (const auto& c : cases) {
        TCTab t;
        Build(t, c.Elements, c.Bonds);
        EXPECT_EQ(t.StripfromChains(), c.Left);
        EXPECT_EQ(t.NAtoms(), c.Left);
        // No end atom may be left over: an atom has either no bonds at all, which is let through
        // as 2, or at least two.
        for (int32_t i = 1; i <= t.NAtoms(); ++i)
            EXPECT_GE(t.GetNBonds(i) == 0 ? 2 : t.GetNBonds(i), 2);
    }
    TCTab t;
    Build(t, {6, 6, 6}, {{1, 2, 1}, {2, 3, 1}});
    ASSERT_EQ(t.StripfromChains(), 0);
    ASSERT_TRUE(t.AddAtom(CTElem{}));
    EXPECT_EQ(t.GetNBonds(1), 0);  // the lone atom's record does not come back
}

// Dense tables: the bounded search finishes at once and keeps at most 100 rings.
TEST(TCTabRings, DenseTables)
{
    // K(10,10): an atom lies in 9 x 45 = 405 four-membered rings.
    TCTab k;
    // The 9 are the other atoms on the same side, and 45 = 10 * 9 / 2 are the pairs of opposite
    // atoms that close a ring of four with them.
    std::vector<Bond> bonds;
    for (int32_t a = 1; a <= 10; ++a)
        for (int32_t b = 11; b <= 20; ++b)
            bonds.push_back({a, b, 1});
    Build(k, std::vector<uint8_t>(20, 6), bonds);
    RingListType list;
    EXPECT_EQ(k.FindShortestRings(1, list), MaxRings);
    for (int32_t r = 1; r <= list.Count; ++r)
        EXPECT_EQ(list.Rings[r].Size, 4);
    ExpectRingsAreCycles(k, 1, list);
    EXPECT_EQ(k.FindSSSR(list), MaxRings);

    // 63 atoms on a circle, each bonded to the five nearest on either side.
    TCTab c;
    bonds.clear();
    // Each atom adds only its five forward bonds and receives five from behind, which makes ten
    // without entering a bond twice. The remainder wraps the circle: a = 63 with d = 1 gives 63 %
    // 63 + 1 = 1.
    for (int32_t a = 1; a <= MaxAtoms; ++a)
        for (int32_t d = 1; d <= 5; ++d)
            bonds.push_back({a, (a - 1 + d) % MaxAtoms + 1, 1});
    Build(c, std::vector<uint8_t>(MaxAtoms, 6), bonds);
    for (int32_t a = 1; a <= MaxAtoms; ++a)
        ASSERT_EQ(c.GetNBonds(a), 10);
    // The ring list fills up with triangles long before every atom is reached; atoms of no
    // listed ring count as chain atoms, which is the limit of a list of 100.
    EXPECT_EQ(c.CalcAttributes(), MaxRings);
    EXPECT_EQ(c.GetAttrib(1), atInRing | atOtherRing | atMultiRing | atBranch);
    // The last atom is bonded to atom 1 across the wrap and shares triangles with it, such as 62,
    // 63, 1.
    EXPECT_EQ(c.GetAttrib(MaxAtoms), atInRing | atOtherRing | atMultiRing | atBranch);
}

}  // namespace
}  // namespace orv
