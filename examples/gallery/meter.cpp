// Meter: a panel meter on a form of each edition. The host sets the range, the thresholds
// and a handler, then feeds readings; each repaints the meter at once. The main needle shows
// the reading, the secondary one the peak; a reading past the high threshold fires
// OnOverFlow once for each needle that shows it.
#include "orvikon/editions/vcl/meter.h"

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "orvikon/backends/clx/host.h"
#include "orvikon/backends/vcl/host.h"
#include "orvikon/editions/clx/qforms.h"
#include "orvikon/editions/clx/qmeter.h"
#include "orvikon/editions/vcl/forms.h"
#include "orvikon/framework/application.h"

#include "gallery.h"

namespace {

// Sets up a pressure gauge on Form (which owns it) and feeds it three readings; returns how
// often it reported an overflow.
template <class Meter>
int FeedGauge(orv::TForm& Form)
{
    Form.SetBounds(0, 0, 317, 229);
    auto& meter = orv::MakeOwned<Meter>(Form);
    meter.SetParent(&Form);
    meter.SetBounds(10, 10, 297, 209);
    meter.SetMeterLayout(orv::mlCirc270);
    meter.SetMeterMaxValue(160);
    meter.SetMeterNrTicks(8);
    meter.SetMeterDecPlaces(0);
    meter.SetThresholdHigh(120);
    meter.SetThresholdLow(20);
    meter.SetScaleBkWidth(8);
    meter.SetScaleBkVisible(true);
    meter.SetCaption("kPa");
    // The secondary needle marks the highest reading so far.
    meter.NeedleLayoutSec()->SetVisible(true);
    meter.NeedleLayoutSec()->SetColorBody(orv::clRed);
    int overflows = 0;
    meter.OnOverFlow = [&overflows](orv::TObject*) { ++overflows; };
    for (double reading : {35.0, 98.0, 131.5}) {
        meter.SetValue(reading);
        meter.SetValueSec(reading);
    }
    meter.SetValue(112);
    return overflows;
}

}  // namespace

void ShowMeter(const std::string& out)
{
    orv::vcl::TForm vclForm(nullptr);
    const int vclOverflows = FeedGauge<orv::vcl::TMeter>(vclForm);
    orv::Application().ProcessMessages();
    SavePicture(*orv::vcl::ComposePicture(vclForm), out + "/meter-vcl");

    orv::clx::TForm clxForm(nullptr);
    clxForm.SetCaption("Orvikon meter");
    const int clxOverflows = FeedGauge<orv::clx::TMeter>(clxForm);
    clxForm.Show();
    orv::Application().ProcessMessages();
    SavePicture(orv::clx::WidgetOf(clxForm)->grab().toImage(), out + "/meter-clx");
    std::printf("meter: %d and %d overflows\n", vclOverflows, clxOverflows);
}
