// Private helpers of the map's units.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace orv {

// Round for a double: the nearest integer, halves to even, saturated into 64 bits, NaN 0.
// The same result as Round's, without its long double arithmetic (the map rounds every
// landmark and graticule point of a repaint).
inline int64_t RoundToInt64(double v)
{
    constexpr double kLimit = 0x1p63;
    if (std::isnan(v)) return 0;
    if (v >= kLimit) return std::numeric_limits<int64_t>::max();
    if (v < -kLimit) return std::numeric_limits<int64_t>::min();
    const double t = std::trunc(v);
    const double diff = std::fabs(v - t);  // exact: both lie in one binade
    auto r = static_cast<int64_t>(t);
    if (diff > 0.5 || (diff == 0.5 && r % 2 != 0)) r += v < 0 ? -1 : 1;
    return r;
}

}  // namespace orv
