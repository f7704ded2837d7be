// The polar chart's exports: file names, the black-and-white switch and its restore, the
// host's bitmap, the metafile, and the four print variants through a recording printer
// (mapping, positions, clip and what is given back). The chart keeps its start size
// 240 x 160; the screen has 96 pixels per inch and the printer 600.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "orvikon/framework/clipboard.h"
#include "orvikon/framework/printer.h"
#include "orvikon/framework/screen.h"

#include "tests/charts/polchart_testutil.h"
#include "tests/emf_walker_testutil.h"
#include "tests/played_picture_testutil.h"
#include "tests/recording_testutil.h"
#include "tests/tempdir_testutil.h"

namespace orv::test {
namespace {

using P = TCustomPolChart;
using orvtest::TCanvasCall;
using orvtest::TRecordingCanvas;

// A page canvas that also logs the mapping calls and the clip each polyline was drawn in.
class TPageCanvas : public TRecordingCanvas {
public:
    TPageCanvas() : TRecordingCanvas(5100, 6600) {}
    std::vector<std::string> Mapping;
    std::vector<TRect> PolylineClips;
    void SetMapMode(int32_t Value) override
    {
        Mapping.push_back("MapMode " + std::to_string(Value));
        TRecordingCanvas::SetMapMode(Value);
    }
    void SetWindowExt(int32_t Cx, int32_t Cy) override
    {
        Mapping.push_back("WindowExt " + std::to_string(Cx) + " " + std::to_string(Cy));
        TRecordingCanvas::SetWindowExt(Cx, Cy);
    }
    void SetViewportExt(int32_t Cx, int32_t Cy) override
    {
        Mapping.push_back("ViewportExt " + std::to_string(Cx) + " " + std::to_string(Cy));
        TRecordingCanvas::SetViewportExt(Cx, Cy);
    }
    void SetViewportOrg(int32_t X, int32_t Y) override
    {
        Mapping.push_back("ViewportOrg " + std::to_string(X) + " " + std::to_string(Y));
        TRecordingCanvas::SetViewportOrg(X, Y);
    }
    void Polyline(std::span<const TPoint> Points) override
    {
        PolylineClips.push_back(ClipRect());
        TRecordingCanvas::Polyline(Points);
    }
};

// A letter-size 600-dpi printer whose one page records what is drawn.
class TRecordingPrinter : public TPrinter {
public:
    TRecordingPrinter() { MarkPageCanvas(page, TDeviceCaps{600, 600, 5100, 6600, 0, 0}); }
    void BeginDoc() override
    {
        if (printing) throw EPrinter("Printing in progress");
        printing = true;
        ++Begun;
    }
    void EndDoc() override
    {
        printing = false;
        ++Ended;
    }
    void NewPage() override {}
    void Abort() override
    {
        printing = false;
        ++Aborted_;
    }
    bool Printing() const override { return printing; }
    bool Aborted() const override { return Aborted_ > 0; }
    TCanvas& Canvas() override { return page; }
    bool IsPrinterCanvas(const TCanvas& C) const override { return &C == &page; }
    int32_t PageWidth() const override { return 5100; }
    int32_t PageHeight() const override { return 6600; }
    int32_t PageNumber() const override { return 1; }
    int32_t GetDeviceCaps(int Index) const override { return page.GetDeviceCaps(Index); }
    void SetPhysicalWidth(int32_t W) { MarkPageCanvas(page, TDeviceCaps{600, 600, W, 6600, 0, 0}); }

