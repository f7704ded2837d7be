// The run-time numeric core: rounding, the Str forms, text to 80-bit conversion, StrToInt.
#include "orvikon/rtl/system.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// Checks the numeric core by feeding it literal arguments, mostly from tables, and comparing
// integers, texts or raw bytes with expected results. The text-to-extended tests pass values
// through BytesOf, so one wrong bit in a mantissa fails them, and they compare against fixed bytes
// and against strtold. The tests that change the rounding mode or the locale keep their results in
// locals and restore the process state before comparing, because that state would otherwise reach
// the tests that follow.
const long double kNaN = std::numeric_limits<long double>::quiet_NaN();
const long double kInf = std::numeric_limits<long double>::infinity();

TEST(SystemRounding, RoundHalvesToEven)
{
    // Ties go to the even neighbour, NaN gives 0 and values out of range stop at the int64_t
    // limits. The two rows with many digits lie one 80-bit step from a half: passed through a
    // double, 3.4999999999999999998 would become 3.5 and round to 4 instead of 3.
    const struct {
        long double x;
        int64_t expected;
    } cases[] = {
        {0.5L, 0},
        {1.5L, 2},
        {2.5L, 2},
        {3.5L, 4},
        {-0.5L, 0},
        {-1.5L, -2},
        {-2.5L, -2},
        {3.4999999999999999998L, 3},
        {2.5000000000000000003L, 3},
        {-7.2L, -7},
        {-7.7L, -8},
        {4503599627370497.5L, 4503599627370498},
        {kNaN, 0},
        {1e30L, INT64_MAX},
        {-1e30L, INT64_MIN},
        {kInf, INT64_MAX},
        {9223372036854775807.0L, INT64_MAX},
        {-9223372036854775808.0L, INT64_MIN},
    };
    // The double in the failure message drops the low bits, so the two near-half rows print as 3.5
    // and 2.5.
    for (const auto& c : cases)
        EXPECT_EQ(orv::Round(c.x), c.expected) << static_cast<double>(c.x);
}

TEST(SystemRounding, RoundIgnoresTheFpuRoundingMode)
{
    const int saved = std::fegetround();
    // A Round that followed the current mode would turn 2.5 into 3 here; ties to even must still
    // give 2.
    std::fesetround(FE_UPWARD);
    const int64_t up = orv::Round(2.5L);
    std::fesetround(FE_DOWNWARD);
    const int64_t down = orv::Round(-3.5L);
    std::fesetround(saved);
    EXPECT_EQ(up, 2);
    EXPECT_EQ(down, -4);
}

TEST(SystemRounding, TruncIntFrac)
{
    // Trunc drops the fraction towards zero, so -2.7 gives -2 and not -3. Beyond the int64_t range
    // it saturates: 1e19 is above 2^63-1, about 9.22e18.
    EXPECT_EQ(orv::Trunc(2.7L), 2);
    EXPECT_EQ(orv::Trunc(-2.7L), -2);
    EXPECT_EQ(orv::Trunc(1e19L), INT64_MAX);
    EXPECT_EQ(orv::Trunc(-1e19L), INT64_MIN);
    EXPECT_EQ(orv::Trunc(kNaN), 0);
    EXPECT_EQ(orv::Int(-2.7L), -2.0L);
    // Int is not bound to the int64_t range, so 1e30 comes back unchanged where Trunc would
    // saturate.
    EXPECT_EQ(orv::Int(1e30L), 1e30L);
    // Frac keeps the sign of its argument.
    EXPECT_EQ(orv::Frac(-2.75L), -0.75L);
    EXPECT_EQ(orv::Frac(2.25L), 0.25L);
}

TEST(SystemRounding, SaturatingConversions)
{
    // The fraction is cut off, not rounded: 2147483647.9 is still the largest int32_t, and -12.9
    // below gives -12.
    EXPECT_EQ(orv::SaturateToInt32(2147483647.9L), INT32_MAX);
    EXPECT_EQ(orv::SaturateToInt32(2147483648.0L), INT32_MAX);
    EXPECT_EQ(orv::SaturateToInt32(-2147483648.9L), INT32_MIN);
    EXPECT_EQ(orv::SaturateToInt32(-2147483649.0L), INT32_MIN);
    EXPECT_EQ(orv::SaturateToInt32(-kInf), INT32_MIN);
    EXPECT_EQ(orv::SaturateToInt32(kNaN), 0);
    EXPECT_EQ(orv::SaturateToInt32(-12.9L), -12);
    // Just below 2^63 the 80-bit values are 0.5 apart, so this literal is exact and does not round
    // up to 2^63 before the call.
    EXPECT_EQ(orv::SaturateToInt64(9223372036854775807.5L), INT64_MAX);
}

