/*
 * Computes a scaled 32-bit ratio in 64-bit arithmetic, where the product is at most 2^62 in size.
 */
#include "orvikon/rtl/muldiv.h"

#include <limits>

namespace orv {

int32_t MulDiv(int32_t Number, int32_t Numerator, int32_t Denominator)
{
    if (Denominator == 0) return -1;
    const int64_t product = static_cast<int64_t>(Number) * Numerator;
    int64_t quotient = product / Denominator;
    const int64_t remainder = product % Denominator;
    // |remainder| < |Denominator| <= 2^31, so doubling it cannot overflow.
    const int64_t absRemainder = remainder < 0 ? -remainder : remainder;
    const int64_t absDenominator = Denominator < 0 ? -static_cast<int64_t>(Denominator) : Denominator;
    // The sign comes from the operands because the truncated quotient may be 0: -1 * 1 / 2 leaves
    // 0 with remainder -1 and becomes -1.
    if (2 * absRemainder >= absDenominator) quotient += (product < 0) == (Denominator < 0) ? 1 : -1;
    if (quotient < std::numeric_limits<int32_t>::min() || quotient > std::numeric_limits<int32_t>::max()) return -1;
    return static_cast<int32_t>(quotient);
}

}  // namespace orv
