// Colour controls: the gradient fill's eight kinds and the colour selector's open list with
// an editable slot, in each edition, written as BMP and PNG.
#include <cstdio>
#include <memory>
#include <string>

#include "orvikon/editions/clx/qcolsel.h"
#include "orvikon/editions/clx/qforms.h"
#include "orvikon/editions/clx/qgradfl.h"
#include "orvikon/editions/vcl/colsel.h"
#include "orvikon/editions/vcl/forms.h"
#include "orvikon/editions/vcl/gradfl.h"
#include "orvikon/framework/application.h"

#include "gallery.h"

namespace {

// Builds two forms from the given edition's classes and saves a picture of each, one with the
// gradient fills and one with the selector. The edition text only goes into file names and the
// printed line, so it has to match the classes passed.
template <class Form, class GradFill, class ColSel>
void ShowEdition(const std::string& out, const char* edition)
{
    Form form(nullptr);
    form.SetBounds(0, 0, 4 * 70 + 10, 2 * 70 + 10);
    for (int kind = orv::gtHoriz; kind <= orv::gtDiagGrid; ++kind) {
        auto& g = orv::MakeOwned<GradFill>(form);
        g.SetParent(&form);
        // Four tiles to a row at a pitch of 70: kind 5 lands in column 1, row 1, at (80, 80). The
        // form's size follows from the same pitch.
        g.SetBounds(10 + (kind % 4) * 70, 10 + (kind / 4) * 70, 60, 60);
        g.SeTGradType(static_cast<orv::TGradType>(kind));
        g.SetNrColors(kind == orv::gtRadial ? 12 : 24);
    }
    form.Show();
    orv::Application().ProcessMessages();
    SavePicture(form, out + "/gradfill-" + edition);

    Form list(nullptr);
    list.SetBounds(0, 0, 170, 200);
    auto& sel = orv::MakeOwned<ColSel>(list);
    sel.SetParent(&list);
    sel.SetBounds(10, 10, 150, 21);
    sel.LoadExtendedPalette();
    sel.SetArrayAllowEdit(5, true);
    sel.SetSelColor(orv::clNavy);
    list.Show();
    // Opened after the form is shown and before the picture is taken, so the list appears in it;
    // closed again before the form goes away.
    sel.SetDroppedDown(true);
    SavePicture(list, out + "/colsel-" + edition);
    sel.SetDroppedDown(false);
    std::printf("colour controls (%s): %s selected\n", edition, sel.SelColorID().c_str());
}

}  // namespace

void ShowColourControls(const std::string& out)
{
    ShowEdition<orv::vcl::TForm, orv::vcl::TGradFill, orv::vcl::TColSel>(out, "vcl");
    ShowEdition<orv::clx::TForm, orv::clx::TGradFill, orv::clx::TColSel>(out, "clx");
}
