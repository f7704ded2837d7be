// Matrix: TMatrix, the two-dimensional array of doubles addressed (column, row) from 1, with
// its algebra, block statistics, row and column sorts, distance matrices and its XML,
// plain-text and binary stream files; TMat3D, the three-dimensional array with its XML file;
// TIntMatrix, the dense or sparse integer matrix with its files.
// Reading outside the dimensions gives 0, writing there is ignored; block arguments are
// clamped to the dimensions and exchanged when reversed unless an operation says otherwise.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "orvikon/foundation/math1.h"
#include "orvikon/rtl/exception.h"
#include "orvikon/rtl/object.h"

namespace orv {

class TStream;
class TMemoryStream;
class TextFile;
class TVector;
class TIntVector;

// Raised by TMatrix, TIntMatrix and TMat3D for bad dimensions, exhausted memory and
// arguments outside a mean's domain.
class EORVMatrixError : public Exception {
public:
    using Exception::Exception;
};

// The distance (or similarity) of two rows in CalcDistMat.
enum TDistMode : uint8_t { dmJaccard, dmManhattan, dmEuclid, dmEuclidSqr };

// The elements of the matrix XML files, in the order of the tag reader's indices; shared by
// the matrix, integer-matrix and 3D-array files.
enum TMatXmlTag : uint8_t {
    xmlMatNumCols,
    xmlMatNumRows,
    xmlMatNumPlanes,
    xmlMatCell,
    xmlMatBegin,
    xmlMatEnd,
    xmlInvalid
};
inline constexpr std::array<std::string_view, 7> kMatXmlTagNames = {
    "numcols", "numrows", "numplanes", "cell", "matrix", "/matrix", "invalidtag"};

namespace detail {

struct FreeDelete {
    void operator()(void* p) const noexcept { std::free(p); }
};
// An element block from calloc: its pages are zeroed lazily by the system.
template <class T>
using ZeroBlock = std::unique_ptr<T[], FreeDelete>;

// Writes the lines of an XML file to a text file or a stream.
using TLineSink = std::function<void(std::string_view Line)>;
// The file and stream plumbing of the XML files that the matrix classes share.
struct MatXmlFile;
// One "cell" element of an XML file, read.
struct MatXmlCell;
// The element storage of a matrix for the inner loops of the numerics units.
struct MatrixElems;

}  // namespace detail

class TMatrix : public TObject {
public:
    using ElemType = double;

    // A Cols x Rows matrix of zeros. Cols or Rows below 1 raise "array dimensions zero or
    // negative", a block that cannot be had "not enough memory on heap".
    TMatrix(int32_t Cols, int32_t Rows);
    ~TMatrix() override;
    TMatrix(const TMatrix&) = delete;
    TMatrix& operator=(const TMatrix&) = delete;

    int32_t NrCols() const noexcept { return nrCols_; }
    int32_t NrRows() const noexcept { return nrRows_; }
    const std::string& ID() const noexcept { return id_; }
    void SetID(std::string Value) { id_ = std::move(Value); }

    // ---- Storage and access -------------------------------------------------------------
    double GetVal(int32_t Col, int32_t Row) const noexcept
    {
        if (Col < 1 || Col > nrCols_ || Row < 1 || Row > nrRows_) return 0;
        return data_[Index(Col, Row)];
    }
    // Stores X and fires OnChange; nothing outside the dimensions.
    void SetVal(int32_t Col, int32_t Row, double X)
    {
        if (Col < 1 || Col > nrCols_ || Row < 1 || Row > nrRows_) return;
        data_[Index(Col, Row)] = X;
        Changed();
    }
    // Index below 2: the text file's field width; else its number of decimals (-1 exponent).
    int32_t GetFPrecis(int32_t Index) const noexcept { return fPrecis_[Index > 1 ? 1 : 0]; }
    // Value limited to -1..25.
    void SetFPrecis(int32_t Index, int32_t Value) noexcept;

