// Rchart: the 2D scientific chart. TCustomRChart holds everything both editions share: the
// published properties with their defaults, the mapping between world coordinates and
// pixels, the four range bounds with the zoom history and the confinement box, the display
// list of drawing items, and the sharing of one list between several charts. The edition
// classes orv::vcl::TRChart and orv::clx::TRChart publish it.
//
//   auto& chart = MakeOwned<vcl::TRChart>(form);
//   chart.SetParent(&form);
//   chart.SetRange(0, -1, 10, 1);
//   chart.MoveTo(0, 0);
//   for (int i = 1; i <= 100; ++i) chart.DrawTo(i / 10.0, std::sin(i / 10.0));
//   chart.AutoRange(5);                 // fits the range to the items, 5 % margin
//   int32_t px, py;
//   chart.R2M(5, 0, px, py);            // where world (5, 0) lies in the control
//
// Setters of the picture's properties repaint at once while AutoRedraw is on (or in design
// mode); the adders and list operations never do. While a form loads, the setters only
// store and Loaded brings the chart up to date once.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "orvikon/charts/displaylist.h"
#include "orvikon/charts/dtlabel.h"
#include "orvikon/charts/rchart_labels.h"
#include "orvikon/charts/xorband.h"
#include "orvikon/foundation/orvbase.h"
#include "orvikon/framework/controls.h"
#include "orvikon/framework/guards.h"
#include "orvikon/framework/stdctrls.h"

namespace orv {

// Label kind of an axis.
enum FigType : uint8_t { ftNoFigs, ftNum, ftTime, ftNoScales, ftDateTime, ftUserText };
inline constexpr std::array<std::string_view, 6> FigTypeNames = {
    "ftNoFigs", "ftNum", "ftTime", "ftNoScales", "ftDateTime", "ftUserText"};
// The scale a tick belongs to: bottom and top X, left and right Y.
enum TScaleType : uint8_t { sctXB, sctXT, sctYL, sctYR };
enum TXaxPos : uint8_t { xapTop, xapBottom, xapBoth };
inline constexpr std::array<std::string_view, 3> TXaxPosNames = {"xapTop", "xapBottom", "xapBoth"};
enum TYaxPos : uint8_t { yapLeft, yapRight, yapBoth };
inline constexpr std::array<std::string_view, 3> TYaxPosNames = {"yapLeft", "yapRight", "yapBoth"};
enum TShadowStyle : uint8_t { ssFlying, ssBox };
inline constexpr std::array<std::string_view, 2> TShadowStyleNames = {"ssFlying", "ssBox"};
enum TTextBkg : uint8_t { tbClear, tbSolid };
inline constexpr std::array<std::string_view, 2> TTextBkgNames = {"tbClear", "tbSolid"};
enum GridStyleType : uint8_t {
    gsNone,
    gsPoints,
    gsVertLines,
    gsHorizLines,
    gsLines,
    gsHorizDotLines,
    gsVertDotLines,
    gsDotLines
};
inline constexpr std::array<std::string_view, 8> GridStyleTypeNames = {
    "gsNone", "gsPoints", "gsVertLines", "gsHorizLines", "gsLines", "gsHorizDotLines", "gsVertDotLines", "gsDotLines"};
// The frame of a tkRectFrame item.
enum TRFrameStyle : uint8_t { rbLowered, rbRaised, rbEmbossed, rbEngraved };

// The start value of the chart's minimum searches.
inline constexpr double RcMaxDouble = 1.7e308;

class TCustomRChart : public TGraphicControl {
public:
    // Item kinds; tkEverything and tkNotMoveTo are filters only.
    enum ItemType : uint8_t {
        tkNone,
        tkMarkAt,
        tkLine,
        tkLineto,
        tkRect,
        tkRectFrame,
        tk3DBar,
        tkText,
        tkMoveTo,
        tkEllipse,
        tkEverything,
        tkNotMoveTo,
        tkMoveRelPix,
        tkLineRelPix,
        tkArrow
    };
    static constexpr size_t kItemKinds = 15;

    enum MouseActMode : uint8_t {
        maNone,
        maPan,
        maZoomWind,
        maZoomWindPos,
        maZoomDrag,
        maPanHoriz,
        maPanVert,
        maDragCrossH,
        maDragLabel
    };
    static constexpr std::array<std::string_view, 9> MouseActModeNames = {"maNone",
                                                                          "maPan",
                                                                          "maZoomWind",
                                                                          "maZoomWindPos",
                                                                          "maZoomDrag",
                                                                          "maPanHoriz",
                                                                          "maPanVert",
                                                                          "maDragCrossH",
                                                                          "maDragLabel"};

    // One drawing item in world coordinates. Every record starts cleared to zero; the
    // variant fields an item's kind does not use stay 0.
    struct TDrawCan {
        TDrawCan* Next = nullptr;
        TDrawCan* Prev = nullptr;
        double X1 = 0;  // point 1; the pixel offset of tkMoveRelPix and tkLineRelPix
        double Y1 = 0;
        TColor Color = 0;
        TPenStyle PenStyle = psSolid;
        int32_t DataTag = 0;
        uint8_t LineWidth = 0;
        uint8_t ClassNum = 0;
        TCustomRChart::ItemType ItemType = tkNone;
        uint8_t MarkType = 0;  // tkMarkAt
        std::string Text;      // tkText, at most 15 characters
        int32_t TextSize = 0;  // tkText, points
        double X2 = 0;         // end point, opposite corner, arrow tip or half axes
        double Y2 = 0;
        TColor FillColor = 0;
        bool Transparent = false;  // tkRect, tkEllipse
        TRFrameStyle FrameType = rbLowered;
        TColor ShadowCol = 0;
        TColor HiliteCol = 0;
        int32_t Depth = 0;  // tk3DBar, pixels
        int32_t Angle = 0;  // tk3DBar, degrees 0..180
        int32_t HeadSize = 0;
        bool ArrowTransparent = false;
    };
    using TDisplayList = TItemList<TDrawCan, kItemKinds>;

