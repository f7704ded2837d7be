/*
 * Feeds Format and FloatToStr tables of inputs and compares the result with the exact text
 * expected, including ties, infinities, NaN and extreme magnitudes. Calls without a settings
 * argument use the process-wide FormatSettings(), so the expected points hold only while its
 * DecimalSeparator is '.'; the separator tests pass a local TFormatSettings instead of changing
 * the shared one. Rejected formats must raise EConvertError with a fixed message. The last test
 * switches the C locale of the whole process and has to put it back before it ends.
 */
#include "orvikon/rtl/format.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include "orvikon/rtl/exception.h"

namespace orv {
namespace {

// One table row. An initializer_list only refers to its elements: the braces in the table keep the
// backing array alive as long as the table, but copying a row would copy the reference and not the
// arguments.
struct FormatCase {
    const char* Fmt;
    // Consumed from left to right, with each '*' taking one integer before the value: in {1, 2,
    // 3.14159} the width is 1, the precision 2 and the value 3.14159.
    std::initializer_list<TFormatArg> Args;
    const char* Text;
};

// Expected texts are Python's printf-style formatting (which rounds on the exact binary
// value, as C does) except where marked "tie": an exact half rounds away from zero here.
const FormatCase kFormatCases[] = {
    {"%*.*f", {1, 2, 3.14159}, "3.14"},
    {"%*.*f", {1, 2, 2.675}, "2.67"},  // 2.67499999... in binary
    {"%*.*f", {1, 2, 9.995}, "9.99"},
    {"%*.*f", {1, 1, 0.05}, "0.1"},
    {"%*.*f", {1, 2, 0.005}, "0.01"},
    {"%*.*f", {1, 2, 0.125}, "0.13"},  // tie
    {"%*.*f", {1, 1, 0.25}, "0.3"},    // tie
    {"%*.*f", {1, 0, 2.5}, "3"},       // tie
    {"%*.*f", {1, 0, -2.5}, "-3"},     // tie
    {"%*.*f", {1, 0, 0.5}, "1"},       // tie
    {"%*.*f", {1, 1, 0.15}, "0.1"},    // one more digit ends in 5, but no exact half
    {"%*.*f", {1, 1, 0.35}, "0.3"},
    {"%*.*f", {1, 1, 0.45}, "0.5"},
    {"%*.*e", {1, 1, 1.45}, "1.4e+00"},
    {"%*.*e", {1, 2, 1.125e-5}, "1.13e-05"},
    {"%*.*f", {1, 2, -0.001}, "0.00"},  // no sign on a zero result
    {"%*.*f", {1, 2, -0.0}, "0.00"},
    {"%*.*f", {1, 3, 1e20}, "100000000000000000000.000"},
    {"%*.*f", {1, 2, 1e-10}, "0.00"},
    {"%*.*f", {1, 2, 3}, "3.00"},  // an integer argument
    {"%*.*f", {1, 2, -1234.5678}, "-1234.57"},
    {"%*.*e", {1, 3, 12345.678}, "1.235e+04"},
    {"%*.*e", {1, 2, 9.996}, "1.00e+01"},
    {"%*.*e", {1, 0, 5.0}, "5e+00"},
    {"%*.*e", {1, 2, -1.5e-300}, "-1.50e-300"},
    {"%*.*e", {1, 1, 0.125}, "1.3e-01"},  // tie
    {"%*.*e", {1, 3, 0.0}, "0.000e+00"},
    {"%*.*E", {1, 2, 1234.0}, "1.23E+03"},
    {"%*.*g", {1, 2, 1234.0}, "1.2e+03"},
    {"%*.*g", {1, 6, 1234.0}, "1234"},
    {"%*.*g", {1, 0, 0.000123}, "0.0001"},
    {"%*.*g", {1, 3, 0.0001}, "0.0001"},
    {"%*.*g", {1, 3, 0.00001}, "1e-05"},
    {"%*.*g", {1, 2, 99.5}, "1e+02"},
    {"%*.*g", {1, 2, 0.000999}, "0.001"},
    {"%*.*g", {1, 15, 0.1}, "0.1"},
    {"%*.*g", {1, 17, 0.1}, "0.10000000000000001"},
    {"%*.*g", {1, 1, 2.5}, "3"},  // tie
    {"%*.*g", {1, 4, 0.0}, "0"},
    {"%*.*G", {1, 2, 1.5e-7}, "1.5E-07"},
    {"%*.*d", {1, 5, 42}, "00042"},
    {"%*.*d", {1, 5, -42}, "-00042"},
    {"%*.*d", {1, 0, 0}, "0"},  // at least one digit
    {"%*.*d", {1, 2, std::numeric_limits<int64_t>::min()}, "-9223372036854775808"},
    {"%*.*x", {1, 4, 255}, "00ff"},
    {"%*.*x", {1, 1, -1}, "ffffffffffffffff"},
    {"%*.*x", {1, 0, 0}, "0"},
    {"%X", {48879}, "BEEF"},
    {"%s", {"abc"}, "abc"},
    {"%5s|%-5s|", {"abc", "abc"}, "  abc|abc  |"},
    {"%.2s", {std::string("abc")}, "ab"},
    {"%*.*f",
     {1, 2, 1e300},
     "10000000000000000525047602552044202487044685811081591549158541155118024579889081957863713750804478640437044438328"
     "83878176942523235360430575644792184786706982848387200926575803737830233794788090059368953234970799945081119038967"
     "640880074652742780142494579258788820056842838115669472196386865459400540160.00"},
    {"%8.3f", {3.14159}, "   3.142"},
    {"%-8.3f|", {3.14159}, "3.142   |"},
    {"%*d|", {-4, 7}, "7   |"},       // a negative width left-justifies
    {"%.*f", {-1, 0.5}, "0.500000"},  // a negative precision counts as none
    {"%.f", {2.4}, "2"},
    {"%f", {1.0}, "1.000000"},
    {"%e", {1.0}, "1.000000e+00"},
    {"%g", {100000.0}, "100000"},
    {"%g", {1000000.0}, "1e+06"},
    {"%*.*f", {1, 2, std::nan("")}, "NAN"},
    {"%*.*e", {1, 2, HUGE_VAL}, "INF"},
    {"%*.*g", {1, 2, -HUGE_VAL}, "-INF"},
    {"100%% %d", {5}, "100% 5"},
    {"a%db", {5}, "a5b"},
    {"%d %s", {-7, "x", "unused"}, "-7 x"},
};

// Several rows share a format string, so the expected text in the failure output is what
// identifies the row. EXPECT_EQ does not stop the loop, and one run reports every mismatch.
TEST(Format, ConversionTable)
{
    for (const FormatCase& row : kFormatCases) {
        EXPECT_EQ(Format(row.Fmt, row.Args), row.Text) << row.Fmt;
    }
}

// The separator replaces the point in fixed, general and exponent output alike. Integers are not
// grouped: 1000 stays "1000" under %d.
TEST(Format, DecimalSeparatorComesFromTheSettings)
{
    TFormatSettings comma;
    comma.DecimalSeparator = ',';
    EXPECT_EQ(Format("%*.*f", {1, 2, 3.5}, comma), "3,50");
    EXPECT_EQ(Format("%g", {0.5}, comma), "0,5");
    EXPECT_EQ(Format("%.2e", {1.5}, comma), "1,50e+00");
    EXPECT_EQ(Format("%d", {1000}, comma), "1000");
}

// Covers wrong argument types, too few arguments, a '*' that takes the only argument or meets a
// string, unknown letters and flags, and formats that end before a conversion letter. The type
// check works one way for numbers: %f takes an integer, as the conversion table shows, but %d
// refuses 1.5.
TEST(Format, RefusesBadConversionsAndArguments)
{
    struct Row {
        const char* Fmt;
        std::initializer_list<TFormatArg> Args;
    };
    const Row rows[] = {
        {"%d", {1.5}},
        {"%x", {"1"}},
        {"%s", {1}},
        {"%f", {"1"}},
        {"%d", {}},
        {"%*d", {2}},
        {"%*d", {"2", 3}},
        {"%q", {1}},
        {"%", {}},
        {"%5", {1}},
        {"%0:d", {1}},
        {"%+d", {1}},
        {
            "%c",
            {1},
        },
    };
    // A try block is used instead of EXPECT_THROW because the message is compared too.
    for (const Row& row : rows) {
        try {
            (void)Format(row.Fmt, row.Args);
            // Reached only when Format returned normally; it records the failure and lets the
            // remaining rows run.
            ADD_FAILURE() << row.Fmt;
        } catch (const EConvertError& e) {
            // The message quotes the whole format string, not just the conversion that failed.
            EXPECT_EQ(e.Message(), "Format '" + std::string(row.Fmt) + "' invalid or incompatible with argument");
        }
    }
}

// Width and precision are each limited to 4096 instead of failing or allocating gigabytes. With
// the precision capped, 1.0 becomes one digit, the separator and 4096 decimals, which makes 4098
// characters.
TEST(Format, HugeWidthsAreCapped)
{
    EXPECT_EQ(Format("%*d", {2000000000, 1}).size(), 4096u);
    EXPECT_EQ(Format("%.*f", {2000000000, 1.0}).size(), 4098u);
}

// Values are rounded to 15 significant digits and trailing zeros are dropped, so 0.1 + 0.2 gives
// "0.3". The rows fix where the notation changes: 1e14 and 1e-5 are still written out, while 1e15
// and 9.99e-6 get an exponent, without a plus sign or padding zeros. The choice follows the
// rounded value, which is why 999999999999999.5 becomes "1E15".
TEST(FloatToStr, FifteenSignificantDigits)
{
    struct Row {
        double Value;
        const char* Text;
    };
    const Row rows[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {1.0, "1"},
        {-1.5, "-1.5"},
        {100.0, "100"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {123456789012345.0, "123456789012345"},
        {999999999999999.4, "999999999999999"},
        {999999999999999.5, "1E15"},  // rounds up to 16 digits
        {1234567890123456.0, "1.23456789012346E15"},
        {1e15, "1E15"},
        {1e14, "100000000000000"},
        {1e-5, "0.00001"},
        {1.5e-5, "0.000015"},
        {9.99e-6, "9.99E-6"},
        {1e-6, "1E-6"},
        {-2.5e-7, "-2.5E-7"},
        {1e100, "1E100"},
        {1.7976931348623157e308, "1.79769313486232E308"},
        {5e-324, "4.94065645841247E-324"},
        {std::nan(""), "NAN"},
        {HUGE_VAL, "INF"},
        {-HUGE_VAL, "-INF"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(FloatToStr(row.Value), row.Text) << row.Value;
    TFormatSettings comma;
    comma.DecimalSeparator = ',';
    EXPECT_EQ(FloatToStr(3.25, comma), "3,25");
    EXPECT_EQ(FloatToStr(1.5e-7, comma), "1,5E-7");
}

// The process locale's comma does not reach the texts.
TEST(Format, CommaDecimalLocaleChangesNothing)
{
    // Copied into a string because a later setlocale call may overwrite the buffer the returned
    // pointer refers to.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    // A failed setlocale leaves the locale as it was, so skipping here needs no restore.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "locale de_DE.UTF-8 is not installed";
    EXPECT_EQ(Format("%*.*f|%g|%.3e", {1, 2, 3.5, 0.25, 1234.5}), "3.50|0.25|1.235e+03");  // 1234.5 is exact: a tie
    // The C library's printf would write "-1,25" under this locale.
    EXPECT_EQ(FloatToStr(-1.25), "-1.25");
    std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
}  // namespace orv
