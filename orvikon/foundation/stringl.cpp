/*
 * Byte-string helpers: searching, trimming, padding, replacing, code-page mapping, duration
 * formatting, line reading, a byte scrambler and UU line coding. Functions that return text build
 * a new string and leave their input as it was; searches report 1-based positions with 0 for no
 * hit. ReadLnString carries its place between calls in the caller's Pos. The scrambler alone keeps
 * state here: InitScramble fills two tables that Scramble and DeScramble read, so both must run
 * under the same seed to undo each other. StringlStartup builds the first pair of tables.
 */
#include "orvikon/foundation/stringl.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "orvikon/rtl/random.h"
#include "orvikon/rtl/stringlist.h"

namespace orv {

namespace {

constexpr char kBlank = ' ';
constexpr size_t kShortStringMax = 255;

std::string LowerAscii(std::string_view S)
{
    return LowerCase(S);
}

// Code page 850 <-> Windows-1252 for the bytes 128..255 (below, both are ASCII), with the
// best fits named in the header (tables made with Python's codecs and unicodedata).
constexpr std::array<uint8_t, 128> kAnsiToOemHigh = {
    0x45, 0x3F, 0x2C, 0x9F, 0x22, 0x2E, 0x2B, 0x2B, 0x5E, 0x25, 0x53, 0x3C, 0x4F, 0x3F, 0x5A, 0x3F, 0x3F, 0x27, 0x27,
    0x22, 0x22, 0x2A, 0x2D, 0x2D, 0x7E, 0x54, 0x73, 0x3E, 0x6F, 0x3F, 0x7A, 0x59, 0xFF, 0xAD, 0xBD, 0x9C, 0xCF, 0xBE,
    0xDD, 0xF5, 0xF9, 0xB8, 0xA6, 0xAE, 0xAA, 0xF0, 0xA9, 0xEE, 0xF8, 0xF1, 0xFD, 0xFC, 0xEF, 0xE6, 0xF4, 0xFA, 0xF7,
    0xFB, 0xA7, 0xAF, 0xAC, 0xAB, 0xF3, 0xA8, 0xB7, 0xB5, 0xB6, 0xC7, 0x8E, 0x8F, 0x92, 0x80, 0xD4, 0x90, 0xD2, 0xD3,
    0xDE, 0xD6, 0xD7, 0xD8, 0xD1, 0xA5, 0xE3, 0xE0, 0xE2, 0xE5, 0x99, 0x9E, 0x9D, 0xEB, 0xE9, 0xEA, 0x9A, 0xED, 0xE8,
    0xE1, 0x85, 0xA0, 0x83, 0xC6, 0x84, 0x86, 0x91, 0x87, 0x8A, 0x82, 0x88, 0x89, 0x8D, 0xA1, 0x8C, 0x8B, 0xD0, 0xA4,
    0x95, 0xA2, 0x93, 0xE4, 0x94, 0xF6, 0x9B, 0x97, 0xA3, 0x96, 0x81, 0xEC, 0xE7, 0x98,
};
// As in the table above, entry 0 belongs to byte 128. Several entries share one target, so a text
// mapped there and back need not return unchanged.
constexpr std::array<uint8_t, 128> kOemToAnsiHigh = {
    0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xE0, 0xE5, 0xE7, 0xEA, 0xEB, 0xE8, 0xEF, 0xEE, 0xEC, 0xC4, 0xC5, 0xC9, 0xE6, 0xC6,
    0xF4, 0xF6, 0xF2, 0xFB, 0xF9, 0xFF, 0xD6, 0xDC, 0xF8, 0xA3, 0xD8, 0xD7, 0x83, 0xE1, 0xED, 0xF3, 0xFA, 0xF1, 0xD1,
    0xAA, 0xBA, 0xBF, 0xAE, 0xAC, 0xBD, 0xBC, 0xA1, 0xAB, 0xBB, 0x23, 0x23, 0x23, 0x7C, 0x2B, 0xC1, 0xC2, 0xC0, 0xA9,
    0x2B, 0x7C, 0x2B, 0x2B, 0xA2, 0xA5, 0x2B, 0x2B, 0x2B, 0x2B, 0x2B, 0x2D, 0x2B, 0xE3, 0xC3, 0x2B, 0x2B, 0x2B, 0x2B,
    0x2B, 0x2D, 0x2B, 0xA4, 0xF0, 0xD0, 0xCA, 0xCB, 0xC8, 0x69, 0xCD, 0xCE, 0xCF, 0x2B, 0x2B, 0x23, 0x23, 0xA6, 0xCC,
    0x23, 0xD3, 0xDF, 0xD4, 0xD2, 0xF5, 0xD5, 0xB5, 0xFE, 0xDE, 0xDA, 0xDB, 0xD9, 0xFD, 0xDD, 0xAF, 0xB4, 0xAD, 0xB1,
    0x5F, 0xBE, 0xB6, 0xA7, 0xF7, 0xB8, 0xB0, 0xA8, 0xB7, 0xB9, 0xB3, 0xB2, 0x23, 0xA0,
};

// Keeps at most the first 255 bytes. Each byte maps to exactly one byte, so the length does not
// change after that cut.
std::string MapHighBytes(std::string_view S, const std::array<uint8_t, 128>& High)
{
    std::string r(S.substr(0, kShortStringMax));
    for (char& c : r)
        if (const auto b = static_cast<uint8_t>(c); b >= 128) c = static_cast<char>(High[b - 128u]);
    return r;
}

// Being constexpr, it lets the scrambler tables be filled before any dynamic initialization, so an
// early Scramble returns its text unchanged.
constexpr std::array<uint8_t, 256> IdentityTable()
{
    std::array<uint8_t, 256> t{};
    for (int i = 0; i < 256; ++i)
        t[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    return t;
}

// The scrambler's tables; identity until the start-up builds them.
std::array<uint8_t, 256> gScrambleForward = IdentityTable();
std::array<uint8_t, 256> gScrambleInverse = IdentityTable();

// Two is a minimum width, not a limit: 7 gives "07" and 123 stays "123", which long durations in
// TimeString rely on.
std::string TwoDigits(int64_t V)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld", static_cast<long long>(V));
    return buf;
}

std::string BlankFilled(int64_t V)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%2lld", static_cast<long long>(V));
    return buf;
}

}  // namespace

