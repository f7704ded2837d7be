// The raster canvas of a VCL bitmap: GDI's pixel rules over the bitmap's 32-bit pixels,
// system colours by the fixed classic table, drawing through the canvas's mapping.
#pragma once

#include "orvikon/backends/raster/rastercanvas_p.h"
#include "orvikon/backends/vcl/graphics.h"

namespace orv::vcl {

class TCanvas : public raster::TRasterCanvas {
public:
    explicit TCanvas(TBitmap& owner) : raster::TRasterCanvas(/*mapsLogical=*/true), owner_(&owner) {}
    TPixelSurface Surface() const override;

protected:
    TPixelFormat SurfaceFormat() const override;
    TColor ToRGB(TColor color) const override { return raster::VclColorToRGB(color); }

private:
    TBitmap* owner_;
};

}  // namespace orv::vcl