    // True without change for the same dimensions, false without change for a dimension
    // below 1; otherwise the overlap keeps its values, the rest is 0, OnChange once (also
    // when memory runs out, the result then false and the matrix unchanged).
    [[nodiscard]] bool Resize(int32_t NewCols, int32_t NewRows);
    void Fill(double X);
    // Takes Source's dimensions and elements (nothing for a null Source).
    void Clone(const TMatrix* Source);
    // The source block (clamped, exchanged) to DestCol, DestRow on; targets outside dropped.
    void CopyFrom(const TMatrix* Source, int32_t SrcFirstCol, int32_t SrcFirstRow, int32_t SrcLastCol,
                  int32_t SrcLastRow, int32_t DestCol, int32_t DestRow);
    // Vector elements FirstIx..LastIx down column DestCol from DestRow.
    void CopyFromVec(const TVector* Vec, int32_t FirstIx, int32_t LastIx, int32_t DestCol, int32_t DestRow);
    // Vec := 0, then columns FirstCol.. of Row (as many as fit) to elements 1, 2, ...
    void CopyRowToVec(TVector* Vec, int32_t Row, int32_t FirstCol, int32_t LastCol) const;
    void CopyColToVec(TVector* Vec, int32_t Col, int32_t FirstRow, int32_t LastRow) const;

    // Fires OnChange(this) when assigned. Inline: SetVal calls it for every element.
    void Changed()
    {
        if (OnChange) OnChange(this);
    }
    // Fires OnSortExchange(this, ...) when assigned.
    void SortExchange(uint8_t ExchgWhat, int32_t index1, int32_t index2, int32_t first, int32_t last);

    // ---- Algebra ------------------------------------------------------------------------
    // Elementwise with a matrix of the same dimensions; false and no change otherwise.
    [[nodiscard]] bool Add(const TMatrix* B);
    [[nodiscard]] bool Subtract(const TMatrix* B);
    void SMult(double X);
    // C := this x B, written through C's SetVal; this matrix fires OnChange once. False
    // and no change for unsuitable dimensions. C may be this matrix or B.
    [[nodiscard]] bool Multiply(const TMatrix* B, TMatrix* C);
    [[nodiscard]] bool Transpose();
    // Sum of the diagonal; 0 for a matrix that is not square.
    double Trace() const noexcept;
    // Doolittle without row exchanges: this = L x U with L unit lower triangular. False
    // for a matrix that is not square, a null, equal L and U, or a zero pivot.
    [[nodiscard]] bool LUdecomposition(TMatrix* L, TMatrix* U) const;
    // By an LU decomposition with partial pivoting; 0 for a singular or non-square matrix.
    double Determinant() const;
    // In place; false for a matrix that is not square (no event) or singular (unchanged,
    // OnChange once).
    [[nodiscard]] bool Invert();
    // Each column (row) to mean 0 and standard deviation 1; Means and StdDevs (either may
    // be null) receive them. OnChange once.
    void StandardizeColumns(TVector* Means, TVector* StdDevs);
    void StandardizeRows(TVector* Means, TVector* StdDevs);

    // ---- Statistics of a block (clamped, exchanged) -------------------------------------
    void MinMax(int32_t FirstCol, int32_t FirstRow, int32_t LastCol, int32_t LastRow, double& Min,
                double& Max) const noexcept;
    double Sum(int32_t FirstCol, int32_t FirstRow, int32_t LastCol, int32_t LastRow) const noexcept;
    // Variance with n - 1; 1.0 for a single element.
    void MeanVar(int32_t FirstCol, int32_t FirstRow, int32_t LastCol, int32_t LastRow, double& Mean,
                 double& Variance) const;
    double GeometricMean(int32_t FirstCol, int32_t FirstRow, int32_t LastCol, int32_t LastRow) const;
    double HarmonicMean(int32_t FirstCol, int32_t FirstRow, int32_t LastCol, int32_t LastRow) const;
    void SkewKurt(int32_t FirstCol, int32_t FirstRow, int32_t LastCol, int32_t LastRow, double& Skewness,
                  double& Kurtosis) const;
    void SkewKurtSample(int32_t FirstCol, int32_t FirstRow, int32_t LastCol, int32_t LastRow, double& Skewness,
                        double& Kurtosis) const;
    // Population moments for any block of two or more elements with a standard deviation.
    void SkewKurtIntern(int32_t FirstCol, int32_t FirstRow, int32_t LastCol, int32_t LastRow, double& Skewness,
                        double& Kurtosis, int32_t& N) const;
    [[nodiscard]] bool Quartiles(int32_t FirstCol, int32_t FirstRow, int32_t LastCol, int32_t LastRow, double& Q1,
                                 double& Q2, double& Q3) const;
    double Percentile(double Prob, int32_t FirstCol, int32_t FirstRow, int32_t LastCol, int32_t LastRow) const;
    // The block is neither clamped nor exchanged here: outside positions count as 0.
    [[nodiscard]] bool Histogram(int32_t FirstCol, int32_t FirstRow, int32_t LastCol, int32_t LastRow, double FirstBin,
                                 double LastBin, double BinWidth, TIntVector* Histo, int32_t& Underflow,
                                 int32_t& Overflow, int32_t& MaxCount) const;
    // Comb sorts of the rows by column KeyCol (columns by row KeyRow); the key travels
    // with its rows. OnSortExchange per exchange, OnChange once. A key outside the matrix
    // sorts nothing.
    void SortRows(int32_t KeyCol, bool Ascending, int32_t FirstCol, int32_t FirstRow, int32_t LastCol, int32_t LastRow);
    void SortCols(int32_t KeyRow, bool Ascending, int32_t FirstCol, int32_t FirstRow, int32_t LastCol, int32_t LastRow);
    // Distances of the rows into the NrRows x NrRows DistMat: 0, -1 when DistMat is not
    // square, -2 when its size differs from NrRows.
    int32_t CalcDistMat(TDistMode Mode, TMatrix* DistMat) const;

