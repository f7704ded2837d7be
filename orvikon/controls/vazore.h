// Vazore: a table editor for numbers. A grid shows the values of a matrix (its own, or a
// host's bound with AssignAnotherDataMatrix), each data column and row with a name and an
// attribute byte, each column with its decimal places and each cell with a state byte
// (hidden, "NAN", marks A and B). Every change of the matrix fires OnChange and repaints.
//
//   auto& table = MakeOwned<vcl::TVAzoRe>(form);    // the form owns it
//   table.SetParent(&form);
//   table.Redimension(4, 10);                        // data columns 1..4, rows 1..10
//   table.SetColName(1, "Weight");
//   table.SetElem(1, 1, 12.5);                       // OnChange, then a repaint
//   table.SortRows(1, true, 1, 1, 4, 10, true);      // states and names move along
//
// Data indices start at 1; grid indices (DrawCell, the edit texts) count the fixed header
// column and row. Indices outside the table read 0 or empty and write nothing. A dimension
// that cannot be had raises the edition's EORVVAzoreError with the table unchanged.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "orvikon/framework/grids.h"
#include "orvikon/framework/menus.h"
#include "orvikon/numerics/matrix.h"
#include "orvikon/rtl/exception.h"

namespace orv {

// The error of the table editor; each edition raises its own class derived from this one.
class EORVVAzoreError : public Exception {
public:
    using Exception::Exception;
};

// The block buffer the table editors of one edition share (copy in one, paste in another).
struct TVAzoreCopyBuffer {
    TMatrix ClipboardMatrix{1, 1};
    bool ClipboardHasData = false;
};

// State byte bits of a cell.
inline constexpr uint8_t kCellNan = 1;          // shows "NAN"
inline constexpr uint8_t kCellHiddenMask = 63;  // any of these hides the value
inline constexpr uint8_t kCellMarkA = 64;
inline constexpr uint8_t kCellMarkB = 128;

// The table editor's core; vcl::TVAzoRe and clx::TVAzoRe fix it to an edition.
class TCustomVAzoRe : public TCustomDrawGrid {
public:
    static constexpr size_t kMaxNameLength = 50;
    static constexpr int32_t kNamesColWidth = 80;
    static constexpr int32_t kDefaultDMask = 0x7FFFFF7F;
    static constexpr int32_t kDefaultHMask = 0x7FFFFFFF;
    // The captions of the data menu's and the header menu's items, in mask bit order.
    static constexpr std::array<std::string_view, 10> kDataMenuCaptions = {"Mark as type A",
                                                                           "Mark as type B",
                                                                           "Unmark type A",
                                                                           "Unmark type B",
                                                                           "Unmark All",
                                                                           "Clear",
                                                                           "Copy",
                                                                           "Paste",
                                                                           "Edit on/off",
                                                                           "Extract from Clipboard"};
    static constexpr std::array<std::string_view, 2> kHeaderMenuCaptions = {"Edit Identifier", "Change Precision"};

    explicit TCustomVAzoRe(TComponent* AOwner, const orv::TWidgetSet* WidgetSet = nullptr);
    ~TCustomVAzoRe() override;
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    static const TClassInfo& StaticClassInfo();

    // ---- Data ---------------------------------------------------------------------------
    // Binds a host's matrix (nullptr is ignored): the table takes its dimensions (resizing
    // only an own matrix), lets the previous matrix go and hooks M's OnChange. The host
    // keeps M alive while it is bound; it is never freed or resized by the binding.
    void AssignAnotherDataMatrix(TMatrix* M);
    // Dimensions, names, attributes, values and cell states of Source, without repainting.
    void CopyContentsFrom(const TCustomVAzoRe& Source);
    double GetElem(int32_t ACol, int32_t ARow) const { return data_->GetVal(ACol, ARow); }
    void SetElem(int32_t ACol, int32_t ARow, double Value) { data_->SetVal(ACol, ARow, Value); }
    void Fill(double Value) { data_->Fill(Value); }
    bool DataIsForeign() const { return dataIsForeign_; }

    // Fire OnChange (data) and OnChangeSetup (presentation) when assigned.
    void Changed();
    void ChangedSetup();

    // While true, Paint does nothing; switching it off repaints once.
    bool SuppressPaint() const { return suppressPaint_; }
    void SetSuppressPaint(bool Value);
    // Characters below 32 are removed.
    const std::string& Comment() const { return comment_; }
    void SetComment(const std::string& Value);
    bool AutoAdvance() const { return autoAdvance_; }
    void SetAutoAdvance(bool Value) { autoAdvance_ = Value; }