    using TMouseMoveInChartEvent =
        std::function<void(TObject* Sender, bool InChart, TShiftState Shift, double rMousePosX, double rMousePosY)>;
    using TZoomPanEvent = std::function<void(TObject* Sender)>;
    using TScaleTickDrawnEvent = std::function<void(TObject* Sender, TCanvas*& Canvas, TScaleType ScaleType,
                                                    double CurrentTickPos, int32_t ChartX, int32_t ChartY)>;
    using TRenderEvent = std::function<void(TObject* Sender, TCanvas*& Canvas, int32_t Top, int32_t Left)>;
    using TCrossHairMoveEvent = std::function<void(TObject* Sender, TCrossHair* WhichCrossHair)>;
    using TTextLabelMoveEvent = std::function<void(TObject* Sender, TTextLabel* WhichTextLabel)>;

    explicit TCustomRChart(TComponent* AOwner, const orv::TWidgetSet* WidgetSet = nullptr);
    ~TCustomRChart() override;
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    static const TClassInfo& StaticClassInfo();

    void Loaded() override;
    // Raises the size to at least LRim + 50 + RRim by TRim + 10 + BRim.
    void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;
    // The handler of the sub-objects' changes: repaints.
    void StyleChanged(TObject* Sender);

    // --- Layout and appearance -------------------------------------------------------
    bool AutoRedraw() const { return autoRedraw_; }
    void SetAutoRedraw(bool Value) { autoRedraw_ = Value; }
    int32_t LRim() const { return lRim_; }
    void SetLRim(int32_t Value);
    int32_t RRim() const { return rRim_; }
    void SetRRim(int32_t Value);
    int32_t TRim() const { return tRim_; }
    void SetTRim(int32_t Value);
    int32_t BRim() const { return bRim_; }
    void SetBRim(int32_t Value);
    int32_t ShadowWidth() const { return shadowWidth_; }
    void SetShadowWidth(int32_t Value);
    TShadowStyle ShadowStyle() const { return shadowStyle_; }
    void SetShadowStyle(TShadowStyle Value);
    TColor ShadowColor() const { return shadowColor_; }
    void SetShadowColor(TColor Value);
    TColor ShadowBakColor() const { return shadowBakColor_; }
    void SetShadowBakColor(TColor Value);
    TColor ChartColor() const { return chartColor_; }
    void SetChartColor(TColor Value);
    TColor WindColor() const { return windColor_; }
    void SetWindColor(TColor Value);
    bool ClassicLayout() const { return classicLayout_; }
    void SetClassicLayout(bool Value);
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& Value);
    TFontStyles TextFontStyle() const { return textFontStyle_; }
    void SetTextFontStyle(TFontStyles Value);
    TTextBkg TextBkStyle() const { return textBkStyle_; }
    void SetTextBkStyle(TTextBkg Value);
    TColor TextBkColor() const { return textBkColor_; }
    void SetTextBkColor(TColor Value);
    TAlignment TextAlignment() const { return textAlignment_; }
    void SetTextAlignment(TAlignment Value);
    MouseActMode MouseAction() const { return mouseAction_; }
    void SetMouseAction(MouseActMode Value) { mouseAction_ = Value; }
    bool MouseCursorFixed() const { return mouseCursorFixed_; }
    void SetMouseCursorFixed(bool Value) { mouseCursorFixed_ = Value; }

