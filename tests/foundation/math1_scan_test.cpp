// The number readers of Math1: values and the position they leave.
#include "orvikon/foundation/math1.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

enum Reader { rBin, rOctal, rHex, rDecimal };

struct IntScanCase {
    Reader reader;
    const char* text;
    int32_t pos;
    int32_t value;
    int32_t posAfter;
};

int32_t RunReader(Reader r, const std::string& s, int32_t& pos)
{
    switch (r) {
    case rBin:
        return orv::ScanBin(s, pos);
    case rOctal:
        return orv::ScanOctal(s, pos);
    case rHex:
        return orv::ScanHex(s, pos);
    case rDecimal:
        return orv::ScanDecimal(s, pos);
    }
    return 0;
}

TEST(Math1Scan, IntegerReaders)
{
    const IntScanCase cases[] = {
        {rHex, "  1aF;", 1, 431, 6},
        {rHex, "ff", 1, 255, 3},
        {rHex, "FFFFFFFFF", 1, -1, 10},  // nine digits: the high one falls out
        {rHex, "123456789", 1, 0x23456789, 10},
        {rHex, "x12", 1, 0, 1},
        {rHex, "12", 5, 0, 5},  // beyond the text
        {rHex, "12", 0, 0, 0},  // before the text
        {rBin, " 1012", 1, 5, 5},
        {rBin, "\t1", 1, 0, 1},  // a tab is no blank
        {rOctal, "778", 1, 63, 3},
        {rOctal, "-7", 1, 0, 1},   // no sign
        {rDecimal, "-", 1, 0, 2},  // the sign is consumed anyway
        {rDecimal, "", 1, 0, 1},
        {rDecimal, "12 ", 3, 0, 3},  // the last blank is never skipped
        {rDecimal, "  ", 1, 0, 2},
        {rDecimal, "  +42x", 1, 42, 6},
        {rDecimal, "-17,3", 1, -17, 4},
        {rDecimal, "-2147483648", 1, INT32_MIN, 12},
        {rDecimal, "4294967297", 1, 1, 11},  // wraps in 32 bits
        {rDecimal, "1 2", 2, 2, 4},
    };
    for (const auto& c : cases) {
        int32_t pos = c.pos;
        EXPECT_EQ(RunReader(c.reader, c.text, pos), c.value) << c.text;
        EXPECT_EQ(pos, c.posAfter) << c.text;
    }
}

struct FPScanCase {
    const char* text;
    bool allowExp;
    int32_t decPMode;
    int32_t pos;
    double value;
    int32_t posAfter;
};

TEST(Math1Scan, FPNumStateMachine)
{
    const double maxDouble = 1.7e308;  // MaxDouble rounded to a double
    const FPScanCase cases[] = {
        {"  3.25 x", true, 1, 1, 3.25, 7},
        {"2.", true, 1, 1, 2, 3},
        {"2.5", true, 2, 1, 2, 2},  // '.' is no point in mode 2
        {"2,5", true, 2, 1, 2.5, 4},
        {"1,5", true, 3, 1, 1.5, 4},
        {"1,5", true, 1, 1, 1, 2},
        {"1.5", true, 0, 1, 1, 2},      // no point at all
        {"1,234.5", true, 3, 1, 0, 6},  // a second point is an error
        {"1.2.3", true, 1, 1, 0, 4},
        {"12abc", true, 1, 1, 12, 3},
        {"-.5", true, 1, 1, -0.5, 4},
        {"+7", true, 1, 1, 7, 3},
        {".", true, 1, 1, 0, 2},
        {"1e3", true, 1, 1, 1000, 4},
        {"1e3", false, 1, 1, 1, 2},
        {"-7e-2;", true, 1, 1, -0.07, 6},
        {"1e+3x", true, 1, 1, 1000, 5},
        {"5.E2", true, 1, 1, 500, 5},
        {"1E", true, 1, 1, 0, 3},  // 'E' at the end is an error
        {"1E+", true, 1, 1, 0, 4},
        {"1Ex", true, 1, 1, 0, 3},
        {"1E5000", true, 1, 1, maxDouble, 7},  // kept as 1E500, clamped
        {"-1E400", true, 1, 1, -maxDouble, 7},
        {"1E4201", true, 1, 1, maxDouble, 7},
        {"1E-5000", true, 1, 1, 0, 8},  // kept as 1E-500
        {"1E0000000000000000003", true, 1, 1, 1000, 22},
        {"-.E5", true, 1, 1, 0, 5},  // no mantissa digit: 0
        {"+", true, 1, 1, 0, 2},
        {"- 1", true, 1, 1, 0, 2},
        {"   ", true, 1, 1, 0, 4},
        {"\t5", true, 1, 1, 0, 1},
        {"3 4", true, 1, 1, 3, 2},
        {"3 4", true, 1, 2, 4, 4},
        {"12", true, 1, 5, 0, 5},  // beyond the text
        {"12", true, 1, 0, 0, 0},
        {"", true, 1, 1, 0, 1},
        {"123456789012345678901234567890", true, 1, 1, 1.2345678901234568e29, 31},
        {"0.1", true, 1, 1, 0.1, 4},
        {"2.2250738585072014E-308", true, 1, 1, 2.2250738585072014e-308, 24},
    };
    for (const auto& c : cases) {
        int32_t pos = c.pos;
        EXPECT_EQ(orv::ScanFPNum(c.text, c.allowExp, c.decPMode, pos), c.value) << c.text;
        EXPECT_EQ(pos, c.posAfter) << c.text;
    }
}

TEST(Math1Scan, ReadsSeveralNumbersInTurn)
{
    const std::string line = "  1.5 -2e1 7";
    int32_t pos = 1;
    EXPECT_EQ(orv::ScanFPNum(line, true, 1, pos), 1.5);
    EXPECT_EQ(orv::ScanFPNum(line, true, 1, pos), -20);
    EXPECT_EQ(orv::ScanFPNum(line, true, 1, pos), 7);
    EXPECT_EQ(pos, static_cast<int32_t>(line.size()) + 1);
}

TEST(Math1Scan, StrToIntDefault)
{
    const struct {
        const char* text;
        int32_t value;
    } cases[] = {
        {"", -9},
        {"12", 12},
        {" 12", 12},
        {"12 ", -9},
        {"+5", 5},
        {"-0", 0},
        {"$FF", 255},
        {"0x10", 16},
        {"$FFFFFFFF", -1},
        {"-$1", -1},
        {"$100000000", -9},
        {"-2147483648", INT32_MIN},
        {"2147483647", INT32_MAX},
        {"2147483648", -9},
        {"abc", -9},
        {"1.5", -9},
        {"-", -9},
        {"$", -9},
    };
    for (const auto& c : cases)
        EXPECT_EQ(orv::StrToIntDefault(c.text, -9), c.value) << c.text;
}

}  // namespace
