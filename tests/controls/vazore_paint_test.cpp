// The table editor's cells: texts, mark colours, headers and the corner, recorded call by
// call and read back as pixels in both editions.
#include "orvikon/editions/vcl/vazore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "orvikon/editions/clx/qvazore.h"
#include "orvikon/framework/colors.h"

#include "tests/control_editions_testutil.h"
#include "tests/golden_testutil.h"
#include "tests/recording_testutil.h"

namespace {

using namespace orv;
using Editions = orvtest::TControlEditions<TCustomVAzoRe, vcl::TVAzoRe, clx::TVAzoRe>;

// TColor keeps blue in the high byte and red in the low one, so kA is red and kB is blue. The
// values have to match the table's default colours, since the tests do not set them.
constexpr TColor kA = 0x0000FF, kB = 0xFF0000, kBoth = 0xCC00BB, kNormal = 0x002000, kSel = 0xFFFFFF;

// Makes protected members of either edition callable from the tests and adds no behaviour, so what
// gets recorded is what the edition itself draws.
template <class Edition>
class TOpenTable : public Edition {
public:
    using Edition::Edition;
    using Edition::KeyDown;
    using Edition::Paint;
    using Edition::SetCanvasRedirect;
    using Edition::SetCommentEditActive;
};

// A 3 x 3 table with one cell of each kind; data cells (1..2, 1..2) are selected.
void FillSample(TCustomVAzoRe& t)
{
    t.Redimension(3, 3);
    t.SetElem(1, 1, 1.5);  // selected, unmarked
    t.SetElem(2, 1, 4);    // selected, state 1: NAN
    // State 1 makes the cell show "NAN" whatever its value, here 4, just as state 2 below leaves
    // the cell with the 9 empty.
    t.SetCellState(2, 1, 1);
    t.SetElem(3, 1, 9);  // state 2: hidden
    t.SetCellState(3, 1, 2);
    t.SetElem(1, 2, -2);  // selected, mark A
    t.SetElemMarkedA(1, 2, true);
    // With 3 decimal places 0.001 is the smallest value in fixed form, so 0.0004 is written as "
    // 4.0E-04".
    t.SetElem(2, 2, 0.0004);  // selected, mark B, exponent form
    t.SetElemMarkedB(2, 2, true);
    t.SetElem(3, 2, 7);  // both marks
    // 192 is 64 + 128, both marks set in one call.
    t.SetCellState(3, 2, 192);
    t.SetCellState(1, 3, 65);  // NAN with mark A
    t.SetElem(2, 3, 99999.5);
    // This holds for the whole column, also for the 7 set before. The 123456789 below needs it
    // too: with 3 places the fixed form would end at 99999.999.
    t.SetDecPlaces(3, 0);
    t.SetElem(3, 3, 123456789);
    t.SetRowAttrib(2, 7);
    t.SetColAttrib(3, 255);
    // These are grid cells. Two fixed columns and one fixed row lie in front of the data, so grid
    // columns 2 to 3 and rows 1 to 2 are data cells (1..2, 1..2).
    t.SetSelection({2, 1, 3, 2});
}

struct TCellCase {
    int32_t GridCol, GridRow;
    const char* Text;
    TColor Font;
};

// Grid columns: names 0..80, attributes 81..113, data 114..178, 179..243, 244..308 (each
// followed by a one-pixel line); rows 24 high plus the line.
const TCellCase kCells[] = {
    {2, 1, "1.500", clHighlightText},  // a selected unmarked cell keeps the grid's colour
    {3, 1, "NAN", clHighlightText},
    {4, 1, "", kNormal},
    {2, 2, "-2.000", kA},
    {3, 2, " 4.0E-04", kB},  // a marked cell shows its mark also while selected
    {4, 2, "7", kBoth},
    {2, 3, "NAN", kA},
    {3, 3, "99999.500", kNormal},
    {4, 3, "123456789", kNormal},
    {0, 1, "R-1", kSel},  // the selection's top row
    {0, 2, "R-2", kNormal},
    {1, 2, "7", kNormal},
    {1, 3, "0", kNormal},
    {2, 0, "C-1", kSel},  // the selection's left column
    {3, 0, "C-2", kNormal},
    {4, 0, "C-3", kNormal},
};

TRect GridCell(int32_t Col, int32_t Row)
{
    // Each left edge is the one before plus its width plus the line: 0 + 80 + 1 = 81, then 81 + 32
    // + 1 = 114. GridCell(3, 2) is (179, 50, 243, 74). This fits a table with default widths that
    // is not scrolled.
    const int32_t lefts[] = {0, 81, 114, 179, 244};
    const int32_t widths[] = {80, 32, 64, 64, 64};
    return Rect(lefts[Col], Row * 25, lefts[Col] + widths[Col], Row * 25 + 24);
}

template <class Edition>
std::vector<orvtest::TCanvasCall> RecordSample(bool AttribRow = false)
{
    TOpenTable<Edition> t(nullptr);
    // The whole table fits: its columns end at 308 and its rows, also with the attribute row, at
    // 124. A cell without a recorded call was therefore not drawn, rather than scrolled out of
    // view.
    t.SetBounds(0, 0, 400, 200);
    FillSample(t);
    // This comes after FillSample, whose selection starts in grid row 1. That row now becomes
    // fixed, so the selection has to move down.
    if (AttribRow) t.SetAttribColVisible(true);
    orvtest::TRecordingCanvas rec(400, 200);
    t.SetCanvasRedirect(&rec);
    t.Paint();
    // rec is destroyed before t, so the redirect has to come off first, or the table would be left
    // with a canvas that is gone.
    t.SetCanvasRedirect(nullptr);
    return rec.CallsNamed("TextRect");
}

// Not for a temporary list: the answer points into it.
const orvtest::TCanvasCall* CallAt(std::vector<orvtest::TCanvasCall>&& calls, const TRect& cell) = delete;
const orvtest::TCanvasCall* CallAt(const std::vector<orvtest::TCanvasCall>& calls, const TRect& cell)
{
    // Arguments 0 to 3 are the rectangle, 4 and 5 the position of the text. The search goes by
    // position because that is 3 right and 2 down in the corner cell too, whose rectangle is not
    // inset. No match gives null.
    for (const orvtest::TCanvasCall& c : calls)
        if (c.Args[4] == cell.Left + 3 && c.Args[5] == cell.Top + 2) return &c;
    return nullptr;
}

TEST(VAzoReDrawCell, WritesEachCellKindInItsColour)
{
    EnsureApplication();
    // The list of both recordings lives as long as the loop, so the pointers that CallAt returns
    // into calls stay valid.
    for (const auto& calls : {RecordSample<vcl::TVAzoRe>(), RecordSample<clx::TVAzoRe>()}) {
        for (const TCellCase& k : kCells) {
            const TRect cell = GridCell(k.GridCol, k.GridRow);
            const orvtest::TCanvasCall* c = CallAt(calls, cell);
            ASSERT_NE(c, nullptr) << k.GridCol << "," << k.GridRow;
            EXPECT_EQ(c->Text, k.Text) << k.GridCol << "," << k.GridRow;
            EXPECT_EQ(c->FontColor, k.Font) << k.GridCol << "," << k.GridRow;
            // The rectangle is inset by 3 pixels left and right and by 2 at the top, but reaches
            // down to the cell's bottom edge.
            const std::vector<int32_t> textRect = {cell.Left + 3, cell.Top + 2, cell.Right - 3, cell.Bottom};
            EXPECT_EQ(std::vector<int32_t>(c->Args.begin(), c->Args.begin() + 4), textRect);
        }
    }
}

TEST(VAzoReDrawCell, CornerShowsTheCurrentCellOnTheEditionsWindowColour)
{
    EnsureApplication();
    struct {
        std::vector<orvtest::TCanvasCall> Calls;
        TColor Window;
    } const kEditions[] = {
        {RecordSample<vcl::TVAzoRe>(), clWindow},
        {RecordSample<clx::TVAzoRe>(), clx::clWindow},
    };
    for (const auto& e : kEditions) {
        const orvtest::TCanvasCall* c = CallAt(e.Calls, GridCell(0, 0));
        ASSERT_NE(c, nullptr);
        // The corner gives column and row in data numbering, so a selection that starts at grid
        // cell (2, 1) reads 1:1.
        EXPECT_EQ(c->Text, "1:1");
        EXPECT_EQ(c->BrushColor, e.Window);
        EXPECT_EQ(c->FontColor, kNormal);
        // The corner passes its full rectangle, unlike the cells checked above, so the brush
        // colour covers the cell up to its edges.
        EXPECT_EQ(std::vector<int32_t>(c->Args.begin(), c->Args.begin() + 4), (std::vector<int32_t>{0, 0, 80, 24}));
        const orvtest::TCanvasCall* attrib = CallAt(e.Calls, GridCell(1, 0));
        ASSERT_NE(attrib, nullptr);
        EXPECT_EQ(attrib->Text, "Attrib");
    }
}

TEST(VAzoReDrawCell, CornerInCommentModeIsTealWithWhiteText)
{
    TOpenTable<vcl::TVAzoRe> t(nullptr);
    t.SetBounds(0, 0, 400, 200);
    t.SetCommentEditActive(true);
    orvtest::TRecordingCanvas rec(400, 200);
    t.SetCanvasRedirect(&rec);
    t.Paint();
    t.SetCanvasRedirect(nullptr);
    const std::vector<orvtest::TCanvasCall> texts = rec.CallsNamed("TextRect");
    const orvtest::TCanvasCall* c = CallAt(texts, GridCell(0, 0));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Text, "Comment:");
    EXPECT_EQ(c->BrushColor, TColor(0x808000));
    EXPECT_EQ(c->FontColor, TColor(0xFFFFFF));
}

