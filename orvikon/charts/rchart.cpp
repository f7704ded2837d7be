// The chart component: construction, loading, destruction, size, the published properties
// of the picture and their repaint policy, and the class info both editions start from.
#include "orvikon/charts/rchart.h"

#include <algorithm>
#include <cmath>

#include "orvikon/framework/canvas.h"

namespace orv {

// Sets up the chart with its three pictures, holds its published settings and decides when a
// change is painted. A typical setter stores its value, within limits where there are any, and
// calls RepaintIfDue, which paints, defers or does nothing. Changes of rims, shadow width or size
// first go through SizeDataBitmap and AdjustScaling, so the data picture and the coordinate
// mapping fit each other before anything is drawn. While a form is loading, the minimum size and
// the isometric rule are held back, and Loaded applies them once the stored values are in.
long double defBndLoX = 0;
long double defBndLoY = 0;
// The constructor copies the high bounds into a chart created in the designer, so a change here
// reaches only charts created afterwards.
long double defBndHiX = 10;
long double defBndHiY = 10;

namespace {

// The control is raised to at most this size, so that rims of any value cannot ask for a
// huge control.
constexpr int64_t kMaxBitmapSide = 32767;

// Length of one side of the data picture: the control's side less both rims and the shadow, plus
// Extra. A width of 240 with rims of 50 and 10 leaves 180.
int32_t DataSide(int32_t Size, int32_t RimA, int32_t RimB, int32_t Shadow, int32_t Extra)
{
    // Widening the first operand makes the whole sum 64 bits, so extreme rims cannot overflow.
    int64_t side = int64_t{Size} - RimA - RimB - Shadow + Extra;
    // Rims larger than the control give a negative side, which becomes 0, an empty picture.
    return static_cast<int32_t>(std::clamp<int64_t>(side, 0, TControl::MaxPictureSide));
}

// Texts are stored only when they are not empty, their initial value.
auto NonEmpty(const std::string& (TCustomRChart::*Get)() const)
{
    // The getter's pointer is captured by value, so the returned function can outlive this call.
    return [Get](const TCustomRChart& C) { return !(C.*Get)().empty(); };
}

}  // namespace

// The chart starts with a display list of its own, and list_ points to it; ownList_ keeps the
// ownership, while list_ is the pointer used for access.
TCustomRChart::TCustomRChart(TComponent* AOwner, const orv::TWidgetSet* WidgetSet)
    : TGraphicControl(AOwner, WidgetSet), ownList_(std::make_unique<TDisplayList>()), list_(ownList_.get())
{
    // Calls the base version directly, since there are no pictures to size and no mapping to
    // refresh yet.
    TGraphicControl::SetBounds(0, 0, 240, 160);
    if (Designing()) {
        rangeHiX_ = defBndHiX;
        rangeHiY_ = defBndHiY;
    }
    classVisible_.fill(true);
    dtXFormat_ = NewDateTimeFormat();
    dtYFormat_ = NewDateTimeFormat();
    CreateLabelsAndCrossHairs();
    backGroundImg_ = std::make_unique<TBakGndImg>(this);
    // The handler is attached after the object is built, so nothing done during its construction
    // can ask for a repaint.
    backGroundImg_->OnChange = [this](TObject* Sender) { StyleChanged(Sender); };
    ClearZoomHistory();
    dataBmp_ = this->WidgetSet().NewBitmap();
    chartBmp_ = this->WidgetSet().NewBitmap();
    overlayBmp_ = this->WidgetSet().NewBitmap();
    // Needs dataBmp_, so it has to stay below the creation of the pictures.
    SizeDataBitmap();
    // The device's pixel aspect, asked through a small bitmap of the edition.
    std::unique_ptr<TBitmap> probe = this->WidgetSet().NewBitmap();
    probe->SetSize(10, 10);
    aspectX_ = probe->Canvas().GetDeviceCaps(ASPECTX);
    aspectY_ = probe->Canvas().GetDeviceCaps(ASPECTY);
    // The mapping is usable before the first paint.
    AdjustScaling();
}

TCustomRChart::~TCustomRChart()
{
    // The users of this chart's list get lists of their own before the items go.
    while (userCount_ > 0)
        users_[0]->LeaveGroup();
    // A chart that draws from another's list signs off there, so the other does not keep a pointer
    // to a destroyed user.
    if (useDataOf_ != nullptr) useDataOf_->DropUser(this);
}

// A declared default has to equal the field's initial value, because a property at its default is
// left out of the form file and is not set on loading. A chart created in the designer with high
// bounds of 10 differs from the declared 1.0, so its bounds are stored.
const TClassInfo& TCustomRChart::StaticClassInfo()
{
    using C = TCustomRChart;
    // clang-format off
    static const TClassInfo info(TClassBuilder<C>("TRChart", TGraphicControl::StaticClassInfo())
        // In the order of the setters' dependencies, which a form file keeps: the bounds
        // before the log flags and the isometric rule, the label kinds before the places.
        .Property("AutoRedraw", &C::AutoRedraw, &C::SetAutoRedraw).Default(true)
        .Property("LRim", &C::LRim, &C::SetLRim).Default(50)
        .Property("RRim", &C::RRim, &C::SetRRim).Default(10)
        .Property("TRim", &C::TRim, &C::SetTRim).Default(16)
        .Property("BRim", &C::BRim, &C::SetBRim).Default(32)
        .Property("ShadowWidth", &C::ShadowWidth, &C::SetShadowWidth).Default(0)
        .Property("ShadowStyle", &C::ShadowStyle, &C::SetShadowStyle, TShadowStyleNames).Default(ssFlying)
        .Color("ShadowColor", &C::ShadowColor, &C::SetShadowColor).Default(clGrayText)
        .Color("ShadowBakColor", &C::ShadowBakColor, &C::SetShadowBakColor).Default(clBtnFace)
        .Color("ChartColor", &C::ChartColor, &C::SetChartColor).Default(clWhite)
        .Color("WindColor", &C::WindColor, &C::SetWindColor).Default(clBtnFace)
        .Property("ClassicLayout", &C::ClassicLayout, &C::SetClassicLayout).Default(true)
        .Property("Caption", &C::Caption, &C::SetCaption).Stored(NonEmpty(&C::Caption))
        .Property("BackGroundImg", &C::BackGroundImg, &C::SetBackGroundImg)
        .Property("TextFontStyle", &C::TextFontStyle, &C::SetTextFontStyle, TFontStyleNames).Default(TFontStyles{})
        .Property("TextBkStyle", &C::TextBkStyle, &C::SetTextBkStyle, TTextBkgNames).Default(tbClear)
        .Color("TextBkColor", &C::TextBkColor, &C::SetTextBkColor).Default(clWhite)
        .Property("TextAlignment", &C::TextAlignment, &C::SetTextAlignment, TAlignmentNames).Default(taCenter)
        .Property("MouseAction", &C::MouseAction, &C::SetMouseAction, MouseActModeNames).Default(maNone)
        .Property("MouseCursorFixed", &C::MouseCursorFixed, &C::SetMouseCursorFixed).Default(false)
        .Property("CrossHair1", &C::CrossHairN<1>, &C::SetCrossHairN<1>)
        .Property("CrossHair2", &C::CrossHairN<2>, &C::SetCrossHairN<2>)
        .Property("CrossHair3", &C::CrossHairN<3>, &C::SetCrossHairN<3>)
        .Property("CrossHair4", &C::CrossHairN<4>, &C::SetCrossHairN<4>)
        .Property("UseDataOf", &C::UseDataOf, &C::SetUseDataOf)
        .Property("RangeLoX", &C::RangeLoX, &C::SetRangeLoX).Default(0.0L)
        .Property("RangeLoY", &C::RangeLoY, &C::SetRangeLoY).Default(0.0L)
        .Property("RangeHiX", &C::RangeHiX, &C::SetRangeHiX).Default(1.0L)
        .Property("RangeHiY", &C::RangeHiY, &C::SetRangeHiY).Default(1.0L)
        .Property("MinRangeX", &C::MinRangeX, &C::SetMinRangeX).Default(1e-10)
        .Property("MinRangeY", &C::MinRangeY, &C::SetMinRangeY).Default(1e-10)
        .Property("LogScaleX", &C::LogScaleX, &C::SetLogScaleX).Default(false)
        .Property("LogScaleY", &C::LogScaleY, &C::SetLogScaleY).Default(false)
        .Property("Isometric", &C::Isometric, &C::SetIsometric).Default(false)
        .Property("XLabelType", &C::XLabelType, &C::SetXLabelType, FigTypeNames).Default(ftNum)
        .Property("YLabelType", &C::YLabelType, &C::SetYLabelType, FigTypeNames).Default(ftNum)
        .Property("DecPlaceX", &C::DecPlaceX, &C::SetDecPlaceX).Default(1)
        .Property("DecPlaceY", &C::DecPlaceY, &C::SetDecPlaceY).Default(1)
        .Property("MinTickX", &C::MinTickX, &C::SetMinTickX).Default(3)
        .Property("MinTickY", &C::MinTickY, &C::SetMinTickY).Default(3)
        .Property("ShortTicksX", &C::ShortTicksX, &C::SetShortTicksX).Default(true)
        .Property("ShortTicksY", &C::ShortTicksY, &C::SetShortTicksY).Default(true)
        .Color("ScaleColor", &C::ScaleColor, &C::SetScaleColor).Default(clBlack)
        .Property("ScaleInscriptX", &C::ScaleInscriptX, &C::SetScaleInscriptX).Stored(NonEmpty(&C::ScaleInscriptX))
        .Property("ScaleInscriptY", &C::ScaleInscriptY, &C::SetScaleInscriptY).Stored(NonEmpty(&C::ScaleInscriptY))
        .Property("IdAbscissa", &C::IdAbscissa, &C::SetIdAbscissa).Stored(NonEmpty(&C::IdAbscissa))
        .Property("IdOrdinate", &C::IdOrdinate, &C::SetIdOrdinate).Stored(NonEmpty(&C::IdOrdinate))
        .Property("UserTickTextX", &C::UserTickTextX, &C::SetUserTickTextX).Stored(NonEmpty(&C::UserTickTextX))
        .Property("UserTickTextY", &C::UserTickTextY, &C::SetUserTickTextY).Stored(NonEmpty(&C::UserTickTextY))
        .Property("XAxisPos", &C::XAxisPos, &C::SetXAxisPos, TXaxPosNames).Default(xapBottom)
        .Property("YAxisPos", &C::YAxisPos, &C::SetYAxisPos, TYaxPosNames).Default(yapLeft)
        .Property("DTXFormat", &C::DTXFormat, &C::SetDTXFormat)
        .Property("DTYFormat", &C::DTYFormat, &C::SetDTYFormat)
        .Property("GridStyle", &C::GridStyle, &C::SetGridStyle, GridStyleTypeNames).Default(gsNone)
        .Color("GridColor", &C::GridColor, &C::SetGridColor).Default(clBlack)
        .Property("GridDx", &C::GridDx, &C::SetGridDx).Default(0.0)
        .Property("GridDy", &C::GridDy, &C::SetGridDy).Default(0.0)
        .Color("DataColor", &C::DataColor, &C::SetDataColor).Default(clBlack)
        .Color("FillColor", &C::FillColor, &C::SetFillColor).Default(clSilver)
        .Property("PenStyle", &C::PenStyle, &C::SetPenStyle, TPenStyleNames).Default(psSolid)
        .Property("LineWidth", &C::LineWidth, &C::SetLineWidth).Default(1)
        .Property("ClassDefault", &C::ClassDefault, &C::SetClassDefault).Default(0)
        .Property("Align", &C::Align, &C::SetAlign, TAlignNames).Default(alNone)
        .Property("Anchors", &C::Anchors, &C::SetAnchors, TAnchorKindNames).Default(TAnchors{akLeft, akTop})
        .Property("Constraints", &C::Constraints, nullptr)
        .Property("DragMode", &C::DragMode, &C::SetDragMode, TDragModeNames).Default(dmManual)
        .Property("Font", &C::Font, nullptr)
        .Property("PopupMenu", &C::PopupMenu, &C::SetPopupMenu)
        .Property("ShowHint", &C::ShowHint, &C::SetShowHint).Stored(ShowHintStored<C>)
        .Property("Visible", &C::Visible, &C::SetVisible).Default(true)
        .Event("OnClick", InheritedEvent<C>(&TControl::OnClick))
        .Event("OnCrossHairMove", &C::OnCrossHairMove)
        .Event("OnDataRendered", &C::OnDataRendered)
        .Event("OnDblClick", InheritedEvent<C>(&TControl::OnDblClick))
        .Event("OnDragDrop", InheritedEvent<C>(&TControl::OnDragDrop))
        .Event("OnDragOver", InheritedEvent<C>(&TControl::OnDragOver))
        .Event("OnEndDrag", InheritedEvent<C>(&TControl::OnEndDrag))
        .Event("OnMouseDown", InheritedEvent<C>(&TControl::OnMouseDown))
        .Event("OnMouseMove", InheritedEvent<C>(&TControl::OnMouseMove))
        .Event("OnMouseMoveInChart", &C::OnMouseMoveInChart)
        .Event("OnMouseUp", InheritedEvent<C>(&TControl::OnMouseUp))
        .Event("OnScalesRendered", &C::OnScalesRendered)
        .Event("OnScaleTickDrawn", &C::OnScaleTickDrawn)
        .Event("OnStartDrag", InheritedEvent<C>(&TControl::OnStartDrag))
        .Event("OnTextLabelMove", &C::OnTextLabelMove)
        .Event("OnZoomPan", &C::OnZoomPan));
    // clang-format on
    return info;
}

// Writes the fields directly, without a repaint.
void TCustomRChart::InitSystemColors(TColor Shadow, TColor ShadowBak, TColor Wind)
{
    shadowColor_ = Shadow;
    shadowBakColor_ = ShadowBak;
    windColor_ = Wind;
}

// Completes what the setters held back during loading. The order counts: size first, then the data
// picture, the log flags, the isometric range, the mapping, and the painting last.
void TCustomRChart::Loaded()
{
    TGraphicControl::Loaded();
    backGroundImg_->Loaded();
    // The rims are final now, so the minimum size can be worked out from them.
    int32_t w = Width(), h = Height();
    RaiseToMinimum(w, h);
    // The base version is used so that the chart's own SetBounds does not run its isometric step
    // here; the isometric rule is applied further down from the final size.
    if (w != Width() || h != Height()) TGraphicControl::SetBounds(Left(), Top(), w, h);
    SizeDataBitmap();
    // The log flags were stored as read; an axis whose bounds do not allow one is linear.
    logScaleX_ = logScaleX_ && LogAllowed(rangeLoX_, rangeHiX_, xLabelType_);
    // LogAllowed also looks at the label kind, so the flag depends on the type as well as on the
    // bounds.
    logScaleY_ = logScaleY_ && LogAllowed(rangeLoY_, rangeHiY_, yLabelType_);
    // The isometric rule waits for the end of loading, so the range does not depend on the
    // order in which the reader set the bounds, the rims and the flag.
    // A height lost in the low bound's last digit would collapse the axis: the loaded Y
    // range stays then.
    long double iso;
    if (isometric_ && IsometricHeight(Width(), Height(), iso)) {
        // With a low bound of 1e20 and a height of 1, an 80-bit long double rounds the sum back to
        // 1e20, the case the comparison with rangeLoY_ below catches.
        const long double high = rangeLoY_ + iso;
        // On a logarithmic axis the new high bound must in addition be at least 1e-100, which
        // keeps it positive.
        if (std::isfinite(high) && high != rangeLoY_ && (!logScaleY_ || high >= 1e-100L)) rangeHiY_ = high;
    }
    // The mapping has to follow both the new data picture and the range that the isometric rule
    // may have changed.
    AdjustScaling();
    // Recording was off while loading: the history starts with the loaded range.
    ClearZoomHistory();
    Paint();
}

// Settles the final size first, passes it to the base class and then fits the data picture and the
// mapping to it.
void TCustomRChart::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight)
{
    // While loading the rims may still come: Loaded raises the size.
    if (!Loading()) RaiseToMinimum(AWidth, AHeight);
    // Gets the new size as arguments because Width and Height still return the old one until the
    // base call below.
    if (isometric_ && !Loading()) IsometricStep(AWidth, AHeight);
    TGraphicControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (dataBmp_ == nullptr) return;  // the base constructor's bounds
    SizeDataBitmap();
    AdjustScaling();
}

