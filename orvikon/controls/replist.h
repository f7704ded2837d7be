// Replist: a report list on the draw grid. A header row names the columns; the data rows
// show a table of short texts with banded backgrounds, check-box, editable and password
// columns, row selection in three modes, sorting by a header click, a highlighted row and
// column and a line between two rows. The texts live in a TStringArray whose column 0 is
// hidden (kept, saved and loaded, never drawn).
//
//   auto& list = MakeOwned<vcl::TReportListView>(form);   // the form owns it
//   list.SetParent(&form);
//   list.SetNrCols(3);
//   list.SetNrRows(2);
//   list.SetColName(1, "Name");
//   list.SetElem(1, 1, "alpha");                           // table column 1 = grid column 0
//   list.SetCheckedCol(3, true);
//   list.SetElemChecked(3, 1, true);
//   list.SaveAsXMLFile("list.xml", "mylist");              // I/O errors raise
//
// Column and row arguments are table indices (columns 1..NrOfColumns, rows 1..NrOfRows);
// the grid's own events use grid indices. Out-of-range indices are ignored. The XML file
// holds the cells of password columns as they are stored: keep such files private.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "orvikon/foundation/dstruct.h"
#include "orvikon/foundation/orvbase.h"
#include "orvikon/framework/grids.h"

namespace orv {

class TextFile;
class TStream;

class EORVRepListError : public Exception {
public:
    using Exception::Exception;
};

using TNameStrType = std::string;  // at most 50 characters
using TCheckStateChangeEvent = std::function<void(TObject* Sender, bool State, int32_t Col, int32_t Row)>;

// The report list's core; vcl::TReportListView and clx::TReportListView fix it to an edition.
class TCustomReportListView : public TCustomDrawGrid {
public:
    explicit TCustomReportListView(TComponent* AOwner, const orv::TWidgetSet* WidgetSet = nullptr);
    ~TCustomReportListView() override;
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    static const TClassInfo& StaticClassInfo();

    // The elements of the XML file (xmlInvalid: any other name, or the end of the input);
    // nested, as the matrix file has names of its own.
    enum TRepListXmlTag : uint8_t {
        xmlNumCols,
        xmlNumRows,
        xmlColName,
        xmlCheckedColumn,
        xmlCell,
        xmlComment,
        xmlEndReplist,
        xmlInvalid
    };

    // Copies contents, flags, colours, modes and handlers of another report list (not the
    // comment, the file identifier, the line between rows or column widths).
    void Assign(const TPersistent& Source) override;

    // ---- dimensions and cells
    int32_t NrOfColumns() const { return nrCols_; }
    void SetNrCols(int32_t Value);
    int32_t NrOfRows() const { return nrRows_; }
    void SetNrRows(int32_t Value);
    std::string GetElem(int32_t Col, int32_t Row) const;
    void SetElem(int32_t Col, int32_t Row, std::string_view Text);
    bool GetElemChecked(int32_t Col, int32_t Row) const;
    void SetElemChecked(int32_t Col, int32_t Row, bool State);
    // The visible text as a number; a text that is none raises the table's error.
    double GetAsNumber(int32_t Col, int32_t Row) const;
    // The text as stored, with the check flag of a check-box column.
    std::string StoredText(int32_t Col, int32_t Row) const { return cells_->GetString(Col, Row); }
    TNameStrType GetColName(int32_t Col) const;
    void SetColName(int32_t Col, std::string_view Name);
    // The highest column whose name equals (contains, when Partial) Name, case ignored; -1.
    int32_t ColumnIndex(std::string_view Name, bool Partial) const;
    bool GetCheckedCol(int32_t Col) const { return Flag(checked_, Col); }
    void SetCheckedCol(int32_t Col, bool State);
    bool GetColumnEditable(int32_t Col) const { return Flag(editable_, Col); }
    void SetColumnEditable(int32_t Col, bool State);
    bool GetColumnIsPwd(int32_t Col) const { return Flag(password_, Col); }
    void SetColumnIsPwd(int32_t Col, bool State);
    int32_t AddRow();
    int32_t InsertRow(int32_t Row);
    void RemoveRow(int32_t Row);
    void Fill(std::string_view Text);
    void Clear();
    bool SuppressPaint() const { return suppressPaint_; }
    void SetSuppressPaint(bool State);
    const std::string& Comment() const { return comment_; }
    void SetComment(const std::string& Value) { comment_ = Value; }
    const std::string& FileID() const { return fileID_; }
    // The table itself, for reading (its sort order and attribute bytes).
    const TStringArray& Cells() const { return *cells_; }

