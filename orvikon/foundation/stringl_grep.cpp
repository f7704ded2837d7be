// The regular-expression matcher of Stringl.
#include "orvikon/foundation/stringl.h"

#include <cstring>
#include <vector>

#include "orvikon/rtl/stringlist.h"
#include "orvikon/rtl/textfile.h"

namespace orv {

namespace {

// Compiles an expression into a flat token table and runs that table against a text by
// backtracking. Compilation replaces hex codes first and then feeds the characters to a state
// machine, which appends tokens and stops at the first error. MatchString creates one Matcher per
// call and tries start positions from left to right; Matcher walks the tokens recursively and
// writes its results straight back into the TGrep object. A search therefore changes the object,
// and a new expression or a change of IgnoreCase has to go through compilation before the next
// match. Positions and token indexes are 1-based throughout, with token slot 0 unused.
constexpr const char* kGrepMessages[] = {
    "no errors",
    "reg.exp. must not start with $, *, ?, or +",
    "circumflex not allowed here",
    "no character allowed after end of line",
    "empty set",
    "circumflex has to be quoted in set",
    "mismatch of set brackets",
    "minus not allowed here",
    "mismatch of group brackets",
    "*, ?, + have to be applied to groups or sets only",
    "reg.exp. needs more than 64 tokens",
    "literal text longer than 255 characters",
};

constexpr int32_t kMaxLiteral = 255;

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;  // a bad digit counts as 0
}

// Replaces every "\#hh" that does not follow a '\' by the character with code hh.
std::string ReplaceHexCodes(const std::string& r)
{
    std::string out;
    out.reserve(r.size());
    for (size_t i = 0; i < r.size();) {
        // For example, "\#41" becomes 4 * 16 + 1 = 65, the letter 'A'. The result enters the state
        // machine like typed text, so "\#2A" acts as the operator '*'. The look back at the
        // previous character keeps "\\#" as an escaped backslash followed by '#'.
        if (r[i] == '\\' && i + 1 < r.size() && r[i + 1] == '#' && !(i > 0 && r[i - 1] == '\\')) {
            const int hi = i + 2 < r.size() ? HexDigit(r[i + 2]) : 0;
            const int lo = i + 3 < r.size() ? HexDigit(r[i + 3]) : 0;
            out += static_cast<char>(hi * 16 + lo);
            // This may step past the end when digits are missing; the loop condition then ends the
            // scan.
            i += 4;
        } else {
            out += r[i++];
        }
    }
    return out;
}

// The state machine that turns an expression into tokens.
class Compiler {
public:
    // Both arguments are held by reference, so tokens and their count appear in the caller's
    // object while compiling, and tokens made before an error stay there.
    Compiler(std::array<TGrepToken, MaxGrepTokens + 1>& tokens, int32_t& numTokens) : tokens_(tokens), n_(numTokens) {}

    int32_t Run(const std::string& r)
    {
        for (size_t i = 0; i < r.size() && error_ == 0; ++i) {
            const char c = r[i];
            // The character after a '\', or after a '-' in a set; none at the end.
            auto next = [&](char& out) {
                if (i + 1 >= r.size()) return false;
                // Advances the loop's own index, so the consumed character is not seen again as an
                // operator. The handlers take this lambda by value, but it captures by reference
                // and the step still counts.
                out = r[++i];
                return true;
            };
            switch (state_) {
            case 2:
                FirstInSet(c, next);
                break;
            case 3:
                InSet(c, next);
                break;
            case 5:
                InGroup(c, next);
                break;
            case 7:
                // '$' must be the last character; whatever follows it ends here.
                error_ = 3;
                break;
            default:
                Outside(c, next);
                break;
            }
        }
        return error_;
    }

private:
    TGrepToken& Last() { return tokens_[n_]; }

