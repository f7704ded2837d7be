/*
 * Sets up a table editor over a matrix of numbers and carries the matrix's changes to the host and
 * the screen. A change in the matrix calls the TDataHook in its OnChange, which runs the editor's
 * own OnChange and then repaints unless suppressPaint_ is set. data_ points either at ownData_ or
 * at a host's matrix, and dataIsForeign_ decides whether letting go frees the matrix or only
 * unhooks it. Colour changes take a separate path that ends in OnChangeSetup.
 */
#include "orvikon/controls/vazore.h"

#include <utility>

#include "orvikon/foundation/math1.h"
#include "orvikon/framework/colors.h"
#include "orvikon/framework/guards.h"
#include "orvikon/framework/properties.h"

namespace orv {

// The handler placed in a matrix's OnChange; its type tells whether a matrix's handler is
// still this editor's, so that letting a matrix go never clears a handler placed later.
struct TCustomVAzoRe::TDataHook {
    // Not owned. The hook must not outlive the editor, which is why the destructor calls
    // ReleaseData.
    TCustomVAzoRe* Editor;
    void operator()(TObject*) const { Editor->DataHasChanged(); }
};

TCustomVAzoRe::TCustomVAzoRe(TComponent* AOwner, const orv::TWidgetSet* WidgetSet)
    : TCustomDrawGrid(AOwner, WidgetSet), windowColor_(clWindow)
{
    TValueRollback<bool> quiet(suppressPaint_, true);
    SetOptions(kDefaultGridOptions);
    SetFixedCols(2);
    // The grid counts its header cells and the data counts do not: a grid of 5 by 5 holds 3 data
    // columns, after names and attributes, and 4 data rows, after the names row.
    nrCols_ = ColCount() - 2;
    nrRows_ = RowCount() - 1;
    // The base class setter is named because it takes grid columns; the editor's own SetColWidths
    // counts data columns.
    TCustomGrid::SetColWidths(1, attribColWidth_);
    TCustomGrid::SetColWidths(0, kNamesColWidth);

    ownData_ = std::make_unique<TMatrix>(nrCols_, nrRows_);
    data_ = ownData_.get();
    decPlaces_.assign(static_cast<size_t>(nrCols_), 3);
    cellStates_.assign(static_cast<size_t>(nrCols_) * static_cast<size_t>(nrRows_), 0);
    for (int32_t c = 1; c <= nrCols_; ++c)
        colNames_.push_back("C-" + strff(c, 1, 0));
    for (int32_t r = 1; r <= nrRows_; ++r)
        rowNames_.push_back("R-" + strff(r, 1, 0));
    rowAttribs_.assign(static_cast<size_t>(nrRows_), 0);
    colAttribs_.assign(static_cast<size_t>(nrCols_), 0);
    // Hooked only now that the names, states and attributes have their sizes, since a sort
    // notification moves their entries.
    HookData();
    BuildMenus();
}

TCustomVAzoRe::~TCustomVAzoRe()
{
    ReleaseData();
}

void TCustomVAzoRe::JoinCopyBuffer(std::weak_ptr<TVAzoreCopyBuffer>& EditionSlot)
{
    // The slot holds the buffer weakly, so it gives null here once the last editor using the
    // buffer is gone, and a new buffer is made.
    copyBuffer_ = EditionSlot.lock();
    if (copyBuffer_) return;
    copyBuffer_ = std::make_shared<TVAzoreCopyBuffer>();
    EditionSlot = copyBuffer_;
}

void TCustomVAzoRe::RaiseVAzoreError(const std::string& Message) const
{
    throw EORVVAzoreError(Message);
}

// ---- Binding and the change path --------------------------------------------------------

bool TCustomVAzoRe::HookedTo(const TMatrix& M) const
{
    // target gives null for an empty handler or one of another type. The Editor comparison then
    // tells this editor's hook from that of another editor on the same matrix.
    const TDataHook* hook = M.OnChange.target<TDataHook>();
    return hook && hook->Editor == this;
}

void TCustomVAzoRe::ReleaseData()
{
    if (!dataIsForeign_) {
        ownData_.reset();
    } else if (HookedTo(*data_)) {
        data_->OnChange = nullptr;
    }
    // GetElem and SetElem use data_ without a check, so a caller other than the destructor has to
    // set it again at once.
    data_ = nullptr;
}

void TCustomVAzoRe::HookData()
{
    data_->OnChange = TDataHook{this};
    // A host's matrix gets no sort notification from here, so cell states follow the values only
    // in an own matrix.
    if (dataIsForeign_) return;
    data_->OnSortExchange = [this](TObject* Sender, uint8_t What, int32_t i1, int32_t i2, int32_t first, int32_t last) {
        ExchangeDuringSort(Sender, What, i1, i2, first, last);
    };
}

TCustomVAzoRe::TQuietScope::TQuietScope(TCustomVAzoRe& Editor)
    : editor_(Editor), wasSuppressed_(Editor.suppressPaint_), wasHooked_(Editor.HookedTo(*Editor.data_))
{
    editor_.suppressPaint_ = true;
    if (wasHooked_) editor_.data_->OnChange = nullptr;
}

TCustomVAzoRe::TQuietScope::~TQuietScope()
{
    // An own matrix gets the hook in any case. A host's matrix gets it back only if it had it on
    // entry, so a handler the host placed there stays.
    if (wasHooked_ || !editor_.dataIsForeign_) editor_.data_->OnChange = TDataHook{&editor_};
    // The setter brings the repaint. If painting was already off on entry, the value does not
    // change and nothing is drawn.
    editor_.SetSuppressPaint(wasSuppressed_);
}

void TCustomVAzoRe::AssignAnotherDataMatrix(TMatrix* M)
{
    if (!M) return;
    // Done while the old matrix is still bound, so an exception here leaves the old binding in
    // place.
    Reshape(M->NrCols(), M->NrRows(), !dataIsForeign_);
    ReleaseData();
    data_ = M;
    data_->OnChange = TDataHook{this};
    // Set after ReleaseData, which reads the old value to decide whether the previous matrix is to
    // be freed.
    dataIsForeign_ = true;
}

void TCustomVAzoRe::CopyContentsFrom(const TCustomVAzoRe& Source)
{
    // Ends with painting on, also when a step raises; no repaint at the end.
    struct TPaintOnAtExit {
        bool& Flag;
        ~TPaintOnAtExit() { Flag = false; }
    } paintOn{suppressPaint_};
    suppressPaint_ = true;
    // The size comes first, because the setters below write nothing outside the table. Only
    // painting is off: the matrix stays hooked, so the host can still get OnChange during the
    // copy.
    Redimension(Source.NrOfColumns(), Source.NrOfRows());
    for (int32_t c = 1; c <= nrCols_; ++c) {
        SetColName(c, Source.GetColName(c));
        SetColAttrib(c, Source.GetColAttrib(c));
        for (int32_t r = 1; r <= nrRows_; ++r)
            SetElem(c, r, Source.GetElem(c, r));
    }
    for (int32_t r = 1; r <= nrRows_; ++r) {
        SetRowName(r, Source.GetRowName(r));
        SetRowAttrib(r, Source.GetRowAttrib(r));
    }
    for (int32_t c = 1; c <= nrCols_; ++c)
        for (int32_t r = 1; r <= nrRows_; ++r)
            SetCellState(c, r, Source.GetCellState(c, r));
}

void TCustomVAzoRe::DataHasChanged()
{
    Changed();
    RepaintNow();
}

void TCustomVAzoRe::Changed()
{
    if (OnChange) OnChange(this);
}

void TCustomVAzoRe::ChangedSetup()
{
    // The highlighted header cells follow the selection's top-left cell, in grid coordinates.
    highCol_ = Selection().Left;
    highRow_ = Selection().Top;
    if (OnChangeSetup) OnChangeSetup(this);
}

void TCustomVAzoRe::RepaintNow()
{
    if (!suppressPaint_) Repaint();
}

void TCustomVAzoRe::Paint()
{
    if (suppressPaint_) return;
    TCustomDrawGrid::Paint();
    // Drawn last, because the highlights invert what the grid has already painted.
    PaintHighlights();
}

// The base fill is skipped to avoid drawing twice. It stays while painting is suppressed, since
// Paint then draws nothing that would cover the area.
void TCustomVAzoRe::EraseBackground()
{
    // The grid fills its background where no cell lies and each cell before drawing it.
    if (suppressPaint_ || CanvasRedirect() != nullptr) TCustomDrawGrid::EraseBackground();
}

void TCustomVAzoRe::SetSuppressPaint(bool Value)
{
    if (Value == suppressPaint_) return;
    suppressPaint_ = Value;
    if (!Value) RepaintNow();
}

void TCustomVAzoRe::SetComment(const std::string& Value)
{
    comment_.clear();
    for (char ch : Value)
        if (static_cast<unsigned char>(ch) >= 32) comment_ += ch;
    Changed();
}

// There is no test for an equal colour, so assigning the same one also repaints and fires
// OnChangeSetup.
void TCustomVAzoRe::StoreColor(TColor& Field, TColor Value)
{
    Field = Value;
    RepaintNow();
    ChangedSetup();
}

void TCustomVAzoRe::SetColorNormal(TColor Value)
{
    StoreColor(colorNormal_, Value);
}
void TCustomVAzoRe::SetColorSelected(TColor Value)
{
    StoreColor(colorSelected_, Value);
}
void TCustomVAzoRe::SetColorMarkedA(TColor Value)
{
    StoreColor(colorMarkedA_, Value);
}
void TCustomVAzoRe::SetColorMarkedB(TColor Value)
{
    StoreColor(colorMarkedB_, Value);
}
void TCustomVAzoRe::SetColorMarkedBoth(TColor Value)
{
    StoreColor(colorMarkedBoth_, Value);
}

void TCustomVAzoRe::Loaded()
{
    TCustomDrawGrid::Loaded();
    // The first data cell in grid coordinates: with the attribute column shown and the attribute
    // row hidden this is column 1 + 1 = 2 and row 0 + 1 = 1.
    highCol_ = rowAttCols_ + 1;
    highRow_ = colAttRows_ + 1;
}

// The table is built at the first call and kept for later ones; asking for the base grid's info
// while building makes sure that one exists first.
const TClassInfo& TCustomVAzoRe::StaticClassInfo()
{
    using V = TCustomVAzoRe;
    // clang-format off
    static const TClassInfo info(TClassBuilder<V>("TVAzoRe", TCustomDrawGrid::StaticClassInfo())
        .Property("Align", &V::Align, &V::SetAlign, TAlignNames).Default(alNone)
        .Property("AutoAdvance", &V::AutoAdvance, &V::SetAutoAdvance)
        .Property("AttribRowVisible", &V::AttribRowVisible, &V::SetAttribRowVisible)
        .Property("AttribColVisible", &V::AttribColVisible, &V::SetAttribColVisible)
        .Property("Comment", &V::Comment, &V::SetComment)
        .Color("ColorNormal", &V::ColorNormal, &V::SetColorNormal)
        .Color("ColorSelected", &V::ColorSelected, &V::SetColorSelected)
        .Color("ColorMarkedA", &V::ColorMarkedA, &V::SetColorMarkedA)
        .Color("ColorMarkedB", &V::ColorMarkedB, &V::SetColorMarkedB)
        .Color("ColorMarkedBoth", &V::ColorMarkedBoth, &V::SetColorMarkedBoth)
        .Property("DefaultColWidth", &V::DefaultColWidth, &V::SetDefaultColWidth)
        .Property("DefaultRowHeight", &V::DefaultRowHeight, &V::SetDefaultRowHeight).Default(24)
        .Property("Font", &V::Font, nullptr)
        .Property("ParentFont", &V::ParentFont, &V::SetParentFont).Default(true)
        .Property("PopupMenu", &V::PopupMenu, &V::SetPopupMenu)
        .Property("NrOfColumns", &V::NrOfColumns, &V::SetNrOfColumns)
        .Property("NrOfRows", &V::NrOfRows, &V::SetNrOfRows)
        .Property("NumWidth", &V::NumWidth, &V::SetNumWidth)
        .Property("Options", &V::Options, &V::SetOptions, TGridOptionNames).Default(kDefaultGridOptions)
        .Property("Visible", &V::Visible, &V::SetVisible).Default(true)
        .Event("OnChange", InheritedEvent<V>(&V::OnChange))
        .Event("OnChangeSetup", InheritedEvent<V>(&V::OnChangeSetup))
        .Event("OnGetEditText", InheritedEvent<V>(&TCustomDrawGrid::OnGetEditText))
        .Event("OnSetEditText", InheritedEvent<V>(&TCustomDrawGrid::OnSetEditText))
        .Event("OnMouseDown", InheritedEvent<V>(&TControl::OnMouseDown))
        .Event("OnClick", InheritedEvent<V>(&TControl::OnClick))
        .Event("OnDblClick", InheritedEvent<V>(&TControl::OnDblClick)));
    // clang-format on
    return info;
}

}  // namespace orv
