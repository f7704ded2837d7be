// The elementary math and bit routines of Math1. Reference values of the transcendental
// functions from Python's math module.
#include "orvikon/foundation/math1.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "orvikon/rtl/exception.h"

namespace {

// Checks Math1's bit, integer and elementary floating-point routines against fixed values, mostly
// through local tables that one loop walks. Integer and exactly representable results are compared
// with EXPECT_EQ, rounded transcendental ones with EXPECT_DOUBLE_EQ, which allows four units in
// the last place. The bit table calls the routines while it is being built, so a failure names
// only the row index; the later tables hold inputs and call inside the loop. The tests share no
// state and can run in any order.
TEST(Math1Bits, ByteAndWordRoutines)
{
    // EncodeLong gives the index of the lowest set bit: 12 is 1100 in binary, so 2. It answers 31
    // both for 0 and for INT32_MIN, so 31 alone does not prove that a bit is set. GrayCode matches
    // n xor (n >> 1): 3 xor 1 is 2.
    const struct {
        int32_t got;
        int32_t expected;
    } cases[] = {
        {orv::BitReversal(1), 128},
        {orv::BitReversal(3), 192},
        {orv::BitReversal(0xF0), 0x0F},
        {orv::BitReversal(0), 0},
        {orv::DecodeBit(0), 1},
        {orv::DecodeBit(7), 128},
        {orv::DecodeBit(8), 0},
        {orv::DecodeBit(-1), 0},
        {orv::DecodeLong(0), 1},
        {orv::DecodeLong(31), INT32_MIN},
        {orv::DecodeLong(32), 0},
        {orv::DecodeLong(-1), 0},
        {orv::EncodeLong(0), 31},
        {orv::EncodeLong(12), 2},
        {orv::EncodeLong(INT32_MIN), 31},
        {orv::EncodeLong(1), 0},
        {orv::EncodeLong(-1), 0},
        {orv::CountBits(0), 0},
        {orv::CountBits(0xFF), 8},
        {orv::CountBits(0xA5), 4},
        {orv::GrayCode(2), 3},
        {orv::GrayCode(3), 2},
        {orv::GrayCode(65535), 32768},
        {orv::GrayCode(0), 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].got, cases[i].expected) << "case " << i;
}

TEST(Math1Bits, ExChangeSwapsBytes)
{
    double a = 1.25, b = -7.5;
    orv::ExChange(&a, &b, sizeof(double));
    EXPECT_EQ(a, -7.5);
    EXPECT_EQ(b, 1.25);
    orv::ExChange(&a, &b, 0);
    EXPECT_EQ(a, -7.5);
    EXPECT_EQ(b, 1.25);
    // The count is in bytes from the start: two of them trade places and the tails "cd" and "yz"
    // stay, as do the terminators.
    char s[] = "abcd", t[] = "wxyz";
    orv::ExChange(s, t, 2);
    EXPECT_STREQ(s, "wxcd");
    EXPECT_STREQ(t, "abyz");
}

TEST(Math1Integer, IsPrime)
{
    // The sign is ignored, so -7 counts as prime. INT32_MIN has no positive int32_t counterpart,
    // and the square of the first divisor beyond the root of 2147483647, 46341, no longer fits in
    // 32 bits, so both ends of the range need their rows.
    const struct {
        int32_t n;
        bool prime;
    } cases[] = {
        {0, false},
        {1, false},
        {-1, false},
        {2, true},
        {3, true},
        {4, false},
        {-7, true},
        {-9, false},
        {25, false},
        {49, false},
        {97, true},
        {2147483647, true},
        {INT32_MIN, false},
        {2147483646, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(orv::IsPrime(c.n), c.prime) << c.n;
}

TEST(Math1Integer, CancelFraction)
{
    // Both parts are divided by a positive common divisor, so each keeps its own sign: 4/-6
    // becomes 2/-3. A zero on either side leaves the pair as it is, 0/5 and not 0/1. For INT32_MIN
    // twice the divisor is 2^31, which int32_t cannot hold.
    const struct {
        int32_t num, den, numOut, denOut;
    } cases[] = {
        {12, 18, 2, 3},
        {-4, 6, -2, 3},
        {4, -6, 2, -3},
        {0, 5, 0, 5},
        {5, 0, 5, 0},
        {60, 84, 5, 7},
        {7, 13, 7, 13},
        {-9, -27, -1, -3},
        {INT32_MIN, INT32_MIN, -1, -1},
        {INT32_MIN, 6, -1073741824, 3},
        {2147483646, 2147483647, 2147483646, 2147483647},
    };
    for (const auto& c : cases) {
        // CancelFraction works in place, so it gets copies and the row still shows the input in a
        // failure message.
        int32_t num = c.num, den = c.den;
        orv::CancelFraction(num, den);
        EXPECT_EQ(num, c.numOut) << c.num << "/" << c.den;
        EXPECT_EQ(den, c.denOut) << c.num << "/" << c.den;
    }
}

TEST(Math1Float, LogarithmsAndTrigonometry)
{
    // Whole powers must come out exact. Dividing natural logarithms in double would give
    // 2.9999999999999996 for lg(1000).
    EXPECT_EQ(orv::lg(1000), 3);
    EXPECT_EQ(orv::ld(8), 3);
    EXPECT_EQ(orv::lg(1e-5), -5);
    EXPECT_DOUBLE_EQ(orv::lg(2), 0.3010299956639812);
    EXPECT_DOUBLE_EQ(orv::ld(10), 3.321928094887362);
    EXPECT_EQ(orv::sinh(0), 0);
    EXPECT_EQ(orv::cosh(0), 1);
    EXPECT_EQ(orv::tgh(0), 0);
    EXPECT_DOUBLE_EQ(orv::sinh(1), 1.1752011936438014);
    EXPECT_DOUBLE_EQ(orv::sinh(-3), -10.017874927409903);
    EXPECT_DOUBLE_EQ(orv::cosh(1), 1.5430806348152437);
    EXPECT_DOUBLE_EQ(orv::tgh(0.5), 0.46211715726000974);
    // At 1000 both sinh and cosh exceed the range of a double, and their quotient would be NaN
    // instead of 1.
    EXPECT_EQ(orv::tgh(1000), 1);
    EXPECT_EQ(orv::tgh(-1000), -1);
    EXPECT_DOUBLE_EQ(orv::tg(1), 1.5574077246549023);
    EXPECT_DOUBLE_EQ(orv::cot(1), 0.6420926159343306);
    EXPECT_EQ(orv::tg(0), 0);
}

TEST(Math1Float, DomainErrorsRaise)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN is neither above nor below 0, so a plain x <= 0 test would not catch it; -0.0 compares
    // equal to 0 and must raise as well.
    const struct {
        double (*f)(double);
        double x;
        const char* message;
    } cases[] = {
        {orv::lg, 0, "logarithm: invalid argument"},
        {orv::lg, -1, "logarithm: invalid argument"},
        {orv::lg, nan, "logarithm: invalid argument"},
        {orv::ld, 0, "logarithm: invalid argument"},
        {orv::cot, 0, "cotangens overflow"},
        {orv::cot, -0.0, "cotangens overflow"},
    };
    for (const auto& c : cases) {
        try {
            (void)c.f(c.x);
            ADD_FAILURE() << c.message << " not raised for " << c.x;
        } catch (const orv::EMathError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
}

TEST(Math1Float, MinMaxSignBounds)
{
    EXPECT_EQ(orv::Min(1, 2), 1);
    EXPECT_EQ(orv::Max(1, 2), 2);
    // 0.0 and -0.0 compare equal, so only the sign bit shows which argument came back.
    EXPECT_FALSE(std::signbit(orv::Min(0.0, -0.0)));  // ties give A
    EXPECT_TRUE(std::signbit(orv::Max(-0.0, 0.0)));
    EXPECT_EQ(orv::Sign(0), 1);
    EXPECT_EQ(orv::Sign(-0.0), 1);
    EXPECT_EQ(orv::Sign(-1e-300), -1);
    // The value comes first, then two bounds in either order, both inclusive.
    EXPECT_TRUE(orv::WithinBounds(5, 10, 0));
    EXPECT_TRUE(orv::WithinBounds(10, 0, 10));
    EXPECT_TRUE(orv::WithinBounds(0, 10, 0));
    EXPECT_FALSE(orv::WithinBounds(10.5, 0, 10));
    EXPECT_FALSE(orv::WithinBounds(-1, 10, 0));
}

TEST(Math1Float, IntPosIntNegTiesAndLimits)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Values outside int32_t saturate and NaN gives 0. In the last row the ceiling just reaches
    // INT32_MAX without saturating.
    const struct {
        double x;
        int32_t ceil, floor;
    } cases[] = {
        {2.5, 3, 2},
        {-2.5, -2, -3},
        {3, 3, 3},
        {3.5, 4, 3},
        {-3.5, -3, -4},
        {0.5, 1, 0},
        {-0.5, 0, -1},
        {2.1, 3, 2},
        {-2.1, -2, -3},
        {0, 0, 0},
        {1e10, INT32_MAX, INT32_MAX},
        {-1e10, INT32_MIN, INT32_MIN},
        {nan, 0, 0},
        {2147483646.5, 2147483647, 2147483646},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(orv::IntPos(c.x), c.ceil) << c.x;
        EXPECT_EQ(orv::IntNeg(c.x), c.floor) << c.x;
    }
}

}  // namespace
