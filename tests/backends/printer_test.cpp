// The VCL printer: its pages' device capabilities and drawing state, a document written as
// a PDF file (checked by rendering it with pdftoppm and by reading its cross-reference
// table) and a job handed to the system's lp, which stand-in scripts on PATH record.
#include "orvikon/backends/vcl/printer.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "orvikon/framework/colors.h"

#include "tests/tempdir_testutil.h"

namespace {

using namespace orv;

constexpr int kCapsIndices[] = {HORZSIZE,
                                VERTSIZE,
                                HORZRES,
                                VERTRES,
                                ASPECTX,
                                ASPECTY,
                                LOGPIXELSX,
                                LOGPIXELSY,
                                PHYSICALWIDTH,
                                PHYSICALHEIGHT,
                                PHYSICALOFFSETX,
                                PHYSICALOFFSETY};

struct TPaperCase {
    int32_t WidthTenthMm, HeightTenthMm, Dpi;
    int32_t Width, Height, HorzSizeMm, VertSizeMm;  // worked out from 25.4 mm to the inch
};

// US Letter: 215.9 mm = 8.5 in, so 2550 dots at 300 dpi, and 2550 dots are 215.9 mm (216).
constexpr TPaperCase kPapers[] = {
    {2100, 2970, 300, 2480, 3508, 210, 297},  // 2480.3 and 3507.9 dots
    {2159, 2794, 300, 2550, 3300, 216, 279},  // 279.4 mm
    {1000, 500, 72, 283, 142, 100, 50},       // 283.46 and 141.73 dots; 99.8 and 50.1 mm
};

TEST(VclPrinterPage, CanvasCapsAreThePrinters)
{
    for (const TPaperCase& p : kPapers) {
        SCOPED_TRACE(p.WidthTenthMm);
        vcl::TRasterPrinter printer(p.WidthTenthMm, p.HeightTenthMm, p.Dpi);
        EXPECT_EQ(printer.GetDeviceCaps(HORZRES), p.Width);
        EXPECT_EQ(printer.GetDeviceCaps(VERTRES), p.Height);
        EXPECT_EQ(printer.GetDeviceCaps(PHYSICALHEIGHT), p.Height);
        EXPECT_EQ(printer.GetDeviceCaps(HORZSIZE), p.HorzSizeMm);
        EXPECT_EQ(printer.GetDeviceCaps(VERTSIZE), p.VertSizeMm);
        EXPECT_EQ(printer.GetDeviceCaps(LOGPIXELSX), p.Dpi);
        EXPECT_EQ(printer.Canvas().DeviceCaps().LogPixelsY, p.Dpi);
        printer.BeginDoc();
        printer.NewPage();  // the second page as well as the first
        for (int index : kCapsIndices)
            EXPECT_EQ(printer.Canvas().GetDeviceCaps(index), printer.GetDeviceCaps(index)) << "index " << index;
        printer.EndDoc();
    }
}

TEST(VclPrinterPage, FontTakesThePrintersResolutionAndKeepsItsSize)
{
    vcl::TRasterPrinter printer(2100, 2970, 600);
    printer.BeginDoc();
    const TFont& f = printer.Canvas().Font();
    EXPECT_EQ(f.PixelsPerInch(), 600);
    // The default font: height -11 at 96 ppi is 8.25 pt, Size 8; 8 pt at 600 ppi is 66.7 px.
    EXPECT_EQ(f.Size(), 8);
    EXPECT_EQ(f.Height(), -67);
    printer.Canvas().Font().SetSize(12);
    printer.NewPage();
    EXPECT_EQ(printer.Canvas().Font().PixelsPerInch(), 600);
    EXPECT_EQ(printer.Canvas().Font().Height(), -100);  // 12 pt x 600 / 72
    printer.EndDoc();
}

TEST(VclPrinterPage, DrawingStateGoesOnToTheNextPage)
{
    vcl::TRasterPrinter printer(1000, 1000, 100);
    printer.Canvas().Pen().SetColor(clGreen);  // set up before the document
    printer.BeginDoc();
    TCanvas& first = printer.Canvas();
    EXPECT_EQ(first.Pen().Color(), clGreen);
    first.Pen().SetWidth(7);
    first.Pen().SetStyle(psDash);
    first.Brush().SetColor(clYellow);
    first.Brush().SetStyle(bsCross);
    first.Font().SetName("Liberation Serif");
    first.Font().SetStyle(TFontStyles{fsBold});
    first.Font().SetColor(clMaroon);
    first.SetCopyMode(cmSrcInvert);
    printer.NewPage();
    TCanvas& second = printer.Canvas();
    ASSERT_NE(&second, &first);
    EXPECT_EQ(second.Pen().Color(), clGreen);
    EXPECT_EQ(second.Pen().Width(), 7);
    EXPECT_EQ(second.Pen().Style(), psDash);
    EXPECT_EQ(second.Brush().Color(), clYellow);
    EXPECT_EQ(second.Brush().Style(), bsCross);
    EXPECT_EQ(second.Font().Name(), "Liberation Serif");
    EXPECT_EQ(second.Font().Style(), TFontStyles{fsBold});
    EXPECT_EQ(second.Font().Color(), clMaroon);
    EXPECT_EQ(second.CopyMode(), cmSrcInvert);
    printer.EndDoc();
    // The second page itself is fresh paper.
    EXPECT_EQ(printer.Pages()[1]->Canvas().Pixel(5, 5), clWhite);
}

// Puts PATH back when a test has pointed it at its stand-in programs.
class TPathRollback {
public:
    explicit TPathRollback(const std::string& Value) : saved_(std::getenv("PATH") ? std::getenv("PATH") : "")
    {
        ::setenv("PATH", Value.c_str(), 1);
    }
    TPathRollback(const TPathRollback&) = delete;
    TPathRollback& operator=(const TPathRollback&) = delete;
    ~TPathRollback() { ::setenv("PATH", saved_.c_str(), 1); }

private:
    std::string saved_;
};

struct TRgb {
    int R, G, B;
    friend bool operator==(const TRgb&, const TRgb&) = default;
};

// A binary PPM (P6, maxval 255) as pdftoppm writes it.
struct TPpm {
    int Width = 0, Height = 0;
    std::string Bytes;
    TRgb At(int x, int y) const
    {
        const size_t i = (static_cast<size_t>(y) * Width + x) * 3;
        return {static_cast<uint8_t>(Bytes[i]), static_cast<uint8_t>(Bytes[i + 1]), static_cast<uint8_t>(Bytes[i + 2])};
    }
};

TPpm ReadPpm(const std::string& bytes)
{
    TPpm ppm;
    int maxval = 0, consumed = 0;
    if (std::sscanf(bytes.c_str(), "P6 %d %d %d%n", &ppm.Width, &ppm.Height, &maxval, &consumed) != 3 || maxval != 255)
        return {};
    ppm.Bytes = bytes.substr(consumed + 1);  // one whitespace byte ends the header
    if (ppm.Bytes.size() != static_cast<size_t>(ppm.Width) * ppm.Height * 3) return {};
    return ppm;
}

class VclPrinterJob : public test::TempDirTest {
protected:
    VclPrinterJob() : TempDirTest("orv_printer_") {}

