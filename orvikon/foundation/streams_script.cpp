// The conversion-script interpreter of Streams.
#include "orvikon/foundation/streams.h"

#include <algorithm>
#include <array>
#include <map>
#include <unordered_set>
#include <vector>

#include "orvikon/foundation/math1.h"
#include "orvikon/foundation/stringl.h"
#include "orvikon/rtl/stream.h"
#include "orvikon/rtl/stringlist.h"
#include "orvikon/rtl/textfile.h"

namespace orv {

namespace {

constexpr size_t kCopyChunk = 1024;
constexpr size_t kMaxTextArg = 255;

enum Command : uint8_t {
    cmNone,
    cmIncPos,
    cmResetPos,
    cmEndPos,
    cmFind,
    cmFindWithin,
    cmSetMark,
    cmMoveTo,
    cmCopyRel,
    cmCopyAbs,
    cmInsert,
    cmInsertByte,
    cmDelLast,
    cmMakeUpper,
    cmMakeLower,
    cmNoConversion,
    cmConvertByte,
    cmLoadConvTab,
    cmLabel,
    cmLoop,
    cmIfFound,
    cmIfNotFound,
    cmComment,
};

struct Keyword {
    std::string_view name;
    Command command;
};

constexpr Keyword kKeywords[] = {
    {"incpos", cmIncPos},
    {"resetpos", cmResetPos},
    {"endpos", cmEndPos},
    {"find", cmFind},
    {"findwithin", cmFindWithin},
    {"setmark", cmSetMark},
    {"moveto", cmMoveTo},
    {"copyrel", cmCopyRel},
    {"copyabs", cmCopyAbs},
    {"insert", cmInsert},
    {"insertbyte", cmInsertByte},
    {"dellast", cmDelLast},
    {"makeupper", cmMakeUpper},
    {"makelower", cmMakeLower},
    {"noconversion", cmNoConversion},
    {"convertbyte", cmConvertByte},
    {"loadconvtab", cmLoadConvTab},
    {"label", cmLabel},
    {"loop", cmLoop},
    {"iffound", cmIfFound},
    {"ifnotfound", cmIfNotFound},
    {"#", cmComment},
};

Command LookUp(std::string_view keyword)
{
    for (const auto& k : kKeywords)
        if (k.name == keyword) return k.command;
    return cmNone;
}

// Blanks stripped at both ends; every "$hh" replaced by the byte hh, until no '$' is left.
std::string PrepareLine(std::string_view raw)
{
    std::string line = StripLTBlanks(raw);
    for (size_t at = line.find('$'); at != std::string::npos; at = line.find('$')) {
        const std::string digits = line.substr(at + 1, 2);
        int32_t pos = 1;
        const char byte = static_cast<char>(ScanHex(digits, pos));
        line.replace(at, 1 + digits.size(), 1, byte);
    }
    return line;
}

bool InRange(int32_t v, int32_t lo, int32_t hi)
{
    return v >= lo && v <= hi;
}

// Everything a script's further run depends on, taken at a loop line; the output is left
// out, it is only ever appended to or cut.
struct ScriptState {
    int64_t pos = 0;
    std::array<int32_t, 10> marks{};
    std::array<int32_t, 10> labels{};
    std::array<int32_t, 10> counters{};  // clipped where no loop can tell them apart
    std::array<uint8_t, 256> table{};
    bool found = false;
    bool operator==(const ScriptState&) const = default;
};

// A repeat check for one loop line, by Brent's method: the subsequence of states at which
// the line goes back is an iterated function while the set of ended states stays the same,
// so a state seen again means the loop would go round the same passes for ever. One saved
// state keeps the memory constant.
struct RepeatWatch {
    ScriptState saved;
    int64_t power = 1;
    int64_t steps = 0;
    bool started = false;