// Raises a size that is too small and leaves a larger one alone. Rims of 50 and 10 require a width
// of 110, rims of 16 and 32 a height of 58.
void TCustomRChart::RaiseToMinimum(int32_t& AWidth, int32_t& AHeight) const
{
    auto atLeast = [](int32_t Size, int64_t Min) {
        // The cap applies to the required minimum only, so a control already wider than
        // kMaxBitmapSide is not shrunk. The result fits 32 bits, since both candidates do.
        return static_cast<int32_t>(std::max<int64_t>(Size, std::min(Min, kMaxBitmapSide)));
    };
    AWidth = atLeast(AWidth, int64_t{lRim_} + 50 + rRim_);
    AHeight = atLeast(AHeight, int64_t{tRim_} + 10 + bRim_);
}

// Receives OnChange from the background image and both date formats, so editing one of them from
// outside repaints like a setter of the chart.
void TCustomRChart::StyleChanged(TObject*)
{
    RepaintIfDue();
}

// The common end of the setters. During a drawing operation it only notes the request; otherwise
// it paints if automatic redraw is on or the chart is in the designer.
void TCustomRChart::RepaintIfDue()
{
    if (drawDepth_ > 0) {
        // A request already noted stays noted. One that arrives while the deferred repaint is
        // being carried out is not added, so that repaint does not cause another.
        repaintDeferred_ = repaintDeferred_ || !flushingRepaint_;
        return;
    }
    if (autoRedraw_ || Designing()) Paint();
}

