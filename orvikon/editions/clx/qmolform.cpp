/*
 * RegisterQcform, named differently from its file, registers the CLX formula label.
 */
#include "orvikon/editions/clx/qmolform.h"

#include "orvikon/framework/registry.h"

namespace orv::clx {

void RegisterQcform()
{
    RegisterComponents(PackagePalettePage, {&TMolForm::StaticClassInfo()});
}

}  // namespace orv::clx
