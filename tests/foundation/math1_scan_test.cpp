// The number readers of Math1: values and the position they leave.
#include "orvikon/foundation/math1.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <string_view>

#include "orvikon/foundation/univconst.h"
#include "orvikon/rtl/stringlist.h"
#include "orvikon/rtl/system.h"

namespace {

// Checks the readers that take a number from a text at a 1-based position and move that position
// to the first character they did not consume. Integer rows reach their reader through RunReader.
// ScanFPNum is checked against a table of worked cases and then, on generated texts, against
// TableScan, a separate state machine in this file. Value and position are both asserted, because
// a caller reads several numbers in turn by handing the same position on. StrToIntDefault, by
// contrast, has to accept the whole text or gives the default.
enum Reader { rBin, rOctal, rHex, rDecimal };

// A start outside the text gives 0 and leaves pos alone. In "  1aF;" two blanks are skipped, 1AF
// is read from positions 3 to 5 as 431, and pos stops on the semicolon at 6.
struct IntScanCase {
    Reader reader;
    const char* text;
    int32_t pos;
    int32_t value;
    int32_t posAfter;
};

// Passes pos on by reference, so the caller sees the position the chosen reader left.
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

// decPMode selects the decimal point: 0 none, 1 '.', 2 ',', 3 either. Without allowExp the number
// ends before the E. A malformed number gives 0 and leaves the position on the offending
// character: 4, the second point, in "1.2.3".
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

// The scanner as it was before runs of digits left the table: one table step per character.
double TableScan(std::string_view S, bool AllowExp, int32_t DecPMode, int32_t& Pos)
{
    constexpr int kErr = 0, kEnd = 9, kExp = 10;
    // Rows are states, columns the classes from classOf: point, digit, sign, blank, E, other.
    // State 1 skips blanks, 2 follows a sign, 3 is the integer part, 4 the point, 5 the fraction,
    // 6 the E, 7 its sign and 8 its digits. "1.5" runs 1, 3, 4, 5 and then kEnd.
    constexpr int table[9][6] = {
        {},
        {4, 3, 2, 1, kErr, kErr},
        {4, 3, kErr, kErr, kErr, kErr},
        {4, 3, kEnd, kEnd, kExp, kEnd},
        {kErr, 5, kEnd, kEnd, kExp, kEnd},
        {kErr, 5, kEnd, kEnd, kExp, kEnd},
        {kErr, 8, 7, kErr, kErr, kErr},
        {kErr, 8, kErr, kErr, kErr, kErr},
        {kEnd, 8, kEnd, kEnd, kEnd, kEnd},
    };
    const auto classOf = [DecPMode](int c) {
        const bool point =
            (DecPMode == 1 && c == '.') || (DecPMode == 2 && c == ',') || (DecPMode == 3 && (c == '.' || c == ','));
        if (point) return 0;
        if (c >= '0' && c <= '9') return 1;
        if (c == '+' || c == '-') return 2;
        if (c == ' ') return 3;
        return c == 'E' ? 4 : 5;
    };
    const auto n = static_cast<int64_t>(S.size());
    int64_t p = Pos, exponent = 0;
    int state = 1;
    std::string number;
    for (;;) {
        // Outside the text c is -1, which classes as "other": that ends a number after a digit but
        // is an error after a sign or an E. Upper-casing lets 'e' pass as 'E'.
        int c = p >= 1 && p <= n ? orv::UpperCaseChar(S[static_cast<size_t>(p - 1)]) : -1;
        ++p;
        int next = table[state][classOf(c)];
        // kExp is no row of the table and must be resolved before next becomes the state.
        if (next == kExp) next = AllowExp ? 6 : kEnd;
        if (next == kErr || next == kEnd) {
            state = next;
            break;
        }
        if (c == ',') c = '.';
        // The exponent sticks at 4201, so any number of digits cannot overflow it. The digit that
        // takes it past 4200 is not appended: "1E5000" is converted as 1E500.
        if (next == 8) exponent = state == 8 ? std::min<int64_t>(exponent * 10 + (c - '0'), 4201) : c - '0';
        if (exponent <= 4200 && next != 1) number += static_cast<char>(c);
        state = next;
    }
    // p already stands one past the stopping character, so it goes back by one. This comes before
    // the error return, which has to report the position too.
    Pos = static_cast<int32_t>(p - 1);
    if (state == kErr) return 0;
    if (!number.empty() && number.back() == '.') number += '0';
    long double value = 0;
    if (!orv::TextToExtended(number, value)) return 0;
    // Clamped while still a long double, so that a value beyond the range of double ends at
    // MaxDouble instead of infinity.
    return static_cast<double>(
        std::clamp(value, -static_cast<long double>(orv::MaxDouble), static_cast<long double>(orv::MaxDouble)));
}

// Texts of digits, points, commas, signs, blanks and exponent letters in random order and
// lengths, read from every start position in every mode.
TEST(Math1Scan, FPNumMatchesTheTableScanner)
{
    // Repeated characters come up more often. The - 1 in the index below keeps the terminating
    // zero out of the texts.
    const char alphabet[] = "0123456789000111..,,+-  eEx";
    uint32_t x = 31;
    for (int round = 0; round < 400; ++round) {
        std::string text;
        const int len = 1 + round % 40;
        for (int i = 0; i < len; ++i) {
            // The fixed start value gives the same texts on every run. The top byte is used
            // because the low bits of such a generator repeat after short periods.
            x = x * 1664525u + 1013904223u;
            text += alphabet[(x >> 24) % (sizeof alphabet - 1)];
        }
        for (int32_t start = 0; start <= len + 1; ++start)
            for (int32_t mode = 0; mode <= 3; ++mode)
                for (const bool allowExp : {false, true}) {
                    int32_t pos = start, refPos = start;
                    const double value = orv::ScanFPNum(text, allowExp, mode, pos);
                    const double ref = TableScan(text, allowExp, mode, refPos);
                    // Compares bytes, since == would take -0.0 and 0.0 for the same result.
                    ASSERT_EQ(std::memcmp(&value, &ref, sizeof value), 0) << text << " from " << start;
                    ASSERT_EQ(pos, refPos) << text << " from " << start;
                }
    }
}

TEST(Math1Scan, ReadsSeveralNumbersInTurn)
{
    // The position goes 1, 6, 11, 13: each call stops on the blank that the next one skips, and
    // the last ends one past the 12 characters.
    const std::string line = "  1.5 -2e1 7";
    int32_t pos = 1;
    EXPECT_EQ(orv::ScanFPNum(line, true, 1, pos), 1.5);
    EXPECT_EQ(orv::ScanFPNum(line, true, 1, pos), -20);
    EXPECT_EQ(orv::ScanFPNum(line, true, 1, pos), 7);
    EXPECT_EQ(pos, static_cast<int32_t>(line.size()) + 1);
}

TEST(Math1Scan, StrToIntDefault)
{
    // Leading blanks are accepted, trailing ones are not. Hexadecimal text may fill all 32 bits,
    // so $FFFFFFFF is -1, while a decimal has to fit the signed range.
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