    TPageCanvas page;
    int Begun = 0, Ended = 0, Aborted_ = 0;
    bool printing = false;
};

class PolExport : public ::testing::TestWithParam<TPolEdition> {
protected:
    void SetUp() override
    {
        chart.SetAutoRedraw(false);
        chart.SetWindColor(clYellow);
        chart.SetChartColor(clAqua);
        chart.SetGridColor(clGreen);
        chart.SetScaleColor(clBlue);
        chart.Font()->SetColor(clMaroon);
        chart.SetDataColor(clRed);
        chart.MoveTo(0, 0);
        chart.DrawTo(1, 0);  // (120, 80) .. (200, 80)
        chart.CrossHairSetup(1, clFuchsia, P::chOrtho, psSolid, 1);
        chart.CrossHairSetPos(1, 0.5, 90);  // (120, 120)
    }
    void ExpectColoursBack()
    {
        EXPECT_EQ(chart.WindColor(), clYellow);
        EXPECT_EQ(chart.ChartColor(), clAqua);
        EXPECT_EQ(chart.GridColor(), clGreen);
        EXPECT_EQ(chart.ScaleColor(), clBlue);
        EXPECT_EQ(chart.Font()->Color(), clMaroon);
    }

    TPolHolder holder = MakePolChart(GetParam());
    P& chart = *holder.Chart;
};

TEST_P(PolExport, ABlackAndWhiteBitmapWithoutCrossHairsAndTheColoursBack)
{
    auto host = chart.WidgetSet().NewBitmap();
    host->SetSize(3, 3);
    chart.CopyToBitmap(host.get(), true);
    ASSERT_EQ(host->Width(), 240);
    ASSERT_EQ(host->Height(), 160);
    EXPECT_EQ(PixelAt(*host, 150, 80), Rgb(clBlack));  // the red line
    EXPECT_EQ(PixelAt(*host, 10, 150), Rgb(clWhite));  // the chart area
    EXPECT_EQ(PixelAt(*host, 60, 120), Rgb(clWhite));  // no crosshair
    ExpectColoursBack();
    chart.CopyToBitmap(host.get(), false);
    EXPECT_EQ(PixelAt(*host, 150, 80), Rgb(clRed));
    EXPECT_EQ(PixelAt(*host, 10, 150), Rgb(clAqua));
    EXPECT_EQ(PixelAt(*host, 60, 120), Rgb(clAqua));
    chart.CopyToBitmap(nullptr, true);  // nothing
}

TEST_P(PolExport, TheClipboardGetsTheChartWhileTheScreenKeepsItsColours)
{
    chart.Repaint();
    chart.CopyToClipboard(true);
    auto got = chart.WidgetSet().NewBitmap();
    ASSERT_TRUE(chart.WidgetSet().Clipboard().GetBitmap(*got));
    EXPECT_EQ(got->Width(), 240);
    EXPECT_EQ(PixelAt(*got, 150, 80), Rgb(clBlack));
    EXPECT_EQ(PixelAt(chart.Picture(), 150, 80), Rgb(clRed));
    EXPECT_EQ(PixelAt(chart.Picture(), 10, 150), Rgb(clAqua));
    ExpectColoursBack();
}

// An error inside a black-and-white export, or a file that cannot be written, leaves the
// chart in its own colours.
TEST_P(PolExport, AFailedBlackAndWhiteExportGivesTheColoursBack)
{
    auto host = chart.WidgetSet().NewBitmap();
    chart.OnDataRendered = [](TObject*, TCanvas*&, int32_t, int32_t) { throw EPrinter("host failed"); };
    EXPECT_THROW(chart.CopyToBitmap(host.get(), true), EPrinter);
    ExpectColoursBack();
    EXPECT_THROW(chart.CopyToClipboard(true), EPrinter);
    ExpectColoursBack();
    chart.OnDataRendered = nullptr;
    const std::string missing =
        (std::filesystem::temp_directory_path() / "polexport-no-such-dir" / "sub" / "chart").string();
    EXPECT_ANY_THROW(chart.CopyToBMP(missing, true));
    ExpectColoursBack();
}

class PolExportFiles : public TempDirTest, public ::testing::WithParamInterface<TPolEdition> {
protected:
    PolExportFiles() : TempDirTest("polexport") {}
};

TEST_P(PolExportFiles, FileNamesEndAtTheFirstDotOfTheName)
{
    TPolHolder h = MakePolChart(GetParam());
    std::filesystem::create_directories(Path("old.dir"));
    const struct {
        const char* Given;
        const char* Written;
    } cases[] = {
        {"result", "result.bmp"},
        {"a.b.c", "a.bmp"},
        {"old.dir/plot", "old.dir/plot.bmp"},
        {"plot.old.png", "plot.bmp"},
    };
    for (const auto& c : cases) {
        h.Chart->CopyToBMP(Path(c.Given), false);
        EXPECT_TRUE(std::filesystem::exists(Path(c.Written))) << c.Given;
    }
    const bool vcl = GetParam() == peVcl;
    EXPECT_EQ(h.Chart->CopyToWMF(Path("chart.emf")), vcl);
    EXPECT_EQ(std::filesystem::exists(Path("chart.wmf")), vcl);
    if (vcl) {
        // An enhanced metafile: record type 1 and the " EMF" signature at byte 40.
        const std::string bytes = FileBytes(Path("chart.wmf"));
        ASSERT_GT(bytes.size(), 44u);
        EXPECT_EQ(bytes[0], 1);
        EXPECT_EQ(bytes.substr(40, 4), " EMF");
    }
}

class PolMetafile : public TempDirTest {
protected:
    PolMetafile() : TempDirTest("polmetafile") {}
};

// The data are clipped to the chart area, as on paper: 229 x 149 pixels beside a shadow of
// 10 give Round(86.4 x (229, 149) / 96) = (206, 134) device pixels, recorded in logical
// units as x 96 / 86 = (230, 150).
TEST_F(PolMetafile, TheDataAreClippedToTheChartArea)
{
    TVclPolChart chart(nullptr);
    chart.SetShadowWidth(10);
    chart.MoveTo(0, 0);
    chart.DrawTo(5, 0);
    ASSERT_TRUE(chart.CopyToWMF(Path("chart")));
    const std::string file = FileBytes(Path("chart.wmf"));
    const orvtest::emf::Bytes b(file.begin(), file.end());
    const orvtest::emf::TWalk w(b);
    ASSERT_TRUE(w.Problems.empty()) << orvtest::emf::Problems(w);
    const std::vector<orvtest::emf::TRecordAt> clips = w.OfType(orvtest::emf::kIntersectClip);
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(orvtest::emf::I32(b, clips[0].At + 8), 0);
    EXPECT_EQ(orvtest::emf::I32(b, clips[0].At + 12), 0);
    EXPECT_EQ(orvtest::emf::I32(b, clips[0].At + 16), 230);
    EXPECT_EQ(orvtest::emf::I32(b, clips[0].At + 20), 150);
}

// The written file is an enhanced metafile whatever its extension: LibreOffice plays it,
// and the page, cut to the picture and brought to the chart's size, shows the chart's own
// bitmap rather than one whose data area differs.
TEST_F(PolMetafile, LibreOfficePlaysTheChartsPicture)
{
    if (!orvtest::HasLibreOffice()) GTEST_SKIP() << "soffice not found";
    TVclPolChart chart(nullptr);
    chart.SetBounds(0, 0, 480, 320);  // texts smaller beside the lines than at the start size
    chart.SetShadowWidth(6);
    chart.SetShadowColor(clNavy);
    chart.CenterChart();
    chart.SetChartColor(clWhite);  // inside the black outline that the page is cut to
    chart.SetDataColor(clRed);
    chart.SetLineWidth(5);
    chart.MoveTo(0, 0);
    chart.DrawTo(1, 0);
    ASSERT_TRUE(chart.CopyToWMF(Path("chart")));
    std::filesystem::copy_file(Path("chart.wmf"), Path("chart.emf"));
    const QImage page = orvtest::PlayedPage(dir_, "chart.emf");
    ASSERT_FALSE(page.isNull());
    const QImage played = orvtest::PlayedPicture(page, chart.Width(), chart.Height());
    ASSERT_FALSE(played.isNull());
    std::unique_ptr<TBitmap> picture = chart.WidgetSet().NewBitmap(), other = chart.WidgetSet().NewBitmap();
    chart.CopyToBitmap(picture.get(), false);
    if (const char* out = std::getenv("ORV_EXPORT_OUT")) {
        played.save(QString(out) + "/polar-played.png");
        orvtest::ImageOf(*picture).save(QString(out) + "/polar-bitmap.png");
        page.save(QString(out) + "/polar-page.png");
    }
    chart.SetChartColor(clSilver);  // a picture that differs in the data area only
    chart.CopyToBitmap(other.get(), false);
    orvtest::ExpectPlayedAs(played, orvtest::ImageOf(*picture), orvtest::ImageOf(*other));
}

class PolPrint : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous = SetPrinter(&printer);
        ppi = Screen().PixelsPerInch();
        Screen().SetPixelsPerInch(96);
        chart.SetAutoRedraw(false);
        chart.SetGridColor(clGreen);
        chart.SetDataColor(clRed);
        chart.MoveTo(0, 0);
        chart.DrawTo(1, 0);
    }
    void TearDown() override
    {
        SetPrinter(previous);
        Screen().SetPixelsPerInch(ppi);
    }
    std::vector<TCanvasCall> Named(const std::string& Name) const { return printer.page.CallsNamed(Name); }

