// Meter: an analog panel meter. A circular scale from MeterMinValue to MeterMaxValue with
// ticks, numbers and three optional coloured zones split by two thresholds, a caption, a main
// needle (Value) and a secondary one (ValueSec), a housing with rims and a hub cover, two limit
// lamps and a frame. The host sets the values; the meter clamps them into its range, fires
// one of its three range events and repaints at once.
//
//   auto& meter = MakeOwned<vcl::TMeter>(form);     // or clx::TMeter on a CLX form
//   meter.SetParent(&form);
//   meter.SetMeterMaxValue(250);
//   meter.SetThresholdHigh(200);
//   meter.OnOverFlow = [&](TObject*) { alarm.Show(); };
//   meter.SetValue(reading);                        // clamped to 0..250, repaints
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "orvikon/foundation/orvbase.h"
#include "orvikon/framework/controls.h"

namespace orv {

// The arc angle of the scale in degrees.
enum TMeterLayout : uint8_t { mlCirc90, mlCirc120, mlCirc180, mlCirc270, mlCirc300, mlCirc360 };
inline constexpr std::array<std::string_view, 6> TMeterLayoutNames = {
    "mlCirc90", "mlCirc120", "mlCirc180", "mlCirc270", "mlCirc300", "mlCirc360"};

class TCustomMeter;

// The look of one needle: an arrow head at the tip and a shaft to the centre, with an
// optional shadow. A new layout holds zeros (all black, hidden); a meter fills its own. Each
// setter fires OnChange after a change, and a meter's own layouts repaint the meter that way.
class TNeedleLayout : public TPersistent {
public:
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    static const TClassInfo& StaticClassInfo();

    // Fill and outline of the needle polygon.
    TColor ColorBody() const { return colorBody_; }
    void SetColorBody(TColor Value);
    TColor ColorOutline() const { return colorOutline_; }
    void SetColorOutline(TColor Value);
    // Length in pixels of the arrow head's two edges, from the tip.
    int32_t HeadSize() const { return headSize_; }
    void SetHeadSize(int32_t Value);
    // Width of the shaft in pixels.
    int32_t Thickness() const { return thickness_; }
    void SetThickness(int32_t Value);
    // Full opening angle of the head in degrees, clamped into 0..180.
    int32_t HeadAngle() const { return headAngle_; }
    void SetHeadAngle(int32_t Value);
    // Distance in pixels from the tip back to where the head meets the shaft.
    int32_t HeadMidLeng() const { return headMidLeng_; }
    void SetHeadMidLeng(int32_t Value);
    // The shadow lies at the needle's points minus this offset; 0, 0 draws none.
    int32_t ShadowDx() const { return shadowDx_; }
    void SetShadowDx(int32_t Value);
    int32_t ShadowDy() const { return shadowDy_; }
    void SetShadowDy(int32_t Value);
    TColor ShadowColor() const { return shadowColor_; }
    void SetShadowColor(TColor Value);
    // The secondary needle is drawn only while visible; the main needle always is, and its
    // Visible decides only whether SetValue fires events and lights a lamp.
    bool Visible() const { return visible_; }
    void SetVisible(bool Value);

    TNotifyEvent OnChange;

protected:
    void Changed();

private:
    friend class TCustomMeter;
    template <class T>
    void StoreAndNotify(T& Field, T Value);
    // Takes Source's settings without firing OnChange.
    void CopySettings(const TNeedleLayout& Source);

    TColor colorBody_ = clBlack;
    TColor colorOutline_ = clBlack;
    int32_t headSize_ = 0;
    int32_t thickness_ = 0;
    int32_t headAngle_ = 0;
    int32_t headMidLeng_ = 0;
    int32_t shadowDx_ = 0;
    int32_t shadowDy_ = 0;
    TColor shadowColor_ = clBlack;
    bool visible_ = false;
};

// The meter's core, shared by both editions (vcl::TMeter, clx::TMeter). Setters store a
// value and repaint by calling Paint at once; while a form file is read, the value, range
// and threshold setters only store, and Loaded puts them in order. NaN is ignored by every
// setter, and a range end that is or would have to be infinite is refused.
class TCustomMeter : public TGraphicControl {
public:
    explicit TCustomMeter(TComponent* AOwner, const orv::TWidgetSet* WidgetSet = nullptr);
    ~TCustomMeter() override;
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    static const TClassInfo& StaticClassInfo();

