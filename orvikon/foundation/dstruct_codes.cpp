// Checksums, base-85 coding and combinations of Dstruct.
#include "orvikon/foundation/dstruct.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "orvikon/rtl/stream.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace orv {

namespace {

// ---- CRC tables -----------------------------------------------------------------------

// Entry i is the CRC of the byte i shifted into a zero register, most significant bit first.
constexpr std::array<uint16_t, 256> MakeCRC16Table()
{
    std::array<uint16_t, 256> t{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned r = i << 8;
        for (int k = 0; k < 8; ++k)
            r = (r & 0x8000u) ? (r << 1) ^ 0x1021u : r << 1;
        t[i] = static_cast<uint16_t>(r);
    }
    return t;
}

constexpr auto kCRC16Table = MakeCRC16Table();

// Slicing-by-8 tables of CRC-16: row k holds the CRC of byte i followed by k zero bytes, so
// that eight bytes cost eight independent look-ups instead of a chain of eight.
using CRC16Tables = std::array<std::array<uint16_t, 256>, 8>;

constexpr CRC16Tables MakeCRC16Tables()
{
    CRC16Tables t{};
    t[0] = kCRC16Table;
    for (int s = 1; s < 8; ++s)
        for (unsigned i = 0; i < 256; ++i)
            t[s][i] = static_cast<uint16_t>(kCRC16Table[t[s - 1][i] >> 8] ^ (t[s - 1][i] << 8));
    return t;
}

constexpr CRC16Tables kCRC16Tables = MakeCRC16Tables();

// Slicing-by-8 tables of the reflected polynomial $EDB88320; row 0 is the standard table.
using CRC32Tables = std::array<std::array<uint32_t, 256>, 8>;

constexpr CRC32Tables MakeCRC32Tables()
{
    CRC32Tables t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t r = i;
        for (int k = 0; k < 8; ++k)
            r = (r & 1u) ? (r >> 1) ^ 0xEDB88320u : r >> 1;
        t[0][i] = r;
    }
    for (int s = 1; s < 8; ++s)
        for (uint32_t i = 0; i < 256; ++i)
            t[s][i] = (t[s - 1][i] >> 8) ^ t[0][t[s - 1][i] & 0xFFu];
    return t;
}

constexpr CRC32Tables kCRC32Tables = MakeCRC32Tables();

uint32_t LoadLE32(const uint8_t* p)
{
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// Advances the raw CRC-32 register over Len bytes, eight at a time through the slices.
uint32_t CRC32Slicing(const uint8_t* p, size_t len, uint32_t crc)
{
    const auto& t = kCRC32Tables;
    for (; len >= 8; p += 8, len -= 8) {
        const uint32_t lo = LoadLE32(p) ^ crc;
        const uint32_t hi = LoadLE32(p + 4);
        crc = t[7][lo & 0xFFu] ^ t[6][(lo >> 8) & 0xFFu] ^ t[5][(lo >> 16) & 0xFFu] ^ t[4][lo >> 24] ^
              t[3][hi & 0xFFu] ^ t[2][(hi >> 8) & 0xFFu] ^ t[1][(hi >> 16) & 0xFFu] ^ t[0][hi >> 24];
    }
    for (; len > 0; ++p, --len)
        crc = t[0][(*p ^ crc) & 0xFFu] ^ (crc >> 8);
    return crc;
}

#if defined(__x86_64__)

#define ORV_CLMUL_TARGET __attribute__((target("pclmul,sse4.1")))

ORV_CLMUL_TARGET inline __m128i Load128(const uint8_t* q)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
}

// Folds the 128-bit accumulator forward over 128 bits with the constant pair K and adds
// the next data.
ORV_CLMUL_TARGET inline __m128i Fold128(__m128i acc, __m128i k, __m128i data)
{
    const __m128i lo = _mm_clmulepi64_si128(acc, k, 0x00);
    const __m128i hi = _mm_clmulepi64_si128(acc, k, 0x11);
    return _mm_xor_si128(_mm_xor_si128(hi, lo), data);
}

