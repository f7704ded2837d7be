// Dstruct: small data structures and codes. A bit field, a byte FIFO, a run-length coder
// component with the lead-in byte $A5, the string array, CRC-16 and CRC-32 checksums, the
// base-85 text coding of streams and a generator of k-element combinations.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "orvikon/framework/component.h"
#include "orvikon/rtl/exception.h"
#include "orvikon/rtl/object.h"

namespace orv {

class TStream;
class TextFile;

// Raised by the constructors of this unit for bad sizes and failed allocations; messages
// begin with "DSTRUCT: ".
class EORVDStructError : public Exception {
public:
    using Exception::Exception;
};

// ---------------------------------------------------------------------------------------
// Bit field, byte FIFO, run-length coder
// ---------------------------------------------------------------------------------------

// Logical combination of two bit fields, this := this Op Other.
enum TLogicOp : uint8_t { loAND, loOR, loXOR, loANDNot, loORNot, loXORNot };

// A field of the bits 0..Size (Size + 1 bits), least significant bit of each byte first.
// Bits above Size are never set.
class TBitFld : public TObject {
public:
    explicit TBitFld(int32_t Size);
    ~TBitFld() override;

    int32_t Size() const { return size_; }
    // Sizes below 1 are ignored; the bits kept keep their values, new bits are clear.
    void SetSize(int32_t NewSize);
    void Clear();

    // Indices outside 0..Size are ignored (GetBit answers false).
    void SetBit(int32_t Ix, bool Value);
    void ToggleBit(int32_t Ix);
    bool GetBit(int32_t Ix) const;

    int32_t CountTrueBits() const;
    void Invert();
    // Does nothing unless Other has the same Size.
    void CombineWith(const TBitFld& Other, TLogicOp Op);
    // Sets Round(Percent% of the Size + 1 bits) bits at random places, drawn from the
    // process-wide generator; Percent is clamped to 0..100.
    void RandomFill(double Percent);

private:
    void MaskTail();

    int32_t size_ = 0;
    std::vector<uint8_t> data_;
};

// A byte ring buffer of Size slots holding at most Size - 1 bytes.
class TFifo : public TObject {
public:
    explicit TFifo(int32_t Size);
    ~TFifo() override;

    int32_t Size() const { return size_; }
    // False when the FIFO is full.
    bool PutByte(uint8_t B);
    // Stores B in any case; when the FIFO was full the oldest byte is dropped first and
    // the answer is true.
    bool ForceByte(uint8_t B);
    // Puts B back at the read end so that it is read next; false when full.
    bool LoadBack(uint8_t B);
    // False when empty.
    bool GetByte(uint8_t& B);
    // The byte Ix places after the oldest one (0 = next to be read), left in place; false
    // unless 0 <= Ix < CountBytes().
    bool SenseByte(int32_t Ix, uint8_t& B) const;
    void Clear();
    int32_t CountBytes() const;

private:
    int32_t Advance(int32_t Ptr) const { return Ptr + 1 == size_ ? 0 : Ptr + 1; }

    int32_t size_ = 0;
    int32_t inPtr_ = 0;   // next slot to write (0-based)
    int32_t outPtr_ = 0;  // next slot to read (0-based)
    std::vector<uint8_t> buffer_;
};

// Decoder state of TRLEncoder.
enum TDecodeSt : uint8_t { rlData, rlLeadin, rlCnt };

// Run-length coder. A byte other than $A5 that occurs once or twice in a row is written
// as it is; a run of three or more equal bytes, and any run of $A5, is written as the
// triple $A5, count (1..255), byte. An encoding ends with one closing triple for the
// pending run (count 0 when none is pending). The host feeds data with Encode or Decode
// and fetches a block of BufLeng bytes with GetResult whenever they answer true; Finish
// delivers the last, shorter block. The output buffer grows as needed, so no byte is lost.
class TRLEncoder : public TComponent {
public:
    static constexpr uint8_t LeadIn = 0xA5;

    explicit TRLEncoder(TComponent* AOwner);
    ~TRLEncoder() override;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

    // Published, no declared default (256 after construction).
    int32_t BufLeng() const { return bufLeng_; }
    // N below 1 raises EORVDStructError and keeps the old length; waiting bytes are kept.
    void SetBufLeng(int32_t N);

    // Encodes Data[0..NBytes-1] (at most Data.size() bytes); true when at least BufLeng
    // bytes are waiting.
    bool Encode(std::span<const uint8_t> Data, int32_t NBytes);
    // Decodes one byte; true when at least BufLeng bytes are waiting.
    bool Decode(uint8_t B);
    // When at least BufLeng bytes are waiting, moves the first BufLeng of them (at most
    // Data.size()) to Data; answers the number moved, 0 otherwise.
    int32_t GetResult(std::span<uint8_t> Data);
    // An encoder first writes its closing triple (once per encoding); then up to BufLeng
    // waiting bytes (at most Data.size()) are moved to Data. Answers the number moved;
    // call again while bytes are waiting.
    int32_t Finish(std::span<uint8_t> Data);
    void Reset();

