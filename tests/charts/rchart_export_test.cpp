// The 2D chart's exports: the file-name rule, the composed bitmaps against the screen's
// picture (also at a size never shown, and in black and white with the colours back after,
// also when an error passes), the metafile read by the record walker and played by
// LibreOffice, and printing through a recording printer whose resolution and page are set
// by the test: extents, origins, clips, the returned position and the state left behind.
// A real job goes to a PDF file that pdftoppm renders.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "orvikon/backends/vcl/graphics.h"
#include "orvikon/backends/vcl/printer.h"
#include "orvikon/framework/application.h"
#include "orvikon/framework/clipboard.h"
#include "orvikon/framework/printer.h"
#include "orvikon/framework/screen.h"

#include "tests/charts/rchart_testutil.h"
#include "tests/emf_walker_testutil.h"
#include "tests/played_picture_testutil.h"
#include "tests/recording_testutil.h"
#include "tests/tempdir_testutil.h"

namespace orv::test {
namespace {

using namespace orvtest::emf;

// Pixels hold 0xRRGGBB; TColor is 0xBBGGRR.
constexpr uint32_t Rgb(TColor C)
{
    return ((C & 0xFF) << 16) | (C & 0xFF00) | ((C >> 16) & 0xFF);
}

uint32_t At(const TBitmap& B, int32_t X, int32_t Y)
{
    return B.Surface().Row(Y)[X] & 0xFFFFFFu;
}

bool SamePixels(const TBitmap& A, const TBitmap& B)
{
    if (A.Width() != B.Width() || A.Height() != B.Height()) return false;
    for (int32_t y = 0; y < A.Height(); ++y)
        for (int32_t x = 0; x < A.Width(); ++x)
            if (At(A, x, y) != At(B, x, y)) return false;
    return true;
}

// 120 x 100 with rims 20, 10, 10, 20 and a shadow of 5: the data area spans x 20..105 and
// y 10..75, and the range 0..85 x 0..65 puts world (x, y) at pixel (20 + x, 75 - y). A
// rectangle fills pixels 31..49 x 46..64 inside its outline.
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
    C.SetChartColor(clAqua);
    C.SetScaleColor(clMaroon);
    C.SetShadowColor(clNavy);
    C.SetShadowBakColor(clLime);
    C.Font()->SetColor(clGreen);
    C.SetDataColor(clBlue);
    C.SetFillColor(clRed);
    C.Rectangle(10, 10, 30, 30);
}

struct TColors {
    TColor Wind, Scale, Chart, Font;
    friend bool operator==(const TColors&, const TColors&) = default;
};
TColors ColorsOf(const TCustomRChart& C)
{
    return {C.WindColor(), C.ScaleColor(), C.ChartColor(), C.Font()->Color()};
}
const TColors kPrepared = {clYellow, clMaroon, clAqua, clGreen};

class RChartExport : public TempDirTest {
protected:
    RChartExport() : TempDirTest("orv_rchart_export_") {}
    void SetUp() override
    {
        TempDirTest::SetUp();
        ppi_ = Screen().PixelsPerInch();
        Screen().SetPixelsPerInch(96);
        Prepare(c);
    }
    void TearDown() override
    {
        Screen().SetPixelsPerInch(ppi_);
        TempDirTest::TearDown();
    }

