// Element data of the chemistry units: symbols, names, masses, outer electrons, van der
// Waals radii and periodic-table positions of hydrogen (1) to lawrencium (103); CAS registry
// numbers; and the dictionary compression of chemical names. Plain functions over constant
// tables: no state, nothing raised; an atomic number outside the table gives an empty result.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orv {

// Highest atomic number held in the tables.
inline constexpr int32_t MaxElem = 103;

// Element symbol ("Fe"); empty outside 1..MaxElem.
std::string CElemSymb(int32_t AtNum);
// Element name, lower case, as the table spells it ("litium", "flourine"); empty outside.
std::string CElemName(int32_t AtNum);
// Atomic number of a symbol, compared exactly and case-sensitively ("Cl" 17, "CL" 0).
int32_t AtomicNumber(std::string_view Symbol);

// Mass number of the element's most abundant (or one chosen) isotope; 0 outside.
int32_t IntAtWeight(int32_t AtNum);
// Exact mass of that isotope (carbon 12); 0.0 outside.
double ExactAtWeight(int32_t AtNum);
// Average atomic weight of the natural element; 0.0 for elements without one and outside.
double ChemAtWeight(int32_t AtNum);
// Van der Waals radius in angstrom; 0.0 where none is held and outside 1..53.
double VDWRadius(int32_t AtNum);
// Electrons of the outermost shell (transition elements: its s electrons); 0 outside.
int32_t NumOuterElectrons(int32_t AtNum);
// Column (0..17) and row (0..8) of the element in the periodic-table layout, where the
// lanthanides and actinides from cerium and thorium on fill rows 7 and 8; (0, 0) outside.
void PerSysCoord(int32_t AtNum, int32_t& Column, int32_t& Row);

// A CAS registry number is held as all its digits read as one number, the check digit last
// (50-00-0 is 50000).
// True when the check digit fits the other digits.
bool CheckCASNr(int32_t CASNr);
// Text form: the digits, at least four, with a dash before the last three and before the last
// one (50000 gives "50-00-0"); the check digit is not tested. A negative number gives "-"
// in front of the form of its magnitude.
std::string FormatCASNr(int32_t CASNr);
// Reads a text of the form FormatCASNr gives, blanks around it allowed. False, with CASNr
// untouched, when the dashes are misplaced or a character other than a digit or the number
// does not fit 32 bits; otherwise CASNr is written and the result is CheckCASNr of it.
[[nodiscard]] bool ConvertStrToCASNr(std::string_view Input, int32_t& CASNr);

// Lower-cases A..Z and replaces frequent fragments of chemical names by the byte codes
// 128..255 of a fixed dictionary.
std::string CompressChemName(std::string_view Name);
// Replaces every byte 128..255 by its dictionary fragment. Bytes of 128 and above in a name
// given to CompressChemName therefore do not come back unchanged.
std::string DeCompressChemName(std::string_view Compressed);

}  // namespace orv
