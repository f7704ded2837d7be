// Load and unload of the library: every unit's start-up work runs once, in a fixed order
// in which each unit follows the units it uses; shut-down runs in reverse.
#pragma once

namespace orv {

// Runs each unit's start-up work; called once when the library is loaded.
void PackageStartup();
// Runs each unit's shut-down work in reverse order; called when the library is unloaded.
void PackageShutdown();

}  // namespace orv
