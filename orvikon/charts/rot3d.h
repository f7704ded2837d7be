// Rot3d: the 3D point display. The host records marks, poly-lines and single lines in world
// coordinates, then calls MakeVisible, which centres and scales them once into integer
// render coordinates; every repaint only turns those integers through an integer rotation,
// so dragging the mouse rotates, zooms or pans the picture at once.
//
//   auto& view = MakeOwned<vcl::TRot3D>(form);      // or clx::TRot3D on a CLX form
//   view.SetParent(&form);
//   view.SetDataColor(clRed);
//   view.MarkAt(1.0, 2.0, 3.0, 5);                  // adders only record
//   view.Line(0, 0, 0, 1, 1, 1);
//   view.MakeVisible();                             // origin, scales, colours; repaints
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "orvikon/foundation/orvbase.h"
#include "orvikon/framework/controls.h"

namespace orv {

// Whether the axes x, y, z form a left- or a right-handed system on screen.
enum TAxDir : uint8_t { adLeftHanded, adRightHanded };
inline constexpr std::array<std::string_view, 2> TAxDirNames = {"adLeftHanded", "adRightHanded"};

// The 3D point display's core, shared by both editions (vcl::TRot3D, clx::TRot3D). Setters
// store and repaint at once; the adders and list operations never paint.
class TCustomRot3D : public TGraphicControl {
public:
    // tkNone marks the list's end; tkEverything is only a query value meaning any kind.
    enum ItemType : uint8_t { tkNone, tkMarkAt, tkLineto, tkLine, tkMoveto, tkEverything };
    enum MouseActMode : uint8_t { maNone, maRotate, maZoom, maRotAndZoom, maPan };
    static constexpr std::array<std::string_view, 5> MouseActModeNames = {
        "maNone", "maRotate", "maZoom", "maRotAndZoom", "maPan"};

    // One display-list item. Fields a kind does not use keep what the record held before.
    struct TDrawCan {
        TDrawCan* Next = nullptr;
        double X = 0, Y = 0, Z = 0;  // the point; a line's first end
        TColor Color = clBlack;
        int32_t DataTag = 0;
        TCustomRot3D::ItemType ItemType = tkNone;
        uint8_t MarkType = 0;           // 0..47 painter marks, 48..255 that character
        double X2 = 0, Y2 = 0, Z2 = 0;  // a line's second end
    };

    // What MakeVisible prepared: one entry per mark, move and line-to, two per line.
    struct TRenderList {
        int32_t Count = 0;
        std::vector<int32_t> X, Y, Z;  // render units
        // Bits 0..4 the palette index, bits 5..7 the kind: RenderMove, RenderLine, RenderMark.
        std::vector<uint8_t> Code;
        std::vector<uint8_t> MarkType;
        // The item that gave the entry; nullptr once that item was removed.
        std::vector<const TDrawCan*> Item;
    };
    static constexpr uint8_t RenderMove = 0x20, RenderLine = 0x40, RenderMark = 0x60;

    using TRotMatrix = std::array<std::array<int32_t, 3>, 3>;
    struct TCorner {
        int32_t X, Y, Z;
    };

    explicit TCustomRot3D(TComponent* AOwner, const orv::TWidgetSet* WidgetSet = nullptr);
    ~TCustomRot3D() override;
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    static const TClassInfo& StaticClassInfo();

    // ---- The display list ----------------------------------------------------------------
    // Each adder fills the end record with DataColor and DataTag and appends a new end.
    void MarkAt(double X, double Y, double Z, uint8_t MarkType);
    void Moveto(double X, double Y, double Z);
    void Drawto(double X, double Y, double Z);
    void Line(double X1, double Y1, double Z1, double X2, double Y2, double Z2);
    // The head record (the end record of an empty list); walk Next up to a tkNone record.
    TDrawCan* GetFirstItemLL() const { return head_; }
    ItemType GetTypeOfFirstItem() const { return head_->ItemType; }
    ItemType GetTypeOfLastItem() const;
    void RemoveFirstItem();
    // The last item becomes the new end record; a later adder writes into it.
    void RemoveLastItem();
    TDrawCan GetItemParams(const TDrawCan* Item) const { return *Item; }
    // Copies every field but Next; nothing for the kinds tkNone and tkEverything.
    void SetItemParams(TDrawCan* Item, const TDrawCan& Params);
    void Clear();

