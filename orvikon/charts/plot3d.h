// Plot3d: a colour-coded surface plot. The control shows the values of its grid GridMat as a
// surface of four-cornered cells seen from two view angles, each cell filled with a colour
// from its value, inside an optional bounding cube with three labelled axes; dragging the
// mouse rotates, zooms or pans the view.
//
//   auto& plot = MakeOwned<vcl::TPlot3D>(form);     // or clx::TPlot3D on a CLX form
//   plot.SetParent(&form);
//   plot.SetSuppressPaint(true);                    // no rescan or repaint per value
//   (void)plot.GridMat()->Resize(20, 10);
//   plot.GridMat()->SetVal(3, 4, 1.5);
//   plot.SetSuppressPaint(false);                   // rescans the grid, then repaints
//   plot.SetRange(0, 1, 0, 1, -2, 3);
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "orvikon/foundation/orvbase.h"
#include "orvikon/framework/controls.h"

namespace orv {

class TIntMatrix;
class TMatrix;

// The colour scale of the cells: low to high, or low to mid to high.
enum TColorCodingMode : uint8_t { ccmTwoColors, ccmThreeColors };
inline constexpr std::array<std::string_view, 2> TColorCodingModeNames = {"ccmTwoColors", "ccmThreeColors"};

// Which axis a label belongs to.
enum TP3ScaleKind : uint8_t { p3skX, p3skY, p3skZ };

// The picture corners of one grid cell: nodes (c, r), (c+1, r), (c+1, r+1), (c, r+1).
using TQuad = std::array<TPoint, 4>;

// The surface plot's core, shared by both editions (vcl::TPlot3D, clx::TPlot3D). Setters
// store and repaint at once; while a form file is read nothing paints, the range and
// colour-scale setters only store, and Loaded puts each pair in order, then paints once.
class TCustomPlot3D : public TGraphicControl {
public:
    enum MouseActMode : uint8_t { maNone, maRotate, maZoom, maRotAndZoom, maPan, maRotXOnly, maRotZOnly };
    static constexpr std::array<std::string_view, 7> MouseActModeNames = {
        "maNone", "maRotate", "maZoom", "maRotAndZoom", "maPan", "maRotXOnly", "maRotZOnly"};

    using TRenderEvent = std::function<void(TObject* Sender, TCanvas*& Canvas)>;
    using TMouseActionEvent = std::function<void(TObject* Sender, int32_t& CenterX, int32_t& CenterY, double& RotXAngle,
                                                 double& RotZAngle, double& Magnification, TShiftState Shift)>;
    using TMouseMoveOverPlotEvent =
        std::function<void(TObject* Sender, bool OverPlot, TShiftState Shift, int32_t MouseCellX, int32_t MouseCellY)>;
    using TBeforeRenderPolygonEvent = std::function<void(TObject* Sender, TCanvas*& Canvas, bool& Handled,
                                                         int32_t CellX, int32_t CellY, TQuad quad, TColor& color)>;
    using Tp3BeforeDrawScaleLabelEvent =
        std::function<void(TObject* Sender, TCanvas*& Canvas, TP3ScaleKind ScaleType, std::string& CurrentTickLabel,
                           int32_t ChartX, int32_t ChartY)>;

    struct TCorner {
        double X, Y, Z;
    };

    explicit TCustomPlot3D(TComponent* AOwner, const orv::TWidgetSet* WidgetSet = nullptr);
    ~TCustomPlot3D() override;
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    static const TClassInfo& StaticClassInfo();

    // ---- The grid ------------------------------------------------------------------------
    // The owned grid of values, column c and row r at node (c, r). Every change of it
    // rescans the values (unless SuppressPaint); it does not repaint.
    TMatrix* GridMat() const { return gridMat_.get(); }
    // While true, Paint does nothing and grid changes are not rescanned; false rescans the
    // grid once and repaints.
    bool SuppressPaint() const { return suppressPaint_; }
    void SetSuppressPaint(bool Value);
    double GridMin() const { return gridMin_; }
    double GridMax() const { return gridMax_; }
    // Per grid node: picture x, picture y and depth of its projection at the last paint.
    const TIntMatrix& ScrXMat() const { return *scrXMat_; }
    const TIntMatrix& ScrYMat() const { return *scrYMat_; }
    const TIntMatrix& DepthMat() const { return *depthMat_; }

