// Search and replace with templates, on top of TGrep.
#include "orvikon/foundation/streams.h"

#include <algorithm>

#include "orvikon/foundation/math1.h"
#include "orvikon/foundation/stringl.h"
#include "orvikon/rtl/stream.h"
#include "orvikon/rtl/stringlist.h"
#include "orvikon/rtl/system.h"

namespace orv {

namespace {

// The text token k matched: from its start to the start of token k + 1 (to the end of the
// match for the last token); empty for k outside 1..NumTokens.
std::string TokenText(const TGrep& g, std::string_view text, int32_t k)
{
    if (k < 1 || k > g.NumTokens) return {};
    const int32_t from = g.GetRegExpToken(k).MatchedPos;
    const int32_t to = k < g.NumTokens ? g.GetRegExpToken(k + 1).MatchedPos : g.MatchEnd + 1;
    if (from < 1 || to <= from || from > static_cast<int32_t>(text.size()) + 1) return {};
    return std::string(text.substr(static_cast<size_t>(from - 1), static_cast<size_t>(to - from)));
}

bool ConditionHolds(const TGrep& g, std::string_view text, bool ignoreCase, int32_t condToken, int32_t condMode,
                    const std::string& condText)
{
    if (condToken <= 0) return true;
    std::string t = TokenText(g, text, condToken);
    if (ignoreCase) t = LowerCase(t);
    switch (condMode) {
    case 0:
        return t == condText;
    case 1:
        return t != condText;
    case 2:
        return t.find(condText) != std::string::npos;
    case 3:
        return t.find(condText) == std::string::npos;
    default:
        return true;
    }
}

// The same number of digits with leading zeros (higher digits dropped); a text that is not
// a 32-bit integer stays as it is.
std::string Renumber(const std::string& s, int64_t (*op)(int64_t))
{
    int32_t v = 0;
    if (!TryStrToInt(s, v)) return s;
    const int32_t result = static_cast<int32_t>(static_cast<uint32_t>(op(v)));  // wraps in 32 bits
    return Decimal(result, static_cast<uint8_t>(std::min<size_t>(s.size(), 255)));
}

struct Modifiers {
    bool z = false, l = false, u = false, i = false, d = false, b = false, callback = false;
    std::string name;
};

std::string BuildReplacement(const TGrep& g, std::string_view text, const std::string& tmpl,
                             const TReplaceCallback& callback)
{
    std::string out;
    Modifiers m;
    for (size_t i = 0; i < tmpl.size(); ++i) {
        if (tmpl[i] != '@') {
            out += tmpl[i];
            continue;
        }
        if (i + 1 >= tmpl.size()) break;  // a final '@' is dropped
        const char c = tmpl[++i];
        switch (LowerCaseChar(c)) {
        case '@':
            out += '@';
            continue;
        case 'z':
            m.z = true;
            continue;
        case 'l':
            m.l = true;
            continue;
        case 'u':
            m.u = true;
            continue;
        case 'i':
            m.i = true;
            continue;
        case 'd':
            m.d = true;
            continue;
        case 'b':
            m.b = true;
            continue;
        default:
            break;
        }
        if (c >= '0' && c <= '9') {
            std::string t = TokenText(g, text, c - '0');
            if (m.z) t = ReduceStringToAZ09(t);
            if (m.l) t = LowerCase(t);
            if (m.u) t = UpperCase(t);
            if (m.i) t = Renumber(t, [](int64_t v) { return v + 1; });
            if (m.d) t = Renumber(t, [](int64_t v) { return v - 1; });
            if (m.b) t = Renumber(t, [](int64_t v) { return 2 * v; });
            if (m.callback && callback) callback(m.name, t);
            out += t;
            m = Modifiers{};
            continue;
        }
        // A callback name runs to the next '@', which begins the next code.
        const size_t end = tmpl.find('@', i);
        m.callback = true;
        m.name = tmpl.substr(i, end == std::string::npos ? std::string::npos : end - i);
        i = (end == std::string::npos ? tmpl.size() : end) - 1;
    }
    return out;
}

void WriteText(TMemoryStream& s, std::string_view t)
{
    if (!t.empty()) s.WriteBuffer(t.data(), static_cast<int64_t>(t.size()));
}

}  // namespace

bool SearchAndReplace(TMemoryStream& InStream, TMemoryStream& OutStream, const std::string& RegExp,
                      const std::string& Template, bool IgnoreCase, int32_t CondToken, int32_t CondMode,
                      const std::string& CondText, const TReplaceCallback& Callback)
{
    if (RegExp.empty()) return false;
    // Ignoring case, the text is lower-cased once here and matched case-sensitively by the
    // lower-cased expression: the matcher would lower the whole text on every call, once per
    // match. Letters have no syntax in an expression, so both compile alike, and lowering
    // keeps every byte's position, so the tokens are still cut from the original text.
    TGrep g;
    g.SetRegExp(IgnoreCase ? LowerCase(RegExp) : RegExp);
    const std::string condText = IgnoreCase ? LowerCase(CondText) : CondText;

    const std::string text(reinterpret_cast<const char*>(InStream.Memory()), static_cast<size_t>(InStream.Size()));
    const std::string lowered = IgnoreCase ? LowerCase(text) : std::string();
    const std::string_view matched = IgnoreCase ? std::string_view(lowered) : std::string_view(text);
    const int32_t len = static_cast<int32_t>(text.size());
    OutStream.Clear();
    int32_t start = 1;
    bool found = false;
    int32_t matchPos = 0;
    for (;;) {
        g.StartPos = start;
        if (start > len + 1 || !g.MatchString(matched, matchPos)) break;
        found = true;
        const int32_t from = std::max(matchPos, start);  // ".*" reports position 1 whatever the start
        WriteText(OutStream,
                  std::string_view(text).substr(static_cast<size_t>(start - 1), static_cast<size_t>(from - start)));
        if (ConditionHolds(g, text, IgnoreCase, CondToken, CondMode, condText))
            WriteText(OutStream, BuildReplacement(g, text, Template, Callback));
        else if (g.MatchEnd >= from)
            WriteText(OutStream,
                      std::string_view(text).substr(static_cast<size_t>(from - 1),
                                                    static_cast<size_t>(g.MatchEnd - from + 1)));
        if (g.MatchEnd >= from) {
            start = g.MatchEnd + 1;
        } else {
            // An empty match: one byte is copied and the search moves on, so it cannot loop.
            if (from <= len) WriteText(OutStream, std::string_view(text).substr(static_cast<size_t>(from - 1), 1));
            start = from + 1;
        }
    }
    if (start <= len) WriteText(OutStream, std::string_view(text).substr(static_cast<size_t>(start - 1)));
    return found;
}

}  // namespace orv
