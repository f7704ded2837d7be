// Byte streams of the run-time library: the abstract TStream with its raising transfers,
// the growable TMemoryStream and the buffered TFileStream. Positions and sizes are 64-bit;
// a one-byte Read is the hot path of every byte-wise reader and stays cheap on all three.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "orvikon/rtl/exception.h"

namespace orv {

// Stream failures: a short ReadBuffer or WriteBuffer, and files that cannot be opened.
class EStreamError : public Exception {
public:
    using Exception::Exception;
};
class EReadError : public EStreamError {
public:
    using EStreamError::EStreamError;
};
class EWriteError : public EStreamError {
public:
    using EStreamError::EStreamError;
};
class EFOpenError : public EStreamError {
public:
    using EStreamError::EStreamError;
};
class EFCreateError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

enum TSeekOrigin : uint8_t { soBeginning, soCurrent, soEnd };

class TStream {
public:
    TStream() = default;
    TStream(const TStream&) = delete;
    TStream& operator=(const TStream&) = delete;
    virtual ~TStream() = default;

    // Reads up to Count bytes at the position; returns how many arrived (0 at the end).
    virtual int64_t Read(void* Buffer, int64_t Count) = 0;
    // Writes up to Count bytes at the position; returns how many were taken.
    virtual int64_t Write(const void* Buffer, int64_t Count) = 0;
    // Moves the position; returns the new one. A position beyond the end is allowed.
    virtual int64_t Seek(int64_t Offset, TSeekOrigin Origin) = 0;

    // Exactly Count bytes or EReadError "Stream read error" (the bytes that did arrive
    // are in Buffer).
    void ReadBuffer(void* Buffer, int64_t Count);
    // Exactly Count bytes or EWriteError "Stream write error".
    void WriteBuffer(const void* Buffer, int64_t Count);

    int64_t Position() { return Seek(0, soCurrent); }
    void SetPosition(int64_t Pos) { Seek(Pos, soBeginning); }
    virtual int64_t Size();
    // Default: not supported (EStreamError); memory and file streams override it.
    virtual void SetSize(int64_t NewSize);

    // Copies Count bytes from Source's position (Count 0: all of Source from its start);
    // returns the count copied. A short source raises EReadError.
    int64_t CopyFrom(TStream& Source, int64_t Count);

protected:
    TStream(TStream&&) = default;
    TStream& operator=(TStream&&) = default;
};

class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    TMemoryStream(TMemoryStream&&) = default;
    TMemoryStream& operator=(TMemoryStream&&) = default;

    int64_t Read(void* Buffer, int64_t Count) override;
    int64_t Write(const void* Buffer, int64_t Count) override;
    int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
    int64_t Size() override { return static_cast<int64_t>(data_.size()); }
    // Grows with zero bytes or cuts; a position behind the new end stays where it is.
    void SetSize(int64_t NewSize) override;

    // Size 0, position 0.
    void Clear();
    uint8_t* Memory() { return data_.data(); }
    const uint8_t* Memory() const { return data_.data(); }

    // The same byte access as TFileStream's, so that readers take a memory stream's bytes
    // without a virtual call per byte.
    bool ReadByte(uint8_t& B)
    {
        if (pos_ >= Size()) return false;
        B = data_[static_cast<size_t>(pos_++)];
        return true;
    }
    bool PeekByte(uint8_t& B)
    {
        if (pos_ >= Size()) return false;
        B = data_[static_cast<size_t>(pos_)];
        return true;
    }
    // The bytes behind the position; empty at or behind the end. Consume(N) moves the
    // position over N of them.
    std::span<const uint8_t> ReadAhead()
    {
        if (pos_ >= Size()) return {};
        return {data_.data() + pos_, static_cast<size_t>(Size() - pos_)};
    }
    void Consume(int64_t N) { pos_ += N; }

