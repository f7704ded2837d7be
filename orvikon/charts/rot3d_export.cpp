// The 3D point display's picture on the clipboard, in bitmap and metafile files and on the
// printer: each drawn afresh on its target by the routines the screen uses.
#include "orvikon/charts/rot3d.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "orvikon/charts/chartexport_p.h"
#include "orvikon/framework/clipboard.h"
#include "orvikon/framework/guards.h"
#include "orvikon/framework/metafile.h"
#include "orvikon/framework/printer.h"
#include "orvikon/framework/screen.h"
#include "orvikon/rtl/system.h"

namespace orv {

void TCustomRot3D::RenderClipped(TCanvas& Canvas, bool BlackWhite)
{
    // Items far off would cover a vector target beyond the picture: keep them inside.
    TCanvasStateGuard keep(Canvas);
    const TPoint corner = Canvas.LPtoDP({Width(), Height()});
    Canvas.SetClipRect(Rect(0, 0, corner.X, corner.Y));
    Render(Canvas, BlackWhite);
}

void TCustomRot3D::CopyToClipboard()
{
    Render(picture_->Canvas(), false);
    WidgetSet().Clipboard().Assign(*picture_);
}

void TCustomRot3D::CopyToBMP(const std::string& FileName)
{
    Render(picture_->Canvas(), false);
    picture_->SaveToFile(chartexport::ExportFileName(FileName, ".bmp"));
}

bool TCustomRot3D::CopyToWMF(const std::string& FileName)
{
    std::unique_ptr<TMetafileCanvas> metafile = WidgetSet().NewMetafileCanvas(Width(), Height());
    if (!metafile) return false;
    RenderClipped(*metafile, false);
    chartexport::WriteFileBytes(chartexport::ExportFileName(FileName, ".wmf"), metafile->EndRecording());
    return true;
}

bool TCustomRot3D::CopyToClipboardWMF()
{
    std::unique_ptr<TMetafileCanvas> metafile = WidgetSet().NewMetafileCanvas(Width(), Height());
    if (!metafile) return false;
    RenderClipped(*metafile, false);
    WidgetSet().Clipboard().SetMetafile(metafile->EndRecording());
    return true;
}

bool TCustomRot3D::Printit(double Scale, bool BlackWhite)
{
    if (!WidgetSet().Has(wcPrinting)) return false;
    // A zero, negative or endless scale would give no page mapping at all.
    if (!(Scale > 0) || !std::isfinite(Scale)) return false;
    TPrinter& printer = Printer();
    const int64_t vx = Round(printer.GetDeviceCaps(LOGPIXELSX) * static_cast<long double>(Scale));
    const int64_t vy = Round(printer.GetDeviceCaps(LOGPIXELSY) * static_cast<long double>(Scale));
    if (vx < 1 || vy < 1 || vx > INT32_MAX || vy > INT32_MAX) return false;
    const int32_t ppi = Screen().PixelsPerInch();
    printer.BeginDoc();
    try {
        TCanvas& canvas = printer.Canvas();
        canvas.SetMapMode(MM_ISOTROPIC);
        canvas.SetWindowExt(ppi, ppi);
        canvas.SetViewportExt(static_cast<int32_t>(vx), static_cast<int32_t>(vy));
        RenderClipped(canvas, BlackWhite);
    } catch (...) {
        printer.Abort();
        throw;
    }
    printer.EndDoc();
    return true;
}

}  // namespace orv
