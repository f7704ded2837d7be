// The VCL printer: its pages' device capabilities and drawing state.
#include "orvikon/backends/vcl/printer.h"

#include <gtest/gtest.h>

#include "orvikon/framework/colors.h"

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

}  // namespace
