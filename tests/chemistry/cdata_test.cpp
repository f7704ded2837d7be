/*
 * Holds the element functions and the CAS number functions of cdata.h to values that do not come
 * from the code under test. One loop takes each row of Elements, passes its Z to the functions and
 * compares the answers; where the library's table is known to differ, FindZ looks up a replacement
 * name or a wider tolerance by the same Z. Further tests pin single values exactly, try numbers
 * outside the table and check the radii and layout cells. The CAS tests cover the check digit, the
 * formatting, the parsing and finally the way from number to text and back. The reference tables
 * are constant and the tests share no other state, so they may run in any order.
 */
#include "orvikon/chemistry/cdata.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace orv {
namespace {

// Reference values of an independent source, by atomic number:
// - symbols from RDKit 2022.09 (Debian python3-rdkit, GetPeriodicTable);
// - names, the most abundant natural isotope (0: none occurs naturally), the exact mass of
//   the isotope the table chose and the standard atomic weight (0: none) from Debian
//   python3-periodictable 1.6.0 (NIST isotope masses and abundances);
// - outer electrons counted from the ground-state configurations of Debian bodr 10 (Blue
//   Obelisk): s and p electrons of the outermost shell for main groups, its s electrons for
//   d and f elements; bodr's Nb (4d4) and Tc (4d6 5s1) replaced by NIST's 4d4 5s1 and 4d5 5s2;
// - positions from bodr's block, group and period (lanthanides and actinides in series order).
struct ElementRef {
    int32_t Z;
    const char* Symbol;
    const char* Name;
    // 0 makes the loop skip the IntAtWeight comparison, so the isotope chosen for such an element
    // is checked there only through its exact mass.
    int32_t MostAbundant;
    double IsotopeMass;
    // Sets the tolerance for IsotopeMass as half a unit of the last decimal, with a floor of 1e-4:
    // 2 decimals allow 5e-3, 3 allow 5e-4, and 4 or more allow 1e-4.
    int32_t Decimals;  // decimals the table gives for the exact mass (6 for 12 and 230)
    // 0 is an expectation too: ChemAtWeight must then return exactly 0.
    double AtomicWeight;
    int32_t Outer;
    // Column and Row count from 0. Rows 7 and 8 hold the two separate series, which start at
    // column 4 with cerium and thorium; lanthanum and actinium stay in rows 5 and 6.
    int32_t Column;
    int32_t Row;
};

// One row for each atomic number from 1 to 103. The loop reads Z from the row and not from its
// position, and the size check in the test ties the number of rows to MaxElem.
constexpr ElementRef Elements[] = {
    {1, "H", "hydrogen", 1, 1.0078250321, 6, 1.00794, 1, 0, 0},
    {2, "He", "helium", 4, 4.0026032497, 6, 4.002602, 2, 17, 0},
    {3, "Li", "lithium", 7, 7.016004, 6, 6.941, 1, 0, 1},
    {4, "Be", "beryllium", 9, 9.0121821, 6, 9.012182, 2, 1, 1},
    {5, "B", "boron", 11, 11.0093055, 6, 10.811, 3, 12, 1},
    {6, "C", "carbon", 12, 12.0, 6, 12.0107, 4, 13, 1},
    {7, "N", "nitrogen", 14, 14.0030740052, 6, 14.0067, 5, 14, 1},
    {8, "O", "oxygen", 16, 15.9949146221, 6, 15.9994, 6, 15, 1},
    {9, "F", "fluorine", 19, 18.9984032, 6, 18.9984032, 7, 16, 1},
    {10, "Ne", "neon", 20, 19.9924401759, 5, 20.1797, 8, 17, 1},
    {11, "Na", "sodium", 23, 22.98976967, 5, 22.98977, 1, 0, 2},
    {12, "Mg", "magnesium", 24, 23.9850419, 6, 24.305, 2, 1, 2},
    {13, "Al", "aluminum", 27, 26.98153844, 6, 26.981538, 3, 12, 2},
    {14, "Si", "silicon", 28, 27.9769265327, 6, 28.0855, 4, 13, 2},
    {15, "P", "phosphorus", 31, 30.97376151, 6, 30.973761, 5, 14, 2},
    {16, "S", "sulfur", 32, 31.97207069, 6, 32.065, 6, 15, 2},
    {17, "Cl", "chlorine", 35, 34.96885271, 6, 35.453, 7, 16, 2},
    {18, "Ar", "argon", 40, 39.962383123, 6, 39.948, 8, 17, 2},
    {19, "K", "potassium", 39, 38.9637069, 6, 39.0983, 1, 0, 3},
    {20, "Ca", "calcium", 40, 39.9625912, 6, 40.078, 2, 1, 3},
    {21, "Sc", "scandium", 45, 44.9559102, 6, 44.95591, 2, 2, 3},
    {22, "Ti", "titanium", 48, 47.9479471, 6, 47.867, 2, 3, 3},
    {23, "V", "vanadium", 51, 50.9439637, 6, 50.9415, 2, 4, 3},
    {24, "Cr", "chromium", 52, 51.9405119, 5, 51.9961, 1, 5, 3},
    {25, "Mn", "manganese", 55, 54.9380496, 6, 54.938049, 2, 6, 3},
    {26, "Fe", "iron", 56, 55.9349421, 6, 55.845, 2, 7, 3},
    {27, "Co", "cobalt", 59, 58.9332002, 6, 58.9332, 2, 8, 3},
    {28, "Ni", "nickel", 58, 57.9353479, 6, 58.6934, 2, 9, 3},
    {29, "Cu", "copper", 63, 62.9296011, 5, 63.546, 1, 10, 3},
    {30, "Zn", "zinc", 64, 63.9291466, 5, 65.409, 2, 11, 3},
    {31, "Ga", "gallium", 69, 68.925581, 5, 69.723, 3, 12, 3},
    {32, "Ge", "germanium", 74, 73.9211782, 6, 72.64, 4, 13, 3},
    {33, "As", "arsenic", 75, 74.9215964, 4, 74.9216, 5, 14, 3},
    {34, "Se", "selenium", 80, 79.9165218, 6, 78.96, 6, 15, 3},
    {35, "Br", "bromine", 79, 78.9183376, 6, 79.904, 7, 16, 3},
    {36, "Kr", "krypton", 84, 83.911507, 6, 83.798, 8, 17, 3},
    {37, "Rb", "rubidium", 85, 84.9117893, 6, 85.4678, 1, 0, 4},
    {38, "Sr", "strontium", 88, 87.9056143, 6, 87.62, 2, 1, 4},
    {39, "Y", "yttrium", 89, 88.9058479, 6, 88.90585, 2, 2, 4},
    {40, "Zr", "zirconium", 90, 89.9047037, 6, 91.224, 2, 3, 4},
    {41, "Nb", "niobium", 93, 92.9063775, 5, 92.90638, 1, 4, 4},
    {42, "Mo", "molybdenum", 98, 97.9054078, 5, 95.94, 1, 5, 4},
    {43, "Tc", "technetium", 0, 96.906365, 3, 0, 2, 6, 4},
    {44, "Ru", "ruthenium", 102, 101.9043495, 6, 101.07, 1, 7, 4},
    {45, "Rh", "rhodium", 103, 102.905504, 6, 102.9055, 1, 8, 4},
    {46, "Pd", "palladium", 106, 105.903483, 6, 106.42, 0, 9, 4},
    {47, "Ag", "silver", 107, 106.905093, 6, 107.8682, 1, 10, 4},
    {48, "Cd", "cadmium", 114, 113.9033581, 6, 112.411, 2, 11, 4},
    {49, "In", "indium", 115, 114.903878, 6, 114.818, 3, 12, 4},
    {50, "Sn", "tin", 120, 119.9021966, 6, 118.71, 4, 13, 4},
    {51, "Sb", "antimony", 121, 120.903818, 6, 121.76, 5, 14, 4},
    {52, "Te", "tellurium", 130, 129.9062228, 6, 127.6, 6, 15, 4},
    {53, "I", "iodine", 127, 126.904468, 6, 126.90447, 7, 16, 4},
    {54, "Xe", "xenon", 132, 131.9041545, 6, 131.293, 8, 17, 4},
    {55, "Cs", "cesium", 133, 132.905447, 6, 132.90545, 1, 0, 5},
    {56, "Ba", "barium", 138, 137.905241, 6, 137.327, 2, 1, 5},
    {57, "La", "lanthanum", 139, 138.906348, 6, 138.9055, 2, 2, 5},
    {58, "Ce", "cerium", 140, 139.905434, 6, 140.116, 2, 4, 7},
    {59, "Pr", "praseodymium", 141, 140.907648, 6, 140.90765, 2, 5, 7},
    {60, "Nd", "neodymium", 142, 141.907719, 6, 144.24, 2, 6, 7},
    {61, "Pm", "promethium", 0, 144.912744, 3, 0, 2, 7, 7},
    {62, "Sm", "samarium", 152, 151.919728, 6, 150.36, 2, 8, 7},
    {63, "Eu", "europium", 153, 152.921226, 5, 151.964, 2, 9, 7},
    {64, "Gd", "gadolinium", 158, 157.924101, 6, 157.25, 2, 10, 7},
    {65, "Tb", "terbium", 159, 158.925343, 6, 158.92534, 2, 11, 7},
    {66, "Dy", "dysprosium", 164, 163.929171, 6, 162.5, 2, 12, 7},
    {67, "Ho", "holmium", 165, 164.930319, 6, 164.93032, 2, 13, 7},
    {68, "Er", "erbium", 166, 165.93029, 6, 167.259, 2, 14, 7},
    {69, "Tm", "thulium", 169, 168.934211, 6, 168.93421, 2, 15, 7},
    {70, "Yb", "ytterbium", 174, 173.9388581, 6, 173.04, 2, 16, 7},
    {71, "Lu", "lutetium", 175, 174.9407679, 6, 174.967, 2, 17, 7},
    {72, "Hf", "hafnium", 180, 179.9465488, 6, 178.49, 2, 3, 5},
    {73, "Ta", "tantalum", 181, 180.947996, 6, 180.9479, 2, 4, 5},
    {74, "W", "tungsten", 184, 183.9509326, 6, 183.84, 2, 5, 5},
    {75, "Re", "rhenium", 187, 186.9557508, 6, 186.207, 2, 6, 5},
    {76, "Os", "osmium", 192, 191.961479, 6, 190.23, 2, 7, 5},
    {77, "Ir", "iridium", 193, 192.962924, 6, 192.217, 2, 8, 5},
    {78, "Pt", "platinum", 195, 194.964774, 6, 195.078, 1, 9, 5},
    {79, "Au", "gold", 197, 196.966552, 6, 196.96655, 1, 10, 5},
    {80, "Hg", "mercury", 202, 201.970626, 6, 200.59, 2, 11, 5},
    {81, "Tl", "thallium", 205, 204.974412, 6, 204.3833, 3, 12, 5},
    {82, "Pb", "lead", 208, 207.976636, 6, 207.2, 4, 13, 5},
    {83, "Bi", "bismuth", 209, 208.980383, 6, 208.98038, 5, 14, 5},
    {84, "Po", "polonium", 0, 208.982416, 4, 0, 6, 15, 5},
    {85, "At", "astatine", 0, 210.987481, 4, 0, 7, 16, 5},
    {86, "Rn", "radon", 0, 222.0175705, 4, 0, 8, 17, 5},
    {87, "Fr", "francium", 0, 223.0197307, 4, 0, 1, 0, 6},
    {88, "Ra", "radium", 0, 226.0254026, 4, 0, 2, 1, 6},
    {89, "Ac", "actinium", 0, 227.027747, 4, 0, 2, 2, 6},
    {90, "Th", "thorium", 232, 232.0380504, 6, 232.0381, 2, 4, 8},
    {91, "Pa", "protactinium", 231, 230.034533, 6, 231.03588, 2, 5, 8},
    {92, "U", "uranium", 238, 238.0507826, 6, 238.02891, 2, 6, 8},
    {93, "Np", "neptunium", 0, 237.0481673, 3, 0, 2, 7, 8},
    {94, "Pu", "plutonium", 0, 244.064198, 2, 0, 2, 8, 8},
    {95, "Am", "americium", 0, 243.0613727, 4, 0, 2, 9, 8},
    {96, "Cm", "curium", 0, 247.070347, 2, 0, 2, 10, 8},
    {97, "Bk", "berkelium", 0, 247.070299, 4, 0, 2, 11, 8},
    {98, "Cf", "californium", 0, 251.07958, 3, 0, 2, 12, 8},
    {99, "Es", "einsteinium", 0, 254.088016, 4, 0, 2, 13, 8},
    {100, "Fm", "fermium", 0, 257.095099, 3, 0, 2, 14, 8},
    {101, "Md", "mendelevium", 0, 257.095535, 3, 0, 2, 15, 8},
    {102, "No", "nobelium", 0, 255.093232, 2, 0, 2, 16, 8},
    {103, "Lr", "lawrencium", 0, 256.09876, 2, 0, 2, 17, 8},
};

// Where the table keeps an older spelling than the reference.
struct NameSpelling {
    int32_t Z;
    // Compared as it stands, without AsciiLower, so it must be written exactly as CElemName
    // returns it.
    const char* Name;
};
constexpr NameSpelling HistoricNames[] = {
    {3, "litium"}, {9, "flourine"}, {23, "vanadin"}, {61, "prometium"}, {89, "actinum"}};

// Exact masses agree with the reference to the decimals the table gives, but not closer
// than 1e-4 u (the table predates the current mass evaluations by some 1e-5 u); these
// radioactive isotopes carry older values off by more.
struct MassTolerance {
    int32_t Z;
    // Absolute in u when used for exact masses, but a fraction of the weight when used for average
    // weights.
    double Tolerance;
};
// An entry here replaces the tolerance derived from Decimals. Technetium shows the need: the table
// has 96.905 and the reference 96.906365, a gap of 1.365e-3, which fits 1.4e-3 but not the 5e-4
// that 3 decimals would give.
constexpr MassTolerance CoarseExactMasses[] = {
    {43, 1.4e-3}, {61, 5.8e-3}, {91, 0.035}, {98, 6e-4}, {100, 2.2e-3}, {101, 1.6e-3}, {102, 0.074}, {103, 0.079}};

// Average weights agree to 3.5e-4 relative; these were revised markedly since.
constexpr MassTolerance RevisedWeights[] = {{22, 7e-4}, {30, 7e-4}, {32, 7e-4}};

// Linear search that works for any array whose rows have a Z; taking the array by reference lets
// the compiler deduce its length. The first match wins, so a second row with the same Z would have
// no effect. The result points into the array passed in.
template <typename T, std::size_t N>
const T* FindZ(const T (&rows)[N], int32_t z)
{
    for (const T& r : rows)
        if (r.Z == z) return &r;
    // Null is the usual outcome and means that the element has no exception, so callers must test
    // for it before reading the row.
    return nullptr;
}

// Changes only A to Z and does not depend on the locale. The string is taken by value, so the
// caller's text stays as it was.
std::string AsciiLower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

TEST(CdataElements, TableAgreesWithReference)
{
    // Must stop the test: with a different count the loop would leave elements out or ask for
    // numbers beyond the table.
    ASSERT_EQ(std::size(Elements), static_cast<std::size_t>(MaxElem));
    for (const ElementRef& e : Elements) {
        // Adds the symbol to every failure message of this pass, since the checks below do not
        // print the element themselves.
        SCOPED_TRACE(e.Symbol);
        EXPECT_EQ(CElemSymb(e.Z), e.Symbol);
        EXPECT_EQ(AtomicNumber(e.Symbol), e.Z);

        const NameSpelling* old = FindZ(HistoricNames, e.Z);
        // A historic spelling replaces the reference name completely: for 9 only "flourine"
        // passes, and "fluorine" would fail.
        EXPECT_EQ(CElemName(e.Z), old ? std::string(old->Name) : AsciiLower(e.Name));

        // Protactinium: the table chose 230Pa, not the naturally occurring 231Pa.
        if (e.MostAbundant != 0 && e.Z != 91) {
            EXPECT_EQ(IntAtWeight(e.Z), e.MostAbundant);
        }

        const MassTolerance* coarse = FindZ(CoarseExactMasses, e.Z);
        // Plutonium with 2 decimals gets 0.5 x 0.01 = 5e-3. Iron with 6 would get 5e-7, so the
        // floor raises it to 1e-4.
        const double digits = std::max(1e-4, 0.5 * std::pow(10.0, -e.Decimals));
        EXPECT_NEAR(ExactAtWeight(e.Z), e.IsotopeMass, coarse ? coarse->Tolerance : digits);

        // Protactinium has a standard weight today, the table none.
        if (e.AtomicWeight == 0.0 || e.Z == 91) {
            EXPECT_EQ(ChemAtWeight(e.Z), 0.0);
        } else {
            const MassTolerance* revised = FindZ(RevisedWeights, e.Z);
            // The tolerance grows with the weight: iron may differ by 55.845 x 3.5e-4, about 0.02,
            // and titanium, with its own entry, by 47.867 x 7e-4, about 0.034.
            EXPECT_NEAR(ChemAtWeight(e.Z), e.AtomicWeight, e.AtomicWeight * (revised ? revised->Tolerance : 3.5e-4));
        }

        EXPECT_EQ(NumOuterElectrons(e.Z), e.Outer);

        // No cell has the coordinate -1, so a call that left either variable unwritten would fail
        // below.
        int32_t col = -1, row = -1;
        PerSysCoord(e.Z, col, row);
        EXPECT_EQ(col, e.Column);
        EXPECT_EQ(row, e.Row);
    }
}

TEST(CdataElements, ExactValuesOfTheTable)
{
    EXPECT_EQ(ExactAtWeight(6), 12.0);
    EXPECT_EQ(ChemAtWeight(43), 0.0);
    // The reference loop skips this value because technetium has no natural isotope, so it is
    // pinned here.
    EXPECT_EQ(IntAtWeight(43), 97);
    EXPECT_DOUBLE_EQ(ExactAtWeight(43), 96.905);
    // Zero is a real answer for palladium, whose outer s shell is empty in the ground state; it
    // looks the same as the answer for a number outside the table.
    EXPECT_EQ(NumOuterElectrons(46), 0);
    EXPECT_EQ(CElemSymb(103), "Lr");
    EXPECT_EQ(CElemName(13), "aluminum");
}

TEST(CdataElements, OutsideTheTableGivesEmptyResults)
{
    // 0 and 104 lie just beyond either end of the table. The two extremes would expose a range
    // check that does arithmetic on z first, because z - 1 or z + 1 can overflow there.
    for (const int32_t z : {0, -1, 104, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()}) {
        SCOPED_TRACE(z);
        EXPECT_EQ(CElemSymb(z), "");
        EXPECT_EQ(CElemName(z), "");
        EXPECT_EQ(IntAtWeight(z), 0);
        EXPECT_EQ(ExactAtWeight(z), 0.0);
        EXPECT_EQ(ChemAtWeight(z), 0.0);
        EXPECT_EQ(VDWRadius(z), 0.0);
        EXPECT_EQ(NumOuterElectrons(z), 0);
        // Starts at 5 to prove that zeros are really written. Cell (0, 0) is also hydrogen's, so a
        // caller cannot recognise a bad number from the cell alone.
        int32_t col = 5, row = 5;
        PerSysCoord(z, col, row);
        EXPECT_EQ(col, 0);
        EXPECT_EQ(row, 0);
    }
}

TEST(CdataElements, AtomicNumberMatchesExactly)
{
    // Upper and lower case count, blanks are not trimmed, and "D" is not accepted for hydrogen.
    // Anything unknown gives 0, which is no element's number.
    const struct {
        const char* Text;
        int32_t Z;
    } cases[] = {
        {"Cl", 17}, {"CL", 0}, {"cl", 0}, {"", 0}, {"Xx", 0}, {"D", 0}, {" C", 0}, {"C ", 0}, {"C", 6}, {"Lr", 103}};
    for (const auto& c : cases)
        EXPECT_EQ(AtomicNumber(c.Text), c.Z) << '"' << c.Text << '"';
}

// Van der Waals radii: the nonzero entries against the radii of bodr 10 (the same as RDKit's
// GetRvdw) to 0.15 angstrom; the table's boron and silicon lie far from any published value.
TEST(CdataElements, VanDerWaalsRadii)
{
    const struct {
        int32_t Z;
        double Reference;
    } radii[] = {{1, 1.2},
                 {6, 1.7},
                 {7, 1.6},
                 {8, 1.55},
                 {9, 1.5},
                 {15, 1.95},
                 {16, 1.8},
                 {17, 1.8},
                 {33, 2.05},
                 {34, 1.9},
                 {35, 1.9},
                 {51, 2.2},
                 {52, 2.1},
                 {53, 2.1}};
    // The extra 1e-12 keeps a difference of just 0.15 from failing through rounding. Carbon, with
    // 1.8 against 1.7, uses 0.1 of it.
    for (const auto& r : radii)
        EXPECT_NEAR(VDWRadius(r.Z), r.Reference, 0.15 + 1e-12) << r.Z;
    // Boron and silicon are missing from the list above, so their values are pinned exactly
    // instead.
    EXPECT_DOUBLE_EQ(VDWRadius(5), 0.98);
    EXPECT_DOUBLE_EQ(VDWRadius(14), 1.38);
    EXPECT_DOUBLE_EQ(VDWRadius(6), 1.8);

    // Counting catches a radius that appears for an element not listed, which the comparisons
    // above would not notice. Each true comparison adds 1.
    int nonzero = 0;
    for (int32_t z = 1; z <= 53; ++z)
        nonzero += VDWRadius(z) != 0.0;
    EXPECT_EQ(nonzero, 16);  // the 14 above with boron and silicon
    EXPECT_EQ(VDWRadius(2), 0.0);
    EXPECT_EQ(VDWRadius(54), 0.0);
}

TEST(CdataElements, LayoutCells)
{
    // The corners of the layout. In the separate rows the column is Z - 54 for the first series
    // (58 gives 4, 71 gives 17) and Z - 86 for the second (103 gives 17).
    const struct {
        int32_t Z, Column, Row;
    } cells[] = {{26, 7, 3}, {58, 4, 7}, {57, 2, 5}, {89, 2, 6}, {71, 17, 7}, {103, 17, 8}};
    for (const auto& c : cells) {
        int32_t col = -1, row = -1;
        PerSysCoord(c.Z, col, row);
        EXPECT_EQ(col, c.Column) << c.Z;
        EXPECT_EQ(row, c.Row) << c.Z;
    }
}

// Check digits worked out by hand (digit next to the check digit weighs 1, then 2, ...).
TEST(CdataCAS, CheckDigit)
{
    // For 7732185 the check digit is 5 and the sum is 8x1 + 1x2 + 2x3 + 3x4 + 7x5 + 7x6 = 105,
    // whose last digit is 5. A lone digit has nothing before it and so a sum of 0, which is why 0
    // is valid while 5 and 9 are not.
    const struct {
        int32_t Nr;
        bool Valid;
    } cases[] = {
        {7732185, true},  // water
        {50000, true},    // formaldehyde
        {64175, true},    // ethanol
        {71432, true},    // benzene
        {58082, true},    // caffeine
        {7647145, true},  // sodium chloride
        {7732184, false},
        {50001, false},
        {64176, false},
        {71433, false},
        {0, true},
        {5, false},
        {9, false},
        {10, false},
        {std::numeric_limits<int32_t>::max(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckCASNr(c.Nr), c.Valid) << c.Nr;
}

TEST(CdataCAS, Format)
{
    // The last digit and the two before it are split off, and short numbers are filled with zeros,
    // so 5 becomes "0-00-5". The check digit is not tested: 1234 is formatted although its sum, 3
    // + 4 + 3 = 10, calls for 0. The smallest int32_t has no positive counterpart in 32 bits, yet
    // must keep all its digits.
    const struct {
        int32_t Nr;
        const char* Text;
    } cases[] = {
        {50000, "50-00-0"},
        {7732185, "7732-18-5"},
        {5, "0-00-5"},
        {0, "0-00-0"},
        {1234, "1-23-4"},
        {123456789, "123456-78-9"},
        {2147483647, "2147483-64-7"},
        {-7732185, "-7732-18-5"},
        {std::numeric_limits<int32_t>::min(), "-2147483-64-8"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatCASNr(c.Nr), c.Text);
}

TEST(CdataCAS, Parse)
{
    // Tells two kinds of failure apart. Text of the right form with a wrong check digit returns
    // false but still delivers the number, as "7732-18-4" does; malformed or too large text
    // returns false and must leave the variable alone.
    constexpr int32_t Untouched = -99;
    const struct {
        const char* Text;
        bool Result;
        int32_t Nr;  // Untouched when nothing may be written
    } cases[] = {
        {"7732-18-5", true, 7732185},
        {"  7732-18-5  ", true, 7732185},
        {"50-00-0", true, 50000},
        {"64-17-5", true, 64175},
        {"0050-00-0", true, 50000},
        {"-00-0", true, 0},  // the part before the first dash may be empty
        {"7732-18-4", false, 7732184},
        {"2147483-64-7", false, 2147483647},
        {"773218-5", false, Untouched},
        {"7732-185", false, Untouched},
        {"7732-18-55", false, Untouched},
        {"7732-1--5", false, Untouched},
        {"77-32-18-5", false, Untouched},
        {"7732 -18-5", false, Untouched},
        {"\t7732-18-5", false, Untouched},  // only blanks are trimmed
        {"+50-00-0", false, Untouched},
        {"5a-00-0", false, Untouched},
        {"2147483-64-8", false, Untouched},  // does not fit 32 bits
        {"99999999999-99-9", false, Untouched},
        {"", false, Untouched},
        {"   ", false, Untouched},
        {"---", false, Untouched},
    };
    for (const auto& c : cases) {
        // Set anew for each case, so that a number written by an earlier case cannot pass for a
        // result of this one.
        int32_t nr = Untouched;
        EXPECT_EQ(ConvertStrToCASNr(c.Text, nr), c.Result) << '"' << c.Text << '"';
        EXPECT_EQ(nr, c.Nr) << '"' << c.Text << '"';
    }
}

TEST(CdataCAS, FormatReadsBack)
{
    // 123456789 has a wrong check digit: its sum is 120, which calls for 0 and not 9. Parsing
    // therefore returns false for it, as CheckCASNr does, but the number must still come back.
    for (const int32_t nr : {0, 50000, 64175, 7732185, 7647145, 123456789}) {
        int32_t back = -1;
        EXPECT_EQ(ConvertStrToCASNr(FormatCASNr(nr), back), CheckCASNr(nr));
        EXPECT_EQ(back, nr);
    }
}

}  // namespace
}  // namespace orv
