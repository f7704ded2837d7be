// Text files with the run-time library's semantics: assign a name, open with Reset, Rewrite
// or Append, read lines and characters, write texts and lines, close. Lines are written
// with CR LF; reading accepts CR LF, LF and CR line ends.
//
// I/O checking: with checking on (the default) a failure raises EInOutError with its
// error code; with checking off the code is kept for IOResult(), and every further
// operation on the file does nothing until IOResult() has been called.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "orvikon/rtl/exception.h"
#include "orvikon/rtl/stream.h"

namespace orv {

// The I/O error codes.
inline constexpr int32_t ioFileNotFound = 2;
inline constexpr int32_t ioPathNotFound = 3;
inline constexpr int32_t ioTooManyOpenFiles = 4;
inline constexpr int32_t ioAccessDenied = 5;
inline constexpr int32_t ioReadError = 100;
inline constexpr int32_t ioWriteError = 101;
inline constexpr int32_t ioNotAssigned = 102;
inline constexpr int32_t ioNotOpen = 103;
inline constexpr int32_t ioNotOpenForInput = 104;
inline constexpr int32_t ioNotOpenForOutput = 105;
inline constexpr int32_t ioInvalidNumber = 106;

// The run-time library's input/output error; ErrorCode is one of the codes above (or the
// system's error number for a failure that none of them names).
class EInOutError : public Exception {
public:
    explicit EInOutError(int32_t Code);
    // The message names the file, and a line of it from 1 on (none for Line 0):
    // 'Invalid numeric input: "data.txt", line 3'.
    EInOutError(int32_t Code, const std::string& FileName, int64_t Line = 0);
    int32_t ErrorCode;
};

// The message of an I/O error code ("File not found", ...; "I/O error N" for others).
std::string IOErrorMessage(int32_t Code);

class TextFile {
public:
    TextFile() = default;
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    // Closes the file; pending output is written, a failure can no longer be reported.
    ~TextFile();

    // Names the file (closing it first when open).
    void Assign(std::string FileName);
    // Opens an existing file for reading.
    void Reset();
    // Creates (or truncates) the file for writing.
    void Rewrite();
    // Opens an existing file for writing at its end.
    void Append();
    // Reset, Rewrite and Append that never raise: false when the file could not be opened
    // (the error is not kept for IOResult).
    [[nodiscard]] bool TryReset();
    [[nodiscard]] bool TryRewrite();
    [[nodiscard]] bool TryAppend();
    // Writes pending output and closes; 103 when the file is not open.
    void Close();
    // Writes pending output to the system.
    void Flush();

    // The rest of the current line without its line end, which is consumed; "" at the end.
    std::string ReadLn();
    // Skips the rest of the current line and its line end.
    void SkipLn();
    // The next character as it stands (CR and LF included); #26 at the end of the file.
    char Read();
    // The next character into C; false (C unchanged) at the end of the file.
    [[nodiscard]] bool ReadChar(char& C)
    {
        uint8_t b = 0;
        if (stream_ && input_ && ioRes_ == 0 && stream_->ReadByte(b)) {
            C = static_cast<char>(b);
            return true;
        }
        return ReadCharSlow(C);
    }
    // The characters buffered behind the position (empty at the end of the file, or when
    // the file is not open for input, after recording the error); Consume(N) moves the
    // position over N of them. For readers that scan runs of characters.
    std::span<const uint8_t> ReadAhead();
    void Consume(size_t N) { stream_->Consume(static_cast<int64_t>(N)); }
    // Whitespace-separated numbers: characters up to the blank (line ends and tabs
    // included) are skipped and the number runs to the next of them. A text that is no
    // number is error 106; at the end of the file the value is 0. ReadInteger takes an
    // optional sign and decimal digits or '$' and hexadecimal digits (StrToInt's forms),
    // ReadReal a decimal literal.
    int32_t ReadInteger();
    long double ReadReal();
    // The next whitespace-separated token as it stands, read as ReadReal reads its number;
    // "" at the end of the file.
    std::string ReadToken();
    // True when no character is left (also for a file that is not open for input, after
    // recording the error).
    bool Eof();
    // True at a CR, an LF or the end of the file.
    bool Eoln();

    void Write(std::string_view S);
    void Write(char C);
    // S followed by CR LF.
    void WriteLn(std::string_view S = {});

    void SetIOCheck(bool On) { ioCheck_ = On; }
    bool IOCheck() const { return ioCheck_; }
    // The code of the first failure since the last call (0 when none), and clears it.
    [[nodiscard]] int32_t IOResult();

    bool IsOpen() const { return stream_ != nullptr; }
    bool IsInput() const { return stream_ != nullptr && input_; }
    const std::string& FileName() const { return name_; }

private:
    enum Usage : uint8_t { uInput, uOutput };
    // False when an earlier unchecked failure blocks the operation, or the file is not open
    // the right way (the failure is then recorded).
    [[nodiscard]] bool Ready(Usage U);
    [[nodiscard]] bool Pending() const { return ioRes_ != 0; }
    void Fail(int32_t Code);
    // The line of an input file the position is on, counted from 1; 0 when unknown.
    int64_t CurrentLine();
    void Open(uint16_t Mode, bool Input, bool AtEnd);
    bool TryOpen(void (TextFile::*Opener)());
    bool ReadCharSlow(char& C);

    std::string name_;
    bool assigned_ = false;
    bool ioCheck_ = true;
    bool input_ = false;
    int32_t ioRes_ = 0;
    std::unique_ptr<TFileStream> stream_;
};

}  // namespace orv
