// The chart's exports: the picture composed afresh (without crosshairs) in bitmaps for the
// clipboard, a bitmap file or the host's bitmap, and, where the edition has them, as an
// enhanced metafile and on the printer, either as bitmaps or drawn at the printer's
// resolution under a scaled mapping.
#include "orvikon/charts/rchart.h"

#include <algorithm>
#include <memory>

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

using chartexport::DeviceLength;
using chartexport::TScaledMapping;
using chartexport::ValidScale;

// The black-and-white preparation of an export: white backgrounds, black scales and text,
// stored without the setters so that nothing repaints; the old colours come back the same
// way when Restore is called or the export ends, whichever comes first.
class TCustomRChart::TExportColors {
public:
    // The colours are read before the early return because the destructor writes them back in
    // either case.
    TExportColors(TCustomRChart& Chart, bool BlackWhite)
        : chart_(Chart), wind_(Chart.windColor_), scale_(Chart.scaleColor_), chartColor_(Chart.chartColor_),
          font_(Chart.Font()->Color())
    {
        if (!BlackWhite) return;
        chart_.windColor_ = clWhite;
        chart_.chartColor_ = clWhite;
        chart_.scaleColor_ = clBlack;
        SetFontColor(clBlack);
    }
    TExportColors(const TExportColors&) = delete;
    TExportColors& operator=(const TExportColors&) = delete;
    ~TExportColors() { Restore(); }

    // May run twice: the second call writes the same saved values again.
    void Restore()
    {
        chart_.windColor_ = wind_;
        chart_.scaleColor_ = scale_;
        chart_.chartColor_ = chartColor_;
        SetFontColor(font_);
    }

private:
    void SetFontColor(TColor Color)
    {
        TFont& f = *chart_.Font();
        if (f.Color() == Color) return;
        // The font's change handler is taken away for this one assignment, since it would
        // otherwise react to a colour meant only for the export.
        TValueRollback<TNotifyEvent> quiet(f.OnChange, nullptr);
        f.SetColor(Color);
    }

    TCustomRChart& chart_;
    TColor wind_;
    TColor scale_;
    TColor chartColor_;
    TColor font_;
};

namespace {

// The printer the edition prints on; raises EPrinter when there is none.
TPrinter& PrinterOf(const TWidgetSet& WidgetSet)
{
    TPrinter* p = WidgetSet.Printer();
    return p != nullptr ? *p : Printer();
}

// A print job of the caller's own: EndDoc ends it, an error before drops it.
class TOwnJob {
public:
    // If BeginDoc throws, the object was never constructed, so the destructor does not call Abort
    // on a job that did not start.
    explicit TOwnJob(TPrinter& P) : printer_(P) { printer_.BeginDoc(); }
    TOwnJob(const TOwnJob&) = delete;
    TOwnJob& operator=(const TOwnJob&) = delete;
    ~TOwnJob()
    {
        if (open_) printer_.Abort();
    }
    void End()
    {
        // Cleared before EndDoc, so that an EndDoc that throws is not followed by Abort.
        open_ = false;
        printer_.EndDoc();
    }

private:
    TPrinter& printer_;
    bool open_ = true;
};

}  // namespace

// Target may be chartBmp_ or a bitmap of the host. ConstructChartBmp sizes chartBmp_ only, so any
// other target must have the chart's size before the call.
void TCustomRChart::ComposeBitmap(TBitmap& Target, bool BlackWhite)
{
    // Sized from the chart as it is now, also when it was resized but never shown.
    SizeDataBitmap();
    // The items go to a bitmap of their own and dataBmp_ lends only its size. Moving a crosshair
    // copies dataBmp_ to the screen again, so export colours must not end up there.
    std::unique_ptr<TBitmap> work = WidgetSet().NewBitmap();
    work->SetSize(dataBmp_->Width(), dataBmp_->Height());
    ConstructChartBmp(Target.Canvas());
    TCanvas& data = work->Canvas();
    InitGraf(data, 0, 0);
    ConstructDataBmp(data, 0, 0, BlackWhite, list_->First());
    Target.Canvas().Draw(lRim_, tRim_, *work);
}

