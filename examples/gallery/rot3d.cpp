// 3D point display: a helix of marks inside the cube on a form of each edition. The host
// records marks and a poly-line in world coordinates, calls MakeVisible once, turns the view
// and copies the picture to a bitmap file.
#include "orvikon/editions/vcl/rot3d.h"

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <cmath>
#include <cstdio>
#include <string>

#include "orvikon/backends/clx/host.h"
#include "orvikon/backends/vcl/host.h"
#include "orvikon/editions/clx/qforms.h"
#include "orvikon/editions/clx/qrot3d.h"
#include "orvikon/editions/vcl/forms.h"
#include "orvikon/framework/application.h"

#include "gallery.h"

namespace {

// A helix of 60 marks joined by a line, on Form (which owns the display).
template <class View>
View& ShowHelix(orv::TForm& Form)
{
    Form.SetBounds(0, 0, 470, 320);
    auto& view = orv::MakeOwned<View>(Form);
    view.SetParent(&Form);
    view.SetBounds(10, 10, 450, 300);
    view.SetAxNameZ("t");
    for (int i = 0; i < 60; ++i) {
        const double t = i * 0.2;
        view.SetDataColor(i % 2 ? orv::clRed : orv::clBlue);
        view.MarkAt(std::cos(t), std::sin(t), t, 24);  // adders only record
    }
    view.SetDataColor(orv::clGray);
    view.Moveto(1, 0, 0);
    for (int i = 1; i < 60; ++i)
        view.Drawto(std::cos(i * 0.2), std::sin(i * 0.2), i * 0.2);
    view.MakeVisible();  // origin, scales and colours once; then repaints
    view.SetViewAngles(70, 30, 100);
    return view;
}

}  // namespace

void ShowRot3D(const std::string& out)
{
    orv::vcl::TForm vclForm(nullptr);
    ShowHelix<orv::vcl::TRot3D>(vclForm).CopyToBMP(out + "/rot3d-vcl.bmp");
    SavePicture(out + "/rot3d-vcl");
    orv::Application().ProcessMessages();

    orv::clx::TForm clxForm(nullptr);
    clxForm.SetCaption("Orvikon 3D point display");
    ShowHelix<orv::clx::TRot3D>(clxForm);
    clxForm.Show();
    orv::Application().ProcessMessages();
    SavePicture(orv::clx::WidgetOf(clxForm)->grab().toImage(), out + "/rot3d-clx");
}