    // --- Scales and grid -------------------------------------------------------------
    FigType XLabelType() const { return xLabelType_; }
    void SetXLabelType(FigType Value);
    FigType YLabelType() const { return yLabelType_; }
    void SetYLabelType(FigType Value);
    int32_t DecPlaceX() const { return decPlaceX_; }
    void SetDecPlaceX(int32_t Value);
    int32_t DecPlaceY() const { return decPlaceY_; }
    void SetDecPlaceY(int32_t Value);
    int32_t MinTickX() const { return minTickX_; }
    void SetMinTickX(int32_t Value);
    int32_t MinTickY() const { return minTickY_; }
    void SetMinTickY(int32_t Value);
    int32_t GetXNTick() const { return minTickX_; }
    int32_t GetYNTick() const { return minTickY_; }
    bool ShortTicksX() const { return shortTicksX_; }
    void SetShortTicksX(bool Value);
    bool ShortTicksY() const { return shortTicksY_; }
    void SetShortTicksY(bool Value);
    TColor ScaleColor() const { return scaleColor_; }
    void SetScaleColor(TColor Value);
    const std::string& ScaleInscriptX() const { return scaleInscriptX_; }
    void SetScaleInscriptX(const std::string& Value);
    const std::string& ScaleInscriptY() const { return scaleInscriptY_; }
    void SetScaleInscriptY(const std::string& Value);
    const std::string& IdAbscissa() const { return idAbscissa_; }
    void SetIdAbscissa(const std::string& Value);
    const std::string& IdOrdinate() const { return idOrdinate_; }
    void SetIdOrdinate(const std::string& Value);
    const std::string& GetXUnits() const { return idAbscissa_; }
    const std::string& GetYUnits() const { return idOrdinate_; }
    const std::string& UserTickTextX() const { return userTickTextX_; }
    void SetUserTickTextX(const std::string& Value);
    const std::string& UserTickTextY() const { return userTickTextY_; }
    void SetUserTickTextY(const std::string& Value);
    TXaxPos XAxisPos() const { return xAxisPos_; }
    void SetXAxisPos(TXaxPos Value);
    TYaxPos YAxisPos() const { return yAxisPos_; }
    void SetYAxisPos(TYaxPos Value);
    // The date-time label formats of the X and Y scales: the chart's own objects, whose
    // changes repaint it. Setting one copies the values of Value (nullptr: none).
    TDTLabel* DTXFormat() const { return dtXFormat_.get(); }
    void SetDTXFormat(const TDTLabel* Value);
    TDTLabel* DTYFormat() const { return dtYFormat_.get(); }
    void SetDTYFormat(const TDTLabel* Value);
    GridStyleType GridStyle() const { return gridStyle_; }
    void SetGridStyle(GridStyleType Value);
    TColor GridColor() const { return gridColor_; }
    void SetGridColor(TColor Value);
    double GridDx() const { return gridDx_; }
    void SetGridDx(double Value);
    double GridDy() const { return gridDy_; }
    void SetGridDy(double Value);
    // The tick values the scales recorded in the last paint (at most kMaxTickPositions per
    // axis), from index 1; a reversed axis answers from the list's end; 0 outside the list.
    static constexpr int32_t kMaxTickPositions = 50;
    double GetTickPosX(int32_t Index) const;
    double GetTickPosY(int32_t Index) const;

    // --- Ranges and mapping (rchart_range.cpp) ---------------------------------------
    long double RangeLoX() const { return rangeLoX_; }
    void SetRangeLoX(long double Value);
    long double RangeHiX() const { return rangeHiX_; }
    void SetRangeHiX(long double Value);
    long double RangeLoY() const { return rangeLoY_; }
    void SetRangeLoY(long double Value);
    long double RangeHiY() const { return rangeHiY_; }
    void SetRangeHiY(long double Value);
    double MinRangeX() const { return minRangeX_; }
    void SetMinRangeX(double Value);
    double MinRangeY() const { return minRangeY_; }
    void SetMinRangeY(double Value);
    bool LogScaleX() const { return logScaleX_; }
    void SetLogScaleX(bool Value);
    bool LogScaleY() const { return logScaleY_; }
    void SetLogScaleY(bool Value);
    bool Isometric() const { return isometric_; }
    void SetIsometric(bool Value);
    int32_t AspectX() const { return aspectX_; }
    int32_t AspectY() const { return aspectY_; }

    // World to pixels of the control (half to even) and back.
    void R2M(double X, double Y, int32_t& XPix, int32_t& YPix) const;
    void M2R(int32_t XPix, int32_t YPix, double& X, double& Y) const;
    // Recomputes the mapping from size, rims and ranges.
    virtual void AdjustScaling();
    void SetRange(long double LoX, long double LoY, long double HiX, long double HiY);
    // The core range setter: records only when asked, never repaints.
    void ForceRange(long double LoX, long double LoY, long double HiX, long double HiY, bool RecordZoom, bool Confine);
    void AutoRange(double Margin);
    void ConfineZoomRange(double LoX, double LoY, double HiX, double HiY);
    void ZoomStateOnStack();
    void ZoomHistory(int32_t Offset);
    void ClearZoomHistory();
    // An entry as left = low x, top = high y, right = high x, bottom = low y; all 0 when empty.
    TRectDouble GetZoomStackEntry(int32_t Offset) const;
    // Extents of the item points strictly inside the window (X1 < x < X2, Y1 < y < Y2).
    void FindMinMax(double X1, double Y1, double X2, double Y2, double& MinX, double& MinY, double& MaxX,
                    double& MaxY) const;

    // --- Current drawing state: stored for the next items, never repaints ------------
    TColor DataColor() const { return dataColor_; }
    void SetDataColor(TColor Value) { dataColor_ = Value; }
    TColor FillColor() const { return fillColor_; }
    void SetFillColor(TColor Value) { fillColor_ = Value; }
    TPenStyle PenStyle() const { return penStyle_; }
    void SetPenStyle(TPenStyle Value) { penStyle_ = Value; }
    uint8_t LineWidth() const { return lineWidth_; }
    void SetLineWidth(uint8_t Value) { lineWidth_ = Value; }
    uint8_t ClassDefault() const { return classDefault_; }
    // 255 (every class, in the list operations) is refused.
    void SetClassDefault(uint8_t Value);
    int32_t DataTag() const { return dataTag_; }
    void SetDataTag(int32_t Tag) { dataTag_ = Tag; }
    bool FillTransparent = false;