// Creates a format with the chart's initial settings; the constructor calls it once for each axis.
std::unique_ptr<TDTLabel> TCustomRChart::NewDateTimeFormat()
{
    auto f = std::make_unique<TDTLabel>();
    f->SetTimeFormat(tfHHMMSS);
    f->SetDateSeparator('-');
    f->SetTimeSeparator(':');
    f->SetYearLength(ylYYYY);
    f->SetMonthName(true);
    f->SetDateForTime(dtOnePerDay);
    f->SetDateOrder(doDDMMYY);
    // Attached last, so the settings above do not call back into a chart still under construction.
    // The handler holds this, so the format must not outlive the chart.
    f->OnChange = [this](TObject* Sender) { StyleChanged(Sender); };
    return f;
}

// Copies into the chart's existing format object and does not take over the one passed in. Null
// changes nothing but still asks for a repaint.
void TCustomRChart::CopyDateTimeFormat(TDTLabel& Own, const TDTLabel* Value)
{
    if (Value != nullptr) Own.Assign(*Value);
    RepaintIfDue();
}

void TCustomRChart::SetDTXFormat(const TDTLabel* Value)
{
    CopyDateTimeFormat(*dtXFormat_, Value);
}

void TCustomRChart::SetDTYFormat(const TDTLabel* Value)
{
    CopyDateTimeFormat(*dtYFormat_, Value);
}