    TVclChart chart{nullptr};
    TVclChart& c = chart;

private:
    int32_t ppi_ = 96;
};

TEST_F(RChartExport, FileNamesKeepTheFolderAndCutTheNameAtItsFirstDot)
{
    std::filesystem::create_directory(Path("out.d"));
    const struct {
        const char* Given;
        const char* Written;
    } cases[] = {
        {"chart", "chart.bmp"},
        {"a.b.c", "a.bmp"},
        {"out.d/chart.final.png", "out.d/chart.bmp"},
        {"out.d/plain", "out.d/plain.bmp"},
    };
    for (const auto& t : cases) {
        c.CopyToBMP(Path(t.Given), false);
        EXPECT_TRUE(std::filesystem::exists(Path(t.Written))) << t.Given;
    }
    c.CopyToWMF(Path("plot.emf"));
    EXPECT_TRUE(std::filesystem::exists(Path("plot.wmf")));
    EXPECT_FALSE(std::filesystem::exists(Path("plot.emf")));
    EXPECT_FALSE(std::filesystem::exists(Path("out.bmp")));
}

TEST_F(RChartExport, TheBitmapsShowTheScreensPictureWithoutCrossHairs)
{
    c.CrossHairSetup(1, clRed, chBoth, psSolid, 1);
    c.CrossHairSetPos(1, 40, 30);
    c.Repaint();
    ASSERT_EQ(At(c.Picture(), 60, 45), Rgb(clRed));  // the crosshair is on the screen

    std::unique_ptr<TBitmap> host = c.WidgetSet().NewBitmap();
    c.CopyToBitmap(host.get(), false);
    EXPECT_TRUE(SamePixels(*host, c.ChartBitmap()));
    EXPECT_EQ(At(*host, 60, 45), Rgb(clAqua));
    EXPECT_EQ(At(*host, 40, 55), Rgb(clRed));

    c.CopyToClipboard(false);
    std::unique_ptr<TBitmap> board = c.WidgetSet().NewBitmap();
    ASSERT_TRUE(c.WidgetSet().Clipboard().GetBitmap(*board));
    EXPECT_TRUE(SamePixels(*board, *host));

    c.CopyToBMP(Path("file"), false);
    vcl::TBitmap file;
    file.LoadFromFile(Path("file.bmp"));
    EXPECT_TRUE(SamePixels(file, *host));
    // The screen is left as it was.
    EXPECT_EQ(At(c.Picture(), 60, 45), Rgb(clRed));
}

// The CLX edition has the bitmap exports only.
template <class T>
concept PublishesPrinting = requires(T& Chart, int32_t& X)
{
    Chart.PrintIt(1.0, false);
    Chart.CopyToOpenPrinter(X, X, 1.0, false);
    Chart.CopyToWMF(std::string());
};
static_assert(PublishesPrinting<vcl::TRChart>);
static_assert(!PublishesPrinting<clx::TRChart>);

TEST_F(RChartExport, TheClxEditionExportsTheSamePicture)
{
    EnsureApplication();
    TClxChart q(nullptr);
    Prepare(q);
    q.Repaint();
    std::unique_ptr<TBitmap> host = q.WidgetSet().NewBitmap();
    q.CopyToBitmap(host.get(), true);
    EXPECT_EQ(At(*host, 40, 55), Rgb(clSilver));
    EXPECT_EQ(ColorsOf(q), kPrepared);
    q.CopyToBitmap(host.get(), false);
    EXPECT_TRUE(SamePixels(*host, q.ChartBitmap()));
    q.CopyToBMP(Path("clx.png"), false);
    EXPECT_TRUE(std::filesystem::exists(Path("clx.bmp")));
}

TEST_F(RChartExport, ASizeNeverShownIsExportedWhole)
{
    c.SetBounds(0, 0, 200, 150);  // no paint: the chart's bitmaps keep the old size
    std::unique_ptr<TBitmap> host = c.WidgetSet().NewBitmap();
    c.CopyToBitmap(host.get(), false);
    // The same chart made at that size and shown.
    TVclChart shown(nullptr);
    Prepare(shown);
    shown.SetBounds(0, 0, 200, 150);
    shown.Repaint();
    ASSERT_EQ(host->Width(), 200);
    ASSERT_EQ(host->Height(), 150);
    EXPECT_TRUE(SamePixels(*host, shown.ChartBitmap()));
    // The data frame's far corner: 200 - 10 - 5 and 150 - 20 - 5.
    EXPECT_EQ(At(*host, 185, 125), Rgb(clMaroon));
}

TEST_F(RChartExport, NoBitmapNoExport)
{
    c.WidgetSet().Clipboard().SetAsText("kept");
    c.Repaint();
    const int paints = c.Paints;
    c.CopyToBitmap(nullptr, true);
    EXPECT_EQ(c.Paints, paints);
    EXPECT_EQ(ColorsOf(c), kPrepared);
    EXPECT_EQ(c.WidgetSet().Clipboard().AsText(), "kept");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 0);
}

TEST_F(RChartExport, BlackAndWhiteThenTheColoursAreBack)
{
    c.Repaint();
    const int paints = c.Paints;
    c.CopyToClipboard(true);
    EXPECT_EQ(ColorsOf(c), kPrepared);
    EXPECT_EQ(c.Paints, paints);  // stored without a repaint, either way
    std::unique_ptr<TBitmap> board = c.WidgetSet().NewBitmap();
    ASSERT_TRUE(c.WidgetSet().Clipboard().GetBitmap(*board));
    const struct {
        int32_t X, Y;
        TColor Colour, BlackWhite;
    } rows[] = {
        {10, 50, clYellow, clWhite},  // the rim
        {20, 10, clMaroon, clBlack},  // the data frame
        {60, 30, clAqua, clWhite},    // the data area
        {40, 55, clRed, clSilver},    // the rectangle's fill
        {30, 55, clBlue, clBlack},    // its outline
        {117, 50, clNavy, clNavy},    // the shadow keeps its colour
    };
    std::unique_ptr<TBitmap> colour = c.WidgetSet().NewBitmap();
    c.CopyToBitmap(colour.get(), false);
    for (const auto& r : rows) {
        EXPECT_EQ(At(*board, r.X, r.Y), Rgb(r.BlackWhite)) << r.X << ", " << r.Y;
        EXPECT_EQ(At(*colour, r.X, r.Y), Rgb(r.Colour)) << r.X << ", " << r.Y;
    }
}

