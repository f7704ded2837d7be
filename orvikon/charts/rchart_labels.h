// The 2D chart's text labels, crosshairs and background image: small objects the chart owns
// (twenty labels, four crosshairs, one image description) whose setters store without checks
// and fire OnChange, which the chart sets to its repaint hook. The chart draws the labels on
// top of its data area and the image under it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "orvikon/framework/graphics.h"
#include "orvikon/framework/persistent.h"
#include "orvikon/framework/stdctrls.h"
#include "orvikon/rtl/object.h"

namespace orv {

class TClassInfo;
class TComponent;

enum TTxtLblMode : uint8_t { tlOff, tlsimple, tlBox, tlUnderline, tlShadow };
inline constexpr std::array<std::string_view, 5> TTxtLblModeNames = {
    "tlOff", "tlsimple", "tlBox", "tlUnderline", "tlShadow"};
enum TCrossHMode : uint8_t { chOff, chHoriz, chVert, chBoth };
inline constexpr std::array<std::string_view, 4> TCrossHModeNames = {"chOff", "chHoriz", "chVert", "chBoth"};

// What the labels and crosshairs share: every setter stores its value unchecked and then
// fires OnChange with the object as sender. OnChange belongs to the owning chart, so it is
// not published: no form file writes or binds it.
class TChartPart : public TPersistent {
public:
    TNotifyEvent OnChange;

protected:
    void Changed()
    {
        if (OnChange) OnChange(this);
    }
    template <typename T>
    void Store(T& Field, T Value)
    {
        Field = Value;
        Changed();
    }
};

// A caption of one or more lines (split at line feeds), anchored to a world point or to a
// pixel of the control. Mode tlOff hides it and marks it free for AddTextLabel.
class TTextLabel : public TChartPart {
public:
    TTextLabel();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    // Published for designers; no property declares a default.
    static const TClassInfo& StaticClassInfo();

    double PosX() const { return posX_; }
    void SetPosX(double Value);
    double PosY() const { return posY_; }
    void SetPosY(double Value);
    // Moves the reference point without notifying: the chart that drags it redraws itself.
    void SetPosQuietly(double X, double Y)
    {
        posX_ = X;
        posY_ = Y;
    }
    // World coordinates when on, control pixels when off; the position is not converted.
    bool AttachToData() const { return attachToData_; }
    void SetAttachToData(bool Value);
    TColor ColorBkg() const { return colorBkg_; }
    void SetColorBkg(TColor Value);
    TColor ColorBorder() const { return colorBorder_; }
    void SetColorBorder(TColor Value);
    TColor ColorShadow() const { return colorShadow_; }
    void SetColorShadow(TColor Value);
    int32_t ShadowDx() const { return shadowDx_; }
    void SetShadowDx(int32_t Value);
    int32_t ShadowDy() const { return shadowDy_; }
    void SetShadowDy(int32_t Value);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool Value);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment Value);
    // The label's own font; setting one copies its attributes.
    TFont* Font() const { return font_.get(); }
    void SetFont(const TFont* Value);
    TTxtLblMode Mode() const { return mode_; }
    void SetMode(TTxtLblMode Value);
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& Value);

    // Takes over the thirteen values of another label, without its OnChange and without
    // notifying.
    void Assign(const TPersistent& Source) override;

private:
    double posX_ = 0;
    double posY_ = 0;
    int32_t shadowDx_ = 3;
    int32_t shadowDy_ = 3;
    TColor colorShadow_ = 0x808080;
    TAlignment alignment_ = taCenter;
    bool attachToData_ = true;
    TColor colorBkg_ = clWhite;
    TColor colorBorder_ = clBlack;
    bool transparent_ = false;
    std::unique_ptr<TFont> font_ = std::make_unique<TFont>();
    std::string caption_;
    TTxtLblMode mode_ = tlOff;
};

// A horizontal and/or vertical line through a world point, drawn over the data area.
class TCrossHair : public TChartPart {
public:
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    // Published for form files; no property declares a default, so every value is stored.
    static const TClassInfo& StaticClassInfo();
    double PosX() const { return posX_; }
    void SetPosX(double Value);
    double PosY() const { return posY_; }
    void SetPosY(double Value);
    // Moves the lines without notifying: the chart that moves them redraws itself.
    void SetPosQuietly(double X, double Y)
    {
        posX_ = X;
        posY_ = Y;
    }
    TColor Color() const { return color_; }
    void SetColor(TColor Value);
    TCrossHMode Mode() const { return mode_; }
    void SetMode(TCrossHMode Value);
    TPenStyle LineType() const { return lineType_; }
    void SetLineType(TPenStyle Value);
    int32_t LineWid() const { return lineWid_; }
    void SetLineWid(int32_t Value);

    // Takes over the six values of another crosshair, without its OnChange and without
    // notifying.
    void Assign(const TPersistent& Source) override;

private:
    double posX_ = 0;
    double posY_ = 0;
    TColor color_ = clBlack;
    TCrossHMode mode_ = chOff;
    TPenStyle lineType_ = psSolid;
    int32_t lineWid_ = 1;
};

enum TBkgFill : uint8_t { bfSimple, bfStretch, bfTile };
inline constexpr std::array<std::string_view, 3> TBkgFillNames = {"bfSimple", "bfStretch", "bfTile"};

// The text after the last '/' or '\', or after a drive colon ("C:sky.bmp"), of names that may
// come from either kind of system.
std::string ChartFileNamePart(const std::string& Name);

// The bitmap file drawn under the data area and how it fills it. Name keeps its directory
// only while IncludePath is on.
class TBakGndImg : public TChartPart {
public:
    // Owner: the component whose form loading defers the cutting of Name (nullptr: none).
    explicit TBakGndImg(const TComponent* Owner = nullptr) : owner_(Owner) {}
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    // Name, IncludePath and FillMode are published; OnChange is not.
    static const TClassInfo& StaticClassInfo();

    const std::string& Name() const { return name_; }
    // Stores the whole text with IncludePath on, else its file-name part.
    void SetName(const std::string& Value);
    bool IncludePath() const { return includePath_; }
    // Switching it off cuts Name down to its file-name part; the directory is gone for good.
    void SetIncludePath(bool Value);
    TBkgFill FillMode() const { return fillMode_; }
    void SetFillMode(TBkgFill Value);

    // Takes over the three values of another image unchanged, without notifying.
    void Assign(const TPersistent& Source) override;
    // The end of the owner's loading: cuts Name when IncludePath is off, silently.
    void Loaded();

private:
    // While the owner loads, the file order (Name before IncludePath) must not cut a path.
    bool Cutting() const;

    const TComponent* owner_;
    std::string name_;
    bool includePath_ = false;
    TBkgFill fillMode_ = bfStretch;
};

}  // namespace orv