    // GridMat := 0, then Paint.
    void Clear();
    // Centre, scale factors, view angles (66, 135) and magnification to their reset values.
    void Reset();
    // Scale factors so that the grid's larger dimension and its value span fill the cube.
    void AutoScale();
    // All six range bounds at once; an equal pair is widened by 0.5 each way.
    void SetRange(double XLow, double XHigh, double YLow, double YHigh, double ZLow, double ZHigh);
    void SetViewAngles(double AngleX, double AngleZ);
    // The grid's change handler: rescans unless SuppressPaint.
    void GridMatChanged(TObject* Sender);
    void SetCubeCorners();
    const std::array<TCorner, 8>& CubeCorners() const { return cubeCorners_; }

    // ---- View ----------------------------------------------------------------------------
    // Degrees, wrapped into 0..360 (360 stays).
    double ViewAngleX() const { return viewAngleX_; }
    void SetViewAngleX(double Value);
    double ViewAngleZ() const { return viewAngleZ_; }
    void SetViewAngleZ(double Value);
    // 0.001..3.
    double Magnification() const { return magnification_; }
    void SetMagnification(double Value);
    // Picture position of the model origin, clamped to -Width..2 Width (-Height..2 Height).
    int32_t CentX() const { return centX_; }
    void SetCentX(int32_t Value);
    int32_t CentY() const { return centY_; }
    void SetCentY(int32_t Value);
    double ScaleFactX() const { return scaleFactX_; }
    void SetScaleFactX(double Value);
    double ScaleFactY() const { return scaleFactY_; }
    void SetScaleFactY(double Value);
    double ScaleFactZ() const { return scaleFactZ_; }
    void SetScaleFactZ(double Value);
    MouseActMode MouseAction() const { return mouseAction_; }
    void SetMouseAction(MouseActMode Value) { mouseAction_ = Value; }

    // ---- Ranges and colour scale ---------------------------------------------------------
    // A bound equal to the other one moves one unit away from it; reversed ranges are kept.
    double RangeXLow() const { return range_[0]; }
    void SetRangeXLow(double Value) { SetRangeBound(0, Value); }
    double RangeXHigh() const { return range_[1]; }
    void SetRangeXHigh(double Value) { SetRangeBound(1, Value); }
    double RangeYLow() const { return range_[2]; }
    void SetRangeYLow(double Value) { SetRangeBound(2, Value); }
    double RangeYHigh() const { return range_[3]; }
    void SetRangeYHigh(double Value) { SetRangeBound(3, Value); }
    double RangeZLow() const { return range_[4]; }
    void SetRangeZLow(double Value) { SetRangeBound(4, Value); }
    double RangeZHigh() const { return range_[5]; }
    void SetRangeZHigh(double Value) { SetRangeBound(5, Value); }
    // Values mapped to the ends of the colour scale; a value that would not keep
    // Low < High is ignored.
    double ColorScaleLow() const { return colorScaleLow_; }
    void SetColorScaleLow(double Value);
    double ColorScaleHigh() const { return colorScaleHigh_; }
    void SetColorScaleHigh(double Value);
    TColorCodingMode ColorCodingMode() const { return colorCodingMode_; }
    void SetColorCodingMode(TColorCodingMode Value);
    // A cell's colour from the mean (true) or the largest (false) of its four values.
    bool ColorCodeAvg() const { return colorCodeAvg_; }
    void SetColorCodeAvg(bool Value);
    double ZScale() const { return zScale_; }
    double ZOffset() const { return zOffset_; }

    // ---- Looks ---------------------------------------------------------------------------
    TColor ColorHigh() const { return colorHigh_; }
    void SetColorHigh(TColor Value);
    TColor ColorMid() const { return colorMid_; }
    void SetColorMid(TColor Value);
    TColor ColorLow() const { return colorLow_; }
    void SetColorLow(TColor Value);
    TColor ColorMesh() const { return colorMesh_; }
    void SetColorMesh(TColor Value);
    bool MeshVisible() const { return meshVisible_; }
    void SetMeshVisible(bool Value);
    TColor ColorBakGnd() const { return colorBakGnd_; }
    void SetColorBakGnd(TColor Value);
    TColor ColorFrame() const { return colorFrame_; }
    void SetColorFrame(TColor Value);
    TColorScheme ColorScheme() const { return colorScheme_; }
    void SetColorScheme(TColorScheme Value);
    TFrameStyle FrameStyle() const { return frameStyle_; }
    void SetFrameStyle(TFrameStyle Value);
    TBoundingBox BoundBoxStyle() const { return boundBoxStyle_; }
    void SetBoundBoxStyle(TBoundingBox Value);
    TColor ColorCubeFrame() const { return colorCubeFrame_; }
    void SetColorCubeFrame(TColor Value);
    TColor ColorCubeHidLin() const { return colorCubeHidLin_; }
    void SetColorCubeHidLin(TColor Value);
    TColor ColorCubeFaceLow() const { return colorCubeFaceLow_; }
    void SetColorCubeFaceLow(TColor Value);
    TColor ColorCubeFaceHigh() const { return colorCubeFaceHigh_; }
    void SetColorCubeFaceHigh(TColor Value);

