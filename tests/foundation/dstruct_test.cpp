/*
 * Exercises three containers through their public calls: a bit field, a byte ring and a run-length
 * coder that is also a component. The bit field cases turn on a field of size N holding indices 0
 * to N, thus N + 1 bits, while a ring of size N holds N - 1 bytes. The coder cases share one
 * protocol: feed input, fetch blocks while a full one waits, then call Finish until nothing is
 * left. Tests that draw random numbers set the global seed first, so each run repeats the same
 * data.
 */
#include "orvikon/foundation/dstruct.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "orvikon/framework/properties.h"
#include "orvikon/framework/registry.h"
#include "orvikon/rtl/random.h"

namespace {

using orv::TBitFld;
using orv::TFifo;
using orv::TRLEncoder;

// A literal passed here ends at its first NUL, so data with zero bytes is written as a brace list
// instead.
std::vector<uint8_t> Bytes(const std::string& s)
{
    return {s.begin(), s.end()};
}

// ---- TBitFld --------------------------------------------------------------------------

TEST(BitFld, ConstructorRejectsSizeBelowOne)
{
    // FAIL returns from the test body, so the first size that is accepted ends the loop. INT32_MIN
    // covers the lowest value the parameter can take.
    for (int32_t size : {0, -1, INT32_MIN}) {
        try {
            TBitFld f(size);
            FAIL() << "size " << size;
        } catch (const orv::EORVDStructError& e) {
            EXPECT_EQ(e.Message(), "DSTRUCT: bit field size is negative or zero");
        }
    }
}

// Size 10 is the highest index, not the number of bits, so index 10 is valid and 11 is the first
// one outside. Outside that range reads give false, and sets and toggles are ignored without an
// exception.
TEST(BitFld, IndicesAtAndBeyondSize)
{
    TBitFld f(10);
    f.SetBit(10, true);
    EXPECT_TRUE(f.GetBit(10));
    EXPECT_EQ(f.CountTrueBits(), 1);
    EXPECT_FALSE(f.GetBit(11));
    f.SetBit(-1, true);
    f.SetBit(11, true);
    f.ToggleBit(11);
    f.ToggleBit(-1);
    // The count of one proves that the four calls with indices -1 and 11 left the field as it was.
    EXPECT_EQ(f.CountTrueBits(), 1);
    EXPECT_FALSE(f.GetBit(-1));
    // Bit 0 was clear and bit 10 was set, so the two toggles go in opposite directions.
    f.ToggleBit(0);
    f.ToggleBit(10);
    EXPECT_TRUE(f.GetBit(0));
    EXPECT_FALSE(f.GetBit(10));
    f.Clear();
    EXPECT_EQ(f.CountTrueBits(), 0);
}

// Bits above Size never become set, so growing the field shows clear bits only.
TEST(BitFld, InvertThenGrowGivesClearNewBits)
{
    // Size 3 means bits 0 to 3, hence four set bits after Invert. Growth to size 12 adds bits 4 to
    // 12, which have to read as clear.
    TBitFld f(3);
    f.Invert();
    EXPECT_EQ(f.CountTrueBits(), 4);
    f.SetSize(12);
    EXPECT_EQ(f.Size(), 12);
    for (int32_t i = 0; i <= 12; ++i)
        EXPECT_EQ(f.GetBit(i), i <= 3) << i;
    EXPECT_EQ(f.CountTrueBits(), 4);
}

// Unlike the constructor, SetSize ignores a size below one silently and keeps the old field.
TEST(BitFld, SetSizeShrinksAndIgnoresBadSizes)
{
    TBitFld f(20);
    f.Invert();
    f.SetSize(0);
    f.SetSize(-5);
    EXPECT_EQ(f.Size(), 20);
    f.SetSize(9);
    // Of the 21 set bits, 0 to 9 survive the cut to size 9. Growing back to 20 must not bring the
    // dropped ones back, so the count stays at 10.
    EXPECT_EQ(f.CountTrueBits(), 10);
    f.SetSize(20);
    EXPECT_EQ(f.CountTrueBits(), 10);
    EXPECT_TRUE(f.GetBit(9));
    EXPECT_FALSE(f.GetBit(10));
}

TEST(BitFld, CombineWithEachOperator)
{
    // a = bits {0, 1}, b = bits {1, 2} in a field of bits 0..9.
    struct Case {
        orv::TLogicOp op;
        std::vector<int32_t> set;
    };
    // The Not operators invert b before combining. With b = {1, 2}, its inverse in bits 0 to 9 is
    // {0, 3, ..., 9}: AND with a = {0, 1} leaves {0}, OR adds bit 1, and XOR cancels the shared
    // bit 0 and keeps 1.
    const Case cases[] = {
        {orv::loAND, {1}},
        {
            orv::loOR,
            {0, 1, 2},
        },
        {
            orv::loXOR,
            {0, 2},
        },
        {
            orv::loANDNot,
            {0},
        },
        {
            orv::loORNot,
            {0, 1, 3, 4, 5, 6, 7, 8, 9},
        },
        {
            orv::loXORNot,
            {1, 3, 4, 5, 6, 7, 8, 9},
        },
    };
    for (const Case& c : cases) {
        // CombineWith writes its result into a, so each operator needs freshly built operands.
        TBitFld a(9), b(9);
        a.SetBit(0, true);
        a.SetBit(1, true);
        b.SetBit(1, true);
        b.SetBit(2, true);
        a.CombineWith(b, c.op);
        std::vector<int32_t> got;
        // The loop runs past the last valid index 9, so bits that an inverted operand brings in
        // above the field would show up in the list.
        for (int32_t i = 0; i <= 15; ++i)
            if (a.GetBit(i)) got.push_back(i);
        EXPECT_EQ(got, c.set) << "op " << int(c.op);
        EXPECT_EQ(a.CountTrueBits(), static_cast<int32_t>(c.set.size()));
    }
}

// All 11 bits of b are set, so an OR that took even the common part would leave bits in a.
TEST(BitFld, CombineWithDifferentSizeDoesNothing)
{
    TBitFld a(9), b(10);
    b.Invert();
    a.CombineWith(b, orv::loOR);
    EXPECT_EQ(a.CountTrueBits(), 0);
}

TEST(BitFld, RandomFillSetsTheAskedCount)
{
    // Counts are taken from the Size + 1 bits: Round(P% x 17) for Size 16, halves to even.
    struct Case {
        int32_t size;
        double percent;
        int32_t bits;
    };
    // Percentages outside 0 to 100 act like the nearer limit: -5 gives no bits and 250 gives all
    // 17. For size 1000 the base is 1001 bits, so 37.5% is 375.375 and gives 375, while 99.9% is
    // 999.999 and gives 1000.
    const Case cases[] = {
        {16, 100, 17},
        {16, 25, 4},
        {16, 0, 0},
        {16, -5, 0},
        {16, 250, 17},
        {16, 50, 8},   // 8.5 -> 8
        {16, 70, 12},  // 11.9
        {1, 50, 1},    // 1.0
        {1000, 37.5, 375},
        {1000, 99.9, 1000},
        {7, 62.5, 5},
    };
    orv::RandSeed = 1234;
    for (const Case& c : cases) {
        TBitFld f(c.size);
        // A bit set beforehand must not survive as an extra: the rows for 0 and -5 percent expect
        // an empty field.
        f.SetBit(0, true);
        f.RandomFill(c.percent);
        EXPECT_EQ(f.CountTrueBits(), c.bits) << c.size << " " << c.percent;
        f.SetSize(c.size + 8);
        EXPECT_EQ(f.CountTrueBits(), c.bits) << "bits above Size after growth";
    }
}

// The same seed has to give the same pattern. XOR leaves a bit wherever the two fields differ, so
// a count of zero means that they are equal.
TEST(BitFld, RandomFillFollowsTheGenerator)
{
    TBitFld a(200), b(200);
    orv::RandSeed = 99;
    a.RandomFill(30);
    orv::RandSeed = 99;
    b.RandomFill(30);
    a.CombineWith(b, orv::loXOR);
    EXPECT_EQ(a.CountTrueBits(), 0);
}

// ---- TFifo ----------------------------------------------------------------------------

TEST(Fifo, ConstructorRejectsTooSmallSize)
{
    // One slot of the ring stays free, as the next test shows, so a ring of size 1 could hold
    // nothing.
    for (int32_t size : {1, 0, -3}) {
        try {
            TFifo f(size);
            FAIL() << "size " << size;
        } catch (const orv::EORVDStructError& e) {
            EXPECT_EQ(e.Message(), "DSTRUCT: FIFO size is negative or too small");
        }
    }
}

// Size 4 gives room for three bytes. Once they are in, PutByte and LoadBack refuse, while
// ForceByte makes room by giving up the oldest byte.
TEST(Fifo, FullFifoRefusesPutAndForceDropsOldest)
{
    TFifo f(4);
    EXPECT_TRUE(f.PutByte(1));
    EXPECT_TRUE(f.PutByte(2));
    EXPECT_TRUE(f.PutByte(3));
    EXPECT_FALSE(f.PutByte(4));
    EXPECT_EQ(f.CountBytes(), 3);
    EXPECT_TRUE(f.ForceByte(5));
    EXPECT_EQ(f.CountBytes(), 3);
    EXPECT_FALSE(f.LoadBack(9));
    uint8_t b = 0;
    // Byte 1 was dropped by ForceByte; 4 and 9 were refused, so neither may turn up here.
    for (uint8_t want : {2, 3, 5}) {
        ASSERT_TRUE(f.GetByte(b));
        EXPECT_EQ(b, want);
    }
    EXPECT_FALSE(f.GetByte(b));
    // The result of ForceByte tells whether a byte was lost, not whether the new one was stored;
    // the count of one shows that it was.
    EXPECT_FALSE(f.ForceByte(6));  // nothing dropped
    EXPECT_EQ(f.CountBytes(), 1);
}

// LoadBack puts a byte in front of the oldest one, so 7 comes out before 1 and 2 although it went
// in last.
TEST(Fifo, LoadBackIsReadNextAcrossTheWrap)
{
    TFifo f(4);
    EXPECT_TRUE(f.PutByte(1));
    EXPECT_TRUE(f.PutByte(2));
    EXPECT_TRUE(f.LoadBack(7));  // read pointer wraps from the first slot to the last
    uint8_t b = 0;
    for (uint8_t want : {7, 1, 2}) {
        ASSERT_TRUE(f.GetByte(b));
        EXPECT_EQ(b, want);
    }
    EXPECT_EQ(f.CountBytes(), 0);
}

TEST(Fifo, SenseByteLooksWithoutRemoving)
{
    TFifo f(5);
    uint8_t b = 0;
    EXPECT_FALSE(f.SenseByte(0, b));
    // Cycle the pointers round the ring so the held bytes wrap.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(f.PutByte(0));
        ASSERT_TRUE(f.GetByte(b));
    }
    // Each put and get pair moved both pointers one slot on. Starting at the fourth of five slots,
    // the four bytes fill the last two slots and then the first two.
    for (uint8_t v : {10, 20, 30, 40})
        ASSERT_TRUE(f.PutByte(v));
    EXPECT_EQ(f.CountBytes(), 4);
    // The index counts from the oldest byte, whatever slot it lies in, so 0 is the byte GetByte
    // would return next.
    for (int32_t i = 0; i < 4; ++i) {
        ASSERT_TRUE(f.SenseByte(i, b));
        EXPECT_EQ(b, 10 * (i + 1));
    }
    // Valid indices end one below the count; index 4 with four bytes held is refused, as is a
    // negative one.
    EXPECT_FALSE(f.SenseByte(4, b));
    EXPECT_FALSE(f.SenseByte(-1, b));
    EXPECT_EQ(f.CountBytes(), 4);
    ASSERT_TRUE(f.GetByte(b));
    EXPECT_EQ(b, 10);
    f.Clear();
    EXPECT_EQ(f.CountBytes(), 0);
    EXPECT_FALSE(f.GetByte(b));
}

