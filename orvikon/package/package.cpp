#include "orvikon/package/package.h"

#include "orvikon/backends/clx/host.h"
#include "orvikon/backends/vcl/host.h"
#include "orvikon/editions/clx/qforms.h"
#include "orvikon/editions/vcl/forms.h"
#include "orvikon/foundation/math1.h"
#include "orvikon/foundation/streams.h"
#include "orvikon/foundation/stringl.h"
#include "orvikon/framework/application.h"
#include "orvikon/framework/forms.h"
#include "orvikon/framework/screen.h"
#include "orvikon/numerics/math2.h"
#include "orvikon/package/register.h"

namespace orv {

// Start-up order: Math1, Stringl, Streams, Math2. A unit with start-up work adds its call
// here, after the units it uses.
void PackageStartup()
{
    Math1Startup();
    StringlStartup();
    StreamsStartup();
    Math2Startup();
    vcl::HostStartup();
    clx::HostStartup();
    ScreenStartup();
    ApplicationStartup();
    FormsStartup();
    vcl::EditionStartup();
    clx::EditionStartup();
    // Last: the units' Register procedures fill the palette page "ORV".
    RegisterPackage();
}

void PackageShutdown()
{
    ApplicationShutdown();
    ScreenShutdown();
}

namespace {

// The library's load and unload entry points. Nothing else runs at load time: no unit
// relies on a static constructor of another unit.
[[gnu::constructor]] void LibraryLoaded()
{
    PackageStartup();
}

[[gnu::destructor]] void LibraryUnloaded()
{
    PackageShutdown();
}

}  // namespace

}  // namespace orv
