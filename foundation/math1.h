// Math1: numbers read out of text and written in fixed shapes, the general number
// formatters, elementary math and bit routines, the axis scale rule, and (at the end) array
// sorting with the progress hooks and the random generators.
//
// Texts are bytes of Windows-1252; positions are 1-based; only the space counts as a blank.
// Number text never depends on the process locale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orv {

// ---------------------------------------------------------------------------------------
// Number readers. Each starts at the 1-based position Pos of S and leaves Pos on the first
// character it did not take (Length + 1 after a number that runs to the end of S). They
// never raise and give 0 for text that holds no number; a Pos outside the text gives 0 and
// leaves Pos unchanged. Integer overflow wraps in 32 bits.

// Blanks, then binary digits.
int32_t ScanBin(std::string_view S, int32_t& Pos);
// Blanks, then octal digits.
int32_t ScanOctal(std::string_view S, int32_t& Pos);
// Blanks, then hexadecimal digits of either case.
int32_t ScanHex(std::string_view S, int32_t& Pos);
// Blanks, an optional '+' or '-' (consumed even when no digit follows), decimal digits.
int32_t ScanDecimal(std::string_view S, int32_t& Pos);
// A floating-point number. DecPMode: 1 = only '.' is a decimal point, 2 = only ',', 3 =
// either, anything else = none. AllowExp enables an exponent part 'E[+-]digits'. The value
// is clamped to +-MaxDouble; an ill-formed number gives 0.
double ScanFPNum(std::string_view S, bool AllowExp, int32_t DecPMode, int32_t& Pos);
// The whole text as a 32-bit integer (StrToInt); Default when empty or rejected.
int32_t StrToIntDefault(std::string_view S, int32_t Default);

// ---------------------------------------------------------------------------------------
// Number writers. They return a new text and never raise.

// Exactly Digits (limited to 1..8) upper-case hexadecimal digits of Value as unsigned.
std::string Hex(int32_t Value, uint8_t Digits);
// Exactly Digits (limited to 1..8) octal digits of the low bits of Value.
std::string Octal(int32_t Value, uint8_t Digits);
// Exactly Digits (limited to 1..32) binary digits of Value.
std::string Bin(int32_t Value, uint8_t Digits);
// Exactly Digits (0 counts as 1) decimal digits of |Value|, with '-' in front when negative;
// higher digits are dropped. At most 255 characters.
std::string Decimal(int32_t Value, uint8_t Digits);
// The run-time Str text of X; Decimals -2 gives the exponent form with a two-digit exponent
// (a text of '*' when the exponent needs more).
std::string strf(double X, int32_t Width, int32_t Decimals);
// Exponent form with a mantissa below 1: ' 0.12346E+03'. MantDigits limited to 2..15, Width
// to 8..40. A value whose exponent needs three digits gives Width '*'.
std::string MakeEFormat(double X, int32_t Width, int32_t MantDigits);

// ---------------------------------------------------------------------------------------
// General number formatters.

// X with |Width| characters and Decimals decimals; Decimals -2 is the exponent form with a
// two-digit exponent ('*' fill when it needs more), any other negative value the exponent
// form with four exponent digits. A negative Width pads with leading zeros, sign in front.
std::string strff(long double X, int32_t Width, int32_t Decimals);
// The fixed form while the value fits in nine digits with Decimals 0..8 and shows a digit;
// otherwise strff(X, Width + 6, -2).
std::string FormatData(double X, int32_t Width, int32_t Decimals);

// ---------------------------------------------------------------------------------------
// Bits and memory.

// Swaps the first Size bytes of A and B.
void ExChange(void* A, void* B, uint16_t Size);
// The byte with its bit order reversed.
uint8_t BitReversal(uint8_t B);
// 2^N for N in 0..7, else 0.
uint8_t DecodeBit(int32_t N);
// 2^N as a 32-bit value for N in 0..31 (31 gives the sign bit), else 0.
int32_t DecodeLong(int32_t N);
// Index of the lowest set bit of V; 31 for V = 0.
int32_t EncodeLong(int32_t V);
// Number of set bits.
uint8_t CountBits(uint8_t B);
// N xor (N shr 1).
uint16_t GrayCode(uint16_t N);

// ---------------------------------------------------------------------------------------
// Integer arithmetic.

// True when |N| >= 2 has no divisor k with 2 <= k <= sqrt(|N|); the sign is ignored.
bool IsPrime(int32_t N);
// Reduces Num/Den in place; signs stay where they are; a zero term leaves both unchanged.
void CancelFraction(int32_t& Num, int32_t& Den);

// ---------------------------------------------------------------------------------------
// Floating-point routines (computed in 80-bit precision, returned as doubles).

// Decimal and binary logarithms; X <= 0 or NaN raises EMathError.
double lg(double X);
double ld(double X);
// Hyperbolic sine, cosine and tangent.
double sinh(double X);
double cosh(double X);
double tgh(double X);
// Tangent and cotangent; a zero divisor raises EMathError.
double tg(double X);
double cot(double X);
// Ties give A.
double Min(double A, double B);
double Max(double A, double B);
// 1 for X >= 0, -1 for X < 0.
int32_t Sign(double X);
// Low <= X <= High with the bounds put in order first.
bool WithinBounds(double X, double Bound1, double Bound2);
// Ceiling and floor (saturated to the 32-bit range; NaN gives 0).
int32_t IntPos(double X);
int32_t IntNeg(double X);

// ---------------------------------------------------------------------------------------
// Axis scale: tick spacing by the 1-2-5 rule for about NTicks intervals from Low to High.
// Step is negative for a reversed axis; NSub is 5 for a mantissa of 1 or 5, 4 for 2.
void CalcScalePars(int32_t NTicks, double Low, double High, double& First, double& Step,
                   uint16_t& NSub);

}  // namespace orv

// =======================================================================================
// Sorting, progress hooks and random generators (foundation/math1_sort.cpp,
// foundation/math1_random.cpp).
// =======================================================================================
