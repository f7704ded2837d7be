// Polchart: the polar chart. TCustomPolChart holds what both editions share: the published
// properties with their defaults and limits, the mapping between polar positions (radius,
// angle) and pixels, the display list of drawing items with its binary and text files, the
// four crosshairs and twenty text labels. The edition classes orv::vcl::TPolChart and
// orv::clx::TPolChart publish it.
//
//   auto& chart = MakeOwned<vcl::TPolChart>(form);
//   chart.SetParent(&form);
//   chart.SetRangeHigh(10);
//   chart.MoveTo(0, 0);
//   for (int a = 0; a <= 360; a += 5) chart.DrawTo(a / 36.0, a);   // a spiral
//   chart.ShowGraf();
//   int32_t x, y;
//   chart.R2M(5, 90, x, y);   // where radius 5 at 90 degrees lies in the control
//
// Setters of the picture's properties repaint at once while AutoRedraw is on (or in design
// mode); the adders and list operations never do. While a form loads, the setters only
// store and Loaded scales and paints once.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "orvikon/charts/displaylist.h"
#include "orvikon/framework/controls.h"
#include "orvikon/framework/graphics.h"
#include "orvikon/framework/persistent.h"
#include "orvikon/framework/stdctrls.h"

namespace orv {

class TClassInfo;

// The polar chart's enumerations, in a scope of their own: several names (ssFlying,
// tbClear, rbLowered, the item kinds) are also the 2D chart's.
struct TpcTypes {
    enum TpcCrossHMode : uint8_t { chOff, chOrtho, chPolar };
    enum TpcTxtLblMode : uint8_t { tlOff, tlsimple, tlBox, tlUnderline, tlShadow };
    enum TpcMouseBoxState : uint8_t { msNormal, msFirstCorner, msRectDraw, msFinished };
    enum TpcRFrameStyle : uint8_t { rbLowered, rbRaised, rbEmbossed, rbEngraved };
    // Item kinds; tkEverything and tkNotMoveTo are selectors of the marking operations.
    enum TpcItem : uint8_t {
        tkNone,
        tkMarkAt,
        tkLine,
        tkLineto,
        tkRect,
        tkRectFrame,
        tkText,
        tkMoveTo,
        tkPoleCircle,
        tkEverything,
        tkNotMoveTo,
        tkMoveRelPix,
        tkLineRelPix
    };
    static constexpr size_t kItemKinds = 13;
    enum TpcGridStyleRad : uint8_t {
        gsRadNone,
        gsRadOuterDots,
        gsRadOuterSolid,
        gsRadBothDots,
        gsRadBothSolid,
        gsRadBothMixed
    };
    enum TpcGridStyleAng : uint8_t { gsAngNone, gsAngDots, gsAngSolid };
    enum TpcShadowStyle : uint8_t { ssFlying, ssBox };
    enum TpcTextBkg : uint8_t { tbClear, tbSolid };
    enum TpcMouseActMode : uint8_t { maNone, maPan, maZoomDrag, maPanHoriz, maPanVert, maDragCrossH, maDragLabel };
    enum TpcScaleKind : uint8_t { sckRad, sckPhi };
    enum TpcRotationDir : uint8_t { rdClockwise, rdCounterCW };
    enum TpcAngLabelMode : uint8_t { almNone, almDegrees, almRadians, almMultiPi };
    enum TpcRadLabelMode : uint8_t { rlmNone, rlmVertLeft, rlmVertCenter, rlmVertRight };

    static constexpr std::array<std::string_view, 3> TpcCrossHModeNames = {"chOff", "chOrtho", "chPolar"};
    static constexpr std::array<std::string_view, 5> TpcTxtLblModeNames = {
        "tlOff", "tlsimple", "tlBox", "tlUnderline", "tlShadow"};
    static constexpr std::array<std::string_view, 6> TpcGridStyleRadNames = {
        "gsRadNone", "gsRadOuterDots", "gsRadOuterSolid", "gsRadBothDots", "gsRadBothSolid", "gsRadBothMixed"};
    static constexpr std::array<std::string_view, 3> TpcGridStyleAngNames = {"gsAngNone", "gsAngDots", "gsAngSolid"};
    static constexpr std::array<std::string_view, 2> TpcShadowStyleNames = {"ssFlying", "ssBox"};
    static constexpr std::array<std::string_view, 2> TpcTextBkgNames = {"tbClear", "tbSolid"};
    static constexpr std::array<std::string_view, 7> TpcMouseActModeNames = {
        "maNone", "maPan", "maZoomDrag", "maPanHoriz", "maPanVert", "maDragCrossH", "maDragLabel"};
    static constexpr std::array<std::string_view, 2> TpcRotationDirNames = {"rdClockwise", "rdCounterCW"};
    static constexpr std::array<std::string_view, 4> TpcAngLabelModeNames = {
        "almNone", "almDegrees", "almRadians", "almMultiPi"};
    static constexpr std::array<std::string_view, 4> TpcRadLabelModeNames = {
        "rlmNone", "rlmVertLeft", "rlmVertCenter", "rlmVertRight"};
    static constexpr std::array<std::string_view, 4> TpcRFrameStyleNames = {
        "rbLowered", "rbRaised", "rbEmbossed", "rbEngraved"};
};

// One display-list item. Apart from the links, the fields are the bytes 8..79 of the
// item's 80-byte file record in their places: the spare bytes and the variant part (bytes
// 41..79) are kept as they are, so a loaded record saves back unchanged. New records are
// all zero.
struct TpcDrawCan {
    static constexpr size_t kRecordSize = 80;
    static constexpr size_t kVariantOffset = 41;

