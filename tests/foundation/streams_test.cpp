/*
 * Checks the stream readers and writers: searching for delimiters, reading lines, scanning
 * numbers, binary values, and reading and writing XML tags. The tests fill a stream, make the
 * calls and then compare the result, the status and what is left unread, since where a reader
 * stops matters as much as what it returns. Buffered file and memory streams are run in step with
 * each other or with a stream that has no read-ahead, and must agree on results and positions
 * after each call. Random texts from fixed seeds widen the XML and line tests.
 */
#include "orvikon/foundation/streams.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "orvikon/rtl/stream.h"
#include "orvikon/rtl/textfile.h"

namespace {

// Writing leaves the position at the end, so the stream is rewound before it is handed to a
// reader.
orv::TMemoryStream StreamOf(std::string_view bytes)
{
    orv::TMemoryStream m;
    m.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    m.SetPosition(0);
    return m;
}

// Takes the whole memory whatever the position, so it can be used right after writing.
std::string Contents(orv::TMemoryStream& m)
{
    return {reinterpret_cast<const char*>(m.Memory()), static_cast<size_t>(m.Size())};
}

// Empties the stream from its current position, which shows exactly how many bytes the reader
// before it consumed.
std::string Rest(orv::TStream& s)
{
    std::string r;
    char c;
    while (s.Read(&c, 1) == 1)
        r.push_back(c);
    return r;
}

// A hit leaves the position behind the byte found: the semicolon is at 3, so 4. A miss runs to the
// end, at 7.
TEST(Streams, FindInStreamAndReadUntil)
{
    auto m = StreamOf("abc;def");
    EXPECT_TRUE(orv::FindInStream(m, ';'));
    EXPECT_EQ(m.Position(), 4);
    EXPECT_FALSE(orv::FindInStream(m, ';'));
    EXPECT_EQ(m.Position(), 7);

    struct Case {
        const char* input;
        const char* delim;
        const char* text;
        int32_t status;
        const char* rest;
    };
    // The delimiter is matched without regard to case and stays part of the returned text. Status
    // 0 means found; -1 means the input ended first, and the text then holds the whole rest.
    const Case cases[] = {
        {"ab</cell>cd", "</CELL>", "ab</cell>", 0, "cd"},
        {"aab", "ab", "aab", 0, ""},  // a repeating prefix is no obstacle
        {"abc", "x", "abc", -1, ""},
        {"abc", "", "abc", -1, ""},
        {"", "a", "", -1, ""},
    };
    for (const auto& c : cases) {
        auto s = StreamOf(c.input);
        // Neither outcome uses 7, so a status that is left unset fails the test.
        int32_t status = 7;
        EXPECT_EQ(orv::ReadStreamUntil(s, c.delim, status), c.text) << c.input;
        EXPECT_EQ(status, c.status) << c.input;
        EXPECT_EQ(Rest(s), c.rest) << c.input;
    }
}

// The reader stops at the first byte on which some entry is complete. The tags match in either
// case, as END does in zz end, and index -1 reports that the rest was read without a match.
TEST(Streams, ReadUntilTagListTakesTheFirstEntryInListOrder)
{
    const std::string_view tags[] = {"<b>", "x<b>", "END"};
    auto s = StreamOf("..x<B>tail");
    int32_t index = 9;
    EXPECT_EQ(orv::ReadStreamUntilTagList(s, tags, index), "..x<B>");
    EXPECT_EQ(index, 0);  // both end on the same byte: the earlier entry
    auto t = StreamOf("zz end");
    EXPECT_EQ(orv::ReadStreamUntilTagList(t, tags, index), "zz end");
    EXPECT_EQ(index, 2);
    auto u = StreamOf("nothing");
    EXPECT_EQ(orv::ReadStreamUntilTagList(u, tags, index), "nothing");
    EXPECT_EQ(index, -1);
}

TEST(Streams, ReadLnStreamModes)
{
    struct Step {
        const char* line;
        // True when the input ended before a line end was met. A last line without one therefore
        // carries the flag itself, while text that closes with a line end gives one more empty
        // line with the flag.
        bool end;
    };
    struct Case {
        const char* input;
        int32_t mode;
        std::vector<Step> steps;
    };
    // On the same CR LF input mode 4 takes the pair as one line end, but mode 2 ends a line at
    // both bytes and so returns an empty line in between. Mode 7 knows no line end: the control
    // characters are dropped and a and b join into one line. Tabs are dropped as well, as mode 0
    // shows.
    const Case cases[] = {
        {"ab\r\ncd", 4, {{"ab", false}, {"cd", true}, {"", true}}},
        {
            "ab\r\ncd",
            2,
            {{"ab", false}, {"", false}, {"cd", true}},
        },
        {
            "a\tb\n",
            0,
            {{"ab", false}, {"", true}},
        },
        {
            "ab\r\ncd",
            1,
            {{"ab", false}, {"cd", true}},
        },
        {
            "a\n\rb",
            3,
            {{"a", false}, {"b", true}},
        },
        {
            "a\nb\r",
            7,
            {{"ab", true}},
        },
    };
    for (const auto& c : cases) {
        auto s = StreamOf(c.input);
        for (const auto& step : c.steps) {
            // Starting from the opposite value proves that the call sets the flag both ways.
            bool end = !step.end;
            EXPECT_EQ(orv::ReadLnStream(s, end, c.mode), step.line) << c.mode;
            EXPECT_EQ(end, step.end) << c.mode << " " << step.line;
        }
    }
}

TEST(Streams, ReadLnStreamOnAFileAcrossBufferRefills)
{
    // The CR of a CR LF pair is the last byte of the first 64 KiB buffer, the LF the first
    // of the next: mode 4 must still see the pair; the file path agrees with memory streams.
    const std::string first(65535 - 3, 'a');
    const std::string bytes = "x\r\n" + first + "\r\n" + std::string(70000, 'b') + "\tc\r\nd";
    const auto path =
        (std::filesystem::temp_directory_path() / ("orv_readln_" + std::to_string(::getpid()) + ".txt")).string();
    {
        orv::TFileStream f(path, orv::fmCreate);
        f.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    }
    for (int32_t mode : {0, 2, 4}) {
        orv::TFileStream f(path, orv::fmOpenRead);
        auto m = StreamOf(bytes);
        for (;;) {
            bool endFile = false, endMemory = false;
            const std::string line = orv::ReadLnStream(f, endFile, mode);
            // Once the streams differ they can no longer be read in step, so the test stops at the
            // first difference.
            ASSERT_EQ(line, orv::ReadLnStream(m, endMemory, mode)) << mode;
            ASSERT_EQ(endFile, endMemory) << mode;
            // The file reads ahead in blocks, but its position has to count the bytes handed out,
            // not those buffered.
            EXPECT_EQ(f.Position(), m.Position()) << mode;
            if (endFile) break;
        }
    }
    orv::TFileStream f(path, orv::fmOpenRead);
    bool end = false;
    EXPECT_EQ(orv::ReadLnStream(f, end, 4), "x");
    EXPECT_EQ(orv::ReadLnStream(f, end, 4), first);
    // This line is longer than a whole buffer, so it has to be put together from several refills.
    EXPECT_EQ(orv::ReadLnStream(f, end, 4), std::string(70000, 'b') + "c");
    EXPECT_EQ(orv::ReadLnStream(f, end, 4), "d");
    EXPECT_TRUE(end);
    std::filesystem::remove(path);
}

// An empty string writes nothing at all, whereas WriteLnStream adds CR LF even to an empty line.
TEST(Streams, WriteStringAndLines)
{
    orv::TMemoryStream m;
    orv::WriteStringStream(m, "");
    EXPECT_EQ(m.Size(), 0);
    const std::string big(10000, 'q');  // more than one 4096-byte chunk
    orv::WriteStringStream(m, big);
    orv::WriteLnStream(m, "x");
    orv::WriteLnStream(m, "");
    EXPECT_EQ(Contents(m), big + "x\r\n\r\n");
}

// Spaces, a sign and digits are taken, and the byte that stops the scan is consumed with them:
// after -042x; only the semicolon is left, and +7 8 loses its blank. Input without digits gives 0.
TEST(Streams, ScanStreamDecimal)
{
    struct Case {
        const char* input;
        int32_t value;
        const char* rest;
    };
    const Case cases[] = {
        {"   -042x;", -42, ";"},
        {"+7 8", 7, "8"},
        {"12345678901", -539222987, ""},  // wraps in 32 bits (Python: 12345678901 mod 2^32)
        {"x12", 0, "12"},
        {"", 0, ""},
        {"-", 0, ""},
        {"\t5", 0, "5"},  // only the space is a blank
    };
    for (const auto& c : cases) {
        auto s = StreamOf(c.input);
        EXPECT_EQ(orv::ScanStreamDecimal(s), c.value) << c.input;
        EXPECT_EQ(Rest(s), c.rest) << c.input;
    }
}

// Unlike the decimal scan, this one leaves the stopping byte in the stream: x12 stays whole, and
// 3.25 keeps the blank behind it. It also skips CR, LF and tabs in front of the number.
TEST(Streams, ScanStreamFPNum)
{
    struct Case {
        const char* input;
        bool allowExp;
        int32_t decPMode;
        double value;
        const char* rest;
    };
    // Mode 1 takes the point and modes 2 and 3 the comma, so 1,5 in mode 1 stops at the comma with
    // 1. An E without digits is consumed and makes the value 0. Exponents that are too large are
    // held at 1.7e308 with the sign kept.
    const Case cases[] = {
        {" 3.25 ", true, 1, 3.25, " "},
        {"5. ", true, 1, 5.0, " "},
        {"1,5;", true, 3, 1.5, ";"},
        {"1,5", true, 1, 1.0, ",5"},
        {"1,5", true, 2, 1.5, ""},
        {"2E3", false, 1, 2.0, "E3"},
        {"2E3", true, 1, 2000.0, ""},
        {"2e-3x", true, 1, 0.002, "x"},
        {"1E ", true, 1, 0.0, " "},
        {"x12", true, 1, 0.0, "x12"},
        {"1E400", true, 1, 1.7e308, ""},
        {"-1E400", true, 1, -1.7e308, ""},
        {"1E42015 ", true, 1, 1.7e308, " "},
        {"1E-42015 ", true, 1, 0.0, " "},  // kept as 1E-420: zero as a double
        {"42", true, 1, 42.0, ""},
        {"\r\n\t-.5+", true, 1, -0.5, "+"},
        {"--1", true, 1, 0.0, "-1"},
        {"7.5", true, 0, 7.0, ".5"},  // no point character
        {"", true, 1, 0.0, ""},
    };
    for (const auto& c : cases) {
        auto s = StreamOf(c.input);
        EXPECT_EQ(orv::ScanStreamFPNum(s, c.allowExp, c.decPMode), c.value) << c.input;
        EXPECT_EQ(Rest(s), c.rest) << c.input;
    }
}

TEST(Streams, BinaryIntegersAndExtendedValues)
{
    orv::TMemoryStream m;
    orv::WriteLongintToStream(m, -2);
    orv::WriteLongintToStream(m, 0x01020304);
    orv::WriteExtendedToStream(m, 1.0L);
    orv::WriteExtendedToStream(m, -2.5L);
    // The x87 bytes of 1.0 and -2.5 worked out by hand (explicit integer bit, bias 16383).
    const std::string expected = std::string("\xFE\xFF\xFF\xFF\x04\x03\x02\x01", 8) +
                                 std::string("\0\0\0\0\0\0\0\x80\xFF\x3F", 10) +
                                 std::string("\0\0\0\0\0\0\0\xA0\x00\xC0", 10);
    EXPECT_EQ(Contents(m), expected);
    m.SetPosition(0);
    // Set beforehand so that the first good read has to clear it.
    bool error = true;
    EXPECT_EQ(orv::ReadLongintFromStream(m, error), -2);
    EXPECT_FALSE(error);
    EXPECT_EQ(orv::ReadLongintFromStream(m, error), 0x01020304);
    EXPECT_EQ(orv::ReadExtendedFromStream(m, error), 1.0L);
    EXPECT_EQ(orv::ReadExtendedFromStream(m, error), -2.5L);
    EXPECT_FALSE(error);

    // A short read sets the error flag but keeps the bytes that came as the low ones: 34 12 gives
    // 1234 hex.
    auto two = StreamOf("\x34\x12");
    EXPECT_EQ(orv::ReadLongintFromStream(two, error), 0x1234);
    EXPECT_TRUE(error);
    auto three = StreamOf(std::string("\0\0\0", 3));
    (void)orv::ReadExtendedFromStream(three, error);
    EXPECT_TRUE(error);
}

// ---- XML ----

const std::string_view kMatrixTags[] = {"numcols", "numrows", "cell", "/matrix", "invalidtag"};

struct TagResult {
    int32_t index;
    std::string attributes, content;
};

TagResult NextTag(orv::TStream& s, std::span<const std::string_view> tags = kMatrixTags)
{
    TagResult r;
    r.index = orv::ReadNextTagInStream(s, tags, r.attributes, r.content);
    return r;
}

// Passes one string for both outputs, so the order in which the reader writes them becomes
// visible.
int32_t NextTagInto(orv::TStream& s, std::string& both)
{
    return orv::ReadNextTagInStream(s, kMatrixTags, both, both);
}

// The index is the tag's place in the list, found without regard to case. The last entry is the
// catch-all, returned for an unknown element as well as at the end of input, so lists close with a
// name that does not occur.
TEST(Streams, TagReaderCases)
{
    const std::string_view landmarkTags[] = {"landmark", "x", "dummy"};
    struct Case {
        const char* input;
        bool landmarkList;
        int32_t index;
        const char* attributes;
        const char* content;
        const char* rest;
    };
    // An unknown element is consumed together with its content, so reading goes on at the next
    // one. A > inside quotes does not close a tag, known entities are decoded while &x; is kept,
    // and a near miss such as </cel> remains content. Without an end tag the content is the rest
    // of the input.
    const Case cases[] = {
        {"<cell ix=\"3\" iy=\"1\">2.5</cell>\r\n", false, 2, "ix=\"3\" iy=\"1\"", "2.5", "\r\n"},
        {"<NumCols>4</NUMCOLS>", false, 0, "", "4", ""},
        {"<landmark lat=\"1\" long=\"2\" />z", true, 0, "lat=\"1\" long=\"2\"", "", "z"},
        {"<x/>", true, 1, "", "", ""},
        {"<other a=\"1\">t</other><numrows>2</numrows>", false, 4, "a=\"1\"", "t", "<numrows>2</numrows>"},
        {"", false, 4, "", "", ""},
        {"no tag at all", false, 4, "", "", ""},
        {"</matrix><matrix>", false, 3, "", "", "<matrix>"},  // only the end tag is read
        {"<cell>a\r\nb<i>c</i></cell>", false, 2, "", "a\r\nb<i>c</i>", ""},
        {"<cell>a &lt;&amp;&gt;&quot;&apos; &x;</cell>", false, 2, "", "a <&>\"' &x;", ""},
        {"<cell k=\"a>b\">v</cell>", false, 2, "k=\"a>b\"", "v", ""},
        {"<cell>never closed", false, 2, "", "never closed", ""},
        {"<!-- note --><numcols>1</numcols>", false, 4, "note --", "", "<numcols>1</numcols>"},
        {"<CELL ix=\"1\">v</cell>", false, 2, "ix=\"1\"", "v", ""},
        {"<cell>a</CeLL>rest", false, 2, "", "a", "rest"},
        {"<cell   a=\"1\"   >x</cell>", false, 2, "a=\"1\"", "x", ""},
        {"<cell>a</cel></cell>", false, 2, "", "a</cel>", ""},
        {"<cell>a</ cell></cell>", false, 2, "", "a</ cell>", ""},
    };
    for (const auto& c : cases) {
        auto s = StreamOf(c.input);
        const TagResult r = c.landmarkList ? NextTag(s, landmarkTags) : NextTag(s);
        EXPECT_EQ(r.index, c.index) << c.input;
        EXPECT_EQ(r.attributes, c.attributes) << c.input;
        EXPECT_EQ(r.content, c.content) << c.input;
        EXPECT_EQ(Rest(s), c.rest) << c.input;
    }
}

TEST(Streams, TagReaderOnAFileStreamMatchesAMemoryStream)
{
    // Elements whose tags and contents straddle the 64 KiB buffers of a file stream.
    std::string bytes;
    // The content grows by one byte per element, so the borders between buffers fall on different
    // parts of the tags. 300000 bytes fill more than four buffers.
    for (int i = 0; bytes.size() < 300000; ++i)
        bytes += "<cell ix=\"" + std::to_string(i) + "\" k=\"a>b\">" + std::string(static_cast<size_t>(i % 5000), 'x') +
                 "&amp;</CELL>\r\n";
    bytes += "</matrix>";
    const auto path =
        (std::filesystem::temp_directory_path() / ("orv_tags_" + std::to_string(::getpid()) + ".xml")).string();
    {
        orv::TFileStream f(path, orv::fmCreate);
        f.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    }
    orv::TFileStream f(path, orv::fmOpenRead);
    auto m = StreamOf(bytes);
    int tags = 0;
    for (;;) {
        const TagResult a = NextTag(f), b = NextTag(m);
        ASSERT_EQ(a.index, b.index);
        ASSERT_EQ(a.attributes, b.attributes);
        ASSERT_EQ(a.content, b.content);
        ASSERT_EQ(f.Position(), m.Position());
        // Index 2 is cell; the closing matrix tag ends the loop.
        if (a.index != 2) break;
        ++tags;
    }
    // Guards against a loop that agrees on both sides but ends after a few elements.
    EXPECT_GT(tags, 100);
    std::filesystem::remove(path);
}

// A stream of neither the memory nor the file kind: the readers take its bytes one Read
// call at a time, the way they took a memory stream's before it had a read-ahead window.
class TByteByByteStream : public orv::TStream {
public:
    explicit TByteByByteStream(std::string_view Bytes) : bytes_(Bytes) {}
    // Gives at most what is left. At or behind the end n is zero or negative, and 0 tells the
    // caller that the input is over.
    int64_t Read(void* Buffer, int64_t Count) override
    {
        const int64_t n = std::min<int64_t>(Count, static_cast<int64_t>(bytes_.size()) - pos_);
        if (n <= 0) return 0;
        std::memcpy(Buffer, bytes_.data() + pos_, static_cast<size_t>(n));
        pos_ += n;
        return n;
    }
    int64_t Write(const void*, int64_t) override { return 0; }
    // The offset counts from the current position, from the end or, for the remaining origin, from
    // the start.
    int64_t Seek(int64_t Offset, orv::TSeekOrigin Origin) override
    {
        pos_ = Offset + (Origin == orv::soCurrent ? pos_
                         : Origin == orv::soEnd   ? static_cast<int64_t>(bytes_.size())
                                                  : 0);
        return pos_;
    }

private:
    std::string bytes_;
    int64_t pos_ = 0;
};

// Texts of tag-like pieces, line ends and a few letters in both cases, so that every
// reader stops often, at the ends of windows and in the middle of them.
std::string MixedText(uint32_t Seed, size_t Pieces)
{
    // The two halves of the closing matrix tag are separate pieces, so a complete tag appears only
    // when they happen to follow each other. Otherwise they leave partial matches that a reader
    // has to abandon correctly.
    const char* const parts[] = {"<cell ix=\"1\">",
                                 "</CELL>",
                                 "</cell>",
                                 "2.5",
                                 "\r\n",
                                 "\n",
                                 "\r",
                                 "\n\r",
                                 "Ab",
                                 "ab",
                                 "-17 ",
                                 "  +8x",
                                 "</ma",
                                 "trix>",
                                 "&amp;",
                                 "<!-- c -->",
                                 "\t"};
    std::string t;
    uint32_t x = Seed;
    for (size_t i = 0; i < Pieces; ++i) {
        // The same seed always builds the same text, so a failing seed can be run again by itself.
        x = x * 1664525u + 1013904223u;
        t += parts[(x >> 24) % std::size(parts)];
    }
    return t;
}

TEST(Streams, MemoryStreamReadersMatchTheByteByByteReaders)
{
    const std::string_view tagLists[][3] = {{"</cell>", "", ""}, {"AB", "ix=", "\r\n"}, {"</matrix>", "5", "-"}};
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        // The texts grow from 14 pieces for seed 1 to 333 for seed 30.
        const std::string text = MixedText(seed, 3 + seed * 11);
        for (const auto& tags : tagLists) {
            auto m = StreamOf(text);
            TByteByByteStream b(text);
            for (int call = 0; call < 200; ++call) {
                int32_t im = 0, ib = 0;
                const std::string rm = orv::ReadStreamUntilTagList(m, tags, im);
                const std::string rb = orv::ReadStreamUntilTagList(b, tags, ib);
                ASSERT_EQ(rm, rb) << text;
                ASSERT_EQ(im, ib) << text;
                ASSERT_EQ(m.Position(), b.Position()) << text;
                // A negative index means that both streams have been read to their ends.
                if (im < 0) break;
            }
        }
        for (int32_t mode = 0; mode <= 5; ++mode) {
            auto m = StreamOf(text);
            TByteByByteStream b(text);
            for (bool endM = false, endB = false; !endM;) {
                const std::string lm = orv::ReadLnStream(m, endM, mode), lb = orv::ReadLnStream(b, endB, mode);
                ASSERT_EQ(lm, lb) << text << " mode " << mode;
                ASSERT_EQ(endM, endB) << text << " mode " << mode;
                ASSERT_EQ(m.Position(), b.Position()) << text << " mode " << mode;
            }
        }
        auto m = StreamOf(text);
        TByteByByteStream b(text);
        // Tag and number reading alternate on the same pair of streams, so each starts where the
        // other stopped. That fails if a reader gives back the wrong number of bytes it had read
        // ahead.
        for (int i = 0; i < 300; ++i) {
            const TagResult a = NextTag(m), c = NextTag(b);
            ASSERT_EQ(a.index, c.index) << text;
            ASSERT_EQ(a.attributes, c.attributes) << text;
            ASSERT_EQ(a.content, c.content) << text;
            ASSERT_EQ(m.Position(), b.Position()) << text;
            ASSERT_EQ(orv::ScanStreamDecimal(m), orv::ScanStreamDecimal(b)) << text;
            ASSERT_EQ(m.Position(), b.Position()) << text;
            // Index 4 comes with an unknown tag as well as with the end, so a text may be left
            // before it is used up.
            if (a.index == 4) break;
        }
    }
}