TEST(VAzoReDrawCell, TheAttributeRowHasItsOwnHeaders)
{
    const std::vector<orvtest::TCanvasCall> calls = RecordSample<vcl::TVAzoRe>(true);
    struct {
        int32_t Col, Row;
        const char* Text;
    } const kCases[] = {
        {0, 1, "Attribute"},
        {1, 1, ""},
        {4, 1, "255"},
        {2, 1, "0"},
        {0, 3, "R-2"},
        {2, 2, "1.500"},
    };
    // The added row pushes the data down by one, so R-2 is looked up at grid row 3 and the first
    // value at row 2. Where attribute row and column cross, a call is still expected, with an
    // empty text.
    for (const auto& k : kCases) {
        const orvtest::TCanvasCall* c = CallAt(calls, GridCell(k.Col, k.Row));
        ASSERT_NE(c, nullptr) << k.Col << "," << k.Row;
        EXPECT_EQ(c->Text, k.Text) << k.Col << "," << k.Row;
    }
    const orvtest::TCanvasCall* corner = CallAt(calls, GridCell(0, 0));
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->Text, "1:1") << "the selection moved below the new fixed row";
}

TEST(VAzoReDrawCell, NumWidthPadsOnTheLeft)
{
    TOpenTable<vcl::TVAzoRe> t(nullptr);
    t.SetBounds(0, 0, 400, 200);
    t.SetElem(1, 1, 1.5);
    // "1.500" has 5 characters, so three blanks go in front to make 8.
    t.SetNumWidth(8);
    // With -1 the exponent form is used also for a number that would fit the fixed form, so 1.5 is
    // written with E+00.
    t.SetDecPlaces(2, -1);
    t.SetElem(2, 1, 1.5);
    orvtest::TRecordingCanvas rec(400, 200);
    t.SetCanvasRedirect(&rec);
    t.Paint();
    t.SetCanvasRedirect(nullptr);
    const auto calls = rec.CallsNamed("TextRect");
    EXPECT_EQ(CallAt(calls, GridCell(2, 1))->Text, "   1.500");
    EXPECT_EQ(CallAt(calls, GridCell(3, 1))->Text.find("E+00") != std::string::npos, true)
        << CallAt(calls, GridCell(3, 1))->Text;
}