    // Appends a fresh token and makes it the one Last() returns. When the table is full it sets
    // the error and leaves the count alone, so callers must test the answer before they write to
    // Last().
    bool NewToken(TGrepTokenAct act)
    {
        if (n_ >= MaxGrepTokens) {
            error_ = grepTooManyTokens;
            return false;
        }
        tokens_[++n_] = TGrepToken{};
        Last().Action = act;
        return true;
    }

    void NewLiteral(char c)
    {
        if (NewToken(taNormal)) {
            Last().Chars[1] = c;
            Last().CharCount = 1;
        }
        state_ = 1;
    }

    void AddChar(TGrepToken& t, char c)
    {
        // Chars has 256 entries and literals start at index 1, so 255 is the last index that can
        // be written.
        if (t.CharCount >= kMaxLiteral) {
            error_ = grepLiteralTooLong;
            return;
        }
        t.Chars[++t.CharCount] = c;
    }

    // Adds c to the plain literal before it, or starts a new one.
    void AppendChar(char c)
    {
        // The state test matters as well as the token kind: after a group "(ab)" the last token is
        // also taNormal, but the state is 6, so a following 'c' starts its own literal instead of
        // growing the group.
        if (state_ == 1 && n_ > 0 && Last().Action == taNormal)
            AddChar(Last(), c);
        else
            NewLiteral(c);
    }

    void AddMember(char c)
    {
        Last().Chars[static_cast<uint8_t>(c)] = '*';
        lastMember_ = c;
        haveMember_ = true;
    }

    // Turns the last token into a repetition, or splits off its last character. A token that is
    // already a repetition, or a '^', matches none of the branches, so "a**" ends with error 9.
    // The state is left unchanged.
    void Quantify(TGrepTokenAct kind)
    {
        TGrepToken& t = Last();
        if (t.Action == taNormal && state_ == 6) {
            // A CharCount of 0 in a repetition means "any one character", so an empty group must
            // not get through.
            if (t.CharCount == 0) {  // an empty group has no unit to repeat
                error_ = 9;
                return;
            }
            t.Action = kind;
        } else if (t.Action == taNormal && state_ == 1) {
            if (t.CharCount == 1) {
                t.Action = kind;
                return;
            }
            // A quantifier binds to the last character only: "abc*" shortens the literal to "ab"
            // and adds a taMult0 token for "c". The character is saved first because NewToken
            // moves Last() to the new slot.
            const char unit = t.Chars[t.CharCount--];
            if (NewToken(kind)) {
                Last().Chars[1] = unit;
                Last().CharCount = 1;
            }
        } else if (t.Action == taSet) {
            t.Action = kind;
            t.CharCount = -1;
        } else if (t.Action == taAnyByte) {
            t.Action = kind;
            t.CharCount = 0;
        } else {
            error_ = 9;
        }
    }

    template <typename Next>
    void Outside(char c, Next next)
    {
        switch (c) {
        case '.':
            if (NewToken(taAnyByte)) state_ = 1;
            break;
        case '^':
            // The anchor is accepted only as the very first item, which is why taBol can occur
            // only in token 1.
            if (state_ != 0) {
                error_ = 2;
            } else if (NewToken(taBol)) {
                state_ = 1;
            }
            break;
        case '$':
            if (state_ == 0) {
                error_ = 1;
            } else if (NewToken(taEol)) {
                state_ = 7;
            }
            break;
        case '[':
            if (NewToken(taSet)) {
                // Matching and negation compare with '*', and a non-member has to be a blank, so
                // the zeros of a new token are overwritten.
                Last().Chars.fill(' ');
                negated_ = false;
                haveMember_ = false;
                state_ = 2;
            }
            break;
        case ']':
            error_ = 6;
            break;
        case '(':
            // A group is a literal that starts out empty; InGroup fills it, and state 6 later lets
            // a quantifier take it as one unit.
            if (NewToken(taNormal)) state_ = 5;
            break;
        case ')':
            error_ = 8;
            break;
        case '*':
        case '+':
        case '?':
            if (state_ == 0)
                error_ = 1;
            else
                Quantify(c == '*' ? taMult0 : (c == '+' ? taMult1 : taOpti));
            break;
        case '-':
            // Directly behind a set a plain '-' is refused; elsewhere outside sets it is an
            // ordinary character.
            if (state_ == 4)
                error_ = 7;
            else
                AppendChar('-');
            break;
        case '\\': {
            char lit = '\\';  // a '\' at the very end stands for itself
            next(lit);
            AppendChar(lit);
            break;
        }
        default:
            AppendChar(c);
            break;
        }
    }

