// The composed picture of the chart: hand-worked pixels of the background, shadow, data
// frame and a data line in both editions, a golden picture with scales and texts, the
// caption and ordinate-title tables on a recording canvas, the tick lists after a paint,
// and who redraws what on ShowGraf, ShowGrafNewOnly and ClearGraf.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/charts/rchart_testutil.h"
#include "tests/golden_testutil.h"
#include "tests/recording_testutil.h"

namespace orv::test {
namespace {

// Pixels hold 0xRRGGBB; TColor is 0xBBGGRR.
constexpr uint32_t Rgb(TColor C)
{
    return ((C & 0xFF) << 16) | (C & 0xFF00) | ((C >> 16) & 0xFF);
}

uint32_t At(const TBitmap& B, int32_t X, int32_t Y)
{
    return B.Surface().Row(Y)[X] & 0xFFFFFFu;
}

std::vector<uint32_t> Pixels(const TBitmap& B)
{
    std::vector<uint32_t> out;
    for (int32_t y = 0; y < B.Height(); ++y)
        for (int32_t x = 0; x < B.Width(); ++x)
            out.push_back(At(B, x, y));
    return out;
}

// 120 x 100 with rims 20, 10, 10, 20 and a shadow of 5: the data area spans x 20..105 and
// y 10..75, and the range 0..85 x 0..65 puts world (x, y) at pixel (20 + x, 75 - y).
void Prepare(TCustomRChart& C)
{
    C.SetAutoRedraw(false);
    C.SetLRim(20);
    C.SetRRim(10);
    C.SetTRim(10);
    C.SetBRim(20);
    C.SetShadowWidth(5);
    C.SetBounds(0, 0, 120, 100);
    C.SetRange(0, 0, 85, 65);
    C.SetXLabelType(ftNoScales);
    C.SetYLabelType(ftNoScales);
    C.SetWindColor(clYellow);
    C.SetChartColor(clWhite);
    C.SetScaleColor(clMaroon);
    C.SetShadowColor(clNavy);
    C.SetShadowBakColor(clLime);
}

class ChartCompose : public ::testing::TestWithParam<TChartEdition> {
protected:
    void SetUp() override
    {
        holder = MakeChart(GetParam());
        Prepare(Chart());
    }
    TCustomRChart& Chart() { return *holder.Chart; }
    int Paints() const { return *holder.Paints; }