// The number texts at the ends of the fixed form: 10^-d and 99999999 / 10^d for d
// decimals (999999999 for none) still fixed, beyond them the exponent form.
TEST(VAzoReDrawCell, NumberTextsAtTheEndsOfTheFixedForm)
{
    // With 3 places the fixed form runs from 0.001 to 99999.999, so 0.0004 and 100000 fall outside
    // it. With none it starts at 1, which sends 0.5 to the exponent form, while -2 stays fixed
    // because its size counts and not its sign. Zero is fixed although it lies below the lower
    // end.
    const struct {
        double Value;
        int32_t Places;
        const char* Text;
    } rows[] = {
        {0.001, 3, "0.001"},
        {0.0004, 3, " 4.0E-04"},
        {99999.999, 3, "99999.999"},
        {100000, 3, " 1.0E+05"},
        {0, 3, "0.000"},
        {123456789, 0, "123456789"},
        {1234567890, 0, " 1.2E+09"},
        {-2, 0, "-2"},
        {0.5, 0, " 5.0E-01"},
        {12.6, -1, " 1.3E+01"},
        {0.99999999, 8, "0.99999999"},
        {1, 8, " 1.0E+00"},
    };
    constexpr int32_t n = static_cast<int32_t>(std::size(rows));
    TOpenTable<vcl::TVAzoRe> t(nullptr);
    t.SetBounds(0, 0, 1200, 100);
    t.Redimension(n, 1);
    // Without the attribute column, data column c is also grid column c, so CellRect(c, 1) below
    // needs no offset.
    t.SetAttribRowVisible(false);
    for (int32_t c = 1; c <= n; ++c) {
        t.SetElem(c, 1, rows[c - 1].Value);
        t.SetDecPlaces(c, rows[c - 1].Places);
        // Narrow columns keep all twelve in view: 81 + 12 x 21 = 333 of 1200 pixels. The recorded
        // text is complete even where it is wider than its cell.
        t.SetColWidths(c, 20);
    }
    t.SetSelection({1, 0, 1, 0});
    orvtest::TRecordingCanvas rec(1200, 100);
    t.SetCanvasRedirect(&rec);
    t.Paint();
    t.SetCanvasRedirect(nullptr);
    const auto calls = rec.CallsNamed("TextRect");
    for (int32_t c = 1; c <= n; ++c) {
        const orvtest::TCanvasCall* call = CallAt(calls, t.CellRect(c, 1));
        ASSERT_NE(call, nullptr) << c;
        EXPECT_EQ(call->Text, rows[c - 1].Text) << rows[c - 1].Value << " with " << rows[c - 1].Places;
    }
}