    TpcDrawCan* Next = nullptr;
    TpcDrawCan* Prev = nullptr;
    double Rad1 = 0;  // radius; the pixel offset dx of tkMoveRelPix and tkLineRelPix
    double Phi1 = 0;  // angle in the chart's unit; dy of the relative kinds
    TColor Color = 0;
    uint8_t PenStyle = 0;  // TPenStyle ordinal
    std::array<uint8_t, 3> Spare29{};
    int32_t DataTag = 0;
    uint8_t LineWidth = 0;
    uint8_t ClassNum = 0;
    std::array<uint8_t, 2> Spare38{};
    TpcTypes::TpcItem ItemType = TpcTypes::tkNone;
    std::array<uint8_t, kRecordSize - kVariantOffset> Variant{};

    // Variant fields by record offset.
    uint8_t MarkType() const { return Variant[0]; }  // tkMarkAt
    void SetMarkType(uint8_t Value) { Variant[0] = Value; }
    // tkText: at most 15 characters, also when the length byte says more.
    std::string TextStr() const;
    void SetTextStr(std::string_view Value);
    int32_t TextSize() const { return Get<int32_t>(60); }
    void SetTextSize(int32_t Value) { Put(60, Value); }
    // tkPoleCircle
    TColor PoleFillColor() const { return Get<TColor>(44); }
    void SetPoleFillColor(TColor Value) { Put(44, Value); }
    bool PoleTransparent() const { return Variant[48 - kVariantOffset] != 0; }
    void SetPoleTransparent(bool Value) { Variant[48 - kVariantOffset] = Value ? 1 : 0; }
    // tkLine, tkRect, tkRectFrame
    double Rad2() const { return Get<double>(48); }
    void SetRad2(double Value) { Put(48, Value); }
    double Phi2() const { return Get<double>(56); }
    void SetPhi2(double Value) { Put(56, Value); }
    // tkRect, tkRectFrame
    TColor FillColor() const { return Get<TColor>(64); }
    void SetFillColor(TColor Value) { Put(64, Value); }
    bool Transparent() const { return Variant[68 - kVariantOffset] != 0; }  // tkRect
    void SetTransparent(bool Value) { Variant[68 - kVariantOffset] = Value ? 1 : 0; }
    uint8_t FrameStyle() const { return Variant[68 - kVariantOffset]; }  // tkRectFrame
    void SetFrameStyle(TpcTypes::TpcRFrameStyle Value) { Variant[68 - kVariantOffset] = Value; }
    TColor ShadowColor() const { return Get<TColor>(72); }
    void SetShadowColor(TColor Value) { Put(72, Value); }
    TColor HiliteColor() const { return Get<TColor>(76); }
    void SetHiliteColor(TColor Value) { Put(76, Value); }

private:
    static_assert(std::endian::native == std::endian::little, "the record is little-endian");
    template <class T>
    T Get(size_t Offset) const
    {
        T v;
        std::memcpy(&v, Variant.data() + Offset - kVariantOffset, sizeof v);
        return v;
    }
    template <class T>
    void Put(size_t Offset, T Value)
    {
        std::memcpy(Variant.data() + Offset - kVariantOffset, &Value, sizeof Value);
    }
};

// A crosshair of the polar chart: every setter stores without checks and notifies.
class TpcCrossHair : public TPersistent, public TpcTypes {
public:
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    static const TClassInfo& StaticClassInfo();

