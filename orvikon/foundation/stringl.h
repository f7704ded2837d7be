// Stringl: the library's general text routines (n-th occurrence, replacing, trimming,
// aligning, character tests, Boolean and time texts, umlaut transliteration, ANSI/OEM
// conversion, line reading from memory), the byte scrambler and the UU-style line coding.
// Texts are bytes of the Windows ANSI code page, positions 1-based, a blank is the space
// character only, and letter case is ASCII. No routine raises, except TGrep::SetRegExp.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "orvikon/rtl/exception.h"
#include "orvikon/rtl/object.h"

namespace orv {

// Position in S of the N-th non-overlapping occurrence of SubStr at or after StartPos
// (below 1 counts as 1); 0 when N < 1, SubStr is empty or there are fewer occurrences.
int32_t NumberedPos(std::string_view SubStr, std::string_view S, int32_t StartPos, int32_t N, bool IgnoreCase);
// S without leading and trailing blanks ("" for blanks only).
std::string StripLTBlanks(std::string_view S);
// 1-based index of the first entry equal to S (case-sensitive), 0 when none.
int32_t StringIx(std::string_view S, std::span<const std::string> List);
// B as text in style Mode: 0 TRUE/FALSE, 1 T/F, 2 .T./.F., 3 1/0, 4 -1/0, 5 FF/00;
// any other Mode as 0.
std::string BoolToStr(bool B, int32_t Mode);
// S cut or blank-filled on the right to exactly Width characters.
std::string LeftString(std::string_view S, uint8_t Width);

std::string ReplaceCharInString(std::string_view S, char OldChar, char NewChar);
// Every occurrence of OldStr, left to right, replaced by NewStr; inserted text is not
// searched again; an empty OldStr changes nothing.
std::string ReplaceStringInString(std::string_view S, std::string_view OldStr, std::string_view NewStr,
                                  bool IgnoreCase);
bool IsDigit(char C);
bool IsLetter(char C);
bool IsDigitLetter(char C);
bool IsHexChar(char C);
// Trailing / leading blanks removed, but never the first / last character.
std::string StripTrailingBlanks(std::string_view S);
std::string StripLeadingBlanks(std::string_view S);
int32_t CountCharInString(char C, std::string_view S, bool CaseSensitive);
// S without the characters below code 32.
std::string RemoveControlChars(std::string_view S);
// Position of the last of the non-overlapping occurrences found left to right; 0 if none.
int32_t PosLast(std::string_view SubStr, std::string_view S);
std::string EnsureTrailingBkSlash(std::string_view S);
std::string EnsureTrailingChar(char C, std::string_view S);
// C repeated N times, N limited to 1..255.
std::string MultiChar(char C, int32_t N);
std::string CenterString(std::string_view S, uint8_t Width);
std::string RightString(std::string_view S, uint8_t Width);
std::string RemoveCharInString(std::string_view S, char C);
// The first MaxLength - 2 characters and "..", when S is longer than MaxLength.
std::string AbbrevString(std::string_view S, int32_t MaxLength);
// True when S is not empty and every character is C.
bool TestAllChar(std::string_view S, char C);
// Code page 850 (OEM) to Windows-1252 and back, byte for byte, for at most the first 255
// characters of S. Characters without an equivalent take a best fit: box drawings become
// '+', '-' or '|', shades and blocks '#', quotation marks and dashes their ASCII forms,
// letters their base letter, bytes without a character '?'.
std::string WinAnsiString(std::string_view S);
std::string OEMString(std::string_view S);
// Every character outside '0'..'9', 'A'..'Z', 'a'..'z' replaced by '_'.
std::string ReduceStringToAZ09(std::string_view S);
// A duration in one of the layouts 0..5 (others give ""): 0 "01:02:05.50", 1 "01:02:05",
// 2 " 1h02", 3 " 1h02'05"", 4 "01:02", 5 " 1:02a" (12-hour clock).
std::string TimeString(double Seconds, uint8_t Mode);
// German umlauts and sharp s written out ("Äpfel" -> "Aepfel", "ÄRGER" -> "AERGER").
std::string ExpandDiphtongs(std::string_view S);
// The next line of S from Pos (1-based; advanced behind the line end). Mode chooses the
// line end: 0 LF, 1 CR, 2 CR or LF, 3 LF CR, 4 CR LF, other none. Control characters are
// never part of the line. EndOfString is set when the text ran out.
std::string ReadLnString(std::string_view S, int32_t& Pos, bool& EndOfString, int32_t Mode);

// ---- Regular-expression matcher -------------------------------------------------------

// Raised by TGrep::SetRegExp for a malformed expression.
class EORVTGrepError : public Exception {
public:
    using Exception::Exception;
};

enum TGrepTokenAct : uint8_t { taNormal, taAnyByte, taEol, taBol, taSet, taMult0, taMult1, taOpti };

// One token of a compiled expression. CharCount: for taNormal the number of literal
// characters; for the repetition kinds the unit (n > 0 a literal of n characters, 0 any
// one character, -1 a set). Chars[1..CharCount] holds a literal; for a set, Chars[code]
// is '*' for a member and a blank otherwise.
struct TGrepToken {
    TGrepTokenAct Action = taNormal;
    int32_t CharCount = 0;
    std::array<char, 256> Chars{};
    int32_t MatchedPos = 0;
};

// Compile errors: 1..9 as the expression syntax defines them; 10 and 11 for an expression
// that needs more than MaxGrepTokens tokens or a literal longer than 255 characters.
inline constexpr int32_t MaxGrepTokens = 64;
inline constexpr int32_t grepTooManyTokens = 10;
inline constexpr int32_t grepLiteralTooLong = 11;
// The message of a compile error code ("no errors" for 0).
std::string GrepErrorMessage(int32_t Code);

// A small regular-expression language compiled into at most 64 tokens, matched by
// backtracking: the last token takes as much as it can, inner repetitions as little.
// Failed (token, position) states are remembered during a search, so that no pattern
// takes exponential time.
class TGrep : public TObject {
public:
    TGrep();