// Hits are counted without overlap: "aa" in "aaaa" with N = 2 gives 3, not 2, because the search
// resumes behind the first hit. The result counts from the start of S, not from StartPos.
int32_t NumberedPos(std::string_view SubStr, std::string_view S, int32_t StartPos, int32_t N, bool IgnoreCase)
{
    if (N < 1 || SubStr.empty()) return 0;
    auto same = [IgnoreCase](char a, char b) { return IgnoreCase ? LowerCaseChar(a) == LowerCaseChar(b) : a == b; };
    // A StartPos below 1 means 1, and one beyond the text is held at its end, where nothing is
    // found and the result is 0.
    auto from = S.begin() + std::min<size_t>(static_cast<size_t>(std::max(StartPos, 1) - 1), S.size());
    for (int32_t found = 0;;) {
        const auto at = std::search(from, S.end(), SubStr.begin(), SubStr.end(), same);
        if (at == S.end()) return 0;
        if (++found == N) return static_cast<int32_t>(at - S.begin() + 1);
        from = at + static_cast<std::ptrdiff_t>(SubStr.size());
    }
}

// Only the blank character is stripped, not tabs. A text of blanks alone becomes empty, unlike in
// StripTrailingBlanks and StripLeadingBlanks, which leave one blank.
std::string StripLTBlanks(std::string_view S)
{
    const size_t first = S.find_first_not_of(kBlank);
    if (first == std::string_view::npos) return {};
    const size_t last = S.find_last_not_of(kBlank);
    return std::string(S.substr(first, last - first + 1));
}