// Advances the raw CRC-32 register over Len bytes (Len >= 64, a multiple of 16) by folding
// 512 bits at a time with carry-less multiplication, then reduces with Barrett's method.
// The constants are powers of x modulo the polynomial, bit-reflected.
ORV_CLMUL_TARGET uint32_t CRC32Clmul(const uint8_t* p, size_t len, uint32_t crc)
{
    alignas(16) static const uint64_t k1k2[] = {0x0154442bd4, 0x01c6e41596};
    alignas(16) static const uint64_t k3k4[] = {0x01751997d0, 0x00ccaa009e};
    alignas(16) static const uint64_t k5k0[] = {0x0163cd6124, 0x0000000000};
    alignas(16) static const uint64_t poly[] = {0x01db710641, 0x01f7011641};

    __m128i x1 = _mm_xor_si128(Load128(p), _mm_cvtsi32_si128(static_cast<int>(crc)));
    __m128i x2 = Load128(p + 16);
    __m128i x3 = Load128(p + 32);
    __m128i x4 = Load128(p + 48);
    p += 64;
    len -= 64;

    __m128i k = _mm_load_si128(reinterpret_cast<const __m128i*>(k1k2));
    for (; len >= 64; p += 64, len -= 64) {
        x1 = Fold128(x1, k, Load128(p));
        x2 = Fold128(x2, k, Load128(p + 16));
        x3 = Fold128(x3, k, Load128(p + 32));
        x4 = Fold128(x4, k, Load128(p + 48));
    }

    k = _mm_load_si128(reinterpret_cast<const __m128i*>(k3k4));
    x1 = Fold128(x1, k, x2);
    x1 = Fold128(x1, k, x3);
    x1 = Fold128(x1, k, x4);
    for (; len >= 16; p += 16, len -= 16)
        x1 = Fold128(x1, k, Load128(p));

    // 128 bits to 64.
    const __m128i mask32 = _mm_setr_epi32(~0, 0, ~0, 0);
    __m128i x0 = _mm_clmulepi64_si128(x1, k, 0x10);
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), x0);
    k = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(k5k0));
    x0 = _mm_srli_si128(x1, 4);
    x1 = _mm_clmulepi64_si128(_mm_and_si128(x1, mask32), k, 0x00);
    x1 = _mm_xor_si128(x1, x0);

    // Barrett reduction to 32 bits.
    k = _mm_load_si128(reinterpret_cast<const __m128i*>(poly));
    x0 = _mm_clmulepi64_si128(_mm_and_si128(x1, mask32), k, 0x10);
    x0 = _mm_clmulepi64_si128(_mm_and_si128(x0, mask32), k, 0x00);
    x1 = _mm_xor_si128(x1, x0);
    return static_cast<uint32_t>(_mm_extract_epi32(x1, 1));
}

bool HaveClmul()
{
    static const bool have = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return have;
}

#undef ORV_CLMUL_TARGET

#endif

}  // namespace

// ---- CRC-16 ---------------------------------------------------------------------------

uint16_t CalcNextCRC16(uint8_t B, uint16_t CRC)
{
    return static_cast<uint16_t>(kCRC16Table[((CRC >> 8) ^ B) & 0xFFu] ^ (CRC << 8));
}

uint16_t CRC16ofBuffer(const void* Buf, int32_t N, TCRC16Mode Mode)
{
    uint16_t crc = Mode == crcCCITT ? 0xFFFF : 0;
    if (N <= 0 || Buf == nullptr) return crc;
    const auto* p = static_cast<const uint8_t*>(Buf);
    size_t len = static_cast<size_t>(N);
    const CRC16Tables& t = kCRC16Tables;
    for (; len >= 8; p += 8, len -= 8) {
        const unsigned b0 = p[0] ^ (crc >> 8u), b1 = p[1] ^ (crc & 0xFFu);
        crc = static_cast<uint16_t>(t[7][b0] ^ t[6][b1] ^ t[5][p[2]] ^ t[4][p[3]] ^ t[3][p[4]] ^ t[2][p[5]] ^
                                    t[1][p[6]] ^ t[0][p[7]]);
    }
    for (; len > 0; ++p, --len)
        crc = CalcNextCRC16(*p, crc);
    return crc;
}

// ---- CRC-32 ---------------------------------------------------------------------------

uint32_t CalcNextCRC32(uint8_t B, uint32_t CRC)
{
    return kCRC32Tables[0][(B ^ CRC) & 0xFFu] ^ (CRC >> 8);
}

uint32_t CRC32ofBuffer(const void* Buf, int32_t N)
{
    if (N < 1 || Buf == nullptr) return 0;
    const auto* p = static_cast<const uint8_t*>(Buf);
    size_t len = static_cast<size_t>(N);
    uint32_t crc = 0xFFFFFFFFu;
#if defined(__x86_64__)
    if (len >= 64 && HaveClmul()) {
        const size_t blocks = len & ~size_t{15};
        crc = CRC32Clmul(p, blocks, crc);
        p += blocks;
        len -= blocks;
    }
#endif
    return ~CRC32Slicing(p, len, crc);
}

// ---- Base-85 coding -------------------------------------------------------------------