    // ---- Files --------------------------------------------------------------------------
    // XML: an empty ID writes the matrix's ID. Text-file errors raise EInOutError.
    void SaveAsXMLFile(const std::string& FileName, const std::string& ID) const;
    void WriteToOpenXMLFile(TextFile& F, bool Header, const std::string& ID) const;
    void WriteToXMLStream(TStream& Stream, bool Header, const std::string& ID) const;
    [[nodiscard]] bool LoadFromXMLFile(const std::string& FileName, const std::string& ID);
    [[nodiscard]] bool ReadFromOpenXMLFile(TextFile& F, const std::string& ID);
    [[nodiscard]] bool ReadFromXMLStream(TStream& Stream, const std::string& ID);
    // The element handler of the readers: 0 go on, 1 closing root tag, -1 failure.
    int32_t ProcessXmlTag(TMatXmlTag Tag, const std::string& Attributes, const std::string& Content);
    // Plain text of a block in Str form with FPrecis; false when the file can't be made.
    [[nodiscard]] bool StoreOnFile(int32_t FirstCol, int32_t FirstRow, int32_t LastCol, int32_t LastRow,
                                   const std::string& FileName) const;
    [[nodiscard]] bool LoadFromFile(const std::string& FileName, bool AdjustSize);
    // Binary form of a block (80-bit values) at the stream's position. A null Stream is
    // replaced by a new memory stream.
    void SaveToStream(TStream& Stream, int32_t FirstCol, int32_t FirstRow, int32_t LastCol, int32_t LastRow) const;
    void SaveToStream(std::unique_ptr<TMemoryStream>& Stream, int32_t FirstCol, int32_t FirstRow, int32_t LastCol,
                      int32_t LastRow) const;
    [[nodiscard]] bool LoadFromStream(TStream* Stream, bool AdjustSize);

    TNotifyEvent OnChange;
    TSortExchgEvent OnSortExchange;

private:
    size_t Index(int32_t Col, int32_t Row) const noexcept
    {
        return static_cast<size_t>(Row - 1) * static_cast<size_t>(nrCols_) + static_cast<size_t>(Col - 1);
    }
    // Clamps a block to the dimensions and puts each pair in order.
    void ClampBlock(int32_t& FirstCol, int32_t& FirstRow, int32_t& LastCol, int32_t& LastRow) const noexcept;
    // The elements of a block, columns outer, as a vector (for the shared statistics).
    std::unique_ptr<TVector> BlockVector(int32_t FirstCol, int32_t FirstRow, int32_t LastCol, int32_t LastRow) const;
    void Standardize(bool Columns, TVector* Means, TVector* StdDevs);
    // Applies the dimensions an XML file gave; false (nothing changed) when they are bad.
    bool ApplyPendingSize();
    void WriteXml(const detail::TLineSink& Line, const std::string& ID) const;
    // One "cell" element of an XML file: false for a value that is no number; then stored.
    static bool ParseXmlCell(const std::string& Attributes, const std::string& Content, detail::MatXmlCell& Cell);
    void StoreXmlCell(const detail::MatXmlCell& Cell);
    std::array<int32_t, 2> XmlDims() const noexcept { return {nrCols_, nrRows_}; }
    friend struct detail::MatXmlFile;
    friend struct detail::MatrixElems;
    static constexpr std::string_view kXmlLabel = "TMatrix";
    static constexpr int32_t kXmlDim = 2;