// ---- TRLEncoder -----------------------------------------------------------------------

// Encodes Data in one call and collects every block plus the final one.
std::vector<uint8_t> EncodeAll(TRLEncoder& rl, const std::vector<uint8_t>& data)
{
    // One block of BufLeng bytes is enough, since GetResult hands out full blocks and returns 0
    // once fewer bytes than that wait. That zero ends the inner loop.
    std::vector<uint8_t> out, block(static_cast<size_t>(rl.BufLeng()));
    if (rl.Encode(data, static_cast<int32_t>(data.size())))
        while (int32_t n = rl.GetResult(block))
            out.insert(out.end(), block.begin(), block.begin() + n);
    // Finish must run at least once, even with nothing waiting, because it writes out the run
    // still being counted. The remainder can exceed one block, so the loop goes on until no byte
    // waits.
    do {
        const int32_t n = rl.Finish(block);
        out.insert(out.end(), block.begin(), block.begin() + n);
    } while (rl.WaitingBytes() > 0);
    return out;
}

TEST(RLEncoder, DefaultsAndEncodingEdgeCases)
{
    struct Case {
        std::vector<uint8_t> in;
        std::vector<uint8_t> code;
    };
    // A coded run is the lead-in byte 0xA5, a count and the value. Runs of one or two ordinary
    // bytes stay literal, but a run of 0xA5 is coded at any length, and so is the last run, which
    // Finish closes. A run of 300 splits into 255 + 45. A run of exactly 255 is written at once,
    // so the closing triple has count 0, and empty input gives a closing triple alone.
    const Case cases[] = {
        {Bytes("AAAAB"), {0xA5, 4, 'A', 0xA5, 1, 'B'}},
        {
            {0xA5, 'C'},
            {0xA5, 1, 0xA5, 0xA5, 1, 'C'},
        },
        {
            std::vector<uint8_t>(300, 'x'),
            {0xA5, 255, 'x', 0xA5, 45, 'x'},
        },
        {
            std::vector<uint8_t>(255, 'x'),
            {0xA5, 255, 'x', 0xA5, 0, 'x'},
        },
        {
            {},
            {0xA5, 0, 0},
        },
        {
            Bytes("abbc"),
            {'a', 'b', 'b', 0xA5, 1, 'c'},
        },
    };
    for (const Case& c : cases) {
        TRLEncoder rl(nullptr);
        EXPECT_EQ(rl.BufLeng(), 256);
        EXPECT_EQ(EncodeAll(rl, c.in), c.code);
    }
}

