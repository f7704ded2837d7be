// The polar chart's crosshairs and text labels: stored values, notifications and copies.
#include "orvikon/charts/polchart.h"

#include <utility>

#include "orvikon/framework/properties.h"

namespace orv {

// Keeps the settings of the polar chart's crosshairs and text labels and reports changes to their
// owner. In both classes the plain setters go through a Store template that writes the field first
// and then calls OnChange, so the listener reads the new value. Store does not compare with the
// old value, so setting an equal one notifies too. Assign copies fields directly and does not call
// OnChange itself; a caller that needs a repaint has to see to it.
template <class T>
void TpcCrossHair::Store(T& Field, T Value)
{
    Field = std::move(Value);
    if (OnChange) OnChange(this);
}

void TpcCrossHair::SetPosRad(double Value)
{
    Store(posRad_, Value);
}
void TpcCrossHair::SetPosPhi(double Value)
{
    Store(posPhi_, Value);
}
void TpcCrossHair::SetColor(TColor Value)
{
    Store(color_, Value);
}
void TpcCrossHair::SetMode(TpcCrossHMode Value)
{
    Store(mode_, Value);
}
void TpcCrossHair::SetLineType(TPenStyle Value)
{
    Store(lineType_, Value);
}
// The width is stored as given, with no limits applied here.
void TpcCrossHair::SetLineWid(int32_t Value)
{
    Store(lineWid_, Value);
}

// The radius is written silently and only the angle goes through Store, so the listener is called
// once and finds both coordinates updated.
void TpcCrossHair::SetPosition(double Rad, double Phi)
{
    posRad_ = Rad;
    Store(posPhi_, Phi);
}

void TpcCrossHair::Assign(const TPersistent& Source)
{
    const auto* s = dynamic_cast<const TpcCrossHair*>(&Source);
    // A source of another type is left to the base class to handle.
    if (s == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    // A new field has to be added here as well, or copies will miss it. OnChange is left out, so
    // the target keeps its own listener.
    posRad_ = s->posRad_;
    posPhi_ = s->posPhi_;
    color_ = s->color_;
    mode_ = s->mode_;
    lineType_ = s->lineType_;
    lineWid_ = s->lineWid_;
}

// The table is a local static, built on the first call and shared by later ones.
const TClassInfo& TpcCrossHair::StaticClassInfo()
{
    using C = TpcCrossHair;
    // No property declares a default: a form file stores every value.
    // clang-format off
    static const TClassInfo info(TClassBuilder<C>("TpcCrossHair", TPersistent::StaticClassInfo())
        .Property("PosRad", &C::PosRad, &C::SetPosRad)
        .Property("PosPhi", &C::PosPhi, &C::SetPosPhi)
        .Color("Color", &C::Color, &C::SetColor)
        .Property("Mode", &C::Mode, &C::SetMode, TpcCrossHModeNames)
        .Property("LineType", &C::LineType, &C::SetLineType, TPenStyleNames)
        .Property("LineWid", &C::LineWid, &C::SetLineWid)
        .Event("OnChange", &C::OnChange));
    // clang-format on
    return info;
}

// The label owns its font from the start, so SetFont and Assign can copy into it without a check.
TpcTextLabel::TpcTextLabel() : font_(std::make_unique<TFont>()) {}
TpcTextLabel::~TpcTextLabel() = default;

template <class T>
void TpcTextLabel::Store(T& Field, T Value)
{
    Field = std::move(Value);
    if (OnChange) OnChange(this);
}

void TpcTextLabel::SetPosRad(double Value)
{
    Store(posRad_, Value);
}
void TpcTextLabel::SetPosPhi(double Value)
{
    Store(posPhi_, Value);
}
// Switches how DrawPolarLabels reads PosRad and PosPhi, as polar data coordinates or as pixels;
// the stored numbers are not converted.
void TpcTextLabel::SetAttachToData(bool Value)
{
    Store(attachToData_, Value);
}
void TpcTextLabel::SetColorBkg(TColor Value)
{
    Store(colorBkg_, Value);
}
void TpcTextLabel::SetColorBorder(TColor Value)
{
    Store(colorBorder_, Value);
}
void TpcTextLabel::SetColorShadow(TColor Value)
{
    Store(colorShadow_, Value);
}
void TpcTextLabel::SetShadowDx(int32_t Value)
{
    Store(shadowDx_, Value);
}
void TpcTextLabel::SetShadowDy(int32_t Value)
{
    Store(shadowDy_, Value);
}
void TpcTextLabel::SetTransparent(bool Value)
{
    Store(transparent_, Value);
}
void TpcTextLabel::SetAlignment(TAlignment Value)
{
    Store(alignment_, Value);
}
// With tlOff the label keeps its values but DrawPolarLabels skips it.
void TpcTextLabel::SetMode(TpcTxtLblMode Value)
{
    Store(mode_, Value);
}
void TpcTextLabel::SetCaption(const std::string& Value)
{
    Store(caption_, Value);
}

// Copies the contents, so the caller keeps its own font object. Null leaves the font as it is but
// still notifies.
void TpcTextLabel::SetFont(const TFont* Value)
{
    if (Value != nullptr) font_->Assign(*Value);
    if (OnChange) OnChange(this);
}

void TpcTextLabel::Assign(const TPersistent& Source)
{
    const auto* s = dynamic_cast<const TpcTextLabel*>(&Source);
    if (s == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    posRad_ = s->posRad_;
    posPhi_ = s->posPhi_;
    attachToData_ = s->attachToData_;
    colorBkg_ = s->colorBkg_;
    colorBorder_ = s->colorBorder_;
    colorShadow_ = s->colorShadow_;
    shadowDx_ = s->shadowDx_;
    shadowDy_ = s->shadowDy_;
    transparent_ = s->transparent_;
    alignment_ = s->alignment_;
    // Copied by content, since each label owns a font of its own; taking over the pointer would
    // give one font two owners.
    font_->Assign(*s->font_);
    mode_ = s->mode_;
    caption_ = s->caption_;
}

// The quoted names are what a form file refers to, so renaming one cuts off forms already stored.
const TClassInfo& TpcTextLabel::StaticClassInfo()
{
    using C = TpcTextLabel;
    // clang-format off
    static const TClassInfo info(TClassBuilder<C>("TpcTextLabel", TPersistent::StaticClassInfo())
        .Property("PosRad", &C::PosRad, &C::SetPosRad)
        .Property("PosPhi", &C::PosPhi, &C::SetPosPhi)
        .Property("AttachToData", &C::AttachToData, &C::SetAttachToData)
        .Color("ColorBkg", &C::ColorBkg, &C::SetColorBkg)
        .Color("ColorBorder", &C::ColorBorder, &C::SetColorBorder)
        .Color("ColorShadow", &C::ColorShadow, &C::SetColorShadow)
        .Property("ShadowDx", &C::ShadowDx, &C::SetShadowDx)
        .Property("ShadowDy", &C::ShadowDy, &C::SetShadowDy)
        .Property("Transparent", &C::Transparent, &C::SetTransparent)
        .Property("Alignment", &C::Alignment, &C::SetAlignment, TAlignmentNames)
        .Property("Font", &C::Font, &C::SetFont)
        .Property("Mode", &C::Mode, &C::SetMode, TpcTxtLblModeNames)
        .Property("Caption", &C::Caption, &C::SetCaption)
        .Event("OnChange", &C::OnChange));
    // clang-format on
    return info;
}

}  // namespace orv
