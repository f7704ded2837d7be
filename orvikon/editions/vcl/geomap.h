// The map control of the VCL edition.
#pragma once

#include "orvikon/backends/vcl/host.h"
#include "orvikon/framework/edition.h"
#include "orvikon/geomap/geomap.h"

namespace orv::vcl {

// What only the VCL map publishes.
struct TGeoMapVclProperties {
    template <class C>
    static void Publish(TClassBuilder<C>& B)
    {
        B.Event("OnCanResize", InheritedEvent<C>(&TControl::OnCanResize))
            .Event("OnResize", InheritedEvent<C>(&TControl::OnResize));
    }
};

// The map errors of the edition.
using EORVGeoMapError = orv::EORVGeoMapError;

class TGeoMap : public TEditionClass<TGeoMap, orv::TCustomGeoMap, WidgetSet, edVcl, TGeoMapVclProperties> {
public:
    using TEditionClass::TEditionClass;

protected:
    // The off-screen picture keeps 15 bits per pixel.
    TPixelFormat PictureFormat() const override { return pf15bit; }
};

// Puts TGeoMap on the package's palette page.
void RegisterGeomap();

}  // namespace orv::vcl