    // ---- appearance
    TColor ColorHigh() const { return colorHigh_; }
    void SetColorHi(TColor Value) { SetSetup(colorHigh_, Value); }
    TColor ColorText() const { return colorText_; }
    void SetColorNormal(TColor Value) { SetSetup(colorText_, Value); }
    TColor ColorBkgdNormal() const { return colorBkgdNormal_; }
    void SetRColorNormal(TColor Value) { SetSetup(colorBkgdNormal_, Value); }
    TColor ColorBkgdShaded() const { return colorBkgdShaded_; }
    void SetRColorShaded(TColor Value) { SetSetup(colorBkgdShaded_, Value); }
    TColor ColorHighText() const { return colorHighText_; }
    void SetColorHiText(TColor Value) { SetSetup(colorHighText_, Value); }
    TColor ColorSelectedRow() const { return colorSelRow_; }
    void SetColorSelectedRow(TColor Value) { SetSetup(colorSelRow_, Value); }
    TColor ColorSelectedRowText() const { return colorSelRowText_; }
    void SetColorSelectedRowText(TColor Value) { SetSetup(colorSelRowText_, Value); }
    TColor ColorSelectedCol() const { return colorSelCol_; }
    void SetColorSelectedCol(TColor Value) { SetSetup(colorSelCol_, Value); }
    TColor ColorSelectedColText() const { return colorSelColText_; }
    void SetColorSelectedColText(TColor Value) { SetSetup(colorSelColText_, Value); }
    TColor ColorSelectedBoth() const { return colorSelBoth_; }
    void SetColorSelectedBoth(TColor Value) { SetSetup(colorSelBoth_, Value); }
    TColor ColorSelectedBothText() const { return colorSelBothText_; }
    void SetColorSelectedBothText(TColor Value) { SetSetup(colorSelBothText_, Value); }
    bool HighLightBold() const { return highLightBold_; }
    void SetHighLightBold(bool Value) { SetSetup(highLightBold_, Value); }
    int32_t HighLightRow() const { return highLightRow_; }
    void SetHighLightRow(int32_t Value) { SetSetup(highLightRow_, Value); }
    int32_t HighLightColumn() const { return highLightColumn_; }
    void SetHighLightColumn(int32_t Value) { SetSetup(highLightColumn_, Value); }
    TColor InterRowIndicatorColor() const { return interRowColor_; }
    void SetInterRowColor(TColor Value) { SetSetup(interRowColor_, Value); }
    int32_t InterRowIndicatorWidth() const { return interRowWidth_; }
    void SetInterRowWidth(int32_t Value) { SetSetup(interRowWidth_, Value); }
    int32_t RowColPattern() const { return rowColPattern_; }
    void SetColPattern(int32_t Value) { SetSetup(rowColPattern_, Value); }
    int32_t InterRowIndicator() const { return interRow_; }
    // A line just below the gap above row Row (0: none); NrOfRows + 1 marks the list's end.
    void SetInterRowIndi(int32_t Row);

