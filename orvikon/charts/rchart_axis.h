// Axis numbers of the 2D chart: the 1-2-5 tick spacing, the automatic number of decimals,
// the number formatter and the label rules of linear, logarithmic and elapsed-time scales,
// the user tick texts and the scale inscriptions. Pure functions: the scale painters pass
// the chart's decimals code, range and texts. Numbers never depend on the locale.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orv {

// Number texts of tick labels are cut to this many characters before the inscription.
inline constexpr std::size_t kTickLabelLimit = 14;

// Value as text, on the run-time library's Str. Decimals >= 0: fixed point with that many
// decimals (ties to even) and '.', right-aligned in Width characters; a text whose sign and
// integer part alone pass the label limit, or whose first kTickLabelLimit characters show
// no non-zero digit for a value that is not 0, takes the exponent form instead.
// Decimals < 0: Str's exponent form in a field of Width + 2 (at least ten) with the two
// leading exponent digits dropped: sign position, mantissa, 'E', sign, two digits
// (" 1.0E+01" for 9.96 at Width 1), or all '*' for an exponent of 100 or more.
std::string RCSpecStrf(double Value, int32_t Width, int32_t Decimals);

// The largest m x 10^k (m = 1, 2 or 5, given back in Mantissa) not above Limit,
// compared with a relative tolerance of 1e-9 so that exact boundaries (0.5, 20) are taken
// although their logarithms round a hair below; 0 for a Limit not positive and finite.
long double OneTwoFiveStep(long double Limit, int32_t& Mantissa);

// The 1-2-5 rule: Step is OneTwoFiveStep(|High - Low| / MinTicks), negative when
// High < Low; First is the first multiple of Step not before Low by more than a thousandth
// of a step; NSub is the number of short-tick intervals per step, 5 for a mantissa of 1
// or 5 and 4 for 2. Equal or non-finite bounds give First = Low, Step = 0, NSub = 1.
void CalcTickSpacing(int32_t MinTicks, long double Low, long double High, long double& First, long double& Step,
                     uint16_t& NSub);

// Decimals of a linear scale for the automatic codes -2 and -3; other codes are returned
// unchanged. -1 means the exponent form.
int32_t AutoDecPlaces(int32_t Code, long double Low, long double High);
// Decimals of a logarithmic scale for the automatic code -2; other codes (-3 included)
// are returned unchanged.
int32_t AutoDecimalsLog(int32_t Code, long double Low, long double High);

// Field Index (from 1) of a '|'-separated text; past the last field the last one; empty
// for Index <= 0 or an empty text.
std::string ExtractUserText(std::string_view Text, int32_t Index);
// Prefix + Value + suffix, split at the first '&' of Inscription (all prefix without
// one); an empty Value stays empty.
std::string AddScaleInscription(std::string_view Value, std::string_view Inscription);

// The texts a scale puts at its ticks.
struct TTickLabelTexts {
    bool UserLabels = false;  // the scale shows user texts instead of numbers
    std::string_view UserText;
    std::string_view Inscription;
};

// Whether a linear tick lies so close to 0 (within 1e-14 of the range) that it reads as 0;
// the painter then also reports 0 as the tick's value.
bool TickReadsAsZero(long double Value, long double Low, long double High);
// Label of tick TickIndex (from 0 at the first tick) of a linear scale on Low..High with
// Decimals from AutoDecPlaces.
std::string LinearTickLabel(long double Value, long double Low, long double High, int32_t Decimals, int32_t TickIndex,
                            const TTickLabelTexts& Texts);
// Label of the tick Multiplier x Decade (Multiplier 1, 2 or 5) of a logarithmic scale,
// with Decimals from AutoDecimalsLog and the scale's raw Code. LabelCount counts the
// labelled ticks of the scale (start at 0); it is advanced here.
std::string LogTickLabel(int32_t Multiplier, long double Decade, int32_t Decimals, int32_t Code, int32_t& LabelCount,
                         const TTickLabelTexts& Texts);

// "hh:nn:ss" or "hh:nn:ss.zzz"; hours take as many digits as they need, at least two.
std::string BuildTimeText(uint64_t Hours, uint32_t Minutes, uint32_t Seconds, uint32_t Milliseconds,
                          bool WithMilliseconds);
// Seconds as an elapsed time: '-' or a blank, then BuildTimeText. Every part comes from
// the value rounded to whole milliseconds, so no part overflows into the next.
std::string FormatElapsedTime(bool WithMilliseconds, double Seconds);

// Steps of elapsed-time scales in seconds; entries 0 and 28 only bound the search.
inline constexpr std::array<double, 29> TimeStepTable = {
    0,  0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1,  0.2,  0.5,  1,     2,     5,     10,    20,
    30, 60,    120,   180,   300,  600,  1200, 1800, 3600, 7200, 14400, 21600, 43200, 86400,
};
// Short-tick intervals per step of TimeStepTable, at the same index (entry 0 unused).
inline constexpr std::array<int32_t, 29> TimeSubDivTable = {
    0, 5, 4, 5, 5, 4, 5, 5, 4, 5, 5, 4, 5, 5, 4, 6, 6, 6, 6, 5, 5, 6, 6, 6, 4, 4, 6, 6, 6,
};

}  // namespace orv
