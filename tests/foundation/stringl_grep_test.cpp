/*
 * Drives orv::TGrep through one cycle: an expression is compiled into tokens, a text is searched
 * from StartPos, and the match bounds and token positions are read back from the same object.
 * Tables cover matches and compile errors; the other tests look at token contents, letter case,
 * speed, the listing file and whether two ways of searching agree. Positions count from 1, and
 * matchers are local to a test or a table row, so no state passes between tests.
 */
#include "orvikon/foundation/stringl.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "orvikon/rtl/stringlist.h"

namespace {

// pos and end are both inclusive, so an empty match has end one below pos: x* on the empty text
// gives 1 and 0. In rows with match false the later fields are not compared.
struct MatchCase {
    const char* expr;
    const char* text;
    int32_t start;
    bool match;
    int32_t pos, end;
    // A token that takes no characters still gets a position: in ab* on "a" the second token
    // stands at 2, one past the text.
    std::vector<int32_t> tokenPos;  // MatchedPos of tokens 1..n
};

// Worked out by hand from the matching rules: the last token is greedy, inner
// repetitions are lazy, the search moves its start position up to the text's length.
const MatchCase kMatches[] = {
    {"(ab)*c", "ababc", 1, true, 1, 5, {1, 5}},
    {
        "a.*b",
        "axxbyyb",
        1,
        true,
        1,
        4,
        {1, 2, 4},
    },
    {
        "a.*",
        "axxb",
        1,
        true,
        1,
        4,
        {1, 2},
    },
    {
        "x[0-9]+$",
        "ax123",
        1,
        true,
        2,
        5,
        {2, 3, 6},
    },
    {
        "x[0-9]+$",
        "ax12b",
        1,
        false,
        0,
        0,
        {},
    },
    {
        "^ab",
        "abab",
        2,
        false,
        0,
        0,
        {},
    },
    {
        "^ab",
        "abab",
        1,
        true,
        1,
        2,
        {1, 1},
    },
    {
        "b",
        "abcb",
        3,
        true,
        4,
        4,
        {4},
    },
    {
        "b[^a]",
        "cb",
        1,
        false,
        0,
        0,
        {},
    },
    {
        "ab*",
        "a",
        1,
        true,
        1,
        1,
        {1, 2},
    },
    {
        "a.+",
        "a",
        1,
        false,
        0,
        0,
        {},
    },
    {
        "abc+",
        "xabccc",
        1,
        true,
        2,
        6,
        {2, 4},
    },
    {
        "a?b", "xb", 1, true, 2, 2, {2, 2},  // at 1 neither way reaches a b; at 2 the empty way does
    },
    {
        "[a-c]x",
        "zzbx",
        1,
        true,
        3,
        4,
        {3, 4},
    },
    {
        "[z-a]", "m", 1, true, 1, 1, {1},  // a reversed range is swapped
    },
    {
        "\\#41B",
        "xAB",
        1,
        true,
        2,
        3,
        {2},
    },
    {
        "\\\\#41",
        "x\\#41",
        1,
        true,
        2,
        5,
        {2},
    },
    {
        "\\#2E", "q", 1, true, 1, 1, {1},  // the code becomes the operator '.'
    },
    {
        "a\\*",
        "aa*",
        1,
        true,
        2,
        3,
        {2},
    },
    {
        "(a.b)", "xa.b", 1, true, 2, 4, {2},  // a group is literal text
    },
    {
        "a*a*a*a*a*b",
        "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
        1,
        false,
        0,
        0,
        {},
    },
    {
        "x*",
        "",
        1,
        true,
        1,
        0,
        {1},
    },
    {
        "(", "", 1, true, 1, 0, {1},  // an unclosed empty group matches the empty text
    },
    {
        "x*", "ab", 3, true, 3, 2, {3},  // the end of the text still matches
    },
    {
        "x*", "ab", 4, false, 0, 0, {},  // a start beyond it finds nothing
    },
    {
        "$x", "", 1, false, 0, 0, {},  // error 1: nothing compiled
    },
};

TEST(Grep, MatchTable)
{
    for (const auto& c : kMatches) {
        orv::TGrep g;
        // The row $x does not compile; with raising on, SetRegExp would throw there and end the
        // test before MatchString could show that it finds nothing.
        g.RaiseOnError = false;
        g.SetRegExp(c.expr);
        g.StartPos = c.start;
        // No valid position is negative, so a match that fails to write pos shows up below.
        int32_t pos = -7;
        const bool got = g.MatchString(c.text, pos);
        ASSERT_EQ(got, c.match) << c.expr << " on " << c.text;
        if (!got) continue;
        EXPECT_EQ(pos, c.pos) << c.expr;
        EXPECT_EQ(g.MatchPos, c.pos) << c.expr;
        EXPECT_EQ(g.MatchEnd, c.end) << c.expr;
        // Has to stop on a mismatch, since the loop below runs to NumTokens and would read past
        // the end of a shorter tokenPos.
        ASSERT_EQ(g.NumTokens, static_cast<int32_t>(c.tokenPos.size())) << c.expr;
        for (int32_t k = 1; k <= g.NumTokens; ++k)
            EXPECT_EQ(g.GetRegExpToken(k).MatchedPos, c.tokenPos[k - 1]) << c.expr << " token " << k;
    }
}

TEST(Grep, TokenShapes)
{
    // A repetition sign binds only to the character or group before it: ab* becomes the literal a
    // plus a repeated b, and (ab)(cd)* repeats cd as a unit. Literal characters start at Chars[1].
    orv::TGrep g;
    g.SetRegExp("ab*");
    ASSERT_EQ(g.NumTokens, 2);
    EXPECT_EQ(g.GetRegExpToken(1).Action, orv::taNormal);
    EXPECT_EQ(g.GetRegExpToken(1).CharCount, 1);
    EXPECT_EQ(g.GetRegExpToken(2).Action, orv::taMult0);
    EXPECT_EQ(g.GetRegExpToken(2).Chars[1], 'b');

    g.SetRegExp("(ab)(cd)*");
    ASSERT_EQ(g.NumTokens, 2);
    EXPECT_EQ(g.GetRegExpToken(2).Action, orv::taMult0);
    EXPECT_EQ(g.GetRegExpToken(2).CharCount, 2);
    EXPECT_EQ(std::string(g.GetRegExpToken(2).Chars.data() + 1, 2), "cd");

    g.SetRegExp("[^a].+");
    // For a set, Chars is a map indexed by character code instead of a text: '*' marks a member, a
    // blank a non-member.
    const orv::TGrepToken set = g.GetRegExpToken(1);
    EXPECT_EQ(set.Chars['a'], ' ');
    EXPECT_EQ(set.Chars[0], '*');  // the inverted map holds code 0 too
    EXPECT_EQ(g.GetRegExpToken(2).Action, orv::taMult1);
    EXPECT_EQ(g.GetRegExpToken(2).CharCount, 0);
    EXPECT_EQ(g.GetRegExpToken(99).Action, orv::taMult1);  // index limited to NumTokens
}

TEST(Grep, ErrorCodes)
{
    struct Case {
        std::string expr;
        int32_t code;
    };
    // The limits are fixed from both sides: 64 tokens and 255 literal characters still compile,
    // one more of either does not, inside a group too. A set or group left open at the end is
    // accepted, whereas an empty group cannot be repeated.
    const Case cases[] = {
        {"*a", 1},
        {"a^", 2},
        {"a$b", 3},
        {"[]", 4},
        {"[a^b]", 5},
        {"a]", 6},
        {"[-a]", 7},
        {"a)", 8},
        {"a**", 9},
        {"(a^)", 2},
        {"[^-a]", 7},
        {"()*", 9},
        {"[a]-", 7},
        {std::string(65, '.'), orv::grepTooManyTokens},
        {std::string(256, 'q'), orv::grepLiteralTooLong},
        {"(" + std::string(256, 'q') + ")", orv::grepLiteralTooLong},
        {std::string(255, 'q'), 0},
        {"[a-z", 0},
        {"(ab", 0},
        {std::string(64, '.'), 0},
    };
    for (const auto& c : cases) {
        orv::TGrep g;
        g.RaiseOnError = false;
        g.SetRegExp(c.expr);
        EXPECT_EQ(g.CompileError, c.code) << c.expr;
    }
    orv::TGrep g;
    try {
        g.SetRegExp("a**");
        FAIL() << "no exception";
    } catch (const orv::EORVTGrepError& e) {
        EXPECT_EQ(e.Message(),
                  "STRINGL: error in regular expression - *, ?, + have to be applied to groups or sets only");
    }
    // SetRegExp keeps the text it rejected: RegExp() below returns a** from the throwing call, not
    // the a$b given here.
    EXPECT_EQ(g.CompileRegExp("a$b"), 3);  // never raises
    EXPECT_EQ(g.RegExp(), "a**");          // and does not store
}

TEST(Grep, IgnoreCaseAndWholeTextSpecialCase)
{
    orv::TGrep g;
    g.SetRegExp("[A-C]x");
    int32_t pos = 0;
    EXPECT_FALSE(g.MatchString("bX", pos));
    g.SetIgnoreCase(true);
    EXPECT_TRUE(g.MatchString("bX", pos));

    // The expression .* alone matches the whole text from 1 even when the search starts at 3. A
    // start of 5, one past the text, fails, although x* in the table above still matches the empty
    // end there.
    g.SetRegExp(".*");
    g.StartPos = 3;
    EXPECT_TRUE(g.MatchString("abcd", pos));
    EXPECT_EQ(pos, 1);
    EXPECT_EQ(g.MatchEnd, 4);
    EXPECT_EQ(g.GetRegExpToken(1).MatchedPos, 1);
    g.StartPos = 5;
    EXPECT_FALSE(g.MatchString("abcd", pos));
}

TEST(Grep, PathologicalPatternOnLongRunFinishes)
{
    // Plain backtracking would try the ways to divide 20000 characters among eight repetitions, a
    // number growing with about the eighth power of the length. The test sets no time limit, so a
    // slow matcher shows as a hang.
    orv::TGrep g;
    g.SetRegExp("a*a*a*a*a*a*a*a*b");
    const std::string text(20000, 'a');
    int32_t pos = 0;
    EXPECT_FALSE(g.MatchString(text, pos));
    EXPECT_TRUE(g.MatchString(text + "b", pos));
    EXPECT_EQ(pos, 1);
    EXPECT_EQ(g.MatchEnd, 20001);
}

// An empty group in front keeps the first token from being a literal, so "()E" is searched
// position by position while E starting with a literal is searched by jumping to the places
// of the literal; both must find the same match with the same token positions.
TEST(Grep, LiteralStartFindsWhatEveryPositionFinds)
{
    // New entries have to begin with an unrepeated literal; otherwise both matchers would search
    // position by position and the comparison would prove nothing.
    const char* const exprs[] = {
        "a",
        "ab",
        "ba*",
        "abc?",
        "a[bc]+",
        "b.a",
        "ab(ab)*",
        "aa$",
        "c[^a]",
        "a-b",
        "bb*c",
    };
    const char alphabet[] = "aabbc-";
    uint32_t x = 99;
    for (int round = 0; round < 60; ++round) {
        std::string text;
        const int n = round * 5 % 83;
        for (int i = 0; i < n; ++i) {
            // The fixed seed and unsigned wraparound give the same texts in each run. The top byte
            // is used because the low bits of such a generator repeat quickly.
            x = x * 1664525u + 1013904223u;
            text += alphabet[(x >> 24) % (sizeof alphabet - 1)];
        }
        for (const char* e : exprs) {
            for (const bool ignoreCase : {false, true}) {
                orv::TGrep fast, slow;
                fast.SetRegExp(e);
                slow.SetRegExp(std::string("()") + e);
                fast.SetIgnoreCase(ignoreCase);
                slow.SetIgnoreCase(ignoreCase);
                ASSERT_EQ(fast.NumTokens + 1, slow.NumTokens) << e;
                // Odd rounds put the text in capitals, so the lower-case expressions can match
                // only if case is really ignored.
                const std::string t = ignoreCase && round % 2 ? orv::UpperCase(text) : text;
                for (int32_t start = 1; start <= n + 2; start += 1 + round % 4) {
                    fast.StartPos = slow.StartPos = start;
                    int32_t pf = -7, ps = -7;
                    const bool ff = fast.MatchString(t, pf), fs = slow.MatchString(t, ps);
                    const auto where = "text \"" + t + "\", expression " + e + ", start " + std::to_string(start);
                    ASSERT_EQ(ff, fs) << where;
                    // Also compared when neither matcher found anything, so what a failed search
                    // leaves behind has to agree too.
                    EXPECT_EQ(pf, ps) << where;
                    EXPECT_EQ(fast.MatchEnd, slow.MatchEnd) << where;
                    // The empty group is token 1 of slow, hence the shift: token 1 of fast
                    // corresponds to token 2 of slow.
                    for (int32_t k = 1; k <= fast.NumTokens; ++k)
                        EXPECT_EQ(fast.GetRegExpToken(k).MatchedPos, slow.GetRegExpToken(k + 1).MatchedPos) << where;
                }
            }
        }
    }
}

TEST(Grep, ListingFile)
{
    orv::TGrep g;
    g.RaiseOnError = false;
    g.SetRegExp("^a.[xy]b*.?(cd)+$");
    const std::string file = testing::TempDir() + "grep_listing.txt";
    g.PrintRegExp(file);
    // Binary mode, because text mode turns CR LF into a single LF on some platforms and the
    // comparison would fail.
    std::ifstream in(file, std::ios::binary);
    const std::string got((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(got,
              "    taBol: \r\n"
              " taNormal: a\r\n"
              "taAnyByte: \r\n"
              "    taSet: xy\r\n"
              "  taMult0: (string) b\r\n"
              "   taOpti: (anychar) \r\n"
              "  taMult1: (string) cd\r\n"
              "    taEol: \r\n"
              "no errors\r\n");
    std::remove(file.c_str());
}

}  // namespace