    template <typename Next>
    void FirstInSet(char c, Next next)
    {
        char lit = 0;
        switch (c) {
        case ']':
            error_ = 4;
            return;
        case '-':
            error_ = 7;
            return;
        case '^':
            // Only notes the negation; the table is inverted when ']' arrives, after the members
            // have been collected.
            negated_ = true;
            break;
        case '\\':
            if (next(lit)) AddMember(lit);
            break;
        default:
            AddMember(c);
            break;
        }
        state_ = 3;
    }

    template <typename Next>
    void InSet(char c, Next next)
    {
        char lit = 0;
        switch (c) {
        case ']':
            // All 256 codes are flipped, so a negated set also matches control characters and
            // bytes above 127.
            if (negated_)
                for (char& m : Last().Chars)
                    m = m == '*' ? ' ' : '*';
            state_ = 4;
            break;
        case '^':
            error_ = 5;
            break;
        case '\\':
            if (next(lit)) AddMember(lit);
            break;
        case '-':
            if (!haveMember_) {  // "[^-": no member to start a range from
                error_ = 7;
                break;
            }
            if (next(lit)) {
                // The bounds are compared as unsigned bytes so that codes above 127 order
                // correctly, and reversed bounds are swapped: "f-a" gives the same members as
                // "a-f".
                uint8_t lo = static_cast<uint8_t>(lastMember_), hi = static_cast<uint8_t>(lit);
                if (lo > hi) std::swap(lo, hi);
                for (int m = lo; m <= hi; ++m)
                    Last().Chars[m] = '*';
                // The range end becomes the next possible start, so "a-c-f" covers 'a' to 'f'.
                lastMember_ = lit;
            }
            break;
        default:
            AddMember(c);
            break;
        }
    }

    template <typename Next>
    void InGroup(char c, Next next)
    {
        char lit = 0;
        switch (c) {
        case ')':
            state_ = 6;
            break;
        case '^':
            error_ = 2;
            break;
        case '\\':
            if (next(lit)) AddChar(Last(), lit);
            break;
        // Operators lose their meaning inside a group: in "(a.b*)" the '.' and the '*' are literal
        // characters.
        default:
            AddChar(Last(), c);
            break;
        }
    }

    std::array<TGrepToken, MaxGrepTokens + 1>& tokens_;
    int32_t& n_;
    // 0 nothing read yet, 1 behind a character, '.' or '^', 2 directly behind '[', 3 further
    // inside a set, 4 behind its ']', 5 inside a group, 6 behind its ')', 7 behind '$'. A
    // quantifier keeps the state of the item it applies to.
    int state_ = 0;
    int32_t error_ = 0;
    bool negated_ = false;
    bool haveMember_ = false;
    char lastMember_ = 0;
};

}  // namespace

// Backtracking over the tokens of one text. The outcome of Match(k, p) depends only on k
// and p, so a failed state is remembered and never explored again; for '*' and '+' a failure
// at p also covers the later positions of the same chain of repetitions, whose ways are a
// subset of those at p. This keeps every search polynomial and, in practice, linear.
class TGrep::Matcher {
public:
    // There is one row per token index, with row 0 unused. The view must stay valid for as long as
    // the matcher is used.
    Matcher(TGrep& g, std::string_view text, int32_t base)
        : g_(g), text_(text), len_(static_cast<int32_t>(text.size())), base_(base),
          failed_(static_cast<size_t>(g.NumTokens) + 1)
    {
    }

