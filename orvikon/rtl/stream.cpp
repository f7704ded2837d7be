/*
 * Implements byte streams over a growable vector and over a POSIX file descriptor. The base class
 * builds its exact-count transfers, copying and default size from the virtual Read, Write and
 * Seek. The file stream uses one buffer for either reading or writing: FlushPending ends either
 * use and folds the cursor into base_, so it has to run before a refill, a direct read or a change
 * from reading to writing. File transfers name their offset through pread and pwrite, so the
 * descriptor's own offset plays no part.
 */
#include "orvikon/rtl/stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace orv {

namespace {

constexpr int64_t kFileBufferSize = 64 * 1024;
constexpr int64_t kCopyChunk = 64 * 1024;

// A target before the start is clamped to 0 instead of being refused: position 5 with offset -8
// from soCurrent gives 0. There is no upper clamp, so a stream may stand beyond its end.
int64_t NewPosition(int64_t Current, int64_t End, int64_t Offset, TSeekOrigin Origin)
{
    int64_t base = Origin == soBeginning ? 0 : Origin == soCurrent ? Current : End;
    const int64_t target = base + Offset;
    return target < 0 ? 0 : target;
}

int OpenFlags(uint16_t Mode)
{
    // fmCreate must be tested whole: its two low bits are 0, so the mask below would take it for
    // fmOpenRead. The mask also drops the sharing bits, so fmOpenRead | fmShareDenyWrite (0x0020)
    // opens read-only.
    if (Mode == fmCreate) return O_RDWR | O_CREAT | O_TRUNC;
    switch (Mode & 0x0003) {
    case fmOpenWrite:
        return O_WRONLY;
    case fmOpenReadWrite:
        return O_RDWR;
    default:
        return O_RDONLY;
    }
}

// Opens a regular file; -1 with errno set otherwise (a directory gives EISDIR).
int OpenRegularFile(const std::string& FileName, uint16_t Mode)
{
    if (FileName.empty()) {
        errno = ENOENT;
        return -1;
    }
    int fd;
    do
        fd = ::open(FileName.c_str(), OpenFlags(Mode) | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return -1;
    struct stat st {};
    // open() accepts a directory for reading, so it is turned away here instead of at the first
    // read.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        // Set after close(), which may change errno itself.
        errno = EISDIR;
        return -1;
    }
    return fd;
}

}  // namespace

// ---- TStream -------------------------------------------------------------------------

void TStream::ReadBuffer(void* Buffer, int64_t Count)
{
    auto* p = static_cast<uint8_t*>(Buffer);
    int64_t done = 0;
    // Read may deliver less than asked without being at the end, so it is called until Count is
    // reached. Only a result of 0 or less counts as failure.
    while (done < Count) {
        const int64_t n = Read(p + done, Count - done);
        if (n <= 0) throw EReadError("Stream read error");
        done += n;
    }
}

void TStream::WriteBuffer(const void* Buffer, int64_t Count)
{
    if (Count > 0 && Write(Buffer, Count) != Count) throw EWriteError("Stream write error");
}

int64_t TStream::Size()
{
    // Measures by seeking to the end, then puts the position back.
    const int64_t pos = Seek(0, soCurrent);
    const int64_t size = Seek(0, soEnd);
    Seek(pos, soBeginning);
    return size;
}

void TStream::SetSize(int64_t)
{
    throw EStreamError("Stream size cannot be changed");
}

int64_t TStream::CopyFrom(TStream& Source, int64_t Count)
{
    // Count 0 rewinds Source first, so its earlier position is lost. An empty source then copies
    // nothing and returns 0.
    if (Count == 0) {
        Source.SetPosition(0);
        Count = Source.Size();
    }
    std::vector<uint8_t> chunk(static_cast<size_t>(std::min(Count, kCopyChunk)));
    int64_t left = Count;
    while (left > 0) {
        const int64_t n = std::min(left, kCopyChunk);
        // A count of 150000 goes through as 65536, 65536 and 18928 bytes. When a later chunk
        // fails, the earlier ones are already in this stream.
        Source.ReadBuffer(chunk.data(), n);
        WriteBuffer(chunk.data(), n);
        left -= n;
    }
    return Count;
}

// ---- TMemoryStream -------------------------------------------------------------------

int64_t TMemoryStream::Read(void* Buffer, int64_t Count)
{
    const int64_t size = Size();
    // The position may lie beyond the end, which would make size - pos_ negative below.
    if (Count <= 0 || pos_ >= size) return 0;
    if (Count == 1) {
        *static_cast<uint8_t*>(Buffer) = data_[static_cast<size_t>(pos_++)];
        return 1;
    }
    const int64_t n = std::min(Count, size - pos_);
    std::memcpy(Buffer, data_.data() + pos_, static_cast<size_t>(n));
    pos_ += n;
    return n;
}