    // Bytes waiting in the output buffer.
    int32_t WaitingBytes() const { return static_cast<int32_t>(buffer_.size()); }

private:
    void WriteRun();
    int32_t Deliver(std::span<uint8_t> Data, int32_t Limit);

    int32_t bufLeng_ = 256;
    std::vector<uint8_t> buffer_;  // the waiting bytes; capacity 4 x BufLeng at least
    TDecodeSt decodeState_ = rlData;
    uint8_t count_ = 0;
    uint8_t last_ = 0;
    bool decoding_ = false;  // Decode was called since the last Reset
    bool closed_ = false;    // the closing triple is written and nothing encoded since
};

// ---------------------------------------------------------------------------------------
// String array
// ---------------------------------------------------------------------------------------

// A table of short texts (at most 255 characters), columns 0..NrCols and rows 1..NrRows,
// with an attribute byte per stored row and per column 1..NrCols and a row sort order.
// Texts are packed into 32 KiB blocks and reached through cell handles (block number in
// the high 16 bits, 1-based offset in the low 16 bits, 0 for an empty cell). Rows are
// addressed as shown (row r is stored row SortOrder[r]); out-of-range arguments are
// ignored.
class TStringArray : public TObject {
public:
    // Raises EORVDStructError "array dimensions zero or negative" for NrCols or NrRows
    // below 1; an AllocRowsBy below 1 counts as 1.
    TStringArray(int32_t NrCols, int32_t NrRows, int32_t AllocRowsBy);
    TStringArray(TStringArray&&) = default;
    TStringArray& operator=(TStringArray&&) = default;
    ~TStringArray() override;

    int32_t NrCols() const { return nrCols_; }
    int32_t NrRows() const { return nrRows_; }
    int32_t AllocRowsBy() const { return allocRowsBy_; }
    void SetNrCols(int32_t N);
    void SetNrRows(int32_t N);
    // Used by the next reallocation; below 1 counts as 1.
    void SetAllocRowsBy(int32_t N);

    std::string GetString(int32_t Col, int32_t Row) const;
    // Stores S cut to 255 characters and fires OnChange.
    void SetString(int32_t Col, int32_t Row, std::string_view S);
    // The cell text, blanks stripped, as a decimal literal; anything else raises
    // EORVDStructError "TStringList: Invalid numeric string: [Col,Row]: text".
    double GetAsNumber(int32_t Col, int32_t Row) const;
    uint8_t GetRowAttrib(int32_t Row) const;
    void SetRowAttrib(int32_t Row, uint8_t Attr);
    uint8_t GetColAttrib(int32_t Col) const;
    void SetColAttrib(int32_t Col, uint8_t Attr);
    // The stored row shown at Row; -1 outside.
    int32_t GetSortOrder(int32_t Row) const;
    // No event; the caller keeps the sort order a permutation.
    void SetSortOrder(int32_t Row, int32_t StoredRow);

    // False for sizes below 1 and for a table too large to allocate (nothing changes).
    // When rows are cut, the sort order keeps the surviving rows in their shown order.
    [[nodiscard]] bool Resize(int32_t NewCols, int32_t NewRows);
    int32_t AddRow();
    void InsertRow(int32_t Row);
    void RemoveRow(int32_t Row);
    // Everything empty and unsorted, one empty block; no event.
    void Clear();
    void Fill(std::string_view S);
    bool ColumnEmpty(int32_t Col) const;
    bool RowEmpty(int32_t Row) const;

    // First cell (columns ascending, then rows as shown) containing / equal to S; -1 as
    // a bound means all. Col and Row are left unchanged when nothing matches.
    bool FindCell(std::string_view S, bool CaseSensitive, int32_t ColLo, int32_t ColHi, int32_t RowLo, int32_t RowHi,
                  int32_t& Col, int32_t& Row) const;
    bool FindCellExact(std::string_view S, bool CaseSensitive, int32_t ColLo, int32_t ColHi, int32_t RowLo,
                       int32_t RowHi, int32_t& Col, int32_t& Row) const;
    // Binary search of a column sorted as shown; Row is the last row examined.
    bool FindCellInSortedColumn(std::string_view S, bool CaseSensitive, int32_t Col, int32_t RowLo, int32_t RowHi,
                                bool Ascending, int32_t& Row) const;
    // Comb sort of the sort order by the lower-cased texts of column Col; fires OnChange.
    void Sort(int32_t Col, bool Ascending);
    void UnSort();
    // Compacts every block, dropping the dead texts.
    void GarbageCollection();