TEST_F(RChartExport, AFailedExportRestoresTheColours)
{
    EXPECT_ANY_THROW(c.CopyToBMP(Path("no/such/folder/x"), true));
    EXPECT_EQ(ColorsOf(c), kPrepared);
    EXPECT_ANY_THROW(c.CopyToWMF(Path("no/such/folder/x")));
    EXPECT_EQ(ColorsOf(c), kPrepared);
}

// A background file that vanished before an export gives the plain fill and is forgotten,
// which asks for a repaint. It comes once, after the export, in the chart's own colours:
// the screen keeps its yellow rim and aqua data area, the black-and-white picture is white.
TEST_F(RChartExport, AVanishedBackgroundFileRepaintsOnceAfterTheExport)
{
    const struct {
        const char* Name;
        std::function<void(TVclChart&, const std::string&, TBitmap&)> Export;
        bool BlackWhite;
    } cases[] = {
        {"bitmap", [](TVclChart& C, const std::string&, TBitmap& B) { C.CopyToBitmap(&B, true); }, true},
        {"bmp file",
         [](TVclChart& C, const std::string& Dir, TBitmap& B) {
             C.CopyToBMP(Dir + "/bw", true);
             B.LoadFromFile(Dir + "/bw.bmp");
         },
         true},
        {"clipboard",
         [](TVclChart& C, const std::string&, TBitmap& B) {
             C.CopyToClipboard(true);
             EXPECT_TRUE(C.WidgetSet().Clipboard().GetBitmap(B));
         },
         true},
        {"metafile", [](TVclChart& C, const std::string& Dir, TBitmap&) { C.CopyToWMF(Dir + "/m"); }, false},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.Name);
        vcl::TBitmap image(8, 8);
        image.SaveToFile(Path("gone.bmp"));
        c.SetAutoRedraw(true);
        c.BackGroundImg()->SetIncludePath(true);
        c.BackGroundImg()->SetName(Path("gone.bmp"));
        std::filesystem::remove(Path("gone.bmp"));
        const int paints = c.Paints;
        std::unique_ptr<TBitmap> out = c.WidgetSet().NewBitmap();
        t.Export(c, Path(""), *out);
        EXPECT_EQ(c.BackGroundImg()->Name(), "");
        EXPECT_EQ(c.Paints, paints + 1);
        EXPECT_EQ(At(c.Picture(), 10, 50), Rgb(clYellow));
        EXPECT_EQ(At(c.Picture(), 60, 30), Rgb(clAqua));
        if (t.BlackWhite) {
            EXPECT_EQ(At(*out, 10, 50), Rgb(clWhite));
            EXPECT_EQ(At(*out, 60, 30), Rgb(clWhite));
        }
        EXPECT_EQ(ColorsOf(c), kPrepared);
    }
}

// ---------------------------------------------------------------------------------------
// The metafile.

Bytes FileOf(const std::string& Path)
{
    const std::string s = FileBytes(Path);
    return Bytes(s.begin(), s.end());
}

class RChartMetafile : public RChartExport {
protected:
    void SetUp() override
    {
        RChartExport::SetUp();
        // The default layout: rims 50, 10, 16, 32, no shadow, 240 x 160.
        c.SetLRim(50);
        c.SetRRim(10);
        c.SetTRim(16);
        c.SetBRim(32);
        c.SetShadowWidth(0);
        c.SetBounds(0, 0, 240, 160);
        c.SetXLabelType(ftNum);
        c.SetYLabelType(ftNum);
        c.SetRange(0, 0, 10, 10);
        c.SetGridStyle(gsDotLines);
        c.Line(-5, -5, 15, 15);  // beyond the range on both ends
        c.MarkAt(5, 5, 3);
        c.Text(2, 8, 10, "label");
    }
};