    // The main needle's value, clamped into the range. A value equal to the stored one (before
    // clamping) changes nothing; otherwise the lamps are set anew and, while the main needle's
    // layout is visible, OnOverFlow, OnUnderFlow or OnNormalRange fires before the repaint.
    double Value() const { return value_; }
    void SetValue(double X);
    // The secondary needle's value, as SetValue with the secondary layout's Visible; it
    // repaints only while that needle is visible. Both value setters share the lamps.
    double ValueSec() const { return valueSec_; }
    void SetValueSec(double X);
    // The range, always Min < Max: a new end that passes the other moves it one unit (or, where
    // a unit is too small to count, to the next double) and pulls Value and the thresholds in.
    double MeterMinValue() const { return minValue_; }
    void SetMeterMinValue(double X);
    double MeterMaxValue() const { return maxValue_; }
    void SetMeterMaxValue(double X);
    // The zone limits, clamped into the range and kept in order; each lights its lamp and
    // fires its event when Value reaches it.
    double ThresholdLow() const { return thresholdLow_; }
    void SetThresholdLow(double X);
    double ThresholdHigh() const { return thresholdHigh_; }
    void SetThresholdHigh(double X);

    // Values beyond the last layout, frame style or scheme are ignored.
    TMeterLayout MeterLayout() const { return meterLayout_; }
    void SetMeterLayout(TMeterLayout Value);
    // About this many long-tick intervals, 2..21.
    int32_t MeterNrTicks() const { return nrTicks_; }
    void SetMeterNrTicks(int32_t Value);
    // Decimals of the scale numbers, 0..4.
    int32_t MeterDecPlaces() const { return decPlaces_; }
    void SetMeterDecPlaces(int32_t Value);
    bool MeterShortTicks() const { return shortTicks_; }
    void SetMeterShortTicks(bool Value);
    bool MeterScaleLine() const { return scaleLine_; }
    void SetMeterScaleLine(bool Value);
    // The coloured zones and their band width in percent of the scale radius (0..100).
    bool ScaleBkVisible() const { return scaleBkVisible_; }
    void SetScaleBkVisible(bool Value);
    double ScaleBkWidth() const { return scaleBkWidth_; }
    void SetScaleBkWidth(double Value);

    TColor ColorScale() const { return colorScale_; }
    void SetColorScale(TColor Value);
    TColor ColorBakG() const { return colorBakG_; }
    void SetColorBakG(TColor Value);
    // Housing and hub.
    TColor ColorCover() const { return colorCover_; }
    void SetColorCover(TColor Value);
    TColor ColorSclBkLow() const { return colorSclBkLow_; }
    void SetColorSclBkLow(TColor Value);
    TColor ColorSclBkNorm() const { return colorSclBkNorm_; }
    void SetColorSclBkNorm(TColor Value);
    TColor ColorSclBkHigh() const { return colorSclBkHigh_; }
    void SetColorSclBkHigh(TColor Value);
    // The frame's colours: grey and white, or the edition's button shadow and highlight.
    TColorScheme ColorScheme() const { return colorScheme_; }
    void SetColorScheme(TColorScheme Value);
    TFrameStyle FrameStyle() const { return frameStyle_; }
    void SetFrameStyle(TFrameStyle Value);

    // The housing's rims in pixels.
    int32_t RimTop() const { return rimTop_; }
    void SetRimTop(int32_t Value);
    int32_t RimBottom() const { return rimBottom_; }
    void SetRimBottom(int32_t Value);
    int32_t RimSide() const { return rimSide_; }
    void SetRimSide(int32_t Value);
    // The hub cover over the needles' pivot and its radius.
    bool AnchorCovered() const { return anchorCovered_; }
    void SetAnchorCovered(bool Value);
    int32_t AnchorSize() const { return anchorSize_; }
    void SetAnchorSize(int32_t Value);

    // The limit lamps in the upper corners.
    bool LimWatchHighOn() const { return limWatchHighOn_; }
    void SetLimWatchHighOn(bool Value);
    bool LimWatchLowOn() const { return limWatchLowOn_; }
    void SetLimWatchLowOn(bool Value);
    TColor LimWatchActColor() const { return limWatchActColor_; }
    void SetLimWatchActColor(TColor Value);
    TColor LimWatchPsvColor() const { return limWatchPsvColor_; }
    void SetLimWatchPsvColor(TColor Value);