namespace {

constexpr size_t kChunk = size_t{1} << 16;  // a multiple of the 4-byte group

// Collects output bytes and writes them to the stream in chunks.
class ChunkWriter {
public:
    explicit ChunkWriter(TStream& Out) : out_(Out) { buf_.reserve(kChunk + 8); }
    void Put(uint8_t B) { buf_.push_back(B); }
    void FlushIfFull()
    {
        if (buf_.size() >= kChunk) Flush();
    }
    void Flush()
    {
        out_.WriteBuffer(buf_.data(), static_cast<int64_t>(buf_.size()));
        buf_.clear();
    }

private:
    TStream& out_;
    std::vector<uint8_t> buf_;
};

// Writes the N + 1 base-85 digits of the N-byte big-endian group G, most significant first.
void PutGroup85(ChunkWriter& W, const uint8_t* G, int N)
{
    uint32_t v = 0;
    for (int i = 0; i < N; ++i)
        v = v << 8 | G[i];
    char digits[5];
    for (int i = N; i >= 0; --i) {
        digits[i] = static_cast<char>('!' + v % 85);
        v /= 85;
    }
    for (int i = 0; i <= N; ++i)
        W.Put(static_cast<uint8_t>(digits[i]));
}

// The next character of the input, skipping CR and LF; false at the end.
bool NextChar85(TStream& In, uint8_t& C)
{
    do {
        if (In.Read(&C, 1) != 1) return false;
    } while (C == '\r' || C == '\n');
    return true;
}

}  // namespace

void EncodeASCII85(TStream& InStream, TStream& OutStream)
{
    ChunkWriter w(OutStream);
    std::vector<uint8_t> in(kChunk);
    for (;;) {
        const int64_t got = InStream.Read(in.data(), static_cast<int64_t>(kChunk));
        const size_t n = got > 0 ? static_cast<size_t>(got) : 0;
        for (size_t i = 0; i < n; i += 4) {
            const uint8_t* g = &in[i];
            const int len = static_cast<int>(std::min<size_t>(4, n - i));
            if (len == 4 && (g[0] | g[1] | g[2] | g[3]) == 0)
                w.Put('z');
            else
                PutGroup85(w, g, len);
            w.FlushIfFull();
        }
        // A short read is the end of the input, as a group of fewer than 4 bytes is.
        if (n < kChunk) break;
    }
    w.Put('~');
    w.Put('>');
    w.Flush();
}

int32_t DecodeASCII85(TStream& InStream, TStream& OutStream)
{
    ChunkWriter w(OutStream);
    int32_t result = 0;
    bool ended = false;
    uint8_t c = 0;
    while (!ended && NextChar85(InStream, c)) {
        if (c == 'z') {
            for (int i = 0; i < 4; ++i)
                w.Put(0);
            w.FlushIfFull();
            continue;
        }
        uint8_t group[5] = {c};
        int m = 1;
        while (m < 5 && NextChar85(InStream, group[m]))
            ++m;
        ended = m < 5;
        for (int i = m - 1; i >= 0; --i)
            if (group[i] == '~') {
                m = i;
                ended = true;
                break;
            }
        uint32_t v = 0;
        uint64_t exact = 0;
        bool valid = true;
        for (int i = 0; i < m; ++i) {
            const uint8_t d = group[i];
            if (d < '!' || d > 'u') {
                result = d == 'z' ? -2 : -1;
                valid = false;
            }
            v = v * 85u + d - 33u;
            exact = exact * 85u + (d - 33u);
        }
        // A group whose value does not fit its bytes (above 2^32 - 1 for a full group)
        // cannot come from the encoder; its bytes would be cut silently.
        if (valid && m > 0 && exact >> (8 * (m - 1)) != 0) result = -1;
        for (int i = m - 2; i >= 0; --i)
            w.Put(static_cast<uint8_t>(v >> (8 * i)));
        w.FlushIfFull();
    }
    w.Flush();
    return result;
}

// ---- Combinations ---------------------------------------------------------------------

bool NextCombination(std::span<uint8_t> Comb, int32_t N)
{
    if (Comb.empty() || N < 1 || N > 255) return false;
    const int32_t k = Comb[0];
    if (k < 1 || k > N || static_cast<size_t>(k) >= Comb.size()) return false;
    int32_t i = k;
    while (i >= 1 && Comb[i] >= N - k + i)
        --i;
    if (i < 1) return false;
    ++Comb[i];
    for (int32_t j = i + 1; j <= k; ++j)
        Comb[j] = static_cast<uint8_t>(Comb[j - 1] + 1);
    return true;
}

}  // namespace orv