TEST(VAzoReDrawCell, SuppressedPaintDrawsNothing)
{
    TOpenTable<vcl::TVAzoRe> t(nullptr);
    t.SetBounds(0, 0, 400, 200);
    t.SetSuppressPaint(true);
    orvtest::TRecordingCanvas rec(400, 200);
    t.SetCanvasRedirect(&rec);
    t.Paint();
    t.SetCanvasRedirect(nullptr);
    // This looks at the whole list and not just at the texts, so recorded fills and lines are
    // ruled out as well.
    EXPECT_TRUE(rec.Calls.empty());
}

// ---- Pixels -----------------------------------------------------------------------------

struct VAzoRePixels : ::testing::TestWithParam<orvtest::TControlEdition> {};
INSTANTIATE_TEST_SUITE_P(, VAzoRePixels, ::testing::ValuesIn(orvtest::ControlEditions()), orvtest::ControlEditionName);

// Whether the cell's text rectangle holds a pixel of colour Ink, and none of Absent.
::testing::AssertionResult Inked(const TBitmap& shot, const TRect& cell, TColor Ink, TColor Absent)
{
    bool found = false;
    for (int32_t y = cell.Top + 2; y < cell.Bottom; ++y)
        for (int32_t x = cell.Left + 3; x < cell.Right - 3; ++x) {
            // The mask leaves the three colour channels for the comparison. The cast gets at
            // Canvas() through a const reference; the pixels are just read.
            const TColor p = const_cast<TBitmap&>(shot).Canvas().Pixel(x, y) & 0xFFFFFF;
            if (p == Ink) found = true;
            if (p == Absent) return ::testing::AssertionFailure() << "found the colour " << Absent;
        }
    // One pixel of the pure colour is enough, since the edges of the glyphs may be blended with
    // the background.
    if (!found) return ::testing::AssertionFailure() << "no pixel of " << Ink;
    return ::testing::AssertionSuccess();
}

