/*
 * Exercises the comparing and searching side of TCTab. Tables are built from atomic numbers and
 * bond triples and then handed to CompareWith, SumForContained or SearchSubStruc. A search returns
 * yes or no and also fills a byte map supplied by the caller, which Marked turns into atom numbers
 * so that a hit can be checked atom by atom. Hand-written cases cover rings, separate parts, bond
 * types and attributes, and a data file supplies random pairs together with the answers expected
 * from RDKit.
 */
#include "orvikon/chemistry/cstruct.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/chemistry/cstruct_testutil.h"
namespace orv {
namespace {

using test::Bond;
using test::Build;

std::vector<int32_t> Marked(const std::array<uint8_t, MaxAtoms>& map)
{
    // Map index 0 stands for atom 1, hence the t - 1 below. The result is in ascending order and
    // tells which target atoms were hit, not which query atom each one stands for, so expected
    // lists have to be sorted too.
    std::vector<int32_t> atoms;
    for (int32_t t = 1; t <= MaxAtoms; ++t)
        if (map[t - 1]) atoms.push_back(t);
    return atoms;
}

// CompareWith returns a bit mask of differences, with 0 for equal tables. The first checks show
// that a table equals itself and that names differing in case alone count as equal.
TEST(TCTabSearch, CompareWith)
{
    TCTab a, b;
    Build(a, {6, 6, 8}, {{1, 2, 1}, {2, 3, 1}});
    a.MolName = "Ethanol";
    EXPECT_EQ(a.CompareWith(a), 0);
    b.CopyFrom(a);
    b.MolName = "ETHANOL";
    EXPECT_EQ(a.CompareWith(b), 0);
    // Dropping the oxygen changes the atom count, an element and a bond, so those bits must appear
    // together. Name, user byte and CAS number are still equal, so bits 2, 4 and 8 must stay
    // clear. The remaining bits are left unchecked here.
    b.DeleteAtom(3);
    const uint16_t d = a.CompareWith(b);
    EXPECT_EQ(d & (1 | 16 | 4096 | 8192), 1 | 16 | 4096 | 8192);
    EXPECT_EQ(d & (2 | 4 | 8), 0);

    // Each entry alters one field and names the one bit that must result. Filling slot 2 of atom 1
    // with neighbour 3 leaves that slot's type alone, so 4096 appears without 8192; retyping slot
    // 1 from 1 to 2 gives the reverse.
    const struct {
        void (*Change)(TCTab&);
        uint16_t Bit;
    } cases[] = {
        {[](TCTab& t) { t.MolName = "x"; }, 2},
        {[](TCTab& t) { t.UserByte = 1; }, 4},
        {[](TCTab& t) { t.CASNr = 64175; }, 8},
        {[](TCTab& t) { t.SetAtNum(1, 7); }, 16},
        {[](TCTab& t) { t.SetAtWeight(1, 13); }, 32},
        {[](TCTab& t) { t.SetAtFlag(1, 1); }, 64},
        {[](TCTab& t) { t.SetAttrib(1, 1); }, 128},
        {[](TCTab& t) { t.SetCharge(1, 1); }, 256},
        {[](TCTab& t) { t.SetCoords(1, 1, 1.0f); }, 512},
        {[](TCTab& t) { t.SetCoords(1, 2, 1.0f); }, 1024},
        {[](TCTab& t) { t.SetCoords(1, 3, 1.0f); }, 2048},
        {[](TCTab& t) { t.SetConnTo(1, 2, 3); }, 4096},
        {[](TCTab& t) { t.SetTypConn(1, 1, 2); }, 8192},
    };
    // A fresh copy per case keeps changes from adding up, and testing the whole mask for equality
    // catches a stray extra bit as well as a missing one.
    for (const auto& c : cases) {
        TCTab changed;
        changed.CopyFrom(a);
        c.Change(changed);
        EXPECT_EQ(a.CompareWith(changed), c.Bit);
    }
    // Negative zero has another bit pattern than 0.0f but compares equal to it, so comparing raw
    // bytes would wrongly set bit 512 here.
    TCTab neg;
    neg.CopyFrom(a);
    neg.SetCoords(1, 1, -0.0f);
    EXPECT_EQ(a.CompareWith(neg), 0);  // equal values are equal
}

// The argument is the part and the object is the whole. Ethanol needs two carbons and one oxygen,
// which propanol has; the reverse fails because propanol needs three carbons.
TEST(TCTabSearch, SumForContained)
{
    TCTab ethanol, propanol;
    Build(ethanol, {6, 6, 8}, {{1, 2, 1}, {2, 3, 1}});
    Build(propanol, {6, 6, 6, 8}, {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}});
    EXPECT_TRUE(propanol.SumForContained(ethanol));
    EXPECT_FALSE(ethanol.SumForContained(propanol));
    // This table has fewer atoms than propanol, so its size cannot explain the refusal: the
    // chlorine has no counterpart. An empty table, by contrast, is contained in anything it is
    // asked of here.
    TCTab chloro;
    Build(chloro, {6, 17}, {{1, 2, 1}});
    EXPECT_FALSE(propanol.SumForContained(chloro));
    EXPECT_TRUE(propanol.SumForContained(TCTab()));
}

// Each case states a target, a query and the exact outcome. Note that an empty query is not found
// by the search, although SumForContained accepts an empty table.
TEST(TCTabSearch, CasesOfThePartsRules)
{
    const std::vector<uint8_t> ethanolAtoms{6, 6, 8};
    const std::vector<Bond> ethanolBonds{{1, 2, 1}, {2, 3, 1}};
    // TAtoms and TBonds describe the target, QAtoms and QBonds the query. Atom numbers in the
    // bonds count from 1 within their own list.
    const struct {
        const char* Name;
        std::vector<uint8_t> TAtoms;
        std::vector<Bond> TBonds;
        std::vector<uint8_t> QAtoms;
        std::vector<Bond> QBonds;
        // With false, bond types are ignored, so a double bond in the query matches a single one
        // in the target; with true the same pair is refused.
        bool CheckTypes;
        bool Found;
        // Target atoms expected in the map, ascending, and empty when nothing is found. For
        // ethanol in 1-propanol the query's oxygen can sit on atom 4 alone, which forces its
        // carbons onto 3 and 2 and leaves atom 1 out.
        std::vector<int32_t> Map;
    } cases[] = {
        {"ethanol in 1-propanol",
         {6, 6, 6, 8},
         {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}},
         ethanolAtoms,
         ethanolBonds,
         true,
         true,
         {2, 3, 4}},
        {
            "1-propanol in ethanol",
            ethanolAtoms,
            ethanolBonds,
            {6, 6, 6, 8},
            {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}},
            false,
            false,
            {},
        },
        {
            "cyclohexane in hexane",
            {6, 6, 6, 6, 6, 6},
            {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}, {5, 6, 1}},
            {6, 6, 6, 6, 6, 6},
            {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}, {5, 6, 1}, {6, 1, 1}},
            false,
            false,
            {},
        },
        {"ethanol in dimethyl ether", {6, 8, 6}, {{1, 2, 1}, {2, 3, 1}}, ethanolAtoms, ethanolBonds, false, false, {}},
        {"ethene in ethane, any bond", {6, 6}, {{1, 2, 1}}, {6, 6}, {{1, 2, 2}}, false, true, {1, 2}},
        {
            "ethene in ethane, typed",
            {6, 6},
            {{1, 2, 1}},
            {6, 6},
            {{1, 2, 2}},
            true,
            false,
            {},
        },
        {
            "empty query",
            ethanolAtoms,
            ethanolBonds,
            {},
            {},
            false,
            false,
            {},
        },
        // A ring in a target that holds it, reached through a closure: benzene in toluene.
        {"benzene in toluene",
         {6, 6, 6, 6, 6, 6, 6},
         {
             {1, 2, 1},
             {2, 3, 4},
             {3, 4, 4},
             {4, 5, 4},
             {5, 6, 4},
             {6, 7, 4},
             {7, 2, 4},
         },
         {6, 6, 6, 6, 6, 6},
         {{1, 2, 4}, {2, 3, 4}, {3, 4, 4}, {4, 5, 4}, {5, 6, 4}, {6, 1, 4}},
         true,
         true,
         {2, 3, 4, 5, 6, 7}},
        // The ring test counts parts: benzene is found in benzene + a chloride ion.
        {"benzene in benzene and Cl",
         {6, 6, 6, 6, 6, 6, 17},
         {{1, 2, 4}, {2, 3, 4}, {3, 4, 4}, {4, 5, 4}, {5, 6, 4}, {6, 1, 4}},
         {6, 6, 6, 6, 6, 6},
         {{1, 2, 4}, {2, 3, 4}, {3, 4, 4}, {4, 5, 4}, {5, 6, 4}, {6, 1, 4}},
         true,
         true,
         {1, 2, 3, 4, 5, 6}},
        // A methyl on the atom that closes the query ring must be matched as well:
        // methylcyclohexane is not in cyclohexane + propane.
        {"closing atom's substituent",
         {6, 6, 6, 6, 6, 6, 6, 6, 6},
         {
             {1, 2, 1},
             {2, 3, 1},
             {3, 4, 1},
             {4, 5, 1},
             {5, 6, 1},
             {6, 1, 1},
             {7, 8, 1},
             {8, 9, 1},
         },
         {6, 6, 6, 6, 6, 6, 6},
         {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}, {5, 6, 1}, {6, 1, 1}, {6, 7, 1}},
         false,
         false,
         {}},
        // A closure bond of another type is refused when bond types count.
        {
            "closure bond type",
            {6, 6, 6},
            {{1, 2, 1}, {2, 3, 1}, {3, 1, 1}},
            {6, 6, 6},
            {{1, 2, 1}, {2, 3, 1}, {3, 1, 2}},
            true,
            false,
            {},
        },
        {
            "closure bond type ignored",
            {6, 6, 6},
            {{1, 2, 1}, {2, 3, 1}, {3, 1, 1}},
            {6, 6, 6},
            {{1, 2, 1}, {2, 3, 1}, {3, 1, 2}},
            false,
            true,
            {1, 2, 3},
        },
        // Every part of the query is matched: O + N is not in ethanol.
        {"two-part query", ethanolAtoms, ethanolBonds, {8, 7}, {}, false, false, {}},
        {"two-part query found", {6, 6, 8, 7}, {{1, 2, 1}, {2, 3, 1}}, {8, 6}, {}, false, true, {1, 3}},
        // Backtracking into an earlier branch: the first choice for the N's first carbon
        // leads nowhere for the query's C=O.
        {
            "backtracking",
            {7, 6, 6, 8},
            {{1, 2, 1}, {1, 3, 1}, {3, 4, 2}},
            {7, 6, 8},
            {{1, 2, 1}, {2, 3, 2}},
            true,
            true,
            {1, 3, 4},
        },
        // An atom with ten neighbours: a query star of nine around it.
        {"ten neighbours",
         {6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 8},
         {
             {1, 2, 1},
             {1, 3, 1},
             {1, 4, 1},
             {1, 5, 1},
             {1, 6, 1},
             {1, 7, 1},
             {1, 8, 1},
             {1, 9, 1},
             {1, 10, 1},
             {1, 11, 1},
         },
         {6, 6, 6, 6, 6, 6, 6, 6, 6, 8},
         {
             {1, 2, 1},
             {1, 3, 1},
             {1, 4, 1},
             {1, 5, 1},
             {1, 6, 1},
             {1, 7, 1},
             {1, 8, 1},
             {1, 9, 1},
             {1, 10, 1},
         },
         true,
         true,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 11}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TCTab target, query;
        Build(target, c.TAtoms, c.TBonds);
        Build(query, c.QAtoms, c.QBonds);
        std::array<uint8_t, MaxAtoms> map;
        // Stale nonzero bytes would show up in Marked, so this filling proves that the search
        // clears the map itself, on a miss and for an empty query too.
        map.fill(7);
        EXPECT_EQ(target.SearchSubStruc(query, map, c.CheckTypes), c.Found);
        EXPECT_EQ(Marked(map), c.Map);
    }
}