    // Replace the content with all of Source (from its start) or with the file's bytes;
    // the position is 0 afterwards. A missing file raises EFOpenError.
    void LoadFromStream(TStream& Source);
    void LoadFromFile(const std::string& FileName);
    // Write the whole content (the position does not matter and is kept).
    void SaveToStream(TStream& Dest);
    void SaveToFile(const std::string& FileName);

private:
    std::vector<uint8_t> data_;
    int64_t pos_ = 0;
};

// Open modes: one access mode, optionally or-ed with a sharing mode (kept for callers; the
// system does not lock). fmCreate creates or truncates for reading and writing.
inline constexpr uint16_t fmCreate = 0xFF00;
inline constexpr uint16_t fmOpenRead = 0x0000;
inline constexpr uint16_t fmOpenWrite = 0x0001;
inline constexpr uint16_t fmOpenReadWrite = 0x0002;
inline constexpr uint16_t fmShareCompat = 0x0000;
inline constexpr uint16_t fmShareExclusive = 0x0010;
inline constexpr uint16_t fmShareDenyWrite = 0x0020;
inline constexpr uint16_t fmShareDenyRead = 0x0030;
inline constexpr uint16_t fmShareDenyNone = 0x0040;

// A file with one 64 KiB buffer used for reading or for writing. Written bytes reach the
// file on Flush, on a seek outside the buffer, on a read, and in the destructor (where a
// failure can no longer be reported: call Flush to learn of it).
class TFileStream : public TStream {
public:
    // Raises EFCreateError "Cannot create file "name". reason" or EFOpenError "Cannot open
    // file "name". reason".
    TFileStream(const std::string& FileName, uint16_t Mode);
    ~TFileStream() override;

    // Opens without raising: nullptr and the system's error number when it fails.
    [[nodiscard]] static std::unique_ptr<TFileStream> Open(const std::string& FileName, uint16_t Mode, int& ErrorNo);

    int64_t Read(void* Buffer, int64_t Count) override;
    int64_t Write(const void* Buffer, int64_t Count) override;
    int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
    int64_t Size() override;
    void SetSize(int64_t NewSize) override;

    // Writes the pending bytes; raises EWriteError when the system refuses them.
    void Flush();
    // The system's error number of the last failed transfer (0 when none), until cleared.
    int LastError() const { return lastError_; }
    void ClearLastError() { lastError_ = 0; }
    const std::string& FileName() const { return fileName_; }

    // The next byte without a virtual call; false at the end of the file.
    bool ReadByte(uint8_t& B)
    {
        if (mode_ == bmRead && cur_ < len_) {
            B = buf_[cur_++];
            return true;
        }
        return ReadByteSlow(B);
    }
    // The next byte without consuming it; false at the end of the file.
    bool PeekByte(uint8_t& B)
    {
        if (mode_ == bmRead && cur_ < len_) {
            B = buf_[cur_];
            return true;
        }
        return PeekByteSlow(B);
    }

    // The bytes buffered behind the position (the buffer is filled when empty); empty at
    // the end of the file. Consume(N) moves the position over N of them.
    std::span<const uint8_t> ReadAhead()
    {
        if ((mode_ != bmRead || cur_ == len_) && !FillBuffer()) return {};
        return {buf_.get() + cur_, static_cast<size_t>(len_ - cur_)};
    }
    void Consume(int64_t N) { cur_ += N; }

private:
    enum BufMode : uint8_t { bmNone, bmRead, bmWrite };
    struct FdTag {};
    TFileStream(int Fd, std::string FileName, FdTag);

    bool ReadByteSlow(uint8_t& B);
    bool PeekByteSlow(uint8_t& B);
    [[nodiscard]] bool FlushPending();
    [[nodiscard]] bool FillBuffer();
    int64_t Logical() const { return base_ + cur_; }

    int fd_ = -1;
    std::string fileName_;
    std::unique_ptr<uint8_t[]> buf_;
    BufMode mode_ = bmNone;
    int64_t base_ = 0;  // file offset of buf_[0]; while no buffer is held, the position
    int64_t cur_ = 0;   // cursor in the buffer
    int64_t len_ = 0;   // valid bytes (read) or pending bytes (write; cur_ == len_)
    int lastError_ = 0;
};

}  // namespace orv