int64_t TMemoryStream::Write(const void* Buffer, int64_t Count)
{
    if (Count <= 0) return 0;
    const int64_t end = pos_ + Count;
    // Growing also fills a gap left by a seek beyond the end: size 4, position 6 and 2 bytes
    // written give size 8, with bytes 4 and 5 zero.
    if (end > Size()) data_.resize(static_cast<size_t>(end));
    std::memcpy(data_.data() + pos_, Buffer, static_cast<size_t>(Count));
    pos_ = end;
    return Count;
}

int64_t TMemoryStream::Seek(int64_t Offset, TSeekOrigin Origin)
{
    pos_ = NewPosition(pos_, Size(), Offset, Origin);
    return pos_;
}

void TMemoryStream::SetSize(int64_t NewSize)
{
    data_.resize(static_cast<size_t>(std::max<int64_t>(NewSize, 0)));
    // A cut that leaves the position beyond the new end pulls it back to that end.
    pos_ = std::min(pos_, Size());
}

void TMemoryStream::Clear()
{
    data_.clear();
    pos_ = 0;
}

void TMemoryStream::LoadFromStream(TStream& Source)
{
    Source.SetPosition(0);
    const int64_t size = Source.Size();
    // The bytes are read into a separate vector, so a source that fails midway leaves the present
    // content untouched.
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    Source.ReadBuffer(bytes.data(), size);
    data_ = std::move(bytes);
    pos_ = 0;
}

void TMemoryStream::LoadFromFile(const std::string& FileName)
{
    TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(file);
}

void TMemoryStream::SaveToStream(TStream& Dest)
{
    Dest.WriteBuffer(data_.data(), Size());
}

void TMemoryStream::SaveToFile(const std::string& FileName)
{
    TFileStream file(FileName, fmCreate);
    SaveToStream(file);
    // Flushed explicitly because the destructor would swallow a write failure.
    file.Flush();
}

// ---- TFileStream ---------------------------------------------------------------------

TFileStream::TFileStream(int Fd, std::string FileName, FdTag)
    : fd_(Fd), fileName_(std::move(FileName)), buf_(std::make_unique<uint8_t[]>(kFileBufferSize))
{
}

TFileStream::TFileStream(const std::string& FileName, uint16_t Mode)
    : fileName_(FileName), buf_(std::make_unique<uint8_t[]>(kFileBufferSize))
{
    fd_ = OpenRegularFile(FileName, Mode);
    if (fd_ < 0) {
        // Copied at once, before the message strings allocate and possibly disturb errno.
        const std::string reason = std::strerror(errno);
        if (Mode == fmCreate) throw EFCreateError("Cannot create file \"" + FileName + "\". " + reason);
        throw EFOpenError("Cannot open file \"" + FileName + "\". " + reason);
    }
}

std::unique_ptr<TFileStream> TFileStream::Open(const std::string& FileName, uint16_t Mode, int& ErrorNo)
{
    const int fd = OpenRegularFile(FileName, Mode);
    if (fd < 0) {
        ErrorNo = errno;
        return nullptr;
    }
    ErrorNo = 0;
    return std::unique_ptr<TFileStream>(new TFileStream(fd, FileName, FdTag{}));
}

TFileStream::~TFileStream()
{
    if (fd_ < 0) return;
    (void)FlushPending();  // nothing can be reported from here; Flush() reports
    ::close(fd_);
}

// On every path the buffer ends up empty and mode_ is bmNone, so a caller that goes on writing
// must set bmWrite again. Afterwards base_ alone is the position: base_ 65536 with cur_ 100 in a
// read buffer becomes 65636.
bool TFileStream::FlushPending()
{
    if (mode_ != bmWrite) {
        // Drop a read buffer: the position stays where the reader stood.
        base_ += cur_;
        cur_ = len_ = 0;
        mode_ = bmNone;
        return true;
    }
    int64_t done = 0;
    bool ok = true;
    while (done < len_) {
        // pwrite may take only part of the bytes; the next round continues at base_ + done.
        const ssize_t n = ::pwrite(fd_, buf_.get() + done, static_cast<size_t>(len_ - done), base_ + done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that takes nothing sets no errno, so it is recorded as a full disk.
            lastError_ = n < 0 ? errno : ENOSPC;
            ok = false;
            break;
        }
        done += n;
    }
    // Bytes the system refused are lost; the position still moves past them, as a
    // failed write of an unbuffered file would leave it.
    base_ += len_;
    cur_ = len_ = 0;
    mode_ = bmNone;
    return ok;
}

void TFileStream::Flush()
{
    if (!FlushPending()) throw EWriteError("Stream write error");
}

