/*
 * Runs the component registration of the package through one entry point, guarded by a flag so
 * that it takes effect only once. RegisterPackage sets the flag and hands over to RegisterUnits,
 * which calls the units' Register procedures one after another. Package start-up comes here last,
 * so a Register can rely on the start-up work that PackageStartup has already run.
 */
#include "orvikon/package/register.h"

#include "orvikon/editions/clx/qchemgrph.h"
#include "orvikon/editions/clx/qcolsel.h"
#include "orvikon/editions/clx/qgeomap.h"
#include "orvikon/editions/clx/qgradfl.h"
#include "orvikon/editions/clx/qmeter.h"
#include "orvikon/editions/clx/qmolform.h"
#include "orvikon/editions/clx/qnumio.h"
#include "orvikon/editions/clx/qnumlab.h"
#include "orvikon/editions/clx/qplot3d.h"
#include "orvikon/editions/clx/qpolchart.h"
#include "orvikon/editions/clx/qrcproped.h"
#include "orvikon/editions/clx/qreplist.h"
#include "orvikon/editions/clx/qrot3d.h"
#include "orvikon/editions/clx/qvazore.h"
#include "orvikon/editions/vcl/chemgrph.h"
#include "orvikon/editions/vcl/colsel.h"
#include "orvikon/editions/vcl/geomap.h"
#include "orvikon/editions/vcl/gradfl.h"
#include "orvikon/editions/vcl/meter.h"
#include "orvikon/editions/vcl/molform.h"
#include "orvikon/editions/vcl/numio.h"
#include "orvikon/editions/vcl/numlab.h"
#include "orvikon/editions/vcl/plot3d.h"
#include "orvikon/editions/vcl/polchart.h"
#include "orvikon/editions/vcl/rcproped.h"
#include "orvikon/editions/vcl/replist.h"
#include "orvikon/editions/vcl/rot3d.h"
#include "orvikon/editions/vcl/vazore.h"
#include "orvikon/foundation/dstruct.h"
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
    // From here on the calls come in pairs, the vcl unit before its clx counterpart. Neither call
    // stands in for the other, so a control present in both editions needs both lines.
    vcl::RegisterPlot3d();
    clx::RegisterQplot3d();
    vcl::RegisterRot3d();
    clx::RegisterQrot3d();
    vcl::RegisterGeomap();
    clx::RegisterQgeomap();
    vcl::RegisterVazore();
    clx::RegisterQvazore();
    vcl::RegisterReplist();
    clx::RegisterQreplist();
    vcl::RegisterMeter();
    clx::RegisterQmeter();
    vcl::RegisterNumlab();
    clx::RegisterQnumlab();
    vcl::RegisterNumio();
    clx::RegisterQnumio();
    vcl::RegisterColsel();
    clx::RegisterQcolsel();
    vcl::RegisterGradfl();
    clx::RegisterQgradfl();
    vcl::RegisterPolchart();
    clx::RegisterQpolchart();
    vcl::RegisterCform();
    clx::RegisterQcform();
    vcl::RegisterChemgrph();
    clx::RegisterQchemgrph();
    vcl::RegisterRcproped();
    clx::RegisterQrcproped();
}

// Initialised with a constant, so it is already false before any load-time code runs; a flag set
// by a dynamic initialiser could be reset after LibraryLoaded had registered the units.
bool registered = false;

}  // namespace

void RegisterPackage()
{
    if (registered) return;
    // Set before the units run, so a nested call returns at once instead of registering twice. It
    // also stays set if a Register throws, and a later call then does not retry.
    registered = true;
    RegisterUnits();
}

}  // namespace orv
