// The polar chart's exports: the picture as a bitmap (clipboard, file, the host's bitmap),
// as an enhanced metafile, and printed either as pictures stretched to the printing scale
// or as drawing on the printer's canvas.
#include "orvikon/charts/polchart.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "orvikon/charts/chartexport_p.h"
#include "orvikon/framework/application.h"
#include "orvikon/framework/clipboard.h"
#include "orvikon/framework/guards.h"
#include "orvikon/framework/metafile.h"
#include "orvikon/framework/printer.h"
#include "orvikon/framework/screen.h"
#include "orvikon/framework/widgetset.h"
#include "orvikon/rtl/system.h"

namespace orv {

namespace {

// FileName's directory and its name up to the first '.', with Ext.
int32_t RoundInt(long double V)
{
    return static_cast<int32_t>(Round(V));
}

// The mapping of a canvas, put back at scope exit.
class TMappingGuard {
public:
    explicit TMappingGuard(TCanvas& Canvas)
        : canvas_(Canvas), mode_(Canvas.MapMode()), window_(Canvas.WindowExt()), viewport_(Canvas.ViewportExt()),
          origin_(Canvas.ViewportOrg())
    {
    }
    TMappingGuard(const TMappingGuard&) = delete;
    TMappingGuard& operator=(const TMappingGuard&) = delete;
    ~TMappingGuard()
    {
        // The mode goes back first because GDI ignores extents set in a fixed mode such as
        // MM_TEXT, and in MM_ISOTROPIC the window extent has to precede the viewport extent. The
        // window origin is not saved, as no export here sets it.
        canvas_.SetMapMode(mode_);
        canvas_.SetWindowExt(window_.cx, window_.cy);
        canvas_.SetViewportExt(viewport_.cx, viewport_.cy);
        canvas_.SetViewportOrg(origin_.X, origin_.Y);
    }

private:
    TCanvas& canvas_;
    int32_t mode_;
    TSize window_;
    TSize viewport_;
    TPoint origin_;
};

// One screen pixel becomes Scale screen inches' worth of printer pixels.
void MapScreenToPaper(TCanvas& Canvas, int32_t Ppi, double Scale)
{
    // The window extent comes before the viewport extent, as MM_ISOTROPIC fits the viewport to the
    // window's ratio. With Ppi 96, a 600 dpi printer and Scale 0.5 the viewport extent is 300, so
    // 96 logical units cover 300 device pixels, half an inch.
    Canvas.SetMapMode(MM_ISOTROPIC);
    Canvas.SetWindowExt(Ppi, Ppi);
    Canvas.SetViewportExt(RoundInt(static_cast<long double>(Canvas.GetDeviceCaps(LOGPIXELSX)) * Scale),
                          RoundInt(static_cast<long double>(Canvas.GetDeviceCaps(LOGPIXELSY)) * Scale));
}

}  // namespace

// The colours an export switches to black and white, given back when it ends.
struct TCustomPolChart::TExportColors {
    TExportColors(TCustomPolChart& Chart, bool BlackWhite, bool Grid)
        : chart(Chart), wind(Chart.windColor_), area(Chart.chartColor_), scale(Chart.scaleColor_),
          grid(Chart.gridColor_), font(Chart.Font()->Color())
    {
        // The old colours are stored in either case, so after an export in colour the destructor
        // just writes equal values back.
        if (!BlackWhite) return;
        chart.windColor_ = clWhite;
        chart.chartColor_ = clWhite;
        chart.scaleColor_ = clBlack;
        chart.Font()->SetColor(clBlack);
        if (Grid) chart.gridColor_ = clBlack;
    }
    TExportColors(const TExportColors&) = delete;
    TExportColors& operator=(const TExportColors&) = delete;
    ~TExportColors()
    {
        chart.windColor_ = wind;
        chart.chartColor_ = area;
        chart.scaleColor_ = scale;
        chart.gridColor_ = grid;
        if (chart.Font()->Color() != font) chart.Font()->SetColor(font);
    }