void TCustomRChart::CopyToClipboard(bool BlackWhite)
{
    Drawing([&] {
        // Declared inside the drawing so that the screen colours are back before it ends and a
        // repaint that waited for it can run.
        TExportColors colors(*this, BlackWhite);
        ComposeBitmap(*chartBmp_, BlackWhite);
        WidgetSet().Clipboard().Assign(*chartBmp_);
    });
}

void TCustomRChart::CopyToBMP(const std::string& FileName, bool BlackWhite)
{
    Drawing([&] {
        TExportColors colors(*this, BlackWhite);
        ComposeBitmap(*chartBmp_, BlackWhite);
        chartBmp_->SaveToFile(chartexport::ExportFileName(FileName, ".bmp"));
    });
}

void TCustomRChart::CopyToBitmap(TBitmap* Bitmap, bool BlackWhite)
{
    if (Bitmap == nullptr) return;
    Drawing([&] {
        TExportColors colors(*this, BlackWhite);
        // Gives the host's bitmap the size that ComposeBitmap expects; its former size does not
        // matter.
        Bitmap->SetSize(Width(), Height());
        ComposeBitmap(*Bitmap, BlackWhite);
    });
}

// The data area in device pixels, the unit SetClipRect takes, with X and Y as the chart's device
// origin. With Width 400, rRim_ 20 and shadowWidth_ 5 the right edge is chart pixel 400 - 20 - 5 -
// 1 = 374 before scaling. Sums are made in 64 bits and saturated, so a far origin cannot wrap
// round.
TRect TCustomRChart::PrintedDataArea(int32_t X, int32_t Y, int32_t Lpx, int32_t Lpy, double Scale) const
{
    const int32_t ppi = Screen().PixelsPerInch();
    const int64_t right = int64_t{Width()} - rRim_ - shadowWidth_ - 1;
    const int64_t bottom = int64_t{Height()} - bRim_ - shadowWidth_ - 1;
    auto at = [&](int32_t Origin, double Length, int32_t Lp) {
        return SaturateToInt32(int64_t{Origin} + DeviceLength(Length, ppi, Scale, Lp));
    };
    return TRect{at(X, lRim_, Lpx),
                 at(Y, tRim_, Lpy),
                 at(X, static_cast<double>(right), Lpx),
                 at(Y, static_cast<double>(bottom), Lpy)};
}

bool TCustomRChart::CopyToWMF(const std::string& FileName)
{
    std::unique_ptr<TMetafileCanvas> metafile = WidgetSet().NewMetafileCanvas(Width(), Height());
    // Without a metafile canvas nothing has been drawn or written yet.
    if (!metafile) return false;
    TMetafileCanvas& c = *metafile;
    Drawing([&] {
        // The mapping and the clip must use the same factor, or the clip would not match the drawn
        // data area.
        constexpr double kFactor = 0.9;
        const TScaledMapping mapping(c, Screen().PixelsPerInch(), kFactor);
        ConstructChartBmp(c);
        InitGraf(c, lRim_, tRim_);
        // The items stay inside the data area, as on paper.
        c.SetClipRect(PrintedDataArea(0, 0, mapping.Lpx(), mapping.Lpy(), kFactor));
        ConstructDataBmp(c, lRim_, tRim_, false, list_->First());
        c.ResetClipRect();
    });
    chartexport::WriteFileBytes(chartexport::ExportFileName(FileName, ".wmf"), c.EndRecording());
    return true;
}

// The bitmap's pixel size is used as a logical size, so the mapping the caller has set on the
// printer canvas does the enlarging. The far corner is added in 64 bits and clamped.
void TCustomRChart::StretchBitmapToPrinter(const TBitmap& Bitmap, int32_t X, int32_t Y)
{
    PrinterOf(WidgetSet())
        .Canvas()
        .StretchDraw(TRect{X, Y, ClampPixel(int64_t{X} + Bitmap.Width()), ClampPixel(int64_t{Y} + Bitmap.Height())},
                     Bitmap);
}