    double PosRad() const { return posRad_; }
    void SetPosRad(double Value);
    double PosPhi() const { return posPhi_; }
    void SetPosPhi(double Value);
    // Both coordinates, one notification.
    void SetPosition(double Rad, double Phi);
    TColor Color() const { return color_; }
    void SetColor(TColor Value);
    TpcCrossHMode Mode() const { return mode_; }
    void SetMode(TpcCrossHMode Value);
    TPenStyle LineType() const { return lineType_; }
    void SetLineType(TPenStyle Value);
    int32_t LineWid() const { return lineWid_; }
    void SetLineWid(int32_t Value);
    // Takes over the six values of another crosshair, without notifying and without its
    // OnChange.
    void Assign(const TPersistent& Source) override;

    TNotifyEvent OnChange;

private:
    friend class TCustomPolChart;
    template <class T>
    void Store(T& Field, T Value);

    double posRad_ = 0;
    double posPhi_ = 0;
    TColor color_ = clBlack;
    TpcCrossHMode mode_ = chOff;
    TPenStyle lineType_ = psSolid;
    int32_t lineWid_ = 1;
};

// A text label of the polar chart, with a font of its own.
class TpcTextLabel : public TPersistent, public TpcTypes {
public:
    TpcTextLabel();
    ~TpcTextLabel() override;
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    static const TClassInfo& StaticClassInfo();

    double PosRad() const { return posRad_; }
    void SetPosRad(double Value);
    double PosPhi() const { return posPhi_; }
    void SetPosPhi(double Value);
    bool AttachToData() const { return attachToData_; }
    void SetAttachToData(bool Value);
    TColor ColorBkg() const { return colorBkg_; }
    void SetColorBkg(TColor Value);
    TColor ColorBorder() const { return colorBorder_; }
    void SetColorBorder(TColor Value);
    TColor ColorShadow() const { return colorShadow_; }
    void SetColorShadow(TColor Value);
    int32_t ShadowDx() const { return shadowDx_; }
    void SetShadowDx(int32_t Value);
    int32_t ShadowDy() const { return shadowDy_; }
    void SetShadowDy(int32_t Value);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool Value);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment Value);
    // The label's own font; setting one copies its attributes.
    TFont* Font() const { return font_.get(); }
    void SetFont(const TFont* Value);
    TpcTxtLblMode Mode() const { return mode_; }
    void SetMode(TpcTxtLblMode Value);
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& Value);
    // Takes over every value of another label (the font's attributes into the own font),
    // without notifying and without its OnChange.
    void Assign(const TPersistent& Source) override;

    TNotifyEvent OnChange;

private:
    friend class TCustomPolChart;
    template <class T>
    void Store(T& Field, T Value);

    double posRad_ = 0;
    double posPhi_ = 0;
    int32_t shadowDx_ = 3;
    int32_t shadowDy_ = 3;
    TColor colorShadow_ = clGray;
    TAlignment alignment_ = taCenter;
    bool attachToData_ = true;
    TColor colorBkg_ = clWhite;
    TColor colorBorder_ = clBlack;
    bool transparent_ = false;
    std::unique_ptr<TFont> font_;
    std::string caption_;
    TpcTxtLblMode mode_ = tlOff;
};

class TCustomPolChart : public TGraphicControl, public TpcTypes {
public:
    using TDisplayList = TItemList<TpcDrawCan, kItemKinds>;
    static constexpr int32_t kCrossHairs = 4;
    static constexpr int32_t kTextLabels = 20;
    // The start value of the minimum searches.
    static constexpr double kMaxDouble = 1.7e308;
    // The grid's ray spacings in degrees, ascending.
    static constexpr std::array<int32_t, 13> RayTable = {10, 12, 15, 18, 20, 30, 36, 45, 60, 90, 120, 180, 360};

    using TpcMouseMoveInChartEvent =
        std::function<void(TObject* Sender, bool InChart, TShiftState Shift, double rad, double phi)>;
    using TpcZoomPanEvent = std::function<void(TObject* Sender)>;
    using TpcBeforeDrawScaleLabelEvent =
        std::function<void(TObject* Sender, TCanvas*& Canvas, TpcScaleKind ScaleType, std::string& CurrentTickLabel,
                           int32_t ChartX, int32_t ChartY)>;
    using TpcRenderEvent = std::function<void(TObject* Sender, TCanvas*& Canvas, int32_t Top, int32_t Left)>;
    using TpcCrossHairMoveEvent = std::function<void(TObject* Sender, TpcCrossHair* WhichCrossHair)>;
    using TpcTextLabelMoveEvent = std::function<void(TObject* Sender, TpcTextLabel* WhichTextLabel)>;

