// Stringl: the library's general text routines (n-th occurrence, replacing, trimming,
// aligning, character tests, Boolean and time texts, umlaut transliteration, ANSI/OEM
// conversion, line reading from memory), the byte scrambler and the UU-style line coding.
// Texts are bytes of the Windows ANSI code page, positions 1-based, a blank is the space
// character only, and letter case is ASCII. No routine raises.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace orv {

// Position in S of the N-th non-overlapping occurrence of SubStr at or after StartPos
// (below 1 counts as 1); 0 when N < 1, SubStr is empty or there are fewer occurrences.
int32_t NumberedPos(std::string_view SubStr, std::string_view S, int32_t StartPos, int32_t N,
                    bool IgnoreCase);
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
std::string ReplaceStringInString(std::string_view S, std::string_view OldStr,
                                  std::string_view NewStr, bool IgnoreCase);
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
