/*
 * Answers element lookups, checks and formats CAS numbers, and packs chemical names, all from
 * constant tables and with no state kept between calls. The element getters share one path: a
 * range check on the atomic number, then a row pointer or null, then the field or an empty value.
 * Radii and table positions have arrays of their own and do their own checks. The CAS functions
 * agree on one integer form with the check digit last, and reading a text ends in the check digit
 * test. Packing and unpacking names depend on the same fragment list, where a fragment's position
 * is its code.
 */
#include "orvikon/chemistry/cdata.h"

#include <array>
#include <charconv>
#include <cstddef>
#include <system_error>
#include <utility>

#include "orvikon/foundation/stringl.h"
#include "orvikon/rtl/stringlist.h"

namespace orv {

namespace {

// One row of the element table. The views point at string literals, so a row owns nothing and
// stays valid for the whole run.
struct TElemData {
    std::string_view Symbol;
    std::string_view Name;
    // Not limited to a byte: the table reaches 257, so a caller that stores it in 8 bits has to
    // test it first.
    int32_t NominalMass;
    double ExactMass;
    double AverageWeight;  // 0 where the natural element has none
    // 0 is a real entry here (palladium), not a mark for missing data.
    int32_t OuterElectrons;
};

// Indexed by atomic number - 1. The names keep their historic spellings.
constexpr std::array<TElemData, MaxElem> ElemTable{{
    {"H", "hydrogen", 1, 1.007825, 1.00797, 1},           // 1
    {"He", "helium", 4, 4.002603, 4.0026, 2},             // 2
    {"Li", "litium", 7, 7.016005, 6.939, 1},              // 3
    {"Be", "beryllium", 9, 9.012183, 9.0122, 2},          // 4
    {"B", "boron", 11, 11.009305, 10.811, 3},             // 5
    {"C", "carbon", 12, 12.0, 12.01115, 4},               // 6
    {"N", "nitrogen", 14, 14.003074, 14.0067, 5},         // 7
    {"O", "oxygen", 16, 15.994915, 15.9994, 6},           // 8
    {"F", "flourine", 19, 18.998405, 18.9984, 7},         // 9
    {"Ne", "neon", 20, 19.99244, 20.183, 8},              // 10
    {"Na", "sodium", 23, 22.98977, 22.9898, 1},           // 11
    {"Mg", "magnesium", 24, 23.985044, 24.312, 2},        // 12
    {"Al", "aluminum", 27, 26.981541, 26.9815, 3},        // 13
    {"Si", "silicon", 28, 27.976929, 28.086, 4},          // 14
    {"P", "phosphorus", 31, 30.973763, 30.9738, 5},       // 15
    {"S", "sulfur", 32, 31.972073, 32.064, 6},            // 16
    {"Cl", "chlorine", 35, 34.968854, 35.453, 7},         // 17
    {"Ar", "argon", 40, 39.962384, 39.948, 8},            // 18
    {"K", "potassium", 39, 38.963709, 39.102, 1},         // 19
    {"Ca", "calcium", 40, 39.962592, 40.08, 2},           // 20
    {"Sc", "scandium", 45, 44.955917, 44.956, 2},         // 21
    {"Ti", "titanium", 48, 47.947949, 47.9, 2},           // 22
    {"V", "vanadin", 51, 50.943964, 50.942, 2},           // 23
    {"Cr", "chromium", 52, 51.94051, 51.996, 1},          // 24
    {"Mn", "manganese", 55, 54.938046, 54.938, 2},        // 25
    {"Fe", "iron", 56, 55.934934, 55.847, 2},             // 26
    {"Co", "cobalt", 59, 58.933188, 58.9332, 2},          // 27
    {"Ni", "nickel", 58, 57.935336, 58.71, 2},            // 28
    {"Cu", "copper", 63, 62.92959, 63.54, 1},             // 29
    {"Zn", "zinc", 64, 63.92914, 65.37, 2},               // 30
    {"Ga", "gallium", 69, 68.92558, 69.72, 3},            // 31
    {"Ge", "germanium", 74, 73.921179, 72.59, 4},         // 32
    {"As", "arsenic", 75, 74.9216, 74.9216, 5},           // 33
    {"Se", "selenium", 80, 79.916525, 78.96, 6},          // 34
    {"Br", "bromine", 79, 78.918332, 79.909, 7},          // 35
    {"Kr", "krypton", 84, 83.911505, 83.8, 8},            // 36
    {"Rb", "rubidium", 85, 84.911799, 85.47, 1},          // 37
    {"Sr", "strontium", 88, 87.905628, 87.62, 2},         // 38
    {"Y", "yttrium", 89, 88.905867, 88.905, 2},           // 39
    {"Zr", "zirconium", 90, 89.904711, 91.22, 2},         // 40
    {"Nb", "niobium", 93, 92.90638, 92.906, 1},           // 41
    {"Mo", "molybdenum", 98, 97.90541, 95.94, 1},         // 42
    {"Tc", "technetium", 97, 96.905, 0.0, 2},             // 43
    {"Ru", "ruthenium", 102, 101.904348, 101.07, 1},      // 44
    {"Rh", "rhodium", 103, 102.905512, 102.905, 1},       // 45
    {"Pd", "palladium", 106, 105.903487, 106.4, 0},       // 46
    {"Ag", "silver", 107, 106.905091, 107.87, 1},         // 47
    {"Cd", "cadmium", 114, 113.903367, 112.4, 2},         // 48
    {"In", "indium", 115, 114.903875, 114.82, 3},         // 49
    {"Sn", "tin", 120, 119.902207, 118.69, 4},            // 50
    {"Sb", "antimony", 121, 120.903822, 121.75, 5},       // 51
    {"Te", "tellurium", 130, 129.906232, 127.6, 6},       // 52
    {"I", "iodine", 127, 126.904476, 126.9044, 7},        // 53
    {"Xe", "xenon", 132, 131.904157, 131.3, 8},           // 54
    {"Cs", "cesium", 133, 132.905436, 132.905, 1},        // 55
    {"Ba", "barium", 138, 137.905235, 137.34, 2},         // 56
    {"La", "lanthanum", 139, 138.906403, 138.91, 2},      // 57
    {"Ce", "cerium", 140, 139.905484, 140.12, 2},         // 58
    {"Pr", "praseodymium", 141, 140.907698, 140.907, 2},  // 59
    {"Nd", "neodymium", 142, 141.907766, 144.24, 2},      // 60
    {"Pm", "prometium", 145, 144.907, 0.0, 2},            // 61
    {"Sm", "samarium", 152, 151.919755, 150.35, 2},       // 62
    {"Eu", "europium", 153, 152.92126, 151.96, 2},        // 63
    {"Gd", "gadolinium", 158, 157.924123, 157.25, 2},     // 64
    {"Tb", "terbium", 159, 158.925386, 158.924, 2},       // 65
    {"Dy", "dysprosium", 164, 163.929218, 162.5, 2},      // 66
    {"Ho", "holmium", 165, 164.930357, 164.93, 2},        // 67
    {"Er", "erbium", 166, 165.930324, 167.26, 2},         // 68
    {"Tm", "thulium", 169, 168.934245, 168.934, 2},       // 69
    {"Yb", "ytterbium", 174, 173.938881, 173.04, 2},      // 70
    {"Lu", "lutetium", 175, 174.940796, 174.97, 2},       // 71
    {"Hf", "hafnium", 180, 179.946575, 178.49, 2},        // 72
    {"Ta", "tantalum", 181, 180.948028, 180.948, 2},      // 73
    {"W", "tungsten", 184, 183.950975, 183.85, 2},        // 74
    {"Re", "rhenium", 187, 186.955791, 186.2, 2},         // 75
    {"Os", "osmium", 192, 191.961514, 190.2, 2},          // 76
    {"Ir", "iridium", 193, 192.962964, 192.2, 2},         // 77
    {"Pt", "platinum", 195, 194.964804, 195.09, 1},       // 78
    {"Au", "gold", 197, 196.966548, 196.967, 1},          // 79
    {"Hg", "mercury", 202, 201.970643, 200.59, 2},        // 80
    {"Tl", "thallium", 205, 204.974438, 204.37, 3},       // 81
    {"Pb", "lead", 208, 207.976658, 207.19, 4},           // 82
    {"Bi", "bismuth", 209, 208.980401, 208.98, 5},        // 83
    {"Po", "polonium", 209, 208.9825, 0.0, 6},            // 84
    {"At", "astatine", 211, 210.9875, 0.0, 7},            // 85
    {"Rn", "radon", 222, 222.0175, 0.0, 8},               // 86
    {"Fr", "francium", 223, 223.0198, 0.0, 1},            // 87
    {"Ra", "radium", 226, 226.0254, 0.0, 2},              // 88
    {"Ac", "actinum", 227, 227.0278, 0.0, 2},             // 89
    {"Th", "thorium", 232, 232.038074, 232.038, 2},       // 90
    {"Pa", "protactinium", 230, 230.0, 0.0, 2},           // 91
    {"U", "uranium", 238, 238.050816, 238.03, 2},         // 92
    {"Np", "neptunium", 237, 237.048, 0.0, 2},            // 93
    {"Pu", "plutonium", 244, 244.06, 0.0, 2},             // 94
    {"Am", "americium", 243, 243.0614, 0.0, 2},           // 95
    {"Cm", "curium", 247, 247.07, 0.0, 2},                // 96
    {"Bk", "berkelium", 247, 247.0702, 0.0, 2},           // 97
    {"Cf", "californium", 251, 251.079, 0.0, 2},          // 98
    {"Es", "einsteinium", 254, 254.0881, 0.0, 2},         // 99
    {"Fm", "fermium", 257, 257.093, 0.0, 2},              // 100
    {"Md", "mendelevium", 257, 257.094, 0.0, 2},          // 101
    {"No", "nobelium", 255, 255.02, 0.0, 2},              // 102
    {"Lr", "lawrencium", 256, 256.02, 0.0, 2},            // 103
}};

// Van der Waals radii of elements 1..53 in 1/100 angstrom; 0 where none is known.
constexpr int32_t MaxVDWElem = 53;
// Shorter than the element table, so an index valid there can be past the end here. It needs the
// bound MaxVDWElem, not MaxElem.
constexpr std::array<int16_t, MaxVDWElem> VDWRadii{{
    120, 0, 0, 0,   98,  180, 150, 140, 135, 0,  // H..Ne
    0,   0, 0, 138, 190, 185, 180, 0,            // Na..Ar
    0,   0, 0, 0,   0,   0,   0,   0,   0,   0,  // K..Ni
    0,   0, 0, 0,   200, 200, 195, 0,            // Cu..Kr
    0,   0, 0, 0,   0,   0,   0,   0,   0,   0,  // Rb..Pd
    0,   0, 0, 0,   220, 220, 215,               // Ag..I
}};

// Periodic-table layout, 9 rows of 18 columns, row by row; 0 is an empty cell.
constexpr int32_t PerSysColumns = 18;
// The source lines hold 27 values each, so they do not match the rows of 18: a row's start is
// found by counting, not by looking at the line breaks. Each atomic number from 1 to 103 occurs
// once.
constexpr std::array<uint8_t, 9 * PerSysColumns> PerSysLayout{{
    1,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  2,  3,  4,  0,  0,  0,  0,   0,   0,   0,
    0,  0,  0,  5,  6,  7,  8,  9,  10, 11, 12, 0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  13, 14, 15,  16,  17,  18,
    19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42,  43,  44,  45,
    46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83,  84,  85,  86,
    87, 88, 89, 0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  58, 59,  60,  61,  62,
    63, 64, 65, 66, 67, 68, 69, 70, 71, 0,  0,  0,  0,  90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 100, 101, 102, 103,
}};

// Name fragments, longest first; fragment k (0-based) is coded by the byte 128 + k, and the
// order is the priority of the compression.
constexpr std::array<std::string_view, 128> NameFragments{{
    "benzoyl", "deutero", "methoxy", "hydroxy", "bicyclo", "aldehyd", "phospho", "carboxy", "mercapt", "salicyl",
    "benzyl",  "methyl",  "propyl",  "naphth",  "ethoxy",  "sulfid",  "phenyl",  "acetyl",  "formyl",  "anthra",
    "chinon",  "pentyl",  "heptyl",  "saeure",  "nitril",  "nitrid",  "phosph",  "sulfon",  "pyrrol",  "phthal",
    "styrol",  "erythr",  "butyl",   "ethyl",   "indol",   "nitro",   "amino",   "chlor",   "ether",   "fluor",
    "allyl",   "tetra",   "penta",   "hepta",   "furan",   "hydro",   "cyano",   "hexyl",   "octyl",   "epoxy",
    "cyclo",   "ester",   "inden",   "pyren",   "lacto",   "menth",   "silic",   "quino",   "piper",   "malon",
    "stear",   "xanth",   "xylol",   "vinyl",   "ortho",   "ammon",   "thren",   "alpha",   "gamma",   "gluc",
    "brom",    "imid",    "mono",    "hexa",    "octa",    "nona",    "deca",    "glyc",    "thio",    "carb",
    "oxim",    "dien",    "semi",    "acid",    "tolu",    "tert",    "anil",    "para",    "meta",    "acet",
    "pyri",    "oxid",    "amid",    "amin",    "phen",    "benz",    "oxal",    "keto",    "prop",    "tere",
    "prog",    "terp",    "quin",    "meth",    "imin",    "fruc",    "ilid",    "hydr",    "beta",    "oxy",
    "per",     "ose",     "oyl",     "iod",     "lin",     "sil",     "tri",     "iso",     "oxo",     "bis",
    "azo",     "yl",      "on",      "en",      "an",      "ol",      "di",      "in",
}};

// Must hold before AtNum - 1 is used as an index; 0 and negative numbers fail here too.
constexpr bool ValidAtNum(int32_t AtNum)
{
    return AtNum >= 1 && AtNum <= MaxElem;
}

// Null stands for an atomic number outside the table, and callers test for it before reading a
// field. Otherwise the pointer leads into the constant table and must not be freed.
const TElemData* Elem(int32_t AtNum)
{
    return ValidAtNum(AtNum) ? &ElemTable[AtNum - 1] : nullptr;
}

}  // namespace

std::string CElemSymb(int32_t AtNum)
{
    const TElemData* e = Elem(AtNum);
    return e ? std::string(e->Symbol) : std::string();
}

std::string CElemName(int32_t AtNum)
{
    const TElemData* e = Elem(AtNum);
    return e ? std::string(e->Name) : std::string();
}

// A linear search over the rows, the reverse of CElemSymb. No row has an empty symbol, so an empty
// text gives 0 as well. That 0 can be passed on to the getters, which treat it as outside the
// table.
int32_t AtomicNumber(std::string_view Symbol)
{
    for (int32_t z = 1; z <= MaxElem; ++z)
        if (ElemTable[z - 1].Symbol == Symbol) return z;
    return 0;
}

int32_t IntAtWeight(int32_t AtNum)
{
    const TElemData* e = Elem(AtNum);
    return e ? e->NominalMass : 0;
}

double ExactAtWeight(int32_t AtNum)
{
    const TElemData* e = Elem(AtNum);
    return e ? e->ExactMass : 0.0;
}

// A sum over atoms cannot tell a missing weight from a real one: technetium adds 0.0 without any
// sign of it. For chlorine this gives 35.453, the mean over its isotopes, where ExactAtWeight
// gives 34.968854 for one isotope.
double ChemAtWeight(int32_t AtNum)
{
    const TElemData* e = Elem(AtNum);
    return e ? e->AverageWeight : 0.0;
}

double VDWRadius(int32_t AtNum)
{
    if (AtNum < 1 || AtNum > MaxVDWElem) return 0.0;
    // The table holds whole hundredths: carbon's 180 becomes 1.8, and an unknown radius stored as
    // 0 stays 0.0.
    return VDWRadii[AtNum - 1] * 0.01;
}

// A result of 0 is ambiguous: palladium has it as its value, and a number outside the table gives
// it too.
int32_t NumOuterElectrons(int32_t AtNum)
{
    const TElemData* e = Elem(AtNum);
    return e ? e->OuterElectrons : 0;
}

// Searches the layout for the number and splits the cell's index into column and row. Hydrogen
// really is at (0, 0), so a caller that must tell it from an invalid number has to check AtNum
// itself.
void PerSysCoord(int32_t AtNum, int32_t& Column, int32_t& Row)
{
    Column = 0;
    Row = 0;
    // Needed before the search: 0 marks empty cells, so an AtNum of 0 would match the first of
    // them and return column 1, row 0.
    if (!ValidAtNum(AtNum)) return;
    for (std::size_t p = 0; p < PerSysLayout.size(); ++p) {
        if (PerSysLayout[p] == AtNum) {
            // Iron (26) is at index 61: 61 % 18 is column 7 and 61 / 18 is row 3.
            Column = static_cast<int32_t>(p % PerSysColumns);
            Row = static_cast<int32_t>(p / PerSysColumns);
            return;
        }
    }
}

// Weights the digits before the check digit 1, 2, 3 and so on from right to left and compares the
// sum's last digit. For 7732185 the check digit is 5 and the sum is 8*1 + 1*2 + 2*3 + 3*4 + 7*5 +
// 7*6 = 105, so it fits. At most nine digits are summed, so nothing overflows. 0 passes, and a
// negative number gets the same answer as its magnitude, since both remainders carry the sign.
bool CheckCASNr(int32_t CASNr)
{
    const int32_t check = CASNr % 10;
    int32_t rest = CASNr / 10;
    int32_t weight = 1;
    int32_t sum = 0;
    do {
        sum += (rest % 10) * weight;
        rest /= 10;
        ++weight;
    } while (rest != 0);
    return sum % 10 == check;
}

std::string FormatCASNr(int32_t CASNr)
{
    // A negative number is no CAS number; show the form of its magnitude with the sign in front
    // rather than dashes mixed into the sign.
    const bool negative = CASNr < 0;
    // Widened before the sign is turned, because the magnitude of the lowest 32-bit value does not
    // fit 32 bits.
    std::string s = std::to_string(negative ? -static_cast<int64_t>(CASNr) : int64_t{CASNr});
    // Guarantees a digit in front of the first dash and keeps the positions below in range: 5
    // becomes "0005" and ends as "0-00-5".
    if (s.size() < 4) s.insert(0, 4 - s.size(), '0');
    // The order of the two inserts matters, as both count from the end: "50000" becomes "50-000",
    // then "50-00-0". With the last dash put in first, it would be counted among these three
    // characters.
    s.insert(s.size() - 3, 1, '-');
    s.insert(s.size() - 1, 1, '-');
    // Added after the padding, so the sign is not counted as one of the four digits.
    // ConvertStrToCASNr does not read this signed form back.
    if (negative) s.insert(0, 1, '-');
    return s;
}

// Finds the first dash, derives where the second must be, then reads the remaining characters as
// one number. "7732-18-5" gives 7732185.
bool ConvertStrToCASNr(std::string_view Input, int32_t& CASNr)
{
    const std::string Text = StripLTBlanks(Input);
    const std::size_t dash1 = Text.find('-');
    if (dash1 == std::string::npos) return false;
    const std::size_t dash2 = dash1 + 3;
    // The length is tested first, which keeps Text[dash2] inside the text. In "50-00-0" the dashes
    // are at 2 and 5 and the length is 7.
    if (dash2 + 2 != Text.size() || Text[dash2] != '-') return false;
    std::string digits;
    digits.reserve(Text.size() - 2);
    for (std::size_t i = 0; i < Text.size(); ++i) {
        if (i == dash1 || i == dash2) continue;
        if (!IsDigit(Text[i])) return false;  // also a third dash
        digits += Text[i];
    }
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Only digits are left by now, so this catches a value above 2147483647. Leading zeros are
    // accepted: "0-00-5" gives 5.
    if (ec != std::errc() || end != digits.data() + digits.size()) return false;
    // Written before the check digit is tested, so a false result can still come with a changed
    // CASNr.
    CASNr = value;
    return CheckCASNr(value);
}

// Makes one pass over the text per fragment, in list order, so an earlier fragment takes its
// letters before a later one can: "methyl" goes as a whole and leaves nothing for "ethyl" or
// "meth". "Methanol" becomes three bytes: 231 for "meth", 252 for "an" and 253 for "ol".
std::string CompressChemName(std::string_view Name)
{
    std::string text = LowerCase(Name);
    // Replacing the leftmost occurrence again and again equals one left-to-right pass: a code
    // byte never takes part in a match, so no new occurrence can start before it.
    for (std::size_t k = 0; k < NameFragments.size(); ++k) {
        const std::string_view frag = NameFragments[k];
        // The code is the position in the list, so reordering or changing fragments alters the
        // meaning of names already compressed. The last index, 127, gives 255 and just fits a
        // byte.
        const char code = static_cast<char>(128 + k);
        std::size_t p = text.find(frag);
        if (p == std::string::npos) continue;
        std::string out;
        out.reserve(text.size());
        std::size_t from = 0;
        for (; p != std::string::npos; p = text.find(frag, from)) {
            out.append(text, from, p - from);
            out += code;
            // The search goes on behind the match, so matches never overlap.
            from = p + frag.size();
        }
        out.append(text, from, std::string::npos);
        text = std::move(out);
    }
    return text;
}

// Expands in a single pass. Fragments hold plain letters only, so nothing put out needs expanding
// again. Capitals lost in compression do not return: "Methanol" comes back as "methanol".
std::string DeCompressChemName(std::string_view Compressed)
{
    std::string out;
    // A lower bound, since each byte yields at least one character; the string grows as fragments
    // are added.
    out.reserve(Compressed.size());
    for (const char c : Compressed) {
        // Where char is signed, codes from 128 up are negative, and without this cast they would
        // fail the test below and be copied as they are.
        const auto b = static_cast<unsigned char>(c);
        if (b >= 128)
            out += NameFragments[b - 128];
        else
            out += c;
    }
    return out;
}

}  // namespace orv
