// Registration of the package's components: each unit's Register puts its classes on the
// palette page PackagePalettePage (framework/registry.h), so that a designer or host can list the page
// and create each class, and form files can name them.
#pragma once

namespace orv {

// Runs the Register procedure of every unit that has one, once per load: later calls do
// nothing. The package's start-up calls it after the units' start-up work.
void RegisterPackage();

}  // namespace orv
