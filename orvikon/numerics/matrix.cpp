/*
 * Keeps doubles in one block, row after row, and resizes, fills and copies them with columns and
 * rows counted from 1. Source ranges are clamped to the existing cells and put in ascending order.
 * The constructor throws when it cannot get its block, whereas Resize returns false and leaves the
 * matrix usable. Operations that write many cells report them with Changed after the last write.
 */
#include "orvikon/numerics/matrix.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "orvikon/numerics/matrix_p.h"
#include "orvikon/numerics/vector.h"

namespace orv {

namespace {

int32_t ClampIndex(int32_t i, int32_t n) noexcept
{
    return i < 1 ? 1 : (i > n ? n : i);
}

// Clamps both ends to 1..n, then orders them: with n = 5, the pair 8, 2 becomes 2, 5.
void ClampPair(int32_t& First, int32_t& Last, int32_t n) noexcept
{
    First = ClampIndex(First, n);
    Last = ClampIndex(Last, n);
    if (First > Last) std::swap(First, Last);
}

}  // namespace

namespace detail {

// Returns the number of elements, not bytes, or -1 when a dimension is below 1 or the byte size
// does not fit in int64_t. Dimensions 3 and 4 give 12 for any ordinary element size.
int64_t CheckedElementCount(std::initializer_list<int32_t> Dims, size_t ElemSize) noexcept
{
    uint64_t count = 1;
    for (int32_t d : Dims) {
        if (d < 1) return -1;
        if (__builtin_mul_overflow(count, static_cast<uint64_t>(d), &count)) return -1;
    }
    uint64_t bytes = 0;
    if (__builtin_mul_overflow(count, static_cast<uint64_t>(ElemSize), &bytes) ||
        bytes > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
        return -1;
    return static_cast<int64_t>(count);
}

}  // namespace detail

TMatrix::TMatrix(int32_t Cols, int32_t Rows)
{
    // Tested before the allocation, so that bad dimensions and lack of memory raise different
    // messages.
    if (Cols < 1 || Rows < 1) throw EORVMatrixError("array dimensions zero or negative");
    data_ = detail::AllocZeroBlock<double>(detail::CheckedElementCount({Cols, Rows}, sizeof(double)));
    if (!data_) throw EORVMatrixError("not enough memory on heap");
    nrCols_ = Cols;
    nrRows_ = Rows;
}

TMatrix::~TMatrix() = default;

void TMatrix::SetFPrecis(int32_t Index, int32_t Value) noexcept
{
    // An Index above 1 selects the second entry, any other the first.
    fPrecis_[Index > 1 ? 1 : 0] = std::clamp(Value, -1, 25);
}

bool TMatrix::Resize(int32_t NewCols, int32_t NewRows)
{
    // An unchanged size returns without calling Changed.
    if (NewCols == nrCols_ && NewRows == nrRows_) return true;
    if (NewCols < 1 || NewRows < 1) return false;
    // The new block is made before the old one is given up, so a failure keeps both the
    // dimensions and the values.
    auto block = detail::AllocZeroBlock<double>(detail::CheckedElementCount({NewCols, NewRows}, sizeof(double)));
    const bool ok = block != nullptr;
    if (ok) {
        const auto cols = static_cast<size_t>(std::min(nrCols_, NewCols));
        const int32_t rows = std::min(nrRows_, NewRows);
        // Copies row by row because row starts move with the column count: going from 3 to 5
        // columns, the second row moves from element 3 to element 5.
        for (int32_t r = 0; r < rows; ++r)
            std::memcpy(&block[static_cast<size_t>(r) * static_cast<size_t>(NewCols)],
                        &data_[static_cast<size_t>(r) * static_cast<size_t>(nrCols_)],
                        cols * sizeof(double));
        data_ = std::move(block);
        nrCols_ = NewCols;
        nrRows_ = NewRows;
    }
    // Also reached when the allocation failed, but not when the new dimensions were refused.
    Changed();
    return ok;
}

void TMatrix::Fill(double X)
{
    std::fill_n(data_.get(), static_cast<size_t>(nrCols_) * static_cast<size_t>(nrRows_), X);
    Changed();
}

void TMatrix::Clone(const TMatrix* Source)
{
    if (Source == nullptr) return;
    (void)Resize(Source->nrCols_, Source->nrRows_);  // when memory runs out, what fits is copied
    for (int32_t c = 1; c <= Source->nrCols_; ++c)
        for (int32_t r = 1; r <= Source->nrRows_; ++r)
            SetVal(c, r, Source->GetVal(c, r));
    Changed();
}

void TMatrix::ClampBlock(int32_t& FirstCol, int32_t& FirstRow, int32_t& LastCol, int32_t& LastRow) const noexcept
{
    ClampPair(FirstCol, LastCol, nrCols_);
    ClampPair(FirstRow, LastRow, nrRows_);
}

void TMatrix::CopyFrom(const TMatrix* Source, int32_t SrcFirstCol, int32_t SrcFirstRow, int32_t SrcLastCol,
                       int32_t SrcLastRow, int32_t DestCol, int32_t DestRow)
{
    if (Source == nullptr) return;
    Source->ClampBlock(SrcFirstCol, SrcFirstRow, SrcLastCol, SrcLastRow);
    const int32_t width = SrcLastCol - SrcFirstCol + 1;
    // A copy within the matrix reads the block as it was before the first write.
    std::vector<double> snapshot;
    if (Source == this) {
        snapshot.reserve(static_cast<size_t>(width) * static_cast<size_t>(SrcLastRow - SrcFirstRow + 1));
        for (int32_t r = SrcFirstRow; r <= SrcLastRow; ++r)
            for (int32_t c = SrcFirstCol; c <= SrcLastCol; ++c)
                snapshot.push_back(GetVal(c, r));
    }
    auto source = [&](int32_t c, int32_t r) {
        // The clamped block has at least one cell, so an empty snapshot means that the source is
        // another matrix.
        if (snapshot.empty()) return Source->GetVal(c, r);
        return snapshot[static_cast<size_t>(r - SrcFirstRow) * static_cast<size_t>(width) +
                        static_cast<size_t>(c - SrcFirstCol)];
    };
    for (int32_t r = SrcFirstRow; r <= SrcLastRow; ++r) {
        // Computed in 64 bits, since a large DestRow could overflow int32_t. Cells that land
        // outside the matrix are skipped, not moved to the edge.
        const int64_t tr = int64_t{r} - SrcFirstRow + DestRow;
        if (tr < 1 || tr > nrRows_) continue;
        for (int32_t c = SrcFirstCol; c <= SrcLastCol; ++c) {
            const int64_t tc = int64_t{c} - SrcFirstCol + DestCol;
            if (tc >= 1 && tc <= nrCols_) SetVal(static_cast<int32_t>(tc), static_cast<int32_t>(tr), source(c, r));
        }
    }
    Changed();
}

void TMatrix::CopyFromVec(const TVector* Vec, int32_t FirstIx, int32_t LastIx, int32_t DestCol, int32_t DestRow)
{
    if (Vec == nullptr) return;
    ClampPair(FirstIx, LastIx, Vec->NrElem());
    for (int32_t k = FirstIx; k <= LastIx; ++k) {
        // FirstIx goes to DestRow and later elements go below it; those outside the rows are
        // dropped.
        const int64_t tr = int64_t{k} - FirstIx + DestRow;
        if (tr >= 1 && tr <= nrRows_) SetVal(DestCol, static_cast<int32_t>(tr), Vec->GetVal(k));
    }
    Changed();
}

void TMatrix::CopyRowToVec(TVector* Vec, int32_t Row, int32_t FirstCol, int32_t LastCol) const
{
    if (Vec == nullptr) return;
    ClampPair(FirstCol, LastCol, nrCols_);
    // A row out of range is replaced by the nearest existing one.
    Row = ClampIndex(Row, nrRows_);
    detail::CopyLineToVec(*Vec, FirstCol, LastCol, [&](int32_t c) { return GetVal(c, Row); });
}

void TMatrix::CopyColToVec(TVector* Vec, int32_t Col, int32_t FirstRow, int32_t LastRow) const
{
    if (Vec == nullptr) return;
    ClampPair(FirstRow, LastRow, nrRows_);
    Col = ClampIndex(Col, nrCols_);
    detail::CopyLineToVec(*Vec, FirstRow, LastRow, [&](int32_t r) { return GetVal(Col, r); });
}

void TMatrix::SortExchange(uint8_t ExchgWhat, int32_t index1, int32_t index2, int32_t first, int32_t last)
{
    // Only notifies the handler; no elements are exchanged here.
    if (OnSortExchange) OnSortExchange(this, ExchgWhat, index1, index2, first, last);
}

}  // namespace orv
