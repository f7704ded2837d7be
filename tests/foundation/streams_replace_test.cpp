/*
 * Runs SearchAndReplace on memory streams and compares the found flag and output text with
 * expected ones. Most cases come from a table and pass through the Replace helper, which builds
 * the input, makes the call and copies the result out. The random test sets the same helper
 * against ReplaceByTokensIgnoringCase, a plain loop over TGrep that serves as reference. Two short
 * tests cover the callback and a malformed expression.
 */
#include "orvikon/foundation/streams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "orvikon/foundation/stringl.h"
#include "orvikon/rtl/stream.h"

namespace {

struct Replaced {
    bool found;
    std::string out;
};

// The input is left at its end after writing, yet its text turns up in the results, so
// SearchAndReplace does not rely on the caller to rewind it.
Replaced Replace(const std::string& input, const std::string& expr, const std::string& tmpl, bool ignoreCase = false,
                 int32_t condToken = 0, int32_t condMode = 0, const std::string& condText = "",
                 const orv::TReplaceCallback& cb = {})
{
    orv::TMemoryStream in, out;
    if (!input.empty()) in.WriteBuffer(input.data(), static_cast<int64_t>(input.size()));
    const bool found = orv::SearchAndReplace(in, out, expr, tmpl, ignoreCase, condToken, condMode, condText, cb);
    EXPECT_EQ(out.Position(), out.Size());
    return {found, std::string(reinterpret_cast<const char*>(out.Memory()), static_cast<size_t>(out.Size()))};
}

struct Case {
    const char* name;
    std::string input, expr, tmpl;
    bool ignoreCase;
    // A match is replaced only if token condToken passes a comparison with condText: mode 0 wants
    // them equal, 1 different, 2 the text contained in the token, 3 not contained. Rows without a
    // condition use token 0.
    int32_t condToken, condMode;
    std::string condText;
    bool found;
    std::string out;
};

// Expected outputs worked out by hand from the template codes.
TEST(SearchAndReplace, Table)
{
    // Counting keeps the width of the number, so @i turns 009 into 010 and 99 into 00. Empty
    // matches are replaced too: x* matches before a, b and c and at the end, hence -a-b-c-.
    // Without a match the input is copied, but an empty expression leaves the output empty.
    const Case cases[] = {
        {"token text", "a12b3", "[0-9]+", "<@1>", false, 0, 0, "", true, "a<12>b<3>"},
        {"count up keeps the width", "n009;", "[0-9]+", "@i@1", false, 0, 0, "", true, "n010;"},
        {"count up drops the carry", "99", "[0-9]+", "@i@1", false, 0, 0, "", true, "00"},
        {"not a number", "x9", "x9", "@i@1", false, 0, 0, "", true, "x9"},
        {"count down and double", "07 21", "[0-9]+", "@d@1", false, 0, 0, "", true, "06 20"},
        {"double", "007", "[0-9]+", "@b@1", false, 0, 0, "", true, "014"},
        {"l before u", "aBc", "[a-z]+", "@u@l@1", true, 0, 0, "", true, "ABC"},
        {"at signs", "k", "k", "@@x@", false, 0, 0, "", true, "@x"},
        {"letters and digits only", "a-b c", "(a-b c)", "@z@1", false, 0, 0, "", true, "a_b_c"},
        {"tokens of two parts", "key=val;", "(key)=", "[@1|@2]", false, 0, 0, "", true, "[key|=]val;"},
        {"token beyond the expression", "ab", "ab", "<@7@0>", false, 0, 0, "", true, "<>"},
        {"condition needs ignore case", "ABC1", "[a-z]+[0-9]", "X", false, 1, 0, "abc", false, "ABC1"},
        {"condition with ignore case", "ABC1", "[a-z]+[0-9]", "X", true, 1, 0, "abc", true, "X"},
        {"condition different", "ab1 cd2", "[a-z]+[0-9]", "#", false, 1, 1, "ab", true, "ab1 #"},
        {"condition contains", "ab1 cd2", "[a-z]+[0-9]", "#", false, 1, 2, "c", true, "ab1 #"},
        {"condition does not contain", "ab1 cd2", "[a-z]+[0-9]", "#", false, 1, 3, "c", true, "# cd2"},
        {"one byte, no match", "q", "z", "y", false, 0, 0, "", false, "q"},
        {"rest after the last match", "xaby", "ab", "-", false, 0, 0, "", true, "x-y"},
        {"match at the start", "abx", "ab", "-", false, 0, 0, "", true, "-x"},
        {"empty matches move on", "abc", "x*", "-", false, 0, 0, "", true, "-a-b-c-"},
        {"whole text", "abc", ".*", "[@1]", false, 0, 0, "", true, "[abc]"},
        {"empty expression", "abc", "", "-", false, 0, 0, "", false, ""},
    };
    for (const auto& c : cases) {
        const Replaced r = Replace(c.input, c.expr, c.tmpl, c.ignoreCase, c.condToken, c.condMode, c.condText);
        EXPECT_EQ(r.found, c.found) << c.name;
        EXPECT_EQ(r.out, c.out) << c.name;
    }
}

// The name between the @ signs goes to the callback with the token's text, which can be changed in
// place: 12 becomes 1212.
TEST(SearchAndReplace, CallbackGetsNameAndText)
{
    std::string seen;
    const Replaced r =
        Replace("v=12", "[0-9]+", "@twice@1", false, 0, 0, "", [&](const std::string& name, std::string& text) {
            seen = name + ":" + text;
            text += text;
        });
    EXPECT_EQ(seen, "twice:12");
    EXPECT_EQ(r.out, "v=1212");
}

// The replacement loop as it was before the text was lower-cased once per call: a TGrep that
// ignores case itself, fed the original text at every match. Template "[@1|@2]".
std::string ReplaceByTokensIgnoringCase(const std::string& text, const std::string& expr)
{
    orv::TGrep g;
    g.SetRegExp(expr);
    g.SetIgnoreCase(true);
    // A token runs up to the start of the next one; the last runs to MatchEnd, which is inclusive
    // and so gets 1 added. With (key)= on key=val; token 1 covers positions 1 to 3 and token 2
    // position 4.
    auto token = [&](int32_t k) {
        if (k > g.NumTokens) return std::string();
        const int32_t from = g.GetRegExpToken(k).MatchedPos;
        const int32_t to = k < g.NumTokens ? g.GetRegExpToken(k + 1).MatchedPos : g.MatchEnd + 1;
        if (from < 1 || to <= from) return std::string();
        return text.substr(static_cast<size_t>(from - 1), static_cast<size_t>(to - from));
    };
    const int32_t len = static_cast<int32_t>(text.size());
    std::string out;
    int32_t start = 1, matchPos = 0;
    for (;;) {
        g.StartPos = start;
        // A start just past the text is still tried, so that an empty match at the end is replaced
        // as well.
        if (start > len + 1 || !g.MatchString(text, matchPos)) break;
        const int32_t from = std::max(matchPos, start);
        out += text.substr(static_cast<size_t>(start - 1), static_cast<size_t>(from - start));
        out += "[" + token(1) + "|" + token(2) + "]";
        // An empty match ends in front of its own start. Copying one character and stepping over
        // it keeps the loop from finding that match forever.
        if (g.MatchEnd >= from) {
            start = g.MatchEnd + 1;
        } else {
            if (from <= len) out += text[static_cast<size_t>(from - 1)];
            start = from + 1;
        }
    }
    if (start <= len) out += text.substr(static_cast<size_t>(start - 1));
    return out;
}

// Mixed-case texts of a few letters, digits and separators, so that most expressions match
// often and in both cases.
TEST(SearchAndReplace, IgnoreCaseMatchesThePerMatchLowering)
{
    const char* const exprs[] = {
        "ab",
        "A[b-c]+",
        "(aB)+c?",
        "x*",
        "[^a-c]",
        "b.A",
        "^aB",
        "c$",
        "(ABC)*d",
        "\\#41b",
        "[A-Z][0-9]+",
    };
    const char alphabet[] = "aAbBcCdD01;x X";
    uint32_t x = 12345;
    for (int round = 0; round < 40; ++round) {
        std::string text;
        const int n = 1 + round * 7 % 97;
        for (int i = 0; i < n; ++i) {
            // Unsigned wrap-around from a fixed seed gives the same texts on each run. The top
            // byte picks the character because the low bits of such a generator repeat quickly.
            x = x * 1664525u + 1013904223u;
            text += alphabet[(x >> 24) % (sizeof alphabet - 1)];
        }
        for (const char* e : exprs)
            EXPECT_EQ(Replace(text, e, "[@1|@2]", true).out, ReplaceByTokensIgnoringCase(text, e))
                << "text \"" << text << "\", expression " << e;
    }
}

TEST(SearchAndReplace, MalformedExpressionRaises)
{
    orv::TMemoryStream in, out;
    EXPECT_THROW((void)orv::SearchAndReplace(in, out, "a**", "x", false, 0, 0, ""), orv::EORVTGrepError);
}

}  // namespace
