// Math1: numbers read out of text and written in fixed shapes, the general number
// formatters, elementary math and bit routines, the axis scale rule, and (at the end) array
// sorting with the progress hooks and the random generators.
//
// Texts are bytes of Windows-1252; positions are 1-based; only the space counts as a blank.
// Number text never depends on the process locale.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "orvikon/rtl/exception.h"
#include "orvikon/rtl/object.h"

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
void CalcScalePars(int32_t NTicks, double Low, double High, double& First, double& Step, uint16_t& NSub);
// The decimals of the numbers of a scale over Limit1..Limit2: DecPlaces itself unless it
// asks for automatic decimals (-2); then -1 (the exponent form) for a span of 1e6 or more or
// of 1e-4 or less, 0 from 100 on, otherwise 2 - Round(ln(span) / 2.5).
int32_t AutoScaleDecimals(int32_t DecPlaces, double Limit1, double Limit2);

}  // namespace orv

// =======================================================================================
// Sorting, progress hooks and random generators (foundation/math1_sort.cpp,
// foundation/math1_random.cpp).
// =======================================================================================

namespace orv {

// Sorting and sorted insertion on plain arrays that other units own, the process-wide
// progress hooks of the long numeric routines, and the random generators beside the
// process-wide Random.

// Raised by Math1 for failed allocations.
class EORVMath1Error : public Exception {
public:
    using Exception::Exception;
};

// Element kind of an untyped array; Bool and strg are not handled by the array routines.
enum VarType : uint8_t { rnum, dnum, snum, inum, lnum, Bool, strg };

// Progress hooks of the long numeric routines (sorting, covariance, eigen solver, ...).
using TMathFeedBackProc = void (*)(int32_t Progress);
// Advanced once per pass or step; never reset by the routines.
extern int32_t ProcStat;
// Called with the new ProcStat after each advance, when set.
extern TMathFeedBackProc MathFeedBackProc;
// Abort request set by the host; read by the covariance and eigen routines only.
extern bool AbortMathProc;

// Fired for every exchange while a vector or matrix sorts itself. ExchgWhat: 0 two vector
// elements (First = Last = 0), 1 two matrix columns, 2 two matrix rows (First..Last the
// range within them).
using TSortExchgEvent = std::function<void(TObject* Sender, uint8_t ExchgWhat, int32_t index1, int32_t index2,
                                           int32_t first, int32_t last)>;

// Sorts Data[1..N] in place by comb sort; Data points at element 1. Advances ProcStat once
// per pass. Equal elements and NaNs are never exchanged.
void SortArray(void* Data, int32_t N, VarType Kind, bool Ascending);
// Puts *ValuePtr into the sorted, full array Data[1..N], dropping the last element; returns
// its place 1..N, or 0 when nothing changed (the value lies beyond the last element, or is a
// duplicate that is not allowed). An allowed duplicate goes before the equal ones.
int32_t SortIntoArray(void* Data, int32_t N, VarType Kind, const void* ValuePtr, bool Ascending, bool AllowDuplicates);
// Moves Data[Pos..N-1] up by one place and puts *ValuePtr at Pos; nothing for Pos outside 1..N.
void InsertIntoArray(void* Data, int32_t N, VarType Kind, const void* ValuePtr, int32_t Pos);

// The gap rule of every comb sort of the library: the gap shrinks by the 80-bit 1.3, at
// least to 1. The divisor must stay long double: a double 1.3 gives other gaps (13 -> 9
// instead of 10) and so another exchange sequence, which holders replay.
constexpr int32_t CombSortNextGap(int32_t Gap) noexcept
{
    const auto g = static_cast<int32_t>(static_cast<long double>(Gap) / 1.3L);
    return g < 1 ? 1 : g;
}

// The comb sort shared by the library's sorts: starting from Gap, each pass shrinks the gap
// and visits the pairs (i, i + gap) of First..Last in order; OrderPair(i, j) exchanges the
// two when they are out of order and tells whether it did; PassDone() runs after each pass.
// Ends after a pass with gap 1 and no exchange.
template <class OrderPair, class PassDone>
void CombSort(int32_t First, int32_t Last, int32_t Gap, OrderPair&& orderPair, PassDone&& passDone)
{
    bool swapped = false;
    do {
        Gap = CombSortNextGap(Gap);
        swapped = false;
        for (int32_t i = First; i <= Last - Gap; ++i)
            swapped |= orderPair(i, i + Gap);
        passDone();
    } while (Gap != 1 || swapped);
}

// True when Probability >= 1; otherwise one draw of Random and true when it is below.
bool BRandom(double Probability);
// A standard normal number (polar method; the second value of each pair is kept as spare).
double GRandom();
// Combined multiplicative generator with its own three seeds, uniform in [0, 1). Seed 0
// continues the sequence; any other Seed restarts it.
double LongRand(int32_t Seed);
// The Weibull density at X; 0 when X <= 0 or Scale <= 0.
double WeibullDensity(double X, double Shape, double Scale);

// Draws numbers with a density tabulated in Resolution bins over [LowBound, HighBound).
class TRandGen : public TObject {
public:
    TRandGen();
    ~TRandGen() override;

    double LowBound = 0;
    double HighBound = 0;

    int32_t Resolution() const noexcept { return static_cast<int32_t>(prob_.size()); }
    // Limited to 10..4000; resets the table to a uniform density.
    void SetResolution(int32_t R);
    // Table entry i (1..Resolution), else 0.
    double Probability(int32_t i) const noexcept;
    // Stores P limited to 0..1 at entry i; other i are ignored.
    void SetProbability(int32_t i, double P) noexcept;
    // Lower edge of bin i; LowBound below 1, HighBound above Resolution.
    double Lambda(int32_t i) const noexcept;
    // Bin number of X: 0 below LowBound, Resolution + 1 from HighBound on.
    int32_t IndexOfLambda(double X) const noexcept;
    // A number in [LowBound, HighBound) drawn with the tabulated density.
    double GetRandNum() const;
    // Maps the table linearly onto 0..1; a table of equal entries stays.
    void Normalize() noexcept;
    // A normal bell of peak 1 at the bins' lower edges.
    void NormalDistri(double Mean, double Sigma) noexcept;
    // The Weibull density at the bins' lower edges (not limited to 0..1).
    void WeibullDistri(double Shape, double Scale) noexcept;
    // Every entry 1.
    void UniformDistri() noexcept;

private:
    std::vector<double> prob_;  // entry i at prob_[i - 1]
};

// Math1's start-up work: clears the progress hooks and the normal generator's spare, and
// seeds LongRand from three draws of the process-wide generator.
void Math1Startup();

}  // namespace orv
