/*
 * Turns control-pixel sizes into device sizes at a chosen scale and writes finished pictures to
 * files. TScaledMapping keeps a reference to its canvas, so the canvas has to outlive it, and
 * scaled drawing has to happen before it is destroyed.
 */
#include <algorithm>
#include <cmath>

#include "orvikon/charts/chartexport_p.h"
#include "orvikon/rtl/filesearch.h"
#include "orvikon/rtl/stream.h"
#include "orvikon/rtl/system.h"

namespace orv::chartexport {

std::string ExportFileName(const std::string& FileName, std::string_view Ext)
{
    std::string name = ExtractFileName(FileName);
    // Only the name is cut, so dots in the folder stay: "v1.2/plot.old.bmp" with ".wmf" gives
    // "v1.2/plot.wmf".
    const size_t dot = name.find('.');
    if (dot != std::string::npos) name.resize(dot);
    return ExtractFilePath(FileName) + name + std::string(Ext);
}

void WriteFileBytes(const std::string& Name, const std::vector<uint8_t>& Bytes)
{
    TFileStream file(Name, fmCreate);
    file.WriteBuffer(Bytes.data(), static_cast<int64_t>(Bytes.size()));
    file.Flush();
}

bool ValidScale(double Factor)
{
    return std::isfinite(Factor) && Factor > 0;
}

int32_t DeviceLength(double Length, int32_t Ppi, double Factor, int32_t DevicePpi)
{
    // The cast keeps the division fractional: 48 pixels at 96 ppi, factor 1.5, on a 300 dpi device
    // give 225. Ppi must not be 0.
    return SaturateToInt32(Round(static_cast<long double>(Length) / Ppi * Factor * DevicePpi));
}

TScaledMapping::TScaledMapping(TCanvas& Canvas, int32_t Ppi, double Factor)
    : canvas_(Canvas), ppi_(Ppi), lpx_(Canvas.GetDeviceCaps(LOGPIXELSX)), lpy_(Canvas.GetDeviceCaps(LOGPIXELSY))
{
    // GDI's isotropic mode wants the window extents set before the viewport extents, hence this
    // order.
    canvas_.SetMapMode(MM_ISOTROPIC);
    canvas_.SetWindowExt(Ppi, Ppi);
    // A viewport of 0 would be refused: the smallest picture is a pixel.
    const auto extent = [Factor](int32_t Lp) {
        return std::max<int32_t>(1, SaturateToInt32(Round(static_cast<long double>(Lp) * Factor)));
    };
    canvas_.SetViewportExt(extent(lpx_), extent(lpy_));
}

TScaledMapping::~TScaledMapping()
{
    canvas_.SetWindowExt(ppi_, ppi_);
    canvas_.SetViewportExt(ppi_, ppi_);
    if (keepOrigin_) canvas_.SetViewportOrg(origin_.X, origin_.Y);
}

}  // namespace orv::chartexport