    TRecordingPrinter printer;
    TPrinter* previous = nullptr;
    int32_t ppi = 96;
    TVclPolChart chart{nullptr};
};

TEST_F(PolPrint, IntoAnOpenJobAsPicturesGivesTheLowerRightCorner)
{
    int32_t x = 300, y = 300;
    ASSERT_TRUE(chart.CopyToOpenPrinter(x, y, 1, false));
    EXPECT_EQ(x, 1800);  // 300 + 240 / 96 x 600
    EXPECT_EQ(y, 1300);  // 300 + 160 / 96 x 600
    EXPECT_EQ(printer.page.Mapping[0], "MapMode 7");
    EXPECT_EQ(printer.page.Mapping[1], "WindowExt 96 96");
    EXPECT_EQ(printer.page.Mapping[2], "ViewportExt 600 600");
    // Both pictures at logical 300 / 600 x 96 = 48, their own size in logical units.
    const std::vector<TCanvasCall> pictures = Named("StretchDraw");
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0].Args, (std::vector<int32_t>{48, 48, 288, 208, 240, 160}));
    EXPECT_EQ(pictures[1].Args, (std::vector<int32_t>{48, 48, 289, 209, 241, 161}));
    // The host's mapping is its own again.
    EXPECT_EQ(printer.page.MapMode(), MM_TEXT);
    EXPECT_EQ(printer.page.ViewportOrg(), (TPoint{0, 0}));
    EXPECT_EQ(printer.Begun, 0);
}