TEST(TCTabSearch, AttributesTakePart)
{
    // Elements and bond types stay the same for both searches, so the changed answer can come from
    // the attributes alone. The ring has no end atoms to offer once the chain's atoms ask for
    // them.
    TCTab ring, chain;
    Build(ring, {6, 6, 6, 6, 6, 6}, {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}, {5, 6, 1}, {6, 1, 1}});
    ring.CalcAttributes();
    Build(chain, {6, 6}, {{1, 2, 1}});
    std::array<uint8_t, MaxAtoms> map;
    EXPECT_TRUE(ring.SearchSubStruc(chain, map, true));  // attributes 0 accept any atom
    chain.CalcAttributes();                              // both atoms atChain | atEnd
    EXPECT_FALSE(ring.SearchSubStruc(chain, map, true));
}

// Differential test: random pairs against RDKit's HasSubstructMatch.
TEST(TCTabSearch, AgreesWithRDKitOnRandomPairs)
{
    std::ifstream in(std::string(ORV_TEST_DATA_DIR) + "/chemistry/substruct_rdkit.txt");
    ASSERT_TRUE(in.good());
    // After a two-character prefix a line holds comma-separated atomic numbers, one separator
    // token that is read and ignored, and then bonds as A:B:Type. For instance "6,6,8 | 1:2:1
    // 2:3:1" after the prefix gives three atoms and two bonds. A line shorter than two characters
    // makes substr throw.
    auto parse = [](const std::string& line, TCTab& t) {
        std::istringstream s(line.substr(2));
        std::string elements, bar, bond;
        s >> elements >> bar;
        std::vector<uint8_t> atoms;
        std::istringstream e(elements);
        for (std::string z; std::getline(e, z, ',');)
            atoms.push_back(static_cast<uint8_t>(std::stoi(z)));
        std::vector<Bond> bonds;
        while (s >> bond) {
            Bond b{};
            // The %d conversions write through int pointers, so the three fields of Bond must stay
            // int. A failed assertion leaves the lambda before Build and does not end the test by
            // itself.
            ASSERT_EQ(std::sscanf(bond.c_str(), "%d:%d:%d", &b.A, &b.B, &b.Type), 3);
            bonds.push_back(b);
        }
        Build(t, atoms, bonds);
    };
    int pairs = 0;
    std::string tLine, qLine, rLine;
    // A record is three consecutive lines: target, query, result. Blank lines and # lines are
    // skipped between records but not inside one.
    while (std::getline(in, tLine)) {
        if (tLine.empty() || tLine[0] == '#') continue;
        ASSERT_TRUE(std::getline(in, qLine) && std::getline(in, rLine));
        TCTab target, query;
        parse(tLine, target);
        parse(qLine, query);
        // The two numbers are the expected answers without and with bond types; 1 means found.
        int any = -1, typed = -1;
        ASSERT_EQ(std::sscanf(rLine.c_str(), "R %d %d", &any, &typed), 2);
        std::array<uint8_t, MaxAtoms> map;
        EXPECT_EQ(target.SearchSubStruc(query, map, false), any == 1) << tLine << "\n" << qLine;
        EXPECT_EQ(target.SearchSubStruc(query, map, true), typed == 1) << tLine << "\n" << qLine;
        // The typed search has reused the map, so the untyped search is repeated before its marks
        // are counted. Adding up the bytes equals the number of query atoms when the marks are
        // ones on distinct target atoms.
        if (any == 1) {
            // The map marks one target atom per query atom.
            ASSERT_TRUE(target.SearchSubStruc(query, map, false));
            int32_t marked = 0;
            for (const uint8_t m : map)
                marked += m;
            EXPECT_EQ(marked, query.NAtoms());
        }
        ++pairs;
    }
    // Guards against an empty or cut-off data file, with which the loop would pass without testing
    // much.
    EXPECT_GT(pairs, 250);
}

}  // namespace
}  // namespace orv
