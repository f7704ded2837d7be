/*
 * RegisterCform, named differently from its file, registers the VCL formula label.
 */
#include "orvikon/editions/vcl/molform.h"

#include "orvikon/framework/registry.h"

namespace orv::vcl {

void RegisterCform()
{
    RegisterComponents(PackagePalettePage, {&TMolForm::StaticClassInfo()});
}

}  // namespace orv::vcl
