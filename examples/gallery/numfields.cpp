// Numeric fields: a label showing a reading with its name and unit, one showing it in
// hexadecimal, and an edit field for integers 0..500 into which the gallery types "4x2"
// through the application's queue: the letter is refused and put back, so 42 remains.
// The form of each edition is written as BMP and PNG.
#include <cstdio>
#include <string>

#include "orvikon/editions/clx/qforms.h"
#include "orvikon/editions/clx/qnumio.h"
#include "orvikon/editions/clx/qnumlab.h"
#include "orvikon/editions/vcl/forms.h"
#include "orvikon/editions/vcl/numio.h"
#include "orvikon/editions/vcl/numlab.h"
#include "orvikon/framework/application.h"

#include "gallery.h"

namespace {

template <class Form, class NumLab, class NumIO>
void ShowEdition(const std::string& out, const char* edition)
{
    Form form(nullptr);
    form.SetBounds(0, 0, 200, 110);
    // The form owns its controls.
    auto& reading = orv::MakeOwned<NumLab>(form);
    reading.SetParent(&form);
    reading.SetBounds(10, 10, 180, 28);
    reading.SetLeftText("U");
    reading.SetRightText("mV");
    reading.SetPrecision(3);
    reading.SetValue(-12.3456);  // each setter repaints at once: "-12.346"

    auto& hex = orv::MakeOwned<NumLab>(form);
    hex.SetParent(&form);
    hex.SetBounds(10, 42, 180, 28);
    hex.SetLeftText("hex");
    hex.SetDisplayType(orv::dtHex);
    hex.SetPrecision(4);
    hex.SetFrameStyle(orv::fsRaised);
    hex.SetValue(48879);  // "beef"

    auto& input = orv::MakeOwned<NumIO>(form);
    input.SetParent(&form);
    input.SetBounds(45, 78, 80, 21);
    input.SetInputFormat(orv::itInt);
    input.SetRangeHigh(500);  // made by code, the field starts with the range 0..0
    int changes = 0;
    input.OnChange = [&](orv::TObject*) { ++changes; };
    form.Show();
    input.SetFocus();
    orv::Application().PostText(form, "4x2");
    orv::Application().ProcessMessages();

    SavePicture(form, out + "/numfields-" + edition);
    std::printf("numeric fields (%s): typed \"4x2\" -> \"%s\" (value %g, %d changes)\n",
                edition,
                input.Text().c_str(),
                input.Value(),
                changes);
}

}  // namespace

void ShowNumFields(const std::string& out)
{
    ShowEdition<orv::vcl::TForm, orv::vcl::TNumLab, orv::vcl::TNumIO>(out, "vcl");
    ShowEdition<orv::clx::TForm, orv::clx::TNumLab, orv::clx::TNumIO>(out, "clx");
}
