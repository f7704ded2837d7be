#include "package/package.h"

#include "foundation/math1.h"
#include "foundation/streams.h"
#include "foundation/stringl.h"
#include "numerics/math2.h"
#include "package/register.h"

namespace orv {

// Start-up order: Math1, Stringl, Streams, Math2. A unit with start-up work adds its call
// here, after the units it uses.
void PackageStartup()
{
    Math1Startup();
    StringlStartup();
    StreamsStartup();
    Math2Startup();
    // Last: the units' Register procedures fill the palette page "ORV".
    RegisterPackage();
}

void PackageShutdown()
{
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