// Expected code from a separate model that groups the input into maximal runs.
TEST(RLEncoder, MatchesRunModel)
{
    // The lengths sit around the limits of 2, 3 and 255. The 256 'h' become one triple of 255 and
    // a single literal, and the 510 'i' become two full triples. No triple with count 0 follows
    // 'g', since another run comes after it. The final two 'j' are coded because they end the
    // data.
    const std::pair<uint8_t, int> runs[] = {
        {'a', 1},
        {'b', 2},
        {'c', 3},
        {0xA5, 1},
        {'d', 1},
        {0xA5, 2},
        {'e', 2},
        {0xA5, 3},
        {'f', 254},
        {'g', 255},
        {'h', 256},
        {0xA5, 255},
        {0, 1},
        {'i', 510},
        {'j', 2},
    };
    const std::vector<uint8_t> code = {0x61, 0x62, 0x62, 0xA5, 0x03, 0x63, 0xA5, 0x01, 0xA5, 0x64, 0xA5,
                                       0x02, 0xA5, 0x65, 0x65, 0xA5, 0x03, 0xA5, 0xA5, 0xFE, 0x66, 0xA5,
                                       0xFF, 0x67, 0xA5, 0xFF, 0x68, 0x68, 0xA5, 0xFF, 0xA5, 0x00, 0xA5,
                                       0xFF, 0x69, 0xA5, 0xFF, 0x69, 0xA5, 0x02, 0x6A};
    std::vector<uint8_t> data;
    for (auto [v, n] : runs)
        data.insert(data.end(), n, v);
    TRLEncoder rl(nullptr);
    EXPECT_EQ(EncodeAll(rl, data), code);
    // Byte by byte gives the same code.
    rl.Reset();
    // The whole code is 41 bytes, below the default BufLeng of 256. No full block can build up, so
    // the results of Encode can be dropped and one Finish fetches everything.
    for (uint8_t b : data)
        (void)rl.Encode({&b, 1}, 1);
    std::vector<uint8_t> block(256);
    const int32_t n = rl.Finish(block);
    EXPECT_EQ(std::vector<uint8_t>(block.begin(), block.begin() + n), code);
}