    explicit TCustomPolChart(TComponent* AOwner, const orv::TWidgetSet* WidgetSet = nullptr);
    ~TCustomPolChart() override;
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    static const TClassInfo& StaticClassInfo();

    void Loaded() override;
    // The handler of the sub-objects' changes: repaints by the rule.
    void StyleChanged(TObject* Sender);
    // Puts the pole in the middle of the chart area, shifted for side radius labels, and
    // shows the chart.
    void CenterChart();
    // The text of a scale label: Str's fixed form for Decimals >= 0, its exponent form
    // with four exponent digits for Decimals -2 and below, and for -1 the exponent form
    // with two exponent digits ('*' throughout when it needs more).
    static std::string RCSpecStrf(double X, int32_t Width, int32_t Decimals);

    // --- Appearance (repaint by the rule) --------------------------------------------
    bool AutoRedraw() const { return autoRedraw_; }
    void SetAutoRedraw(bool Value) { autoRedraw_ = Value; }
    double AngleOffset() const { return angleOffset_; }
    // Clamped to half a turn in the chart's angle unit.
    void SetAngleOffset(double Value);
    int32_t CenterX() const { return centerX_; }
    void SetCenterX(int32_t Value);  // clamped to -Width..2 x Width
    int32_t CenterY() const { return centerY_; }
    void SetCenterY(int32_t Value);  // clamped to -Height..2 x Height
    int32_t DecPlaceRad() const { return decPlaceRad_; }
    void SetDecPlaceRad(int32_t Value);  // clamped to -2..12
    int32_t DecPlacePhi() const { return decPlacePhi_; }
    void SetDecPlacePhi(int32_t Value);  // clamped to 0..3
    TColor GridColor() const { return gridColor_; }
    void SetGridColor(TColor Value);
    TpcGridStyleAng GridStyleAngular() const { return gridStyleAng_; }
    void SetGridStyleAngular(TpcGridStyleAng Value);
    TpcGridStyleRad GridStyleRadial() const { return gridStyleRad_; }
    void SetGridStyleRadial(TpcGridStyleRad Value);
    TColor ScaleColor() const { return scaleColor_; }
    void SetScaleColor(TColor Value);
    TColor ChartColor() const { return chartColor_; }
    void SetChartColor(TColor Value);
    TColor WindColor() const { return windColor_; }
    void SetWindColor(TColor Value);
    TpcAngLabelMode LabelModeAngular() const { return labelModeAng_; }
    void SetLabelModeAngular(TpcAngLabelMode Value);
    TpcRadLabelMode LabelModeRadial() const { return labelModeRad_; }
    void SetLabelModeRadial(TpcRadLabelMode Value);
    double RangeLow() const { return rangeLow_; }
    void SetRangeLow(double Value);  // an equal RangeHigh moves to Value + 1
    double RangeHigh() const { return rangeHigh_; }
    void SetRangeHigh(double Value);  // an equal RangeLow moves to Value - 1
    int32_t AngleBtwRays() const { return angleBtwRays_; }
    // The nearest entry of RayTable; a tie goes to the smaller.
    void SetAngleBtwRays(int32_t Value);
    double MagFactor() const { return magFactor_; }
    void SetMagFactor(double Value);  // clamped to 0.01..1000
    TpcMouseActMode MouseAction() const { return mouseAction_; }
    void SetMouseAction(TpcMouseActMode Value) { mouseAction_ = Value; }
    TpcRotationDir RotationDir() const { return rotSign_ == 1 ? rdClockwise : rdCounterCW; }
    void SetRotationDir(TpcRotationDir Value);
    int32_t ShadowWidth() const { return shadowWidth_; }
    void SetShadowWidth(int32_t Value);  // clamped to 0..32
    TpcShadowStyle ShadowStyle() const { return shadowStyle_; }
    void SetShadowStyle(TpcShadowStyle Value);
    TColor ShadowColor() const { return shadowColor_; }
    void SetShadowColor(TColor Value);
    TColor ShadowBakColor() const { return shadowBakColor_; }
    void SetShadowBakColor(TColor Value);
    TFontStyles TextFontStyle() const { return textFontStyle_; }
    void SetTextFontStyle(TFontStyles Value);
    TpcTextBkg TextBkStyle() const { return textBkStyle_; }
    void SetTextBkStyle(TpcTextBkg Value);
    TColor TextBkColor() const { return textBkColor_; }
    void SetTextBkColor(TColor Value);
    TAlignment TextAlignment() const { return textAlignment_; }
    void SetTextAlignment(TAlignment Value);
    // Degrees (AngleFactor pi/180) or radians (1); stored angles are not converted.
    bool UseDegrees() const { return angleFactor_ != 1.0L; }
    void SetUseDegrees(bool Value);

