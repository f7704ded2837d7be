// Univconst: mathematical and range constants as exact 80-bit values.
//
// Each literal is the 64-bit mantissa (explicit integer bit) times a power of two, so it
// carries exactly the stored bit pattern; several differ by one unit in the last place from
// the correctly rounded constant, and those bits are the ones to keep. MaxDouble lies just
// below 1.7E308 but converts to the double nearest to it.
#pragma once

#include <limits>

namespace orv {

static_assert(std::numeric_limits<long double>::digits == 64, "the constants need the 80-bit extended format");

inline constexpr long double uc_e = 0xADF85458A2BB4A9Ap-62L;            // 2.71828182845904523521 (e)
inline constexpr long double uc_etom1 = 0xBC5AB1B16779BE36p-65L;        // 0.367879441171442321610 (1/e)
inline constexpr long double uc_lg2 = 0x9A209A84FBCFF798p-65L;          // 0.301029995663981195199 (log10 2)
inline constexpr long double uc_lg5 = 0xB2EFB2BD82180434p-64L;          // 0.698970004336018804801 (log10 5)
inline constexpr long double uc_lge = 0xDE5BD8A937287195p-65L;          // 0.434294481903251827645 (log10 e)
inline constexpr long double uc_lgPi = 0xFE8A6D98DD1DD807p-65L;         // 0.497149872694133854368 (log10 pi)
inline constexpr long double uc_ln10 = 0x935D8DDDAAA8AC17p-62L;         // 2.30258509299404568404 (ln 10)
inline constexpr long double uc_ln2 = 0xB17217F7D1CF79ABp-64L;          // 0.693147180559945309374 (ln 2)
inline constexpr long double uc_lnPi = 0x928682473D0DE85Ep-63L;         // 1.14472988584940017407 (ln pi)
inline constexpr long double uc_PiH = 0xC90FDAA22168C235p-63L;          // 1.57079632679489661926 (pi/2)
inline constexpr long double uc_PiSqr = 0x9DE9E64DF22EF2D2p-60L;        // 9.86960440108935861854 (pi squared)
inline constexpr long double uc_Pitom1 = 0xA2F9836E4E441529p-65L;       // 0.318309886183790671511 (1/pi)
inline constexpr long double uc_sqrt2 = 0xB504F333F9DE6485p-63L;        // 1.41421356237309504887 (sqrt 2)
inline constexpr long double uc_sqrt2pi = 0xA06C98FFB1382CB2p-62L;      // 2.50662827463100050225 (sqrt(2 pi))
inline constexpr long double uc_sqrt2pitom1 = 0xCC42299EA1B28468p-65L;  // 0.398942280401432677927 (1/sqrt(2 pi))
inline constexpr long double uc_GoldenR = 0xCF1BBCDCBFA53E0Ap-63L;      // 1.61803398874989484810 (golden ratio)
inline constexpr long double MinReal = 0xFCA0293C42765B07p-192L;        // 2.89999999999999999998E-39 (2.9E-39)
inline constexpr long double MaxReal = 0xFFC99E3C66FD68D2p63L;          // 1.69999999999999999999E+38 (1.7E38)
inline constexpr long double MinSingle = 0x89040A0F4C80569Dp-212L;      // 1.50000000000000000001E-45 (1.5E-45)
inline constexpr long double MaxSingle = 0xFFC99E3C66FD68D2p64L;        // 3.39999999999999999998E+38 (3.4E38)
inline constexpr long double MinDouble = 0x818995CE7AA0E1B2p-1137L;     // 4.99999999999999999976E-324 (5.0E-324)
inline constexpr long double MaxDouble = 0xF2168983B9DBB273p960L;       // 1.69999999999999999993E+308 (1.7E308)
inline constexpr long double MinExtended = 0x0000000000000001p-16445L;  // 3.64519953188247460253E-4951 (denormal)
inline constexpr long double MaxExtended = 0xECB12AED7F5875E1p16320L;   // 1.09999999999999999997E+4932 (1.1E4932)

}  // namespace orv
