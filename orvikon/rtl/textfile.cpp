/*
 * Wraps a buffered file stream in text-file operations and turns each failure it detects into a
 * numeric I/O code. Reset, Rewrite and Append go through Open, which needs a name from Assign; the
 * reads, writes and Flush then pass Ready, which checks that the file is open in the right
 * direction. Failures end in Fail, which either throws or stores the code in ioRes_. While ioRes_
 * is nonzero, Open, Close and the operations guarded by Ready return without acting, until
 * IOResult clears it.
 */
#include "orvikon/rtl/textfile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <fstream>

#include "orvikon/rtl/system.h"

namespace orv {

namespace {

// Splits at the last slash: "data/a.txt" gives "data" and "/a.txt" gives "/". A bare name returns
// false and leaves Dir unchanged.
bool DirectoryOf(const std::string& FileName, std::string& Dir)
{
    const auto slash = FileName.find_last_of('/');
    if (slash == std::string::npos) return false;
    Dir = slash == 0 ? "/" : FileName.substr(0, slash);
    return true;
}

// The I/O error code of a system error number met while opening FileName.
int32_t OpenErrorCode(int ErrorNo, const std::string& FileName)
{
    switch (ErrorNo) {
    // The system reports a missing file and a missing directory with the same number, so the
    // parent directory is probed to tell them apart. A bare name has no directory to probe and
    // counts as file not found.
    case ENOENT: {
        std::string dir;
        struct stat st {};
        if (DirectoryOf(FileName, dir) && ::stat(dir.c_str(), &st) != 0) return ioPathNotFound;
        return ioFileNotFound;
    }
    case ENOTDIR:
    case ENAMETOOLONG:
        return ioPathNotFound;
    case EMFILE:
    case ENFILE:
        return ioTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY:
        return ioAccessDenied;
    default:
        return ErrorNo;
    }
}

}  // namespace

std::string IOErrorMessage(int32_t Code)
{
    switch (Code) {
    case ioFileNotFound:
        return "File not found";
    case ioPathNotFound:
        return "Path not found";
    case ioTooManyOpenFiles:
        return "Too many open files";
    case ioAccessDenied:
        return "File access denied";
    case ioReadError:
        return "Disk read error";
    case ioWriteError:
        return "Disk write error";
    case ioNotAssigned:
        return "File not assigned";
    case ioNotOpen:
        return "File not open";
    case ioNotOpenForInput:
        return "File not open for input";
    case ioNotOpenForOutput:
        return "File not open for output";
    case ioInvalidNumber:
        return "Invalid numeric format";
    default:
        return "I/O error " + std::to_string(Code);
    }
}

EInOutError::EInOutError(int32_t Code) : Exception(IOErrorMessage(Code)), ErrorCode(Code) {}

EInOutError::EInOutError(int32_t Code, const std::string& FileName, int64_t Line)
    : Exception(IOErrorMessage(Code) + ": \"" + FileName + "\"" + (Line > 0 ? ", line " + std::to_string(Line) : "")),
      ErrorCode(Code)
{
}

TextFile::~TextFile() = default;

// Counted only when an error is raised: the bytes before the position are read once more.
int64_t TextFile::CurrentLine()
{
    if (!stream_ || !input_) return 0;
    const int64_t pos = stream_->Position();
    std::ifstream f(name_, std::ios::binary);
    int64_t line = 1, read = 0;
    char buf[4096];
    // The last chunk is cut to end exactly at pos: for pos 5000 the reads are 4096 and 904 bytes.
    // A short read ends the loop with read below pos, and the line is then reported as unknown.
    while (read < pos && f.read(buf, static_cast<std::streamsize>(std::min<int64_t>(sizeof buf, pos - read)))) {
        line += std::count(buf, buf + f.gcount(), '\n');
        read += f.gcount();
    }
    return read == pos ? line : 0;
}

// Callers must leave the object consistent before calling this, since it may throw. Without
// checking, the first code wins and later ones are dropped until IOResult is called.
void TextFile::Fail(int32_t Code)
{
    if (ioCheck_) {
        if (!assigned_) throw EInOutError(Code);
        throw EInOutError(Code, name_, CurrentLine());
    }
    if (ioRes_ == 0) ioRes_ = Code;
}

int32_t TextFile::IOResult()
{
    const int32_t code = ioRes_;
    ioRes_ = 0;
    return code;
}

bool TextFile::Ready(Usage U)
{
    // The earlier failure is already recorded, so nothing new is reported here.
    if (Pending()) return false;
    if (!stream_) {
        Fail(ioNotOpen);
        return false;
    }
    if (U == uInput && !input_) {
        Fail(ioNotOpenForInput);
        return false;
    }
    if (U == uOutput && input_) {
        Fail(ioNotOpenForOutput);
        return false;
    }
    return true;
}

void TextFile::Assign(std::string FileName)
{
    stream_.reset();
    name_ = std::move(FileName);
    assigned_ = true;
}

void TextFile::Open(uint16_t Mode, bool Input, bool AtEnd)
{
    if (Pending()) return;
    if (!assigned_) {
        Fail(ioNotAssigned);
        return;
    }
    stream_.reset();  // reopening an open file closes it first
    int errorNo = 0;
    // The stream stays local until it is fully positioned; after a failed open the object is
    // simply closed, as the old stream is already gone.
    auto stream = TFileStream::Open(name_, Mode, errorNo);
    if (!stream) {
        Fail(OpenErrorCode(errorNo, name_));
        return;
    }
    if (AtEnd) stream->Seek(0, soEnd);
    stream_ = std::move(stream);
    input_ = Input;
}

void TextFile::Reset()
{
    Open(fmOpenRead | fmShareDenyWrite, true, false);
}

void TextFile::Rewrite()
{
    Open(fmCreate, false, false);
}

void TextFile::Append()
{
    Open(fmOpenWrite, false, true);
}

// Checking is switched off so that Fail stores the code instead of throwing, then the caller's
// setting is restored. IOResult both tests and clears the code, so none remains to block the next
// operation.
bool TextFile::TryOpen(void (TextFile::*Opener)())
{
    const bool check = ioCheck_;
    ioCheck_ = false;
    (this->*Opener)();
    ioCheck_ = check;
    return IOResult() == 0 && stream_ != nullptr;
}

bool TextFile::TryReset()
{
    return TryOpen(&TextFile::Reset);
}

bool TextFile::TryRewrite()
{
    return TryOpen(&TextFile::Rewrite);
}

bool TextFile::TryAppend()
{
    return TryOpen(&TextFile::Append);
}

void TextFile::Flush()
{
    if (!Ready(uOutput)) return;
    try {
        stream_->Flush();
    } catch (const EWriteError&) {
        // The error number must be fetched before it is cleared, and cleared before Fail, which
        // may throw. A full disk or an unknown cause becomes 101; others are mapped as for
        // opening, so EACCES becomes 5.
        const int err = stream_->LastError();
        stream_->ClearLastError();
        Fail(err == ENOSPC || err == 0 ? ioWriteError : OpenErrorCode(err, name_));
    }
}

void TextFile::Close()
{
    if (Pending()) return;
    if (!stream_) {
        Fail(ioNotOpen);
        return;
    }
    // Taking the stream out first means the file counts as closed even when the flush fails, and
    // the local releases it on either path.
    auto stream = std::move(stream_);
    try {
        stream->Flush();
    } catch (const EWriteError&) {
        Fail(ioWriteError);
    }
}

std::string TextFile::ReadLn()
{
    std::string line;
    if (!Ready(uInput)) return line;
    uint8_t b = 0;
    while (stream_->ReadByte(b)) {
        if (b == '\n') return line;
        if (b == '\r') {
            // A CR may be the whole line end or the first half of CR LF, so the LF is consumed
            // only after a peek confirms it.
            if (stream_->PeekByte(b) && b == '\n') stream_->ReadByte(b);
            return line;
        }
        line.push_back(static_cast<char>(b));
    }
    // The loop stops both at the end of the file and on a read error; only the stream's error
    // number tells them apart. With checking off, the part read so far is still returned.
    if (stream_->LastError() != 0) {
        stream_->ClearLastError();
        Fail(ioReadError);
    }
    return line;
}

void TextFile::SkipLn()
{
    (void)ReadLn();
}

char TextFile::Read()
{
    char c = '\x1A';  // what the end of the file reads as
    (void)ReadChar(c);
    return c;
}

std::span<const uint8_t> TextFile::ReadAhead()
{
    if (!Ready(uInput)) return {};
    const std::span<const uint8_t> window = stream_->ReadAhead();
    if (window.empty() && stream_->LastError() != 0) {
        stream_->ClearLastError();
        Fail(ioReadError);
    }
    return window;
}

// Reached from the inline ReadChar when its quick path fails; repeats the checks to find out why
// and record it.
bool TextFile::ReadCharSlow(char& C)
{
    if (!Ready(uInput)) return false;
    uint8_t b = 0;
    if (stream_->ReadByte(b)) {
        C = static_cast<char>(b);
        return true;
    }
    if (stream_->LastError() != 0) {
        stream_->ClearLastError();
        Fail(ioReadError);
    }
    return false;
}

std::string TextFile::ReadToken()
{
    std::string token;
    if (!Ready(uInput)) return token;
    uint8_t b = 0;
    // The comparison is on unsigned bytes, so characters from 0x80 up belong to tokens rather than
    // counting as blanks.
    while (stream_->PeekByte(b) && b <= ' ')
        stream_->ReadByte(b);
    // The blank after the token is only peeked at, so an error about a bad number still names the
    // line the number is on, and Eoln can see the line end.
    while (stream_->PeekByte(b) && b > ' ') {
        stream_->ReadByte(b);
        token.push_back(static_cast<char>(b));
    }
    return token;
}

int32_t TextFile::ReadInteger()
{
    const std::string token = ReadToken();
    int32_t value = 0;
    // An empty token means the end of the file or an already recorded failure, so it yields 0
    // without a new error.
    if (!token.empty() && !TryStrToInt(token, value)) {
        Fail(ioInvalidNumber);
        return 0;
    }
    return value;
}

long double TextFile::ReadReal()
{
    const std::string token = ReadToken();
    long double value = 0;
    if (!token.empty() && !TextToExtended(token, value)) {
        Fail(ioInvalidNumber);
        return 0;
    }
    return value;
}

bool TextFile::Eof()
{
    // Answering true on failure lets a loop that runs until Eof terminate.
    if (!Ready(uInput)) return true;
    uint8_t b = 0;
    return !stream_->PeekByte(b);
}

bool TextFile::Eoln()
{
    if (!Ready(uInput)) return true;
    uint8_t b = 0;
    return !stream_->PeekByte(b) || b == '\r' || b == '\n';
}

void TextFile::Write(std::string_view S)
{
    if (!Ready(uOutput) || S.empty()) return;
    if (stream_->Write(S.data(), static_cast<int64_t>(S.size())) != static_cast<int64_t>(S.size())) {
        stream_->ClearLastError();
        Fail(ioWriteError);
    }
}

void TextFile::Write(char C)
{
    Write(std::string_view(&C, 1));
}

// If writing S fails with checking off, the pending code makes the second Write do nothing, so no
// stray line end follows.
void TextFile::WriteLn(std::string_view S)
{
    Write(S);
    Write(std::string_view("\r\n", 2));
}

}  // namespace orv