    // --- Current drawing style: stored for the next items, never repaints ------------
    TColor DataColor() const { return dataColor_; }
    void SetDataColor(TColor Value) { dataColor_ = Value; }
    TColor FillColor() const { return fillColor_; }
    void SetFillColor(TColor Value) { fillColor_ = Value; }
    TPenStyle PenStyle() const { return penStyle_; }
    void SetPenStyle(TPenStyle Value) { penStyle_ = Value; }
    uint8_t LineWidth() const { return lineWidth_; }
    void SetLineWidth(uint8_t Value) { lineWidth_ = Value; }
    uint8_t ClassDefault() const { return classDefault_; }
    void SetClassDefault(uint8_t Value);  // 255 (any class) is refused
    int32_t DataTag() const { return dataTag_; }
    void SetDataTag(int32_t Value) { dataTag_ = Value; }
    bool FillTransparent = false;
    bool GetClassVisib(uint8_t Class) const { return classVisible_[Class]; }
    // Paints at once (whatever AutoRedraw says) when the flag changes.
    void SetClassVisib(uint8_t Class, bool Visible);

    // --- Crosshairs and text labels ----------------------------------------------------
    // The chart's own crosshair 1..4; nullptr for other numbers.
    TpcCrossHair* CrossHair(int32_t Index) const;
    // Copies Value's settings into crosshair Index, repaints by the rule; nothing for
    // nullptr or an index outside 1..4.
    void SetCrossHair(int32_t Index, const TpcCrossHair* Value);
    double CrossHairPosRad(int32_t Index) const;  // 0 outside 1..4
    double CrossHairPosPhi(int32_t Index) const;
    // Store one coordinate of crosshair 1..4 without notifying and redraw the crosshairs
    // over the last data picture when it is on; other indices are ignored.
    void SetCrossHairPosRad(int32_t Index, double Value);
    void SetCrossHairPosPhi(int32_t Index, double Value);
    // Both coordinates at once, as SetCrossHairPosRad.
    void CrossHairSetPos(int32_t Index, double Rad, double Phi);
    // Stores the four settings without notifying and redraws the crosshairs over the last
    // data picture, also when the crosshair is now off.
    void CrossHairSetup(int32_t Index, TColor Color, TpcCrossHMode Mode, TPenStyle LineType, int32_t LineWid);
    // The chart's own label 1..20; nullptr for other numbers.
    TpcTextLabel* TextLabel(int32_t Index) const;
    void SetTextLabel(int32_t Index, const TpcTextLabel* Value);
    // Fills the lowest-numbered label that is off (from label CopyFrom as a template when
    // 1..20); the label's number, 0 when all are in use. Draws nothing.
    int32_t AddTextLabel(double PosRad, double PosPhi, TColor Color, const std::string& Text, int32_t CopyFrom);
    double MousePosRad() const { return mousePosRad_; }
    double MousePosPhi() const { return mousePosPhi_; }

    // --- Mouse (polchart_mouse.cpp) ------------------------------------------------------
    // Lets the user draw a rectangle with the mouse (press, drag, release) and answers its
    // corners as polar positions. Waits for events meanwhile; false, with the arguments
    // unchanged, when the right button cancels, MouseBoxAbort ends it, the chart is
    // destroyed, the application terminates or a MouseBox of this chart already runs.
    [[nodiscard]] bool MouseBox(double& Rad1, double& Phi1, double& Rad2, double& Phi2);
    // Ends a running MouseBox with false.
    void MouseBoxAbort();
    // Field N (from 1) of a '|'-separated text; past the last field the last one.
    static std::string ExtractUserText(const std::string& S, int32_t N);

    // --- Mapping (polchart_map.cpp) ----------------------------------------------------
    // Recomputes the pixel scale from the size, shadow, magnification, range and centre.
    virtual void AdjustScaling();
    // Polar position to pixels of the control (half to even, within +-(2^31 - 1)).
    void R2M(double rad, double phi, int32_t& X, int32_t& Y) const;
    // Pixels to a polar position, the angle folded into one turn.
    void M2R(int32_t X, int32_t Y, double& rad, double& phi) const;
    // Extents of the item points strictly inside the window.
    void FindMinMax(double RadLo, double PhiLo, double RadHi, double PhiHi, double& MinRad, double& MinPhi,
                    double& MaxRad, double& MaxPhi) const;
    // The scaling state: pixels per radius unit and the pole.
    long double ScaleX() const { return kx_; }
    long double ScaleY() const { return ky_; }