TEST_F(RChartMetafile, FrameMappingAndClipAsWorkedOut)
{
    ASSERT_TRUE(c.CopyToWMF(Path("chart")));
    const Bytes b = FileOf(Path("chart.wmf"));
    const TWalk w(b);
    ASSERT_TRUE(w.Problems.empty()) << Problems(w);
    // The frame in 0.01 mm: 239 x 2540 / 96 = 6323.5 and 159 x 2540 / 96 = 4206.9.
    EXPECT_EQ(I32(b, 32), 6324);
    EXPECT_EQ(I32(b, 36), 4207);
    // Isotropic, 96 logical units to 86 pixels (96 x 0.9 = 86.4).
    ASSERT_EQ(w.OfType(kSetMapMode).size(), 1u);
    EXPECT_EQ(w.OfType(kSetMapMode)[0].Field(b, 2), 7u);
    ASSERT_EQ(w.OfType(kSetWindowExt).size(), 2u);
    EXPECT_EQ(w.OfType(kSetWindowExt)[0].Field(b, 2), 96u);
    EXPECT_EQ(w.OfType(kSetWindowExt)[0].Field(b, 3), 96u);
    ASSERT_EQ(w.OfType(kSetViewportExt).size(), 2u);
    EXPECT_EQ(w.OfType(kSetViewportExt)[0].Field(b, 2), 86u);
    EXPECT_EQ(w.OfType(kSetViewportExt)[0].Field(b, 3), 86u);
    // Put back at the end: one logical unit a pixel.
    EXPECT_EQ(w.OfType(kSetViewportExt)[1].Field(b, 2), 96u);
    // The items' clip: the data area in pixels, Round(86.4 x (50, 16, 229, 127) / 96) =
    // (45, 14, 206, 114), recorded in logical units: x 96 / 86, half away from zero.
    const std::vector<TRecordAt> clips = w.OfType(kIntersectClip);
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(I32(b, clips[0].At + 8), 50);
    EXPECT_EQ(I32(b, clips[0].At + 12), 16);
    EXPECT_EQ(I32(b, clips[0].At + 16), 230);
    EXPECT_EQ(I32(b, clips[0].At + 20), 127);
    // The scales come before the clip, the items after it.
    const auto types = w.Types();
    const size_t clipAt = std::find(types.begin(), types.end(), kIntersectClip) - types.begin();
    EXPECT_NE(std::find(types.begin(), types.begin() + clipAt, kTextOutW), types.begin() + clipAt);
    EXPECT_NE(std::find(types.begin() + clipAt, types.end(), kTextOutW), types.end());
    EXPECT_EQ(ColorsOf(c).Wind, clYellow);
}

// A background image larger than the data area, drawn unscaled at its corner.
void ShowLargeImage(TCustomRChart& C, const std::string& File)
{
    vcl::TBitmap image(400, 300);
    image.Canvas().Brush().SetColor(clLime);
    image.Canvas().FillRect(Rect(0, 0, 400, 300));
    image.SaveToFile(File);
    C.BackGroundImg()->SetIncludePath(true);
    C.BackGroundImg()->SetName(File);
    C.BackGroundImg()->SetFillMode(bfSimple);
}

// The image's copy plays inside the data area plus its extra pixel, (50, 16) to (231, 129):
// to pixels at 86 / 96 that is (44.8, 14.3, 206.9, 115.6), rounded (45, 14, 207, 116), and
// back in logical units (50.2, 15.6, 231.1, 129.5), rounded (50, 16, 231, 129).
TEST_F(RChartMetafile, TheBackgroundImageIsClippedToTheDataArea)
{
    ShowLargeImage(c, Path("big.bmp"));
    ASSERT_TRUE(c.CopyToWMF(Path("image")));
    const Bytes b = FileOf(Path("image.wmf"));
    const TWalk w(b);
    ASSERT_TRUE(w.Problems.empty()) << Problems(w);
    ASSERT_EQ(w.OfType(kStretchDIBits).size(), 1u);
    std::optional<TRect> clip;
    for (const TRecordAt& r : w.Records) {
        if (r.Type == kSelectClipRegion) clip.reset();
        if (r.Type == kIntersectClip) {
            const TRect narrow{I32(b, r.At + 8), I32(b, r.At + 12), I32(b, r.At + 16), I32(b, r.At + 20)};
            clip = clip ? IntersectRect(*clip, narrow) : narrow;
        }
        if (r.Type == kStretchDIBits) break;
    }
    ASSERT_TRUE(clip.has_value());
    EXPECT_EQ(*clip, (TRect{50, 16, 231, 129}));
}

TEST_F(RChartMetafile, LibreOfficePlaysThePicture)
{
    if (!orvtest::HasLibreOffice()) GTEST_SKIP() << "soffice not found";
    c.SetWindColor(clYellow);
    c.SetChartColor(clWhite);
    ASSERT_TRUE(c.CopyToWMF(Path("chart")));
    std::filesystem::rename(Path("chart.wmf"), Path("chart.emf"));
    const QImage page = orvtest::PlayedPage(dir_, "chart.emf");
    ASSERT_FALSE(page.isNull());
    const QImage played = orvtest::PlayedPicture(page, c.Width(), c.Height());
    ASSERT_FALSE(played.isNull());
    if (const char* out = std::getenv("ORV_EXPORT_OUT")) {
        played.save(QString(out) + "/played.png");
        page.save(QString(out) + "/page.png");
    }

    std::unique_ptr<TBitmap> picture = c.WidgetSet().NewBitmap(), other = c.WidgetSet().NewBitmap();
    c.CopyToBitmap(picture.get(), false);
    c.SetChartColor(clSilver);  // a picture that differs in the data area only
    c.CopyToBitmap(other.get(), false);
    orvtest::ExpectPlayedAs(played, orvtest::ImageOf(*picture), orvtest::ImageOf(*other));
}