    // True when State was seen before; else remembers what it needs.
    bool Repeats(const ScriptState& State)
    {
        if (started && State == saved) return true;
        if (!started || steps == power) {
            saved = State;
            if (started) power *= 2;
            steps = 0;
            started = true;
        }
        ++steps;
        return false;
    }
};

uint64_t Mix(uint64_t h, uint64_t v)
{
    h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h * 0xbf58476d1ce4e5b9ULL;
}

uint64_t HashOf(int32_t line, const ScriptState& s)
{
    uint64_t h = Mix(static_cast<uint64_t>(line), static_cast<uint64_t>(s.pos));
    for (size_t k = 0; k < 10; ++k)
        h = Mix(h,
                (static_cast<uint64_t>(static_cast<uint32_t>(s.marks[k])) << 32) ^ static_cast<uint32_t>(s.labels[k]) ^
                    (static_cast<uint64_t>(s.counters[k]) << 16));
    for (size_t i = 0; i < s.table.size(); i += 8) {
        uint64_t word = 0;
        for (size_t j = 0; j < 8; ++j)
            word = word << 8 | s.table[i + j];
        h = Mix(h, word);
    }
    return Mix(h, s.found ? 1 : 0);
}

// Ends endless loops that would go round for ever. A loop line that comes back to a state it
// went back from before is ended there, and every later arrival at that line in that state
// ends it too, so that loops nested in it do not start their checks over on every pass of
// theirs (their passes would multiply). A loop that ends by its own rule never comes back
// to a state, so nothing changes for a script that ends without the guard. The ended states
// are kept as hashes: a collision can only end a loop in a script the guard has already had
// to stop once.
class EndlessLoopGuard {
public:
    // True when the endless loop at Line must end in State instead of going back.
    bool MustEnd(int32_t line, const ScriptState& state)
    {
        const uint64_t h = HashOf(line, state);
        if (ended_.contains(h)) return true;
        if (!watches_[line].Repeats(state)) return false;
        ended_.insert(h);
        watches_.clear();  // the loops go on differently now: their earlier states tell nothing
        return true;
    }

private:
    std::map<int32_t, RepeatWatch> watches_;  // by script line
    std::unordered_set<uint64_t> ended_;
};

class Interpreter {
public:
    Interpreter(TStream& in, TMemoryStream& out, const TStringList& script) : in_(in), out_(out), script_(script)
    {
        ResetTable();
        labels_.fill(-1);
        FindLoopBounds();
    }

    void Run()
    {
        const int32_t count = script_.Count();
        while (line_ < count) {
            const int32_t here = line_++;
            Execute(here, PrepareLine(script_.Strings(here)));
        }
        out_.SetPosition(0);
    }

private:
    int64_t Size() { return in_.Size(); }
    int64_t Pos() { return in_.Position(); }
    // The last byte's position, 0 for an empty input.
    int64_t LastPos() { return std::max<int64_t>(Size() - 1, 0); }

    // The largest count of a counted loop per counter: above it no loop tells two values apart.
    void FindLoopBounds()
    {
        for (int32_t i = 0; i < script_.Count(); ++i) {
            const std::string line = PrepareLine(script_.Strings(i));
            const size_t blank = line.find(' ');
            if (blank == std::string::npos || LowerCase(line.substr(0, blank)) != "loop") continue;
            const std::string args = line.substr(blank + 1);
            int32_t argPos = 1;
            const int32_t k = ScanDecimal(args, argPos), n = ScanDecimal(args, argPos);
            if (InRange(k, 0, 9))
                countBound_[static_cast<size_t>(k)] = std::max(countBound_[static_cast<size_t>(k)], n);
        }
    }

    ScriptState Snapshot()
    {
        ScriptState s;
        s.pos = Pos();
        s.marks = ScriptMarks();
        s.labels = labels_;
        for (size_t k = 0; k < counters_.size(); ++k)
            s.counters[k] = std::min(counters_[k], countBound_[k]);
        s.table = table_;
        s.found = found_;
        return s;
    }

