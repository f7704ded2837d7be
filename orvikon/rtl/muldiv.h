// MulDiv of the class library: a scaled integer ratio without intermediate overflow.
#pragma once

#include <cstdint>

namespace orv {

// Number * Numerator / Denominator from the 64-bit product, rounded to the nearest integer
// with halves away from zero. -1 when Denominator is 0 or the result does not fit in 32 bits.
int32_t MulDiv(int32_t Number, int32_t Numerator, int32_t Denominator);

}  // namespace orv
