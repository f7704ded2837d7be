/*
 * Checks the CRC, base-85 and combination routines of dstruct.h against fixed tables, and the
 * block CRC also against its single-step functions. Reproducible buffers come from a small
 * generator, so the expected results can stand as constants. The base-85 tests go through two
 * helpers that copy their input into a memory stream, rewind it and collect the output from a
 * second stream. The combination tests step one array in place, with k in element 0 and the
 * ascending values after it, until the routine returns false.
 */
#include "orvikon/foundation/dstruct.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "orvikon/rtl/stream.h"

namespace {

// The test buffers: x' = x * 1103515245 + 12345 (mod 2^32), byte = x >> 24, from x = seed.
// The same generator in Python produced the expected values below.
std::vector<uint8_t> LcgBytes(size_t n, uint32_t seed)
{
    std::vector<uint8_t> out(n);
    uint32_t x = seed;
    for (uint8_t& b : out) {
        // Unsigned arithmetic wraps, which supplies the mod 2^32. The state moves before the first
        // byte is taken: seed 1 gives x = 1103527590 = 0x41C67EA6, so the first byte is 0x41.
        x = x * 1103515245u + 12345u;
        b = static_cast<uint8_t>(x >> 24);
    }
    return out;
}

// A zero or negative length must give the CRC of no data: the start value for the 16-bit kinds,
// 0x0000 and 0xFFFF, and 0 for CRC-32, whose start value of all ones is inverted at the end.
TEST(CRC, CheckValues)
{
    const char* check = "123456789";
    EXPECT_EQ(orv::CRC16ofBuffer(check, 9, orv::crcZModem), 0x31C3);
    EXPECT_EQ(orv::CRC16ofBuffer(check, 9, orv::crcCCITT), 0x29B1);
    EXPECT_EQ(orv::CRC32ofBuffer(check, 9), 0xCBF43926u);
    EXPECT_EQ(orv::CRC16ofBuffer(check, 0, orv::crcZModem), 0x0000);
    EXPECT_EQ(orv::CRC16ofBuffer(check, -1, orv::crcCCITT), 0xFFFF);
    EXPECT_EQ(orv::CRC32ofBuffer(check, 0), 0u);
    EXPECT_EQ(orv::CRC32ofBuffer(check, -7), 0u);
}

// Expected: zlib.crc32(d), binascii.crc_hqx(d, 0) and binascii.crc_hqx(d, 0xFFFF) of
// d = LcgBytes(n, n). The lengths cross the 16- and 64-byte steps of the folding path.
TEST(CRC, AgainstPythonOnGeneratedBuffers)
{
    struct Case {
        size_t n;
        uint32_t crc32;
        uint16_t xmodem, ccitt;
    };
    const Case cases[] = {
        {1, 0xD3D99E8Bu, 0x58E5, 0xB915},
        {15, 0x730FF20Au, 0xAABB, 0xE478},
        {16, 0xB798409Bu, 0x06AC, 0x6CA6},
        {63, 0xD0AFB888u, 0x5205, 0xC160},
        {64, 0xAC2C1F07u, 0x0D33, 0xDBE9},
        {65, 0xEBE5A9ADu, 0xFA3A, 0x8B81},
        {79, 0xB29C2310u, 0xEEC9, 0xAFAC},
        {127, 0xF1FD70A1u, 0x07E5, 0x49BC},
        {128, 0x11F80B6Fu, 0xE73F, 0x1735},
        {129, 0x081D3421u, 0x3077, 0xD568},
        {1000, 0x0C5F3BAAu, 0xB97A, 0xBCD9},
        {4103, 0xDEF3B1EFu, 0x1AC2, 0xE97F},
        {100003, 0x99E3854Bu, 0x53A9, 0x976D},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> d = LcgBytes(c.n, static_cast<uint32_t>(c.n));
        const auto n = static_cast<int32_t>(c.n);
        EXPECT_EQ(orv::CRC32ofBuffer(d.data(), n), c.crc32) << c.n;
        EXPECT_EQ(orv::CRC16ofBuffer(d.data(), n, orv::crcZModem), c.xmodem) << c.n;
        EXPECT_EQ(orv::CRC16ofBuffer(d.data(), n, orv::crcCCITT), c.ccitt) << c.n;
    }
}

// The block routine agrees with the single steps for every length and alignment near the
// block steps.
TEST(CRC, BufferAgreesWithSingleSteps)
{
    const std::vector<uint8_t> d = LcgBytes(600, 42);
    // Each offset moves the start address by one byte, so the eight rounds cover every alignment
    // to 8 bytes.
    for (size_t offset = 0; offset < 8; ++offset) {
        // Tries each length up to 200, then steps by 37 (237, 274, ...) to keep the quadratic work
        // small. The bound keeps offset + n inside the buffer.
        for (size_t n = 1; n + offset <= d.size(); n += (n < 200 ? 1 : 37)) {
            // The single steps neither set the start value nor invert at the end, so this is done
            // here: CRC-32 starts with all ones and is compared as ~crc32. The two 16-bit kinds
            // share one step function and differ only in their start value.
            uint32_t crc32 = 0xFFFFFFFFu;
            uint16_t crc16 = 0xFFFF, xmodem = 0;
            for (size_t i = 0; i < n; ++i) {
                crc32 = orv::CalcNextCRC32(d[offset + i], crc32);
                crc16 = orv::CalcNextCRC16(d[offset + i], crc16);
                xmodem = orv::CalcNextCRC16(d[offset + i], xmodem);
            }
            const auto len = static_cast<int32_t>(n);
            ASSERT_EQ(orv::CRC32ofBuffer(d.data() + offset, len), ~crc32) << n << "+" << offset;
            ASSERT_EQ(orv::CRC16ofBuffer(d.data() + offset, len, orv::crcCCITT), crc16);
            ASSERT_EQ(orv::CRC16ofBuffer(d.data() + offset, len, orv::crcZModem), xmodem);
        }
    }
}

// ---- Base-85 coding -------------------------------------------------------------------

std::string Encode85(const std::vector<uint8_t>& data)
{
    orv::TMemoryStream in, out;
    in.WriteBuffer(data.data(), static_cast<int64_t>(data.size()));
    // Writing leaves the position at the end, and the coder reads from the current position, so it
    // would find no input without this.
    in.SetPosition(0);
    orv::EncodeASCII85(in, out);
    // Copies by length, as the text is not assumed to end in a zero byte; the copy is made before
    // the stream is destroyed.
    return {reinterpret_cast<const char*>(out.Memory()), static_cast<size_t>(out.Size())};
}

// Returns the decoded bytes even when result reports a finding, so a test can check both.
std::vector<uint8_t> Decode85(const std::string& text, int32_t& result)
{
    orv::TMemoryStream in, out;
    in.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
    in.SetPosition(0);
    result = orv::DecodeASCII85(in, out);
    return {out.Memory(), out.Memory() + out.Size()};
}

// Turns each char into its byte value: "\xff" becomes 0xFF whether char is signed or not.
std::vector<uint8_t> Bytes(const std::string& s)
{
    return {s.begin(), s.end()};
}

// Lengths divisible by 4, where the coding agrees with Python's base64.a85encode(d) (with
// "~>" appended); d = LcgBytes(n, n) or the bytes given.
TEST(ASCII85, FullGroupsAgainstPython)
{
    struct Case {
        std::vector<uint8_t> data;
        std::string text;
    };
    // Built by count, because a literal "\0\0\0\0" would convert to an empty string.
    const std::string zero(4, '\0');
    const Case cases[] = {
        {LcgBytes(4, 4), "#MuD>~>"},
        {LcgBytes(8, 8), "%d9o^C1.rQ~>"},
        {LcgBytes(12, 12), "(%\\O+)6egQDcZGQ~>"},
        {LcgBytes(40, 40), "7Qn<fhV<TN/q)]`Xc4At%FN<8_l:^Uenm:P[FS5#L0%d)4P]Js~>"},
        {Bytes(zero + "Man " + zero + "\xff\xff\xff\xff"), "z9jqo^zs8W-!~>"},
        {{}, "~>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Encode85(c.data), c.text);
        // 99 is none of the expected results, so a value left unset would show.
        int32_t result = 99;
        EXPECT_EQ(Decode85(c.text, result), c.data) << c.text;
        EXPECT_EQ(result, 0);
    }
}

// A final group of n < 4 bytes is the n + 1 digits of its own value, worked out by hand:
// "A" = 65 = 0*85 + 65 -> "!b"; 0xFF = 3*85 + 0 -> "$!"; "Ma" = 19809 = 2*85^2 + 63*85 + 4
// -> "#`%"; 0xFFFFFF = 27*85^3 + 27*85^2 + 9*85 + 0 -> "<<*!"; "X" = 88 = 1*85 + 3 -> "\"$".
TEST(ASCII85, UnpaddedFinalGroup)
{
    // The short form 'z' stands for a full group of four zero bytes only: three zero bytes give
    // "!!!!". In the last case the full group gives 'z' and the rest is 0xFFFF = 65535 = 9*85^2 +
    // 6*85 + 0, hence "*'!".
    struct Case {
        std::string data;
        std::string text;
    };
    const Case cases[] = {
        {"A", "!b~>"},
        {"\xff", "$!~>"},
        {std::string(1, '\0'), "!!~>"},
        {"Ma", "#`%~>"},
        {"\xff\xff\xff", "<<*!~>"},
        {std::string(3, '\0'), "!!!!~>"},
        {"Man X", "9jqo^\"$~>"},
        {std::string(4, '\0') + "\xff\xff", "z*'!~>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Encode85(Bytes(c.data)), c.text);
        int32_t result = 99;
        EXPECT_EQ(Decode85(c.text, result), Bytes(c.data)) << c.text;
        EXPECT_EQ(result, 0);
    }
}

TEST(ASCII85, DecodeFindings)
{
    // A finding does not stop the decoding. Data holds what the arithmetic leaves after cutting to
    // the group's size, and result is 0, -1 for a value or character out of range, or -2 for a 'z'
    // inside a group.
    struct Case {
        std::string text;
        std::vector<uint8_t> data;
        int32_t result;
    };
    // Characters outside the digits still count as character minus '!'. A blank is -1, so "!! !b"
    // is -1*85^2 + 65 = -7160, or 0xFFFFE408 in 32 bits. A 'z' inside a group is 89, so "!z!!!" is
    // 89*85^3 = 0x03420065. In the last case the first group gives -1 and the second, "!z!!",
    // gives -2, which is what remains.
    const Case cases[] = {
        {"9jq\r\no^\n~>", Bytes("Man "), 0},  // CR and LF are skipped
        {"9jqo^", Bytes("Man "), 0},          // the end of the input ends too
        {"9jqo^~>9jqo^", Bytes("Man "), 0},   // nothing after '~' counts
        {"z~>", {0, 0, 0, 0}, 0},
        {"zz", {0, 0, 0, 0, 0, 0, 0, 0}, 0},
        {"s8W-!~>", {0xFF, 0xFF, 0xFF, 0xFF}, 0},
        {"s8W-\"~>", {0, 0, 0, 0}, -1},                                   // 2^32: does not fit 32 bits
        {"uuuuu~>", {0x08, 0x78, 0x0E, 0xC4}, -1},                        // 85^5 - 1, kept to 32 bits
        {"uu~>", {0x38}, -1},                                             // 84*85 + 84 = 7224 does not fit a byte
        {"!! !b~>", {0xFF, 0xFF, 0xE4, 0x08}, -1},                        // a blank inside a group
        {"!z!!!~>", {0x03, 0x42, 0x00, 0x65}, -2},                        // 'z' inside a group
        {"!z!!! !!!~>", {0x03, 0x42, 0x00, 0x65, 0xF6, 0xA1, 0x13}, -1},  // last finding counts
        {"! !!!!z!!~>", {0xFF, 0xF6, 0xA1, 0x13, 0x09, 0xCF, 0xD1}, -2},
    };
    for (const Case& c : cases) {
        int32_t result = 99;
        EXPECT_EQ(Decode85(c.text, result), c.data) << c.text;
        EXPECT_EQ(result, c.result) << c.text;
    }
}

TEST(ASCII85, EncodesFromThePosition)
{
    orv::TMemoryStream in, out;
    in.WriteBuffer("xxA", 3);
    // Skips "xx", so only the single byte "A" is coded.
    in.SetPosition(2);
    orv::EncodeASCII85(in, out);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.Memory()), 4), "!b~>");
    EXPECT_EQ(out.Size(), 4);
}

