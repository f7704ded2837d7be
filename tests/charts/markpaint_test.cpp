// The mark painter on both editions' bitmap canvases (read back pixel by pixel), on the VCL
// printer's pages and on a recording canvas that reports itself as a printer's.
#include "orvikon/charts/markpaint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "orvikon/backends/vcl/printer.h"

#include "tests/backends/canvas_editions.h"
#include "tests/golden_testutil.h"

namespace {

using orv::TPoint;
// Pixels as offsets from the mark point.
using Offsets = std::set<std::pair<int, int>>;

// With the mark point at 8 in a 17 pixel square there are 8 pixels on each side, so the default
// reach of Where covers exactly this bitmap.
constexpr int kSize = 17;
constexpr int kCentre = 8;

// Every non-white pixel of the bitmap, as an offset from (cx, cy).
Offsets Painted(orv::TBitmap& bmp, int cx = kCentre, int cy = kCentre)
{
    // The test is for any colour but white, so a fill in the wrong colour is still reported here,
    // while a mark painted in white would go unseen.
    Offsets out;
    for (int y = 0; y < bmp.Height(); ++y)
        for (int x = 0; x < bmp.Width(); ++x)
            if (bmp.Canvas().Pixel(x, y) != orv::clWhite) out.insert({x - cx, y - cy});
    return out;
}

// Builds an expected set by asking the predicate about each offset of the square -reach..reach.
// Pixels beyond the reach are dropped without notice, so a larger expected shape needs a larger
// reach.
Offsets Where(const std::function<bool(int, int)>& inside, int reach = 8)
{
    Offsets out;
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            if (inside(dx, dy)) out.insert({dx, dy});
    return out;
}
Offsets Box(int l, int t, int r, int b)  // inclusive
{
    // All four bounds belong to the box, so Box(0, -2, 0, 1) is a column of 4 pixels. Bounds in
    // the wrong order give an empty set.
    return Where([=](int dx, int dy) { return dx >= l && dx <= r && dy >= t && dy <= b; });
}
Offsets Ring(int n)  // the outline of the square -n..n
{
    // The larger of the two distances equals n only on the border of the square: Ring(1) has 8
    // pixels and Ring(3) has 24.
    return Where([=](int dx, int dy) { return std::max(std::abs(dx), std::abs(dy)) == n; });
}
Offsets Join(std::initializer_list<Offsets> parts)
{
    // A set keeps a shared pixel once, so the arms of a cross can both contain the mark point.
    Offsets out;
    for (const Offsets& p : parts)
        out.insert(p.begin(), p.end());
    return out;
}

// A glyph drawn as text rows, top to bottom, 'X' set: rows Y-3..Y+3, columns X-3..X+3.
Offsets Picture(std::initializer_list<const char*> rows)
{
    // Each row has to supply seven characters, because indices 0 to 6 are read without a length
    // check. The first row is dy = -3, so a glyph needs all seven rows to be centred on the mark
    // point.
    Offsets out;
    int dy = -3;
    for (const char* row : rows) {
        for (int dx = -3; dx <= 3; ++dx)
            if (row[dx + 3] == 'X') out.insert({dx, dy});
        ++dy;
    }
    return out;
}

// Each test runs once per edition. Make builds the prepared bitmap, Draw paints one mark in its
// middle and hands the bitmap over, so a test can look at the pen and brush left behind as well as
// at the pixels.
class MarkPaint : public ::testing::TestWithParam<TEdition> {
protected:
    // A white bitmap with a red pen and a clear blue brush: everything a mark paints is red,
    // so a filled shape shows that the painter set the brush itself.
    std::unique_ptr<orv::TBitmap> Make(int w = kSize, int h = kSize) const
    {
        auto bmp = GetParam().Make(w, h);
        auto& c = bmp->Canvas();
        c.Pen().SetColor(orv::clRed);
        c.Brush().SetColor(orv::clBlue);
        c.Brush().SetStyle(orv::bsClear);
        return bmp;
    }
    std::unique_ptr<orv::TBitmap> Draw(uint8_t type) const
    {
        auto bmp = Make();
        orv::DrawMark(bmp->Canvas(), type, kCentre, kCentre);
        return bmp;
    }
    // The strict partner of Painted: only pure red counts. When both sets are equal, no pixel was
    // touched with the blue of the brush or with a blended colour.
    static Offsets Red(orv::TBitmap& bmp)
    {
        Offsets out;
        for (int y = 0; y < bmp.Height(); ++y)
            for (int x = 0; x < bmp.Width(); ++x)
                if (bmp.Canvas().Pixel(x, y) == orv::clRed) out.insert({x - kCentre, y - kCentre});
        return out;
    }
};

TEST_P(MarkPaint, GlyphTypesSetExactlyTheirPixels)
{
    const struct {
        uint8_t Type;
        Offsets Expected;
    } rows[] = {
        {1, Picture({".......", ".......", "...X...", "..XXX..", "...X...", ".......", "......."})},
        {2, Picture({".......", "...X...", "...X...", ".XXXXX.", "...X...", "...X...", "......."})},
        {3, Picture({"...X...", "...X...", "...X...", "XXXXXXX", "...X...", "...X...", "...X..."})},
        {4, Picture({".......", ".......", "..X.X..", "...X...", "..X.X..", ".......", "......."})},
        {5, Picture({".......", ".X...X.", "..X.X..", "...X...", "..X.X..", ".X...X.", "......."})},
        {6, Picture({"X.....X", ".X...X.", "..X.X..", "...X...", "..X.X..", ".X...X.", "X.....X"})},
        {18, Picture({"X.X.X.X", ".X.X.X.", "X.X.X.X", ".X.X.X.", "X.X.X.X", ".X.X.X.", "X.X.X.X"})},
        {25, Picture({"XX...XX", "XXX.XXX", ".XXXXX.", "..XXX..", ".XXXXX.", "XXX.XXX", "XX...XX"})},
    };
    for (const auto& row : rows) {
        auto bmp = Draw(row.Type);
        EXPECT_EQ(Painted(*bmp), row.Expected) << "type " << int(row.Type);
        // The first check fixes which pixels changed, this one that they all have the pen's
        // colour.
        EXPECT_EQ(Red(*bmp), row.Expected) << "type " << int(row.Type);
    }
    // The dots lie where dx + dy is even: four rows of 4 and three rows of 3 make 25. The offset
    // (1, 0) has an odd sum and has to stay white.
    auto checker = Draw(18);
    EXPECT_EQ(Painted(*checker).size(), 25u);
    EXPECT_EQ(Painted(*checker).count({1, 0}), 0u);
}

TEST_P(MarkPaint, LineAndRectangleTypesSetExactlyTheirPixels)
{
    // The outline of a square standing on its corner, 12 pixels with the tips 3 away from the mark
    // point.
    const auto diamond = Where([](int dx, int dy) { return std::abs(dx) + std::abs(dy) == 3; });
    // The tip is the mark point and the arms run down for dir 1 and up for dir -1. The length
    // counts the tip: chevron(3, 1) is (0,0), (-1,1), (1,1), (-2,2) and (2,2).
    const auto chevron = [](int length, int dir) {
        return Where([=](int dx, int dy) { return dy == dir * std::abs(dx) && std::abs(dx) < length; });
    };
    // A line leaves out its end pixel but moves the pen there, so PenEnd can lie one step past the
    // painted pixels: type 20 paints up to (2, 2) and stops at (3, 3), type 37 paints up to (0,
    // -7) and stops at (0, -8). The closed outlines 10 to 12 end at the corner (-n, -n).
    const struct {
        uint8_t Type;
        Offsets Expected;
        TPoint PenEnd;  // offset of the pen position afterwards; (99, 99): not checked
    } rows[] = {
        {0, {{0, 0}}, {99, 99}},
        {
            7,
            Box(-1, -1, 1, 1),
            {99, 99},
        },
        {
            8,
            Box(-2, -2, 2, 2),
            {99, 99},
        },
        {
            9,
            Box(-3, -3, 3, 3),
            {99, 99},
        },
        {
            10,
            Ring(1),
            {-1, -1},
        },
        {
            11,
            Ring(2),
            {-2, -2},
        },
        {
            12,
            Ring(3),
            {-3, -3},
        },
        {
            19,
            diamond,
            {-3, 0},
        },
        {
            20,
            chevron(3, 1),
            {3, 3},
        },
        {
            21,
            chevron(4, 1),
            {4, 4},
        },
        {
            22,
            chevron(3, -1),
            {3, -3},
        },
        {
            23,
            chevron(4, -1),
            {4, -4},
        },
        {
            37,
            Join({Box(-3, 0, 3, 0), Box(0, -7, 0, 0)}),
            {0, -8},
        },
        {
            38,
            Join({Box(-3, -2, 3, -2), Box(-3, 2, 3, 2), Box(0, -2, 0, 1)}),
            {0, 2},
        },
    };
    for (const auto& row : rows) {
        auto bmp = Draw(row.Type);
        EXPECT_EQ(Painted(*bmp), row.Expected) << "type " << int(row.Type);
        EXPECT_EQ(Red(*bmp), row.Expected) << "type " << int(row.Type);
        // Only X is compared with the marker value, so 99 must not be used as the X of a real pen
        // position.
        if (row.PenEnd.X != 99) {
            EXPECT_EQ(bmp->Canvas().PenPos(), (TPoint{kCentre + row.PenEnd.X, kCentre + row.PenEnd.Y}))
                << "type " << int(row.Type);
        }
    }
}

// Ellipses and polygons: the box their pixels fill, and a pixel inside that only the
// filled form sets. Their exact pixels are held by the golden sheet below.
TEST_P(MarkPaint, ShapeTypesFillTheirBoxes)
{
    // Some boxes are lopsided because the right and bottom edges given to an ellipse are
    // exclusive: type 27 is drawn from -2 to 2 and fills -2..1. The inside pixel also has to avoid
    // the lines of the mark: type 39 has a cross through its centre, so (1, 1) is tested there
    // instead of (0, 0).
    const struct {
        uint8_t Type;
        int L, T, R, B;  // inclusive bounds of the painted pixels
        TPoint Inside;
        bool Filled;
    } rows[] = {
        {13, -1, -1, 1, 1, {0, 0}, true},   {14, -2, -2, 2, 2, {0, 0}, true},    {15, -3, -3, 3, 3, {0, 0}, true},
        {16, -2, -2, 2, 2, {0, 0}, false},  {17, -3, -3, 3, 3, {0, 0}, false},   {24, -3, -3, 3, 3, {0, 0}, true},
        {26, -2, -2, 2, 2, {0, 0}, true},   {27, -2, -2, 1, 1, {-1, -1}, false}, {28, -2, -2, 1, 1, {-1, -1}, true},
        {29, -2, 0, 2, 2, {0, 1}, true},    {30, -3, 0, 3, 3, {0, 1}, true},     {31, -2, 0, 2, 2, {0, 1}, false},
        {32, -3, 0, 3, 3, {0, 1}, false},   {33, -4, -3, 4, 4, {0, 0}, false},   {34, -4, -3, 4, 4, {0, 0}, true},
        {35, -4, -4, 4, 3, {0, 0}, false},  {36, -4, -4, 4, 3, {0, 0}, true},    {39, -3, -3, 3, 3, {1, 1}, false},
        {40, -2, -2, 3, 2, {1, 0}, false},  {41, -2, -2, 3, 2, {1, 0}, true},    {42, -3, -3, 4, 3, {1, 0}, false},
        {43, -3, -3, 4, 3, {1, 0}, true},   {44, -3, -2, 2, 2, {-1, 0}, false},  {45, -3, -2, 2, 2, {-1, 0}, true},
        {46, -4, -3, 3, 3, {-1, 0}, false}, {47, -4, -3, 3, 3, {-1, 0}, true},
    };
    for (const auto& row : rows) {
        auto bmp = Draw(row.Type);
        const Offsets painted = Painted(*bmp);
        // An empty set would leave the bounds below at their starting values, so the test stops
        // here with the type number.
        ASSERT_FALSE(painted.empty()) << "type " << int(row.Type);
        // Starting from the opposite extremes lets the first pixel set all four bounds.
        int l = INT_MAX, t = INT_MAX, r = INT_MIN, b = INT_MIN;
        for (const auto& [dx, dy] : painted) {
            l = std::min(l, dx), t = std::min(t, dy), r = std::max(r, dx), b = std::max(b, dy);
        }
        EXPECT_EQ((std::vector<int>{l, t, r, b}), (std::vector<int>{row.L, row.T, row.R, row.B}))
            << "type " << int(row.Type);
        // A set holds an offset once or not at all, so the count is 1 for a filled form and 0 for
        // a hollow one.
        EXPECT_EQ(painted.count({row.Inside.X, row.Inside.Y}), row.Filled ? 1u : 0u) << "type " << int(row.Type);
        EXPECT_EQ(Red(*bmp), painted) << "type " << int(row.Type);
    }
}

// The unused glyphs of the table are the bitmap forms of the types of the same number.
TEST_P(MarkPaint, BitmapGlyphsMatchTheirShapes)
{
    // DrawMark supplies the reference picture and DrawMarkGlyph is called directly with the same
    // number, so a change to either the shape or its glyph shows up as a difference.
    for (const uint8_t type : {7, 8, 9, 10, 11, 12, 19}) {
        auto shape = Draw(type);
        auto glyph = Make();
        orv::DrawMarkGlyph(glyph->Canvas(), type, kCentre, kCentre);
        EXPECT_EQ(Painted(*glyph), Painted(*shape)) << "glyph " << int(type);
    }
    // These numbers have no glyph and must paint nothing. One bitmap serves for all three, since a
    // single stray pixel from any of them fails the check.
    auto none = Make();
    for (const uint8_t glyph : {0, 26, 255})
        orv::DrawMarkGlyph(none->Canvas(), glyph, kCentre, kCentre);
    EXPECT_TRUE(Painted(*none).empty());
}

TEST_P(MarkPaint, BrushColourIsRestoredAndShapesLeaveItSolid)
{
    // The 29 types that leave the brush solid, hollow ones such as 16 and 27 included. The other
    // 19 leave the style clear. A caller that needs a clear brush after one of these marks has to
    // set the style again; the colour comes back by itself.
    const std::set<int> shapes = {7,  8,  9,  13, 14, 15, 16, 17, 24, 26, 27, 28, 29, 30, 31,
                                  32, 33, 34, 35, 36, 39, 40, 41, 42, 43, 44, 45, 46, 47};
    for (int type = 0; type < orv::kFirstCharMark; ++type) {
        auto bmp = Draw(static_cast<uint8_t>(type));
        const auto& c = bmp->Canvas();
        EXPECT_EQ(c.Brush().Color(), orv::clBlue) << "type " << type;
        EXPECT_EQ(c.Brush().Style(), shapes.count(type) ? orv::bsSolid : orv::bsClear) << "type " << type;
        EXPECT_EQ(c.Pen().Color(), orv::clRed) << "type " << type;
        EXPECT_EQ(c.Pen().Style(), orv::psSolid) << "type " << type;
    }
}

// The glyph pixels take the colour exactly as the canvas stores a single pixel: rounded
// to the bitmap's format and with the edition's system colours.
TEST_P(MarkPaint, GlyphPixelsMatchASinglePixel)
{
    // The first colour has low bits that 15 and 16 bit pixels cannot hold, and the second is a
    // system colour that has to be resolved, so in these rows the stored value may differ from the
    // pen's.
    const struct {
        orv::TColor Pen;
        orv::TPixelFormat Format;
    } rows[] = {{0x123456, orv::pf15bit}, {0x123456, orv::pf16bit}, {orv::clBtnFace, orv::pfDevice}};
    for (const auto& row : rows) {
        auto bmp = Make(24, 12);
        auto& c = bmp->Canvas();
        bmp->SetPixelFormat(row.Format);
        c.Pen().SetColor(row.Pen);
        // Type 0 is a single pixel and serves as the reference. The glyph at (8, 5) covers x 5..11
        // and y 2..8 and so does not touch it.
        orv::DrawMark(c, 0, 2, 2);
        orv::DrawMark(c, 25, 8, 5);
        const orv::TColor single = c.Pixel(2, 2);
        // If the reference were white, the loop below would skip the glyph's pixels as background
        // and compare nothing.
        ASSERT_NE(single, orv::clWhite);
        Offsets seen;
        for (int y = 2; y <= 8; ++y)
            for (int x = 5; x <= 11; ++x)
                if (c.Pixel(x, y) != orv::clWhite) {
                    EXPECT_EQ(c.Pixel(x, y), single) << x << "," << y;
                    seen.insert({x - 8, y - 5});
                }
        // The rows of glyph 25 hold 4, 6, 5, 3, 5, 6 and 4 pixels, 33 in all. The count catches
        // pixels that were left out, which the colour comparison cannot see.
        EXPECT_EQ(seen.size(), 33u);
    }
}

TEST_P(MarkPaint, MarksAtTheEdgeAreClipped)
{
    // With the mark point in the corner pixel, only the right and lower arms of the cross lie on
    // the bitmap.
    auto bmp = Make(8, 8);
    orv::DrawMark(bmp->Canvas(), 3, 0, 0);
    EXPECT_EQ(Painted(*bmp, 0, 0), Join({Box(0, 0, 3, 0), Box(0, 0, 0, 3)}));

    auto clipped = Make(12, 12);
    // The clip rectangle covers pixels 4 to 7, since its right and bottom are exclusive. Around
    // (6, 6) that is -2..1, so the arms of -3..3 lose one pixel on one side and two on the other.
    clipped->Canvas().SetClipRect(orv::Rect(4, 4, 8, 8));
    orv::DrawMark(clipped->Canvas(), 3, 6, 6);
    // The clip is lifted first, so that reading the whole bitmap back does not depend on it.
    clipped->Canvas().ResetClipRect();
    EXPECT_EQ(Painted(*clipped, 6, 6), Join({Box(-2, 0, 1, 0), Box(0, -2, 0, 1)}));

    // Far off, every type and a character mark: nothing painted, nothing overflows.
    auto far = Make(8, 8);
    far->Canvas().Font().SetName(orv::kTestFontName);
    // The corners of the integer range would overflow if an offset were added or subtracted
    // unchecked. The last point has an X on the bitmap, so there Y alone must keep the mark away.
    const TPoint points[] = {
        {INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MIN}, {-30000, 30000}, {3, INT32_MIN}};
    // The step is 1 up to type 48 and then 207, which leads to 255 and ends the loop. So all drawn
    // types and two character marks are tried. The counter is an int because a uint8_t could never
    // exceed 255.
    for (const TPoint& p : points)
        for (int type = 0; type <= 255; type += (type < 48 ? 1 : 207))
            orv::DrawMark(far->Canvas(), static_cast<uint8_t>(type), p.X, p.Y);
    EXPECT_TRUE(Painted(*far).empty());
}

TEST_P(MarkPaint, CharacterMarksAreCentred)
{
    // Left and Top are minus half the cell size: a cell of 6 x 10 starts at (-3, -5) and, with the
    // mark point at (12, 12), covers x 9..14 and y 7..16.
    const struct {
        uint8_t Type;
        int Height;
        int Left, Top, Width, Cell;  // cell offsets from the mark point and its size
    } rows[] = {
        {48, -10, -3, -5, 6, 10},
        {65, -10, -3, -5, 6, 10},
        {255, -10, -3, -5, 6, 10},
        {'Q', 15, -4, -7, 9, 15},  // odd sizes: 9 div 2 = 4, 15 div 2 = 7
    };
    for (const auto& row : rows) {
        for (const bool opaque : {true, false}) {
            auto bmp = Make(24, 24);
            auto& c = bmp->Canvas();
            c.Font().SetName(orv::kTestFontName);
            c.Font().SetHeight(row.Height);
            c.Font().SetColor(orv::clBlack);
            c.Brush().SetColor(orv::clYellow);
            c.Brush().SetStyle(opaque ? orv::bsSolid : orv::bsClear);
            orv::DrawMark(c, row.Type, 12, 12);
            // Box takes inclusive bounds, hence the - 1: a width of 6 from -3 ends at 2.
            const Offsets cell = Box(row.Left, row.Top, row.Left + row.Width - 1, row.Top + row.Cell - 1);
            const Offsets painted = Painted(*bmp, 12, 12);
            // A solid brush fills the whole cell behind the character, so the painted set is the
            // cell itself. With a clear brush only the glyph is painted, and all that can be asked
            // is that it stays within the cell.
            if (opaque) {
                EXPECT_EQ(painted, cell) << "type " << int(row.Type);
            } else {
                EXPECT_FALSE(painted.empty());
                for (const auto& p : painted)
                    EXPECT_TRUE(cell.count(p)) << "type " << int(row.Type);
            }
            if (row.Height == -10) {
                // The test font's glyph: columns 1..4 of the cell, the 7 rows above the baseline.
                Offsets black;
                // The offsets are relative to the mark point, so 12 is added again to read the
                // pixel. Picking out black separates the glyph from the yellow background and
                // makes the same comparison work for both brush styles.
                for (const auto& p : painted)
                    if (c.Pixel(p.first + 12, p.second + 12) == orv::clBlack) black.insert(p);
                EXPECT_EQ(black, Box(row.Left + 1, row.Top + 1, row.Left + 4, row.Top + 7)) << int(row.Type);
            }
            // Unlike the filled shapes, a character mark leaves the brush style as it was, too.
            EXPECT_EQ(c.Brush().Color(), orv::clYellow);
            EXPECT_EQ(c.Brush().Style(), opaque ? orv::bsSolid : orv::bsClear);
        }
    }
}

// All 48 types on one sheet, 8 per row in 18 x 18 cells, black on white; compared with
// a picture checked by eye; both editions draw it alike.
TEST_P(MarkPaint, SheetMatchesGoldenImage)
{
    // The sheet is 144 x 108 pixels. Type 47 falls in column 7 of row 5, with its mark point at
    // (135, 99). The longest mark reaches 7 pixels from its point, so it stays inside its own
    // cell.
    auto sheet = GetParam().Make(8 * 18, 6 * 18);
    auto& c = sheet->Canvas();
    for (int type = 0; type < orv::kFirstCharMark; ++type)
        orv::DrawMark(c, static_cast<uint8_t>(type), (type % 8) * 18 + 9, (type / 8) * 18 + 9);
    EXPECT_TRUE(orvtest::MatchesGolden(*sheet, "marks/sheet"));
}

INSTANTIATE_TEST_SUITE_P(Editions, MarkPaint, ::testing::ValuesIn(Editions()), EditionName);

// A printer page of kSize x kSize pixels (1.7 mm at 254 dpi) with the pen and brush of
// MarkPaint::Make; its canvas reports dkPrinter.
class TPrinterPage {
public:
    // The document is begun before the canvas is touched and stays open until Page is called, so
    // all drawing belongs between the two.
    TPrinterPage() : printer_(kSize, kSize, 254)
    {
        printer_.BeginDoc();
        orv::TCanvas& c = printer_.Canvas();
        c.Pen().SetColor(orv::clRed);
        c.Brush().SetColor(orv::clBlue);
        c.Brush().SetStyle(orv::bsClear);
    }
    orv::TCanvas& Canvas() { return printer_.Canvas(); }
    // Ends the document and returns its one page.
    orv::TBitmap& Page()
    {
        // Ending the document comes before reading its pages. Call this once, after the last
        // drawing. The bitmap belongs to the printer, so the reference is good only as long as
        // this object lives.
        printer_.EndDoc();
        return *printer_.Pages().front();
    }

private:
    orv::vcl::TRasterPrinter printer_;
};

// The printer form on a printer's page: type 1 as two 4-pixel lines, without their end
// pixels; type 18 as the same dots as on a bitmap.
TEST(MarkPaintPrinterPage, LineFormsPaintTheirPixels)
{
    TPrinterPage lines;
    ASSERT_EQ(lines.Canvas().DeviceKind(), orv::dkPrinter);
    orv::DrawMark(lines.Canvas(), 1, kCentre, kCentre);
    // Each line runs from -2 to 2 and omits its end, which leaves -2..1. The mark is therefore one
    // pixel longer on the left and top than the glyph of type 1 on a bitmap.
    EXPECT_EQ(Painted(lines.Page()), Join({Box(-2, 0, 1, 0), Box(0, -2, 0, 1)}));
    // Reading the first page ended its document, so the second mark needs a page of its own.
    TPrinterPage dots;
    orv::DrawMark(dots.Canvas(), 18, kCentre, kCentre);
    orv::vcl::TBitmap onBitmap(kSize, kSize);
    onBitmap.Canvas().Pen().SetColor(orv::clRed);
    orv::DrawMark(onBitmap.Canvas(), 18, kCentre, kCentre);
    EXPECT_EQ(Painted(dots.Page()), Painted(onBitmap));
}

// Far off, every type in its printer form: nothing painted, nothing overflows.
TEST(MarkPaintPrinterPage, FarPointsPaintNothing)
{
    TPrinterPage far;
    const TPoint points[] = {
        {INT32_MAX, INT32_MAX},
        {INT32_MIN, INT32_MIN},
        {INT32_MAX, INT32_MIN},
        {-30000, 30000},
        {3, INT32_MIN},
    };
    // All marks go onto the same page, which is read once at the end because reading it closes the
    // document.
    for (const TPoint& p : points)
        for (int type = 0; type < orv::kFirstCharMark; ++type)
            orv::DrawMark(far.Canvas(), static_cast<uint8_t>(type), p.X, p.Y);
    EXPECT_TRUE(Painted(far.Page()).empty());
}

// A canvas of the tests that logs every drawing call and has no pixels of its own; it
// reports the device kind it is made with.
class TRecordingCanvas : public orv::TCanvas {
public:
    // The painter chooses between line form and glyph by the device kind, so setting it here is
    // enough to test the printer's branch without a printer.
    explicit TRecordingCanvas(orv::TDeviceKind Kind = orv::dkBitmap) { SetDeviceKind(Kind); }
    std::vector<std::string> Log;