    // Tries to match tokens k to NumTokens from position p; the recursion is at most NumTokens
    // deep. An inner token tries its shortest way first and the last one keeps its longest. For
    // "a+b*" on "aabb", token 1 is content with one 'a', and token 2 then matches nothing at
    // position 2, so MatchEnd is 1.
    bool Match(int32_t k, int32_t p)
    {
        TGrepToken& t = g_.tokens_[k];
        if (k == g_.NumTokens) {
            int32_t qmax = -1;
            // The ways come in increasing order, so the last value stored is the longest.
            ForEachWay(t, p, [&](int32_t q) {
                qmax = q;
                return true;
            });
            if (qmax < 0) return false;
            t.MatchedPos = p;
            // qmax is the position behind the match and MatchEnd the last matched character; an
            // empty match at p gives MatchEnd = p - 1.
            g_.MatchEnd = qmax - 1;
            return true;
        }
        if (IsFailed(k, p)) return false;
        bool any = false, found = false;
        ForEachWay(t, p, [&](int32_t q) {
            if (!any) {
                any = true;
                t.MatchedPos = p;
            }
            found = Match(k + 1, q);
            return !found;
        });
        if (found) return true;
        MarkFailed(k, p);
        // With "a+b" on "aaaa", the failure at 1 also marks 2, 3, 4 and 5, so the later start
        // positions are rejected by IsFailed without running through the text again.
        if (t.Action == taMult0 || t.Action == taMult1)
            for (int32_t q = UnitEnd(t, p); q > p && q <= len_ + 1; q = UnitEnd(t, p = q))
                MarkFailed(k, q);
        return false;
    }

private:
    // Whether the literal of t stands at p.
    bool LiteralAt(const TGrepToken& t, int32_t p) const
    {
        // The length check must come before memcmp, which would otherwise read behind the text. An
        // empty literal stands everywhere, even at len_ + 1.
        return t.CharCount == 0 ||
               (p + t.CharCount - 1 <= len_ &&
                std::memcmp(text_.data() + (p - 1), t.Chars.data() + 1, static_cast<size_t>(t.CharCount)) == 0);
    }

    // End of one occurrence of the unit of a repetition token at p, or -1.
    int32_t UnitEnd(const TGrepToken& t, int32_t p) const
    {
        // The sign of CharCount selects the unit: positive a literal, 0 any character, -1 a set. A
        // successful result is at least p + 1, which is what makes the repetition loops end.
        if (t.CharCount > 0) return LiteralAt(t, p) ? p + t.CharCount : -1;
        if (p > len_) return -1;
        if (t.CharCount == 0) return p + 1;
        return t.Chars[static_cast<uint8_t>(text_[p - 1])] == '*' ? p + 1 : -1;
    }

    // Calls fn(q) for every way of token t from p in increasing q until fn answers false.
    template <typename Fn>
    void ForEachWay(const TGrepToken& t, int32_t p, Fn fn)
    {
        switch (t.Action) {
        case taNormal:
            if (LiteralAt(t, p)) fn(p + t.CharCount);
            break;
        case taAnyByte:
            if (p <= len_) fn(p + 1);
            break;
        case taSet:
            if (p <= len_ && t.Chars[static_cast<uint8_t>(text_[p - 1])] == '*') fn(p + 1);
            break;
        case taBol:
            // Means the start of the whole text, not StartPos: a search that begins at 2 or later
            // cannot match '^'.
            if (p == 1) fn(p);
            break;
        case taEol:
            // Holds only behind the last character of the text; line ends inside it do not count.
            if (p == len_ + 1) fn(p);
            break;
        case taOpti: {
            // The empty way comes first; fn answers false once the rest of the pattern has
            // matched, and the longer way is then not tried.
            if (!fn(p)) break;
            const int32_t q = UnitEnd(t, p);
            if (q > 0) fn(q);
            break;
        }
        case taMult0:
        case taMult1: {
            // The only difference between the two kinds: '*' also offers zero repetitions, '+'
            // begins with the first one.
            if (t.Action == taMult0 && !fn(p)) break;
            for (int32_t q = UnitEnd(t, p); q > 0; q = UnitEnd(t, q))
                if (!fn(q)) break;
            break;
        }
        }
    }