    // --- Display list (rchart_list.cpp) ----------------------------------------------
    void MarkAt(double X, double Y, uint8_t MarkType);
    void Text(double X, double Y, int32_t Size, const std::string& Txt);
    void MoveTo(double X, double Y);
    void DrawTo(double X, double Y);
    void MoveToRelPix(int32_t DX, int32_t DY);
    void DrawToRelPix(int32_t DX, int32_t DY);
    void Line(double X1, double Y1, double X2, double Y2);
    void Rectangle(double X1, double Y1, double X2, double Y2);
    void RectFrame(double X1, double Y1, double X2, double Y2, TRFrameStyle FrameStyle, TColor ShadowCol,
                   TColor HiliteCol);
    void Bar3D(double X1, double Y1, double X2, double Y2, int32_t Depth, int32_t Angle);
    void Ellipse(double X, double Y, double HalfAxisX, double HalfAxisY);
    void Arrow(double X1, double Y1, double X2, double Y2, int32_t HeadSize);

    // The first item (the end marker when empty) and the item before the end marker
    // (nullptr when empty). A walk goes along Next until an item of kind tkNone.
    TDrawCan* GetFirstItemLL() const { return list_->First(); }
    TDrawCan* GetLastItemLL() const { return list_->Last(); }
    // The item behind which the next ShowGrafNewOnly starts.
    TDrawCan* DrawnUpTo() const { return list_->DrawnUpTo(); }
    TDrawCan GetItemParams(const TDrawCan* Item) const { return *Item; }
    // Rewrites Item from Params, keeping its links; refused for the filter kinds, kinds
    // beyond the list's and for the end marker.
    void SetItemParams(TDrawCan* Item, const TDrawCan& Params);
    ItemType GetTypeOfFirstItem() const { return list_->First()->ItemType; }
    ItemType GetTypeOfLastItem() const;
    int32_t GetItemCount(ItemType Kind) const { return list_->Count(Kind); }
    void RemoveItem(TDrawCan* Item);
    void RemoveFirstItem();
    void RemoveLastItem();
    int32_t RemoveItemsByClass(uint8_t Class);
    void ScaleItem(TDrawCan* Item, double FactorX, double OffsetX, double FactorY, double OffsetY);
    void ScaleAllItems(double FactorX, double OffsetX, double FactorY, double OffsetY);
    void ScaleSelectedItems(double FactorX, double OffsetX, double FactorY, double OffsetY, uint8_t Class);
    void NewColorOfClassItems(TColor Color, uint8_t Class);
    TDrawCan* FindNearestItemReal(double X, double Y, ItemType Kind, uint8_t Class, double& Dist) const;
    TDrawCan* FindNearestItemScreen(double X, double Y, ItemType Kind, uint8_t Class, double& Dist) const;
    void MarkAllItems(ItemType Kind, uint8_t Class);
    int32_t MarkItemsInWindow(double X1, double Y1, double X2, double Y2, ItemType Kind, uint8_t Class);
    void LLCalcExtents(const TDrawCan* Start, double Margin, double& LoX, double& LoY, double& HiX, double& HiY) const;
    bool GetClassVisib(uint8_t Class) const { return classVisible_[Class]; }
    // Paints (whatever AutoRedraw says) when the flag changes.
    void SetClassVisib(uint8_t Class, bool Visible);

    // Whether Kind selects Item in the walkers' filters.
    static bool KindSelects(ItemType Kind, const TDrawCan& Item);
    // The kinds whose second point is a point of the picture (not the ellipse's half axes).
    static bool HasSecondPoint(ItemType Kind)
    {
        return Kind == tkLine || Kind == tkRect || Kind == tkRectFrame || Kind == tk3DBar || Kind == tkArrow;
    }

    // --- Data sharing (rchart_share.cpp) ---------------------------------------------
    TCustomRChart* UseDataOf() const { return useDataOf_; }
    void SetUseDataOf(TCustomRChart* Value);
    static constexpr int kMaxUsers = 4;
    int32_t UserCount() const { return userCount_; }
    // The chart in place 1..4 of the user list, nullptr beyond the count.
    TCustomRChart* User(int32_t Place) const;
    // Brings every chart of the group up to date after a change of the list.
    void AdjustCanInfoOfSharedCharts();

    // --- Display-list files (rchart_file.cpp) ---------------------------------------
    // The list as 80-byte records, one per item. The old file is replaced only once the
    // new one is written whole; false (the old file kept) when it cannot be.
    bool SaveLinkedList(const std::string& FileName) const;
    // Reads a file's records in place of the list or behind its items, then repaints. A
    // record of no item kind or with an overlong text is left out, trailing bytes that
    // make no whole record are ignored; false then, or when the file cannot be read
    // (without Append the list is empty then).
    bool LoadLinkedList(const std::string& FileName, bool Append);
    // A text dump of the list, one block of CR LF lines per item; false when it cannot be
    // written.
    bool SaveLinkedListASC(const std::string& FileName) const;

    // --- Export (rchart_export.cpp) --------------------------------------------------
    // The picture without crosshairs, composed afresh at the chart's current size; with
    // BlackWhite on white backgrounds with black scales, text and items (silver fills).
    // The chart's colours are back after each, also when an error passes.
    void CopyToClipboard(bool BlackWhite);
    // Into a ".bmp" file named after FileName (its name cut at the first '.').
    void CopyToBMP(const std::string& FileName, bool BlackWhite);
    // Into Bitmap, which takes the chart's size; nothing for nullptr.
    void CopyToBitmap(TBitmap* Bitmap, bool BlackWhite);

