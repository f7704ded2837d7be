// The matrix units' own helpers, shared by the matrix, integer-matrix and 3D-array
// implementations and the Kohonen map's files: checked block sizes and allocation, block
// transposition and copies, and the XML file plumbing.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "orvikon/numerics/matrix.h"

namespace orv::detail {

// The number of elements of a Dims[0] x Dims[1] x ... block, or -1 when a dimension is
// below 1 or the block's byte size would overflow.
int64_t CheckedElementCount(std::initializer_list<int32_t> Dims, size_t ElemSize) noexcept;

template <class T>
ZeroBlock<T> AllocZeroBlock(int64_t Count) noexcept
{
    if (Count < 1) return ZeroBlock<T>();
    return ZeroBlock<T>(static_cast<T*>(std::calloc(static_cast<size_t>(Count), sizeof(T))));
}

// The elements of a matrix, (c, r) at (r - 1) * NrCols + (c - 1), for loops that must not
// pay a bounds check and an event check per element.
struct MatrixElems {
    static double* Of(TMatrix& M) noexcept { return M.data_.get(); }
    static const double* Of(const TMatrix& M) noexcept { return M.data_.get(); }
};

// Transposes a Cols x Rows block stored row after row into a new block and exchanges the
// dimensions; false (nothing changed) when the new block cannot be had.
template <class T>
bool TransposeBlock(ZeroBlock<T>& Data, int32_t& Cols, int32_t& Rows) noexcept
{
    auto block = AllocZeroBlock<T>(CheckedElementCount({Rows, Cols}, sizeof(T)));
    if (!block) return false;
    const auto cols = static_cast<size_t>(Cols);
    const auto rows = static_cast<size_t>(Rows);
    for (size_t r = 0; r < rows; ++r)
        for (size_t c = 0; c < cols; ++c)
            block[c * rows + r] = Data[r * cols + c];
    Data = std::move(block);
    std::swap(Cols, Rows);
    return true;
}

// Copies the line elements First..Last (Element(i) gives element i) into Vec from its first
// element on, as many as Vec holds; the rest of Vec reads 0.
template <class V, class F>
void CopyLineToVec(V& Vec, int32_t First, int32_t Last, F&& Element)
{
    Last = static_cast<int32_t>(std::min<int64_t>(int64_t{First} + Vec.NrElem() - 1, Last));
    Vec.Fill(0);
    for (int32_t i = First; i <= Last; ++i)
        Vec.SetVal(i - First + 1, Element(i));
}

// A new vector of N elements for a block; too many or no memory raise EORVMatrixError.
// Made for TVector and TIntVector.
template <class V>
std::unique_ptr<V> NewBlockVector(int64_t N);

// The elements of a block, columns outer, as a vector; Element(c, r) gives element (c, r).
template <class V, class F>
std::unique_ptr<V> BlockVectorOf(int32_t FirstCol, int32_t FirstRow, int32_t LastCol, int32_t LastRow, F&& Element)
{
    auto v = NewBlockVector<V>((int64_t{LastCol} - FirstCol + 1) * (int64_t{LastRow} - FirstRow + 1));
    int32_t k = 0;
    for (int32_t c = FirstCol; c <= LastCol; ++c)
        for (int32_t r = FirstRow; r <= LastRow; ++r)
            v->SetVal(++k, Element(c, r));
    return v;
}

// Stat's result; a vector's domain error it raises is raised again as a matrix error.
double VectorStat(const std::function<double()>& Stat);

// Where a matrix XML reader reads from: one of the two is set.
struct MatXmlInput {
    TextFile* File = nullptr;
    TStream* Stream = nullptr;
};
using TMatXmlProcess =
    std::function<int32_t(TMatXmlTag Tag, const std::string& Attributes, const std::string& Content)>;
// The reading procedure of the matrix XML files: finds the root line "matrix" whose dim
// attribute is Dim and whose identifier matches ID (any when empty), calls OnRoot with the
// line's lower-cased identifier, then hands every tag to Process until it returns non-zero.
// Returns 0 when no root line was found, else Process's last result (1 or -1).
int32_t ReadMatXml(MatXmlInput In, int32_t Dim, std::string_view ID,
                   const std::function<void(std::string FoundID)>& OnRoot, const TMatXmlProcess& Process);
// A count element's content: decimal digits with optional blanks and '+', at most
// 2147483647; -1 for anything else.
int32_t ParseMatXmlCount(std::string_view Content) noexcept;
// The number written at the position just behind 'Name="' in the raw attribute text
// (0 when the attribute is missing), read with the decimal scanner.
int32_t MatXmlIndex(std::string_view Attributes, std::string_view Name);
// The text of a value in the XML files: the 15-digit general text when it reads back to
// the same double, else the shortest text that does, in the same layout, '.' as the point.
std::string MatXmlValueText(double X);

// NaN, Inf, +Inf or -Inf in any case (the texts FloatToStr and Str write) as X.
bool NonFiniteFromText(std::string_view Token, double& X) noexcept;
// The next blank-separated value of a text from Pos on (1-based; moved behind it): a
// decimal number, read as ScanFPNum reads it with '.' (with CommaToo also ',') as the
// point, or a non-finite text. False for anything else, an empty rest included.
bool ScanMatXmlValue(std::string_view S, int32_t& Pos, double& X, bool CommaToo = false);

struct MatXmlCell {
    int32_t Col = 0, Row = 0, Plane = 0;
    double Value = 0;
};

}  // namespace orv::detail
