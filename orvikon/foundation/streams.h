// Streams: routines that read and write a TStream at its position (find a byte, read up to
// a delimiter or one of several marker texts, text lines, decimal and floating-point
// scanners, binary 32-bit integers and 80-bit extended values), and the XML house layout
// shared by every XML file of the library: its writers, the root-line search and the tag
// reader. The process-wide position marks of the conversion scripts belong here too.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace orv {

class TStream;
class TMemoryStream;
class TStringList;
class TextFile;

// ---- Stream routines -------------------------------------------------------------------
// Each reads one byte at a time; a read of no byte is the end of the stream. None raises
// of its own; a failing write raises the stream write error.

// Reads up to and including the next byte B: true, or false at the end of the stream.
bool FindInStream(TStream& Stream, uint8_t B);
// Every byte read up to and including the first occurrence of Delim (ASCII case ignored);
// Status 0 when found, -1 when the stream ended first. An empty Delim never matches.
std::string ReadStreamUntil(TStream& Stream, std::string_view Delim, int32_t& Status);
// As ReadStreamUntil for the first of several entries to occur (an earlier entry wins when
// two end on the same byte); Index is its 0-based place in TagList, -1 at the end.
std::string ReadStreamUntilTagList(TStream& Stream, std::span<const std::string_view> TagList, int32_t& Index);
// One line; Mode picks the line end: 0 LF, 1 CR, 2 CR or LF, 3 CR after LF, 4 LF after CR,
// other none. Control characters are never part of the line. EndOfStream is set when the
// stream ended before a line end.
std::string ReadLnStream(TStream& Stream, bool& EndOfStream, int32_t Mode);
void WriteStringStream(TStream& Stream, std::string_view S);
// S followed by CR LF.
void WriteLnStream(TStream& Stream, std::string_view S);
// Blanks, an optional sign, decimal digits (wrapping 32-bit); the byte after the number is
// consumed. No digits give 0.
int32_t ScanStreamDecimal(TStream& Stream);
// A floating-point number (DecPMode: 1 '.', 2 ',', 3 either is the point; other none);
// leading blanks, tabs and line ends are skipped; the byte that ended the number is given
// back. An ill-formed number gives 0; the value is clamped to +-MaxDouble.
double ScanStreamFPNum(TStream& Stream, bool AllowExp, int32_t DecPMode);
// Binary forms, least significant byte first: 4 bytes of a 32-bit integer, the 10 bytes of
// an x87 80-bit extended value. The readers set Error when fewer bytes arrive (the value
// then holds the bytes that did, the rest zero).
void WriteLongintToStream(TStream& Stream, int32_t Value);
int32_t ReadLongintFromStream(TStream& Stream, bool& Error);
void WriteExtendedToStream(TStream& Stream, long double X);
long double ReadExtendedFromStream(TStream& Stream, bool& Error);

// ---- XML house layout ------------------------------------------------------------------
// A file is written line by line (each ending with CR LF): the optional declaration, an
// empty line, the comment "<!-- label / Orvikon -->", the root start tag with sig, vers,
// the class's attributes and id, one child element per line, the root end tag. Element
// texts escape '&', '<' and '>', attribute values '&', '<' and '"'; the readers turn the
// five standard entities back.

inline constexpr std::string_view kXMLDeclaration = "<?xml version=\"1.0\"?>";
inline constexpr std::string_view kXMLSignature = "OrvikonPk";

std::string XMLEscapeText(std::string_view S);
std::string XMLEscapeAttr(std::string_view S);
// &amp; &lt; &gt; &quot; &apos; back to their characters; anything else is kept.
std::string XMLUnescape(std::string_view S);

// ' Name="Value"' with the value escaped.
std::string XMLAttr(std::string_view Name, std::string_view Value);
// "<Name" Attrs ">" escaped Text "</Name>"; Attrs as made by XMLAttr.
std::string XMLElement(std::string_view Name, std::string_view Text, std::string_view Attrs = {});
// "<Name" Attrs " />".
std::string XMLEmptyElement(std::string_view Name, std::string_view Attrs);
// "<Root sig="OrvikonPk" vers="Vers"" Attrs ">"; Attrs holds the class's attributes and
// the id in the order of its file.
std::string XMLRootTag(std::string_view Root, std::string_view Vers, std::string_view Attrs);
// The lines before the root tag: the declaration when asked, the empty line, the comment.
void WriteXMLPreamble(TextFile& F, bool WithDeclaration, std::string_view ClassLabel);
void WriteXMLPreamble(TStream& Stream, bool WithDeclaration, std::string_view ClassLabel);