    // A stand-in program: a shell script in the test's directory.
    void PutProgram(const std::string& name, const std::string& body) const
    {
        Put(name, "#!/bin/sh\n" + body);
        ::chmod(Path(name).c_str(), 0755);
    }

    // A document of two 100 x 50 dot pages at 100 dpi (2.54 cm x 1.27 cm): a red rectangle
    // and four single dots on the first, a blue line 5 dots wide across the second.
    static void PrintTwoPages(vcl::TRasterPrinter& printer)
    {
        printer.SetPage(254, 127, 100);
        printer.BeginDoc();
        TCanvas& c = printer.Canvas();
        c.Brush().SetColor(clRed);
        c.FillRect({10, 10, 40, 30});
        for (int i = 0; i < 4; ++i)
            c.SetPixel(60 + 3 * i, 40, kDots[i]);
        printer.NewPage();
        printer.Canvas().Pen().SetColor(clBlue);
        printer.Canvas().Pen().SetWidth(5);
        printer.Canvas().MoveTo(0, 25);
        printer.Canvas().LineTo(100, 25);
        printer.EndDoc();
    }

    // 0x00BBGGRR colours whose channels all differ, so that a swapped channel shows.
    static constexpr TColor kDots[4] = {0x563412, 0x0A0B0C, 0xFE01FF, 0x808180};
};

TEST_F(VclPrinterJob, PdfFileRendersThePages)
{
    vcl::TRasterPrinter printer;
    printer.SetOutputFile(Path("doc.pdf"));
    PrintTwoPages(printer);
    ASSERT_EQ(printer.Pages().size(), 2u);
    // From four times a picture's own resolution up poppler repeats each dot (it smooths
    // below that): a page dot is a block of 4 x 4 at 400 dpi.
    const std::string command = "pdftoppm -r 400 '" + Path("doc.pdf") + "' '" + Path("page") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << "pdftoppm (poppler-utils, tools/install-deps) is needed";

    struct TProbe {
        int Page, X, Y;
        TRgb Expected;
    };
    constexpr TRgb white{255, 255, 255}, red{255, 0, 0}, blue{0, 0, 255};
    const TProbe probes[] = {
        {1, 5, 5, white},
        {1, 12, 12, red},
        {1, 37, 27, red},
        {1, 42, 20, white},
        {1, 25, 32, white},
        {1, 60, 40, {0x12, 0x34, 0x56}},
        {1, 63, 40, {0x0C, 0x0B, 0x0A}},
        {1, 66, 40, {0xFF, 0x01, 0xFE}},
        {1, 69, 40, {0x80, 0x81, 0x80}},
        {1, 61, 40, white},
        {1, 99, 49, white},
        {2, 2, 25, blue},
        {2, 50, 24, blue},
        {2, 97, 26, blue},
        {2, 50, 20, white},
        {2, 50, 30, white},
        {2, 50, 5, white},
    };
    TPpm pages[2];
    for (int i = 0; i < 2; ++i) {
        pages[i] = ReadPpm(test::FileBytes(Path("page-" + std::to_string(i + 1) + ".ppm")));
        // 72 x 36 points, 1 x 0.5 inch.
        ASSERT_EQ(pages[i].Width, 400) << "page " << i + 1;
        ASSERT_EQ(pages[i].Height, 200) << "page " << i + 1;
    }
    for (const TProbe& p : probes) {
        const TRgb got = pages[p.Page - 1].At(4 * p.X + 2, 4 * p.Y + 2);
        EXPECT_EQ(got, p.Expected) << "page " << p.Page << " at " << p.X << "," << p.Y << ": " << got.R << " " << got.G
                                   << " " << got.B;
    }
}

TEST_F(VclPrinterJob, PdfCrossReferencesPointAtTheirObjects)
{
    vcl::TRasterPrinter printer;
    printer.SetOutputFile(Path("doc.pdf"));
    PrintTwoPages(printer);
    const std::string pdf = test::FileBytes(Path("doc.pdf"));
    ASSERT_EQ(pdf.compare(0, 9, "%PDF-1.4\n"), 0);
    EXPECT_NE(pdf.find("/Type /Pages /Kids [3 0 R 6 0 R] /Count 2"), std::string::npos);
    EXPECT_NE(pdf.find("/MediaBox [0 0 72 36]"), std::string::npos);

    const size_t start = pdf.rfind("startxref\n");
    ASSERT_NE(start, std::string::npos);
    size_t xref = 0;
    ASSERT_EQ(std::sscanf(pdf.c_str() + start, "startxref\n%zu\n%%%%EOF", &xref), 1);
    ASSERT_EQ(pdf.compare(xref, 5, "xref\n"), 0);
    int first = -1, count = 0, used = 0;
    ASSERT_EQ(std::sscanf(pdf.c_str() + xref + 5, "%d %d\n%n", &first, &count, &used), 2);
    EXPECT_EQ(first, 0);
    // The free entry 0, the catalog, the page tree, and a page, its contents and its image
    // for each page.
    EXPECT_EQ(count, 1 + 1 + 1 + 2 * 3);
    size_t entry = xref + 5 + used;
    EXPECT_EQ(pdf.substr(entry, 20), "0000000000 65535 f \n");
    for (int n = 1; n < count; ++n) {
        entry += 20;  // every entry is 20 bytes with its end of line
        const std::string row = pdf.substr(entry, 20);
        ASSERT_EQ(row.substr(10), " 00000 n \n") << "entry " << n;
        const size_t offset = std::stoul(row.substr(0, 10));
        const std::string header = std::to_string(n) + " 0 obj\n";
        EXPECT_EQ(pdf.compare(offset, header.size(), header), 0) << "object " << n << " at " << offset;
    }
    EXPECT_EQ(pdf.compare(entry + 20, 8, "trailer\n"), 0);
    EXPECT_NE(pdf.find("/Size 9 /Root 1 0 R", entry), std::string::npos);
}

TEST_F(VclPrinterJob, SystemPrinterGetsTheJobFromLp)
{
    // lp writes each argument on a line of its own between brackets and keeps the file.
    PutProgram("lp",
               "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; last=$a; done > '" + Path("lp-argv") +
                   "'\ncp \"$last\" '" + Path("job.pdf") + "'\necho 'request id is fake-1 (1 file(s))'\n");
    const TPathRollback path(dir_.string() + ":/usr/bin:/bin");
    const std::string tricky = "Q \"x\" 'y' $(touch " + Path("pwned") + "); `touch " + Path("pwned") + "` | & * \\";
    const std::string names[] = {"office", "Front Desk", tricky};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        std::filesystem::remove(Path("lp-argv"));
        vcl::TRasterPrinter printer;
        printer.SetPrinterName(name);
        PrintTwoPages(printer);
        const std::string argv = test::FileBytes(Path("lp-argv"));
        const std::string prefix = "[-d]\n[" + name + "]\n[";
        ASSERT_EQ(argv.compare(0, prefix.size(), prefix), 0) << argv;
        // The last argument is the job's file, in the temporary directory, gone afterwards.
        const std::string file = argv.substr(prefix.size(), argv.size() - prefix.size() - 2);
        EXPECT_EQ(argv.substr(argv.size() - 2), "]\n");
        EXPECT_EQ(std::filesystem::path(file).parent_path(), std::filesystem::temp_directory_path());
        EXPECT_EQ(file.find('\n'), std::string::npos);
        EXPECT_EQ(file.substr(file.size() - 4), ".pdf");
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_EQ(test::FileBytes(Path("job.pdf")).compare(0, 8, "%PDF-1.4"), 0);
    }
    EXPECT_FALSE(std::filesystem::exists(Path("pwned")));

