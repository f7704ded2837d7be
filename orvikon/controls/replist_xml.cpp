// TCustomReportListView: the "replist" XML file and the clipboard text.
#include "orvikon/controls/replist.h"

#include <algorithm>
#include <new>

#include "orvikon/foundation/math1.h"
#include "orvikon/foundation/streams.h"
#include "orvikon/foundation/stringl.h"
#include "orvikon/framework/clipboard.h"
#include "orvikon/framework/widgetset.h"
#include "orvikon/rtl/stringlist.h"
#include "orvikon/rtl/textfile.h"

namespace orv {

namespace {

// Limit in bytes for a column name or cell text read from a file, applied by Cut. The list's
// comment is not cut.
constexpr size_t kMaxText = 255;
// Counts a file may ask for; a larger one is a damaged or hostile file.
constexpr int32_t kMaxFileCols = 10000;
constexpr int32_t kMaxFileRows = 10000000;
// Both counts can keep their own limits while the table is still far too large: 10000 columns by
// 10000000 rows would be 100000000000 cells. So the product has a limit too.
constexpr int64_t kMaxFileCells = 50000000;

// ReadXML casts the number a tag reader returns straight to TRepListXmlTag, so the order here has
// to agree with that enum.
const std::string_view kXmlTags[] = {
    "numcols", "numrows", "colname", "checkedcolumn", "cell", "comment", "/replist", "invalidtag"};

// The number after 'Name="'; without it the scan starts at the fourth character.
int32_t IndexAttribute(std::string_view Attributes, std::string_view Name)
{
    // The equals sign and quote belong to the key, so the position after it is the first character
    // of the value. In ix="12" iy="3" the key for iy is found at 9 and is 4 long, so the scan
    // starts at 13, on the 3.
    const std::string key = std::string(Name) + "=\"";
    const int32_t at = NumberedPos(key, Attributes, 1, 1, true);
    int32_t pos = at == 0 ? 4 : at + static_cast<int32_t>(key.size());
    return ScanDecimal(Attributes, pos);
}

// Tells a written 0 from content without a number; ProcessXmlTag accepts a row count of 0 only
// with a digit present.
bool HasDigit(std::string_view S)
{
    return std::any_of(S.begin(), S.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string Cut(std::string_view S)
{
    return std::string(S.substr(0, std::min(S.size(), kMaxText)));
}

}  // namespace

// ---- writing --------------------------------------------------------------------------

template <class WriteLine>
void TCustomReportListView::WriteXML(WriteLine&& Line, std::string_view ID)
{
    // An empty ID falls back on fileID_, which ReadXML sets from the root it found, so a list that
    // is loaded and saved again can keep its id.
    const std::string_view id = ID.empty() ? std::string_view(fileID_) : ID;
    Line(XMLRootTag("replist", "6.0", XMLAttr("id", id)));
    Line(XMLElement("comment", comment_));
    // The counts go out before names and cells because the reader handles tags in file order and
    // sizes the table when it meets them.
    Line(XMLElement("numcols", std::to_string(nrCols_)));
    Line(XMLElement("numrows", std::to_string(nrRows_)));
    for (int32_t c = 1; c <= nrCols_; ++c)
        Line(XMLElement("colname", GetColName(c), XMLAttr("ix", std::to_string(c))));
    // Check columns are announced before the cells, so that the reader already knows them as such
    // when it stores the cell texts.
    for (int32_t c = 1; c <= nrCols_; ++c)
        if (GetCheckedCol(c)) Line(XMLEmptyElement("checkedcolumn", XMLAttr("ix", std::to_string(c))));
    for (int32_t r = 1; r <= nrRows_; ++r) {
        for (int32_t c = 0; c <= nrCols_; ++c) {
            const std::string stored = cells_->GetString(c, r);
            // Empty cells can be left out because ReadXML clears all cells before it reads.
            if (stored.empty()) continue;
            const bool checkCol = GetCheckedCol(c);
            // An unchecked check box without text is what SetElem makes of nothing.
            if (checkCol && stored == " ") continue;
            std::string attrs = XMLAttr("ix", std::to_string(c)) + XMLAttr("iy", std::to_string(r));
            // The reader searches for the literal text checked="", so the attribute has to keep
            // its empty value.
            if (GetElemChecked(c, r)) attrs += XMLAttr("checked", "");
            // In a check column the first stored character is the box's state, which travels in
            // the checked attribute instead: an unchecked " Milk" is written as "Milk".
            Line(XMLElement("cell", checkCol ? stored.substr(1) : stored, attrs));
        }
    }
    Line("</replist>");
}

void TCustomReportListView::WriteToOpenXMLFile(TextFile& F, bool Header, std::string_view ID)
{
    WriteXMLPreamble(F, Header, "TReportListView");
    WriteXML([&F](std::string_view S) { F.WriteLn(S); }, ID);
}

void TCustomReportListView::WriteToXMLStream(TStream& Stream, bool Header, std::string_view ID)
{
    WriteXMLPreamble(Stream, Header, "TReportListView");
    WriteXML([&Stream](std::string_view S) { WriteLnStream(Stream, S); }, ID);
}

void TCustomReportListView::SaveAsXMLFile(const std::string& FileName, std::string_view ID)
{
    TextFile f;
    f.Assign(FileName);
    f.Rewrite();
    WriteToOpenXMLFile(f, true, ID);
    f.Close();
}

// ---- reading --------------------------------------------------------------------------

template <class Reader>
bool TCustomReportListView::ReadXML(Reader&& Read, bool Found, const std::string& FoundID)
{
    TPaintPause pause(*this);
    // Without a matching root the list keeps its cells, check columns and id.
    if (!Found) return false;
    fileID_ = LowerCase(FoundID);
    // The host's password flags stay: a loaded list must not show its secrets.
    std::fill(checked_.begin(), checked_.end(), 0);
    cells_->Clear();
    UnSort();
    int32_t result = 0;
    std::string attributes, content;
    // Runs until ProcessXmlTag gives 1 at the end tag or -1 on an error. An error does not bring
    // the old contents back; what was read so far stays.
    while (result == 0) {
        const int32_t tag = Read(attributes, content);
        // A number outside the enum, such as a negative one, becomes xmlInvalid and so ends the
        // loop with a failure.
        const auto kind = tag < 0 || tag > xmlInvalid ? xmlInvalid : static_cast<TRepListXmlTag>(tag);
        try {
            result = ProcessXmlTag(kind, attributes, content);
        } catch (const std::bad_alloc&) {
            result = -1;
        } catch (const EORVRepListError&) {
            result = -1;
        }
    }
    // Also fired after a failed load, since the old cells are gone by then.
    Changed();
    return result == 1;
}

bool TCustomReportListView::ReadFromOpenXMLFile(TextFile& F, std::string_view ID)
{
    std::string found;
    const auto capture = [&found](std::string_view Lower) {
        found = XMLRootID(Lower);
        return true;
    };
    // The search has its own statement because it fills found and moves F on to the list's tags,
    // both of which ReadXML relies on.
    const bool root = FindXMLRoot(F, "replist", ID, capture);
    return ReadXML(
        [&F](std::string& A, std::string& C) { return ReadNextTagInTextFile(F, kXmlTags, A, C); }, root, found);
}

bool TCustomReportListView::ReadFromXMLStream(TStream& Stream, std::string_view ID)
{
    std::string found;
    const auto capture = [&found](std::string_view Lower) {
        found = XMLRootID(Lower);
        return true;
    };
    const bool root = FindXMLRoot(Stream, "replist", ID, capture);
    return ReadXML(
        [&Stream](std::string& A, std::string& C) { return ReadNextTagInStream(Stream, kXmlTags, A, C); }, root, found);
}

bool TCustomReportListView::LoadFromXMLFile(const std::string& FileName, std::string_view ID)
{
    TextFile f;
    f.Assign(FileName);
    // A file that cannot be opened returns false before the list is touched.
    if (!f.TryReset()) return false;
    const bool ok = ReadFromOpenXMLFile(f, ID);
    f.Close();
    return ok;
}

// Returns 0 to go on, 1 when the list is complete and -1 to give up.
int32_t TCustomReportListView::ProcessXmlTag(TRepListXmlTag Tag, std::string_view Attributes, std::string_view Content)
{
    switch (Tag) {
    case xmlNumCols:
    case xmlNumRows: {
        int32_t pos = 1;
        const int32_t n = ScanDecimal(Content, pos);
        const bool cols = Tag == xmlNumCols;
        if (n > (cols ? kMaxFileCols : kMaxFileRows)) return -1;
        // The product is taken in 64 bits, as it can exceed 32. For rows it includes column 0:
        // with 9 columns, 6000000 rows make 60000000 cells and are refused. For columns it uses
        // the rows the list has at that moment, counted as at least one.
        if (static_cast<int64_t>(cols ? n : nrCols_ + 1) * (cols ? std::max(nrRows_, 1) : n) > kMaxFileCells) return -1;
        if (cols && n > 0) SetNrCols(n);
        // A saved empty list comes back empty.
        if (!cols && (n > 0 || (n == 0 && HasDigit(Content)))) SetNrRows(n);
        return 0;
    }
    case xmlColName: {
        const int32_t ix = IndexAttribute(Attributes, "ix");
        if (ix > 0) SetColName(ix, Cut(Content));
        return 0;
    }
    case xmlCheckedColumn: {
        const int32_t ix = IndexAttribute(Attributes, "ix");
        if (ix > 0) SetCheckedCol(ix, true);
        return 0;
    }
    case xmlCell: {
        const int32_t ix = IndexAttribute(Attributes, "ix");
        const int32_t iy = IndexAttribute(Attributes, "iy");
        // The text goes in before the mark, because the mark is kept in the first character of the
        // stored text.
        SetElem(ix, iy, Cut(Content));
        if (NumberedPos("checked=\"\"", Attributes, 1, 1, true) > 0) SetElemChecked(ix, iy, true);
        return 0;
    }
    case xmlComment:
        comment_ = std::string(Content);
        return 0;
    case xmlEndReplist:
        return 1;
    case xmlInvalid:
        break;
    }
    return -1;
}

// ---- clipboard ------------------------------------------------------------------------

std::string TCustomReportListView::ClipboardText(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow,
                                                 bool Header, bool Tabs) const
{
    // Password cells go out as they are shown.
    auto field = [this](int32_t c, int32_t r) { return GetColumnIsPwd(c) ? std::string("******") : GetElem(c, r); };
    std::vector<size_t> widths;
    if (!Tabs) {
        for (int32_t c = LoCol; c <= HiCol; ++c) {
            size_t w = Header ? GetColName(c).size() : 0;
            for (int32_t r = LoRow; r <= HiRow; ++r)
                w = std::max(w, GetColumnIsPwd(c) ? size_t{6} : cells_->GetString(c, r).size());
            widths.push_back(w);
        }
    }
    std::string text;
    auto put = [&](int32_t c, const std::string& s) {
        text += s;
        if (Tabs) {
            if (c != HiCol) text += '\t';
        } else {
            // No text passed to put may be longer than its column's width, or this unsigned
            // subtraction would wrap. A 3-character text in a column of width 6 gets 6 + 1 - 3 = 4
            // blanks, which leaves at least one between columns.
            text.append(widths[static_cast<size_t>(c - LoCol)] + 1 - s.size(), ' ');
        }
    };
    if (Header) {
        for (int32_t c = LoCol; c <= HiCol; ++c)
            put(c, GetColName(c));
        // The header is followed by an empty line in both layouts.
        text += "\n\n";
    }
    for (int32_t r = LoRow; r <= HiRow; ++r) {
        for (int32_t c = LoCol; c <= HiCol; ++c)
            put(c, field(c, r));
        text += '\n';
    }
    return text;
}

void TCustomReportListView::CopyToClipBoard(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, bool Header,
                                            bool Tabs)
{
    WidgetSet().Clipboard().SetAsText(ClipboardText(LoCol, LoRow, HiCol, HiRow, Header, Tabs));
}

}  // namespace orv
