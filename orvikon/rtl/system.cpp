#include "orvikon/rtl/system.h"

#include <locale.h>

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace orv {

namespace {

constexpr int32_t kMaxStrLength = 255;
constexpr int kMaxExpDigits = 20;

// Up to 19 decimal digits fit the 64-bit mantissa; 10^27 = 2^27 * 5^27 with 5^27 < 2^64.
constexpr int kFastPathDigits = 19;
constexpr int kMaxExactPow10 = 27;
constexpr long double kPow10[kMaxExactPow10 + 1] = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,  1e10L, 1e11L, 1e12L, 1e13L,
    1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The "C" locale, so that the conversion never sees the process locale's decimal point.
locale_t CLocale()
{
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

long double RoundHalfEven(long double x)
{
    if (!std::isfinite(x)) return x;
    long double t = std::trunc(x);
    const long double diff = std::fabs(x - t);  // exact: both lie in one binade
    if (diff > 0.5L || (diff == 0.5L && std::fmod(t, 2.0L) != 0.0L)) t += std::copysign(1.0L, x);
    return t;
}

// Both forms print the exact decimal expansion; a value that a double holds exactly goes
// through the much faster conversion of doubles, with the same digits.
bool IsDouble(long double x)
{
    return static_cast<long double>(static_cast<double>(x)) == x;
}

// Fixed form: optional '-', integer digits, '.' and exactly decimals digits.
std::string FixedText(long double x, int decimals)
{
    // The largest finite 80-bit value has 4933 integer digits.
    char buf[4933 + kMaxStrLength + 8];
    const auto res =
        IsDouble(x) ? std::to_chars(buf, buf + sizeof buf, static_cast<double>(x), std::chars_format::fixed, decimals)
                    : std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, decimals);
    std::string t(buf, res.ptr);
    // Only a value below zero carries the sign; -0 prints as 0.
    if (!(x < 0) && !t.empty() && t[0] == '-') t.erase(0, 1);
    return t;
}

// Exponent form: sign position, one digit, '.', digits, 'E', sign, four exponent digits.
std::string ExponentText(long double x, int digits)
{
    char buf[64];
    const long double a = std::fabs(x);
    const auto res =
        IsDouble(a)
            ? std::to_chars(buf, buf + sizeof buf, static_cast<double>(a), std::chars_format::scientific, digits)
            : std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, digits);
    const std::string_view t(buf, static_cast<size_t>(res.ptr - buf));
    const size_t e = t.find('e');
    std::string out;
    out.reserve(static_cast<size_t>(digits) + 10);
    out += x < 0 ? '-' : ' ';
    out += t.substr(0, e);
    out += 'E';
    out += t[e + 1];
    const std::string_view expDigits = t.substr(e + 2);
    out.append(expDigits.size() < 4 ? 4 - expDigits.size() : 0, '0');
    out += expDigits;
    return out;
}

// X cut towards zero into the range of I; NaN gives 0.
template <class I>
I SaturateTo(long double X)
{
    constexpr long double kLimit = -static_cast<long double>(std::numeric_limits<I>::min());
    if (std::isnan(X)) return 0;
    if (X >= kLimit) return std::numeric_limits<I>::max();
    if (X < -kLimit) return std::numeric_limits<I>::min();
    return static_cast<I>(X);
}

}  // namespace

int64_t SaturateToInt64(long double X)
{
    return SaturateTo<int64_t>(X);
}

int32_t SaturateToInt32(long double X)
{
    return SaturateTo<int32_t>(X);
}

int64_t Round(long double X)
{
    return SaturateToInt64(RoundHalfEven(X));
}

int64_t Trunc(long double X)
{
    return SaturateToInt64(X);
}

long double Int(long double X)
{
    return std::trunc(X);
}

long double Frac(long double X)
{
    return X - std::trunc(X);
}

std::string Str(long double X, int32_t Width, int32_t Decimals)
{
    const int32_t width = std::clamp(Width, 0, kMaxStrLength);
    std::string t;
    if (std::isnan(X))
        t = "NaN";
    else if (std::isinf(X))
        t = X > 0 ? "+Inf" : "-Inf";
    else if (Decimals >= 0)
        t = FixedText(X, std::min(Decimals, kMaxStrLength));
    else
        t = ExponentText(X, std::clamp(width - 9, 1, kMaxExpDigits));
    if (static_cast<int32_t>(t.size()) < width) t.insert(0, static_cast<size_t>(width) - t.size(), ' ');
    return t;
}

