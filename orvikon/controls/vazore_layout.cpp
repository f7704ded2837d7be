// The table editor's shape: dimensions, names and attributes, the attribute column and
// row, number widths and decimal places, column widths and the menu masks.
#include "orvikon/controls/vazore.h"

#include <algorithm>
#include <climits>
#include <limits>
#include <new>

#include "orvikon/foundation/math1.h"
#include "orvikon/foundation/stringl.h"
#include "orvikon/framework/guards.h"
#include "orvikon/rtl/stringlist.h"

namespace orv {

namespace {

// Keeps the table's dimensions and per-row and per-column arrays in step with the grid underneath.
// Data columns and rows count from 1. In the grid they sit behind a names column and row and, when
// shown, an attribute column and row, so grid column = data column + rowAttCols_. Reshape is the
// one place that changes the dimensions. The setters store their value, then repaint or send a
// change notice, and an index outside the table is ignored or reads as empty.
constexpr const char* kNoMemory = "VAZORE: not enough memory on heap";

// Names shorter than the limit, the empty one included, pass unchanged.
std::string CutName(const std::string& Name)
{
    return Name.substr(0, TCustomVAzoRe::kMaxNameLength);
}

// The form names are compared in: cut, trimmed, ASCII letters upper-cased.
std::string LookupKey(const std::string& Name)
{
    return UpperCase(StripLTBlanks(CutName(Name)));
}

// Searches from the front and returns a 1-based position, or 0 when nothing matches. With
// duplicate names the first one wins.
int32_t FindName(const std::vector<std::string>& Names, const std::string& Name)
{
    const std::string key = LookupKey(Name);
    for (size_t i = 0; i < Names.size(); ++i)
        if (LookupKey(Names[i]) == key) return static_cast<int32_t>(i) + 1;
    return 0;
}

}  // namespace

// Dimensions whose grid counts and cell count fit a 32-bit integer.
bool TCustomVAzoRe::AcceptableDimensions(int32_t NCols, int32_t NRows)
{
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    // The -2 leaves room for the names column and the attribute column in the grid's own count.
    // The product is taken in 64 bits: 50000 by 50000 is 2500000000, which is refused although
    // each side alone would fit.
    return NCols >= 1 && NRows >= 1 && NCols <= kMax - 2 && NRows <= kMax - 2 &&
           static_cast<int64_t>(NCols) * NRows <= kMax;
}

void TCustomVAzoRe::SetNrOfColumns(int32_t Value)
{
    Redimension(Value, nrRows_);
}

void TCustomVAzoRe::SetNrOfRows(int32_t Value)
{
    Redimension(nrCols_, Value);
}

void TCustomVAzoRe::Redimension(int32_t NCols, int32_t NRows)
{
    Reshape(NCols, NRows, true);
}

// Works in three stages: build the new arrays aside, resize the matrix and the grid, then take the
// arrays over. The upper left part common to both sizes keeps its contents. With ResizeMatrix
// false the matrix is left alone.
void TCustomVAzoRe::Reshape(int32_t NCols, int32_t NRows, bool ResizeMatrix)
{
    // Everything that can fail comes first, so that a refusal leaves the table as it was.
    if (!AcceptableDimensions(NCols, NRows)) RaiseVAzoreError(kNoMemory);
    const int32_t oldCols = nrCols_, oldRows = nrRows_;
    // Going from 5 columns to 3 keeps 3. Going from 3 to 5 also keeps 3, and columns 4 and 5 get
    // defaults.
    const int32_t keptCols = std::min(oldCols, NCols), keptRows = std::min(oldRows, NRows);
    std::vector<uint8_t> states, rowAttribs, colAttribs;
    std::vector<std::string> colNames, rowNames;
    std::vector<int8_t> decPlaces;
    try {
        // The states are row by row with the new column count: copy cell by cell.
        states.assign(static_cast<size_t>(NCols) * static_cast<size_t>(NRows), 0);
        for (int32_t r = 1; r <= keptRows; ++r)
            for (int32_t c = 1; c <= keptCols; ++c)
                states[static_cast<size_t>(r - 1) * static_cast<size_t>(NCols) + static_cast<size_t>(c - 1)] =
                    cellStates_[StateIndex(c, r)];
        colNames.assign(colNames_.begin(), colNames_.begin() + keptCols);
        // New columns are named by their number, so growing from 3 to 5 adds "C-4" and "C-5".
        for (int32_t c = keptCols + 1; c <= NCols; ++c)
            colNames.push_back("C-" + strff(c, 1, 0));
        rowNames.assign(rowNames_.begin(), rowNames_.begin() + keptRows);
        for (int32_t r = keptRows + 1; r <= NRows; ++r)
            rowNames.push_back("R-" + strff(r, 1, 0));
        rowAttribs.assign(static_cast<size_t>(NRows), 0);
        std::copy_n(rowAttribs_.begin(), keptRows, rowAttribs.begin());
        colAttribs.assign(static_cast<size_t>(NCols), 0);
        std::copy_n(colAttribs_.begin(), keptCols, colAttribs.begin());
        // New columns take the decimal places of the last old column. This needs a table that
        // already has a column, which the lower limit of 1 in AcceptableDimensions keeps true
        // after each reshape.
        decPlaces.assign(static_cast<size_t>(NCols), decPlaces_.back());
        std::copy_n(decPlaces_.begin(), keptCols, decPlaces.begin());
    } catch (const std::bad_alloc&) {
        RaiseVAzoreError(kNoMemory);
    }
    bool matrixChanged = false;
    if (ResizeMatrix) {
        // Compared before the resize, because afterwards the sizes agree and the change could no
        // longer be seen.
        matrixChanged = data_->NrCols() != NCols || data_->NrRows() != NRows;
        // Resized unhooked: its change runs below, once the arrays have the new size.
        TValueRollback<TNotifyEvent> unhooked(data_->OnChange, TNotifyEvent{});
        // The members still hold the old shape here, so raising the error leaves sizes and arrays
        // matching.
        if (!data_->Resize(NCols, NRows)) RaiseVAzoreError(kNoMemory);
    }

    // Read before the counts change, while the last column and row are still the old ones. New
    // columns and rows copy their size.
    const int32_t lastColWidth = ColWidths(ColCount() - 1);
    const int32_t lastRowHeight = RowHeights(RowCount() - 1);
    // One more for the names column: 10 data columns with the attribute column shown make 12 grid
    // columns.
    SetColCount(rowAttCols_ + NCols + 1);
    for (int32_t c = oldCols + 1; c <= NCols; ++c)
        TCustomGrid::SetColWidths(rowAttCols_ + c, lastColWidth);
    SetRowCount(colAttRows_ + NRows + 1);
    for (int32_t r = oldRows + 1; r <= NRows; ++r)
        SetRowHeights(colAttRows_ + r, lastRowHeight);
    // From here to the last move the sizes and arrays are exchanged together. Code that checks an
    // index against nrCols_ or nrRows_ relies on the arrays having exactly that length.
    nrCols_ = NCols;
    nrRows_ = NRows;
    cellStates_ = std::move(states);
    colNames_ = std::move(colNames);
    rowNames_ = std::move(rowNames);
    rowAttribs_ = std::move(rowAttribs);
    colAttribs_ = std::move(colAttribs);
    decPlaces_ = std::move(decPlaces);

    // Stands in for the notice held back during the resize, and is skipped when the matrix already
    // had this size.
    if (matrixChanged) DataHasChanged();
    ChangedSetup();
}

// ---- Names and attributes ---------------------------------------------------------------

std::string TCustomVAzoRe::GetColName(int32_t ACol) const
{
    return ACol >= 1 && ACol <= nrCols_ ? colNames_[ACol - 1] : std::string();
}

std::string TCustomVAzoRe::GetRowName(int32_t ARow) const
{
    return ARow >= 1 && ARow <= nrRows_ ? rowNames_[ARow - 1] : std::string();
}

// The name is cut before it is stored, and LookupKey cuts the searched name the same way, so an
// overlong name is still found.
void TCustomVAzoRe::SetColName(int32_t ACol, const std::string& Name)
{
    if (ACol < 1 || ACol > nrCols_) return;
    colNames_[ACol - 1] = CutName(Name);
    Changed();
    RepaintNow();
}

void TCustomVAzoRe::SetRowName(int32_t ARow, const std::string& Name)
{
    if (ARow < 1 || ARow > nrRows_) return;
    rowNames_[ARow - 1] = CutName(Name);
    Changed();
    RepaintNow();
}

uint8_t TCustomVAzoRe::GetColAttrib(int32_t ACol) const
{
    return ACol >= 1 && ACol <= nrCols_ ? colAttribs_[ACol - 1] : 0;
}

uint8_t TCustomVAzoRe::GetRowAttrib(int32_t ARow) const
{
    return ARow >= 1 && ARow <= nrRows_ ? rowAttribs_[ARow - 1] : 0;
}

void TCustomVAzoRe::SetColAttrib(int32_t ACol, uint8_t Value)
{
    if (ACol < 1 || ACol > nrCols_) return;
    colAttribs_[ACol - 1] = Value;
    RepaintNow();
    Changed();
}

void TCustomVAzoRe::SetRowAttrib(int32_t ARow, uint8_t Value)
{
    if (ARow < 1 || ARow > nrRows_) return;
    rowAttribs_[ARow - 1] = Value;
    RepaintNow();
    Changed();
}

// The result can be passed on to the getters as it is: 0 for "not found" lies outside the table
// and reads as empty.
int32_t TCustomVAzoRe::FindColIndex(const std::string& Name) const
{
    return FindName(colNames_, Name);
}

int32_t TCustomVAzoRe::FindRowIndex(const std::string& Name) const
{
    return FindName(rowNames_, Name);
}

// ---- Attribute column and row -----------------------------------------------------------

void TCustomVAzoRe::SetAttribRowVisible(bool Value)
{
    // This switches grid column 1, which holds the row attributes. Without this test a second call
    // with the same value would shift the widths once more.
    if (Value == AttribRowVisible()) return;
    if (Value) {
        // The grid grows before the fixed count rises, so even a table with one data column keeps
        // a column that is not fixed.
        SetColCount(nrCols_ + 2);
        SetFixedCols(2);
        rowAttCols_ = 1;
        // Every data column moves one to the right with its width.
        for (int32_t g = ColCount() - 1; g >= 2; --g)
            TCustomGrid::SetColWidths(g, ColWidths(g - 1));
        // Column 1 gets its remembered width back, as the shift above left it with that of the
        // first data column.
        TCustomGrid::SetColWidths(1, attribColWidth_);
    } else {
        SetFixedCols(1);
        rowAttCols_ = 0;
        // Widths move left from the low end, so each is read before it is overwritten. With 3 data
        // columns g runs from 1 to 3 and reads columns 2 to 4. The surplus last column is dropped
        // only afterwards, since its width is still needed.
        for (int32_t g = 1; g <= ColCount() - 2; ++g)
            TCustomGrid::SetColWidths(g, ColWidths(g + 1));
        SetColCount(nrCols_ + 1);
    }
    ChangedSetup();
}

void TCustomVAzoRe::SetAttribColVisible(bool Value)
{
    if (Value == AttribColVisible()) return;
    if (Value) {
        SetRowCount(nrRows_ + 2);
        SetFixedRows(2);
        colAttRows_ = 1;
        // Unlike the column version, the loop runs down to 1, so the new attribute row takes the
        // height of the names row above it.
        for (int32_t g = RowCount() - 1; g >= 1; --g)
            SetRowHeights(g, RowHeights(g - 1));
    } else {
        SetFixedRows(1);
        colAttRows_ = 0;
        for (int32_t g = 1; g <= RowCount() - 2; ++g)
            SetRowHeights(g, RowHeights(g + 1));
        SetRowCount(nrRows_ + 1);
    }
    ChangedSetup();
}

// ---- Number text ------------------------------------------------------------------------

void TCustomVAzoRe::SetNumWidth(int32_t Value)
{
    // A width outside 1..20 leaves the old one in place, but the setup notice below is still sent.
    if (Value >= 1 && Value <= 20) {
        numWidth_ = Value;
        RepaintNow();
    }
    ChangedSetup();
}

int8_t TCustomVAzoRe::GetDecPlaces(int32_t ACol) const
{
    return ACol >= 1 && ACol <= nrCols_ ? decPlaces_[ACol - 1] : 0;
}

void TCustomVAzoRe::SetDecPlaces(int32_t ACol, int32_t Value)
{
    if (ACol < 1 || ACol > nrCols_) return;
    // Clamped before the cast to 8 bits: 300 becomes 8 instead of wrapping to 44, and -5 becomes
    // -1.
    decPlaces_[ACol - 1] = static_cast<int8_t>(std::clamp(Value, -1, 8));
    RepaintNow();
    ChangedSetup();
}

// ---- Column widths ----------------------------------------------------------------------

int32_t TCustomVAzoRe::GetColWidths(int32_t ACol) const
{
    // Negative numbers mean the attribute column, 0 the names column and 1 upwards the data
    // columns. With the attribute column shown, data column 3 is grid column 4.
    if (ACol < 0) return AttribRowVisible() ? ColWidths(1) : 0;
    if (ACol == 0) return ColWidths(0);
    if (ACol > nrCols_) return 0;
    return ColWidths(ACol + rowAttCols_);
}

void TCustomVAzoRe::SetColWidths(int32_t ACol, int32_t Value)
{
    if (ACol < 0) {
        if (AttribRowVisible()) {
            TCustomGrid::SetColWidths(1, Value);
            // Remembered so that hiding and showing the attribute column brings the same width
            // back.
            attribColWidth_ = Value;
        }
    } else if (ACol == 0) {
        TCustomGrid::SetColWidths(0, Value);
    } else if (ACol <= nrCols_) {
        TCustomGrid::SetColWidths(ACol + rowAttCols_, Value);
    }
    ChangedSetup();
}

void TCustomVAzoRe::SetDefaultColWidth(int32_t Value)
{
    TCustomGrid::SetDefaultColWidth(Value);
    // The names column and the attribute column keep their own widths whatever the default is.
    TCustomGrid::SetColWidths(0, kNamesColWidth);
    if (AttribRowVisible()) TCustomGrid::SetColWidths(1, attribColWidth_);
    ChangedSetup();
}

void TCustomVAzoRe::AutoColWidth(int32_t ACol, bool IncludeName, int32_t Margin)
{
    TCanvas& c = Canvas();
    // The text is measured in the table's own font, so the canvas must carry it before the first
    // TextWidth.
    c.SetFont(*Font());
    int32_t w = 0;
    if (ACol == -1) {
        // 255 is the largest attribute a byte can hold, so no row needs to be looked at.
        w = c.TextWidth(IncludeName ? "Attrib" : "255");
    } else if (ACol == 0) {
        // Leaves room for the column:row text of the corner cell, even when the row names are
        // short.
        w = c.TextWidth("999:9999");
        for (const std::string& name : rowNames_)
            w = std::max(w, c.TextWidth(name));
    } else if (ACol >= 1 && ACol <= nrCols_) {
        if (IncludeName) w = c.TextWidth(colNames_[ACol - 1]);
        w = std::max(w, c.TextWidth(strff(colAttribs_[ACol - 1], 1, 0)));
        const int32_t places = decPlaces_[ACol - 1];
        // Uses the same formatting as CellText, but hidden cells count with their number too. The
        // cost grows with the number of rows.
        for (int32_t r = 1; r <= nrRows_; ++r)
            w = std::max(w, c.TextWidth(FormatData(data_->GetVal(ACol, r), numWidth_, places)));
    }
    // Any margin: the sum is taken in 64 bits and held to 4..2^31-1.
    SetColWidths(ACol, static_cast<int32_t>(std::clamp<int64_t>(int64_t{w} + 8 + Margin, 4, INT32_MAX)));
    // MouseDown redraws the headers of this cell at the next left click, so it has to name the
    // cell now selected.
    highCol_ = Selection().Left;
    highRow_ = Selection().Top;
}

// ---- Menu masks -------------------------------------------------------------------------

void TCustomVAzoRe::EnableItems(TPopupMenu& Menu, int32_t Mask)
{
    TMenuItem& items = Menu.Items();
    // Bit i switches item i: a mask of 5 enables items 0 and 2 and disables the others. Items from
    // index 31 on keep their state.
    for (int i = 0; i < items.Count() && i < 31; ++i)
        items.Items(i)->SetEnabled(((Mask >> i) & 1) != 0);
}

void TCustomVAzoRe::SetPopupDMask(int32_t Value)
{
    // The mask is stored as well as applied. BuildMenus must have run before this, as the menu is
    // used without a test.
    popupDMask_ = Value;
    EnableItems(*popupDTAction_, Value);
    ChangedSetup();
}

void TCustomVAzoRe::SetPopupHMask(int32_t Value)
{
    popupHMask_ = Value;
    EnableItems(*popupHTAction_, Value);
    ChangedSetup();
}

}  // namespace orv
