// The run-time library's numeric core: rounding of 80-bit values, the Str text forms,
// decimal text to 80-bit conversion, StrToInt, and guarded float-to-integer conversion.
// Nothing here depends on the process locale.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "orvikon/rtl/exception.h"

namespace orv {

// Float to integer conversions that never reach an undefined cast: NaN gives 0, values
// beyond the target range saturate to its ends.
int64_t SaturateToInt64(long double X);
int32_t SaturateToInt32(long double X);

// Nearest integer, halves to even (independent of the FPU rounding mode); saturated.
int64_t Round(long double X);
// Round for a double, the same result without long double arithmetic (for hot loops).
inline int64_t RoundToInt64(double X)
{
    constexpr double kLimit = 0x1p63;
    if (std::isnan(X)) return 0;
    if (X >= kLimit) return std::numeric_limits<int64_t>::max();
    if (X < -kLimit) return std::numeric_limits<int64_t>::min();
    const double t = std::trunc(X);
    const double diff = std::fabs(X - t);  // exact: both lie in one binade
    auto r = static_cast<int64_t>(t);
    if (diff > 0.5 || (diff == 0.5 && r % 2 != 0)) r += X < 0 ? -1 : 1;
    return r;
}
// Integer part toward zero; saturated.
int64_t Trunc(long double X);
// Integer part toward zero as a float (infinities and NaN pass through).
long double Int(long double X);
// X - Int(X), with the sign of X.
long double Frac(long double X);

// The Str text of X, right-aligned with blanks to Width (a longer text is not cut).
// Decimals >= 0: fixed form, an optional '-', the integer digits, '.', exactly Decimals
// decimals (ties to even). Decimals < 0: exponent form, a sign position (' ' or '-'), one
// digit, '.', Width - 9 digits (at least 1, at most 20), 'E', sign, four exponent digits.
// Infinities and NaN give "+Inf", "-Inf" and "NaN". Width and Decimals are limited to 255.
std::string Str(long double X, int32_t Width, int32_t Decimals);

// Converts a whole decimal floating-point literal ([sign] digits [. digits] [E [sign] digits],
// '.' as the point) to the nearest 80-bit value. Returns false for any other text;
// overflow gives an infinity, underflow zero or a denormal.
[[nodiscard]] bool TextToExtended(std::string_view S, long double& Value);

// The whole text as a 32-bit integer: leading blanks, an optional sign, then decimal digits
// (32-bit range) or '$'/'0x' and hexadecimal digits taken as an unsigned 32-bit pattern.
// Returns false for anything else.
[[nodiscard]] bool TryStrToInt(std::string_view S, int32_t& Value);
// As TryStrToInt; raises EConvertError "'S' is not a valid integer value" instead.
int32_t StrToInt(std::string_view S);

}  // namespace orv