// Extra is added to both sides alike; callers that draw an outline can use it to gain a pixel.
void TCustomRChart::SizeDataBitmap(int32_t Extra)
{
    dataBmp_->SetSize(DataSide(Width(), lRim_, rRim_, shadowWidth_, Extra),
                      DataSide(Height(), tRim_, bRim_, shadowWidth_, Extra));
}

// Rim refers to one of the four rim fields and has to be written first, since the picture size and
// the mapping are worked out from the fields. The value is not limited here; DataSide deals with
// rims that leave no room.
void TCustomRChart::RimChanged(int32_t& Rim, int32_t Value)
{
    Rim = Value;
    SizeDataBitmap();
    AdjustScaling();
    // While loading, the other rims and the bounds may still change, so Loaded applies the rule
    // once at the end.
    if (isometric_ && !Loading()) IsometricStep();
    RepaintIfDue();
}

void TCustomRChart::SetLRim(int32_t Value)
{
    RimChanged(lRim_, Value);
}

void TCustomRChart::SetRRim(int32_t Value)
{
    RimChanged(rRim_, Value);
}

void TCustomRChart::SetTRim(int32_t Value)
{
    RimChanged(tRim_, Value);
}

void TCustomRChart::SetBRim(int32_t Value)
{
    RimChanged(bRim_, Value);
}