    TChartHolder holder;
};

TEST_P(ChartCompose, FrameShadowAndALine)
{
    for (TShadowStyle style : {ssFlying, ssBox}) {
        SCOPED_TRACE(style == ssFlying ? "flying" : "box");
        Chart().SetShadowStyle(style);
        Chart().ClearGraf();
        Chart().SetDataColor(clRed);
        Chart().MoveTo(10, 10);  // pixels (30, 65) .. (70, 65)
        Chart().DrawTo(50, 10);
        Chart().Repaint();
        const TBitmap& p = Chart().Picture();
        const struct {
            int32_t X, Y;
            TColor Color;
        } rows[] = {
            {10, 50, clYellow},   // left rim
            {110, 50, clYellow},  // between the data area and the shadow
            {0, 50, clBlack},     // the face's outline, left
            {60, 95, clBlack},    // bottom
            {115, 50, clBlack},   // right
            {60, 0, clBlack},     // top
            {119, 1, clLime},     // the free top-right corner
            {117, 50, clNavy},    // right band
            {60, 97, clNavy},     // bottom band
            {20, 10, clMaroon},   // data frame corners
            {105, 75, clMaroon}, {60, 10, clMaroon},
            {21, 11, clWhite},                     // inside the data area
            {104, 74, clWhite},  {30, 65, clRed},  // the line
            {50, 65, clRed},     {29, 65, clWhite},
            {50, 64, clWhite},   {style == ssFlying ? 3 : 4, 97, style == ssFlying ? clLime : clNavy},
        };
        for (const auto& r : rows)
            EXPECT_EQ(At(p, r.X, r.Y), Rgb(r.Color)) << r.X << ", " << r.Y;
        // The screen shows the chart bitmap as composed.
        EXPECT_TRUE(orvtest::SamePictures(p, Chart().ChartBitmap()));
    }
}

TEST_P(ChartCompose, WithoutAShadowTheWholeBackgroundIsWindColor)
{
    Chart().SetShadowWidth(0);
    Chart().Repaint();
    const TBitmap& p = Chart().Picture();
    for (TPoint q : {Point(0, 0), Point(0, 99), Point(119, 0), Point(119, 99), Point(117, 50), Point(60, 97)})
        EXPECT_EQ(At(p, q.X, q.Y), Rgb(clYellow)) << q.X << ", " << q.Y;
    // The data area grows by the shadow's width: x 20..110, y 10..80.
    EXPECT_EQ(At(p, 110, 80), Rgb(clMaroon));
}

TEST_P(ChartCompose, GoldenWithScalesAndTexts)
{
    TCustomRChart& c = Chart();
    c.SetBounds(0, 0, 220, 150);
    c.SetLRim(45);
    c.SetTRim(30);
    c.SetBRim(36);
    c.SetXLabelType(ftNum);
    c.SetYLabelType(ftNum);
    c.SetRange(0, -1, 10, 1);
    c.SetCaption("Response");
    c.SetIdAbscissa("s");
    c.SetIdOrdinate("V");
    c.SetGridStyle(gsDotLines);
    c.SetGridColor(clGray);
    c.SetDataColor(clBlue);
    c.MoveTo(0, -1);
    for (int i = 1; i <= 10; ++i)
        c.DrawTo(i, (i % 2 == 0 ? 1 : -1) * (1 - i / 10.0));
    c.SetShadowStyle(ssBox);
    c.Repaint();
    EXPECT_TRUE(orvtest::MatchesGolden(c.Picture(), "rchart/compose"));
}

// A line is shown by ShowGraf; its colour is then changed in the list without a show and
// a second line added: ShowGrafNewOnly draws the second line only, ShowGraf both anew.
TEST_P(ChartCompose, ShowGrafNewOnlyDrawsOnlyTheNewItems)
{
    TCustomRChart& c = Chart();
    c.SetAutoRedraw(true);
    c.SetDataColor(clRed);
    c.MoveTo(10, 10);  // row 65
    c.DrawTo(50, 10);
    c.ShowGraf();
    TCustomRChart::TDrawCan params = c.GetItemParams(c.GetLastItemLL());
    params.Color = clBlue;
    c.SetItemParams(c.GetLastItemLL(), params);
    c.SetDataColor(clGreen);
    c.MoveTo(10, 30);  // row 45
    c.DrawTo(50, 30);
    c.ShowGrafNewOnly();
    EXPECT_EQ(At(c.Picture(), 40, 65), Rgb(clRed));
    EXPECT_EQ(At(c.Picture(), 40, 45), Rgb(clGreen));
    EXPECT_EQ(c.DrawnUpTo(), c.GetLastItemLL()->Next);
    c.ShowGraf();
    EXPECT_EQ(At(c.Picture(), 40, 65), Rgb(clBlue));
    EXPECT_EQ(At(c.Picture(), 40, 45), Rgb(clGreen));
}

// The green pixels of the grid inside the data area (x 21..104, y 11..74) on the screen.
int GridPixels(const TBitmap& Picture)
{
    int n = 0;
    for (int32_t y = 11; y <= 74; ++y)
        for (int32_t x = 21; x <= 104; ++x)
            n += At(Picture, x, y) == Rgb(clGreen);
    return n;
}

// ShowGrafNewOnly draws the grid only when it starts from the first item, as it does once
// the list was cleared and refilled.
TEST_P(ChartCompose, ShowGrafNewOnlyFromTheFirstItemDrawsTheGrid)
{
    TCustomRChart& c = Chart();
    c.SetDataColor(clRed);
    c.MoveTo(10, 10);
    c.ShowGraf();
    c.SetGridStyle(gsLines);
    c.SetGridColor(clGreen);
    c.SetGridDx(20);  // spacings: no scales record ticks here
    c.SetGridDy(20);
    c.DrawTo(50, 10);
    c.ShowGrafNewOnly();
    EXPECT_EQ(GridPixels(c.Picture()), 0);
    c.ClearGraf();
    c.MoveTo(10, 30);
    c.DrawTo(50, 30);
    c.ShowGrafNewOnly();
    EXPECT_GT(GridPixels(c.Picture()), 0);
    EXPECT_EQ(At(c.Picture(), 30, 45), Rgb(clRed));
}

TEST_P(ChartCompose, ClearGrafClearsTheDataBitmapButNotTheScreen)
{
    TCustomRChart& c = Chart();
    c.SetAutoRedraw(true);
    c.SetDataColor(clRed);
    c.MoveTo(10, 10);
    c.DrawTo(50, 10);
    c.ShowGraf();
    c.ClearGraf();
    EXPECT_EQ(At(c.DataBitmap(), 20, 55), Rgb(clWhite));  // control pixel (40, 65)
    EXPECT_EQ(At(c.DataBitmap(), 0, 0), Rgb(clMaroon));
    EXPECT_EQ(At(c.Picture(), 40, 65), Rgb(clRed));
    EXPECT_EQ(c.GetItemCount(TCustomRChart::tkLineto), 0);
    EXPECT_EQ(c.GetItemCount(TCustomRChart::tkNone), 1);
    EXPECT_EQ(c.DrawnUpTo(), c.GetFirstItemLL());
    c.ShowGraf();
    EXPECT_EQ(At(c.Picture(), 40, 65), Rgb(clWhite));
}

// Range 0..10 with at least 3 ticks steps by 2 (5 would give only 3 ticks including the
// ends, 2 gives 6); -1..1 steps by 0.5.
TEST_P(ChartCompose, APaintFillsTheTickLists)
{
    TCustomRChart& c = Chart();
    c.SetXLabelType(ftNum);
    c.SetYLabelType(ftNum);
    c.SetShortTicksX(false);  // else the short ticks are recorded too
    c.SetRange(0, -1, 10, 1);
    EXPECT_EQ(c.GetTickPosX(1), 0.0);
    c.Repaint();
    std::vector<double> xs, ys;
    for (int32_t i = 1; i <= 12; ++i) {
        xs.push_back(c.GetTickPosX(i));
        ys.push_back(c.GetTickPosY(i));
    }
    EXPECT_EQ(xs, (std::vector<double>{0, 2, 4, 6, 8, 10, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(ys, (std::vector<double>{-1, -0.5, 0, 0.5, 1, 0, 0, 0, 0, 0, 0, 0}));
    // The next composition starts the lists afresh.
    c.SetYLabelType(ftNoScales);
    c.Repaint();
    EXPECT_EQ(c.GetTickPosY(1), 0.0);
    EXPECT_EQ(c.GetTickPosX(6), 10.0);
}

// Paints of this chart and of a user of its list for each showing operation.
TEST_P(ChartCompose, RepaintPolicy)
{
    struct TCase {
        const char* Name;
        bool AutoRedraw;
        std::function<void(TCustomRChart& Owner, TCustomRChart& User)> Act;
        int OwnerPaints, UserPaints;
    } cases[] = {
        {"ShowGraf, AutoRedraw on", true, [](TCustomRChart& o, TCustomRChart&) { o.ShowGraf(); }, 0, 1},
        {"ShowGraf, AutoRedraw off", false, [](TCustomRChart& o, TCustomRChart&) { o.ShowGraf(); }, 1, 0},
        // The user repaints itself through its owner's list of users.
        {"ShowGraf of the user", true, [](TCustomRChart&, TCustomRChart& u) { u.ShowGraf(); }, 1, 1},
        {"ShowGrafNewOnly", true, [](TCustomRChart& o, TCustomRChart&) { o.ShowGrafNewOnly(); }, 0, 0},
        {"ClearGraf", true, [](TCustomRChart& o, TCustomRChart&) { o.ClearGraf(); }, 0, 0},
        {"ShowGraf when hidden",
         true,
         [](TCustomRChart& o, TCustomRChart&) {
             o.SetVisible(false);
             o.ShowGraf();
         },
         0,
         1},
    };
    for (const TCase& k : cases) {
        TChartHolder owner = MakeChart(GetParam());
        TChartHolder user = MakeChart(GetParam());
        Prepare(*owner.Chart);
        Prepare(*user.Chart);
        user.Chart->SetUseDataOf(owner.Chart.get());
        owner.Chart->SetAutoRedraw(k.AutoRedraw);
        user.Chart->SetAutoRedraw(k.AutoRedraw);
        owner.Chart->DrawTo(3, 3);
        *owner.Paints = *user.Paints = 0;
        k.Act(*owner.Chart, *user.Chart);
        EXPECT_EQ(*owner.Paints, k.OwnerPaints) << k.Name;
        EXPECT_EQ(*user.Paints, k.UserPaints) << k.Name;
    }
}

// A chart whose canvas a test may redirect.
template <class Base>
class TRedirectableChart : public Base {
public:
    using Base::Base;
    using TControl::SetCanvasRedirect;
};

struct TRedirectable {
    std::unique_ptr<TCustomRChart> Chart;
    std::function<void(TCanvas*)> Redirect;
};

TRedirectable MakeRedirectable(TChartEdition Edition)
{
    TRedirectable r;
    auto make = [&r]<class Base>() {
        auto c = std::make_unique<TRedirectableChart<Base>>(nullptr);
        auto* raw = c.get();
        r.Redirect = [raw](TCanvas* Target) { raw->SetCanvasRedirect(Target); };
        r.Chart = std::move(c);
    };
    if (Edition == ceVcl) {
        make.template operator()<vcl::TRChart>();
    } else {
        EnsureApplication();
        make.template operator()<clx::TRChart>();
    }
    return r;
}

// What reaches the control's canvas: one copy, of the data area or of the whole picture.
TEST_P(ChartCompose, ScreenCopies)
{
    struct TCase {
        const char* Name;
        bool AutoRedraw;
        std::function<void(TCustomRChart&)> Act;
        std::vector<std::string> Calls;
    } cases[] = {
        {"ShowGraf, AutoRedraw on", true, [](TCustomRChart& c) { c.ShowGraf(); }, {"Draw 20 10 86 66"}},
        {"ShowGraf, AutoRedraw off", false, [](TCustomRChart& c) { c.ShowGraf(); }, {"Draw 0 0 120 100"}},
        {"ShowGrafNewOnly", true, [](TCustomRChart& c) { c.ShowGrafNewOnly(); }, {"Draw 20 10 86 66"}},
        {"ClearGraf", true, [](TCustomRChart& c) { c.ClearGraf(); }, {}},
        {"ShowGraf when hidden",
         true,
         [](TCustomRChart& c) {
             c.SetVisible(false);
             c.ShowGraf();
         },
         {}},
        {"ShowGrafNewOnly when hidden",
         true,
         [](TCustomRChart& c) {
             c.SetVisible(false);
             c.ShowGrafNewOnly();
         },
         {}},
    };
    for (const TCase& k : cases) {
        TRedirectable h = MakeRedirectable(GetParam());
        Prepare(*h.Chart);
        h.Chart->SetAutoRedraw(k.AutoRedraw);
        h.Chart->DrawTo(3, 3);
        orvtest::TRecordingCanvas screen;
        h.Redirect(&screen);
        k.Act(*h.Chart);
        h.Redirect(nullptr);
        EXPECT_EQ(screen.Briefs(), k.Calls) << k.Name;
    }
}

TEST_P(ChartCompose, HiddenShowGrafKeepsTheDrawnUpToMark)
{
    TCustomRChart& c = Chart();
    c.DrawTo(1, 1);
    c.SetVisible(false);
    c.ShowGraf();
    EXPECT_EQ(c.DrawnUpTo(), c.GetFirstItemLL());
}

// Crosshair 1 through world (40, 30), the pixel (60, 45): a line across the inside of the
// data area, x 21..104 and y 11..74, drawn over the picture but not into the bitmaps.
TEST_P(ChartCompose, CrossHairsLieOverThePicture)
{
    TCustomRChart& c = Chart();
    c.SetAutoRedraw(true);
    c.Repaint();
    const int paints = Paints();
    c.CrossHairSetup(1, clRed, chBoth, psSolid, 1);
    c.CrossHairSetPos(1, 40, 30);
    EXPECT_EQ(c.CrossHair(1)->PosX(), 40);
    EXPECT_EQ(c.CrossHair(1)->Mode(), chBoth);
    EXPECT_EQ(Paints(), paints);  // no change notification
    const TBitmap& p = c.Picture();
    const struct {
        int32_t X, Y;
        TColor Color;
    } rows[] = {
        {21, 45, clRed},
        {104, 45, clRed},
        {20, 45, clMaroon},
        {105, 45, clMaroon},
        {60, 11, clRed},
        {60, 74, clRed},
        {60, 10, clMaroon},
        {60, 75, clMaroon},
        {61, 46, clWhite},
    };
    for (const auto& r : rows)
        EXPECT_EQ(At(p, r.X, r.Y), Rgb(r.Color)) << r.X << ", " << r.Y;
    EXPECT_EQ(At(c.DataBitmap(), 40, 35), Rgb(clWhite));
    c.Repaint();
    EXPECT_EQ(At(c.ChartBitmap(), 60, 45), Rgb(clWhite));
    EXPECT_EQ(At(p, 60, 45), Rgb(clRed));
    // Moved: the old place shows the data bitmap again.
    c.CrossHairSetPos(1, 50, 20);
    EXPECT_EQ(At(p, 40, 45), Rgb(clWhite));
    EXPECT_EQ(At(p, 40, 55), Rgb(clRed));
    // Switched off: gone at once.
    c.CrossHairSetup(1, clRed, chOff, psSolid, 1);
    EXPECT_EQ(At(p, 40, 55), Rgb(clWhite));
}

// A horizontal crosshair of width 3 (half width 1) is drawn only strictly inside the band
// 10 + 1 < cy < 75 - 1; the pixel row is 75 - y.
TEST_P(ChartCompose, CrossHairEdgeBand)
{
    const struct {
        double Y;
        bool Drawn;
    } rows[] = {
        {64, false},  // row 11
        {63, true},   // row 12
        {2, true},    // row 73
        {1, false},   // row 74
    };
    TCustomRChart& c = Chart();
    c.Repaint();
    c.CrossHairSetup(2, clRed, chHoriz, psSolid, 3);
    for (const auto& r : rows) {
        c.CrossHairSetPos(2, 40, r.Y);
        const int32_t row = 75 - static_cast<int32_t>(r.Y);
        EXPECT_EQ(At(c.Picture(), 60, row), Rgb(r.Drawn ? clRed : clWhite)) << r.Y;
    }
}

// The band a horizontal crosshair keeps clear of the outline (rows 10 and 75) is half its
// width on each side: 10 + h < row < 75 - h. A width below 1 draws as 1 and keeps h = 0.
TEST_P(ChartCompose, CrossHairBandFollowsTheDrawnWidth)
{
    const struct {
        int32_t LineWid;
        int32_t Row;
        bool Drawn;
    } rows[] = {
        {1, 10, false},
        {1, 11, true},
        {1, 74, true},
        {1, 75, false},
        {4, 12, false},
        {4, 13, true},
        {4, 72, true},
        {4, 73, false},
        {-4, 10, false},
        {-4, 11, true},
        {-4, 74, true},
        {-4, 75, false},
        {0, 10, false},
        {0, 11, true},
    };
    TCustomRChart& c = Chart();
    c.Repaint();
    const std::vector<uint32_t> plain = Pixels(c.Picture());
    const int32_t width = c.Picture().Width();
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "width " << r.LineWid << " row " << r.Row);
        c.CrossHairSetup(2, clRed, chHoriz, psSolid, r.LineWid);
        c.CrossHairSetPos(2, 40, 75 - r.Row);
        const uint32_t before = plain[static_cast<size_t>(r.Row * width + 60)];
        EXPECT_EQ(At(c.Picture(), 60, r.Row), r.Drawn ? Rgb(clRed) : before);
    }
}

TEST_P(ChartCompose, CrossHairIndicesOutsideTheRangeAreIgnored)
{
    TRedirectable h = MakeRedirectable(GetParam());
    Prepare(*h.Chart);
    orvtest::TRecordingCanvas screen;
    h.Redirect(&screen);
    for (int32_t index : {0, 5}) {
        h.Chart->CrossHairSetPos(index, 1, 1);
        h.Chart->CrossHairSetup(index, clRed, chBoth, psSolid, 1);
    }
    // A position of a crosshair that is off shows nothing; a setup always shows.
    h.Chart->CrossHairSetPos(3, 1, 1);
    EXPECT_TRUE(screen.Calls.empty());
    h.Chart->CrossHairSetup(3, clRed, chOff, psSolid, 1);
    h.Redirect(nullptr);
    EXPECT_EQ(screen.Briefs(), std::vector<std::string>{"Draw 20 10 86 66"});
}

// Moving crosshairs about, also through CHPosX and CHPosY, draws over a copy of the
// picture: the data and chart bitmaps keep every pixel, nothing is composed anew, and once
// all crosshairs are off the screen is the picture again, pixel for pixel.
TEST_P(ChartCompose, CrossHairMovesLeaveTheBitmapsAlone)
{
    TCustomRChart& c = Chart();
    c.SetAutoRedraw(true);
    c.SetDataColor(clRed);
    c.MoveTo(10, 10);
    c.DrawTo(50, 40);
    c.Repaint();
    const std::vector<uint32_t> data = Pixels(c.DataBitmap()), chart = Pixels(c.ChartBitmap()),
                                screen = Pixels(c.Picture());
    const int paints = Paints();
    const std::function<void()> steps[] = {
        [&] { c.CrossHairSetup(1, clBlue, chBoth, psSolid, 3); },
        [&] { c.CrossHairSetup(2, clGreen, chVert, psSolid, 1); },
        [&] { c.CrossHairSetPos(1, 30, 20); },
        [&] { c.CrossHairSetPos(2, 60, 50); },
        [&] { c.SetCHPosX(1, 70); },
        [&] { c.SetCHPosY(1, 5); },
        [&] { c.CrossHairSetPos(2, 84, 64); },
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        steps[i]();
        EXPECT_EQ(Pixels(c.DataBitmap()), data) << "step " << i;
        EXPECT_EQ(Pixels(c.ChartBitmap()), chart) << "step " << i;
    }
    // The last places: crosshair 1 at pixel (90, 70), crosshair 2 in column 104.
    EXPECT_EQ(At(c.Picture(), 90, 40), Rgb(clBlue));
    EXPECT_EQ(At(c.Picture(), 60, 70), Rgb(clBlue));
    EXPECT_EQ(At(c.Picture(), 104, 11), Rgb(clGreen));
    EXPECT_EQ(Paints(), paints);
    c.CrossHairSetup(1, clBlue, chOff, psSolid, 3);
    EXPECT_NE(Pixels(c.Picture()), screen);  // crosshair 2 is still on
    c.CrossHairSetup(2, clGreen, chOff, psSolid, 1);
    EXPECT_EQ(Pixels(c.Picture()), screen);
    EXPECT_EQ(Pixels(c.DataBitmap()), data);
    EXPECT_EQ(Paints(), paints);
}

INSTANTIATE_TEST_SUITE_P(Editions, ChartCompose, ::testing::Values(ceVcl, ceClx), ChartEditionName);

// The composition on a recording canvas, whose text cell is 6 x 13 per character.
template <class Edition>
class TComposeChartOf : public Edition {
public:
    using Edition::Edition;
    using TCustomRChart::ConstructChartBmp;
    using TCustomRChart::InitGraf;
};
using TComposeChart = TComposeChartOf<vcl::TRChart>;

struct TTextCase {
    TXaxPos X;
    TYaxPos Y;
    bool Classic;
    std::vector<TPoint> At;
};

// 200 x 150, rims 50, 10, 60, 32, no shadow: the data area spans x 50..190, y 60..118.
template <class Chart>
std::vector<TPoint> TextPositionsOf(const TTextCase& K, const std::string& Text, bool Caption)
{
    Chart c(nullptr);
    c.SetAutoRedraw(false);
    c.SetTRim(60);
    c.SetBounds(0, 0, 200, 150);
    c.SetXAxisPos(K.X);
    c.SetYAxisPos(K.Y);
    c.SetClassicLayout(K.Classic);
    c.SetXLabelType(ftNoScales);
    if (Caption) {
        c.SetYLabelType(ftNoScales);
        c.SetCaption(Text);
    } else {
        c.SetIdOrdinate(Text);
    }
    orvtest::TRecordingCanvas canvas;
    c.ConstructChartBmp(canvas);
    std::vector<TPoint> out;
    for (const orvtest::TCanvasCall& call : canvas.CallsNamed("TextOut"))
        if (call.Text == Text) out.push_back(Point(call.Args[0], call.Args[1]));
    return out;
}

std::vector<TPoint> TextPositions(TChartEdition Edition, const TTextCase& K, const std::string& Text, bool Caption)
{
    if (Edition == ceVcl) return TextPositionsOf<TComposeChart>(K, Text, Caption);
    EnsureApplication();
    return TextPositionsOf<TComposeChartOf<clx::TRChart>>(K, Text, Caption);
}

// In both editions. "Abcd" is 24 x 13: Xr = 190 - 24 = 166, Xc = (50 + 166) / 2 = 108, Ya = 60 - 13 = 47,
// Yb = 47 - 6 = 41, Yc = 60 - 39 - 6 = 15, Yd = 118 + 3 = 121.
TEST(ChartComposeText, CaptionTable)
{
    const TTextCase cases[] = {
        {xapBottom, yapLeft, true, {Point(166, 47)}},
        {xapBottom, yapRight, true, {Point(50, 47)}},
        {xapBottom, yapBoth, true, {Point(108, 47)}},
        {xapTop, yapLeft, true, {Point(166, 121)}},
        {xapTop, yapRight, true, {Point(50, 121)}},
        {xapTop, yapBoth, true, {Point(108, 121)}},
        {xapBoth, yapLeft, true, {Point(108, 15)}},
        {xapBoth, yapRight, false, {Point(108, 15)}},
        {xapBottom, yapLeft, false, {Point(108, 41)}},
        {xapBottom, yapRight, false, {Point(108, 41)}},
        {xapTop, yapLeft, false, {Point(108, 15)}},
        {xapTop, yapBoth, false, {Point(108, 15)}},
    };
    for (TChartEdition e : {ceVcl, ceClx})
        for (const TTextCase& k : cases)
            EXPECT_EQ(TextPositions(e, k, "Abcd", true), k.At)
                << (e == ceVcl ? "Vcl " : "Clx ") << int(k.X) << ' ' << int(k.Y) << ' ' << k.Classic;
}

// In both editions. "Volt" is 24 x 13: outside the edges at 50 - 4 - 24 = 22 and 190 + 4 = 194, inside at 50
// and 190 - 24 = 166; rows 47, 41, 121, 118 + 6 = 124 and 118 + 13 + 6 - 1 = 136.
TEST(ChartComposeText, OrdinateTitleTable)
{
    const TTextCase cases[] = {
        {xapBottom, yapLeft, true, {Point(50, 47)}},
        {xapBottom, yapRight, true, {Point(166, 47)}},
        {xapBottom, yapBoth, false, {Point(22, 41), Point(194, 41)}},
        {xapTop, yapBoth, true, {Point(50, 121), Point(166, 121)}},
        {xapTop, yapLeft, false, {Point(22, 124)}},
        {xapBoth, yapRight, true, {Point(194, 136)}},
        {xapBoth, yapLeft, false, {Point(22, 136)}},
    };
    for (TChartEdition e : {ceVcl, ceClx})
        for (const TTextCase& k : cases)
            EXPECT_EQ(TextPositions(e, k, "Volt", false), k.At)
                << (e == ceVcl ? "Vcl " : "Clx ") << int(k.X) << ' ' << int(k.Y) << ' ' << k.Classic;
}

TEST(ChartComposeText, NoScalesStillDrawCaptionAndFireTheHook)
{
    TComposeChart c(nullptr);
    c.SetXLabelType(ftNoScales);
    c.SetYLabelType(ftNoScales);
    c.SetCaption("Abcd");
    c.SetIdOrdinate("Volt");
    c.SetIdAbscissa("Time");
    int fired = 0;
    c.OnScalesRendered = [&](TObject* Sender, TCanvas*& Canvas, int32_t Top, int32_t Left) {
        ++fired;
        EXPECT_EQ(Sender, &c);
        EXPECT_EQ(Top, 0);
        EXPECT_EQ(Left, 0);
        Canvas = nullptr;  // not used afterwards
    };
    orvtest::TRecordingCanvas canvas;
    c.ConstructChartBmp(canvas);
    EXPECT_EQ(fired, 1);
    std::vector<std::string> texts;
    for (const orvtest::TCanvasCall& call : canvas.CallsNamed("TextOut"))
        texts.push_back(call.Text);
    EXPECT_EQ(texts, std::vector<std::string>{"Abcd"});
    EXPECT_TRUE(canvas.CallsNamed("LineTo").empty());  // no scales, no shadow outline
}

// The chart 240 x 160 with rims 50, 10, 16, 32: the data area is 180 x 112 pixels plus
// one each way on screen, without it on paper.
TEST(ChartComposeInitGraf, PaperLeavesOutTheExtraPixel)
{
    const struct {
        TDeviceKind Kind;
        int32_t X, Y, W, H;
    } rows[] = {
        {dkBitmap, 0, 0, 181, 113},
        {dkPrinter, 50, 16, 180, 112},
    };
    for (const auto& r : rows) {
        TComposeChart c(nullptr);
        c.SetChartColor(clAqua);
        c.SetScaleColor(clPurple);
        orvtest::TRecordingCanvas canvas;
        canvas.SimulateDevice(r.Kind);
        c.InitGraf(canvas, r.X, r.Y);
        EXPECT_EQ(c.DataBitmap().Width(), r.W);
        EXPECT_EQ(c.DataBitmap().Height(), r.H);
        ASSERT_EQ(canvas.Calls.size(), 1u);
        const orvtest::TCanvasCall& call = canvas.Calls[0];
        EXPECT_EQ(call.Brief(),
                  "Rectangle " + std::to_string(r.X) + " " + std::to_string(r.Y) + " " + std::to_string(r.X + r.W) +
                      " " + std::to_string(r.Y + r.H));
        EXPECT_EQ(call.BrushColor, clAqua);
        EXPECT_EQ(call.PenColor, clPurple);
    }
}

}  // namespace
}  // namespace orv::test