// ---------------------------------------------------------------------------------------
// Printing.

// A page that logs its calls with the mapping and clip in force at each drawing call, and
// can be told to fail a bitmap copy.
class TPageCanvas : public orvtest::TRecordingCanvas {
public:
    TPageCanvas(int32_t W, int32_t H) : TRecordingCanvas(W, H) {}

    struct TState {
        std::string Call;
        int32_t MapMode;
        TSize WindowExt, ViewportExt;
        TPoint ViewportOrg;
        TRect Clip;
    };
    std::vector<TState> States;
    bool FailCopies = false;

    void StretchDraw(const TRect& r, const TBitmap& b) override
    {
        if (FailCopies) throw EPrinter("out of paper");
        Note("StretchDraw");
        TRecordingCanvas::StretchDraw(r, b);
    }
    void Draw(int32_t x, int32_t y, const TBitmap& b) override
    {
        Note("Draw");
        TRecordingCanvas::Draw(x, y, b);
    }
    void Polyline(std::span<const TPoint> points) override
    {
        Note("Polyline");
        TRecordingCanvas::Polyline(points);
    }
    void Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override
    {
        Note("Rectangle");
        TRecordingCanvas::Rectangle(x1, y1, x2, y2);
    }
    void LineTo(int32_t x, int32_t y) override
    {
        Note("LineTo");
        TRecordingCanvas::LineTo(x, y);
    }
    void TextOut(int32_t x, int32_t y, const std::string& text) override
    {
        Note("TextOut");
        TRecordingCanvas::TextOut(x, y, text);
    }
    void MarkPage(const TDeviceCaps& Caps) { SimulateDevice(dkPrinter, Caps); }

private:
    void Note(const std::string& Call)
    {
        States.push_back({Call, MapMode(), WindowExt(), ViewportExt(), ViewportOrg(), ClipRect()});
    }
};

// A printer of Dpi dots per inch and a page of W x H dots, one page per job.
class TRecordingPrinter : public TPrinter {
public:
    TRecordingPrinter(int32_t Dpi, int32_t W, int32_t H) { Reset(Dpi, W, H); }

    // Another resolution and page, counts and page afresh.
    void Reset(int32_t Dpi, int32_t W, int32_t H)
    {
        caps_ = {Dpi, Dpi, W, H, 0, 0};
        w_ = W;
        h_ = H;
        Begins = Ends = Aborts = 0;
        NewCanvas();
    }

    int Begins = 0, Ends = 0, Aborts = 0;
    bool FailCopies = false;
    TPageCanvas& Page() { return *page_; }

    void BeginDoc() override
    {
        if (printing_) throw EPrinter("Printing in progress");
        printing_ = true;
        aborted_ = false;
        ++Begins;
        NewCanvas();
    }
    void EndDoc() override
    {
        if (!printing_) throw EPrinter("Printer is not currently printing");
        printing_ = false;
        ++Ends;
    }
    void NewPage() override {}
    void Abort() override
    {
        printing_ = false;
        aborted_ = true;
        ++Aborts;
    }
    bool Printing() const override { return printing_; }
    bool Aborted() const override { return aborted_; }
    TCanvas& Canvas() override { return *page_; }
    bool IsPrinterCanvas(const TCanvas& C) const override { return &C == page_.get(); }
    int32_t PageWidth() const override { return w_; }
    int32_t PageHeight() const override { return h_; }
    int32_t PageNumber() const override { return printing_ ? 1 : 0; }
    int32_t GetDeviceCaps(int Index) const override { return DeviceCapsOf(caps_, w_, h_, Index); }

private:
    void NewCanvas()
    {
        page_ = std::make_unique<TPageCanvas>(w_, h_);
        page_->MarkPage(caps_);
        page_->FailCopies = FailCopies;
    }

    TDeviceCaps caps_;
    int32_t w_ = 0, h_ = 0;
    bool printing_ = false, aborted_ = false;
    std::unique_ptr<TPageCanvas> page_;
};

// The chart of the metafile tests (240 x 160, rims 50, 10, 16, 32) on a recording printer
// of 600 dpi and a letter page (8.5 x 11 in).
class RChartPrint : public RChartMetafile {
protected:
    void SetUp() override
    {
        RChartMetafile::SetUp();
        old_ = SetPrinter(&printer);
    }
    void TearDown() override
    {
        SetPrinter(old_);
        RChartMetafile::TearDown();
    }
    std::vector<TPageCanvas::TState> StatesOf(const std::string& Call)
    {
        std::vector<TPageCanvas::TState> out;
        for (const auto& s : printer.Page().States)
            if (s.Call == Call) out.push_back(s);
        return out;
    }

    TRecordingPrinter printer{600, 5100, 6600};

private:
    TPrinter* old_ = nullptr;
};

