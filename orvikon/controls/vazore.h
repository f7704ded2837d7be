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
#include "orvikon/framework/stdctrls.h"
#include "orvikon/numerics/matrix.h"
#include "orvikon/rtl/exception.h"

namespace orv {

class TStream;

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

// A number found in clipboard text: Col and Row count from 0 at the block's top-left cell.
struct TVAzoreClipNumber {
    int32_t Col = 0;
    int32_t Row = 0;
    double Value = 0;
    friend bool operator==(const TVAzoreClipNumber&, const TVAzoreClipNumber&) = default;
};

// The numbers of a text as a block: every number on a line is the next column, a line
// feed starts the next row (a CR LF counts once), text before the first number is passed
// over. A sign or digit right after a number starts the next one; a decimal comma splits.
std::vector<TVAzoreClipNumber> ExtractClipboardNumbers(std::string_view Text);

// The table text's field for a name: trimmed of characters up to the blank at both ends,
// quotes doubled, runs holding a blank or control character quoted, an empty name a lone
// quote. A quote right before such a character cannot be read back and is left out.
std::string VAzoreNameField(std::string_view Name);
// The name a field of VAzoreNameField reads back as (what the export stores in the table).
std::string VAzoreCleanName(std::string_view Name);

// The name reader's states: one character at a time, see ParseVarName.
enum TVNStates : uint8_t { vsStart, vs1stQuote, vsQuote, vsNormal, vsEnd };

// Which cells a mark action works on: the selection's cells, the selected columns or rows
// over the whole table, or every cell.
enum TVAzoreMarkScope : uint8_t { msRange, msColumn, msRow, msAll };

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

    // ---- Resetting, menu actions, copy buffer and clipboard ------------------------------
    // Default names, decimal places 3, states and attributes 0, no comment, all values 0.
    void Clear();
    // Sets (or clears) Bit in the state bytes of Scope; repaints, then OnChangeSetup.
    void MarkCells(TVAzoreMarkScope Scope, uint8_t Bit, bool Set);
    // Every state byte 0 (also the hidden and "NAN" bits).
    void UnMarkAll();
    // The selected values to 0; one OnChange and one repaint.
    void ClearSelection();
    // The selected values into the edition's copy buffer.
    void CopySelection();
    // The copy buffer from the selection's top-left cell on (cut at the table's edges);
    // one OnChange, one repaint, and the pasted block becomes the selection.
    void PasteCopyBuffer();
    // The numbers of the clipboard's text (ExtractClipboardNumbers) from the selection's
    // top-left cell on; the selection grows over them. Nothing without clipboard text.
    void ExtractFromClipboard();
    // Switches the grid's editing option.
    void ToggleEditing();
    // The names row's (column's) click cell: its column's decimal places one down (-1 to 8).
    void StepPrecision();

    // The grid cell of the last press the mouse handler looked at.
    int32_t ClickCol() const { return clickCol_; }
    int32_t ClickRow() const { return clickRow_; }
    // The in-place editors of names and attributes and of the comment (null in design mode).
    TEdit* NameEdit() const { return nameEdit_; }
    TMemo* CommentMemo() const { return commentMemo_; }
    bool NameEditActive() const { return nameEditActive_; }
    bool CommentEditActive() const { return commentEditActive_; }
    // Whether the grid cell shows inverted (the header menu and the name editor's mark).
    bool CellHighlighted(int32_t ACol, int32_t ARow) const;

    // ---- Table text ---------------------------------------------------------------------
    // Lines end with CR LF, fields with TAB: comment, column and row counts, the flags line,
    // the column names, then per row its attribute, name and values as strff(v, 1,
    // Precision). The names are stored back as written. File errors raise EInOutError.
    void ExportASCFile(const std::string& FileName, int32_t Precision);
    void ExportASCStream(TStream& Stream, int32_t Precision);
    // Replace the table by the text's; 0 or a negative code: -1/-2 a count, -3 a flag,
    // -4 a line feed in the comment line (file) or no storage (the table then unchanged),
    // -5 a row attribute, -6 a value that is no number or missing. A count below 1 raises
    // EORVMatrixError with the table unchanged. The stream reader takes "." and "," and
    // reads a malformed number as 0.
    int32_t ImportASCFile(const std::string& FileName, bool Flag = false);
    int32_t ImportASCStream(TStream& Stream);
    // The text's values (and with ReadNames its names) into the table, its first cell at
    // data cell (StartCol, StartRow); what falls outside the table is dropped.
    int32_t ReadFromASCFile(const std::string& FileName, int32_t StartCol, int32_t StartRow, bool ReadNames);
    int32_t ReadFromASCStream(TStream& Stream, int32_t StartCol, int32_t StartRow, bool ReadNames);
    // The first four lines only; the stream then stands at the fifth.
    int32_t ReadHeaderOfASCFile(const std::string& FileName, std::string& AComment, int32_t& NrCols, int32_t& NrRows,
                                bool& RowAttribs, bool& ColNames, bool& RowNames);
    int32_t ReadHeaderOfASCStream(TStream& Stream, std::string& AComment, int32_t& NrCols, int32_t& NrRows,
                                  bool& RowAttribs, bool& ColNames, bool& RowNames);
    // One character of a name field: true when Ch completed the name (Name holds it and the
    // reader starts over), else false with Name the text so far.
    bool ParseVarName(char Ch, std::string& Name);
    void ResetNameReader()
    {
        parseState_ = vsStart;
        parseName_.clear();
    }