TEST(RLEncoder, DecodingEdgeCases)
{
    struct Case {
        std::vector<uint8_t> code;
        std::vector<uint8_t> out;
    };
    // A count of 0 yields nothing, which lets a decoder absorb the closing triple of an exact 255
    // run or of empty input. In the last row the second 0xA5 is the value of the triple, not a new
    // lead-in, so 'z' is read as a literal.
    const Case cases[] = {
        {{0xA5, 0, 'x'}, {}},
        {{'a', 0xA5, 3, 'b'}, Bytes("abbb")},
        {
            {0xA5, 1, 0xA5, 'z'},
            {0xA5, 'z'},
        },
    };
    for (const Case& c : cases) {
        TRLEncoder rl(nullptr);
        for (uint8_t b : c.code)
            EXPECT_FALSE(rl.Decode(b));
        std::vector<uint8_t> block(256);
        const int32_t n = rl.Finish(block);  // a decoder writes no closing triple
        EXPECT_EQ(std::vector<uint8_t>(block.begin(), block.begin() + n), c.out);
    }
}

// Random data rich in the lead-in byte, long runs included, fed in portions and fetched
// in blocks of a small BufLeng; decoding the blocks gives the data back.
TEST(RLEncoder, RoundTripInPortions)
{
    orv::RandSeed = 7;
    std::vector<uint8_t> data;
    while (data.size() < 20000) {
        // The array is rebuilt on each pass, so its last entry is a new random byte. Two of the
        // six entries are the lead-in byte, which makes it about a third of the runs.
        const uint8_t kinds[] = {0xA5, 0xA5, 'q', 0, 0xFF, static_cast<uint8_t>(orv::Random(256))};
        const uint8_t v = kinds[orv::Random(6)];
        // About one draw in four has a length from 0 to 599, so counts above 255 occur; the others
        // are 1 to 3 long, around the limit between literal and coded runs. A length of 0 adds
        // nothing.
        const int32_t len = orv::Random(4) == 0 ? orv::Random(600) : 1 + orv::Random(3);
        data.insert(data.end(), static_cast<size_t>(len), v);
    }
    // With a BufLeng of 1 a triple is spread over three blocks, so its parts must survive being
    // fetched separately.
    for (int32_t bufLeng : {1, 3, 16, 256}) {
        TRLEncoder enc(nullptr);
        enc.SetBufLeng(bufLeng);
        std::vector<uint8_t> code, block(static_cast<size_t>(bufLeng));
        for (size_t pos = 0; pos < data.size();) {
            // Portions of 1 to 97 bytes, cut to what is left, make long runs cross several Encode
            // calls. The encoder has to carry the open run from one call to the next.
            const size_t n = std::min<size_t>(1 + static_cast<size_t>(orv::Random(97)), data.size() - pos);
            if (enc.Encode(std::span(data).subspan(pos, n), static_cast<int32_t>(n)))
                while (int32_t got = enc.GetResult(block)) {
                    // GetResult may return a full block or nothing, which is why the whole block
                    // can be appended below.
                    ASSERT_EQ(got, bufLeng);
                    code.insert(code.end(), block.begin(), block.end());
                }
            pos += n;
        }
        do {
            const int32_t got = enc.Finish(block);
            code.insert(code.end(), block.begin(), block.begin() + got);
        } while (enc.WaitingBytes() > 0);
        EXPECT_LT(code.size(), data.size() / 2);

        TRLEncoder dec(nullptr);
        dec.SetBufLeng(bufLeng);
        std::vector<uint8_t> back;
        // One code byte can complete a triple worth up to 255 bytes, so a single Decode may leave
        // many blocks to fetch.
        for (uint8_t b : code)
            if (dec.Decode(b))
                while (int32_t got = dec.GetResult(block))
                    back.insert(back.end(), block.begin(), block.begin() + got);
        // A decoder has no closing triple to add, so its Finish may return 0 at the first call and
        // a plain loop on the count is enough.
        while (int32_t got = dec.Finish(block))
            back.insert(back.end(), block.begin(), block.begin() + got);
        EXPECT_EQ(back, data) << "BufLeng " << bufLeng;
    }
}