// The comparison is exact, case included, and the first of several equal entries wins.
int32_t StringIx(std::string_view S, std::span<const std::string> List)
{
    for (size_t i = 0; i < List.size(); ++i)
        if (List[i] == S) return static_cast<int32_t>(i + 1);
    return 0;
}

std::string BoolToStr(bool B, int32_t Mode)
{
    struct Pair {
        const char* t;
        const char* f;
    };
    constexpr Pair kStyles[] = {
        {"TRUE", "FALSE"},
        {"T", "F"},
        {".T.", ".F."},
        {"1", "0"},
        {"-1", "0"},
        {"FF", "00"},
    };
    // A Mode outside 0..5 falls back to TRUE/FALSE. The bound 5 must follow the table if a style
    // is added.
    const Pair& p = Mode >= 0 && Mode <= 5 ? kStyles[Mode] : kStyles[0];
    return B ? p.t : p.f;
}

// Always returns exactly Width bytes, cut or filled with blanks on the right.
std::string LeftString(std::string_view S, uint8_t Width)
{
    std::string r(S.substr(0, Width));
    r.resize(Width, kBlank);
    return r;
}

std::string ReplaceCharInString(std::string_view S, char OldChar, char NewChar)
{
    std::string r(S);
    for (char& c : r)
        if (c == OldChar) c = NewChar;
    return r;
}

std::string ReplaceStringInString(std::string_view S, std::string_view OldStr, std::string_view NewStr, bool IgnoreCase)
{
    // An empty OldStr would match at every position without moving on, so the loop below would
    // never end.
    if (OldStr.empty()) return std::string(S);
    std::string lowered, oldLowered;
    std::string_view hay = S, needle = OldStr;
    // The search runs on lowered copies while the pieces are cut from S, so unmatched text keeps
    // its case. This depends on lowering keeping every byte's position.
    if (IgnoreCase) {
        lowered = LowerAscii(S);
        oldLowered = LowerAscii(OldStr);
        hay = lowered;
        needle = oldLowered;
    }
    std::string r;
    r.reserve(S.size());
    size_t from = 0;
    for (;;) {
        const size_t at = hay.find(needle, from);
        if (at == std::string_view::npos) break;
        r.append(S.substr(from, at - from));
        r.append(NewStr);
        // The search goes on behind the replaced part and never looks into NewStr, so replacing
        // "a" by "aa" ends.
        from = at + needle.size();
    }
    r.append(S.substr(from));
    return r;
}

bool IsDigit(char C)
{
    return C >= '0' && C <= '9';
}

bool IsLetter(char C)
{
    return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z');
}

bool IsDigitLetter(char C)
{
    return IsLetter(C) || IsDigit(C);
}

bool IsHexChar(char C)
{
    return IsDigit(C) || (C >= 'a' && C <= 'f') || (C >= 'A' && C <= 'F');
}

// The first byte is never removed, so "   " becomes " " while an empty text stays empty.
std::string StripTrailingBlanks(std::string_view S)
{
    size_t n = S.size();
    while (n > 1 && S[n - 1] == kBlank)
        --n;
    return std::string(S.substr(0, n));
}

std::string StripLeadingBlanks(std::string_view S)
{
    size_t i = 0;
    // Written as i + 1 < size because size - 1 would wrap around for an empty text. The last byte
    // always stays.
    while (i + 1 < S.size() && S[i] == kBlank)
        ++i;
    return std::string(S.substr(i));
}

int32_t CountCharInString(char C, std::string_view S, bool CaseSensitive)
{
    if (!CaseSensitive) C = UpperCaseChar(C);
    int32_t n = 0;
    for (char c : S)
        if ((CaseSensitive ? c : UpperCaseChar(c)) == C) ++n;
    return n;
}