    // ---- widths and heights (table columns)
    int32_t GetDefColWidth() const { return DefaultColWidth(); }
    void SetDefColWidth(int32_t Width);
    int32_t GetDefRowHeight() const { return DefaultRowHeight(); }
    void SetDefRowHeight(int32_t Height);
    int32_t GetColWidths(int32_t Col) const { return Col < 1 ? 0 : ColWidths(Col - 1); }
    void SetColWidths(int32_t Col, int32_t Width);
    void ExpandColWidth(int32_t Col);
    void AutoColWidth(int32_t Col, bool IncludeHeader, int32_t Extra);
    int32_t GetLeftCol() const { return LeftCol(); }
    void SetLeftCol(int32_t Value);
    int32_t GetTopRow() const { return TopRow(); }
    void SetTopRow(int32_t Value);

    // ---- selection and sorting
    // 0 none, 1 single row, 2 several rows (Shift extends from the anchor, Ctrl toggles).
    int32_t RowSelectMode() const { return rowSelectMode_; }
    void SetRowSelectMode(int32_t Mode);
    bool GetRowSelect(int32_t Row) const;
    void SetRowSelect(int32_t Row, bool State);
    bool GetColSelect(int32_t Col) const;
    void SetColSelect(int32_t Col, bool State);
    void SelectAllRows() { SetAllRows(true); }
    void DeselectAllRows() { SetAllRows(false); }
    void SelectAllColumns() { SetAllColumns(true); }
    void DeselectAllColumns() { SetAllColumns(false); }
    int32_t FirstSelectedRow() const;
    int32_t FirstSelectedColumn() const;
    int32_t NumSelectedRows() const;
    int32_t NumSelectedColumns() const;
    // Orders the rows by the texts of Col (flags included), case ignored; equal texts keep
    // their order.
    void Sort(int32_t Col, bool Ascending);
    void UnSort();
    int32_t SortColumn() const { return sortCol_; }
    bool SortAscending() const { return sortAscending_; }
    bool SortEnabled() const { return sortEnabled_; }
    void SetSortEnabled(bool Value) { sortEnabled_ = Value; }
    // Enter moves to the next row and selects it (where the edition's keys select).
    bool AutoAdvance() const { return autoAdvance_; }
    void SetAutoAdvance(bool Value) { autoAdvance_ = Value; }

    // ---- XML file and clipboard
    void WriteToOpenXMLFile(TextFile& F, bool Header, std::string_view ID);
    void WriteToXMLStream(TStream& Stream, bool Header, std::string_view ID);
    void SaveAsXMLFile(const std::string& FileName, std::string_view ID);
    // True when the list's end tag was read. Password flags are kept; a failure after the
    // root line leaves the elements read so far.
    [[nodiscard]] bool ReadFromOpenXMLFile(TextFile& F, std::string_view ID);
    [[nodiscard]] bool ReadFromXMLStream(TStream& Stream, std::string_view ID);
    [[nodiscard]] bool LoadFromXMLFile(const std::string& FileName, std::string_view ID);
    // 0 go on, 1 end of the list, -1 stop with failure.
    int32_t ProcessXmlTag(TRepListXmlTag Tag, std::string_view Attributes, std::string_view Content);
    // The block as text (password cells as shown); Tabs separates fields by TAB, else pads.
    std::string ClipboardText(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, bool Header, bool Tabs) const;
    void CopyToClipBoard(int32_t LoCol, int32_t LoRow, int32_t HiCol, int32_t HiRow, bool Header, bool Tabs);