    // The XML file: "<strarray>" of the house layout, one <cell> line per non-empty cell
    // in the shown order. The writers let the I/O error propagate.
    void SaveAsXMLFile(const std::string& FileName, std::string_view DataID);
    void WriteToOpenXMLFile(TextFile& F, bool WriteHeader, std::string_view DataID);
    // False when the file cannot be opened or holds no matching array.
    [[nodiscard]] bool LoadFromXMLFile(const std::string& FileName, std::string_view DataID);
    // True when the array's end tag was read.
    [[nodiscard]] bool ReadFromOpenXMLFile(TextFile& F, std::string_view DataID);

    TNotifyEvent OnChange;

private:
    static constexpr int32_t kBlockSize = 32768;

    void Changed();
    uint32_t& Handle(int32_t Col, int32_t StoredRow);
    uint32_t Handle(int32_t Col, int32_t StoredRow) const;
    std::string_view TextAt(uint32_t Handle) const;
    [[nodiscard]] uint32_t StoreText(std::string_view S);
    bool InTable(int32_t Col, int32_t Row) const;
    int32_t Stored(int32_t Row) const { return sortOrder_[static_cast<size_t>(Row)]; }
    template <class Match>
    bool FindFirst(std::string_view S, bool CaseSensitive, int32_t ColLo, int32_t ColHi, int32_t RowLo, int32_t RowHi,
                   int32_t& Col, int32_t& Row, Match&& Matches) const;
    // Moves the texts and attributes of the stored rows From..To one stored row by Step
    // through SetString and SetRowAttrib (the sort order natural meanwhile).
    void MoveStoredRows(int32_t From, int32_t To, int32_t Step);

    int32_t nrCols_ = 0;
    int32_t nrRows_ = 0;
    int32_t allocRowsBy_ = 1;
    int32_t allocRows_ = 0;
    std::vector<int32_t> blockFill_;
    std::vector<uint32_t> cells_;
    std::vector<std::unique_ptr<uint8_t[]>> blocks_;
    std::vector<int32_t> sortOrder_;  // index 1..allocRows_ (entry 0 unused)
    std::vector<uint8_t> rowAttr_;    // per stored row, index 0 = row 1
    std::vector<uint8_t> colAttr_;    // index 0 = column 1
    // For each text length, the first block that may still take such a text: free space
    // only shrinks between compactions, so the blocks before it never will.
    std::array<uint32_t, 256> roomFrom_{};
};

// ---------------------------------------------------------------------------------------
// Checksums, base-85 coding, combinations
// ---------------------------------------------------------------------------------------

// Start value of CRC-16: crcZModem 0 (CRC-16/XMODEM), crcCCITT $FFFF (CRC-16/CCITT-FALSE).
enum TCRC16Mode : uint8_t { crcZModem, crcCCITT };

// One step of CRC-16 with the polynomial $1021, most significant bit first.
uint16_t CalcNextCRC16(uint8_t B, uint16_t CRC);
// CRC-16 of N bytes from the start value of Mode, without final inversion; N <= 0 gives
// the start value.
uint16_t CRC16ofBuffer(const void* Buf, int32_t N, TCRC16Mode Mode);
// One step of the standard CRC-32 (reflected polynomial $EDB88320) on the raw register.
uint32_t CalcNextCRC32(uint8_t B, uint32_t CRC);
// The standard CRC-32 of N bytes ("123456789" gives $CBF43926); N < 1 gives 0.
uint32_t CRC32ofBuffer(const void* Buf, int32_t N);

// Writes the input from its position to its end as base-85 text: each group of 4 bytes
// as 5 digits '!'..'u' ('z' for four zero bytes), a final group of n < 4 bytes as the
// n + 1 digits of its own n-byte value (not padded), then "~>". No line breaks.
void EncodeASCII85(TStream& InStream, TStream& OutStream);
// Reads base-85 text (CR and LF skipped) up to "~" or the end of the input and writes the
// bytes. Answers 0, or -1 when a character outside '!'..'u' occurred or a group's value
// does not fit its bytes, or -2 when a 'z' occurred inside a group (the last finding
// counts). Failures of the output stream propagate as its own exceptions.
int32_t DecodeASCII85(TStream& InStream, TStream& OutStream);

// Generator of k-element combinations of 1..N in lexicographic order: Comb[0] holds k,
// Comb[1..k] the current combination. Steps to the next one and answers true; answers
// false and leaves Comb unchanged after the last one, or when k does not fit Comb, k > N
// or N > 255.
[[nodiscard]] bool NextCombination(std::span<uint8_t> Comb, int32_t N);

// The unit's Register: puts TRLEncoder on the palette page "ORV".
void RegisterDstruct();

}  // namespace orv
