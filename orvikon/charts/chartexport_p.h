// What the charts' exports share: the name of an export file, writing a metafile's bytes,
// and the scaled mapping of the vector exports and the printouts, under which a control
// pixel (1/Ppi inch) gets Factor times its physical size on the screen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "orvikon/framework/canvas.h"

namespace orv::chartexport {

// FileName's folder, its name up to the first '.', then Ext.
std::string ExportFileName(const std::string& FileName, std::string_view Ext);
// Writes Bytes as the file Name; raises EFCreateError when it cannot be created.
void WriteFileBytes(const std::string& Name, const std::vector<uint8_t>& Bytes);

// Whether a factor can scale a picture: finite and above 0.
bool ValidScale(double Factor);
// Round(Length / Ppi x Factor x DevicePpi): a length in control pixels on the device.
int32_t DeviceLength(double Length, int32_t Ppi, double Factor, int32_t DevicePpi);

// Sets MM_ISOTROPIC, window extents (Ppi, Ppi) and viewport extents (Round(LPX x Factor),
// Round(LPY x Factor)) of the canvas's device for its lifetime; at its end the extents are
// (Ppi, Ppi) again, so that a logical unit is a device pixel, and the mapping mode stays.
// KeepOrigin also brings the viewport origin back.
class TScaledMapping {
public:
    TScaledMapping(TCanvas& Canvas, int32_t Ppi, double Factor);
    TScaledMapping(const TScaledMapping&) = delete;
    TScaledMapping& operator=(const TScaledMapping&) = delete;
    ~TScaledMapping();

    void KeepOrigin()
    {
        keepOrigin_ = true;
        origin_ = canvas_.ViewportOrg();
    }
    int32_t Lpx() const { return lpx_; }
    int32_t Lpy() const { return lpy_; }

private:
    TCanvas& canvas_;
    int32_t ppi_;
    int32_t lpx_;
    int32_t lpy_;
    bool keepOrigin_ = false;
    TPoint origin_;
};

}  // namespace orv::chartexport
