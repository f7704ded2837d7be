// The polar chart's display list: the adders, the queries and the edits.
#include "orvikon/charts/polchart.h"

#include <algorithm>

namespace orv {

namespace {

// The text lies in the record as a length byte at 41 followed by its characters, and this is that
// byte's index within Variant.
constexpr size_t kTextLength = 41 - TpcDrawCan::kVariantOffset;
constexpr size_t kMaxText = 15;

}  // namespace

std::string TpcDrawCan::TextStr() const
{
    // The length byte may come from a file, so it is capped: a stored 200 still reads only 15
    // characters.
    const size_t n = std::min<size_t>(Variant[kTextLength], kMaxText);
    return std::string(reinterpret_cast<const char*>(Variant.data() + kTextLength + 1), n);
}

void TpcDrawCan::SetTextStr(std::string_view Value)
{
    // Longer text is cut, so 20 characters are stored as 15. Bytes behind a shorter text keep
    // their old content, which the length byte hides.
    const size_t n = std::min(Value.size(), kMaxText);
    Variant[kTextLength] = static_cast<uint8_t>(n);
    std::copy_n(Value.begin(), n, Variant.begin() + kTextLength + 1);
}

// The item takes the chart's current class, colour, pen and tag, so later changes to those
// settings leave it alone. The caller fills in what is special to the kind through the returned
// reference.
TpcDrawCan& TCustomPolChart::NewItem(TpcItem Kind, double Rad, double Phi)
{
    TpcDrawCan& item = list_.Append();
    item.ItemType = Kind;
    item.ClassNum = classDefault_;
    item.Rad1 = Rad;
    item.Phi1 = Phi;
    item.Color = dataColor_;
    item.PenStyle = penStyle_;
    item.DataTag = dataTag_;
    item.LineWidth = lineWidth_;
    list_.Counted(Kind);
    return item;
}

TpcDrawCan& TCustomPolChart::NewItem(TpcItem Kind, double Rad1, double Phi1, double Rad2, double Phi2)
{
    TpcDrawCan& item = NewItem(Kind, Rad1, Phi1);
    item.SetRad2(Rad2);
    item.SetPhi2(Phi2);
    // A line has an end point but no fill.
    if (Kind != tkLine) item.SetFillColor(fillColor_);
    return item;
}

void TCustomPolChart::MarkAt(double Radius, double Angle, uint8_t Mark)
{
    NewItem(tkMarkAt, Radius, Angle).SetMarkType(Mark);
}

void TCustomPolChart::Text(double Radius, double Angle, int32_t Size, const std::string& Txt)
{
    TpcDrawCan& item = NewItem(tkText, Radius, Angle);
    item.SetTextStr(Txt);
    item.SetTextSize(Size);
}

void TCustomPolChart::MoveTo(double Radius, double Angle)
{
    NewItem(tkMoveTo, Radius, Angle);
}
void TCustomPolChart::DrawTo(double Radius, double Angle)
{
    NewItem(tkLineto, Radius, Angle);
}
void TCustomPolChart::MoveToRelPix(int32_t DX, int32_t DY)
{
    // Rad1 and Phi1 hold pixel offsets for the two relative kinds, not a position, which is why
    // FindMinMax passes over them.
    NewItem(tkMoveRelPix, DX, DY);
}
void TCustomPolChart::DrawToRelPix(int32_t DX, int32_t DY)
{
    NewItem(tkLineRelPix, DX, DY);
}

void TCustomPolChart::Line(double Radius1, double Angle1, double Radius2, double Angle2)
{
    NewItem(tkLine, Radius1, Angle1, Radius2, Angle2);
}

void TCustomPolChart::Rectangle(double Radius1, double Angle1, double Radius2, double Angle2)
{
    NewItem(tkRect, Radius1, Angle1, Radius2, Angle2).SetTransparent(FillTransparent);
}

void TCustomPolChart::RectFrame(double Radius1, double Angle1, double Radius2, double Angle2, TpcRFrameStyle FrameStyle,
                                TColor ShadowCol, TColor HiliteCol)
{
    TpcDrawCan& item = NewItem(tkRectFrame, Radius1, Angle1, Radius2, Angle2);
    // Replaces the chart's line width that NewItem has just put in.
    item.LineWidth = 1;
    item.SetFrameStyle(FrameStyle);
    item.SetShadowColor(ShadowCol);
    item.SetHiliteColor(HiliteCol);
}

void TCustomPolChart::PoleCircle(double Radius)
{
    // The angle is a mere 0.0, as a circle round the pole needs only a radius.
    TpcDrawCan& item = NewItem(tkPoleCircle, Radius, 0.0);
    item.SetPoleFillColor(fillColor_);
    item.SetPoleTransparent(FillTransparent);
}

TCustomPolChart::TpcItem TCustomPolChart::GetTypeOfLastItem() const
{
    const TpcDrawCan* last = list_.Last();
    return last != nullptr ? last->ItemType : tkNone;
}

void TCustomPolChart::SetItemParams(TpcDrawCan* Item, const TpcDrawCan& Params)
{
    const TpcItem kind = Params.ItemType;
    // A kind of tkNone would end every walk over the list at this item, so such parameters are
    // ignored, as is an item the list does not hold.
    if (kind == tkNone || kind == tkEverything || kind >= kItemKinds || !list_.Holds(Item)) return;
    // The old kind has to be uncounted before the assignment overwrites it. The assignment also
    // copies the links of Params, so the item's own are saved first and put back after it.
    list_.Uncounted(Item->ItemType);
    TpcDrawCan* next = Item->Next;
    TpcDrawCan* prev = Item->Prev;
    *Item = Params;
    Item->Next = next;
    Item->Prev = prev;
    list_.Counted(kind);
}

bool TCustomPolChart::KindSelects(TpcItem Kind, const TpcDrawCan& Item)
{
    // tkEverything takes each item and tkNotMoveTo each one but tkMoveTo; other kinds need an
    // exact match.
    return Kind == tkEverything || (Kind == tkNotMoveTo && Item.ItemType != tkMoveTo) || Item.ItemType == Kind;
}

void TCustomPolChart::NewColorOfClassItems(TColor Color, uint8_t Class)
{
    // Class 255 stands for all classes here, which is why the marking methods refuse to assign it.
    for (TpcDrawCan* i = list_.First(); i->ItemType != tkNone; i = i->Next)
        if (Class == 255 || i->ClassNum == Class) i->Color = Color;
}

void TCustomPolChart::MarkAllItems(TpcItem Kind, uint8_t Class)
{
    if (Class == 255 || Kind == tkNone) return;
    for (TpcDrawCan* i = list_.First(); i->ItemType != tkNone; i = i->Next)
        if (KindSelects(Kind, *i)) i->ClassNum = Class;
}

int32_t TCustomPolChart::MarkItemsInWindow(double Radius1, double Angle1, double Radius2, double Angle2, TpcItem Kind,
                                           uint8_t Class)
{
    if (Class == 255) return 0;
    // The corners may come in either order. Angles are compared as plain numbers without wrapping,
    // so 350 and 10 select 10 to 350.
    if (Radius1 > Radius2) std::swap(Radius1, Radius2);
    if (Angle1 > Angle2) std::swap(Angle1, Angle2);
    if (Kind == tkNone) return 0;
    int32_t count = 0;
    for (TpcDrawCan* i = list_.First(); i->ItemType != tkNone; i = i->Next) {
        if (!KindSelects(Kind, *i)) continue;
        // Only the first point counts, limits included: a line that merely ends inside the window
        // is not marked.
        if (Radius1 <= i->Rad1 && i->Rad1 <= Radius2 && Angle1 <= i->Phi1 && i->Phi1 <= Angle2) {
            i->ClassNum = Class;
            ++count;
        }
    }
    return count;
}

void TCustomPolChart::RemoveItem(TpcDrawCan* Item)
{
    if (Item != nullptr && list_.Holds(Item)) list_.Remove(Item);
}

void TCustomPolChart::RemoveFirstItem()
{
    // In an empty list First() is the end marker, which has to stay.
    if (!list_.Empty()) list_.Remove(list_.First());
}

void TCustomPolChart::RemoveLastItem()
{
    if (!list_.Empty()) list_.Remove(list_.Last());
}

int32_t TCustomPolChart::RemoveItemsByClass(uint8_t Class)
{
    int32_t count = 0;
    for (TpcDrawCan* i = list_.First(); i->ItemType != tkNone;) {
        // Taken before the removal, after which i may no longer be read.
        TpcDrawCan* next = i->Next;
        // Class 255 is no wildcard here; it matches only items that carry 255.
        if (i->ClassNum == Class) {
            list_.Remove(i);
            ++count;
        }
        i = next;
    }
    return count;
}

void TCustomPolChart::ClearGraf()
{
    list_.Clear();
    // The data picture is reset along with the list, but unlike LoadLinkedList this does not call
    // Paint.
    InitGraf(dataBmp_->Canvas(), 0, 0);
}

}  // namespace orv
