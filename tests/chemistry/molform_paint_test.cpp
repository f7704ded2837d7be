// The formula label on pixels, in both editions: the placement of symbols, superscripts and
// subscripts, the alignment and its cuts, the height rule and the transparency masks, worked
// out by hand with the tests' fixed-cell font; golden pictures for real fonts.
#include "orvikon/editions/vcl/molform.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <string>
#include <vector>

#include "orvikon/backends/clx/host.h"
#include "orvikon/backends/vcl/graphics.h"
#include "orvikon/editions/clx/qmolform.h"
#include "orvikon/framework/application.h"

#include "tests/control_editions_testutil.h"
#include "tests/recording_testutil.h"

namespace orv {
namespace {

using Editions = orvtest::TControlEditions<TCustomMolForm, vcl::TMolForm, clx::TMolForm>;

// The test font draws every character as a solid box. At 15 points (20 pixels) a cell is 20
// high and 12 wide, its box columns 2..9 and rows 2..15; the label's small size is then
// round(0.8 x 15) + 1 = 13 points (17 pixels): cells 17 high and 10 wide, boxes in columns
// 2..8 and rows 2..13. The label is 2 x 17 = 34 high, symbols stand at y = 34 div 5 = 6,
// mass numbers at y = 0 and counts at y = 34 div 4 + 13 = 21; the text starts at x = 1.
constexpr int32_t LabelHeight = 34;
constexpr int32_t SymbolY = 6, CountY = 21;
constexpr int32_t BigAdvance = 12, SmallAdvance = 10;

struct TCell {
    int32_t X, Y;
    bool Small;
};

// A character cell's box as pixels.
TRect InkOf(const TCell& c)
{
    if (c.Small) return Rect(c.X + 2, c.Y + 2, c.X + 9, c.Y + 14);
    return Rect(c.X + 2, c.Y + 2, c.X + 10, c.Y + 16);
}

// The ink boxes, each moved by Shift, on Background, seen through the columns Left..Right-1.
std::vector<std::string> Expected(int32_t Width, const std::vector<TCell>& Cells, int32_t Shift = 0, int32_t Left = 0,
                                  int32_t Right = 1 << 20)
{
    std::vector<std::string> rows(LabelHeight, std::string(Width, '.'));
    for (const TCell& c : Cells) {
        const TRect r = InkOf(c);
        for (int32_t y = r.Top; y < r.Bottom && y < LabelHeight; ++y)
            for (int32_t x = r.Left; x < r.Right; ++x)
                if (x >= Left && x < Right && x + Shift >= 0 && x + Shift < Width) rows[y][x + Shift] = '#';
    }
    return rows;
}

// The picture as rows of '#' (Ink), '.' (Background) and '?' (anything else).
std::vector<std::string> Rows(const TBitmap& Picture, TColor Ink, TColor Background)
{
    const TPixelSurface s = Picture.Surface();
    std::vector<std::string> rows;
    auto rgb = [](TColor c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); };
    for (int32_t y = 0; y < s.Height; ++y) {
        std::string row;
        for (int32_t x = 0; x < s.Width; ++x) {
            const uint32_t p = s.Row(y)[x] & 0xFFFFFFu;
            row += p == static_cast<uint32_t>(rgb(Ink)) ? '#' : p == static_cast<uint32_t>(rgb(Background)) ? '.' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

// A label of the test font at 15 points, its height settled by a first paint.
orvtest::TPlaced<TCustomMolForm> PlaceLabel(const orvtest::TControlEdition& Edition, int32_t Width)
{
    orvtest::TPlaced<TCustomMolForm> m = Editions::Place(Edition, Width, 28);
    m->Font()->SetName(kTestFontName);
    m->Font()->SetSize(15);
    m->SetColorBkg(clWhite);
    m->SetColorTxt(clBlack);
    m->Repaint();
    return m;
}

struct MolFormPaint : ::testing::TestWithParam<orvtest::TControlEdition> {};
INSTANTIATE_TEST_SUITE_P(, MolFormPaint, ::testing::ValuesIn(orvtest::ControlEditions()), orvtest::ControlEditionName);

struct TPlacementRow {
    const char* What;
    const char* Formula;
    TIsotVisib Isotopes;
    bool Deuterium;
    std::vector<TCell> Cells;
};

constexpr int32_t S = SmallAdvance, B = BigAdvance;

// Left-aligned, so the strip reaches the picture unscaled.
const TPlacementRow PlacementRows[] = {
    {"water", "H2O", ivSpecial, true, {{1, SymbolY, false}, {1 + B, CountY, true}, {1 + B + S, SymbolY, false}}},
    {"water, every mass number",
     "H2O",
     ivAlways,
     true,
     {{1, 0, true},
      {1 + S, SymbolY, false},
      {1 + S + B, CountY, true},
      {1 + 2 * S + B, 0, true},
      {1 + 3 * S + B, 0, true},
      {1 + 4 * S + B, SymbolY, false}}},
    {"carbon 13",
     "13C2",
     ivSpecial,
     true,
     {{1, 0, true}, {1 + S, 0, true}, {1 + 2 * S, SymbolY, false}, {1 + 2 * S + B, CountY, true}}},
    {"carbon 13 without mass numbers", "13C2", ivNone, true, {{1, SymbolY, false}, {1 + B, CountY, true}}},
    {"deuterium", "D2O", ivSpecial, true, {{1, SymbolY, false}, {1 + B, CountY, true}, {1 + B + S, SymbolY, false}}},
    {"hydrogen 2", "D2", ivSpecial, false, {{1, 0, true}, {1 + S, SymbolY, false}, {1 + S + B, CountY, true}}},
    {"hydrogen 2 without mass numbers", "D2", ivNone, false, {{1, SymbolY, false}, {1 + B, CountY, true}}},
};

TEST_P(MolFormPaint, SuperscriptsAndSubscriptsStandWhereTheRuleSays)
{
    for (const TPlacementRow& row : PlacementRows) {
        orvtest::TPlaced<TCustomMolForm> m = PlaceLabel(GetParam(), 80);
        m->SetAlignment(taLeftJustify);
        m->SetIsotopeVis(row.Isotopes);
        m->SetUseDeuterium(row.Deuterium);
        m->SetMolFormula(row.Formula);
        const auto shot = orvtest::Snapshot(*m);
        EXPECT_EQ(m->Height(), LabelHeight) << row.What;
        EXPECT_EQ(Rows(*shot, clBlack, clWhite), Expected(80, row.Cells)) << row.What;
    }
}

TEST_P(MolFormPaint, TextModeAndPartsWithoutCount)
{
    orvtest::TPlaced<TCustomMolForm> m = PlaceLabel(GetParam(), 80);
    m->SetAlignment(taLeftJustify);
    m->SetMolFormula("H2O");
    m->SetShowAsText(true);  // the text in the normal font, cell after cell
    EXPECT_EQ(Rows(*orvtest::Snapshot(*m), clBlack, clWhite),
              Expected(80, {{1, SymbolY, false}, {1 + B, SymbolY, false}, {1 + 2 * B, SymbolY, false}}));
    m->SetShowAsText(false);
    m->SetAtCnt(1, 0);  // a part with count 0 is not drawn
    EXPECT_EQ(Rows(*orvtest::Snapshot(*m), clBlack, clWhite), Expected(80, {{1, SymbolY, false}}));
}

// "13C2": cells 1, 11, 21 (the symbol) and 33; the text ends at x = 43.
const std::vector<TCell> Carbon13 = {{1, 0, true}, {11, 0, true}, {21, SymbolY, false}, {33, CountY, true}};

TEST_P(MolFormPaint, NarrowLabelKeepsTheEndOrTheMiddleInView)
{
    struct TRow {
        TAlignment Alignment;
        int32_t Shift;  // strip column x shows at x + Shift
        int32_t From;   // first strip column copied
    };
    // 30 columns of the 43: left shows 1..29; right copies from 43 - 30 = 13 to 0; the
    // centre copies from (43 - 30) div 2 = 6 to 0. The widths agree, so nothing is scaled.
    const TRow rows[] = {{taLeftJustify, 0, 1}, {taRightJustify, -13, 13}, {taCenter, -6, 6}};
    for (const TRow& r : rows) {
        orvtest::TPlaced<TCustomMolForm> m = PlaceLabel(GetParam(), 30);
        m->SetAlignment(r.Alignment);
        m->SetMolFormula("13C2");
        EXPECT_EQ(Rows(*orvtest::Snapshot(*m), clBlack, clWhite), Expected(30, Carbon13, r.Shift, r.From, r.From + 30))
            << int(r.Alignment);
    }
}

TEST_P(MolFormPaint, WideLabelPlacesTheTextByItsAlignment)
{
    // In 80 columns the 42 columns of text from 1 are stretched onto 43: right-aligned onto
    // 37..79, centred onto (80 - 43) div 2 = 18..60. The one-pixel stretch may move a box
    // edge by a column, so only the outer ink columns are checked, within one.
    struct TRow {
        TAlignment Alignment;
        int32_t FirstInk, LastInk;
    };
    const TRow rows[] = {{taLeftJustify, 3, 41}, {taRightJustify, 39, 78}, {taCenter, 20, 59}};
    for (const TRow& r : rows) {
        orvtest::TPlaced<TCustomMolForm> m = PlaceLabel(GetParam(), 80);
        m->SetAlignment(r.Alignment);
        m->SetMolFormula("13C2");
        const std::vector<std::string> rows = Rows(*orvtest::Snapshot(*m), clBlack, clWhite);
        int32_t first = 80, last = -1;
        for (const std::string& row : rows) {
            EXPECT_EQ(row.find('?'), std::string::npos);
            const size_t a = row.find('#'), b = row.rfind('#');
            if (a == std::string::npos) continue;
            first = std::min(first, static_cast<int32_t>(a));
            last = std::max(last, static_cast<int32_t>(b));
        }
        EXPECT_NEAR(first, r.FirstInk, 1) << int(r.Alignment);
        EXPECT_NEAR(last, r.LastInk, 1) << int(r.Alignment);
    }
}

TEST_P(MolFormPaint, TextBeyondTheStripIsCutSafely)
{
    // "C6H12 O6" ends at x = 77, far past the 20 columns of a 10-wide label's strip. Left
    // aligned, the strip's columns 1..9 show (the carbon's box); right aligned and centred
    // copy from columns 67..76 and 33..42, which the strip does not hold: nothing shows.
    struct TRow {
        TAlignment Alignment;
        std::vector<TCell> Cells;
    };
    const TRow rows[] = {
        {taLeftJustify, {{1, SymbolY, false}}},
        {taRightJustify, {}},
        {taCenter, {}},
    };
    for (const TRow& r : rows) {
        orvtest::TPlaced<TCustomMolForm> m = PlaceLabel(GetParam(), 10);
        m->SetAlignment(r.Alignment);
        m->SetMolFormula("C6H12 O6");
        EXPECT_EQ(Rows(*orvtest::Snapshot(*m), clBlack, clWhite), Expected(10, r.Cells)) << int(r.Alignment);
    }
}

TEST_P(MolFormPaint, TransparentLabelShowsTheParentBetweenItsGlyphs)
{
    orvtest::TPlaced<TCustomMolForm> m = PlaceLabel(GetParam(), 80);
    m.Form->SetColor(clYellow);
    m.Form->Repaint();
    m->SetAlignment(taLeftJustify);
    m->SetColorBkg(clRed);  // no visible effect while transparent
    m->SetColorTxt(clBlue);
    m->SetMolFormula("13C2");
    m->SetTransparent(true);
    // The mask turns the glyphs black over the yellow; the picture's black adds nothing and
    // its glyphs add blue.
    EXPECT_EQ(Rows(*orvtest::Snapshot(*m), clBlue, clYellow), Expected(80, Carbon13));
    m->SetTransparent(false);
    EXPECT_EQ(Rows(*orvtest::Snapshot(*m), clBlue, clRed), Expected(80, Carbon13));
}

TEST_P(MolFormPaint, HeightFollowsTheSmallFont)
{
    // Twice the small font's cell: size s = round(0.8 S) + 1 points, s x 96 / 72 pixels
    // rounded, the test font's cell as high as its em.
    struct TRow {
        int32_t Size, Height;
    };
    const TRow rows[] = {{8, 18}, {10, 24}, {15, 34}, {30, 66}};
    for (const TRow& r : rows) {
        orvtest::TPlaced<TCustomMolForm> m = Editions::Place(GetParam(), 60, 5);
        m->Font()->SetName(kTestFontName);
        m->Font()->SetSize(r.Size);
        m->Repaint();
        EXPECT_EQ(m->Height(), r.Height) << r.Size;
        EXPECT_EQ(m->Width(), 60);
        m->SetHeight(100);
        m->ShowIt();
        EXPECT_EQ(m->Height(), r.Height) << r.Size;
    }
}

TEST_P(MolFormPaint, InvisibleLabelPaintsOnlyInDesignMode)
{
    orvtest::TPlaced<TCustomMolForm> m = PlaceLabel(GetParam(), 80);
    m.Form->SetColor(clWhite);
    m.Form->Repaint();
    m->SetAlignment(taLeftJustify);
    m->SetMolFormula("13C2");
    m->SetVisible(false);
    m->Repaint();
    EXPECT_EQ(Rows(m->Picture(), clBlack, clWhite), Expected(80, {}));
    m->SetDesigning(true);
    m->Repaint();
    EXPECT_EQ(Rows(m->Picture(), clBlack, clWhite), Expected(80, Carbon13));
}

TEST(MolFormEditions, TestFontPicturesAgree)
{
    const std::vector<void (*)(TCustomMolForm&)> setups = {
        [](TCustomMolForm& f) { f.SetMolFormula("C6H12 O6"); },
        [](TCustomMolForm& f) {
            f.SetIsotopeVis(ivAlways);
            f.SetMolFormula("13C1 D4 2H1");
        },
        [](TCustomMolForm& f) {
            f.SetColorBkg(clTeal);
            f.SetColorTxt(clWhite);
            f.SetMolFormula("1H255");
        },
    };
    for (auto setup : setups)
        EXPECT_TRUE(Editions::SameInBothEditions(150, 28, [&](TCustomMolForm& f) {
            // The editions' button faces differ; any other colour is the same in both. Left
            // aligned, the strip is copied unscaled (the scaling of the one-pixel stretch is
            // each edition's own).
            f.SetColorBkg(clWhite);
            f.SetAlignment(taLeftJustify);
            f.Font()->SetName(kTestFontName);
            f.Font()->SetSize(15);
            setup(f);
        }));
}

// Real fonts, by edition: the default label, and isotopes over a coloured form.
TEST_P(MolFormPaint, GoldenPictures)
{
    const std::string edition = GetParam().Edition == edVcl ? "vcl" : "clx";
    {
        orvtest::TPlaced<TCustomMolForm> m = Editions::Place(GetParam(), 120, 28);
        m->Repaint();
        EXPECT_TRUE(orvtest::MatchesGolden(*orvtest::Snapshot(*m), "molform/water_" + edition));
    }
    {
        orvtest::TPlaced<TCustomMolForm> m = Editions::Place(GetParam(), 140, 28);
        m.Form->SetColor(clSkyBlue);
        m.Form->Repaint();
        m->Font()->SetName("Liberation Sans");
        m->Font()->SetSize(14);
        m->SetColorTxt(clMaroon);
        m->SetIsotopeVis(ivAlways);
        m->SetMolFormula("13C6 D5 35Cl1");
        m->SetTransparent(true);
        m->Repaint();
        EXPECT_TRUE(orvtest::MatchesGolden(*orvtest::Snapshot(*m), "molform/isotopes_transparent_" + edition));
    }
}

// A label that draws onto a recording canvas, which measures with a real one.
template <class Label>
class TRecorded : public Label {
public:
    explicit TRecorded(TComponent* AOwner) : Label(AOwner), measure_(1, 1), record_(200, 100, &measure_.Canvas())
    {
        this->SetCanvasRedirect(&record_);
    }
    orvtest::TRecordingCanvas& Record() { return record_; }

private:
    vcl::TBitmap measure_;
    orvtest::TRecordingCanvas record_;
};

template <class Label>
void ExpectCanvasCalls()
{
    TRecorded<Label> m(nullptr);
    m.Font()->SetName(kTestFontName);
    m.Font()->SetSize(15);
    m.SetAlignment(taLeftJustify);
    m.SetMolFormula("13C2");
    // Opaque: the picture in one plain copy. Transparent: the mask's text columns 1..42 of
    // rows 1..33 ANDed onto the same place, then the picture ORed; plain copying after.
    m.Record().Clear();
    m.Repaint();
    EXPECT_EQ(m.Record().Briefs(), (std::vector<std::string>{"Draw 0 0 120 34"}));
    EXPECT_EQ(m.Record().Calls[0].CopyMode, cmSrcCopy);
    m.SetTransparent(true);
    m.Record().Clear();
    m.Repaint();
    EXPECT_EQ(m.Record().Briefs(), (std::vector<std::string>{"CopyRect 1 1 43 34 1 1 43 34", "Draw 0 0 120 34"}));
    ASSERT_EQ(m.Record().Calls.size(), 2u);
    EXPECT_EQ(m.Record().Calls[0].CopyMode, cmSrcAnd);
    EXPECT_EQ(m.Record().Calls[1].CopyMode, cmSrcPaint);
    EXPECT_EQ(m.Record().CopyMode(), cmSrcCopy);
}

TEST(MolFormCanvas, CopyModesOfTheTwoLooks)
{
    EnsureApplication();
    ExpectCanvasCalls<vcl::TMolForm>();
    ExpectCanvasCalls<clx::TMolForm>();
}

TEST_P(MolFormPaint, ClicksReachTheHostThroughTheQueue)
{
    orvtest::TPlaced<TCustomMolForm> m = PlaceLabel(GetParam(), 80);
    std::vector<std::string> log;
    m->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int32_t X, int32_t Y) {
        log.push_back("down " + std::to_string(X) + " " + std::to_string(Y));
    };
    m->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int32_t, int32_t) { log.push_back("up"); };
    m->OnClick = [&](TObject*) { log.push_back("click"); };
    m->OnDblClick = [&](TObject*) { log.push_back("double"); };
    Application().PostClick(*m.Form, 30, 10);
    Application().ProcessMessages();
    // The framework fires the click as the button comes up, before OnMouseUp.
    EXPECT_EQ(log, (std::vector<std::string>{"down 30 10", "click", "up"}));
    Application().PostClick(*m.Form, 90, 10);  // beside the label
    Application().ProcessMessages();
    EXPECT_EQ(log.size(), 3u);
}

TEST(MolFormWidget, QtWidgetShowsTheLabelsPicture)
{
    orvtest::TPlaced<TCustomMolForm> m = PlaceLabel(orvtest::ControlEditions()[1], 80);
    m->SetMolFormula("13C2");
    m->Repaint();
    Application().ProcessMessages();
    const auto shot = orvtest::Snapshot(*m);
    QWidget* w = clx::WidgetOf(*m);
    ASSERT_NE(w, nullptr);
    const QImage grab = w->grab().toImage();
    ASSERT_EQ(grab.width(), m->Width());
    ASSERT_EQ(grab.height(), m->Height());
    const QImage expected = orvtest::ToImage(*shot);
    int differ = 0;
    for (int y = 0; y < grab.height(); ++y)
        for (int x = 0; x < grab.width(); ++x)
            differ += (grab.pixel(x, y) & 0xFFFFFFu) != (expected.pixel(x, y) & 0xFFFFFFu);
    EXPECT_EQ(differ, 0);
}

}  // namespace
}  // namespace orv