// Needed after PrintBitmaps, which leaves the printed picture in chartBmp_ and dataBmp_. Call it
// once the export colours are gone, or the screen would be composed in black and white.
void TCustomRChart::BringBackScreen()
{
    ConstructChartBmp(chartBmp_->Canvas());
    Canvas().Draw(0, 0, *chartBmp_);
    ShowGraf();
}

// Expects a scaled mapping on the printer canvas, with X and Y in its logical units. The face goes
// first because the data area is laid over it.
void TCustomRChart::PrintBitmaps(int32_t X, int32_t Y, bool BlackWhite)
{
    ConstructChartBmp(chartBmp_->Canvas());
    StretchBitmapToPrinter(*chartBmp_, X, Y);
    TCanvas& data = dataBmp_->Canvas();
    InitGraf(data, 0, 0);
    ConstructDataBmp(data, 0, 0, BlackWhite, list_->First());
    StretchBitmapToPrinter(*dataBmp_, ClampPixel(int64_t{X} + lRim_), ClampPixel(int64_t{Y} + tRim_));
}

void TCustomRChart::PrintDrawing(TCanvas& Printer, int32_t X, int32_t Y, int32_t Lpx, int32_t Lpy, double Scale)
{
    // The viewport origin moves all later drawing, so the chart is drawn from its own 0, 0. The
    // clip is in device pixels and does not follow the origin, which is why X and Y are passed to
    // PrintedDataArea again.
    Printer.SetViewportOrg(X, Y);
    ConstructChartBmp(Printer);
    InitGraf(Printer, lRim_, tRim_);
    Printer.SetClipRect(PrintedDataArea(X, Y, Lpx, Lpy, Scale));
    // In colour whatever the preparation: the items keep their own colours on paper.
    ConstructDataBmp(Printer, lRim_, tRim_, false, list_->First());
}

// Moves the position to the printed chart's lower right corner, in device pixels, so that the host
// can go on from either edge.
void TCustomRChart::AdvancePastChart(int32_t& X, int32_t& Y, double Scale, int32_t Lpx, int32_t Lpy) const
{
    const int32_t ppi = Screen().PixelsPerInch();
    X = SaturateToInt32(int64_t{X} + DeviceLength(Width(), ppi, Scale, Lpx));
    Y = SaturateToInt32(int64_t{Y} + DeviceLength(Height(), ppi, Scale, Lpy));
}

bool TCustomRChart::PrintIt(double Scale, bool BlackWhite)
{
    if (!ValidScale(Scale)) return false;
    TPrinter& printer = PrinterOf(WidgetSet());
    // Begun outside the drawing so that it stays open until End below; an exception before that
    // aborts it.
    TOwnJob job(printer);
    Drawing([&] {
        TExportColors colors(*this, BlackWhite);
        TCanvas& pc = printer.Canvas();
        const int32_t ppi = Screen().PixelsPerInch();
        const TScaledMapping mapping(pc, ppi, Scale);
        // Whole inches of the page, in control pixels.
        const int64_t pageW = int64_t{pc.GetDeviceCaps(PHYSICALWIDTH) / std::max(mapping.Lpx(), 1)} * ppi;
        // Centres the chart in logical units, hence the second division by Scale. A page 5100 dots
        // wide at 600 dpi counts as 8 inches, or 768 pixels at 96 ppi; a chart of 400 at scale 1.5
        // starts at (768 - 600) / 2 / 1.5 = 56. A chart wider than the page starts at 0.
        const int32_t x0 = std::max<int32_t>(0, SaturateToInt32(Round((pageW - Width() * Scale) / 2 / Scale)));
        // Half an inch from the top whatever the scale: at 96 ppi and scale 1.5 this is 32 logical
        // units.
        const int32_t y0 = SaturateToInt32(Round(ppi / 2.0L / Scale));
        PrintBitmaps(x0, y0, BlackWhite);
    });
    // Handlers run here with the colours already restored but the job still open.
    Application().ProcessMessages();
    job.End();
    BringBackScreen();
    return true;
}