// Expected texts worked out with Python's decimal module (exact value of the 80-bit
// argument, ties to even) and '%.Ne'.
TEST(SystemStr, FixedAndExponentForms)
{
    // Decimals of 0 or more select the fixed form and -1 the exponent form. Width pads on the left
    // and does not cut: 12345.678 in width 3 still gives 12345.7. A negative value rounded to zero
    // keeps its sign, while negative zero prints without one. In the exponent form, width sets the
    // precision: sign, digit, point and the six characters of E+0003 take 9, so width 14 leaves 5
    // decimals. Rounding can carry into the exponent, as 9.96 with one decimal becomes 1.0E+0001.
    const struct {
        long double x;
        int32_t width, decimals;
        std::string expected;
    } cases[] = {
        {3.14159L, 8, 2, "    3.14"},
        {12345.678L, 3, 1, "12345.7"},
        {0.125L, 0, 2, "0.12"},
        {0.375L, 0, 2, "0.38"},
        {2.5L, 0, 0, "2"},
        {3.5L, 0, 0, "4"},
        {-2.5L, 0, 0, "-2"},
        {-0.001L, 0, 2, "-0.00"},
        {-0.0L, 5, 1, "  0.0"},
        {1e20L, 0, 0, "100000000000000000000"},
        {0.1L, 0, 25, "0.1000000000000000000013553"},
        {1, 300, 0, std::string(254, ' ') + "1"},  // widths are limited to 255
        {1500, 14, -1, " 1.50000E+0003"},
        {-1234.56L, 12, -1, "-1.235E+0003"},
        {0, 10, -1, " 0.0E+0000"},
        {-0.0L, 10, -1, " 0.0E+0000"},
        {9.96L, 10, -1, " 1.0E+0001"},
        {99.5L, 10, -1, " 1.0E+0002"},
        {1e-300L, 12, -1, " 1.000E-0300"},
        {0xFFFFFFFFFFFFFFFFp16320L, 12, -1, " 1.190E+4932"},  // largest finite value
        {0x1p-16445L, 13, -1, " 3.6452E-4951"},               // smallest denormal
        {1.5L, 5, -1, " 1.5E+0000"},                          // at least one digit after the point
        {1.0L / 3, 23, -1, " 3.33333333333333E-0001"},
        {1.0L / 3, 32, -1, "    3.33333333333333333342E-0001"},  // at most 20 digits
        {kNaN, 6, 2, "   NaN"},
        {kInf, 6, -1, "  +Inf"},
        {-kInf, 0, 0, "-Inf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(orv::Str(c.x, c.width, c.decimals), c.expected) << static_cast<double>(c.x);
}

TEST(SystemStr, ExponentFormWidthIsExact)
{
    // Width 10 is the narrowest that holds sign, digit, point, one decimal and the six-character
    // exponent, so from there on the text must fill the width exactly.
    for (int32_t w = 10; w <= 23; ++w) {
        const std::string t = orv::Str(-123.456L, w, -1);
        ASSERT_EQ(static_cast<int32_t>(t.size()), w);
        EXPECT_EQ(t[t.size() - 5], '+');
        EXPECT_EQ(t.substr(t.size() - 4), "0002");
    }
}

// The ten bytes of an x87 extended value. The long double object is larger, and its padding bytes
// are unspecified, so comparing whole objects could fail for equal values. Comparing bytes also
// tells -0 from 0, which == does not.
struct Bytes80 {
    unsigned char b[10];
};

Bytes80 BytesOf(long double x)
{
    Bytes80 r;
    std::memcpy(r.b, &x, 10);
    return r;
}

TEST(SystemTextToExtended, NearestEightyBitValue)
{
    // Little-endian mantissa then sign-and-exponent word, from Python's fractions module:
    // the nearest 64-bit mantissa of the exact decimal value.
    const struct {
        const char* text;
        unsigned char bytes[10];
    } cases[] = {
        {"0.1", {0xCD, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xFB, 0x3F}},
        {
            "-2.5",
            {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xA0, 0x00, 0xC0},
        },
        {
            "1E4932",
            {0xCD, 0xF6, 0x7E, 0x5C, 0xA9, 0xB2, 0x2C, 0xD7, 0xFE, 0x7F},
        },
        {
            "3.6E-4951",
            {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
        },
        {
            "12.",
            {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x02, 0x40},
        },
        {
            ".5e1",
            {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xA0, 0x01, 0x40},
        },
    };
    for (const auto& c : cases) {
        long double v = 0;
        ASSERT_TRUE(orv::TextToExtended(c.text, v)) << c.text;
        EXPECT_EQ(std::memcmp(BytesOf(v).b, c.bytes, 10), 0) << c.text;
    }
}

// The conversion takes a shortcut for short mantissas and small powers of ten; either way the
// result must be the nearest 80-bit value, as glibc's strtold (in the "C" locale) gives it.
TEST(SystemTextToExtended, AgreesWithStrtold)
{
    // Chosen around the limits of exact arithmetic: 18446744073709551615 is 2^64-1, the largest
    // 64-bit mantissa, and 10^27 is the largest power of ten an 80-bit value holds exactly, since
    // 5^27 fits in 64 bits and 5^28 does not. Leading zeros and signed zeros are here too.
    std::vector<std::string> texts = {
        "9999999999999999999",
        "18446744073709551615",
        "1.234567890123456789e27",
        "1e-27",
        "1e28",
        "1e-28",
        "123456789012345678e-27",
        "0.000000000000000000000000001",
        "3.14159265358979323846264",
        "-0",
        "-0.0e5",
        "00000000000000000000000012.5",
        "4.9406564584124654e-324",
        "1.18973149535723176502e4932",
    };
    // A fixed seed gives the same 2000 texts in each run, so a failure can be repeated. The
    // uint32_t arithmetic wraps by definition.
    uint32_t x = 12345;
    const auto next = [&x] { return x = x * 1664525u + 1013904223u; };
    for (int k = 0; k < 2000; ++k) {
        std::string t = (next() & 1) ? "-" : "";
        // One to 21 digits, which runs past the 19 or 20 that fit in 64 bits.
        const int digits = 1 + static_cast<int>(next() % 21);
        const int point = static_cast<int>(next() % (digits + 1));
        for (int d = 0; d < digits; ++d) {
            // With point 0 or point equal to digits no '.' is written, so some texts are whole
            // numbers; 3 digits with point 1 give the form 1.23.
            if (d == point && d > 0) t += '.';
            t += static_cast<char>('0' + next() % 10);
        }
        // Exponents run from -35 to 35. The cast comes before the subtraction because an unsigned
        // result below 35 would wrap.
        t += "e" + std::to_string(static_cast<int>(next() % 71) - 35);
        texts.push_back(t);
    }
    for (const std::string& t : texts) {
        long double v = 0;
        ASSERT_TRUE(orv::TextToExtended(t, v)) << t;
        const long double ref = std::strtold(t.c_str(), nullptr);
        EXPECT_EQ(std::memcmp(BytesOf(v).b, BytesOf(ref).b, 10), 0) << t;
    }
}

TEST(SystemTextToExtended, RejectsOtherText)
{
    // Several of these, such as leading blanks, inf, nan and hexadecimal, would be accepted by
    // strtold.
    const char* rejected[] = {"", " 1", "1 ", "inf", "nan", "0x10", "1,5", "1e", "1e+", ".", "-", "e5", "1.2.3", "--1"};
    for (const char* t : rejected) {
        long double v = 7;
        EXPECT_FALSE(orv::TextToExtended(t, v)) << t;
    }
    long double v = 0;
    // Overflow is not a format error: the call succeeds and gives infinity.
    ASSERT_TRUE(orv::TextToExtended("1e99999", v));
    EXPECT_EQ(v, kInf);
}

// Number text must not follow the process locale: with a German locale the C library would
// write and read ',' as the decimal point. The locale is compiled into a temporary folder;
// without localedef or its sources the test cannot run.
TEST(SystemLocale, TextIgnoresTheProcessLocale)
{
    const std::string dir = testing::TempDir() + "orv_locale";
    const std::string cmd =
        "mkdir -p '" + dir + "' && localedef -i de_DE -f UTF-8 '" + dir + "/de_DE.UTF-8' >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) GTEST_SKIP() << "localedef or the de_DE locale source is missing";
    // Must come before setlocale, which looks in this folder for the compiled locale.
    setenv("LOCPATH", dir.c_str(), 1);
    // Copied into a string because the next setlocale call may overwrite the buffer it points to.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "the de_DE locale could not be loaded";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    const std::string fixed = orv::Str(1.5L, 0, 2);
    const std::string exponent = orv::Str(1.5L, 10, -1);
    long double v = 0;
    const bool ok = orv::TextToExtended("1.25", v);
    // Restored before the checks; strtold in the test above also relies on '.' being the decimal
    // point.
    std::setlocale(LC_ALL, saved.c_str());
    unsetenv("LOCPATH");
    EXPECT_STREQ(probe, "1,5");  // the locale really was active
    EXPECT_EQ(fixed, "1.50");
    EXPECT_EQ(exponent, " 1.5E+0000");
    EXPECT_TRUE(ok);
    EXPECT_EQ(v, 1.25L);
}

TEST(SystemStrToInt, AcceptsAndRejects)
{
    EXPECT_EQ(orv::StrToInt("  -42"), -42);
    EXPECT_EQ(orv::StrToInt("$7fffffff"), INT32_MAX);
    // Hexadecimal text is taken as a 32-bit pattern: 0x80000000 is too large for a positive
    // int32_t and becomes the minimum.
    EXPECT_EQ(orv::StrToInt("0X80000000"), INT32_MIN);
    EXPECT_EQ(orv::StrToInt("-2147483648"), INT32_MIN);
    try {
        (void)orv::StrToInt("12a");
        FAIL() << "no exception";
    } catch (const orv::EConvertError& e) {
        EXPECT_EQ(e.Message(), "'12a' is not a valid integer value");
    }
    // The 5 is a marker: a failed conversion, by overflow or on empty text, must leave the output
    // as it was.
    int32_t v = 5;
    EXPECT_FALSE(orv::TryStrToInt("99999999999", v));
    EXPECT_FALSE(orv::TryStrToInt("", v));
    EXPECT_EQ(v, 5);
}

}  // namespace
