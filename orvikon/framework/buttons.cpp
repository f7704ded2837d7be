/*
 * Implements a button without a window of its own that can act as a push button or as one of a
 * group of toggles. Mouse handling tracks a temporary pressed look, while Click changes the
 * lasting down state; Paint draws the button lowered if either is set. Buttons with the same
 * nonzero group index on the same parent form a group, found afresh by searching the parent's
 * controls. State changes only call Invalidate and leave the drawing to Paint.
 */
#include "orvikon/framework/buttons.h"

#include "orvikon/framework/extctrls.h"

namespace orv {

namespace {

// Between the glyph and the caption.
constexpr int32_t kGlyphSpacing = 4;

}  // namespace

TSpeedButton::TSpeedButton(TComponent* AOwner, const orv::TWidgetSet* WidgetSet)
    : TGraphicControl(AOwner, WidgetSet), glyph_(std::make_unique<TPicture>(this))
{
    // The glyph setters only forward to the picture, so repainting after a change depends on this
    // handler.
    glyph_->OnChange = [this](TObject*) { Invalidate(); };
    SetColor(clBtnFace);
    SetBounds(0, 0, 23, 22);
}

TSpeedButton::~TSpeedButton() = default;

const TClassInfo& TSpeedButton::StaticClassInfo()
{
    // GroupIndex comes before Down: a reader sets them in this order, and Down needs a group.
    // clang-format off
    static const TClassInfo info(TClassBuilder<TSpeedButton>("TSpeedButton", TGraphicControl::StaticClassInfo())
        .Property("AllowAllUp", &TSpeedButton::AllowAllUp, &TSpeedButton::SetAllowAllUp).Default(false)
        .Property("GroupIndex", &TSpeedButton::GroupIndex, &TSpeedButton::SetGroupIndex).Default(0)
        .Property("Down", &TSpeedButton::Down, &TSpeedButton::SetDown).Default(false)
        .Property("Caption", &TSpeedButton::Caption, &TSpeedButton::SetCaption)
        .Property("Enabled", &TSpeedButton::Enabled, &TSpeedButton::SetEnabled).Default(true)
        .Property("Flat", &TSpeedButton::Flat, &TSpeedButton::SetFlat).Default(false)
        .Property("Font", &TSpeedButton::Font, nullptr)
        .Property("Glyph", &TSpeedButton::GlyphData, &TSpeedButton::SetGlyphData)
        .Property("ParentFont", &TSpeedButton::ParentFont, &TSpeedButton::SetParentFont).Default(true)
        .Property("Visible", &TSpeedButton::Visible, &TSpeedButton::SetVisible).Default(true)
        .Event("OnClick", InheritedEvent<TSpeedButton>(&TControl::OnClick)));
    // clang-format on
    return info;
}

void TSpeedButton::SetCaption(const std::string& Value)
{
    if (caption_ == Value) return;
    caption_ = Value;
    Invalidate();
}

TBitmap& TSpeedButton::Glyph()
{
    return glyph_->Bitmap();
}

void TSpeedButton::SetGlyph(const TBitmap& Value)
{
    glyph_->Assign(Value);
}

std::vector<uint8_t> TSpeedButton::GlyphData() const
{
    return glyph_->Data();
}

void TSpeedButton::SetGlyphData(const std::vector<uint8_t>& Value)
{
    glyph_->SetData(Value);
}

void TSpeedButton::SetFlat(bool Value)
{
    if (flat_ == Value) return;
    flat_ = Value;
    Invalidate();
}

// Lists the other buttons of the group, without this one. Equal indexes on different parents do
// not interact, and index 0 or a missing parent gives an empty list.
std::vector<TSpeedButton*> TSpeedButton::GroupMates() const
{
    std::vector<TSpeedButton*> mates;
    if (groupIndex_ == 0 || Parent() == nullptr) return mates;
    for (int i = 0; i < Parent()->ControlCount(); ++i)
        if (auto* b = dynamic_cast<TSpeedButton*>(Parent()->Controls(i));
            b != nullptr && b != this && b->groupIndex_ == groupIndex_)
            mates.push_back(b);
    return mates;
}

void TSpeedButton::SetGroupIndex(int32_t Value)
{
    if (groupIndex_ == Value) return;
    groupIndex_ = Value;
    if (groupIndex_ == 0 && down_) {
        // Written directly, because SetDown(false) would refuse to raise the button while
        // AllowAllUp is off.
        down_ = false;
        Invalidate();
    }
}

void TSpeedButton::SetDown(bool Value)
{
    // A button outside a group cannot stay down, so the request becomes false.
    if (groupIndex_ == 0) Value = false;
    if (Value == down_) return;
    // Without AllowAllUp, a down button goes up only when a mate goes down, so clicking it again
    // leaves it down.
    if (down_ && !allowAllUp_) return;
    down_ = Value;
    Invalidate();
    if (!down_) return;
    for (TSpeedButton* b : GroupMates())
        if (b->down_) {
            // Set through the field, as the mate's own SetDown would refuse when AllowAllUp is
            // off. If A is down and B is clicked, B goes down first and then raises A here.
            b->down_ = false;
            b->Invalidate();
        }
}

void TSpeedButton::SetAllowAllUp(bool Value)
{
    allowAllUp_ = Value;
    // The fields are written directly; calling the setter would make the mates call each other
    // without end.
    for (TSpeedButton* b : GroupMates())
        b->allowAllUp_ = Value;
}

void TSpeedButton::SetPressed(bool Value)
{
    if (pressed_ == Value) return;
    pressed_ = Value;
    Invalidate();
}

void TSpeedButton::Click()
{
    // Toggled before the inherited Click, so that code run from there already sees the new down
    // state.
    if (groupIndex_ != 0) SetDown(!down_);
    TGraphicControl::Click();
}

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    // Remembers that the left button went down here, even while the pointer is outside and
    // pressed_ is false.
    held_ = true;
    SetPressed(true);
}