TEST_F(PolPrint, AJobOfItsOwnCentresThePicturesAcrossThePage)
{
    ASSERT_TRUE(chart.PrintIt(1, false));
    EXPECT_EQ(printer.Begun, 1);
    EXPECT_EQ(printer.Ended, 1);
    // 8 whole inches are 768 screen pixels: (768 - 240) / 2 = 264; half an inch down.
    std::vector<TCanvasCall> pictures = Named("StretchDraw");
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0].Args[0], 264);
    EXPECT_EQ(pictures[0].Args[1], 48);
    // A page narrower than the chart holds it at the left edge.
    printer.page.Clear();
    printer.SetPhysicalWidth(600);
    ASSERT_TRUE(chart.PrintIt(1, false));
    pictures = Named("StretchDraw");
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0].Args[0], 0);
}

TEST_F(PolPrint, HiResDrawsOnThePageClippedToTheAreaAndGivesTheClipBack)
{
    ASSERT_TRUE(chart.PrintItHiRes(1, true));
    // (5100 - 1500) / 2 = 1800 across, 300 down; the area 239 x 159 screen pixels.
    const std::vector<std::string>& m = printer.page.Mapping;
    EXPECT_NE(std::find(m.begin(), m.end(), "ViewportOrg 1800 300"), m.end());
    ASSERT_FALSE(printer.page.PolylineClips.empty());
    EXPECT_EQ(printer.page.PolylineClips[0], Rect(1800, 300, 1800 + 1494, 300 + 994));
    // Black and white in HiRes: the grid black, the items in their own colours.
    bool redLine = false, greenGrid = false, blackGrid = false;
    for (const TCanvasCall& c : printer.page.Calls) {
        if (c.Name == "Polyline" && c.PenColor == clRed) redLine = true;
        if (c.Name == "LineTo" && c.PenStyle == psDot) (c.PenColor == clGreen ? greenGrid : blackGrid) = true;
    }
    EXPECT_TRUE(redLine);
    EXPECT_TRUE(blackGrid);
    EXPECT_FALSE(greenGrid);
    EXPECT_EQ(chart.GridColor(), clGreen);
    EXPECT_EQ(printer.Ended, 1);
    EXPECT_EQ(printer.page.MapMode(), MM_TEXT);
}

