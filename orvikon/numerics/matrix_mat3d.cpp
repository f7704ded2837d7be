// TMat3D: storage, access and resizing of the three-dimensional array.
#include "orvikon/numerics/matrix.h"

#include <algorithm>
#include <cstring>

#include "orvikon/numerics/matrix_p.h"

namespace orv {

// Holds a three-dimensional array of doubles in one zeroed heap block and lets it be filled or
// resized. The planes of one (column, row) cell lie side by side, cells follow along a row, and
// rows follow each other. The constructor throws on bad sizes, while Resize reports them with
// false and keeps the old contents.
TMat3D::TMat3D(int32_t Cols, int32_t Rows, int32_t Planes)
{
    if (Cols < 1 || Rows < 1 || Planes < 1) throw EORVMatrixError("array dimensions zero or negative");
    // A size that would overflow comes back as -1, for which AllocZeroBlock returns an empty
    // block, so overflow and lack of memory both end in the exception below.
    data_ = detail::AllocZeroBlock<double>(detail::CheckedElementCount({Cols, Rows, Planes}, sizeof(double)));
    if (!data_) throw EORVMatrixError("not enough memory on heap");
    nrCols_ = Cols;
    nrRows_ = Rows;
    nrPlanes_ = Planes;
}

TMat3D::~TMat3D() = default;

void TMat3D::Fill(double X) noexcept
{
    std::fill_n(
        data_.get(), static_cast<size_t>(nrCols_) * static_cast<size_t>(nrRows_) * static_cast<size_t>(nrPlanes_), X);
}

bool TMat3D::Resize(int32_t NewCols, int32_t NewRows, int32_t NewPlanes)
{
    if (NewCols == nrCols_ && NewRows == nrRows_ && NewPlanes == nrPlanes_) return true;
    if (NewCols < 1 || NewRows < 1 || NewPlanes < 1) return false;
    auto block =
        detail::AllocZeroBlock<double>(detail::CheckedElementCount({NewCols, NewRows, NewPlanes}, sizeof(double)));
    const bool ok = block != nullptr;
    if (ok) {
        const int32_t cols = std::min(nrCols_, NewCols);
        const int32_t rows = std::min(nrRows_, NewRows);
        const auto planes = static_cast<size_t>(std::min(nrPlanes_, NewPlanes));
        for (int32_t y = 0; y < rows; ++y)
            for (int32_t x = 0; x < cols; ++x) {
                // Offsets differ between the two shapes: going from 2x2x3 to 3x2x2, cell x = 1, y
                // = 1 moves from 9 to 8 and keeps 2 planes.
                const size_t from = (static_cast<size_t>(y) * static_cast<size_t>(nrCols_) + static_cast<size_t>(x)) *
                                    static_cast<size_t>(nrPlanes_);
                const size_t to = (static_cast<size_t>(y) * static_cast<size_t>(NewCols) + static_cast<size_t>(x)) *
                                  static_cast<size_t>(NewPlanes);
                std::memcpy(&block[to], &data_[from], planes * sizeof(double));
            }
        data_ = std::move(block);
        nrCols_ = NewCols;
        nrRows_ = NewRows;
        nrPlanes_ = NewPlanes;
    }
    Changed();
    return ok;
}

}  // namespace orv
