// The meter's picture: dial, zones, scale, caption, needles, housing, hub, lamps and frame,
// composed off screen and copied onto the control in one step.
#include "orvikon/controls/meter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <numbers>
#include <string>

#include "orvikon/foundation/math1.h"
#include "orvikon/rtl/system.h"

namespace orv {

namespace {

constexpr TColor kGray = 0x808080;
constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kSilver = 0xC0C0C0;
constexpr TColor kBlack = 0x000000;

// A stored form may leave any range; the tick loops stop here whatever it holds.
constexpr int kLongTickCap = 1000;
constexpr int kShortTickCap = 5 * kLongTickCap + 5;

// The scale's arc by layout: its angle, the bound its width puts on the radius, the bound of
// its height, and where its centre lies.
struct TArcShape {
    double Angle;
    // Up to 180 degrees the arc's half width is R sin(A/2): the exact half of the width
    // times 1/sin(A/2) bounds R; from 180 up the integer half of the width does.
    bool ExactHalfWidth;
    double HalfWidthFactor;
    // The arc's height over R (1 up to 180 degrees, 1 + sin((A - 180)/2) beyond).
    double HeightOverR;
    // Up to 180 degrees the centre lies 8 pixels above the bottom rim; the larger arcs hang
    // 8 pixels below the top rim.
    bool HungFromTop;
};

// In TMeterLayout order.
constexpr std::array<TArcShape, 6> kArcShapes = {{
    {90, true, 1.414, 1, false},
    {120, true, 1.1547, 1, false},
    {180, false, 1, 1, false},
    {270, false, 1, 1.7071, true},
    {300, false, 1, 1.866, true},
    {360, false, 1, 2, true},
}};

// The frame: polylines in the frame colours. A coordinate k >= 0 is k pixels from the left
// or top, k < 0 is W + k or H + k; a stroke that continues goes on from the pen position.
enum TFrameInk : uint8_t { fiShadow, fiHighlight, fiBakG };
struct TFramePoint {
    int8_t X, Y;
};
struct TFrameStroke {
    TFrameInk Ink;
    bool Continues;
    uint8_t Count;
    std::array<TFramePoint, 5> Points;
};
using TFrameRecipe = std::array<TFrameStroke, 3>;

constexpr TFrameStroke kNoStroke = {fiShadow, false, 0, {}};
constexpr TFrameStroke kTopLeftL = {fiShadow, false, 3, {{{0, -1}, {0, 0}, {-1, 0}}}};
constexpr TFrameStroke kBottomRightL = {fiShadow, true, 2, {{{-1, -1}, {0, -1}}}};
constexpr TFrameStroke kRidgeOuter = {fiShadow, false, 5, {{{0, 0}, {-2, 0}, {-2, -2}, {0, -2}, {0, 0}}}};
constexpr TFrameStroke kRidgeInnerTopLeft = {fiShadow, false, 3, {{{1, -3}, {1, 1}, {-2, 1}}}};
constexpr TFrameStroke kRidgeBottomRight = {fiShadow, false, 3, {{{1, -1}, {-1, -1}, {-1, 0}}}};

constexpr TFrameStroke Inked(TFrameStroke Stroke, TFrameInk Ink)
{
    Stroke.Ink = Ink;
    return Stroke;
}

// In TFrameStyle order.
constexpr std::array<TFrameRecipe, 6> kFrameRecipes = {{
    {kNoStroke, kNoStroke, kNoStroke},
    {TFrameStroke{fiBakG, false, 5, {{{0, -1}, {0, 0}, {-1, 0}, {-1, -1}, {0, -1}}}}, kNoStroke, kNoStroke},
    {Inked(kTopLeftL, fiShadow), Inked(kBottomRightL, fiHighlight), kNoStroke},
    {Inked(kTopLeftL, fiHighlight), Inked(kBottomRightL, fiShadow), kNoStroke},
    {Inked(kRidgeOuter, fiHighlight), Inked(kRidgeInnerTopLeft, fiShadow), Inked(kRidgeBottomRight, fiShadow)},
    {Inked(kRidgeOuter, fiShadow), Inked(kRidgeInnerTopLeft, fiHighlight), Inked(kRidgeBottomRight, fiHighlight)},
}};

// Rims, sizes and the hub radius are any 32-bit values: the geometry is worked in 64 bits
// and each coordinate saturated once, where it reaches the canvas.
int32_t Sat(int64_t V)
{
    return SaturateToInt32(static_cast<long double>(V));
}

int32_t Px(double V)
{
    return Sat(Round(V));
}

double Radians(double Degrees)
{
    return Degrees * std::numbers::pi / 180.0;
}

// Where the scale lies: centre (Cx, Cy), radius R, arc angle A in degrees, and the range.
struct TScale {
    int64_t Cx = 0;
    int64_t Cy = 0;
    double R = 0;
    double A = 0;
    double Min = 0;
    double Max = 1;

