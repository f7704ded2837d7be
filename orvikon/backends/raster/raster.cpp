#include "orvikon/backends/raster/raster_p.h"
// (the unit's own header first)

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <numbers>
#include <utility>
#include <vector>

namespace orv::raster {

namespace {

using Int128 = __int128;

constexpr uint32_t kRGBMask = 0x00FFFFFFu;

// Truth tables of the pen modes, bit (P * 2 + D) giving the result for pen bit P and
// destination bit D; in the order of TPenMode.
constexpr std::array<uint8_t, 16> kRop2Table = {
    0b0000,
    0b1111,
    0b1010,
    0b0101,
    0b1100,
    0b0011,
    0b1101,
    0b0100,
    0b1011,
    0b0010,
    0b1110,
    0b0001,
    0b1000,
    0b0111,
    0b0110,
    0b1001,
};

uint32_t ApplyRop2(uint8_t table, uint32_t p, uint32_t d)
{
    uint32_t out = 0;
    if (table & 1) out |= ~p & ~d;
    if (table & 2) out |= ~p & d;
    if (table & 4) out |= p & ~d;
    if (table & 8) out |= p & d;
    return (out & kRGBMask) | kOpaque;
}

// A ternary raster operation: bit (P * 4 + S * 2 + D) of the code's third byte.
uint32_t ApplyRop3(uint8_t code, uint32_t p, uint32_t s, uint32_t d)
{
    switch (code) {
    case 0xCC:
        return s | kOpaque;
    case 0x88:
        return (s & d) | kOpaque;
    case 0xEE:
        return (s | d) | kOpaque;
    case 0x66:
        return ((s ^ d) & kRGBMask) | kOpaque;
    default:
        break;
    }
    uint32_t out = 0;
    for (int i = 0; i < 8; ++i) {
        if (!(code & (1 << i))) continue;
        out |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    }
    return (out & kRGBMask) | kOpaque;
}

Int128 FloorQuotient(Int128 a, Int128 b)
{
    Int128 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

int64_t FloorDiv(Int128 a, int64_t b)
{
    return static_cast<int64_t>(FloorQuotient(a, b));
}

int64_t CeilDiv(Int128 a, int64_t b)
{
    return -FloorDiv(-a, b);
}

// Cosmetic dash patterns: on and off runs in pixels, starting with a dash.
struct TDashPattern {
    std::array<uint8_t, 6> Runs;
    int Count;
};
constexpr std::array<TDashPattern, 4> kDashPatterns = {{
    {{18, 6}, 2},             // psDash
    {{3, 3}, 2},              // psDot
    {{9, 6, 3, 6}, 4},        // psDashDot
    {{9, 3, 3, 3, 3, 3}, 6},  // psDashDotDot
}};

// The on/off mask of a dashed pen, one entry per pixel of one period.
struct TDashMask {
    std::array<bool, 32> On{};
    int Length = 1;
};

TDashMask DashMaskFor(TPenStyle style)
{
    TDashMask mask;
    if (style < psDash || style > psDashDotDot) {
        mask.On[0] = true;
        return mask;
    }
    const TDashPattern& pattern = kDashPatterns[style - psDash];
    int n = 0;
    for (int run = 0; run < pattern.Count; ++run)
        for (int k = 0; k < pattern.Runs[run]; ++k)
            mask.On[n++] = (run % 2) == 0;
    mask.Length = n;
    return mask;
}

bool IsDashed(TPenStyle style)
{
    return style >= psDash && style <= psDashDotDot;
}

// The dash index runs on modulo a multiple of every pattern's length.
constexpr int64_t kDashPeriod = 720720;

// The paint of each pixel of a one-pixel outline by its step along the path: the pen on
// the dashes; on the gaps the brush while it is visible (the opaque background), else none.
class TOutlineDash {
public:
    explicit TOutlineDash(const TShapeStyle& style)
        : dashed_(IsDashed(style.PenStyle)), mask_(DashMaskFor(dashed_ ? style.PenStyle : psSolid)), pen_(&style.Pen),
          gap_(style.Brush), fillGaps_(style.BrushVisible)
    {
        gap_.Mode = style.Pen.Mode;
    }
    bool Dashed() const { return dashed_; }
    const TPaint* At(int64_t step) const
    {
        if (!dashed_) return pen_;
        const int64_t k = ((step % mask_.Length) + mask_.Length) % mask_.Length;
        return mask_.On[static_cast<size_t>(k)] ? pen_ : (fillGaps_ ? &gap_ : nullptr);
    }
    // A position along a curve in pixel steps; a hair's breadth below a whole step counts
    // as that step.
    const TPaint* At(double position) const
    {
        if (!dashed_) return pen_;
        if (!(position > 0.0)) return At(int64_t{0});
        return At(static_cast<int64_t>(std::floor(std::min(position, 0x1p62) + 1e-9)));
    }

private:
    bool dashed_;
    TDashMask mask_;
    const TPaint* pen_;
    TPaint gap_;
    bool fillGaps_;
};

bool HatchPixel(TBrushStyle style, int64_t x, int64_t y)
{
    const int64_t hx = x & 7, hy = y & 7;
    switch (style) {
    case bsHorizontal:
        return hy == 0;
    case bsVertical:
        return hx == 0;
    case bsFDiagonal:
        return ((x - y) & 7) == 0;
    case bsBDiagonal:
        return ((x + y) & 7) == 0;
    case bsCross:
        return hx == 0 || hy == 0;
    case bsDiagCross:
        return ((x - y) & 7) == 0 || ((x + y) & 7) == 0;
    default:
        return true;
    }
}

// Liang-Barsky clipping of a segment to a box; false when nothing is left.
bool ClipSegment(double& x0, double& y0, double& x1, double& y1, double left, double top, double right, double bottom)
{
    double t0 = 0.0, t1 = 1.0;
    const double dx = x1 - x0, dy = y1 - y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - left, right - x0, y0 - top, bottom - y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    const double nx0 = x0 + t0 * dx, ny0 = y0 + t0 * dy;
    x1 = x0 + t1 * dx;
    y1 = y0 + t1 * dy;
    x0 = nx0;
    y0 = ny0;
    return true;
}

// Widens [lo, hi] to take in [a, b].
void Hull(double& lo, double& hi, double a, double b)
{
    if (a > b) return;
    lo = std::min(lo, a);
    hi = std::max(hi, b);
}

// Interval of x where c * x + k lies in [lo, hi]; empty as (1, 0).
void LinearRange(double c, double k, double lo, double hi, double& a, double& b)
{
    if (c == 0.0) {
        if (k >= lo && k <= hi) {
            a = -HUGE_VAL;
            b = HUGE_VAL;
        } else {
            a = 1.0;
            b = 0.0;
        }
        return;
    }
    a = (lo - k) / c;
    b = (hi - k) / c;
    if (a > b) std::swap(a, b);
}

constexpr double kEps = 1e-9;

// Whether (u, v), in units of the half axes a and b, lies in the unit circle. The
// tolerance for rounding shrinks with the larger half axis: a fixed one would widen an
// ellipse of 10^9 pixels by half a pixel and take in the pixels just outside its box.
bool InUnitCircle(double u, double v, double a, double b)
{
    constexpr double kPixelTolerance = 1e-3;
    const double tolerance = std::min(kEps, kPixelTolerance / std::max(a, b));
    return u * u + v * v <= 1.0 + tolerance;
}

// The ellipse inscribed in a box, right column and bottom row outside.
struct TEllipseGeom {
    double Cx, Cy, A, B;
    explicit TEllipseGeom(const TRect& box)
        : Cx((double(box.Left) + double(box.Right) - 1.0) / 2.0),
          Cy((double(box.Top) + double(box.Bottom) - 1.0) / 2.0), A(double(box.Width()) / 2.0),
          B(double(box.Height()) / 2.0)
    {
    }
    bool Contains(int64_t x, int64_t y) const
    {
        if (A <= 0.0 || B <= 0.0) return false;
        return InUnitCircle((double(x) - Cx) / A, (double(y) - Cy) / B, A, B);
    }
};

// Where a pixel of an ellipse's one-pixel outline lies along it, in pixel steps as a
// dashed line counts them (one per step of the coordinate that changes faster), running
// counter-clockwise on the screen from the point at 3 o'clock. The outline pixels lie
// half a pixel inside the ellipse; each quarter has Q steps where y leads and P where x
// leads.
class TEllipsePath {
public:
    explicit TEllipsePath(const TEllipseGeom& e) : TEllipsePath(e.A, e.B) {}
    // The ellipse of half axes a and b.
    TEllipsePath(double a, double b) : ra_(std::max(a - 0.5, 0.0)), rb_(std::max(b - 0.5, 0.0))
    {
        const double d = std::hypot(ra_, rb_);
        p_ = d > 0.0 ? ra_ * ra_ / d : 0.0;
        q_ = d > 0.0 ? rb_ * rb_ / d : 0.0;
    }
    double Length() const { return 4.0 * Quarter(); }
    double Quarter() const { return p_ + q_; }
    // The position of a point (dx, dy) from the centre, y downwards.
    double At(double dx, double dy) const
    {
        const double ax = std::abs(dx), ay = std::abs(dy);
        const bool yLeads = rb_ <= 0.0 ? false : (ra_ <= 0.0 ? true : ax * rb_ * rb_ > ay * ra_ * ra_);
        const int quadrant = dy <= 0.0 ? (dx >= 0.0 ? 0 : 1) : (dx <= 0.0 ? 2 : 3);
        double d;
        // Quadrants 0 and 2 start on the horizontal axis, 1 and 3 on the vertical one.
        if (quadrant % 2 == 0)
            d = yLeads ? std::min(ay, q_) : q_ + std::clamp(p_ - ax, 0.0, p_);
        else
            d = yLeads ? p_ + std::clamp(q_ - ay, 0.0, q_) : std::min(ax, p_);
        return quadrant * (p_ + q_) + d;
    }
    // The point of the outline on the ray from the centre through (dx, dy).
    std::pair<double, double> OnRay(double dx, double dy) const
    {
        const double n = (ra_ > 0.0 ? dx * dx / (ra_ * ra_) : (dx != 0.0 ? HUGE_VAL : 0.0)) +
                         (rb_ > 0.0 ? dy * dy / (rb_ * rb_) : (dy != 0.0 ? HUGE_VAL : 0.0));
        if (!(n > 0.0) || std::isinf(n)) return {0.0, 0.0};
        const double k = 1.0 / std::sqrt(n);
        return {dx * k, dy * k};
    }

private:
    double ra_, rb_, p_ = 0.0, q_ = 0.0;
};

// Distance of a point from the segment between the origin and b.
double SegmentDistance(double px, double py, double bx, double by)
{
    const double l2 = bx * bx + by * by;
    const double t = l2 > 0.0 ? std::clamp((px * bx + py * by) / l2, 0.0, 1.0) : 0.0;
    return std::hypot(px - t * bx, py - t * by);
}

// Steps of a dashed line between two points.
double ChebyshevSteps(double ax, double ay, double bx, double by)
{
    return std::max(std::abs(ax - bx), std::abs(ay - by));
}

// Angular sector from the ray towards one point counter-clockwise (as seen on the screen)
// to the ray towards another; equal directions give the full turn.
struct TSector {
    double Start, Sweep;
    TSector(double cx, double cy, TPoint from, TPoint to)
    {
        Start = std::atan2(-(double(from.Y) - cy), double(from.X) - cx);
        const double end = std::atan2(-(double(to.Y) - cy), double(to.X) - cx);
        Sweep = std::fmod(end - Start + 4.0 * std::numbers::pi, 2.0 * std::numbers::pi);
        if (Sweep < 1e-12) Sweep = 2.0 * std::numbers::pi;
    }
    bool Contains(double dx, double dy) const
    {
        if (dx == 0.0 && dy == 0.0) return true;
        const double a = std::atan2(-dy, dx);
        return std::fmod(a - Start + 4.0 * std::numbers::pi, 2.0 * std::numbers::pi) <= Sweep + 1e-12;
    }
};

TRect ShrinkRect(const TRect& r, int64_t by)
{
    return {static_cast<int32_t>(r.Left + by),
            static_cast<int32_t>(r.Top + by),
            static_cast<int32_t>(r.Right - by),
            static_cast<int32_t>(r.Bottom - by)};
}

// Keeps a box within the 32-bit range after widening by a pen.
TRect WidenRect(const TRect& r, int32_t lo, int32_t hi)
{
    auto c = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    return {c(int64_t{r.Left} - lo), c(int64_t{r.Top} - lo), c(int64_t{r.Right} + hi), c(int64_t{r.Bottom} + hi)};
}

}  // namespace

TRasterizer::TRasterizer(const TPixelSurface& surface, const TRect& clip, TPixelFormat format)
    : surface_(surface), clip_(IntersectRect(clip, TRect{0, 0, surface.Width, surface.Height})), format_(format),
      quantize_(format == pf15bit || format == pf16bit)
{
    if (!surface_.Bits) clip_ = {};
}

void TRasterizer::ApplyPixel(uint32_t* p, const TPaint& paint) const
{
    uint32_t v = paint.Mode == pmCopy ? paint.Color : ApplyRop2(kRop2Table[paint.Mode], paint.Color, *p);
    if (quantize_) v = QuantizePixel(v, format_);
    *p = v;
}

void TRasterizer::Plot(int64_t x, int64_t y, const TPaint& paint)
{
    if (x < clip_.Left || x >= clip_.Right || y < clip_.Top || y >= clip_.Bottom) return;
    ApplyPixel(surface_.Row(static_cast<int32_t>(y)) + x, paint);
}

void TRasterizer::FillSpan(int64_t y, int64_t x0, int64_t x1, const TPaint& paint)
{
    if (y < clip_.Top || y >= clip_.Bottom) return;
    x0 = std::max<int64_t>(x0, clip_.Left);
    x1 = std::min<int64_t>(x1, clip_.Right);
    if (x0 >= x1) return;
    uint32_t* row = surface_.Row(static_cast<int32_t>(y));
    if (paint.Mode == pmCopy) {
        const uint32_t v = quantize_ ? QuantizePixel(paint.Color, format_) : paint.Color;
        std::fill(row + x0, row + x1, v);
        return;
    }
    for (int64_t x = x0; x < x1; ++x)
        ApplyPixel(row + x, paint);
}

void TRasterizer::FillRect(const TRect& r, const TPaint& paint, TBrushStyle style)
{
    const TRect box = IntersectRect(NormalizedRect(r), clip_);
    if (box.IsEmpty()) return;
    for (int32_t y = box.Top; y < box.Bottom; ++y) {
        if (style == bsSolid) {
            FillSpan(y, box.Left, box.Right, paint);
            continue;
        }
        uint32_t* row = surface_.Row(y);
        for (int32_t x = box.Left; x < box.Right; ++x)
            if (HatchPixel(style, x, y)) ApplyPixel(row + x, paint);
    }
}

void AdvanceDash(TDashState& dash, int64_t dx, int64_t dy)
{
    const int64_t n = std::max(std::llabs(dx), std::llabs(dy));
    dash.Phase = static_cast<int32_t>((dash.Phase + n % kDashPeriod) % kDashPeriod);
}

void TRasterizer::Line(int64_t x0, int64_t y0, int64_t x1, int64_t y1, const TShapeStyle& style, TDashState& dash)
{
    const int64_t dx = x1 - x0, dy = y1 - y0;
    if (dx == 0 && dy == 0) return;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const int64_t n = xMajor ? std::llabs(dx) : std::llabs(dy);
    const int64_t m0 = xMajor ? x0 : y0;
    const int64_t q0 = xMajor ? y0 : x0;
    const int64_t sm = (xMajor ? dx : dy) > 0 ? 1 : -1;
    const int64_t dq = xMajor ? dy : dx;
    const int64_t phase0 = dash.Phase;
    AdvanceDash(dash, dx, dy);
    if (clip_.IsEmpty()) return;

    // Pixel i lies at major m0 + i * sm and minor q0 + round(i * dq / n), halves upwards:
    // the exact rational position, so a clipped line keeps the pixels of the whole line.
    const int64_t cLo = xMajor ? clip_.Left : clip_.Top;
    const int64_t cHi = xMajor ? clip_.Right : clip_.Bottom;
    int64_t iLo = sm > 0 ? cLo - m0 : m0 - cHi + 1;
    int64_t iHi = sm > 0 ? cHi - m0 : m0 - cLo + 1;
    iLo = std::max<int64_t>(iLo, 0);
    iHi = std::min<int64_t>(iHi, n);
    if (iLo >= iHi) return;

    const int64_t den = 2 * n;
    const Int128 num = Int128{2} * iLo * dq + n;
    int64_t q = q0 + FloorDiv(num, den);
    int64_t rem = static_cast<int64_t>(num - Int128{FloorDiv(num, den)} * den);
    const int64_t qLo = xMajor ? clip_.Top : clip_.Left;
    const int64_t qHi = xMajor ? clip_.Bottom : clip_.Right;

    const TOutlineDash pattern(style);
    int64_t m = m0 + iLo * sm;
    for (int64_t i = iLo; i < iHi; ++i) {
        if (q >= qLo && q < qHi) {
            if (const TPaint* paint = pattern.At(phase0 + i)) {
                const int64_t x = xMajor ? m : q, y = xMajor ? q : m;
                ApplyPixel(surface_.Row(static_cast<int32_t>(y)) + x, *paint);
            }
        }
        m += sm;
        rem += 2 * dq;
        if (rem >= den) {
            rem -= den;
            ++q;
        } else if (rem < 0) {
            rem += den;
            --q;
        }
    }
}

// The pixels of Line for a solid copy-mode pen: both clips are worked out once, then the
// pixels are written along the surface by offsets.
int64_t TRasterizer::SolidHairline(int64_t x0, int64_t y0, int64_t x1, int64_t y1, uint32_t v)
{
    const int64_t dx = x1 - x0, dy = y1 - y0;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const int64_t n = xMajor ? std::llabs(dx) : std::llabs(dy);
    if (n == 0 || clip_.IsEmpty()) return n;
    const int64_t m0 = xMajor ? x0 : y0;
    const int64_t q0 = xMajor ? y0 : x0;
    const int64_t sm = (xMajor ? dx : dy) > 0 ? 1 : -1;
    const int64_t dq = xMajor ? dy : dx;

    const int64_t cLo = xMajor ? clip_.Left : clip_.Top;
    const int64_t cHi = xMajor ? clip_.Right : clip_.Bottom;
    int64_t iLo = std::max<int64_t>(sm > 0 ? cLo - m0 : m0 - cHi + 1, 0);
    int64_t iHi = std::min<int64_t>(sm > 0 ? cHi - m0 : m0 - cLo + 1, n);
    if (iLo >= iHi) return n;

    // Pixel i lies on minor q0 + floor((2 i dq + n) / 2n), monotonic in i: the steps on
    // the picture's minor span form one range.
    const int64_t qLo = xMajor ? clip_.Top : clip_.Left;
    const int64_t qHi = xMajor ? clip_.Bottom : clip_.Right;
    if (std::min(q0, q0 + dq) < qLo || std::max(q0, q0 + dq) >= qHi) {
        if (dq == 0) return n;
        auto bounded = [n](Int128 i) { return static_cast<int64_t>(std::clamp<Int128>(i, -1, n + 1)); };
        const Int128 a = qLo - q0, b = qHi - q0, e = 2 * Int128{std::llabs(dq)};
        if (dq > 0) {
            // q >= qLo from ceil(n (2a - 1) / 2dq); q < qHi before ceil(n (2b - 1) / 2dq).
            iLo = std::max(iLo, bounded(-FloorQuotient(-(n * (2 * a - 1)), e)));
            iHi = std::min(iHi, bounded(-FloorQuotient(-(n * (2 * b - 1)), e)));
        } else {
            iLo = std::max(iLo, bounded(FloorQuotient(n * (1 - 2 * b), e) + 1));
            iHi = std::min(iHi, bounded(FloorQuotient(n * (1 - 2 * a), e) + 1));
        }
        if (iLo >= iHi) return n;
    }

    const int64_t den = 2 * n;
    int64_t q = q0, rem = n;
    if (iLo != 0) {
        const Int128 num = Int128{2} * iLo * dq + n;
        const int64_t whole = FloorDiv(num, den);
        q = q0 + whole;
        rem = static_cast<int64_t>(num - Int128{whole} * den);
    }
    const int64_t m = m0 + iLo * sm;
    const intptr_t stride = surface_.Stride;
    const intptr_t majorStep = xMajor ? sm : sm * stride;
    const intptr_t minorStep = xMajor ? stride : 1;
    uint32_t* const bits = surface_.Bits;
    intptr_t at = (xMajor ? q : m) * stride + (xMajor ? m : q);
    const int64_t count = iHi - iLo;
    const int64_t step = 2 * dq;
    if (dq == 0) {
        for (int64_t k = 0; k < count; ++k, at += majorStep)
            bits[at] = v;
    } else if (dq > 0) {
        for (int64_t k = 0; k < count; ++k, at += majorStep) {
            bits[at] = v;
            rem += step;
            if (rem >= den) {
                rem -= den;
                at += minorStep;
            }
        }
    } else {
        for (int64_t k = 0; k < count; ++k, at += majorStep) {
            bits[at] = v;
            rem += step;
            if (rem < 0) {
                rem += den;
                at -= minorStep;
            }
        }
    }
    return n;
}

void TRasterizer::WideLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int32_t width, const TPaint& paint)
{
    if (clip_.IsEmpty()) return;
    const double r = width / 2.0;
    // Even widths sit half a pixel up and left, so a width-2 line covers two rows.
    const double shift = (width % 2 == 0) ? -0.5 : 0.0;
    double ax = double(x0) + shift, ay = double(y0) + shift;
    double bx = double(x1) + shift, by = double(y1) + shift;
    const double margin = r + 2.0;
    if (!ClipSegment(
            ax, ay, bx, by, clip_.Left - margin, clip_.Top - margin, clip_.Right + margin, clip_.Bottom + margin))
        return;
    const double ex = bx - ax, ey = by - ay;
    const double len = std::hypot(ex, ey);
    const double ux = len > 0 ? ex / len : 0.0, uy = len > 0 ? ey / len : 0.0;
    const int64_t yTop = std::max<int64_t>(clip_.Top, static_cast<int64_t>(std::floor(std::min(ay, by) - r)));
    const int64_t yBottom = std::min<int64_t>(clip_.Bottom - 1, static_cast<int64_t>(std::ceil(std::max(ay, by) + r)));
    for (int64_t y = yTop; y <= yBottom; ++y) {
        double lo = HUGE_VAL, hi = -HUGE_VAL;
        for (const auto& [px, py] : {std::pair{ax, ay}, std::pair{bx, by}}) {
            const double h = r * r - (double(y) - py) * (double(y) - py);
            if (h >= 0) Hull(lo, hi, px - std::sqrt(h), px + std::sqrt(h));
        }
        if (len > 0) {
            double a1, b1, a2, b2;
            // Along the segment: t = (x - ax) * ux + (y - ay) * uy in [0, len].
            LinearRange(ux, (double(y) - ay) * uy - ax * ux, 0.0, len, a1, b1);
            // Across it: n = -(x - ax) * uy + (y - ay) * ux in [-r, r].
            LinearRange(-uy, (double(y) - ay) * ux + ax * uy, -r, r, a2, b2);
            Hull(lo, hi, std::max(a1, a2), std::min(b1, b2));
        }
        if (lo > hi) continue;
        const double xl = std::max(std::ceil(lo - kEps), double(clip_.Left));
        const double xr = std::min(std::floor(hi + kEps) + 1.0, double(clip_.Right));
        if (xl < xr) FillSpan(y, static_cast<int64_t>(xl), static_cast<int64_t>(xr), paint);
    }
}

void TRasterizer::Stroke(std::span<const TPoint> points, bool closed, const TShapeStyle& style, TDashState& dash)
{
    if (!style.PenVisible || points.empty()) return;
    const size_t n = points.size();
    const size_t segments = closed ? n : n - 1;
    if (style.PenWidth <= 1 && style.Pen.Mode == pmCopy && !IsDashed(style.PenStyle)) {
        const uint32_t v = quantize_ ? QuantizePixel(style.Pen.Color, format_) : style.Pen.Color;
        int64_t phase = dash.Phase;
        for (size_t i = 0; i < segments; ++i) {
            const TPoint a = points[i], b = points[i + 1 < n ? i + 1 : 0];
            phase = (phase + SolidHairline(a.X, a.Y, b.X, b.Y, v)) % kDashPeriod;
        }
        dash.Phase = static_cast<int32_t>(phase);
        return;
    }
    for (size_t i = 0; i < segments; ++i) {
        const TPoint a = points[i], b = points[(i + 1) % n];
        if (style.PenWidth > 1)
            WideLine(a.X, a.Y, b.X, b.Y, style.PenWidth, style.Pen);
        else
            Line(a.X, a.Y, b.X, b.Y, style, dash);
    }
}

void TRasterizer::Polygon(std::span<const TPoint> points, const TShapeStyle& style)
{
    if (points.size() < 2) return;
    if (style.BrushVisible && points.size() >= 3 && !clip_.IsEmpty()) {
        int64_t yMin = INT64_MAX, yMax = INT64_MIN;
        for (const TPoint& p : points) {
            yMin = std::min<int64_t>(yMin, p.Y);
            yMax = std::max<int64_t>(yMax, p.Y);
        }
        yMin = std::max<int64_t>(yMin, clip_.Top);
        yMax = std::min<int64_t>(yMax, clip_.Bottom);
        std::vector<int64_t> xs;
        // Alternate fill: a pixel is inside when its centre is; left edges belong to the
        // polygon, right edges and the bottom row do not.
        for (int64_t y = yMin; y < yMax; ++y) {
            xs.clear();
            for (size_t i = 0; i < points.size(); ++i) {
                const TPoint a = points[i], b = points[(i + 1) % points.size()];
                if (a.Y == b.Y) continue;
                const int64_t lo = std::min(a.Y, b.Y), hi = std::max(a.Y, b.Y);
                if (y < lo || y >= hi) continue;
                const int64_t den = int64_t{b.Y} - a.Y;
                const Int128 num = Int128{y - a.Y} * (int64_t{b.X} - a.X);
                xs.push_back(a.X + (den > 0 ? CeilDiv(num, den) : CeilDiv(-num, -den)));
            }
            std::sort(xs.begin(), xs.end());
            for (size_t k = 0; k + 1 < xs.size(); k += 2) {
                if (style.BrushStyle == bsSolid) {
                    FillSpan(y, xs[k], xs[k + 1], style.Brush);
                    continue;
                }
                const int64_t x0 = std::max<int64_t>(xs[k], clip_.Left);
                const int64_t x1 = std::min<int64_t>(xs[k + 1], clip_.Right);
                for (int64_t x = x0; x < x1; ++x)
                    if (HatchPixel(style.BrushStyle, x, y)) Plot(x, y, style.Brush);
            }
        }
    }
    TDashState dash;
    Stroke(points, true, style, dash);
}

void TRasterizer::Rectangle(TRect r, const TShapeStyle& style)
{
    r = NormalizedRect(r);
    auto fill = [&](const TRect& box) {
        if (style.BrushVisible) FillRect(box, style.Brush, style.BrushStyle);
    };
    if (!style.PenVisible) {
        // As on GDI: without a pen the filled area is one pixel smaller.
        fill({r.Left, r.Top, r.Right - 1, r.Bottom - 1});
        return;
    }
    if (r.IsEmpty()) return;
    if (style.PenWidth > 1) {
        // A wide pen is centred on the path through the corner pixels (inside the box for
        // an inside-frame pen), with round joins: pixel centres within half the width of it.
        const int32_t w = style.PenWidth;
        const TRect outer = style.InsideFrame ? r : WidenRect(r, w / 2, (w - 1) / 2);
        const TRect inner = ShrinkRect(outer, w);
        const double radius = w / 2.0, shift = (w % 2 == 0) ? -0.5 : 0.0;
        const double pathLeft = double(outer.Left) + w / 2 + shift;
        const double pathRight = double(outer.Right) - 1 - (w - 1) / 2 + shift;
        const double pathTop = double(outer.Top) + w / 2 + shift;
        const double pathBottom = double(outer.Bottom) - 1 - (w - 1) / 2 + shift;
        for (int64_t y = std::max(outer.Top, clip_.Top); y < std::min(outer.Bottom, clip_.Bottom); ++y) {
            if (inner.IsEmpty() || y < inner.Top || y >= inner.Bottom) {
                const double dy = y < pathTop ? pathTop - double(y) : std::max(double(y) - pathBottom, 0.0);
                const double reach = std::sqrt(std::max(radius * radius - dy * dy, 0.0));
                const auto left =
                    static_cast<int64_t>(std::max(std::ceil(pathLeft - reach - kEps), double(outer.Left)));
                const auto right =
                    static_cast<int64_t>(std::min(std::floor(pathRight + reach + kEps) + 1.0, double(outer.Right)));
                FillSpan(y, left, right, style.Pen);
            } else {
                FillSpan(y, outer.Left, inner.Left, style.Pen);
                FillSpan(y, inner.Right, outer.Right, style.Pen);
            }
        }
        if (!inner.IsEmpty()) fill(inner);
        return;
    }
    const bool dashed = style.PenStyle >= psDash && style.PenStyle <= psDashDotDot;
    if (dashed && r.Width() > 1 && r.Height() > 1) {
        const TPoint path[4] = {
            {r.Left, r.Top}, {r.Right - 1, r.Top}, {r.Right - 1, r.Bottom - 1}, {r.Left, r.Bottom - 1}};
        fill(ShrinkRect(r, 1));
        TDashState dash;
        Stroke(path, true, style, dash);
        return;
    }
    // Each outline pixel exactly once, so an inverting pen drawn twice restores the picture.
    FillSpan(r.Top, r.Left, r.Right, style.Pen);
    if (r.Height() > 1) FillSpan(r.Bottom - 1, r.Left, r.Right, style.Pen);
    for (int64_t y = std::max<int64_t>(int64_t{r.Top} + 1, clip_.Top);
         y < std::min<int64_t>(int64_t{r.Bottom} - 1, clip_.Bottom);
         ++y) {
        Plot(r.Left, y, style.Pen);
        if (r.Width() > 1) Plot(int64_t{r.Right} - 1, y, style.Pen);
    }
    if (r.Width() > 2 && r.Height() > 2) fill(ShrinkRect(r, 1));
}

template <typename Member, typename EdgePaint>
void TRasterizer::FillRegion(TRect box, const TShapeStyle& style, const Member& member, const EdgePaint& edgePaint)
{
    box = NormalizedRect(box);
    const bool pen = style.PenVisible;
    if (!pen) {
        box.Right -= 1;
        box.Bottom -= 1;
    }
    const int32_t w = pen ? style.PenWidth : 1;
    if (pen && w > 1 && !style.InsideFrame) box = WidenRect(box, w / 2, (w - 1) / 2);
    if (box.IsEmpty() || clip_.IsEmpty()) return;
    const TRect inner = ShrinkRect(box, w);
    const TRect area = IntersectRect(box, clip_);
    if (area.IsEmpty()) return;

    // Membership of three rows at a time, one pixel wider on each side, for the
    // four-neighbour test of the one-pixel outline.
    const int64_t x0 = int64_t{area.Left} - 1, width = area.Width() + 2;
    std::vector<uint8_t> rows(static_cast<size_t>(width) * 3);
    auto fillRow = [&](int64_t y, uint8_t* row) {
        for (int64_t i = 0; i < width; ++i)
            row[i] = member(box, x0 + i, y) ? 1 : 0;
    };
    uint8_t* above = rows.data();
    uint8_t* cur = above + width;
    uint8_t* below = cur + width;
    fillRow(int64_t{area.Top} - 1, above);
    fillRow(area.Top, cur);
    for (int64_t y = area.Top; y < area.Bottom; ++y) {
        fillRow(y + 1, below);
        uint32_t* line = surface_.Row(static_cast<int32_t>(y));
        for (int64_t i = 1; i + 1 < width; ++i) {
            if (!cur[i]) continue;
            const int64_t x = x0 + i;
            bool edge = false;
            if (pen && w > 1)
                edge = inner.IsEmpty() || !member(inner, x, y);
            else if (pen)
                edge = !cur[i - 1] || !cur[i + 1] || !above[i] || !below[i];
            if (edge) {
                if (const TPaint* paint = edgePaint(x, y)) ApplyPixel(line + x, *paint);
                continue;
            }
            if (style.BrushVisible && (style.BrushStyle == bsSolid || HatchPixel(style.BrushStyle, x, y)))
                ApplyPixel(line + x, style.Brush);
        }
        std::swap(above, cur);
        std::swap(cur, below);
    }
}

template <typename RowSpan, typename EdgePaint>
void TRasterizer::FillRowSpans(TRect box, const TShapeStyle& style, const RowSpan& rowSpan, const EdgePaint& edgePaint)
{
    // The pixels FillRegion paints, a row's members taken as one span: the outline where a
    // four-neighbour (or, for a wide pen, the inner shape) leaves the region, the brush in
    // between.
    box = NormalizedRect(box);
    const bool pen = style.PenVisible;
    if (!pen) {
        box.Right -= 1;
        box.Bottom -= 1;
    }
    const int32_t w = pen ? style.PenWidth : 1;
    if (pen && w > 1 && !style.InsideFrame) box = WidenRect(box, w / 2, (w - 1) / 2);
    if (box.IsEmpty() || clip_.IsEmpty()) return;
    const TRect inner = ShrinkRect(box, w);
    const TRect area = IntersectRect(box, clip_);
    if (area.IsEmpty()) return;
    const bool solid = style.BrushVisible && style.BrushStyle == bsSolid;
    const bool hatched = style.BrushVisible && style.BrushStyle != bsSolid;

    TSpan above = rowSpan(box, int64_t{area.Top} - 1);
    TSpan cur = rowSpan(box, area.Top);
    for (int64_t y = area.Top; y < area.Bottom; ++y) {
        const TSpan below = rowSpan(box, y + 1);
        const int64_t l = std::max<int64_t>(cur.Left, area.Left), r = std::min<int64_t>(cur.Right, area.Right);
        if (l < r) {
            // [il, ir): the pixels that are not outline.
            int64_t il = cur.Left, ir = cur.Right;
            if (pen && w > 1) {
                const TSpan in = inner.IsEmpty() ? TSpan{} : rowSpan(inner, y);
                il = std::max(il, in.Left);
                ir = std::min(ir, in.Right);
            } else if (pen) {
                il = std::max({il + 1, above.Left, below.Left});
                ir = std::min({ir - 1, above.Right, below.Right});
            }
            il = std::clamp(il, l, r);
            ir = std::clamp(ir, il, r);
            uint32_t* line = surface_.Row(static_cast<int32_t>(y));
            auto outline = [&](int64_t from, int64_t to) {
                for (int64_t x = from; x < to; ++x)
                    if (const TPaint* paint = edgePaint(x, y)) ApplyPixel(line + x, *paint);
            };
            if (pen) {
                outline(l, il);
                outline(ir, r);
            }
            if (solid)
                FillSpan(y, il, ir, style.Brush);
            else if (hatched)
                for (int64_t x = il; x < ir; ++x)
                    if (HatchPixel(style.BrushStyle, x, y)) ApplyPixel(line + x, style.Brush);
        }
        above = cur;
        cur = below;
    }
}

namespace {

// The members of an ellipse's row: a run symmetric about the centre, its ends found by
// bisection on the same membership test the pixel-by-pixel fill makes.
TRasterizer::TSpan EllipseRow(const TRect& box, int64_t y)
{
    const TEllipseGeom e(box);
    // 2 Cx is an integer: x and 2 Cx - x lie at the same distance from the centre.
    const int64_t twice = int64_t{box.Left} + box.Right - 1;
    const int64_t mid = twice >= 0 ? twice / 2 : -((-twice + 1) / 2);
    if (!e.Contains(mid, y)) return {};
    int64_t lo = int64_t{box.Left} - 1, hi = mid;  // lo outside, hi inside
    while (hi - lo > 1) {
        const int64_t m = lo + (hi - lo) / 2;
        (e.Contains(m, y) ? hi : lo) = m;
    }
    return {hi, twice - hi + 1};
}

}  // namespace

void TRasterizer::Ellipse(TRect r, const TShapeStyle& style)
{
    const TOutlineDash pattern(style);
    const TEllipseGeom whole(NormalizedRect(r));
    const TEllipsePath path(whole);
    FillRowSpans(r, style, EllipseRow, [&](int64_t x, int64_t y) {
        return pattern.Dashed() ? pattern.At(path.At(double(x) - whole.Cx, double(y) - whole.Cy)) : &style.Pen;
    });
}

void TRasterizer::RoundRect(TRect r, int32_t cornerWidth, int32_t cornerHeight, const TShapeStyle& style)
{
    // The corners: quarter ellipses of half axes rx and ry centred at (cl or cr, ct or cb),
    // in the pixel-centre coordinates of the box.
    struct TCorners {
        double Rx, Ry, Cl, Cr, Ct, Cb;
        TCorners(const TRect& box, int32_t cw, int32_t ch)
            : Rx(std::min(std::abs(double(cw)), double(box.Width())) / 2.0),
              Ry(std::min(std::abs(double(ch)), double(box.Height())) / 2.0), Cl(box.Left + Rx - 0.5),
              Cr(box.Right - Rx - 0.5), Ct(box.Top + Ry - 0.5), Cb(box.Bottom - Ry - 0.5)
        {
        }
        // Offset of a pixel from the nearest corner centre; zero along the straight edges.
        std::pair<double, double> Offset(int64_t x, int64_t y) const
        {
            const double px = double(x), py = double(y);
            return {px < Cl ? px - Cl : (px > Cr ? px - Cr : 0.0), py < Ct ? py - Ct : (py > Cb ? py - Cb : 0.0)};
        }
    };
    const TCorners corners(NormalizedRect(r), cornerWidth, cornerHeight);
    if (corners.Rx <= 0.0 || corners.Ry <= 0.0) {
        Rectangle(r, style);
        return;
    }
    // A dashed outline runs counter-clockwise from the top of the right edge: each corner
    // as a quarter of an ellipse, the edges between them one step per pixel.
    const TOutlineDash pattern(style);
    const TEllipsePath path(corners.Rx, corners.Ry);
    const double q = path.Quarter(), hw = corners.Cr - corners.Cl, hv = corners.Cb - corners.Ct;
    auto position = [&](int64_t x, int64_t y) {
        const auto [ex, ey] = corners.Offset(x, y);
        if (ex != 0.0 && ey != 0.0) {
            const double along = path.At(ex, ey);
            if (ey < 0.0) return ex > 0.0 ? along : along + hw;
            return ex < 0.0 ? along + hw + hv : along + 2.0 * hw + hv;
        }
        if (ey < 0.0) return q + (corners.Cr - double(x));
        if (ex < 0.0) return 2.0 * q + hw + (double(y) - corners.Ct);
        if (ey > 0.0) return 3.0 * q + hw + hv + (double(x) - corners.Cl);
        return 4.0 * q + 2.0 * hw + hv + (corners.Cb - double(y));
    };
    FillRegion(
        r,
        style,
        [=](const TRect& box, int64_t x, int64_t y) {
            if (x < box.Left || x >= box.Right || y < box.Top || y >= box.Bottom) return false;
            const TCorners c(box, cornerWidth, cornerHeight);
            const auto [ex, ey] = c.Offset(x, y);
            return InUnitCircle(ex / c.Rx, ey / c.Ry, c.Rx, c.Ry);
        },
        [&](int64_t x, int64_t y) { return pattern.Dashed() ? pattern.At(position(x, y)) : &style.Pen; });
}

void TRasterizer::ArcShape(TRect r, TPoint start, TPoint end, TArcKind kind, const TShapeStyle& style)
{
    r = NormalizedRect(r);
    const TEllipseGeom whole(r);
    const TSector sector(whole.Cx, whole.Cy, start, end);
    const bool full = sector.Sweep >= 2.0 * std::numbers::pi - 1e-12;
    auto ellipseMember = [](const TRect& box, int64_t x, int64_t y) { return TEllipseGeom(box).Contains(x, y); };

    // A dashed outline runs from the arc's start along the arc, then for a pie to the
    // centre and back to the start, for a chord straight back to the start.
    const TOutlineDash pattern(style);
    const TEllipsePath path(whole);
    const auto [sx, sy] = path.OnRay(double(start.X) - whole.Cx, double(start.Y) - whole.Cy);
    const auto [ex, ey] = path.OnRay(double(end.X) - whole.Cx, double(end.Y) - whole.Cy);
    const double s0 = path.At(sx, sy);
    auto alongArc = [&](double position) {
        const double d = position - s0;
        return d < -0.5 ? d + path.Length() : d;
    };
    const double arcLength = full ? path.Length() : alongArc(path.At(ex, ey));
    auto onArc = [&](int64_t x, int64_t y) {
        return full || !whole.Contains(x - 1, y) || !whole.Contains(x + 1, y) || !whole.Contains(x, y - 1) ||
               !whole.Contains(x, y + 1);
    };
    // straight(dx, dy): the position of an outline pixel off the arc.
    auto outline = [&](const auto& straight) {
        return [&, straight](int64_t x, int64_t y) -> const TPaint* {
            if (!pattern.Dashed()) return &style.Pen;
            const double dx = double(x) - whole.Cx, dy = double(y) - whole.Cy;
            return pattern.At(onArc(x, y) ? alongArc(path.At(dx, dy)) : straight(dx, dy));
        };
    };

    if (kind == akArc) {
        // The part of the ellipse's outline within the sector; nothing is filled.
        if (!style.PenVisible) return;
        TShapeStyle unfilled = style;
        unfilled.BrushVisible = false;
        const auto arcPaint = outline([](double, double) { return 0.0; });
        FillRegion(r, unfilled, ellipseMember, [&](int64_t x, int64_t y) -> const TPaint* {
            return sector.Contains(double(x) - whole.Cx, double(y) - whole.Cy) ? arcPaint(x, y) : nullptr;
        });
        return;
    }
    if (kind == akPie) {
        FillRegion(
            r,
            style,
            [&](const TRect& box, int64_t x, int64_t y) {
                const TEllipseGeom e(box);
                return e.Contains(x, y) && sector.Contains(double(x) - e.Cx, double(y) - e.Cy);
            },
            outline([&, ex = ex, ey = ey, sx = sx, sy = sy](double dx, double dy) {
                // On the nearer radius: towards the centre from the arc's end, or out to its start.
                if (SegmentDistance(dx, dy, ex, ey) <= SegmentDistance(dx, dy, sx, sy))
                    return arcLength + ChebyshevSteps(ex, ey, dx, dy);
                return arcLength + ChebyshevSteps(ex, ey, 0.0, 0.0) + ChebyshevSteps(0.0, 0.0, dx, dy);
            }));
        return;
    }
    // Chord: the part of the ellipse on the arc's side of the line joining the arc's ends.
    auto onEllipse = [&](double angle) {
        return std::pair{whole.Cx + whole.A * std::cos(angle), whole.Cy - whole.B * std::sin(angle)};
    };
    const auto [cx0, cy0] = onEllipse(sector.Start);
    const auto [cx1, cy1] = onEllipse(sector.Start + sector.Sweep);
    const auto [mx, my] = onEllipse(sector.Start + sector.Sweep / 2.0);
    auto side = [cx0 = cx0, cy0 = cy0, cx1 = cx1, cy1 = cy1](double x, double y) {
        return (cx1 - cx0) * (y - cy0) - (cy1 - cy0) * (x - cx0);
    };
    const double arcSide = side(mx, my);
    FillRegion(
        r,
        style,
        [&](const TRect& box, int64_t x, int64_t y) {
            if (!TEllipseGeom(box).Contains(x, y)) return false;
            if (full) return true;
            const double s = side(double(x), double(y));
            return arcSide >= 0 ? s >= -0.5 : s <= 0.5;
        },
        outline([&, ex = ex, ey = ey](double dx, double dy) { return arcLength + ChebyshevSteps(ex, ey, dx, dy); }));
}

void TRasterizer::BlitMask(int64_t x, int64_t y, const uint8_t* bits, int32_t pitch, int32_t width, int32_t height,
                           const TPaint& paint)
{
    const int64_t rowLo = std::max<int64_t>(0, clip_.Top - y);
    const int64_t rowHi = std::min<int64_t>(height, clip_.Bottom - y);
    const int64_t colLo = std::max<int64_t>(0, clip_.Left - x);
    const int64_t colHi = std::min<int64_t>(width, clip_.Right - x);
    if (paint.Mode == pmCopy) {
        // One stored value for every set bit, found byte by byte (bits outside the clip
        // masked off).
        if (colLo >= colHi) return;
        const uint32_t v = quantize_ ? QuantizePixel(paint.Color, format_) : paint.Color;
        for (int64_t j = rowLo; j < rowHi; ++j) {
            const uint8_t* src = bits + j * pitch;
            uint32_t* line = surface_.Row(static_cast<int32_t>(y + j)) + x;
            for (int64_t b = colLo >> 3; b <= (colHi - 1) >> 3; ++b) {
                unsigned byte = src[b];
                if (byte == 0) continue;
                const int64_t first = b * 8;
                if (first < colLo) byte &= 0xFFu >> (colLo - first);
                if (first + 8 > colHi) byte &= 0xFFu << (first + 8 - colHi);
                while (byte != 0) {
                    const int k = std::countl_zero(static_cast<uint8_t>(byte));
                    line[first + k] = v;
                    byte &= ~(0x80u >> k);
                }
            }
        }
        return;
    }
    for (int64_t j = rowLo; j < rowHi; ++j) {
        const uint8_t* src = bits + j * pitch;
        uint32_t* line = surface_.Row(static_cast<int32_t>(y + j)) + x;
        for (int64_t i = colLo; i < colHi; ++i)
            if (src[i >> 3] & (0x80 >> (i & 7))) ApplyPixel(line + i, paint);
    }
}

namespace {

// Brings n copied pixels to what the format stores, in place: QuantizePixel with the
// format chosen once a row and the channels masked together, so the loop widens.
void StoreRow(uint32_t* row, int64_t n, TPixelFormat format, bool quantize)
{
    if (!quantize) {
        for (int64_t i = 0; i < n; ++i)
            row[i] |= kOpaque;
    } else if (format == pf15bit) {
        for (int64_t i = 0; i < n; ++i) {
            const uint32_t p = row[i];
            row[i] = kOpaque | (p & 0x00F8F8F8u) | ((p >> 5) & 0x00070707u);
        }
    } else {
        for (int64_t i = 0; i < n; ++i) {
            const uint32_t p = row[i];
            row[i] = kOpaque | (p & 0x00F8FCF8u) | ((p >> 5) & 0x00070007u) | ((p >> 6) & 0x00000300u);
        }
    }
}

}  // namespace

void TRasterizer::StretchBlt(const TRect& dest, const TPixelSurface& src, const TRect& srcRect, TCopyMode rop,
                             uint32_t pattern)
{
    const TRect d = NormalizedRect(dest);
    const TRect s = NormalizedRect(srcRect);
    if (d.IsEmpty() || s.IsEmpty() || !src.Bits) return;
    const TRect area = IntersectRect(d, clip_);
    if (area.IsEmpty()) return;
    const int64_t dw = d.Width(), dh = d.Height(), sw = s.Width(), sh = s.Height();

    // Copying within one surface reads from a copy of the source rows it needs.
    std::vector<uint32_t> copy;
    TPixelSurface from = src;
    if (src.Bits == surface_.Bits) {
        copy.assign(src.Bits, src.Bits + static_cast<size_t>(src.Stride) * src.Height);
        from.Bits = copy.data();
    }
    const auto code = static_cast<uint8_t>((static_cast<uint32_t>(rop) >> 16) & 0xFF);
    if (code == 0xCC && dw == sw && dh == sh) {
        // A plain copy one to one: whole runs of each row, the source clipped to its pixels.
        // Each run is copied as a block, then stored in place while it is in the cache
        // (faster than one pass that reads the far source pixel by pixel).
        const int64_t x0 = std::max<int64_t>(area.Left, d.Left - s.Left);
        const int64_t x1 = std::min<int64_t>(area.Right, d.Left - s.Left + from.Width);
        for (int64_t y = area.Top; y < area.Bottom && x0 < x1; ++y) {
            const int64_t sy = s.Top + (y - d.Top);
            if (sy < 0 || sy >= from.Height) continue;
            const uint32_t* srow = from.Row(static_cast<int32_t>(sy)) + (s.Left - d.Left);
            uint32_t* drow = surface_.Row(static_cast<int32_t>(y));
            std::memmove(drow + x0, srow + x0, static_cast<size_t>(x1 - x0) * sizeof(uint32_t));
            StoreRow(drow + x0, x1 - x0, format_, quantize_);
        }
        return;
    }
    std::vector<int64_t> columns(static_cast<size_t>(area.Width()));
    for (int64_t x = area.Left; x < area.Right; ++x)
        columns[static_cast<size_t>(x - area.Left)] = s.Left + ((2 * (x - d.Left) + 1) * sw) / (2 * dw);
    for (int64_t y = area.Top; y < area.Bottom; ++y) {
        const int64_t sy = s.Top + ((2 * (y - d.Top) + 1) * sh) / (2 * dh);
        if (sy < 0 || sy >= from.Height) continue;
        const uint32_t* srow = from.Row(static_cast<int32_t>(sy));
        uint32_t* drow = surface_.Row(static_cast<int32_t>(y));
        for (int64_t x = area.Left; x < area.Right; ++x) {
            const int64_t sx = columns[static_cast<size_t>(x - area.Left)];
            if (sx < 0 || sx >= from.Width) continue;
            uint32_t v = ApplyRop3(code, pattern, srow[sx], drow[x]);
            if (quantize_) v = QuantizePixel(v, format_);
            drow[x] = v;
        }
    }
}

TColor VclColorToRGB(TColor color)
{
    return static_cast<TColor>(static_cast<uint32_t>(ColorToRGB(color)) & kRGBMask);
}

}  // namespace orv::raster