    // --- Display list (polchart_list.cpp) ----------------------------------------------
    void MarkAt(double Radius, double Angle, uint8_t Mark);
    void Text(double Radius, double Angle, int32_t Size, const std::string& Txt);
    void MoveTo(double Radius, double Angle);
    void DrawTo(double Radius, double Angle);
    void MoveToRelPix(int32_t DX, int32_t DY);
    void DrawToRelPix(int32_t DX, int32_t DY);
    void Line(double Radius1, double Angle1, double Radius2, double Angle2);
    void Rectangle(double Radius1, double Angle1, double Radius2, double Angle2);
    void RectFrame(double Radius1, double Angle1, double Radius2, double Angle2, TpcRFrameStyle FrameStyle,
                   TColor ShadowCol, TColor HiliteCol);
    void PoleCircle(double Radius);

    // The first item (the end marker when empty) and the item before the end marker
    // (nullptr when empty). A walk goes along Next until an item of kind tkNone.
    TpcDrawCan* GetFirstItemLL() const { return list_.First(); }
    TpcDrawCan* GetLastItemLL() const { return list_.Last(); }
    // The first item the next ShowGrafNewOnly draws.
    TpcDrawCan* DrawnUpTo() const { return list_.DrawnUpTo(); }
    // A copy of Item's record; for nil (the last item of an empty list) an empty record.
    TpcDrawCan GetItemParams(const TpcDrawCan* Item) const { return Item != nullptr ? *Item : TpcDrawCan{}; }
    // Rewrites Item from Params, keeping its links; refused for tkNone, tkEverything,
    // kinds beyond the table and for an item that is not in the list.
    void SetItemParams(TpcDrawCan* Item, const TpcDrawCan& Params);
    TpcItem GetTypeOfFirstItem() const { return list_.First()->ItemType; }
    TpcItem GetTypeOfLastItem() const;
    int32_t GetItemCount(TpcItem Kind) const { return list_.Count(Kind); }
    void NewColorOfClassItems(TColor Color, uint8_t Class);
    void MarkAllItems(TpcItem Kind, uint8_t Class);
    int32_t MarkItemsInWindow(double Radius1, double Angle1, double Radius2, double Angle2, TpcItem Kind,
                              uint8_t Class);
    void RemoveItem(TpcDrawCan* Item);
    void RemoveFirstItem();
    void RemoveLastItem();
    int32_t RemoveItemsByClass(uint8_t Class);
    // Frees every item and clears the data picture.
    void ClearGraf();
    // Whether Kind selects Item in the marking operations.
    static bool KindSelects(TpcItem Kind, const TpcDrawCan& Item);

    // --- Showing -------------------------------------------------------------------------
    // Marks the whole list as shown and draws it (through Paint when AutoRedraw is off);
    // nothing while the control is not visible.
    void ShowGraf();
    // Draws the items added since the last show over the present picture.
    void ShowGrafNewOnly();
    // Sizes the data picture to the chart area plus one pixel each way and fills the area
    // in ChartColor at (X, Y) of Canvas.
    void InitGraf(TCanvas& Canvas, int32_t X, int32_t Y);
    // Lays the crosshairs that are on over Source and copies the result to the control at
    // (X, Y).
    void DrawFinish(int32_t X, int32_t Y, const TBitmap& Source);
    // Sizes the chart picture to the control and paints the background and the shadow on
    // Canvas, then recomputes the scaling.
    void ConstructChartBmp(TCanvas& Canvas);
    // The drawing pass: the grid (when StartItem is the first item), the visible items
    // from StartItem on, the text labels, OnDataRendered and the outline.
    void ConstructDataBmp(TCanvas& Canvas, int32_t OffsetX, int32_t OffsetY, bool BlackWhite,
                          const TpcDrawCan* StartItem);
    // Rays, circles and the angle and radius scales on Canvas; a handler of
    // OnBeforeDrawScaleLabel may replace the canvas.
    void DrawPolarGrid(TCanvas*& Canvas);
    const TBitmap& ChartBitmap() const { return *chartBmp_; }
    const TBitmap& DataBitmap() const { return *dataBmp_; }

    // --- Files (polchart_file.cpp) -------------------------------------------------------
    // The list as 80-byte records; false when the file could not be written whole.
    bool SaveLinkedList(const std::string& FileName) const;
    // Replaces the list (Append false: emptied first, also when the file cannot be read)
    // or adds behind it, then paints. Records of no item kind and a trailing partial
    // record are left out; true when the whole file was taken.
    bool LoadLinkedList(const std::string& FileName, bool Append);
    // A text dump of the list; false when it could not be written whole.
    bool SaveLinkedListASC(const std::string& FileName) const;
    // The record of Item as it goes to a file, its links written as item numbers (Self:
    // its own, 1 for the first item).
    static std::array<uint8_t, TpcDrawCan::kRecordSize> PackRecord(const TpcDrawCan& Item, uint32_t Self);

