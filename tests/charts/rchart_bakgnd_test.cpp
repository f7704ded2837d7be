// The chart's background image: the name rules of its description, copying and form files,
// the three fill modes in pixels of both editions from a BMP the test writes itself, the
// tile count, a file that vanishes, and the repaint asked for while a picture is drawn.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "orvikon/backends/vcl/graphics.h"
#include "orvikon/framework/formfile.h"

#include "tests/charts/rchart_testutil.h"
#include "tests/recording_testutil.h"
#include "tests/tempdir_testutil.h"

namespace orv::test {
namespace {

// --- The description ---------------------------------------------------------------

struct TNameCase {
    const char* Given;
    bool IncludePath;
    const char* Stored;
};

TEST(BakGndImg, NameKeepsItsDirectoryOnlyWithIncludePath)
{
    const TNameCase cases[] = {
        {"C:\\Pics\\Sky.BMP", false, "Sky.BMP"},
        {"C:\\Pics\\Sky.BMP", true, "C:\\Pics\\Sky.BMP"},
        {"/home/ada/pics/sky.bmp", false, "sky.bmp"},
        {"/home/ada/pics/sky.bmp", true, "/home/ada/pics/sky.bmp"},
        {"D:sky.bmp", false, "sky.bmp"},
        {"pics/x:y.bmp", false, "x:y.bmp"},
        {"sky.bmp", false, "sky.bmp"},
        {"", false, ""},
    };
    for (const TNameCase& c : cases) {
        SCOPED_TRACE(c.Given);
        TBakGndImg b;
        b.SetIncludePath(c.IncludePath);
        b.SetName(c.Given);
        EXPECT_EQ(b.Name(), c.Stored);
    }
}

TEST(BakGndImg, StartsEmptyStretchedAndWithoutPath)
{
    TBakGndImg b;
    EXPECT_EQ(b.Name(), "");
    EXPECT_FALSE(b.IncludePath());
    EXPECT_EQ(b.FillMode(), bfStretch);
}

TEST(BakGndImg, SwitchingIncludePathOffLosesTheDirectoryForGood)
{
    TBakGndImg b;
    b.SetIncludePath(true);
    b.SetName("/srv/img/sky.bmp");
    b.SetIncludePath(false);
    EXPECT_EQ(b.Name(), "sky.bmp");
    b.SetIncludePath(true);
    EXPECT_EQ(b.Name(), "sky.bmp");
}

TEST(BakGndImg, EverySetterNotifiesOnceEvenWithoutAChange)
{
    TBakGndImg b;
    std::vector<const TObject*> senders;
    b.OnChange = [&](TObject* Sender) { senders.push_back(Sender); };
    const std::vector<std::function<void()>> steps = {
        [&] { b.SetName("a.bmp"); },
        [&] { b.SetName("a.bmp"); },
        [&] { b.SetIncludePath(false); },
        [&] { b.SetFillMode(bfTile); },
        [&] { b.SetFillMode(static_cast<TBkgFill>(9)); },  // stored unchecked
    };
    for (const auto& step : steps)
        step();
    EXPECT_EQ(senders, std::vector<const TObject*>(steps.size(), &b));
    EXPECT_EQ(b.FillMode(), static_cast<TBkgFill>(9));
}

TEST(BakGndImg, AssignCopiesUnchangedAndSilently)
{
    TBakGndImg from;
    from.SetIncludePath(true);
    from.SetName("/a/b.bmp");
    from.SetFillMode(bfTile);
    int fromChanges = 0, toChanges = 0;
    from.OnChange = [&](TObject*) { ++fromChanges; };
    TBakGndImg to;  // IncludePath off, yet the path is copied as it is
    to.OnChange = [&](TObject*) { ++toChanges; };
    to.Assign(from);
    EXPECT_EQ(to.Name(), "/a/b.bmp");
    EXPECT_TRUE(to.IncludePath());
    EXPECT_EQ(to.FillMode(), bfTile);
    EXPECT_EQ(toChanges, 0);
    to.SetFillMode(bfSimple);  // the target keeps its own handler
    EXPECT_EQ(toChanges, 1);
    EXPECT_EQ(fromChanges, 0);
}

// --- The chart's member and form files ------------------------------------------------

class ChartBakGnd : public ::testing::TestWithParam<TChartEdition> {
protected:
    void SetUp() override { holder = MakeChart(GetParam()); }
    TCustomRChart& Chart() { return *holder.Chart; }
    int Paints() const { return *holder.Paints; }
    TEdition Edition() const { return GetParam() == ceVcl ? edVcl : edClx; }

