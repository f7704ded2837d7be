#include "orvikon/foundation/math1.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numeric>

#include "orvikon/foundation/univconst.h"
#include "orvikon/rtl/exception.h"
#include "orvikon/rtl/system.h"

namespace orv {

namespace {

constexpr char kDigits[] = "0123456789ABCDEF";
constexpr int32_t kMaxShortString = 255;

// Positions are 32-bit; a longer text is read only up to the last position they can name.
int64_t TextLength(std::string_view S)
{
    return std::min<int64_t>(static_cast<int64_t>(S.size()), INT32_MAX - 1);
}

char UpperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Value of an upper-cased digit character, or -1.
int DigitValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Skips blanks, but never the last character of the text.
int64_t SkipBlanks(std::string_view S, int64_t p)
{
    const int64_t n = TextLength(S);
    while (p < n && S[static_cast<size_t>(p - 1)] == ' ')
        ++p;
    return p;
}

// Digits of the base from p on, 32-bit wrapping; p ends on the first other character.
uint32_t ReadDigits(std::string_view S, int64_t& p, uint32_t base)
{
    const int64_t n = TextLength(S);
    uint32_t v = 0;
    while (p <= n) {
        const int d = DigitValue(UpperAscii(S[static_cast<size_t>(p - 1)]));
        if (d < 0 || static_cast<uint32_t>(d) >= base) break;
        v = v * base + static_cast<uint32_t>(d);
        ++p;
    }
    return v;
}

bool PosInText(std::string_view S, int32_t Pos)
{
    return Pos >= 1 && Pos <= TextLength(S);
}

int32_t ScanUnsigned(std::string_view S, int32_t& Pos, uint32_t base)
{
    if (!PosInText(S, Pos)) return 0;
    int64_t p = SkipBlanks(S, Pos);
    const uint32_t v = ReadDigits(S, p, base);
    Pos = static_cast<int32_t>(p);
    return static_cast<int32_t>(v);
}

// The n low digits of Value in a base of 2^bits, filled from the right.
std::string PowerOfTwoDigits(int32_t Value, int n, int bits)
{
    std::string t(static_cast<size_t>(n), '0');
    uint32_t v = static_cast<uint32_t>(Value);
    const uint32_t mask = (1u << bits) - 1;
    for (int i = n - 1; i >= 0; --i) {
        t[static_cast<size_t>(i)] = kDigits[v & mask];
        v >>= bits;
    }
    return t;
}

// The scanner's character classes and states (0 = error, 9 = end, 10 = the exponent state
// 6 when exponents are allowed, else end).
enum FPClass { fcPoint, fcDigit, fcSign, fcBlank, fcE, fcOther };
constexpr int kErr = 0;
constexpr int kEnd = 9;
constexpr int kExp = 10;
constexpr int kFPTransitions[9][6] = {
    {},                                 // (unused)
    {4, 3, 2, 1, kErr, kErr},           // 1 start
    {4, 3, kErr, kErr, kErr, kErr},     // 2 after mantissa sign
    {4, 3, kEnd, kEnd, kExp, kEnd},     // 3 integer digits
    {kErr, 5, kEnd, kEnd, kExp, kEnd},  // 4 after point
    {kErr, 5, kEnd, kEnd, kExp, kEnd},  // 5 fraction digits
    {kErr, 8, 7, kErr, kErr, kErr},     // 6 after 'E'
    {kErr, 8, kErr, kErr, kErr, kErr},  // 7 after exponent sign
    {kEnd, 8, kEnd, kEnd, kEnd, kEnd},  // 8 exponent digits
};
constexpr int kEndOfText = -1;
// Exponent digits beyond this magnitude are dropped (the scan goes on).
constexpr int64_t kMaxExponentText = 4200;

// The scanner's number text: in place for the usual lengths, on the heap beyond.
class NumberText {
public:
    void Append(char c)
    {
        if (size_ < sizeof small_) {
            small_[size_++] = c;
            return;
        }
        if (large_.empty()) large_.assign(small_, size_);
        large_ += c;
        ++size_;
    }
    bool EndsWith(char c) const { return size_ > 0 && View().back() == c; }
    std::string_view View() const
    {
        return size_ <= sizeof small_ ? std::string_view(small_, size_) : std::string_view(large_);
    }

private:
    char small_[64];
    size_t size_ = 0;
    std::string large_;
};

bool IsDecimalPoint(int c, int32_t DecPMode)
{
    switch (DecPMode) {
    case 1:
        return c == '.';
    case 2:
        return c == ',';
    case 3:
        return c == '.' || c == ',';
    default:
        return false;
    }
}

FPClass ClassOf(int c, int32_t DecPMode)
{
    if (IsDecimalPoint(c, DecPMode)) return fcPoint;
    if (c >= '0' && c <= '9') return fcDigit;
    if (c == '+' || c == '-') return fcSign;
    if (c == ' ') return fcBlank;
    if (c == 'E') return fcE;
    return fcOther;
}

// Replaces the four-digit exponent of an exponent-form text by two digits, or the whole text
// by '*' when the exponent does not fit in two. Texts without such an exponent stay as they
// are.
std::string TwoDigitExponent(std::string t)
{
    const size_t e = t.find('E');
    if (e == std::string::npos) return t;
    const size_t p = e + 2;  // first exponent digit
    if (t.size() != p + 4) return t;
    const bool fits = t[p] == '0' && t[p + 1] == '0';
    t.erase(p, 2);
    if (!fits) t.assign(t.size(), '*');
    return t;
}

// Limits of the fixed form of FormatData per decimals: nine significant digits at most, and
// at least one non-zero digit shown.
struct FixedFormLimits {
    long double upper;
    long double lower;
};
constexpr FixedFormLimits kFixedFormLimits[9] = {
    {999999999.0L, 1.0L},
    {9999999.9L, 0.1L},
    {999999.99L, 0.01L},
    {99999.999L, 0.001L},
    {9999.9999L, 0.0001L},
    {999.99999L, 0.00001L},
    {99.999999L, 0.000001L},
    {9.9999999L, 0.0000001L},
    {0.99999999L, 0.00000001L},
};

// The exponent form with a two-digit exponent in Width characters; infinities and NaN keep
// their own text in that width.
std::string TwoDigitExponentForm(long double X, int32_t Width)
{
    if (!std::isfinite(X)) return Str(X, Width, -1);
    return TwoDigitExponent(Str(X, Width + 2, -1));
}

[[noreturn]] void RaiseMathError(const char* message)
{
    throw EMathError(message);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Number readers

int32_t ScanBin(std::string_view S, int32_t& Pos)
{
    return ScanUnsigned(S, Pos, 2);
}

int32_t ScanOctal(std::string_view S, int32_t& Pos)
{
    return ScanUnsigned(S, Pos, 8);
}

int32_t ScanHex(std::string_view S, int32_t& Pos)
{
    return ScanUnsigned(S, Pos, 16);
}

int32_t ScanDecimal(std::string_view S, int32_t& Pos)
{
    if (!PosInText(S, Pos)) return 0;
    int64_t p = SkipBlanks(S, Pos);
    const char c = S[static_cast<size_t>(p - 1)];
    const bool negative = c == '-';
    if (c == '-' || c == '+') ++p;
    const uint32_t v = ReadDigits(S, p, 10);
    Pos = static_cast<int32_t>(p);
    return static_cast<int32_t>(negative ? 0u - v : v);
}

double ScanFPNum(std::string_view S, bool AllowExp, int32_t DecPMode, int32_t& Pos)
{
    const int64_t n = TextLength(S);
    int64_t p = Pos;
    int state = 1;
    int64_t exponent = 0;  // magnitude of the exponent text; empty counts as 0
    NumberText number;
    for (;;) {
        int c = (p >= 1 && p <= n) ? UpperAscii(S[static_cast<size_t>(p - 1)]) : kEndOfText;
        ++p;
        int next = kFPTransitions[state][ClassOf(c, DecPMode)];
        if (next == kExp) next = AllowExp ? 6 : kEnd;
        if (next == kErr || next == kEnd) {
            state = next;
            break;
        }
        if (c == ',') c = '.';
        if (next == 8) exponent = state == 8 ? std::min(exponent * 10 + (c - '0'), kMaxExponentText + 1) : c - '0';
        // The blanks skipped at the start carry no value and are not kept.
        if (exponent <= kMaxExponentText && next != 1) number.Append(static_cast<char>(c));
        state = next;
        // A digit keeps the integer and the fraction states and is taken as it is: the rest
        // of a run of them needs no table.
        if (state == 3 || state == 5)
            for (; p <= n && S[static_cast<size_t>(p - 1)] >= '0' && S[static_cast<size_t>(p - 1)] <= '9'; ++p)
                number.Append(S[static_cast<size_t>(p - 1)]);
    }
    Pos = static_cast<int32_t>(p - 1);
    if (state == kErr) return 0;
    if (number.EndsWith('.')) number.Append('0');
    long double value = 0;
    // A mantissa without any digit ('-.E5') is no number and gives 0.
    if (!TextToExtended(number.View(), value)) return 0;
    return static_cast<double>(std::clamp(value, -MaxDouble, MaxDouble));
}

int32_t StrToIntDefault(std::string_view S, int32_t Default)
{
    if (S.empty()) return Default;
    // StrToInt would raise for a rejected text; that case gives Default.
    int32_t value = 0;
    return TryStrToInt(S, value) ? value : Default;
}

// ---------------------------------------------------------------------------------------
// Number writers

std::string Hex(int32_t Value, uint8_t Digits)
{
    return PowerOfTwoDigits(Value, std::clamp<int>(Digits, 1, 8), 4);
}

std::string Octal(int32_t Value, uint8_t Digits)
{
    return PowerOfTwoDigits(Value, std::clamp<int>(Digits, 1, 8), 3);
}

std::string Bin(int32_t Value, uint8_t Digits)
{
    return PowerOfTwoDigits(Value, std::clamp<int>(Digits, 1, 32), 1);
}

std::string Decimal(int32_t Value, uint8_t Digits)
{
    const int n = Digits == 0 ? 1 : Digits;
    // 64-bit magnitude, so that the most negative value keeps all its digits.
    uint64_t v = Value < 0 ? static_cast<uint64_t>(-static_cast<int64_t>(Value)) : static_cast<uint64_t>(Value);
    std::string t(static_cast<size_t>(n), '0');
    for (int i = n - 1; i >= 0; --i) {
        t[static_cast<size_t>(i)] = static_cast<char>('0' + v % 10);
        v /= 10;
    }
    if (Value < 0) t.insert(t.begin(), '-');
    // A short string: with 255 digits and a sign the last digit falls off.
    if (t.size() > kMaxShortString) t.resize(kMaxShortString);
    return t;
}

std::string strf(double X, int32_t Width, int32_t Decimals)
{
    // A negative width counts as 0.
    const int32_t width = std::max(Width, 0);
    if (Decimals != -2) return Str(X, width, Decimals);
    return TwoDigitExponentForm(X, std::min(width, kMaxShortString));
}

std::string MakeEFormat(double X, int32_t Width, int32_t MantDigits)
{
    const int m = std::clamp(MantDigits, 2, 15);
    const int w = std::clamp(Width, 8, 40);
    // Not a number of this form at all: the width filled with '*'.
    if (!std::isfinite(X)) return std::string(static_cast<size_t>(w), '*');
    // Sign position, one digit, '.', m - 1 digits, 'E', sign, four exponent digits.
    const std::string t = Str(X, m + 8, -1);
    const size_t e = t.find('E');
    int exponent = std::stoi(t.substr(e + 2));
    if (t[e + 1] == '-') exponent = -exponent;
    if (X != 0) ++exponent;  // the mantissa moves behind the point
    // Only two exponent digits: a value outside their range is starred, not written wrong.
    if (exponent < -99 || exponent > 99) return std::string(static_cast<size_t>(w), '*');
    std::string r;
    r.reserve(static_cast<size_t>(w));
    r += t[0];
    r += "0.";
    r += t[1];
    r.append(t, 3, static_cast<size_t>(m - 1));
    r += 'E';
    r += exponent < 0 ? '-' : '+';
    const int a = std::abs(exponent);
    r += static_cast<char>('0' + a / 10);
    r += static_cast<char>('0' + a % 10);
    if (static_cast<int>(r.size()) < w) r.insert(0, static_cast<size_t>(w) - r.size(), ' ');
    return r;
}

// ---------------------------------------------------------------------------------------
// General number formatters

std::string strff(long double X, int32_t Width, int32_t Decimals)
{
    const int32_t w = static_cast<int32_t>(std::min<int64_t>(std::abs(static_cast<int64_t>(Width)), kMaxShortString));
    std::string t = Decimals != -2 ? Str(X, w, Decimals) : TwoDigitExponentForm(X, w);
    if (Width < 0) {
        size_t i = 0;
        while (i < t.size() && t[i] == ' ')
            t[i++] = '0';
        if (i > 0 && i < t.size() && t[i] == '-') {
            t[i] = '0';
            t[0] = '-';
        }
    }
    return t;
}

std::string FormatData(double X, int32_t Width, int32_t Decimals)
{
    const long double a = std::fabs(static_cast<long double>(X));
    if (Decimals >= 0 && Decimals <= 8) {
        const FixedFormLimits& lim = kFixedFormLimits[Decimals];
        if (a <= lim.upper && (a >= lim.lower || X == 0)) return Str(X, Width, Decimals);
    }
    const int32_t width = static_cast<int32_t>(std::clamp<int64_t>(int64_t{Width} + 6, INT32_MIN, INT32_MAX));
    return strff(X, width, -2);
}

// ---------------------------------------------------------------------------------------
// Bits and memory

void ExChange(void* A, void* B, uint16_t Size)
{
    auto* a = static_cast<unsigned char*>(A);
    auto* b = static_cast<unsigned char*>(B);
    for (uint16_t i = 0; i < Size; ++i)
        std::swap(a[i], b[i]);
}

uint8_t BitReversal(uint8_t B)
{
    uint8_t r = 0;
    for (int i = 0; i < 8; ++i)
        if (B & (1u << i)) r = static_cast<uint8_t>(r | (0x80u >> i));
    return r;
}

uint8_t DecodeBit(int32_t N)
{
    return (N >= 0 && N <= 7) ? static_cast<uint8_t>(1u << N) : 0;
}

int32_t DecodeLong(int32_t N)
{
    return (N >= 0 && N <= 31) ? static_cast<int32_t>(1u << N) : 0;
}

int32_t EncodeLong(int32_t V)
{
    return V == 0 ? 31 : std::countr_zero(static_cast<uint32_t>(V));
}

uint8_t CountBits(uint8_t B)
{
    return static_cast<uint8_t>(std::popcount(B));
}

uint16_t GrayCode(uint16_t N)
{
    return static_cast<uint16_t>(N ^ (N >> 1));
}

// ---------------------------------------------------------------------------------------
// Integer arithmetic

bool IsPrime(int32_t N)
{
    const int64_t a = std::abs(static_cast<int64_t>(N));
    if (a < 2) return false;
    const int64_t limit = Trunc(std::sqrt(static_cast<long double>(a))) + 1;
    for (int64_t k = 2; k < limit; ++k)
        if (a % k == 0) return false;
    return true;
}

void CancelFraction(int32_t& Num, int32_t& Den)
{
    // Trial division by every k up to min(|Num|, |Den|), repeated until nothing changes,
    // ends with the fully reduced fraction: the same as dividing once by the gcd.
    if (Num == 0 || Den == 0) return;
    const int64_t g = std::gcd(static_cast<int64_t>(Num), static_cast<int64_t>(Den));
    Num = static_cast<int32_t>(Num / g);
    Den = static_cast<int32_t>(Den / g);
}

// ---------------------------------------------------------------------------------------
// Floating-point routines

double lg(double X)
{
    if (!(X > 0)) RaiseMathError("logarithm: invalid argument");
    return static_cast<double>(std::log(static_cast<long double>(X)) / uc_ln10);
}

double ld(double X)
{
    if (!(X > 0)) RaiseMathError("logarithm: invalid argument");
    return static_cast<double>(std::log(static_cast<long double>(X)) / uc_ln2);
}

double sinh(double X)
{
    const long double e = static_cast<double>(std::exp(static_cast<long double>(X)));
    return static_cast<double>((e - 1.0L / e) / 2.0L);
}

double cosh(double X)
{
    const long double e = static_cast<double>(std::exp(static_cast<long double>(X)));
    return static_cast<double>((e + 1.0L / e) / 2.0L);
}

double tgh(double X)
{
    return static_cast<double>(1.0L - 2.0L / (std::exp(2.0L * X) + 1.0L));
}

double tg(double X)
{
    const double c = static_cast<double>(std::cos(static_cast<long double>(X)));
    if (c == 0) RaiseMathError("tangens overflow");
    return static_cast<double>(std::sin(static_cast<long double>(X)) / c);
}

double cot(double X)
{
    const double s = static_cast<double>(std::sin(static_cast<long double>(X)));
    if (s == 0) RaiseMathError("cotangens overflow");
    return static_cast<double>(std::cos(static_cast<long double>(X)) / s);
}

double Min(double A, double B)
{
    return A <= B ? A : B;
}

double Max(double A, double B)
{
    return A >= B ? A : B;
}

int32_t Sign(double X)
{
    return X >= 0 ? 1 : -1;
}

bool WithinBounds(double X, double Bound1, double Bound2)
{
    if (Bound1 > Bound2) std::swap(Bound1, Bound2);
    return X >= Bound1 && X <= Bound2;
}

int32_t IntPos(double X)
{
    // Round saturates to 64 bits and gives 0 for NaN; the result saturates to 32 bits.
    long double r = static_cast<long double>(Round(X));
    if (r < X) r += 1;
    return SaturateToInt32(r);
}

int32_t IntNeg(double X)
{
    long double r = static_cast<long double>(Round(X));
    if (r > X) r -= 1;
    return SaturateToInt32(r);
}

// ---------------------------------------------------------------------------------------
// Axis scale

int32_t AutoScaleDecimals(int32_t DecPlaces, double Limit1, double Limit2)
{
    if (DecPlaces != -2) return DecPlaces;
    const double r = std::fabs(Limit1 - Limit2);
    if (r >= 1e6 || r <= 1e-4) return -1;
    if (r >= 100) return 0;
    return 2 - static_cast<int32_t>(Round(std::log(r) / 2.5));
}

void CalcScalePars(int32_t NTicks, double Low, double High, double& First, double& Step, uint16_t& NSub)
{
    // A NaN or infinite end gives no scale, as equal ends do.
    if (Low == High || !std::isfinite(Low) || !std::isfinite(High)) {
        First = Low;
        Step = 0;
        NSub = 1;
        return;
    }
    const int32_t ticks = std::max(NTicks, 1);
    const long double s = High > Low ? 1.0L : -1.0L;
    const long double range = std::fabs(static_cast<long double>(High) - Low);
    // The rounding points of d and f to doubles decide the ties at 2 and 5 times 10^k.
    double d = static_cast<double>(std::log(range / ticks) / uc_ln10);
    double f = static_cast<double>(d - Int(d));
    if (d < 0 && f != 0) d = static_cast<double>(d - 1.0L);
    if (f < 0) f = static_cast<double>(f + 1.0L);
    if (f < uc_lg2) {
        d = static_cast<double>(Int(d));
        NSub = 5;
    } else if (f < uc_lg5) {
        d = static_cast<double>(Int(d) + uc_lg2);
        NSub = 4;
    } else {
        d = static_cast<double>(Int(d) + uc_lg5);
        NSub = 5;
    }
    Step = static_cast<double>(std::exp(uc_ln10 * d) * s);
    First = static_cast<double>((Int(static_cast<long double>(Low) / Step) - 1.0L) * Step);
    while ((Low - static_cast<long double>(First)) * s > 0.001L * std::fabs(static_cast<long double>(Step))) {
        const double next = static_cast<double>(static_cast<long double>(First) + Step);
        if (next == First) break;
        First = next;
    }
}

}  // namespace orv