TEST_P(VAzoRePixels, MarkColoursReachThePixels)
{
    orvtest::TPlaced<TCustomVAzoRe> t = Editions::Place(GetParam(), 320, 110);
    FillSample(*t);
    std::unique_ptr<TBitmap> shot = orvtest::Snapshot(*t);
    // Asking for the absence of kNormal shows that the mark's colour took the place of the normal
    // one and was not drawn on top of it.
    EXPECT_TRUE(Inked(*shot, GridCell(2, 2), kA, kNormal));
    EXPECT_TRUE(Inked(*shot, GridCell(3, 2), kB, kNormal));
    EXPECT_TRUE(Inked(*shot, GridCell(4, 2), kBoth, kNormal));
    EXPECT_TRUE(Inked(*shot, GridCell(2, 3), kA, kNormal));
    EXPECT_TRUE(Inked(*shot, GridCell(3, 3), kNormal, kA));
    EXPECT_TRUE(Inked(*shot, GridCell(2, 0), kSel, kNormal));
    // The hidden cell is all background.
    const TRect hidden = GridCell(4, 1);
    // The reference pixel lies outside the text rectangle. Comparing the whole cell with it finds
    // any trace of the hidden 9 as a second colour.
    const TColor back = shot->Canvas().Pixel(hidden.Left + 1, hidden.Top + 1) & 0xFFFFFF;
    for (int32_t y = hidden.Top; y < hidden.Bottom; ++y)
        for (int32_t x = hidden.Left; x < hidden.Right; ++x)
            ASSERT_EQ(shot->Canvas().Pixel(x, y) & 0xFFFFFF, back) << x << "," << y;
    EXPECT_EQ(back, TColor(0xFFFFFF));
}

TEST(VAzoReGolden, SampleTable)
{
    orvtest::TPlaced<TCustomVAzoRe> t = Editions::Place(orvtest::ControlEditions()[0], 320, 110);
    FillSample(*t);
    // The stored picture is compared for one edition; the test below ties the other edition to the
    // same picture.
    EXPECT_TRUE(orvtest::MatchesGolden(*orvtest::Snapshot(*t), "vazore/sample_3x3"));
}

TEST(VAzoReEditions, SamePictureInBothEditions)
{
    EXPECT_TRUE(Editions::SameInBothEditions(320, 110, FillSample));
}

// Every key redraws the corner cell at once, also while painting is held.
TEST(VAzoRePaint, KeysRedrawTheCornerWhilePaintingIsHeld)
{
    TOpenTable<vcl::TVAzoRe> t(nullptr);
    t.SetBounds(0, 0, 400, 200);
    t.SetSuppressPaint(true);
    const struct {
        uint16_t Key;
        const char* Corner;
    } keys[] = {
        {VK_DOWN, "1:2"},
        {VK_RIGHT, "2:2"},
        {VK_UP, "2:1"},
        {'A', "2:1"},
    };
    // The current cell carries over from key to key: from 1:1 down to 1:2, right to 2:2, up to
    // 2:1. 'A' moves nothing and must still redraw. The canvas is new for each key, so the count
    // below covers that key alone.
    for (const auto& k : keys) {
        orvtest::TRecordingCanvas rec(400, 200);
        t.SetCanvasRedirect(&rec);
        // KeyDown takes the key by reference, so it gets a copy that it may change.
        uint16_t key = k.Key;
        t.KeyDown(key, TShiftState{});
        t.SetCanvasRedirect(nullptr);
        const std::vector<orvtest::TCanvasCall> calls = rec.CallsNamed("TextRect");
        ASSERT_EQ(calls.size(), 1u) << k.Corner;
        EXPECT_EQ(calls[0].Text, k.Corner);
        const TRect r = t.CellRect(0, 0);
        EXPECT_EQ(calls[0].Args, (std::vector<int32_t>{r.Left, r.Top, r.Right, r.Bottom, r.Left + 3, r.Top + 2}));
        EXPECT_EQ(calls[0].FontColor, kNormal);
    }
}

