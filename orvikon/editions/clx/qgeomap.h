// The map control of the CLX edition.
#pragma once

#include "orvikon/backends/clx/host.h"
#include "orvikon/framework/edition.h"
#include "orvikon/geomap/geomap.h"

namespace orv::clx {

// The map errors of the edition.
using EORVGeoMapError = orv::EORVGeoMapError;

class TGeoMap : public TEditionClass<TGeoMap, orv::TCustomGeoMap, WidgetSet, edClx> {
public:
    using TEditionClass::TEditionClass;
};

// Puts TGeoMap on the package's palette page.
void RegisterQgeomap();

}  // namespace orv::clx
