// TCustomGradFill: a graphic control that fills its area with a colour gradient from
// ColorFirst to ColorLast in NrColors steps, in one of eight arrangements, then fires
// OnPaint so that the host can draw on top.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "orvikon/framework/controls.h"

namespace orv {

enum TGradType : uint8_t {
    gtHoriz,
    gtVert,
    gtEllipticFull,
    gtEllipticFit,
    gtMidBandHoriz,
    gtMidBandVert,
    gtRadial,
    gtDiagGrid
};
inline constexpr std::array<std::string_view, 8> TGradTypeNames = {
    "gtHoriz",
    "gtVert",
    "gtEllipticFull",
    "gtEllipticFit",
    "gtMidBandHoriz",
    "gtMidBandVert",
    "gtRadial",
    "gtDiagGrid",
};

// Step I of N between two RGB colours: each channel First + MulDiv(I, Last - First, N),
// modulo 256. Step I of 0 is First.
TColor GradientStep(TColor FirstRGB, TColor LastRGB, int32_t I, int32_t N);

class TCustomGradFill : public TGraphicControl {
public:
    explicit TCustomGradFill(TComponent* AOwner, const orv::TWidgetSet* WidgetSet = nullptr);
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    static const TClassInfo& StaticClassInfo();

    int32_t NrColors() const { return nrColors_; }
    // Clamped to 1..255.
    void SetNrColors(int32_t Value);
    TGradType FillType() const { return fillType_; }
    void SeTGradType(TGradType Value);
    TColor ColorFirst() const { return colorFirst_; }
    void SetColorFirst(TColor Value);
    TColor ColorLast() const { return colorLast_; }
    void SetColorLast(TColor Value);
    // Every assignment exchanges ColorFirst and ColorLast, whatever the value.
    bool ColorFlipped() const { return colorFlipped_; }
    void SetColorFlipped(bool Value);

    // Fires after each paint, with the gradient on the canvas.
    TNotifyEvent OnPaint;

protected:
    void Paint() override;

private:
    int32_t nrColors_ = 16;
    TGradType fillType_ = gtHoriz;
    TColor colorFirst_ = clMaroon;
    TColor colorLast_ = clYellow;
    bool colorFlipped_ = false;
};

}  // namespace orv