    // --- Data area (rchart_render.cpp) -----------------------------------------------
    // Draws the grid (when StartItem is the first item), the items from StartItem on, the
    // text labels, the host's OnDataRendered drawing and the frame of the data area onto
    // Canvas, whose point (OffsetX, OffsetY) is the data area's top-left pixel. BlackWhite
    // draws outlines black and fills silver. Clears nothing.
    void ConstructDataBmp(TCanvas& Canvas, int32_t OffsetX, int32_t OffsetY, bool BlackWhite,
                          const TDrawCan* StartItem);

    // --- Text labels and crosshairs (rchart_labels.cpp) ------------------------------
    static constexpr int32_t kTextLabels = 20;
    static constexpr int32_t kCrossHairs = 4;
    // Label 1..20 and crosshair 1..4: the chart's own objects; nullptr outside the range.
    TTextLabel* TextLabels(int32_t Index) const;
    // Copies Value into label Index (ignored outside 1..20 or for nullptr), then repaints.
    void SetTextLabels(int32_t Index, const TTextLabel* Value);
    TCrossHair* CrossHair(int32_t Index) const;
    void SetCrossHair(int32_t Index, const TCrossHair* Value);
    // Fills the lowest label in mode tlOff, styled after label CopyFrom when that is 1..20;
    // returns its number, or 0 when every label is in use. Draws nothing.
    int32_t AddTextLabel(double PosX, double PosY, TColor Color, const std::string& Text, int32_t CopyFrom);

    // The published crosshairs CrossHair1 .. CrossHair4 (CrossHair(1) .. CrossHair(4)).
    template <int32_t Index>
    TCrossHair* CrossHairN() const
    {
        return CrossHair(Index);
    }
    template <int32_t Index>
    void SetCrossHairN(const TCrossHair* Value)
    {
        SetCrossHair(Index, Value);
    }
    // PosX and PosY of crosshair Index (1..4; 0 for others). Setting stores without notifying
    // and shows the data area anew when the crosshair is on; other indices are ignored.
    double CHPosX(int32_t Index) const;
    double CHPosY(int32_t Index) const;
    double GetCHPosX(int32_t Index) const { return CHPosX(Index); }
    double GetCHPosY(int32_t Index) const { return CHPosY(Index); }
    void SetCHPosX(int32_t Index, double Value);
    void SetCHPosY(int32_t Index, double Value);

    // --- Mouse (rchart_mouse.cpp) ----------------------------------------------------
    enum ZoomStateType : uint8_t { zsNormal, zsDrawWin };
    enum MouseBoxStateType : uint8_t { msNormal, msFirstCorner, msRectDraw, msFinished };
    ZoomStateType ZoomState() const { return zoomState_; }
    MouseBoxStateType MouseBoxState() const { return boxState_; }
    // Lets the user draw a rectangle (press, drag, release; the right button cancels) while
    // the application's messages are handled, and returns it in world coordinates, X1 <= X2
    // and Y1 <= Y2. False when it was cancelled, aborted, the application terminated or
    // the chart was destroyed meanwhile (then nothing of the chart is touched), and at once
    // when a MouseBox is already running.
    [[nodiscard]] bool MouseBox(double& X1, double& Y1, double& X2, double& Y2);
    // Ends a running MouseBox with false.
    void MouseBoxAbort() { boxState_ = msNormal; }
    // The world point of the last mouse position inside the data area.
    double MousePosX() const { return mousePosX_; }
    double MousePosY() const { return mousePosY_; }
    double GetMousePosX() const { return mousePosX_; }
    double GetMousePosY() const { return mousePosY_; }
    // Fires OnMouseMoveInChart when assigned.
    void MouseMoveInChart(bool InChart, TShiftState Shift, double X, double Y);
    // --- Background image (rchart_bakgnd.cpp) -----------------------------------------
    // The chart's own description of the bitmap under the data area; its changes repaint.
    TBakGndImg* BackGroundImg() const { return backGroundImg_.get(); }
    // Copies the values of Value (nullptr: none), then repaints.
    void SetBackGroundImg(const TBakGndImg* Value);

    // --- Events ----------------------------------------------------------------------
    TMouseMoveInChartEvent OnMouseMoveInChart;
    TZoomPanEvent OnZoomPan;
    TScaleTickDrawnEvent OnScaleTickDrawn;
    TRenderEvent OnDataRendered;
    TRenderEvent OnScalesRendered;
    TCrossHairMoveEvent OnCrossHairMove;
    TTextLabelMoveEvent OnTextLabelMove;

    // The picture of the data area, the data area plus one pixel each way.
    const TBitmap& DataBitmap() const { return *dataBmp_; }
    // The whole picture of the last composition (rchart_compose.cpp).
    const TBitmap& ChartBitmap() const { return *chartBmp_; }