    // ---- Axes ----------------------------------------------------------------------------
    TColor ColorXCoords() const { return axisColor_[p3skX]; }
    void SetColorXCoords(TColor Value) { StoreAndPaint(axisColor_[p3skX], Value); }
    TColor ColorYCoords() const { return axisColor_[p3skY]; }
    void SetColorYCoords(TColor Value) { StoreAndPaint(axisColor_[p3skY], Value); }
    TColor ColorZCoords() const { return axisColor_[p3skZ]; }
    void SetColorZCoords(TColor Value) { StoreAndPaint(axisColor_[p3skZ], Value); }
    // Decimals of the labels, -2..12: -2 automatic, -1 the exponent form.
    int32_t DecPlaceX() const { return decPlace_[p3skX]; }
    void SetDecPlaceX(int32_t Value) { SetDecPlace(p3skX, Value); }
    int32_t DecPlaceY() const { return decPlace_[p3skY]; }
    void SetDecPlaceY(int32_t Value) { SetDecPlace(p3skY, Value); }
    int32_t DecPlaceZ() const { return decPlace_[p3skZ]; }
    void SetDecPlaceZ(int32_t Value) { SetDecPlace(p3skZ, Value); }
    // Wanted number of tick intervals, 2..20.
    int32_t MinTickX() const { return minTick_[p3skX]; }
    void SetMinTickX(int32_t Value) { SetMinTick(p3skX, Value); }
    int32_t MinTickY() const { return minTick_[p3skY]; }
    void SetMinTickY(int32_t Value) { SetMinTick(p3skY, Value); }
    int32_t MinTickZ() const { return minTick_[p3skZ]; }
    void SetMinTickZ(int32_t Value) { SetMinTick(p3skZ, Value); }
    bool VisibleXCoords() const { return axisVisible_[p3skX]; }
    void SetVisibleXCoords(bool Value) { StoreAndPaint(axisVisible_[p3skX], Value); }
    bool VisibleYCoords() const { return axisVisible_[p3skY]; }
    void SetVisibleYCoords(bool Value) { StoreAndPaint(axisVisible_[p3skY], Value); }
    bool VisibleZCoords() const { return axisVisible_[p3skZ]; }
    void SetVisibleZCoords(bool Value) { StoreAndPaint(axisVisible_[p3skZ], Value); }

    // ---- The geometry, for hosts and tests -----------------------------------------------
    // Rows give picture x, picture y and depth.
    const std::array<std::array<double, 3>, 3>& RotMat() const { return rotMat_; }
    void CalcRotMatrix();
    void AdjustScaling();
    // Model z of a value before the z scale factor.
    double CalcIntZ(double Value) const { return zScale_ * Value + zOffset_; }
    TColor CalcColorCoding(double Value) const;
    // The far corner (smallest depth) of the cube in the current view; near is 7 - far.
    int FarCorner() const;
    // Decimals of an axis's labels: DecPlace unless it is -2, then chosen from |High - Low|.
    static int32_t AxisDecimals(int32_t DecPlace, double Low, double High);
    // The shade of a cube face for s in 0..200 between ColorCubeFaceLow and ColorCubeFaceHigh.
    TColor FaceShade(int32_t S) const;

    // ---- Drawing and export --------------------------------------------------------------
    // Sizes the picture to the control and paints the background on Canvas.
    void InitGraf(TCanvas& Canvas);
    // Cube, surface and axes on Canvas, then OnDataRendered.
    void ConstructDataBmp(TCanvas& Canvas);
    // The picture as a bitmap on the edition's clipboard, or in a ".bmp" file named after
    // FileName (any extension replaced).
    void CopyToClipboard();
    void CopyToBMP(const std::string& FileName);
    // Editions with metafiles: the picture as an enhanced metafile in a ".wmf" file or on
    // the clipboard. False (nothing written) where the edition has none.
    [[nodiscard]] bool CopyToWMF(const std::string& FileName);
    [[nodiscard]] bool CopyToClipboardWMF();
    // The output name of an export: FileName's folder, its name up to the first '.', Ext.
    static std::string ExportFileName(const std::string& FileName, std::string_view Ext);