void TSpeedButton::MouseMove(TShiftState Shift, int32_t X, int32_t Y)
{
    TGraphicControl::MouseMove(Shift, X, Y);
    // Dragging out raises the button and dragging back lowers it again. At the initial width of
    // 23, X = 22 is still inside and X = 23 is outside.
    if (held_) SetPressed(X >= 0 && Y >= 0 && X < Width() && Y < Height());
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    TGraphicControl::MouseUp(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    held_ = false;
    // Ends only the pressed look; a button that is down in its group is still painted lowered.
    SetPressed(false);
}

void TSpeedButton::FontChanged()
{
    TGraphicControl::FontChanged();
    Invalidate();
}

void TSpeedButton::Paint()
{
    TCanvas& c = Canvas();
    const bool lowered = down_ || pressed_;
    // A flat button skips the background fill, and gets an edge only while lowered.
    if (!flat_) c.FillRect(ClientRect());
    if (!flat_ || lowered) {
        const TBevelColors colors = WidgetSet().SystemBevelColors();
        const TRect edge = Rect(0, 0, Width() - 1, Height() - 1);
        // Swapping the two colours is what makes the edge look sunken instead of raised.
        if (lowered)
            DrawBevelRect(c, edge, colors.Shadow, colors.Highlight);
        else
            DrawBevelRect(c, edge, colors.Highlight, colors.Shadow);
    }
    // The glyph and the caption side by side, centred together; a lowered button moves
    // them one pixel down and right.
    const int32_t offset = lowered ? 1 : 0;
    const int32_t gw = glyph_->Width();
    const int32_t gh = glyph_->Height();
    const TSize text = caption_.empty() ? TSize{} : c.TextExtent(caption_);
    // The gap counts only when both parts are present, so a lone glyph or caption is centred
    // exactly.
    const int32_t spacing = gw > 0 && text.cx > 0 ? kGlyphSpacing : 0;
    // With width 80, a glyph of 16 and a caption of 30, the content is 50 wide and starts at 15;
    // the caption then starts at 35. Lowered, both move by one.
    const int32_t x = (Width() - (gw + spacing + text.cx)) / 2 + offset;
    if (gw > 0 && gh > 0) {
        const TBitmap& glyph = glyph_->Bitmap();
        DrawTransparent(c, x, (Height() - gh) / 2 + offset, glyph, TransparentColorOf(glyph));
    }
    if (caption_.empty()) return;
    // A clear brush keeps the text from filling a box behind itself.
    c.Brush().SetStyle(bsClear);
    c.Font().SetColor(Enabled() ? Font()->Color() : clGrayText);
    c.TextOut(x + gw + spacing, (Height() - text.cy) / 2 + offset, caption_);
}

}  // namespace orv
