/*
 * Keeps the display list of the 3D view and the properties that decide how it is drawn. The list
 * always ends in a spare record of kind tkNone: adders fill that record and append a fresh one,
 * and head_ equal to tail_ means an empty list. The render list points back at the items, so
 * removing one first clears those links. Setters limit their value, store it and then do the least
 * work it needs: a repaint, a new rotation matrix or new cube corners before the repaint, or a
 * full MakeVisible.
 */
#include "orvikon/charts/rot3d.h"

#include <algorithm>

#include "orvikon/foundation/framepaint.h"
#include "orvikon/framework/graphics.h"
#include "orvikon/rtl/system.h"

namespace orv {

namespace {

// Palette slots 0..15; MakeVisible fills 16..31 with the items' other colours.
constexpr std::array<TColor, 16> StandardColors = {
    0x000000,
    0x000080,
    0x008000,
    0x008080,
    0x800000,
    0x800080,
    0x808000,
    0x808080,
    0xC0C0C0,
    0x0000FF,
    0x00FF00,
    0x00FFFF,
    0xFF0000,
    0xFF00FF,
    0xFFFF00,
    0xFFFFFF,
};

}  // namespace

TCustomRot3D::TCustomRot3D(TComponent* AOwner, const orv::TWidgetSet* WidgetSet) : TGraphicControl(AOwner, WidgetSet)
{
    TControlStyle style = ControlStyle();
    // An opaque control promises to paint its whole area, so what lies behind it need not be drawn
    // first.
    style.Include(csOpaque);
    SetControlStyle(style);
    // The size has to be set before the centre and the picture are derived from it: 450 by 300
    // gives the centre 225, 150 and a picture of 448 by 298.
    SetBounds(Left(), Top(), 450, 300);
    centX_ = Width() / 2;
    centY_ = Height() / 2;
    // Even an empty list owns its end record, so head_ and tail_ can be followed without a null
    // check.
    head_ = tail_ = &items_.emplace_back();
    std::copy(StandardColors.begin(), StandardColors.end(), palette_.begin());
    picture_ = this->WidgetSet().NewBitmap();
    picture_->SetSize(Width() - 2, Height() - 2);
    SetCubeCorners();
    // Called from a constructor, this runs the version of this class, not an override in a derived
    // one.
    CalcRotMatrix();
}

TCustomRot3D::~TCustomRot3D() = default;

// The table is built on the first call and then shared. The class registers as TRot3D, not under
// its C++ name, and Font is listed without a setter.
const TClassInfo& TCustomRot3D::StaticClassInfo()
{
    using R = TCustomRot3D;
    // clang-format off
    static const TClassInfo info(TClassBuilder<R>("TRot3D", TGraphicControl::StaticClassInfo())
        .Property("Font", &R::Font, nullptr)
        .Property("Align", &R::Align, &R::SetAlign, TAlignNames).Default(alNone)
        .Property("Visible", &R::Visible, &R::SetVisible).Default(true)
        .Property("ShowHint", &R::ShowHint, &R::SetShowHint).Stored(ShowHintStored<R>)
        .Property("PopupMenu", &R::PopupMenu, &R::SetPopupMenu)
        .Property("CentX", &R::CentX, &R::SetCentX)
        .Property("CentY", &R::CentY, &R::SetCentY)
        .Color("ColorFrame", &R::ColorFrame, &R::SetColorFrame).Default(clBlack)
        .Color("ColorChart", &R::ColorChart, &R::SetColorChart).Default(clWhite)
        .Property("ColorScheme", &R::ColorScheme, &R::SetColorScheme, TColorSchemeNames)
        .Color("ColorCubeFrame", &R::ColorCubeFrame, &R::SetColorCubeFrame)
        .Color("ColorCubeHidLin", &R::ColorCubeHidLin, &R::SetColorCubeHidLin)
        .Color("ColorCubeFaceLow", &R::ColorCubeFaceLow, &R::SetColorCubeFaceLow)
        .Color("ColorCubeFaceHigh", &R::ColorCubeFaceHigh, &R::SetColorCubeFaceHigh)
        .Property("IsoMetric", &R::IsoMetric, &R::SetIsoMetric)
        .Property("AutoOrigin", &R::AutoOrigin, &R::SetAutoOrigin)
        .Property("AutoScale", &R::AutoScale, &R::SetAutoScale)
        .Property("FrameStyle", &R::FrameStyle, &R::SetFrameStyle, TFrameStyleNames)
        .Property("Magnification", &R::Magnification, &R::SetMagnification)
        .Property("MouseAction", &R::MouseAction, &R::SetMouseAction, MouseActModeNames)
        .Property("BoundBoxStyle", &R::BoundBoxStyle, &R::SetBoundBoxStyle, TBoundingBoxNames)
        .Property("BoundBoxSize", &R::BoundBoxSize, &R::SetBoundBoxSize)
        .Property("AxDir", &R::AxDir, &R::SetAxDir, TAxDirNames)
        .Property("AxSize", &R::AxSize, &R::SetAxSize)
        .Property("AxNameX", &R::AxNameX, &R::SetAxNameX)
        .Property("AxNameY", &R::AxNameY, &R::SetAxNameY)
        .Property("AxNameZ", &R::AxNameZ, &R::SetAxNameZ)
        .Property("ShowAxes", &R::ShowAxes, &R::SetShowAxes)
        .Property("TextFontStyle", &R::TextFontStyle, &R::SetTextFontStyle, TFontStyleNames)
        .Property("TextMarkSize", &R::TextMarkSize, &R::SetTextMarkSize)
        .Property("ViewAngleX", &R::ViewAngleX, &R::SetViewAngleX)
        .Property("ViewAngleY", &R::ViewAngleY, &R::SetViewAngleY)
        .Property("ViewAngleZ", &R::ViewAngleZ, &R::SetViewAngleZ)
        .Property("OriginX", &R::OriginX, &R::SetOriginX)
        .Property("OriginY", &R::OriginY, &R::SetOriginY)
        .Property("OriginZ", &R::OriginZ, &R::SetOriginZ)
        .Event("OnClick", InheritedEvent<R>(&TControl::OnClick))
        .Event("OnDblClick", InheritedEvent<R>(&TControl::OnDblClick))
        .Event("OnMouseMove", InheritedEvent<R>(&TControl::OnMouseMove))
        .Event("OnMouseDown", InheritedEvent<R>(&TControl::OnMouseDown))
        .Event("OnMouseUp", InheritedEvent<R>(&TControl::OnMouseUp)));
    // clang-format on
    return info;
}

// ---------------------------------------------------------------------------------------
// The display list.

TCustomRot3D::TDrawCan& TCustomRot3D::Append(ItemType Kind, double X, double Y, double Z)
{
    // The old end record becomes the item. Growing a deque at its end does not move its elements,
    // so this reference and the pointers held elsewhere stay valid. After the first call on an
    // empty list there are two records: head_ is the item and tail_ the new blank one.
    TDrawCan& item = *tail_;
    item.X = X;
    item.Y = Y;
    item.Z = Z;
    item.Color = dataColor_;
    item.DataTag = dataTag_;
    item.ItemType = Kind;
    TDrawCan& end = items_.emplace_back();
    item.Next = &end;
    tail_ = &end;
    return item;
}

void TCustomRot3D::MarkAt(double X, double Y, double Z, uint8_t MarkType)
{
    Append(tkMarkAt, X, Y, Z).MarkType = MarkType;
}

void TCustomRot3D::Moveto(double X, double Y, double Z)
{
    Append(tkMoveto, X, Y, Z);
}

void TCustomRot3D::Drawto(double X, double Y, double Z)
{
    Append(tkLineto, X, Y, Z);
}

// Append knows only the first point, so the second end is filled in through the reference it
// returns.
void TCustomRot3D::Line(double X1, double Y1, double Z1, double X2, double Y2, double Z2)
{
    TDrawCan& item = Append(tkLine, X1, Y1, Z1);
    item.X2 = X2;
    item.Y2 = Y2;
    item.Z2 = Z2;
}

TCustomRot3D::ItemType TCustomRot3D::GetTypeOfLastItem() const
{
    // This check also guards the index below: with no items the size is 1, and taking 2 from it
    // would wrap around. With one item the size is 2 and the index is 0.
    if (head_ == tail_) return tkNone;
    // The records lie in list order, so the last item sits just before the end record.
    return items_[items_.size() - 2].ItemType;
}

// Entries lose their link but stay in place, so the parallel arrays keep their lengths. The loop
// does not stop at a match because a line has two entries.
void TCustomRot3D::ForgetItem(const TDrawCan* Item)
{
    for (const TDrawCan*& entry : render_.Item)
        if (Item == nullptr || entry == Item) entry = nullptr;
}

void TCustomRot3D::RemoveFirstItem()
{
    if (head_ == tail_) return;
    // The links are cleared while head_ still points at a live record; the end record guarantees
    // that a front remains after the pop.
    ForgetItem(head_);
    items_.pop_front();
    head_ = &items_.front();
}

void TCustomRot3D::RemoveLastItem()
{
    if (head_ == tail_) return;
    // This drops the blank end record, not the item. With items A and B, the end after B goes away
    // and B takes over its role.
    items_.pop_back();
    tail_ = &items_.back();
    // The old last item is the end record now: the render list must not find it.
    ForgetItem(tail_);
    // The kind is what stops a walk along the list. The other fields keep the removed item's
    // values until an adder overwrites them.
    tail_->ItemType = tkNone;
}

void TCustomRot3D::SetItemParams(TDrawCan* Item, const TDrawCan& Params)
{
    // Storing tkNone would end the list at this item for anyone walking it.
    if (Params.ItemType == tkNone || Params.ItemType == tkEverything) return;
    // Params may be a copy of another item, and taking over its Next would relink the list. The
    // render list is not updated here, so the change shows after the next MakeVisible.
    TDrawCan* next = Item->Next;
    *Item = Params;
    Item->Next = next;
}

void TCustomRot3D::Clear()
{
    // All records are about to be destroyed, so every link goes first.
    ForgetItem(nullptr);
    items_.clear();
    head_ = tail_ = &items_.emplace_back();
}

// ---------------------------------------------------------------------------------------
// Properties.

void TCustomRot3D::ChangeAndMakeVisible(bool& Field, bool Value)
{
    if (Field == Value) return;
    Field = Value;
    MakeVisible();
}

void TCustomRot3D::SetCentX(int32_t Value)
{
    if (Value == centX_) return;
    // With a width of 450, 600 is stored as 450 and -20 as 0. The inner max keeps the upper limit
    // from falling below the lower one, which clamp does not allow.
    StoreAndPaint(centX_, std::clamp(Value, 0, std::max(0, Width())));
}

void TCustomRot3D::SetCentY(int32_t Value)
{
    if (Value == centY_) return;
    StoreAndPaint(centY_, std::clamp(Value, 0, std::max(0, Height())));
}

void TCustomRot3D::SetColorScheme(TColorScheme Value)
{
    // The enum's storage can hold numbers beyond its last name; those are ignored.
    if (Value > csSystem) return;
    if (StoreColorScheme(WidgetSet(), Value, colorScheme_, colorShadow_, colorHighlight_)) Paint();
}

void TCustomRot3D::SetFrameStyle(TFrameStyle Value)
{
    if (Value > fsEngraved) return;
    ChangeAndPaint(frameStyle_, Value);
}

void TCustomRot3D::SetMagnification(double Value)
{
    // NaN goes to the low end with the too small values.
    if (!(Value >= 0.1)) Value = 0.1;
    if (Value > 5.0) Value = 5.0;
    // The divisor runs against the magnification: 0.1 gives 20000, 2 gives 1000 and 5 gives 400,
    // so after the limits above it cannot be zero. Rounding shows when read back: 3 is kept as 667
    // and returns about 2.9985.
    zoomDivisor_ = static_cast<int32_t>(Round(2000 / Value));
    Paint();
}

void TCustomRot3D::SetBoundBoxStyle(TBoundingBox Value)
{
    if (Value > bbFaces) return;
    ChangeAndPaint(boundBoxStyle_, Value);
}

void TCustomRot3D::SetBoundBoxSize(int32_t Value)
{
    if (Value == BoundBoxSize()) return;
    halfCube_ = std::clamp(Value, 0, 2000) / 2;
    // The corners are derived from halfCube_ and must be recomputed before the repaint. A size of
    // 5000 is limited to 2000 and gives a half size of 1000.
    SetCubeCorners();
    Paint();
}

void TCustomRot3D::SetAxDir(TAxDir Value)
{
    if (Value == axDir_ || Value > adRightHanded) return;
    axDir_ = Value;
    // The matrix depends on the axis direction, so it is rebuilt before painting; the render list
    // can stay.
    CalcRotMatrix();
    Paint();
}

void TCustomRot3D::SetAxSize(int32_t Value)
{
    if (Value == axSize_) return;
    StoreAndPaint(axSize_, std::clamp(Value, 0, 2000));
}

void TCustomRot3D::SetViewAngleX(double Value)
{
    if (Value == viewAngle_[0]) return;
    // The drag reference moves along with the angle, so that a later drag starts from the new
    // value and not from the one captured earlier.
    viewAngle_[0] = dragAngleX_ = Value;
    CalcRotMatrix();
    Paint();
}

void TCustomRot3D::SetViewAngleY(double Value)
{
    if (Value == viewAngle_[1]) return;
    viewAngle_[1] = dragAngleY_ = Value;
    CalcRotMatrix();
    Paint();
}

void TCustomRot3D::SetViewAngleZ(double Value)
{
    if (Value == viewAngle_[2]) return;
    // The Z angle has no drag reference to keep in step.
    viewAngle_[2] = Value;
    CalcRotMatrix();
    Paint();
}

void TCustomRot3D::SetViewAngles(double X, double Y, double Z)
{
    // Returns only if all three angles are unchanged. Otherwise the matrix is computed and the
    // view painted once, where three single setters could do so three times.
    if (X == viewAngle_[0] && Y == viewAngle_[1] && Z == viewAngle_[2]) return;
    viewAngle_ = {X, Y, Z};
    dragAngleX_ = X;
    dragAngleY_ = Y;
    CalcRotMatrix();
    Paint();
}

void TCustomRot3D::SetOrigins(double X, double Y, double Z)
{
    // Repaints at most once for the three values. The points are not recentred until the next
    // MakeVisible, which uses these values only while AutoOrigin is off.
    ChangeAndPaint(origin_, {X, Y, Z});
}

void TCustomRot3D::SetScaleFactors(double X, double Y, double Z)
{
    // Works like SetOrigins: the new factors reach the points at the next MakeVisible, provided
    // AutoScale is off.
    ChangeAndPaint(scaleFact_, {X, Y, Z});
}

}  // namespace orv