    // One bit per (token, position), allocated for the positions a search reaches.
    bool IsFailed(int32_t k, int32_t p) const
    {
        const auto& row = failed_[static_cast<size_t>(k)];
        const size_t i = static_cast<size_t>(p - base_);
        // A position beyond the allocated words has not been marked yet and counts as not failed.
        return i / 64 < row.size() && (row[i / 64] >> (i % 64) & 1u);
    }
    void MarkFailed(int32_t k, int32_t p)
    {
        auto& row = failed_[static_cast<size_t>(k)];
        const size_t i = static_cast<size_t>(p - base_);
        // Growing to at least double the size keeps the cost of extending a row low when positions
        // rise one by one.
        if (i / 64 >= row.size()) row.resize(std::max(i / 64 + 1, row.size() * 2));
        row[i / 64] |= uint64_t{1} << (i % 64);
    }

    TGrep& g_;
    std::string_view text_;
    int32_t len_;
    int32_t base_;  // the lowest position a state can have
    std::vector<std::vector<uint64_t>> failed_;
};

namespace {

// The first position at or after p (1-based) where the literal of t stands, or 0.
int32_t NextLiteralAt(std::string_view text, const TGrepToken& t, int32_t p)
{
    const size_t from = static_cast<size_t>(p - 1), n = static_cast<size_t>(t.CharCount);
    // Also covers p = length + 1, and prevents the unsigned subtraction from wrapping.
    if (from >= text.size() || text.size() - from < n) return 0;
    const char* const base = text.data();
    // memmem is a GNU/BSD extension and not part of standard C++, which matters when porting.
    const void* hit = n == 1 ? std::memchr(base + from, t.Chars[1], text.size() - from)
                             : ::memmem(base + from, text.size() - from, t.Chars.data() + 1, n);
    return hit ? static_cast<int32_t>(static_cast<const char*>(hit) - base) + 1 : 0;
}

}  // namespace

// The code is the index into kGrepMessages, so the order of that table must follow the error
// numbers. An unknown code gives an empty text.
std::string GrepErrorMessage(int32_t Code)
{
    return Code >= 0 && Code < static_cast<int32_t>(std::size(kGrepMessages)) ? kGrepMessages[Code] : "";
}

TGrep::TGrep() = default;

void TGrep::SetRegExp(const std::string& Value)
{
    // Stored before compiling, so a rejected expression is still what RegExp returns after the
    // exception.
    regExp_ = Value;
    if (CompileRegExp(Value) != 0 && RaiseOnError)
        throw EORVTGrepError("STRINGL: error in regular expression - " + GrepErrorMessage(CompileError));
}

void TGrep::SetIgnoreCase(bool Value)
{
    // The table holds literals and sets already in lower case when case is ignored, so changing
    // the flag alone would leave it out of step with the text. An error shows only in
    // CompileError.
    ignoreCase_ = Value;
    (void)CompileRegExp(regExp_);
}

int32_t TGrep::CompileRegExp(const std::string& R)
{
    const std::string r = ReplaceHexCodes(ignoreCase_ ? LowerCase(R) : R);
    NumTokens = 0;
    // Clears the slots the new expression will not use as well, so no old MatchedPos survives in
    // them.
    for (TGrepToken& t : tokens_) {
        t.CharCount = 0;
        t.MatchedPos = 0;
    }
    CompileError = Compiler(tokens_, NumTokens).Run(r);
    return CompileError;
}

TGrepToken TGrep::GetRegExpToken(int32_t Ix) const
{
    // The upper limit is applied first: with no tokens Ix becomes 0 and then 1, which is a valid
    // slot with CharCount 0.
    if (Ix > NumTokens) Ix = NumTokens;
    if (Ix < 1) Ix = 1;
    return tokens_[static_cast<size_t>(Ix)];
}