TEST(ASCII85, RoundTripOfEveryFinalGroupLength)
{
    for (size_t n : {1u, 2u, 3u, 4u, 5u, 99u, 100u, 65537u, 200003u}) {
        std::vector<uint8_t> data = LcgBytes(n, 3);
        // Rounding i down to a multiple of 4 puts the zeros on a group boundary (50 becomes 48),
        // so a whole group is zero and takes the 'z' form. The bound i + 8 < n keeps the four
        // bytes inside the data.
        for (size_t i = 0; i + 8 < n; i += 50)  // some zero groups
            std::fill_n(data.begin() + static_cast<std::ptrdiff_t>(i & ~size_t{3}), 4, 0);
        const std::string text = Encode85(data);
        int32_t result = 99;
        EXPECT_EQ(Decode85(text, result), data) << n;
        EXPECT_EQ(result, 0);
    }
}

// ---- Combinations ---------------------------------------------------------------------

TEST(NextCombination, VisitsAllSubsetsInOrder)
{
    // Element 0 is k = 2 and the first combination follows it. It goes into seen by hand, because
    // the loop records only what each step produces.
    std::vector<uint8_t> comb = {2, 1, 2};
    std::vector<std::vector<uint8_t>> seen = {{1, 2}};
    while (orv::NextCombination(comb, 4))
        seen.push_back({comb[1], comb[2]});
    const std::vector<std::vector<uint8_t>> expected = {{1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(comb, (std::vector<uint8_t>{2, 3, 4}));  // the last one stays
}

TEST(NextCombination, CountsBinomials)
{
    struct Case {
        int32_t n, k;
        int count;  // n over k
    };
    const Case cases[] = {{1, 1, 1}, {5, 5, 1}, {6, 1, 6}, {10, 3, 120}, {12, 6, 924}};
    for (const Case& c : cases) {
        std::vector<uint8_t> comb(static_cast<size_t>(c.k) + 1);
        comb[0] = static_cast<uint8_t>(c.k);
        for (int32_t i = 1; i <= c.k; ++i)
            comb[i] = static_cast<uint8_t>(i);
        // Starts at 1 for the combination set up above. With n = k = 5 the first call already
        // returns false and the count stays 1.
        int count = 1;
        while (orv::NextCombination(comb, c.n))
            ++count;
        EXPECT_EQ(count, c.count) << c.n << " " << c.k;
    }
}

TEST(NextCombination, RejectsSizesThatDoNotFit)
{
    struct Case {
        std::vector<uint8_t> comb;
        int32_t n;
    };
    const Case cases[] = {
        {{}, 4},         // no k
        {{3, 1, 2}, 4},  // k beyond the array
        {{0}, 4},        // empty combination
        {{2, 1, 2}, 1},  // k > N
        {{2, 1, 2}, 0},
        {{2, 1, 2}, 256},  // values would not fit a byte
    };
    for (const Case& c : cases) {
        // Works on a copy, since the routine changes its argument; a refused call must leave the
        // array as it was.
        std::vector<uint8_t> comb = c.comb;
        EXPECT_FALSE(orv::NextCombination(comb, c.n));
        EXPECT_EQ(comb, c.comb);
    }
}

}  // namespace
