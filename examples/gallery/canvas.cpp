// Canvas: a small picture drawn on a VCL bitmap, framed by the frame painter, saved as BMP and PNG.
#include <cstdio>
#include <string>

#include "orvikon/backends/vcl/graphics.h"
#include "orvikon/backends/vcl/host.h"
#include "orvikon/foundation/framepaint.h"
#include "orvikon/framework/colors.h"

#include "gallery.h"

// Paints a 160 x 100 bitmap from back to front: the background fill, an ellipse, a polyline, the
// text, and last the lowered frame, so that the frame lies over whatever reaches the edge. Pen,
// brush and font settings stay on the canvas until changed, so their order matters.
void ShowCanvas(const std::string& out)
{
    orv::vcl::TBitmap picture(160, 100);
    orv::TCanvas& canvas = picture.Canvas();
    canvas.Brush().SetColor(orv::clBtnFace);
    canvas.FillRect(orv::Rect(0, 0, 160, 100));
    canvas.Pen().SetColor(orv::clNavy);
    canvas.Brush().SetColor(orv::clYellow);
    canvas.Ellipse(10, 10, 70, 60);
    const orv::TPoint wave[] = {{80, 60}, {95, 20}, {110, 70}, {125, 30}, {140, 55}};
    canvas.Pen().SetWidth(2);
    canvas.Polyline(wave);
    // With a clear brush the text is drawn without a filled box behind it, which would otherwise
    // be yellow.
    canvas.Brush().SetStyle(orv::bsClear);
    canvas.Font().SetName("Arial");
    canvas.TextOut(12, 72, "Orvikon canvas");
    const orv::TBevelColors bevel = orv::BevelColors(orv::vcl::WidgetSet(), orv::csBWG);
    orv::ConstructFrame(canvas, 160, 100, orv::fsLowered, orv::clBlack, bevel.Shadow, bevel.Highlight);
    SavePicture(picture, out + "/canvas");
    std::printf("canvas: text \"Orvikon canvas\" %d x %d pixels\n",
                canvas.TextWidth("Orvikon canvas"),
                canvas.TextHeight("Orvikon canvas"));
}
