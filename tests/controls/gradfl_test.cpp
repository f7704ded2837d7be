// The gradient fill: its setters, the band and grid kinds pixel by pixel and the elliptic
// and radial kinds away from their edges against an independent model
// (tests/data/gradfill/make_fixtures.py), every kind without an unpainted
// pixel, the host's drawing on top, both editions alike, and its stored form.
#include "orvikon/controls/gradfl.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "orvikon/editions/clx/qgradfl.h"
#include "orvikon/editions/vcl/gradfl.h"
#include "orvikon/framework/formfile.h"
#include "orvikon/framework/registry.h"
#include "orvikon/rtl/stream.h"

#include "tests/control_editions_testutil.h"
#include "tests/golden_testutil.h"

namespace {

using namespace orv;
using Editions = orvtest::TControlEditions<TCustomGradFill, vcl::TGradFill, clx::TGradFill>;

// 0xRRGGBB as the fixtures write colours, from a $00BBGGRR colour.
uint32_t Hex(TColor c)
{
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
TColor FromHex(uint32_t h)
{
    return ((h & 0xFF) << 16) | (h & 0xFF00) | ((h >> 16) & 0xFF);
}

TEST(GradientStep, ChannelsMoveByRoundedRatios)
{
    struct {
        TColor First, Last;
        int32_t I, N;
        TColor Expected;
    } rows[] = {
        {clMaroon, clYellow, 0, 16, clMaroon},
        {clMaroon, clYellow, 15, 16, 0x00EFF7},  // red 128 + 119, green 239 (239.06)
        {clMaroon, clYellow, 16, 16, clYellow},
        {clMaroon, clYellow, 1, 2, 0x0080C0},  // 127/2 = 63.5 rounds away from zero: 64
        {clYellow, clMaroon, 1, 2, 0x007FBF},  // -127/2 and -255/2 round to -64 and -128
        {0x000000FF, 0x000000FF, 3, 7, 0xFF},
        {clMaroon, clYellow, 5, 0, clMaroon},  // no steps: the first colour
    };
    for (const auto& r : rows)
        EXPECT_EQ(GradientStep(r.First, r.Last, r.I, r.N), r.Expected) << r.I << "/" << r.N;
}

TEST(GradFillSetters, ClampStoreAndExchange)
{
    TCustomGradFill g(nullptr);
    EXPECT_EQ(g.Width(), 121);
    EXPECT_EQ(g.Height(), 121);
    EXPECT_EQ(g.NrColors(), 16);
    EXPECT_EQ(g.FillType(), gtHoriz);
    struct {
        int32_t Set, Stored;
    } counts[] = {{0, 1}, {-5, 1}, {1, 1}, {255, 255}, {300, 255}};
    for (const auto& c : counts) {
        g.SetNrColors(c.Set);
        EXPECT_EQ(g.NrColors(), c.Stored) << c.Set;
    }
    // Every assignment exchanges the colours, whatever the value.
    const bool flips[] = {true, true, false};
    TColor first = g.ColorFirst(), last = g.ColorLast();
    for (bool f : flips) {
        g.SetColorFlipped(f);
        std::swap(first, last);
        EXPECT_EQ(g.ColorFirst(), first);
        EXPECT_EQ(g.ColorLast(), last);
        EXPECT_EQ(g.ColorFlipped(), f);
    }
}

struct TBandCase {
    std::string Kind;
    int32_t W = 0, H = 0, N = 0;
    TColor First = 0, Last = 0;
    std::vector<std::vector<TColor>> Rows;
};

// A fixture pixel the model leaves to the rasteriser (near an ellipse or wedge edge).
constexpr TColor kEitherColour = TColor(-1);

std::vector<TBandCase> BandCases(const char* File = "bands.txt")
{
    std::ifstream in(std::string(ORV_TEST_DATA_DIR) + "/gradfill/" + File);
    std::vector<TBandCase> cases;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream head(line);
        TBandCase c;
        uint32_t first = 0, last = 0;
        head >> c.Kind >> c.W >> c.H >> c.N >> std::hex >> first >> last;
        c.First = FromHex(first);
        c.Last = FromHex(last);
        for (int32_t y = 0; y < c.H && std::getline(in, line); ++y) {
            std::istringstream row(line);
            std::vector<TColor> colors;
            std::string v;
            while (row >> v)
                colors.push_back(v == "-" ? kEitherColour : FromHex(std::stoul(v, nullptr, 16)));
            c.Rows.push_back(colors);
        }
        cases.push_back(c);
    }
    return cases;
}

TGradType KindNamed(const std::string& name)
{
    for (size_t i = 0; i < TGradTypeNames.size(); ++i)
        if (TGradTypeNames[i] == name) return static_cast<TGradType>(i);
    ADD_FAILURE() << name;
    return gtHoriz;
}

// The picture of a fixture's case in an edition.
std::unique_ptr<TBitmap> PaintCase(const orvtest::TControlEdition& Edition, const TBandCase& c)
{
    auto g = Editions::Place(Edition, c.W, c.H);
    g->SeTGradType(KindNamed(c.Kind));
    g->SetNrColors(c.N);
    g->SetColorFirst(c.First);
    g->SetColorLast(c.Last);
    return orvtest::Snapshot(*g);
}

struct GradFillPaint : ::testing::TestWithParam<orvtest::TControlEdition> {};

TEST_P(GradFillPaint, BandAndGridKindsMatchTheModelPixelByPixel)
{
    const std::vector<TBandCase> cases = BandCases();
    ASSERT_EQ(cases.size(), 9u);
    for (const TBandCase& c : cases) {
        auto shot = PaintCase(GetParam(), c);
        int differ = 0;
        for (int32_t y = 0; y < c.H; ++y)
            for (int32_t x = 0; x < c.W; ++x)
                if (shot->Canvas().Pixel(x, y) != c.Rows[y][x] && differ++ < 3)
                    ADD_FAILURE() << c.Kind << " " << c.W << "x" << c.H << " N " << c.N << " at (" << x << "," << y
                                  << "): " << std::hex << Hex(shot->Canvas().Pixel(x, y)) << " expected "
                                  << Hex(c.Rows[y][x]);
        EXPECT_EQ(differ, 0) << c.Kind << " " << c.W << "x" << c.H;
    }
}

// The elliptic and radial kinds against the model: every pixel whose centre lies 1.5 pixels
// or more from each edge has the colour of the innermost ellipse, or of the last wedge
// drawn, that holds it (at least a quarter of each picture is checked).
TEST_P(GradFillPaint, EllipticAndRadialKindsMatchTheModelAwayFromEdges)
{
    const std::vector<TBandCase> cases = BandCases("shapes.txt");
    ASSERT_EQ(cases.size(), 7u);
    for (const TBandCase& c : cases) {
        SCOPED_TRACE(c.Kind + " " + std::to_string(c.W) + "x" + std::to_string(c.H) + " N " + std::to_string(c.N));
        ASSERT_EQ(c.Rows.size(), size_t(c.H));
        auto shot = PaintCase(GetParam(), c);
        int checked = 0, differ = 0;
        for (int32_t y = 0; y < c.H; ++y) {
            ASSERT_EQ(c.Rows[y].size(), size_t(c.W));
            for (int32_t x = 0; x < c.W; ++x) {
                if (c.Rows[y][x] == kEitherColour) continue;
                ++checked;
                if (shot->Canvas().Pixel(x, y) != c.Rows[y][x] && differ++ < 3)
                    ADD_FAILURE() << "at (" << x << "," << y << "): " << std::hex << Hex(shot->Canvas().Pixel(x, y))
                                  << " expected " << Hex(c.Rows[y][x]);
            }
        }
        EXPECT_EQ(differ, 0);
        EXPECT_GE(4 * checked, c.W * c.H);
    }
}

// Every kind, 1 to 8 steps, odd and even sizes: each pixel shows one of the kind's colours
// (steps of the first towards the last colour, or the last colour), none stays white.
TEST_P(GradFillPaint, EveryKindPaintsEveryPixelWithItsSteps)
{
    const struct {
        int32_t W, H;
    } sizes[] = {{31, 20}, {20, 31}, {2, 2}, {1, 5}};
    for (const auto& size : sizes) {
        auto g = Editions::Place(GetParam(), size.W, size.H);
        g->SetColorFirst(clMaroon);
        g->SetColorLast(clNavy);
        for (int kind = gtHoriz; kind <= gtDiagGrid; ++kind)
            for (int32_t n = 1; n <= 8; ++n) {
                g->SeTGradType(static_cast<TGradType>(kind));
                g->SetNrColors(n);
                std::set<TColor> allowed = {clNavy};
                for (int32_t d : {n, n - 1, n / 2, size.H / 4, size.W / 2})
                    for (int32_t i = 0; i <= std::max(d, 0); ++i)
                        allowed.insert(GradientStep(clMaroon, clNavy, i, d));
                auto shot = orvtest::Snapshot(*g);
                int bad = 0;
                for (int32_t y = 0; y < size.H; ++y)
                    for (int32_t x = 0; x < size.W; ++x)
                        if (!allowed.contains(shot->Canvas().Pixel(x, y)) && bad++ == 0)
                            ADD_FAILURE()
                                << TGradTypeNames[kind] << " N " << n << " " << size.W << "x" << size.H << " at (" << x
                                << "," << y << "): " << std::hex << Hex(shot->Canvas().Pixel(x, y));
            }
    }
}

// The elliptic kinds: the outermost step reaches the corners of the full kind; the fit kind
// keeps the last colour in the corners and has the first step at the centre's ring.
TEST_P(GradFillPaint, EllipsesNestFromTheCentre)
{
    auto g = Editions::Place(GetParam(), 40, 30);
    g->SetColorFirst(clMaroon);
    g->SetColorLast(clNavy);
    g->SetNrColors(4);
    g->SeTGradType(gtEllipticFull);
    auto full = orvtest::Snapshot(*g);
    EXPECT_EQ(full->Canvas().Pixel(0, 0), GradientStep(clMaroon, clNavy, 3, 4));
    EXPECT_EQ(full->Canvas().Pixel(39, 29), GradientStep(clMaroon, clNavy, 3, 4));
    g->SeTGradType(gtEllipticFit);
    auto fit = orvtest::Snapshot(*g);
    EXPECT_EQ(fit->Canvas().Pixel(0, 0), clNavy);
    EXPECT_EQ(fit->Canvas().Pixel(20, 1), GradientStep(clMaroon, clNavy, 3, 4));
    EXPECT_NE(fit->Canvas().Pixel(20, 15), GradientStep(clMaroon, clNavy, 3, 4));
}

// The radial kind: straight down shows the first step, straight up the last.
TEST_P(GradFillPaint, RadialWedgesRunFromBelowToAbove)
{
    auto g = Editions::Place(GetParam(), 41, 41);
    g->SetColorFirst(clMaroon);
    g->SetColorLast(clNavy);
    g->SetNrColors(6);
    g->SeTGradType(gtRadial);
    auto shot = orvtest::Snapshot(*g);
    EXPECT_EQ(shot->Canvas().Pixel(20, 38), GradientStep(clMaroon, clNavy, 0, 6));
    EXPECT_EQ(shot->Canvas().Pixel(20, 2), GradientStep(clMaroon, clNavy, 5, 6));
    // Mirror images left and right of the vertical.
    EXPECT_EQ(shot->Canvas().Pixel(5, 30), shot->Canvas().Pixel(35, 30));
}

TEST_P(GradFillPaint, HostDrawsOnTopAndSystemColoursResolveAtPaint)
{
    auto g = Editions::Place(GetParam(), 20, 20);
    g->SetNrColors(1);
    g->SetColorFirst(clBtnFace);
    int painted = 0;
    g->OnPaint = [&](TObject* sender) {
        EXPECT_EQ(sender, &*g);
        ++painted;
        g->Canvas().SetPixel(3, 4, clRed);
    };
    auto shot = orvtest::Snapshot(*g);
    EXPECT_GE(painted, 1);
    EXPECT_EQ(shot->Canvas().Pixel(3, 4), clRed);
    EXPECT_EQ(shot->Canvas().Pixel(10, 10), g->WidgetSet().ColorToRGB(clBtnFace));
}

// Every setter asks for a new picture, the colour setters and the count also for an
// unchanged value; the kind only when it changes.
TEST_P(GradFillPaint, SettersRepaintAndAnUnchangedKindDoesNot)
{
    auto g = Editions::Place(GetParam(), 20, 20);
    int painted = 0;
    g->OnPaint = [&](TObject*) { ++painted; };
    const struct {
        const char* What;
        std::function<void(TCustomGradFill&)> Set;
        int Paints;
    } rows[] = {
        {"same first colour", [](TCustomGradFill& c) { c.SetColorFirst(c.ColorFirst()); }, 1},
        {"other last colour", [](TCustomGradFill& c) { c.SetColorLast(clNavy); }, 1},
        {"same last colour", [](TCustomGradFill& c) { c.SetColorLast(clNavy); }, 1},
        {"same flag", [](TCustomGradFill& c) { c.SetColorFlipped(c.ColorFlipped()); }, 1},
        {"same count", [](TCustomGradFill& c) { c.SetNrColors(c.NrColors()); }, 1},
        {"count clamped", [](TCustomGradFill& c) { c.SetNrColors(1000); }, 1},
        {"same kind", [](TCustomGradFill& c) { c.SeTGradType(c.FillType()); }, 0},
        {"other kind", [](TCustomGradFill& c) { c.SeTGradType(gtVert); }, 1},
    };
    g->Update();
    for (const auto& r : rows) {
        painted = 0;
        r.Set(*g);
        g->Update();
        EXPECT_EQ(painted, r.Paints) << r.What;
    }
}

INSTANTIATE_TEST_SUITE_P(, GradFillPaint, ::testing::ValuesIn(orvtest::ControlEditions()), orvtest::ControlEditionName);

// A system colour is resolved again at every paint: in the CLX edition, whose system
// colours follow the current palette, a palette change shows at the next paint.
TEST(GradFillEditions, SystemColoursFollowTheCurrentPalette)
{
    auto g = Editions::Place(orvtest::ControlEditions()[1], 10, 10);
    g->SetNrColors(1);
    g->SetColorFirst(clx::clBtnFace);
    const TClxColorResolver previous = SetClxColorResolver([](int, int) -> TColor { return 0x0000FF; });
    const TColor before = orvtest::Snapshot(*g)->Canvas().Pixel(5, 5);
    SetClxColorResolver([](int, int) -> TColor { return 0xFF0000; });
    const TColor after = orvtest::Snapshot(*g)->Canvas().Pixel(5, 5);
    SetClxColorResolver(previous);
    EXPECT_EQ(before, TColor(0x0000FF));
    EXPECT_EQ(after, TColor(0xFF0000));
}

// The eight kinds side by side, each 60 x 60 with 8 steps from maroon to yellow, as a
// picture checked by eye; both editions draw it alike.
TEST(GradFillLook, SheetOfAllKinds)
{
    auto sheet = std::make_unique<vcl::TBitmap>(4 * 64, 2 * 64);
    auto compose = [](TCanvas& dest, const orvtest::TControlEdition& edition) {
        for (int kind = gtHoriz; kind <= gtDiagGrid; ++kind) {
            auto g = Editions::Place(edition, 60, 60);
            g->SeTGradType(static_cast<TGradType>(kind));
            g->SetNrColors(8);
            auto shot = orvtest::Snapshot(*g);
            dest.Draw((kind % 4) * 64 + 2, (kind / 4) * 64 + 2, *shot);
        }
    };
    const auto editions = orvtest::ControlEditions();
    compose(sheet->Canvas(), editions[0]);
    EXPECT_TRUE(orvtest::MatchesGolden(*sheet, "gradfill/kinds"));
    auto clxSheet = std::make_unique<vcl::TBitmap>(4 * 64, 2 * 64);
    compose(clxSheet->Canvas(), editions[1]);
    EXPECT_TRUE(orvtest::SamePictures(*sheet, *clxSheet));
}

// Non-default values are written and read back; the defaults of FillType and NrColors
// are not written, the colours and the flag always are (the flag first, so that the stored
// colours win over its exchange).
template <class TGrad>
void StoredFormRoundTrip(TEdition Edition)
{
    RegisterClass(TGrad::StaticClassInfo());
    TGrad g(nullptr);
    g.SetName("Grad1");
    std::string text = WriteComponentText(g);
    EXPECT_EQ(text.find("FillType"), std::string::npos) << text;
    EXPECT_EQ(text.find("NrColors"), std::string::npos) << text;
    ASSERT_NE(text.find("ColorFirst"), std::string::npos) << text;
    EXPECT_LT(text.find("ColorFlipped"), text.find("ColorFirst")) << text;
    g.SetColorFlipped(true);  // yellow first, maroon last
    g.SetColorLast(clNavy);
    g.SeTGradType(gtRadial);
    g.SetNrColors(200);
    text = WriteComponentText(g);
    std::unique_ptr<TComponent> read = orvtest::ReadInEdition(text, Edition);
    auto* back = dynamic_cast<TGrad*>(read.get());
    ASSERT_NE(back, nullptr) << text;
    EXPECT_TRUE(back->ColorFlipped());
    EXPECT_EQ(back->ColorFirst(), clYellow);
    EXPECT_EQ(back->ColorLast(), clNavy);
    EXPECT_EQ(back->FillType(), gtRadial);
    EXPECT_EQ(back->NrColors(), 200);
    EXPECT_EQ(WriteComponentText(*back), text);
}

TEST(GradFillForm, StoredFormRoundTripInBothEditions)
{
    EnsureApplication();
    StoredFormRoundTrip<vcl::TGradFill>(edVcl);
    StoredFormRoundTrip<clx::TGradFill>(edClx);
}

}  // namespace