    int32_t nrCols_ = 0;
    int32_t nrRows_ = 0;
    std::string id_;
    bool resizePending_ = false;
    bool sizeRejected_ = false;
    std::array<int32_t, 2> pending_ = {0, 0};
    detail::ZeroBlock<double> data_;  // (c, r) at (r - 1) * NrCols + (c - 1)
    std::array<int32_t, 2> fPrecis_ = {15, -1};
};

// A Cols x Rows x Planes array of doubles addressed (column, row, plane) from 1. OnChange
// fires only after a resize and after an XML read.
class TMat3D : public TObject {
public:
    TMat3D(int32_t Cols, int32_t Rows, int32_t Planes);
    ~TMat3D() override;
    TMat3D(const TMat3D&) = delete;
    TMat3D& operator=(const TMat3D&) = delete;

    int32_t NrCols() const noexcept { return nrCols_; }
    int32_t NrRows() const noexcept { return nrRows_; }
    int32_t NrPlanes() const noexcept { return nrPlanes_; }
    const std::string& ID() const noexcept { return id_; }
    void SetID(std::string Value) { id_ = std::move(Value); }

    double GetVal(int32_t Col, int32_t Row, int32_t Plane) const noexcept
    {
        if (!Inside(Col, Row, Plane)) return 0;
        return data_[Index(Col, Row, Plane)];
    }
    // No event.
    void SetVal(int32_t Col, int32_t Row, int32_t Plane, double X) noexcept
    {
        if (Inside(Col, Row, Plane)) data_[Index(Col, Row, Plane)] = X;
    }
    // No event.
    void Fill(double X) noexcept;
    [[nodiscard]] bool Resize(int32_t NewCols, int32_t NewRows, int32_t NewPlanes);
    void Changed()
    {
        if (OnChange) OnChange(this);
    }

    void SaveAsXMLFile(const std::string& FileName, const std::string& ID) const;
    void WriteToOpenXMLFile(TextFile& F, bool Header, const std::string& ID) const;
    void WriteToXMLStream(TStream& Stream, bool Header, const std::string& ID) const;
    [[nodiscard]] bool LoadFromXMLFile(const std::string& FileName, const std::string& ID);
    [[nodiscard]] bool ReadFromOpenXMLFile(TextFile& F, const std::string& ID);
    [[nodiscard]] bool ReadFromXMLStream(TStream& Stream, const std::string& ID);
    int32_t ProcessXmlTag(TMatXmlTag Tag, const std::string& Attributes, const std::string& Content);

    TNotifyEvent OnChange;

private:
    bool Inside(int32_t Col, int32_t Row, int32_t Plane) const noexcept
    {
        return Col >= 1 && Col <= nrCols_ && Row >= 1 && Row <= nrRows_ && Plane >= 1 && Plane <= nrPlanes_;
    }
    // The plane index runs fastest, then the column, then the row.
    size_t Index(int32_t Col, int32_t Row, int32_t Plane) const noexcept
    {
        return (static_cast<size_t>(Row - 1) * static_cast<size_t>(nrCols_) + static_cast<size_t>(Col - 1)) *
                   static_cast<size_t>(nrPlanes_) +
               static_cast<size_t>(Plane - 1);
    }
    bool ApplyPendingSize();
    void WriteXml(const detail::TLineSink& Line, const std::string& ID) const;
    // One "cell" element of an XML file: false for a value that is no number; then stored.
    static bool ParseXmlCell(const std::string& Attributes, const std::string& Content, detail::MatXmlCell& Cell);
    void StoreXmlCell(const detail::MatXmlCell& Cell);
    std::array<int32_t, 3> XmlDims() const noexcept { return {nrCols_, nrRows_, nrPlanes_}; }
    friend struct detail::MatXmlFile;
    static constexpr std::string_view kXmlLabel = "TMat3D";
    static constexpr int32_t kXmlDim = 3;