// The identifier of a root line: the text between 'id="' and the next '"', blanks
// stripped, entities turned back ("" when there is none).
std::string XMLRootID(std::string_view Line);
// A further demand of a class on its root line, given the lower-cased line.
using TXMLRootTest = std::function<bool(std::string_view LowerLine)>;
// True when Line is a root line of Root: it holds "<" Root and the lower-cased signature,
// and, when ID is not empty, its identifier equals ID without regard to ASCII case.
bool IsXMLRootLine(std::string_view Line, std::string_view Root, std::string_view ID, const TXMLRootTest& Extra = {});
// Reads line after line until a root line is found (true; the input stands behind it) or
// the input ends (false). Streams are read with ReadLnStream in mode 0.
[[nodiscard]] bool FindXMLRoot(TextFile& F, std::string_view Root, std::string_view ID, const TXMLRootTest& Extra = {});
[[nodiscard]] bool FindXMLRoot(TStream& Stream, std::string_view Root, std::string_view ID,
                               const TXMLRootTest& Extra = {});

// The next tag: its 0-based index in TagList (lower-case names, the last entry a sentinel
// that never occurs; closing tags listed with their slash), the sentinel's index for an
// unlisted name and at the end of the input. Attributes is the raw attribute text; Content
// the element's text up to the first end tag of its name (ASCII case ignored), with
// entities turned back. Empty elements, end tags, declarations and comments read no
// content, so objects stored one after another can be read in sequence.
int32_t ReadNextTagInStream(TStream& Stream, std::span<const std::string_view> TagList, std::string& Attributes,
                            std::string& Content);
int32_t ReadNextTagInTextFile(TextFile& F, std::span<const std::string_view> TagList, std::string& Attributes,
                              std::string& Content);
// Searches for the element Tag: 0 found, -1 not found, -2 found without its end tag.
int32_t ScanStreamForXMLTag(TStream& Stream, std::string_view Tag, std::string& Attributes, std::string& Content);
// The value of the attribute Name (ASCII case ignored) in Attributes, entities turned
// back; "" when absent or when the text is malformed before it.
std::string ScanForXMLAttrib(std::string_view Attributes, std::string_view Name);

// ---- Conversion scripts ----------------------------------------------------------------

// Runs Script over Input: a line-oriented language of 22 keywords that moves through the
// input, searches it, copies stretches through a byte conversion table to Output and
// inserts and deletes output bytes. Output's position is 0 afterwards; Input stays where
// the script left it. Unknown lines and arguments out of range are ignored. An endless
// loop ("loop k 0") that comes back to a state it went back from before would go round for
// ever: it ends there, and again whenever it is reached in that state later in the run.
void ExtractFromStream(TStream& Input, TMemoryStream& Output, const TStringList& Script);

// ---- Search and replace ----------------------------------------------------------------

// Lets the host convert a token text; Name is the name given in the template ('@name@3').
using TReplaceCallback = std::function<void(const std::string& Name, std::string& Text)>;

// Copies InStream to OutStream (cleared first), replacing each match of RegExp with the
// Template's text ('@k' token k, '@@' an '@', modifiers z, l, u, i, d, b and '@name'). When
// CondToken > 0 a match is replaced only when token CondToken's text passes CondMode (0
// equal, 1 different, 2 contains, 3 does not contain) against CondText. True when at least
// one match was found. A malformed expression raises EORVTGrepError.
bool SearchAndReplace(TMemoryStream& InStream, TMemoryStream& OutStream, const std::string& RegExp,
                      const std::string& Template, bool IgnoreCase, int32_t CondToken, int32_t CondMode,
                      const std::string& CondText, const TReplaceCallback& Callback = {});

// ---- Conversion-script marks -----------------------------------------------------------

// The ten input positions the conversion scripts mark, kept for the whole process.
std::array<int32_t, 10>& ScriptMarks();

// Start-up of the unit: the ten script marks are cleared.
void StreamsStartup();

}  // namespace orv
