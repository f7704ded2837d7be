// The map's calibration: lines and points, the parabola fits, pixel to latitude and
// longitude and back, extents and resolution, and the graticule drawing.
#include "orvikon/geomap/geomap.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "orvikon/foundation/univconst.h"
#include "orvikon/numerics/math2.h"
#include "orvikon/rtl/system.h"

namespace orv {

namespace {

// Turns calibration points into parabolas and uses these to convert between image pixels and
// degrees. Adding or removing a point changes lines_ and then calls RecalcGratMat, which refits
// every line into both gratMat_ and fits_. CalcLatitude and CalcLongitude read the matrix,
// CalcPixelCoords and DrawGraticule read fits_, so the two must be filled together. A line's index
// in lines_ and fits_ is its matrix row less one. The corners and the resolution are not part of a
// refit: CalcExtentsAndResolution has to be called after a change before IsPositionWithinMap
// answers for the new calibration.
constexpr double kParallelCode = 1.0;

double Parabola(double K0, double K1, double K2, double v)
{
    return K0 + K1 * v + K2 * v * v;
}

// The nearest integer (halves to even), saturated into the 32-bit range; false when v is
// not finite or lies outside it.
bool RoundToInt32(double v, int32_t& out)
{
    const int64_t r = RoundToInt64(v);
    out = static_cast<int32_t>(std::clamp<int64_t>(r, INT32_MIN, INT32_MAX));
    // The range is tested on the 64-bit value, as the saturated one would always pass: 3e9 stores
    // 2147483647 and returns false. The output is written in either case.
    return std::isfinite(v) && r >= INT32_MIN && r <= INT32_MAX;
}

}  // namespace

// Values are compared exactly, so 10.0 and 10.0000001 are two lines. Returns a 0-based index,
// while CalLine and the matrix rows count from 1.
int32_t TCustomGeoMap::FindLine(TGratLineKind Kind, double Value) const
{
    for (int32_t i = 0; i < numCalLines_; ++i)
        if (lines_[i].Kind == Kind && lines_[i].Value == Value) return i;
    return -1;
}

// Returns false when the line already has 10 points, or when a new line would be the 26th. The
// refit and repaint happen even then.
bool TCustomGeoMap::AddCalibPoint(TGratLineKind Kind, double Value, int32_t X, int32_t Y)
{
    int32_t line = FindLine(Kind, Value);
    if (line < 0 && numCalLines_ < GeoMapMaxCalLines) {
        line = numCalLines_++;
        // The whole record is reset because a slot freed by RemoveCalPointAt still holds its old
        // kind, value and points.
        lines_[line] = TCalLine{Kind, Value, 0, {}};
    }
    bool stored = false;
    if (line >= 0 && lines_[line].NumPoints < GeoMapMaxCalPoints) {
        TCalLine& l = lines_[line];
        l.Points[l.NumPoints++] = {X, Y};
        stored = true;
    }
    RecalcGratMat();
    Repaint();
    return stored;
}

void TCustomGeoMap::RemoveCalPointAt(int32_t Line, int32_t Point)
{
    TCalLine& l = lines_[Line];
    // The last point fills the gap, so nothing is shifted but the order changes: removing A from
    // A, B, C leaves C, B.
    l.Points[Point] = l.Points[l.NumPoints - 1];
    --l.NumPoints;
    // A line does not stay without points. The last line moves into its slot, which changes that
    // line's index and leaves fits_ and the matrix out of step until the caller runs
    // RecalcGratMat.
    if (l.NumPoints == 0) {
        lines_[Line] = lines_[numCalLines_ - 1];
        --numCalLines_;
    }
}

bool TCustomGeoMap::RemoveCalibPoint(TGratLineKind Kind, double Value, int32_t X, int32_t Y)
{
    bool removed = false;
    const int32_t line = FindLine(Kind, Value);
    if (line >= 0) {
        const TCalLine& l = lines_[line];
        // The first match ends the loop, so of two identical points only one goes. Stopping at
        // once also matters because the removal may have put another line in the place l refers
        // to.
        for (int32_t p = 0; p < l.NumPoints && !removed; ++p)
            if (l.Points[p].X == X && l.Points[p].Y == Y) {
                RemoveCalPointAt(line, p);
                removed = true;
            }
    }
    RecalcGratMat();
    Repaint();
    return removed;
}

bool TCustomGeoMap::RemoveCalibPoint(int32_t X, int32_t Y)
{
    // There is no limit on the distance: as long as a point exists, one is removed however far
    // away it lies. The strict comparison keeps the earliest of equally near points, and the
    // differences are taken in double so that they cannot overflow 32 bits.
    double best = static_cast<double>(MaxDouble);
    int32_t bestLine = -1, bestPoint = -1;
    for (int32_t i = 0; i < numCalLines_; ++i)
        for (int32_t p = 0; p < lines_[i].NumPoints; ++p) {
            const double dx = double(lines_[i].Points[p].X) - X, dy = double(lines_[i].Points[p].Y) - Y;
            const double d = dx * dx + dy * dy;
            if (d < best) {
                best = d;
                bestLine = i;
                bestPoint = p;
            }
        }
    if (bestLine >= 0) RemoveCalPointAt(bestLine, bestPoint);
    RecalcGratMat();
    Repaint();
    return bestLine >= 0;
}

// Setting the count to 0 is enough to drop the lines, as the loops stop at numCalLines_; their
// kinds and values may remain in the array.
void TCustomGeoMap::ClearCalibData()
{
    numCalLines_ = 0;
    for (TCalLine& l : lines_)
        l.NumPoints = 0;
    fits_.fill({});
    valid_ = false;
    corners_.fill({});
    (void)gratMat_->Resize(5, 1);
    gratMat_->Fill(0);
    Repaint();
}

bool TCustomGeoMap::RecalcGratMat()
{
    if (numCalLines_ > 0) (void)gratMat_->Resize(5, numCalLines_);
    // All fits are cleared first, so a line that has fallen below three points, or a slot no
    // longer in use, does not keep an old curve.
    fits_.fill({});
    int32_t parallels = 0, meridians = 0;
    TCurveFit fit;
    for (int32_t i = 0; i < numCalLines_; ++i) {
        const TCalLine& l = lines_[i];
        const int32_t row = i + 1;
        if (l.NumPoints < 3) {
            // No fit: the row keeps nothing of an earlier one.
            for (int32_t col = 1; col <= 5; ++col)
                gratMat_->SetVal(col, row, 0);
            continue;
        }
        fit.Init();
        for (int32_t p = 0; p < l.NumPoints; ++p) {
            const TPoint& pt = l.Points[p];
            // A parallel is fitted as y over x and a meridian as x over y. An upright meridian has
            // many y for about one x, so it could not be written as a function of x.
            if (l.Kind == gtlParallel)
                fit.EnterStatValue(pt.X, pt.Y);
            else
                fit.EnterStatValue(pt.Y, pt.X);
        }
        TFit& f = fits_[i];
        double quality = 0;
        fit.CalcParabolFit(f.K0, f.K1, f.K2, quality);
        f.Fitted = true;
        f.Value = l.Value;
        gratMat_->SetVal(1, row, l.Kind == gtlParallel ? kParallelCode : 0.0);
        gratMat_->SetVal(2, row, l.Value);
        gratMat_->SetVal(3, row, f.K0);
        gratMat_->SetVal(4, row, f.K1);
        gratMat_->SetVal(5, row, f.K2);
        ++(l.Kind == gtlParallel ? parallels : meridians);
    }
    // Two of each kind are the least that NearestTwo can interpolate between.
    valid_ = parallels >= 2 && meridians >= 2;
    // Only the matrix is emptied. The fits stay, so DrawGraticule still draws the curves of fitted
    // lines while the conversions refuse to answer.
    if (!valid_) {
        (void)gratMat_->Resize(5, 1);
        gratMat_->Fill(0);
    }
    return valid_;
}

double TCustomGeoMap::RowValue(int32_t Row, int Col) const
{
    return gratMat_->GetVal(Col, Row);
}

template <class Distance>
bool TCustomGeoMap::NearestTwo(TGratLineKind Kind, const Distance& distance, int32_t& R1, int32_t& R2) const
{
    // Rows at a distance of 1e20 or more, or at NaN, are not chosen. A new nearest row pushes the
    // former one to second place, and with equal distances the earlier row stays ahead. R1 and R2
    // are rows from 1, with 0 for none found.
    double best1 = 1e20, best2 = 1e20;
    R1 = R2 = 0;
    for (int32_t i = 0; i < numCalLines_; ++i) {
        if (!fits_[i].Fitted || lines_[i].Kind != Kind) continue;
        const int32_t row = i + 1;
        const double d = distance(row);
        if (d < best1) {
            best2 = best1;
            R2 = R1;
            best1 = d;
            R1 = row;
        } else if (d < best2) {
            best2 = d;
            R2 = row;
        }
    }
    return R1 != 0 && R2 != 0;
}

// Evaluates the parallels at column X, takes the two whose curves pass nearest to Y and
// interpolates linearly between their values. With latitude 50 at y = 100 and 49 at y = 300, Y =
// 150 gives 49 + 1 * (150 - 300) / (100 - 300) = 49.75. Outside the two curves the same formula
// extrapolates: Y = 0 gives 50.5.
double TCustomGeoMap::CalcLatitude(int32_t X, int32_t Y, bool& Valid) const
{
    Valid = false;
    if (!valid_) return 0;
    auto curveAt = [&](int32_t row) { return Parabola(RowValue(row, 3), RowValue(row, 4), RowValue(row, 5), X); };
    int32_t r1 = 0, r2 = 0;
    if (!NearestTwo(
            gtlParallel, [&](int32_t row) { return std::abs(Y - curveAt(row)); }, r1, r2))
        return 0;
    const double y1 = curveAt(r1), y2 = curveAt(r2);
    // Two curves through the same point give no latitude there.
    if (y1 == y2) return 0;
    Valid = true;
    return RowValue(r2, 2) + (RowValue(r1, 2) - RowValue(r2, 2)) * (Y - y2) / (y1 - y2);
}

// The counterpart of CalcLatitude with the axes exchanged: the meridians are evaluated at row Y
// and compared with X.
double TCustomGeoMap::CalcLongitude(int32_t X, int32_t Y, bool& Valid) const
{
    Valid = false;
    if (!valid_) return 0;
    auto curveAt = [&](int32_t row) { return Parabola(RowValue(row, 3), RowValue(row, 4), RowValue(row, 5), Y); };
    int32_t r1 = 0, r2 = 0;
    if (!NearestTwo(
            gtlMeridian, [&](int32_t row) { return std::abs(X - curveAt(row)); }, r1, r2))
        return 0;
    const double x1 = curveAt(r1), x2 = curveAt(r2);
    if (x1 == x2) return 0;
    Valid = true;
    return RowValue(r2, 2) + (RowValue(r1, 2) - RowValue(r2, 2)) * (X - x2) / (x1 - x2);
}

bool TCustomGeoMap::CalcPixelCoords(double Lat, double Long, int32_t& X, int32_t& Y) const
{
    if (!valid_) return false;
    // The fits hold what the fitted rows of GratMat hold; read directly, as every landmark
    // of a repaint comes here.
    auto fit = [&](int32_t row) -> const TFit& { return fits_[static_cast<size_t>(row - 1)]; };
    int32_t p1 = 0, p2 = 0, m1 = 0, m2 = 0;
    if (!NearestTwo(
            gtlParallel, [&](int32_t row) { return std::abs(Lat - fit(row).Value); }, p1, p2) ||
        !NearestTwo(
            gtlMeridian, [&](int32_t row) { return std::abs(Long - fit(row).Value); }, m1, m2))
        return false;
    const TFit &fp1 = fit(p1), &fp2 = fit(p2), &fm1 = fit(m1), &fm2 = fit(m2);
    // Two chosen lines of one value (possible from a file) give no interpolation.
    if (fp1.Value == fp2.Value || fm1.Value == fm2.Value) return false;
    const double P1[3] = {fp1.K0, fp1.K1, fp1.K2}, P2[3] = {fp2.K0, fp2.K1, fp2.K2};
    const double M1[3] = {fm1.K0, fm1.K1, fm1.K2}, M2[3] = {fm2.K0, fm2.K1, fm2.K2};
    double P[3], Q[3];
    // Builds the parallel through Lat and the meridian through Long by interpolating each
    // coefficient. Between latitude 50 with K0 = 100 and 49 with K0 = 300, Lat = 49.75 gives K0 =
    // 300 - 200 * 0.75 = 150.
    for (int k = 0; k < 3; ++k) {
        P[k] = P2[k] + (P1[k] - P2[k]) * (Lat - fp2.Value) / (fp1.Value - fp2.Value);
        Q[k] = M2[k] + (M1[k] - M2[k]) * (Long - fm2.Value) / (fm1.Value - fm2.Value);
    }
    // The crossing of the two curves is found by substitution: y from the parallel at x, then x
    // from the meridian at that y, five times at most. This closes in quickly when parallels run
    // nearly level and meridians nearly upright, as each curve then hardly depends on the other
    // coordinate. It gives up only when both coordinates have passed 50000.
    double x = 500.0, y = 0.0;
    bool gaveUp = false;
    for (int pass = 0; pass < 5 && !gaveUp; ++pass) {
        y = Parabola(P[0], P[1], P[2], x);
        x = Parabola(Q[0], Q[1], Q[2], y);
        gaveUp = std::abs(x) > 50000 && std::abs(y) > 50000;
    }
    // Both roundings are done before the test, so that X and Y are both written even when the
    // result is false.
    const bool inX = RoundToInt32(x, X);
    const bool inY = RoundToInt32(y, Y);
    return !gaveUp && inX && inY;
}

// The far corners are taken at w and h, one past the last pixel. Where a conversion fails, the
// coordinate is stored as 0. The resolution is the distance between the left and right edges at
// half height, divided by the image width.
void TCustomGeoMap::CalcExtentsAndResolution()
{
    const int32_t w = map_->Width(), h = map_->Height();
    auto at = [&](int32_t x, int32_t y) {
        bool valid = false;
        TLatLong p;
        p.Lat = CalcLatitude(x, y, valid);
        p.Long = CalcLongitude(x, y, valid);
        return p;
    };
    corners_[gcoTopLeft] = at(0, 0);
    corners_[gcoBottomLeft] = at(0, h);
    corners_[gcoBottomRight] = at(w, h);
    corners_[gcoTopRight] = at(w, 0);
    const TLatLong left = at(0, h / 2), right = at(w, h / 2);
    // No map, no resolution.
    resolution_ = w > 0 ? SphereGreatCircleDist(6378000.0, left.Lat, left.Long, right.Lat, right.Long) / w : 0.0;
}

bool TCustomGeoMap::IsPositionWithinMap(double Lat, double Long) const
{
    // Only the top-left and bottom-right corners count, with latitude falling downwards and
    // longitude rising to the right. The limits themselves are outside, so while all corners are
    // zero no position is within.
    return corners_[gcoBottomRight].Lat < Lat && Lat < corners_[gcoTopLeft].Lat && corners_[gcoTopLeft].Long < Long &&
           Long < corners_[gcoBottomRight].Long;
}

void TCustomGeoMap::DrawGraticule(TCanvas& Canvas)
{
    const int32_t w = Width(), h = Height();
    const bool curves = showGraticule_ == sgLines || showGraticule_ == sgPointsAndLines;
    const bool markers = showGraticule_ == sgPoints || showGraticule_ == sgPointsAndLines;
    std::vector<TPoint> path;
    // A curve at the control positions 0, 1, .., Extent - 10 and Extent.
    auto positions = [](int32_t extent, auto&& visit) {
        visit(0);
        for (int32_t v = 1; v <= extent - 10; ++v)
            visit(v);
        if (extent > 0) visit(extent);
    };
    for (int32_t i = 0; i < numCalLines_; ++i) {
        const TCalLine& l = lines_[i];
        const TFit& f = fits_[i];
        if (curves && f.Fitted) {
            Canvas.Pen().SetColor(colorGraticule_);
            path.clear();
            const bool parallel = l.Kind == gtlParallel;
            // A parallel is traced across the width and a meridian down the height. An extent of
            // 500 visits 0 to 490 and then 500; one of 10 or less visits just its two ends.
            positions(parallel ? w : h, [&](int32_t v) {
                // Fits are in image pixels, so the control position is shifted by TopLeft before
                // the parabola is evaluated and the result shifted back afterwards. The sum is
                // 64-bit because TopLeft may hold any value.
                const int64_t image = int64_t{parallel ? topLeft_.X : topLeft_.Y} + v;
                int32_t across = 0;
                (void)RoundToInt32(Parabola(f.K0, f.K1, f.K2, double(image)), across);
                const int32_t c = ClampPixel(int64_t{across} - (parallel ? topLeft_.Y : topLeft_.X));
                path.push_back(parallel ? TPoint{v, c} : TPoint{c, v});
            });
            Canvas.Polyline(path);
        }
        // Markers are drawn from the stored points and need no fit, so a line with only one or two
        // points shows them too.
        if (markers) {
            Canvas.Pen().SetColor(colorCalibPoints_);
            for (int32_t p = 0; p < l.NumPoints; ++p) {
                const int32_t cx = ClampPixel(int64_t{l.Points[p].X} - topLeft_.X);
                const int32_t cy = ClampPixel(int64_t{l.Points[p].Y} - topLeft_.Y);
                Canvas.MoveTo(cx - 4, cy);
                Canvas.LineTo(cx + 4, cy);
                Canvas.MoveTo(cx, cy - 4);
                Canvas.LineTo(cx, cy + 4);
            }
        }
    }
}

}  // namespace orv