    int32_t nrCols_ = 0;
    int32_t nrRows_ = 0;
    int32_t nrPlanes_ = 0;
    std::string id_;
    bool resizePending_ = false;
    bool sizeRejected_ = false;
    std::array<int32_t, 3> pending_ = {0, 0, 0};
    detail::ZeroBlock<double> data_;
};

// A Cols x Rows matrix of 32-bit integers addressed (column, row) from 1, dense (one block)
// or sparse (sorted (column, row, value) triples; what is not stored reads 0). Its integer
// arithmetic wraps modulo 2^32.
class TIntMatrix : public TObject {
public:
    using ElemType = int32_t;

    struct TSparseElem {
        int32_t Col;
        int32_t Row;
        int32_t Value;
    };

    // Dense: Cols or Rows below 1 raise "array dimensions zero or negative".
    TIntMatrix(int32_t Cols, int32_t Rows);
    // Sparse, empty, 0 x 0; its store grows by AllocBy triples (at least 1).
    explicit TIntMatrix(int32_t AllocBy);
    ~TIntMatrix() override;
    TIntMatrix(const TIntMatrix&) = delete;
    TIntMatrix& operator=(const TIntMatrix&) = delete;

    int32_t NrCols() const noexcept { return nrCols_; }
    int32_t NrRows() const noexcept { return nrRows_; }
    const std::string& ID() const noexcept { return id_; }
    void SetID(std::string Value) { id_ = std::move(Value); }
    bool IsSparse() const noexcept { return isSparse_; }
    int32_t Capacity() const noexcept { return capacity_; }
    int32_t AllocBy() const noexcept { return allocBy_; }
    int32_t NrSparseElem() const noexcept { return static_cast<int32_t>(sparse_.size()); }
    int32_t MinCol() const noexcept { return minCol_; }
    int32_t MaxCol() const noexcept { return maxCol_; }
    int32_t MinRow() const noexcept { return minRow_; }
    int32_t MaxRow() const noexcept { return maxRow_; }
    // Triple Ix (from 1) of the sparse store, in store order.
    TSparseElem SparseElem(int32_t Ix) const noexcept;

    // Sparse to dense at the size of the bounds ("not enough memory on heap" when that
    // cannot be had; the matrix then stays sparse); dense to sparse keeps the non-zeros.
    void SparseToArray();
    void ArrayToSparse(int32_t AllocBy);

    int32_t GetVal(int32_t Col, int32_t Row) const noexcept;
    // Dense: ignored outside. Sparse: a column or row below 1 is ignored; otherwise the
    // triple is replaced or inserted and the dimensions follow the bounds.
    void SetVal(int32_t Col, int32_t Row, int32_t Value);
    void Fill(int32_t Value);
    // True exactly when a new dense block was put in place (the same dimensions: false).
    // Sparse: sets the dimensions and drops the triples outside; false, no event.
    [[nodiscard]] bool Resize(int32_t NewCols, int32_t NewRows);

    void CopyRowToVec(TIntVector* Vec, int32_t Row, int32_t LoCol, int32_t HiCol) const;
    void CopyColToVec(TIntVector* Vec, int32_t Col, int32_t LoRow, int32_t HiRow) const;
    // Nothing for a null Source or one of the other storage form; ID is not copied.
    void Clone(const TIntMatrix* Source);
    void CopyFrom(const TIntMatrix* Source, int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, int32_t DestCol,
                  int32_t DestRow);
    [[nodiscard]] bool Transpose();

    // Statistics; the dense-only ones give 0 or false for a sparse matrix. The sparse forms
    // of Sum and MinMax go over the stored triples in the range (not clamped), MeanVar and
    // the moments count the unstored elements of the clamped range as 0.
    int32_t Sum(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow) const noexcept;
    int32_t Trace() const noexcept;
    void MeanVar(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, double& Mean, double& Variance) const;
    double GeometricMean(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow) const;
    double HarmonicMean(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow) const;
    void SkewKurt(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, double& Skew, double& Kurt) const;
    void SkewKurtSample(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, double& Skew, double& Kurt) const;
    [[nodiscard]] bool Quartiles(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, double& Q1, double& Q2,
                                 double& Q3) const;
    double Percentile(double Prob, int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow) const;
    // A range without stored triples of a sparse matrix gives 2147483647 and -2147483647.
    void MinMax(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, int32_t& Min, int32_t& Max) const noexcept;

    [[nodiscard]] bool Add(const TIntMatrix* Other);
    [[nodiscard]] bool Subtract(const TIntMatrix* Other);
    void SMult(int32_t Factor);
    [[nodiscard]] bool Multiply(const TIntMatrix* B, TIntMatrix* C);
    void SortRows(int32_t KeyCol, bool Ascending, int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow);
    void SortCols(int32_t KeyRow, bool Ascending, int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow);