    // --- Showing the list (rchart_compose.cpp) ---------------------------------------
    // Shows the whole list (the data area only while AutoRedraw is on, else everything),
    // then repaints the charts that share the list.
    void ShowGraf();
    // Draws the items added since the last show over the present picture.
    void ShowGrafNewOnly();
    // Empties the list and clears the data bitmap; the screen keeps the old picture.
    void ClearGraf();
    // Moves crosshair Index (1..4) to the world point (X, Y) without notifying, and shows
    // it when it is on; other indices are ignored.
    void CrossHairSetPos(int32_t Index, double X, double Y);
    // Sets crosshair Index (1..4) without notifying and shows the data area anew.
    void CrossHairSetup(int32_t Index, TColor Color, TCrossHMode Mode, TPenStyle LineType, int32_t LineWid);

protected:
    void Paint() override;
    // The mouse modes of MouseAction and the rubber band of MouseBox, after the framework's
    // events (rchart_mouse.cpp).
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    // VCL edition only: every raw move fires OnMouseMoveInChart; leaving resets the screen's
    // cursor.
    void WMMouseMove(TWMMouseMove& Message) override;
    void WMMouseMoveInChart(const TWMMouseMove& Message);
    void CMMouseLeave() override;
    void DoZoomPanEvent();
    void DoCrossHMoveEvent(TCrossHair* CrossHair);
    void DoTxtLblMoveEvent(TTextLabel* Label);
    // Paints when AutoRedraw is on or the chart is being designed.
    void RepaintIfDue();
    bool Loading() const { return ComponentState().Contains(csLoading); }
    bool Designing() const { return ComponentState().Contains(csDesigning); }
    // The edition's initial system colours of the shadow, its background and the control.
    void InitSystemColors(TColor Shadow, TColor ShadowBak, TColor Wind);
    // Draws the grid of GridStyle in GridColor (rchart_grid.cpp); the data area's top-left
    // pixel lies at (OffsetX, OffsetY) of Canvas.
    void DrawGrid(TCanvas& Canvas, int32_t OffsetX = 0, int32_t OffsetY = 0);

    // Scale painters (rchart_scales.cpp), for the composition of the chart's picture: each
    // draws one scale and its axis title on Canvas with its pen and font, records the ticks
    // and raises OnScaleTickDrawn per tick; a handler may replace Canvas. One Y scale, its
    // axis line at column AxisX, its title's top-left corner at (TitleX, TitleY):
    void ShowYaxInternal(TCanvas*& Canvas, int32_t AxisX, long double Low, long double High, int32_t MinTicks,
                         int32_t DecPlace, FigType LabelType, bool LogScale, const std::string& Inscription,
                         const std::string& UserText, const std::string& Title, bool RecordTicks, bool LeftSide,
                         int32_t TitleX, int32_t TitleY);
    // The X scales on the bottom and top edge of the data area, from the chart's X settings.
    void DrawBottomXScale(TCanvas*& Canvas);
    void DrawTopXScale(TCanvas*& Canvas);
    // Empties both tick-position lists (at the start of every composition).
    void ClearTickPositions();

    // Composition (rchart_compose.cpp). Everything outside the data area onto Canvas.
    void ConstructChartBmp(TCanvas& Canvas);
    // Sizes the data bitmap and fills the data area, whose top-left pixel lies at (X, Y) of
    // Canvas, in ChartColor with a ScaleColor outline, or with the background image.
    void InitGraf(TCanvas& Canvas, int32_t X, int32_t Y);
    // Puts Picture onto the control's canvas with its top-left corner at (X, Y), the
    // crosshairs that are on drawn over a copy of it.
    void DrawFinish(int32_t X, int32_t Y, const TBitmap& Picture);
    // Runs one drawing operation. A repaint asked for inside it (a background file that
    // fails to load clears its name) waits for the end of the outermost one and then comes
    // once, so no composition runs inside another. Requests made while that repaint runs
    // are dropped, so a handler that changes the chart on every paint cannot loop.
    template <class Work>
    void Drawing(Work&& W)
    {
        ++drawDepth_;
        try {
            W();
        } catch (...) {
            --drawDepth_;
            throw;
        }
        if (--drawDepth_ == 0 && repaintDeferred_) {
            repaintDeferred_ = false;
            TValueRollback<bool> flushing(flushingRepaint_, true);
            StyleChanged(this);
        }
    }

    // Exports of the editions with metafiles and a printer (rchart_export.cpp), published
    // by those editions. Scale is the printed size over the size on the screen; a scale
    // that is not finite and above 0 is refused (false, nothing printed). Errors of the
    // printer and the files pass unchanged, the chart's colours restored and a job of the
    // call's own aborted. A repaint asked for during an export (a background file that
    // fails to load) comes once at its end, in the chart's own colours.
    // An enhanced metafile in a ".wmf" file named after FileName, the picture at nine
    // tenths of its size; false (nothing written) where the edition has no metafiles.
    bool CopyToWMF(const std::string& FileName);
    // The picture's bitmaps on a job of its own, centred on the page's width and half an
    // inch from the top; the control is redrawn after.
    bool PrintIt(double Scale, bool BlackWhite);
    // Drawn on the printer's page at its resolution, the items in their own colours.
    bool PrintItHiRes(double Scale, bool BlackWhite);
    // Onto the open job's page at printer pixel (X, Y); on return (X, Y) lies just right of
    // and below the chart. The host's origin, clip and font are kept.
    bool CopyToOpenPrinter(int32_t& X, int32_t& Y, double Scale, bool BlackWhite);
    bool CopyToOpenPrinterHiRes(int32_t& X, int32_t& Y, double Scale, bool BlackWhite);
    // Copies Bitmap to the printer's canvas at logical (X, Y), its size in logical units.
    void StretchBitmapToPrinter(const TBitmap& Bitmap, int32_t X, int32_t Y);

private:
    // rchart.cpp
    // The data area plus Extra pixels each way (1 on screen, 0 on paper).
    void SizeDataBitmap(int32_t Extra = 1);
    // Raises a size to at least LRim + 50 + RRim by TRim + 10 + BRim (at most 32767).
    void RaiseToMinimum(int32_t& AWidth, int32_t& AHeight) const;
    std::unique_ptr<TDTLabel> NewDateTimeFormat();
    void CopyDateTimeFormat(TDTLabel& Own, const TDTLabel* Value);
    void RimChanged(int32_t& Rim, int32_t Value);

