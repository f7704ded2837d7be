#include "orvikon/package/register.h"

#include "orvikon/editions/clx/qmolform.h"
#include "orvikon/editions/vcl/molform.h"
#include "orvikon/foundation/dstruct.h"
#include "orvikon/framework/registry.h"
#include "orvikon/numerics/fourier.h"
#include "orvikon/numerics/kohonen.h"

namespace orv {

namespace {

// Each unit's Register, in unit order (the non-visual units Dstruct, Fourier and Kohonen,
// then the control units and the chart's design-time editor). A unit with components
// declares `void Register<Unit>()` in its header and adds its call here.
void RegisterUnits()
{
    RegisterDstruct();
    RegisterFourier();
    RegisterKohonen();
    // Cform: the formula label in both editions.
    RegisterComponents(PackagePalettePage, {&vcl::TMolForm::StaticClassInfo(), &clx::TMolForm::StaticClassInfo()});
}

bool registered = false;

}  // namespace

void RegisterPackage()
{
    if (registered) return;
    registered = true;
    RegisterUnits();
}

}  // namespace orv
