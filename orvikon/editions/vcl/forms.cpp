/*
 * Registers the VCL classes that a form reader may have to find: the framework controls, then the
 * two charts, the image editor form and the chemistry displays. This is separate from the
 * RegisterComponents calls, which fill the palette.
 */
#include "orvikon/editions/vcl/forms.h"

#include "orvikon/editions/vcl/chemgrph.h"
#include "orvikon/editions/vcl/molform.h"
#include "orvikon/editions/vcl/polchart.h"
#include "orvikon/editions/vcl/rchart.h"
#include "orvikon/editions/vcl/rcproped.h"
#include "orvikon/framework/registry.h"

namespace orv::vcl {

void EditionStartup()
{
    // Unqualified names resolve to orv::vcl here, so the edition's TForm, with its extra published
    // properties, is registered, not its base orv::TForm.
    for (const TClassInfo* c : {&TForm::StaticClassInfo(),
                                &TDrawGrid::StaticClassInfo(),
                                &TEdit::StaticClassInfo(),
                                &TMemo::StaticClassInfo(),
                                &TLabel::StaticClassInfo(),
                                &TCheckBox::StaticClassInfo(),
                                &TComboBox::StaticClassInfo(),
                                &TSpeedButton::StaticClassInfo(),
                                &TImage::StaticClassInfo(),
                                &TBevel::StaticClassInfo(),
                                &TRChart::StaticClassInfo(),
                                &TrcBakBMPEditor::StaticClassInfo(),
                                &TMolForm::StaticClassInfo(),
                                &TPolChart::StaticClassInfo(),
                                &TChemGraph::StaticClassInfo()})
        RegisterClass(*c);
}

}  // namespace orv::vcl