// The table's picture after a repaint over the picture of another layout, against the plain
// rule: a fresh picture filled in the control's colour first, then painted.
template <class Edition>
void ExpectRepaintsAsOverAFreshBackground()
{
    // A fixed seed repeats the same layouts in each run, so the round number in a failure message
    // leads back to the same table.
    std::mt19937 rng(17);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // One table serves all rounds, so each repaint meets the picture of the round before. A new
    // table would have nothing old to cover.
    TOpenTable<Edition> t(nullptr);
    for (int round = 0; round < 40; ++round) {
        t.Redimension(pick(1, 12), pick(1, 12));
        for (int32_t r = 1; r <= t.NrOfRows(); ++r)
            for (int32_t c = 1; c <= t.NrOfColumns(); ++c)
                t.SetElem(c, r, pick(-999, 999) * 0.25);
        t.SetAttribColVisible(pick(0, 1) == 1);
        t.SetAttribRowVisible(pick(0, 1) == 1);
        t.SetDefaultColWidth(pick(5, 90));
        // This has to follow SetDefaultColWidth, which sets the widths of all data columns and
        // would wipe it out. The range includes 0, a column that takes no width.
        t.SetColWidths(1, pick(0, 120));
        // The sizes run from smaller than a single cell to larger than many of the tables, so both
        // cut cells and bare background beside the cells occur.
        t.SetBounds(0, 0, pick(10, 500), pick(10, 320));
        t.SetColor(static_cast<TColor>(pick(0, 0xFFFFFF)));
        const auto repainted = orvtest::Snapshot(t);

        // The bitmap comes from the table's own widget set and gets the table's font, so a
        // difference points to the painting and not to how text is rendered.
        std::unique_ptr<TBitmap> plain = t.WidgetSet().NewBitmap();
        plain->SetSize(t.Width(), t.Height());
        TCanvas& c = plain->Canvas();
        c.SetFont(*t.Font());
        c.Brush().SetColor(t.Color());
        c.FillRect(Rect(0, 0, t.Width(), t.Height()));
        t.SetCanvasRedirect(&c);
        t.Paint();
        t.SetCanvasRedirect(nullptr);

        const TPixelSurface a = repainted->Surface(), b = plain->Surface();
        ASSERT_EQ(a.Width, b.Width);
        ASSERT_EQ(a.Height, b.Height);
        int differing = 0;
        for (int32_t y = 0; y < b.Height; ++y)
            differing += !std::equal(a.Row(y), a.Row(y) + a.Width, b.Row(y));
        ASSERT_EQ(differing, 0) << "round " << round << ": rows differ";
    }
}

TEST(VAzoRePaint, RepaintCoversThePictureOfTheLayoutBefore)
{
    EnsureApplication();
    ExpectRepaintsAsOverAFreshBackground<vcl::TVAzoRe>();
    ExpectRepaintsAsOverAFreshBackground<clx::TVAzoRe>();
}

// With painting suppressed a repaint leaves the picture in the control's colour only.
TEST(VAzoRePaint, SuppressedRepaintShowsTheBackgroundOnly)
{
    EnsureApplication();
    vcl::TVAzoRe t(nullptr);
    t.SetBounds(0, 0, 300, 200);
    FillSample(t);
    t.SetColor(static_cast<TColor>(0x3366CC));
    // The picture itself is not looked at. The call leaves the sample drawn, so the suppressed
    // repaint has something to cover.
    orvtest::Snapshot(t);
    t.SetSuppressPaint(true);
    const auto shot = orvtest::Snapshot(t);
    int other = 0;
    for (int32_t y = 0; y < 200; ++y)
        for (int32_t x = 0; x < 300; ++x)
            other += shot->Canvas().Pixel(x, y) != TColor(0x3366CC);
    EXPECT_EQ(other, 0);
}

}  // namespace
