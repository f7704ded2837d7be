// TIntMatrix: dense and sparse storage, conversions, access, copies, statistics and
// elementwise arithmetic.
#include "orvikon/numerics/matrix.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

#include "orvikon/numerics/matrix_p.h"
#include "orvikon/numerics/vector.h"

namespace orv {

namespace {

// Start values for the bounds of a sparse matrix without triples. The lows start at the largest
// int32 so that the first stored position replaces them through std::min. The highs start at 1,
// the smallest legal position, so an empty store still describes a 1 x 1 matrix. Storing (5, 3)
// first gives columns 5..5 and rows 3..3.
constexpr int32_t kEmptyLow = 2147483647;
constexpr int32_t kEmptyHigh = 1;

// Adds modulo 2^32. Signed overflow is undefined in C++, so the sum is formed in uint32_t and
// converted back: 2147483647 + 1 gives -2147483648.
int32_t WrapAdd(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

int32_t WrapSub(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// Keeps the low 32 bits of the product, which are the same for signed and unsigned factors: -3 * 5
// gives -15, and 65536 * 65536 gives 0.
int32_t WrapMul(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

// Defines the order of the triple store: by column first, then by row within a column. LowerBound
// searches by this order and Transpose restores it, so both depend on the same rule.
bool Before(const TIntMatrix::TSparseElem& e, int32_t Col, int32_t Row) noexcept
{
    return e.Col < Col || (e.Col == Col && e.Row < Row);
}

void OrderPair(int32_t& Lo, int32_t& Hi) noexcept
{
    if (Lo > Hi) std::swap(Lo, Hi);
}

}  // namespace

TIntMatrix::TIntMatrix(int32_t Cols, int32_t Rows)
{
    // The sizes are set after the allocation has succeeded, so nrCols_ and nrRows_ describe a
    // block that exists.
    if (Cols < 1 || Rows < 1) throw EORVMatrixError("array dimensions zero or negative");
    dense_ = detail::AllocZeroBlock<int32_t>(detail::CheckedElementCount({Cols, Rows}, sizeof(int32_t)));
    if (!dense_) throw EORVMatrixError("not enough memory on heap");
    nrCols_ = Cols;
    nrRows_ = Rows;
}

TIntMatrix::TIntMatrix(int32_t AllocBy)
{
    isSparse_ = true;
    ClearSparse(AllocBy);
}

TIntMatrix::~TIntMatrix() = default;

// Replaces the store by an empty one with room for AllocBy triples and resets the bounds. The new
// vector is reserved before it is moved in, so a failed allocation leaves the old triples in
// place. nrCols_ and nrRows_ are not touched here.
void TIntMatrix::ClearSparse(int32_t AllocBy)
{
    // A step below 1 would keep Reserve from gaining room, so it is raised to 1.
    allocBy_ = std::max(AllocBy, 1);
    std::vector<TSparseElem> store;
    try {
        store.reserve(static_cast<size_t>(allocBy_));
    } catch (const std::exception&) {
        throw EORVMatrixError("not enough memory on heap");
    }
    sparse_ = std::move(store);
    capacity_ = allocBy_;
    minCol_ = minRow_ = kEmptyLow;
    maxCol_ = maxRow_ = kEmptyHigh;
}

// Makes room for Count triples by adding one step of allocBy_. A single step is enough because the
// callers ask for one triple more than they hold. With capacity_ 10 and allocBy_ 10, a request for
// 11 raises the capacity to 20.
void TIntMatrix::Reserve(size_t Count)
{
    if (Count <= static_cast<size_t>(capacity_)) return;
    // Added in 64 bits, since capacity_ plus the step can exceed the int32 range before the check
    // below sees it.
    const int64_t grown = int64_t{capacity_} + allocBy_;
    if (grown > std::numeric_limits<int32_t>::max()) throw EORVMatrixError("not enough memory on heap");
    try {
        sparse_.reserve(static_cast<size_t>(grown));  // keeps the store when it throws
    } catch (const std::exception&) {
        throw EORVMatrixError("not enough memory on heap");
    }
    capacity_ = static_cast<int32_t>(grown);
}

// Ix counts from 1 in store order. An index outside the store yields {0, 0, 0}, which cannot be
// mistaken for a stored triple because positions start at 1.
TIntMatrix::TSparseElem TIntMatrix::SparseElem(int32_t Ix) const noexcept
{
    if (Ix < 1 || Ix > NrSparseElem()) return {0, 0, 0};
    return sparse_[static_cast<size_t>(Ix - 1)];
}

// Binary search for the first triple that does not come before (Col, Row). The result is either
// the place of that position or the place where it has to be inserted, and equals the store size
// when all triples come before it. With (1,1), (2,3), (4,1) stored, a search for (2,5) returns 2,
// the place of (4,1).
size_t TIntMatrix::LowerBound(int32_t Col, int32_t Row) const noexcept
{
    size_t low = 0, high = sparse_.size();
    while (low < high) {
        const size_t mid = (low + high) / 2;
        if (Before(sparse_[mid], Col, Row))
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

// Builds the dense block completely before changing any member. The size comes from the upper
// bounds, not from nrCols_ and nrRows_, so zero columns and rows beyond the last stored triple
// vanish: a 5 x 5 matrix whose last nonzero element is at column 2, row 3 comes back from the
// sparse form with 2 columns and 3 rows.
void TIntMatrix::SparseToArray()
{
    if (!isSparse_) return;
    // No triples: the empty bounds give a 1 x 1 matrix.
    const int32_t cols = sparse_.empty() ? 1 : maxCol_;
    const int32_t rows = sparse_.empty() ? 1 : maxRow_;
    auto block = detail::AllocZeroBlock<int32_t>(detail::CheckedElementCount({cols, rows}, sizeof(int32_t)));
    if (!block) throw EORVMatrixError("not enough memory on heap");  // the matrix stays sparse
    // The block is stored row by row, so the offset is (Row - 1) * cols + (Col - 1). With 3
    // columns, the triple at column 2, row 3 goes to 2 * 3 + 1 = 7. Elements without a triple keep
    // the zero from the allocation.
    for (const TSparseElem& e : sparse_)
        block[static_cast<size_t>(e.Row - 1) * static_cast<size_t>(cols) + static_cast<size_t>(e.Col - 1)] = e.Value;
    dense_ = std::move(block);
    nrCols_ = cols;
    nrRows_ = rows;
    isSparse_ = false;
    sparse_ = {};
    capacity_ = 0;
}

void TIntMatrix::ArrayToSparse(int32_t AllocBy)
{
    if (isSparse_) return;
    // Called before isSparse_ is set: if the first reservation throws, the matrix is still marked
    // dense and its block is intact.
    ClearSparse(AllocBy);
    isSparse_ = true;
    try {
        // Columns must be the outer loop. This visits the elements in the order of Before, so
        // push_back keeps the store sorted without a search or a sort.
        for (int32_t c = 1; c <= nrCols_; ++c)
            for (int32_t r = 1; r <= nrRows_; ++r) {
                const int32_t v = dense_[Index(c, r)];
                if (v == 0) continue;
                Reserve(sparse_.size() + 1);
                sparse_.push_back({c, r, v});
                minCol_ = std::min(minCol_, c);
                maxCol_ = std::max(maxCol_, c);
                minRow_ = std::min(minRow_, r);
                maxRow_ = std::max(maxRow_, r);
            }
    } catch (const EORVMatrixError&) {
        isSparse_ = false;  // the dense block is still there
        sparse_ = {};
        capacity_ = 0;
        throw;
    }
    // Released last, because the handler above relies on the block to fall back to the dense form.
    dense_.reset();
}

// Returns 0 both for a position outside the matrix and for a sparse position without a triple, so
// a caller cannot tell these from a stored zero.
int32_t TIntMatrix::GetVal(int32_t Col, int32_t Row) const noexcept
{
    if (!isSparse_) return InsideDense(Col, Row) ? dense_[Index(Col, Row)] : 0;
    // Skips the search for positions outside the bounds. This is correct as long as the bounds
    // enclose all stored triples; they may be wider than needed.
    if (sparse_.empty() || Col < minCol_ || Col > maxCol_ || Row < minRow_ || Row > maxRow_) return 0;
    const size_t at = LowerBound(Col, Row);
    if (at < sparse_.size() && sparse_[at].Col == Col && sparse_[at].Row == Row) return sparse_[at].Value;
    return 0;
}

// Writes one element. Dense matrices ignore positions outside their size, while sparse ones grow
// to include them. A zero written to a sparse matrix is stored as a triple like other values; it
// does not remove an existing one.
void TIntMatrix::SetVal(int32_t Col, int32_t Row, int32_t Value)
{
    if (!isSparse_) {
        if (!InsideDense(Col, Row)) return;
        dense_[Index(Col, Row)] = Value;
        Changed();
        return;
    }
    // Positions below 1 could never be converted to the dense form.
    if (Col < 1 || Row < 1) return;
    const size_t at = LowerBound(Col, Row);
    if (at < sparse_.size() && sparse_[at].Col == Col && sparse_[at].Row == Row) {
        sparse_[at].Value = Value;
        Changed();
        return;
    }
    // Reserve may move the store to new memory. The position is held as an index, not as an
    // iterator, and therefore stays valid for the insertion.
    Reserve(sparse_.size() + 1);
    sparse_.insert(sparse_.begin() + static_cast<std::ptrdiff_t>(at), TSparseElem{Col, Row, Value});
    minCol_ = std::min(minCol_, Col);
    maxCol_ = std::max(maxCol_, Col);
    minRow_ = std::min(minRow_, Row);
    maxRow_ = std::max(maxRow_, Row);
    // The sparse size follows the upper bounds, so storing an element at column 8 in a matrix with
    // maxCol_ 5 makes it 8 columns wide.
    nrCols_ = maxCol_;
    nrRows_ = maxRow_;
    Changed();
}

void TIntMatrix::Fill(int32_t Value)
{
    if (!isSparse_) {
        std::fill_n(dense_.get(), static_cast<size_t>(nrCols_) * static_cast<size_t>(nrRows_), Value);
    } else if (Value != 0) {
        // A nonzero fill changes the stored triples alone; positions without a triple still read
        // as 0.
        for (TSparseElem& e : sparse_)
            e.Value = Value;
    } else {
        ClearSparse(allocBy_);
    }
    Changed();
}

// Returns true when a dense block has been replaced. The result is false for an unchanged size, a
// size below 1 or a failed allocation, and also for the sparse form, although that one does take
// the new size.
bool TIntMatrix::Resize(int32_t NewCols, int32_t NewRows)
{
    if (isSparse_) {
        nrCols_ = NewCols;
        nrRows_ = NewRows;
        // The upper bounds are cut to the new size, and the lower ones then follow so that they do
        // not pass them. With columns 5..9 and NewCols 3, both bounds become 3.
        maxCol_ = std::min(maxCol_, NewCols);
        maxRow_ = std::min(maxRow_, NewRows);
        minCol_ = std::min(minCol_, maxCol_);
        minRow_ = std::min(minRow_, maxRow_);
        // Erasing keeps the remaining triples in their order, so the store stays sorted for
        // LowerBound.
        std::erase_if(sparse_, [&](const TSparseElem& e) { return e.Col > NewCols || e.Row > NewRows; });
        return false;
    }
    if ((NewCols == nrCols_ && NewRows == nrRows_) || NewCols < 1 || NewRows < 1) return false;
    auto block = detail::AllocZeroBlock<int32_t>(detail::CheckedElementCount({NewCols, NewRows}, sizeof(int32_t)));
    if (!block) return false;
    const auto cols = static_cast<size_t>(std::min(nrCols_, NewCols));
    const int32_t rows = std::min(nrRows_, NewRows);
    // Rows are copied one by one because their starting offsets change with the width: going from
    // 4 to 6 columns, row index 2 moves from offset 8 to offset 12. Added elements keep the zero
    // from the allocation.
    for (int32_t r = 0; r < rows; ++r)
        std::memcpy(&block[static_cast<size_t>(r) * static_cast<size_t>(NewCols)],
                    &dense_[static_cast<size_t>(r) * static_cast<size_t>(nrCols_)],
                    cols * sizeof(int32_t));
    dense_ = std::move(block);
    nrCols_ = NewCols;
    nrRows_ = NewRows;
    Changed();
    return true;
}

void TIntMatrix::CopyRowToVec(TIntVector* Vec, int32_t Row, int32_t LoCol, int32_t HiCol) const
{
    // An empty matrix has to be turned away first, since std::clamp is undefined when its upper
    // limit lies below its lower one.
    if (Vec == nullptr || nrCols_ < 1 || nrRows_ < 1) return;
    LoCol = std::clamp(LoCol, 1, nrCols_);
    HiCol = std::clamp(HiCol, 1, nrCols_);
    // Positions outside the matrix move to the nearest edge instead of failing: row 9 of a matrix
    // with 5 rows reads row 5.
    Row = std::clamp(Row, 1, nrRows_);
    OrderPair(LoCol, HiCol);
    detail::CopyLineToVec(*Vec, LoCol, HiCol, [&](int32_t c) { return GetVal(c, Row); });
}

void TIntMatrix::CopyColToVec(TIntVector* Vec, int32_t Col, int32_t LoRow, int32_t HiRow) const
{
    if (Vec == nullptr || nrCols_ < 1 || nrRows_ < 1) return;
    LoRow = std::clamp(LoRow, 1, nrRows_);
    HiRow = std::clamp(HiRow, 1, nrRows_);
    Col = std::clamp(Col, 1, nrCols_);
    OrderPair(LoRow, HiRow);
    detail::CopyLineToVec(*Vec, LoRow, HiRow, [&](int32_t r) { return GetVal(Col, r); });
}

void TIntMatrix::Clone(const TIntMatrix* Source)
{
    // Both matrices must already be in the same form; Clone does not convert, and a mismatch
    // leaves this matrix unchanged.
    if (Source == nullptr || Source->isSparse_ != isSparse_) return;
    if (!isSparse_) {
        (void)Resize(Source->nrCols_, Source->nrRows_);
        for (int32_t c = 1; c <= Source->nrCols_; ++c)
            for (int32_t r = 1; r <= Source->nrRows_; ++r)
                SetVal(c, r, Source->GetVal(c, r));
    } else if (Source != this) {
        std::vector<TSparseElem> store;
        try {
            // Room for the full source capacity is reserved, not just for its triples, so that the
            // capacity_ taken over below matches what the vector really holds. The assign then
            // fits without a further allocation.
            store.reserve(static_cast<size_t>(Source->capacity_));
        } catch (const std::exception&) {
            throw EORVMatrixError("not enough memory on heap");
        }
        store.assign(Source->sparse_.begin(), Source->sparse_.end());
        sparse_ = std::move(store);
        allocBy_ = Source->allocBy_;
        capacity_ = Source->capacity_;
        minCol_ = Source->minCol_;
        maxCol_ = Source->maxCol_;
        minRow_ = Source->minRow_;
        maxRow_ = Source->maxRow_;
        nrCols_ = Source->nrCols_;
        nrRows_ = Source->nrRows_;
    }
    Changed();
}

// Copies a block element by element through GetVal and SetVal, so the two matrices may be in
// different forms. The source range is clamped and put in order, and its low corner lands at
// (DestCol, DestRow). In a sparse destination the zeros of the block become stored triples.
void TIntMatrix::CopyFrom(const TIntMatrix* Source, int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow,
                          int32_t DestCol, int32_t DestRow)
{
    if (Source == nullptr || Source->nrCols_ < 1 || Source->nrRows_ < 1) return;
    LoCol = std::clamp(LoCol, 1, Source->nrCols_);
    HiCol = std::clamp(HiCol, 1, Source->nrCols_);
    LoRow = std::clamp(LoRow, 1, Source->nrRows_);
    HiRow = std::clamp(HiRow, 1, Source->nrRows_);
    OrderPair(LoCol, HiCol);
    OrderPair(LoRow, HiRow);
    // A copy within the matrix reads the block as it was before the first write.
    std::vector<int32_t> snapshot;
    const auto width = static_cast<size_t>(HiCol - LoCol + 1);
    // The clamped block has at least one element, so the snapshot is nonempty exactly when the
    // source is this matrix. The loop below uses that to choose where it reads from.
    if (Source == this) {
        snapshot.reserve(width * static_cast<size_t>(HiRow - LoRow + 1));
        for (int32_t r = LoRow; r <= HiRow; ++r)
            for (int32_t c = LoCol; c <= HiCol; ++c)
                snapshot.push_back(GetVal(c, r));
    }
    for (int32_t r = LoRow; r <= HiRow; ++r)
        for (int32_t c = LoCol; c <= HiCol; ++c) {
            // Computed in 64 bits because the destination may lie near the int32 limits. With
            // DestCol 0, the first source column maps to 0 and is skipped, and the second lands in
            // column 1.
            const int64_t tc = int64_t{DestCol} + c - LoCol;
            const int64_t tr = int64_t{DestRow} + r - LoRow;
            if (tc < 1 || tr < 1 || tc > std::numeric_limits<int32_t>::max() ||
                tr > std::numeric_limits<int32_t>::max())
                continue;
            const int32_t v = snapshot.empty()
                                  ? Source->GetVal(c, r)
                                  : snapshot[static_cast<size_t>(r - LoRow) * width + static_cast<size_t>(c - LoCol)];
            SetVal(static_cast<int32_t>(tc), static_cast<int32_t>(tr), v);
        }
    Changed();
}

bool TIntMatrix::Transpose()
{
    if (isSparse_) {
        // Swapping the coordinates leaves the store in row-first order, which LowerBound cannot
        // search. The bounds and sizes are exchanged as well, and the sort below brings back the
        // column-first order.
        for (TSparseElem& e : sparse_)
            std::swap(e.Col, e.Row);
        std::swap(minCol_, minRow_);
        std::swap(maxCol_, maxRow_);
        std::swap(nrCols_, nrRows_);
        const auto n = static_cast<int32_t>(sparse_.size());
        // Compares and swaps two triples for CombSort, which passes positions counted from 1, and
        // reports whether a swap took place.
        auto orderPair = [this](int32_t i, int32_t j) {
            TSparseElem& a = sparse_[static_cast<size_t>(i - 1)];
            TSparseElem& b = sparse_[static_cast<size_t>(j - 1)];
            const bool outOfOrder = Before(b, a.Col, a.Row);
            if (outOfOrder) std::swap(a, b);
            return outOfOrder;
        };
        if (n > 1) CombSort(1, n, n, orderPair, [] {});
        Changed();
        return true;
    }
    if (!detail::TransposeBlock(dense_, nrCols_, nrRows_)) return false;
    Changed();
    return true;
}

// ---- Statistics ------------------------------------------------------------------------

void TIntMatrix::ClampRange(int32_t& LoCol, int32_t& LoRow, int32_t& HiCol, int32_t& HiRow) const noexcept
{
    const int32_t cols = std::max(nrCols_, 1);
    const int32_t rows = std::max(nrRows_, 1);
    LoCol = std::clamp(LoCol, 1, cols);
    HiCol = std::clamp(HiCol, 1, cols);
    LoRow = std::clamp(LoRow, 1, rows);
    HiRow = std::clamp(HiRow, 1, rows);
    OrderPair(LoCol, HiCol);
    OrderPair(LoRow, HiRow);
}

// Reads dense_ directly and without checks, so callers must rule out the sparse form and clamp the
// range beforehand.
std::unique_ptr<TIntVector> TIntMatrix::RangeVector(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow) const
{
    return detail::BlockVectorOf<TIntVector>(
        LoCol, LoRow, HiCol, HiRow, [this](int32_t c, int32_t r) { return dense_[Index(c, r)]; });
}

// Count, mean and power sums of a range, shared by MeanVar and SkewKurt.
struct TIntMatrix::RangeMoments {
    int64_t n = 0;
    long double mean = 0;
    // s1 would be 0 in exact arithmetic; what remains is rounding error in the mean, which the
    // variance formulas subtract as s1 * s1 / n.
    long double s1 = 0, s2 = 0, s3 = 0, s4 = 0;  // sums of the powers of the deviations
};

// The values of the clamped range: for the sparse form the stored triples in it and as
// many zeros as it has unstored elements.
TIntMatrix::RangeMoments TIntMatrix::Moments(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow) const
{
    RangeMoments m;
    ClampRange(LoCol, LoRow, HiCol, HiRow);
    m.n = (int64_t{HiCol} - LoCol + 1) * (int64_t{HiRow} - LoRow + 1);
    // Visits every value (c, r, value, count) of the range once.
    auto forEach = [&](auto&& visit) {
        if (!isSparse_) {
            for (int32_t c = LoCol; c <= HiCol; ++c)
                for (int32_t r = LoRow; r <= HiRow; ++r)
                    visit(dense_[Index(c, r)], 1);
            return;
        }
        // Stored triples inside the range are counted, including stored zeros, so that the
        // remainder is the number of unstored elements. A 10 x 10 range with 7 triples passes 0
        // once with a count of 93.
        int64_t stored = 0;
        for (const TSparseElem& e : sparse_)
            if (e.Col >= LoCol && e.Col <= HiCol && e.Row >= LoRow && e.Row <= HiRow) {
                visit(e.Value, 1);
                ++stored;
            }
        visit(0, m.n - stored);
    };
    long double sum = 0;
    forEach([&](int32_t v, int64_t count) { sum += static_cast<long double>(v) * count; });
    // Two passes are needed, because the deviations can be formed once the mean is known. Clamping
    // leaves at least one element, so m.n is never 0 here.
    m.mean = sum / m.n;
    forEach([&](int32_t v, int64_t count) {
        const long double d = v - m.mean;
        const long double d2 = d * d;
        const auto k = static_cast<long double>(count);
        m.s1 += k * d;
        m.s2 += k * d2;
        m.s3 += k * d2 * d;
        m.s4 += k * d2 * d2;
    });
    return m;
}

// Adds with wraparound. The sparse branch orders the corners but does not clamp them, so a range
// beyond the matrix sums to 0. The dense branch clamps: columns 5 to 9 of a matrix with 3 columns
// become column 3.
int32_t TIntMatrix::Sum(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow) const noexcept
{
    int32_t s = 0;
    if (isSparse_) {
        OrderPair(LoCol, HiCol);
        OrderPair(LoRow, HiRow);
        for (const TSparseElem& e : sparse_)
            if (e.Col >= LoCol && e.Col <= HiCol && e.Row >= LoRow && e.Row <= HiRow) s = WrapAdd(s, e.Value);
        return s;
    }
    ClampRange(LoCol, LoRow, HiCol, HiRow);
    for (int32_t c = LoCol; c <= HiCol; ++c)
        for (int32_t r = LoRow; r <= HiRow; ++r)
            s = WrapAdd(s, dense_[Index(c, r)]);
    return s;
}

int32_t TIntMatrix::Trace() const noexcept
{
    int32_t s = 0;
    if (isSparse_) {
        // The sparse form is judged square by its upper bounds, not by nrCols_ and nrRows_. A
        // matrix that is not square gives 0 in both forms.
        if (maxCol_ != maxRow_) return 0;
        for (const TSparseElem& e : sparse_)
            if (e.Col == e.Row) s = WrapAdd(s, e.Value);
        return s;
    }
    if (nrCols_ != nrRows_) return 0;
    for (int32_t i = 1; i <= nrCols_; ++i)
        s = WrapAdd(s, dense_[Index(i, i)]);
    return s;
}

// Gives the variance with divisor n - 1; a single element has none, and 1.0 is returned for it.
// The values 1, 2, 3, 4 have mean 2.5 and s2 5, so the variance is 5 / 3, about 1.667.
void TIntMatrix::MeanVar(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, double& Mean,
                         double& Variance) const
{
    const RangeMoments m = Moments(LoCol, LoRow, HiCol, HiRow);
    Mean = static_cast<double>(m.mean);
    Variance = m.n < 2 ? 1.0 : static_cast<double>((m.s2 - m.s1 * m.s1 / m.n) / (m.n - 1));
}

double TIntMatrix::GeometricMean(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow) const
{
    // The sparse form is not evaluated and gives 0. For a dense matrix the range is copied into a
    // vector, which does the calculation.
    if (isSparse_) return 0;
    ClampRange(LoCol, LoRow, HiCol, HiRow);
    const auto v = RangeVector(LoCol, LoRow, HiCol, HiRow);
    return detail::VectorStat([&v] { return v->GeometricMean(1, v->NrElem()); });
}

double TIntMatrix::HarmonicMean(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow) const
{
    if (isSparse_) return 0;
    ClampRange(LoCol, LoRow, HiCol, HiRow);
    const auto v = RangeVector(LoCol, LoRow, HiCol, HiRow);
    return detail::VectorStat([&v] { return v->HarmonicMean(1, v->NrElem()); });
}

// Divides the mean third and fourth powers of the deviations by powers of the standard deviation,
// which uses n - 1. Subtracting 3 makes the kurtosis of a normal distribution 0. Fewer than two
// elements, or a deviation of 0, leave both results at 0. The values 1, 2, 3, 4 give a skewness of
// 0 and a kurtosis of about -2.0775.
void TIntMatrix::SkewKurt(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, double& Skew, double& Kurt) const
{
    Skew = Kurt = 0;
    const RangeMoments m = Moments(LoCol, LoRow, HiCol, HiRow);
    if (m.n < 2) return;
    const long double s = std::sqrt((m.s2 - m.s1 * m.s1 / m.n) / (m.n - 1));
    if (s == 0) return;
    Skew = static_cast<double>(m.s3 / m.n / (s * s * s));
    Kurt = static_cast<double>(m.s4 / m.n / (s * s * s * s) - 3.0L);
}

void TIntMatrix::SkewKurtSample(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, double& Skew,
                                double& Kurt) const
{
    SkewKurt(LoCol, LoRow, HiCol, HiRow, Skew, Kurt);
    // SkewKurt receives the corners by value, so they are clamped again here to obtain the same
    // element count.
    ClampRange(LoCol, LoRow, HiCol, HiRow);
    const long double n = (static_cast<long double>(HiCol) - LoCol + 1) * (HiRow - LoRow + 1);
    // The divisors contain n - 1, n - 2 and n - 3, so at least four elements are required.
    if (n < 4) {
        Skew = Kurt = 0;
        return;
    }
    // Adding 3 undoes the subtraction in SkewKurt before the correction is applied. For 1, 2, 3, 4
    // this is 0.9225 * 16 * 5 / 6 - 3 * 9 / 2 = 12.3 - 13.5 = -1.2.
    Kurt = static_cast<double>((Kurt + 3) * n * n * (n + 1) / ((n - 1) * (n - 2) * (n - 3)) -
                               3 * (n - 1) * (n - 1) / ((n - 2) * (n - 3)));
    Skew = static_cast<double>(Skew * n * n / ((n - 1) * (n - 2)));
}

bool TIntMatrix::Quartiles(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, double& Q1, double& Q2,
                           double& Q3) const
{
    Q1 = Q2 = Q3 = 0;
    if (isSparse_) return false;
    ClampRange(LoCol, LoRow, HiCol, HiRow);
    try {
        const auto v = RangeVector(LoCol, LoRow, HiCol, HiRow);
        return v->Quartiles(1, v->NrElem(), Q1, Q2, Q3);
    } catch (const EORVMatrixError&) {
        return false;
    }
}

// A result of 0 is ambiguous: it is also returned for the sparse form and after an
// EORVMatrixError.
double TIntMatrix::Percentile(double Prob, int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow) const
{
    if (isSparse_) return 0;
    ClampRange(LoCol, LoRow, HiCol, HiRow);
    try {
        const auto v = RangeVector(LoCol, LoRow, HiCol, HiRow);
        return v->Percentile(Prob, 1, v->NrElem());
    } catch (const EORVMatrixError&) {
        return 0;
    }
}

void TIntMatrix::MinMax(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, int32_t& Min,
                        int32_t& Max) const noexcept
{
    // The start values stay only for a sparse range without stored triples; otherwise the
    // search starts from a value of the range, so -2147483648 is found as a maximum too.
    Min = 2147483647;
    Max = -2147483647;
    bool first = true;
    auto take = [&](int32_t v) {
        if (first || v < Min) Min = v;
        if (first || v > Max) Max = v;
        first = false;
    };
    // Unstored zeros are left out here, unlike in Moments: a sparse range holding the triples 5
    // and 9 has the minimum 5, however many empty positions it contains.
    if (isSparse_) {
        OrderPair(LoCol, HiCol);
        OrderPair(LoRow, HiRow);
        for (const TSparseElem& e : sparse_)
            if (e.Col >= LoCol && e.Col <= HiCol && e.Row >= LoRow && e.Row <= HiRow) take(e.Value);
        return;
    }
    ClampRange(LoCol, LoRow, HiCol, HiRow);
    for (int32_t c = LoCol; c <= HiCol; ++c)
        for (int32_t r = LoRow; r <= HiRow; ++r)
            take(dense_[Index(c, r)]);
}

// ---- Arithmetic ------------------------------------------------------------------------

bool TIntMatrix::Add(const TIntMatrix* Other)
{
    if (Other == nullptr || isSparse_) return false;
    if (!Other->isSparse_) {
        if (Other->nrCols_ != nrCols_ || Other->nrRows_ != nrRows_) return false;
        const size_t n = static_cast<size_t>(nrCols_) * static_cast<size_t>(nrRows_);
        for (size_t i = 0; i < n; ++i)
            dense_[i] = WrapAdd(dense_[i], Other->dense_[i]);
    } else {
        // A sparse operand may be smaller than this matrix; its upper bounds must fit so that the
        // unchecked Index calls stay inside the block. An operand without triples has bounds of 1
        // and therefore fits.
        if (nrCols_ < Other->maxCol_ || nrRows_ < Other->maxRow_) return false;
        for (const TSparseElem& e : Other->sparse_)
            dense_[Index(e.Col, e.Row)] = WrapAdd(dense_[Index(e.Col, e.Row)], e.Value);
    }
    Changed();
    return true;
}

bool TIntMatrix::Subtract(const TIntMatrix* Other)
{
    // Unlike Add, this requires both operands to be dense and of equal size.
    if (Other == nullptr || isSparse_ || Other->isSparse_ || Other->nrCols_ != nrCols_ || Other->nrRows_ != nrRows_)
        return false;
    const size_t n = static_cast<size_t>(nrCols_) * static_cast<size_t>(nrRows_);
    for (size_t i = 0; i < n; ++i)
        dense_[i] = WrapSub(dense_[i], Other->dense_[i]);
    Changed();
    return true;
}

// Multiplies with wraparound, in the dense form alone; a sparse matrix is left as it is.
void TIntMatrix::SMult(int32_t Factor)
{
    if (isSparse_) return;
    const size_t n = static_cast<size_t>(nrCols_) * static_cast<size_t>(nrRows_);
    for (size_t i = 0; i < n; ++i)
        dense_[i] = WrapMul(dense_[i], Factor);
    Changed();
}

void TIntMatrix::SortExchange(uint8_t ExchgWhat, int32_t index1, int32_t index2, int32_t first, int32_t last)
{
    if (OnSortExchange) OnSortExchange(this, ExchgWhat, index1, index2, first, last);
}

}  // namespace orv