    TChartHolder holder;
};
INSTANTIATE_TEST_SUITE_P(Editions, ChartBakGnd, ::testing::Values(ceVcl, ceClx), ChartEditionName);

TEST_P(ChartBakGnd, SettingCopiesIntoTheChartsOwnObjectAndRepaints)
{
    TBakGndImg given;
    given.SetFillMode(bfTile);
    const int before = Paints();
    Chart().SetBackGroundImg(&given);
    EXPECT_NE(Chart().BackGroundImg(), &given);
    EXPECT_EQ(Chart().BackGroundImg()->FillMode(), bfTile);
    EXPECT_EQ(Paints(), before + 1);
    // A change of the chart's own object repaints too.
    Chart().BackGroundImg()->SetFillMode(bfSimple);
    EXPECT_EQ(Paints(), before + 2);
    Chart().SetAutoRedraw(false);
    Chart().BackGroundImg()->SetFillMode(bfTile);
    EXPECT_EQ(Paints(), before + 2);
}

struct TLoadCase {
    const char* Name;
    const char* Lines;  // the background image's lines of the form file
    const char* Loaded;
};

TEST_P(ChartBakGnd, AFormKeepsAStoredPathWhileItLoads)
{
    // The file order puts Name before IncludePath; the path is cut only at the end of
    // loading and only when IncludePath is off.
    const TLoadCase cases[] = {
        {"path kept", "  BackGroundImg.Name = '/pics/sky.bmp'\n  BackGroundImg.IncludePath = True\n", "/pics/sky.bmp"},
        {"path cut", "  BackGroundImg.Name = '/pics/sky.bmp'\n  BackGroundImg.IncludePath = False\n", "sky.bmp"},
        {"no flag", "  BackGroundImg.Name = 'C:\\pics\\sky.bmp'\n", "sky.bmp"},
    };
    for (const TLoadCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TChartHolder h = MakeChart(GetParam());
        // Hidden, so that the paint at the end of loading does not try the missing file.
        const std::string text = std::string("object Chart1: TRChart\n  Visible = False\n") + c.Lines + "end\n";
        TFormReadOptions options;
        options.Edition = Edition();
        ReadComponentTextInto(*h.Chart, text, options);
        EXPECT_EQ(h.Chart->BackGroundImg()->Name(), c.Loaded);
    }
}

TEST_P(ChartBakGnd, AWrittenChartReadsBackItsImage)
{
    Chart().SetName("Chart1");
    Chart().SetAutoRedraw(false);
    Chart().SetVisible(false);
    Chart().BackGroundImg()->SetIncludePath(true);
    Chart().BackGroundImg()->SetName("/pics/Sky.BMP");
    Chart().BackGroundImg()->SetFillMode(bfTile);
    const std::string written = WriteComponentText(Chart(), Edition());
    EXPECT_NE(written.find("  BackGroundImg.Name = '/pics/Sky.BMP'\n"), std::string::npos) << written;
    TChartHolder back = MakeChart(GetParam());
    TFormReadOptions options;
    options.Edition = Edition();
    ReadComponentTextInto(*back.Chart, written, options);
    EXPECT_EQ(back.Chart->BackGroundImg()->Name(), "/pics/Sky.BMP");
    EXPECT_TRUE(back.Chart->BackGroundImg()->IncludePath());
    EXPECT_EQ(back.Chart->BackGroundImg()->FillMode(), bfTile);
}

// --- Pixels -----------------------------------------------------------------------------

// Pixels hold 0xRRGGBB; TColor is 0xBBGGRR.
constexpr uint32_t Rgb(TColor C)
{
    return ((C & 0xFF) << 16) | (C & 0xFF00) | ((C >> 16) & 0xFF);
}

uint32_t At(const TBitmap& B, int32_t X, int32_t Y)
{
    return B.Surface().Row(Y)[X] & 0xFFFFFFu;
}

// The fixture picture: 0xRRGGBB of pixel (x, y), distinct for every pixel of a 4 x 3 image.
uint32_t Pattern(int32_t X, int32_t Y)
{
    return 0x102030u + static_cast<uint32_t>(X) * 0x400000u + static_cast<uint32_t>(Y) * 0x004000u;
}

void Put32(std::string& S, uint32_t V, int Bytes = 4)
{
    for (int i = 0; i < Bytes; ++i)
        S.push_back(static_cast<char>((V >> (8 * i)) & 0xFF));
}

// A 24-bit bottom-up BMP written byte by byte from the file format's layout.
std::string Bmp24(int32_t W, int32_t H, const std::function<uint32_t(int32_t, int32_t)>& Rgb)
{
    const int32_t stride = (W * 3 + 3) / 4 * 4;
    std::string s = "BM";
    Put32(s, static_cast<uint32_t>(54 + stride * H));
    Put32(s, 0);
    Put32(s, 54);
    Put32(s, 40);
    Put32(s, static_cast<uint32_t>(W));
    Put32(s, static_cast<uint32_t>(H));
    Put32(s, 1, 2);
    Put32(s, 24, 2);
    for (int i = 0; i < 6; ++i)
        Put32(s, 0);
    for (int32_t y = H - 1; y >= 0; --y) {
        for (int32_t x = 0; x < W; ++x)
            Put32(s, Rgb(x, y), 3);  // blue, green, red
        s.append(static_cast<size_t>(stride - W * 3), '\0');
    }
    return s;
}

class ChartBakGndPixels : public ::testing::TestWithParam<TChartEdition> {
protected:
    void SetUp() override
    {
        dir_ = std::filesystem::temp_directory_path() /
               ("rchart_bakgnd_" + std::to_string(::getpid()) + "_" + std::to_string(GetParam()));
        std::filesystem::create_directories(dir_);
        holder = MakeChart(GetParam());
        // A data bitmap of 56 x 31 pixels: 130 - 50 - 25 + 1 and 90 - 20 - 40 + 1.
        TCustomRChart& c = Chart();
        c.SetAutoRedraw(false);
        c.SetLRim(50);
        c.SetRRim(25);
        c.SetTRim(20);
        c.SetBRim(40);
        c.SetBounds(0, 0, 130, 90);
        c.SetXLabelType(ftNoScales);
        c.SetYLabelType(ftNoScales);
        c.SetChartColor(clWhite);
        c.SetScaleColor(clMaroon);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    TCustomRChart& Chart() { return *holder.Chart; }
    std::string Fixture(int32_t W, int32_t H, const std::function<uint32_t(int32_t, int32_t)>& Rgb)
    {
        const std::string path = (dir_ / "bkg.bmp").string();
        std::ofstream(path, std::ios::binary) << Bmp24(W, H, Rgb);
        return path;
    }
    void Show(const std::string& Path, TBkgFill Fill)
    {
        Chart().BackGroundImg()->SetIncludePath(true);
        Chart().BackGroundImg()->SetName(Path);
        Chart().BackGroundImg()->SetFillMode(Fill);
        Chart().Repaint();
    }

    std::filesystem::path dir_;
    TChartHolder holder;
};
INSTANTIATE_TEST_SUITE_P(Editions, ChartBakGndPixels, ::testing::Values(ceVcl, ceClx), ChartEditionName);

TEST_P(ChartBakGndPixels, SimplePutsTheImageOnceInTheTopLeftCorner)
{
    Show(Fixture(4, 3, Pattern), bfSimple);
    const TBitmap& d = Chart().DataBitmap();
    ASSERT_EQ(d.Width(), 56);
    ASSERT_EQ(d.Height(), 31);
    // The frame of the data area lies on its edges; inside them the image and then the
    // plain fill.
    for (int32_t y = 1; y < 3; ++y)
        for (int32_t x = 1; x < 4; ++x)
            EXPECT_EQ(At(d, x, y), Pattern(x, y)) << x << "," << y;
    EXPECT_EQ(At(d, 4, 1), Rgb(clWhite));
    EXPECT_EQ(At(d, 1, 3), Rgb(clWhite));
    EXPECT_EQ(At(d, 30, 20), Rgb(clWhite));
    // The screen shows it at the data area's place.
    EXPECT_EQ(At(Chart().Picture(), 50 + 2, 20 + 1), Pattern(2, 1));
}

TEST_P(ChartBakGndPixels, TileRepeatsTheImageOverTheWholeArea)
{
    Show(Fixture(4, 3, Pattern), bfTile);
    const TBitmap& d = Chart().DataBitmap();
    int wrong = 0;
    for (int32_t y = 1; y < d.Height() - 1; ++y)
        for (int32_t x = 1; x < d.Width() - 1; ++x)
            wrong += At(d, x, y) != Pattern(x % 4, y % 3);
    EXPECT_EQ(wrong, 0);
}

TEST_P(ChartBakGndPixels, StretchCoversTheAreaWithTheImage)
{
    // Four quadrants of one colour each, stretched to 56 x 31: the centre of each quarter
    // of the area shows its quadrant whatever the sampling rule.
    const uint32_t colours[2][2] = {{0xFF0000, 0x00FF00}, {0x0000FF, 0xFFFF00}};
    Show(Fixture(2, 2, [&](int32_t X, int32_t Y) { return colours[Y][X]; }), bfStretch);
    const TBitmap& d = Chart().DataBitmap();
    EXPECT_EQ(At(d, 14, 7), colours[0][0]);
    EXPECT_EQ(At(d, 42, 7), colours[0][1]);
    EXPECT_EQ(At(d, 14, 23), colours[1][0]);
    EXPECT_EQ(At(d, 42, 23), colours[1][1]);
    // No plain fill anywhere inside the frame.
    int white = 0;
    for (int32_t y = 1; y < d.Height() - 1; ++y)
        for (int32_t x = 1; x < d.Width() - 1; ++x)
            white += At(d, x, y) == Rgb(clWhite);
    EXPECT_EQ(white, 0);
}

TEST_P(ChartBakGndPixels, AFileThatVanishesGivesThePlainFillAndIsForgotten)
{
    const std::string path = Fixture(4, 3, Pattern);
    Show(path, bfTile);
    EXPECT_EQ(At(Chart().DataBitmap(), 5, 5), Pattern(1, 2));
    std::filesystem::remove(path);
    Chart().Repaint();
    EXPECT_EQ(At(Chart().DataBitmap(), 5, 5), Rgb(clWhite));
    EXPECT_EQ(Chart().BackGroundImg()->Name(), "");
}

TEST_P(ChartBakGndPixels, AFileThatCannotBeLoadedGivesThePlainFill)
{
    // A header of 100000 x 100000 pixels (beyond the loader's bound) with no pixels after it.
    std::string huge = Bmp24(1, 1, Pattern).substr(0, 54);
    huge.replace(18, 8, std::string("\xA0\x86\x01\x00\xA0\x86\x01\x00", 8));
    const struct {
        const char* Name;
        std::string Bytes;
    } rows[] = {
        {"not a picture", "BM not a picture"},
        {"too large", huge},
        {"empty", ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.Name);
        const std::string path = (dir_ / "bad.bmp").string();
        std::ofstream(path, std::ios::binary) << r.Bytes;
        for (TBkgFill fill : {bfSimple, bfStretch, bfTile}) {
            Show(path, fill);
            EXPECT_EQ(At(Chart().DataBitmap(), 2, 2), Rgb(clWhite));
            EXPECT_EQ(Chart().BackGroundImg()->Name(), "");
        }
    }
}

// InitGraf on canvases of the test's own.
class TInitGrafChart : public vcl::TRChart {
public:
    using vcl::TRChart::InitGraf;
    using vcl::TRChart::TRChart;
};

// A data area of 95 x 40 (200 - 50 - 56 + 1 by 100 - 16 - 45 + 1) with the image File.
void PrepareArea(TInitGrafChart& Chart, const std::string& File, TBkgFill Fill)
{
    Chart.SetAutoRedraw(false);
    Chart.SetLRim(50);
    Chart.SetRRim(56);
    Chart.SetTRim(16);
    Chart.SetBRim(45);
    Chart.SetBounds(0, 0, 200, 100);
    Chart.BackGroundImg()->SetIncludePath(true);
    Chart.BackGroundImg()->SetName(File);
    Chart.BackGroundImg()->SetFillMode(Fill);
}

TEST_P(ChartBakGndPixels, TileCountsFollowTheAreaAndTheImage)
{
    struct TTileCase {
        int32_t ImageW, ImageH;
        size_t Draws;
        std::vector<int32_t> LastDraw;  // x, y of the last cell, the area at (50, 20)
    };
    const TTileCase cases[] = {
        {10, 10, 40, {50 + 90, 20 + 30}},  // 10 columns, 4 rows
        {95, 40, 1, {50, 20}},             // exactly one
        {200, 100, 1, {50, 20}},           // larger than the area
        {1, 40, 95, {50 + 94, 20}},        // one row of 95
    };
    for (const TTileCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.ImageW) + " x " + std::to_string(c.ImageH));
        TInitGrafChart chart(nullptr);
        PrepareArea(chart, Fixture(c.ImageW, c.ImageH, Pattern), bfTile);
        orvtest::TRecordingCanvas rec(300, 200);
        chart.InitGraf(rec, 50, 20);
        const std::vector<orvtest::TCanvasCall> draws = rec.CallsNamed("Draw");
        ASSERT_EQ(draws.size(), c.Draws);
        const std::vector<int32_t> first = {50, 20, c.ImageW, c.ImageH};
        std::vector<int32_t> last = c.LastDraw;
        last.insert(last.end(), {c.ImageW, c.ImageH});
        EXPECT_EQ(draws.front().Args, first);
        EXPECT_EQ(draws.back().Args, last);
        EXPECT_TRUE(rec.CallsNamed("Rectangle").empty());
    }
}

// An image without pixels has nothing to tile: the area gets the plain fill, in every mode.
TEST_P(ChartBakGndPixels, AnImageWithoutPixelsGivesThePlainFill)
{
    for (TBkgFill fill : {bfSimple, bfStretch, bfTile}) {
        for (const TSize size : {TSize{0, 0}, TSize{0, 5}, TSize{5, 0}}) {
            SCOPED_TRACE(testing::Message() << int(fill) << " " << size.cx << " x " << size.cy);
            TInitGrafChart chart(nullptr);
            PrepareArea(chart, Fixture(size.cx, size.cy, Pattern), fill);
            orvtest::TRecordingCanvas rec(300, 200);
            chart.InitGraf(rec, 50, 20);
            EXPECT_TRUE(rec.CallsNamed("Draw").empty());
            EXPECT_TRUE(rec.CallsNamed("StretchDraw").empty());
            EXPECT_EQ(rec.CallsNamed("Rectangle").size(), 1u);
        }
    }
}

TEST_P(ChartBakGndPixels, TheImageStaysInsideTheAreaOnALargerCanvas)
{
    // The area of 95 x 40 at (50, 20) of a 300 x 200 page: x 50..144, y 20..59.
    struct TSpillCase {
        const char* Name;
        TBkgFill Fill;
        int32_t ImageW, ImageH;
        bool HostClip;  // the host narrows the page to x < 100 first
    };
    const TSpillCase cases[] = {
        {"tile", bfTile, 10, 10, false},
        {"simple", bfSimple, 200, 100, false},
        {"tile in the host's clip", bfTile, 10, 10, true},
    };
    for (const TSpillCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TInitGrafChart chart(nullptr);
        PrepareArea(chart, Fixture(c.ImageW, c.ImageH, Pattern), c.Fill);
        vcl::TBitmap page(300, 200);
        page.Canvas().Brush().SetColor(clLime);
        page.Canvas().FillRect(Rect(0, 0, 300, 200));
        if (c.HostClip) page.Canvas().SetClipRect(Rect(0, 0, 100, 200));
        chart.InitGraf(page.Canvas(), 50, 20);
        const int32_t right = c.HostClip ? 100 : 145;
        // The image's pixel at a page pixel inside the area (the fixture keeps 24 bits).
        auto image = [&](int32_t X, int32_t Y) {
            return Pattern((X - 50) % c.ImageW, (Y - 20) % c.ImageH) & 0xFFFFFFu;
        };
        EXPECT_EQ(At(page, 53, 24), image(53, 24));
        EXPECT_EQ(At(page, right - 1, 30), image(right - 1, 30));
        for (int32_t x : {right, right + 4, 149})
            EXPECT_EQ(At(page, x, 30), Rgb(clLime)) << x;
        for (int32_t y : {60, 65, 69})
            EXPECT_EQ(At(page, 60, y), Rgb(clLime)) << y;
        EXPECT_EQ(page.Canvas().ClipRect(), c.HostClip ? Rect(0, 0, 100, 200) : Rect(0, 0, 300, 200));
    }
}

// --- A repaint asked for while drawing ------------------------------------------------

TEST_P(ChartBakGndPixels, AFailedLoadRepaintsOnceAfterThePictureIsDone)
{
    std::vector<std::string> order;
    Chart().OnScalesRendered = [&](TObject*, TCanvas*&, int32_t, int32_t) { order.push_back("scales"); };
    Chart().OnDataRendered = [&](TObject*, TCanvas*&, int32_t, int32_t) { order.push_back("data"); };
    Chart().BackGroundImg()->SetName((dir_ / "missing.bmp").string());
    Chart().SetAutoRedraw(true);
    const int before = *holder.Paints;
    Chart().Repaint();
    // The repaint that clearing the name asks for follows the first composition instead of
    // running inside it.
    EXPECT_EQ(order, (std::vector<std::string>{"scales", "data", "scales", "data"}));
    EXPECT_EQ(*holder.Paints, before + 2);
    EXPECT_EQ(Chart().BackGroundImg()->Name(), "");
}

TEST_P(ChartBakGndPixels, AHandlerThatChangesTheChartOnEveryPaintGetsOneMoreRepaint)
{
    int rendered = 0;
    Chart().OnDataRendered = [&](TObject*, TCanvas*&, int32_t, int32_t) {
        ++rendered;
        Chart().SetCaption("paint " + std::to_string(rendered));
    };
    Chart().SetAutoRedraw(true);
    const int before = *holder.Paints;
    Chart().Repaint();
    EXPECT_EQ(*holder.Paints, before + 2);
    EXPECT_EQ(rendered, 2);
    EXPECT_EQ(Chart().Caption(), "paint 2");
}

TEST_P(ChartBakGndPixels, ShowGrafAndClearGrafDeferTheRepaintToo)
{
    struct TOpCase {
        const char* Name;
        std::function<void(TCustomRChart&)> Run;
        std::vector<std::string> Order;
    };
    const TOpCase cases[] = {
        {"ShowGraf", [](TCustomRChart& c) { c.ShowGraf(); }, {"data", "scales", "data"}},
        {"ClearGraf", [](TCustomRChart& c) { c.ClearGraf(); }, {"scales", "data"}},
    };
    for (const TOpCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::string> order;
        Chart().SetAutoRedraw(false);
        Chart().BackGroundImg()->SetName((dir_ / "missing.bmp").string());
        Chart().SetAutoRedraw(true);
        Chart().OnScalesRendered = [&](TObject*, TCanvas*&, int32_t, int32_t) { order.push_back("scales"); };
        Chart().OnDataRendered = [&](TObject*, TCanvas*&, int32_t, int32_t) { order.push_back("data"); };
        c.Run(Chart());
        EXPECT_EQ(order, c.Order);
        EXPECT_EQ(Chart().BackGroundImg()->Name(), "");
    }
}

}  // namespace
}  // namespace orv::test
