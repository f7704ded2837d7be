// Cform: the formula label in each edition, and a search for the formulas of C, H, N and O
// that weigh 180.0634 within 0.005 (glucose among them), each hit shown by the label.
#include "orvikon/editions/vcl/molform.h"

#include <QImage>
#include <QWidget>
#include <cstdio>
#include <string>

#include "orvikon/backends/clx/host.h"
#include "orvikon/backends/vcl/host.h"
#include "orvikon/editions/clx/qforms.h"
#include "orvikon/editions/clx/qmolform.h"
#include "orvikon/editions/vcl/forms.h"
#include "orvikon/framework/application.h"

#include "gallery.h"

void ShowMolForm(const std::string& out)
{
    orv::vcl::TForm vclForm(nullptr);
    vclForm.SetBounds(0, 0, 180, 40);
    auto& label = orv::MakeOwned<orv::vcl::TMolForm>(vclForm);
    label.SetParent(&vclForm);
    label.SetBounds(10, 4, 160, 28);
    label.Font()->SetName("Liberation Sans");
    label.Font()->SetSize(14);

    // C 0..20, H 0..40, N 0..4, O 0..8; the low bounds are all 0.
    orv::TFormulaRec low, high;
    high.ReadFromString("C20 H40 N4 O8");
    (void)label.InitFindFormula(180.0634, 0.005, low, high);
    std::printf("molform: formulas of mass 180.0634 +- 0.005:");
    while (label.FindFormulaExactMass(true))
        std::printf(" %s", label.AsString(0).c_str());
    std::printf("\n");

    label.SetMolFormula("C6H12 O6");
    orv::Application().ProcessMessages();
    SavePicture(*orv::vcl::ComposePicture(vclForm), out + "/molform-vcl");

    orv::clx::TForm clxForm(nullptr);
    clxForm.SetBounds(0, 0, 180, 40);
    auto& clxLabel = orv::MakeOwned<orv::clx::TMolForm>(clxForm);
    clxLabel.SetParent(&clxForm);
    clxLabel.SetBounds(10, 4, 160, 28);
    clxLabel.Font()->SetName("Liberation Sans");
    clxLabel.Font()->SetSize(14);
    clxLabel.Assign(label);  // the formula, its look and the search, not the font
    clxLabel.SetIsotopeVis(orv::ivAlways);
    clxForm.Show();
    orv::Application().ProcessMessages();
    SavePicture(orv::clx::WidgetOf(clxForm)->grab().toImage(), out + "/molform-clx");
    std::printf("molform: %s, %.5f g/mol\n", label.FormulaText().c_str(), label.ChemMolWgt());
}