    // The scale angle of a value in degrees: Min at 90 + A/2, Max at 90 - A/2, clockwise.
    double Degrees(double V) const { return 90.0 + A / 2.0 - (V - Min) / (Max - Min) * A; }
    double Angle(double V) const { return Radians(Degrees(V)); }
    // The point at radius Rho and angle a (radians), each coordinate rounded.
    TPoint At(double Rho, double a) const
    {
        return {Px(double(Cx) + Rho * std::cos(a)), Px(double(Cy) - Rho * std::sin(a))};
    }
    // The direction point of an angle for pies and arcs: the offsets rounded.
    TPoint Towards(double a) const { return {Sat(Cx + Round(R * std::cos(a))), Sat(Cy - Round(R * std::sin(a)))}; }
};

TScale ScaleOf(TMeterLayout Layout, int64_t W, int64_t H, int64_t RT, int64_t RB, int64_t RS)
{
    const TArcShape& arc = kArcShapes[Layout];
    TScale s;
    s.A = arc.Angle;
    s.Cx = W / 2;
    const double byWidth =
        arc.ExactHalfWidth ? (double(W) / 2.0 - double(RS) - 8.0) * arc.HalfWidthFactor : double(W / 2 - RS - 8);
    const double byHeight = double(H - RT - RB - 16) / arc.HeightOverR;
    s.R = std::min(byWidth, byHeight);
    s.Cy = arc.HungFromTop ? Round(double(RT) + 8.0 + s.R) : H - RB - 8;
    return s;
}

void Line(TCanvas& C, TPoint From, TPoint To)
{
    C.MoveTo(From.X, From.Y);
    C.LineTo(To.X, To.Y);
}

void SetPenAndBrush(TCanvas& C, TColor Color)
{
    C.Pen().SetColor(Color);
    C.Brush().SetColor(Color);
}

void DrawNeedle(TCanvas& C, const TNeedleLayout& L, const TScale& S, double Degrees)
{
    const double t = Radians(Degrees);
    if (!std::isfinite(t)) return;
    const double reach = S.R - 4.0;
    const double tx = double(Px(double(S.Cx) + reach * std::cos(t)));
    const double ty = double(Px(double(S.Cy) - reach * std::sin(t)));
    const double h = L.Thickness() / 2.0;
    const double a = Radians(L.HeadAngle());
    const double head = L.HeadSize(), back = L.HeadMidLeng();
    const double cx = double(S.Cx), cy = double(S.Cy);
    const double st = std::sin(t), ct = std::cos(t);
    auto pt = [](double x, double y) { return TPoint{Px(x), Px(y)}; };
    std::array<TPoint, 7> p = {
        pt(tx - head * std::cos(t + a / 2), ty + head * std::sin(t + a / 2)),  // one barb
        pt(tx, ty),                                                            // the tip
        pt(tx - head * std::cos(t - a / 2), ty + head * std::sin(t - a / 2)),  // the other barb
        pt(tx - h * st - back * ct, ty - h * ct + back * st),                  // head meets shaft
        pt(cx - h * st, cy - h * ct),                                          // shaft at the centre
        pt(cx + h * st, cy + h * ct),
        pt(tx + h * st - back * ct, ty + h * ct + back * st),
    };
    if (L.ShadowDx() != 0 || L.ShadowDy() != 0) {
        std::array<TPoint, 7> shadow = p;
        for (TPoint& q : shadow)
            q = {Sat(int64_t{q.X} - L.ShadowDx()), Sat(int64_t{q.Y} - L.ShadowDy())};
        SetPenAndBrush(C, L.ShadowColor());
        C.Polygon(shadow);
    }
    C.Pen().SetColor(L.ColorOutline());
    C.Brush().SetColor(L.ColorBody());
    C.Polygon(p);
}

void DrawLamp(TCanvas& C, int64_t X0, int64_t Y0, TColor Fill)
{
    auto at = [&](int64_t dx, int64_t dy) { return TPoint{Sat(X0 + dx), Sat(Y0 + dy)}; };
    C.Brush().SetColor(Fill);
    C.Pen().SetColor(kBlack);
    C.Rectangle(at(0, 0).X, at(0, 0).Y, at(10, 10).X, at(10, 10).Y);
    const struct {
        TColor Color;
        int dx0, dy0, dx1, dy1, dx2, dy2;
    } edges[] = {
        {kWhite, 1, 9, 9, 9, 9, 0},
        {kSilver, 2, 8, 8, 8, 8, 1},
        {kGray, 1, 8, 1, 1, 9, 1},
    };
    for (const auto& e : edges) {
        C.Pen().SetColor(e.Color);
        Line(C, at(e.dx0, e.dy0), at(e.dx1, e.dy1));
        const TPoint end = at(e.dx2, e.dy2);
        C.LineTo(end.X, end.Y);
    }
}

void DrawFrame(TCanvas& C, TFrameStyle Style, int32_t W, int32_t H, TColor Shadow, TColor Highlight, TColor BakG)
{
    auto decode = [](int8_t k, int32_t size) { return k >= 0 ? int32_t{k} : Sat(int64_t{size} + k); };
    for (const TFrameStroke& stroke : kFrameRecipes[Style]) {
        if (stroke.Count == 0) continue;
        C.Pen().SetColor(stroke.Ink == fiShadow ? Shadow : stroke.Ink == fiHighlight ? Highlight : BakG);
        for (uint8_t i = 0; i < stroke.Count; ++i) {
            const int32_t x = decode(stroke.Points[i].X, W), y = decode(stroke.Points[i].Y, H);
            if (i == 0 && !stroke.Continues)
                C.MoveTo(x, y);
            else
                C.LineTo(x, y);
        }
    }
}

}  // namespace

void TCustomMeter::Paint()
{
    std::unique_ptr<TBitmap> picture = WidgetSet().NewBitmap();
    picture->SetSize(PictureSide(Width()), PictureSide(Height()));
    if (!DrawMeter(picture->Canvas())) return;
    Canvas().Draw(0, 0, *picture);
}

bool TCustomMeter::DrawMeter(TCanvas& C)
{
    const int64_t W = Width(), H = Height(), RT = rimTop_, RB = rimBottom_, RS = rimSide_, AS = anchorSize_;
    TScale s = ScaleOf(meterLayout_, W, H, RT, RB, RS);
    if (!(s.R > 0)) return false;
    s.Min = minValue_;
    s.Max = maxValue_;
    // A stored form may hold a range that cannot be laid out (Loaded repairs it, but the
    // setters paint while the form loads): then the scale and the needles are left out.
    const bool scaled = std::isfinite(maxValue_ - minValue_) && maxValue_ > minValue_;
    const int32_t cy = Sat(s.Cy);
    auto pt = [](int64_t x, int64_t y) { return TPoint{Sat(x), Sat(y)}; };

    C.SetFont(*Font());
    C.Pen().SetStyle(psSolid);
    C.Pen().SetWidth(1);
    C.Brush().SetStyle(bsSolid);
    SetPenAndBrush(C, colorBakG_);
    C.Rectangle(0, 0, Sat(W), Sat(H));

    if (scaled && scaleBkVisible_) {
        const int64_t ro = Round(s.R + 4.0);
        const int64_t ri = Round((100.0 - scaleBkWidth_) * s.R / 100.0);
        const TPoint z1 = pt(s.Cx - ro, s.Cy - ro), z2 = pt(s.Cx + ro + 1, s.Cy + ro);
        const struct {
            TColor Color;
            double From, To;  // the zone runs counterclockwise from the angle of From to To's
        } zones[] = {
            {colorSclBkLow_, thresholdLow_, minValue_},
            {colorSclBkNorm_, thresholdHigh_, thresholdLow_},
            {colorSclBkHigh_, maxValue_, thresholdHigh_},
        };
        for (const auto& z : zones) {
            SetPenAndBrush(C, z.Color);
            const double from = s.Angle(z.From), to = s.Angle(z.To);
            if (!(std::fabs(from - to) > 1e-6)) continue;
            const TPoint p = s.Towards(from), q = s.Towards(to);
            C.Pie(z1.X, z1.Y, z2.X, z2.Y, p.X, p.Y, q.X, q.Y);
        }
        SetPenAndBrush(C, colorBakG_);
        const TPoint e1 = pt(s.Cx - ri, s.Cy - ri), e2 = pt(s.Cx + ri + 1, s.Cy + ri);
        C.Ellipse(e1.X, e1.Y, e2.X, e2.Y);
    }

    C.Pen().SetColor(colorScale_);
    C.Brush().SetStyle(bsClear);
    if (scaled) {
        if (scaleLine_) {
            const int64_t rr = Round(s.R);
            const TPoint b1 = pt(s.Cx - rr, s.Cy - rr), b2 = pt(s.Cx + rr + 1, s.Cy + rr);
            const TPoint p = s.Towards(s.Angle(maxValue_)), q = s.Towards(s.Angle(minValue_));
            C.Arc(b1.X, b1.Y, b2.X, b2.Y, p.X, p.Y, q.X, q.Y);
        }
        double first = 0, step = 0;
        uint16_t nsub = 1;
        CalcScalePars(nrTicks_, minValue_, maxValue_, first, step, nsub);
        if (step > 0 && std::isfinite(step) && std::isfinite(first) && nsub > 0) {
            const double sub = step / nsub;
            if (shortTicks_) {
                for (int i = 0; i < kShortTickCap; ++i) {
                    const double x = i * sub + first - step;
                    const bool onLongTick = std::fabs(Frac((x - first) / step)) <= 1e-5;
                    if (!onLongTick && !(x < minValue_)) {
                        const double a = s.Angle(x);
                        Line(C, s.At(s.R, a), s.At(s.R - 4.0, a));
                    }
                    if (!((i + 1) * sub + first - step - maxValue_ <= 0.001 * sub)) break;
                }
            }
            const int32_t decimals = CalcM(decPlaces_, minValue_, maxValue_);
            const std::string widest = strff(maxValue_, 1, decimals);
            const double dx = C.TextWidth(widest) / 2.0 + 15.0;
            const double dy = C.TextHeight(widest) / 2.0 + 15.0;
            for (int i = 0; i < kLongTickCap; ++i) {
                const double x = first + i * step;
                const double a = s.Angle(x);
                Line(C, s.At(s.R, a), s.At(s.R - 8.0, a));
                const std::string n = strff(x, 1, decimals);
                const int64_t X = Round(double(s.Cx) + (s.R - dx) * std::cos(a));
                const int64_t Y = Round(double(s.Cy) - (s.R - dy) * std::sin(a));
                const TSize ext = C.TextExtent(n);
                C.TextOut(Sat(X - ext.cx / 2), Sat(Y - ext.cy / 2), n);
                if (!(first + (i + 1) * step - maxValue_ <= 0.001 * step)) break;
            }
        }
    }

    C.SetFont(*fontCaption_);
    const TSize caption = C.TextExtent(caption_);
    C.TextOut(Sat(s.Cx - caption.cx / 2), Sat(s.Cy - Round(s.R / 3.0) - caption.cy / 2), caption_);
    C.Brush().SetStyle(bsSolid);

    if (scaled) {
        if (needleSec_->Visible()) DrawNeedle(C, *needleSec_, s, s.Degrees(valueSec_));
        DrawNeedle(C, *needle_, s, s.Degrees(value_));
    }

    // The housing covers whatever of the scale, numbers and needles reaches into the rims.
    SetPenAndBrush(C, colorCover_);
    C.Rectangle(0, 0, Sat(RS - 1), Sat(H));
    C.Rectangle(0, 0, Sat(W), Sat(RT));
    C.Rectangle(Sat(W - RS), 0, Sat(W), Sat(H));
    C.Rectangle(0, Sat(H - RB), Sat(W), Sat(H));

    const TPoint hub1 = pt(s.Cx - AS, s.Cy - AS), hub2 = pt(s.Cx + AS, s.Cy + AS);
    auto penTo = [&](TColor Color, std::initializer_list<TPoint> Points) {
        C.Pen().SetColor(Color);
        for (const TPoint& p : Points)
            C.LineTo(p.X, p.Y);
    };
    auto arc = [&](TColor Color, TPoint From, TPoint To) {
        C.Pen().SetColor(Color);
        C.Arc(hub1.X, hub1.Y, hub2.X, hub2.Y, From.X, From.Y, To.X, To.Y);
    };
    // The inner edges of the housing: lit from the bottom right, shaded at the top left.
    auto innerEdges = [&] {
        const TPoint start = pt(RS - 1, H - RB);
        C.MoveTo(start.X, start.Y);
        penTo(kWhite, {pt(W - RS, H - RB), pt(W - RS, RT)});
        penTo(kGray, {pt(RS - 1, RT), pt(RS - 1, H - RB)});
    };
    const bool centreLow = kArcShapes[meterLayout_].Angle <= 180;
    if (anchorCovered_ && centreLow) {
        // The upper half disc, joined to the bottom rim.
        C.Pie(hub1.X, hub1.Y, hub2.X, hub2.Y, Sat(W), cy, 0, cy);
        C.Rectangle(Sat(s.Cx - AS), cy, Sat(s.Cx + AS), Sat(H - RB));
        const TPoint start = pt(s.Cx + AS - 1, s.Cy);
        C.MoveTo(start.X, start.Y);
        penTo(kGray, {pt(s.Cx + AS - 1, H - RB)});
        penTo(kWhite, {pt(W - RS, H - RB), pt(W - RS, RT)});
        penTo(kGray, {pt(RS - 1, RT), pt(RS - 1, H - RB)});
        penTo(kWhite, {pt(s.Cx - AS, H - RB), pt(s.Cx - AS, s.Cy - 1)});
        arc(kWhite, pt(W, s.Cy), pt(0, s.Cy));
        arc(kGray, pt(s.Cx + AS, s.Cy), pt(s.Cx + AS, s.Cy - AS));
    } else if (anchorCovered_) {
        C.Ellipse(hub1.X, hub1.Y, hub2.X, hub2.Y);
        innerEdges();
        arc(kWhite, pt(s.Cx + AS, s.Cy - AS), pt(s.Cx - AS, s.Cy + AS));
        arc(kGray, pt(s.Cx - AS, s.Cy + AS), pt(s.Cx + AS, s.Cy - AS));
    } else {
        innerEdges();
    }

    if (limWatchLowOn_) DrawLamp(C, RS + 8, RT + 8, lowLampLit_ ? limWatchActColor_ : limWatchPsvColor_);
    if (limWatchHighOn_) DrawLamp(C, W - RS - 18, RT + 8, highLampLit_ ? limWatchActColor_ : limWatchPsvColor_);

    DrawFrame(C, frameStyle_, Sat(W), Sat(H), colorShadow_, colorHighlight_, colorBakG_);
    return true;
}

}  // namespace orv