    // --- Export and printing (polchart_export.cpp) ------------------------------------------
    // Every export renders the chart anew, without crosshairs. BlackWhite draws it black on
    // white for the time of the export; the colours are back afterwards, also after an error.
    // The chart picture onto the clipboard.
    void CopyToClipboard(bool BlackWhite);
    // The chart picture saved under FileName's directory and its name up to the first '.',
    // with ".bmp".
    void CopyToBMP(const std::string& FileName, bool BlackWhite);
    // The complete chart into Bitmap, which takes the chart's size; nothing for nullptr.
    void CopyToBitmap(TBitmap* Bitmap, bool BlackWhite);
    // The chart as an enhanced metafile at 0.9 of its size, named as CopyToBMP with ".wmf";
    // false when the edition records no metafiles.
    [[nodiscard]] bool CopyToWMF(const std::string& FileName);
    // A print job of its own: the chart Scale times its screen size, centred across the page
    // half an inch from the top, as pictures (then the screen is redrawn) or as drawing
    // (HiRes). False when the edition does not print.
    bool PrintIt(double Scale, bool BlackWhite);
    bool PrintItHiRes(double Scale, bool BlackWhite);
    // Into the host's open print job at printer pixel (X, Y); X and Y then hold the printed
    // chart's lower right corner. False when the edition does not print.
    bool CopyToOpenPrinter(int32_t& X, int32_t& Y, double Scale, bool BlackWhite);
    bool CopyToOpenPrinterHiRes(int32_t& X, int32_t& Y, double Scale, bool BlackWhite);
    // Bitmap at logical (X, Y) of a printer's canvas, its own size in logical units.
    static void StretchBitmapToPrinter(TCanvas& Canvas, const TBitmap& Bitmap, int32_t X, int32_t Y);

    // --- Events ----------------------------------------------------------------------------
    TpcMouseMoveInChartEvent OnMouseMoveInChart;
    TpcZoomPanEvent OnZoomPan;
    TpcBeforeDrawScaleLabelEvent OnBeforeDrawScaleLabel;
    TpcRenderEvent OnDataRendered;
    TpcCrossHairMoveEvent OnCrossHairMove;
    TpcTextLabelMoveEvent OnTextLabelMove;

protected:
    void Paint() override;
    // Paints when AutoRedraw is on or the chart is being designed.
    void RepaintIfDue();
    bool Loading() const { return ComponentState().Contains(csLoading); }
    bool Designing() const { return ComponentState().Contains(csDesigning); }
    // The edition's initial system colours of the shadow, its background and the control.
    void InitSystemColors(TColor Shadow, TColor ShadowBak, TColor Wind);
    // The rubber band, the mouse actions and the pointer's polar position.
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    // VCL edition: reports the pointer's polar position, also outside the chart area.
    void WMMouseMove(TWMMouseMove& Message) override;
    void WMMouseMoveInChart(const TWMMouseMove& Message);
    void MouseMoveInChart(bool InChart, TShiftState Shift, double rad, double phi);
    void DoZoomPanEvent();
    void DoCrossHMoveEvent(TpcCrossHair* WhichCrossHair)
    {
        if (OnCrossHairMove) OnCrossHairMove(this, WhichCrossHair);
    }
    void DoTxtLblMoveEvent(TpcTextLabel* WhichTextLabel)
    {
        if (OnTextLabelMove) OnTextLabelMove(this, WhichTextLabel);
    }

private:
    template <class T>
    void StoreAndRepaint(T& Field, T Value);
    TpcDrawCan& NewItem(TpcItem Kind, double Rad, double Phi);
    TpcDrawCan& NewItem(TpcItem Kind, double Rad1, double Phi1, double Rad2, double Phi2);
    // Puts the rubber band back over a picture that DrawFinish has just copied to the
    // control, so that the next XOR draw erases it as before.
    void RedrawRubberBand();
    // The band from the first corner to (X, Y), XOR-ed onto the control.
    void XorRubberBand(int32_t X, int32_t Y);
    // Takes the band off the control and ends it.
    void EndRubberBand();
    // One move of the drag that MouseAction selects, with the left button held.
    void MouseActionMove(int32_t X, int32_t Y);
    bool InChartArea(int32_t X, int32_t Y) const;
    void SizeDataBitmap(int32_t Extra = 1);
    struct TExportColors;
    // The whole picture onto Target (the chart picture or a host's bitmap).
    void RenderPicture(TBitmap& Target, bool BlackWhite);
    // The chart as drawing on a printer's canvas mapped to the printing scale, the data
    // clipped to the chart area at device pixel (X, Y).
    void DrawOnPaper(TCanvas& Canvas, int32_t X, int32_t Y, double Scale, int32_t Ppi);
    // The chart picture on the control, then the data shown anew.
    void RebuildScreen();
    // The twenty text labels, 20 first so that 1 ends on top.
    void DrawPolarLabels(TCanvas& Canvas, int32_t OffsetX, int32_t OffsetY, bool BlackWhite);
    template <int32_t Index>
    TpcCrossHair* CrossHairN() const
    {
        return crossHairs_[Index - 1].get();
    }
    template <int32_t Index>
    void SetCrossHairN(const TpcCrossHair* Value)
    {
        SetCrossHair(Index, Value);
    }