std::string RemoveControlChars(std::string_view S)
{
    std::string r;
    r.reserve(S.size());
    // The cast matters: where char is signed, bytes from 128 up would compare as negative and be
    // dropped as well.
    for (char c : S)
        if (static_cast<uint8_t>(c) >= 32) r.push_back(c);
    return r;
}

// Scans from the left without overlap and remembers the last hit, so "aa" in "aaa" gives 1.
int32_t PosLast(std::string_view SubStr, std::string_view S)
{
    if (SubStr.empty()) return 0;
    size_t last = std::string_view::npos;
    for (size_t at = S.find(SubStr); at != std::string_view::npos; at = S.find(SubStr, at + SubStr.size()))
        last = at;
    return last == std::string_view::npos ? 0 : static_cast<int32_t>(last + 1);
}

std::string EnsureTrailingBkSlash(std::string_view S)
{
    return EnsureTrailingChar('\\', S);
}

// An empty text stays empty, so an empty path does not turn into a lone backslash.
std::string EnsureTrailingChar(char C, std::string_view S)
{
    std::string r(S);
    if (!r.empty() && r.back() != C) r.push_back(C);
    return r;
}

// N is held within 1..255, so zero or a negative count still yields one character.
std::string MultiChar(char C, int32_t N)
{
    return std::string(static_cast<size_t>(std::clamp<int32_t>(N, 1, 255)), C);
}

std::string CenterString(std::string_view S, uint8_t Width)
{
    if (S.size() >= Width) return std::string(S.substr(0, Width));
    // With an odd remainder the extra blank goes to the right: "ab" in width 5 has one blank
    // before and two after.
    const size_t left = (Width - S.size()) / 2;
    std::string r(left, kBlank);
    r.append(S);
    r.resize(Width, kBlank);
    return r;
}

std::string RightString(std::string_view S, uint8_t Width)
{
    // A text that is too long loses its end, not its beginning: "abcdef" in width 4 gives "abcd".
    if (S.size() >= Width) return std::string(S.substr(0, Width));
    std::string r(Width - S.size(), kBlank);
    r.append(S);
    return r;
}

std::string RemoveCharInString(std::string_view S, char C)
{
    std::string r;
    r.reserve(S.size());
    for (char c : S)
        if (c != C) r.push_back(c);
    return r;
}

std::string AbbrevString(std::string_view S, int32_t MaxLength)
{
    // Compared as signed 64-bit numbers; converted to size_t, a negative MaxLength would look huge
    // and return the whole text.
    if (static_cast<int64_t>(MaxLength) >= static_cast<int64_t>(S.size())) return std::string(S);
    if (MaxLength < 3) return "..";
    // The two dots count towards the length: "abcdef" with MaxLength 5 gives "abc..".
    return std::string(S.substr(0, static_cast<size_t>(MaxLength - 2))) + "..";
}

bool TestAllChar(std::string_view S, char C)
{
    return !S.empty() && S.find_first_not_of(C) == std::string_view::npos;
}

std::string WinAnsiString(std::string_view S)
{
    return MapHighBytes(S, kOemToAnsiHigh);
}

std::string OEMString(std::string_view S)
{
    return MapHighBytes(S, kAnsiToOemHigh);
}

// Only ASCII letters and digits survive; every other byte, accented letters included, becomes one
// underscore, so the length stays the same.
std::string ReduceStringToAZ09(std::string_view S)
{
    std::string r(S);
    for (char& c : r)
        if (!IsDigitLetter(c)) c = '_';
    return r;
}

