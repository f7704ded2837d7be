// The files of TMatrix and TMat3D: the XML form (house layout, one reading procedure for
// the whole matrix family), the plain-text block and the binary stream block.
#include "orvikon/numerics/matrix.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <system_error>
#include <tuple>
#include <vector>

#include "orvikon/foundation/streams.h"
#include "orvikon/numerics/matrix_p.h"
#include "orvikon/rtl/format.h"
#include "orvikon/rtl/formatsettings.h"
#include "orvikon/rtl/stream.h"
#include "orvikon/rtl/stringlist.h"
#include "orvikon/rtl/system.h"
#include "orvikon/rtl/textfile.h"

namespace orv {

namespace {

// Elements of a block given by its bounds: 0 when empty; each span can reach 2^32, so the
// product saturates instead of overflowing.
int64_t BlockCount(int32_t firstRow, int32_t lastRow, int32_t firstCol, int32_t lastCol)
{
    if (firstRow > lastRow || firstCol > lastCol) return 0;
    const int64_t rows = int64_t{lastRow} - firstRow + 1, cols = int64_t{lastCol} - firstCol + 1;
    return rows > std::numeric_limits<int64_t>::max() / cols ? std::numeric_limits<int64_t>::max() : rows * cols;
}

// The largest element count a file may ask for (2 GB of doubles); more is taken for a
// damaged file, so that a few bytes cannot make the reader allocate gigabytes.
constexpr int64_t kMaxFileElements = int64_t{1} << 28;
constexpr std::string_view kXmlVersion = "6.0";
constexpr int64_t kExtendedSize = 10;

bool FileSizeAcceptable(std::initializer_list<int32_t> Dims)
{
    const int64_t n = detail::CheckedElementCount(Dims, sizeof(double));
    return n > 0 && n <= kMaxFileElements;
}

std::string RootTag(int32_t Dim, std::string_view ID)
{
    return XMLRootTag("matrix", kXmlVersion, XMLAttr("dim", std::to_string(Dim)) + XMLAttr("id", ID));
}

// A "cell" element: the value's text with its indices as ix, iy (and iz).
std::string CellLine(const std::string& Value, std::initializer_list<int32_t> Index)
{
    static constexpr std::array<std::string_view, 3> kIndexNames = {"ix", "iy", "iz"};
    std::string attributes;
    size_t i = 0;
    for (const int32_t n : Index)
        attributes += XMLAttr(kIndexNames[i++], std::to_string(n));
    return XMLElement("cell", Value, attributes);
}

// Opens a text file for reading or (made anew) for writing, false when it cannot be opened;
// errors later raise.
bool OpenText(TextFile& F, const std::string& FileName, bool Write)
{
    F.Assign(FileName);
    F.SetIOCheck(false);
    if (Write)
        F.Rewrite();
    else
        F.Reset();
    const bool ok = F.IOResult() == 0;
    F.SetIOCheck(true);
    return ok;
}

bool OpenForReading(TextFile& F, const std::string& FileName)
{
    return OpenText(F, FileName, false);
}

bool OpenForWriting(TextFile& F, const std::string& FileName)
{
    return OpenText(F, FileName, true);
}

// The bounds of a block that a file or stream is written from: first bounds raised to 1,
// last bounds lowered to the dimension, exchanged when then reversed.
void FileBounds(int32_t& First, int32_t& Last, int32_t N) noexcept
{
    First = std::max(First, 1);
    Last = std::min(Last, N);
    if (Last < First) std::swap(First, Last);
}

// A bound of the binary form: an integral 80-bit value within 32 bits, ties to even.
bool StreamBound(long double X, int32_t& Bound) noexcept
{
    if (!std::isfinite(X) || std::fabs(X) > std::numeric_limits<int32_t>::max()) return false;
    Bound = static_cast<int32_t>(Round(X));
    return true;
}

}  // namespace

namespace detail {

int32_t ParseMatXmlCount(std::string_view Content) noexcept
{
    size_t i = 0;
    while (i < Content.size() && Content[i] == ' ')
        ++i;
    if (i < Content.size() && Content[i] == '+') ++i;
    int64_t value = 0;
    const size_t digitsFrom = i;
    for (; i < Content.size() && Content[i] >= '0' && Content[i] <= '9'; ++i) {
        value = value * 10 + (Content[i] - '0');
        if (value > std::numeric_limits<int32_t>::max()) return -1;
    }
    if (i == digitsFrom) return -1;
    while (i < Content.size() && Content[i] == ' ')
        ++i;
    return i == Content.size() ? static_cast<int32_t>(value) : -1;
}

int32_t MatXmlIndex(std::string_view Attributes, std::string_view Name)
{
    // The first place where Name and '=' follow, the attributes' ASCII case ignored; found
    // in place, as it is asked for every cell.
    const auto matchesAt = [&](size_t i) {
        for (size_t k = 0; k < Name.size(); ++k)
            if (LowerCaseChar(Attributes[i + k]) != Name[k]) return false;
        return Attributes[i + Name.size()] == '=';
    };
    size_t at = std::string_view::npos;
    for (size_t i = 0; i + Name.size() < Attributes.size(); ++i)
        if (matchesAt(i)) {
            at = i;
            break;
        }
    if (at == std::string_view::npos) return 0;
    // 1-based position just behind the opening quote.
    int32_t pos = static_cast<int32_t>(at + Name.size()) + 3;
    return ScanDecimal(Attributes, pos);
}

std::string MatXmlValueText(double X)
{
    const TFormatSettings point;  // '.' as the decimal separator
    std::string text = FloatToStr(X, point);
    if (!std::isfinite(X)) return text;
    double back = 0;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), back);
    if (parsed.ec == std::errc() && parsed.ptr == text.data() + text.size() && back == X) return text;
    // Shortest digits that read back, laid out as FloatToStr lays out its 15 digits.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, X, std::chars_format::scientific);
    const std::string_view sci(buf, static_cast<size_t>(res.ptr - buf));
    const size_t ePos = sci.find('e');
    const bool negative = sci[0] == '-';
    std::string digits;
    for (char c : sci.substr(0, ePos))
        if (c >= '0' && c <= '9') digits.push_back(c);
    const int exponent = std::atoi(std::string(sci.substr(ePos + 1)).c_str());
    std::string out = negative ? "-" : "";
    if (exponent >= -5 && exponent < 15) {
        if (exponent >= 0) {
            const auto intDigits = static_cast<size_t>(exponent) + 1;
            if (digits.size() <= intDigits) {
                out += digits + std::string(intDigits - digits.size(), '0');
            } else {
                out += digits.substr(0, intDigits) + "." + digits.substr(intDigits);
            }
        } else {
            out += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
        }
    } else {
        out += digits.substr(0, 1);
        if (digits.size() > 1) out += "." + digits.substr(1);
        out += "E" + std::to_string(exponent);
    }
    return out;
}

