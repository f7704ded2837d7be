/*
 * Checks the hydrogen counts, formulas, weights, group counts and fragment codes that a structure
 * table derives from its atoms and bonds. A row of input data goes through Build into a TCTab, the
 * queries run on that table, and their answers are compared with RDKit's figures, with numbers
 * worked by hand, or with a pair of data files read in step. Several tests refill one table again
 * and again, so building must replace what was there before. Atoms and formula parts are numbered
 * from 1 in the table and the formula record, but from 0 in the vectors that hold the expected
 * values.
 */
#include "orvikon/chemistry/cstruct.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "orvikon/chemistry/cdata.h"
#include "orvikon/rtl/textfile.h"

#include "tests/chemistry/cstruct_testutil.h"

namespace orv {
namespace {

using test::Bond;

// Elements and Charges run in parallel, and Bonds names its atoms by their position counted from
// 1. Hand-built rows fill in just the input and leave some or all of the expected vectors empty,
// so a loop that compares against those vectors must not be given such a row.
struct Molecule {
    const char* Name;
    std::vector<uint8_t> Elements;
    std::vector<int8_t> Charges;
    std::vector<Bond> Bonds;                           // type 4 aromatic
    // Entry i - 1 belongs to atom i. A value may be negative: the uncharged isocyanide nitrogen
    // further down expects -1.
    std::vector<int32_t> Hydrogens;                    // per atom
    // The order is not that of atomic numbers. Carbon leads and hydrogen follows; without carbon
    // hydrogen comes first, and boric acid then has oxygen (8) before boron (5).
    std::vector<std::pair<int32_t, int32_t>> Formula;  // (element, count) in formula order
    double MolWt;
    // Indexed directly by the FrgType value, so a row needs 29 entries, 0 to 28, in the order of
    // the enumeration. Naphthalene's 11 at entry 6, for example, are its aromatic bonds.
    std::vector<int32_t> Counts;  // FragmentCount for NSglBnd..NNH2
};

// Heavy-atom tables from SMILES with RDKit 2022.09 (Debian python3-rdkit), aromatic bonds
// kept: hydrogens per atom (GetTotalNumHs), the element counts arranged in formula order,
// Descriptors.MolWt, bond counts by type, atoms of degree > 2, and each group counted as the
// distinct central atoms matching a SMARTS pattern written from its definition (COOH
// [#6D3](=[#8])-[#8D1], NR2 [#7D3](-[!#7;!$([#6]=[#8])])(...)(...), CHO
// [#6;D1,D2;!$([#6](=*)=*)]=[#8], NNH2 [#7D2]-[#7D1;!$(*#*)], ...).
// clang-format off
const Molecule Molecules[] = {
    {"ethanol", {6,6,8}, {0,0,0}, {{1,2,1},{2,3,1}}, {3,2,1}, {{6,2},{1,6},{8,1}}, 46.0690, {2,1,0,0,0,0,0,0,0,0,0,0,0,0,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0}},
    {"acetic acid", {6,6,8,8}, {0,0,0,0}, {{1,2,1},{2,3,2},{2,4,1}}, {3,0,0,1}, {{6,2},{1,4},{8,2}}, 60.0520, {2,1,1,0,0,0,0,1,0,1,0,0,1,0,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0},
},
    {"methyl acetate", {6,6,8,8,6}, {0,0,0,0,0}, {{1,2,1},{2,3,2},{2,4,1},{4,5,1}}, {3,0,0,0,3}, {{6,3},{1,6},{8,2}}, 74.0790, {3,1,1,0,0,0,0,1,0,0,1,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,1,0,0},
},
    {"triethylamine", {6,6,7,6,6,6,6}, {0,0,0,0,0,0,0}, {{1,2,1},{2,3,1},{3,4,1},{4,5,1},{3,6,1},{6,7,1}}, {3,2,0,2,3,2,3}, {{6,6},{1,15},{7,1}}, 101.1930, {6,3,0,0,0,0,0,1,0,0,0,0,0,0,0,0,0,0,0,1,0,0,0,0,0,0,0,0,0},
},
    {"N,N-dimethylacetamide", {6,6,8,7,6,6}, {0,0,0,0,0,0}, {{1,2,1},{2,3,2},{2,4,1},{4,5,1},{4,6,1}}, {3,0,0,0,3,3}, {{6,4},{1,9},{7,1},{8,1}}, 87.1220, {4,1,1,0,0,0,0,2,0,0,0,0,1,0,0,0,0,0,0,0,0,0,1,0,0,0,0,0,0},
},
    {"nitrobenzene", {8,7,8,6,6,6,6,6,6}, {-1,1,0,0,0,0,0,0,0}, {{1,2,1},{2,3,2},{2,4,1},{4,5,4},{5,6,4},{6,7,4},{7,8,4},{8,9,4},{9,4,4}}, {0,0,0,0,1,1,1,1,1}, {{6,6},{1,5},{7,1},{8,2}}, 123.1110, {2,0,1,0,0,0,6,2,0,0,0,1,0,0,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0},
},
    {"chlorobenzene", {17,6,6,6,6,6,6}, {0,0,0,0,0,0,0}, {{1,2,1},{2,3,4},{3,4,4},{4,5,4},{5,6,4},{6,7,4},{7,2,4}}, {0,0,1,1,1,1,1}, {{6,6},{1,5},{17,1}}, 112.5590, {1,0,0,0,0,0,6,1,1,0,0,0,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0},
},
    {"bromobenzene", {35,6,6,6,6,6,6}, {0,0,0,0,0,0,0}, {{1,2,1},{2,3,4},{3,4,4},{4,5,4},{5,6,4},{6,7,4},{7,2,4}}, {0,0,1,1,1,1,1}, {{6,6},{1,5},{35,1}}, 157.0100, {1,0,0,0,0,0,6,1,1,0,0,0,0,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0},
},
    {"phenol", {8,6,6,6,6,6,6}, {0,0,0,0,0,0,0}, {{1,2,1},{2,3,4},{3,4,4},{4,5,4},{5,6,4},{6,7,4},{7,2,4}}, {1,0,1,1,1,1,1}, {{6,6},{1,6},{8,1}}, 94.1130, {1,0,0,0,0,0,6,1,0,0,0,0,0,0,0,1,1,0,0,0,0,0,0,0,0,0,0,0,0},
},
    {"aniline", {7,6,6,6,6,6,6}, {0,0,0,0,0,0,0}, {{1,2,1},{2,3,4},{3,4,4},{4,5,4},{5,6,4},{6,7,4},{7,2,4}}, {2,0,1,1,1,1,1}, {{6,6},{1,7},{7,1}}, 93.1290, {1,0,0,0,0,0,6,1,0,0,0,0,0,0,0,0,0,1,0,0,0,0,0,0,0,0,0,0,0},
},
    {"urea", {7,6,7,8}, {0,0,0,0}, {{1,2,1},{2,3,1},{2,4,2}}, {2,0,2,0}, {{6,1},{1,4},{7,2},{8,1}}, 60.0560, {2,0,1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,0,0,0,1,0,0,0,0,0,0,0,0},
},
    {"acetonitrile", {6,6,7}, {0,0,0}, {{1,2,1},{2,3,3}}, {3,0,0}, {{6,2},{1,3},{7,1}}, 41.0530, {1,1,0,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,0,0,0,0,0,0,0},
},
    {"acetaldehyde", {6,6,8}, {0,0,0}, {{1,2,1},{2,3,2}}, {3,1,0}, {{6,2},{1,4},{8,1}}, 44.0530, {1,1,1,0,0,0,0,0,0,0,0,0,1,0,0,0,0,0,0,0,0,0,0,1,0,0,0,0,0},
},
    {"acetyl chloride", {6,6,17,8}, {0,0,0,0}, {{1,2,1},{2,3,1},{2,4,2}}, {3,0,0,0}, {{6,2},{1,3},{8,1},{17,1}}, 78.4980, {2,1,1,0,0,0,0,1,1,0,0,0,1,0,0,0,0,0,0,0,0,0,0,0,1,0,0,0,0},
},
    {"dimethyl sulfoxide", {6,16,6,8}, {0,0,0,0}, {{1,2,1},{2,3,1},{2,4,2}}, {3,0,3,0}, {{6,2},{1,6},{8,1},{16,1}}, 78.1360, {2,0,1,0,0,0,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,0,0,0},
},
    {"nitrosobenzene", {8,7,6,6,6,6,6,6}, {0,0,0,0,0,0,0,0}, {{1,2,2},{2,3,1},{3,4,4},{4,5,4},{5,6,4},{6,7,4},{7,8,4},{8,3,4}}, {0,0,0,1,1,1,1,1}, {{6,6},{1,5},{7,1},{8,1}}, 107.1120, {1,0,1,0,0,0,6,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,0},
},
    {"phenylhydrazine", {7,7,6,6,6,6,6,6}, {0,0,0,0,0,0,0,0}, {{1,2,1},{2,3,1},{3,4,4},{4,5,4},{5,6,4},{6,7,4},{7,8,4},{8,3,4}}, {2,1,0,1,1,1,1,1}, {{6,6},{1,8},{7,2}}, 108.1440, {2,0,0,0,0,0,6,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1},
},
    {"diethylamine", {6,6,7,6,6}, {0,0,0,0,0}, {{1,2,1},{2,3,1},{3,4,1},{4,5,1}}, {3,2,1,2,3}, {{6,4},{1,11},{7,1}}, 73.1390, {4,2,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,0,0,0,0,0,0,0,0,0,0},
},
    {"benzaldehyde", {8,6,6,6,6,6,6,6}, {0,0,0,0,0,0,0,0}, {{1,2,2},{2,3,1},{3,4,4},{4,5,4},{5,6,4},{6,7,4},{7,8,4},{8,3,4}}, {0,1,0,1,1,1,1,1}, {{6,7},{1,6},{8,1}}, 106.1240, {1,1,1,0,0,0,6,1,0,0,0,0,1,0,0,0,0,0,0,0,0,0,0,1,0,0,0,0,0},
},
    {"anisole", {6,8,6,6,6,6,6,6}, {0,0,0,0,0,0,0,0}, {{1,2,1},{2,3,1},{3,4,4},{4,5,4},{5,6,4},{6,7,4},{7,8,4},{8,3,4}}, {3,0,0,1,1,1,1,1}, {{6,7},{1,8},{8,1}}, 108.1400, {2,0,0,0,0,0,6,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,0,0},
},
    {"ethylene", {6,6}, {0,0}, {{1,2,2}}, {2,2}, {{6,2},{1,4}}, 28.0540, {0,0,1,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0},
},
    {"acetylene", {6,6}, {0,0}, {{1,2,3}}, {1,1}, {{6,2},{1,2}}, 26.0380, {0,0,0,0,1,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0},
},
    {"glycine", {7,6,6,8,8}, {0,0,0,0,0}, {{1,2,1},{2,3,1},{3,4,2},{3,5,1}}, {2,2,0,0,1}, {{6,2},{1,5},{7,1},{8,2}}, 75.0670, {3,1,1,0,0,0,0,1,0,1,0,0,1,0,0,1,0,1,0,0,0,0,0,0,0,0,0,0,0},
},
    {"carbon dioxide", {8,6,8}, {0,0,0}, {{1,2,2},{2,3,2}}, {0,0,0}, {{6,1},{8,2}}, 44.0090, {0,0,2,0,0,0,0,0,0,0,0,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0},
},
    {"formaldehyde", {6,8}, {0,0}, {{1,2,2}}, {2,0}, {{6,1},{1,2},{8,1}}, 30.0260, {0,0,1,0,0,0,0,0,0,0,0,0,1,0,0,0,0,0,0,0,0,0,0,1,0,0,0,0,0},
},
    {"naphthalene", {6,6,6,6,6,6,6,6,6,6}, {0,0,0,0,0,0,0,0,0,0}, {{1,2,4},{2,3,4},{3,4,4},{4,5,4},{5,6,4},{6,7,4},{7,8,4},{8,9,4},{9,10,4},{10,1,4},{9,4,4}}, {1,1,1,0,1,1,1,1,0,1}, {{6,10},{1,8}}, 128.1740, {0,0,0,0,0,0,11,2,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0},
},
    {"pyridine", {6,6,6,7,6,6}, {0,0,0,0,0,0}, {{1,2,4},{2,3,4},{3,4,4},{4,5,4},{5,6,4},{6,1,4}}, {1,1,1,0,1,1}, {{6,5},{1,5},{7,1}}, 79.1020, {0,0,0,0,0,0,6,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0},
},
    {"thiophene", {6,6,6,16,6}, {0,0,0,0,0}, {{1,2,4},{2,3,4},{3,4,4},{4,5,4},{5,1,4}}, {1,1,1,0,1}, {{6,4},{1,4},{16,1}}, 84.1430, {0,0,0,0,0,0,5,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0},
},
    {"acetone", {6,6,6,8}, {0,0,0,0}, {{1,2,1},{2,3,1},{2,4,2}}, {3,0,3,0}, {{6,3},{1,6},{8,1}}, 58.0800, {2,2,1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0},
},
    {"bromochloromethane", {17,6,35}, {0,0,0}, {{1,2,1},{2,3,1}}, {0,2,0}, {{6,1},{1,2},{17,1},{35,1}}, 129.3840, {2,0,0,0,0,0,0,0,2,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0},
},
    {"trimethylphosphine", {6,15,6,6}, {0,0,0,0}, {{1,2,1},{2,3,1},{2,4,1}}, {3,0,3,3}, {{6,3},{1,9},{15,1}}, 76.0790, {3,0,0,0,0,0,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0},
},
    {"tetramethylsilane", {6,14,6,6,6}, {0,0,0,0,0}, {{1,2,1},{2,3,1},{2,4,1},{2,5,1}}, {3,0,3,3,3}, {{6,4},{1,12},{14,1}}, 88.2260, {4,0,0,0,0,0,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0},
},
    {"boric acid", {8,5,8,8}, {0,0,0,0}, {{1,2,1},{2,3,1},{2,4,1}}, {1,0,1,1}, {{1,3},{8,3},{5,1}}, 61.8330, {3,0,0,0,0,0,0,1,0,0,0,0,0,0,0,3,0,0,0,0,0,0,0,0,0,0,0,0,0},
},
    {"iodobenzene", {53,6,6,6,6,6,6}, {0,0,0,0,0,0,0}, {{1,2,1},{2,3,4},{3,4,4},{4,5,4},{5,6,4},{6,7,4},{7,2,4}}, {0,0,1,1,1,1,1}, {{6,6},{1,5},{53,1}}, 204.0100, {1,0,0,0,0,0,6,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0},
},
    {"acetamide", {6,6,7,8}, {0,0,0,0}, {{1,2,1},{2,3,1},{2,4,2}}, {3,0,2,0}, {{6,2},{1,5},{7,1},{8,1}}, 59.0680, {2,1,1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,0,0,0,0,0,1,0,0,0,0,0,0},
},
};
// clang-format on

void Build(TCTab& t, const Molecule& m)
{
    // Charges is read with the index of Elements, so both vectors must have the same length, even
    // when no atom is charged.
    std::vector<CTElem> atoms(m.Elements.size());
    for (std::size_t i = 0; i < m.Elements.size(); ++i) {
        atoms[i].AtNum = m.Elements[i];
        // The formula keeps atoms of different mass apart. Giving each atom the standard
        // whole-number mass of its element lets ethanol's two carbons fall into one part of mass
        // 12; a test that wants isotopes changes the mass after this call.
        atoms[i].AtWeight = static_cast<uint8_t>(IntAtWeight(m.Elements[i]));
        atoms[i].Charge = m.Charges[i];
    }
    // Callers pass tables that still hold the previous molecule and then number the new atoms from
    // 1, so the old content has to be gone after this.
    test::BuildTable(t, atoms, m.Bonds);
}

TEST(TCTabFormula, HydrogensFormulaAndWeightAgreeWithRDKit)
{
    // Each row is checked from the atom up: hydrogens per atom, their sum, the formula parts built
    // from them, and last the weight. The first failing stage therefore shows where a wrong weight
    // comes from.
    for (const Molecule& m : Molecules) {
        SCOPED_TRACE(m.Name);
        TCTab t;
        Build(t, m);
        int32_t sum = 0;
        for (int32_t i = 1; i <= t.NAtoms(); ++i) {
            EXPECT_EQ(t.NrHAtoms(i), m.Hydrogens[i - 1]) << "atom " << i;
            sum += m.Hydrogens[i - 1];
        }
        // No row of this table draws a hydrogen atom, so the sum is also the formula's hydrogen
        // count: ethanol gives 3 + 2 + 1 = 6, its {1,6} part.
        EXPECT_EQ(t.CalcMissingH(), sum);

        TFormulaRec f;
        ASSERT_TRUE(t.CalcMolecularFormula(f));
        // This must stop the test on a mismatch, since the loop below runs to f.NumAtoms and would
        // otherwise read past the end of m.Formula.
        ASSERT_EQ(f.NumAtoms, static_cast<int32_t>(m.Formula.size()));
        for (int32_t p = 1; p <= f.NumAtoms; ++p) {
            EXPECT_EQ(f.AtNum[p], m.Formula[p - 1].first) << "part " << p;
            EXPECT_EQ(f.AtCnt[p], m.Formula[p - 1].second) << "part " << p;
            // The mass comes back as Build stored it; hydrogen, which no atom of the table
            // supplied, must also get the standard mass of its element.
            EXPECT_EQ(f.AtWgt[p], IntAtWeight(f.AtNum[p]));
        }
        // The table's weights are of the 1960s: within 0.05 % of today's.
        EXPECT_NEAR(t.CalcChemMolWeight(), m.MolWt, m.MolWt * 5e-4);
    }
}

TEST(TCTabFormula, GroupCountsAgreeWithRDKitPatterns)
{
    // Groups may overlap or exclude each other, so the entries cannot be added up. Phenol's oxygen
    // counts in both entry 15 and entry 16, whereas urea's two NH2 ends show only as one hit in
    // entry 20 and leave entry 17, which aniline and glycine set, at 0.
    for (const Molecule& m : Molecules) {
        SCOPED_TRACE(m.Name);
        TCTab t;
        Build(t, m);
        // The number serves both as the enumerator and as the index into Counts, which works only
        // while the enumeration has no gaps. A new kind in the middle shifts the later columns of
        // each row.
        for (int kind = NSglBnd; kind <= NNH2; ++kind)
            EXPECT_EQ(t.FragmentCount(static_cast<FrgType>(kind)), m.Counts[kind]) << "kind " << kind;
        // 29 is one past NNH2. A value that names no group has to answer 0.
        EXPECT_EQ(t.FragmentCount(static_cast<FrgType>(29)), 0);
        EXPECT_EQ(t.FragmentCount(static_cast<FrgType>(255)), 0);
    }
}

// Hand-built cases of the hydrogen rule and the formula.
TEST(TCTabFormula, HydrogenRuleCases)
{
    // One table serves all the cases below, and each Build starts it afresh.
    TCTab t;
    // Methyl isocyanide C-N#C: the nitrogen compensates the terminal carbon's hydrogen.
    const Molecule isocyanide{"", {6, 7, 6}, {0, 0, 0}, {{1, 2, 1}, {2, 3, 3}}, {}, {}, 0, {}};
    Build(t, isocyanide);
    EXPECT_EQ(t.NrHAtoms(1), 3);
    EXPECT_EQ(t.NrHAtoms(2), -1);
    EXPECT_EQ(t.NrHAtoms(3), 1);
    // 3 - 1 + 1 = 3, the hydrogens CH3NC really has. The nitrogen has a bond sum of 4, one above
    // its valence of 3; if its count stopped at 0, the total would come out as 4.
    EXPECT_EQ(t.CalcMissingH(), 3);

    // Chlorine and sodium, unbonded: HCl and Na.
    const Molecule salt{"", {17, 11}, {0, 0}, {}, {}, {}, 0, {}};
    Build(t, salt);
    EXPECT_EQ(t.NrHAtoms(1), 1);
    EXPECT_EQ(t.NrHAtoms(2), 0);
    TFormulaRec f;
    ASSERT_TRUE(t.CalcMolecularFormula(f));
    // Two atoms give three parts, because the hydrogen implied on the chlorine gets a part of its
    // own. There is no carbon, so it stands first.
    ASSERT_EQ(f.NumAtoms, 3);
    EXPECT_EQ(f.AtNum[1], 1);
    EXPECT_EQ(f.AtNum[2], 17);
    EXPECT_EQ(f.AtNum[3], 11);

    // Ammonium without bonds (charge +1): four hydrogens; PCl5-like phosphorus with bond sum
    // 4 gets one; explicit hydrogen atoms count through their neighbour.
    const Molecule ammonium{"", {7}, {1}, {}, {}, {}, 0, {}};
    Build(t, ammonium);
    // Valence 3 plus charge 1 minus a bond sum of 0 leaves 4.
    EXPECT_EQ(t.NrHAtoms(1), 4);
    const Molecule phosphorus{"", {15, 8, 17, 17}, {0, 0, 0, 0}, {{1, 2, 2}, {1, 3, 1}, {1, 4, 1}}, {}, {}, 0, {}};
    Build(t, phosphorus);
    // The bond sum is 2 + 1 + 1 = 4, already above three, and the one hydrogen brings the
    // phosphorus to five.
    EXPECT_EQ(t.NrHAtoms(1), 1);
    const Molecule methanol{"", {6, 8, 1, 1}, {0, 0, 0, 0}, {{1, 2, 1}, {1, 3, 1}, {2, 4, 1}}, {}, {}, 0, {}};
    Build(t, methanol);
    // The bond sum is 2, one bond to oxygen and one to the drawn hydrogen, so 4 - 2 = 2 are
    // implied and the drawn one makes 3.
    EXPECT_EQ(t.NrHAtoms(1), 3);
    EXPECT_EQ(t.NrHAtoms(2), 1);
    // A drawn hydrogen reports none for itself. It is already counted at its neighbour and would
    // otherwise enter the total twice.
    EXPECT_EQ(t.NrHAtoms(3), 0);
    // Drawn hydrogens are part of this total despite the method's name: 3 + 1 + 0 + 0 = 4,
    // although only two of them are absent from the table.
    EXPECT_EQ(t.CalcMissingH(), 4);
    // Atom numbers start at 1, so 0 names no atom and gives 0.
    EXPECT_EQ(t.NrHAtoms(0), 0);
}

TEST(TCTabFormula, FormulaParts)
{
    TCTab t;
    TFormulaRec f;
    // An empty table is a success with no parts, not a failure, and it weighs exactly zero.
    ASSERT_TRUE(t.CalcMolecularFormula(f));
    EXPECT_EQ(f.NumAtoms, 0);
    EXPECT_EQ(t.CalcChemMolWeight(), 0.0);

    // Isotopes stay separate, in the order met: 12C before 13C, then H, O.
    const Molecule labelled{"", {6, 6, 8}, {0, 0, 0}, {{1, 2, 1}, {2, 3, 1}}, {}, {}, 0, {}};
    Build(t, labelled);
    // Has to follow Build, which has just given both carbons mass 12.
    t.SetAtWeight(2, 13);
    ASSERT_TRUE(t.CalcMolecularFormula(f));
    ASSERT_EQ(f.NumAtoms, 4);
    EXPECT_EQ(f.AtWgt[1], 12);
    EXPECT_EQ(f.AtWgt[2], 13);
    EXPECT_EQ(f.AtNum[3], 1);
    // The hydrogens of the 12C, the 13C and the oxygen share one part, 3 + 2 + 1 = 6; the mass of
    // the atom that carries them does not matter.
    EXPECT_EQ(f.AtCnt[3], 6);
    EXPECT_EQ(f.AtNum[4], 8);

    // Hydrogen atoms bonded to no other element are parts of their own: H2 + D2.
    const Molecule gases{"", {1, 1, 1, 1}, {0, 0, 0, 0}, {{1, 2, 1}, {3, 4, 1}}, {}, {}, 0, {}};
    Build(t, gases);
    // Build gave the four atoms the same mass, which would make a single part of four. Setting the
    // masses by hand splits them into two parts of two.
    t.SetAtWeight(1, 1);
    t.SetAtWeight(2, 1);
    t.SetAtWeight(3, 2);
    t.SetAtWeight(4, 2);
    ASSERT_TRUE(t.CalcMolecularFormula(f));
    ASSERT_EQ(f.NumAtoms, 2);
    EXPECT_EQ(f.AtWgt[1], 1);
    EXPECT_EQ(f.AtCnt[1], 2);
    EXPECT_EQ(f.AtWgt[2], 2);
    EXPECT_EQ(f.AtCnt[2], 2);

    // 21 distinct parts: refused, the record untouched.
    t.Clear();
    // z runs from 20 to 40, which makes 41 - 20 = 21 different elements, so no two atoms can share
    // a part.
    for (int32_t z = 20; z < 41; ++z) {
        CTElem rec;
        rec.AtNum = static_cast<uint8_t>(z);
        ASSERT_TRUE(t.AddAtom(rec));
    }
    // A marker record: no atom in the table has the number 99, so a partial write by the failing
    // call would show in the comparison. The same marker serves the overflow case below.
    TFormulaRec before;
    before.NumAtoms = 1;
    before.AtNum[1] = 99;
    f = before;
    EXPECT_FALSE(t.CalcMolecularFormula(f));
    EXPECT_EQ(f, before);

    // 63 carbon cations of charge +3, seven hydrogens each: 441 does not fit a count byte.
    t.Clear();
    CTElem cation;
    cation.AtNum = 6;
    cation.AtWeight = 12;
    cation.Charge = 3;
    for (int32_t i = 0; i < MaxAtoms; ++i)
        ASSERT_TRUE(t.AddAtom(cation));
    // Each cation implies 4 + 3 - 0 = 7 hydrogens, and 63 * 7 = 441. The sum is a wide integer and
    // can hold that, so only the formula, whose count stops at 255, has to refuse.
    EXPECT_EQ(t.CalcMissingH(), 441);
    EXPECT_FALSE(t.CalcMolecularFormula(f));
    EXPECT_EQ(f, before);
}

TEST(TCTabFormula, FragmentCodes)
{
    // A fragment code packs an atom and its neighbours into one integer. The low four bits hold
    // the centre's element index, and six bits follow for each neighbour: its element index times
    // 4 plus two bits for the bond type.
    TCTab t;
    // Amide carbon C1(=O2)(N3)C4, benzene for the aromatic code, a chlorine on a carbon.
    const Molecule amide{"", {6, 8, 7, 6}, {0, 0, 0, 0}, {{1, 2, 2}, {1, 3, 1}, {1, 4, 1}}, {}, {}, 0, {}};
    Build(t, amide);
    int32_t outer = -1;
    int32_t code = t.FragmentCode(1, outer);
    // Descriptors O=2*0+(5*4+2)=22, N 4*4+1=17, C 3*4+1=13, descending.
    EXPECT_EQ(code, 3 | 22 << 4 | 17 << 10 | 13 << 16);
    // The centre's symbol comes first, then the bond type and symbol of each neighbour in the
    // order of the code.
    EXPECT_EQ(FragmentStr(code), "C2O1N1C");
    // The three neighbours of the carbon end there, with no atoms beyond them, hence 0.
    EXPECT_EQ(outer, 0);
    code = t.FragmentCode(2, outer);
    EXPECT_EQ(FragmentStr(code), "O2C");
    // The oxygen's one neighbour, the carbon, leads on to two more atoms, N3 and C4.
    EXPECT_EQ(outer, 2);

    for (const Molecule& m : Molecules) {
        if (std::string(m.Name) != "chlorobenzene") continue;
        Build(t, m);
        code = t.FragmentCode(1, outer);
        // Chlorine's index 10 as the centre and one single-bonded carbon, 3 * 4 + 1 = 13, give 10
        // + 13 * 16 = 218.
        EXPECT_EQ(code, 218);
        EXPECT_EQ(FragmentStr(code), "Cl1C");
        EXPECT_EQ(outer, 2);
        // Bond type 4 leaves 0 in its two bits, and the text turns that 0 back into a 4.
        EXPECT_EQ(FragmentStr(t.FragmentCode(4, outer)), "C4C4C");
        // Cl 10 * 4 + 1 = 41 comes before the aromatic carbons 3 * 4 + 0 = 12.
        EXPECT_EQ(FragmentStr(t.FragmentCode(2, outer)), "C1Cl4C4C");
    }

    const Molecule crowded{"",
                           {6, 6, 6, 6, 6, 6},
                           {0, 0, 0, 0, 0, 0},
                           {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {1, 5, 1}, {1, 6, 1}},
                           {},
                           {},
                           0,
                           {}};
    Build(t, crowded);
    // Four neighbours take 4 + 4 * 6 = 28 bits; a fifth would need 34, more than the 32-bit code
    // has. The refusal has its own value, apart from the -1 for an element or atom number that
    // cannot be coded.
    EXPECT_EQ(t.FragmentCode(1, outer), -2);
    const Molecule sodium{"", {11, 6}, {0, 0}, {{1, 2, 1}}, {}, {}, 0, {}};
    Build(t, sodium);
    // Here it is the centre itself, sodium, that has no index.
    EXPECT_EQ(t.FragmentCode(1, outer), -1);
    EXPECT_EQ(t.FragmentCode(2, outer), -1);  // a neighbour outside the table
    EXPECT_EQ(t.FragmentCode(9, outer), -1);
    // A negative number is an error result and not a code, so it can be passed on to the text
    // function without a check.
    EXPECT_EQ(FragmentStr(-5), "ERROR");
    EXPECT_EQ(FragmentStr(15), "RR");
}

TEST(TCTabFormula, NitroWithChargedNitrogen)
{
    // Nitrobenzene drawn with two N=O: also a nitro group.
    TCTab t;
    const Molecule nitro{"", {7, 8, 8, 6}, {0, 0, 0, 0}, {{1, 2, 2}, {1, 3, 2}, {1, 4, 1}}, {}, {}, 0, {}};
    Build(t, nitro);
    EXPECT_EQ(t.FragmentCount(NO2), 1);
    // One double and one single N-O bond also occur in the nitrobenzene row above, which does
    // count as a nitro group. What differs is the charge: +1 on the nitrogen there, 0 here.
    const Molecule neutralN{"", {7, 8, 8, 6}, {0, 0, 0, 0}, {{1, 2, 2}, {1, 3, 1}, {1, 4, 1}}, {}, {}, 0, {}};
    Build(t, neutralN);
    EXPECT_EQ(t.FragmentCount(NO2), 0);  // needs the positive nitrogen
}

// Hydrogen counts of charged atoms: each record of the RDKit-written SD file (charges in
// "M  CHG" lines only) against RDKit's count per atom, hydrogen neighbours included.
TEST(TCTabFormula, ChargedHydrogenCountsAgreeWithRDKit)
{
    const std::string dir = std::string(ORV_TEST_DATA_DIR) + "/chem/";
    std::ifstream expected(dir + "hcounts.txt");
    TextFile f;
    f.Assign(dir + "hcounts.sdf");
    f.Reset();
    std::string line;
    int32_t records = 0;
    // Line k of the text file belongs to record k of the SD file, and both advance by one in each
    // round. A record that cannot be read must end the test, or the later lines would be compared
    // with the wrong molecules.
    while (std::getline(expected, line)) {
        ++records;
        // A line holds the SMILES, a bar, and the hydrogen counts in atom order, separated by
        // blanks.
        const std::string smiles = line.substr(0, line.find('|'));
        std::istringstream counts(line.substr(line.find('|') + 1));
        TCTab t;
        TPropList props;
        ASSERT_TRUE(t.ReadFromMDLSDFile(f, props)) << smiles;
        // The record carries its SMILES as its name, so this also shows when the two files have
        // fallen out of step.
        EXPECT_EQ(t.MolName, smiles);
        int32_t i = 0;
        for (int32_t h = 0; counts >> h;)
            EXPECT_EQ(t.NrHAtoms(++i), h) << smiles << " atom " << i;
        // i has counted the numbers on the line, so a line with too few or too many entries fails
        // here.
        EXPECT_EQ(i, t.NAtoms()) << smiles;
    }
    // Without this, a missing or shortened list of counts would pass, since the loop would simply
    // run fewer times or not at all.
    EXPECT_EQ(records, 21);
}

// Hand-worked rows: v valence, s bond sum (aromatic 1), a aromatic flag, h hydrogen
// neighbours; a saturated positive atom gets h + max(0, v + charge - s - a).
TEST(TCTabFormula, ChargedAndIsonitrileHydrogenRows)
{
    // clang-format off
    const Molecule rows[] = {
        // aromatic pyridinium N: v 3, s 2, a 1, +1: one H; the ring carbons one each
        {"pyridinium, aromatic bonds", {7, 6, 6, 6, 6, 6}, {1, 0, 0, 0, 0, 0}, {{1, 2, 4}, {2, 3, 4}, {3, 4, 4}, {4, 5, 4}, {5, 6, 4}, {6, 1, 4}}, {1, 1, 1, 1, 1, 1}, {}, 0, {}},
        // HCN drawn C#N: the nitrogen has no neighbour besides the carbon, so no -1
        {"hydrogen cyanide", {6, 7}, {0, 0}, {{1, 2, 3}}, {1, 0}, {}, 0, {}},
        // uncharged C-N#C keeps the compensating -1
        {"methyl isocyanide, uncharged", {6, 7, 6}, {0, 0, 0}, {{1, 2, 1}, {2, 3, 3}}, {3, -1, 1}, {}, 0, {}},
        // C[N+]#[C-]: N s 4, +1: 0; the terminal carbon 4 - 3 - 1 = 0
        {"methyl isocyanide, charged", {6, 7, 6}, {0, 1, -1}, {{1, 2, 1}, {2, 3, 3}}, {3, 0, 0}, {}, 0, {}},
        // R4P+: s 4, +1: 3 + 1 - 4 = 0, no phosphorus exception for a charged atom
        {"tetramethylphosphonium", {15, 6, 6, 6, 6}, {1, 0, 0, 0, 0}, {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {1, 5, 1}}, {0, 3, 3, 3, 3}, {}, 0, {}},
        // an explicit H on R3NH+ is counted, and the charge adds none on top: s 4
        {"trimethylammonium with its H drawn", {7, 6, 6, 6, 1}, {1, 0, 0, 0, 0}, {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {1, 5, 1}}, {1, 3, 3, 3, 0}, {}, 0, {}},
        // +2 on a saturated nitrogen with three single bonds: 3 + 2 - 3 = 2
        {"dication nitrogen", {7, 6, 6, 6}, {2, 0, 0, 0}, {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}}, {2, 3, 3, 3}, {}, 0, {}},
        // sodium ion: no valence, no hydrogen for its charge
        {"sodium ion", {11}, {1}, {}, {0}, {}, 0, {}},
    };
    // clang-format on
    TCTab t;
    // Traced for the first row: the nitrogen gets 0 + (3 + 1 - 2 - 1) = 1, and a neutral ring
    // carbon 4 - 2 - 1 = 1. The aromatic flag stands for the one bond that a bond sum of ones
    // leaves out.
    for (const Molecule& m : rows) {
        Build(t, m);
        for (int32_t i = 1; i <= t.NAtoms(); ++i)
            EXPECT_EQ(t.NrHAtoms(i), m.Hydrogens[i - 1]) << m.Name << " atom " << i;
    }
}

// Deuterium and tritium atoms are formula parts of their own, after the ordinary hydrogens.
TEST(TCTabFormula, HeavyHydrogenAtomsAreOwnParts)
{
    // One expected formula entry: element, mass and count.
    struct Part {
        uint8_t AtNum, AtWgt, AtCnt;
    };
    struct Case {
        const char* Name;
        // Masses run parallel to Elements and reach the table unchanged, so 0 can stand for an
        // atom without a given mass. A hydrogen with mass 0 must come out as ordinary hydrogen of
        // mass 1.
        std::vector<uint8_t> Elements, Masses;
        std::vector<test::Bond> Bonds;
        std::vector<Part> Parts;
    };
    // CH3D shows implied and drawn hydrogens side by side: the carbon implies 4 - 1 = 3 of mass 1,
    // and the drawn atom of mass 2 follows as its own part. In CD4 nothing is implied, so no part
    // of mass 1 may appear, not even with count 0.
    const Case cases[] = {
        {"CD4",
         {6, 1, 1, 1, 1},
         {12, 2, 2, 2, 2},
         {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {1, 5, 1}},
         {{6, 12, 1}, {1, 2, 4}}},
        {"CH3D", {6, 1}, {12, 2}, {{1, 2, 1}}, {{6, 12, 1}, {1, 1, 3}, {1, 2, 1}}},
        {"HDO", {8, 1, 1}, {16, 1, 2}, {{1, 2, 1}, {1, 3, 1}}, {{1, 1, 1}, {1, 2, 1}, {8, 16, 1}}},
        {"CH3T", {6, 1}, {12, 3}, {{1, 2, 1}}, {{6, 12, 1}, {1, 1, 3}, {1, 3, 1}}},
        {"CH4 drawn, no masses",
         {6, 1, 1, 1, 1},
         {12, 0, 0, 0, 0},
         {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {1, 5, 1}},
         {{6, 12, 1}, {1, 1, 4}}},
    };
    for (const Case& c : cases) {
        std::vector<CTElem> atoms(c.Elements.size());
        for (size_t k = 0; k < atoms.size(); ++k) {
            atoms[k].AtNum = c.Elements[k];
            // Build is bypassed here because it would overwrite these masses with the standard
            // ones.
            atoms[k].AtWeight = c.Masses[k];
        }
        TCTab t;
        test::BuildTable(t, atoms, c.Bonds);
        TFormulaRec f;
        ASSERT_TRUE(t.CalcMolecularFormula(f)) << c.Name;
        ASSERT_EQ(f.NumAtoms, static_cast<int32_t>(c.Parts.size())) << c.Name;
        for (size_t p = 0; p < c.Parts.size(); ++p) {
            EXPECT_EQ(f.AtNum[p + 1], c.Parts[p].AtNum) << c.Name << " part " << p + 1;
            EXPECT_EQ(f.AtWgt[p + 1], c.Parts[p].AtWgt) << c.Name << " part " << p + 1;
            EXPECT_EQ(f.AtCnt[p + 1], c.Parts[p].AtCnt) << c.Name << " part " << p + 1;
        }
    }
}

}  // namespace
}  // namespace orv