    // rchart_range.cpp
    struct TAxisMap {
        long double Factor = 0;
        long double Offset = 0;
    };
    // The height the Y range takes under the isometric rule for a control of that size;
    // false when the size or aspect leaves no rule to apply.
    // Whether an axis with these bounds and labels can be logarithmic.
    static bool LogAllowed(long double Lo, long double Hi, FigType Labels);
    bool IsometricHeight(int32_t AWidth, int32_t AHeight, long double& H) const;
    void IsometricStep();
    void IsometricStep(int32_t AWidth, int32_t AHeight);
    // Stores a bound (pushing the other one away when too close); false when refused.
    bool SetBound(long double& Bound, long double& Other, long double Value, double MinRange, bool Log, bool High);
    // What follows a bound setter: the isometric step and recording when a value was
    // stored, then the mapping and the repaint.
    void BoundChanged(bool Stored, bool Isometric);
    void SetHighY(long double Value, int32_t AWidth, int32_t AHeight);
    bool WidenToMinRange(long double& Lo, long double& Hi, double MinRange, bool Log);
    int32_t ZoomIndex(int32_t Offset) const;

    // rchart_list.cpp
    TDrawCan& NewItem(ItemType Kind, double X, double Y);
    // An item with a second point and, unless a line, the fill colour.
    TDrawCan& NewItem(ItemType Kind, double X1, double Y1, double X2, double Y2);
    template <class Distance>
    TDrawCan* FindNearest(ItemType Kind, uint8_t Class, double& Dist, Distance SquaredDistance) const;
    void ItemAdded(const TDrawCan& Item);
    void Unlink(TDrawCan* Item);

    // rchart_share.cpp
    void DropUser(TCustomRChart* User);
    void LeaveGroup();

    // rchart_scales.cpp, rchart_grid.cpp
    struct TTickPositions {
        std::array<double, kMaxTickPositions> Values{};
        int32_t Count = 0;
    };
    class TScalePainter;
    class TGridPainter;
    // On a printer's canvas: the chart font's size at screen resolution, then the printer's
    // resolution keeping that height. Nothing on other canvases.
    static void SizePrinterFont(TCanvas& Canvas, const TFont& ChartFont);
    static double TickPosition(const TTickPositions& List, int32_t Index, long double Low, long double High);

    // rchart_render.cpp
    struct TRenderState;
    void DrawItem(TRenderState& S, const TDrawCan& Item);

    // rchart_compose.cpp
    void DrawShadow(TCanvas& Canvas);
    TPoint CaptionPosition(int32_t Th, int32_t Tw) const;
    void DrawYScales(TCanvas*& Canvas);
    void DrawCrossHair(TCanvas& Canvas, const TCrossHair& Hair, int32_t X, int32_t Y);

    // rchart_mouse.cpp
    bool InDataArea(int32_t X, int32_t Y) const;
    TPoint ClampToDataArea(int32_t X, int32_t Y) const;
    // Where the data bitmap lies on the control: the part ShowGraf and the crosshairs redraw.
    TRect DataBitmapArea() const;
    // The first move of a drag with the left button records where it starts.
    void StartDrag(int32_t X, int32_t Y);
    void PanStep(int32_t X, int32_t Y);
    void ZoomDragStep(int32_t X, int32_t Y);
    void ZoomWindowStep(int32_t X, int32_t Y);
    void ZoomWindowRelease(TMouseButton Button);
    // Moves the crosshair or label the drag picked to the mouse, paints and reports it.
    void DragStep(int32_t X, int32_t Y);
    int32_t NearestCrossHair(int32_t X, int32_t Y) const;
    int32_t NearestTextLabel(int32_t X, int32_t Y) const;
    // The screen's cursor for a move to (X, Y).
    void SetMouseCursor(int32_t X, int32_t Y);
    // rchart_compose.cpp: the background file, read afresh; nullptr when it cannot be.
    [[nodiscard]] std::unique_ptr<TBitmap> LoadBackGroundImg() const;
    // rchart_export.cpp
    class TExportColors;
    // Everything onto Target's canvas as the bitmap exports compose it.
    void ComposeBitmap(TBitmap& Target, bool BlackWhite);
    // The data area in device pixels of a printout whose chart corner is at device (X, Y).
    TRect PrintedDataArea(int32_t X, int32_t Y, int32_t Lpx, int32_t Lpy, double Scale) const;
    // The chart and data bitmaps composed afresh and copied to the printer at logical (X, Y).
    void PrintBitmaps(int32_t X, int32_t Y, bool BlackWhite);
    // The picture drawn on the printer's canvas with its corner at device (X, Y), the items
    // clipped to the data area.
    void PrintDrawing(TCanvas& Printer, int32_t X, int32_t Y, int32_t Lpx, int32_t Lpy, double Scale);
    // Moves (X, Y) on by the printed chart's size in device pixels.
    void AdvancePastChart(int32_t& X, int32_t& Y, double Scale, int32_t Lpx, int32_t Lpy) const;
    // After a bitmap printout: the chart's picture on the control again.
    void BringBackScreen();