bool TextToExtended(std::string_view S, long double& Value)
{
    // Check the literal's shape first: strtold would also take blanks, "inf", "nan" and hex.
    // Meanwhile gather up to 19 significant digits and the power of ten for the fast path.
    size_t i = 0;
    const size_t n = S.size();
    const bool negative = i < n && S[i] == '-';
    if (i < n && (S[i] == '+' || S[i] == '-')) ++i;
    size_t mantDigits = 0;
    uint64_t mantissa = 0;
    int significant = 0;
    int64_t exponent10 = 0;
    const auto takeDigit = [&](bool fraction) {
        const int d = S[i] - '0';
        ++mantDigits;
        if (significant > 0 || d != 0) {
            if (significant < kFastPathDigits)
                mantissa = mantissa * 10 + static_cast<uint64_t>(d);
            else if (!fraction)
                ++exponent10;  // the digit is dropped: the slow path decides
            ++significant;
        }
        if (fraction && significant <= kFastPathDigits) --exponent10;
        ++i;
    };
    while (i < n && IsDigit(S[i]))
        takeDigit(false);
    if (i < n && S[i] == '.') {
        ++i;
        while (i < n && IsDigit(S[i]))
            takeDigit(true);
    }
    if (mantDigits == 0) return false;
    if (i < n && (S[i] == 'E' || S[i] == 'e')) {
        ++i;
        const bool expNegative = i < n && S[i] == '-';
        if (i < n && (S[i] == '+' || S[i] == '-')) ++i;
        size_t expDigits = 0;
        int64_t e = 0;
        for (; i < n && IsDigit(S[i]); ++i, ++expDigits)
            e = std::min<int64_t>(e * 10 + (S[i] - '0'), 1000000);
        if (expDigits == 0) return false;
        exponent10 += expNegative ? -e : e;
    }
    if (i != n) return false;

    // Fast path: the digits and the power of ten are both exact in 80 bits, so one rounded
    // multiplication or division gives the nearest value, as the full conversion would.
    if (significant <= kFastPathDigits && exponent10 >= -kMaxExactPow10 && exponent10 <= kMaxExactPow10) {
        long double v = static_cast<long double>(mantissa);
        v = exponent10 >= 0 ? v * kPow10[exponent10] : v / kPow10[-exponent10];
        Value = negative ? -v : v;
        return true;
    }

    char small[128];
    std::string large;
    const char* text = small;
    if (n < sizeof small) {
        std::copy(S.begin(), S.end(), small);
        small[n] = '\0';
    } else {
        large.assign(S);
        text = large.c_str();
    }
    Value = strtold_l(text, nullptr, CLocale());
    return true;
}

bool TryStrToInt(std::string_view S, int32_t& Value)
{
    size_t i = 0;
    const size_t n = S.size();
    while (i < n && S[i] == ' ')
        ++i;
    bool negative = false;
    if (i < n && (S[i] == '+' || S[i] == '-')) {
        negative = S[i] == '-';
        ++i;
    }
    const bool hex = i < n && (S[i] == '$' || (S[i] == '0' && i + 1 < n && (S[i + 1] == 'x' || S[i + 1] == 'X')));
    if (hex) i += S[i] == '$' ? 1 : 2;
    const uint64_t base = hex ? 16 : 10;
    const uint64_t limit = hex ? 0xFFFFFFFFu : (negative ? 2147483648u : 2147483647u);
    if (i == n) return false;
    uint64_t v = 0;
    for (; i < n; ++i) {
        const int d = HexDigitValue(S[i]);
        if (d < 0 || static_cast<uint64_t>(d) >= base) return false;
        v = v * base + static_cast<uint64_t>(d);
        if (v > limit) return false;
    }
    // Hexadecimal text gives the 32-bit pattern; a sign negates it modulo 2^32.
    const uint32_t u = static_cast<uint32_t>(v);
    Value = static_cast<int32_t>(negative ? 0u - u : u);
    return true;
}

int32_t StrToInt(std::string_view S)
{
    int32_t value = 0;
    if (!TryStrToInt(S, value)) throw EConvertError("'" + std::string(S) + "' is not a valid integer value");
    return value;
}

}  // namespace orv
