#include "foundation/dstruct.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// The test buffers: x' = x * 1103515245 + 12345 (mod 2^32), byte = x >> 24, from x = seed.
// The same generator in Python produced the expected values below.
std::vector<uint8_t> LcgBytes(size_t n, uint32_t seed)
{
    std::vector<uint8_t> out(n);
    uint32_t x = seed;
    for (uint8_t& b : out) {
        x = x * 1103515245u + 12345u;
        b = static_cast<uint8_t>(x >> 24);
    }
    return out;
}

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
        {1, 0xD3D99E8Bu, 0x58E5, 0xB915},      {15, 0x730FF20Au, 0xAABB, 0xE478},
        {16, 0xB798409Bu, 0x06AC, 0x6CA6},     {63, 0xD0AFB888u, 0x5205, 0xC160},
        {64, 0xAC2C1F07u, 0x0D33, 0xDBE9},     {65, 0xEBE5A9ADu, 0xFA3A, 0x8B81},
        {79, 0xB29C2310u, 0xEEC9, 0xAFAC},     {127, 0xF1FD70A1u, 0x07E5, 0x49BC},
        {128, 0x11F80B6Fu, 0xE73F, 0x1735},    {129, 0x081D3421u, 0x3077, 0xD568},
        {1000, 0x0C5F3BAAu, 0xB97A, 0xBCD9},   {4103, 0xDEF3B1EFu, 0x1AC2, 0xE97F},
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
    for (size_t offset = 0; offset < 8; ++offset) {
        for (size_t n = 1; n + offset <= d.size(); n += (n < 200 ? 1 : 37)) {
            uint32_t crc32 = 0xFFFFFFFFu;
            uint16_t crc16 = 0xFFFF;
            for (size_t i = 0; i < n; ++i) {
                crc32 = orv::CalcNextCRC32(d[offset + i], crc32);
                crc16 = orv::CalcNextCRC16(d[offset + i], crc16);
            }
            const auto len = static_cast<int32_t>(n);
            ASSERT_EQ(orv::CRC32ofBuffer(d.data() + offset, len), ~crc32) << n << "+" << offset;
            ASSERT_EQ(orv::CRC16ofBuffer(d.data() + offset, len, orv::crcCCITT), crc16);
        }
    }
}

// ---- Combinations ---------------------------------------------------------------------

TEST(NextCombination, VisitsAllSubsetsInOrder)
{
    std::vector<uint8_t> comb = {2, 1, 2};
    std::vector<std::vector<uint8_t>> seen = {{1, 2}};
    while (orv::NextCombination(comb, 4))
        seen.push_back({comb[1], comb[2]});
    const std::vector<std::vector<uint8_t>> expected = {{1, 2}, {1, 3}, {1, 4},
                                                        {2, 3}, {2, 4}, {3, 4}};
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
        {{}, 4},           // no k
        {{3, 1, 2}, 4},    // k beyond the array
        {{0}, 4},          // empty combination
        {{2, 1, 2}, 1},    // k > N
        {{2, 1, 2}, 0},
        {{2, 1, 2}, 256},  // values would not fit a byte
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> comb = c.comb;
        EXPECT_FALSE(orv::NextCombination(comb, c.n));
        EXPECT_EQ(comb, c.comb);
    }
}

}  // namespace
