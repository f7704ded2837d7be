/*
 * Registers the CLX 2D chart, then an editor tied to that chart class and to properties of type
 * TBakGndImg.
 */
#include "orvikon/editions/clx/qrcproped.h"

#include "orvikon/editions/clx/qrchart.h"
#include "orvikon/framework/registry.h"

namespace orv::clx {

void RegisterQrcproped()
{
    RegisterComponents(PackagePalettePage, {&TRChart::StaticClassInfo()});
    RegisterPropertyEditor(
        TBakGndImg::StaticClassInfo(), &TRChart::StaticClassInfo(), "", PropertyEditorClass<TBakGndFileProperty>());
}

}  // namespace orv::clx