// The shadow takes its width from the data area, so the picture and the mapping are renewed before
// the repaint.
void TCustomRChart::SetShadowWidth(int32_t Value)
{
    // Out-of-range widths are brought to the nearest limit: 40 becomes 32 and -1 becomes 0.
    shadowWidth_ = std::clamp(Value, 0, 32);
    SizeDataBitmap();
    AdjustScaling();
    RepaintIfDue();
}

// Only the look of the shadow changes, not its width, so the data picture and the mapping stay as
// they are.
void TCustomRChart::SetShadowStyle(TShadowStyle Value)
{
    shadowStyle_ = Value;
    RepaintIfDue();
}

void TCustomRChart::SetShadowColor(TColor Value)
{
    shadowColor_ = Value;
    RepaintIfDue();
}

void TCustomRChart::SetShadowBakColor(TColor Value)
{
    shadowBakColor_ = Value;
    RepaintIfDue();
}

void TCustomRChart::SetChartColor(TColor Value)
{
    chartColor_ = Value;
    RepaintIfDue();
}

void TCustomRChart::SetWindColor(TColor Value)
{
    windColor_ = Value;
    RepaintIfDue();
}

void TCustomRChart::SetClassicLayout(bool Value)
{
    classicLayout_ = Value;
    Paint();
}