// PageW = (PW div LPX) x 96 in control pixels (whole inches), X0 = Round((PageW - W x
// Scale) / 2 / Scale) at least 0, Y0 = Round(48 / Scale); the bitmaps go to (X0, Y0) and
// (X0 + 50, Y0 + 16) in logical units of the mapping 96 : Round(LPX x Scale).
TEST_F(RChartPrint, PrintItPlacesTheBitmapsAsWorkedOut)
{
    const struct {
        int32_t Dpi, PageW, ChartW;
        double Scale;
        int32_t X0, Y0, Viewport;
    } cases[] = {
        {600, 5100, 240, 1, 264, 48, 600},    // (768 - 240) / 2
        {300, 2550, 240, 2, 72, 24, 600},     // (768 - 480) / 2 / 2
        {600, 5100, 1000, 1, 0, 48, 600},     // wider than the page: at the left edge
        {300, 2480, 240, 0.5, 648, 96, 150},  // A4: 8 whole inches; (768 - 120) / 2 / 0.5
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.Dpi);
        printer.Reset(t.Dpi, t.PageW, 3300);
        c.SetBounds(0, 0, t.ChartW, 160);
        ASSERT_TRUE(c.PrintIt(t.Scale, false));
        EXPECT_EQ(printer.Begins, 1);
        EXPECT_EQ(printer.Ends, 1);
        const std::vector<orvtest::TCanvasCall> copies = printer.Page().CallsNamed("StretchDraw");
        ASSERT_EQ(copies.size(), 2u);
        const int32_t dataW = t.ChartW - 60 + 1, dataH = 160 - 48 + 1;
        EXPECT_EQ(copies[0].Args, (std::vector<int32_t>{t.X0, t.Y0, t.X0 + t.ChartW, t.Y0 + 160, t.ChartW, 160}));
        EXPECT_EQ(copies[1].Args,
                  (std::vector<int32_t>{t.X0 + 50, t.Y0 + 16, t.X0 + 50 + dataW, t.Y0 + 16 + dataH, dataW, dataH}));
        for (const auto& s : StatesOf("StretchDraw")) {
            EXPECT_EQ(s.MapMode, MM_ISOTROPIC);
            EXPECT_EQ(s.WindowExt, (TSize{96, 96}));
            EXPECT_EQ(s.ViewportExt, (TSize{t.Viewport, t.Viewport}));
            EXPECT_EQ(s.ViewportOrg, (TPoint{0, 0}));
        }
    }
}

TEST_F(RChartPrint, ABadScaleIsRefusedBeforeAJobStarts)
{
    int32_t x = 10, y = 20;
    for (double scale : {0.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(scale);
        EXPECT_FALSE(c.PrintIt(scale, false));
        EXPECT_FALSE(c.PrintItHiRes(scale, false));
        EXPECT_FALSE(c.CopyToOpenPrinter(x, y, scale, false));
        EXPECT_FALSE(c.CopyToOpenPrinterHiRes(x, y, scale, false));
    }
    EXPECT_EQ(printer.Begins, 0);
    EXPECT_TRUE(printer.Page().Calls.empty());
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
}

// Scale 1 at 600 dpi: the 240 x 160 chart is 2.5 x 1.67 inches, 1500 x 1000 dots.
TEST_F(RChartPrint, CopyToOpenPrinterMovesOnAndLeavesTheHostsMapping)
{
    printer.BeginDoc();
    TCanvas& page = printer.Canvas();
    page.SetMapMode(MM_ISOTROPIC);
    page.SetViewportOrg(10, 20);
    int32_t x = 300, y = 600;
    ASSERT_TRUE(c.CopyToOpenPrinter(x, y, 1, false));
    EXPECT_EQ(x, 1800);
    EXPECT_EQ(y, 1600);
    // Round(300 x 96 / 600) = 48 and Round(600 x 96 / 600) = 96 logical units.
    const std::vector<orvtest::TCanvasCall> copies = printer.Page().CallsNamed("StretchDraw");
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0].Args[0], 48);
    EXPECT_EQ(copies[0].Args[1], 96);
    EXPECT_EQ(copies[1].Args[0], 98);
    EXPECT_EQ(copies[1].Args[1], 112);
    EXPECT_EQ(StatesOf("StretchDraw")[0].ViewportExt, (TSize{600, 600}));
    EXPECT_EQ(StatesOf("StretchDraw")[0].ViewportOrg, (TPoint{10, 20}));
    // After: one logical unit a dot, isotropic, the host's origin; the job still open.
    EXPECT_EQ(page.MapMode(), MM_ISOTROPIC);
    EXPECT_EQ(page.WindowExt(), (TSize{96, 96}));
    EXPECT_EQ(page.ViewportExt(), (TSize{96, 96}));
    EXPECT_EQ(page.ViewportOrg(), (TPoint{10, 20}));
    EXPECT_TRUE(printer.Printing());
    EXPECT_EQ(printer.Ends, 0);
    // At half the scale the position means twice as many logical units.
    x = 300, y = 600;
    ASSERT_TRUE(c.CopyToOpenPrinter(x, y, 0.5, false));
    EXPECT_EQ(x, 1050);
    EXPECT_EQ(y, 1100);
    EXPECT_EQ(printer.Page().CallsNamed("StretchDraw")[2].Args[0], 96);
}