    bool autoRedraw_ = true;
    double angleOffset_ = 0;
    int32_t centerX_ = 120;
    int32_t centerY_ = 80;
    int32_t decPlaceRad_ = 2;
    int32_t decPlacePhi_ = 0;
    TColor gridColor_ = clBlack;
    TpcGridStyleAng gridStyleAng_ = gsAngDots;
    TpcGridStyleRad gridStyleRad_ = gsRadBothDots;
    TColor scaleColor_ = clBlack;
    TColor chartColor_ = clWhite;
    TColor windColor_ = clBtnFace;
    TpcAngLabelMode labelModeAng_ = almDegrees;
    TpcRadLabelMode labelModeRad_ = rlmVertCenter;
    double rangeLow_ = 0;
    double rangeHigh_ = 1;
    int32_t angleBtwRays_ = 30;
    double magFactor_ = 1;
    TpcMouseActMode mouseAction_ = maNone;
    int32_t rotSign_ = 1;
    int32_t shadowWidth_ = 0;
    TpcShadowStyle shadowStyle_ = ssFlying;
    TColor shadowColor_ = clGrayText;
    TColor shadowBakColor_ = clBtnFace;
    TFontStyles textFontStyle_;
    TpcTextBkg textBkStyle_ = tbClear;
    TColor textBkColor_ = clWhite;
    TAlignment textAlignment_ = taCenter;
    long double angleFactor_;

    TColor dataColor_ = clBlack;
    TColor fillColor_ = clSilver;
    TPenStyle penStyle_ = psSolid;
    uint8_t lineWidth_ = 1;
    uint8_t classDefault_ = 0;
    int32_t dataTag_ = 0;
    std::array<bool, 256> classVisible_;

    long double kx_ = 0;
    long double x0_ = 0;
    long double ky_ = 0;
    long double y0_ = 0;
    double mousePosRad_ = 0;
    double mousePosPhi_ = 0;

    // The drag of MouseAction: the start position and the values it started from.
    bool dragging_ = false;
    int32_t dragStartX_ = 0;
    int32_t dragStartY_ = 0;
    int32_t dragCenterX_ = 0;
    int32_t dragCenterY_ = 0;
    double dragMagFactor_ = 1;
    int32_t dragCrossHair_ = 1;
    int32_t dragTextLabel_ = 1;
    // The rubber band in control pixels; boxShown_ while it is on the control (DrawFinish
    // puts it back after a paint).
    TpcMouseBoxState mouseBoxState_ = msNormal;
    int32_t boxX1_ = 0;
    int32_t boxX2_ = 0;
    int32_t boxY1_ = 0;
    int32_t boxY2_ = 0;
    int32_t boxLastX_ = 0;
    int32_t boxLastY_ = 0;
    bool boxShown_ = false;
    bool inMouseBox_ = false;
    // Expires with the chart: a wait or a handler learns that a host's code destroyed it.
    std::shared_ptr<char> life_ = std::make_shared<char>();

    std::array<std::unique_ptr<TpcCrossHair>, kCrossHairs> crossHairs_;
    std::array<std::unique_ptr<TpcTextLabel>, kTextLabels> textLabels_;
    TDisplayList list_;
    std::unique_ptr<TBitmap> dataBmp_;
    std::unique_ptr<TBitmap> chartBmp_;
    std::unique_ptr<TBitmap> overlayBmp_;
    // Where the last pass's path ended: ShowGrafNewOnly goes on from there.
    TPoint pathEnd_{};
};

}  // namespace orv
