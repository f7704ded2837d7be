// The map's landmarks: vetoable adding and removing, class visibility and the glyphs.
#include "orvikon/geomap/geomap.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <numbers>
#include <vector>

#include "orvikon/rtl/system.h"

namespace orv {

namespace {

// Every class for -1 and anything outside 0..255.
int32_t ClassFilter(int32_t Class)
{
    return Class < 0 || Class > 255 ? -1 : Class;
}

// The filter has to come from ClassFilter: a raw 300 would match no landmark, as a class is a
// single byte.
bool InClass(const TLandMark& m, int32_t filter)
{
    return filter < 0 || m.Class == filter;
}

// Latitude and longitude differences weigh the same. The value stays squared, so callers compare
// it with a squared radius or with each other and need no root.
double SquaredDegrees(const TLandMark& m, double Lat, double Long)
{
    return (m.Lat - Lat) * (m.Lat - Lat) + (m.Long - Long) * (m.Long - Long);
}

int64_t Nearest(double v)
{
    return RoundToInt64(v);
}

}  // namespace

void TCustomGeoMap::FreshLandMarkBlock()
{
    // Swapping with an empty vector gives the old storage back, which clear() would keep. Pointers
    // and references to landmarks are invalid afterwards.
    std::vector<TLandMark>().swap(landMarks_);
    landMarks_.reserve(GeoMapLandMarkBlock);
}

bool TCustomGeoMap::MayChangeLandMark(TLandMarkAction Action, const TLandMark& Data)
{
    // Without a handler, or with one that leaves the flag alone, the change is allowed.
    bool allowed = true;
    if (OnLandMarkAction) {
        // While this is set, adding, removing and reading landmarks are refused, so Data may refer
        // to an element of landMarks_: the handler cannot make the list move or shrink under it.
        inLandMarkAction_ = true;
        try {
            OnLandMarkAction(this, allowed, Action, Data);
        } catch (...) {
            // Without this reset, a handler that throws would leave every later change refused.
            inLandMarkAction_ = false;
            throw;
        }
        inLandMarkAction_ = false;
    }
    return allowed;
}

void TCustomGeoMap::AppendLandMark(const TLandMark& Data)
{
    // Room grows by a fixed block instead of by the vector's own growth rule. Every append goes
    // through here to keep that.
    if (landMarks_.size() == landMarks_.capacity()) landMarks_.reserve(landMarks_.capacity() + GeoMapLandMarkBlock);
    landMarks_.push_back(Data);
}

void TCustomGeoMap::AddLandMark(double Lat, double Long)
{
    // Supplies all but the position; the guard, the veto and the repaint are those of the full
    // overload.
    TLandMark m = DefaultLandMark;
    AddLandMark(Lat, Long, m.Element, m.Class, m.UserTag, m.ColorFg, m.ColorBg, m.Size, m.Transp, m.Dir, m.Leng);
}

void TCustomGeoMap::AddLandMark(double Lat, double Long, TLandMarkElement Element, uint8_t Class, int32_t UserTag,
                                TColor ColorFg, TColor ColorBg, int32_t Size, bool Transp, int32_t Dir, int32_t Leng)
{
    // A handler's own changes while it decides are not taken.
    if (inLandMarkAction_) return;
    // The values are given by position and must follow the member order of TLandMark.
    const TLandMark m{Lat, Long, Class, UserTag, ColorFg, ColorBg, Size, Transp, Element, Dir, Leng};
    if (!MayChangeLandMark(lmaAdd, m)) return;
    AppendLandMark(m);
    Repaint();
}

// Shared by the radius and rectangle removals. It returns how many landmarks went; the order of
// the remaining ones may change, so indices held by a caller are no longer good.
int32_t TCustomGeoMap::RemoveWhere(int32_t Class, const std::function<bool(const TLandMark&)>& Inside)
{
    if (inLandMarkAction_ || landMarks_.empty()) return 0;
    const int32_t filter = ClassFilter(Class);
    const int32_t n = LandMarkCount();
    // Marks first, landmarks in place; then the holes are filled from the end.
    std::vector<bool> marked(static_cast<size_t>(n) + 1, false);
    int32_t removed = 0;
    // Counts from 1 like the public indices, with marked[0] unused; landmark i lies at
    // landMarks_[i - 1].
    for (int32_t i = 1; i <= n; ++i) {
        const TLandMark& m = landMarks_[i - 1];
        // The handler comes last in the condition, so it is asked only about landmarks that match.
        // As nothing has moved yet, an exception from it leaves the list whole.
        if (InClass(m, filter) && Inside(m) && MayChangeLandMark(lmaRemove, m)) {
            marked[i] = true;
            ++removed;
        }
    }
    // With 5 landmarks and 2 and 4 marked, 5 moves into place 2 and its old place counts as a
    // hole. Then low stops at 4 and high at 3, and the list ends as 1, 5, 3.
    int32_t low = 1, high = n;
    for (;;) {
        while (low <= n && !marked[low])
            ++low;
        while (high >= 1 && marked[high])
            --high;
        if (low >= high) break;
        landMarks_[low - 1] = landMarks_[high - 1];
        marked[high] = true;
        marked[low] = false;
    }
    // high is now the number of landmarks kept: n when none was marked, 0 when all were.
    landMarks_.resize(static_cast<size_t>(high));
    if (landMarks_.empty()) FreshLandMarkBlock();
    Repaint();
    return removed;
}

int32_t TCustomGeoMap::RemoveLandMark(double Lat, double Long, int32_t Class, double Radius)
{
    const double r2 = Radius * Radius;
    // The comparison is strict: with radius 5, a landmark 3 and 4 degrees off has 25 against 25
    // and stays, and radius 0 removes nothing.
    return RemoveWhere(Class, [&](const TLandMark& m) { return SquaredDegrees(m, Lat, Long) < r2; });
}

int32_t TCustomGeoMap::RemoveLandMark(const TRectDouble& Rect, int32_t Class)
{
    return RemoveWhere(Class, [&](const TLandMark& m) {
        // Landmarks on an edge stay. Latitude grows upwards, so top must be the larger value; a
        // rectangle given the other way round matches nothing.
        return Rect.left < m.Long && m.Long < Rect.right && Rect.bottom < m.Lat && m.Lat < Rect.top;
    });
}

int32_t TCustomGeoMap::RemoveLandMark(double Lat, double Long, int32_t Class)
{
    if (inLandMarkAction_ || landMarks_.empty()) return 0;
    const int32_t filter = ClassFilter(Class);
    // Above any squared distance between real positions, which is at most 180² + 360² = 162000.
    double best = 1e10;
    int32_t found = -1;
    for (size_t i = 0; i < landMarks_.size(); ++i) {
        const TLandMark& m = landMarks_[i];
        const double d = SquaredDegrees(m, Lat, Long);
        // Being strict, this keeps the earliest of several landmarks at equal distance.
        if (InClass(m, filter) && d < best) {
            best = d;
            found = static_cast<int32_t>(i);
        }
    }
    int32_t removed = 0;
    // Only the nearest landmark is offered to the handler; after a veto no other one is tried.
    if (found >= 0 && MayChangeLandMark(lmaRemove, landMarks_[found])) {
        // The last landmark fills the gap, which saves moving the rest but changes the order.
        landMarks_[found] = landMarks_.back();
        landMarks_.pop_back();
        removed = 1;
    }
    if (landMarks_.empty()) FreshLandMarkBlock();
    Repaint();
    return removed;
}

void TCustomGeoMap::RemoveLastLandMark()
{
    if (inLandMarkAction_) return;
    if (!landMarks_.empty() && MayChangeLandMark(lmaRemove, landMarks_.back())) {
        landMarks_.pop_back();
        if (landMarks_.empty()) FreshLandMarkBlock();
    }
    Repaint();
}

void TCustomGeoMap::RemoveAllLandMarks()
{
    // Clearing everything does not ask OnLandMarkAction; it is refused only while a handler is
    // deciding.
    if (inLandMarkAction_) return;
    FreshLandMarkBlock();
    Repaint();
}

TLandMark TCustomGeoMap::GetLandMarkData(int32_t Index) const
{
    // Indices run from 1; outside the list the caller gets a value-initialized landmark.
    if (Index < 1 || Index > LandMarkCount()) return {};
    return landMarks_[Index - 1];
}

void TCustomGeoMap::SetLandMarkData(int32_t Index, const TLandMark& Data)
{
    // An index outside the list is ignored. Overwriting asks no handler and requests no repaint.
    if (Index < 1 || Index > LandMarkCount()) return;
    landMarks_[Index - 1] = Data;
}

void TCustomGeoMap::SetClassVisibility(uint8_t Class, bool Visible)
{
    classVisible_[Class] = Visible;
    Repaint();
}

void TCustomGeoMap::DrawLandMarks(TCanvas& Canvas)
{
    // A glyph stays within |Size| + |Leng| + 3 pixels of its place; one wholly outside the
    // clip changes no pixel and is left out. The canvas keeps the pen and brush of the last
    // glyph and the pen position of the last one drawing lines, so those are drawn after
    // the loop: the skipped ones still change no pixel, and the last glyph, if it was drawn,
    // draws the same pixels again (the pen mode is copy). Under a mapping, or on a picture
    // larger than the clamped range, every glyph is drawn.
    const TRect area = Canvas.ClipRect();
    const bool cull = Canvas.MapMode() == MM_TEXT && Canvas.WindowOrg() == TPoint{} &&
                      Canvas.ViewportOrg() == TPoint{} && area.Right <= PixelCoordLimit &&
                      area.Bottom <= PixelCoordLimit;
    auto outside = [&](const TLandMark& m, int32_t x, int32_t y) {
        // Widened before abs, since the most negative 32-bit value has no positive counterpart.
        // Size 5 and Leng 10 give 18.
        const int64_t reach = std::abs(int64_t{m.Size}) + std::abs(int64_t{m.Leng}) + 3;
        const int64_t cx = int64_t{x} - topLeft_.X, cy = int64_t{y} - topLeft_.Y;
        // Right and Bottom lie just outside the clip, hence >= there and < at Left and Top. With
        // Left 0 and a reach of 18, a centre at -19 is outside and one at -18 is drawn.
        return cx + reach < area.Left || cx - reach >= area.Right || cy + reach < area.Top || cy - reach >= area.Bottom;
    };
    // True for the glyphs made with MoveTo and LineTo, the default one included; the other three
    // leave the pen position alone.
    auto movesPen = [](const TLandMark& m) {
        return m.Element != lmSquare && m.Element != lmTriangle && m.Element != lmCircle;
    };
    struct TPlaced {
        const TLandMark* Mark = nullptr;
        int32_t X = 0, Y = 0;
    };
    // last is the latest visible landmark, drawn or not; skippedMover is the latest skipped line
    // glyph with no drawn line glyph after it.
    TPlaced last, skippedMover;
    bool lastSkipped = false;
    for (const TLandMark& m : landMarks_) {
        int32_t x = 0, y = 0;
        if (!classVisible_[m.Class] || !CalcPixelCoords(m.Lat, m.Long, x, y)) continue;
        last = {&m, x, y};
        lastSkipped = cull && outside(m, x, y);
        if (lastSkipped) {
            if (movesPen(m)) skippedMover = last;
            continue;
        }
        DrawLandMarkGlyph(Canvas, m, x, y);
        // This glyph has set the pen position itself, so an earlier skipped one no longer matters.
        if (movesPen(m)) skippedMover = {};
    }
    if (skippedMover.Mark) DrawLandMarkGlyph(Canvas, *skippedMover.Mark, skippedMover.X, skippedMover.Y);
    // Comes second so that pen and brush end as the last glyph leaves them. An arrow skipped
    // before a drawn circle gives the arrow and then the circle again; if both are the same
    // landmark, one drawing is enough.
    if ((lastSkipped || skippedMover.Mark) && last.Mark != skippedMover.Mark)
        DrawLandMarkGlyph(Canvas, *last.Mark, last.X, last.Y);
}

void TCustomGeoMap::DrawLandMarkGlyph(TCanvas& Canvas, const TLandMark& Mark, int32_t X, int32_t Y) const
{
    // Every coordinate in 64 bits, brought into the drawable range last.
    auto at = [](int64_t x, int64_t y) { return TPoint{ClampPixel(x), ClampPixel(y)}; };
    auto line = [&](TPoint from, TPoint to) {
        Canvas.MoveTo(from.X, from.Y);
        Canvas.LineTo(to.X, to.Y);
    };
    const int64_t cx = int64_t{X} - topLeft_.X, cy = int64_t{Y} - topLeft_.Y;
    const int64_t s = Mark.Size, l = Mark.Leng;
    // Degrees clockwise from straight up: x takes +sin and y, which grows downwards, takes -cos,
    // so 90 points right.
    const double a = Mark.Dir * std::numbers::pi / 180.0;
    constexpr double kBarb = 0.3490658504;  // 20 degrees
    const bool t = Mark.Transp;
    Canvas.Pen().SetStyle(psSolid);
    Canvas.Pen().SetWidth(1);
    Canvas.Pen().SetColor(Mark.ColorFg);
    Canvas.Brush().SetColor(Mark.ColorBg);
    // Set anew for each glyph, because a transparent circle leaves the brush clear.
    Canvas.Brush().SetStyle(bsSolid);
    switch (Mark.Element) {
    case lmCross:
        if (!t) {
            Canvas.Pen().SetColor(Mark.ColorBg);
            // Nine copies shifted by up to one pixel form a border in the background colour around
            // the cross drawn afterwards.
            for (int64_t dx = -1; dx <= 1; ++dx)
                for (int64_t dy = -1; dy <= 1; ++dy) {
                    line(at(cx + dx, cy + dy - s), at(cx + dx, cy + dy + s + 1));
                    line(at(cx + dx - s, cy + dy), at(cx + dx + s + 1, cy + dy));
                }
            Canvas.Pen().SetColor(Mark.ColorFg);
        }
        // LineTo leaves out its end point, hence the + 1: each arm reaches s pixels to both sides.
        line(at(cx, cy - s), at(cx, cy + s + 1));
        line(at(cx - s, cy), at(cx + s + 1, cy));
        break;
    case lmSquare: {
        const TPoint outline[] = {
            at(cx - s, cy - s), at(cx - s, cy + s), at(cx + s, cy + s), at(cx + s, cy - s), at(cx - s, cy - s)};
        if (t) {
            Canvas.Polyline(outline);
            break;
        }
        Canvas.Pen().SetColor(Mark.ColorBg);
        Canvas.Polyline(outline);
        Canvas.Pen().SetColor(Mark.ColorFg);
        // Rectangle leaves out its right and bottom edge, so it lies one pixel inside the outline:
        // for s = 5 the outline spans -5..5 and the rectangle -4..4.
        const TPoint tl = at(cx - s + 1, cy - s + 1), br = at(cx + s, cy + s);
        Canvas.Rectangle(tl.X, tl.Y, br.X, br.Y);
        break;
    }
    case lmTriangle: {
        TPoint v[3];
        // The first corner points along Dir, the others lie 120 degrees to either side. Each is
        // rounded in map pixels before topLeft_ is subtracted, so scrolling does not change the
        // shape.
        const double angles[3] = {a, a + 2 * std::numbers::pi / 3, a - 2 * std::numbers::pi / 3};
        for (int k = 0; k < 3; ++k)
            v[k] = at(Nearest(X + s * std::sin(angles[k])) - topLeft_.X,
                      Nearest(Y - s * std::cos(angles[k])) - topLeft_.Y);
        if (t) {
            // Polyline does not close its figure, so the first corner is repeated; Polygon closes
            // by itself.
            const TPoint closed[] = {v[0], v[1], v[2], v[0]};
            Canvas.Polyline(closed);
        } else {
            Canvas.Polygon(v);
        }
        break;
    }
    case lmCircle: {
        if (t) Canvas.Brush().SetStyle(bsClear);
        const TPoint tl = at(cx - s, cy - s), br = at(cx + s, cy + s);
        Canvas.Ellipse(tl.X, tl.Y, br.X, br.Y);
        break;
    }
    case lmArrowFrom:
    case lmArrowTo: {
        const TPoint far = at(Nearest(X + l * std::sin(a)) - topLeft_.X, Nearest(Y - l * std::cos(a)) - topLeft_.Y);
        const TPoint centre = at(cx, cy);
        const bool from = Mark.Element == lmArrowFrom;
        // The head at the tip: away from the landmark, or on it.
        const TPoint tip = from ? far : centre;
        // Turns the barbs back along the shaft from either tip. For ArrowFrom with Dir 0 and Size
        // 10 they end 9 pixels below the tip and 3 to each side.
        const int64_t sign = from ? -1 : 1;
        auto barb = [&](double angle) {
            return at(int64_t{tip.X} + sign * Nearest(s * std::sin(angle)),
                      int64_t{tip.Y} - sign * Nearest(s * std::cos(angle)));
        };
        // Drawn towards the tip, whose pixel LineTo leaves out; the head starts there and covers
        // it.
        line(from ? centre : far, from ? far : centre);
        const TPoint b1 = barb(a + kBarb), b2 = barb(a - kBarb);
        if (t) {
            line(tip, b1);
            line(tip, b2);
        } else {
            const TPoint head[] = {tip, b1, b2};
            Canvas.Polygon(head);
        }
        break;
    }
    default:
        line(at(cx - 4, cy), at(cx + 5, cy));
        line(at(cx, cy - 4), at(cx, cy + 5));
        break;
    }
}

}  // namespace orv