    TCustomPolChart& chart;
    TColor wind, area, scale, grid, font;
};

void TCustomPolChart::RenderPicture(TBitmap& Target, bool BlackWhite)
{
    // The data go to a picture of their own, the chart's data picture keeps the screen's.
    std::unique_ptr<TBitmap> data = WidgetSet().NewBitmap();
    data->SetSize(dataBmp_->Width(), dataBmp_->Height());
    // A host's bitmap takes the size the chart picture gets, also before the first paint.
    if (&Target != chartBmp_.get()) Target.SetSize(PictureSide(Width()), PictureSide(Height()));
    // The chart has to be on Target before the data picture is laid over it, and InitGraf has to
    // prepare the data canvas before the items are drawn on it.
    ConstructChartBmp(Target.Canvas());
    InitGraf(data->Canvas(), 0, 0);
    ConstructDataBmp(data->Canvas(), 0, 0, BlackWhite, list_.First());
    Target.Canvas().Draw(0, 0, *data);
}

void TCustomPolChart::CopyToClipboard(bool BlackWhite)
{
    {
        // The block gives the colours back before the clipboard takes the picture, so only the
        // drawing runs under the export colours.
        TExportColors colors(*this, BlackWhite, true);
        RenderPicture(*chartBmp_, BlackWhite);
    }
    WidgetSet().Clipboard().Assign(*chartBmp_);
}

void TCustomPolChart::CopyToBMP(const std::string& FileName, bool BlackWhite)
{
    {
        TExportColors colors(*this, BlackWhite, true);
        RenderPicture(*chartBmp_, BlackWhite);
    }
    chartBmp_->SaveToFile(chartexport::ExportFileName(FileName, ".bmp"));
}

void TCustomPolChart::CopyToBitmap(TBitmap* Bitmap, bool BlackWhite)
{
    if (Bitmap == nullptr) return;
    TExportColors colors(*this, BlackWhite, true);
    RenderPicture(*Bitmap, BlackWhite);
}

bool TCustomPolChart::CopyToWMF(const std::string& FileName)
{
    std::unique_ptr<TMetafileCanvas> metafile = WidgetSet().NewMetafileCanvas(Width(), Height());
    // An empty pointer from the widget set ends the export before any file is written.
    if (!metafile) return false;
    TCanvas& c = *metafile;
    const int32_t ppi = Screen().PixelsPerInch();
    // This is the mapping of MapScreenToPaper at a Scale of 0.9. DrawOnPaper below has to get the
    // same 0.9, or its clip would not match the drawing. No guard is needed, as the canvas lives
    // only for this call.
    c.SetMapMode(MM_ISOTROPIC);
    c.SetWindowExt(ppi, ppi);
    c.SetViewportExt(RoundInt(c.GetDeviceCaps(LOGPIXELSX) * 0.9L), RoundInt(c.GetDeviceCaps(LOGPIXELSY) * 0.9L));
    // The data stay inside the chart area, as on paper: a player shows nothing beyond it.
    DrawOnPaper(c, 0, 0, 0.9, ppi);
    chartexport::WriteFileBytes(chartexport::ExportFileName(FileName, ".wmf"), metafile->EndRecording());
    return true;
}

void TCustomPolChart::StretchBitmapToPrinter(TCanvas& Canvas, const TBitmap& Bitmap, int32_t X, int32_t Y)
{
    // The rectangle has the bitmap's own size in logical units; the mapping set by the caller does
    // the enlarging. The sums are made in 64 bits and clamped, so a position near the int32_t
    // limit does not wrap round.
    Canvas.StretchDraw(Rect(X, Y, ClampPixel(int64_t{X} + Bitmap.Width()), ClampPixel(int64_t{Y} + Bitmap.Height())),
                       Bitmap);
}

namespace {

// Runs Body inside a print job of its own; an error drops the job.
template <class F>
void InPrintJob(TPrinter& Printer, F&& Body)
{
    // BeginDoc stands outside the try block: if it throws, Body has not run and Abort is not
    // called.
    Printer.BeginDoc();
    try {
        Body();
    } catch (...) {
        // Body may process messages, as PrintIt's does, so the job can be over by now; Abort is
        // called only while one is still printing.
        if (Printer.Printing()) Printer.Abort();
        throw;
    }
    Printer.EndDoc();
}

}  // namespace

bool TCustomPolChart::PrintIt(double Scale, bool BlackWhite)
{
    TPrinter* printer = WidgetSet().Has(wcPrinting) ? WidgetSet().Printer() : nullptr;
    if (printer == nullptr) return false;
    InPrintJob(*printer, [&] {
        {
            // Passing false leaves the grid its own colour. The scope ends before ProcessMessages,
            // so handlers run there meet the chart's usual colours and the canvas's old mapping
            // while the job is still open.
            TExportColors colors(*this, BlackWhite, false);
            TCanvas& c = printer->Canvas();
            TMappingGuard mapping(c);
            const int32_t ppi = Screen().PixelsPerInch();
            const int32_t lx = c.GetDeviceCaps(LOGPIXELSX);
            const int64_t pageW = int64_t{c.GetDeviceCaps(PHYSICALWIDTH)} / std::max(lx, 1) * ppi;
            MapScreenToPaper(c, ppi, Scale);
            // Centred in logical units, hence the last division by Scale. With pageW 768, Width()
            // 400 and Scale 0.5 the picture takes 200, the margin is 284 and x0 is 568. A picture
            // wider than the page starts at 0.
            const int32_t x0 = std::max(0, RoundInt((pageW - Width() * static_cast<long double>(Scale)) / 2 / Scale));
            // Half an inch from the top at any Scale: 96 ppi and Scale 0.5 give 96 logical units,
            // which the mapping halves again.
            const int32_t y0 = RoundInt(ppi / 2.0L / Scale);
            ConstructChartBmp(chartBmp_->Canvas());
            StretchBitmapToPrinter(c, *chartBmp_, x0, y0);
            InitGraf(dataBmp_->Canvas(), 0, 0);
            ConstructDataBmp(dataBmp_->Canvas(), 0, 0, BlackWhite, list_.First());
            StretchBitmapToPrinter(c, *dataBmp_, x0, y0);
        }
        Application().ProcessMessages();
    });
    // chartBmp_ was redrawn for paper, perhaps in black and white, so it is built again with the
    // restored colours.
    RebuildScreen();
    return true;
}

// X and Y are printer pixels: the picture's top left corner on entry, its bottom right one on
// return. The print job is the caller's, neither begun nor ended here, and a false return leaves
// both values alone.
bool TCustomPolChart::CopyToOpenPrinter(int32_t& X, int32_t& Y, double Scale, bool BlackWhite)
{
    TPrinter* printer = WidgetSet().Has(wcPrinting) ? WidgetSet().Printer() : nullptr;
    if (printer == nullptr) return false;
    const int32_t ppi = Screen().PixelsPerInch();
    int32_t lx = 1, ly = 1;
    {
        TExportColors colors(*this, BlackWhite, true);
        TCanvas& c = printer->Canvas();
        TMappingGuard mapping(c);
        lx = c.GetDeviceCaps(LOGPIXELSX);
        ly = c.GetDeviceCaps(LOGPIXELSY);
        MapScreenToPaper(c, ppi, Scale);
        // Printer pixels become logical units, undoing the mapping. X 600 at 600 dpi, with ppi 96
        // and Scale 0.5, gives 192, which is drawn at device pixel 600 again.
        const int32_t x1 = RoundInt(X / static_cast<long double>(Scale) * ppi / lx);
        const int32_t y1 = RoundInt(Y / static_cast<long double>(Scale) * ppi / ly);
        ConstructChartBmp(chartBmp_->Canvas());
        StretchBitmapToPrinter(c, *chartBmp_, x1, y1);
        InitGraf(dataBmp_->Canvas(), 0, 0);
        ConstructDataBmp(dataBmp_->Canvas(), 0, 0, BlackWhite, list_.First());
        StretchBitmapToPrinter(c, *dataBmp_, x1, y1);
    }
    // With Width() 400, ppi 96, Scale 0.5 and 600 dpi, X grows by 1250.
    X = ClampPixel(int64_t{X} + RoundInt(static_cast<long double>(Width()) / ppi * Scale * lx));
    Y = ClampPixel(int64_t{Y} + RoundInt(static_cast<long double>(Height()) / ppi * Scale * ly));
    Application().ProcessMessages();
    RebuildScreen();
    return true;
}

bool TCustomPolChart::PrintItHiRes(double Scale, bool BlackWhite)
{
    TPrinter* printer = WidgetSet().Has(wcPrinting) ? WidgetSet().Printer() : nullptr;
    if (printer == nullptr) return false;
    // Declared outside the job, so the colours come back after EndDoc or Abort, while the guards
    // inside the body restore the canvas before either.
    TExportColors colors(*this, BlackWhite, true);
    InPrintJob(*printer, [&] {
        TCanvas& c = printer->Canvas();
        TMappingGuard mapping(c);
        TCanvasStateGuard state(c);
        const int32_t ppi = Screen().PixelsPerInch();
        const int32_t lx = c.GetDeviceCaps(LOGPIXELSX), ly = c.GetDeviceCaps(LOGPIXELSY);
        MapScreenToPaper(c, ppi, Scale);
        // Unlike in PrintIt, the margin is in device pixels: a page 4960 wide and a picture 1250
        // wide give 1855.
        const int32_t x0 = std::max(
            0, (c.GetDeviceCaps(PHYSICALWIDTH) - RoundInt(static_cast<long double>(Width()) / ppi * Scale * lx)) / 2);
        const int32_t y0 = ly / 2;
        // The viewport origin carries the offset, so DrawOnPaper draws at logical 0, 0.
        c.SetViewportOrg(x0, y0);
        DrawOnPaper(c, x0, y0, Scale, ppi);
    });
    return true;
}

bool TCustomPolChart::CopyToOpenPrinterHiRes(int32_t& X, int32_t& Y, double Scale, bool BlackWhite)
{
    TPrinter* printer = WidgetSet().Has(wcPrinting) ? WidgetSet().Printer() : nullptr;
    if (printer == nullptr) return false;
    const int32_t ppi = Screen().PixelsPerInch();
    int32_t lx = 1, ly = 1;
    {
        TExportColors colors(*this, BlackWhite, false);
        TCanvas& c = printer->Canvas();
        // The host's clip, font and mapping are its own again afterwards.
        TMappingGuard mapping(c);
        // Declared after the mapping guard and so destroyed before it: the canvas state returns
        // first, then the mapping.
        TCanvasStateGuard state(c);
        lx = c.GetDeviceCaps(LOGPIXELSX);
        ly = c.GetDeviceCaps(LOGPIXELSY);
        MapScreenToPaper(c, ppi, Scale);
        c.SetViewportOrg(X, Y);
        DrawOnPaper(c, X, Y, Scale, ppi);
    }
    X = ClampPixel(int64_t{X} + RoundInt(static_cast<long double>(Width()) / ppi * Scale * lx));
    Y = ClampPixel(int64_t{Y} + RoundInt(static_cast<long double>(Height()) / ppi * Scale * ly));
    return true;
}

// The caller must have set the mapping for Scale and Ppi, and X and Y must equal the viewport
// origin in device pixels. They serve only the clip. The clip is still set on return, so a caller
// with a shared canvas needs a state guard.
void TCustomPolChart::DrawOnPaper(TCanvas& Canvas, int32_t X, int32_t Y, double Scale, int32_t Ppi)
{
    ConstructChartBmp(Canvas);
    InitGraf(Canvas, 0, 0);
    // The data are clipped to the chart area, in device pixels.
    const long double lx = Canvas.GetDeviceCaps(LOGPIXELSX), ly = Canvas.GetDeviceCaps(LOGPIXELSY);
    // For 600 dpi, Scale 0.5, Ppi 96, Width() 400 and shadowWidth_ 15, the right edge is X + 600 *
    // 0.5 * 384 / 96, or X + 1200.
    const TRect area = Rect(X,
                            Y,
                            ClampPixel(int64_t{X} + RoundInt(lx * Scale * (Width() - shadowWidth_ - 1) / Ppi)),
                            ClampPixel(int64_t{Y} + RoundInt(ly * Scale * (Height() - shadowWidth_ - 1) / Ppi)));
    // Set only after the chart is drawn, so that its shadow and frame are not cut off with the
    // data.
    Canvas.SetClipRect(area);
    ConstructDataBmp(Canvas, 0, 0, false, list_.First());
}

void TCustomPolChart::RebuildScreen()
{
    ConstructChartBmp(chartBmp_->Canvas());
    Canvas().Draw(0, 0, *chartBmp_);
    ShowGraf();
}

}  // namespace orv