    void MoveTo(int32_t x, int32_t y) override
    {
        Add("MoveTo", {x, y});
        // The base class keeps the pen position, so it has to see the move as well; LineTo below
        // stores the new position itself.
        orv::TCanvas::MoveTo(x, y);
    }
    void LineTo(int32_t x, int32_t y) override
    {
        Add("LineTo", {x, y});
        penPos_ = {x, y};
    }
    void Polyline(std::span<const TPoint> p) override { AddPoints("Polyline", p); }
    void Polygon(std::span<const TPoint> p) override { AddPoints("Polygon", p); }
    using orv::TCanvas::Rectangle;
    // Overriding one Rectangle hides the other overloads of the base class, which the using line
    // brings back. Ellipse needs the same.
    void Rectangle(int32_t a, int32_t b, int32_t c, int32_t d) override { Add("Rectangle", {a, b, c, d}); }
    void FillRect(const orv::TRect& r) override { Add("FillRect", {r.Left, r.Top, r.Right, r.Bottom}); }
    void FrameRect(const orv::TRect& r) override { Add("FrameRect", {r.Left, r.Top, r.Right, r.Bottom}); }
    using orv::TCanvas::Ellipse;
    void Ellipse(int32_t a, int32_t b, int32_t c, int32_t d) override { Add("Ellipse", {a, b, c, d}); }
    // This and the other calls logged with an empty list appear by name only, as in Arc(). A test
    // can tell that they happened but not with which arguments.
    void Arc(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override { Add("Arc", {}); }
    void Pie(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override { Add("Pie", {}); }
    void Chord(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override { Add("Chord", {}); }
    void RoundRect(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override { Add("RoundRect", {}); }
    void TextOut(int32_t x, int32_t y, const std::string& text) override
    {
        Add("TextOut", {x, y});
        // The text follows the closing bracket, so a character mark reads TextOut(8,6)A.
        Log.back() += text;
    }
    void TextRect(const orv::TRect&, int32_t, int32_t, const std::string&) override { Add("TextRect", {}); }
    // Every character 5 wide, 9 high.
    orv::TSize TextExtent(const std::string& text) override { return {static_cast<int32_t>(5 * text.size()), 9}; }
    orv::TColor Pixel(int32_t, int32_t) override { return orv::clNone; }
    // The colour is logged as a plain number, so clRed appears as 255 in the expected strings.
    void SetPixel(int32_t x, int32_t y, orv::TColor color) override { Add("SetPixel", {x, y, int32_t(color)}); }
    void Draw(int32_t, int32_t, const orv::TBitmap&) override { Add("Draw", {}); }
    void StretchDraw(const orv::TRect&, const orv::TBitmap&) override { Add("StretchDraw", {}); }
    void CopyRect(const orv::TRect&, orv::TCanvas&, const orv::TRect&) override { Add("CopyRect", {}); }
    // This canvas offers no pixel memory, and glyph pixels show up in the log as single SetPixel
    // calls.
    orv::TPixelSurface Surface() const override { return {}; }

private:
    void Add(const char* name, std::initializer_list<int32_t> args)
    {
        std::ostringstream s;
        s << name << '(';
        bool first = true;
        // The first argument gets no comma in front of it, and an empty list gives just the name
        // with a pair of brackets.
        for (int32_t a : args)
            s << (first ? "" : ",") << a, first = false;
        s << ')';
        Log.push_back(s.str());
    }
    void AddPoints(const char* name, std::span<const TPoint> points)
    {
        // Points are set apart by spaces and have no brackets, as in "Polygon 14,7 7,10 14,13".
        std::ostringstream s;
        s << name;
        for (const TPoint& p : points)
            s << ' ' << p.X << ',' << p.Y;
        Log.push_back(s.str());
    }
};

std::string Joined(const std::vector<std::string>& log)
{
    std::string out;
    for (const auto& s : log)
        out += (out.empty() ? "" : " ") + s;
    return out;
}

TEST(MarkPaintPrinter, GlyphTypesDrawLinesOnThePrintersCanvas)
{
    // The mark point is (10, 10). The calls are compared as one string, so their order counts too:
    // type 18 goes column by column, each from top to bottom. Line ends are exclusive: type 3 runs
    // from 6 to 14 and covers 6..13. The text of 'A' starts at (8, 6) because its 5 x 9 extent is
    // halved to 2 and 4.
    const struct {
        uint8_t Type;
        const char* Calls;
    } rows[] = {
        {0, "SetPixel(10,10,255)"},
        {1, "MoveTo(8,10) LineTo(12,10) MoveTo(10,8) LineTo(10,12)"},
        {2, "MoveTo(7,10) LineTo(13,10) MoveTo(10,7) LineTo(10,13)"},
        {3, "MoveTo(6,10) LineTo(14,10) MoveTo(10,6) LineTo(10,14)"},
        {4, "MoveTo(8,8) LineTo(12,12) MoveTo(8,12) LineTo(12,8)"},
        {5, "MoveTo(7,7) LineTo(13,13) MoveTo(7,13) LineTo(13,7)"},
        {6, "MoveTo(6,6) LineTo(14,14) MoveTo(6,14) LineTo(14,6)"},
        {18,
         "SetPixel(7,7,255) SetPixel(7,9,255) SetPixel(7,11,255) SetPixel(7,13,255) "
         "SetPixel(8,8,255) SetPixel(8,10,255) SetPixel(8,12,255) "
         "SetPixel(9,7,255) SetPixel(9,9,255) SetPixel(9,11,255) SetPixel(9,13,255) "
         "SetPixel(10,8,255) SetPixel(10,10,255) SetPixel(10,12,255) "
         "SetPixel(11,7,255) SetPixel(11,9,255) SetPixel(11,11,255) SetPixel(11,13,255) "
         "SetPixel(12,8,255) SetPixel(12,10,255) SetPixel(12,12,255) "
         "SetPixel(13,7,255) SetPixel(13,9,255) SetPixel(13,11,255) SetPixel(13,13,255)"},
        {25,
         "MoveTo(7,7) LineTo(13,13) MoveTo(7,8) LineTo(12,13) MoveTo(8,7) LineTo(13,12) "
         "MoveTo(7,13) LineTo(13,7) MoveTo(7,12) LineTo(12,7) MoveTo(8,13) LineTo(13,8)"},
        // Other types draw the same on every canvas.
        {9, "Rectangle(7,7,14,14)"},
        {27, "Ellipse(8,8,12,12)"},
        {43, "Polygon 14,7 7,10 14,13"},
        {39, "Ellipse(7,7,14,14) MoveTo(7,10) LineTo(14,10) MoveTo(10,7) LineTo(10,14)"},
        {'A', "TextOut(8,6)A"},
    };
    for (const auto& row : rows) {
        TRecordingCanvas printer(orv::dkPrinter);
        printer.Pen().SetColor(orv::clRed);
        orv::DrawMark(printer, row.Type, 10, 10);
        EXPECT_EQ(Joined(printer.Log), row.Calls) << "type " << int(row.Type);
    }
}

TEST(MarkPaintPrinter, OtherCanvasesGetTheGlyph)
{
    // A metafile gets the glyph just as a bitmap does. The expected string also fixes the order of
    // the pixels: rows from the top, and from right to left within a row.
    for (orv::TDeviceKind kind : {orv::dkBitmap, orv::dkMetafile}) {
        TRecordingCanvas screen(kind);
        screen.Pen().SetColor(orv::clRed);
        orv::DrawMark(screen, 1, 10, 10);
        EXPECT_EQ(Joined(screen.Log),
                  "SetPixel(10,9,255) SetPixel(11,10,255) SetPixel(10,10,255) SetPixel(9,10,255) "
                  "SetPixel(10,11,255)")
            << int(kind);
    }
}

TEST(MarkPaintClamp, ClampsEachCoordinateIntoTheLimits)
{
    // The limits themselves pass unchanged and the first value beyond is pulled back, so -30001
    // becomes -30000. X and Y are clamped separately: (INT32_MAX, 5) keeps its 5.
    const struct {
        int32_t X, Y, ExpectX, ExpectY;
    } rows[] = {
        {-30001, 30001, -30000, 30000},
        {-30000, 30000, -30000, 30000},
        {12, -7, 12, -7},
        {INT32_MIN, INT32_MAX, -30000, 30000},
        {INT32_MAX, 5, 30000, 5},
        {30000, -30000, 30000, -30000},
        {0, INT32_MIN, 0, -30000},
    };
    for (const auto& row : rows) {
        // The function changes its arguments in place. Working on copies keeps the row's input for
        // the failure message.
        int32_t x = row.X, y = row.Y;
        orv::ClampPixelCoords(x, y);
        EXPECT_EQ((std::pair{x, y}), (std::pair{row.ExpectX, row.ExpectY})) << row.X << "," << row.Y;
    }
}

}  // namespace