    TColor DataColor() const { return dataColor_; }
    void SetDataColor(TColor Value) { dataColor_ = Value; }
    int32_t DataTag() const { return dataTag_; }
    void SetDataTag(int32_t Value) { dataTag_ = Value; }

    // ---- Projection ----------------------------------------------------------------------
    // Rebuilds the render list from the display list (origin, scales, palette) and repaints.
    void MakeVisible();
    // Recomputes the rotation matrix from the view angles and AxDir.
    virtual void CalcRotMatrix();
    void SetCubeCorners();
    const TRotMatrix& RotMatrix() const { return rotMat_; }
    const std::array<TCorner, 8>& CubeCorners() const { return cubeCorners_; }
    const TRenderList& RenderList() const { return render_; }
    TColor Palette(int Index) const { return palette_[Index]; }
    int32_t ZoomDivisor() const { return zoomDivisor_; }
    // The pixel of a point in render units, unclamped (saturated to 32 bits).
    TPoint Project(int32_t X, int32_t Y, int32_t Z) const;
    // The corner of the unit cube nearest to the viewer; the far corner is 7 minus it.
    int NearCorner() const;
    // The brush of a cube face of shade K (0 edge-on, 200 facing the viewer).
    TColor FaceShade(int32_t K) const;

    // ---- Picking -------------------------------------------------------------------------
    // The item of Kind (or any, tkEverything) whose first point is nearest in world
    // coordinates; nullptr and Dist about 1.3e154 when there is none.
    TDrawCan* FindNearestItemReal(double X, double Y, double Z, ItemType Kind, double& Dist) const;
    // The item whose drawn point (after the last MakeVisible) is nearest to the pixel.
    TDrawCan* FindNearestItemScreen(int32_t X, int32_t Y, ItemType Kind, double& Dist) const;

    // ---- Drawing and export --------------------------------------------------------------
    // Sizes the picture to the control and fills Canvas with the background.
    void InitGraf(TCanvas& Canvas, bool BlackWhite);
    // Cube, axes, items and axis names; BlackWhite draws the items black.
    void ConstructDataBmp(TCanvas& Canvas, bool BlackWhite);
    void ConstructFrame(TCanvas& Canvas);
    // The picture on the edition's clipboard, or in a ".bmp" file named after FileName (its
    // name cut at the first '.').
    void CopyToClipboard();
    void CopyToBMP(const std::string& FileName);
    // Editions with metafiles: the picture as an enhanced metafile in a ".wmf" file or on
    // the clipboard. False (nothing written) where the edition has none.
    [[nodiscard]] bool CopyToWMF(const std::string& FileName);
    [[nodiscard]] bool CopyToClipboardWMF();
    // Editions that print: the picture on a page of the current printer, one logical unit a
    // screen pixel times Scale. False, before any job starts, where the edition does not
    // print or Scale is not a positive finite number.
    [[nodiscard]] bool Printit(double Scale, bool BlackWhite);

