// Rchart: the text labels and crosshairs, AddTextLabel and the label layer of the data area.
#include "orvikon/charts/rchart.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "orvikon/charts/chartpass.h"
#include "orvikon/framework/properties.h"
#include "orvikon/rtl/system.h"

namespace orv {

// --- TTextLabel ------------------------------------------------------------------------

TTextLabel::TTextLabel() = default;

// As with the other setters, storing an equal value still notifies, and in a chart that reaches
// StyleChanged. Code that moves a label often can use SetPosQuietly and redraw once.
void TTextLabel::SetPosX(double Value)
{
    Store(posX_, Value);
}

void TTextLabel::SetPosY(double Value)
{
    Store(posY_, Value);
}

void TTextLabel::SetAttachToData(bool Value)
{
    Store(attachToData_, Value);
}

void TTextLabel::SetColorBkg(TColor Value)
{
    Store(colorBkg_, Value);
}

void TTextLabel::SetColorBorder(TColor Value)
{
    Store(colorBorder_, Value);
}

void TTextLabel::SetColorShadow(TColor Value)
{
    Store(colorShadow_, Value);
}

void TTextLabel::SetShadowDx(int32_t Value)
{
    Store(shadowDx_, Value);
}

void TTextLabel::SetShadowDy(int32_t Value)
{
    Store(shadowDy_, Value);
}

void TTextLabel::SetTransparent(bool Value)
{
    Store(transparent_, Value);
}

void TTextLabel::SetAlignment(TAlignment Value)
{
    Store(alignment_, Value);
}

// The attributes are copied into the label's own font and the caller keeps Value. A null Value
// leaves the font alone but still notifies.
void TTextLabel::SetFont(const TFont* Value)
{
    if (Value != nullptr) font_->Assign(*Value);
    Changed();
}

void TTextLabel::SetMode(TTxtLblMode Value)
{
    Store(mode_, Value);
}

// Assigned directly, since Store takes its value by copy and would duplicate the string once more.
void TTextLabel::SetCaption(const std::string& Value)
{
    caption_ = Value;
    Changed();
}

// The table is built on the first call and then shared. Alignment and Mode carry name tables
// indexed by value, so a reordered enum needs its names reordered too. Font is registered without
// a setter.
const TClassInfo& TTextLabel::StaticClassInfo()
{
    using L = TTextLabel;
    // clang-format off
    static const TClassInfo info(TClassBuilder<L>("TTextLabel", TPersistent::StaticClassInfo())
        .Property("PosX", &L::PosX, &L::SetPosX)
        .Property("PosY", &L::PosY, &L::SetPosY)
        .Property("AttachToData", &L::AttachToData, &L::SetAttachToData)
        .Color("ColorBkg", &L::ColorBkg, &L::SetColorBkg)
        .Color("ColorBorder", &L::ColorBorder, &L::SetColorBorder)
        .Color("ColorShadow", &L::ColorShadow, &L::SetColorShadow)
        .Property("ShadowDx", &L::ShadowDx, &L::SetShadowDx)
        .Property("ShadowDy", &L::ShadowDy, &L::SetShadowDy)
        .Property("Transparent", &L::Transparent, &L::SetTransparent)
        .Property("Alignment", &L::Alignment, &L::SetAlignment, TAlignmentNames)
        .Property("Font", &L::Font, nullptr)
        .Property("Mode", &L::Mode, &L::SetMode, TTxtLblModeNames)
        .Property("Caption", &L::Caption, &L::SetCaption));
    // clang-format on
    return info;
}

void TTextLabel::Assign(const TPersistent& Source)
{
    const auto* l = dynamic_cast<const TTextLabel*>(&Source);
    // A source of another class is left to the base class, and no field here is touched.
    if (l == nullptr) return TPersistent::Assign(Source);
    posX_ = l->posX_;
    posY_ = l->posY_;
    shadowDx_ = l->shadowDx_;
    shadowDy_ = l->shadowDy_;
    colorShadow_ = l->colorShadow_;
    alignment_ = l->alignment_;
    attachToData_ = l->attachToData_;
    colorBkg_ = l->colorBkg_;
    colorBorder_ = l->colorBorder_;
    transparent_ = l->transparent_;
    // Copies the contents, so each label keeps a font object of its own.
    font_->Assign(*l->font_);
    caption_ = l->caption_;
    mode_ = l->mode_;
}

// --- TCrossHair ------------------------------------------------------------------------

void TCrossHair::SetPosX(double Value)
{
    Store(posX_, Value);
}

void TCrossHair::SetPosY(double Value)
{
    Store(posY_, Value);
}

void TCrossHair::SetColor(TColor Value)
{
    Store(color_, Value);
}

void TCrossHair::SetMode(TCrossHMode Value)
{
    Store(mode_, Value);
}

void TCrossHair::SetLineType(TPenStyle Value)
{
    Store(lineType_, Value);
}

void TCrossHair::SetLineWid(int32_t Value)
{
    Store(lineWid_, Value);
}

// Built once on the first call, like the label's table; Mode and LineType need their names in enum
// order.
const TClassInfo& TCrossHair::StaticClassInfo()
{
    using H = TCrossHair;
    // clang-format off
    static const TClassInfo info(TClassBuilder<H>("TCrossHair", TPersistent::StaticClassInfo())
        .Property("PosX", &H::PosX, &H::SetPosX)
        .Property("PosY", &H::PosY, &H::SetPosY)
        .Color("Color", &H::Color, &H::SetColor)
        .Property("Mode", &H::Mode, &H::SetMode, TCrossHModeNames)
        .Property("LineType", &H::LineType, &H::SetLineType, TPenStyleNames)
        .Property("LineWid", &H::LineWid, &H::SetLineWid));
    // clang-format on
    return info;
}

// Writes the fields directly, so six changed values cause no six notifications; SetCrossHair asks
// for the one repaint itself.
void TCrossHair::Assign(const TPersistent& Source)
{
    const auto* c = dynamic_cast<const TCrossHair*>(&Source);
    if (c == nullptr) return TPersistent::Assign(Source);
    posX_ = c->posX_;
    posY_ = c->posY_;
    color_ = c->color_;
    mode_ = c->mode_;
    lineType_ = c->lineType_;
    lineWid_ = c->lineWid_;
}

// --- The chart's members ---------------------------------------------------------------

void TCustomRChart::CreateLabelsAndCrossHairs()
{
    // One handler serves all the parts. It holds a bare pointer to the chart, which is sound
    // because the chart owns them.
    auto changed = [this](TObject* Sender) { StyleChanged(Sender); };
    for (auto& c : crossHairs_) {
        c = std::make_unique<TCrossHair>();
        c->OnChange = changed;
    }
    // The labels copy the chart's font as it is now, before a form or a parent changes it.
    for (auto& l : textLabels_) {
        l = std::make_unique<TTextLabel>();
        l->Font()->Assign(*Font());
        l->OnChange = changed;
    }
}

// Numbers start at 1, and anything outside 1 to kTextLabels gives nullptr. AddTextLabel builds on
// this: a CopyFrom of 0 simply means no template.
TTextLabel* TCustomRChart::TextLabels(int32_t Index) const
{
    return Index >= 1 && Index <= kTextLabels ? textLabels_[Index - 1].get() : nullptr;
}

// A bad number or a null Value is ignored. The values are copied, so the caller keeps its label,
// and as Assign is silent the repaint is requested here, once.
void TCustomRChart::SetTextLabels(int32_t Index, const TTextLabel* Value)
{
    TTextLabel* own = TextLabels(Index);
    if (own == nullptr || Value == nullptr) return;
    own->Assign(*Value);
    RepaintIfDue();
}

// Numbered from 1 like the labels, with nullptr for a number out of range.
TCrossHair* TCustomRChart::CrossHair(int32_t Index) const
{
    return Index >= 1 && Index <= kCrossHairs ? crossHairs_[Index - 1].get() : nullptr;
}

void TCustomRChart::SetCrossHair(int32_t Index, const TCrossHair* Value)
{
    TCrossHair* own = CrossHair(Index);
    if (own == nullptr || Value == nullptr) return;
    own->Assign(*Value);
    RepaintIfDue();
}

// A number out of range gives 0, which looks the same as a crosshair standing at 0.
double TCustomRChart::CHPosX(int32_t Index) const
{
    const TCrossHair* hair = CrossHair(Index);
    return hair != nullptr ? hair->PosX() : 0;
}

double TCustomRChart::CHPosY(int32_t Index) const
{
    const TCrossHair* hair = CrossHair(Index);
    return hair != nullptr ? hair->PosY() : 0;
}

// Stores the position quietly and calls DrawFinish with the present data bitmap, bypassing
// StyleChanged. A hidden crosshair only remembers its new place.
void TCustomRChart::SetCHPosX(int32_t Index, double Value)
{
    TCrossHair* hair = CrossHair(Index);
    if (hair == nullptr) return;
    hair->SetPosQuietly(Value, hair->PosY());
    if (hair->Mode() != chOff) DrawFinish(lRim_, tRim_, *dataBmp_);
}

// Keeps X as it is. Moving a visible crosshair in both directions through this pair calls
// DrawFinish twice.
void TCustomRChart::SetCHPosY(int32_t Index, double Value)
{
    TCrossHair* hair = CrossHair(Index);
    if (hair == nullptr) return;
    hair->SetPosQuietly(hair->PosX(), Value);
    if (hair->Mode() != chOff) DrawFinish(lRim_, tRim_, *dataBmp_);
}

// Takes the first label whose mode is tlOff and returns its number, or 0 when every label is in
// use. A template gives the anchoring, alignment, background, border, transparency and mode;
// without one the label is centred at a world point in the chart's own colours.
int32_t TCustomRChart::AddTextLabel(double PosX, double PosY, TColor Color, const std::string& Text, int32_t CopyFrom)
{
    const TTextLabel* templ = TextLabels(CopyFrom);
    auto free = std::find_if(textLabels_.begin(), textLabels_.end(), [](const auto& l) { return l->Mode() == tlOff; });
    if (free == textLabels_.end()) return 0;
    // The fields are written directly: adding a label draws nothing.
    TTextLabel& l = **free;
    // The handler is set aside so that the setters below stay silent, and put back at the end. A
    // moved-from handler may still be callable, hence the explicit clearing.
    TNotifyEvent onChange = std::move(l.OnChange);
    l.OnChange = nullptr;
    l.SetPosX(PosX);
    l.SetPosY(PosY);
    l.SetAttachToData(templ ? templ->AttachToData() : true);
    l.SetAlignment(templ ? templ->Alignment() : taCenter);
    l.SetColorBkg(templ ? templ->ColorBkg() : ChartColor());
    l.SetColorBorder(templ ? templ->ColorBorder() : ScaleColor());
    l.SetTransparent(templ ? templ->Transparent() : false);
    l.SetCaption(Text);
    l.Font()->SetColor(Color);
    // A hidden template must not hide the new label, which would also leave it free for the next
    // call to overwrite, so tlOff becomes tlsimple.
    l.SetMode(templ && templ->Mode() != tlOff ? templ->Mode() : tlsimple);
    l.OnChange = std::move(onChange);
    // The position in the array counts from 0, so the third label returns 3, the number TextLabels
    // expects.
    return static_cast<int32_t>(free - textLabels_.begin()) + 1;
}

static_assert(tlShadow == 4, "DrawChartLabel takes the label mode by its ordinal");

void TCustomRChart::DrawTextLabels(TCanvas& Canvas, int32_t OffsetX, int32_t OffsetY)
{
    Canvas.Pen().SetWidth(1);
    // Drawn from the last to the first, so that label 1 ends up on top where labels overlap.
    for (int32_t i = kTextLabels; i >= 1; --i) {
        const TTextLabel& l = *textLabels_[i - 1];
        if (l.Mode() == tlOff) continue;
        // The anchor is not clamped: the arithmetic runs in 64 bits and a box wholly
        // outside the drawable range is skipped.
        int64_t x, y;
        if (l.AttachToData()) {
            int32_t px, py;
            R2M(l.PosX(), l.PosY(), px, py);
            x = px;
            y = py;
        } else {
            // Any position beyond 2^40 lies as far outside; the bound keeps the sums below
            // from overflowing.
            constexpr int64_t kFar = int64_t{1} << 40;
            x = std::clamp(Round(l.PosX()), -kFar, kFar);
            y = std::clamp(Round(l.PosY()), -kFar, kFar);
        }
        // Turns control pixels into canvas pixels. With lRim_ at 50, an x of 120 becomes 70 for an
        // OffsetX of 0 and stays 120 for an OffsetX of 50. Widening the offset first keeps the
        // subtraction in 64 bits.
        x += int64_t{OffsetX} - lRim_;
        y += int64_t{OffsetY} - tRim_;

        // Set for each label, as the canvas otherwise still has the font of the one before.
        Canvas.SetFont(*l.Font());
        // The look is filled by position: swapping two neighbours of the same type, such as the
        // colours or the shadow distances, would compile and draw wrongly.
        DrawChartLabel(Canvas,
                       x,
                       y,
                       TLabelLook{l.Mode(),
                                  l.ColorBkg(),
                                  l.ColorBorder(),
                                  l.ColorShadow(),
                                  l.ShadowDx(),
                                  l.ShadowDy(),
                                  l.Transparent(),
                                  l.Alignment(),
                                  l.Caption()});
    }
}

}  // namespace orv
