#include "orvikon/controls/replist.h"

#include <algorithm>
#include <new>

#include "orvikon/foundation/stringl.h"
#include "orvikon/framework/guards.h"
#include "orvikon/rtl/stringlist.h"
#include "orvikon/rtl/system.h"

namespace orv {

namespace {

constexpr size_t kMaxText = 255;
constexpr size_t kMaxName = 50;
constexpr char kCheckedFlag = 'X';
constexpr char kUncheckedFlag = ' ';
constexpr const char* kNoMemory = "ReportListView: not enough memory on heap";
constexpr TGridOptions kListOptions{goFixedVertLine, goFixedHorzLine, goColSizing, goRowSelect, goThumbTracking};

std::string DefaultName(int32_t Col)
{
    return "C-" + std::to_string(Col);
}

std::string Cut(std::string_view S, size_t N)
{
    return std::string(S.substr(0, std::min(S.size(), N)));
}

}  // namespace

TCustomReportListView::TCustomReportListView(TComponent* AOwner, const orv::TWidgetSet* WidgetSet)
    : TCustomDrawGrid(AOwner, WidgetSet), inactiveColor_(clInactiveCaption), boxShadowColor_(clBtnShadow)
{
    SetFixedCols(0);
    SetFixedRows(1);
    nrCols_ = std::max(ColCount(), 1);
    nrRows_ = std::max(RowCount() - 1, 0);
    NewTable(nrCols_, std::max(nrRows_, 1), 10);
    cells_->Clear();
    ResetColumnTables(0);
    SetOptions(kListOptions);
    suppressPaint_ = false;
}

TCustomReportListView::~TCustomReportListView() = default;

const TClassInfo& TCustomReportListView::StaticClassInfo()
{
    using L = TCustomReportListView;
    // clang-format off
    static const TClassInfo info(TClassBuilder<L>("TReportListView", TCustomDrawGrid::StaticClassInfo())
        .Property("NrOfColumns", &L::NrOfColumns, &L::SetNrCols)
        .Property("NrOfRows", &L::NrOfRows, &L::SetNrRows)
        .Property("AutoAdvance", &L::AutoAdvance, &L::SetAutoAdvance)
        .Color("ColorHigh", &L::ColorHigh, &L::SetColorHi)
        .Color("ColorText", &L::ColorText, &L::SetColorNormal)
        .Color("ColorBkgdNormal", &L::ColorBkgdNormal, &L::SetRColorNormal)
        .Color("ColorBkgdShaded", &L::ColorBkgdShaded, &L::SetRColorShaded)
        .Color("ColorHighText", &L::ColorHighText, &L::SetColorHiText)
        .Color("ColorSelectedRow", &L::ColorSelectedRow, &L::SetColorSelectedRow)
        .Color("ColorSelectedRowText", &L::ColorSelectedRowText, &L::SetColorSelectedRowText)
        .Color("ColorSelectedCol", &L::ColorSelectedCol, &L::SetColorSelectedCol)
        .Color("ColorSelectedColText", &L::ColorSelectedColText, &L::SetColorSelectedColText)
        .Color("ColorSelectedBoth", &L::ColorSelectedBoth, &L::SetColorSelectedBoth)
        .Color("ColorSelectedBothText", &L::ColorSelectedBothText, &L::SetColorSelectedBothText)
        .Property("DefaultColWidth", &L::GetDefColWidth, &L::SetDefColWidth)
        .Property("DefaultRowHeight", &L::GetDefRowHeight, &L::SetDefRowHeight)
        .Property("HighLightBold", &L::HighLightBold, &L::SetHighLightBold)
        .Property("HighLightRow", &L::HighLightRow, &L::SetHighLightRow)
        .Property("HighLightColumn", &L::HighLightColumn, &L::SetHighLightColumn)
        .Color("InterRowIndicatorColor", &L::InterRowIndicatorColor, &L::SetInterRowColor)
        .Property("InterRowIndicatorWidth", &L::InterRowIndicatorWidth, &L::SetInterRowWidth)
        .Property("LeftCol", &L::GetLeftCol, &L::SetLeftCol)
        .Property("RowSelectMode", &L::RowSelectMode, &L::SetRowSelectMode)
        .Property("RowColPattern", &L::RowColPattern, &L::SetColPattern)
        .Property("SortEnabled", &L::SortEnabled, &L::SetSortEnabled)
        .Property("TopRow", &L::GetTopRow, &L::SetTopRow)
        .Property("Align", &L::Align, &L::SetAlign, TAlignNames).Default(alNone)
        .Property("Anchors", &L::Anchors, &L::SetAnchors, TAnchorKindNames).Default(TAnchors{akLeft, akTop})
        .Property("Constraints", &L::Constraints, nullptr)
        .Color("Color", &L::Color, &L::SetColor).Default(clWindow)
        .Property("DefaultDrawing", &L::DefaultDrawing, &L::SetDefaultDrawing).Default(true)
        .Property("DragMode", &L::DragMode, &L::SetDragMode, TDragModeNames).Default(dmManual)
        .Property("Enabled", &L::Enabled, &L::SetEnabled).Default(true)
        .Color("FixedColor", &L::FixedColor, &L::SetFixedColor).Default(clBtnFace)
        .Property("Font", &L::Font, nullptr)
        // Stored always: the list starts with its own options, so a list given the grid's
        // default options would otherwise read back with the list's.
        .Property("Options", &L::Options, &L::SetOptions, TGridOptionNames)
        .Property("ParentFont", &L::ParentFont, &L::SetParentFont).Default(true)
        .Property("ParentShowHint", &L::ParentShowHint, &L::SetParentShowHint).Default(true)
        .Property("PopupMenu", &L::PopupMenu, &L::SetPopupMenu)
        .Property("ScrollBars", &L::ScrollBars, &L::SetScrollBars, TScrollStyleNames).Default(ssBoth)
        .Property("ShowHint", &L::ShowHint, &L::SetShowHint).Stored([](const L& o) { return !o.ParentShowHint(); })
        .Property("TabOrder", &L::TabOrder, &L::SetTabOrder).Default(-1)
        .Property("Visible", &L::Visible, &L::SetVisible).Default(true)
        .Event("OnChange", &L::OnChange)
        .Event("OnChangeSetup", &L::OnChangeSetup)
        .Event("OnSelectedChange", &L::OnSelectedChange)
        .Event("OnCheckedChange", &L::OnCheckedChange)
        .Event("OnGetEditText", InheritedEvent<L>(&TCustomDrawGrid::OnGetEditText))
        .Event("OnSetEditText", InheritedEvent<L>(&TCustomDrawGrid::OnSetEditText))
        .Event("OnClick", InheritedEvent<L>(&TControl::OnClick))
        .Event("OnContextPopup", InheritedEvent<L>(&TControl::OnContextPopup))
        .Event("OnDblClick", InheritedEvent<L>(&TControl::OnDblClick))
        .Event("OnDragDrop", InheritedEvent<L>(&TControl::OnDragDrop))
        .Event("OnDragOver", InheritedEvent<L>(&TControl::OnDragOver))
        .Event("OnDrawCell", InheritedEvent<L>(&TCustomDrawGrid::OnDrawCell))
        .Event("OnEndDrag", InheritedEvent<L>(&TControl::OnEndDrag))
        .Event("OnGetEditMask", InheritedEvent<L>(&TCustomDrawGrid::OnGetEditMask))
        .Event("OnKeyDown", InheritedEvent<L>(&TWinControl::OnKeyDown))
        .Event("OnKeyPress", InheritedEvent<L>(&TWinControl::OnKeyPress))
        .Event("OnMouseDown", InheritedEvent<L>(&TControl::OnMouseDown))
        .Event("OnMouseMove", InheritedEvent<L>(&TControl::OnMouseMove))
        .Event("OnMouseUp", InheritedEvent<L>(&TControl::OnMouseUp))
        .Event("OnMouseWheelDown", InheritedEvent<L>(&TControl::OnMouseWheelDown))
        .Event("OnMouseWheelUp", InheritedEvent<L>(&TControl::OnMouseWheelUp))
        .Event("OnRowMoved", InheritedEvent<L>(&TCustomDrawGrid::OnRowMoved))
        .Event("OnSelectCell", InheritedEvent<L>(&TCustomDrawGrid::OnSelectCell))
        .Event("OnTopLeftChanged", InheritedEvent<L>(&TCustomDrawGrid::OnTopLeftChanged)));
    // clang-format on
    return info;
}

void TCustomReportListView::InitEditionColors(TColor Inactive, TColor BoxShadow)
{
    inactiveColor_ = Inactive;
    boxShadowColor_ = BoxShadow;
}

void TCustomReportListView::NewTable(int32_t Cols, int32_t Rows, int32_t AllocBy)
{
    cells_ = std::make_unique<TStringArray>(Cols, Rows, AllocBy);
    cells_->OnChange = [this](TObject*) { StringsHasChanged(); };
}

bool TCustomReportListView::Flag(const std::vector<uint8_t>& Flags, int32_t Col)
{
    return Col >= 1 && static_cast<size_t>(Col) < Flags.size() && Flags[static_cast<size_t>(Col)] != 0;
}

void TCustomReportListView::ResetColumnTables(int32_t OldCols)
{
    const size_t n = static_cast<size_t>(nrCols_) + 1;
    try {
        names_.resize(n);
        checked_.resize(n, 0);
        editable_.resize(n, 0);
        password_.resize(n, 0);
    } catch (const std::bad_alloc&) {
        throw EORVRepListError(kNoMemory);
    }
    for (int32_t c = std::max(OldCols + 1, 1); c <= nrCols_; ++c)
        names_[static_cast<size_t>(c)] = DefaultName(c);
}

// ---- events ---------------------------------------------------------------------------

void TCustomReportListView::Changed()
{
    if (OnChange) OnChange(this);
}

void TCustomReportListView::ChangedSetup()
{
    if (OnChangeSetup) OnChangeSetup(this);
}

void TCustomReportListView::ChangedSelection()
{
    if (OnSelectedChange) OnSelectedChange(this);
}

void TCustomReportListView::CheckStateHasChanged(bool State, int32_t Col, int32_t Row)
{
    if (OnCheckedChange) OnCheckedChange(this, State, Col, Row);
}

void TCustomReportListView::StringsHasChanged()
{
    Changed();
    if (!suppressPaint_) Invalidate();
}

void TCustomReportListView::SetSuppressPaint(bool State)
{
    if (State == suppressPaint_) return;
    suppressPaint_ = State;
    if (!State) Invalidate();
}

// ---- dimensions -----------------------------------------------------------------------

void TCustomReportListView::SetNrCols(int32_t Value)
{
    const int32_t lastWidth = ColWidths(ColCount() - 1);
    const int32_t oldCols = std::max(nrCols_, 1);
    const int32_t n = std::max(Value, 1);
    if (!cells_->Resize(n, std::max(nrRows_, 1))) throw EORVRepListError(kNoMemory);
    nrCols_ = n;
    SetColCount(n);
    // Table columns old..new are grid columns old - 1..new - 1.
    for (int32_t c = oldCols; c <= n; ++c)
        TCustomGrid::SetColWidths(c - 1, lastWidth);
    ResetColumnTables(oldCols);
    ChangedSetup();
}

void TCustomReportListView::SetNrRows(int32_t Value)
{
    const int32_t k = std::max(Value, 0);
    const int32_t m = std::max(k, 1);
    if (!cells_->Resize(nrCols_, m)) throw EORVRepListError(kNoMemory);
    if (k < Selection().Top) SetSelection({0, m, nrCols_ - 1, m});
    nrRows_ = k;
    SetRowCount(std::max(m + 1, 2));
    ChangedSetup();
}

int32_t TCustomReportListView::AddRow()
{
    SetNrRows(nrRows_ + 1);
    return nrRows_;
}

int32_t TCustomReportListView::InsertRow(int32_t Row)
{
    sortCol_ = -1;
    if (Row < 1) return Row;
    if (Row > nrRows_) {
        SetNrRows(nrRows_ + 1);
        return nrRows_;
    }
    {
        TPaintPause pause(*this);
        cells_->InsertRow(Row);
        ++nrRows_;
        SetRowCount(std::max(nrRows_ + 1, 2));
    }
    ChangedSetup();
    return Row;
}

void TCustomReportListView::RemoveRow(int32_t Row)
{
    if (Row < 1 || Row > nrRows_) return;
    if (nrRows_ > 1) {
        {
            TPaintPause pause(*this);
            cells_->RemoveRow(Row);
            --nrRows_;
            SetRowCount(std::max(nrRows_ + 1, 2));
        }
        ChangedSetup();
        return;
    }
    {
        TPaintPause pause(*this);
        // An empty literal, not {}: the table copies from the view's pointer.
        for (int32_t c = 0; c <= nrCols_; ++c)
            cells_->SetString(c, Row, "");
        // The emptied row is not shown: a selection left on it would count in an empty list.
        SetBit(true, Row, false);
    }
    nrRows_ = 0;
}

void TCustomReportListView::Fill(std::string_view Text)
{
    TPaintPause pause(*this);
    cells_->Fill(Text);
}

void TCustomReportListView::Clear()
{
    cells_->Clear();
    for (int32_t c = 1; c <= nrCols_; ++c) {
        const auto i = static_cast<size_t>(c);
        names_[i] = DefaultName(c);
        checked_[i] = editable_[i] = password_[i] = 0;
    }
    // Cleared rows are unsorted: no triangle may claim otherwise.
    sortCol_ = -1;
    Invalidate();
}

// ---- cells ----------------------------------------------------------------------------

std::string TCustomReportListView::GetElem(int32_t Col, int32_t Row) const
{
    std::string s = cells_->GetString(Col, Row);
    if (GetCheckedCol(Col) && !s.empty()) s.erase(0, 1);
    return s;
}

void TCustomReportListView::SetElem(int32_t Col, int32_t Row, std::string_view Text)
{
    if (!GetCheckedCol(Col)) {
        cells_->SetString(Col, Row, Text);
        return;
    }
    const std::string old = cells_->GetString(Col, Row);
    std::string s(1, old.empty() ? kUncheckedFlag : old[0]);
    s += Text;
    cells_->SetString(Col, Row, Cut(s, kMaxText));
}

bool TCustomReportListView::GetElemChecked(int32_t Col, int32_t Row) const
{
    if (!GetCheckedCol(Col)) return false;
    const std::string s = cells_->GetString(Col, Row);
    return !s.empty() && s[0] != kUncheckedFlag;
}

void TCustomReportListView::SetElemChecked(int32_t Col, int32_t Row, bool State)
{
    if (!GetCheckedCol(Col)) return;
    std::string s = cells_->GetString(Col, Row);
    const char flag = State ? kCheckedFlag : kUncheckedFlag;
    if (s.empty())
        s.assign(1, flag);
    else
        s[0] = flag;
    cells_->SetString(Col, Row, s);
}

double TCustomReportListView::GetAsNumber(int32_t Col, int32_t Row) const
{
    if (!GetCheckedCol(Col)) return cells_->GetAsNumber(Col, Row);
    // The visible text: the flag character is no part of the number.
    const std::string text = GetElem(Col, Row);
    long double value = 0;
    if (!TextToExtended(StripLTBlanks(text), value))
        throw EORVDStructError("TStringList: Invalid numeric string: [" + std::to_string(Col) + "," +
                               std::to_string(Row) + "]: " + text);
    return static_cast<double>(value);
}

TNameStrType TCustomReportListView::GetColName(int32_t Col) const
{
    if (Col < 1 || Col > nrCols_) return {};
    return names_[static_cast<size_t>(Col)];
}

void TCustomReportListView::SetColName(int32_t Col, std::string_view Name)
{
    if (Col < 1 || Col > nrCols_) return;
    names_[static_cast<size_t>(Col)] = Cut(Name, kMaxName);
    Changed();
    Invalidate();
}

int32_t TCustomReportListView::ColumnIndex(std::string_view Name, bool Partial) const
{
    const std::string key = LowerCase(Name);
    for (int32_t c = nrCols_; c >= 1; --c) {
        const std::string name = LowerCase(names_[static_cast<size_t>(c)]);
        if (Partial ? name.find(key) != std::string::npos : name == key) return c;
    }
    return -1;
}

void TCustomReportListView::SetCheckedCol(int32_t Col, bool State)
{
    if (Col < 1 || Col > nrCols_ || GetCheckedCol(Col) == State) return;
    {
        TValueRollback<bool> pause(suppressPaint_, true);
        checked_[static_cast<size_t>(Col)] = State ? 1 : 0;
        for (int32_t r = 1; r <= nrRows_; ++r) {
            const std::string s = cells_->GetString(Col, r);
            if (s.empty()) continue;
            cells_->SetString(Col, r, State ? Cut(std::string(1, kUncheckedFlag) + s, kMaxText) : s.substr(1));
        }
    }
    Changed();
    Invalidate();
}

void TCustomReportListView::SetColumnEditable(int32_t Col, bool State)
{
    if (Col >= 1 && Col <= nrCols_) editable_[static_cast<size_t>(Col)] = State ? 1 : 0;
}

void TCustomReportListView::SetColumnIsPwd(int32_t Col, bool State)
{
    if (Col >= 1 && Col <= nrCols_) password_[static_cast<size_t>(Col)] = State ? 1 : 0;
}

// ---- copying --------------------------------------------------------------------------

void TCustomReportListView::Assign(const TPersistent& Source)
{
    const auto* src = dynamic_cast<const TCustomReportListView*>(&Source);
    if (src == nullptr) {
        TCustomDrawGrid::Assign(Source);
        return;
    }
    // Copying from itself would release what it copies from.
    if (src == this) return;
    autoAdvance_ = src->autoAdvance_;
    lastMouse_ = src->lastMouse_;
    OnChange = src->OnChange;
    OnChangeSetup = src->OnChangeSetup;
    OnSelectedChange = src->OnSelectedChange;
    OnCheckedChange = src->OnCheckedChange;
    OnGetEditText = src->OnGetEditText;
    OnSetEditText = src->OnSetEditText;
    nrCols_ = src->nrCols_;
    nrRows_ = src->nrRows_;
    anchorRow_ = src->anchorRow_;
    rowSelectMode_ = src->rowSelectMode_;
    sortEnabled_ = src->sortEnabled_;
    sortCol_ = src->sortCol_;
    sortAscending_ = src->sortAscending_;
    colorSelRow_ = src->colorSelRow_;
    colorSelRowText_ = src->colorSelRowText_;
    colorSelCol_ = src->colorSelCol_;
    colorSelColText_ = src->colorSelColText_;
    colorSelBoth_ = src->colorSelBoth_;
    colorSelBothText_ = src->colorSelBothText_;
    colorHigh_ = src->colorHigh_;
    colorHighText_ = src->colorHighText_;
    highLightBold_ = src->highLightBold_;
    highLightRow_ = src->highLightRow_;
    highLightColumn_ = src->highLightColumn_;
    suppressPaint_ = src->suppressPaint_;
    headerDirection_ = src->headerDirection_;
    colorText_ = src->colorText_;
    colorBkgdNormal_ = src->colorBkgdNormal_;
    colorBkgdShaded_ = src->colorBkgdShaded_;
    rowColPattern_ = src->rowColPattern_;
    try {
        NewTable(nrCols_, std::max(nrRows_, 1), src->cells_->AllocRowsBy());
    } catch (const std::bad_alloc&) {
        throw EORVRepListError(kNoMemory);
    }
    SetRowCount(std::max(nrRows_ + 1, 2));
    SetColCount(nrCols_);
    const TStringArray& from = *src->cells_;
    TStringArray& to = *cells_;
    for (int32_t c = 1; c <= nrCols_; ++c)
        to.SetColAttrib(c, from.GetColAttrib(c));
    // Each shown row lands in the stored row it has in the source, with its attribute
    // byte, and the source's order is copied last: every position then shows the source's
    // text and selection, and UnSort gives the source's stored order. Column 0 comes too.
    {
        TValueRollback<bool> pause(suppressPaint_, true);
        for (int32_t r = 1; r <= nrRows_; ++r) {
            const int32_t stored = from.GetSortOrder(r);
            for (int32_t c = 0; c <= nrCols_; ++c)
                to.SetString(c, stored, from.GetString(c, r));
            to.SetRowAttrib(stored, from.GetRowAttrib(r));
        }
        for (int32_t r = 1; r <= nrRows_; ++r)
            to.SetSortOrder(r, from.GetSortOrder(r));
    }
    names_.assign(1, std::string());
    checked_.assign(1, 0);
    editable_.assign(1, 0);
    password_.assign(1, 0);
    for (int32_t c = 1; c <= nrCols_; ++c) {
        names_.push_back(src->GetColName(c));
        checked_.push_back(src->GetCheckedCol(c) ? 1 : 0);
        editable_.push_back(src->GetColumnEditable(c) ? 1 : 0);
        password_.push_back(src->GetColumnIsPwd(c) ? 1 : 0);
    }
    Invalidate();
}

void TCustomReportListView::AssignTo(TPersistent& Dest) const
{
    // Only a list of this very class takes the copy: an ancestor's Assign would come back
    // here without end.
    if (typeid(Dest) == typeid(*this)) {
        Dest.Assign(*this);
        return;
    }
    TCustomDrawGrid::AssignTo(Dest);
}

}  // namespace orv