    TColor ColorNormal() const { return colorNormal_; }
    void SetColorNormal(TColor Value);
    TColor ColorSelected() const { return colorSelected_; }
    void SetColorSelected(TColor Value);
    TColor ColorMarkedA() const { return colorMarkedA_; }
    void SetColorMarkedA(TColor Value);
    TColor ColorMarkedB() const { return colorMarkedB_; }
    void SetColorMarkedB(TColor Value);
    TColor ColorMarkedBoth() const { return colorMarkedBoth_; }
    void SetColorMarkedBoth(TColor Value);

    // ---- Dimensions, names, attributes --------------------------------------------------
    int32_t NrOfColumns() const { return nrCols_; }
    void SetNrOfColumns(int32_t Value);
    int32_t NrOfRows() const { return nrRows_; }
    void SetNrOfRows(int32_t Value);
    // Keeps names, attributes, decimal places and states where old and new overlap; new
    // columns take the last column's width and decimal places.
    void Redimension(int32_t NCols, int32_t NRows);

    std::string GetColName(int32_t ACol) const;
    void SetColName(int32_t ACol, const std::string& Name);
    std::string GetRowName(int32_t ARow) const;
    void SetRowName(int32_t ARow, const std::string& Name);
    uint8_t GetColAttrib(int32_t ACol) const;
    void SetColAttrib(int32_t ACol, uint8_t Value);
    uint8_t GetRowAttrib(int32_t ARow) const;
    void SetRowAttrib(int32_t ARow, uint8_t Value);
    // The first column (row) whose name equals Name, trimmed and ASCII upper-cased; 0 if none.
    int32_t FindColIndex(const std::string& Name) const;
    int32_t FindRowIndex(const std::string& Name) const;

    bool AttribRowVisible() const { return rowAttCols_ >= 1; }
    void SetAttribRowVisible(bool Value);
    bool AttribColVisible() const { return colAttRows_ >= 1; }
    void SetAttribColVisible(bool Value);

    // Minimum width of the cell texts in characters, 1..20 (others are ignored).
    int32_t NumWidth() const { return numWidth_; }
    void SetNumWidth(int32_t Value);
    // -1 (exponent form) .. 8; 0 outside the columns.
    int8_t GetDecPlaces(int32_t ACol) const;
    void SetDecPlaces(int32_t ACol, int32_t Value);

    // ACol: a data column, 0 the names column, negative the row-attribute column.
    int32_t GetColWidths(int32_t ACol) const;
    void SetColWidths(int32_t ACol, int32_t Value);
    // Every column takes the new width; the names and attribute columns keep theirs.
    int32_t DefaultColWidth() const { return TCustomGrid::DefaultColWidth(); }
    void SetDefaultColWidth(int32_t Value);
    // Fits a column's width to its widest text plus 8 + Margin pixels.
    void AutoColWidth(int32_t ACol, bool IncludeName, int32_t Margin);

    // Bit i-1 enables item i of the data (header) menu.
    int32_t PopupDMask() const { return popupDMask_; }
    void SetPopupDMask(int32_t Value);
    int32_t PopupHMask() const { return popupHMask_; }
    void SetPopupHMask(int32_t Value);
    TPopupMenu& PopupDTAction() const { return *popupDTAction_; }
    TPopupMenu& PopupHTAction() const { return *popupHTAction_; }

    // ---- Cell states, marks, sorting ----------------------------------------------------
    uint8_t GetCellState(int32_t ACol, int32_t ARow) const;
    void SetCellState(int32_t ACol, int32_t ARow, uint8_t State);
    bool GetElemMarkedA(int32_t ACol, int32_t ARow) const { return (GetCellState(ACol, ARow) & kCellMarkA) != 0; }
    bool GetElemMarkedB(int32_t ACol, int32_t ARow) const { return (GetCellState(ACol, ARow) & kCellMarkB) != 0; }
    void SetElemMarkedA(int32_t ACol, int32_t ARow, bool Value);
    void SetElemMarkedB(int32_t ACol, int32_t ARow, bool Value);
    bool IfRowMarked(int32_t ARow) const;
    bool IfColumnMarked(int32_t ACol) const;
    // These three do not repaint.
    void MarkAllElemsA();
    void MarkAllElemsB();
    void UnMarkAllElems();
    // Sorts rows LoRow..HiRow by column KeyCol (columns LoCol..HiCol by row KeyRow); the
    // states move with the values of an own matrix, and with ExchgNames the names and
    // attributes (and for columns the decimal places) too.
    void SortRows(int32_t KeyCol, bool Ascending, int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow,
                  bool ExchgNames);
    void SortCols(int32_t KeyRow, bool Ascending, int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow,
                  bool ExchgNames);