TEST(Streams, TagReaderOnGarbageAlwaysAdvancesAndEnds)
{
    // Random texts over the characters that matter to the reader: every call either
    // consumes input or reports the end, and the attribute scanner never fails to stop.
    const char alphabet[] = "<>/\"= &;axAX\r\n!?";
    uint32_t x = 12345;
    for (int round = 0; round < 300; ++round) {
        std::string text;
        const int n = 1 + round % 97;
        for (int i = 0; i < n; ++i) {
            x = x * 1664525u + 1013904223u;
            text.push_back(alphabet[(x >> 24) % (sizeof alphabet - 1)]);
        }
        auto s = StreamOf(text);
        int calls = 0;
        for (;;) {
            const int64_t before = s.Position();
            const TagResult r = NextTag(s);
            ASSERT_GE(r.index, 0);
            ASSERT_LE(r.index, 4);
            (void)orv::ScanForXMLAttrib(r.attributes, "a");
            // A call that consumes nothing may only be the report of the end. With any other
            // index, a caller looping on the tags would never finish.
            if (s.Position() == before) {
                EXPECT_EQ(r.index, 4) << text;
                break;
            }
            // Each call counted here consumed at least one byte, so there cannot be more of them
            // than the text has characters.
            ASSERT_LE(++calls, n) << text;
        }
        auto t = StreamOf(text);
        std::string attributes, content;
        const int32_t found = orv::ScanStreamForXMLTag(t, "a", attributes, content);
        // 0 is a complete element, -1 none found and -2 one that was opened but not closed.
        EXPECT_TRUE(found == 0 || found == -1 || found == -2) << text;
        auto u = StreamOf(text);
        (void)orv::FindXMLRoot(u, "a", "");
        EXPECT_EQ(u.Position(), u.Size());  // no root line: read to the end
    }
}

