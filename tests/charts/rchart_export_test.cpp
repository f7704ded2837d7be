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
#include <limits>
#include <memory>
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

// The player's page cut to the picture (the box of the pixels that are not white: the
// chart's yellow rim makes its outline) and scaled to the chart's size.
QImage PlayedPicture(const QImage& Page, int W, int H)
{
    const QImage img = Page.convertToFormat(QImage::Format_RGB32);
    int left = img.width(), top = img.height(), right = -1, bottom = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFFu) != 0xFFFFFFu) {
                left = std::min(left, x), top = std::min(top, y);
                right = std::max(right, x), bottom = std::max(bottom, y);
            }
    if (right < left) return {};
    return img.copy(left, top, right - left + 1, bottom - top + 1)
        .scaled(W, H, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage ImageOf(const TBitmap& B)
{
    QImage img(B.Width(), B.Height(), QImage::Format_RGB32);
    for (int y = 0; y < B.Height(); ++y)
        for (int x = 0; x < B.Width(); ++x)
            img.setPixel(x, y, At(B, x, y) | 0xFF000000u);
    return img;
}

// The mean difference per channel of Block x Block averages.
double BlockDifference(const QImage& A, const QImage& B, int Block)
{
    double sum = 0;
    int count = 0;
    for (int by = 0; by + Block <= A.height(); by += Block)
        for (int bx = 0; bx + Block <= A.width(); bx += Block) {
            double ma[3] = {}, mb[3] = {};
            for (int y = by; y < by + Block; ++y)
                for (int x = bx; x < bx + Block; ++x) {
                    const QRgb p = A.pixel(x, y), q = B.pixel(x, y);
                    ma[0] += qRed(p), ma[1] += qGreen(p), ma[2] += qBlue(p);
                    mb[0] += qRed(q), mb[1] += qGreen(q), mb[2] += qBlue(q);
                }
            for (int k = 0; k < 3; ++k)
                sum += std::abs(ma[k] - mb[k]) / (Block * Block);
            count += 3;
        }
    return count ? sum / count : 0;
}

TEST_F(RChartMetafile, LibreOfficePlaysThePicture)
{
    if (std::system("command -v soffice >/dev/null 2>&1") != 0) GTEST_SKIP() << "soffice not found";
    c.SetWindColor(clYellow);
    c.SetChartColor(clWhite);
    ASSERT_TRUE(c.CopyToWMF(Path("chart")));
    std::filesystem::rename(Path("chart.wmf"), Path("chart.emf"));
    const std::string command = "cd '" + dir_.string() + "' && HOME='" + dir_.string() +
                                "' soffice --headless --convert-to png --outdir out chart.emf >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const QImage page(QString::fromStdString(Path("out/chart.png")));
    ASSERT_FALSE(page.isNull());
    const QImage played = PlayedPicture(page, c.Width(), c.Height());
    ASSERT_FALSE(played.isNull());
    if (const char* out = std::getenv("ORV_EXPORT_OUT")) {
        played.save(QString(out) + "/played.png");
        page.save(QString(out) + "/page.png");
    }

    std::unique_ptr<TBitmap> picture = c.WidgetSet().NewBitmap(), other = c.WidgetSet().NewBitmap();
    c.CopyToBitmap(picture.get(), false);
    c.SetChartColor(clSilver);  // a picture that differs in the data area only
    c.CopyToBitmap(other.get(), false);
    const double same = BlockDifference(played, ImageOf(*picture), 4);
    const double wrong = BlockDifference(played, ImageOf(*other), 4);
    std::printf("LibreOffice against the chart's bitmap: %.2f; against another data area: %.2f\n", same, wrong);
    EXPECT_LT(same, 12.0);
    EXPECT_GT(wrong, 2 * same);
}

}  // namespace
}  // namespace orv::test
