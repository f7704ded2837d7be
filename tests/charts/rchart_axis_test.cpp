/*
 * Checks the number and time texts of chart axes and the arithmetic that chooses their ticks,
 * mostly by tables of inputs with expected results. The building blocks come first: number
 * formatting, 1-2-5 steps, tick spacing, decimals, user texts and inscriptions. Linear and
 * logarithmic tick labels follow, then elapsed times and the time step tables. Decimals chosen by
 * AutoDecimalsLog are passed on to LogTickLabel, whose tick counter runs on from call to call.
 * Only the locale test changes process-wide state, and it puts this back before its checks.
 */
#include "orvikon/charts/rchart_axis.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include "orvikon/rtl/formatsettings.h"

namespace orv {
namespace {

// Expected texts worked out by hand; the exact binary values (9.96 is 9.9600000000000008...,
// 0.00015 is 1.4999999999999999e-4) decide the roundings.
struct TSpecStrfCase {
    double value;
    // A minimum: shorter texts are padded with blanks on the left, longer ones keep their full
    // length.
    int32_t width;
    // Digits after the point; -1 asks for the exponent form.
    int32_t decimals;
    const char* text;
};

// The switch to exponent form depends on the integer part, sign included: 14 characters still
// stand as digits, 15 do not, so -1234567890123 stays and -12345678901234 becomes -1.2E+13.
// Decimals alone do not cause it, as the 18 characters of -1234.567800000000 show. A nonzero value
// that would read as zero switches too: 0.001 with 2 decimals would be 0.00. A true zero keeps its
// fixed form.
constexpr TSpecStrfCase kSpecStrfCases[] = {
    {12.5, 1, 2, "12.50"},
    {-7, 1, 0, "-7"},
    {3.14159, 8, 3, "   3.142"},
    {3.14159, 2, 3, "3.142"},  // a longer text is not cut
    {0, 1, 3, "0.000"},
    {2.5, 1, 0, "2"},  // ties to even
    {3.5, 1, 0, "4"},
    // Every decimals code on one value.
    {-1234.5678, 1, 0, "-1235"},
    {-1234.5678, 1, 1, "-1234.6"},
    {-1234.5678, 1, 2, "-1234.57"},
    {-1234.5678, 1, 3, "-1234.568"},
    {-1234.5678, 1, 4, "-1234.5678"},
    {-1234.5678, 1, 5, "-1234.56780"},
    {-1234.5678, 1, 6, "-1234.567800"},
    {-1234.5678, 1, 7, "-1234.5678000"},
    {-1234.5678, 1, 8, "-1234.56780000"},
    {-1234.5678, 1, 9, "-1234.567800000"},
    {-1234.5678, 1, 10, "-1234.5678000000"},
    {-1234.5678, 1, 11, "-1234.56780000000"},
    {-1234.5678, 1, 12, "-1234.567800000000"},
    {-1234.5678, 1, -1, "-1.2E+03"},
    // Exponent form: eight characters at Width 1..8, the mantissa carries.
    {9.96, 1, -1, " 1.0E+01"},
    {-9.96, 1, -1, "-1.0E+01"},
    {9.94, 8, -1, " 9.9E+00"},
    {0, 1, -1, " 0.0E+00"},
    {0.00015, 1, -1, " 1.5E-04"},
    {1e99, 1, -1, " 1.0E+99"},
    {9.96e99, 1, -1, "********"},  // the carry reaches exponent 100
    {1e120, 1, -1, "********"},
    {-1e-100, 1, -1, "********"},
    {123.456, 9, -1, " 1.23E+02"},  // a wider field shows another digit
    // Integer part beyond the label limit, or nothing but zeros within it.
    {12345678901234, 1, 0, "12345678901234"},
    {123456789012345, 1, 0, " 1.2E+14"},
    {1e15, 1, 0, " 1.0E+15"},
    {-1234567890123, 1, 0, "-1234567890123"},
    {-12345678901234, 1, 0, "-1.2E+13"},
    {1e120, 1, 0, "********"},
    {0.001, 1, 2, " 1.0E-03"},
    {1e-20, 1, 21, " 1.0E-20"},
    {1.5e-13, 1, 12, " 1.5E-13"},
    {5e-13, 1, 13, " 5.0E-13"},  // "0.0000000000005" shows only zeros in 14 characters
    {1e-3, 1, 12, "0.001000000000"},
};

TEST(RCSpecStrf, Table)
{
    for (const TSpecStrfCase& c : kSpecStrfCases)
        EXPECT_EQ(RCSpecStrf(c.value, c.width, c.decimals), c.text)
            << c.value << " width " << c.width << " decimals " << c.decimals;
}

// The C library would write ',' under a German locale, and a host may put ',' into the
// process-wide settings; neither reaches axis numbers.
TEST(RCSpecStrf, IgnoresLocaleAndSettings)
{
    // Copied into a string because a later setlocale call may overwrite the buffer behind the
    // returned pointer.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    // A failed setlocale leaves the locale as it was, so skipping here has nothing to restore.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "locale de_DE.UTF-8 is not installed";
    const TFormatSettings savedSettings = FormatSettings();
    FormatSettings().DecimalSeparator = ',';
    // All four texts are made while both globals are changed and compared only after both are
    // restored, so a failed check neither prints under the German locale nor leaves it to later
    // tests.
    const std::string fixed = RCSpecStrf(12.5, 1, 2);
    const std::string exponent = RCSpecStrf(9.96, 1, -1);
    const std::string label = LinearTickLabel(0.25, 0, 1, 2, 0, {});
    const std::string time = FormatElapsedTime(true, 1.5);
    FormatSettings() = savedSettings;
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(fixed, "12.50");
    EXPECT_EQ(exponent, " 1.0E+01");
    EXPECT_EQ(label, "0.25");
    EXPECT_EQ(time, " 00:00:01.500");
}

// The result is the largest 1, 2 or 5 times a power of ten that does not exceed the limit, with
// that leading digit returned separately: 19.99 gives 10 and 1, while 20 gives 20 and 2. A limit
// that is zero, negative or NaN gives step 0 with mantissa 1.
TEST(OneTwoFiveStep, Table)
{
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    struct {
        long double limit;
        long double step;
        int32_t mantissa;
    } const cases[] = {
        {0.5L, 0.5L, 5},
        {0.4999L, 0.2L, 2},
        {20, 20, 2},
        {19.99L, 10, 1},
        {1, 1, 1},
        {9.99L, 5, 5},
        {10, 10, 1},
        {3, 2, 2},
        {1e-7L, 1e-7L, 1},
        {0, 0, 1},
        {-1, 0, 1},
        {nan, 0, 1},
    };
    for (const auto& c : cases) {
        // No valid mantissa, so a call that fails to set it is noticed.
        int32_t mantissa = -1;
        const long double step = OneTwoFiveStep(c.limit, mantissa);
        // The tolerance is relative to the step, which keeps 1e-7 as strict as 20. For an expected
        // step of 0 it is 0 as well, so those cases must match exactly.
        EXPECT_NEAR(static_cast<double>(step), static_cast<double>(c.step), 1e-15 * static_cast<double>(c.step))
            << static_cast<double>(c.limit);
        EXPECT_EQ(mantissa, c.mantissa) << static_cast<double>(c.limit);
    }
}

struct TSpacingCase {
    // Counts steps over the range, not tick marks: 3 over 0..10 allows at most 10 / 3 = 3.33 and
    // so gives 2, and 2 over 0..1 allows exactly 0.5.
    int32_t minTicks;
    // Low may lie above high; the step is then negative and the ticks run downwards.
    long double low, high;
    long double first, step;
    // Sub-divisions of one step, tied to its leading digit: 4 for a step of 2, 5 for steps of 1
    // and 5.
    uint16_t nsub;
};

// Tracing the rule for the first tick with step 2, where a thousandth is 0.002: a low of 0.0015 is
// within that of 0, so the scale starts at 0, but 0.05 is not and the scale starts at 2. From -7
// the next multiple upwards is -6; from 10.5 running down it is 10.
constexpr TSpacingCase kSpacingCases[] = {
    {3, 0, 10, 0, 2, 4},
    {3, 10, 0, 10, -2, 4},
    {4, 0, 1, 0, 0.2L, 4},
    {3, 0, 100, 0, 20, 4},
    // Exact 1-2-5 boundaries take the boundary's step.
    {2, 0, 1, 0, 0.5L, 5},
    {1, 0, 1, 0, 1, 5},
    {5, 0, 1, 0, 0.2L, 4},
    {10, 0, 1, 0, 0.1L, 5},
    {3, 0, 15, 0, 5, 5},
    {3, 0, 30, 0, 10, 5},
    {1, 0, 2, 0, 2, 4},
    {3, 0, 3e-6L, 0, 1e-6L, 5},
    // Just below them the smaller step.
    {2, 0, 0.999999L, 0, 0.2L, 4},
    {5, 0, 0.999999L, 0, 0.1L, 5},
    {3, 0, 14.99L, 0, 2, 4},
    {3, 0, 29.99L, 0, 5, 5},
    {1, 0, 1.9999999L, 0, 1, 5},
    // First: the first multiple not before Low by more than a thousandth of a step.
    {3, 0.05L, 10.05L, 2, 2, 4},
    {3, 0.0015L, 10, 0, 2, 4},
    {3, -7, 3, -6, 2, 4},
    {3, 10.5L, 0.5L, 10, -2, 4},
    {3, 1e15L, 1e15L + 30, 1e15L, 10, 5},
    {0, 0, 1, 0, 1, 5},  // no minimum counts as one
};

TEST(CalcTickSpacing, Table)
{
    for (const TSpacingCase& c : kSpacingCases) {
        // Values that no case expects, so an output left unwritten fails the comparison.
        long double first = -99, step = -99;
        uint16_t nsub = 99;
        CalcTickSpacing(c.minTicks, c.low, c.high, first, step, nsub);
        // The magnitude is needed because descending scales have a negative step, and a negative
        // tolerance could never be met.
        const long double tol = 1e-15L * std::fabs(c.step);
        EXPECT_NEAR(static_cast<double>(step), static_cast<double>(c.step), static_cast<double>(tol))
            << c.minTicks << " " << static_cast<double>(c.low) << ".." << static_cast<double>(c.high);
        // The difference is formed in long double before the cast, so no digits are lost at large
        // values. The tolerance also grows with the tick itself: at 1e15 it is about 1, a tenth of
        // that case's step of 10.
        EXPECT_NEAR(static_cast<double>(first - c.first), 0.0, static_cast<double>(tol + 1e-15L * std::fabs(c.first)))
            << c.minTicks << " " << static_cast<double>(c.low) << ".." << static_cast<double>(c.high);
        EXPECT_EQ(nsub, c.nsub) << c.minTicks << " " << static_cast<double>(c.low) << ".."
                                << static_cast<double>(c.high);
    }
}

TEST(CalcTickSpacing, NoScaleForEqualOrNonFiniteBounds)
{
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    const long double inf = std::numeric_limits<long double>::infinity();
    // Read in pairs with highs: 5..5, NaN..1, 0..infinity and -infinity..0.
    const long double lows[] = {5, nan, 0, -inf};
    const long double highs[] = {5, 1, inf, 0};
    for (int i = 0; i < 4; ++i) {
        long double first = -99, step = -99;
        uint16_t nsub = 99;
        CalcTickSpacing(3, lows[i], highs[i], first, step, nsub);
        // A step of 0 is how callers learn that there is no scale, so it must be tested before
        // dividing by it or looping with it.
        EXPECT_EQ(step, 0) << i;
        EXPECT_EQ(nsub, 1) << i;
        // NaN never compares equal, not even to itself, so that row cannot be checked this way. In
        // the others first is set to low, even when low is -infinity.
        if (!std::isnan(lows[i])) {
            EXPECT_EQ(first, lows[i]) << i;
        }
    }
}

struct TDecimalsCase {
    // Codes from 0 up are the decimals themselves and come back unchanged, as does -1 for the
    // exponent form.
    int32_t code;
    long double low, high;
    int32_t decimals;
};

// Codes -2 and -3 let the width of the range decide, whatever its direction: 10..0 gives 1 just as
// 0..10 does. The narrower the range, the more decimals, 2 for 0..1 and 3 for 0..0.1, until the
// exponent form takes over. Its edges are pinned from both sides: 999999 gives 0 but 1e6 gives -1,
// and 1.1e-4 gives 6 but 1e-4 gives -1.
constexpr TDecimalsCase kAutoDecPlacesCases[] = {
    {-2, 0, 1, 2},      {-2, 0, 10, 1},      {-2, 0, 50, 0},     {-2, 0, 0.1L, 3},   {-2, 0, 0.001L, 5},
    {-2, 0, 30, 1},     {-2, 0, 99, 0},      {-2, 0, 100, 0},    {-2, 0, 999999, 0}, {-2, 0, 1e6L, -1},
    {-2, 0, 1e-4L, -1}, {-2, 0, 1.1e-4L, 6}, {-2, 10, 0, 1},     {-3, 0, 1, 2},      {-3, 0, 1e7L, -1},
    {0, 0, 1e7L, 0},    {-1, 0, 1, -1},      {12, 0, 1e-9L, 12}, {5, 0, 1, 5},
};

TEST(AutoDecPlaces, Table)
{
    for (const TDecimalsCase& c : kAutoDecPlacesCases)
        EXPECT_EQ(AutoDecPlaces(c.code, c.low, c.high), c.decimals)
            << c.code << " " << static_cast<double>(c.low) << ".." << static_cast<double>(c.high);
}

constexpr TDecimalsCase kAutoDecimalsLogCases[] = {
    {-2, 0.5L, 100, 1},
    {-2, 0.01L, 10, 3},
    {-2, 1, 1000, 0},
    {-2, 1e-20L, 1e-3L, 21},
    {-2, 100, 0.5L, 1},
    {-2, 0.004L, 1, 3},
    {-2, 0.003L, 1, 4},
    {-2, 1, 2e6L, -1},
    {-2, 0.5L, 0.50001L, -1},
    {-3, 0.5L, 100, -3},
    {4, 0.5L, 100, 4},
    {-1, 0.5L, 100, -1},
};

TEST(AutoDecimalsLog, Table)
{
    for (const TDecimalsCase& c : kAutoDecimalsLogCases)
        EXPECT_EQ(AutoDecimalsLog(c.code, c.low, c.high), c.decimals)
            << c.code << " " << static_cast<double>(c.low) << ".." << static_cast<double>(c.high);
}

// Fields count from 1. An index past the end repeats the last field, even an empty one as in
// "a|b|", and an index below 1 gives an empty text.
TEST(ExtractUserText, Table)
{
    struct {
        const char* text;
        int32_t index;
        const char* field;
    } const cases[] = {
        {"a|b|c", 1, "a"},
        {"a|b|c", 2, "b"},
        {"a|b|c", 3, "c"},
        {"a|b|c", 4, "c"},
        {"a|b|", 3, ""},
        {"a|b|", 9, ""},
        {"abc", 1, "abc"},
        {"abc", 5, "abc"},
        {"|x", 1, ""},
        {"|x", 2, "x"},
        {"a||c", 2, ""},
        {"a|b|c", 0, ""},
        {"a|b|c", -1, ""},
        {"", 1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExtractUserText(c.text, c.index), c.field) << c.text << " " << c.index;
}

// The value replaces the first & only; without an & the inscription goes in front. An empty value
// stays empty, so an unlabelled tick does not show a lone unit.
TEST(AddScaleInscription, Table)
{
    struct {
        const char* value;
        const char* inscription;
        const char* text;
    } const cases[] = {
        {"10", "&%", "10%"},
        {"10", "$", "$10"},
        {"10", "ca. & m", "ca. 10 m"},
        {"10", "USD&", "USD10"},
        {"10", "", "10"},
        {"", "$", ""},
        {"", "&%", ""},
        {"10", "a&b&c", "a10b&c"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AddScaleInscription(c.value, c.inscription), c.text) << c.value << " " << c.inscription;
}

TEST(TickReadsAsZero, Table)
{
    // The limit is relative to the span of the range and ignores the sign: 1e-11 counts as zero
    // over a span of 2e5, while 2e-14 over a span of 1 does not.
    EXPECT_TRUE(TickReadsAsZero(1e-15L, 0, 1));
    EXPECT_TRUE(TickReadsAsZero(-1e-11L, -1e5L, 1e5L));
    EXPECT_TRUE(TickReadsAsZero(0, 0, 1));
    EXPECT_FALSE(TickReadsAsZero(2e-14L, 0, 1));
    EXPECT_FALSE(TickReadsAsZero(0, 5, 5));  // a collapsed range has no zero tick
}

struct TLinearLabelCase {
    long double value, low, high;
    // The tick index counts from 0, whereas ExtractUserText counts its fields from 1: index 2
    // shows "c".
    int32_t decimals, index;
    bool user;
    const char* userText;
    const char* inscription;
    const char* text;
};

// On the range of -1e5..1e5 a zero tick is written as 0 or 0.0 whatever further decimals are asked
// for; on -1..1 it follows the decimals. For the cut, 12.5 with 12 decimals has 15 characters and
// loses its last zero, after which the % is added.
constexpr TLinearLabelCase kLinearLabelCases[] = {
    // The zero rule, by range.
    {1e-11L, -1e5L, 1e5L, 0, 0, false, "", "", "0"},
    {1e-11L, -1e5L, 1e5L, 2, 0, false, "", "", "0.0"},
    {1e-11L, -1e5L, 1e5L, -1, 0, false, "", "", "0.0"},
    {1e-16L, -1, 1, 2, 0, false, "", "", "0.00"},
    {1e-16L, -1, 1, -1, 0, false, "", "", " 0.0E+00"},
    {0.5L, 0, 1, 2, 0, false, "", "", "0.50"},
    {-2, -10, 10, 0, 0, false, "", "", "-2"},
    {2, 0, 10, 1, 0, false, "", "$", "$2.0"},
    // The number is cut to 14 characters; the inscription is not.
    {1.5L, 0, 10, 12, 0, false, "", "", "1.500000000000"},
    {12.5L, 0, 100, 12, 0, false, "", "&%", "12.50000000000%"},
    // User texts by tick index, without inscription.
    {0, 0, 10, 1, 0, true, "a|b|c", "$", "a"},
    {4, 0, 10, 1, 2, true, "a|b|c", "$", "c"},
    {9, 0, 10, 1, 5, true, "a|b|c", "$", "c"},
};

TEST(LinearTickLabel, Table)
{
    for (const TLinearLabelCase& c : kLinearLabelCases) {
        const TTickLabelTexts texts{c.user, c.userText, c.inscription};
        EXPECT_EQ(LinearTickLabel(c.value, c.low, c.high, c.decimals, c.index, texts), c.text)
            << static_cast<double>(c.value) << " decimals " << c.decimals;
    }
}

TEST(LogTickLabel, DecadeExponentsForCodeMinus3)
{
    const TTickLabelTexts texts{false, "", "$"};
    // The caller owns this counter and must pass the same one for a whole axis, starting at 0.
    int32_t count = 0;
    // Yields -3 again, so both the decimals and the code carry it.
    const int32_t d = AutoDecimalsLog(-3, 1, 100);
    // The tick's value is multiplier times decade. With code -3 only multiplier 1 is labelled, by
    // the power of ten of its decade, so 100 reads 2 and 0.001 reads -3.
    EXPECT_EQ(LogTickLabel(1, 1, d, -3, count, texts), "$0");
    EXPECT_EQ(LogTickLabel(2, 1, d, -3, count, texts), "");  // neither text nor inscription
    EXPECT_EQ(LogTickLabel(5, 1, d, -3, count, texts), "");
    EXPECT_EQ(LogTickLabel(1, 10, d, -3, count, texts), "$1");
    EXPECT_EQ(LogTickLabel(1, 100, d, -3, count, texts), "$2");
    EXPECT_EQ(LogTickLabel(1, 0.001L, d, -3, count, texts), "$-3");
    // The two ticks with empty texts have been counted too.
    EXPECT_EQ(count, 6);
}

// Only zeros after the point go, and the point with them: 20.00 becomes 20, not 2. With an
// explicit code of 2 the same tick stays 20.00.
TEST(LogTickLabel, TrailingZerosGoOnlyForCodeMinus2)
{
    const TTickLabelTexts none{};
    struct {
        int32_t multiplier;
        long double decade;
        int32_t decimals, code;
        const char* text;
    } const cases[] = {
        {2, 10, 2, -2, "20"},
        {5, 0.1L, 2, -2, "0.5"},
        {5, 0.1L, 1, -2, "0.5"},
        {1, 1, 0, -2, "1"},
        {2, 10, 2, 2, "20.00"},
        {5, 0.1L, 2, 2, "0.50"},
        {1, 1e-20L, 21, -2, " 1.0E-20"},  // the exponent form keeps its zeros
        {2, 1e-3L, AutoDecimalsLog(-2, 1e-20L, 1e-3L), -2, "0.002"},
    };
    for (const auto& c : cases) {
        int32_t count = 0;
        EXPECT_EQ(LogTickLabel(c.multiplier, c.decade, c.decimals, c.code, count, none), c.text)
            << c.multiplier << " x " << static_cast<double>(c.decade);
    }
}

// The counter, not the tick's value, picks the field, and the multipliers 2 and 5 take one as
// well. The fourth tick is past the last field and repeats z; the inscription is left out.
TEST(LogTickLabel, UserTextsCountLabelledTicks)
{
    const TTickLabelTexts texts{true, "x|y|z", "$"};
    int32_t count = 0;
    EXPECT_EQ(LogTickLabel(1, 1, 0, 0, count, texts), "x");
    EXPECT_EQ(LogTickLabel(2, 1, 0, 0, count, texts), "y");
    EXPECT_EQ(LogTickLabel(5, 1, 0, 0, count, texts), "z");
    EXPECT_EQ(LogTickLabel(1, 10, 0, 0, count, texts), "z");
    EXPECT_EQ(count, 4);
}

// The first character is kept for the sign, a blank or a minus, and the magnitude is split after
// it. With milliseconds the time is first rounded to whole ones, so 59.9996 s becomes 60000 ms and
// reads one minute; without them the fraction is dropped. Hours are not wrapped at 24: 360001 s is
// 100 hours and 1 second.
TEST(FormatElapsedTime, Table)
{
    struct {
        bool ms;
        double seconds;
        const char* text;
    } const cases[] = {
        {false, 90, " 00:01:30"},
        {true, -60.5, "-00:01:00.500"},
        {true, 59.9996, " 00:01:00.000"},  // whole milliseconds carry into the minute
        {true, 0.001, " 00:00:00.001"},
        {true, 0.0004, " 00:00:00.000"},
        {true, 0.5, " 00:00:00.500"},
        {false, 59.6, " 00:00:59"},  // seconds are not rounded
        {false, 360001, " 100:00:01"},
        {false, 65536.0 * 3600, " 65536:00:00"},  // no 16-bit wrap
        {false, -0.0, " 00:00:00"},
        {true, 3723.042, " 01:02:03.042"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatElapsedTime(c.ms, c.seconds), c.text) << c.seconds;
}

// Unlike FormatElapsedTime, this puts no sign place in front. Hours take at least two digits and
// grow as needed, and milliseconds take three, so 42 reads 042.
TEST(BuildTimeText, PadsEachPart)
{
    EXPECT_EQ(BuildTimeText(5, 7, 9, 42, true), "05:07:09.042");
    EXPECT_EQ(BuildTimeText(5, 7, 9, 42, false), "05:07:09");
    EXPECT_EQ(BuildTimeText(123, 0, 0, 0, false), "123:00:00");
    EXPECT_EQ(BuildTimeText(0, 59, 59, 999, true), "00:59:59.999");
}

// The sub-divisions named in words: 30 s into 5 s, 60 s into 10 s, 180 s into 30 s, 300 s
// into 60 s, 1200 s into 200 s, 3600 s into 600 s, 7200 s into 1800 s, 14400 s into
// 3600 s and 43200 s into 7200 s.
TEST(TimeTables, StepsAndSubDivisions)
{
    // Entry 0 is no usable step but a lower end for the table, which is why the search below
    // starts at 1.
    EXPECT_EQ(TimeStepTable[0], 0);
    EXPECT_EQ(TimeStepTable[1], 0.001);
    EXPECT_EQ(TimeStepTable[10], 1);
    EXPECT_EQ(TimeStepTable[28], 86400);
    for (std::size_t i = 1; i < TimeStepTable.size(); ++i)
        EXPECT_LT(TimeStepTable[i - 1], TimeStepTable[i]) << i;
    const struct {
        double step, sub;
    } named[] = {
        {30, 5}, {60, 10}, {180, 30}, {300, 60}, {1200, 200}, {3600, 600}, {7200, 1800}, {14400, 3600}, {43200, 7200}};
    for (const auto& n : named) {
        std::size_t i = 1;
        // Comparing doubles for equality is sound here, as whole seconds of this size are
        // represented exactly.
        while (i < TimeStepTable.size() && TimeStepTable[i] != n.step)
            ++i;
        // Must stop the test when the step was not found, since i would then be out of range for
        // the table read next.
        ASSERT_LT(i, TimeStepTable.size()) << n.step;
        // The table holds the number of parts, not their length: 30 s has 6 parts of 5 s. Both
        // tables share one index, so an entry added to one needs its partner in the other.
        EXPECT_EQ(n.step / TimeSubDivTable[i], n.sub) << n.step;
    }
    // Sub-steps of the decimal steps: 1 into 0.2, 2 into 0.5, 5 into 1.
    EXPECT_EQ(TimeSubDivTable[10], 5);
    EXPECT_EQ(TimeSubDivTable[11], 4);
    EXPECT_EQ(TimeSubDivTable[12], 5);
}

}  // namespace
}  // namespace orv