    // The unit text inside the dial, in FontCaption; the scale numbers use Font.
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& Value);
    TFont* FontCaption() const { return fontCaption_.get(); }
    // Copies the font's settings; nullptr is ignored.
    void SetFontCaption(const TFont* Value);
    // The meter's own needle layouts; the setters copy a layout's settings (not its OnChange)
    // and repaint; nullptr is ignored.
    TNeedleLayout* NeedleLayout() const { return needle_.get(); }
    void SetNeedleLayout(const TNeedleLayout* Value);
    TNeedleLayout* NeedleLayoutSec() const { return needleSec_.get(); }
    void SetNeedleLayoutSec(const TNeedleLayout* Value);

    // Decimals of the scale numbers: DecPlaces unless it is -2, which picks them from the span
    // |Limit1 - Limit2| (-1, the exponent form, for spans from 1e6 up or to 1e-4 down).
    static int32_t CalcM(int32_t DecPlaces, double Limit1, double Limit2);
    // The needle layouts' change handler: repaints.
    void StyleChanged(TObject* Sender);

    TNotifyEvent OnOverFlow;
    TNotifyEvent OnUnderFlow;
    TNotifyEvent OnNormalRange;

protected:
    void Loaded() override;
    // Composes the meter in a bitmap of its size and copies it onto Canvas() at (0, 0).
    // Nothing at all is drawn when the scale radius is not positive.
    void Paint() override;
    // The meter's picture drawn straight onto Target, a surface of Width x Height; false
    // (nothing drawn) when the scale radius is not positive.
    bool DrawMeter(TCanvas& Target);

    void DoOverFlowEvent();
    void DoUnderFlowEvent();
    void DoNormalRangeEvent();

    bool HighLampLit() const { return highLampLit_; }
    bool LowLampLit() const { return lowLampLit_; }
    TColor ColorShadow() const { return colorShadow_; }
    TColor ColorHighlight() const { return colorHighlight_; }
    // ColorCover without a repaint: an edition's own default, set by its constructor.
    void InitColorCover(TColor Value) { colorCover_ = Value; }

private:
    bool Loading() const { return ComponentState().Contains(csLoading); }
    // Takes the new range ends (Min < Max) and pulls Value and the thresholds into them.
    void SetRange(double Min, double Max);
    // Sets the lamps from X and fires the range event when Fire.
    void WatchValue(double X, bool Fire);
    // Stores Value and repaints when it differs from Field.
    template <class T>
    void StoreAndPaint(T& Field, T Value);

    double value_ = 0.0;
    double valueSec_ = 0.0;
    double minValue_ = 0.0;
    double maxValue_ = 1.0;
    double thresholdLow_ = 0.0;
    double thresholdHigh_ = 1.0;
    TMeterLayout meterLayout_ = mlCirc90;
    int32_t nrTicks_ = 3;
    int32_t decPlaces_ = 1;
    bool shortTicks_ = true;
    bool scaleLine_ = true;
    bool scaleBkVisible_ = false;
    double scaleBkWidth_ = 0.0;
    TColor colorScale_ = clNavy;
    TColor colorBakG_ = clWhite;
    TColor colorCover_ = clBtnFace;
    TColor colorSclBkLow_ = clLime;
    TColor colorSclBkNorm_ = 0x0080FF;
    TColor colorSclBkHigh_ = clRed;
    TColorScheme colorScheme_ = csBWG;
    TColor colorShadow_ = clGray;
    TColor colorHighlight_ = clWhite;
    TFrameStyle frameStyle_ = fsRaised;
    int32_t rimTop_ = 8;
    int32_t rimBottom_ = 10;
    int32_t rimSide_ = 10;
    bool anchorCovered_ = true;
    int32_t anchorSize_ = 24;
    bool limWatchHighOn_ = true;
    bool limWatchLowOn_ = true;
    TColor limWatchActColor_ = clRed;
    TColor limWatchPsvColor_ = clGray;
    bool highLampLit_ = false;
    bool lowLampLit_ = false;
    std::string caption_ = "V";
    std::unique_ptr<TFont> fontCaption_;
    std::unique_ptr<TNeedleLayout> needle_;
    std::unique_ptr<TNeedleLayout> needleSec_;
};

}  // namespace orv