// There is no comparison with the old text, so setting the same caption again also asks for a
// repaint.
void TCustomRChart::SetCaption(const std::string& Value)
{
    caption_ = Value;
    RepaintIfDue();
}

void TCustomRChart::SetTextFontStyle(TFontStyles Value)
{
    textFontStyle_ = Value;
    RepaintIfDue();
}

void TCustomRChart::SetTextBkStyle(TTextBkg Value)
{
    textBkStyle_ = Value;
    RepaintIfDue();
}

void TCustomRChart::SetTextBkColor(TColor Value)
{
    textBkColor_ = Value;
    RepaintIfDue();
}

void TCustomRChart::SetTextAlignment(TAlignment Value)
{
    textAlignment_ = Value;
    RepaintIfDue();
}

// Stores the kind first, so the setters called below already work with the new one. Each of them
// may ask for a repaint of its own before the final one.
void TCustomRChart::SetXLabelType(FigType Value)
{
    xLabelType_ = Value;
    // A date axis is never logarithmic, so a log scale set earlier is switched off.
    if (Value == ftDateTime) SetLogScaleX(false);
    // Time labels start with 4 places and replace an earlier setting. XLabelType stands before
    // DecPlaceX in the class info, so a stored number of places is read later and wins.
    if (Value == ftTime) SetDecPlaceX(4);
    RepaintIfDue();
}