    // rchart_labels.cpp
    void CreateLabelsAndCrossHairs();
    // Label i = 20 down to 1 onto Canvas, whose (OffsetX, OffsetY) is the data area's corner.
    void DrawTextLabels(TCanvas& Canvas, int32_t OffsetX, int32_t OffsetY);

    bool autoRedraw_ = true;
    int32_t lRim_ = 50;
    int32_t rRim_ = 10;
    int32_t tRim_ = 16;
    int32_t bRim_ = 32;
    int32_t shadowWidth_ = 0;
    TShadowStyle shadowStyle_ = ssFlying;
    TColor shadowColor_ = clGrayText;
    TColor shadowBakColor_ = clBtnFace;
    TColor chartColor_ = clWhite;
    TColor windColor_ = clBtnFace;
    bool classicLayout_ = true;
    std::string caption_;
    TFontStyles textFontStyle_;
    TTextBkg textBkStyle_ = tbClear;
    TColor textBkColor_ = clWhite;
    TAlignment textAlignment_ = taCenter;
    MouseActMode mouseAction_ = maNone;
    bool mouseCursorFixed_ = false;

    FigType xLabelType_ = ftNum;
    FigType yLabelType_ = ftNum;
    int32_t decPlaceX_ = 1;
    int32_t decPlaceY_ = 1;
    int32_t minTickX_ = 3;
    int32_t minTickY_ = 3;
    bool shortTicksX_ = true;
    bool shortTicksY_ = true;
    TColor scaleColor_ = clBlack;
    std::string scaleInscriptX_;
    std::string scaleInscriptY_;
    std::string idAbscissa_;
    std::string idOrdinate_;
    std::string userTickTextX_;
    std::string userTickTextY_;
    TXaxPos xAxisPos_ = xapBottom;
    TYaxPos yAxisPos_ = yapLeft;
    std::unique_ptr<TDTLabel> dtXFormat_;
    std::unique_ptr<TDTLabel> dtYFormat_;
    GridStyleType gridStyle_ = gsNone;
    TColor gridColor_ = clBlack;
    double gridDx_ = 0;
    double gridDy_ = 0;
    TTickPositions tickPosX_;
    TTickPositions tickPosY_;

    long double rangeLoX_ = 0;
    long double rangeHiX_ = 1;
    long double rangeLoY_ = 0;
    long double rangeHiY_ = 1;
    double minRangeX_ = 1e-10;
    double minRangeY_ = 1e-10;
    bool logScaleX_ = false;
    bool logScaleY_ = false;
    bool isometric_ = false;
    int32_t aspectX_ = 1;
    int32_t aspectY_ = 1;
    TAxisMap mapX_;
    TAxisMap mapY_;
    std::array<long double, 4> confine_{};  // low x, low y, high x, high y; all 0: off
    std::array<TRectDouble, 16> zoomRing_{};
    int32_t zoomWrite_ = 1;  // 1..16

    TColor dataColor_ = clBlack;
    TColor fillColor_ = clSilver;
    TPenStyle penStyle_ = psSolid;
    uint8_t lineWidth_ = 1;
    uint8_t classDefault_ = 0;
    int32_t dataTag_ = 0;
    std::array<bool, 256> classVisible_;

    // The list this chart owns (none while it shows another chart's) and the one it shows.
    std::unique_ptr<TDisplayList> ownList_;
    TDisplayList* list_ = nullptr;
    TCustomRChart* useDataOf_ = nullptr;
    std::array<TCustomRChart*, kMaxUsers> users_{};
    int32_t userCount_ = 0;

    std::unique_ptr<TBitmap> dataBmp_;
    std::unique_ptr<TBitmap> chartBmp_;
    std::unique_ptr<TBitmap> overlayBmp_;

    std::array<std::unique_ptr<TCrossHair>, kCrossHairs> crossHairs_;
    std::array<std::unique_ptr<TTextLabel>, kTextLabels> textLabels_;
    // The mouse: the drag of the pans, zoom drag and the crosshair and label drags, the zoom
    // window and the MouseBox rectangle with their XOR bands.
    bool dragging_ = false;
    TPoint dragStart_;
    std::array<long double, 4> savedRange_{};  // low x, low y, high x, high y
    ZoomStateType zoomState_ = zsNormal;
    MouseBoxStateType boxState_ = msNormal;
    TPoint boxCorner1_;
    TPoint boxCorner2_;
    TPoint windowAnchor_;
    TPoint bandCorner_;
    TXorBand zoomBand_;
    TXorBand boxBand_;
    int32_t selectedCrossHair_ = 1;
    int32_t selectedTextLabel_ = 1;
    double mousePosX_ = 0;
    double mousePosY_ = 0;

    std::unique_ptr<TBakGndImg> backGroundImg_;
    int32_t drawDepth_ = 0;
    bool repaintDeferred_ = false;
    bool flushingRepaint_ = false;
};

// Initial bounds: the high ones are taken in design mode, the low ones are exported only.
extern long double defBndLoX;
extern long double defBndLoY;
extern long double defBndHiX;
extern long double defBndHiY;

}  // namespace orv
