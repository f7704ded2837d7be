// The polar chart component: construction, loading, the published properties with their
// limits and repaint rule, the sub-object accessors, showing, and the class info both
// editions start from.
#include "orvikon/charts/polchart.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "orvikon/foundation/math1.h"
#include "orvikon/framework/canvas.h"
#include "orvikon/framework/properties.h"
#include "orvikon/rtl/system.h"

namespace orv {

namespace {

// Turns degrees into radians. SetUseDegrees switches angleFactor_ between this value and exactly
// 1.0L, so the unit can be told by comparing with 1.0L.
constexpr long double kDegree = std::numbers::pi_v<long double> / 180;

// Value + Step, or the next double that way where Step is below the spacing of doubles at
// Value (from 2^53 on), so that the range bounds always differ.
double Apart(double Value, double Step)
{
    // The sign of Step also gives nextafter its direction, so Step must not be 0. Apart(5, 1) is
    // 6; at 2^53 the sum rounds back to Value, and the next double up, 2^53 + 2, is taken.
    const double moved = Value + Step;
    return moved != Value ? moved : std::nextafter(Value, Step * INFINITY);
}

// The data picture is the chart area plus Extra pixels each way, never negative; its sides
// stop where the control's picture does.
int32_t DataSide(int32_t Size, int32_t Shadow, int32_t Extra)
{
    // The sum is formed in 64 bits so that it cannot overflow before the clamp. Size 240, Shadow 8
    // and Extra 1 give 233; Size 10 with Shadow 32 gives 0.
    return static_cast<int32_t>(
        std::clamp<int64_t>(int64_t{Size} - Shadow + Extra, 0, int64_t{TControl::MaxPictureSide}));
}

}  // namespace

TCustomPolChart::TCustomPolChart(TComponent* AOwner, const orv::TWidgetSet* WidgetSet)
    : TGraphicControl(AOwner, WidgetSet), angleFactor_(kDegree)
{
    // The size comes first because the data picture and the scaling below are derived from it.
    // With 240 x 160 the start values of centerX_ and centerY_, 120 and 80, lie exactly in the
    // middle.
    TGraphicControl::SetBounds(0, 0, 240, 160);
    // The array has no initializer in the class, so without this line the visibility of the 256
    // classes would be indeterminate.
    classVisible_.fill(true);
    for (auto& c : crossHairs_) {
        c = std::make_unique<TpcCrossHair>();
        // Capturing this is sound because the chart owns the crosshair through a unique_ptr.
        c->OnChange = [this](TObject* Sender) { StyleChanged(Sender); };
    }
    for (auto& l : textLabels_) {
        l = std::make_unique<TpcTextLabel>();
        // The font is copied before OnChange is set, so this step cannot ask for a repaint while
        // the bitmaps below do not exist yet.
        l->Font()->Assign(*Font());
        l->OnChange = [this](TObject* Sender) { StyleChanged(Sender); };
    }
    // The constructor's parameter hides the member function of the same name, hence the explicit
    // this.
    dataBmp_ = this->WidgetSet().NewBitmap();
    chartBmp_ = this->WidgetSet().NewBitmap();
    overlayBmp_ = this->WidgetSet().NewBitmap();
    SizeDataBitmap();
    // The mapping is usable before the first paint.
    AdjustScaling();
}

TCustomPolChart::~TCustomPolChart() = default;

// Built on the first call and shared by every chart afterwards. For the chart's own fields the
// values given to Default repeat the initializers in the class, so the two must be changed
// together. The crosshairs are published through templates with a fixed number, since CrossHair
// itself needs an index argument.
const TClassInfo& TCustomPolChart::StaticClassInfo()
{
    using C = TCustomPolChart;
    // clang-format off
    static const TClassInfo info(TClassBuilder<C>("TPolChart", TGraphicControl::StaticClassInfo())
        .Property("Font", &C::Font, nullptr)
        .Property("Align", &C::Align, &C::SetAlign, TAlignNames).Default(alNone)
        .Property("Visible", &C::Visible, &C::SetVisible).Default(true)
        .Property("ShowHint", &C::ShowHint, &C::SetShowHint)
        .Property("PopupMenu", &C::PopupMenu, &C::SetPopupMenu)
        .Property("Anchors", &C::Anchors, &C::SetAnchors, TAnchorKindNames).Default(TAnchors{akLeft, akTop})
        .Property("Constraints", &C::Constraints, nullptr)
        .Property("AutoRedraw", &C::AutoRedraw, &C::SetAutoRedraw)
        .Property("AngleOffset", &C::AngleOffset, &C::SetAngleOffset)
        .Property("CenterX", &C::CenterX, &C::SetCenterX)
        .Property("CenterY", &C::CenterY, &C::SetCenterY)
        .Property("ClassDefault", &C::ClassDefault, &C::SetClassDefault)
        .Property("DecPlaceRad", &C::DecPlaceRad, &C::SetDecPlaceRad).Default(2)
        .Property("DecPlacePhi", &C::DecPlacePhi, &C::SetDecPlacePhi).Default(0)
        .Color("GridColor", &C::GridColor, &C::SetGridColor).Default(clBlack)
        .Property("GridStyleAngular", &C::GridStyleAngular, &C::SetGridStyleAngular, TpcGridStyleAngNames)
        .Property("GridStyleRadial", &C::GridStyleRadial, &C::SetGridStyleRadial, TpcGridStyleRadNames)
        .Color("DataColor", &C::DataColor, &C::SetDataColor).Default(clBlack)
        .Property("PenStyle", &C::PenStyle, &C::SetPenStyle, TPenStyleNames).Default(psSolid)
        .Color("ScaleColor", &C::ScaleColor, &C::SetScaleColor).Default(clBlack)
        .Color("FillColor", &C::FillColor, &C::SetFillColor).Default(clSilver)
        .Color("ChartColor", &C::ChartColor, &C::SetChartColor).Default(clWhite)
        .Property("LineWidth", &C::LineWidth, &C::SetLineWidth).Default(1)
        .Property("LabelModeAngular", &C::LabelModeAngular, &C::SetLabelModeAngular, TpcAngLabelModeNames)
        .Property("LabelModeRadial", &C::LabelModeRadial, &C::SetLabelModeRadial, TpcRadLabelModeNames)
        .Property("CrossHair1", &C::CrossHairN<1>, &C::SetCrossHairN<1>)
        .Property("CrossHair2", &C::CrossHairN<2>, &C::SetCrossHairN<2>)
        .Property("CrossHair3", &C::CrossHairN<3>, &C::SetCrossHairN<3>)
        .Property("CrossHair4", &C::CrossHairN<4>, &C::SetCrossHairN<4>)
        .Property("RangeLow", &C::RangeLow, &C::SetRangeLow)
        .Property("RangeHigh", &C::RangeHigh, &C::SetRangeHigh)
        .Property("AngleBtwRays", &C::AngleBtwRays, &C::SetAngleBtwRays)
        .Property("MagFactor", &C::MagFactor, &C::SetMagFactor)
        .Property("MouseAction", &C::MouseAction, &C::SetMouseAction, TpcMouseActModeNames)
        .Property("RotationDir", &C::RotationDir, &C::SetRotationDir, TpcRotationDirNames)
        .Property("ShadowWidth", &C::ShadowWidth, &C::SetShadowWidth).Default(0)
        .Property("ShadowStyle", &C::ShadowStyle, &C::SetShadowStyle, TpcShadowStyleNames)
        .Color("ShadowColor", &C::ShadowColor, &C::SetShadowColor)
        .Color("ShadowBakColor", &C::ShadowBakColor, &C::SetShadowBakColor)
        .Property("TextFontStyle", &C::TextFontStyle, &C::SetTextFontStyle, TFontStyleNames)
        .Property("TextBkStyle", &C::TextBkStyle, &C::SetTextBkStyle, TpcTextBkgNames)
        .Color("TextBkColor", &C::TextBkColor, &C::SetTextBkColor)
        .Property("TextAlignment", &C::TextAlignment, &C::SetTextAlignment, TAlignmentNames)
        .Property("UseDegrees", &C::UseDegrees, &C::SetUseDegrees)
        .Event("OnClick", InheritedEvent<C>(&TControl::OnClick))
        .Event("OnDblClick", InheritedEvent<C>(&TControl::OnDblClick))
        .Event("OnMouseMove", InheritedEvent<C>(&TControl::OnMouseMove))
        .Event("OnMouseDown", InheritedEvent<C>(&TControl::OnMouseDown))
        .Event("OnMouseUp", InheritedEvent<C>(&TControl::OnMouseUp))
        .Event("OnMouseMoveInChart", &C::OnMouseMoveInChart)
        .Event("OnZoomPan", &C::OnZoomPan)
        .Event("OnBeforeDrawScaleLabel", &C::OnBeforeDrawScaleLabel)
        .Event("OnDataRendered", &C::OnDataRendered)
        .Event("OnCrossHairMove", &C::OnCrossHairMove)
        .Event("OnTextLabelMove", &C::OnTextLabelMove));
    // clang-format on
    return info;
}

// Writes the fields directly instead of using the setters, so setting the initial colours causes
// no paint.
void TCustomPolChart::InitSystemColors(TColor Shadow, TColor ShadowBak, TColor Wind)
{
    shadowColor_ = Shadow;
    shadowBakColor_ = ShadowBak;
    windColor_ = Wind;
}

void TCustomPolChart::Loaded()
{
    // After the inherited part the order matters: the size, shadow and range are now final, so the
    // picture is sized and the mapping computed before Paint uses them. Paint is called directly,
    // so the loaded chart is painted with AutoRedraw off too.
    TGraphicControl::Loaded();
    SizeDataBitmap();
    AdjustScaling();
    Paint();
}

void TCustomPolChart::SizeDataBitmap(int32_t Extra)
{
    dataBmp_->SetSize(DataSide(Width(), shadowWidth_, Extra), DataSide(Height(), shadowWidth_, Extra));
}

void TCustomPolChart::RepaintIfDue()
{
    // SetAutoRedraw only stores its flag, so changes made while it was off appear with the next
    // paint, not when it is switched on.
    if (autoRedraw_ || Designing()) Paint();
}

// For values that do not enter the mapping: there is no AdjustScaling here. Nor is there a
// comparison with the old value, so storing the same value again repaints too.
template <class T>
void TCustomPolChart::StoreAndRepaint(T& Field, T Value)
{
    Field = Value;
    RepaintIfDue();
}

// The sender is not looked at: a change to one crosshair or label repaints the whole chart.
void TCustomPolChart::StyleChanged(TObject*)
{
    RepaintIfDue();
}

// --- Setters ----------------------------------------------------------------------------

void TCustomPolChart::SetAngleOffset(double Value)
{
    // The exact comparison works because SetUseDegrees stores the literal 1.0L for radians. A
    // Value of 200 becomes 180 in degrees and pi in radians.
    const double limit = angleFactor_ == 1.0L ? std::numbers::pi : 180.0;
    angleOffset_ = std::clamp(Value, -limit, limit);
    AdjustScaling();
    RepaintIfDue();
}

void TCustomPolChart::SetCenterX(int32_t Value)
{
    // The test uses the value before clamping: at Width 240 and centerX_ 480, a Value of 1000
    // passes it, is clamped to 480 again and still repaints.
    if (Value == centerX_) return;
    // The limits are formed in 64 bits because twice the width may not fit in 32. Width 240 allows
    // -240..480, so the pole may lie outside the control.
    centerX_ = static_cast<int32_t>(std::clamp<int64_t>(Value, -int64_t{Width()}, 2 * int64_t{Width()}));
    AdjustScaling();
    RepaintIfDue();
}

void TCustomPolChart::SetCenterY(int32_t Value)
{
    if (Value == centerY_) return;
    // As for CenterX, with the height: 160 allows -160..320.
    centerY_ = static_cast<int32_t>(std::clamp<int64_t>(Value, -int64_t{Height()}, 2 * int64_t{Height()}));
    AdjustScaling();
    RepaintIfDue();
}

void TCustomPolChart::SetDecPlaceRad(int32_t Value)
{
    // The negative values are not digit counts; RCSpecStrf takes -1 and -2 as its two exponent
    // forms.
    decPlaceRad_ = std::clamp(Value, -2, 12);
    RepaintIfDue();
}

void TCustomPolChart::SetDecPlacePhi(int32_t Value)
{
    decPlacePhi_ = std::clamp(Value, 0, 3);
    RepaintIfDue();
}

void TCustomPolChart::SetGridColor(TColor Value)
{
    StoreAndRepaint(gridColor_, Value);
}
void TCustomPolChart::SetGridStyleAngular(TpcGridStyleAng Value)
{
    StoreAndRepaint(gridStyleAng_, Value);
}
void TCustomPolChart::SetGridStyleRadial(TpcGridStyleRad Value)
{
    StoreAndRepaint(gridStyleRad_, Value);
}
void TCustomPolChart::SetScaleColor(TColor Value)
{
    StoreAndRepaint(scaleColor_, Value);
}
void TCustomPolChart::SetChartColor(TColor Value)
{
    StoreAndRepaint(chartColor_, Value);
}
// WindColor is not in the published property list; it gets its value from InitSystemColors or from
// code.
void TCustomPolChart::SetWindColor(TColor Value)
{
    StoreAndRepaint(windColor_, Value);
}
void TCustomPolChart::SetLabelModeAngular(TpcAngLabelMode Value)
{
    StoreAndRepaint(labelModeAng_, Value);
}
// Does not move the pole. The room for radius labels at the side is only made when CenterChart
// reads this mode.
void TCustomPolChart::SetLabelModeRadial(TpcRadLabelMode Value)
{
    StoreAndRepaint(labelModeRad_, Value);
}
void TCustomPolChart::SetShadowStyle(TpcShadowStyle Value)
{
    StoreAndRepaint(shadowStyle_, Value);
}
void TCustomPolChart::SetShadowColor(TColor Value)
{
    StoreAndRepaint(shadowColor_, Value);
}
void TCustomPolChart::SetShadowBakColor(TColor Value)
{
    StoreAndRepaint(shadowBakColor_, Value);
}
void TCustomPolChart::SetTextFontStyle(TFontStyles Value)
{
    StoreAndRepaint(textFontStyle_, Value);
}
void TCustomPolChart::SetTextBkStyle(TpcTextBkg Value)
{
    StoreAndRepaint(textBkStyle_, Value);
}
void TCustomPolChart::SetTextBkColor(TColor Value)
{
    StoreAndRepaint(textBkColor_, Value);
}
void TCustomPolChart::SetTextAlignment(TAlignment Value)
{
    StoreAndRepaint(textAlignment_, Value);
}

void TCustomPolChart::SetRotationDir(TpcRotationDir Value)
{
    // The direction is kept only as this sign, and RotationDir derives its answer from it.
    rotSign_ = Value == rdClockwise ? 1 : -1;
    RepaintIfDue();
}

void TCustomPolChart::SetRangeLow(double Value)
{
    // The other bound gives way before the new one is stored. With a range of 0..1, a Value of 1
    // gives 1..2. Only equality is prevented; a low bound above the high one is stored as given.
    if (rangeHigh_ == Value) rangeHigh_ = Apart(Value, 1);
    rangeLow_ = Value;
    AdjustScaling();
    RepaintIfDue();
}

void TCustomPolChart::SetRangeHigh(double Value)
{
    // The mirror of SetRangeLow: with a range of 0..1, a Value of 0 gives -1..0.
    if (rangeLow_ == Value) rangeLow_ = Apart(Value, -1);
    rangeHigh_ = Value;
    AdjustScaling();
    RepaintIfDue();
}

void TCustomPolChart::SetAngleBtwRays(int32_t Value)
{
    // The first entry of the smallest distance: ties go to the smaller spacing.
    int32_t best = RayTable[0];
    // The differences are taken in 64 bits, since entry minus a Value near the 32-bit minimum
    // would overflow. A Value of 25 is 5 away from both 20 and 30 and gives 20; 1000 gives 360,
    // and anything below 10 gives 10.
    for (int32_t entry : RayTable)
        if (std::abs(int64_t{entry} - Value) < std::abs(int64_t{best} - Value)) best = entry;
    angleBtwRays_ = best;
    AdjustScaling();
    RepaintIfDue();
}

void TCustomPolChart::SetMagFactor(double Value)
{
    // NaN, for which every comparison fails, takes the lower bound.
    magFactor_ = Value >= 0.01 ? std::min(Value, 1000.0) : 0.01;
    AdjustScaling();
    RepaintIfDue();
}

void TCustomPolChart::SetShadowWidth(int32_t Value)
{
    shadowWidth_ = std::clamp(Value, 0, 32);
    // The shadow is taken off the chart area, so the data picture is resized before the scaling
    // and the paint. At Width 240 a shadow of 32 leaves 209 pixels, the extra one included.
    SizeDataBitmap();
    AdjustScaling();
    RepaintIfDue();
}

void TCustomPolChart::SetUseDegrees(bool Value)
{
    // Only the factor changes: an AngleOffset of 90 stays the number 90 and is measured in the new
    // unit from now on.
    angleFactor_ = Value ? kDegree : 1.0L;
    AdjustScaling();
    RepaintIfDue();
}

void TCustomPolChart::SetClassDefault(uint8_t Value)
{
    // Class 255 stands for any class in selections, so it cannot belong to new items; the present
    // default then stays.
    if (Value != 255) classDefault_ = Value;
}

void TCustomPolChart::SetClassVisib(uint8_t Class, bool Visible)
{
    // A uint8_t index cannot leave the 256 entries, so no range check is needed. An unchanged flag
    // returns early and saves the paint.
    if (classVisible_[Class] == Visible) return;
    classVisible_[Class] = Visible;
    Paint();
}

// --- Crosshairs and text labels ------------------------------------------------------------

TpcCrossHair* TCustomPolChart::CrossHair(int32_t Index) const
{
    // Numbers start at 1 and array places at 0. The methods below that take a crosshair number
    // rely on nullptr to detect one outside the range.
    return Index >= 1 && Index <= kCrossHairs ? crossHairs_[Index - 1].get() : nullptr;
}

void TCustomPolChart::SetCrossHair(int32_t Index, const TpcCrossHair* Value)
{
    TpcCrossHair* own = CrossHair(Index);
    if (own == nullptr || Value == nullptr) return;
    // Assign does not notify, so without the explicit repaint below the new settings would stay
    // unseen.
    own->Assign(*Value);
    RepaintIfDue();
}

double TCustomPolChart::CrossHairPosRad(int32_t Index) const
{
    const TpcCrossHair* c = CrossHair(Index);
    // A result of 0 can also be a real position at radius 0, so it does not prove that the number
    // was wrong.
    return c != nullptr ? c->PosRad() : 0;
}

double TCustomPolChart::CrossHairPosPhi(int32_t Index) const
{
    const TpcCrossHair* c = CrossHair(Index);
    return c != nullptr ? c->PosPhi() : 0;
}

TpcTextLabel* TCustomPolChart::TextLabel(int32_t Index) const
{
    return Index >= 1 && Index <= kTextLabels ? textLabels_[Index - 1].get() : nullptr;
}

void TCustomPolChart::SetTextLabel(int32_t Index, const TpcTextLabel* Value)
{
    TpcTextLabel* own = TextLabel(Index);
    if (own == nullptr || Value == nullptr) return;
    // As with the crosshairs, Assign is silent and the repaint has to be asked for here.
    own->Assign(*Value);
    RepaintIfDue();
}

int32_t TCustomPolChart::AddTextLabel(double PosRad, double PosPhi, TColor Color, const std::string& Text,
                                      int32_t CopyFrom)
{
    // For a CopyFrom outside 1..20 this is nullptr, and the defaults below apply.
    const TpcTextLabel* t = TextLabel(CopyFrom);
    int32_t free = 1;
    // A label counts as free when its mode is tlOff, so one that was switched off is used again.
    // The bound is tested first, which keeps the index inside the array when all are in use.
    while (free <= kTextLabels && textLabels_[free - 1]->Mode() != tlOff)
        ++free;
    if (free > kTextLabels) return 0;
    TpcTextLabel& l = *textLabels_[free - 1];
    // Plain fields: the label is drawn at the next show.
    l.posRad_ = PosRad;
    l.posPhi_ = PosPhi;
    // Without a template the label is attached to the data, centred and opaque, in the chart's
    // present background and scale colours. The template may be the free label itself; its fields
    // are then copied onto themselves.
    l.attachToData_ = t != nullptr ? t->attachToData_ : true;
    l.alignment_ = t != nullptr ? t->alignment_ : taCenter;
    l.colorBkg_ = t != nullptr ? t->colorBkg_ : chartColor_;
    l.colorBorder_ = t != nullptr ? t->colorBorder_ : scaleColor_;
    l.transparent_ = t != nullptr ? t->transparent_ : false;
    l.caption_ = Text;
    l.font_->SetColor(Color);
    // The mode must not end as tlOff, even when the template is off: the label would still count
    // as free and the next call would overwrite it.
    l.mode_ = t != nullptr && t->mode_ != tlOff ? t->mode_ : tlsimple;
    return free;
}

// --- Layout ----------------------------------------------------------------------------------

std::string TCustomPolChart::RCSpecStrf(double X, int32_t Width, int32_t Decimals)
{
    // The -2 passed on is strf's own code for the exponent form with two digits, not the caller's
    // value; a caller's -2 goes to Str below.
    if (Decimals == -1) return strf(X, Width, -2);
    return Str(X, Width, Decimals);
}

void TCustomPolChart::CenterChart()
{
    TCanvas& c = Canvas();
    // The wider of the two range ends stands for the width of the radius labels, measured with the
    // decimals they are drawn with.
    const int32_t tw = std::max(c.TextWidth(RCSpecStrf(rangeLow_, 1, decPlaceRad_)),
                                c.TextWidth(RCSpecStrf(rangeHigh_, 1, decPlaceRad_)));
    const int32_t w = Width() - shadowWidth_;
    int32_t d = 0;
    // A fifth of the width is set against the label width, and the pole moves by half the
    // difference. With w 240 and tw 30, d is (48 - 30) / 2 = 9 and the centre lies at 129; labels
    // on the right give -9 and 111.
    if (labelModeRad_ == rlmVertLeft) d = (w / 5 - tw) / 2;
    if (labelModeRad_ == rlmVertRight) d = (tw - w / 5) / 2;
    // The centre is written directly, because SetCenterX and SetCenterY would each rescale and
    // perhaps repaint. The scaling is done once for both, before ShowGraf draws with it.
    centerX_ = d + w / 2;
    centerY_ = (Height() - shadowWidth_) / 2;
    AdjustScaling();
    ShowGraf();
}

}  // namespace orv
