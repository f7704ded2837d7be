#include "orvikon/numerics/fourier.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <new>
#include <numbers>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "orvikon/framework/properties.h"
#include "orvikon/framework/registry.h"

namespace orv {

namespace {

constexpr const char* kBadLength = "FFT data length must be power of 2";
constexpr const char* kNoMemory = "not enough memory on heap";

constexpr long double kPi = std::numbers::pi_v<long double>;

// Start values of the extreme searches.
constexpr double kMaxStart = 1.7e308;

bool IsValidSize(int32_t N)
{
    return N >= 1 && N <= TFastFourier::MaxSpectrumSize && (N & (N - 1)) == 0;
}

// The largest size whose twiddles are kept between transforms (16 MB of them).
constexpr int32_t kMaxTableSize = 1 << 20;

// A zero-filled buffer of 2N doubles, or nullptr when the allocation fails.
std::unique_ptr<double[]> AllocSamples(int32_t N)
{
    try {
        return std::make_unique<double[]>(2 * static_cast<size_t>(N));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Room for the twiddles of all stages of size N, or nullptr.
std::unique_ptr<double[]> AllocTwiddles(int32_t N)
{
    if (N < 2 || N > kMaxTableSize) return nullptr;
    try {
        return std::make_unique_for_overwrite<double[]>(2 * static_cast<size_t>(N));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// ---- transform ------------------------------------------------------------------------
//
// The butterflies are the classic in-place radix-2 ones with twiddles from the sine
// recurrence. Only their order differs from the textbook loop: a butterfly of stage h
// reads the two outputs of stage h/2 in its own block of 2h samples, so two stages (four
// with AVX-512) are done at once on each group of 4h (16h) samples while it is in
// registers, the small stages block by block while a block is in cache. Every butterfly computes the same operations
// on the same values as in the textbook order, so the results are identical. Twiddles are
// pairs (wr, wi) of doubles; a table holds those of every stage, stage h at pairs
// h - 1 .. 2h - 2.

// The bit of Bits bits reversed.
size_t ReverseBits(size_t X, unsigned Bits)
{
    size_t r = 0;
    for (unsigned b = 0; b < Bits; ++b, X >>= 1)
        r = (r << 1) | (X & 1);
    return r;
}

// Samples per cache block; also the twiddle pairs of a chunk on the stack.
constexpr size_t kBlock = 1024;
// Samples per block of the second cache level, for the stages of a transform without a
// table.
constexpr size_t kCachedBlock = size_t{1} << 16;
// Room for the starts of the recurrences of the stages beyond the smallest block.
constexpr size_t kSeedPairs = 64;

// The number of stages of the next pass over the stages beyond the cache blocks when Left
// are left: up to Max (4 with AVX-512, else 2), and no pass of one stage unless only one is
// left.
constexpr unsigned StagesPerPass(size_t Left, unsigned Max)
{
    const unsigned four = Left > 4 ? (Left == 5 ? 3 : 4) : static_cast<unsigned>(Left);
    return std::min(four, Max);
}

// The twiddle recurrences of the passes over Left stages.
constexpr size_t SeedCount(size_t Left, unsigned Max)
{
    size_t count = 0;
    for (; Left > 0; Left -= StagesPerPass(Left, Max))
        count += (size_t{1} << StagesPerPass(Left, Max)) - 1;
    return count;
}
constexpr size_t kMostStagesBeyondBlocks =
    std::countr_zero(static_cast<size_t>(TFastFourier::MaxSpectrumSize) / kBlock);
static_assert(SeedCount(kMostStagesBeyondBlocks, 4) <= kSeedPairs &&
              SeedCount(kMostStagesBeyondBlocks, 2) <= kSeedPairs);

// The recurrence of one stage: wpr = -2 sin^2(theta/2), wpi = sin theta with theta =
// Direction 2 pi / (2h), both held as doubles, as are wr and wi between steps.
struct TTwiddleStep {
    double wpr = 0;
    double wpi = 0;
    TTwiddleStep() = default;
    TTwiddleStep(int32_t Direction, size_t h)
    {
        const double theta = static_cast<double>(Direction * 2 * kPi / static_cast<long double>(2 * h));
        const long double half = std::sin(static_cast<long double>(theta) / 2);
        wpr = static_cast<double>(-2 * half * half);
        wpi = static_cast<double>(std::sin(static_cast<long double>(theta)));
    }
};

// (Wr, Wi) becomes the next twiddle of its stage.
inline void NextTwiddle(const TTwiddleStep& Step, double& Wr, double& Wi)
{
    const long double wr = Wr, wi = Wi;
    Wr = static_cast<double>(wr * Step.wpr - wi * Step.wpi + wr);
    Wi = static_cast<double>(wi * Step.wpr + wr * Step.wpi + wi);
}

// Count twiddles of a stage from (Wr, Wi) on; (Wr, Wi) becomes the twiddle after the last.
void FillTwiddles(const TTwiddleStep& Step, double& Wr, double& Wi, double* Out, size_t Count)
{
    for (size_t t = 0; t < Count; ++t) {
        Out[2 * t] = Wr;
        Out[2 * t + 1] = Wi;
        NextTwiddle(Step, Wr, Wi);
    }
}

// Going backwards (Direction -1) negates theta and wpi, and so exactly every wi: the
// table of the forward direction serves both, with Conj set.
void FillTwiddleTable(double* Table, size_t N)
{
    for (size_t h = 1; h < N; h *= 2) {
        double wr = 1.0, wi = 0.0;
        FillTwiddles(TTwiddleStep(1, h), wr, wi, Table + 2 * (h - 1), h);
    }
}

#if defined(__SSE2__)
using TCplx = __m128d;  // (re, im)

inline TCplx LoadC(const double* P)
{
    return _mm_loadu_pd(P);
}

inline void StoreC(double* P, TCplx V)
{
    _mm_storeu_pd(P, V);
}

// (wr qr - wi qi, wr qi + wi qr): the subtraction as the addition of the negated product,
// which rounds the same.
template <bool Conj>
inline TCplx Twiddled(const double* W, TCplx Q)
{
    const __m128d w = _mm_loadu_pd(W);
    const __m128d wr = _mm_unpacklo_pd(w, w);
    __m128d wi = _mm_unpackhi_pd(w, w);
    if constexpr (Conj) wi = _mm_xor_pd(wi, _mm_set1_pd(-0.0));
    const __m128d swapped = _mm_shuffle_pd(Q, Q, 1);
    const __m128d cross = _mm_xor_pd(_mm_mul_pd(wi, swapped), _mm_set_pd(0.0, -0.0));
    return _mm_add_pd(_mm_mul_pd(wr, Q), cross);
}

inline void Butterfly(TCplx& P, TCplx& Q, TCplx T)
{
    Q = _mm_sub_pd(P, T);
    P = _mm_add_pd(P, T);
}
#else
struct TCplx {
    double re, im;
};

inline TCplx LoadC(const double* P)
{
    return {P[0], P[1]};
}

inline void StoreC(double* P, TCplx V)
{
    P[0] = V.re;
    P[1] = V.im;
}

template <bool Conj>
inline TCplx Twiddled(const double* W, TCplx Q)
{
    const double wr = W[0];
    const double wi = Conj ? -W[1] : W[1];
    return {wr * Q.re - wi * Q.im, wr * Q.im + wi * Q.re};
}

inline void Butterfly(TCplx& P, TCplx& Q, TCplx T)
{
    Q = {P.re - T.re, P.im - T.im};
    P = {P.re + T.re, P.im + T.im};
}
#endif

// One stage on a group of 2h samples: pairs (P[t], Q[t]) with twiddles Tw[t], t < Count.
template <bool Conj>
inline void OneStage(double* P, double* Q, const double* Tw, size_t Count)
{
    for (size_t t = 0; t < Count; ++t) {
        TCplx p = LoadC(P + 2 * t), q;
        Butterfly(p, q, Twiddled<Conj>(Tw + 2 * t, LoadC(Q + 2 * t)));
        StoreC(P + 2 * t, p);
        StoreC(Q + 2 * t, q);
    }
}

// Stages h and 2h on Count positions t of one group of 4h samples, whose quarters begin at
// Q[0..3]: T1 holds stage h's twiddles of those t, T2 stage 2h's of t and T2h of t + h.
template <bool Conj>
inline void TwoStagesOfGroup(double* const Q[4], size_t Count, const double* T1, const double* T2, const double* T2h)
{
    for (size_t t = 0; t < Count; ++t) {
        TCplx x0 = LoadC(Q[0] + 2 * t), x1, x2 = LoadC(Q[2] + 2 * t), x3;
        Butterfly(x0, x1, Twiddled<Conj>(T1 + 2 * t, LoadC(Q[1] + 2 * t)));
        Butterfly(x2, x3, Twiddled<Conj>(T1 + 2 * t, LoadC(Q[3] + 2 * t)));
        TCplx y2, y3;
        Butterfly(x0, y2, Twiddled<Conj>(T2 + 2 * t, x2));
        Butterfly(x1, y3, Twiddled<Conj>(T2h + 2 * t, x3));
        StoreC(Q[0] + 2 * t, x0);
        StoreC(Q[1] + 2 * t, x1);
        StoreC(Q[2] + 2 * t, y2);
        StoreC(Q[3] + 2 * t, y3);
    }
}

// Stages h and 2h on the groups of 4h samples in A[0 .. Count): T1 holds the twiddles of
// stage h, T2 those of stage 2h.
template <bool Conj>
void TwoStages(double* A, size_t Count, size_t h, const double* T1, const double* T2)
{
    for (size_t s = 0; s < Count; s += 4 * h) {
        double* const q[4] = {A + 2 * s, A + 2 * (s + h), A + 2 * (s + 2 * h), A + 2 * (s + 3 * h)};
        TwoStagesOfGroup<Conj>(q, h, T1, T2, T2 + 2 * h);
    }
}

// The stages h = From, 2 From, ... below To over groups in A[0 .. Count), two at a time.
template <bool Conj>
void StagesFromTable(double* A, size_t Count, size_t From, size_t To, const double* Table)
{
    size_t h = From;
    for (; 2 * h < To; h *= 4)
        TwoStages<Conj>(A, Count, h, Table + 2 * (h - 1), Table + 2 * (2 * h - 1));
    if (h < To)
        for (size_t s = 0; s < Count; s += 2 * h)
            OneStage<Conj>(A + 2 * s, A + 2 * (s + h), Table + 2 * (h - 1), h);
}

// The stages from From inside blocks of kBlock samples, then the others over all of A, each
// part by Stages(A, Count, From, To, Table).
template <void (*Stages)(double*, size_t, size_t, size_t, const double*)>
void BlockedButterflies(double* A, size_t N, const double* Table, size_t From = 1)
{
    const size_t block = std::min(N, kBlock);
    for (size_t b = 0; b < N; b += block)
        Stages(A + 2 * b, block, From, block, Table);
    Stages(A, N, block, N, Table);
}

#if defined(__x86_64__) && defined(__GNUC__)
// The same butterflies two at a time in 256-bit registers, for processors with AVX (no
// fused multiply-add, so every product and sum rounds as in the SSE2 code).
#define ORV_FFT_AVX 1

using TCplx2 = __m256d;  // (re, im) of two neighbouring samples

template <bool Conj>
[[gnu::target("avx"), gnu::always_inline]] inline TCplx2 Twiddled2(const double* W, TCplx2 Q)
{
    const __m256d w = _mm256_loadu_pd(W);
    const __m256d wr = _mm256_movedup_pd(w);
    __m256d wi = _mm256_permute_pd(w, 0xF);
    if constexpr (Conj) wi = _mm256_xor_pd(wi, _mm256_set1_pd(-0.0));
    const __m256d swapped = _mm256_permute_pd(Q, 0x5);
    const __m256d cross = _mm256_xor_pd(_mm256_mul_pd(wi, swapped), _mm256_set_pd(0.0, -0.0, 0.0, -0.0));
    return _mm256_add_pd(_mm256_mul_pd(wr, Q), cross);
}

[[gnu::target("avx"), gnu::always_inline]] inline void Butterfly2(TCplx2& P, TCplx2& Q, TCplx2 T)
{
    Q = _mm256_sub_pd(P, T);
    P = _mm256_add_pd(P, T);
}

// OneStage and TwoStages for h >= 2 (an even count of twiddles).
template <bool Conj>
[[gnu::target("avx")]] void OneStageAvx(double* P, double* Q, const double* Tw, size_t Count)
{
    for (size_t t = 0; t < Count; t += 2) {
        __m256d p = _mm256_loadu_pd(P + 2 * t), q;
        Butterfly2(p, q, Twiddled2<Conj>(Tw + 2 * t, _mm256_loadu_pd(Q + 2 * t)));
        _mm256_storeu_pd(P + 2 * t, p);
        _mm256_storeu_pd(Q + 2 * t, q);
    }
}

// TwoStagesOfGroup for an even Count.
template <bool Conj>
[[gnu::target("avx")]] inline void TwoStagesOfGroupAvx(double* const Q[4], size_t Count, const double* T1,
                                                       const double* T2, const double* T2h)
{
    for (size_t t = 0; t < Count; t += 2) {
        __m256d x0 = _mm256_loadu_pd(Q[0] + 2 * t), x1, x2 = _mm256_loadu_pd(Q[2] + 2 * t), x3;
        Butterfly2(x0, x1, Twiddled2<Conj>(T1 + 2 * t, _mm256_loadu_pd(Q[1] + 2 * t)));
        Butterfly2(x2, x3, Twiddled2<Conj>(T1 + 2 * t, _mm256_loadu_pd(Q[3] + 2 * t)));
        __m256d y2, y3;
        Butterfly2(x0, y2, Twiddled2<Conj>(T2 + 2 * t, x2));
        Butterfly2(x1, y3, Twiddled2<Conj>(T2h + 2 * t, x3));
        _mm256_storeu_pd(Q[0] + 2 * t, x0);
        _mm256_storeu_pd(Q[1] + 2 * t, x1);
        _mm256_storeu_pd(Q[2] + 2 * t, y2);
        _mm256_storeu_pd(Q[3] + 2 * t, y3);
    }
}

template <bool Conj>
[[gnu::target("avx")]] void TwoStagesAvx(double* A, size_t Count, size_t h, const double* T1, const double* T2)
{
    for (size_t s = 0; s < Count; s += 4 * h) {
        double* const q[4] = {A + 2 * s, A + 2 * (s + h), A + 2 * (s + 2 * h), A + 2 * (s + 3 * h)};
        TwoStagesOfGroupAvx<Conj>(q, h, T1, T2, T2 + 2 * h);
    }
}

template <bool Conj>
[[gnu::target("avx")]] void StagesFromTableAvx(double* A, size_t Count, size_t From, size_t To, const double* Table)
{
    size_t h = From;
    if (h == 1 && 2 * h < To) {
        TwoStages<Conj>(A, Count, 1, Table, Table + 2);
        h = 4;
    }
    for (; 2 * h < To; h *= 4)
        TwoStagesAvx<Conj>(A, Count, h, Table + 2 * (h - 1), Table + 2 * (2 * h - 1));
    if (h < To) {
        for (size_t s = 0; s < Count; s += 2 * h) {
            if (h == 1)
                OneStage<Conj>(A + 2 * s, A + 2 * (s + h), Table, 1);
            else
                OneStageAvx<Conj>(A + 2 * s, A + 2 * (s + h), Table + 2 * (h - 1), h);
        }
    }
}

bool HasAvx()
{
    static const bool has = __builtin_cpu_supports("avx");
    return has;
}

// Four butterflies at a time in 512-bit registers, several stages per pass. The products
// are the rounding-mode forms of the multiplication, which the compiler never fuses with
// the following addition (AVX-512 has fused multiply-add).
#define ORV_FFT_AVX512 1

bool HasAvx512()
{
    static const bool has = __builtin_cpu_supports("avx512f");
    return has;
}

template <bool Conj>
[[gnu::target("avx512f"), gnu::always_inline]] inline __m512d Twiddled4(const double* W, __m512d Q)
{
    const __m512d w = _mm512_loadu_pd(W);
    const __m512d wr = __builtin_shufflevector(w, w, 0, 0, 2, 2, 4, 4, 6, 6);
    __m512d wi = __builtin_shufflevector(w, w, 1, 1, 3, 3, 5, 5, 7, 7);
    const __m512i sign = _mm512_set1_epi64(INT64_MIN);
    if constexpr (Conj) wi = _mm512_castsi512_pd(_mm512_xor_si512(_mm512_castpd_si512(wi), sign));
    const __m512d swapped = __builtin_shufflevector(Q, Q, 1, 0, 3, 2, 5, 4, 7, 6);
    const __m512d product = _mm512_maskz_mul_round_pd(0xFF, wi, swapped, _MM_FROUND_CUR_DIRECTION);
    const __m512i evenSign = _mm512_set_epi64(0, INT64_MIN, 0, INT64_MIN, 0, INT64_MIN, 0, INT64_MIN);
    const __m512d cross = _mm512_castsi512_pd(_mm512_xor_si512(_mm512_castpd_si512(product), evenSign));
    return _mm512_add_pd(_mm512_maskz_mul_round_pd(0xFF, wr, Q, _MM_FROUND_CUR_DIRECTION), cross);
}

[[gnu::target("avx512f"), gnu::always_inline]] inline void Butterfly4(__m512d& P, __m512d& Q, __m512d T)
{
    Q = _mm512_sub_pd(P, T);
    P = _mm512_add_pd(P, T);
}

// S stages h, 2h, .. on Count positions t (a multiple of 4) of one group of 2^S h samples,
// whose parts of h samples begin at Q[0 .. 2^S). Stage h 2^s takes the twiddles of its
// part j from T[2^s - 1 + j] + 2t, j < 2^s.
template <bool Conj, unsigned S>
[[gnu::target("avx512f")]] inline void StagesOfGroupAvx512(double* const* Q, size_t Count, const double* const* T)
{
    constexpr unsigned parts = 1u << S;
    for (size_t t = 0; t < Count; t += 4) {
        __m512d x[parts];
#pragma GCC unroll 16
        for (unsigned k = 0; k < parts; ++k)
            x[k] = _mm512_loadu_pd(Q[k] + 2 * t);
#pragma GCC unroll 4
        for (unsigned s = 0; s < S; ++s) {
            const unsigned half = 1u << s;
#pragma GCC unroll 16
            for (unsigned b = 0; b < parts; b += 2 * half)
#pragma GCC unroll 8
                for (unsigned j = 0; j < half; ++j)
                    Butterfly4(x[b + j], x[b + j + half], Twiddled4<Conj>(T[half - 1 + j] + 2 * t, x[b + j + half]));
        }
#pragma GCC unroll 16
        for (unsigned k = 0; k < parts; ++k)
            _mm512_storeu_pd(Q[k] + 2 * t, x[k]);
    }
}

// Stages h .. h 2^(S-1) over the groups in A[0 .. Count) from the table.
template <bool Conj, unsigned S>
[[gnu::target("avx512f")]] void PassFromTableAvx512(double* A, size_t Count, size_t h, const double* Table)
{
    const double* tw[(1u << S) - 1];
    for (unsigned s = 0; s < S; ++s)
        for (size_t j = 0; j < (size_t{1} << s); ++j)
            tw[(1u << s) - 1 + j] = Table + 2 * ((h << s) - 1) + 2 * j * h;
    for (size_t g = 0; g < Count; g += h << S) {
        double* q[1u << S];
        for (size_t k = 0; k < (size_t{1} << S); ++k)
            q[k] = A + 2 * (g + k * h);
        StagesOfGroupAvx512<Conj, S>(q, h, tw);
    }
}

// Stages 1, 2 and 4 on a group of 8 samples in two registers, the pairs of every stage
// brought together by permutations.
template <bool Conj>
struct TFirstThreeStages {
    alignas(64) double w1[8], w2[8];
    const double* w4;
    __m512i index[6];

    [[gnu::target("avx512f")]] explicit TFirstThreeStages(const double* Table) : w4(Table + 6)
    {
        for (size_t k = 0; k < 4; ++k) {
            w1[2 * k] = Table[0];
            w1[2 * k + 1] = Table[1];
            w2[2 * k] = Table[2 + 2 * (k % 2)];
            w2[2 * k + 1] = Table[3 + 2 * (k % 2)];
        }
        // Lanes 0..7 of the first operand, 8..15 of the second; a sample is two lanes.
        alignas(64) static constexpr int64_t kIndex[6][8] = {
            {0, 1, 4, 5, 8, 9, 12, 13},    // samples 0 2 4 6
            {2, 3, 6, 7, 10, 11, 14, 15},  // 1 3 5 7
            {0, 1, 8, 9, 4, 5, 12, 13},    // 0 4 1 5 of the pairs of stage 1
            {2, 3, 10, 11, 6, 7, 14, 15},  // 2 6 3 7
            {0, 1, 2, 3, 8, 9, 10, 11},    // 0 1 2 3 of the pairs of stage 2
            {4, 5, 6, 7, 12, 13, 14, 15},  // 4 5 6 7
        };
        for (size_t i = 0; i < 6; ++i)
            index[i] = _mm512_load_si512(kIndex[i]);
    }

    // Samples 0..3 in Lo, 4..7 in Hi.
    [[gnu::target("avx512f"), gnu::always_inline]] inline void operator()(__m512d& Lo, __m512d& Hi) const
    {
        __m512d p = _mm512_permutex2var_pd(Lo, index[0], Hi), q = _mm512_permutex2var_pd(Lo, index[1], Hi);
        Butterfly4(p, q, Twiddled4<Conj>(w1, q));
        __m512d a = _mm512_permutex2var_pd(p, index[2], q), b = _mm512_permutex2var_pd(p, index[3], q);
        Butterfly4(a, b, Twiddled4<Conj>(w2, b));
        Lo = _mm512_permutex2var_pd(a, index[4], b);
        Hi = _mm512_permutex2var_pd(a, index[5], b);
        Butterfly4(Lo, Hi, Twiddled4<Conj>(w4, Hi));
    }
};

// Stages 1, 2 and 4 on the groups of 8 samples in A[0 .. Count).
template <bool Conj>
[[gnu::target("avx512f")]] void FirstThreeStagesAvx512(double* A, size_t Count, const double* Table)
{
    const TFirstThreeStages<Conj> stages(Table);
    for (size_t g = 0; g < Count; g += 8) {
        __m512d lo = _mm512_loadu_pd(A + 2 * g), hi = _mm512_loadu_pd(A + 2 * g + 8);
        stages(lo, hi);
        _mm512_storeu_pd(A + 2 * g, lo);
        _mm512_storeu_pd(A + 2 * g + 8, hi);
    }
}

// The bit reversal and stages 1, 2 and 4 in one pass over A, for N >= 4^TileBits (TileBits
// at least 3). An index is (a, b, c) with a and c of TileBits bits; after the reversal the
// row (a, b, 0..) of the tile b holds the samples (rev c, rev b, rev a), a column of the tile
// rev b, and its groups of 8 samples go through the stages. The tiles b and rev b are read
// whole before either is written.
template <bool Conj, unsigned TileBits>
[[gnu::target("avx512f")]] void ReverseAndFirstThreeStagesAvx512(double* A, size_t N, const double* Table)
{
    constexpr size_t tile = size_t{1} << TileBits;
    const TFirstThreeStages<Conj> stages(Table);
    size_t rev[tile];
    for (size_t i = 0; i < tile; ++i)
        rev[i] = ReverseBits(i, TileBits);
    const unsigned m = static_cast<unsigned>(std::countr_zero(N));
    const unsigned midBits = m - 2 * TileBits, highShift = m - TileBits;
    alignas(64) double rows[2][tile][2 * tile];  // the rows of both tiles after the reversal
    for (size_t b = 0; b < (size_t{1} << midBits); ++b) {
        const size_t rb = ReverseBits(b, midBits);
        if (rb < b) continue;
        const size_t tiles = rb == b ? 1 : 2;
        const size_t dst[2] = {b, rb};
        for (size_t t = 0; t < tiles; ++t)
            for (size_t a = 0; a < tile; ++a) {
                const double* const column = A + 2 * ((dst[1 - t] << TileBits) | rev[a]);
                for (size_t c = 0; c < tile; ++c)
                    _mm_store_pd(rows[t][a] + 2 * c, _mm_loadu_pd(column + 2 * (rev[c] << highShift)));
            }
        for (size_t t = 0; t < tiles; ++t)
            for (size_t a = 0; a < tile; ++a) {
                double* const row = A + 2 * ((a << highShift) | (dst[t] << TileBits));
                for (size_t g = 0; g < tile; g += 8) {
                    __m512d lo = _mm512_load_pd(rows[t][a] + 2 * g), hi = _mm512_load_pd(rows[t][a] + 2 * g + 8);
                    stages(lo, hi);
                    _mm512_storeu_pd(row + 2 * g, lo);
                    _mm512_storeu_pd(row + 2 * g + 8, hi);
                }
            }
    }
}

// Tiles of 16 x 16 samples from 256 samples on: runs of 256 bytes, half as many rows far
// apart per sample as with 8 x 8 tiles.
template <bool Conj>
[[gnu::target("avx512f")]] void ReverseAndFirstThreeStagesAvx512(double* A, size_t N, const double* Table)
{
    if (N >= 256)
        ReverseAndFirstThreeStagesAvx512<Conj, 4>(A, N, Table);
    else
        ReverseAndFirstThreeStagesAvx512<Conj, 3>(A, N, Table);
}

// With AVX-512 from 64 samples on, the bit reversal is done with the first stages.
bool ReversesWithFirstStages(size_t N)
{
    return N >= 64 && HasAvx512();
}

// The stages From .. To/2 over the groups in A[0 .. Count) from the table.
template <bool Conj>
[[gnu::target("avx512f")]] void StagesFromTableAvx512(double* A, size_t Count, size_t From, size_t To,
                                                      const double* Table)
{
    size_t h = From;
    if (h == 1) {
        FirstThreeStagesAvx512<Conj>(A, Count, Table);
        h = 8;
    }
    while (h < To) {
        const unsigned stages = StagesPerPass(static_cast<size_t>(std::countr_zero(To / h)), 4);
        switch (stages) {
        case 1:
            PassFromTableAvx512<Conj, 1>(A, Count, h, Table);
            break;
        case 2:
            PassFromTableAvx512<Conj, 2>(A, Count, h, Table);
            break;
        case 3:
            PassFromTableAvx512<Conj, 3>(A, Count, h, Table);
            break;
        default:
            PassFromTableAvx512<Conj, 4>(A, Count, h, Table);
            break;
        }
        h <<= stages;
    }
}

#endif

// Samples per chunk of the twiddles made while the stages beyond the cache blocks run.
constexpr size_t kChunk = 256;

// The passes from Block to N take their stages by StagesPerPass(.., MaxStages); the stage
// h 2^s of a pass from h has a recurrence for each of its parts j < 2^s, starting at its
// twiddle j h. Seeds receives the start of each, pass after pass.
void FillSeeds(size_t N, size_t Block, unsigned MaxStages, int32_t Direction, double* Seeds)
{
    size_t count = 0;
    for (size_t h = Block; h < N;) {
        const unsigned stages = StagesPerPass(static_cast<size_t>(std::countr_zero(N / h)), MaxStages);
        for (unsigned s = 0; s < stages; ++s) {
            const TTwiddleStep step(Direction, h << s);
            double wr = 1.0, wi = 0.0;
            for (size_t j = 0; j < (size_t{1} << s); ++j, ++count) {
                if (j > 0)
                    for (size_t t = 0; t < h; ++t)
                        NextTwiddle(step, wr, wi);
                Seeds[2 * count] = wr;
                Seeds[2 * count + 1] = wi;
            }
        }
        h <<= stages;
    }
}

// The recurrences of the S stages of a pass from h, started at Seeds: recurrence
// 2^s - 1 + j (of stage h 2^s, part j) makes the twiddles of t = j h on, kChunk of them
// into Out[2^s - 1 + j] at each Next, a step of every one in turn so that the independent
// recurrences overlap in the processor.
template <unsigned S>
struct TTwiddleChains {
    static constexpr size_t Count = (size_t{1} << S) - 1;
    TTwiddleStep Steps[Count];
    double Wr[Count], Wi[Count];
    alignas(64) double Values[Count][2 * kChunk];
    double* Out[Count];

    TTwiddleChains(size_t h, int32_t Direction, const double* Seeds)
    {
        for (unsigned s = 0; s < S; ++s)
            for (size_t j = 0; j < (size_t{1} << s); ++j) {
                const size_t k = (size_t{1} << s) - 1 + j;
                Steps[k] = TTwiddleStep(Direction, h << s);
                Wr[k] = Seeds[2 * k];
                Wi[k] = Seeds[2 * k + 1];
                Out[k] = Values[k];
            }
    }

    void Next()
    {
        for (size_t t = 0; t < kChunk; ++t)
            for (size_t k = 0; k < Count; ++k) {
                Out[k][2 * t] = Wr[k];
                Out[k][2 * t + 1] = Wi[k];
                NextTwiddle(Steps[k], Wr[k], Wi[k]);
            }
    }
};

// Stage h (S = 1) or stages h and 2h (S = 2), h a multiple of kChunk, over all groups in
// one pass, the twiddles from the recurrences that start at Seeds.
template <unsigned S>
void StagesComputed(double* A, size_t N, size_t h, int32_t Direction, const double* Seeds)
{
    TTwiddleChains<S> chains(h, Direction, Seeds);
#if ORV_FFT_AVX
    const bool avx = HasAvx();
#endif
    for (size_t t0 = 0; t0 < h; t0 += kChunk) {
        chains.Next();
        const double* const* const w = chains.Out;
        for (size_t g = 0; g < N; g += h << S) {
            if constexpr (S == 2) {
                double* const q[4] = {
                    A + 2 * (g + t0), A + 2 * (g + h + t0), A + 2 * (g + 2 * h + t0), A + 2 * (g + 3 * h + t0)};
#if ORV_FFT_AVX
                if (avx) {
                    TwoStagesOfGroupAvx<false>(q, kChunk, w[0], w[1], w[2]);
                    continue;
                }
#endif
                TwoStagesOfGroup<false>(q, kChunk, w[0], w[1], w[2]);
            } else {
#if ORV_FFT_AVX
                if (avx) {
                    OneStageAvx<false>(A + 2 * (g + t0), A + 2 * (g + h + t0), w[0], kChunk);
                    continue;
                }
#endif
                OneStage<false>(A + 2 * (g + t0), A + 2 * (g + h + t0), w[0], kChunk);
            }
        }
    }
}

// The stages from Block (at least kChunk) up to N, two a pass, from the recurrences'
// starts in Seeds.
void StagesComputed(double* A, size_t N, size_t Block, int32_t Direction, const double* Seeds)
{
    for (size_t h = Block; h < N;) {
        const unsigned stages = StagesPerPass(static_cast<size_t>(std::countr_zero(N / h)), 2);
        if (stages == 2)
            StagesComputed<2>(A, N, h, Direction, Seeds);
        else
            StagesComputed<1>(A, N, h, Direction, Seeds);
        Seeds += 2 * ((size_t{1} << stages) - 1);
        h <<= stages;
    }
}

#if ORV_FFT_AVX512
// The S stages from h (a multiple of kChunk) over all groups of 2^S h samples in one pass,
// the twiddles from the recurrences that start at Seeds.
template <unsigned S>
[[gnu::target("avx512f")]] void StagesComputedAvx512(double* A, size_t N, size_t h, int32_t Direction,
                                                     const double* Seeds)
{
    TTwiddleChains<S> chains(h, Direction, Seeds);
    for (size_t t0 = 0; t0 < h; t0 += kChunk) {
        chains.Next();
        for (size_t g = 0; g < N; g += h << S) {
            double* q[size_t{1} << S];
            for (size_t k = 0; k < (size_t{1} << S); ++k)
                q[k] = A + 2 * (g + k * h + t0);
            StagesOfGroupAvx512<false, S>(q, kChunk, chains.Out);
        }
    }
}

// The stages from Block (at least kChunk) up to N, up to four a pass, from the
// recurrences' starts in Seeds.
[[gnu::target("avx512f")]] void StagesComputedAvx512(double* A, size_t N, size_t Block, int32_t Direction,
                                                     const double* Seeds)
{
    for (size_t h = Block; h < N;) {
        const unsigned stages = StagesPerPass(static_cast<size_t>(std::countr_zero(N / h)), 4);
        switch (stages) {
        case 1:
            StagesComputedAvx512<1>(A, N, h, Direction, Seeds);
            break;
        case 2:
            StagesComputedAvx512<2>(A, N, h, Direction, Seeds);
            break;
        case 3:
            StagesComputedAvx512<3>(A, N, h, Direction, Seeds);
            break;
        default:
            StagesComputedAvx512<4>(A, N, h, Direction, Seeds);
            break;
        }
        Seeds += 2 * ((size_t{1} << stages) - 1);
        h <<= stages;
    }
}
#endif

// Without a table: the small stages from a table of their twiddles, block by block while a
// block is in cache, the large ones over every group of the stages, several at a pass, with
// their twiddles made while they run from the starts of their recurrences; these are kept in
// SeedValues for the block size in *SeedsBlock when these are given (the passes a processor
// takes never change, so neither do the starts).
void ButterfliesComputed(double* A, size_t N, int32_t Direction, size_t* SeedsBlock, double* SeedValues)
{
    double table[2 * kBlock];
    // Blocks of kCachedBlock samples (1 MB) where their table can be had, else of kBlock with
    // the table on the stack.
    std::unique_ptr<double[]> cached;
    size_t block = std::min(N, kBlock);
    if (N > kBlock) {
        try {
            cached = std::make_unique_for_overwrite<double[]>(2 * std::min(N, kCachedBlock));
            block = std::min(N, kCachedBlock);
        } catch (const std::bad_alloc&) {
        }
    }
    double* const blockTable = cached ? cached.get() : table;
    for (size_t h = 1; h < block; h *= 2) {
        double wr = 1.0, wi = 0.0;
        FillTwiddles(TTwiddleStep(Direction, h), wr, wi, blockTable + 2 * (h - 1), h);
    }
#if ORV_FFT_AVX512
    const bool avx512 = HasAvx512() && N >= 8;
#else
    const bool avx512 = false;
#endif
    if (avx512) {
#if ORV_FFT_AVX512
        const size_t from = ReversesWithFirstStages(N) ? 8 : 1;
        if (from > 1) ReverseAndFirstThreeStagesAvx512<false>(A, N, blockTable);
        for (size_t b = 0; b < N; b += block)
            BlockedButterflies<StagesFromTableAvx512<false>>(A + 2 * b, block, blockTable, from);
#endif
    } else {
#if ORV_FFT_AVX
        const bool avx = HasAvx();
#endif
        for (size_t b = 0; b < N; b += block) {
#if ORV_FFT_AVX
            if (avx) {
                BlockedButterflies<StagesFromTableAvx<false>>(A + 2 * b, block, blockTable);
                continue;
            }
#endif
            BlockedButterflies<StagesFromTable<false>>(A + 2 * b, block, blockTable);
        }
    }
    if (block == N) return;
    const unsigned maxStages = avx512 ? 4 : 2;
    std::array<double, 2 * kSeedPairs> local;
    if (SeedsBlock == nullptr) {
        FillSeeds(N, block, maxStages, Direction, local.data());
        SeedValues = local.data();
    } else if (*SeedsBlock != block) {
        FillSeeds(N, block, maxStages, Direction, SeedValues);
        *SeedsBlock = block;
    }
#if ORV_FFT_AVX512
    if (avx512) {
        StagesComputedAvx512(A, N, block, Direction, SeedValues);
        return;
    }
#endif
    StagesComputed(A, N, block, Direction, SeedValues);
}

void SwapSamples(double* A, size_t I, size_t J)
{
    std::swap(A[2 * I], A[2 * J]);
    std::swap(A[2 * I + 1], A[2 * J + 1]);
}

// Sample i goes to the bit-reversed place. An index is (a, b, c) with a and c of kTileBits
// bits each; reversal maps it to (rev c, rev b, rev a), so the 2^kTileBits x 2^kTileBits
// tile of the middle part b is exchanged with the transposed tile of rev b, both small
// enough for the cache.
constexpr unsigned kTileBits = 3;

void BitReverse(double* A, size_t N)
{
    const unsigned m = static_cast<unsigned>(std::countr_zero(N));
    if (m < 2 * kTileBits) {
        for (size_t i = 0; i < N; ++i) {
            const size_t j = ReverseBits(i, m);
            if (j > i) SwapSamples(A, i, j);
        }
        return;
    }
    constexpr size_t tile = size_t{1} << kTileBits;
    size_t rev[tile];
    for (size_t i = 0; i < tile; ++i)
        rev[i] = ReverseBits(i, kTileBits);
    const unsigned midBits = m - 2 * kTileBits;
    const unsigned highShift = m - kTileBits;
    for (size_t b = 0; b < (size_t{1} << midBits); ++b) {
        const size_t rb = ReverseBits(b, midBits);
        if (rb < b) continue;
        for (size_t a = 0; a < tile; ++a)
            for (size_t c = 0; c < tile; ++c) {
                const size_t i = (a << highShift) | (b << kTileBits) | c;
                const size_t j = (rev[c] << highShift) | (rb << kTileBits) | rev[a];
                if (rb != b || j > i) SwapSamples(A, i, j);
            }
    }
}

// The butterflies from a table of the forward twiddles; Conj for Direction -1.
void ButterfliesFromTable(double* A, size_t N, const double* Table, bool Conj)
{
#if ORV_FFT_AVX512
    if (HasAvx512() && N >= 8) {
        const size_t from = ReversesWithFirstStages(N) ? 8 : 1;
        if (from > 1)
            Conj ? ReverseAndFirstThreeStagesAvx512<true>(A, N, Table)
                 : ReverseAndFirstThreeStagesAvx512<false>(A, N, Table);
        Conj ? BlockedButterflies<StagesFromTableAvx512<true>>(A, N, Table, from)
             : BlockedButterflies<StagesFromTableAvx512<false>>(A, N, Table, from);
        return;
    }
#endif
#if ORV_FFT_AVX
    if (HasAvx()) {
        Conj ? BlockedButterflies<StagesFromTableAvx<true>>(A, N, Table)
             : BlockedButterflies<StagesFromTableAvx<false>>(A, N, Table);
        return;
    }
#endif
    Conj ? BlockedButterflies<StagesFromTable<true>>(A, N, Table)
         : BlockedButterflies<StagesFromTable<false>>(A, N, Table);
}

void RadixTwoFFT(double* A, size_t N, int32_t Direction, const double* Table, size_t* SeedsBlock, double* SeedValues)
{
#if ORV_FFT_AVX512
    if (!ReversesWithFirstStages(N)) BitReverse(A, N);
#else
    BitReverse(A, N);
#endif
    if (Table != nullptr && (Direction == 1 || Direction == -1))
        ButterfliesFromTable(A, N, Table, Direction < 0);
    else
        ButterfliesComputed(A, N, Direction, SeedsBlock, SeedValues);
    if (Direction < 0) {
        const double n = static_cast<double>(N);
        for (size_t i = 0; i < 2 * N; ++i)
            A[i] /= n;
    }
}

}  // namespace

// ---- TFastFourier ---------------------------------------------------------------------

TFastFourier::TFastFourier(TComponent* AOwner) : TComponent(AOwner)
{
    numData_ = 256;
    data_ = AllocSamples(numData_);
    if (!data_) throw EQubrinError(kNoMemory);
    twiddles_ = AllocTwiddles(numData_);
}

TFastFourier::~TFastFourier() = default;

const TClassInfo& TFastFourier::ClassInfo() const
{
    return StaticClassInfo();
}

const TClassInfo& TFastFourier::StaticClassInfo()
{
    // clang-format off
    static const TClassInfo info(
        TClassBuilder<TFastFourier>("TFastFourier", TComponent::StaticClassInfo())
            .Property("SpectrumSize", &TFastFourier::SpectrumSize, &TFastFourier::SetSpectrumSize)
            .Property("WeightingWindow", &TFastFourier::WeightingWindow, &TFastFourier::SetWeightingWindow,
                      TFastFourierWgtWinNames));
    // clang-format on
    return info;
}

// A component left without a buffer by a failed allocation tries again here, rather than
// staying unusable for good.
void TFastFourier::SetSpectrumSize(int32_t N)
{
    if (!IsValidSize(N)) throw EQubrinError(kBadLength);
    data_.reset();
    if (N != numData_) {
        twiddles_.reset();
        twiddlesReady_ = false;
        seeds_[0].Block = seeds_[1].Block = 0;
    }
    numData_ = N;
    maxValid_ = false;
    data_ = AllocSamples(N);
    if (!data_) {
        twiddles_.reset();
        throw EQubrinError(kNoMemory);
    }
    if (!twiddles_) {
        twiddles_ = AllocTwiddles(N);
        twiddlesReady_ = false;
    }
}

void TFastFourier::SetWeightingWindow(TFastFourierWgtWin W)
{
    if (data_) window_ = W;
}

double TFastFourier::GetRealVal(int32_t i) const
{
    return data_ && i >= 1 && i <= numData_ ? Re(i) : 0.0;
}

double TFastFourier::GetImagVal(int32_t i) const
{
    return data_ && i >= 1 && i <= numData_ ? Im(i) : 0.0;
}

void TFastFourier::SetRealVal(int32_t i, double v)
{
    if (!data_ || i < 1 || i > numData_) return;
    data_[2 * (i - 1)] = v;
    maxValid_ = false;
}

void TFastFourier::SetImagVal(int32_t i, double v)
{
    if (!data_ || i < 1 || i > numData_) return;
    data_[2 * (i - 1) + 1] = v;
    maxValid_ = false;
}

void TFastFourier::Clear()
{
    if (data_) std::fill_n(data_.get(), 2 * static_cast<size_t>(numData_), 0.0);
    maxValid_ = false;
}

void TFastFourier::ClearReal()
{
    if (data_)
        for (int32_t i = 0; i < numData_; ++i)
            data_[2 * i] = 0.0;
    maxValid_ = false;
}

void TFastFourier::ClearImag()
{
    if (data_)
        for (int32_t i = 0; i < numData_; ++i)
            data_[2 * i + 1] = 0.0;
    maxValid_ = false;
}

// Centred on sample N/2 of 1..N: u = (i - N/2)/N runs from just above -1/2 to 1/2.
void TFastFourier::ApplyWindow()
{
    const int32_t n = numData_;
    const long double nf = n;
    auto weigh = [this](int32_t i, long double w) {
        data_[2 * (i - 1)] = static_cast<double>(data_[2 * (i - 1)] * w);
        data_[2 * (i - 1) + 1] = static_cast<double>(data_[2 * (i - 1) + 1] * w);
    };
    if (window_ == fwRectangle) return;
    if (window_ == fwTriangle) {
        for (int32_t i = 1; i <= n / 2; ++i) {
            const long double w = 2.0L * i / nf;
            weigh(i, w);
            weigh(n + 1 - i, w);
        }
        return;
    }
    for (int32_t i = 1; i <= n; ++i) {
        const long double u = (i - nf / 2) / nf;
        long double w = 1;
        switch (window_) {
        case fwCos2: {
            const long double c = std::cos(kPi * u);
            w = c * c;
            break;
        }
        case fwGauss:
            w = std::exp(-0.5L * (6 * u) * (6 * u));
            break;
        case fwHamming:
            w = 0.543478261L + 0.456521739L * std::cos(2 * kPi * u);
            break;
        case fwBlackman:
            w = 0.42659L + 0.49656L * std::cos(2 * kPi * u) + 0.076848L * std::cos(4 * kPi * u);
            break;
        default:
            break;
        }
        weigh(i, w);
    }
}

void TFastFourier::Transform()
{
    if (!data_) return;
    ApplyWindow();
    DoFFT(1);
}

void TFastFourier::InverseTransform()
{
    DoFFT(-1);
}

void TFastFourier::DoFFT(int32_t Direction)
{
    if (!data_) return;
    const bool tabled = twiddles_ && (Direction == 1 || Direction == -1);
    if (tabled && !twiddlesReady_) {
        FillTwiddleTable(twiddles_.get(), static_cast<size_t>(numData_));
        twiddlesReady_ = true;
    }
    static_assert(std::tuple_size_v<decltype(TSeeds::Values)> == 2 * kSeedPairs);
    TSeeds* const seeds = Direction == 1 ? &seeds_[0] : Direction == -1 ? &seeds_[1] : nullptr;
    RadixTwoFFT(data_.get(),
                static_cast<size_t>(numData_),
                Direction,
                tabled ? twiddles_.get() : nullptr,
                seeds ? &seeds->Block : nullptr,
                seeds ? seeds->Values.data() : nullptr);
    maxValid_ = false;
}

// ---- spectrum queries -----------------------------------------------------------------

long double TFastFourier::LinePower(int32_t k) const
{
    const long double a = Re(k + 1), b = Im(k + 1);
    const long double c = Re(numData_ - k + 1), d = Im(numData_ - k + 1);
    return a * a + b * b + c * c + d * d;
}

long double TFastFourier::LineMagnitude(int32_t k) const
{
    const long double re = static_cast<long double>(Re(k + 1)) + Re(numData_ - k + 1);
    const long double im = static_cast<long double>(Im(k + 1)) - Im(numData_ - k + 1);
    return std::sqrt(re * re + im * im);
}

double TFastFourier::GetPowerSpec(int32_t k) const
{
    if (!data_ || k < 0 || k > numData_ / 2) return 0.0;
    if (k == 0) {
        const long double a = Re(1), b = Im(1);
        return static_cast<double>((a * a + b * b) / numData_);
    }
    return static_cast<double>(LinePower(k) / numData_);
}

double TFastFourier::GetMagnitude(int32_t k) const
{
    if (!data_ || k < 0 || k > numData_ / 2) return 0.0;
    if (k == 0) {
        const long double a = Re(1), b = Im(1);
        return static_cast<double>(std::sqrt(a * a + b * b) / numData_);
    }
    return static_cast<double>(LineMagnitude(k) / numData_);
}

double TFastFourier::GetPhase(int32_t k) const
{
    if (!data_ || k < 1 || k > numData_ / 2) return 0.0;
    const long double re = Re(k + 1), im = Im(k + 1);
    if (re == 0) return static_cast<double>(im > 0 ? kPi / 2 : -kPi / 2);
    return static_cast<double>(std::atan(im / re));
}

double TFastFourier::GetFSerSin(int32_t k) const
{
    if (!data_ || k < 1 || k > numData_ / 2) return 0.0;
    return static_cast<double>((static_cast<long double>(Im(k + 1)) - Im(numData_ - k + 1)) / numData_);
}

double TFastFourier::GetFSerCos(int32_t k) const
{
    if (!data_ || k < 0 || k > numData_ / 2) return 0.0;
    if (k == 0) return static_cast<double>(static_cast<long double>(Re(1)) / numData_);
    return static_cast<double>((static_cast<long double>(Re(k + 1)) + Re(numData_ - k + 1)) / numData_);
}

double TFastFourier::RMS(int32_t k1, int32_t k2) const
{
    if (!data_) return 0.0;
    const int32_t top = numData_ / 2;
    k1 = std::clamp(k1, 0, top);
    k2 = std::clamp(k2, 0, top);
    if (k1 > k2) std::swap(k1, k2);
    long double sum = 0;
    for (int32_t k = k1; k <= k2; ++k) {
        if (k == 0) {
            const long double a = Re(1), b = Im(1);
            sum += a * a + b * b;
        } else {
            sum += LinePower(k);
        }
    }
    return static_cast<double>(std::sqrt(sum) / numData_);
}

double TFastFourier::FreqOfLine(int32_t k, double SampleInterval) const
{
    if (!data_ || k < 1 || k > numData_ / 2) return 0.0;
    return static_cast<double>(k / (static_cast<long double>(SampleInterval) * numData_));
}

// ---- extremes -------------------------------------------------------------------------

void TFastFourier::CalcMaxValues()
{
    maxReal_ = -kMaxStart;
    maxImag_ = -kMaxStart;
    minReal_ = kMaxStart;
    minImag_ = kMaxStart;
    maxPower_ = 0;
    maxMagni_ = 0;
    if (!data_) {
        maxReal_ = maxImag_ = minReal_ = minImag_ = 0;
        return;
    }
    for (int32_t i = 1; i <= numData_; ++i) {
        const double re = Re(i), im = Im(i);
        if (re > maxReal_) maxReal_ = re;
        if (im > maxImag_) maxImag_ = im;
        if (re < minReal_) minReal_ = re;
        if (im < minImag_) minImag_ = im;
    }
    long double power = 0;
    for (int32_t k = 1; k <= numData_ / 2 - 1; ++k)
        power = std::max(power, LinePower(k));
    maxPower_ = static_cast<double>(power / numData_);
    long double magni = 0;
    for (int32_t k = 1; k <= numData_ / 2; ++k)
        magni = std::max(magni, LineMagnitude(k));
    maxMagni_ = static_cast<double>(magni / numData_);
}

void TFastFourier::EnsureMaxValues()
{
    if (maxValid_) return;
    CalcMaxValues();
    maxValid_ = true;
}

double TFastFourier::GetMaxReal()
{
    EnsureMaxValues();
    return maxReal_;
}

double TFastFourier::GetMaxImag()
{
    EnsureMaxValues();
    return maxImag_;
}

double TFastFourier::GetMinReal()
{
    EnsureMaxValues();
    return minReal_;
}

double TFastFourier::GetMinImag()
{
    EnsureMaxValues();
    return minImag_;
}

double TFastFourier::GetMaxPower()
{
    EnsureMaxValues();
    return maxPower_;
}

double TFastFourier::GetMaxMagni()
{
    EnsureMaxValues();
    return maxMagni_;
}

void RegisterFourier()
{
    RegisterComponents(PackagePalettePage, {&TFastFourier::StaticClassInfo()});
}

}  // namespace orv
