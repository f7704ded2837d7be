/*
 * Registers the CLX classes that a form reader may have to find: the framework controls, then the
 * two charts, the image editor form and the chemistry displays. This is separate from the
 * RegisterComponents calls, which fill the palette.
 */
#include "orvikon/editions/clx/qforms.h"

#include "orvikon/editions/clx/qchemgrph.h"
#include "orvikon/editions/clx/qmolform.h"
#include "orvikon/editions/clx/qpolchart.h"
#include "orvikon/editions/clx/qrchart.h"
#include "orvikon/editions/clx/qrcproped.h"
#include "orvikon/framework/registry.h"

namespace orv::clx {

void EditionStartup()
{
    // Unqualified names resolve to orv::clx here, so the edition's TForm is registered, not the
    // orv::TForm it derives from.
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

}  // namespace orv::clx
