/*
 * Draws a grid of heights as a coloured surface inside a rotatable box, on screen, in files or on
 * the clipboard, and lets the mouse turn, zoom and move it. Paint and the exports go through
 * Render, which draws background, box, surface, axes and frame, later parts covering earlier ones.
 * A change of angle needs CalcRotMatrix before the next drawing, and a change of the z range needs
 * AdjustScaling. DrawSurface also notes where each grid node landed, and the mouse code searches
 * those notes for the node under the pointer.
 */
#include "orvikon/charts/plot3d.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "orvikon/charts/chartexport_p.h"
#include "orvikon/foundation/framepaint.h"
#include "orvikon/foundation/math1.h"
#include "orvikon/framework/clipboard.h"
#include "orvikon/framework/metafile.h"
#include "orvikon/numerics/matrix.h"
#include "orvikon/rtl/system.h"

namespace orv {

namespace {

// The cube's side in model units. The cube is centred on the origin, so its coordinates run from
// -150 to 150, and DrawSurface spreads the grid over the same 300.
constexpr int32_t BoxEdge = 300;

// Cube tables by corner number (bit 2: high x, bit 1: high y, bit 0: high z).
constexpr int CornerNeighbours[8][3] = {
    {1, 2, 4}, {0, 3, 5}, {0, 3, 6}, {1, 2, 7}, {0, 5, 6}, {1, 4, 7}, {2, 4, 7}, {3, 5, 6}};
// The corners go round the edge of each face, so that Polygon does not cross itself. Face 0 is
// high z, 1 high y, 2 low z, 3 low y, 4 high x and 5 low x.
constexpr int FaceCorners[6][4] = {{1, 5, 7, 3}, {2, 3, 7, 6}, {2, 6, 4, 0}, {0, 4, 5, 1}, {4, 5, 7, 6}, {0, 1, 3, 2}};
// The three faces that meet at a corner: corner 0, low in x, y and z, has faces 5, 3 and 2. The
// entries index FaceCorners, so the two tables must keep the same face order.
constexpr int CornerFaces[8][3] = {
    {5, 3, 2}, {0, 3, 5}, {1, 2, 5}, {0, 1, 5}, {3, 4, 2}, {0, 3, 4}, {1, 2, 4}, {0, 4, 1}};

// Gives 1 for the high side and -1 for the low side; corner 5 is binary 101 and gives 1, -1, 1 for
// bits 2, 1 and 0.
int Sign(int Corner, int Bit)
{
    return (Corner >> Bit) & 1 ? 1 : -1;
}

// Degrees into 0..360: above 360 by the fractional turn, then below 0 by one more turn, so
// that 360 stays 360 and -360 gives 360.
double WrapAngle(double A)
{
    if (A > 360) A = static_cast<double>(Frac(static_cast<long double>(A) / 360) * 360);
    if (A < 0) A = static_cast<double>(Frac(static_cast<long double>(A) / 360) * 360 + 360);
    return A;
}

// The once-only wrap of the mouse steps, whose angles lie within one turn of the range.
double WrapOnce(double A)
{
    if (A > 360) A -= 360;
    if (A < 0) A += 360;
    return A;
}

// Value + Step, or the next double that way where Step is below the spacing of doubles at
// Value (from 2^53 on for a step of 1), so that a range bound moved off its partner differs.
double Apart(double Value, double Step)
{
    const double moved = Value + Step;
    // The product with INFINITY carries the sign of Step and so picks the direction. At 1e17
    // doubles lie 16 apart, so a step of 1 changes nothing and nextafter supplies the difference.
    return moved != Value ? moved : std::nextafter(Value, Step * INFINITY);
}

// A centre within -Side..2 x Side, counted in 64 bits: twice a side may pass 2^31.
int32_t CentreLimit(int32_t Value, int32_t Side)
{
    return static_cast<int32_t>(std::clamp<int64_t>(Value, -int64_t{Side}, 2 * int64_t{Side}));
}

// Red sits in the lowest byte. The masks keep a channel from spilling into its neighbour; 255,
// 128, 0 gives 255 + 256 x 128 = 33023.
TColor PackRGB(int32_t Red, int32_t Green, int32_t Blue)
{
    return static_cast<TColor>((Red & 255) + 256 * (Green & 255) + 65536 * (Blue & 255));
}

// The reverse of PackRGB: Index 0, 1 or 2 takes red, green or blue. The shift is done unsigned,
// and the mask drops the bytes above the wanted one.
int32_t Channel(TColor C, int Index)
{
    return static_cast<int32_t>((static_cast<uint32_t>(C) >> (8 * Index)) & 255);
}

}  // namespace

// ---------------------------------------------------------------------------------------

TCustomPlot3D::TCustomPlot3D(TComponent* AOwner, const orv::TWidgetSet* WidgetSet) : TGraphicControl(AOwner, WidgetSet)
{
    TControlStyle style = ControlStyle();
    style.Include(csOpaque);
    SetControlStyle(style);
    SetBounds(Left(), Top(), 650, 500);
    picture_ = this->WidgetSet().NewBitmap();
    picture_->SetSize(Width() - 2, Height() - 2);
    gridMat_ = std::make_unique<TMatrix>(1, 1);
    scrXMat_ = std::make_unique<TIntMatrix>(1, 1);
    scrYMat_ = std::make_unique<TIntMatrix>(1, 1);
    depthMat_ = std::make_unique<TIntMatrix>(1, 1);
    // From here on a change of the grid reaches GridMatChanged, which resizes the node caches with
    // it unless painting is suppressed.
    gridMat_->OnChange = [this](TObject* Sender) { GridMatChanged(Sender); };
    // Taken after SetBounds, since the centre comes from the size: 650 x 500 gives 325, 250.
    centX_ = Width() / 2;
    centY_ = Height() / 2;
    CalcRotMatrix();
    SetCubeCorners();
    // Cleared last, because Paint needs the picture, the matrices and the rotation made above.
    suppressPaint_ = false;
}

TCustomPlot3D::~TCustomPlot3D() = default;

// The property table is built once, on the first call, and then shared. Each bound of a pair is a
// property of its own and is stored singly, which is why the colour scale setters skip their order
// check while loading and Loaded settles the pairs afterwards.
const TClassInfo& TCustomPlot3D::StaticClassInfo()
{
    using P = TCustomPlot3D;
    // clang-format off
    static const TClassInfo info(TClassBuilder<P>("TPlot3D", TGraphicControl::StaticClassInfo())
        .Property("BoundBoxStyle", &P::BoundBoxStyle, &P::SetBoundBoxStyle, TBoundingBoxNames)
        .Property("CentX", &P::CentX, &P::SetCentX)
        .Property("CentY", &P::CentY, &P::SetCentY)
        .Color("ColorFrame", &P::ColorFrame, &P::SetColorFrame).Default(clBlack)
        .Color("ColorBakGnd", &P::ColorBakGnd, &P::SetColorBakGnd)
        .Property("ColorCodeAvg", &P::ColorCodeAvg, &P::SetColorCodeAvg)
        .Color("ColorCubeFrame", &P::ColorCubeFrame, &P::SetColorCubeFrame)
        .Color("ColorCubeHidLin", &P::ColorCubeHidLin, &P::SetColorCubeHidLin)
        .Color("ColorCubeFaceLow", &P::ColorCubeFaceLow, &P::SetColorCubeFaceLow)
        .Color("ColorCubeFaceHigh", &P::ColorCubeFaceHigh, &P::SetColorCubeFaceHigh)
        .Color("ColorXCoords", &P::ColorXCoords, &P::SetColorXCoords)
        .Color("ColorYCoords", &P::ColorYCoords, &P::SetColorYCoords)
        .Color("ColorZCoords", &P::ColorZCoords, &P::SetColorZCoords)
        .Color("ColorMesh", &P::ColorMesh, &P::SetColorMesh)
        .Color("ColorHigh", &P::ColorHigh, &P::SetColorHigh)
        .Color("ColorMid", &P::ColorMid, &P::SetColorMid)
        .Color("ColorLow", &P::ColorLow, &P::SetColorLow)
        .Property("ColorScaleHigh", &P::ColorScaleHigh, &P::SetColorScaleHigh)
        .Property("ColorScaleLow", &P::ColorScaleLow, &P::SetColorScaleLow)
        .Property("ColorCodingMode", &P::ColorCodingMode, &P::SetColorCodingMode, TColorCodingModeNames)
        .Property("ColorScheme", &P::ColorScheme, &P::SetColorScheme, TColorSchemeNames)
        .Property("DecPlaceX", &P::DecPlaceX, &P::SetDecPlaceX)
        .Property("DecPlaceY", &P::DecPlaceY, &P::SetDecPlaceY)
        .Property("DecPlaceZ", &P::DecPlaceZ, &P::SetDecPlaceZ)
        .Property("FrameStyle", &P::FrameStyle, &P::SetFrameStyle, TFrameStyleNames)
        .Property("MeshVisible", &P::MeshVisible, &P::SetMeshVisible)
        .Property("Magnification", &P::Magnification, &P::SetMagnification)
        .Property("MouseAction", &P::MouseAction, &P::SetMouseAction, MouseActModeNames)
        .Property("MinTickX", &P::MinTickX, &P::SetMinTickX)
        .Property("MinTickY", &P::MinTickY, &P::SetMinTickY)
        .Property("MinTickZ", &P::MinTickZ, &P::SetMinTickZ)
        .Property("RangeXLow", &P::RangeXLow, &P::SetRangeXLow)
        .Property("RangeXHigh", &P::RangeXHigh, &P::SetRangeXHigh)
        .Property("RangeYLow", &P::RangeYLow, &P::SetRangeYLow)
        .Property("RangeYHigh", &P::RangeYHigh, &P::SetRangeYHigh)
        .Property("RangeZLow", &P::RangeZLow, &P::SetRangeZLow)
        .Property("RangeZHigh", &P::RangeZHigh, &P::SetRangeZHigh)
        .Property("ScaleFactX", &P::ScaleFactX, &P::SetScaleFactX)
        .Property("ScaleFactY", &P::ScaleFactY, &P::SetScaleFactY)
        .Property("ScaleFactZ", &P::ScaleFactZ, &P::SetScaleFactZ)
        .Property("ViewAngleX", &P::ViewAngleX, &P::SetViewAngleX)
        .Property("ViewAngleZ", &P::ViewAngleZ, &P::SetViewAngleZ)
        .Property("VisibleXCoords", &P::VisibleXCoords, &P::SetVisibleXCoords)
        .Property("VisibleYCoords", &P::VisibleYCoords, &P::SetVisibleYCoords)
        .Property("VisibleZCoords", &P::VisibleZCoords, &P::SetVisibleZCoords)
        .Property("Align", &P::Align, &P::SetAlign, TAlignNames).Default(alNone)
        .Property("ParentShowHint", &P::ParentShowHint, &P::SetParentShowHint).Default(true)
        .Property("PopupMenu", &P::PopupMenu, &P::SetPopupMenu)
        .Property("ShowHint", &P::ShowHint, &P::SetShowHint).Default(false)
        .Property("Visible", &P::Visible, &P::SetVisible).Default(true)
        .Event("OnClick", InheritedEvent<P>(&TControl::OnClick))
        .Event("OnDblClick", InheritedEvent<P>(&TControl::OnDblClick))
        .Event("OnMouseDown", InheritedEvent<P>(&TControl::OnMouseDown))
        .Event("OnMouseMove", InheritedEvent<P>(&TControl::OnMouseMove))
        .Event("OnMouseUp", InheritedEvent<P>(&TControl::OnMouseUp))
        .Event("OnBeforeDrawScaleLabel", &P::OnBeforeDrawScaleLabel)
        .Event("OnBeforeRenderPolygon", &P::OnBeforeRenderPolygon)
        .Event("OnDataRendered", &P::OnDataRendered)
        .Event("OnMouseAction", &P::OnMouseAction)
        .Event("OnMouseMoveOverPlot", &P::OnMouseMoveOverPlot));
    // clang-format on
    return info;
}

// ---------------------------------------------------------------------------------------
// The grid.

void TCustomPlot3D::SetCubeCorners()
{
    // Half the side is 150, so corner 6 (binary 110) lies at 150, 150, -150. The scale factors are
    // left out here; CornerPoint applies them.
    const int32_t half = BoxEdge / 2;
    for (int i = 0; i < 8; ++i)
        cubeCorners_[i] = {static_cast<double>(half * Sign(i, 2)),
                           static_cast<double>(half * Sign(i, 1)),
                           static_cast<double>(half * Sign(i, 0))};
}

// Called by the grid on a change. It refreshes what is derived from the grid but does not paint,
// so the new heights show at the next Paint. While painting is suppressed the scan is left to
// SetSuppressPaint, which saves one scan per change when a grid is filled value by value.
void TCustomPlot3D::GridMatChanged(TObject* Sender)
{
    (void)Sender;
    SetCubeCorners();
    if (suppressPaint_) return;
    Rescan();
}

// Takes the extremes over the whole grid, whose indices start at 1, and gives the three node
// caches the grid's size. DrawSurface writes one entry per node into them and the picker loops
// over their size, so they must match the grid.
void TCustomPlot3D::Rescan()
{
    const int32_t cols = gridMat_->NrCols();
    const int32_t rows = gridMat_->NrRows();
    gridMat_->MinMax(1, 1, cols, rows, gridMin_, gridMax_);
    (void)scrXMat_->Resize(cols, rows);
    (void)scrYMat_->Resize(cols, rows);
    (void)depthMat_->Resize(cols, rows);
}

void TCustomPlot3D::SetSuppressPaint(bool Value)
{
    if (Value == suppressPaint_) return;
    suppressPaint_ = Value;
    // Only the step from suppressed to not suppressed goes on to scan and paint; setting the same
    // value again does nothing.
    if (Value) return;
    // Grid changes made meanwhile were not scanned: the extremes and the node caches follow
    // the grid again before the picture does.
    Rescan();
    Paint();
}

// Sets the heights to 0 and repaints; the view, the scale factors and the ranges stay as they
// were.
void TCustomPlot3D::Clear()
{
    gridMat_->Fill(0);
    Paint();
}

// Puts the view back: centre, scale factors, angles and magnification. Ranges, colours and the
// grid are untouched. The matrix must be computed between the new angles and Paint.
void TCustomPlot3D::Reset()
{
    centX_ = Width() / 2;
    centY_ = Height() / 2;
    scaleFactX_ = scaleFactY_ = scaleFactZ_ = 1;
    viewAngleX_ = 66;
    viewAngleZ_ = 135;
    magnification_ = 1;
    CalcRotMatrix();
    Paint();
}

// Stretches the shorter grid side to the longer one and the data's span to the same count: 20
// columns, 10 rows and heights 0 to 5 give factors 1, 2 and 4. A flat grid takes 1 for z, which
// avoids a division by zero. The extremes are those of the last Rescan.
void TCustomPlot3D::AutoScale()
{
    const int32_t cols = gridMat_->NrCols();
    const int32_t rows = gridMat_->NrRows();
    const int32_t m = rows > cols ? rows : cols;
    scaleFactX_ = static_cast<double>(m) / cols;
    scaleFactY_ = static_cast<double>(m) / rows;
    scaleFactZ_ = gridMax_ == gridMin_ ? 1.0 : m / (gridMax_ - gridMin_);
    Paint();
}

// Sets the three ranges with a single repaint. An equal pair is widened on both sides, 5 and 5
// becoming 4.5 and 5.5, since the z scale and the axes divide by the difference. A pair given high
// to low is kept, and its axis then counts downwards.
void TCustomPlot3D::SetRange(double XLow, double XHigh, double YLow, double YHigh, double ZLow, double ZHigh)
{
    const double bounds[6] = {XLow, XHigh, YLow, YHigh, ZLow, ZHigh};
    for (int i = 0; i < 6; i += 2) {
        range_[i] = bounds[i];
        range_[i + 1] = bounds[i + 1];
        if (range_[i] == range_[i + 1]) {
            range_[i] = Apart(range_[i], -0.5);
            range_[i + 1] = Apart(range_[i + 1], 0.5);
        }
    }
    // The z scale is derived from the range and must be renewed before Paint uses it.
    AdjustScaling();
    Paint();
}

// Changes one bound; even indices are low bounds with their partner at the next index. The partner
// is never moved: if both would be 5, a new low bound becomes 4 and a new high bound 6.
void TCustomPlot3D::SetRangeBound(int Index, double Value)
{
    if (Loading()) {
        // The other bound may still be a constructor value: Loaded orders the pair.
        range_[Index] = Value;
        return;
    }
    const bool low = Index % 2 == 0;
    const double other = range_[low ? Index + 1 : Index - 1];
    if (Value == other) Value = Apart(other, low ? -1.0 : 1.0);
    range_[Index] = Value;
    AdjustScaling();
    Paint();
}

void TCustomPlot3D::SetColorScaleLow(double Value)
{
    if (Loading()) {
        colorScaleLow_ = Value;
        return;
    }
    // Ignores a bound that is not below the other, and the negated test turns away NaN as well.
    // CalcColorCoding divides by the difference and so relies on this. To go from 0..1 to 5..6 the
    // high bound has to be set first, because 5 is refused as long as the high bound is 1.
    if (!(Value < colorScaleHigh_)) return;
    colorScaleLow_ = Value;
    Paint();
}

void TCustomPlot3D::SetColorScaleHigh(double Value)
{
    if (Loading()) {
        colorScaleHigh_ = Value;
        return;
    }
    // The mirror of SetColorScaleLow: when both bounds move down, the low one has to be set first.
    if (!(Value > colorScaleLow_)) return;
    colorScaleHigh_ = Value;
    Paint();
}

void TCustomPlot3D::Loaded()
{
    TGraphicControl::Loaded();
    // Equal bounds are separated by moving the high one, so 5 and 5 becomes 5 and 6; a reversed
    // pair stays, as in SetRange.
    for (int i = 0; i < 6; i += 2)
        if (range_[i] == range_[i + 1]) range_[i + 1] = Apart(range_[i + 1], 1.0);
    // The colour scale has to rise, so a reversed pair is swapped, 7 and 3 becoming 3 and 7. Equal
    // values pass the swap unchanged and are parted by the next line, 4 and 4 becoming 4 and 5.
    if (colorScaleLow_ > colorScaleHigh_) std::swap(colorScaleLow_, colorScaleHigh_);
    if (!(colorScaleLow_ < colorScaleHigh_)) colorScaleHigh_ = Apart(colorScaleLow_, 1.0);
    AdjustScaling();
    Paint();
}

// ---------------------------------------------------------------------------------------
// View and looks.

void TCustomPlot3D::SetViewAngleX(double Value)
{
    if (Value == viewAngleX_) return;
    // The angle is stored wrapped into 0..360, because DrawSurface chooses its drawing order by
    // comparing the angles with 90, 180 and 270. The matrix must follow before Paint, or that
    // order and the projection would disagree.
    viewAngleX_ = WrapAngle(Value);
    CalcRotMatrix();
    Paint();
}

void TCustomPlot3D::SetViewAngleZ(double Value)
{
    if (Value == viewAngleZ_) return;
    viewAngleZ_ = WrapAngle(Value);
    CalcRotMatrix();
    Paint();
}

// Sets both angles with one matrix and one repaint, where the two single setters would each paint,
// the first time with one angle still old.
void TCustomPlot3D::SetViewAngles(double AngleX, double AngleZ)
{
    if (AngleX == viewAngleX_ && AngleZ == viewAngleZ_) return;
    viewAngleX_ = WrapAngle(AngleX);
    viewAngleZ_ = WrapAngle(AngleZ);
    CalcRotMatrix();
    Paint();
}

void TCustomPlot3D::SetMagnification(double Value)
{
    // Limits the factor to 0.001..3, the same limits ZoomStep keeps, so the mouse and the property
    // reach the same range.
    StoreAndPaint(magnification_, std::clamp(Value, 0.001, 3.0));
}

void TCustomPlot3D::SetCentX(int32_t Value)
{
    if (Value == centX_) return;
    // At a width of 650 the centre may lie between -650 and 1300, so the plot can be pushed
    // outside the control by up to one width.
    StoreAndPaint(centX_, CentreLimit(Value, Width()));
}

void TCustomPlot3D::SetCentY(int32_t Value)
{
    if (Value == centY_) return;
    StoreAndPaint(centY_, CentreLimit(Value, Height()));
}

void TCustomPlot3D::SetScaleFactX(double Value)
{
    StoreAndPaint(scaleFactX_, Value);
}

void TCustomPlot3D::SetScaleFactY(double Value)
{
    StoreAndPaint(scaleFactY_, Value);
}

void TCustomPlot3D::SetScaleFactZ(double Value)
{
    StoreAndPaint(scaleFactZ_, Value);
}

void TCustomPlot3D::SetColorCodingMode(TColorCodingMode Value)
{
    ChangeAndPaint(colorCodingMode_, Value);
}

void TCustomPlot3D::SetColorCodeAvg(bool Value)
{
    ChangeAndPaint(colorCodeAvg_, Value);
}

void TCustomPlot3D::SetColorHigh(TColor Value)
{
    StoreAndPaint(colorHigh_, Value);
}

void TCustomPlot3D::SetColorMid(TColor Value)
{
    StoreAndPaint(colorMid_, Value);
}

void TCustomPlot3D::SetColorLow(TColor Value)
{
    StoreAndPaint(colorLow_, Value);
}

void TCustomPlot3D::SetColorMesh(TColor Value)
{
    StoreAndPaint(colorMesh_, Value);
}

void TCustomPlot3D::SetMeshVisible(bool Value)
{
    ChangeAndPaint(meshVisible_, Value);
}

void TCustomPlot3D::SetColorBakGnd(TColor Value)
{
    StoreAndPaint(colorBakGnd_, Value);
}

void TCustomPlot3D::SetColorFrame(TColor Value)
{
    StoreAndPaint(colorFrame_, Value);
}

void TCustomPlot3D::SetColorScheme(TColorScheme Value)
{
    // A value past the last enumerator, as a cast can produce, is ignored.
    if (Value > csSystem) return;
    if (StoreColorScheme(WidgetSet(), Value, colorScheme_, colorShadow_, colorHighlight_)) Paint();
}

void TCustomPlot3D::SetFrameStyle(TFrameStyle Value)
{
    if (Value > fsEngraved) return;
    ChangeAndPaint(frameStyle_, Value);
}

void TCustomPlot3D::SetBoundBoxStyle(TBoundingBox Value)
{
    if (Value > bbFaces) return;
    ChangeAndPaint(boundBoxStyle_, Value);
}

void TCustomPlot3D::SetColorCubeFrame(TColor Value)
{
    StoreAndPaint(colorCubeFrame_, Value);
}

void TCustomPlot3D::SetColorCubeHidLin(TColor Value)
{
    StoreAndPaint(colorCubeHidLin_, Value);
}

void TCustomPlot3D::SetColorCubeFaceLow(TColor Value)
{
    StoreAndPaint(colorCubeFaceLow_, Value);
}

void TCustomPlot3D::SetColorCubeFaceHigh(TColor Value)
{
    StoreAndPaint(colorCubeFaceHigh_, Value);
}

void TCustomPlot3D::SetDecPlace(TP3ScaleKind Kind, int32_t Value)
{
    StoreAndPaint(decPlace_[Kind], std::clamp(Value, -2, 12));
}

void TCustomPlot3D::SetMinTick(TP3ScaleKind Kind, int32_t Value)
{
    if (Value == minTick_[Kind]) return;
    StoreAndPaint(minTick_[Kind], std::clamp(Value, 2, 20));
}

// ---------------------------------------------------------------------------------------
// Geometry and colour.

void TCustomPlot3D::CalcRotMatrix()
{
    // Rotates about the z axis first and then tilts about the x axis. Rows 0 and 1 give screen x
    // and y, with y growing downwards; row 2 gives the depth, which is larger for points nearer to
    // the viewer.
    constexpr long double pi = std::numbers::pi_v<long double>;
    constexpr double perDegree = 1.0 / 180;
    const long double x = viewAngleX_ * pi * perDegree;
    const long double z = viewAngleZ_ * pi * perDegree;
    const long double sx = std::sin(x), cx = std::cos(x), sz = std::sin(z), cz = std::cos(z);
    const long double m[3][3] = {{cz, -sz, 0}, {sz * cx, cx * cz, -sx}, {sz * sx, sx * cz, cx}};
    // The cosine of 90 degrees comes out as a tiny number instead of 0. Clearing such entries
    // makes views along an axis exact, so that corners at equal depth compare as equal.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            rotMat_[i][j] = std::fabs(m[i][j]) < 1e-6L ? 0.0 : static_cast<double>(m[i][j]);
}

void TCustomPlot3D::AdjustScaling()
{
    const double bz = BoxEdge;
    // Maps the z range onto the cube's height through scale x value + offset. A range of 0..10
    // gives 30 and -150, so 0 lands on -150 and 10 on 150. Needs the bounds to differ.
    zScale_ = bz / (range_[5] - range_[4]);
    zOffset_ = -bz / 2 - zScale_ * range_[4];
}

// Heights outside the colour scale take the colour of the nearer end. The rest are blended channel
// by channel by their fraction of the scale, which needs the low bound to be below the high one.
TColor TCustomPlot3D::CalcColorCoding(double Value) const
{
    Value = std::clamp(Value, colorScaleLow_, colorScaleHigh_);
    const double f = (Value - colorScaleLow_) / (colorScaleHigh_ - colorScaleLow_);
    double t = f;
    TColor from = colorLow_, to = colorHigh_;
    // With three colours each half of the scale is a blend of its own: a fraction of 0.75 lies
    // halfway from the middle to the high colour, 0.25 halfway from low to middle, and 0.5 is
    // exactly the middle colour.
    if (colorCodingMode_ == ccmThreeColors) {
        if (f >= 0.5) {
            t = 2 * (f - 0.5);
            from = colorMid_;
        } else {
            t = 2 * f;
            to = colorMid_;
        }
    }
    int32_t rgb[3];
    for (int i = 0; i < 3; ++i) {
        const int32_t a = Channel(from, i);
        rgb[i] = static_cast<int32_t>(Round(t * (Channel(to, i) - a) + a));
    }
    return PackRGB(rgb[0], rgb[1], rgb[2]);
}

// Blends the two face colours by S in 0..200, which DrawCubeFaces supplies: channels 100 and 200
// with S = 100 give 150.
TColor TCustomPlot3D::FaceShade(int32_t S) const
{
    int32_t rgb[3];
    for (int i = 0; i < 3; ++i) {
        const int32_t low = Channel(colorCubeFaceLow_, i);
        rgb[i] = low + (Channel(colorCubeFaceHigh_, i) - low) * S / 200;
    }
    return PackRGB(rgb[0], rgb[1], rgb[2]);
}

// Finds the corner with the smallest depth; on a tie the lowest number stays, as the test is
// strict. At angles 66 and 135 the depth is about 0.65x - 0.65y + 0.41z, which is least at low x,
// high y, low z: corner 2.
int TCustomPlot3D::FarCorner() const
{
    int far = 0;
    double best = 2147483647.0;
    for (int k = 0; k < 8; ++k) {
        const double d = rotMat_[2][0] * Sign(k, 2) + rotMat_[2][1] * Sign(k, 1) + rotMat_[2][2] * Sign(k, 0);
        if (d < best) {
            best = d;
            far = k;
        }
    }
    return far;
}

// A parallel projection: the point is rotated, magnified and moved to the centre, and its depth
// does not change its size. Callers apply the scale factors first.
TPoint TCustomPlot3D::Project(double X, double Y, double Z) const
{
    const long double px = (static_cast<long double>(rotMat_[0][0]) * X + static_cast<long double>(rotMat_[0][1]) * Y +
                            static_cast<long double>(rotMat_[0][2]) * Z) *
                               magnification_ +
                           centX_;
    const long double py = (static_cast<long double>(rotMat_[1][0]) * X + static_cast<long double>(rotMat_[1][1]) * Y +
                            static_cast<long double>(rotMat_[1][2]) * Z) *
                               magnification_ +
                           centY_;
    // A nearly flat grid after AutoScale stretches z without bound: keep the pixels drawable.
    return {ClampPixel(Round(px)), ClampPixel(Round(py))};
}

TPoint TCustomPlot3D::CornerPoint(int Corner) const
{
    // Uses the same scale factors as the nodes in DrawSurface, which keeps the box around the
    // surface.
    const TCorner& c = cubeCorners_[Corner];
    return Project(scaleFactX_ * c.X, scaleFactY_ * c.Y, scaleFactZ_ * c.Z);
}

int32_t TCustomPlot3D::AxisDecimals(int32_t DecPlace, double Low, double High)
{
    return AutoScaleDecimals(DecPlace, Low, High);
}

// ---------------------------------------------------------------------------------------
// Drawing.

void TCustomPlot3D::InitGraf(TCanvas& Canvas)
{
    // Sized on each rendering, so the picture follows the control's size. Render reads this size
    // for the frame afterwards, also when Canvas is a metafile and not the picture's own.
    picture_->SetSize(PictureSide(Width()), PictureSide(Height()));
    Canvas.Pen().SetStyle(psSolid);
    Canvas.Pen().SetMode(pmCopy);
    Canvas.Pen().SetColor(colorBakGnd_);
    Canvas.Brush().SetStyle(bsSolid);
    Canvas.Brush().SetColor(colorBakGnd_);
    Canvas.Rectangle(0, 0, picture_->Width(), picture_->Height());
    if (!ComponentState().Contains(csDesigning)) return;
    const int32_t r = Channel(colorBakGnd_, 0), g = Channel(colorBakGnd_, 1), b = Channel(colorBakGnd_, 2);
    // White text on dark grounds, black on light ones, by the sum of the squared channels: a grey
    // of 128 gives 49152 and white text, a grey of 130 gives 50700 and black.
    Canvas.Font().SetColor(r * r + g * g + b * b <= 50000 ? clWhite : clBlack);
    Canvas.TextOut(10, 10, "Plot3D");
}

void TCustomPlot3D::ConstructDataBmp(TCanvas& Target)
{
    // One canvas variable for the whole call: a polygon handler may replace it.
    TCanvas* canvas = &Target;
    const int far = FarCorner();
    // Opposite corners differ in all three bits, so their numbers add up to 7: far corner 2 has
    // near corner 5.
    const int near = 7 - far;
    const bool cube = boundBoxStyle_ != bbNone;
    if (cube) {
        // The near corner's three faces cover the cube's whole outline, so they serve as the
        // ground for everything that follows. The three edges from the far corner go on top of
        // them, and the surface then hides whatever part of those edges lies behind it.
        DrawCubeFaces(*canvas, near);
        canvas->Pen().SetColor(colorCubeHidLin_);
        const TPoint f = CornerPoint(far);
        for (int n : CornerNeighbours[far]) {
            const TPoint p = CornerPoint(n);
            canvas->MoveTo(f.X, f.Y);
            canvas->LineTo(p.X, p.Y);
        }
    }
    DrawSurface(canvas);
    // The surface may have covered the three edges at the near corner that DrawCubeFaces outlined,
    // so they are drawn again in front of it.
    if (cube) {
        canvas->Pen().SetColor(colorCubeFrame_);
        const TPoint q = CornerPoint(near);
        for (int n : CornerNeighbours[near]) {
            const TPoint p = CornerPoint(n);
            canvas->MoveTo(q.X, q.Y);
            canvas->LineTo(p.X, p.Y);
        }
    }
    DrawAxes(canvas, near);
    if (OnDataRendered) OnDataRendered(this, canvas);
}

void TCustomPlot3D::DrawCubeFaces(TCanvas& Canvas, int Near)
{
    Canvas.Pen().SetColor(colorCubeFrame_);
    for (int face : CornerFaces[Near]) {
        TPoint points[4];
        double d = 0;
        for (int i = 0; i < 4; ++i) {
            const int k = FaceCorners[face][i];
            points[i] = CornerPoint(k);
            // Over the four corners the two directions within the face cancel, leaving four times
            // the depth component of its normal, 0 to 4 for a near face. At a tilt of 66 degrees
            // the top face has 4 x 0.407, about 1.63, and so shade 81 of 200.
            d += rotMat_[2][0] * Sign(k, 2) + rotMat_[2][1] * Sign(k, 1) + rotMat_[2][2] * Sign(k, 0);
        }
        Canvas.Brush().SetColor(FaceShade(static_cast<int32_t>(Round(50 * d))));
        Canvas.Brush().SetStyle(boundBoxStyle_ == bbFrame ? bsClear : bsSolid);
        Canvas.Polygon(points);
    }
    // DrawSurface sets only the brush colour, so it is handed a solid brush even after the
    // outline-only style.
    Canvas.Brush().SetStyle(bsSolid);
}

// Draws the cells from back to front, so that nearer ones cover farther ones without a depth test
// per pixel. On the way it records each node's screen position and depth for WMMouseMoveOverPlot.
// Canvas is a reference to the pointer because a handler may exchange it.
void TCustomPlot3D::DrawSurface(TCanvas*& Canvas)
{
    Canvas->Brush().SetColor(colorHigh_);
    Canvas->Pen().SetColor(colorMesh_);
    const int32_t cols = gridMat_->NrCols();
    const int32_t rows = gridMat_->NrRows();
    const double x = viewAngleX_, z = viewAngleZ_;
    // Depth grows with the row where sin x times cos z is positive, and with the column where sin
    // x times sin z is; the drawing runs in the growing direction. At 66 and 135 the rows go from
    // high to low and the columns from low to high.
    const bool rowsForward = (x > 180) != (z < 90 || z > 270);
    const bool colsForward = (x > 180) == (z > 180);
    // Spacing and middle put the grid exactly between the cube's walls: 4 columns have a spacing
    // of 100 and the middle 2.5, so column 1 lies at -150 and column 4 at 150. A single column or
    // row has no spacing and takes 1.
    const double gx = cols > 1 ? 300.0 / (cols - 1) : 1, gy = rows > 1 ? 300.0 / (rows - 1) : 1;
    const double halfC = cols / 2.0 + 0.5, halfR = rows / 2.0 + 0.5;
    const auto& r3 = rotMat_[2];

    struct TNode {
        TPoint P;
        int32_t Depth = 0;
    };
    auto node = [&](int32_t c, int32_t r) {
        const double w = c - halfC, u = r - halfR;
        const double iz = CalcIntZ(gridMat_->GetVal(c, r));
        const TPoint p = Project(scaleFactX_ * gx * w, scaleFactY_ * gy * u, scaleFactZ_ * iz);
        const long double depth =
            (static_cast<long double>(r3[0]) * scaleFactX_ * w + static_cast<long double>(r3[1]) * scaleFactY_ * u +
             static_cast<long double>(r3[2]) * scaleFactZ_ * iz) *
            0.01L;
        // Extreme scale factors can push the depth past 32 bits, so it is held at the limits
        // instead of wrapping round.
        return TNode{p, SaturateToInt32(static_cast<long double>(Round(depth)))};
    };
    // Every node is recorded, the last column and row too, so that the picker never meets
    // an entry the renderer did not write.
    auto record = [&](int32_t c, int32_t r, const TNode& n) {
        scrXMat_->SetVal(c, r, n.P.X);
        scrYMat_->SetVal(c, r, n.P.Y);
        depthMat_->SetVal(c, r, n.Depth);
    };

    // A single column or row has no cells to draw, but the picker still finds its nodes.
    if (cols < 2 || rows < 2) {
        for (int32_t c = 1; c <= cols; ++c)
            for (int32_t r = 1; r <= rows; ++r)
                record(c, r, node(c, r));
        return;
    }

    // The nodes of the two rows a row of cells spans, each projected once per row.
    std::vector<TNode> low(static_cast<size_t>(cols) + 1), high(static_cast<size_t>(cols) + 1);
    for (int32_t i = 1; i <= rows - 1; ++i) {
        // The index names the cell's lower row, so it ends at rows - 1: with 4 rows the order is
        // 1, 2, 3 or 3, 2, 1.
        const int32_t r = rowsForward ? i : rows - i;
        for (int32_t c = 1; c <= cols; ++c) {
            low[c] = node(c, r);
            high[c] = node(c, r + 1);
        }
        for (int32_t j = 1; j <= cols - 1; ++j) {
            const int32_t c = colsForward ? j : cols - j;
            // A cell records its own first node, and cells at the last column or row add the nodes
            // beyond them. In a 3 x 3 grid cell 2, 2 records four nodes. This comes before the
            // handler, so cells it draws itself can still be picked.
            record(c, r, low[c]);
            if (c + 1 == cols) record(c + 1, r, low[c + 1]);
            if (r + 1 == rows) record(c, r + 1, high[c]);
            if (c + 1 == cols && r + 1 == rows) record(c + 1, r + 1, high[c + 1]);
            const double v[4] = {gridMat_->GetVal(c, r),
                                 gridMat_->GetVal(c + 1, r),
                                 gridMat_->GetVal(c + 1, r + 1),
                                 gridMat_->GetVal(c, r + 1)};
            // One colour fills the whole cell, from the mean or the highest of its corners: 1, 2,
            // 3 and 6 give 3 or 6.
            double cell = v[0];
            if (colorCodeAvg_) {
                cell = (v[0] + v[1] + v[2] + v[3]) / 4;
            } else {
                for (int k = 1; k < 4; ++k)
                    if (v[k] > cell) cell = v[k];
            }
            TColor color = CalcColorCoding(cell);
            const TQuad quad = {low[c].P, low[c + 1].P, high[c + 1].P, high[c].P};
            bool handled = false;
            // A handler that sets handled has taken over this cell, and the built-in polygon is
            // left out.
            if (OnBeforeRenderPolygon) OnBeforeRenderPolygon(this, Canvas, handled, c, r, quad, color);
            if (handled) continue;
            Canvas->Brush().SetColor(color);
            // Without a mesh the outline takes the fill colour and so disappears into the cell.
            if (!meshVisible_) Canvas->Pen().SetColor(color);
            Canvas->Polygon(quad);
        }
    }
}

void TCustomPlot3D::DrawAxes(TCanvas*& Canvas, int Near)
{
    if (axisVisible_[p3skX]) {
        // Flipping z at the near corner gives an edge that touches neither the near nor the far
        // corner, so it lies on the cube's outline, where the surface does not cover it. Near
        // corner 5 gives corners 4 and 0.
        int a = Near ^ 1, b = a ^ 4;
        // The axis has to start at its low end, because DrawAxis places the first bound at the
        // first point.
        if (cubeCorners_[a].X > cubeCorners_[b].X) std::swap(a, b);
        const TPoint pa = CornerPoint(a), pb = CornerPoint(b);
        DrawAxis(Canvas, p3skX, pa.X, pa.Y, pb.X, pb.Y, range_[0], range_[1]);
    }
    if (axisVisible_[p3skY]) {
        int a = Near ^ 1, b = a ^ 2;
        if (cubeCorners_[a].Y > cubeCorners_[b].Y) std::swap(a, b);
        const TPoint pa = CornerPoint(a), pb = CornerPoint(b);
        DrawAxis(Canvas, p3skY, pa.X, pa.Y, pb.X, pb.Y, range_[2], range_[3]);
    }
    if (axisVisible_[p3skZ]) {
        // The z axis stands at the corner farthest to the right on screen. Screen x does not
        // depend on z, so the two ends of an upright edge tie, and the strict comparison keeps the
        // even number, the low end. The axis thus starts at the low bound without a swap.
        int a = 0;
        double best = -2147483647.0;
        for (int k = 0; k < 8; ++k) {
            const double x = rotMat_[0][0] * Sign(k, 2) + rotMat_[0][1] * Sign(k, 1) + rotMat_[0][2] * Sign(k, 0);
            if (x > best) {
                best = x;
                a = k;
            }
        }
        const TPoint pa = CornerPoint(a), pb = CornerPoint(a ^ 1);
        DrawAxis(Canvas, p3skZ, pa.X, pa.Y, pb.X, pb.Y, range_[4], range_[5]);
    }
}

// Draws ticks and labels along the line between two screen points, at which Low and High lie. The
// axis line itself is not drawn here. Low must differ from High, as positions are fractions of
// their difference.
void TCustomPlot3D::DrawAxis(TCanvas*& Canvas, TP3ScaleKind Kind, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2,
                             double Low, double High)
{
    Canvas->Font().SetSize(8);
    Canvas->Pen().SetColor(axisColor_[Kind]);
    Canvas->Font().SetColor(axisColor_[Kind]);
    const int32_t d = AxisDecimals(decPlace_[Kind], Low, High);
    Canvas->Brush().SetStyle(bsClear);
    double first = 0, step = 0;
    uint16_t nsub = 0;
    CalcScalePars(minTick_[Kind], Low, High, first, step, nsub);
    const double dir = High > Low ? 1 : -1;
    const int32_t h = Canvas->TextHeight("0");
    const double vx = viewAngleX_;
    const double vz = viewAngleZ_;
    const long double vzRad = vz * std::numbers::pi_v<long double> / 180;
    const double sinVz = static_cast<double>(std::sin(vzRad));
    const double cosVz = static_cast<double>(std::cos(vzRad));
    const int32_t sg = vx <= 180 ? 1 : -1;
    const bool tickDown = vx <= 90 || (vx > 180 && vx <= 270);
    for (int32_t k = 0;; ++k) {
        // Computed from the tick number instead of adding up steps, so rounding errors do not
        // build up along the axis. With a range of 0..10 between pixels 100 and 300, tick value 5
        // lands on 200.
        const double t = k * step + first;
        const double f = (t - Low) / (High - Low);
        const int32_t x = ClampPixel(Round(f * (X2 - X1)) + X1);
        const int32_t y = ClampPixel(Round(f * (Y2 - Y1)) + Y1);
        Canvas->MoveTo(x, y);
        int32_t ex = x, ey = y, dy = 0;
        // Ticks on the z axis point right with the label centred on their height. On the other
        // axes they point down, or up where the view calls for it, and the label is then lifted by
        // its own height to end at the tick.
        if (Kind == p3skZ) {
            ex = x + 8;
            dy = (-h) / 2;
        } else if (tickDown) {
            ey = y + 8;
        } else {
            ey = y - 8;
            dy = -h;
        }
        Canvas->LineTo(ex, ey);
        std::string text;
        // A tick meant to be 0 can come out as a tiny remainder. Below 1e-14 of the range it is
        // written as zero, so no stray digits or minus sign appear.
        if (std::fabs(t / (High - Low)) >= 1e-14)
            text = strff(t, 1, d);
        else if (std::fabs(High - Low) > 100000)
            text = d == 0 ? "0" : "0.0";
        else
            text = strff(0, 1, d);
        if (text.size() > 14) text.resize(14);
        if (OnBeforeDrawScaleLabel) OnBeforeDrawScaleLabel(this, Canvas, Kind, text, x, y);
        // Measured after the handler, so that the position fits whatever text is then drawn.
        const int32_t hw = Canvas->TextWidth(text) / 2;
        int32_t tx = ex + 3;
        if (Kind == p3skX) {
            // Slides the label sideways with the turn of the axis, from centred under the tick to
            // starting or ending at it. At angles 66 and 135 a half width of 20 gives an offset of
            // 14, so the text starts 6 pixels left of the tick.
            const int32_t off = sg * static_cast<int32_t>(Round(sinVz * hw));
            tx = vz > 90 && vz <= 270 ? ex - hw + off : ex - hw - off;
        } else if (Kind == p3skY) {
            const int32_t off = sg * static_cast<int32_t>(Round(cosVz * hw));
            tx = vz <= 180 ? ex - hw + off : ex - hw - off;
        }
        Canvas->TextOut(tx, ey + dy, text);
        // Equal or infinite bounds give no step: the first tick is the only one.
        if (step == 0 || !std::isfinite(step)) break;
        const double next = (k + 1) * step + first;
        // Multiplying by dir lets one test serve rising and falling axes. The thousandth of a step
        // keeps a last tick that rounding put just past High: with range 0..10 and step 2, tick 10
        // is drawn and 12 ends the loop. The negated form also stops on NaN.
        if (!((next - High) * dir <= 0.001 * step * dir)) break;
    }
}

// The shared path of screen and exports. InitGraf comes first because it sizes the picture whose
// dimensions the frame uses, and the frame comes last to lie over whatever reaches the border.
// Without Surface only background and frame are drawn.
void TCustomPlot3D::Render(TCanvas& Canvas, bool Surface)
{
    InitGraf(Canvas);
    if (Surface) ConstructDataBmp(Canvas);
    ConstructFrame(
        Canvas, picture_->Width(), picture_->Height(), frameStyle_, colorFrame_, colorShadow_, colorHighlight_);
}

void TCustomPlot3D::Paint()
{
    if (suppressPaint_ || !Visible() || Loading()) return;
    // Drawn off screen and then copied in one go, so that half-finished stages do not show. At
    // design time the surface is left out and InitGraf writes a label instead.
    Render(picture_->Canvas(), !ComponentState().Contains(csDesigning));
    Canvas().Draw(0, 0, *picture_);
}

// ---------------------------------------------------------------------------------------
// Export.

std::string TCustomPlot3D::ExportFileName(const std::string& FileName, std::string_view Ext)
{
    return chartexport::ExportFileName(FileName, Ext);
}

void TCustomPlot3D::CopyToClipboard()
{
    // Rendered afresh, because Paint may have been skipped while suppressed or hidden, or may have
    // left out the surface at design time.
    Render(picture_->Canvas(), true);
    WidgetSet().Clipboard().Assign(*picture_);
}

void TCustomPlot3D::CopyToBMP(const std::string& FileName)
{
    Render(picture_->Canvas(), true);
    picture_->SaveToFile(ExportFileName(FileName, ".bmp"));
}

bool TCustomPlot3D::CopyToWMF(const std::string& FileName)
{
    std::unique_ptr<TMetafileCanvas> metafile = WidgetSet().NewMetafileCanvas(Width(), Height());
    // A widget set that supplies no metafile canvas gives null; the result is then false and no
    // file is written.
    if (!metafile) return false;
    Render(*metafile, true);
    chartexport::WriteFileBytes(ExportFileName(FileName, ".wmf"), metafile->EndRecording());
    return true;
}

bool TCustomPlot3D::CopyToClipboardWMF()
{
    std::unique_ptr<TMetafileCanvas> metafile = WidgetSet().NewMetafileCanvas(Width(), Height());
    if (!metafile) return false;
    Render(*metafile, true);
    // EndRecording delivers the finished metafile, so it has to follow the whole rendering.
    WidgetSet().Clipboard().SetMetafile(metafile->EndRecording());
    return true;
}

// ---------------------------------------------------------------------------------------
// Mouse.

void TCustomPlot3D::MouseActionMove(int32_t& CenterX, int32_t& CenterY, double& RotXAngle, double& RotZAngle,
                                    double& Magnif, TShiftState Shift)
{
    // The handler sees the new view before it is drawn and may change it, as MouseMove passes its
    // own fields by reference.
    if (OnMouseAction) OnMouseAction(this, CenterX, CenterY, RotXAngle, RotZAngle, Magnif, Shift);
    // The draw order assumes angles in 0..360, whatever a handler returned.
    RotXAngle = WrapAngle(RotXAngle);
    RotZAngle = WrapAngle(RotZAngle);
}

// A drag over the full height changes the factor by half its range, upwards enlarging: 250 pixels
// at a height of 500 add about 0.75. The change is cut so that the result stays within 0.001..3.
// Height must not be 0, which MouseMove checks beforehand.
void TCustomPlot3D::ZoomStep(int32_t Y)
{
    double dm = (3 - 0.001) * (lastMouseY_ - Y) / Height() / 2;
    if (dragMagnification_ + dm > 3) dm = 3 - dragMagnification_;
    if (dragMagnification_ + dm < 0.001) dm = 0.001 - dragMagnification_;
    magnification_ = dragMagnification_ + dm;
}

void TCustomPlot3D::MouseMove(TShiftState Shift, int32_t X, int32_t Y)
{
    TGraphicControl::MouseMove(Shift, X, Y);
    const bool left = Shift.Contains(ssLeft), right = Shift.Contains(ssRight);
    // While no button is held, the position and the view are noted as the start of a possible
    // drag. During a drag the view is computed from this start and not from the previous move, so
    // rounding does not add up and returning the pointer restores the view.
    if (!left && !right) {
        lastMouseX_ = X;
        lastMouseY_ = Y;
        dragCentX_ = centX_;
        dragCentY_ = centY_;
        dragMagnification_ = magnification_;
        dragAngleX_ = viewAngleX_;
        dragAngleZ_ = viewAngleZ_;
    }
    const int32_t w = Width(), h = Height();
    // A control of no size has no step to measure.
    if (w <= 0 || h <= 0) return;
    // Moves outside the control are ignored, so a drag past the border holds the last view until
    // the pointer comes back.
    if (X < 0 || X > w || Y < 0 || Y > h) return;
    const int32_t dx = (lastMouseX_ - X) * 360, dy = (lastMouseY_ - Y) * 360;
    // The modes write the fields directly and not through the setters, which would paint before
    // the handler had its say. The matrix is renewed after the handler, so it includes the
    // handler's angles.
    auto finish = [&](bool rotated) {
        MouseActionMove(centX_, centY_, viewAngleX_, viewAngleZ_, magnification_, Shift);
        if (rotated) CalcRotMatrix();
        Paint();
    };
    auto zoom = [&] {
        ZoomStep(Y);
        finish(false);
    };
    switch (mouseAction_) {
    case maRotate:
    case maRotAndZoom:
        if (left) {
            // The full width stands for one turn: 65 pixels to the left at a width of 650 add 36
            // degrees, so 135 becomes 171.
            viewAngleZ_ = WrapOnce(static_cast<double>(dx) / w + dragAngleZ_);
            viewAngleX_ = WrapOnce(static_cast<double>(dy) / h + dragAngleX_);
            finish(true);
        }
        // The right button zooms in this mode only; with both buttons held, the rotation is
        // finished and painted first.
        if (mouseAction_ == maRotAndZoom && right) zoom();
        break;
    case maRotXOnly:
        if (left) {
            viewAngleX_ = WrapOnce(static_cast<double>(-dy) / h + dragAngleX_);
            finish(true);
        }
        break;
    case maRotZOnly:
        if (left) {
            viewAngleZ_ = WrapOnce(static_cast<double>(dx) / w + dragAngleZ_);
            finish(true);
        }
        break;
    case maZoom:
        if (left) zoom();
        break;
    case maPan:
        if (left) {
            // The centre follows the pointer pixel for pixel from where it stood at the start of
            // the drag.
            centX_ = dragCentX_ + (X - lastMouseX_);
            centY_ = dragCentY_ + (Y - lastMouseY_);
            finish(false);
        }
        break;
    default:
        break;
    }
}

void TCustomPlot3D::WMMouseMove(TWMMouseMove& Message)
{
    TGraphicControl::WMMouseMove(Message);
    // Runs after the inherited handling, so the search uses the node positions of any repaint made
    // there.
    WMMouseMoveOverPlot(KeysToShiftState(Message.Keys), Message.XPos, Message.YPos);
}

// Looks through all recorded nodes for those near the pointer and takes the one nearest to the
// viewer, not the one closest to the pointer, so a node hidden behind another is not reported. On
// equal depth the first found stays.
void TCustomPlot3D::WMMouseMoveOverPlot(TShiftState Shift, int32_t X, int32_t Y)
{
    bool found = false;
    int32_t bestCol = 0, bestRow = 0;
    int32_t bestDepth = -2147483647;
    // Compared with squared distances: at magnification 1 the radius is the root of 300, about 17
    // pixels, and at 3 it is 30.
    const int64_t limit = Round(300.0L * magnification_);
    for (int32_t i = 1; i <= scrXMat_->NrCols(); ++i) {
        for (int32_t j = 1; j <= scrXMat_->NrRows(); ++j) {
            // Widened to 64 bits before subtracting, so that neither the differences nor their
            // squares overflow.
            const int64_t ddx = int64_t{X} - scrXMat_->GetVal(i, j);
            const int64_t ddy = int64_t{Y} - scrYMat_->GetVal(i, j);
            const int32_t depth = depthMat_->GetVal(i, j);
            if (ddx * ddx + ddy * ddy < limit && depth > bestDepth) {
                bestCol = i;
                bestRow = j;
                bestDepth = depth;
                found = true;
            }
        }
    }
    // Reported on a miss too, with column and row 0, which is no valid node since indices start at
    // 1.
    MouseMoveOverPlot(found, Shift, bestCol, bestRow);
}

void TCustomPlot3D::MouseMoveOverPlot(bool OverPlot, TShiftState Shift, int32_t MouseCellX, int32_t MouseCellY)
{
    if (OnMouseMoveOverPlot) OnMouseMoveOverPlot(this, OverPlot, Shift, MouseCellX, MouseCellY);
}

}  // namespace orv
