// Molecular formulas: a formula is a short list of parts, each one element, one isotope of it
// and a count. TFormulaRec is the plain record that structures, the formula control and the
// formula search pass between them; it reads and writes the formula text, compares species
// and sums weights. TFormulaSearch walks all formulas between two bounds for a given mass.
//
//   orv::TFormulaRec f;
//   f.ReadFromString("13C1 H4");           // parts (6, 13, 1) and (1, 1, 4)
//   f.AsString(1);                         // "13C1 1H4 "
//   f.NominalMolWgt();                     // 17
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "orvikon/chemistry/array1.h"

namespace orv {

// Most parts a formula holds.
inline constexpr int32_t MaxFormulaParts = 20;

// The bytes of the parts 1..MaxFormulaParts.
using TFormulaParts = TArray1<uint8_t, MaxFormulaParts>;

struct TFormulaRec {
    int32_t NumAtoms = 0;  // parts in use, 0..MaxFormulaParts
    TFormulaParts AtNum;   // atomic number of each part (1..103)
    TFormulaParts AtWgt;   // mass number of each part (the isotope)
    TFormulaParts AtCnt;   // count of each part

    bool operator==(const TFormulaRec&) const = default;

    // The accessors: a getter gives 0 for an index outside 1..NumAtoms; a setter ignores
    // such an index. SetNumAtoms takes only 1..20 and leaves the parts as they are;
    // SetAtNum takes only 1..103; SetAtWgt and SetAtCnt store the low 8 bits of any value.
    int32_t GetNumAtoms() const { return NumAtoms; }
    void SetNumAtoms(int32_t Value);
    int32_t GetAtNum(int32_t Index) const;
    int32_t GetAtWgt(int32_t Index) const;
    int32_t GetAtCnt(int32_t Index) const;
    void SetAtNum(int32_t Index, int32_t Value);
    void SetAtWgt(int32_t Index, int32_t Value);
    void SetAtCnt(int32_t Index, int32_t Value);

    // Replaces the parts by those read from Text with ScanNextFormPart, until the first part
    // that cannot be read or the twentieth part.
    void ReadFromString(std::string_view Text);
    // Each part's ChemElem text and a blank; empty unless NumAtoms is within 1..20. Mode 1
    // writes every mass number, and a count of 1 before a further part, so the text reads
    // back into the same parts (water: "1H2 16O ").
    std::string AsString(int32_t Mode) const;
    // Species (atomic number and mass number) counts against Other's: 0 equal, 1 this holds
    // Other and more, 2 this is held in Other, -1 each has what the other lacks, -2 when
    // either formula is empty.
    int32_t CompareTo(const TFormulaRec& Other) const;
    // No parts; all entries 0.
    void Clear();
    // Sum of the average atomic weights (the mass number is not used).
    double ChemMolWgt() const;
    // Sum of mass number times count.
    int32_t NominalMolWgt() const;

    // The parts in use, as an index range 1..PartsInUse() that never leaves the arrays.
    int32_t PartsInUse() const;
};

// Reads the next part of Text from the 1-based position Pos: an optional mass number, an
// element symbol (all adjacent letters, case ignored; D is hydrogen 2) and an optional count.
// Blanks, commas and full stops separate; other characters are skipped. Pos is left on the
// character that ended the part, or one past the end. False when no element was read, or
// when the mass number or count exceeds a byte. Mass 0 or none gives the element's nominal
// mass (2 for D; false where that exceeds a byte), count 0 or none gives 1.
[[nodiscard]] bool ScanNextFormPart(std::string_view Text, int32_t& Pos, int32_t& AtNum, int32_t& MassNum,
                                    int32_t& Count);

// The text of one part: with Mode 1 mass number, symbol and count, else symbol and count;
// the count only above 1; "D" for hydrogen of mass 2. Empty outside 1..103 or for a count
// below 1.
std::string ChemElem(int32_t AtNum, int32_t MassNum, int32_t Count, uint8_t Mode);

// H + F + Cl + Br + I <= 2 C + N + 2 over all parts of the formula: rings plus double bonds
// are not negative.
bool IsPlausibleFormula(const TFormulaRec& Formula);

// The formula search by mass: SearchHigh gives each part's element, mass number and highest
// count, SearchLow's counts the lowest. The candidates run from all counts at their highest
// down to all at their lowest, the last part fastest, like an odometer; each call finds the
// next hit, and after the last one a call reports false and the walk starts over.
struct TFormulaSearch {
    TArray1<int32_t, MaxFormulaParts> SearchCounts;
    double SearchMass = 0.0;
    double SearchTolerance = 0.05;
    TFormulaRec SearchLow;
    TFormulaRec SearchHigh;

    bool operator==(const TFormulaSearch&) const = default;

    // Takes the target, the window and the bounds and sets the odometer to the highest
    // counts. Always true.
    bool InitFindFormula(double Mass, double Tolerance, const TFormulaRec& Low, const TFormulaRec& High);
    // The next hit, by nominal mass (the sum of mass number times count equals the target
    // rounded half to even) or exact mass (the elements' exact masses, strictly within the
    // window), whose parts replace Formula's; false, Formula untouched, when the rest of the
    // walk has none, or at once when SearchHigh holds no parts or more than 20.
    [[nodiscard]] bool FindFormulaIntern(bool NominalMass, bool CheckPlausibility, TFormulaRec& Formula);

private:
    // Moves the odometer one candidate on; true when it wrapped back to the start.
    bool StepOdometer(int32_t Parts);
};

}  // namespace orv