TEST(RLEncoder, OutputIsBoundedByTheCallersArray)
{
    TRLEncoder rl(nullptr);
    rl.SetBufLeng(8);
    const std::vector<uint8_t> data = Bytes("abcdefghij");
    EXPECT_TRUE(rl.Encode(data, 10));  // 9 literal bytes wait, 'j' is pending
    std::vector<uint8_t> small(3);
    // BufLeng decides whether a block is ready, and the array decides how much of it is copied.
    // Here 9 bytes wait against a BufLeng of 8, but just 3 fit.
    EXPECT_EQ(rl.GetResult(small), 3);
    EXPECT_EQ(small, Bytes("abc"));
    EXPECT_EQ(rl.WaitingBytes(), 6);
    EXPECT_EQ(rl.GetResult(small), 0);  // fewer than BufLeng wait
    // Finish appends the triple for 'j' to the 6 waiting bytes, hands out 3 of the 9 and leaves 6
    // for the next call.
    EXPECT_EQ(rl.Finish(small), 3);
    EXPECT_EQ(small, Bytes("def"));
    std::vector<uint8_t> rest(8);
    // The rest follows without a second closing triple.
    EXPECT_EQ(rl.Finish(rest), 6);
    EXPECT_EQ(std::vector<uint8_t>(rest.begin(), rest.begin() + 6),
              (std::vector<uint8_t>{'g', 'h', 'i', 0xA5, 1, 'j'}));
    EXPECT_EQ(rl.Finish(rest), 0);
    // NBytes beyond the data is cut to the data.
    rl.Reset();
    // Of the two bytes given, 'a' is waiting and 'b' is still pending, far from a full block,
    // hence false.
    EXPECT_FALSE(rl.Encode(std::span(data).first(2), 1000));
    EXPECT_EQ(rl.Finish(rest), 4);
    EXPECT_EQ(std::vector<uint8_t>(rest.begin(), rest.begin() + 4), (std::vector<uint8_t>{'a', 0xA5, 1, 'b'}));
}

