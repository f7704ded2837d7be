#include "orvikon/foundation/streams.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <typeinfo>
#include <vector>

#include "orvikon/foundation/stringl.h"
#include "orvikon/foundation/univconst.h"
#include "orvikon/rtl/stream.h"
#include "orvikon/rtl/stringlist.h"
#include "orvikon/rtl/system.h"
#include "orvikon/rtl/textfile.h"

namespace orv {

namespace {

static_assert(std::numeric_limits<long double>::digits == 64,
              "the stream form of extended values needs the x87 80-bit format");

// The input of the tag reader as windows of bytes: a file stream's buffer, a memory
// stream's bytes behind its position, a text file's buffer, or for any other stream one byte
// at a time read through Read with a count of 1. The readers consume at least one byte of
// every window they ask for, so no byte read from a plain stream is left held when they return.
class StreamBytes {
public:
    // A memory stream is told by its exact type first: the XML readers make one StreamBytes
    // per element, and two failing casts per element showed in their profile.
    explicit StreamBytes(TStream& S)
        : stream_(S), memory_(typeid(S) == typeid(TMemoryStream) ? static_cast<TMemoryStream*>(&S) : nullptr),
          file_(memory_ ? nullptr : dynamic_cast<TFileStream*>(&S))
    {
        if (!memory_ && !file_) memory_ = dynamic_cast<TMemoryStream*>(&S);
    }
    bool Get(uint8_t& B)
    {
        if (file_) return file_->ReadByte(B);
        if (memory_) return memory_->ReadByte(B);
        return stream_.Read(&B, 1) == 1;
    }
    std::span<const uint8_t> Window()
    {
        if (file_) return file_->ReadAhead();
        if (memory_) return memory_->ReadAhead();
        if (!held_) held_ = stream_.Read(&byte_, 1) == 1;
        return held_ ? std::span<const uint8_t>(&byte_, 1) : std::span<const uint8_t>();
    }
    void Consume(size_t N)
    {
        if (file_)
            file_->Consume(static_cast<int64_t>(N));
        else if (memory_)
            memory_->Consume(static_cast<int64_t>(N));
        else if (N > 0)
            held_ = false;
    }

private:
    TStream& stream_;
    TMemoryStream* memory_;
    TFileStream* file_;
    uint8_t byte_ = 0;
    bool held_ = false;
};

class FileChars {
public:
    explicit FileChars(TextFile& F) : file_(F) {}
    std::span<const uint8_t> Window() { return file_.ReadAhead(); }
    void Consume(size_t N) { file_.Consume(N); }

private:
    TextFile& file_;
};

// The parts joined into one text.
std::string Concat(std::initializer_list<std::string_view> Parts)
{
    size_t n = 0;
    for (auto p : Parts)
        n += p.size();
    std::string r;
    r.reserve(n);
    for (auto p : Parts)
        r.append(p);
    return r;
}

// True when Text equals Lower, ASCII case ignored in Text (Lower already lower-case).
bool EqualsLower(std::string_view Text, std::string_view Lower)
{
    if (Text.size() != Lower.size()) return false;
    for (size_t i = 0; i < Lower.size(); ++i)
        if (LowerCaseChar(Text[i]) != Lower[i]) return false;
    return true;
}

// True when Text ends with Tail, ASCII case ignored (Tail already lower-case).
bool EndsWithLower(std::string_view Text, std::string_view Tail)
{
    return !Tail.empty() && Text.size() >= Tail.size() && EqualsLower(Text.substr(Text.size() - Tail.size()), Tail);
}

// True when Text ends with the end tag "</Name>", ASCII case ignored in both.
bool EndsWithEndTag(std::string_view Text, std::string_view Name)
{
    if (Text.size() < Name.size() + 3 || Text.back() != '>') return false;
    const size_t at = Text.size() - Name.size() - 3;
    if (Text[at] != '<' || Text[at + 1] != '/') return false;
    for (size_t i = 0; i < Name.size(); ++i)
        if (LowerCaseChar(Text[at + 2 + i]) != LowerCaseChar(Name[i])) return false;
    return true;
}

// ---- The tag reader ----

// Views into the text of a tag: the name as written and the attributes without the blanks
// around them.
struct ParsedTag {
    std::string_view name;
    std::string_view attributes;
    bool hasContent = false;
};

// Skips to the next '<' and collects the tag text behind it up to and including its '>'
// (a '>' inside a quoted attribute value does not end it). False when no '<' is left.
template <class Source>
bool ReadTagText(Source& In, std::string& Tag)
{
    Tag.clear();
    for (;;) {
        const std::span<const uint8_t> w = In.Window();
        if (w.empty()) return false;
        const void* lt = std::memchr(w.data(), '<', w.size());
        if (lt) {
            In.Consume(static_cast<size_t>(static_cast<const uint8_t*>(lt) - w.data()) + 1);
            break;
        }
        In.Consume(w.size());
    }
    // From '>' to '>': the quotes between them say whether it closes the tag.
    bool quoted = false;
    for (;;) {
        const std::span<const uint8_t> w = In.Window();
        if (w.empty()) return true;
        size_t i = 0;
        bool closed = false;
        while (i < w.size() && !closed) {
            const void* gt = std::memchr(w.data() + i, '>', w.size() - i);
            const size_t end = gt ? static_cast<size_t>(static_cast<const uint8_t*>(gt) - w.data()) : w.size();
            quoted ^= std::count(w.data() + i, w.data() + end, uint8_t{'"'}) % 2 != 0;
            closed = gt && !quoted;
            i = gt ? end + 1 : end;
        }
        Tag.append(reinterpret_cast<const char*>(w.data()), i);
        In.Consume(i);
        if (closed) return true;
    }
}

ParsedTag ParseTag(std::string_view Tag)
{
    ParsedTag t;
    const bool empty = Tag.size() >= 2 && Tag.substr(Tag.size() - 2) == "/>";
    std::string_view body = Tag;
    if (empty)
        body.remove_suffix(2);
    else if (!body.empty() && body.back() == '>')
        body.remove_suffix(1);
    const size_t blank = body.find(' ');
    t.name = body.substr(0, blank);
    if (blank != std::string_view::npos) {
        const std::string_view rest = body.substr(blank + 1);
        const size_t first = rest.find_first_not_of(' ');
        if (first != std::string_view::npos) t.attributes = rest.substr(first, rest.find_last_not_of(' ') - first + 1);
    }
    // End tags, declarations and comments have no end tag of their own to look for.
    t.hasContent = !empty && !t.name.empty() && t.name[0] != '/' && t.name[0] != '?' && t.name[0] != '!';
    return t;
}

// Reads the content up to the first end tag of Name (ASCII case ignored); false when the
// input ended first. Only the end of the text can newly match after each '>', so that is
// all that is compared. The raw text is gathered in Content, whose buffer a caller reading
// many elements keeps.
template <class Source>
bool ReadContent(Source& In, std::string_view Name, std::string& Content)
{
    Content.clear();
    bool found = false;
    while (!found) {
        const std::span<const uint8_t> w = In.Window();
        if (w.empty()) break;
        const void* gt = std::memchr(w.data(), '>', w.size());
        const size_t n = gt ? static_cast<size_t>(static_cast<const uint8_t*>(gt) - w.data()) + 1 : w.size();
        Content.append(reinterpret_cast<const char*>(w.data()), n);
        In.Consume(n);
        if (gt && EndsWithEndTag(Content, Name)) {
            Content.resize(Content.size() - Name.size() - 3);
            found = true;
        }
    }
    if (Content.find('&') != std::string::npos) Content = XMLUnescape(Content);
    return found;
}

int32_t TagIndexInList(std::string_view Name, std::span<const std::string_view> TagList)
{
    if (TagList.empty()) return -1;
    for (size_t i = 0; i + 1 < TagList.size(); ++i)
        if (CompareText(TagList[i], Name) == 0) return static_cast<int32_t>(i);
    return static_cast<int32_t>(TagList.size() - 1);
}

template <class Source>
int32_t ReadNextTag(Source& In, std::span<const std::string_view> TagList, std::string& Attributes,
                    std::string& Content)
{
    Content.clear();
    // The tag text is read into Attributes and cut down to the attributes at the end, so
    // that a caller reading many elements allocates nothing per element.
    std::string own;
    std::string& tag = &Attributes == &Content ? own : Attributes;
    if (!ReadTagText(In, tag)) {
        Attributes.clear();
        return TagIndexInList("", TagList);
    }
    const ParsedTag t = ParseTag(tag);
    const int32_t index = TagIndexInList(t.name, TagList);
    const size_t from = t.attributes.empty() ? 0 : static_cast<size_t>(t.attributes.data() - tag.data());
    const size_t count = t.attributes.size();
    if (&tag == &own) Attributes.assign(t.attributes);
    if (t.hasContent) (void)ReadContent(In, t.name, Content);
    if (&tag == &Attributes) {
        Attributes.erase(from + count);
        Attributes.erase(0, from);
    }
    return index;
}

// ---- The attribute tokenizer ----

enum AttrStatus : int32_t { asPair = 0, asQuoteInName = 1, asEqualsAfterEquals = 2, asEqualsInValue = 3, asNoMore = 4 };

// The next name/value pair of Attributes from Pos (1-based, advanced past what was read).
AttrStatus NextXMLAttribute(std::string_view Attributes, int32_t& Pos, std::string& PairName, std::string& PairValue)
{
    enum State : uint8_t { sName, sAfterEquals, sQuoted, sPlain };
    PairName.clear();
    PairValue.clear();
    if (Pos < 1) Pos = 1;
    if (static_cast<size_t>(Pos) > Attributes.size()) return asNoMore;
    State state = sName;
    auto complete = [&] {
        PairName = StripLTBlanks(PairName);
        return asPair;
    };
    while (static_cast<size_t>(Pos) <= Attributes.size()) {
        const char c = Attributes[static_cast<size_t>(Pos - 1)];
        ++Pos;
        switch (state) {
        case sName:
            if (c == '"') return asQuoteInName;
            if (c == '=')
                state = sAfterEquals;
            else
                PairName.push_back(c);
            break;
        case sAfterEquals:
            if (c == ' ') break;
            if (c == '"') {
                state = sQuoted;
            } else if (c == '=') {
                return asEqualsAfterEquals;
            } else {
                state = sPlain;
                PairValue.push_back(c);
            }
            break;
        case sQuoted:
            if (c == '"') return complete();
            PairValue.push_back(c);
            break;
        case sPlain:
            if (c == ' ' || c == '"') return complete();
            if (c == '=') return asEqualsInValue;
            PairValue.push_back(c);
            break;
        }
    }
    return complete();
}

// ---- The floating-point scanner's state machine ----

enum FPClass : uint8_t { fcPoint, fcDigit, fcSign, fcWhite, fcE, fcOther };
constexpr uint8_t kFPDone = 9;
constexpr uint8_t kFPError = 10;
constexpr uint8_t kFPExpOrDone = 11;  // 6 when exponents are allowed, else 9

// Rows: states 1..8; columns: the character classes in the order of FPClass.
constexpr uint8_t kFPTransitions[8][6] = {
    {4, 3, 2, 1, kFPError, kFPError},
    {4, 3, kFPError, kFPError, kFPError, kFPError},
    {4, 3, kFPDone, kFPDone, kFPExpOrDone, kFPDone},
    {kFPError, 5, kFPDone, kFPDone, kFPExpOrDone, kFPDone},
    {kFPError, 5, kFPDone, kFPDone, kFPExpOrDone, kFPDone},
    {kFPError, 8, 7, kFPError, kFPError, kFPError},
    {kFPError, 8, kFPError, kFPError, kFPError, kFPError},
    {kFPDone, 8, kFPDone, kFPDone, kFPDone, kFPDone},
};

FPClass ClassOf(char C, int32_t DecPMode)
{
    if ((C == '.' && (DecPMode == 1 || DecPMode == 3)) || (C == ',' && (DecPMode == 2 || DecPMode == 3)))
        return fcPoint;
    if (C >= '0' && C <= '9') return fcDigit;
    if (C == '+' || C == '-') return fcSign;
    if (C == '\t' || C == '\n' || C == '\r' || C == ' ') return fcWhite;
    if (C == 'E') return fcE;
    return fcOther;
}

// The exponent digits read as a magnitude, capped above the 4200 limit.
int32_t ExponentMagnitude(std::string_view Digits)
{
    int32_t v = 0;
    for (char c : Digits) {
        v = v * 10 + (c - '0');
        if (v > 100000) return v;
    }
    return v;
}

template <class Writer>
void WritePreambleLines(Writer&& WriteLn, bool WithDeclaration, std::string_view ClassLabel)
{
    if (WithDeclaration) WriteLn(kXMLDeclaration);
    WriteLn("");
    WriteLn(Concat({"<!-- ", ClassLabel, " / Orvikon -->"}));
}

std::array<int32_t, 10> gScriptMarks{};

}  // namespace

// ---- Stream routines -------------------------------------------------------------------

bool FindInStream(TStream& Stream, uint8_t B)
{
    StreamBytes in(Stream);
    uint8_t b = 0;
    while (in.Get(b))
        if (b == B) return true;
    return false;
}

std::string ReadStreamUntil(TStream& Stream, std::string_view Delim, int32_t& Status)
{
    const std::string_view list[] = {Delim};
    return ReadStreamUntilTagList(Stream, list, Status);
}

std::string ReadStreamUntilTagList(TStream& Stream, std::span<const std::string_view> TagList, int32_t& Index)
{
    std::vector<std::string> lowered;
    lowered.reserve(TagList.size());
    for (auto tag : TagList)
        lowered.push_back(LowerCase(tag));
    // A match ends on the byte just read (an earlier one would have stopped the reading),
    // so only the end of the text is compared, and only after a byte that ends some tag:
    // the bytes between those are taken as runs of the input's windows.
    std::array<bool, 256> endsTag{};
    int ends = 0;
    uint8_t onlyEnd = 0;
    for (const std::string& tag : lowered) {
        if (tag.empty()) continue;
        for (const char c : {tag.back(), UpperCaseChar(tag.back())}) {
            const uint8_t b = static_cast<uint8_t>(c);
            if (!endsTag[b]) ++ends;
            endsTag[b] = true;
            onlyEnd = b;
        }
    }
    StreamBytes in(Stream);
    std::string text;
    for (;;) {
        const std::span<const uint8_t> w = in.Window();
        if (w.empty()) break;
        size_t i = 0;
        while (i < w.size()) {
            size_t j = i;
            if (ends == 1) {
                const void* hit = std::memchr(w.data() + i, onlyEnd, w.size() - i);
                j = hit ? static_cast<size_t>(static_cast<const uint8_t*>(hit) - w.data()) : w.size();
            } else {
                while (j < w.size() && !endsTag[w[j]])
                    ++j;
            }
            if (j == w.size()) {
                text.append(reinterpret_cast<const char*>(w.data()) + i, j - i);
                i = j;
                break;
            }
            text.append(reinterpret_cast<const char*>(w.data()) + i, j + 1 - i);
            i = j + 1;
            for (size_t k = 0; k < lowered.size(); ++k) {
                if (EndsWithLower(text, lowered[k])) {
                    in.Consume(i);
                    Index = static_cast<int32_t>(k);
                    return text;
                }
            }
        }
        in.Consume(i);
    }
    Index = -1;
    return text;
}

std::string ReadLnStream(TStream& Stream, bool& EndOfStream, int32_t Mode)
{
    std::string line;
    EndOfStream = false;
    uint8_t prev = 0;
    auto endsLine = [Mode](uint8_t b, uint8_t before) {
        return (Mode == 0 && b == '\n') || (Mode == 1 && b == '\r') || (Mode == 2 && (b == '\r' || b == '\n')) ||
               (Mode == 3 && b == '\r' && before == '\n') || (Mode == 4 && b == '\n' && before == '\r');
    };
    // The same rule over a file's buffer or a memory stream's bytes: runs of text bytes are
    // taken at once.
    auto byWindows = [&](auto* file) {
        for (;;) {
            const std::span<const uint8_t> window = file->ReadAhead();
            if (window.empty()) {
                EndOfStream = true;
                return;
            }
            size_t i = 0;
            while (i < window.size()) {
                size_t j = i;
                while (j < window.size() && window[j] >= 32)
                    ++j;
                if (j > i) {
                    line.append(reinterpret_cast<const char*>(window.data()) + i, j - i);
                    prev = window[j - 1];
                    i = j;
                    continue;
                }
                const uint8_t b = window[i++];
                if (endsLine(b, prev)) {
                    file->Consume(static_cast<int64_t>(i));
                    return;
                }
                prev = b;
            }
            file->Consume(static_cast<int64_t>(i));
        }
    };
    if (auto* file = dynamic_cast<TFileStream*>(&Stream)) {
        byWindows(file);
        return line;
    }
    if (auto* memory = dynamic_cast<TMemoryStream*>(&Stream)) {
        byWindows(memory);
        return line;
    }
    uint8_t b = 0;
    for (;;) {
        if (Stream.Read(&b, 1) != 1) {
            EndOfStream = true;
            return line;
        }
        if (b >= 32)
            line.push_back(static_cast<char>(b));
        else if (endsLine(b, prev))
            return line;
        prev = b;
    }
}

void WriteStringStream(TStream& Stream, std::string_view S)
{
    constexpr size_t kChunk = 4096;
    for (size_t i = 0; i < S.size(); i += kChunk) {
        const size_t n = std::min(kChunk, S.size() - i);
        Stream.WriteBuffer(S.data() + i, static_cast<int64_t>(n));
    }
}

void WriteLnStream(TStream& Stream, std::string_view S)
{
    WriteStringStream(Stream, S);
    Stream.WriteBuffer("\r\n", 2);
}

int32_t ScanStreamDecimal(TStream& Stream)
{
    StreamBytes in(Stream);
    uint8_t b = 0;
    bool more;
    do
        more = in.Get(b);
    while (more && b == ' ');
    bool negative = false;
    if (more && (b == '-' || b == '+')) {
        negative = b == '-';
        more = in.Get(b);
    }
    uint32_t value = 0;  // wraps without a check
    while (more && b >= '0' && b <= '9') {
        value = value * 10u + (b - '0');
        more = in.Get(b);
    }
    if (negative) value = 0u - value;
    return static_cast<int32_t>(value);
}

double ScanStreamFPNum(TStream& Stream, bool AllowExp, int32_t DecPMode)
{
    StreamBytes in(Stream);
    std::string number, exponent;
    uint8_t state = 1;
    bool atEnd = false;
    while (state != kFPDone && state != kFPError) {
        uint8_t b = 0;
        char c = 'Z';  // what the end of the stream is classed as: no byte of the stream
        if (in.Get(b))
            c = UpperCaseChar(static_cast<char>(b));
        else
            atEnd = true;
        uint8_t next = kFPTransitions[state - 1][ClassOf(c, DecPMode)];
        if (next == kFPExpOrDone) next = AllowExp ? 6 : kFPDone;
        if (next == 8) exponent.push_back(c);
        state = next;
        if (state <= 8 && static_cast<uint8_t>(c) > ' ' && ExponentMagnitude(exponent) <= 4200)
            number.push_back(c == ',' ? '.' : c);
        if (atEnd) break;
    }
    // An ending 'Z' of the end of the stream leads to 9 or the error from every state.
    long double value = 0;
    if (state == kFPDone) {
        if (!number.empty() && number.back() == '.') number += '0';
        if (!TextToExtended(number, value)) value = 0;
    }
    if (!atEnd) Stream.Seek(-1, soCurrent);
    value = std::clamp(value, -MaxDouble, MaxDouble);
    return static_cast<double>(value);
}

void WriteLongintToStream(TStream& Stream, int32_t Value)
{
    uint8_t bytes[4];
    const auto u = static_cast<uint32_t>(Value);
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(u >> (8 * i));
    Stream.WriteBuffer(bytes, 4);
}

int32_t ReadLongintFromStream(TStream& Stream, bool& Error)
{
    uint8_t bytes[4] = {};
    Error = false;
    try {
        Stream.ReadBuffer(bytes, 4);
    } catch (const std::exception&) {
        Error = true;
    }
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    return static_cast<int32_t>(u);
}

void WriteExtendedToStream(TStream& Stream, long double X)
{
    uint8_t bytes[10];
    std::memcpy(bytes, &X, 10);  // x86-64 keeps the 10 bytes least significant first
    Stream.WriteBuffer(bytes, 10);
}

long double ReadExtendedFromStream(TStream& Stream, bool& Error)
{
    uint8_t bytes[sizeof(long double)] = {};
    Error = false;
    try {
        Stream.ReadBuffer(bytes, 10);
    } catch (const std::exception&) {
        Error = true;
    }
    long double x = 0;
    std::memcpy(&x, bytes, sizeof x);
    return x;
}

// ---- XML house layout ------------------------------------------------------------------

namespace {

struct XmlEntity {
    std::string_view text;
    char c;
};
constexpr XmlEntity kEntities[] = {
    {"&amp;", '&'},
    {"&lt;", '<'},
    {"&gt;", '>'},
    {"&quot;", '"'},
    {"&apos;", '\''},
};

// S with each character of Special written as its entity.
std::string XMLEscape(std::string_view S, std::string_view Special)
{
    std::string r;
    r.reserve(S.size());
    for (const char c : S) {
        if (Special.find(c) == std::string_view::npos) {
            r += c;
            continue;
        }
        r += std::find_if(std::begin(kEntities), std::end(kEntities), [c](const XmlEntity& x) {
                 return x.c == c;
             })->text;
    }
    return r;
}

}  // namespace

std::string XMLEscapeText(std::string_view S)
{
    return XMLEscape(S, "&<>");
}

std::string XMLEscapeAttr(std::string_view S)
{
    return XMLEscape(S, "&<\"");
}

std::string XMLUnescape(std::string_view S)
{
    if (S.find('&') == std::string_view::npos) return std::string(S);
    std::string r;
    r.reserve(S.size());
    for (size_t i = 0; i < S.size();) {
        if (S[i] == '&') {
            const auto* e = std::find_if(std::begin(kEntities), std::end(kEntities), [&](const XmlEntity& x) {
                return S.substr(i, x.text.size()) == x.text;
            });
            if (e != std::end(kEntities)) {
                r += e->c;
                i += e->text.size();
                continue;
            }
        }
        r += S[i++];
    }
    return r;
}

std::string XMLAttr(std::string_view Name, std::string_view Value)
{
    return Concat({" ", Name, "=\"", XMLEscapeAttr(Value), "\""});
}

std::string XMLElement(std::string_view Name, std::string_view Text, std::string_view Attrs)
{
    return Concat({"<", Name, Attrs, ">", XMLEscapeText(Text), "</", Name, ">"});
}

std::string XMLEmptyElement(std::string_view Name, std::string_view Attrs)
{
    return Concat({"<", Name, Attrs, " />"});
}

std::string XMLRootTag(std::string_view Root, std::string_view Vers, std::string_view Attrs)
{
    return Concat({"<", Root, XMLAttr("sig", kXMLSignature), XMLAttr("vers", Vers), Attrs, ">"});
}

void WriteXMLPreamble(TextFile& F, bool WithDeclaration, std::string_view ClassLabel)
{
    WritePreambleLines([&](std::string_view line) { F.WriteLn(line); }, WithDeclaration, ClassLabel);
}

void WriteXMLPreamble(TStream& Stream, bool WithDeclaration, std::string_view ClassLabel)
{
    WritePreambleLines([&](std::string_view line) { WriteLnStream(Stream, line); }, WithDeclaration, ClassLabel);
}

std::string XMLRootID(std::string_view Line)
{
    const std::string lower = LowerCase(Line);
    const size_t at = lower.find("id=\"");
    if (at == std::string::npos) return {};
    const size_t from = at + 4;
    const size_t quote = Line.find('"', from);
    const std::string_view id =
        Line.substr(from, quote == std::string_view::npos ? std::string_view::npos : quote - from);
    return XMLUnescape(StripLTBlanks(id));
}

bool IsXMLRootLine(std::string_view Line, std::string_view Root, std::string_view ID, const TXMLRootTest& Extra)
{
    const std::string lower = LowerCase(Line);
    if (lower.find(Concat({"<", LowerCase(Root)})) == std::string::npos ||
        lower.find(LowerCase(kXMLSignature)) == std::string::npos)
        return false;
    if (!ID.empty() && LowerCase(XMLRootID(Line)) != LowerCase(ID)) return false;
    return !Extra || Extra(lower);
}

bool FindXMLRoot(TextFile& F, std::string_view Root, std::string_view ID, const TXMLRootTest& Extra)
{
    while (!F.Eof())
        if (IsXMLRootLine(F.ReadLn(), Root, ID, Extra)) return true;
    return false;
}

bool FindXMLRoot(TStream& Stream, std::string_view Root, std::string_view ID, const TXMLRootTest& Extra)
{
    for (;;) {
        bool end = false;
        if (IsXMLRootLine(ReadLnStream(Stream, end, 0), Root, ID, Extra)) return true;
        if (end) return false;
    }
}

int32_t ReadNextTagInStream(TStream& Stream, std::span<const std::string_view> TagList, std::string& Attributes,
                            std::string& Content)
{
    StreamBytes in(Stream);
    return ReadNextTag(in, TagList, Attributes, Content);
}

int32_t ReadNextTagInTextFile(TextFile& F, std::span<const std::string_view> TagList, std::string& Attributes,
                              std::string& Content)
{
    FileChars in(F);
    return ReadNextTag(in, TagList, Attributes, Content);
}

int32_t ScanStreamForXMLTag(TStream& Stream, std::string_view Tag, std::string& Attributes, std::string& Content)
{
    Attributes.clear();
    Content.clear();
    const std::string wanted = LowerCase(Tag);
    StreamBytes in(Stream);
    std::string tag;
    while (ReadTagText(in, tag)) {
        const ParsedTag t = ParseTag(tag);
        if (!EqualsLower(t.name, wanted)) continue;
        Attributes.assign(t.attributes);
        if (!t.hasContent) return 0;
        return ReadContent(in, t.name, Content) ? 0 : -2;
    }
    return -1;
}

std::string ScanForXMLAttrib(std::string_view Attributes, std::string_view Name)
{
    const std::string wanted = LowerCase(Name);
    int32_t pos = 1;
    std::string pairName, pairValue;
    while (NextXMLAttribute(Attributes, pos, pairName, pairValue) == asPair)
        if (LowerCase(pairName) == wanted) return XMLUnescape(pairValue);
    return {};
}

// ---- Conversion-script marks -----------------------------------------------------------

std::array<int32_t, 10>& ScriptMarks()
{
    return gScriptMarks;
}

void StreamsStartup()
{
    gScriptMarks.fill(0);
}

}  // namespace orv
