/*
 * Checks the free string functions of orv, largely through tables of input and expected output:
 * searching, padding and trimming, time texts, line reading, code page conversion, scrambling and
 * uuencoding. Strings are handled as bytes, positions count from 1, and 0 means not found. The
 * scrambler and the random generator work with the global orv::RandSeed, so their tests call
 * InitScramble or StringlStartup first and do not depend on the order in which tests run.
 */
#include "orvikon/foundation/stringl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "orvikon/rtl/random.h"

namespace {

TEST(Stringl, NumberedPos)
{
    struct Case {
        const char* sub;
        const char* s;
        int32_t start, n;
        bool ignoreCase;
        int32_t expected;
    };
    // Hits do not overlap: the second aa in aaaa is at 3, not 2. The result counts from the start
    // of the text even when the search starts later, so ab from 4 gives 7. A start below 1 acts as
    // 1; an empty sub or n = 0 gives 0.
    const Case cases[] = {
        {"ab", "xxabyyab", 1, 2, false, 7},
        {"ab", "xxabyyab", 4, 1, false, 7},
        {"ab", "xxabyyab", 1, 3, false, 0},
        {"ab", "xxabyyab", 1, 0, false, 0},
        {"aa", "aaaa", 1, 2, false, 3},
        {"AB", "xab", 1, 1, true, 2},
        {"AB", "xab", 1, 1, false, 0},
        {"", "abc", 1, 1, false, 0},
        {"a", "abc", -5, 1, false, 1},
        {"c", "abc", 9, 1, false, 0},
        {"\"", "x=\"1\" y", 1, 2, false, 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(orv::NumberedPos(c.sub, c.s, c.start, c.n, c.ignoreCase), c.expected) << c.sub << " in " << c.s;
}

TEST(Stringl, TextTransforms)
{
    struct Case {
        std::string got, expected;
    };
    // The one-sided strips leave one blank of an all-blank text, where StripLTBlanks leaves none.
    // MultiChar keeps its count within 1 to 255, and AbbrevString counts its two dots in the
    // width. A capital umlaut becomes Ae before a small letter but AE before a capital, a hyphen
    // or the end. Some literals are split after a hex escape, since a following b or c would be
    // read as another hex digit.
    const Case cases[] = {
        {orv::StripLTBlanks("   "), ""},
        {orv::StripLTBlanks(" a b "), "a b"},
        {orv::StripLTBlanks("\ta "), "\ta"},
        {orv::StripTrailingBlanks("   "), " "},
        {orv::StripTrailingBlanks(" a  "), " a"},
        {orv::StripTrailingBlanks(""), ""},
        {orv::StripLeadingBlanks("   "), " "},
        {orv::StripLeadingBlanks("  a "), "a "},
        {orv::LeftString("abc", 5), "abc  "},
        {orv::LeftString("abcdef", 3), "abc"},
        {orv::RightString("abc", 5), "  abc"},
        {orv::RightString("abcdef", 3), "abc"},
        {orv::CenterString("ab", 5), " ab  "},
        {orv::CenterString("abcdef", 4), "abcd"},
        {orv::ReplaceStringInString("aaa", "a", "aa", false), "aaaaaa"},
        {orv::ReplaceStringInString("xAbyab", "aB", "-", true), "x-y-"},
        {orv::ReplaceStringInString("xAbyab", "aB", "-", false), "xAbyab"},
        {orv::ReplaceStringInString("abc", "", "-", false), "abc"},
        {orv::ReplaceCharInString("a.b.c", '.', ','), "a,b,c"},
        {orv::RemoveCharInString("a.b.c", '.'), "abc"},
        {orv::RemoveControlChars("a\tb\x1F"
                                 "c\x7F"),
         "abc\x7F"},
        {orv::MultiChar('x', 0), "x"},
        {orv::MultiChar('x', 3), "xxx"},
        {orv::MultiChar('x', 300), std::string(255, 'x')},
        {orv::AbbrevString("abcdefgh", 5), "abc.."},
        {orv::AbbrevString("abcdefgh", 2), ".."},
        {orv::AbbrevString("abc", 3), "abc"},
        {orv::AbbrevString("abc", -1), ".."},
        {orv::EnsureTrailingBkSlash("c:\\x"), "c:\\x\\"},
        {orv::EnsureTrailingBkSlash("c:\\"), "c:\\"},
        {orv::EnsureTrailingBkSlash(""), ""},
        {orv::EnsureTrailingChar('/', "a"), "a/"},
        {orv::ReduceStringToAZ09("a-b c.1"), "a_b_c_1"},
        {orv::ReduceStringToAZ09("\xE4Z9"), "_Z9"},
        {orv::BoolToStr(true, 4), "-1"},
        {orv::BoolToStr(false, 7), "FALSE"},
        {orv::BoolToStr(false, -1), "FALSE"},
        {orv::BoolToStr(true, 2), ".T."},
        {orv::BoolToStr(false, 5), "00"},
        {orv::ExpandDiphtongs("\xC4pfel"), "Aepfel"},
        {orv::ExpandDiphtongs("\xC4RGER"), "AERGER"},
        {orv::ExpandDiphtongs("\xD6l"), "Oel"},
        {orv::ExpandDiphtongs("\xC4"), "AE"},
        {orv::ExpandDiphtongs("\xC4-Bit"), "AE-Bit"},
        {orv::ExpandDiphtongs("\xFC\xDF\xB5\xDC"
                              "ber"),
         "uessuUeber"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST(Stringl, SearchesAndTests)
{
    const std::vector<std::string> list = {"a", "b", "b"};
    EXPECT_EQ(orv::StringIx("b", list), 2);
    EXPECT_EQ(orv::StringIx("B", list), 0);
    EXPECT_EQ(orv::StringIx("a", {}), 0);
    EXPECT_EQ(orv::PosLast("bc", "abcabc"), 5);
    EXPECT_EQ(orv::PosLast(".", "a.b.c"), 4);
    EXPECT_EQ(orv::PosLast("aa", "aaa"), 1);  // non-overlapping, found left to right
    EXPECT_EQ(orv::PosLast("", "abc"), 0);
    // The flag here means case-sensitive, the reverse of ignoreCase in NumberedPos: true counts
    // only the small a.
    EXPECT_EQ(orv::CountCharInString('a', "aAbA", true), 1);
    EXPECT_EQ(orv::CountCharInString('a', "aAbA", false), 3);
    EXPECT_TRUE(orv::TestAllChar("xxx", 'x'));
    EXPECT_FALSE(orv::TestAllChar("", 'x'));
    EXPECT_FALSE(orv::TestAllChar("xyx", 'x'));
    EXPECT_TRUE(orv::IsHexChar('f'));
    EXPECT_FALSE(orv::IsHexChar('g'));
    EXPECT_FALSE(orv::IsLetter('\xE4'));
    EXPECT_TRUE(orv::IsDigitLetter('7'));
}

TEST(Stringl, TimeString)
{
    struct Case {
        double seconds;
        uint8_t mode;
        const char* expected;
    };
    // 3725.5 seconds are 1 h, 2 min and 5.5 s; mode 1 cuts the half second off. Hours are not
    // reduced to a day, so 360000 seconds give 100, and a negative time counts as 0. Mode 5 is a
    // 12-hour clock: hour 0 shows as 12a, hour 13 as 1p.
    const Case cases[] = {
        {3725.5, 0, "01:02:05.50"},
        {3725.5, 1, "01:02:05"},
        {3725.5, 2, " 1h02"},
        {3725.5, 3, " 1h02'05\""},
        {3725.5, 4, "01:02"},
        {3725.5, 5, " 1:02a"},
        {3725.5, 6, ""},
        {-5, 1, "00:00:00"},
        {43200, 5, "12:00p"},
        {0, 5, "12:00a"},
        {46800, 5, " 1:00p"},
        {360000, 1, "100:00:00"},
        // 300 000 hours: 32-bit hours, not wrapped at 65536.
        {1.08e9, 4, "300000:00"},
    };
    // The plus sign promotes the uint8_t mode to int; otherwise the stream would print it as a
    // character.
    for (const auto& c : cases)
        EXPECT_EQ(orv::TimeString(c.seconds, c.mode), c.expected) << c.seconds << " " << +c.mode;
}

TEST(Stringl, ReadLnString)
{
    struct Step {
        const char* line;
        bool end;
        int32_t pos;
    };
    struct Case {
        std::string text;
        int32_t mode;
        std::vector<Step> steps;
    };
    // The mode picks the line end: LF in 0, CR in 1, either one in 2, LF CR in 3, CR LF in 4, none
    // in 9. Other control characters are dropped, so mode 1 skips the LF before cd. end is true
    // only if the text ran out before a line end was found, which is why a closing LF in mode 0
    // yields one more, empty line.
    const Case cases[] = {
        {"ab\r\ncd", 4, {{"ab", false, 5}, {"cd", true, 7}, {"", true, 7}}},
        {
            "ab\r\ncd",
            2,
            {{"ab", false, 4}, {"", false, 5}, {"cd", true, 7}},
        },
        {
            "ab\r\ncd",
            0,
            {{"ab", false, 5}, {"cd", true, 7}},
        },
        {
            "ab\r\ncd",
            1,
            {{"ab", false, 4}, {"cd", true, 7}},
        },
        {
            "a\n\rb\r\n",
            3,
            {{"a", false, 4}, {"b", true, 7}},
        },
        {
            "a\tb\n",
            0,
            {{"ab", false, 5}, {"", true, 5}},
        },
        {
            "a\nb",
            9,
            {{"ab", true, 4}},
        },
    };
    for (const auto& c : cases) {
        // Carried from step to step, as for a caller reading line by line; a call at the end
        // leaves it one past the text.
        int32_t pos = 1;
        for (const auto& s : c.steps) {
            bool end = false;
            EXPECT_EQ(orv::ReadLnString(c.text, pos, end, c.mode), s.line) << c.mode;
            EXPECT_EQ(end, s.end) << c.mode << " " << s.line;
            EXPECT_EQ(pos, s.pos) << c.mode << " " << s.line;
        }
    }
}

TEST(Stringl, OemConversion)
{
    // Expected bytes from Python's cp850 and cp1252 codecs.
    EXPECT_EQ(orv::OEMString("\xC4\xD6\xDC\xE4\xF6\xFC\xDF"), "\x8E\x99\x9A\x84\x94\x81\xE1");
    EXPECT_EQ(orv::WinAnsiString("\x84\x94\x81\xE1\x9A"), "\xE4\xF6\xFC\xDF\xDC");
    // Best fits keep the length.
    EXPECT_EQ(orv::OEMString("\x80\x8A\x93\x94\x96\x81"), "ES\"\"-?");
    EXPECT_EQ(orv::WinAnsiString("\xC9\xCD\xBB\xB3\xB0\xD5"), "+-+|#i");
    EXPECT_EQ(orv::WinAnsiString("plain ASCII\x01"), "plain ASCII\x01");
    EXPECT_EQ(orv::OEMString(std::string(300, 'a')).size(), 255u);
}

TEST(Stringl, ScramblerIsAPermutationKeepingZero)
{
    orv::InitScramble(12345);
    // Read right after InitScramble. The comparison further down follows another Scramble call, so
    // it also requires that Scramble leaves the seed alone.
    const int32_t after = orv::RandSeed;
    std::string all;
    for (int i = 0; i < 256; ++i)
        all.push_back(static_cast<char>(i));
    // The input holds each byte value once, so the result must too: if two bytes became one,
    // DeScramble could not restore the text.
    const std::string s = orv::Scramble(all);
    EXPECT_EQ(s[0], '\0');
    std::vector<bool> seen(256, false);
    // char may be signed; without the cast, bytes from 0x80 up could become a huge index.
    for (char c : s)
        seen[static_cast<uint8_t>(c)] = true;
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 256);
    EXPECT_NE(s, all);
    EXPECT_EQ(orv::DeScramble(s), all);
    EXPECT_EQ(orv::Scramble(orv::DeScramble(all)), all);
    // The same seed builds the same tables and leaves the generator in the same state.
    orv::InitScramble(12345);
    EXPECT_EQ(orv::Scramble(all), s);
    EXPECT_EQ(orv::RandSeed, after);
    orv::InitScramble(54321);
    EXPECT_NE(orv::Scramble(all), s);
}

TEST(Stringl, StartupSeedsTheGeneratorRepeatably)
{
    orv::StringlStartup();
    // Has to be saved before Random, which moves the seed on. The second startup must bring it
    // back, with the same tables and the same next number.
    const int32_t seed = orv::RandSeed;
    const std::string s = orv::Scramble("Orvikon");
    const double r = orv::Random();
    orv::StringlStartup();
    EXPECT_EQ(orv::RandSeed, seed);
    EXPECT_EQ(orv::Scramble("Orvikon"), s);
    EXPECT_EQ(orv::Random(), r);
    EXPECT_EQ(orv::DeScramble(s), "Orvikon");
}

TEST(Stringl, UULineCoding)
{
    struct Case {
        // The first coded character is the byte count plus 32. abc starts with # (35), and its 24
        // bits split into 24, 22, 9 and 35, each plus 32: 8, 6, ) and C. A six-bit zero is written
        // as a backtick, but a count of zero as a blank. An incomplete group is not filled up: A
        // gives only two characters after the count.
        std::string bytes, coded;
    };
    // The three-byte cases match Python's binascii.b2a_uu(..., backtick=True).
    const Case cases[] = {
        {"A", "!00"},
        {"", " "},
        {std::string(3, '\0'), "#````"},
        {"abc", "#86)C"},
        {"Hello!", "&2&5L;&\\A"},
        {"\xFA\xFB\xFC\xFD\xFE\xFF", "&^OO\\_?[_"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(orv::UUEncodeStr(c.bytes), c.coded);
        EXPECT_EQ(orv::UUDecodeStr(c.coded), c.bytes);
    }
    // 95 bytes are the longest line accepted; 96 give an empty result. 31 full groups make 124
    // characters, the last 2 bytes 3 more, and the count brings it to 128.
    std::string b95;
    for (int i = 0; i < 95; ++i)
        b95.push_back(static_cast<char>(i * 37));
    EXPECT_EQ(orv::UUEncodeStr(b95).size(), 128u);
    EXPECT_EQ(orv::UUDecodeStr(orv::UUEncodeStr(b95)), b95);
    EXPECT_EQ(orv::UUEncodeStr(std::string(96, 'x')), "");
    // The count & promises 6 bytes, but the four characters after it carry only 3.
    EXPECT_EQ(orv::UUDecodeStr("&86)C"), "abc");  // characters ran out: what was decoded
    EXPECT_EQ(orv::UUDecodeStr("!00extra"), "A");
    EXPECT_EQ(orv::UUDecodeStr("\x05"
                               "abc"),
              "");                                                      // a length below zero gives nothing
    // The codes 1 and A differ by 64, as do 2 and B, so each pair agrees in those bits.
    EXPECT_EQ(orv::UUDecodeStr("!\x01\x02"), orv::UUDecodeStr("!AB"));  // low 6 bits
}

}  // namespace
