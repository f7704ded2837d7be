#include "orvikon/framework/graphics.h"

#include <algorithm>
#include <cstdlib>

#include "orvikon/framework/properties.h"

namespace orv {

namespace {

// a * b / c rounded half away from zero, saturated to 32 bits.
int32_t MulDivRound(int32_t a, int32_t b, int32_t c)
{
    if (c == 0) return -1;
    const int64_t num = int64_t{a} * b;
    const int64_t den = c;
    int64_t q = (std::llabs(num) * 2 + std::llabs(den)) / (std::llabs(den) * 2);
    if ((num < 0) != (den < 0)) q = -q;
    // Symmetric, so that the callers may negate the result.
    return static_cast<int32_t>(std::clamp<int64_t>(q, -INT32_MAX, INT32_MAX));
}

// Assign from another object of the same class; others go to the base (which raises).
template <typename T>
bool AssignSame(T& self, const TPersistent& source)
{
    const auto* same = dynamic_cast<const T*>(&source);
    if (!same) return false;
    self.Assign(*same);
    return true;
}

}  // namespace

TRect NormalizedRect(const TRect& r)
{
    return {std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right), std::max(r.Top, r.Bottom)};
}

TRect IntersectRect(const TRect& a, const TRect& b)
{
    const TRect r{
        std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom)};
    return r.IsEmpty() ? TRect{} : r;
}

void TPen::SetColor(TColor value)
{
    Update(color_, value);
}
void TPen::SetWidth(int32_t value)
{
    Update(width_, value);
}
void TPen::SetStyle(TPenStyle value)
{
    Update(style_, value);
}
void TPen::SetMode(TPenMode value)
{
    Update(mode_, value);
}

const TClassInfo& TPen::StaticClassInfo()
{
    // clang-format off
    static const TClassInfo info(TClassBuilder<TPen>("TPen", TPersistent::StaticClassInfo())
        .Color("Color", &TPen::Color, &TPen::SetColor).Default(clBlack)
        .Property("Mode", &TPen::Mode, &TPen::SetMode, TPenModeNames).Default(pmCopy)
        .Property("Style", &TPen::Style, &TPen::SetStyle, TPenStyleNames).Default(psSolid)
        .Property("Width", &TPen::Width, &TPen::SetWidth).Default(1));
    // clang-format on
    return info;
}

void TPen::Assign(const TPersistent& Source)
{
    if (!AssignSame(*this, Source)) TGraphicsObject::Assign(Source);
}

void TPen::Assign(const TPen& source)
{
    if (&source == this) return;
    color_ = source.color_;
    width_ = source.width_;
    style_ = source.style_;
    mode_ = source.mode_;
    Changed();
}

void TBrush::SetColor(TColor value)
{
    Update(color_, value);
}
void TBrush::SetStyle(TBrushStyle value)
{
    Update(style_, value);
}

const TClassInfo& TBrush::StaticClassInfo()
{
    // clang-format off
    static const TClassInfo info(TClassBuilder<TBrush>("TBrush", TPersistent::StaticClassInfo())
        .Color("Color", &TBrush::Color, &TBrush::SetColor).Default(clWhite)
        .Property("Style", &TBrush::Style, &TBrush::SetStyle, TBrushStyleNames).Default(bsSolid));
    // clang-format on
    return info;
}

void TBrush::Assign(const TPersistent& Source)
{
    if (!AssignSame(*this, Source)) TGraphicsObject::Assign(Source);
}

void TBrush::Assign(const TBrush& source)
{
    if (&source == this) return;
    color_ = source.color_;
    style_ = source.style_;
    Changed();
}

void TFont::SetName(const std::string& value)
{
    Update(name_, value);
}
void TFont::SetHeight(int32_t value)
{
    Update(height_, value);
}
void TFont::SetStyle(TFontStyles value)
{
    Update(style_, value);
}
void TFont::SetColor(TColor value)
{
    Update(color_, value);
}
void TFont::SetPitch(TFontPitch value)
{
    Update(pitch_, value);
}

int32_t TFont::Size() const
{
    return -MulDivRound(height_, 72, pixelsPerInch_);
}

void TFont::SetSize(int32_t value)
{
    SetHeight(-MulDivRound(value, pixelsPerInch_, 72));
}

void TFont::SetPixelsPerInch(int32_t value)
{
    // A resolution of zero or below would make Size meaningless; keep the old one.
    if (value <= 0) return;
    Update(pixelsPerInch_, value);
}

const TClassInfo& TFont::StaticClassInfo()
{
    // clang-format off
    static const TClassInfo info(TClassBuilder<TFont>("TFont", TPersistent::StaticClassInfo())
        .Color("Color", &TFont::Color, &TFont::SetColor)
        .Property("Height", &TFont::Height, &TFont::SetHeight)
        .Property("Name", &TFont::Name, &TFont::SetName)
        .Property("Pitch", &TFont::Pitch, &TFont::SetPitch, TFontPitchNames).Default(fpDefault)
        // Height says it all: a stored Size would round a height that is no whole point
        // size when it is read after it. Size is still read from older files.
        .Property("Size", &TFont::Size, &TFont::SetSize).Stored([](const TFont&) { return false; })
        .Property("Style", &TFont::Style, &TFont::SetStyle, TFontStyleNames));
    // clang-format on
    return info;
}

void TFont::Assign(const TPersistent& Source)
{
    if (!AssignSame(*this, Source)) TGraphicsObject::Assign(Source);
}

void TFont::Assign(const TFont& source)
{
    if (&source == this) return;
    name_ = source.name_;
    height_ = source.height_;
    style_ = source.style_;
    color_ = source.color_;
    pitch_ = source.pitch_;
    pixelsPerInch_ = source.pixelsPerInch_;
    Changed();
}

}  // namespace orv
