// The table editor's cell states: marks A and B, hidden and "NAN" cells, and the sorts that
// carry them (and on request the names) along with the values.
#include "orvikon/controls/vazore.h"

#include <algorithm>
#include <utility>

namespace orv {

// Keeps one byte of mark and hidden bits for each data cell and moves it along when the matrix is
// sorted. Reading outside the table gives 0, and writing there changes nothing. A sort runs in the
// matrix, which reports its swaps to ExchangeDuringSort so that states, and names if asked for,
// follow the values.
uint8_t TCustomVAzoRe::GetCellState(int32_t ACol, int32_t ARow) const
{
    return InTable(ACol, ARow) ? cellStates_[StateIndex(ACol, ARow)] : 0;
}

void TCustomVAzoRe::SetCellState(int32_t ACol, int32_t ARow, uint8_t State)
{
    // A cell outside the table is skipped, but the repaint and the notice still follow.
    if (InTable(ACol, ARow)) cellStates_[StateIndex(ACol, ARow)] = State;
    RepaintNow();
    ChangedSetup();
}

void TCustomVAzoRe::SetMark(int32_t ACol, int32_t ARow, uint8_t Bit, bool Value)
{
    if (InTable(ACol, ARow)) {
        uint8_t& s = cellStates_[StateIndex(ACol, ARow)];
        // Touches the given bit only, so marks A and B can be set independently and hidden bits
        // survive.
        s = Value ? static_cast<uint8_t>(s | Bit) : static_cast<uint8_t>(s & ~Bit);
    }
    RepaintNow();
    ChangedSetup();
}

void TCustomVAzoRe::SetElemMarkedA(int32_t ACol, int32_t ARow, bool Value)
{
    SetMark(ACol, ARow, kCellMarkA, Value);
}

void TCustomVAzoRe::SetElemMarkedB(int32_t ACol, int32_t ARow, bool Value)
{
    SetMark(ACol, ARow, kCellMarkB, Value);
}

bool TCustomVAzoRe::IfRowMarked(int32_t ARow) const
{
    if (ARow < 1 || ARow > nrRows_) return false;
    uint8_t any = 0;
    for (int32_t c = 1; c <= nrCols_; ++c)
        any |= cellStates_[StateIndex(c, ARow)];
    // All states of the row are joined by OR, so one comparison covers both marks. It relies on
    // the mark bits being higher than any other state bit, and a new bit above them would count as
    // a mark.
    return any >= kCellMarkA;
}

bool TCustomVAzoRe::IfColumnMarked(int32_t ACol) const
{
    if (ACol < 1 || ACol > nrCols_) return false;
    uint8_t any = 0;
    for (int32_t r = 1; r <= nrRows_; ++r)
        any |= cellStates_[StateIndex(ACol, r)];
    return any >= kCellMarkA;
}

// Adds bits to every cell without clearing others, so marking all with A keeps existing B marks.
void TCustomVAzoRe::OrAllStates(uint8_t Bits)
{
    for (uint8_t& s : cellStates_)
        s |= Bits;
    ChangedSetup();
}

void TCustomVAzoRe::MarkAllElemsA()
{
    OrAllStates(kCellMarkA);
}

void TCustomVAzoRe::MarkAllElemsB()
{
    OrAllStates(kCellMarkB);
}

void TCustomVAzoRe::UnMarkAllElems()
{
    // Keeps the hidden and "NAN" bits and drops everything else.
    for (uint8_t& s : cellStates_)
        s &= kCellHiddenMask;
    ChangedSetup();
}

void TCustomVAzoRe::SortRows(int32_t KeyCol, bool Ascending, int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow,
                             bool ExchgNames)
{
    // Set before the sort starts, because ExchangeDuringSort reads it for each swap while the sort
    // runs.
    exchgNames_ = ExchgNames;
    data_->SortRows(KeyCol, Ascending, LoCol, LoRow, HiCol, HiRow);
}

void TCustomVAzoRe::SortCols(int32_t KeyRow, bool Ascending, int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow,
                             bool ExchgNames)
{
    exchgNames_ = ExchgNames;
    data_->SortCols(KeyRow, Ascending, LoCol, LoRow, HiCol, HiRow);
}

void TCustomVAzoRe::ExchangeDuringSort(TObject* Sender, uint8_t ExchgWhat, int32_t index1, int32_t index2,
                                       int32_t first, int32_t last)
{
    (void)Sender;
    // 1 means two columns change places, and other values mean two rows. The indices name the
    // swapped pair, while first and last bound the cells exchanged along them.
    if (ExchgWhat == 1) {
        if (index1 < 1 || index1 > nrCols_ || index2 < 1 || index2 > nrCols_) return;
        // Decimal places travel with names and attributes, so a moved column keeps its number
        // format. Rows have no such setting.
        if (exchgNames_) {
            std::swap(decPlaces_[index1 - 1], decPlaces_[index2 - 1]);
            std::swap(colAttribs_[index1 - 1], colAttribs_[index2 - 1]);
            std::swap(colNames_[index1 - 1], colNames_[index2 - 1]);
        }
        // Only the cells within the reported range move: for first 2 and last 5 the states in rows
        // 2 to 5 are swapped and the rest stay. The range is held to the table, and an empty one
        // swaps nothing.
        for (int32_t r = std::max(first, 1); r <= std::min(last, nrRows_); ++r)
            std::swap(cellStates_[StateIndex(index1, r)], cellStates_[StateIndex(index2, r)]);
        return;
    }
    if (index1 < 1 || index1 > nrRows_ || index2 < 1 || index2 > nrRows_) return;
    if (exchgNames_) {
        std::swap(rowAttribs_[index1 - 1], rowAttribs_[index2 - 1]);
        std::swap(rowNames_[index1 - 1], rowNames_[index2 - 1]);
    }
    for (int32_t c = std::max(first, 1); c <= std::min(last, nrCols_); ++c)
        std::swap(cellStates_[StateIndex(c, index1)], cellStates_[StateIndex(c, index2)]);
}

}  // namespace orv
