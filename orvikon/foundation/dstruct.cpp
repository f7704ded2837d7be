/*
 * Packs flags into bytes, queues bytes in a ring and compresses or expands byte runs. The bit
 * field routes each operation that could set bits past its end through one masking step, so
 * counting can work on whole bytes. The ring tells full from empty by leaving one slot unused. The
 * coder has one output buffer and one pending-run state for both directions, so a Reset belongs
 * between encoding and decoding; input goes in through Encode or Decode, full blocks come out
 * through GetResult, and Finish drains the rest.
 */
#include "orvikon/foundation/dstruct.h"

#include <algorithm>
#include <bit>
#include <new>
#include <stdexcept>

#include "orvikon/framework/properties.h"
#include "orvikon/framework/registry.h"
#include "orvikon/rtl/random.h"
#include "orvikon/rtl/system.h"

namespace orv {

namespace {

// Bits 0..Size are Size + 1 bits, hence the extra byte: Size 7 fits in 1 byte, Size 8 needs 2.
int32_t BitFldBytes(int32_t Size)
{
    return Size / 8 + 1;
}

// Returns zeroed storage, so bits added by growth start clear, and turns a failed allocation into
// the unit's own error.
std::vector<uint8_t> AllocBitFld(int32_t Size)
{
    try {
        return std::vector<uint8_t>(static_cast<size_t>(BitFldBytes(Size)), 0);
    } catch (const std::bad_alloc&) {
        throw EORVDStructError("DSTRUCT: TBitFld - not enough memory on heap");
    }
}

}  // namespace

// ---- TBitFld --------------------------------------------------------------------------

TBitFld::TBitFld(int32_t Size)
{
    if (Size < 1) throw EORVDStructError("DSTRUCT: bit field size is negative or zero");
    data_ = AllocBitFld(Size);
    size_ = Size;
}

TBitFld::~TBitFld() = default;

// The last byte may hold bits above Size; they are kept clear so that they can never
// show up when the field grows or be counted.
void TBitFld::MaskTail()
{
    // Number of valid bits in the last byte, 1..8. Size 8 leaves only bit 8 there, so used is 1
    // and the mask is 1; Size 7 gives 8 and the mask 0xFF.
    const int used = size_ % 8 + 1;
    data_.back() &= static_cast<uint8_t>((1u << used) - 1u);
}

void TBitFld::SetSize(int32_t NewSize)
{
    if (NewSize < 1) return;
    // Allocating first means that a failure raises before the field has changed.
    std::vector<uint8_t> grown = AllocBitFld(NewSize);
    const int32_t keep = BitFldBytes(std::min(size_, NewSize));
    std::copy_n(data_.begin(), keep, grown.begin());
    data_ = std::move(grown);
    size_ = NewSize;
    // Shrinking copies the last kept byte whole: from Size 7 to 3, bits 4..7 come along and must
    // be cleared here.
    MaskTail();
}

void TBitFld::Clear()
{
    std::fill(data_.begin(), data_.end(), 0);
}

void TBitFld::SetBit(int32_t Ix, bool Value)
{
    // Ix equal to Size is valid, as the field holds Size + 1 bits.
    if (Ix < 0 || Ix > size_) return;
    const uint8_t mask = static_cast<uint8_t>(1u << (Ix % 8));
    if (Value)
        data_[Ix / 8] |= mask;
    else
        data_[Ix / 8] &= static_cast<uint8_t>(~mask);
}

void TBitFld::ToggleBit(int32_t Ix)
{
    if (Ix < 0 || Ix > size_) return;
    data_[Ix / 8] ^= static_cast<uint8_t>(1u << (Ix % 8));
}

bool TBitFld::GetBit(int32_t Ix) const
{
    if (Ix < 0 || Ix > size_) return false;
    return (data_[Ix / 8] >> (Ix % 8)) & 1u;
}

int32_t TBitFld::CountTrueBits() const
{
    int32_t n = 0;
    // Counting whole bytes is exact only because the bits above Size are kept clear.
    for (uint8_t b : data_)
        n += std::popcount(b);
    return n;
}

void TBitFld::Invert()
{
    for (uint8_t& b : data_)
        b = static_cast<uint8_t>(~b);
    MaskTail();
}

void TBitFld::CombineWith(const TBitFld& Other, TLogicOp Op)
{
    if (Other.size_ != size_) return;
    for (size_t i = 0; i < data_.size(); ++i) {
        const uint8_t a = data_[i];
        const uint8_t b = Other.data_[i];
        // An Op outside the enumeration leaves the byte as it was.
        uint8_t r = a;
        switch (Op) {
        case loAND:
            r = a & b;
            break;
        case loOR:
            r = a | b;
            break;
        case loXOR:
            r = a ^ b;
            break;
        case loANDNot:
            r = a & ~b;
            break;
        case loORNot:
            r = a | ~b;
            break;
        case loXORNot:
            r = a ^ ~b;
            break;
        }
        data_[i] = r;
    }
    // The OR and XOR forms with a complemented operand turn the clear bits above Size into ones,
    // so the tail is masked again.
    MaskTail();
}

// The count of bits asked for is taken from the Size + 1 bits the field holds; the
// complement is cleared from a full field when that needs fewer draws.
void TBitFld::RandomFill(double Percent)
{
    if (!(Percent > 0))  // also NaN
        Percent = 0;
    Percent = std::min(Percent, 100.0);
    const int64_t total = int64_t{size_} + 1;
    const int64_t n = Round(static_cast<long double>(Percent) * total / 100.0L);
    // Example: Size 7 and 75 percent give total 8 and n 6; 6 > 4, so the field starts full and 2
    // bits are cleared instead of 6 being set.
    const bool fromFull = n > total / 2;
    std::fill(data_.begin(), data_.end(), fromFull ? 0xFF : 0x00);
    MaskTail();
    int64_t toFlip = fromFull ? total - n : n;
    while (toFlip > 0) {
        const int64_t drawn = static_cast<int64_t>(Random() * static_cast<double>(total));
        // The cap keeps the index on the last bit even if the floating-point product reaches
        // total.
        const int32_t i = static_cast<int32_t>(std::min(drawn, total - 1));
        // A place already flipped is drawn again, so exactly the wanted number changes. At most
        // about half the bits are flipped, which keeps such repeats few.
        if (GetBit(i) == fromFull) {
            ToggleBit(i);
            --toFlip;
        }
    }
}

// ---- TFifo ----------------------------------------------------------------------------

TFifo::TFifo(int32_t Size)
{
    // One slot stays unused, so a single slot could hold nothing.
    if (Size <= 1) throw EORVDStructError("DSTRUCT: FIFO size is negative or too small");
    try {
        buffer_.assign(static_cast<size_t>(Size), 0);
    } catch (const std::bad_alloc&) {
        throw EORVDStructError("DSTRUCT: FIFO structure too large");
    }
    size_ = Size;
}

TFifo::~TFifo() = default;

int32_t TFifo::CountBytes() const
{
    const int32_t n = inPtr_ - outPtr_;
    // A negative difference means the write position has wrapped: with 8 slots, in 2 and out 6
    // give -4 + 8 = 4 bytes.
    return n < 0 ? n + size_ : n;
}

bool TFifo::PutByte(uint8_t B)
{
    // Filling the last slot would make both positions equal, which reads as empty.
    if (CountBytes() >= size_ - 1) return false;
    buffer_[inPtr_] = B;
    inPtr_ = Advance(inPtr_);
    return true;
}

bool TFifo::ForceByte(uint8_t B)
{
    const bool dropped = CountBytes() >= size_ - 1;
    // Moving the read position drops the oldest byte and frees the slot needed to keep the
    // positions distinct after the write.
    if (dropped) outPtr_ = Advance(outPtr_);
    buffer_[inPtr_] = B;
    inPtr_ = Advance(inPtr_);
    return dropped;
}

bool TFifo::LoadBack(uint8_t B)
{
    if (CountBytes() >= size_ - 1) return false;
    // Steps the read position back one slot, wrapping from 0 to the last, so B comes out before
    // the bytes already queued.
    outPtr_ = outPtr_ == 0 ? size_ - 1 : outPtr_ - 1;
    buffer_[outPtr_] = B;
    return true;
}

bool TFifo::GetByte(uint8_t& B)
{
    if (inPtr_ == outPtr_) return false;
    B = buffer_[outPtr_];
    outPtr_ = Advance(outPtr_);
    return true;
}

bool TFifo::SenseByte(int32_t Ix, uint8_t& B) const
{
    if (Ix < 0 || Ix >= CountBytes()) return false;
    // The 64-bit sum cannot overflow before the modulo wraps it into the ring.
    B = buffer_[(int64_t{outPtr_} + Ix) % size_];
    return true;
}

void TFifo::Clear()
{
    inPtr_ = outPtr_ = 0;
}

// ---- TRLEncoder -----------------------------------------------------------------------

namespace {

constexpr const char* kRLEncoderNoMemory = "DSTRUCT: RLEncoder - not enough memory on heap";

// A buffer for the waiting bytes with room for 4 x N of them (it grows beyond when needed).
std::vector<uint8_t> AllocRLBuffer(int32_t N, const std::vector<uint8_t>& waiting)
{
    try {
        std::vector<uint8_t> buf;
        buf.reserve(std::max(size_t{4} * static_cast<size_t>(N), waiting.size()));
        buf.assign(waiting.begin(), waiting.end());
        return buf;
    } catch (const std::bad_alloc&) {
        throw EORVDStructError(kRLEncoderNoMemory);
    } catch (const std::length_error&) {
        throw EORVDStructError(kRLEncoderNoMemory);
    }
}

}  // namespace

// The buffer's initializer reads bufLeng_, which is set by then because it is declared ahead of
// buffer_.
TRLEncoder::TRLEncoder(TComponent* AOwner) : TComponent(AOwner), buffer_(AllocRLBuffer(bufLeng_, {})) {}

TRLEncoder::~TRLEncoder() = default;

const TClassInfo& TRLEncoder::ClassInfo() const
{
    return StaticClassInfo();
}

const TClassInfo& TRLEncoder::StaticClassInfo()
{
    // clang-format off
    static const TClassInfo info(
        TClassBuilder<TRLEncoder>("TRLEncoder", TComponent::StaticClassInfo())
            .Property("BufLeng", &TRLEncoder::BufLeng, &TRLEncoder::SetBufLeng));
    // clang-format on
    return info;
}

void TRLEncoder::SetBufLeng(int32_t N)
{
    if (N < 1) throw EORVDStructError(kRLEncoderNoMemory);
    if (N == bufLeng_) return;
    // The waiting bytes move to the new buffer: dropping them would lose data silently.
    buffer_ = AllocRLBuffer(N, buffer_);
    // Set only after the allocation has succeeded, so a failure leaves both the length and the
    // buffer as they were.
    bufLeng_ = N;
}

void TRLEncoder::Reset()
{
    // Discards undelivered bytes and any pending run; BufLeng stays.
    buffer_.clear();
    decodeState_ = rlData;
    count_ = 0;
    last_ = 0;
    decoding_ = false;
    closed_ = false;
}

// Writes the run that a different byte has just ended.
void TRLEncoder::WriteRun()
{
    // One or two literals are shorter than a triple. LeadIn itself must be escaped even when
    // single, as the decoder would take it for the start of a triple.
    if (last_ != LeadIn && (count_ == 1 || count_ == 2)) {
        buffer_.insert(buffer_.end(), count_, last_);
        return;
    }
    buffer_.insert(buffer_.end(), {LeadIn, count_, last_});
}

// The current run stays in count_ and last_ across calls and is not among the waiting bytes until
// it ends. Feeding 41 41 41 42 (hex) writes A5 03 41 when 42 arrives; 42 then stays pending until
// other input or Finish writes it.
bool TRLEncoder::Encode(std::span<const uint8_t> Data, int32_t NBytes)
{
    const size_t n = std::min(Data.size(), static_cast<size_t>(std::max(NBytes, 0)));
    if (n > 0) closed_ = false;
    for (const uint8_t b : Data.first(n)) {
        if (count_ == 0) {
            count_ = 1;
            last_ = b;
        } else if (b == last_) {
            // The count must fit one byte, so a run is cut at 255: 300 equal bytes give one triple
            // of 255 and leave 45 pending.
            if (++count_ == 255) {
                buffer_.insert(buffer_.end(), {LeadIn, count_, last_});
                count_ = 0;
            }
        } else {
            WriteRun();
            count_ = 1;
            last_ = b;
        }
    }
    return WaitingBytes() >= bufLeng_;
}

// Takes one byte per call, keeping its place within a triple in decodeState_, so input may be
// split anywhere.
bool TRLEncoder::Decode(uint8_t B)
{
    decoding_ = true;
    switch (decodeState_) {
    case rlData:
        if (B == LeadIn)
            decodeState_ = rlLeadin;
        else
            buffer_.push_back(B);
        break;
    case rlLeadin:
        count_ = B;
        decodeState_ = rlCnt;
        break;
    case rlCnt:
        // A count of 0 inserts nothing, which is how a closing triple without a pending run
        // vanishes.
        buffer_.insert(buffer_.end(), count_, B);
        count_ = 0;
        decodeState_ = rlData;
        break;
    }
    return WaitingBytes() >= bufLeng_;
}

// Moves bytes off the front of the buffer. Limit must not be negative, since it is converted to an
// unsigned size; both callers pass bufLeng_, which is at least 1.
int32_t TRLEncoder::Deliver(std::span<uint8_t> Data, int32_t Limit)
{
    const size_t n = std::min({buffer_.size(), static_cast<size_t>(Limit), Data.size()});
    std::copy_n(buffer_.begin(), n, Data.begin());
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(n));
    return static_cast<int32_t>(n);
}

int32_t TRLEncoder::GetResult(std::span<uint8_t> Data)
{
    // Hands out nothing until a full block is waiting; the shorter remainder is left to Finish.
    if (WaitingBytes() < bufLeng_) return 0;
    return Deliver(Data, bufLeng_);
}

// A decoder has no closing triple: writing one would add bytes to the decoded data. An
// encoder writes one per encoding: a further triple for each call that drains the rest
// would keep a BufLeng below 3 from ever draining.
int32_t TRLEncoder::Finish(std::span<uint8_t> Data)
{
    if (!decoding_ && !closed_) {
        // The pending run is written as a triple even for one or two bytes: a lone 42 becomes A5
        // 01 42.
        buffer_.insert(buffer_.end(), {LeadIn, count_, last_});
        count_ = 0;
        closed_ = true;
    }
    return Deliver(Data, bufLeng_);
}

void RegisterDstruct()
{
    RegisterComponents(PackagePalettePage, {&TRLEncoder::StaticClassInfo()});
}

}  // namespace orv