    void ResetTable()
    {
        for (int i = 0; i < 256; ++i)
            table_[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    }

    void Execute(int32_t here, const std::string& line)
    {
        const size_t blank = line.find(' ');
        const Command cmd = LookUp(LowerCase(line.substr(0, blank)));
        // Arguments begin right after the keyword and its one blank.
        const std::string args = blank == std::string::npos ? std::string() : line.substr(blank + 1);
        int32_t argPos = 1;
        auto num = [&] { return ScanDecimal(args, argPos); };
        auto text = [&] { return args.substr(0, kMaxTextArg); };

        switch (cmd) {
        case cmIncPos: {
            const int64_t p = std::clamp<int64_t>(Pos() + num(), 0, LastPos());
            in_.SetPosition(p);
            break;
        }
        case cmResetPos:
            in_.SetPosition(0);
            break;
        case cmEndPos:
            in_.SetPosition(LastPos());
            break;
        case cmFind:
            found_ = Find(LowerCase(text()), -1);
            break;
        case cmFindWithin: {
            const int32_t n = num();
            found_ =
                Find(LowerCase(StripLTBlanks(args.substr(static_cast<size_t>(argPos - 1)).substr(0, kMaxTextArg))), n);
            break;
        }
        case cmSetMark: {
            const int32_t k = num();
            if (InRange(k, 0, 9))
                ScriptMarks()[static_cast<size_t>(k)] = static_cast<int32_t>(std::min<int64_t>(Pos(), INT32_MAX));
            break;
        }
        case cmMoveTo: {
            const int32_t k = num();
            if (InRange(k, 0, 9)) in_.SetPosition(ScriptMarks()[static_cast<size_t>(k)]);
            break;
        }
        case cmCopyRel: {
            const int64_t n = std::min<int64_t>(num(), Size() - Pos() - 1);
            Copy(n);
            break;
        }
        case cmCopyAbs: {
            const int32_t k1 = num(), k2 = num();
            if (!InRange(k1, 0, 9) || !InRange(k2, 0, 9)) break;
            const int64_t m1 = ScriptMarks()[static_cast<size_t>(k1)];
            const int64_t m2 = ScriptMarks()[static_cast<size_t>(k2)];
            in_.SetPosition(m1);
            Copy(m2 - m1 + 1);
            in_.SetPosition(m2);
            break;
        }
        case cmInsert:
            if (!args.empty()) out_.WriteBuffer(args.data(), static_cast<int64_t>(args.size()));
            break;
        case cmInsertByte: {
            const int32_t b = num();
            if (InRange(b, 0, 255)) {
                const uint8_t byte = static_cast<uint8_t>(b);
                out_.WriteBuffer(&byte, 1);
            }
            break;
        }
        case cmDelLast: {
            const int64_t p = out_.Position();
            out_.SetSize(p - std::clamp<int64_t>(num(), 0, p));
            break;
        }
        case cmMakeUpper:
            ResetTable();
            for (int c = 'a'; c <= 'z'; ++c)
                table_[static_cast<size_t>(c)] = static_cast<uint8_t>(c - 'a' + 'A');
            break;
        case cmMakeLower:
            ResetTable();
            for (int c = 'A'; c <= 'Z'; ++c)
                table_[static_cast<size_t>(c)] = static_cast<uint8_t>(c - 'A' + 'a');
            break;
        case cmNoConversion:
            ResetTable();
            break;
        case cmConvertByte: {
            const int32_t a = num(), b = num();
            if (InRange(a, 0, 255) && InRange(b, 0, 255)) table_[static_cast<size_t>(a)] = static_cast<uint8_t>(b);
            break;
        }
        case cmLoadConvTab:
            LoadConvTab(text());
            break;
        case cmLabel: {
            const int32_t k = num();
            if (InRange(k, 0, 9)) labels_[static_cast<size_t>(k)] = here;
            break;
        }
        case cmLoop: {
            const int32_t k = num(), n = num();
            if (!InRange(k, 0, 9)) break;
            const size_t ix = static_cast<size_t>(k);
            if (counters_[ix] < INT32_MAX) ++counters_[ix];  // no count is larger
            const int32_t c = counters_[ix];
            bool back = (n == 0 || n > c) && Pos() + 1 < Size();
            // An endless loop runs until the input reaches its last byte, or until the guard
            // finds it going round for ever.
            if (n == 0 && back && endlessGuard_.MustEnd(here, Snapshot())) back = false;
            if (back) line_ = labels_[ix] + 1;  // an undefined label gives line 0
            break;
        }
        case cmIfFound:
            if (!found_) SkipBlock();
            break;
        case cmIfNotFound:
            if (found_) SkipBlock();
            break;
        case cmComment:
        case cmNone:
            break;
        }
    }

    // Reads byte by byte for the (lower-cased) text; finds every occurrence, also one whose
    // beginning repeats inside it. Limit < 0: no limit; else the match must end within Limit
    // bytes. Not found: the input goes back to where the search began.
    bool Find(const std::string& pattern, int32_t limit)
    {
        const int64_t start = Pos();
        if (pattern.empty()) return false;
        std::vector<size_t> fail(pattern.size(), 0);  // longest proper border of each prefix
        for (size_t i = 1, k = 0; i < pattern.size(); ++i) {
            while (k > 0 && pattern[i] != pattern[k])
                k = fail[k - 1];
            if (pattern[i] == pattern[k]) ++k;
            fail[i] = k;
        }
        size_t matched = 0;
        int64_t read = 0;
        uint8_t b = 0;
        while ((limit < 0 || read < limit) && in_.Read(&b, 1) == 1) {
            ++read;
            const char c = LowerCaseChar(static_cast<char>(b));
            while (matched > 0 && c != pattern[matched])
                matched = fail[matched - 1];
            if (c == pattern[matched] && ++matched == pattern.size()) return true;
        }
        in_.SetPosition(start);
        return false;
    }

    // Copies n bytes through the table in chunks; stops at the input's end.
    void Copy(int64_t n)
    {
        std::array<uint8_t, kCopyChunk> chunk;
        while (n > 0) {
            const int64_t got = in_.Read(chunk.data(), std::min<int64_t>(n, kCopyChunk));
            if (got <= 0) break;
            for (int64_t i = 0; i < got; ++i)
                chunk[static_cast<size_t>(i)] = table_[chunk[static_cast<size_t>(i)]];
            out_.WriteBuffer(chunk.data(), got);
            n -= got;
        }
    }

    // Sixteen hexadecimal entries per line from entry 0 on; a file that cannot be opened is
    // ignored, read errors of an opened file raise.
    void LoadConvTab(const std::string& fileName)
    {
        TextFile f;
        f.Assign(fileName);
        f.SetIOCheck(false);
        f.Reset();
        if (f.IOResult() != 0) return;
        f.SetIOCheck(true);
        size_t entry = 0;
        while (entry < table_.size() && !f.Eof()) {
            const std::string line = f.ReadLn();
            int32_t pos = 1;
            for (int i = 0; i < 16 && entry < table_.size(); ++i)
                table_[entry++] = static_cast<uint8_t>(ScanHex(line, pos));
        }
        f.Close();
    }

    // Skips to the line after the matching "endif" (or to the end of the script).
    void SkipBlock()
    {
        int depth = 1;
        while (line_ < script_.Count()) {
            const std::string l = LowerCase(StripLTBlanks(script_.Strings(line_++)));
            if (l.find("endif") != std::string::npos && --depth == 0) return;
            if (l.find("iffound") != std::string::npos || l.find("ifnotfound") != std::string::npos) ++depth;
        }
    }

    TStream& in_;
    TMemoryStream& out_;
    const TStringList& script_;
    std::array<uint8_t, 256> table_{};
    std::array<int32_t, 10> labels_{};
    std::array<int32_t, 10> counters_{};
    std::array<int32_t, 10> countBound_{};
    EndlessLoopGuard endlessGuard_;
    bool found_ = false;
    int32_t line_ = 0;
};

}  // namespace

void ExtractFromStream(TStream& Input, TMemoryStream& Output, const TStringList& Script)
{
    Interpreter(Input, Output, Script).Run();
}

}  // namespace orv