TEST_F(PolPrint, HiResIntoAnOpenJobKeepsTheHostsClipFontAndGridColour)
{
    TCanvas& page = printer.page;
    page.SetClipRect(Rect(10, 20, 4000, 5000));
    page.Font().SetName("Courier New");
    page.Font().SetSize(7);
    int32_t x = 600, y = 1200;
    ASSERT_TRUE(chart.CopyToOpenPrinterHiRes(x, y, 2, true));
    EXPECT_EQ(x, 600 + 3000);  // 240 / 96 x 2 x 600
    EXPECT_EQ(y, 1200 + 2000);
    ASSERT_FALSE(printer.page.PolylineClips.empty());
    // 2 x 600 x 239 / 96 = 2987.5 -> 2988 (to even), 2 x 600 x 159 / 96 = 1987.5 -> 1988.
    EXPECT_EQ(printer.page.PolylineClips[0], Rect(600, 1200, 600 + 2988, 1200 + 1988));
    EXPECT_EQ(page.ClipRect(), Rect(10, 20, 4000, 5000));
    EXPECT_EQ(page.Font().Name(), "Courier New");
    EXPECT_EQ(page.Font().Size(), 7);
    EXPECT_EQ(page.ViewportOrg(), (TPoint{0, 0}));
    bool greenGrid = false;
    for (const TCanvasCall& c : printer.page.Calls)
        if (c.Name == "LineTo" && c.PenStyle == psDot && c.PenColor == clGreen) greenGrid = true;
    EXPECT_TRUE(greenGrid);
}

TEST_F(PolPrint, AFailingPrintJobIsDroppedAndTheColoursAreBack)
{
    chart.OnDataRendered = [](TObject*, TCanvas*&, int32_t, int32_t) { throw EPrinter("out of paper"); };
    chart.SetChartColor(clAqua);
    EXPECT_THROW(chart.PrintItHiRes(1, true), EPrinter);
    EXPECT_EQ(printer.Aborted_, 1);
    EXPECT_FALSE(printer.Printing());
    EXPECT_EQ(chart.ChartColor(), clAqua);
    EXPECT_EQ(chart.GridColor(), clGreen);
}

TEST(PolPrintClx, TheQtEditionDoesNotPrint)
{
    EnsureApplication();
    TClxPolChart chart(nullptr);
    int32_t x = 0, y = 0;
    EXPECT_FALSE(chart.PrintIt(1, false));
    EXPECT_FALSE(chart.PrintItHiRes(1, false));
    EXPECT_FALSE(chart.CopyToOpenPrinter(x, y, 1, false));
    EXPECT_FALSE(chart.CopyToOpenPrinterHiRes(x, y, 1, false));
}

INSTANTIATE_TEST_SUITE_P(Editions, PolExport, ::testing::Values(peVcl, peClx), PolEditionName);
INSTANTIATE_TEST_SUITE_P(Editions, PolExportFiles, ::testing::Values(peVcl, peClx), PolEditionName);

}  // namespace
}  // namespace orv::test