    TNotifyEvent OnChange;
    TNotifyEvent OnChangeSetup;
    TNotifyEvent OnSelectedChange;
    TCheckStateChangeEvent OnCheckedChange;

protected:
    void AssignTo(TPersistent& Dest) const override;
    void Paint() override;
    void DrawCell(int32_t ACol, int32_t ARow, const TRect& ARect, TGridDrawState AState) override;
    bool SelectCell(int32_t ACol, int32_t ARow) override;
    std::string GetEditText(int32_t ACol, int32_t ARow) override;
    void SetEditText(int32_t ACol, int32_t ARow, const std::string& Value) override;
    bool CanEditShow() const override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void DblClick() override;
    void KeyDown(uint16_t& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;

    // Whether the navigation keys and Enter select rows (the VCL edition's behaviour).
    virtual bool KeysSelectRows() const { return true; }
    // The edition's inactive text and button shadow colours.
    void InitEditionColors(TColor Inactive, TColor BoxShadow);

    void Changed();
    void ChangedSetup();
    void ChangedSelection();
    void CheckStateHasChanged(bool State, int32_t Col, int32_t Row);

private:
    // Suppresses painting for a scope and restores the flag through SetSuppressPaint, so
    // a raised exception cannot leave the list unpainted for good.
    class TPaintPause {
    public:
        explicit TPaintPause(TCustomReportListView& List) : list_(List), saved_(List.suppressPaint_)
        {
            list_.suppressPaint_ = true;
        }
        TPaintPause(const TPaintPause&) = delete;
        TPaintPause& operator=(const TPaintPause&) = delete;
        ~TPaintPause() { list_.SetSuppressPaint(saved_); }

    private:
        TCustomReportListView& list_;
        bool saved_;
    };

    static bool Flag(const std::vector<uint8_t>& Flags, int32_t Col);
    template <class T>
    void SetSetup(T& Field, const T& Value)
    {
        Field = Value;
        Invalidate();
        ChangedSetup();
    }
    void NewTable(int32_t Cols, int32_t Rows, int32_t AllocBy);
    void StringsHasChanged();
    void ResetColumnTables(int32_t OldCols);
    void SetAllRows(bool State);
    void SetAllColumns(bool State);
    void ClearRowBits();
    void SetBit(bool Row, int32_t Index, bool State);
    // Cuts Text with "..." to fit Avail pixels on the canvas.
    std::string FitText(const std::string& Text, int32_t Avail);
    int32_t MeasureText(const std::string& Text);
    void HeaderClick(int32_t Col);
    void DataClick(int32_t Col, int32_t Row, TShiftState Shift, int32_t X, const TRect& Cell);
    template <class Reader>
    bool ReadXML(Reader&& Read, bool Found, const std::string& FoundID);
    template <class WriteLine>
    void WriteXML(WriteLine&& Line, std::string_view ID);

    std::unique_ptr<TStringArray> cells_;
    int32_t nrCols_ = 1;
    int32_t nrRows_ = 0;
    std::vector<std::string> names_;  // index 1..nrCols_
    std::vector<uint8_t> checked_;
    std::vector<uint8_t> editable_;
    std::vector<uint8_t> password_;
    std::string comment_;
    std::string fileID_;
    bool suppressPaint_ = true;
    int32_t sortCol_ = -1;
    bool sortAscending_ = true;
    bool headerDirection_ = true;
    int32_t anchorRow_ = 1;
    TPoint lastMouse_{0, 0};
    int32_t interRow_ = 0;
    bool autoAdvance_ = false;
    TColor colorHigh_ = 0xCC9966;
    TColor colorText_ = 0x002000;
    TColor colorBkgdNormal_ = 0xFFFFFF;
    TColor colorBkgdShaded_ = 0xF0E0D0;
    TColor colorHighText_ = 0xFFFFFF;
    TColor colorSelRow_ = 0x94BAED;
    TColor colorSelRowText_ = 0x800000;
    TColor colorSelCol_ = 0;
    TColor colorSelColText_ = 0;
    TColor colorSelBoth_ = 0;
    TColor colorSelBothText_ = 0;
    bool highLightBold_ = false;
    int32_t highLightRow_ = 0;
    int32_t highLightColumn_ = 0;
    TColor interRowColor_ = 0x0000FF;
    int32_t interRowWidth_ = 3;
    int32_t rowSelectMode_ = 1;
    int32_t rowColPattern_ = 1;
    bool sortEnabled_ = true;
    TColor inactiveColor_;
    TColor boxShadowColor_;
};

}  // namespace orv