    int32_t NumTokens = 0;
    bool RaiseOnError = true;
    int32_t CompileError = 0;
    int32_t MatchEnd = 0;
    int32_t MatchPos = 0;
    int32_t StartPos = 1;

    const std::string& RegExp() const { return regExp_; }
    // Stores and compiles Value; raises EORVTGrepError on an error when RaiseOnError is set.
    void SetRegExp(const std::string& Value);
    bool IgnoreCase() const { return ignoreCase_; }
    // Stores Value and recompiles RegExp without raising.
    void SetIgnoreCase(bool Value);

    // Compiles R into the token table (RegExp is not changed); answers the error code.
    int32_t CompileRegExp(const std::string& R);
    // A copy of token Ix, Ix limited to 1..NumTokens.
    TGrepToken GetRegExpToken(int32_t Ix) const;
    // Whether the expression matches Text at or after StartPos; sets MatchPos, MatchEnd and
    // the tokens' MatchedPos.
    bool MatchString(std::string_view Text, int32_t& MatchPos);
    // Writes the token table and the error text to a new text file; I/O errors propagate.
    void PrintRegExp(const std::string& FileName) const;

private:
    class Matcher;

    std::array<TGrepToken, MaxGrepTokens + 1> tokens_{};  // [1..NumTokens] used
    std::string regExp_;
    bool ignoreCase_ = false;
};

// ---- Scrambler and UU line coding ------------------------------------------------------

// Sets RandSeed to Seed and rebuilds the substitution tables from the process-wide
// generator: byte 0 maps to itself, 1..255 to a random permutation of 1..255.
void InitScramble(int32_t Seed);
std::string Scramble(std::string_view S);
std::string DeScramble(std::string_view S);
// One line: the length character (n + 32) and the bytes as 6-bit groups (group + 32, a
// zero group as '`'), not padded; "" for 96 bytes or more.
std::string UUEncodeStr(std::string_view S);
std::string UUDecodeStr(std::string_view S);

// The seed of the start-up tables; texts scrambled with the start-up tables of one run
// descramble in any other.
inline constexpr int32_t kStartupScrambleSeed = 0x4F52564B;

// Start-up of the unit (after Math1's): InitScramble(kStartupScrambleSeed).
void StringlStartup();

}  // namespace orv
