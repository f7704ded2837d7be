// Controls: a form with the sample control in each edition, clicked through the
// application's queue as a user would. The VCL form is composed in memory; the CLX form
// is a Qt window (offscreen when there is no display), grabbed after it painted.
#include <QApplication>
#include <QImage>
#include <QWidget>
#include <cstdio>
#include <string>

#include "orvikon/backends/clx/host.h"
#include "orvikon/backends/vcl/host.h"
#include "orvikon/editions/clx/qforms.h"
#include "orvikon/editions/vcl/forms.h"
#include "orvikon/foundation/framepaint.h"
#include "orvikon/framework/application.h"
#include "orvikon/framework/colors.h"
#include "orvikon/framework/forms.h"

#include "gallery.h"

namespace {

// A small control of the host's own: a lowered frame with a caption and a click counter.
class TFramedSample : public orv::TGraphicControl {
public:
    using orv::TGraphicControl::TGraphicControl;
    int Clicks = 0;

protected:
    void Click() override
    {
        orv::TGraphicControl::Click();
        ++Clicks;
        Invalidate();
    }
    void Paint() override
    {
        orv::TCanvas& c = Canvas();
        c.Brush().SetColor(orv::clWhite);
        c.FillRect(ClientRect());
        c.Brush().SetStyle(orv::bsClear);
        c.Font().SetName("Arial");
        c.TextOut(8, 8, "clicks: " + std::to_string(Clicks));
        const orv::TBevelColors bevel = orv::BevelColors(orv::vcl::WidgetSet(), orv::csBWG);
        orv::ConstructFrame(c, Width(), Height(), orv::fsLowered, orv::clBlack, bevel.Shadow, bevel.Highlight);
    }
};

}  // namespace

void ShowControls(const std::string& out)
{
    orv::vcl::TForm vclForm(nullptr);
    vclForm.SetBounds(0, 0, 160, 80);
    auto& vclSample = orv::MakeOwned<TFramedSample>(vclForm);
    vclSample.SetParent(&vclForm);
    vclSample.SetBounds(10, 10, 140, 60);
    orv::Application().PostClick(vclForm, 50, 30);
    orv::Application().ProcessMessages();
    SavePicture(*orv::vcl::ComposePicture(vclForm), out + "/form-vcl");
    {
        orv::clx::TForm clxForm(nullptr);
        clxForm.SetCaption("Orvikon controls");
        clxForm.SetBounds(0, 0, 160, 80);
        auto& clxSample = orv::MakeOwned<TFramedSample>(clxForm);
        clxSample.SetParent(&clxForm);
        clxSample.SetBounds(10, 10, 140, 60);
        clxForm.Show();
        orv::Application().PostClick(clxForm, 50, 30);
        orv::Application().ProcessMessages();
        SavePicture(orv::clx::WidgetOf(clxForm)->grab().toImage(), out + "/form-clx");
        std::printf("controls: %d and %d clicks, Qt platform %s\n",
                    vclSample.Clicks,
                    clxSample.Clicks,
                    QGuiApplication::platformName().toStdString().c_str());
    }
}