std::string TimeString(double Seconds, uint8_t Mode)
{
    // Hours are 32-bit (not wrapped at 65536); longer durations are held at the largest.
    constexpr long double kMaxSeconds = 2147483647.0L * 3600.0L + 3599.99L;
    long double sec = Seconds;
    if (!(sec > 0))  // negative and NaN
        sec = 0;
    // Also bounds infinity, so the conversions to int64_t below stay defined.
    sec = std::min(sec, kMaxSeconds);
    // Each unit is cut off, not rounded, so no carry can arise: 3723.5 gives 1, 2, 3 and 50
    // hundredths, in mode 0 "01:02:03.50".
    const auto h = static_cast<int64_t>(std::trunc(sec / 3600));
    const auto m = static_cast<int64_t>(std::trunc((sec - h * 3600.0L) / 60));
    const auto s = static_cast<int64_t>(std::trunc(sec - h * 3600.0L - m * 60.0L));
    const auto c = static_cast<int64_t>(std::trunc((sec - std::trunc(sec)) * 100));
    switch (Mode) {
    case 0:
        return TwoDigits(h) + ":" + TwoDigits(m) + ":" + TwoDigits(s) + "." + TwoDigits(c);
    case 1:
        return TwoDigits(h) + ":" + TwoDigits(m) + ":" + TwoDigits(s);
    case 2:
        return BlankFilled(h) + "h" + TwoDigits(m);
    case 3:
        return BlankFilled(h) + "h" + TwoDigits(m) + "'" + TwoDigits(s) + "\"";
    case 4:
        return TwoDigits(h) + ":" + TwoDigits(m);
    case 5: {
        // Hour 0 shows as 12a, hour 12 as 12p and hour 13 as 1p.
        const int64_t h12 = h == 0 ? 12 : h > 12 ? h - 12 : h;
        return BlankFilled(h12) + ":" + TwoDigits(m) + (h < 12 ? "a" : "p");
    }
    default:
        return {};
    }
}

std::string ExpandDiphtongs(std::string_view S)
{
    std::string r;
    r.reserve(S.size() + 8);
    for (size_t i = 0; i < S.size(); ++i) {
        const auto c = static_cast<uint8_t>(S[i]);
        // Decides the case of the second letter: a capital umlaut before a small ASCII letter
        // gives "Oe", otherwise, also at the end of the text, "OE".
        const bool lowerNext = i + 1 < S.size() && S[i + 1] >= 'a' && S[i + 1] <= 'z';
        switch (c) {
        case 228:
            r += "ae";
            break;
        case 246:
            r += "oe";
            break;
        case 252:
            r += "ue";
            break;
        case 223:
            r += "ss";
            break;
        case 181:
            r += 'u';
            break;
        case 196:
            r += lowerNext ? "Ae" : "AE";
            break;
        case 214:
            r += lowerNext ? "Oe" : "OE";
            break;
        case 220:
            r += lowerNext ? "Ue" : "UE";
            break;
        default:
            r += static_cast<char>(c);
        }
    }
    return r;
}

// Pos is 1-based and is left behind the line end, ready for the next call. With "a", CR, LF, "b"
// in mode 4 the first call returns "a" and sets Pos to 4; the second returns "b" with EndOfString
// set. A text that closes with a line end gives one more, empty line before EndOfString is
// reported.
std::string ReadLnString(std::string_view S, int32_t& Pos, bool& EndOfString, int32_t Mode)
{
    std::string line;
    EndOfString = false;
    if (Pos < 1) Pos = 1;
    uint8_t prev = 0;
    for (;;) {
        if (static_cast<size_t>(Pos) > S.size()) {
            EndOfString = true;
            return line;
        }
        const auto c = static_cast<uint8_t>(S[static_cast<size_t>(Pos - 1)]);
        ++Pos;
        if (c >= 32) {
            line.push_back(static_cast<char>(c));
        } else {
            // Modes 3 and 4 need both characters in order, LF CR and CR LF. Control characters
            // that do not end the line, tabs included, are dropped. In mode 2 a CR LF pair ends
            // two lines, the second one empty. With any other Mode nothing ends a line and the
            // rest comes back whole.
            const bool ends = (Mode == 0 && c == '\n') || (Mode == 1 && c == '\r') ||
                              (Mode == 2 && (c == '\r' || c == '\n')) || (Mode == 3 && c == '\r' && prev == '\n') ||
                              (Mode == 4 && c == '\n' && prev == '\r');
            if (ends) return line;
        }
        prev = c;
    }
}

