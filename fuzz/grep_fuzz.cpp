// TGrep compile and match: any expression on any text. Input: flags byte, expression up to
// the first NUL, then the text.
#include <cstring>

#include "orvikon/foundation/stringl.h"

#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const std::string_view rest = orv::fuzz::AsText(data + 1, size - 1);
    const size_t nul = rest.find('\0');
    // Without a NUL, nul is npos, so the whole rest becomes the expression and the text stays
    // empty.
    const std::string expr(rest.substr(0, nul));
    const std::string_view text = nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1);

    orv::TGrep g;
    g.RaiseOnError = false;
    g.SetIgnoreCase((data[0] & 1) != 0);
    g.SetRegExp(expr);
    orv::fuzz::Require(g.CompileError >= 0 && g.CompileError <= orv::grepLiteralTooLong, "error code range");
    orv::fuzz::Require(g.NumTokens >= 0 && g.NumTokens <= orv::MaxGrepTokens, "token count");
    // Bits 1 to 3 give a start from 1 to 8, which may lie past a short text: 0x0B ignores case and
    // starts at 1 + 5 = 6.
    g.StartPos = 1 + (data[0] >> 1) % 8;
    int32_t pos = 0;
    if (g.MatchString(text, pos)) {
        const int32_t len = static_cast<int32_t>(text.size());
        orv::fuzz::Require(pos == g.MatchPos && pos >= 1 && pos <= len + 1, "match position");
        // An empty match ends one before its start, so MatchEnd may be pos - 1, which is 0 at the
        // first character.
        orv::fuzz::Require(g.MatchEnd >= pos - 1 && g.MatchEnd <= len, "match end");
    }
    return 0;
}