    // The grid column and row of the highlighted header cells.
    int32_t HighCol() const { return highCol_; }
    int32_t HighRow() const { return highRow_; }

    // The copy buffer of this table's edition (null for a core outside an edition).
    TVAzoreCopyBuffer* CopyBuffer() const { return copyBuffer_.get(); }

    TNotifyEvent OnChange;
    TNotifyEvent OnChangeSetup;

protected:
    void Loaded() override;
    void Paint() override;
    void DrawCell(int32_t ACol, int32_t ARow, const TRect& ARect, TGridDrawState AState) override;
    // The own matrix's sort notification: moves states (and names) with the values.
    void ExchangeDuringSort(TObject* Sender, uint8_t ExchgWhat, int32_t index1, int32_t index2, int32_t first,
                            int32_t last);
    // Raises the edition's EORVVAzoreError.
    [[noreturn]] virtual void RaiseVAzoreError(const std::string& Message) const;
    // The edition's system window colour behind the corner cell.
    void InitWindowColor(TColor Value) { windowColor_ = Value; }
    // Takes part in an edition's shared copy buffer: the first table creates it, the last
    // lets it go.
    void JoinCopyBuffer(std::weak_ptr<TVAzoreCopyBuffer>& EditionSlot);

    // While the comment is being edited the corner cell says so.
    bool CommentEditActive() const { return commentEditActive_; }
    void SetCommentEditActive(bool Value) { commentEditActive_ = Value; }

    // The text of data cell (c, r) by its state: the number, "NAN" or nothing.
    std::string CellText(int32_t ACol, int32_t ARow) const;

private:
    struct TDataHook;
    // The editor's change path of its matrix: OnChange, then a repaint.
    void DataHasChanged();
    void RepaintNow();
    bool HookedTo(const TMatrix& M) const;
    void ReleaseData();
    // Redimension; ResizeMatrix false leaves a bound host's matrix alone.
    void Reshape(int32_t NCols, int32_t NRows, bool ResizeMatrix);
    size_t StateIndex(int32_t ACol, int32_t ARow) const
    {
        return static_cast<size_t>(ARow - 1) * static_cast<size_t>(nrCols_) + static_cast<size_t>(ACol - 1);
    }
    bool InTable(int32_t ACol, int32_t ARow) const
    {
        return ACol >= 1 && ACol <= nrCols_ && ARow >= 1 && ARow <= nrRows_;
    }
    void StoreColor(TColor& Field, TColor Value);
    void SetMark(int32_t ACol, int32_t ARow, uint8_t Bit, bool Value);
    void OrAllStates(uint8_t Bits);
    void EnableItems(TPopupMenu& Menu, int32_t Mask);

    bool autoAdvance_ = false;
    int32_t attribColWidth_ = 32;
    std::string comment_;
    std::vector<uint8_t> rowAttribs_;
    std::vector<uint8_t> colAttribs_;
    int32_t rowAttCols_ = 1;
    int32_t colAttRows_ = 0;
    std::vector<int8_t> decPlaces_;
    std::vector<uint8_t> cellStates_;  // (c, r) at (r - 1) * NrOfColumns + c - 1
    std::vector<std::string> colNames_;
    std::vector<std::string> rowNames_;
    bool dataIsForeign_ = false;
    int32_t numWidth_ = 1;
    int32_t nrCols_ = 3;
    int32_t nrRows_ = 4;
    bool exchgNames_ = false;
    bool suppressPaint_ = false;
    TPopupMenu* popupDTAction_ = nullptr;
    int32_t popupDMask_ = kDefaultDMask;
    TPopupMenu* popupHTAction_ = nullptr;
    int32_t popupHMask_ = kDefaultHMask;
    TColor colorNormal_ = 0x002000;
    TColor colorMarkedA_ = 0x0000FF;
    TColor colorMarkedB_ = 0xFF0000;
    TColor colorMarkedBoth_ = 0xCC00BB;
    TColor colorSelected_ = 0xFFFFFF;
    TColor windowColor_;
    bool commentEditActive_ = false;
    int32_t highCol_ = 0;
    int32_t highRow_ = 0;
    std::unique_ptr<TMatrix> ownData_;
    TMatrix* data_ = nullptr;
    std::shared_ptr<TVAzoreCopyBuffer> copyBuffer_;
};

}  // namespace orv
