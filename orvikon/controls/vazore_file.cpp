// The table text: a tab-separated text with CR LF line ends, written from the table and
// read back into a new table or into the existing one, from a named file or a stream.
#include "orvikon/controls/vazore.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "orvikon/foundation/math1.h"
#include "orvikon/foundation/stringl.h"
#include "orvikon/rtl/system.h"
#include "orvikon/rtl/textfile.h"

namespace orv {

namespace {

constexpr int32_t kMinNamesWidth = 80;

// Every control character counts as blank, tabs and line ends included. The cast keeps characters
// from 128 up out of the range where char is signed and they would compare as negative.
bool IsBlank(char Ch)
{
    return static_cast<unsigned char>(Ch) <= 32;
}

bool IsLineEnd(char Ch)
{
    return Ch == '\r' || Ch == '\n';
}

// One step of the name reader; appends to Name where the state table says so.
TVNStates NameStep(TVNStates State, char Ch, std::string& Name)
{
    // A doubled quote stands for one quote character: the first leads to vs1stQuote, the second is
    // appended there and leads to vsNormal. A quote followed by a blank ends the name at once,
    // which is how a lone quote stands for an empty name.
    const bool blank = IsBlank(Ch);
    const bool quote = Ch == '"';
    switch (State) {
    case vsStart:
        if (blank) return vsStart;
        if (quote) return vs1stQuote;
        Name += Ch;
        return vsNormal;
    case vs1stQuote:
        if (blank) return vsEnd;
        Name += Ch;
        return quote ? vsNormal : vsQuote;
    case vsQuote:
        if (quote) return vsNormal;
        Name += Ch;
        return vsQuote;
    case vsNormal:
        if (blank) return vsEnd;
        if (quote) return vs1stQuote;
        Name += Ch;
        return vsNormal;
    default:
        return vsEnd;
    }
}

std::string ReadWholeFile(const std::string& FileName)
{
    TextFile f;
    f.Assign(FileName);
    f.Reset();
    std::string text;
    for (std::span<const uint8_t> chunk = f.ReadAhead(); !chunk.empty(); chunk = f.ReadAhead()) {
        text.append(reinterpret_cast<const char*>(chunk.data()), chunk.size());
        f.Consume(chunk.size());
    }
    f.Close();
    return text;
}

std::string ReadRestOfStream(TStream& Stream)
{
    std::string text;
    char buffer[65536];
    // Read may return less than a full buffer, so only a result of 0 or below ends the loop.
    for (int64_t got; (got = Stream.Read(buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(got));
    return text;
}

// The flags line: three words TRUE or FALSE (any case), blanks around them optional.
bool ReadFlags(std::string_view Line, bool& RowAttribs, bool& ColNames, bool& RowNames)
{
    // The blanks are stripped again after each word, so the words may also touch, as in
    // "TRUEFALSETRUE". Text after the third word is not looked at, which leaves room for the
    // remark TableText writes there. On false, the flags read before the bad word have already
    // been set.
    std::string rest = StripLTBlanks(UpperCase(std::string(Line)));
    for (bool* flag : {&RowAttribs, &ColNames, &RowNames}) {
        if (rest.starts_with("TRUE")) {
            *flag = true;
            rest = StripLTBlanks(rest.substr(4));
        } else if (rest.starts_with("FALSE")) {
            *flag = false;
            rest = StripLTBlanks(rest.substr(5));
        } else {
            return false;
        }
    }
    return true;
}

// "nearest integer, low 8 bits"; beyond the 32-bit range the text is no attribute.
bool AttribOf(double Value, uint8_t& Attrib)
{
    // The test is written in the negative so that a NaN, which fails every comparison, is refused
    // too.
    if (!(std::fabs(Value) < 2147483648.0)) return false;
    // Going through a signed 64-bit integer gives negative values a defined low byte: -1 becomes
    // 255, and 258 becomes 2.
    Attrib = static_cast<uint8_t>(static_cast<int64_t>(std::nearbyint(Value)) & 0xFF);
    return true;
}

}  // namespace

// ---- Name fields ------------------------------------------------------------------------

std::string VAzoreCleanName(std::string_view Name)
{
    // Only the outer blanks are trimmed; those inside the name stay, and a quote at the very end
    // is kept. With blanks at both ends, the name ab" c comes out as ab c.
    size_t first = 0, last = Name.size();
    while (first < last && IsBlank(Name[first]))
        ++first;
    while (last > first && IsBlank(Name[last - 1]))
        --last;
    std::string clean;
    for (size_t i = first; i < last; ++i)
        // A quote before a blank cannot be read back: the reader ends the name there.
        if (!(Name[i] == '"' && i + 1 < last && IsBlank(Name[i + 1]))) clean += Name[i];
    return clean;
}

// Splits the cleaned name into quotes, which are doubled, and the runs between them, which are
// quoted only when they hold a blank. The name a b"c becomes "a b"""c, and NameStep reads that
// back as a b"c.
std::string VAzoreNameField(std::string_view Name)
{
    const std::string clean = VAzoreCleanName(Name);
    // The reader skips blanks before a name, so a field with nothing in it would make it take the
    // following field instead. The lone quote keeps the place.
    if (clean.empty()) return "\"";
    std::string field;
    size_t i = 0;
    while (i < clean.size()) {
        if (clean[i] == '"') {
            field += "\"\"";
            ++i;
            continue;
        }
        // A run up to the next quote: quoted when it holds a blank (it never starts with one).
        const size_t end = std::min(clean.find('"', i), clean.size());
        const std::string_view run(clean.data() + i, end - i);
        if (std::any_of(run.begin(), run.end(), IsBlank)) {
            field += '"';
            field += run;
            field += '"';
        } else {
            field += run;
        }
        i = end;
    }
    return field;
}

// Takes a name one character at a time, keeping state and text in parseState_ and parseName_
// between calls. Name receives what has been gathered so far on each call; true means that Ch
// ended the name and the next call starts a new one.
bool TCustomVAzoRe::ParseVarName(char Ch, std::string& Name)
{
    const TVNStates next = NameStep(parseState_, Ch, parseName_);
    Name = parseName_;
    if (next == vsEnd) {
        ResetNameReader();
        return true;
    }
    parseState_ = next;
    return false;
}

// ---- Writing ----------------------------------------------------------------------------

std::string TCustomVAzoRe::TableText(const std::string& FirstLineDefault, int32_t Precision, bool StoreComment)
{
    // Control characters become blanks because a line end inside the comment would shift the
    // counts and flags away from their lines. The table's own comment takes this form only with
    // StoreComment, which the file export sets and the stream export does not.
    std::string comment = comment_;
    for (char& ch : comment)
        if (static_cast<unsigned char>(ch) < 32) ch = ' ';
    if (StoreComment) comment_ = comment;
    std::string text = comment.empty() ? FirstLineDefault : comment;
    text += "\r\n";
    text += strff(nrCols_, 1, 0) + "\t;nr. of columns\r\n";
    text += strff(nrRows_, 1, 0) + "\t;nr. of rows\r\n";
    text += "TRUE TRUE TRUE\t;row attributes, column names, row names\r\n";
    for (int32_t c = 1; c <= nrCols_; ++c) {
        // Writing also changes the table: the cleaned name is stored back, here and for the rows
        // below, so that table and text hold the same names. Both exports hold a TQuietScope
        // around this.
        SetColName(c, VAzoreCleanName(GetColName(c)));
        text += '\t';
        text += VAzoreNameField(GetColName(c));
    }
    text += "\r\n";
    for (int32_t r = 1; r <= nrRows_; ++r) {
        SetRowName(r, VAzoreCleanName(GetRowName(r)));
        text += strff(GetRowAttrib(r), 1, 0);
        text += '\t';
        text += VAzoreNameField(GetRowName(r));
        for (int32_t c = 1; c <= nrCols_; ++c) {
            text += '\t';
            text += strff(data_->GetVal(c, r), 1, Precision);
        }
        text += "\r\n";
    }
    return text;
}

void TCustomVAzoRe::ExportASCFile(const std::string& FileName, int32_t Precision)
{
    TQuietScope quiet(*this);
    TextFile f;
    f.Assign(FileName);
    f.Rewrite();
    // The default line with the file name appears only when the table has no comment of its own,
    // and it is not stored as one.
    f.Write(TableText("Exported by VAzoRE component: " + FileName, Precision, true));
    f.Close();
}

void TCustomVAzoRe::ExportASCStream(TStream& Stream, int32_t Precision)
{
    TQuietScope quiet(*this);
    const std::string text = TableText("Exported by VAzoRE component", Precision, false);
    Stream.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
}

// ---- Reading ----------------------------------------------------------------------------

// The text being read; File picks the file readers' rules (strict numbers, line 1 up to
// its CR), else the stream readers' (lines end at LF, "." or ",", malformed numbers 0).
struct TCustomVAzoRe::TTextCursor {
    std::string_view Text;
    bool File = true;
    size_t Pos = 0;

    bool AtEnd() const { return Pos >= Text.size(); }
    // The rest of the line; its end (CR LF, LF or CR for files, LF for streams) is consumed.
    std::string_view Line()
    {
        const size_t start = Pos;
        while (Pos < Text.size() && (File ? !IsLineEnd(Text[Pos]) : Text[Pos] != '\n'))
            ++Pos;
        const std::string_view line = Text.substr(start, Pos - start);
        if (Pos < Text.size()) {
            // A CR can stop the scan only under the file rules, and an LF right after it belongs
            // to the same line end. Under the stream rules the CR of a CR LF stays at the end of
            // the returned line.
            const bool cr = Text[Pos] == '\r';
            ++Pos;
            if (cr && Pos < Text.size() && Text[Pos] == '\n') ++Pos;
        }
        return line;
    }
    // A count at the start of a line, the rest of the line passed over.
    bool Count(int32_t& Value)
    {
        // The line is consumed before it is examined, so the cursor stands on the next line even
        // when the count is refused.
        const std::string_view line = Line();
        size_t i = 0;
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const size_t start = i;
        if (i < line.size() && (line[i] == '+' || line[i] == '-')) ++i;
        const size_t digits = i;
        while (i < line.size() && line[i] >= '0' && line[i] <= '9')
            ++i;
        // A sign without digits is no count.
        if (i == digits) return false;
        // Files need a blank or the line's end after the digits, so "5 ;columns" gives 5 and
        // "5;columns" fails. Streams take 5 from both.
        if (File && i < line.size() && !IsBlank(line[i])) return false;
        return TryStrToInt(line.substr(start, i - start), Value);
    }
    // A number; false when it is missing (end of the text) or, for files, malformed.
    bool Number(double& Value)
    {
        // Line ends are blanks here as well, so the values of a row may run over several lines and
        // the reader does not notice where a line stops.
        while (Pos < Text.size() && IsBlank(Text[Pos]))
            ++Pos;
        if (AtEnd()) return false;
        if (File) {
            const size_t start = Pos;
            while (Pos < Text.size() && !IsBlank(Text[Pos]))
                ++Pos;
            long double v = 0;
            if (!TextToExtended(Text.substr(start, Pos - start), v)) return false;
            Value = static_cast<double>(v);
            return std::isfinite(Value);
        }
        // ScanFPNum works with 32-bit positions counted from 1. The position is capped before 1 is
        // added so that the sum cannot overflow.
        int32_t p = static_cast<int32_t>(std::min<size_t>(Pos, std::numeric_limits<int32_t>::max() - 1)) + 1;
        const int32_t before = p;
        Value = ScanFPNum(Text, true, 3, p);
        // A character that starts no number is passed over, so every read moves on.
        Pos = static_cast<size_t>(std::max(p, before + 1) - 1);
        // Under the stream rules a number is missing only at the end of the text; whatever else
        // stands there yields some value.
        return true;
    }
};

struct TCustomVAzoRe::TTextHeader {
    std::string Comment;
    int32_t NrCols = 0;
    int32_t NrRows = 0;
    bool RowAttribs = false;
    bool ColNames = false;
    bool RowNames = false;

    // Hands out the fields whatever ReadHeader returned. After an error, the fields it did not
    // reach still have their defaults of 0 and false.
    void HandOut(std::string& AComment, int32_t& Cols, int32_t& Rows, bool& Attribs, bool& CNames, bool& RNames) const
    {
        AComment = Comment;
        Cols = NrCols;
        Rows = NrRows;
        Attribs = RowAttribs;
        CNames = ColNames;
        RNames = RowNames;
    }
};

int32_t TCustomVAzoRe::ReadHeader(TTextCursor& In, TTextHeader& H)
{
    int32_t result = 0;
    if (In.File) {
        // Line 1 runs up to its CR; a line feed in it is an error.
        const size_t cr = std::min(In.Text.find('\r', In.Pos), In.Text.size());
        H.Comment.assign(In.Text.substr(In.Pos, cr - In.Pos));
        In.Pos = cr;
        (void)In.Line();
        if (H.Comment.find('\n') != std::string::npos) result = -4;
    } else {
        H.Comment.clear();
        for (char ch : In.Line())
            if (static_cast<unsigned char>(ch) >= 32) H.Comment += ch;
    }
    // From here on the first error stops the header, and the cursor stays after the line that
    // failed.
    if (!In.Count(H.NrCols)) result = -1;
    if (result == 0 && !In.Count(H.NrRows)) result = -2;
    if (result == 0) {
        std::string flags;
        // Streams drop control characters, among them the CR that Line leaves at the end.
        for (char ch : In.Line())
            if (In.File || static_cast<unsigned char>(ch) >= 32) flags += ch;
        if (!ReadFlags(flags, H.RowAttribs, H.ColNames, H.RowNames)) result = -3;
    }
    return result;
}

// Reads one name field; false when the text ended first (Name then holds what was read).
bool TCustomVAzoRe::ReadNameField(TTextCursor& In, std::string& Name)
{
    TVNStates state = vsStart;
    Name.clear();
    while (!In.AtEnd()) {
        // The blank that ends the name is consumed with it. After the last name of a line that may
        // be the CR, with the LF still to come.
        state = NameStep(state, In.Text[In.Pos++], Name);
        if (state == vsEnd) break;
    }
    // This clears the state ParseVarName uses, so a name half fed to it is dropped by any reading
    // of names.
    parseState_ = vsStart;
    parseName_.clear();
    // The cut comes after the whole field has been read, so a name that is too long does not spill
    // into the next field.
    if (Name.size() > kMaxNameLength) Name.resize(kMaxNameLength);
    return state == vsEnd;
}

int32_t TCustomVAzoRe::ImportText(TTextCursor& In)
{
    int32_t w = kMinNamesWidth;
    TQuietScope quiet(*this);
    TTextHeader h;
    int32_t result = ReadHeader(In, h);
    if (result == 0) {
        // Thrown outside the try block below, so it reaches the caller as an exception and not as
        // a result code. The table has not been touched yet.
        if (h.NrCols < 1 || h.NrRows < 1) throw EORVMatrixError("array dimensions zero or negative");
        // The new storage first: when it cannot be had, the table stays as it was.
        std::unique_ptr<TMatrix> matrix;
        std::vector<std::string> colNames, rowNames;
        try {
            // Dimensions that are not acceptable take the same way out as failed memory, and both
            // end as -4.
            if (!AcceptableDimensions(h.NrCols, h.NrRows)) throw std::bad_alloc();
            matrix = std::make_unique<TMatrix>(h.NrCols, h.NrRows);
            colNames.reserve(static_cast<size_t>(h.NrCols));
            for (int32_t c = 1; c <= h.NrCols; ++c)
                colNames.push_back("C-" + strff(c, 1, 0));
            rowNames.reserve(static_cast<size_t>(h.NrRows));
            for (int32_t r = 1; r <= h.NrRows; ++r)
                rowNames.push_back("R-" + strff(r, 1, 0));
            // All four arrays are allocated before the first swap. A swap does not throw, so the
            // table gets either all of the new arrays or none. Their starting values are 0, and 3
            // for the decimal places.
            std::vector<uint8_t> states(static_cast<size_t>(h.NrCols) * static_cast<size_t>(h.NrRows), 0);
            std::vector<uint8_t> rowAttribs(static_cast<size_t>(h.NrRows), 0);
            std::vector<uint8_t> colAttribs(static_cast<size_t>(h.NrCols), 0);
            std::vector<int8_t> decPlaces(static_cast<size_t>(h.NrCols), 3);
            cellStates_.swap(states);
            rowAttribs_.swap(rowAttribs);
            colAttribs_.swap(colAttribs);
            decPlaces_.swap(decPlaces);
        } catch (const std::bad_alloc&) {
            result = -4;
        } catch (const EORVMatrixError&) {
            result = -4;
        }
        if (result == 0) {
            comment_ = h.Comment;
            // From this point the old contents are gone. An error in the rows below, -5 or -6,
            // leaves a table of the new size holding what was read up to there.
            ReleaseData();
            ownData_ = std::move(matrix);
            data_ = ownData_.get();
            dataIsForeign_ = false;
            HookData();
            data_->OnChange = nullptr;
            colNames_ = std::move(colNames);
            rowNames_ = std::move(rowNames);
            nrCols_ = h.NrCols;
            nrRows_ = h.NrRows;
            if (h.ColNames) {
                std::string name;
                for (int32_t c = 1; c <= nrCols_; ++c) {
                    // When the text ends inside the names, the last piece read is still stored,
                    // and the columns after it keep their "C-" names.
                    const bool complete = ReadNameField(In, name);
                    colNames_[static_cast<size_t>(c - 1)] = name;
                    if (!complete) break;
                }
                if (!In.File) (void)In.Line();
            }
            for (int32_t r = 1; r <= nrRows_ && result == 0; ++r) {
                double v = 0;
                uint8_t attrib = 0;
                if (h.RowAttribs) {
                    // AttribOf can refuse a number that was read well, so -5 also stands for an
                    // attribute beyond the 32-bit range.
                    if (In.Number(v) && AttribOf(v, attrib))
                        rowAttribs_[static_cast<size_t>(r - 1)] = attrib;
                    else
                        result = -5;
                }
                if (result == 0 && h.RowNames) {
                    std::string name;
                    (void)ReadNameField(In, name);
                    // The column of row names becomes as wide as the widest name, but not less
                    // than kMinNamesWidth.
                    w = std::max(w, Canvas().TextWidth(name));
                    rowNames_[static_cast<size_t>(r - 1)] = std::move(name);
                }
                for (int32_t c = 1; c <= nrCols_ && result == 0; ++c) {
                    if (In.Number(v))
                        data_->SetVal(c, r, v);
                    else
                        result = -6;
                }
                // Called after each row, also after the one that failed.
                Changed();
            }
            // The grid takes the new dimensions; the arrays have them already.
            Reshape(nrCols_, nrRows_, false);
            // Done after errors in the rows too, since the table has its new size by then.
            SetColWidths(0, w);
        }
    }
    return result;
}

// Keeps the table's size and puts the text's first column and row at StartCol and StartRow.
// ReadNames governs only the names; row attributes are stored whenever the text has them.
int32_t TCustomVAzoRe::ReadIntoTable(TTextCursor& In, int32_t StartCol, int32_t StartRow, bool ReadNames)
{
    int32_t result = 0;
    {
        TQuietScope quiet(*this);
        TTextHeader h;
        result = ReadHeader(In, h);
        if (result == 0) {
            const int64_t col0 = static_cast<int64_t>(StartCol) - 1, row0 = static_cast<int64_t>(StartRow) - 1;
            // Maps a column or row of the text, counted from 1, to one of the table. StartCol 3
            // makes Start 2, so column 1 goes to 3. With StartCol -1 the first two columns map to
            // 0, which is no valid index, and the third goes to 1.
            const auto target = [](int64_t Start, int32_t I) {
                const int64_t t = Start + I;
                return t >= 1 && t <= std::numeric_limits<int32_t>::max() ? static_cast<int32_t>(t) : 0;
            };
            std::string name;
            if (h.ColNames) {
                for (int32_t i = 1; i <= h.NrCols; ++i) {
                    // The field is read even when its name will not be stored, because the cursor
                    // has to get past it.
                    const bool complete = ReadNameField(In, name);
                    const int32_t c = target(col0, i);
                    if (ReadNames && c >= 1 && c <= nrCols_) colNames_[static_cast<size_t>(c - 1)] = name;
                    if (!complete) break;
                }
                if (!In.File) (void)In.Line();
            }
            // A row that reads nothing ends the reading: nothing further can change.
            const bool rowReads = h.RowAttribs || h.RowNames || h.NrCols >= 1;
            for (int32_t j = 1; j <= h.NrRows && result == 0 && rowReads; ++j) {
                const int32_t t = target(row0, j);
                double v = 0;
                uint8_t attrib = 0;
                if (h.RowAttribs) {
                    if (In.Number(v) && AttribOf(v, attrib)) {
                        // An attribute for a row outside the table is still read and checked, then
                        // dropped.
                        if (t >= 1 && t <= nrRows_) rowAttribs_[static_cast<size_t>(t - 1)] = attrib;
                    } else {
                        result = -5;
                    }
                }
                if (result == 0 && h.RowNames) {
                    (void)ReadNameField(In, name);
                    if (ReadNames && t >= 1 && t <= nrRows_) rowNames_[static_cast<size_t>(t - 1)] = name;
                }
                for (int32_t i = 1; i <= h.NrCols && result == 0; ++i) {
                    if (In.Number(v))
                        data_->SetVal(target(col0, i), t, v);
                    else
                        result = -6;
                }
            }
        }
    }
    // Called once, after the quiet scope has ended, and also when the header was refused.
    Changed();
    return result;
}

// Flag has no effect on the reading.
int32_t TCustomVAzoRe::ImportASCFile(const std::string& FileName, bool Flag)
{
    (void)Flag;
    const std::string text = ReadWholeFile(FileName);
    TTextCursor in{text, true};
    const int32_t result = ImportText(in);
    Changed();
    return result;
}

int32_t TCustomVAzoRe::ImportASCStream(TStream& Stream)
{
    // The rest of the stream is read in one go, so the start is kept to work out the final
    // position: start plus the characters the cursor used. The line end after the last value has
    // then not been consumed.
    const int64_t start = Stream.Position();
    const std::string text = ReadRestOfStream(Stream);
    TTextCursor in{text, false};
    const int32_t result = ImportText(in);
    Stream.SetPosition(start + static_cast<int64_t>(in.Pos));
    Changed();
    return result;
}

int32_t TCustomVAzoRe::ReadFromASCFile(const std::string& FileName, int32_t StartCol, int32_t StartRow, bool ReadNames)
{
    const std::string text = ReadWholeFile(FileName);
    TTextCursor in{text, true};
    return ReadIntoTable(in, StartCol, StartRow, ReadNames);
}

int32_t TCustomVAzoRe::ReadFromASCStream(TStream& Stream, int32_t StartCol, int32_t StartRow, bool ReadNames)
{
    const int64_t start = Stream.Position();
    const std::string text = ReadRestOfStream(Stream);
    TTextCursor in{text, false};
    const int32_t result = ReadIntoTable(in, StartCol, StartRow, ReadNames);
    // The position is set after an error too, to the place where reading stopped.
    Stream.SetPosition(start + static_cast<int64_t>(in.Pos));
    return result;
}

int32_t TCustomVAzoRe::ReadHeaderOfASCFile(const std::string& FileName, std::string& AComment, int32_t& NrCols,
                                           int32_t& NrRows, bool& RowAttribs, bool& ColNames, bool& RowNames)
{
    // The whole file is loaded although only its first four lines are used.
    const std::string text = ReadWholeFile(FileName);
    TTextCursor in{text, true};
    TTextHeader h;
    const int32_t result = ReadHeader(in, h);
    h.HandOut(AComment, NrCols, NrRows, RowAttribs, ColNames, RowNames);
    return result;
}

int32_t TCustomVAzoRe::ReadHeaderOfASCStream(TStream& Stream, std::string& AComment, int32_t& NrCols, int32_t& NrRows,
                                             bool& RowAttribs, bool& ColNames, bool& RowNames)
{
    const int64_t start = Stream.Position();
    const std::string text = ReadRestOfStream(Stream);
    TTextCursor in{text, false};
    TTextHeader h;
    const int32_t result = ReadHeader(in, h);
    // The stream is left after the header lines, not at its start. A caller who wants to read the
    // table next has to set the position back first, since the other readers expect the header.
    Stream.SetPosition(start + static_cast<int64_t>(in.Pos));
    h.HandOut(AComment, NrCols, NrRows, RowAttribs, ColNames, RowNames);
    return result;
}

}  // namespace orv