// Follows the same rules as SetXLabelType, applied to the Y axis.
void TCustomRChart::SetYLabelType(FigType Value)
{
    yLabelType_ = Value;
    if (Value == ftDateTime) SetLogScaleY(false);
    if (Value == ftTime) SetDecPlaceY(4);
    RepaintIfDue();
}

void TCustomRChart::SetDecPlaceX(int32_t Value)
{
    // Values outside -3 to 12 are moved to the nearest limit, so 20 becomes 12 and the call still
    // repaints.
    decPlaceX_ = std::clamp(Value, -3, 12);
    RepaintIfDue();
}

void TCustomRChart::SetDecPlaceY(int32_t Value)
{
    decPlaceY_ = std::clamp(Value, -3, 12);
    RepaintIfDue();
}

void TCustomRChart::SetMinTickX(int32_t Value)
{
    // At least 2 and at most 10 ticks are kept as the minimum; a request for 1 is stored as 2.
    minTickX_ = std::clamp(Value, 2, 10);
    RepaintIfDue();
}

void TCustomRChart::SetMinTickY(int32_t Value)
{
    minTickY_ = std::clamp(Value, 2, 10);
    RepaintIfDue();
}

void TCustomRChart::SetShortTicksX(bool Value)
{
    // An unchanged flag returns early and so saves a repaint.
    if (shortTicksX_ == Value) return;
    shortTicksX_ = Value;
    RepaintIfDue();
}

void TCustomRChart::SetShortTicksY(bool Value)
{
    if (shortTicksY_ == Value) return;
    shortTicksY_ = Value;
    RepaintIfDue();
}

void TCustomRChart::SetScaleColor(TColor Value)
{
    scaleColor_ = Value;
    RepaintIfDue();
}

void TCustomRChart::SetScaleInscriptX(const std::string& Value)
{
    scaleInscriptX_ = Value;
    RepaintIfDue();
}

void TCustomRChart::SetScaleInscriptY(const std::string& Value)
{
    scaleInscriptY_ = Value;
    RepaintIfDue();
}

void TCustomRChart::SetIdAbscissa(const std::string& Value)
{
    idAbscissa_ = Value;
    RepaintIfDue();
}

void TCustomRChart::SetIdOrdinate(const std::string& Value)
{
    idOrdinate_ = Value;
    RepaintIfDue();
}

void TCustomRChart::SetUserTickTextX(const std::string& Value)
{
    userTickTextX_ = Value;
    RepaintIfDue();
}

void TCustomRChart::SetUserTickTextY(const std::string& Value)
{
    userTickTextY_ = Value;
    RepaintIfDue();
}

void TCustomRChart::SetXAxisPos(TXaxPos Value)
{
    xAxisPos_ = Value;
    RepaintIfDue();
}

void TCustomRChart::SetYAxisPos(TYaxPos Value)
{
    yAxisPos_ = Value;
    RepaintIfDue();
}

void TCustomRChart::SetGridStyle(GridStyleType Value)
{
    gridStyle_ = Value;
    RepaintIfDue();
}

void TCustomRChart::SetGridColor(TColor Value)
{
    gridColor_ = Value;
    RepaintIfDue();
}

void TCustomRChart::SetGridDx(double Value)
{
    // A value below -3.0 is ignored and the old spacing stays, without a repaint; -3.0 itself is
    // accepted.
    if (Value < -3.0) return;
    gridDx_ = Value;
    RepaintIfDue();
}

void TCustomRChart::SetGridDy(double Value)
{
    if (Value < -3.0) return;
    gridDy_ = Value;
    RepaintIfDue();
}

void TCustomRChart::SetClassDefault(uint8_t Value)
{
    // 255 is refused and the previous class stays, so 254 is the highest class that can be the
    // default. No repaint is requested for this setting.
    if (Value == 255) return;
    classDefault_ = Value;
}

}  // namespace orv