// Four of the five bytes wait after Encode, as 'e' is still an open run. Changing BufLeng must
// keep them even if the new length is smaller than their number.
TEST(RLEncoder, SetBufLengKeepsWaitingBytesAndRejectsBadLength)
{
    TRLEncoder rl(nullptr);
    const std::vector<uint8_t> data = Bytes("abcde");
    EXPECT_FALSE(rl.Encode(data, 5));
    try {
        rl.SetBufLeng(0);
        FAIL();
    } catch (const orv::EORVDStructError& e) {
        EXPECT_EQ(e.Message(), "DSTRUCT: RLEncoder - not enough memory on heap");
    }
    // The failed call must leave the old length in force.
    EXPECT_EQ(rl.BufLeng(), 256);
    rl.SetBufLeng(2);
    EXPECT_EQ(rl.BufLeng(), 2);
    EXPECT_EQ(rl.WaitingBytes(), 4);
    std::vector<uint8_t> block(2);
    // The new length of 2 takes effect for bytes encoded before the change: 4 wait, so a full
    // block is ready at once.
    EXPECT_EQ(rl.GetResult(block), 2);
    EXPECT_EQ(block, Bytes("ab"));
}

// BufLeng is published without a declared default, so form files always store it.
TEST(RLEncoder, IsAComponentWithPublishedBufLeng)
{
    const orv::TClassInfo& info = TRLEncoder::StaticClassInfo();
    EXPECT_EQ(info.Name(), "TRLEncoder");
    EXPECT_TRUE(info.InheritsFrom(orv::TComponent::StaticClassInfo()));
    const orv::TPropInfo* prop = info.FindProperty("BufLeng");
    ASSERT_NE(prop, nullptr);
    EXPECT_EQ(prop->Kind, orv::pkInteger);
    EXPECT_FALSE(prop->OrdDefault.has_value());

    orv::TComponent owner(nullptr);
    ASSERT_TRUE(info.CanCreate());
    // The factory's result is held by a unique_ptr declared after owner, so it is destroyed first.
    // The second object, made just below, belongs to owner and is used by reference.
    std::unique_ptr<orv::TComponent> made = info.Create(&owner);
    auto& rl = orv::MakeOwned<TRLEncoder>(owner);
    EXPECT_EQ(rl.Owner(), &owner);
    // The value still equals the constructor's 256, yet it counts as stored because no default is
    // declared to compare it with.
    EXPECT_TRUE(prop->IsStored(rl));
    EXPECT_EQ(orv::GetPropText(rl, *prop), "256");
    orv::SetPropText(rl, *prop, "64");
    EXPECT_EQ(rl.BufLeng(), 64);
    // Setting the property by text goes through the same length check, so the exception reaches
    // the caller and the value stays at 64.
    EXPECT_THROW(orv::SetPropText(rl, *prop, "0"), orv::EORVDStructError);
    EXPECT_EQ(rl.BufLeng(), 64);
    EXPECT_EQ(made->ClassName(), "TRLEncoder");
}

// The package's load ran Register; running it again keeps one entry.
TEST(RLEncoder, RegisteredOnThePalettePage)
{
    orv::RegisterDstruct();
    const auto page = orv::PaletteClasses("ORV");
    // Class descriptions are compared by address, so the page must hold the very object that
    // StaticClassInfo returns, and hold it once.
    EXPECT_EQ(std::count(page.begin(), page.end(), &TRLEncoder::StaticClassInfo()), 1);
    EXPECT_EQ(orv::FindClass("TRLEncoder"), &TRLEncoder::StaticClassInfo());
}

}  // namespace
