// Molecular formulas: a formula is a short list of parts, each one element, one isotope of it
// and a count. TFormulaRec is the plain record that structures, the formula control and the
// formula search pass between them.
#pragma once

#include <cstdint>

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
};

}  // namespace orv
