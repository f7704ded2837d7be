// TStringArray of unit Dstruct: block-packed short texts with a sort order and its XML file.
#include "orvikon/foundation/dstruct.h"

#include <algorithm>
#include <cstring>

#include "orvikon/foundation/math1.h"
#include "orvikon/foundation/streams.h"
#include "orvikon/foundation/stringl.h"
#include "orvikon/rtl/stringlist.h"
#include "orvikon/rtl/system.h"
#include "orvikon/rtl/textfile.h"

namespace orv {

namespace {

// Each stored text is preceded by one length byte, so this is the longest text that fits;
// SetString cuts longer ones.
constexpr size_t kMaxText = 255;
// The largest handle table a resize may allocate (256 MiB of handles): beyond it a count,
// typically from a damaged file, is refused instead of exhausting the memory.
constexpr int64_t kMaxCells = int64_t{1} << 26;
constexpr int32_t kMaxBlocks = 0xFFFF;  // the block number has 16 bits in a handle

// Rounds Rows, which must be at least 1, up to a multiple of By: with By 10, 10 rows give (9 / 10
// + 1) * 10 = 10 and 11 rows give 20.
int32_t RowsToAllocate(int32_t Rows, int32_t By)
{
    return static_cast<int32_t>((static_cast<int64_t>(Rows - 1) / By + 1) * By);
}

bool BlankOnly(std::string_view S)
{
    return S.find_first_not_of(' ') == std::string_view::npos;
}

// Clamps a bound pair to Lo..Hi and orders it.
void ClampRange(int32_t& A, int32_t& B, int32_t Lo, int32_t Hi)
{
    A = std::clamp(A, Lo, Hi);
    B = std::clamp(B, Lo, Hi);
    if (A > B) std::swap(A, B);
}

// The enumerators below number these names in order and ReadFromOpenXMLFile switches on them, so
// both lists must change together.
const std::string_view kStrArrayTags[] = {"numcols", "numrows", "cell", "/strarray", "dummy"};
enum StrArrayTag : int32_t { tagNumCols, tagNumRows, tagCell, tagEnd, tagDummy };

// The number behind 'Name="' in the attribute text (ScanDecimal), -1 when Name is absent.
int32_t AttributeNumber(std::string_view Attributes, std::string_view Name)
{
    std::string key(Name);
    key += "=\"";
    const int32_t at = NumberedPos(key, Attributes, 1, 1, true);
    if (at == 0) return -1;
    // Positions count from 1. This skips the name, the equals sign and the quote: with Name "ix"
    // found at 1, the digits start at 1 + 2 + 2 = 5.
    int32_t pos = at + static_cast<int32_t>(Name.size()) + 2;
    return ScanDecimal(Attributes, pos);
}

}  // namespace

TStringArray::TStringArray(int32_t NrCols, int32_t NrRows, int32_t AllocRowsBy)
{
    if (NrCols < 1 || NrRows < 1) throw EORVDStructError("array dimensions zero or negative");
    allocRowsBy_ = std::max(AllocRowsBy, 1);
    const int32_t alloc = RowsToAllocate(NrRows, allocRowsBy_);
    if ((static_cast<int64_t>(NrCols) + 1) * alloc > kMaxCells)
        throw EORVDStructError("DSTRUCT: TStringArray - not enough memory on heap");
    nrCols_ = NrCols;
    nrRows_ = NrRows;
    allocRows_ = alloc;
    cells_.assign(static_cast<size_t>(nrCols_ + 1) * static_cast<size_t>(allocRows_), 0);
    // One element more than there are rows, so that shown rows, counted from 1, index it directly;
    // element 0 is not a row.
    sortOrder_.resize(static_cast<size_t>(allocRows_) + 1);
    for (int32_t r = 0; r <= allocRows_; ++r)
        sortOrder_[static_cast<size_t>(r)] = r;
    rowAttr_.assign(static_cast<size_t>(allocRows_), 0);
    colAttr_.assign(static_cast<size_t>(nrCols_), 0);
    blocks_.push_back(std::make_unique<uint8_t[]>(kBlockSize));
    // A fill value is the 1-based offset of the first free byte, so an unused block starts at 1.
    blockFill_.push_back(1);
}

TStringArray::~TStringArray() = default;

void TStringArray::Changed()
{
    if (OnChange) OnChange(this);
}

bool TStringArray::InTable(int32_t Col, int32_t Row) const
{
    return Col >= 0 && Col <= nrCols_ && Row >= 1 && Row <= nrRows_;
}

// Cells lie row after row with nrCols_ + 1 handles each: with 3 columns, column 2 of stored row 2
// is element 1 * 4 + 2 = 6. It takes a stored row, not a shown one, and checks no bounds itself.
uint32_t& TStringArray::Handle(int32_t Col, int32_t StoredRow)
{
    return cells_[static_cast<size_t>(StoredRow - 1) * static_cast<size_t>(nrCols_ + 1) + static_cast<size_t>(Col)];
}

uint32_t TStringArray::Handle(int32_t Col, int32_t StoredRow) const
{
    return cells_[static_cast<size_t>(StoredRow - 1) * static_cast<size_t>(nrCols_ + 1) + static_cast<size_t>(Col)];
}

// A handle holds the block number, counted from 1, in its upper 16 bits and the 1-based offset of
// the length byte in the lower 16; 0 means no text. So 0x00020005 is byte 4 of blocks_[1]. The
// view points into the block and is valid only as long as the block lives.
std::string_view TStringArray::TextAt(uint32_t H) const
{
    if (H == 0) return {};
    const uint8_t* p = blocks_[(H >> 16) - 1].get() + (H & 0xFFFF) - 1;
    return {reinterpret_cast<const char*>(p + 1), p[0]};
}

// Appends a length byte and the text to a block with room and returns the handle. S must not
// exceed kMaxText, because its size indexes roomFrom_ and goes into one byte.
uint32_t TStringArray::StoreText(std::string_view S)
{
    const auto len = static_cast<int32_t>(S.size());
    // Between resets blocks only fill up, so one that was too full for this length stays so, and
    // the search can resume where it last ended.
    size_t k = roomFrom_[S.size()];
    // The record takes len + 1 bytes, and this test lets the new fill reach kBlockSize at most.
    while (k < blocks_.size() && kBlockSize - blockFill_[k] <= len)
        ++k;
    roomFrom_[S.size()] = static_cast<uint32_t>(k);
    if (k == blocks_.size()) {
        if (blocks_.size() >= static_cast<size_t>(kMaxBlocks))
            throw EORVDStructError("DSTRUCT: TStringArray - not enough memory on heap");
        blocks_.push_back(std::make_unique<uint8_t[]>(kBlockSize));
        blockFill_.push_back(1);
    }
    const int32_t offset = blockFill_[k];
    uint8_t* p = blocks_[k].get() + offset - 1;
    p[0] = static_cast<uint8_t>(len);
    if (!S.empty()) std::memcpy(p + 1, S.data(), S.size());
    blockFill_[k] += len + 1;
    return (static_cast<uint32_t>(k + 1) << 16) | static_cast<uint32_t>(offset);
}

std::string TStringArray::GetString(int32_t Col, int32_t Row) const
{
    if (!InTable(Col, Row)) return {};
    return std::string(TextAt(Handle(Col, Stored(Row))));
}

void TStringArray::SetString(int32_t Col, int32_t Row, std::string_view S)
{
    if (!InTable(Col, Row)) return;
    S = S.substr(0, kMaxText);
    uint32_t& h = Handle(Col, Stored(Row));
    // The length byte is the only record of the space: once 5 characters are replaced by 3, a
    // later text of 4 no longer fits here and gets a new record.
    if (h != 0 && TextAt(h).size() >= S.size()) {
        // Overwritten in place; the length byte shrinks and the tail becomes dead space.
        uint8_t* p = blocks_[(h >> 16) - 1].get() + (h & 0xFFFF) - 1;
        p[0] = static_cast<uint8_t>(S.size());
        // An empty view may have no data pointer at all.
        if (!S.empty()) std::memcpy(p + 1, S.data(), S.size());
    } else {
        h = StoreText(S);
    }
    Changed();
}

double TStringArray::GetAsNumber(int32_t Col, int32_t Row) const
{
    const std::string text = GetString(Col, Row);
    long double value = 0;
    if (!TextToExtended(StripLTBlanks(text), value))
        throw EORVDStructError("TStringList: Invalid numeric string: [" + std::to_string(Col) + "," +
                               std::to_string(Row) + "]: " + text);
    return static_cast<double>(value);
}

uint8_t TStringArray::GetRowAttrib(int32_t Row) const
{
    if (Row < 1 || Row > nrRows_) return 0;
    // Attributes belong to the stored row, so they follow their row when the sort order changes.
    return rowAttr_[static_cast<size_t>(Stored(Row) - 1)];
}

void TStringArray::SetRowAttrib(int32_t Row, uint8_t Attr)
{
    if (Row < 1 || Row > nrRows_) return;
    rowAttr_[static_cast<size_t>(Stored(Row) - 1)] = Attr;
    Changed();
}

uint8_t TStringArray::GetColAttrib(int32_t Col) const
{
    if (Col < 1 || Col > nrCols_) return 0;
    return colAttr_[static_cast<size_t>(Col - 1)];
}

void TStringArray::SetColAttrib(int32_t Col, uint8_t Attr)
{
    if (Col < 1 || Col > nrCols_) return;
    colAttr_[static_cast<size_t>(Col - 1)] = Attr;
    Changed();
}

int32_t TStringArray::GetSortOrder(int32_t Row) const
{
    return Row >= 1 && Row <= nrRows_ ? Stored(Row) : -1;
}

// Sets a single entry without checking that the whole is still a permutation. A caller who
// rearranges rows must end with each stored row named once.
void TStringArray::SetSortOrder(int32_t Row, int32_t StoredRow)
{
    if (Row >= 1 && Row <= nrRows_ && StoredRow >= 1 && StoredRow <= nrRows_)
        sortOrder_[static_cast<size_t>(Row)] = StoredRow;
}

void TStringArray::SetNrCols(int32_t N)
{
    (void)Resize(N, nrRows_);
}

void TStringArray::SetNrRows(int32_t N)
{
    (void)Resize(nrCols_, N);
}

void TStringArray::SetAllocRowsBy(int32_t N)
{
    allocRowsBy_ = std::max(N, 1);
}

// Returns false with the table untouched if a dimension is below 1 or the handle table would
// exceed kMaxCells. Only handles are copied; the texts of cells cut off stay in their blocks until
// GarbageCollection or Clear.
bool TStringArray::Resize(int32_t NewCols, int32_t NewRows)
{
    if (NewCols == nrCols_ && NewRows == nrRows_) return true;
    if (NewCols < 1 || NewRows < 1) return false;

    // The shown order of the rows that survive: entries naming rows that are cut are
    // dropped, the rest keep their relative order (a broken permutation starts afresh).
    std::vector<int32_t> order;
    const int32_t keep = std::min(NewRows, nrRows_);
    order.reserve(static_cast<size_t>(keep));
    // With 4 rows shown as 3, 1, 4, 2 and NewRows 3, entry 4 is dropped and the order becomes 3,
    // 1, 2.
    for (int32_t r = 1; r <= nrRows_; ++r)
        if (Stored(r) <= keep) order.push_back(Stored(r));
    if (static_cast<int32_t>(order.size()) != keep)
        for (int32_t r = 1; r <= keep; ++r)
            order[static_cast<size_t>(r - 1)] = r;
    order.resize(static_cast<size_t>(keep));

    if (NewCols == nrCols_ && NewRows <= allocRows_) {
        // An earlier shrink leaves old handles and attributes behind the last row, so rows coming
        // back into use are emptied first.
        for (int32_t s = nrRows_ + 1; s <= NewRows; ++s) {
            for (int32_t c = 0; c <= nrCols_; ++c)
                Handle(c, s) = 0;
            rowAttr_[static_cast<size_t>(s - 1)] = 0;
        }
    } else {
        const int32_t alloc = RowsToAllocate(NewRows, allocRowsBy_);
        if ((static_cast<int64_t>(NewCols) + 1) * alloc > kMaxCells) return false;
        std::vector<uint32_t> cells(static_cast<size_t>(NewCols + 1) * static_cast<size_t>(alloc), 0);
        const int32_t cols = std::min(NewCols, nrCols_);
        // Handle computes with the current nrCols_, so the copying has to be finished before
        // nrCols_ and cells_ are replaced.
        for (int32_t s = 1; s <= keep; ++s)
            for (int32_t c = 0; c <= cols; ++c)
                cells[static_cast<size_t>(s - 1) * static_cast<size_t>(NewCols + 1) + static_cast<size_t>(c)] =
                    Handle(c, s);
        std::vector<uint8_t> rowAttr(static_cast<size_t>(alloc), 0);
        std::copy_n(rowAttr_.begin(), keep, rowAttr.begin());
        std::vector<uint8_t> colAttr(static_cast<size_t>(NewCols), 0);
        std::copy_n(colAttr_.begin(), cols, colAttr.begin());
        cells_ = std::move(cells);
        rowAttr_ = std::move(rowAttr);
        colAttr_ = std::move(colAttr);
        sortOrder_.resize(static_cast<size_t>(alloc) + 1);
        allocRows_ = alloc;
        nrCols_ = NewCols;
    }
    std::copy(order.begin(), order.end(), sortOrder_.begin() + 1);
    for (int32_t r = keep + 1; r <= allocRows_; ++r)
        sortOrder_[static_cast<size_t>(r)] = r;
    nrRows_ = NewRows;
    Changed();
    return true;
}

int32_t TStringArray::AddRow()
{
    SetNrRows(nrRows_ + 1);
    // After a refused growth this is still the old last row.
    return nrRows_;
}

void TStringArray::MoveStoredRows(int32_t From, int32_t To, int32_t Step)
{
    // While the sort order is the identity, the shown-row accessors below address stored rows; the
    // real order is put back at the end.
    std::vector<int32_t> saved(sortOrder_);
    for (int32_t r = 1; r <= nrRows_; ++r)
        sortOrder_[static_cast<size_t>(r)] = r;
    // Rows are copied in the order From to To, so the caller must start at the end that is free:
    // lowest row first for Step -1, highest first for Step 1.
    const int32_t dir = From <= To ? 1 : -1;
    for (int32_t s = From;; s += dir) {
        for (int32_t c = 0; c <= nrCols_; ++c)
            SetString(c, s + Step, GetString(c, s));
        SetRowAttrib(s + Step, GetRowAttrib(s));
        if (s == To) break;
    }
    sortOrder_ = std::move(saved);
}

// The new row is shown at Row and takes the stored place of the row shown there, which moves up by
// one with the stored rows behind it. Row must exist; AddRow appends.
void TStringArray::InsertRow(int32_t Row)
{
    if (Row < 1 || Row > nrRows_) return;
    const int32_t s = Stored(Row);
    const int32_t oldRows = nrRows_;
    SetNrRows(nrRows_ + 1);
    if (nrRows_ == oldRows) return;  // the table could not grow
    // From the last stored row down, so that nothing is overwritten before it moved.
    MoveStoredRows(nrRows_ - 1, s, 1);
    std::vector<int32_t> saved(sortOrder_);
    for (int32_t r = 1; r <= nrRows_; ++r)
        sortOrder_[static_cast<size_t>(r)] = r;
    for (int32_t c = 0; c <= nrCols_; ++c)
        SetString(c, s, "");
    SetRowAttrib(s, 0);
    for (int32_t r = nrRows_; r > Row; --r)
        saved[static_cast<size_t>(r)] = saved[static_cast<size_t>(r - 1)];
    // Stored numbers from s on have moved up by one. Inserting at 1 into the order 2, 1, 3 gives s
    // = 2; the shift makes 2, 2, 1, 3 and this step 2, 3, 1, 4.
    for (int32_t r = 1; r <= nrRows_; ++r)
        if (r != Row && saved[static_cast<size_t>(r)] >= s) ++saved[static_cast<size_t>(r)];
    saved[static_cast<size_t>(Row)] = s;
    sortOrder_ = std::move(saved);
}

void TStringArray::RemoveRow(int32_t Row)
{
    if (Row < 1 || Row > nrRows_) return;
    // The table keeps at least one row, so the last one is emptied instead of removed.
    if (nrRows_ == 1) {
        for (int32_t c = 0; c <= nrCols_; ++c)
            SetString(c, 1, "");
        SetRowAttrib(1, 0);
        return;
    }
    const int32_t s = Stored(Row);
    if (s < nrRows_) MoveStoredRows(s + 1, nrRows_, -1);
    for (int32_t r = Row; r < nrRows_; ++r)
        sortOrder_[static_cast<size_t>(r)] = sortOrder_[static_cast<size_t>(r + 1)];
    // Entry s itself went with the shift, and the numbers above it close the gap: removing row 1
    // of 2, 3, 1 leaves 3, 1, which becomes 2, 1.
    for (int32_t r = 1; r < nrRows_; ++r)
        if (sortOrder_[static_cast<size_t>(r)] >= s) --sortOrder_[static_cast<size_t>(r)];
    // Resize has to find exactly one entry to drop; a leftover duplicate here could make its count
    // wrong and reset the order.
    sortOrder_[static_cast<size_t>(nrRows_)] = nrRows_;  // the row being cut
    SetNrRows(nrRows_ - 1);
}

void TStringArray::Clear()
{
    std::fill(cells_.begin(), cells_.end(), 0);
    for (size_t r = 0; r < sortOrder_.size(); ++r)
        sortOrder_[r] = static_cast<int32_t>(r);
    std::fill(rowAttr_.begin(), rowAttr_.end(), 0);
    std::fill(colAttr_.begin(), colAttr_.end(), 0);
    blocks_.resize(1);
    blockFill_.assign(1, 1);
    // Old indices could lie past the one block that is left, and StoreText would then index behind
    // the end of blocks_.
    roomFrom_.fill(0);
}

// An empty S goes through Clear and so resets attributes and sort order as well; other texts are
// stored once per cell, column 0 included.
void TStringArray::Fill(std::string_view S)
{
    if (S.empty()) {
        Clear();
        return;
    }
    for (int32_t c = 0; c <= nrCols_; ++c)
        for (int32_t r = 1; r <= nrRows_; ++r)
            SetString(c, r, S);
}

bool TStringArray::ColumnEmpty(int32_t Col) const
{
    for (int32_t r = 1; r <= nrRows_; ++r)
        if (!BlankOnly(GetString(Col, r))) return false;
    return true;
}

bool TStringArray::RowEmpty(int32_t Row) const
{
    // Starts at column 1, so text in column 0 does not make a row count as filled.
    for (int32_t c = 1; c <= nrCols_; ++c)
        if (!BlankOnly(GetString(c, Row))) return false;
    return true;
}

template <class Match>
bool TStringArray::FindFirst(std::string_view S, bool CaseSensitive, int32_t ColLo, int32_t ColHi, int32_t RowLo,
                             int32_t RowHi, int32_t& Col, int32_t& Row, Match&& Matches) const
{
    // The search runs column by column, each in shown row order, and leaves Col and Row untouched
    // on a miss.
    const std::string key = CaseSensitive ? std::string(S) : LowerCase(S);
    // A single -1 selects all columns, whereas rows need both: RowLo -1 with RowHi 5 is clamped to
    // rows 1 to 5.
    if (ColLo == -1 || ColHi == -1) {
        ColLo = 0;
        ColHi = nrCols_;
    } else {
        ClampRange(ColLo, ColHi, 0, nrCols_);
    }
    if (RowLo == -1 && RowHi == -1) {
        RowLo = 1;
        RowHi = nrRows_;
    } else {
        ClampRange(RowLo, RowHi, 1, nrRows_);
    }
    for (int32_t c = ColLo; c <= ColHi; ++c) {
        for (int32_t r = RowLo; r <= RowHi; ++r) {
            const std::string_view text = TextAt(Handle(c, Stored(r)));
            if (Matches(CaseSensitive ? std::string(text) : LowerCase(text), key)) {
                Col = c;
                Row = r;
                return true;
            }
        }
    }
    return false;
}

bool TStringArray::FindCell(std::string_view S, bool CaseSensitive, int32_t ColLo, int32_t ColHi, int32_t RowLo,
                            int32_t RowHi, int32_t& Col, int32_t& Row) const
{
    return FindFirst(
        S, CaseSensitive, ColLo, ColHi, RowLo, RowHi, Col, Row, [](const std::string& text, const std::string& key) {
            return text.find(key) != std::string::npos;
        });
}

bool TStringArray::FindCellExact(std::string_view S, bool CaseSensitive, int32_t ColLo, int32_t ColHi, int32_t RowLo,
                                 int32_t RowHi, int32_t& Col, int32_t& Row) const
{
    return FindFirst(
        S, CaseSensitive, ColLo, ColHi, RowLo, RowHi, Col, Row, [](const std::string& text, const std::string& key) {
            return text == key;
        });
}

// Binary search, so the column must be ordered as shown, in the stated direction and under the
// same comparison. Sort orders by lower-cased text, which suits CaseSensitive false. Among equal
// cells the hit need not be the first.
bool TStringArray::FindCellInSortedColumn(std::string_view S, bool CaseSensitive, int32_t Col, int32_t RowLo,
                                          int32_t RowHi, bool Ascending, int32_t& Row) const
{
    Col = std::clamp(Col, 0, nrCols_);
    if (RowLo == -1 && RowHi == -1) {
        RowLo = 1;
        RowHi = nrRows_;
    } else {
        ClampRange(RowLo, RowHi, 1, nrRows_);
    }
    const std::string key = CaseSensitive ? std::string(S) : LowerCase(S);
    auto cell = [&](int32_t r) {
        const std::string_view text = TextAt(Handle(Col, Stored(r)));
        return CaseSensitive ? std::string(text) : LowerCase(text);
    };
    int32_t low = RowLo, high = RowHi;
    bool found = false;
    Row = (low + high) / 2;
    while (!found && low != high) {
        // mid is always below high, so both branches shrink the range. Among a, c, e, g the key d
        // narrows rows 1 to 4 to rows 3 to 4 and then to row 3.
        const int32_t mid = (low + high) / 2;
        Row = mid;
        const std::string text = cell(mid);
        if (text == key)
            found = true;
        else if ((key < text) == Ascending)
            high = mid;
        else
            low = mid + 1;
    }
    // The one row left may not have been compared yet. Row is set even on a miss, to the place
    // where the search ended.
    if (!found) {
        Row = low;
        found = cell(low) == key;
    }
    return found;
}

// Comb sort on the sort order: rows a shrinking gap apart are compared and swapped. Equal keys may
// change their relative order. A column outside the table leaves the keys empty, so nothing moves.
void TStringArray::Sort(int32_t Col, bool Ascending)
{
    if (nrRows_ < 2) return;
    // The keys of the stored rows, lower-cased once; only the sort order moves.
    std::vector<std::string> keys(static_cast<size_t>(nrRows_) + 1);
    if (Col >= 0 && Col <= nrCols_)
        for (int32_t s = 1; s <= nrRows_; ++s)
            keys[static_cast<size_t>(s)] = LowerCase(TextAt(Handle(Col, s)));
    int32_t gap = nrRows_;
    bool swapped;
    do {
        // The divisor in extended precision fixes the sequence of gaps.
        gap = std::max<int32_t>(static_cast<int32_t>(static_cast<long double>(gap) / 1.3L), 1);
        swapped = false;
        for (int32_t i = 1; i + gap <= nrRows_; ++i) {
            int32_t& a = sortOrder_[static_cast<size_t>(i)];
            int32_t& b = sortOrder_[static_cast<size_t>(i + gap)];
            const int cmp = keys[static_cast<size_t>(a)].compare(keys[static_cast<size_t>(b)]);
            if (Ascending ? cmp > 0 : cmp < 0) {
                std::swap(a, b);
                swapped = true;
            }
        }
    } while (gap != 1 || swapped);
    Changed();
}

void TStringArray::UnSort()
{
    for (int32_t r = 1; r <= nrRows_; ++r)
        sortOrder_[static_cast<size_t>(r)] = r;
    Changed();
}

// Texts stay in their block and only the offset in a handle changes, so the survivors of a block
// fit into its replacement. Views from TextAt do not outlive this call.
void TStringArray::GarbageCollection()
{
    // Rows behind NrRows are out of use: their handles would dangle after compaction.
    for (int32_t s = nrRows_ + 1; s <= allocRows_; ++s)
        for (int32_t c = 0; c <= nrCols_; ++c)
            Handle(c, s) = 0;
    // One pass in the order columns (outer), stored rows (inner): each block receives its
    // own texts in that order, packed from offset 1.
    std::vector<std::unique_ptr<uint8_t[]>> fresh(blocks_.size());
    for (auto& block : fresh)
        block = std::make_unique<uint8_t[]>(kBlockSize);
    std::vector<int32_t> fill(blocks_.size(), 1);
    for (int32_t c = 0; c <= nrCols_; ++c) {
        for (int32_t s = 1; s <= nrRows_; ++s) {
            uint32_t& h = Handle(c, s);
            if (h == 0) continue;
            const size_t k = (h >> 16) - 1;
            const std::string_view text = TextAt(h);
            uint8_t* p = fresh[k].get() + fill[k] - 1;
            p[0] = static_cast<uint8_t>(text.size());
            std::memcpy(p + 1, text.data(), text.size());
            h = (static_cast<uint32_t>(k + 1) << 16) | static_cast<uint32_t>(fill[k]);
            fill[k] += static_cast<int32_t>(text.size()) + 1;
        }
    }
    blocks_ = std::move(fresh);
    blockFill_ = std::move(fill);
    roomFrom_.fill(0);
}

// ---- XML file --------------------------------------------------------------------------

void TStringArray::WriteToOpenXMLFile(TextFile& F, bool WriteHeader, std::string_view DataID)
{
    // Cells are numbered by shown row and the sort order is not written, so a table read back has
    // the sorted rows as its stored order. Empty cells and attributes are left out.
    WriteXMLPreamble(F, WriteHeader, "TStringArray");
    F.WriteLn(XMLRootTag("strarray", "1.0", XMLAttr("id", DataID)));
    F.WriteLn(XMLElement("numcols", std::to_string(nrCols_)));
    F.WriteLn(XMLElement("numrows", std::to_string(nrRows_)));
    for (int32_t r = 1; r <= nrRows_; ++r) {
        for (int32_t c = 0; c <= nrCols_; ++c) {
            const std::string_view text = TextAt(Handle(c, Stored(r)));
            if (!text.empty())
                F.WriteLn(
                    XMLElement("cell", text, XMLAttr("ix", std::to_string(c)) + XMLAttr("iy", std::to_string(r))));
        }
    }
    F.WriteLn("</strarray>");
}

void TStringArray::SaveAsXMLFile(const std::string& FileName, std::string_view DataID)
{
    TextFile f;
    f.Assign(FileName);
    f.Rewrite();
    WriteToOpenXMLFile(f, true, DataID);
    f.Close();
}

// Returns true only when the closing tag was reached; what was read before that stays in the table
// either way. Cells the file does not name keep their former text.
bool TStringArray::ReadFromOpenXMLFile(TextFile& F, std::string_view DataID)
{
    if (!FindXMLRoot(F, "strarray", DataID)) return false;
    // With the identity order, iy names the stored row directly.
    UnSort();
    bool ok = false;
    std::string attributes, content;
    for (bool reading = true; reading;) {
        const int32_t tag = ReadNextTagInTextFile(F, kStrArrayTags, attributes, content);
        switch (tag) {
        case tagNumCols:
        case tagNumRows: {
            int32_t pos = 1;
            const int32_t n = ScanDecimal(content, pos);
            // A count the table cannot take (a damaged file) ends the reading.
            if (n > 0 && !(tag == tagNumCols ? Resize(n, nrRows_) : Resize(nrCols_, n))) reading = false;
            break;
        }
        case tagCell:
            // A missing attribute gives -1, which SetString ignores as outside the table.
            SetString(AttributeNumber(attributes, "ix"), AttributeNumber(attributes, "iy"), content);
            break;
        case tagEnd:
            ok = true;
            reading = false;
            break;
        default:  // an unknown element is skipped; the end of the input ends the reading
            reading = !F.Eof();
            break;
        }
    }
    Changed();
    return ok;
}

bool TStringArray::LoadFromXMLFile(const std::string& FileName, std::string_view DataID)
{
    TextFile f;
    f.Assign(FileName);
    if (!f.TryReset()) return false;
    const bool ok = ReadFromOpenXMLFile(f, DataID);
    f.Close();
    return ok;
}

}  // namespace orv
