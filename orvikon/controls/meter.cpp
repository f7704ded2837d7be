/*
 * Keeps the state of a needle meter: two values, a scale range, two thresholds, the look and two
 * needle layouts. The setters of values, range and thresholds refuse NaN and clamp, keeping the
 * low threshold at or below the high one and both inside the range. Lamps and range events are
 * handled before the picture is drawn by a direct call of Paint. While a form is loading, these
 * setters store what they get in whatever order it comes, and Loaded then puts range, thresholds
 * and main value in order. The needle layouts report changes through OnChange, which leads to the
 * same Paint.
 */
#include "orvikon/controls/meter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "orvikon/foundation/framepaint.h"
#include "orvikon/foundation/math1.h"
#include "orvikon/rtl/system.h"

namespace orv {

namespace {

// The next range end above Low: Low + 1, or the next double where the unit is absorbed
// (from 2^53 up). Infinite above the largest double.
double EndAbove(double Low)
{
    const double high = Low + 1.0;
    return high > Low ? high : std::nextafter(Low, std::numeric_limits<double>::infinity());
}

// The mirror of EndAbove. EndBelow(0) is -1; at 1e16, where doubles are 2 apart, subtracting 1
// changes nothing and the next lower double, 1e16 - 2, is taken.
double EndBelow(double High)
{
    const double low = High - 1.0;
    return low < High ? low : std::nextafter(High, -std::numeric_limits<double>::infinity());
}

// NaN fails both tests and would come back unchanged, which is why the setters turn it away first.
// An infinity ends up on the limit of its side.
double ClampInto(double X, double Low, double High)
{
    if (X > High) return High;
    if (X < Low) return Low;
    return X;
}

// The settings of the main and the secondary needle as a new meter has them.
void FillNeedleDefaults(TNeedleLayout& Layout, bool Visible)
{
    Layout.SetColorBody(clSilver);
    Layout.SetColorOutline(clBlack);
    Layout.SetHeadSize(20);
    Layout.SetThickness(0);
    Layout.SetHeadAngle(30);
    Layout.SetHeadMidLeng(20);
    Layout.SetShadowDx(0);
    Layout.SetShadowDy(0);
    Layout.SetShadowColor(clGray);
    Layout.SetVisible(Visible);
}

}  // namespace

// ---------------------------------------------------------------------------------------

const TClassInfo& TNeedleLayout::StaticClassInfo()
{
    using L = TNeedleLayout;
    // clang-format off
    static const TClassInfo info(TClassBuilder<L>("TNeedleLayout", TPersistent::StaticClassInfo())
        .Color("ColorBody", &L::ColorBody, &L::SetColorBody)
        .Color("ColorOutline", &L::ColorOutline, &L::SetColorOutline)
        .Property("HeadSize", &L::HeadSize, &L::SetHeadSize)
        .Property("Thickness", &L::Thickness, &L::SetThickness)
        .Property("HeadAngle", &L::HeadAngle, &L::SetHeadAngle)
        .Property("HeadMidLeng", &L::HeadMidLeng, &L::SetHeadMidLeng)
        .Property("ShadowDx", &L::ShadowDx, &L::SetShadowDx)
        .Property("ShadowDy", &L::ShadowDy, &L::SetShadowDy)
        .Color("ShadowColor", &L::ShadowColor, &L::SetShadowColor)
        .Property("Visible", &L::Visible, &L::SetVisible)
        .Event("OnChange", &L::OnChange));
    // clang-format on
    return info;
}

// An equal value is dropped, so an OnChange handler that assigns settings itself stops being
// called once nothing changes any more. Value must have exactly the field's type, since T is
// deduced from both.
template <class T>
void TNeedleLayout::StoreAndNotify(T& Field, T Value)
{
    if (Field == Value) return;
    Field = Value;
    Changed();
}

void TNeedleLayout::Changed()
{
    if (OnChange) OnChange(this);
}

// Field by field, so that the layout keeps its OnChange and fires nothing.
void TNeedleLayout::CopySettings(const TNeedleLayout& Source)
{
    // Every setting has to be listed here; a new one left out would silently keep its old value
    // when a layout is assigned.
    headSize_ = Source.headSize_;
    headAngle_ = Source.headAngle_;
    headMidLeng_ = Source.headMidLeng_;
    thickness_ = Source.thickness_;
    colorBody_ = Source.colorBody_;
    colorOutline_ = Source.colorOutline_;
    shadowDx_ = Source.shadowDx_;
    shadowDy_ = Source.shadowDy_;
    shadowColor_ = Source.shadowColor_;
    visible_ = Source.visible_;
}

void TNeedleLayout::SetColorBody(TColor Value)
{
    StoreAndNotify(colorBody_, Value);
}

void TNeedleLayout::SetColorOutline(TColor Value)
{
    StoreAndNotify(colorOutline_, Value);
}

void TNeedleLayout::SetHeadSize(int32_t Value)
{
    StoreAndNotify(headSize_, Value);
}

void TNeedleLayout::SetThickness(int32_t Value)
{
    StoreAndNotify(thickness_, Value);
}

void TNeedleLayout::SetHeadAngle(int32_t Value)
{
    // Clamped before the comparison, so setting 200 twice on a new layout stores 180 and notifies
    // once.
    StoreAndNotify(headAngle_, std::clamp(Value, 0, 180));
}

void TNeedleLayout::SetHeadMidLeng(int32_t Value)
{
    StoreAndNotify(headMidLeng_, Value);
}

void TNeedleLayout::SetShadowDx(int32_t Value)
{
    StoreAndNotify(shadowDx_, Value);
}

void TNeedleLayout::SetShadowDy(int32_t Value)
{
    StoreAndNotify(shadowDy_, Value);
}

void TNeedleLayout::SetShadowColor(TColor Value)
{
    StoreAndNotify(shadowColor_, Value);
}

void TNeedleLayout::SetVisible(bool Value)
{
    StoreAndNotify(visible_, Value);
}

// ---------------------------------------------------------------------------------------

TCustomMeter::TCustomMeter(TComponent* AOwner, const orv::TWidgetSet* WidgetSet)
    : TGraphicControl(AOwner, WidgetSet), fontCaption_(std::make_unique<TFont>()),
      needle_(std::make_unique<TNeedleLayout>()), needleSec_(std::make_unique<TNeedleLayout>())
{
    SetBounds(Left(), Top(), 297, 209);
    // Filled before the handlers are hooked, so that construction does not paint.
    FillNeedleDefaults(*needle_, true);
    FillNeedleDefaults(*needleSec_, false);
    needle_->OnChange = [this](TObject* Sender) { StyleChanged(Sender); };
    needleSec_->OnChange = [this](TObject* Sender) { StyleChanged(Sender); };
    // A copy as a starting point: the caption's font does not follow later changes of Font.
    fontCaption_->Assign(*Font());
}

TCustomMeter::~TCustomMeter() = default;

// Value is listed before the range that limits it. That makes no difference while a form is
// loading, since the setters then store without clamping.
const TClassInfo& TCustomMeter::StaticClassInfo()
{
    using M = TCustomMeter;
    // clang-format off
    static const TClassInfo info(TClassBuilder<M>("TMeter", TGraphicControl::StaticClassInfo())
        .Property("Value", &M::Value, &M::SetValue)
        .Property("ValueSec", &M::ValueSec, &M::SetValueSec)
        .Property("MeterMinValue", &M::MeterMinValue, &M::SetMeterMinValue)
        .Property("MeterMaxValue", &M::MeterMaxValue, &M::SetMeterMaxValue)
        .Property("ThresholdLow", &M::ThresholdLow, &M::SetThresholdLow)
        .Property("ThresholdHigh", &M::ThresholdHigh, &M::SetThresholdHigh)
        .Property("MeterLayout", &M::MeterLayout, &M::SetMeterLayout, TMeterLayoutNames)
        .Property("MeterNrTicks", &M::MeterNrTicks, &M::SetMeterNrTicks)
        .Property("MeterDecPlaces", &M::MeterDecPlaces, &M::SetMeterDecPlaces)
        .Property("MeterShortTicks", &M::MeterShortTicks, &M::SetMeterShortTicks)
        .Property("MeterScaleLine", &M::MeterScaleLine, &M::SetMeterScaleLine)
        .Property("ScaleBkVisible", &M::ScaleBkVisible, &M::SetScaleBkVisible)
        .Property("ScaleBkWidth", &M::ScaleBkWidth, &M::SetScaleBkWidth)
        .Color("ColorScale", &M::ColorScale, &M::SetColorScale)
        .Color("ColorBakG", &M::ColorBakG, &M::SetColorBakG)
        .Color("ColorCover", &M::ColorCover, &M::SetColorCover)
        .Color("ColorSclBkLow", &M::ColorSclBkLow, &M::SetColorSclBkLow)
        .Color("ColorSclBkNorm", &M::ColorSclBkNorm, &M::SetColorSclBkNorm)
        .Color("ColorSclBkHigh", &M::ColorSclBkHigh, &M::SetColorSclBkHigh)
        .Property("ColorScheme", &M::ColorScheme, &M::SetColorScheme, TColorSchemeNames)
        .Property("FrameStyle", &M::FrameStyle, &M::SetFrameStyle, TFrameStyleNames)
        .Property("RimTop", &M::RimTop, &M::SetRimTop)
        .Property("RimBottom", &M::RimBottom, &M::SetRimBottom)
        .Property("RimSide", &M::RimSide, &M::SetRimSide)
        .Property("AnchorCovered", &M::AnchorCovered, &M::SetAnchorCovered)
        .Property("AnchorSize", &M::AnchorSize, &M::SetAnchorSize)
        .Property("LimWatchHighOn", &M::LimWatchHighOn, &M::SetLimWatchHighOn)
        .Property("LimWatchLowOn", &M::LimWatchLowOn, &M::SetLimWatchLowOn)
        .Color("LimWatchActColor", &M::LimWatchActColor, &M::SetLimWatchActColor)
        .Color("LimWatchPsvColor", &M::LimWatchPsvColor, &M::SetLimWatchPsvColor)
        .Property("Caption", &M::Caption, &M::SetCaption)
        .Property("FontCaption", &M::FontCaption, &M::SetFontCaption)
        .Property("NeedleLayout", &M::NeedleLayout, &M::SetNeedleLayout)
        .Property("NeedleLayoutSec", &M::NeedleLayoutSec, &M::SetNeedleLayoutSec)
        .Property("Align", &M::Align, &M::SetAlign, TAlignNames).Default(alNone)
        .Property("Font", &M::Font, nullptr)
        .Property("ParentFont", &M::ParentFont, &M::SetParentFont).Default(true)
        .Property("ParentShowHint", &M::ParentShowHint, &M::SetParentShowHint).Default(true)
        .Property("ShowHint", &M::ShowHint, &M::SetShowHint).Default(false).Stored(ShowHintStored<M>)
        .Property("Visible", &M::Visible, &M::SetVisible).Default(true)
        .Event("OnClick", InheritedEvent<M>(&TControl::OnClick))
        .Event("OnDblClick", InheritedEvent<M>(&TControl::OnDblClick))
        .Event("OnMouseDown", InheritedEvent<M>(&TControl::OnMouseDown))
        .Event("OnMouseMove", InheritedEvent<M>(&TControl::OnMouseMove))
        .Event("OnMouseUp", InheritedEvent<M>(&TControl::OnMouseUp))
        .Event("OnNormalRange", &M::OnNormalRange)
        .Event("OnOverFlow", &M::OnOverFlow)
        .Event("OnUnderFlow", &M::OnUnderFlow));
    // clang-format on
    return info;
}

// Draws at once instead of invalidating, so three changed properties cost three full paints. An
// equal value costs none.
template <class T>
void TCustomMeter::StoreAndPaint(T& Field, T Value)
{
    if (Field == Value) return;
    Field = Value;
    Paint();
}

// ---------------------------------------------------------------------------------------
// Value, range and thresholds.

void TCustomMeter::WatchValue(double X, bool Fire)
{
    // Both needles share the two lamps, which therefore show the state of the needle set last. The
    // thresholds themselves count as outside: with 25 and 75, the values 25 and 75 light a lamp
    // and only what lies between them is normal. A lamp is set before its event fires, so it is up
    // to date while the handler runs.
    highLampLit_ = false;
    lowLampLit_ = false;
    if (!Fire) return;
    // The high test comes first: with equal thresholds a value on them overflows.
    if (X >= thresholdHigh_) {
        highLampLit_ = true;
        DoOverFlowEvent();
    } else if (X <= thresholdLow_) {
        lowLampLit_ = true;
        DoUnderFlowEvent();
    } else {
        DoNormalRangeEvent();
    }
}

void TCustomMeter::SetValue(double X)
{
    if (std::isnan(X)) return;
    if (Loading()) {
        value_ = X;
        return;
    }
    // Compared before clamping: setting 5 twice on a 0..1 scale fires and repaints twice.
    if (X == value_) return;
    // Stored before the event, so that a handler reads the clamped value. An infinity becomes an
    // end of the range. The event needs a visible needle, the repaint does not.
    value_ = ClampInto(X, minValue_, maxValue_);
    WatchValue(value_, needle_->Visible());
    Paint();
}

void TCustomMeter::SetValueSec(double X)
{
    if (std::isnan(X)) return;
    if (Loading()) {
        valueSec_ = X;
        return;
    }
    if (X == valueSec_) return;
    valueSec_ = ClampInto(X, minValue_, maxValue_);
    // A hidden secondary needle still clears the lamps; they show so at the next repaint.
    WatchValue(valueSec_, needleSec_->Visible());
    if (needleSec_->Visible()) Paint();
}

// A minimum at or above the maximum pushes the maximum up: on a scale of 0 to 100, setting 150
// gives 150 to 151. The largest double is ignored as a new minimum, because no finite end lies
// above it.
void TCustomMeter::SetMeterMinValue(double X)
{
    // Infinities are refused here, unlike in SetValue, where clamping turns them into an end of
    // the range; these are the ends themselves.
    if (!std::isfinite(X)) return;
    if (Loading()) {
        minValue_ = X;
        return;
    }
    if (X == minValue_) return;
    const double max = maxValue_ <= X ? EndAbove(X) : maxValue_;
    if (!std::isfinite(max)) return;
    SetRange(X, max);
}

// The reverse of SetMeterMinValue: on a scale of 0 to 100, setting -5 moves the minimum to -6.
void TCustomMeter::SetMeterMaxValue(double X)
{
    if (!std::isfinite(X)) return;
    if (Loading()) {
        maxValue_ = X;
        return;
    }
    if (X == maxValue_) return;
    const double min = minValue_ >= X ? EndBelow(X) : minValue_;
    if (!std::isfinite(min)) return;
    SetRange(min, X);
}

void TCustomMeter::SetRange(double Min, double Max)
{
    minValue_ = Min;
    maxValue_ = Max;
    // Only the end that moved can pass a value: the other one stays or moves away from them.
    value_ = ClampInto(value_, Min, Max);
    // Clamping both thresholds to the same ends keeps their order. When 0 to 100 becomes 150 to
    // 151, thresholds of 25 and 75 both end up at 150. No range event fires for this.
    thresholdLow_ = ClampInto(thresholdLow_, Min, Max);
    thresholdHigh_ = ClampInto(thresholdHigh_, Min, Max);
    Paint();
}

void TCustomMeter::SetThresholdLow(double X)
{
    if (std::isnan(X)) return;
    if (Loading()) {
        thresholdLow_ = X;
        return;
    }
    if (X == thresholdLow_) return;
    thresholdLow_ = ClampInto(X, minValue_, maxValue_);
    // A low threshold set above the high one takes it along: with 25 and 75, setting 80 makes both
    // 80.
    thresholdHigh_ = std::max(thresholdHigh_, thresholdLow_);
    // Judged by the main value alone, whether its needle is shown or not. The event fires on each
    // such change, even when the lamp was lit before.
    lowLampLit_ = value_ <= thresholdLow_;
    if (lowLampLit_) DoUnderFlowEvent();
    Paint();
}

void TCustomMeter::SetThresholdHigh(double X)
{
    if (std::isnan(X)) return;
    if (Loading()) {
        thresholdHigh_ = X;
        return;
    }
    if (X == thresholdHigh_) return;
    thresholdHigh_ = ClampInto(X, minValue_, maxValue_);
    // The opposite push: setting the high threshold to 10 over 25 and 75 lowers both to 10.
    thresholdLow_ = std::min(thresholdLow_, thresholdHigh_);
    highLampLit_ = value_ >= thresholdHigh_;
    if (highLampLit_) DoOverFlowEvent();
    Paint();
}

// The range comes first, since the rest is clamped into it, then the low threshold, which bounds
// the high one. Stored thresholds of 80 and 20 on a scale of 0 to 100 thus become 80 and 80. No
// range event fires here, and the lamps are left as they are.
void TCustomMeter::Loaded()
{
    TGraphicControl::Loaded();
    // A stored form may hold any range: put it in order, and the thresholds into it, so that
    // the scale can be laid out.
    if (!(maxValue_ > minValue_)) {
        // A stored range of 50 to 20 becomes 50 to 51. Only when the minimum is the largest double
        // does the maximum stay and the minimum move instead.
        const double max = EndAbove(minValue_);
        if (std::isfinite(max))
            maxValue_ = max;
        else
            minValue_ = EndBelow(maxValue_);
    }
    thresholdLow_ = ClampInto(thresholdLow_, minValue_, maxValue_);
    thresholdHigh_ = ClampInto(thresholdHigh_, thresholdLow_, maxValue_);
    value_ = ClampInto(value_, minValue_, maxValue_);
    Paint();
}

void TCustomMeter::DoOverFlowEvent()
{
    if (OnOverFlow) OnOverFlow(this);
}

void TCustomMeter::DoUnderFlowEvent()
{
    if (OnUnderFlow) OnUnderFlow(this);
}

void TCustomMeter::DoNormalRangeEvent()
{
    if (OnNormalRange) OnNormalRange(this);
}

int32_t TCustomMeter::CalcM(int32_t DecPlaces, double Limit1, double Limit2)
{
    return AutoScaleDecimals(DecPlaces, Limit1, Limit2);
}

// ---------------------------------------------------------------------------------------
// Look.

void TCustomMeter::SetMeterLayout(TMeterLayout Value)
{
    // Turns away numbers cast to the enum that lie past the last accepted layout; they are
    // ignored, not clamped.
    if (Value > mlCirc360) return;
    StoreAndPaint(meterLayout_, Value);
}

void TCustomMeter::SetMeterNrTicks(int32_t Value)
{
    // The raw value is compared, the clamped one stored.
    if (Value == nrTicks_) return;
    // Once 21 is stored, setting 30 passes the test above, stores 21 again and repaints.
    nrTicks_ = std::clamp(Value, 2, 21);
    Paint();
}

void TCustomMeter::SetMeterDecPlaces(int32_t Value)
{
    if (Value == decPlaces_) return;
    decPlaces_ = std::clamp(Value, 0, 4);
    Paint();
}

void TCustomMeter::SetMeterShortTicks(bool Value)
{
    StoreAndPaint(shortTicks_, Value);
}

void TCustomMeter::SetMeterScaleLine(bool Value)
{
    StoreAndPaint(scaleLine_, Value);
}

void TCustomMeter::SetScaleBkVisible(bool Value)
{
    scaleBkVisible_ = Value;
    Paint();
}

void TCustomMeter::SetScaleBkWidth(double Value)
{
    // NaN compares false with both limits, so the clamp below would let it through.
    if (std::isnan(Value)) return;
    scaleBkWidth_ = std::clamp(Value, 0.0, 100.0);
    Paint();
}

void TCustomMeter::SetColorScale(TColor Value)
{
    StoreAndPaint(colorScale_, Value);
}

void TCustomMeter::SetColorBakG(TColor Value)
{
    StoreAndPaint(colorBakG_, Value);
}

void TCustomMeter::SetColorCover(TColor Value)
{
    StoreAndPaint(colorCover_, Value);
}

void TCustomMeter::SetColorSclBkLow(TColor Value)
{
    StoreAndPaint(colorSclBkLow_, Value);
}

void TCustomMeter::SetColorSclBkNorm(TColor Value)
{
    StoreAndPaint(colorSclBkNorm_, Value);
}

void TCustomMeter::SetColorSclBkHigh(TColor Value)
{
    StoreAndPaint(colorSclBkHigh_, Value);
}

void TCustomMeter::SetColorScheme(TColorScheme Value)
{
    if (Value > csSystem) return;
    // The shadow and highlight colours are handed over together with the scheme, and the result
    // alone decides whether to paint.
    if (StoreColorScheme(WidgetSet(), Value, colorScheme_, colorShadow_, colorHighlight_)) Paint();
}

void TCustomMeter::SetFrameStyle(TFrameStyle Value)
{
    if (Value > fsEngraved) return;
    StoreAndPaint(frameStyle_, Value);
}

// The rims and the anchor size are stored as given, zero and negative numbers included, so the
// drawing has to cope with any 32-bit value.
void TCustomMeter::SetRimTop(int32_t Value)
{
    StoreAndPaint(rimTop_, Value);
}

void TCustomMeter::SetRimBottom(int32_t Value)
{
    StoreAndPaint(rimBottom_, Value);
}

void TCustomMeter::SetRimSide(int32_t Value)
{
    StoreAndPaint(rimSide_, Value);
}

void TCustomMeter::SetAnchorCovered(bool Value)
{
    StoreAndPaint(anchorCovered_, Value);
}

void TCustomMeter::SetAnchorSize(int32_t Value)
{
    StoreAndPaint(anchorSize_, Value);
}

void TCustomMeter::SetLimWatchHighOn(bool Value)
{
    StoreAndPaint(limWatchHighOn_, Value);
}

void TCustomMeter::SetLimWatchLowOn(bool Value)
{
    StoreAndPaint(limWatchLowOn_, Value);
}

void TCustomMeter::SetLimWatchActColor(TColor Value)
{
    StoreAndPaint(limWatchActColor_, Value);
}

void TCustomMeter::SetLimWatchPsvColor(TColor Value)
{
    StoreAndPaint(limWatchPsvColor_, Value);
}

void TCustomMeter::SetCaption(const std::string& Value)
{
    caption_ = Value;
    Paint();
}

void TCustomMeter::SetFontCaption(const TFont* Value)
{
    if (Value == nullptr) return;
    // Assigned into the meter's own font object; the caller keeps the one it passed.
    fontCaption_->Assign(*Value);
    Paint();
}

void TCustomMeter::SetNeedleLayout(const TNeedleLayout* Value)
{
    if (Value == nullptr) return;
    // CopySettings bypasses OnChange, so a layout that differs in all ten settings costs one
    // paint, not ten. The meter keeps its own layout object, with the handler hooked to it.
    needle_->CopySettings(*Value);
    Paint();
}

void TCustomMeter::SetNeedleLayoutSec(const TNeedleLayout* Value)
{
    if (Value == nullptr) return;
    needleSec_->CopySettings(*Value);
    Paint();
}

// Both needles end up here, and Sender is not needed, as a change of either one draws the whole
// meter again.
void TCustomMeter::StyleChanged(TObject* Sender)
{
    (void)Sender;
    Paint();
}

}  // namespace orv