// X0 = (PW - Round(240 / 96 x 600)) div 2 = (5100 - 1500) div 2 = 1800, Y0 = 300; the
// data area's clip in dots from (X0 + Round(600 x 50 / 96), Y0 + Round(600 x 16 / 96)) to
// (X0 + Round(600 x 229 / 96), Y0 + Round(600 x 127 / 96)): 312.5 rounds to 312, 1431.25
// to 1431, 793.75 to 794.
TEST_F(RChartPrint, PrintItHiResDrawsAtThePrintersResolution)
{
    ASSERT_TRUE(c.PrintItHiRes(1, true));
    EXPECT_EQ(printer.Ends, 1);
    EXPECT_TRUE(printer.Page().CallsNamed("StretchDraw").empty());
    const std::vector<TPageCanvas::TState> lines = StatesOf("LineTo");
    ASSERT_FALSE(lines.empty());
    for (const auto& s : printer.Page().States) {
        EXPECT_EQ(s.ViewportOrg, (TPoint{1800, 300})) << s.Call;
        EXPECT_EQ(s.ViewportExt, (TSize{600, 600})) << s.Call;
    }
    // The scales unclipped, the items clipped to the data area.
    const std::vector<TPageCanvas::TState> texts = StatesOf("TextOut");
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front().Clip, (TRect{0, 0, 5100, 6600}));
    EXPECT_EQ(lines.back().Clip, (TRect{2112, 400, 3231, 1094}));
    // Black and white: a white rim, black scales, the items in their own colours.
    const std::vector<orvtest::TCanvasCall> rects = printer.Page().CallsNamed("Rectangle");
    ASSERT_FALSE(rects.empty());
    EXPECT_EQ(rects.front().BrushColor, clWhite);
    EXPECT_EQ(rects.front().Args, (std::vector<int32_t>{0, 0, 240, 160}));
    bool blueLine = false, redFill = false;
    for (const orvtest::TCanvasCall& l : printer.Page().CallsNamed("LineTo"))
        blueLine = blueLine || l.PenColor == clBlue;
    for (const orvtest::TCanvasCall& r : rects)
        redFill = redFill || r.BrushColor == clRed;
    EXPECT_TRUE(blueLine);
    EXPECT_TRUE(redFill);
    EXPECT_EQ(ColorsOf(c), (TColors{clYellow, clMaroon, clAqua, clGreen}));
}

// On paper the image goes straight to the page: the data area (50, 16) to (230, 128) at
// 600 / 96 from the origin (1800, 300) is (2112.5, 400) to (3237.5, 1100), which rounds
// half away from zero to (2113, 400, 3238, 1100). The scales before it are not clipped.
TEST_F(RChartPrint, PrintItHiResClipsTheBackgroundImageToTheDataArea)
{
    ShowLargeImage(c, Path("big.bmp"));
    ASSERT_TRUE(c.PrintItHiRes(1, false));
    const std::vector<TPageCanvas::TState> draws = StatesOf("Draw");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].Clip, (TRect{2113, 400, 3238, 1100}));
    const std::vector<TPageCanvas::TState> texts = StatesOf("TextOut");
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front().Clip, (TRect{0, 0, 5100, 6600}));
}

TEST_F(RChartPrint, CopyToOpenPrinterHiResGivesTheHostItsStateBack)
{
    printer.BeginDoc();
    TCanvas& page = printer.Canvas();
    page.SetMapMode(MM_ISOTROPIC);
    page.SetViewportOrg(7, 9);
    page.SetClipRect({5, 5, 4000, 4000});
    page.Font().SetName("Courier New");
    page.Font().SetSize(12);
    page.Font().SetColor(clRed);
    page.Font().SetStyle(TFontStyles{fsBold});
    const TFont font = [&] {
        TFont f;
        f.Assign(page.Font());
        return f;
    }();
    int32_t x = 100, y = 200;
    ASSERT_TRUE(c.CopyToOpenPrinterHiRes(x, y, 1, false));
    EXPECT_EQ(x, 1600);
    EXPECT_EQ(y, 1200);
    for (const auto& s : printer.Page().States)
        EXPECT_EQ(s.ViewportOrg, (TPoint{100, 200})) << s.Call;
    // The items' clip within the host's: (100 + 312, 200 + 100) to (100 + 1431, 200 + 794).
    const std::vector<TPageCanvas::TState> lines = StatesOf("LineTo");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().Clip, (TRect{5, 5, 4000, 4000}));
    EXPECT_EQ(lines.back().Clip, (TRect{412, 300, 1531, 994}));
    EXPECT_EQ(page.ClipRect(), (TRect{5, 5, 4000, 4000}));
    EXPECT_EQ(page.ViewportOrg(), (TPoint{7, 9}));
    EXPECT_EQ(page.WindowExt(), (TSize{96, 96}));
    EXPECT_EQ(page.ViewportExt(), (TSize{96, 96}));
    EXPECT_EQ(page.MapMode(), MM_ISOTROPIC);
    EXPECT_EQ(page.Font().Name(), font.Name());
    EXPECT_EQ(page.Font().Height(), font.Height());
    EXPECT_EQ(page.Font().Color(), clRed);
    EXPECT_EQ(page.Font().Style(), TFontStyles{fsBold});
    EXPECT_TRUE(printer.Printing());
}

