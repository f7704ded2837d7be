/*
 * Makes the 2D chart available at design time: the component goes on the palette, and its
 * TBakGndImg property gets the file-property editor.
 */
#include "orvikon/editions/vcl/rcproped.h"

#include "orvikon/editions/vcl/rchart.h"
#include "orvikon/framework/registry.h"

namespace orv::vcl {

void RegisterRcproped()
{
    RegisterComponents(PackagePalettePage, {&TRChart::StaticClassInfo()});
    RegisterPropertyEditor(
        TBakGndImg::StaticClassInfo(), &TRChart::StaticClassInfo(), "", PropertyEditorClass<TBakGndFileProperty>());
}

}  // namespace orv::vcl
