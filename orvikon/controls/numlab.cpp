/*
 * Draws a number, a date or a fixed text in a framed box, with one text at its left and one at its
 * right. A setter that changes something calls Paint, which lets DrawLabel build the whole picture
 * in a bitmap and then copies it to the canvas. DrawLabel gets the box's text from BoxText, which
 * takes FormText's result, or the overflow indicator when that result is too wide. The box starts
 * at leftSpace_ and its width comes from labelWidth_; MouseMove uses the same two numbers to tell
 * which of the three areas the mouse is over.
 */
#include "orvikon/controls/numlab.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "orvikon/foundation/framepaint.h"
#include "orvikon/foundation/math1.h"
#include "orvikon/framework/canvas.h"
#include "orvikon/rtl/datetime.h"
#include "orvikon/rtl/format.h"
#include "orvikon/rtl/system.h"

namespace orv {

namespace {

// Tall and descending characters, the last three Windows-1252 bytes $DC $C4 $A7: every
// text's top is placed by this sample's height.
constexpr const char* kHeightSample = "(8g]}\xDC\xC4\xA7";

// The digit forms take values that fit in 32 bits, signed or unsigned.
bool In32Bits(double v)
{
    return v >= -2147483648.0 && v <= 4294967295.0;
}

// A layout coordinate, summed in 64 bits (LabelWidth may be any 32-bit value), as a canvas
// coordinate; far outside any picture it is held at +-2^30, which draws the same.
int32_t Px(int64_t v)
{
    // Clamped before the cast, as a sum beyond 32 bits would otherwise change its value on
    // narrowing and could land inside the picture.
    return static_cast<int32_t>(std::clamp<int64_t>(v, -(int64_t{1} << 30), int64_t{1} << 30));
}

std::string LastChars(const std::string& t, size_t k)
{
    return t.size() > k ? t.substr(t.size() - k) : t;
}

// Number text with '.' as the point whatever the process settings say.
std::string FormatNumber(std::string_view Fmt, int32_t Precision, TFormatArg Value)
{
    static const TFormatSettings plain;
    return Format(Fmt, {1, Precision, Value}, plain);
}

// The 11 octal digits of a 32-bit value: its top 8 bits, then the 24 bits Octal shows.
std::string Octal32(uint32_t v)
{
    // The cut works because 24 bits are exactly 8 octal digits. 4294967295 splits into 255 and
    // 16777215, which give 377 and 77777777.
    return Octal(static_cast<int32_t>(v >> 24), 3) + Octal(static_cast<int32_t>(v & 0xFFFFFF), 8);
}

// Whether FormatDateTime can show the value as a date of the years 1 to 9999.
bool ShowableDate(double v)
{
    // Written as a negated test so that a NaN fails too. It keeps far-off values away from
    // DecodeDate; the margin of a day at each end is settled by the year test below.
    if (!(v > MinDateTime - 1.0 && v < MaxDateTime + 1.0)) return false;
    int32_t year = 0, month = 0, day = 0;
    DecodeDate(v, year, month, day);
    return year >= 1 && year <= 9999;
}

// The colours of the box's two line pairs per frame style (the flat styles have none).
enum TBevelInk : uint8_t { biDark, biShadow, biHighlight };
struct TBevelInks {
    TBevelInk TopLeft;
    TBevelInk BottomRight;
};
// DrawLabel uses frameStyle_ as the index, so the rows must stand in the order of TFrameStyle. It
// reads a row for the four styles other than fsNone and fsSimple. The entries name inks, not
// colours, so a changed colour shows at the next painting.
constexpr std::array<TBevelInks, 6> kBevelInks = {{
    {biShadow, biShadow},        // fsNone
    {biShadow, biShadow},        // fsSimple
    {biDark, biHighlight},       // fsLowered
    {biHighlight, biDark},       // fsRaised
    {biShadow, biShadow},        // fsEmbossed
    {biHighlight, biHighlight},  // fsEngraved
}};

}  // namespace

TCustomNumLab::TCustomNumLab(TComponent* AOwner, const orv::TWidgetSet* WidgetSet) : TGraphicControl(AOwner, WidgetSet)
{
    SetBounds(Left(), Top(), 160, 28);
}

const TClassInfo& TCustomNumLab::StaticClassInfo()
{
    using L = TCustomNumLab;
    // clang-format off
    static const TClassInfo info(TClassBuilder<L>("TNumLab", TGraphicControl::StaticClassInfo())
        .Property("Value", &L::Value, &L::SetValue)
        .Property("DisplayType", &L::DisplayType, &L::SetDisplayType, TDisplayNames)
        .Property("Precision", &L::Precision, &L::SetPrecision)
        .Property("Comma", &L::Comma, &L::SetComma)
        .Property("ForcePlusSign", &L::ForcePlusSign, &L::SetForcePlusSign)
        .Property("Empty", &L::Empty, &L::SetEmpty)
        .Property("DTFormat", &L::DTFormat, &L::SetDTFormat)
        .Property("StateText", &L::StateText, &L::SetStateText)
        .Property("OverflowIndicator", &L::OverflowIndicator, &L::SetOverflowIndicator)
        .Property("LeftText", &L::LeftText, &L::SetLeftText)
        .Property("RightText", &L::RightText, &L::SetRightText)
        .Property("LeftSpace", &L::LeftSpace, &L::SetLeftSpace)
        .Property("LabelWidth", &L::LabelWidth, &L::SetLabelWidth)
        .Property("Alignment", &L::Alignment, &L::SetAlignment, TAlignmentNames)
        .Property("LeftTextAlignment", &L::LeftTextAlignment, &L::SetLeftTextAlignment, TAlignmentNames)
        .Property("RightTextAlignment", &L::RightTextAlignment, &L::SetRightTextAlignment, TAlignmentNames)
        .Color("ColorLabBakG", &L::ColorLabBakG, &L::SetColorLabBakG)
        .Color("ColorLabText", &L::ColorLabText, &L::SetColorLabText)
        .Color("ColorOutBakG", &L::ColorOutBakG, &L::SetColorOutBakG)
        .Color("ColorOutText", &L::ColorOutText, &L::SetColorOutText)
        .Property("ColorScheme", &L::ColorScheme, &L::SetColorScheme, TColorSchemeNames)
        .Property("FrameStyle", &L::FrameStyle, &L::SetFrameStyle, TFrameStyleNames)
        .Property("Align", &L::Align, &L::SetAlign, TAlignNames).Default(alNone)
        .Property("Anchors", &L::Anchors, &L::SetAnchors, TAnchorKindNames).Default(TAnchors{akLeft, akTop})
        .Property("Font", &L::Font, nullptr)
        .Property("ParentFont", &L::ParentFont, &L::SetParentFont).Default(true)
        .Property("ParentShowHint", &L::ParentShowHint, &L::SetParentShowHint).Default(true)
        .Property("PopupMenu", &L::PopupMenu, &L::SetPopupMenu)
        .Property("ShowHint", &L::ShowHint, &L::SetShowHint).Stored(ShowHintStored<L>)
        .Property("Visible", &L::Visible, &L::SetVisible).Default(true)
        .Event("OnClick", InheritedEvent<L>(&TControl::OnClick))
        .Event("OnDblClick", InheritedEvent<L>(&TControl::OnDblClick))
        .Event("OnMouseDown", InheritedEvent<L>(&TControl::OnMouseDown))
        .Event("OnMouseMove", InheritedEvent<L>(&TControl::OnMouseMove))
        .Event("OnMouseUp", InheritedEvent<L>(&TControl::OnMouseUp)));
    // clang-format on
    return info;
}

// Writes the fields past the setters, so nothing is painted here. The box and its surroundings get
// the same colour.
void TCustomNumLab::InitFaceColor(TColor Face)
{
    colorLabBakG_ = Face;
    colorOutBakG_ = Face;
}

// ---------------------------------------------------------------------------------------
// Setters: each stores a changed value and paints at once.

namespace {

template <class T>
bool Store(T& Field, const T& Value)
{
    if (Field == Value) return false;
    Field = Value;
    return true;
}

}  // namespace

void TCustomNumLab::SetValue(double Value)
{
    // NaN equals nothing, not even itself, so without this test setting it twice would paint
    // twice.
    if (std::isnan(Value) || Value == value_) return;
    value_ = Value;
    Paint();
}

void TCustomNumLab::SetDisplayType(TDisplay Value)
{
    if (Store(displayType_, Value)) Paint();
}

void TCustomNumLab::SetPrecision(int32_t Value)
{
    // A negative value is ignored rather than raised to 0, and one above 15 is held at 15. What
    // the number means depends on DisplayType: significant digits, decimals or a count of digits.
    if (Value == precision_ || Value < 0) return;
    precision_ = std::min(Value, 15);
    Paint();
}

void TCustomNumLab::SetComma(bool Value)
{
    if (Store(comma_, Value)) Paint();
}

void TCustomNumLab::SetForcePlusSign(bool Value)
{
    if (Store(forcePlusSign_, Value)) Paint();
}

void TCustomNumLab::SetEmpty(bool Value)
{
    if (Store(empty_, Value)) Paint();
}

void TCustomNumLab::SetDTFormat(const std::string& Value)
{
    if (Store(dtFormat_, Value)) Paint();
}

void TCustomNumLab::SetStateText(const std::string& Value)
{
    if (Store(stateText_, Value)) Paint();
}

void TCustomNumLab::SetOverflowIndicator(const std::string& Value)
{
    if (Store(overflowIndicator_, Value)) Paint();
}

void TCustomNumLab::SetLeftText(const std::string& Value)
{
    if (Store(leftText_, Value)) Paint();
}

void TCustomNumLab::SetRightText(const std::string& Value)
{
    if (Store(rightText_, Value)) Paint();
}

void TCustomNumLab::SetLeftSpace(int32_t Value)
{
    if (Value == leftSpace_ || Value < 0) return;
    // The limit is the width at this moment, so when both are to change, set the width first.
    leftSpace_ = std::min(Value, Width());
    Paint();
}

void TCustomNumLab::SetLabelWidth(int32_t Value)
{
    // Taken without a limit, even below 0; for that reason the layout and MouseMove add it in 64
    // bits.
    if (Store(labelWidth_, Value)) Paint();
}

void TCustomNumLab::SetAlignment(TAlignment Value)
{
    if (Store(alignment_, Value)) Paint();
}

void TCustomNumLab::SetLeftTextAlignment(TAlignment Value)
{
    if (Store(leftTextAlignment_, Value)) Paint();
}

void TCustomNumLab::SetRightTextAlignment(TAlignment Value)
{
    if (Store(rightTextAlignment_, Value)) Paint();
}

void TCustomNumLab::SetColorLabBakG(TColor Value)
{
    if (Store(colorLabBakG_, Value)) Paint();
}

void TCustomNumLab::SetColorLabText(TColor Value)
{
    if (Store(colorLabText_, Value)) Paint();
}

void TCustomNumLab::SetColorOutBakG(TColor Value)
{
    if (Store(colorOutBakG_, Value)) Paint();
}

void TCustomNumLab::SetColorOutText(TColor Value)
{
    if (Store(colorOutText_, Value)) Paint();
}

void TCustomNumLab::SetColorScheme(TColorScheme Value)
{
    // The dark bevel colour is not the scheme's: only Assign changes it.
    if (StoreColorScheme(WidgetSet(), Value, colorScheme_, colorShadow_, colorHighlight_)) Paint();
}

void TCustomNumLab::SetFrameStyle(TFrameStyle Value)
{
    if (Store(frameStyle_, Value)) Paint();
}

// ---------------------------------------------------------------------------------------

void TCustomNumLab::Assign(const TPersistent& Source)
{
    const auto* src = dynamic_cast<const TCustomNumLab*>(&Source);
    if (src == nullptr) {
        TGraphicControl::Assign(Source);
        return;
    }
    if (src == this) return;
    // The fields are copied directly so that one Paint at the end shows them together. The setters
    // would paint for each difference, and SetLeftSpace would cut the value to this label's width.
    leftSpace_ = src->leftSpace_;
    empty_ = src->empty_;
    labelWidth_ = src->labelWidth_;
    precision_ = src->precision_;
    leftText_ = src->leftText_;
    rightText_ = src->rightText_;
    frameStyle_ = src->frameStyle_;
    alignment_ = src->alignment_;
    rightTextAlignment_ = src->rightTextAlignment_;
    leftTextAlignment_ = src->leftTextAlignment_;
    overflowIndicator_ = src->overflowIndicator_;
    value_ = src->value_;
    stateText_ = src->stateText_;
    colorLabBakG_ = src->colorLabBakG_;
    colorLabText_ = src->colorLabText_;
    colorOutBakG_ = src->colorOutBakG_;
    colorOutText_ = src->colorOutText_;
    colorDark_ = src->colorDark_;
    colorShadow_ = src->colorShadow_;
    colorHighlight_ = src->colorHighlight_;
    colorScheme_ = src->colorScheme_;
    displayType_ = src->displayType_;
    Paint();
}

void TCustomNumLab::AssignTo(TPersistent& Dest) const
{
    // Only a label takes a label's values; handing an ancestor's Assign back to it would
    // come straight back here.
    if (auto* dest = dynamic_cast<TCustomNumLab*>(&Dest)) {
        dest->Assign(*this);
        return;
    }
    TGraphicControl::AssignTo(Dest);
}

void TCustomNumLab::MouseMove(TShiftState Shift, int32_t X, int32_t Y)
{
    // The later tests override the earlier ones: with LeftSpace 50 and LabelWidth 60, X up to 50
    // gives 0, 51 to 110 gives 1, and 111 onwards gives 2. The area is set before the inherited
    // call, so an OnMouseMove handler runs with it up to date.
    mouseArea_ = 0;
    if (X > leftSpace_) mouseArea_ = 1;
    if (X > int64_t{leftSpace_} + labelWidth_) mouseArea_ = 2;
    TGraphicControl::MouseMove(Shift, X, Y);
}

// ---------------------------------------------------------------------------------------
// The number text and the picture.

std::string TCustomNumLab::FormText() const
{
    const double v = value_;
    const int32_t p = precision_;
    std::string t;
    switch (displayType_) {
    case dtFloat:
        t = FormatNumber("%*.*g", p, v);
        break;
    case dtFixP:
        t = FormatNumber("%*.*f", p, v);
        break;
    case dtExp:
        t = FormatNumber("%*.*e", p, v);
        break;
    case dtHex: {
        const int32_t k = std::min(p, 8);
        // Keeps the last k digits, with no mark when higher ones are lost: 70000 is 11170 in
        // hexadecimal and shows as 1170 with a Precision of 4. The cut also shortens a negative
        // number, whose 64-bit form has more digits.
        t = In32Bits(v) ? LastChars(FormatNumber("%*.*x", k, Round(v)), static_cast<size_t>(k)) : overflowIndicator_;
        break;
    }
    case dtZeroInt:
        // Precision is the least number of digits here, filled up with zeros: 42 with 5 gives
        // 00042. The upper limit is the signed one, lower than that of the digit forms.
        t = v >= -2147483648.0 && v <= 2147483647.0 ? FormatNumber("%*.*d", p, Round(v)) : overflowIndicator_;
        break;
    case dtInt:
        // Formatted as a floating number without decimals, so whole numbers beyond 32 bits show as
        // well.
        t = FormatNumber("%*.*f", 0, v);
        break;
    case dtDateTime:
        // Returns at once, because the separator step below would change the dots or commas of a
        // date; dtState leaves the same way with its own text.
        return ShowableDate(v) ? FormatDateTime(dtFormat_, v) : overflowIndicator_;
    case dtState:
        return stateText_;
    case dtBin: {
        const int32_t k = std::min(p, 32);
        if (!In32Bits(v)) return overflowIndicator_;
        // Going through uint32_t keeps the bits of the upper half: 4294967295 and -1 both give 32
        // ones.
        const auto bits = static_cast<int32_t>(static_cast<uint32_t>(Round(v)));
        return LastChars(Bin(bits, static_cast<uint8_t>(k)), static_cast<size_t>(k));
    }
    case dtOct: {
        // The top 8 bits too, so that up to 11 digits show.
        const int32_t k = std::min(p, 11);
        t = In32Bits(v) ? LastChars(Octal32(static_cast<uint32_t>(Round(v))), static_cast<size_t>(k))
                        : overflowIndicator_;
        break;
    }
    }
    if (displayType_ == dtHex) return t;
    std::replace(t.begin(), t.end(), comma_ ? '.' : ',', comma_ ? ',' : '.');
    // Tests the value, not the rounded text: in dtFixP with two decimals 0.001 shows as +0.00,
    // while 0 itself shows as 0.00.
    if (forcePlusSign_ && v > 0) t.insert(t.begin(), '+');
    return t;
}

std::string TCustomNumLab::BoxText(TCanvas& C) const
{
    if (empty_) return std::string();
    std::string t = FormText();
    // C must already have the label's font, since the width is measured with it. A LabelWidth of
    // 60 leaves 54 pixels for the text. The state text is exempt and is clipped when drawn.
    if (displayType_ != dtState && C.TextWidth(t) > int64_t{labelWidth_} - 6) return overflowIndicator_;
    return t;
}

TColor TCustomNumLab::BevelInk(uint8_t Ink) const
{
    return Ink == biDark ? colorDark_ : Ink == biShadow ? colorShadow_ : colorHighlight_;
}

void TCustomNumLab::Paint()
{
    if (!Visible() && !ComponentState().Contains(csDesigning)) return;
    // All drawing goes into a bitmap that is copied in one step, so half-drawn stages do not show
    // on the screen.
    std::unique_ptr<TBitmap> picture = WidgetSet().NewBitmap();
    picture->SetSize(PictureSide(Width()), PictureSide(Height()));
    DrawLabel(picture->Canvas());
    Canvas().Draw(0, 0, *picture);
}

void TCustomNumLab::DrawLabel(TCanvas& C) const
{
    const int32_t W = Width(), H = Height();
    const int64_t LS = leftSpace_, LW = labelWidth_;
    // Comes first: the height below and the widths measured here and in BoxText depend on the
    // font.
    C.SetFont(*Font());
    // One y serves the three texts. It comes from a fixed sample rather than from the texts, so
    // they stay level whatever characters they have.
    const int32_t y = (H - C.TextHeight(kHeightSample)) / 2;
    C.Pen().SetStyle(psSolid);
    C.Pen().SetWidth(1);
    C.Pen().SetMode(pmCopy);
    C.Pen().SetColor(colorOutBakG_);
    C.Brush().SetStyle(bsSolid);
    C.Brush().SetColor(colorOutBakG_);
    C.Rectangle(0, 0, W, H);
    C.Font().SetColor(colorOutText_);

    if (!leftText_.empty()) {
        const int32_t tw = C.TextWidth(leftText_);
        // With LeftSpace 50 and a text 20 wide, x is 7 for left, 25 for right and 15 for centre.
        const int64_t x = leftTextAlignment_ == taLeftJustify    ? 7
                          : leftTextAlignment_ == taRightJustify ? LS - 5 - tw
                                                                 : (LS - tw) / 2;
        C.TextOut(Px(x), y, leftText_);
    }
    if (!rightText_.empty()) {
        const int32_t tw = C.TextWidth(rightText_);
        // With LeftSpace 50, LabelWidth 60, a width of 160 and a text 20 wide, x is 117 for left,
        // 134 for right and 126 for centre.
        const int64_t x = rightTextAlignment_ == taLeftJustify    ? LS + LW + 7
                          : rightTextAlignment_ == taRightJustify ? W - 6 - tw
                                                                  : (W - LS - LW - tw) / 2 + LS + LW + 1;
        C.TextOut(Px(x), y, rightText_);
    }

    // The box is drawn after the side texts, so it covers them where they reach into it.
    const int32_t x1 = Px(LS), x2 = Px(LS + LW + 2);
    C.Pen().SetColor(frameStyle_ == fsNone       ? colorLabBakG_
                     : frameStyle_ == fsEmbossed ? colorHighlight_
                                                 : colorShadow_);
    C.Brush().SetColor(colorLabBakG_);
    if (frameStyle_ == fsNone || frameStyle_ == fsSimple) {
        C.Rectangle(x1, 0, x2, H);
    } else {
        // One row less than in the flat styles: the bevel's lower line runs in row H - 1 and its
        // right line in column x2, both just outside this rectangle. The upper-left pair lies one
        // pixel inside it.
        C.Rectangle(x1, 0, x2, H - 1);
        const TBevelInks inks = kBevelInks[frameStyle_];
        const TColor topLeft = BevelInk(inks.TopLeft);
        const TColor bottomRight = BevelInk(inks.BottomRight);
        C.Pen().SetColor(topLeft);
        C.MoveTo(x1 + 1, H - 3);
        C.LineTo(x1 + 1, 1);
        C.LineTo(Px(LS + LW + 1), 1);
        C.Pen().SetColor(bottomRight);
        C.MoveTo(x1 + 1, H - 1);
        C.LineTo(x2, H - 1);
        C.LineTo(x2, 0);
    }

    // An empty label still has its frame and side texts; the box's own text alone is left out.
    if (empty_) return;
    const std::string t = BoxText(C);
    C.Font().SetColor(colorLabText_);
    const int32_t tw = C.TextWidth(t);
    // With LeftSpace 50, LabelWidth 60 and a text 20 wide, x is 54 for left, 88 for right and 72
    // for centre.
    const int64_t x = alignment_ == taLeftJustify    ? LS + 4
                      : alignment_ == taRightJustify ? LS + LW - 2 - tw
                                                     : LS + 2 + (LW - tw) / 2;
    // The rectangle lies inside the frame lines and clips what does not fit, such as a long state
    // text or an overflow indicator, whose width BoxText does not test.
    C.TextRect(Rect(Px(LS + 3), 2, Px(LS + LW - 1), H - 3), Px(x), y, t);
}

}  // namespace orv