bool TGrep::MatchString(std::string_view Text, int32_t& MatchPos)
{
    const int32_t len = static_cast<int32_t>(Text.size());
    if (regExp_ == ".*") {
        if (len < StartPos) return false;
        tokens_[1].MatchedPos = 1;
        MatchPos = this->MatchPos = 1;
        MatchEnd = len;
        return true;
    }
    if (NumTokens < 1) return false;
    std::string lowered;
    if (ignoreCase_) {
        // Text is only a view, so the lowered copy has to live in this function until the search
        // ends.
        lowered = LowerCase(Text);
        Text = lowered;
    }
    const int32_t start = StartPos < 1 ? 1 : StartPos;  // positions begin at 1
    if (start > len + 1) return false;                  // no part of a match could lie in the text
    Matcher m(*this, Text, start);
    // A match that begins with a literal can only start where the literal stands: those
    // places are found with memchr/memmem, and the others, which would fail at once without
    // touching a token, are skipped.
    const TGrepToken& first = tokens_[1];
    const bool literalFirst = first.Action == taNormal && first.CharCount > 0;
    // One Matcher serves all start positions, since a failed state stays failed wherever the
    // search began. The body runs at least once, so "a*" matches an empty text with MatchPos 1 and
    // MatchEnd 0.
    for (int32_t p = start;; ++p) {
        if (literalFirst) {
            p = NextLiteralAt(Text, first, p);
            if (p == 0) return false;
        }
        if (m.Match(1, p)) {
            // The parameter hides the member of the same name, hence this->. Both are written only
            // on success, as is MatchEnd; the tokens' MatchedPos can change in a failed search
            // too.
            MatchPos = this->MatchPos = tokens_[1].MatchedPos;
            return true;
        }
        // When '^' has failed at p it cannot hold at a later position, so the search stops at
        // once.
        if (tokens_[1].Action == taBol || p >= len) return false;
    }
}

void TGrep::PrintRegExp(const std::string& FileName) const
{
    // Indexed by TGrepTokenAct, so the labels must stay in the order of that enumeration.
    static constexpr const char* kLabels[] = {" taNormal: ",
                                              "taAnyByte: ",
                                              "    taEol: ",
                                              "    taBol: ",
                                              "    taSet: ",
                                              "  taMult0: ",
                                              "  taMult1: ",
                                              "   taOpti: "};
    auto members = [](const TGrepToken& t) {
        std::string s;
        // The counter is an int because an 8-bit one would never reach 256.
        for (int c = 0; c < 256; ++c)
            if (t.Chars[static_cast<size_t>(c)] == '*') s += static_cast<char>(c);
        return s;
    };
    auto literal = [](const TGrepToken& t) {
        // Literals start at index 1, and the count is passed explicitly because a literal may
        // contain a zero byte.
        return std::string(t.Chars.data() + 1, static_cast<size_t>(t.CharCount > 0 ? t.CharCount : 0));
    };
    TextFile f;
    f.Assign(FileName);
    f.Rewrite();
    for (int32_t k = 1; k <= NumTokens; ++k) {
        const TGrepToken& t = tokens_[static_cast<size_t>(k)];
        std::string line = kLabels[t.Action];
        switch (t.Action) {
        case taNormal:
            line += literal(t);
            break;
        case taSet:
            line += members(t);
            break;
        case taMult0:
        case taMult1:
        case taOpti:
            if (t.CharCount < 0)
                line += "(set) " + members(t);
            else if (t.CharCount == 0)
                line += "(anychar) ";
            else
                line += "(string) " + literal(t);
            break;
        default:
            break;
        }
        f.WriteLn(line);
    }
    // After a compile error the tokens built up to that point are listed above this line.
    f.WriteLn(GrepErrorMessage(CompileError));
    f.Close();
}

}  // namespace orv