bool NonFiniteFromText(std::string_view Token, double& X) noexcept
{
    const std::string lower = LowerCase(Token);
    if (lower == "nan") {
        X = std::numeric_limits<double>::quiet_NaN();
    } else if (lower == "inf" || lower == "+inf") {
        X = std::numeric_limits<double>::infinity();
    } else if (lower == "-inf") {
        X = -std::numeric_limits<double>::infinity();
    } else {
        return false;
    }
    return true;
}

namespace {

// [+-] digits [. digits] or [+-] . digits, then an optional E [+-] digits.
bool IsDecimalText(std::string_view T, bool CommaToo) noexcept
{
    size_t i = 0;
    const auto digits = [&] {
        const size_t from = i;
        while (i < T.size() && T[i] >= '0' && T[i] <= '9')
            ++i;
        return i - from;
    };
    if (i < T.size() && (T[i] == '+' || T[i] == '-')) ++i;
    size_t mantissa = digits();
    if (i < T.size() && (T[i] == '.' || (CommaToo && T[i] == ','))) {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) return false;
    if (i < T.size() && (T[i] == 'e' || T[i] == 'E')) {
        ++i;
        if (i < T.size() && (T[i] == '+' || T[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    return i == T.size();
}

}  // namespace

bool ScanMatXmlValue(std::string_view S, int32_t& Pos, double& X, bool CommaToo)
{
    const size_t at = std::min(static_cast<size_t>(std::max(Pos, 1) - 1), S.size());
    const size_t from = std::min(S.find_first_not_of(' ', at), S.size());
    const size_t end = std::min(S.find(' ', from), S.size());
    const std::string_view token = S.substr(from, end - from);
    Pos = static_cast<int32_t>(end) + 1;
    if (NonFiniteFromText(token, X)) return true;
    if (!IsDecimalText(token, CommaToo)) return false;
    int32_t scanPos = static_cast<int32_t>(from) + 1;
    X = ScanFPNum(S, true, CommaToo ? 3 : 1, scanPos);
    return true;
}

int32_t ReadMatXml(MatXmlInput In, int32_t Dim, std::string_view ID,
                   const std::function<void(std::string FoundID)>& OnRoot, const TMatXmlProcess& Process)
{
    std::string foundID;
    const TXMLRootTest dimTest = [&](std::string_view lower) {
        const size_t at = lower.find("dim=");
        if (at == std::string_view::npos) return false;
        int32_t pos = static_cast<int32_t>(at) + 6;  // 1-based, just behind the quote
        if (ScanDecimal(lower, pos) != Dim) return false;
        foundID = XMLRootID(lower);
        return true;
    };
    const bool found = In.File != nullptr ? FindXMLRoot(*In.File, "matrix", ID, dimTest)
                                          : FindXMLRoot(*In.Stream, "matrix", ID, dimTest);
    if (!found) return 0;
    OnRoot(foundID);
    std::string attributes, content;
    for (;;) {
        const int32_t tag = In.File != nullptr ? ReadNextTagInTextFile(*In.File, kMatXmlTagNames, attributes, content)
                                               : ReadNextTagInStream(*In.Stream, kMatXmlTagNames, attributes, content);
        const int32_t result = Process(static_cast<TMatXmlTag>(tag), attributes, content);
        if (result != 0) return result;
    }
}

struct MatXmlFile {
    template <class M>
    static void WriteFile(const M& m, TextFile& F, bool Header, const std::string& ID)
    {
        WriteXMLPreamble(F, Header, M::kXmlLabel);
        m.WriteXml([&F](std::string_view line) { F.WriteLn(line); }, ID);
    }

    template <class M>
    static void WriteStream(const M& m, TStream& Stream, bool Header, const std::string& ID)
    {
        WriteXMLPreamble(Stream, Header, M::kXmlLabel);
        m.WriteXml([&Stream](std::string_view line) { WriteLnStream(Stream, line); }, ID);
    }

    // Creates the file, writes it with the declaration line and closes it; errors raise.
    template <class M>
    static void SaveFile(const M& m, const std::string& FileName, const std::string& ID)
    {
        TextFile F;
        F.Assign(FileName);
        F.Rewrite();
        WriteFile(m, F, true, ID);
        F.Close();
    }

    template <class M>
    static bool LoadFile(M& m, const std::string& FileName, const std::string& ID)
    {
        TextFile F;
        if (!OpenForReading(F, FileName)) return false;
        const bool ok = Read(m, {&F, nullptr}, ID);
        F.Close();
        return ok;
    }

    // True when the closing root tag was reached. Dimensions the file gives that cannot be
    // had leave the object as it was (its ID too) and fire nothing; otherwise OnChange
    // fires once at the end whenever the root line was found.
    // One cell element: its value parsed, then stored; -1 for a value that is no number.
    template <class M>
    static int32_t ReadCell(M& m, const std::string& Attributes, const std::string& Content)
    {
        MatXmlCell cell;
        if (!M::ParseXmlCell(Attributes, Content, cell)) return -1;
        m.StoreXmlCell(cell);
        return 0;
    }

    // The cells are parsed as they come and stored at the end, so that a cell whose value is
    // no number leaves the object as it was.
    template <class M>
    static bool Read(M& m, MatXmlInput In, const std::string& ID)
    {
        const std::string oldID = m.id_;
        m.sizeRejected_ = false;
        std::vector<MatXmlCell> cells;
        bool badCell = false;
        const int32_t result = ReadMatXml(
            In,
            M::kXmlDim,
            ID,
            [&m](std::string found) {
                m.id_ = std::move(found);
                m.resizePending_ = true;
                m.pending_ = m.XmlDims();
            },
            [&](TMatXmlTag tag, const std::string& attributes, const std::string& content) {
                if (tag != xmlMatCell) return m.ProcessXmlTag(tag, attributes, content);
                badCell = !M::ParseXmlCell(attributes, content, cells.emplace_back());
                return badCell ? -1 : 0;
            });
        if (result == 0) return false;
        if (!badCell && !cells.empty() && m.resizePending_) (void)m.ApplyPendingSize();
        m.resizePending_ = false;
        if (badCell || m.sizeRejected_) {
            m.id_ = oldID;
            return false;
        }
        for (const MatXmlCell& cell : cells)
            m.StoreXmlCell(cell);
        m.Changed();
        return result == 1;
    }

    // The root line and one count line per dimension ("numcols", "numrows", "numplanes").
    template <class M>
    static void WriteHead(const M& m, const TLineSink& Line, const std::string& ID)
    {
        Line(RootTag(M::kXmlDim, ID.empty() ? m.id_ : ID));
        const auto dims = m.XmlDims();
        for (size_t i = 0; i < dims.size(); ++i)
            Line(XMLElement(kMatXmlTagNames[xmlMatNumCols + i], std::to_string(dims[i])));
    }

    // The element handler of the readers: 0 go on, 1 closing root tag, -1 failure. The
    // pending dimensions are applied before the first cell or at the closing tag.
    template <class M>
    static int32_t ProcessTag(M& m, TMatXmlTag Tag, const std::string& Attributes, const std::string& Content)
    {
        switch (Tag) {
        case xmlMatNumCols:
        case xmlMatNumRows:
        case xmlMatNumPlanes:
            if (static_cast<size_t>(Tag - xmlMatNumCols) < m.pending_.size())
                m.pending_[Tag - xmlMatNumCols] = ParseMatXmlCount(Content);
            return 0;
        case xmlMatCell:
            if (m.resizePending_ && !m.ApplyPendingSize()) return -1;
            return ReadCell(m, Attributes, Content);
        case xmlMatEnd:
            if (m.resizePending_ && !m.ApplyPendingSize()) return -1;
            return 1;
        case xmlInvalid:
            return -1;
        default:
            return 0;
        }
    }

    // Resizes a dense array to the pending dimensions; false (and the size marked
    // rejected) when they are bad or too large for a file.
    template <class M>
    static bool ApplyDenseSize(M& m)
    {
        m.resizePending_ = false;
        const bool ok =
            std::apply([&m](auto... n) { return FileSizeAcceptable({n...}) && m.Resize(n...); }, m.pending_);
        if (!ok) m.sizeRejected_ = true;
        return ok;
    }
};

}  // namespace detail

// ---- TMatrix: XML ----------------------------------------------------------------------

void TMatrix::WriteXml(const detail::TLineSink& Line, const std::string& ID) const
{
    detail::MatXmlFile::WriteHead(*this, Line, ID);
    for (int32_t r = 1; r <= nrRows_; ++r)
        for (int32_t c = 1; c <= nrCols_; ++c) {
            const double v = data_[Index(c, r)];
            if (v != 0) Line(CellLine(detail::MatXmlValueText(v), {c, r}));
        }
    Line("</matrix>");
}

void TMatrix::SaveAsXMLFile(const std::string& FileName, const std::string& ID) const
{
    detail::MatXmlFile::SaveFile(*this, FileName, ID);
}

void TMatrix::WriteToOpenXMLFile(TextFile& F, bool Header, const std::string& ID) const
{
    detail::MatXmlFile::WriteFile(*this, F, Header, ID);
}

void TMatrix::WriteToXMLStream(TStream& Stream, bool Header, const std::string& ID) const
{
    detail::MatXmlFile::WriteStream(*this, Stream, Header, ID);
}

bool TMatrix::LoadFromXMLFile(const std::string& FileName, const std::string& ID)
{
    return detail::MatXmlFile::LoadFile(*this, FileName, ID);
}

bool TMatrix::ReadFromOpenXMLFile(TextFile& F, const std::string& ID)
{
    return detail::MatXmlFile::Read(*this, {&F, nullptr}, ID);
}

bool TMatrix::ReadFromXMLStream(TStream& Stream, const std::string& ID)
{
    return detail::MatXmlFile::Read(*this, {nullptr, &Stream}, ID);
}

bool TMatrix::ApplyPendingSize()
{
    return detail::MatXmlFile::ApplyDenseSize(*this);
}

int32_t TMatrix::ProcessXmlTag(TMatXmlTag Tag, const std::string& Attributes, const std::string& Content)
{
    return detail::MatXmlFile::ProcessTag(*this, Tag, Attributes, Content);
}

namespace {

// The indices and the value of a cell element; false when the content is not one value.
bool ParseCell(const std::string& Attributes, const std::string& Content, bool WithPlane, detail::MatXmlCell& Cell)
{
    Cell.Col = detail::MatXmlIndex(Attributes, "ix");
    Cell.Row = detail::MatXmlIndex(Attributes, "iy");
    if (WithPlane) Cell.Plane = detail::MatXmlIndex(Attributes, "iz");
    int32_t pos = 1;
    if (!detail::ScanMatXmlValue(Content, pos, Cell.Value)) return false;
    return Content.find_first_not_of(' ', static_cast<size_t>(pos - 1)) == std::string::npos;
}

}  // namespace

bool TMatrix::ParseXmlCell(const std::string& Attributes, const std::string& Content, detail::MatXmlCell& Cell)
{
    return ParseCell(Attributes, Content, false, Cell);
}

void TMatrix::StoreXmlCell(const detail::MatXmlCell& Cell)
{
    SetVal(Cell.Col, Cell.Row, Cell.Value);
}

// ---- Block files of TMatrix and TIntMatrix ---------------------------------------------

namespace {

// The plain-text block: the bounds as given (see FileBounds), then one line per row with
// each value's text followed by a blank.
template <class M, class ValueText>
bool StoreBlockText(const M& m, int32_t FirstCol, int32_t FirstRow, int32_t LastCol, int32_t LastRow,
                    const std::string& FileName, ValueText&& valueText)
{
    FileBounds(FirstCol, LastCol, m.NrCols());
    FileBounds(FirstRow, LastRow, m.NrRows());
    TextFile F;
    if (!OpenForWriting(F, FileName)) return false;
    F.WriteLn(std::to_string(FirstRow) + " " + std::to_string(LastRow));
    F.WriteLn(std::to_string(FirstCol) + " " + std::to_string(LastCol));
    std::string line;
    for (int64_t r = FirstRow; r <= LastRow; ++r) {
        line.clear();
        for (int64_t c = FirstCol; c <= LastCol; ++c) {
            line += valueText(m.GetVal(static_cast<int32_t>(c), static_cast<int32_t>(r)));
            line += ' ';
        }
        F.WriteLn(line);
    }
    F.Close();
    return true;
}

// Reads the plain-text block; ReadValue(F, value) reads one value and tells whether it was
// a number (a value that is none is skipped).
template <class M, class ReadValue>
bool LoadBlockText(M& m, const std::string& FileName, bool AdjustSize, ReadValue&& readValue)
{
    TextFile F;
    if (!OpenForReading(F, FileName)) return false;
    const int32_t firstRow = F.ReadInteger();  // a malformed header raises
    const int32_t lastRow = F.ReadInteger();
    const int32_t firstCol = F.ReadInteger();
    const int32_t lastCol = F.ReadInteger();
    if (AdjustSize) {
        // Every value takes at least a character and a separator: a block the file
        // cannot hold is a damaged header, refused before anything is allocated.
        std::error_code ec;
        const auto bytes = static_cast<int64_t>(std::filesystem::file_size(FileName, ec));
        const int64_t count = BlockCount(firstRow, lastRow, firstCol, lastCol);
        if (!FileSizeAcceptable({lastCol, lastRow}) || ec || count > bytes / 2 + 1) return false;
        (void)m.Resize(lastCol, lastRow);
    }
    const bool fits = lastRow <= m.NrRows() && lastCol <= m.NrCols();
    const bool empty = firstRow > lastRow || firstCol > lastCol;  // no value to read
    if (fits && !empty) {
        F.SetIOCheck(false);
        for (int64_t r = firstRow; r <= lastRow; ++r)
            for (int64_t c = firstCol; c <= lastCol; ++c) {
                if (F.Eof()) {
                    // Past the end every value reads as 0: store those of the rest of the
                    // block that lie inside, without walking the positions outside.
                    for (int64_t rr = std::max<int64_t>(r, 1); rr <= lastRow; ++rr)
                        for (int64_t cc = std::max<int64_t>(rr == r ? c : firstCol, 1); cc <= lastCol; ++cc)
                            if (m.OnChange || m.GetVal(static_cast<int32_t>(cc), static_cast<int32_t>(rr)) != 0)
                                m.SetVal(static_cast<int32_t>(cc), static_cast<int32_t>(rr), 0);
                    r = lastRow;
                    break;
                }
                typename M::ElemType v{};
                const bool ok = readValue(F, v);
                if (F.IOResult() == 0 && ok && c >= 1 && r >= 1)
                    m.SetVal(static_cast<int32_t>(c), static_cast<int32_t>(r), v);
            }
        F.SetIOCheck(true);
    }
    F.Close();
    m.Changed();
    return fits;
}

template <class M, class WriteValue>
void SaveBlockStream(const M& m, TStream& Stream, int32_t FirstCol, int32_t FirstRow, int32_t LastCol, int32_t LastRow,
                     WriteValue&& writeValue)
{
    FileBounds(FirstCol, LastCol, m.NrCols());
    FileBounds(FirstRow, LastRow, m.NrRows());
    for (int32_t bound : {FirstRow, LastRow, FirstCol, LastCol})
        writeValue(Stream, bound);
    for (int64_t r = FirstRow; r <= LastRow; ++r)
        for (int64_t c = FirstCol; c <= LastCol; ++c)
            writeValue(Stream, m.GetVal(static_cast<int32_t>(c), static_cast<int32_t>(r)));
}

// Reads the binary block; ReadBound(Stream, bound) and ReadValue(Stream, value) read one
// item of ItemSize bytes and tell whether it was there (and, for a bound, in range).
template <class M, class ReadBound, class ReadValue>
bool LoadBlockStream(M& m, TStream* Stream, bool AdjustSize, int64_t ItemSize, ReadBound&& readBound,
                     ReadValue&& readValue)
{
    if (Stream == nullptr) return false;
    int32_t bounds[4] = {};  // FirstRow, LastRow, FirstCol, LastCol
    for (int32_t& b : bounds)
        if (!readBound(*Stream, b)) return false;
    const auto [firstRow, lastRow, firstCol, lastCol] = bounds;
    const int64_t count = BlockCount(firstRow, lastRow, firstCol, lastCol);
    if (AdjustSize) {
        // A size the stream cannot fill is taken for damage, before anything is allocated.
        const int64_t left = Stream->Size() - Stream->Position();
        if (!FileSizeAcceptable({lastCol, lastRow}) || count > left / ItemSize) return false;
        (void)m.Resize(lastCol, lastRow);
    }
    bool ok = lastRow <= m.NrRows() && lastCol <= m.NrCols();
    if (ok && count > 0) {  // an empty block has no value to read (and rows to walk)
        for (int64_t r = firstRow; r <= lastRow && ok; ++r)
            for (int64_t c = firstCol; c <= lastCol; ++c) {
                typename M::ElemType v{};
                if (!readValue(*Stream, v)) {  // every later read fails as well
                    ok = false;
                    break;
                }
                if (c >= 1 && r >= 1) m.SetVal(static_cast<int32_t>(c), static_cast<int32_t>(r), v);
            }
    }
    m.Changed();
    return ok;
}

bool ReadExtendedBound(TStream& Stream, int32_t& Bound)
{
    bool error = false;
    const long double x = ReadExtendedFromStream(Stream, error);
    return !error && StreamBound(x, Bound);
}

bool ReadExtendedValue(TStream& Stream, double& Value)
{
    bool error = false;
    Value = static_cast<double>(ReadExtendedFromStream(Stream, error));
    return !error;
}

bool ReadLongint(TStream& Stream, int32_t& Value)
{
    bool error = false;
    Value = ReadLongintFromStream(Stream, error);
    return !error;
}

}  // namespace

bool TMatrix::StoreOnFile(int32_t FirstCol, int32_t FirstRow, int32_t LastCol, int32_t LastRow,
                          const std::string& FileName) const
{
    return StoreBlockText(*this, FirstCol, FirstRow, LastCol, LastRow, FileName, [this](double v) {
        return Str(v, fPrecis_[0], fPrecis_[1]);
    });
}

bool TMatrix::LoadFromFile(const std::string& FileName, bool AdjustSize)
{
    return LoadBlockText(*this, FileName, AdjustSize, [](TextFile& F, double& v) {
        // Str writes NaN, +Inf and -Inf, which are no decimal literal.
        const std::string token = F.ReadToken();
        long double x = 0;
        if (detail::NonFiniteFromText(token, v)) return true;
        if (!token.empty() && !TextToExtended(token, x)) return false;
        v = static_cast<double>(x);
        return true;
    });
}

void TMatrix::SaveToStream(TStream& Stream, int32_t FirstCol, int32_t FirstRow, int32_t LastCol, int32_t LastRow) const
{
    SaveBlockStream(*this, Stream, FirstCol, FirstRow, LastCol, LastRow, [](TStream& s, long double v) {
        WriteExtendedToStream(s, v);
    });
}

void TMatrix::SaveToStream(std::unique_ptr<TMemoryStream>& Stream, int32_t FirstCol, int32_t FirstRow, int32_t LastCol,
                           int32_t LastRow) const
{
    if (!Stream) Stream = std::make_unique<TMemoryStream>();
    SaveToStream(*Stream, FirstCol, FirstRow, LastCol, LastRow);
}

bool TMatrix::LoadFromStream(TStream* Stream, bool AdjustSize)
{
    return LoadBlockStream(*this, Stream, AdjustSize, kExtendedSize, ReadExtendedBound, ReadExtendedValue);
}

bool TIntMatrix::StoreOnFile(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow,
                             const std::string& FileName) const
{
    return StoreBlockText(*this, LoCol, LoRow, HiCol, HiRow, FileName, [](int32_t v) { return std::to_string(v); });
}

bool TIntMatrix::LoadFromFile(const std::string& FileName, bool Adjust)
{
    return LoadBlockText(*this, FileName, Adjust, [](TextFile& F, int32_t& v) {
        v = F.ReadInteger();
        return true;
    });
}

void TIntMatrix::SaveToStream(TStream& Stream, int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow) const
{
    SaveBlockStream(
        *this, Stream, LoCol, LoRow, HiCol, HiRow, [](TStream& s, int32_t v) { WriteLongintToStream(s, v); });
}

void TIntMatrix::SaveToStream(std::unique_ptr<TMemoryStream>& Stream, int32_t LoCol, int32_t LoRow, int32_t HiCol,
                              int32_t HiRow) const
{
    if (!Stream) Stream = std::make_unique<TMemoryStream>();
    SaveToStream(*Stream, LoCol, LoRow, HiCol, HiRow);
}

bool TIntMatrix::LoadFromStream(TStream* Stream, bool Adjust)
{
    return LoadBlockStream(*this, Stream, Adjust, 4, ReadLongint, ReadLongint);
}

// ---- TMat3D: XML -----------------------------------------------------------------------

void TMat3D::WriteXml(const detail::TLineSink& Line, const std::string& ID) const
{
    detail::MatXmlFile::WriteHead(*this, Line, ID);
    for (int32_t z = 1; z <= nrPlanes_; ++z)
        for (int32_t y = 1; y <= nrRows_; ++y)
            for (int32_t x = 1; x <= nrCols_; ++x) {
                const double v = data_[Index(x, y, z)];
                if (v != 0) Line(CellLine(detail::MatXmlValueText(v), {x, y, z}));
            }
    Line("</matrix>");
}

void TMat3D::SaveAsXMLFile(const std::string& FileName, const std::string& ID) const
{
    detail::MatXmlFile::SaveFile(*this, FileName, ID);
}

void TMat3D::WriteToOpenXMLFile(TextFile& F, bool Header, const std::string& ID) const
{
    detail::MatXmlFile::WriteFile(*this, F, Header, ID);
}

void TMat3D::WriteToXMLStream(TStream& Stream, bool Header, const std::string& ID) const
{
    detail::MatXmlFile::WriteStream(*this, Stream, Header, ID);
}

bool TMat3D::LoadFromXMLFile(const std::string& FileName, const std::string& ID)
{
    return detail::MatXmlFile::LoadFile(*this, FileName, ID);
}

bool TMat3D::ReadFromOpenXMLFile(TextFile& F, const std::string& ID)
{
    return detail::MatXmlFile::Read(*this, {&F, nullptr}, ID);
}

bool TMat3D::ReadFromXMLStream(TStream& Stream, const std::string& ID)
{
    return detail::MatXmlFile::Read(*this, {nullptr, &Stream}, ID);
}

bool TMat3D::ApplyPendingSize()
{
    return detail::MatXmlFile::ApplyDenseSize(*this);
}

int32_t TMat3D::ProcessXmlTag(TMatXmlTag Tag, const std::string& Attributes, const std::string& Content)
{
    return detail::MatXmlFile::ProcessTag(*this, Tag, Attributes, Content);
}

bool TMat3D::ParseXmlCell(const std::string& Attributes, const std::string& Content, detail::MatXmlCell& Cell)
{
    return ParseCell(Attributes, Content, true, Cell);
}

void TMat3D::StoreXmlCell(const detail::MatXmlCell& Cell)
{
    SetVal(Cell.Col, Cell.Row, Cell.Plane, Cell.Value);
}

// ---- TIntMatrix: XML and the sparse-matrix text file -----------------------------------

void TIntMatrix::WriteXml(const detail::TLineSink& Line, const std::string& ID) const
{
    detail::MatXmlFile::WriteHead(*this, Line, ID);
    for (int32_t r = 1; r <= nrRows_; ++r)
        for (int32_t c = 1; c <= nrCols_; ++c) {
            const int32_t v = GetVal(c, r);
            if (v != 0) Line(CellLine(std::to_string(v), {c, r}));
        }
    Line("</matrix>");
}

void TIntMatrix::SaveAsXMLFile(const std::string& FileName, const std::string& ID) const
{
    detail::MatXmlFile::SaveFile(*this, FileName, ID);
}

void TIntMatrix::WriteToOpenXMLFile(TextFile& F, bool Header, const std::string& ID) const
{
    detail::MatXmlFile::WriteFile(*this, F, Header, ID);
}

void TIntMatrix::WriteToXMLStream(TStream& Stream, bool Header, const std::string& ID) const
{
    detail::MatXmlFile::WriteStream(*this, Stream, Header, ID);
}

bool TIntMatrix::LoadFromXMLFile(const std::string& FileName, const std::string& ID)
{
    return detail::MatXmlFile::LoadFile(*this, FileName, ID);
}

bool TIntMatrix::ReadFromOpenXMLFile(TextFile& F, const std::string& ID)
{
    return detail::MatXmlFile::Read(*this, {&F, nullptr}, ID);
}

bool TIntMatrix::ReadFromXMLStream(TStream& Stream, const std::string& ID)
{
    return detail::MatXmlFile::Read(*this, {nullptr, &Stream}, ID);
}

bool TIntMatrix::ApplyPendingSize()
{
    resizePending_ = false;
    const auto [cols, rows] = pending_;
    bool ok = cols >= 0 && rows >= 0;
    if (ok && isSparse_) {
        (void)Resize(cols, rows);  // sets the dimensions, never allocates
    } else if (ok && (cols != nrCols_ || rows != nrRows_)) {
        // The dense Resize reports false for unchanged dimensions, so those are left alone.
        ok = FileSizeAcceptable({cols, rows}) && Resize(cols, rows);
    }
    sizeRejected_ = !ok;
    return ok;
}

int32_t TIntMatrix::ProcessXmlTag(TMatXmlTag Tag, const std::string& Attributes, const std::string& Content)
{
    return detail::MatXmlFile::ProcessTag(*this, Tag, Attributes, Content);
}

// A value in exponent or fixed form ("1E-6", "12.75" from a double matrix) keeps its
// integer part; infinities saturate as large values do, NaN has no integer.
bool TIntMatrix::ParseXmlCell(const std::string& Attributes, const std::string& Content, detail::MatXmlCell& Cell)
{
    return ParseCell(Attributes, Content, false, Cell) && !std::isnan(Cell.Value);
}

void TIntMatrix::StoreXmlCell(const detail::MatXmlCell& Cell)
{
    SetVal(Cell.Col, Cell.Row, SaturateToInt32(Int(Cell.Value)));
}

namespace {

constexpr std::string_view kSparseSignature = "ORV_sparse_matrix";

std::string Width6(int32_t N)
{
    std::string s = std::to_string(N);
    return s.size() < 6 ? std::string(6 - s.size(), ' ') + s : s;
}

}  // namespace

bool TIntMatrix::StoreSparseMat(const std::string& FileName) const
{
    if (!isSparse_) return false;  // the named file is left as it was
    TextFile F;
    if (!OpenForWriting(F, FileName)) return false;
    F.WriteLn(kSparseSignature);
    F.WriteLn(Width6(NrSparseElem()) + "     // number of elements in sparse matrix");
    F.WriteLn(Width6(minCol_) + " " + Width6(maxCol_) + "   // lowest and highest column");
    F.WriteLn(Width6(minRow_) + " " + Width6(maxRow_) + "   // lowest and highest row");
    for (const TSparseElem& e : sparse_)
        F.WriteLn("[" + std::to_string(e.Col) + "," + std::to_string(e.Row) + "]=" + std::to_string(e.Value));
    F.Close();
    return true;
}

bool TIntMatrix::LoadSparseMat(const std::string& FileName)
{
    TextFile F;
    if (!OpenForReading(F, FileName)) return false;
    if (LowerCase(F.ReadLn()).find(LowerCase(kSparseSignature)) == std::string::npos) return false;
    int32_t pos = 1;
    int64_t count = ScanDecimal(F.ReadLn(), pos);
    if (count <= 0) return count == 0;
    F.SkipLn();
    F.SkipLn();
    bool faulty = false;
    while (!F.Eof()) {
        const std::string line = F.ReadLn();
        --count;
        const size_t eq = line.find('=');
        if (eq == std::string::npos) {
            faulty = true;
            continue;
        }
        int32_t at = static_cast<int32_t>(eq) + 2;
        const int32_t value = ScanDecimal(line, at);
        at = 2;
        const int32_t col = ScanDecimal(line, at);
        ++at;  // the comma
        const int32_t row = ScanDecimal(line, at);
        SetVal(col, row, value);
    }
    return count == 0 && !faulty;
}

}  // namespace orv