    void Changed()
    {
        if (OnChange) OnChange(this);
    }
    void SortExchange(uint8_t ExchgWhat, int32_t index1, int32_t index2, int32_t first, int32_t last);

    // Files: the same forms as TMatrix with integers (the binary form with 32-bit values),
    // and the sparse-matrix text file.
    void SaveAsXMLFile(const std::string& FileName, const std::string& ID) const;
    void WriteToOpenXMLFile(TextFile& F, bool Header, const std::string& ID) const;
    void WriteToXMLStream(TStream& Stream, bool Header, const std::string& ID) const;
    [[nodiscard]] bool LoadFromXMLFile(const std::string& FileName, const std::string& ID);
    [[nodiscard]] bool ReadFromOpenXMLFile(TextFile& F, const std::string& ID);
    [[nodiscard]] bool ReadFromXMLStream(TStream& Stream, const std::string& ID);
    int32_t ProcessXmlTag(TMatXmlTag Tag, const std::string& Attributes, const std::string& Content);
    [[nodiscard]] bool StoreOnFile(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow,
                                   const std::string& FileName) const;
    [[nodiscard]] bool LoadFromFile(const std::string& FileName, bool Adjust);
    void SaveToStream(TStream& Stream, int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow) const;
    void SaveToStream(std::unique_ptr<TMemoryStream>& Stream, int32_t LoCol, int32_t LoRow, int32_t HiCol,
                      int32_t HiRow) const;
    [[nodiscard]] bool LoadFromStream(TStream* Stream, bool Adjust);
    // False for a dense matrix, whose file is then left untouched.
    [[nodiscard]] bool StoreSparseMat(const std::string& FileName) const;
    [[nodiscard]] bool LoadSparseMat(const std::string& FileName);

    TNotifyEvent OnChange;
    TSortExchgEvent OnSortExchange;

private:
    size_t Index(int32_t Col, int32_t Row) const noexcept
    {
        return static_cast<size_t>(Row - 1) * static_cast<size_t>(nrCols_) + static_cast<size_t>(Col - 1);
    }
    bool InsideDense(int32_t Col, int32_t Row) const noexcept
    {
        return Col >= 1 && Col <= nrCols_ && Row >= 1 && Row <= nrRows_;
    }
    // The lower-bound place (from 0) of (Col, Row) among the triples.
    size_t LowerBound(int32_t Col, int32_t Row) const noexcept;
    void ClearSparse(int32_t AllocBy);
    // Makes room for one more triple, growing by AllocBy.
    void Reserve(size_t Count);
    void ClampRange(int32_t& LoCol, int32_t& LoRow, int32_t& HiCol, int32_t& HiRow) const noexcept;
    std::unique_ptr<TIntVector> RangeVector(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow) const;
    // Sum, count and the central sums of the clamped range, unstored elements as 0.
    struct RangeMoments;
    RangeMoments Moments(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow) const;
    bool ApplyPendingSize();
    void WriteXml(const detail::TLineSink& Line, const std::string& ID) const;
    // One "cell" element of an XML file: false for a value that is no number; then stored.
    static bool ParseXmlCell(const std::string& Attributes, const std::string& Content, detail::MatXmlCell& Cell);
    void StoreXmlCell(const detail::MatXmlCell& Cell);
    std::array<int32_t, 2> XmlDims() const noexcept { return {nrCols_, nrRows_}; }
    friend struct detail::MatXmlFile;
    static constexpr std::string_view kXmlLabel = "TIntMatrix";
    static constexpr int32_t kXmlDim = 2;

    int32_t nrCols_ = 0;
    int32_t nrRows_ = 0;
    std::string id_;
    bool resizePending_ = false;
    bool sizeRejected_ = false;
    std::array<int32_t, 2> pending_ = {0, 0};
    bool isSparse_ = false;
    int32_t capacity_ = 0;
    int32_t allocBy_ = 1;
    int32_t minCol_ = 2147483647;
    int32_t maxCol_ = 1;
    int32_t minRow_ = 2147483647;
    int32_t maxRow_ = 1;
    std::vector<TSparseElem> sparse_;  // sorted by (Col, Row)
    detail::ZeroBlock<int32_t> dense_;
};

}  // namespace orv