// Names match in either case, blanks around the equals sign are allowed and entities in the value
// are decoded. A malformed attribute ends the search, so b=2 behind it is not found and the result
// is empty, as for a missing name.
TEST(Streams, ScanForXMLAttrib)
{
    struct Case {
        const char* attributes;
        const char* name;
        const char* value;
    };
    const Case cases[] = {
        {"ix=\"3\" IY=\"1\"", "iy", "1"},
        {"a=1 b=2", "b", "2"},
        {"a=\"1\"", "c", ""},
        {"a = \"x y\" b=\"\"", "A", "x y"},
        {"name=\"R&amp;D &lt;1&gt; &quot;q&quot;\"", "name", "R&D <1> \"q\""},
        {"a\"=1 b=2", "b", ""},  // a quote in a name ends the search
        {"a==1 b=2", "b", ""},   // '=' right after '='
        {"a=1=2 b=2", "b", ""},  // '=' inside a plain value
        {"", "a", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(orv::ScanForXMLAttrib(c.attributes, c.name), c.value) << c.attributes;
}

// The search also enters elements of other names: c is found inside a and b, and reading can go on
// with their end tags. ReadNextTagInStream would have taken the outer element whole.
TEST(Streams, ScanStreamForXMLTag)
{
    std::string attributes, content;
    auto s = StreamOf("<a><b k=\"1\">in <c>x</c></b></a>");
    EXPECT_EQ(orv::ScanStreamForXMLTag(s, "C", attributes, content), 0);
    EXPECT_EQ(content, "x");
    EXPECT_EQ(Rest(s), "</b></a>");
    // The element is opened but the input ends first. The attributes and the content read so far
    // are still handed back with -2.
    auto t = StreamOf("<a><b k=\"1\">in");
    EXPECT_EQ(orv::ScanStreamForXMLTag(t, "b", attributes, content), -2);
    EXPECT_EQ(attributes, "k=\"1\"");
    EXPECT_EQ(content, "in");
    // Both strings still hold values from the call before, so the empty results show that a failed
    // search clears them.
    auto u = StreamOf("<a>text</a>");
    EXPECT_EQ(orv::ScanStreamForXMLTag(u, "z", attributes, content), -1);
    EXPECT_EQ(attributes, "");
    EXPECT_EQ(content, "");
    auto v = StreamOf("<p><e q=\"2\"/></p>");
    EXPECT_EQ(orv::ScanStreamForXMLTag(v, "e", attributes, content), 0);
    EXPECT_EQ(attributes, "q=\"2\"");
    auto w = StreamOf("<Pq>1</pq><pQ  r=\"3\" >2</PQ>");
    EXPECT_EQ(orv::ScanStreamForXMLTag(w, "pq", attributes, content), 0);
    EXPECT_EQ(content, "1");
    // The second search continues behind the first element. Its extra blanks before and after the
    // attribute are trimmed away.
    EXPECT_EQ(orv::ScanStreamForXMLTag(w, "PQ", attributes, content), 0);
    EXPECT_EQ(attributes, "r=\"3\"");
    EXPECT_EQ(content, "2");
}

// One string for both outputs ends with the content, as the attributes are written first.
TEST(Streams, TagReaderWithOneStringForAttributesAndContent)
{
    std::string both;
    auto s = StreamOf("<cell ix=\"2\">4.5</cell><cell iy=\"1\"/>");
    EXPECT_EQ(NextTagInto(s, both), 2);
    EXPECT_EQ(both, "4.5");
    // This element has no content, so the attributes are what remains in the shared string.
    EXPECT_EQ(NextTagInto(s, both), 2);
    EXPECT_EQ(both, "iy=\"1\"");
}

// A root line needs the tag name, the signature and, if an id is given, that id, compared without
// regard to case or outer blanks: " Run7 " passes for RUN7. An empty id accepts the line whatever
// its id.
TEST(Streams, RootLines)
{
    const std::string line = "<matrix sig=\"OrvikonPk\" vers=\"6.0\" dim=\"2\" id=\" Run7 \">";
    EXPECT_TRUE(orv::IsXMLRootLine(line, "matrix", "RUN7"));
    EXPECT_TRUE(orv::IsXMLRootLine(line, "matrix", ""));
    EXPECT_FALSE(orv::IsXMLRootLine(line, "matrix", "run8"));
    EXPECT_FALSE(orv::IsXMLRootLine(line, "strarray", ""));
    EXPECT_FALSE(orv::IsXMLRootLine("<matrix vers=\"6.0\" id=\"a\">", "matrix", ""));
    // The extra test receives the line in lower case, so it has to search for lower-case text.
    const orv::TXMLRootTest dim3 = [](std::string_view lower) {
        return lower.find("dim=\"3\"") != std::string_view::npos;
    };
    EXPECT_FALSE(orv::IsXMLRootLine(line, "matrix", "", dim3));
    // The id is trimmed and decoded but keeps its case. A line without one gives an empty string.
    EXPECT_EQ(orv::XMLRootID(line), "Run7");
    EXPECT_EQ(orv::XMLRootID("<x id=\"a&amp;b\">"), "a&b");
    EXPECT_EQ(orv::XMLRootID("<x>"), "");
}

TEST(Streams, HouseLayoutWritersAndTwoObjectsInOneStream)
{
    orv::TMemoryStream m;
    for (int k = 0; k < 2; ++k) {
        // The XML declaration is written for the first object only, as a second one in the middle
        // of the stream would not be valid XML.
        orv::WriteXMLPreamble(m, k == 0, "TMatrix");
        orv::WriteLnStream(
            m, orv::XMLRootTag("matrix", "6.0", orv::XMLAttr("dim", "2") + orv::XMLAttr("id", k == 0 ? "a\"1" : "b")));
        orv::WriteLnStream(m, orv::XMLElement("numcols", k == 0 ? "1<2 & 3>2" : "9"));
        orv::WriteLnStream(m, orv::XMLElement("cell", "x", orv::XMLAttr("ix", "1")));
        orv::WriteLnStream(m, orv::XMLEmptyElement("checkedcolumn", orv::XMLAttr("ix", "1")));
        orv::WriteLnStream(m, "</matrix>");
    }
    const std::string first =
        "<?xml version=\"1.0\"?>\r\n"
        "\r\n"
        "<!-- TMatrix / Orvikon -->\r\n"
        "<matrix sig=\"OrvikonPk\" vers=\"6.0\" dim=\"2\" id=\"a&quot;1\">\r\n"
        "<numcols>1&lt;2 &amp; 3&gt;2</numcols>\r\n"
        "<cell ix=\"1\">x</cell>\r\n"
        "<checkedcolumn ix=\"1\" />\r\n"
        "</matrix>\r\n";
    EXPECT_EQ(Contents(m).substr(0, first.size()), first);
    // The second object starts with an empty line and its comment. These 32 characters end with
    // the first two of its root tag.
    EXPECT_EQ(Contents(m).substr(first.size(), 32), "\r\n<!-- TMatrix / Orvikon -->\r\n<m");

    m.SetPosition(0);
    const std::string_view tags[] = {"numcols", "cell", "checkedcolumn", "/matrix", "invalid"};
    // The id is compared after decoding and without regard to case, so A"1 finds the stored
    // a&quot;1.
    for (const char* id : {"A\"1", "b"}) {
        // The search ends behind the root line, so the next tag read is the first one inside the
        // object.
        ASSERT_TRUE(orv::FindXMLRoot(m, "matrix", id)) << id;
        std::vector<int32_t> seen;
        std::string numcols;
        for (;;) {
            const TagResult r = NextTag(m, tags);
            seen.push_back(r.index);
            if (r.index == 0) numcols = r.content;
            // Index 3 is the closing tag. Stopping there leaves the position between the objects,
            // from where the next search goes forward to b.
            if (r.index >= 3) break;
        }
        EXPECT_EQ(seen, (std::vector<int32_t>{0, 1, 2, 3})) << id;
        EXPECT_EQ(numcols, std::string(id) == "b" ? "9" : "1<2 & 3>2");
    }
    // The search does not go back to the start, so nothing is left to find after the second
    // object.
    EXPECT_FALSE(orv::FindXMLRoot(m, "matrix", ""));
}

// Rewrite opens the file for writing; after Close, Reset opens it again at the start for reading.
TEST(Streams, TextFileVariants)
{
    const auto path =
        (std::filesystem::temp_directory_path() / ("orv_streams_" + std::to_string(::getpid()) + ".xml")).string();
    orv::TextFile f;
    f.Assign(path);
    f.Rewrite();
    orv::WriteXMLPreamble(f, true, "TStringArray");
    f.WriteLn(orv::XMLRootTag("strarray", "1.0", orv::XMLAttr("id", "T")));
    f.WriteLn(orv::XMLElement("numrows", "3"));
    f.WriteLn("</strarray>");
    f.Close();
    f.Reset();
    EXPECT_FALSE(orv::FindXMLRoot(f, "strarray", "U"));
    // The failed search has read on through the file, so it has to start again from the top.
    f.Reset();
    ASSERT_TRUE(orv::FindXMLRoot(f, "strarray", "t"));
    const std::string_view tags[] = {"numrows", "/strarray", "dummy"};
    std::string attributes, content;
    EXPECT_EQ(orv::ReadNextTagInTextFile(f, tags, attributes, content), 0);
    EXPECT_EQ(content, "3");
    EXPECT_EQ(orv::ReadNextTagInTextFile(f, tags, attributes, content), 1);
    // The closing tag was the last one, so this call meets the end and returns the last list
    // entry.
    EXPECT_EQ(orv::ReadNextTagInTextFile(f, tags, attributes, content), 2);  // end of input
    f.Close();
    std::filesystem::remove(path);
}

// The marks are shared with the scripts run by ExtractFromStream and keep their values between
// calls, so startup has to set them back to 0.
TEST(Streams, StartupClearsTheScriptMarks)
{
    orv::ScriptMarks()[3] = 17;
    orv::StreamsStartup();
    for (int32_t mark : orv::ScriptMarks())
        EXPECT_EQ(mark, 0);
}

}  // namespace