    // ---- Properties ----------------------------------------------------------------------
    // Clamped to 0..Width (0..Height).
    int32_t CentX() const { return centX_; }
    void SetCentX(int32_t Value);
    int32_t CentY() const { return centY_; }
    void SetCentY(int32_t Value);
    TColor ColorFrame() const { return colorFrame_; }
    void SetColorFrame(TColor Value) { StoreAndPaint(colorFrame_, Value); }
    TColor ColorChart() const { return colorChart_; }
    void SetColorChart(TColor Value) { StoreAndPaint(colorChart_, Value); }
    TColorScheme ColorScheme() const { return colorScheme_; }
    void SetColorScheme(TColorScheme Value);
    TColor ColorCubeFrame() const { return colorCubeFrame_; }
    void SetColorCubeFrame(TColor Value) { StoreAndPaint(colorCubeFrame_, Value); }
    TColor ColorCubeHidLin() const { return colorCubeHidLin_; }
    void SetColorCubeHidLin(TColor Value) { StoreAndPaint(colorCubeHidLin_, Value); }
    TColor ColorCubeFaceLow() const { return colorCubeFaceLow_; }
    void SetColorCubeFaceLow(TColor Value) { StoreAndPaint(colorCubeFaceLow_, Value); }
    TColor ColorCubeFaceHigh() const { return colorCubeFaceHigh_; }
    void SetColorCubeFaceHigh(TColor Value) { StoreAndPaint(colorCubeFaceHigh_, Value); }
    // These three run MakeVisible when changed.
    bool IsoMetric() const { return isoMetric_; }
    void SetIsoMetric(bool Value) { ChangeAndMakeVisible(isoMetric_, Value); }
    bool AutoOrigin() const { return autoOrigin_; }
    void SetAutoOrigin(bool Value) { ChangeAndMakeVisible(autoOrigin_, Value); }
    bool AutoScale() const { return autoScale_; }
    void SetAutoScale(bool Value) { ChangeAndMakeVisible(autoScale_, Value); }
    TFrameStyle FrameStyle() const { return frameStyle_; }
    void SetFrameStyle(TFrameStyle Value);
    // 0.1..5, kept as the zoom divisor Round(2000 / Value).
    double Magnification() const { return 2000.0 / zoomDivisor_; }
    void SetMagnification(double Value);
    MouseActMode MouseAction() const { return mouseAction_; }
    void SetMouseAction(MouseActMode Value) { mouseAction_ = Value; }
    TBoundingBox BoundBoxStyle() const { return boundBoxStyle_; }
    void SetBoundBoxStyle(TBoundingBox Value);
    // 0..2000, kept as half the size (an odd size reads back one less).
    int32_t BoundBoxSize() const { return 2 * halfCube_; }
    void SetBoundBoxSize(int32_t Value);
    TAxDir AxDir() const { return axDir_; }
    void SetAxDir(TAxDir Value);
    // 0..2000.
    int32_t AxSize() const { return axSize_; }
    void SetAxSize(int32_t Value);
    const std::string& AxNameX() const { return axName_[0]; }
    void SetAxNameX(const std::string& Value) { ChangeAndPaint(axName_[0], Value); }
    const std::string& AxNameY() const { return axName_[1]; }
    void SetAxNameY(const std::string& Value) { ChangeAndPaint(axName_[1], Value); }
    const std::string& AxNameZ() const { return axName_[2]; }
    void SetAxNameZ(const std::string& Value) { ChangeAndPaint(axName_[2], Value); }
    bool ShowAxes() const { return showAxes_; }
    void SetShowAxes(bool Value) { ChangeAndPaint(showAxes_, Value); }
    // Font style and size (points) of the character marks.
    TFontStyles TextFontStyle() const { return textFontStyle_; }
    void SetTextFontStyle(TFontStyles Value) { StoreAndPaint(textFontStyle_, Value); }
    uint8_t TextMarkSize() const { return textMarkSize_; }
    void SetTextMarkSize(uint8_t Value) { StoreAndPaint(textMarkSize_, Value); }
    // Degrees, never normalised.
    double ViewAngleX() const { return viewAngle_[0]; }
    void SetViewAngleX(double Value);
    double ViewAngleY() const { return viewAngle_[1]; }
    void SetViewAngleY(double Value);
    double ViewAngleZ() const { return viewAngle_[2]; }
    void SetViewAngleZ(double Value);
    void SetViewAngles(double X, double Y, double Z);
    // Inputs of MakeVisible when AutoOrigin (AutoScale) is off; it writes back what it used.
    double OriginX() const { return origin_[0]; }
    void SetOriginX(double Value) { ChangeAndPaint(origin_[0], Value); }
    double OriginY() const { return origin_[1]; }
    void SetOriginY(double Value) { ChangeAndPaint(origin_[1], Value); }
    double OriginZ() const { return origin_[2]; }
    void SetOriginZ(double Value) { ChangeAndPaint(origin_[2], Value); }
    void SetOrigins(double X, double Y, double Z);
    double ScaleFactX() const { return scaleFact_[0]; }
    void SetScaleFactX(double Value) { ChangeAndPaint(scaleFact_[0], Value); }
    double ScaleFactY() const { return scaleFact_[1]; }
    void SetScaleFactY(double Value) { ChangeAndPaint(scaleFact_[1], Value); }
    double ScaleFactZ() const { return scaleFact_[2]; }
    void SetScaleFactZ(double Value) { ChangeAndPaint(scaleFact_[2], Value); }
    void SetScaleFactors(double X, double Y, double Z);

protected:
    void Paint() override;
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;

private:
    template <class T>
    void StoreAndPaint(T& Field, const T& Value)
    {
        Field = Value;
        Paint();
    }
    template <class T>
    void ChangeAndPaint(T& Field, const T& Value)
    {
        if (Field == Value) return;
        StoreAndPaint(Field, Value);
    }
    void ChangeAndMakeVisible(bool& Field, bool Value);
    TDrawCan& Append(ItemType Kind, double X, double Y, double Z);
    // Drops the render list's links to Item (all links when Item is nullptr).
    void ForgetItem(const TDrawCan* Item);
    TPoint ProjectCorner(int Corner) const;
    // The pixel of the point at Length render units on axis 0 (x), 1 (y) or 2 (z).
    TPoint ProjectOnAxis(int Axis, int32_t Length) const;
    void DrawItems(TCanvas& Canvas, bool BlackWhite);
    void DrawCharMark(TCanvas& Canvas, uint8_t Code, int32_t X, int32_t Y, TColor Color);
    // InitGraf, ConstructDataBmp and ConstructFrame on Canvas.
    void Render(TCanvas& Canvas, bool BlackWhite);
    void RenderClipped(TCanvas& Canvas, bool BlackWhite);