    TNotifyEvent OnChange;
    TNotifyEvent OnChangeSetup;

protected:
    // ---- Keys, in-place editing and the mouse -------------------------------------------
    std::string GetEditText(int32_t ACol, int32_t ARow) override;
    // Reads the text ("," as the point); a number is stored, any other text is dropped.
    void SetEditText(int32_t ACol, int32_t ARow, const std::string& Value) override;
    // With AutoAdvance an Enter the grid took moves the cursor down.
    void KeyPress(char& Key) override;
    // Every key redraws the corner cell.
    void KeyDown(uint16_t& Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    // The edition leaves Enter alone whatever AutoAdvance says.
    void InitAutoAdvanceIgnored() { autoAdvanceIgnored_ = true; }

    void Loaded() override;
    void Paint() override;
    // The grid's painting covers the whole client area: no fill before it.
    void EraseBackground() override;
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
    void SetCommentEditActive(bool Value) { commentEditActive_ = Value; }

    // The text of data cell (c, r) by its state: the number, "NAN" or nothing.
    std::string CellText(int32_t ACol, int32_t ARow) const;

private:
    struct TDataHook;
    // Painting off and the matrix's OnChange unhooked for a scope; both come back at its
    // end (also on an exception), which repaints once.
    class TQuietScope {
    public:
        explicit TQuietScope(TCustomVAzoRe& Editor);
        ~TQuietScope();
        TQuietScope(const TQuietScope&) = delete;
        TQuietScope& operator=(const TQuietScope&) = delete;

    private:
        TCustomVAzoRe& editor_;
        bool wasSuppressed_;
        bool wasHooked_;
    };
    struct TTextCursor;
    struct TTextHeader;
    // Hooks the matrix's OnChange (and an own matrix's sort notification) to this editor.
    void HookData();
    // The selection in data indices.
    TGridRect DataSelection() const;
    // The selection from its top-left cell over Cols x Rows cells, limited to the grid.
    void SelectBlock(int32_t Cols, int32_t Rows);
    void DrawCornerCell();
    void RedrawHeaderCells(int32_t ACol, int32_t ARow);
    // Marks the cell (its rectangle and grid lines inverted) while one or more marks are on;
    // the picture changes at once and repaints keep it.
    void HighlightCell(int32_t ACol, int32_t ARow, bool On);
    void PaintHighlights();
    void BuildMenus();
    // The editors, made at their first use (never in design mode).
    TEdit* NameEditor();
    TMemo* CommentEditor();
    // Draws the cell at once (with its inversion when highlighted).
    void DrawCellNow(int32_t ACol, int32_t ARow, TRect ARect);
    void InvertRect(const TRect& R);
    void OpenHeaderMenu();
    // The header menu over the click cell, which shows inverted while it is open (and, with
    // RunAction, while the chosen action runs); false when the table went in the meantime.
    bool HeaderMenuOverClickCell(bool RunAction);
    void OpenCommentMemo();
    void EditIdentifier();
    void NameEditKeyPress(char& Key);
    void CommentMemoKeyPress(char& Key);
    // The table text, written and read; FileFlavour picks the file readers' rules.
    std::string TableText(const std::string& FirstLineDefault, int32_t Precision, bool StoreComment);
    int32_t ReadHeader(TTextCursor& In, TTextHeader& H);
    int32_t ImportText(TTextCursor& In);
    int32_t ReadIntoTable(TTextCursor& In, int32_t StartCol, int32_t StartRow, bool ReadNames);
    bool ReadNameField(TTextCursor& In, std::string& Name);
    static bool AcceptableDimensions(int32_t NCols, int32_t NRows);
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
    bool nameEditActive_ = false;
    bool autoAdvanceIgnored_ = false;
    TEdit* nameEdit_ = nullptr;
    TMemo* commentMemo_ = nullptr;
    int32_t clickCol_ = 0;
    int32_t clickRow_ = 0;
    struct THighlight {
        TGridCoord Cell;
        int32_t Count;
    };
    std::vector<THighlight> highlights_;
    TVNStates parseState_ = vsStart;
    std::string parseName_;
    int32_t highCol_ = 0;
    int32_t highRow_ = 0;
    std::unique_ptr<TMatrix> ownData_;
    TMatrix* data_ = nullptr;
    std::shared_ptr<TVAzoreCopyBuffer> copyBuffer_;
};

}  // namespace orv
