// The 3D point display's two stages: MakeVisible turns the items into integer render
// entries once; every repaint projects those through the integer rotation and draws them.
#include "orvikon/charts/rot3d.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "orvikon/charts/markpaint.h"
#include "orvikon/foundation/framepaint.h"
#include "orvikon/framework/graphics.h"
#include "orvikon/framework/screen.h"
#include "orvikon/rtl/system.h"

namespace orv {

namespace {

// Cube tables by corner number (bit 2: high x, bit 1: high y, bit 0: high z).
constexpr int FaceCorners[6][4] = {{1, 5, 7, 3}, {2, 3, 7, 6}, {2, 6, 4, 0}, {0, 4, 5, 1}, {4, 5, 7, 6}, {0, 1, 3, 2}};
// Row c lists the faces that meet at corner c: corner 0 is low on each axis, so it has faces 5, 3
// and 2, the low x, y and z ones. The numbers index FaceCorners, so both tables must change
// together.
constexpr int CornerFaces[8][3] = {
    {5, 3, 2}, {0, 3, 5}, {1, 2, 5}, {0, 1, 5}, {3, 4, 2}, {0, 3, 4}, {1, 2, 4}, {0, 4, 1}};
// Neighbours differ in exactly one bit, so each row gives the far ends of the three edges that
// leave a corner.
constexpr int CornerNeighbours[8][3] = {
    {1, 2, 4}, {0, 3, 5}, {0, 3, 6}, {1, 2, 7}, {0, 5, 6}, {1, 4, 7}, {2, 4, 7}, {3, 5, 6}};

// Turns a corner bit into a direction: corner 5 is binary 101, so bits 2, 1 and 0 give +1, -1 and
// +1.
int Sign(int Corner, int Bit)
{
    return (Corner >> Bit) & 1 ? 1 : -1;
}

int32_t Channel(TColor C, int Index)
{
    return static_cast<int32_t>((static_cast<uint32_t>(C) >> (8 * Index)) & 255);
}

// Clamps before narrowing, so an out-of-range value stops at the nearest int32 limit and keeps its
// sign.
int32_t ToInt32(int64_t V)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(V, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The projection in 64 bits, so that large render coordinates saturate instead of wrapping.
struct TProjector {
    // Only the first two matrix rows are needed for a screen point; the third gives depth and is
    // read by NearCorner and the face shading.
    int64_t M[2][3];
    // D must not be zero. The matrix carries a factor of 500, so with D at 2000 a render length of
    // 1000 lying flat to the screen spans 1000 * 500 / 2000 = 250 pixels.
    int64_t D, CX, CY;
    TPoint operator()(int64_t X, int64_t Y, int64_t Z) const
    {
        return {ToInt32((X * M[0][0] + Y * M[0][1] + Z * M[0][2]) / D + CX),
                ToInt32((X * M[1][0] + Y * M[1][1] + Z * M[1][2]) / D + CY)};
    }
};

TProjector ProjectorOf(const TCustomRot3D::TRotMatrix& M, int32_t D, int32_t CX, int32_t CY)
{
    return {{{M[0][0], M[0][1], M[0][2]}, {M[1][0], M[1][1], M[1][2]}}, D, CX, CY};
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Geometry.

void TCustomRot3D::CalcRotMatrix()
{
    constexpr long double pi = std::numbers::pi_v<long double>;
    const auto radians = [&](double A) { return A * pi * (1.0L / 180); };
    const long double x = radians(viewAngle_[0]), y = radians(viewAngle_[1]), z = radians(viewAngle_[2]);
    const long double cx = std::cos(x), sx = std::sin(x), cy = std::cos(y), sy = std::sin(y);
    const long double cz = std::cos(z), sz = std::sin(z);
    // Rz(Z) Ry(Y) Rx(X).
    const long double m[3][3] = {{cz * cy, cz * sy * sx - sz * cx, cz * sy * cx + sz * sx},
                                 {sz * cy, sz * sy * sx + cz * cx, sz * sy * cx - cz * sx},
                                 {-sy, cy * sx, cy * cx}};
    for (int i = 0; i < 3; ++i) {
        // Fixed point with 500 standing for 1.0: at zero angles the diagonal holds 500 and the
        // rest 0.
        for (int j = 0; j < 3; ++j)
            rotMat_[i][j] = static_cast<int32_t>(Round(m[i][j] * 500));
        // Swapping the first two columns exchanges the roles of x and y in all three rows, which
        // mirrors the axes. Depth follows too, because row 2 is swapped as well.
        if (axDir_ == adRightHanded) std::swap(rotMat_[i][0], rotMat_[i][1]);
    }
}

// Corners are in render units around the origin: with halfCube_ at 500, corner 5 becomes (500,
// -500, 500). They are stored, so a new halfCube_ shows only after this has run again.
void TCustomRot3D::SetCubeCorners()
{
    for (int i = 0; i < 8; ++i)
        cubeCorners_[i] = {halfCube_ * Sign(i, 2), halfCube_ * Sign(i, 1), halfCube_ * Sign(i, 0)};
}

TPoint TCustomRot3D::Project(int32_t X, int32_t Y, int32_t Z) const
{
    return ProjectorOf(rotMat_, zoomDivisor_, centX_, centY_)(X, Y, Z);
}

TPoint TCustomRot3D::ProjectCorner(int Corner) const
{
    const TCorner& c = cubeCorners_[Corner];
    return Project(c.X, c.Y, c.Z);
}

TPoint TCustomRot3D::ProjectOnAxis(int Axis, int32_t Length) const
{
    return Project(Axis == 0 ? Length : 0, Axis == 1 ? Length : 0, Axis == 2 ? Length : 0);
}

// Row 2 of the matrix gives a corner's depth, and the smallest value counts as nearest. At zero
// angles with unswapped axes the four low-z corners tie at -500; the strict comparison keeps the
// first, corner 0.
int TCustomRot3D::NearCorner() const
{
    int near = 0;
    int64_t best = std::numeric_limits<int32_t>::max();
    for (int c = 0; c < 8; ++c) {
        const int64_t e = int64_t{rotMat_[2][0]} * Sign(c, 2) + rotMat_[2][1] * Sign(c, 1) + rotMat_[2][2] * Sign(c, 0);
        if (e < best) {
            best = e;
            near = c;
        }
    }
    return near;
}

// K runs from 0 for the low colour to 200 for the high one. A channel going from 100 down to 50
// gives 100 + (-50) * 100 / 200 = 75 at K = 100.
TColor TCustomRot3D::FaceShade(int32_t K) const
{
    // Channel by channel, so that a high channel below the low one cannot borrow from its
    // neighbour.
    int32_t rgb[3];
    for (int i = 0; i < 3; ++i) {
        const int32_t low = Channel(colorCubeFaceLow_, i);
        rgb[i] = low + (Channel(colorCubeFaceHigh_, i) - low) * K / 200;
    }
    return static_cast<TColor>((rgb[0] & 255) + 256 * (rgb[1] & 255) + 65536 * (rgb[2] & 255));
}

// ---------------------------------------------------------------------------------------
// The render list.

void TCustomRot3D::MakeVisible()
{
    constexpr double huge = 1.7e308;
    int32_t n = 0;
    double sum[3] = {0, 0, 0};
    double lo[3] = {huge, huge, huge}, hi[3] = {-huge, -huge, -huge};
    const auto take = [&](double X, double Y, double Z) {
        const double p[3] = {X, Y, Z};
        for (int k = 0; k < 3; ++k) {
            sum[k] += p[k];
            if (p[k] < lo[k]) lo[k] = p[k];
            if (p[k] > hi[k]) hi[k] = p[k];
        }
        ++n;
    };
    for (const TDrawCan* i = head_; i->ItemType != tkNone; i = i->Next) {
        take(i->X, i->Y, i->Z);
        // A tkLine has two end points and so takes two entries; every other kind takes one.
        if (i->ItemType == tkLine) take(i->X2, i->Y2, i->Z2);
    }
    // With no items the origin and scale stay as they were, and nothing is painted here.
    if (n == 0) {
        render_.Count = 0;
        return;
    }
    // The automatic origin is the mean of the points, not the middle of their range, so a dense
    // cluster pulls it closer.
    if (autoOrigin_)
        for (int k = 0; k < 3; ++k)
            origin_[k] = sum[k] / n;
    double scale[3];
    // Each axis is stretched to 1000 render units: a range of 4 gives a scale of 250. A range of
    // practically zero takes 1.0, which avoids dividing by it.
    for (int k = 0; k < 3; ++k)
        scale[k] = std::fabs(hi[k] - lo[k]) > 1e-30 ? 1000 / std::fabs(hi[k] - lo[k]) : 1.0;
    // The smallest scale wins, so ranges of 4, 10 and 5 with scales 250, 100 and 200 all use 100,
    // and the widest axis still fits in 1000 units.
    if (isoMetric_) std::fill(scale, scale + 3, *std::min_element(scale, scale + 3));
    if (!autoScale_)
        for (int k = 0; k < 3; ++k)
            scale[k] = isoMetric_ ? scaleFact_[0] : scaleFact_[k];
    // Written back so that scaleFact_ holds the scales really used; in isometric mode without
    // autoscale this copies the first factor over the other two.
    std::copy(scale, scale + 3, scaleFact_.begin());

    TRenderList r;
    r.Count = n;
    for (auto* v : {&r.X, &r.Y, &r.Z})
        v->resize(n);
    r.Code.resize(n);
    r.MarkType.resize(n);
    r.Item.resize(n);
    // Slots 0 to 15 are kept as they are; slots 16 to 31 are handed out anew on each build.
    int last = 15;
    const auto colorIndex = [&](TColor Color) {
        for (int s = 0; s <= last; ++s)
            if (palette_[s] == Color) return s;
        // The index must fit the low five bits of an entry's code. Once slot 31 is taken, each
        // further new colour shares it, so a seventeenth extra colour is drawn like the sixteenth.
        if (last < 31) palette_[++last] = Color;
        return last;
    };
    // For example, a value of 7 with origin 5 and scale 250 becomes 500.
    const auto toRender = [&](double V, int Axis) {
        return ToInt32(Round((V - origin_[Axis]) * static_cast<long double>(scale[Axis])));
    };
    int32_t e = 0;
    const auto add = [&](const TDrawCan* Item, double X, double Y, double Z, uint8_t Code) {
        r.X[e] = toRender(X, 0);
        r.Y[e] = toRender(Y, 1);
        r.Z[e] = toRender(Z, 2);
        r.Code[e] = Code;
        r.Item[e] = Item;
        // Returns the index just filled, which lets the mark case store its mark type in the same
        // entry.
        return e++;
    };
    for (const TDrawCan* i = head_; i->ItemType != tkNone; i = i->Next) {
        const auto index = static_cast<uint8_t>(colorIndex(i->Color));
        switch (i->ItemType) {
        case tkMarkAt:
            r.MarkType[add(i, i->X, i->Y, i->Z, index | RenderMark)] = i->MarkType;
            break;
        // Holds only its end point: the line starts wherever the entry before it left the pen, so
        // list order matters.
        case tkLineto:
            add(i, i->X, i->Y, i->Z, index | RenderLine);
            break;
        case tkLine:
            add(i, i->X, i->Y, i->Z, index | RenderMove);
            add(i, i->X2, i->Y2, i->Z2, index | RenderLine);
            break;
        // Draws nothing, but moves the pen to where a following tkLineto starts.
        default:
            add(i, i->X, i->Y, i->Z, index | RenderMove);
            break;
        }
    }
    // The new list replaces the old one only when complete, so painting never meets a half-filled
    // list.
    render_ = std::move(r);
    Paint();
}

// ---------------------------------------------------------------------------------------
// Drawing.

void TCustomRot3D::InitGraf(TCanvas& Canvas, bool BlackWhite)
{
    picture_->SetSize(PictureSide(Width()), PictureSide(Height()));
    const TColor back = BlackWhite ? clWhite : colorChart_;
    Canvas.Pen().SetStyle(psSolid);
    Canvas.Pen().SetMode(pmCopy);
    Canvas.Brush().SetStyle(bsSolid);
    Canvas.Pen().SetColor(back);
    Canvas.Brush().SetColor(back);
    Canvas.Rectangle(0, 0, picture_->Width(), picture_->Height());
}

// Later steps cover earlier ones: faces, axes, hidden edges, items, near edges, axis names.
// BlackWhite reaches only the items from here; the cube and axes keep their colours.
void TCustomRot3D::ConstructDataBmp(TCanvas& Canvas, bool BlackWhite)
{
    const bool cube = boundBoxStyle_ != bbNone;
    const int near = NearCorner();
    // Corner numbers of opposite corners add up to 7, since all three bits flip.
    const int far = 7 - near;
    const auto edges = [&](int From, TColor Color) {
        Canvas.Pen().SetColor(Color);
        const TPoint f = ProjectCorner(From);
        for (int k : CornerNeighbours[From]) {
            const TPoint p = ProjectCorner(k);
            Canvas.MoveTo(f.X, f.Y);
            Canvas.LineTo(p.X, p.Y);
        }
    };
    if (cube) {
        Canvas.Pen().SetColor(colorCubeFrame_);
        for (int face : CornerFaces[near]) {
            TPoint points[4];
            int64_t depth = 0;
            for (int i = 0; i < 4; ++i) {
                const int c = FaceCorners[face][i];
                points[i] = ProjectCorner(c);
                depth += int64_t{rotMat_[2][0]} * Sign(c, 2) + rotMat_[2][1] * Sign(c, 1) + rotMat_[2][2] * Sign(c, 0);
            }
            // Over a face's four corners two axes cancel, leaving four times one entry of row 2,
            // at or below zero for faces at the near corner. A face seen head-on sums to -2000,
            // giving K = 200; one seen edge-on gives 0.
            Canvas.Brush().SetColor(FaceShade(static_cast<int32_t>(-depth / 10)));
            Canvas.Brush().SetStyle(boundBoxStyle_ == bbFrame ? bsClear : bsSolid);
            Canvas.Polygon(points);
        }
    }
    if (showAxes_) {
        // The part inside the cube gets the hidden-line colour and the rest the frame colour: with
        // axSize_ 700 and halfCube_ 500 the change comes at 500. A shorter axis leaves the second
        // stretch without length.
        const int32_t inside = std::min(axSize_, halfCube_);
        for (int axis = 2; axis >= 0; --axis) {
            Canvas.Pen().SetColor(colorCubeHidLin_);
            Canvas.MoveTo(centX_, centY_);
            const TPoint a = ProjectOnAxis(axis, inside);
            Canvas.LineTo(a.X, a.Y);
            Canvas.Pen().SetColor(colorCubeFrame_);
            const TPoint b = ProjectOnAxis(axis, axSize_);
            Canvas.LineTo(b.X, b.Y);
        }
    }
    if (cube) edges(far, colorCubeHidLin_);
    DrawItems(Canvas, BlackWhite);
    // The face outlines already included these three edges; drawing them again puts them in front
    // of the items.
    if (cube) edges(near, colorCubeFrame_);
    if (showAxes_) {
        TFont& font = Canvas.Font();
        font.SetName(Font()->Name());
        font.SetStyle(Font()->Style());
        font.SetPixelsPerInch(Screen().PixelsPerInch());
        font.SetSize(Font()->Size());
        font.SetColor(Font()->Color());
        Canvas.Brush().SetStyle(bsClear);
        for (int axis = 2; axis >= 0; --axis) {
            const std::string& name = axName_[axis];
            // Names sit 50 render units past the axis end, centred on that point; the sum is taken
            // in 64 bits so a huge axSize_ cannot wrap.
            const TPoint p = ProjectOnAxis(axis, ToInt32(int64_t{axSize_} + 50));
            const TSize size = Canvas.TextExtent(name);
            Canvas.TextOut(p.X - size.cx / 2, p.Y - size.cy / 2, name);
        }
    }
}

void TCustomRot3D::DrawItems(TCanvas& Canvas, bool BlackWhite)
{
    Canvas.Brush().SetStyle(bsSolid);
    // Built once for the whole pass, since matrix, zoom and centre stay the same for all entries.
    const TProjector project = ProjectorOf(rotMat_, zoomDivisor_, centX_, centY_);
    const TRenderList& r = render_;
    for (int32_t e = 0; e < r.Count; ++e) {
        const uint8_t code = r.Code[e];
        const TColor color = BlackWhite ? clBlack : palette_[code & 0x1F];
        TPoint p = project(r.X[e], r.Y[e], r.Z[e]);
        ClampPixelCoords(p.X, p.Y);
        // The top three bits select the action, the low five the palette slot.
        switch (code & 0xE0) {
        case RenderMove:
            Canvas.MoveTo(p.X, p.Y);
            break;
        case RenderLine:
            Canvas.Pen().SetColor(color);
            Canvas.LineTo(p.X, p.Y);
            break;
        case RenderMark:
            Canvas.Pen().SetColor(color);
            Canvas.Brush().SetColor(color);
            // Codes below kFirstCharMark are drawn shapes; from there on the code is itself the
            // character to print.
            if (r.MarkType[e] < kFirstCharMark)
                DrawMark(Canvas, r.MarkType[e], p.X, p.Y);
            else
                DrawCharMark(Canvas, r.MarkType[e], p.X, p.Y, color);
            break;
        default:
            break;
        }
    }
}

void TCustomRot3D::DrawCharMark(TCanvas& Canvas, uint8_t Code, int32_t X, int32_t Y, TColor Color)
{
    TFont& font = Canvas.Font();
    font.SetName(Font()->Name());
    font.SetStyle(textFontStyle_);
    font.SetPixelsPerInch(Screen().PixelsPerInch());
    font.SetSize(textMarkSize_);
    font.SetColor(Color);
    Canvas.Brush().SetStyle(bsClear);
    const std::string text(1, static_cast<char>(Code));
    const TSize size = Canvas.TextExtent(text);
    Canvas.TextOut(X - size.cx / 2, Y - size.cy / 2, text);
    // Filled marks after this one must not come out hollow.
    Canvas.Brush().SetStyle(bsSolid);
}

void TCustomRot3D::ConstructFrame(TCanvas& Canvas)
{
    // The qualifier is needed: inside the class the plain name would find this method instead of
    // the shared routine.
    orv::ConstructFrame(
        Canvas, picture_->Width(), picture_->Height(), frameStyle_, colorFrame_, colorShadow_, colorHighlight_);
}

// InitGraf must come first because it sets the picture size that ConstructFrame reads; the frame
// comes last so that items reaching the border do not cover it.
void TCustomRot3D::Render(TCanvas& Canvas, bool BlackWhite)
{
    InitGraf(Canvas, BlackWhite);
    ConstructDataBmp(Canvas, BlackWhite);
    ConstructFrame(Canvas);
}

// Draws into the picture and then copies it over in one step, so the control never shows a
// half-drawn state. Changes to items need MakeVisible instead, as this draws the render list as it
// stands.
void TCustomRot3D::Paint()
{
    Render(picture_->Canvas(), false);
    Canvas().Draw(0, 0, *picture_);
}

}  // namespace orv
