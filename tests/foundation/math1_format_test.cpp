// The number writers and formatters of Math1. Mantissas of the exponent forms were checked
// against Python's '%.Ne' (correctly rounded, ties to even).
#include "orvikon/foundation/math1.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

namespace {

TEST(Math1Format, HexOctalBinDecimal)
{
    const struct {
        std::string got;
        std::string expected;
    } cases[] = {
        {orv::Hex(255, 1), "F"},
        {orv::Hex(255, 4), "00FF"},
        {orv::Hex(-1, 8), "FFFFFFFF"},
        {orv::Hex(255, 0), "F"},                // at least one digit
        {orv::Hex(0x12345678, 9), "12345678"},  // at most eight
        {orv::Hex(0xABC, 3), "ABC"},
        {orv::Octal(-1, 9), "77777777"},  // eight digits: the low 24 bits
        {orv::Octal(8, 3), "010"},
        {orv::Octal(0, 0), "0"},
        {orv::Bin(5, 0), "1"},
        {orv::Bin(5, 4), "0101"},
        {orv::Bin(-1, 40), std::string(32, '1')},
        {orv::Bin(INT32_MIN, 32), "1" + std::string(31, '0')},
        {orv::Decimal(1234, 2), "34"},
        {orv::Decimal(7, 3), "007"},
        {orv::Decimal(-7, 3), "-007"},
        {orv::Decimal(5, 0), "5"},
        {orv::Decimal(INT32_MIN, 10), "-2147483648"},
        {orv::Decimal(1, 255), std::string(254, '0') + "1"},
        {orv::Decimal(-1, 255), "-" + std::string(254, '0')},  // 255 characters at most
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST(Math1Format, Strf)
{
    const struct {
        double x;
        int32_t width, decimals;
        const char* expected;
    } cases[] = {
        {3.14159, 8, 2, "    3.14"},
        {-3.14159, 0, 3, "-3.142"},
        {1234.5, 8, -2, " 1.2E+03"},
        {1e200, 8, -2, "********"},
        {1e-5, 10, -2, " 1.000E-05"},
        {1e-200, 10, -2, "**********"},
        {1234.5, 14, -1, " 1.23450E+0003"},
        {-1, -5, 2, "-1.00"},  // a negative width counts as 0
    };
    for (const auto& c : cases)
        EXPECT_EQ(orv::strf(c.x, c.width, c.decimals), c.expected) << c.x;
}

TEST(Math1Format, MakeEFormat)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double x;
        int32_t width, mantDigits;
        std::string expected;
    } cases[] = {
        {123.456, 12, 5, " 0.12346E+03"},
        {-0.001, 12, 5, "-0.10000E-02"},
        {0, 12, 5, " 0.00000E+00"},
        {1, 14, 7, " 0.1000000E+01"},
        {0.5, 12, 5, " 0.50000E+00"},
        {1.5, 5, 1, " 0.15E+01"},  // m at least 2, width at least 8
        {1.5, 50, 20, std::string(18, ' ') + " 0.150000000000000E+01"},
        {9.99999e97, 12, 5, " 0.10000E+99"},
        {1e-100, 12, 5, " 0.10000E-99"},      // still two exponent digits
        {9.99999e98, 12, 5, "************"},  // rounds up to 0.1E+100
        {1e100, 12, 5, "************"},
        {-1e-101, 12, 5, "************"},
        {nan, 10, 5, "**********"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(orv::MakeEFormat(c.x, c.width, c.mantDigits), c.expected) << c.x;
}

TEST(Math1Format, Strff)
{
    const struct {
        long double x;
        int32_t width, decimals;
        const char* expected;
    } cases[] = {
        {3.14159L, 8, 2, "    3.14"},
        {3.14159L, -8, 2, "00003.14"},
        {-3.14159L, -8, 2, "-0003.14"},
        {-5, -6, 0, "-00005"},
        {5, -3, 0, "005"},
        {-12.5L, -3, 1, "-12.5"},       // starts with '-': unchanged
        {12345.678L, 3, 1, "12345.7"},  // longer than the width, not cut
        {1234.56L, 10, -2, " 1.235E+03"},
        {-1234.56L, 10, -2, "-1.235E+03"},
        {1e150L, 10, -2, "**********"},
        {1e-150L, 10, -2, "**********"},
        {0, 8, -2, " 0.0E+00"},
        {1.5L, -10, -1, "01.5E+0000"},  // the sign position becomes '0'
        {-1.5L, -10, -1, "-1.5E+0000"},
        {1.5L, -2, -2, "01.5E+00"},        // below the exponent form's width
        {1.5L, 14, -7, " 1.50000E+0000"},  // any negative decimals but -2
        {1e1000L, 12, -1, " 1.000E+1000"},
        {0.125L, 0, 2, "0.12"},  // ties to even
        {0.375L, 0, 2, "0.38"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(orv::strff(c.x, c.width, c.decimals), c.expected) << static_cast<double>(c.x);
}

TEST(Math1Format, StrffNonFinite)
{
    const long double inf = std::numeric_limits<long double>::infinity();
    EXPECT_EQ(orv::strff(inf, 6, 2), "  +Inf");
    EXPECT_EQ(orv::strff(-inf, 10, -2), "      -Inf");
    EXPECT_EQ(orv::strff(std::numeric_limits<long double>::quiet_NaN(), 5, -1), "  NaN");
}

TEST(Math1Format, FormatDataChoosesTheForm)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double x;
        int32_t width, decimals;
        const char* expected;
    } cases[] = {
        {0, 6, 3, " 0.000"},               // zero: always fixed
        {0.0004, 8, 3, " 4.0000000E-04"},  // below L(3)
        {0.001, 8, 3, "   0.001"},         // L(3) itself
        {-0.001, 6, 3, "-0.001"},
        {1234567.8, 12, 2, " 1.23456780000E+06"},  // above U(2)
        {999999.99, 12, 2, "   999999.99"},        // U(2) itself
        {5, 8, -1, " 5.0000000E+00"},
        {5, 8, 9, " 5.0000000E+00"},
        {0.5, 5, 0, " 5.0000E-01"},  // below L(0) = 1
        {999999999, 10, 0, " 999999999"},
        {1e9, 10, 0, " 1.000000000E+09"},
        {0.99999999, 10, 8, "0.99999999"},
        {1, 10, 8, " 1.000000000E+00"},
        {0.00000001, 10, 8, "0.00000001"},
        {9.9999999, 10, 7, " 9.999999900E+00"},  // the double lies above U(7)
        {1e-150, 10, 2, "****************"},     // the exponent needs three digits
        {nan, 6, 2, "         NaN"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(orv::FormatData(c.x, c.width, c.decimals), c.expected) << c.x;
}

}  // namespace
