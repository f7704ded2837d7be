// Surface plot: a colour-coded surface on a form of each edition. The host fills the plot's
// own grid with painting suppressed, sets the value range of the z axis and the colour
// scale, turns the view, and copies the picture to a bitmap file.
#include "orvikon/editions/vcl/plot3d.h"

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <cmath>
#include <cstdio>
#include <string>

#include "orvikon/backends/clx/host.h"
#include "orvikon/backends/vcl/host.h"
#include "orvikon/editions/clx/qforms.h"
#include "orvikon/editions/clx/qplot3d.h"
#include "orvikon/editions/vcl/forms.h"
#include "orvikon/framework/application.h"
#include "orvikon/numerics/matrix.h"

#include "gallery.h"

namespace {

// A 30 x 20 ripple on Form (which owns the plot), seen from the reset view.
template <class Plot>
Plot& ShowRipple(orv::TForm& Form)
{
    Form.SetBounds(0, 0, 440, 340);
    auto& plot = orv::MakeOwned<Plot>(Form);
    plot.SetParent(&Form);
    plot.SetBounds(10, 10, 420, 320);
    plot.SetSuppressPaint(true);  // no rescan and no repaint per value
    if (!plot.GridMat()->Resize(30, 20)) return plot;
    for (int32_t c = 1; c <= 30; ++c)
        for (int32_t r = 1; r <= 20; ++r) {
            const double d = std::hypot(c - 15.5, r - 10.5);
            plot.GridMat()->SetVal(c, r, std::cos(d * 0.6) / (1 + 0.15 * d));
        }
    plot.SetSuppressPaint(false);  // rescans the grid, then repaints
    plot.SetRange(0, 30, 0, 20, -1, 1);
    plot.SetColorScaleLow(-0.6);
    plot.SetColorScaleHigh(1);
    plot.SetColorCodingMode(orv::ccmThreeColors);
    plot.Reset();
    plot.SetMagnification(0.6);
    return plot;
}

}  // namespace

void ShowPlot3D(const std::string& out)
{
    orv::vcl::TForm vclForm(nullptr);
    ShowRipple<orv::vcl::TPlot3D>(vclForm).CopyToBMP(out + "/plot3d-vcl.bmp");
    SavePicture(out + "/plot3d-vcl");
    orv::Application().ProcessMessages();

    orv::clx::TForm clxForm(nullptr);
    clxForm.SetCaption("Orvikon surface plot");
    ShowRipple<orv::clx::TPlot3D>(clxForm);
    clxForm.Show();
    orv::Application().ProcessMessages();
    SavePicture(orv::clx::WidgetOf(clxForm)->grab().toImage(), out + "/plot3d-clx");
}