TEST_F(RChartPrint, AnErrorDropsTheJobAndRestoresTheColours)
{
    printer.FailCopies = true;
    EXPECT_THROW(c.PrintIt(1, true), EPrinter);
    EXPECT_EQ(printer.Begins, 1);
    EXPECT_EQ(printer.Aborts, 1);
    EXPECT_EQ(printer.Ends, 0);
    EXPECT_FALSE(printer.Printing());
    EXPECT_EQ(ColorsOf(c), kPrepared);
    // A job that cannot start: nothing is left switched.
    printer.BeginDoc();
    EXPECT_THROW(c.PrintItHiRes(1, true), EPrinter);
    EXPECT_EQ(ColorsOf(c), kPrepared);
}

TEST_F(RChartPrint, PrintItHandlesMessagesInsideTheJobAndRedrawsTheScreen)
{
    bool ran = false, printing = false;
    Application().Post([&] {
        ran = true;
        printing = printer.Printing();
    });
    c.Repaint();
    // Added without a show: the screen has it only once the printout redraws it. World
    // (5, 2) lies at pixel (50 + 5 x 18, 128 - 2 x 11.2).
    c.SetFillColor(clFuchsia);
    c.Rectangle(4, 1, 6, 3);
    ASSERT_NE(At(c.Picture(), 140, 106), Rgb(clFuchsia));
    const int paints = c.Paints;
    ASSERT_TRUE(c.PrintIt(1, false));
    EXPECT_TRUE(ran);
    EXPECT_TRUE(printing);
    EXPECT_EQ(c.Paints, paints + 1);
    EXPECT_EQ(At(c.Picture(), 140, 106), Rgb(clFuchsia));
}

// A real job: the raster printer writes a PDF file, which poppler renders.
TEST_F(RChartExport, PrintItHiResToAPdfFile)
{
    if (std::system("command -v pdftoppm >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdftoppm not found";
    vcl::TRasterPrinter raster(2159, 2794, 150);  // letter at 150 dpi: 1275 dots wide
    raster.SetOutputFile(Path("chart.pdf"));
    TPrinter* old = SetPrinter(&raster);
    c.SetBounds(0, 0, 240, 160);
    const bool printed = c.PrintItHiRes(1, false);
    SetPrinter(old);
    ASSERT_TRUE(printed);
    const std::string command = "pdftoppm -r 150 -png '" + Path("chart.pdf") + "' '" + Path("page") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const QImage page(QString::fromStdString(Path("page-1.png")));
    ASSERT_FALSE(page.isNull());
    if (const char* out = std::getenv("ORV_EXPORT_OUT")) page.save(QString(out) + "/pdfpage.png");
    // X0 = (1275 - 375) div 2 = 450, Y0 = 75; the chart is 375 x 250 dots, its right rim
    // 10 and its shadow 5 pixels (15.6 and 7.8 dots), its data area from 20 x 10 pixels on.
    auto near = [&](int X, int Y, QRgb Want) {
        const QRgb p = page.pixel(X, Y);
        return std::abs(qRed(p) - qRed(Want)) < 40 && std::abs(qGreen(p) - qGreen(Want)) < 40 &&
               std::abs(qBlue(p) - qBlue(Want)) < 40;
    };
    const QRgb yellow = qRgb(255, 255, 0), white = qRgb(255, 255, 255), aqua = qRgb(0, 255, 255);
    const struct {
        int X, Y;
        QRgb Want;
    } probes[] = {
        {455, 80, yellow},
        {810, 150, yellow},
        {455, 310, yellow},
        {600, 150, aqua},
        {445, 80, white},
        {455, 70, white},
        {830, 150, white},
        {455, 330, white},
    };
    for (const auto& p : probes)
        EXPECT_TRUE(near(p.X, p.Y, p.Want)) << p.X << ", " << p.Y;
}

}  // namespace
}  // namespace orv::test