    TRenderEvent OnDataRendered;
    TMouseActionEvent OnMouseAction;
    TMouseMoveOverPlotEvent OnMouseMoveOverPlot;
    TBeforeRenderPolygonEvent OnBeforeRenderPolygon;
    Tp3BeforeDrawScaleLabelEvent OnBeforeDrawScaleLabel;

protected:
    void Loaded() override;
    void Paint() override;
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
    void WMMouseMove(TWMMouseMove& Message) override;
    // The node picker: the nearest recorded node under (X, Y), reported through
    // OnMouseMoveOverPlot.
    void WMMouseMoveOverPlot(TShiftState Shift, int32_t X, int32_t Y);
    void MouseActionMove(int32_t& CenterX, int32_t& CenterY, double& RotXAngle, double& RotZAngle, double& Magnif,
                         TShiftState Shift);
    void MouseMoveOverPlot(bool OverPlot, TShiftState Shift, int32_t MouseCellX, int32_t MouseCellY);
    void DrawAxis(TCanvas*& Canvas, TP3ScaleKind Kind, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, double Low,
                  double High);

private:
    bool Loading() const { return ComponentState().Contains(csLoading); }
    template <class T>
    void StoreAndPaint(T& Field, T Value)
    {
        Field = Value;
        Paint();
    }
    // As StoreAndPaint, but nothing at all when Value equals Field.
    template <class T>
    void ChangeAndPaint(T& Field, T Value)
    {
        if (Field == Value) return;
        StoreAndPaint(Field, Value);
    }
    void SetRangeBound(int Index, double Value);
    void SetDecPlace(TP3ScaleKind Kind, int32_t Value);
    void SetMinTick(TP3ScaleKind Kind, int32_t Value);
    void Rescan();
    // Picture point of a model point (scale factors applied), clamped to the pixel limit.
    TPoint Project(double X, double Y, double Z) const;
    TPoint CornerPoint(int Corner) const;
    void DrawSurface(TCanvas*& Canvas);
    void DrawCubeFaces(TCanvas& Canvas, int Near);
    void DrawAxes(TCanvas*& Canvas, int Near);
    // The three steps of Paint and the exports on Canvas.
    void Render(TCanvas& Canvas, bool Surface);
    void ZoomStep(int32_t Y);

    std::array<TCorner, 8> cubeCorners_{};
    std::unique_ptr<TBitmap> picture_;
    TColor colorFrame_ = clBlack;
    MouseActMode mouseAction_ = maRotate;
    std::array<double, 6> range_{-1, 1, -1, 1, -1, 1};
    std::array<TColor, 3> axisColor_{TColor(0x0000FF), TColor(0xFF0000), TColor(0x000000)};
    TColor colorCubeFrame_ = 0x404040;
    TColor colorCubeHidLin_ = 0xB0B0B0;
    TColor colorCubeFaceHigh_ = 0xFEEEEE;
    TColor colorCubeFaceLow_ = 0xC0C0C0;
    std::array<int32_t, 3> decPlace_{1, 1, 2};
    TBoundingBox boundBoxStyle_ = bbFaces;
    TColor colorBakGnd_ = 0xFFFFFF;
    TColor colorMesh_ = 0x000000;
    TColor colorHigh_ = 0x00FFFF;
    TColor colorMid_ = 0xFF0000;
    TColor colorLow_ = 0x000000;
    double colorScaleLow_ = 0;
    double colorScaleHigh_ = 100;
    TColorCodingMode colorCodingMode_ = ccmTwoColors;
    TColor colorShadow_ = 0x808080;  // the frame's dark colour is the painter's own black
    TColor colorHighlight_ = 0xFFFFFF;
    TColorScheme colorScheme_ = csBWG;
    TFrameStyle frameStyle_ = fsLowered;
    double viewAngleX_ = 60;
    double viewAngleZ_ = 15;
    std::array<bool, 3> axisVisible_{true, true, true};
    double magnification_ = 1;
    double dragMagnification_ = 0;
    bool meshVisible_ = true;
    std::array<int32_t, 3> minTick_{3, 3, 3};
    double zScale_ = 150;
    double zOffset_ = 0;
    bool colorCodeAvg_ = false;
    int32_t centX_ = 0;
    int32_t centY_ = 0;
    int32_t dragCentX_ = 0;
    int32_t dragCentY_ = 0;
    double dragAngleX_ = 0;
    double dragAngleZ_ = 0;
    double gridMin_ = 0;
    double gridMax_ = 0;
    double scaleFactX_ = 1;
    double scaleFactY_ = 1;
    double scaleFactZ_ = 1;
    bool suppressPaint_ = true;
    std::unique_ptr<TIntMatrix> scrXMat_;
    std::unique_ptr<TIntMatrix> scrYMat_;
    std::unique_ptr<TIntMatrix> depthMat_;
    std::array<std::array<double, 3>, 3> rotMat_{};
    int32_t lastMouseX_ = 0;
    int32_t lastMouseY_ = 0;
    std::unique_ptr<TMatrix> gridMat_;
};

}  // namespace orv