    // A named file wins over the printer: lp is not asked.
    std::filesystem::remove(Path("lp-argv"));
    vcl::TRasterPrinter printer;
    printer.SetPrinterName("office");
    printer.SetOutputFile(Path("doc.pdf"));
    PrintTwoPages(printer);
    EXPECT_FALSE(std::filesystem::exists(Path("lp-argv")));
    EXPECT_TRUE(std::filesystem::exists(Path("doc.pdf")));
}

TEST_F(VclPrinterJob, RefusedJobRaisesAndEndsTheDocument)
{
    PutProgram("lp", "echo 'lp: The printer or class does not exist.' >&2\nexit 1\n");
    const TPathRollback path(dir_.string() + ":/usr/bin:/bin");
    vcl::TRasterPrinter printer;
    printer.SetPrinterName("gone");
    try {
        PrintTwoPages(printer);
        ADD_FAILURE() << "no EPrinter";
    } catch (const EPrinter& e) {
        EXPECT_STREQ(e.what(), "The printer \"gone\" refused the job: lp: The printer or class does not exist.");
    }
    EXPECT_FALSE(printer.Printing());
    EXPECT_EQ(printer.Pages().size(), 2u);
}

TEST_F(VclPrinterJob, PrintersListedByLpstat)
{
    PutProgram("lpstat",
               "echo \"$@\" >> '" + Path("lpstat-argv") +
                   "'\n"
                   "case \"$1\" in\n"
                   "-e) printf 'office\\nFront_Desk\\n' ;;\n"
                   "-d) echo 'system default destination: Front_Desk' ;;\n"
                   "esac\n");
    {
        const TPathRollback path(dir_.string() + ":/usr/bin:/bin");
        EXPECT_EQ(vcl::TRasterPrinter::Printers(), (std::vector<std::string>{"office", "Front_Desk"}));
        EXPECT_EQ(vcl::TRasterPrinter::SystemDefaultPrinter(), "Front_Desk");
    }
    EXPECT_EQ(test::FileBytes(Path("lpstat-argv")), "-e\n-d\n");

    PutProgram("lpstat", "echo 'no system default destination'\n");
    {
        const TPathRollback path(dir_.string() + ":/usr/bin:/bin");
        EXPECT_EQ(vcl::TRasterPrinter::SystemDefaultPrinter(), "");
    }
    // No printing system at all: nothing to list.
    std::filesystem::create_directories(Path("empty"));
    const TPathRollback path(Path("empty"));
    EXPECT_TRUE(vcl::TRasterPrinter::Printers().empty());
    EXPECT_EQ(vcl::TRasterPrinter::SystemDefaultPrinter(), "");
}

TEST_F(VclPrinterJob, UnwritableFileRaisesAndEndsTheDocument)
{
    vcl::TRasterPrinter printer;
    const std::string file = Path("no-such-folder/doc.pdf");
    printer.SetOutputFile(file);
    try {
        PrintTwoPages(printer);
        ADD_FAILURE() << "no EPrinter";
    } catch (const EPrinter& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot write the print file \"" + file + "\". No such file or directory");
    }
    EXPECT_FALSE(printer.Printing());
    EXPECT_EQ(printer.Pages().size(), 2u);
}

TEST_F(VclPrinterJob, SettingsRefusedWhilePrinting)
{
    vcl::TRasterPrinter printer;
    printer.BeginDoc();
    EXPECT_THROW(printer.SetOutputFile(Path("x.pdf")), EPrinter);
    EXPECT_THROW(printer.SetPrinterName("office"), EPrinter);
    EXPECT_THROW(printer.SetPage(1000, 1000, 100), EPrinter);
    EXPECT_THROW(printer.BeginDoc(), EPrinter);
    printer.EndDoc();
    // Without a file or a printer name the pages stay in memory only.
    EXPECT_EQ(printer.Pages().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(Path("x.pdf")));
}

}  // namespace