    // Items live in list order; a deque keeps their addresses while either end changes.
    std::deque<TDrawCan> items_;
    TDrawCan* head_ = nullptr;
    TDrawCan* tail_ = nullptr;
    TRenderList render_;
    std::array<TColor, 32> palette_{};
    std::array<TCorner, 8> cubeCorners_{};
    TRotMatrix rotMat_{};
    std::unique_ptr<TBitmap> picture_;

    std::array<double, 3> viewAngle_{60, 45, 90};
    MouseActMode mouseAction_ = maRotate;
    TColor dataColor_ = clBlack;
    TAxDir axDir_ = adLeftHanded;
    int32_t dataTag_ = 0;
    TColor colorFrame_ = clBlack;
    TColor colorChart_ = clWhite;
    TColor colorShadow_ = 0x808080;
    TColor colorHighlight_ = 0xFFFFFF;
    TColorScheme colorScheme_ = csSystem;
    TColor colorCubeFrame_ = 0x404040;
    TColor colorCubeHidLin_ = 0xB0B0B0;
    TColor colorCubeFaceHigh_ = 0xEEEEEE;
    TColor colorCubeFaceLow_ = 0xC0C0C0;
    TBoundingBox boundBoxStyle_ = bbFaces;
    int32_t halfCube_ = 400;
    int32_t axSize_ = 900;
    bool showAxes_ = true;
    TFrameStyle frameStyle_ = fsLowered;
    bool isoMetric_ = false;
    bool autoOrigin_ = true;
    bool autoScale_ = true;
    std::array<double, 3> origin_{0, 0, 0};
    std::array<std::string, 3> axName_{"X", "Y", "Z"};
    int32_t zoomDivisor_ = 3000;
    std::array<double, 3> scaleFact_{1, 1, 1};
    int32_t centX_ = 0;
    int32_t centY_ = 0;
    TFontStyles textFontStyle_;
    uint8_t textMarkSize_ = 8;

    // Drag references, captured while the mouse moves with no button held.
    double dragMagnification_ = 0;
    double dragAngleX_ = 0;
    double dragAngleY_ = 0;
    int32_t dragCentX_ = 0;
    int32_t dragCentY_ = 0;
    int32_t lastMouseX_ = 0;
    int32_t lastMouseY_ = 0;
};

}  // namespace orv