// ---- Scrambler and UU line coding --------------------------------------------------------

void InitScramble(int32_t Seed)
{
    // This reseeds the shared generator, so later Random calls elsewhere continue from this
    // sequence.
    RandSeed = Seed;
    gScrambleForward.fill(0);
    gScrambleInverse.fill(0);
    // Builds a random permutation of 1..255 by drawing until an unused value turns up. A zero in
    // the inverse table marks a value as free, which works because k starts at 1. Byte 0 is left
    // out and maps to itself in both tables.
    for (int k = 1; k < 256;) {
        const int v = Random(255) + 1;
        if (gScrambleInverse[static_cast<size_t>(v)] == 0) {
            gScrambleForward[static_cast<size_t>(k)] = static_cast<uint8_t>(v);
            gScrambleInverse[static_cast<size_t>(v)] = static_cast<uint8_t>(k);
            ++k;
        }
    }
}

std::string Scramble(std::string_view S)
{
    std::string r(S);
    for (char& c : r)
        c = static_cast<char>(gScrambleForward[static_cast<uint8_t>(c)]);
    return r;
}

std::string DeScramble(std::string_view S)
{
    std::string r(S);
    for (char& c : r)
        c = static_cast<char>(gScrambleInverse[static_cast<uint8_t>(c)]);
    return r;
}

// The first character holds the byte count plus 32, then each 6 bits give one character, high bits
// first: "Cat" becomes "#0V%T". Texts of 96 bytes or more give an empty result, as the count would
// leave the 7-bit range.
std::string UUEncodeStr(std::string_view S)
{
    if (S.size() >= 96) return {};
    auto code = [](uint32_t group) { return static_cast<char>(group == 0 ? '`' : group + 32); };
    std::string r(1, static_cast<char>(S.size() + 32));
    uint32_t acc = 0;
    int bits = 0;
    for (char ch : S) {
        acc = (acc << 8) | static_cast<uint8_t>(ch);
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            r.push_back(code((acc >> bits) & 0x3F));
        }
        // Keeps just the bits not yet written, at most four, for the next byte.
        acc &= (1u << bits) - 1;
    }
    // The last group is filled with zero bits on the right, without padding to four characters:
    // "A" gives "!00".
    if (bits > 0) r.push_back(code((acc << (6 - bits)) & 0x3F));
    return r;
}

std::string UUDecodeStr(std::string_view S)
{
    if (S.size() <= 1 || static_cast<uint8_t>(S[0]) < 32) return {};
    // The announced count ends the decoding, so fill bits and surplus characters yield no bytes.
    // If the line is too short for it, the result is simply shorter.
    const size_t n = static_cast<uint8_t>(S[0]) - 32u;
    std::string r;
    r.reserve(n);
    uint32_t acc = 0;
    int bits = 0;
    for (size_t i = 1; i < S.size() && r.size() < n; ++i) {
        // '`' stands for a blank; any other byte is taken to its low 6 bits.
        const uint8_t ch = S[i] == '`' ? ' ' : static_cast<uint8_t>(S[i]);
        acc = (acc << 6) | ((ch - 32u) & 0x3F);
        bits += 6;
        // Six bits are added at a time, so at most one byte is ready per character: for "!00" the
        // second character brings 12 bits, 8 give "A" and 4 remain.
        if (bits >= 8) {
            bits -= 8;
            r.push_back(static_cast<char>((acc >> bits) & 0xFF));
            acc &= (1u << bits) - 1;
        }
    }
    return r;
}

// Until this has run, Scramble and DeScramble change nothing. Running it again puts back the
// start-up tables in place of those from another seed.
void StringlStartup()
{
    InitScramble(kStartupScrambleSeed);
}

}  // namespace orv