bool TFileStream::FillBuffer()
{
    // Must come first: it moves base_ to the logical position, which is where pread starts. A
    // false result from this method means end of file, a read error or a refused flush; the last
    // two leave their number in lastError_.
    if (!FlushPending()) return false;
    ssize_t n;
    do
        n = ::pread(fd_, buf_.get(), static_cast<size_t>(kFileBufferSize), base_);
    while (n < 0 && errno == EINTR);
    if (n < 0) {
        lastError_ = errno;
        return false;
    }
    if (n == 0) return false;
    mode_ = bmRead;
    len_ = n;
    cur_ = 0;
    return true;
}

bool TFileStream::ReadByteSlow(uint8_t& B)
{
    if (!FillBuffer()) return false;
    B = buf_[cur_++];
    return true;
}

bool TFileStream::PeekByteSlow(uint8_t& B)
{
    if (!FillBuffer()) return false;
    B = buf_[cur_];
    return true;
}

int64_t TFileStream::Read(void* Buffer, int64_t Count)
{
    if (Count <= 0) return 0;
    auto* p = static_cast<uint8_t*>(Buffer);
    if (Count == 1) return ReadByte(*p) ? 1 : 0;
    int64_t done = 0;
    // What is left in the read buffer goes out first, since it lies directly at the position.
    if (mode_ == bmRead) {
        const int64_t n = std::min(Count, len_ - cur_);
        std::memcpy(p, buf_.get() + cur_, static_cast<size_t>(n));
        cur_ += n;
        done = n;
    }
    while (done < Count) {
        // With 1000 bytes buffered, a request for 200000 takes those and then reads the other
        // 199000 straight into the caller's memory. The flush before it empties the buffer, so
        // adding n to base_ keeps the position right.
        if (Count - done >= kFileBufferSize) {
            // Large requests bypass the buffer.
            if (!FlushPending()) break;
            const ssize_t n = ::pread(fd_, p + done, static_cast<size_t>(Count - done), base_);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) lastError_ = errno;
            if (n <= 0) break;
            base_ += n;
            done += n;
            continue;
        }
        if (!FillBuffer()) break;
        const int64_t n = std::min(Count - done, len_);
        std::memcpy(p + done, buf_.get(), static_cast<size_t>(n));
        // The unread rest of the buffer stays for the next call.
        cur_ = n;
        done += n;
    }
    return done;
}

int64_t TFileStream::Write(const void* Buffer, int64_t Count)
{
    if (Count <= 0) return 0;
    const auto* p = static_cast<const uint8_t*>(Buffer);
    // Leaving read mode drops the buffer, so writing starts where the reader stood and not at the
    // end of what was read ahead.
    if (mode_ != bmWrite) {
        if (!FlushPending()) return 0;
        mode_ = bmWrite;
    }
    int64_t done = 0;
    while (done < Count) {
        if (len_ == kFileBufferSize) {
            if (!FlushPending()) return done;
            mode_ = bmWrite;
        }
        const int64_t n = std::min(Count - done, kFileBufferSize - len_);
        std::memcpy(buf_.get() + len_, p + done, static_cast<size_t>(n));
        len_ += n;
        // cur_ follows len_ so that Logical() counts the pending bytes.
        cur_ = len_;
        done += n;
    }
    return done;
}

int64_t TFileStream::Seek(int64_t Offset, TSeekOrigin Origin)
{
    // Asking for the position must not flush or drop the buffer.
    if (Origin == soCurrent && Offset == 0) return Logical();
    if (Origin == soEnd) {
        // Size() includes pending bytes, so the end is right even before they reach the file.
        const int64_t target = NewPosition(0, Size(), Offset, soEnd);
        return Seek(target, soBeginning);
    }
    const int64_t target = NewPosition(Logical(), 0, Offset, Origin);
    // The end of the buffer is included: cur_ then equals len_ and the next read refills from
    // there.
    if (mode_ == bmRead && target >= base_ && target <= base_ + len_) {
        // Stepping back or forth inside the read buffer costs nothing.
        cur_ = target - base_;
        return target;
    }
    (void)FlushPending();  // a refused write was recorded in LastError
    base_ = target;
    return target;
}

int64_t TFileStream::Size()
{
    struct stat st {};
    int64_t size = ::fstat(fd_, &st) == 0 ? static_cast<int64_t>(st.st_size) : 0;
    // Pending bytes may reach past the file's end: 100 bytes on disk, base_ 90 and len_ 30 give
    // 120.
    if (mode_ == bmWrite) size = std::max(size, base_ + len_);
    return size;
}

void TFileStream::SetSize(int64_t NewSize)
{
    // Pending bytes written after the truncation could grow the file again. The flush also leaves
    // base_ as the whole position, which is clamped below.
    Flush();
    if (::ftruncate(fd_, std::max<int64_t>(NewSize, 0)) != 0) {
        lastError_ = errno;
        throw EStreamError("Cannot set the size of \"" + fileName_ + "\". " + std::strerror(errno));
    }
    base_ = std::min(base_, std::max<int64_t>(NewSize, 0));
}

}  // namespace orv