// Prints into a job the host has begun and neither starts nor ends one. X and Y come in and go out
// in device pixels.
bool TCustomRChart::CopyToOpenPrinter(int32_t& X, int32_t& Y, double Scale, bool BlackWhite)
{
    if (!ValidScale(Scale)) return false;
    TCanvas& pc = PrinterOf(WidgetSet()).Canvas();
    // Kept outside the drawing because AdvancePastChart needs them after the mapping is gone.
    int32_t lpx = 0, lpy = 0;
    Drawing([&] {
        TExportColors colors(*this, BlackWhite);
        const int32_t ppi = Screen().PixelsPerInch();
        const TScaledMapping mapping(pc, ppi, Scale);
        // At least 1, since both are divisors in the conversion below.
        lpx = std::max(mapping.Lpx(), 1);
        lpy = std::max(mapping.Lpy(), 1);
        // From the host's device pixels to logical units: X = 600 at 600 dpi, 96 ppi and scale 2
        // becomes 600 / 2 * 96 / 600 = 48.
        PrintBitmaps(
            SaturateToInt32(Round(X / Scale * ppi / lpx)), SaturateToInt32(Round(Y / Scale * ppi / lpy)), BlackWhite);
    });
    AdvancePastChart(X, Y, Scale, lpx, lpy);
    Application().ProcessMessages();
    BringBackScreen();
    return true;
}

bool TCustomRChart::PrintItHiRes(double Scale, bool BlackWhite)
{
    if (!ValidScale(Scale)) return false;
    TPrinter& printer = PrinterOf(WidgetSet());
    Drawing([&] {
        TExportColors colors(*this, BlackWhite);
        TOwnJob job(printer);
        {
            TCanvas& pc = printer.Canvas();
            // The inner block ends the mapping's life before the job is ended.
            const TScaledMapping mapping(pc, Screen().PixelsPerInch(), Scale);
            const int64_t pw = pc.GetDeviceCaps(PHYSICALWIDTH);
            const int64_t printedW = DeviceLength(Width(), Screen().PixelsPerInch(), Scale, mapping.Lpx());
            // Centred in device pixels here, because PrintDrawing takes a device origin: a page of
            // 5100 and a printed width of 2500 give 1300. The top margin, half of Lpy, is again
            // half an inch.
            const int32_t x0 = SaturateToInt32(std::max<int64_t>(0, (pw - printedW) / 2));
            PrintDrawing(pc, x0, mapping.Lpy() / 2, mapping.Lpx(), mapping.Lpy(), Scale);
        }
        job.End();
    });
    return true;
}

bool TCustomRChart::CopyToOpenPrinterHiRes(int32_t& X, int32_t& Y, double Scale, bool BlackWhite)
{
    if (!ValidScale(Scale)) return false;
    TCanvas& pc = PrinterOf(WidgetSet()).Canvas();
    int32_t lpx = 0, lpy = 0;
    Drawing([&] {
        TExportColors colors(*this, BlackWhite);
        // The host's font, pen, brush and clip come back as they were, then its origin.
        const TCanvasStateGuard keep(pc);
        TScaledMapping mapping(pc, Screen().PixelsPerInch(), Scale);
        mapping.KeepOrigin();
        lpx = mapping.Lpx();
        lpy = mapping.Lpy();
        // X and Y go in unconverted, unlike in CopyToOpenPrinter, since they become the viewport
        // origin.
        PrintDrawing(pc, X, Y, lpx, lpy, Scale);
    });
    // Reached only when the drawing succeeded; after an exception the host's X and Y are
    // unchanged.
    AdvancePastChart(X, Y, Scale, lpx, lpy);
    return true;
}

}  // namespace orv
